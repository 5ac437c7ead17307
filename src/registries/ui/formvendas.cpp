/*
 * Builds the windows for partner coupon quotas, post-sale contacts, cashback campaigns, the points
 * programme and the agenda settings. They share JanelaRegistro for their handling of Escape and
 * Enter. The widgets only collect and show values; loading, checking and storing go through helper
 * objects such as cupons_ and campanhas_ or through the Ler and Gravar functions. The windows with
 * a list refill it from its source after a change instead of patching single rows. In the campaign
 * window a flag, carregando_, keeps such a refill from being taken for a user's click.
 */
#include "registries/ui/formvendas.h"

#include "registries/controlador.h"
#include "registries/servicos_shell.h"
#include "registries/ui/modelo_grade.h"
#include "registries/vendas/parametros.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace registries {

// Qt hands a key to the window only when the focused child leaves it unhandled, so a widget that
// uses Enter itself keeps it. Otherwise Enter moves to the next field as Tab would.
void JanelaRegistro::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Key_Enter is the one on the numeric keypad; testing both makes the two keys behave alike.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(ev);
}

namespace {

// With auto-default off, Enter does not press the button when it sits in a QDialog, as in
// EditarContatoPosVenda.
QPushButton* botaoVendas(const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// The validator matches the pattern against the whole text. The patterns used here all accept an
// empty edit, and they need to: QLineEdit does not emit editingFinished on Enter while its text is
// unacceptable. The validator is a child of the edit and is deleted with it.
QLineEdit* numeroVendas(const QString& nome, const QString& padrao = QStringLiteral("\\d*"))
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    return e;
}

}  // namespace

// ---- Partner coupon quotas ----------------------------------------------------------------------

TFrmParceiroCupom::TFrmParceiroCupom(QSqlDatabase db, QWidget* parent) : JanelaRegistro(parent), cupons_(db)
{
    cupons_.usarInterlocutor(platform::caixas());
    setObjectName(QStringLiteral("FrmParceiroCupom"));
    setWindowTitle(QStringLiteral("Cadastro de Cupom"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QHBoxLayout;
    // Any text may be typed as the partner code; whether it names a partner is found out by
    // loading it.
    EdtCodParceiro = numeroVendas(QStringLiteral("EdtCodParceiro"), QStringLiteral(".*"));
    auto* pesquisa = new QPushButton(QStringLiteral("..."));
    pesquisa->setAutoDefault(false);
    EdtParceiro = new QLineEdit;
    EdtParceiro->setObjectName(QStringLiteral("EdtParceiro"));
    EdtParceiro->setReadOnly(true);
    EdtQtd = numeroVendas(QStringLiteral("EdtQtd"));
    Incluir = botaoVendas(QStringLiteral("Incluir"), QStringLiteral("Incluir"));
    Excluir = botaoVendas(QStringLiteral("Excluir"), QStringLiteral("Excluir"));
    f->addWidget(new QLabel(QStringLiteral("Parceiro")));
    f->addWidget(EdtCodParceiro);
    f->addWidget(pesquisa);
    f->addWidget(EdtParceiro, 2);
    f->addWidget(new QLabel(QStringLiteral("QTD Cupom")));
    f->addWidget(EdtQtd);
    f->addWidget(Incluir);
    f->addWidget(Excluir);
    l->addLayout(f);
    Grade = new QTableView;
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new ModeloGrade(this);
    Grade->setModel(modelo_);
    l->addWidget(Grade, 1);
    connect(EdtCodParceiro, &QLineEdit::editingFinished, this, [this] {
        cupons_.Carregar(EdtCodParceiro->text());
        // An empty name after Carregar is the sign that no partner was found. The display is
        // refreshed in both cases, so the previous partner does not stay on screen.
        if (cupons_.NomeParceiro().isEmpty()) {
            EdtCodParceiro->clear();
            EdtQtd->clear();
            EdtCodParceiro->setFocus();
        } else {
            EdtQtd->setFocus();
        }
        mostrar();
    });
    connect(pesquisa, &QPushButton::clicked, this, [this] {
        const auto r = Shell().Pesquisar({QStringLiteral("parceiros"), QStringLiteral("codigo"), QStringLiteral("nome"),
                                          QStringLiteral("codigo, nome"), QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Parceiros")});
        // Leaving the search without a row clears the code edit but does not reload, so the name
        // and the grid still show the partner loaded before.
        if (!r) {
            EdtCodParceiro->clear();
            EdtCodParceiro->setFocus();
            return;
        }
        EdtCodParceiro->setText(r->value(QStringLiteral("codigo")).toString());
        // Setting the text from code does not emit editingFinished, so the partner has to be
        // loaded explicitly.
        cupons_.Carregar(EdtCodParceiro->text());
        mostrar();
        EdtQtd->setFocus();
    });
    connect(Incluir, &QPushButton::clicked, this, [this] {
        // The quantity goes over as raw text, so cupons_ has to deal with an empty one. The edit
        // is cleared only if the entry was accepted.
        if (cupons_.Incluir(EdtQtd->text(), usuarioAtual())) EdtQtd->clear();
        // This refresh must come before the focus is chosen, because the choice looks at the name
        // edit: empty sends the user to the partner code, filled to the quantity.
        mostrar();
        (EdtParceiro->text().isEmpty() ? EdtCodParceiro : EdtQtd)->setFocus();
    });
    connect(Excluir, &QPushButton::clicked, this, [this] {
        const QModelIndex i = Grade->currentIndex();
        // The view shows the model directly and sorting is not enabled, so the view's row serves
        // as the position in the list. With no current row, -1 is passed on.
        cupons_.Excluir(i.isValid() ? i.row() : -1);
        mostrar();
    });
}

void TFrmParceiroCupom::mostrar()
{
    EdtParceiro->setText(cupons_.NomeParceiro());
    modelo_->Definir({{QStringLiteral("codigo_parceiro"), QStringLiteral("Cód. Parceiro")}, {QStringLiteral("nome"), QStringLiteral("Parceiro")},
                      {QStringLiteral("qtd_cupom"), QStringLiteral("QTD Cupom")}, {QStringLiteral("data_adicao"), QStringLiteral("Data")},
                      {QStringLiteral("uciduser"), QStringLiteral("Cód. Usuário")}, {QStringLiteral("ucusername"), QStringLiteral("Usuário")}},
                     cupons_.Linhas());
    // Refilling moves the selection to the first row, so after an inclusion or exclusion the next
    // exclusion acts on that row unless another is picked. An empty list is left without a current
    // row.
    if (modelo_->rowCount() > 0) Grade->setCurrentIndex(modelo_->index(0, 0));
}

// ---- Post-sale follow-up --------------------------------------------------------------------------

bool EditarContatoPosVenda(ContatoPosVenda& c, QWidget* parent)
{
    // The caller's record is written only at the end, on the path that returns true, so cancelling
    // leaves it untouched. The dialog lives on the stack and takes its child widgets with it.
    QDialog d(parent);
    d.setObjectName(QStringLiteral("frmRegistraContatoPosVenda"));
    d.setWindowTitle(QStringLiteral("Controle Pós Venda"));
    auto* l = new QVBoxLayout(&d);
    auto* sim = new QRadioButton(QStringLiteral("Sim"));
    auto* nao = new QRadioButton(QStringLiteral("Não"));
    (c.entrouEmContato ? sim : nao)->setChecked(true);
    auto* grupo = new QGroupBox(QStringLiteral("Contato efetuado?"));
    auto* lg = new QHBoxLayout(grupo);
    lg->addWidget(sim);
    lg->addWidget(nao);
    l->addWidget(grupo);
    l->addWidget(new QLabel(QStringLiteral("Retorno do Contato efetuado")));
    auto* obs = new QPlainTextEdit(c.obs);
    obs->setObjectName(QStringLiteral("obs"));
    l->addWidget(obs);
    auto* b = new QHBoxLayout;
    auto* confirmar = botaoVendas(QStringLiteral("&Confirmar"), QStringLiteral("Confirmar"));
    auto* cancelar = botaoVendas(QStringLiteral("C&ancelar"), QStringLiteral("Cancelar"));
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    l->addLayout(b);
    bool gravar = true;  // Esc closes and keeps what was typed
    QObject::connect(confirmar, &QPushButton::clicked, &d, &QDialog::accept);
    // Only this button clears the flag. The result of exec cannot be used instead, since Esc also
    // rejects the dialog and yet must keep the text.
    QObject::connect(cancelar, &QPushButton::clicked, &d, [&] {
        gravar = false;
        d.reject();
    });
    d.exec();
    if (!gravar) return false;
    c.entrouEmContato = sim->isChecked();
    // Only the first 2000 characters are kept: of a text of 2300, the last 300 are dropped without
    // a message.
    c.obs = obs->toPlainText().left(2000);
    return true;
}

TfrmControlePosVenda::TfrmControlePosVenda(QSqlDatabase db, QWidget* parent) : JanelaRegistro(parent), db_(db)
{
    setObjectName(QStringLiteral("frmControlePosVenda"));
    setWindowTitle(QStringLiteral("Controle  Pós Venda"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* opcoes = new QGroupBox(QStringLiteral("Selecione a opção de Filtro"));
    auto* lo = new QHBoxLayout(opcoes);
    rbRelatorio = new QButtonGroup(this);
    // The button's id is its position in OpcoesPosVenda(), which is what ListarOpcao hands to
    // FiltroDaOpcao. Reordering the buttons apart from that list would select the wrong filter.
    for (int i = 0; i < OpcoesPosVenda().size(); ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(OpcoesPosVenda()[i].texto));
        rbRelatorio->addButton(r, i);
        lo->addWidget(r);
    }
    // Requires at least one option; with an empty list button(0) would be null.
    rbRelatorio->button(0)->setChecked(true);
    topo->addWidget(opcoes);
    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* lp = new QHBoxLayout(periodo);
    de = new QDateEdit;
    ate = new QDateEdit;
    // The dates are set before their signals are connected, so filling in today does not start a
    // listing.
    for (QDateEdit* e : {de, ate}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setDate(QDate::currentDate());
    }
    lp->addWidget(new QLabel(QStringLiteral("De")));
    lp->addWidget(de);
    lp->addWidget(new QLabel(QStringLiteral("Até")));
    lp->addWidget(ate);
    topo->addWidget(periodo);
    l->addLayout(topo);
    cbsomentecontactados = new QCheckBox(QStringLiteral("Mostrar somente os que ainda não foram contactados"));
    btnGerar = botaoVendas(QStringLiteral("&Gerar Excel"), QStringLiteral("btnGerar"));
    auto* meio = new QHBoxLayout;
    meio->addWidget(cbsomentecontactados);
    meio->addStretch();
    meio->addWidget(btnGerar);
    l->addLayout(meio);
    Grade = new TGrade;
    Grade->setObjectName(QStringLiteral("Grade"));
    modelo_ = new QStandardItemModel(this);
    // The headings follow the order in which Listar appends its cells: six fields of the sale,
    // then the cell with the dots. A new column has to be added in both places.
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Número da Venda"), QStringLiteral("Data da Venda"), QStringLiteral("Cliente"),
                                        QStringLiteral("Telefone"), QStringLiteral("Celular"), QStringLiteral("QTD De Dias"),
                                        QStringLiteral("Entrou em contato?")});
    Grade->setModel(modelo_);
    Grade->setLinhaFiltroVisivel(true);
    l->addWidget(Grade, 1);
    // The options and the checkbox list through ListarOpcao, the two dates through ListarPeriodo,
    // so the control touched last decides which filter the grid shows.
    connect(rbRelatorio, &QButtonGroup::idClicked, this, [this] { ListarOpcao(); });
    connect(cbsomentecontactados, &QCheckBox::toggled, this, [this] { ListarOpcao(); });
    connect(de, &QDateEdit::dateChanged, this, [this] { ListarPeriodo(); });
    connect(ate, &QDateEdit::dateChanged, this, [this] { ListarPeriodo(); });
    connect(Grade->view(), &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The grid has a filter row, so a visible row need not be the same row of the model. It is
        // mapped back first, and a negative result is ignored.
        const int r = Grade->linhaDaFonte(i);
        if (r >= 0) RegistrarContato(r);
    });
    connect(btnGerar, &QPushButton::clicked, this, [this] { funcoes::ExportarGridXLSX(*Grade); });
    // The editor is held as a replaceable function, so another one can stand in for the dialog. It
    // returns true when the contact is to be stored.
    editarContato = [this](ContatoPosVenda& c) { return EditarContatoPosVenda(c, this); };
    // The first listing uses a default-built filter, before any option or date has been touched.
    Listar({});
}

int TfrmControlePosVenda::Linhas() const { return modelo_->rowCount(); }

void TfrmControlePosVenda::Listar(const FiltroPosVenda& f)
{
    // Removing the rows keeps the headings; clear() on this model would drop them too.
    modelo_->removeRows(0, modelo_->rowCount());
    for (const QVariantMap& r : ListarPosVenda(f, db_)) {
        QList<QStandardItem*> itens;
        for (const char* c : {"numero", "emissao", "nome_cliente", "telefone", "celular", "qtd_dias"})
            itens << new QStandardItem(TextoExibido(r.value(QString::fromLatin1(c))));
        // The cell shows formatted text, so the plain sale number is kept beside it under its own
        // role. RegistrarContato reads it from this first column.
        itens.first()->setData(r.value(QStringLiteral("numero")), Qt::UserRole + 1);
        itens << new QStandardItem(QStringLiteral("..."));
        modelo_->appendRow(itens);
    }
    // With no rows there is nothing to export, so the button follows the result of each listing.
    btnGerar->setEnabled(modelo_->rowCount() > 0);
}

void TfrmControlePosVenda::ListarOpcao() { Listar(FiltroDaOpcao(rbRelatorio->checkedId(), cbsomentecontactados->isChecked())); }

void TfrmControlePosVenda::ListarPeriodo()
{
    // A refused period leaves the earlier list on screen and puts the focus on the first date.
    if (!PeriodoPosVendaValido(de->date(), ate->date(), platform::caixas())) {
        de->setFocus();
        return;
    }
    FiltroPosVenda f;
    f.variante = FiltroPosVenda::Periodo;
    f.de = de->date();
    f.ate = ate->date();
    f.somenteNaoContactados = cbsomentecontactados->isChecked();
    Listar(f);
}

void TfrmControlePosVenda::RegistrarContato(int linha)
{
    // The row belongs to modelo_, not to the filtered view. A row outside the model is ignored,
    // since item() would return null for it.
    if (linha < 0 || linha >= modelo_->rowCount()) return;
    // The contact is read from the database by sale number rather than taken from the grid, whose
    // cells hold only display text and no notes.
    ContatoPosVenda c = LerContatoPosVenda(modelo_->item(linha, 0)->data(Qt::UserRole + 1).toInt(), db_);
    // Nothing is stored when no editor is set or when the editor returns false.
    if (editarContato && editarContato(c)) GravarContatoPosVenda(c, db_);
    ListarOpcao();
}

// ---- Cashback campaigns ---------------------------------------------------------------------------

TFrmCashBackConfiguracoes::TFrmCashBackConfiguracoes(QSqlDatabase db, QWidget* parent)
    : JanelaRegistro(parent), db_(db), campanhas_(db)
{
    campanhas_.usarInterlocutor(platform::caixas());
    setObjectName(QStringLiteral("FrmCashBackConfiguracoes"));
    setWindowTitle(QStringLiteral("Campanha CashBack"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* info = new QGroupBox(QStringLiteral("Informações"));
    auto* fi = new QFormLayout(info);
    Grupo = new QComboBox;
    Grupo->setObjectName(QStringLiteral("Grupo"));
    SubGrupo = new QComboBox;
    SubGrupo->setObjectName(QStringLiteral("SubGrupo"));
    CodigoProduto = numeroVendas(QStringLiteral("CodigoProduto"), QStringLiteral("\\d{0,9}"));
    CodigoProduto->setToolTip(QStringLiteral("[F6] - Pesquisar Código"));
    NomeProduto = new QLineEdit;
    NomeProduto->setReadOnly(true);
    BotaoProduto = new QToolButton;
    BotaoProduto->setObjectName(QStringLiteral("BotaoProduto"));
    BotaoProduto->setText(QStringLiteral("..."));
    BotaoProduto->setToolTip(QStringLiteral("[F6] - Pesquisar Código"));
    auto* linhaProduto = new QHBoxLayout;
    linhaProduto->addWidget(CodigoProduto, 1);
    linhaProduto->addWidget(BotaoProduto);
    fi->addRow(QStringLiteral("Grupo"), Grupo);
    fi->addRow(QStringLiteral("SubGrupo"), SubGrupo);
    fi->addRow(QStringLiteral("Produto"), linhaProduto);
    fi->addRow(QString(), NomeProduto);
    auto* datas = new QGroupBox(QStringLiteral("Datas/Valor"));
    auto* fd = new QFormLayout(datas);
    IniciaEM = new QDateTimeEdit;
    FinalizaEM = new QDateTimeEdit;
    for (QDateTimeEdit* e : {IniciaEM, FinalizaEM}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        e->setCalendarPopup(true);
    }
    DiasLiberar = new QSpinBox;
    DiasLiberar->setRange(0, 9999);
    // Up to ten digits and, after a comma, up to two decimals; the comma is replaced before the
    // value is parsed.
    ValorCashBack = numeroVendas(QStringLiteral("ValorCashBack"), QStringLiteral("\\d{0,10}(,\\d{0,2})?"));
    fd->addRow(QStringLiteral("Inicia em"), IniciaEM);
    fd->addRow(QStringLiteral("Finaliza em"), FinalizaEM);
    fd->addRow(QStringLiteral("Dias Liberar"), DiasLiberar);
    fd->addRow(QStringLiteral("% CashBack"), ValorCashBack);
    topo->addWidget(info);
    topo->addWidget(datas);
    auto* bs = new QVBoxLayout;
    Lancar = botaoVendas(QStringLiteral("Lançar"), QStringLiteral("Lancar"));
    Limpar = botaoVendas(QStringLiteral("Limpar"), QStringLiteral("Limpar"));
    bs->addWidget(Lancar);
    bs->addWidget(Limpar);
    bs->addStretch();
    topo->addLayout(bs);
    l->addLayout(topo);
    l->addWidget(new QLabel(QStringLiteral("Campanhas CashBack")));
    // Nine text columns and, at index 9, an unnamed one for the active tick. The change handler
    // and Recarregar both use that index, so a new column before it means changing them too.
    Campanhas = new QTableWidget(0, 10);
    Campanhas->setObjectName(QStringLiteral("Campanhas"));
    Campanhas->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("SubGrupo"), QStringLiteral("Grupo"), QStringLiteral("Cód. Produto"),
                                          QStringLiteral("Produto"), QStringLiteral("Inicia em"), QStringLiteral("Finaliza em"),
                                          QStringLiteral("% CashBack"), QStringLiteral("Dias Liberar"), QString()});
    l->addWidget(Campanhas, 1);
    // The group and subgroup lists are loaded before the first LimparCampos and Recarregar, which
    // look up codes and names in them.
    for (const GrupoCashback& g : campanhas_.Grupos()) Grupo->addItem(g.nome, g.codigo);
    subgrupos_ = campanhas_.SubGrupos();
    // activated fires only on a choice by the user. The setCurrentIndex calls in ConferirProduto
    // therefore do not come back here and reset the product just found.
    connect(Grupo, &QComboBox::activated, this, [this] {
        MostrarSubGrupos(Grupo->currentData().toInt());
        CodigoProduto->setText(QStringLiteral("0"));
        NomeProduto->setText(QStringLiteral("Todos"));
    });
    connect(SubGrupo, &QComboBox::activated, this, [this] { CodigoProduto->setText(QStringLiteral("0")); NomeProduto->setText(QStringLiteral("Todos")); });
    connect(CodigoProduto, &QLineEdit::editingFinished, this, [this] { ConferirProduto(); });
    connect(BotaoProduto, &QToolButton::clicked, this, [this] { PesquisarProduto(); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), CodigoProduto);
    // Limits F6 to the moments when the code edit itself has the focus.
    f6->setContext(Qt::WidgetShortcut);
    connect(f6, &QShortcut::activated, this, [this] { PesquisarProduto(); });
    connect(Limpar, &QPushButton::clicked, this, [this] { LimparCampos(); });
    connect(Lancar, &QPushButton::clicked, this, [this] {
        // The check runs again before the fields are read, because a found product also moves the
        // group and subgroup to its own. Reading them earlier could pair the product with the
        // wrong group.
        if (!ConferirProduto()) return;
        CampanhaCashback c;
        c.grupo = Grupo->currentData().toInt();
        c.subgrupo = SubGrupo->currentData().toInt();
        c.produto = CodigoProduto->text().toLongLong();
        c.inicio = IniciaEM->dateTime();
        c.fim = FinalizaEM->dateTime();
        c.diasLiberar = DiasLiberar->value();
        // The comma becomes a point for parsing, so the default 1,00 is read as 1.00.
        c.valor = Decimal::fromString(QString(ValorCashBack->text()).replace(QLatin1Char(','), QLatin1Char('.')));
        // The fields are reset only if the campaign was accepted; otherwise the entries stay for
        // correction.
        if (campanhas_.Lancar(c)) {
            LimparCampos();
            Recarregar();
        }
    });
    connect(Campanhas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // Filling the table also raises itemChanged, hence the flag. Of the remaining changes only
        // the tick in the last column matters.
        if (carregando_ || it->column() != 9) return;
        // The campaign's code is read back from the text in column 0, so that cell must hold the
        // bare number.
        campanhas_.Ativar(Campanhas->item(it->row(), 0)->text().toLongLong(), it->checkState() == Qt::Checked);
        Recarregar();
    });
    LimparCampos();
    Recarregar();
}

// Tells whether the product field can be used. Empty or 0 stands for all products and succeeds; an
// unknown code raises an alert, keeps the typed text and returns false, which stops the launch.
bool TFrmCashBackConfiguracoes::ConferirProduto()
{
    const QString t = CodigoProduto->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) {
        CodigoProduto->setText(QStringLiteral("0"));
        NomeProduto->setText(QStringLiteral("Todos"));
        return true;
    }
    const std::optional<ProdutoCashback> r =
        campanhas_.Produto(t.toLongLong(), Grupo->currentData().toInt(), SubGrupo->currentData().toInt());
    if (!r) {
        funcoes::Alerta(QStringLiteral("Código não Encontrado!"));
        CodigoProduto->setFocus();
        return false;
    }
    // findData gives -1 for a code that is not listed, and the maximum with 0 turns that into the
    // first entry instead of a blank combo. The group must be set first, since the next call
    // rebuilds the subgroups from it.
    Grupo->setCurrentIndex(std::max(0, Grupo->findData(r->grupo)));
    MostrarSubGrupos(Grupo->currentData().toInt(), r->subgrupo);
    CodigoProduto->setText(QString::number(r->codigo));
    NomeProduto->setText(r->nome);
    return true;
}

// Rebuilds the combo from the cached list. Entries with code 0 are added for any group, the others
// only when they belong to the chosen one. With group 3 and subgroup 12, it offers the code 0
// entries and those of group 3, then selects 12, or the first entry if 12 is not there. With group
// 0 the combo is disabled.
void TFrmCashBackConfiguracoes::MostrarSubGrupos(int grupo, int subgrupo)
{
    SubGrupo->clear();
    for (const SubGrupoCashback& s : subgrupos_)
        if (s.codigo == 0 || (grupo > 0 && s.grupo == grupo)) SubGrupo->addItem(s.nome, s.codigo);
    SubGrupo->setCurrentIndex(std::max(0, SubGrupo->findData(subgrupo)));
    SubGrupo->setEnabled(grupo > 0);
}

void TFrmCashBackConfiguracoes::PesquisarProduto()
{
    DefinicaoPesquisa d{QStringLiteral("produtos"), QStringLiteral("codigo"), QStringLiteral("nome"),
                        QStringLiteral("codigo, nome, referencia1, data_cadastro"), QStringLiteral("1 = 1"),
                        QStringLiteral("Pesquisa De Produtos")};
    d.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Referência"), QStringLiteral("Data Cadastro")};
    d.avancada = true;
    // the codes come from the lists, never from typed text
    if (const int grupo = Grupo->currentData().toInt(); grupo > 0) {
        // Replaces the filter that matches every product. Group 3 with subgroup 12 gives
        // "codigo_grupo = 3 AND codigo_subgrupo = 12"; the subgroup counts only together with a
        // group.
        d.filtro = QStringLiteral("codigo_grupo = %1").arg(grupo);
        if (const int subgrupo = SubGrupo->currentData().toInt(); subgrupo > 0)
            d.filtro += QStringLiteral(" AND codigo_subgrupo = %1").arg(subgrupo);
    }
    const auto r = Shell().Pesquisar(d);
    if (!r) return;
    CodigoProduto->setText(r->value(QStringLiteral("codigo")).toString());
    // Setting the code does not emit editingFinished, so the check is called here to fill in the
    // name and align the combos.
    ConferirProduto();
}

void TFrmCashBackConfiguracoes::LimparCampos()
{
    Grupo->setCurrentIndex(std::max(0, Grupo->findData(0)));
    // Group 0 leaves only the subgroup entries with code 0 and disables the combo, matching the
    // group just selected.
    MostrarSubGrupos(0);
    CodigoProduto->setText(QStringLiteral("0"));
    NomeProduto->setText(QStringLiteral("Todos"));
    // Midnight today, so a new campaign starts as already running. The end is 30 days later at the
    // same hour: begun on the 1st of a month, it ends as the 31st day starts.
    const QDateTime agora(QDate::currentDate(), QTime(0, 0));
    IniciaEM->setDateTime(agora);
    FinalizaEM->setDateTime(agora.addDays(30));
    DiasLiberar->setValue(30);
    ValorCashBack->setText(QStringLiteral("1,00"));
}

void TFrmCashBackConfiguracoes::Recarregar()
{
    // Stays set until the last cell is in place. A return added in between would leave it on, and
    // the ticks would no longer have any effect.
    carregando_ = true;
    const QList<CampanhaCashback> l = campanhas_.Listar();
    // the names of the products that have a campaign, in one statement
    const QHash<qint64, QString> produtos = campanhas_.ProdutosComCampanha();
    // Names by code, gathered once so that the rows need not search the list. A code that is
    // missing gives an empty name.
    QHash<int, QString> subgrupos;
    for (const SubGrupoCashback& s : subgrupos_) subgrupos.insert(s.codigo, s.nome);
    Campanhas->setRowCount(int(l.size()));
    // Taken once before the loop, so all rows are judged against the same instant.
    const QDateTime agora = QDateTime::currentDateTime();
    for (int i = 0; i < l.size(); ++i) {
        const CampanhaCashback& c = l[i];
        const QString subgrupo = subgrupos.value(c.subgrupo);
        // A group that is no longer listed gives index -1, for which itemText returns an empty
        // string.
        const QString grupo = Grupo->itemText(Grupo->findData(c.grupo));
        const QString produto = c.produto == 0 ? QStringLiteral("TODOS") : produtos.value(c.produto);
        const QStringList textos{QString::number(c.codigo), subgrupo, grupo, QString::number(c.produto), produto,
                                 c.inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm")), c.fim.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                 c.valor.toStringBR(2), QString::number(c.diasLiberar)};
        // Both ends count: a campaign is in force at its exact start and at its exact end.
        const bool vigente = c.ativo && c.inicio <= agora && agora <= c.fim;
        for (int j = 0; j < textos.size(); ++j) {
            auto* it = new QTableWidgetItem(textos[j]);
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            // An inactive campaign is red whatever its dates, and one in force is green. An active
            // one that has not begun or is already over keeps the normal background.
            if (!c.ativo) it->setBackground(QColor(255, 70, 70));
            else if (vigente) it->setBackground(QColor(102, 255, 74));
            // The table takes ownership of the item and deletes the one that was in the cell
            // before.
            Campanhas->setItem(i, j, it);
        }
        auto* ativo = new QTableWidgetItem;
        // The flags are set outright, not added, so the cell can be ticked but neither selected
        // nor edited.
        ativo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        ativo->setCheckState(c.ativo ? Qt::Checked : Qt::Unchecked);
        Campanhas->setItem(i, 9, ativo);
    }
    carregando_ = false;
}

// ---- Points programme and agenda ----------------------------------------------------------------

TFrmParametrosProgramaPontos::TFrmParametrosProgramaPontos(QSqlDatabase db, QWidget* parent) : JanelaRegistro(parent)
{
    setObjectName(QStringLiteral("FrmParametrosProgramaPontos"));
    setWindowTitle(QStringLiteral("Programa de Pontuação"));
    auto* l = new QFormLayout(this);
    VALOR = numeroVendas(QStringLiteral("VALOR"), QStringLiteral("\\d{0,12}(,\\d{0,2})?"));
    PONTOS = new QSpinBox;
    PONTOS->setObjectName(QStringLiteral("PONTOS"));
    PONTOS->setRange(0, 1000000);
    ativar_promocao = new QCheckBox(QStringLiteral("Ativar Programa de Pontos"));
    ativar_promocao->setObjectName(QStringLiteral("ativar_promocao"));
    Salvar = botaoVendas(QStringLiteral("Salvar Configurações"), QStringLiteral("Salvar"));
    Reiniciar = botaoVendas(QStringLiteral("Reiniciar Pontos dos Clientes"), QStringLiteral("Reiniciar"));
    l->addRow(QStringLiteral("A Cada"), VALOR);
    l->addRow(QStringLiteral("Reais em compras o cliente adquire"), PONTOS);
    l->addRow(QString(), new QLabel(QStringLiteral("Pontos")));
    l->addRow(ativar_promocao);
    l->addRow(Salvar, Reiniciar);
    // The stored settings are read once, when the window is built; later edits reach storage only
    // through the save button.
    const ProgramaPontos p = LerProgramaPontos(db);
    VALOR->setText(p.valor.toStringBR(2));
    PONTOS->setValue(p.pontos);
    ativar_promocao->setChecked(p.ativo);
    // The window has no member for the connection, so the handler carries its own copy. Copies of
    // a QSqlDatabase refer to the same connection.
    connect(Salvar, &QPushButton::clicked, this, [this, db] {
        ProgramaPontos n;
        // The order of the replacements matters. Thousands points go first, then the comma becomes
        // the decimal point: 1.234,56 turns into 1234,56 and then 1234.56. The other way round,
        // the new point would be removed too, leaving 123456.
        n.valor = Decimal::fromString(QString(VALOR->text()).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
        n.pontos = PONTOS->value();
        n.ativo = ativar_promocao->isChecked();
        GravarProgramaPontos(n, db, platform::caixas());
    });
    // Does not read the edits, so values typed but not saved stay unsaved.
    connect(Reiniciar, &QPushButton::clicked, this, [db] { ReiniciarPontosClientes(db, platform::caixas()); });
}

TFrmParametrosAgenda::TFrmParametrosAgenda(QSqlDatabase db, int estacao, QWidget* parent) : JanelaRegistro(parent)
{
    setObjectName(QStringLiteral("FrmParametrosAgenda"));
    setWindowTitle(QStringLiteral("Configurações da Agenda"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("Intervalo da Agenda"));
    auto* lg = new QVBoxLayout(g);
    Intervalo = new QButtonGroup(this);
    const char* itens[] = {"5 em 5 Minutos", "15 em 15 Minutos", "30 em 30 Minutos", "1 em 1 hora"};
    // The ids 0 to 3 are positions in the text array. ItemIntervaloAgenda and MinutosDoItemAgenda
    // translate between them and minutes, so a new interval must be added there and to the loop's
    // limit as well.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(itens[i]));
        Intervalo->addButton(r, i);
        lg->addWidget(r);
    }
    l->addWidget(g);
    auto* f = new QFormLayout;
    Repeticoes = new QSpinBox;
    Repeticoes->setRange(1, 20);
    f->addRow(QStringLiteral("Repetições por horário"), Repeticoes);
    Iniciar = new QCheckBox(QStringLiteral("Iniciar ao Abrir o QVR?"));
    f->addRow(Iniciar);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    Confirmar = botaoVendas(QStringLiteral("&Confirmar"), QStringLiteral("Confirmar"));
    Cancelar = botaoVendas(QStringLiteral("C&ancelar"), QStringLiteral("Cancelar"));
    b->addWidget(Confirmar);
    b->addWidget(Cancelar);
    l->addLayout(b);
    const ParametrosAgenda p = LerParametrosAgenda(estacao, db);
    // Needs an id from 0 to 3 for whatever interval was stored, since button() returns null for
    // any other.
    Intervalo->button(ItemIntervaloAgenda(p.minutosIntervalo))->setChecked(true);
    Repeticoes->setValue(p.vezesRepetir);
    Iniciar->setChecked(p.iniciarAutomaticamente);
    // The station is captured by value, so the settings are written back to the same station they
    // were read from.
    connect(Confirmar, &QPushButton::clicked, this, [this, db, estacao] {
        ParametrosAgenda n;
        n.minutosIntervalo = MinutosDoItemAgenda(Intervalo->checkedId());
        n.vezesRepetir = Repeticoes->value();
        n.iniciarAutomaticamente = Iniciar->isChecked();
        GravarParametrosAgenda(estacao, n, db);
        close();
    });
    // Only closes; as nothing is written before the confirm button is pressed, the stored settings
    // stay as they were.
    connect(Cancelar, &QPushButton::clicked, this, &QWidget::close);
}

}  // namespace registries
