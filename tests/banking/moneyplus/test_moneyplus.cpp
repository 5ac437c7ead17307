// MoneyPlus (274): slips of the fixture with the worked examples, the CNAB 400 detail (seu número of
// 15) and CNAB 240 segments P, Q and R under its own number, returns of both layouts.
#include "banking/quadro_bradesco.h"

namespace {

using MoneyplusMoneyplus = QuadroBradesco<cobMoneyPlus>;

TEST(MoneyPlusBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*MoneyplusMoneyplus().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("moneyplus"));
    MoneyplusMoneyplus x;
    // The digits agree with modulo 11 over the carteira 09 and the eleven-digit number, weights 2
    // to 7 from the right. The carteira gives 9 x 7 = 63. For "2" the sum is 67, remainder 1, and
    // 11 - 1 = 10 has no single digit, so it is written P. For "10" the sum is 66, remainder 0,
    // digit 0. For "3" it is 69, remainder 3, digit 8.
    const struct { const char *nn, *digito; } casos[] = {{"2", "P"}, {"10", "0"}, {"3", "8"}};
    for (const auto &c : casos) EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo(c.nn, "1.00")), QLatin1String(c.digito)) << c.nn;
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do MONEYPLUS");
}

TEST(MoneyPlusRemessa, Cnab400ByPosition)
{
    MoneyplusMoneyplus x;
    x.lote();
    // The second argument is the file number. It comes back in the header as MX0000017,
    // zero-filled to seven digits.
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 10);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // Pos counts columns from 1 and takes a length, so 395 and 6 cover columns 395 to 400. The
        // sequence starts at 1 in the header and also counts message records, so the tenth line
        // ends in 000010.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("274MONEYPLUS      140524        MX0000017"));
    const QString &a = l[1];
    // Carteira 009, agency 01234, account 0012345 and its digit 6 sit after a leading zero. The
    // twenty zeros before them keep these columns in place.
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QString(20, u'0') + QStringLiteral("0090123400123456"));
    EXPECT_EQ(Pos(a, 38, 25), QStringLiteral("SEU-2").leftJustified(25));
    // Reads as 000, the fine flag 2, the rate 0250 (2.50%), the eleven-digit number and its digit
    // P.
    EXPECT_EQ(Pos(a, 63, 20), "0002025000000000002P");
    EXPECT_EQ(Pos(a, 157, 4), "0000");
    EXPECT_EQ(Pos(a, 275, 52).trimmed(), "RUA DAS FLORES 10 AP 3");
    EXPECT_EQ(Pos(l[2], 322, 45), QString(38, u'0') + QString(7, u' ')) << "the message record has no discounts";
    // The message record repeats carteira, agency, account, number and digit, which ties it to the
    // title record just above it.
    EXPECT_EQ(Pos(l[2], 367, 28), "009012340012345600000000002P");
    // The field holds only a rate, so a fixed fine has to be converted: 50 / 1000 = 5%, written
    // with two decimals as 0500.
    EXPECT_EQ(Pos(l[4], 67, 4), "0500") << "R$ 50.00 on R$ 1000.00 is 5%";
    EXPECT_EQ(Pos(l[5], 157, 4), "0105");
    EXPECT_EQ(Pos(l[6], 109, 2), "31");
    EXPECT_EQ(Pos(l[6], 157, 4), "9999");
    // Assembling must not change the titles or advance any state, otherwise the second call would
    // give different bytes.
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17));

    // The bank issuing: zeros in CNAB 400 whatever the title holds, its number in segment P.
    MoneyplusMoneyplus banco;
    banco.b.Cedente().ResponEmissao = tbBancoEmite;
    banco.titulo("2", "1.00");
    // Columns 71 to 82 hold the eleven digits and the check digit. When the bank issues the slip,
    // both are zeroed although the title has number 2.
    EXPECT_EQ(Pos(LinhasRemessa(banco.b)[1], 71, 12), QString(12, u'0'));
    banco.b.LayoutRemessa = c240;
    // Index 2 is the first segment P, because a CNAB 240 file opens with the file header and the
    // batch header.
    EXPECT_EQ(Pos(LinhasRemessa(banco.b)[2], 46, 12), "00000000002P");
}

TEST(MoneyPlusRemessa, Cnab240ByPosition)
{
    MoneyplusMoneyplus x;
    x.b.LayoutRemessa = c240;
    x.lote();
    // This title joins the six of lote() as the seventh, so its segments P, Q and R are the lines
    // at indexes 20, 21 and 22.
    RIDOzTitulo &f = x.titulo("3", "250.00");
    f.MultaValorFixo = true;
    f.PercentualMulta = Decimal::fromString(u"5");
    f.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto;
    const QStringList l = LinhasRemessa(x.b, 3);
    // Two headers, three segments for each of the seven titles, and two trailers make 25 lines.
    ASSERT_EQ(l.size(), 2 + 7 * 3 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    for (int i = 0; i < 21; ++i) {
        // Bank 274, batch 0001 and record type 3 come first. The sequence runs on across titles
        // while the letter repeats P, Q, R, so the second title starts with 00004P.
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("27400013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQR").mid(i % 3, 1)) << i;
    }
    const QString &p = l[2];
    // In order: command 01, agency 01234 and digit 5, account 000000012345 and digit 6, a blank,
    // carteira 009, five zeros, the number with its digit P, and four one-digit codes.
    EXPECT_EQ(Pos(p, 16, 46), QStringLiteral("010123450000000123456 0090000000000000002P1112"));
    const QString &q = l[3];
    EXPECT_EQ(Pos(q, 154, 56), QStringLiteral("0") + QString(15, u'0') + QString(40, u' ')) << "no guarantor";
    const QString &r = l[4];
    // Two discount blocks of 24 columns, each a code, an eight-digit date and a fifteen-digit
    // amount, zero-filled when there is no discount.
    EXPECT_EQ(Pos(r, 18, 48), QStringLiteral("0") + QString(23, u'0') + QStringLiteral("0") + QString(23, u'0'));
    // Code 2 marks a percentage, then come the date 11/05/2024 and the rate 2.50 without its
    // decimal point.
    EXPECT_EQ(Pos(r, 66, 24), QStringLiteral("211052024000000000000250"));
    EXPECT_EQ(Pos(r, 90, 141).trimmed(), QStringLiteral("0000000000000000 000000000000"));
    EXPECT_EQ(Pos(l[7], 66, 1), "0") << "a title without a fine still has its segment R";
    EXPECT_EQ(Pos(l[5], 16, 2), "02");
    EXPECT_EQ(Pos(l[20], 16, 2), "11");
    EXPECT_EQ(Pos(l[22], 75, 15), "000000000000200") << "R$ 5.00 on R$ 250.00 as the rate its code says: 2%";
    // The batch count takes in the batch's own header and trailer: 21 segments + 2 = 23. The file
    // trailer below counts every line, 25.
    EXPECT_EQ(Pos(l[23], 18, 6), "000023");
    EXPECT_EQ(Pos(l[24], 24, 6), "000025");
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3));
}

QByteArray retornoMoneyplus(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("moneyplus"), nome)); }

TEST(MoneyPlusRetorno, FixturesOfBothLayouts)
{
    ConferirVariantes<MoneyplusMoneyplus>(retornoMoneyplus("retorno400.ret"), {QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    MoneyplusMoneyplus x;
    // LerRetornoDe gives back the refusal message, so an empty string means the file was accepted.
    // The ASSERT stops the test before it indexes a list that was not filled.
    ASSERT_EQ(LerRetornoDe(x.b, retornoMoneyplus("retorno400.ret")), QString());
    ASSERT_EQ(x.b.ListadeBoletos().Count(), 6);
    EXPECT_EQ(x.b.ListadeBoletos()[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(x.b.ListadeBoletos()[4]->DescricaoMotivoRejeicaoComando, QStringList{"13-Tarifa titulo pago no Bradesco"});
    ConferirVariantes<MoneyplusMoneyplus>(retornoMoneyplus("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    MoneyplusMoneyplus y;
    ASSERT_EQ(LerRetornoDe(y.b, retornoMoneyplus("retorno240.ret")), QString());
    ASSERT_EQ(y.b.ListadeBoletos().Count(), 5);
    EXPECT_EQ(y.b.ListadeBoletos()[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(y.b.ListadeBoletos()[1]->DataCredito, Data(2024, 5, 15));
    // Each row changes one field of a good file, so the refusal can only come from that field. The
    // arguments of Trocar are the line counted from 0, the column counted from 1 and the new text.
    ConferirRecusas<MoneyplusMoneyplus>({
        {"outro banco", Trocar(retornoMoneyplus("retorno400.ret"), 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoMoneyplus("retorno400.ret"), 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
        {"outro CNPJ 240", Trocar(retornoMoneyplus("retorno240.ret"), 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
}

TEST(MoneyPlusCodigos, CommandsByLayoutAndMotives)
{
    MoneyplusMoneyplus x;
    RIDOzBanco &b = x.b.Banco();
    // One command can have a different code in each layout, and the layout is read at the time of
    // the call. Changing a title's amount is 20 in CNAB 400 but 01 in CNAB 240, where 01 is also
    // the registration.
    const struct { RIDOzTipoOcorrencia tipo; const char *c400, *c240; } casos[] = {
        {toRemessaBaixar, "02", "02"}, {toRemessaConcederDesconto, "01", "07"}, {toRemessaAlterarValorTitulo, "20", "01"},
        {toRemessaCancelarInstrucaoProtestoBaixa, "18", "10"}, {toRemessaNegativacaoSemProtesto, "01", "45"}, {toRemessaRegistrar, "01", "01"},
    };
    for (const auto &c : casos) {
        x.b.LayoutRemessa = c400;
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(c.tipo), QLatin1String(c.c400)) << NomeMembro(c.tipo);
        x.b.LayoutRemessa = c240;
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(c.tipo), QLatin1String(c.c240)) << NomeMembro(c.tipo);
    }
    const RIDOzBancoClass &bc = *b.BancoClass();
    EXPECT_TRUE(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 76).startsWith(QStringLiteral("76-Pagador")));
    // Motives are also looked up as text, since a code may hold a letter. One that is not in the
    // table gives an empty description, not an error.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, QStringLiteral("7A")), QString());
}

}  // namespace
