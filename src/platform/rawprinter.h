#pragma once
// Raw print jobs: bytes handed to a printer unchanged (receipt printers and their control codes).
// Where a job goes is a sink: a CUPS raw queue (lp -o raw), a spool folder (one file per job, for
// printers served by another program), or an in-memory capture (tests). The printer name travels
// with every job.

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

namespace platform {

struct RawJob {
    QString printer;
    QString title;
    QByteArray data;
};

class RawPrinterSink {
public:
    virtual ~RawPrinterSink() = default;
    // False with *error set when the job could not be handed over.
    virtual bool submit(const RawJob& job, QString* error) = 0;
};

class CupsRawSink : public RawPrinterSink {
public:
    bool submit(const RawJob& job, QString* error) override;
};

class SpoolFolderSink : public RawPrinterSink {
public:
    explicit SpoolFolderSink(QString folder) : folder_(std::move(folder)) {}
    bool submit(const RawJob& job, QString* error) override;
    QString folder() const { return folder_; }

private:
    QString folder_;
};

class CaptureSink : public RawPrinterSink {
public:
    CaptureSink();            // installs itself
    ~CaptureSink() override;  // restores the configured sink
    bool submit(const RawJob& job, QString* error) override;
    std::vector<RawJob> jobs() const;
    void clear();
    // When set, every job fails with this text (to test the failure paths).
    void failWith(const QString& error);

private:
    mutable std::mutex mutex_;
    std::vector<RawJob> jobs_;
    QString fail_;
};

class RawPrinter {
public:
    // Hands the job to the sink in use. The sink is chosen by the setting "Impressao/Destino":
    // "cups" or "pasta" (spool folder "Impressao/PastaSpool", default <data folder>/spool);
    // without the setting, CUPS when the lp command exists, else the spool folder.
    static bool print(const RawJob& job, QString* error);
    static void setSink(RawPrinterSink* sink);  // nullptr: back to the configured sink
};

}  // namespace platform
