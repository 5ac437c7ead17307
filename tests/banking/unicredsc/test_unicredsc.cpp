// Unicred SC (237): Unicred's digit beside Bradesco's free field, its CNAB 400 detail on Bradesco's
// record, Unicred's CNAB 240 with the nosso número alone in segment P, returns of both layouts.
#include "banking/quadro_bradesco.h"

namespace {

using UnicredscUnicredsc = QuadroBradesco<cobUnicredSC>;

TEST(UnicredSCBoleto, FixtureAndWorkedExamples)
{
    // x
    ConferirRegistrosDeclarados(*UnicredscUnicredsc().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("unicredsc"));
    UnicredscUnicredsc x;
    RIDOzTitulo &t = x.titulo("2", "1.00");
    EXPECT_EQ(t.Carteira(), "009");
    // "09" + 00000000002 leaves remainder 1: Unicred's digit is 0, not "P".
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "09/00000000002-0");
    EXPECT_EQ(x.b.Banco().BancoClass()->DefineCampoLivreCodigoBarras(t), "1234090000000000200123450");
}

TEST(UnicredSCRemessa, Cnab400And240ByPosition)
{
    UnicredscUnicredsc x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 10);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("237BRADESCO       140524        MX0000017"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QString(19, u' ') + QStringLiteral("00090123400123456"));
    EXPECT_EQ(Pos(a, 63, 20), "0002025000000000002" "0");
    EXPECT_EQ(Pos(a, 93, 1), "2");
    EXPECT_EQ(Pos(a, 148, 3), "01N");
    EXPECT_EQ(Pos(a, 275, 60), QStringLiteral("RUA DAS FLORES 10").leftJustified(40) + QStringLiteral("PRIMEIRA LIN") + QStringLiteral("13010-05"));
    EXPECT_EQ(Pos(a, 335, 60), QStringLiteral("CENTRO").leftJustified(20) + QStringLiteral("CAMPINAS").leftJustified(38) + QStringLiteral("SP"));
    EXPECT_EQ(Pos(l[2], 1, 14), "2SEGUNDA LINHA");
    EXPECT_EQ(Pos(l[2], 383, 12), "000000000020");
    EXPECT_EQ(Pos(l[4], 66, 5), "20500") << "R$ 50.00 on R$ 1000.00 is 5%";
    EXPECT_EQ(Pos(l[5], 157, 4), "0105");
    EXPECT_EQ(Pos(l[5], 174, 6), "000000") << "no discount date: zeros";
    EXPECT_EQ(Pos(l[6], 157, 4), "9999");

    UnicredscUnicredsc y;
    y.b.LayoutRemessa = c240;
    y.lote();
    const QStringList s = LinhasRemessa(y.b, 3);
    for (const QString &r : s) EXPECT_EQ(r.size(), 240);
    EXPECT_EQ(Pos(s[0], 1, 3), "237");
    EXPECT_EQ(Pos(s[2], 1, 14), "2370001300001P");
    EXPECT_EQ(Pos(s[2], 38, 11), "00000000002") << "the nosso número alone";
    EXPECT_EQ(y.b.MontarRemessa(3), y.b.MontarRemessa(3));
}

QByteArray retornoUnicredsc(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("unicredsc"), nome)); }

TEST(UnicredSCRetorno, FixturesOfBothLayouts)
{
    for (const char *nome : {"retorno400.ret", "retorno240.ret"}) {
        UnicredscUnicredsc x;
        ASSERT_EQ(LerRetornoDe(x.b, retornoUnicredsc(nome)), QString()) << nome;
        ASSERT_GE(x.b.ListadeBoletos().Count(), 5) << nome;
        EXPECT_EQ(x.b.ListadeBoletos()[0]->NossoNumero(), "00000000002") << nome;
        EXPECT_EQ(x.b.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado) << nome;
        EXPECT_EQ(x.b.ListadeBoletos()[1]->ValorRecebido, Valor("101.50")) << nome;
        EXPECT_EQ(x.b.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado) << nome;
    }
    ConferirVariantes<UnicredscUnicredsc>(retornoUnicredsc("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    ConferirRecusas<UnicredscUnicredsc>({
        {"outro banco", Trocar(retornoUnicredsc("retorno400.ret"), 0, 77, "091"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoUnicredsc("retorno400.ret"), 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
        {"outro código 240", Trocar(retornoUnicredsc("retorno240.ret"), 0, 59, "00000000999999"), "do arquivo não correspondem aos dados do Cedente"},
    });
}

}  // namespace
