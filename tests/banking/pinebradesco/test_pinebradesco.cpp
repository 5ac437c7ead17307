// Pine titles collected through Bradesco (237 over 643): Bradesco's slip with its worked examples,
// Pine's remittance with Bradesco's nosso número and no guarantor record, Pine's files read only.
#include "banking/familia_pine.h"

namespace {

struct PineBradesco : FamiliaPine<cobBancoPineBradesco> {
    PineBradesco() : FamiliaPine(QStringLiteral("09")) {}
};

TEST(PineBradescoBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*PineBradesco().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("pinebradesco"));
    PineBradesco x;
    const struct { const char *carteira, *nn, *dv; } casos[] = {{"09", "2", "P"}, {"09", "10", "0"}, {"19", "2", "8"}};
    for (const auto &c : casos) {
        RIDOzTitulo &t = x.titulo(c.nn, "1.00");
        t.setCarteira(QString::fromLatin1(c.carteira));
        EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), c.dv) << c.carteira << " " << c.nn;
    }
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"));
}

TEST(PineBradescoRemessa, MixedBatchByPosition)
{
    PineBradesco x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 16);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    EXPECT_EQ(tipos, "0124121412444129") << "no guarantor record";
    EXPECT_EQ(Pos(l[0], 77, 18), QStringLiteral("643BANCO PINE     "));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 63, 27), QString(11, u'0') + QStringLiteral("0000000000011   "));
    EXPECT_EQ(Pos(a, 108, 1), "4");
    EXPECT_EQ(Pos(a, 140, 3), "237");
    EXPECT_EQ(Pos(l[6], 352, 40).trimmed(), "AVALISTA LTDA");
    ConferirRemessaRepetida(x, 7);
    PineBradesco y;
    y.b.Cedente().ResponEmissao = tbBancoEmite;
    y.titulo("1", "1.00");
    const QString d = LinhasRemessa(y.b, 1)[1];
    EXPECT_EQ(Pos(d, 63, 27), QString(24, u'0') + QStringLiteral("   "));
    EXPECT_EQ(Pos(d, 108, 1), "7");
}

TEST(PineBradescoRetorno, PineFilesOnly)
{
    const QByteArray r = LerBytes(CaminhoFixture(QStringLiteral("pine"), "retorno400.ret"));
    ConferirVariantes<PineBradesco>(r, {QStringLiteral("Linha 6: ocorrência 77 desconhecida")});
    PineBradesco x;
    ASSERT_EQ(LerRetornoDe(x.b, r), QString());
    ASSERT_EQ(x.b.ListadeBoletos().Count(), 4);
    EXPECT_EQ(x.b.ListadeBoletos()[0]->NossoNumero(), "00000000001");
    EXPECT_EQ(x.b.ListadeBoletos()[0]->NossoNumeroCorrespondente, "00000000001");
    EXPECT_EQ(x.b.ListadeBoletos()[1]->ValorRecebido, Valor("101.50"));
    // The shop's title is the slip's Bradesco number, the one at 95; Pine's own at 63 is apart.
    RIDOzTitulo &t = *x.b.ListadeBoletos()[1];
    t.NossoNumeroCorrespondente = QStringLiteral("00000000042");
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t, c400), "00000000042");
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t.NossoNumero(), c400), "00000000002");
    ConferirRecusas<PineBradesco>({
        {"Bradesco", Trocar(r, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(r, 0, 27, "99999"), "Código da Empresa do arquivo inválido"},
    });
    ConferirCedenteTomado<PineBradesco>(r, {
        {"outro código", Trocar(r, 0, 27, "99999"), "99999"},
        {"outro CNPJ", Trocar(r, 1, 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
}

}  // namespace
