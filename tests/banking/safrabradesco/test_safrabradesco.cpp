// Safra collected through Bradesco: the fixture's slips (the digit over carteira, year and number),
// the CNAB 400 remittance by position (an abatement that does not fit is refused) and its reader.
#include "banking/fixture_banco.h"
#include "banking/banks/bancosafrabradesco.h"

namespace {

// Beneficiary of these tests: agency 1234-5 and account 7654321-8. Its code repeats them: 1234, a
// zero, 7654321 and a final 08. The return test changes those parts one at a time, so agency and
// account must keep matching the code.
struct SafraBradescoSafrabradesco {
    RIDOzBoleto b;
    SafraBradescoSafrabradesco()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobSafraBradesco);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("7654321"));
        c.ContaDigito = QStringLiteral("8");
        c.CodigoCedente = QStringLiteral("12340765432108");
    }
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.SeuNumero = QStringLiteral("SEU") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        // One digit short on purpose of the check further down: the remittance fills it on the
        // right, giving 13010050.
        t.Sacado().CEP = QStringLiteral("13010-05");
        return t;
    }
};

TEST(SafraBradescoBoleto, FixtureAndCodes)
{
    ConferirRegistrosDeclarados(*SafraBradescoSafrabradesco().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("safrabradesco"));
    SafraBradescoSafrabradesco x;
    RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.NumeroCorrespondente(), 422);
    // Command 16 reads as a registration, although the next line writes 16 for
    // toRemessaCobrarJurosMora; the two directions do not mirror each other.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(16), toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCobrarJurosMora), "16");
    // The reason has a text even for a payment, where the tests of cobBancoSafra expect none.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), "001-Moeda Invalida");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 100), "100 - Outros Motivos");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), "06-Liquidacao Normal");
}

TEST(SafraBradescoRemessa, Cnab400ByPosition)
{
    SafraBradescoSafrabradesco x;
    RIDOzTitulo &a = x.titulo("12345", "150.75");
    a.Instrucao2 = QStringLiteral("10");
    // Five days after the due date, which is what the record has to show as 05.
    a.setDataProtesto(Data(2024, 5, 15));
    a.ValorAbatimento = Valor("0.50");
    // Lower case on purpose: it still has to be recognised and written as 01.
    a.EspecieDoc = QStringLiteral("dm");
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 3);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(l[0].mid(26, 14), "12340765432108");
    EXPECT_EQ(l[0].mid(76, 14), "422BANCO SAFRA");
    EXPECT_EQ(l[1].mid(17, 14), "12340765432108");
    // The nosso número goes out in nine digits and without a check digit; the 12345 is just filled
    // with zeros.
    EXPECT_EQ(l[1].mid(62, 9), "000012345");
    // 05 are the days from 10 to 15 May, and the final 01 is the registration command.
    EXPECT_EQ(l[1].mid(105, 5), "05101");
    // The collecting bank 237, agency 1234 with digit 5, and 01 for the document kind.
    EXPECT_EQ(l[1].mid(139, 10), "2371234501");
    // The abatement has three digits of cents: 0.50 is 050, and 9.99 is the largest value that
    // fits.
    EXPECT_EQ(l[1].mid(215, 3), "050");
    // A CEP of seven digits is completed with a zero at its end.
    EXPECT_EQ(l[1].mid(326, 8), "13010050");
    EXPECT_EQ(l[1].mid(388, 6), "422003");
    // One title, its full value of 150.75 without the abatement deducted, and the file number.
    EXPECT_EQ(l[2].mid(368, 26), QStringLiteral("00000001") + QStringLiteral("000000000015075") + QStringLiteral("003"));

    // R$ 12,34 of abatement does not fit the bank's three positions: refused, never written as "123".
    a.ValorAbatimento = Valor("12.34");
    // The message is checked as well as the throw, so that a refusal for some other reason does
    // not pass.
    try {
        x.b.MontarRemessa(3);
        ADD_FAILURE() << "abatimento";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("abatimento"))) << e.Message();
    }
}

QByteArray retornoSafrabradesco(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("safrabradesco")) + u'/' + QLatin1String(nome));
}

TEST(SafraBradescoRetorno, Cnab400Fixture)
{
    ConferirVariantes<SafraBradescoSafrabradesco>(retornoSafrabradesco("retorno400.ret"), {QStringLiteral("Linha 5: ocorrência 77 desconhecida")});
    SafraBradescoSafrabradesco x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSafrabradesco("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    // A title without a refusal has an empty list, not a list with an empty or zero reason.
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList());
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList{"005"});
    // Reason 005 has no text in the bank's table and gets the generic one.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{"005 - Outros Motivos"});
    const QByteArray r = retornoSafrabradesco("retorno400.ret");
    // The header's code is checked in parts: agency at column 27, account at 32 and the last two
    // digits at 39. The first two share one message, and the last has its own.
    ConferirRecusas<SafraBradescoSafrabradesco>({
        {"outro banco", Trocar(r, 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r, 0, 32, "9999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r, 0, 39, "99"), "Código da Empresa do arquivo inválido."},
    });
}

}  // namespace
