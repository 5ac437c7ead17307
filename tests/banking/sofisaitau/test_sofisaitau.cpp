// Banco Sofisa through Itaú (341, 637): Itaú's slip for carteira 109, the CNAB 400 remittance of 444
// positions on both Sofisas' records (the NF-e key at 401-444), carteiras other than 109 refused,
// CNAB 240 refused, and Itaú's reader for files of 637 with the code of the first title line
// compared and the bank's own occurrences described by their own codes.
#include "banking/familia_pine.h"

namespace {

struct SofisaItauX : FamiliaPine<cobBancoSofisaItau> {
    SofisaItauX() : FamiliaPine(QStringLiteral("109"))
    {
        b.Cedente().setConta(QStringLiteral("12345"));
        b.Cedente().ContaDigito = QStringLiteral("6");
        b.Cedente().CodigoTransmissao = QStringLiteral("TRANSM01");
    }
};

TEST(SofisaItauBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*SofisaItauX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("sofisaitau"));
    SofisaItauX x;
    EXPECT_EQ(x.b.Banco().Numero(), 341);
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BANCO SOFISA SA");
}

TEST(SofisaItauRemessa, DetailOf444AndRefusals)
{
    SofisaItauX x;
    x.lote();
    x.b.Cedente().setTipoInscricao(pJuridica);
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 11);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), l[i].startsWith(u'1') ? 444 : 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    EXPECT_EQ(tipos, "01212112129");
    EXPECT_EQ(Pos(l[0], 27, 20), QStringLiteral("TRANSM01").leftJustified(20));
    EXPECT_EQ(Pos(l[0], 77, 18), QStringLiteral("637BANCO SOFISA SA"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 63, 27), QString(11, u'0') + QStringLiteral("0000000000001") + QStringLiteral("   "));
    EXPECT_EQ(Pos(a, 108, 3), "401");
    EXPECT_EQ(Pos(a, 140, 8), "34100000");
    EXPECT_EQ(Pos(a, 401, 44), QStringLiteral("35240411222333000181550010000010000000000001"));
    EXPECT_EQ(Pos(l[5], 401, 44), QStringLiteral("35240411222333000181550010000010000000000001"));
    EXPECT_EQ(Pos(l[8], 401, 44), QString(44, u'0')) << "no NF-e";
    EXPECT_EQ(Pos(l[6], 157, 4), "0600");
    ConferirRemessaRepetida(x, 7);
    SofisaItauX y;
    y.titulo("1", "1.00").setCarteira(QStringLiteral("112"));
    try {
        y.b.MontarRemessa(1);
        ADD_FAILURE() << "carteira 112 aceita";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4)."))) << e.Message().toStdString();
    }
    SofisaItauX z;
    z.titulo("1", "1.00");
    z.b.LayoutRemessa = c240;
    EXPECT_THROW(z.b.MontarRemessa(1), Exception);
}

QByteArray retornoSofisaItau() { return LerBytes(CaminhoFixture(QStringLiteral("sofisaitau"), "retorno400.ret")); }

TEST(SofisaItauRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<SofisaItauX>(retornoSofisaItau(), {QStringLiteral("Linha 5: ocorrência 77 desconhecida")});
    SofisaItauX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSofisaItau()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "00000001");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoDadosAlterados);
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.Banco().Numero(), 341);
    EXPECT_EQ(x.b.CedenteDoArquivo().CodigoCedente, "TRANSM01");
    ConferirRecusas<SofisaItauX>({
        {"Itaú", Trocar(retornoSofisaItau(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoSofisaItau(), 1, 18, "OUTRO999"), "Código do Cedente do arquivo inválido OUTRO999"},
        {"outra conta", Trocar(retornoSofisaItau(), 0, 33, "99999"), "não correspondem aos dados do Cedente"},
    });
    ConferirCedenteTomado<SofisaItauX>(retornoSofisaItau(), {
        {"outro código", Trocar(retornoSofisaItau(), 1, 18, "OUTRO999"), "OUTRO999"},
        {"outra conta", Trocar(retornoSofisaItau(), 0, 33, "99999"), "99999"},
    });
}

TEST(SofisaItauCodigos, OwnCodesAndTexts)
{
    SofisaItauX x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(22), toRetornoDadosAlterados);
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoDadosAlterados), "05");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoDadosAlterados), "05-Campo Livre Alterado");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoEntradaConfirmadaNaCip), QString::fromUtf8("01-Confirma Entrada Título na CIP"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaPorProtesto), "43-Baixado por ter sido protestado");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "no code of its own, no text";
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtesto), "18");
}

}  // namespace
