// Pine titles collected through Bradesco (237 over 643): Bradesco's slip with its worked examples,
// Pine's remittance with Bradesco's nosso número and no guarantor record, Pine's files read only.
#include "banking/familia_pine.h"

namespace {

struct PineBradesco : FamiliaPine<cobBancoPineBradesco> {
    // Titles start with carteira 09. It enters the check digit, so the digits expected below hold
    // for that carteira alone.
    PineBradesco() : FamiliaPine(QStringLiteral("09")) {}
};

TEST(PineBradescoBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*PineBradesco().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("pinebradesco"));
    PineBradesco x;
    // Carteira and the number in 11 digits are weighted 2 to 7 in turn from the right, modulo 11.
    // For 09 and 2, 2 * 2 + 9 * 7 = 67 leaves 1, and 11 - 1 = 10 is written P. For 09 and 10 the
    // sum 66 leaves 0, digit 0. For 19 and 2 the sum 69 leaves 3, digit 8.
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
    // One line fewer than the 17 of Pine: the third title's detail is followed directly by its
    // invoices, and the guarantor appears as the name at 352 of l[6].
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
    // Pine's own number goes out as 11 zeros. Bradesco's comes after it and ends in 00000000001
    // with its check digit 1: 2 + 63 = 65 leaves 10, and 11 - 10 = 1.
    EXPECT_EQ(Pos(a, 63, 27), QString(11, u'0') + QStringLiteral("0000000000011   "));
    EXPECT_EQ(Pos(a, 108, 1), "4");
    // The detail names 237 as the collecting bank while the header stays with 643.
    EXPECT_EQ(Pos(a, 140, 3), "237");
    EXPECT_EQ(Pos(l[6], 352, 40).trimmed(), "AVALISTA LTDA");
    ConferirRemessaRepetida(x, 7);
    PineBradesco y;
    y.b.Cedente().ResponEmissao = tbBancoEmite;
    y.titulo("1", "1.00");
    const QString d = LinhasRemessa(y.b, 1)[1];
    // When the bank issues the slip, Bradesco's number is zeroed too, 11 + 13 = 24 zeros, and
    // column 108 goes from 4 to 7.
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
    // The first title came with the same number in both fields, so a distinct 42 is set to show
    // which one the overload taking a title returns. The overload taking a string has just the
    // number it is given.
    t.NossoNumeroCorrespondente = QStringLiteral("00000000042");
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t, c400), "00000000042");
    EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t.NossoNumero(), c400), "00000000002");
    ConferirRecusas<PineBradesco>({
        {"Bradesco", Trocar(r, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(r, 0, 27, "99999"), "Código da Empresa do arquivo inválido"},
    });
    ConferirCedenteTomado<PineBradesco>(r, {
        {"outro código", Trocar(r, 0, 27, "99999"), "99999"},
        {"outro CNPJ", TrocarNosTitulos(r, 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
}

// Bradesco's own return file with Pine's header and this folder's titles (retornos.py writes it and
// says which bytes are ours): every title read, the shop's number from the correspondent's field.
TEST(PineBradescoRetorno, BradescosFileAsPineSendsIt)
{
    const QByteArray r = LerBytes(CaminhoFixture(QStringLiteral("pinebradesco"), "CNAB400PINEBRADESCO.ret"));
    ConferirVariantes<PineBradesco>(r, {});
    PineBradesco x;
    ASSERT_EQ(LerRetornoDe(x.b, r), QString());
    EXPECT_EQ(x.b.AvisosRetorno(), QStringList());
    // Rows follow the file's order and are matched by index, because nosso número 2 comes back
    // five times and cannot identify a row. In the late payment, 150.75 + 1.50 = 152.25.
    const struct {
        const char *nn, *seu;
        RIDOzTipoOcorrencia ocorrencia;
        const char *codigo;
        int ano, mes, dia;
        const char *valor, *pago, *juros;
    } esperado[] = {
        // the bank's confirmation with the face value in its paid field, as its file has it
        {"00000000002", "SEU-2", toRetornoRegistroConfirmado, "02", 2024, 5, 10, "150.75", "150.75", "0.00"},
        {"00000000010", "SEU-10", toRetornoRegistroConfirmado, "02", 2024, 5, 10, "150.75", "0.00", "0.00"},
        {"00000000002", "SEU-2", toRetornoRegistroConfirmado, "02", 2025, 2, 22, "0.01", "0.00", "0.00"},
        // paid late: the paid field holds face plus interest
        {"00000000002", "SEU-2", toRetornoLiquidado, "06", 2024, 5, 10, "150.75", "152.25", "1.50"},
        {"00000000002", "SEU-2", toRetornoLiquidado, "06", 2025, 2, 22, "0.01", "0.01", "0.00"},
        {"00000000002", "SEU-2", toRetornoBaixaPorTerSidoLiquidado, "10", 2025, 2, 22, "0.01", "0.00", "0.00"},
    };
    const TListadeBoletos &l = x.b.ListadeBoletos();
    // Must stop the test on a different count: the loop runs to l.Count() and would read past the
    // six expected rows.
    ASSERT_EQ(l.Count(), 6);
    for (int i = 0; i < l.Count(); ++i) {
        const RIDOzTitulo &t = *l[i];
        const auto &e = esperado[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(t.NossoNumeroCorrespondente, QLatin1String(e.nn));
        EXPECT_EQ(x.b.Banco().BancoClass()->NossoNumeroDoTitulo(t, c400), QLatin1String(e.nn));
        EXPECT_EQ(t.NossoNumero(), QString(11, u'0')) << "Pine's own number, in zeros as the remittance sends it";
        EXPECT_EQ(t.SeuNumero.trimmed(), QLatin1String(e.seu));
        EXPECT_EQ(NomeMembro(t.OcorrenciaOriginal.Tipo), NomeMembro(e.ocorrencia));
        EXPECT_EQ(t.OcorrenciaOriginal.CodigoBanco(), QLatin1String(e.codigo));
        EXPECT_EQ(t.DataOcorrencia, Data(2015, 5, 15));
        EXPECT_EQ(t.Vencimento(), Data(e.ano, e.mes, e.dia));
        EXPECT_EQ(t.ValorDocumento(), Valor(e.valor));
        EXPECT_EQ(t.ValorPago, Valor(e.pago));
        // Received equals paid in every row. The interest is already inside, so 1.50 is not added
        // to 152.25 again.
        EXPECT_EQ(t.ValorRecebido, Valor(e.pago));
        EXPECT_EQ(t.ValorMoraJuros, Valor(e.juros));
    }
    // A header naming Bradesco is refused although the titles carry its numbers: the bank expected
    // at column 77 is 643.
    ConferirRecusas<PineBradesco>({
        {"o cabeçalho do Bradesco", Trocar(r, 0, 77, "237BRADESCO     "), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(r, 0, 27, "99999"), "Código da Empresa do arquivo inválido"},
    });
}
}  // namespace
