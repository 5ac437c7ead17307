/*
 * Turns a receipt model into one ESC/POS byte string and hands it to the printer's raw queue. The
 * renderer walks the model's lines in order and appends to a single buffer: text is wrapped and
 * then encoded, while barcodes, QR code and logo become images that share one raster encoder. The
 * printer keeps its state between commands, so bold, size and font are put back after the line
 * that changed them. The code page announced at the start must be the one whose table encodes the
 * text.
 */
#include "fiscal/print/sat/escpos.h"

#include "platform/rawprinter.h"

#include <QHash>

#include <algorithm>
#include <cstring>


#include <qrencode.h>
#include <zint.h>

namespace {

// Portuguese letters and signs of the two DOS code pages a receipt printer holds.
const QHash<char16_t, char> &tabela(EscPosConfig::Pagina p)
{
    // Built once, on the first call, so the returned reference stays valid for later ones. The
    // pages disagree on some letters: ã is C6 in PC850 but 84 in PC860, so a table that does not
    // match the printer's page prints wrong letters.
    static const QHash<char16_t, char> pc850 = {
        {u'á', '\xA0'}, {u'à', '\x85'}, {u'â', '\x83'}, {u'ã', '\xC6'}, {u'é', '\x82'}, {u'ê', '\x88'}, {u'í', '\xA1'},
        {u'ó', '\xA2'}, {u'ô', '\x93'}, {u'õ', '\xE4'}, {u'ú', '\xA3'}, {u'ü', '\x81'}, {u'ç', '\x87'}, {u'Á', '\xB5'},
        {u'À', '\xB7'}, {u'Â', '\xB6'}, {u'Ã', '\xC7'}, {u'É', '\x90'}, {u'Ê', '\xD2'}, {u'Í', '\xD6'}, {u'Ó', '\xE0'},
        {u'Ô', '\xE2'}, {u'Õ', '\xE5'}, {u'Ú', '\xE9'}, {u'Ü', '\x9A'}, {u'Ç', '\x80'}, {u'º', '\xA7'}, {u'ª', '\xA6'},
        {u'°', '\xF8'},
    };
    static const QHash<char16_t, char> pc860 = {
        {u'á', '\xA0'}, {u'à', '\x85'}, {u'â', '\x83'}, {u'ã', '\x84'}, {u'é', '\x82'}, {u'ê', '\x88'}, {u'í', '\xA1'},
        {u'ó', '\xA2'}, {u'ô', '\x93'}, {u'õ', '\x94'}, {u'ú', '\xA3'}, {u'ü', '\x81'}, {u'ç', '\x87'}, {u'Á', '\x86'},
        {u'À', '\x91'}, {u'Â', '\x8F'}, {u'Ã', '\x8E'}, {u'É', '\x90'}, {u'Ê', '\x89'}, {u'Í', '\x8B'}, {u'Ó', '\x9F'},
        {u'Ô', '\x8C'}, {u'Õ', '\x99'}, {u'Ú', '\x96'}, {u'Ü', '\x9A'}, {u'Ç', '\x80'}, {u'º', '\xA7'}, {u'ª', '\xA6'},
        {u'°', '\xF8'},
    };
    return p == EscPosConfig::PC860 ? pc860 : pc850;
}

// Greedy word wrap. The search for a blank starts at index `colunas`, so a word ending exactly at
// the edge stays whole: "ABCD EF" at 4 gives "ABCD" and "EF". A word longer than the line is cut
// hard. The result has at least one entry, empty for empty text, so a caller may take the last
// piece unchecked. `colunas` must be positive, or the loop makes no progress.
QStringList quebrar(const QString &t, int colunas)
{
    QStringList r;
    QString resto = t;
    while (resto.size() > colunas) {
        qsizetype corte = resto.lastIndexOf(QLatin1Char(' '), colunas);
        if (corte <= 0)
            corte = colunas;
        r << resto.left(corte).trimmed();
        resto = resto.mid(corte).trimmed();
    }
    r << resto;
    return r;
}

} // namespace

// One byte per UTF-16 unit, so columns counted on the QString still hold for the bytes sent.
// Control characters other than the line feed become '?' too, which keeps an ESC inside a text
// from starting a command.
QByteArray CodificarPagina(const QString &texto, EscPosConfig::Pagina pagina)
{
    const auto &t = tabela(pagina);
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.unicode() >= 32 && c.unicode() < 127)
            r += static_cast<char>(c.unicode());
        else if (c == QLatin1Char('\n'))
            r += '\n';
        else
            r += t.value(c.unicode(), '?');
    }
    return r;
}

// Gives a null image when the library cannot encode the text. A 25-module code at modulo 4 has a
// side of (25 + 2 * 4) * 4 = 132 pixels; the four-module border is the quiet zone that readers
// need.
QImage ImagemQRCode(const QString &texto, int modulo)
{
    const QByteArray dados = texto.toUtf8(); // no byte-order mark in front of the key
    QRcode *q = QRcode_encodeData(static_cast<int>(dados.size()), reinterpret_cast<const unsigned char *>(dados.constData()), 0,
                                  QR_ECLEVEL_M);
    if (!q)
        return QImage();
    const int borda = 4;
    const int lado = (q->width + 2 * borda) * modulo;
    QImage img(lado, lado, QImage::Format_Grayscale8);
    img.fill(255);
    // one module row is drawn into its first pixel line and copied to the others
    for (int y = 0; y < q->width; ++y) {
        uchar *primeira = img.scanLine((y + borda) * modulo);
        for (int x = 0; x < q->width; ++x)
            if (q->data[y * q->width + x] & 1)
                std::memset(primeira + (x + borda) * modulo, 0, static_cast<size_t>(modulo));
        for (int dy = 1; dy < modulo; ++dy)
            std::memcpy(img.scanLine((y + borda) * modulo + dy), primeira, static_cast<size_t>(lado));
    }
    QRcode_free(q);
    return img;
}

QImage ImagemCode128(const QString &digitos, int escala, int altura)
{
    zint_symbol *s = ZBarcode_Create();
    s->symbology = BARCODE_CODE128;
    s->height = static_cast<float>(altura);
    // zint draws a module two pixels wide at scale 1, so halving makes `escala` the module width
    // in dots.
    s->scale = static_cast<float>(escala) / 2.0f;
    s->whitespace_width = 10;
    s->show_hrt = 0;
    const QByteArray d = digitos.toLatin1();
    QImage img;
    // Results below 5 are success or warnings, and both leave a bitmap; on an error the image
    // stays null.
    if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(d.constData()), static_cast<int>(d.size()), 0) < 5) {
        img = QImage(s->bitmap_width, s->bitmap_height, QImage::Format_Grayscale8);
        for (int y = 0; y < s->bitmap_height; ++y) {
            uchar *linha = img.scanLine(y);
            for (int x = 0; x < s->bitmap_width; ++x) {
                const unsigned char *p = reinterpret_cast<const unsigned char *>(s->bitmap) + (y * s->bitmap_width + x) * 3;
                linha[x] = p[0] < 128 ? 0 : 255;
            }
        }
    }
    ZBarcode_Delete(s);
    return img;
}

// The header carries the sizes low byte first, then come the rows, eight dots a byte with the
// leftmost in the high bit. A width of 302 needs (302 + 7) / 8 = 38 bytes, sent as 26 00, and its
// last two bits stay white.
QByteArray RasterGSv0(const QImage &imgIn)
{
    const QImage img = imgIn.convertToFormat(QImage::Format_Grayscale8);
    const int largura = img.width(), altura = img.height();
    const int bytesLinha = (largura + 7) / 8;
    QByteArray r("\x1d\x76\x30\x00", 4);
    r += static_cast<char>(bytesLinha & 0xFF);
    r += static_cast<char>(bytesLinha >> 8);
    r += static_cast<char>(altura & 0xFF);
    r += static_cast<char>(altura >> 8);
    const qsizetype cabecalho = r.size();
    // the dots written straight into the buffer: one bit per pixel darker than the middle grey
    r.resize(cabecalho + qsizetype(bytesLinha) * altura);
    unsigned char *saida = reinterpret_cast<unsigned char *>(r.data()) + cabecalho;
    for (int y = 0; y < altura; ++y) {
        const uchar *linha = img.constScanLine(y);
        for (int b = 0; b < bytesLinha; ++b) {
            unsigned char v = 0;
            const int x0 = b * 8;
            const int n = std::min(8, largura - x0);
            for (int bit = 0; bit < n; ++bit)
                if (linha[x0 + bit] < 128)
                    v |= static_cast<unsigned char>(0x80 >> bit);
            *saida++ = v;
        }
    }
    return r;
}

QByteArray RenderizarEscPos(const ExtratoModelo &m, const EscPosConfig &cfg)
{
    // The reset has to come first: it clears what an earlier job left and would also undo a code
    // page chosen before it.
    QByteArray r("\x1b\x40", 2);
    r += QByteArray("\x1b\x74", 2) + static_cast<char>(cfg.pagina == EscPosConfig::PC860 ? 3 : 2);
    const int col = cfg.colunas;
    auto alinhar = [&](int a) { r += QByteArray("\x1b\x61", 2) + static_cast<char>(a); };
    auto linha = [&](const QString &t) { r += CodificarPagina(t, cfg.pagina) + '\n'; };
    auto imagem = [&](const QImage &img) {
        if (img.isNull())
            return;
        alinhar(1);
        r += RasterGSv0(img.width() > cfg.larguraPontos ? img.scaledToWidth(cfg.larguraPontos) : img);
        r += '\n';
    };
    for (const ExtratoLinha &l : m.linhas) {
        switch (l.tipo) {
        case ExtratoLinha::Texto: {
            alinhar(l.alinhamento == ExtratoLinha::Centro ? 1 : l.alinhamento == ExtratoLinha::Direita ? 2 : 0);
            if (l.negrito) r += QByteArray("\x1b\x45\x01", 3);
            // Doubles the height alone; the width stays, so the column arithmetic below still
            // holds.
            if (l.tamanho > 0) r += QByteArray("\x1d\x21\x01", 3);
            if (l.direita.isEmpty() && l.texto.size() > col && l.texto.size() <= col * 4 / 3) {
                // the smaller font B fits it on one line, as a drawn receipt lowers the font
                r += QByteArray("\x1b\x4d\x01", 3);
                linha(l.texto);
                r += QByteArray("\x1b\x4d\x00", 3);
            } else if (l.direita.isEmpty()) {
                for (const QString &p : quebrar(l.texto, col))
                    linha(p);
            } else {
                // The value goes beside the last piece, with at least one blank between them. At
                // 48 columns "TOTAL R$" and "1.234,56" take 8 each and get 32 blanks; when the two
                // do not fit, the value gets a line of its own.
                QStringList partes = quebrar(l.texto, col);
                QString ultima = partes.takeLast();
                for (const QString &p : partes)
                    linha(p);
                if (ultima.size() + 1 + l.direita.size() > col) {
                    linha(ultima);
                    ultima.clear();
                }
                linha(ultima + QString(col - ultima.size() - l.direita.size(), QLatin1Char(' ')) + l.direita);
            }
            if (l.tamanho > 0) r += QByteArray("\x1d\x21\x00", 3);
            if (l.negrito) r += QByteArray("\x1b\x45\x00", 3);
            break;
        }
        case ExtratoLinha::Regra:
            alinhar(0);
            linha(QString(col, QLatin1Char('-')));
            break;
        case ExtratoLinha::RegraSolida:
            alinhar(0);
            linha(QString(col, QLatin1Char('_')));
            break;
        case ExtratoLinha::Espaco:
            r += '\n';
            break;
        case ExtratoLinha::Barras:
            imagem(ImagemCode128(l.texto, 2, 40));
            break;
        case ExtratoLinha::QRCode:
            // Empty text means no code, yet the `lateral` texts still have to print; here they
            // come below the code, not beside it.
            if (!l.texto.isEmpty())
                imagem(ImagemQRCode(l.texto, cfg.larguraPontos >= 500 ? 4 : 3));
            alinhar(1);
            for (const QString &t : l.lateral)
                for (const QString &p : quebrar(t, col))
                    linha(p);
            break;
        case ExtratoLinha::Logo: {
            QImage logo(l.texto);
            if (!logo.isNull()) {
                // the roll's pixels are 96 a inch, the printer's dots 203: the box doubles
                const ExtratoLogo &o = m.logo;
                const QSize t = o.Tamanho(logo.size(), cfg.larguraPontos / 2) * 2;
                // Tamanho has already settled the shape, so the ratio is not kept again. At 576
                // dots the bound is 576 by 2304.
                imagem(logo.scaled(t.boundedTo(QSize(cfg.larguraPontos, 4 * cfg.larguraPontos)), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8));
            }
            break;
        }
        }
    }
    alinhar(0);
    r += QByteArray("\x1b\x64\x04", 3);     // feed four lines
    r += QByteArray("\x1d\x56\x42\x00", 4); // cut
    return r;
}

bool ImprimirEscPos(const ExtratoModelo &m, const EscPosConfig &cfg, const QString &impressora, QString *erro)
{
    platform::RawJob job{impressora, m.titulo, RenderizarEscPos(m, cfg)};
    return platform::RawPrinter::print(job, erro);
}
