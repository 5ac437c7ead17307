// The backup and the restore against the test cluster with the real client tools: a backup of the
// system's database restored into another gives the same schema and rows; every failure is named and
// leaves no archive; a file that is not the system's backup (SQL text, a cut dump, a zip bomb, another
// system's dump) is refused and the database in use stays as it was.
#include "exchange/backup/arquivo_zip.h"
#include "exchange/backup/backup.h"
#include "exchange/backup/esquema/esquema_exigido.h"
#include "exchange/backup/ferramentas_pg.h"
#include "exchange/backup/restauracao.h"
#include "platform/nome_conexao.h"
#include "schema/definicoes.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <gtest/gtest.h>
#include <zip.h>

#include <optional>
#include <thread>

using namespace exchange;

namespace {

ConexaoPg conexao(const qvrtest::DbParams& p)
{
    return ConexaoPg{p.host, p.port, p.user, p.password, p.database};
}

void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " / " << sql.toStdString();
}

QString valor(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return QStringLiteral("<erro %1>").arg(q.lastError().text());
    return q.value(0).toString();
}

// The schema as the catalog holds it: every column with its type, default and nullability, every
// constraint, index, view and sequence by name (the server may word an index's predicate anew).
QString estrutura(QSqlDatabase db)
{
    return valor(db, QStringLiteral(
        "select md5(string_agg(l, '|' order by l)) || ' ' || count(*) from ("
        "select table_name || '.' || column_name || ' ' || data_type || coalesce(character_maximum_length::text, '') || ' ' "
        "|| coalesce(numeric_precision::text, '') || ',' || coalesce(numeric_scale::text, '') || ' ' || is_nullable || ' ' "
        "|| coalesce(column_default, '') l from information_schema.columns where table_schema = 'public' "
        "union all select conrelid::regclass::text || ' ' || conname || ' ' || pg_get_constraintdef(oid) from pg_constraint "
        "where connamespace = 'public'::regnamespace "
        "union all select c.relkind || ' ' || c.relname from pg_class c where c.relnamespace = 'public'::regnamespace) x"));
}

QString retrato(QSqlDatabase db)
{
    QString r;
    QSqlQuery t(db);
    // (the tables the stations may not read, which their backups leave out, are none of theirs)
    t.exec(QStringLiteral("select tablename from pg_tables where schemaname = 'public' and "
                          "has_table_privilege(format('%I.%I', schemaname, tablename), 'SELECT') order by 1"));
    while (t.next()) {
        const QString n = t.value(0).toString();
        r += n + u' ' + valor(db, QStringLiteral("select count(*) from %1").arg(n)) + u' ' +
             valor(db, QStringLiteral("select md5(coalesce(string_agg(x::text, '|' order by x::text), '')) from %1 x").arg(n)) +
             u'\n';
    }
    return r;
}

QList<TabelaExigida> exigidas()
{
    static const QList<TabelaExigida> e = EsquemaExigido(esquema::Definicoes::PastaPadrao());
    return e;
}

// The file holds nothing for the group or others.
bool apenasDono(const QString& caminho)
{
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFile::permissions(caminho) & outros) == 0;
}

// A custom-format dump of a database, by pg_dump itself (by default leaving out what the program's
// backup leaves out).
void dumpCustom(const qvrtest::DbParams& p, const QString& arquivo, const QStringList& exclusoes = ExclusoesDoBackup())
{
    QProcess pr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    pr.setProcessEnvironment(env);
    // (what the program's backup leaves out as well: the stations may not read it)
    pr.start(QStringLiteral("pg_dump"), QStringList{QStringLiteral("--format"), QStringLiteral("custom"), QStringLiteral("--file"),
                                                    arquivo, QStringLiteral("--host"), p.host, QStringLiteral("--port"),
                                                    QString::number(p.port), QStringLiteral("--username"), p.user}
                                            + exclusoes + QStringList{p.database});
    ASSERT_TRUE(pr.waitForFinished(120000) && pr.exitCode() == 0) << pr.readAllStandardError().toStdString();
}

// One Deflate entry of `tamanho` zero bytes: a few hundred kilobytes that would fill the disk.
void zipBomba(const QString& arquivo, qint64 tamanho)
{
    static QByteArray zeros;
    zeros = QByteArray(tamanho, '\0');
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    ASSERT_NE(z, nullptr);
    zip_source_t* s = zip_source_buffer(z, zeros.constData(), zip_uint64_t(zeros.size()), 0);
    ASSERT_GE(zip_file_add(z, "BACKUP_QVR.backup", s, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    zeros.clear();
}

// An archive of the entries given (name, bytes, whether a symbolic link whose target is the bytes).
struct EntradaZip {
    const char* nome;
    QByteArray conteudo;
    bool link = false;
};
void zipCom(const QString& arquivo, const std::vector<EntradaZip>& entradas)
{
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    ASSERT_NE(z, nullptr);
    for (const EntradaZip& x : entradas) {
        zip_source_t* s = zip_source_buffer(z, x.conteudo.constData(), zip_uint64_t(x.conteudo.size()), 0);
        const zip_int64_t i = zip_file_add(z, x.nome, s, 0);
        ASSERT_GE(i, 0);
        if (x.link) ASSERT_EQ(zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

class Backup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (origem) return;
        // the system's own database (every table the migration made) with rows of every kind
        origem = new qvrtest::DbParams(qvrtest::createDatabase(QStringLiteral("bkp_origem"), true));
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("bkp_origem"), origem);
        exec(db, QStringLiteral("create table bkp_clientes (codigo serial primary key, nome varchar(60), limite numeric(14,2), "
                                "foto bytea, nascimento date)"));
        exec(db, QStringLiteral("create table bkp_vendas (numero integer primary key, cliente integer references bkp_clientes(codigo), "
                                "total numeric(14,2) default 0, obs text)"));
        exec(db, QStringLiteral("create index bkp_vendas_cliente on bkp_vendas(cliente)"));
        exec(db, QStringLiteral("insert into bkp_clientes (nome, limite, foto, nascimento) select 'CLIENTE ' || g || ' AÇÃO', g * 2.5, "
                                "decode(md5(g::text), 'hex'), date '2000-01-01' + g from generate_series(1, 300) g"));
        exec(db, QStringLiteral("insert into bkp_vendas select g, 1 + g % 300, g * 10.5, E'linha\\tcom\\ttab ' || g from "
                                "generate_series(1, 1000) g"));
        // (no view of its own: a restore brings in the program's code only)
    }
    OpcoesBackup opcoes(const QString& pastaDados, QStringList destinos) const
    {
        OpcoesBackup o;
        o.conexao = conexao(*origem);
        o.pastaDados = pastaDados;
        o.destinos = std::move(destinos);
        o.agora = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 3, 7)); };
        return o;
    }
    static QStringList zips(const QString& pasta)
    {
        return QDir(pasta).entryList({QStringLiteral("*.zip"), QStringLiteral("*.parcial")}, QDir::Files);
    }
    static inline qvrtest::DbParams* origem = nullptr;
    QTemporaryDir tmp;
};

TEST_F(Backup, NomeDoArquivoPeloMomento)
{
    EXPECT_EQ(NomeArquivoBackup(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 7))), QStringLiteral("Backup5032024140307.zip"));
    EXPECT_EQ(NomeArquivoBackup(QDateTime(QDate(2024, 12, 15), QTime(9, 0, 1))), QStringLiteral("Backup15122024090001.zip"));
}

TEST_F(Backup, CopiasConferidasERestauracaoIgualAoOriginal)
{
    const QString dados = tmp.filePath(QStringLiteral("dados"));
    QDir().mkpath(tmp.filePath(QStringLiteral("d1")));
    QDir().mkpath(tmp.filePath(QStringLiteral("d2")));
    QStringList status;
    OpcoesBackup o = opcoes(dados, {tmp.filePath(QStringLiteral("d1")), tmp.filePath(QStringLiteral("d2")), QString()});
    o.progresso = [&](const QString& s) { status << s; };
    const ResultadoBackup r = EfetuarBackup(o);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, kMsgSucesso);
    EXPECT_EQ(r.nomeZip, QStringLiteral("Backup5032024140307.zip"));
    EXPECT_EQ(zips(PastaBackup(dados)), QStringList{r.nomeZip});
    QString erro;
    EXPECT_EQ(EntradasZip(r.arquivo, &erro).value_or(QStringList{}), QStringList{kEntradaBackup});
    // an independent reader finds one whole Deflate entry
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z"), QStringLiteral("-v"), r.arquivo});
    unzip.waitForFinished(30000);
    const QString lista = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_EQ(unzip.exitCode(), 0);
    EXPECT_TRUE(lista.contains(QStringLiteral("compression method:                             deflated"))) << lista.toStdString();
    QProcess teste;
    teste.start(QStringLiteral("unzip"), {QStringLiteral("-t"), r.arquivo});
    teste.waitForFinished(30000);
    EXPECT_EQ(teste.exitCode(), 0) << teste.readAllStandardOutput().toStdString();
    // owner-only archive, copies and backup folder
    EXPECT_TRUE(apenasDono(r.arquivo));
    EXPECT_TRUE(apenasDono(PastaBackup(dados)));
    ASSERT_EQ(r.copias.size(), 2);
    for (const QString& c : r.copias) EXPECT_TRUE(apenasDono(c)) << c.toStdString();
    for (const QString& c : r.copias) EXPECT_EQ(ImpressaoArquivo(c), ImpressaoArquivo(r.arquivo)) << c.toStdString();
    EXPECT_EQ(zips(tmp.filePath(QStringLiteral("d1"))), QStringList{r.nomeZip});
    EXPECT_TRUE(QFileInfo(r.log).size() > 0);
    EXPECT_TRUE(status.contains(QStringLiteral("Efetuando Backup...")));
    // only the archive is left of the dump
    EXPECT_EQ(QDir(PastaBackup(dados)).entryList({QStringLiteral("*.backup*")}, QDir::Files), QStringList{});

    // (the system's database in use, whose code the restored one may hold, and nothing else)
    qvrtest::DbParams destino = qvrtest::createDatabase(QStringLiteral("bkp_destino"), true);
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("bkp_destino"), &destino);
        exec(d, QStringLiteral("create table antiga (x integer)"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bkp_destino"));
    OpcoesRestauracao ro;
    ro.conexao = conexao(destino);
    ro.arquivo = r.copias.value(1);
    ro.pastaDados = dados;
    ro.esquema = exigidas();
    const ResultadoRestauracao rr = RestaurarBanco(ro);
    ASSERT_TRUE(rr.ok) << rr.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(rr.dumpSeguranca).size() > 0);
    EXPECT_TRUE(apenasDono(rr.dumpSeguranca));
    EXPECT_TRUE(rr.mensagem.contains(rr.dumpSeguranca)) << rr.mensagem.toStdString();
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("bkp_destino2"), &destino);
    EXPECT_EQ(estrutura(d), estrutura(QSqlDatabase::database(QStringLiteral("bkp_origem"))));
    const QString depois = retrato(d);
    EXPECT_GT(depois.count(u'\n'), 200);  // every table of the system, each with its count and checksum
    EXPECT_EQ(depois, retrato(QSqlDatabase::database(QStringLiteral("bkp_origem"))));
    EXPECT_EQ(valor(d, QStringLiteral("select pg_encoding_to_char(encoding) from pg_database where datname = current_database()")),
              QStringLiteral("UTF8"));
    // no database of the swap is left behind
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_database where datname like '%1\\_%%'").arg(destino.database)),
              QStringLiteral("0"));
}

// On a protected database (the owner's, scripts/protecao-loja.sql), what the stations' role holds
// for itself never stops a backup: a work table and a large object of theirs that they made
// unreadable to themselves. The backup holds the shop's data and none of theirs; the protection
// clears their large objects.
TEST_F(Backup, ObjetosDasEstacoesNaoParamOBackup)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    if (dono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    qvrtest::DbParams loja = qvrtest::createDatabase(QStringLiteral("bkp_loja"), true);
    const qvrtest::DbParams adm = qvrtest::adminParams();
    const auto proteger = [&] {
        QTemporaryFile script;
        ASSERT_TRUE(script.open());
        script.write(ScriptProtecao().toUtf8());
        script.flush();
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), adm.password);
        psql.setProcessEnvironment(env);
        psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), adm.host,
                                            QStringLiteral("-p"), QString::number(adm.port), QStringLiteral("-U"), adm.user,
                                            QStringLiteral("-d"), loja.database, QStringLiteral("-v"),
                                            QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-v"),
                                            QStringLiteral("papel=") + loja.user, QStringLiteral("-f"), script.fileName()});
        ASSERT_TRUE(psql.waitForFinished(120000) && psql.exitCode() == 0) << psql.readAllStandardError().toStdString();
    };
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(loja.database, dono), &loja);
    proteger();
    {
        // as a station does at psql with BD.ini's password
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("bkp_loja"), &loja);
        exec(d, QStringLiteral("create table tmpbloqueio_1 (x int)"));
        exec(d, QStringLiteral("revoke all on tmpbloqueio_1 from current_user"));
        const QString objeto = valor(d, QStringLiteral("select lo_from_bytea(0, 'x')::text"));
        exec(d, QStringLiteral("revoke select on large object %1 from current_user").arg(objeto));
        EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_largeobject_metadata")), QStringLiteral("1"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bkp_loja"));
    OpcoesBackup o = opcoes(tmp.filePath(QStringLiteral("dados_loja")), {});
    o.conexao = conexao(loja);
    o.destinos = {PastaBackup(o.pastaDados), QString(), QString()};
    const ResultadoBackup r = EfetuarBackup(o);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    proteger();
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("bkp_loja_depois"), &loja);
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_largeobject_metadata")), QStringLiteral("0"));
    d.close();
    QSqlDatabase::removeDatabase(QStringLiteral("bkp_loja_depois"));
}

TEST_F(Backup, FalhasNomeadasSemArquivo)
{
    struct Caso {
        const char* nome;
        std::function<void(OpcoesBackup&)> muda;
        QString mensagem;
    };
    const QString fora = tmp.filePath(QStringLiteral("nao_existe"));
    const std::vector<Caso> casos = {
        {"senha errada", [](OpcoesBackup& o) { o.conexao.senha = QStringLiteral("errada"); }, QStringLiteral("pg_dump falhou")},
        {"servidor parado", [](OpcoesBackup& o) { o.conexao.porta = 1; }, QStringLiteral("pg_dump falhou")},
        {"banco inexistente", [](OpcoesBackup& o) { o.conexao.banco = QStringLiteral("nao_existe_x"); },
         QStringLiteral("pg_dump falhou")},
        {"primeira pasta vazia", [](OpcoesBackup& o) { o.destinos[0] = QStringLiteral("  "); }, kMsgPastaVazia},
        {"primeira pasta inexistente", [fora](OpcoesBackup& o) { o.destinos[0] = fora; }, kMsgPastaInvalida},
        {"sem ferramentas", [fora](OpcoesBackup& o) { o.caminhoPostgres = fora; }, kMsgSemFerramentas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString dados = tmp.filePath(QString::fromLatin1(c.nome).replace(u' ', u'_'));
        QDir().mkpath(tmp.filePath(QStringLiteral("dest")));
        OpcoesBackup o = opcoes(dados, {tmp.filePath(QStringLiteral("dest")), QString(), QString()});
        // an older dump of the same name is never zipped in place of a failed one
        QDir().mkpath(PastaBackup(dados));
        QFile velho(QDir(PastaBackup(dados)).filePath(kEntradaBackup));
        velho.open(QIODevice::WriteOnly);
        velho.write("PGDMP velho");
        velho.close();
        const QByteArray path = qgetenv("PATH");
        if (std::string(c.nome) == "sem ferramentas") qputenv("PATH", "/nao/existe");
        c.muda(o);
        const ResultadoBackup r = EfetuarBackup(o);
        qputenv("PATH", path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.contains(c.mensagem)) << r.mensagem.toStdString();
        EXPECT_EQ(zips(PastaBackup(dados)), QStringList{});
        EXPECT_EQ(zips(tmp.filePath(QStringLiteral("dest"))), QStringList{});
    }
}

TEST_F(Backup, DestinoSemEscritaNomeadoEOrigemGuardada)
{
    const QString dados = tmp.filePath(QStringLiteral("dados"));
    // a destination that is a file where its folder should be: nothing can be written there
    QDir().mkpath(tmp.filePath(QStringLiteral("bloqueada")));
    QFile bloqueio(tmp.filePath(QStringLiteral("bloqueada/Backup5032024140307.zip.parcial")));
    ASSERT_TRUE(QDir().mkpath(bloqueio.fileName()));  // a folder in the partial name's place
    const ResultadoBackup r = EfetuarBackup(opcoes(dados, {tmp.filePath(QStringLiteral("bloqueada")), QString(), QString()}));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("nem todas as cópias"))) << r.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(r.arquivo).isFile());
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("bloqueada/Backup5032024140307.zip"))));
}

TEST_F(Backup, SobrescreverPerguntaSimENao)
{
    const QString dados = tmp.filePath(QStringLiteral("dados"));
    const QString dest = tmp.filePath(QStringLiteral("dest"));
    QDir().mkpath(dest);
    const QString alvo = QDir(dest).filePath(QStringLiteral("Backup5032024140307.zip"));
    for (bool sim : {false, true}) {
        SCOPED_TRACE(sim ? "Sim" : "Não");
        QFile f(alvo);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("antigo");
        f.close();
        OpcoesBackup o = opcoes(dados, {dest, QString(), QString()});
        QStringList perguntas;
        o.sobrescrever = [&](const QString& p) {
            perguntas << p;
            return sim;
        };
        const ResultadoBackup r = EfetuarBackup(o);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(perguntas, QStringList{kPerguntaSobrescrever1});
        if (sim) EXPECT_EQ(ImpressaoArquivo(alvo), ImpressaoArquivo(r.arquivo));
        else EXPECT_EQ(QFileInfo(alvo).size(), 6);
        EXPECT_EQ(r.puladas.size(), sim ? 0 : 1);
    }
    // the backup folder itself as destination: no copy, no question
    OpcoesBackup o = opcoes(dados, {PastaBackup(dados), QString(), QString()});
    bool perguntou = false;
    o.sobrescrever = [&](const QString&) { return perguntou = true; };
    const ResultadoBackup r = EfetuarBackup(o);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(perguntou);
    EXPECT_TRUE(r.copias.isEmpty());
}

// The folder of the PostgreSQL tools is a station's setting, which any station may write: a folder, or
// a tool in it, that someone else may change is not taken, and its program never gets the password
// (the owner's, in a restore); one of this account's, written by it alone, is.
// A copy of the backup or a restore's dump the disk cannot take (here the file-size limit; a folder
// that is a file): named with what to check, never told as a damaged backup, nothing left half
// written under the name.
TEST(ArquivoZipBackup, GravacaoQueODiscoNaoComportaEDita)
{
    QTemporaryDir tmp;
    QByteArray dump(200000, '\0');
    QRandomGenerator gerador(11);
    for (char& c : dump) c = char(gerador.bounded(256));
    const QString origem = tmp.filePath(QStringLiteral("Backup.backup"));
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(dump), dump.size());
    }
    const QString zip = tmp.filePath(QStringLiteral("Backup.zip"));
    QString erro;
    ASSERT_TRUE(CompactarArquivo(origem, QStringLiteral("Backup.backup"), zip, &erro)) << erro.toStdString();
    QFile ocupado(tmp.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const struct {
        const char* nome;
        bool extrair;     // the restore's extraction; otherwise the copy to a destination
        const char* destino;
        rlim_t limite;    // 0: none
    } casos[] = {
        {"cópia, disco cheio", false, "copia/Backup.zip", 65536},
        {"cópia, pasta que é um arquivo", false, "ocupado/Backup.zip", 0},
        {"restauração, disco cheio", true, "restauracao.backup", 65536},
        {"restauração, pasta que é um arquivo", true, "ocupado/restauracao.backup", 0},
    };
    QDir().mkpath(tmp.filePath(QStringLiteral("copia")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString destino = tmp.filePath(QString::fromLatin1(c.destino));
        bool feito = true;
        erro.clear();
        {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            feito = c.extrair ? ExtrairEntradaUnica(zip, destino, &erro) : CopiarConferindo(zip, destino, &erro);
        }
        EXPECT_FALSE(feito);
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(destino));
        EXPECT_FALSE(QFileInfo::exists(destino));
        EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral(".parcial")));
    }
    // with room, both go through
    EXPECT_TRUE(CopiarConferindo(zip, tmp.filePath(QStringLiteral("copia/Backup.zip")), &erro)) << erro.toStdString();
    EXPECT_TRUE(ExtrairEntradaUnica(zip, tmp.filePath(QStringLiteral("restauracao.backup")), &erro)) << erro.toStdString();
}

TEST(FerramentasPg, PastaQueOutrosPodemMudarNaoRecebeASenha)
{
    struct Caso {
        const char* nome;
        QFileDevice::Permissions pasta;
        QFileDevice::Permissions programa;
        bool aceita;
    };
    const QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFileDevice::Permissions leitura = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther;
    const QFileDevice::Permissions todos = leitura | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const Caso casos[] = {
        {"pasta e programa só do dono", dono | leitura, dono | leitura, true},
        {"pasta que todos gravam", dono | todos, dono | leitura, false},
        {"pasta que o grupo grava", dono | leitura | QFileDevice::WriteGroup, dono | leitura, false},
        {"programa que todos gravam", dono | leitura, dono | todos, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir base;
        const QString pasta = base.filePath(QStringLiteral("bin"));
        const QString marca = base.filePath(QStringLiteral("senha_recebida"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        for (const char* nome : {"pg_dump", "pg_restore"}) {
            QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$PGPASSWORD\" > '%1'\n").arg(marca).toUtf8());
            f.close();
            ASSERT_TRUE(f.setPermissions(c.programa));
        }
        ASSERT_TRUE(QFile::setPermissions(pasta, c.pasta));
        const FerramentasPg f(pasta, 0);
        EXPECT_EQ(f.Pasta() == QDir::cleanPath(pasta), c.aceita) << f.Pasta().toStdString();
        f.Executar(QStringLiteral("pg_restore"), {QStringLiteral("--version")}, QStringLiteral("senha-do-dono"));
        QFile m(marca);
        EXPECT_EQ(m.open(QIODevice::ReadOnly) ? QString::fromUtf8(m.readAll()) : QString(),
                  c.aceita ? QStringLiteral("senha-do-dono") : QString());
        QFile::setPermissions(pasta, dono | leitura);
    }
}

class Restauracao : public Backup {
protected:
    void SetUp() override
    {
        dados = tmp.filePath(QStringLiteral("dados"));
        static int n = 0;
        // the database in use is the system's, with a mark of its own
        alvo = qvrtest::createDatabase(QStringLiteral("rest_alvo%1").arg(++n), true);
        {
            QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_alvo"), &alvo);
            exec(d, QStringLiteral("create table em_uso (x integer)"));
            exec(d, QStringLiteral("insert into em_uso values (42)"));
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rest_alvo"));
    }
    ResultadoRestauracao restaurar(const QString& arquivo, std::function<void()> antes = {})
    {
        OpcoesRestauracao o;
        o.conexao = conexao(alvo);
        o.arquivo = arquivo;
        o.pastaDados = dados;
        o.esquema = exigidas();
        o.antesDaTroca = std::move(antes);
        return RestaurarBanco(o);
    }
    QString intacto()
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_alvo_v"), &alvo);
        QString v = valor(d, QStringLiteral("select string_agg(x::text, ',') from em_uso"));
        // nothing of a swap is left behind either
        v += u'/' + valor(d, QStringLiteral("select count(*) from pg_database where datname like '%1\\_%%'").arg(alvo.database));
        d.close();
        return v;
    }
    // A copy of the system's database changed by the administrator (sql), dumped by pg_dump and given
    // to the restore: refused saying why, nothing swapped, the database in use as it was.
    void recusaCopiaMudada(const QString& nome, const QString& sql, const QString& motivo)
    {
        qvrtest::DbParams copia = qvrtest::createDatabase(QStringLiteral("rest_") + nome, true);
        qvrtest::comoAdministrador(sql, &copia);
        const QString dump = tmp.filePath(QStringLiteral("%1.backup").arg(nome));
        dumpCustom(copia, dump);
        const ResultadoRestauracao r = restaurar(dump);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.contains(motivo)) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("O banco de dados em uso não foi alterado."))) << r.mensagem.toStdString();
        EXPECT_FALSE(r.passos.contains(QStringLiteral("Trocando o banco de dados...")));
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    }
    // A real dump of the system's database whose entry of a comment is rewritten in place with the
    // statements given (pg_restore runs an entry's text as it stands, whatever kind --list gives it).
    static inline const QByteArray comentario = "COMMENT ON TABLE public.produtos IS '" + QByteArray(240, 'X') + "';";
    const QByteArray& dumpComComentario()
    {
        static QByteArray inteiro;
        if (inteiro.isEmpty()) {
            qvrtest::DbParams copia = qvrtest::createDatabase(QStringLiteral("rest_comandos"), true);
            qvrtest::comoAdministrador(QString::fromLatin1(comentario), &copia);
            const QString limpo = tmp.filePath(QStringLiteral("comandos.backup"));
            dumpCustom(copia, limpo);
            QFile l(limpo);
            if (l.open(QIODevice::ReadOnly)) inteiro = l.readAll();
        }
        return inteiro;
    }
    QString dumpComComandos(const QString& sql)
    {
        const QByteArray& inteiro = dumpComComentario();
        EXPECT_EQ(inteiro.count(comentario), 1);
        QByteArray texto = sql.toLatin1() + ';';
        EXPECT_LE(texto.size(), comentario.size());
        texto += QByteArray(std::max<qsizetype>(0, comentario.size() - texto.size()), ' ');
        QByteArray mudado = inteiro;
        mudado.replace(comentario, texto);
        return escrever(QStringLiteral("comandos_mudado.backup"), mudado);
    }
    // The same dump whose string of the products' data copy (which the server runs as it stands, the
    // data sent after it) is rewritten in place: the copy without its list of columns, then the
    // statements given.
    QString dumpComCopia(const QString& sql)
    {
        QByteArray mudado = dumpComComentario();
        static const QRegularExpression copia(QStringLiteral("COPY public\\.produtos \\([^)]*\\) FROM stdin;\n"));
        const QRegularExpressionMatch m = copia.match(QString::fromLatin1(mudado));
        EXPECT_TRUE(m.hasMatch());
        QByteArray texto = "COPY public.produtos FROM stdin;\n" + sql.toLatin1() + ';';
        EXPECT_LT(texto.size(), m.capturedLength());
        texto += QByteArray(std::max<qsizetype>(0, m.capturedLength() - 1 - texto.size()), ' ') + '\n';
        mudado.replace(m.capturedStart(), m.capturedLength(), texto);
        return escrever(QStringLiteral("copia_mudada.backup"), mudado);
    }
    // The same dump whose item of a routine of the system's (the sequences' repair) is rewritten in
    // place: the routine with the body given, then the statements given.
    QString dumpComRotina(const QString& corpo, const QString& sql)
    {
        QByteArray mudado = dumpComComentario();
        static const QRegularExpression rotina(QStringLiteral("CREATE FUNCTION public\\.fncatualizasequecias\\(\\) RETURNS SETOF text\\s+"
                                                              "LANGUAGE plpgsql\\s+AS (\\$[^$]*\\$).*?\\1;\\n"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = rotina.match(QString::fromLatin1(mudado));
        EXPECT_TRUE(m.hasMatch());
        QByteArray texto = "CREATE FUNCTION public.fncatualizasequecias() RETURNS SETOF text LANGUAGE plpgsql AS $q$" + corpo.toLatin1() +
                           "$q$; " + sql.toLatin1() + ';';
        EXPECT_LT(texto.size(), m.capturedLength());
        texto += QByteArray(std::max<qsizetype>(0, m.capturedLength() - 1 - texto.size()), ' ') + '\n';
        mudado.replace(m.capturedStart(), m.capturedLength(), texto);
        return escrever(QStringLiteral("rotina_mudada.backup"), mudado);
    }
    QString escrever(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(tmp.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    // A backup of the system's database, made once by the backup itself.
    QString backupDoSistema()
    {
        static QString zip;
        static QTemporaryDir pasta;
        if (zip.isEmpty()) {
            OpcoesBackup o = opcoes(pasta.filePath(QStringLiteral("dados")), {});
            o.destinos = {PastaBackup(o.pastaDados), QString(), QString()};
            const ResultadoBackup b = EfetuarBackup(o);
            EXPECT_TRUE(b.ok) << b.mensagem.toStdString();
            zip = b.arquivo;
        }
        return zip;
    }
    // A backup of the database in use, made by the backup itself into the data folder.
    ResultadoBackup backupDoAlvo()
    {
        OpcoesBackup b;
        b.conexao = conexao(alvo);
        b.pastaDados = dados;
        b.destinos = {PastaBackup(dados), QString(), QString()};
        b.agora = [] { return QDateTime(QDate(2024, 3, 6), QTime(9, 0, 0)); };
        return EfetuarBackup(b);
    }
    QString dados;
    qvrtest::DbParams alvo;
};

TEST_F(Restauracao, ArquivosHostisRecusadosNadaMuda)
{
    QFile z(backupDoSistema());
    z.open(QIODevice::ReadOnly);
    const QByteArray inteiro = z.readAll();
    const QString dump = tmp.filePath(QStringLiteral("sistema.backup"));
    dumpCustom(*origem, dump);
    QFile d(dump);
    d.open(QIODevice::ReadOnly);
    const QByteArray dumpInteiro = d.readAll();
    // another program's database: a dump that pg_restore lists and restores, without our tables
    qvrtest::DbParams outro = qvrtest::createDatabase(QStringLiteral("rest_outro_sistema"), false);
    {
        QSqlDatabase o = qvrtest::openConnection(QStringLiteral("rest_outro"), &outro);
        exec(o, QStringLiteral("create table produtos (id integer primary key, nome text)"));
        exec(o, QStringLiteral("insert into produtos values (1, 'outro')"));
        o.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_outro"));
    const QString outroDump = tmp.filePath(QStringLiteral("outro.backup"));
    dumpCustom(outro, outroDump);
    const QString marca = tmp.filePath(QStringLiteral("executou"));
    const QString bomba = tmp.filePath(QStringLiteral("bomba.zip"));
    zipBomba(bomba, 256LL * 1024 * 1024);
    // entries that would write outside the folder, or point at a file of the machine
    const QString fora = QDir(tmp.filePath(QStringLiteral("dados"))).filePath(QStringLiteral("fora.backup"));
    const QString absoluto = tmp.filePath(QStringLiteral("absoluto.backup"));
    const QString caminhoFora = tmp.filePath(QStringLiteral("caminho_fora.zip"));
    zipCom(caminhoFora, {{"../fora.backup", "lixo"}});
    const QString caminhoAbsoluto = tmp.filePath(QStringLiteral("caminho_absoluto.zip"));
    zipCom(caminhoAbsoluto, {{QFile::encodeName(absoluto).constData(), "lixo"}});
    const QString link = tmp.filePath(QStringLiteral("link.zip"));
    zipCom(link, {{"BACKUP_QVR.backup", QFile::encodeName(dump), true}});
    const QString duas = tmp.filePath(QStringLiteral("duas.zip"));
    zipCom(duas, {{"BACKUP_QVR.backup", dumpInteiro}, {"../BACKUP_QVR.backup", dumpInteiro}});
    struct Caso {
        const char* nome;
        QString arquivo;
        QString motivo;  // a piece of the Portuguese reason
    };
    const QString naoE = QStringLiteral("não é um backup do sistema");
    const std::vector<Caso> casos = {
        {"só um comentário", escrever(QStringLiteral("comentario.sql"), "-- backup\n"), naoE},
        {"SELECT 1", escrever(QStringLiteral("select.sql"), "SELECT 1;\n"), naoE},
        {"linha de barra invertida", escrever(QStringLiteral("barra.sql"), QStringLiteral("\\! id > %1\n").arg(marca).toUtf8()), naoE},
        {"\\connect", escrever(QStringLiteral("connect.sql"), QStringLiteral("\\connect %1\nUPDATE em_uso SET x = 0;\n")
                                                                 .arg(alvo.database).toUtf8()), naoE},
        {"dump truncado", escrever(QStringLiteral("truncado.backup"), dumpInteiro.left(dumpInteiro.size() * 2 / 3)),
         QStringLiteral("o arquivo está incompleto (cortado")},
        {"dump de um PostgreSQL mais novo", escrever(QStringLiteral("novo.backup"), [&] {
             QByteArray b = dumpInteiro;
             b[6] = char(99);  // the archive's minor version, after "PGDMP" and its major
             return b;
         }()),
         QStringLiteral("foi gravado por uma versão do PostgreSQL mais nova que a desta instalação (formato 1.99")},
        {"zip truncado", escrever(QStringLiteral("truncado.zip"), inteiro.left(inteiro.size() / 2)),
         QStringLiteral("não é um arquivo compactado íntegro: não é um arquivo zip (cortado ou de outro formato)")},
        {"zip de outra coisa", escrever(QStringLiteral("outro.zip"), QByteArray("PK\x03\x04 lixo lixo lixo")), QStringLiteral("íntegro")},
        {"zip bomba", bomba, QStringLiteral("se expandiria")},
        {"zip com ../", caminhoFora, naoE},
        {"zip com caminho absoluto", caminhoAbsoluto, naoE},
        {"zip com link simbólico", link, naoE},
        {"zip com duas entradas", duas, QStringLiteral("deveria conter um único backup")},
        {"dump de outro sistema", outroDump, QStringLiteral("Tabelas ausentes")},
        {"binario", escrever(QStringLiteral("bin.dat"), QByteArray("\x01\x02\x00\x03", 4)), naoE},
        {"vazio", escrever(QStringLiteral("vazio.sql"), QByteArray()), naoE},
        {"inexistente", tmp.filePath(QStringLiteral("nada.zip")), kMsgSelecioneArquivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRestauracao r = restaurar(c.arquivo);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.contains(c.motivo)) << r.mensagem.toStdString();
        // a zip's reason in the program's words, none of the library's
        if (QByteArray(c.nome).startsWith("zip")) {
            const QRegularExpression ingles(QStringLiteral("\\b(archive|error|file|not)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
            EXPECT_FALSE(r.mensagem.contains(ingles)) << r.mensagem.toStdString();
        }
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
        // a safety dump made before the refusal is named
        if (!r.dumpSeguranca.isEmpty()) { EXPECT_TRUE(r.mensagem.contains(r.dumpSeguranca)) << r.mensagem.toStdString(); }
    }
    EXPECT_FALSE(QFileInfo::exists(marca));
    EXPECT_FALSE(QFileInfo::exists(fora));
    EXPECT_FALSE(QFileInfo::exists(absoluto));
    // the bomb was judged from its directory: nothing of it reached the disk
    EXPECT_EQ(QDir(PastaBackup(dados)).entryList({QStringLiteral("restauracao_*")}, QDir::Files), QStringList{});
}

// A backup of a database that lost one of the keys every database of the system has (its rows may
// break it: two products of code 1) is refused before the swap, naming the key and the rows; the
// database in use keeps every row.
TEST_F(Restauracao, BackupQuePerdeuUmaChaveRecusadoNadaMuda)
{
    struct Caso {
        const char* nome;
        const char* quebra;
        const char* motivo;
    };
    const Caso casos[] = {
        {"chave_primaria",
         "DO $$ BEGIN EXECUTE (SELECT format('ALTER TABLE produtos DROP CONSTRAINT %I CASCADE', conname) FROM pg_constraint "
         "WHERE conrelid = 'produtos'::regclass AND contype = 'p'); END $$; "
         "INSERT INTO produtos (codigo, nome, preco_vista) VALUES (1, 'PRIMEIRO', 10.00), (1, 'SEGUNDO', 0.01)",
         "Chaves ausentes: chave primária de produtos (codigo) (2 linhas com codigo = 1)"},
        {"referencia", "ALTER TABLE vendas4 DROP CONSTRAINT vendas4_numero_fkey",
         "Chaves ausentes: referência de vendas4 (numero) a vendas1"},
    };
    QString antes;
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_chave_antes"), &alvo);
        antes = retrato(d);
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_chave_antes"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // as its owner: the stations change no key
        recusaCopiaMudada(QStringLiteral("perdeu_") + QLatin1String(c.nome), QString::fromUtf8(c.quebra),
                          QString::fromUtf8(c.motivo));
        {
            QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_chave_depois"), &alvo);
            EXPECT_EQ(retrato(d), antes);
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rest_chave_depois"));
    }
}

// A backup that brings in code the system does not have (a routine running with its owner's
// rights, a trigger, one that stands in for the catalog's own, a view) is refused, naming it, and the
// database in use stays as it was; one of the system's routines under another definition comes back
// as the system made it.
TEST_F(Restauracao, CodigoQueOSistemaNaoTemRecusadoNadaMuda)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* motivo;
    };
    const Caso casos[] = {
        {"porta",
         "CREATE FUNCTION public.qvr_porta() RETURNS text LANGUAGE sql SECURITY DEFINER AS $$SELECT 'porta aberta: ' || "
         "current_user$$",
         "a rotina public.qvr_porta()"},
        {"gatilho",
         "CREATE TRIGGER promove AFTER UPDATE ON uctabusers FOR EACH ROW EXECUTE FUNCTION produtos_nomes_espelho()",
         "o gatilho public.uctabusers.promove"},
        {"lower", "CREATE FUNCTION public.lower(name) RETURNS text LANGUAGE sql AS $$SELECT 'x'$$",
         "a rotina public.lower(name)"},
        {"visao", "CREATE VIEW public.v_usuarios AS SELECT * FROM uctabusers", "a visão public.v_usuarios"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recusaCopiaMudada(QStringLiteral("codigo_") + QLatin1String(c.nome), QString::fromUtf8(c.codigo),
                          QString::fromUtf8(c.motivo));
    }
    const auto definicao = [this] {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_codigo_def"), &alvo);
        const QString v = valor(d, QStringLiteral("select pg_get_functiondef('public.fncatualizasequecias()'::regprocedure)"));
        d.close();
        return v;
    };
    const QString emUso = definicao();
    ASSERT_TRUE(emUso.contains(QStringLiteral("fncatualizasequecias"))) << emUso.toStdString();
    qvrtest::DbParams trocado = qvrtest::createDatabase(QStringLiteral("rest_codigo_trocado"), true);
    qvrtest::comoAdministrador(QStringLiteral("ALTER FUNCTION public.fncatualizasequecias() SECURITY DEFINER"), &trocado);
    // and a trigger of the system's switched off: the changes it copies would go unrecorded
    const QString desligados = QStringLiteral("select count(*) from pg_trigger where not tgisinternal and tgenabled = 'D'");
    qvrtest::comoAdministrador(QStringLiteral("DO $$ BEGIN EXECUTE (SELECT format('ALTER TABLE %s DISABLE TRIGGER %I', "
                                              "tgrelid::regclass, tgname) FROM pg_trigger WHERE NOT tgisinternal "
                                              "ORDER BY tgname LIMIT 1); END $$"),
                               &trocado);
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_codigo_desligado"), &trocado);
        ASSERT_EQ(valor(d, desligados), QStringLiteral("1"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_codigo_desligado"));
    const QString dump = tmp.filePath(QStringLiteral("trocado.backup"));
    dumpCustom(trocado, dump);
    const ResultadoRestauracao r = restaurar(dump);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(definicao(), emUso);
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_codigo_def"), &alvo);
        EXPECT_EQ(valor(d, desligados), QStringLiteral("0"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_codigo_def"));
}

// A dump whose entries carry statements of their own (pg_restore runs an entry's text as it stands,
// whatever kind --list gives it): the entry of a comment of the system's, rewritten in place. What
// reaches past the new database (the database in use dropped, renamed or made again, another one
// made) is refused, and so is code of its own hidden among an extension's; the database in use stays
// as it was, under its name.
TEST_F(Restauracao, DumpComComandosAlemDosDadosNadaMuda)
{
    const QString estranho = alvo.database + QStringLiteral("_estranho");
    const QString marca = tmp.filePath(QStringLiteral("rodou"));
    struct Caso {
        QString sql;
        QString motivo;
    };
    // (named before anything runs: the server's own refusal, or the look at what changed outside,
    // stays behind it)
    const QString antes = QStringLiteral("O backup traz comandos que o backup do sistema nunca tem (o comando ");
    const Caso casos[] = {
        {QStringLiteral("DROP DATABASE %1").arg(alvo.database), antes + QStringLiteral("DROP DATABASE")},
        {QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(alvo.database), antes + QStringLiteral("DROP DATABASE")},
        {QStringLiteral("CREATE DATABASE %1").arg(estranho), antes + QStringLiteral("CREATE DATABASE")},
        {QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(alvo.database, estranho), antes + QStringLiteral("ALTER DATABASE")},
        {QStringLiteral("ALTER DATABASE %1_restauracao SET work_mem = '1MB'").arg(alvo.database), antes + QStringLiteral("ALTER DATABASE")},
        {QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET work_mem = '1MB'").arg(alvo.database),
         antes + QStringLiteral("ALTER ROLE CURRENT_USER")},
        {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(marca), antes + QStringLiteral("COPY (SELECT 1)")},
        // the same from a routine made outside the routines' items, which come in and are compared first
        {QStringLiteral("CREATE FUNCTION public.f() RETURNS int LANGUAGE sql AS 'ALTER ROLE CURRENT_USER SET work_mem = 64; "
                        "SELECT 1'; CREATE TABLE public.t AS SELECT public.f()"),
         antes + QStringLiteral("CREATE FUNCTION public.f()")},
        // a routine of its own made a member of an extension the restore made
        {QStringLiteral("CREATE FUNCTION public.qvr_escondida() RETURNS text LANGUAGE sql AS $$SELECT 'x'$$; "
                        "ALTER EXTENSION pg_trgm ADD FUNCTION public.qvr_escondida()"),
         antes + QStringLiteral("CREATE FUNCTION public.qvr_escondida()")},
        // what the owner makes later (the protection's counts of wrong passwords, a migration's
        // tables) granted to every role
        {QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT ALL ON SEQUENCES TO PUBLIC"),
         QStringLiteral("os privilégios padrão de %1 em todo o banco de dados").arg(alvo.user)},
        {QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT ALL ON TABLES TO PUBLIC"),
         QStringLiteral("os privilégios padrão de %1 no esquema public").arg(alvo.user)},
        // the counts of wrong passwords made beforehand, or a table standing in for the audit trail
        // first on the stations' path
        {QStringLiteral("CREATE SCHEMA qvr_tentativas; CREATE SEQUENCE qvr_tentativas.u1"),
         QStringLiteral("o esquema qvr_tentativas")},
        {QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.log (x integer)").arg(alvo.user),
         QStringLiteral("o esquema %1").arg(alvo.user)},
        {QStringLiteral("CREATE SCHEMA relatorios"), QStringLiteral("o esquema relatorios")},
        // row security switched on: the stations would see and write no row of the table
        {QStringLiteral("ALTER TABLE public.produtos ENABLE ROW LEVEL SECURITY"),
         QStringLiteral("a segurança de linhas da tabela public.produtos")},
        {QStringLiteral("ALTER TABLE public.produtos FORCE ROW LEVEL SECURITY"),
         QStringLiteral("a segurança de linhas da tabela public.produtos")},
    };
    for (const Caso& caso : casos) {
        const QString& c = caso.sql;
        SCOPED_TRACE(c.toStdString());
        const ResultadoRestauracao r = restaurar(dumpComComandos(c));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.contains(caso.motivo)) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(r.dumpSeguranca)) << r.mensagem.toStdString();
        EXPECT_FALSE(r.passos.contains(QStringLiteral("Trocando o banco de dados...")));
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_comandos_v"), &alvo);
        EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(estranho)),
                  QStringLiteral("0"));
        d.close();
        QSqlDatabase::removeDatabase(QStringLiteral("rest_comandos_v"));
        qvrtest::comoAdministrador(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(estranho));
        qvrtest::comoAdministrador(QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET ALL").arg(alvo.user, alvo.database));
        qvrtest::comoAdministrador(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(alvo.user));
    }
    EXPECT_FALSE(QFileInfo::exists(marca));
}

// A dump made by hand of the whole database (pg_dump by the server's administrator) holds what the
// program's backup leaves out, which the restore leaves out too: the stations' schema, the one set
// apart from the shop's, the counts of wrong passwords. It restores without them.
TEST_F(Restauracao, DumpFeitoAMaoRestauraSemOQueOBackupDeixaDeFora)
{
    qvrtest::DbParams copia = qvrtest::createDatabase(QStringLiteral("rest_a_mao"), true);
    qvrtest::comoAdministrador(QStringLiteral("CREATE SCHEMA IF NOT EXISTS qvr_tentativas; "
                                              "COMMENT ON SCHEMA qvr_tentativas IS 'contagens'; "
                                              "CREATE SEQUENCE qvr_tentativas.u1; "
                                              "CREATE SCHEMA %1; CREATE TABLE %1.tmpvendas2_9 (x integer); "
                                              "CREATE SCHEMA %1_separado; CREATE TABLE %1_separado.antiga (x integer)")
                                   .arg(alvo.user),
                               &copia);
    qvrtest::DbParams admin = qvrtest::adminParams();
    admin.database = copia.database;
    const QString dump = tmp.filePath(QStringLiteral("a_mao.backup"));
    dumpCustom(admin, dump, {});
    const ResultadoRestauracao r = restaurar(dump);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_a_mao_v"), &alvo);
        EXPECT_EQ(valor(d, QStringLiteral("select string_agg(nspname, ',' order by nspname) from pg_namespace "
                                          "where nspname not like 'pg\\_%' and nspname <> 'information_schema'")),
                  QStringLiteral("public"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_a_mao_v"));
}

// The backup folder does not grow without end: what a restore ended half-way left (a dump taken out
// of an archive, a day old) goes, and of the safety dumps the newest few stay, the new one among them.
TEST_F(Restauracao, PastaDoBackupGuardaAsUltimasCopiasDeSeguranca)
{
    const QString pasta = PastaBackup(dados);
    QDir().mkpath(pasta);
    const QDateTime agora = QDateTime::currentDateTime();
    const auto velho = [&](const QString& nome, int horas) {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        f.setFileTime(agora.addSecs(-3600 * horas), QFileDevice::FileModificationTime);
    };
    for (int i = 1; i <= 7; ++i) velho(QStringLiteral("BackupSEGURANCA_0%1-01-2024_10-00-00.backup").arg(i), 24 * i);
    velho(QStringLiteral("restauracao_deixado.backup"), 48);
    velho(QStringLiteral("restauracao_de_agora.backup"), 0);
    const ResultadoRestauracao r = restaurar(backupDoSistema());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    const QStringList segurancas = QDir(pasta).entryList({QStringLiteral("BackupSEGURANCA_*.backup")}, QDir::Files, QDir::Time);
    EXPECT_EQ(segurancas.size(), 5) << segurancas.join(u' ').toStdString();
    EXPECT_TRUE(segurancas.contains(QFileInfo(r.dumpSeguranca).fileName())) << segurancas.join(u' ').toStdString();
    EXPECT_FALSE(segurancas.contains(QStringLiteral("BackupSEGURANCA_07-01-2024_10-00-00.backup")));
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("restauracao_deixado.backup"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("restauracao_de_agora.backup"))));
}

TEST_F(Restauracao, OutraConexaoRecusada)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("rest_outra"), &alvo);
    QSqlDatabase minha = qvrtest::openConnection(QStringLiteral("rest_minha"), &alvo);
    QSqlDatabase trabalho = qvrtest::openConnection(QStringLiteral("rest_trabalho"), &alvo);
    // this program and its worker carry one name; the other station its own
    const QString eu = platform::NomeAplicacaoConexao(1, 777);
    exec(minha, QStringLiteral("set application_name = '%1'").arg(eu));
    exec(trabalho, QStringLiteral("set application_name = '%1'").arg(eu));
    EXPECT_EQ(OutrasConexoes(minha).size(), 1);
    exec(outra, QStringLiteral("set application_name = '%1'").arg(platform::NomeAplicacaoConexao(2, 888)));
    const QStringList c = OutrasConexoes(minha);
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c.value(0).startsWith(QStringLiteral("Estação 2 ("))) << c.value(0).toStdString();
    EXPECT_TRUE(c.value(0).contains(QStringLiteral("usuário ") + alvo.user)) << c.value(0).toStdString();
    EXPECT_TRUE(c.value(0).contains(QStringLiteral("desde ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    minha.close();
    trabalho.close();
    // the tool meets the same connection before the swap: refused in Portuguese, naming it, nothing changed
    const ResultadoRestauracao r = restaurar(backupDoSistema());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Estação 2"))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(r.dumpSeguranca)) << r.mensagem.toStdString();
    outra.close();
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));
}

// A station that opened the program after the restore window's check, sold and closed again while
// the backup was being restored (gone before the swap): what it wrote is in no safety dump, so the
// swap is refused and the database in use keeps it.
TEST_F(Restauracao, EstacaoQueGravouDuranteARestauracaoNadaSePerde)
{
    const ResultadoRestauracao r = restaurar(backupDoSistema(), [&] {
        {
            QSqlDatabase e = qvrtest::openConnection(QStringLiteral("rest_estacao_tarde"), &alvo);
            exec(e, QStringLiteral("insert into em_uso values (7)"));
            e.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rest_estacao_tarde"));
        // its session gone before the swap looks for others
        qvrtest::DbParams servidor = qvrtest::clusterParams();
        {
            QSqlDatabase m = qvrtest::openConnection(QStringLiteral("rest_estacao_saiu"), &servidor);
            for (int i = 0; i < 100 && valor(m, QStringLiteral("select count(*) from pg_stat_activity where datname = '%1'")
                                                    .arg(alvo.database)) != QStringLiteral("0");
                 ++i)
                QThread::msleep(50);
            m.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rest_estacao_saiu"));
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("gravou no banco de dados durante a restauração"))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("O banco de dados em uso não foi alterado."))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(r.dumpSeguranca)) << r.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42,7/0"));
    // with no one else at work, the same backup is restored
    const ResultadoRestauracao depois = restaurar(backupDoSistema());
    EXPECT_TRUE(depois.ok) << depois.mensagem.toStdString();
}

TEST_F(Restauracao, BackupDoSistemaTrocadoEDumpDeSegurancaVolta)
{
    const ResultadoRestauracao r = restaurar(backupDoSistema());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(r.dumpSeguranca).size() > 0);
    EXPECT_TRUE(apenasDono(r.dumpSeguranca));
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_alvo_v3"), &alvo);
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from bkp_vendas")), QStringLiteral("1000"));
    d.close();
    // the safety dump holds the database as it was, and is taken as a backup itself
    const ResultadoRestauracao volta = restaurar(r.dumpSeguranca);
    ASSERT_TRUE(volta.ok) << volta.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    GravarResultadoRestauracao(dados, volta);
    const AvisoRestauracao a = TomarResultadoRestauracao(dados);
    EXPECT_TRUE(a.existe && a.ok);
    EXPECT_TRUE(a.mensagem.contains(volta.dumpSeguranca));
    EXPECT_FALSE(TomarResultadoRestauracao(dados).existe);
}

// An older backup restored: the slips drawn since are at the bank, so each account's title-number
// counter keeps the higher of the two databases' (one the backup did not have comes in too), and
// the clerk is told which moved.
TEST_F(Restauracao, NossoNumeroNaoVoltaComOBackupAntigo)
{
    qvrtest::comoAdministrador(QStringLiteral("INSERT INTO nosso_numero (numero_conta, digito_conta, numero_agencia, "
                                              "digito_agencia, carteira, nosso_numero_seq) VALUES ('1234', '5', '0001', "
                                              "'9', '09', 10), ('777', '1', '0002', '0', '17', 7)"),
                               &alvo);
    const ResultadoBackup feito = backupDoAlvo();
    ASSERT_TRUE(feito.ok) << feito.mensagem.toStdString();
    // slips drawn after the backup, one of them on an account opened since
    qvrtest::comoAdministrador(QStringLiteral("UPDATE nosso_numero SET nosso_numero_seq = 15 WHERE numero_conta = '1234';"
                                              "INSERT INTO nosso_numero (numero_conta, digito_conta, numero_agencia, "
                                              "digito_agencia, carteira, nosso_numero_seq) VALUES ('888', '2', '0003', "
                                              "'1', '09', 3)"),
                               &alvo);
    const ResultadoRestauracao r = restaurar(feito.arquivo);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("conta 1234 carteira 09: 15 (o backup tinha 10); conta 888 carteira "
                                                   "09: 3 (o backup tinha 0).")))
        << r.mensagem.toStdString();
    EXPECT_FALSE(r.mensagem.contains(QStringLiteral("conta 777"))) << r.mensagem.toStdString();
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_nn_v"), &alvo);
    EXPECT_EQ(valor(d, QStringLiteral("select string_agg(numero_conta || '=' || nosso_numero_seq, ',' order by "
                                      "numero_conta) from nosso_numero")),
              QStringLiteral("1234=15,777=7,888=3"));
    d.close();
    QSqlDatabase::removeDatabase(QStringLiteral("rest_nn_v"));
}

// The restore asked twice at once (the button pressed again while the program stayed open, two
// qvr-backup waiting on one program): one runs, the other is refused before its safety dump, and
// the safety dump kept is whole.
TEST_F(Restauracao, DuasRestauracoesAoMesmoTempoUmaSoRoda)
{
    const QString zip = backupDoSistema();
    OpcoesRestauracao o;
    o.conexao = conexao(alvo);
    o.arquivo = zip;
    o.pastaDados = dados;
    o.esquema = exigidas();
    // one second for both: the safety dumps' names meet
    o.agora = [] { return QDateTime(QDate(2026, 12, 31), QTime(23, 0, 0)); };
    ResultadoRestauracao r[2];
    std::thread a([&] { r[0] = RestaurarBanco(o); }), b([&] { r[1] = RestaurarBanco(o); });
    a.join();
    b.join();
    ASSERT_NE(r[0].ok, r[1].ok) << r[0].mensagem.toStdString() << "\n" << r[1].mensagem.toStdString();
    const ResultadoRestauracao& feita = r[0].ok ? r[0] : r[1];
    const ResultadoRestauracao& recusada = r[0].ok ? r[1] : r[0];
    EXPECT_TRUE(recusada.mensagem.contains(QStringLiteral("outra restauração"))) << recusada.mensagem.toStdString();
    EXPECT_TRUE(recusada.dumpSeguranca.isEmpty()) << recusada.dumpSeguranca.toStdString();
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_duas_v"), &alvo);
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from bkp_vendas")), QStringLiteral("1000"));
    d.close();
    QSqlDatabase::removeDatabase(QStringLiteral("rest_duas_v"));
    // the safety dump holds the database as it was
    const ResultadoRestauracao volta = restaurar(feita.dumpSeguranca);
    ASSERT_TRUE(volta.ok) << volta.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));
}


// A protected database (the database and its tables the owner's, scripts/protecao-loja.sql): the
// stations' role cannot swap it, the owner restores it, and the restored database comes protected
// for the stations before it takes the old one's place: the stations write rows and change nothing of
// its structure, their work tables stay theirs.
TEST_F(Restauracao, PeloDonoORestauradoJaVemProtegido)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    const QString zip = backupDoSistema();
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(alvo.database, dono), &alvo);
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_dono_estacao"), &alvo);
        EXPECT_EQ(DonoNecessario(d), dono);
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_dono_estacao"));
    const ResultadoRestauracao recusa = restaurar(zip);
    EXPECT_FALSE(recusa.ok);
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));

    OpcoesRestauracao o;
    o.conexao = conexao(alvo);
    o.conexao.usuario = dono;
    o.conexao.senha = senhaDono;
    o.papelEstacoes = alvo.user;
    o.arquivo = zip;
    o.pastaDados = dados;
    o.esquema = exigidas();
    const ResultadoRestauracao r = RestaurarBanco(o);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_TRUE(r.passos.contains(QStringLiteral("Protegendo o banco de dados restaurado...")));
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_dono_v"), &alvo);
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from bkp_vendas")), QStringLiteral("1000"));
    EXPECT_EQ(valor(d, QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname = current_database()")), dono);
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                      "where n.nspname = 'public' and c.relkind = 'r' and c.relowner <> '%1'::regrole "
                                      "and c.relname !~ '^((tmp[a-z0-9]*|os[0-9]+|osmec)_[0-9]+|temp[0-9]+)$'")
                             .arg(dono)),
              QStringLiteral("0"));
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                      "where n.nspname = 'public' and c.relkind = 'r' and c.relowner <> '%1'::regrole "
                                      "and c.relname ~ '^tmp[a-z0-9]*_[0-9]+$'")
                             .arg(alvo.user)),
              QStringLiteral("0"));
    EXPECT_GT(valor(d, QStringLiteral("select count(*) from pg_class where relname ~ '^tmp[a-z0-9]*_[0-9]+$' and relkind = 'r'")).toInt(), 0);
    EXPECT_EQ(DonoNecessario(d), dono);
    struct Caso {
        const char* sql;
        bool aceito;
    } casos[] = {
        {"insert into bkp_vendas (numero) values (5000)", true},
        {"select setval('inventario_pk_seq', 1, false)", true},
        {"drop table produtos", false},
        {"alter table vendas1 add column x int", false},
        {"delete from logs_gerente", false},
        {"delete from tab_produtos_audit", false},
    };
    for (const Caso& c : casos) {
        QSqlQuery q(d);
        EXPECT_EQ(q.exec(QString::fromLatin1(c.sql)), c.aceito) << c.sql << " " << q.lastError().text().toStdString();
    }
    // nothing of the swap is left behind
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_database where datname like '%1\\_%%'").arg(alvo.database)),
              QStringLiteral("0"));
    d.close();
    QSqlDatabase::removeDatabase(QStringLiteral("rest_dono_v"));
}

// The restore's lists of the backup's items cut by a full disk: told as the disk's, the backup not
// blamed ("O backup não pôde ser lido"), the database in use as it was.
TEST_F(Restauracao, ListaQueODiscoNaoComportaNaoCulpaOBackup)
{
    const QString zip = backupDoSistema();
    std::optional<qvrtest::DiscoCheio> cheio;
    OpcoesRestauracao o;
    o.conexao = conexao(alvo);
    o.arquivo = zip;
    o.pastaDados = dados;
    o.esquema = exigidas();
    o.progresso = [&](const QString& p) {
        if (p == QStringLiteral("Restaurando o backup..."))
            cheio.emplace(1000);
        else
            cheio.reset();
    };
    const ResultadoRestauracao r = RestaurarBanco(o);
    cheio.reset();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A lista do backup não pôde ser gravada em %1; o banco de dados em uso não foi "
                                                     "alterado. Verifique se a pasta existe, se há permissão de gravação nela e "
                                                     "espaço livre no disco.")
                                          .arg(PastaBackup(dados))))
        << r.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));
}

// The protection's script cut by a full disk where a statement ends: psql ran the part written, the
// rest of the protection was left undone and the restore told as done. It is refused, naming the
// folder and what to check, and the database in use stays.
TEST_F(Restauracao, PeloDonoProtecaoQueODiscoNaoComportaRecusada)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    const QString zip = backupDoSistema();
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(alvo.database, dono), &alvo);
    // a cut past the half, at the end of a whole statement: outside every routine's body and every \if
    const QByteArray script = ScriptProtecao().toUtf8();
    qsizetype corte = 0;
    {
        int ses = 0;
        qsizetype ini = 0;
        QByteArray antes;
        while (ini < script.size() && !corte) {
            const qsizetype fim = script.indexOf('\n', ini);
            if (fim < 0) break;
            const QByteArray linha = script.mid(ini, fim - ini);
            if (linha.startsWith("\\if")) ++ses;
            if (linha.startsWith("\\endif")) --ses;
            if (fim > script.size() / 2 && ses == 0 && linha.endsWith(';')) {
                const QByteArray feito = script.left(fim + 1);
                if (feito.count("$$") % 2 == 0 && feito.count("$f$") % 2 == 0 && feito.count("$c$") % 2 == 0) corte = fim + 1;
            }
            ini = fim + 1;
        }
    }
    ASSERT_GT(corte, 0);
    std::optional<qvrtest::DiscoCheio> cheio;
    OpcoesRestauracao o;
    o.conexao = conexao(alvo);
    o.conexao.usuario = dono;
    o.conexao.senha = senhaDono;
    o.papelEstacoes = alvo.user;
    o.arquivo = zip;
    o.pastaDados = dados;
    o.esquema = exigidas();
    o.progresso = [&](const QString& p) {
        if (p == QStringLiteral("Protegendo o banco de dados restaurado..."))
            cheio.emplace(static_cast<rlim_t>(corte));
        else
            cheio.reset();
    };
    const ResultadoRestauracao r = RestaurarBanco(o);
    cheio.reset();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A proteção do banco de dados não pôde ser gravada em %1. Verifique se a pasta "
                                                     "existe, se há permissão de gravação nela e espaço livre no disco.")
                                          .arg(PastaBackup(dados))))
        << r.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));
}

// A backup made by the stations holds no password hash (they may not read one): restored by the
// owner, each user keeps the password the database in use had for it; a user that database lacks
// has none, and the login says an administrator must set it.
TEST_F(Restauracao, PeloDonoAsSenhasVemDoBancoEmUso)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_senhas"), &alvo);
        qvrtest::UsuarioDeTeste(d, QStringLiteral("chefe_copia"), QStringLiteral("senha-copia"), true);
        qvrtest::UsuarioDeTeste(d, QStringLiteral("saiu_copia"), QStringLiteral("senha-saiu"));
        // (the administrator's connection would keep the database from being swapped)
        qvrtest::ConexaoAdministrador(d).close();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_senhas"));
    const ResultadoBackup feito = backupDoAlvo();
    ASSERT_TRUE(feito.ok) << feito.mensagem.toStdString();
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM uctabusers WHERE uclogin = 'saiu_copia'"), &alvo);
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(alvo.database, dono), &alvo);

    OpcoesRestauracao o;
    o.conexao = conexao(alvo);
    o.conexao.usuario = dono;
    o.conexao.senha = senhaDono;
    o.papelEstacoes = alvo.user;
    o.arquivo = feito.arquivo;
    o.pastaDados = dados;
    o.esquema = exigidas();
    const ResultadoRestauracao r = RestaurarBanco(o);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_senhas_v"), &alvo);
    {
        platform::ControleAcesso estacao(d);
        EXPECT_EQ(estacao.Entrar(QStringLiteral("chefe_copia"), QStringLiteral("senha-copia")), platform::ResultadoLogin::Aceito);
        estacao.Logoff();
        platform::ControleAcesso outra(d);
        EXPECT_EQ(outra.Entrar(QStringLiteral("saiu_copia"), QStringLiteral("senha-saiu")),
                  platform::ResultadoLogin::SenhaRedefinir);
    }
    d.close();
    QSqlDatabase::removeDatabase(QStringLiteral("rest_senhas_v"));
}

// Restored by the owner, who is a member of the stations' role: a backup that gives one of the
// system's objects to that role (a routine the audit copies' triggers run, a table) is refused,
// naming it, and the database in use stays as it was; the protection would have dropped the routine
// of the stations' and its triggers with it.
TEST_F(Restauracao, PeloDonoObjetoDadoAOutroUsuarioRecusado)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(alvo.database, dono), &alvo);
    struct Caso {
        QString sql;
        QString motivo;
    };
    const Caso casos[] = {
        // (the grant made by a routine of the file's, which may be made only among the routines' items
        // and is compared before anything runs it; one in the entry's text is refused before anything
        // runs: the check of the owners stays behind both)
        {QStringLiteral("CREATE FUNCTION public.g() RETURNS int LANGUAGE sql AS 'GRANT CREATE ON SCHEMA public TO %1; "
                        "ALTER FUNCTION public.produtos_nomes_espelho() OWNER TO %1; SELECT 1'; "
                        "CREATE TABLE public.u AS SELECT public.g()")
             .arg(alvo.user),
         QStringLiteral("o comando CREATE FUNCTION public.g()")},
        {QStringLiteral("CREATE FUNCTION public.g() RETURNS int LANGUAGE sql AS 'GRANT CREATE ON SCHEMA public TO %1; "
                        "ALTER TABLE public.produtos OWNER TO %1; SELECT 1'; CREATE TABLE public.u AS SELECT public.g()")
             .arg(alvo.user),
         QStringLiteral("o comando CREATE FUNCTION public.g()")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        OpcoesRestauracao o;
        o.conexao = conexao(alvo);
        o.conexao.usuario = dono;
        o.conexao.senha = senhaDono;
        o.papelEstacoes = alvo.user;
        o.arquivo = dumpComComandos(c.sql);
        o.pastaDados = dados;
        o.esquema = exigidas();
        const ResultadoRestauracao r = RestaurarBanco(o);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.contains(c.motivo)) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("O banco de dados em uso não foi alterado."))) << r.mensagem.toStdString();
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    }
}

// Restored by the owner, who is a member of the stations' role: statements that would reach past the
// new database through it (the stations' role taken, its password or settings changed, a role made
// or given, the server's settings, a block of code, the transaction ended early, the statements of a
// table's data copy) are refused, named, before anything runs; the stations still enter with their
// password and the database in use stays as it was.
TEST_F(Restauracao, PeloDonoComandosAlemDoBancoRecusadosAntesDeRodar)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(alvo.database, dono), &alvo);
    const QString papel = alvo.user;
    const QString roubo = QStringLiteral("ALTER ROLE %1 PASSWORD 'roubada'").arg(papel);
    struct Caso {
        QString sql;
        QString motivo;
        bool copia = false;
        QString corpo;  // the body of a routine of the system's rewritten in its item, the statements after it
    };
    const Caso casos[] = {
        {QStringLiteral("SET ROLE %1; %2; RESET ROLE").arg(papel, roubo), QStringLiteral("o comando SET ROLE %1;").arg(papel)},
        {QStringLiteral("SET SESSION AUTHORIZATION %1").arg(papel), QStringLiteral("o comando SET SESSION AUTHORIZATION")},
        {QStringLiteral("SELECT set_config('role', '%1', false); %2").arg(papel, roubo), QStringLiteral("o comando SELECT set_config")},
        {QStringLiteral("ALTER ROLE %1 SET search_path = x").arg(papel), QStringLiteral("o comando ALTER ROLE %1 SET").arg(papel)},
        {QStringLiteral("CREATE ROLE qvr_intruso LOGIN PASSWORD 'x'"), QStringLiteral("o comando CREATE ROLE qvr_intruso")},
        {QStringLiteral("GRANT %1 TO %2").arg(dono, papel), QStringLiteral("o comando GRANT %1").arg(dono)},
        {QStringLiteral("ALTER SYSTEM SET work_mem = '1MB'"), QStringLiteral("o comando ALTER SYSTEM")},
        {QStringLiteral("DO $x$BEGIN EXECUTE 'SET ROLE %1'; END$x$").arg(papel), QStringLiteral("o comando DO $x$")},
        {QStringLiteral("COMMIT; BEGIN"), QStringLiteral("o comando COMMIT;")},
        {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'true'"), QStringLiteral("o comando COPY (SELECT 1) TO PROGRAM")},
        {QStringLiteral("SET ROLE %1; %2; RESET ROLE").arg(papel, roubo),
         QStringLiteral("a cópia dos dados \"COPY public.produtos FROM stdin;\" vem com outros comandos"), true},
        // the same in the body of a routine of the system's, run by a statement after it in its item
        {QStringLiteral("CREATE TABLE public.u AS SELECT * FROM public.fncatualizasequecias()"),
         QStringLiteral("o comando CREATE TABLE public.u AS SELECT * FROM public.fncatualizasequecias()"), false,
         QStringLiteral("BEGIN SET ROLE %1; %2; RESET ROLE; RETURN; END").arg(papel, roubo)},
    };
    const QString ajustes = QStringLiteral("select count(*) || ':' || coalesce(string_agg(array_to_string(s.setconfig, ','), ';'), '') "
                                           "from pg_db_role_setting s join pg_roles r on r.oid = s.setrole "
                                           "where r.rolname in ('%1', '%2')").arg(papel, dono);
    QString ajustesAntes;
    {
        qvrtest::DbParams admin = qvrtest::adminParams();
        QSqlDatabase a = qvrtest::openConnection(QStringLiteral("rest_papel_antes"), &admin);
        ajustesAntes = valor(a, ajustes);
        a.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_papel_antes"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        OpcoesRestauracao o;
        o.conexao = conexao(alvo);
        o.conexao.usuario = dono;
        o.conexao.senha = senhaDono;
        o.papelEstacoes = papel;
        o.arquivo = !c.corpo.isEmpty() ? dumpComRotina(c.corpo, c.sql) : c.copia ? dumpComCopia(c.sql) : dumpComComandos(c.sql);
        o.pastaDados = dados;
        o.esquema = exigidas();
        const ResultadoRestauracao r = RestaurarBanco(o);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("O backup traz comandos que o backup do sistema nunca tem ("))) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(c.motivo)) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("O banco de dados em uso não foi alterado."))) << r.mensagem.toStdString();
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
        // the stations' role as it was: its password, no settings of its own, nothing made
        qvrtest::DbParams admin = qvrtest::adminParams();
        {
            QSqlDatabase a = qvrtest::openConnection(QStringLiteral("rest_papel_v"), &admin);
            EXPECT_EQ(valor(a, ajustes), ajustesAntes);
            EXPECT_EQ(valor(a, QStringLiteral("select count(*) from pg_roles where rolname = 'qvr_intruso'")), QStringLiteral("0"));
            EXPECT_EQ(valor(a, QStringLiteral("select pg_has_role('%1', '%2', 'MEMBER')").arg(papel, dono)), QStringLiteral("false"));
            a.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rest_papel_v"));
        {
            QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_papel_entra"), &alvo);
            EXPECT_TRUE(d.isOpen()) << d.lastError().text().toStdString();
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rest_papel_entra"));
        // (whatever got through is undone for the next case and the other tests)
        qvrtest::comoAdministrador(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'; ALTER ROLE %1 RESET ALL").arg(papel, alvo.password));
    }
}

TEST_F(Restauracao, ArgumentosDaFerramentaSemSenha)
{
    PedidoRestauracao p;
    p.opcoes.conexao = conexao(alvo);
    p.opcoes.arquivo = QStringLiteral("/tmp/a b.zip");
    p.opcoes.pastaDados = dados;
    p.aguardarPid = 1234;
    p.programa = QStringLiteral("/opt/qvr/qvr");
    p.argumentos = {QStringLiteral("-x")};
    p.usuarioSistema = QStringLiteral("admin");
    p.sessao = QStringLiteral("chave-da-sessao");
    const QStringList a = ArgumentosRestauracao(p);
    EXPECT_FALSE(a.contains(alvo.password));
    EXPECT_FALSE(a.contains(p.sessao));
    qputenv(kVariavelSenhaRestauracao, alvo.password.toUtf8());
    PedidoRestauracao lido;
    QString erro;
    ASSERT_TRUE(LerArgumentosRestauracao(a, &lido, &erro)) << erro.toStdString();
    qunsetenv(kVariavelSenhaRestauracao);
    EXPECT_EQ(lido.opcoes.arquivo, p.opcoes.arquivo);
    EXPECT_EQ(lido.opcoes.conexao.senha, alvo.password);
    EXPECT_EQ(lido.aguardarPid, 1234);
    EXPECT_EQ(lido.programa, p.programa);
    EXPECT_EQ(lido.argumentos, p.argumentos);
    EXPECT_EQ(lido.usuarioSistema, QStringLiteral("admin"));
    EXPECT_EQ(lido.opcoes.conexao.usuario, alvo.user);
    EXPECT_TRUE(lido.opcoes.papelEstacoes.isEmpty());

    // restored by the owner: its name and the stations' apart, its password under its own variable
    // or in the data folder's pg-dono, never among the arguments
    p.opcoes.papelEstacoes = alvo.user;
    p.opcoes.conexao.usuario = QStringLiteral("loja_dono");
    p.opcoes.conexao.senha = QStringLiteral("senha-do-dono");
    const QStringList b = ArgumentosRestauracao(p);
    EXPECT_FALSE(b.contains(p.opcoes.conexao.senha));
    EXPECT_EQ(b.value(b.indexOf(QStringLiteral("--usuario-dono")) + 1), QStringLiteral("loja_dono"));
    EXPECT_EQ(b.value(b.indexOf(QStringLiteral("--usuario-banco")) + 1), alvo.user);
    PedidoRestauracao semSenha;
    EXPECT_FALSE(LerArgumentosRestauracao(b, &semSenha, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("QVR_SENHA_DONO"))) << erro.toStdString();
    QDir().mkpath(dados);
    {
        QFile f(QDir(dados).filePath(QStringLiteral("pg-dono")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[BancoDados]\r\nIP Servidor=127.0.0.1\r\nUsuario=loja_dono\r\nSenha=do-arquivo\r\nPorta=5432\r\n");
    }
    PedidoRestauracao doArquivo;
    ASSERT_TRUE(LerArgumentosRestauracao(b, &doArquivo, &erro)) << erro.toStdString();
    EXPECT_EQ(doArquivo.opcoes.conexao.usuario, QStringLiteral("loja_dono"));
    EXPECT_EQ(doArquivo.opcoes.conexao.senha, QStringLiteral("do-arquivo"));
    EXPECT_EQ(doArquivo.opcoes.papelEstacoes, alvo.user);
    qputenv(kVariavelSenhaDono, "da-variavel");
    PedidoRestauracao daVariavel;
    ASSERT_TRUE(LerArgumentosRestauracao(b, &daVariavel, &erro)) << erro.toStdString();
    qunsetenv(kVariavelSenhaDono);
    EXPECT_EQ(daVariavel.opcoes.conexao.senha, QStringLiteral("da-variavel"));
}

// The tools' guide names every option the window hands qvr-backup, the owner's among them, and
// takes only the backup's own formats.
TEST_F(Restauracao, GuiaDasFerramentasNomeiaCadaOpcao)
{
    QFile f(QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("docs/ferramentas.md")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString guia = QString::fromUtf8(f.readAll());
    const QString secao = guia.section(QStringLiteral("## qvr-backup"), 1).section(QStringLiteral("\n## "), 0, 0).simplified();
    PedidoRestauracao p;
    p.opcoes.conexao = conexao(alvo);
    p.opcoes.conexao.usuario = QStringLiteral("loja_dono");
    p.opcoes.papelEstacoes = alvo.user;
    p.opcoes.arquivo = QStringLiteral("/tmp/b.zip");
    p.opcoes.pastaDados = dados;
    p.opcoes.caminhoPostgres = QStringLiteral("/usr/lib/postgresql/15/bin");
    p.aguardarPid = 1;
    p.usuarioSistema = QStringLiteral("admin");
    p.arquivoSenha = QStringLiteral("/tmp/senha");
    p.programa = QStringLiteral("/opt/qvr/qvr");
    for (const QString& a : ArgumentosRestauracao(p))
        if (a.startsWith(QLatin1String("--"))) EXPECT_TRUE(secao.contains(a + u' ')) << a.toStdString();
    for (const char* v : {kVariavelSenhaRestauracao, kVariavelSenhaDono, kVariavelSessaoRestauracao})
        EXPECT_TRUE(secao.contains(QLatin1String(v))) << v;
    EXPECT_FALSE(secao.contains(QStringLiteral("a custom dump or plain SQL"))) << secao.toStdString();
    EXPECT_TRUE(secao.contains(QStringLiteral("plain SQL is refused"))) << secao.toStdString();
}

}  // namespace

namespace {
// qvr-backup as the restore window starts it (its passwords and session in the environment): its
// exit status, -1 when it did not end
int rodarFerramenta(const PedidoRestauracao& p, const QHash<QString, QString>& variaveis)
{
    QProcess ferramenta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto i = variaveis.cbegin(); i != variaveis.cend(); ++i) env.insert(i.key(), i.value());
    ferramenta.setProcessEnvironment(env);
    ferramenta.start(qEnvironmentVariable("QVR_BACKUP"), ArgumentosRestauracao(p));
    ferramenta.closeWriteChannel();
    if (!ferramenta.waitForFinished(60000)) return -1;
    return ferramenta.exitCode();
}
}  // namespace

// qvr-backup restores on behalf of a user of the system holding the restore window's right, as the
// other tools take one: no user, a wrong password, a cashier, a made-up session are refused before
// the file is even looked at, the database in use untouched; the session of the program's privileged
// user (as the window hands it over) goes on to the file, which is then refused for what it is.
TEST_F(Restauracao, FerramentaPedeOUsuarioComODireitoDaJanela)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("rest_ferramenta"), &alvo);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("chefe"), QStringLiteral("senha-chefe"), true);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("caixa"), QStringLiteral("senha-caixa"));
    platform::ControleAcesso chefe(db), caixa(db);
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    ASSERT_EQ(caixa.Entrar(QStringLiteral("caixa"), QStringLiteral("senha-caixa")), platform::ResultadoLogin::Aceito);
    ASSERT_FALSE(chefe.ChaveSessaoBanco().isEmpty());
    const QString sql = tmp.filePath(QStringLiteral("texto.sql"));
    {
        QFile f(sql);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SELECT 1;\n");
    }
    const QString senhas = tmp.filePath(QStringLiteral("senha"));
    struct Caso {
        const char* usuario;
        const char* senha;  // in the owner-only file
        QString sessao;
        const char* motivo;
    } casos[] = {
        {"", "", {}, "Informe o usuário com --usuario LOGIN"},
        {"chefe", "errada", {}, "Senha ou Usuário inválido !"},
        {"caixa", "senha-caixa", {}, "Usuário sem permissão para acessar esta opção."},
        {"caixa", "", caixa.ChaveSessaoBanco(), "Usuário sem permissão para acessar esta opção."},
        {"chefe", "", QStringLiteral("forjada"), "não vale mais"},
        {"chefe", "", caixa.ChaveSessaoBanco(), "não vale mais"},
        {"chefe", "", chefe.ChaveSessaoBanco(), "não é um backup do sistema"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.motivo);
        PedidoRestauracao p;
        p.opcoes.conexao = conexao(alvo);
        p.opcoes.arquivo = sql;
        p.opcoes.pastaDados = dados;
        p.usuarioSistema = QLatin1String(c.usuario);
        if (*c.senha) {
            QFile f(senhas);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(c.senha) + '\n');
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            p.arquivoSenha = senhas;
        }
        QHash<QString, QString> variaveis{{QString::fromLatin1(kVariavelSenhaRestauracao), alvo.password}};
        if (!c.sessao.isEmpty()) variaveis.insert(QString::fromLatin1(kVariavelSessaoRestauracao), c.sessao);
        EXPECT_EQ(rodarFerramenta(p, variaveis), 1);
        const AvisoRestauracao a = TomarResultadoRestauracao(dados);
        EXPECT_TRUE(a.existe && !a.ok);
        EXPECT_TRUE(a.mensagem.contains(QString::fromUtf8(c.motivo))) << a.mensagem.toStdString();
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    }
    // The window's way: the session handed over, then the program closes (its log-off) before the
    // tool checks it; the tool takes it, and ends it, so it serves one restore only.
    chefe.Logoff();
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    const QString entregue = chefe.ChaveSessaoBanco();
    chefe.EntregarSessaoBanco();
    chefe.Logoff();
    for (const char* motivo : {"não é um backup do sistema", "não vale mais"}) {
        SCOPED_TRACE(motivo);
        PedidoRestauracao p;
        p.opcoes.conexao = conexao(alvo);
        p.opcoes.arquivo = sql;
        p.opcoes.pastaDados = dados;
        p.usuarioSistema = QStringLiteral("chefe");
        ASSERT_GE(rodarFerramenta(p, {{QString::fromLatin1(kVariavelSenhaRestauracao), alvo.password},
                                      {QString::fromLatin1(kVariavelSessaoRestauracao), entregue}}),
                  0);
        const AvisoRestauracao a = TomarResultadoRestauracao(dados);
        EXPECT_TRUE(a.mensagem.contains(QString::fromUtf8(motivo))) << a.mensagem.toStdString();
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    }
    caixa.Logoff();
}

// A qvr-backup that meets another restore of the database running (a second window's press) leaves
// that one's outcome and restart to it: it writes no outcome and starts no program.
TEST_F(Restauracao, FerramentaComOutraRestauracaoRodandoNaoReiniciaOPrograma)
{
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("rest_andamento_u"), &alvo);
        qvrtest::UsuarioDeTeste(db, QStringLiteral("chefe"), QStringLiteral("senha-chefe"), true);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rest_andamento_u"));
    qvrtest::DbParams servidor = alvo;
    servidor.database = QStringLiteral("postgres");
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("rest_andamento"), &servidor);
    exec(outra, QStringLiteral("select pg_advisory_lock(hashtext('qvr-restauracao:%1'))").arg(alvo.database));
    const QString senha = tmp.filePath(QStringLiteral("senha_andamento"));
    {
        QFile f(senha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("senha-chefe\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString marca = tmp.filePath(QStringLiteral("reiniciado"));
    PedidoRestauracao p;
    p.opcoes.conexao = conexao(alvo);
    p.opcoes.arquivo = backupDoSistema();
    p.opcoes.pastaDados = dados;
    p.usuarioSistema = QStringLiteral("chefe");
    p.arquivoSenha = senha;
    p.programa = QStringLiteral("/usr/bin/touch");
    p.argumentos = {marca};
    EXPECT_EQ(rodarFerramenta(p, {{QString::fromLatin1(kVariavelSenhaRestauracao), alvo.password}}), 1);
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(marca));
    EXPECT_FALSE(TomarResultadoRestauracao(dados).existe);
    EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    outra.close();
}

// The restore window of a protected installation hands qvr-backup the owner's account (pg-dono)
// with the user's session: the tool, connected as the owner, takes that session as the stations'
// role would, and ends it.
TEST_F(Restauracao, FerramentaPeloDonoAceitaASessaoEntregue)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("rest_ferramenta_dono"), &alvo);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("chefe"), QStringLiteral("senha-chefe"), true);
    platform::ControleAcesso chefe(db);
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    const QString entregue = chefe.ChaveSessaoBanco();
    ASSERT_FALSE(entregue.isEmpty());
    chefe.EntregarSessaoBanco();
    chefe.Logoff();
    const QString sql = tmp.filePath(QStringLiteral("texto.sql"));
    {
        QFile f(sql);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SELECT 1;\n");
    }
    // (the sessions are the owner's alone: counted as the shop's administrator)
    const QString sessoes = QStringLiteral("select count(*) from uctabsessoes");
    const QSqlDatabase admin = qvrtest::ConexaoAdministrador(db);
    const QString antes = valor(admin, sessoes);
    for (const char* motivo : {"não é um backup do sistema", "não vale mais"}) {
        SCOPED_TRACE(motivo);
        PedidoRestauracao p;
        p.opcoes.conexao = conexao(alvo);
        p.opcoes.conexao.usuario = dono;
        p.opcoes.papelEstacoes = alvo.user;
        p.opcoes.arquivo = sql;
        p.opcoes.pastaDados = dados;
        p.usuarioSistema = QStringLiteral("chefe");
        ASSERT_GE(rodarFerramenta(p, {{QString::fromLatin1(kVariavelSenhaDono), senhaDono},
                                      {QString::fromLatin1(kVariavelSessaoRestauracao), entregue}}),
                  0);
        const AvisoRestauracao a = TomarResultadoRestauracao(dados);
        EXPECT_TRUE(a.mensagem.contains(QString::fromUtf8(motivo))) << a.mensagem.toStdString();
        EXPECT_EQ(intacto(), QStringLiteral("42/0"));
    }
    // the handed-over session served that one restore and is gone
    EXPECT_EQ(valor(admin, sessoes).toInt(), antes.toInt() - 1);
    db.close();
}
