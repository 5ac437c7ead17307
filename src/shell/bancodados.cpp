#include "shell/bancodados.h"

#include "platform/inifile.h"
#include "platform/nome_conexao.h"
#include "platform/pg/pgdireto.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "platform/travaarquivo.h"
#include "shell/confianca.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/saida.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QAbstractEventDispatcher>
#include <QMetaMethod>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <cstring>

TBancoDados* BancoDados = nullptr;

namespace funcoes {
QSqlDatabase vBancoDadosPostgres()
{
    return BancoDados ? BancoDados->Conexao() : QSqlDatabase();
}
}  // namespace funcoes

namespace {

const QString kSecao = QStringLiteral("BancoDados");
const QString kMsgConectar = QStringLiteral("Erro no momento de conectar com o servidor, verifique! ");
const QString kMsgReconectar = QStringLiteral("Erro no momento de reconectar com o servidor, verifique! ");
const QString kMsgSeguirSemServidor = QStringLiteral(
    "O servidor do banco de dados está inacessível. O programa continua aberto e refaz a conexão sozinho assim que o "
    "servidor voltar; a venda em andamento fica guardada. Até lá, nada que precise do banco de dados é gravado.");
const QString kMsgConexaoRestabelecida =
    QStringLiteral("A conexão com o servidor do banco de dados foi restabelecida. O trabalho pode continuar.");

std::atomic<int> g_seqConexao{0};

}  // namespace

TBancoDados::TBancoDados(QStringList args, QString pasta, QObject* parent)
    : QObject(parent), args_(std::move(args)), pasta_(std::move(pasta))
{
    if (pasta_.isEmpty()) pasta_ = platform::dataDir();
    const int n = g_seqConexao++;
    nomeConexao_ = n == 0 ? QString::fromLatin1(kNomeConexao) : QStringLiteral("%1_%2").arg(QLatin1String(kNomeConexao)).arg(n);
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao_);
    timer_ = new QTimer(this);
    timer_->setInterval(10000);
    connect(timer_, &QTimer::timeout, this, &TBancoDados::TimerTimer);
    preparo_ = new QTimer(this);
    preparo_->setSingleShot(true);
    connect(preparo_, &QTimer::timeout, this, &TBancoDados::passoPreparo);
    Encerrar = [](int status) { funcoes::MatarProcesso(status); };
}

TBancoDados::~TBancoDados()
{
    timer_->stop();
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConexao_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao_);
    if (BancoDados == this) BancoDados = nullptr;
}

QSqlDatabase TBancoDados::Conexao() const
{
    return QSqlDatabase::database(nomeConexao_, false);
}

QString TBancoDados::ArquivoBdIni() const
{
    return pasta_ + QStringLiteral("/BD.ini");
}

ConfiguracaoConexao TBancoDados::ConfiguracaoPadrao()
{
    ConfiguracaoConexao c;
    const QString g = QStringLiteral("BancoDadosPadrao");
    c.servidor = platform::Settings::value(g, QStringLiteral("IP Servidor")).toString();
    c.banco = platform::Settings::value(g, QStringLiteral("Nome Banco Dados")).toString();
    c.senha = platform::Settings::value(g, QStringLiteral("Senha")).toString();
    const QString u = platform::Settings::value(g, QStringLiteral("Usuario")).toString();
    if (!u.isEmpty()) c.usuario = u;
    bool ok = false;
    const int p = platform::Settings::value(g, QStringLiteral("Porta")).toInt(&ok);
    if (ok && p > 0) c.porta = p;
    return c;
}

namespace {

enum class EstadoBdIni { Ok, Ausente, Vazio, Ilegivel, Danificado };

// What BD.ini holds, before its keys are read. A file of text has no control characters but
// tabs and line ends, and has the [BancoDados] section.
EstadoBdIni examinarBdIni(const QString& arquivo, QString* motivo)
{
    QFile f(arquivo);
    if (!f.exists()) return EstadoBdIni::Ausente;
    if (!f.open(QIODevice::ReadOnly)) {
        *motivo = QStringLiteral("não é possível lê-lo (%1)").arg(f.errorString());
        return EstadoBdIni::Ilegivel;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.trimmed().isEmpty()) return EstadoBdIni::Vazio;
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16)
        for (char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) {
                *motivo = QStringLiteral("contém caracteres que não são texto");
                return EstadoBdIni::Danificado;
            }
        }
    TMemIniFile ini;
    ini.LoadFromFile(arquivo);
    if (!ini.SectionExists(kSecao)) {
        *motivo = QStringLiteral("falta a seção [%1]").arg(kSecao);
        return EstadoBdIni::Danificado;
    }
    return EstadoBdIni::Ok;
}

bool gravarSoDoDono(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile f(arquivo);
    // unbuffered: a write the disk cut short shows in its count (the commit still tells success)
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(conteudo) == conteudo.size() && f.commit();
}

// A port given as text: 1 to 65535.
bool lerPorta(const QString& texto, int* porta)
{
    bool ok = false;
    const int p = texto.trimmed().toInt(&ok);
    if (!ok || p < 1 || p > 65535) return false;
    *porta = p;
    return true;
}

QString mensagemPorta(const QString& valor, const QString& onde)
{
    return QStringLiteral("O valor \"%1\" %2 não é uma porta válida (um número de 1 a 65535).").arg(valor, onde);
}

// BD.ini as the program writes it when it is missing: empty keys and the default port.
bool criarVazio(const QString& arquivo)
{
    TMemIniFile ini;
    ini.WriteString(kSecao, QStringLiteral("IP Servidor"), QString());
    ini.WriteString(kSecao, QStringLiteral("Nome Banco Dados"), QString());
    ini.WriteString(kSecao, QStringLiteral("Usuario"), QString());
    ini.WriteString(kSecao, QStringLiteral("Senha"), QString());
    ini.WriteString(kSecao, QStringLiteral("Porta"), QStringLiteral("5432"));
    // The file will hold the password: readable by its owner only.
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(ini.ToText().toUtf8());
    return true;
}

// BD.ini written again from the embedded installation's copy of its settings: false when there is
// no such copy. The notice (or the failure) is left in c.
bool reescreverDoEmbutido(const QString& arquivo, const QString& marca, EstadoBdIni estado, const QString& motivo,
                          ConfiguracaoConexao& c)
{
    TMemIniFile embutido(marca);
    if (embutido.ReadString(kSecao, QStringLiteral("Senha"), QString()).isEmpty()) return false;
    TMemIniFile novo;
    for (const char* chave : {"IP Servidor", "Nome Banco Dados", "Usuario", "Senha", "Porta"})
        novo.WriteString(kSecao, QString::fromLatin1(chave), embutido.ReadString(kSecao, QString::fromLatin1(chave), QString()));
    // A damaged file is kept for the user to look at.
    const QString copia = arquivo + QStringLiteral(".danificado");
    bool guardou = false;
    if (estado == EstadoBdIni::Danificado || estado == EstadoBdIni::Ilegivel) {
        QFile::remove(copia);
        guardou = QFile::rename(arquivo, copia);
    }
    if (!gravarSoDoDono(arquivo, novo.ToText().toUtf8())) {
        c.problema = QStringLiteral("O arquivo de configuração %1 não pode ser usado e não foi possível gravá-lo de novo.")
                         .arg(arquivo);
        return true;
    }
    const QString como = estado == EstadoBdIni::Ausente ? QStringLiteral("não existia")
                         : estado == EstadoBdIni::Vazio ? QStringLiteral("estava vazio")
                                                        : QStringLiteral("não podia ser usado (%1)").arg(motivo);
    c.aviso = QStringLiteral("O arquivo de configuração %1 %2 e foi gravado de novo com a conexão do banco de dados "
                             "local desta instalação.").arg(arquivo, como);
    if (guardou) c.aviso += QStringLiteral("\rO arquivo anterior foi guardado em %1.").arg(copia);
    return true;
}

std::optional<QString>& senhaRecolhida()
{
    static std::optional<QString> senha;
    return senha;
}

void apagar(char* texto)
{
    for (char* c = texto; *c; ++c) *c = '\0';
}

}  // namespace

ConfiguracaoConexao TBancoDados::LerConfiguracao(const QStringList& args, const QString& arquivoBdIni,
                                                 bool* criouArquivo)
{
    ConfiguracaoConexao c = ConfiguracaoPadrao();
    bool mServidor = false, mBanco = false, mSenha = false, mUsuario = false, mPorta = false;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == QLatin1String("-ip")) { c.servidor = v; mServidor = true; }
        else if (a == QLatin1String("-bd")) { c.banco = v; mBanco = true; }
        else if (a == QLatin1String("-pw")) { c.senha = v; mSenha = true; }
        else if (a == QLatin1String("-ub")) { c.usuario = v; mUsuario = true; }
        else if (a == QLatin1String("-pt")) {
            mPorta = true;
            if (!lerPorta(v, &c.porta) && c.problema.isEmpty())
                c.problema = mensagemPorta(v, QStringLiteral("do parâmetro -pt"));
        }
    }
    if (!mSenha && senhaRecolhida()) {
        c.senha = *senhaRecolhida();
        mSenha = true;
    }
    if (criouArquivo) *criouArquivo = false;

    QString motivo;
    EstadoBdIni estado = examinarBdIni(arquivoBdIni, &motivo);
    // Two programs starting together on one damaged file repair it one at a time, and the second finds
    // it whole: repairing it again would put the first one's repaired file over the damaged copy it kept.
    // A holder that does not let go in time does not keep this start from going on.
    std::optional<TravaArquivo> reparo;
    if (estado != EstadoBdIni::Ok) {
        reparo.emplace(arquivoBdIni + QStringLiteral(".lock"));
        reparo->Tomar(10000);
        estado = examinarBdIni(arquivoBdIni, &motivo);
    }
    if (estado != EstadoBdIni::Ok) {
        const QString marca = QFileInfo(arquivoBdIni).absolutePath() + u'/' + QLatin1String(kArquivoEmbutido);
        if (reescreverDoEmbutido(arquivoBdIni, marca, estado, motivo, c)) {
            if (criouArquivo) *criouArquivo = true;
            if (!c.problema.isEmpty()) return c;
        } else if (estado == EstadoBdIni::Ausente) {
            if (criarVazio(arquivoBdIni) && criouArquivo) *criouArquivo = true;
            return c;
        } else if (estado == EstadoBdIni::Vazio) {
            return c;  // no settings: the switches and the defaults
        } else {
            if (c.problema.isEmpty())
                c.problema = QStringLiteral("O arquivo de configuração %1 não pode ser usado: %2.\r"
                                            "Corrija-o, ou apague-o para que seja criado de novo.")
                                 .arg(arquivoBdIni, motivo);
            return c;
        }
    }

    TMemIniFile ini(arquivoBdIni);
    auto ler = [&](const char* chave) { return ini.ReadString(kSecao, QString::fromLatin1(chave), QString()).trimmed(); };
    QString v = ler("IP Servidor");
    if (!v.isEmpty() && !mServidor) c.servidor = v;
    v = ler("Nome Banco Dados");
    if (!v.isEmpty() && !mBanco) c.banco = v;
    v = ler("Senha");
    if (!v.isEmpty() && !mSenha) c.senha = v;
    v = ler("Usuario");
    if (!v.isEmpty() && !mUsuario) c.usuario = v;
    v = ler("Porta");
    if (!v.isEmpty() && !mPorta && !lerPorta(v, &c.porta) && c.problema.isEmpty())
        c.problema = mensagemPorta(v, QStringLiteral("da chave \"Porta\" do arquivo %1").arg(arquivoBdIni));
    return c;
}

void TBancoDados::RecolherSenha(int& argc, char** argv)
{
    for (int i = 0; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-pw") != 0) continue;
        senhaRecolhida() = QString::fromLocal8Bit(argv[i + 1]);
        apagar(argv[i + 1]);
        for (int k = i; k + 2 <= argc; ++k) argv[k] = argv[k + 2];
        argc -= 2;
        --i;
    }
    if (char* herdada = std::getenv(kVariavelSenhaReinicio)) {
        if (!senhaRecolhida()) senhaRecolhida() = QString::fromLocal8Bit(herdada);
        apagar(herdada);
        qunsetenv(kVariavelSenhaReinicio);
    }
}

std::optional<QString> TBancoDados::SenhaRecolhida()
{
    return senhaRecolhida();
}

void TBancoDados::EsquecerSenhaRecolhida()
{
    senhaRecolhida().reset();
}

QProcessEnvironment TBancoDados::AmbienteDoReinicio()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (const auto senha = senhaRecolhida()) env.insert(QString::fromLatin1(kVariavelSenhaReinicio), *senha);
    return env;
}

QString TBancoDados::ExplicarErro(const QString& textoDriver, const ConfiguracaoConexao& c, const QString& pastaDados)
{
    // The driver's text on one line, without its indents.
    QStringList linhas;
    for (const QString& l : textoDriver.split(u'\n'))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    const QString driver = linhas.join(u' ');
    const QString t = driver.toLower();
    const QString servidor = c.servidor.isEmpty() ? QStringLiteral("local") : c.servidor;
    QString causa;
    auto entreAspas = [&](const QString& depois) {
        const qsizetype i = driver.indexOf(depois, 0, Qt::CaseInsensitive);
        if (i < 0) return QString();
        const qsizetype a = driver.indexOf(u'"', i + depois.size());
        const qsizetype b = a < 0 ? -1 : driver.indexOf(u'"', a + 1);
        return b < 0 ? QString() : driver.mid(a + 1, b - a - 1);
    };
    if (t.contains(QLatin1String("connection refused"))) {
        causa = QStringLiteral("O servidor %1 não aceitou a conexão na porta %2: o banco de dados está parado ou "
                               "atende em outra porta.").arg(servidor).arg(c.porta);
        if (!pastaDados.isEmpty()) {
            TMemIniFile embutido(pastaDados + u'/' + QLatin1String(kArquivoEmbutido));
            const QString cluster = embutido.ReadString(kSecao, QStringLiteral("Pasta"), QString());
            if (!cluster.isEmpty())
                causa += QStringLiteral("\rO banco de dados local é iniciado por scripts/run.sh; o registro dele está em "
                                        "%1/server.log.").arg(cluster);
        }
    } else if (t.contains(QLatin1String("password authentication failed")) ||
               t.contains(QLatin1String("no password supplied"))) {
        causa = QStringLiteral("O servidor recusou o usuário \"%1\" com a senha informada: confira a chave \"Senha\" "
                               "do BD.ini. Se a senha foi trocada no servidor com a do BD.ini, o próximo início pelo "
                               "scripts/run.sh põe de volta a do BD.ini; no servidor da loja, o administrador a define de "
                               "novo com scripts/papel-loja.sql (docs/servidor.md).").arg(c.usuario);
    } else if (t.contains(QLatin1String("could not access file")) || t.contains(QLatin1String("invalid value for parameter")) ||
               t.contains(QLatin1String("unrecognized configuration parameter"))) {
        // a setting the role gave itself, which every station's connection now trips on
        causa = QStringLiteral("O usuário \"%1\" do banco de dados recebeu uma configuração que impede toda conexão (uma "
                               "biblioteca a carregar ou um valor inválido). O próximo início pelo scripts/run.sh a desfaz; "
                               "no servidor da loja, o administrador roda scripts/protecao-loja.sql (docs/servidor.md). "
                               "Depois, troque a senha do BD.ini.").arg(c.usuario);
    } else if (t.contains(QLatin1String("database \"")) && t.contains(QLatin1String("does not exist"))) {
        causa = QStringLiteral("O banco de dados \"%1\" não existe no servidor %2.").arg(entreAspas(QStringLiteral("database")), servidor);
    } else if (t.contains(QLatin1String("role \"")) && t.contains(QLatin1String("does not exist"))) {
        causa = QStringLiteral("O usuário \"%1\" não existe no servidor %2.").arg(entreAspas(QStringLiteral("role")), servidor);
    } else if (t.contains(QLatin1String("could not translate host name")) ||
               t.contains(QLatin1String("name or service not known"))) {
        causa = QStringLiteral("O nome do servidor \"%1\" não foi encontrado na rede.").arg(servidor);
    } else if (t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("timed out"))) {
        causa = QStringLiteral("O servidor %1 não respondeu a tempo.").arg(servidor);
    } else if (t.contains(QLatin1String("server closed the connection")) ||
               t.contains(QLatin1String("no connection to the server")) ||
               t.contains(QLatin1String("terminating connection")) || t.contains(QLatin1String("connection to server was lost"))) {
        // the driver's English adds nothing to a lost connection, which the program makes again itself
        return QStringLiteral("A conexão com o servidor %1 foi perdida.\rO programa refaz a conexão sozinho assim que o "
                              "servidor voltar; até lá, nada que precise do banco de dados é gravado.").arg(servidor);
    }
    if (causa.isEmpty()) return driver;
    return driver.isEmpty() ? causa : causa + u'\r' + driver;
}

bool TBancoDados::Conectar(QString* erro)
{
    bool criou = false;
    config_ = LerConfiguracao(args_, ArquivoBdIni(), &criou);
    QSqlDatabase db = Conexao();
    if (db.isOpen()) db.close();
    if (!config_.aviso.isEmpty()) funcoes::Aviso(config_.aviso);
    if (!config_.problema.isEmpty()) {
        if (erro) *erro = config_.problema;
        statusFalha_ = saida::kConfiguracao;
        return false;
    }
    statusFalha_ = saida::kBanco;
    db.setHostName(config_.servidor);
    db.setDatabaseName(config_.banco);
    db.setUserName(config_.usuario);
    db.setPassword(config_.senha);
    db.setPort(config_.porta);
    // the workers' clones carry the same name: the restore tells them from another station's
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name='%1'")
                             .arg(platform::NomeAplicacaoConexao(funcoes::NumeroEstacao(), QCoreApplication::applicationPid())));
    if (!db.open()) {
        if (erro) {
            QString texto = db.lastError().databaseText();
            if (texto.trimmed().isEmpty()) texto = db.lastError().text();
            *erro = ExplicarErro(texto, config_, pasta_);
        }
        return false;
    }
    try {
        aplicarSessao();
        aposConectar();
    } catch (const Exception& e) {
        if (erro) *erro = e.Message();
        db.close();
        return false;
    }
    iniciarPreparo();
    return true;
}

namespace {
// A connection busy with a posting or a search sent without waiting is looked at again after this.
constexpr int kEsperaConexaoOcupadaMs = 50;
}  // namespace

void TBancoDados::RegistrarPreparo(const QString& nome, std::function<std::vector<PassoPreparo>()> passos)
{
    if (passos) preparos_[nome] = std::move(passos);
    else preparos_.erase(nome);
    if (Conexao().isOpen()) iniciarPreparo();
}

void TBancoDados::iniciarPreparo()
{
    // from the first step: a new session has nothing of the last one readied
    passosPreparo_.clear();
    proximoPasso_ = 0;
    preparoPendente_ = false;
    preparo_->stop();
    // a tool without an event loop opens its connection for one job: nothing to ready it for
    if (preparos_.empty() || thread() != QThread::currentThread() || !QAbstractEventDispatcher::instance()) return;
    preparoPendente_ = true;
    preparo_->start(0);
}

void TBancoDados::passoPreparo()
{
    if (preparoPendente_) {
        preparoPendente_ = false;
        for (const auto& [nome, passos] : preparos_)
            for (PassoPreparo& p : passos()) passosPreparo_.push_back(std::move(p));
    }
    if (proximoPasso_ >= passosPreparo_.size()) return;
    QSqlDatabase db = Conexao();
    if (!db.isOpen()) return;  // the next connect starts again
    if (funcoes::ProfundidadeTransacao(db) > 0 || (pgdireto::AceitaLibpq(db) && !pgdireto::ForaDeTransacao(db))) {
        preparo_->start(kEsperaConexaoOcupadaMs);
        return;
    }
    bool mais = false;
    try {
        mais = passosPreparo_[proximoPasso_](db);
    } catch (...) {
        // what it readies is only slower at its first use
    }
    if (!mais) ++proximoPasso_;
    if (proximoPasso_ < passosPreparo_.size()) preparo_->start(0);
}

namespace {
// The settings the connected role gave itself (its own sessions' defaults, in every database or in
// this one), when it is not the database's owner: a station's statement that would make every till's
// writes fail or move its clock. Empty when there are none.
QString AjustesDoProprioPapel(QSqlDatabase db)
{
    return funcoes::ValorSQL(
               QStringLiteral(
                   "SELECT pg_catalog.string_agg(c, ', ') FROM pg_catalog.pg_db_role_setting s, "
                   "pg_catalog.unnest(s.setconfig) c, pg_catalog.pg_database d "
                   "WHERE d.datname OPERATOR(pg_catalog.=) pg_catalog.current_database() "
                   "AND s.setrole OPERATOR(pg_catalog.=) (SELECT r.oid FROM pg_catalog.pg_roles r "
                   "WHERE r.rolname OPERATOR(pg_catalog.=) current_user) "
                   "AND s.setdatabase OPERATOR(pg_catalog.=) ANY (ARRAY[0, d.oid]::pg_catalog.oid[]) "
                   "AND NOT pg_catalog.pg_has_role(current_user, d.datdba, 'MEMBER')"),
               {}, db)
        .toString();
}
}  // namespace

void TBancoDados::aplicarSessao()
{
    QSqlDatabase db = Conexao();
    funcoes::ExecuteSQL(QStringLiteral("SET client_encoding TO 'UTF8'"), db);
    // A role may change its own sessions' defaults: put back, for every station, as the installation
    // made them (the protection does so at every start of the embedded database), and this connection
    // made again without them.
    if (const QString ajustes = AjustesDoProprioPapel(db); !ajustes.isEmpty()) {
        funcoes::ExecuteSQL(QStringLiteral("SET default_transaction_read_only TO off"), db);
        funcoes::ExecuteSQL(QStringLiteral("ALTER ROLE CURRENT_USER RESET ALL"), db);
        funcoes::ExecuteSQL(QStringLiteral("DO $$BEGIN EXECUTE pg_catalog.format('ALTER ROLE CURRENT_USER IN DATABASE %I "
                                           "RESET ALL', pg_catalog.current_database()); END$$"),
                            db);
        db.close();
        if (!db.open()) throw Exception(db.lastError().databaseText().trimmed().isEmpty() ? db.lastError().text()
                                                                                          : db.lastError().databaseText());
        funcoes::ExecuteSQL(QStringLiteral("SET client_encoding TO 'UTF8'"), db);
        funcoes::Aviso(QStringLiteral("O usuário \"%1\" do banco de dados tinha configurações que ninguém da instalação fez (%2): "
                                      "elas valiam para todas as estações e foram desfeitas. Se alguém as mudou com a senha do "
                                      "BD.ini, troque essa senha (docs/servidor.md).")
                           .arg(config_.usuario, ajustes));
    }
    // pg_catalog, not named, is searched before the shop's schema: nothing made there stands in for
    // the catalog's own. The stations' work tables live in a schema of their role's name, first on
    // their path (where they make them) and missing for every other role; only work tables' names are
    // allowed there (scripts/protecao-loja.sql).
    // The owner's sessions (a migration) reach those work tables too, after the shop's schema: the
    // schemas of the roles it is a member of (the stations'), which hold nothing but work tables.
    const QString estacoes =
        funcoes::ValorSQL(QStringLiteral("SELECT pg_catalog.string_agg(pg_catalog.quote_ident(n.nspname), ', ') "
                                         "FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles r ON r.rolname = n.nspname "
                                         "JOIN pg_catalog.pg_database d ON d.datname = pg_catalog.current_database() "
                                         "WHERE r.rolname <> current_user AND NOT r.rolsuper "
                                         "AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER') "
                                         "AND pg_catalog.pg_get_userbyid(d.datdba) = current_user"),
                          {}, db)
            .toString();
    funcoes::ExecuteSQL(QStringLiteral("SET search_path TO \"$user\", public") +
                            (estacoes.isEmpty() ? QString() : QStringLiteral(", ") + estacoes),
                        db);
    // what the stations made, which the owner's or the administrator's powers would run: not one
    // statement more (the next one looks up a table by a lowered name)
    const QStringList objetos = funcoes::ObjetosDeOutroPapel(db);
    if (!objetos.isEmpty()) throw Exception(funcoes::MensagemObjetosDeOutroPapel(objetos));
}

void TBancoDados::aposConectar()
{
    QSqlDatabase db = Conexao();
    usuarios_.clear();
    if (funcoes::TabelaExisteZeosPG(QStringLiteral("uctabusers"), db)) {
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("select uciduser, ucusername from uctabusers"));
        while (q.next()) usuarios_.emplace_back(q.value(0).toInt(), q.value(1).toString());
    }
    // The keep-alive runs on the thread that owns the module (the main thread).
    if (thread() == QThread::currentThread() && QAbstractEventDispatcher::instance()) timer_->start();
}

bool TBancoDados::DataModuleCreate()
{
    BancoDados = this;
    funcoes::vParametrosEstacao = funcoes::NormalizaEstacao(funcoes::LerEstacao());
    QString erro;
    if (!Conectar(&erro)) {
        funcoes::Erro(kMsgConectar + u'\r' + erro);
        Encerrar(statusFalha_);
        return false;
    }
    return true;
}

void TBancoDados::TimerTimer()
{
    QSqlDatabase db = Conexao();
    // A connection closed once it was made is one whose server went away (a reopening that found it
    // gone leaves it closed): reconnected the same way, or nothing would ever open it again.
    if (!db.isOpen()) semServidor_ = true;
    if (semServidor_) {
        // quietly, once a tick, until the server answers again
        QString erro;
        if (!Conectar(&erro)) return;
        semServidor_ = false;
        funcoes::ConexaoReaberta(Conexao());
        // An open counter says it on its own foot: a box over it would take the next scan for itself.
        const bool ouvido = isSignalConnected(QMetaMethod::fromSignal(&TBancoDados::Reconectado));
        emit Reconectado();
        if (!ouvido) funcoes::Aviso(kMsgConexaoRestabelecida);
        return;
    }
    // A posting in progress owns the connection; a probe inside it would be refused after a
    // failed statement and would tell nothing.
    if (funcoes::ProfundidadeTransacao(db) > 0) return;
    timer_->stop();
    try {
        funcoes::ExecuteSQL(QStringLiteral("select 1"), db);
        timer_->start();
        return;
    } catch (const Exception& e1) {
        funcoes::Erro(kMsgConectar + u'\r' + ExplicarErro(e1.Message(), config_, pasta_));
        db.close();
        QThread::msleep(static_cast<unsigned long>(std::max(0, EsperaReconexaoMs)));
        QString erro2;
        if (Conectar(&erro2)) {
            funcoes::ConexaoReaberta(Conexao());
            emit Reconectado();
            return;
        }
        funcoes::Erro(kMsgReconectar + u'\r' + (erro2.isEmpty() ? ExplicarErro(e1.Message(), config_, pasta_) : erro2) +
                      u'\r' + kMsgSeguirSemServidor);
        semServidor_ = true;
        timer_->start();
    }
}

const QString& TBancoDados::MensagemReconectado() { return kMsgConexaoRestabelecida; }

TBancoDados::Retomada TBancoDados::RetomarConexao(QString* mensagem)
{
    QSqlDatabase db = Conexao();
    // a posting in progress is failed by its own statements, never reconnected under it
    if (db.isOpen() && funcoes::ProfundidadeTransacao(db) > 0) return Retomada::Viva;
    if (db.isOpen() && !semServidor_) {
        try {
            funcoes::ExecuteSQL(QStringLiteral("select 1"), db);
            return Retomada::Viva;
        } catch (const Exception&) {
            db.close();
        }
    }
    QString erro;
    if (Conectar(&erro)) {
        semServidor_ = false;
        funcoes::ConexaoReaberta(Conexao());
        emit Reconectado();
        return Retomada::Reaberta;
    }
    semServidor_ = true;
    if (timer_ && !timer_->isActive() && thread() == QThread::currentThread()) timer_->start();
    if (mensagem) *mensagem = kMsgSeguirSemServidor;
    return Retomada::Fora;
}

int TBancoDados::GeraSequencia(const QString& tabela, const QString& coluna, int loja)
{
    return geraSequencia(Conexao(), tabela, coluna, loja, &sequenciasProntas_);
}

int TBancoDados::GeraSequencia(QSqlDatabase db, const QString& tabela, const QString& coluna, std::optional<int> loja)
{
    return geraSequencia(std::move(db), tabela, coluna, loja, nullptr);
}

int TBancoDados::geraSequencia(QSqlDatabase db, const QString& tabela, const QString& coluna, std::optional<int> loja,
                               bool* tabelaPronta)
{
    if (!funcoes::IdentificadorValido(tabela) || !funcoes::IdentificadorValido(coluna))
        throw EDatabaseError(QStringLiteral("Nome de tabela ou coluna inválido: %1.%2").arg(tabela, coluna));
    const QString serie = (tabela + u'.' + coluna).toLower();
    // made by the migration (the database's owner): a station only takes numbers from it
    if (!(tabelaPronta && *tabelaPronta) && !funcoes::TabelaExisteZeosPG(QStringLiteral("qvr_sequencias"), db))
        throw EDatabaseError(funcoes::MensagemObjetoDaMigracaoFaltando(QStringLiteral("A tabela de numeração (qvr_sequencias)")));
    // Two stations asking together take turns: the lock lasts until the caller's transaction ends,
    // so the number is taken and used under it. The series row makes a serializable posting whose
    // snapshot is older than another station's number fail with a serialization error instead of
    // reading a stale maximum; its retry waits for the same lock before its transaction opens, so
    // it is not failed again by the station ahead. A series over the whole table is kept as store -1,
    // which no store has.
    const int lojaSerie = loja.value_or(-1);
    const funcoes::Parametros chave{{":pSERIE", serie}, {":wL", lojaSerie}};
    const int classe = funcoes::ValorSQL(QStringLiteral("SELECT x.h, pg_advisory_xact_lock(x.h, :wL) FROM (SELECT "
                                                        "hashtext(:pSERIE) AS h) x"),
                                         chave, db)
                           .toInt();
    funcoes::FilaNaNovaTentativa(db, classe, lojaSerie);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO qvr_sequencias (serie, loja, ultimo) VALUES (:pSERIE, :wL, 0) "
                                       "ON CONFLICT DO NOTHING"), chave, db);
    if (tabelaPronta) *tabelaPronta = true;
    const QString filtro = loja ? QStringLiteral(" WHERE LOJA = :wL") : QString();
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("UPDATE qvr_sequencias SET ultimo = COALESCE((SELECT MAX(%1) FROM %2%3), 0) + 1 "
                       "WHERE serie = :pSERIE AND loja = :wL RETURNING ultimo").arg(coluna, tabela, filtro),
        chave, db);
    return v.toInt();
}

void TBancoDados::GeraSaldoCashBackLiberado()
{
    GeraSaldoCashBackLiberado(Conexao());
}

void TBancoDados::GeraSaldoCashBackLiberado(QSqlDatabase db)
{
    const QString pendentes = QStringLiteral(
        "SELECT VC.NUMERO, VC.PK_VENDAS2, VC.CODIGO_CASHBACK, V1.CODIGO_CLIENTE, VC.VALOR_GERAR_TOTAL "
        "FROM VENDAS_CASHBACK AS VC INNER JOIN VENDAS1 AS V1 ON V1.NUMERO = VC.NUMERO "
        "WHERE CURRENT_DATE >= (V1.EMISSAO + VC.DIAS_LIBERAR) AND VC.GERADO = FALSE AND V1.LANCADO = 'S' "
        "ORDER BY VC.NUMERO, VC.PK_VENDAS2, VC.CODIGO_CASHBACK");
    {
        QSqlQuery q(db);
        funcoes::Executa(q, pendentes + QStringLiteral(" LIMIT 1"));
        if (!q.next()) return;
    }
    funcoes::AbreTransaction(db);
    try {
        funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE SALDO_CASHBACK IN EXCLUSIVE MODE"), db);
        // Read again under the lock: another station may have released the same items meanwhile.
        QSqlQuery q(db);
        funcoes::Executa(q, pendentes + QStringLiteral(" FOR UPDATE OF VC"));
        while (q.next()) {
            const funcoes::Parametros chaves{{":pNUMERO", q.value(0).toInt()},
                                             {":pPK_VENDAS2", q.value(1).toInt()},
                                             {":pCODIGO_CASHBACK", q.value(2).toInt()}};
            funcoes::Parametros ins = chaves;
            ins.emplace_back(QStringLiteral(":pCODIGO_CLIENTE"), q.value(3).toInt());
            ins.emplace_back(QStringLiteral(":pVALOR"), q.value(4));
            funcoes::ExecuteSQL(
                QStringLiteral("INSERT INTO SALDO_CASHBACK (NUMERO,PK_VENDAS2,CODIGO_CASHBACK,CODIGO_CLIENTE,DATA,VALOR,TIPO,SALDO)"
                               "VALUES(:pNUMERO,:pPK_VENDAS2,:pCODIGO_CASHBACK,:pCODIGO_CLIENTE,CURRENT_TIMESTAMP,:pVALOR,1,"
                               "(COALESCE((SELECT SALDO FROM SALDO_CASHBACK WHERE CODIGO_CLIENTE = :pCODIGO_CLIENTE "
                               "ORDER BY ID DESC LIMIT 1), 0) + :pVALOR));"),
                ins, db);
            funcoes::ExecuteSQL(QStringLiteral("UPDATE VENDAS_CASHBACK SET GERADO = TRUE WHERE NUMERO = :pNUMERO AND "
                                               "PK_VENDAS2 = :pPK_VENDAS2 AND CODIGO_CASHBACK = :pCODIGO_CASHBACK AND "
                                               "GERADO = FALSE"),
                                chaves, db);
        }
        funcoes::SalvaTransaction(db);
    } catch (const Exception& e) {
        funcoes::CancelaTransaction(db);
        throw EDatabaseError(e.Message());
    }
}

const std::vector<GrupoFormaPagamento>& TBancoDados::QueryGruposFormasPagamentos()
{
    static const std::vector<GrupoFormaPagamento> grupos{
        {1, QStringLiteral("Dinheiro"), QStringLiteral("DINHEIRO"), true, 1},
        {2, QStringLiteral("Cartão de débito"), QStringLiteral("CARTAO"), true, 1},
        {3, QStringLiteral("Cartão de credito"), QStringLiteral("CARTAO"), true, 1},
        {4, QStringLiteral("Transações On-line"), QStringLiteral("TICKET"), true, 1},
        {5, QStringLiteral("Outros"), QStringLiteral("OUTROS"), true, 1},
        {6, QStringLiteral("Vale compra"), QStringLiteral("VALE_COMPRA"), true, 1},
        {7, QStringLiteral("Cheque"), QStringLiteral("CHEQUE_BOM"), true, 1},
        {8, QStringLiteral("Cheque pré"), QStringLiteral("CHEQUE_PRE"), true, 1},
    };
    return grupos;
}

const std::vector<FormaPagamento>& TBancoDados::QueryFormasPagamentos()
{
    static const std::vector<FormaPagamento> formas{
        {1, 1, QStringLiteral("Dinheiro"), true},     {2, 2, QStringLiteral("Visa"), true},
        {3, 2, QStringLiteral("Master"), true},       {4, 2, QStringLiteral("Outros"), true},
        {5, 3, QStringLiteral("Visa"), true},         {6, 3, QStringLiteral("Master"), true},
        {7, 3, QStringLiteral("Outros"), true},       {8, 4, QStringLiteral("PIX"), true},
        {9, 4, QStringLiteral("PicPay"), false},      {10, 4, QStringLiteral("PayPal"), false},
        {11, 4, QStringLiteral("PagSeguro"), false},  {12, 4, QStringLiteral("MercadoPago"), false},
        {13, 5, QStringLiteral("Outros"), true},      {14, 6, QStringLiteral("Vale compra"), true},
        {15, 7, QStringLiteral("Cheque bom"), true},  {16, 8, QStringLiteral("Cheque pré-datado"), true},
    };
    return formas;
}

std::vector<ItemListaFormaPagamento> TBancoDados::QueryListaFormasPagamentos() const
{
    std::vector<ItemListaFormaPagamento> out;
    QSqlQuery q(Conexao());
    funcoes::Executa(q, QStringLiteral(
        "SELECT\tTFP.ID,\n\tTFP.ID_GRUPO_FORMA_PAGAMENTO,\n\tTGFP.COLUNA,\n"
        "\tCASE WHEN TFP.ID_GRUPO_FORMA_PAGAMENTO IN (2, 3) THEN TGFP.DESCRICAO || ' - ' || TFP.DESCRICAO ELSE TFP.DESCRICAO END AS FORMAS_PAGAMENTOS\n"
        "FROM TAB_FORMAS_PAGAMENTOS AS TFP INNER JOIN TAB_GRUPOS_FORMAS_PAGAMENTOS AS TGFP ON TGFP.ID = TFP.ID_GRUPO_FORMA_PAGAMENTO\n"
        "WHERE TFP.ATIVO = TRUE AND TGFP.ATIVO = TRUE ORDER BY TFP.ID"));
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

void funcoes::RegistrarChaveInstalacao(QSqlDatabase db)
{
    platform::Segredos::definirRegistroChave(
        {[db] {
             return funcoes::ValorSQL(QStringLiteral("SELECT identificador FROM chave_instalacao WHERE id = 1"), {}, db).toString();
         },
         [db](const QString& identificador) {
             funcoes::ExecuteSQL(QStringLiteral("INSERT INTO chave_instalacao (id, identificador) VALUES (1, :pI) "
                                                "ON CONFLICT (id) DO NOTHING"),
                                 {{QStringLiteral(":pI"), identificador}}, db);
         }});
}
