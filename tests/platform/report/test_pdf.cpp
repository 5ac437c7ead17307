// PDFs checked by the independent tools: pdfinfo (sizes, title, keywords), pdffonts (embedded),
// pdftotext (texts in order, nothing outside the printable region), pdftoppm + the barcode reader (barcodes
// and QR codes decode).
#include "apoio_relatorio.h"

#include "platform/report/pdfdireto.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "support/leitura_pdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

QString pdfinfo(const QString& arq) { return apoio::rodar(QStringLiteral("pdfinfo"), {arq}); }

// The multiline option lets ^ and $ match at each line of pdfinfo's output, so only a line that
// starts with the field's name counts. campo enters the pattern unescaped. A missing field gives
// an empty string, which fails the comparisons below instead of stopping the test.
QString campoInfo(const QString& info, const QString& campo)
{
    const auto m = QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(campo), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QString tamanhoPaginas(const QString& info)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!m.hasMatch()) return {};
    return QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
}

// The smallest document the tests need: one title band, 10 mm high, with one text in it. The paper
// and the text are what callers vary.
Documento umaPagina(const Papel& papel, const QString& texto = QStringLiteral("Olá"))
{
    Relatorio r;
    r.titulo = QStringLiteral("Página");
    r.papel = papel;
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(10));
    b.texto(QStringLiteral("x"), QRectF(0, 0, mm(60), mm(6)), texto);
    return gerar(r);
}

TEST(Pdf, TamanhosDePapel)
{
    QTemporaryDir dir;
    struct Caso { Papel papel; const char* esperado; };
    // Millimetres times 72 / 25.4 give the expected points: A5 on its side is 210 x 148 mm, so 595
    // x 420, and 280 mm is 793.7, so 794. The 80 mm roll is 226.8 points wide; its height follows
    // the content, so only "227x" is given.
    const Caso casos[] = {
        {Papel::a4(), "595x842"},
        {Papel::carta(), "612x792"},
        {Papel::a5(true), "595x420"},
        {Papel::personalizado(210, 280), "595x794"},
        {Papel::bobina(80), "227x"},
    };
    for (const Caso& c : casos) {
        const QString arq = dir.filePath(QStringLiteral("p.pdf"));
        ASSERT_TRUE(exportarPdf(umaPagina(c.papel), arq));
        const QString t = tamanhoPaginas(pdfinfo(arq));
        // A prefix comparison, because the roll's entry has no height. The other entries give both
        // sides in full.
        EXPECT_TRUE(t.startsWith(QString::fromLatin1(c.esperado))) << c.esperado << " -> " << t.toStdString();
    }
}

TEST(Pdf, BobinaLongaContinuaEmOutraPagina)
{
    Relatorio r;
    r.papel = Papel::bobina(80);
    auto v = std::make_shared<VisaoDados>(QStringList{"n"});
    // 1300 rows of 4 mm need 5,200 mm, 120 mm more than one page takes, so the roll has to break
    // once and only once.
    for (int i = 0; i < 1300; ++i) v->adicionar({i});
    r.setDados(v);
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("det"), mm(4));
    det.campo(QStringLiteral("n"), QRectF(0, 0, mm(70), mm(4)), QStringLiteral("n"));
    const Documento d = gerar(r);
    ASSERT_EQ(d.quantidadePaginas(), 2);  // 1300 x 4 mm passes the 5,080 mm a PDF page can hold
    EXPECT_LE(d.paginas[0].tamanhoMm.height(), 5080.0);
    // The second page must keep the roll's width; only the height may differ between the pages of
    // a roll.
    EXPECT_NEAR(d.paginas[1].tamanhoMm.width(), 80, 1e-9);
    QTemporaryDir dir;
    ASSERT_TRUE(exportarPdf(d, dir.filePath(QStringLiteral("r.pdf"))));
    EXPECT_EQ(campoInfo(pdfinfo(dir.filePath(QStringLiteral("r.pdf"))), QStringLiteral("Pages")), QStringLiteral("2"));
}

TEST(Pdf, TituloPalavrasChaveFontesETextosEmOrdem)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("vendas.pdf"));
    auto r = apoio::relatorioVendas(apoio::vendas(100), QStringLiteral("Relatório Vendas"));
    const Documento d = gerar(*r);
    ASSERT_EQ(d.quantidadePaginas(), 3);
    ASSERT_TRUE(exportarPdf(d, arq));
    const QString info = pdfinfo(arq);
    EXPECT_EQ(campoInfo(info, QStringLiteral("Title")), QStringLiteral("Relatório Vendas"));
    EXPECT_EQ(campoInfo(info, QStringLiteral("Keywords")), QStringLiteral("vendas; teste"));
    EXPECT_EQ(campoInfo(info, QStringLiteral("Pages")), QStringLiteral("3"));
    // The keywords are stored twice in the PDF: in the information dictionary, read above, and in
    // the XMP metadata, which -meta prints. A writer that fills only one of them fails here.
    const QString xmp = apoio::rodar(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), arq});
    EXPECT_TRUE(xmp.contains(QStringLiteral("<pdf:Keywords>vendas; teste</pdf:Keywords>")));

    // pdffonts prints a heading and a row of dashes before the fonts, so the first font is at
    // index 2. The size check keeps the loop from passing on a list with no fonts.
    const QStringList fontes = apoio::rodar(QStringLiteral("pdffonts"), {arq}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fontes.size(), 2);
    for (int i = 2; i < fontes.size(); ++i) {
        EXPECT_TRUE(fontes[i].contains(QStringLiteral("Liberation"))) << fontes[i].toStdString();
        // The three yes/no columns are embedded, subset and Unicode map, followed by the object
        // number. Only the first has to be "yes" here.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d")).match(fontes[i]).hasMatch()) << fontes[i].toStdString();
    }

    const QString texto = apoio::rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arq, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one empty. That is why the check is for at least three.
    const QStringList paginas = texto.split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 3);
    // Looks for each text after the start of the one before it, so the texts must appear in the
    // order given, and a text listed twice would need two occurrences. Other text may stand
    // between them.
    auto ordem = [](const QString& p, const QStringList& itens) {
        int pos = -1;
        for (const QString& i : itens) {
            const int k = p.indexOf(i, pos + 1);
            if (k < 0 || k < pos) return false;
            pos = k;
        }
        return true;
    };
    // The space after "Cliente 1 " and "Cliente 2 " keeps them from matching "Cliente 10" or
    // "Cliente 20".
    EXPECT_TRUE(ordem(paginas[0], {"Loja Modelo", "Impresso Em: 16/12/2026 Às: 10:30", "Relatório Vendas", "Número",
                                   "Cliente", "Valor", "Grupo: G1", "Cliente 1 ", "1,25", "Cliente 2 ", "1/3"}))
        << paginas[0].toStdString();
    // The last page repeats the header and the column titles and carries the total. 5.075,00
    // agrees with a hundred values running from 1,25 to 100,25: 5,050 for the whole parts plus 100
    // x 0.25.
    EXPECT_TRUE(ordem(paginas[2], {"Loja Modelo", "Número", "R$ 5.075,00", "3/3"})) << paginas[2].toStdString();

    // every word inside the printable region (5 mm / 10 mm margins)
    const QString bbox = apoio::rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arq, QStringLiteral("-")});
    static const QRegularExpression reWord(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"));
    // Points per millimetre, as -bbox gives its coordinates in points from the top left corner of
    // the page.
    const double pt = 72.0 / 25.4;
    int palavras = 0;
    for (auto it = reWord.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        ++palavras;
        // On A4 the region runs from 5 to 205 mm across and from 10 to 287 mm down, about 14.2 to
        // 581.1 and 28.3 to 813.5 points. One point of slack covers the word boxes, which come
        // from font metrics and not from the ink.
        EXPECT_GE(m.captured(1).toDouble(), 5 * pt - 1);
        EXPECT_LE(m.captured(3).toDouble(), 205 * pt + 1);
        EXPECT_GE(m.captured(2).toDouble(), 10 * pt - 1);
        EXPECT_LE(m.captured(4).toDouble(), 287 * pt + 1);
    }
    // Without a minimum count, a pattern that matched no words would let the loop above pass
    // without checking anything.
    EXPECT_GT(palavras, 300);

    // what the layout measured is what the PDF holds: right-aligned values end at their box's edge
    static const QRegularExpression reValor(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">\\d+,25</word>"));
    int valores = 0;
    for (auto it = reValor.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        ++valores;
        // The value column ends at the right margin, 205 mm or 581.1 points. If the width measured
        // for the layout differed from the width of the embedded font, the words would end short
        // of this edge or beyond it; 0.6 point is about 0.2 mm.
        EXPECT_NEAR(m.captured(1).toDouble(), 205 * pt, 0.6) << m.captured(0).toStdString();
    }
    EXPECT_GE(valores, 100);
}

// Writes the document to c.pdf in the given folder, replacing the one from the previous call, and
// returns the codes read back from it. It uses EXPECT because ASSERT only works in functions that
// return void.
QString decodificar(const Documento& d, const QString& pasta)
{
    const QString arq = QDir(pasta).filePath(QStringLiteral("c.pdf"));
    EXPECT_TRUE(exportarPdf(d, arq));
    return qvrtest::CodigosNoPdf(arq).trimmed();
}

// Lets the caller put its code into a 60 mm title band on A4, so each code is read from a page
// that holds nothing else.
Documento comCodigo(const std::function<void(Banda&)>& f)
{
    Relatorio r;
    r.papel = Papel::a4();
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(60));
    f(b);
    return gerar(r);
}

TEST(Pdf, CodigosDeBarrasEQRDecodificam)
{
    QTemporaryDir dir;
    // Both keys have an even number of digits, as ITF and subset C of Code 128 pack digits in
    // pairs. In subset C the 44 digits take 22 symbols of 11 modules; with start (11), check (11)
    // and stop (13) that makes the 277 checked below.
    const QString chave44 = QStringLiteral("35261212345678000195550010000012341000012345");
    const QString chave36 = QStringLiteral("123456789012345678901234567890123456");
    struct Caso {
        const char* nome;
        TipoCodigoBarras tipo;
        QString dados;
        QRectF caixa;
        QString esperado;
    };
    // The EAN entries pass the digits without the check digit and expect it in the result. For
    // 1234567 the weights 3 and 1 alternate: 3+2+9+4+15+6+21 = 60, so the digit is 0. The slip's
    // code is 405 modules wide, so its first box gives one unit to a module and the 316 box about
    // 0.78, which the reader must still resolve.
    const Caso casos[] = {
        {"code128 44", TipoCodigoBarras::Code128, chave44, QRectF(20, 20, 420, 50), chave44},
        {"code128 36 pequeno", TipoCodigoBarras::Code128, chave36, QRectF(20, 20, 144, 33), chave36},
        {"itf 44", TipoCodigoBarras::Itf, chave44, QRectF(20, 20, 500, 50), chave44},
        {"itf do boleto, 1 ponto o elemento estreito", TipoCodigoBarras::ItfBoleto, chave44, QRectF(20, 20, 405, 50), chave44},
        {"itf do boleto na caixa dos leiautes", TipoCodigoBarras::ItfBoleto, chave44, QRectF(20, 20, 316, 50), chave44},
        {"ean13", TipoCodigoBarras::Ean13, QStringLiteral("789100031550"), QRectF(20, 20, 200, 60), QStringLiteral("7891000315507")},
        {"ean8", TipoCodigoBarras::Ean8, QStringLiteral("1234567"), QRectF(20, 20, 150, 60), QStringLiteral("12345670")},
    };
    for (const Caso& c : casos) {
        const Documento d = comCodigo([&](Banda& b) {
            b.adicionar([&] {
                Item i;
                i.tipo = TipoItem::CodigoBarras;
                i.nome = QStringLiteral("barras");
                i.ret = c.caixa;
                i.codigo = c.tipo;
                i.texto = c.dados;
                return i;
            }());
        });
        // The item is looked up by name first, so a code dropped by the layout is reported as that
        // and not as a failure to decode.
        const Primitiva* p = d.paginas[0].item(QStringLiteral("barras"));
        ASSERT_TRUE(p) << c.nome;
        EXPECT_EQ(decodificar(d, dir.path()), c.esperado) << c.nome;
    }
    // subset C: 44 digits in 277 modules
    EXPECT_EQ(codificarBarras(TipoCodigoBarras::Code128, chave44).largura, 277);
    // the slip's ITF: narrow elements one module, wide ones three; "00" is nnWWn over nnWWn after the
    // start's four narrow elements, and the stop is a wide bar, a narrow space and a narrow bar
    const Modulos itf = codificarBarras(TipoCodigoBarras::ItfBoleto, QStringLiteral("00"));
    ASSERT_TRUE(itf.ok());
    // Four modules of start, 18 for the pair and 5 of stop. Each digit has three narrow and two
    // wide elements, 3 + 2 x 3 = 9 modules, and the two digits of a pair share one group: the
    // first in the bars, the second in the spaces.
    EXPECT_EQ(itf.largura, 4 + 18 + 5);
    // Each rectangle is a bar as x and width, in modules. The start's bars are at 0 and 2, the
    // first zero's at 4, 6, 8 (wide), 14 (wide) and 20, and the stop's at 22 (wide) and 26. The
    // second zero shows only as gaps, such as the wide one from 11 to 13.
    const QVector<QRect> esperadas{QRect(0, 0, 1, 1),  QRect(2, 0, 1, 1),  QRect(4, 0, 1, 1),
                                   QRect(6, 0, 1, 1),  QRect(8, 0, 3, 1),  QRect(14, 0, 3, 1),
                                   QRect(20, 0, 1, 1), QRect(22, 0, 3, 1), QRect(26, 0, 1, 1)};
    EXPECT_EQ(itf.barras, esperadas);
    // The same sum for 22 pairs: 4 + 22 x 18 + 5 = 405.
    EXPECT_EQ(codificarBarras(TipoCodigoBarras::ItfBoleto, chave44).largura, 405);
    // Three digits cannot be split into pairs, so the result must say it is not ok and not encode
    // a part of them.
    EXPECT_FALSE(codificarBarras(TipoCodigoBarras::ItfBoleto, QStringLiteral("123")).ok());

    // The en dash lies outside Latin-1, so the text covers more than accented letters.
    const QString acentos = QStringLiteral("Ação fiscal: São João – R$ 1,00");
    const Documento qr = comCodigo([&](Banda& b) {
        Item i;
        i.tipo = TipoItem::QRCode;
        i.nome = QStringLiteral("qr");
        i.ret = QRectF(20, 20, 150, 150);
        i.texto = acentos;
        b.adicionar(i);
    });
    EXPECT_EQ(decodificar(qr, dir.path()), acentos);
    const Modulos m = codificarQR(bytesNaCodificacao(acentos));
    // These three bytes are the UTF-8 byte order mark. In front of the text they would become part
    // of the code's data.
    EXPECT_FALSE(bytesNaCodificacao(acentos).startsWith("\xEF\xBB\xBF"));
    // one module of quiet zone: the outer ring is light
    for (const QRect& b : m.barras) {
        // QRect::right() is the last column a bar covers, not the one after it. With a width of
        // 27, bars may use columns 1 to 25, leaving 0 and 26 light.
        EXPECT_GE(b.left(), 1);
        EXPECT_LE(b.right(), m.largura - 2);
    }
}

TEST(Pdf, PdfEmBytesEhOMesmoDocumento)
{
    const QByteArray b = pdfEmBytes(umaPagina(Papel::a4()));
    EXPECT_TRUE(b.startsWith("%PDF-"));
    // Trimmed first, since a line break may follow the end marker.
    EXPECT_TRUE(b.trimmed().endsWith("%%EOF"));
}

// The print dialog's "print to file" names no printer: the job becomes that PDF, and a job naming
// neither a printer that exists nor a file is still refused.
TEST(Pdf, ImpressaoParaArquivoDoDialogoGravaOPdf)
{
    QTemporaryDir dir;
    TrabalhoImpressao job;
    // With no printer named, the file path alone decides where the job goes.
    job.impressora.clear();
    job.arquivoPdf = dir.filePath(QStringLiteral("impresso.pdf"));
    QString erro;
    ASSERT_TRUE(imprimir(umaPagina(Papel::a4(), QStringLiteral("Boleto impresso")), job, &erro)) << erro.toStdString();
    EXPECT_EQ(tamanhoPaginas(pdfinfo(job.arquivoPdf)), "595x842");
    EXPECT_TRUE(apoio::rodar(QStringLiteral("pdftotext"), {job.arquivoPdf, QStringLiteral("-")}).contains(QStringLiteral("Boleto impresso")));
    // The same job is used again with the destinations swapped: no file, and a printer the system
    // does not have. The message must quote that name, so it is compared in full.
    job.arquivoPdf.clear();
    job.impressora = QStringLiteral("Nenhuma Impressora Assim");
    EXPECT_FALSE(imprimir(umaPagina(Papel::a4()), job, &erro));
    EXPECT_EQ(erro, "Impressora \"Nenhuma Impressora Assim\" não encontrada");
}

}  // namespace

// Our own PDF writer (the receipt's): the same words, codes and page size as Qt's writer paints from
// the same pages, every face embedded; a primitive it does not write (underlined text) leaves the
// document to Qt's writer.
TEST(Pdf, EscritorProprioLidoComoOPintorDoQt)
{
    Relatorio r;
    r.titulo = QStringLiteral("Cupom");
    r.palavrasChave = QStringLiteral("nfce; teste");
    r.papel = Papel::bobina(80);
    // b refers to the band inside r. Text added to it at the end of the test therefore appears the
    // next time gerar(r) runs.
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(90));
    // Bold, italic and Courier New, with the default face of text "b", make the four fonts counted
    // further down. A fifth face on this page would change that count.
    Fonte negrito = Fonte::arial(9, true), italico = Fonte::arial(8), mono = Fonte::arial(8);
    italico.italico = true;
    mono.familia = QStringLiteral("Courier New");
    b.texto(QStringLiteral("a"), QRectF(0, 0, mm(70), mm(5)), QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"), negrito);
    b.texto(QStringLiteral("b"), QRectF(0, mm(6), mm(70), mm(5)), QStringLiteral("Cartão de Crédito – R$ 19,43"));
    b.texto(QStringLiteral("c"), QRectF(0, mm(12), mm(70), mm(5)), QStringLiteral("Obrigado pela preferência"), italico);
    b.texto(QStringLiteral("d"), QRectF(0, mm(18), mm(70), mm(5)), QStringLiteral("001 1001 CERVEJA 6 UN"), mono);
    Item linha;
    linha.tipo = TipoItem::Linha;
    linha.nome = QStringLiteral("l");
    linha.ret = QRectF(0, mm(24), mm(70), 0);
    b.adicionar(linha);
    Item caixa;
    caixa.tipo = TipoItem::Retangulo;
    caixa.nome = QStringLiteral("r");
    caixa.ret = QRectF(0, mm(25), mm(70), mm(4));
    caixa.fundo = QColor(220, 220, 220);
    b.adicionar(caixa);
    const QString url = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3526|2|2|1|AB");
    Item qr;
    qr.tipo = TipoItem::QRCode;
    qr.nome = QStringLiteral("qr");
    qr.ret = QRectF(mm(15), mm(32), mm(40), mm(40));
    qr.texto = url;
    b.adicionar(qr);
    // Both documents come from the same report, and only the flag changes between the two calls.
    // Any difference found below is therefore the writer's and not the layout's.
    Documento qt = gerar(r);
    ASSERT_FALSE(qt.pdfProprio);
    r.pdfProprio = true;
    const Documento proprio = gerar(r);
    ASSERT_TRUE(proprio.pdfProprio);
    // An empty result is how this writer says it cannot write a document, as the underlined text
    // at the end shows.
    const QByteArray bytes = pdfDireto(proprio);
    ASSERT_FALSE(bytes.isEmpty());
    // the chosen writer writes the document (the same bytes but the time of writing)
    const auto semData = [](QByteArray pdf) {
        // Cuts from the date's key up to its closing parenthesis. The two PDFs may be written in
        // different seconds, and their bytes would then differ. A PDF without the key is returned
        // whole.
        const qsizetype i = pdf.indexOf("/CreationDate (D:");
        return i < 0 ? pdf : pdf.remove(i, pdf.indexOf(')', i) - i);
    };
    EXPECT_EQ(semData(pdfEmBytes(proprio)), semData(bytes));

    const qvrtest::PdfLido deles = qvrtest::LerPdf(pdfEmBytes(qt)), nosso = qvrtest::LerPdf(bytes);
    // The two writers may place spaces and line breaks differently, so runs of white space count
    // as one space.
    EXPECT_EQ(nosso.texto.simplified(), deles.texto.simplified());
    // Comparing the two readings is not enough, since two empty ones would be equal too. This text
    // and the address in the QR code must really be there.
    EXPECT_TRUE(nosso.texto.contains(QStringLiteral("HOMOLOGAÇÃO"))) << nosso.texto.toStdString();
    EXPECT_EQ(nosso.codigos, deles.codigos);
    EXPECT_TRUE(nosso.codigos.contains(url)) << nosso.codigos.toStdString();

    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("cupom.pdf"));
    ASSERT_TRUE(exportarPdf(proprio, arq));
    const QString info = pdfinfo(arq);
    EXPECT_EQ(campoInfo(info, QStringLiteral("Title")), QStringLiteral("Cupom"));
    EXPECT_EQ(campoInfo(info, QStringLiteral("Keywords")), QStringLiteral("nfce; teste"));
    EXPECT_TRUE(tamanhoPaginas(info).startsWith(QStringLiteral("227x"))) << tamanhoPaginas(info).toStdString();
    const QStringList fontes = apoio::rodar(QStringLiteral("pdffonts"), {arq}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines and one line for each of the four faces. A face embedded twice would add a
    // line.
    ASSERT_EQ(fontes.size(), 2 + 4) << fontes.join(QLatin1Char('\n')).toStdString();
    // A subset font's name starts with six capital letters and a plus sign. All three columns must
    // be "yes": embedded, subset and with a Unicode map, the last being what lets the text be
    // copied or searched.
    for (int i = 2; i < fontes.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("[A-Z]{6}\\+\\S+\\s.*\\s+yes\\s+yes\\s+yes\\s+\\d")).match(fontes[i]).hasMatch())
            << fontes[i].toStdString();
    // subsets of the glyphs used: about the size of Qt's writer's PDF of the same pages
    const QByteArray pdfQt = pdfEmBytes(qt);
    // The limit is one and a half times the size of Qt's PDF: 30,000 bytes if Qt's has 20,000.
    // Whole fonts in place of subsets would go far past it.
    EXPECT_LT(bytes.size(), pdfQt.size() * 3 / 2) << bytes.size() << " / " << pdfQt.size();
    // and drawn as Qt's are: every glyph's outline (the accented capitals are made of components)
    const auto tinta = [&](const QByteArray& pdf, const QString& nome) {
        // Draws the PDF with pdftoppm at 200 dots per inch and counts the dark pixels of its first
        // page. A failure to write the file or run the tool gives -1, which the checks after the
        // two calls turn into a failed test.
        const QString entrada = dir.filePath(nome + QStringLiteral(".pdf"));
        QFile f(entrada);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) return -1;
        // Closed before the tool starts, so that no bytes are left in the buffer.
        f.close();
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"), entrada,
                                             dir.filePath(nome)});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
        const QByteArray erros = p.readAllStandardError();
        // pdftoppm can complain about a damaged font or object and still exit with 0, so its error
        // output must be empty too.
        EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
        const QImage img(dir.filePath(nome + QStringLiteral(".png")));
        // Only pixels darker than 128 count, so the box's fill of 220 adds nothing and the number
        // reflects text, lines and code modules.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    const int deQt = tinta(pdfQt, QStringLiteral("qt")), nossa = tinta(bytes, QStringLiteral("nosso"));
    // Stops on a blank page or on the -1 of a failed run before the number is used as a divisor.
    ASSERT_GT(deQt, 1000);
    // The counts may differ by 3 %, so 97,000 to 103,000 for 100,000 of Qt's, which leaves room
    // for edge pixels but not for missing glyphs.
    EXPECT_NEAR(double(nossa) / deQt, 1.0, 0.03) << nossa << " / " << deQt;

    Fonte sublinhada = Fonte::arial(8);
    sublinhada.sublinhado = true;
    b.texto(QStringLiteral("e"), QRectF(0, mm(80), mm(70), mm(5)), QStringLiteral("sublinhado"), sublinhada);
    const Documento comSublinhado = gerar(r);
    // One text the writer does not handle makes it give up the whole document. The flag is still
    // set in r, so the next check shows pdfEmBytes turning to Qt's writer by itself, with no text
    // lost.
    EXPECT_TRUE(pdfDireto(comSublinhado).isEmpty());
    EXPECT_TRUE(qvrtest::TextoDoPdf(pdfEmBytes(comSublinhado)).contains(QStringLiteral("sublinhado")));
}

TEST(Pdf, EscritorProprioGravaOLogotipoUmaVez)
{
    // the logo in every page header is one image object, shown on each page
    auto r = apoio::relatorioVendas(apoio::vendas(300));
    r->pdfProprio = true;
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    r->banda(QStringLiteral("cabecalho"))->imagem(QStringLiteral("logo"), QRectF(mm(170), 0, mm(30), mm(10)), logo);
    const Documento d = gerar(*r);
    ASSERT_GE(d.quantidadePaginas(), 3);
    const QByteArray bytes = pdfDireto(d);
    ASSERT_FALSE(bytes.isEmpty());
    // The count relies on this exact spelling in the bytes, so a change in how the writer spaces
    // its dictionaries changes it too.
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("logo.pdf"));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QStringList lista = apoio::rodar(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arq}).split(u'\n', Qt::SkipEmptyParts);
    // pdfimages lists each showing of an image, not each image: two heading lines, then one line
    // for the logo on each page.
    ASSERT_EQ(lista.size(), 2 + d.quantidadePaginas()) << lista.join(u'\n').toStdString();
    // page, number, type, width, height, colour, components, bits, encoding, interpolation, object
    QSet<QString> objetos;
    for (int i = 2; i < lista.size(); ++i) {
        const QStringList c = lista[i].simplified().split(u' ');
        ASSERT_GE(c.size(), 11) << lista[i].toStdString();
        // The first line, at i = 2, must read "1 0 image 60 30 rgb 3 8": page 1, image 0, 60 x 30
        // pixels, three components of eight bits. Page and image number both grow by one per line.
        EXPECT_EQ(c.mid(0, 8).join(u' '), QStringLiteral("%1 %2 image 60 30 rgb 3 8").arg(i - 1).arg(i - 2)) << lista[i].toStdString();
        // The object number. The set keeps distinct values, so a single one at the end means that
        // the pages share the image.
        objetos.insert(c[10]);
    }
    EXPECT_EQ(objetos.size(), 1);
}
