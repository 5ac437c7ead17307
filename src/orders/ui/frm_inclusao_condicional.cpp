/*
 * Takes in a new conditional, with the data and the rules held by edicao_ and the widgets as a
 * view of it. A field or cell that is finished is passed to edicao_, and Carregar then redraws the
 * window from what was kept, so a refused entry gives way to the stored one. Iniciar must succeed
 * before the window is used. The answers to grid edits wait on a timer, so that the grid is not
 * refilled inside its own signal, and lines are found again by pk after each redraw. Shortcuts
 * meet in tecla.
 */
#include "orders/ui/frm_inclusao_condicional.h"

#include "orders/conditional/impressao_condicional.h"
#include "orders/ui/grade_rascunho.h"
#include "shell/mensagens.h"
#include "shell/ui/letras_da_janela.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

using condicionais::ItemCondicional;

QString moedaCond(Currency c) { return c.toStringBR(2, true); }

// Digits only and nine at most, so the largest code, 999999999, fits an int. The pattern also
// accepts an empty text, which matters because a QLineEdit withholds editingFinished while its
// validator refuses the content: clearing the field still reaches the handler. The validator is
// owned by the field.
QLineEdit* codigoCond(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(9);
    e->setMaximumWidth(90);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    return e;
}

// Without focus the field is skipped by Tab and by the Enter that tecla turns into a step to the
// next widget.
QLineEdit* leituraCond(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

FrmInclusaoCondicional::FrmInclusaoCondicional(QSqlDatabase db, condicionais::SessaoCondicional sessao,
                                               EscolhaTabelaPreco escolher, QWidget* parent)
    : QWidget(parent), db_(db)
{
    // Read before sessao is moved into the edition, because the printer below needs it too.
    const int estacao = sessao.estacao;
    edicao_ = std::make_unique<condicionais::InclusaoCondicional>(db, std::move(sessao), std::move(escolher));
    edicao_->usarInterlocutor(platform::caixas());
    // Kept in its own type until it is set up, then its ownership passes to impressao; Finalizar
    // only lends the pointer.
    auto impressora = std::make_unique<condicionais::ImpressoraCondicional>(db, estacao);
    impressora->usarInterlocutor(platform::caixas());
    impressao = std::move(impressora);
    setWindowTitle(QStringLiteral("Inclusão De Condicional"));
    setObjectName(QStringLiteral("FrmInclusaoCondicional"));
    auto* v = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral("[F2] - Incluir"), this);
    incluir->setToolTip(QStringLiteral("Clique aqui para incluir um novo registro."));
    excluir = new QPushButton(QStringLiteral("[F3] - Excluir"), this);
    excluir->setToolTip(QStringLiteral("Excluir Registro Atual"));
    finalizar = new QPushButton(QStringLiteral("[Alt + F] - Finalizar"), this);
    observacao = new QPushButton(QStringLiteral("[F4] - Observação"), this);
    observacao->setToolTip(QStringLiteral("Clique aqui para abrir mais opções."));
    abandonar = new QPushButton(QStringLiteral("X"), this);
    abandonar->setToolTip(QStringLiteral("Abandonar a Inclusão"));
    // A click on one of these leaves the focus in the field or cell in use, and Tab passes them
    // by.
    for (QPushButton* b : {incluir, excluir, finalizar, observacao, abandonar}) {
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    barra->addStretch();
    auto* caixaTipo = new QGroupBox(QStringLiteral("Tipo ?"), this);
    auto* ht = new QHBoxLayout(caixaTipo);
    tipo = new QButtonGroup(caixaTipo);
    // The ids are the values edicao_ works with: 0 for "Condicional", 1 for "Comodato". Carregar
    // checks the button by the same numbers, so the order of the captions matters.
    int i = 0;
    for (const char* t : {"Condicional", "Comodato"}) {
        auto* b = new QRadioButton(QString::fromLatin1(t), caixaTipo);
        b->setFocusPolicy(Qt::NoFocus);
        tipo->addButton(b, i++);
        ht->addWidget(b);
    }
    barra->addWidget(caixaTipo);
    total = leituraCond(this, "total");
    total_prazo = leituraCond(this, "total_prazo");
    auto* gv = new QGroupBox(QStringLiteral("Total A Vista"), this);
    (new QVBoxLayout(gv))->addWidget(total);
    auto* gp = new QGroupBox(QStringLiteral("Total A Prazo"), this);
    // Iniciar finds the box by this name and uses the result without a test, so the two strings
    // must stay equal.
    gp->setObjectName(QStringLiteral("cxGroupBox2"));
    (new QVBoxLayout(gp))->addWidget(total_prazo);
    barra->addWidget(gv);
    barra->addWidget(gp);
    v->addLayout(barra);

    auto* cab = new QHBoxLayout;
    codigo_vendedor = codigoCond(this, "codigo_vendedor");
    nome_vendedor = leituraCond(this, "nome_vendedor");
    nome_vendedor->setMaxLength(45);
    auto* gvend = new QGroupBox(QStringLiteral("Vendedor"), this);
    auto* hv = new QHBoxLayout(gvend);
    hv->addWidget(codigo_vendedor);
    hv->addWidget(nome_vendedor, 1);
    cab->addWidget(gvend, 1);
    codigo_cliente = codigoCond(this, "codigo_cliente");
    nome_cliente = new QLineEdit(this);
    nome_cliente->setObjectName(QStringLiteral("nome_cliente"));
    nome_cliente->setMaxLength(45);
    // Starts closed to typing; clienteDigitado opens it when the accepted code is 0.
    nome_cliente->setEnabled(false);
    endereco_cliente = new QPlainTextEdit(this);
    endereco_cliente->setObjectName(QStringLiteral("endereco_cliente"));
    endereco_cliente->setReadOnly(true);
    endereco_cliente->setFocusPolicy(Qt::NoFocus);
    endereco_cliente->setMaximumHeight(48);
    imagemStatus = new QLabel(this);
    imagemStatus->setObjectName(QStringLiteral("ImagemStatus"));
    auto* gcli = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* hc = new QHBoxLayout(gcli);
    hc->addWidget(codigo_cliente);
    hc->addWidget(nome_cliente, 1);
    hc->addWidget(endereco_cliente, 1);
    consultaCliente = BotaoConsultaCliente(this);
    connect(consultaCliente, &QToolButton::clicked, this,
            [this] { ConsultarCadastroCliente(db_, codigo_cliente, QStringLiteral("Código não informado !"), cartaoCliente); });
    hc->addWidget(consultaCliente);
    hc->addWidget(imagemStatus);
    cab->addWidget(gcli, 2);
    v->addLayout(cab);

    auto* meio = new QHBoxLayout;
    // The titles must stand in the order of the column constants, since widths, editable columns
    // and the texts filled in by Carregar are all addressed through those.
    itens = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Valor UN"),
                               QStringLiteral("Valor UN. Prazo"), QStringLiteral("QTD"), QStringLiteral("Valor Total"),
                               QStringLiteral("Valor Total Prazo")},
                              this);
    itens->setObjectName(QStringLiteral("GridTmpCondicional2"));
    itens->setColumnWidth(CProduto, 380);
    itens->Lembrar(QStringLiteral("FrmInclusaoCondicionalGridTmpCondicional2"));
    meio->addWidget(itens, 1);
    painelGrupos = new QWidget(this);
    painelGrupos->setObjectName(QStringLiteral("PanelGruposProdutos"));
    auto* vg = new QVBoxLayout(painelGrupos);
    filtroGrupo = new QComboBox(painelGrupos);
    filtroGrupo->setObjectName(QStringLiteral("LCBFiltrarGrupo"));
    vg->addWidget(new QLabel(QStringLiteral("Grupo"), painelGrupos));
    vg->addWidget(filtroGrupo);
    grupos = new QTableWidget(0, 2, painelGrupos);
    grupos->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("QTD")});
    grupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grupos->verticalHeader()->hide();
    vg->addWidget(new QLabel(QStringLiteral("Grupos"), painelGrupos));
    vg->addWidget(grupos, 1);
    painelGrupos->setMaximumWidth(280);
    meio->addWidget(painelGrupos);
    v->addLayout(meio, 1);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(status);

    connect(incluir, &QPushButton::clicked, this, &FrmInclusaoCondicional::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmInclusaoCondicional::Excluir);
    connect(finalizar, &QPushButton::clicked, this, &FrmInclusaoCondicional::Finalizar);
    connect(observacao, &QPushButton::clicked, this, &FrmInclusaoCondicional::Observacao);
    // The window stays open when Abandonar returns false.
    connect(abandonar, &QPushButton::clicked, this, [this] {
        if (edicao_->Abandonar()) close();
    });
    connect(tipo, &QButtonGroup::idClicked, this, [this](int id) {
        if (!carregando_) edicao_->Tipo(id);
    });
    connect(codigo_cliente, &QLineEdit::editingFinished, this, &FrmInclusaoCondicional::clienteDigitado);
    connect(codigo_vendedor, &QLineEdit::editingFinished, this, &FrmInclusaoCondicional::vendedorDigitado);
    connect(nome_cliente, &QLineEdit::editingFinished, this, [this] {
        if (!carregando_) edicao_->NomeCliente(nome_cliente->text());
    });
    // activated is raised by the user's choice alone. Carregar clears and refills this same box,
    // and a signal that also followed changes made by code would call it again from within.
    connect(filtroGrupo, &QComboBox::activated, this, [this] { Carregar(); });
    connect(itens, &GradeRascunho::celulaDigitada, this, &FrmInclusaoCondicional::itemDigitado);
    // The search hint belongs to the code column; moving to another column clears the status line.
    connect(itens, &QTableWidget::currentCellChanged, this,
            [this](int, int c) { status->setText(c == CCodigo ? DicaPesquisa() : QString()); });
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(1366, 700);
}

// Covers a window destroyed without being closed. After a normal close this is the second call for
// the same edition, so Fechar has to bear being repeated.
FrmInclusaoCondicional::~FrmInclusaoCondicional() { edicao_->Fechar(); }

// Returns false, with nothing loaded, when the edition cannot be opened. The parameters are read
// after that and decide which columns and panels this window shows.
bool FrmInclusaoCondicional::Iniciar()
{
    if (!edicao_->Abrir()) return false;
    edicao_->Iniciar(true);
    const condicionais::ParametrosInclusaoCondicional& p = edicao_->Parametros();
    // Code, product name and quantity can be typed in; the two unit prices join them only if the
    // parameters allow changing prices. The unit and the totals are never in the set.
    std::set<int> ed{CCodigo, CProduto, CQtd};
    if (p.alterarPrecoUn) ed.insert({CValor, CValorPrazo});
    itens->DefinirEditaveis(ed);
    // The two term columns and the term total's box follow one parameter and are shown or hidden
    // together.
    for (int c : {int(CValorPrazo), int(CTotalPrazo)}) itens->setColumnHidden(c, !p.mostrarPrazo);
    findChild<QGroupBox*>(QStringLiteral("cxGroupBox2"))->setVisible(p.mostrarPrazo);
    painelGrupos->setVisible(p.exibirGrupos);
    Carregar();
    codigo_vendedor->setFocus();
    return true;
}

// Redraws everything from edicao_: header, groups, then items. It can be called after a success or
// a refusal alike, since it shows what is stored and not what was typed.
void FrmInclusaoCondicional::Carregar()
{
    // Handlers that test this flag ignore signals raised while the widgets are being filled, which
    // would otherwise be taken for typing and sent back to edicao_.
    carregando_ = true;
    const condicionais::CabecalhoInclusaoCondicional c = edicao_->Cabecalho();
    // Any stored type other than 1 is shown as button 0.
    if (QAbstractButton* b = tipo->button(c.tipo == 1 ? 1 : 0)) b->setChecked(true);
    codigo_vendedor->setText(c.codigoVendedor);
    // Kept so that leaving the field with the same code is recognised as no change; the customer's
    // code below is treated alike.
    vendedorGravado_ = c.codigoVendedor;
    nome_vendedor->setText(c.nomeVendedor);
    codigo_cliente->setText(c.codigoCliente);
    clienteGravado_ = c.codigoCliente;
    nome_cliente->setText(c.nomeCliente);
    endereco_cliente->setPlainText(edicao_->Endereco());
    imagemStatus->setText(TextoFaceDebito(edicao_->Face()));
    total->setText(moedaCond(c.total));
    total_prazo->setText(moedaCond(c.totalPrazo));
    // Must be read before clear(), which drops the selection. On the first load the box is empty
    // and this is 0.
    const int grupoAtual = filtroGrupo->currentData().toInt();
    const auto gs = edicao_->Grupos();
    filtroGrupo->clear();
    grupos->setRowCount(int(gs.size()));
    for (int r = 0; r < int(gs.size()); ++r) {
        const auto& g = gs[size_t(r)];
        filtroGrupo->addItem(g.nome, g.codigo);
        grupos->setItem(r, 0, new QTableWidgetItem(g.nome));
        grupos->setItem(r, 1, new QTableWidgetItem(g.qtd.toStringBR(2, true)));
    }
    const int ig = filtroGrupo->findData(grupoAtual);
    // A group that is no longer in the list, for instance after its last item was deleted, falls
    // back to the first entry.
    filtroGrupo->setCurrentIndex(ig < 0 ? 0 : ig);
    // Comes after the group box is settled, because the group selected there decides which items
    // are read.
    const std::vector<ItemCondicional> li = edicao_->Itens(filtroGrupo->currentData().toInt());
    // The first function gives a row's key, the second a cell's text. Both refer to the local li,
    // so they are good only for the duration of this call.
    itens->Preencher(int(li.size()), [&](int r) { return li[size_t(r)].pk; }, [&](int r, int col) {
        const ItemCondicional& l = li[size_t(r)];
        switch (col) {
        case CCodigo: return l.codigo;
        case CProduto: return l.nome;
        case CUn: return l.un;
        case CValor: return moedaCond(l.valor);
        case CValorPrazo: return moedaCond(l.valorPrazo);
        case CQtd: return l.qtd.toStringBR(2, true);
        case CTotal: return moedaCond(l.total);
        default: return moedaCond(l.totalPrazo);
        }
    });
    carregando_ = false;
}

// The line is created in the edition first and appears in the grid through Carregar. Its row is
// then looked up by pk, as its position is not assumed.
void FrmInclusaoCondicional::Incluir()
{
    const int pk = edicao_->NovoItem();
    Carregar();
    itens->Editar(itens->LinhaDaChave(pk), CCodigo);
}

// A refused deletion changes nothing, so the grid is left as it is, with its current cell.
void FrmInclusaoCondicional::Excluir()
{
    if (edicao_->Excluir(itens->ChaveAtual())) Carregar();
}

void FrmInclusaoCondicional::Finalizar()
{
    using condicionais::FechamentoCondicional;
    // The redraw comes before the focus is placed. A missing customer or salesperson sends the
    // desk to that field; a posted conditional goes back to the salesperson, where the next one
    // starts; other results leave the focus alone.
    const FechamentoCondicional f = edicao_->Finalizar(impressao.get());
    Carregar();
    if (f == FechamentoCondicional::FaltaCliente) codigo_cliente->setFocus();
    if (f == FechamentoCondicional::FaltaVendedor || f == FechamentoCondicional::Lancado) codigo_vendedor->setFocus();
}

void FrmInclusaoCondicional::Observacao()
{
    // The dialog works on a copy of the four notes, which is then written back whole. No redraw
    // follows, as the window does not show them.
    const condicionais::CabecalhoInclusaoCondicional c = edicao_->Cabecalho();
    QString obs[4] = {c.obs[0], c.obs[1], c.obs[2], c.obs[3]};
    DialogoObservacoes(this, obs);
    edicao_->Observacoes(obs);
}

// editingFinished comes both on Enter and on loss of focus, so the same code can arrive twice:
// with 12 stored, leaving the field at 12 stops here.
void FrmInclusaoCondicional::vendedorDigitado()
{
    if (carregando_ || codigo_vendedor->text().trimmed() == vendedorGravado_) return;
    const bool ok = edicao_->Vendedor(codigo_vendedor->text());
    Carregar();
    if (ok)
        codigo_cliente->setFocus();
    else
        codigo_vendedor->setFocus();
}

void FrmInclusaoCondicional::clienteDigitado()
{
    if (carregando_ || codigo_cliente->text().trimmed() == clienteGravado_) return;
    // Copied before Carregar, which replaces the field's text with the stored code; the tests
    // after it still need what was typed.
    const QString texto = codigo_cliente->text().trimmed();
    const bool aceito = edicao_->Cliente(texto);
    Carregar();
    // The walk-in customer (code 0) is typed by name.
    nome_cliente->setEnabled(aceito && texto.toInt() == 0);
    // Three ways on: an accepted 0 goes to the name, an accepted 15 opens a new item line at once,
    // and a refused code returns to its own field.
    if (aceito && texto.toInt() == 0)
        nome_cliente->setFocus();
    else if (aceito)
        Incluir();
    else
        codigo_cliente->setFocus();
}

void FrmInclusaoCondicional::itemDigitado(int pk, int coluna, const QString& texto)
{
    // Keys of stored lines are above zero; anything else has no line to write to.
    if (pk <= 0) return;
    std::optional<Decimal> n;
    // Code and product name are taken as text, the other columns must read as a number. A text
    // that does not is dropped, and the redraw brings the stored value back.
    if (!(coluna == CCodigo || coluna == CProduto) && !LerNumeroDaCelula(texto, n)) {
        QTimer::singleShot(0, this, &FrmInclusaoCondicional::Carregar);
        return;
    }
    // The next editable column is the default, which the cases below override. A refused code or
    // quantity stays in its cell; an accepted quantity gives -1, the mark for ending the line on
    // the total without opening an editor.
    int proxima = itens->ProximaEditavel(coluna);
    switch (coluna) {
    case CCodigo:
        // depoisDoProduto does its own redraw and choice of cell, so the timer at the end is
        // skipped.
        if (edicao_->Produto(pk, texto)) {
            depoisDoProduto(pk);
            return;
        }
        proxima = CCodigo;
        status->setText(DicaPesquisa());
        break;
    case CProduto: edicao_->NomeProduto(pk, texto); break;
    case CValor: edicao_->Preco(pk, n, false); break;
    case CValorPrazo: edicao_->Preco(pk, n, true); break;
    case CQtd:
        proxima = edicao_->Quantidade(pk, n) ? -1 : CQtd;
        break;
    default: proxima = -1; break;
    }
    // pk and proxima are captured by value, since the locals are gone when the timer fires. The
    // line may have moved or left the grid by then, as when the chosen group does not include it,
    // and a negative row ends the step.
    QTimer::singleShot(0, this, [this, pk, proxima] {
        Carregar();
        const int r = itens->LinhaDaChave(pk);
        if (r < 0) return;
        if (proxima < 0)
            itens->setCurrentCell(r, CTotal);
        else
            itens->Editar(r, proxima);
    });
}

// Shared by the typed code and the product search. With automatic inclusion the next line is
// opened straight away; otherwise the desk is taken to the quantity of this one.
void FrmInclusaoCondicional::depoisDoProduto(int pk)
{
    QTimer::singleShot(0, this, [this, pk] {
        Carregar();
        if (edicao_->Parametros().incluirAutomatico) {
            // Incluir redraws the grid again, so it is left to a later turn of the event loop,
            // when this redraw is over.
            QTimer::singleShot(10, this, &FrmInclusaoCondicional::Incluir);
            return;
        }
        // Two cells on: the quantity.
        itens->Editar(itens->LinhaDaChave(pk), CQtd);
    });
}

void FrmInclusaoCondicional::pesquisar()
{
    QWidget* f = focusWidget();
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if ((f == codigo_vendedor || f == codigo_cliente) && !funcoes::SairDoCampo(static_cast<QLineEdit*>(f))) return;
    if (f == codigo_vendedor) {
        // setText does not raise editingFinished, so the handler is called by hand. Choosing the
        // code already stored therefore changes nothing.
        if (const auto c = PesquisarVendedor(db_, this)) {
            codigo_vendedor->setText(*c);
            vendedorDigitado();
        }
    } else if (f == codigo_cliente) {
        if (const auto c = PesquisarCliente(db_, this, false)) {
            codigo_cliente->setText(*c);
            clienteDigitado();
        }
    } else if (f == itens || itens->isAncestorOf(f)) {
        // While a cell is being edited the focus is in the editor, a child of the grid, hence the
        // ancestor test above. With no stored line current there is nothing to receive a product.
        const int pk = itens->ChaveAtual();
        if (pk <= 0) return;
        // A cancelled search or a refused product leaves the line as it was.
        if (const auto c = PesquisarProdutoCondicional(db_, this, edicao_->Parametros().colunaPesquisa);
            c && edicao_->Produto(pk, *c))
            depoisDoProduto(pk);
    }
}

bool FrmInclusaoCondicional::tecla(QKeyEvent* e)
{
    // Built anew for each key, so the state of the buttons is the present one: with incluir or
    // excluir disabled, its command stays empty.
    TeclasInclusao t;
    t.grades = {itens};
    t.finalizar = [this] { Finalizar(); };
    if (incluir->isEnabled()) t.incluir = [this] { Incluir(); };
    if (excluir->isEnabled()) t.excluir = [this] { Excluir(); };
    t.pesquisar = [this] { pesquisar(); };
    // Empty means no customer, no salesperson and no item line; the items are counted in the table
    // itself, not in the grid, which may be showing one group only.
    t.vazia = [this] {
        const condicionais::CabecalhoInclusaoCondicional c = edicao_->Cabecalho();
        return c.codigoCliente.isEmpty() && c.codigoVendedor.isEmpty() &&
               edicao_->Tabelas().Linhas(db_, condicionais::kItens) == 0;
    };
    // Enter moves on only from the two code fields. The step takes the focus away, which raises
    // editingFinished and so has the code checked. Elsewhere false is returned, telling the caller
    // that Enter was not used here.
    t.enter = [this] {
        if (focusWidget() != codigo_vendedor && focusWidget() != codigo_cliente) return false;
        focusNextChild();
        return true;
    };
    return TratarTeclaInclusao(this, e, t);
}

// A closed widget may live on, so the edition is ended here and does not wait for the destructor.
void FrmInclusaoCondicional::closeEvent(QCloseEvent* e)
{
    edicao_->Fechar();
    QWidget::closeEvent(e);
}

}  // namespace orders::ui
