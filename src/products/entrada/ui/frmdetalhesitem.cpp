/*
 * Four dialogs edit the details of one entry item: grade, lots or serial numbers, unit conversion,
 * and promotion. The first two share DialogoLinhasItem, which owns the buttons, the list and the
 * switch between browsing and inclusion, while the derived class reads, clears, saves and deletes
 * its own rows. A derived constructor builds its fields, then calls montar, then recarregar,
 * because the list exists only after montar. Saves run through ExecutarAcaoEntrada, so a failure
 * shows a message and the dialog stays open for another try.
 */
#include "products/entrada/ui/frmdetalhesitem.h"

#include "products/entrada/ui/acoes_entrada.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Entrada {

namespace {

// Stands for "no date" in the optional date fields. It is also their minimum, because Qt shows the
// special text only at the minimum value; 01/01/1900 therefore cannot be told from an empty field.
const QDate kSemData(1900, 1, 1);

// A date field that may be left empty (shown blank at its minimum). The blank takes no typing: while
// the field has the focus it shows the blank's own date, which the user types over day, month and year.
class DataOpcional : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // An empty special text switches the blank off. This comes before the base handler, so
        // that the handler already finds a date with day, month and year sections to work on.
        setSpecialValueText(QString());
        QDateEdit::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // The base handler runs first, to finish with the typed text while the date is still shown
        // as such; the blank returns afterwards and is seen only if the date is still kSemData.
        QDateEdit::focusOutEvent(e);
        setSpecialValueText(QStringLiteral(" "));
    }
};

QDateEdit* campoData(const QString& nome, QWidget* pai)
{
    auto* d = new DataOpcional(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDate(kSemData);
    // One space and not an empty string, since Qt takes an empty special text as having none and
    // would show 01/01/1900.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kSemData);
    return d;
}
// This and definirData translate between the field's kSemData and the invalid QDate used by the
// rest of the program, so the placeholder date never reaches a save.
QDate dataDe(const QDateEdit* d) { return d->date() == kSemData ? QDate() : d->date(); }
void definirData(QDateEdit* d, const QDate& v) { d->setDate(v.isValid() ? v : kSemData); }

Decimal qtdDe(const funcoes::EditorValor* e) { return Decimal::fromCurrency(e->Valor()); }

QTableWidget* listaSomenteLeitura(const QStringList& titulos, QWidget* pai)
{
    auto* t = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    t->setObjectName(QStringLiteral("Lista"));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows, one at a time: the current row alone tells which record is meant, and Excluir
    // and focada rely on that.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void celula(QTableWidget* t, int r, int c, const QString& texto)
{
    auto* i = new QTableWidgetItem(texto);
    // The table takes ownership of the cell and deletes the one it replaces, so refilling does not
    // leak. The row has to exist already, hence the setRowCount before each fill.
    t->setItem(r, c, i);
}

// The code lists (sizes, colours) of a pick box, an empty first entry for "none".
void preencherCodigos(QComboBox* c, QSqlDatabase db, TabelaCodigos tabela)
{
    // The invalid QVariant is what codigoDe recognises as "none"; a code of 0 would come through
    // as a real code. Being first also makes index 0 the cleared state used by limparCampos.
    c->addItem(QString(), QVariant());
    for (const auto& [codigo, nome] : CodigosDaTabela(db, tabela)) c->addItem(nome, codigo);
}

std::optional<int> codigoDe(const QComboBox* c)
{
    const QVariant v = c->currentData();
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
DialogoLinhasItem::DialogoLinhasItem(QSqlDatabase db, int numero, const Item& item, QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), item_(item)
{
    // Read once, when the dialog opens; the buttons follow this copy for as long as the window
    // lives.
    lancada_ = LerCabecalho(db_, numero_).lancado;
}

void DialogoLinhasItem::montar(QWidget* campos, const QStringList& titulos)
{
    incluir_ = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    incluir_->setObjectName(QStringLiteral("btnIncluir"));
    excluir_ = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    excluir_->setObjectName(QStringLiteral("btnExcluir"));
    salvar_ = new QPushButton(QStringLiteral("&Salvar - [F7]"), this);
    salvar_->setObjectName(QStringLiteral("btnSalvar"));
    abandonar_ = new QPushButton(QStringLiteral("[F8] - A&bandonar"), this);
    abandonar_->setObjectName(QStringLiteral("btnAbandonar"));
    // Without this, Enter on a focused button would click it. Now the key passes on to the dialog,
    // where keyPressEvent moves the focus to the next field.
    for (QPushButton* b : {incluir_, excluir_, salvar_, abandonar_}) b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir_, excluir_, salvar_, abandonar_}) botoes->addWidget(b);
    botoes->addStretch();
    lista_ = listaSomenteLeitura(titulos, this);
    campos_ = campos;
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(botoes);
    corpo->addWidget(campos);
    corpo->addWidget(lista_, 1);
    resize(640, 420);
    connect(incluir_, &QPushButton::clicked, this, &DialogoLinhasItem::Incluir);
    connect(excluir_, &QPushButton::clicked, this, &DialogoLinhasItem::Excluir);
    connect(salvar_, &QPushButton::clicked, this, &DialogoLinhasItem::Salvar);
    connect(abandonar_, &QPushButton::clicked, this, &DialogoLinhasItem::Abandonar);
    const auto atalho = [this](Qt::Key k, QPushButton* b) {
        auto* s = new QShortcut(QKeySequence(k), this);
        connect(s, &QShortcut::activated, b, [b] {
            // The function keys go through the button, so they obey the same enabled state as the
            // mouse: F7 does nothing outside inclusion.
            if (b->isEnabled()) b->click();
        });
    };
    atalho(Qt::Key_F2, incluir_);
    atalho(Qt::Key_F3, excluir_);
    atalho(Qt::Key_F7, salvar_);
    atalho(Qt::Key_F8, abandonar_);
    // Opens in browsing. The rows are not read here; each derived constructor calls recarregar
    // itself once this returns.
    modoInclusao(false);
}

// Browsing allows Incluir and Excluir, inclusion allows Salvar, Abandonar and the fields. With a
// posted entry the first pair stays off as well, so inclusion cannot be entered and the dialog
// only shows its rows.
void DialogoLinhasItem::modoInclusao(bool incluindo)
{
    incluir_->setEnabled(!incluindo && !lancada_);
    excluir_->setEnabled(!incluindo && !lancada_);
    salvar_->setEnabled(incluindo);
    abandonar_->setEnabled(incluindo);
    if (campos_) campos_->setEnabled(incluindo);
    salvar_->setToolTip(incluindo ? QStringLiteral("Salvar inclusão do novo Registro") : QString());
    abandonar_->setToolTip(incluindo ? QStringLiteral("Abandonar inclusão do novo Registro") : QString());
}

void DialogoLinhasItem::Incluir()
{
    if (!incluir_->isEnabled()) return;
    limparCampos();
    modoInclusao(true);
    // Comes after modoInclusao, because Qt does not give the focus to a disabled widget and the
    // fields are disabled until then.
    focarPrimeiro();
}

void DialogoLinhasItem::Salvar()
{
    if (!salvar_->isEnabled()) return;
    // Stays false in both ways a save can fail: salvarLinha answers false, or it throws and
    // ExecutarAcaoEntrada shows the message.
    bool guardou = false;
    ExecutarAcaoEntrada([&] { guardou = salvarLinha(); });
    // Read again even after a failure, so the list shows what the database holds and the user can
    // see whether the row is there before saving again.
    recarregar();
    // The fields and the inclusion mode are kept, so the user corrects what was typed instead of
    // starting over.
    if (!guardou) return;
    limparCampos();
    modoInclusao(false);
}

void DialogoLinhasItem::Abandonar()
{
    limparCampos();
    modoInclusao(false);
}

void DialogoLinhasItem::Excluir()
{
    if (!excluir_->isEnabled()) return;
    const int r = lista_->currentRow();
    // pks_ runs parallel to the list, entry r being the key of row r. The test covers both an
    // empty list, where the current row is -1, and a row with no key behind it.
    if (r < 0 || r >= static_cast<int>(pks_.size())) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    // Handled here and not by ExecutarAcaoEntrada, because a failed deletion gets its own short
    // warning in place of the message about an interrupted write.
    try {
        excluirLinha(pks_[static_cast<size_t>(r)]);
    } catch (const EEntrada& e) {
        funcoes::Alerta(e.Message());
    } catch (const std::exception&) {
        funcoes::Alerta(QStringLiteral("Não É Possível Excluir Este Registro !"));
    }
    // Runs after success and failure alike, which also brings pks_ back in step with the rows
    // shown.
    recarregar();
}

void DialogoLinhasItem::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter acts as Tab. Returning without the base call keeps QDialog from treating the key
        // as a press of a default button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------
TFrmEntradaProdutoGrade::TFrmEntradaProdutoGrade(QSqlDatabase db, int numero, const Item& item, QWidget* parent)
    : DialogoLinhasItem(db, numero, item, parent)
{
    setObjectName(QStringLiteral("FrmEntradaProdutoGrade"));
    setWindowTitle(QStringLiteral("Entrada Produtos Grade"));
    auto* campos = new QGroupBox(item_.nomeProduto, this);
    auto* f = new QHBoxLayout(campos);
    tamanho_ = new QComboBox(campos);
    tamanho_->setObjectName(QStringLiteral("Tamanho"));
    preencherCodigos(tamanho_, db_, TabelaCodigos::Tamanhos);
    cor_ = new QComboBox(campos);
    cor_->setObjectName(QStringLiteral("Cor"));
    preencherCodigos(cor_, db_, TabelaCodigos::Cores);
    qtd_ = new funcoes::EditorValor(QStringLiteral("QTD"), campos, false, 3);
    f->addWidget(new QLabel(QStringLiteral("Tamanho"), campos));
    f->addWidget(tamanho_);
    f->addWidget(new QLabel(QStringLiteral("Cor"), campos));
    f->addWidget(cor_, 1);
    f->addWidget(new QLabel(QStringLiteral("QTD"), campos));
    f->addWidget(qtd_);
    montar(campos, {QStringLiteral("Descrição Cor"), QStringLiteral("Tamanho"), QStringLiteral("QTD")});
    // Called from this constructor and not from the base one, where a virtual call would not yet
    // reach this class.
    recarregar();
}

void TFrmEntradaProdutoGrade::recarregar()
{
    const auto linhas = LerGradeItem(db_, numero_, item_.codigoProduto);
    // The keys are rebuilt in the same pass and order as the rows; sorting or filtering the list
    // without pks_ would make Excluir remove a different record.
    pks_.clear();
    lista_->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < lista_->rowCount(); ++r) {
        const LinhaGrade& g = linhas[static_cast<size_t>(r)];
        pks_.push_back(g.pk);
        celula(lista_, r, 0, g.nomeCor);
        celula(lista_, r, 1, g.nomeTamanho);
        celula(lista_, r, 2, g.qtd.toStringBR(3, true));
    }
}

void TFrmEntradaProdutoGrade::limparCampos()
{
    tamanho_->setCurrentIndex(0);
    cor_->setCurrentIndex(0);
    qtd_->DefinirValor(Currency());
}

void TFrmEntradaProdutoGrade::focarPrimeiro() { tamanho_->setFocus(); }

bool TFrmEntradaProdutoGrade::salvarLinha()
{
    // A plain false ends the save without a further message from Salvar, whereas the throw below
    // reaches the user as a warning through ExecutarAcaoEntrada.
    if (!funcoes::ConferirValores({qtd_})) return false;
    if (qtd_->Valor().isZero()) {
        qtd_->setFocus();
        throw EEntrada(kQtdNaoInformada);
    }
    // Size and colour may each be absent and then go out as nullopt. The answer decides whether
    // Salvar leaves inclusion, so a false here keeps the fields filled.
    return SalvarGradeItem(db_, numero_, item_.codigoProduto, codigoDe(tamanho_), codigoDe(cor_), qtdDe(qtd_));
}

void TFrmEntradaProdutoGrade::excluirLinha(int pk) { ExcluirGradeItem(db_, numero_, pk); }

// ---------------------------------------------------------------------------------------------
TFrmEntradaProdutoLote::TFrmEntradaProdutoLote(QSqlDatabase db, int numero, const Item& item, bool numeroSerie,
                                               QWidget* parent)
    : DialogoLinhasItem(db, numero, item, parent), serie_(numeroSerie)
{
    setObjectName(QStringLiteral("FrmEntradaProdutoLote"));
    setWindowTitle(serie_ ? QStringLiteral("Entrada Produtos  numero de Série") : QStringLiteral("Entrada Produtos Lote"));
    auto* campos = new QGroupBox(item_.nomeProduto, this);
    auto* f = new QHBoxLayout(campos);
    lote_ = new QLineEdit(campos);
    lote_->setObjectName(QStringLiteral("Lote"));
    lote_->setMaxLength(20);
    validade_ = campoData(QStringLiteral("Validade"), campos);
    qtd_ = new funcoes::EditorValor(QStringLiteral("Quantidade"), campos, false, 2);
    guia_ = new QLineEdit(campos);
    guia_->setObjectName(QStringLiteral("GuiaTrafego"));
    guia_->setMaxLength(16);
    // room for what the codes hold, not what the labels leave over
    lote_->setMinimumWidth(lote_->fontMetrics().averageCharWidth() * 16);
    guia_->setMinimumWidth(guia_->fontMetrics().averageCharWidth() * 12);
    qtd_->setMinimumWidth(qtd_->fontMetrics().averageCharWidth() * 10);
    f->addWidget(new QLabel(serie_ ? QStringLiteral("Numero de Série") : QStringLiteral("Lote"), campos));
    f->addWidget(lote_, 1);
    auto* rotuloValidade = new QLabel(QStringLiteral("Validade"), campos);
    f->addWidget(rotuloValidade);
    f->addWidget(validade_);
    f->addWidget(new QLabel(QStringLiteral("Quantidade"), campos));
    f->addWidget(qtd_);
    f->addWidget(new QLabel(QStringLiteral("Guia de Tráfego Entrada"), campos));
    f->addWidget(guia_);
    // For serial numbers the field is hidden but still exists. It stays at its blank date, so
    // salvarLinha passes an invalid QDate with no special case.
    rotuloValidade->setVisible(!serie_);
    validade_->setVisible(!serie_);
    montar(campos, {serie_ ? QStringLiteral("Número Série") : QStringLiteral("Lote"), QStringLiteral("Validade"),
                    QStringLiteral("Quantidade"), QStringLiteral("Guia Tráfego de Entrada")});
    // The column is hidden and not left out, so recarregar can use the same column numbers for
    // lots and for serial numbers.
    lista_->setColumnHidden(1, serie_);
    // Qt keeps a child that was disabled on its own disabled when its parent is enabled, so
    // modoInclusao switching the group on does not open this field. The value saved is the 1 that
    // limparCampos puts there.
    qtd_->setEnabled(!serie_);  // every serial number counts one
    recarregar();
}

void TFrmEntradaProdutoLote::recarregar()
{
    const auto linhas = LerLotesItem(db_, numero_, item_.codigoProduto);
    pks_.clear();
    lista_->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < lista_->rowCount(); ++r) {
        const LinhaLote& l = linhas[static_cast<size_t>(r)];
        pks_.push_back(l.pk);
        celula(lista_, r, 0, l.lote);
        // Without an expiry date the cell stays empty.
        celula(lista_, r, 1, l.validade.isValid() ? l.validade.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        celula(lista_, r, 2, l.qtd.toStringBR(2, true));
        celula(lista_, r, 3, l.guia);
    }
}

void TFrmEntradaProdutoLote::limparCampos()
{
    lote_->clear();
    definirData(validade_, QDate());
    // One and not zero: the quantity of a serial number cannot be typed, so this is where it gets
    // its value, and Incluir runs this before each new row.
    qtd_->DefinirValor(Currency::fromString(QStringLiteral("1")));
    guia_->clear();
}

void TFrmEntradaProdutoLote::focarPrimeiro() { lote_->setFocus(); }

bool TFrmEntradaProdutoLote::salvarLinha()
{
    if (!funcoes::ConferirValores({qtd_})) return false;
    // Checked before the tracking guide, so with both missing the user is warned about the lot
    // first and the focus lands there. Text of spaces only counts as missing.
    if (lote_->text().trimmed().isEmpty()) {
        lote_->setFocus();
        throw EEntrada(kLoteNaoInformado);
    }
    if (guia_->text().trimmed().isEmpty()) {
        guia_->setFocus();
        throw EEntrada(kGuiaNaoInformada);
    }
    try {
        SalvarLoteItem(db_, numero_, item_.codigoProduto, lote_->text(), dataDe(validade_), qtdDe(qtd_), guia_->text(),
                       serie_);
    } catch (const EEntrada& e) {
        // The message tells this refusal from the others. Only the two codes in question are
        // cleared; expiry date and quantity stay for the next try.
        if (e.Message() == kLoteOuGuiaExiste) {
            lote_->clear();
            guia_->clear();
        }
        // Thrown on unchanged, so that ExecutarAcaoEntrada still shows the warning and Salvar
        // stays in inclusion.
        throw;
    }
    return true;
}

void TFrmEntradaProdutoLote::excluirLinha(int pk) { ExcluirLoteItem(db_, numero_, pk); }

// ---------------------------------------------------------------------------------------------
TFrmConversaoUnEntrada::TFrmConversaoUnEntrada(QSqlDatabase db, int numero, const Item& item, QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), item_(item)
{
    setObjectName(QStringLiteral("FrmConversaoUnEntrada"));
    setWindowTitle(QStringLiteral("Selecione a Unidade para qual deseja Converter!"));
    const QStringList unidades = UnidadesMedida(db_);
    lista_ = listaSomenteLeitura({QStringLiteral("UN COMPRA"), QStringLiteral("QTD"), QStringLiteral("UN VENDA"),
                                  QStringLiteral("QTD"), QStringLiteral("OPERAÇÃO")},
                                 this);
    auto* excluir = new QPushButton(QStringLiteral("Excluir Conversão"), this);
    excluir->setObjectName(QStringLiteral("btnExcluirConversao"));
    excluir->setToolTip(QStringLiteral("Clique aqui para excluir."));

    auto* valores = new QGroupBox(this);
    auto* fv = new QFormLayout(valores);
    qtdAtual_ = new QLabel(item_.qtd.toStringBR(4, true), valores);
    qtdAtual_->setObjectName(QStringLiteral("QtdAtual"));
    custoAtual_ = new funcoes::EditorValor(QStringLiteral("CustoAtual"), valores, false, 4);
    custoAtual_->DefinirRotulo(QStringLiteral("Custo Atual"));
    // This field holds the item's total cost, while novoCusto_ below shows a cost per unit; the
    // two figures are not directly comparable.
    custoAtual_->DefinirValor(item_.custoTotal);
    // Until a conversion is calculated, the new figures repeat the item's own quantity and unit
    // cost.
    novaQtd_ = new QLabel(item_.qtd.toStringBR(4, true), valores);
    novaQtd_->setObjectName(QStringLiteral("NovaQtd"));
    novoCusto_ = new QLabel(item_.custoUn.toStringBR(4, true), valores);
    novoCusto_->setObjectName(QStringLiteral("NovoCusto"));
    fv->addRow(QStringLiteral("Qtd Atual"), qtdAtual_);
    fv->addRow(QStringLiteral("Custo Atual"), custoAtual_);
    fv->addRow(QStringLiteral("Nova Qtd"), novaQtd_);
    fv->addRow(QStringLiteral("Novo Custo"), novoCusto_);

    auto* nova = new QGroupBox(QStringLiteral("Incluir Nova Conversão"), this);
    auto* fn = new QHBoxLayout(nova);
    const auto unidadesBox = [&](const QString& nome) {
        auto* c = new QComboBox(nova);
        c->setObjectName(nome);
        // Editable, so a unit that is not yet in the list can be typed; AdicionarConversao trims
        // it and turns it to capitals.
        c->setEditable(true);
        c->addItem(QString());
        c->addItems(unidades);
        return c;
    };
    novaUnCompra_ = unidadesBox(QStringLiteral("NovaUnCompra"));
    novaQtdCompra_ = new funcoes::EditorValor(QStringLiteral("NovaQtdCompra"), nova, false, 2);
    novaUnVenda_ = unidadesBox(QStringLiteral("NovaUnVenda"));
    novaQtdVenda_ = new funcoes::EditorValor(QStringLiteral("NovaQtdVenda"), nova, false, 2);
    novaOperacao_ = new QComboBox(nova);
    novaOperacao_->setObjectName(QStringLiteral("NovaOperacao"));
    novaOperacao_->addItems({QStringLiteral("*"), QStringLiteral("/")});
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar"), nova);
    adicionar->setObjectName(QStringLiteral("btnAdicionarConversao"));
    fn->addWidget(new QLabel(QStringLiteral("UN Compra"), nova));
    fn->addWidget(novaUnCompra_);
    fn->addWidget(new QLabel(QStringLiteral("QTD"), nova));
    fn->addWidget(novaQtdCompra_);
    fn->addWidget(new QLabel(QStringLiteral("UN Venda"), nova));
    fn->addWidget(novaUnVenda_);
    fn->addWidget(new QLabel(QStringLiteral("QTD"), nova));
    fn->addWidget(novaQtdVenda_);
    fn->addWidget(new QLabel(QStringLiteral("Operação"), nova));
    fn->addWidget(novaOperacao_);
    fn->addWidget(adicionar);

    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {excluir, adicionar, confirmar, cancelar}) b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(excluir);
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(lista_, 1);
    corpo->addWidget(valores);
    corpo->addWidget(nova);
    corpo->addLayout(botoes);
    resize(760, 480);

    connect(excluir, &QPushButton::clicked, this, &TFrmConversaoUnEntrada::ExcluirConversaoSelecionada);
    connect(adicionar, &QPushButton::clicked, this, &TFrmConversaoUnEntrada::AdicionarConversao);
    connect(confirmar, &QPushButton::clicked, this, &TFrmConversaoUnEntrada::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for typing only, not for a value set by the program, so filling the field
    // from code does not start a calculation.
    connect(custoAtual_, &QLineEdit::textEdited, this, &TFrmConversaoUnEntrada::calcular);
    connect(lista_, &QTableWidget::currentCellChanged, this, [this] { calcular(); });
    // Follows the connections on purpose: selecting the first row in recarregar fires
    // currentCellChanged, and that runs the first calculation.
    recarregar();
}

void TFrmConversaoUnEntrada::recarregar()
{
    conversoes_ = ConversoesDoProduto(db_, item_.codigoProduto);
    lista_->setRowCount(static_cast<int>(conversoes_.size()));
    for (int r = 0; r < lista_->rowCount(); ++r) {
        const ConversaoItem& c = conversoes_[static_cast<size_t>(r)];
        celula(lista_, r, 0, c.unEntrada);
        celula(lista_, r, 1, c.qtdEntrada.toStringBR(2, true));
        celula(lista_, r, 2, c.un);
        celula(lista_, r, 3, c.qtd.toStringBR(2, true));
        celula(lista_, r, 4, c.operacao);
    }
    if (lista_->rowCount() > 0 && lista_->currentRow() < 0) lista_->setCurrentCell(0, 0);
}

std::optional<ConversaoItem> TFrmConversaoUnEntrada::focada() const
{
    const int r = lista_->currentRow();
    // The current row is -1 when nothing is selected. The answer is a copy, so it remains valid
    // after the vector is changed.
    if (r < 0 || r >= static_cast<int>(conversoes_.size())) return std::nullopt;
    return conversoes_[static_cast<size_t>(r)];
}

void TFrmConversaoUnEntrada::calcular()
{
    const auto c = focada();
    // While the cost is empty or not valid, nothing is calculated, so no warning interrupts the
    // typing.
    if (!c || custoAtual_->text().trimmed().isEmpty() || !custoAtual_->Valido()) return;
    try {
        // The result is kept as well as shown, because Confirmar applies resultado_ and not the
        // formatted text of the labels.
        resultado_ = CalcularConversao(*c, item_.qtd, custoAtual_->Valor(), item_.custoTotal);
        novaQtd_->setText(resultado_->qtd.toStringBR(4, true));
        novoCusto_->setText(resultado_->custoUn.toStringBR(4, true));
    } catch (const ECalculoEntrada& e) {
        // With the result gone, the labels go back to the item's own figures, so they do not show
        // a conversion that could not be calculated.
        resultado_.reset();
        novaQtd_->setText(item_.qtd.toStringBR(4, true));
        novoCusto_->setText(item_.custoUn.toStringBR(4, true));
        funcoes::Alerta(e.Message());
    }
}

void TFrmConversaoUnEntrada::AdicionarConversao()
{
    ConversaoItem c;
    c.unEntrada = novaUnCompra_->currentText().trimmed().toUpper();
    c.un = novaUnVenda_->currentText().trimmed().toUpper();
    c.qtdEntrada = qtdDe(novaQtdCompra_);
    c.qtd = qtdDe(novaQtdVenda_);
    c.operacao = novaOperacao_->currentText();
    // The sale quantity has to be above zero for both operations, the purchase quantity only for
    // "*": 0 and 12 are refused with "*" and accepted with "/".
    if (c.unEntrada.isEmpty() || c.un.isEmpty() || c.qtd <= Decimal() ||
        (c.operacao == QLatin1String("*") && c.qtdEntrada <= Decimal())) {
        funcoes::Alerta(kConversaoInvalida);
        novaUnCompra_->setFocus();
        return;
    }
    // Kept in the list only: stored with the product on Confirmar, when asked.
    conversoes_.push_back(c);
    const int r = lista_->rowCount();
    lista_->setRowCount(r + 1);
    celula(lista_, r, 0, c.unEntrada);
    celula(lista_, r, 1, c.qtdEntrada.toStringBR(2, true));
    celula(lista_, r, 2, c.un);
    celula(lista_, r, 3, c.qtd.toStringBR(2, true));
    celula(lista_, r, 4, c.operacao);
    // Moves the selection once the vector and the cells are filled, since the signal runs
    // calcular, which looks the conversion up by row. The cost is emptied only afterwards, ready
    // for a new one to be typed.
    lista_->setCurrentCell(r, 0);
    custoAtual_->DefinirValor(Currency());
    custoAtual_->setFocus();
}

void TFrmConversaoUnEntrada::ExcluirConversaoSelecionada()
{
    const auto c = focada();
    if (!c) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja excluir a conversão selecionada?"))) return;
    // A key above zero belongs to a stored conversion, deleted from the database at once and not
    // on Confirmar, so Cancelar does not bring it back. One added in this dialog has only its row
    // to lose.
    if (c->chave > 0) ExecutarAcaoEntrada([&] { ExcluirConversao(db_, c->chave); });
    // The vector goes first because both lines ask for the current row, and removing the row from
    // the table changes it.
    conversoes_.erase(conversoes_.begin() + lista_->currentRow());
    lista_->removeRow(lista_->currentRow());
    // Removing the row may move the selection and run calcular, so the reset comes last; Confirmar
    // then calculates afresh for the row selected at that time.
    resultado_.reset();
}

void TFrmConversaoUnEntrada::Confirmar()
{
    const auto c = focada();
    // A result may be missing although a row is selected, for instance after a deletion, so it is
    // tried once more here.
    if (c && !resultado_) calcular();
    // With no conversion selected or no result, the dialog closes and the item keeps its quantity
    // and cost.
    if (!c || !resultado_) {
        accept();
        return;
    }
    const bool ok = ExecutarAcaoEntrada([&] {
        // The question appears only for a conversion the product does not have yet. Answering no
        // skips the registration alone; the conversion is still applied to this item.
        if (!ConversaoRegistrada(db_, item_.codigoProduto, *c) &&
            funcoes::Pergunta(QStringLiteral("Deseja salvar a conversão para esse produto?")))
            RegistrarConversao(db_, item_.codigoProduto, *c);
        AplicarConversao(db_, numero_, item_.pk, *c, *resultado_);
    });
    // After a failure the dialog stays open with its selection, so the user can try again or
    // cancel.
    if (ok) accept();
}

// ---------------------------------------------------------------------------------------------
TFrmPrecoPromocional::TFrmPrecoPromocional(QSqlDatabase db, int numero, const Item& item, QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), item_(item)
{
    setObjectName(QStringLiteral("FrmPrecoPromocional"));
    setWindowTitle(QStringLiteral("Alteração de Preço e datas de Promoção"));
    auto* grupo = new QGroupBox(QStringLiteral("Promoção"), this);
    auto* f = new QFormLayout(grupo);
    inicio_ = campoData(QStringLiteral("DataInicio"), grupo);
    fim_ = campoData(QStringLiteral("DataFim"), grupo);
    preco_ = new funcoes::EditorValor(QStringLiteral("PrecoPromocao"), grupo);
    preco_->DefinirRotulo(QStringLiteral("Preço Promoção"));
    // Starts from the promotion the item already has; a missing date shows as blank.
    definirData(inicio_, item_.inicioPromocao);
    definirData(fim_, item_.fimPromocao);
    preco_->DefinirValor(item_.precoPromocao);
    f->addRow(QStringLiteral("Data Inicio"), inicio_);
    f->addRow(QStringLiteral("Data Fim"), fim_);
    f->addRow(QStringLiteral("Preço Promoção"), preco_);
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grupo);
    corpo->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, &TFrmPrecoPromocional::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &TFrmPrecoPromocional::Cancelar);
}

void TFrmPrecoPromocional::Confirmar()
{
    if (!funcoes::ConferirValores({preco_})) return;
    // A field left blank is passed as an invalid date. The window closes only when the write went
    // through.
    if (ExecutarAcaoEntrada(
            [&] { DefinirPromocaoItem(db_, numero_, item_.pk, dataDe(inicio_), dataDe(fim_), preco_->Valor()); }))
        QDialog::accept();
}

void TFrmPrecoPromocional::Cancelar()
{
    // Cancelling is a write too: it hands over empty dates and a zero price, so the promotion the
    // item had when the dialog opened is not kept.
    if (ExecutarAcaoEntrada([&] { DefinirPromocaoItem(db_, numero_, item_.pk, QDate(), QDate(), Currency()); }))
        QDialog::reject();
}

// Esc keeps what was typed, as Confirmar does.
void TFrmPrecoPromocional::reject() { Confirmar(); }

}  // namespace Entrada
