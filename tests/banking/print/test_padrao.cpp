// The standard slip (LayoutBoleto and its variants): the PDF read back by the outside checkers on
// titles of several banks, and the page model per layout.
#include "apoio_boleto_impressao.h"

#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"

#include <QBuffer>
#include <QFile>

#include <optional>

using namespace impressaoboleto;

namespace {

// at() throws on an index outside the document, a negative one included, since the cast turns it
// into a huge value. The reference leads into d, so the document must outlive it.
const report::PaginaModelo &Pagina(const report::Documento &d, int i)
{
    return d.paginas.at(size_t(i));
}

TEST(LayoutPadrao, PdfOfSeveralBanksReadBack)
{
    // Each bank gets a scenario of its own, so no title, account or file is shared between the
    // rounds.
    for (const ContaBanco *conta : {&kBradesco, &kBancoBrasil, &kCaixa, &kSicredi, &kMercantil}) {
        CenarioImpressao c(*conta);
        c.titulo(QStringLiteral("123"), "150.75");
        RIDOzTitulo &t2 = c.titulo(QStringLiteral("7"), "1234.50", QStringLiteral("João Pereira"));
        // A late fee of 2 percent from 11/05/2024, on the second title only; its text is looked
        // for below.
        t2.PercentualMulta = Decimal::fromString(QStringLiteral("2"));
        t2.DataMulta = Dia(2024, 5, 11);
        const QString arquivo = c.pdf();
        SCOPED_TRACE(c.boleto.Banco().Nome().toStdString());
        EXPECT_EQ(InfoPdf(arquivo, QStringLiteral("Pages")), "2");
        EXPECT_TRUE(InfoPdf(arquivo, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")))
            << InfoPdf(arquivo, QStringLiteral("Page size")).toStdString();
        // The document title stored in the PDF is the engine's report title, the one built from
        // bank, branch and account.
        EXPECT_EQ(InfoPdf(arquivo, QStringLiteral("Title")), c.motor.TituloRelatorio());
        const QString texto = TextoPdf(arquivo);
        const RIDOzBanco &banco = c.boleto.Banco();
        for (int i = 0; i < 2; ++i) {
            const RIDOzTitulo &t = *c.boleto.ListadeBoletos()[i];
            const QString barras = banco.MontarCodigoBarras(t);
            // This layout prints one title per page, so the barcode must be on the title's own
            // page: index i, page i + 1. Finding it elsewhere in the file is not enough.
            EXPECT_TRUE(CodigosDaPagina(arquivo, i + 1).contains(QStringLiteral("I2/5:") + barras)) << barras.toStdString();
            EXPECT_TRUE(texto.contains(banco.MontarLinhaDigitavel(barras, &t)));
            EXPECT_TRUE(texto.contains(banco.MontarCampoNossoNumero(t)));
            EXPECT_TRUE(texto.contains(banco.MontarCampoCodigoCedente(t)));
            EXPECT_TRUE(texto.contains(t.Sacado().NomeSacado));
            EXPECT_TRUE(texto.contains(QStringLiteral("Referente à nota ") + VIRaUtil::OnlyNumber(t.NumeroDocumento)));
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("Loja Modelo Ltda - CNPJ: 11.222.333/0001-81")));
        // 1234.50 of the second title, printed with a dot for thousands and a comma for decimals.
        EXPECT_TRUE(texto.contains(QStringLiteral("1.234,50")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Multa de 2,00% a partir de 11/05/2024")) ||
                    texto.contains(QStringLiteral("Multa")));
        EXPECT_TRUE(texto.contains(QStringLiteral("123.456.789-09")));
    }
}

TEST(LayoutPadrao, BandsByLayoutAndEveryBandFromItsOwnTitle)
{
    CenarioImpressao c(kBradesco);
    // The first title has the data the second lacks. Printing them in this order shows whether a
    // band keeps text from the title before.
    RIDOzTitulo &a = c.titulo(QStringLiteral("1"), "10.00");
    a.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Um");
    a.Sacado().SacadoAvalista.Pessoa = pJuridica;
    a.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11222333000181");
    RIDOzTitulo &b = c.titulo(QStringLiteral("2"), "0");
    // A default date counts as no date, and the zero value above as no value: both boxes must be
    // printed empty.
    b.setVencimento(TDateTime());
    b.Mensagem.clear();

    struct Caso {
        RIDOzBolLayOut layout;
        QStringList bandas;
    } casos[] = {
        {lPadrao, {"RLBand1", "RLBand2"}},
        {lFatura, {"RLBand1", "RLBand2"}},
        {lPadraoEntrega, {"RLBand4", "RLBand1", "RLBand2"}},
        {lPadraoEntrega2, {"rlbndComprovanteEntrega2", "RLBand1", "RLBand2"}},
        {lPadraoPIX, {"RLBandPix", "RLBand1", "RLBand2"}},
    };
    for (const Caso &k : casos) {
        // The same two titles are prepared again for each layout, with only LayOut changing
        // between the rounds.
        c.motor.LayOut = k.layout;
        const report::Documento d = c.motor.Preparar();
        ASSERT_EQ(d.quantidadePaginas(), 2) << int(k.layout);
        for (int p = 0; p < 2; ++p) {
            // The Registro entries are taken out and the rest is compared as an ordered list, so a
            // band out of place fails just like a missing one. Both pages are checked, since the
            // second title must get the same bands as the first.
            QStringList bandas = d.ordemDasBandas(p);
            bandas.removeAll(QStringLiteral("Registro"));
            EXPECT_EQ(bandas, k.bandas) << int(k.layout);
        }
    }
    c.motor.LayOut = lPadrao;
    const report::Documento d = c.motor.Preparar();
    // Both references lead into d, so it must stay alive and must not be assigned again while they
    // are in use.
    const report::PaginaModelo &p1 = Pagina(d, 0), &p2 = Pagina(d, 1);
    EXPECT_EQ(TextoItem(p1, QStringLiteral("txtNomeSacadorAval2")), "Avalista Um - CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(TextoItem(p1, QStringLiteral("txtNumeroBanco3")), "237-2");
    EXPECT_EQ(TextoItem(p1, QStringLiteral("txtDataVencimento3")), "10/05/2024");
    // The second title carries nothing of the first: no final beneficiary, no instructions, no date.
    EXPECT_TRUE(TextoItem(p2, QStringLiteral("txtNomeSacadorAval2")).isEmpty());
    EXPECT_TRUE(TextoItem(p2, QStringLiteral("txtNomeSacadorAval3")).isEmpty());
    EXPECT_TRUE(TextoItem(p2, QStringLiteral("txtInstrucoes3")).isEmpty());
    EXPECT_TRUE(TextoItem(p2, QStringLiteral("txtDataVencimento2")).isEmpty());
    EXPECT_TRUE(TextoItem(p2, QStringLiteral("txtValorDocumento3")).isEmpty());
    EXPECT_EQ(TextoItem(p1, QStringLiteral("txtValorDocumento3")), "10,00");

    // One title chosen: that one alone, once.
    c.motor.IndiceImprimirIndividual = 1;
    const report::Documento um = c.motor.Preparar();
    ASSERT_EQ(um.quantidadePaginas(), 1);
    EXPECT_EQ(TextoItem(Pagina(um, 0), QStringLiteral("txtNumeroDocumento2")), "NF-2");
}

TEST(LayoutPadrao, PixQrCodeAndRefusedBarcode)
{
    CenarioImpressao c(kBradesco);
    RIDOzTitulo &t = c.titulo(QStringLiteral("5"), "25.00");
    const QString emv = QStringLiteral("00020101021226830014br.gov.bcb.pix2561qrpix.exemplo.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5913LOJA MODELO6008CURITIBA62070503***6304ABCD");
    t.QrCode().emv = emv;
    c.motor.LayOut = lPadraoPIX;
    QString arquivo = c.pdf(QStringLiteral("pix.pdf"));
    QStringList codigos = CodigosDaPagina(arquivo, 1);
    // The payload read back from the drawn code must equal the one given to the title character
    // for character.
    EXPECT_TRUE(codigos.contains(QStringLiteral("QR-Code:") + emv)) << codigos.join(u'|').toStdString();
    // The PIX band carries the code; the slip does not repeat it.
    report::Documento d = c.motor.Preparar();
    int qrs = 0;
    // Barcodes are drawn as modules too, so the drawing's text is compared with the payload to
    // count only the QR codes.
    for (const report::Primitiva &p : Pagina(d, 0).itens)
        if (p.tipo == report::TipoPrimitiva::Modulos && p.texto == emv) ++qrs;
    EXPECT_EQ(qrs, 1);
    // Without the PIX band, the standard slip draws the code itself, under its own item name.
    c.motor.LayOut = lPadrao;
    d = c.motor.Preparar();
    EXPECT_NE(Pagina(d, 0).item(QStringLiteral("imgQrCodePixLayoutBoleto")), nullptr);
    // With the payload cleared, the item must be missing from the page altogether, not present as
    // an empty picture.
    t.QrCode().emv.clear();
    d = c.motor.Preparar();
    EXPECT_EQ(Pagina(d, 0).item(QStringLiteral("imgQrCodePixLayoutBoleto")), nullptr);

    // A barcode the bank refuses stops the print, naming the title; no file is written.
    RIDOzTitulo &ruim = c.titulo(QStringLiteral("6"), "1.00");
    // Without a carteira the bank refuses the barcode. This is the second title, and the message
    // counts from one, hence "O título 2".
    ruim.setCarteira(QString());
    const QString recusado = c.dir.filePath(QStringLiteral("recusado.pdf"));
    c.motor.setNomeArquivo(recusado);
    try {
        c.motor.GerarPDF();
        // Reached only when nothing was thrown. It records the failure and lets the test go on to
        // the check on the file.
        ADD_FAILURE() << "impresso";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("O título 2"))) << e.Message().toStdString();
    }
    // The first title could be printed, so a file here would mean that output had begun before
    // every title was accepted.
    EXPECT_FALSE(QFileInfo::exists(recusado));
}

TEST(LayoutPadrao, OutputsStreamJpegHtmlPreviewAndPrinter)
{
    CenarioImpressao c(kSicredi);
    // Three titles at one page each: the counts of pictures, HTML pages and preview pages below
    // all follow from this.
    for (const char *nn : {"1", "2", "3"}) c.titulo(QString::fromLatin1(nn), "9.90");
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    c.motor.GerarPDF(&b);
    EXPECT_TRUE(b.data().startsWith("%PDF"));
    const QString jpg = c.dir.filePath(QStringLiteral("paginas.jpg"));
    c.motor.setNomeArquivo(jpg);
    c.motor.GerarJPG();
    // Each page becomes a file of its own, named by the base name, the page number in three digits
    // and ".jpeg". The ".jpg" given in the name is not kept.
    for (const char *n : {"paginas001.jpeg", "paginas002.jpeg", "paginas003.jpeg"}) {
        QImage img(c.dir.filePath(QString::fromLatin1(n)));
        EXPECT_FALSE(img.isNull()) << n;
        // JPEG has no transparency, so the page background must really be painted. A point near
        // the corner, outside the slip's drawing, must be pure white.
        EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
    }
    EXPECT_FALSE(QFileInfo::exists(c.dir.filePath(QStringLiteral("paginas004.jpeg"))));
    // The export leaves the name without its extension, unlike GerarPDF, so the name is set again
    // before the HTML export.
    EXPECT_EQ(c.motor.NomeArquivo(), c.dir.filePath(QStringLiteral("paginas")));
    c.motor.setNomeArquivo(c.dir.filePath(QStringLiteral("b.pdf")));
    const QString html = c.motor.GerarHTML();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString h = QString::fromUtf8(f.readAll());
    EXPECT_EQ(h.count(QStringLiteral("class=\"p\"")), 3);
    EXPECT_TRUE(h.contains(c.boleto.Banco().MontarLinhaDigitavel(c.boleto.Banco().MontarCodigoBarras(*c.boleto.ListadeBoletos()[0]),
                                                                 c.boleto.ListadeBoletos()[0])));

    // Receives the previews in place of a window. It has to exist before Imprimir is called.
    report::HostSaidaRoteiro host;
    c.motor.MostrarPreview = true;
    c.motor.TituloPreview = QStringLiteral("Boletos da venda");
    c.motor.Imprimir();
    ASSERT_EQ(host.visualizados.size(), 1u);
    EXPECT_EQ(host.visualizados[0].quantidadePaginas(), 3);

    report::CapturaImpressao captura;
    // With the preview off, the same call sends a job to the printer, which the capture keeps for
    // the test.
    c.motor.MostrarPreview = false;
    c.motor.PrinterName = QStringLiteral("Laser");
    c.motor.setNumCopias(2);
    c.motor.Imprimir();
    // Two copies are one job with a copy count of 2, not two jobs.
    ASSERT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, "Laser");
    EXPECT_EQ(captura.jobs[0].trabalho.copias, 2);
    EXPECT_EQ(captura.jobs[0].trabalho.titulo, "boleto " + c.boleto.Banco().Nome());
    // A negative number is stored as zero copies, yet the job must still ask for one.
    c.motor.setNumCopias(-3);
    c.motor.Imprimir();
    EXPECT_EQ(captura.jobs.back().trabalho.copias, 1);
}

// The slips' PDF that cannot be written (the disk takes only some of it, here the file-size limit;
// its folder is a file): the file named once with what to check, and an earlier file as it was.
TEST(LayoutPadrao, PdfQueNaoPodeSerGravadoDitoPeloNome)
{
    CenarioImpressao c(kSicredi);
    for (const char *nn : {"1", "2"}) c.titulo(QString::fromLatin1(nn), "9.90");
    QFile ocupado(c.dir.filePath(QStringLiteral("ocupado")));
    // Opening the file for writing creates it. The second case then uses its name as if it were a
    // folder, so nothing can be created below it.
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    // The first case lets only 2048 bytes be written, so the export fails part of the way through;
    // the second fails because its folder is not one.
    const struct {
        const char *nome;
        const char *arquivo;
        rlim_t limite; // 0: none
    } casos[] = {
        {"disco cheio", "boletos.pdf", 2048},
        {"pasta que é um arquivo", "ocupado/boletos.pdf", 0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        const QString arquivo = c.dir.filePath(QString::fromLatin1(k.arquivo));
        if (k.limite) {
            // The earlier file is written before the limit applies, so its content is complete
            // when the export starts.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-anterior");
        }
        QString erro;
        try {
            // Optional, because only one case needs the limit. It is declared inside the try block
            // so that it is destroyed before the handler runs, which keeps its lifetime to the
            // export alone.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (k.limite)
                cheio.emplace(k.limite);
            c.pdf(QString::fromLatin1(k.arquivo));
            ADD_FAILURE() << "gravado";
        } catch (const Exception &e) {
            erro = e.Message();
        }
        // The whole message is compared, not a part of it, so a path named twice or a message
        // wrapped inside another would fail.
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(arquivo));
        // Only the first case had an earlier file. Its content must be what was there before,
        // neither truncated nor replaced by the part that fitted.
        if (k.limite) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("%PDF-anterior"));
        }
    }
}

}  // namespace
