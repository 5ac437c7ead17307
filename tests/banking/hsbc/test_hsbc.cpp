// HSBC: the fixture's slips through qvr-boleto (CNR and CSB), the Julian due date, the product's
// nosso-número width, the CNAB 400 remittance by position, the CNAB 400 and 240 return fixtures and
// the code and motive tables.
#include "banking/fixture_banco.h"
#include "banking/banks/bancohsbc.h"
#include "banking/core/banco.h"

#include <QRegularExpression>

namespace {

// Checks the HSBC slip calculation, remittance and return reading against literal expected texts.
// The struct gives a test its own slip component with a complete beneficiary, and titulo() adds
// titles that are valid until the test changes them. Remittance tests fill titles, build the file
// and compare fields by start position and length. Return tests read a fixture file into a fresh
// instance, then read altered copies that must be refused or noted. Titles and beneficiary live in
// the component, so a case that needs a clean state builds another Hsbc.
struct Hsbc {
    RIDOzBoleto b;
    Hsbc()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobHSBC);
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("0");
        // The account and its digit, 45678 and 9, also form the CodigoCedente below: 456789,
        // zero-filled to seven digits. The remittance header and the return checks rely on the two
        // agreeing.
        c.setConta(QStringLiteral("45678"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("0456789");
        c.Convenio = QStringLiteral("4567");
    }
    // Adds one title to the component's list and returns a reference to it, so a test can alter
    // the title before the remittance is built. The due date of 10/03/2025 is the base of the day
    // counts expected further down.
    RIDOzTitulo &titulo(const char *nn, const char *valor = "150.00")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        // The carteira goes first because the width of the nosso número depends on it: CSB takes
        // five digits, so "1" is kept as "00001". With a blank carteira the bank class throws when
        // asked for that width.
        t.setCarteira(QStringLiteral("CSB"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2025, 3, 10));
        t.DataDocumento = Data(2025, 3, 1);
        t.setValorDocumento(Valor(valor));
        // The number is repeated in both references so that a record or an error message can be
        // traced to its title; the refusal cases look for DOC2.
        t.NumeroDocumento = QStringLiteral("DOC") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU") + QString::fromLatin1(nn);
        t.EspecieDoc = QStringLiteral("DP");
        RIDOzSacado &s = t.Sacado();
        s.NomeSacado = QStringLiteral("Maria da Silva");
        s.Pessoa = pFisica;
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua das Flores");
        s.Numero = QStringLiteral("10");
        s.Complemento = QStringLiteral("ap 2");
        s.Bairro = QStringLiteral("Centro");
        s.CEP = QStringLiteral("01310-100");
        s.Cidade = QStringLiteral("Sao Paulo");
        s.UF = QStringLiteral("SP");
        return t;
    }
};

TEST(Hsbc, FixtureSlipsThroughTheProgram)
{
    // One row asks for carteira 3 and is refused with its message.
    ConferirCalculoDoFixture(QStringLiteral("hsbc"), "esperado.tsv");
    // The temporary Hsbc lives until the end of this full expression, which covers the whole call.
    // Keeping the reference to its bank class in a variable would leave it dangling.
    ConferirRegistrosDeclarados(*Hsbc().b.Banco().BancoClass());
}

TEST(Hsbc, JulianDateAndWidths)
{
    // The four characters are the day of the year in three digits and the last digit of the year.
    // 01/02/2025 is day 032 of a year ending in 5, giving 0325; 31/12/2024 is day 366 because the
    // year is a leap year. An unset date gives four zeros.
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(TDateTime()), "0000");
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(Data(2026, 1, 1)), "0016");
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(Data(2024, 12, 31)), "3664");
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(Data(2025, 2, 1)), "0325");
    RIDOzBoleto b;
    b.Banco().setTipoCobranca(cobHSBC);
    const RIDOzBanco &banco = b.Banco();
    // The blanks around CSB are deliberate: the carteira is trimmed before it is compared, and for
    // the same reason the blank one further down counts as not informed.
    EXPECT_EQ(banco.CalcularTamMaximoNossoNumero(QStringLiteral(" CSB "), QString(), QString()), 5);
    // A CSB title does not narrow the CNR titles after it.
    EXPECT_EQ(banco.CalcularTamMaximoNossoNumero(QStringLiteral("CNR"), QString(), QString()), 13);
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 13);
    try {
        banco.CalcularTamMaximoNossoNumero(QStringLiteral("  "), QString(), QString());
        // Reached when nothing was thrown; FAIL also leaves the test function, so the later checks
        // do not run.
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    }
    // A CNR title has no room in the remittance's eleven positions: refused before anything is written.
    b.Cedente().Nome = QStringLiteral("Padaria");
    b.Cedente().setAgencia(QStringLiteral("123"));
    b.Cedente().AgenciaDigito = QStringLiteral("0");
    b.Cedente().setConta(QStringLiteral("45678"));
    b.Cedente().ContaDigito = QStringLiteral("9");
    b.Cedente().CodigoCedente = QStringLiteral("1234567");
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    // As in titulo(), the carteira precedes the number. A CNR number is thirteen digits wide, two
    // more than the remittance field takes.
    t.setCarteira(QStringLiteral("CNR"));
    t.setNossoNumero(QStringLiteral("1"));
    t.setVencimento(Data(2025, 3, 15));
    try {
        b.MontarRemessa(1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("nosso número"))) << e.Message();
    }
}

TEST(HsbcRemessa, Cnab400ByPosition)
{
    Hsbc x;
    // Title 1 has a fine by instruction 22 and a protest date, both five days after the due date.
    // The titles that follow each take another instruction, command, species or person type, so
    // that one file shows the different layouts of the same positions.
    RIDOzTitulo &a = x.titulo("1");
    a.Instrucao1 = QStringLiteral("22");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMoraJuros = Data(2025, 3, 15);
    a.setDataProtesto(Data(2025, 3, 15));
    RIDOzTitulo &ab = x.titulo("2", "80.00");
    // The fine set on this title must not reach the file: for this command, positions 206 to 218
    // hold the abatement.
    ab.OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
    ab.ValorAbatimento = Valor("10.00");
    ab.Instrucao1 = QStringLiteral("15");
    ab.PercentualMulta = Decimal::fromString(u"2");
    ab.DataMoraJuros = Data(2025, 3, 11);
    RIDOzTitulo &d = x.titulo("3", "99.99");
    d.Instrucao1 = QStringLiteral("15");
    d.ValorDesconto = Valor("1.23");
    d.DataDesconto = Data(2025, 3, 5);
    d.ValorMoraJuros = Valor("0.05");
    // A species outside the bank's table is expected to pass through unchanged, where DP becomes
    // 01.
    d.EspecieDoc = QStringLiteral("XY");
    d.Sacado().Pessoa = pJuridica;
    RIDOzTitulo &p = x.titulo("4");
    p.Instrucao1 = QStringLiteral("16");
    p.PercentualMulta = Decimal::fromString(u"2.5");
    p.DataMoraJuros = Data(2025, 3, 11);
    p.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    RIDOzTitulo &e = x.titulo("5");
    e.Instrucao1 = QStringLiteral("73");
    e.PercentualMulta = Decimal::fromString(u"1");
    e.DataMoraJuros = Data(2025, 3, 12);
    e.Sacado().Pessoa = pOutras;
    RIDOzTitulo &f = x.titulo("6", "200.00");
    f.Instrucao1 = QStringLiteral("24");
    // With MultaValorFixo the 3.50 is money and not a rate. Instruction 24 is accepted here
    // without a fine date and leaves the day count at zero.
    f.PercentualMulta = Decimal::fromString(u"3.50");
    f.MultaValorFixo = true;
    x.b.Cedente().ResponEmissao = tbBancoEmite;

    const QByteArray primeira = x.b.MontarRemessa(1);
    const QStringList l = LinhasRemessa(x.b);
    // One header, six titles and one trailer. The assertion stops the test here, since the checks
    // below index up to l[7].
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        // Each record is 400 characters wide and ends in its own sequence number, counted from 1
        // at the header.
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        // The pattern covers unaccented letters only. Upper-casing leaves accented ones as they
        // are, so the header's "SãO JOãO" passes this check and is expected literally below.
        EXPECT_FALSE(l[i].contains(QRegularExpression(QStringLiteral("[a-z]")))) << i;
    }
    // From position 27 come a zero, the agency 0123, the literal 55, and the agency again followed
    // by the account with its digit in seven places, 0456789.
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       001235501230456789  "));
    EXPECT_EQ(Pos(l[0], 47, 71), QString::fromUtf8("PADARIA SãO JOãO LTDA").leftJustified(30, u' ') +
                                     QStringLiteral("399HSBC           14052401600BPI  LANCV08"));
    const QString &r = l[1];
    EXPECT_EQ(Pos(r, 1, 17), "10211222333000181");
    EXPECT_EQ(Pos(r, 18, 20), QStringLiteral("001235501230456789  "));
    EXPECT_EQ(Pos(r, 38, 25).trimmed(), "SEU1");
    // The eleven positions are the convênio in five digits (04567), the title's number in five
    // (00001) and a check digit (5). This is the field that a thirteen-digit CNR number cannot
    // fit.
    EXPECT_EQ(Pos(r, 63, 11), "04567000015");
    // Two pairs of discount date and value, zero-filled when the title has no discount. Title 3
    // shows both pairs filled with the same discount.
    EXPECT_EQ(Pos(r, 74, 34), QStringLiteral("000000") + QString(11, u'0') + QStringLiteral("000000") + QString(11, u'0'));
    EXPECT_EQ(Pos(r, 108, 3), "101");
    // Due date as ddmmyy, then the amount in cents over thirteen digits: 150.00 becomes
    // 0000000015000.
    EXPECT_EQ(Pos(r, 121, 19), QStringLiteral("100325") + QStringLiteral("0000000015000"));
    EXPECT_EQ(Pos(r, 140, 11), QStringLiteral("39900000") + QStringLiteral("01N"));
    EXPECT_EQ(Pos(r, 151, 10), QStringLiteral("010325") + QStringLiteral("2200"));
    // Instruction 22 writes the fine as an amount in ten digits and then the days from the due
    // date in three. 2% of 150.00 is 3.00, so 0000000300, and from 10/03 to 15/03 is 005.
    EXPECT_EQ(Pos(r, 206, 13), "0000000300005");
    EXPECT_EQ(Pos(r, 219, 16), QStringLiteral("01") + QStringLiteral("00052998224725"));
    EXPECT_EQ(Pos(r, 235, 40).trimmed(), "MARIA DA SILVA");
    // Street, number and complement are joined with no separator between them; only the whole is
    // padded to the field's width.
    EXPECT_EQ(Pos(r, 275, 38).trimmed(), "RUA DAS FLORES10AP 2");
    EXPECT_EQ(Pos(r, 313, 14), QStringLiteral("  CENTRO      "));
    EXPECT_EQ(Pos(r, 327, 8), "01310100");
    EXPECT_EQ(Pos(r, 350, 2), "SP");
    // The middle two digits are the days from the due date to the protest date, 05 here. A title
    // without a protest date leaves them blank, as the record of title 2 shows.
    EXPECT_EQ(Pos(r, 391, 4), "S059");
    // The abatement of a command 04 whatever the instruction; the discount's dates and values.
    EXPECT_EQ(Pos(l[2], 109, 2), "04");
    EXPECT_EQ(Pos(l[2], 206, 13), "0000000001000");
    EXPECT_EQ(Pos(l[2], 392, 2), "  ");
    EXPECT_EQ(Pos(l[3], 74, 34), QStringLiteral("050325") + QStringLiteral("00000000123") + QStringLiteral("050325") + QStringLiteral("00000000123"));
    EXPECT_EQ(Pos(l[3], 148, 2), "XY");
    // Daily interest in cents, discount date and discount value. The discount thus appears a third
    // time, now in thirteen digits and not eleven.
    EXPECT_EQ(Pos(l[3], 161, 32), QStringLiteral("0000000000005") + QStringLiteral("050325") + QStringLiteral("0000000000123"));
    EXPECT_EQ(Pos(l[3], 206, 15), QString(13, u'0') + QStringLiteral("02"));
    EXPECT_EQ(Pos(l[4], 109, 2), "02");
    // Instruction 16 lays out the same thirteen positions differently: the fine's date as ddmmyy,
    // the rate with two decimals (2.5% is 0250) and three blanks.
    EXPECT_EQ(Pos(l[4], 206, 13), QStringLiteral("110325") + QStringLiteral("0250") + QStringLiteral("   "));
    // Instruction 73 leaves six blanks, then writes the rate (1% is 0100) and the days from the
    // due date, 002 for 12/03. The 99 after them is the person type of a payer that is neither a
    // person nor a company.
    EXPECT_EQ(Pos(l[5], 206, 15), QStringLiteral("      ") + QStringLiteral("0100") + QStringLiteral("002") + QStringLiteral("99"));
    // A fixed fine is the amount itself.
    EXPECT_EQ(Pos(l[6], 206, 13), QStringLiteral("0000000350") + QStringLiteral("000"));
    EXPECT_EQ(Pos(l[7], 1, 394), QStringLiteral("9").leftJustified(394, u' '));

    // Two runs in a session give the same bytes, and the titles stay as given.
    EXPECT_EQ(x.b.MontarRemessa(1), primeira);
    EXPECT_EQ(a.Instrucao1, "22");
    EXPECT_EQ(a.Carteira(), "CSB");
    // This is the width given by setNossoNumero when the title was filled, not a trace of the
    // remittance. The convênio and check digit written to the file must not end up in the title.
    EXPECT_EQ(a.NossoNumero(), "00001");
    EXPECT_EQ(d.EspecieDoc, "XY");
    EXPECT_EQ(ab.OcorrenciaOriginal.Tipo, toRemessaConcederAbatimento);
}

TEST(HsbcRemessa, RefusedAndPersonBeneficiary)
{
    // A beneficiary that is a person is written as one.
    Hsbc x;
    x.b.Cedente().setTipoInscricao(pFisica);
    x.b.Cedente().setCNPJCPF(QStringLiteral("529.982.247-25"));
    x.titulo("1");
    const QStringList l = LinhasRemessa(x.b);
    ASSERT_EQ(l.size(), 3);
    // The inscription type after the record type is 01 for a person and 02 for a company. The
    // eleven digits of a CPF are zero-filled to the fourteen of a CNPJ.
    EXPECT_EQ(Pos(l[1], 1, 17), QStringLiteral("101") + QStringLiteral("00052998224725"));

    // Values the bank acts on that the record cannot hold are refused, naming the title; a run after
    // a failed one writes what the first did.
    const struct { const char *caso; std::function<void(RIDOzTitulo &)> mudar; const char *mensagem; } casos[] = {
        {"multa sem data", [](RIDOzTitulo &t) { t.Instrucao1 = QStringLiteral("22"); t.PercentualMulta = Decimal::fromString(u"2"); },
         "requer a data da multa"},
        {"multa fixa em percentual", [](RIDOzTitulo &t) {
             // Instruction 16 writes a rate, so a fixed amount has no place in its layout. The
             // date is supplied so that the refusal can only be about the fixed fine.
             t.Instrucao1 = QStringLiteral("16"); t.PercentualMulta = Decimal::fromString(u"2"); t.MultaValorFixo = true;
             t.DataMoraJuros = Data(2025, 3, 11); }, "valor fixo"},
        {"1000 dias de multa", [](RIDOzTitulo &t) {
             // 11/03/2028 is 1097 days after the due date, more than the three digits of the day
             // count can hold. The protest field has two digits, so 18/06/2025, exactly 100 days
             // after, is refused as well.
             t.Instrucao1 = QStringLiteral("73"); t.PercentualMulta = Decimal::fromString(u"2"); t.DataMoraJuros = Data(2028, 3, 11); },
         "dias da multa"},
        {"protesto antes do vencimento", [](RIDOzTitulo &t) { t.setDataProtesto(Data(2025, 3, 1)); }, "anterior ao vencimento"},
        {"100 dias de protesto", [](RIDOzTitulo &t) { t.setDataProtesto(Data(2025, 6, 18)); }, "dias de protesto"},
    };
    // Each case builds a good file first, adds a second title that cannot be written and expects
    // the whole run to throw. The valid first title in the batch shows that the message names the
    // right one.
    for (const auto &c : casos) {
        Hsbc y;
        y.titulo("1");
        const QByteArray bom = y.b.MontarRemessa(1);
        RIDOzTitulo &t = y.titulo("2");
        c.mudar(t);
        try {
            y.b.MontarRemessa(1);
            // ADD_FAILURE records the failure without leaving the function, so the remaining cases
            // still run.
            ADD_FAILURE() << c.caso;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << e.Message();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("DOC2"))) << c.caso << ": " << e.Message();
        }
        // The list is emptied to drop the refused title, and the same good title is added again.
        // The component itself is kept, because anything left in it by the failed run would show
        // up as different bytes.
        y.b.ListadeBoletos().Clear();
        y.titulo("1");
        EXPECT_EQ(y.b.MontarRemessa(1), bom) << c.caso;
    }
}

TEST(HsbcCodigos, OccurrencesAndMotives)
{
    // Only the bank's tables are used here, so no title is created.
    Hsbc x;
    const RIDOzBanco &b = x.b.Banco();
    const struct { int codigo; RIDOzTipoOcorrencia tipo; } lidos[] = {
        {2, toRetornoRegistroConfirmado}, {16, toRetornoLiquidado}, {99, toRetornoRegistroRecusado},
        {33, toRetornoRecebimentoInstrucaoAlterarDados}, {38, toRetornoLiquidadoSemRegistro}, {8, toRetornoOutrasOcorrencias},
    };
    for (const auto &c : lidos) EXPECT_EQ(b.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    // Reading and writing codes are not inverses. Code 16 reads as toRetornoLiquidado though
    // payment by cheque also writes 16, and toRetornoRecebimentoInstrucaoAlterarDados is read from
    // 33 but written as 22.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoTituloPagoEmCheque), "16");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoAlterarDados), "22");
    // 02 is also the code of a confirmed entry, so a description looked up by this code alone
    // would be wrong; the empty description expected below guards against that.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), "02");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), QString::fromUtf8("34-Retirado de Cartório e Manutenção Carteira"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloPagoEmCheque), "16-Titulo Pago em Cheque - Vinculado");
    // A member without a code of its own is not described as a confirmed entry.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaOutrasOcorrencias), "31");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaRegistrar), "01");
    // A command without a code of its own is written as 01, the same as a plain registration.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCobrarJurosMora), "01");
    // A motive's text depends on the occurrence as well as on the number: 116 has a text under
    // toRetornoOcorrenciasDoSacado and none under toRetornoLiquidadoEmCartorio. A pair without a
    // text gives the number and "Outros Motivos". The differing separators, and the entry without
    // its number, are expected exactly as the table returns them.
    const struct { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {toRetornoLiquidado, 99, "99 - Outros Motivos"},
        {toRetornoComandoRecusado, 0, "00 - Outros Motivos"},
        {toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
        {toRetornoTituloEmSer, 4, "04 - Outros Motivos"},
        {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
        {toRetornoLiquidadoEmCartorio, 116, "116 - Outros Motivos"},
        {toRetornoDebitoTarifas, 11, "11 - Outros Motivos"},
        {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
        {toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
        {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
        {toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
        {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    };
    for (const auto &m : motivos)
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << NomeMembro(m.tipo) << " " << m.codigo;
}

// Returns the raw bytes, so that fields can be replaced by position and line ends varied before
// any decoding takes place.
QByteArray retornoHsbc(const char *nome) { return LerBytes(PastaFixture(QStringLiteral("hsbc")) + u'/' + QLatin1String(nome)); }

TEST(HsbcRetorno, Cnab400Fixture)
{
    const QByteArray r = retornoHsbc("retorno400.ret");
    // The two notices do not stop the read. The record of unknown type yields no title, while the
    // one with occurrence 77 is kept as toRetornoOutrasOcorrencias, which is why six titles are
    // expected below.
    ConferirVariantes<Hsbc>(r, {QStringLiteral("Linha 5: registro tipo \"5\" desconhecido"), QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    Hsbc x;
    ASSERT_EQ(LerRetornoDe(x.b, r), QString());
    // One tab-separated line per title, in file order. Motive codes are joined by commas and their
    // texts by a bar, so 00,15 gives two texts. A motive may also be a letter, like the A of the
    // protest instruction.
    EXPECT_EQ(ResumoTitulos(x.b), (QStringList{
        QStringLiteral("0000000123453\tSEU-02\tDOC-02\ttoRetornoRegistroConfirmado\t150.75\t0.00\t0.00\t\t00\t00-Ocorrencia aceita\t"),
        QStringLiteral("0000000124450\tSEU-06\tDOC-06\ttoRetornoLiquidado\t150.75\t150.75\t2.50\t\t00,15\t00-Titulo pago com dinheiro|15-Titulo pago com cheque\t"),
        QStringLiteral("0000000125457\tSEU-03\tDOC-03\ttoRetornoRegistroRecusado\t150.75\t0.00\t0.00\t\t02,09\t02-Codigo do registro detalhe invalido|Nosso numero duplicado\t"),
        QStringLiteral("0000000126454\tSEU-28\tDOC-28\ttoRetornoDebitoTarifas\t150.75\t0.00\t3.00\t\t12\t12 - Outros Motivos\t"),
        QStringLiteral("0000000127451\tSEU-19\tDOC-19\ttoRetornoRecebimentoInstrucaoProtestar\t150.75\t0.00\t0.00\t\tA\tA - Aceito\t"),
        QStringLiteral("0000000128458\tSEU-77\tDOC-77\ttoRetornoOutrasOcorrencias\t150.75\t0.00\t0.00\t\t00\tSem Motivo\t"),
    }));
    const RIDOzTitulo &t = *x.b.ListadeBoletos()[1];
    EXPECT_EQ(t.Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(t.DataOcorrencia, Data(2024, 5, 13));
    EXPECT_EQ(t.Carteira(), "001");
    // A CSB number comes back as the slip's field: convênio, the title's five digits, check digit.
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t.NossoNumero(), c400, t.Carteira()), "12445");
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    EXPECT_EQ(x.b.DataCreditoLanc, Data(2024, 5, 14));
    // The configured beneficiary stays as it was; the file's is reported apart.
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));
    EXPECT_EQ(x.b.CedenteDoArquivo().Nome, "PADARIA SAO JOAO LTDA");

    // Each case overwrites one field, given by line index from 0 and position from 1, and names
    // the text the refusal must carry. In these messages "Informado" is the configured value and
    // "Esperado" the one found in the file.
    ConferirRecusas<Hsbc>({
        {"outro banco", Trocar(r, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(r, 1, 4, "11222333000262"), "CNPJ\\CPF do arquivo inválido"},
        {"outro código", Trocar(r, 0, 109, "00000456788"), "Cedente do arquivo inválido\r\rInformado = 0456789\rEsperado = 00000456788"},
        {"outra agência", Trocar(r, 0, 28, "0124"), "Agencia do arquivo inválido\r\rInformado = 0123\rEsperado = 0124"},
        {"outra conta", Trocar(r, 0, 38, "45679"), "Conta do arquivo inválido\r\rInformado = 45678\rEsperado = 45679"},
    });

    // With LeCedenteRetorno a file of another agency is read and its beneficiary taken over.
    Hsbc y;
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(r, 0, 28, "0124")), QString());
    // The full count shows that the mismatch no longer ends the read; the notice checked below is
    // what tells the user that the beneficiary was replaced.
    EXPECT_EQ(y.b.ListadeBoletos().Count(), 6);
    EXPECT_EQ(y.b.Cedente().Agencia(), "0124");
    EXPECT_EQ(y.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
    EXPECT_TRUE(y.b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Cedente tomado do arquivo")));
}

TEST(HsbcRetorno, Cnab400CnrFile)
{
    Hsbc x;
    // An earlier credit date is set on the component beforehand. The title must still come out
    // with 15/05/2024, so a value left from before cannot pass for the one read.
    x.b.DataCreditoLanc = Data(2024, 1, 1);
    ASSERT_EQ(LerRetornoDe(x.b, retornoHsbc("retorno400-cnr.ret")), QString());
    ASSERT_EQ(x.b.ListadeBoletos().Count(), 1);
    const RIDOzTitulo &t = *x.b.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), "0000000000001");
    // A CNR number has no check digit in the file: the title's number as read.
    EXPECT_EQ(t.Carteira(), "002");
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t.NossoNumero(), c400, t.Carteira()), "0000000000001");
    EXPECT_EQ(t.SeuNumero, "SEU001");
    EXPECT_EQ(t.NumeroDocumento, "SEU001XXXX");
    EXPECT_EQ(t.DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
}

TEST(HsbcRetorno, Cnab240Fixture)
{
    const QByteArray r = retornoHsbc("retorno240.ret");
    // A title is made of a segment T and the U that follows it. A U with no T before it has no
    // title to complete, so it is noted and skipped.
    ConferirVariantes<Hsbc>(r, {QStringLiteral("Linha 3: segmento U antes de qualquer segmento T"),
                                QStringLiteral("Linha 8: registro \"3Y\" desconhecido"),
                                QStringLiteral("Linha 12: ocorrência 77 desconhecida")});
    Hsbc x;
    ASSERT_EQ(LerRetornoDe(x.b, r), QString());
    EXPECT_EQ(ResumoTitulos(x.b), (QStringList{
        QStringLiteral("0000000000001\tDOC-02\tDOC-02\ttoRetornoRegistroConfirmado\t150.75\t0.00\t0.00\t\t\t\t"),
        QStringLiteral("0000000000002\tDOC-06\tDOC-06\ttoRetornoLiquidado\t150.75\t149.25\t2.50\t2024-05-15\t00\t00-Titulo pago com dinheiro\t"),
        QStringLiteral("0000000000003\tDOC-03\tDOC-03\ttoRetornoRegistroRecusado\t150.75\t0.00\t0.00\t\t02,09\t02-Codigo do registro detalhe invalido|Nosso numero duplicado\t"),
        QStringLiteral("0000000000004\tDOC-28\tDOC-28\ttoRetornoDebitoTarifas\t150.75\t0.00\t3.00\t\t12\t12 - Outros Motivos\t"),
        QStringLiteral("0000000000005\tDOC-77\tDOC-77\ttoRetornoOutrasOcorrencias\t150.75\t0.00\t0.00\t\t\t\t"),
    }));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    EXPECT_EQ(l[0]->Vencimento(), Data(2025, 3, 15));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    // The amounts fit together: 150.75 plus 1.00 of interest is 151.75 paid, and less the 2.50 of
    // charges that leaves the 149.25 in the summary.
    EXPECT_EQ(l[1]->ValorPago, Valor("151.75"));
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_TRUE(l[2]->DataOcorrencia.isZero()) << "zeros leave the date unset";
    EXPECT_EQ(l[1]->Liquidacao.Banco, 237);
    EXPECT_EQ(l[1]->Liquidacao.Agencia, "00001");
    EXPECT_EQ(l[3]->Liquidacao.Banco, 399) << "bank 000 is the bank itself";
    // The motive field is kept as read, ten characters with its trailing blanks, while the summary
    // shows it cut into the pairs 02 and 09.
    EXPECT_EQ(l[2]->CodigoLiquidacao, "0209      ");
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.DataCreditoLanc, Data(2024, 5, 14));
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));

    // The layout differs from CNAB 400: the bank opens the line, the inscription is on the second
    // line, and agency and account are zero-filled to five and twelve digits.
    ConferirRecusas<Hsbc>({
        {"outro banco", Trocar(r, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(r, 1, 20, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
        {"outra agência", Trocar(r, 0, 53, "00124"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r, 0, 59, "000000045679"), "do arquivo não correspondem aos dados do Cedente"},
    });

    // With LeCedenteRetorno the file's account, its digit and the code made of them are all taken.
    Hsbc y;
    y.b.LeCedenteRetorno = true;
    // Account and digit are separate fields, so two replacements are nested. Changing both proves
    // that the code is rebuilt from the file: 45679 and 3 give 456793, zero-filled to thirteen
    // digits.
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(Trocar(r, 0, 59, "000000045679"), 0, 71, "3")), QString());
    EXPECT_EQ(y.b.Cedente().Conta(), "45679");
    EXPECT_EQ(y.b.Cedente().ContaDigito, "3");
    EXPECT_EQ(y.b.Cedente().CodigoCedente, "0000000456793");
}

}  // namespace
