#include "support/retrato_banco.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <mutex>
#include <stdexcept>
#include <utility>

namespace qvrtest {

namespace {

QString Aspas(const QString& nome) { return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// A string literal of SQL.
QString Literal(const QString& texto) { return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The rows of a table as a snapshot read them, under the table's mark: its file, its number of rows
// and a digest of where each row version lies and which transaction wrote it. Writing, changing or
// deleting a row, or truncating the table, gives it another mark, and no mark comes back once left
// (row versions are never written again in place), so equal marks mean the same rows.
struct TabelaLida {
    QString marca;
    QString linha;  // the expression the rows were read with (the columns left out)
    QStringList linhas;
};

// By server and database (its oid: a database dropped and made again under its name is another).
std::mutex g_trava;
QHash<QString, QHash<QString, TabelaLida>> g_lidas;

QSqlQuery Executa(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

}  // namespace

RetratoBanco Retratar(QSqlDatabase db, const ColunasFora& fora)
{
    // First every table's mark (cheap), then the rows of the tables holding rows whose mark is not
    // the one an earlier snapshot of this database read them under: an empty table is recorded as
    // such, and a large table nobody writes to (the reference tables of the template) is read once
    // per program instead of once per snapshot.
    RetratoBanco r;
    QMap<QString, QString> nomes;  // lower-case name -> schema-qualified quoted name
    QStringList marcas;
    // A table whose file is empty holds no row (it was never written, or truncated), and is left out
    // of the marks: most of a test database's tables, whose marks would cost the planning and reading
    // of a few hundred scans each time.
    QSqlQuery t = Executa(db, QStringLiteral("SELECT table_schema, table_name, (SELECT oid FROM pg_database WHERE datname = "
                                             "current_database()), (SELECT c.relkind = 'p' OR pg_relation_size(c.oid) > 0 "
                                             "FROM pg_class c WHERE c.oid = format('%I.%I', table_schema, table_name)::regclass) "
                                             "FROM information_schema.tables WHERE "
                                             "table_schema = ANY (current_schemas(false)) AND table_type = 'BASE TABLE' "
                                             "ORDER BY 2"));
    QString banco;
    while (t.next()) {
        const QString chave = t.value(1).toString().toLower();
        const QString nome = Aspas(t.value(0).toString()) + QLatin1Char('.') + Aspas(t.value(1).toString());
        banco = QStringLiteral("%1:%2:%3").arg(db.hostName()).arg(db.port()).arg(t.value(2).toString());
        nomes.insert(chave, nome);
        r.linhas.insert(chave, {});
        if (!t.value(3).toBool()) continue;
        marcas << QStringLiteral("SELECT '%1'::text, count(*), pg_relation_filenode(%2::regclass)::text || ':' || count(*) || ':' || "
                                 "coalesce(md5(string_agg(ctid::text || ':' || xmin::text, ',')), '') FROM %3")
                      .arg(chave, Literal(nome), nome);
    }
    if (marcas.isEmpty()) return r;
    QMap<QString, std::pair<QString, QString>> lidas;  // the tables read now: their mark and row expression
    QStringList partes;
    {
        QSqlQuery m = Executa(db, marcas.join(QStringLiteral(" UNION ALL ")));
        std::lock_guard<std::mutex> trava(g_trava);
        const QHash<QString, TabelaLida>& vistas = g_lidas[banco];
        while (m.next()) {
            const QString chave = m.value(0).toString();
            if (m.value(1).toLongLong() == 0) continue;
            QString linha = QStringLiteral("to_jsonb(t)");
            for (const QString& c : fora.value(chave)) linha += QStringLiteral(" - '%1'").arg(c.toLower());
            const QString marca = m.value(2).toString();
            const auto vista = vistas.constFind(chave);
            if (vista != vistas.cend() && vista->marca == marca && vista->linha == linha) {
                r.linhas.insert(chave, vista->linhas);
                continue;
            }
            lidas.insert(chave, {marca, linha});
            partes << QStringLiteral("SELECT '%1'::text, (SELECT string_agg(x, E'\\x1f' ORDER BY x) FROM (SELECT (%2)::text "
                                     "AS x FROM %3 t) s)")
                          .arg(chave, linha, nomes.value(chave));
        }
    }
    if (partes.isEmpty()) return r;
    QSqlQuery q = Executa(db, partes.join(QStringLiteral(" UNION ALL ")));
    std::lock_guard<std::mutex> trava(g_trava);
    QHash<QString, TabelaLida>& vistas = g_lidas[banco];
    while (q.next()) {
        const QString chave = q.value(0).toString();
        const QStringList linhas = q.value(1).isNull() ? QStringList() : q.value(1).toString().split(QChar(0x1f));
        r.linhas.insert(chave, linhas);
        // rows written between the mark and the read leave a mark that no later snapshot can meet
        const auto& [marca, linha] = lidas[chave];
        vistas.insert(chave, TabelaLida{marca, linha, linhas});
    }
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
