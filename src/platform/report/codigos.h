#pragma once
// Barcodes and QR codes as modules: the encoders (zint, libqrencode) give the module pattern, and the
// engine draws it as vector rectangles scaled into the item's box, so a print is as sharp as the
// printer and the PDF are.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

namespace report {

// ItfBoleto: interleaved 2 of 5 drawn from the symbology's own pattern table, no check digit and no
// quiet zone, one module a narrow element and kRazaoItfBoleto modules a wide one. The bank-slip
// barcode standard allows wide elements of 2 to 3 narrow ones, but readers of ITF want at least 2.2
// at the narrow widths a slip's box gives (2:1 scaled into it measured 2.08 on paper): 3:1, so a
// 44-digit code is 405 modules across.
enum class TipoCodigoBarras { Code128, Ean13, Ean8, Itf, ItfBoleto };
constexpr int kRazaoItfBoleto = 3;

struct Modulos {
    int largura = 0;        // modules across
    int altura = 0;         // rows (1 for a linear barcode)
    QVector<QRect> barras;  // dark runs, in modules
    QString erro;           // empty when encoded
    bool ok() const { return erro.isEmpty(); }
};

// Code 128 of an even string of digits comes out in subset C. EAN-13/8 take 12/7 digits (or with the
// check digit); ITF an even string of digits.
Modulos codificarBarras(TipoCodigoBarras tipo, const QString& dados);

enum class NivelQR { L, M, Q, H };

// The QR code of the bytes, with a quiet zone of one module around it (already in the result).
Modulos codificarQR(const QByteArray& bytes, NivelQR nivel = NivelQR::M);
// The text in the named encoding ("UTF-8" without byte-order mark by default, "ISO-8859-1",
// "Windows-1252").
QByteArray bytesNaCodificacao(const QString& texto, const QString& codificacao = QStringLiteral("UTF-8"));

// The modules scaled into a box, as rectangles in the box's coordinates.
QVector<QRectF> escalar(const Modulos& m, const QRectF& caixa);
// One pixel per module, black on white.
QImage imagemModulos(const Modulos& m);

}  // namespace report
