#pragma once
// A PDF writer of our own for the page model's primitives (texts, lines, boxes, images, modules), for
// documents written often and small (the consumer receipt) and for the reports, page by page as
// they are laid out (each page's content and its images written at once, one object per image
// however many pages show it; the faces, the page tree and the cross-reference table at the end).
// Each face is embedded as a subset of the glyphs the document uses (glyph ids kept, the others'
// outlines emptied; the font file read once per process), with the widths and a ToUnicode map of
// those glyphs, so readers extract the same text. A document it cannot write as the painter would (a
// face not among the shipped files, underlined text, a rotation other than 0 or 90, a character the
// face lacks) is refused, and the caller paints it through Qt's writer instead.

#include "modelo.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace report {

class PdfDireto {
public:
    // Writes to `saida` from where it stands, handing it the bytes as they pile up.
    explicit PdfDireto(QIODevice* saida);
    ~PdfDireto();
    PdfDireto(const PdfDireto&) = delete;
    PdfDireto& operator=(const PdfDireto&) = delete;
    // false once a page holds what this writer cannot write, or the device took less than it was
    // given: the document is then abandoned (every later call fails too).
    bool pagina(const PaginaModelo& pg);
    // The faces, the page tree, the information and the trailer; false as above, or with no page.
    bool concluir(const QString& titulo, const QString& palavrasChave);

private:
    struct Estado;
    std::unique_ptr<Estado> s_;
};

// The PDF of `doc`, or empty when some primitive is outside what this writer writes.
QByteArray pdfDireto(const Documento& doc);

}  // namespace report
