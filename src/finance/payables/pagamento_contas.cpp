/*
 * Pays a set of marked payables as one batch. The request is first worked out in memory: amounts,
 * refusals, open questions and the split of the bank cheques, and from that the share of the total
 * that has to come out of the register. A single transaction then locks the payables, inserts the
 * batch and hangs everything else on the key it returns: bank lines, ledger debits, the cash
 * movement, settled documents. The helpers in the anonymous namespace each write one of those
 * pieces and rely on the order PagarContas calls them in. The remaining functions feed the payment
 * windows with names, lists and a per-station setting.
 */
#include "finance/payables/pagamento_contas.h"

#include "cash/contas/razao_banco.h"
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "shell/funcoes_sql.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace PagamentoContas {

const QString kValorInvalido = QStringLiteral("Valor inválido !");
const QString kBancoMaior = QStringLiteral(
    "Impossivel continuar, o total de lancamentos bancários é maior que o valor total da entrada!");
const QString kChequeSemValor =
    QStringLiteral("Você efetuou um lançamento com  numero de cheque e no pagamento não informou o valor do mesmo, "
                   "Verifique!");
const QString kPerguntaDebito = QStringLiteral("Deseja efetuar pagamento com Débito Restante?");
const QString kPerguntaBanco = QStringLiteral("O valor total dos lancamentos bancários é menor que o valor total do "
                                              "pagamento, deseja continuar assim mesmo ?");
const QString kSucesso = QStringLiteral("Pagamento efetuado com sucesso!");
// Goes into the batch when the typed text is blank; the cash movement and the ledger debits take
// the typed text even then.
const QString kHistoricoPadrao = QStringLiteral("PAGAMENTO DE CONTAS");

namespace {

// Money is bound as text with exactly two decimals, so no amount passes through a binary floating
// point number on its way to the database.
QVariant moedaPagamento(Currency c) { return c.roundTo(2).toString(2); }
// A null that still carries its type, for columns that may stay empty.
QVariant nuloPagamento(QMetaType::Type t) { return QVariant(QMetaType(t)); }
QVariant despesaPagamento(const PedidoPagamento& p)
{
    return p.codigoDespesa ? QVariant(*p.codigoDespesa) : nuloPagamento(QMetaType::Int);
}
// Tied to the code, not to the text: without an expense code the name is written as null even if
// nomeDespesa holds something, so the two columns are filled or empty together.
QVariant nomeDespesaPagamento(const PedidoPagamento& p)
{
    return p.codigoDespesa ? QVariant(p.nomeDespesa.left(60)) : nuloPagamento(QMetaType::QString);
}

// The cheque number of a bank line, or nothing for a plain debit. Blank text, spaces included,
// means no cheque; "0" counts as a cheque. "12a", "-5" and anything above 2147483647, the largest
// signed 32-bit value, throw EPagamento. AnalisarPagamento runs this over the lines before the
// transaction opens, so a bad number is refused before anything is written and the later calls on
// the same request get the same result.
std::optional<qint64> numeroCheque(const LinhaBancaria& l)
{
    const QString t = l.cheque.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0 || n > 2147483647)
        throw EPagamento(QStringLiteral("O número do cheque \"%1\" não é válido.").arg(t));
    return n;
}

// A bank cheque counts against the pre-dated field when dated after today and that field is filled,
// else against the good one; one dated today or before the other way round.
void classificarCheques(const PedidoPagamento& p, Analise& a)
{
    const bool temBom = p.formas.chequeBom > Currency();
    const bool temPre = p.formas.chequePre > Currency();
    // With both fields filled, a cheque dated tomorrow adds to chequePreBanco and one dated today
    // to chequeBomBanco. With only one field filled, both dates land in that field's class. A line
    // without a date counts as not future, which agrees with the current day that
    // inserirLinhasBancarias stores for it.
    for (const auto& l : p.linhas) {
        if (!numeroCheque(l)) continue;
        // Only a line with a cheque number gets here, so plain debits never need a cheque field
        // filled.
        if (!temBom && !temPre) throw EPagamento(kChequeSemValor);
        const bool futuro = l.dataCheque.isValid() && l.dataCheque > p.hoje;
        const bool pre = futuro ? temPre : !temBom;
        (pre ? a.chequePreBanco : a.chequeBomBanco) += l.valor;
    }
}

// Inserts the batch header and returns its key, the number the other rows of the payment refer to.
// The form columns hold the amounts as typed, not the part allotted to the register. The troco
// column holds the size of the difference without its sign: 100.00 paid on 90.00 and 80.00 paid on
// 90.00 both give 10.00, so which case it was has to be read from the form columns against the
// total.
int inserirLote(QSqlDatabase db, const PedidoPagamento& p, const Analise& a)
{
    const Formas& f = p.formas;
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO pagamentos1 (numero, data, hora, juros, desconto, total, dinheiro, cheque_bom, "
                       "cheque_pre, cartao, ticket, outros, troco, codigo_fornecedor, nome_fornecedor, codigo_despesa, "
                       "nome_despesa, estacao, nome_usuario, codigo_usuario, historico, numero_entrada) VALUES (:pNumero, "
                       ":pData, :pHora, :pJuros, :pDesconto, :pTotal, :pDinheiro, :pChequeBom, :pChequePre, :pCartao, "
                       ":pTicket, :pOutros, :pTroco, :pFornecedor, :pNomeFornecedor, :pDespesa, :pNomeDespesa, "
                       ":pEstacao, :pNomeUsuario, :pUsuario, :pHistorico, :pEntrada) RETURNING lancamento"),
        {{QStringLiteral(":pNumero"), p.numeroCaixa > 0 ? QVariant(p.numeroCaixa) : nuloPagamento(QMetaType::Int)},
         {QStringLiteral(":pData"), p.hoje},
         {QStringLiteral(":pHora"), p.hora},
         {QStringLiteral(":pJuros"), moedaPagamento(p.juros)},
         {QStringLiteral(":pDesconto"), moedaPagamento(p.desconto)},
         {QStringLiteral(":pTotal"), moedaPagamento(a.total)},
         {QStringLiteral(":pDinheiro"), moedaPagamento(f.dinheiro)},
         {QStringLiteral(":pChequeBom"), moedaPagamento(f.chequeBom)},
         {QStringLiteral(":pChequePre"), moedaPagamento(f.chequePre)},
         {QStringLiteral(":pCartao"), moedaPagamento(f.cartao)},
         {QStringLiteral(":pTicket"), moedaPagamento(f.ticket)},
         {QStringLiteral(":pOutros"), moedaPagamento(f.outros)},
         {QStringLiteral(":pTroco"), moedaPagamento(a.diferenca.abs())},
         {QStringLiteral(":pFornecedor"), p.codigoFornecedor},
         {QStringLiteral(":pNomeFornecedor"), p.nomeFornecedor.left(60)},
         {QStringLiteral(":pDespesa"), despesaPagamento(p)},
         {QStringLiteral(":pNomeDespesa"), nomeDespesaPagamento(p)},
         {QStringLiteral(":pEstacao"), p.estacao},
         {QStringLiteral(":pNomeUsuario"), p.nomeUsuario.left(30)},
         {QStringLiteral(":pUsuario"), p.codigoUsuario},
         {QStringLiteral(":pHistorico"),
          p.historico.trimmed().isEmpty() ? kHistoricoPadrao : p.historico.left(60)},
         {QStringLiteral(":pEntrada"), p.numeroEntrada ? QVariant(*p.numeroEntrada) : nuloPagamento(QMetaType::Int)}});
    // The key comes back as the single row of RETURNING; the query has to be moved onto it before
    // value(0) can be read.
    q.next();
    return q.value(0).toInt();
}

// Keeps the bank lines as part of the batch; the account balances are not touched here but in
// lancarDebitos. A missing cheque date becomes the payment's day, and a line without a cheque
// stores a null number.
void inserirLinhasBancarias(QSqlDatabase db, int lote, const PedidoPagamento& p)
{
    for (const auto& l : p.linhas) {
        const auto cheque = numeroCheque(l);
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO pagamentos3 (lancamento, codigo_conta, nome_conta, data_cheque, cheque, baixa, "
                           "historico, valor) VALUES (:pLote, :pConta, :pNome, :pData, :pCheque, :pBaixa, :pHist, "
                           ":pValor)"),
            {{QStringLiteral(":pLote"), lote},
             {QStringLiteral(":pConta"), l.codigoConta},
             {QStringLiteral(":pNome"), l.nomeConta.left(60)},
             {QStringLiteral(":pData"), l.dataCheque.isValid() ? QVariant(l.dataCheque) : QVariant(p.hoje)},
             {QStringLiteral(":pCheque"), cheque ? QVariant::fromValue(*cheque) : nuloPagamento(QMetaType::LongLong)},
             {QStringLiteral(":pBaixa"), l.baixar ? QStringLiteral("S") : QStringLiteral("N")},
             {QStringLiteral(":pHist"), l.historico.left(60)},
             {QStringLiteral(":pValor"), moedaPagamento(l.valor)}},
            db);
    }
}

void lancarDebitos(QSqlDatabase db, int lote, const PedidoPagamento& p)
{
    // The accounts of all lines are gathered first and locked in one call before the first debit.
    // Locking them one by one inside the posting loop would take them in typed order, and two
    // payments using the same accounts in opposite order could then block each other.
    std::vector<int> contas;
    for (const auto& l : p.linhas) contas.push_back(l.codigoConta);
    Financeiro::TravarContasBanco(db, contas);
    // Built from the request's own day and time, so the ledger entries carry the same moment as
    // the batch header.
    const QDateTime agora(p.hoje, p.hora);
    for (const auto& l : p.linhas) {
        Financeiro::DebitoBanco d;
        d.codigoConta = l.codigoConta;
        d.nomeConta = l.nomeConta;
        d.data = p.hoje;
        d.dataCheque = l.dataCheque;
        d.cheque = numeroCheque(l);
        d.baixar = l.baixar;
        d.historico = l.historico;
        d.valor = l.valor;
        d.lotePagamento = lote;
        Financeiro::LancarDebitoBanco(db, d, agora);
    }
}

// Records the money leaving the register, with operation 'G' and the batch key. Here c is the
// result of AlocarRestoCaixa and not the typed fields, so the total is what was really allotted
// and can be lower than the cash remainder when the typed fields do not cover it. Interest and
// discount are those of the whole payment. The returned key is needed by inserirLinhaCaixa.
int inserirMovimentoCaixa(QSqlDatabase db, int lote, const PedidoPagamento& p, const Formas& c)
{
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO caimov1 (estacao, numero, data, hora, operacao, juros, desconto, dinheiro, cartao, "
                       "ticket, outros, cheque_bom, cheque_pre, total, codigo_despesa, nome_despesa, "
                       "codigo_fornecedor, nome_fornecedor, historico, lancamento_pagamento) VALUES (:pEstacao, "
                       ":pNumero, :pData, :pHora, 'G', :pJuros, :pDesconto, :pDinheiro, :pCartao, :pTicket, :pOutros, "
                       ":pChequeBom, :pChequePre, :pTotal, :pDespesa, :pNomeDespesa, :pFornecedor, :pNomeFornecedor, "
                       ":pHistorico, :pLote) RETURNING lancamento"),
        {{QStringLiteral(":pEstacao"), p.estacao},
         {QStringLiteral(":pNumero"), p.numeroCaixa},
         {QStringLiteral(":pData"), p.hoje},
         {QStringLiteral(":pHora"), p.hora},
         {QStringLiteral(":pJuros"), moedaPagamento(p.juros)},
         {QStringLiteral(":pDesconto"), moedaPagamento(p.desconto)},
         {QStringLiteral(":pDinheiro"), moedaPagamento(c.dinheiro)},
         {QStringLiteral(":pCartao"), moedaPagamento(c.cartao)},
         {QStringLiteral(":pTicket"), moedaPagamento(c.ticket)},
         {QStringLiteral(":pOutros"), moedaPagamento(c.outros)},
         {QStringLiteral(":pChequeBom"), moedaPagamento(c.chequeBom)},
         {QStringLiteral(":pChequePre"), moedaPagamento(c.chequePre)},
         {QStringLiteral(":pTotal"), moedaPagamento(c.Soma())},
         {QStringLiteral(":pDespesa"), despesaPagamento(p)},
         {QStringLiteral(":pNomeDespesa"), nomeDespesaPagamento(p)},
         {QStringLiteral(":pFornecedor"), p.codigoFornecedor},
         {QStringLiteral(":pNomeFornecedor"), p.nomeFornecedor.left(60)},
         {QStringLiteral(":pHistorico"), p.historico.left(60)},
         {QStringLiteral(":pLote"), lote}});
    q.next();
    return q.value(0).toInt();
}

// One line of the cash movement per chosen payable, tied to the movement by lancamento and to the
// payable by lanc_pagar. The amount is the payable's full paid amount, even where bank lines cover
// part of the payment, so these lines may add up to more than the movement's total. An account
// marked 'P' gets "*" in abc instead of its own letter.
void inserirLinhaCaixa(QSqlDatabase db, int movimento, const PedidoPagamento& p, const Financeiro::ContaMarcada& c)
{
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO caimov2 (numero, data, documento, lancamento, valor, operacao, estacao, lanc_pagar, "
                       "tmp_valor, abc) VALUES (:pNumero, :pData, :pDoc, :pMov, :pValor, 'G', :pEstacao, :pPagar, "
                       ":pTmpValor, :pAbc)"),
        {{QStringLiteral(":pNumero"), p.numeroCaixa},
         {QStringLiteral(":pData"), p.hoje},
         {QStringLiteral(":pDoc"), c.documento},
         {QStringLiteral(":pMov"), movimento},
         {QStringLiteral(":pValor"), moedaPagamento(Financeiro::ValorPagoConta(c))},
         {QStringLiteral(":pEstacao"), p.estacao},
         {QStringLiteral(":pPagar"), c.lancamento},
         {QStringLiteral(":pTmpValor"), moedaPagamento(c.tmpValor)},
         {QStringLiteral(":pAbc"), c.marca == u'P' ? QStringLiteral("*") : c.abc}},
        db);
}

// Ties a payable to the batch that paid it, with the amount and the mark it was paid under. Unlike
// the cash line, abc is stored unchanged, since the mark has its own column, tipo_rec_parc.
void inserirDocumentoPago(QSqlDatabase db, int lote, const Financeiro::ContaMarcada& c)
{
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO pagamentos2 (lancamento, documento, abc, valor, tipo_rec_parc, lanc_pagar, "
                       "ant_vencimento) VALUES (:pLote, :pDoc, :pAbc, :pValor, :pTipo, :pPagar, :pVenc)"),
        {{QStringLiteral(":pLote"), lote},
         // the due date as shown, which the lock found the payable still has: the reversal puts it back
         {QStringLiteral(":pVenc"), c.vencimento.isValid() ? QVariant(c.vencimento) : QVariant(QMetaType(QMetaType::QDate))},
         {QStringLiteral(":pDoc"), c.documento},
         {QStringLiteral(":pAbc"), c.abc},
         {QStringLiteral(":pValor"), moedaPagamento(Financeiro::ValorPagoConta(c))},
         {QStringLiteral(":pTipo"), QString(c.marca)},
         {QStringLiteral(":pPagar"), c.lancamento}},
        db);
}

}  // namespace

// Uses the same ValorPagoConta that fills the cash lines and the paid documents, so the total
// shown and the amounts stored come from one rule. It does not test Escolhida: what an unmarked
// account adds is decided by that function. An empty list gives zero.
Currency SubTotal(const std::vector<Financeiro::ContaMarcada>& contas)
{
    Currency s;
    for (const auto& c : contas) s += Financeiro::ValorPagoConta(c);
    return s;
}

// Needs no database, so a window can call it as often as the fields change. Example: accounts of
// 100 and 50, interest 5 and discount 10 give a total of 145. Fields adding to 140 leave a
// difference of -5 and raise DebitoRestante. Bank lines of 100 raise BancoMenor and leave 45 for
// the register; bank lines of 150 are refused.
Analise AnalisarPagamento(const PedidoPagamento& p)
{
    Analise a;
    a.subTotal = SubTotal(p.contas);
    a.total = a.subTotal + p.juros - p.desconto;
    a.pago = p.formas.Soma();
    a.diferenca = a.pago - a.total;
    bool algumaEscolhida = false;
    for (const auto& c : p.contas) algumaEscolhida = algumaEscolhida || c.Escolhida();
    if (!algumaEscolhida) throw EPagamento(QStringLiteral("Nenhuma Conta Baixada !"));
    // Compared after rounding to cents, so a total of 0.004 counts as zero and is refused;
    // likewise a shortfall of 0.004 raises no question below.
    if (a.total.roundTo(2) <= Currency()) throw EPagamento(kValorInvalido);
    if (a.diferenca.roundTo(2) < Currency()) a.perguntas.push_back(Pergunta::DebitoRestante);
    for (const auto& l : p.linhas) a.somaBanco += l.valor;
    if (p.linhas.empty()) {
        // Without bank lines the whole total falls to the register, and BancoMenor is not asked.
        a.restoCaixa = a.total;
    } else if (a.somaBanco > a.total) {
        throw EPagamento(kBancoMaior);
    } else {
        if (a.somaBanco < a.total) a.perguntas.push_back(Pergunta::BancoMenor);
        a.restoCaixa = a.total - a.somaBanco;
    }
    classificarCheques(p, a);
    return a;
}

// Works on a copy of the remainder that each step reduces; the later passes run only while
// something is left. The result holds zero in the fields that were not used.
Formas AlocarRestoCaixa(Currency resto, const Formas& campos, Currency chequePreBanco, Currency chequeBomBanco)
{
    Formas r;
    const Currency zero;
    // The part of a cheque field not already matched by bank cheques. With 80 typed, 50 in bank
    // cheques and a remainder of 30, the field gives 30 and nothing is left for the passes below.
    // When no bank cheque falls in the class, this step is skipped and the field competes like the
    // others.
    if (campos.chequePre > chequePreBanco && campos.chequePre > zero && chequePreBanco > zero) {
        r.chequePre = campos.chequePre - chequePreBanco;
        resto -= r.chequePre;
    }
    if (campos.chequeBom > chequeBomBanco && campos.chequeBom > zero && resto > zero && chequeBomBanco > zero) {
        r.chequeBom = campos.chequeBom - chequeBomBanco;
        resto -= r.chequeBom;
    }
    // Pointers to the members let the three passes share one order. The order decides ties: with a
    // remainder of 50 and both cartao and dinheiro at 50, cartao takes it. Cash comes last.
    Currency Formas::*const ordem[] = {&Formas::cartao,    &Formas::ticket,    &Formas::outros,
                                       &Formas::chequeBom, &Formas::chequePre, &Formas::dinheiro};
    if (resto > zero)
        for (auto f : ordem)
            if (campos.*f == resto) {
                r.*f = resto;
                resto = zero;
                break;
            }
    // No field equals the remainder at this point. With 45 left and only dinheiro typed, at 150,
    // dinheiro gives 45 and the other 105 stay out of the register movement.
    if (resto > zero)
        for (auto f : ordem)
            if (campos.*f > resto) {
                r.*f = resto;
                resto = zero;
                break;
            }
    // Reached only when each field is smaller than the remainder. With 100 left, cartao 30, ticket
    // 20 and dinheiro 40 are all taken whole and 10 remains uncovered. A field larger than what is
    // left by its turn is passed over, not split.
    if (resto > zero)
        for (auto f : ordem)
            if (resto >= campos.*f && campos.*f > zero && resto > zero) {
                r.*f = campos.*f;
                resto -= campos.*f;
            }
    return r;
}

// Does not look at the questions in the analysis: the caller must have had them answered before
// calling. The amounts are computed again here from the request, so what is posted does not depend
// on figures a window kept.
int PagarContas(QSqlDatabase db, const PedidoPagamento& p)
{
    const Analise a = AnalisarPagamento(p);
    // Both conditions are needed: with sangria off, or with bank lines covering the whole total,
    // no register check, movement or cash line is made.
    const bool saiDoCaixa = p.sangria && a.restoCaixa > Currency();
    const Formas caixa =
        saiDoCaixa ? AlocarRestoCaixa(a.restoCaixa, p.formas, a.chequePreBanco, a.chequeBomBanco) : Formas{};
    // Declared outside the transaction so that it is held until the function returns, past the
    // commit and its check. Without a register number nothing is held.
    std::optional<UFuncoesCaixa::BloqueioCaixa> bloqueio;
    if (p.numeroCaixa > 0) bloqueio.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, p.numeroCaixa, true);
    int lote = 0;
    // a payment whose commit's answer was lost is read back by its batch, which only it wrote
    funcoes::EmTransacaoConferida(db, [&] {
        if (saiDoCaixa) UFuncoesCaixa::registroAberto(db, p.numeroCaixa, p.estacao, QStringLiteral("FOR SHARE"));
        // Comes before the first insert, so a payable that changed since it was listed stops the
        // payment with nothing to undo.
        Financeiro::TravarContasPagar(db, p.contas);
        // Assigned to the outer variable because the check after the commit and the return value
        // need it too.
        lote = inserirLote(db, p, a);
        inserirLinhasBancarias(db, lote, p);
        lancarDebitos(db, lote, p);
        const int movimento = saiDoCaixa ? inserirMovimentoCaixa(db, lote, p, caixa) : 0;
        for (const auto& c : p.contas) {
            if (!c.Escolhida()) continue;
            if (saiDoCaixa) inserirLinhaCaixa(db, movimento, p, c);
            Financeiro::BaixarContaPagar(db, c, p.hoje);
            inserirDocumentoPago(db, lote, c);
        }
    }, [&] {
        // Still zero if the work failed before the batch insert, and then there is nothing to look
        // for. Otherwise the row can be found only if the transaction was committed, and as the
        // batch and all its lines share that transaction, finding it proves the whole payment.
        return lote > 0 && funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pagamentos1 WHERE lancamento = :pL)"),
                                             {{QStringLiteral(":pL"), lote}}, db)
                               .toBool();
    });
    return lote;
}

// " 12 " is read as 12; blank text or "12a" returns nothing without a query.
std::optional<QString> NomeDoCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                    const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("SELECT %1 FROM %2 WHERE codigo = :nCod").arg(colunaNome, tabela), {{QStringLiteral(":nCod"), n}},
        db);
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

// Goes from the payable to the receipt number through entrad3, then to the receipt's items in
// entrad2. Both early returns come before setQuery, which is why the model keeps its earlier
// content on false.
bool ModeloProdutosConta::Carregar(QSqlDatabase db, int lancamento)
{
    if (lancamento < 1) return false;
    const QVariant numero = funcoes::ValorSQL(QStringLiteral("SELECT numero FROM entrad3 WHERE pagar = :pPagar limit 1"),
                                              {{QStringLiteral(":pPagar"), lancamento}}, db);
    if (!numero.isValid()) return false;
    QSqlQuery q(db);
    // Set before the query runs, so costs and quantities arrive with their full digits instead of
    // as doubles.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("select pk, codigo_produto, nome_produto, un, custo_un, qtd, custo_total from entrad2 "
                                    "where numero = :pNum order by pk"),
                     {{QStringLiteral(":pNum"), numero}});
    setQuery(std::move(q));
    const char* const titulos[] = {"pk", "Código", "Produto", "UN", "Custo", "QTD", "Total"};
    // Titles go by position and follow the select list, so a column added or moved there needs the
    // same change in titulos. They are set after setQuery because the model accepts a title only
    // for a column it already has.
    for (int c = 0; c < 7; ++c) setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    return true;
}

// A station without a row in parametros_caixa, or with a null there, reads as false.
bool UsaGradePagamento(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("select utilizar_grid_pagamento from parametros_caixa where estacao = :pEst"),
                             {{QStringLiteral(":pEst"), estacao}}, db)
        .toBool();
}

// Updates only: for a station without a row nothing is stored, and UsaGradePagamento goes on
// answering false.
void GravarGradePagamento(QSqlDatabase db, int estacao, bool usar)
{
    funcoes::ExecuteSQL(QStringLiteral("update parametros_caixa set utilizar_grid_pagamento = :pCheck where estacao = :pEst"),
                        {{QStringLiteral(":pCheck"), usar}, {QStringLiteral(":pEst"), estacao}}, db);
}

// Both ends of the period are included, and a start after the end gives an empty list. Paid
// accounts are left out, and lancamento settles the order of those due on the same day.
void ModeloContasPeriodo::Carregar(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("select emissao, vencimento, documento, codigo_fornecedor, nome_fornecedor, valor, lancamento, "
                                    "codigo_despesa, nome_despesa, historico from pagar where pago = 'N' and vencimento between :De "
                                    "and :Ate order by vencimento, lancamento"),
                     {{QStringLiteral(":De"), de}, {QStringLiteral(":Ate"), ate}});
    setQuery(std::move(q));
    const QStringList titulos{QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Documento"),
                              QStringLiteral("Cód. Forn."), QStringLiteral("Nome Fornecedor"), QStringLiteral("Valor"),
                              QStringLiteral("Nº Lanc."), QStringLiteral("Cód. Desp."), QStringLiteral("Nome Despesa"),
                              QStringLiteral("Histórico")};
    for (int c = 0; c < titulos.size() && c < columnCount(); ++c) setHeaderData(c, Qt::Horizontal, titulos[c]);
}

}  // namespace PagamentoContas
