#include "platform/acesso/controle_acesso.h"

#include "platform/acesso/senhas.h"
#include "platform/exception.h"
#include "platform/pg/erro_banco.h"
#include "platform/pg/pgdireto.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>


namespace platform {
namespace {

void executar(QSqlQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& p = {})
{
    // the server's error with its state (a lost connection is told as such)
    if (!q.prepare(sql)) EDatabaseError::Lancar(q.lastError());
    for (const auto& [n, v] : p) q.bindValue(n, v);
    if (!q.exec()) EDatabaseError::Lancar(q.lastError());
}

// A statement that carries a password or a session's key: its values travel apart from its text
// (libpq's bound parameters). The SQL layer's prepared query would write them into the EXECUTE it
// sends, which every connection of the same role reads in pg_stat_activity.
std::optional<QString> valorApartado(QSqlDatabase db, const QString& sql, const pgdireto::ParametrosNomeados& p)
{
    const pgdireto::Resultado r = pgdireto::ExecutaNomeado(db, sql, p);
    if (r.linhas.empty() || r.linhas[0].empty()) return std::nullopt;
    return r.linhas[0][0];
}

bool tabelaExiste(QSqlDatabase db, const QString& nome)
{
    QSqlQuery q(db);
    executar(q, QStringLiteral("SELECT 1 FROM information_schema.tables WHERE lower(table_name) = lower(:n) "
                               "AND table_schema = ANY (current_schemas(false))"),
             {{QStringLiteral(":n"), nome}});
    return q.next();
}

// Users with full access (privileged, active, not expired): while one is left someone can manage the
// users and their rights. A change of users locks them first, so a station changing one of them is
// waited for and what it committed is seen, and is refused if it leaves none where there was one:
// two stations never each take away one of the last two. (On a protected database the security
// functions do the same.)
const QString kAcessoTotal = QStringLiteral(
    "x.UCTypeRec = 'U' AND coalesce(x.UCPrivileged, FALSE) AND coalesce(x.UCInative, 0) = 0 AND (x.UCUserExpired IS "
    "NULL OR x.UCUserExpired >= current_date)");

QString mensagemUltimoAcessoTotal(const QString& login)
{
    return QStringLiteral("O usuário %1 é o último usuário com acesso total (Privilegiado e ativo): sem ele ninguém mais "
                          "poderia cadastrar usuários nem dar direitos. Marque outro usuário como Privilegiado antes de "
                          "desativar, excluir ou tirar o acesso total deste.")
        .arg(login);
}

// The refusal of the security functions is the user's text as it stands.
[[noreturn]] void relancarAcessoTotal(const EDatabaseError& e)
{
    if (e.SqlState() == QLatin1String("QV003")) throw EDatabaseError(e.Message());
    throw;
}

// `escrever` in a transaction of its own on db, refused (nothing written) when it leaves no user with
// full access where there was one.
void comAcessoTotalConferido(QSqlDatabase db, const QString& login, const std::function<void()>& escrever)
{
    if (!db.transaction()) EDatabaseError::Lancar(db.lastError());
    try {
        QSqlQuery q(db);
        // (the server's administrator, who repairs the users when no one else can, is not held to it)
        executar(q, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM UCTabUsers x WHERE %1 ORDER BY x.UCIdUser FOR "
                                   "UPDATE) s, pg_roles r WHERE r.rolname = current_user AND NOT r.rolsuper")
                        .arg(kAcessoTotal));
        const int antes = q.next() ? q.value(0).toInt() : 0;
        escrever();
        executar(q, QStringLiteral("SELECT EXISTS (SELECT 1 FROM UCTabUsers x WHERE %1)").arg(kAcessoTotal));
        if (antes > 0 && !(q.next() && q.value(0).toBool())) throw EDatabaseError(mensagemUltimoAcessoTotal(login));
        if (!db.commit()) EDatabaseError::Lancar(db.lastError());
    } catch (...) {
        db.rollback();
        throw;
    }
}

// (never the password's hash: on a protected database only the security functions read it)
const QString kColunas = QStringLiteral(
    "UCIdUser, UCUserName, UCLogin, NULL, UCEmail, UCPrivileged, UCTypeRec, UCProfile, UCPASSEXPIRED, "
    "UCUserExpired, UCUserDaysSun, UCInative, UCKey");

}  // namespace

ControleAcesso::ControleAcesso(QSqlDatabase db, QString aplicacao) : db_(db), aplicacao_(std::move(aplicacao))
{
    maquina = QSysInfo::machineHostName();
}

void ControleAcesso::CriarTabelas(QSqlDatabase db)
{
    struct Tabela {
        const char* nome;
        const char* criacao;
    };
    static const Tabela kTabelas[] = {
        {"UCTabUsers",
         "CREATE TABLE UCTabUsers (UCIdUser SERIAL PRIMARY KEY, UCUserName VARCHAR(60), UCLogin VARCHAR(30) NOT NULL, "
         "UCPassword VARCHAR(250), UCEmail VARCHAR(150), UCPrivileged BOOLEAN DEFAULT FALSE, UCTypeRec CHAR(1) "
         "DEFAULT 'U', UCProfile INTEGER DEFAULT 0, UCKey VARCHAR(250), UCPASSEXPIRED CHAR(1) DEFAULT 'N', "
         "UCUserExpired DATE, UCUserDaysSun INTEGER DEFAULT 0, UCInative INTEGER DEFAULT 0, UCPassDate DATE)"},
        {"UCTabRights",
         "CREATE TABLE UCTabRights (UCIdUser INTEGER NOT NULL, UCModule VARCHAR(50), UCCompName VARCHAR(120) NOT "
         "NULL, UCFormName VARCHAR(120), UCKey VARCHAR(250))"},
        {"UCTabUsersLogged",
         "CREATE TABLE UCTabUsersLogged (UCIdLogon VARCHAR(38) PRIMARY KEY, UCIdUser INTEGER, UCApplicationId "
         "VARCHAR(250), UCMachineName VARCHAR(250), UCData VARCHAR(14))"},
        {"UCLog",
         "CREATE TABLE UCLog (APPLICATIONID VARCHAR(250), IDUSER INT, MSG VARCHAR(250), DATA VARCHAR(14), NIVEL INT)"},
    };
    for (const Tabela& t : kTabelas) {
        if (tabelaExiste(db, QLatin1String(t.nome))) continue;
        QSqlQuery q(db);
        // Two stations starting together on a new database: the loser finds the table made.
        if (!q.exec(QLatin1String(t.criacao)) && !tabelaExiste(db, QLatin1String(t.nome)))
            EDatabaseError::Lancar(q.lastError());
    }
    // (a table the owner role holds has its index from scripts/protecao-loja.sql: only its owner may make one)
    QSqlQuery q(db);
    executar(q, QStringLiteral("SELECT to_regclass('uctabusers_login_idx') IS NULL"));
    if (q.next() && q.value(0).toBool())
        q.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS uctabusers_login_idx ON UCTabUsers (lower(UCLogin))"));
}

bool ControleAcesso::protegido() const
{
    if (!protegido_) {
        QSqlQuery q(db_);
        // the stations' role, which may not write the users; or their owner, connected for a restore
        // (qvr-backup checks the session the program handed over): the same sessions in both
        executar(q, QStringLiteral("SELECT to_regproc('qvr_acesso_entrar') IS NOT NULL AND to_regclass('uctabusers') IS NOT "
                                   "NULL AND (NOT has_table_privilege('uctabusers', 'UPDATE') OR EXISTS (SELECT 1 FROM "
                                   "pg_class c JOIN pg_proc f ON f.oid = to_regproc('qvr_acesso_entrar') JOIN pg_roles r ON "
                                   "r.oid = c.relowner WHERE c.oid = to_regclass('uctabusers') AND f.proowner = c.relowner "
                                   "AND r.rolname = current_user AND NOT r.rolsuper))"));
        protegido_ = q.next() && q.value(0).toBool();
    }
    return *protegido_;
}

bool ControleAcesso::Preparar()
{
    CriarTabelas(db_);
    QSqlQuery q(db_);
    executar(q, QStringLiteral("SELECT count(*) FROM UCTabUsers WHERE UCTypeRec = 'U'"));
    q.next();
    if (q.value(0).toInt() > 0) {
        // The first user exists (another station made it, or this one did and its answer was lost):
        // the clear password this station was set up with has no use left.
        if (Settings::contains(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial")))
            Settings::remove(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"));
        return true;
    }
    QString login = Settings::value(QStringLiteral("Acesso"), QStringLiteral("LoginInicial")).toString().trimmed();
    QString senha = Settings::value(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial")).toString();
    if (login.isEmpty() || senha.isEmpty()) {
        // Or the owner-only file the installation script writes in the data folder (login, password).
        QFile f(arquivoUsuarioInicial());
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            login = l.value(0).trimmed();
            senha = l.value(1).trimmed();
        }
    }
    if (login.isEmpty() || senha.isEmpty()) return false;
    UsuarioAcesso u;
    u.login = login;
    u.nome = QStringLiteral("Administrador");
    u.privilegiado = true;
    try {
        if (protegido()) {
            // only while the installation has no user at all (the database checks it)
            if (!valorApartado(db_, QStringLiteral("SELECT qvr_acesso_primeiro_usuario(:l, :n, :s)"),
                               {{":l", login}, {":n", u.nome}, {":s", Senhas::gerar(senha)}})) {
                if (!UsuarioPorLogin(login))
                    throw Exception(QStringLiteral("O primeiro usuário não foi criado: outro usuário já existe."));
            }
        } else {
            // One statement with the password: a user whose answer is lost on the way still has one
            // (a user without one could never log in, and no one could reset it).
            QSqlQuery ins(db_);
            executar(ins,
                     QStringLiteral("INSERT INTO UCTabUsers (UCUserName, UCLogin, UCPrivileged, UCTypeRec, UCPassword, "
                                    "UCPASSEXPIRED, UCPassDate) VALUES (:nome, :login, TRUE, 'U', :s, 'Y', :d)"),
                     {{":nome", u.nome}, {":login", login}, {":s", Senhas::gerar(senha)}, {":d", hoje()}});
        }
    } catch (const std::exception&) {
        // Another station made it at the same moment (the login is unique).
        if (!UsuarioPorLogin(login)) throw;
    }
    // The clear password leaves the settings once it is hashed in the database.
    Settings::remove(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"));
    return true;
}

UsuarioAcesso ControleAcesso::ler(const QSqlQuery& q) const
{
    UsuarioAcesso u;
    u.id = q.value(0).toInt();
    u.nome = q.value(1).toString();
    u.login = q.value(2).toString();
    u.email = q.value(4).toString();
    u.privilegiado = q.value(5).toBool();
    u.perfil = q.value(6).toString() == QLatin1String("P");
    u.idPerfil = q.value(7).toInt();
    u.trocarSenha = q.value(8).toString() == QLatin1String("Y") || q.value(8).toString() == QLatin1String("S");
    u.expiraEm = q.value(9).toDate();
    u.diasSenha = q.value(10).toInt();
    u.inativo = q.value(11).toInt() != 0;
    return u;
}

std::optional<UsuarioAcesso> ControleAcesso::Usuario(int id) const
{
    QSqlQuery q(db_);
    executar(q, QStringLiteral("SELECT %1 FROM UCTabUsers WHERE UCIdUser = :id").arg(kColunas), {{":id", id}});
    if (!q.next()) return std::nullopt;
    return ler(q);
}

std::optional<UsuarioAcesso> ControleAcesso::UsuarioPorLogin(const QString& login) const
{
    QSqlQuery q(db_);
    executar(q,
             QStringLiteral("SELECT %1 FROM UCTabUsers WHERE lower(UCLogin) = lower(:l) AND UCTypeRec = 'U'").arg(kColunas),
             {{":l", login.trimmed()}});
    if (!q.next()) return std::nullopt;
    return ler(q);
}

std::vector<UsuarioAcesso> ControleAcesso::Usuarios(bool perfis) const
{
    QSqlQuery q(db_);
    executar(q, QStringLiteral("SELECT %1 FROM UCTabUsers WHERE UCTypeRec = :t ORDER BY UCLogin").arg(kColunas),
             {{":t", perfis ? QStringLiteral("P") : QStringLiteral("U")}});
    std::vector<UsuarioAcesso> r;
    while (q.next()) r.push_back(ler(q));
    return r;
}

int ControleAcesso::SalvarUsuario(const UsuarioAcesso& u)
{
    const std::vector<std::pair<QString, QVariant>> p = {
        {":nome", u.nome},
        {":login", u.login.trimmed()},
        {":email", u.email},
        {":priv", u.privilegiado},
        {":tipo", u.perfil ? QStringLiteral("P") : QStringLiteral("U")},
        {":perfil", u.idPerfil},
        {":troca", u.trocarSenha ? QStringLiteral("Y") : QStringLiteral("N")},
        {":expira", u.expiraEm.isValid() ? QVariant(u.expiraEm) : QVariant(QMetaType(QMetaType::QDate))},
        {":dias", u.diasSenha},
        {":inativo", u.inativo ? 1 : 0},
    };
    QSqlQuery q(db_);
    if (protegido()) {
        auto p2 = p;
        p2.emplace_back(QStringLiteral(":sessao"), sessaoBanco_);
        p2.emplace_back(QStringLiteral(":modulo"), aplicacao_);
        p2.emplace_back(QStringLiteral(":id"), u.id);
        try {
            return valorApartado(db_,
                                 QStringLiteral("SELECT qvr_acesso_salvar_usuario(:sessao, :modulo, :id, :nome, :login, "
                                                ":email, :priv, :tipo, :perfil, :troca, :expira, :dias, :inativo)"),
                                 p2)
                .value_or(QString())
                .toInt();
        } catch (const EDatabaseError& e) {
            relancarAcessoTotal(e);
        }
    }
    if (u.id == 0) {
        executar(q,
                 QStringLiteral("INSERT INTO UCTabUsers (UCUserName, UCLogin, UCEmail, UCPrivileged, UCTypeRec, "
                                "UCProfile, UCPASSEXPIRED, UCUserExpired, UCUserDaysSun, UCInative) VALUES (:nome, "
                                ":login, :email, :priv, :tipo, :perfil, :troca, :expira, :dias, :inativo) RETURNING "
                                "UCIdUser"),
                 p);
        q.next();
        return q.value(0).toInt();
    }
    auto p2 = p;
    p2.emplace_back(QStringLiteral(":id"), u.id);
    comAcessoTotalConferido(db_, u.login.trimmed(), [&] {
        executar(q,
                 QStringLiteral("UPDATE UCTabUsers SET UCUserName = :nome, UCLogin = :login, UCEmail = :email, "
                                "UCPrivileged = :priv, UCTypeRec = :tipo, UCProfile = :perfil, UCPASSEXPIRED = :troca, "
                                "UCUserExpired = :expira, UCUserDaysSun = :dias, UCInative = :inativo WHERE UCIdUser = :id"),
                 p2);
    });
    return u.id;
}

void ControleAcesso::DefinirSenha(int id, const QString& senha, bool trocarNoLogin)
{
    QSqlQuery q(db_);
    if (protegido())
        valorApartado(db_, QStringLiteral("SELECT qvr_acesso_definir_senha(:sessao, :modulo, :id, :s, :t, :d)"),
                      {{":sessao", sessaoBanco_},
                  {":modulo", aplicacao_},
                       {":id", id},
                       {":s", Senhas::gerar(senha)},
                       {":t", trocarNoLogin},
                       {":d", hoje()}});
    else
        executar(q,
                 QStringLiteral("UPDATE UCTabUsers SET UCPassword = :s, UCPASSEXPIRED = :t, UCPassDate = :d WHERE UCIdUser = :id"),
                 {{":s", Senhas::gerar(senha)},
                  {":t", trocarNoLogin ? QStringLiteral("Y") : QStringLiteral("N")},
                  {":d", hoje()},
                  {":id", id}});
    if (id == atual_.id) atual_.trocarSenha = trocarNoLogin;
}

void ControleAcesso::LiberarMarcaGerente(QSqlDatabase db, int linhas) const
{
    // the same script protects the users and the sellers: the answer already kept says it
    if (linhas <= 0 || !protegido()) return;
    valorApartado(db, QStringLiteral("SELECT qvr_acesso_liberar_gerente(:sessao, :modulo, :linhas)"),
                  {{":sessao", sessaoBanco_}, {":modulo", aplicacao_}, {":linhas", linhas}});
}

void ControleAcesso::ExcluirUsuario(int id)
{
    QSqlQuery q(db_);
    if (protegido()) {
        try {
            valorApartado(db_, QStringLiteral("SELECT qvr_acesso_excluir_usuario(:sessao, :modulo, :id)"),
                          {{":sessao", sessaoBanco_}, {":modulo", aplicacao_}, {":id", id}});
        } catch (const EDatabaseError& e) {
            relancarAcessoTotal(e);
        }
        return;
    }
    const auto u = Usuario(id);
    comAcessoTotalConferido(db_, u ? u->login : QString(), [&] {
        executar(q, QStringLiteral("DELETE FROM UCTabRights WHERE UCIdUser = :id"), {{":id", id}});
        executar(q, QStringLiteral("DELETE FROM UCTabUsers WHERE UCIdUser = :id"), {{":id", id}});
    });
}

QStringList ControleAcesso::Direitos(int id) const
{
    QSqlQuery q(db_);
    executar(q, QStringLiteral("SELECT UCCompName FROM UCTabRights WHERE UCIdUser = :id AND UCModule = :m ORDER BY 1"),
             {{":id", id}, {":m", aplicacao_}});
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

void ControleAcesso::DefinirDireitos(int id, const QStringList& acoes)
{
    QSqlQuery q(db_);
    if (protegido()) {
        // an array literal: each name quoted, its quotes and backslashes escaped
        QStringList lista;
        for (QString a : acoes)
            lista << QLatin1Char('"') +
                         a.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\"")) +
                         QLatin1Char('"');
        valorApartado(db_, QStringLiteral("SELECT qvr_acesso_definir_direitos(:sessao, :modulo, :id, CAST(:acoes AS text[]))"),
                      {{":sessao", sessaoBanco_},
                       {":modulo", aplicacao_},
                       {":id", id},
                       {":acoes", QLatin1Char('{') + lista.join(QLatin1Char(',')) + QLatin1Char('}')}});
        return;
    }
    db_.transaction();
    try {
        executar(q, QStringLiteral("DELETE FROM UCTabRights WHERE UCIdUser = :id AND UCModule = :m"),
                 {{":id", id}, {":m", aplicacao_}});
        for (const QString& a : acoes)
            executar(q,
                     QStringLiteral("INSERT INTO UCTabRights (UCIdUser, UCModule, UCCompName, UCFormName) VALUES (:id, "
                                    ":m, :c, 'FrmMenu')"),
                     {{":id", id}, {":m", aplicacao_}, {":c", a}});
        db_.commit();
    } catch (...) {
        db_.rollback();
        throw;
    }
}

bool ControleAcesso::VerificaUsuario(const QString& login, const QString& senha) const
{
    if (protegido()) {
        const auto u = UsuarioPorLogin(login.trimmed());
        if (!u || u->inativo || (u->expiraEm.isValid() && u->expiraEm < hoje())) return false;
        return valorApartado(db_, QStringLiteral("SELECT qvr_acesso_conferir(:l, :s)"), {{":l", u->login}, {":s", senha}}) ==
               QStringLiteral("aceita");
    }
    QSqlQuery q(db_);
    executar(q,
             QStringLiteral("SELECT UCPassword, UCInative, UCUserExpired FROM UCTabUsers WHERE lower(UCLogin) = "
                            "lower(:l) AND UCTypeRec = 'U'"),
             {{":l", login.trimmed()}});
    if (!q.next()) return false;
    if (q.value(1).toInt() != 0) return false;
    const QDate expira = q.value(2).toDate();
    if (expira.isValid() && expira < hoje()) return false;
    return Senhas::conferir(senha, q.value(0).toString());
}

std::optional<SessaoUsuario> ControleAcesso::Conferir(const QString& login, const QString& senha) const
{
    if (!VerificaUsuario(login, senha)) return std::nullopt;
    const auto u = UsuarioPorLogin(login.trimmed());
    if (!u) return std::nullopt;
    return SessaoUsuario(u->id, u->login);
}

std::optional<SessaoUsuario> ControleAcesso::SessaoDoBanco(const QString& chave) const
{
    if (chave.isEmpty() || !protegido()) return std::nullopt;
    const auto id = valorApartado(db_, QStringLiteral("SELECT qvr_acesso_sessao(:s)"), {{":s", chave}});
    if (!id) return std::nullopt;
    const auto u = Usuario(id->toInt());
    if (!u) return std::nullopt;
    return SessaoUsuario(u->id, u->login);
}

void ControleAcesso::EncerrarSessaoBanco(const QString& chave) const
{
    if (chave.isEmpty() || !protegido()) return;
    valorApartado(db_, QStringLiteral("SELECT qvr_acesso_sair(:s)"), {{":s", chave}});
}

std::optional<SessaoUsuario> ControleAcesso::Sessao() const
{
    if (!Logado()) return std::nullopt;
    return SessaoUsuario(atual_.id, atual_.login);
}

ResultadoLogin ControleAcesso::Entrar(const QString& login, const QString& senha)
{
    const auto falhou = [this, &login](ResultadoLogin r) {
        ++falhas_;
        // who tried, where and when (the row's time); never what was typed as the password
        Log(QStringLiteral("Falha de login: \"%1\" (%2)")
                .arg(login.trimmed().left(60), maquina.isEmpty() ? QStringLiteral("estação não informada") : maquina),
            1);
        return falhas_ >= kTentativas ? ResultadoLogin::Esgotado : r;
    };
    mensagemBloqueio_.clear();
    avisoTentativas_.clear();
    if (protegido()) {
        // The database checks the password (the hash is the owner's alone) and counts the wrong ones.
        const auto u = UsuarioPorLogin(login.trimmed());
        if (!u) return falhou(ResultadoLogin::Invalido);
        // the wrong ones before this login, which a right password sets back to none
        QSqlQuery antes(db_);
        tentativas(antes, u->id, QStringLiteral("falhas > 0"));
        const int falhasAntes = antes.next() ? antes.value(0).toInt() : 0;
        const QDateTime ultimaFalha = falhasAntes > 0 ? antes.value(1).toDateTime().toLocalTime() : QDateTime();
        std::optional<QString> chave;
        try {
            chave = valorApartado(db_, QStringLiteral("SELECT qvr_acesso_entrar(:l, :s)"), {{":l", u->login}, {":s", senha}});
        } catch (const EDatabaseError& e) {
            if (e.SqlState() == QLatin1String("QV002")) return falhou(ResultadoLogin::SenhaRedefinir);
            if (e.SqlState() != QLatin1String("QV001")) throw;
        }
        if (!chave) {
            mensagemBloqueio_ = bloqueio(u->id);
            if (!mensagemBloqueio_.isEmpty()) return falhou(ResultadoLogin::Bloqueado);
            if (u->inativo) return falhou(ResultadoLogin::Inativo);
            if (u->expiraEm.isValid() && u->expiraEm < hoje()) return falhou(ResultadoLogin::Expirado);
            return falhou(ResultadoLogin::Invalido);
        }
        // the program's own clock may say the account ended
        if (u->expiraEm.isValid() && u->expiraEm < hoje()) {
            valorApartado(db_, QStringLiteral("SELECT qvr_acesso_sair(:s)"), {{":s", *chave}});
            return falhou(ResultadoLogin::Expirado);
        }
        if (!sessaoBanco_.isEmpty()) fecharSessaoBanco();
        sessaoBanco_ = *chave;
        // (those typed in this window are the user's own)
        if (falhasAntes > falhas_)
            avisoTentativas_ = QStringLiteral("Desde o último acesso, houve %1 tentativa(s) de entrar como este usuário com a senha "
                                              "errada (a última em %2). Se não foi você, troque a senha e avise o administrador.")
                                   .arg(falhasAntes - falhas_)
                                   .arg(ultimaFalha.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        falhas_ = 0;
        atual_ = *u;
        registrarLogon();
        Log(QStringLiteral("Login"), 0);
        return ResultadoLogin::Aceito;
    }
    QSqlQuery q(db_);
    executar(q,
             QStringLiteral("SELECT %1, UCPassword FROM UCTabUsers WHERE lower(UCLogin) = lower(:l) AND UCTypeRec = "
                            "'U'")
                 .arg(kColunas),
             {{":l", login.trimmed()}});
    if (!q.next()) return falhou(ResultadoLogin::Invalido);
    const UsuarioAcesso u = ler(q);
    const QString armazenada = q.value(13).toString();
    if (!Senhas::marcada(armazenada)) return falhou(ResultadoLogin::SenhaRedefinir);
    if (!Senhas::conferir(senha, armazenada)) return falhou(ResultadoLogin::Invalido);
    if (u.inativo) return falhou(ResultadoLogin::Inativo);
    if (u.expiraEm.isValid() && u.expiraEm < hoje()) return falhou(ResultadoLogin::Expirado);
    if (!sessaoBanco_.isEmpty()) fecharSessaoBanco();
    sessaoBanco_.clear();
    falhas_ = 0;
    atual_ = u;
    registrarLogon();
    Log(QStringLiteral("Login"), 0);
    return ResultadoLogin::Aceito;
}

QString ControleAcesso::BloqueioDoLogin(const QString& login) const
{
    if (!protegido()) return {};
    const auto u = UsuarioPorLogin(login.trimmed());
    return u ? bloqueio(u->id) : QString();
}

void ControleAcesso::tentativas(QSqlQuery& q, int idUsuario, const QString& condicao) const
{
    // The database counts them where no rollback reaches, and the lock depends on where this
    // connection comes from; a database protected by an earlier release has only the table.
    try {
        executar(q, QStringLiteral("SELECT falhas, ultima, bloqueio FROM qvr_acesso_tentativas(:id) WHERE %1").arg(condicao),
                 {{":id", idUsuario}});
    } catch (const EDatabaseError& e) {
        if (e.SqlState() != QLatin1String("42883")) throw;
        executar(q,
                 QStringLiteral("SELECT falhas, ultima, bloqueio FROM (SELECT ucfalhas AS falhas, ucultimafalha AS ultima, "
                                "ucbloqueio AS bloqueio FROM uctabtentativas WHERE uciduser = :id) t WHERE %1")
                     .arg(condicao),
                 {{":id", idUsuario}});
    }
}

QString ControleAcesso::bloqueio(int idUsuario) const
{
    QSqlQuery q(db_);
    tentativas(q, idUsuario, QStringLiteral("bloqueio > now()"));
    if (!q.next()) return {};
    const QDateTime ate = q.value(2).toDateTime().toLocalTime();
    const QString quando = ate.date() == QDate::currentDate() ? ate.toString(QStringLiteral("HH:mm"))
                                                              : ate.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return QStringLiteral("Usuário bloqueado por excesso de tentativas até %1.").arg(quando);
}

void ControleAcesso::registrarLogon()
{
    idLogon_ = QUuid::createUuid().toString();
    QSqlQuery q(db_);
    // A program of this station that ended without its log-off (killed, power lost) left its row:
    // the station is logged in once, by this login.
    if (!maquina.isEmpty())
        executar(q,
                 QStringLiteral("DELETE FROM UCTabUsersLogged WHERE UCApplicationId = :a AND UCMachineName = :m"),
                 {{":a", aplicacao_}, {":m", maquina.left(250)}});
    executar(q,
             QStringLiteral("INSERT INTO UCTabUsersLogged (UCIdLogon, UCIdUser, UCApplicationId, UCMachineName, "
                            "UCData) VALUES (:i, :u, :a, :m, :d)"),
             {{":i", idLogon_},
              {":u", atual_.id},
              {":a", aplicacao_},
              {":m", maquina.left(250)},
              {":d", QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))}});
}

void ControleAcesso::Logoff()
{
    if (!idLogon_.isEmpty()) {
        QSqlQuery q(db_);
        try {
            executar(q, QStringLiteral("DELETE FROM UCTabUsersLogged WHERE UCIdLogon = :i"), {{":i", idLogon_}});
        } catch (const std::exception&) {
            // the row of a lost connection is left for the next start
        }
    }
    idLogon_.clear();
    fecharSessaoBanco();
    atual_ = UsuarioAcesso();
    falhas_ = 0;
}

void ControleAcesso::fecharSessaoBanco()
{
    if (sessaoBanco_.isEmpty()) return;
    QSqlQuery q(db_);
    try {
        valorApartado(db_, QStringLiteral("SELECT qvr_acesso_sair(:s)"), {{":s", sessaoBanco_}});
    } catch (const std::exception&) {
        // a lost connection: the session ends by age
    }
    sessaoBanco_.clear();
}

bool ControleAcesso::TrocaSenhaObrigatoria() const
{
    if (!Logado()) return false;
    if (atual_.trocarSenha) return true;
    if (atual_.diasSenha <= 0) return false;
    QSqlQuery q(db_);
    executar(q, QStringLiteral("SELECT UCPassDate FROM UCTabUsers WHERE UCIdUser = :id"), {{":id", atual_.id}});
    if (!q.next()) return false;
    const QDate d = q.value(0).toDate();
    return !d.isValid() || d.addDays(atual_.diasSenha) <= hoje();
}

QString ControleAcesso::arquivoUsuarioInicial()
{
    const QString arq = Settings::value(QStringLiteral("Acesso"), QStringLiteral("ArquivoUsuarioInicial")).toString();
    return arq.isEmpty() ? dataDir() + QStringLiteral("/usuario-inicial") : arq;
}

void ControleAcesso::TrocarSenha(const QString& nova, const std::function<void(const std::function<void()>&)>& gravar)
{
    if (!Logado()) return;
    const auto escrever = [&] { DefinirSenha(atual_.id, nova, false); };
    if (gravar)
        gravar(escrever);
    else
        escrever();
    Log(QStringLiteral("Troca de senha"), 0);
    // The first user's password no longer stays in clear in the installation's file: it is emptied
    // (not removed, so that the set-up script does not write a new one).
    QFile f(arquivoUsuarioInicial());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString login = QString::fromUtf8(f.readLine()).trimmed();
        f.close();
        if (!login.isEmpty() && login.compare(atual_.login, Qt::CaseInsensitive) == 0)
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
}

bool ControleAcesso::TemDireito(int idUsuario, const QString& acao) const
{
    const auto u = Usuario(idUsuario);
    if (!u || u->inativo) return false;
    if (u->expiraEm.isValid() && u->expiraEm < hoje()) return false;
    if (u->privilegiado) return true;
    QSqlQuery q(db_);
    executar(q,
             QStringLiteral("SELECT 1 FROM UCTabRights WHERE UCModule = :m AND lower(UCCompName) = lower(:c) AND "
                            "UCIdUser IN (:u, :p) LIMIT 1"),
             {{":m", aplicacao_}, {":c", acao.trimmed()}, {":u", u->id}, {":p", u->idPerfil > 0 ? u->idPerfil : -1}});
    return q.next();
}

bool ControleAcesso::VerificaPermissaoUsuario(const QString& acao, QString* mensagem) const
{
    const bool ok = Logado() && TemDireito(atual_.id, acao);
    if (!ok && mensagem) *mensagem = QStringLiteral("Usuário sem permissão para acessar esta opção.");
    return ok;
}

void ControleAcesso::Log(const QString& texto, int nivel)
{
    QSqlQuery q(db_);
    try {
        executar(q,
                 QStringLiteral("INSERT INTO UCLog (APPLICATIONID, IDUSER, MSG, DATA, NIVEL) VALUES (:a, :u, :m, :d, :n)"),
                 {{":a", aplicacao_},
                  {":u", atual_.id},
                  {":m", texto.left(250)},
                  {":d", QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))},
                  {":n", nivel}});
    } catch (const std::exception&) {
        // the log never stops the action it records
    }
}

}  // namespace platform
