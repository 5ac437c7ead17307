#pragma once
// The program's user-access component: users and profiles, rights stored per action name (the names
// of the main menu's items and of the controls the forms pass), the login with its tries, the
// logged-users table and the action log. Its four tables are created when missing.
//
// Rights are found by action name in any case, through the user or the user's profile; a privileged
// user holds every right. Passwords are salted hashes (Senhas); nothing here keeps or returns one.
//
// On a database whose users and rights belong to their owner role (scripts/protecao-loja.sql) the
// stations do not write those tables: the login opens a session in the database, which checks the
// password itself, and every change of users, passwords and rights goes through the database's
// security functions under that session, which check the right of the window (the users window,
// the profiles window; one's own password needs none).

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QSqlQuery;

namespace platform {

enum class ResultadoLogin {
    Aceito,
    Invalido,          // login or password wrong
    Inativo,           // the user is switched off
    Expirado,          // the user's account expired
    SenhaRedefinir,    // an old unmarked password: an administrator must reset it
    Bloqueado,         // too many wrong passwords in a row: locked until MensagemBloqueio() says
    Esgotado,          // the last of the tries failed: the program ends
};

struct UsuarioAcesso {
    int id = 0;
    QString login;
    QString nome;
    QString email;
    bool privilegiado = false;
    bool perfil = false;  // a profile row (rights shared by its users)
    int idPerfil = 0;
    bool inativo = false;
    bool trocarSenha = false;   // the password must change at the next login
    QDate expiraEm;             // the account ends on this date (null: never)
    int diasSenha = 0;          // the password's validity in days (0: no limit)
};

// A user whose password this process checked: made only by the access control (the login, or a
// tool's login and password), so a service handed one knows who acts. The services that a window
// guards by a right or a manager's release take one and check the right themselves.
class SessaoUsuario {
public:
    int Id() const { return id_; }
    const QString& Login() const { return login_; }

private:
    friend class ControleAcesso;
    SessaoUsuario(int id, QString login) : id_(id), login_(std::move(login)) {}
    int id_ = 0;
    QString login_;
};

class ControleAcesso {
public:
    static constexpr int kTentativas = 3;

    explicit ControleAcesso(QSqlDatabase db, QString aplicacao = QStringLiteral("QVR"));

    QSqlDatabase Conexao() const { return db_; }
    void DefinirConexao(QSqlDatabase db)
    {
        db_ = db;
        protegido_.reset();
    }
    // Creates the tables when missing; an empty user table gets one privileged user from the
    // installation's settings ("Acesso/LoginInicial", "Acesso/SenhaInicial"), who must change the
    // password at the first login. Returns false when the user table is empty and no initial user is
    // configured.
    bool Preparar();
    static void CriarTabelas(QSqlDatabase db);

    // The clock for expiry (tests inject it).
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // The station's name for the logged-users table and the log of failed logins; the row a program
    // of this station left behind is closed at its next login.
    QString maquina;

    // One try of the login dialog. Counts the failures; the kTentativas-th failure gives Esgotado.
    // Every failure is logged with the login typed and the station.
    ResultadoLogin Entrar(const QString& login, const QString& senha);
    // After Bloqueado: until when, in words ("Usuário bloqueado por excesso de tentativas até 21:15.").
    const QString& MensagemBloqueio() const { return mensagemBloqueio_; }
    // The same words for a login refused anywhere else (a tool's user, a manager's release): empty
    // when the login is not locked.
    QString BloqueioDoLogin(const QString& login) const;
    // After Aceito: the wrong passwords tried as this user since its last login, in words (empty
    // when none), so a user whose login someone kept locking learns of it.
    const QString& AvisoTentativas() const { return avisoTentativas_; }
    int TentativasFalhas() const { return falhas_; }
    void Logoff();
    bool Logado() const { return atual_.id != 0; }
    const UsuarioAcesso& Atual() const { return atual_; }
    int IdUsuario() const { return atual_.id; }
    QString Login() const { return atual_.login; }
    // The current user must choose a new password (forced, or older than its validity).
    bool TrocaSenhaObrigatoria() const;
    // A new password of the current user; the first user's file of the installation is emptied
    // once that user has chosen one. `gravar`, when given, runs the writing (in a transaction of the
    // caller's that finds out whether a commit whose answer was lost went through); what follows the
    // writing is done only once it returns.
    void TrocarSenha(const QString& nova, const std::function<void(const std::function<void()>&)>& gravar = {});

    // The login and password match an active user (no one is logged in). On a protected database
    // the database checks it and a wrong password counts towards the user's lock, as at the login.
    bool VerificaUsuario(const QString& login, const QString& senha) const;
    // The same, giving the checked user's session.
    std::optional<SessaoUsuario> Conferir(const QString& login, const QString& senha) const;
    // The logged-in user's session; none before the login.
    std::optional<SessaoUsuario> Sessao() const;
    // The key of the login's session in the database (protected database; empty otherwise), for a
    // tool this program starts on the user's behalf (in its environment, never its arguments).
    const QString& ChaveSessaoBanco() const { return sessaoBanco_; }
    // The user of such a session, checked by the database; none when the key is not a live session.
    std::optional<SessaoUsuario> SessaoDoBanco(const QString& chave) const;
    // The login's session passes to the tool it was handed to, which ends it: this program's log-off
    // (the restore closes the program before the tool checks the session) no longer ends it.
    void EntregarSessaoBanco() { sessaoBanco_.clear(); }
    // Ends a session handed over by the program (the tool, once it has checked it).
    void EncerrarSessaoBanco(const QString& chave) const;
    // The current user holds the right on the action name.
    bool VerificaPermissaoUsuario(const QString& acao, QString* mensagem = nullptr) const;
    // The same for any user id.
    bool TemDireito(int idUsuario, const QString& acao) const;
    bool TemDireito(const SessaoUsuario& s, const QString& acao) const { return TemDireito(s.Id(), acao); }
    void Log(const QString& texto, int nivel);

    // Users and profiles.
    std::optional<UsuarioAcesso> Usuario(int id) const;
    std::optional<UsuarioAcesso> UsuarioPorLogin(const QString& login) const;
    std::vector<UsuarioAcesso> Usuarios(bool perfis) const;
    int SalvarUsuario(const UsuarioAcesso& u);  // inserts when id is 0; returns the id
    void DefinirSenha(int id, const QString& senha, bool trocarNoLogin);
    void ExcluirUsuario(int id);
    QStringList Direitos(int id) const;  // the action names stored for the user or profile
    void DefinirDireitos(int id, const QStringList& acoes);
    // Before a change of sellers' manager marks or user links, inside the transaction on db that makes
    // it: on a database where those columns are the owner's, the database checks that the logged-in
    // user holds the right of the users or the sellers window and allows that many rows' changes to
    // this transaction (elsewhere nothing is asked).
    void LiberarMarcaGerente(QSqlDatabase db, int linhas) const;

private:
    static QString arquivoUsuarioInicial();  // the installation's file of the first user
    // Users and rights are the owner's: changed through the security functions only.
    bool protegido() const;
    void fecharSessaoBanco();
    UsuarioAcesso ler(const QSqlQuery& q) const;
    void registrarLogon();
    // The end of the user's lock for wrong passwords, in words; empty when not locked.
    // The user's wrong passwords as the login tells them (falhas, ultima, bloqueio), the row only
    // when it meets the condition.
    void tentativas(QSqlQuery& q, int idUsuario, const QString& condicao) const;
    QString bloqueio(int idUsuario) const;

    QSqlDatabase db_;
    QString aplicacao_;
    UsuarioAcesso atual_;
    int falhas_ = 0;
    QString idLogon_;
    mutable std::optional<bool> protegido_;
    QString mensagemBloqueio_;
    QString avisoTentativas_;
    QString sessaoBanco_;  // the key of the database's session of the login (protected database)
};

}  // namespace platform
