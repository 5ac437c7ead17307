// Banese (047): the fixture's slips (its digit, box and ASBACE key) and code tables, the ASBACE banks'
// CNAB 400 with its differences and its own CNAB 240 by position (registrations only, the nosso
// número refused when its first digits would be lost), and both return readers.
#include "banking/fixture_banco.h"
#include "banking/banks/bancobanese.h"
#include "banking/core/banco.h"

namespace {

// A billing object set up for one Banese beneficiary, built anew for each scenario. The tests add
// titles with titulo() or lote(), change a field or the layout, then build a remittance or read a
// return file through b. Expected strings further down depend on the values set here, so changing
// one means working those strings out again.
struct QuadroBanese {
    RIDOzBoleto b;
    QuadroBanese()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBanese);
        c.setAgencia(QStringLiteral("01"));
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
        // Differs from the account 12345678 with digit 9. Reading the CNAB 240 fixture with the
        // beneficiary taken from the file gives this code back, together with account 000012345.
        c.CodigoCedente = QStringLiteral("123459");
        // Seen again in the CNAB 240 file header, filled with zeros on the left to twenty
        // positions: 00000000000000004455.
        c.Convenio = QStringLiteral("4455");
    }
    // Adds a title to the list and returns a reference to it, so a test can go on changing it
    // before the run. References are used after further titles were created, so a title has to
    // keep its address while the list grows. The due date, 10 May 2024, is the base from which the
    // days to protest and to write-off are counted.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        // The NF- and SEU- prefixes keep the two numbers apart in the output, which lets a test
        // tell which one a field received.
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Complemento = QStringLiteral("ap 3");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Aracaju");
        t.Sacado().UF = QStringLiteral("SE");
        t.Sacado().CEP = QStringLiteral("49010-050");
        return t;
    }
    // Registration with a message and interest; a fine held as an amount; discount; protest with a
    // guarantor; write-off 30 days after; six message lines.
    void lote(bool soRegistros)
    {
        RIDOzTitulo &a = titulo("1", "150.75");
        a.Mensagem = {QStringLiteral("primeira linha")};
        a.ValorMoraJuros = Valor("0.05");
        // Held as a percentage: 2 comes out as 200, with two implied decimals.
        a.PercentualMulta = Decimal::fromString(u"2");
        RIDOzTitulo &m = titulo("2", "1000.00");
        // With this flag PercentualMulta holds money, not a percentage. CNAB 240 writes the 50.00
        // itself, while CNAB 400 has a percentage there and gets 50 / 1000 = 5.00%.
        m.MultaValorFixo = true;
        m.PercentualMulta = Decimal::fromString(u"50");
        m.ValorDesconto = Valor("12.34");
        m.DataDesconto = Data(2024, 5, 5);
        m.Sacado().Pessoa = pJuridica;
        m.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
        RIDOzTitulo &p = titulo("3", "300.00");
        // Five days after the due date of 10 May, and the files carry that count: 05 in both
        // layouts.
        p.setDataProtesto(Data(2024, 5, 15));
        p.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
        p.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
        RIDOzTitulo &w = titulo("4", "80.00");
        // 10 May plus 30 days is 9 June, so CNAB 240 shows 030 as the write-off term.
        w.DataBaixa = Data(2024, 6, 9);
        // The write-off command exists in CNAB 400 but is refused in CNAB 240. With soRegistros
        // the title stays a registration and keeps its write-off date, which lets the same batch
        // serve both layouts.
        if (!soRegistros) w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        RIDOzTitulo &s = titulo("5", "30.00");
        for (int i = 1; i <= 6; ++i) s.Mensagem << QStringLiteral("linha %1").arg(i);
        // With no seu número the CNAB 240 file falls back to NumeroDocumento, so NF-5 is expected
        // there.
        s.SeuNumero.clear();
    }
};

// Turns the outcome of a run into text: the message of the Exception that stopped it, or an empty
// string when the remittance was built. An exception of another type is not caught here and
// reaches the test framework.
QString falhaBanese(RIDOzBoleto &b)
{
    try {
        b.MontarRemessa(1);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

TEST(BaneseBoleto, FixtureWorkedExamplesAndTables)
{
    // The temporary lives until the end of this full statement, so the bank object taken from it
    // stays valid during the call.
    ConferirRegistrosDeclarados(*QuadroBanese().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("banese"));
    QuadroBanese x;
    RIDOzBanco &b = x.b.Banco();
    // The key and settlement methods are called on the concrete bank class. The cast is unchecked
    // and holds because the fixture selects cobBanese.
    const auto &banco = static_cast<const RIDOzBancoBanese &>(*b.BancoClass());
    RIDOzTitulo &um = x.titulo("1", "1.00");
    EXPECT_EQ(b.CalcularDigitoVerificador(um), "7");
    EXPECT_EQ(b.MontarCampoNossoNumero(um), "000000017");
    // The key joins agency 01, account and digit 123456789, nosso número with its digit 000000017
    // and bank 047, then two check digits. Modulus 10 over those 23 digits sums to 62, giving 8.
    // Modulus 11 with weights 2 to 7 from the right, the 8 included, sums to 303, which leaves 6,
    // and 11 - 6 = 5.
    EXPECT_EQ(banco.CalcularCampoASBACE(um), "0112345678900000001704785");
    // Here the first digit is 8 at the outset and the modulus 11 sum is 298, which leaves 1. As 11
    // - 1 is not a single digit, the first digit becomes 9 and the sum 300, which leaves 3 and
    // gives 8.
    EXPECT_EQ(banco.CalcularCampoASBACE(x.titulo("2", "1.00")).right(2), "98") << "remainder 1 raises the first digit";
    EXPECT_EQ(b.MontarCampoCodigoCedente(um), "01/123456789");
    EXPECT_EQ(b.LocalPagamento(), "Pagar preferencialmente nas agencias do Banese");

    // The occurrence and command tables depend on the layout, so it has to be set before each
    // group of lookups.
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(29), toRetornoOutrasOcorrencias) << "29 only in CNAB 240";
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtestoBaixa), "20");
    // A command without an entry in this layout comes out as 01, the code of a plain registration.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarJurosMora), "01");
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(29), toRetornoOcorrenciasDoSacado);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOcorrenciasDoSacado), QString::fromUtf8("29-Ocorrência do Sacado"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(77), toRetornoOutrasOcorrencias);
    // The same reason number has a different text under each occurrence type. A number missing
    // from a type's table gives "NN - Outros Motivos", while a type with no table, as in the last
    // row, gives an empty text.
    struct Motivo { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoBaixado, 14, "PROTESTADO"},
        {toRetornoBaixado, 16, "16 - Outros Motivos"},
        {toRetornoRegistroRecusado, 6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
        {toRetornoEntradaRejeitadaCarne, 68, "DEBITO AUTOMATICO AGENDADO"},
        {toRetornoRegistroRecusado, 69, "69 - Outros Motivos"},
        {toRetornoLiquidado, 8, "EM CARTÓRIO"},
        {toRetornoTarifaOcorrencias, 3, "TARIFA DE SUSTAÇÃO"},
        {toRetornoRemessaRejeitada, 5, ""},
    };
    for (const Motivo &m : motivos)
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
    EXPECT_EQ(banco.CodigoLiquidacao_Descricao(7), QString::fromUtf8("Correspondente Bancário"));
    EXPECT_EQ(banco.CodigoLiquidacao_Descricao(1), QString());
    // neither check digit is asked for
    x.b.Cedente().AgenciaDigito.clear();
    x.b.Cedente().ContaDigito.clear();
    // The layout is still CNAB 240 at this point, and the list holds the two titles created above
    // for the key. An empty result means the run went through.
    EXPECT_EQ(falhaBanese(x.b), QString());
}

TEST(BaneseRemessa, Cnab400ByPosition)
{
    QuadroBanese x;
    x.b.LayoutRemessa = c400;
    // The false argument keeps the write-off command on the fourth title.
    x.lote(false);
    const QStringList l = LinhasRemessa(x.b, 3);
    // One header, five titles and one trailer.
    ASSERT_EQ(l.size(), 7);
    for (const QString &s : l) EXPECT_EQ(s.size(), 400);
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       00012345678         "));
    EXPECT_EQ(Pos(l[0], 77, 24), QStringLiteral("047BANESE         140524"));
    const QString &a = l[1];
    // Record type 1, inscription type 02 with the CNPJ, then the account in eleven digits without
    // its check digit.
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("00012345678") + QString(9, u' '));
    // The first ten positions hold the nosso número with its digit, 000000017, after a leading
    // zero. In the next ten, 1 marks that there is a fine and 000000200 is 2.00%.
    EXPECT_EQ(Pos(a, 63, 20), QStringLiteral("0000000170") + QStringLiteral("1000000200"));
    // The one-digit carteira followed by the command, here 1 and 01.
    EXPECT_EQ(Pos(a, 108, 3), "101");
    EXPECT_EQ(Pos(a, 143, 7), "0050101");
    EXPECT_EQ(Pos(a, 161, 13), "0000000000005") << "an amount a day";
    EXPECT_EQ(Pos(a, 327, 8), "49010050");
    EXPECT_EQ(Pos(l[2], 73, 10), "1000000500") << "a fine of 50.00 on 1000.00 as 5%";
    EXPECT_EQ(Pos(l[2], 161, 1), "9") << "no interest";
    // The guarantor's inscription type, 1 for a CPF, and the number filled with zeros to fourteen
    // digits.
    EXPECT_EQ(Pos(l[3], 93, 15), "100012345678909");
    // The last two digits are the days from 10 May to the protest date of 15 May.
    EXPECT_EQ(Pos(l[3], 157, 4), "P605");
    EXPECT_EQ(Pos(l[4], 109, 2), "02");
    EXPECT_EQ(Pos(l[6], 1, 1) + Pos(l[6], 395, 6), "9000007");
    // Two runs over the same titles must give the same bytes, so a run may leave no counter or
    // total behind for the next one.
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3));

    // a CPF beneficiary: its eleven digits followed by zeros
    QuadroBanese cpf;
    cpf.b.Cedente().setTipoInscricao(pFisica);
    cpf.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
    cpf.titulo("1", "1.00");
    EXPECT_EQ(Pos(LinhasRemessa(cpf.b)[1], 2, 16), "0112345678909000");
    // a nosso número whose first digit would be lost, a carteira of two digits
    QuadroBanese nn;
    nn.titulo("123456789", "1.00");
    EXPECT_TRUE(falhaBanese(nn.b).contains(QStringLiteral("123456789"))) << falhaBanese(nn.b);
    QuadroBanese k;
    // The CNAB 400 field has one position, so 11 cannot be written whole. The run stops and quotes
    // the carteira instead of cutting it.
    k.titulo("1", "1.00").setCarteira(QStringLiteral("11"));
    EXPECT_TRUE(falhaBanese(k.b).contains(QStringLiteral("carteira \"11\""))) << falhaBanese(k.b);
    ConferirRepeticaoRemessa(x.b, 3);
}

TEST(BaneseRemessa, Cnab240ByPosition)
{
    QuadroBanese x;
    x.b.LayoutRemessa = c240;
    x.lote(true);
    const QStringList l = LinhasRemessa(x.b, 9);
    // File and batch headers, three segments (P, Q, R) for each of the five titles, and two
    // trailers: 19 lines. Title n, counted from zero, starts at l[2 + 3n].
    ASSERT_EQ(l.size(), 2 + 5 * 3 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("04700000") + QString(9, u' ') + QStringLiteral("211222333000181") +
                                   QStringLiteral("00000000000000004455") + QStringLiteral("0000100000123456789 "));
    EXPECT_EQ(Pos(l[0], 103, 30).trimmed(), "BANESE");
    EXPECT_EQ(Pos(l[0], 143, 29), QStringLiteral("114052024102030000009") + QStringLiteral("10100000"));
    // In this bank's CNAB 240 several texts are right-justified, with the blanks or zeros on the
    // left.
    EXPECT_EQ(Pos(l[0], 192, 20), QStringLiteral("REMESSA-PRODUCAO").rightJustified(20));
    EXPECT_EQ(Pos(l[1], 1, 17), "04700011R01  060 ");
    EXPECT_EQ(Pos(l[1], 74, 30), QString::fromUtf8("Padaria São João Ltda").rightJustified(30));
    // The record number runs on through the batch and does not restart with each title, while the
    // segment letter cycles: i = 4 gives 00005 and Q.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 17), QStringLiteral("04700013") + QString::number(i + 1).rightJustified(5, u'0') +
                                            QStringLiteral("PQR").mid(i % 3, 1) + QStringLiteral(" 01")) << i;
    const QString &pa = l[2];
    // The nosso número goes without its check digit here, filled with zeros to twenty positions.
    EXPECT_EQ(Pos(pa, 18, 45), QStringLiteral("0000100000123456789 ") + QStringLiteral("00000000000000000001") + QStringLiteral("11122"));
    EXPECT_EQ(Pos(pa, 107, 2), "02");
    // Interest of 0.05 a day: code 1, zeros because the title has no interest date, and the amount
    // in cents.
    EXPECT_EQ(Pos(pa, 118, 24), QStringLiteral("1") + QStringLiteral("00000000") + QStringLiteral("000000000000005"));
    // The seu número is zero-filled on the left. In 3001060 there is no protest: 3 with 00 days,
    // then write-off code 1 with 060, the term used when the title gives no write-off date.
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("SEU-1").rightJustified(25, u'0') + QStringLiteral("3001060") + QStringLiteral("09") +
                                    QString(10, u'0') + u'1');
    EXPECT_EQ(Pos(l[3], 34, 40), QString::fromUtf8("José da Silva").rightJustified(40));
    // Street, number and complement are joined with single spaces before being justified.
    EXPECT_EQ(Pos(l[3], 74, 40), QStringLiteral("Rua das Flores 10 ap 3").rightJustified(40));
    EXPECT_EQ(Pos(l[3], 154, 1), "0");
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QStringLiteral("11052024") + QStringLiteral("000000000000200")) << "the day after the due date";
    EXPECT_EQ(Pos(l[5], 142, 24), QStringLiteral("1") + QStringLiteral("05052024") + QStringLiteral("000000000001234"));
    EXPECT_EQ(Pos(l[7], 66, 24), QStringLiteral("1") + QStringLiteral("11052024") + QStringLiteral("000000000005000")) << "an amount";
    EXPECT_EQ(Pos(l[8], 221, 7), "1052060") << "protest 5 days, write-off by protest";
    EXPECT_EQ(Pos(l[9], 154, 56), QStringLiteral("1") + QStringLiteral("000012345678909") + QStringLiteral("Avalista").rightJustified(40));
    EXPECT_EQ(Pos(l[11], 221, 7), "3001030") << "write-off 30 days after the due date";
    EXPECT_EQ(Pos(l[14], 196, 25), QStringLiteral("NF-5").rightJustified(25, u'0')) << "no seu número: the document's";
    // 17 records are the 15 segments plus the batch header and trailer. The total is 150.75 +
    // 1000.00 + 300.00 + 80.00 + 30.00 = 1560.75.
    EXPECT_EQ(Pos(l[17], 1, 46), QStringLiteral("04700015") + QString(9, u' ') + QStringLiteral("000017") + QStringLiteral("000005") +
                                     QStringLiteral("00000000000156075"));
    // One batch and 19 records, counting both file records.
    EXPECT_EQ(Pos(l[18], 1, 35), QStringLiteral("04799999") + QString(9, u' ') + QStringLiteral("000001000019000000"));
    ConferirRepeticaoRemessa(x.b, 9);
    // Kept for the end of the test, when other objects have built or refused files: state shared
    // between bank objects would change the bytes.
    const QByteArray primeira = x.b.MontarRemessa(9);

    // a write-off has no CNAB 240 command; a nosso número whose first two digits would be lost
    QuadroBanese w;
    w.b.LayoutRemessa = c240;
    w.titulo("4", "80.00").OcorrenciaOriginal.Tipo = toRemessaBaixar;
    EXPECT_TRUE(falhaBanese(w.b).contains(QStringLiteral("toRemessaBaixar"))) << falhaBanese(w.b);
    QuadroBanese nn;
    nn.b.LayoutRemessa = c240;
    nn.titulo("12345678", "1.00");
    // The message quotes the number in its nine-digit form. The field keeps seven digits, so
    // 012345678 would lose its leading 01.
    EXPECT_TRUE(falhaBanese(nn.b).contains(QStringLiteral("012345678"))) << falhaBanese(nn.b);
    // As nine digits this is 002345678, and the two digits dropped are zeros, so the title is
    // accepted. It also shows that the same object can be used again after a refusal.
    nn.b.ListadeBoletos()[0]->setNossoNumero(QStringLiteral("2345678"));
    EXPECT_EQ(falhaBanese(nn.b), QString());
    EXPECT_EQ(x.b.MontarRemessa(9), primeira) << "after another run";
}

QByteArray retornoBanese(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("banese"), nome)); }

TEST(BaneseRetorno, Cnab400Fixture)
{
    // The unknown occurrence is reported as a notice, yet its title is still read: it is the fifth
    // one below, with toRetornoOutrasOcorrencias.
    ConferirVariantes<QuadroBanese>(retornoBanese("retorno400.ret"), {QStringLiteral("Linha 6: ocorrência 77 desconhecida")});
    QuadroBanese x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBanese("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    // The reader gives the number in nine digits and leaves out the check digit.
    EXPECT_EQ(l[0]->NossoNumero(), "000000001");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList({"00", "00", "00", "00"}));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("150.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[1]->CodigoLiquidacao, "03");
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The codes are kept as they stand in the file, 00 included, but 00 gets no description. Four
    // codes therefore give three texts, and the two lists cannot be paired by index.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08", "45", "00", "87"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QStringLiteral("NOSSO NUMERO INVALIDO"), QStringLiteral("NOME DO SACADO NAO INFORMADO"), QStringLiteral("87 - Outros Motivos")}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);
    EXPECT_TRUE(l[3]->DataCredito.isZero());
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";

    // a header alone reads no titles
    QuadroBanese so;
    EXPECT_EQ(LerRetornoDe(so.b, retornoBanese("retorno400.ret").split('\n').first() + '\n'), QString());
    EXPECT_EQ(so.b.ListadeBoletos().Count(), 0);

    QuadroBanese lido;
    lido.b.LeCedenteRetorno = true;
    // A different account from the file's. With LeCedenteRetorno on, the beneficiary is taken from
    // the file instead of the file being refused.
    lido.b.Cedente().setConta(QStringLiteral("1"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoBanese("retorno400.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().Conta(), "012345678");
}

TEST(BaneseRetorno, Cnab240Fixture)
{
    ConferirVariantes<QuadroBanese>(retornoBanese("retorno240.ret"),
                                    {QStringLiteral("Linha 7: registro \"3Y\" desconhecido"), QStringLiteral("ocorrência 77 desconhecida")});
    QuadroBanese x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBanese("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "000000001");
    EXPECT_EQ(l[0]->Carteira(), "01");
    EXPECT_EQ(l[0]->SeuNumero, "SEU-1");
    // The title carries the bank's own number here, whereas the settled title below names another
    // bank as the receiver.
    EXPECT_EQ(l[0]->Liquidacao.Banco, 47);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->CodigoLiquidacaoDescricao, QString::fromUtf8("Correspondente Bancário"));
    EXPECT_EQ(l[1]->Liquidacao.FormaPagto, "Dinheiro");
    EXPECT_EQ(l[1]->Liquidacao.Banco, 104);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("150.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    // Unlike the CNAB 400 reader, this one yields codes without a leading zero and leaves out the
    // empty ones.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"8", "45"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QStringLiteral("NOSSO NUMERO INVALIDO"), QStringLiteral("NOME DO SACADO NAO INFORMADO")}));
    EXPECT_EQ(l[3]->SeuNumero, "000000004") << "a seu número of zeros: the nosso número";
    EXPECT_EQ(l[3]->NumeroDocumento, "000000004");
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.DataCreditoLanc, Data(2024, 5, 16));
    EXPECT_EQ(x.b.NumeroArquivo, 17);

    // a nosso número of ten digits fails its title, the others read
    QuadroBanese longo;
    // Trocar counts lines from 0 and columns from 1, so this overwrites the nosso número in the
    // third line, the first title's.
    const QString e = LerRetornoDe(longo.b, Trocar(retornoBanese("retorno240.ret"), 2, 42, "000001234567890"));
    EXPECT_TRUE(e.contains(QStringLiteral("Linhas 2 e 3"))) << e;
    EXPECT_EQ(longo.b.ListadeBoletos().Count(), 4);

    QuadroBanese lido;
    lido.b.LeCedenteRetorno = true;
    // Cleared so that the value checked below can come from nowhere but the file.
    lido.b.Cedente().CodigoCedente.clear();
    ASSERT_EQ(LerRetornoDe(lido.b, retornoBanese("retorno240.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "123459");
    EXPECT_EQ(lido.b.Cedente().Conta(), "000012345");
}

TEST(BaneseRetorno, FilesOfAnotherBankInscriptionOrAccount)
{
    const QByteArray r400 = retornoBanese("retorno400.ret"), r240 = retornoBanese("retorno240.ret");
    // Each case spoils one field of an otherwise matching file and expects the message for that
    // field. The replacement is as wide as the field, so the other positions stay put. In CNAB 400
    // the CNPJ is changed in the first title record, in CNAB 240 in the batch header.
    ConferirRecusas<QuadroBanese>({
        {"400: outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"400: outro CNPJ", Trocar(r400, 1, 4, "99888777000161"), "CNPJ\\CPF do arquivo inválido"},
        {"400: outra conta", Trocar(r400, 0, 27, "00099999999"), "Agencia\\Conta do arquivo inválido"},
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: outro CNPJ", Trocar(r240, 1, 19, "099888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"240: outra agência", Trocar(r240, 0, 53, "00009"), "do arquivo não correspondem aos dados do Cedente"},
        {"240: outra conta", Trocar(r240, 0, 59, "99999"), "do arquivo não correspondem aos dados do Cedente"},
    });
}

}  // namespace
