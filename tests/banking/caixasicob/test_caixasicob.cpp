// Caixa on its SICOB charging (104): the fixture's slips (widths by carteira and convênio, the
// formatted number and its digit, the beneficiary box and both free fields), the code tables of each
// layout, the CNAB 240 (P, Q, R) and CNAB 400 remittances by position and both return readers.
#include "banking/fixture_banco.h"
#include "banking/banks/caixaeconomicasicob.h"
#include "banking/core/banco.h"

namespace {

// Each test builds its own instance, so a change to the bank, the beneficiary or a title stays out
// of the other cases. The member b owns the state: titulo() adds to it, and the remittance and
// return helpers work on that same b.
struct QuadroSicob {
    RIDOzBoleto b;
    // The values set here reappear in the expected records, so changing one means recalculating
    // the fields and check digits below. ContaDigito is 4, yet the remittance tests expect 6 after
    // the account, so the stored digit is not what those records carry.
    QuadroSicob()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobCaixaSicob);
        c.setAgencia(QStringLiteral("01234"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("00000123"));
        c.ContaDigito = QStringLiteral("4");
        c.CodigoCedente = QStringLiteral("87000000123");
        c.Convenio = QStringLiteral("123456");
    }
    // The carteira defaults to SR. The reference returned is to the title held in b, so a test can
    // go on changing it before the remittance is built.
    RIDOzTitulo &titulo(const char *nn, const char *valor, const char *carteira = "SR")
    {
        return TituloDoPagador(b, carteira, nn, valor, QStringLiteral("José da Conceição"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                               QStringLiteral("01310-100"));
    }
};

// A mixed batch: a rate fine without its date, interest, a discount and a protest; an amount fine,
// a guarantor, a write-off, a carteira the bank numbers; messages.
void loteMisto(QuadroSicob &x)
{
    // The offsets in the records count from the due date, 10 May 2024. The protest on 19 June is
    // 40 days later (21 left in May plus 19), and the second title's write-off on 9 June is 30
    // days later (21 plus 9). Moving any of these dates changes the day counts expected at 221 to
    // 227.
    RIDOzTitulo &a = x.titulo("1", "150.00");
    a.ValorMoraJuros = Valor("0.05");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.ValorDesconto = Valor("1.50");
    a.DataDesconto = Data(2024, 5, 5);
    a.setDataProtesto(Data(2024, 6, 19));
    a.Instrucao1 = QStringLiteral("01");
    a.Mensagem = QStringList{QStringLiteral("Não receber após o vencimento")};
    RIDOzTitulo &d = x.titulo("2", "1000.00", "CR");
    // The three titles carry different occurrences so that one file shows several kinds of
    // command. This one asks for a write-off, expected as 02 in CNAB 400; the first keeps the
    // default and gives 01.
    d.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    d.MultaValorFixo = true;
    d.PercentualMulta = Decimal::fromString(u"12.5");
    d.DataMulta = Data(2024, 5, 20);
    d.DataBaixa = Data(2024, 6, 9);
    d.Aceite = atSim;
    // Lower case is deliberate: the species tables do not match dm, so CNAB 240 falls to 99 and
    // CNAB 400 to 00. With DM this title would no longer exercise that fallback.
    d.EspecieDoc = QStringLiteral("dm");
    d.Sacado().Pessoa = pJuridica;
    d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
    d.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Maria Avalista");
    d.Sacado().SacadoAvalista.Pessoa = pFisica;
    d.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("987.654.321-00");
    // Four messages go in, but the CNAB 400 record has room for a single one at 77, where the test
    // expects the first.
    d.Mensagem = QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2"), QStringLiteral("3"), QStringLiteral("4")};
    RIDOzTitulo &s = x.titulo("3", "10.00", "CS");
    s.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto;
}

TEST(SicobBoleto, FixtureWorkedExamplesAndTables)
{
    // The temporary QuadroSicob lives until the end of this full expression, so the bank class
    // taken from it is still valid during the call. Storing the pointer and using it on a later
    // line would leave it dangling.
    ConferirRegistrosDeclarados(*QuadroSicob().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("caixasicob"));
    QuadroSicob x;
    RIDOzBanco &b = x.b.Banco();
    // Neither argument decides the width alone. The same convênio gives 15 under SR but 10 under
    // CS, and SR drops to 10 once the convênio is not a number.
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("SR"), QString(), QStringLiteral("8700001")), 15);
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("CS"), QString(), QStringLiteral("8700001")), 10);
    EXPECT_EQ(b.CalcularTamMaximoNossoNumero(QStringLiteral("SR"), QString(), QStringLiteral("ABC")), 10);
    // An unknown carteira gives 11 instead of an error. It is the same number the CNAB 400 test
    // expects at 107 for a CS title, so the result alone does not tell the two apart.
    EXPECT_EQ(RIDOzCaixaEconomicaSICOB::RetornaCodCarteira(QStringLiteral("XX")), 11);
    EXPECT_EQ(RIDOzCaixaEconomicaSICOB::RetornaCodCarteira(QStringLiteral("DE")), 41);
    EXPECT_EQ(b.LocalPagamento(), QString::fromUtf8("Preferencialmente nas Casas Lotéricas até o valor limite"));
    // The fixture's code has eleven digits and this one has twelve. The change stays on x for the
    // rest of the test, which no longer builds a bar code or a record from it.
    x.b.Cedente().CodigoCedente = QStringLiteral("123456789012");
    RIDOzTitulo &t = x.titulo("1", "1.00");
    EXPECT_THROW(b.MontarCodigoBarras(t), Exception) << "a code of twelve digits";

    // Each row names its layout because a number alone is ambiguous: 2 is a write-off in CNAB 400
    // but a confirmed entry in CNAB 240. Code 1 in CNAB 240 shows the unknown case, which gives
    // toTipoOcorrenciaNenhum and an empty text.
    struct Ocorrencia { RIDOzLayoutRemessa layout; int codigo; RIDOzTipoOcorrencia tipo; const char *texto; } ocorrencias[] = {
        {c400, 2, toRetornoBaixado, "02-Baixa Confirmada"},
        {c240, 2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
        {c240, 1, toTipoOcorrenciaNenhum, ""},
        {c400, 34, toRetornoTransferenciaCarteiraEntrada, "34-Transferência de Carteira/Entrada"},
        {c240, 44, toRetornoEstornoBaixaLiquidacao, "44-Estorno de Baixa/Liquidação"},
        {c400, 99, toRetornoRegistroRecusado, "99-Rejeição do Título"},
    };
    for (const Ocorrencia &o : ocorrencias) {
        // The bank takes the layout from b, not from an argument, so it has to be set before
        // either lookup. The description is asked for by type, which makes each row a round trip
        // from code to type to text.
        x.b.LayoutRemessa = o.layout;
        EXPECT_EQ(b.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(b.CodOcorrenciaToTipo(o.codigo)), QString::fromUtf8(o.texto)) << o.codigo;
    }
    // The same types are converted under both layouts to show that the tables are separate: the
    // carteira transfer is 04 here and 34 below, and waiving interest is 31 here and 11 below.
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoTransferenciaCarteiraEntrada), "04");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaDispensarJuros), "31");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "07");
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoTransferenciaCarteiraEntrada), "34");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaDispensarJuros), "11");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "01");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtestoBaixa), "10");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(32), toRemessaCancelarDesconto);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(33), toRemessaRegistrar);
    struct Motivo { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoRegistroRecusado, 17, ""},
        {toRetornoRegistroRecusado, 8, "08-Nosso número inválido."},
        {toRetornoInstrucaoRejeitada, 74, "74-Cedente não pertence a cobrança eletrônica/apelido não confere com cedente."},
        {toRetornoLiquidado, 5, "05-Compensação Convencional."},
        {toRetornoDebitoTarifas, 11, "11-Custas de Edital"},
        {toRetornoTituloEmSer, 1, ""},
    };
    // The motive text depends on the occurrence type as well as the number. These rows must read
    // the same in both layouts, and a pair without an entry gives an empty text, not an error.
    for (RIDOzLayoutRemessa l : {c240, c400}) {
        x.b.LayoutRemessa = l;
        for (const Motivo &m : motivos)
            EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
    }
}

TEST(SicobRemessa, Cnab240ByPosition)
{
    QuadroSicob x;
    x.b.LayoutRemessa = c240;
    loteMisto(x);
    const QStringList l = LinhasRemessa(x.b, 9);
    // The file has 13 lines: l[0] is the file header, l[1] the batch header, l[2] to l[10] the P,
    // Q and R of each title in turn, l[11] the batch trailer and l[12] the file trailer. The
    // indexes below rely on this order.
    ASSERT_EQ(l.size(), 2 + 3 * 3 + 2);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    // Pos takes a position counted from 1 and a length. The 3 after the beneficiary code is
    // modulus 11 over 123487000000123 with weights 2 to 9 from the right: the sum is 129, the
    // remainder 8, and 11 - 8 = 3. The account's 6 comes the same way: 123 sums to 16, remainder
    // 5.
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("10400000") + QString(9, u' ') + QStringLiteral("211222333000181") + QStringLiteral("1234") +
                                   QStringLiteral("87000000123") + QStringLiteral("3") + QString(4, u' ') + QStringLiteral("012340") +
                                   QStringLiteral("000000000123") + QStringLiteral("6") + QStringLiteral("9"));
    EXPECT_EQ(Pos(l[0], 73, 70), QStringLiteral("Padaria São João Ltda").leftJustified(30) + QStringLiteral("CAIXA ECONOMICA FEDERAL").leftJustified(40));
    // After the leading 1 come the date, the time 10:20:30 and the file number 9 passed to
    // LinhasRemessa. They are constants here, so the remittance must be built under a fixed clock;
    // the byte-for-byte comparison further down needs that too.
    EXPECT_EQ(Pos(l[0], 143, 29), QStringLiteral("114052024102030000009030") + QString(5, u'0'));
    EXPECT_EQ(Pos(l[0], 192, 20), QStringLiteral("REMESSA-PRODUCAO").leftJustified(20));
    EXPECT_EQ(Pos(l[1], 1, 73), QStringLiteral("10400011R0100020 2011222333000181") + QStringLiteral("1234") + QStringLiteral("87000000123") +
                                   QStringLiteral("3") + QString(4, u' ') + QStringLiteral("012340") + QStringLiteral("000000000123") + QStringLiteral("69"));
    EXPECT_EQ(Pos(l[1], 184, 24), QStringLiteral("00000009") + QStringLiteral("14052024") + QString(8, u'0'));
    // Numbering runs on through the whole batch and does not restart at each title. For i = 4 the
    // line is expected to carry 00005 and the letter Q.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Pos(l[2 + i], 1, 14), QStringLiteral("10400013") + QString::number(i + 1).rightJustified(5, u'0') + QStringLiteral("PQR").mid(i % 3, 1)) << i;
    const QString &pa = l[2];
    // The last digit is 2 here but 9 in the headers, for the same agency and account. Both fit
    // modulus 11 over agency plus account: with the account at twelve digits the sum is 86 and
    // gives 2, with eight digits it is 46 and gives 9, because the padding zeros shift the weights
    // on the agency.
    EXPECT_EQ(Pos(pa, 15, 23), QStringLiteral(" 01") + QStringLiteral("012340") + QStringLiteral("000000000123") + QStringLiteral("62"));
    // SR puts 82 before the eight-digit number. The check digit covers the prefix: 1x2 + 2x2 + 8x3
    // = 30, remainder 8, so 11 - 8 = 3.
    EXPECT_EQ(Pos(pa, 38, 36), QString(9, u' ') + QStringLiteral("8200000001") + QStringLiteral("3") + QStringLiteral("112") + QStringLiteral("22") +
                                   QStringLiteral("NF-1").leftJustified(11));
    // Amounts are written in cents without a separator, so 150.00 becomes 15000 padded to fifteen
    // digits.
    EXPECT_EQ(Pos(pa, 74, 44), QString(4, u' ') + QStringLiteral("10052024") + QStringLiteral("000000000015000") + QStringLiteral("000000") +
                                   QStringLiteral("02") + QStringLiteral("N") + QStringLiteral("30042024"));
    EXPECT_EQ(Pos(pa, 118, 48), QStringLiteral("1") + QStringLiteral("11052024") + QStringLiteral("000000000000005") + QStringLiteral("1") +
                                    QStringLiteral("05052024") + QStringLiteral("000000000000150")) << "interest from the day after the due date";
    // Read 140 as code 1 with 40 days to protest, and 2000 as code 2 with 000 days, since this
    // title has no write-off date.
    EXPECT_EQ(Pos(pa, 196, 45), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("140") + QStringLiteral("2000") + QStringLiteral("09") + QString(11, u' '));
    const QString &qa = l[3];
    EXPECT_EQ(Pos(qa, 18, 56), QStringLiteral("1") + QStringLiteral("000012345678909") + QStringLiteral("José da Conceição").leftJustified(40));
    EXPECT_EQ(Pos(qa, 154, 16), QStringLiteral("0") + QString(15, u'0')) << "no guarantor";
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QStringLiteral("11052024") + QStringLiteral("000000000000200")) << "a rate, dated the day after";
    const QString &pd = l[5];
    EXPECT_EQ(Pos(pd, 16, 2), "02");
    // CR uses the prefix 90 and its own check digit: 2x2 + 9x3 = 31, remainder 9, so 11 - 9 = 2.
    EXPECT_EQ(Pos(pd, 47, 11), QStringLiteral("9000000002") + QStringLiteral("2"));
    EXPECT_EQ(Pos(pd, 107, 3), "99A") << "the species compared as written";
    EXPECT_EQ(Pos(pd, 118, 9), QStringLiteral("0") + QStringLiteral("00000000"));
    EXPECT_EQ(Pos(pd, 221, 7), "3001030") << "no protest; write-off 30 days after";
    EXPECT_EQ(Pos(l[6], 18, 16), QStringLiteral("2011222333000181"));
    EXPECT_EQ(Pos(l[6], 154, 56), QStringLiteral("1") + QStringLiteral("000098765432100") + QStringLiteral("Maria Avalista").leftJustified(40));
    EXPECT_EQ(Pos(l[7], 66, 24), QStringLiteral("1") + QStringLiteral("20052024") + QStringLiteral("000000000001250")) << "an amount under its code";
    EXPECT_EQ(Pos(l[8], 16, 2), "10");
    // Here a CS title keeps its own number, without a prefix, and a digit (3x2 = 6, 11 - 6 = 5).
    // In CNAB 400 the same title goes out as zeros and a blank.
    EXPECT_EQ(Pos(l[8], 47, 11), QStringLiteral("0000000003") + QStringLiteral("5"));
    // The batch trailer counts its own line and the batch header with the nine details, hence 11.
    // The file trailer counts one batch and all 13 lines.
    EXPECT_EQ(Pos(l[11], 1, 29), QStringLiteral("10400015") + QString(9, u' ') + QStringLiteral("000011") + QString(6, u'0'));
    EXPECT_EQ(Pos(l[12], 1, 29), QStringLiteral("10499999") + QString(9, u' ') + QStringLiteral("000001000013"));
    // Building the file must leave the titles as they were: the fallback species, the padded
    // numbers and the protest codes belong to the records, not to the objects.
    EXPECT_EQ(x.b.ListadeBoletos()[1]->EspecieDoc, "dm");
    EXPECT_EQ(x.b.ListadeBoletos()[0]->Instrucao1, "01");
    EXPECT_EQ(x.b.ListadeBoletos()[2]->SeuNumero, "SEU-3");

    // the same run again, and after a failed one, byte for byte
    const QByteArray primeira = x.b.MontarRemessa(9);
    EXPECT_EQ(x.b.MontarRemessa(9), primeira);
    // Twelve characters exceed the eleven of the document field at 63, so the build stops at the
    // third title, after two have been processed. Restoring the value and comparing again shows
    // that no counter or partial output survives the failure.
    x.b.ListadeBoletos()[2]->NumeroDocumento = QStringLiteral("123456789012");
    EXPECT_TRUE(FalhaDaRemessa(x.b).contains(QStringLiteral("número do documento"))) << FalhaDaRemessa(x.b);
    x.b.ListadeBoletos()[2]->NumeroDocumento = QStringLiteral("NF-3");
    EXPECT_EQ(x.b.MontarRemessa(9), primeira);

    // what the records cannot carry
    struct Recusa { const char *nome; std::function<void(QuadroSicob &, RIDOzTitulo &)> mudar; const char *texto; } recusas[] = {
        {"o número eletrônico", [](QuadroSicob &q, RIDOzTitulo &t) {
             // For SR this convênio takes numbers of 15 digits, as the width checks above show,
             // while the number field in the records holds ten and a check digit. The build must
             // fail and name the field, not shorten the number.
             q.b.Cedente().Convenio = QStringLiteral("8700001");
             q.b.Cedente().TipoCarteira = tctEletronica;
             t.setNossoNumero(QStringLiteral("123")); }, "nosso número"},
        {"a pré-emissão", [](QuadroSicob &q, RIDOzTitulo &) { q.b.Cedente().ResponEmissao = tbBancoPreEmite; }, "tbBancoPreEmite"},
        {"um pagador sem tipo", [](QuadroSicob &, RIDOzTitulo &t) { t.Sacado().Pessoa = pNenhum; }, "pNenhum"},
        {"um protesto além de 99 dias", [](QuadroSicob &, RIDOzTitulo &t) { t.setDataProtesto(Data(2024, 9, 1)); }, "dias de protesto"},
    };
    for (const Recusa &r : recusas) {
        // A fresh fixture for each case keeps one change from causing the next refusal. For the
        // protest case, 1 September is 114 days after 10 May, too many for the two-digit field at
        // 222.
        QuadroSicob q;
        q.b.LayoutRemessa = c240;
        RIDOzTitulo &t = q.titulo("5", "1.00");
        r.mudar(q, t);
        EXPECT_TRUE(FalhaDaRemessa(q.b).contains(QString::fromUtf8(r.texto))) << r.nome << ": " << FalhaDaRemessa(q.b);
    }
    QuadroSicob cpf;
    cpf.b.LayoutRemessa = c240;
    cpf.b.Homologacao = true;
    cpf.b.Cedente().setTipoInscricao(pFisica);
    cpf.b.Cedente().setCNPJCPF(QStringLiteral("123.456.789-09"));
    cpf.titulo("5", "1.00");
    const QStringList lc = LinhasRemessa(cpf.b);
    // The same CPF is padded to 14 digits in the file header but to 15 in the batch header, so the
    // two expected strings differ by one zero after the inscription type 1.
    EXPECT_EQ(Pos(lc[0], 18, 15), QStringLiteral("100012345678909"));
    EXPECT_EQ(Pos(lc[1], 18, 16), QStringLiteral("1000012345678909"));
    EXPECT_EQ(Pos(lc[0], 192, 20), QStringLiteral("REMESSA-TESTE").leftJustified(20));
}

TEST(SicobRemessa, Cnab400ByPosition)
{
    QuadroSicob x;
    x.b.LayoutRemessa = c400;
    loteMisto(x);
    const QStringList l = LinhasRemessa(x.b, 9);
    // One record per title here, unlike the three segments of CNAB 240, so l[1] to l[3] are the
    // titles in the order loteMisto added them.
    ASSERT_EQ(l.size(), 1 + 3 + 1);
    for (const QString &s : l) EXPECT_EQ(s.size(), 400);
    EXPECT_EQ(Pos(l[0], 1, 100), QStringLiteral("01REMESSA01") + QStringLiteral("COBRANCA").leftJustified(15) + QStringLiteral("1234870000001233") +
                                     QString(4, u' ') + QStringLiteral("PADARIA SãO JOãO LTDA").leftJustified(30) + QStringLiteral("104") +
                                     QStringLiteral("C ECON FEDERAL").leftJustified(15) + QStringLiteral("140524"));
    EXPECT_EQ(Pos(l[0], 390, 11), QStringLiteral("00009") + QStringLiteral("000001"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QStringLiteral("02") + QStringLiteral("11222333000181") + QStringLiteral("1234870000001233") + QStringLiteral("  00"));
    EXPECT_EQ(Pos(a, 38, 36), QStringLiteral("SEU-1").leftJustified(25) + QStringLiteral("8200000001") + QStringLiteral("3"));
    EXPECT_EQ(Pos(a, 77, 34), QStringLiteral("NãO RECEBER APóS O VENCIMENTO").leftJustified(30) + QStringLiteral("14") + QStringLiteral("01"));
    // The document field is ten wide, one less than in CNAB 240, and dates have two-digit years.
    EXPECT_EQ(Pos(a, 111, 50), QStringLiteral("NF-1").leftJustified(10) + QStringLiteral("100524") + QStringLiteral("0000000015000") +
                                   QStringLiteral("10400000") + QStringLiteral("01") + QStringLiteral("N") + QStringLiteral("300424") +
                                   QStringLiteral("01") + QStringLiteral("00")) << "a protest date after the due date: the title's instruction";
    EXPECT_EQ(Pos(a, 161, 58), QStringLiteral("0000000000005") + QStringLiteral("050524") + QStringLiteral("0000000000150") + QString(26, u'0'));
    EXPECT_EQ(Pos(a, 219, 56), QStringLiteral("01") + QStringLiteral("00012345678909") + QStringLiteral("JOSé DA CONCEIçãO").leftJustified(40)) << "letters a to z upper-cased";
    EXPECT_EQ(Pos(a, 275, 77), QStringLiteral("RUA DAS FLORES, 10 AP 3").leftJustified(40) + QStringLiteral("CENTRO").leftJustified(12) +
                                   QStringLiteral("01310100") + QStringLiteral("SãO PAULO").leftJustified(15) + QStringLiteral("SP"));
    // This layout takes the fine as an amount: 150.00 x 2 / 100 = 3.00, written as 300. The 40
    // near the end is the number of days to protest, and 000002 is the line's place in the file,
    // the header being 1.
    EXPECT_EQ(Pos(a, 352, 49), QStringLiteral("000000") + QStringLiteral("0000000300") + QString(22, u' ') + QStringLiteral("00") + QStringLiteral("40") +
                                   QStringLiteral("1") + QStringLiteral("000002")) << "2 % of 150,00 in cents; interest without its date";
    const QString &d = l[2];
    EXPECT_EQ(Pos(d, 63, 11), QStringLiteral("9000000002") + QStringLiteral("2")) << "carteira CR the beneficiary issues";
    EXPECT_EQ(Pos(d, 77, 34), QStringLiteral("LINHA 1").leftJustified(30) + QStringLiteral("12") + QStringLiteral("02"));
    // The unmatched species gives 00 here, where CNAB 240 gave 99. The 07 exists in the record
    // alone, as the check on Instrucao1 below confirms.
    EXPECT_EQ(Pos(d, 148, 13), QStringLiteral("00") + QStringLiteral("A") + QStringLiteral("300424") + QStringLiteral("07") + QStringLiteral("00"))
        << "no protest: 07, the title keeping its own";
    EXPECT_EQ(Pos(d, 358, 36), QStringLiteral("0000001250") + QStringLiteral("MARIA AVALISTA").leftJustified(22) + QStringLiteral("0000"))
        << "an amount as that amount";
    EXPECT_EQ(Pos(l[3], 63, 11), QStringLiteral("0000000000 "));
    // The 11 is the carteira and the 10 the occurrence. The table test expects 10 for
    // toRemessaCancelarInstrucaoProtestoBaixa as well, so two types share this code.
    EXPECT_EQ(Pos(l[3], 107, 4), QStringLiteral("11") + QStringLiteral("10"));
    EXPECT_EQ(l[4], QStringLiteral("9") + QString(393, u' ') + QStringLiteral("000005"));
    EXPECT_EQ(x.b.ListadeBoletos()[1]->Instrucao1, QString()) << "the title is not written into";

    QuadroSicob c;
    c.b.LayoutRemessa = c400;
    c.b.Cedente().Convenio = QStringLiteral("1234567");
    // Who issues the slip decides the number for CR: with the bank issuing, the field is zeros and
    // a blank, while the CR title of the mixed batch went out as 9000000002 with digit 2.
    c.b.Cedente().ResponEmissao = tbBancoEmite;
    c.titulo("7", "1.00", "CR");
    const QStringList lc = LinhasRemessa(c.b);
    EXPECT_EQ(Pos(lc[1], 1, 1), "7") << "a convênio of seven";
    EXPECT_EQ(Pos(lc[1], 63, 11), QStringLiteral("0000000000 ")) << "carteira CR the bank issues: numbered by the bank";
    QuadroSicob e;
    e.b.LayoutRemessa = c400;
    e.b.Cedente().Convenio = QStringLiteral("8700001");
    e.b.Cedente().TipoCarteira = tctEletronica;
    e.titulo("123", "1.00");
    EXPECT_TRUE(FalhaDaRemessa(e.b).contains(QStringLiteral("nosso número"))) << FalhaDaRemessa(e.b);
}

// The bytes are read anew on each call and returned by value, so a test can alter its copy without
// touching the file or another test.
QByteArray retornoSicob(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("caixasicob"), nome)); }

TEST(SicobRetorno, Cnab240Fixture)
{
    ConferirVariantes<QuadroSicob>(retornoSicob("retorno240.ret"), {QStringLiteral("ocorrência 77 desconhecida")});
    QuadroSicob x;
    // An empty string means the file was read without an error. The ASSERT ends the test
    // otherwise, since the indexes below need the titles to be there.
    ASSERT_EQ(LerRetornoDe(x.b, retornoSicob("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5) << "a U before any T leaves no title";
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    // trimmed() leaves the padding of the fixed-width field out of the comparison.
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "DOC-1") << "the document where P writes it";
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_TRUE(l[0]->MotivoRejeicaoComando.isEmpty()) << "blanks are no motive";
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("03-Liquidação no próprio Banco.")}));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorPago, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("08-Nosso número inválido.")}));
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("02-Tarifa de Manutenção de Título Vencido")}));
    // An occurrence outside the table costs the title its type but not its place in the list, so
    // the count stays at five.
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the file's beneficiary kept apart";
    EXPECT_EQ(x.b.Cedente().TipoInscricao(), pJuridica);

    QuadroSicob lido;
    // With LeCedenteRetorno on, the file's account replaces the 99 set here instead of being
    // refused as another account. The last test makes the opposite check with the option left as
    // the fixture has it.
    lido.b.LeCedenteRetorno = true;
    lido.b.Cedente().setConta(QStringLiteral("99"));
    ASSERT_EQ(LerRetornoDe(lido.b, retornoSicob("retorno240.ret")), QString());
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
    EXPECT_EQ(lido.b.Cedente().Conta(), "00000123");
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "87000000123") << "the code is not the file's";
}

TEST(SicobRetorno, Cnab400Fixture)
{
    ConferirVariantes<QuadroSicob>(retornoSicob("retorno400.ret"), {QStringLiteral("ocorrência 77 desconhecida"), QStringLiteral("motivo \"XY\"")});
    QuadroSicob x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSicob("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5) << "a motive in letters skips nothing";
    EXPECT_EQ(l[0]->Carteira(), "SR") << "the carteira's code read back";
    EXPECT_EQ(l[0]->NossoNumero(), "8200000001");
    // The number read from a CNAB 400 file keeps its 82 prefix, so NossoNumeroDoTitulo has to
    // remove it before the result can be matched with the eight-digit number of a title.
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(l[0]->NossoNumero(), c400), "00000001");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "DOC-1");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("1.00"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 16)) << "the credit date at 294";
    EXPECT_TRUE(l[1]->MotivoRejeicaoComando.isEmpty()) << "a settlement has no motive";
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoAbatimentoConcedido);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"08"}));
    // The description list still gets one entry, an empty one, so it stays the same length as the
    // list of motives and the two can be read by the same index.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString()})) << "motives of this member have no text";
    EXPECT_TRUE(l[3]->MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(x.b.NumeroArquivo, 17);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 15));
    EXPECT_EQ(x.b.Cedente().CodigoCedente, "87000000123") << "the file's beneficiary kept apart";

    QuadroSicob lido;
    lido.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(lido.b, retornoSicob("retorno400.ret")), QString());
    // Unlike CNAB 240, this layout does replace the beneficiary code when LeCedenteRetorno is on,
    // so 87000000123 becomes 8700001.
    EXPECT_EQ(lido.b.Cedente().CodigoCedente, "8700001");
    EXPECT_EQ(lido.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(SicobRetorno, FilesOfAnotherBankInscriptionOrAccount)
{
    const QByteArray r240 = retornoSicob("retorno240.ret"), r400 = retornoSicob("retorno400.ret");
    ConferirRecusas<QuadroSicob>({
        {"240: outro banco", Trocar(r240, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"240: uma remessa", Trocar(r240, 0, 143, "1"), "Não é um arquivo de Retorno de cobrança com layout CNAB240"},
        {"240: outro CNPJ", Trocar(r240, 1, 19, "099888777000161"), "CNPJ\\CPF: 99888777000161 do arquivo não corresponde"},
        {"240: outra agência", Trocar(r240, 0, 53, "09999"), "do arquivo não correspondem aos dados do Cedente"},
        {"240: outra conta", Trocar(r240, 0, 63, "00000999"), "do arquivo não correspondem aos dados do Cedente"},
        {"400: outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"400: outra conta", Trocar(r400, 0, 32, "00099999"), "do arquivo não correspondem aos dados do Cedente"},
    });
}

}  // namespace
