// The totals as a function of the stored items: regime × code × purpose, each total what the
// items' groups carry (reduced bases taken as stored, deferred ICMS out, CSOSN 500 out, the excess
// band by its own codes), and on 990 stored items each total equal to a SQL sum under the same rule.

#include "emissao_fixture.h"

#include "invoicing/emissao/totais_nfe.h"

namespace {

using nfeemissao::ItemTotalNFe;
using nfeemissao::TotaisItensNFe;

Currency mt(const char* t) { return Currency::parse(QString::fromLatin1(t)); }

// Only the ICMS side and the item total are filled. The service flag, IPI fields and deferred
// amount keep their defaults, so a test sets just what it is about. The substitution pair defaults
// to zero for codes that don't need it.
ItemTotalNFe produto(const char* cst, const char* total, const char* base, const char* icms, const char* baseSt = "0",
                     const char* st = "0")
{
    ItemTotalNFe i;
    i.cstIcms = QString::fromLatin1(cst);
    i.valorTotal = mt(total);
    i.baseIcms = mt(base);
    i.valorIcms = mt(icms);
    i.baseSubs = mt(baseSt);
    i.valorSubs = mt(st);
    return i;
}

// Expected amounts are kept as text and parsed at the comparison, so a case reads like the values
// it feeds in. `regime` decides how the item's code is read: as CSOSN under 0, as CST under 1 and
// 2.
struct CasoTotais {
    const char* nome;
    int regime;
    ItemTotalNFe item;
    const char* baseIcms;
    const char* valorIcms;
    const char* baseSubs;
    const char* icmsSubs;
};

TEST(EmissaoTotais, IcmsPorRegimeECodigo)
{
    // Of 18.00 ICMS, 6.00 is deferred, so the total must be 12.00 while the base stays at the full
    // 100.00. The leading 0 of "051" is the origin digit.
    ItemTotalNFe diferido = produto("051", "100.00", "100.00", "18.00");
    diferido.vdif = mt("6.00");
    // Several rows carry amounts their code must keep out: CSOSN 201 stores 100.00 / 18.00 of own
    // ICMS, yet only its substitution pair 130.00 / 5.40 may reach the totals. Zeros in the input
    // would not prove the exclusion.
    const CasoTotais casos[] = {
        // a CSOSN 900 item of 100.00 reduced 10% at 18% is stored 90.00 / 16.20: not reduced again
        {"csosn 900", 0, produto("900", "100.00", "90.00", "16.20", "120.00", "5.40"), "90.00", "16.20", "120.00", "5.40"},
        {"csosn 201", 0, produto("201", "100.00", "100.00", "18.00", "130.00", "5.40"), "0", "0", "130.00", "5.40"},
        {"csosn 202", 0, produto("202", "100.00", "0", "0", "130.00", "5.40"), "0", "0", "130.00", "5.40"},
        // its group holds no ICMS of its own, whatever the row carries
        {"csosn 500", 0, produto("500", "100.00", "100.00", "18.00", "100.00", "3.00"), "0", "0", "0", "0"},
        {"csosn 102", 0, produto("102", "100.00", "100.00", "18.00"), "0", "0", "0", "0"},
        {"cst 00", 2, produto("00", "100.00", "100.00", "18.00"), "100.00", "18.00", "0", "0"},
        {"cst 000 with origin", 2, produto("000", "100.00", "100.00", "18.00"), "100.00", "18.00", "0", "0"},
        {"cst 090 reduced base stored", 2, produto("090", "100.00", "90.00", "16.20", "50.00", "2.00"), "90.00", "16.20", "50.00", "2.00"},
        {"cst 40 with a rate", 2, produto("40", "100.00", "100.00", "18.00"), "0", "0", "0", "0"},
        {"cst 51 deferred", 2, diferido, "100.00", "12.00", "0", "0"},
        {"cst 10", 2, produto("10", "100.00", "100.00", "18.00", "140.00", "7.20"), "100.00", "18.00", "140.00", "7.20"},
        {"cst 30", 2, produto("30", "100.00", "0", "0", "140.00", "7.20"), "0", "0", "140.00", "7.20"},
        {"cst 60", 2, produto("60", "100.00", "0", "0", "140.00", "7.20"), "0", "0", "0", "0"},
        // the excess band carries the normal regime's groups
        {"crt 1 cst 00", 1, produto("00", "100.00", "100.00", "18.00"), "100.00", "18.00", "0", "0"},
        {"crt 1 cst 70", 1, produto("070", "100.00", "80.00", "14.40", "150.00", "9.00"), "80.00", "14.40", "150.00", "9.00"},
    };
    // Each item is totalled alone, so no case can hide another's error, and the streamed name
    // tells which one failed.
    for (const CasoTotais& c : casos) {
        const TotaisItensNFe t = nfeemissao::TotalizarItens({c.item}, c.regime);
        EXPECT_EQ(t.baseIcms, mt(c.baseIcms)) << c.nome;
        EXPECT_EQ(t.valorIcms, mt(c.valorIcms)) << c.nome;
        EXPECT_EQ(t.baseSubs, mt(c.baseSubs)) << c.nome;
        EXPECT_EQ(t.icmsSubs, mt(c.icmsSubs)) << c.nome;
        // The product total ignores the ICMS code: it is 100.00 even where every ICMS total is
        // zero.
        EXPECT_EQ(t.valorProdutos, mt("100.00")) << c.nome;
    }
}

TEST(EmissaoTotais, IpiServicosEDevolucao)
{
    // IPI by unit: no stored IPI value or base is given, so its 3.76 can only come from quantity
    // times unit value, and it adds nothing to the IPI base.
    ItemTotalNFe porUnidade = produto("00", "100.00", "0", "0");
    porUnidade.cstIpi = QStringLiteral("50");
    porUnidade.ipiTipoCalculo = QStringLiteral("U");
    porUnidade.ipiQtdUnPadrao = mt("3.00");
    porUnidade.ipiValorUn = mt("1.255");
    ItemTotalNFe percentual = produto("00", "200.00", "0", "0");
    percentual.cstIpi = QStringLiteral("99");
    percentual.baseIpi = mt("200.00");
    percentual.valorIpi = mt("10.00");
    // IPI code 53 keeps its stored 50.00 / 5.00 out of the IPI totals, though the item's 50.00
    // still counts as product.
    ItemTotalNFe naoTributado = produto("00", "50.00", "0", "0");
    naoTributado.cstIpi = QStringLiteral("53");
    naoTributado.baseIpi = mt("50.00");
    naoTributado.valorIpi = mt("5.00");
    ItemTotalNFe devolvido = produto("00", "10.00", "0", "0");
    devolvido.valorDevolucaoIpi = mt("1.50");
    ItemTotalNFe servico;
    servico.servico = true;
    servico.valorTotal = mt("333.33");
    servico.reducaoIssqn = Decimal::fromString(u"10");
    // An item without a product must add nothing; its 999.00 would stand out in any total it
    // leaked into.
    ItemTotalNFe vazio = produto("00", "999.00", "999.00", "99.00");
    vazio.comProduto = false;

    const TotaisItensNFe t = nfeemissao::TotalizarItens({porUnidade, percentual, naoTributado, devolvido, servico, vazio}, 2);
    // 3 × 1.255 = 3.765: to cents on the item, ties to even
    EXPECT_EQ(nfeemissao::IpiPorUnidade(porUnidade), mt("3.76"));
    // 3.76 by unit plus 10.00 by percentage; the 5.00 under code 53 stays out.
    EXPECT_EQ(t.valorIpi, mt("13.76"));
    EXPECT_EQ(t.baseIpi, mt("200.00"));
    EXPECT_EQ(t.ipiDevolvido, mt("1.50"));
    // 100.00 + 200.00 + 50.00 + 10.00; the service goes to its own total.
    EXPECT_EQ(t.valorProdutos, mt("360.00"));
    EXPECT_EQ(t.valorServicos, mt("333.33"));
    // 333.33 less 10%: 299.997, each item to cents
    EXPECT_EQ(t.baseIss, mt("300.00"));

    // The entered amounts go in through the same struct that receives the subtotals and the note's
    // value.
    nfeemissao::ValoresNotaNFe v;
    v.valorFrete = mt("10.00");
    v.desconto = mt("3.335");
    v.valorIss = mt("0");
    nfeemissao::TotalizarNota(t, v);
    // The discount's half cent survives here: the subtotal is 713.755, and adding the returned IPI
    // of 1.50 gives the 715.255 that is rounded below.
    EXPECT_EQ(v.subtotal1, mt("360.00") + mt("333.33") + mt("13.76") + mt("10.00") - mt("3.335"));
    EXPECT_EQ(v.subtotal2, mt("1.50"));
    // 715.255 to the even cent
    EXPECT_EQ(v.valorNota, mt("715.26"));
}

// A fixture class of its own, because GoogleTest does not allow TEST and TEST_F in one suite and
// EmissaoTotais already uses TEST.
class EmissaoTotaisBanco : public emissaotest::Emissao {};

TEST_F(EmissaoTotaisBanco, NoveCentosENoventaItensIguaisAoSomatorioSql)
{
    // Regime 0 makes the codes inserted below read as CSOSN.
    parametros.regimeCrt = 0;
    auto n = nota(1);
    // The number given here ties the inserted rows to the note, so the test stops if it fails.
    ASSERT_TRUE(n->Nova().Ok());
    // The moduli mix the cases: every 17th row is a service yet still carries ICMS and IPI amounts
    // that must not count. Row 510 tells the two ways of rounding apart: 698.70 less 5% is
    // 663.765, which is 663.76 with ties to even but 663.77 with ties away from zero.
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO nota2 (pk, numero, loja, codigo_produto, p_s, cst_icms, cst_ipi, ipi_tipo_calculo, valor_total, "
                       "base_icms, valor_icms, base_subs, valor_subs, base_ipi, valor_ipi, valor_devolucao_ipi, reducao_issqn, qtd, peso) "
                       "SELECT g, :pN, 1, 100 + g, CASE WHEN g % 17 = 0 THEN 'S' ELSE 'P' END, "
                       "(ARRAY['900','201','202','500','102','203'])[1 + g % 6], CASE WHEN g % 3 = 0 THEN '50' ELSE '53' END, 'P', "
                       "round(g * 1.37, 4), round(g * 0.91, 2), round(g * 0.163, 2), round(g * 1.1, 2), round(g * 0.07, 2), "
                       "round(g * 1.37, 2), round(g * 0.05, 2), CASE WHEN g % 50 = 0 THEN 1.11 ELSE 0 END, "
                       "CASE WHEN g % 17 = 0 THEN 5 ELSE 0 END, 1, 0 FROM generate_series(1, 990) g"),
        {{QStringLiteral(":pN"), n->Numero()}}, db);
    const TotaisItensNFe t = n->AtualizaValores();
    const funcoes::Parametros p = {{QStringLiteral(":pN"), n->Numero()}};
    // A CASE without ELSE gives NULL for rows outside the rule, which SUM skips; COALESCE turns a
    // sum with no matching row into 0.
    auto soma = [&](const char* expr) {
        return Currency::parse(valor(QStringLiteral("SELECT COALESCE(SUM(%1), 0)::numeric(14,2)::text FROM nota2 WHERE numero = :pN "
                                                    "AND loja = 1 AND codigo_produto IS NOT NULL").arg(QString::fromLatin1(expr)), p)
                                   .toString());
    };
    // Rows of the other five codes also store a base and a value, so a wrongly admitted code would
    // change the sum.
    EXPECT_EQ(t.baseIcms, soma("CASE WHEN p_s = 'P' AND cst_icms = '900' THEN base_icms END"));
    EXPECT_EQ(t.valorIcms, soma("CASE WHEN p_s = 'P' AND cst_icms = '900' THEN valor_icms END"));
    EXPECT_EQ(t.baseSubs, soma("CASE WHEN p_s = 'P' AND cst_icms IN ('900','201','202','203') THEN base_subs END"));
    EXPECT_EQ(t.icmsSubs, soma("CASE WHEN p_s = 'P' AND cst_icms IN ('900','201','202','203') THEN valor_subs END"));
    EXPECT_EQ(t.valorIpi, soma("CASE WHEN p_s = 'P' AND cst_ipi = '50' THEN valor_ipi END"));
    // Returned IPI counts whatever the IPI code, but only on products: of the 19 rows carrying
    // 1.11, row 850 is a service, leaving 18 × 1.11 = 19.98.
    EXPECT_EQ(t.ipiDevolvido, soma("CASE WHEN p_s = 'P' THEN valor_devolucao_ipi END"));
    // Rounding is per row before the sum, since the stored totals may hold four decimals.
    EXPECT_EQ(t.valorProdutos, soma("CASE WHEN p_s = 'P' THEN round(valor_total, 2) END"));
    EXPECT_EQ(t.valorServicos, soma("CASE WHEN p_s = 'S' THEN round(valor_total, 2) END"));
    // to cents with ties to even: b = the base in cents before rounding
    EXPECT_EQ(t.baseIss, soma("CASE WHEN p_s = 'S' THEN (SELECT CASE WHEN b - trunc(b) = 0.5 AND trunc(b) % 2 = 0 THEN trunc(b) "
                              "ELSE round(b) END / 100 FROM (SELECT (valor_total - valor_total * reducao_issqn / 100) * 100 AS b) x) END"));
    // the header holds them
    EXPECT_EQ(Currency::parse(cabecalho(*n, QStringLiteral("valor_icms")).toString()), t.valorIcms);
    EXPECT_EQ(Currency::parse(cabecalho(*n, QStringLiteral("valor_produtos")).toString()), t.valorProdutos);
}

}  // namespace
