// Santander: the fixture's slips, digits and species by layout, protest rules on copies of the
// instructions, CNAB 240 and 400 remittances by position and both return readers.
#include "banking/fixture_banco.h"
#include "banking/banks/bancosantander.h"

namespace {

// Builds a fresh set of titles and a configured beneficiary for each use. The readers and builders
// under test can change both, so the tests construct a new one wherever leftover state would
// matter.
struct SantanderSantander {
    RIDOzBoleto b;
    SantanderSantander()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobSantander);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("123"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoCedente = QStringLiteral("1234567");
        c.CodigoTransmissao = QStringLiteral("12340012345678");
        c.Modalidade = QStringLiteral("101");
        c.Cidade = QStringLiteral("SAO PAULO");
        c.CEP = QStringLiteral("01310-100");
    }
    // The number also ends the document number, so "12345" gives DOC12345. The title is created
    // inside b's list, so b must outlive the reference returned here.
    RIDOzTitulo &titulo(const char *nn, const char *valor = "150.75")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("101"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("DOC") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().CEP = QStringLiteral("13010-050");
        return t;
    }
};

TEST(SantanderBoleto, FixtureDigitsSpeciesAndCarteira)
{
    ConferirRegistrosDeclarados(*SantanderSantander().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("santander"));
    SantanderSantander x;
    RIDOzTitulo &t = x.titulo("123456789012");
    RIDOzBancoClass &b = *x.b.Banco().BancoClass();
    x.b.LayoutRemessa = c240;
    // With weights 2 to 9 from the right, restarting after 9, the twelve digits of 123456789012
    // sum to 272. The remainder by 11 is 8, and 11 - 8 gives 3.
    EXPECT_EQ(b.CalcularDigitoVerificador(t), "3");
    t.EspecieDoc = QStringLiteral("DM");
    EXPECT_EQ(b.DefineEspecieDoc(t), "02");
    t.EspecieDoc = QStringLiteral(" 02");
    // A species code with a leading blank is refused in the 240 layout instead of being trimmed
    // into a valid one.
    EXPECT_THROW(b.DefineEspecieDoc(t), Exception);
    x.b.LayoutRemessa = c400;
    // Same number, other layout. Only the last seven digits, 6789012, count here: they sum to 197,
    // the remainder by 11 is 10, and 11 - 10 gives 1.
    EXPECT_EQ(b.CalcularDigitoVerificador(t), "1");
    t.EspecieDoc = QStringLiteral("XX");
    // In the 400 layout an unknown species goes through unchanged.
    EXPECT_EQ(b.DefineEspecieDoc(t), "XX");
    // Carteira 4 prints as 102 and writes as 4; the title keeps its own.
    t.setCarteira(QStringLiteral("4"));
    EXPECT_EQ(x.b.Banco().MontarCampoCarteira(t), "102");
    (void)x.b.Banco().MontarCodigoBarras(t);
    // Read after the barcode was built, so a builder that swapped in 102 and left it there would
    // fail. The setter's "4" reads back filled to three places.
    EXPECT_EQ(t.Carteira(), "004");
    // DefineCarteira is called through the concrete class. The cast has no runtime check and holds
    // only because the fixture selects cobSantander.
    const auto &s = static_cast<const RIDOzBancoSantander &>(b);
    EXPECT_EQ(s.DefineCarteira(t), "4");
    t.setCarteira(QStringLiteral("101"));
    EXPECT_EQ(s.DefineCarteira(t), "5");
    x.b.Cedente().ResponEmissao = tbBancoEmite;
    // Who issues the slip matters too: the same carteira 101 that gave 5 gives 1 once the bank
    // issues it.
    EXPECT_EQ(s.DefineCarteira(t), "1");
    x.b.Configuracoes.WebService.VersaoDF = QStringLiteral("V1");
    // With this service version the box shows the bare twelve digits, with no check digit after
    // them.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "123456789012");
}

TEST(SantanderCodigos, ByLayout)
{
    SantanderSantander x;
    RIDOzBanco &b = x.b.Banco();
    // The layout is read on each call, so one bank object answers from either table as the setting
    // changes. Code 17 below means two different occurrences.
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "10");
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoLiquidadoAposBaixaOuNaoRegistro);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), QString::fromUtf8("24-Retirada de Cartório/Manutenção em Carteira"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 3), "Codigo do segmento invalido");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 66), QString());
    // This occurrence gets a generic text with the reason number in front, while reason 66 of a
    // refusal above gives an empty text. The 400 layout fills that number to three places, as in
    // "023".
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaAutomatica, 5), "05 - Outros Motivos");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloDDAReconhecidoPagador), QString::fromUtf8("51-Título DDA Reconhecido Pelo Sacado"));
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaConcederDesconto), "01");
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRetiradoDeCartorio), QString::fromUtf8("22-Tít. Retirado de Cartório"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), QString::fromUtf8("02-Entrada Tít.Confirmada"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoChequeDevolvido), QString()) << "a member without a code of its own";
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 23), "023 - Outros Motivos");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), "001-NOSSO NUMERO NAO NUMERICO");
}

TEST(SantanderRemessa, Cnab240RunningSequences)
{
    SantanderSantander x;
    x.b.LayoutRemessa = c240;
    // The PIX key belongs to the beneficiary, so each registered title gets a Y segment; the
    // write-off has none.
    x.b.Cedente().PIX.TipoChavePIX = tchEmail;
    x.b.Cedente().PIX.Chave = QStringLiteral("pix@padaria.com.br");
    RIDOzTitulo &a = x.titulo("12345");
    // The fine is what brings in segment R, which the third title, having no fine, goes without.
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataMulta = Data(2024, 5, 11);
    a.Mensagem = {QStringLiteral("linha um")};
    a.setTipoDiasProtesto(diUteis);
    a.setDiasDeProtesto(5);
    RIDOzTitulo &w = x.titulo("12346");
    // A write-off request is sent as a lone P segment, with no payer or message segments.
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    x.titulo("12347");
    const QStringList l = LinhasRemessa(x.b, 4);
    // headers, PQRYS, P, PQYS, trailers
    ASSERT_EQ(l.size(), 2 + 5 + 1 + 4 + 2);
    for (const QString &r : l) EXPECT_EQ(r.size(), 240);
    // Counted from index 16: the type 2, the CNPJ filled to fifteen digits, a blank, then the
    // fourteen digits of the transmission code.
    EXPECT_EQ(l[0].mid(16, 31), QStringLiteral("2") + QStringLiteral("011222333000181") + QStringLiteral(" 12340012345678"));
    const QString letras = QStringLiteral("PQRYSPPQYS");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(l[2 + i].mid(13, 1), letras.mid(i, 1)) << i;
        // Numbers run on from title to title, 1 to 10 here. Restarting at each P would fail from
        // the sixth segment on.
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::number(i + 1).rightJustified(5, u'0')) << "running sequence " << i;
    }
    const QString &p = l[2];
    // Agency 1234 and digit 5, then account 000000123 with digit 9, written twice.
    EXPECT_EQ(p.mid(17, 25), "1234500000012390000001239");
    // Twelve digits and the check digit: 5x2 + 4x3 + 3x4 + 2x5 + 1x6 = 50, the remainder by 11 is
    // 6, and 11 - 6 gives 5.
    EXPECT_EQ(p.mid(44, 13), "0000000123455");
    EXPECT_EQ(p.mid(220, 4), "2052");
    EXPECT_EQ(a.Instrucao1, QString()) << "the title keeps its instructions";
    EXPECT_EQ(l[4].mid(99, 80).trimmed(), "linha um");
    EXPECT_EQ(l[5].mid(80, 20).trimmed(), "4pix@padaria.com.br");
    EXPECT_EQ(l[7].mid(15, 2), "02");
    // The batch trailer counts its ten segments plus the batch header and itself, 12. The file
    // trailer below counts all 14 lines.
    EXPECT_EQ(l[12].mid(17, 6), "000012");
    EXPECT_EQ(l[13].mid(23, 6), "000014");

    // An agency without its digit is refused, never shifted into one ("1234" as "0123"-"4").
    SantanderSantander s;
    s.b.LayoutRemessa = c240;
    s.b.Cedente().AgenciaDigito.clear();
    s.titulo("1");
    EXPECT_THROW(s.b.MontarRemessa(1), Exception);
}

TEST(SantanderRemessa, Cnab400ByPosition)
{
    SantanderSantander x;
    RIDOzTitulo &a = x.titulo("12345", "100.10");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.Mensagem = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    RIDOzTitulo &p = x.titulo("12346", "0.90");
    p.setDataProtesto(Data(2024, 5, 20));
    p.Instrucao1 = QStringLiteral("02");
    const QStringList l = LinhasRemessa(x.b);
    // Header, first title, one extra record for each of its three messages, second title and
    // trailer make 7.
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(l[0].mid(26, 20), "00000012340012345678");
    // The header fills the transmission code with zeros on the left, the title record on the
    // right.
    EXPECT_EQ(l[1].mid(17, 20), "12340012345678000000");
    // Seven digits and the check digit, where the 240 layout has room for twelve and the digit.
    EXPECT_EQ(l[1].mid(62, 8), "00123455");
    // The 4 goes before the fine, and 0200 is 2% with two decimals.
    EXPECT_EQ(l[1].mid(77, 5), "40200");
    EXPECT_EQ(l[1].mid(107, 3), "501");
    EXPECT_EQ(l[1].mid(142, 7), "1234501");
    EXPECT_EQ(l[1].mid(381, 4), " I39");
    EXPECT_EQ(l[2].left(1), "2");
    EXPECT_EQ(l[2].mid(49, 50).trimmed(), "UM");
    EXPECT_EQ(l[4].mid(49, 50).trimmed(), "TRES");
    // The title already uses its first instruction, so the protest code 06 takes the second place.
    // It is set only for the record: Instrucao2 on the title is still empty afterwards.
    EXPECT_EQ(l[5].mid(156, 4), "0206");
    // Days from the due date, 10 May, to the protest date, 20 May.
    EXPECT_EQ(l[5].mid(391, 2), "10");
    EXPECT_EQ(p.Instrucao2, QString());
    // Seven lines in the file, then the sum of the titles in cents: 100.10 + 0.90 = 101.00.
    EXPECT_EQ(l[6].mid(0, 20), QStringLiteral("9000007") + QStringLiteral("0000000010100"));
}

// Returns raw bytes, not text, so the tests can replace fields by column before any decoding.
QByteArray retornoSantander(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("santander")) + u'/' + QLatin1String(nome));
}

TEST(SantanderRetorno, Cnab400Fixture)
{
    ConferirVariantes<SantanderSantander>(retornoSantander("retorno400.ret"),
                             {QStringLiteral("Linha 5: registro tipo \"2\" desconhecido")}, [](RIDOzBoleto &b) {
        EXPECT_EQ(b.Cedente().AgenciaDigito, "5") << "the configured beneficiary stays";
    });
    SantanderSantander x;
    // An empty string from the helper means that the file was read without an error.
    ASSERT_EQ(LerRetornoDe(x.b, retornoSantander("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "000000012345");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->Aceite, atNao);
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.75"));
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    // Reasons are kept as three-digit strings in file order, and the description list runs
    // parallel to them.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"001", "012"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(0), "001-NOSSO NUMERO NAO NUMERICO");
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
}

TEST(SantanderRetorno, Cnab240Fixture)
{
    ConferirVariantes<SantanderSantander>(retornoSantander("retorno240.ret"),
                             {QStringLiteral("Linha 3: segmento U antes de qualquer segmento T"), QStringLiteral("Linha 9: segmento Y (PIX) do título 000000012346 ignorado"), QStringLiteral("Linha 11: registro \"3W\" desconhecido")});
    SantanderSantander x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSantander("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0]->NossoNumero(), "000000012345");
    EXPECT_EQ(l[0]->Sacado().CNPJCPF, "12345678909");
    EXPECT_EQ(l[0]->QrCode().txId, "TXID0001");
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_TRUE(l[1]->QrCode().emv.isEmpty());
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"03", "08"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(1), "Nosso numero invalido");
    // By default the reader drops the check digit and keeps twelve digits; with this set, the
    // thirteenth stays. The second read goes into the same object, so its titles must not land
    // behind the old ones.
    x.b.LerNossoNumeroCompleto = true;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSantander("retorno240.ret")), QString());
    EXPECT_EQ(x.b.ListadeBoletos()[0]->NossoNumero(), "0000000123455");
}

TEST(SantanderRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoSantander("retorno400.ret"), r240 = retornoSantander("retorno240.ret");
    // Each case changes one field of a file that otherwise reads well. In the 400 title record the
    // CNPJ takes fourteen columns from 4, the agency four from 18 and the account starts at 22, so
    // each replacement stays inside its own field.
    ConferirRecusas<SantanderSantander>({
        {"outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 1, 18, "9999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 1, 22, "9999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ 400", Trocar(r400, 1, 4, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"outra conta 240", Trocar(r240, 0, 38, "999999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ 240", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
}

}  // namespace
