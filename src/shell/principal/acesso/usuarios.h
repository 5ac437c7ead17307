#pragma once
// Rights questions about the logged-in user: may the user run a named action (else a releasing
// user is asked for on the lock screen), is the user a manager (else the manager-password dialog),
// who is the salesperson behind an identification number. The rules run headless; the dialogs are
// hooks the windows fill in.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/acesso/controle_acesso.h"

class QAbstractItemModel;
class QObject;

namespace UFuncoesUsuarios {

void Iniciar(platform::ControleAcesso* uc, QSqlDatabase db);
QSqlDatabase Conexao();

// The login of the manager who released the last blocked action.
QString& usuario_gerente();
// That manager's checked session when the release was by login and password (the logged-in
// manager, the manager-password dialog); none otherwise. The services guarded by a manager's
// release take it and check it again (EhGerente).
std::optional<platform::SessaoUsuario>& sessao_gerente();
// The logged-in user's session (none before the login).
std::optional<platform::SessaoUsuario> SessaoAtual();
// The one manager check, of the windows and of the services alike: the session's user is
// privileged (the installation's first user is a manager from day one) or a salesperson marked as
// manager.
bool EhGerente(const platform::SessaoUsuario& s, QSqlDatabase db);
bool UsuarioGerente(QSqlDatabase db, int idUsuario);
// Whether the salesperson linked to the user is marked as manager (the users window's box).
bool GerenteMarcado(QSqlDatabase db, int idUsuario);
// The system log window's rows (date, user, message, level), newest first, the latest 5000.
QAbstractItemModel* ModeloLogSistema(QSqlDatabase db, QObject* pai);
// The users window's "Gerente": marks or unmarks the salesperson linked to the user; a user with
// none gets one of its name linked to it when marked. On uc's connection, under uc's user (a
// protected database asks for the right of the users window).
void DefinirUsuarioGerente(const platform::ControleAcesso& uc, int idUsuario, const QString& nome, const QString& login,
                           bool gerente);
// Inside the transaction on db, before it changes that many sellers' manager marks or user links:
// a database where those columns are the owner's checks that the logged-in user holds the right of
// the users or the sellers window (platform::ControleAcesso::LiberarMarcaGerente).
void LiberarMarcaGerente(QSqlDatabase db, int linhas);
// What a window says, and a service or tool answers, when no manager released the action.
inline constexpr const char* kSemPermissaoGerente = "Usuário não tem permissão para continuar!";
// Where a manager is made, said with every refusal of a release.
inline constexpr const char* kOndeMarcarGerente =
    "Um gerente é marcado em Utilitários > Segurança > Cadastro De Usuários, na caixa \"Gerente\" (um usuário "
    "Privilegiado também é gerente).";

// The users window's save over what another station stored while the window showed the user:
// what the window changed since it showed him (`mostrado`, the rights `mostrados`) goes over what
// is stored now (`gravado`, `gravados`); what it left as shown keeps what is stored now, so a user
// switched off or a right granted elsewhere meanwhile is neither switched on again nor dropped.
platform::UsuarioAcesso MesclarUsuario(const platform::UsuarioAcesso& mostrado, const platform::UsuarioAcesso& janela,
                                       const platform::UsuarioAcesso& gravado);
QStringList MesclarDireitos(const QStringList& mostrados, const QStringList& janela, const QStringList& gravados);

// The releases the windows offer: the lock screen for an action, the manager-password dialog.
std::function<bool(const QString& acao)>& LiberacaoAcao();
std::function<bool()>& DialogoGerente();

bool VerificaPermissaoUsuario(const QString& acao);
bool VerficaUsuarioGerente();

// 0: no salesperson has the number; 1: a salesperson who is not a manager; 2: a manager;
// 3: more than one salesperson has it (refused: it names nobody).
int VerficaUsuarioSenhaIdentificadora(const QString& senha, QString* login);
// Stores a salesperson's identification number (keyed hash).
void GravarSenhaIdentificadora(int codigoVendedor, const QString& numero, QSqlDatabase db);
QString ChaveSenhaIdentificadora(const QString& numero);
// The sellers an identification number names, for a caller's own select: the WITH part of a
// statement that gives "vendedores_senha(codigo)", one row per seller, with its bound parameters.
// A number an earlier release stored in clear is found too and stored keyed by that same statement.
// Nothing when the text is no number (it names nobody).
struct ConsultaSenha {
    QString com;
    std::vector<std::pair<QString, QVariant>> parametros;
};
std::optional<ConsultaSenha> ConsultaSenhaIdentificadora(const QString& senha);

// The manager-password dialog's rule: three tries per opening.
class ValidacaoGerente {
public:
    enum Resultado { Liberado, SemPermissao, Invalido, Esgotado };
    Resultado Confirmar(const QString& login, const QString& senha);
    int Tentativas = 0;
    // After a refused login: that it is locked for wrong passwords and until when ("" when not).
    QString Bloqueio;
};

// The lock screen's release rules.
enum class TTipoBloqueio { wSuspender, wLiberacao, wProtecaoTela };

class LiberacaoBloqueio {
public:
    enum Resultado { Liberado, SenhaIncorreta, SemPermissao, Pausado };
    TTipoBloqueio tipo = TTipoBloqueio::wLiberacao;
    QString pUsuario;     // whose own password releases a suspension
    QString pObjectName;  // the action to release
    QString estacao;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    Resultado Confirmar(const QString& digitado);
    // A release by a manager's login and password (the number's failures and pause alike).
    Resultado ConfirmarLogin(const QString& login, const QString& senha);
    // After a refusal of a manager's login (ConfirmarLogin) or of the suspended user's password: that
    // the login is locked for wrong passwords and until when ("" when not).
    QString bloqueio;
    static QString Mensagem(Resultado r);
    // Failures per login and station: after five, a pause of five minutes.
    static constexpr int kFalhas = 5;
    static constexpr int kPausaSegundos = 300;
    static void LimparFalhas();
};

// The release the manager's screen gave (VerificaPermissaoUsuario through LiberacaoAcao) waits
// for the action it released: the action writes its row of the manager log in its own transaction
// (RegistrarLiberacao), and whatever the action left unwritten is written when it ends
// (LiberacaoDaAcao). So every release through the screen leaves exactly one row, naming the
// action, the sale, the logged-in user and the releasing manager.
struct LiberacaoPendente {
    QString acao;     // the right released
    QString gerente;  // the manager's login
    quint64 serie = 0;  // releases in order: a scope writes only those given inside it
};
std::optional<LiberacaoPendente>& UltimaLiberacao();
// The action's caption as the profile editor shows it ("Excluir (Tela de Vendas)"), else its name.
QString LegendaDireito(const QString& acao);
// The row of the pending release, if any, on db (in the caller's open transaction): user = id-login
// of the session, the manager, `formulario`, the action's caption with the sale (its number, the
// station's open sale when 0, none when negative). Consumes it; true when a row was written.
bool RegistrarLiberacao(QSqlDatabase db, const QString& formulario, int venda = 0);
// The scope of a guarded command: a release given inside it and not written by the action is
// written when the scope ends, unless the action did not happen (Descartar).
class LiberacaoDaAcao {
public:
    LiberacaoDaAcao(QSqlDatabase db, QString formulario, int venda = 0);
    ~LiberacaoDaAcao();
    LiberacaoDaAcao(const LiberacaoDaAcao&) = delete;
    LiberacaoDaAcao& operator=(const LiberacaoDaAcao&) = delete;
    void Descartar() { UltimaLiberacao().reset(); }

private:
    QSqlDatabase db_;
    QString formulario_;
    int venda_;
    quint64 desde_;  // the last release before the scope (an enclosing command's stays its own)
};

// One row of the manager log.
void LogGerente(const QString& usuario, const QString& gerente, const QDate& data, const QDateTime& hora,
                const QString& formulario, const QString& acao, QSqlDatabase db);

}  // namespace UFuncoesUsuarios
