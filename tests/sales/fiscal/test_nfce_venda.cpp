// The NFC-e of a sale: built from the sale's rows (totals, items, payments, recipient, additional
// text), valid against the 4.00 schema and signed; sent to the loopback authority once, with a lost
// answer, a refusal and a second number of an unsettled sale kept back by the send journal.

#include "../../fiscal/nfe/component/componente_fixture.h"

#include "fiscal/nfe/component/notasfiscais.h"
#include "invoicing/config/estacao/configurador.h"
#include "platform/exception.h"
#include "platform/segredos.h"
#include "shell/principal/parametros/dmgerais.h"
#include "support/testdb.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/fiscal/envio_nfce.h"
#include "sales/fiscal/nfce_venda.h"

#include <QSqlError>
#include <QSqlQuery>

#include <chrono>

using namespace VendaFiscal;
using qvrtest::Roteiro;

namespace {

// Amounts are written as text with a point for decimals, so a value such as 13.45 reaches Currency
// without passing through a binary floating-point literal.
Currency M(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }
// The unit price has a type of its own, Decimal, while quantities and line totals go through M as
// Currency.
Decimal Dm(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// The CNPJ, IE and CEP keep their punctuation on purpose: the first test expects the document to
// hold bare digits, so cleaning these fields here would leave that conversion untested.
EmitenteNFCe EmitenteTeste()
{
    EmitenteNFCe e;
    e.cnpj = QStringLiteral("12.345.678/0001-95");
    e.ie = QStringLiteral("111.222.333.444");
    e.razaoSocial = QStringLiteral("EMPRESA TESTE LTDA");
    e.nomeFantasia = QStringLiteral("LOJA TESTE");
    e.telefone = QStringLiteral("1133334444");
    e.cep = QStringLiteral("01001-000");
    e.logradouro = QStringLiteral("RUA DAS FLORES");
    e.numero = QStringLiteral("100");
    e.bairro = QStringLiteral("CENTRO");
    e.cidade = QStringLiteral("SAO PAULO");
    e.uf = QStringLiteral("SP");
    e.codigoCidade = 3550308;
    e.serie = 7;
    // This is the stored choice, counted from zero, not the CRT itself: 2 stands for CRT 3, the
    // normal regime, as the table in the regime test shows.
    e.regimeCRT = 2;
    e.ramoAtividade = 3;
    return e;
}

// The line total is passed in, not worked out, so a caller has to keep it equal to quantity times
// unit price, as in 3 x 10.00 = 30.00. The shares of discount, surcharge and freight are left for
// the caller to set.
ItemNFCe ItemTeste(const char* codigo, const char* qtd, const char* un, const char* total)
{
    ItemNFCe i;
    i.codigo = QString::fromLatin1(codigo);
    i.nome = QStringLiteral("PRODUTO ") + i.codigo;
    i.ncm = QStringLiteral("22030000");
    i.cfop = QStringLiteral("5102");
    i.un = QStringLiteral("UN");
    i.cstIcms = QStringLiteral("60");
    i.cstPis = QStringLiteral("01");
    i.cstCofins = QStringLiteral("01");
    i.qtd = M(qtd);
    i.valorUn = Dm(un);
    i.valorTotal = M(total);
    // With this false the builder refuses the item in normal emission, yet accepts it in
    // contingency with a zero tax estimate; two tests below switch it off to show both.
    i.temNCM = true;
    // The three rates are percentages, and they apply to the line after its shares: total less
    // discount plus freight plus surcharge.
    i.aliqNacional = M("13.45");
    i.aliqEstadual = M("18.00");
    i.aliqMunicipal = M("0");
    return i;
}

// A restaurant sale: two items, a discount of 2,00 spread over them, a 10% service commission as
// the surcharge, 3,00 of freight; paid 30,00 cash and the rest on a debit card, 5,00 change.
struct VendaTeste {
    CabecalhoNFCe cab;
    std::vector<ItemNFCe> itens;
    VendaTeste()
    {
        cab.numero = 501;
        cab.subTotal = M("40.00");
        // A percentage, unlike the amounts around it: 10% of the 40.00 subtotal gives the 4.00
        // that the two items share as surcharge.
        cab.comissao = M("10");
        cab.desconto = M("2.00");
        cab.frete = M("3.00");
        cab.total = M("45.00");  // 40 - 2 + 4 + 3
        // The payments have to cover the total plus the change: 30.00 + 20.00 - 5.00 = 45.00. A
        // test that alters one of these fields has to restore the balance itself.
        cab.dinheiro = M("30.00");
        cab.cartao = M("20.00");
        cab.tipoCartao = QLatin1Char('D');
        cab.troco = M("5.00");
        cab.codigoVendedor = 4;
        cab.nomeVendedor = QStringLiteral("ANA");
        cab.obs[0] = QStringLiteral("MESA 12");
        ItemNFCe a = ItemTeste("1001", "3", "10.00", "30.00");
        // The shares follow the line's weight in the subtotal, 30/40: 1.50 of the 2.00 discount,
        // 3.00 of the 4.00 surcharge and 2.25 of the 3.00 freight. The second item takes the rest,
        // so the sums match the header to the cent.
        a.descontoRateado = M("1.50");
        a.acrescimoRateado = M("3.00");
        a.freteRateado = M("2.25");
        a.ean = QStringLiteral("7891000100103");
        ItemNFCe b = ItemTeste("1002", "0.5", "20.00", "10.00");
        b.descontoRateado = M("0.50");
        b.acrescimoRateado = M("1.00");
        b.freteRateado = M("0.75");
        // Neither code of this item goes out as stored: 91 is expected in the document as CST 90,
        // and the PIS code 49 as 99. It also has no EAN, which is expected as SEM GTIN.
        b.cstIcms = QStringLiteral("91");
        b.cstPis = QStringLiteral("49");
        itens = {a, b};
    }
};

// Montar puts a note in the component's list, and EnviarNFCeVenda later takes the component rather
// than the note. The sending tests therefore call Montar first and may ignore the reference it
// returns.
class NFCeVenda : public comptest::Componente {
protected:
    // The code is derived from the number, 801 giving 30000801, so two notes built by one test
    // differ in both. The issue time is the current clock, hence no test compares a whole key or
    // XML with a fixed text.
    IdentificacaoNFCe Id(int numero, bool contingencia = false)
    {
        IdentificacaoNFCe id;
        id.numero = numero;
        id.codigo = 30000000 + numero;
        id.emissao = TDateTime::fromQDateTime(QDateTime::currentDateTime());
        id.contingencia = contingencia;
        return id;
    }
    // The sale's document in the component's list, built from the rows.
    NotaFiscal& Montar(const VendaTeste& v, int numero, bool contingencia = false, const EmitenteNFCe& emitente = EmitenteTeste())
    {
        // Clearing first leaves the new note alone in the list, so a later send cannot pick up an
        // earlier one. A reference obtained from a previous call should not be used after this.
        nfe->NotasFiscais().Clear();
        NotaFiscal& n = nfe->NotasFiscais().Add();
        const ResultadoMontagem r = MontarNFCeVenda(emitente, v.cab, v.itens, Id(numero, contingencia), n.NFe());
        // EXPECT is needed here because ASSERT returns without a value and would not compile in a
        // function that returns a reference. After a failed build the test is marked as failed but
        // still runs on.
        EXPECT_TRUE(r.ok()) << qPrintable(r.erro);
        return n;
    }
};

// Follows one sale from its rows to the signed XML. The sale is number 501 and the note number
// 801: the two numberings are independent, and the sending tests use both.
TEST_F(NFCeVenda, DocumentoDaVendaComTotaisExatosValidoEAssinado)
{
    VendaTeste v;
    NotaFiscal& n = Montar(v, 801);
    const TNFe& d = n.NFe();
    EXPECT_EQ(d.Ide.modelo, 65);
    EXPECT_EQ(d.Ide.serie, 7);
    EXPECT_EQ(d.Ide.tpEmis, teNormal);
    EXPECT_EQ(d.Emit.CNPJCPF, QStringLiteral("12345678000195"));
    EXPECT_EQ(d.Emit.IE, QStringLiteral("111222333444"));
    // The CEP is held as an integer, so the leading zero of 01001-000 is gone at this point.
    EXPECT_EQ(d.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(d.Emit.CRT, crtRegimeNormal);
    EXPECT_TRUE(d.Dest.CNPJCPF.isEmpty());

    // ASSERT, because the lines below index both items and must not run on a shorter list.
    ASSERT_EQ(d.Det.Count(), 2);
    const TProd& a = d.Det[0]->Prod;
    EXPECT_EQ(a.vProd, M("30.00"));
    EXPECT_EQ(a.vDesc, M("1.50"));
    EXPECT_EQ(a.vOutro, M("3.00"));
    EXPECT_EQ(a.vFrete, M("2.25"));
    EXPECT_EQ(a.cEAN, QStringLiteral("7891000100103"));
    EXPECT_EQ(d.Det[1]->Prod.cEAN, QStringLiteral("SEM GTIN"));
    EXPECT_EQ(d.Det[0]->Imposto.ICMS.CST, cst60);
    EXPECT_EQ(d.Det[1]->Imposto.ICMS.CST, cst90);
    EXPECT_EQ(d.Det[0]->Imposto.PIS.CST, pis01);
    EXPECT_EQ(d.Det[1]->Imposto.PIS.CST, pis99);
    // base 30 - 1,50 + 2,25 + 3 = 33,75: 13,45% is 4,539375 and 18% 6,075; base 10 - 0,50 + 0,75 + 1 =
    // 11,25: 1,513125 and 2,025 (half to even); the item's estimate is its federal, state and municipal parts
    EXPECT_EQ(d.Det[0]->Imposto.vTotTrib, M("10.62"));
    // The parts are rounded before they are added: 1.51 + 2.02 = 3.53, whereas rounding the raw
    // sum 3.538125 would give 3.54. The first item shows the same: 4.54 + 6.08 = 10.62, against
    // 10.61 for the raw sum.
    EXPECT_EQ(d.Det[1]->Imposto.vTotTrib, M("3.53"));

    const TICMSTot& t = d.Total.ICMSTot;
    EXPECT_EQ(t.vProd, M("40.00"));  // 45 + 0 + 2 - 3 - 4
    EXPECT_EQ(t.vDesc, M("2.00"));
    EXPECT_EQ(t.vFrete, M("3.00"));
    EXPECT_EQ(t.vOutro, M("4.00"));
    EXPECT_EQ(t.vNF, M("45.00"));
    // the total the receipt prints adds up the parts the additional text lists
    EXPECT_EQ(t.vTotTrib, M("14.15"));
    // the document adds up: the items' sums are the totals
    Currency prod, desc, outro, frete;
    // Summed again from the items, because the header figures and the shares come from separate
    // fields of the sale and could drift apart without either looking wrong alone.
    for (const TDetCollectionItem* i : d.Det) {
        prod += i->Prod.vProd;
        desc += i->Prod.vDesc;
        outro += i->Prod.vOutro;
        frete += i->Prod.vFrete;
    }
    EXPECT_EQ(prod, t.vProd);
    EXPECT_EQ(desc, t.vDesc);
    EXPECT_EQ(outro, t.vOutro);
    EXPECT_EQ(frete, t.vFrete);
    // The identity behind the note's total: 40.00 - 2.00 + 4.00 + 3.00 = 45.00.
    EXPECT_EQ(t.vProd - t.vDesc + t.vOutro + t.vFrete, t.vNF);

    // The order matters as well as the count: cash comes before the card, and the change is kept
    // on the payment list, not taken off the cash.
    ASSERT_EQ(d.pag.Count(), 2);
    EXPECT_EQ(d.pag[0]->tPag, fpDinheiro);
    EXPECT_EQ(d.pag[0]->vPag, M("30.00"));
    EXPECT_EQ(d.pag[1]->tPag, fpCartaoDebito);
    EXPECT_EQ(d.pag[1]->tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(d.pag.vTroco, M("5.00"));

    const QString cr(QChar(13));
    // Lines end in a lone carriage return, and the trailing spaces are part of the expected text.
    // Federal is 4.54 + 1.51 = 6.05 and state 6.08 + 2.02 = 8.10; together they make the 14.15 of
    // the total above.
    EXPECT_EQ(d.InfAdic.infCpl, QStringLiteral("MESA 12") + cr + cr + QStringLiteral("Vendedor: 4-ANA") + cr +
                                    QStringLiteral("Valor Aprox. dos Tributos por Esfera ") + cr +
                                    QStringLiteral("Federal: 6,05 Estadual: 8,10 Municipal: 0,00") + cr +
                                    QStringLiteral("Fonte: IBPT ") + cr);

    // Schema and signature are checked on the same signed bytes. Both helpers return the errors as
    // text, so an empty string means that none were found.
    const QByteArray xml = n.XMLAssinado();
    EXPECT_EQ(comptest::errosEsquema(xml, QStringLiteral("nfe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(xml), QString());
    EXPECT_FALSE(n.NFe().infNFeSupl.qrCode.isEmpty());
}

// A pharmacy's sale with a popular-pharmacy line: the lines are priced whole, the customer pays the
// total less the programme's part, which the note declares as a payment of its own; the items add up
// to the note's totals, the payments less the change to its total, and the document is valid.
TEST_F(NFCeVenda, FarmaciaPopularDeclaradaComoPagamentoDoPrograma)
{
    EmitenteNFCe e = EmitenteTeste();
    // The fixture's issuer has 3 here; the pharmacy case needs this value set together with the
    // item's flag and the header amount below.
    e.ramoAtividade = 4;
    VendaTeste v;
    v.itens[1].farmaciaPopular = true;
    v.cab.farmaciaPopular = M("6.00");
    // The header total is what the customer pays, so the programme's part has to be added back to
    // reach the note's total: 39.00 + 6.00 = 45.00.
    v.cab.total = M("39.00");  // 45 less the programme's 6
    v.cab.troco = M("11.00");  // 30 + 20 - 39
    NotaFiscal& n = Montar(v, 804, false, e);
    const TNFe& d = n.NFe();
    const TICMSTot& t = d.Total.ICMSTot;
    EXPECT_EQ(t.vNF, M("45.00"));
    Currency prod;
    for (const TDetCollectionItem* i : d.Det) prod += i->Prod.vProd;
    EXPECT_EQ(prod, t.vProd);
    EXPECT_EQ(t.vProd - t.vDesc + t.vOutro + t.vFrete, t.vNF);
    // Code, amount and description are joined into one text for each payment, so one comparison
    // covers count, order and content, and a failure prints the whole list.
    QStringList meios;
    Currency pagos;
    for (const TpagCollectionItem* p : d.pag) {
        meios << FormaPagamentoToStr(p->tPag) + QLatin1Char(':') + p->vPag.toString(2) + QLatin1Char(':') + p->xPag;
        pagos += p->vPag;
    }
    EXPECT_EQ(meios, (QStringList{QStringLiteral("01:30.00:"), QStringLiteral("04:20.00:"),
                                  QStringLiteral("99:6.00:FARMACIA POPULAR")}));
    // The programme's part counts as money received: 30.00 + 20.00 + 6.00 - 11.00 = 45.00. Without
    // its payment group the note would be 6.00 short.
    EXPECT_EQ(pagos - d.pag.vTroco, t.vNF);
    EXPECT_EQ(comptest::errosEsquema(n.XMLAssinado(), QStringLiteral("nfe_v4.00.xsd")), QString());
}

// A sale on credit whose entry is paid in cash and with the customer's store credit: the store's
// credit is what both leave of the total, each declared once; the payments are the note's total.
TEST_F(NFCeVenda, VendaAPrazoComEntradaEmValeCompra)
{
    VendaTeste v;
    v.cab.tipo = QLatin1Char('P');
    // Card and change are cleared so that something is left to finance: 45.00 less 30.00 in cash
    // and 10.00 in store credit leaves 5.00.
    v.cab.cartao = Currency();
    v.cab.troco = Currency();
    v.cab.valeCompra = M("10.00");
    NotaFiscal& n = Montar(v, 805);
    const TNFe& d = n.NFe();
    QStringList meios;
    Currency pagos;
    for (const TpagCollectionItem* p : d.pag) {
        meios << FormaPagamentoToStr(p->tPag) + QLatin1Char(':') + p->vPag.toString(2);
        pagos += p->vPag;
    }
    // The financed remainder, code 05, comes first, ahead of the cash and the voucher that reduced
    // it.
    EXPECT_EQ(meios, (QStringList{QStringLiteral("05:5.00"), QStringLiteral("01:30.00"), QStringLiteral("12:10.00")}));
    EXPECT_EQ(pagos - d.pag.vTroco, d.Total.ICMSTot.vNF);
    EXPECT_EQ(comptest::errosEsquema(n.XMLAssinado(), QStringLiteral("nfe_v4.00.xsd")), QString());
}

// Every tax regime the parameters offer, as the NFC-e's CRT (1 to 4) with its items' ICMS by CSOSN
// for Simples Nacional and MEI (CRT 1 and 4) and by CST otherwise; each document valid.
TEST_F(NFCeVenda, RegimeTributarioDeCadaEscolhaNoCRT)
{
    // Pairs the stored choice with the enumerator and with the digit written in the XML. The
    // stored value is one less than the CRT, so 3 becomes CRT 4.
    const struct {
        int armazenado;
        TpcnCRT crt;
        const char* codigo;
        bool csosn;
    } casos[] = {{0, crtSimplesNacional, "1", true},
                 {1, crtSimplesExcessoReceita, "2", false},
                 {2, crtRegimeNormal, "3", false},
                 {3, crtSimplesNacionalMEI, "4", true}};
    int numero = 820;
    for (const auto& k : casos) {
        EmitenteNFCe e = EmitenteTeste();
        e.regimeCRT = k.armazenado;
        VendaTeste v;
        NotaFiscal& n = Montar(v, ++numero, false, e);
        EXPECT_EQ(n.NFe().Emit.CRT, k.crt) << k.armazenado;
        EXPECT_EQ(CRTToStr(n.NFe().Emit.CRT), QString::fromLatin1(k.codigo)) << k.armazenado;
        const QString xml = QString::fromUtf8(n.GerarXML());
        EXPECT_TRUE(xml.contains(QStringLiteral("<CRT>%1</CRT>").arg(QLatin1String(k.codigo)))) << k.armazenado;
        EXPECT_EQ(xml.contains(QStringLiteral("<CSOSN>")), k.csosn) << k.armazenado;
        // The value 60 is looked for, not just the tag, because PIS and COFINS also write CST
        // elements. In this sale their codes are other than 60, so a match can come only from the
        // ICMS of the first item.
        EXPECT_EQ(xml.contains(QStringLiteral("<CST>60</CST>")), !k.csosn) << k.armazenado;
    }
}

// With seller code 0 and no name the whole seller line disappears. The empty line after the sale's
// own remark stays, which is why two carriage returns still follow MESA 12.
TEST_F(NFCeVenda, VendaSemVendedorNaoEscreveVendedorZero)
{
    VendaTeste v;
    v.cab.codigoVendedor = 0;
    v.cab.nomeVendedor.clear();
    NotaFiscal& n = Montar(v, 803);
    const QString cr(QChar(13));
    EXPECT_EQ(n.NFe().InfAdic.infCpl, QStringLiteral("MESA 12") + cr + cr +
                                          QStringLiteral("Valor Aprox. dos Tributos por Esfera ") + cr +
                                          QStringLiteral("Federal: 6,05 Estadual: 8,10 Municipal: 0,00") + cr +
                                          QStringLiteral("Fonte: IBPT ") + cr);
    EXPECT_EQ(comptest::errosEsquema(n.XMLAssinado(), QStringLiteral("nfe_v4.00.xsd")), QString());
}

// The same missing NCM row that stops a normal emission is tolerated offline. The second item's
// estimate becomes zero and the note's total falls from 14.15 to the first item's 10.62.
TEST_F(NFCeVenda, ContingenciaSemLinhaDoNCMValida)
{
    VendaTeste v;
    v.itens[1].temNCM = false;
    NotaFiscal& n = Montar(v, 802, true);
    EXPECT_EQ(n.NFe().Ide.tpEmis, teOffLine);
    EXPECT_EQ(n.NFe().Ide.xJust, kJustificativaContingenciaNFCe);
    EXPECT_EQ(n.NFe().Det[1]->Imposto.vTotTrib, Currency());
    EXPECT_EQ(n.NFe().Total.ICMSTot.vTotTrib, M("10.62"));
    EXPECT_EQ(comptest::errosEsquema(n.XMLAssinado(), QStringLiteral("nfe_v4.00.xsd")), QString());
}

// The origin may be a bare digit, a digit followed by a description, or empty. Of the values
// tried, 1, 2, 6 and 7 take the import rate; the others, the empty one included, take the national
// rate.
TEST_F(NFCeVenda, TributoFederalNacionalOuDeImportacaoPelaOrigem)
{
    struct Caso {
        const char* origem;
        const char* federal;  // of item a's base 33,75
    };
    // 13,45% national, 20% import: one or the other by the product's origin, never both
    const Caso casos[] = {{"", "4.54"},  {"0 - Nacional", "4.54"}, {"1 - Estrangeira", "6.75"},
                          {"2", "6.75"}, {"3", "4.54"},            {"5", "4.54"},
                          {"6", "6.75"}, {"7", "6.75"},            {"8", "4.54"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem);
        VendaTeste v;
        v.itens[0].origem = QString::fromLatin1(c.origem);
        // The import rate is set in the national cases too, so they prove that it is ignored there
        // and not merely absent. On the base of 33.75 it gives 6.75, against 4.54 for the national
        // rate.
        v.itens[0].aliqImportado = M("20.00");
        NotaFiscal& n = Montar(v, 803);
        const Currency federal = M(c.federal);
        // The 6.08 is the state part, which does not depend on the origin.
        EXPECT_EQ(n.NFe().Det[0]->Imposto.vTotTrib, federal + M("6.08"));
        EXPECT_EQ(n.NFe().Total.ICMSTot.vTotTrib, federal + M("6.08") + M("3.53"));
        // The printed federal figure adds the second item's 1.51, which stays national: 6.05 in
        // the national cases and 8.26 in the import ones.
        EXPECT_TRUE(n.NFe().InfAdic.infCpl.contains(QStringLiteral("Federal: ") + (federal + M("1.51")).toStringBR(2, true) +
                                                    QStringLiteral(" Estadual: 8,10 Municipal: 0,00")))
            << qPrintable(n.NFe().InfAdic.infCpl);
    }
}

// Faults in the rows come back in two ways: a missing or malformed field as a message in the
// result, and a CST that is not a number as an EConvertError. A caller has to be ready for both.
TEST_F(NFCeVenda, ItemInvalidoParaAMontagemComSuaMensagem)
{
    struct Caso {
        const char* nome;
        std::function<void(ItemNFCe&)> mudar;
        QString inicio;
    };
    const std::vector<Caso> casos = {
        {"NCM de 7", [](ItemNFCe& i) { i.ncm = QStringLiteral("2203000"); },
         QStringLiteral("O NCM não válido no produto 1002 - PRODUTO 1002")},
        {"sem CFOP", [](ItemNFCe& i) { i.cfop.clear(); },
         QStringLiteral("O CFOP não foi informado no produto 1002 - PRODUTO 1002")},
        {"sem UN", [](ItemNFCe& i) { i.un.clear(); }, QStringLiteral("A UN não foi informado no produto 1002 - PRODUTO 1002")},
        {"NCM fora da tabela", [](ItemNFCe& i) { i.temNCM = false; },
         QStringLiteral("Produto: 1002 - PRODUTO 1002 com o NCM 22030000 não está na lista")},
    };
    for (const Caso& c : casos) {
        VendaTeste v;
        // The second item is the one spoiled, so the message has to name product 1002 and the
        // check has to get past a good first item.
        c.mudar(v.itens[1]);
        TNFe d;
        // Calls the builder directly with a document of its own, since the fixture's Montar
        // reports a refused build as a test failure.
        const ResultadoMontagem r = MontarNFCeVenda(EmitenteTeste(), v.cab, v.itens, Id(803), d);
        EXPECT_TRUE(r.erro.startsWith(c.inicio)) << c.nome << ": " << qPrintable(r.erro);
    }
    VendaTeste v;
    v.itens[0].cstIcms = QStringLiteral("x");
    TNFe d;
    EXPECT_THROW(MontarNFCeVenda(EmitenteTeste(), v.cab, v.itens, Id(803), d), EConvertError);
}

TEST_F(NFCeVenda, PagamentosEDestinatarioPelosCamposDaVenda)
{
    // The groups are listed in the order the document must hold them, and the description is
    // compared for the last group alone.
    struct Caso {
        const char* nome;
        std::function<void(CabecalhoNFCe&)> mudar;
        std::vector<std::pair<TpcnFormaPagamento, const char*>> grupos;
        QString xPag;  // of the last group
    };
    // Clears the cash, card and change of the base sale; the other means of payment start out
    // unset there, so a case declares just what it sets afterwards.
    auto semPagamento = [](CabecalhoNFCe& c) {
        c.dinheiro = c.cartao = c.troco = Currency();
    };
    const std::vector<Caso> casos = {
        {"a prazo sem entrada",
         [&](CabecalhoNFCe& c) {
             semPagamento(c);
             c.tipo = QLatin1Char('P');
             c.adiantamento = M("5.00");
             // The advance has already been taken off, so the credit is the full 40.00 and not
             // 35.00; with the advance as a group of its own the payments reach the note's 45.00.
             c.total = M("40.00");
         },
         // the total is already net of the advance: the store credit is all of it
         {{fpCreditoLoja, "40.00"}, {fpOutro, "5.00"}}, QStringLiteral("ADIANTAMENTO")},
        {"outros pix",
         [&](CabecalhoNFCe& c) {
             semPagamento(c);
             c.outros = M("45.00");
             // The description decides the code: this word, in lower case, turns the amount into
             // an instant payment with no description, while VALE OBRA below stays under fpOutro
             // and carries its text.
             c.descricaoOutros = QStringLiteral("pix");
         },
         {{fpPagamentoInstantaneo, "45.00"}}, QString()},
        {"outros com descricao e cheques",
         [&](CabecalhoNFCe& c) {
             semPagamento(c);
             c.outros = M("25.00");
             c.descricaoOutros = QStringLiteral("VALE OBRA");
             // Both kinds of cheque are merged into one group of 20.00, placed before the 25.00 of
             // other means.
             c.chequeBom = M("10.00");
             c.chequePre = M("10.00");
         },
         {{fpCheque, "20.00"}, {fpOutro, "25.00"}}, QStringLiteral("VALE OBRA")},
        {"cartao sem tipo, ticket e vale",
         [&](CabecalhoNFCe& c) {
             semPagamento(c);
             c.cartao = M("5.00");
             // A card of this type yields no group. The ticket and the voucher alone make up the
             // sale: 30.00 + 15.00 = 45.00.
             c.tipoCartao = QLatin1Char('X');
             c.ticket = M("30.00");
             c.valeCompra = M("15.00");
         },
         {{fpPagamentoInstantaneo, "30.00"}, {fpValePresente, "15.00"}}, QString()},
    };
    for (const Caso& c : casos) {
        VendaTeste v;
        c.mudar(v.cab);
        TNFe d;
        ASSERT_TRUE(MontarNFCeVenda(EmitenteTeste(), v.cab, v.itens, Id(804), d).ok());
        // Has to hold before the loop below, which indexes the document's payments by the expected
        // count.
        ASSERT_EQ(d.pag.Count(), static_cast<int>(c.grupos.size())) << c.nome;
        for (size_t i = 0; i < c.grupos.size(); ++i) {
            EXPECT_EQ(d.pag[static_cast<int>(i)]->tPag, c.grupos[i].first) << c.nome;
            EXPECT_EQ(d.pag[static_cast<int>(i)]->vPag, M(c.grupos[i].second)) << c.nome;
        }
        EXPECT_EQ(d.pag[d.pag.Count() - 1]->xPag, c.xPag) << c.nome;
    }

    // Pairs the text typed in the sale with the digits expected in the document; an empty result
    // means that no recipient is identified.
    const std::vector<std::pair<QString, QString>> documentos = {
        {QStringLiteral("529.982.247-25"), QStringLiteral("52998224725")},
        {QStringLiteral("98.765.432/0001-98"), QStringLiteral("98765432000198")},
        {QStringLiteral("1234567890"), QString()},      // ten characters, not a CPF
        {QStringLiteral("111.111.111-11"), QString()},  // CPF digits that fail the check
    };
    for (const auto& [texto, esperado] : documentos) {
        VendaTeste v;
        v.cab.cpfCnpjCliente = texto;
        v.cab.nomeCliente = QStringLiteral("CLIENTE");
        TNFe d;
        // The build succeeds even when the customer's document is unusable: the number is left out
        // and the sale can still be issued.
        ASSERT_TRUE(MontarNFCeVenda(EmitenteTeste(), v.cab, v.itens, Id(805), d).ok());
        EXPECT_EQ(d.Dest.CNPJCPF, esperado) << qPrintable(texto);
        EXPECT_EQ(d.Dest.indIEDest, esperado.isEmpty() ? inContribuinte : inNaoContribuinte);
    }
}

TEST_F(NFCeVenda, AutorizadaUmaVezComOProcessoDaNota)
{
    VendaTeste v;
    Montar(v, 811);
    // The sale's number goes along with the note because the journal has to recognise the sale
    // whatever number its note carries: here sale 501, note 811.
    const ResultadoEnvioNFCe r = EnviarNFCeVenda(*nfe, v.cab.numero);
    ASSERT_TRUE(r.autorizada()) << qPrintable(r.mensagem);
    // Status 100 is the authority's code for an authorised note.
    EXPECT_EQ(r.cStat, 100);
    EXPECT_EQ(r.chave.size(), 44);
    EXPECT_FALSE(r.protocolo.isEmpty());
    // A different schema from the one used for the bare note: this XML wraps the signed note
    // together with the authority's protocol.
    EXPECT_EQ(comptest::errosEsquema(r.nfeProc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(r.nfeProc), QString());
    EXPECT_TRUE(aut->autorizada(r.chave));
    EXPECT_EQ(aut->enviosDaChave(r.chave), 1);

    // sent again before the sale stored it: the journal answers, the authority is not asked again
    const ResultadoEnvioNFCe de_novo = EnviarNFCeVenda(*nfe, v.cab.numero);
    EXPECT_TRUE(de_novo.autorizada()) << qPrintable(de_novo.mensagem);
    EXPECT_EQ(de_novo.chave, r.chave);
    EXPECT_EQ(aut->enviosDaChave(r.chave), 1);
    // The journal goes on answering for the note until it is closed, so the closing belongs after
    // the sale has stored the result. Afterwards nothing is pending.
    FecharEnvioNFCe(*nfe, r.chave);
    EXPECT_TRUE(nfe->Diario().Pendentes().isEmpty());
}

// Two failures are scripted together, since the outcome stays unknown only if the authorisation
// answer is late and the query that could settle it fails as well.
TEST_F(NFCeVenda, SemRespostaRetemOutroNumeroDaVenda)
{
    VendaTeste v;
    Montar(v, 821);
    Roteiro atraso;
    atraso.tipo = Roteiro::Tipo::Atrasar;
    atraso.servico = "autorizacao";
    atraso.atraso = comptest::kAlemDoTempoLimite;
    aut->roteiro(atraso);
    // Cuts the connection on the status query, so the send cannot learn the outcome that way and
    // has to report SemResposta.
    Roteiro semConsulta;
    semConsulta.tipo = Roteiro::Tipo::ResetAntes;
    semConsulta.servico = "consulta";
    aut->roteiro(semConsulta);
    const ResultadoEnvioNFCe r = EnviarNFCeVenda(*nfe, v.cab.numero);
    EXPECT_EQ(r.situacao, SituacaoEnvioNFCe::SemResposta) << qPrintable(r.mensagem);
    // The key is known without any answer, and it is what the later refusal quotes to identify the
    // unsettled note.
    EXPECT_EQ(r.chave.size(), 44);

    // another number for the same sale while the first one's outcome is unknown: never sent
    Montar(v, 822);
    // Drops the requests counted so far, so the zero at the end speaks of the second attempt
    // alone.
    aut->limparPedidos();
    const ResultadoEnvioNFCe outro = EnviarNFCeVenda(*nfe, v.cab.numero);
    EXPECT_FALSE(outro.autorizada());
    // The message has to carry the first note's key, not that of the note just built, so the
    // operator can tell which one is holding the sale back.
    EXPECT_TRUE(outro.mensagem.contains(r.chave)) << qPrintable(outro.mensagem);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
}

// A refusal is a settled outcome, unlike a lost answer: the authority's reason reaches the message
// and the key is not among the authorised ones.
TEST_F(NFCeVenda, RecusadaComCodigoEMotivo)
{
    VendaTeste v;
    Montar(v, 831);
    Roteiro rej;
    rej.tipo = Roteiro::Tipo::Rejeitar;
    rej.servico = "autorizacao";
    rej.cStat = 778;
    rej.xMotivo = QStringLiteral("Rejeicao: Informado NCM inexistente");
    aut->roteiro(rej);
    const ResultadoEnvioNFCe r = EnviarNFCeVenda(*nfe, v.cab.numero);
    EXPECT_EQ(r.situacao, SituacaoEnvioNFCe::Recusada);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("NCM inexistente"))) << qPrintable(r.mensagem);
    EXPECT_FALSE(aut->autorizada(r.chave));
}

TEST(EmissorFiscalEstacaoTeste, FlagsDaEstacaoEComponenteSoComConfiguracao)
{
    EmissorFiscalEstacao e;
    // These flags live in state shared by the whole process, not in the emitter. The emitter
    // created before the change sees it at once, and the values remain set after this test.
    fiscalconfig::EstacaoFiscal().vNFCe = true;
    fiscalconfig::EstacaoFiscal().vSAT = false;
    EXPECT_TRUE(e.NFCeAtiva());
    EXPECT_FALSE(e.SATAtivo());
    fiscalconfig::EstacaoFiscal().vNFCe = false;
    EXPECT_FALSE(e.NFCeAtiva());
    // No configurator is registered in this test, so asking for the component throws. The last
    // test registers one first and gets its component even though its row has utilizar_nfce at
    // 'N'.
    EXPECT_THROW(e.NFCe(), DURIvOReDedodadur);
}

// A sale with no fiscal document is told so in plain Portuguese, for the coupon and the NFC-e.
TEST(EmissorFiscalEstacaoTeste, VendaSemDocumentoNaoEstornadaDitaEmPortugues)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("sem_documento"));
    EmissorFiscalEstacao e;
    // The result carries the reason as text instead of an exception. The number 987654 must not
    // belong to a sale in the test database, or another message would come back.
    EXPECT_EQ(e.CancelarSAT(db, 987654).mensagem, QStringLiteral("A venda não foi estornada! A venda não tem cupom SAT."));
    EXPECT_EQ(e.CancelarNFCe(db, 987654).mensagem,
              QStringLiteral("A venda não foi estornada! A venda não tem NFC-e autorizada."));
}

// The CSC typed in the fiscal parameters of a running station reaches the next NFC-e: the sale's
// component, configured already, is configured again from the saved row, without a restart.
TEST(EmissorFiscalEstacaoTeste, CscGravadoChegaANotaSeguinteSemReiniciar)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("csc_nfce"));
    // ASSERT leaves only this lambda, so a failed statement is reported but the test carries on
    // with the next one.
    auto sql = [&db](const QString& texto) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(texto)) << qPrintable(q.lastError().text());
    };
    // Makes sure there is a row for the updates below, which would otherwise succeed without
    // changing anything, and leaves an existing one in place.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                       "parametros_nota WHERE estacao = 1 AND loja = 1)"));
    // The certificate fields are emptied so that the configuration does not depend on one being
    // installed. The CSC is stored protected, while the component is expected to return it in
    // plain form.
    sql(QStringLiteral("UPDATE parametros_nota SET utilizar_nfce = 'N', utilizar_sat = 'N', certificado_numserie = NULL, "
                       "certificado_caminho = NULL, nfce_idcsc = '000001', csc_nfce = '%1' WHERE estacao = 1")
            .arg(platform::Segredos::proteger(QStringLiteral("CSC-PRIMEIRO"))));
    // Collects alerts and notices instead of showing them; the check at the end uses the list to
    // prove that configuring twice raised none.
    struct Host : fiscalconfig::HostConfiguracaoFiscal {
        QStringList textos;
        void Alerta(const QString& t) override { textos << t; }
        void Aviso(const QString& t) override { textos << t; }
    } host;
    // The data module and the host are declared before the configurator that receives them, so
    // they are destroyed after it.
    shell::TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    fiscalconfig::TConfiguradorFiscal cfg(dm, &host);
    // Has to come before the first e.NFCe(), which otherwise has no configuration to work with.
    cfg.Registrar();

    EmissorFiscalEstacao e;
    EXPECT_EQ(e.NFCe().Configuracoes().Geral().CSC(), QStringLiteral("CSC-PRIMEIRO"));
    // Keeps the address so that the later comparison can tell a reconfigured component from a
    // newly created one.
    RIDOzNFe* componente = &e.NFCe();

    sql(QStringLiteral("UPDATE parametros_nota SET nfce_idcsc = '000002', csc_nfce = '%1' WHERE estacao = 1")
            .arg(platform::Segredos::proteger(QStringLiteral("CSC-SEGUNDO"))));
    // The update above went straight to the table, so the row is read again first and Atualizar
    // follows. The next call to NFCe() is then expected to show the second CSC and its identifier.
    dm.ParametrosNFE().Abrir(db, 1);
    dm.Atualizar();
    EXPECT_EQ(&e.NFCe(), componente);  // the same component, its journal kept
    EXPECT_EQ(e.NFCe().Configuracoes().Geral().CSC(), QStringLiteral("CSC-SEGUNDO"));
    EXPECT_EQ(e.NFCe().Configuracoes().Geral().IdCSC(), QStringLiteral("000002"));
    EXPECT_TRUE(host.textos.isEmpty()) << qPrintable(host.textos.join(QLatin1Char('\n')));
}

}  // namespace
