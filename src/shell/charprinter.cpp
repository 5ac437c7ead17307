/*
 * Collects a document's bytes in memory and prints them as one raw job. TCharPrinter opens a
 * TPrinterStream on the current printer, SendData appends to it, and CloseDoc hands the whole to
 * the print system. Nothing reaches the printer before that, so a document that is never closed
 * prints when its owner is destroyed.
 */
#include "shell/charprinter.h"

#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/mensagens.h"

TPrinterStream::TPrinterStream(QString impressora, QString titulo)
    : impressora_(std::move(impressora)), titulo_(std::move(titulo))
{
}

TPrinterStream::~TPrinterStream()
{
    if (!encerrado_) Encerrar(nullptr);
}

qint64 TPrinterStream::Write(const QByteArray& dados)
{
    if (!Valida() || encerrado_) return 0;
    dados_.append(dados);
    return dados.size();
}

bool TPrinterStream::Encerrar(QString* erro)
{
    if (encerrado_) return true;
    // Set before the attempt, so a failed job is not sent a second time by the destructor; later
    // calls return true without printing.
    encerrado_ = true;
    if (!Valida()) {
        if (erro) *erro = QStringLiteral("Nenhuma impressora disponível.");
        return false;
    }
    return platform::RawPrinter::print({impressora_, titulo_, dados_}, erro);
}

TCharPrinter::TCharPrinter() = default;

TCharPrinter::~TCharPrinter()
{
    if (fStream) CloseDoc();
}

bool TCharPrinter::OpenDoc(const QString& aTitle, bool pSetup)
{
    if (fStream) return true;
    if (pSetup) PritSetup();
    const QString impressora = platform::Printers::current();
    fStream = std::make_unique<TPrinterStream>(impressora, aTitle);
    if (!fStream->Valida()) {
        UFuncoesMensagens::Erro(QStringLiteral("Nenhuma impressora foi encontrada para imprimir \"%1\", verifique!").arg(aTitle));
        return false;
    }
    return true;
}

QByteArray TCharPrinter::FormaBytes(const QString& texto)
{
    QByteArray b;
    b.resize(texto.size());
    // One byte per unit keeps control codes intact: "é" (U+00E9) becomes E9, while "€" (U+20AC)
    // keeps only AC.
    for (qsizetype i = 0; i < texto.size(); ++i)
        b[i] = static_cast<char>(texto[i].unicode() & 0xFF);
    return b;
}

void TCharPrinter::SendData(const QString& aData)
{
    if (fStream) fStream->Write(FormaBytes(aData));
}

bool TCharPrinter::CloseDoc()
{
    if (!fStream) return true;
    // Moving the stream out leaves fStream null whatever the outcome, so the next OpenDoc starts a
    // new job even after a failed one.
    std::unique_ptr<TPrinterStream> s = std::move(fStream);
    if (!s->Valida()) return false;
    QString erro;
    if (s->Encerrar(&erro)) return true;
    UFuncoesMensagens::Erro(QStringLiteral("Ocorreu um erro no momento de imprimir na impressora %1, verifique!")
                                .arg(s->Impressora()) +
                            u'\r' + QStringLiteral("Erro: ") + erro);
    return false;
}

void TCharPrinter::PritSetup()
{
    platform::Printers::chooseWithDialog();
}
