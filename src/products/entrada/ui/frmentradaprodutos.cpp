/*
 * Runs the desk of goods entries: the list of a period, the header of the selected entry, and the
 * buttons, keys and menus that act on it. The desk's own writes go through executar, which then
 * calls Reabrir; that reads the list, restores the selection by entry number and ends in
 * HabilitaBotoes and carregarCabecalho. The header fields and atual_ therefore follow the stored
 * entry, and each field handler compares with atual_ to write only a change. Dialogs, searches and
 * the NF-e component come in through servicos_, and the constructor supplies a default for some of
 * them.
 */
#include "products/entrada/ui/frmentradaprodutos.h"

#include "finance/payables/ui/pesquisa_codigo.h"
#include "products/entrada/importacao.h"
#include "products/entrada/lista_entradas.h"
#include "products/entrada/ui/acoes_entrada.h"
#include "products/entrada/ui/frmentradaprodutos4.h"
#include "products/entrada/ui/frmentradapesagens.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/modal.h"

#include <algorithm>

#include <QTemporaryDir>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace Entrada {

namespace {

// Figures typed right behind F5 are the new entry's document, as the clerk meant: the menu's first
// item (a new entry) runs and the figures go on to the field it puts the cursor in, instead of being
// swallowed by the menu.
class FigurasIncluem : public QObject {
public:
    // The menu is both parent and filtered object, so the filter lives exactly as long as the menu
    // and montarMenus keeps no pointer to it.
    explicit FigurasIncluem(QMenu* menu) : QObject(menu), menu_(menu) { menu->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // A key counts as a figure when its text begins with a digit and no modifier other than
        // Shift or the keypad is held. A plain 7 or a keypad 7 passes; Alt+7 or Ctrl+7 is left to
        // the menu.
        if (k->text().isEmpty() || !k->text().at(0).isDigit() ||
            (k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
            return false;
        // An empty menu yields a null action here, and then the key keeps its usual meaning in the
        // menu. The rule works by position, so the order in which montarMenus adds the items
        // decides what a figure runs.
        QAction* primeira = menu_->actions().value(0);
        if (!primeira || !primeira->isVisible() || !primeira->isEnabled()) return false;
        // Closed before the action runs, so that the focus Incluir gives to the document field is
        // not held back by an open popup.
        menu_->close();
        primeira->trigger();
        // the figure goes on to the field the new entry focused; while the menu still holds the
        // focus it would come back here and include again, without end
        if (QWidget* foco = QApplication::focusWidget(); foco && !qobject_cast<QMenu*>(foco->window())) {
            // A fresh event is built with the same key and text, since the one received was
            // addressed to the menu. sendEvent delivers before it returns, so an object on the
            // stack is enough.
            QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(foco, &copia);
        }
        return true;
    }

private:
    QMenu* menu_;
};

// The header's charges typed on the desk: their column and field.
struct EncargoDesk {
    const char* rotulo;
    const char* nome;
    const char* coluna;
    // Pointer to the header member of the same charge, so that carregarCabecalho can show it and
    // gravarEncargo compare it without a branch per charge.
    Currency Cabecalho::*campo;
};
// The position in this table is also the position in encargos_, which the constructor fills in the
// same order. A row added here gets its field, its loading and its saving from those loops; coluna
// has to be the header column that belongs to campo.
const EncargoDesk kEncargosDesk[] = {
    {"Desconto", "Desconto", "desconto", &Cabecalho::desconto},
    {"Frete", "Frete", "frete", &Cabecalho::frete},
    {"Outras Despesas", "OutrasDespesas", "outras_despesas", &Cabecalho::outrasDespesas},
    {"Valor Transportadora", "ValorTransportadora", "valor_transportadora", &Cabecalho::transportadora},
};

// The object name matters at run time: menu items and some shortcuts find their button by it with
// findChild. Renaming a button means changing the same name in montarMenus and in the shortcut
// table.
QPushButton* botaoDesk(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

}  // namespace

// Builds the desk in an order the later steps rely on: the services get their defaults first, the
// optional buttons are made according to the services present, montarMenus then refers to buttons
// by name, and Reabrir comes last because it loads the list, the header and the button states into
// widgets that must already exist.
TFrmEntradaProdutos::TFrmEntradaProdutos(QSqlDatabase db, ContextoEntrada ctx, ConfiguracaoEntrada cfg,
                                         ServicosDesk servicos, QWidget* parent)
    : QWidget(parent), db_(db), ctx_(std::move(ctx)), cfg_(cfg), servicos_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmEntradaProdutos"));
    setWindowTitle(QStringLiteral("Entrada de Produtos"));
    incluir_ = botaoDesk(this, QStringLiteral(" &Incluir - [F5] "), "btnIncluir");
    opcoes_ = botaoDesk(this, QStringLiteral("[F12] - Opções"), "btnOpcoes");
    importar_ = botaoDesk(this, QStringLiteral("Importar &XML"), "btnImportarXml");
    excluir_ = botaoDesk(this, QStringLiteral("Excluir"), "btnExcluir");
    lancar_ = botaoDesk(this, QStringLiteral("[Ctrl + L] - Lançar"), "btnLancar");
    estornar_ = botaoDesk(this, QStringLiteral("[Ctrl + E] - Estornar"), "btnEstornar");
    // The working period opens at the last fifteen days up to today: with today at 20/03 it runs
    // from 05/03 to 20/03.
    ini_ = new QDateEdit(ctx_.hoje.addDays(-15), this);
    fim_ = new QDateEdit(ctx_.hoje, this);
    ini_->setObjectName(QStringLiteral("Ini"));
    fim_->setObjectName(QStringLiteral("Fim"));
    for (QDateEdit* d : {ini_, fim_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    modelo_ = new ModeloListaEntradas(this);
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("GridEntrad1"));
    grade_->setModel(modelo_);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    status_ = new QLabel(QStringLiteral("Tecle [F3] Para Excluir, [F6] Para Pesquisar."), this);
    produtos_ = botaoDesk(this, QStringLiteral("Produtos - [F9]"), "btnProdutos");
    pagtos_ = botaoDesk(this, QStringLiteral("[Alt + P] - Pagtos"), "btnPagtos");

    // The current entry's header: what an entry typed by hand needs before its items.
    const auto digitos = [this](const char* nome, int tamanho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        // At most the given number of digits can be typed, and the field may be empty. With nine
        // digits the largest code is 999999999, which still fits the int that gravarCodigo
        // converts it to.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), e));
        return e;
    };
    documento_ = digitos("Documento", 9);
    fornecedor_ = digitos("CodigoFornecedor", 9);
    despesa_ = digitos("CodigoDespesa", 9);
    nomeDespesa_ = new QLabel(this);
    nomeDespesa_->setObjectName(QStringLiteral("NomeDespesa"));
    emissao_ = new QDateEdit(ctx_.hoje, this);
    emissao_->setObjectName(QStringLiteral("Emissao"));
    emissao_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    emissao_->setCalendarPopup(true);
    nomeFornecedor_ = new QLabel(this);
    nomeFornecedor_->setObjectName(QStringLiteral("NomeFornecedor"));
    totais_ = new QLabel(this);
    totais_->setObjectName(QStringLiteral("lblTotais"));
    // The callee takes over the window: Pesagens creates it without a parent and keeps no pointer.
    // This default has it delete itself on closing, and a service supplied from outside has to see
    // to its lifetime as well.
    if (!servicos_.mostrarJanela) servicos_.mostrarJanela = [](QWidget* w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    };
    if (!servicos_.pesquisarEntrada)
        servicos_.pesquisarEntrada = [this](QWidget* pai) -> std::optional<int> {
            PesquisaEntrada p{QStringLiteral("entrad1"), QStringLiteral("nome_fornecedor"),
                              QStringLiteral("numero, emissao, documento, codigo_fornecedor, nome_fornecedor"),
                              QStringLiteral("Pesquisa De Entradas"), QStringLiteral("EntradaProdutos_entradas"),
                              {QStringLiteral("Nº Lanc."), QStringLiteral("Emissão"), QStringLiteral("Documento"),
                               QStringLiteral("Código"), QStringLiteral("Fornecedor")},
                              true};
            // The value picked is handed to SelecionarNumero as an entry number, so the search is
            // keyed by numero and not by the supplier's code, which is also among its columns.
            p.chave = QStringLiteral("numero");
            const auto c = PesquisarCodigoEntrada(db_, p, pai);
            return c ? std::optional<int>(c->toInt()) : std::nullopt;
        };
    // keys typed right behind the key that opens a dialog (the cash behind Alt+P) reach it
    if (!servicos_.mostrarDialogo) servicos_.mostrarDialogo = [](QDialog& d) { funcoes::ExecutarModalDigitado(d); };
    if (!servicos_.pesquisarDespesa)
        servicos_.pesquisarDespesa = [this](QWidget* pai) -> std::optional<int> {
            const auto r = PagamentoContas::PesquisarCodigo(db_, QStringLiteral("despesas"), QStringLiteral("nome"),
                                                            QStringLiteral("Pesquisa De Despesas"),
                                                            QStringLiteral("EntradaProdutos_despesas"), pai);
            // This search returns a record, from which the code is taken; a search given up
            // returns nothing, and the caller then leaves the field as it was.
            return r ? std::optional<int>(r->value(QStringLiteral("codigo")).toInt()) : std::nullopt;
        };
    if (!servicos_.pesquisarFornecedor)
        servicos_.pesquisarFornecedor = [this](QWidget* pai) -> std::optional<int> {
            const auto c = PesquisarCodigoEntrada(
                db_,
                {QStringLiteral("fornecedores"), QStringLiteral("nome"), QStringLiteral("nome, nome_fantasia, codigo"),
                 QStringLiteral("Pesquisa De Fornecedores"), QStringLiteral("EntradaProdutos_fornecedores"),
                 {QStringLiteral("Fornecedor"), QStringLiteral("Fantasia"), QStringLiteral("Código")}, true},
                pai);
            return c ? std::optional<int>(c->toInt()) : std::nullopt;
        };

    auto* topo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{incluir_, opcoes_, importar_, excluir_})
        topo->addWidget(w);
    topo->addWidget(new QLabel(QStringLiteral("Período de trabalho"), this));
    topo->addWidget(ini_);
    topo->addWidget(fim_);
    topo->addStretch();
    topo->addWidget(lancar_);
    topo->addWidget(estornar_);
    // The actions the program offers beside the entries, on a row of their own.
    auto* extras = new QHBoxLayout;
    // An action whose service is absent gets no button at all. The menus and shortcuts look the
    // button up by name, so the item is hidden and the key does nothing without a further test.
    const auto botaoOpcional = [&](bool oferecido, const QString& legenda, const char* nome, void (TFrmEntradaProdutos::*f)()) {
        if (!oferecido) return;
        QPushButton* b = botaoDesk(this, legenda, nome);
        extras->addWidget(b);
        connect(b, &QPushButton::clicked, this, f);
    };
    botaoOpcional(true, QStringLiteral("Pesagens - [F10]"), "btnPesagens", &TFrmEntradaProdutos::Pesagens);
    botaoOpcional(bool(servicos_.baixarChave), QStringLiteral("Importar Chave"), "btnImportarChave",
                  &TFrmEntradaProdutos::ImportarChave);
    botaoOpcional(bool(servicos_.imprimirDanfe), QStringLiteral("Imprimir"), "btnImprimir", &TFrmEntradaProdutos::Imprimir);
    botaoOpcional(bool(servicos_.manifestacao), QStringLiteral("Manifestação destinatário"), "btnManifestacao",
                  &TFrmEntradaProdutos::AbrirManifestacao);
    // The label forms of a posted entry (the forms themselves say when it is not posted).
    const auto botaoEtiquetas = [&](const std::function<void(int)>& acao, const QString& legenda, const char* nome) {
        if (!acao) return;
        QPushButton* b = botaoDesk(this, legenda, nome);
        extras->addWidget(b);
        // The action is copied into the handler because the parameter is a reference that ends
        // with the call. The entry number is read at the click, not here, so the labels are for
        // the row selected at that moment.
        connect(b, &QPushButton::clicked, this, [this, acao] {
            if (NumeroAtual() > 0) acao(NumeroAtual());
        });
    };
    botaoEtiquetas(servicos_.etiquetas, QStringLiteral("Etiqueta Argox"), "btnEtiquetaArgox");
    botaoEtiquetas(servicos_.etiquetasFolha, QStringLiteral("Etiqueta Pimaco"), "btnEtiquetaPimaco");
    extras->addStretch();
    auto* cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("Documento"), this));
    cab->addWidget(documento_);
    cab->addWidget(new QLabel(QStringLiteral("Emissão"), this));
    cab->addWidget(emissao_);
    cab->addWidget(new QLabel(QStringLiteral("Fornecedor"), this));
    cab->addWidget(fornecedor_);
    cab->addWidget(nomeFornecedor_, 1);
    cab->addWidget(new QLabel(QStringLiteral("Despesa"), this));
    cab->addWidget(despesa_);
    cab->addWidget(nomeDespesa_, 1);
    auto* encargos = new QHBoxLayout;
    for (size_t i = 0; i < std::size(kEncargosDesk); ++i) {
        auto* e = new funcoes::EditorValor(QString::fromLatin1(kEncargosDesk[i].nome), this);
        e->DefinirRotulo(QString::fromUtf8(kEncargosDesk[i].rotulo));
        encargos->addWidget(new QLabel(e->Rotulo(), this));
        encargos->addWidget(e);
        encargos_.push_back(e);
        // The index is captured by value, since the handler runs long after the loop ended;
        // gravarEncargo uses it for both the field and its table row.
        connect(e, &QLineEdit::editingFinished, this, [this, i] { gravarEncargo(i); });
    }
    encargos->addWidget(produtos_);
    encargos->addWidget(pagtos_);
    encargos->addWidget(totais_, 1);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(topo);
    corpo->addLayout(cab);
    corpo->addLayout(encargos);
    corpo->addLayout(extras);
    corpo->addWidget(grade_, 1);
    corpo->addWidget(status_);

    connect(importar_, &QPushButton::clicked, this, &TFrmEntradaProdutos::ImportarXML);
    connect(lancar_, &QPushButton::clicked, this, &TFrmEntradaProdutos::Lancar);
    connect(estornar_, &QPushButton::clicked, this, &TFrmEntradaProdutos::Estornar);
    connect(excluir_, &QPushButton::clicked, this, &TFrmEntradaProdutos::Excluir);
    connect(produtos_, &QPushButton::clicked, this, &TFrmEntradaProdutos::Produtos);
    connect(pagtos_, &QPushButton::clicked, this, &TFrmEntradaProdutos::Pagtos);
    // editingFinished comes on Enter and again when the field loses the focus, so one edit can
    // call these handlers twice. The second call finds the value equal to atual_ and writes
    // nothing.
    connect(documento_, &QLineEdit::editingFinished, this, &TFrmEntradaProdutos::gravarDocumento);
    connect(emissao_, &QDateEdit::editingFinished, this, &TFrmEntradaProdutos::gravarEmissao);
    connect(fornecedor_, &QLineEdit::editingFinished, this, &TFrmEntradaProdutos::gravarFornecedor);
    connect(despesa_, &QLineEdit::editingFinished, this, &TFrmEntradaProdutos::gravarDespesa);
    // textEdited answers to typing but not to setText, so loading another entry's header does not
    // bring up the search hint.
    for (QLineEdit* campo : {fornecedor_, despesa_})
        connect(campo, &QLineEdit::textEdited, this,
                [this] { status_->setText(QStringLiteral("Tecle [F6] Para Pesquisar")); });
    // F6 looks up what the focused field holds: the supplier, the expense, or else an entry.
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, [this] {
        if (fornecedor_->hasFocus())
            PesquisarFornecedor();
        else if (despesa_->hasFocus())
            PesquisarDespesa();
        else
            PesquisarEntrada();
    });
    // Each change of date reads the list again at once; code that sets both dates, as
    // mostrarEntradas does, passes through Reabrir for each one that changes.
    connect(ini_, &QDateEdit::dateChanged, this, &TFrmEntradaProdutos::Reabrir);
    connect(fim_, &QDateEdit::dateChanged, this, &TFrmEntradaProdutos::Reabrir);
    const auto atalho = [this](const QKeySequence& k, void (TFrmEntradaProdutos::*f)()) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, f);
    };
    atalho(QKeySequence(Qt::Key_F5), &TFrmEntradaProdutos::AbrirMenuIncluir);
    atalho(QKeySequence(Qt::Key_F12), &TFrmEntradaProdutos::AbrirMenuOpcoes);
    atalho(QKeySequence(Qt::Key_F2), &TFrmEntradaProdutos::Incluir);
    // The options' keys: each clicks its button when the desk offers it and it is enabled. Ctrl+E
    // stays the reversal's, as its button says.
    for (const auto& [tecla, nome] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_P), "btnImprimir"},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_F), "btnEtiquetaArgox"},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_M), "btnManifestacao"}})
        connect(new QShortcut(tecla, this), &QShortcut::activated, this, [this, nome] {
            auto* b = findChild<QPushButton*>(QString::fromLatin1(nome));
            if (b && b->isEnabled()) b->click();
        });
    atalho(QKeySequence(Qt::Key_F4), &TFrmEntradaProdutos::ImportarXML);
    atalho(QKeySequence(Qt::Key_F3), &TFrmEntradaProdutos::Excluir);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_L), &TFrmEntradaProdutos::Lancar);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_E), &TFrmEntradaProdutos::Estornar);
    atalho(QKeySequence(Qt::Key_F9), &TFrmEntradaProdutos::Produtos);
    atalho(QKeySequence(Qt::Key_F10), &TFrmEntradaProdutos::Pesagens);
    atalho(QKeySequence(Qt::ALT | Qt::Key_P), &TFrmEntradaProdutos::Pagtos);
    montarMenus();
    Reabrir();
}

void TFrmEntradaProdutos::montarMenus()
{
    // An item runs the button of the same action where the desk has one (shown and enabled as that
    // button is when the menu opens), else the desk's action, and shows the desk's key of it.
    // "Etiqueta Pimaco" shows none: Ctrl+E stays the reversal's, as its button says.
    struct ItemMenu {
        QAction* acao;
        const char* botao;
    };
    // Shared ownership, because the handlers that read the list run after this function has
    // returned. item adds to it while both menus are built, and aboutToShow goes through it before
    // either one opens.
    auto itens = std::make_shared<std::vector<ItemMenu>>();
    const auto item = [this, itens](QMenu* m, const QString& texto, const QKeySequence& tecla, const char* botao,
                                    void (TFrmEntradaProdutos::*f)()) {
        // the key shown only: a shortcut of the item would meet the desk's own
        QAction* a = m->addAction(tecla.isEmpty() ? texto : texto + u'\t' + tecla.toString(QKeySequence::NativeText));
        itens->push_back({a, botao});
        // With a button name the click goes through the button, so its enabled state also guards
        // the menu item; f is then null and must not be called. Without a name f is required and
        // runs directly.
        connect(a, &QAction::triggered, this, [this, botao, f] {
            if (!botao) {
                (this->*f)();
                return;
            }
            auto* b = findChild<QPushButton*>(QString::fromLatin1(botao));
            if (b && b->isEnabled()) b->click();
        });
    };
    menuIncluir_ = new QMenu(incluir_);
    menuIncluir_->setObjectName(QStringLiteral("MenuIncluir"));
    new FigurasIncluem(menuIncluir_);
    // Must stay the first item: FigurasIncluem triggers whatever stands first when a figure is
    // typed, and that has to be the new entry.
    item(menuIncluir_, QStringLiteral("&Incluir"), QKeySequence(Qt::Key_F2), nullptr, &TFrmEntradaProdutos::Incluir);
    item(menuIncluir_, QStringLiteral("Importar &XML"), QKeySequence(Qt::Key_F4), "btnImportarXml", nullptr);
    item(menuIncluir_, QStringLiteral("Produtos"), QKeySequence(Qt::Key_F9), "btnProdutos", nullptr);
    item(menuIncluir_, QStringLiteral("Pesagens"), QKeySequence(Qt::Key_F10), "btnPesagens", nullptr);
    menuOpcoes_ = new QMenu(opcoes_);
    menuOpcoes_->setObjectName(QStringLiteral("MenuOpcoes"));
    item(menuOpcoes_, QStringLiteral("Excluir"), QKeySequence(Qt::Key_F3), "btnExcluir", nullptr);
    item(menuOpcoes_, QStringLiteral("Pesquisar"), QKeySequence(Qt::Key_F6), nullptr, &TFrmEntradaProdutos::PesquisarEntrada);
    item(menuOpcoes_, QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P), "btnImprimir", nullptr);
    item(menuOpcoes_, QStringLiteral("Etiqueta Pimaco"), QKeySequence(), "btnEtiquetaPimaco", nullptr);
    item(menuOpcoes_, QStringLiteral("Etiqueta Argox"), QKeySequence(Qt::CTRL | Qt::Key_F), "btnEtiquetaArgox", nullptr);
    item(menuOpcoes_, QStringLiteral("Manifestação destinatário"), QKeySequence(Qt::CTRL | Qt::Key_M), "btnManifestacao", nullptr);
    for (QMenu* m : {menuIncluir_, menuOpcoes_})
        connect(m, &QMenu::aboutToShow, this, [this, itens] {
            // Brings the buttons up to date with the selected row before their state is copied to
            // the items. It also loads the header fields again from the database, which is why the
            // functions that open a menu by key write the field being typed beforehand.
            HabilitaBotoes();
            for (const ItemMenu& i : *itens) {
                if (!i.botao) continue;
                auto* b = findChild<QPushButton*>(QString::fromLatin1(i.botao));
                // No button on the desk means the action is not offered, so the item disappears; a
                // disabled button only greys it.
                i.acao->setVisible(b != nullptr);
                i.acao->setEnabled(b && b->isEnabled());
            }
        });
    // With a menu set, clicking the button opens it, so these two buttons have no clicked
    // connection of their own.
    incluir_->setMenu(menuIncluir_);
    opcoes_->setMenu(menuOpcoes_);
}

namespace {

// The menu dropped under its button, its first item that can run chosen (Enter runs it).
void abrirMenuDesk(QPushButton* botao, QMenu* menu)
{
    // popup returns at once, unlike exec, so the loop below runs with the menu open. aboutToShow
    // has already been emitted by then, and the visible and enabled flags tested are the current
    // ones.
    menu->popup(botao->mapToGlobal(QPoint(0, botao->height())));
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled()) {
            menu->setActiveAction(a);
            break;
        }
}

}  // namespace

void TFrmEntradaProdutos::AbrirMenuIncluir()
{
    // A shortcut does not move the focus, so the field being typed has not been saved yet. Opening
    // the menu reloads the header and would put the stored value over the typed one; it is
    // therefore written first.
    gravarCampoEmEdicao();
    abrirMenuDesk(incluir_, menuIncluir_);
}

void TFrmEntradaProdutos::AbrirMenuOpcoes()
{
    gravarCampoEmEdicao();
    abrirMenuDesk(opcoes_, menuOpcoes_);
}

// Puts a delete button on each listed row. It runs after each reading of the list because the
// buttons are tied to the rows and entry numbers of that reading.
void TFrmEntradaProdutos::colocarBotoesAcoes()
{
    const int coluna = modelo_->ColunaAcoes();
    QHeaderView* cabecalho = grade_->horizontalHeader();
    // Moves the column only on screen. Model column numbers stay the same, so column 0 still holds
    // the entry number wherever the code reads it.
    if (cabecalho->visualIndex(coluna) != 0) cabecalho->moveSection(cabecalho->visualIndex(coluna), 0);
    for (int r = 0; r < modelo_->rowCount(); ++r) {
        const int numero = modelo_->index(r, 0).data().toInt();
        auto* b = new QToolButton(grade_);
        b->setObjectName(QStringLiteral("btnAcoesExcluir"));
        b->setText(QStringLiteral("Excluir"));
        b->setToolTip(QStringLiteral("Clique aqui para excluir a entrada selecionada."));
        b->setAutoRaise(true);
        // The handler remembers the entry number, not the row, since a row can hold another entry
        // later. Excluir acts on the selected entry, and SelecionarNumero leaves the selection
        // alone when the number is not listed; comparing afterwards keeps a different entry from
        // being deleted.
        connect(b, &QToolButton::clicked, this, [this, numero] {
            SelecionarNumero(numero);
            if (NumeroAtual() == numero) Excluir();
        });
        grade_->setIndexWidget(modelo_->index(r, coluna), b);
    }
}

// Reads the period again and tries to keep the same entry selected by its number, as its row may
// have changed. With nothing selected before, the last row is taken: of three rows, row 2. A
// number no longer listed, such as a deleted entry's, is not replaced by another here.
void TFrmEntradaProdutos::Reabrir()
{
    const int atual = NumeroAtual();
    modelo_->Ler(db_, ini_->date(), fim_->date());
    colocarBotoesAcoes();
    if (atual > 0)
        SelecionarNumero(atual);
    else if (modelo_->rowCount() > 0)
        grade_->selectRow(modelo_->rowCount() - 1);
    // Made on every call, with UniqueConnection keeping repeated calls from stacking handlers;
    // that flag needs a member function and would not work with a lambda.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmEntradaProdutos::HabilitaBotoes, Qt::UniqueConnection);
    // Called directly as well, because the current row may be the same as before and then no
    // signal comes, although the entry's data may have changed.
    HabilitaBotoes();
}

// Returns the number in column 0 of the current row, or 0 when there is none; callers treat
// anything not above zero as no entry selected.
int TFrmEntradaProdutos::NumeroAtual() const
{
    const QModelIndex i = grade_->currentIndex();
    return i.isValid() ? modelo_->index(i.row(), 0).data().toInt() : 0;
}

// Looks only among the rows now listed. A number outside the working period leaves the selection
// as it was, so a caller that depends on the result has to compare it with NumeroAtual. The
// buttons and header are refreshed in both cases.
void TFrmEntradaProdutos::SelecionarNumero(int numero)
{
    for (int r = 0; r < modelo_->rowCount(); ++r)
        if (modelo_->index(r, 0).data().toInt() == numero) {
            grade_->selectRow(r);
            grade_->setCurrentIndex(modelo_->index(r, 0));
            break;
        }
    HabilitaBotoes();
}

// Column 17 carries the posted flag, with S for posted. Lançar and Estornar exclude each other: an
// unposted row enables the first, a posted row the second, and no row neither. Lancar and Estornar
// test these buttons too, so the state set here also governs their keys.
void TFrmEntradaProdutos::HabilitaBotoes()
{
    const QModelIndex i = grade_->currentIndex();
    const bool lancada = i.isValid() && modelo_->index(i.row(), 17).data().toString().trimmed() == QLatin1String("S");
    lancar_->setEnabled(i.isValid() && !lancada);
    estornar_->setEnabled(i.isValid() && lancada);
    produtos_->setEnabled(i.isValid());
    pagtos_->setEnabled(i.isValid());
    // Has to come before the Imprimir button is set, because that reads atual_.xml from the header
    // loaded by this call.
    carregarCabecalho();
    // the supplier's DANFE only of an imported entry
    if (auto* imprimir = findChild<QPushButton*>(QStringLiteral("btnImprimir"))) imprimir->setEnabled(atual_.xml);
}

// Copies the stored header into atual_ and from there into the fields. Disabling a field that has
// the focus makes it lose it and emit editingFinished, so carregando_ stays set to the end and the
// handlers return without writing one entry's text into another. With no entry selected atual_ is
// an empty header and the fields are blank and disabled.
void TFrmEntradaProdutos::carregarCabecalho()
{
    const int n = NumeroAtual();
    carregando_ = true;
    atual_ = n > 0 ? LerCabecalho(db_, n) : Cabecalho{};
    documento_->setText(atual_.documento > 0 ? QString::number(atual_.documento) : QString());
    emissao_->setDate(atual_.emissao.isValid() ? atual_.emissao : ctx_.hoje);
    fornecedor_->setText(atual_.codigoFornecedor > 0 ? QString::number(atual_.codigoFornecedor) : QString());
    nomeFornecedor_->setText(atual_.nomeFornecedor);
    despesa_->setText(atual_.codigoDespesa.value_or(0) > 0 ? QString::number(*atual_.codigoDespesa) : QString());
    nomeDespesa_->setText(atual_.nomeDespesa);
    // Rounded to two decimals for display only; atual_ keeps the values as read.
    totais_->setText(n > 0 ? QStringLiteral("Sub-Total: %1   Total: %2")
                                 .arg(atual_.subTotal.roundABNT(2).toStringBR(2, true),
                                      atual_.total.roundABNT(2).toStringBR(2, true))
                           : QString());
    // The fields accept typing only for a selected entry that is not posted, the same condition
    // the handlers check again before writing.
    const bool editavel = n > 0 && !atual_.lancado;
    for (QWidget* w : std::initializer_list<QWidget*>{documento_, emissao_, fornecedor_, despesa_}) w->setEnabled(editavel);
    for (size_t i = 0; i < encargos_.size(); ++i) {
        encargos_[i]->DefinirValor(atual_.*kEncargosDesk[i].campo);
        encargos_[i]->setEnabled(editavel);
    }
    carregando_ = false;
}

void TFrmEntradaProdutos::gravarDocumento()
{
    const int n = NumeroAtual();
    if (carregando_ || n <= 0 || atual_.lancado) return;
    const QString t = documento_->text().trimmed();
    const qint64 doc = t.toLongLong();
    // An empty field converts to 0, which equals an entry without a document, so nothing is
    // written. With 123 stored, clearing the field gives 0 against 123 and a null goes to the
    // column instead of a zero.
    if (doc == atual_.documento) return;
    executar([&] {
        AlterarCabecalho(db_, n, {{QStringLiteral("documento"), t.isEmpty() ? QVariant() : QVariant(doc)}});
    });
}

void TFrmEntradaProdutos::gravarEmissao()
{
    const int n = NumeroAtual();
    // An entry stored without a valid issue date shows today's date, which differs from
    // atual_.emissao, so finishing the field stores the date shown.
    if (carregando_ || n <= 0 || atual_.lancado || emissao_->date() == atual_.emissao) return;
    const QDate d = emissao_->date();
    executar([&] { AlterarCabecalho(db_, n, {{QStringLiteral("emissao"), d}}); });
}

// Common to supplier and expense: checks the typed code against tabela and writes the code
// together with its name, so that the two columns of the header do not drift apart. The parameter
// atual is the stored code, with 0 or less meaning none.
void TFrmEntradaProdutos::gravarCodigo(const QString& tabela, const QString& coluna, const QString& colunaNome,
                                       QLineEdit* campo, int atual)
{
    const int n = NumeroAtual();
    if (carregando_ || n <= 0 || atual_.lancado) return;
    const QString t = campo->text().trimmed();
    const int codigo = t.toInt();
    // With 5 stored, typing 5 or 05 changes nothing and clearing the field goes on to clear the
    // columns; with none stored, an empty field returns here.
    if (t.isEmpty() ? atual <= 0 : codigo == atual) return;
    status_->clear();
    executar([&] {
        const Campos vazio{{coluna, QVariant()}, {colunaNome, QVariant()}};
        if (t.isEmpty()) {
            AlterarCabecalho(db_, n, vazio);
            return;
        }
        const auto nome = PagamentoContas::NomeDoCodigo(db_, tabela, QStringLiteral("nome"), t);
        if (!nome) {
            // An unknown code first empties the code and name, then the exception makes executar
            // show the message. The reading that follows normally brings the field back blank.
            AlterarCabecalho(db_, n, vazio);
            throw EEntrada(QStringLiteral("Código não encontrado!"));
        }
        AlterarCabecalho(db_, n, {{coluna, codigo}, {colunaNome, *nome}});
    });
    // A blank field after something was typed means the code was not kept, so the cursor returns
    // to it with the search hint. The text typed is still in t, as the field itself was reloaded
    // by executar.
    if (campo->text().trimmed().isEmpty() && !t.isEmpty()) {
        campo->setFocus();
        status_->setText(QStringLiteral("Tecle [F6] Para Pesquisar"));
    }
}

void TFrmEntradaProdutos::gravarFornecedor()
{
    gravarCodigo(QStringLiteral("fornecedores"), QStringLiteral("codigo_fornecedor"), QStringLiteral("nome_fornecedor"),
                 fornecedor_, atual_.codigoFornecedor);
}

void TFrmEntradaProdutos::gravarDespesa()
{
    gravarCodigo(QStringLiteral("despesas"), QStringLiteral("codigo_despesa"), QStringLiteral("nome_despesa"), despesa_,
                 atual_.codigoDespesa.value_or(0));
}

// Saves one charge, with i as the position in both encargos_ and kEncargosDesk. A value that fails
// ConferirValores or equals the stored one is not written.
void TFrmEntradaProdutos::gravarEncargo(size_t i)
{
    const int n = NumeroAtual();
    if (carregando_ || n <= 0 || atual_.lancado || !funcoes::ConferirValores({encargos_[i]})) return;
    const Currency v = encargos_[i]->Valor();
    if (v == atual_.*kEncargosDesk[i].campo) return;
    const bool xml = atual_.xml;
    executar([&] {
        AlterarCabecalho(db_, n, {{QString::fromLatin1(kEncargosDesk[i].coluna), v.toString(4)}});
        // An imported entry keeps the totals of its invoice.
        if (xml) return;
        // A charge changes the entry's totals, so they are brought up to date in the same action.
        // With calcularCustoRatear on, CalculaImpostos runs; otherwise AtualizarTotais is enough.
        if (cfg_.calcularCustoRatear)
            CalculaImpostos(db_, n, cfg_);
        else
            AtualizarTotais(db_, n);
    });
}

// Saves the field that still has the cursor, for actions started by a key: the focus has not
// moved, so editingFinished has not come. A field whose value did not change costs nothing, as its
// handler returns early.
void TFrmEntradaProdutos::gravarCampoEmEdicao()
{
    QWidget* f = focusWidget();
    if (!f) return;
    if (f == documento_)
        gravarDocumento();
    else if (f == emissao_ || emissao_->isAncestorOf(f))
        gravarEmissao();
    else if (f == fornecedor_)
        gravarFornecedor();
    else if (f == despesa_)
        gravarDespesa();
    else
        for (size_t i = 0; i < encargos_.size(); ++i)
            if (f == encargos_[i]) gravarEncargo(i);
}

void TFrmEntradaProdutos::PesquisarEntrada()
{
    const auto n = servicos_.pesquisarEntrada(this);
    if (n) SelecionarNumero(*n);
}

void TFrmEntradaProdutos::Pesagens()
{
    const int n = NumeroAtual();
    if (n <= 0) return;
    // The new window goes straight to the service, which owns it from here on. It writes its own
    // rows, so the desk neither waits for it nor reads the list again.
    servicos_.mostrarJanela(new TFrmEntradaPesagens(db_, n));
}

void TFrmEntradaProdutos::PesquisarFornecedor()
{
    // Tested here because F6 and other callers reach this without a button whose state would stop
    // them on a posted entry.
    if (NumeroAtual() <= 0 || atual_.lancado) return;
    if (const auto c = servicos_.pesquisarFornecedor(this)) {
        fornecedor_->setText(QString::number(*c));
        // Called explicitly, since setText does not emit editingFinished; it then checks and
        // stores the code like a typed one.
        gravarFornecedor();
    }
}

void TFrmEntradaProdutos::PesquisarDespesa()
{
    if (NumeroAtual() <= 0 || atual_.lancado) return;
    if (const auto c = servicos_.pesquisarDespesa(this)) {
        despesa_->setText(QString::number(*c));
        gravarDespesa();
    }
}

// Opens the items of the selected entry, posted or not, and afterwards recomputes the header of an
// unposted one. It all happens inside executar, so an error on the way is reported and the desk
// reads the result when the dialog is done.
void TFrmEntradaProdutos::Produtos()
{
    const int n = NumeroAtual();
    if (n <= 0) return;
    executar([this, n] {
        const Cabecalho c = LerCabecalho(db_, n);
        {
            // The inner block ends the dialog's life before the totals are computed. The dialog
            // receives the same display service, so windows it opens are shown the same way as the
            // desk's.
            TFrmEntradaProdutos2 dlg(db_, n, ctx_, cfg_, c.nomeFornecedor, servicos_.pesquisarProduto, this);
            dlg.DefinirMostrarDialogo(servicos_.mostrarDialogo);
            servicos_.mostrarDialogo(dlg);
        }
        // Taken from the header read before the dialog opened; a posted entry keeps the totals it
        // was posted with.
        if (c.lancado) return;
        // The header's totals follow the items.
        if (cfg_.calcularCustoRatear)
            CalculaImpostos(db_, n, cfg_);
        else
            AtualizarTotais(db_, n);
    });
}

void TFrmEntradaProdutos::Pagtos()
{
    const int n = NumeroAtual();
    if (n <= 0) return;
    executar([this, n] {
        TFrmEntradaProdutos3 dlg(db_, n, ctx_, cfg_, servicos_.pesquisarConta, this);
        servicos_.mostrarDialogo(dlg);
    });
}

// Runs an action with the common error handling and then reads the desk again, also after a
// refusal, so that the fields fall back to the stored values. An action may therefore simply
// return or throw, and code after the call must read the selection anew.
void TFrmEntradaProdutos::executar(const std::function<void()>& acao)
{
    // a connection that fell and could not be made again is not read over (its error already told)
    if (!ExecutarAcaoEntrada(acao) && !db_.isOpen()) return;
    Reabrir();
}

void TFrmEntradaProdutos::Incluir()
{
    executar([this] {
        const int n = CriarEntrada(db_, ctx_.login, ctx_.hoje);
        // The new row has to be in the list before it can be selected. executar calls Reabrir once
        // more afterwards, and that one keeps the selection made here.
        Reabrir();
        SelecionarNumero(n);
    });
    // the new entry's document is typed next: what was typed right behind F5 lands there
    if (documento_->isEnabled()) {
        documento_->setFocus(Qt::ShortcutFocusReason);
        documento_->selectAll();
    }
}

void TFrmEntradaProdutos::ImportarXML()
{
    const QString arquivo = servicos_.escolherXml(this);
    if (!arquivo.trimmed().isEmpty()) importarArquivoXml(arquivo);
}

void TFrmEntradaProdutos::ImportarChave()
{
    if (!servicos_.baixarChave) return;
    const QString chave = servicos_.pedirChave ? servicos_.pedirChave(this).trimmed() : QString();
    if (chave.isEmpty()) return;
    if (chave.size() != 44 || !std::all_of(chave.begin(), chave.end(), [](QChar c) { return c.isDigit(); })) {
        funcoes::Alerta(QStringLiteral("A chave de acesso deve ter 44 dígitos."));
        return;
    }
    // The folder and its contents are removed when this object goes out of scope, so the import
    // has to run before the function ends and not be put off.
    QTemporaryDir pasta;
    QString arquivo;
    ExecutarAcaoEntrada([&] {
        RIDOzNFe* nfe = servicos_.componenteNFe();
        if (!nfe) throw EEntrada(QStringLiteral("O componente de NF-e desta estação não está configurado."));
        if (!pasta.isValid()) throw EEntrada(QStringLiteral("Não foi possível criar a pasta temporária do download."));
        // When the download throws, arquivo stays empty, the error is shown by
        // ExecutarAcaoEntrada, and no import starts below.
        arquivo = servicos_.baixarChave(*nfe, chave, pasta.path());
    });
    if (!arquivo.isEmpty()) importarArquivoXml(arquivo);
}

void TFrmEntradaProdutos::Imprimir()
{
    const int n = NumeroAtual();
    if (n <= 0 || !servicos_.imprimirDanfe) return;
    // Uses ExecutarAcaoEntrada and not executar, because printing changes nothing and the list
    // need not be read again.
    ExecutarAcaoEntrada([&] {
        const Cabecalho c = LerCabecalho(db_, n);
        // Both are required: the mark of an imported entry and the stored text of its XML, which
        // is what the printing service receives.
        if (!c.xml || c.arquivoXml.trimmed().isEmpty())
            throw EEntrada(QStringLiteral("Nota não contem xml!"));
        servicos_.imprimirDanfe(c.arquivoXml.toUtf8());
    });
}

// Imports a file that may hold several notes and leads the clerk to the resulting entries. Writing
// and review run inside executar; what they produced is kept in feitos and existente, so that
// questions, warnings and the opening of the items come after the desk has been read again.
void TFrmEntradaProdutos::importarArquivoXml(const QString& arquivo)
{
    std::vector<ResultadoImportacao> feitos;
    std::optional<ENotaJaImportada> existente;
    executar([this, &feitos, &arquivo, &existente] {
        RIDOzNFe* nfe = servicos_.componenteNFe();
        if (!nfe) throw EEntrada(QStringLiteral("O componente de NF-e desta estação não está configurado."));
        OpcoesImportacao o = servicos_.opcoesImportacao ? servicos_.opcoesImportacao() : OpcoesImportacao{};
        // The user, the date and the certificate check come from this session and replace whatever
        // the options service put there.
        o.usuario = ctx_.login;
        o.idUsuario = ctx_.codigoUsuario;
        o.hoje = ctx_.hoje;
        o.consultarChave = ComCertificado(*nfe);
        // A note that needs the manager's release is asked about before anything is written.
        o.pedirLiberacao = [this](const QString& motivo) -> std::optional<platform::SessaoUsuario> {
            // The tests run in this order: the question, then whether a release service exists,
            // then its answer. A refusal at any point returns nothing, so the manager's session is
            // passed on only after a successful release.
            if (funcoes::Pergunta(motivo + QStringLiteral("\r\nDeseja liberar a importação com a senha do gerente?")) &&
                servicos_.liberarGerente && servicos_.liberarGerente())
                return UFuncoesUsuarios::sessao_gerente();
            return std::nullopt;
        };
        // With the comparison on, the current unposted entry with items is the one typed from the note.
        const int atual = NumeroAtual();
        // The cheap tests stand first, so the header and items are read only when the comparison
        // is on and an entry is selected. An entry that is posted or has no items does not count
        // as a typed one.
        if (o.confrontar && atual > 0 && !LerCabecalho(db_, atual).lancado && !LerItens(db_, atual).empty())
            o.entradaDigitada = atual;
        // Here the differences are only announced before the release is asked for, with no yes or
        // no question in between.
        o.liberarDivergencias = [this](const QString& aviso) -> std::optional<platform::SessaoUsuario> {
            funcoes::Alerta(aviso);
            if (servicos_.liberarGerente && servicos_.liberarGerente()) return UFuncoesUsuarios::sessao_gerente();
            return std::nullopt;
        };
        o.cadastrarFornecedor = [](const QString& pergunta) { return funcoes::Pergunta(pergunta); };
        try {
            feitos = ImportarArquivo(db_, *nfe, arquivo, o);
        } catch (const ENotaJaImportada& e) {
            // A note already posted is an error and goes on to the common handling. An unposted
            // one is kept and the action ends normally, so no error box appears and the offer to
            // open it comes after executar.
            if (e.lancada) throw;
            existente = e;
            return;
        } catch (const funcoes::EDesfechoIncerto& e) {
            // imported again, the note's entry left without items takes them: nothing enters twice
            throw EEntrada(funcoes::MensagemFalhaGravacao(
                e, {},
                {QStringLiteral("a nota era importada"), QStringLiteral("a sua entrada foi criada"),
                 QStringLiteral("a lista de entradas"), QStringLiteral("importar a nota de novo"),
                 QStringLiteral("Importada de novo, a nota leva os seus itens à entrada que tiver ficado sem eles.")}));
        }
        // The items of each note bound to products (or registered) in the review.
        for (const ResultadoImportacao& r : feitos) {
            // A note with nothing to review, or that got no entry number, has no dialog; the
            // remaining notes still have theirs, one after another.
            if (r.revisao.empty() || r.numero <= 0) continue;
            const Cabecalho c = LerCabecalho(db_, r.numero);
            TFrmEntradaProdutos4 dlg(db_, r.numero, r.revisao, c.nomeFornecedor, o.converterUnidade, ctx_.hoje,
                                     servicos_.pesquisarProduto, this, r.sobreDigitada);
            servicos_.mostrarDialogo(dlg);
            // Computed after the dialog, because the review may change the items the totals are
            // made of.
            AtualizarTotais(db_, r.numero);
        }
    });
    // Imported before and never posted (a stop between the import and the posting): opened on
    // request, to be reviewed and posted.
    if (existente) {
        if (!funcoes::Pergunta(existente->Message() + QStringLiteral("\r\nDeseja abrir a entrada %1?").arg(existente->numero)))
            return;
        mostrarEntradas({existente->numero});
        return;
    }
    // Empty when the import threw before giving a result; executar has already reported that, so
    // there is nothing more to say.
    if (feitos.empty()) return;
    QStringList avisos;
    for (const ResultadoImportacao& r : feitos)
        if (!r.aviso.isEmpty()) avisos << r.aviso;
    if (!avisos.isEmpty()) funcoes::Aviso(avisos.join(QStringLiteral("\r\n")));
    // the note the import ended at: the ones before it stay imported and reviewed
    if (!feitos.back().falha.isEmpty()) funcoes::Erro(QStringLiteral("Houve um problema na Importação:\r\n") + feitos.back().falha);
    // Results without an entry number are left out: from 41, 42 and 0 the list is 41 and 42, entry
    // 42 ends up selected and Produtos opens its items.
    std::vector<int> numeros;
    for (const ResultadoImportacao& r : feitos)
        if (r.numero > 0) numeros.push_back(r.numero);
    if (numeros.empty()) return;
    mostrarEntradas(numeros);
    Produtos();
}

// Expects at least one number, since the last one is taken without a test; both callers make sure
// of it. The period only grows: from 05/03 to 20/03, an entry issued on 28/02 moves the start to
// 28/02 and leaves the end. Reabrir is called at the end because dates that did not change have
// not triggered it.
void TFrmEntradaProdutos::mostrarEntradas(const std::vector<int>& numeros)
{
    // The period widened to the entries' issue dates, so they are listed; the last one selected.
    for (const int n : numeros) {
        const QDate emissao = LerCabecalho(db_, n).emissao;
        if (emissao.isValid() && emissao < ini_->date()) ini_->setDate(emissao);
        if (emissao.isValid() && emissao > fim_->date()) fim_->setDate(emissao);
    }
    Reabrir();
    SelecionarNumero(numeros.back());
}

void TFrmEntradaProdutos::Lancar()
{
    // Ctrl+L arrives here without passing through the button, so the button's state is tested as
    // the rule for what may be posted.
    if (NumeroAtual() <= 0 || !lancar_->isEnabled()) return;
    // The header as typed is what is posted.
    gravarCampoEmEdicao();
    // Saving the field may have read the list again, so the number and the button are checked a
    // second time before anything is posted.
    const int n = NumeroAtual();
    if (n <= 0 || !lancar_->isEnabled()) return;
    bool lancada = false;
    executar([this, n, &lancada] {
        // The preparation comes first and yields the questions to settle. Answering no leaves the
        // action before LancarEntrada, with lancada still false, so no success message follows.
        const PreparoLancamento p = PrepararLancamento(db_, n, cfg_, ctx_);
        for (PerguntaEntrada q : p.perguntas)
            if (q == PerguntaEntrada::BancoMenor && !funcoes::Pergunta(kPerguntaBancoMenor)) return;
        LancarEntrada(db_, n, cfg_, ctx_);
        lancada = true;
    });
    // Told once the desk shows the posted entry: the box takes the focus, and a header field
    // leaving it then must not write into what is already posted.
    if (lancada) funcoes::Aviso(kLancadaSucesso);
}

void TFrmEntradaProdutos::Estornar()
{
    const int n = NumeroAtual();
    if (n <= 0 || !estornar_->isEnabled()) return;
    // Three outcomes are told apart: no value when the reversal failed, an empty list when it went
    // through without warnings, and a filled list whose lines are added below the success message.
    std::optional<QStringList> avisos;
    executar([this, n, &avisos] { avisos = EstornarEntrada(db_, n, cfg_, ctx_); });
    if (avisos)
        funcoes::Aviso(avisos->isEmpty() ? kEstornadaSucesso
                                         : kEstornadaSucesso + QStringLiteral("\r\n") + avisos->join(u'\r'));
}

void TFrmEntradaProdutos::Excluir()
{
    const int n = NumeroAtual();
    if (n <= 0) return;
    executar([this, n] {
        // The posted state is read from the database and not from atual_, so a posting made
        // elsewhere since the list was loaded still stops the deletion. It comes before the
        // question, which is then asked only for an entry that can go.
        if (LerCabecalho(db_, n).lancado) throw EEntrada(kJaLancadaExcluir);
        if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
        ExcluirEntrada(db_, n);
    });
}

}  // namespace Entrada
