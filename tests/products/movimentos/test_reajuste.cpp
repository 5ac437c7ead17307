// The price update and the list of price changes read from the audit copies.
#include "base_movimentos.h"
#include "products/movimentos/reajuste.h"
#include "support/proxy_commit.h"

using namespace movimentos;
using namespace movimentos_teste;

namespace {

// Checks the bulk price update and the list of price changes against a real database. The helpers
// give a product known prices, the tests call AplicarReajuste or AlteracoesPreco, and the result
// is read back with plain SQL, so a wrong return value and a wrong stored row are caught
// separately. The audit table ties the two halves together: the update has to leave a copy there,
// and the list is built from such copies. Prices must therefore be set before a copy is taken.
class Reajuste : public BaseMovimentos {
protected:
    // The product is created first and its prices set by a second statement. Prices travel as text
    // and are cast to NUMERIC in the database, so 1.5 or 0.5 never passes through a binary float.
    // A null juros is bound as a typed null string and stored as NULL, which is a different case
    // from "0".
    void precos(qint64 codigo, const char* vista, const char* juros)
    {
        produto(codigo, QStringLiteral("1"));
        funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = CAST(:v AS NUMERIC), juros = CAST(:j AS NUMERIC) "
                                           "WHERE codigo = :c"),
                            {{":v", QString::fromLatin1(vista)},
                             {":j", juros ? QVariant(QString::fromLatin1(juros)) : QVariant(QMetaType(QMetaType::QString))},
                             {":c", codigo}},
                            banco());
    }
    // The column name is pasted into the statement because a name cannot be a bound parameter, so
    // pass literals from the tests. The short form drops trailing zeros: 23.10 compares as "23.1".
    static QString preco(qint64 codigo, const char* coluna)
    {
        return decimal(QStringLiteral("SELECT %1 FROM produtos WHERE codigo = %2").arg(QLatin1String(coluna)).arg(codigo))
            .toShortString();
    }
};

// The cash price is changed first and the term price is then worked out from the new one with the
// product's juros. 20 plus 10 % is 22, and 22 with 5 % is 23.1; 20 plus 1.50 is 21.5, and with 10
// % it is 23.65. With juros null or 0 both prices end equal.
TEST_F(Reajuste, ReajustesComoTabela)
{
    struct Caso {
        const char* nome;
        TipoReajuste tipo;
        DirecaoReajuste direcao;
        const char* valor;
        const char* vista;
        const char* juros;
        const char* novaVista;
        const char* novoPrazo;
    } casos[] = {
        {"10 % sobre 20,00 com juros 5", TipoReajuste::Percentual, DirecaoReajuste::Acrescentar, "10", "20", "5", "22", "23.1"},
        {"sem juros o prazo é a vista", TipoReajuste::Percentual, DirecaoReajuste::Acrescentar, "10", "20", nullptr, "22", "22"},
        {"desconto de 10 %", TipoReajuste::Percentual, DirecaoReajuste::Descontar, "10", "20", "0", "18", "18"},
        {"acréscimo de R$ 1,50", TipoReajuste::Valor, DirecaoReajuste::Acrescentar, "1.5", "20", "10", "21.5", "23.65"},
        {"desconto de R$ 1,50", TipoReajuste::Valor, DirecaoReajuste::Descontar, "1.5", "20", "0", "18.5", "18.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture is set up again for each case, since all of them reuse product 1 and expect
        // exactly one audit row for it.
        SetUp();
        precos(1, c.vista, c.juros);
        EXPECT_EQ(AplicarReajuste(banco(), sessao(), c.tipo, c.direcao, Decimal::fromString(QString::fromLatin1(c.valor))), 1);
        EXPECT_EQ(preco(1, "preco_vista"), QString::fromLatin1(c.novaVista));
        EXPECT_EQ(preco(1, "preco_prazo"), QString::fromLatin1(c.novoPrazo));
        EXPECT_EQ(contar("SELECT count(*) FROM tab_produtos_audit WHERE codigo = 1"), 1);
    }
    // Both halves around the semicolon carry the minus sign, so a discount shows as negative
    // whatever the sign of the number typed.
    EXPECT_EQ(FormatoValorReajuste(TipoReajuste::Valor, DirecaoReajuste::Descontar), QStringLiteral("-, R$ ,0.00;-, R$ ,0.00"));
}

// The connection falls as the update's commit is answered, the server having committed it: the
// update is told done with its products, so the clerk does not apply it again and raise every price
// twice.
TEST_F(Reajuste, ReajusteCujaRespostaDoCommitSePerdeEDadoComoFeito)
{
    precos(1, "20", "5");
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("reajuste_proxy"), [&](QSqlDatabase db) {
        // Armed once the connection is open, so that the commit being cut is the one made by the
        // update.
        proxy.CortarProximoCommit();
        int n = 0;
        EXPECT_NO_THROW(n = AplicarReajuste(db, sessao(), TipoReajuste::Percentual, DirecaoReajuste::Acrescentar,
                                            Decimal::fromInt(10)));
        // Proves the cut took place; without it the test would also pass on an undisturbed commit.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(n, 1);
        // The transaction depth must be back at zero, or later work on this connection would be
        // nested in a transaction that is already over.
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    // Read through the ordinary connection, so the value is what the server committed. A second
    // application would have given 24.2 instead of 22.
    EXPECT_EQ(preco(1, "preco_vista"), QStringLiteral("22"));
    EXPECT_EQ(preco(1, "preco_prazo"), QStringLiteral("23.1"));
}

// Taking 2 from 20, 1 and 0.5 gives 18, -1 and -1.5, so the refusal counts two products. It is all
// or nothing: product 1 could have taken the discount but keeps its 20, and no audit copy remains.
TEST_F(Reajuste, PrecoNegativoEValorVazioRecusados)
{
    precos(1, "20", "0");
    precos(2, "1", "0");
    precos(3, "0.5", "0");
    try {
        AplicarReajuste(banco(), sessao(), TipoReajuste::Valor, DirecaoReajuste::Descontar, Decimal::fromInt(2));
        FAIL() << "aceitou preços negativos";
    } catch (const UFuncoesProdutos::EEstoque& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("2 produto(s)"))) << e.what();
    }
    // A default Decimal stands for a value left empty and is refused with the same exception type.
    EXPECT_THROW(AplicarReajuste(banco(), sessao(), TipoReajuste::Valor, DirecaoReajuste::Acrescentar, Decimal()),
                 UFuncoesProdutos::EEstoque);
    EXPECT_EQ(preco(1, "preco_vista"), QStringLiteral("20"));
    EXPECT_EQ(preco(2, "preco_vista"), QStringLiteral("1"));
    EXPECT_EQ(contar("SELECT count(*) FROM tab_produtos_audit"), 0);
}

TEST_F(Reajuste, ListaDeAlteracoesDePreco)
{
    precos(1, "10", "0");
    precos(2, "7", "0");
    // Takes a copy of the product as it stands now, then moves that copy to the given moment. The
    // text in detalhe is the label by which the cases below recognise a row.
    const auto copia = [](qint64 codigo, const char* momento, int usuario, const char* detalhe) {
        UFuncoesProdutos::Sessao s = sessao();
        s.idUsuario = usuario;
        UFuncoesProdutos::CopiaAuditoria(banco(), s, codigo, QStringLiteral("U"), QString::fromLatin1(detalhe));
        // the audit copy only takes rows from the stations: its moment set as the administrator
        qvrtest::comoAdministrador(QStringLiteral("UPDATE tab_produtos_audit SET data_audit = CAST('%1' AS TIMESTAMP) WHERE "
                                                  "id_audit = (SELECT max(id_audit) FROM tab_produtos_audit)")
                                       .arg(QString::fromLatin1(momento)),
                                   banco());
    };
    copia(1, "2026-01-01 10:00", 4242, "PRIMEIRA");                      // first copy: always listed
    copia(1, "2026-01-02 10:00", 4242, "IGUAL");                         // same prices: never listed
    // Changed between two copies, so that the next one holds 12 where the one before held 10.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 12 WHERE codigo = 1"), banco());
    copia(1, "2026-01-05 10:00", 4242, "MUDOU");
    // Written last but dated before MUDOU, so ordering by date and ordering by code give different
    // lists.
    copia(2, "2026-01-03 10:00", 4242, "OUTRO");

    struct Caso {
        const char* nome;
        // Two null dates mean no period, and so does a single one; the period applies when both
        // are given. Its last day counts in full: a copy made at 10:00 on the 5th is inside a
        // period ending on the 5th.
        QDate de, ate;
        // Zero asks for all products.
        qint64 produto;
        OrdemAlteracaoPreco ordem;
        std::vector<const char*> detalhes;
    } casos[] = {
        {"tudo por código", {}, {}, 0, OrdemAlteracaoPreco::Codigo, {"PRIMEIRA", "MUDOU", "OUTRO"}},
        {"tudo por data", {}, {}, 0, OrdemAlteracaoPreco::Data, {"PRIMEIRA", "OUTRO", "MUDOU"}},
        {"uma data só lista todas", QDate(2026, 1, 5), {}, 0, OrdemAlteracaoPreco::Codigo, {"PRIMEIRA", "MUDOU", "OUTRO"}},
        {"período", QDate(2026, 1, 2), QDate(2026, 1, 5), 0, OrdemAlteracaoPreco::Codigo, {"MUDOU", "OUTRO"}},
        {"um produto", {}, {}, 2, OrdemAlteracaoPreco::Codigo, {"OUTRO"}},
    };
    // In the period case IGUAL falls inside the dates while PRIMEIRA, the copy it equals, falls
    // before them. It still must not be listed, so a copy is compared with the one before it even
    // when that one is outside the period.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = AlteracoesPreco(banco(), c.de, c.ate, c.produto, c.ordem);
        std::vector<QString> detalhes;
        for (const AlteracaoPreco& a : r) detalhes.push_back(a.detalhe);
        std::vector<QString> esperado;
        for (const char* d : c.detalhes) esperado.push_back(QString::fromLatin1(d));
        EXPECT_EQ(detalhes, esperado);
    }
    const auto r = AlteracoesPreco(banco(), {}, {}, 1, OrdemAlteracaoPreco::Codigo);
    ASSERT_EQ(r.size(), 2u);
    // The first copy has nothing before it, so its previous price is absent rather than zero.
    EXPECT_FALSE(r[0].vistaAnterior.has_value());
    EXPECT_EQ(r[1].vistaAnterior->toShortString(), QStringLiteral("10"));
    EXPECT_EQ(r[1].precoVista.toShortString(), QStringLiteral("12"));
    EXPECT_EQ(r[1].produto, QStringLiteral("1 - PRODUTO 1"));
    // A user no longer registered is still listed, by id.
    EXPECT_EQ(r[1].usuario, QStringLiteral("Usuário 4242"));
}

}  // namespace
