// Caixa (SIGCB): the fixture's slips, modalities and the beneficiary code, CNAB 240 and 400
// remittances by position (fines as amounts, counters of a run, titles left as given) and the
// return readers with their motives and liquidation channels.
#include "banking/fixture_banco.h"
#include "banking/banks/caixaeconomica.h"

namespace {

// The batch and beneficiary shared by the cases below. Each case makes its own object, so changes
// of layout, version or code in one do not reach another.
struct CaixaCaixa {
    RIDOzBoleto b;
    CaixaCaixa()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobCaixaEconomica);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.CodigoCedente = QStringLiteral("123456");
        c.setConta(QStringLiteral("5678"));
        c.ContaDigito = QStringLiteral("9");
    }
    // Adds a title to the batch and returns a reference to the one in the list, so later changes
    // by the caller are what the run writes. The due date of 10/05/2024 is the base for the day
    // counts below.
    RIDOzTitulo &titulo(const char *nn, const char *valor = "150.00")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("RG"));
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

TEST(CaixaBoleto, FixtureModalitiesAndCode)
{
    ConferirRegistrosDeclarados(*CaixaCaixa().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("caixa"));
    CaixaCaixa x;
    // static_cast does not check the type. It holds because the constructor chose
    // cobCaixaEconomica, and it is needed to reach the methods that the general bank class does
    // not offer.
    const auto &cx = static_cast<const RIDOzCaixaEconomica &>(*x.b.Banco().BancoClass());
    RIDOzTitulo &t = x.titulo("123");
    t.setCarteira(QStringLiteral("SR"));
    t.CarteiraEnvio = tceBanco;
    EXPECT_EQ(cx.RetornaModalidade(t), "21");
    t.CarteiraEnvio = tceBancoEmail;
    EXPECT_EQ(cx.RetornaModalidade(t), "21");
    // Modality 14 is the one written before the number of an RG title in both layouts. A modality
    // outside the table throws and does not fall back to a carteira.
    EXPECT_EQ(RIDOzCaixaEconomica::ConverteModalidadeEmCodCarteira(14), "RG");
    EXPECT_THROW(RIDOzCaixaEconomica::ConverteModalidadeEmCodCarteira(15), Exception);
    x.b.Cedente().CodigoCedente = QStringLiteral("1234567");
    // The default layout versions have room for six digits and cut the seventh, the 7. With file
    // version 107 and batch version 67 the whole code is used, also at the start of the barcode's
    // free field.
    EXPECT_EQ(cx.DefineCodigoCedente(), "123456");
    x.b.Banco().setLayoutVersaoArquivo(107);
    x.b.Banco().setLayoutVersaoLote(67);
    EXPECT_EQ(cx.DefineCodigoCedente(), "1234567");
    EXPECT_TRUE(x.b.Banco().BancoClass()->DefineCampoLivreCodigoBarras(t).startsWith(QStringLiteral("1234567")));
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Preferencialmente nas Casas Lotéricas até o valor limite"));
    // An agency without its digit must not stop the slip for this bank.
    x.b.Cedente().AgenciaDigito.clear();
    EXPECT_NO_THROW(x.b.EhObrigatorioAgenciaDV());
}

TEST(CaixaCodigos, ByLayout)
{
    CaixaCaixa x;
    RIDOzBanco &b = x.b.Banco();
    // The code tables follow LayoutRemessa at the moment of the call, so one object serves both
    // halves. Code 6 is a payment in CNAB 240 and a changed company field in CNAB 400.
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(6), toRetornoLiquidado);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-Liquidação"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toTipoOcorrenciaNenhum);
    // The two directions differ for this command: it is written as 01, but 48 is what reads back
    // to it.
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaAlterarValorMinimo), "01");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(48), toRemessaAlterarValorMinimo);
    // For a payment the reason number tells how it was settled. For a refused registration the
    // same argument picks an error text from another table.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 5), QString::fromUtf8("05-Compensação Convencional"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 3), QString::fromUtf8("03-Código do Segmento Inválido"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 50), "50 - Outros Motivos");
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(6), toRetornoAlteracaoUsoCedente);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoAlteracaoUsoCedente), "06-Uso da Empresa Alterado");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 5), "05 - Outros Motivos");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 3), QString::fromUtf8("Número Inválido da Remessa"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 72), QString());
}

TEST(CaixaRemessa, Cnab240ByPosition)
{
    CaixaCaixa x;
    x.b.LayoutRemessa = c240;
    x.b.Homologacao = true;
    RIDOzTitulo &a = x.titulo("123");
    // Ten days after the due date, which becomes 010 in the write-off days of the first P segment.
    a.DataBaixa = Data(2024, 5, 20);
    RIDOzTitulo &m = x.titulo("124", "20.00");
    m.Mensagem = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro")};
    m.EspecieDoc = QStringLiteral("dm");
    m.setDataProtesto(Data(2024, 5, 15));
    RIDOzTitulo &s = x.titulo("125", "30.00");
    s.Mensagem = {QStringLiteral("A"), QStringLiteral("B")};
    const QStringList l = LinhasRemessa(x.b, 8);
    // P, Q and R for each title, even the first, which has neither fine nor message. The two with
    // messages add an S, between the two headers and the two trailers.
    ASSERT_EQ(l.size(), 2 + 3 + 4 + 4 + 2);
    for (const QString &r : l) EXPECT_EQ(r.size(), 240);
    // mid counts from 0, so this is 53 to 72: agency 01234, its digit 5, the code 123456 and eight
    // zeros.
    EXPECT_EQ(l[0].mid(52, 20), "01234512345600000000");
    EXPECT_EQ(l[0].mid(191, 20).trimmed(), "REMESSA-TESTE");
    EXPECT_EQ(l[1].mid(33, 7), "1234560");
    EXPECT_EQ(l[1].mid(59, 6), "123456");
    const QString letras = QStringLiteral("PQRPQRSPQRS");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(l[2 + i].mid(13, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::number(i + 1).rightJustified(5, u'0')) << i;
    }
    const QString &p = l[2];
    // Agency with digit, beneficiary code, eleven zeros, modality 14 and the number in fifteen
    // digits.
    EXPECT_EQ(p.mid(17, 40), "0123451234560000000000014000000000000123");
    EXPECT_EQ(p.mid(57, 5), "11220");
    // Protest code 3 with 00 days, then write-off code 1 after 010 days, then 09. The second title
    // has protest code 1 with 05 days and write-off code 2 with 000.
    EXPECT_EQ(p.mid(220, 9), "300101009");
    EXPECT_EQ(l[5].mid(106, 2), "02");
    EXPECT_EQ(l[5].mid(220, 7), "1052000");
    // The S segment has two forms. Four lines give kind 3, with the third and fourth lines in
    // forty columns each. Two lines give kind 2, with both joined by a slash.
    EXPECT_EQ(l[8].mid(17, 1), "3");
    EXPECT_EQ(l[8].mid(18, 80).trimmed(), "tres                                    quatro");
    EXPECT_EQ(l[12].mid(17, 143).trimmed(), "200A / B");
    // Eleven segments, the batch header and this trailer are 13 records. The three titles add up
    // to 150.00 + 20.00 + 30.00 = 200.00.
    EXPECT_EQ(l[13].mid(17, 29), QStringLiteral("000013") + QStringLiteral("000003") + QStringLiteral("00000000000020000"));
    EXPECT_EQ(l[14].mid(23, 6), "000015");
    // The species is looked up without regard to case and sent as 02, while the title keeps what
    // was given.
    EXPECT_EQ(m.EspecieDoc, "dm");

    // A run after a failed one starts its batch afresh.
    RIDOzTitulo &ruim = x.titulo("126");
    // The bad title is the last of four, so the run fails after the others were already handled.
    // That is the state the next run must not inherit.
    ruim.setCarteira(QStringLiteral("XX"));
    try {
        x.b.MontarRemessa(8);
        ADD_FAILURE() << "carteira inválida";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""));
    }
    ruim.setCarteira(QStringLiteral("RG"));
    const QStringList depois = LinhasRemessa(x.b, 8);
    EXPECT_EQ(depois[2].mid(8, 5), "00001");
    // The fourth title adds P, Q and R: 13 + 3 = 16 records and 4 titles. Counters left from the
    // failed run would show here.
    EXPECT_EQ(depois[depois.size() - 2].mid(17, 12), "000016000004");
}

TEST(CaixaRemessa, Cnab400FinesAndInstructions)
{
    CaixaCaixa x;
    RIDOzTitulo &a = x.titulo("123");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.MultaValorFixo = true;
    RIDOzTitulo &p = x.titulo("124");
    p.PercentualMulta = Decimal::fromString(u"2");
    p.setDataProtesto(Data(2024, 5, 20));
    p.Mensagem = {QStringLiteral("primeira"), QStringLiteral("segunda")};
    p.Instrucao1 = QStringLiteral("09");
    p.ValorDesconto = Valor("5.00");
    p.DataDesconto = Data(1999, 12, 31);
    const QStringList l = LinhasRemessa(x.b, 3);
    // Header, two titles, the message record of the second one, and trailer.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(l[0].mid(26, 11), "1234123456 ");
    EXPECT_EQ(l[0].mid(389, 5), "00003");
    EXPECT_EQ(l[1].mid(17, 14), "12341234562000");
    EXPECT_EQ(l[1].mid(56, 17), "14000000000000123");
    // Without a protest date the instruction is 02 and the days at 391 are 99. The second title
    // has a date, so it gets 01 and its 10 days, from 10/05 to 20/05, and the "09" set in
    // Instrucao1 is not sent.
    EXPECT_EQ(l[1].mid(156, 4), "0200");
    EXPECT_EQ(l[1].mid(357, 10), "0000000200") << "a fixed fine of R$ 2.00 is R$ 2.00";
    EXPECT_EQ(l[1].mid(391, 2), "99");
    // This field takes an amount, so a rate is worked out on the title's value first, whereas the
    // fixed fine above goes in unchanged.
    EXPECT_EQ(l[2].mid(357, 10), "0000000300") << "2% of R$ 150.00";
    EXPECT_EQ(l[2].mid(156, 4), "0100");
    EXPECT_EQ(l[2].mid(391, 2), "10");
    // A discount date of 31/12/1999 is not written as 311299: the six positions are filled with
    // 777777.
    EXPECT_EQ(l[2].mid(173, 6), "777777");
    EXPECT_EQ(l[3].left(1), "2");
    EXPECT_EQ(l[3].mid(142, 80).trimmed(), "PRIMEIRA                                SEGUNDA");
    EXPECT_EQ(p.Instrucao1, "09") << "the title keeps its instruction";

    CaixaCaixa longo;
    RIDOzTitulo &t = longo.titulo("1");
    // 120 days after the due date does not fit the two positions for the days, and the run must
    // throw and not cut the number.
    t.setDataProtesto(Data(2024, 9, 7));
    try {
        longo.b.MontarRemessa(1);
        ADD_FAILURE() << "120 dias";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("prazo de protesto ou devolução"))) << e.Message();
    }
}

// Takes the file's name because this bank has a return for each layout. The bytes are handed on
// undecoded.
QByteArray retornoCaixa(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("caixa")) + u'/' + QLatin1String(nome));
}

TEST(CaixaRetorno, Cnab240Fixture)
{
    // The lambda adds a check on the object after reading: the kind of registration must come out
    // as pJuridica.
    ConferirVariantes<CaixaCaixa>(retornoCaixa("retorno240.ret"),
                             {QStringLiteral("Linha 9: registro \"3Y\" desconhecido"), QStringLiteral("Linha 11: ocorrência 15 desconhecida")}, [](RIDOzBoleto &b) {
        EXPECT_EQ(b.Cedente().TipoInscricao(), pJuridica);
    });
    CaixaCaixa x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoCaixa("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    // The modality in front of the number is split off: it decides the carteira, RG, and the
    // fifteen digits that remain are the number.
    EXPECT_EQ(l[0]->NossoNumero(), "000000000000123");
    EXPECT_EQ(l[0]->Carteira(), "RG");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->CodigoLiquidacaoDescricao, QString::fromUtf8("Agências CAIXA"));
    EXPECT_EQ(l[1]->Liquidacao.FormaPagto, "Dinheiro");
    EXPECT_EQ(l[1]->Liquidacao.Banco, 104);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    // One title can carry several reasons. Codes and descriptions keep the file's order, so equal
    // indexes belong together.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"48", "08"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("48-CEP Inválido"), QString::fromUtf8("08-Nosso Número Inválido")}));
    // Occurrence 15, noted above as unknown, still gives a title, with no type set.
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
}

TEST(CaixaRetorno, Cnab400Fixture)
{
    ConferirVariantes<CaixaCaixa>(retornoCaixa("retorno400.ret"),
                             {QStringLiteral("Linha 6: registro tipo \"5\" desconhecido")});
    CaixaCaixa x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoCaixa("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList{"25"});
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("Dígito do Nosso Número não confere")});
    EXPECT_EQ(x.b.NumeroArquivo, 42);
}

TEST(CaixaRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoCaixa("retorno400.ret"), r240 = retornoCaixa("retorno240.ret");
    ConferirRecusas<CaixaCaixa>({
        {"outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r400, 0, 31, "999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código 240", Trocar(r240, 0, 59, "99999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ 240", Trocar(r240, 1, 19, "099888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"outro banco 240", Trocar(r240, 0, 1, "033"), "Arquivo de retorno de banco diferente do Cedente"},
    });
}

}  // namespace
