/*
 * Keeps the payment side of an entry in the database: figures in entrad1, instalments in entrad3,
 * bank payments in entrad4, plus the station settings that steer the desk. The routines that
 * change an entry open a transaction and call TravarNaoLancada before the first write, so a
 * refusal leaves the rows as they were. Changes of type to at once, of amounts or of discount end
 * in gravarTroco, which works from the stored columns and so has to follow the other updates.
 */
#include "products/entrada/pagamento.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

namespace Entrada {

// A const at namespace scope is private to its source file unless declared extern first;
// pagamento.h does that, so its include has to stay above these definitions.
const QString kInformeConta = QStringLiteral("Informe a conta bancária!");
const QString kInformeValor = QStringLiteral("Informe o valor!");
const QString kBancoMaiorQueTotal = QStringLiteral(
    "Impossivel continuar, o total de lancamentos bancários é maior que o valor total da entrada!");
const QString kBancoMenorQueTotal = QStringLiteral(
    "O valor total dos lancamentos bancários é menor que o valor total da entrada, deseja continuar assim mesmo ?");
const QString kParcelasRestantes = QStringLiteral("Impossível Atualizar Parcelas Restantes !");

namespace {

QString numPag(int n) { return QString::number(n); }
// Amounts travel as text with four decimals and the SQL casts them back with ::numeric.
QString txtPag(Currency c) { return c.toString(4); }

// The change against the stored total, written with the amounts; inside the caller's transaction.
Currency gravarTroco(QSqlDatabase db, int numero)
{
    // Null columns count as zero. With dinheiro 100, cartao 20 and total 110 the change is 10;
    // with only 50 paid it is -60, so a negative value means an amount still to be paid. The entry
    // has to exist, as the first returned row is read directly.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("UPDATE entrad1 SET troco = COALESCE(dinheiro, 0) + COALESCE(cheque_bom, 0) + "
                       "COALESCE(cheque_pre, 0) + COALESCE(cartao, 0) + COALESCE(ticket, 0) + COALESCE(outros, 0) - "
                       "COALESCE(total, 0) WHERE numero = $1::integer RETURNING troco"),
        {numPag(numero)});
    return Currency::fromString(r.linhas[0][0].value_or(QStringLiteral("0")));
}

}  // namespace

// Switching type leaves the bank payments in entrad4 alone; ExcluirPagamentosBanco removes those
// separately.
void DefinirTipoPagamento(QSqlDatabase db, int numero, bool aPrazo)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        if (aPrazo) {
            pgdireto::Executa(db,
                              QStringLiteral("UPDATE entrad1 SET tipo = 'P', dinheiro = 0, cheque_bom = 0, cheque_pre = "
                                             "0, cartao = 0, ticket = 0, outros = 0, troco = 0 WHERE numero = "
                                             "$1::integer"),
                              {numPag(numero)});
        } else {
            pgdireto::Executa(db, QStringLiteral("UPDATE entrad1 SET tipo = 'V', descricao = NULL WHERE numero = $1::integer"),
                              {numPag(numero)});
            pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad3 WHERE numero = $1::integer"), {numPag(numero)});
            // The amounts may still be the zeros left by a spell on term: with a total of 80 the
            // change then becomes -80 until GravarPagamentoVista stores what was paid.
            gravarTroco(db, numero);
        }
    });
}

Currency GravarPagamentoVista(QSqlDatabase db, int numero, const PagamentoVista& p)
{
    Currency troco;
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE entrad1 SET dinheiro = $2::numeric, cheque_bom = $3::numeric, "
                                         "cheque_pre = $4::numeric, cartao = $5::numeric, ticket = $6::numeric, outros "
                                         "= $7::numeric WHERE numero = $1::integer"),
                          {numPag(numero), txtPag(p.dinheiro), txtPag(p.chequeBom), txtPag(p.chequePre),
                           txtPag(p.cartao), txtPag(p.ticket), txtPag(p.outros)});
        // Has to follow the UPDATE above, since gravarTroco adds up the stored columns and would
        // otherwise answer with the change of the previous amounts.
        troco = gravarTroco(db, numero);
    });
    return troco;
}

void DefinirDesconto(QSqlDatabase db, int numero, Currency desconto, const ConfiguracaoEntrada& cfg, bool ratearDesconto)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        const Cabecalho c = LerCabecalho(db, numero);
        // Stored ahead of the branch because CalculaImpostos is not handed the discount, only the
        // entry's number and the configuration.
        pgdireto::Executa(db, QStringLiteral("UPDATE entrad1 SET desconto = $2::numeric WHERE numero = $1::integer"),
                          {numPag(numero), txtPag(desconto)});
        // An entry flagged xml is not apportioned even when the station asks for it; only its
        // total moves. With sub_total 200, a discount of 15 and valor_bonificacao 5, the total
        // becomes 200 - (15 + 5) = 180.
        if (ratearDesconto && !c.xml)
            CalculaImpostos(db, numero, cfg);
        else
            pgdireto::Executa(db,
                              QStringLiteral("UPDATE entrad1 SET total = COALESCE(sub_total, 0) - ($2::numeric + "
                                             "COALESCE(valor_bonificacao, 0)) WHERE numero = $1::integer"),
                              {numPag(numero), txtPag(desconto)});
        // The discount alters the total, and the change is measured against it, so it is worked
        // out again here.
        gravarTroco(db, numero);
    });
}

bool RatearDesconto(QSqlDatabase db, int estacao)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(ratear_desconto, true) FROM parametros_produtos WHERE estacao = $1::integer"),
        {numPag(estacao)});
    // A station without a row counts as on, the same as a null column; the boolean arrives as the
    // text "t".
    return r.vazio() || r.linhas[0][0] == QStringLiteral("t");
}

QStringList CondicoesPagamento(QSqlDatabase db)
{
    QStringList l;
    // The loop binds to a data member of the temporary result, which keeps the whole result alive
    // until the loop ends.
    for (const auto& linha :
         pgdireto::Executa(db, QStringLiteral("SELECT descricao FROM parcelas WHERE descricao IS NOT NULL ORDER BY descricao"))
             .linhas)
        l << linha[0].value_or(QString());
    return l;
}

QString CondicaoDaEntrada(QSqlDatabase db, int numero)
{
    const auto r =
        pgdireto::Executa(db, QStringLiteral("SELECT descricao FROM entrad1 WHERE numero = $1::integer"), {numPag(numero)});
    // A missing entry and a null condition both come back as an empty string, so the caller cannot
    // tell them apart.
    return r.vazio() ? QString() : r.linhas[0][0].value_or(QString());
}

void AlterarVencimentoParcela(QSqlDatabase db, int numero, int pk, const QDate& vencimento)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        // Matching on numero as well as pk keeps an instalment of another entry out of reach; such
        // a pair changes no row and raises nothing here.
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE entrad3 SET vencimento = $3::date WHERE numero = $1::integer AND pk = "
                                         "$2::integer"),
                          {numPag(numero), numPag(pk), vencimento.toString(Qt::ISODate)});
    });
}

QString NomeConta(QSqlDatabase db, int codigo)
{
    const auto r =
        pgdireto::Executa(db, QStringLiteral("SELECT nome_conta FROM contas WHERE codigo = $1::integer"), {numPag(codigo)});
    return r.vazio() ? QString() : r.linhas[0][0].value_or(QString());
}

int SalvarPagamentoBanco(QSqlDatabase db, int numero, PagamentoBanco b)
{
    if (b.codigoConta <= 0) throw EEntrada(kInformeConta);
    if (b.valor.isZero()) throw EEntrada(kInformeValor);
    // The name handed in by the caller is replaced by the account's own. An empty name is refused
    // as an unknown account, which includes an account whose name is null.
    b.nomeConta = NomeConta(db, b.codigoConta);
    if (b.nomeConta.isEmpty()) throw EEntrada(QStringLiteral("Código não encontrado!"));
    b.historico = b.historico.toUpper();
    if (b.pk > 0) {
        // its commit's answer lost, the replacement is found by its new key: saved again, the old
        // row already gone, it would stand twice
        int pk = 0;
        funcoes::EmTransacaoConferida(
            db,
            [&] {
                // Reset on entry, so that a key left by an earlier run of this block is not taken
                // for the key of the present one.
                pk = 0;
                ExcluirPagamentoBanco(db, numero, b.pk);
                pk = IncluirPagamentoBanco(db, numero, b);
            },
            [&] {
                return pk > 0 && !pgdireto::Executa(db,
                                                    QStringLiteral("SELECT 1 FROM entrad4 WHERE pk = $1::integer AND "
                                                                   "numero = $2::integer"),
                                                    {numPag(pk), numPag(numero)})
                                      .vazio();
            });
        // The replacement is a new row, so the caller has to go on with this key; the one it
        // passed in is gone.
        return pk;
    }
    return IncluirPagamentoBanco(db, numero, b);
}

void ExcluirPagamentoBanco(QSqlDatabase db, int numero, int pk)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad4 WHERE numero = $1::integer AND pk = $2::integer"),
                          {numPag(numero), numPag(pk)});
    });
}

ConferenciaBancos ConferirBancos(QSqlDatabase db, int numero)
{
    // An aggregate without GROUP BY answers one row even when nothing matches, which is why the
    // first row can be read without a test.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT count(b.pk), COALESCE(sum(b.valor), 0), (SELECT COALESCE(total, 0) FROM entrad1 WHERE "
                       "numero = $1::integer) FROM entrad4 b WHERE b.numero = $1::integer"),
        {numPag(numero)});
    // No bank payments at all counts as matching, so an entry paid by other means raises neither
    // message.
    if (r.linhas[0][0]->toInt() == 0) return ConferenciaBancos::Confere;
    // Both sides are rounded to cents before they are compared: 100.0040 in payments against a
    // total of 100.00 is a match, while 100.01 gives Maior.
    const Currency b = Currency::fromString(*r.linhas[0][1]).roundABNT(2);
    const Currency t = Currency::fromString(r.linhas[0][2].value_or(QStringLiteral("0"))).roundABNT(2);
    return b > t ? ConferenciaBancos::Maior : b < t ? ConferenciaBancos::Menor : ConferenciaBancos::Confere;
}

void ExcluirPagamentosBanco(QSqlDatabase db, int numero)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad4 WHERE numero = $1::integer"), {numPag(numero)});
    });
}

bool BotaoComSemNota(QSqlDatabase db, int estacao)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(botao_com_sem_nota, 'N') FROM parametros_venda WHERE estacao = $1::integer"),
        {numPag(estacao)});
    // Unlike RatearDesconto, a station without a row counts as off here; spaces around the value
    // are ignored, and only a capital S switches it on.
    return !r.vazio() && r.linhas[0][0]->trimmed() == QLatin1String("S");
}

bool PagamentoBancarioHabilitado(QSqlDatabase db, int estacao)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(habilitar_pagamento_bancario, 'N') FROM parametros_caixa WHERE estacao = "
                           "$1::integer"),
        {numPag(estacao)});
    // The same reading as BotaoComSemNota: a missing row or a null means off.
    return !r.vazio() && r.linhas[0][0]->trimmed() == QLatin1String("S");
}

}  // namespace Entrada
