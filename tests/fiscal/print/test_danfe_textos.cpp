// The DANFE base classes: the link to the NF-e component, the unimplemented prints, the PDF
// sub-folder and the text builders of the item lines and of the additional data.
#include "apoio_danfe.h"

#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/danfe/formatos.h"

#include <gtest/gtest.h>

using namespace apoiodanfe;
using nfefix::C;
using nfefix::D;

namespace {

// A component of another kind, used only to be refused by SetVIRaNFe.
class OutroComponente : public TComponenteDFe {};

TEST(DANFeClasses, LigacaoComOComponenteNFe)
{
    RIDOzNFeDANFeRL danfe;
    OutroComponente outro;
    try {
        // The setter accepts the common base type, so a wrong component compiles and is refused
        // only at run time, by exception. FAIL() is reached only if nothing was thrown.
        danfe.SetVIRaNFe(&outro);
        FAIL();
    } catch (const ERIDOzNFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("VIRaDANFE.NFE deve ser do tipo RIDOzNFe"));
    }
    // The refused call must leave no half-made link behind.
    EXPECT_EQ(danfe.VIRaNFe(), nullptr);
    // Held by pointer so that it can be destroyed in the middle of the test, while danfe is still
    // alive.
    auto a = std::make_unique<NFeTeste>();
    NFeTeste b;
    danfe.SetVIRaNFe(a.get());
    EXPECT_EQ(a->DANFE(), &danfe);
    // The link is one to one and is kept at both ends: moving danfe to b must also clear the
    // pointer that a held, or a would go on pointing to a DANFE that is no longer its own.
    danfe.SetVIRaNFe(&b);
    EXPECT_EQ(a->DANFE(), nullptr);
    EXPECT_EQ(b.DANFE(), &danfe);
    a->SetDANFE(&danfe);  // the other side links back
    EXPECT_EQ(danfe.VIRaNFe(), a.get());
    EXPECT_EQ(b.DANFE(), nullptr);
    a.reset();  // removal clears the link
    EXPECT_EQ(danfe.VIRaNFe(), nullptr);
}

TEST(DANFeClasses, ImpressoesNaoImplementadasECancelado)
{
    RIDOzNFeDANFeRL danfe;
    // The base print raises an error that names both the method and the concrete class, so the
    // text depends on the object it is called on.
    try {
        danfe.ImprimirDANFEResumido();
        FAIL();
    } catch (const ERIDOzNFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ImprimirDANFEResumido não implementado em: RIDOzNFeDANFeRL"));
    }
    // a failing cancelled print leaves the flag off
    danfe.SetPathPDF(QStringLiteral("/proc/nao/pode"));
    // Stands in for a print that breaks halfway. It copies NFeCancelada before throwing, because
    // that is the only moment when the flag can be seen on.
    class Falha : public RIDOzNFeDANFeRL {
    public:
        bool visto = false;
        void ImprimirDANFE(TNFe*) override { visto = NFeCancelada; throw Exception(QStringLiteral("falhou")); }
    } f;
    // The error must reach the caller, and the flag must be on during the print and off
    // afterwards. A flag left on would mark the next, valid note as cancelled.
    EXPECT_THROW(f.ImprimirDANFECancelado(), Exception);
    EXPECT_TRUE(f.visto);
    EXPECT_FALSE(f.NFeCancelada);
}

TEST(DANFeClasses, OpcoesAmarradas)
{
    RIDOzNFeDANFeRL d;
    // The EAN option holds only in landscape. Going to portrait clears it, and setting it in
    // portrait is ignored without an error, so the orientation has to be set first.
    d.SetTipoDANFE(tiPaisagem);
    d.SetExibeEAN(true);
    EXPECT_TRUE(d.ExibeEAN());
    d.SetTipoDANFE(tiRetrato);
    EXPECT_FALSE(d.ExibeEAN());
    d.SetExibeEAN(true);
    EXPECT_FALSE(d.ExibeEAN());
    // The custom percentage is kept only under ptPersonalizado. In another mode the 5 is dropped
    // and reads back as 0, and leaving ptPersonalizado also resets it, so the mode must be set
    // before the value.
    d.SetTributosPercentual(ptValorNF);
    d.SetTributosPercentualPersonalizado(5);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
    d.SetTributosPercentual(ptPersonalizado);
    d.SetTributosPercentualPersonalizado(5);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 5);
    d.SetTributosPercentual(ptValorProdutos);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
    RIDOzNFeDANFCEClass c;
    // The two layouts exclude each other, and the last one switched on wins.
    c.SetImprimeEmUmaLinha(true);
    c.SetImprimeEmDuasLinhas(true);
    EXPECT_FALSE(c.ImprimeEmUmaLinha());
    EXPECT_TRUE(c.ImprimeEmDuasLinhas());
}

TEST(DANFeClasses, SubpastaDoPdf)
{
    RIDOzNFeDANFeRL d;
    // With no component linked there is nothing to build folders from, so the base path comes back
    // untouched.
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/pdf/")), QStringLiteral("/pdf/"));
    NFeTeste nfe;
    auto doc = documento(QStringLiteral("nfe-simples"));
    nfe.notas.push_back(doc.get());
    d.SetVIRaNFe(&nfe);
    // The folders are the CNPJ, the document kind and the year and month, joined without doubling
    // the slash that the base path already ends with.
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/pdf/")), QStringLiteral("/pdf/12345678000195/NFe/202601"));
    nfe.literal = true;
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/pdf/")), QStringLiteral("/pdf/12345678000195/NFe/202601/NFe"));
}

TEST(DANFeClasses, TextosDasLinhasDeItem)
{
    RIDOzNFeDANFeRL d;
    auto n = documento(QStringLiteral("nfe-simples"));
    // A reference into the note: the edits below are what the builders read.
    TDetCollectionItem& it = *n->Det.Items(0);
    it.infAdProd = QStringLiteral("a;b");
    it.Prod.xPed = QStringLiteral("P1");
    it.Prod.nItemPed = QStringLiteral("7");
    const QString x = it.Prod.xProd;
    // A ";" inside the item's additional text marks a line break, so "a;b" takes two lines under
    // the description.
    EXPECT_EQ(d.ManterXProd(*n, 0), x + QStringLiteral("\r\na\r\nb"));
    d.ImprimeXPedNItemPed = true;
    EXPECT_EQ(d.ManterXProd(*n, 0), x + QStringLiteral("\r\na\r\nb\r\nN.Pedido = P1  N.Item = 7"));
    d.QuebraLinhaEmDetalhamentos = false;
    // With line breaks off, the same pieces are joined by " - " and the item stays on one line.
    EXPECT_EQ(d.ManterXProd(*n, 0), x + QStringLiteral(" - a - b - N.Pedido = P1  N.Item = 7"));
    // Additional text that is printed separately must not appear in the description as well.
    d.ExibeInforAdicProduto = infSeparadamente;
    d.ImprimeXPedNItemPed = false;
    EXPECT_EQ(d.ManterXProd(*n, 0), x);
    // An index past the last item gives an empty text.
    EXPECT_EQ(d.ManterXProd(*n, 99), QString());

    d.ImprimeCodigoEan = true;
    // "SEM GTIN" says that the product has no bar code, so the internal code is used instead. Both
    // codes are trimmed.
    EXPECT_EQ(d.ManterCodigo(QStringLiteral("SEM GTIN"), QStringLiteral(" 12 ")), QStringLiteral("12"));
    EXPECT_EQ(d.ManterCodigo(QStringLiteral(" 789 "), QStringLiteral("12")), QStringLiteral("789"));
    d.ImprimeCodigoEan = false;
    EXPECT_EQ(d.ManterCodigo(QStringLiteral("789"), QStringLiteral("12")), QStringLiteral("12"));
    // The number of digits picks the label and the mask: 11 for CPF, 14 for CNPJ. An empty
    // document gives no label at all.
    EXPECT_EQ(d.TrataDocumento(QStringLiteral("12345678909")), QStringLiteral(" CPF: 123.456.789-09"));
    EXPECT_EQ(d.TrataDocumento(QStringLiteral("12345678000195")), QStringLiteral(" CNPJ: 12.345.678/0001-95"));
    EXPECT_EQ(d.TrataDocumento(QString()), QString());
    // A zero second quantity adds no second line; the unit price below follows the same rule.
    EXPECT_EQ(d.ManterQuantidades(C("2"), C("0")), QStringLiteral("2,00"));
    EXPECT_EQ(d.ManterQuantidades(C("2"), C("24")), QStringLiteral("2,00\r\n24,00"));
    EXPECT_EQ(d.ManterUnidades(QStringLiteral(" CX "), QStringLiteral(" UN")), QStringLiteral("CX\r\nUN"));
    EXPECT_EQ(d.ManterValoresUnitarios(D("10"), D("0")), QStringLiteral("10,00"));
    EXPECT_EQ(d.ManterVprod(C("100"), C("10")), QStringLiteral("100,00"));
    d.ImprimeTotalLiquido = true;
    EXPECT_EQ(d.ManterVprod(C("100"), C("10")), QStringLiteral("90,00"));
    EXPECT_EQ(d.ManterdvTotTrib(C("4.5")), QStringLiteral("0,00"));
    // Simples Nacional prints the CSOSN, except when the CST is 61, which takes precedence. The
    // normal regime prints the CST.
    EXPECT_EQ(d.ManterCst(crtSimplesNacional, csosn102, cst00), QStringLiteral("102"));
    EXPECT_EQ(d.ManterCst(crtSimplesNacional, csosn102, cst61), QStringLiteral("61"));
    EXPECT_EQ(d.ManterCst(crtRegimeNormal, csosn102, cst20), QStringLiteral("20"));
    d.ImprimeNomeFantasia = true;
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("B"));
    EXPECT_EQ(d.ManterNomeImpresso(QStringLiteral("A"), QString()), QStringLiteral("A"));
}

TEST(DANFeClasses, Numeros)
{
    RIDOzNFeDANFeRL d;
    EXPECT_EQ(d.ManterVDesc(C("10"), D("50"), C("2")), Decimal::fromInt(10));
    d.ImprimeDescPorPercentual = true;
    // The gross value is 50 x 2 = 100, so amount and percentage are both 10 here. A zero quantity
    // leaves no gross value to divide by, and the result is zero.
    EXPECT_EQ(d.ManterVDesc(C("10"), D("50"), C("2")), Decimal::fromInt(10));  // 10 of 100
    EXPECT_EQ(d.ManterVDesc(C("10"), D("50"), C("0")), Decimal());
    // The base follows the percentage mode: 5 over the second argument, 50, is 10%. Under
    // ptValorNF it is 5 over the third, 100, which is 5%.
    EXPECT_EQ(d.ManterVTribPerc(C("5"), C("50"), C("100")), Decimal::fromInt(10));
    EXPECT_EQ(d.ManterVTribPerc(C("5"), C("0"), C("100")), Decimal());  // no division by a zero base
    d.SetTributosPercentual(ptValorNF);
    EXPECT_EQ(d.ManterVTribPerc(C("5"), C("50"), C("100")), Decimal::fromInt(5));
    EXPECT_EQ(d.ManterVTribPerc(C("5"), C("50"), C("0")), Decimal());
    const std::tuple<TpcnImprimeDescAcrescItem, const char*, bool> casos[] = {
        {idaiSempre, "0", true}, {idaiNunca, "5", false}, {idaiComValor, "0", false}, {idaiComValor, "0.01", true}};
    for (auto [modo, valor, esperado] : casos) {
        d.ImprimeDescAcrescItem = modo;
        EXPECT_EQ(d.ManterColunaDesconto(C(valor)), esperado) << int(modo) << valor;
    }
}

TEST(DANFeClasses, DetalhesEspecificos)
{
    RIDOzNFeDANFeRL d;
    auto n = documento(QStringLiteral("nfe-veiculo-medicamento-arma"));
    const QString veiculo = d.ManterVeiculos(*n, 0);
    // The block opens with its own line break because it is made to follow other text of the item.
    EXPECT_TRUE(veiculo.startsWith(QStringLiteral("\r\nCHASSI: "))) << veiculo.toStdString();
    EXPECT_TRUE(veiculo.contains(QStringLiteral("ANO DE FABRICAÇÃO: "))) << veiculo.toStdString();
    EXPECT_FALSE(veiculo.contains(QStringLiteral("POTÊNCIA")));
    // The chassis decides whether there is a vehicle block: without it nothing is printed, even if
    // other vehicle fields are filled.
    n->Det.Items(0)->Prod.veicProd.chassi.clear();
    EXPECT_EQ(d.ManterVeiculos(*n, 0), QString());
    EXPECT_TRUE(d.ManterMedicamentos(*n, 1).contains(QStringLiteral("C.P. ANVISA 1234567890123"))) << d.ManterMedicamentos(*n, 1).toStdString();
    EXPECT_TRUE(d.ManterArma(*n, 2).contains(QStringLiteral("TIPO DE ARMA: "))) << d.ManterArma(*n, 2).toStdString();
    auto comb = documento(QStringLiteral("nfe-combustivel"));
    EXPECT_TRUE(d.ManterCombustivel(*comb, 0).contains(QStringLiteral("CÓD. PRODUTO ANP: "))) << d.ManterCombustivel(*comb, 0).toStdString();
    d.ImprimeDetalhamentoEspecifico = false;
    EXPECT_FALSE(d.ManterinfAdProd(*comb, 0).contains(QStringLiteral("ANP")));
}

TEST(DANFeClasses, DadosAdicionais)
{
    RIDOzNFeDANFeRL d;
    TNFe n;
    n.InfAdic.infAdFisco = QStringLiteral("x");
    n.InfAdic.infCpl = QStringLiteral("c1;c2");
    // The separator is added only when the text does not already end in ";", which avoids an empty
    // line later.
    EXPECT_EQ(d.ManterInfAdFisco(n), QStringLiteral("x; "));
    n.InfAdic.infAdFisco = QStringLiteral("x;");
    EXPECT_EQ(d.ManterInfAdFisco(n), QStringLiteral("x;"));
    for (const char* p : {"P1", "P2"}) n.InfAdic.procRef.New()->nProc = QString::fromLatin1(p);
    const QString proc = d.ManterProcreferenciado(n);
    EXPECT_TRUE(proc.startsWith(QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: P1 - ORIGEM: ")));
    EXPECT_TRUE(proc.contains(QStringLiteral(";PROCESSO OU ATO CONCESSÓRIO Nº: P2")));
    EXPECT_TRUE(proc.endsWith(QStringLiteral("; ")));
    n.Ide.tpEmis = teDPEC;
    // The emission type selects the notice. DPEC also carries the start time and the reason, which
    // are blank here because the note does not set them.
    EXPECT_EQ(d.ManterContingencia(n), QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
                                                      "BRASIL;DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"));
    n.Ide.tpEmis = teFSDA;
    EXPECT_EQ(d.ManterContingencia(n), QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;"));
    autorizar(n);
    // The protocol line depends on the emission type too: the same authorised note prints it under
    // teFSDA and leaves it out under teNormal.
    EXPECT_EQ(d.ManterProtocolo(n), QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135260000012345 15/01/2026 10:31:05;"));
    n.Ide.tpEmis = teNormal;
    EXPECT_EQ(d.ManterProtocolo(n), QString());
    // every ";" ends a line
    const QString t = d.ManterInformacoesDadosAdicionais(n);
    QString procLinhas = proc;
    procLinhas.replace(u';', QStringLiteral("\r\n"));
    // The order is tax authority text, referenced processes, complementary text. The last piece
    // gets no closing break.
    EXPECT_EQ(t, QStringLiteral("x\r\n") + procLinhas + QStringLiteral("c1\r\nc2"));
    // the contingency notice is never glued to the complementary text: it starts its own line
    for (const char* cpl : {"c1;c2", "c1;c2;", "c1;c2\r\n", ""}) {
        TNFe cont;
        cont.InfAdic.infCpl = QString::fromLatin1(cpl);
        cont.Ide.tpEmis = teContingencia;
        const QString aviso = QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n");
        const QString antes = QString::fromLatin1(cpl).replace(u';', QStringLiteral("\r\n"));
        // "c1;c2" needs a break added before the notice; "c1;c2;" already ends in one and must not
        // get a second; an empty text puts the notice on the first line.
        const QString esperado = antes.isEmpty() ? aviso : (antes.endsWith(u'\n') ? antes : antes + QStringLiteral("\r\n")) + aviso;
        EXPECT_EQ(d.ManterInformacoesDadosAdicionais(cont), esperado) << cpl;
    }
    // referenced documents and payments
    TNFe r;
    // Digits 21 and 22 of a key are the document model: 55 is NF-e, 65 is NFC-e and 57 is CT-e.
    // The label is taken from them, as both NF-e and NFC-e arrive in refNFe.
    r.Ide.NFref.New()->refNFe = QStringLiteral("35251298765432000198550010000012341000012346");
    r.Ide.NFref.New()->refNFe = QStringLiteral("35251298765432000198650010000012341000012346");
    r.Ide.NFref.New()->refNFe = QStringLiteral("35251298765432000198550010000012351000012346");
    r.Ide.NFref.New()->refCTe = QStringLiteral("35251298765432000198570010000012341000012346");
    // the keys' groups are joined by non-breaking spaces: no line cuts a key
    const QString comoImpresso = d.ManterDocreferenciados(r);
    EXPECT_TRUE(comoImpresso.startsWith(QStringLiteral("NFe Ref.:(3525") + QChar(0x00A0) + QStringLiteral("1298")));
    const QString refs = QString(comoImpresso).replace(QChar(0x00A0), u' ');
    EXPECT_TRUE(refs.startsWith(QStringLiteral("NFe Ref.:(3525 1298")));
    EXPECT_TRUE(refs.contains(QStringLiteral("), NFCe Ref.:(")));
    // The second NF-e key is listed without repeating its label.
    EXPECT_TRUE(refs.contains(QStringLiteral("), (3525")));
    EXPECT_TRUE(refs.contains(QStringLiteral(", CTe Ref.:(")));
    EXPECT_TRUE(refs.endsWith(QStringLiteral(")\r\n")));
    r.pag.New()->vPag = C("10");
    r.pag.New()->vPag = C("5.5");
    // Payments stay out of the additional data until ExibeCampoDePagamento sends them there.
    EXPECT_EQ(d.ManterPagamentos(r), QString());
    d.ExibeCampoDePagamento = eipAdicionais;
    EXPECT_EQ(d.ManterPagamentos(r), QStringLiteral("Pagamento(s): (Dinheiro R$10,00, Dinheiro R$5,50)\r\n"));
}

TEST(DANFeClasses, ChaveDeContingencia)
{
    auto n = documento(QStringLiteral("nfe-st-difal"));
    n->Ide.tpEmis = teFSDA;
    const QString c = GerarChaveContingenciaNFe(*n);
    // ASSERT stops the test here, since the slices below mean nothing if the length is wrong.
    ASSERT_EQ(c.size(), 36) << c.toStdString();
    // The key opens with the recipient's state code in two digits, then one digit for the emission
    // type: 5 for teFSDA, 0 for teDPEC.
    EXPECT_EQ(c.left(3), danfe::zeros(UFtoCUF(n->Dest.EnderDest.UF), 2) + QStringLiteral("5"));
    // Padded with zeros on the left, so an 11-digit CPF also fills the 14 positions.
    EXPECT_EQ(c.mid(3, 14), n->Dest.CNPJCPF.rightJustified(14, u'0'));
    // The total goes in as cents. The raw value carries four decimals, so 1234.56 is 12345600 and
    // dividing by 100 gives 123456.
    EXPECT_EQ(c.mid(17, 14).toLongLong(), n->Total.ICMSTot.vNF.roundTo(2).raw() / 100);
    // The day of issue, in two digits.
    EXPECT_EQ(c.mid(33, 2), QStringLiteral("15"));
    n->Ide.tpEmis = teDPEC;
    EXPECT_EQ(GerarChaveContingenciaNFe(*n).mid(2, 1), QStringLiteral("0"));
}

}  // namespace
