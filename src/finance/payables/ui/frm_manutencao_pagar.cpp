/*
 * Lists payables in an editable grid and adds, deletes and searches them, with a dialog that
 * collects a new account. The grid's column table is shared: the model is built from it, and the
 * window uses it to turn a column number into a field name. Cell edits go through ModeloPagar's
 * hooks, while inserts, deletes and refused edits end in AbrirPeriodo, which reloads the list from
 * the two date fields. AbrirFornecedor swaps that list for one supplier's until the next
 * AbrirPeriodo. The dialog takes its table, labels and insert function from a TipoNovaConta, so
 * its own code names no particular kind of account.
 */
#include "finance/payables/ui/frm_manutencao_pagar.h"

#include "cash/contexto_caixa.h"
#include "finance/payables/manutencao_pagar.h"
#include "finance/payables/ui/pesquisa_codigo.h"
#include "finance/payables/ui/produtos_conta.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ManutencaoPagar {

namespace {

using Financeiro::TipoColunaGrade;
// The order here is the grid's column order, and the window indexes this list by column number, so
// the model must keep the same order. Column 1, the supplier code, is where Focar lands by
// default. Two columns share the caption "Código", so code must tell them apart by field name.
const std::vector<Financeiro::ColunaGrade>& gradeManutPagar()
{
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<Financeiro::ColunaGrade> g = {
        {"Lançamento", "lancamento", TipoColunaGrade::Texto},   {"Código", "codigo_fornecedor", TipoColunaGrade::Texto},
        {"Fornecedor", "nome_fornecedor", TipoColunaGrade::Texto}, {"Documento", "documento", TipoColunaGrade::Inteiro},
        {"ABC", "abc", TipoColunaGrade::Texto},                 {"Nota?", "possui_nota", TipoColunaGrade::Texto},
        {"Emissão", "emissao", TipoColunaGrade::Data},          {"Vencimento", "vencimento", TipoColunaGrade::Data},
        {"Valor", "valor", TipoColunaGrade::Valor},             {"Pago", "pago", TipoColunaGrade::Texto},
        {"Data Pagto", "data_pagto", TipoColunaGrade::Data},    {"Valor Pago", "valor_pago", TipoColunaGrade::Valor},
        {"Histórico", "historico", TipoColunaGrade::Texto},     {"Código", "codigo_despesa", TipoColunaGrade::Texto},
        {"Despesa", "nome_despesa", TipoColunaGrade::Texto}};
    return g;
}

// An empty mask, a half-typed date and an impossible one such as 31/02/2024 all give nullopt, so
// callers have one case to test.
std::optional<QDate> dataManutPagar(const QLineEdit* e)
{
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Case and outer spaces do not matter: " sim " and "s" are yes. Anything else, including empty
// text, is no.
bool textoSimPagar(const QVariant& v)
{
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("SIM");
}

}  // namespace

// tipo is moved into tipo_, so the body must read tipo_; the parameter has been emptied by then.
TFrmNovaConta::TFrmNovaConta(QSqlDatabase db, TipoNovaConta tipo, QWidget* parent)
    : QDialog(parent), db_(db), tipo_(std::move(tipo))
{
    setObjectName(tipo_.objeto);
    setWindowTitle(tipo_.titulo);
    auto* f = new QFormLayout;
    Pessoa = new QLineEdit(this);
    Pessoa->setObjectName(tipo_.rotulo);
    Pessoa->setPlaceholderText(QStringLiteral("código ou nome - [F6] pesquisa"));
    NomePessoa = new QLabel(this);
    NomePessoa->setWordWrap(true);  // a refusal shown here keeps the window's width
    Documento = new QLineEdit(this);
    Documento->setObjectName(QStringLiteral("Documento"));
    Emissao = new QLineEdit(this);
    Emissao->setObjectName(QStringLiteral("Emissao"));
    Vencimento = new QLineEdit(this);
    Vencimento->setObjectName(QStringLiteral("Vencimento"));
    // Digits only: the mask puts the slashes.
    for (QLineEdit* e : {Emissao, Vencimento}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    // The emission date starts as the business clock's today, while the due date starts blank and
    // must be typed.
    Emissao->setText(UFuncoesCaixa::RelogioNegocio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    Valor = new funcoes::EditorValor(QStringLiteral("Valor"), this);
    Valor->setObjectName(QStringLiteral("Valor"));
    Historico = new QLineEdit(this);
    Historico->setObjectName(QStringLiteral("Historico"));
    Historico->setMaxLength(60);
    f->addRow(tipo_.rotulo, Pessoa);
    f->addRow(QString(), NomePessoa);
    f->addRow(QStringLiteral("Documento"), Documento);
    f->addRow(QStringLiteral("Emissão"), Emissao);
    f->addRow(QStringLiteral("Vencimento"), Vencimento);
    f->addRow(QStringLiteral("Valor"), Valor);
    f->addRow(QStringLiteral("Histórico"), Historico);
    Confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    Confirmar->setObjectName(QStringLiteral("Confirmar"));
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // With autoDefault off a focused button does not take Enter as a click; the key reaches
    // keyPressEvent, which decides by focus.
    for (QPushButton* b : {Confirmar, Cancelar}) b->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Confirmar);
    botoes->addWidget(Cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(botoes);
    connect(Confirmar, &QPushButton::clicked, this, &TFrmNovaConta::ConfirmarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Looks the person up as soon as the field is left and shows the name, or the refusal, in the
    // label without stopping the user. The label is cleared first so an old name never stands
    // beside new text. It is a hint only: ConfirmarClick sends the typed text, not this result.
    connect(Pessoa, &QLineEdit::editingFinished, this, [this] {
        NomePessoa->clear();
        if (Pessoa->text().trimmed().isEmpty()) return;
        try {
            NomePessoa->setText(CodigoDoTexto(db_, tipo_.tabela, Pessoa->text(), tipo_.rotulo.toLower()).second);
        } catch (const Financeiro::EManutencaoRecusada& e) {
            NomePessoa->setText(e.Message());
        }
    });
    Pessoa->setFocus();
}

void TFrmNovaConta::pesquisarPessoa()
{
    const auto r = PagamentoContas::PesquisarCodigo(db_, tipo_.tabela, QStringLiteral("nome"), tipo_.tituloPesquisa,
                                                    tipo_.objeto + tipo_.rotulo, this);
    if (!r) return;
    // setText does not itself finish an edit, so the name is filled in here from the row found
    // instead of waiting for the lookup on leaving the field.
    Pessoa->setText(r->value(QStringLiteral("codigo")).toString());
    NomePessoa->setText(r->value(QStringLiteral("nome")).toString());
    Documento->setFocus();
}

// Checks the value, then the dates, then calls the insert. A failure at any step returns before
// accept, so the window stays open with what was typed.
void TFrmNovaConta::ConfirmarClick()
{
    NovaConta c;
    c.pessoa = Pessoa->text();
    c.documento = Documento->text();
    const auto data = [](const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); };
    c.emissao = data(Emissao);
    c.vencimento = data(Vencimento);
    // The value is tested before it is read below, so text that is no number never reaches the
    // insert.
    if (!Valor->Valido()) {
        funcoes::Alerta(Valor->MensagemInvalido());
        Valor->setFocus();
        return;
    }
    c.valor = Valor->Valor().toString(2);
    c.historico = Historico->text();
    // A blank masked date still reads as "//", so the slashes are removed before testing for
    // emptiness. A blank date passes here and goes on as an invalid QDate for the insert to judge;
    // 31/02/2024 leaves digits behind but does not parse, so it is stopped.
    if (!Emissao->text().remove(QLatin1Char('/')).trimmed().isEmpty() && !c.emissao.isValid()) {
        funcoes::Alerta(QStringLiteral("Data inválida em \"Emissão\" !"));
        Emissao->setFocus();
        return;
    }
    if (!Vencimento->text().remove(QLatin1Char('/')).trimmed().isEmpty() && !c.vencimento.isValid()) {
        funcoes::Alerta(QStringLiteral("Data inválida em \"Vencimento\" !"));
        Vencimento->setFocus();
        return;
    }
    try {
        // Assigned only when the insert returns; if it throws, lancamento_ keeps its former value,
        // 0 in a new window.
        lancamento_ = tipo_.incluir(db_, c);
    } catch (const Financeiro::EManutencaoRecusada& e) {
        funcoes::Alerta(e.Message());
        const QString m = e.Message();
        // The field is chosen by searching the refusal's text, so rewording those messages can
        // move the cursor elsewhere. The label loses its first letter to match either case:
        // "ornecedor" is found in both "Fornecedor" and "fornecedor". The person is tested first,
        // and a message that matches nothing falls to the value.
        QWidget* campo = m.contains(tipo_.rotulo.mid(1)) || m == kCodigoNaoEncontrado ? static_cast<QWidget*>(Pessoa)
                         : m.contains(QStringLiteral("Documento"))                             ? Documento
                         : m.contains(QStringLiteral("Vencimento"))                            ? Vencimento
                                                                                               : static_cast<QWidget*>(Valor);
        campo->setFocus();
        return;
    } catch (const std::exception& e) {
        // confirmed again over one that stands, the account would be owed twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a conta era gravada"), QStringLiteral("ela foi incluída"),
             QStringLiteral("as contas do %1 pelo documento").arg(tipo_.rotulo.toLower()), QStringLiteral("confirmar de novo"),
             {}}));
        // The window stays open so the user can look for the account before confirming again.
        return;
    }
    // lancamento_ is already set here, so a caller that sees Accepted can read the new key.
    accept();
}

void TFrmNovaConta::keyPressEvent(QKeyEvent* e)
{
    QWidget* foco = focusWidget();
    if (e->key() == Qt::Key_F6 && foco == Pessoa) {
        pesquisarPessoa();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Historico is the last field, so Enter there confirms; on other fields it moves on, as
        // Tab would.
        if (foco == Confirmar || foco == Historico) ConfirmarClick();
        else if (foco == Cancelar) reject();
        else focusNextChild();
        // Enter stops here, so QDialog never handles it as well.
        return;
    }
    // Other keys keep the dialog's own handling; Escape still rejects.
    QDialog::keyPressEvent(e);
}

// The values follow the member order of TipoNovaConta: caption, object name, label, table, search
// title and insert function. They are positional, so two swapped strings would still compile.
TFrmNovaContaPagar::TFrmNovaContaPagar(QSqlDatabase db, QWidget* parent)
    : TFrmNovaConta(db,
                    {QStringLiteral("Nova Conta A Pagar"), QStringLiteral("FrmNovaContaPagar"), QStringLiteral("Fornecedor"),
                     QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De Fornecedores"), IncluirContaPagar},
                    parent)
{
}

ModeloPagar::ModeloPagar(QSqlDatabase db, QObject* parent)
    : Financeiro::ModeloGradeVersao(db, QStringLiteral("pagar"), gradeManutPagar(), parent)
{
    mensagemLinhaAlterada = kLinhaAlterada;
    // Also tells editavel whether the row is paid, so changing this test changes which cells can
    // be edited, not just the highlight.
    destacada = [this](int linha) { return Valor(linha, "pago").toString().trimmed() == QLatin1String("S"); };
    // pagamentoManual is read on each call, not when the hook is made, so the window can set it
    // after constructing the model.
    editavel = [this](int linha, const QString& coluna) { return ColunaEditavel(coluna, pagamentoManual, destacada(linha)); };
    gravar = [db](const Financeiro::LinhaVersao& l, const QString& coluna, const QVariant& valor) {
        // The flags take "Sim"/"Não" as typed, stored as 'S'/'N'.
        const bool flag = coluna == QLatin1String("pago") || coluna == QLatin1String("possui_nota");
        // A null value passes through as null and is not turned into "N". Otherwise "sim" becomes
        // "S" and "x" becomes "N"; other columns keep the value as given.
        const QVariant v = flag && !valor.isNull() ? QVariant(textoSimPagar(valor) ? QStringLiteral("S") : QStringLiteral("N"))
                                                   : valor;
        return GravarCelula(db, l, coluna, v);
    };
}

TFrmManutencaoContasPagar::TFrmManutencaoContasPagar(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmManutencaoContasPagar"));
    setWindowTitle(QStringLiteral("Manutenção De Contas A Pagar"));
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    auto* principal = new QWidget(this);
    auto* periodo = new QGroupBox(QStringLiteral("Periodo de trabalho"), principal);
    auto* hp = new QHBoxLayout(periodo);
    // The period starts seven days back and ends today: on 15/03/2024 the fields read 08/03/2024
    // and 15/03/2024.
    Ini = new QLineEdit(hoje.addDays(-7).toString(QStringLiteral("dd/MM/yyyy")), periodo);
    Ate = new QLineEdit(hoje.toString(QStringLiteral("dd/MM/yyyy")), periodo);
    for (QLineEdit* e : {Ini, Ate}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    hp->addWidget(new QLabel(QStringLiteral("De"), periodo));
    hp->addWidget(Ini);
    hp->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    hp->addWidget(Ate);
    auto* acoes = new QGroupBox(QStringLiteral("Ações"), principal);
    auto* ha = new QHBoxLayout(acoes);
    incluir = new QPushButton(QStringLiteral("[F2] - &Incluir"), acoes);
    excluir = new QPushButton(QStringLiteral("[F3] - &Excluir"), acoes);
    pesquisar = new QPushButton(QStringLiteral("[F6] - Pesquisar"), acoes);
    produtosBotao = new QPushButton(QStringLiteral("[F9] - Produtos"), acoes);
    for (QPushButton* b : {incluir, excluir, pesquisar, produtosBotao}) ha->addWidget(b);
    auto* topo = new QHBoxLayout;
    topo->addWidget(periodo);
    topo->addWidget(acoes);
    topo->addStretch();
    GridPagar = new QTableView(principal);
    modelo = new ModeloPagar(db, this);
    modelo->usarInterlocutor(platform::caixas());
    const int estacao = funcoes::NumeroEstacao();
    // Read for this station. Anything but "S", ignoring case and outer spaces, leaves manual
    // payment off. It is set before the first load, so the rows are never shown under the wrong
    // rule.
    modelo->pagamentoManual =
        UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db, estacao)
            .Texto(QStringLiteral("habilitar_pagamento_mcp"))
            .trimmed()
            .toUpper() == QLatin1String("S");
    // The grid is reloaded after the message so that the refused text does not stay in the cell.
    modelo->recusada = [this](const QString& m) {
        funcoes::Alerta(m);
        AbrirPeriodo();
    };
    GridPagar->setModel(modelo);
    GridPagar->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridPagar->setSelectionMode(QAbstractItemView::SingleSelection);
    const bool semNota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_venda"), db, estacao)
                             .Texto(QStringLiteral("botao_com_sem_nota"))
                             .trimmed()
                             .toUpper() == QLatin1String("N");
    // The column is hidden, not left out, so the column numbers still match gradeManutPagar.
    GridPagar->setColumnHidden(modelo->Coluna("possui_nota"), semNota);
    auto* v = new QVBoxLayout(principal);
    v->addLayout(topo);
    v->addWidget(GridPagar, 1);
    status = new QStatusBar(principal);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    v->addWidget(status);

    // The list built above becomes a page of this stack, and ProdutosClick switches to page 1 for
    // the goods.
    const auto pp = PagamentoContas::MontarPaginasProdutos(this, principal);
    paginas = pp.paginas;
    GridProdutos = pp.grid;
    produtos = pp.modelo;
    voltar = pp.voltar;

    // Leaving either date reloads the list; AbrirPeriodo ignores the call while one of them is
    // incomplete.
    connect(Ini, &QLineEdit::editingFinished, this, [this] { AbrirPeriodo(); });
    connect(Ate, &QLineEdit::editingFinished, this, [this] { AbrirPeriodo(); });
    connect(incluir, &QPushButton::clicked, this, &TFrmManutencaoContasPagar::IncluirClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmManutencaoContasPagar::ExcluirClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmManutencaoContasPagar::PesquisarClick);
    connect(produtosBotao, &QPushButton::clicked, this, &TFrmManutencaoContasPagar::ProdutosClick);
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would no longer fire. With no current cell the field name is
    // empty and the hint is cleared.
    connect(GridPagar->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        const QString coluna = i.isValid() ? QString::fromLatin1(gradeManutPagar()[static_cast<size_t>(i.column())].coluna)
                                           : QString();
        const bool codigo = coluna == QLatin1String("codigo_fornecedor") || coluna == QLatin1String("codigo_despesa");
        if (codigo) status->showMessage(QStringLiteral("Tecle [F6] Para Pesquisar"));
        else status->clearMessage();
    });
    // Loading moves the cursor and so fires the hint above, which needs the status bar and the
    // connections already in place.
    AbrirPeriodo();
}

void TFrmManutencaoContasPagar::Focar(int lancamento, int coluna)
{
    // Without a positive key the last row is taken; an empty list gives -1 and the cursor does not
    // move.
    const int r = lancamento > 0 ? modelo->LinhaDe(lancamento) : modelo->rowCount() - 1;
    if (r >= 0) GridPagar->setCurrentIndex(modelo->index(r, coluna));
}

void TFrmManutencaoContasPagar::AbrirPeriodo(int novo)
{
    const auto ini = dataManutPagar(Ini), ate = dataManutPagar(Ate);
    // Both dates are needed. Until they are valid, the rows already listed stay.
    if (!ini || !ate) return;
    // The payable inserted last stays listed, while its cells are filled, whatever reloads the list.
    if (novo > 0) novo_ = novo;
    // novo_ is bound on each load, and is 0 while nothing has been inserted.
    modelo->Carregar(SqlPeriodo(),
                     {{QStringLiteral(":Ini"), *ini}, {QStringLiteral(":Ate"), *ate}, {QStringLiteral(":pNovo"), novo_}});
    // Uses the argument, not novo_. After inserting 120, a later AbrirPeriodo() still lists 120
    // but puts the cursor on the last row.
    Focar(novo);
}

void TFrmManutencaoContasPagar::AbrirFornecedor(int codigoFornecedor, int lancamento)
{
    // No dates are passed, so the period fields do not take part in this list and keep their text
    // for the next AbrirPeriodo.
    modelo->Carregar(SqlFornecedor(), {{QStringLiteral(":nCOD"), codigoFornecedor}});
    Focar(lancamento);
}

// The dialog returns the new key, which AbrirPeriodo remembers, so the payable is listed even if
// its due date is outside the period.
void TFrmManutencaoContasPagar::IncluirClick()
{
    // Written only whole, by its own window: a row the grid would fill cell by cell could be left
    // holding only its number.
    TFrmNovaContaPagar d(db_, this);
    // opened by F2: the supplier or customer typed right behind the key reaches its field
    if (funcoes::ExecutarModalDigitado(d) != QDialog::Accepted || d.Lancamento() == 0) return;
    AbrirPeriodo(d.Lancamento());
    Focar(d.Lancamento(), 1);
    GridPagar->setFocus();
}

void TFrmManutencaoContasPagar::ExcluirClick()
{
    // The row is copied as it was listed, before any question or reload, so the delete is tied to
    // what the user saw and the key is still at hand afterwards.
    const Financeiro::LinhaVersao linha = modelo->Chave(GridPagar->currentIndex().row());
    if (linha.lancamento == 0) return;
    try {
        // The reason is looked for before asking, so the user is not asked to confirm a delete
        // that is already ruled out.
        if (const auto motivo = MotivoNaoExcluir(db_, linha.lancamento)) {
            funcoes::Alerta(*motivo);
            return;
        }
        if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
        ExcluirPagar(db_, linha);
    } catch (const Financeiro::EManutencaoRecusada& e) {
        funcoes::Alerta(e.Message());
        // the list shows the payable as it is now, still focused
        AbrirPeriodo();
        // AbrirPeriodo has just put the cursor on the last row, so it is moved back to the refused
        // payable.
        Focar(linha.lancamento);
        return;
    }
    AbrirPeriodo();
}

void TFrmManutencaoContasPagar::PesquisarClick()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("pagar");
    c.chave = QStringLiteral("lancamento");
    c.titulo = QStringLiteral("Pesquisa De Contas A Pagar");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    // These 14 fields pair by position with the 14 descriptions below, so a field added or moved
    // here needs the same change there.
    c.colunas = QStringLiteral("lancamento, codigo_fornecedor, nome_fornecedor, documento, abc, emissao, vencimento, valor, "
                               "pago, data_pagto, valor_pago, historico, codigo_despesa, nome_despesa");
    c.descricoes = {QStringLiteral("Lançamento"), QStringLiteral("Código Fornecedor"), QStringLiteral("Fornecedor"),
                    QStringLiteral("Documento"),  QStringLiteral("ABC"),               QStringLiteral("Emissão"),
                    QStringLiteral("Vencimento"), QStringLiteral("Valor"),             QStringLiteral("Pago"),
                    QStringLiteral("Data Pagto"), QStringLiteral("Valor Pago"),        QStringLiteral("Histórico"),
                    QStringLiteral("Código Despesa"), QStringLiteral("Despesa")};
    c.colunaPesquisa = QStringLiteral("nome_fornecedor");
    c.nome = QStringLiteral("FrmManutencaoContasPagar");
    // opened by F6: what is typed right behind the key is the search's own
    const auto r = shell::ExecutarPesquisa(db_, c, this, true);
    if (!r) return;
    // The choice opens all that the supplier query returns, with the chosen payable under the
    // cursor, rather than that one row alone.
    AbrirFornecedor(r->value(QStringLiteral("codigo_fornecedor")).toInt(), r->value(QStringLiteral("lancamento")).toInt());
}

void TFrmManutencaoContasPagar::ProdutosClick()
{
    const int lanc = modelo->Lancamento(GridPagar->currentIndex().row());
    // The page changes only when the load reports success; otherwise the list stays in view.
    if (PagamentoContas::CarregarProdutosConta(db_, lanc, produtos)) paginas->setCurrentIndex(1);
}

bool TFrmManutencaoContasPagar::editando() const
{
    // A cell's editor is a child of the grid that has the focus.
    QWidget* foco = QApplication::focusWidget();
    return foco && foco != GridPagar && GridPagar->isAncestorOf(foco);
}

void TFrmManutencaoContasPagar::pesquisarCodigo()
{
    const QModelIndex i = GridPagar->currentIndex();
    // The search ends in a write, so a cell the model holds as not editable, which can depend on
    // the row being paid, does not open it.
    if (!i.isValid() || !(modelo->flags(i) & Qt::ItemIsEditable)) return;
    const QString coluna = QString::fromLatin1(gradeManutPagar()[static_cast<size_t>(i.column())].coluna);
    // Anything other than the supplier code is treated as the expense code, so callers must come
    // here from one of those two columns, as keyPressEvent does.
    const bool fornecedor = coluna == QLatin1String("codigo_fornecedor");
    const auto r = PagamentoContas::PesquisarCodigo(
        db_, fornecedor ? QStringLiteral("fornecedores") : QStringLiteral("despesas"), QStringLiteral("nome"),
        fornecedor ? QStringLiteral("Pesquisa De Fornecedores") : QStringLiteral("Pesquisa De Despesas"),
        QStringLiteral("FrmManutencaoContasPagar") + coluna, this);
    // The code goes in through setData, as a typed one would, so the same rules apply. A cancelled
    // search or a refused write ends here, before the cursor moves.
    if (!r || !modelo->setData(i, r->value(QStringLiteral("codigo")), Qt::EditRole)) return;
    // The document is the next field to type after the supplier; its column is found by name, so
    // reordering the grid does not break the jump.
    if (fornecedor) GridPagar->setCurrentIndex(modelo->index(i.row(), modelo->Coluna("documento")));
}

bool TFrmManutencaoContasPagar::event(QEvent* e)
{
    // Inside the grid and its cell editors the keys are the grid's: the main window's entries bound
    // to Ctrl+key (Ctrl+A opens the sale screen) do not fire from here.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        QWidget* foco = QApplication::focusWidget();
        // Accepting the override makes Qt deliver the combination as an ordinary key press instead
        // of firing a shortcut. Plain keys and focus outside the grid take the normal path.
        if ((k->modifiers() & Qt::ControlModifier) && foco && (foco == GridPagar || GridPagar->isAncestorOf(foco))) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TFrmManutencaoContasPagar::keyPressEvent(QKeyEvent* e)
{
    const bool celula = editando();
    // While a cell is being edited Escape must not close the window.
    if (e->key() == Qt::Key_Escape && !celula) close();
    else if (e->key() == Qt::Key_F2) IncluirClick();
    else if (e->key() == Qt::Key_F3) ExcluirClick();
    else if (e->key() == Qt::Key_F9) ProdutosClick();
    else if (e->key() == Qt::Key_F6 && !celula) {
        const QModelIndex i = GridPagar->currentIndex();
        // Without a current cell the name is empty, so F6 falls through to the search of payables;
        // on a code column it looks up that code instead.
        const QString coluna =
            i.isValid() ? QString::fromLatin1(gradeManutPagar()[static_cast<size_t>(i.column())].coluna) : QString();
        if (coluna == QLatin1String("codigo_fornecedor") || coluna == QLatin1String("codigo_despesa")) pesquisarCodigo();
        else PesquisarClick();
    } else QWidget::keyPressEvent(e);
}

}  // namespace ManutencaoPagar
