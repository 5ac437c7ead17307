// Citibank (745): slips of the fixture with the worked examples, the CNAB 240 remittance by position
// (headers, segments P and Q, trailers counting what was written), the refused CNAB 400 layout and
// CNAB 240 returns read with FEBRABAN's codes.
#include "banking/quadro_bradesco.h"

namespace {

using CitibankCitibank = QuadroBradesco<cobCitiBank>;

// Gives the message of the refusal, or an empty string when the remittance is built. Checks that
// look for a text in the result therefore fail on an unexpected success. Exceptions of other types
// pass through and fail the test by themselves.
QString falhaCitibank(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(CitibankBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*CitibankCitibank().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("citibank"));
    CitibankCitibank x;
    RIDOzBanco &b = x.b.Banco();
    // Both digits agree with modulus 11 and weights 2 to 9 from the right. 12345 sums to 50,
    // remainder 6, and 11 - 6 = 5. 12345678901 sums to 254, remainder 1; 11 - 1 = 10 is no single
    // digit, and 0 is expected.
    EXPECT_EQ(b.CalcularDigitoVerificador(x.titulo("00000012345", "1.00")), "5");
    EXPECT_EQ(b.CalcularDigitoVerificador(x.titulo("12345678901", "1.00")), "0") << "remainder 1";
    EXPECT_EQ(b.LocalPagamento(), "Pagar preferencialmente nas agencias do CITIBANK");
    // neither check digit is demanded
    x.b.Cedente().AgenciaDigito.clear();
    x.b.Cedente().ContaDigito.clear();
    x.b.LayoutRemessa = c240;
    // The two titles counted here are the ones the digit checks above added to the list; another
    // titulo() call before this line would change the count.
    EXPECT_EQ(LinhasRemessa(x.b).size(), 2 + 2 * 2 + 2);
}

TEST(CitibankRemessa, Cnab240ByPosition)
{
    CitibankCitibank x;
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("12345", "150.75");
    // Longer than either field that holds it: segment P keeps its first ten characters in column
    // 63 and its first 25 in column 196.
    a.NumeroDocumento = QStringLiteral("NUMERO-DOCUMENTO-LONGO-DE-30-CAR");
    a.EspecieDoc = QStringLiteral("dmi");
    a.ValorMoraJuros = Valor("0.05");
    a.Sacado().Numero.clear();
    // Seven digits once the hyphen is gone, so the field is filled with a zero on the left:
    // 01234567.
    a.Sacado().CEP = QStringLiteral("1234-567");
    RIDOzTitulo &w = x.titulo("7", "80.00");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.EspecieDoc = QStringLiteral("REC");
    w.ValorDesconto = Valor("12.34");
    w.DataBaixa = Data(2024, 6, 10);
    w.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-01");
    w.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    RIDOzTitulo &p = x.titulo("10", "300.00");
    p.setDataProtesto(Data(2024, 5, 15));
    // Set after the titles exist, since the value is taken when the remittance is built. In
    // segment P a 5 stands in column 58 and the X does not appear.
    x.b.Cedente().Modalidade = QStringLiteral("5X");
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 2 + 3 * 2 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("74500000") + QString(9, u' ') + QStringLiteral("211222333000181") +
                                   QStringLiteral("987654").leftJustified(20) + QStringLiteral("00000 000000012345  "));
    EXPECT_EQ(Pos(l[0], 103, 69).trimmed(), QStringLiteral("CITIBANK") + QString(32, u' ') + QStringLiteral("11405202410203000001704001600"));
    EXPECT_EQ(Pos(l[1], 1, 73), QStringLiteral("74500011R01  030 2011222333000181") + QStringLiteral("987654").leftJustified(20) +
                                   QStringLiteral("00000 000000012345  "));
    // The lot header leaves its remittance number at zeros; the 17 passed in is found in the file
    // header.
    EXPECT_EQ(Pos(l[1], 184, 24), "000000001405202400000000");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("74500013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQ").mid(i % 2, 1)) << i;
    const QString &pa = l[2];
    // The title's eleven digits are followed directly by the check digit, 00000012345 and 5, and
    // the twenty-column field is filled with blanks on the right.
    EXPECT_EQ(Pos(pa, 16, 62), QStringLiteral("0100000 000000012345  000000123455        51 2 NUMERO-DOC     "));
    // The species was given in lower case and is still recognised, as 03.
    EXPECT_EQ(Pos(pa, 78, 40), QStringLiteral("10052024000000000015075") + QStringLiteral("00000 03N30042024"));
    EXPECT_EQ(Pos(pa, 118, 48), QStringLiteral("100000000000000000000005") + QStringLiteral("1") + QString(23, u'0'));
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("NUMERO-DOCUMENTO-LONGO-DE") + QStringLiteral("3002   09") + QString(10, u'0') + u' ');
    const QString &qa = l[3];
    EXPECT_EQ(Pos(qa, 16, 3), "011");
    EXPECT_EQ(Pos(qa, 74, 40), QStringLiteral("Rua das Flores").leftJustified(40)) << "no number: the street alone";
    EXPECT_EQ(Pos(qa, 129, 8), "01234567");
    EXPECT_EQ(Pos(qa, 154, 87), QStringLiteral("0") + QString(15, u'0') + QString(40, u' ') + QString(9, u'0') + QString(22, u' '));
    EXPECT_EQ(Pos(l[4], 16, 2), "02");
    EXPECT_EQ(Pos(l[4], 107, 2), "99");
    EXPECT_EQ(Pos(l[4], 143, 23), "10052024000000000001234") << "a discount takes the due date";
    EXPECT_EQ(Pos(l[4], 224, 1), "1") << "a write-off after the due date";
    EXPECT_EQ(Pos(l[5], 16, 2), "02");
    // The guarantor's eleven digits stand at the left of a fifteen-column field and the zeros
    // follow them. Without a guarantor, as in the first title, type and number are zeros and the
    // name blank.
    EXPECT_EQ(Pos(l[5], 154, 56), QStringLiteral("112345678901") + QStringLiteral("0000") + QStringLiteral("Avalista").leftJustified(40));
    EXPECT_EQ(Pos(l[6], 221, 4), "1052") << "protest 5 days after the due date";
    // Six segments plus the lot's header and trailer give 8, for three titles totalling 150.75 +
    // 80.00 + 300.00 = 530.75.
    EXPECT_EQ(Pos(l[8], 1, 46), QStringLiteral("74500015") + QString(9, u' ') + QStringLiteral("000008000003") + QStringLiteral("00000000000053075"));
    EXPECT_EQ(Pos(l[8], 47, 194), QString(69, u'0') + QString(125, u' '));
    EXPECT_EQ(Pos(l[9], 1, 35), QStringLiteral("74599999") + QString(9, u' ') + QStringLiteral("000001000010000000"));
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17)) << "each run counts and totals its own titles";
}

TEST(CitibankRemessa, RefusalsNamingTitleAndField)
{
    {
        CitibankCitibank x;
        x.b.LayoutRemessa = c240;
        // From 10 May to 7 September is 120 days, too many for two digits; the message has to
        // quote that count. Each refusal here has its own boleto, so that no earlier setting can
        // be its cause.
        x.titulo("2", "10.00").setDataProtesto(Data(2024, 9, 7));
        const QString e = falhaCitibank(x.b);
        EXPECT_TRUE(e.contains(QStringLiteral("dias de protesto")) && e.contains(QStringLiteral("120"))) << e.toStdString();
    }
    {
        CitibankCitibank x;
        x.b.LayoutRemessa = c240;
        x.b.Cedente().ResponEmissao = tbBancoReemite;
        x.titulo("2", "10.00");
        EXPECT_TRUE(falhaCitibank(x.b).contains(QStringLiteral("emissão"))) << falhaCitibank(x.b).toStdString();
    }
    CitibankCitibank x;
    x.titulo("2", "10.00");
    x.b.LayoutRemessa = c400;
    EXPECT_TRUE(falhaCitibank(x.b).contains(QStringLiteral("CNAB 400"))) << falhaCitibank(x.b).toStdString();
}

QByteArray retornoCitibank() { return LerBytes(CaminhoFixture(QStringLiteral("citibank"), "retorno240.ret")); }

TEST(CitibankRetorno, Cnab240WithFebrabanCodes)
{
    ConferirVariantes<CitibankCitibank>(retornoCitibank(), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    CitibankCitibank x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoCitibank()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // One title can bring several motives, and their texts keep the order in which they were read.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("02-Código do Registro Detalhe Inválido"), QString::fromUtf8("45-Nome do Pagador Não Informado"),
                           QStringLiteral("99-Rejeição da alteração do número do título dado pelo Beneficiário")}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação")});
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias) << "a code FEBRABAN does not list";
    const RIDOzBancoClass &bc = *x.b.Banco().BancoClass();
    // Fallbacks differ by occurrence: an unlisted refusal motive gives a general text without its
    // number, an unlisted settlement motive gives an empty string.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 90), "XX-Outros motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 20), QString());
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 37), "37-Liquidado por meio de Central de Atendimento (Telefone)");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoBaixaPorProtesto, 1), QString());
    EXPECT_EQ(x.b.Banco().TipoOcorrenciaToDescricao(toRetornoLiquidado), QString());
    EXPECT_EQ(x.b.Banco().TipoOcorrenciaToCod(toRetornoTituloSustadoJudicialmente), "63");
    // Zero means no occurrence, which is kept apart from an unknown code such as that of the fifth
    // title.
    EXPECT_EQ(x.b.Banco().CodOcorrenciaToTipo(0), toTipoOcorrenciaNenhum);
    ConferirRecusas<CitibankCitibank>({
        {"outro banco", Trocar(retornoCitibank(), 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(retornoCitibank(), 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
    // no CNAB 400 layout: its return is refused, not read empty
    CitibankCitibank y;
    // Another bank's file is given this bank's code and name. Both texts have eighteen characters,
    // so the columns stay in place, and the header passes for Citibank's: the refusal must then
    // come from the layout and not from the bank check.
    const QByteArray r400 = LerBytes(CaminhoFixture(QStringLiteral("alfa"), "retorno400.ret")).replace("025BANCO ALFA S.A.", "745CITIBANK       ");
    EXPECT_TRUE(LerRetornoDe(y.b, r400).contains(QStringLiteral("CNAB 400"))) << LerRetornoDe(y.b, r400);
    EXPECT_EQ(y.b.ListadeBoletos().Count(), 0);
}

}  // namespace
