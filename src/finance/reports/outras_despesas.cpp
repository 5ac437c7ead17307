/*
 * Reads, inserts, edits and deletes rows of the table outras_despesas. A typed row passes through
 * despesaGravada, which turns screen text into column values, before either the insert or the edit
 * writes it. foraDaColunaDespesa works on the row as typed, so it belongs before that conversion.
 * numeroNovaDespesa supplies a key that the caller keeps and hands to incluirOutraDespesa, so a
 * repeated insert lands on the same row.
 */
#include "outras_despesas.h"

#include "reports/consulta.h"
#include "reports/declaracao.h"

#include "platform/decimal.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

namespace relatorios_financeiro {

// Both ends of the period are included. A pago other than 'S' or 'N' adds no condition, so paid
// and open rows come back together, by date and then by id.
std::shared_ptr<report::VisaoDados> lerOutrasDespesas(QSqlDatabase db, const QDate& de, const QDate& ate, const QString& pago)
{
    relatorios::MontadorConsulta m;
    m.add(QStringLiteral("SELECT id, data, data_vencimento, valor, descricao_despesa, pago FROM outras_despesas WHERE data BETWEEN :Ini AND :Ate"));
    m.bind(QStringLiteral(":Ini"), de).bind(QStringLiteral(":Ate"), ate);
    if (pago == QLatin1String("S") || pago == QLatin1String("N")) m.filtro(QStringLiteral("AND pago = :wPago"), QStringLiteral(":wPago"), pago);
    m.add(QStringLiteral("ORDER BY data, id"));
    return m.ler(db);
}

// Converts only the columns present in the row, so an edit that carries just valor yields just
// valor and leaves the others out of the write.
relatorios::LinhaLida despesaGravada(const relatorios::LinhaLida& d)
{
    relatorios::LinhaLida r;
    const auto data = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) return v;
        const std::optional<QDate> x = relatorios::lerData(v.toString());
        // Text that is no date becomes a null that still has the date type, not an error.
        return x ? QVariant(*x) : QVariant(QMetaType(QMetaType::QDate));
    };
    for (const char* c : {"data", "data_vencimento"})
        if (d.contains(QLatin1String(c))) r[QLatin1String(c)] = data(d.value(QLatin1String(c)));
    if (d.contains(QStringLiteral("valor"))) {
        // never empty
        r[QStringLiteral("valor")] = relatorios::lerDecimal(d.value(QStringLiteral("valor")).toString()).value_or(Decimal()).toString(2);
    }
    // The cut comes after the upper-casing because that can lengthen a text ("ß" becomes "SS"); in
    // the other order the result could pass 60 characters.
    if (d.contains(QStringLiteral("descricao_despesa"))) r[QStringLiteral("descricao_despesa")] = d.value(QStringLiteral("descricao_despesa")).toString().toUpper().left(60);
    if (d.contains(QStringLiteral("pago"))) {
        const QString p = d.value(QStringLiteral("pago")).toString().trimmed();
        // Only the first letter counts: "Sim" and "s" give 'S', while "Não", an empty text or
        // anything else gives 'N'.
        r[QStringLiteral("pago")] = p.startsWith(u'S', Qt::CaseInsensitive) ? QStringLiteral("S") : QStringLiteral("N");
    }
    return r;
}

// Only valor is tested; the description needs no test, since despesaGravada cuts it to length.
QString foraDaColunaDespesa(QSqlDatabase db, const relatorios::LinhaLida& digitada)
{
    if (!digitada.contains(QStringLiteral("valor"))) return {};
    const QString valor = digitada.value(QStringLiteral("valor")).toString().trimmed();
    if (!relatorios::lerDecimal(valor)) return {};   // no figure: written as 0, as before
    return funcoes::ConferirLimite(funcoes::LimiteDe(db, QStringLiteral("outras_despesas"), QStringLiteral("valor")), valor,
                                   QStringLiteral("Valor"));
}

// The sequence moves on at each call and does not go back, so a key taken and never used leaves a
// gap in the ids.
qint64 numeroNovaDespesa(QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT nextval(pg_get_serial_sequence('outras_despesas', 'id'))"), {}, db)
        .toLongLong();
}

// With reservado 57 the first try inserts row 57, and a second try meets the conflict and
// overwrites its columns with the typed ones. With 0 a null is bound, COALESCE takes the next
// sequence value and each call adds a new row.
qint64 incluirOutraDespesa(QSqlDatabase db, const relatorios::LinhaLida& digitada, qint64 reservado)
{
    relatorios::LinhaLida g = despesaGravada(digitada);
    if (!g.contains(QStringLiteral("valor"))) g[QStringLiteral("valor")] = QStringLiteral("0.00");
    // one whose commit's answer was lost is found by its key: typed again it would stand twice
    return funcoes::InsereConferido(db,
                             QStringLiteral("INSERT INTO outras_despesas (id, data, data_vencimento, valor, descricao_despesa, "
                                            "pago) VALUES (COALESCE(CAST(:pId AS integer), nextval(pg_get_serial_sequence("
                                            "'outras_despesas', 'id'))), :pData, :pVenc, :pValor, :pDesc, :pPago) ON CONFLICT "
                                            "(id) DO UPDATE SET data = EXCLUDED.data, data_vencimento = "
                                            "EXCLUDED.data_vencimento, valor = EXCLUDED.valor, descricao_despesa = "
                                            "EXCLUDED.descricao_despesa, pago = EXCLUDED.pago RETURNING id"),
                             {{QStringLiteral(":pId"), reservado > 0 ? QVariant(reservado) : QVariant(QMetaType(QMetaType::LongLong))},
                              {QStringLiteral(":pData"), g.value(QStringLiteral("data"), QVariant(QMetaType(QMetaType::QDate)))},
                              {QStringLiteral(":pVenc"), g.value(QStringLiteral("data_vencimento"), QVariant(QMetaType(QMetaType::QDate)))},
                              {QStringLiteral(":pValor"), g.value(QStringLiteral("valor"))},
                              {QStringLiteral(":pDesc"), g.value(QStringLiteral("descricao_despesa"), QVariant(QMetaType(QMetaType::QString)))},
                              {QStringLiteral(":pPago"), g.value(QStringLiteral("pago"), QStringLiteral("N"))}},
                             QStringLiteral("outras_despesas"), QStringLiteral("id"))
        .toLongLong();
}

bool alterarOutraDespesa(QSqlDatabase db, const relatorios::LinhaLida& lida, const relatorios::LinhaLida& digitada)
{
    relatorios::LinhaLida comoLida;
    // All five columns go along as they were read, including those the user did not touch, so the
    // row can be compared whole.
    for (const char* c : {"data", "data_vencimento", "valor", "descricao_despesa", "pago"}) comoLida[QLatin1String(c)] = lida.value(QLatin1String(c));
    return relatorios::gravarComoLida(db, QStringLiteral("outras_despesas"), QStringLiteral("id"), lida.value(QStringLiteral("id")), comoLida,
                                      despesaGravada(digitada));
}

// Goes by the id alone: unlike an edit, it does not compare the row with what the list read. An id
// that no longer exists deletes nothing.
void excluirOutraDespesa(QSqlDatabase db, qint64 id)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM outras_despesas WHERE id = :pId"), {{QStringLiteral(":pId"), id}}, db);
}

}  // namespace relatorios_financeiro
