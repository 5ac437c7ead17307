/*
 * Turns barcode and QR data into rectangles on a grid of whole modules, then fits that grid to a
 * drawing box or an image. The encoders fill a Modulos with its size and its dark runs, or with
 * erro when the data is refused. escalar and imagemModulos take that result and give back nothing
 * when it is not ok.
 */
#include "codigos.h"

#include "platform/cp1252.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace report {

namespace {

struct ZintLiberador {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// An empty string is refused too, so the even-length tests that follow cannot let zero digits
// through.
bool soDigitos(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Interleaved 2 of 5 by its table: per digit five elements, 'W' wide; a pair of digits lays the
// first one's elements on the bars and the second one's on the spaces between them.
constexpr const char* kPadroesItfBoleto[10] = {"nnWWn", "WnnnW", "nWnnW", "WWnnn", "nnWnW",
                                               "WnWnn", "nWWnn", "nnnWW", "WnnWn", "nWnWn"};

Modulos itfBoleto(const QString& dados)
{
    Modulos r;
    if (!soDigitos(dados) || dados.size() % 2) {
        r.erro = QStringLiteral("ITF exige um número par de dígitos");
        return r;
    }
    int x = 0;
    // Adds one element and moves x past it. Only bars are stored; spaces exist as the gaps between
    // them.
    auto elemento = [&](bool barra, bool largo) {
        const int w = largo ? kRazaoItfBoleto : 1;
        if (barra) r.barras.push_back(QRect(x, 0, w, 1));
        x += w;
    };
    for (int i = 0; i < 4; ++i) elemento(i % 2 == 0, false);  // start: narrow bar, space, bar, space
    for (qsizetype i = 0; i < dados.size(); i += 2) {
        const char* barras = kPadroesItfBoleto[dados[i].unicode() - u'0'];
        const char* espacos = kPadroesItfBoleto[dados[i + 1].unicode() - u'0'];
        // For "01" the bars follow nnWWn and the spaces WnnnW, which interleave as nW nn Wn Wn nW.
        // Each pair has six narrow and four wide elements, so its width does not depend on its
        // digits.
        for (int k = 0; k < 5; ++k) {
            elemento(true, barras[k] == 'W');
            elemento(false, espacos[k] == 'W');
        }
    }
    elemento(true, true);  // stop: wide bar, narrow space, narrow bar
    elemento(false, false);
    elemento(true, false);
    r.largura = x;
    r.altura = 1;
    return r;
}

}  // namespace

Modulos codificarBarras(TipoCodigoBarras tipo, const QString& dados)
{
    if (tipo == TipoCodigoBarras::ItfBoleto) return itfBoleto(dados);
    Modulos r;
    std::unique_ptr<zint_symbol, ZintLiberador> s(ZBarcode_Create());
    switch (tipo) {
    case TipoCodigoBarras::Code128: s->symbology = BARCODE_CODE128; break;
    case TipoCodigoBarras::Ean13:
    case TipoCodigoBarras::Ean8:
        // Both EAN types share this symbology; zint picks the variant by the number of digits.
        s->symbology = BARCODE_EANX;
        if (!soDigitos(dados)) { r.erro = QStringLiteral("EAN aceita somente dígitos"); return r; }
        break;
    case TipoCodigoBarras::ItfBoleto:
    case TipoCodigoBarras::Itf:
        s->symbology = BARCODE_C25INTER;
        if (!soDigitos(dados) || dados.size() % 2) { r.erro = QStringLiteral("ITF exige um número par de dígitos"); return r; }
        break;
    }
    s->show_hrt = 0;
    s->input_mode = DATA_MODE;
    QByteArray bytes = dados.toLatin1();
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (rc >= ZINT_ERROR) {
        r.erro = QString::fromLatin1(s->errtxt);
        return r;
    }
    // EAN add-on gaps and guards are all in row 0 for the linear symbologies used here.
    r.largura = s->width;
    r.altura = 1;
    const int row = 0;
    int inicio = -1;
    // Goes one step past the last module, which counts as light, so that a bar touching the right
    // edge is closed. Modules are packed eight to a byte, lowest bit first: x = 10 is bit 2 of
    // byte 1.
    for (int x = 0; x <= s->width; ++x) {
        const bool escuro = x < s->width && ((s->encoded_data[row][x >> 3] >> (x & 7)) & 1);
        if (escuro && inicio < 0) inicio = x;
        if (!escuro && inicio >= 0) {
            r.barras.push_back(QRect(inicio, 0, x - inicio, 1));
            inicio = -1;
        }
    }
    return r;
}

// The choice changes the bytes a code carries: "é" takes two in UTF-8 and one in the others. Names
// are matched without regard to case or outer spaces, and an unknown one falls back to UTF-8.
QByteArray bytesNaCodificacao(const QString& texto, const QString& codificacao)
{
    const QString c = codificacao.trimmed().toUpper();
    if (c.isEmpty() || c == QLatin1String("UTF-8") || c == QLatin1String("UTF8")) return texto.toUtf8();
    if (c == QLatin1String("ISO-8859-1") || c == QLatin1String("LATIN1")) return texto.toLatin1();
    if (c == QLatin1String("WINDOWS-1252") || c == QLatin1String("CP1252") || c == QLatin1String("ANSI"))
        return Cp1252::encode(texto);
    return texto.toUtf8();
}

Modulos codificarQR(const QByteArray& bytes, NivelQR nivel)
{
    Modulos r;
    QRecLevel lv = QR_ECLEVEL_M;
    switch (nivel) {
    case NivelQR::L: lv = QR_ECLEVEL_L; break;
    case NivelQR::M: lv = QR_ECLEVEL_M; break;
    case NivelQR::Q: lv = QR_ECLEVEL_Q; break;
    case NivelQR::H: lv = QR_ECLEVEL_H; break;
    }
    // Version 0 lets the library take the smallest symbol that holds the data at this correction
    // level.
    QRcode* q = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, lv);
    if (!q) {
        r.erro = QStringLiteral("Não foi possível gerar o QR Code");
        return r;
    }
    const int n = q->width;
    // Leaves a light border of one module on each side, which is why the rectangles below are
    // shifted by 1. A symbol of 21 modules gives a grid of 23.
    r.largura = n + 2;
    r.altura = n + 2;
    for (int y = 0; y < n; ++y) {
        int inicio = -1;
        for (int x = 0; x <= n; ++x) {
            // Only the lowest bit of each byte says dark or light; the others carry details of the
            // symbol's structure.
            const bool escuro = x < n && (q->data[y * n + x] & 1);
            if (escuro && inicio < 0) inicio = x;
            if (!escuro && inicio >= 0) {
                r.barras.push_back(QRect(inicio + 1, y + 1, x - inicio, 1));
                inicio = -1;
            }
        }
    }
    QRcode_free(q);
    return r;
}

QVector<QRectF> escalar(const Modulos& m, const QRectF& caixa)
{
    QVector<QRectF> r;
    if (!m.ok() || m.largura <= 0 || m.altura <= 0) return r;
    // The axes scale separately, so a linear code, one module high, fills the whole height of the
    // box. With 100 modules in a width of 50, a bar at x 10 and 3 wide starts 5 from the left and
    // is 1.5 wide.
    const double mx = caixa.width() / m.largura;
    const double my = caixa.height() / m.altura;
    r.reserve(m.barras.size());
    for (const QRect& b : m.barras)
        r.push_back(QRectF(caixa.left() + b.x() * mx, caixa.top() + b.y() * my, b.width() * mx, b.height() * my));
    return r;
}

QImage imagemModulos(const Modulos& m)
{
    if (!m.ok() || m.largura <= 0) return {};
    QImage img(m.largura, m.altura, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    // A new QImage has undefined pixels, so the light background must be painted first.
    img.fill(0);
    // One pixel per module. Only the top row of each rectangle is painted, which is enough because
    // both encoders produce runs of height 1.
    for (const QRect& b : m.barras)
        for (int x = b.left(); x <= b.right(); ++x) img.setPixel(x, b.top(), 1);
    return img;
}

}  // namespace report
