/*
 * Gives the step tests one shared database and short helpers that run SQL on it and ask the
 * server's catalog what is there. BancoVazio makes the database and its named connection on first
 * use and hands the same connection back afterwards, so a test, its helpers and the run's context
 * work in one session. PassoTeste builds the context over that connection, and its SetUp empties
 * the public schema before each test. The catalog held by the context is a snapshot, so tables
 * created later are missing from it until Reler runs.
 */
#include "apoio.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlQuery>

namespace passos_teste {

const esquema::Definicoes& Defs()
{
    static const esquema::Definicoes d = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
    return d;
}

void ExecutorTeste::Executar(QSqlDatabase db, const QString& sql)
{
    // An unset falha lets everything through. A refused command is thrown before it is recorded,
    // so enviados never lists it.
    if (falha && falha(sql)) throw EDatabaseError(QStringLiteral("falha simulada"));
    enviados << sql;
    esquema::Executor::Executar(db, sql);
}

QSqlDatabase BancoVazio()
{
    static const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("passos"), false);
    static const QString nome = QStringLiteral("passos_vazio");
    if (QSqlDatabase::contains(nome)) return QSqlDatabase::database(nome);
    QSqlDatabase db = qvrtest::openConnection(nome, &p);
    // A session setting, so once per connection is enough; it silences notices such as those of
    // DROP ... CASCADE.
    funcoes::ExecuteSQL(QStringLiteral("SET client_min_messages TO warning"), db);
    return db;
}

void Sql(const QString& sql, QSqlDatabase db) { funcoes::ExecuteSQL(sql, db); }

void Sqls(const QStringList& sqls, QSqlDatabase db)
{
    for (const QString& s : sqls) funcoes::ExecuteSQL(s, db);
}

QVariant Valor(const QString& sql, QSqlDatabase db) { return funcoes::ValorSQL(sql, {}, db); }

int Conta(const QString& tabela, QSqlDatabase db) { return Valor(QStringLiteral("SELECT count(*) FROM %1").arg(tabela), db).toInt(); }

QString Tipo(const QString& tabela, const QString& coluna, QSqlDatabase db)
{
    // Callers pass names in upper case while unquoted names are stored in lower case, hence
    // lower(). Columns dropped from a table keep their row in pg_attribute and must be filtered
    // out.
    return funcoes::ValorSQL(QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "WHERE n.nspname = 'public' AND c.relname = lower(:wT) AND a.attname = lower(:wC) "
                                            "AND a.attnum > 0 AND NOT a.attisdropped"),
                             {{QStringLiteral(":wT"), tabela}, {QStringLiteral(":wC"), coluna}}, db)
        .toString();
}

QString Padrao(const QString& tabela, const QString& coluna, QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT pg_get_expr(d.adbin, d.adrelid) FROM pg_attrdef d "
                                            "JOIN pg_class c ON c.oid = d.adrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = d.adnum "
                                            "WHERE n.nspname = 'public' AND c.relname = lower(:wT) AND a.attname = lower(:wC)"),
                             {{QStringLiteral(":wT"), tabela}, {QStringLiteral(":wC"), coluna}}, db)
        .toString();
}

bool Coluna(const QString& tabela, const QString& coluna, QSqlDatabase db) { return !Tipo(tabela, coluna, db).isEmpty(); }

bool Tabela(const QString& tabela, QSqlDatabase db) { return funcoes::TabelaExiste(tabela, db); }

bool Restricao(const QString& tabela, const QString& nome, QSqlDatabase db) { return funcoes::ConstraintExiste(tabela, nome, db); }

bool Visao(const QString& nome, QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM pg_views WHERE schemaname = 'public' AND viewname = lower(:wV)"),
                             {{QStringLiteral(":wV"), nome}}, db)
        .isValid();
}

void TabelaDefinida(const QString& nome, QSqlDatabase db)
{
    const esquema::TabelaDef* t = Defs().Tabela(nome);
    // Leaves only this helper; the calling test goes on without the table.
    ASSERT_NE(t, nullptr) << nome.toStdString();
    QStringList colunas;
    for (const esquema::ColunaDef& c : t->colunas) colunas << c.Definicao(false);
    Sql(QStringLiteral("CREATE TABLE %1 (%2)").arg(t->NomeBanco(QStringLiteral("1")), colunas.join(QStringLiteral(", "))), db);
}

// The connection is declared before the context, so it is ready when the context takes it.
PassoTeste::PassoTeste() : db(BancoVazio()), ctx(Defs(), db, QStringLiteral("1"))
{
    ctx.progresso = &tela;
    ctx.executor = &executor;
}

void PassoTeste::SetUp()
{
    // Dropping the schema also takes views, sequences and constraints left by the previous test.
    Sqls({QStringLiteral("DROP SCHEMA public CASCADE"), QStringLiteral("CREATE SCHEMA public")}, db);
    Reler();
}

void PassoTeste::Reler() { ctx.catalogo = esquema::Catalogo::Ler(db); }

}  // namespace passos_teste
