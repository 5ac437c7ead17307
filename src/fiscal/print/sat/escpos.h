#pragma once
// The receipt model as ESC/POS for a raw receipt queue: ESC @, the code page by ESC t (PC850 or
// PC860), text at 48, 42 or 32 columns, barcodes, the QR code and the logo as GS v 0 rasters, feed
// and cut.

#include "fiscal/print/sat/extratomodelo.h"

#include <QByteArray>
#include <QImage>
#include <QString>

struct EscPosConfig {
    enum Pagina : std::uint8_t { PC850, PC860 };
    int colunas = 48;        // 48 (80 mm), 42, 32 (58 mm)
    Pagina pagina = PC850;
    int larguraPontos = 576; // printable dots of a line
};

QByteArray RenderizarEscPos(const ExtratoModelo &m, const EscPosConfig &cfg);
// Sends the receipt to the printer's raw queue; false with the reason in `erro`.
bool ImprimirEscPos(const ExtratoModelo &m, const EscPosConfig &cfg, const QString &impressora, QString *erro);

// The pictures of the codes (black on white, one pixel a dot), used by the renderer and by the
// report engine's drawing.
QImage ImagemQRCode(const QString &texto, int modulo);
QImage ImagemCode128(const QString &digitos, int escala, int altura);
// A picture as a GS v 0 raster command (dark pixels print).
QByteArray RasterGSv0(const QImage &img);
// The text in the printer's code page (characters it lacks become '?').
QByteArray CodificarPagina(const QString &texto, EscPosConfig::Pagina pagina);
