/*
 * Answers the postings' questions about table columns and station settings, keeping what it has
 * read or built in one process-wide cache. Each entry is a string list under a key from Chave, and
 * g_mutex is held only while the cache is touched, not while a query runs. The settings go through
 * AjustesFeitos, which builds a statement from the columns that exist; the LerAjustes variants run
 * or queue it, and AjustesDosValores turns its row into Ajustes by position.
 */
#include "sales/posting/sql_venda.h"

#include "products/estoque.h"

#include <QMap>
#include <QMutex>

namespace UFuncoesVendas::sql {

namespace {

// Guards CacheColunas. It is not recursive, so it must be released before calling another function
// here that locks it, as Comuns does before ColunasCache.
QMutex g_mutex;

QMap<QString, QStringList>& CacheColunas()
{
    static QMap<QString, QStringList> c;
    return c;
}

// Null and unknown text read as false. A PostgreSQL boolean cast to text arrives as "true", a
// character flag as "S".
bool Logico(const Valor& v)
{
    const QString s = Txt(v).trimmed().toUpper();
    return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("S") || s == QLatin1String("1");
}

}  // namespace

QString Chave(QSqlDatabase db, const QString& nome)
{
    // Host, port and database are in the key so that a connection name reopened on another
    // database does not find the old one's entries.
    const QString conexao = db.connectionName(), servidor = db.hostName(), banco = db.databaseName();
    QString r;
    r.reserve(conexao.size() + servidor.size() + banco.size() + nome.size() + 16);
    r += conexao;
    r += QLatin1Char('@');
    r += servidor;
    r += QLatin1Char(':');
    r += QString::number(db.port());
    r += QLatin1Char('/');
    r += banco;
    r += QLatin1Char('/');
    r += nome;
    return r;
}

QStringList Colunas(QSqlDatabase db, const QString& tabela)
{
    const auto r = Q(db,
                     QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ANY (current_schemas(false)) "
                                    "AND table_name = lower($1) ORDER BY ordinal_position"),
                     {tabela});
    QStringList cols;
    for (const auto& l : r.linhas) cols << Txt(l[0]).toLower();
    return cols;
}

QStringList ColunasCache(QSqlDatabase db, const QString& tabela)
{
    // Lower case, as the query compares, so that two spellings of a table share one entry.
    const QString chave = Chave(db, QStringLiteral("colunas/") + tabela.toLower());
    {
        QMutexLocker l(&g_mutex);
        const auto it = CacheColunas().constFind(chave);
        if (it != CacheColunas().constEnd()) return *it;
    }
    const QStringList cols = Colunas(db, tabela);
    // An empty list means the table was not found; it is not kept, so a table created later is
    // seen on the next call.
    if (!cols.isEmpty()) {
        QMutexLocker l(&g_mutex);
        CacheColunas().insert(chave, cols);
    }
    return cols;
}

QStringList Comuns(QSqlDatabase db, const QString& origem, const QString& destino, const QSet<QString>& fora)
{
    // derived once per connection, as the columns it is derived from are read once
    QStringList foraOrdenadas(fora.begin(), fora.end());
    // A QSet has no fixed order; without the sort, equal sets could give different keys.
    foraOrdenadas.sort();
    const QString chave = Chave(db, QStringLiteral("comuns/") + origem.toLower() + QLatin1Char('/') + destino.toLower() +
                                        QLatin1Char('/') + foraOrdenadas.join(QLatin1Char(',')));
    {
        QMutexLocker l(&g_mutex);
        const auto it = CacheColunas().constFind(chave);
        if (it != CacheColunas().constEnd()) return *it;
    }
    const QStringList destLista = ColunasCache(db, destino);
    const QSet<QString> dest(destLista.begin(), destLista.end());
    // The result follows the origin's column order. Names arrive in lower case, so `fora` must
    // hold lower-case names to exclude anything.
    QStringList r;
    for (const QString& c : ColunasCache(db, origem))
        if (!fora.contains(c) && dest.contains(c)) r << c;
    if (!r.isEmpty()) {
        QMutexLocker l(&g_mutex);
        CacheColunas().insert(chave, r);
    }
    return r;
}

QString Lista(const QStringList& cols, const QString& prefixo)
{
    QStringList r;
    for (const QString& c : cols) r << prefixo + c;
    return r.join(QStringLiteral(", "));
}

namespace {

Ajustes AjustesDaLinha(const pgdireto::Resultado& r) { return r.vazio() ? Ajustes() : AjustesDosValores(r.linhas[0]); }

}  // namespace

Ajustes AjustesDosValores(const std::vector<Valor>& l)
{
    Ajustes a;
    // A short row gives the defaults instead of reading past its end.
    if (l.size() < 8) return a;
    // The only flag that defaults to true, so a null must not pass through Logico, which would
    // turn it off. For the others null and default are both false.
    if (l[0]) a.baixarEstoque = Logico(l[0]);
    a.validarQtdUnidadeMedida = Logico(l[1]);
    a.habilitaComissao = Logico(l[2]);
    a.senhaRetirada = Logico(l[3]);
    a.retirarEstoqueOrcamento = Logico(l[4]);
    a.incluirMecanico = Logico(l[5]);
    // Stricter than the flags above: only "S" turns the points on.
    a.pontosAtivos = Txt(l[6]).trimmed().toUpper() == QLatin1String("S");
    a.pontos = Int(l[7]);
    return a;
}

Ajustes LerAjustes(QSqlDatabase db, int estacao) { return AjustesDaLinha(Q(db, SqlAjustes(db), {N(estacao)})); }

void LerAjustes(pgdireto::Lote& lote, int estacao, Ajustes& ajustes)
{
    LerAjustes(lote, SqlAjustes(lote.Banco()), estacao, ajustes);
}

void LerAjustes(pgdireto::Lote& lote, const QString& sql, int estacao, Ajustes& ajustes)
{
    // The callback keeps a reference, so `ajustes` must outlive the sending of the lot; until then
    // it holds its previous values.
    lote.AdicionarPreparado(sql, {N(estacao)}, [&ajustes](const pgdireto::Resultado& r) { ajustes = AjustesDaLinha(r); });
}

namespace {

// The settings' statement, then the expression of each of its values, built once per connection.
QStringList AjustesFeitos(QSqlDatabase db)
{
    struct Campo {
        const char* tabela;
        const char* coluna;
    };
    // The order is a contract: AjustesDosValores reads these by index, and SqlAjusteSenhaRetirada
    // takes the fourth. A new field goes at the end, with the readers changed to match.
    static const Campo campos[] = {
        // The station's sale settings live in parametros_venda.
        {"parametros_venda", "baixar_estoque"},
        {"parametros_produtos", "validar_qtd_unidade_medida"},
        {"parametros_venda", "habilita_comissao"},
        {"parametros_venda", "imprimir_senha_para_retirada"},
        {"parametros_orcamento", "retirar_estoque"},
        {"parametros_venda", "incluir_mecanico"},
        {"programa_pontos", "ativo"},
        {"programa_pontos", "pontos"},
    };
    const QString chave = Chave(db, QStringLiteral("ajustes"));
    {
        QMutexLocker l(&g_mutex);
        const auto it = CacheColunas().constFind(chave);
        if (it != CacheColunas().constEnd() && !it->isEmpty()) return *it;
    }
    {
        // Which of the columns (and of the tables' station columns) exist, in one look-up.
        const auto r = Q(db, QStringLiteral("SELECT lower(table_name) || '.' || lower(column_name) FROM "
                                            "information_schema.columns WHERE table_schema = ANY "
                                            "(current_schemas(false)) AND lower(table_name) IN ('parametros_venda', "
                                            "'parametros_produtos', 'parametros_orcamento', 'programa_pontos')"));
        QSet<QString> existe;
        for (const auto& l : r.linhas) existe.insert(Txt(l[0]));
        QStringList partes;
        for (const Campo& c : campos) {
            const QString t = QString::fromLatin1(c.tabela), col = QString::fromLatin1(c.coluna);
            if (!existe.contains(t + QLatin1Char('.') + col)) {
                // Naming a column that does not exist would fail the whole statement; a null holds
                // its place, so the later values keep their positions.
                partes << QStringLiteral("NULL::text");
                continue;
            }
            // A table with a station column is read for station $1, otherwise its first returned
            // row serves all stations. For example: (SELECT ativo::text FROM programa_pontos WHERE
            // estacao = $1::integer LIMIT 1).
            const bool porEstacao = existe.contains(t + QStringLiteral(".estacao"));
            partes << QStringLiteral("(SELECT %1::text FROM %2%3 LIMIT 1)")
                          .arg(col, t, porEstacao ? QStringLiteral(" WHERE estacao = $1::integer") : QString());
        }
        // The closing condition keeps $1 in the statement even when no expression uses it, since
        // the caller binds one parameter in any case. Entry 0 is the full statement and entries 1
        // to 8 are its expressions.
        const QStringList feitos = QStringList{QStringLiteral("SELECT ") + partes.join(QStringLiteral(", ")) +
                                               QStringLiteral(" WHERE $1::integer IS NOT NULL")} +
                                   partes;
        QMutexLocker l(&g_mutex);
        CacheColunas().insert(chave, feitos);
        return feitos;
    }
}

}  // namespace

QString SqlAjustes(QSqlDatabase db) { return AjustesFeitos(db).value(0); }

// Entry 4 is the fourth field, because entry 0 holds the full statement.
QString SqlAjusteSenhaRetirada(QSqlDatabase db) { return AjustesFeitos(db).value(4); }

QString SqlColunasAjustes(QSqlDatabase db, int estacao)
{
    QString r;
    const QStringList feitos = AjustesFeitos(db);
    // The host statement may use $1 for something else, so the number is written in: for station
    // 3, "$1::integer" becomes "3".
    for (qsizetype i = 1; i < feitos.size(); ++i)
        r += QStringLiteral(", ") + QString(feitos[i]).replace(QStringLiteral("$1::integer"), N(estacao));
    return r;
}

void PrepararAuditoria(QSqlDatabase db)
{
    const QString chave = Chave(db, QStringLiteral("auditoria"));
    {
        QMutexLocker l(&g_mutex);
        if (CacheColunas().contains(chave)) return;
    }
    // Runs outside the lock, and the mark is set only after it returns; if it throws, the next
    // call tries again.
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    QMutexLocker l(&g_mutex);
    // The key alone is the mark, which is why the check above uses contains and not the list's
    // content.
    CacheColunas().insert(chave, {});
}

}  // namespace UFuncoesVendas::sql
