// Itaú: the fixture's slips, species and payer types by layout, CNAB 240 segments through the generic
// headers and trailers, the CNAB 400 record family by carteira, and both return readers.
#include "banking/fixture_banco.h"
#include "banking/banks/bancoitau.h"

namespace {

struct ItauItau {
    RIDOzBoleto b;
    ItauItau()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobItau);
        c.setAgencia(QStringLiteral("57"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
    }
    RIDOzTitulo &titulo(const char *carteira, const char *nn, const char *valor = "150.75")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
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
        t.Sacado().CEP = QStringLiteral("13010-050");
        return t;
    }
};

TEST(ItauBoleto, FixtureSpeciesAndPayerTypes)
{
    ConferirRegistrosDeclarados(*ItauItau().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("itau"));
    ItauItau x;
    RIDOzTitulo &t = x.titulo("109", "12345");
    RIDOzBancoClass &b = *x.b.Banco().BancoClass();
    t.EspecieDoc = QStringLiteral("cpS");
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.DefineEspecieDoc(t), "17");
    t.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    EXPECT_EQ(b.DefineTipoSacado(t), "1");
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.DefineEspecieDoc(t), "99");
    EXPECT_EQ(b.DefineTipoSacado(t), "4");
    EXPECT_EQ(x.b.Banco().TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QString::fromUtf8("07-Liquidação Parcial – Cobrança Inteligente"));
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(x.b.Banco().TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QString()) << "no code of its own in CNAB 240";
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 14), "14 - Outros Motivos");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoAlegacaoDoSacado, 1339), QString::fromUtf8("NÃO RECEBEU A MERCADORIA"));
    EXPECT_EQ(RIDOzBancoItau::ConverteEspecieDoc(17), "PS");
    EXPECT_EQ(RIDOzBancoItau::ConverteEspecieDoc(40), "DV");
    EXPECT_NO_THROW(x.b.EhObrigatorioAgenciaDV());
}

TEST(ItauRemessa, Cnab240ByPosition)
{
    ItauItau x;
    x.b.LayoutRemessa = c240;
    x.titulo("109", "1");
    RIDOzTitulo &m = x.titulo("109", "2", "20.00");
    m.PercentualMulta = Decimal::fromString(u"2");
    m.DataMulta = Data(2024, 5, 11);
    RIDOzTitulo &w = x.titulo("109", "3", "30.00");
    w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    w.ValorDesconto2 = Valor("1.00");
    const QStringList l = LinhasRemessa(x.b, 5);
    ASSERT_EQ(l.size(), 11);  // headers, PQ, PQR, PQ, trailers
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(l[0].mid(32, 40), QString(20, u' ') + QStringLiteral("00057 000000012345 6"));
    EXPECT_EQ(l[0].mid(163, 8), "04000000");
    EXPECT_EQ(l[0].mid(171, 57), QString(54, u' ') + QStringLiteral("000"));
    EXPECT_EQ(l[1].mid(13, 3), "030");
    const QString letras = QStringLiteral("PQPQRPQ");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(l[2 + i].mid(13, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::number(i + 1).rightJustified(5, u'0')) << i;
    }
    const QString &p = l[2];
    EXPECT_EQ(p.mid(15, 34), "0100057 000000012345 6109000000016");
    EXPECT_EQ(p.mid(106, 3), "01N");
    EXPECT_EQ(p.mid(220, 6), "000000");
    EXPECT_EQ(l[6].mid(65, 24), "211052024000000000000200");
    EXPECT_EQ(l[9].mid(17, 29), QStringLiteral("000009") + QStringLiteral("000003") + QStringLiteral("00000000000020075"));
    EXPECT_EQ(l[10].mid(23, 6), "000011");
}

TEST(ItauRemessa, PixInBothLayouts)
{
    // CNAB 400: a PIX record after each title, key and transaction id as written; CNAB 240 has no PIX
    // field, and a beneficiary with a key writes the same segments as one without.
    ItauItau x;
    RIDOzTitulo &a = x.titulo("109", "1");
    a.QrCode().txId = QStringLiteral("aBc123XyZ456qWe789rTy012uIo");
    x.titulo("109", "2").PercentualMulta = Decimal::fromString(u"2");
    x.b.LayoutRemessa = c240;
    const QByteArray semChave = x.b.MontarRemessa(5);
    x.b.Cedente().PIX.Chave = QStringLiteral("financeiro@padaria.com.br");
    EXPECT_EQ(x.b.MontarRemessa(5), semChave);
    x.b.LayoutRemessa = c400;
    const QStringList l = LinhasRemessa(x.b, 5);
    QStringList pix;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        if (l[i].startsWith(u'3')) pix << l[i];
    }
    ASSERT_EQ(pix.size(), 2);
    EXPECT_EQ(Pos(pix[0], 1, 142), QStringLiteral("3") + QStringLiteral("financeiro@padaria.com.br").leftJustified(77, u' ') +
                                      QStringLiteral("aBc123XyZ456qWe789rTy012uIo").leftJustified(64, u' '));
    EXPECT_EQ(Pos(pix[1], 79, 64), QString(64, u' '));
    EXPECT_EQ(Pos(pix[0], 143, 252), QString(252, u' '));
    EXPECT_EQ(a.QrCode().txId, "aBc123XyZ456qWe789rTy012uIo");
}

TEST(ItauRemessa, Cnab400RecordFamilies)
{
    ItauItau x;
    RIDOzTitulo &a = x.titulo("109", "1");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.Sacado().Email = QStringLiteral("jose@example.com");
    a.setDataProtesto(Data(2024, 5, 20));
    a.setTipoDiasProtesto(diUteis);
    RIDOzTitulo &d = x.titulo("196", "2");
    d.Mensagem = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    const QStringList l = LinhasRemessa(x.b);
    ASSERT_EQ(l.size(), 7);  // header, 1 2 5, 61 62, trailer
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(l[i].right(6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(l[0].mid(26, 12), "005700123456");
    EXPECT_EQ(l[1].left(1), "1");
    EXPECT_EQ(l[1].mid(62, 8), "00000001");
    EXPECT_EQ(l[1].mid(83, 3), "109");
    EXPECT_EQ(l[1].mid(107, 3), "I01");
    EXPECT_EQ(l[1].mid(156, 4), "8200") << "the protest instruction fills an empty instruction 1";
    EXPECT_EQ(l[1].mid(218, 2), "01");
    EXPECT_EQ(a.Instrucao1, QString()) << "the title keeps its own instruction";
    EXPECT_EQ(l[2].left(23), QStringLiteral("2200000000") + QStringLiteral("0000000000200"));
    EXPECT_EQ(l[3].mid(1, 20).trimmed(), "JOSE@EXAMPLE.COM");
    EXPECT_EQ(l[4].left(2), "61");
    EXPECT_EQ(l[4].mid(14, 11), "19600000002");
    EXPECT_EQ(l[5].left(2), "62");
    EXPECT_EQ(l[5].mid(2, 69).trimmed(), "UM");
    EXPECT_EQ(l[5].mid(209, 138).trimmed(), QString());
    EXPECT_EQ(l[6].left(1), "9");
}

QByteArray retornoItau(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("itau")) + u'/' + QLatin1String(nome));
}

TEST(ItauRetorno, Cnab400Fixture)
{
    ConferirVariantes<ItauItau>(retornoItau("retorno400.ret"),
                             {QStringLiteral("Linha 7: registro tipo \"7\" desconhecido"), QStringLiteral("Linha 8: ocorrência 98 desconhecida")}, [](RIDOzBoleto &b) {
        EXPECT_EQ(b.Cedente().AgenciaDigito, QString()) << "the configured beneficiary stays as it was";
    });
    ItauItau x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoItau("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00012345");
    EXPECT_EQ(l[0]->Carteira(), "109");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_TRUE(l[0]->QrCode().emv.startsWith(QStringLiteral("000201")));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 14));
    EXPECT_EQ(l[1]->CodigoLiquidacaoDescricao, QString::fromUtf8("ITAÚ BANKLINE"));
    EXPECT_EQ(l[1]->Liquidacao.Banco, 341);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"03", "08"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"),
                           QString::fromUtf8("NOME DO SACADO -NÃO INFORMADO OU DESLOCADO")}));
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList{"1339"});
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("NÃO RECEBEU A MERCADORIA")});
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
}

TEST(ItauRetorno, Cnab240Fixture)
{
    ConferirVariantes<ItauItau>(retornoItau("retorno240.ret"),
                             {QStringLiteral("Linha 8: registro \"3W\" desconhecido")});
    ItauItau x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoItau("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[0]->NossoNumero(), "00012345");
    EXPECT_EQ(l[0]->Carteira(), "109");
    EXPECT_EQ(l[1]->ValorRecebido, Valor("151.75"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.00"));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"03", "08"}));
    EXPECT_EQ(l[2]->ValorMoraJuros, Currency());
}

TEST(ItauRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoItau("retorno400.ret"), r240 = retornoItau("retorno240.ret");
    ConferirRecusas<ItauItau>({
        {"outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 0, 33, "99999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ 400", Trocar(r400, 1, 4, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
        {"outro CNPJ 240", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
}

}  // namespace
