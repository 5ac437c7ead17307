// Unicred (091): slips of the fixture, the CNAB 400 and 240 remittances sliced by position (running
// numbers, counts equal to the records, no date for an empty discount date), returns of both layouts
// in their variants and the refusals of another beneficiary's file.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"

namespace {

// A field of a record by 1-based position and length.

struct UnicredUnicredrs {
    // The boleto component under test. The titles made by titulo() live in its list, so the
    // references taken from that list belong to this object.
    RIDOzBoleto b;
    UnicredUnicredrs()
    {
        // BoletoDoBanco hands back the Cedente by reference, and the values set here come back as
        // digits in the sliced records: agency 0101-5, account 1234567-8 and code 987654. Changing
        // one breaks position checks in both remittance tests and the comparison with the return
        // fixtures.
        RIDOzCedente &c = BoletoDoBanco(b, cobUnicredRS);
        c.setAgencia(QStringLiteral("0101"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("1234567"));
        c.ContaDigito = QStringLiteral("8");
        c.CodigoCedente = QStringLiteral("987654");
    }
    // Adds a title to the list and returns a reference to it, so a caller can change it
    // afterwards. The nn argument also names the document: "1" gives NF-1 and SEU-1. The CPF and
    // CEP are punctuated and the name is accented on purpose for the slices, which expect for
    // instance 12345678909 from 123.456.789-09.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("001"));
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
        t.Sacado().Complemento = QStringLiteral("ap 3");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Porto Alegre");
        t.Sacado().UF = QStringLiteral("RS");
        t.Sacado().CEP = QStringLiteral("90010-000");
        return t;
    }
    // Registration with messages, write-off, discount with and without its date, fixed and
    // percentage fines, interest, protest.
    void lote()
    {
        // The order of the four titles matters: a, w, d and p become list indexes 0 to 3, and the
        // tests find their records by counting from there. Only a has messages, which is why it
        // alone gets an extra record in CNAB 400.
        RIDOzTitulo &a = titulo("1", "150.75");
        a.Mensagem = {QStringLiteral("primeira linha"), QStringLiteral("segunda linha")};
        a.PercentualMulta = Decimal::fromString(u"2");
        a.CodigoMulta = cmPercentual;
        a.ValorMoraJuros = Valor("0.05");
        RIDOzTitulo &w = titulo("12345", "80.00");
        // Neither a fine nor a message is set here, so this title yields just P and Q in CNAB 240,
        // with no R segment between Q and the next P.
        w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        RIDOzTitulo &d = titulo("8", "1000.00");
        d.ValorDesconto = Valor("12.34");
        d.DataDesconto = Data(2024, 5, 5);
        d.CodigoDesconto = cdValorFixo;
        // With MultaValorFixo set, PercentualMulta holds an amount in reais and not a rate: 50
        // means R$ 50.00. On p the flag is left alone and 1.5 is a rate.
        d.MultaValorFixo = true;
        d.PercentualMulta = Decimal::fromString(u"50");
        RIDOzTitulo &p = titulo("6", "333.33");
        // Five days after the due date of 10 May. The records carry this difference as the two
        // digits 05, not the date itself.
        p.setDataProtesto(Data(2024, 5, 15));
        p.ValorDesconto = Valor("1.00");           // no discount date: zeros, not day zero of the calendar
        p.PercentualMulta = Decimal::fromString(u"1.5");  // a percentage of the value, in cents: 5.00
        p.OcorrenciaOriginal.Tipo = toRemessaNaoProtestar;
    }
};

TEST(UnicredRSBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*UnicredUnicredrs().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("unicredrs"));
    UnicredUnicredrs x;
    // Carteira 001, nosso número 1: document 010000000001, sum 8, digit 3; 12345 leaves remainder 1.
    const struct { const char *nn, *digito; } casos[] = {{"1", "3"}, {"12345", "0"}, {"8", "0"}};
    // Weights 2 to 7 run from the right over carteira 01 and the ten digits. For 1 the sum is 2 +
    // 6 = 8 and 11 - 8 = 3. For 12345 it is 56, remainder 1, where 11 - 1 = 10 does not fit one
    // digit and becomes 0. For 8 it is 22, remainder 0, also digit 0. The two zeros therefore
    // cover different branches.
    for (const auto &c : casos) EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo(c.nn, "1.00")), QLatin1String(c.digito)) << c.nn;
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(*x.b.ListadeBoletos()[0]), "01/0000000001-3");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do UNICRED");
    // Eleven digits against the ten that nosso número holds: the number is refused while the title
    // is being filled in, before any remittance is built.
    EXPECT_THROW(x.titulo("12345678901", "1.00"), Exception);
}

TEST(UnicredRSRemessa, Cnab400ByPosition)
{
    UnicredUnicredrs x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 17);
    // An assertion and not an expectation, because the fixed indexes up to l[6] below would run
    // past a shorter list.
    ASSERT_EQ(l.size(), 7);  // header, the first title and its message record, three titles, trailer
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // The running number counts each physical record, the message record included, so a
        // title's number is not its place in the list: the second title is record 4.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    EXPECT_EQ(Pos(l[0], 27, 20), "00000000000000987654");
    // Bank code, bank name padded to fifteen columns, then the date as day, month and two-digit
    // year.
    EXPECT_EQ(Pos(l[0], 77, 24), "091UNICRED        140524");
    // The last seven digits are the remittance number 17 passed to LinhasRemessa, zero-filled.
    EXPECT_EQ(Pos(l[0], 108, 10), "1130000017");
    const QString &a = l[1];
    // Reads as 1, 00101, 5, 000001234567, 8, 0, 001, 00101, 1234567, 8. Agency and account appear
    // twice, the account once in twelve columns and once in seven; the narrower one sets the limit
    // on the account's length.
    EXPECT_EQ(Pos(a, 1, 37), "1001015000001234567800010010112345678");
    EXPECT_EQ(Pos(a, 38, 25).trimmed(), "SEU-1");
    // Nosso número 1 ends in column 81 and its digit 3 stands in column 82, after the bank code
    // and zero filling.
    EXPECT_EQ(Pos(a, 63, 30), "09100000000000000013" "0000000000");
    EXPECT_EQ(Pos(a, 109, 2), "01");
    EXPECT_EQ(Pos(a, 111, 10), "NF-1      ");
    // Due date 100524 followed by thirteen digits of cents: 150.75 becomes 0000000015075.
    EXPECT_EQ(Pos(a, 121, 19), "1005240000000015075");
    // Document date 300424, then the four instruction columns 157 to 160, which are zeros because
    // this title has no protest date. The title p fills the same columns with 0605.
    EXPECT_EQ(Pos(a, 151, 10), "3004240000");
    EXPECT_EQ(Pos(a, 161, 13), "0000000000005");
    EXPECT_EQ(Pos(a, 174, 6), "000000");
    EXPECT_EQ(Pos(a, 193, 13), "0000000001300");
    // Person type 01, then the CPF without punctuation, zero-filled to the fourteen columns a CNPJ
    // would need.
    EXPECT_EQ(Pos(a, 219, 16), "0100012345678909");
    EXPECT_EQ(Pos(a, 235, 40).trimmed(), QString::fromUtf8("JOSé DA SILVA"));
    EXPECT_EQ(Pos(a, 275, 40).trimmed(), "RUA DAS FLORES 10");
    EXPECT_EQ(Pos(a, 315, 42), QStringLiteral("CENTRO      90010-00PORTO ALEGRE        RS"));
    const QString &m = l[2];
    EXPECT_EQ(Pos(m, 1, 1), "2");
    // The record opens with the second message; the first one is not repeated in these eighty
    // columns.
    EXPECT_EQ(Pos(m, 2, 80).trimmed(), "SEGUNDA LINHA");
    EXPECT_EQ(Pos(m, 367, 16), "0010010112345678") << "carteira, agency, account, digit";
    EXPECT_EQ(Pos(m, 383, 12), "000000000013") << "ten digits of nosso número zero-filled to eleven, and its digit";
    EXPECT_EQ(Pos(l[3], 109, 2), "02");
    const QString &d = l[4];
    // Discount date 050524 and 12.34 as 1234 cents. Date and amount are adjacent, so a date of the
    // wrong width would shift the amount.
    EXPECT_EQ(Pos(d, 174, 19), "0505240000000001234");
    const QString &p = l[5];
    EXPECT_EQ(Pos(p, 109, 2), "10") << "not protesting is its own command in CNAB 400";
    EXPECT_EQ(Pos(p, 157, 4), "0605");
    EXPECT_EQ(Pos(p, 174, 6), "000000") << "an empty discount date";
    EXPECT_EQ(Pos(l[6], 1, 394), QStringLiteral("9") + QString(393, u' '));

    // A second run, and a run after a failed one, give the same bytes; titles stay as given.
    const QByteArray primeira = x.b.MontarRemessa(17);
    EXPECT_EQ(x.b.MontarRemessa(17), primeira);
    // The failing title is the last in the list, so the error comes after the earlier titles have
    // been processed. Clearing its date makes x equal to a fresh y with the same five titles; any
    // state left over from the failed run would show as a difference in bytes.
    RIDOzTitulo &ruim = x.titulo("13", "1.00");
    ruim.setDataProtesto(Data(2024, 12, 31));  // 235 days do not fit the instruction's two digits
    EXPECT_THROW(x.b.MontarRemessa(17), Exception);
    ruim.setDataProtesto(TDateTime());
    UnicredUnicredrs y;
    y.lote();
    y.titulo("13", "1.00");
    EXPECT_EQ(x.b.MontarRemessa(17), y.b.MontarRemessa(17));
    // Checked after y has built its remittance: the fine code and the empty discount date must not
    // be rewritten in the titles while the records are made.
    EXPECT_EQ(y.b.ListadeBoletos()[2]->CodigoMulta, cmValorFixo);
    EXPECT_EQ(y.b.ListadeBoletos()[3]->DataDesconto, TDateTime());

    // A beneficiary whose slips the bank issues writes zeros for nosso número and digit; an account
    // that does not fit its seven digits is refused, not cut.
    UnicredUnicredrs banco;
    banco.b.Cedente().ResponEmissao = tbBancoEmite;
    banco.titulo("5", "1.00");
    EXPECT_EQ(Pos(LinhasRemessa(banco.b)[1], 68, 15), QString(15, u'0'));
    UnicredUnicredrs longa;
    // With the hyphen dropped, 1234567-9 has eight digits, one more than the seven-column account
    // field takes.
    longa.b.Cedente().setConta(QStringLiteral("1234567-9"));
    longa.titulo("5", "1.00");
    EXPECT_THROW(longa.b.MontarRemessa(1), Exception);
}

TEST(UnicredRSRemessa, Cnab240ByPosition)
{
    UnicredUnicredrs x;
    x.b.LayoutRemessa = c240;
    x.lote();
    // Both versions are set before the file is built and reappear in it as three digits: 081 in
    // the file header and 040 in the lot header.
    x.b.Banco().setLayoutVersaoArquivo(81);
    x.b.Banco().setLayoutVersaoLote(40);
    const QStringList l = LinhasRemessa(x.b, 3);
    // header, lot header, P Q R, P Q, P Q R, P Q R, lot trailer, file trailer
    ASSERT_EQ(l.size(), 15);
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 8), "09100000");
    EXPECT_EQ(Pos(l[0], 59, 14), "00000000987654");
    EXPECT_EQ(Pos(l[0], 103, 30).trimmed(), "UNICRED");
    EXPECT_EQ(Pos(l[0], 158, 14), "00000308100000");
    EXPECT_EQ(Pos(l[1], 14, 3), "040");
    EXPECT_EQ(Pos(l[1], 60, 14), "00000000987654");
    const QString letras = QStringLiteral("PQRPQPQRPQR");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(Pos(l[2 + i], 14, 1), letras.mid(i, 1)) << i;
        // Numbering starts at 1 with the first P and runs on across titles; the lot header is not
        // counted.
        EXPECT_EQ(Pos(l[2 + i], 9, 5), QString::number(i + 1).rightJustified(5, u'0')) << "running numbers " << i;
    }
    const QString &p = l[2];
    EXPECT_EQ(Pos(p, 1, 17), "0910001300001P 01");
    // Agency 00101 and digit 5, account in twelve columns and digit 8, a zero, then nosso número
    // in ten digits followed by its digit 3.
    EXPECT_EQ(Pos(p, 18, 31), "00101500000123456780" "00000000013");
    EXPECT_EQ(Pos(p, 57, 2), "00");
    EXPECT_EQ(Pos(p, 63, 38), QStringLiteral("NF-1           10052024") + QStringLiteral("000000000015075"));
    EXPECT_EQ(Pos(p, 107, 12), "N N300420241");
    EXPECT_EQ(Pos(p, 127, 24), "000000000000005000000000");
    // Column 221 and the two after it hold the protest code and its days: 300 without a protest
    // date here, 105 for the title p with its five days.
    EXPECT_EQ(Pos(p, 221, 19), "300    090000000000");
    const QString &q = l[3];
    EXPECT_EQ(Pos(q, 18, 16), "1000012345678909");
    // The complement is part of the address here and the letter case is kept, while the CNAB 400
    // detail has upper case and stops at the house number.
    EXPECT_EQ(Pos(q, 74, 40).trimmed(), "Rua das Flores 10 ap 3");
    EXPECT_EQ(Pos(q, 129, 8), "90010000");
    EXPECT_EQ(Pos(q, 154, 1), "0");
    EXPECT_EQ(Pos(l[4], 66, 1), "2");
    EXPECT_EQ(Pos(l[4], 75, 15), "000000000000200") << "2%";
    EXPECT_EQ(Pos(l[5], 16, 2), "02");
    const QString &d = l[7];
    // Discount code 1, the date with a four-digit year, then 1234 cents in fifteen columns. A
    // title without a discount has zeros in the code and date columns.
    EXPECT_EQ(Pos(d, 142, 24), QStringLiteral("1050520240") + QStringLiteral("00000000001234"));
    EXPECT_EQ(Pos(l[9], 66, 24), QStringLiteral("1") + QString(8, u' ') + QStringLiteral("000000000005000")) << "the fixed R$ 50.00 as held";
    EXPECT_EQ(Pos(l[10], 16, 2), "01") << "not protesting has no CNAB 240 command";
    EXPECT_EQ(Pos(l[10], 143, 8), "00000000");
    EXPECT_EQ(Pos(l[10], 221, 3), "105");
    EXPECT_EQ(Pos(l[12], 75, 15), "000000000000500") << "1.5% of R$ 333.33, to the cent";
    // Lot trailer: records of the lot, titles and their total; file trailer: records of the file.
    EXPECT_EQ(Pos(l[13], 18, 29), QStringLiteral("000013") + QStringLiteral("000004") + QStringLiteral("00000000000156408"));
    EXPECT_EQ(Pos(l[14], 24, 6), "000015");
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3));
}

QByteArray retornoUnicredrs(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("unicredrs")) + u'/' + QLatin1String(nome));
}

TEST(UnicredRSRetorno, Cnab400Fixture)
{
    // The two texts expected here are for an occurrence code and a record type that the reader
    // does not know; each names the line where it was found.
    ConferirVariantes<UnicredUnicredrs>(retornoUnicredrs("retorno400.ret"), {QStringLiteral("Linha 6: ocorrência 77 desconhecida"), QStringLiteral("Linha 3: registro tipo \"7\" desconhecido")});
    UnicredUnicredrs x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoUnicredrs("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando.value(0), "00-Ocorrencia aceita");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    // The bank is held as a number, so 091 compares as 91.
    EXPECT_EQ(l[1]->Liquidacao.Banco, 91);
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // A rejected title can bring several motives. Codes and descriptions are parallel lists in
    // file order, and 99, which has no text of its own, still gets an entry so that the two stay
    // aligned.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "44", "99"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({"02-Codigo do registro detalhe invalido", "44-Agencia cedente nao prevista", "99 - Outros Motivos"}));
    // The title stays in the list under the general type, so the count of four includes it.
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
}

TEST(UnicredRSRetorno, Cnab240Fixture)
{
    ConferirVariantes<UnicredUnicredrs>(retornoUnicredrs("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    UnicredUnicredrs x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoUnicredrs("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->Carteira(), "001");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-NF1");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"01", "45", "99"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("01 - Código do Banco Inválido"), "45-Nome Sacado nao informado", "99 - Outros Motivos"}));
    EXPECT_EQ(l[2]->ValorMoraJuros, Valor("1.00")) << "its own U, not the stray segment";
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
}

TEST(UnicredRSRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoUnicredrs("retorno400.ret"), r240 = retornoUnicredrs("retorno240.ret");
    // Trocar takes a line counted from 0 and a column counted from 1. Each case changes one field
    // by a text of the field's own width. CNAB 400 has the agency and account altered in the first
    // detail record, CNAB 240 in the file header.
    ConferirRecusas<UnicredUnicredrs>({
        {"outro banco", Trocar(r400, 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 1, 26, "0999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 1, 30, "9999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r400, 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
        {"outro banco 240", Trocar(r240, 0, 1, "001"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência 240", Trocar(r240, 0, 53, "00999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código 240", Trocar(r240, 0, 59, "00000000999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ 240", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
    UnicredUnicredrs x;
    // With this flag the differing code 111 is no refusal: the Cedente takes the file's code, in
    // all twenty digits with its leading zeros, and a notice records it.
    x.b.LeCedenteRetorno = true;
    x.b.Cedente().CodigoCedente = QStringLiteral("111");
    ASSERT_EQ(LerRetornoDe(x.b, r400), QString());
    EXPECT_EQ(x.b.Cedente().CodigoCedente, "00000000000000987654");
    EXPECT_TRUE(x.b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Cedente tomado do arquivo"))) << x.b.AvisosRetorno().join(u'\n');
}

TEST(UnicredRSCodigos, CommandsOccurrencesAndMotives)
{
    UnicredUnicredrs x;
    RIDOzBanco &b = x.b.Banco();
    const RIDOzBancoClass &bc = *b.BancoClass();
    x.b.LayoutRemessa = c240;
    // The same command has a code per layout, 25 here and 18 after the switch to c400, so
    // LayoutRemessa must be set before the call.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtestoBaixa), "25");
    // No CNAB 240 code of its own: the command falls back to 01, registration. In CNAB 400 it has
    // 08.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarNumeroControle), "01");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 0), "00-Ocorrencia aceita");
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 27), QString::fromUtf8("27–Valor de juros inválido"));
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 4), "04 - Outros Motivos");
    // A settlement has no motive table, so the result is empty and not the "Outros Motivos" text
    // that an unknown code gets for a rejection.
    EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 4), QString());
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtestoBaixa), "18");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarNumeroControle), "08");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarDadosPagador), "01");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(22), toRemessaTransfCessaoCreditoIDProd10);
    // Reading a code is not the inverse of writing it: 10 is written for toRemessaNaoProtestar but
    // reads as registration.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(10), toRemessaRegistrar);
    EXPECT_EQ(b.CodOcorrenciaToTipo(24), toRetornoEntradaRejeitaCEPIrregular);
    EXPECT_EQ(b.CodOcorrenciaToTipo(98), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoBaixaRejeitada), "27");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoEmCartorio), QString::fromUtf8("15-Liquidação em Cartório"));
    // Codes are passed as text here, so letters such as AB are possible. Separators differ between
    // entries and the whole text is compared, so making them uniform would break these rows.
    const struct { RIDOzTipoOcorrencia tipo; const char *codigo, *texto; } motivos[] = {
        {toRetornoBaixaRejeitada, "77", "70-Transferencia para desconto nao permitido para a carteira"},
        {toRetornoBaixadoViaArquivo, "10", "10=Baixa comandada pelo cliente"},
        {toRetornoBaixaRejeitada, "08", "08 - Outros Motivos"},
        {toRetornoVencimentoAlterado, "05", "05 - Outros Motivos"},
        {toRetornoLiquidado, "AB", ""},
    };
    for (const auto &m : motivos) EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(m.tipo, QLatin1String(m.codigo)), QString::fromUtf8(m.texto)) << m.codigo;
}

}  // namespace
