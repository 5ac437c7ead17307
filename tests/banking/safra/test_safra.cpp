// Banco Safra: the fixture's slips, the CNAB 400 remittance by position (fine or abatement, totals
// of the run) and its return reader.
#include "banking/fixture_banco.h"
#include "banking/banks/bancosafra.h"

namespace {

// Beneficiary of the Safra tests: agency 1234-5, account 12345-6 and code 4455667. Tests add
// titles through titulo and then change them by reference, before the remittance is built.
struct SafraSafra {
    RIDOzBoleto b;
    SafraSafra()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoSafra);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("4455667");
    }
    // Appends a title to b's list and returns it. EspecieDoc is left at its default, which the
    // CNAB 240 test relies on. The nosso número may come without its check digit.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("DOC") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        return t;
    }
};

TEST(SafraBoleto, FixtureAndCodes)
{
    ConferirRegistrosDeclarados(*SafraSafra().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("safra"));
    SafraSafra x;
    RIDOzBanco &b = x.b.Banco();
    // Code 8 has no member of its own and falls to the catch-all. Writing that member back gives
    // 02, not 08, so the original code cannot be recovered from the type.
    EXPECT_EQ(b.CodOcorrenciaToTipo(8), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaAutomatica), "09-BAIXADO AUTOMATICAMENTE");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "a member without a code of its own";
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 1), QString::fromUtf8("001-MOEDA INVÁLIDA"));
    // A reason outside the table keeps its number and gets a generic text.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 150), "150 - Outros Motivos");
    // Reason 1 has a text for a refused registration but none for a payment: the lookup depends on
    // the occurrence as well as on the number.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), QString());
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCobrarJurosMora), "16");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaAlterarValorTitulo);
}

// A nosso número typed without its check digit gets the digit of the bank's rule; typed with a wrong
// one it is refused; the barcode carries the agency with its digit.
TEST(SafraBoleto, NossoNumeroAndAgencyWithTheirDigits)
{
    SafraSafra x;
    // The digit fits modulus 11 with weights 2 to 9 from the right: 8*2 + 7*3 + 6*4 + 5*5 + 4*6 +
    // 3*7 + 2*8 + 1*9 = 156, remainder 2, and 11 - 2 = 9.
    RIDOzTitulo &t = x.titulo("12345678", "150.75");
    EXPECT_EQ(t.NossoNumero(), "123456789");
    // Nine digits are taken as a number that already has its check digit, so setting it again adds
    // nothing.
    t.setNossoNumero(QStringLiteral("123456789"));
    EXPECT_EQ(t.NossoNumero(), "123456789");
    EXPECT_THROW(t.setNossoNumero(QStringLiteral("123456780")), Exception);
    // A short number is filled to eight digits before its digit is added: 3*2 + 2*3 + 1*4 = 16,
    // remainder 5, and 11 - 5 = 6.
    t.setNossoNumero(QStringLiteral("123"));
    EXPECT_EQ(t.NossoNumero(), "000001236");
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), "6");
    const QString cb = x.b.Banco().MontarCodigoBarras(t);
    // The last 25 digits of the barcode: a fixed 7, agency 1234 with digit 5, account 12345 with
    // digit 6 filled to nine, the nosso número with its digit, and a fixed 2.
    EXPECT_EQ(cb.mid(19, 25), "7" + QStringLiteral("12345") + "000123456" + "000001236" + "2");
    // The same number read back from a return is the one of the slip.
    EXPECT_EQ(x.b.MontarRemessa(1).mid(402 + 62, 9), "000001236");
}

TEST(SafraRemessa, Cnab400ByPosition)
{
    SafraSafra x;
    RIDOzTitulo &a = x.titulo("123", "100.10");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.Instrucao2 = QStringLiteral("16");
    a.DataMulta = Data(2024, 5, 11);
    RIDOzTitulo &w = x.titulo("124", "0.90");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.PercentualMulta = Decimal::fromString(u"2");
    w.Instrucao2 = QStringLiteral("16");
    // This title has both a fine and an abatement, which compete for the same columns of the
    // record.
    w.ValorAbatimento = Valor("1.50");
    w.Instrucao3 = QStringLiteral("5");
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // Agency in five digits, then the account with its digit in nine. The agency's own digit is
    // left out here, unlike in the barcode.
    EXPECT_EQ(l[0].mid(26, 14), "01234000123456");
    EXPECT_EQ(l[0].mid(391, 3), "007");
    EXPECT_EQ(l[1].mid(17, 14), "01234000123456");
    EXPECT_EQ(l[1].mid(388, 6), "422007");
    EXPECT_EQ(l[1].mid(62, 9), "000001236");
    // Carteira 1 followed by command 01, a registration.
    EXPECT_EQ(l[1].mid(107, 3), "101");
    // With no abatement, these columns hold the fine: its date 110524, then the rate of 2 per cent
    // as 0200, then three zeros.
    EXPECT_EQ(l[1].mid(205, 13), "1105240200000");
    EXPECT_EQ(l[1].mid(234, 40).trimmed(), QString::fromUtf8("José da Silva")) << "the detail keeps the case";
    // Instrucao3 comes out as 05, followed by carteira 1 and the write-off command 02.
    EXPECT_EQ(l[2].mid(105, 5), "05102");
    // The title was given 16 in Instrucao2, but its record has 10 here.
    EXPECT_EQ(l[2].mid(158, 2), "10");
    // The abatement takes the place of the fine: 1.50 becomes 150 cents in thirteen digits, and
    // the fine's date and rate are not written.
    EXPECT_EQ(l[2].mid(205, 13), "0000000000150");
    // The trailer has the number of titles, their sum and the file number: 100.10 + 0.90 = 101.00,
    // so 10100 cents. The write-off counts in both totals, and its abatement is not deducted.
    EXPECT_EQ(l[3].mid(368, 26), QStringLiteral("00000002") + QStringLiteral("000000000010100") + QStringLiteral("007"));
    EXPECT_EQ(x.b.MontarRemessa(7), x.b.MontarRemessa(7)) << "the totals belong to the run";
}

// Takes the bare file name, so that the CNAB 400 and CNAB 240 tests share it.
QByteArray retornoSafra(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("safra")) + u'/' + QLatin1String(nome));
}

TEST(SafraRetorno, Cnab400Fixture)
{
    ConferirVariantes<SafraSafra>(retornoSafra("retorno400.ret"), {QStringLiteral("Linha 5: registro tipo \"5\" desconhecido"),
                                                         QStringLiteral("Linha 6: ocorrência 08 desconhecida")});
    SafraSafra x;
    // The unknown record and occurrence 08 named above are passed over as far as the reading goes:
    // it returns no message.
    ASSERT_EQ(LerRetornoDe(x.b, retornoSafra("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "000000123");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList{"001"});
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("001-MOEDA INVÁLIDA")});
    // A title record without a due date gives a zero date.
    EXPECT_TRUE(l[3]->Vencimento().isZero());
    // The reader also sets the boleto's file number from the return.
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    const QByteArray r = retornoSafra("retorno400.ret");
    // Agency and account are changed in the first title's record, at columns 18 and 23, while the
    // bank and the code are changed in the header. Each case alters one field, so the message
    // shows which check refused the file.
    ConferirRecusas<SafraSafra>({
        {"outro banco", Trocar(r, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r, 1, 18, "09999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r, 1, 23, "00099999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r, 0, 27, "00000009999999"), "Código da Empresa do arquivo inválido"},
    });
}

TEST(SafraRemessa, Cnab240ByPosition)
{
    SafraSafra x;
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("123", "100.10");
    // The kind of day and the number of days are set apart, and come out together in the P segment
    // as 2 and 05.
    a.setTipoDiasProtesto(diUteis);
    a.setDiasDeProtesto(5);
    a.Instrucao1 = QStringLiteral("7");
    a.Mensagem = {QStringLiteral("Linha de vinte e dois")};
    RIDOzTitulo &w = x.titulo("124", "0.90");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    x.titulo("125", "1.00").EspecieDoc = QStringLiteral("97");
    const QStringList l = LinhasRemessa(x.b, 7);
    // Two headers, segments P, Q and R for the first title, P alone for the write-off, P, Q and R
    // for the third, and two trailers.
    ASSERT_EQ(l.size(), 2 + 3 + 1 + 3 + 2);
    for (const QString &r : l) EXPECT_EQ(r.size(), 240);
    // The code filled to twenty digits, agency 01234 with digit 5, the account filled to twelve,
    // and the account's digit.
    EXPECT_EQ(l[0].mid(32, 39), QStringLiteral("00000000000004455667") + QStringLiteral("012345000000012345") + QStringLiteral("6"));
    EXPECT_EQ(l[0].mid(163, 8), "08701600");
    EXPECT_EQ(l[1].mid(13, 3), "045");
    // The segments in file order. Their number starts at 1 after the batch header and runs on from
    // one title to the next, without starting again.
    const QString letras = QStringLiteral("PQRPPQR");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(l[2 + i].mid(13, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::number(i + 1).rightJustified(5, u'0')) << i;
    }
    EXPECT_EQ(l[2].mid(37, 25), QStringLiteral("000001236") + QString(11, u' ') + QStringLiteral("12112"));
    // The first title leaves EspecieDoc at its default, which comes out as 02; the third sets 97,
    // which is written as it is.
    EXPECT_EQ(l[2].mid(106, 2), "02");
    EXPECT_EQ(l[2].mid(220, 3), "205");
    // Building the remittance must not write its protest instruction back into the title, or a
    // second run would start from changed data.
    EXPECT_EQ(a.Instrucao1, "7") << "the title keeps its instruction";
    EXPECT_EQ(l[4].mid(99, 80), QStringLiteral("Linha de vinte e dois").leftJustified(80, u' '));
    EXPECT_EQ(l[5].mid(15, 2), "02");
    // A title without protest days has 3 and 00 where the first one has 2 and 05.
    EXPECT_EQ(l[5].mid(220, 3), "300");
    EXPECT_EQ(l[6].mid(106, 2), "97");
    // The batch trailer counts nine records, the seven segments plus the batch's own header and
    // trailer, then three titles and their sum: 100.10 + 0.90 + 1.00 = 102.00.
    EXPECT_EQ(l[9].mid(17, 29), QStringLiteral("000009") + QStringLiteral("000003") + QStringLiteral("00000000000010200"));
    // The file trailer counts the eleven lines of the file, itself included.
    EXPECT_EQ(l[10].mid(23, 6), "000011");

    SafraSafra e;
    e.b.LayoutRemessa = c240;
    e.titulo("1", "1.00").EspecieDoc = QStringLiteral("XX");
    // EXPECT_THROW would accept an Exception with any text; catching it here allows the message to
    // be compared. ADD_FAILURE is reached when nothing is thrown.
    try {
        e.b.MontarRemessa(1);
        ADD_FAILURE() << "espécie";
    } catch (const Exception &ex) {
        EXPECT_EQ(ex.Message(), QString::fromUtf8("Espécie de documento informada incorretamente!"));
    }
}

TEST(SafraRetorno, Cnab240Fixture)
{
    ConferirVariantes<SafraSafra>(retornoSafra("retorno240.ret"), {QStringLiteral("Linha 8: registro \"3Y\" desconhecido")});
    SafraSafra x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSafra("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0]->NossoNumero(), "000000123");
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    // The reason has two digits in this layout and three in CNAB 400, but both lead to the text of
    // 001.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList{"01"});
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("001-MOEDA INVÁLIDA")});
    // In CNAB 240 the bank number opens the line, so it is changed at column 1 and not at 77.
    ConferirRecusas<SafraSafra>({
        {"outro CNPJ", Trocar(retornoSafra("retorno240.ret"), 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"outro banco", Trocar(retornoSafra("retorno240.ret"), 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
    });
}

}  // namespace
