#pragma once
// The settings windows' page frame: the declared pages (parametros/ligacoes.h) of an editor as
// tabs of controls, one per binding, each shown from the editor and written back to it as it is
// changed. A page titled "Fiscal/SAT" is the inner tab "SAT" (tabs at the bottom) of the page
// "Fiscal".

#include "shell/principal/parametros/ligacoes.h"

#include <QTabWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QEvent;
class QFormLayout;

namespace parametros {

// Runs an action on the events of the object it filters that `escolhe` picks (F6 in a field, a
// double click on a picture box); those events go no further.
class AcaoEmEvento : public QObject {
public:
    AcaoEmEvento(QObject* alvo, std::function<bool(QEvent*)> escolhe, std::function<void()> acao);
    // F6 without modifiers.
    static bool TeclaF6(QEvent* e);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<bool(QEvent*)> escolhe_;
    std::function<void()> acao_;
};

// A picker filter as the pages declare it ("Arquivos BMP (*.bmp)|*.bmp|Todos (*.*)|*.*") in the
// dialog's form ("Arquivos BMP (*.bmp);;Todos (*.*)").
QString FiltroDeArquivos(const QString& filtro);

class PaginasParametros : public QTabWidget {
    Q_OBJECT
public:
    PaginasParametros(FonteLigacoes& editor, QWidget* parent = nullptr);
    // The control of a column (the n-th when two share it).
    QWidget* Campo(const QString& tabela, const QString& coluna, int n = 0) const;
    // The form of a page (its title as declared), for the window's own rows and buttons.
    QFormLayout* Formulario(const QString& titulo) const;
    // The page (its scroll area) of a title as declared.
    QWidget* Aba(const QString& titulo) const;
    // Every control shown again from the editor, enabled as its rules say.
    void Atualizar();
    // Every control shown again, texts typed and not taken dropped (after a cancel or a save).
    void Reexibir();
    // Texts typed but not yet left (a confirm takes them): every edit whose text differs from what
    // the editor shows is written to it. The first refusal, empty when none.
    QString Recolher();
    // F6 in a code field: the code chosen in the table's look-up, or nothing (the shell's look-up
    // dialog by default; tests answer it).
    std::function<std::optional<QString>(const QString& tabela)> pesquisarCodigo;
    // The pickers of file and folder fields (the system's dialogs by default; tests answer them):
    // the chosen name, empty when cancelled.
    std::function<QString(const QString& titulo, const QString& filtro)> escolherArquivo;
    std::function<QString(const QString& titulo, const QString& inicio)> escolherPasta;
    // A refusal of the editor (an alert by default).
    std::function<void(const QString&)> avisar;

private:
    QWidget* criar(const QString& tabela, const Ligacao& l, QWidget* pai);
    void definir(const QString& tabela, const Ligacao& l, const QVariant& v, QWidget* campo);
    void mostrar(const QString& tabela, const Ligacao& l, QWidget* campo);

    FonteLigacoes& editor_;
    struct Item {
        QString tabela;
        const Ligacao* ligacao;
        QWidget* campo;
    };
    std::vector<Item> itens_;
    std::map<QString, QWidget*> porNome_;  // "tabela.coluna#n"
    std::map<QString, QFormLayout*> formularios_;
    std::map<QString, QWidget*> paginas_;
    bool atualizando_ = false;
};

}  // namespace parametros
