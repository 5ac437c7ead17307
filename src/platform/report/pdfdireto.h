#pragma once
// A PDF writer of our own for the page model's primitives (texts, lines, boxes, images, modules), for
// documents written often and small (the consumer receipt). Each face is embedded as a subset of the
// glyphs the document uses (glyph ids kept, the others' outlines emptied; the font file read once per
// process), with the widths and a ToUnicode map of those glyphs, so readers extract the same text. A document it cannot write as the painter would
// (a face not among the shipped files, underlined text, a rotation other than 0 or 90) gives an
// empty result, and the caller paints it through Qt's writer instead.

#include "modelo.h"

#include <QByteArray>

namespace report {

// The PDF of `doc`, or empty when some primitive is outside what this writer writes.
QByteArray pdfDireto(const Documento& doc);

}  // namespace report
