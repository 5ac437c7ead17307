#pragma once
// The registry form: a thin Qt widget over ControladorRegistro. Two pages with the tabs at the
// bottom ("Pesquisa": search column, key and a read-only grid with its navigator; "Cadastro": the
// five buttons and the declared editors), every key of the pattern (Esc, F2, F3, F4, F6, F7, F8,
// Enter, Up/Down in the search box), the page and close guards, and an embedded mode inside
// another form. Editors are built from the declaration, bound by column name, limited by the
// catalog's lengths; every value goes to the controller, every question to the message-box host.

#include "registries/controlador.h"

#include <QKeySequence>
#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace registries {

class ModeloGrade;

class FormRegistro : public QWidget {
    Q_OBJECT
public:
    FormRegistro(std::shared_ptr<ControladorRegistro> controlador, QWidget* parent = nullptr, bool embutido = false);
    ~FormRegistro() override;

    ControladorRegistro& Controlador() { return *c_; }
    bool Embutido() const { return embutido_; }

    // Prepares the form as on showing (columns, search list, grid, no row); run once.
    void Preparar();

    QTabWidget* Paginas() const { return paginas_; }
    QTabWidget* PaginasCadastro() const { return paginasCadastro_; }
    QComboBox* CampoPesquisa() const { return campoPesquisa_; }
    QLineEdit* ChavePesquisa() const { return chavePesquisa_; }
    QTableView* Grade() const { return grade_; }
    ModeloGrade* Modelo() const { return modelo_; }
    QPushButton* Botao(const QString& nome) const;  // incluir, excluir, alterar, salvar, abandonar
    QWidget* Editor(const QString& coluna) const { return editores_.value(coluna.toLower()); }

    // Additions of larger registries.
    void AdicionarPagina(const QString& titulo, QWidget* pagina);
    void AdicionarPaginaCadastro(const QString& titulo, QWidget* pagina);
    QPushButton* AdicionarAcao(const QString& titulo, std::function<void()> acao);
    // A button of the search page, at the right of the grid's navigator.
    QPushButton* AdicionarAcaoPesquisa(const QString& titulo, std::function<void()> acao);
    // A key of the whole form (every page): a button's own shortcut only works while its page shows.
    void AdicionarAtalho(const QKeySequence& tecla, std::function<void()> acao);
    void AdicionarNaBarra(QWidget* w);
    QLabel* Legenda() const { return legenda_; }

    // Hooks of larger registries: their own search, leaving an editor, F6 in an editor.
    std::function<bool(int opcao, const QString& chave)> Pesquisa;
    // false: what the editor holds was refused (told, the focus back on it)
    std::function<bool(const QString& coluna)> AoSairCampo;
    std::function<bool(const QString& coluna)> AoF6Campo;
    std::function<void()> AoPreparar;

    bool Pesquisar();   // false: refused (the key has the focus again)
    void MostrarCadastro();
    void MostrarPesquisa();
    // Commits the focused editor's pending text (before a save); false when its leaving refused it.
    bool ConfirmarEdicao();
    // Shows the controller's state in the widgets.
    void Atualizar();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    void showEvent(QShowEvent* ev) override;

private:
    struct Vinculo;
    void montar();
    QWidget* criarEditor(const CampoDeclarado& campo, QWidget* pai);
    bool confirmar(const QString& coluna, bool aoSalvar = false);
    void focar(const QString& coluna);
    bool tecla(QKeyEvent* ev);
    void olharGrade();
    bool executarPesquisaAoSair();
    void deixarChave(const QWidget* foco);
    bool pesquisarCampo(const QString& coluna);
    // Whether the event on obj would change a field of the current row (a key typed, a box clicked).
    bool editaCampo(QObject* obj, QEvent* ev) const;
    void instalarFiltros();
    // Fields as wide as what they hold; the amounts checked before a save (the first wrong one named).
    void ajustarLargura(const Vinculo& v, int tamanho);
    bool valoresConferidos() const;

    std::shared_ptr<ControladorRegistro> c_;
    bool embutido_;
    bool preparado_ = false;
    bool atualizando_ = false;
    QString confirmandoAoSalvar_;  // the field a save confirms while it keeps the focus
    bool pesquisando_ = false;
    // a search run on leaving the key was refused, within the key being handled now
    bool recusadaAoSair_ = false;
    int paginaAnterior_ = 0;
    QTabWidget* paginas_ = nullptr;
    QTabWidget* paginasCadastro_ = nullptr;
    QComboBox* campoPesquisa_ = nullptr;
    QLineEdit* chavePesquisa_ = nullptr;
    QTableView* grade_ = nullptr;
    ModeloGrade* modelo_ = nullptr;
    QLabel* legenda_ = nullptr;
    QWidget* barraAcoes_ = nullptr;
    QHBoxLayout* navegador_ = nullptr;
    QMap<QString, QPushButton*> botoes_;
    QMap<QString, QWidget*> editores_;
    std::vector<std::unique_ptr<Vinculo>> vinculos_;
};

// An edit mask in the registries' notation ("999.999.999-99;1; ") as a Qt input mask (digits optional).
QString MascaraQt(const QString& mascara);

}  // namespace registries
