// Banco Sofisa under Santander's number (033, 637): slips of the fixture with the worked examples
// (Santander's barcode), the CNAB 400 remittance on Pine's records with the bank's positions (the
// title's carteira and instructions left as they were), CNAB 240 refused, and Pine's reader with the
// file's CNPJ and agency compared and the reasons by code.
#include "banking/familia_pine.h"

namespace {

struct SofisaX : FamiliaPine<cobBancoSofisaSantander> {
    SofisaX() : FamiliaPine(QStringLiteral("101"))
    {
        b.Cedente().CodigoTransmissao = QStringLiteral("TRANSM01");
        b.Cedente().Modalidade = QStringLiteral("101");
    }
};

TEST(SofisaSantanderBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*SofisaX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("sofisasantander"));
    SofisaX x;
    RIDOzTitulo &t = x.titulo("1", "1.00");
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), "9");
    t.setCarteira(QStringLiteral("4"));
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "000000000001 9");
    EXPECT_EQ(t.Carteira(), "0004") << "the box leaves the title's carteira";
    EXPECT_EQ(x.b.Banco().MontarCampoCodigoCedente(t), "0001-5/12345");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Banco Sofisa");
}

TEST(SofisaSantanderRemessa, MixedBatchByPosition)
{
    SofisaX x;
    x.lote();
    x.b.Cedente().setTipoInscricao(pJuridica);
    RIDOzTitulo &w = *x.b.ListadeBoletos()[1];
    w.MultaValorFixo = true;
    x.b.ListadeBoletos()[2]->setCarteira(QStringLiteral("102"));
    x.b.ListadeBoletos()[2]->EspecieDoc = QStringLiteral("BDP");
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 11);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    EXPECT_EQ(tipos, "01212112129") << "a message record for every title with lines";
    EXPECT_EQ(Pos(l[0], 1, 100), QStringLiteral("01REMESSA01COBRANCA       ") + QStringLiteral("TRANSM01").leftJustified(20) +
                                     QString::fromUtf8("PADARIA SãO JOãO LTDA").leftJustified(30) + QStringLiteral("637BANCO SOFISA SA140524"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 62), QStringLiteral("10211222333000181") + QStringLiteral("TRANSM01").leftJustified(20) + QStringLiteral("SEU-1").leftJustified(25));
    EXPECT_EQ(Pos(a, 63, 27), QString(11, u'0') + QStringLiteral("000000000001") + QStringLiteral("9   "));
    EXPECT_EQ(Pos(a, 90, 31), QStringLiteral("2") + QStringLiteral("0000000025000") + QStringLiteral("01  401") + QStringLiteral("NF-1      "));
    EXPECT_EQ(Pos(a, 140, 21), QStringLiteral("03300000") + QStringLiteral("01N3004240000"));
    EXPECT_EQ(Pos(a, 174, 6), "000000");
    EXPECT_EQ(Pos(a, 219, 16), "0100012345678909");
    EXPECT_EQ(Pos(a, 235, 80), QString::fromUtf8("JOSé DA SILVA").leftJustified(40) + QStringLiteral("RUA DAS FLORES 10").leftJustified(40));
    EXPECT_EQ(Pos(a, 352, 43), QString::fromUtf8("JOSé DA SILVA").leftJustified(30) + QString(10, u' ') + QStringLiteral("000"));
    EXPECT_EQ(Pos(l[2], 1, 72), QStringLiteral("20") + QStringLiteral("PRIMEIRA LINHA").leftJustified(69) + QStringLiteral("L").left(0) + QStringLiteral(" "));
    EXPECT_EQ(Pos(l[3], 90, 21), QStringLiteral("2") + QStringLiteral("0000000000250") + QStringLiteral("00  402")) << "a fixed fine in cents";
    EXPECT_EQ(Pos(l[5], 108, 1), "5");
    EXPECT_EQ(Pos(l[5], 143, 7), "0001508") << "carteira 102: the agency and its digit, species BDP";
    EXPECT_EQ(Pos(l[6], 157, 4), "0600") << "protest: instruction 06 written";
    EXPECT_EQ(Pos(l[6], 392, 2), "05");
    EXPECT_EQ(Pos(l[8], 157, 4), "9400");
    ConferirRemessaRepetida(x, 7);
    EXPECT_TRUE(x.b.ListadeBoletos()[3]->Instrucao1.isEmpty()) << "the title keeps its instructions";
    SofisaX y;
    y.titulo("1", "1.00").EspecieDoc = QStringLiteral("ABC");
    EXPECT_THROW(y.b.MontarRemessa(1), Exception) << "a species not in its table of other than two characters";
    SofisaX v;
    v.titulo("1", "1.00").EspecieDoc = QStringLiteral("dm");
    EXPECT_EQ(Pos(LinhasRemessa(v.b, 1)[1], 148, 2), "01") << "species compared regardless of case, as the tables do";
    SofisaX z;
    z.titulo("1", "1.00");
    z.b.LayoutRemessa = c240;
    EXPECT_THROW(z.b.MontarRemessa(1), Exception);
}

QByteArray retornoSofisa() { return LerBytes(CaminhoFixture(QStringLiteral("sofisasantander"), "retorno400.ret")); }

TEST(SofisaSantanderRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<SofisaX>(retornoSofisa(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"), QStringLiteral("Linha 7: ocorrência 77 desconhecida")});
    SofisaX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSofisa()), QString());
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "000000000001");
    EXPECT_EQ(l[0]->SeuNumero, "SEU-1");
    EXPECT_EQ(l[0]->NumeroDocumento, "NF-1");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoEntradaConfirmadaNaCip);
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->EspecieDoc, "DS");
    EXPECT_EQ(l[1]->MotivoRejeicaoComando, QStringList{"12"});
    EXPECT_EQ(l[1]->DescricaoMotivoRejeicaoComando, QStringList{QString()}) << "a settlement has no table";
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRemessaRejeitada);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, (QStringList{"JI", "05", "XX"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              (QStringList{QString::fromUtf8("JI Espécie de Documento incompatível para produto de Cartão de Crédito"),
                           QString::fromUtf8("05 Data de Vencimento inválida ou fora do prazo mínimo"), QString::fromUtf8("?? Código de motivo não reconhecido!")}));
    EXPECT_EQ(l[3]->MotivoRejeicaoComando, QStringList{"04"}) << "the first 00 ends the list";
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QString::fromUtf8("04 Data de vencimento não numérica ou inválida")});
    EXPECT_EQ(l[3]->EspecieDoc, "OU");
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    ConferirRecusas<SofisaX>({
        {"outro banco", Trocar(retornoSofisa(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(retornoSofisa(), 1, 169, "0009"), "Agência 0009 do arquivo não corresponde aos dados do Cedente!"},
        {"outro CNPJ", Trocar(retornoSofisa(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    ConferirCedenteTomado<SofisaX>(retornoSofisa(), {
        {"outra agência", Trocar(retornoSofisa(), 1, 169, "0009"), "0009"},
        {"outro CNPJ", TrocarNosTitulos(retornoSofisa(), 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
    SofisaX y;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoSofisa(), 0, 77, "033")), QString()) << "033 as well as 637";
    EXPECT_EQ(y.b.Cedente().Nome, SofisaX().b.Cedente().Nome) << "the beneficiary kept apart";
    SofisaX z;
    const QByteArray r240 = (QByteArray("03300000") + QByteArray(134, ' ') + "2" + QByteArray(97, ' ') + "\r\n").repeated(3);
    EXPECT_TRUE(LerRetornoDe(z.b, r240).contains(QString::fromUtf8("CNAB 240 não implementada")));
}

TEST(SofisaSantanderCodigos, LookupsNeverRaise)
{
    SofisaX x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(10), toRetornoLiquidado);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoLiquidado), "06");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoDebitoTarifas), "28");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoDebitoTarifas), QString::fromUtf8("Débito de Tarifas/Custas – Correspondentes"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "a member outside the table, no text";
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(98), toRemessaNaoProtestar);
    EXPECT_EQ(b.BancoClass()->CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, QStringLiteral("05")),
              QString::fromUtf8("05 Solicitação de baixa para título já baixado ou liquidado"));
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("Liquidação Normal")) << "under CNAB 240: no error";
}

}  // namespace
