// Banestes (021): the fixture's slips (two nosso-número digits, the ASBACE key as free field), the
// worked examples and code tables, CNAB 240 and 400 remittances by position with the run's portfolio
// totals, refusals naming title and field, and both return readers (the file's beneficiary kept apart,
// another bank's, inscription's or account's file refused).
#include "banking/fixture_banco.h"
#include "banking/banks/bancobanestes.h"
#include "banking/core/banco.h"

namespace {

// The Banestes counterpart of the setup above: a billing object with agency 12 and account 12345,
// digit 6. Titles vary by carteira as well, because the portfolio decides a code in the record and
// the total a title is added to in the CNAB 240 trailer.
struct QuadroBanestes {
    RIDOzBoleto b;
    QuadroBanestes()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBanestes);
        c.setAgencia(QStringLiteral("12"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
    }
    // Appends a registered title due on 10 May 2024 and hands back a reference for further
    // changes. The title is created before its fields are set, so when a setter refuses a value,
    // as with a nosso número of nine digits, the exception leaves a title that has already been
    // created.
    RIDOzTitulo &titulo(const char *carteira, const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Vitória");
        t.Sacado().UF = QStringLiteral("ES");
        t.Sacado().CEP = QStringLiteral("29010-050");
        return t;
    }
    // Registration with a message, interest and a fine; write-off after the due date; discounts with a
    // fine held as an amount; protest with a guarantor and NF-e data; four and six message lines; each
    // portfolio (01 discounted, 13 and 03 pledged, 11 simple).
    void lote()
    {
        RIDOzTitulo &a = titulo("11", "1", "150.75");
        a.Mensagem = {QStringLiteral("primeira linha")};
        a.ValorMoraJuros = Valor("0.05");
        a.PercentualMulta = Decimal::fromString(u"2.5");
        // The fine has its own date, and the file must carry this one.
        a.DataMulta = Data(2024, 5, 11);
        RIDOzTitulo &w = titulo("01", "2", "80.00");
        w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        // Ten days after the due date, written as 010.
        w.DataBaixa = Data(2024, 5, 20);
        RIDOzTitulo &d = titulo("13", "3", "1000.00");
        d.TipoDesconto = tdValorFixoAteDataInformada;
        d.ValorDesconto = Valor("12.34");
        d.DataDesconto = Data(2024, 5, 5);
        // The two discounts are of different kinds, so each must get its own code: 1 for the
        // amount of 12.34, 2 for 1.50%.
        d.TipoDesconto2 = tdPercentualAteDataInformada;
        d.ValorDesconto2 = Valor("1.50");
        d.DataDesconto2 = Data(2024, 5, 7);
        // The fine is 50.00 in money. It has no DataMulta, and CNAB 240 then writes zeros for its
        // date, not the day after the due date.
        d.MultaValorFixo = true;
        d.PercentualMulta = Decimal::fromString(u"50");
        d.Sacado().Pessoa = pJuridica;
        d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
        RIDOzTitulo &p = titulo("03", "4", "300.00");
        p.setDataProtesto(Data(2024, 5, 15));
        p.CodigoNegativacao = cnProtestarCorrido;
        p.Sacado().SacadoAvalista.Pessoa = pFisica;
        p.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
        p.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
        // Four lines fit in the five message places of one S segment, which leaves the last place
        // blank.
        for (int i = 1; i <= 4; ++i) p.Mensagem << QStringLiteral("linha %1").arg(i);
        RIDOzTitulo &s = titulo("11", "5", "30.00");
        for (int i = 1; i <= 6; ++i) s.Mensagem << QStringLiteral("linha %1").arg(i);
        // Written as 06 in the first instruction field of CNAB 400, with 00 in the second.
        s.Instrucao1 = QStringLiteral("6");
    }
};

// Gives the message of a refused run, or an empty string when the file was built. The run is
// number 1 and its bytes are dropped.
QString falhaBanestes(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

// Condenses titles and beneficiary into one string, to be compared before and after a run. It
// covers nosso número, carteira, amount, messages and occurrence of each title, plus the
// beneficiary's agency, account and inscription. A change to another field would not show.
QString resumoDosTitulos(const RIDOzBoleto &b)
{
    QString r;
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo &t = *b.ListadeBoletos()[i];
        r += t.NossoNumero() + t.Carteira() + t.ValorDocumento().toString(2) + t.Mensagem.join(u'|') + NomeMembro(t.OcorrenciaOriginal.Tipo) + u';';
    }
    return r + b.Cedente().Agencia() + b.Cedente().Conta() + b.Cedente().CNPJCPF();
}

TEST(BanestesBoleto, FixtureWorkedExamplesAndTables)
{
    ConferirRegistrosDeclarados(*QuadroBanestes().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("banestes"));
    QuadroBanestes x;
    RIDOzBanco &b = x.b.Banco();
    const auto &banco = static_cast<const RIDOzBancoBanestes &>(*b.BancoClass());
    RIDOzTitulo &um = x.titulo("11", "1", "1.00");
    // Two check digits by modulus 11: 1 x 2 = 2 gives 11 - 2 = 9, then 9 x 2 + 1 x 3 = 21 leaves
    // 10 and gives 1.
    EXPECT_EQ(b.MontarCampoNossoNumero(um), "00000001-91");
    // Nosso número 00000001 without its digits, account 00000012345, the digit 4, bank 021 and two
    // check digits. The modulus 10 sum is 24, giving 6. The modulus 11 sum with that 6 is 118,
    // which leaves 8 and gives 3.
    EXPECT_EQ(banco.CalcularCampoASBACE(um), "0000000100000012345402163");
    EXPECT_EQ(banco.GetASBACE(um), "0000 0001 0000 0012 3454 0216 3");
    // The first digit starts as 5 and the modulus 11 sum is 122, leaving 1, which gives no single
    // digit. Raised to 6 the sum is 124, which leaves 3 and gives 8.
    EXPECT_EQ(banco.CalcularCampoASBACE(x.titulo("11", "2", "1.00")), "0000000200000012345402168") << "remainder 1 raises the first digit";
    x.b.Cedente().Modalidade = QStringLiteral("7");
    // Modalidade, when filled in, replaces the 4 that otherwise stands in the twentieth position
    // of the key.
    EXPECT_EQ(banco.CalcularCampoASBACE(um).mid(19, 1), "7");
    // A due date of 3 July 2000 has due-date factor 1000, which makes it easy to find in the
    // barcode: 021, 9, the check digit 1, 1000, the amount 0000000100, then the key.
    um.setVencimento(Data(2000, 7, 3));
    // Emptied again before the barcode is built, since the expected key is the one with the 4.
    x.b.Cedente().Modalidade.clear();
    EXPECT_EQ(b.MontarCodigoBarras(um), "02191100000000001000000000100000012345402163");
    EXPECT_EQ(b.MontarCampoCodigoCedente(um), "012/00000012345");
    EXPECT_THROW(x.titulo("11", "123456789", "1.00"), Exception) << "nine digits";

    // neither check digit is asked for
    x.b.Cedente().AgenciaDigito.clear();
    x.b.Cedente().ContaDigito.clear();
    x.b.LayoutRemessa = c240;
    // Taken from the list instead of a fixed number, as the cases above have been adding titles.
    // Each title takes four segments, between two headers and two trailers.
    EXPECT_EQ(LinhasRemessa(x.b).size(), 2 + x.b.ListadeBoletos().Count() * 4 + 2);

    x.b.LayoutRemessa = c240;
    // Command codes depend on the layout: granting a discount is 07 here and 12 in CNAB 400. A
    // command the layout lacks becomes 01, which happens to the seu número change here and to the
    // change of other data in CNAB 400.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "07");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarOutrosDados), "31");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarSeuNumero), "01");
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "12");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarOutrosDados), "01");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarSeuNumero), "08");
    EXPECT_EQ(b.CodOcorrenciaToTipo(24), toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente),
              QString::fromUtf8("24-Retirada de Cartório e Manutenção em Carteira"));
    // Code 10 has no entry, so it falls into the general type. The return fixtures use it as their
    // unknown occurrence.
    EXPECT_EQ(b.CodOcorrenciaToTipo(10), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoLiquidado), "06");
    // Three outcomes for a code without a text: "NN - Outros Motivos" for refusals and write-offs,
    // an empty string for toRetornoOutrasOcorrencias, whose table does know 99, and an empty
    // string for a type such as toRetornoProtestado.
    struct Motivo { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoRegistroRecusado, 87, "87 - Outros Motivos"},
        {toRetornoRegistroRecusado, 8, "NOSSO NUMERO INVALIDO"},
        {toRetornoOutrasOcorrencias, 20, ""},
        {toRetornoOutrasOcorrencias, 99, "OUTROS MOTIVOS"},
        {toRetornoLiquidado, 3, "NO PROPRIO BANCO"},
        {toRetornoBaixado, 40, "40 - Outros Motivos"},
        {toRetornoTarifaOcorrencias, 20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
        {toRetornoProtestado, 1, ""},
    };
    for (const Motivo &m : motivos)
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
}

TEST(BanestesRemessa, Cnab240ByPositionWithPortfolioTotals)
{
    QuadroBanestes x;
    x.b.LayoutRemessa = c240;
    x.lote();
    // Taken before the run and compared after it, to show that building the file leaves the
    // caller's data as it was.
    const QString antes = resumoDosTitulos(x.b);
    const QStringList l = LinhasRemessa(x.b, 17);
    // Two headers, segments P, Q, R and S for each of five titles, and two trailers: 24 lines.
    // Title n, counted from zero, starts at l[2 + 4n].
    ASSERT_EQ(l.size(), 2 + 5 * 4 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    // The convênio place is blank, and the agency place holds zeros although the beneficiary has
    // agency 12.
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("02100000") + QString(9, u' ') + QStringLiteral("211222333000181") + QString(20, u' ') +
                                   QStringLiteral("00000 00000001234500"));
    EXPECT_EQ(Pos(l[0], 73, 30).trimmed(), QString::fromUtf8("Padaria São João Ltda"));
    // After the bank's name come the fixed date and time of the test, 14 May 2024 at 10:20:30, and
    // the run number given above, 000017.
    EXPECT_EQ(Pos(l[0], 103, 76).trimmed(), QStringLiteral("BANESTES") + QString(32, u' ') + QStringLiteral("11405202410203000001704000000REMESSA"));
    EXPECT_EQ(Pos(l[1], 1, 73), QStringLiteral("02100011R01  040 2011222333000181") + QString(20, u' ') + QStringLiteral("00000 0000000123450 "));
    EXPECT_EQ(Pos(l[1], 184, 24), "000000171405202400000000");
    // Numbering goes on across titles while the letter repeats every four records: i = 4 gives
    // 00005 and P again.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("02100013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQRS").mid(i % 4, 1)) << i;
    const QString &pa = l[2];
    // The nosso número carries both check digits here: 00000001 and 91.
    EXPECT_EQ(Pos(pa, 15, 48), QStringLiteral(" 0100000 0000000123450 0000000191          11 22"));
    EXPECT_EQ(Pos(pa, 63, 55), QStringLiteral("NF-1           10052024000000000015075000000") + QStringLiteral("02N30042024"));
    EXPECT_EQ(Pos(pa, 118, 24), QStringLiteral("1") + QStringLiteral("00000000") + QStringLiteral("000000000000005")) << "an amount a day";
    EXPECT_EQ(Pos(pa, 142, 9), "000000000") << "no discount: no date";
    // Texts are left-justified and filled with blanks. A title with no protest and no write-off
    // date gets zeros for both terms.
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("0002000090000000000 "));
    const QString &qa = l[3];
    EXPECT_EQ(Pos(qa, 18, 16), "1000012345678909");
    EXPECT_EQ(Pos(qa, 74, 40), QStringLiteral("Rua das Flores").leftJustified(40)) << "the street alone";
    EXPECT_EQ(Pos(qa, 129, 8), "29010050");
    // Without a guarantor the type and number are zeros and the name is blank.
    EXPECT_EQ(Pos(qa, 154, 87), QStringLiteral("0") + QString(15, u'0') + QString(40, u' ') + QStringLiteral("000") + QString(6, u' ') +
                                    QStringLiteral("0000") + QString(18, u' '));
    const QString &ra = l[4];
    // No second discount: code, date and amount are all zeros.
    EXPECT_EQ(Pos(ra, 18, 24), QStringLiteral("0") + QString(23, u'0'));
    EXPECT_EQ(Pos(ra, 66, 24), QStringLiteral("211052024") + QStringLiteral("000000000000250")) << "2.5% from the fine's own date";
    // The first message line goes out twice, in this R segment and again in the S segment that
    // follows.
    EXPECT_EQ(Pos(ra, 100, 80), QStringLiteral("primeira linha").leftJustified(80));
    EXPECT_EQ(Pos(l[5], 18, 41), QStringLiteral("3primeira linha").leftJustified(41));
    // write-off 10 days after the due date, discounted portfolio
    EXPECT_EQ(Pos(l[6], 16, 2), "02");
    // Carteiras 01 and 11 share the code 1 in this position, although the batch trailer adds them
    // up separately.
    EXPECT_EQ(Pos(l[6], 58, 1), "1");
    // Write-off code 1 and the term 010, from 10 to 20 May.
    EXPECT_EQ(Pos(l[6], 224, 4), "1010");
    // discounts and a fine held as an amount: the amount code
    EXPECT_EQ(Pos(l[10], 58, 1), "3");
    EXPECT_EQ(Pos(l[10], 142, 24), QStringLiteral("105052024") + QStringLiteral("000000000001234"));
    EXPECT_EQ(Pos(l[11], 18, 1), "2");
    // The second discount goes in the R segment, the first in the P segment.
    EXPECT_EQ(Pos(l[12], 18, 24), QStringLiteral("207052024") + QStringLiteral("000000000000150"));
    EXPECT_EQ(Pos(l[12], 66, 24), QStringLiteral("100000000") + QStringLiteral("000000000005000"));
    // protest, a guarantor, four message lines
    EXPECT_EQ(Pos(l[14], 58, 1), "3") << "carteira 03";
    // Code 1 for a protest and 05 for the days from the due date to 15 May.
    EXPECT_EQ(Pos(l[14], 221, 3), "105");
    EXPECT_EQ(Pos(l[15], 154, 56), QStringLiteral("1000012345678909") + QStringLiteral("Avalista").leftJustified(40));
    // Five places of 40 positions begin at 19; the fifth is blank because the title has four
    // lines.
    EXPECT_EQ(Pos(l[17], 19, 200), QStringLiteral("linha 1").leftJustified(40) + QStringLiteral("linha 2").leftJustified(40) +
                                       QStringLiteral("linha 3").leftJustified(40) + QStringLiteral("linha 4").leftJustified(40) + QString(40, u' '));
    // The fifth place starts at 19 + 4 x 40 = 179.
    EXPECT_EQ(Pos(l[21], 179, 40), QStringLiteral("linha 5").leftJustified(40));
    // trailers: 20 segments; simple 11 (150.75 + 30.00), pledged 13 and 03 (1000.00 + 300.00), discounted 01 (80.00)
    EXPECT_EQ(Pos(l[22], 1, 127), QStringLiteral("02100015") + QString(9, u' ') + QStringLiteral("000022") + QStringLiteral("000002") +
                                      QStringLiteral("00000000000018075") + QStringLiteral("000") + QString(23, u'0') + QStringLiteral("000") +
                                      QStringLiteral("000002") + QStringLiteral("00000000000130000") + QStringLiteral("000") +
                                      QStringLiteral("000001") + QStringLiteral("00000000000008000") + QStringLiteral("000"));
    EXPECT_EQ(Pos(l[23], 1, 35), QStringLiteral("02199999") + QString(9, u' ') + QStringLiteral("000001000024000000"));
    EXPECT_EQ(resumoDosTitulos(x.b), antes) << "titles and beneficiary unchanged";

    // two runs, one after a failed run, alike byte for byte
    QuadroBanestes y;
    y.b.LayoutRemessa = c240;
    y.lote();
    y.titulo("11", "6", "1.00");
    // The reference bytes come from an object that has not failed a run, with the same five titles
    // and a sixth of 1.00.
    const QByteArray esperada = y.b.MontarRemessa(17);
    EXPECT_EQ(y.b.MontarRemessa(17), esperada);
    // The same sixth title, but in a portfolio the bank does not accept. The five good titles come
    // before it in the list, so the run fails after titles that could have been added to the
    // portfolio totals.
    RIDOzTitulo &ruim = x.titulo("99", "6", "1.00");
    EXPECT_TRUE(falhaBanestes(x.b).contains(QStringLiteral("carteira \"99\""))) << falhaBanestes(x.b);
    ruim.setCarteira(QStringLiteral("11"));
    // With the carteira put right, x must give exactly the bytes of y. A total or counter left
    // over from the failed run would show in the trailer.
    EXPECT_EQ(x.b.MontarRemessa(17), esperada);
}

TEST(BanestesRemessa, Cnab400ByPosition)
{
    QuadroBanestes x;
    x.b.LayoutRemessa = c400;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 7);
    for (const QString &s : l) EXPECT_EQ(s.size(), 400);
    // The text of the file is put in capitals, but the pattern covers just the unaccented letters:
    // the expected header below keeps a small ã.
    for (const QString &s : l) EXPECT_FALSE(s.contains(QRegularExpression(QStringLiteral("[a-z]")))) << s;
    // The account and its digit form one number of eleven positions, 12345 and 6.
    EXPECT_EQ(Pos(l[0], 1, 100), QStringLiteral("01REMESSA01COBRANCA       00000123456         ") +
                                     QStringLiteral("PADARIA SãO JOãO LTDA").leftJustified(30) + QStringLiteral("021BANESTES       140524"));
    EXPECT_EQ(Pos(l[0], 395, 6), "000001");
    const QString &a = l[1];
    // In the title record the account takes ten positions and its digit one more.
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("102112223330001810000012345") + QStringLiteral("6") + QString(9, u' '));
    // The nosso número with both check digits, then 1 for a fine and 000000250 for 2.50%.
    EXPECT_EQ(Pos(a, 38, 55), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("0000000191") + QStringLiteral("1000000250") +
                                  QString(6, u' ') + QStringLiteral("0000"));
    // No guarantor, so the type and the fourteen digits of the inscription are zeros.
    EXPECT_EQ(Pos(a, 93, 15), QStringLiteral("0") + QString(14, u'0'));
    EXPECT_EQ(Pos(a, 108, 53), QStringLiteral("101NF-1      100524000000001507502100501") + QStringLiteral("01N3004240000"));
    EXPECT_EQ(Pos(a, 161, 13), "0000000000005") << "an amount a day";
    EXPECT_EQ(Pos(a, 219, 16), "0100012345678909");
    // The number follows the street with no space between them, whereas the CNAB 240 Q segment
    // leaves it out.
    EXPECT_EQ(Pos(a, 275, 40), QStringLiteral("RUA DAS FLORES10").leftJustified(40));
    EXPECT_EQ(Pos(a, 327, 8), "29010050");
    // The last six positions are the record number; the header is 1, so the first title is 2.
    EXPECT_EQ(Pos(a, 352, 49), QStringLiteral("PRIMEIRA LINHA").leftJustified(40) + QStringLiteral("000000002"));
    // One digit derived from the carteira and the two of the command: 01 gives 1, and the
    // write-off is 02.
    EXPECT_EQ(Pos(l[2], 108, 3), "102") << "discounted portfolio 01, write-off";
    EXPECT_EQ(Pos(l[3], 73, 10), "1000000500") << "a fine of 50.00 on 1000.00 as 5%";
    EXPECT_EQ(Pos(l[3], 108, 1), "3") << "carteira 13";
    // The discount's last day comes before its amount, 12.34 in cents.
    EXPECT_EQ(Pos(l[3], 174, 19), QStringLiteral("050524") + QStringLiteral("0000000001234"));
    EXPECT_EQ(Pos(l[4], 93, 15), QStringLiteral("1") + QStringLiteral("00012345678909"));
    // The closing 05 is the term in days, counted from the due date.
    EXPECT_EQ(Pos(l[4], 157, 4), "P605");
    // From Instrucao1 "6": filled to two digits, with no second instruction.
    EXPECT_EQ(Pos(l[5], 157, 4), "0600");
    EXPECT_EQ(Pos(l[6], 1, 1) + Pos(l[6], 395, 6), "9000007");
    ConferirRepeticaoRemessa(x.b, 3);
}

TEST(BanestesRemessa, RefusalsNamingTitleAndField)
{
    // Each row prepares titles that must be refused, names the layout, and gives a piece of text
    // the message must contain. Both protest rows come to 120 days, more than the two digits of
    // the field: 7 September 2024 is 120 days after 10 May, and the other row sets the count
    // directly.
    struct Caso { const char *nome; std::function<void(QuadroBanestes &)> preparar; RIDOzLayoutRemessa layout; const char *texto; } casos[] = {
        {"carteira sem código", [](QuadroBanestes &x) { x.titulo("A", "1", "1.00"); }, c400, "carteira \"A\""},
        {"protesto de 120 dias", [](QuadroBanestes &x) { x.titulo("11", "1", "1.00").setDataProtesto(Data(2024, 9, 7)); }, c400, "dias de protesto"},
        {"dias de protesto", [](QuadroBanestes &x) { x.titulo("11", "1", "1.00").setDiasDeProtesto(120); }, c240, "dias de protesto"},
        {"pré-emissão", [](QuadroBanestes &x) { x.b.Cedente().ResponEmissao = tbBancoPreEmite; x.titulo("11", "1", "1.00"); }, c400, "emissão"},
        {"valor", [](QuadroBanestes &x) { x.titulo("11", "1", "123456789.00"); }, c400, "123456789"},
    };
    for (const Caso &c : casos) {
        // A new object for each row, so that titles and settings of one refusal do not reach the
        // next.
        QuadroBanestes x;
        x.b.LayoutRemessa = c.layout;
        c.preparar(x);
        const QString e = falhaBanestes(x.b);
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.texto))) << c.nome << ": " << e;
    }
}

// Loads a return file as raw bytes, which leaves decoding the text to the reader under test.
QByteArray retornoBanestes(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("banestes"), nome)); }

TEST(BanestesRetorno, Cnab400Fixture)
{
    // An unknown occurrence does not stop the reading. It gives this notice, and the title is kept
    // under toRetornoOutrasOcorrencias.
    ConferirVariantes<QuadroBanestes>(retornoBanestes("retorno400.ret"), {QStringLiteral("Linha 6: ocorrência 10 desconhecida")});
    QuadroBanestes x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBanestes("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    // The reader drops the two check digits and leaves the eight digits of the number.
    EXPECT_EQ(l[0]->NossoNumero(), "00000001");
    EXPECT_EQ(l[0]->Carteira(), "01");
    // The reader may keep the blanks that fill a text field, so the comparison trims them.
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "DOC-1");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList({"00", "00", "00", "00", "00"}));
    // All five codes are 00, and 00 yields no description.
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList());
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(l[1]->ValorPago, Valor("151.75"));
    // 151.75 paid less 1.00 of expense.
    EXPECT_EQ(l[1]->ValorRecebido, Valor("150.75")) << "paid less the collection expense";
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14)) << "the occurrence's date";
    EXPECT_EQ(l[1]->CodigoLiquidacao, "03");
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList{"NO PROPRIO BANCO"});
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QStringLiteral("NOSSO NUMERO INVALIDO"), QStringLiteral("NOME DO SACADO NAO INFORMADO"), QStringLiteral("87 - Outros Motivos")}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA")});
    EXPECT_TRUE(l[3]->DataCredito.isZero()) << "no date, no credit";
    // Nothing was paid on a fee record, so taking the fee of 2.50 from zero leaves a negative
    // amount.
    EXPECT_EQ(l[3]->ValorRecebido, Valor("-2.50"));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";
    // The name found in the file is still available here, without touching the configured
    // beneficiary.
    EXPECT_EQ(x.b.CedenteDoArquivo().Nome, "PADARIA SAO JOAO LTDA");

    QuadroBanestes lido;
    lido.b.LeCedenteRetorno = true;
    // Would not match the file. With LeCedenteRetorno on, the account is replaced by the file's,
    // together with its digit, the agency and the name.
    lido.b.Cedente().setConta(QStringLiteral("999"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoBanestes("retorno400.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().Conta(), "00000012345");
    EXPECT_EQ(lido.b.Cedente().ContaDigito, "6");
    EXPECT_EQ(lido.b.Cedente().Agencia(), "012");
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(BanestesRetorno, Cnab240Fixture)
{
    // Two kinds of notice: a segment letter the reader does not know, and an occurrence without an
    // entry. Neither prevents the five titles from being read.
    ConferirVariantes<QuadroBanestes>(retornoBanestes("retorno240.ret"),
                                      {QStringLiteral("Linha 7: registro \"3Y\" desconhecido"), QStringLiteral("ocorrência 10 desconhecida")});
    QuadroBanestes x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBanestes("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000001");
    EXPECT_EQ(l[0]->Carteira(), "01");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "DOC-1");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    // Payer data comes back in this layout: the type of person, the CPF in digits alone, and the
    // name.
    EXPECT_EQ(l[0]->Sacado().Pessoa, pFisica);
    EXPECT_EQ(l[0]->Sacado().CNPJCPF, "12345678909");
    EXPECT_EQ(l[0]->Sacado().NomeSacado.trimmed(), "JOSE DA SILVA");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorPago, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("150.75"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    // CNAB 240 has a credit date of its own, a day after the occurrence, whereas the CNAB 400
    // title above repeats the occurrence's date.
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList{"NO PROPRIO BANCO"});
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08", "45", "87"}));
    // value() returns an empty string when the list is shorter, so a missing reason fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(2), "87 - Outros Motivos");
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    EXPECT_EQ(l[3]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));

    QuadroBanestes lido;
    lido.b.LeCedenteRetorno = true;
    // Replaced by the file's account, whereas the agency checked below keeps its configured value.
    lido.b.Cedente().setConta(QStringLiteral("999"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoBanestes("retorno240.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().Conta(), "00000012345");
    EXPECT_EQ(lido.b.Cedente().Agencia(), "012") << "the header has no agency: the configured one";
}

TEST(BanestesRetorno, FilesOfAnotherBankInscriptionOrAccount)
{
    const QByteArray r400 = retornoBanestes("retorno400.ret"), r240 = retornoBanestes("retorno240.ret");
    // One field is overwritten per case, at the line (from 0) and column (from 1) where the layout
    // has it. The CNAB 400 account is five-nines-and-digit 00000999996 in the header. In CNAB 240
    // the CNPJ is checked in the file header, and the R put at column 9 of the batch header is the
    // mark a remittance has there, so the file is refused as not being a return.
    ConferirRecusas<QuadroBanestes>({
        {"400: outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"400: outro CNPJ", Trocar(r400, 1, 4, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
        {"400: outra conta", Trocar(r400, 0, 27, "00000999996"), "Agencia\\Conta do arquivo inválido"},
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "CNPJ\\CPF do arquivo inválido."},
        {"240: outra conta", Trocar(r240, 0, 59, "000000099999"), "Conta do arquivo inválida."},
        {"240: uma remessa", Trocar(r240, 1, 9, "R"), "não é um arquivo de retorno."},
    });
}

}  // namespace
