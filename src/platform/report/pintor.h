#pragma once
// Painting the page model: the preview, the printer and the PDF all draw from the same primitives, so
// what the layout measured is what comes out. The PDF gets its title and keywords in the document
// information and in XMP. Print jobs carry their own printer and copies: nothing process-wide.

#include "modelo.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPainter;

namespace report {

class FontePaginas;

// Paints one page; the painter's unit must be one layout unit (1/96 inch).
void pintarPagina(QPainter& p, const PaginaModelo& pagina);

// The whole document as PDF. False with a message in *erro when the file cannot be written.
bool exportarPdf(const Documento& doc, const QString& arquivo, QString* erro = nullptr,
                 const std::function<void(int)>& progresso = {});
QByteArray pdfEmBytes(const Documento& doc);
// The same from a source of pages: each page is painted as it comes and dropped (the file is
// written as it goes and replaced only once whole).
bool exportarPdf(FontePaginas& fonte, const QString& arquivo, QString* erro = nullptr,
                 const std::function<void(int)>& progresso = {});
QByteArray pdfEmBytes(FontePaginas& fonte);

struct TrabalhoImpressao {
    QString impressora;          // empty: the program's current printer
    int copias = 1;
    bool duplex = false;
    QString titulo = QStringLiteral("ReportPrinter Report");
    QString arquivoPdf;          // the print dialog's "print to file": the job is written there as a PDF
};

// Where print jobs go. The default sends them to the named printer through the print system; tests
// install a capture.
class DestinoImpressao {
public:
    virtual ~DestinoImpressao() = default;
    virtual bool imprimir(const Documento& doc, const TrabalhoImpressao& job, QString* erro) = 0;
    // A job painted as its pages come; by default they are gathered into one document first.
    virtual bool imprimirPaginas(FontePaginas& fonte, const TrabalhoImpressao& job, QString* erro);
};
DestinoImpressao* destinoImpressao();
void setDestinoImpressao(DestinoImpressao* d);  // nullptr: the print system

// Resolves the job's printer (empty: current) and sends it. progresso(p) per page.
bool imprimir(const Documento& doc, TrabalhoImpressao job, QString* erro = nullptr);
bool imprimir(FontePaginas& fonte, TrabalhoImpressao job, QString* erro = nullptr);

// A capture of print jobs for tests: each job is painted into a PDF (as a printer would receive it)
// and its settings are kept.
class CapturaImpressao : public DestinoImpressao {
public:
    struct Job {
        TrabalhoImpressao trabalho;
        QByteArray pdf;
        int paginas = 0;
    };
    CapturaImpressao();   // installs itself
    ~CapturaImpressao() override;
    bool imprimir(const Documento& doc, const TrabalhoImpressao& job, QString* erro) override;
    bool imprimirPaginas(FontePaginas& fonte, const TrabalhoImpressao& job, QString* erro) override;
    std::vector<Job> jobs;
};

}  // namespace report
