#include "exchange/backup/restauracao.h"

#include "exchange/backup/arquivo_zip.h"
#include "exchange/backup/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTextStream>
#include <QUuid>

namespace exchange {

namespace {
bool textoLegivel(const QString& arquivo, QString* erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(arquivo, f.errorString());
        return false;
    }
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray buf;
    bool algum = false;
    while (!(buf = f.read(1 << 20)).isEmpty()) {
        if (buf.contains('\0')) {
            *erro = QStringLiteral("O arquivo %1 não é um backup do banco de dados.").arg(arquivo);
            return false;
        }
        (void)dec.decode(buf);
        if (dec.hasError()) {
            *erro = QStringLiteral("O arquivo %1 não é um texto legível (UTF-8).").arg(arquivo);
            return false;
        }
        if (!buf.trimmed().isEmpty()) algum = true;
    }
    if (!algum) *erro = QStringLiteral("O arquivo %1 está vazio.").arg(arquivo);
    return algum;
}

QByteArray inicio(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
}
}  // namespace

ArquivoRestauracao VerificarArquivoRestauracao(const QString& arquivo, const FerramentasPg& f, const QString& pastaTrabalho)
{
    ArquivoRestauracao r;
    if (!QFileInfo(arquivo).isFile()) {
        r.erro = kMsgSelecioneArquivo;
        return r;
    }
    const QByteArray cab = inicio(arquivo);
    QString lista = arquivo;
    if (cab.startsWith("PK")) {
        QDir().mkpath(pastaTrabalho);
        r.dump = QDir(pastaTrabalho).filePath(QStringLiteral("restauracao_%1.backup").arg(QUuid::createUuid().toString(QUuid::Id128)));
        if (!ExtrairEntradaUnica(arquivo, r.dump, &r.erro)) return r;
        r.temporario = true;
        r.tipo = TipoBackup::Zip;
        lista = r.dump;
    } else if (cab.startsWith("PGDMP")) {
        r.tipo = TipoBackup::Custom;
        r.dump = arquivo;
    } else {
        r.tipo = TipoBackup::Sql;
        r.dump = arquivo;
        r.ok = textoLegivel(arquivo, &r.erro);
        return r;
    }
    if (!inicio(lista).startsWith("PGDMP")) {
        r.erro = QStringLiteral("O arquivo %1 não contém um backup do banco de dados.").arg(arquivo);
    } else {
        const ExecucaoFerramenta l = f.Executar(QStringLiteral("pg_restore"), {QStringLiteral("--list"), lista}, QString());
        if (l.Ok()) r.ok = true;
        else r.erro = QStringLiteral("O backup %1 não pôde ser lido: %2").arg(arquivo, l.erros);
    }
    if (!r.ok && r.temporario) {
        QFile::remove(r.dump);
        r.temporario = false;
    }
    return r;
}

QStringList OutrasConexoes(QSqlDatabase db)
{
    QSqlQuery q(db);
    QStringList r;
    // This program's own worker connections come from this machine under its name and end with it;
    // another program still connected there is met again by the swap, which then changes nothing.
    if (!q.exec(QStringLiteral("select a.usename, coalesce(host(a.client_addr), 'local'), a.application_name from pg_stat_activity a, "
                               "(select client_addr, application_name from pg_stat_activity where pid = pg_backend_pid()) eu "
                               "where a.datname = current_database() and a.pid <> pg_backend_pid() and a.backend_type = 'client backend' "
                               "and not (a.client_addr is not distinct from eu.client_addr and a.application_name = eu.application_name) "
                               "order by a.pid")))
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next()) {
        QString t = QStringLiteral("%1 em %2").arg(q.value(0).toString(), q.value(1).toString());
        if (!q.value(2).toString().isEmpty()) t += QStringLiteral(" (%1)").arg(q.value(2).toString());
        r << t;
    }
    return r;
}

QString MensagemOutrasConexoes(const QStringList& c)
{
    return QStringLiteral("O backup não pode ser restaurado enquanto outras conexões usam o banco de dados. Feche o "
                          "sistema nas outras estações e tente novamente:") +
           u'\r' + c.join(u'\r');
}

int VersaoServidor(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("show server_version_num")) || !q.next()) return 0;
    return q.value(0).toInt() / 10000;
}

namespace {

class Restauracao {
public:
    explicit Restauracao(const OpcoesRestauracao& o) : o_(o), f_(o.caminhoPostgres, o.versaoServidor) {}
    ~Restauracao()
    {
        if (nomeConexao_.isEmpty()) return;
        manut_.close();
        manut_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConexao_);
    }
    ResultadoRestauracao Rodar();

private:
    void passo(const QString& p)
    {
        r_.passos << p;
        if (o_.progresso) o_.progresso(p);
    }
    ResultadoRestauracao falha(const QString& m)
    {
        r_.ok = false;
        r_.mensagem = m;
        return r_;
    }
    QString ident(const QString& nome) const { return manut_.driver()->escapeIdentifier(nome, QSqlDriver::TableName); }
    bool sql(const QString& s, QString* erro)
    {
        QSqlQuery q(manut_);
        if (q.exec(s)) return true;
        if (erro) *erro = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        return false;
    }
    bool abrirManutencao(QString* erro);

    const OpcoesRestauracao& o_;
    FerramentasPg f_;
    ResultadoRestauracao r_;
    QSqlDatabase manut_;
    QString nomeConexao_;
};

bool Restauracao::abrirManutencao(QString* erro)
{
    nomeConexao_ = QStringLiteral("qvr_restauracao_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    manut_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao_);
    manut_.setHostName(o_.conexao.host);
    manut_.setPort(o_.conexao.porta);
    manut_.setUserName(o_.conexao.usuario);
    manut_.setPassword(o_.conexao.senha);
    manut_.setDatabaseName(QStringLiteral("postgres"));
    if (manut_.open()) return true;
    *erro = manut_.lastError().text();
    return false;
}

ResultadoRestauracao Restauracao::Rodar()
{
    const QString banco = o_.conexao.banco;
    const QString pasta = PastaBackup(o_.pastaDados);
    QDir().mkpath(pasta);
    if (!f_.Disponivel() || f_.Programa(QStringLiteral("pg_restore")).isEmpty() || f_.Programa(QStringLiteral("psql")).isEmpty())
        return falha(kMsgSemFerramentas);
    passo(QStringLiteral("Conferindo o arquivo de backup..."));
    ArquivoRestauracao a = VerificarArquivoRestauracao(o_.arquivo, f_, pasta);
    if (!a.ok) return falha(a.erro);
    struct Limpa {
        ArquivoRestauracao& a;
        ~Limpa()
        {
            if (a.temporario) QFile::remove(a.dump);
        }
    } limpa{a};

    passo(QStringLiteral("Gravando o backup de segurança..."));
    // never over an earlier safety dump (the file being restored may be one of them)
    const QString base = QStringLiteral("BackupSEGURANCA_%1").arg(o_.agora().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss")));
    r_.dumpSeguranca = QDir(pasta).filePath(base + QStringLiteral(".backup"));
    for (int n = 2; QFileInfo::exists(r_.dumpSeguranca); ++n)
        r_.dumpSeguranca = QDir(pasta).filePath(QStringLiteral("%1_%2.backup").arg(base).arg(n));
    QStringList args = o_.conexao.Argumentos();
    args << QStringLiteral("--format") << QStringLiteral("custom") << QStringLiteral("--blobs") << QStringLiteral("--file")
         << r_.dumpSeguranca << QStringLiteral("--dbname") << banco;
    const ExecucaoFerramenta seg = f_.Executar(QStringLiteral("pg_dump"), args, o_.conexao.senha);
    if (!seg.Ok()) {
        QFile::remove(r_.dumpSeguranca);
        r_.dumpSeguranca.clear();
        return falha(QStringLiteral("O backup de segurança não pôde ser gravado; nada foi alterado.") + u'\r' +
                     QStringLiteral("Erro: ") + seg.erros);
    }

    QString erro;
    if (!abrirManutencao(&erro)) return falha(QStringLiteral("Não foi possível conectar ao servidor: ") + erro);
    const QString novo = banco + QStringLiteral("_restauracao");
    const QString antigo = banco + QStringLiteral("_antigo_") + o_.agora().toString(QStringLiteral("yyyyMMddHHmmss"));
    sql(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ident(novo)), nullptr);
    passo(QStringLiteral("Criando o banco de dados novo..."));
    if (!sql(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(ident(novo)), &erro))
        return falha(QStringLiteral("O banco de dados novo não pôde ser criado; nada foi alterado.") + u'\r' +
                     QStringLiteral("Erro: ") + erro);
    auto descartarNovo = [&] { sql(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ident(novo)), nullptr); };

    passo(QStringLiteral("Restaurando o backup..."));
    ExecucaoFerramenta rest;
    QStringList ra = o_.conexao.Argumentos();
    if (a.tipo == TipoBackup::Sql)
        ra << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1") << QStringLiteral("--single-transaction")
           << QStringLiteral("--quiet") << QStringLiteral("--file") << a.dump << QStringLiteral("--dbname") << novo;
    else
        ra << QStringLiteral("--exit-on-error") << QStringLiteral("--no-owner") << QStringLiteral("--dbname") << novo << a.dump;
    rest = f_.Executar(a.tipo == TipoBackup::Sql ? QStringLiteral("psql") : QStringLiteral("pg_restore"), ra, o_.conexao.senha,
                       a.tipo == TipoBackup::Sql ? QProcess::nullDevice() : QString());
    if (!rest.Ok()) {
        descartarNovo();
        return falha(QStringLiteral("O backup não pôde ser restaurado; o banco de dados em uso não foi alterado.") + u'\r' +
                     QStringLiteral("Erro: ") + rest.erros);
    }
    if (o_.antesDaTroca) o_.antesDaTroca();

    passo(QStringLiteral("Trocando o banco de dados..."));
    if (!sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(banco), ident(antigo)), &erro)) {
        descartarNovo();
        return falha(QStringLiteral("O banco de dados em uso não pôde ser substituído (há conexões abertas?); ele não foi "
                                    "alterado.") +
                     u'\r' + QStringLiteral("Erro: ") + erro);
    }
    if (!sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(novo), ident(banco)), &erro)) {
        sql(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(ident(antigo), ident(banco)), nullptr);
        descartarNovo();
        return falha(QStringLiteral("O banco de dados restaurado não pôde tomar o lugar do antigo, que voltou a ser usado.") +
                     u'\r' + QStringLiteral("Erro: ") + erro);
    }
    if (!sql(QStringLiteral("DROP DATABASE %1").arg(ident(antigo)), &erro))
        r_.passos << QStringLiteral("O banco de dados antigo ficou guardado como %1: %2").arg(antigo, erro);
    r_.ok = true;
    r_.mensagem = QStringLiteral("Backup restaurado com sucesso! O backup de segurança do banco anterior está em %1.")
                      .arg(r_.dumpSeguranca);
    return r_;
}

}  // namespace

ResultadoRestauracao RestaurarBanco(const OpcoesRestauracao& opcoes)
{
    Restauracao x(opcoes);
    return x.Rodar();
}

QString ArquivoResultadoRestauracao(const QString& pastaDados)
{
    return QDir(PastaBackup(pastaDados)).filePath(QStringLiteral("restauracao.resultado"));
}

void GravarResultadoRestauracao(const QString& pastaDados, const ResultadoRestauracao& r)
{
    QDir().mkpath(PastaBackup(pastaDados));
    QFile f(ArquivoResultadoRestauracao(pastaDados));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream t(&f);
    t << (r.ok ? "OK" : "FALHA") << '\n' << r.mensagem;
}

AvisoRestauracao TomarResultadoRestauracao(const QString& pastaDados)
{
    AvisoRestauracao a;
    QFile f(ArquivoResultadoRestauracao(pastaDados));
    if (!f.open(QIODevice::ReadOnly)) return a;
    const QString t = QString::fromUtf8(f.readAll());
    f.close();
    f.remove();
    a.existe = true;
    a.ok = t.startsWith(QLatin1String("OK\n"));
    a.mensagem = t.section(u'\n', 1);
    return a;
}

}  // namespace exchange

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace exchange {

QStringList ArgumentosRestauracao(const PedidoRestauracao& p)
{
    const OpcoesRestauracao& o = p.opcoes;
    QStringList a{QStringLiteral("restaurar"), QStringLiteral("--arquivo"), o.arquivo, QStringLiteral("--pasta-dados"),
                  o.pastaDados, QStringLiteral("--host"), o.conexao.host, QStringLiteral("--porta"),
                  QString::number(o.conexao.porta), QStringLiteral("--usuario"), o.conexao.usuario, QStringLiteral("--banco"),
                  o.conexao.banco, QStringLiteral("--versao"), QString::number(o.versaoServidor)};
    if (!o.caminhoPostgres.isEmpty()) a << QStringLiteral("--caminho-postgres") << o.caminhoPostgres;
    if (p.aguardarPid > 0) a << QStringLiteral("--aguardar-pid") << QString::number(p.aguardarPid);
    if (!p.programa.isEmpty()) a << QStringLiteral("--reiniciar") << p.programa << p.argumentos;
    return a;
}

bool LerArgumentosRestauracao(const QStringList& args, PedidoRestauracao* p, QString* erro)
{
    OpcoesRestauracao& o = p->opcoes;
    int i = args.value(0) == QLatin1String("restaurar") ? 1 : 0;
    for (; i < args.size(); ++i) {
        const QString& k = args[i];
        if (k == QLatin1String("--reiniciar")) {
            p->programa = args.value(i + 1);
            p->argumentos = args.mid(i + 2);
            break;
        }
        const QString v = args.value(i + 1);
        ++i;
        if (k == QLatin1String("--arquivo")) o.arquivo = v;
        else if (k == QLatin1String("--pasta-dados")) o.pastaDados = v;
        else if (k == QLatin1String("--host")) o.conexao.host = v;
        else if (k == QLatin1String("--porta")) o.conexao.porta = v.toInt();
        else if (k == QLatin1String("--usuario")) o.conexao.usuario = v;
        else if (k == QLatin1String("--banco")) o.conexao.banco = v;
        else if (k == QLatin1String("--versao")) o.versaoServidor = v.toInt();
        else if (k == QLatin1String("--caminho-postgres")) o.caminhoPostgres = v;
        else if (k == QLatin1String("--aguardar-pid")) p->aguardarPid = v.toLongLong();
        else {
            if (erro) *erro = QStringLiteral("Opção desconhecida: %1").arg(k);
            return false;
        }
    }
    o.conexao.senha = qEnvironmentVariable(kVariavelSenhaRestauracao);
    if (o.arquivo.isEmpty() || o.pastaDados.isEmpty() || o.conexao.banco.isEmpty() || o.conexao.porta <= 0) {
        if (erro) *erro = QStringLiteral("Informe --arquivo, --pasta-dados, --banco e --porta.");
        return false;
    }
    return true;
}

bool IniciarRestauracao(const QString& ferramenta, const PedidoRestauracao& p, QString* erro)
{
    QProcess proc;
    proc.setProgram(ferramenta);
    proc.setArguments(ArgumentosRestauracao(p));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariavelSenhaRestauracao), p.opcoes.conexao.senha);
    for (const auto& [k, v] : p.ambiente) env.insert(k, v);
    proc.setProcessEnvironment(env);
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.setStandardErrorFile(QDir(PastaBackup(p.opcoes.pastaDados)).filePath(QStringLiteral("restauracao.log")));
    QDir().mkpath(PastaBackup(p.opcoes.pastaDados));
    if (proc.startDetached()) return true;
    if (erro) *erro = QStringLiteral("O programa de restauração (%1) não pôde ser iniciado.").arg(ferramenta);
    return false;
}

QString ProgramaBackup()
{
    const QString aoLado = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qvr-backup"));
    if (QFileInfo(aoLado).isExecutable()) return aoLado;
    // the build tree keeps it in its own folder
    const QString build = QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("../exchange/qvr-backup"));
    if (QFileInfo(build).isExecutable()) return QDir::cleanPath(build);
    return QStandardPaths::findExecutable(QStringLiteral("qvr-backup"));
}

}  // namespace exchange
