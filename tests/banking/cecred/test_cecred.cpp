// Cecred: the fixture's slips through qvr-boleto, the nosso número of account and sequence with
// values that do not fit refused, the protest code, and the files this version refuses.
#include "banking/fixturebanco.h"
#include "banking/banks/bancocecred.h"
#include "banking/core/banco.h"

namespace {

TEST(Cecred, FixtureSlipsThroughTheProgram)
{
    // One row has an account that does not fit the nosso número and is refused with its message.
    ConferirFixture(QStringLiteral("cecred"), 2);
}

TEST(Cecred, NossoNumeroAndCodes)
{
    RIDOzBoleto b;
    b.Banco().setTipoCobranca(cobBancoCECRED);
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("1"));
    try {
        t.setNossoNumero(QStringLiteral("42"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Banco Cecred requer que a Conta seja informada.");
    }
    RIDOzCedente &c = b.Cedente();
    c.setConta(QStringLiteral("123456"));
    c.ContaDigito = QStringLiteral("7");
    t.setNossoNumero(QStringLiteral("42"));
    const auto &cecred = static_cast<const RIDOzBancoCecred &>(*b.Banco().BancoClass());
    EXPECT_EQ(cecred.FormataNossoNumero(t), "01234567000000042");
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), "9");
    // More than nine significant digits is refused, not cut to its first nine.
    t.setNossoNumero(QStringLiteral("1234567890"));
    EXPECT_THROW(cecred.FormataNossoNumero(t), Exception);
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), Exception);
    const struct { RIDOzCodigoNegativacao codigo; const char *texto; } protestos[] = {
        {cnProtestarCorrido, "1"}, {cnProtestarUteis, "1"}, {cnNegativar, "2"}, {cnNenhum, "3"}, {cnCancelamento, "3"}};
    for (const auto &p : protestos) {
        t.CodigoNegativacao = p.codigo;
        EXPECT_EQ(cecred.DefineCodigoProtesto(t), QLatin1String(p.texto));
    }
    EXPECT_NO_THROW(cecred.EhObrigatorioContaDV());
    EXPECT_EQ(t.LocalPagamento, "Pagar preferencialmente nas cooperativas do Sistema Ailos.");
}

}  // namespace
