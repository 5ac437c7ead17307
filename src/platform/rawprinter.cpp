/*
 * Delivers raw print jobs to one of several sinks and reports failure as false plus a message for
 * the user. RawPrinter::print prefers a sink installed with setSink; without one it reads the
 * settings and builds a CUPS or spool folder sink for that single job.
 */
#include "platform/rawprinter.h"

#include "platform/gravacao_inteira.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <atomic>

namespace platform {
namespace {

// Not owned: whoever installs a sink must remove it before destroying it, as CaptureSink does.
std::atomic<RawPrinterSink*> g_sink{nullptr};

// Makes one path component out of any printer name: "HP Laser/2" becomes "HP_Laser_2", ".."
// becomes "_.." and an empty name becomes "_", so the folder stays below the spool folder.
QString safeFileName(QString name)
{
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.')) c = u'_';
    if (name.isEmpty() || name.startsWith(u'.')) name.prepend(u'_');
    return name;
}

}  // namespace

bool CupsRawSink::submit(const RawJob& job, QString* error)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) {
        if (error) *error = QStringLiteral("O comando de impressão lp não está instalado.");
        return false;
    }
    QProcess p;
    QStringList args{QStringLiteral("-d"), job.printer, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!job.title.isEmpty()) args << QStringLiteral("-t") << job.title;
    // "--" ends the options and "-" makes lp read the job from standard input.
    args << QStringLiteral("--") << QStringLiteral("-");
    p.start(lp, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("O comando de impressão %1 não pôde ser iniciado: nada foi enviado à impressora %2. "
                                    "Verifique a instalação do sistema de impressão.")
                         .arg(lp, job.printer);
        return false;
    }
    p.write(job.data);
    // Closing the channel signals the end of the data; without it lp would go on waiting for input
    // until the timeout below.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            // the print system's own words (in its language) follow as the detail
            const QString detalhe = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            *error = QStringLiteral("A impressora %1 não aceitou a impressão. Verifique se ela está instalada e ligada.").arg(job.printer);
            if (!detalhe.isEmpty()) *error += QStringLiteral("\nDetalhe: ") + detalhe;
        }
        return false;
    }
    return true;
}

bool SpoolFolderSink::submit(const RawJob& job, QString* error)
{
    const QString dir = folder_ + u'/' + safeFileName(job.printer);
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1 da impressora %2. Verifique se há permissão de gravação e "
                                    "espaço livre no disco.")
                         .arg(dir, job.printer);
        return false;
    }
    // Shared by all sinks in the process, so two jobs in the same millisecond still get different
    // file names.
    static std::atomic<int> seq{0};
    const QString name = QStringLiteral("%1/%2-%3.prn")
                             .arg(dir, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")))
                             .arg(++seq);
    QSaveFile f(name);
    // QSaveFile writes to a temporary file and commit() gives it its final name, so a program
    // watching the folder does not pick up a half-written job. The commit therefore comes last,
    // after the other checks.
    if (!f.open(QIODevice::WriteOnly) || f.write(job.data) != job.data.size() || !platform::TudoNoDisco(f) || !f.commit()) {
        if (error) *error = platform::MensagemNaoGravado(name);
        return false;
    }
    return true;
}

CaptureSink::CaptureSink()
{
    RawPrinter::setSink(this);
}

CaptureSink::~CaptureSink()
{
    // Steps down only if still installed, so a sink set later stays in place.
    if (g_sink.load() == this)
        RawPrinter::setSink(nullptr);
}

bool CaptureSink::submit(const RawJob& job, QString* error)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty fail_ means that jobs are accepted, so failWith with an empty text ends the
    // simulated failures.
    if (!fail_.isEmpty()) {
        if (error) *error = fail_;
        return false;
    }
    jobs_.push_back(job);
    return true;
}

std::vector<RawJob> CaptureSink::jobs() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, which stays valid while other threads go on submitting.
    return jobs_;
}

void CaptureSink::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
}

void CaptureSink::failWith(const QString& error)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fail_ = error;
}

bool RawPrinter::print(const RawJob& job, QString* error)
{
    if (RawPrinterSink* s = g_sink.load())
        return s->submit(job, error);
    QString dest = Settings::value(QStringLiteral("Impressao"), QStringLiteral("Destino")).toString().toLower();
    // With no setting, the presence of lp decides.
    if (dest.isEmpty())
        dest = QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty() ? QStringLiteral("pasta")
                                                                              : QStringLiteral("cups");
    if (dest == QLatin1String("cups")) {
        CupsRawSink cups;
        return cups.submit(job, error);
    }
    // Any destination other than "cups" ends up here, not just "pasta".
    QString folder = Settings::value(QStringLiteral("Impressao"), QStringLiteral("PastaSpool")).toString();
    if (folder.isEmpty()) folder = dataDir() + QStringLiteral("/spool");
    SpoolFolderSink spool(folder);
    return spool.submit(job, error);
}

void RawPrinter::setSink(RawPrinterSink* sink)
{
    g_sink.store(sink);
}

}  // namespace platform
