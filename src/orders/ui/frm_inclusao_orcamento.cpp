/*
 * Builds the budget entry window and turns each edit, button and key into a call on edicao_, which
 * holds the rules and the draft. After a change the window is refilled by Carregar, so what the
 * fields show comes back from edicao_ rather than from what was typed. Iniciar has to succeed
 * before the window is used, since it opens the draft and sets the grids up. carregando_ mutes the
 * signals raised by a refill, and the stored customer, seller and discount values stop an
 * unchanged field from being sent again. Grid edits are finished through zero timers, once the
 * grid's own signal has returned.
 */
#include "orders/ui/frm_inclusao_orcamento.h"

#include "orders/budgets/impressao_orcamento.h"
#include "sales/drafts/edicao_rascunho.h"
#include "orders/ui/grade_rascunho.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/letras_da_janela.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

using orcamentos::ItemOrcamento;
using orcamentos::ServicoOrcamento;

// Money and margin percentages both go through here, with two decimals; quantities and lengths use
// qtdOrc, with three.
QString moedaOrc(Currency c) { return c.toStringBR(2, true); }
QString qtdOrc(const Decimal& d) { return d.toStringBR(3, true); }

// A display field for values that only Carregar sets. Without a focus policy it is skipped by Tab
// and by the focusNextChild that Enter uses, so the cursor moves between typed fields alone.
QLineEdit* leituraOrc(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Setting the layout makes the group box the parent of the widgets in it, even those created with
// the window as parent. Lookups from the window by object name still reach them, because findChild
// searches recursively.
QGroupBox* grupoOrc(const QString& titulo, QWidget* pai, QLayout* conteudo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setLayout(conteudo);
    return g;
}

}  // namespace

FrmInclusaoOrcamentos::FrmInclusaoOrcamentos(QSqlDatabase db, orcamentos::SessaoOrcamento sessao,
                                             orcamentos::ServicosInclusaoOrcamento servicosEdicao, QWidget* parent)
    : QWidget(parent), db_(db)
{
    // Read before sessao is moved into edicao_ on the next line; the printer below still needs it.
    const int estacao = sessao.estacao;
    edicao_ = std::make_unique<orcamentos::InclusaoOrcamento>(db, std::move(sessao), std::move(servicosEdicao));
    // Configured through its concrete type first, then handed to the impressao member, which owns
    // it from there on. Finalizar only lends the raw pointer out.
    auto impressora = std::make_unique<orcamentos::ImpressoraOrcamento>(db, estacao);
    impressora->usarInterlocutor(platform::caixas());
    impressao = std::move(impressora);
    edicao_->usarInterlocutor(platform::caixas());
    setWindowTitle(QStringLiteral("Inclusão de Orçamento"));
    setObjectName(QStringLiteral("FrmInclusaoOrcamentos"));
    auto* v = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral("[F2] - Incluir"), this);
    observacao = new QPushButton(QStringLiteral("[F4] - Observação"), this);
    pagtos = new QPushButton(QStringLiteral("[Alt + F] - Finalizar"), this);
    excluir = new QPushButton(QStringLiteral("[F3] - Excluir"), this);
    for (QPushButton* b : {incluir, observacao, pagtos, excluir}) {
        // A click on these buttons leaves the focus in the field being typed, so that field's
        // editingFinished does not fire by itself. Finalizar moves the focus on purpose for this
        // reason.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    barra->addStretch();
    total_vista = leituraOrc(this, "total_vista");
    total_prazo = leituraOrc(this, "total_prazo");
    auto* tv = new QVBoxLayout;
    tv->addWidget(total_vista);
    auto* tp = new QVBoxLayout;
    tp->addWidget(total_prazo);
    barra->addWidget(grupoOrc(QStringLiteral("Total A Vista"), this, tv));
    barra->addWidget(grupoOrc(QStringLiteral("Total A Prazo"), this, tp));
    v->addLayout(barra);

    auto* cab = new QHBoxLayout;
    auto* info = new QHBoxLayout;
    emissao = leituraOrc(this, "emissao");
    validade = new QSpinBox(this);
    validade->setObjectName(QStringLiteral("qtd_dias_validade_precos"));
    // setValue clamps to this range, so a stored validity above 9999 would be shown as 9999.
    validade->setRange(0, 9999);
    abandonar = new QPushButton(QStringLiteral("X"), this);
    abandonar->setToolTip(QStringLiteral("Abandonar a Inclusão"));
    abandonar->setFocusPolicy(Qt::NoFocus);
    info->addWidget(emissao);
    info->addWidget(new QLabel(QStringLiteral("Dias Validade"), this));
    info->addWidget(validade);
    info->addWidget(abandonar);
    cab->addWidget(grupoOrc(QStringLiteral("Informações"), this, info));

    auto* vend = new QHBoxLayout;
    codigo_vendedor = new QLineEdit(this);
    codigo_vendedor->setObjectName(QStringLiteral("codigo_vendedor"));
    // Nine digits at most, so the largest code, 999999999, still fits an int. Empty text is
    // accepted too, which lets editingFinished fire when the code is cleared.
    codigo_vendedor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), codigo_vendedor));
    codigo_vendedor->setMaximumWidth(90);
    vendedores = new QComboBox(this);
    vendedores->setObjectName(QStringLiteral("LCBCodigoVendedor"));
    vendedores->setMinimumWidth(200);
    vend->addWidget(new QLabel(QStringLiteral("Código"), this));
    vend->addWidget(codigo_vendedor);
    vend->addWidget(new QLabel(QStringLiteral("Nome"), this));
    vend->addWidget(vendedores, 1);
    cab->addWidget(grupoOrc(QStringLiteral("Informações vendedor"), this, vend), 1);

    auto* cli = new QHBoxLayout;
    codigo_cliente = new QLineEdit(this);
    codigo_cliente->setObjectName(QStringLiteral("codigo_cliente"));
    codigo_cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), codigo_cliente));
    codigo_cliente->setMaximumWidth(90);
    nome_cliente = new QLineEdit(this);
    nome_cliente->setObjectName(QStringLiteral("nome_cliente"));
    // Starts closed; clienteDigitado opens it when the customer code is left blank or zero, so
    // that a name can be typed instead.
    nome_cliente->setEnabled(false);
    imagemStatus = new QLabel(this);
    imagemStatus->setObjectName(QStringLiteral("ImagemStatus"));
    cli->addWidget(new QLabel(QStringLiteral("Código"), this));
    cli->addWidget(codigo_cliente);
    cli->addWidget(new QLabel(QStringLiteral("Nome"), this));
    cli->addWidget(nome_cliente, 1);
    consultaCliente = BotaoConsultaCliente(this);
    // cartaoCliente is read at the moment of the click, so it can be assigned after the window is
    // built.
    connect(consultaCliente, &QToolButton::clicked, this,
            [this] { ConsultarCadastroCliente(db_, codigo_cliente, QStringLiteral("Código não informado!"), cartaoCliente); });
    cli->addWidget(consultaCliente);
    cli->addWidget(imagemStatus);
    cab->addWidget(grupoOrc(QStringLiteral("Informações cliente"), this, cli), 2);

    auto* ml = new QHBoxLayout;
    ml_vista = leituraOrc(this, "TOTAL_ML_VISTA");
    ml_prazo = leituraOrc(this, "TOTAL_ML_PRAZO");
    ml->addWidget(new QLabel(QStringLiteral("% ML"), this));
    ml->addWidget(ml_vista);
    ml->addWidget(new QLabel(QStringLiteral("% ML"), this));
    ml->addWidget(ml_prazo);
    auto* grupoMl = grupoOrc(QString(), this, ml);
    grupoMl->setObjectName(QStringLiteral("grupoMl"));
    cab->addWidget(grupoMl);
    v->addLayout(cab);

    paginas = new QTabWidget(this);
    itens = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Custo"),
                               QStringLiteral("Custo Total"), QStringLiteral("% ML"), QStringLiteral("Valor UN V."),
                               QStringLiteral("Valor UN P."), QStringLiteral("Comprimento"), QStringLiteral("QTD Comprimento"),
                               QStringLiteral("QTD"), QStringLiteral("Desconto"), QStringLiteral("Valor Total V."),
                               QStringLiteral("Valor Total P.")},
                              paginas);
    itens->setObjectName(QStringLiteral("GridTmpOrcamentos2"));
    itens->setColumnWidth(IProduto, 330);
    servicos = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Serviço"), QStringLiteral("Valor Unitário"),
                                  QStringLiteral("QTD"), QStringLiteral("TOTAL")},
                                 paginas);
    servicos->setObjectName(QStringLiteral("GridServicos"));
    servicos->setColumnWidth(SNome, 330);
    itens->Lembrar(QStringLiteral("FrmInclusaoOrcamentos_GridProdutos"));
    servicos->Lembrar(QStringLiteral("FrmInclusaoOrcamentos_GridServicos"));
    // Tab order matters: Incluir and Excluir take index 0 as products and anything else as
    // services, and Iniciar shows or hides index 1.
    paginas->addTab(itens, QStringLiteral("Produtos"));
    paginas->addTab(servicos, QStringLiteral("Serviços"));
    v->addWidget(paginas, 1);

    auto* rodape = new QHBoxLayout;
    labelDesconto = new QLabel(QStringLiteral("[F9] Alterar - Desconto Geral (R$) :"), this);
    desconto = new funcoes::EditorValor(QStringLiteral("desconto"), this);
    descontoPorc = new funcoes::EditorValor(QStringLiteral("Desconto_Porc"), this, false, 4);
    rodape->addWidget(labelDesconto);
    rodape->addWidget(desconto);
    rodape->addWidget(new QLabel(QStringLiteral("(%):"), this));
    rodape->addWidget(descontoPorc);
    rodape->addStretch();
    v->addLayout(rodape);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(status);

    connect(incluir, &QPushButton::clicked, this, &FrmInclusaoOrcamentos::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmInclusaoOrcamentos::Excluir);
    connect(pagtos, &QPushButton::clicked, this, &FrmInclusaoOrcamentos::Finalizar);
    connect(observacao, &QPushButton::clicked, this, &FrmInclusaoOrcamentos::Observacao);
    // The window closes only if Abandonar returns true; a refusal leaves the entry open as it was.
    connect(abandonar, &QPushButton::clicked, this, [this] {
        if (edicao_->Abandonar()) close();
    });
    // editingFinished comes on Enter and again when the focus leaves, so the slots compare the
    // text with the stored code and ignore the repeat.
    connect(codigo_cliente, &QLineEdit::editingFinished, this, &FrmInclusaoOrcamentos::clienteDigitado);
    connect(codigo_vendedor, &QLineEdit::editingFinished, this, &FrmInclusaoOrcamentos::vendedorDigitado);
    connect(nome_cliente, &QLineEdit::editingFinished, this, [this] {
        if (!carregando_) edicao_->NomeCliente(nome_cliente->text());
    });
    // activated is raised by the user's choice alone, not by the setCurrentIndex in Carregar. The
    // choice is copied into the code field so that both ways of naming a seller share one check;
    // the blank first entry yields an empty code.
    connect(vendedores, &QComboBox::activated, this, [this](int i) {
        codigo_vendedor->setText(vendedores->itemData(i).toString());
        vendedorDigitado();
    });
    // valueChanged is also raised by the setValue in Carregar; without the flag a refill would
    // write the value straight back.
    connect(validade, &QSpinBox::valueChanged, this, [this](int d) {
        if (!carregando_) edicao_->Validade(d);
    });
    connect(itens, &GradeRascunho::celulaDigitada, this, &FrmInclusaoOrcamentos::itemDigitado);
    connect(servicos, &GradeRascunho::celulaDigitada, this, &FrmInclusaoOrcamentos::servicoDigitado);
    // descontoAntes_ is the last value sent, or the one showing when F9 opened the editor. Opening
    // at 5,00 and leaving at 5,00 sends nothing; leaving at 7,00 sends 7,00 and makes it the new
    // reference. Both editors share it, and the refill then brings amount, percentage and totals
    // up to date.
    for (funcoes::EditorValor* e : {desconto, descontoPorc}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (carregando_ || !e->Valido() || e->Valor() == descontoAntes_) return;
            descontoAntes_ = e->Valor();
            if (e == desconto)
                edicao_->Desconto(e->Valor());
            else
                edicao_->DescontoPercentual(e->Valor());
            Carregar();
        });
    }
    // c0 is -1 when there was no current cell, and a jump from the code cell is excluded, so
    // neither opens a line. The new line waits for a zero timer because Incluir refills the grid
    // that is still reporting this move.
    connect(itens, &QTableWidget::currentCellChanged, this, [this](int r, int c, int r0, int c0) {
        status->setText(c == ICodigo ? DicaPesquisa() : QString());
        // Reaching the last total from another cell of the same line opens a new line.
        if (!carregando_ && r == r0 && c == ITotalPrazo && c0 != ICodigo && c0 >= 0) QTimer::singleShot(0, this, &FrmInclusaoOrcamentos::Incluir);
    });
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(1366, 700);
}

// Covers a window destroyed without a close event. After an ordinary close this is a second call,
// so Fechar has to tolerate being repeated. edicao_ is still alive here, as members are destroyed
// after this body.
FrmInclusaoOrcamentos::~FrmInclusaoOrcamentos() { edicao_->Fechar(); }

// Returns false, with nothing filled in, when the draft cannot be opened. Otherwise it lists the
// sellers, applies the parameters to both grids, loads the draft and places the cursor.
bool FrmInclusaoOrcamentos::Iniciar()
{
    if (!edicao_->Abrir()) return false;
    const orcamentos::ParametrosInclusaoOrcamento& p = edicao_->Parametros();
    vendedores->clear();
    // Index 0 stands for no seller: Carregar falls back to it for an unknown code, and the Enter
    // key treats any index above 0 as a seller already chosen.
    vendedores->addItem(QString(), QString());
    const auto lista = VendedoresAtivos(db_);
    for (const auto& [codigo, nome] : lista) vendedores->addItem(nome, codigo);
    const bool mantido = edicao_->Iniciar(!edicao_->Duplicado());
    paginas->setTabVisible(1, p.trabalhoServico);
    // ITotalPrazo is editable although itemDigitado stores nothing from it: finishing that cell
    // reaches the default case, whose -1 makes irPara open a new line.
    std::set<int> ed{ICodigo, IQtd, ITotalPrazo};
    if (p.alterarNomeProduto) ed.insert(IProduto);
    if (p.alterarPrecoUn) ed.insert({IVista, IPrazo});
    if (p.exibirMl) ed.insert(IMl);
    // The margin and length columns are hidden below by the same switches that keep them out of
    // this set. Keep the two in step, so that the cursor is not sent to a column nobody can see.
    if (edicao_->Config().trabalharComprimento) ed.insert({IComprimento, IPecas});
    itens->DefinirEditaveis(ed);
    itens->setColumnHidden(ICusto, !p.campoCusto);
    itens->setColumnHidden(ICustoTotal, !p.campoCusto);
    itens->setColumnHidden(IMl, !p.exibirMl);
    itens->setColumnHidden(IComprimento, !edicao_->Config().trabalharComprimento);
    itens->setColumnHidden(IPecas, !edicao_->Config().trabalharComprimento);
    // The group is found by the object name given in the constructor. The result is used without a
    // null test, so the two names must stay identical.
    findChild<QGroupBox*>(QStringLiteral("grupoMl"))->setVisible(p.exibirMl);
    std::set<int> es{SCodigo, SValor, SQtd, STotal};
    if (p.alterarNomeServico) es.insert(SNome);
    servicos->DefinirEditaveis(es);
    Carregar();
    // A true result puts the cursor in the code cell of the last product line; otherwise entry
    // begins at the seller code.
    if (mantido) {
        itens->Editar(itens->rowCount() - 1, ICodigo);
    } else {
        codigo_vendedor->setFocus();
    }
    return true;
}

// Refills every field and both grids from edicao_, dropping any text that was not stored. The flag
// is a plain bool, cleared at the end, so a nested call would unmute the signals too early.
void FrmInclusaoOrcamentos::Carregar()
{
    carregando_ = true;
    const orcamentos::CabecalhoOrcamento c = edicao_->Cabecalho();
    total_vista->setText(moedaOrc(c.totalVista));
    total_prazo->setText(moedaOrc(c.totalPrazo));
    emissao->setText(c.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    validade->setValue(c.validade);
    codigo_vendedor->setText(c.codigoVendedor);
    // The code as stored becomes the reference for vendedorDigitado, and clienteGravado_ does the
    // same for the customer. Only text that differs from it is checked.
    vendedorGravado_ = c.codigoVendedor;
    // findData gives -1 for a code not in the list, such as a seller who is no longer active; the
    // blank entry is shown then, while the code field keeps the code.
    const int iv = vendedores->findData(c.codigoVendedor);
    vendedores->setCurrentIndex(iv < 0 ? 0 : iv);
    codigo_cliente->setText(c.codigoCliente);
    clienteGravado_ = c.codigoCliente;
    nome_cliente->setText(c.nomeCliente);
    imagemStatus->setText(TextoFaceDebito(edicao_->Face()));
    ml_vista->setText(moedaOrc(c.mlVista));
    ml_prazo->setText(moedaOrc(c.mlPrazo));
    desconto->DefinirValor(c.desconto);
    descontoPorc->DefinirValor(c.descontoPorc);
    const std::vector<ItemOrcamento> li = edicao_->Itens();
    // Both callbacks refer to the local list, so Preencher must finish with them before it
    // returns. The default case is the last column, ITotalPrazo.
    itens->Preencher(int(li.size()), [&](int r) { return li[size_t(r)].pk; }, [&](int r, int col) {
        const ItemOrcamento& l = li[size_t(r)];
        switch (col) {
        case ICodigo: return l.codigo;
        case IProduto: return l.nome;
        case IUn: return l.un;
        case ICusto: return moedaOrc(l.custo);
        case ICustoTotal: return moedaOrc(l.custoTotal);
        case IMl: return moedaOrc(l.ml);
        case IVista: return moedaOrc(l.vista);
        case IPrazo: return moedaOrc(l.prazo);
        case IComprimento: return qtdOrc(l.comprimento);
        case IPecas: return qtdOrc(l.qtdComprimento);
        case IQtd: return qtdOrc(l.qtd);
        case IDesconto: return moedaOrc(l.desconto);
        case ITotalVista: return moedaOrc(l.totalVista);
        default: return moedaOrc(l.totalPrazo);
        }
    });
    const std::vector<ServicoOrcamento> ls = edicao_->Servicos();
    servicos->Preencher(int(ls.size()), [&](int r) { return ls[size_t(r)].pk; }, [&](int r, int col) {
        const ServicoOrcamento& s = ls[size_t(r)];
        switch (col) {
        case SCodigo: return s.codigo;
        case SNome: return s.nome;
        case SValor: return moedaOrc(s.valor);
        case SQtd: return qtdOrc(s.qtd);
        default: return moedaOrc(s.total);
        }
    });
    carregando_ = false;
}

// Moves to a cell by the line's key, since row numbers may change in a refill; call it after
// Carregar. A key no longer in the grid does nothing, and a negative column means the line is
// complete and opens the next one.
void FrmInclusaoOrcamentos::irPara(GradeRascunho* g, int pk, int coluna)
{
    const int r = g->LinhaDaChave(pk);
    if (r < 0) return;
    if (coluna < 0) {
        QTimer::singleShot(0, this, &FrmInclusaoOrcamentos::Incluir);
        return;
    }
    QTimer::singleShot(0, g, [g, r, coluna] { g->Editar(r, coluna); });
}

// The visible tab decides whether a product or a service line is made. The grid must be refilled
// before the new key can be found in it.
void FrmInclusaoOrcamentos::Incluir()
{
    const bool produtos = paginas->currentIndex() == 0;
    const int pk = produtos ? edicao_->NovoItem() : edicao_->NovoServico();
    Carregar();
    GradeRascunho* g = produtos ? itens : servicos;
    g->Editar(g->LinhaDaChave(pk), 0);
}

void FrmInclusaoOrcamentos::Excluir()
{
    const bool produtos = paginas->currentIndex() == 0;
    GradeRascunho* g = produtos ? itens : servicos;
    const int pk = g->ChaveAtual();
    // The grid is reloaded only when a line was really removed, so a refusal leaves the cursor and
    // the cells alone.
    if (produtos ? edicao_->ExcluirItem(pk) : edicao_->ExcluirServico(pk)) Carregar();
}

void FrmInclusaoOrcamentos::Finalizar()
{
    // a code typed and not yet left is checked as leaving it does; refused (no row has it), it took
    // the focus back and its warning is the clerk's to read alone, the budget not finalised on it
    QWidget* antes = focusWidget();
    // Leaving the field fires editingFinished within this call, so clienteDigitado or
    // vendedorDigitado has already run when the next line looks at the focus. Finding it back on
    // the same field means the code was refused.
    itens->setFocus();
    if ((antes == codigo_cliente || antes == codigo_vendedor) && focusWidget() == antes) return;
    using orcamentos::Fechamento;
    const Fechamento f = edicao_->Finalizar(impressao.get());
    // Reloads whatever the outcome, and before the focus is placed. The window stays open: a
    // missing customer or seller gets the cursor, and a budget that was posted or discarded
    // returns it to the seller code.
    Carregar();
    if (f == Fechamento::FaltaCliente) codigo_cliente->setFocus();
    if (f == Fechamento::FaltaVendedor) codigo_vendedor->setFocus();
    if (f == Fechamento::Lancado || f == Fechamento::Descartado) codigo_vendedor->setFocus();
}

void FrmInclusaoOrcamentos::Observacao()
{
    const orcamentos::CabecalhoOrcamento c = edicao_->Cabecalho();
    // The dialog works on this copy of the four notes, and whatever the array holds when it
    // returns is stored.
    QString obs[4] = {c.obs[0], c.obs[1], c.obs[2], c.obs[3]};
    DialogoObservacoes(this, obs);
    edicao_->Observacoes(obs);
}

void FrmInclusaoOrcamentos::clienteDigitado()
{
    if (carregando_ || codigo_cliente->text() == clienteGravado_) return;
    const QString texto = codigo_cliente->text().trimmed();
    // Worked out from the typed text before Carregar overwrites the field. Blank, 0 and 000 all
    // count as no code and lead to the name field; 57, if refused, sends the cursor back to the
    // code; an accepted code opens a line at once.
    const bool semCodigo = texto.isEmpty() || texto.toInt() == 0;
    const bool comCodigo = edicao_->Cliente(texto);
    Carregar();
    if (comCodigo) {
        Incluir();
    } else if (semCodigo) {
        // A customer typed by name.
        nome_cliente->setEnabled(true);
        nome_cliente->setFocus();
    } else {
        codigo_cliente->setFocus();
    }
}

// Serves the typed code, the combo and the search alike. On refusal the reload puts the stored
// code back before the cursor returns to the field.
void FrmInclusaoOrcamentos::vendedorDigitado()
{
    if (carregando_ || codigo_vendedor->text() == vendedorGravado_) return;
    const bool ok = edicao_->Vendedor(codigo_vendedor->text());
    Carregar();
    if (!ok) codigo_vendedor->setFocus();
}

// Stores one edited product cell and picks where the cursor goes next. A rule that refuses the
// value overrides proxima with the same column, so the user stays on that cell.
void FrmInclusaoOrcamentos::itemDigitado(int pk, int coluna, const QString& texto)
{
    if (pk <= 0) return;
    std::optional<Decimal> n;
    // Only code and name are free text; the other columns must parse as a number. Text that does
    // not is dropped by a reload, queued because the grid is still inside the signal that called
    // this.
    if (!(coluna == ICodigo || coluna == IProduto) && !LerNumeroDaCelula(texto, n)) {
        QTimer::singleShot(0, this, &FrmInclusaoOrcamentos::Carregar);
        return;
    }
    int proxima = itens->ProximaEditavel(coluna);
    switch (coluna) {
    case ICodigo:
        if (!edicao_->Produto(pk, texto)) {
            proxima = ICodigo;
            status->setText(DicaPesquisa());
        } else {
            // Returns here because depoisDoProduto does its own reload and cursor move; falling
            // through would queue a second one.
            depoisDoProduto(pk);
            return;
        }
        break;
    case IProduto: edicao_->NomeProduto(pk, texto); break;
    case IQtd:
        if (!edicao_->Quantidade(pk, n)) proxima = IQtd;
        break;
    case IVista: edicao_->PrecoVista(pk, n); break;
    case IPrazo: edicao_->PrecoPrazo(pk, n); break;
    case IMl: edicao_->Margem(pk, n); break;
    // Length and piece count share one call, each passing just its own half and nullopt for the
    // other. An empty cell counts as zero here, while quantity, prices and margin receive the
    // empty optional itself.
    case IComprimento: edicao_->Comprimento(pk, n.value_or(Decimal()), std::nullopt); break;
    case IPecas: edicao_->Comprimento(pk, std::nullopt, n.value_or(Decimal())); break;
    default: proxima = -1; break;
    }
    // The key and column are captured by value, as this runs after the method has returned.
    // Carregar comes first because irPara looks the key up in the refilled grid.
    QTimer::singleShot(0, this, [this, pk, proxima] {
        Carregar();
        irPara(itens, pk, proxima);
    });
}

// Shared by a typed code and a searched product. With incluirAutomatico on, the cursor skips the
// quantity and a new line opens; otherwise it goes to the quantity of this line.
void FrmInclusaoOrcamentos::depoisDoProduto(int pk)
{
    QTimer::singleShot(0, this, [this, pk] {
        Carregar();
        if (edicao_->Parametros().incluirAutomatico) {
            QTimer::singleShot(10, this, &FrmInclusaoOrcamentos::Incluir);
            return;
        }
        irPara(itens, pk, IQtd);
    });
}

// The service counterpart of itemDigitado, with the same parse, store, reload and move sequence.
// STotal is not stored: it falls to the default and opens the next line.
void FrmInclusaoOrcamentos::servicoDigitado(int pk, int coluna, const QString& texto)
{
    if (pk <= 0) return;
    std::optional<Decimal> n;
    if (!(coluna == SCodigo || coluna == SNome) && !LerNumeroDaCelula(texto, n)) {
        QTimer::singleShot(0, this, &FrmInclusaoOrcamentos::Carregar);
        return;
    }
    int proxima = servicos->ProximaEditavel(coluna);
    switch (coluna) {
    case SCodigo:
        // An accepted code moves to the editable column after the name, passing over the name even
        // when it may be changed; a refused one stays on the code.
        proxima = edicao_->Servico(pk, texto) ? servicos->ProximaEditavel(SNome) : SCodigo;
        break;
    case SNome: edicao_->NomeServico(pk, texto); break;
    case SValor: edicao_->ValorServico(pk, n); break;
    case SQtd: edicao_->QuantidadeServico(pk, n); break;
    default: proxima = -1; break;
    }
    QTimer::singleShot(0, this, [this, pk, proxima] {
        Carregar();
        irPara(servicos, pk, proxima);
    });
}

void FrmInclusaoOrcamentos::pesquisar()
{
    // The focused field chooses the search. It is read once, up front, because SairDoCampo and the
    // search dialogs can move the focus.
    QWidget* f = focusWidget();
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if ((f == codigo_cliente || f == codigo_vendedor) && !funcoes::SairDoCampo(static_cast<QLineEdit*>(f))) return;
    if (f == codigo_cliente) {
        if (const auto c = PesquisarCliente(db_, this, true)) {
            // setText does not raise editingFinished, so the check is called directly. A cancelled
            // search returns no code and changes nothing.
            codigo_cliente->setText(*c);
            clienteDigitado();
        }
    } else if (f == codigo_vendedor) {
        if (const auto c = PesquisarVendedor(db_, this)) {
            codigo_vendedor->setText(*c);
            vendedorDigitado();
            itens->Editar(itens->rowCount() - 1, ICodigo);
        }
    } else if (itens->isAncestorOf(f) || f == itens) {
        // While a cell is being edited the focus is on an editor inside the grid, hence the
        // ancestor test as well as the grid itself. Without a current line there is nothing to
        // receive the product.
        const int pk = itens->ChaveAtual();
        if (pk <= 0) return;
        if (const auto c = PesquisarProduto(db_, this); c && edicao_->Produto(pk, *c)) depoisDoProduto(pk);
    } else if (servicos->isAncestorOf(f) || f == servicos) {
        const int pk = servicos->ChaveAtual();
        if (pk <= 0) return;
        if (const auto c = PesquisarServico(db_, this); c && edicao_->Servico(pk, *c)) {
            Carregar();
            irPara(servicos, pk, SNome);
        }
    }
}

// Flips between amount and percentage. The chosen editor's present value is taken as the reference
// before it gets the focus, so leaving it untouched does not count as a change.
void FrmInclusaoOrcamentos::alternarDesconto()
{
    descontoEmPercentual_ = !descontoEmPercentual_;
    labelDesconto->setText(descontoEmPercentual_ ? QStringLiteral("[F9] Alterar - Desconto Geral (%) :")
                                                 : QStringLiteral("[F9] Alterar - Desconto Geral (R$) :"));
    funcoes::EditorValor* e = descontoEmPercentual_ ? descontoPorc : desconto;
    descontoAntes_ = e->Valor();
    e->setFocus();
}

bool FrmInclusaoOrcamentos::tecla(QKeyEvent* e)
{
    // Rebuilt for each key so that it reflects the buttons as they are now: a disabled Incluir or
    // Excluir leaves its action empty.
    TeclasInclusao t;
    t.grades = {itens, servicos};
    t.finalizar = [this] { Finalizar(); };
    if (incluir->isEnabled()) t.incluir = [this] { Incluir(); };
    if (excluir->isEnabled()) t.excluir = [this] { Excluir(); };
    t.pesquisar = [this] { pesquisar(); };
    t.desconto = [this] { alternarDesconto(); };
    t.vazia = [this] {
        const orcamentos::CabecalhoOrcamento c = edicao_->Cabecalho();
        return c.codigoCliente.isEmpty() && c.codigoVendedor.isEmpty() &&
               edicao_->Tabelas().Linhas(db_, orcamentos::kItens) == 0;
    };
    t.enter = [this] {
        QWidget* f = focusWidget();
        // Enter advances only from these fields; elsewhere, as in the grids, false leaves the key
        // to be handled otherwise.
        if (f != codigo_cliente && f != codigo_vendedor && f != vendedores && f != desconto && f != descontoPorc) return false;
        focusNextChild();
        // With a seller already resolved from the code, say at index 3, the combo is passed over;
        // at index 0 the cursor stops there for a choice.
        if (focusWidget() == vendedores && vendedores->currentIndex() > 0) focusNextChild();
        return true;
    };
    return TratarTeclaInclusao(this, e, t);
}

void FrmInclusaoOrcamentos::closeEvent(QCloseEvent* e)
{
    // The draft is closed before the base class handles the event, and the close is not refused
    // here; the choice to keep the entry open belongs to the callers that ask before close().
    edicao_->Fechar();
    QWidget::closeEvent(e);
}

}  // namespace orders::ui
