#include "support/retrato_banco.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace qvrtest {

namespace {

QString Aspas(const QString& nome) { return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

QSqlQuery Executa(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

}  // namespace

RetratoBanco Retratar(QSqlDatabase db, const ColunasFora& fora)
{
    // The tables holding rows first (cheap), then the rows of those only: an empty table is
    // recorded as such.
    RetratoBanco r;
    QStringList existe;
    QMap<QString, QString> nomes;  // lower-case name -> schema-qualified quoted name
    QSqlQuery t = Executa(db, QStringLiteral("SELECT table_schema, table_name FROM information_schema.tables WHERE "
                                             "table_schema = ANY (current_schemas(false)) AND table_type = 'BASE TABLE' "
                                             "ORDER BY 2"));
    while (t.next()) {
        const QString chave = t.value(1).toString().toLower();
        nomes.insert(chave, Aspas(t.value(0).toString()) + QLatin1Char('.') + Aspas(t.value(1).toString()));
        r.linhas.insert(chave, {});
        existe << QStringLiteral("SELECT '%1'::text WHERE EXISTS (SELECT 1 FROM %2)").arg(chave, nomes.value(chave));
    }
    if (existe.isEmpty()) return r;
    QStringList partes;
    QSqlQuery cheias = Executa(db, existe.join(QStringLiteral(" UNION ALL ")));
    while (cheias.next()) {
        const QString chave = cheias.value(0).toString();
        QString linha = QStringLiteral("to_jsonb(t)");
        for (const QString& c : fora.value(chave)) linha += QStringLiteral(" - '%1'").arg(c.toLower());
        partes << QStringLiteral("SELECT '%1'::text, (SELECT string_agg(x, E'\\x1f' ORDER BY x) FROM (SELECT (%2)::text "
                                 "AS x FROM %3 t) s)")
                      .arg(chave, linha, nomes.value(chave));
    }
    if (partes.isEmpty()) return r;
    QSqlQuery q = Executa(db, partes.join(QStringLiteral(" UNION ALL ")));
    while (q.next())
        r.linhas.insert(q.value(0).toString(),
                        q.value(1).isNull() ? QStringList() : q.value(1).toString().split(QChar(0x1f)));
    return r;
}

QStringList Diferencas(const RetratoBanco& antes, const RetratoBanco& depois, const QSet<QString>& permitidas)
{
    QSet<QString> nomes;
    for (auto it = antes.linhas.cbegin(); it != antes.linhas.cend(); ++it) nomes.insert(it.key());
    for (auto it = depois.linhas.cbegin(); it != depois.linhas.cend(); ++it) nomes.insert(it.key());
    QStringList ordem(nomes.begin(), nomes.end());
    ordem.sort();
    QStringList r;
    for (const QString& nome : ordem) {
        if (permitidas.contains(nome)) continue;
        const QStringList a = antes.linhas.value(nome), d = depois.linhas.value(nome);
        if (a == d) continue;
        QString texto = nome + QLatin1Char(':');
        const QSet<QString> sa(a.begin(), a.end()), sd(d.begin(), d.end());
        for (const QString& l : a)
            if (!sd.contains(l)) texto += QStringLiteral("\n  - ") + l;
        for (const QString& l : d)
            if (!sa.contains(l)) texto += QStringLiteral("\n  + ") + l;
        r << texto;
    }
    return r;
}

}  // namespace qvrtest
