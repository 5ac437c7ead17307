#pragma once
// The user a command-line tool acts as, checked like a login: --usuario LOGIN with the password on
// the first line of standard input, or in the file that --arquivo-senha names (the account's own,
// readable by its owner only, like BD.ini): never on the command line, which other users see. With
// it a tool checks the same right, or the same manager's release, that the window checks.

#include "platform/acesso/controle_acesso.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace UFuncoesUsuarios {

inline constexpr const char* kSemPermissaoOpcao = "Usuário sem permissão para acessar esta opção.";
inline constexpr const char* kUsuarioInvalido = "Senha ou Usuário inválido !";
inline constexpr const char* kComoInformarUsuario =
    "Informe o usuário com --usuario LOGIN e a senha na entrada padrão ou em --arquivo-senha ARQUIVO (só do dono).";

struct UsuarioFerramenta {
    std::optional<platform::SessaoUsuario> sessao;
    bool informado = false;  // --usuario was given
    QString erro;            // why there is no session
};

// The switches, each with its value.
QStringList OpcoesUsuarioFerramenta();
// Reads the switches and checks the password; no --usuario gives no session and no error.
UsuarioFerramenta LerUsuarioFerramenta(const QStringList& args, const platform::ControleAcesso& acesso);

// The manager who releases what the tool's user may not do alone (the window's manager release):
// --gerente LOGIN, the password in the environment variable kVariavelSenhaGerente or on the next
// line of standard input (after the user's own, when that is read there). No --gerente gives no
// session and no error; the caller checks the manager (EhGerente) where the action runs.
inline constexpr const char* kVariavelSenhaGerente = "QVR_SENHA_GERENTE";
UsuarioFerramenta LerGerenteFerramenta(const QStringList& args, const platform::ControleAcesso& acesso);

// The rights of the menu entries that open the form of that class (the menu checks one of them
// before it opens the form); empty when no entry opens it.
QStringList DireitosDaClasse(const QString& classe);
// The session's user may run the form of that class as the menu would let it: it holds one of
// those rights (a privileged user holds every one), or no entry guards the class.
bool PodeAbrirClasse(const platform::ControleAcesso& acesso, const platform::SessaoUsuario& s, const QString& classe);

}  // namespace UFuncoesUsuarios
