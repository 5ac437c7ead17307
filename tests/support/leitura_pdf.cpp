/*
 * Reads back the text, word positions and barcodes of a PDF by running the Poppler command-line
 * tools and the zbar library. Text and words come from the standard output of pdftotext. For
 * barcodes, pdftoppm writes grey page images beside the PDF, CodigosNoPgm parses each one, and
 * CodigosNaImagemCinza scans its pixels. Failures along the way give empty results rather than
 * exceptions, so a caller cannot tell them from a document with nothing to find.
 */
#include "leitura_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <zbar.h>

#include <cstring>
#include <memory>

namespace qvrtest {

namespace {

// Waits up to 120 seconds and returns what the program wrote to standard output. A program that
// cannot be started gives an empty string.
QString rodarLeituraPdf(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

namespace {

// A binary PGM ("P5", 8 bits) as pdftoppm -gray writes it, read into the reader; empty when it is not one.
QString CodigosNoPgm(const QString& arquivo, bool bruto)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray b = f.readAll();
    // the header: magic, width, height, maximum value, each after blanks or comments, then one blank
    qsizetype p = 0;
    // Returns the next header field and leaves p on the byte that ended it. The skipping loop
    // excludes zero bytes because strchr also matches its terminator; in the reading loop that
    // same match makes a zero byte end the field.
    const auto campo = [&]() -> QByteArray {
        for (;;) {
            while (p < b.size() && std::strchr(" \t\r\n", b[p]) && b[p] != 0) ++p;
            if (p < b.size() && b[p] == '#') {
                while (p < b.size() && b[p] != '\n') ++p;
                continue;
            }
            break;
        }
        const qsizetype i = p;
        while (p < b.size() && !std::strchr(" \t\r\n", b[p])) ++p;
        return b.mid(i, p - i);
    };
    if (campo() != "P5") return QString();
    bool ok1 = false, ok2 = false, ok3 = false;
    // The declarators are evaluated left to right, which the format's order of width, height and
    // maximum relies on.
    const int largura = campo().toInt(&ok1), altura = campo().toInt(&ok2), maximo = campo().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || largura <= 0 || altura <= 0 || maximo != 255) return QString();
    // Exactly one blank is skipped, as a pixel may have the value of a blank. With "P5\n4
    // 2\n255\n", p stands at 10 after the maximum and the pixels start at 11; 4 x 2 then needs 8
    // more bytes.
    ++p;
    if (b.size() - p < qsizetype(largura) * altura) return QString();
    return CodigosNaImagemCinza(reinterpret_cast<const unsigned char*>(b.constData() + p), largura, altura,
                                largura, bruto);
}

}  // namespace

// Scans 8-bit grey pixels whose rows start passo bytes apart and returns one line per symbol, as
// "type:data", or the data alone when bruto is set. A passo below the width is refused, since rows
// would overlap.
QString CodigosNaImagemCinza(const unsigned char* pixels, int largura, int altura, qsizetype passo, bool bruto)
{
    if (!pixels || largura <= 0 || altura <= 0 || passo < largura) return QString();
    // the reader takes the lines end to end
    QByteArray y800(qsizetype(largura) * altura, Qt::Uninitialized);
    // Drops the padding between rows: with largura 3 and passo 4, row 1 is copied from offset 4 to
    // offset 3.
    for (int j = 0; j < altura; ++j)
        std::memcpy(y800.data() + qsizetype(j) * largura, pixels + qsizetype(j) * passo, size_t(largura));

    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> leitor(
        zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> imagem(zbar::zbar_image_create(),
                                                                                    zbar::zbar_image_destroy);
    if (!leitor || !imagem) return QString();
    // one byte of grey a pixel: the four characters "Y800", lowest byte first
    constexpr unsigned long kY800 = 'Y' | ('8' << 8) | ('0' << 16) | (static_cast<unsigned long>('0') << 24);
    zbar::zbar_image_set_format(imagem.get(), kY800);
    zbar::zbar_image_set_size(imagem.get(), unsigned(largura), unsigned(altura));
    // The null handler leaves ownership with y800, which is declared before the image and so
    // outlives it.
    zbar::zbar_image_set_data(imagem.get(), y800.constData(), size_t(y800.size()), nullptr);
    // A negative result is an error; zero means no symbol was found and also ends in an empty
    // string, through the loop below.
    if (zbar::zbar_scan_image(leitor.get(), imagem.get()) < 0) return QString();

    QString r;
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(imagem.get()); s; s = zbar::zbar_symbol_next(s)) {
        const zbar::zbar_symbol_type_t tipo = zbar::zbar_symbol_get_type(s);
        if (tipo == zbar::ZBAR_PARTIAL) continue;
        if (!bruto) r += QString::fromLatin1(zbar::zbar_get_symbol_name(tipo)) + QLatin1Char(':');
        // The explicit length keeps data that contains a zero byte whole.
        r += QString::fromUtf8(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s)));
        r += QLatin1Char('\n');
    }
    return r;
}

// Page 0 means the whole document; a positive number renders that page alone. For lido.pdf, page 2
// goes to "lido.pdf-pg2.pgm", while page 0 gives names starting with "lido.pdf-pg0-" and ending in
// the page number. The PDF's folder must be writable.
QString CodigosNoPdf(const QString& pdf, int pagina, bool bruto)
{
    const QFileInfo info(pdf);
    const QString prefixo = info.fileName() + QStringLiteral("-pg") + QString::number(pagina);
    const QString base = info.dir().filePath(prefixo);
    // grey levels as a plain PGM: the reader works on grey anyway, and encoding a PNG of a page at
    // this resolution costs more than rendering it
    QStringList args{QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray")};
    if (pagina > 0)
        args << QStringLiteral("-singlefile") << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l")
             << QString::number(pagina);
    rodarLeituraPdf(QStringLiteral("pdftoppm"), args << pdf << base);
    QString codigos;
    // Name order is page order, because pdftoppm pads the page numbers with zeros to equal length.
    for (const QString& f : info.dir().entryList({prefixo + QStringLiteral("*.pgm")}, QDir::Files, QDir::Name)) {
        codigos += CodigosNoPgm(info.dir().filePath(f), bruto);
        // Removed once read, so that a later call on the same PDF does not pick up old images.
        QFile::remove(info.dir().filePath(f));
    }
    return codigos;
}

namespace {

PdfLido Ler(const QByteArray& pdf, bool comCodigos)
{
    PdfLido r;
    // The folder and the PDF copy disappear on return, so both readings must happen inside this
    // function.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lido.pdf"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return r;
    f.write(pdf);
    // Closing flushes the bytes to disk before another program opens the file.
    f.close();
    r.texto = rodarLeituraPdf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (comCodigos) r.codigos = CodigosNoPdf(arquivo, 0, false);
    return r;
}

}  // namespace

PdfLido LerPdf(const QByteArray& pdf) { return Ler(pdf, true); }

QString TextoDoPdf(const QByteArray& pdf) { return Ler(pdf, false).texto; }

std::vector<PalavraPdf> PalavrasDoPdf(const QString& arquivo)
{
    const QString html = rodarLeituraPdf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    static const QRegularExpression rePalavra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Converts PDF points, 72 to the inch, into units of 96 to the inch: an xMin of 36 becomes 48.
    const double u = 96.0 / 72.0;
    std::vector<PalavraPdf> r;
    int pagina = 0;
    for (const QString& linha : html.split(u'\n')) {
        // Pages count from 1, and a word belongs to the last page tag seen before it.
        if (linha.contains(QLatin1String("<page "))) ++pagina;
        // At most one word is taken from a line, matching the output of pdftotext, which puts each
        // word on its own.
        const auto m = rePalavra.match(linha);
        if (!m.hasMatch()) continue;
        const QRectF ret(QPointF(m.captured(1).toDouble() * u, m.captured(2).toDouble() * u),
                         QPointF(m.captured(3).toDouble() * u, m.captured(4).toDouble() * u));
        QString t = m.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        r.push_back({pagina, ret, t});
    }
    return r;
}

}  // namespace qvrtest
