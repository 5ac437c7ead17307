/*
 * Runs one backup from checked folders to finished copies. Rodar prepares the data folder's backup
 * folder, checks the destinations, finds the PostgreSQL tools, then dumps, zips and copies, each
 * stage needing the file the one before it made. A problem before the copies ends the run, while a
 * failed copy is noted and the next destination is still tried. The stages share one result and
 * one log, which grow as steps are recorded.
 */
#include "exchange/backup/backup.h"

#include "exchange/backup/arquivo_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace exchange {

// The day is a plain number and the rest has fixed width: day 5 of month 03 at 14:07:09 gives
// "Backup5", then "03" and the year, then "140709.zip".
QString NomeArquivoBackup(const QDateTime& m)
{
    return QStringLiteral("Backup%1%2%3.zip")
        .arg(m.date().day())
        .arg(m.date().toString(QStringLiteral("MMyyyy")))
        .arg(m.time().toString(QStringLiteral("HHmmss")));
}

QString PastaBackup(const QString& pastaDados) { return QDir(pastaDados).filePath(QStringLiteral("BACKUP")); }

// The result has three entries, one for each field. A path must be longer than two characters, so
// a bare "C:" does not count as a folder but "C:\" can. Only the first entry has a fallback; the
// others become empty.
QStringList DestinosIniciais(const QString& pastaDados, const QString& c1, const QString& c2, const QString& c3)
{
    auto pasta = [](const QString& c) { return c.trimmed().size() > 2 && QFileInfo(c.trimmed()).isDir(); };
    return {pasta(c1) ? c1.trimmed() : PastaBackup(pastaDados), pasta(c2) ? c2.trimmed() : QString(),
            pasta(c3) ? c3.trimmed() : QString()};
}

namespace {

// One object serves one run, since r_ and copiaFalhou_ are not reset. The options are held by
// reference and must outlive it.
class Execucao {
public:
    explicit Execucao(const OpcoesBackup& o) : o_(o) {}
    ResultadoBackup Rodar();

private:
    // Records the step in the result even when the log is not open, as for a log that could not be
    // created. Line feeds in the detail become spaces to keep tool output on the step's line, and
    // the flush keeps the log current if the run dies.
    void passo(const QString& nome, bool ok, const QString& detalhe = QString())
    {
        r_.passos.append({nome, ok, detalhe});
        if (log_.isOpen()) {
            QTextStream t(&log_);
            t << o_.agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << (ok ? " OK    " : " FALHA ") << nome;
            if (!detalhe.isEmpty()) t << ": " << QString(detalhe).replace(u'\n', u' ');
            t << '\n';
            log_.flush();
        }
    }
    void status(const QString& s)
    {
        if (o_.progresso) o_.progresso(s);
    }
    // Returns a copy of the result, so steps recorded after this call would not reach the caller.
    ResultadoBackup falha(const QString& mensagem)
    {
        r_.ok = false;
        r_.mensagem = mensagem;
        return r_;
    }
    bool destinos();
    bool dump(const FerramentasPg& f, const QString& pasta, QString* dumpFeito);
    void copias(const QString& pasta);

    const OpcoesBackup& o_;
    ResultadoBackup r_;
    QFile log_;
    bool copiaFalhou_ = false;
};

// Sets the field to focus and its message itself, so the caller just returns r_. The first folder
// is required; the second and third may be blank, but a filled one must exist.
bool Execucao::destinos()
{
    // value(0) yields an empty string for an empty list, which then counts as a blank field.
    const QString primeiro = o_.destinos.value(0).trimmed();
    if (primeiro.isEmpty()) {
        r_.campoInvalido = 0;
        r_.mensagem = kMsgPastaVazia;
        return false;
    }
    if (!QFileInfo(primeiro).isDir()) {
        r_.campoInvalido = 0;
        r_.mensagem = kMsgPastaInvalida;
        return false;
    }
    for (int i = 1; i < o_.destinos.size() && i < 3; ++i) {
        const QString d = o_.destinos[i].trimmed();
        if (!d.isEmpty() && !QFileInfo(d).isDir()) {
            r_.campoInvalido = i;
            r_.mensagem = kMsgPastaInvalida;
            return false;
        }
    }
    return true;
}

// On success *dumpFeito names the temporary file and the caller has to remove it; on failure the
// message is already in r_ and *dumpFeito is untouched.
bool Execucao::dump(const FerramentasPg& f, const QString& pasta, QString* dumpFeito)
{
    // A name of its own for every run: a failed dump can never leave an older file to be zipped.
    const QString tmp =
        QDir(pasta).filePath(QStringLiteral("BACKUP_QVR.%1.backup.parcial").arg(o_.agora().toString(QStringLiteral("yyyyMMddHHmmsszzz"))));
    QFile::remove(tmp);
    if (!CriarApenasDono(tmp)) {
        passo(QStringLiteral("pg_dump"), false, tmp);
        r_.mensagem = QStringLiteral("Não foi possível efetuar o backup: o arquivo %1 não pôde ser criado.").arg(tmp);
        return false;
    }
    QStringList args = o_.conexao.Argumentos();
    args << QStringLiteral("--format") << QStringLiteral("custom") << ExclusoesDoBackup(o_.conexao.usuario)
         << QStringLiteral("--file") << tmp << QStringLiteral("--dbname") << o_.conexao.banco;
    const ExecucaoFerramenta d = f.Executar(QStringLiteral("pg_dump"), args, o_.conexao.senha, QString(), o_.aguardar);
    // The file exists before pg_dump starts, so its presence proves nothing; a size of zero shows
    // that nothing was written even if the tool reported success.
    if (!d.Ok() || !QFileInfo(tmp).isFile() || QFileInfo(tmp).size() == 0) {
        QFile::remove(tmp);
        passo(QStringLiteral("pg_dump"), false, d.erros);
        r_.mensagem = QStringLiteral("Não foi possível efetuar o backup: o pg_dump falhou.") + u'\r' + QStringLiteral("Erro: ") +
                      (d.erros.isEmpty() ? QStringLiteral("status %1").arg(d.status) : d.erros);
        return false;
    }
    passo(QStringLiteral("pg_dump"), true, QStringLiteral("%1 bytes").arg(QFileInfo(tmp).size()));
    status(QStringLiteral("Conferindo o backup..."));
    // Listing reads the dump's own table of contents and needs no server, hence the empty
    // password.
    const ExecucaoFerramenta l = f.Executar(QStringLiteral("pg_restore"), {QStringLiteral("--list"), tmp}, QString(), QString(), o_.aguardar);
    if (!l.Ok()) {
        QFile::remove(tmp);
        passo(QStringLiteral("pg_restore --list"), false, l.erros);
        r_.mensagem = QStringLiteral("Não foi possível efetuar o backup: o arquivo gerado não pôde ser lido.") + u'\r' +
                      QStringLiteral("Erro: ") + l.erros;
        return false;
    }
    passo(QStringLiteral("pg_restore --list"), true);
    *dumpFeito = tmp;
    return true;
}

void Execucao::copias(const QString& pasta)
{
    const QString origem = QDir::cleanPath(r_.arquivo);
    for (int i = 0; i < o_.destinos.size() && i < 3; ++i) {
        const QString d = o_.destinos[i].trimmed();
        if (d.isEmpty()) continue;
        // The folder comparison is needed besides the path one: a copy gets a fresh time in its
        // name, so one second later the backup folder would receive a second archive. Canonical
        // paths also match a folder reached through a link.
        if (QDir::cleanPath(QDir(d).filePath(r_.nomeZip)) == origem || QDir(d).canonicalPath() == QDir(pasta).canonicalPath())
            continue;
        // taken anew: a copy written seconds later carries its own time, as it always did
        const QString alvo = QDir(d).filePath(NomeArquivoBackup(o_.agora()));
        if (QFileInfo::exists(alvo)) {
            const QString pergunta = i == 0 ? kPerguntaSobrescrever1 : kPerguntaSobrescrever;
            // Without a callback the answer is no. A skipped copy is logged as OK and does not
            // make the run fail.
            if (!(o_.sobrescrever && o_.sobrescrever(pergunta))) {
                r_.puladas << alvo;
                passo(QStringLiteral("cópia ") + alvo, true, QStringLiteral("não sobrescrita"));
                continue;
            }
        }
        status(QStringLiteral("Copiando para %1...").arg(d));
        QString erro;
        if (CopiarConferindo(origem, alvo, &erro)) {
            r_.copias << alvo;
            passo(QStringLiteral("cópia ") + alvo, true);
        } else {
            // The loop goes on to the next folder; the reasons pile up in the message, separated
            // by carriage returns, and Rodar puts its own sentence before them.
            copiaFalhou_ = true;
            passo(QStringLiteral("cópia ") + alvo, false, erro);
            r_.mensagem += (r_.mensagem.isEmpty() ? QString() : QStringLiteral("\r")) + erro;
        }
    }
}

ResultadoBackup Execucao::Rodar()
{
    status(QStringLiteral("Efetuando Backup..."));
    const QString pasta = PastaBackup(o_.pastaDados);
    // Has to come before destinos(): the backup folder may itself be the first destination, as
    // DestinosIniciais proposes, and on a first run it would not exist yet.
    if (!PastaApenasDono(pasta)) return falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
    if (!destinos()) return r_;
    // Opened after the folder check, so a mistyped destination leaves the log of the previous run
    // as it was. From here on each run replaces it.
    log_.setFileName(QDir(pasta).filePath(QStringLiteral("Gerar_Backup.log")));
    log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    const FerramentasPg f(o_.caminhoPostgres, o_.versaoServidor);
    // Both programs are required up front, so a missing pg_restore is told before a long dump and
    // not after it.
    if (!f.Disponivel() || f.Programa(QStringLiteral("pg_restore")).isEmpty()) {
        passo(QStringLiteral("ferramentas"), false, o_.caminhoPostgres);
        return falha(kMsgSemFerramentas);
    }
    passo(QStringLiteral("ferramentas"), true, f.Pasta().isEmpty() ? QStringLiteral("PATH") : f.Pasta());
    QString dumpFeito;
    if (!dump(f, pasta, &dumpFeito)) return r_;
    status(QStringLiteral("Compactando o backup..."));
    r_.nomeZip = NomeArquivoBackup(o_.agora());
    r_.arquivo = QDir(pasta).filePath(r_.nomeZip);
    QString erro;
    const bool zipou = CompactarArquivo(dumpFeito, kEntradaBackup, r_.arquivo, &erro);
    // The uncompressed dump goes whether or not the zip worked; CompactarArquivo has finished
    // reading it by now.
    QFile::remove(dumpFeito);
    if (!zipou) {
        passo(QStringLiteral("compactação"), false, erro);
        // Cleared so that the result does not point to an archive that was not made.
        r_.arquivo.clear();
        return falha(QStringLiteral("Não foi possível efetuar o backup.Erro: ") + erro);
    }
    passo(QStringLiteral("compactação"), true, r_.arquivo);
    copias(pasta);
    // At this point the archive itself is good, so only a failed copy can still turn the run into
    // a failure.
    r_.ok = !copiaFalhou_;
    if (r_.ok) r_.mensagem = kMsgSucesso;
    else r_.mensagem = QStringLiteral("O backup foi gravado em %1, mas nem todas as cópias foram feitas:").arg(r_.arquivo) +
                       u'\r' + r_.mensagem;
    r_.log = log_.fileName();
    status(r_.ok ? kMsgSucesso : QStringLiteral("Backup incompleto!"));
    return r_;
}

}  // namespace

ResultadoBackup EfetuarBackup(const OpcoesBackup& opcoes)
{
    Execucao e(opcoes);
    return e.Rodar();
}

}  // namespace exchange
