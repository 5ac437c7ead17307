/*
 * Builds the two windows that turn open receivables into bank slips: the settings dialog and the
 * list window that picks what goes on the slips. The list window keeps two sets, candidatos_ from
 * the last filter and escolhidos_ picked by the user, and mostrar() redraws both grids from them
 * after a change. CriarClick joins the picked rows with the settings that pedirAjustes brings back
 * from the dialog and hands them to CriarBoletos. The dialog edits a working copy in cfg_.ajustes:
 * mostrar() fills the controls from it, ConfirmarClick copies them back, and cfg_.Confirmar()
 * decides whether the dialog may close.
 */
#include "finance/slips/ui/frm_criacao_boletos.h"

#include "finance/slips/criacao_boletos.h"
#include "finance/slips/remessa_boletos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/dica_foco.h"
#include "shell/ui/editor_valor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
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
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace Boletos {

namespace {

// The settings hold Decimal while the editors work in Currency; this is the way back from the
// toCurrency() calls in mostrar().
Decimal decimalDoEditor(const funcoes::EditorValor* e) { return Decimal::fromCurrency(e->Valor()); }

QSpinBox* diasDoDialogo(QWidget* pai)
{
    auto* s = new QSpinBox(pai);
    // QSpinBox clamps what it is given, so a stored count of 1200 days would show as 999 and be
    // confirmed as 999.
    s->setRange(0, 999);
    return s;
}

// Writes one receivable into row i, which the caller must have sized already. The order of the
// cells has to match the captions in mostrar(), and the entry number must stay in column 0 because
// AdicionarLinha reads it back from there as the key.
void linhaDaGradeCriacao(QTableWidget* g, int i, const ReceberCandidato& r, bool historico)
{
    QStringList t{QString::number(r.lancamento), QString::number(r.codigoCliente), r.nomeCliente,
                  r.emissao.toString(QStringLiteral("dd/MM/yyyy")), r.abc, r.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                  QString::number(r.documento), r.valor.toStringBR(2, true)};
    // The history goes last, so the lower grid can drop it by having one column fewer, with no
    // other cell moving.
    if (historico) t << r.historico;
    for (int k = 0; k < t.size(); ++k) {
        auto* item = new QTableWidgetItem(t[k]);
        // Double click moves a row between the grids, so it must not open a cell editor; an edited
        // column 0 would also change the key.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        g->setItem(i, k, item);
    }
}

// The account look-up lists its columns under their captions, so that the agency's digit is never
// read as the account's; the closed box repeats them with their names.
void preencherContasBoleto(QComboBox* conta, QSqlDatabase db)
{
    // Column 0 carries the text of the closed box and the account code; the other four feed the
    // popup under their captions.
    auto* m = new QStandardItemModel(0, 5, conta);
    m->setHorizontalHeaderLabels({QString(), QStringLiteral("Nº  Conta"), QStringLiteral("Digito AG."),
                                  QStringLiteral("Conta"), QStringLiteral("Banco")});
    auto linha = [m](int codigo, const QStringList& campos, const QString& texto) {
        QList<QStandardItem*> itens{new QStandardItem(texto)};
        // The code sits under Qt::UserRole on column 0, which is where currentData() and
        // findData() look by default while the model column is 0.
        itens[0]->setData(codigo, Qt::UserRole);
        for (const QString& c : campos) itens << new QStandardItem(c);
        m->appendRow(itens);
    };
    // The blank row with code 0 stands for no account. It has to come first, since mostrar() falls
    // back to index 0 when the stored account is not in the list.
    linha(0, {QString(), QString(), QString(), QString()}, QString());
    for (const ContaCriacao& c : ContasDaCriacao(db)) {
        const QStringList campos{c.numero, c.digitoAgencia, c.nome, c.banco};
        linha(c.codigo, campos,
              QStringLiteral("Nº Conta %1 - Digito AG. %2 - %3 - %4").arg(campos[0], campos[1], campos[2], campos[3]));
    }
    auto* v = new QTableView(conta);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    // The model goes in before the column sizing below: section 0 does not exist in the header
    // until the view has a model with columns.
    conta->setModel(m);
    conta->setView(v);
    conta->setModelColumn(0);
    // The closed box's text column is kept out of sight at no width, not hidden: the popup takes its
    // height from that column's cells, and a hidden column's cells have none, so the popup showed the
    // captions alone and no account could be picked with the mouse.
    QHeaderView* colunas = v->horizontalHeader();
    // The minimum is lowered first so that a width of zero is allowed; the Fixed mode then keeps
    // the user from dragging the column open.
    colunas->setMinimumSectionSize(0);
    colunas->setSectionResizeMode(0, QHeaderView::Fixed);
    colunas->resizeSection(0, 0);
    // Lets the popup be wider than the closed box, so the four columns fit even when the form is
    // narrow.
    v->setMinimumWidth(520);
}

}  // namespace

// Creates the controls, connects them, loads the settings and last applies the read-only state.
// The settings source is taken by reference and handed to cfg_, so the caller should keep it alive
// as long as the dialog.
TFrmConfiguracaoBoleto::TFrmConfiguracaoBoleto(QSqlDatabase db, int estacao, FonteAjustesBoleto& fonte, QWidget* parent)
    : QDialog(parent), cfg_(db, estacao, fonte)
{
    setObjectName(QStringLiteral("FrmConfiguracaoBoleto"));
    setWindowTitle(QStringLiteral("Gerar Boletos"));
    conta = new QComboBox(this);
    // Filled before the signal is connected below, so the index change caused by setting the model
    // does not count as the user choosing an account.
    preencherContasBoleto(conta, db);
    localPagamento = new QLineEdit(this);
    especie = new QLineEdit(this);
    moeda = new QLineEdit(this);
    carteira = new QLineEdit(this);
    // The limit also cuts text set by the program: a stored value of four characters shows three,
    // and confirming keeps the three.
    for (QLineEdit* e : {especie, moeda, carteira}) e->setMaxLength(3);
    aceite = new QComboBox(this);
    // mostrar() selects by position, 0 for SIM and 1 for anything else, so the order of these
    // entries matters.
    aceite->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    modalidade = new QComboBox(this);
    modalidade->addItems({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("027")});
    // Typed as well as chosen: some banks take a modality of their own (Banestes one character).
    modalidade->setEditable(true);
    jurosMora = new funcoes::EditorValor(QStringLiteral("valor_juros_mora"), this);
    multa = new funcoes::EditorValor(QStringLiteral("valor_porc_juros_multa"), this);
    desconto = new funcoes::EditorValor(QStringLiteral("valor_porc_desconto"), this);
    abatimento = new funcoes::EditorValor(QStringLiteral("valor_porc_abatimento"), this);
    diasProtesto = diasDoDialogo(this);
    diasDesconto = diasDoDialogo(this);
    diasAbatimento = diasDoDialogo(this);
    diasMulta = diasDoDialogo(this);
    tipoDiasProtesto = new QComboBox(this);
    // The letter in the item data is what ConfirmarClick stores, while mostrar() selects by
    // position. A new or moved entry needs both places changed.
    tipoDiasProtesto->addItem(QStringLiteral("Corridos"), QStringLiteral("C"));
    tipoDiasProtesto->addItem(QStringLiteral("Úteis"), QStringLiteral("U"));
    mensagem = new QPlainTextEdit(this);
    instrucao1 = new QLineEdit(this);
    instrucao2 = new QLineEdit(this);
    instrucao3 = new QLineEdit(this);
    // Digits only, or empty, when typed. The codes are kept as text, so leading zeros survive.
    for (QLineEdit* e : {instrucao1, instrucao2, instrucao3})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    layout = new QComboBox(this);
    // These texts are themselves the stored values. The box is not editable, so a stored layout
    // missing from the list leaves the current entry, Padrao on opening, selected.
    layout->addItems({QStringLiteral("Padrao"), QStringLiteral("Carne"), QStringLiteral("Fatura"), QStringLiteral("PadraoEntrega")});
    descontoEmReais = new QCheckBox(QStringLiteral("Utilizar desconto em reais ?"), this);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Informações Bancárias"), conta);
    f->addRow(QStringLiteral("Mensagem para Local de Pagamento"), localPagamento);
    f->addRow(QStringLiteral("Espécie Doc."), especie);
    f->addRow(QStringLiteral("Moeda"), moeda);
    f->addRow(QStringLiteral("Aceite"), aceite);
    f->addRow(QStringLiteral("Carteira"), carteira);
    f->addRow(QStringLiteral("Modalidade"), modalidade);
    f->addRow(QStringLiteral("Mora"), jurosMora);
    f->addRow(QStringLiteral("Multa"), multa);
    f->addRow(QStringLiteral("Desconto"), desconto);
    f->addRow(QString(), descontoEmReais);
    f->addRow(QStringLiteral("Abatimento"), abatimento);
    f->addRow(QStringLiteral("Dias Protestar"), diasProtesto);
    f->addRow(QStringLiteral("Protestar Dias"), tipoDiasProtesto);
    f->addRow(QStringLiteral("(-) Dias Desconto"), diasDesconto);
    f->addRow(QStringLiteral("(-) Dias Abatimento"), diasAbatimento);
    f->addRow(QStringLiteral("(+) Dias Multa"), diasMulta);
    auto* instr = new QHBoxLayout;
    for (QLineEdit* e : {instrucao1, instrucao2, instrucao3}) instr->addWidget(e);
    f->addRow(QStringLiteral("Códigos Instruções"), instr);
    f->addRow(QStringLiteral("Mensagem"), mensagem);
    f->addRow(QStringLiteral("LayOut"), layout);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    // The typed payment place goes into the settings before ContaEscolhida runs, so the rule works
    // on what is on screen and not on the text loaded earlier. What the rule leaves there is shown
    // again; the other controls are not refreshed.
    connect(conta, &QComboBox::currentIndexChanged, this, [this] {
        cfg_.ajustes.localPagamento = localPagamento->text();
        cfg_.ContaEscolhida(conta->currentData().toInt());
        localPagamento->setText(cfg_.ajustes.localPagamento);
    });
    connect(confirmar, &QPushButton::clicked, this, &TFrmConfiguracaoBoleto::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    mostrar();
    const bool leitura = cfg_.SomenteLeitura();
    // findChildren also returns the inner parts of combo boxes and editors. Disabling just the
    // direct children is enough, because Qt disables what lies inside them, and Cancelar is left
    // out so the dialog can still be left by its button.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != cancelar && leitura && w->parentWidget() == this) w->setEnabled(false);
    confirmar->setEnabled(!leitura);
}

// Enter presses the focused button or else moves to the next control, and never reaches QDialog,
// where it would press the default button from any field. The message box takes Enter itself for a
// new line. Other keys, Esc among them, keep the dialog's usual handling.
void TFrmConfiguracaoBoleto::keyPressEvent(QKeyEvent* e)
{
    // The Enter of the numeric pad arrives with KeypadModifier, so that flag is masked out; with
    // Shift, Ctrl or Alt the key is passed on.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
        else focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Loads the settings through cfg_ and copies them to the controls. The reference a points at the
// live settings, so nothing here may write to cfg_.ajustes before the copying ends.
void TFrmConfiguracaoBoleto::mostrar()
{
    cfg_.Mostrar();
    const AjustesBoleto& a = cfg_.ajustes;
    // Without the blocker, selecting the account would run the handler set in the constructor,
    // which copies the payment place box, not filled yet at this point, over the loaded text.
    const QSignalBlocker bloqueio(conta);
    // findData gives -1 for an account no longer listed; max turns that into 0, the blank row.
    conta->setCurrentIndex(std::max(0, conta->findData(a.codigoConta)));
    localPagamento->setText(a.localPagamento);
    especie->setText(a.especie);
    moeda->setText(a.moeda);
    // Spaces and case are ignored, so " sim" selects SIM. Any other text, an empty one included,
    // shows NÃO and is stored as NÃO on confirming.
    aceite->setCurrentIndex(a.aceite.trimmed().toUpper() == QLatin1String("SIM") ? 0 : 1);
    carteira->setText(a.carteira);
    modalidade->setCurrentText(a.modalidade);
    jurosMora->DefinirValor(a.jurosMora.toCurrency());
    multa->DefinirValor(a.multa.toCurrency());
    desconto->DefinirValor(a.desconto.toCurrency());
    abatimento->DefinirValor(a.abatimento.toCurrency());
    diasProtesto->setValue(a.diasProtesto);
    diasDesconto->setValue(a.diasDesconto);
    diasAbatimento->setValue(a.diasAbatimento);
    diasMulta->setValue(a.diasMulta);
    // Anything but the letter C shows as Úteis, and confirming then stores U.
    tipoDiasProtesto->setCurrentIndex(a.tipoDiasProtesto == u'C' ? 0 : 1);
    mensagem->setPlainText(a.mensagem);
    instrucao1->setText(a.instrucao1);
    instrucao2->setText(a.instrucao2);
    instrucao3->setText(a.instrucao3);
    layout->setCurrentText(a.layout);
    descontoEmReais->setChecked(a.descontoEmReais);
}

// Copies the controls into the settings and asks cfg_ to confirm them. The dialog is accepted only
// when no text comes back and nothing is thrown; otherwise it stays open with the typed values.
void TFrmConfiguracaoBoleto::ConfirmarClick()
{
    // Checked before the copying starts, so a rejected amount leaves the settings as they were.
    if (!funcoes::ConferirValores({jurosMora, multa, desconto, abatimento})) return;
    AjustesBoleto& a = cfg_.ajustes;
    a.codigoConta = conta->currentData().toInt();
    a.localPagamento = localPagamento->text();
    a.especie = especie->text();
    a.moeda = moeda->text();
    a.aceite = aceite->currentText();
    a.carteira = carteira->text().trimmed();
    a.modalidade = modalidade->currentText();
    a.jurosMora = decimalDoEditor(jurosMora);
    a.multa = decimalDoEditor(multa);
    a.desconto = decimalDoEditor(desconto);
    a.abatimento = decimalDoEditor(abatimento);
    a.diasProtesto = diasProtesto->value();
    a.diasDesconto = diasDesconto->value();
    a.diasAbatimento = diasAbatimento->value();
    a.diasMulta = diasMulta->value();
    // at(0) needs a non-empty text. That holds because both entries carry a letter and mostrar()
    // has selected one of them.
    a.tipoDiasProtesto = tipoDiasProtesto->currentData().toString().at(0);
    // The editor sets no limit of its own; text past 250 characters is dropped here without a
    // message.
    a.mensagem = mensagem->toPlainText().left(250);
    a.instrucao1 = instrucao1->text();
    a.instrucao2 = instrucao2->text();
    a.instrucao3 = instrucao3->text();
    a.layout = layout->currentText();
    a.descontoEmReais = descontoEmReais->isChecked();
    try {
        // A refusal comes back as text and an empty text means success; failures such as a
        // database error arrive as exceptions and are caught below.
        const QString erro = cfg_.Confirmar();
        if (!erro.isEmpty()) {
            funcoes::Alerta(erro);
            conta->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return;
    }
    accept();
}

// ---- creation ----

TFrmCriaListaBoletos::TFrmCriaListaBoletos(QSqlDatabase db, int estacao, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao), hoje_(std::move(hoje))
{
    setObjectName(QStringLiteral("FrmCriaListaBoletos"));
    setWindowTitle(QStringLiteral("Criar Boletos"));
    // Today is read through hoje_, not from the system clock, so the dates offered here agree with
    // those that Filtrar and CriarClick pass to the rules.
    const QDate d = hoje_();
    // The first day of the month: on the 17th, 17 - 16 gives day 1.
    de = new QDateEdit(d.addDays(-d.day() + 1), this);
    // addMonths stays inside the next month: from 31 January it gives the last day of February.
    ate = new QDateEdit(d.addMonths(1), this);
    vencimento = new QDateEdit(d.addMonths(1), this);
    for (QDateEdit* e : {de, ate, vencimento}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    cliente = new QLineEdit(this);
    // Nine digits at most, so the largest code, 999999999, still fits an int. Empty is accepted
    // and reads as 0 in Filtrar.
    cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), cliente));
    nomeCliente = new QLineEdit(QStringLiteral("TODOS"), this);
    nomeCliente->setReadOnly(true);
    receitasFixas = new QCheckBox(QStringLiteral("Receitas Fixas"), this);
    departamento = new QLineEdit(this);
    departamento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), departamento));
    nomeDepartamento = new QLineEdit(QStringLiteral("TODOS"), this);
    nomeDepartamento->setReadOnly(true);
    fixasTodas = new QRadioButton(QStringLiteral("Todas"), this);
    fixasAtivas = new QRadioButton(QStringLiteral("Ativas"), this);
    fixasDesativas = new QRadioButton(QStringLiteral("Desativas"), this);
    fixasTodas->setChecked(true);
    porEmissao = new QRadioButton(QStringLiteral("Emissão"), this);
    porVencimento = new QRadioButton(QStringLiteral("Vencimento"), this);
    porVencimento->setChecked(true);
    filtrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    todas = new QRadioButton(QStringLiteral("Todas"), this);
    vencidas = new QRadioButton(QStringLiteral("Vencidas até hoje"), this);
    periodo = new QRadioButton(QStringLiteral("Período"), this);
    // Radio buttons under one parent exclude each other as a single set, so each question gets its
    // own group. umBoleto and cadaVencimento need none: they are the two left ungrouped and
    // exclude each other as siblings.
    auto* datas = new QButtonGroup(this);
    for (QRadioButton* b : {todas, vencidas, periodo}) datas->addButton(b);
    auto* qualData = new QButtonGroup(this);
    for (QRadioButton* b : {porEmissao, porVencimento}) qualData->addButton(b);
    auto* situacao = new QButtonGroup(this);
    for (QRadioButton* b : {fixasTodas, fixasAtivas, fixasDesativas}) situacao->addButton(b);
    // Checked once the groups exist, so it does not uncheck porVencimento.
    todas->setChecked(true);
    umBoleto = new QRadioButton(QStringLiteral("Gerar apenas um boleto."), this);
    cadaVencimento = new QRadioButton(QStringLiteral("Gerar boletos com os seus respectivos vencimentos."), this);
    umBoleto->setChecked(true);
    contas = new QTableWidget(this);
    lista = new QTableWidget(this);
    for (QTableWidget* g : {contas, lista}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    total = new QLabel(this);
    criar = new QPushButton(QStringLiteral("&Criar Boleto"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(todas);
    filtro->addWidget(vencidas);
    filtro->addWidget(periodo);
    filtro->addWidget(new QLabel(QStringLiteral("De"), this));
    filtro->addWidget(de);
    filtro->addWidget(new QLabel(QStringLiteral("Até"), this));
    filtro->addWidget(ate);
    filtro->addWidget(porEmissao);
    filtro->addWidget(porVencimento);
    filtro->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    filtro->addWidget(cliente);
    filtro->addWidget(nomeCliente);
    auto* fixas = new QHBoxLayout;
    fixas->addWidget(receitasFixas);
    fixas->addWidget(new QLabel(QStringLiteral("Departamento"), this));
    fixas->addWidget(departamento);
    fixas->addWidget(nomeDepartamento);
    auto* selecionar = new QGroupBox(QStringLiteral("Selecionar.."), this);
    auto* ls = new QHBoxLayout(selecionar);
    for (QRadioButton* b : {fixasTodas, fixasAtivas, fixasDesativas}) ls->addWidget(b);
    fixas->addWidget(selecionar);
    fixas->addStretch();
    fixas->addWidget(filtrar);
    auto* modo = new QHBoxLayout;
    modo->addWidget(umBoleto);
    modo->addWidget(cadaVencimento);
    modo->addWidget(new QLabel(QStringLiteral("Vencimento"), this));
    modo->addWidget(vencimento);
    modo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(total);
    botoes->addStretch();
    botoes->addWidget(criar);
    botoes->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtro);
    v->addLayout(fixas);
    v->addWidget(new QLabel(QStringLiteral("Contas à Receber"), this));
    v->addWidget(contas, 2);
    v->addWidget(new QLabel(QStringLiteral("Lista de boletos que serão gerados"), this));
    v->addWidget(lista, 1);
    v->addLayout(modo);
    v->addLayout(botoes);
    status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    v->addWidget(status);
    funcoes::DicaAoFocar(cliente, status, QStringLiteral("Tecle [F6] Para Pesquisar"));
    connect(filtrar, &QPushButton::clicked, this, &TFrmCriaListaBoletos::Filtrar);
    connect(periodo, &QRadioButton::toggled, this, [this](bool sim) {
        de->setEnabled(sim);
        ate->setEnabled(sim);
    });
    // todas is already checked, so periodo sends no toggled signal on opening and the dates have
    // to be disabled by hand. The fixed revenue controls below are treated the same way.
    de->setEnabled(false);
    ate->setEnabled(false);
    connect(receitasFixas, &QCheckBox::toggled, this, [this, selecionar](bool sim) {
        // The element type is spelled out because QLineEdit* and QGroupBox* give a braced list no
        // common type to deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{departamento, nomeDepartamento, selecionar}) w->setEnabled(sim);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{departamento, nomeDepartamento, selecionar}) w->setEnabled(false);
    const auto comF6 = [this](QLineEdit* e, void (TFrmCriaListaBoletos::*pesquisa)()) {
        auto* f6 = new QAction(e);
        f6->setShortcut(Qt::Key_F6);
        // Each F6 works only while its own box has the focus. With the default window-wide context
        // the two equal shortcuts would be ambiguous and neither search would open.
        f6->setShortcutContext(Qt::WidgetShortcut);
        e->addAction(f6);
        connect(f6, &QAction::triggered, this, pesquisa);
    };
    comF6(cliente, &TFrmCriaListaBoletos::PesquisarCliente);
    comF6(departamento, &TFrmCriaListaBoletos::PesquisarDepartamento);
    connect(cliente, &QLineEdit::editingFinished, this, &TFrmCriaListaBoletos::ClienteEditado);
    // The two code boxes have their Enter caught in eventFilter, ahead of QLineEdit. Otherwise
    // Enter would raise editingFinished in the box and the focus change that follows could raise
    // it again, checking the code twice.
    cliente->installEventFilter(this);
    departamento->installEventFilter(this);
    connect(departamento, &QLineEdit::editingFinished, this, &TFrmCriaListaBoletos::DepartamentoEditado);
    connect(contas, &QTableWidget::cellDoubleClicked, this, [this](int l, int) { AdicionarLinha(l); });
    connect(lista, &QTableWidget::cellDoubleClicked, this, [this](int l, int) { RemoverLinha(l); });
    // Changing the mode alters the slip count and whether the single due date can be edited, so
    // the window is redrawn. One connection serves both buttons, as checking either one toggles
    // umBoleto.
    connect(umBoleto, &QRadioButton::toggled, this, [this] { mostrar(); });
    connect(criar, &QPushButton::clicked, this, &TFrmCriaListaBoletos::CriarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    // Asks for the settings through the dialog over a source held in memory and returns nothing
    // when it is cancelled. The source is declared before the dialog so that it is destroyed after
    // it, and it is read only once the dialog was accepted.
    pedirAjustes = [this]() -> std::optional<AjustesBoleto> {
        FonteAjustesMemoria fonte;
        TFrmConfiguracaoBoleto dlg(db_, estacao_, fonte, this);
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return fonte.Atual();
    };
    // every candidate is listed as the window opens
    Filtrar();
}

// Esc closes the window and plain Enter moves on to the next control. The client and department
// boxes do not get here with Enter, since eventFilter consumes it.
void TFrmCriaListaBoletos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Handles Enter in the two code boxes. Moving the focus makes the box raise editingFinished, which
// looks the code up; returning true keeps the key from the box and from keyPressEvent.
bool TFrmCriaListaBoletos::eventFilter(QObject* o, QEvent* e)
{
    if ((o == cliente || o == departamento) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Reads the candidates again with the filters on screen. A failure empties them, so the grid never
// shows rows of an earlier filter under the new one. The picked receivables are not touched, so
// the user can gather them over several filters.
void TFrmCriaListaBoletos::Filtrar()
{
    try {
        FiltroCandidatos f;
        f.de = de->date();
        f.ate = ate->date();
        f.cliente = cliente->text().toInt();
        f.somenteReceitasFixas = receitasFixas->isChecked();
        f.departamento = departamento->text().toInt();
        // Only Ativas and Desativas are tested; whatever else stands falls to Todas.
        f.situacao = fixasAtivas->isChecked()      ? SituacaoReceitasFixas::Ativas
                     : fixasDesativas->isChecked() ? SituacaoReceitasFixas::Desativas
                                                   : SituacaoReceitasFixas::Todas;
        f.porEmissao = porEmissao->isChecked();
        // Both dates are filled in above whatever the choice; this value tells the rule which kind
        // of date filter was asked for.
        f.datas = periodo->isChecked()    ? DatasCandidatos::Periodo
                  : vencidas->isChecked() ? DatasCandidatos::VencidasAteHoje
                                          : DatasCandidatos::Todas;
        f.hoje = hoje_();
        candidatos_ = Candidatos(db_, f);
    } catch (const ECriacaoBoleto& e) {
        candidatos_.clear();
        funcoes::Alerta(e.Message());
        // With fixed revenue ticked and no department code, the cursor goes to the box that has to
        // be filled.
        if (receitasFixas->isChecked() && departamento->text().toInt() <= 0) departamento->setFocus();
    } catch (const std::exception& e) {
        candidatos_.clear();
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    mostrar();
}

namespace {

// The look-ups of the filter: a code and its name into the two boxes, nothing when cancelled.
void pesquisarCodigo(QSqlDatabase db, const QString& tabela, const QString& titulo, const QStringList& colunas,
                     const QStringList& legendas, bool avancada, QLineEdit* codigo, QLineEdit* nome, QWidget* pai)
{
    shell::ConfigPesquisa c;
    c.tabela = tabela;
    c.chave = QStringLiteral("codigo");
    c.titulo = titulo;
    // A condition true for every row, so the look-up is not narrowed beforehand.
    c.filtro = QStringLiteral("1 = 1");
    // The table name is appended so that the client and department searches go by different names.
    c.nome = QStringLiteral("FrmCriaListaBoletos") + tabela;
    c.colunas = colunas.join(QStringLiteral(", "));
    c.descricoes = legendas;
    c.colunaPesquisa = QStringLiteral("nome");
    c.tipo = avancada ? shell::TPesquisaDadosTipoPesquisa::pdAvancada : shell::TPesquisaDadosTipoPesquisa::pdSimples;
    const auto escolhido = shell::ExecutarPesquisa(db, c, pai);
    if (!escolhido) return;
    // The result is read by column name, so colunas has to include codigo and nome. setText does
    // not raise editingFinished, which is why the name is filled in here as well.
    codigo->setText(escolhido->value(QStringLiteral("codigo")).toString());
    nome->setText(escolhido->value(QStringLiteral("nome")).toString());
}

// A typed code: its name, or the code cleared with "Código não encontrado!" and the focus back.
void conferirCodigo(const std::optional<QString>& achado, QLineEdit* codigo, QLineEdit* nome)
{
    // Tested first because an empty box also arrives without a name; it means everyone, not a
    // wrong code.
    if (codigo->text().trimmed().isEmpty()) {
        nome->setText(QStringLiteral("TODOS"));
        return;
    }
    if (achado) {
        nome->setText(*achado);
        return;
    }
    // Cleared before the alert and the focus change: if either raises editingFinished again, the
    // check finds an empty box and does not alert twice.
    codigo->clear();
    nome->setText(QStringLiteral("TODOS"));
    funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    codigo->setFocus();
}

}  // namespace

// Reached with F6 in the client box. It asks for the advanced search and also lists the trade
// name, which the department search does not have.
void TFrmCriaListaBoletos::PesquisarCliente()
{
    pesquisarCodigo(db_, QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes"),
                    {QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("fantasia")},
                    {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Fantásia")}, true, cliente,
                    nomeCliente, this);
}

void TFrmCriaListaBoletos::PesquisarDepartamento()
{
    pesquisarCodigo(db_, QStringLiteral("departamentos"), QStringLiteral("Pesquisa De Departamentos"),
                    {QStringLiteral("codigo"), QStringLiteral("nome")}, {QStringLiteral("Código"), QStringLiteral("Nome")},
                    false, departamento, nomeDepartamento, this);
}

void TFrmCriaListaBoletos::ClienteEditado()
{
    const int c = cliente->text().toInt();
    conferirCodigo(c > 0 ? NomeClienteCriacao(db_, c) : std::nullopt, cliente, nomeCliente);
}

// Follows the same rule as the client code, against the departments.
void TFrmCriaListaBoletos::DepartamentoEditado()
{
    const int c = departamento->text().toInt();
    conferirCodigo(c > 0 ? NomeDepartamentoCriacao(db_, c) : std::nullopt, departamento, nomeDepartamento);
}

// Redraws both grids, the total and the due date box. Row i of the lower grid is escolhidos_[i],
// which RemoverLinha relies on. The upper grid skips rows, so its row numbers do not match
// candidatos_.
void TFrmCriaListaBoletos::mostrar()
{
    // The receivables already in the list are hidden above.
    std::vector<const ReceberCandidato*> visiveis;
    // Compared by entry number, not by position, so a receivable picked under one filter stays
    // hidden when another filter finds it again. The pointers are good only until candidatos_
    // changes, so they are not kept past this call.
    for (const auto& c : candidatos_)
        if (std::none_of(escolhidos_.begin(), escolhidos_.end(), [&](const auto& e) { return e.lancamento == c.lancamento; }))
            visiveis.push_back(&c);
    const QStringList titulos{QStringLiteral("Nº Lançamento"), QStringLiteral("Cod. Cliente"), QStringLiteral("Cliente"),
                              QStringLiteral("Emissão"),       QStringLiteral("Nº Parc."),     QStringLiteral("Vencimento"),
                              QStringLiteral("Documento"),     QStringLiteral("Valor"),        QStringLiteral("Histórico")};
    // clear() drops the captions along with the cells, hence the headers being set again on every
    // redraw.
    contas->clear();
    contas->setColumnCount(static_cast<int>(titulos.size()));
    contas->setHorizontalHeaderLabels(titulos);
    contas->setRowCount(static_cast<int>(visiveis.size()));
    for (int i = 0; i < static_cast<int>(visiveis.size()); ++i) linhaDaGradeCriacao(contas, i, *visiveis[static_cast<size_t>(i)], true);
    lista->clear();
    lista->setColumnCount(static_cast<int>(titulos.size()) - 1);
    lista->setHorizontalHeaderLabels(titulos.mid(0, titulos.size() - 1));
    lista->setRowCount(static_cast<int>(escolhidos_.size()));
    Currency soma;
    for (int i = 0; i < static_cast<int>(escolhidos_.size()); ++i) {
        linhaDaGradeCriacao(lista, i, escolhidos_[static_cast<size_t>(i)], false);
        soma += escolhidos_[static_cast<size_t>(i)].valor;
    }
    // The single due date has a meaning only when everything goes on one slip; in the other mode
    // each slip keeps its receivable's own.
    vencimento->setEnabled(umBoleto->isChecked());
    // Picking receivables of 100, 50 and 25 shows 1 slip with a total of 175 in single mode, and 3
    // slips with the same total otherwise. An empty list counts 0 in both modes.
    total->setText(QStringLiteral("Total de boletos que serão gerados : %1    Total: %2")
                       .arg(umBoleto->isChecked() ? (escolhidos_.empty() ? 0 : 1) : static_cast<int>(escolhidos_.size()))
                       .arg(soma.toStringBR(2, true)));
}

// Copies the receivable of the double-clicked row into the picked list. The row is resolved
// through the key in column 0, and the copy outlives the next Filtrar, which replaces candidatos_.
void TFrmCriaListaBoletos::AdicionarLinha(int linha)
{
    // item() returns null past the last row, so this also covers a row that is too high.
    if (linha < 0 || !contas->item(linha, 0)) return;
    const int chave = contas->item(linha, 0)->text().toInt();
    for (const auto& c : candidatos_)
        if (c.lancamento == chave) escolhidos_.push_back(c);
    mostrar();
}

// Takes the row out after a confirmation. The receivable shows up above again if the current
// candidates include it.
void TFrmCriaListaBoletos::RemoverLinha(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(escolhidos_.size())) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja remover o registro da lista de boletos ?"))) return;
    escolhidos_.erase(escolhidos_.begin() + linha);
    mostrar();
}

// Runs the whole creation: empty list, question about another client, settings, writing, printing,
// then a fresh list. Leaving at any point up to the writing keeps the picked rows on screen.
void TFrmCriaListaBoletos::CriarClick()
{
    PedidoCriacao p;
    p.lista = escolhidos_;
    p.umBoleto = umBoleto->isChecked();
    p.vencimento = vencimento->date();
    p.estacao = estacao_;
    p.hoje = hoje_();
    if (p.lista.empty()) {
        funcoes::Alerta(QStringLiteral("Lista de boletos á serem gerados está vazia, impossível continuar!"));
        return;
    }
    // An empty text means there is nothing to ask; otherwise the text is the question itself, and
    // answering no stops here.
    const QString outro = PerguntaOutroCliente(p);
    if (!outro.isEmpty() && !funcoes::Pergunta(outro)) return;
    // The settings first: nothing is written unless they are confirmed.
    const auto ajustes = pedirAjustes();
    if (!ajustes) return;
    p.ajustes = *ajustes;
    // Declared outside the try because the printing below needs the slips it brings back.
    ResultadoCriacao r;
    try {
        r = CriarBoletos(db_, p);
    } catch (const std::exception& e) {
        // slips that may stand are never told failed: the list stays for the check
        funcoes::Alerta(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("os boletos eram gerados"), QStringLiteral("eles foram gerados"),
             QStringLiteral("os boletos da mesa de boletos"), QStringLiteral("gerar de novo"),
             QStringLiteral("A lista continua na tela.")}));
        return;
    }
    // Printing has its own try because the slips exist by now: a printing failure is shown, but
    // the list is still cleared and the flow goes on.
    if (funcoes::Pergunta(QStringLiteral("Deseja imprimir o(s) Boleto(s) ?"))) {
        try {
            // The date comes from hoje_ and only the time of day from the system clock.
            ImprimirBoletos(db_, r.boletos, TDateTime::fromQDateTime(QDateTime(hoje_(), QTime::currentTime())));
        } catch (const std::exception& e) {
            funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        }
    }
    // Emptied before the candidates are read again; rows left here would be sent once more by the
    // next click on Criar Boleto.
    escolhidos_.clear();
    Filtrar();
    // Yes leaves the window open with an empty list and fresh candidates; no closes it.
    if (!funcoes::Pergunta(QStringLiteral("Boleto(s) gerado(s) com sucesso!\rDeseja incluir outro(s) boleto(s) ?"))) close();
}

}  // namespace Boletos
