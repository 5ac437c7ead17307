// The SAT receipts: the model's sections and conditions, the item lines, and the ESC/POS bytes whose
// rasters the barcode reader reads back.

#include "sat_apoio.h"

#include "fiscal/print/sat/escpos.h"
#include "fiscal/print/sat/extrato.h"
#include "platform/settings.h"
#include "fiscal/print/sat/extratomodelo.h"
#include "platform/rawprinter.h"

#include "fiscal/print/sat/extratorelatorio.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "platform/gravacao_inteira.h"
#include "support/disco_cheio.h"
#include "support/leitura_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace pcnCFe;
using namespace satteste;

namespace {

// Builds the sale that the receipt tests start from: a coupon filled in, completed as the device
// would return it, then given a trade name and a payment. The tests turn it into an ExtratoModelo,
// or hand it to the receipt component, and then check the texts, the ESC/POS bytes, the HTML or
// the PDF that come out. PrepararVenda has to leave at least one payment, since Pagto[0] is
// changed here. Currency keeps four decimals, so raw 25000 is 2.50: the change from 5.00 on a sale
// of 2.50.
void cupomCompleto(TCFe &c)
{
    PrepararVenda(c);
    CompletarComoSAT(c);
    c.Emit.xFant = QStringLiteral("PADARIA EXEMPLO");
    c.Pagto[0]->vMP = Currency::fromInt(5);
    c.Pagto.vTroco = Currency::fromRaw(25000);
}

// The text must lie inside one entry of Textos(): a phrase that the model splits over two entries
// is not found.
bool contem(const ExtratoModelo &m, const QString &t)
{
    for (const QString &s : m.Textos())
        if (s.contains(t))
            return true;
    return false;
}

// Every GS v 0 raster of the bytes as a picture.
QVector<QImage> rasters(const QByteArray &b)
{
    // Walks the byte stream for GS v 0 headers, reads the size from each and unpacks the dots into
    // a grey picture with a white border. The pictures keep the order of the stream, so callers
    // can tell the barcodes from the QR code by index.
    QVector<QImage> r;
    qsizetype p = 0;
    // The length 4 is given because the pattern ends in a zero byte, which a plain C string would
    // drop.
    while ((p = b.indexOf(QByteArray("\x1d\x76\x30\x00", 4), p)) >= 0) {
        // Read as unsigned: a char of 0x80 or more may be negative and would spoil both the sizes
        // and the bit tests.
        const auto u = [&](qsizetype i) { return static_cast<unsigned char>(b[p + i]); };
        // Both sizes are sent low byte first. The width counts bytes of eight dots and the height
        // counts dots, so x = 20 gives a picture of 160 dots.
        const int x = u(4) | (u(5) << 8), y = u(6) | (u(7) << 8);
        // Twenty white pixels on each side give the reader the quiet zone that a barcode needs
        // around it.
        QImage img(x * 8 + 40, y + 40, QImage::Format_Grayscale8);
        img.fill(255);
        // Each row takes x bytes and the highest bit is the leftmost dot. Dot 10 of a row is in
        // its byte 1 under the mask 0x80 >> 2, that is 0x20.
        for (int j = 0; j < y; ++j)
            for (int i = 0; i < x * 8; ++i)
                if (u(8 + j * x + i / 8) & (0x80 >> (i % 8)))
                    img.setPixel(i + 20, j + 20, qRgb(0, 0, 0));
        r << img;
        // Jumps over the header and the whole picture, so that dots which happen to look like a
        // header are not taken for a new raster.
        p += 8 + static_cast<qsizetype>(x) * y;
    }
    return r;
}

// Returns what the reader finds, trimmed so that it compares equal to the bare contents of the
// code.
QString zbar(const QImage &img)
{
    // twice the printer's dots, as a reader held close sees them
    const QImage g = img.scaled(img.width() * 2, img.height() * 2).convertToFormat(QImage::Format_Grayscale8);
    // The line length is passed apart from the width because QImage pads its rows to a multiple of
    // four bytes.
    return qvrtest::CodigosNaImagemCinza(g.constBits(), g.width(), g.height(), g.bytesPerLine()).trimmed();
}

} // namespace

// Each row of the table changes a fresh coupon and a default configuration, builds the sale
// receipt at 48 columns and looks for one text that must be there and one that must not. To cover
// a new condition, add a row.
TEST(SATExtrato, SecoesECondicoes)
{
    struct Caso {
        const char *nome;
        // Runs after the coupon is complete and before the model is built, so it can override any
        // field of either one.
        std::function<void(TCFe &, ExtratoConfig &)> preparar;
        bool resumido;
        // A null in either of these two fields skips that check.
        const char *presente;
        const char *ausente;
    };
    // The defaults matter here: the untouched coupon is a test-environment one, printed with
    // number 000000 and the test mark, and the QR code is lateral, which leaves out the consumer
    // block. Rows about that block therefore turn ImprimeQRCodeLateral off first.
    const Caso casos[] = {
        {"homologacao imprime zeros e a marca", [](TCFe &, ExtratoConfig &) {}, false,
         "EXTRATO N° 000000 do CUPOM FISCAL ELETRÔNICO - SAT", nullptr},
        {"marca de teste", [](TCFe &, ExtratoConfig &) {}, false, "= T E S T E =", nullptr},
        {"producao imprime o numero", [](TCFe &c, ExtratoConfig &) { c.ide.tpAmb = taProducao; }, false,
         "EXTRATO N° 000123 do CUPOM", "= T E S T E ="},
        {"resumido sem legenda", [](TCFe &, ExtratoConfig &) {}, true, "TOTAL R$", "#|COD|DESC"},
        {"resumido sem itens", [](TCFe &, ExtratoConfig &) {}, true, "Dinheiro", "Pao de queijo"},
        {"completo com legenda", [](TCFe &, ExtratoConfig &) {}, false, "#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$", nullptr},
        {"lateral sem bloco de consumidor", [](TCFe &, ExtratoConfig &) {}, false, "CONSUMIDOR NÃO IDENTIFICADO",
         "CPF/CNPJ Consumidor"},
        {"nao lateral com consumidor e serie",
         [](TCFe &, ExtratoConfig &f) { f.ImprimeQRCodeLateral = false; }, false, "SAT N°: 900.001.234", "N° Série SAT"},
        {"sem consumidor e sem aviso",
         [](TCFe &, ExtratoConfig &f) { f.ImprimeQRCodeLateral = false; f.ImprimeCPFNaoInformado = false; }, false,
         "TOTAL R$", "CPF/CNPJ Consumidor"},
        {"CPF formatado", [](TCFe &c, ExtratoConfig &f) { f.ImprimeQRCodeLateral = false; c.Dest.CNPJCPF = QStringLiteral("12345678909"); },
         false, "CPF/CNPJ Consumidor: 123.456.789-09", nullptr},
        {"troco", [](TCFe &, ExtratoConfig &) {}, false, "Troco R$ 2,50", nullptr},
        {"sem troco", [](TCFe &c, ExtratoConfig &) { c.Pagto.vTroco = Currency(); }, false, "TOTAL R$", "Troco R$"},
        {"mensagem do app de SP", [](TCFe &, ExtratoConfig &) {}, false, "\"De olho na nota\"", nullptr},
        {"mensagem do app de outro estado", [](TCFe &c, ExtratoConfig &) { c.ide.cUF = 31; }, false, "\"Sua Nota Tem Valor\"", nullptr},
        {"endereco do emitente", [](TCFe &, ExtratoConfig &) {}, false, "Centro - Sao Paulo - 01310-100", nullptr},
        {"observacoes do contribuinte",
         [](TCFe &c, ExtratoConfig &) { c.InfAdic.infCpl = QStringLiteral("Mesa 4;Volte sempre"); }, false, "Volte sempre", nullptr},
    };
    for (const Caso &k : casos) {
        // Built anew for each row, so a change made by one row cannot leak into the next.
        TCFe c;
        cupomCompleto(c);
        ExtratoConfig cfg;
        k.preparar(c, cfg);
        const ExtratoModelo m = MontarExtratoVenda(c, cfg, k.resumido, 48);
        if (k.presente) {
            // Converted from UTF-8 because the texts hold accents and the degree sign. On failure
            // the whole receipt is printed beside the row's name.
            EXPECT_TRUE(contem(m, QString::fromUtf8(k.presente))) << k.nome << "\n" << m.Textos().join(u'\n').toStdString();
        }
        if (k.ausente) {
            EXPECT_FALSE(contem(m, QString::fromUtf8(k.ausente))) << k.nome;
        }
    }
}

// The cancellation receipt takes two coupons: the sale and the cancellation, which has a key and a
// number of its own. The number and title checked here come from the cancellation.
TEST(SATExtrato, Cancelamento)
{
    TCFe c;
    cupomCompleto(c);
    // In the test environment zeros would be printed in place of the number, and 124 could not be
    // checked.
    c.ide.tpAmb = taProducao;
    TCFeCanc k;
    k.infCFe.ID = QStringLiteral("35240161585865000151599000012340000124567891");
    k.ide.nCFe = 124;
    ExtratoConfig cfg;
    const ExtratoModelo m = MontarExtratoCancelamento(c, k, cfg, 48);
    EXPECT_TRUE(contem(m, QStringLiteral("EXTRATO N° 124 do CUPOM")));
    EXPECT_TRUE(contem(m, QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO")));
    // The title is a prefix and the 44 digits of the key in eleven groups of four, joined by
    // underscores. The component names its file in the same pattern.
    EXPECT_EQ(m.titulo, QStringLiteral("CFeCan-3524_0161_5858_6500_0151_5990_0001_2340_0001_2456_7891"));
}

// One item is laid out at several widths, first on one line and then on two. The steps share d and
// cfg and change them as they go, so their order matters.
TEST(SATExtrato, LinhasDeItem)
{
    TDetCollectionItem d;
    d.Prod.cProd = QStringLiteral("0001");
    d.Prod.xProd = QStringLiteral("PAO DE QUEIJO RECHEADO COM REQUEIJAO CREMOSO");
    d.Prod.uCom = QStringLiteral("UN");
    d.Prod.qCom = Currency::fromInt(3);
    d.Prod.vUnCom = Decimal::fromString(u"2.5");
    ExtratoConfig cfg;
    struct Caso {
        int W;
        const char *esperado;
    };
    // The code and the quantity part stay whole and the description takes what is left. At 46 it
    // gets 20 characters, at 30 it gets 4, "PAO" and its space, and at 10 it gets none, so the
    // 17-character line runs past the width.
    const Caso umaLinha[] = {
        {46, "0001 PAO DE QUEIJO RECHEA 3 UN X 2,50"},
        {30, "0001 PAO  3 UN X 2,50"},
        {10, "0001  3 UN X 2,50"},
    };
    for (const Caso &k : umaLinha)
        EXPECT_EQ(LinhasItem(d, cfg, k.W), QStringList{QString::fromUtf8(k.esperado)}) << k.W;

    // On two lines the description is not cut: the first line has 49 characters although the width
    // is 30.
    cfg.ImprimeEmUmaLinha = false;
    const QStringList duas = LinhasItem(d, cfg, 30);
    // Stops the test here if the count is wrong, since both lines are indexed next.
    ASSERT_EQ(duas.size(), 2);
    EXPECT_EQ(duas[0], QStringLiteral("0001 PAO DE QUEIJO RECHEADO COM REQUEIJAO CREMOSO"));
    EXPECT_EQ(duas[1].size(), 30);
    // The quantity part fills 15 characters and blanks fill the other 15, so the line takes
    // exactly the 30 columns.
    EXPECT_EQ(duas[1], QStringLiteral("3     UN X 2,50") + QString(15, QLatin1Char(' ')));

    // Raw 3100 is 0.31, which shows in brackets on the second line. The unit price of this fuel
    // item keeps its three decimals, 5,899, where 2.5 was printed as 2,50.
    d.Imposto.vItem12741 = Currency::fromRaw(3100);
    d.Prod.EhCombustivel = true;
    d.Prod.vUnCom = Decimal::fromString(u"5.899");
    const QStringList comb = LinhasItem(d, cfg, 40);
    EXPECT_TRUE(comb[1].startsWith(QStringLiteral("3"))) << comb[1].toStdString();
    EXPECT_TRUE(comb[1].contains(QStringLiteral("UN X 5,899"))) << comb[1].toStdString();
    EXPECT_TRUE(comb[1].contains(QStringLiteral("(0,31)"))) << comb[1].toStdString();
    EXPECT_EQ(comb[1].size(), 40);

    // an EAN of blanks prints the product code
    cfg.ImprimeCodigoEan = true;
    d.Prod.cEAN = QStringLiteral("   ");
    EXPECT_TRUE(LinhasItem(d, cfg, 40)[0].startsWith(QStringLiteral("0001 ")));
}

// Goes the whole way from the coupon to the model, the bytes, the pictures and the codes read from
// them, so a barcode that is drawn but cannot be read fails too.
TEST(SATExtrato, EscPosLidoPeloZbar)
{
    TCFe c;
    cupomCompleto(c);
    ExtratoConfig cfg;
    const ExtratoModelo m = MontarExtratoVenda(c, cfg, false, 48);
    // Declared before the print call, because the job is taken from it afterwards in place of a
    // real printer.
    platform::CaptureSink captura;
    QString erro;
    ASSERT_TRUE(ImprimirEscPos(m, EscPosConfig{}, QStringLiteral("recibo"), &erro)) << erro.toStdString();
    ASSERT_EQ(captura.jobs().size(), 1u);
    const QByteArray b = captura.jobs()[0].data;
    // ESC @ resets the printer and ESC t 2 selects code page PC850. This has to come before the
    // text, or accents would print from whatever page was set before.
    EXPECT_TRUE(b.startsWith(QByteArray("\x1b\x40\x1b\x74\x02", 5)));
    // ESC d 4 feeds four lines and GS V 66 0 cuts the paper. The length is explicit because the
    // last byte is zero.
    EXPECT_TRUE(b.endsWith(QByteArray("\x1b\x64\x04\x1d\x56\x42\x00", 7)));
    // In PC850 the degree sign is F8 and the capital O with circumflex is E2. A hex escape runs on
    // through any hex digits after it; here a space and an N end the two escapes.
    EXPECT_TRUE(b.contains(QByteArray("EXTRATO N\xF8 000000 do CUPOM FISCAL ELETR\xE2NICO - SAT")));
    const QVector<QImage> imgs = rasters(b);
    // Two Code 128 bars and one QR code. The 44 digits of the key are split into halves of 22, one
    // for each bar.
    ASSERT_EQ(imgs.size(), 3);
    EXPECT_EQ(zbar(imgs[0]), kChave.left(22));
    EXPECT_EQ(zbar(imgs[1]), kChave.mid(22));
    const QString qr = zbar(imgs[2]);
    // The QR code holds the key, the date and time, the total, the consumer's document and the
    // signature, parted by bars. The fourth field is empty because this coupon names no consumer,
    // yet its bar stays, so there are still five fields. The total has a decimal point here, not
    // the comma of the printed text.
    EXPECT_EQ(qr, kChave + QStringLiteral("|20240131140509|2.50||") + c.ide.assinaturaQRCODE);
    EXPECT_EQ(qr.split(QLatin1Char('|')).size(), 5);

    // PC860 and 32 columns
    EscPosConfig estreito;
    estreito.colunas = 32;
    estreito.pagina = EscPosConfig::PC860;
    estreito.larguraPontos = 384;
    const QByteArray e = RenderizarEscPos(m, estreito);
    EXPECT_TRUE(e.startsWith(QByteArray("\x1b\x40\x1b\x74\x03", 5)));
    EXPECT_TRUE(e.contains(QByteArray(32, '-') + '\n'));
    // The same capital O with circumflex is 8C in PC860, so this fails if only the page command
    // changes and not the encoding of the text.
    EXPECT_TRUE(e.contains(QByteArray("ELETR\x8CNICO")));
}

// Takes the component through its states in order: no receipt attached, no coupon loaded, then
// HTML, PDF and raw printing of the same coupon.
TEST(SATExtrato, Componente)
{
    // The expected values agree with widths in 1/96 inch rounded to whole millimetres: 302 is 79.9
    // mm, so 80, and 294 is 77.8 mm, so 78.
    EXPECT_EQ(RIDOzSATExtrato::LarguraPapelMm(302), 80);
    EXPECT_EQ(RIDOzSATExtrato::LarguraPapelMm(294), 78);
    RIDOzSAT sat;
    // Nothing is attached to print with yet, which is an error, not a silent return.
    EXPECT_THROW(sat.ImprimirExtrato(), ERIDOzSATErro);
    // Giving the receipt its owner attaches it there: sat.Extrato points to it from here on.
    RIDOzSATExtrato extrato(&sat);
    EXPECT_EQ(sat.Extrato, &extrato);
    try {
        sat.ImprimirExtrato();
        // Reached only if no exception came, so a silent return fails the test.
        FAIL();
    } catch (const ERIDOzSATErro &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nenhum CFe carregado na memória"));
    }
    // Filling the component's own coupon is enough for it to count as loaded.
    cupomCompleto(sat.CFe());
    QTemporaryDir dir;
    extrato.Filtro = fiHTML;
    // The file goes into a SAT folder below this path, and ArquivoPDF then holds its full name,
    // for HTML as well as for PDF.
    extrato.PathPDF = dir.path();
    sat.ImprimirExtrato();
    EXPECT_TRUE(extrato.ArquivoPDF.startsWith(dir.path() + QStringLiteral("/SAT/CFe-3524_"))) << extrato.ArquivoPDF.toStdString();
    EXPECT_TRUE(extrato.ArquivoPDF.endsWith(QStringLiteral(".html")));
    // the PDF filter through the report engine, into the same folder
    extrato.Filtro = fiPDF;
    sat.ImprimirExtrato();
    EXPECT_TRUE(extrato.ArquivoPDF.endsWith(QStringLiteral(".pdf")));
    QFile pdf(extrato.ArquivoPDF);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Checks the contents too, since the extension alone would not show that the PDF engine wrote
    // the file.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // a raw queue by its setting: ESC/POS through the raw printer
    platform::Settings::setValue(QStringLiteral("Impressao"), QStringLiteral("Bruta/recibo-teste"), true);
    platform::CaptureSink captura;
    // With no file filter the receipt goes to the printer named in Impressora.
    extrato.Filtro = fiNenhum;
    extrato.Impressora = QStringLiteral("recibo-teste");
    sat.ImprimirExtratoResumido();
    // Removed before the ASSERT below, whose early return would otherwise leave the setting behind
    // for later tests.
    platform::Settings::remove(QStringLiteral("Impressao"), QStringLiteral("Bruta/recibo-teste"));
    ASSERT_EQ(captura.jobs().size(), 1u);
    EXPECT_EQ(captura.jobs()[0].printer, QStringLiteral("recibo-teste"));
    EXPECT_FALSE(captura.jobs()[0].data.contains("#|COD|DESC"));
}

// A receipt file that cannot be written (its folder is a file, the disk is full) is told by the file
// and what to check; the last receipt written stays the one named.
TEST(SATExtrato, ArquivoQueNaoPodeSerGravadoDitoPeloNome)
{
    RIDOzSAT sat;
    RIDOzSATExtrato extrato(&sat);
    cupomCompleto(sat.CFe());
    // items enough for a page larger than the file's buffer, written at once: a disk that takes only
    // part of it gives no error
    for (int i = 0; i < 300; ++i) AdicionarItem(sat.CFe(), Currency::fromInt(1));
    QTemporaryDir dir;
    // A plain file with the name of the wanted folder: no SAT folder can be created inside it.
    QFile ocupa(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    // The first case fails on the folder. The other two have a usable folder and fail because the
    // disk fills, once for each file format.
    const struct {
        const char *pasta;
        RIDOzSATExtratoFiltro filtro;
        bool discoCheio;
    } casos[] = {{"ocupado", fiHTML, false}, {"extratos", fiPDF, true}, {"paginas", fiHTML, true}};
    for (const auto &c : casos) {
        extrato.Filtro = c.filtro;
        extrato.PathPDF = dir.filePath(QString::fromLatin1(c.pasta));
        // Set again for each case: a failed write must leave this name as it is.
        extrato.ArquivoPDF = QStringLiteral("anterior.pdf");
        QString erro;
        {
            // The full disk lasts only to the end of this block, so the checks after it run with a
            // normal disk. It is optional because the folder case must fail on its own.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.discoCheio) cheio.emplace(100);
            try {
                sat.ImprimirExtrato();
            } catch (const ERIDOzSATErro &e) {
                // If nothing is thrown the text stays empty and the check of its start fails.
                erro = e.Message();
            }
        }
        // The message is compared by its two ends. What lies between them is the rest of the file
        // name, the remaining digits of the key.
        const QString inicio = QStringLiteral("O extrato do SAT não foi gravado. Não foi possível gravar o arquivo ") + extrato.PathPDF +
                               QStringLiteral("/SAT/CFe-3524_");
        const QString fim = (c.filtro == fiHTML ? QStringLiteral(".html") : QStringLiteral(".pdf")) +
                            QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.");
        EXPECT_TRUE(erro.startsWith(inicio) && erro.endsWith(fim)) << erro.toStdString();
        EXPECT_EQ(extrato.ArquivoPDF, QStringLiteral("anterior.pdf"));
    }
}

namespace {

// Returns standard output alone and waits at most 60 seconds. A program that is not installed
// gives an empty text, so the caller's checks fail on their contents.
QString rodar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text, its page width in points and every code read on its page at 300 dpi.
struct LeituraPdf {
    // The width stays as the text that pdfinfo prints, not a number.
    QString texto, largura;
    QStringList codigos;
};

LeituraPdf lerPdf(const QByteArray &pdf)
{
    // Deleted with its contents on return, so everything has to be read from the file before then.
    QTemporaryDir dir;
    const QString arq = GravarArquivo(dir.path(), QStringLiteral("e.pdf"), pdf);
    LeituraPdf r;
    // The final dash sends the text to standard output, which is where rodar reads it.
    r.texto = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arq, QStringLiteral("-")});
    const QString info = rodar(QStringLiteral("pdfinfo"), {arq});
    const qsizetype i = info.indexOf(QStringLiteral("Page size:"));
    // Skips the ten characters of "Page size:" and takes the first word: "221 x 900 pts" gives
    // "221".
    r.largura = info.mid(i + 10).trimmed().section(QLatin1Char(' '), 0, 0);
    // One entry for each code found, with its kind before a colon, as in "CODE-128:" and the
    // digits.
    r.codigos = qvrtest::CodigosNoPdf(arq, 0, false).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

// The picture is all black, so every dot of the logo prints. The file lives in the caller's
// folder, which has to outlast its use.
QString logoDeTeste(const QTemporaryDir &dir, int largura, int altura)
{
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QString arq = dir.filePath(QStringLiteral("logo.png"));
    img.save(arq);
    return arq;
}

} // namespace

// Reads the finished PDF back with outside tools: the text, the page width and the codes as they
// would be scanned from paper.
TEST(SATExtrato, RelatorioPdfLidoPeloZbar)
{
    TCFe c;
    cupomCompleto(c);
    RIDOzSATExtrato extrato;
    extrato.LarguraBobina = 294;
    // the stream form: a PDF whatever the filter, which is kept
    extrato.Filtro = fiHTML;
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    extrato.ImprimirExtrato(buf, &c);
    EXPECT_EQ(extrato.Filtro, fiHTML);
    const LeituraPdf l = lerPdf(b);
    // 294 at 96 to the inch is 220.5 points, which pdfinfo shows as 221.
    EXPECT_EQ(l.largura, QStringLiteral("221")) << l.largura.toStdString();
    for (const char *t : {"PADARIA EXEMPLO", "CUPOM FISCAL ELETR", "Consumidor", "TOTAL R$"})
        EXPECT_TRUE(l.texto.contains(QString::fromUtf8(t))) << t << "\n" << l.texto.toStdString();
    // Fourteen characters are the first three groups of four digits with the two separators
    // between them.
    EXPECT_TRUE(l.texto.contains(ChaveEmGrupos(kChave).left(14))) << l.texto.toStdString();
    EXPECT_TRUE(l.codigos.contains(QStringLiteral("CODE-128:") + kChave.left(22))) << l.codigos.join(u' ').toStdString();
    EXPECT_TRUE(l.codigos.contains(QStringLiteral("CODE-128:") + kChave.mid(22))) << l.codigos.join(u' ').toStdString();
    EXPECT_TRUE(l.codigos.contains(QStringLiteral("QR-Code:") + kChave + QStringLiteral("|20240131140509|2.50||") +
                                   c.ide.assinaturaQRCODE))
        << l.codigos.join(u' ').toStdString();

    // the cancellation receipt, QR not lateral: the QR centred, its texts as lines
    TCFeCanc k;
    k.infCFe.ID = QStringLiteral("35240161585865000151599000012340000124567891");
    k.ide.nCFe = 124;
    k.ide.assinaturaQRCODE = c.ide.assinaturaQRCODE;
    // Moves the QR code from beside its texts to a place of its own, a different layout path from
    // the sale above.
    extrato.Config.ImprimeQRCodeLateral = false;
    QByteArray bc;
    QBuffer bufc(&bc);
    bufc.open(QIODevice::WriteOnly);
    extrato.ImprimirExtratoCancelamento(bufc, &c, &k);
    const LeituraPdf lc = lerPdf(bc);
    EXPECT_TRUE(lc.texto.contains(QStringLiteral("CANCELAMENTO"))) << lc.texto.toStdString();
    EXPECT_GE(lc.codigos.filter(QStringLiteral("QR-Code:")).size(), 1) << lc.codigos.join(u' ').toStdString();
}

// This printer has no raw setting, so the receipt goes through the report engine and not through
// ESC/POS.
TEST(SATExtrato, RelatorioImpressoraEVisualizacao)
{
    TCFe c;
    cupomCompleto(c);
    RIDOzSATExtrato extrato;
    extrato.Impressora = QStringLiteral("laser-balcao");
    extrato.NumCopias = 2;
    report::CapturaImpressao captura;
    extrato.ImprimirExtratoResumido(&c);
    ASSERT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, QStringLiteral("laser-balcao"));
    EXPECT_EQ(captura.jobs[0].trabalho.copias, 2);
    EXPECT_EQ(captura.jobs[0].paginas, 1); // one roll page that grows
    EXPECT_FALSE(lerPdf(captura.jobs[0].pdf).texto.contains(QStringLiteral("#|COD|DESC")));

    // Receives the preview in place of a window, so the test needs no user.
    report::HostSaidaRoteiro host;
    extrato.MostraPreview = true;
    extrato.ImprimirExtrato(&c);
    ASSERT_EQ(host.visualizados.size(), 1u);
    EXPECT_EQ(host.visualizados[0].quantidadePaginas(), 1);
    EXPECT_TRUE(host.visualizados[0].textos().contains(QStringLiteral("PADARIA EXEMPLO")));
    // Still the one job from before: a preview does not print by itself.
    EXPECT_EQ(captura.jobs.size(), 1u);
}

TEST(SATExtrato, TamanhosDoLogo)
{
    struct Caso {
        const char *nome;
        bool lateral, autoTamanho, esticar;
        QSize figura, esperado;
    };
    // The adjustment box is 77 by 50. A 200 by 100 picture kept in proportion is scaled by 77/200,
    // and its height of 38.5 is cut to 38; stretched, it fills the box. A logo on top with
    // automatic size keeps its own size up to the line width: 600 by 100 on a line of 280 becomes
    // 280 by 46.
    const Caso casos[] = {
        {"lateral: a caixa do ajuste, proporcional", true, true, false, QSize(200, 100), QSize(77, 38)},
        {"lateral esticado", true, true, true, QSize(200, 100), QSize(77, 50)},
        {"no topo, tamanho próprio", false, true, false, QSize(120, 60), QSize(120, 60)},
        {"no topo, mais largo que a linha", false, true, false, QSize(600, 100), QSize(280, 46)},
        {"no topo, tamanho do ajuste", false, false, false, QSize(200, 100), QSize(77, 38)},
        {"no topo, ajuste esticado", false, false, true, QSize(200, 100), QSize(77, 50)},
    };
    for (const Caso &k : casos) {
        ExtratoLogo o;
        o.lateral = k.lateral;
        o.autoTamanho = k.autoTamanho;
        o.esticar = k.esticar;
        EXPECT_EQ(o.Tamanho(k.figura, 280), k.esperado) << k.nome;
    }

    TCFe c;
    cupomCompleto(c);
    QTemporaryDir dir;
    ExtratoConfig cfg;
    cfg.Logo = logoDeTeste(dir, 200, 100);
    cfg.ImprimeLogoLateral = false;
    cfg.LogoAutoSize = false;
    cfg.LogoStretch = true;
    ExtratoModelo m = MontarExtratoVenda(c, cfg, false, 48);
    ASSERT_EQ(m.linhas[0].tipo, ExtratoLinha::Logo);
    // ESC/POS: the box at the printer's dots (twice the roll's pixels)
    const QVector<QImage> r = rasters(RenderizarEscPos(m, EscPosConfig{}));
    ASSERT_GE(r.size(), 1);
    // 77 doubled is 154 dots, which need 20 bytes, so 160; the height is 50 doubled. The 40 added
    // to each is the border that rasters() puts around the picture.
    EXPECT_EQ(r[0].size(), QSize(160 + 40, 100 + 40)); // 154 dots, rounded to whole bytes
    // the engine: on top and centred, then beside the emitter lines
    MotorRelatorioExtrato::Pagina pg;
    // The first image on the page. If there is none, the empty rectangle has no width and fails
    // the size checks.
    auto caixaLogo = [](const report::Documento &d) {
        for (const auto &p : d.paginas[0].itens)
            if (p.tipo == report::TipoPrimitiva::Imagem)
                return p.ret;
        return QRectF();
    };
    auto nomeFantasia = [](const report::Documento &d) {
        for (const auto &p : d.paginas[0].itens)
            if (p.texto == QStringLiteral("PADARIA EXEMPLO"))
                return p.ret;
        return QRectF();
    };
    report::Documento d = MotorRelatorioExtratoPadrao::Diagramar(m, pg);
    QRectF logo = caixaLogo(d), fantasia = nomeFantasia(d);
    EXPECT_NEAR(logo.width(), 77, 1);
    EXPECT_NEAR(logo.height(), 50, 1);
    EXPECT_GT(logo.left(), 80);
    // The trade name starts below the logo, so the two do not overlap.
    EXPECT_GE(fantasia.top(), logo.bottom());
    cfg.ImprimeLogoLateral = true;
    // The model is built again because the logo's position is settled when it is assembled, not
    // when it is laid out.
    m = MontarExtratoVenda(c, cfg, false, 48);
    d = MotorRelatorioExtratoPadrao::Diagramar(m, pg);
    logo = caixaLogo(d);
    fantasia = nomeFantasia(d);
    EXPECT_NEAR(logo.left(), report::mm(2), 1);
    // Beside the logo means to the right of its edge and starting above its bottom; the second
    // check would fail if the name had moved below it.
    EXPECT_GE(fantasia.left(), logo.right());
    EXPECT_LT(fantasia.top(), logo.bottom());
    // hidden or a missing file: no logo line
    cfg.LogoVisible = false;
    EXPECT_NE(MontarExtratoVenda(c, cfg, false, 48).linhas[0].tipo, ExtratoLinha::Logo);
    cfg.LogoVisible = true;
    cfg.Logo = dir.filePath(QStringLiteral("nao-existe.png"));
    EXPECT_NE(MontarExtratoVenda(c, cfg, false, 48).linhas[0].tipo, ExtratoLinha::Logo);
}
