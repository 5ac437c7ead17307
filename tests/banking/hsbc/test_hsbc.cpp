// HSBC: the fixture's slips through qvr-boleto (CNR and CSB), the Julian due date, the product's
// nosso-número width, and the files this version refuses.
#include "banking/fixturebanco.h"
#include "banking/banks/bancohsbc.h"
#include "banking/core/banco.h"

namespace {

TEST(Hsbc, FixtureSlipsThroughTheProgram)
{
    // One row asks for carteira 3 and is refused with its message.
    ConferirFixture(QStringLiteral("hsbc"), 2);
}

TEST(Hsbc, JulianDateAndWidths)
{
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(TDateTime()), "0000");
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(Data(2026, 1, 1)), "0016");
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(Data(2024, 12, 31)), "3664");
    EXPECT_EQ(RIDOzBancoHSBC::DataToJuliano(Data(2025, 2, 1)), "0325");
    RIDOzBoleto b;
    b.Banco().setTipoCobranca(cobHSBC);
    const RIDOzBanco &banco = b.Banco();
    EXPECT_EQ(banco.CalcularTamMaximoNossoNumero(QStringLiteral(" CSB "), QString(), QString()), 5);
    // A CSB title does not narrow the CNR titles after it.
    EXPECT_EQ(banco.CalcularTamMaximoNossoNumero(QStringLiteral("CNR"), QString(), QString()), 13);
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 13);
    try {
        banco.CalcularTamMaximoNossoNumero(QStringLiteral("  "), QString(), QString());
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    }
    // The files of this bank are not built in this version: refused before anything is written.
    b.Cedente().Nome = QStringLiteral("Padaria");
    b.Cedente().setAgencia(QStringLiteral("123"));
    b.Cedente().AgenciaDigito = QStringLiteral("0");
    b.Cedente().setConta(QStringLiteral("45678"));
    b.Cedente().ContaDigito = QStringLiteral("9");
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("CNR"));
    t.setNossoNumero(QStringLiteral("1"));
    EXPECT_THROW(b.MontarRemessa(1), Exception);
}

}  // namespace
