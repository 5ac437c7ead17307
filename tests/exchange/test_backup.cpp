// The backup and the restore against the test cluster with the real client tools: a backup
// restored into another database gives the same schema and rows; every failure is named and leaves
// no archive; a restore that cannot go through leaves the database in use as it was.
#include "exchange/backup/arquivo_zip.h"
#include "exchange/backup/backup.h"
#include "exchange/backup/restauracao.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// The schema as pg_dump writes it, and each table's row count and the MD5 of its ordered copy.
QString esquema(const qvrtest::DbParams& p)
{
    QProcess pr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    pr.setProcessEnvironment(env);
    pr.start(QStringLiteral("pg_dump"), {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"), QStringLiteral("--host"), p.host,
                                         QStringLiteral("--port"), QString::number(p.port), QStringLiteral("--username"), p.user,
                                         p.database});
    pr.waitForFinished(60000);
    QString s = QString::fromUtf8(pr.readAllStandardOutput());
    // the dump's header names nothing of the database, but its restrict key is new on every run
    s.remove(QRegularExpression(QStringLiteral("\\\\(un)?restrict [A-Za-z0-9]+\n")));
    return s;
}

QString retrato(QSqlDatabase db)
{
    QString r;
    QSqlQuery t(db);
    t.exec(QStringLiteral("select tablename from pg_tables where schemaname = 'public' order by 1"));
    while (t.next()) {
        const QString n = t.value(0).toString();
        r += n + u' ' + valor(db, QStringLiteral("select count(*) from %1").arg(n)) + u' ' +
             valor(db, QStringLiteral("select md5(coalesce(string_agg(x::text, '|' order by x::text), '')) from %1 x").arg(n)) +
             u'\n';
    }
    return r;
}

class Backup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (origem) return;
        origem = new qvrtest::DbParams(qvrtest::createDatabase(QStringLiteral("bkp_origem"), false));
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("bkp_origem"), origem);
        exec(db, QStringLiteral("create table clientes (codigo serial primary key, nome varchar(60), limite numeric(14,2), "
                                "foto bytea, nascimento date)"));
        exec(db, QStringLiteral("create table vendas (numero integer primary key, cliente integer references clientes(codigo), "
                                "total numeric(14,2) default 0, obs text)"));
        exec(db, QStringLiteral("create index vendas_cliente on vendas(cliente)"));
        exec(db, QStringLiteral("insert into clientes (nome, limite, foto, nascimento) select 'CLIENTE ' || g || ' AÇÃO', g * 2.5, "
                                "decode(md5(g::text), 'hex'), date '2000-01-01' + g from generate_series(1, 300) g"));
        exec(db, QStringLiteral("insert into vendas select g, 1 + g % 300, g * 10.5, E'linha\\tcom\\ttab ' || g from "
                                "generate_series(1, 1000) g"));
        exec(db, QStringLiteral("create view vendas_grandes as select * from vendas where total > 100"));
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
    ASSERT_EQ(r.copias.size(), 2);
    for (const QString& c : r.copias) EXPECT_EQ(ImpressaoArquivo(c), ImpressaoArquivo(r.arquivo)) << c.toStdString();
    EXPECT_EQ(zips(tmp.filePath(QStringLiteral("d1"))), QStringList{r.nomeZip});
    EXPECT_TRUE(QFileInfo(r.log).size() > 0);
    EXPECT_TRUE(status.contains(QStringLiteral("Efetuando Backup...")));
    // only the archive is left of the dump
    EXPECT_EQ(QDir(PastaBackup(dados)).entryList({QStringLiteral("*.backup*")}, QDir::Files), QStringList{});

    qvrtest::DbParams destino = qvrtest::createDatabase(QStringLiteral("bkp_destino"), false);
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
    const ResultadoRestauracao rr = RestaurarBanco(ro);
    ASSERT_TRUE(rr.ok) << rr.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(rr.dumpSeguranca).size() > 0);
    EXPECT_EQ(esquema(destino), esquema(*origem));
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("bkp_destino2"), &destino);
    EXPECT_EQ(retrato(d), retrato(QSqlDatabase::database(QStringLiteral("bkp_origem"))));
    EXPECT_EQ(valor(d, QStringLiteral("select pg_encoding_to_char(encoding) from pg_database where datname = current_database()")),
              QStringLiteral("UTF8"));
    // no database of the swap is left behind
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_database where datname like '%1\\_%%'").arg(destino.database)),
              QStringLiteral("0"));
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

class Restauracao : public Backup {
protected:
    void SetUp() override
    {
        dados = tmp.filePath(QStringLiteral("dados"));
        static int n = 0;
        alvo = qvrtest::createDatabase(QStringLiteral("rest_alvo%1").arg(++n), false);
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
        o.antesDaTroca = std::move(antes);
        return RestaurarBanco(o);
    }
    QString intacto()
    {
        QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_alvo_v"), &alvo);
        const QString v = valor(d, QStringLiteral("select string_agg(x::text, ',') from em_uso"));
        d.close();
        return v;
    }
    QString escrever(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(tmp.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    QString dados;
    qvrtest::DbParams alvo;
};

TEST_F(Restauracao, ArquivosRecusadosNadaMuda)
{
    const ResultadoBackup b = EfetuarBackup(opcoes(dados, {PastaBackup(dados), QString(), QString()}));
    ASSERT_TRUE(b.ok);
    QFile z(b.arquivo);
    z.open(QIODevice::ReadOnly);
    const QByteArray inteiro = z.readAll();
    const std::vector<std::pair<const char*, QString>> casos = {
        {"zip truncado", escrever(QStringLiteral("truncado.zip"), inteiro.left(inteiro.size() / 2))},
        {"zip de outra coisa", escrever(QStringLiteral("outro.zip"), QByteArray("PK\x03\x04 lixo lixo lixo"))},
        {"binario", escrever(QStringLiteral("bin.dat"), QByteArray("\x01\x02\x00\x03", 4))},
        {"vazio", escrever(QStringLiteral("vazio.sql"), QByteArray())},
        {"inexistente", tmp.filePath(QStringLiteral("nada.zip"))},
    };
    for (const auto& [nome, arquivo] : casos) {
        SCOPED_TRACE(nome);
        const ResultadoRestauracao r = restaurar(arquivo);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.mensagem.isEmpty());
        EXPECT_EQ(intacto(), QStringLiteral("42"));
    }
}

TEST_F(Restauracao, FalhaNoMeioDeixaOAntigoESemBancoNovo)
{
    const QString sql = escrever(QStringLiteral("meio.sql"), "create table nova (y integer);\ninsert into nova values (1);\n"
                                                             "insert into tabela_que_nao_existe values (2);\n");
    const ResultadoRestauracao r = restaurar(sql);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não foi alterado"))) << r.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42"));
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_alvo_v2"), &alvo);
    EXPECT_EQ(valor(d, QStringLiteral("select count(*) from pg_database where datname = '%1_restauracao'").arg(alvo.database)),
              QStringLiteral("0"));
    d.close();
}

TEST_F(Restauracao, OutraConexaoRecusada)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("rest_outra"), &alvo);
    QSqlDatabase minha = qvrtest::openConnection(QStringLiteral("rest_minha"), &alvo);
    // a connection of this program's own (same machine, same name) is not another station
    EXPECT_EQ(OutrasConexoes(minha), QStringList{});
    exec(outra, QStringLiteral("set application_name = 'estacao 2'"));
    const QStringList c = OutrasConexoes(minha);
    EXPECT_EQ(c.size(), 1);
    EXPECT_TRUE(c.value(0).contains(QStringLiteral("estacao 2")));
    EXPECT_TRUE(MensagemOutrasConexoes(c).contains(alvo.user));
    minha.close();
    // the tool meets the same connection at the swap: refused there too, nothing changed
    const QString sql = escrever(QStringLiteral("ok.sql"), "create table nova (y integer);\n");
    const ResultadoRestauracao r = restaurar(sql);
    EXPECT_FALSE(r.ok);
    outra.close();
    EXPECT_EQ(intacto(), QStringLiteral("42"));
}

TEST_F(Restauracao, SqlSimplesTrocadoComSeguranca)
{
    const QString sql = escrever(QStringLiteral("ok.sql"), "create table nova (y text);\ninsert into nova values ('ação');\n");
    const ResultadoRestauracao r = restaurar(sql);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(r.dumpSeguranca).size() > 0);
    QSqlDatabase d = qvrtest::openConnection(QStringLiteral("rest_alvo_v3"), &alvo);
    EXPECT_EQ(valor(d, QStringLiteral("select y from nova")), QStringLiteral("ação"));
    d.close();
    // the safety dump holds the database as it was
    const ResultadoRestauracao volta = restaurar(r.dumpSeguranca);
    ASSERT_TRUE(volta.ok) << volta.mensagem.toStdString();
    EXPECT_EQ(intacto(), QStringLiteral("42"));
    GravarResultadoRestauracao(dados, volta);
    const AvisoRestauracao a = TomarResultadoRestauracao(dados);
    EXPECT_TRUE(a.existe && a.ok);
    EXPECT_FALSE(TomarResultadoRestauracao(dados).existe);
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
    const QStringList a = ArgumentosRestauracao(p);
    EXPECT_FALSE(a.contains(alvo.password));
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
}

}  // namespace
