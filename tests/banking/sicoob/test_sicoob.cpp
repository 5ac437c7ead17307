// Sicoob: the fixture's slips through qvr-boleto, the CNAB 400 remittance sliced by position, the
// return reader with its beneficiary check and the variants files come in, and the code tables.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"

namespace {

// A beneficiary and an empty title list for one test. The return tests depend on these values: the
// agency, account, code and CNPJ in the sample files below repeat them, and a change here makes
// the reader refuse those files.
struct Sicoob {
    RIDOzBoleto boleto;
    Sicoob()
    {
        RIDOzCedente &c = BoletoDoBanco(boleto, cobBancoob);
        c.setAgencia(QStringLiteral("3069"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("123456789"));
        c.ContaDigito = QStringLiteral("0");
        c.CodigoCedente = QStringLiteral("1234567");
        c.Modalidade = QStringLiteral("01");
    }
    // Only the number and the value vary. The number also ends the document number, so "42" gives
    // NF42, which the position checks look for.
    RIDOzTitulo &titulo(const QString &nn, const char *valor = "150.75")
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.DataDocumento = Data(2024, 5, 2);
        t.setNossoNumero(nn);
        t.setVencimento(Data(2024, 5, 10));
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF") + nn;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("529.982.247-25");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Curitiba");
        t.Sacado().UF = QStringLiteral("PR");
        t.Sacado().CEP = QStringLiteral("80010000");
        t.OcorrenciaOriginal.Tipo = toRemessaRegistrar;
        return t;
    }
    // The file must end with a line break, so the split leaves an empty last entry, which is
    // dropped. Latin-1 gives one character per byte, which keeps columns equal to byte positions.
    // EXPECT is used because the ASSERT macros cannot return from a function that gives back a
    // value.
    QStringList remessa(int numero = 7)
    {
        const QByteArray bytes = boleto.MontarRemessa(numero);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
};

TEST(Sicoob, FixtureSlipsThroughTheProgram)
{
    // One row asks for carteira 2 and is refused with its message.
    ConferirFixture(QStringLiteral("sicoob"), 2);
}

TEST(Sicoob, SlipDigitAndBoxes)
{
    Sicoob s;
    // One-digit values leave a single nonzero digit in each part of the string that is summed:
    // four places of agency, ten of code and seven of number. Weights 3, 1, 9, 7 repeat over these
    // 21 places, so places 4, 14 and 21 get 7, 1 and 3.
    s.boleto.Cedente().setAgencia(QStringLiteral("1"));
    s.boleto.Cedente().CodigoCedente = QStringLiteral("2");
    RIDOzTitulo &t = s.titulo(QStringLiteral("3"));
    const RIDOzBanco &b = s.boleto.Banco();
    // 1 x 7 + 2 x 1 + 3 x 3 = 18, 18 mod 11 = 7: digit 4.
    EXPECT_EQ(b.CalcularDigitoVerificador(t), "4");
    EXPECT_EQ(b.MontarCampoNossoNumero(t), "0000003-4");
    s.boleto.Cedente().setAgencia(QStringLiteral("4321"));
    s.boleto.Cedente().CodigoCedente = QStringLiteral("765");
    // The last digit of the code is printed as its check digit: 765 becomes 76-5.
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), "4321/76-5");
    t.setParcela(12);
    // The instalment closes the free field of the barcode, filled to three digits.
    EXPECT_EQ(b.BancoClass()->DefineCampoLivreCodigoBarras(t).right(3), "012");
    // Carteira 2 can be set on the title; the refusal comes only when the barcode is built.
    t.setCarteira(QStringLiteral("2"));
    try {
        b.MontarCodigoBarras(t);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    }
}

TEST(Sicoob, EveryRecordCoversItsWidth)
{
    Sicoob s;
    // An empty answer means that the record's fields fit its declared width. Otherwise the text
    // names the problem and the failure shows which record it was.
    for (const RegistroCnab *r : s.boleto.Banco().BancoClass()->RegistrosDeclarados()) EXPECT_EQ(r->conferir(), QString()) << r->nome;
}

TEST(Sicoob, Remessa400)
{
    Sicoob s;
    RIDOzTitulo &a = s.titulo(QStringLiteral("42"));
    // The spaces around the texts here and in the messages are there to show that the builder
    // trims them.
    a.SeuNumero = QStringLiteral(" SEU-42 ");
    a.EspecieDoc = QStringLiteral("NP");
    a.Aceite = atSim;
    a.Instrucao1 = QStringLiteral("1");
    a.ValorMoraJuros = Valor("2.5");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.ValorDesconto = Valor("12.34");
    a.DataDesconto = Data(2024, 5, 5);
    a.Mensagem = QStringList{QStringLiteral("abc"), QStringLiteral("  def  "), QStringLiteral("ghi")};
    a.setDiasDeProtesto(5);
    RIDOzTitulo &b = s.titulo(QStringLiteral("43"), "10.00");
    // The second title has no discount, fine or protest, so its record shows what the fields hold
    // when there is nothing to write.
    b.OcorrenciaOriginal.Tipo = toRemessaAlterarOutrosDados;
    b.EspecieDoc = QStringLiteral("XY");
    b.Sacado().Pessoa = pJuridica;
    b.Mensagem = QStringList{QString(50, u'x')};

    const QStringList l = s.remessa(7);
    // Header, two titles and trailer: in this layout messages and fines stay inside the title
    // record and add no lines.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // Agency 3069 and its digit 5 start at column 27, followed by the beneficiary code filled to
    // nine digits.
    EXPECT_EQ(Pos(l[0], 1, 46), QString::fromUtf8("01REMESSA01COBRANÇA       30695001234567      "));
    // Uppercasing leaves accented letters as they are, hence the small ã, and the name is pushed
    // to the right of its 30 columns.
    EXPECT_EQ(Pos(l[0], 47, 30), QString::fromUtf8("PADARIA SãO JOãO LTDA").rightJustified(30));
    EXPECT_EQ(Pos(l[0], 77, 31), QStringLiteral("756BANCOOBCED     1405240000007"));

    const QString &d = l[1];
    EXPECT_EQ(Pos(d, 1, 17), "10211222333000181");
    // Agency and digit, then only the last eight digits of the nine-digit account, 23456789, the
    // account digit 0 and six zeros. The leading 1 of the account does not fit.
    EXPECT_EQ(Pos(d, 18, 20), "30695234567890000000");
    EXPECT_EQ(Pos(d, 38, 25), QStringLiteral("SEU-42").leftJustified(25));
    // 3069 0001234567 0000042 over 3197...: the digit of the nosso número.
    const int soma = 3 * 3 + 0 * 1 + 6 * 9 + 9 * 7 + 0 + 0 + 0 + 1 * 7 + 2 * 3 + 3 * 1 + 4 * 9 + 5 * 7 + 6 * 3 + 7 * 1 + 0 + 0 + 0 + 0 + 0 + 4 * 7 + 2 * 3;
    // The sum is 272 and its remainder by 11 is 8, so the digit is 3. Remainders 0 and 1 would
    // give 11 and 10, which do not fit one place and become 0.
    const int dv = 11 - soma % 11 >= 10 ? 0 : 11 - soma % 11;
    EXPECT_EQ(Pos(d, 63, 14), QStringLiteral("0000") + QStringLiteral("0000042") + QString::number(dv) + QStringLiteral("01"));
    EXPECT_EQ(Pos(d, 77, 29), QStringLiteral("00") + QString(7, u' ') + QStringLiteral("0000000000000000") + QString(4, u' '));
    EXPECT_EQ(Pos(d, 106, 5), "20101");
    // The value is in cents over thirteen digits: 150.75 becomes 0000000015075.
    EXPECT_EQ(Pos(d, 111, 29), QStringLiteral("NF42").leftJustified(10) + QStringLiteral("100524") + QStringLiteral("0000000015075"));
    // Bank, agency and digit, then species NP as 02, acceptance as 1, the document date and the
    // two instructions. The interest 2.5 and the fine 2 are both written with four decimals,
    // 025000 and 020000.
    EXPECT_EQ(Pos(d, 140, 33), "75630695021020524" "01" "00" "025000" "020000");
    // The discount date 5 May 2024 comes just before 12.34 in cents.
    EXPECT_EQ(Pos(d, 173, 20), "2050524" "0000000001234");
    EXPECT_EQ(Pos(d, 193, 42), QStringLiteral("9") + QString(25, u'0') + QStringLiteral("01") + QStringLiteral("00052998224725"));
    EXPECT_EQ(Pos(d, 275, 37), QStringLiteral("RUA DAS FLORES 10").leftJustified(37));
    // Eight columns of CEP, fifteen of city and two of state.
    EXPECT_EQ(Pos(d, 327, 25), QStringLiteral("80010000CURITIBA       PR"));
    // The three messages are trimmed, joined with nothing between them and uppercased into 40
    // columns. The protest days come right after.
    EXPECT_EQ(Pos(d, 352, 43), QStringLiteral("ABCDEFGHI").leftJustified(40) + QStringLiteral("05 "));
    const QString &e = l[2];
    EXPECT_EQ(Pos(e, 109, 2), "31");
    // An unknown species is written as it stands, and the 0 after it is the title without
    // acceptance.
    EXPECT_EQ(Pos(e, 148, 3), "XY0");
    // With no discount, both the date and the value are zeros, not blanks.
    EXPECT_EQ(Pos(e, 174, 19), QString(19, u'0'));
    // In this layout the payer type follows Pessoa even though the document is an 11-digit CPF.
    // The 240 layout goes by the document instead.
    EXPECT_EQ(Pos(e, 219, 2), "02");
    // Fifty characters are cut to the 40 the field holds, so the protest days behind it do not
    // move.
    EXPECT_EQ(Pos(e, 352, 40), QString(40, u'X'));
    // No count or total here: apart from its type and the line number, the trailer is blank.
    EXPECT_EQ(Pos(l[3], 1, 394), QStringLiteral("9") + QString(393, u' '));

    // The record got 02, but the title still says NP. If the builder stored its codes in the
    // title, a second run could translate them again and write a different file.
    EXPECT_EQ(a.EspecieDoc, "NP");
    EXPECT_EQ(s.remessa(7), l);
    // An empty carteira refuses the file; the run after is the same file again.
    a.setCarteira(QString());
    EXPECT_THROW(s.boleto.MontarRemessa(7), Exception);
    a.setCarteira(QStringLiteral("1"));
    EXPECT_EQ(s.remessa(7), l);
}

// The default code is the fixture's 1234567 filled to eight digits, so the reader accepts the file
// as its own. Tests pass another code to have it refused or reported.
QString headerSicoob(const QString &codigo = QStringLiteral("01234567"))
{
    return LinhaFixa(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {32, codigo}, {47, QStringLiteral("PADARIA SAO JOAO")},
                           {77, QStringLiteral("756BANCOOBCED")}, {95, QStringLiteral("130524")}, {101, QStringLiteral("0000042")},
                           {395, QStringLiteral("000001")}});
}

// The defaults describe an unpaid title of the fixture's beneficiary. The value of 150.75 and the
// fee of 2.50 are fixed, so the tests below expect them on each title. After the agency come its
// digit 5 and the last eight digits of the account, as in the remittance.
QString detalheSicoob(const QString &ocorrencia, const QString &nn, const QString &recebido = QStringLiteral("0000000000000"),
                const QString &credito = QStringLiteral("000000"), const QString &cnpj = QStringLiteral("11222333000181"),
                const QString &agencia = QStringLiteral("3069"))
{
    return LinhaFixa(400, {{1, QStringLiteral("102")}, {4, cnpj}, {18, agencia + QStringLiteral("523456789")}, {31, QStringLiteral("0")},
                           {38, QStringLiteral("SEU-") + nn}, {63, QStringLiteral("0000") + nn}, {86, QStringLiteral("001")},
                           {109, ocorrencia}, {111, QStringLiteral("140524")}, {117, QStringLiteral("NF") + nn},
                           {147, QStringLiteral("100524")}, {153, QStringLiteral("0000000015075")}, {176, credito},
                           {182, QStringLiteral("0000250")}, {254, recebido}});
}

// Five titles numbered 42 to 46, each with a different occurrence, so a result can be traced to
// its line. Only 43 is paid and has a credit date; code 77 is one the reader does not know.
QStringList retornoPadraoSicoob()
{
    return {headerSicoob(),
            detalheSicoob(QStringLiteral("02"), QStringLiteral("0000042")),
            detalheSicoob(QStringLiteral("06"), QStringLiteral("0000043"), QStringLiteral("0000000015175"), QStringLiteral("150524")),
            detalheSicoob(QStringLiteral("03"), QStringLiteral("0000044")),
            detalheSicoob(QStringLiteral("28"), QStringLiteral("0000045")),
            detalheSicoob(QStringLiteral("77"), QStringLiteral("0000046")),
            LinhaFixa(400, {{1, QStringLiteral("9")}})};
}

// Turns each title into one string, so that a whole result can be compared at once and a mismatch
// shows the title in full. A missing credit date gives an empty last field, which is why most
// expected strings end in a semicolon. Warnings stay in s for the caller.
QStringList lerSicoob(Sicoob &s, const QByteArray &conteudo)
{
    LerRetornoBytes(s.boleto, conteudo);
    QStringList r;
    for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
        const RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
        r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.SeuNumero.trimmed(), t.NumeroDocumento.trimmed(),
                         t.Carteira(), t.ValorDocumento().toString(2), t.ValorRecebido.toString(2), t.ValorDespesaCobranca.toString(2),
                         t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd"))}
                 .join(u';');
    }
    return r;
}

TEST(Sicoob, Retorno400)
{
    Sicoob s;
    const QStringList t = lerSicoob(s, Bytes(retornoPadraoSicoob()));
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0], "0000042;toRetornoRegistroConfirmado;SEU-0000042;NF0000042;1;150.75;0.00;2.50;");
    EXPECT_EQ(t[1], "0000043;toRetornoLiquidado;SEU-0000043;NF0000043;1;150.75;151.75;2.50;2024-05-15");
    EXPECT_EQ(t[2], "0000044;toRetornoRegistroRecusado;SEU-0000044;NF0000044;1;150.75;0.00;2.50;");
    EXPECT_EQ(t[3], "0000045;toRetornoDebitoTarifas;SEU-0000045;NF0000045;1;150.75;0.00;2.50;");
    EXPECT_EQ(t[4], "0000046;toRetornoOutrasOcorrencias;SEU-0000046;NF0000046;1;150.75;0.00;2.50;");
    // An unknown occurrence does not stop the reading: title 46 is kept under the general type and
    // a warning names the code.
    EXPECT_TRUE(s.boleto.AvisosRetorno().join(u'\n').contains(QStringLiteral("ocorrência 77 desconhecida")));
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    EXPECT_EQ(s.boleto.DataArquivo, Data(2024, 5, 13));
    // Equal to the date at column 111 of the title lines, not to the credit date of title 43,
    // which is 15 May.
    EXPECT_EQ(s.boleto.DataCreditoLanc, Data(2024, 5, 14));
    // The configured name stays; the header's PADARIA SAO JOAO does not replace it.
    EXPECT_EQ(s.boleto.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));
    EXPECT_EQ(s.boleto.Cedente().Agencia(), "3069");

    for (const VarianteRetorno &v : VariantesRetorno(retornoPadraoSicoob(), 3, LinhaFixa(400, {{1, QStringLiteral("5")}}),
                                                     QStringLiteral("registro tipo \"5\" desconhecido"))) {
        // A new beneficiary for each variant, so titles or warnings from one read cannot make the
        // next one pass. The same five titles are expected each time, and an empty aviso means
        // that no particular warning is required.
        Sicoob outro;
        EXPECT_EQ(lerSicoob(outro, v.conteudo), t) << v.nome;
        EXPECT_TRUE(v.aviso.isEmpty() || outro.boleto.AvisosRetorno().join(u'\n').contains(v.aviso))
            << v.nome << ": " << outro.boleto.AvisosRetorno().join(u'\n');
    }

    // Each row replaces the header and the first title line. The beneficiary code is changed in
    // the header, the CNPJ and the agency in the title line, so checks on both kinds of line are
    // covered.
    const struct { const char *nome; QString linha1, linha2; const char *mensagem; } recusas[] = {
        {"outro código", headerSicoob(QStringLiteral("07654321")), detalheSicoob(QStringLiteral("02"), QStringLiteral("0000042")), "Código do beneficiário"},
        {"outro CNPJ", headerSicoob(), detalheSicoob(QStringLiteral("02"), QStringLiteral("0000042"), QStringLiteral("0000000000000"), QStringLiteral("000000"),
                                         QStringLiteral("11444777000161")), "CNPJ\\CPF"},
        {"outra agência", headerSicoob(), detalheSicoob(QStringLiteral("02"), QStringLiteral("0000042"), QStringLiteral("0000000000000"), QStringLiteral("000000"),
                                            QStringLiteral("11222333000181"), QStringLiteral("3070")), "Agencia: 3070"},
    };
    for (const auto &c : recusas) {
        Sicoob r;
        QStringList l = retornoPadraoSicoob();
        l[0] = c.linha1;
        l[1] = c.linha2;
        try {
            lerSicoob(r, Bytes(l));
            ADD_FAILURE() << c.nome;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.what();
        }
        // A refusal leaves the list empty, even though the other title lines in the file are good.
        EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);
    }
    // With LeCedenteRetorno the file's beneficiary is reported.
    Sicoob r;
    r.boleto.LeCedenteRetorno = true;
    QStringList l = retornoPadraoSicoob();
    // The same foreign code that was refused above. Now the file is read in full and its
    // beneficiary is kept apart, in CedenteDoArquivo, with the code still filled to eight digits.
    l[0] = headerSicoob(QStringLiteral("07654321"));
    EXPECT_EQ(lerSicoob(r, Bytes(l)).size(), 5);
    EXPECT_EQ(r.boleto.CedenteDoArquivo().CodigoCedente, "07654321");
    EXPECT_EQ(r.boleto.CedenteDoArquivo().Agencia, "3069");
}

TEST(Sicoob, CodeTables)
{
    Sicoob s;
    const RIDOzBancoClass &b = *s.boleto.Banco().BancoClass();
    // Code 99 counts as a refusal, while other codes such as 16 go to the general type.
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(3), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(16), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipo(21), toRetornoRecebimentoInstrucaoProtestar);
    // A type without a code of its own falls back to 02, the code of a confirmed entry. The
    // description must therefore not be looked up from that code alone.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoConcederDesconto), "02");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), QString::fromUtf8("02-CONFIRMAÇÃO ENTRADA TÍTULO"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaTransferenciaParaDesconto), "");
    // A member without a code of its own is not described as a confirmed entry.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoConcederDesconto), "");
    // Within a known occurrence, a reason missing from its table gets the generic text with its
    // number, as for 16 and 90; reason 0 gets it without a number. An occurrence with no reasons
    // here, such as protest with 1, gives an empty text.
    const struct { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoLiquidado, 9, "Comandada Banco"},
        {toRetornoLiquidado, 16, "16 - Outros Motivos"},
        {toRetornoRegistroRecusado, 90, "90 - Outros Motivos"},
        {toRetornoRegistroRecusado, 0, "Outros Motivos"},
        {toRetornoRegistroRecusado, 105, "Registro Rejeitado – Título já Liquidado"},
        {toRetornoDebitoTarifas, 20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
        {toRetornoProtestado, 1, ""},
    };
    for (const auto &m : motivos) EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
    // Not the reverse of the remittance: that writes 31 for toRemessaAlterarOutrosDados, but 31
    // reads back as the general type.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(7), toRemessaRegistrar);
}

TEST(Sicoob, Remessa240)
{
    Sicoob s;
    // Must come before the file is built, since the layout decides which records are written.
    s.boleto.LayoutRemessa = c240;
    s.boleto.Cedente().Convenio = QStringLiteral("7788");
    s.boleto.Cedente().Operacao = QStringLiteral("12");
    RIDOzTitulo &a = s.titulo(QStringLiteral("42"), "10.00");
    a.Sacado().Pessoa = pJuridica;                       // an 11-digit document is a person whatever this says
    // Two messages too long for segment R and a third one, to show how the text is divided between
    // R and S.
    a.Mensagem = QStringList{QString(100, u'a'), QString(100, u'b'), QString(50, u'c')};
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 11);
    a.setDiasDeProtesto(5);
    RIDOzTitulo &b = s.titulo(QStringLiteral("43"), "0.55");
    b.ValorMoraJuros = Valor("0.10");
    b.CodigoMoraJuros = cjTaxaMensal;
    b.EspecieDoc = QStringLiteral("FAT");
    const QStringList l = s.remessa(3);
    // Both titles get all four segments, P, Q, R and S, although the second has neither fine nor
    // message.
    ASSERT_EQ(l.size(), 2 + 8 + 2);
    for (int i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].size(), 240) << i;
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("75600000") + QString(9, u' ') + QStringLiteral("211222333000181") +
                                    QStringLiteral("7788").leftJustified(20) + QStringLiteral("03069500012345678900"));
    EXPECT_EQ(Pos(l[0], 158, 14), "000003" "081" "00000");
    EXPECT_EQ(Pos(l[1], 1, 17), "75600011R01  040 ");
    // The sequence runs from 1 to 8 across both titles, and k % 4 starts the letters again at P
    // for the second.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Pos(l[2 + k], 9, 6), QString::number(k + 1).rightJustified(5, u'0') + QString(QLatin1String("PQRS").at(k % 4)));
    const QString &p = l[2];
    const QString dv = s.boleto.Banco().CalcularDigitoVerificador(a);
    // The digit is taken from the bank class itself, so this checks where it is written, not how
    // it is worked out.
    EXPECT_EQ(Pos(p, 18, 35), QStringLiteral("030695") + QStringLiteral("0001234567890") + QStringLiteral(" ") +
                                  QStringLiteral("000000042") + dv + QStringLiteral("01014"));
    EXPECT_EQ(Pos(p, 58, 5), "10 22");
    // Without interest, the code, the date and the value are all zeros.
    EXPECT_EQ(Pos(p, 107, 35), QStringLiteral("02N02052024") + QStringLiteral("0") + QStringLiteral("00000000") + QString(15, u'0'));
    // Protest code 1 with 05 days comes first; further on, Operacao 12 is filled to ten digits.
    EXPECT_EQ(Pos(p, 221, 20), QStringLiteral("105") + QStringLiteral("0   09") + QStringLiteral("0000000012") + QStringLiteral(" "));
    EXPECT_EQ(Pos(l[3], 18, 16), "1000052998224725");
    // The fine's date is 11 May 2024, and 2% is written with two decimals as 200 over fifteen
    // digits.
    EXPECT_EQ(Pos(l[4], 66, 24), "211052024000000000000200");
    // Segment R takes the first 40 characters of the first two messages; segment S below carries
    // the same two at their full 100.
    EXPECT_EQ(Pos(l[4], 100, 80), QString(40, u'A') + QString(40, u'B'));
    const QString &seg = l[5];
    EXPECT_EQ(Pos(seg, 18, 201), QStringLiteral("3") + QString(100, u'A') + QString(100, u'B'));
    const QString &pb = l[6];
    EXPECT_EQ(Pos(pb, 107, 2), "18");
    // The monthly rate is written as 2, followed by eight zeros because no interest date was set.
    // The 0.10 after it becomes 10 with two decimals.
    EXPECT_EQ(Pos(pb, 118, 9), "200000000");
    EXPECT_EQ(Pos(pb, 127, 15), "000000000000010");
    // With no protest days the code changes to 3 and the days are 00.
    EXPECT_EQ(Pos(pb, 221, 3), "300");
    // Ten records are the eight segments plus the batch header and trailer. Then come two titles
    // and their sum in cents, 10.00 + 0.55 = 10.55.
    EXPECT_EQ(Pos(l[10], 1, 46), QStringLiteral("75600015") + QString(9, u' ') + QStringLiteral("000010") + QStringLiteral("000002") +
                                     QStringLiteral("00000000000001055"));
    EXPECT_EQ(Pos(l[11], 18, 12), "000001000012");
    // The titles keep their data and a second run is the same file.
    EXPECT_EQ(a.Sacado().Pessoa, pJuridica);
    // The monthly rate was turned into a code for the record only; the title's own code stays
    // empty.
    EXPECT_EQ(b.CodigoMora(), "");
    EXPECT_EQ(s.remessa(3), l);
}

// Four titles as pairs of T and U lines inside one batch. The agency and account that are checked
// against the beneficiary are in the file header, the CNPJ in both the file header and the batch
// header.
QStringList retorno240Sicoob()
{
    const QString h = LinhaFixa(240, {{1, QStringLiteral("75600000")}, {18, QStringLiteral("211222333000181")}, {53, QStringLiteral("03069")},
                                      {59, QStringLiteral("000123456789")}, {71, QStringLiteral("0")}, {73, QStringLiteral("PADARIA SAO JOAO")},
                                      {143, QStringLiteral("213052024")}, {158, QStringLiteral("000042")}});
    const QString lote = LinhaFixa(240, {{1, QStringLiteral("75600011T01")}, {18, QStringLiteral("2011222333000181")}, {200, QStringLiteral("14052024")}});
    // The nosso número has two zeros in front and a check digit behind; the reader is expected to
    // return only the seven digits between them. Reasons are passed as one string, two characters
    // each.
    const auto t = [](const QString &oc, const QString &nn, const QString &motivos) {
        return LinhaFixa(240, {{1, QStringLiteral("75600013")}, {14, QStringLiteral("T")}, {16, oc}, {38, QStringLiteral("00") + nn + QStringLiteral("1")},
                               {58, QStringLiteral("1NF") + nn}, {74, QStringLiteral("10052024000000000015075")}, {106, QStringLiteral("SEU") + nn},
                               {133, QStringLiteral("1000052998224725JOSE DA SILVA")}, {199, QStringLiteral("000000000000250")}, {214, motivos}});
    };
    // Has no number of its own: a U line belongs to the T line before it, so the order of the
    // pairs must be kept.
    const auto u = [](const QString &recebido, const QString &credito) {
        return LinhaFixa(240, {{1, QStringLiteral("75600013")}, {14, QStringLiteral("U")}, {93, recebido}, {138, QStringLiteral("13052024")}, {146, credito}});
    };
    // The W line after title 44 adds reason 48 to the 08 and 09 of its T line. The XX in that line
    // is not a reason and must disappear, just as the 00 of title 42 does.
    return {h, lote,
            t(QStringLiteral("02"), QStringLiteral("0000042"), QStringLiteral("00")), u(QStringLiteral("000000000000000"), QStringLiteral("00000000")),
            t(QStringLiteral("06"), QStringLiteral("0000043"), QStringLiteral("03")), u(QStringLiteral("000000000015175"), QStringLiteral("14052024")),
            t(QStringLiteral("03"), QStringLiteral("0000044"), QStringLiteral("0809XX")), u(QStringLiteral("000000000000000"), QStringLiteral("00000000")),
            LinhaFixa(240, {{1, QStringLiteral("75600013")}, {14, QStringLiteral("W")}, {16, QStringLiteral("03")}, {29, QStringLiteral("48")}}),
            t(QStringLiteral("77"), QStringLiteral("0000045"), QString()), u(QStringLiteral("000000000000000"), QStringLiteral("00000000")),
            LinhaFixa(240, {{1, QStringLiteral("75600015")}}), LinhaFixa(240, {{1, QStringLiteral("75699999")}})};
}

TEST(Sicoob, Retorno240)
{
    // Sets the layout before reading and then gives each title as one string, like the reader
    // helper for the 400 layout, but with the due date and the reasons and their descriptions
    // added.
    const auto ler240 = [](Sicoob &s, const QByteArray &conteudo) {
        s.boleto.LayoutRemessa = c240;
        LerRetornoBytes(s.boleto, conteudo);
        QStringList r;
        for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
            const RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
            r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.NumeroDocumento.trimmed(), t.SeuNumero,
                             t.Vencimento().toString(QStringLiteral("yyyy-MM-dd")), t.ValorRecebido.toString(2),
                             t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")),
                             t.MotivoRejeicaoComando.join(u','), t.DescricaoMotivoRejeicaoComando.join(u'|')}.join(u';');
        }
        return r;
    };
    Sicoob s;
    const QStringList t = ler240(s, Bytes(retorno240Sicoob()));
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], "0000042;toRetornoRegistroConfirmado;NF0000042;SEU0000042;2024-05-10;0.00;;;");
    EXPECT_EQ(t[1], QString::fromUtf8("0000043;toRetornoLiquidado;NF0000043;SEU0000043;2024-05-10;151.75;2024-05-14;03;Liquidação no Guichê de Caixa em Dinheiro"));
    EXPECT_EQ(t[2], QString::fromUtf8("0000044;toRetornoRegistroRecusado;NF0000044;SEU0000044;2024-05-10;0.00;;08,09,48;"
                                      "Nosso Número Inválido|Nosso Número Duplicado|CEP Inválido"));
    EXPECT_EQ(t[3], "0000045;toRetornoOutrasOcorrencias;NF0000045;SEU0000045;2024-05-10;0.00;;;");
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    EXPECT_EQ(s.boleto.DataCreditoLanc, Data(2024, 5, 14));
    // The account has twelve digits after the read, as in the header, although the fixture was
    // given nine.
    EXPECT_EQ(s.boleto.Cedente().Conta(), "000123456789");

    QStringList uAntes = retorno240Sicoob();
    // Puts a copy of the first U line before the first T line. It has no title to belong to, so it
    // must bring a warning and leave the four titles as they were.
    uAntes.insert(2, uAntes[3]);
    QList<VarianteRetorno> variantes = VariantesRetorno(retorno240Sicoob(), 3, LinhaFixa(240, {{1, QStringLiteral("75600013")}, {14, QStringLiteral("X")}}),
                                                        QStringLiteral("registro \"3X\" desconhecido"));
    variantes.append(VarianteRetorno{"U antes de um T", Bytes(uAntes), QStringLiteral("segmento U sem o seu segmento T")});
    for (const VarianteRetorno &v : variantes) {
        Sicoob outro;
        EXPECT_EQ(ler240(outro, v.conteudo), t) << v.nome;
        EXPECT_TRUE(v.aviso.isEmpty() || outro.boleto.AvisosRetorno().join(u'\n').contains(v.aviso)) << v.nome;
    }
    // Columns count from 1, so the replacement below subtracts 1. Each text is as long as the
    // field it covers, five digits of agency and twelve of account; a different length would shift
    // the rest of the line. They are plain ASCII, so strlen equals the number of characters.
    const struct { const char *nome; int posicao; const char *texto; const char *mensagem; } recusas[] = {
        {"outra agência", 53, "03070", "Agencia do arquivo 03070 inválida, config 3069"},
        {"outra conta", 59, "012345678901", "Conta do arquivo 012345678901 inválida"},
    };
    for (const auto &c : recusas) {
        Sicoob r;
        QStringList l = retorno240Sicoob();
        l[0].replace(c.posicao - 1, static_cast<int>(strlen(c.texto)), QLatin1String(c.texto));
        try {
            ler240(r, Bytes(l));
            ADD_FAILURE() << c.nome;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);
    }
    Sicoob r;
    QStringList l = retorno240Sicoob();
    // Index 18 is column 19, just after the type 2, where the fifteen-digit CNPJ starts. Only the
    // batch header is changed and the file header still matches, so the refusal has to come from
    // the batch.
    l[1].replace(18, 15, QStringLiteral("011444777000161"));
    EXPECT_THROW(ler240(r, Bytes(l)), Exception);
}

}  // namespace
