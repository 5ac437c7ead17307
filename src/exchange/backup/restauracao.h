#pragma once
// The database restore. The form checks the chosen file before anything changes (the backup's zip
// with its one entry, a custom dump, or plain SQL: each read through), refuses while other
// connections use the database, and hands the work to qvr-backup, which the program starts detached
// before it closes. That run waits for the program's end, writes a safety dump (its failure stops
// everything), restores into a new UTF8 database made from template0, and only when the restore
// went through whole renames the old database aside and the new one into its name, then drops the
// old. A failure drops the new database; the old one stays as it was. The outcome is written for
// the restarted program to show.

#include "exchange/backup/ferramentas_pg.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace exchange {

inline const QString kMsgArquivoVazio = QStringLiteral("É  necessario informar a Pasta onde deseja Salvar o Backup");
inline const QString kMsgSelecioneArquivo = QStringLiteral("É  necessario Selecionar um Arquivo");

enum class TipoBackup { Zip, Custom, Sql };

struct ArquivoRestauracao {
    bool ok = false;
    TipoBackup tipo = TipoBackup::Sql;
    QString dump;      // what pg_restore or psql reads (a zip's entry extracted beside the data folder)
    bool temporario = false;  // `dump` was extracted and goes when the run ends
    QString erro;
};
// Checks the file: a zip must hold exactly one whole entry that pg_restore can list; a custom dump
// must list; plain SQL must be readable text (UTF-8 without NUL bytes). pastaTrabalho: where a
// zip's entry is extracted.
ArquivoRestauracao VerificarArquivoRestauracao(const QString& arquivo, const FerramentasPg& ferramentas,
                                               const QString& pastaTrabalho);

// The other sessions on this connection's database ("usuário em máquina (programa)"): this one and the
// ones of the same machine and program name (this program's own workers) left out.
QStringList OutrasConexoes(QSqlDatabase db);
QString MensagemOutrasConexoes(const QStringList& conexoes);

struct OpcoesRestauracao {
    ConexaoPg conexao;        // the database replaced, and the account that restores it
    QString arquivo;          // the chosen backup
    QString caminhoPostgres;
    int versaoServidor = 0;
    QString pastaDados;       // the safety dump goes to its "BACKUP"; the outcome is written there
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    std::function<void(const QString&)> progresso;
    // Called after the new database was restored, before the swap (tests stop the swap here).
    std::function<void()> antesDaTroca;
};

struct ResultadoRestauracao {
    bool ok = false;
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

}  // namespace exchange

namespace exchange {

// The environment variable that carries the restore account's password to qvr-backup.
inline constexpr const char* kVariavelSenhaRestauracao = "QVR_BACKUP_SENHA";

// What the form hands qvr-backup: the restore, the program to wait for, the program to start again.
struct PedidoRestauracao {
    OpcoesRestauracao opcoes;
    qint64 aguardarPid = 0;
    QString programa;            // started again at the end (empty: none)
    QStringList argumentos;
    // Variables the restarted program finds in its environment (a password taken out of its
    // arguments at start-up travels this way, as in the program's own restart).
    QList<QPair<QString, QString>> ambiente;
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
