// Cecred: the fixture's slips through qvr-boleto, the nosso número of account and sequence with
// values that do not fit refused, the protest code, the CNAB 240 and 400 remittances by position,
// their return fixtures and the code tables of each layout.
#include "banking/fixture_banco.h"
#include "banking/banks/bancocecred.h"
#include "banking/core/banco.h"

namespace {

// Checks the Cecred bank class in both directions: titles become slips or remittance records
// compared column by column, and fixture return files are read back into titles. The struct holds
// a RIDOzBoleto whose beneficiary is already configured; titulo() appends a filled title to its
// list, MontarRemessa writes that list out, and LerRetornoDe fills it from bytes. LayoutRemessa on
// the same object chooses between CNAB 240 and 400 for records and for code tables, so it must be
// set before the call it is meant to affect. The account has to exist before a title is numbered,
// which the constructor guarantees.
struct Cecred {
    RIDOzBoleto b;
    Cecred()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoCECRED);
        c.setAgencia(QStringLiteral("101"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        c.Convenio = QStringLiteral("10203");
        c.Modalidade = QStringLiteral("1");
    }
    // The title stays in b's list and the caller gets a reference to it, so changes made after
    // creation reach MontarRemessa. One nn feeds three fields, which keeps titles distinguishable:
    // "42" gives the number 42, DOC42 and SEU42. The due date of 10 March 2025 is the base for the
    // protest days expected below.
    RIDOzTitulo &titulo(const char *nn, const char *valor = "100.00")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2025, 3, 10));
        t.DataDocumento = Data(2025, 3, 1);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("DOC") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU") + QString::fromLatin1(nn);
        t.EspecieDoc = QStringLiteral("DM");
        RIDOzSacado &s = t.Sacado();
        s.NomeSacado = QStringLiteral("Maria da Silva");
        s.Pessoa = pFisica;
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua das Flores");
        s.Numero = QStringLiteral("10");
        s.Complemento = QStringLiteral("ap 2");
        s.Bairro = QStringLiteral("Centro");
        s.CEP = QStringLiteral("89010-100");
        s.Cidade = QStringLiteral("Blumenau");
        s.UF = QStringLiteral("SC");
        return t;
    }
};

TEST(Cecred, FixtureSlipsThroughTheProgram)
{
    // One row has an account that does not fit the nosso número and is refused with its message.
    ConferirCalculoDoFixture(QStringLiteral("cecred"), "esperado.tsv");
    // The temporary Cecred lives until the end of this full expression, so the bank class it lends
    // out is still valid while the check runs.
    ConferirRegistrosDeclarados(*Cecred().b.Banco().BancoClass());
}

TEST(Cecred, NossoNumeroAndCodes)
{
    // A bare RIDOzBoleto is used instead of the Cecred struct because the first check needs a
    // beneficiary with no account.
    RIDOzBoleto b;
    b.Banco().setTipoCobranca(cobBancoCECRED);
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("1"));
    // The number embeds the account, so assigning it without one throws at once. FAIL() turns a
    // silent acceptance into a test failure, and the same assignment succeeds below once the
    // account is set.
    try {
        t.setNossoNumero(QStringLiteral("42"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Banco Cecred requer que a Conta seja informada.");
    }
    RIDOzCedente &c = b.Cedente();
    c.setConta(QStringLiteral("123456"));
    c.ContaDigito = QStringLiteral("7");
    t.setNossoNumero(QStringLiteral("42"));
    const auto &cecred = static_cast<const RIDOzBancoCecred &>(*b.Banco().BancoClass());
    // Account 123456 and its digit 7 form 1234567, padded to eight places as 01234567; the
    // sequence 42 is padded to nine as 000000042. Together they make the seventeen digits expected
    // here.
    EXPECT_EQ(cecred.FormataNossoNumero(t), "01234567000000042");
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "9");
    // More than nine significant digits is refused, not cut to its first nine.
    t.setNossoNumero(QStringLiteral("1234567890"));
    // The setter accepts the ten digits; the refusal comes when the number is formatted. The bar
    // code is checked as well because it must not be built from a number that cannot be formatted.
    EXPECT_THROW(cecred.FormataNossoNumero(t), Exception);
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), Exception);
    // Both ways of counting protest days share code 1, negative listing has 2, and both no
    // instruction and cancellation give 3.
    const struct { RIDOzCodigoNegativacao codigo; const char *texto; } protestos[] = {
        {cnProtestarCorrido, "1"}, {cnProtestarUteis, "1"}, {cnNegativar, "2"}, {cnNenhum, "3"}, {cnCancelamento, "3"}};
    for (const auto &p : protestos) {
        t.CodigoNegativacao = p.codigo;
        EXPECT_EQ(cecred.DefineCodigoProtesto(t), QLatin1String(p.texto));
    }
    EXPECT_NO_THROW(cecred.EhObrigatorioContaDV());
    EXPECT_EQ(t.LocalPagamento, "Pagar preferencialmente nas cooperativas do Sistema Ailos.");
}

TEST(CecredCodigos, ByLayout)
{
    Cecred x;
    // The bank is held by reference and consults the boleto's current LayoutRemessa, so changing
    // that field between calls is enough to switch tables.
    const RIDOzBanco &b = x.b.Banco();
    // The codes are paired across layouts because one number can mean different things: 25 is a
    // write-off by protest in CNAB 240 but a protested title in CNAB 400. An unlisted code such as
    // 99 falls to toRetornoOutrasOcorrencias in both.
    const struct { RIDOzLayoutRemessa layout; int codigo; RIDOzTipoOcorrencia tipo; } lidos[] = {
        {c240, 25, toRetornoBaixaPorProtesto}, {c400, 25, toRetornoProtestado}, {c240, 24, toRetornoRetiradoDeCartorio},
        {c400, 24, toRetornoConfInstrucaoSustarProtesto}, {c240, 3, toRetornoRegistroRecusado}, {c400, 3, toRetornoComandoRecusado},
        {c240, 99, toRetornoOutrasOcorrencias}, {c400, 99, toRetornoOutrasOcorrencias},
    };
    for (const auto &l : lidos) {
        x.b.LayoutRemessa = l.layout;
        EXPECT_EQ(b.CodOcorrenciaToTipo(l.codigo), l.tipo) << l.codigo;
    }
    x.b.LayoutRemessa = c240;
    // Code 3 reads as toRetornoRegistroRecusado in CNAB 240, so toRetornoComandoRecusado has no
    // text there; under CNAB 400 the same call returns one further down.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoComandoRecusado), QString());
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtesto), "11");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaNegativacaoSerasa), "93");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 63), QString::fromUtf8("63-Entrada para Título já Cadastrado"));
    // A refusal motive outside the table still gives a text, with the number padded to two digits:
    // 4 becomes "04 - Outros Motivos". Other occurrence types have their own fallback wording,
    // without the number.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 4), "04 - Outros Motivos");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, 96), QString::fromUtf8("Ocorrencia(02,03,26)- retorno não mapeado"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 20), QString::fromUtf8("20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 37), "37-Liquidado por meio de Central de Atendimento (Telefone)");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 99), QString::fromUtf8("Liquidado, retorno não mapeado"));
    // An occurrence type that has no motives gives an empty string, which is distinct from the
    // "não mapeado" text of a type that has motives but not this one.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoProtestado, 1), QString());
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoComandoRecusado), QString::fromUtf8("03-Comando recusado (Motivo indicado na posição 087/088)"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoDebitoTarifas), QString::fromUtf8("28\u2013Débito de tarifas/custas"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtesto), "10");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaNegativacaoSerasa), "01");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(32), toRemessaCancelarDesconto);
    // Code 93 is the Serasa command in CNAB 240. Under CNAB 400 it is not recognised and reads as
    // plain registration, matching the "01" that the Serasa command is written with just above.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(93), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 99), QString::fromUtf8("Liquidado, retorno não mapeado"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 84), QString::fromUtf8("84-Título não localizado na existencia"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 90), QString::fromUtf8("90-Baixa automática"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 7), "Confirmado, retorno não mapeado");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoProtestado, 1), QString());
}

TEST(CecredRemessa, Cnab240ByPosition)
{
    Cecred x;
    x.b.LayoutRemessa = c240;
    // These are set after the constructor has selected the bank, and the two header checks below
    // expect them as 089 and 046.
    x.b.Banco().setLayoutVersaoArquivo(89);
    x.b.Banco().setLayoutVersaoLote(46);
    // The three titles cover different paths: the first has undated interest and a protest but no
    // fine, the second a percentage fine on a write-off, the third a fixed fine and a discount.
    // Only the last two need a segment R.
    RIDOzTitulo &a = x.titulo("42");
    a.ValorMoraJuros = Valor("0.50");
    a.CodigoNegativacao = cnProtestarCorrido;
    a.setDiasDeProtesto(5);
    RIDOzTitulo &m = x.titulo("43", "80.00");
    m.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    m.PercentualMulta = Decimal::fromString(u"2");
    m.CodigoMulta = cmPercentual;
    m.DataMulta = Data(2025, 3, 11);
    m.ValorMoraJuros = Valor("0.10");
    m.DataMoraJuros = Data(2025, 3, 11);
    m.EspecieDoc = QStringLiteral("DS");
    RIDOzTitulo &f = x.titulo("44", "50.00");
    f.PercentualMulta = Decimal::fromString(u"5");
    // With this flag on, the 5 in PercentualMulta is an amount of 5.00 and not five per cent.
    f.MultaValorFixo = true;
    f.DataMulta = Data(2025, 3, 12);
    f.CodigoDesconto = cdValorFixo;
    f.ValorDesconto = Valor("1.00");
    f.DataDesconto = Data(2025, 3, 5);

    const QByteArray bytes = x.b.MontarRemessa(7);
    const QStringList l = LinhasRemessa(x.b, 7);
    // Two headers, eight segments and two trailers. The first title gives P and Q, the other two
    // P, Q and R.
    ASSERT_EQ(l.size(), 12);
    for (const QString &r : l) EXPECT_EQ(r.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("08500000         211222333000181") + QStringLiteral("10203").leftJustified(20, u' ') +
                                    QStringLiteral("001015000000123456") + QStringLiteral("7 "));
    EXPECT_EQ(Pos(l[0], 73, 60), QStringLiteral("PADARIA SaO JOaO LTDA").leftJustified(30, u' ') + QStringLiteral("CEDRED").leftJustified(30, u' '));
    // The date and time can be literals only because the moment of generation is pinned outside
    // this test; with a running clock neither this nor the byte comparison at the end would hold.
    EXPECT_EQ(Pos(l[0], 143, 29), QStringLiteral("1") + QStringLiteral("14052024") + QStringLiteral("102030") + QStringLiteral("000007") +
                                      QStringLiteral("089") + QStringLiteral("00000")) << "layout version set after selecting the bank";
    EXPECT_EQ(Pos(l[1], 1, 17), QStringLiteral("08500011R01  046 "));
    EXPECT_EQ(Pos(l[1], 184, 24), QStringLiteral("00000007") + QStringLiteral("14052024") + QStringLiteral("00000000"));
    const QString letras = QStringLiteral("PQPQRPQR");
    // Record numbers in columns 9 to 13 run through the whole lot and do not restart with a new
    // title, so the letter sequence and the numbering are checked together.
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(Pos(l[2 + i], 14, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(Pos(l[2 + i], 9, 5), QString::number(i + 1).rightJustified(5, u'0')) << "running numbers, no gaps: " << i;
    }
    const QString &p = l[2];
    // Movement 01, agency 00101 with its digit 5, then the account and its digit as thirteen
    // places. The next checks go on along the same segment P.
    EXPECT_EQ(Pos(p, 16, 22), QStringLiteral("01") + QStringLiteral("001015") + QStringLiteral("0000001234567") + QStringLiteral(" "));
    EXPECT_EQ(Pos(p, 38, 25), QStringLiteral("01234567000000042   ") + QStringLiteral("11122"));
    // Amounts are whole cents without a separator: 100.00 becomes 10000, padded to fifteen places.
    EXPECT_EQ(Pos(p, 78, 23), QStringLiteral("10032025") + QStringLiteral("000000000010000"));
    EXPECT_EQ(Pos(p, 101, 17), QStringLiteral("00000 02N01032025"));
    // Without DataMoraJuros the code is 3 and the date zeros, though the 0.50 is still written as
    // 50. The second title has a date, and its segment opens with code 1 and 11032025.
    EXPECT_EQ(Pos(p, 118, 24), QStringLiteral("300000000") + QStringLiteral("000000000000050")) << "interest without a date";
    // Protest code 1 is followed by the five days as 05. A title with no protest has 300 in the
    // same three columns, as the second title shows.
    EXPECT_EQ(Pos(p, 221, 20), QStringLiteral("1052   090000000000 "));
    EXPECT_EQ(Pos(l[3], 18, 16), QStringLiteral("1") + QStringLiteral("000052998224725"));
    EXPECT_EQ(Pos(l[3], 74, 40).trimmed(), "Rua das Flores 10 ap 2");
    EXPECT_EQ(Pos(l[3], 129, 8), "89010100");
    EXPECT_EQ(Pos(l[4], 16, 2), "02");
    EXPECT_EQ(Pos(l[4], 107, 2), "04");
    EXPECT_EQ(Pos(l[4], 118, 9), QStringLiteral("111032025"));
    EXPECT_EQ(Pos(l[4], 221, 3), "300");
    // Fine code 2 marks a percentage, written with two decimals: 2 becomes 200. Code 1 in the
    // third title marks an amount, where 5.00 becomes 500.
    EXPECT_EQ(Pos(l[6], 66, 24), QStringLiteral("2") + QStringLiteral("11032025") + QStringLiteral("000000000000200"));
    EXPECT_EQ(Pos(l[7], 142, 24), QStringLiteral("1") + QStringLiteral("05032025") + QStringLiteral("000000000000100"));
    EXPECT_EQ(Pos(l[9], 14, 1), "R");
    EXPECT_EQ(Pos(l[9], 9, 5), "00008");
    // A fixed fine is its amount, with its own date.
    EXPECT_EQ(Pos(l[9], 66, 24), QStringLiteral("1") + QStringLiteral("12032025") + QStringLiteral("000000000000500"));
    // Counts are the records written; the total is the titles'.
    const QString &lote = l[l.size() - 2], &arquivo = l[l.size() - 1];
    // The lot counts its eight segments plus its own header and trailer, hence 10, and three
    // titles totalling 100.00 + 80.00 + 50.00 = 230.00. The file trailer adds the two file records
    // and reaches 12.
    EXPECT_EQ(Pos(lote, 1, 46), QStringLiteral("08500015         ") + QStringLiteral("000010") + QStringLiteral("000003") + QStringLiteral("00000000000023000"));
    EXPECT_EQ(Pos(arquivo, 1, 35), QStringLiteral("08599999         000001") + QStringLiteral("000012") + QStringLiteral("000000"));
    // A repeated run must not accumulate counters, and the two checks after it make sure the
    // writer translated species and occurrence into codes without storing those codes in the
    // title.
    EXPECT_EQ(x.b.MontarRemessa(7), bytes) << "two runs in a session";
    EXPECT_EQ(m.EspecieDoc, "DS");
    EXPECT_EQ(m.OcorrenciaOriginal.Tipo, toRemessaBaixar);
}

TEST(CecredRemessa, Cnab400ByPosition)
{
    // No layout is set here: the struct starts out in CNAB 400, which the 400 column check below
    // relies on.
    Cecred x;
    RIDOzTitulo &m = x.titulo("42");
    m.PercentualMulta = Decimal::fromString(u"2");
    m.DataMulta = Data(2025, 3, 11);
    // Ten days after the due date; the detail record carries the 10 in columns 392 and 393, with
    // 06 as instruction.
    m.setDataProtesto(Data(2025, 3, 20));
    m.Mensagem = {QStringLiteral("Primeira linha"), QStringLiteral("Segunda")};
    m.setCarteira(QStringLiteral("11"));
    m.CaracTitulo = tcVinculada;
    RIDOzTitulo &w = x.titulo("43", "80.00");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.Sacado().CEP = QStringLiteral("89010");
    w.EspecieDoc = QStringLiteral("XX");
    RIDOzTitulo &v = x.titulo("44");
    // Protest on the due date itself means zero days, which has to give no protest instruction and
    // a blank day field.
    v.setDataProtesto(Data(2025, 3, 10));

    const QByteArray bytes = x.b.MontarRemessa(7);
    const QStringList l = LinhasRemessa(x.b, 7);
    // Header, three details and a trailer, plus one separate fine record right after the first
    // detail, since only that title has a fine.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       ") + QStringLiteral("01015001234567") + QStringLiteral("000000"));
    EXPECT_EQ(Pos(l[0], 77, 31), QStringLiteral("085CECRED         ") + QStringLiteral("140524") + QStringLiteral("0000007"));
    EXPECT_EQ(Pos(l[0], 130, 7), "0010203");
    const QString &d = l[1];
    EXPECT_EQ(Pos(d, 1, 38), QStringLiteral("70211222333000181") + QStringLiteral("01015001234567") + QStringLiteral("0010203"));
    EXPECT_EQ(Pos(d, 64, 17), "01234567000000042");
    // Carteira 11 with tcVinculada gives 02VIN before the carteira and the command. The second
    // title, with carteira 1, leaves those five columns blank.
    EXPECT_EQ(Pos(d, 92, 19), QStringLiteral("001") + QStringLiteral("0000000") + QStringLiteral("02VIN") + QStringLiteral("11") + QStringLiteral("01"));
    EXPECT_EQ(Pos(d, 140, 21), QStringLiteral("0850000 01N010325") + QStringLiteral("0600"));
    EXPECT_EQ(Pos(d, 219, 16), QStringLiteral("01") + QStringLiteral("00052998224725"));
    EXPECT_EQ(Pos(d, 235, 37).trimmed(), "MARIA DA SILVA");
    EXPECT_EQ(Pos(d, 275, 40).trimmed(), "RUA DAS FLORES, 10");
    EXPECT_EQ(Pos(d, 327, 8), "89010100");
    // The field holds the first message line, in capitals; the second line does not appear in it.
    EXPECT_EQ(Pos(d, 352, 43), QStringLiteral("PRIMEIRA LINHA").leftJustified(40, u' ') + QStringLiteral("10 "));
    // The fine travels in a record of type 5: code 2, its date with a two-digit year, and 2 per
    // cent as 200.
    EXPECT_EQ(Pos(l[2], 1, 22), QStringLiteral("5992") + QStringLiteral("110325") + QStringLiteral("000000000200"));
    EXPECT_EQ(Pos(l[3], 102, 9), QStringLiteral("     ") + QStringLiteral("01") + QStringLiteral("02"));
    // A species the layout does not know, here XX, is written as 00 and does not stop the
    // remittance.
    EXPECT_EQ(Pos(l[3], 148, 2), "00");
    EXPECT_EQ(Pos(l[3], 157, 2), "44");
    EXPECT_EQ(Pos(l[3], 327, 8), "   89010") << "a short CEP is filled with blanks";
    EXPECT_EQ(Pos(l[3], 352, 42), QString(42, u' '));
    EXPECT_EQ(Pos(l[4], 157, 2), "00") << "protest on the due date";
    EXPECT_EQ(Pos(l[4], 392, 2), "  ");
    EXPECT_EQ(Pos(l[5], 1, 394), QStringLiteral("9").leftJustified(394, u' '));
    EXPECT_EQ(x.b.MontarRemessa(7), bytes);
    EXPECT_EQ(m.Carteira(), "11");
}

TEST(CecredRemessa, Refused)
{
    // Values the bank acts on that the records cannot hold are refused, naming the title, and a
    // run after a failed one writes what the first did.
    const struct { const char *caso; RIDOzLayoutRemessa layout; std::function<void(Cecred &, RIDOzTitulo &)> mudar; const char *mensagem; } casos[] = {
        {"multa sem data 240", c240, [](Cecred &, RIDOzTitulo &t) { t.PercentualMulta = Decimal::fromString(u"2"); }, "DataMulta"},
        {"multa sem data 400", c400, [](Cecred &, RIDOzTitulo &t) { t.PercentualMulta = Decimal::fromString(u"2"); }, "DataMulta"},
        {"100 dias de protesto", c400, [](Cecred &, RIDOzTitulo &t) { t.setDataProtesto(Data(2025, 6, 18)); }, "dias de protesto"},
        {"100 dias de protesto 240", c240, [](Cecred &, RIDOzTitulo &t) { t.CodigoNegativacao = cnProtestarCorrido; t.setDiasDeProtesto(100); },
         "dias de protesto"},
        {"pré-emissão", c240, [](Cecred &x, RIDOzTitulo &) { x.b.Cedente().ResponEmissao = tbBancoPreEmite; }, "tbBancoPreEmite"},
    };
    for (const auto &c : casos) {
        Cecred y;
        y.b.LayoutRemessa = c.layout;
        y.titulo("1");
        const QByteArray bom = y.b.MontarRemessa(1);
        // This is a copy, not a reference: it has to keep the beneficiary as it was before the
        // case alters it.
        const RIDOzCedente antes = y.b.Cedente();
        c.mudar(y, y.titulo("2"));
        try {
            y.b.MontarRemessa(1);
            ADD_FAILURE() << c.caso;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << e.Message();
        }
        // Beneficiary and list are put back to the state of the successful run. Any difference in
        // the bytes afterwards must then be something the failed run left behind in the bank.
        y.b.Cedente() = antes;
        y.b.ListadeBoletos().Clear();
        y.titulo("1");
        EXPECT_EQ(y.b.MontarRemessa(1), bom) << c.caso;
    }
}

QByteArray retornoCecred(const char *nome) { return LerBytes(PastaFixture(QStringLiteral("cecred")) + u'/' + QLatin1String(nome)); }

TEST(CecredRetorno, Cnab400Fixture)
{
    const QByteArray r = retornoCecred("retorno400.ret");
    // These notes do not stop the reading. Occurrence 77 still gives a title in the summary below,
    // as toRetornoOutrasOcorrencias.
    ConferirVariantes<Cecred>(r, {QStringLiteral("Linha 6: registro tipo \"4\" desconhecido"), QStringLiteral("Linha 8: motivo \"XX\" não numérico"),
                                  QStringLiteral("Linha 9: ocorrência 77 desconhecida")});
    Cecred x;
    ASSERT_EQ(LerRetornoDe(x.b, r), QString());
    EXPECT_EQ(ResumoTitulos(x.b), (QStringList{
        QStringLiteral("01234567000000001\tSEU-01\tDOC-01\ttoRetornoRegistroConfirmado\t100.00\t0.00\t0.00\t\t00\t00-Por meio magnético\t"),
        QStringLiteral("01234567000000002\tSEU-02\tDOC-02\ttoRetornoLiquidado\t100.00\t101.00\t2.50\t2024-05-15\t01\t01-Liquidação normal\t"),
        QStringLiteral("01234567000000003\tSEU-03\tDOC-03\ttoRetornoComandoRecusado\t100.00\t0.00\t0.00\t\t80\t80-Nosso número inválido\t"),
        QStringLiteral("01234567000000004\tSEU-04\tDOC-04\ttoRetornoDebitoTarifas\t100.00\t0.00\t3.00\t\t\t\t"),
        QStringLiteral("01234567000000005\tSEU-05\tDOC-05\ttoRetornoBaixado\t100.00\t0.00\t0.00\t\t\t\t"),
        QStringLiteral("01234567000000006\tSEU-06\tDOC-06\ttoRetornoOutrasOcorrencias\t100.00\t0.00\t0.00\t\t\t\t"),
    }));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // The settlement code is held apart from the motive: this title has 06 here and 01 among its
    // motives.
    EXPECT_EQ(l[1]->CodigoLiquidacao, "06");
    EXPECT_EQ(l[1]->CodigoLiquidacaoDescricao, QString::fromUtf8("06-Liquidação Normal"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[0]->Carteira(), "01");
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    // The configured beneficiary stays; the file's is reported apart.
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));
    EXPECT_EQ(x.b.CedenteDoArquivo().CodigoCedente, "000042");

    // One header field is altered per case. The account differs from the configured one in its
    // last digit alone, so a comparison of a part of it would not be enough.
    ConferirRecusas<Cecred>({
        {"outro banco", Trocar(r, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r, 0, 27, "0102"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r, 0, 32, "00123457"), "do arquivo não correspondem aos dados do Cedente"},
    });
    Cecred y;
    // With this switch on, the agency that was refused above is accepted and the beneficiary is
    // overwritten from the file, name included.
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(r, 0, 27, "0102")), QString());
    EXPECT_EQ(y.b.Cedente().Agencia(), "0102");
    EXPECT_EQ(y.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

TEST(CecredRetorno, Cnab240Fixture)
{
    const QByteArray r = retornoCecred("retorno240.ret");
    // A segment U completes the title opened by the segment T before it, so one that comes first
    // has nothing to attach to and is noted without creating a title.
    ConferirVariantes<Cecred>(r, {QStringLiteral("Linha 3: segmento U antes de qualquer segmento T"),
                                  QStringLiteral("Linha 8: registro \"3Y\" desconhecido"),
                                  QStringLiteral("Linha 12: ocorrência 77 desconhecida")});
    Cecred x;
    ASSERT_EQ(LerRetornoDe(x.b, r), QString());
    EXPECT_EQ(ResumoTitulos(x.b), (QStringList{
        QStringLiteral("01234567000000001\tSEU-01\tDOC-01\ttoRetornoRegistroConfirmado\t100.00\t0.00\t0.00\t\t\t\t"),
        QStringLiteral("01234567000000002\tSEU-02\tDOC-02\ttoRetornoLiquidado\t100.00\t101.00\t2.50\t2024-05-15\t03\t03-Liquidação no Guichê de Caixa em Dinheiro\t"),
        QStringLiteral("01234567000000003\tSEU-03\tDOC-03\ttoRetornoRegistroRecusado\t100.00\t0.00\t0.00\t\t08,09\t08-Nosso Número Inválido|09-Nosso Número Duplicado\t"),
        QStringLiteral("01234567000000004\tSEU-04\tDOC-04\ttoRetornoDebitoTarifas\t100.00\t0.00\t3.00\t\t04\t04-Tarifa de Protesto\t"),
        QStringLiteral("01234567000000005\tSEU-05\tDOC-05\ttoRetornoOutrasOcorrencias\t100.00\t0.00\t0.00\t\t\t\t"),
    }));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    EXPECT_EQ(l[0]->Vencimento(), Data(2025, 3, 15));
    EXPECT_TRUE(l[4]->Vencimento().isZero()) << "zeros leave the due date unset";
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[1]->ValorOutrosCreditos, Valor("0.20"));
    // The occurrence date is separate from the credit date, which the summary gives as the
    // following day. Zeros leave it unset, as the third title shows.
    EXPECT_EQ(l[1]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_TRUE(l[2]->DataOcorrencia.isZero());
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));

    ConferirRecusas<Cecred>({
        {"outro banco", Trocar(r, 0, 1, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(r, 0, 19, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    Cecred y;
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(r, 0, 19, "11444777000161")), QString());
    EXPECT_EQ(VIRaUtil::OnlyNumber(y.b.Cedente().CNPJCPF()), "11444777000161");
    EXPECT_EQ(y.b.Cedente().Convenio, "10203");
    EXPECT_EQ(y.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
}

}  // namespace
