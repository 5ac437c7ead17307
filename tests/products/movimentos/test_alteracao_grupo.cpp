// The bulk change of products: the loaded keys, the ticked options, the checks and the audit copies.
#include "base_movimentos.h"
#include "products/movimentos/alteracao_grupo.h"
#include "support/proxy_commit.h"

#include <QSqlQuery>

#include <functional>

using namespace movimentos;
using namespace movimentos_teste;

namespace {

// Starting data: products 1 and 2 are active in group 1, product 3 is inactive in the same group,
// and product 4 is active in group 2 with a three-digit NCM.
class AlteracaoGrupo : public BaseMovimentos {
protected:
    void SetUp() override
    {
        // Must come first: the base SetUp deletes every product, and would take the rows inserted
        // below with it.
        BaseMovimentos::SetUp();
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM subgrupo; DELETE FROM grupo; DELETE FROM marca;"
                                           "INSERT INTO grupo (codigo, nome) VALUES (1, 'BEBIDAS'), (2, 'LIMPEZA');"
                                           "INSERT INTO marca (codigo, nome) VALUES (5, 'MARCA CINCO')"),
                            banco());
        for (qint64 c : {1, 2, 3, 4}) produto(c, QStringLiteral("1"), c != 3);
        // Cost 3 replaces the 2.5 that produto() inserts; product 4 keeps 2.5.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_grupo = 1, grupo = 'BEBIDAS', custo = 3, preco_vista = 5, "
                                           "ncm = '22021000' WHERE codigo IN (1, 2, 3);"
                                           "UPDATE produtos SET codigo_grupo = 2, ncm = '123' WHERE codigo = 4"),
                            banco());
    }
    // Keeps the order of the load, so comparing the result with a list checks the order of the
    // keys as well as their presence.
    static std::vector<qint64> chaves(const std::vector<LinhaAlteracao>& linhas)
    {
        std::vector<qint64> v;
        for (const LinhaAlteracao& l : linhas) v.push_back(l.codigo);
        return v;
    }
};

TEST_F(AlteracaoGrupo, SelecaoPorFiltro)
{
    struct Caso {
        const char* nome;
        FiltroAlteracao filtro;
        std::vector<qint64> esperado;
    };
    FiltroAlteracao grupo1;
    grupo1.grupo = 1;
    FiltroAlteracao ncm;
    ncm.ncmInvalido = true;
    FiltroAlteracao promocao;
    promocao.fimPromocao = QDate(2026, 5, 1);
    const Caso casos[] = {
        {"todos os ativos", {}, {1, 2, 4}},
        {"grupo, sem o inativo", grupo1, {1, 2}},
        {"NCM inválido", ncm, {4}},
        {"promoção do dia", promocao, {2}},
    };
    // Product 3 gets the same promotion date as product 2, so the last case passes only if the
    // date filter also leaves out inactive products.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET data_fim_promocao = '2026-05-01' WHERE codigo IN (2, 3)"), banco());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(chaves(CarregarSelecao(banco(), c.filtro)), c.esperado);
    }
}

TEST_F(AlteracaoGrupo, SoAsOpcoesMarcadasNasChavesCarregadas)
{
    FiltroAlteracao f;
    f.grupo = 1;
    // The keys are fixed here, and the change below receives these keys rather than the filter.
    // That is what keeps a later member of the group out of it.
    const std::vector<qint64> carregadas = chaves(CarregarSelecao(banco(), f));
    // A product joins the group after the load: it is not changed.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_grupo = 1 WHERE codigo = 4"), banco());
    AlteracoesProdutos a;
    a.custo = Decimal::fromString(QStringLiteral("4.25"));
    a.marca = 5;
    a.grupo = 2;
    a.origem = QStringLiteral("0 - Nacional");
    // concat_ws skips null columns, so a product without a brand gives a shorter string instead of
    // null, and the before and after strings stay comparable.
    const auto linha = [](qint64 c) {
        return texto(QStringLiteral("SELECT concat_ws('|', CAST(custo AS NUMERIC(14,2)), codigo_marca, nome_marca, codigo_grupo, grupo, "
                                    "classifica_origem, ncm) FROM produtos WHERE codigo = %1").arg(c));
    };
    // Read after product 4 has moved to group 1; taken earlier, the comparison would fail on the
    // test's own update.
    const QString antes3 = linha(3), antes4 = linha(4);
    EXPECT_EQ(AplicarAlteracoes(banco(), sessao(), carregadas, a), 2);
    // Only the codes 5 and 2 were set, yet the brand and group names must follow them from their
    // tables. The NCM wasn't ticked and keeps its value.
    for (qint64 c : {1, 2}) EXPECT_EQ(linha(c), QStringLiteral("4.25|5|MARCA CINCO|2|LIMPEZA|0 - Nacional|22021000"));
    EXPECT_EQ(linha(3), antes3);  // inactive: never loaded
    EXPECT_EQ(linha(4), antes4);  // joined after the load
    EXPECT_EQ(contar("SELECT count(*) FROM tab_produtos_audit WHERE detalhe_audit = 'ALTERAÇÃO DE PRODUTOS POR GRUPO'"), 2);
}

TEST_F(AlteracaoGrupo, RecusasNaOrdemDaTela)
{
    struct Caso {
        const char* nome;
        AlteracoesProdutos a;
        const char* mensagem;
        const char* campo;
    };
    AlteracoesProdutos custo0, ncm7, promo, promoInv, promoPreco, ambos;
    // A ticked option holding zero differs from an option left unset: this one is refused for its
    // cost, while the empty case is refused because nothing was ticked.
    custo0.custo = Decimal();
    ncm7.ncm = QStringLiteral("1234567");
    promo.promocao = AlteracoesProdutos::Promocao{QDate(2026, 1, 2), QDate(), Decimal::fromInt(1)};
    promoInv.promocao = AlteracoesProdutos::Promocao{QDate(2026, 1, 2), QDate(2026, 1, 1), Decimal::fromInt(1)};
    // Start and end fall on the same day and the refusal expected is the one about the price, so a
    // one-day promotion isn't refused for its dates.
    promoPreco.promocao = AlteracoesProdutos::Promocao{QDate(2026, 1, 2), QDate(2026, 1, 2), std::nullopt};
    // The margin is assigned before the cost, but the cost's message is expected: the order of the
    // checks decides, not the order of assignment.
    ambos.ml = Decimal();
    ambos.custo = Decimal();
    const Caso casos[] = {
        {"nada marcado", {}, "Nenhum campo selecionado para alteração!", ""},
        {"custo zero", custo0, "Informe o custo para continuar!", "custo"},
        {"NCM curto", ncm7, "Informe o NCM para continuar!", "NCM"},
        {"fim da promoção vazio", promo, "Favor informe a Data final da Promoção", "data_fim"},
        {"fim antes do início", promoInv, "A data final da promoção deve ser maior que a data inicial", "data_fim"},
        {"preço da promoção vazio", promoPreco, "Favor informe o Preço da Promoção!", "preco_promocao"},
        {"a primeira da tela vence", ambos, "Informe o custo para continuar!", "custo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = ValidarAlteracoes(c.a);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->campo, QString::fromLatin1(c.campo));
        // The same input goes to the apply function without a prior validation by the caller,
        // which must refuse it by itself.
        EXPECT_THROW(AplicarAlteracoes(banco(), sessao(), {1, 2}, c.a), UFuncoesProdutos::EEstoque);
    }
    // Checked once after all the refusals: an audit row or a changed cost left by any of them
    // would show here.
    EXPECT_EQ(contar("SELECT count(*) FROM tab_produtos_audit"), 0);
    EXPECT_EQ(decimal("SELECT custo FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("3"));
}

// A change (or a promotion's extension) whose commit's answer is lost (the server wrote it): with the
// connection made again it is found by its transaction's number and told done with its count (told
// failed, the clerk applied it again); not made again, it is an unknown outcome, never a failure.
TEST_F(AlteracaoGrupo, AlteracaoDeRespostaPerdidaEConferida)
{
    qvrtest::ProxyCommit proxy;
    AlteracoesProdutos a;
    a.ncm = QStringLiteral("22030000");
    // Both operations take the connection as a parameter, so the loop can hand them the one that
    // runs through the proxy. The lambdas hold a by reference, and it outlives them.
    const struct Caso {
        const char* nome;
        std::function<int(QSqlDatabase)> aplicar;
        const char* gravado;
    } casos[] = {
        {"alteração", [&](QSqlDatabase c) { return AplicarAlteracoes(c, sessao(), {1, 2}, a); },
         "SELECT count(*) FROM produtos WHERE ncm = '22030000'"},
        {"prorrogação", [&](QSqlDatabase c) { return ProrrogarPromocao(c, sessao(), {1, 2}, QDate(2026, 6, 1)); },
         "SELECT count(*) FROM produtos WHERE data_fim_promocao = '2026-06-01'"},
    };
    for (const Caso& k : casos) {
        for (const bool volta : {true, false}) {
            SCOPED_TRACE(std::string(k.nome) + (volta ? ", conexão refeita" : ", conexão não refeita"));
            // Puts the columns back before each of the four passes; otherwise the two rows written
            // by the previous pass would satisfy the final count.
            funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET ncm = '22021000', data_fim_promocao = NULL"), banco());
            proxy.ComConexao(QStringLiteral("alteracao_incerta"), [&](QSqlDatabase c) {
                // The counter runs across passes, so the check further down compares with this
                // value. It proves that one commit was really cut; without it an ordinary commit
                // would pass the test too.
                const int cortes = proxy.Cortes();
                proxy.CortarProximoCommit();
                // Refusal starts with the cut itself, so the operation still reaches its commit
                // but can't connect again to look up the outcome.
                if (!volta) proxy.RecusarLigacoesAoCortar();
                if (volta) {
                    // Starts at zero so that an operation that throws also fails the count of 2.
                    int n = 0;
                    EXPECT_NO_THROW(n = k.aplicar(c));
                    EXPECT_EQ(n, 2);
                } else {
                    EXPECT_THROW(k.aplicar(c), funcoes::EDesfechoIncerto);
                }
                // Lets connections through again, or the refusal would carry over into the next
                // pass.
                proxy.RecusarLigacoes(false);
                EXPECT_EQ(proxy.Cortes(), cortes + 1);
            });
            // Read through the direct connection, and expected to be 2 even where the outcome was
            // reported as unknown: the server had written the rows in both cases.
            EXPECT_EQ(contar(k.gravado), 2);
        }
    }
}

TEST_F(AlteracaoGrupo, ProrrogacaoDaPromocao)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET data_fim_promocao = '2026-05-01' WHERE codigo IN (1, 2, 3)"), banco());
    FiltroAlteracao f;
    f.fimPromocao = QDate(2026, 5, 1);
    // A null end date is refused and must leave the old date in place, since the next line loads
    // by that date and expects to extend two products.
    EXPECT_THROW(ProrrogarPromocao(banco(), sessao(), chaves(CarregarSelecao(banco(), f)), QDate()), UFuncoesProdutos::EEstoque);
    EXPECT_EQ(ProrrogarPromocao(banco(), sessao(), chaves(CarregarSelecao(banco(), f)), QDate(2026, 5, 10)), 2);
    EXPECT_EQ(contar("SELECT count(*) FROM produtos WHERE data_fim_promocao = '2026-05-10'"), 2);
    EXPECT_EQ(contar("SELECT count(*) FROM produtos WHERE data_fim_promocao = '2026-05-01'"), 1);  // the inactive one
}

}  // namespace

namespace {

TEST(PrecosAlteracaoGrupo, RecalculosComoTabela)
{
    using Evento = void (PrecosAlteracao::*)();
    // Each row gives the five values before one event and the four that may move; the cost is an
    // input only. Leaving the cost or margin with cost 10, margin 50 and interest 10 gives 10 ×
    // 1.5 = 15 in cash and 15 × 1.1 = 16.5 on credit. Changing the cash price uses only the whole
    // part of the interest, so 20 with 5.4 gives 21, whereas interest just typed counts in full:
    // 10 with 2.5 gives 10.25. Halves go to the even cent: 0.275 becomes 0.28 and 0.125 becomes
    // 0.12.
    struct Caso {
        const char* nome;
        Evento evento;
        const char *custo, *ml, *vista, *juros, *prazo;          // before
        const char *mlDepois, *vistaDepois, *jurosDepois, *prazoDepois;
    } casos[] = {
        {"custo e margem dão a vista e o prazo", &PrecosAlteracao::SaiuCustoOuMargem, "10", "50", "0", "10", "0", "50", "15", "10", "16.5"},
        {"custo zero não mexe", &PrecosAlteracao::SaiuCustoOuMargem, "0", "50", "7", "0", "7", "50", "7", "0", "7"},
        {"vista com juros inteiros", &PrecosAlteracao::MudouVista, "10", "0", "20", "5.4", "0", "0", "20", "5.4", "21"},
        {"vista sem juros: prazo igual", &PrecosAlteracao::MudouVista, "10", "0", "20", "0", "0", "0", "20", "0", "20"},
        {"vista zero zera prazo e juros", &PrecosAlteracao::MudouVista, "10", "0", "0", "5", "9", "0", "0", "0", "0"},
        {"sair da vista recalcula a margem", &PrecosAlteracao::SaiuVista, "8", "0", "10", "0", "0", "25", "10", "0", "10"},
        {"juros como digitados", &PrecosAlteracao::MudouJuros, "0", "3", "10", "2.5", "0", "0", "10", "2.5", "10.25"},
        {"prazo dá os juros", &PrecosAlteracao::MudouPrazo, "0", "0", "20", "0", "23.1", "0", "20", "15.5", "23.1"},
        {"metade vai ao par", &PrecosAlteracao::SaiuCustoOuMargem, "0.25", "10", "0", "0", "0", "10", "0.28", "0", "0.28"},
        {"metade vai ao par (abaixo)", &PrecosAlteracao::SaiuCustoOuMargem, "0.05", "150", "0", "0", "0", "150", "0.12", "0", "0.12"},
    };
    const auto d = [](const char* t) { return Decimal::fromString(QString::fromLatin1(t)); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Aggregate initialisation goes by position, so the fields must stay in the order cost,
        // margin, cash price, interest, credit price.
        PrecosAlteracao p{d(c.custo), d(c.ml), d(c.vista), d(c.juros), d(c.prazo)};
        (p.*c.evento)();
        // The expected text takes the same path through Decimal as the result, so the comparison
        // doesn't depend on how the table writes a number.
        EXPECT_EQ(p.ml.toShortString(), d(c.mlDepois).toShortString());
        EXPECT_EQ(p.vista.toShortString(), d(c.vistaDepois).toShortString());
        EXPECT_EQ(p.juros.toShortString(), d(c.jurosDepois).toShortString());
        EXPECT_EQ(p.prazo.toShortString(), d(c.prazoDepois).toShortString());
    }
}

}  // namespace
