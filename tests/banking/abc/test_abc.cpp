// ABC Brasil (246): the fixture's slips (digit, boxes, free field) and code tables with their motive
// groups, the CNAB 400 of Santander's layout with the bank's differences and its own CNAB 240 by
// position (the batch trailer by collection kind), and the CNAB 240 reader.
#include "banking/fixture_banco.h"
#include "banking/banks/bancoabcbrasil.h"
#include "banking/core/banco.h"

namespace {

// Each test builds its own instance, so settings changed on one beneficiary or title don't reach
// another. The constructor fills only the beneficiary. Titles come from titulo(), whose defaults a
// test overrides through the returned reference before it writes a file.
struct QuadroABC {
    RIDOzBoleto b;
    QuadroABC()
    {
        // A reference into b, so everything set here is what x.b.Cedente() shows later in the
        // tests.
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoABCBrasil);
        c.setAgencia(QStringLiteral("0001"));
        c.AgenciaDigito = QStringLiteral("1");
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
        // The beneficiary's codes all differ, so an expected record shows which one was written.
        // Modalidade 121 appears in the nosso número box and in segment P as 500000121, Convenio
        // 4455 in the CNAB 240 headers, and CodigoTransmissao 1234567 in the CNAB 400 records.
        c.Modalidade = QStringLiteral("121");
        c.Operacao = QStringLiteral("0000001");
        c.Convenio = QStringLiteral("4455");
        c.CodigoTransmissao = QStringLiteral("1234567");
    }
    // Appends a title to b's own list and returns a reference to it. The order of calls is the
    // order of the titles in the remittance, which the checks by line index depend on.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        // The two prefixes tell the document number from the beneficiary's own number: title "1"
        // gives NF-1 and SEU-1, and a record that swapped the fields would fail the position
        // checks.
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.EspecieDoc = QStringLiteral("DM");
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        // The CPF and the CEP are given with their punctuation, while the records expect digits
        // alone: 123.456.789-09 becomes 00012345678909 in CNAB 400, and 01010-050 becomes
        // 01010050.
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Complemento = QStringLiteral("ap 3");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("São Paulo");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("01010-050");
        return t;
    }
};

// Turns a refused remittance into its message, with an empty string meaning that the file was
// built. It can be called again on the same component after a title is corrected. In the
// assertions that stream it as well, the second call runs only when the check has failed.
QString falhaABC(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(ABCBrasilBoleto, FixtureWorkedExamplesAndTables)
{
    // The temporary QuadroABC lives until the end of this full expression, so the class reached
    // through it is still valid while the check runs.
    ConferirRegistrosDeclarados(*QuadroABC().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("abc"));
    QuadroABC x;
    RIDOzBanco &b = x.b.Banco();
    RIDOzTitulo &um = x.titulo("1", "1.00");
    // The digit is a modulo 10 over agency, modalidade and the nosso número filled to ten digits,
    // with weights 2 and 1 alternating from the right. For 0001, 121 and 0000000001 the products
    // are 1, 2, 2, 2 and 2, which sum to 9, and 10 - 9 gives 1.
    EXPECT_EQ(b.CalcularDigitoVerificador(um), "1");
    EXPECT_EQ(b.MontarCampoNossoNumero(um), "121/0000000001-1");
    EXPECT_EQ(b.MontarCampoCodigoCedente(um), "0001-1/12345678-9");
    EXPECT_EQ(b.MontarCampoCarteira(um), "001") << "the carteira as the title holds it";
    EXPECT_EQ(b.LocalPagamento(), QString::fromUtf8("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"));
    // a sum that is a multiple of 10 gives 0; a character that is not a digit counts as 0
    x.b.Cedente().setAgencia(QStringLiteral("0000"));
    // With agency and modalidade all zeros, only the nosso número adds to the sum, so the next two
    // cases can be worked out from its two digits.
    x.b.Cedente().Modalidade = QStringLiteral("000");
    um.setNossoNumero(QStringLiteral("19"));
    EXPECT_EQ(b.CalcularDigitoVerificador(um), "0") << "9 x 2 = 18 counts 9, and 1: 10";
    um.setNossoNumero(QStringLiteral("55"));
    EXPECT_EQ(b.CalcularDigitoVerificador(um), "4") << "5 x 2 = 10 counts 1, and 5: 6";
    // The 55 of the previous case stays in place and adds its 6. Both nines fall on weight 2,
    // while X and Y keep their places without adding anything, so the weights of the other digits
    // don't shift. From 24 to the next ten leaves 6.
    x.b.Cedente().Modalidade = QStringLiteral("9X9");
    x.b.Cedente().setAgencia(QStringLiteral("0Y00"));
    EXPECT_EQ(b.CalcularDigitoVerificador(um), "6") << "9 x 2 counts 9, 9 x 2 counts 9, and 6: 24";

    // The layout selects the code tables, so it has to be set before they are consulted. The same
    // title command also differs by layout: toRemessaNaoProtestar is 98 here and 01 under CNAB
    // 240.
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(19), toRetornoRecebimentoInstrucaoProtestar);
    // The description is looked up by the type, not by the code that was read, so the number that
    // opens the text can differ from that code: 19 goes in and the text starts with 25.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(b.CodOcorrenciaToTipo(19)), "25-Protestado e Baixado (Baixa por Ter Sido Protestado)");
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(51), toRetornoTituloDDAReconhecidoPagador);
    EXPECT_EQ(b.CodOcorrenciaToTipo(35), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), QString()) << "no code under 400: no text, nothing raised";
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarNumeroControle), "08");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaNaoProtestar), "98");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "01");
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(b.CodOcorrenciaToTipo(19)), QString::fromUtf8("19-Confirmação Recebimento Instrução de Protesto"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(22), toRetornoRetiradoDeCartorio);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), QString::fromUtf8("24-Retirada de Cartório e Manutenção em Carteira"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(37), toRetornoTituloDDARecusadoCIP);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaRecusaAlegacaoSacado), "30");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaNaoProtestar), "01");

    const RIDOzBancoClass &k = *b.BancoClass();
    // A motive code has a meaning only together with its occurrence type: 08 is an invalid nosso
    // número for a confirmed registration and "Em Cartório" for an automatic write-off. An empty
    // text marks a code that the type's group doesn't hold. Letter case counts, since "aa" finds
    // nothing while the return file's "AA" does.
    struct Motivo { RIDOzTipoOcorrencia tipo; const char *codigo, *texto; } motivos[] = {
        {toRetornoRegistroConfirmado, "08", "NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"},
        {toRetornoRegistroRecusado, "41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
        {toRetornoInstrucaoRejeitada, "HD", "TÍTULO COM ACEITE"},
        {toRetornoAlteracaoDadosRejeitados, "G1", "ENDEREÇO DO SACADOR INCOMPLETO ( LEI 12.039)"},
        {toRetornoRegistroRecusado, "aa", ""},
        {toRetornoRegistroRecusado, "77", ""},
        {toRetornoDebitoTarifas, "20", "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
        {toRetornoDebitoTarifas, "14", ""},
        {toRetornoLiquidado, "15", "Título Excluído"},
        {toRetornoBaixaAutomatica, "08", "Em Cartório"},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, "03", "No Próprio Banco"},
        {toRetornoTituloEmSer, "05", "05 - Outros Motivos"},
        {toRetornoProtestado, "05", ""},
    };
    for (const Motivo &m : motivos)
        EXPECT_EQ(k.CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.codigo)), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
    // The text overload finds a motive for "08" with this same type, as the return test shows,
    // while the numeric one yields an empty string.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 8), QString()) << "by number: no texts";
}

TEST(ABCBrasilRemessa, Cnab400ByPosition)
{
    QuadroABC x;
    x.b.LayoutRemessa = c400;
    RIDOzTitulo &a = x.titulo("1", "150.75");
    a.Mensagem = {QStringLiteral("primeira linha"), QStringLiteral("segunda linha")};
    a.ValorMoraJuros = Valor("0.05");
    a.DataMoraJuros = Data(2024, 5, 11);
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 11);
    a.setCarteira(QStringLiteral("101"));
    RIDOzTitulo &p = x.titulo("2", "1000.00");
    p.setCarteira(QStringLiteral("201"));
    // 30 days after the due date of 10 May. The detail record carries this difference, the 30
    // expected at position 392, and not the date itself.
    p.setDataProtesto(Data(2024, 6, 9));
    p.Instrucao1 = QStringLiteral("02");
    p.EspecieDoc = QStringLiteral("DMI");
    p.Sacado().Pessoa = pJuridica;
    p.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    p.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    p.DataDesconto = Data(1999, 12, 31);
    p.ValorDesconto = Valor("1.00");
    p.OcorrenciaOriginal.Tipo = toRemessaProtestar;
    const QStringList l = LinhasRemessa(x.b, 3);
    // Header, the first title with one record for each of its two messages, the second title with
    // no messages, and the trailer. This is an ASSERT because the checks below index up to l[5].
    ASSERT_EQ(l.size(), 6);
    for (const QString &s : l) EXPECT_EQ(s.size(), 400);
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       00000000000001234567"));
    EXPECT_EQ(Pos(l[0], 77, 24), QStringLiteral("033SANTANDER      140524"));
    EXPECT_EQ(Pos(l[0], 392, 9), "000000001");
    const QString &d = l[1];
    // The transmission code is filled with zeros on the right here and in the message records,
    // 12345670000000000000, but on the left in the file header, 00000000000001234567.
    EXPECT_EQ(Pos(d, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("12345670000000000000"));
    // The nosso número takes seven digits plus its check digit, so title 1 is written 0000001 and
    // 1. That width is why an eight-digit number is refused further down.
    EXPECT_EQ(Pos(d, 38, 33), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("00000011"));
    // The 2 percent fine is written 0200, with two decimals, and its date closes the block as
    // 110524. CNAB 240 writes the same rate with four decimals.
    EXPECT_EQ(Pos(d, 71, 37), QStringLiteral("000000 4020000") + QString(13, u'0') + QString(4, u' ') + QStringLiteral("110524"));
    EXPECT_EQ(Pos(d, 108, 3), "501") << "carteira 101 writes 5";
    EXPECT_EQ(Pos(d, 111, 40), QStringLiteral("NF-1      1005240000000015075033") + QStringLiteral("00011") + QStringLiteral("01N"));
    EXPECT_EQ(Pos(d, 151, 23), QStringLiteral("300424") + QStringLiteral("0000") + QStringLiteral("0000000000005"));
    EXPECT_EQ(Pos(d, 219, 16), QStringLiteral("0100012345678909"));
    EXPECT_EQ(Pos(d, 275, 40).trimmed(), "RUA DAS FLORES 10");
    EXPECT_EQ(Pos(d, 327, 8), "01010050");
    EXPECT_EQ(Pos(d, 350, 2), "SP");
    EXPECT_EQ(Pos(d, 382, 19), QStringLiteral(" I89") + QString(6, u' ') + QStringLiteral("00") + u' ' + QStringLiteral("000002"));
    // A message has its own record, which repeats the transmission code and takes the next
    // sequence number. The text goes out in capitals here, while segment S of CNAB 240 keeps it as
    // typed.
    EXPECT_EQ(Pos(l[2], 1, 49), QStringLiteral("2") + QString(16, u' ') + QStringLiteral("12345670000000000000") + QString(10, u' ') + QStringLiteral("01"));
    EXPECT_EQ(Pos(l[2], 50, 50).trimmed(), "PRIMEIRA LINHA");
    EXPECT_EQ(Pos(l[2], 383, 18), QStringLiteral("I89") + QString(9, u' ') + QStringLiteral("000003"));
    EXPECT_EQ(Pos(l[3], 395, 6), "000004");
    const QString &q = l[4];
    EXPECT_EQ(Pos(q, 108, 3), "609") << "carteira 201 writes 6; a protest";
    EXPECT_EQ(Pos(q, 143, 7), "00000DM") << "no agency; DMI as DM";
    EXPECT_EQ(Pos(q, 157, 4), "0206") << "a protest date: the second instruction protests";
    EXPECT_EQ(Pos(q, 174, 6), "000000") << "a discount date before 2000";
    EXPECT_EQ(Pos(q, 219, 2), "02");
    EXPECT_EQ(Pos(q, 352, 30).trimmed(), "AVALISTA");
    EXPECT_EQ(Pos(q, 392, 2), "30");
    EXPECT_EQ(p.Instrucao2, QString()) << "the title keeps its instructions";
    // The trailer counts all six records, header and trailer included, and sums the titles: 150.75
    // + 1000.00 = 1150.75, written 115075 in cents.
    EXPECT_EQ(Pos(l[5], 1, 20), QStringLiteral("9000006") + QStringLiteral("0000000115075"));
    EXPECT_EQ(Pos(l[5], 395, 6), "000006");
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3));

    // a CPF beneficiary; a nosso número whose first digits would be lost; a carteira of two digits
    QuadroABC cpf;
    cpf.b.LayoutRemessa = c400;
    cpf.b.Cedente().setTipoInscricao(pFisica);
    cpf.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
    cpf.titulo("1", "1.00");
    EXPECT_EQ(Pos(LinhasRemessa(cpf.b)[1], 2, 16), "0100012345678909");
    QuadroABC nn;
    nn.b.LayoutRemessa = c400;
    nn.titulo("12345678", "1.00");
    EXPECT_TRUE(falhaABC(nn.b).contains(QStringLiteral("12345678"))) << falhaABC(nn.b);
    // The same title with seven digits instead of eight now builds, which ties the refusal above
    // to the length of the number and to nothing else in the setup.
    nn.b.ListadeBoletos()[0]->setNossoNumero(QStringLiteral("2345678"));
    EXPECT_EQ(falhaABC(nn.b), QString());
    QuadroABC k;
    k.b.LayoutRemessa = c400;
    // The carteiras 1, 101 and 201 are accepted in this test. Any value without a mapping has to
    // stop the file, and the message quotes it so that the title can be found.
    k.titulo("1", "1.00").setCarteira(QStringLiteral("110"));
    EXPECT_TRUE(falhaABC(k.b).contains(QStringLiteral("carteira \"110\""))) << falhaABC(k.b);
    ConferirRepeticaoRemessa(x.b, 3);
}

TEST(ABCBrasilRemessa, Cnab240ByPosition)
{
    QuadroABC x;
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("1", "150.75");
    a.Mensagem = {QStringLiteral("primeira linha"), QStringLiteral("segunda linha"), QStringLiteral("terceira")};
    a.ValorMoraJuros = Valor("0.05");
    a.DataMoraJuros = Data(2024, 5, 11);
    // No fine date is given for this title or the next, and segment R still carries 11052024 for
    // both, the day after the due date.
    a.PercentualMulta = Decimal::fromString(u"2");
    a.ValorDesconto = Valor("12.34");
    a.DataDesconto = Data(2024, 5, 5);
    RIDOzTitulo &p = x.titulo("2", "1000.00");
    p.CaracTitulo = tcCaucionada;
    p.setDataProtesto(Data(2024, 5, 15));
    p.DataBaixa = Data(2024, 6, 9);
    p.Aceite = atSim;
    p.MultaValorFixo = true;
    // MultaValorFixo makes this field an amount instead of a rate. Segment R then has kind 1 and
    // 50.00 with two decimals (5000), where the first title has kind 2 and 2 with four decimals
    // (20000).
    p.PercentualMulta = Decimal::fromString(u"50");
    p.Sacado().Pessoa = pJuridica;
    p.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    p.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    p.Sacado().SacadoAvalista.Pessoa = pFisica;
    p.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    p.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    RIDOzDadosNFe &n = *p.CriarNFeNaLista();
    n.NumNFe = QStringLiteral("123");
    n.ValorNFe = Valor("1000.00");
    n.EmissaoNFe = Data(2024, 4, 30);
    n.ChaveNFe = QString(44, u'7');
    RIDOzTitulo &c = x.titulo("3", "300.00");
    c.CaracTitulo = tcCaucionada;
    // Set after the titles were created, yet it holds for the whole file, because it belongs to
    // the beneficiary and is read when the lines are built below.
    x.b.Cedente().IdentDistribuicao = tbBancoDistribui;
    const QStringList l = LinhasRemessa(x.b, 9);
    // File and batch headers, then P, Q, R and S for each title, with a Y added for the second
    // because it has an invoice, and the two trailers. The pledged third title is there for the
    // batch totals.
    ASSERT_EQ(l.size(), 2 + 4 + 5 + 4 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("24600000") + QString(9, u' ') + QStringLiteral("211222333000181") +
                                   QStringLiteral("4455").leftJustified(20) + QStringLiteral("4455").leftJustified(20));
    EXPECT_EQ(Pos(l[0], 73, 60), QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30) + QStringLiteral("BANCO ABC BRASIL").leftJustified(30));
    EXPECT_EQ(Pos(l[0], 133, 39), QString(10, u' ') + QStringLiteral("114052024102030000009") + QStringLiteral("04000000"));
    // The beneficiary's inscription has 15 digits in the batch header, 011222333000181, but 14 in
    // the file header above.
    EXPECT_EQ(Pos(l[1], 1, 53), QStringLiteral("24600011R01  030 2011222333000181") + QStringLiteral("4455").leftJustified(20));
    EXPECT_EQ(Pos(l[1], 74, 30), QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30));
    EXPECT_EQ(Pos(l[1], 184, 24), QStringLiteral("00000009") + QStringLiteral("14052024") + QString(8, u'0'));
    const char *letras[] = {"P", "Q", "R", "S", "P", "Q", "R", "S", "Y", "P", "Q", "R", "S"};
    // The sequence number runs on through the batch and doesn't restart with each title, so the
    // second title's P is 00005 and the last S is 00013.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("24600013") + QString::number(i + 1).rightJustified(5, u'0') + QLatin1String(letras[i])) << i;
    const QString &pa = l[2];
    EXPECT_EQ(Pos(pa, 15, 3), " 01");
    EXPECT_EQ(Pos(pa, 18, 45), QStringLiteral("4455").leftJustified(20) + QStringLiteral("500000121") + QStringLiteral("0000000001") +
                                   QStringLiteral("1") + QStringLiteral("1") + QStringLiteral("1221"));
    EXPECT_EQ(Pos(pa, 63, 46), QStringLiteral("SEU-1").leftJustified(15) + QStringLiteral("10052024") + QStringLiteral("000000000015075") +
                                   QStringLiteral("00000002"));
    EXPECT_EQ(Pos(pa, 109, 33), QStringLiteral("N30042024") + QStringLiteral("111052024") + QStringLiteral("000000000000005"));
    EXPECT_EQ(Pos(pa, 142, 24), QStringLiteral("105052024") + QStringLiteral("000000000001234"));
    // The 25 positions for the beneficiary's use hold the nosso número with its digit. In 3002000,
    // with neither date given, 3 and 00 stand for protest and 2 and 000 for write-off.
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("00000000011").leftJustified(25) + QStringLiteral("3002000") + QStringLiteral("09") + QString(10, u'0') + u' ');
    const QString &qa = l[3];
    EXPECT_EQ(Pos(qa, 18, 16), QStringLiteral("1000012345678909"));
    EXPECT_EQ(Pos(qa, 34, 40), QString::fromUtf8("José da Silva").leftJustified(40));
    EXPECT_EQ(Pos(qa, 74, 40), QStringLiteral("Rua das Flores 10 ap 3").leftJustified(40));
    EXPECT_EQ(Pos(qa, 114, 40), QStringLiteral("Centro").leftJustified(15) + QStringLiteral("01010050") + QString::fromUtf8("São Paulo").leftJustified(15) + QStringLiteral("SP"));
    EXPECT_EQ(Pos(qa, 154, 1), "0");
    EXPECT_EQ(Pos(l[4], 18, 48), QString(48, u'0'));
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QStringLiteral("11052024") + QStringLiteral("000000000020000")) << "a rate, four decimals";
    EXPECT_EQ(Pos(l[5], 18, 145), QStringLiteral("101") + QStringLiteral("primeira linha").leftJustified(70) + QStringLiteral("segunda linha").leftJustified(70) + QStringLiteral("01"));
    const QString &pp = l[6];
    EXPECT_EQ(Pos(pp, 16, 2), "02");
    EXPECT_EQ(Pos(pp, 58, 5), "31221") << "pledged; the bank distributes";
    EXPECT_EQ(Pos(pp, 109, 1), "S");
    // Without interest the kind is 3, and both date and amount are zeros. The first title has kind
    // 1 with its date and 0.05.
    EXPECT_EQ(Pos(pp, 118, 24), QStringLiteral("3") + QStringLiteral("00000000") + QString(15, u'0'));
    EXPECT_EQ(Pos(pp, 221, 7), "1052030") << "protest after 5 days, write-off 30 days after the due date";
    EXPECT_EQ(Pos(l[7], 18, 16), QStringLiteral("2011222333000181"));
    EXPECT_EQ(Pos(l[7], 154, 56), QStringLiteral("1") + QStringLiteral("000012345678909") + QStringLiteral("Avalista").leftJustified(40));
    EXPECT_EQ(Pos(l[8], 66, 24), QStringLiteral("1") + QStringLiteral("11052024") + QStringLiteral("000000000005000")) << "an amount";
    // Segment S is written even when the title has no messages, and its two text fields are then
    // blank.
    EXPECT_EQ(Pos(l[9], 21, 140), QString(140, u' '));
    const QString &y = l[10];
    // The Y segment repeats the title's own command, 02 for the write-off, ahead of its record
    // type 52.
    EXPECT_EQ(Pos(y, 16, 4), "0252");
    EXPECT_EQ(Pos(y, 20, 82), QStringLiteral("123").leftJustified(15) + QStringLiteral("000000000100000") + QStringLiteral("30042024") + QString(44, u'7'));
    // The second invoice slot of the same record. With one invoice its number is blank, and the
    // amount, date and key are zeros. Two slots are all there is, so the three invoices below are
    // refused.
    EXPECT_EQ(Pos(y, 102, 82), QString(15, u' ') + QString(15, u'0') + QString(8, u'0') + QString(44, u'0'));
    // 15 counts the batch header, the 13 segments and this trailer. Four pairs of quantity and
    // total follow. The carteira digit in segment P picks the pair: the first title, digit 1, goes
    // to the first with 150.75, and the two pledged ones, digit 3, to the third with 1000.00 +
    // 300.00 = 1300.00.
    EXPECT_EQ(Pos(l[15], 1, 115), QStringLiteral("24600015") + QString(9, u' ') + QStringLiteral("000015") +
                                      QStringLiteral("000001") + QStringLiteral("00000000000015075") + QStringLiteral("000000") + QString(17, u'0') +
                                      QStringLiteral("000002") + QStringLiteral("00000000000130000") + QStringLiteral("000000") + QString(17, u'0'));
    EXPECT_EQ(Pos(l[16], 1, 35), QStringLiteral("24699999") + QString(9, u' ') + QStringLiteral("000001000017000000"));
    ConferirRepeticaoRemessa(x.b, 9);
    EXPECT_EQ(p.Instrucao1, QString()) << "the title keeps its instructions";

    // wrong protest and write-off codes; a kind without carteira; three invoices
    QuadroABC e;
    e.b.LayoutRemessa = c240;
    RIDOzTitulo &t = e.titulo("1", "1.00");
    t.setDataProtesto(Data(2024, 5, 15));
    // Under CNAB 240 Instrucao1 serves as the protest code and Instrucao2 as the write-off code.
    // Each value is corrected before the next wrong one is set, so every message comes from a
    // single cause.
    t.Instrucao1 = QStringLiteral("5");
    EXPECT_TRUE(falhaABC(e.b).contains(QStringLiteral("Código de protesto informado incorretamente!"))) << falhaABC(e.b);
    t.Instrucao1 = QStringLiteral("2");
    t.Instrucao2 = QStringLiteral("4");
    EXPECT_TRUE(falhaABC(e.b).contains(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"))) << falhaABC(e.b);
    t.Instrucao2 = QStringLiteral("1");
    EXPECT_EQ(falhaABC(e.b), QString());
    t.CaracTitulo = tcDireta;
    EXPECT_TRUE(falhaABC(e.b).contains(QStringLiteral("tcDireta"))) << falhaABC(e.b);
    // A kind that has a carteira is needed again, or the refusal of tcDireta would hide the one
    // about the number of invoices.
    t.CaracTitulo = tcDescontada;
    for (int i = 0; i < 3; ++i) t.CriarNFeNaLista()->NumNFe = QString::number(i);
    EXPECT_TRUE(falhaABC(e.b).contains(QStringLiteral("3 notas fiscais"))) << falhaABC(e.b);
}

QByteArray retornoABC() { return LerBytes(CaminhoFixture(QStringLiteral("abc"), "retorno240.ret")); }

TEST(ABCBrasilRetorno, Cnab240Fixture)
{
    ConferirVariantes<QuadroABC>(retornoABC(), {QStringLiteral("registro \"3Y\" desconhecido"), QStringLiteral("ocorrência 77 desconhecida")});
    QuadroABC x;
    // LerRetornoDe gives back the error text, so an empty string means that the file was read. The
    // titles checked below exist only in that case.
    ASSERT_EQ(LerRetornoDe(x.b, retornoABC()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 7);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->Carteira(), "001");
    EXPECT_EQ(l[0]->SeuNumero, "DOC-1");
    EXPECT_EQ(l[0]->NumeroDocumento, "DOC-1");
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[0]->ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(l[0]->Sacado().Pessoa, pFisica);
    // The payer's document is kept as the 15 digits of the file, zeros included, without
    // punctuation.
    EXPECT_EQ(l[0]->Sacado().CNPJCPF, "000012345678909");
    EXPECT_EQ(l[0]->Sacado().NomeSacado, "JOSE DA SILVA");
    EXPECT_TRUE(l[0]->MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->MotivoRejeicaoComando, QStringList({"03"}));
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("No Próprio Banco")}));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorPago, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75")) << "the amount paid is the amount received";
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The motives come in pairs of characters. An unknown one keeps its place with an empty
    // description, so the code and description lists stay the same length and match by index.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08", "AA", "86", "aa"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"), QString::fromUtf8("SERVIÇO DE COBRANÇA INVÁLIDO"),
                           QString::fromUtf8("SEU NÚMERO INVÁLIDO (TODO BRANCO)"), QString()}));
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList({"01", "14"}));
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("Tarifa de Extrato de Posição"), QString()}));
    EXPECT_EQ(l[4]->DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("05 - Outros Motivos")}));
    EXPECT_EQ(l[5]->OcorrenciaOriginal.Tipo, toRetornoTituloDDARecusadoCIP);
    EXPECT_EQ(l[5]->MotivoRejeicaoComando, QStringList({"12345678"})) << "a DDA refusal: its motives as one text";
    EXPECT_EQ(l[6]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";

    QuadroABC lido;
    // With this flag the file's beneficiary replaces the configured one. The CPF set below differs
    // from the file's CNPJ and would otherwise have the file refused, as the next test shows for
    // another inscription.
    lido.b.LeCedenteRetorno = true;
    lido.b.Cedente().setTipoInscricao(pFisica);
    lido.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoABC()), QString());
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "4455");
    EXPECT_EQ(VIRaUtil::OnlyNumber(lido.b.Cedente().CNPJCPF()), "11222333000181");
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(ABCBrasilRetorno, FilesOfAnotherBankOrInscriptionAndNo400)
{
    const QByteArray r240 = retornoABC();
    // Each case changes one field of the file header, the bank code at position 1 or the
    // inscription at position 19, with a value of the same width, so the other fields stay in
    // their columns.
    ConferirRecusas<QuadroABC>({
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
    });
    QuadroABC x;
    // A minimal 400 file that carries this bank's own code, 246, so the refusal comes from the
    // layout and not from the bank. This bank writes CNAB 400 remittances but reads returns only
    // in CNAB 240.
    const QString e = LerRetornoDe(x.b, Bytes({LinhaFixa(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QStringLiteral("246")}}), LinhaFixa(400, {{1, QStringLiteral("9")}})}));
    EXPECT_TRUE(e.contains(QStringLiteral("CNAB 240"))) << e;
}

}  // namespace
