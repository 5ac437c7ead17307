#pragma once
// The database restore. It takes only what the backup writes: the backup's zip with its one entry
// (its declared sizes judged before anything is extracted) holding a custom-format dump, or such a
// dump itself, each listed by pg_restore --list; never plain SQL. The form checks the chosen file
// and refuses while other connections use the database, before anything closes, and hands the work
// to qvr-backup, which the program starts detached before it closes. That run waits for the
// program's end, writes a safety dump (its failure stops everything), restores with pg_restore into
// a new UTF8 database made from template0 (that database's name only), checks that the restored
// schema holds the system's tables in a form the migration can bring up to date, and only then
// renames the old database aside (put back, and the restore refused, when rows were written into it
// after the safety dump began) and the new one into its name, then drops the old. A failure
// drops the new database; the old one stays as it was. The outcome, naming the safety dump, is
// written for the restarted program to show.

#include "exchange/backup/ferramentas_pg.h"
#include "schema/chaves_exigidas.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace exchange {

inline const QString kMsgArquivoVazio = QStringLiteral("É  necessario informar a Pasta onde deseja Salvar o Backup");
inline const QString kMsgSelecioneArquivo = QStringLiteral("É  necessario Selecionar um Arquivo");

enum class TipoBackup { Zip, Custom };

struct ArquivoRestauracao {
    bool ok = false;
    TipoBackup tipo = TipoBackup::Custom;
    QString dump;      // what pg_restore reads (a zip's entry extracted into the backup folder)
    bool temporario = false;  // `dump` was extracted and goes when the run ends
    QString erro;
};
// Checks the file: a zip must hold exactly one whole entry, of sizes that are not a zip bomb's,
// that is a custom dump pg_restore can list; a custom dump must list; anything else is refused.
// pastaTrabalho: where a zip's entry is extracted.
ArquivoRestauracao VerificarArquivoRestauracao(const QString& arquivo, const FerramentasPg& ferramentas,
                                               const QString& pastaTrabalho);

// The other sessions on the database ("Estação 2 (192.168.0.12), usuário loja, desde 29/12/2026
// 18:03"): the ones that carry this connection's name (this program and its workers) left out.
// banco: the database looked at (empty: this connection's own).
QStringList OutrasConexoes(QSqlDatabase db, const QString& banco = QString());
QString MensagemOutrasConexoes(const QStringList& conexoes);

// What the migration needs of a table to bring it up to date: it only adds some columns, so every
// other column must be there already; a required table (one the migration never creates) must exist;
// and the keys every database of the system has had (the migration's list, without the keys it makes
// on an older database) must hold, since a backup that lost one may hold rows that break it.
struct TabelaExigida {
    QString nome;          // as the database holds it (lower case)
    bool obrigatoria = false;
    QStringList colunas;   // lower case; "novo|antigo" where either name will do
    QList<esquema::ChaveExigida> chaves;
};
// Why the database cannot be this system's (missing tables, columns or keys, named, with the rows
// that break a missing key); empty when it can. Empty `exigidas` is a fault of the installation and
// says so.
QString ConferirEsquemaRestaurado(QSqlDatabase db, const QList<TabelaExigida>& exigidas);

struct OpcoesRestauracao {
    ConexaoPg conexao;        // the database replaced, and the account that restores it
    // When `conexao` is the database's owner (its tables and the database itself are the owner's,
    // scripts/protecao-loja.sql): the stations' role, to which the restored database is protected
    // as the live one was before it takes the old one's place. Empty: the restore account is the
    // stations' own, on a database that is theirs.
    QString papelEstacoes;
    QString arquivo;          // the chosen backup
    QString caminhoPostgres;
    int versaoServidor = 0;
    QString pastaDados;       // the safety dump goes to its "BACKUP"; the outcome is written there
    QList<TabelaExigida> esquema;  // the system's tables as the definitions give them (qvr-backup reads them)
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    std::function<void(const QString&)> progresso;
    // Called after the new database was restored, before the swap (tests stop the swap here).
    std::function<void()> antesDaTroca;
};

struct ResultadoRestauracao {
    bool ok = false;
    // refused because another restore of the database runs: that one writes the outcome and
    // starts the program again
    bool emAndamento = false;
    QString mensagem;
    QString dumpSeguranca;    // the safety dump kept
    QStringList passos;
};

ResultadoRestauracao RestaurarBanco(const OpcoesRestauracao& opcoes);

// The outcome file the restore leaves for the restarted program.
QString ArquivoResultadoRestauracao(const QString& pastaDados);
void GravarResultadoRestauracao(const QString& pastaDados, const ResultadoRestauracao& r);
// The outcome waiting to be shown (ok and its message), read and removed; empty when none.
struct AvisoRestauracao {
    bool existe = false;
    bool ok = false;
    QString mensagem;
};
AvisoRestauracao TomarResultadoRestauracao(const QString& pastaDados);

// The server's major version on a connection (0 when unknown).
int VersaoServidor(QSqlDatabase db);

// The owner of the connection's database when the connection's role may not rename or drop it
// (the shop's protected database); empty when it may.
QString DonoNecessario(QSqlDatabase db);

// The owner's account of the embedded installation: the owner-only file "pg-dono" ([BancoDados]:
// Usuario, Senha) that run.sh writes in the cluster's folder (named by the data folder's pg-embutido;
// an earlier release kept it in the data folder); nothing when there is none or it cannot be read.
struct ContaDono {
    QString usuario;
    QString senha;
};
std::optional<ContaDono> LerContaDono(const QString& pastaDados);
// Where that file is (or would be): empty when the data folder names no embedded cluster.
QString ArquivoContaDono(const QString& pastaDados);
// A connection of Qt's PostgreSQL driver to that server, database and account, added under the
// name given and not yet open.
QSqlDatabase AdicionarConexao(const QString& nome, const ConexaoPg& conexao);

// The owner's account typed for a restore, tried on the connection's database before the program
// closes for it: empty when it logs in as a role that may replace the database, else why not.
QString ConferirContaDono(const ConexaoPg& conexao, const ContaDono& conta);

// The protection of a shop's database (scripts/protecao-loja.sql, carried inside the program).
QString ScriptProtecao();

}  // namespace exchange

namespace exchange {

// The environment variable that carries the restore account's password to qvr-backup.
inline constexpr const char* kVariavelSenhaRestauracao = "QVR_BACKUP_SENHA";
// The owner's password when it restores (--usuario-dono); else the data folder's pg-dono.
inline constexpr const char* kVariavelSenhaDono = "QVR_SENHA_DONO";
// The one that carries the program's database session of the user who asked for the restore.
inline constexpr const char* kVariavelSessaoRestauracao = "QVR_BACKUP_SESSAO";
// Or, on a database without sessions, the user's password typed in the restore window.
inline constexpr const char* kVariavelSenhaUsuarioRestauracao = "QVR_BACKUP_SENHA_USUARIO";
// The restore window's class: its menu entries' rights are the ones qvr-backup asks of its user.
inline constexpr const char* kJanelaRestauracao = "TFrmRestauraBkp";

// What the form hands qvr-backup: the restore, the program to wait for, the program to start again.
struct PedidoRestauracao {
    OpcoesRestauracao opcoes;
    qint64 aguardarPid = 0;
    QString programa;            // started again at the end (empty: none)
    QStringList argumentos;
    // Variables the restarted program finds in its environment (a password taken out of its
    // arguments at start-up travels this way, as in the program's own restart).
    QList<QPair<QString, QString>> ambiente;
    // The user of the system on whose behalf it restores (--usuario), with the restore window's
    // right: proved by the session of the program that asks for it (protected database, in the
    // environment only), or by the password (--arquivo-senha, else the first line of standard input).
    QString usuarioSistema;
    QString arquivoSenha;
    QString sessao;
    QString senhaUsuario;  // from the environment only
};
// qvr-backup's arguments for the request (no password among them).
QStringList ArgumentosRestauracao(const PedidoRestauracao& p);
// The request read back from those arguments and the environment; false with *erro when incomplete.
bool LerArgumentosRestauracao(const QStringList& args, PedidoRestauracao* p, QString* erro);
// Starts qvr-backup detached (the password in its environment only); false when it did not start.
bool IniciarRestauracao(const QString& ferramenta, const PedidoRestauracao& p, QString* erro);
// The qvr-backup beside the running program (or on PATH).
QString ProgramaBackup();

}  // namespace exchange
