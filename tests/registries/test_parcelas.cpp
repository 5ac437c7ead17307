// The instalment plans: the description their days give, a duplicate refused, and a blank day between
// filled ones refused, since the sale payment reads the days by position.
#include "apoio.h"

#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "support/imprime_qstring.h"

#include <vector>

using namespace registries;

namespace {

class Parcelas : public apoio::Base {};

std::array<int, 36> diasParcelas(const std::vector<int>& d)
{
    std::array<int, 36> r{};
    size_t i = 0;
    for (int x : d) r[i++] = x;
    return r;
}

}  // namespace

TEST(ParcelasRegras, DescricaoELacunas)
{
    const std::pair<std::vector<int>, const char*> casos[] = {
        {{0, 30, 60}, "ENT/ 30/ 60 DIAS"}, {{30, 60, 90}, "30/ 60/ 90 DIAS"}, {{30}, "30 DIAS"},
        {{}, "ENT"},                       {{0, 0, 60}, "ENT/ 60 DIAS"}};
    for (const auto& [dias, texto] : casos) EXPECT_EQ(DescricaoParcelas(diasParcelas(dias)), QString::fromLatin1(texto));
    EXPECT_EQ(LacunaParcelas(diasParcelas({0, 0, 60})), 2);
    EXPECT_EQ(LacunaParcelas(diasParcelas({30, 60, 0, 0})), std::nullopt);
    EXPECT_EQ(LacunaParcelas(diasParcelas({0, 30, 60})), std::nullopt);
}

TEST_F(Parcelas, PlanoGeradoDuplicadoELacunaRecusados)
{
    sql(QStringLiteral("DELETE FROM parcelas"));
    ControladorRegistro c(CadastroParcelas(), db());
    c.Abrir();
    c.Incluir();
    EXPECT_EQ(c.Texto(QStringLiteral("descricao")), QStringLiteral("ENT"));
    c.SetValor(QStringLiteral("parc2"), 30);
    c.SetValor(QStringLiteral("parc3"), 60);
    EXPECT_EQ(c.Texto(QStringLiteral("descricao")), QStringLiteral("ENT/ 30/ 60 DIAS"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(u'|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM parcelas WHERE descricao = 'ENT/ 30/ 60 DIAS' AND parc3 = 60")), 1);
    mensagens();

    c.Incluir();
    c.SetValor(QStringLiteral("parc2"), 30);
    c.SetValor(QStringLiteral("parc3"), 60);
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Este Tipo De Parcelamento Já Foi Cadastrado !")});
    c.SetValor(QStringLiteral("parc2"), 0);
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "O 2º dia está em branco e há dias depois dele: preencha os dias em sequência, sem "
                               "intervalo.")});
    c.SetValor(QStringLiteral("parc2"), 45);
    ASSERT_TRUE(c.Salvar()) << mensagens().join(u'|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM parcelas")), 2);
}

TEST_F(Parcelas, NavegacaoAvisaInicioEFim)
{
    sql(QStringLiteral("DELETE FROM parcelas"));
    sql(QStringLiteral("INSERT INTO parcelas (descricao, parc1, parc2) VALUES ('30 DIAS', 30, 0), ('ENT/ 30 DIAS', 0, 30)"));
    ControladorRegistro c(CadastroParcelas(), db());
    c.Abrir();
    // a page of one row: the next record is read when the cursor passes the last row read
    ASSERT_TRUE(c.Listar(0, 1));
    ASSERT_EQ(c.Linhas(), 1);
    mensagens();
    // {move, the row it ends on, what is said}
    const struct {
        void (ControladorRegistro::*mover)();
        int linha;
        QStringList ditas;
    } passos[] = {
        {&ControladorRegistro::Primeiro, 0, {}},
        {&ControladorRegistro::Anterior, 0, {QStringLiteral("Início De Arquivo !")}},
        {&ControladorRegistro::Proximo, 1, {}},
        {&ControladorRegistro::Proximo, 1, {QStringLiteral("Fim De Arquivo !")}},
        {&ControladorRegistro::Anterior, 0, {}},
    };
    for (const auto& p : passos) {
        (c.*p.mover)();
        EXPECT_EQ(c.Atual(), p.linha);
        EXPECT_EQ(mensagens(), p.ditas);
    }
    // a registry that declares no end warning reads on past the last row read as well, and says
    // nothing at the true end
    RegistroDeclaracao semAviso = CadastroParcelas();
    semAviso.avisoFim.clear();
    ControladorRegistro s(semAviso, db());
    s.Abrir();
    ASSERT_TRUE(s.Listar(0, 1));
    ASSERT_EQ(s.Linhas(), 1);
    mensagens();
    s.Proximo();
    EXPECT_EQ(s.Atual(), 1);
    EXPECT_EQ(s.Linhas(), 2);
    s.Proximo();
    EXPECT_EQ(s.Atual(), 1);
    EXPECT_TRUE(mensagens().isEmpty());
}
