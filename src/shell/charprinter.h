#pragma once
// Raw text printing for receipts and slips: the text and the printer's own control codes go to
// the application's current printer as bytes, one job per document.

#include <QByteArray>
#include <QString>

#include <memory>

// The job of one document on one printer. The bytes are handed to the print system when the
// document closes.
class TPrinterStream {
public:
    TPrinterStream(QString impressora, QString titulo);
    ~TPrinterStream();
    TPrinterStream(const TPrinterStream&) = delete;
    TPrinterStream& operator=(const TPrinterStream&) = delete;

    bool Valida() const { return !impressora_.isEmpty(); }
    const QString& Impressora() const { return impressora_; }
    qint64 Write(const QByteArray& dados);
    // Hands the job over. False with the error's text when it could not be printed.
    bool Encerrar(QString* erro);

private:
    QString impressora_;
    QString titulo_;
    QByteArray dados_;
    bool encerrado_ = false;
};

class TCharPrinter {
public:
    TCharPrinter();
    ~TCharPrinter();

    // Opens a document on the current printer (after the print dialog when pSetup). A document
    // already open is kept. False, after telling the user, when there is no printer.
    bool OpenDoc(const QString& aTitle, bool pSetup = false);
    // The byte form of a text: the low byte of each UTF-16 unit (Latin-1 passes as itself).
    void SendData(const QString& aData);
    // Ends the document and prints it. False, after telling the user, when the job could not
    // be printed: a receipt never vanishes silently.
    bool CloseDoc();
    void PritSetup();
    TPrinterStream* PrintStream() const { return fStream.get(); }

    static QByteArray FormaBytes(const QString& texto);

private:
    std::unique_ptr<TPrinterStream> fStream;
};
