/*
 * Checks and settles the payables a user marked, inside a transaction the caller owns.
 * TravarContasPagar comes first: it locks the marked rows and holds them against the copies in
 * memory, throwing ETituloAlterado at the first mismatch. BaixarContaPagar then updates one row
 * per call and tests the open state again in its WHERE clause, where RETURNING tells it whether a
 * row was hit. Nothing here commits or rolls back, so after a throw the settles already made stay
 * pending until the caller undoes them.
 */
#include "finance/core/pagar.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace Financeiro {

namespace {

QString jaPagaConta(const ContaMarcada& c)
{
    return QStringLiteral("A conta %1 já foi paga em outra estação. Abra a conta novamente.").arg(NomeConta(c));
}

QString inexistenteConta(const ContaMarcada& c)
{
    return QStringLiteral("A conta %1 não existe mais. Abra a conta novamente.").arg(NomeConta(c));
}

}  // namespace

QString NomeConta(const ContaMarcada& c)
{
    // a payable with no document (a fixed expense's): its posting number, as the grid shows it
    if (c.documento <= 0) return QStringLiteral("Nº Lanc. %1").arg(c.lancamento);
    QString nome = QStringLiteral("Documento %1").arg(c.documento);
    // The suffix is trimmed on both sides: documento 123 with abc " 2 " gives "Documento 123/2",
    // and a blank abc adds no slash.
    if (!c.abc.trimmed().isEmpty()) nome += u'/' + c.abc.trimmed();
    return nome;
}

Currency ValorPagoConta(const ContaMarcada& c)
{
    if (c.marca == u'T') return c.valor;
    if (c.marca == u'P') return c.parcial;
    return Currency();
}

void TravarContasPagar(QSqlDatabase db, const std::vector<ContaMarcada>& contas)
{
    // Pointers into contas, not copies: the vector must not change while they are in use.
    std::vector<const ContaMarcada*> ordem;
    for (const auto& c : contas)
        if (c.Escolhida()) ordem.push_back(&c);
    if (ordem.empty()) return;
    // The same order as the query's ORDER BY, which the paired walk below depends on; a shared
    // lock order also keeps two stations from deadlocking on each other's rows.
    std::sort(ordem.begin(), ordem.end(), [](auto a, auto b) { return a->lancamento < b->lancamento; });
    QStringList chaves;
    for (const auto* c : ordem) chaves << QString::number(c->lancamento);
    QSqlQuery q(db);
    // Numerics arrive as text instead of double, so the comparison of valor is exact to the cent.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT lancamento, COALESCE(pago, 'N'), valor, vencimento, codigo_fornecedor FROM "
                                    "pagar WHERE lancamento = ANY(CAST(:pChaves AS integer[])) ORDER BY lancamento FOR "
                                    "UPDATE"),
                     {{QStringLiteral(":pChaves"), funcoes::ListaArray(chaves)}});
    // Rows and marked payables advance together. With 10, 20 and 30 marked and rows 10 and 30
    // returned, row 30 meets entry 20, and 20 < 30 shows that 20 is gone. A lancamento must be
    // marked once only, as the query returns its row once.
    size_t i = 0;
    while (q.next() && i < ordem.size()) {
        const int chave = q.value(0).toInt();
        if (ordem[i]->lancamento < chave) throw ETituloAlterado(inexistenteConta(*ordem[i]));
        const ContaMarcada& c = *ordem[i++];
        if (q.value(1).toString().trimmed() != QLatin1String("N")) throw ETituloAlterado(jaPagaConta(c));
        // moved to another supplier in the maintenance since the account was opened: the batch would
        // pay it as the shown supplier's
        if (c.codigoFornecedor > 0 && (q.value(4).isNull() || q.value(4).toInt() != c.codigoFornecedor))
            throw ETituloAlterado(QStringLiteral("A conta %1 passou para outro fornecedor desde que a conta foi aberta. "
                                                 "Abra a conta novamente.")
                                      .arg(NomeConta(c)));
        // Nulls become the defaults a ContaMarcada starts with, so a payable without a due date
        // still compares equal.
        const QDate venc = q.value(3).isNull() ? QDate() : q.value(3).toDate();
        const Currency valor = q.value(2).isNull() ? Currency() : Currency::fromString(q.value(2).toString());
        if (valor != c.valor || venc != c.vencimento)
            throw ETituloAlterado(
                QStringLiteral("A conta %1 foi alterada desde que a conta foi aberta. Abra a conta novamente.")
                    .arg(NomeConta(c)));
    }
    // The rows ran out first: with 10 and 20 marked and only row 10 found, 20 is the missing one.
    if (i < ordem.size()) throw ETituloAlterado(inexistenteConta(*ordem[i]));
}

void BaixarContaPagar(QSqlDatabase db, const ContaMarcada& c, const QDate& hoje)
{
    QSqlQuery q(db);
    if (c.marca == u'T') {
        funcoes::Executa(q,
                         QStringLiteral("UPDATE pagar SET pago = 'S', data_pagto = :pHoje, valor_pago = valor, "
                                        "tmp_tiporec = '' WHERE lancamento = :pLanc AND pago = 'N' RETURNING "
                                        "lancamento"),
                         {{QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pLanc"), c.lancamento}});
    } else if (c.marca == u'P') {
        // The row stays open with the rest: valor 100.00 and parcial 30.00 leave 70.00. The strict
        // comparison refuses a parcial equal to the whole value, which updates no row and throws
        // below. A null pVenc, bound with its date type, keeps the present due date.
        funcoes::Executa(
            q,
            QStringLiteral("UPDATE pagar SET valor = valor - CAST(:pParcial AS numeric), vencimento = "
                           "COALESCE(CAST(:pVenc AS date), vencimento), tmp_parcial = CAST(:pParcial AS numeric), "
                           "tmp_venc_parcial = CAST(:pVenc AS date), tmp_tiporec = '' WHERE lancamento = :pLanc AND "
                           "pago = 'N' AND valor > CAST(:pParcial AS numeric) RETURNING lancamento"),
            {{QStringLiteral(":pParcial"), c.parcial.roundTo(2).toString(2)},
             {QStringLiteral(":pVenc"),
              c.novoVencimento ? QVariant(*c.novoVencimento) : QVariant(QMetaType(QMetaType::QDate))},
             {QStringLiteral(":pLanc"), c.lancamento}});
    } else {
        // Leaves before q.next(), since no statement ran for an unmarked payable.
        return;
    }
    if (!q.next()) throw ETituloAlterado(jaPagaConta(c));
}

}  // namespace Financeiro
