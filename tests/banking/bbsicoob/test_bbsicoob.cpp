// Banco do Brasil through SICOOB (001, files as 756): the fixture's slips (full nosso número, digit,
// boxes, free field) and code tables, its CNAB 240 by position (one header, P and Q, one trailer),
// the CNAB 400 refused, and the CNAB 240 reader.
#include "banking/fixture_banco.h"
#include "banking/banks/bancobrasilsicoob.h"
#include "banking/core/banco.h"

namespace {

// The quadro owns its boleto, so the titles and the bank reached through it must not be used after
// the quadro is gone. The values let padding show: an account of five digits is later expected in
// eight, and a convênio of ten digits leaves seven of the seventeen positions of the full number
// for the title's own.
struct QuadroBBSICOOB {
    RIDOzBoleto b;
    QuadroBBSICOOB()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoDoBrasilSICOOB);
        c.setAgencia(QStringLiteral("3333"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("1234567890");
        c.CodigoTransmissao = QStringLiteral("98765");
    }
    // Adds a title to the boleto's list and returns a reference to it, so that a test changes just
    // the fields it is about. The number passed also goes into the document texts, which tells the
    // titles apart in the lines: "1" gives NF-1 and SEU-1. The document date and the processing
    // date differ, so a line that carries one of them shows which.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("17"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.DataProcessamento = Data(2024, 5, 2);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.EspecieDoc = QStringLiteral("DM");
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Goiânia");
        t.Sacado().UF = QStringLiteral("GO");
        t.Sacado().CEP = QStringLiteral("74000-000");
        return t;
    }
};

// Runs remittance 1 and hands back the message of a refusal, or an empty string when the file was
// built. A test that looks for words in the result therefore fails on a wrong message and also
// when nothing was refused. An exception of another type is not caught here and fails the test.
QString falhaBBSICOOB(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(BBSICOOBBoleto, FixtureWorkedExamplesAndTables)
{
    // The temporary quadro lives until the end of the full statement, so the bank class borrowed
    // from it stays valid during the call.
    ConferirRegistrosDeclarados(*QuadroBBSICOOB().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("bbsicoob"));
    QuadroBBSICOOB x;
    RIDOzBanco &b = x.b.Banco();
    // FormataNossoNumero is called on the concrete class. A static_cast is not checked at run
    // time, so this line depends on the quadro's constructor having chosen cobBancoDoBrasilSICOOB.
    const auto &banco = static_cast<const RIDOzBancoBrasilSICOOB &>(*b.BancoClass());
    RIDOzTitulo &um = x.titulo("1", "1.00");
    // The ten digits of the convênio come first, then the title's number filled to seven:
    // 1234567890 and 0000001.
    EXPECT_EQ(banco.FormataNossoNumero(um), "12345678900000001");
    EXPECT_EQ(b.MontarCampoNossoNumero(um), "12345678900000001");
    EXPECT_EQ(b.MontarCampoCodigoCedente(um), "3333-4/00012345-6");
    // remainders 10, 0 and 1
    const auto digito = [&](const char *convenio, const char *nn) {
        // The lambda rewrites the beneficiary and the title that the whole test shares, so the
        // checks after it have to set both values again. With a convênio of "0" the leading digits
        // add nothing to the sum, and the title's digits alone decide the result.
        x.b.Cedente().Convenio = QString::fromLatin1(convenio);
        um.setNossoNumero(QString::fromLatin1(nn));
        return b.CalcularDigitoVerificador(um);
    };
    // The last digit weighs 9 and the one before it 8, and the sum is divided by 11. The remainder
    // itself is the digit, with no subtraction from 11, except that 10 gives 0. So "10" sums to 8
    // and its digit is 8.
    EXPECT_EQ(digito("0", "5"), "1") << "5 x 9 = 45, remainder 1";
    EXPECT_EQ(digito("0", "6"), "0") << "6 x 9 = 54, remainder 10";
    EXPECT_EQ(digito("0", "0"), "0") << "remainder 0";
    EXPECT_EQ(digito("0", "10"), "8") << "1 x 8";
    // a convênio of 7 digits: a full number of 17, a free field refused
    x.b.Cedente().Convenio = QStringLiteral("1234567");
    um.setNossoNumero(QStringLiteral("1"));
    // A shorter convênio is zero-filled on the left to ten digits, which keeps the total at
    // seventeen: 0001234567 and then 0000001.
    EXPECT_EQ(banco.FormataNossoNumero(um), "00012345670000001");
    EXPECT_THROW(b.MontarCodigoBarras(um), Exception);

    // These codes do not depend on the layout, so the same expectations run under both, although
    // the remittance and the return accept just one of them.
    for (RIDOzLayoutRemessa layout : {c400, c240}) {
        x.b.LayoutRemessa = layout;
        // Reading and writing are separate tables and need not mirror each other: 20 is read as
        // another occurrence, while toRetornoDebitoEmConta is still written as "20" below.
        EXPECT_EQ(b.CodOcorrenciaToTipo(20), toRetornoOutrasOcorrencias);
        EXPECT_EQ(b.CodOcorrenciaToTipo(3), toRetornoComandoRecusado);
        EXPECT_EQ(b.CodOcorrenciaToTipo(98), toRetornoDebitoCustasAntecipadas);
        EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoDebitoEmConta), "20");
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloPagoEmCheque), QString::fromUtf8("46-Título pago com cheque, aguardando compensação"));
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-Liquidação Normal"));
        EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoProtestado), "02") << "a member without code of its own";
        EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
        // Command 3 is read as a registration, and a command type such as
        // toRemessaAlterarJurosMora is written as "01", the registration code.
        EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaOutrasOcorrencias), "31");
        EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarJurosMora), "01");
    }
    // The text depends on the pair of occurrence and code, not on the code alone: 1 has a text
    // under a refused command and none under toRetornoTituloEmSer. An empty text stands for a pair
    // without description. The dashes differ between entries and are compared as they stand.
    struct Motivo { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoBaixaSolicitada, 0, "00-Solicitada pelo cliente"},
        {toRetornoBaixado, 90, "90-Baixa automática"},
        {toRetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
        {toRetornoRegistroConfirmado, 18, "18-Por alteração de carteira"},
        {toRetornoComandoRecusado, 1, "01 – Código do banco inválido"},
        {toRetornoComandoRecusado, 14, "14 - Identificação da distribuição do bloqueto inválida"},
        {toRetornoComandoRecusado, 45, "45 – Nome do Pagador não informado"},
        {toRetornoComandoRecusado, 99, "99 – Contrato inexistente"},
        {toRetornoComandoRecusado, 68, ""},
        {toRetornoLiquidado, 2, ""},
        {toRetornoTituloEmSer, 1, ""},
    };
    for (const Motivo &m : motivos)
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
}

TEST(BBSICOOBRemessa, Cnab240ByPosition)
{
    QuadroBBSICOOB x;
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("1", "150.75");
    // The three titles take turns at the one field for charges at position 118: this one has a
    // fine, the second has interest and the third has neither. The expected leading digits are 3,
    // 2 and 1.
    a.PercentualMulta = Decimal::fromString(u"2");
    a.ValorDesconto = Valor("12.34");
    a.DataDesconto = Data(2024, 5, 5);
    a.Sacado().Complemento = QStringLiteral("ap 3");
    RIDOzTitulo &j = x.titulo("2", "1000.00");
    j.ValorMoraJuros = Valor("0.33");
    // From 10 May to 9 June is 30 days, which the line is expected to carry as "130": a leading 1
    // and two digits for the days.
    j.setDataProtesto(Data(2024, 6, 9));
    j.Aceite = atSim;
    j.EspecieDoc = QStringLiteral("XX");
    j.Sacado().Pessoa = pJuridica;
    j.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    j.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    j.Sacado().SacadoAvalista.Pessoa = pJuridica;
    j.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    j.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtestoBaixa;
    RIDOzTitulo &s = x.titulo("3", "300.00");
    s.ValorAbatimento = Valor("1.50");
    const QStringList l = LinhasRemessa(x.b, 9);
    // A header, a P and a Q for each of the three titles, and a trailer: eight lines, with no lot
    // header or lot trailer. The title at index k has its P at l[1 + 2k] and its Q at l[2 + 2k].
    // The assertion stops the test before a missing line is indexed.
    ASSERT_EQ(l.size(), 1 + 3 * 2 + 1);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    // The account and its digit are written as one number filled to eleven positions: 12345 and 6
    // give 00000123456. The transmission code is filled to seven.
    EXPECT_EQ(Pos(l[0], 1, 40), QStringLiteral("75600001R0000000  ") + QStringLiteral("3333") + QStringLiteral("0098765") + QStringLiteral("00000123456"));
    EXPECT_EQ(Pos(l[0], 41, 60), QString(30, u' ') + QStringLiteral("PADARIA SAO JOAO LTDA").leftJustified(30));
    EXPECT_EQ(Pos(l[0], 181, 27), QStringLiteral("00000009") + QStringLiteral("14052024") + QString(11, u'0'));
    // Records are numbered from 1 after the header, and the letter alternates with the index: i =
    // 0 expects 00001P and i = 1 expects 00002Q.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pos(l[1 + i], 1, 14), QStringLiteral("00000003") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQ").mid(i % 2, 1)) << i;
    const QString &pa = l[1];
    EXPECT_EQ(Pos(pa, 15, 26), QStringLiteral(" 01") + QString(23, u' '));
    // The species held as "DM" appears as the code 02 at positions 59 and 60.
    EXPECT_EQ(Pos(pa, 41, 22), QStringLiteral("12345678900000001") + QStringLiteral("9022 "));
    EXPECT_EQ(Pos(pa, 63, 15), QStringLiteral("SEU-1").rightJustified(15));
    // The date that closes this slice is the processing date, 2 May, and not the document date, 30
    // April.
    EXPECT_EQ(Pos(pa, 78, 40), QStringLiteral("10052024") + QStringLiteral("000000000015075") + QStringLiteral("000000N  02052024"));
    EXPECT_EQ(Pos(pa, 118, 25), QStringLiteral("3") + QStringLiteral("000000000000200") + QStringLiteral("000000000")) << "a fine";
    EXPECT_EQ(Pos(pa, 143, 23), QStringLiteral("05052024") + QStringLiteral("000000000001234"));
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("NF-1").rightJustified(25) + QStringLiteral("000") + QStringLiteral("000009") + QString(11, u'0'));
    const QString &qa = l[2];
    // The punctuation is dropped and a CPF is filled to the fourteen positions of a CNPJ, after
    // the person type: 01 and 00012345678909.
    EXPECT_EQ(Pos(qa, 18, 16), QStringLiteral("0100012345678909"));
    EXPECT_EQ(Pos(qa, 34, 40), QString::fromUtf8("José da Silva").rightJustified(40));
    EXPECT_EQ(Pos(qa, 74, 40), QStringLiteral("Rua das Flores, 10, ap 3").rightJustified(40));
    EXPECT_EQ(Pos(qa, 114, 40), QStringLiteral("Centro").rightJustified(15) + QStringLiteral("74000000") + QString::fromUtf8("Goiânia").rightJustified(15) + QStringLiteral("GO"));
    const QString &pj = l[3];
    EXPECT_EQ(Pos(pj, 16, 2), "10");
    EXPECT_EQ(Pos(pj, 59, 2), "XX") << "a species without code as held";
    EXPECT_EQ(Pos(pj, 107, 1), "A");
    EXPECT_EQ(Pos(pj, 118, 16), QStringLiteral("2") + QStringLiteral("000000000000033")) << "the interest";
    EXPECT_EQ(Pos(pj, 221, 3), "130") << "protest 30 days after the due date";
    // Building the file must not write the converted species back into the titles, or a second run
    // would start from other data.
    EXPECT_EQ(j.EspecieDoc, "XX");
    EXPECT_EQ(a.EspecieDoc, "DM") << "the title keeps its species";
    const QString &qj = l[4];
    EXPECT_EQ(Pos(qj, 16, 2), "10");
    EXPECT_EQ(Pos(qj, 18, 16), QStringLiteral("0211222333000181"));
    EXPECT_EQ(Pos(qj, 74, 40), QStringLiteral("Rua das Flores, 10").rightJustified(40));
    // The guarantor's name is filled on the right, unlike the payer's texts in the same record,
    // which are filled on the left.
    EXPECT_EQ(Pos(qj, 154, 56), QStringLiteral("02") + QStringLiteral("11222333000181") + QStringLiteral("Avalista").leftJustified(40));
    EXPECT_EQ(Pos(l[5], 118, 16), QStringLiteral("1") + QString(15, u'0'));
    EXPECT_EQ(Pos(l[5], 181, 15), QStringLiteral("000000000000150"));
    EXPECT_EQ(Pos(l[5], 221, 3), "000");
    // The count of 8 includes the header and the trailer. The total is 150.75 + 1000.00 + 300.00 =
    // 1450.75, written in cents over seventeen positions.
    EXPECT_EQ(Pos(l[7], 1, 46), QStringLiteral("00000005") + QString(9, u' ') + QStringLiteral("000008") + QStringLiteral("00000000000145075") + QStringLiteral("000000"));
    ConferirRepeticaoRemessa(x.b, 9);

    // a fine held as an amount as its percentage; a fine with interest, a species of three letters refused
    QuadroBBSICOOB m;
    m.b.LayoutRemessa = c240;
    RIDOzTitulo &fixa = m.titulo("1", "200.00");
    // The flag changes what PercentualMulta means: the 5 set next is an amount of money and no
    // longer a rate.
    fixa.MultaValorFixo = true;
    fixa.PercentualMulta = Decimal::fromString(u"5");
    EXPECT_EQ(Pos(LinhasRemessa(m.b)[1], 118, 16), QStringLiteral("3") + QStringLiteral("000000000000250")) << "5.00 on 200.00: 2.5%";
    fixa.ValorMoraJuros = Valor("0.10");
    EXPECT_TRUE(falhaBBSICOOB(m.b).contains(QStringLiteral("multa e juros"))) << falhaBBSICOOB(m.b);
    // The interest is cleared first, so that the species is the one remaining reason for a
    // refusal. Three letters do not fit the two positions of that field, while "XX" above did.
    fixa.ValorMoraJuros = Currency();
    fixa.EspecieDoc = QStringLiteral("DMI");
    EXPECT_TRUE(falhaBBSICOOB(m.b).contains(QStringLiteral("DMI"))) << falhaBBSICOOB(m.b);

    // a protest of 100 days; a nosso número that does not fit; CNAB 400
    QuadroBBSICOOB p;
    p.b.LayoutRemessa = c240;
    // 10 May to 18 August is 21 + 30 + 31 + 18 = 100 days, one digit more than the two positions
    // kept for the days.
    p.titulo("1", "1.00").setDataProtesto(Data(2024, 8, 18));
    EXPECT_TRUE(falhaBBSICOOB(p.b).contains(QStringLiteral("100 dias"))) << falhaBBSICOOB(p.b);
    QuadroBBSICOOB c;
    c.b.LayoutRemessa = c240;
    // Twelve digits of convênio and seven of the title make nineteen, more than the seventeen of
    // the full number.
    c.b.Cedente().Convenio = QStringLiteral("123456789012");
    c.titulo("1", "1.00");
    EXPECT_TRUE(falhaBBSICOOB(c.b).contains(QString::fromUtf8("nosso número"))) << falhaBBSICOOB(c.b);
    QuadroBBSICOOB q;
    q.b.LayoutRemessa = c400;
    q.titulo("1", "1.00");
    EXPECT_TRUE(falhaBBSICOOB(q.b).contains(QStringLiteral("CNAB 400"))) << falhaBBSICOOB(q.b);
}

QByteArray retornoBBSICOOB() { return LerBytes(CaminhoFixture(QStringLiteral("bbsicoob"), "retorno240.ret")); }

TEST(BBSICOOBRetorno, Cnab240Fixture)
{
    ConferirVariantes<QuadroBBSICOOB>(retornoBBSICOOB(), {QStringLiteral("ocorrência 77 desconhecida")});
    QuadroBBSICOOB x;
    // An empty result means the return was read. The assertions here and on the count stop the
    // test before the list is indexed.
    ASSERT_EQ(LerRetornoDe(x.b, retornoBBSICOOB()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 6) << "a U before any T leaves no title";
    // The title takes the number as the file has it, 000 and then the seventeen digits, not the
    // seven digits of a slip. The check on TamanhoMaximoNossoNum below covers the side effect:
    // reading a longer number must not widen the bank's own limit.
    EXPECT_EQ(l[0]->NossoNumero(), "00012345678900000001") << "the file's twenty digits";
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    // The motive codes and their descriptions are parallel lists: one text for each code, in the
    // order of the file. The refused title below shows that order with 08, 45, 14, 99, which is
    // not sorted.
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList({"00"}));
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("00-Por meio magnético")}));
    EXPECT_EQ(l[0]->Carteira(), "17");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "DOC-1");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[0]->ValorDocumento(), Valor("150.75"));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("01-Liquidação normal")}));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDesconto, Valor("0.50"));
    EXPECT_EQ(l[1]->ValorAbatimento, Valor("0.25"));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.00"));
    EXPECT_EQ(l[1]->ValorOutrosCreditos, Valor("0.10"));
    EXPECT_EQ(l[1]->ValorIOF, Currency()) << "the interest field is not read as IOF";
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08", "45", "14", "99"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("08 – Nosso número inválido"), QString::fromUtf8("45 – Nome do Pagador não informado"),
                           QString::fromUtf8("14 - Identificação da distribuição do bloqueto inválida"), QString::fromUtf8("99 – Contrato inexistente")}));
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("90-Baixa automática")}));
    // A title without motives gets an empty list, not a list holding an empty code.
    EXPECT_TRUE(l[4]->MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias) << "20 reads as another occurrence";
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.Banco().BancoClass()->Perfil().TamanhoMaximoNossoNum, 7) << "the bank keeps its width";
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";

    QuadroBBSICOOB lido;
    // This must be set before the file is read. The name starts as "Outra", so the value compared
    // at the end can have come only from the file.
    lido.b.LeCedenteRetorno = true;
    lido.b.Cedente().Nome = QStringLiteral("Outra");
    ASSERT_EQ(LerRetornoDe(lido.b, retornoBBSICOOB()), QString());
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(BBSICOOBRetorno, FilesOfAnotherBankOrInscriptionAndNo400)
{
    const QByteArray r240 = retornoBBSICOOB();
    // Each case changes one value in a good file. The line index counts from 0 and the position
    // from 1, so 0 and 1 point at the bank code that opens the header.
    ConferirRecusas<QuadroBBSICOOB>({
        {"240: outro banco", Trocar(r240, 0, 1, "001"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 1, 136, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
    QuadroBBSICOOB x;
    // The header carries 756 at position 77, the number this bank uses in its files, so the
    // refusal is about the layout and not about the bank.
    const QString e = LerRetornoDe(x.b, Bytes({LinhaFixa(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QStringLiteral("756")}}), LinhaFixa(400, {{1, QStringLiteral("9")}})}));
    EXPECT_TRUE(e.contains(QStringLiteral("CNAB 400"))) << e;
}

}  // namespace
