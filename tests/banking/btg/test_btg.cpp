// BTG Pactual (208): slips of the fixture with the worked examples, the CNAB 240 remittance by
// position (P and Q, R for a fine or a message, S past two message lines, trailers counting the run's
// records), CNAB 400 refused, CNAB 240 returns read with FEBRABAN's codes.
#include "banking/quadro_bradesco.h"

namespace {

using BtgBtg = QuadroBradesco<cobBTGPactual>;

// Gives the message of a failed run with number 1, or an empty string if the run succeeds, so that
// a caller can check the refusal's text in one expression.
QString falhaBtg(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(BtgBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*BtgBtg().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("btg"));
    BtgBtg x;
    RIDOzTitulo &t = x.titulo("123", "1.00");
    t.setCarteira(QStringLiteral("01"));
    // The digit agrees with modulus 11 over carteira and number, weights 2 to 7 repeating from the
    // right: 3×2 + 2×3 + 1×4 = 16, plus 1×7 for the carteira's 1, is 23. Remainder 1 has no single
    // digit (11 − 1 = 10) and prints as P. For 124 the sum is 25, remainder 3, digit 8.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "001/00000000123-P");
    t.setNossoNumero(QStringLiteral("124"));
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), "8");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BTG Pactual");
}

TEST(BtgRemessa, Cnab240ByPosition)
{
    BtgBtg x;
    // The layout has to be chosen before the run, since this bank refuses CNAB 400.
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("2", "150.75");  // no fine, no message: P and Q
    a.EspecieDoc = QStringLiteral("dmi");
    RIDOzTitulo &m = x.titulo("7", "80.00");  // a fine and three message lines: P, Q, R and S
    m.PercentualMulta = Decimal::fromString(u"2.5");
    m.Mensagem = {QStringLiteral("linha 1"), QStringLiteral("linha 2"), QStringLiteral("linha 3")};
    m.ValorDesconto = Valor("5.00");
    m.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    m.EspecieDoc = QStringLiteral("XYZ");
    RIDOzTitulo &u = x.titulo("10", "300.00");  // one message line: P, Q and R
    u.Mensagem = {QStringLiteral("so uma")};
    u.setDataProtesto(Data(2024, 5, 15));
    u.DataLimitePagto = Data(2024, 6, 9);
    u.ValorDesconto = Valor("3.00");
    u.DataDesconto = Data(2024, 5, 1);
    u.TipoDesconto = tdPercentualAteDataInformada;
    u.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("12345678901");
    const QStringList l = LinhasRemessa(x.b, 17);
    // Two headers, nine segments (2 for the first title, 4 for the second, 3 for the third) and
    // two trailers.
    ASSERT_EQ(l.size(), 2 + 9 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("20800000") + QString(9, u' ') + QStringLiteral("211222333000181") +
                                   QStringLiteral("987654").leftJustified(20) + QStringLiteral("012345000000012345") + QStringLiteral("6 "));
    // After the name and its blanks come a 1, the date 14052024, the time 102030, the remittance
    // number 000017, then 103 and 01600.
    EXPECT_EQ(Pos(l[0], 103, 69).trimmed(), QStringLiteral("BANCO BTG PACTUAL S.A.") + QString(18, u' ') +
                                                QStringLiteral("114052024102030000017103") + QStringLiteral("01600"));
    EXPECT_EQ(Pos(l[1], 1, 17), "20800011R01  060 ");
    const char *letras = "PQPQRSPQR";
    // The record number at 9 to 13 runs on through the whole batch and does not restart at each
    // title. The segment letter follows it at 14.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("20800013") + QString::number(i + 1).rightJustified(5, u'0') + QLatin1Char(letras[i])) << i;
    const QString &pa = l[2];
    EXPECT_EQ(Pos(pa, 16, 47), QStringLiteral("0101234 0000000123456 ") + QStringLiteral("00000000002").leftJustified(20) + QStringLiteral("12122"));
    EXPECT_EQ(Pos(pa, 107, 2), "03");
    EXPECT_EQ(Pos(pa, 142, 24), QStringLiteral("0") + QString(23, u'0'));
    // Read it as protest code 3 with 00 days, then code 2 with three blanks for the write-off
    // days. The third title has both dates and fills the same places with 1, 05, 2 and 030.
    EXPECT_EQ(Pos(pa, 221, 7), "3002   ") << "no write-off days without a later date";
    EXPECT_EQ(Pos(l[4], 16, 2), "02");
    // A species the bank's table does not have goes out as 99 and does not stop the run.
    EXPECT_EQ(Pos(l[4], 107, 2), "99");
    EXPECT_EQ(Pos(l[4], 142, 9), "300000000") << "a discount without a date";
    // The write-off command 02 is repeated on the title's R and S segments, not just on its P.
    EXPECT_EQ(Pos(l[6], 16, 2), "02");
    // Kind 2, eight zeros for the date, then the rate 2.5 with two decimals in fifteen digits.
    EXPECT_EQ(Pos(l[6], 66, 24), QStringLiteral("200000000") + QStringLiteral("000000000000250")) << "an empty fine date is zeros";
    EXPECT_EQ(Pos(l[6], 100, 80), QStringLiteral("linha 1").leftJustified(40) + QStringLiteral("linha 2").leftJustified(40));
    // R has room for two lines of forty, so the third line moves to S.
    EXPECT_EQ(Pos(l[7], 16, 203), QStringLiteral("022") + QStringLiteral("linha 3").leftJustified(40) + QString(160, u' '));
    EXPECT_EQ(Pos(l[8], 142, 9), "201052024");
    // The due date is 10/05/2024: 15/05 is 5 days later, and 09/06 is 21 + 9 = 30 days later.
    EXPECT_EQ(Pos(l[8], 221, 7), "1052030") << "protest in 5 days, write-off 30 days after the due date";
    // The guarantor's kind was not set, only the eleven-digit CPF. Kind 1 is written, and the
    // zeros that fill the field stand after the number.
    EXPECT_EQ(Pos(l[9], 154, 16), "1123456789010000");
    // No fine here: this R segment exists for the message alone.
    EXPECT_EQ(Pos(l[10], 66, 1), "0");
    EXPECT_EQ(Pos(l[10], 100, 80), QStringLiteral("so uma").leftJustified(80));
    // The batch counts its nine segments, its header and itself, 11 records. The total is 150.75 +
    // 80.00 + 300.00 = 530.75.
    EXPECT_EQ(Pos(l[11], 1, 46), QStringLiteral("20800015") + QString(9, u' ') + QStringLiteral("000011000000") + QStringLiteral("00000000000053075"));
    // One batch and 13 records, which adds the file's own header and trailer to the batch's 11.
    EXPECT_EQ(Pos(l[12], 1, 35), QStringLiteral("20899999") + QString(9, u' ') + QStringLiteral("000001000013000000"));
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17));

    // a failed run leaves nothing behind: the next run counts from its own first record
    BtgBtg y;
    y.b.LayoutRemessa = c240;
    // 07/09/2024 is 120 days after the due date, too many for the two digits of protest days at
    // 222.
    y.titulo("3", "10.00").setDataProtesto(Data(2024, 9, 7));
    EXPECT_TRUE(falhaBtg(y.b).contains(QStringLiteral("dias de protesto"))) << falhaBtg(y.b).toStdString();
    y.b.ListadeBoletos()[0]->setDataProtesto(TDateTime());
    const QStringList l2 = LinhasRemessa(y.b);
    ASSERT_EQ(l2.size(), 6);
    // P and Q with the batch's header and trailer make 4. Records left over from the failed run
    // would make this count larger, and the file's count of 6 below as well.
    EXPECT_EQ(Pos(l2[4], 18, 6), "000004");
    EXPECT_EQ(Pos(l2[5], 24, 6), "000006");
    y.b.LayoutRemessa = c400;
    EXPECT_EQ(falhaBtg(y.b), QString::fromUtf8("Não permitido para o layout CNAB400 deste banco."));
}

QByteArray retornoBtg() { return LerBytes(CaminhoFixture(QStringLiteral("btg"), "retorno240.ret")); }

TEST(BtgRetorno, Cnab240WithFebrabanCodes)
{
    // The segment the reader does not know is noted with its line number, and the five titles
    // around it are still read.
    ConferirVariantes<BtgBtg>(retornoBtg(), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    BtgBtg x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBtg()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "NF1") << "the document number stops before the due date";
    EXPECT_EQ(l[0]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(0), QString::fromUtf8("02-Código do Registro Detalhe Inválido"));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    const RIDOzBancoClass &bc = *x.b.Banco().BancoClass();
    // The occurrence decides what an unlisted reason gives: a general text for a refused
    // registration, nothing for a payment.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 90), "XX-Outros motivos");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 20), QString());
    EXPECT_EQ(x.b.Banco().CodOcorrenciaToTipo(10), toRetornoOutrasOcorrencias);
    // In CNAB 240 the bank's number opens the record and the header's CNPJ starts at 19, after its
    // kind at 18.
    ConferirRecusas<BtgBtg>({
        {"outro banco", Trocar(retornoBtg(), 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(retornoBtg(), 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
    BtgBtg y;
    // Another bank's CNAB 400 return is relabelled with text of the same 18 characters, so every
    // later column stays in place. With the bank's number matching, the refusal that remains is
    // the one about the layout.
    const QByteArray r400 = LerBytes(CaminhoFixture(QStringLiteral("alfa"), "retorno400.ret")).replace("025BANCO ALFA S.A.", "208BTG PACTUAL    ");
    EXPECT_EQ(LerRetornoDe(y.b, r400), QString::fromUtf8("Não permitido para o layout CNAB400 deste banco."));
    EXPECT_EQ(y.b.ListadeBoletos().Count(), 0);
}

}  // namespace
