#pragma once
// One database backup run, headless: options in, progress out, a result that names every step.
// pg_dump writes a custom-format dump to a temporary file of the data folder's "BACKUP", the dump
// is checked with pg_restore --list, zipped (one Deflate entry "BACKUP_QVR.backup") under a
// temporary name and renamed; every copy to a destination folder is written, compared (size and
// CRC) and renamed the same way. The run succeeds only when every step did: a failed dump never
// zips an older one, and a failed copy is told. A log of the run replaces the old batch file.

#include "exchange/backup/ferramentas_pg.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace exchange {

inline const QString kEntradaBackup = QStringLiteral("BACKUP_QVR.backup");
inline const QString kMsgPastaVazia = QStringLiteral("É necessario informar a pasta onde deseja salvar o backup.");
inline const QString kMsgPastaInvalida = QStringLiteral("É necessário informar um caminho válido.");
inline const QString kMsgSemFerramentas =
    QStringLiteral("Banco de Dados não encontrado, informe um caminho válido nos parametros Gerais!");
inline const QString kMsgSucesso = QStringLiteral("Backup efetuado com sucesso!");
inline const QString kPerguntaSobrescrever1 = QStringLiteral("Já Existe um Backup para está data... Deseja Sobrescreve-Lo?");
inline const QString kPerguntaSobrescrever = QStringLiteral("Já existe um backup para está data... Deseja sobrescrever?");

struct OpcoesBackup {
    ConexaoPg conexao;
    QString pastaDados;            // the program's data folder: its "BACKUP" holds the dump and the archive
    QString caminhoPostgres;       // caminho_postgres
    int versaoServidor = 0;        // the server's major version
    QStringList destinos;          // the three folder fields, in order (blank ones skipped)
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    // A destination already holds the target name: the question (text) answered; true overwrites.
    std::function<bool(const QString& pergunta)> sobrescrever;
    std::function<void(const QString& status)> progresso;
    std::function<void()> aguardar;  // while a tool runs (the window keeps painting)
};

struct PassoBackup {
    QString nome;
    bool ok = false;
    QString detalhe;
};

struct ResultadoBackup {
    bool ok = false;
    QString mensagem;            // what to tell the user
    int campoInvalido = -1;      // the destination field to focus (0..2), -1 none
    QString nomeZip;             // the archive's file name
    QString arquivo;             // the archive in the data folder's BACKUP
    QStringList copias;          // the copies written
    QStringList puladas;         // the destinations the user chose not to overwrite
    QList<PassoBackup> passos;
    QString log;                 // the log file written
};

// The archive's name: "Backup" + day without leading zero + MM + yyyy + hhmmss + ".zip".
QString NomeArquivoBackup(const QDateTime& momento);
// The program's backup folder inside the data folder.
QString PastaBackup(const QString& pastaDados);
// The first folder field of the form: backup_caminho when it names a folder, else the backup
// folder; the second and third only when they name a folder.
QStringList DestinosIniciais(const QString& pastaDados, const QString& caminho1, const QString& caminho2,
                             const QString& caminho3);

ResultadoBackup EfetuarBackup(const OpcoesBackup& opcoes);

}  // namespace exchange
