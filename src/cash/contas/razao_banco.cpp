/*
 * Keeps the balances of bank accounts in step with their entries, doing the sums in SQL. A change
 * takes the account's row lock, writes its entry and then has RecalcularRazao rewrite the balances
 * from the entry's date on, as LancarDebitoBanco does. The lock lasts until the caller's
 * transaction ends, so these steps belong in one transaction. SaldoConta only reads, and sums the
 * entries afresh instead of using saldo_atual.
 */
#include "cash/contas/razao_banco.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace Financeiro {

namespace {

QVariant nuloRazao(QMetaType::Type t) { return QVariant(QMetaType(t)); }

}  // namespace

// An entry whose excluido is null counts as live, and an account that does not exist gives zero.
// HighPrecision brings the sum over as text, so no cents are lost in a double.
Currency SaldoConta(QSqlDatabase db, int conta)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(c.saldo_incial, 0) + COALESCE((SELECT SUM(CASE WHEN "
                                    "l.debito_credito = 'D' THEN -l.valor ELSE l.valor END) FROM lancamentos_banco l "
                                    "WHERE l.codigo_conta = c.codigo AND l.baixa = 'S' AND l.debito_credito IN ('D', "
                                    "'C') AND NOT COALESCE(l.excluido, FALSE)), 0) FROM contas c WHERE c.codigo = "
                                    ":nCod"),
                     {{QStringLiteral(":nCod"), conta}});
    return q.next() ? Currency::fromString(q.value(0).toString()) : Currency();
}

// Takes the list by value because it sorts it and drops duplicates. The shared key order keeps two
// transactions that need the same accounts, say 3 and 7, from each holding one and waiting for the
// other.
void TravarContasBanco(QSqlDatabase db, std::vector<int> contas)
{
    std::sort(contas.begin(), contas.end());
    contas.erase(std::unique(contas.begin(), contas.end()), contas.end());
    if (contas.empty()) return;
    QStringList chaves;
    for (int c : contas) chaves << QString::number(c);
    pgdireto::ExecutaPreparado(db,
                               QStringLiteral("SELECT codigo FROM contas WHERE codigo = ANY(CAST($1 AS integer[])) ORDER BY "
                                              "codigo FOR UPDATE"),
                               {funcoes::ListaArray(chaves)});
}

// From an opening 100.00, a settled debit of 30.00, an unsettled credit of 50.00 and a settled
// credit of 20.00 give 70.00, 70.00 and 90.00. Within a date, entries with no data_baixa sort last
// and codigo breaks ties. An invalid desde becomes null, which matches no entry, so only
// saldo_atual is rewritten.
void RecalcularRazao(QSqlDatabase db, int conta, const QDate& desde)
{
    // One statement, one read of the account's entries: the running sum covers every live entry;
    // only the rows from `desde` on are written, and only where a balance differs; the account's
    // current balance is the same sum of the settled effects.
    pgdireto::ExecutaPreparado(
        db,
        QStringLiteral(
            "WITH mov AS (SELECT l.codigo, l.data, l.data_baixa, CASE WHEN l.baixa = 'S' AND l.debito_credito = 'D' THEN -l.valor "
            "WHEN l.baixa = 'S' AND l.debito_credito = 'C' THEN l.valor ELSE 0 END AS efeito FROM lancamentos_banco l "
            "WHERE l.codigo_conta = $1::integer AND NOT COALESCE(l.excluido, FALSE)), "
            "corrido AS (SELECT codigo, data, efeito, (SELECT COALESCE(saldo_incial, 0) FROM contas WHERE codigo = "
            "$1::integer) + SUM(efeito) OVER (ORDER BY data, data_baixa, codigo ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) "
            "AS depois FROM mov), "
            "passo AS (UPDATE lancamentos_banco l SET saldo_anterior = c.depois - c.efeito, saldo_contabil = c.depois, "
            "saldo_bancario = c.depois FROM corrido c WHERE l.codigo = c.codigo AND c.data >= $2::date AND "
            "(l.saldo_anterior IS DISTINCT FROM c.depois - c.efeito OR l.saldo_contabil IS DISTINCT FROM c.depois OR "
            "l.saldo_bancario IS DISTINCT FROM c.depois) RETURNING 1) "
            "UPDATE contas c SET saldo_atual = COALESCE(c.saldo_incial, 0) + COALESCE((SELECT SUM(efeito) FROM mov), 0) "
            "WHERE c.codigo = $1::integer"),
        {QString::number(conta), desde.isValid() ? pgdireto::Valor(desde.toString(Qt::ISODate)) : std::nullopt});
}

// Locks before inserting, so another holder of the account's lock finishes first and its committed
// entries can enter the new sums.
int LancarDebitoBanco(QSqlDatabase db, const DebitoBanco& d, const QDateTime& agora)
{
    TravarContasBanco(db, {d.codigoConta});
    QSqlQuery q(db);
    // Only a debit settled at once gets a data_baixa; any other is stored with 'N' and leaves the
    // balances unmoved until it is settled.
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO lancamentos_banco (codigo_conta, nome_conta, data, data_cheque, cheque, historico, "
                       "debito_credito, baixa, valor, data_baixa, lancamento_pagamento) VALUES (:pConta, :pNome, "
                       ":pData, :pDataCheque, :pCheque, :pHistorico, 'D', :pBaixa, :pValor, :pDataBaixa, :pLote) "
                       "RETURNING codigo"),
        {{QStringLiteral(":pConta"), d.codigoConta},
         {QStringLiteral(":pNome"), d.nomeConta.left(60)},
         {QStringLiteral(":pData"), d.data},
         {QStringLiteral(":pDataCheque"), d.dataCheque.isValid() ? d.dataCheque : d.data},
         {QStringLiteral(":pCheque"), d.cheque ? QVariant::fromValue(*d.cheque) : nuloRazao(QMetaType::LongLong)},
         {QStringLiteral(":pHistorico"), d.historico.left(60)},
         {QStringLiteral(":pBaixa"), d.baixar ? QStringLiteral("S") : QStringLiteral("N")},
         {QStringLiteral(":pValor"), d.valor.roundTo(2).toString(2)},
         {QStringLiteral(":pDataBaixa"), d.baixar ? QVariant(agora) : nuloRazao(QMetaType::QDateTime)},
         {QStringLiteral(":pLote"), d.lotePagamento ? QVariant(*d.lotePagamento) : nuloRazao(QMetaType::Int)}});
    q.next();
    const int codigo = q.value(0).toInt();
    // The entry may be dated before existing ones, whose running balances then shift too.
    RecalcularRazao(db, d.codigoConta, d.data);
    return codigo;
}

}  // namespace Financeiro
