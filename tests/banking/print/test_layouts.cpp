// The booklet, receipt-on-top, thermal, A5, invoice and service-invoice layouts: every layout's PDF
// read back (page size, ITF of each slip, digitable line and boxes), and the page model of each
// layout's own rules.
#include "apoio_boleto_impressao.h"

using namespace impressaoboleto;

namespace {

// Returns the first primitive drawn for the named item, or nullptr when the page has none. The
// pointer leads into pg.itens, so it is valid only while that page lives.
const report::Primitiva *PrimeiroItem(const report::PaginaModelo &pg, const QString &item)
{
    for (const report::Primitiva &p : pg.itens)
        if (p.item == item) return &p;
    return nullptr;
}

TEST(LayoutsBoleto, EveryLayoutReadBack)
{
    // Each row pairs a layout with an account, the start of the page size in points and the pages
    // expected for two titles. lCarne and lReciboTopo fit both on one page. lFaturaDetal takes
    // three: the first title's front and back, then the second title's front.
    struct Caso {
        RIDOzBolLayOut layout;
        const ContaBanco *conta;
        const char *tamanho;
        int paginas;
    } casos[] = {
        {lPadrao, &kBradesco, "595 x 842", 2},       {lCarne, &kBancoBrasil, "595 x 842", 1},
        {lFatura, &kCaixa, "595 x 842", 2},          {lPadraoEntrega, &kSicredi, "595 x 842", 2},
        {lReciboTopo, &kMercantil, "595 x 842", 1},  {lPadraoEntrega2, &kBradesco, "595 x 842", 2},
        {lFaturaDetal, &kBancoBrasil, "595 x 842", 3}, {lTermica80mm, &kCaixa, "765 x 227", 2},
        {lPadraoPIX, &kSicredi, "595 x 842", 2},     {lPrestaServicos, &kMercantil, "595 x 842", 2},
        {lCarneA5, &kBradesco, "595 x 420", 2},
    };
    for (const Caso &k : casos) {
        // Adds the layout's name to every failure inside the loop, since the same expectations run
        // for all the rows.
        SCOPED_TRACE(NomeMembro(k.layout).toStdString());
        CenarioImpressao c(*k.conta);
        c.motor.LayOut = k.layout;
        // Only the first title asks for a back page. The page counts show that lFaturaDetal alone
        // among these layouts adds one for it.
        c.titulo(QStringLiteral("11"), "150.75").Verso = true;
        c.titulo(QStringLiteral("12"), "99.90", QStringLiteral("João Pereira"));
        const QString arquivo = c.pdf();
        EXPECT_EQ(InfoPdf(arquivo, QStringLiteral("Pages")), QString::number(k.paginas));
        EXPECT_TRUE(InfoPdf(arquivo, QStringLiteral("Page size")).startsWith(QString::fromLatin1(k.tamanho)))
            << InfoPdf(arquivo, QStringLiteral("Page size")).toStdString();
        QStringList codigos;
        // Codes are gathered from all the pages, numbered from 1, because a layout with two slips
        // on a page breaks the match between a title's index and its page.
        for (int p = 1; p <= k.paginas; ++p) codigos << CodigosDaPagina(arquivo, p);
        const QString texto = TextoPdf(arquivo);
        const RIDOzBanco &banco = c.boleto.Banco();
        for (int i = 0; i < 2; ++i) {
            const RIDOzTitulo &t = *c.boleto.ListadeBoletos()[i];
            // The expected texts are built by the bank from the same title, so the test compares
            // what was drawn with the bank's own rules instead of fixed strings.
            const QString barras = banco.MontarCodigoBarras(t);
            EXPECT_TRUE(codigos.contains(QStringLiteral("I2/5:") + barras)) << barras.toStdString() << " em " << codigos.join(u' ').toStdString();
            EXPECT_TRUE(texto.contains(banco.MontarLinhaDigitavel(barras, &t)));
            EXPECT_TRUE(texto.contains(banco.MontarCampoNossoNumero(t)));
            EXPECT_TRUE(texto.contains(banco.MontarCampoCodigoCedente(t)));
            EXPECT_TRUE(texto.contains(t.Sacado().NomeSacado));
            if (k.layout != lTermica80mm) {  // the roll's instructions are too small for the text extractor's lines
                EXPECT_TRUE(texto.contains(QStringLiteral("Referente à nota ") + VIRaUtil::OnlyNumber(t.NumeroDocumento)));
            }
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("Loja Modelo Ltda")));
    }
}

TEST(LayoutsBoleto, BookletAndThermalStubsAndThreeSlipsAPage)
{
    CenarioImpressao c(kBradesco);
    // Four titles are one more than a booklet page holds, which forces a second page. They are
    // instalments 1 to 4 of 12.
    for (int i = 1; i <= 4; ++i) {
        RIDOzTitulo &t = c.titulo(QString::number(i), "10.00");
        t.setTotalParcelas(12);
        t.setParcela(i);
    }
    c.motor.LayOut = lCarne;
    report::Documento d = c.motor.Preparar();
    ASSERT_EQ(d.quantidadePaginas(), 2);
    EXPECT_EQ(d.paginas[0].textosDaBanda(QStringLiteral("RLBand3")).count(QStringLiteral("Recibo do Pagador")), 3);
    QStringList parcelas;
    // The texts are collected in drawing order, an instalment and its total for each slip, so
    // positions 2 and 3 belong to the second slip. Both numbers are padded to three digits: 2 of
    // 12 gives "002 /" and "012".
    for (const report::Primitiva &p : d.paginas[0].itens)
        if (p.item == QLatin1String("txtParcela") || p.item == QLatin1String("txtTotPar")) parcelas << p.texto;
    EXPECT_EQ(parcelas.mid(2, 2), (QStringList{QStringLiteral("002 /"), QStringLiteral("012")}));
    c.motor.LayOut = lTermica80mm;
    d = c.motor.Preparar();
    // The roll takes one title per page, so page index 1 is the second title.
    ASSERT_EQ(d.quantidadePaginas(), 4);
    EXPECT_EQ(TextoItem(d.paginas[1], QStringLiteral("lTertxtParcela")), "002 /");
    EXPECT_EQ(TextoItem(d.paginas[1], QStringLiteral("lTertxtTotPar")), "012");
    EXPECT_EQ(TextoItem(d.paginas[1], QStringLiteral("lTerMemoCedente")).left(16), "Loja Modelo Ltda");
    int qrs = 0;
    // The barcode is also drawn as modules, so it is left out by name. Whatever module drawing
    // remains would be a QR code, and these titles have no PIX payload. The condition is a bool
    // added as 0 or 1.
    for (const report::PaginaModelo &pg : d.paginas)
        for (const report::Primitiva &p : pg.itens) qrs += p.tipo == report::TipoPrimitiva::Modulos && p.item != QLatin1String("lTertxtCodBarras");
    EXPECT_EQ(qrs, 0);

    // A final beneficiary on the first title only: the booklet's memo of the second is empty.
    c.boleto.ListadeBoletos()[0]->Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Garante");
    c.motor.LayOut = lCarne;
    d = c.motor.Preparar();
    QStringList avalistas;
    // The page holds three slips, and the empty memos are skipped, so exactly one text must
    // remain.
    for (const report::Primitiva &p : d.paginas[0].itens)
        if (p.item == QLatin1String("txtNomeSacadorAvalCarne2") && !p.texto.isEmpty()) avalistas << p.texto;
    ASSERT_EQ(avalistas.size(), 1);
    EXPECT_TRUE(avalistas[0].startsWith(QStringLiteral("Garante - CPF")));
}

TEST(LayoutsBoleto, ReceiptOnTopCarteiraAndAddressSize)
{
    struct Caso {
        const ContaBanco *conta;
        const char *modalidade;
        const char *carteira;
    } casos[] = {{&kBancoBrasil, "17", "18/17"}, {&kBancoBrasil, "X1", "18/0"}, {&kBancoBrasil, "", "18"}, {&kSicredi, "1", "1"}};
    for (const Caso &k : casos) {
        CenarioImpressao c(*k.conta);
        c.boleto.Cedente().Modalidade = QString::fromLatin1(k.modalidade);
        // Only the Banco do Brasil rows change the carteira; the Sicredi row keeps the value its
        // scenario came with.
        c.carteira = k.conta == &kBancoBrasil ? QStringLiteral("18") : c.carteira;
        c.titulo(QStringLiteral("1"), "10.00");
        c.motor.LayOut = lReciboTopo;
        EXPECT_EQ(TextoItem(c.motor.Preparar().paginas[0], QStringLiteral("txtCarteiraRecTop1")), k.carteira) << k.modalidade;
    }
    CenarioImpressao c(kBradesco);
    c.motor.LayOut = lReciboTopo;
    c.titulo(QStringLiteral("1"), "10.00");
    // Prepares the page again on each call, so it sees an address changed between two calls.
    const auto fonte = [&] {
        // the prepared page kept while its item is read (the item lives in it)
        const report::PaginaModelo pagina = c.motor.Preparar().paginas[0];
        const report::Primitiva *p = PrimeiroItem(pagina, QStringLiteral("txtEndCedenteRecTop1"));
        // The height is converted from units of 1/96 inch to points of 1/72 inch: 12 units times
        // 72/96 gives 9 points. A missing item gives 0.0, which fails both expectations.
        return p ? p->fonte.alturaUnidades() * 72.0 / 96.0 : 0.0;
    };
    EXPECT_DOUBLE_EQ(fonte(), 9.0);
    c.boleto.Cedente().Logradouro = QStringLiteral("Avenida Presidente Getúlio Vargas, conjunto comercial");
    // The longer street makes the address line drop from 9 to 8 points.
    EXPECT_DOUBLE_EQ(fonte(), 8.0);
}

TEST(LayoutsBoleto, CipAcceptanceBackPageAndServiceInstructions)
{
    // The CIP box: the Bradesco family's on the standard slip; every bank's on the A5 booklet.
    for (const ContaBanco *conta : {&kBradesco, &kBancoBrasil}) {
        CenarioImpressao c(*conta);
        c.boleto.Banco().CIP = QStringLiteral("123");
        RIDOzTitulo &t = c.titulo(QStringLiteral("1"), "10.00");
        t.Aceite = atSim;
        const bool bradesco = conta == &kBradesco;
        EXPECT_EQ(TextoItem(c.motor.Preparar().paginas[0], QStringLiteral("txtCIP3")), bradesco ? "123" : "");
        c.motor.LayOut = lCarneA5;
        // The page is copied out of the document, which is a temporary and is gone at the end of
        // this statement.
        const report::PaginaModelo pg = c.motor.Preparar().paginas[0];
        EXPECT_EQ(TextoItem(pg, QStringLiteral("txtCIP2CA5")), "123");
        EXPECT_EQ(TextoItem(pg, QStringLiteral("txtAceite2CA5")), "S");
    }
    // The back page only for the titles with Verso, alternating in one batch.
    CenarioImpressao c(kBradesco);
    c.boleto.Cedente().FantasiaCedente = QStringLiteral("Loja Modelo");
    c.titulo(QStringLiteral("1"), "10.00").Verso = true;
    // The reference is kept for the second half of the test. The list holds pointers, so adding
    // the third title does not move this one.
    RIDOzTitulo &sem = c.titulo(QStringLiteral("2"), "0");
    c.titulo(QStringLiteral("3"), "30.00").Verso = true;
    c.boleto.ListadeBoletos()[0]->Detalhamento = QStringList{QStringLiteral("Mensalidade 05/2024")};
    c.motor.LayOut = lFaturaDetal;
    const report::Documento d = c.motor.Preparar();
    // Five pages for three titles: indexes 0 and 1 are the first title's front and back, 2 is the
    // second title's only page, and 3 and 4 are the third title's front and back.
    ASSERT_EQ(d.quantidadePaginas(), 5);
    const QStringList comVerso{QStringLiteral("rlVerso")};
    for (int p : {1, 4}) EXPECT_EQ(d.ordemDasBandas(p).filter(QStringLiteral("rlVerso")), comVerso) << p;
    EXPECT_TRUE(d.ordemDasBandas(2).filter(QStringLiteral("rlVerso")).isEmpty());
    EXPECT_EQ(TextoItem(d.paginas[0], QStringLiteral("txtDetalhamento")), "Mensalidade 05/2024");
    // The second title has no detail text, so anything here would have been carried over from the
    // first.
    EXPECT_TRUE(TextoItem(d.paginas[2], QStringLiteral("txtDetalhamento")).isEmpty());
    EXPECT_EQ(TextoItem(d.paginas[1], QStringLiteral("txtDestinatarioNome")), "Maria Souza");
    // A zero value: empty boxes on the receipt and slip, "R$ 0,00" in the head.
    EXPECT_TRUE(TextoItem(d.paginas[2], QStringLiteral("txtValorDocumentoRecPagDet")).isEmpty());
    EXPECT_TRUE(TextoItem(d.paginas[2], QStringLiteral("txtValorDocumentoDet")).isEmpty());
    EXPECT_EQ(TextoItem(d.paginas[2], QStringLiteral("txtValorDocumentoTopDet")), "R$ 0,00");

    // The service invoice: the loose instructions after the standard messages, empty ones skipped;
    // values with "." thousands and "," decimals whatever the machine's locale.
    sem.Instrucao1 = QStringLiteral("Protestar após 5 dias");
    // Instrucao2 stays empty, so the third instruction must follow the first with a single line
    // break.
    sem.Instrucao3 = QStringLiteral("Não conceder desconto");
    sem.setValorDocumento(Currency::fromString(QStringLiteral("1234.5")));
    sem.ValorDesconto = Currency::fromString(QStringLiteral("1000"));
    c.motor.LayOut = lPrestaServicos;
    // This layout prints one page per title, so page index 1 is the title changed above.
    const report::Documento s = c.motor.Preparar();
    const QString instrucoes = TextoItem(s.paginas[1], QStringLiteral("txtInstrucoesServicos"));
    EXPECT_TRUE(instrucoes.startsWith(QStringLiteral("Referente à nota 2\n"))) << instrucoes.toStdString();
    EXPECT_TRUE(instrucoes.endsWith(QStringLiteral("\nProtestar após 5 dias\nNão conceder desconto"))) << instrucoes.toStdString();
    EXPECT_EQ(TextoItem(s.paginas[1], QStringLiteral("txtValorDocumentoTopServicos")), "1.234,50");
    EXPECT_EQ(TextoItem(s.paginas[1], QStringLiteral("txtDescontoTopServicos")), "1.000,00");
    EXPECT_TRUE(TextoItem(s.paginas[1], QStringLiteral("txtUsoBancoServicos")).isEmpty());
}

}  // namespace
