// The typed product look-up of the sale's item entry against the migrated database: quantity and
// code split at the asterisk with its three refusals, a code, a reference, a GTIN, a scale label and
// a grid bar code, an inactive product never found.
#include "products/pesquisa_venda.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

using funcoes::ExecuteSQL;

class PesquisaVendaDigitada : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = qvrtest::openConnection(QStringLiteral("pesquisa_venda_digitada"));
        // Grid rows go before the products they point to through codigo_produto, so the order
        // holds even where a foreign key is enforced. Clearing the same codes that are inserted
        // next lets the test run again on a database that kept its rows.
        ExecuteSQL(QStringLiteral("DELETE FROM produto_grade WHERE codigo_produto IN (12, 55, 789, 790, 791, 792); "
                                  "DELETE FROM produtos WHERE codigo IN (12, 55, 789, 790, 791, 792)"),
                   db);
        // The inactive rows 790 and 792 carry a reference and a GTIN of their own, so typing XYZ
        // or 7891234567000 has a stored row to match and the miss expected below exercises the
        // ativo filter.
        ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo, referencia2) VALUES (12, 'BALANCA', true, NULL), "
                                  "(55, 'REFERIDO', true, 'ABC-55'), (789, 'PARAFUSO', true, NULL), (790, 'INATIVO', false, 'XYZ'); "
                                  "INSERT INTO produtos (codigo, nome, ativo, codigo_ean) VALUES (791, 'SO GTIN', true, "
                                  "'7891234567895'), (792, 'GTIN INATIVO', false, '7891234567000'); "
                                  "INSERT INTO produto_grade (codigo_produto, codigo_barras) VALUES (55, '7890000000555')"),
                   db);
    }
    QSqlDatabase db;
};

TEST_F(PesquisaVendaDigitada, CasosDigitados)
{
    // With these defaults 2001212345678 splits into 2, 0012 and the rest, giving code 12, while
    // 2999912345678 yields 9999, which the fixture does not insert. 200121234567 has only 12
    // digits, so it does not count as a label.
    UFuncoesGerais::EtiquetaBalanca etiqueta;  // identifier 2, 13 digits, code from position 2, 4 long
    struct Caso {
        QString texto;
        qint64 codigo;   // 0: none
        QString qtd;
        QString recusa;
    };
    // An entry with code 0 and an empty recusa is a plain miss, distinct from a refusal, which
    // carries a message. The abc-55 and ABC-55 pair pins the reference match as case-sensitive.
    const Caso casos[] = {
        {QStringLiteral("3*789"), 789, QStringLiteral("3"), QString()},
        {QStringLiteral("789"), 789, QStringLiteral("1"), QString()},
        {QStringLiteral("*789"), 0, QString(), QStringLiteral("Quantidade não foi informada, verifique.")},
        {QStringLiteral("A*789"), 0, QString(), QStringLiteral("Quantidade inválida, verifique.")},
        {QStringLiteral("abc*7891234567895"), 0, QString(), QStringLiteral("Quantidade inválida, verifique.")},
        {QStringLiteral("0*789"), 0, QString(), QStringLiteral("Quantidade menor ou igual a zero, verifique.")},
        {QStringLiteral("789*"), 0, QString(), QStringLiteral("Código produto não foi informado, verifique.")},
        {QStringLiteral("2001212345678"), 12, QStringLiteral("1"), QString()},
        {QStringLiteral("2999912345678"), 0, QString(), QString()},
        {QStringLiteral("200121234567"), 0, QString(), QString()},
        {QStringLiteral("abc-55"), 0, QString(), QString()},
        {QStringLiteral("ABC-55"), 55, QStringLiteral("1"), QString()},
        {QStringLiteral("2*7890000000555"), 55, QStringLiteral("2"), QString()},
        {QStringLiteral("7891234567895"), 791, QStringLiteral("1"), QString()},
        {QStringLiteral("2*7891234567895"), 791, QStringLiteral("2"), QString()},
        {QStringLiteral("7891234567000"), 0, QString(), QString()},
        {QStringLiteral("XYZ"), 0, QString(), QString()},
        {QStringLiteral("790"), 0, QString(), QString()},
    };
    for (const Caso &c : casos) {
        // Adds the typed text to any failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.texto.toStdString());
        const auto r = UFuncoesGerais::PesquisarProdutos(db, c.texto, etiqueta, false);
        EXPECT_EQ(r.recusa, c.recusa);
        // A mismatch here leaves the test body, so later cases do not run; it also guards the
        // dereferences below.
        ASSERT_EQ(r.produto.has_value(), c.codigo != 0);
        if (!r.produto) continue;
        EXPECT_EQ(r.produto->codigo, c.codigo);
        EXPECT_EQ(r.produto->qtd, Decimal::fromString(c.qtd));
    }
}

} // namespace
