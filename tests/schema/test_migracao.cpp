// The schema check and the migration run against a real server: from nothing, from the base tables
// only, interrupted and resumed, per station, and two stations at once.
#include "schema/migracao.h"

#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "apoio_esquema.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <thread>

using namespace esquema;
using apoio::Banco;
using apoio::FalhaApos;
using apoio::defs;

namespace {

// Runs a statement on the cluster's maintenance database; false when it failed.
bool adminTenta(const QString& sql, QString* erro = nullptr)
{
    // A connection of its own for each statement, to the maintenance database, because PostgreSQL
    // cannot drop the database a session is connected to. The query is declared after the
    // connection and so is destroyed before it.
    apoio::Conexao c(qvrtest::clusterParams());
    QSqlQuery q(c.db);
    if (q.exec(sql)) return true;
    if (erro) *erro = q.lastError().text();
    return false;
}
void admin(const QString& sql)
{
    // A failure is recorded with EXPECT and not thrown, which lets Copia call this from its
    // destructor.
    QString erro;
    EXPECT_TRUE(adminTenta(sql, &erro)) << sql.toStdString() << ": " << erro.toStdString();
}

// A copy of another test database (which must have no open connection), dropped at the end.
struct Copia {
    qvrtest::DbParams params;
    std::unique_ptr<apoio::Conexao> conexao;
    QSqlDatabase db;
    Copia(const QString& modelo, const QString& sufixo)
    {
        // Host, port and user are the cluster's; only the database name is replaced further down.
        params = qvrtest::clusterParams();
        // a copy of the server's empty template is named after this run, as the models' copies are:
        // two runs of these tests at once on one server each drop only their own
        const QString raiz = modelo == QLatin1String("template0")
                                 ? QStringLiteral("t_template0_%1").arg(QCoreApplication::applicationPid())
                                 : modelo;
        // PostgreSQL cuts names at 63 bytes. Cutting here first keeps the name the connection asks
        // for equal to the one the server stored.
        params.database = (raiz + QLatin1Char('_') + sufixo).left(63);
        // Clears a copy of the same name left behind by a run that was broken off.
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(params.database));
        // The server refuses a template that has sessions of its own, hence the rule that the
        // model's connection is closed. FILE_COPY copies the files of the template as they are.
        admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(params.database, modelo));
        conexao = std::make_unique<apoio::Conexao>(params);
        db = conexao->db;
    }
    ~Copia()
    {
        // This handle shares the connection that conexao owns, so it is let go first. The
        // connection then closes, and only after that is the database dropped.
        db = QSqlDatabase();
        conexao.reset();
        // FORCE may not end an autovacuum worker on the copy (the superuser's): a plain drop cancels it
        if (!adminTenta(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(params.database)))
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(params.database));
    }
    void sql(const QString& s) { funcoes::ExecuteSQL(s, db); }
};

// What a start found and did: whether the check saw the schema behind, how many statements ran,
// and the differences it named.
struct Resultado {
    bool atrasado = false;
    int comandos = 0;
    QStringList diferencas;
};

// The start-up's check and, when behind, the run; errors reach the caller.
Resultado migrar(QSqlDatabase db, const QString& estacao = QStringLiteral("1"), Executor* executor = nullptr)
{
    // Check and run use the same Migracao object, as the program's start does: Executar follows a
    // Verificar on that object.
    Migracao m(defs(), db, estacao);
    m.DefinirExecutor(executor);
    // The lock is taken before the check, not just before the run. Otherwise another station could
    // change the schema between the two and this run would work from a stale picture. It is
    // released when the function ends, also when Executar throws.
    TravaEsquema trava(db);
    Resultado r;
    const Verificacao v = m.Verificar();
    r.atrasado = v.atrasado;
    r.diferencas = v.diferencas;
    // Nothing is run when the check finds no difference. A test that wants a run on a schema
    // already in step has to call Executar itself.
    if (v.atrasado) m.Executar();
    r.comandos = m.Comandos();
    return r;
}

Verificacao verificar(QSqlDatabase db, const QString& estacao = QStringLiteral("1"))
{
    // Takes no lock and starts no run, yet it is not read-only: Verificar itself performs the
    // small corrections of each start, such as moving sequences forward, and some tests below
    // count on that.
    Migracao m(defs(), db, estacao);
    return m.Verificar();
}

// The whole public schema as text: every column with its position, type, nullability and default,
// every constraint with its definition, every index.
QStringList retrato(QSqlDatabase db, bool comPosicao = true)
{
    QStringList out;
    QSqlQuery q(db);
    // Dropped columns are left out, but attnum is not renumbered after a drop. Two databases with
    // the same columns and a different history of drops can therefore differ in these lines.
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT c.relname, a.attnum, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
        "coalesce(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
        "WHERE n.nspname = 'public' AND c.relkind = 'r' ORDER BY 1, 2")))
        << q.lastError().text().toStdString();
    while (q.next())
        out << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                   .arg(q.value(0).toString(), comPosicao ? q.value(1).toString() : QString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT c.relname, con.conname, pg_get_constraintdef(con.oid) FROM pg_constraint con "
        "JOIN pg_class c ON c.oid = con.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' ORDER BY 1, 2")));
    while (q.next()) out << QStringLiteral("K %1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = 'public' ORDER BY indexname")));
    while (q.next()) out << QStringLiteral("I ") + q.value(0).toString();
    // The columns arrive in physical order. With their numbers left out, a plain text sort is what
    // makes two tables with another column order compare equal.
    if (!comPosicao) out.sort();
    return out;
}

QString diferenca(const QStringList& a, const QStringList& b)
{
    QStringList o;
    // Sets make the search quick but forget order and repeats, so two unequal lists can still
    // yield no line here. The check after the loops reports that case.
    const QSet<QString> sa(a.begin(), a.end()), sb(b.begin(), b.end());
    for (const QString& x : a)
        if (!sb.contains(x)) o << QStringLiteral("- ") + x;
    for (const QString& x : b)
        if (!sa.contains(x)) o << QStringLiteral("+ ") + x;
    if (o.isEmpty() && a != b) o << QStringLiteral("(same lines, other order)");
    // At most 40 lines, so that a schema far off does not flood the failure message.
    return o.mid(0, 40).join(QLatin1Char('\n'));
}

// A database of the program made once: migrated from nothing, or holding only the base tables of
// an installation's initial database. Their connections are closed, so they serve as templates.
struct Modelo {
    // The database to copy from. For the empty start it is already migrated; for the base start it
    // still holds the base tables alone, while comandos and retrato describe a migrated copy of
    // it.
    QString banco;
    int comandos = 0;
    QStringList retrato;
    bool atrasadoAntes = false;  // what the check before the run found
};

// The base tables as an installation's initial database has them: only the columns it already
// has, with their keys, without references.
void criaSoTabelasBase(QSqlDatabase db)
{
    QStringList lote;
    for (const TabelaDef& t : defs().Tabelas()) {
        if (t.tipo != TipoTabela::Base) continue;
        QStringList cols;
        // Columns that the migration adds later are skipped, and Definicao(false) drops the
        // references, so the tables can be created in the order of the definitions whichever of
        // them point to each other.
        for (const ColunaDef& c : t.colunas)
            if (c.origem == Origem::Base) cols << c.Definicao(false);
        lote << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nome, cols.join(QStringLiteral(", ")));
    }
    funcoes::ExecuteSQL(lote.join(QStringLiteral(";\n")), db);
}

const Modelo& modeloZero()
{
    // A static local is built at the first call and kept, so the costly run from nothing happens
    // once per process, whichever test asks first. Each test can still be run alone.
    static const Modelo m = [] {
        Banco b(QStringLiteral("modelo_zero"));
        Modelo x;
        x.banco = b.params.database;
        // Asked before the run, while the database is still empty; afterwards the answer could no
        // longer be had.
        x.atrasadoAntes = verificar(b.db).atrasado;
        x.comandos = migrar(b.db).comandos;
        x.retrato = retrato(b.db);
        return x;
    }();
    return m;
}

const Modelo& modeloBase()
{
    static const Modelo m = [] {
        Modelo x;
        {
            // The inner block closes this connection before the copy below is made, since a
            // database with an open session cannot serve as a template.
            Banco b(QStringLiteral("modelo_base"));
            x.banco = b.params.database;
            criaSoTabelasBase(b.db);
        }
        // The migration runs on a copy, which leaves the model itself with the base tables alone.
        // Other tests start from that state.
        Copia c(x.banco, QStringLiteral("ref"));
        x.comandos = migrar(c.db).comandos;
        x.retrato = retrato(c.db);
        return x;
    }();
    return m;
}

QStringList colunasDe(QSqlDatabase db, const QString& tabela)
{
    QStringList out;
    QSqlQuery q(db);
    // The name is compared exactly, so callers pass it in lower case, as the server stores
    // unquoted names. A table that does not exist gives an empty list, which some tests use as the
    // sign of its absence.
    q.exec(QStringLiteral("SELECT column_name || ' ' || data_type FROM information_schema.columns "
                          "WHERE table_schema = 'public' AND table_name = '%1' ORDER BY ordinal_position").arg(tabela));
    while (q.next()) out << q.value(0).toString();
    return out;
}

}  // namespace

TEST(Migracao, BancoVazioChegaATodaTabelaEColunaComSeuTipo)
{
    // the empty database the other cases copy, migrated once: a copy holds what that run left
    const Modelo& zero = modeloZero();
    EXPECT_TRUE(zero.atrasadoAntes);
    EXPECT_GT(zero.comandos, 200);
    // A copy, because this test runs the migration again and must not touch the database the other
    // tests copy.
    Copia b(zero.banco, QStringLiteral("vazio"));

    const Catalogo cat = Catalogo::Ler(b.db);
    int tabelas = 0, colunas = 0;
    for (const TabelaDef& t : defs().Tabelas()) {
        // The tables station 1 should find: base and created ones, and those work tables that are
        // also in the creation list. TMPVENDAS1_* is defined but not in that list, so it must be
        // absent here.
        const bool criada = t.tipo == TipoTabela::Base || t.tipo == TipoTabela::Criada ||
                            (t.estacao() && defs().NaOrdemCriacao(t.nome));
        const TabelaCatalogo* tc = cat.tabela(t.NomeBanco(QStringLiteral("1")));
        if (t.tipo == TipoTabela::Auditoria) {
            // the audit copies too, so that no station needs to make one: their table's columns, then their own
            ASSERT_NE(tc, nullptr) << t.nome.toStdString();
            for (const ColunaDef& c : t.colunas) EXPECT_NE(tc->coluna(c.nome), nullptr) << t.nome.toStdString() << "." << c.nome.toStdString();
            continue;
        }
        // What remains is the legacy kind and the work tables outside the creation list. They must
        // not have been created.
        if (!criada) {
            EXPECT_EQ(tc, nullptr) << t.nome.toStdString();
            continue;
        }
        ASSERT_NE(tc, nullptr) << t.nome.toStdString();
        ++tabelas;
        // The equal count, together with finding each defined column below, rules out columns the
        // definitions do not know.
        EXPECT_EQ(tc->colunas.size(), t.colunas.size()) << t.nome.toStdString();
        for (const ColunaDef& c : t.colunas) {
            const ColunaCatalogo* cc = tc->coluna(c.nome);
            ASSERT_NE(cc, nullptr) << t.nome.toStdString() << "." << c.nome.toStdString();
            ++colunas;
            TipoColuna esperado = c.tipoFinal;
            EXPECT_EQ(cc->tipo, esperado) << t.nome.toStdString() << "." << c.nome.toStdString() << ": "
                                           << cc->tipo.Texto().toStdString() << " / " << esperado.Texto().toStdString();
        }
    }
    // Guards the loop itself: were most tables sorted into a skipped branch, the checks above
    // would pass without having looked at much.
    EXPECT_GT(tabelas, 230);
    EXPECT_GT(colunas, 3400);

    // A second check finds nothing; a second run changes nothing.
    const QStringList depois = retrato(b.db);
    const Verificacao v = verificar(b.db);
    EXPECT_FALSE(v.atrasado) << v.diferencas.join(QLatin1Char('\n')).toStdString();
    // Built by hand because migrar would skip the run on a schema that is in step, and the point
    // here is that a run then issues no statement.
    Migracao m(defs(), b.db, QStringLiteral("1"));
    (void)m.Verificar();
    m.Executar();
    EXPECT_EQ(m.Comandos(), 0);
    EXPECT_EQ(retrato(b.db), depois);
    // The copy looks like the model just after its run, column positions included, so taking the
    // copy lost nothing.
    EXPECT_EQ(depois, zero.retrato);
    std::printf("do zero: %d comandos\n", zero.comandos);
}

TEST(Migracao, SoTabelasBaseChegaAoMesmoResultadoQueDoZero)
{
    const Modelo& zero = modeloZero();
    const Modelo& base = modeloBase();
    EXPECT_GT(base.comandos, zero.comandos);
    // The same tables, columns, types, defaults, keys and indexes; only the physical order of
    // columns may differ.
    QStringList a = zero.retrato, b = base.retrato;
    for (QString& l : a) l.replace(QRegularExpression(QStringLiteral("^C (\\S+) \\d+ ")), QStringLiteral("C \\1 - "));
    for (QString& l : b) l.replace(QRegularExpression(QStringLiteral("^C (\\S+) \\d+ ")), QStringLiteral("C \\1 - "));
    // With the numbers gone the lines still stand in physical order, so both lists are sorted
    // before they are compared.
    a.sort();
    b.sort();
    EXPECT_EQ(a, b) << diferenca(a, b).toStdString();
    // The model's own migrated copy was dropped once it had been recorded, so a new one is
    // migrated here for the check after the run.
    Copia c(base.banco, QStringLiteral("again"));
    (void)migrar(c.db);
    EXPECT_FALSE(verificar(c.db).atrasado);
}

TEST(Migracao, InterrompidaERetomadaTerminaIgual)
{
    struct Caso {
        // A function and not a Modelo, so a model is built when a row first needs it.
        const Modelo* (*modelo)();
        const char* nome;
        double fracao;  // where the failure falls, as a part of the uninterrupted run
        int fixo;       // or this statement, when >= 0
    };
    // Named so that the choice of the starting database below can compare k.modelo with it.
    auto zero = []() { return &modeloZero(); };
    auto base = []() { return &modeloBase(); };
    // The failure falls at the first and second statement, at parts of the way and at the last
    // one, from both starting points, so that no single stage of the run is the only one that can
    // be resumed.
    const Caso casos[] = {
        {zero, "zero_primeiro", 0, 0}, {zero, "zero_segundo", 0, 1}, {zero, "zero_meio", 0.5, -1},
        {zero, "zero_ultimo", 1.0, -1}, {base, "base_primeiro", 0, 0}, {base, "base_quarto", 0.25, -1},
        {base, "base_meio", 0.5, -1}, {base, "base_tres_quartos", 0.75, -1}, {base, "base_ultimo", 1.0, -1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const Modelo& m = *k.modelo();
        // n is the number of statements let through. With 300 in the uninterrupted run, 0.5 gives
        // 150 and 1.0 gives 299: one is taken off there, since letting all 300 through would leave
        // nothing to fail. A fixed number, when given, wins over the fraction.
        const int n = k.fixo >= 0 ? k.fixo : std::max(0, int(m.comandos * k.fracao) - (k.fracao >= 1.0 ? 1 : 0));
        // The run starts from what the model started from: nothing, or the base tables.
        Copia c(k.modelo == zero ? QStringLiteral("template0") : m.banco, QStringLiteral("int_") + QString::fromLatin1(k.nome));
        FalhaApos falha(n);
        EXPECT_THROW(migrar(c.db, QStringLiteral("1"), &falha), EDatabaseError);
        // The broken-off run must leave the schema recognisably behind, or the next start would
        // not resume it. This holds even when just the last statement was missing.
        EXPECT_TRUE(verificar(c.db).atrasado);
        (void)migrar(c.db);
        const QStringList r = retrato(c.db);
        // Compared with the column positions in place: the resumed run has to reach the same
        // physical order as the uninterrupted one.
        EXPECT_EQ(r, m.retrato) << "after " << n << " of " << m.comandos << "\n" << diferenca(m.retrato, r).toStdString();
        EXPECT_FALSE(verificar(c.db).atrasado);
    }
}

TEST(Migracao, CadaEstacaoSoMexeNasSuasTabelas)
{
    Copia c(modeloZero().banco, QStringLiteral("estacoes"));
    // Work tables of both stations as the screens make them: an older layout.
    c.sql(QStringLiteral("CREATE TABLE TmpVendas1_1 AS (SELECT NUMERO, EMISSAO FROM vendas1 WHERE 1 = -1)"));
    c.sql(QStringLiteral("CREATE TABLE TmpVendas1_2 AS (SELECT NUMERO, EMISSAO FROM vendas1 WHERE 1 = -1)"));
    // A row whose survival is counted later, to show that station 2's run did not recreate or
    // empty the table.
    c.sql(QStringLiteral("INSERT INTO tmpcaimov4_1 (vencimento, valor) VALUES (DATE '2024-01-02', 10.5)"));
    // Puts station 1 behind in a table the migration itself makes, next to the old layout of its
    // sale header table.
    c.sql(QStringLiteral("ALTER TABLE tmpcaimov5_1 DROP COLUMN obs"));
    // Recorded after the changes above, so the comparison further down is with the state in which
    // station 1 left its tables.
    const QStringList cx4 = colunasDe(c.db, QStringLiteral("tmpcaimov4_1"));
    const QStringList cx5 = colunasDe(c.db, QStringLiteral("tmpcaimov5_1"));
    // A third station must not be told about station 1's old table, as it could do nothing about
    // it.
    EXPECT_FALSE(verificar(c.db, QStringLiteral("3")).diferencas.join(QLatin1Char(' ')).contains(QLatin1String("tmpvendas1_1")));

    const Resultado r2 = migrar(c.db, QStringLiteral("2"));
    EXPECT_TRUE(r2.atrasado);
    // Station 2 has its receipt work tables and its sale header table in step.
    EXPECT_FALSE(colunasDe(c.db, QStringLiteral("tmpcaimov4_2")).isEmpty());
    EXPECT_EQ(colunasDe(c.db, QStringLiteral("tmpcaimov5_2")).size(), defs().Tabela(QStringLiteral("TMPCAIMOV5_*"))->colunas.size());
    EXPECT_GT(colunasDe(c.db, QStringLiteral("tmpvendas1_2")).size(), 50);
    // Station 1's tables are untouched.
    EXPECT_EQ(colunasDe(c.db, QStringLiteral("tmpvendas1_1")).size(), 2);
    EXPECT_EQ(colunasDe(c.db, QStringLiteral("tmpcaimov4_1")), cx4);
    EXPECT_EQ(colunasDe(c.db, QStringLiteral("tmpcaimov5_1")), cx5);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpcaimov4_1"), {}, c.db).toInt(), 1);
    EXPECT_FALSE(verificar(c.db, QStringLiteral("2")).atrasado);
    // Station 1 finds its own tables behind and brings them in step.
    const Verificacao v1 = verificar(c.db, QStringLiteral("1"));
    EXPECT_TRUE(v1.atrasado);
    // The dot after the table name asks for a difference in one of its columns, since a message
    // that the whole table is missing would not contain it.
    EXPECT_TRUE(v1.diferencas.join(QLatin1Char('\n')).contains(QLatin1String("TmpVendas1_1."), Qt::CaseInsensitive));
    (void)migrar(c.db, QStringLiteral("1"));
    EXPECT_TRUE(colunasDe(c.db, QStringLiteral("tmpcaimov5_1")).contains(QStringLiteral("obs character varying")));
    EXPECT_FALSE(verificar(c.db, QStringLiteral("1")).atrasado);
}

TEST(Migracao, DuasEstacoesAoMesmoTempo)
{
    Banco b(QStringLiteral("duas"));
    const qvrtest::DbParams p = b.params;
    std::atomic<int> erros{0};
    // Sized in advance so that each thread writes to its own element, with no resizing and no
    // lock. The texts are read after both joins.
    std::vector<std::string> mensagens(2);
    auto estacao = [&](int i) {
        const QString nome = QStringLiteral("schema_thread_%1").arg(i);
        {
            // The connection is made inside the thread, as Qt allows a connection to be used only
            // by the thread that created it. Each thread therefore needs its own connection name
            // as well.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
            db.setHostName(p.host);
            db.setPort(p.port);
            db.setUserName(p.user);
            db.setPassword(p.password);
            db.setDatabaseName(p.database);
            // An exception that left the thread's function would end the whole process, so errors
            // are counted and kept as text.
            try {
                if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
                (void)migrar(db, QString::number(i + 1));
                // Each station checks its own view straight after its run, possibly while the
                // other is at work. The lock in migrar has them take turns: whoever waits makes
                // its check after the other has finished.
                if (verificar(db, QString::number(i + 1)).atrasado) throw std::runtime_error("still behind");
            } catch (const std::exception& e) {
                ++erros;
                mensagens[i] = e.what();
            }
            db.close();
        }
        // Outside the inner block, so the handle is gone before the connection is removed; Qt
        // warns when one is still in use.
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread t1(estacao, 0), t2(estacao, 1);
    t1.join();
    t2.join();
    EXPECT_EQ(erros.load(), 0) << mensagens[0] << " / " << mensagens[1];
    EXPECT_FALSE(verificar(b.db, QStringLiteral("1")).atrasado);
    EXPECT_FALSE(verificar(b.db, QStringLiteral("2")).atrasado);
}

TEST(Migracao, TravaImpedeOutraEstacao)
{
    // The lock belongs to the database: a second connection to it cannot take it.
    Banco a(QStringLiteral("trava"));
    // The attempt needs a second session. PostgreSQL lets a session take an advisory lock it
    // already holds once more, so asking on the same connection would prove nothing.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("schema_trava_outra"), &a.params);
    // pg_try_advisory_lock answers at once where the plain form would wait for ever. A lock it
    // does get is given back, so the question leaves nothing behind.
    auto tenta = [&]() {
        const bool ok = funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(:k)"), {{QStringLiteral(":k"), TravaEsquema::kChave}}, outra).toBool();
        if (ok) funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_unlock(:k)"), {{QStringLiteral(":k"), TravaEsquema::kChave}}, outra);
        return ok;
    };
    {
        // The inner block ends the life of the lock object, and with it the lock, before the
        // second attempt.
        TravaEsquema t(a.db);
        EXPECT_FALSE(tenta());
    }
    EXPECT_TRUE(tenta());
    outra.close();
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("schema_trava_outra"));
}

TEST(Migracao, EstacaoSoComAlgarismos)
{
    struct Caso {
        const char* estacao;
        bool aceita;
        const char* tabela;
    };
    // The number becomes part of table names inside SQL text, so anything but a short run of plain
    // digits is refused. Surrounding blanks are trimmed (" 12 " gives tmpcaimov4_12), while a
    // sign, an underscore, ten digits, a non-ASCII character or an empty text are not accepted.
    const Caso casos[] = {
        {"1", true, "tmpcaimov4_1"}, {" 12 ", true, "tmpcaimov4_12"}, {"", false, ""}, {"1; DROP TABLE vendas1", false, ""},
        {"1a", false, ""}, {"-1", false, ""}, {"1_2", false, ""}, {"1234567890", false, ""}, {"\xd9\xa3", false, ""},
    };
    Banco b(QStringLiteral("estacao_valida"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estacao);
        if (!c.aceita) {
            // The refusal comes from the constructor, so no object exists that could run
            // statements with such a station.
            EXPECT_THROW(Migracao(defs(), b.db, QString::fromUtf8(c.estacao)), std::invalid_argument);
            continue;
        }
        Migracao m(defs(), b.db, QString::fromUtf8(c.estacao));
        EXPECT_EQ(m.Contexto().NomeBanco(*defs().Tabela(QStringLiteral("TMPCAIMOV4_*"))), QString::fromLatin1(c.tabela));
    }
}

TEST(Migracao, VerificacaoVeQualquerDiferenca)
{
    struct Caso {
        const char* nome;
        const char* sql;
        bool atrasado;
        const char* motivo;
    };
    // The rows with false are differences the check does not report: a column that belongs to the
    // table's creation, another station's table, and a misnamed column that the check renames
    // itself. In the last row the check removes the varchar situacao and then reports the column
    // as missing.
    const Caso casos[] = {
        {"coluna", "ALTER TABLE vendas2 DROP COLUMN ncm", true, "coluna VENDAS2.NCM não existe"},
        {"tabela", "DROP TABLE bens", true, "tabela BENS não existe"},
        {"referencia", "ALTER TABLE vendas4 DROP CONSTRAINT vendas4_numero_fkey", true, "referência VENDAS4 (NUMERO) a VENDAS1"},
        {"chave_nomeada", "ALTER TABLE nota_importacao DROP CONSTRAINT nota_importacao_numero_loja_fkey", true, "NOTA_IMPORTACAO (NUMERO, LOJA)"},
        // a key lost is put back, and the references that stood on it with it
        {"chave_primaria", "ALTER TABLE produtos DROP CONSTRAINT produtos_pkey CASCADE", true, "chave primária de produtos (codigo) não existe"},
        {"chave_unica", "ALTER TABLE nfce_documentos DROP CONSTRAINT nfce_documentos_chave_key", true, "chave única de nfce_documentos (chave) não existe"},
        {"obsoleta", "ALTER TABLE vendas1 ADD COLUMN obs VARCHAR(10)", true, "coluna obsoleta vendas1.OBS"},
        {"estacao", "ALTER TABLE tmpcaimov5_1 DROP COLUMN dados", true, "TMPCAIMOV5_1.DADOS"},
        {"coluna_da_criacao", "ALTER TABLE bens DROP COLUMN nome_prnc", false, ""},
        {"outra_estacao", "CREATE TABLE tmpcaimov4_7 (pk integer)", false, ""},
        {"renomeia_sempre", "ALTER TABLE vendas_formas_pagamentos RENAME COLUMN id_grupo_forma_pagamento TO id_group_forma_pagamento", false, ""},
        {"situacao_de_outro_tipo", "CREATE TABLE tmpvendas6_1 (pk serial primary key, situacao varchar(5))", true, "TMPVENDAS6_1.situacao"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A fresh copy for each row, so that one row's damage cannot hide or cause the difference
        // expected of the next.
        Copia c(modeloZero().banco, QString::fromLatin1(k.nome));
        c.sql(QString::fromUtf8(k.sql));
        const Verificacao v = verificar(c.db);
        EXPECT_EQ(v.atrasado, k.atrasado) << v.diferencas.join(QLatin1Char('\n')).toStdString();
        if (k.atrasado) {
            EXPECT_TRUE(v.diferencas.join(QLatin1Char('\n')).contains(QString::fromUtf8(k.motivo), Qt::CaseInsensitive))
                << v.diferencas.join(QLatin1Char('\n')).toStdString();
        }
        (void)migrar(c.db);
        // Asked for the unreported rows too: a run that had nothing to do must not make the schema
        // look behind.
        EXPECT_FALSE(verificar(c.db).atrasado);
    }
    // The two statements of every start.
    Copia c(modeloZero().banco, QStringLiteral("sempre"));
    c.sql(QStringLiteral("ALTER TABLE vendas_formas_pagamentos RENAME COLUMN id_grupo_forma_pagamento TO id_group_forma_pagamento"));
    c.sql(QStringLiteral("CREATE TABLE tmpvendas6_1 (pk serial primary key, situacao varchar(5))"));
    (void)verificar(c.db);
    // No run has happened yet, so the check alone did the renaming.
    EXPECT_TRUE(colunasDe(c.db, QStringLiteral("vendas_formas_pagamentos")).contains(QStringLiteral("id_grupo_forma_pagamento integer")));
    // The column of the other type is gone and nothing has replaced it; the run that follows adds
    // it as integer.
    EXPECT_EQ(colunasDe(c.db, QStringLiteral("tmpvendas6_1")), QStringList{QStringLiteral("pk integer")});
    (void)migrar(c.db);
    EXPECT_TRUE(colunasDe(c.db, QStringLiteral("tmpvendas6_1")).contains(QStringLiteral("situacao integer")));
}

// A key the database lost over rows that break it is refused on every start, naming the rows, and
// does not keep the schema behind; once the rows are corrected the next start puts it back.
TEST(Migracao, ChavePerdidaSobreLinhasQueAQuebramEsperaACorrecao)
{
    struct Caso {
        const char* nome;
        const char* quebra;
        const char* recusa;
        const char* corrige;
        const char* chave;  // the constraint back afterwards: table and kind
    };
    // In the first row two products share the code 1 once the key is dropped. In the second an
    // instalment names sale 999, which does not exist. The refusal must tell how many rows are in
    // the way and which value they hold.
    const Caso casos[] = {
        {"repetidos",
         "ALTER TABLE produtos DROP CONSTRAINT produtos_pkey CASCADE; "
         "INSERT INTO produtos (codigo, nome, preco_vista) VALUES (1, 'PRIMEIRO', 10.00), (1, 'SEGUNDO', 0.01)",
         "A chave primária de produtos (codigo) não pôde ser refeita: 2 linhas com codigo = 1. Corrija essas linhas para "
         "que ela seja refeita.",
         "DELETE FROM produtos WHERE nome = 'SEGUNDO'", "produtos p"},
        {"sem_a_venda",
         "ALTER TABLE vendas4 DROP CONSTRAINT vendas4_numero_fkey; INSERT INTO vendas4 (numero, valor) VALUES (999, 1)",
         "A referência de vendas4 (numero) a vendas1 não pôde ser refeita: 1 linha com numero = 999 sem vendas1. Corrija "
         "essas linhas para que ela seja refeita.",
         "DELETE FROM vendas4 WHERE numero = 999", "vendas4 f"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Copia c(modeloZero().banco, QString::fromLatin1(k.nome));
        c.sql(QString::fromUtf8(k.quebra));
        // Splits "produtos p" into the table and PostgreSQL's constraint kind, p for a primary key
        // and f for a foreign one, and counts those of that kind on the table.
        auto constraints = [&] {
            const QStringList t = QString::fromLatin1(k.chave).split(u' ');
            return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conrelid = :t::regclass AND "
                                                    "contype = :k"),
                                     {{QStringLiteral(":t"), t[0]}, {QStringLiteral(":k"), t[1]}}, c.db)
                .toInt();
        };
        // Counted after the key was dropped. The table may have other keys of the same kind, so
        // the end of the case expects one more than this and not a fixed number.
        const int antes = constraints();
        // The first round checks and stops there; the second also runs. The answer of the check
        // must be the same both times.
        for (int inicio = 0; inicio < 2; ++inicio) {
            Migracao m(defs(), c.db, QStringLiteral("1"));
            QStringList alertas;
            m.DefinirAlerta([&](const QString& a) { alertas << a; });
            TravaEsquema trava(c.db);
            const Verificacao v = m.Verificar();
            EXPECT_FALSE(v.atrasado) << v.diferencas.join(QLatin1Char('\n')).toStdString();
            // The refused key goes into a list of its own and not into the differences, so a key
            // that cannot be made does not cause a run at each start.
            EXPECT_EQ(v.chavesImpedidas, QStringList{QString::fromUtf8(k.recusa)});
            // nothing is told while the schema's lock keeps the other stations waiting
            EXPECT_TRUE(alertas.isEmpty());
            // a run (for another reason) tells it at its end, and still leaves nothing behind
            if (inicio == 1) {
                m.Executar();
                EXPECT_EQ(alertas, QStringList{QString::fromUtf8(k.recusa)});
            }
        }
        c.sql(QString::fromUtf8(k.corrige));
        const Verificacao v = verificar(c.db);
        // Once the rows allow it the same key counts as an ordinary difference, which is what
        // makes the next start put it back.
        EXPECT_TRUE(v.atrasado);
        EXPECT_TRUE(v.chavesImpedidas.isEmpty());
        (void)migrar(c.db);
        // CASCADE also dropped references held by other tables, but those are not counted here:
        // conrelid is the table that owns the constraint.
        EXPECT_EQ(constraints(), antes + 1);
        EXPECT_FALSE(verificar(c.db).atrasado);
    }
}

namespace {

// A key step of a later release, for the tests: gives NOTA1 its key (NUMERO, LOJA).
class ChaveNota1 : public EtapaMigracao {
public:
    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override
    {
        const TabelaCatalogo* t = ctx.catalogo.tabela(QStringLiteral("nota1"));
        // Nothing is pending when the table does not exist or already has the key, so the step can
        // be asked at any start, before or after its work is done.
        if (!t || t->temChaveUnica({QStringLiteral("numero"), QStringLiteral("loja")})) return false;
        motivos->append(QStringLiteral("NOTA1 sem a chave (NUMERO, LOJA)"));
        return true;
    }
    void Executar(ContextoMigracao& ctx) override
    {
        // Asks again at the time of the run, because the table may have changed since the check.
        // Called without need, the step then does nothing.
        QStringList motivos;
        if (!Pendente(ctx, &motivos)) return;
        // The old key goes first, since a table can have one primary key only. This is also why
        // the step has to describe the whole key anew.
        ctx.Executar(QStringLiteral("ALTER TABLE NOTA1 DROP CONSTRAINT NOTA1_PKEY ; ALTER TABLE NOTA1 ADD CONSTRAINT NEW_NOTA1_PKEY PRIMARY KEY( NUMERO, LOJA ) ;"));
        // The statement changes the server but not the catalogue held in memory. The new key is
        // entered by hand so that later parts of the same run see it and can make the references
        // that depend on it.
        ChaveCatalogo k;
        k.nome = QStringLiteral("new_nota1_pkey");
        k.unica = k.primaria = true;
        k.colunas = QStringList{QStringLiteral("numero"), QStringLiteral("loja")};
        ctx.catalogo.removerColuna(QStringLiteral("nota1"), QStringLiteral("__nenhuma__"));
        TabelaCatalogo t = *ctx.catalogo.tabela(QStringLiteral("nota1"));
        // The single-column key was dropped on the server, so it must not stay in this copy next
        // to the new one.
        t.chaves.clear();
        t.chaves << k;
        ctx.catalogo.adicionarTabela(t);
    }
};

bool temEstrangeira(QSqlDatabase db, const QString& tabela, const QString& nome)
{
    // The cast to regclass fails for a table that does not exist, so callers name existing tables.
    // The constraint's name is compared in lower case on both sides.
    return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE contype = 'f' AND conrelid = :t::regclass "
                                            "AND lower(conname) = lower(:n)"),
                             {{QStringLiteral(":t"), tabela}, {QStringLiteral(":n"), nome}}, db)
               .toInt() == 1;
}

}  // namespace

TEST(Migracao, NotaImportacaoEsperaAChaveDaNota1)
{
    // An older database: NOTA1 with the single-column key of its creation statement and no LOJA.
    Copia c(modeloBase().banco, QStringLiteral("nota_importacao"));
    // This key covers NUMERO alone. A reference to (NUMERO, LOJA) needs a unique key over both
    // columns, and without one the server refuses to create it.
    c.sql(QStringLiteral("CREATE TABLE NOTA1 (NUMERO SERIAL PRIMARY KEY, EMISSAO DATE)"));
    // Without a key step the run creates the table, leaves its reference for later, and succeeds.
    (void)migrar(c.db);
    EXPECT_FALSE(colunasDe(c.db, QStringLiteral("nota_importacao")).isEmpty());
    EXPECT_FALSE(temEstrangeira(c.db, QStringLiteral("nota_importacao"), QStringLiteral("nota_importacao_numero_loja_fkey")));
    // A reference that waits for its target key does not count as a difference; otherwise this
    // database would be found behind at each start with no way to catch up.
    EXPECT_FALSE(verificar(c.db).atrasado);
    // With the key step, the references to NOTA1 (NUMERO, LOJA) follow it in the same run.
    Migracao m(defs(), c.db, QStringLiteral("1"));
    // The step is put in place before Verificar, because its pending work is what makes this
    // schema, in step a moment ago, count as behind.
    m.etapas.criaConstraint = std::make_shared<ChaveNota1>();
    TravaEsquema trava(c.db);
    ASSERT_TRUE(m.Verificar().atrasado);
    m.Executar();
    // The three references are made in the run that creates the key they need, not at the
    // following start.
    EXPECT_TRUE(temEstrangeira(c.db, QStringLiteral("nota_importacao"), QStringLiteral("nota_importacao_numero_loja_fkey")));
    EXPECT_TRUE(temEstrangeira(c.db, QStringLiteral("nota2"), QStringLiteral("new_nota2_numero_fkey")));
    EXPECT_TRUE(temEstrangeira(c.db, QStringLiteral("retirada_produto_lote"), QStringLiteral("new_retirada_produto_lote_fkey")));
    EXPECT_FALSE(verificar(c.db).atrasado);
}

namespace {

class FalhaNoLog : public Executor {
public:
    int falhas = 0;
    void Executar(QSqlDatabase db, const QString& sql) override
    {
        // Refuses the addition of a column to LOG and passes all other statements on. The match is
        // on the exact start of the text, so it depends on how the migration writes this
        // statement.
        if (sql.startsWith(QLatin1String("ALTER TABLE LOG ADD COLUMN"))) {
            ++falhas;
            throw EDatabaseError(QStringLiteral("recusada"));
        }
        Executor::Executar(db, sql);
    }
};

}  // namespace

TEST(Migracao, ColunasDoLogAvisamESeguem)
{
    Copia c(modeloBase().banco, QStringLiteral("log"));
    QStringList cols;
    // LOG is made with the columns of its creation alone, so the ones added later are missing and
    // the run has to try them.
    for (const ColunaDef& col : defs().Tabela(QStringLiteral("LOG"))->colunas)
        if (col.origem == Origem::Criacao) cols << col.Definicao();
    c.sql(QStringLiteral("CREATE TABLE LOG (%1)").arg(cols.join(QStringLiteral(", "))));
    Migracao m(defs(), c.db, QStringLiteral("1"));
    FalhaNoLog falha;
    QStringList alertas;
    m.DefinirExecutor(&falha);
    m.DefinirAlerta([&](const QString& a) { alertas << a; });
    ASSERT_TRUE(m.Verificar().atrasado);
    try {
        // The run goes through to its end and only then throws, with the names of the columns
        // still missing.
        m.Executar();
        ADD_FAILURE() << "the run ended without reporting the missing LOG columns";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("LOG.CODIGO_USUARIO"))) << e.what();
    }
    // One attempt and one alert, although LOG lacks more than one column: after the first refusal
    // the rest of LOG is left for another run.
    EXPECT_EQ(falha.falhas, 1);
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Erro ao Criar Coluna na Tabela LOG")});
    // The pass went on with the tables after LOG.
    EXPECT_TRUE(colunasDe(c.db, QStringLiteral("tab_grupos_formas_pagamentos")).contains(QStringLiteral("versao integer")));
    EXPECT_TRUE(colunasDe(c.db, QStringLiteral("grupo")).contains(QStringLiteral("imagem bytea")));
    // The next run adds them.
    (void)migrar(c.db);
    // The migrar call uses the normal executor, so the columns refused before now go in.
    EXPECT_TRUE(colunasDe(c.db, QStringLiteral("log")).contains(QStringLiteral("nome_usuario character varying")));
}

TEST(Migracao, Parc36AlargaADescricao)
{
    struct Caso {
        const char* nome;
        int parcelas;
        const char* tamanhoDepois;
    };
    // The widening is tied to PARC36 being absent. With 0 or 35 of the columns present it is still
    // missing and DESCRICAO grows to 250; with all 36 there the width stays at 60.
    const Caso casos[] = {{"faltam_todas", 0, "250"}, {"falta_a_36", 35, "250"}, {"tem_36", 36, "60"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Copia c(modeloBase().banco, QString::fromLatin1(k.nome));
        // Sets a known width, so that a later 250 can come only from the run and an unchanged 60
        // shows that it left the column alone.
        c.sql(QStringLiteral("ALTER TABLE PARCELAS ALTER COLUMN DESCRICAO TYPE VARCHAR(60)"));
        for (int i = 1; i <= k.parcelas; ++i) c.sql(QStringLiteral("ALTER TABLE PARCELAS ADD COLUMN PARC%1 NUMERIC(3,0)").arg(i));
        (void)migrar(c.db);
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                                   "WHERE table_name = 'parcelas' AND column_name = 'descricao'"),
                                    {}, c.db)
                      .toString(),
                  QString::fromLatin1(k.tamanhoDepois));
        // PARC1 to PARC36 and DESCRICAO make 37, however many were there before.
        EXPECT_EQ(colunasDe(c.db, QStringLiteral("parcelas")).size(), 37);
    }
}

TEST(Migracao, CodigoDoGrupoConverteOsNomes)
{
    Copia c(modeloBase().banco, QStringLiteral("grupos"));
    c.sql(QStringLiteral("CREATE TABLE GRUPO (CODIGO SERIAL NOT NULL PRIMARY KEY, NOME VARCHAR(25))"));
    c.sql(QStringLiteral("CREATE TABLE SUBGRUPO (CODIGO SERIAL NOT NULL PRIMARY KEY, NOME VARCHAR(25), GRUPO VARCHAR(25))"));
    // The serial gives the codes 1 to 3 in this order, so LIMPEZA exists twice, as 2 and 3.
    c.sql(QStringLiteral("INSERT INTO GRUPO (NOME) VALUES ('BEBIDAS'), ('LIMPEZA'), ('LIMPEZA')"));
    // The first name matches once its blanks are trimmed. The second differs in case and must find
    // no group.
    c.sql(QStringLiteral("INSERT INTO SUBGRUPO (NOME, GRUPO) VALUES ('SUCOS', ' BEBIDAS '), ('AVULSO', 'bebidas')"));
    // Three outcomes: a name with one group, a name shared by two groups, and a name that no group
    // has.
    c.sql(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, GRUPO) VALUES (1, 'A', 'BEBIDAS'), (2, 'B', 'LIMPEZA'), (3, 'C', 'OUTRO')"));
    (void)migrar(c.db);
    QSqlQuery q(c.db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT nome, codigo_grupo FROM subgrupo ORDER BY codigo")));
    std::map<QString, QVariant> sub;
    while (q.next()) sub[q.value(0).toString()] = q.value(1);
    EXPECT_EQ(sub[QStringLiteral("SUCOS")].toInt(), 1);
    EXPECT_TRUE(sub[QStringLiteral("AVULSO")].isNull());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT codigo, codigo_grupo, grupo FROM produtos ORDER BY codigo")));
    std::vector<std::pair<QVariant, QString>> prod;
    while (q.next()) prod.emplace_back(q.value(1), q.value(2).toString());
    ASSERT_EQ(prod.size(), 3u);
    EXPECT_EQ(prod[0].first.toInt(), 1);
    EXPECT_EQ(prod[1].first.toInt(), 2);  // two groups of that name: the lower code
    EXPECT_TRUE(prod[2].first.isNull());
    // The old text is emptied even where no group was found, so the name OUTRO does not survive
    // the conversion.
    EXPECT_EQ(prod[2].second, QString());
    // A second run does not convert again.
    c.sql(QStringLiteral("UPDATE produtos SET grupo = 'OUTRO' WHERE codigo = 3"));
    (void)migrar(c.db);
    // Had the conversion run again it would have emptied this text as it did the first time.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT grupo FROM produtos WHERE codigo = 3"), {}, c.db).toString(), QStringLiteral("OUTRO"));
}

TEST(Migracao, NaoNuloSemPadraoNumaTabelaComLinhas)
{
    // A column the pass adds as NOT NULL without a default: NOT NULL on an empty table; on a table
    // with rows the column is added without it (the rows get a null) and the run goes on.
    const TabelaDef* t = nullptr;
    const ColunaDef* col = nullptr;
    // Takes the first suitable column from the definitions instead of a fixed name, so the test
    // keeps working when tables change. The clause must be exactly NOT NULL: one with a default
    // would fill the existing rows and not show the case.
    for (const TabelaDef& x : defs().Tabelas())
        for (const ColunaDef& c : x.colunas)
            if (!t && c.origem == Origem::Adicionada && c.clausula == QLatin1String("NOT NULL") && x.tipo == TipoTabela::Criada) {
                t = &x;
                col = &c;
            }
    ASSERT_NE(t, nullptr);
    for (bool comLinhas : {false, true}) {
        SCOPED_TRACE(comLinhas);
        Copia c(modeloZero().banco, comLinhas ? QStringLiteral("nn_linhas") : QStringLiteral("nn_vazia"));
        // Starts from a migrated copy and takes the column away, which leaves it as the addition
        // the run has to make.
        c.sql(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t->nome, col->nome));
        if (comLinhas) {
            // INSERT DEFAULT VALUES would fail on the table's other mandatory columns, so they are
            // loosened first. The primary key is left as it is, since PostgreSQL does not allow a
            // null there, and the column under test has already been dropped.
            for (const ColunaDef& o : t->colunas)
                if (&o != col && o.clausula.contains(QLatin1String("NOT NULL")) && !o.clausula.contains(QLatin1String("PRIMARY")))
                    c.sql(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP NOT NULL").arg(t->nome, o.nome));
            c.sql(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t->nome));
        }
        (void)migrar(c.db);
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT is_nullable FROM information_schema.columns WHERE table_name = lower(:t) "
                                                   "AND column_name = lower(:c)"),
                                    {{QStringLiteral(":t"), t->nome}, {QStringLiteral(":c"), col->nome}}, c.db)
                      .toString(),
                  comLinhas ? QStringLiteral("YES") : QStringLiteral("NO"));
        // The column left nullable is accepted as it is; reporting it would find the schema behind
        // at each start while the rows still hold nulls.
        EXPECT_FALSE(verificar(c.db).atrasado);
    }
}

TEST(Migracao, SeisColunasDoCteNuncaEntram)
{
    const char* colunas[] = {"codigo_cidade_origem_prestacao", "nome_cidade_origem_prestacao", "estado_origem_prestacao",
                             "codigo_cidade_destino_prestacao", "nome_cidade_destino_prestacao", "ESTADO_DESTINO_PRESTACAO"};
    const TabelaDef* cte = defs().Tabela(QStringLiteral("CTE"));
    ASSERT_NE(cte, nullptr);
    Copia c(modeloZero().banco, QStringLiteral("cte"));
    // Looks at the migrated database as well as at the definitions, so a step that added one of
    // these columns by a statement of its own would be noticed too.
    const QStringList noBanco = colunasDe(c.db, QStringLiteral("cte"));
    for (const char* n : colunas) {
        EXPECT_EQ(cte->coluna(QString::fromLatin1(n)), nullptr) << n;
        EXPECT_FALSE(noBanco.join(QLatin1Char(' ')).contains(QString::fromLatin1(n), Qt::CaseInsensitive)) << n;
    }
}

// On a protected database (the shop's tables the owner's, scripts/protecao-loja.sql) a station finding
// the schema behind cannot bring it up: the server refuses, the structure stays as it was, and the
// message says to run the migration as the owner.
TEST(Migracao, EstacaoSemODonoDizComoAtualizar)
{
    const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("sem_dono"), true);
    apoio::Conexao c(p);
    // Asks the server whether this user has the rights of the owner of vendedores. If so nothing
    // would be refused and the case cannot be shown, so the test is skipped and not failed.
    if (funcoes::ValorSQL(QStringLiteral("SELECT pg_has_role(current_user, relowner, 'USAGE') FROM pg_class "
                                         "WHERE oid = 'vendedores'::regclass"),
                          {}, c.db)
            .toBool())
        GTEST_SKIP() << "banco modelo sem a proteção da loja";
    // Done as the administrator, because the station's user may not alter the table. It gives the
    // check something to find.
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE vendedores DROP COLUMN nascimento"), &p);
    Migracao m(defs(), c.db, QStringLiteral("1"));
    ASSERT_TRUE(m.Verificar().atrasado);
    QString erro;
    try {
        m.Executar();
        ADD_FAILURE() << "a estação mudou a estrutura";
    } catch (const std::exception& e) {
        erro = TextoDoErro(e);
    }
    // The server's own English words, which also tell MensagemErroMigracao that ownership was the
    // cause. A server that reports in another language would not match here.
    EXPECT_TRUE(erro.contains(QStringLiteral("must be owner"))) << erro.toStdString();
    EXPECT_FALSE(funcoes::CampoExiste(QStringLiteral("vendedores"), QStringLiteral("nascimento"), c.db));
    const QString m2 = MensagemErroMigracao(erro, p.user);
    // The owner's role is derived from the station's user by adding _dono, so the advice can be
    // followed as it is written.
    EXPECT_TRUE(m2.contains(QStringLiteral("rode o qvr-migrate conectado como o dono (-ub %1_dono").arg(p.user))) << m2.toStdString();
    // any other failure keeps only the general words
    EXPECT_FALSE(MensagemErroMigracao(QStringLiteral("relation \"x\" does not exist"), p.user).contains(QStringLiteral("qvr-migrate")));
}

// Every sequence behind a serial column hands out numbers past the rows already there: after the run
// (its seeds write some keys of their own) and again at each start's check, after rows were written
// with their own keys (as the NF-e form writes its items).
TEST(Migracao, SequenciasComecamDepoisDasLinhas)
{
    const Modelo& zero = modeloZero();
    Copia b(zero.banco, QStringLiteral("sequencias"));
    const auto atrasadas = [&] {
        QStringList out;
        QSqlQuery q(b.db);
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT c.relname, a.attname, pg_get_serial_sequence(quote_ident(c.relname), a.attname) FROM pg_attrdef d "
            "JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum AND NOT a.attisdropped "
            "JOIN pg_class c ON c.oid = d.adrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = 'public' AND c.relkind = 'r' AND pg_get_expr(d.adbin, d.adrelid) LIKE '%nextval%' ORDER BY 1, 2")));
        // The rows are copied out first, and the queries on each table and its sequence are then
        // made from this list.
        std::vector<std::array<QString, 3>> colunas;
        while (q.next()) colunas.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        for (const auto& [tabela, coluna, seq] : colunas) {
            // pg_get_serial_sequence gives null for a default whose sequence does not belong to
            // the column; such a column is passed over.
            if (seq.isEmpty()) continue;
            QSqlQuery m(b.db);
            // A sequence not used yet hands out last_value itself, a used one the number after it:
            // with last_value 1 the next number is 1 before the first use and 2 after it.
            EXPECT_TRUE(m.exec(QStringLiteral("SELECT (SELECT max(%1)::bigint FROM %2), (SELECT CASE WHEN is_called THEN last_value + 1 "
                                              "ELSE last_value END FROM %3)")
                                   .arg(coluna, tabela, seq)));
            // Behind means that the next number is already taken or passed. An empty table has no
            // maximum and cannot be behind.
            if (m.next() && !m.value(0).isNull() && m.value(0).toLongLong() >= m.value(1).toLongLong())
                out << tabela + u'.' + coluna;
        }
        return out;
    };
    EXPECT_EQ(atrasadas(), QStringList());
    // The rows bring their own keys, so the sequences do not move. The second insert into nota2
    // counts on from the first, which puts the highest pk two above where it was.
    b.sql(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao) VALUES (1, 1, CURRENT_DATE);"
                         "INSERT INTO nota2 (pk, numero, loja) SELECT COALESCE(max(pk), 0) + 1, 1, 1 FROM nota2;"
                         "INSERT INTO nota2 (pk, numero, loja) SELECT COALESCE(max(pk), 0) + 1, 1, 1 FROM nota2"));
    EXPECT_EQ(atrasadas(), (QStringList{QStringLiteral("nota1.numero"), QStringLiteral("nota2.pk")}));
    // The schema is not behind, so no run follows; the check alone must have moved both sequences
    // forward.
    EXPECT_FALSE(verificar(b.db).atrasado);
    EXPECT_EQ(atrasadas(), QStringList()) << "the start's check moved it";
}
