// C6 Bank (336): slips of the fixture with the worked examples (carteira 10), the CNAB 400 remittance
// with its 710-position detail and message record sliced by position (the title's messages left as
// they were), what does not fit refused, CNAB 240 refused, and Pine's reader with the bank's fields,
// the beneficiary code of the first title line and a bad characteristic noted and skipped.
#include "banking/familia_pine.h"

namespace {

struct C6X : FamiliaPine<cobBancoC6> {
    // The address matters to the remittance, since this bank's detail record carries the
    // beneficiary's street, city, state and CEP from position 457 on.
    C6X() : FamiliaPine(QStringLiteral("10"))
    {
        RIDOzCedente &c = b.Cedente();
        c.setConta(QStringLiteral("1234567"));
        c.Logradouro = QStringLiteral("Rua do Comércio");
        c.NumeroRes = QStringLiteral("20");
        c.Complemento = QStringLiteral("sala 1");
        c.Cidade = QStringLiteral("São Paulo");
        c.UF = QStringLiteral("SP");
        c.CEP = QStringLiteral("01001-000");
    }
};

TEST(C6Boleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*C6X().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("c6"));
    C6X x;
    // Modulus 11 over carteira 10 and the number, weights 2 to 7 repeating from the right, gives
    // the three outcomes. The carteira's 1 adds 7. For 2: 4 + 7 = 11, remainder 0, digit 0. For
    // 123: 16 + 7 = 23, remainder 1, letter P. For 124: 18 + 7 = 25, remainder 3, digit 8.
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("2", "1.00")), "0");
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("123", "1.00")), "P");
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("124", "1.00")), "8");
    // Index 2 is the title 124, the third one created above. The box is the carteira in three
    // digits, the number in ten and the check digit.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(*x.b.ListadeBoletos()[2]), "01000000001248");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do C6BANK");
}

TEST(C6Remessa, MixedBatchByPosition)
{
    C6X x;
    x.lote();
    x.b.Cedente().setTipoInscricao(pJuridica);
    // The extra fields go on the first title alone, so the other details show what the same
    // positions hold without them.
    RIDOzTitulo &a = *x.b.ListadeBoletos()[0];
    a.Sacado().Email = QStringLiteral("jose@exemplo.com.br");
    a.DataDesconto2 = Data(2024, 5, 6);
    a.ValorDesconto2 = Valor("1.50");
    a.TipoPagamento = tpSomente_Valor_Minimo;
    a.ValorMinPagamento = Valor("10.00");
    a.DataMoraJuros = Data(2024, 5, 11);
    a.QtdePagamentoParcial = 3;
    const QStringList l = LinhasRemessa(x.b, 7);
    // Header, five titles, one message record for the fourth title, and trailer.
    ASSERT_EQ(l.size(), 8);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        // A detail is longer than the other records, but its running number stays at 395 to 400
        // and the additional fields come after it, from 401 on. The number is therefore checked at
        // one place for all record types.
        EXPECT_EQ(l[i].size(), l[i].startsWith(u'1') ? 710 : 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    EXPECT_EQ(tipos, "01111219") << "a message record only for text past 30 characters";
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       000000012345        "));
    EXPECT_EQ(Pos(l[0], 77, 24), QStringLiteral("336") + QString(15, u' ') + QStringLiteral("140524"));
    // The account 1234567 filled with zeros and followed by its digit. Modalidade "2" in the next
    // test turns these twelve positions into zeros.
    EXPECT_EQ(Pos(l[0], 101, 20), QString(8, u' ') + QStringLiteral("000012345677"));
    EXPECT_EQ(Pos(l[0], 387, 8), "00000007");
    const QString &d1 = l[1];
    EXPECT_EQ(Pos(d1, 1, 37), QStringLiteral("10211222333000181000000012345") + QString(8, u' '));
    EXPECT_EQ(Pos(d1, 38, 25).trimmed(), "NF-1");
    // A zero, the number in ten digits and its check digit: 1×2 + 7 = 9, and 11 − 9 = 2.
    EXPECT_EQ(Pos(d1, 63, 12), "000000000012");
    EXPECT_EQ(Pos(d1, 83, 3), "336");
    // Carteira 10, command 01, then the title's own number in ten positions.
    EXPECT_EQ(Pos(d1, 107, 14), "1001SEU-1     ");
    EXPECT_EQ(Pos(d1, 121, 19), "1005240000000015075");
    EXPECT_EQ(Pos(d1, 148, 13), "01N3004240000");
    // The date at 193 is DataMoraJuros, 11/05/2024. The zeros at 174 to 192 are the place of a
    // discount date and amount, which the third title fills.
    EXPECT_EQ(Pos(d1, 161, 45), QStringLiteral("0000000000005") + QStringLiteral("000000") + QString(13, u'0') + QStringLiteral("110524") + QString(7, u' '));
    EXPECT_EQ(Pos(d1, 219, 16), "0100012345678909");
    EXPECT_EQ(Pos(d1, 275, 40).trimmed(), "RUA DAS FLORES 10 AP 3");
    EXPECT_EQ(Pos(d1, 327, 8), "13010050");
    EXPECT_EQ(Pos(d1, 352, 30), QStringLiteral("PRIMEIRA LINHA").leftJustified(30));
    // Kind 2 and a rate of two whole digits. There is no room for decimals, so 2.5 is rounded half
    // to even and becomes 2, and 3.5 would become 4.
    EXPECT_EQ(Pos(d1, 382, 13), "202 11052400 ") << "2.5 per cent rounds to 02";
    EXPECT_EQ(Pos(d1, 401, 16), "0211222333000181");
    // Street, number and complement are joined into one field of forty, the city takes fifteen,
    // and the CEP loses its hyphen. Accented letters stay as they are, as opposed to the payer's
    // address above.
    EXPECT_EQ(Pos(d1, 457, 65), QString::fromUtf8("RUA DO COMéRCIO 20 SALA 1").leftJustified(40) + QString::fromUtf8("SãO PAULO").leftJustified(15) +
                                    QStringLiteral("SP01001000"));
    EXPECT_EQ(Pos(d1, 522, 120).trimmed(), "JOSE@EXEMPLO.COM.BR");
    // The second discount: 06/05/2024 and 1.50 in thirteen digits, with nineteen blanks after it.
    EXPECT_EQ(Pos(d1, 642, 38), QStringLiteral("0605240000000000150") + QString(19, u' '));
    // The minimum of 10.00 is in cents at 682 to 694. The maximum was not given and is left blank,
    // not zero, and the three partial payments close the record as 03.
    EXPECT_EQ(Pos(d1, 680, 31), QStringLiteral("4 0000000001000") + QString(13, u' ') + QStringLiteral(" 03"));
    EXPECT_EQ(Pos(l[2], 109, 2), "02") << "write-off";
    EXPECT_EQ(Pos(l[2], 382, 3), "202") << "a fine code of fixed value without MultaValorFixo: the rate 2.5, to even";
    // Without a number of partial payments the last two positions are blanks, not 00.
    EXPECT_EQ(Pos(l[2], 709, 2), "  ");
    EXPECT_EQ(Pos(l[3], 174, 19), "0505240000000001234");
    EXPECT_EQ(Pos(l[3], 219, 2), "02");
    EXPECT_EQ(Pos(l[4], 157, 4), "0605") << "protest in 5 days";
    // The six lines are joined with spaces and cut at thirty characters, wherever that falls in a
    // word or line. The rest, "4 LINHA 5 LINHA 6", opens the type 2 record that follows.
    EXPECT_EQ(Pos(l[4], 352, 30), "LINHA 1 LINHA 2 LINHA 3 LINHA ");
    EXPECT_EQ(Pos(l[5], 1, 81), QStringLiteral("2") + QStringLiteral("4 LINHA 5 LINHA 6").leftJustified(80));
    EXPECT_EQ(Pos(l[5], 82, 284), QString(284, u' '));
    // The message record repeats the title's own number, due date and amount, which tie it to the
    // detail before it.
    EXPECT_EQ(Pos(l[5], 366, 29), QStringLiteral("SEU-4     1005240000000030000"));
    // The fifth title has 94 and no days where the fourth, with its protest, has 06 and 05.
    EXPECT_EQ(Pos(l[6], 157, 4), "9400");
    EXPECT_EQ(Pos(l[7], 1, 394), QStringLiteral("9") + QString(393, u' '));
    ConferirRemessaRepetida(x, 7);
    // Two or more runs have happened by now. Joining and cutting the text must work on a copy, or
    // a later run would start from a changed message.
    EXPECT_EQ(x.b.ListadeBoletos()[3]->Mensagem.size(), 6) << "the title keeps its message lines";
}

TEST(C6Remessa, FinesModalityAndRefusals)
{
    // Each call builds its own batch of one title and returns the kind and rate of the fine,
    // positions 382 to 384 of the detail.
    const auto multa = [](const char *valor, const char *multa, bool fixa) {
        C6X x;
        RIDOzTitulo &t = x.titulo("1", valor);
        t.PercentualMulta = Decimal::fromString(QString::fromLatin1(multa));
        t.MultaValorFixo = fixa;
        return Pos(LinhasRemessa(x.b, 1)[1], 382, 3);
    };
    // The record has no place for a fixed fine, so the amount is turned into a rate: 2.00 on
    // 100.00 is 2 per cent, kind 2 and 02.
    EXPECT_EQ(multa("100.00", "2.00", true), "202");
    EXPECT_EQ(multa("100.00", "3.5", false), "204") << "half to even";
    EXPECT_EQ(multa("100.00", "0", false), "000");
    // The conversion divides by the title's value. A value of zero has to give the rate 00 here
    // and not an error.
    EXPECT_EQ(multa("0.00", "2.00", true), "200") << "a fixed fine on a value of zero";
    {
        C6X x;
        x.b.Cedente().Modalidade = QStringLiteral("2");
        x.titulo("1", "1.00");
        EXPECT_EQ(Pos(LinhasRemessa(x.b, 1)[0], 109, 12), QString(12, u'0'));
    }
    {
        C6X x;
        RIDOzTitulo &t = x.titulo("1", "1.00");
        t.ValorMinPagamento = Valor("10.00");
        t.ValorMaxPagamento = Valor("20.00");
        t.PercentualMinPagamento = Valor("1.50");
        // P at 681 is followed by the two amounts in cents, 10.00 and 20.00. The percentage of
        // 1.50 set above does not appear in their place.
        EXPECT_EQ(Pos(LinhasRemessa(x.b, 1)[1], 681, 27), QStringLiteral("P00000000010000000000002000"));
    }
    {
        C6X x;
        x.titulo("1", "1.00").setDiasDeProtesto(100);
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a day count over 99";
    }
    {
        C6X x;
        x.titulo("1", "1.00").EspecieDoc = QStringLiteral("XYZ");
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a species not of two characters";
    }
    {
        C6X x;
        x.titulo("1", "1.00").Sacado().Pessoa = pNenhum;
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a payer of no kind";
    }
    {
        C6X x;
        x.titulo("1", "1.00");
        x.b.LayoutRemessa = c240;
        try {
            x.b.MontarRemessa(1);
            ADD_FAILURE() << "CNAB 240 aceito";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Não permitido para o layout deste banco."));
        }
    }
}

QByteArray retornoC6() { return LerBytes(CaminhoFixture(QStringLiteral("c6"), "retorno400.ret")); }

TEST(C6Retorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<C6X>(retornoC6(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                         QString::fromUtf8("Linha 6: característica \"X\" do título inválida, linha ignorada"),
                                         QStringLiteral("Linha 7: ocorrência 77 desconhecida")});
    C6X x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoC6()), QString());
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->SeuNumero, "SEU-1");
    EXPECT_EQ(l[0]->NumeroDocumento, "NF-1");
    EXPECT_EQ(l[0]->Carteira(), "11");
    EXPECT_EQ(l[0]->CaracTitulo, tcSimples);
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->CaracTitulo, tcVinculada);
    EXPECT_EQ(l[1]->EspecieDoc, "DS");
    // A reason without a known text keeps its code and gets an empty description, so the two lists
    // stay the same length and can be read by one index.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList{"12"});
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QString()});
    EXPECT_EQ(l[2]->EspecieDoc, "DM") << "species 7 leaves the new title's";
    EXPECT_EQ(l[3]->EspecieDoc, "OUT");
    EXPECT_EQ(l[3]->CaracTitulo, tcDescontada);
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    ConferirRecusas<C6X>({
        {"outro banco", Trocar(retornoC6(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoC6(), 1, 18, "99999"), "O Código de cedente do arquivo 99999 não é o mesmo do componente 12345."},
        {"outro CNPJ", Trocar(retornoC6(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    C6X y;
    // With this flag on, the same altered file that was refused above is read, and the code found
    // in it is reported through CedenteDoArquivo.
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoC6(), 1, 18, "99999")), QString());
    EXPECT_EQ(y.b.CedenteDoArquivo().CodigoCedente, "99999");
    C6X z;
    // The file is held in a variable so that indexOf and left work on the same bytes. The + 1
    // keeps the line end, leaving one complete header line and no title to take a beneficiary code
    // from.
    const QByteArray r = retornoC6();
    ASSERT_EQ(LerRetornoDe(z.b, r.left(r.indexOf('\n') + 1)), QString()) << "a header alone";
    EXPECT_EQ(z.b.ListadeBoletos().Count(), 0);
    EXPECT_TRUE(z.b.AvisosRetorno().join(u'\n').contains(QString::fromUtf8("arquivo sem títulos")));
}

TEST(C6Codigos, OccurrencesCommandsAndReasons)
{
    C6X x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(75), toRetornoLiquidadoParcialmente);
    // Codes the table does not list fall into toRetornoOutrasOcorrencias. That type stands for
    // many codes, so it gives neither a code nor a text on the way back.
    EXPECT_EQ(b.CodOcorrenciaToTipo(11), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-Liquidação Normal"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "no code of its own, no text";
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
    // An unlisted remittance command reads as a registration, where an unlisted return code would
    // read as "other".
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 9052), QString::fromUtf8("9052-Data de desconto 2 inválida"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoAlteracaoDadosRejeitados, 9052), QString::fromUtf8("9052-Data de desconto 2 inválida"));
    // The same number has two texts. The occurrence is looked at first, and for one with no entry
    // of its own for this number the text found by the number alone is used.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 9052), QString::fromUtf8("9052-Data de desconto inválida")) << "by code alone";
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 9105), QString::fromUtf8("9105-Crédito retido"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidadoParcialmente, 9105), QString::fromUtf8("9105-Crédito retido"));
    // The number is filled to four digits in the text, so 0 shows as 0000.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixadoViaArquivo, 0), "0000-Baixa comandada cliente arquivo");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoOutrasOcorrencias, 9024), QString::fromUtf8("9024-Identificação do título inválida"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 1234), "1234 - Outros Motivos");
}

}  // namespace
