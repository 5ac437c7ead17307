// Banco Industrial do Brasil (604): slips of the fixture (carteiras 110 and 121), Pine's records with
// the bank's positions (the guarantor in the detail and its record, invoices, the fine in cents or
// with four decimals, its commands and species), and the reader with the code of the first title.
#include "banking/familia_pine.h"

namespace {

// Runs the fixture checks shared with the Pine family for Banco Industrial and compares the
// positions that are the bank's own. The struct fixes the bank and the default carteira 110, and
// the base supplies the component, its titles and the mixed batch. The remittance test adds a
// sixth title to that batch, and the return test reads one file whole and then in altered copies.
struct IndustrialX : FamiliaPine<cobBancoIndustrialBrasil> {
    IndustrialX() : FamiliaPine(QStringLiteral("110")) {}
};

TEST(IndustrialBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*IndustrialX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("industrial"));
}

TEST(IndustrialRemessa, MixedBatchByPosition)
{
    IndustrialX x;
    x.lote();
    // Added after the shared batch, so its detail is the last record before the trailer. It brings
    // the two things checked there: a fixed fine and carteira 121.
    RIDOzTitulo &f = x.titulo("6", "200.00");
    f.MultaValorFixo = true;
    f.PercentualMulta = Decimal::fromString(u"5");
    f.setCarteira(QStringLiteral("121"));
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 14);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    // The first characters give the order of the records: header, six details (1), each followed
    // by its invoices (4) if it has them, and the trailer. The single 5 comes right after the
    // detail of the title with a guarantor.
    EXPECT_EQ(tipos, "01411541444119") << "the guarantor record, invoices, no message records";
    EXPECT_EQ(Pos(l[0], 27, 20), QStringLiteral("12345").leftJustified(20));
    EXPECT_EQ(Pos(l[0], 77, 18), QStringLiteral("604BCO INDUSTRIAL "));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("12345").leftJustified(20));
    // The leading 2 marks a rate and a 1 a fixed amount. Thirteen digits follow, so 2.5% with four
    // decimals is 25000. The 4 before the command 01 stands for carteira 110, where carteira 121
    // gives 6.
    EXPECT_EQ(Pos(a, 90, 21), "2000000002500001  401") << "a rate with four decimals, carteira 110";
    EXPECT_EQ(Pos(a, 111, 10), QStringLiteral("NF-1").leftJustified(10));
    EXPECT_EQ(Pos(a, 157, 4), "1000");
    EXPECT_EQ(Pos(l[3], 109, 2), "02") << "a write-off";
    const QString &d = l[4];
    // The inscription type is 04 here, where a title without a guarantor has 02.
    EXPECT_EQ(Pos(d, 1, 17), "10411222333000181") << "the guarantor's inscription";
    EXPECT_EQ(Pos(d, 352, 40), QStringLiteral("AVALISTA LTDA").rightJustified(30) + QString(10, u' '));
    EXPECT_EQ(Pos(l[5], 122, 16), "0411222333000181");
    EXPECT_EQ(Pos(l[5], 178, 37), QStringLiteral("JARDINS     01310100SAO PAULO      SP"));
    EXPECT_EQ(Pos(l[7], 392, 2), "05");
    const QString &fixa = l[l.size() - 2];
    EXPECT_EQ(Pos(fixa, 90, 21), "1000000000050001  601") << "a fixed fine of 5.00: 500 cents, carteira 121";
    ConferirRemessaRepetida(x, 3);
}

QByteArray retornoIndustrial() { return LerBytes(CaminhoFixture(QStringLiteral("industrial"), "retorno400.ret")); }

TEST(IndustrialRetorno, Cnab400FixtureAndRefusals)
{
    // The record of type 7 yields no title, while the other two notices leave the read going on;
    // four titles are expected afterwards.
    ConferirVariantes<IndustrialX>(retornoIndustrial(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                                         QString::fromUtf8("Linha 6: característica \"X\""),
                                                         QStringLiteral("Linha 7: ocorrência 77 desconhecida")});
    IndustrialX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoIndustrial()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "NF-1");
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorIOF, Valor("0.33"));
    // Motives are kept as text, since AB would not survive a conversion to a number.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"14", "AB"}));
    EXPECT_EQ(x.b.CedenteDoArquivo().CodigoCedente, "12345");
    // The beneficiary's code and inscription are altered in the first title's line, the bank in
    // the header.
    ConferirRecusas<IndustrialX>({
        {"outro banco", Trocar(retornoIndustrial(), 0, 77, "212"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoIndustrial(), 1, 18, "99999"), "O Código de cedente do arquivo 99999"},
        {"outro CNPJ", Trocar(retornoIndustrial(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    // The same altered code is now accepted and taken over. The inscription is replaced in the
    // lines of the titles, not just the first, and the expected text shows it formatted.
    ConferirCedenteTomado<IndustrialX>(retornoIndustrial(), {
        {"outro código", Trocar(retornoIndustrial(), 1, 18, "99999"), "99999"},
        {"outro CNPJ", TrocarNosTitulos(retornoIndustrial(), 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
}

}  // namespace
