// Uniprime Norte PR (Sisprime, 084): slips of the fixture, its CNAB 400 detail and message record,
// the protest field's instruction and days, and returns whose header carries the convênio.
#include "banking/quadro_bradesco.h"
#include "banking/banks/bancouniprimenortepr.h"

namespace {

struct SisprimeSisprime : QuadroBradesco<cobUniprimeNortePR> {
    SisprimeSisprime() { b.Cedente().Convenio = QStringLiteral("445566"); }
};

TEST(SisprimeBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*SisprimeSisprime().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("sisprime"));
    SisprimeSisprime x;
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(x.titulo("2", "1.00")), "09/00000000002-P");
}

TEST(SisprimeRemessa, Cnab400ByPosition)
{
    SisprimeSisprime x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 10);  // header, 2 + 1 + 1 + 1 + 1 + 2 records, trailer
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("084SISPRIME       140524        MX0000017"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QString(19, u' ') + QStringLiteral("00090123400123456"));
    EXPECT_EQ(Pos(a, 63, 30), QStringLiteral("0842025000000000002P") + QString(10, u' '));
    EXPECT_EQ(Pos(a, 93, 18), QStringLiteral("2") + QString(15, u' ') + QStringLiteral("01"));
    EXPECT_EQ(Pos(a, 140, 8), QString(8, u' '));
    EXPECT_EQ(Pos(a, 157, 4), "0300") << "no instruction, no protest nor negativation days";
    EXPECT_EQ(Pos(a, 193, 13), QString(13, u' '));
    EXPECT_EQ(Pos(a, 275, 40).trimmed(), "RUA DAS FLORES 10 AP 3");
    EXPECT_EQ(Pos(a, 315, 80), QString(12, u' ') + QStringLiteral("13010-05") + QStringLiteral("CENTRO").leftJustified(20) +
                                   QStringLiteral("CAMPINAS").leftJustified(38) + QStringLiteral("SP"));
    const QString &m = l[2];
    EXPECT_EQ(Pos(m, 1, 161), QStringLiteral("2") + QStringLiteral("PRIMEIRA LINHA").leftJustified(80) + QStringLiteral("SEGUNDA LINHA").leftJustified(80));
    EXPECT_EQ(Pos(m, 162, 233).trimmed(), QString());
    EXPECT_EQ(Pos(l[4], 67, 4), "0500") << "R$ 50.00 on R$ 1000.00 is 5%";
    EXPECT_EQ(Pos(l[5], 157, 4), "0105");
    EXPECT_EQ(Pos(l[7], 157, 4), "0300");
    EXPECT_EQ(Pos(l[8], 2, 320), QStringLiteral("LINHA 1").leftJustified(80) + QStringLiteral("LINHA 2").leftJustified(80) +
                                     QStringLiteral("LINHA 3").leftJustified(80) + QStringLiteral("LINHA 4").leftJustified(80));
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17));
}

TEST(SisprimeRemessa, ProtestInstructionAndDays)
{
    const struct {
        const char *instrucao;
        int protesto, negativacao;  // days after the due date, 0 none
        RIDOzTipoDiasIntrucao tipo;
        const char *campo;  // empty: refused
    } casos[] = {
        {"", 10, 0, diCorridos, "0110"}, {"", 0, 0, diCorridos, "0300"}, {"", 0, 30, diCorridos, "0730"},
        {"99", 0, 0, diCorridos, "9900"}, {"5", 10, 0, diCorridos, "0000"}, {"1", 0, 0, diCorridos, ""},
        {"1", 4, 0, diCorridos, ""}, {"1", 5, 0, diCorridos, "0105"}, {"1", 55, 0, diCorridos, "0155"}, {"1", 56, 0, diCorridos, ""},
    };
    for (const auto &c : casos) {
        SisprimeSisprime x;
        RIDOzTitulo &t = x.titulo("2", "1.00");
        t.Instrucao1 = QString::fromLatin1(c.instrucao);
        t.setTipoDiasProtesto(c.tipo);
        if (c.protesto) t.setDataProtesto(t.Vencimento().addDays(c.protesto));
        if (c.negativacao) t.setDataNegativacao(t.Vencimento().addDays(c.negativacao));
        if (*c.campo) {
            EXPECT_EQ(RIDOzUniprimeNortePR::CampoProtesto(*x.b.Banco().BancoClass(), t), QLatin1String(c.campo)) << c.instrucao << " " << c.protesto;
            EXPECT_EQ(Pos(LinhasRemessa(x.b)[1], 157, 4), QLatin1String(c.campo));
        } else {
            try {
                x.b.MontarRemessa(1);
                ADD_FAILURE() << c.instrucao << " " << c.protesto << " aceito";
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8("mínimo 05 a máximo 55 dias")) && e.Message().contains(QStringLiteral("NF-2")))
                    << e.Message();
            }
        }
    }
}

QByteArray retornoSisprime(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("sisprime"), nome)); }

TEST(SisprimeRetorno, FixturesAndTheConvenioOfTheHeader)
{
    ConferirVariantes<SisprimeSisprime>(retornoSisprime("retorno400.ret"), {QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    SisprimeSisprime x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoSisprime("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[4]->DescricaoMotivoRejeicaoComando, QStringList{"13-Tarifa titulo pago no banco cedente"});
    EXPECT_EQ(x.b.Banco().BancoClass()->CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 27), QString::fromUtf8("27-Valor/taxa de juros mora inválido"));

    // CNAB 240 through the generic reader, with the bank's codes.
    ConferirVariantes<SisprimeSisprime>(retornoSisprime("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    SisprimeSisprime y;
    ASSERT_EQ(LerRetornoDe(y.b, retornoSisprime("retorno240.ret")), QString());
    ASSERT_EQ(y.b.ListadeBoletos().Count(), 5);
    EXPECT_EQ(y.b.ListadeBoletos()[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(y.b.ListadeBoletos()[3]->OcorrenciaOriginal.Tipo, toRetornoDebitoTarifas);

    // The header's code is the convênio: the beneficiary code alone is another beneficiary's file.
    const QByteArray r400 = retornoSisprime("retorno400.ret");
    ConferirRecusas<SisprimeSisprime>({
        {"código do cedente", Trocar(r400, 0, 27, "00000000000000987654"), "Código da Empresa do arquivo inválido"},
        {"outra agência", Trocar(r400, 1, 26, "0999"), "do arquivo não correspondem aos dados do Cedente"},
    });
    SisprimeSisprime z;
    z.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(z.b, r400), QString());
    EXPECT_EQ(z.b.Cedente().CodigoCedente, "00000000000000445566");
}

}  // namespace
