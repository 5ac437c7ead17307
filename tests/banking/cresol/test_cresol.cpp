// Cresol (133): Cresol SC/RS under its own number, its CNAB 240 remittance (segments P, Q and R,
// the confederation's name in the file header) and CNAB 240 returns with the nosso número at 38.
#include "banking/quadro_bradesco.h"

namespace {

using CresolCresol = QuadroBradesco<cobBancoCresol>;

TEST(CresolBoleto, FixtureAndBox)
{
    // The temporary frame lives until the end of this full expression, so the bank class it lends
    // by reference stays valid during the check and must not be kept for later lines.
    ConferirRegistrosDeclarados(*CresolCresol().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("cresol"));
    CresolCresol x;
    // titulo() also adds the slip to x, which gives the remittance on the next line a title to
    // write. The number "2" is padded to 11 digits before its check digit P.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(x.titulo("2", "1.00")), "00000000002-P");
    // With LayoutRemessa left as the frame sets it, the header is the CNAB 400 one, with the bank
    // number at 77; in the CNAB 240 test below it stands at 1.
    EXPECT_EQ(Pos(LinhasRemessa(x.b)[0], 77, 18), "133CRESOL         ");
}

TEST(CresolRemessa, Cnab240ByPosition)
{
    CresolCresol x;
    x.b.LayoutRemessa = c240;
    x.lote();
    // Sacado().Pessoa is deliberately left as it is, so the Q segment has to take the payer's type
    // from the document and not from that field.
    x.b.ListadeBoletos()[0]->Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    x.b.ListadeBoletos()[3]->setDiasDeProtesto(5);
    const QStringList l = LinhasRemessa(x.b, 3);
    // header, lot header, P Q R, P Q, P Q R, P Q, P Q, P Q, lot trailer, file trailer
    ASSERT_EQ(l.size(), 2 + 14 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 3), "133");
    EXPECT_EQ(Pos(l[0], 103, 30).trimmed(), QString::fromUtf8("CRESOL CONFEDERAÇÃO"));
    EXPECT_EQ(Pos(l[0], 164, 3), "084");
    EXPECT_EQ(Pos(l[1], 14, 3), "042");
    const QString letras = QStringLiteral("PQRPQPQRPQPQPQ");
    // The five-digit sequence runs on through the whole lot and does not restart with a title: the
    // second title's P, at i = 3, carries 00004.
    for (int i = 0; i < letras.size(); ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("13300013") + QString::number(i + 1).rightJustified(5, u'0') + letras.mid(i, 1)) << i;
    const QString &p = l[2];
    // The nosso número fills 20 positions from 38: eight zeros, the 11 digits and the check digit,
    // which puts the P at 57.
    EXPECT_EQ(Pos(p, 16, 47), QStringLiteral("01012340") + QStringLiteral("0000000123456 00000000") + QStringLiteral("00000000002P") + QStringLiteral("00022"))
        << "carteira's first character, emission by the beneficiary, distribution by the beneficiary";
    EXPECT_EQ(Pos(p, 107, 20), QStringLiteral("02N30042024") + QStringLiteral("100000000")) << "species, acceptance, date, mora code 1, no mora date";
    EXPECT_EQ(Pos(p, 127, 15), "000000000000005");
    // Code 3 with 00 days is a title without protest; the fourth title, given 5 days above, has
    // 105 at the same place.
    EXPECT_EQ(Pos(p, 221, 20), QStringLiteral("3000   09") + QString(11, u'0'));
    EXPECT_EQ(Pos(l[3], 18, 1), "2") << "a CNPJ: a company, the title unchanged";
    EXPECT_EQ(x.b.ListadeBoletos()[0]->Sacado().Pessoa, pFisica);
    EXPECT_EQ(Pos(l[3], 129, 8), "13010050");
    // This R segment reads as code 2, the date 11/05/2024 and 2.50 with two implied decimals.
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("211052024000000000000250"));
    EXPECT_EQ(Pos(l[4], 231, 1), "0");
    EXPECT_EQ(Pos(l[5], 16, 2), "02");
    EXPECT_EQ(Pos(l[6], 18, 1), "1");
    // l[9] is the third title's R, since the first title takes l[2] to l[4] and the second,
    // without an R, l[5] and l[6]. The rate is 50 / 1000 * 100 = 5.00, written 500.
    EXPECT_EQ(Pos(l[9], 75, 15), "000000000000500") << "R$ 50.00 on R$ 1000.00 as the rate of code 2: 5%";
    EXPECT_EQ(Pos(l[10], 221, 3), "105");
    // The lot trailer counts the 14 segments plus the lot's own header and trailer, 16; the file
    // trailer adds the two file records, 18.
    EXPECT_EQ(Pos(l[16], 18, 6), "000016");
    EXPECT_EQ(Pos(l[17], 24, 6), "000018");
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3)) << "a second run numbers its segments from 1 again";

    // Interest without a code the layout knows, and a pre-issued slip, refuse the title.
    CresolCresol y;
    y.b.LayoutRemessa = c240;
    RIDOzTitulo &t = y.titulo("2", "1.00");
    t.ValorMoraJuros = Valor("0.10");
    t.CodigoMoraJuros = cjIsento;
    try {
        y.b.MontarRemessa(1);
        // Reached when nothing is thrown; without it the test would pass in silence if the title
        // were accepted.
        ADD_FAILURE() << "juros sem código aceitos";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Informar CodigoMoraJuros")) && e.Message().contains(QStringLiteral("NF-2"))) << e.Message();
    }
    EXPECT_TRUE(t.CodigoMora().isEmpty());
    // Replacing cjIsento takes the first cause of refusal away, leaving the pre-issued slip as the
    // one under test.
    t.CodigoMoraJuros = cjTaxaMensal;
    y.b.Cedente().ResponEmissao = tbBancoPreEmite;
    EXPECT_THROW(y.b.MontarRemessa(1), Exception);
}

QByteArray retornoCresol(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("cresol"), nome)); }

TEST(CresolRetorno, FixturesOfBothLayouts)
{
    ConferirVariantes<CresolCresol>(retornoCresol("retorno400.ret"), {QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    ConferirVariantes<CresolCresol>(retornoCresol("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    CresolCresol x;
    // A failed read stops the test here, before the list is indexed below.
    ASSERT_EQ(LerRetornoDe(x.b, retornoCresol("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    // The nosso número field starts at 38 with zero padding, so positions 39-40 give "00" whatever
    // the title's real carteira is.
    EXPECT_EQ(l[0]->Carteira(), "00") << "read at 39-40, inside the nosso número";
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "45", "99"}));
    EXPECT_EQ(x.b.Banco().TamanhoMaximoNossoNum(), 11);
    // Trocar takes a line index from 0 and a position from 1, and writes the new text over the
    // old. Each row changes one field of a fixture and gives a part of the expected message.
    ConferirRecusas<CresolCresol>({
        {"outro banco", Trocar(retornoCresol("retorno240.ret"), 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(retornoCresol("retorno240.ret"), 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"outro convênio 400", Trocar(retornoCresol("retorno400.ret"), 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
    });
    CresolCresol y;
    // With this flag set before reading, the beneficiary's data may come from the file; the
    // account and convênio are then checked on the Cedente itself.
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, retornoCresol("retorno240.ret")), QString());
    EXPECT_EQ(y.b.Cedente().Conta(), "0012345");
    EXPECT_EQ(y.b.Cedente().Convenio, "987654");
}

}  // namespace
