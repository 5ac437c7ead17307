// Banco do Brasil: widths and full nosso número by convênio, the fixture's slips, CNAB 240 and 400
// remittances by position (running sequences with e-mail titles, instructions and protest days, the
// fine record), and the return readers of both layouts.
#include "banking/fixture_banco.h"
#include "banking/banks/bancobrasil.h"

namespace {

// Holds one component set up for Banco do Brasil with a complete beneficiary. The expected texts
// of the remittance tests are built from these values: agency 3333-4, account 5555-6, convênio
// 123456 and modalidade 19.
struct BBBrasil {
    RIDOzBoleto b;
    // The convênio is the parameter because it decides the width of the nosso número. An empty one
    // is accepted here and fails later, when a title receives its number.
    explicit BBBrasil(const char *convenio = "123456")
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobBancoDoBrasil);
        c.setAgencia(QStringLiteral("3333"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("5555"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QString::fromLatin1(convenio);
        c.Modalidade = QStringLiteral("19");
    }
    // Adds a title to the component's list and returns it by reference, so a test can go on
    // changing it before the remittance is built. The due date of 10/05/2024 is the base from
    // which the protest days are counted.
    RIDOzTitulo &titulo(const char *carteira, const char *nn, const char *valor = "150.75")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        // The carteira goes in before the nosso número, since the width of the number depends on
        // both the convênio and the carteira.
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("DOC") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Campinas");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("13010-050");
        t.Sacado().Email = QStringLiteral("jose@example.com");
        return t;
    }
};

TEST(BancoBrasilBoleto, FixtureWidthsAndFields)
{
    ConferirRegistrosDeclarados(*BBBrasil().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("bancobrasil"));

    // The width depends on three things together: with convênio 123456 and carteira 16, a number
    // of 11 digits gives 17 while one of 10 digits gives 11, and the same convênio gives 5 for
    // carteira 17 with a short number.
    struct Caso { const char *convenio, *carteira, *nn; int largura; } casos[] = {
        {"1234", "18", "1", 7}, {"123456", "16", "12345678901", 17}, {"123456", "16", "1234567890", 11},
        {"123456", "17", "1", 5}, {"123456", "11", "1", 11}, {"12345", "11", "1", 5}, {"1234567", "17", "1", 10},
        {"1234567", "18", "12345678901", 17}, {"12345678", "11", "1", 10},
    };
    for (const Caso &c : casos) {
        BBBrasil x(c.convenio);
        EXPECT_EQ(x.b.Banco().CalcularTamMaximoNossoNumero(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nn), QString()), c.largura)
            << c.convenio << " " << c.carteira << " " << c.nn;
    }
    BBBrasil x;
    // Without a modalidade the field is the bare carteira, with no separator left behind.
    x.b.Cedente().Modalidade.clear();
    EXPECT_EQ(x.b.Banco().MontarCampoCarteira(x.titulo("18", "1")), "18");
    BBBrasil sem("");
    RIDOzTitulo &t = *sem.b.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("17"));
    // The refusal comes from setting the number, not from building a file. ADD_FAILURE makes the
    // test fail if the setter returns normally, since the catch block would then be skipped.
    try {
        t.setNossoNumero(QStringLiteral("1"));
        ADD_FAILURE() << "sem convênio";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    }
    // In API mode no digit of agency or account is asked for.
    sem.b.Banco().setTipoCobranca(cobBancoDoBrasilAPI);
    sem.b.Cedente().AgenciaDigito.clear();
    EXPECT_NO_THROW(sem.b.EhObrigatorioAgenciaDV());
    // The digit is still empty, so going back to the ordinary collection type is what makes the
    // same call throw.
    sem.b.Banco().setTipoCobranca(cobBancoDoBrasil);
    EXPECT_THROW(sem.b.EhObrigatorioAgenciaDV(), Exception);
}

TEST(BancoBrasilRemessa, Cnab240ByPositionWithEmailTitles)
{
    BBBrasil x;
    x.b.LayoutRemessa = c240;
    RIDOzTitulo &a = x.titulo("17", "77");
    // The e-mail delivery is what adds segment S. The first and third titles have it and the
    // second has not, which gives PQRS, PQR and PQRS.
    a.CarteiraEnvio = tceBancoEmail;
    a.EspecieDoc = QStringLiteral("NP");
    a.ValorMoraJuros = Valor("0.10");
    a.DataMoraJuros = Data(2024, 5, 11);
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 11);
    a.Mensagem = {QStringLiteral("Não receber após 30 dias")};
    RIDOzTitulo &w = x.titulo("17", "78", "80.00");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    RIDOzTitulo &p = x.titulo("17", "79", "300.00");
    p.setDiasDeProtesto(5);
    p.CarteiraEnvio = tceBancoEmail;
    x.b.Banco().setLayoutVersaoArquivo(84);
    const QStringList l = LinhasRemessa(x.b, 9);
    // header, lot header, PQRS, PQR, PQRS, lot trailer, file trailer
    ASSERT_EQ(l.size(), 15);
    // Indexes given to mid start at 0 while CNAB positions start at 1, so mid(163, 3) reads
    // positions 164 to 166.
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(l[0].mid(163, 3), "084");
    EXPECT_EQ(l[1].mid(13, 3), "043");
    // After the 2 and the CNPJ comes the convênio padded to nine digits, 000123456. Further on, 17
    // is the carteira and 019 the modalidade 19 on three digits, with two blanks completing the 35
    // characters.
    EXPECT_EQ(l[0].mid(17, 35), "211222333000181000123456001417019  ");
    EXPECT_EQ(l[0].mid(72, 30).trimmed(), "PADARIA SAO JOAO LTDA");
    const QString letras = QStringLiteral("PQRSPQRPQRS");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(l[2 + i].mid(13, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::number(i + 1).rightJustified(5, u'0')) << "running sequence " << i;
    }
    const QString &pa = l[2];
    // The text splits into 01 for the command, 03333 and 4 for the agency, 000000005555 and 6 for
    // the account: 2 + 5 + 1 + 12 + 1 = 21 characters.
    EXPECT_EQ(pa.mid(15, 21), "010333340000000055556");
    // Convênio 123456, number 00077 and digit 7 make 12 characters, and blanks fill the field up
    // to 20.
    EXPECT_EQ(pa.mid(37, 20), "123456000777        ") << "a 6-digit convênio's number carries its digit";
    EXPECT_EQ(pa.mid(57, 5), "71122") << "carteira 17 of class 1 gives 7; the client emits";
    EXPECT_EQ(pa.mid(106, 3), "12N");
    // Interest of 0.10 from 11/05/2024 becomes 1, the date 11052024 and the amount on 15 digits
    // with two implied decimals, ending in 010.
    EXPECT_EQ(pa.mid(117, 24), "111052024000000000000010");
    EXPECT_EQ(pa.mid(220, 7), "3000   ");
    const QString &ra = l[4];
    // The fine of 2 percent uses the same shape in segment R: 2, the date, and 200 for 2.00.
    EXPECT_EQ(ra.mid(65, 24), "211052024000000000000200");
    EXPECT_EQ(ra.mid(99, 40).trimmed(), QString::fromUtf8("Não receber após 30 dias"));
    EXPECT_EQ(l[5].mid(17, 30).trimmed(), "800jose@example.com");
    EXPECT_EQ(l[6].mid(15, 2), "02");
    EXPECT_EQ(l[9].mid(220, 3), "105");
    // The lot counts its 11 segments plus its own header and trailer, 13 in all; the file trailer
    // adds the two file records and gives 15.
    EXPECT_EQ(l[13].mid(17, 6), "000013");
    EXPECT_EQ(l[14].mid(23, 6), "000015");
    // Titles as given: species and interest code untouched.
    EXPECT_EQ(a.EspecieDoc, "NP");
    EXPECT_EQ(a.CodigoMora(), QString());
    // Building twice must give the same file, so running sequences have to start again and the
    // titles must not keep changes made while writing.
    EXPECT_EQ(x.b.MontarRemessa(9), x.b.MontarRemessa(9));
}

TEST(BancoBrasilRemessa, Cnab400InstructionsAndFineRecord)
{
    BBBrasil x;
    RIDOzTitulo &a = x.titulo("17", "77");
    // Two equal instructions of 00 are accepted, unlike the pair of 09 at the end of this test,
    // which is refused.
    a.Instrucao1 = QStringLiteral("00");
    a.Instrucao2 = QStringLiteral("00");
    RIDOzTitulo &q = x.titulo("17", "78");
    // Four days after the due date. This is written as instruction 04 in the first pair of digits,
    // with the days field at index 391 left blank.
    q.setDataProtesto(Data(2024, 5, 14));
    RIDOzTitulo &d = x.titulo("17", "79");
    // Ten days after the due date. This uses the other form: 06 in the second pair of digits and
    // the count 10 at index 391.
    d.setDataProtesto(Data(2024, 5, 20));
    d.PercentualMulta = Decimal::fromString(u"2.5");
    d.DataMulta = Data(2024, 5, 11);
    RIDOzTitulo &w = x.titulo("17", "80");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.ValorDesconto = Valor("5.00");
    w.DataDesconto = Data(1999, 12, 1);
    const QStringList l = LinhasRemessa(x.b);
    // header, detail+fine x3, the write-off's detail alone, trailer
    ASSERT_EQ(l.size(), 9);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // Agency 3333 and digit 4, account 00005555 and digit 6, then convênio 123456: 4 + 1 + 8 + 1 +
    // 6 = 20 characters.
    EXPECT_EQ(l[0].mid(26, 20), "33334000055556123456");
    EXPECT_EQ(l[0].mid(76, 18), "001BANCO DO BRASIL");
    const QString &a1 = l[1];
    EXPECT_EQ(a1.mid(0, 37), "1021122233300018133334000055556123456");
    // Eleven characters of convênio and number, 123456 and 00077, followed by the check digit 7.
    EXPECT_EQ(a1.mid(62, 12), "12345600077" + QString(u'7').left(1));
    EXPECT_EQ(a1.mid(85, 3), "019");
    EXPECT_EQ(a1.mid(106, 4), "1701");
    EXPECT_EQ(a1.mid(147, 3), "01N");
    EXPECT_EQ(a1.mid(156, 4), "0000");
    EXPECT_EQ(a1.mid(274, 40).trimmed(), "RUA DAS FLORES, 10,");
    EXPECT_EQ(a1.mid(391, 2), "  ");
    // A title without a fine still gets its second record, with 9 as the code and zeros for the
    // date.
    EXPECT_EQ(l[2].left(10), "5999000000");
    EXPECT_EQ(l[3].mid(156, 4), "0400");
    EXPECT_EQ(l[3].mid(391, 2), "  ");
    EXPECT_EQ(l[5].mid(156, 4), "0006");
    EXPECT_EQ(l[5].mid(391, 2), "10");
    // With a fine the code is 2, the date has a two-digit year, 110524, and 2.5 percent is 250 on
    // twelve digits.
    EXPECT_EQ(l[6].left(22), "5992110524000000000250");
    EXPECT_EQ(l[7].mid(108, 2), "02");
    // The discount date of the write-off is expected as 777777, not as the title's 1999 date in
    // figures.
    EXPECT_EQ(l[7].mid(173, 6), "777777");
    EXPECT_EQ(l[8].left(1), "9");
    // Instructions as given.
    EXPECT_EQ(a.Instrucao1, "00");

    BBBrasil e;
    RIDOzTitulo &t = e.titulo("17", "1");
    t.Instrucao1 = QStringLiteral("09");
    t.Instrucao2 = QStringLiteral("09");
    try {
        // Setting the equal instructions raises nothing; the check runs when the remittance is
        // built.
        e.b.MontarRemessa(1);
        ADD_FAILURE() << "instruções iguais";
    } catch (const Exception &ex) {
        EXPECT_EQ(ex.Message(), QString::fromUtf8("A Instrução1 não pode ser igual a Instrução2."));
    }
}

TEST(BancoBrasilRemessa, BankNumbersTheTitle)
{
    // With the bank issuing, a zero number is written without the convênio in front of it: 20
    // zeros in CNAB 240, and 11 zeros with a blank digit in CNAB 400. The same component serves
    // both layouts, as the layout is read when the file is built.
    BBBrasil x;
    x.b.Cedente().ResponEmissao = tbBancoEmite;
    x.titulo("17", "0");
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(LinhasRemessa(x.b)[2].mid(37, 20), QString(20, u'0'));
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(LinhasRemessa(x.b)[1].mid(62, 12), QString(11, u'0') + u' ');
}

QByteArray retornoBrasil(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("bancobrasil")) + u'/' + QLatin1String(nome));
}

TEST(BancoBrasilRetorno, Cnab400Fixture)
{
    // The expected messages name the line and the cause of what could not be recognised. None of
    // them stops the reading: the same file is read below with an empty failure text and five
    // titles.
    ConferirVariantes<BBBrasil>(retornoBrasil("retorno400.ret"),
                             {QStringLiteral("Linha 5: motivo \"AB\""), QStringLiteral("Linha 6: registro tipo \"8\" desconhecido"), QStringLiteral("Linha 7: ocorrência 99 desconhecida")});
    BBBrasil x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBrasil("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->Carteira(), "12");
    // The width differs inside one file: this number comes back with five digits and the next
    // title's with eleven, convênio included.
    EXPECT_EQ(l[0]->NossoNumero(), "00077");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->NossoNumero(), "12345600005");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->CodigoLiquidacao, "6");
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("33-Nosso número já existente")});
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList());
    // A title with an occurrence outside the bank's codes is kept in the list under the general
    // type, not dropped.
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);

    BBBrasil sete("1234567");
    ASSERT_EQ(LerRetornoDe(sete.b, retornoBrasil("retorno400-convenio7.ret")), QString());
    ASSERT_EQ(sete.b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(sete.b.ListadeBoletos()[0]->NossoNumero(), "0000000042");
    EXPECT_EQ(sete.b.ListadeBoletos()[0]->MotivoRejeicaoComando, QStringList{"AB"});
    // The configured convênio 1 is deliberately unlike the file's. With LeCedenteRetorno set
    // before the read, the file's 1234567 decides the width and the number again has ten digits.
    BBBrasil lido("1");
    lido.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(lido.b, retornoBrasil("retorno400-convenio7.ret")), QString());
    EXPECT_EQ(lido.b.CedenteDoArquivo().Convenio, "1234567");
    EXPECT_EQ(lido.b.ListadeBoletos()[0]->NossoNumero(), "0000000042");
}

TEST(BancoBrasilRetorno, Cnab240Fixture)
{
    ConferirVariantes<BBBrasil>(retornoBrasil("retorno240.ret"),
                             {QStringLiteral("Linha 8: registro \"3Y\" desconhecido")});
    BBBrasil x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoBrasil("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000077");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorPago, Valor("150.75"));
    // The amount received exceeds the amount paid by 1.00, so the two fields cannot be swapped
    // unnoticed.
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->CodigoLiquidacao, "01");
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"A1", "03"}));
    // Descriptions follow the order of the codes, A1 and then 03. Using value() returns an empty
    // text when an entry is absent, so a short list fails the comparison without an out-of-range
    // access.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(0), QString::fromUtf8("Rejeição da alteração do número controle do participante"));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(1), "03 - Outros Motivos");
}

TEST(BancoBrasilRetorno, Cnab240WithTheFilesBeneficiary)
{
    // With LeCedenteRetorno the titles are read by the file's convênio (positions and widths), whatever
    // the configured one is, and the file's beneficiary is taken over after the read.
    for (const char *configurado : {"", "1234567", "1234"}) {
        BBBrasil x(configurado);
        x.b.LeCedenteRetorno = true;
        ASSERT_EQ(LerRetornoDe(x.b, retornoBrasil("retorno240.ret")), QString()) << configurado;
        const TListadeBoletos &l = x.b.ListadeBoletos();
        ASSERT_EQ(l.Count(), 3) << configurado;
        EXPECT_EQ(l[0]->NossoNumero(), "00000000077") << configurado;
        EXPECT_EQ(x.b.Cedente().Convenio, "123456") << "33-41 without its leading zeros";
        EXPECT_EQ(x.b.Cedente().Agencia(), "3333");
        EXPECT_EQ(x.b.Cedente().AgenciaDigito, "4");
        // The account keeps the twelve digits of the file, while the convênio above loses its
        // leading zeros.
        EXPECT_EQ(x.b.Cedente().Conta(), "000000005555");
        EXPECT_EQ(x.b.Cedente().ContaDigito, "6");
        EXPECT_EQ(x.b.Cedente().Nome, "PADARIA SAO JOAO LTDA");
        EXPECT_TRUE(x.b.AvisosRetorno().join(u'\n').contains(QStringLiteral("Cedente tomado do arquivo"))) << configurado;
    }
    // Without it the configured convênio rules, and an empty one is asked for by name.
    BBBrasil sem("");
    EXPECT_TRUE(LerRetornoDe(sem.b, retornoBrasil("retorno240.ret")).contains(QString::fromUtf8("requer que o Convênio do Cedente seja informado")));
    // The refusal must leave no title behind in the list.
    EXPECT_EQ(sem.b.ListadeBoletos().Count(), 0);
    BBBrasil configurado;
    ASSERT_EQ(LerRetornoDe(configurado.b, retornoBrasil("retorno240.ret")), QString());
    EXPECT_EQ(configurado.b.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda")) << "the beneficiary stays as configured";
    // The file's beneficiary is available separately even when it is not taken over.
    EXPECT_EQ(configurado.b.CedenteDoArquivo().Convenio, "123456");
}

TEST(BancoBrasilRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoBrasil("retorno400.ret"), r240 = retornoBrasil("retorno240.ret");
    // Starting from files that read well, one header field is overwritten in each case, so the
    // refusal can be traced to that field. The last text is the part of the message expected for
    // it.
    ConferirRecusas<BBBrasil>({
        {"outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 0, 32, "00009999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
}

}  // namespace
