#pragma once
// What the desks' maintenance lists share: the button bar, the period ("Periodo de trabalho", the
// last 15 days up to today; a date left empty drops the period), the filter, and the read-only list
// coloured by each row's state (finalised bold black on pale green, open bold white on light red),
// its cursor on the last row after each load. The window sees its keys first.

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QCloseEvent;
class QDateEdit;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QTableWidget;

namespace orders::ui {

class PreviaTeclas;

class ListaManutencao : public QWidget {
    Q_OBJECT
public:
    ListaManutencao(const QStringList& filtros, const QStringList& colunas, const QDate& hoje, QWidget* parent = nullptr);

    QDateEdit *ini = nullptr, *fim = nullptr;
    QButtonGroup* filtro = nullptr;
    QTableWidget* lista = nullptr;

    std::optional<QDate> De() const;
    std::optional<QDate> Ate() const;
    virtual void Carregar() = 0;
    // Rows of texts, each with its state ("S" finalised, "N" open).
    void Preencher(const std::vector<QStringList>& linhas, const std::vector<QString>& estados);

protected:
    QPushButton* Botao(const QString& texto);
    void Iniciar();  // connects the period, the filter and the buttons' return of the keys; loads once
    // Keeps between sessions, in the user's settings under `nome`, the filter chosen, the window's
    // size, place and state and the columns' widths; restored now (called before Iniciar).
    void Lembrar(const QString& nome);
    void closeEvent(QCloseEvent* e) override;
    // After a command: a print's own window (preview, print dialog, mail) may have left no window
    // active; the list takes its window and the keys back, queued after the command has run.
    void Retomar();
    virtual bool Tecla(QKeyEvent* e) = 0;
    virtual void AtualizarBotoes() = 0;

private:
    QHBoxLayout* barra_ = nullptr;
    PreviaTeclas* previa_ = nullptr;
    std::vector<QPushButton*> botoes_;
    QString lembrar_;  // the settings group; empty: nothing kept
    void guardar() const;
};

// "Sim" for 'S', "Não" for 'N', the value otherwise.
QString SimNao(const QString& valor);

}  // namespace orders::ui
