// The promotion mailing's recipients: every customer with an address or those born in a month, the
// blank and malformed addresses left out, nobody found told.
#include "platform/messagebox.h"
#include "shell/email/promocao.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace UFuncoesGerais;

namespace {

// Seeds a fixed block of customers and compares the mailing's recipient search, address check and
// empty-result message with expected values. The first test writes the rows, then searches with
// and without the month filter. The second needs no rows of its own, because its month matches
// nobody. Both go through the one static connection returned here, opened on the first call.
QSqlDatabase dbPromocao()
{
    static QSqlDatabase c = qvrtest::openConnection(QStringLiteral("promocao_teste"));
    return c;
}

}  // namespace

TEST(Promocao, RecipientsByMonthAndAddress)
{
    QSqlDatabase db = dbPromocao();
    // The rows stay in the table when the test ends, so an earlier run's block must go first or
    // the fixed codes could collide.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo BETWEEN 93000 AND 93999"), db);
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO clientes (codigo, nome, email, nascimento) VALUES "
                       "(93001, 'Ana', 'ana@example.com', '1990-03-10'), (93002, 'Bia', 'bia@example.com', '1985-07-01'), "
                       "(93003, 'Caio', '', '1980-03-20'), (93004, 'Davi', ' ', '1980-03-21'), "
                       "(93005, 'Eva', 'sem-arroba', '1979-03-02'), (93006, 'Fabio', 'fabio@example.com', NULL), "
                       "(93007, 'Gil', NULL, '1970-03-01')"),
        db);
    // Other customers may share the table, so only the seeded domain is compared. Eva's
    // "sem-arroba" cannot pass this filter, which is why ignorados is checked separately.
    const auto nossos = [](const DestinatariosPromocao& d) {
        QStringList r;
        for (const QString& e : d.enderecos)
            if (e.endsWith(QStringLiteral("@example.com"))) r << e;
        return r;
    };
    const DestinatariosPromocao todos = BuscarDestinatariosPromocao(db, false, 0);
    EXPECT_TRUE(nossos(todos).contains(QStringLiteral("ana@example.com")));
    EXPECT_TRUE(nossos(todos).contains(QStringLiteral("fabio@example.com")));
    // The three are Ana, Bia and Fabio; Fabio's NULL birth date does not matter while the month
    // filter is off.
    EXPECT_EQ(nossos(todos).size(), 3);  // empty, one blank and no address left out
    EXPECT_GE(todos.ignorados, 1);       // "sem-arroba"
    struct Caso {
        int mes;
        QStringList enderecos;
    } casos[] = {{3, {QStringLiteral("ana@example.com")}}, {7, {QStringLiteral("bia@example.com")}}, {0, {}}};
    // Five seeded customers are born in March, but Caio, Davi, Eva and Gil have no usable address,
    // so month 3 yields Ana alone.
    for (const Caso& c : casos) EXPECT_EQ(nossos(BuscarDestinatariosPromocao(db, true, c.mes)), c.enderecos) << c.mes;
    EXPECT_TRUE(EnderecoEmailValido(QStringLiteral("a@b")));
    EXPECT_FALSE(EnderecoEmailValido(QStringLiteral("a b@c")));
    EXPECT_FALSE(EnderecoEmailValido(QStringLiteral("@c")));
}

TEST(Promocao, NobodyFoundIsTold)
{
    platform::ScriptedMessageBox caixas;
    // "Selecione o Mês" is month 0: nobody is born in it
    EXPECT_FALSE(EnviaPromocaoEmail(dbPromocao(), QStringLiteral("Promoção - Loja"), QStringLiteral("Confiram  nossas Promoções"),
                                    {}, true, 0));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, kSemClientesEmail);
}
