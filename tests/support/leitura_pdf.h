#pragma once
// The barcodes of a PDF as a reader sees them on paper: the page rendered at 300 dpi in grey levels
// (pdftoppm) and read by the zbar library, with its default symbologies.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <vector>

namespace qvrtest {

// Every code read on page `pagina` (0: on every page), one per line: the data alone when `bruto`,
// else "TIPO:dados" (the reader's name of the symbology, e.g. "EAN-13:7891234567895"). Empty when
// nothing is read or a tool is missing.
QString CodigosNoPdf(const QString& pdf, int pagina = 1, bool bruto = true);

// The codes read in a grey image of one byte a pixel (0 black, 255 white), `passo` bytes from one
// line to the next, one per line as above.
QString CodigosNaImagemCinza(const unsigned char* pixels, int largura, int altura, qsizetype passo,
                             bool bruto = true);

// A PDF's bytes as read back: its text (pdftotext -layout) and its codes on every page ("TIPO:dados"
// per line), each empty when its tool is missing.
struct PdfLido {
    QString texto, codigos;
};
PdfLido LerPdf(const QByteArray& pdf);
// Its text alone (pdftotext -layout), for a test that reads no code: no page is rendered.
QString TextoDoPdf(const QByteArray& pdf);

// A word of a PDF file as pdftotext -bbox finds it: its page (from 1) and its box in layout units
// (96 an inch) from the page's top-left corner.
struct PalavraPdf {
    int pagina;
    QRectF ret;
    QString texto;
};
std::vector<PalavraPdf> PalavrasDoPdf(const QString& arquivo);

}  // namespace qvrtest
