#pragma once
// "Controle de Mesas": the restaurant's table map of a station. One button per table (its picture
// the table's state), refreshed every 2 s by one statement; the settings bar at the top edge (number
// and size of the tables, the automatic department tickets, F7 saves); the search by number; a
// table's order opened by a click (the table window is supplied by the caller); "Transferir" from
// the button's menu. Esc closes.

#include <QDateTime>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolButton;

namespace orders::ui {

class FrmMesas : public QWidget {
    Q_OBJECT
public:
    struct Servicos {
        // Opens table n's order (modal); true when it was handed to payment (the sale follows).
        std::function<bool(int mesa)> abrirMesa;
        // The sale screen for the table, modal (after the order window asked for payment).
        std::function<void(int mesa)> abrirVenda;
        // The input box of the transfer; nullopt when cancelled.
        std::function<std::optional<QString>()> perguntarDestino;
        std::function<QDateTime()> agora;
    };
    FrmMesas(QSqlDatabase db, int estacao, Servicos servicos, QWidget* parent = nullptr);

    void ExibirMesas();
    void AtualizarMesas();
    void AbrirMesa(int numero);
    void Transferir(int origem);
    void Salvar();
    void Pesquisar();
    void ImprimirDepartamentos();

    QToolButton* Botao(int numero) const;
    int StatusMostrado(int numero) const;  // -1: no button

    QWidget* barra = nullptr;
    QSpinBox* totalMesas = nullptr;
    QRadioButton* tamanho[3] = {nullptr, nullptr, nullptr};
    QCheckBox* imprimirDepartamento = nullptr;
    QPushButton* salvar = nullptr;
    QScrollArea* pagina = nullptr;
    QLineEdit* pesquisar = nullptr;
    QTimer* timer = nullptr;
    QTimer* timerDepartamento = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int tamanhoIndice() const;
    void definirStatus(QToolButton* b, int status);

    QSqlDatabase db_;
    int estacao_;
    Servicos s_;
    QWidget* conteudo_ = nullptr;
    std::map<int, QToolButton*> botoes_;
    bool carregando_ = false;
};

// Registers TFrmMesas with the shell's forms (the menu entry has checked that the register is open).
void RegistrarFormularioMesas(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace orders::ui
