/*
 * Rebuilds a small invoicing database before each test and hands the item tests the objects they
 * work on. SetUp opens the connection in db, deletes the rows a previous run may have left and
 * inserts them again, ending with note 50 still being typed. lancamento() then builds the item
 * entry over that connection with the key generator from geraChave() and loads the note, so it
 * needs SetUp to have run. The state rules are not seeded: a test that wants them calls regras().
 * There is no clean-up after a test, as the next SetUp does it.
 */
#pragma once
// The item tests' database: fiscal profiles (ICMS with reduction, ST with margin, PIS/COFINS
// CST 01), the NF-e rules by state, customers in TO with and without a state registration, a
// product with ST and a firearm lot, a service with its municipal code, and one note of store 1.

#include "invoicing/emissao/itens/lancamento_itens.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace itenstest {

// Amounts are written as text with a decimal point, such as "16.20", so no binary floating-point
// value enters the comparisons.
inline Currency M(const char* t)
{
    return Currency::parse(QString::fromLatin1(t));
}

inline Decimal D(const char* t)
{
    return Decimal::fromString(QString::fromLatin1(t));
}

class BancoItens : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = qvrtest::openConnection(QStringLiteral("itens_nfe"));
        // Dependent rows go before the ones they refer to (nota2 before nota1, produto_lote before
        // produtos), so a reference between them cannot block a delete. A table added to the seed
        // needs its delete placed by the same rule.
        for (const char* sql : {
                 "DELETE FROM nota_referenciadas", "DELETE FROM nota_importacao", "DELETE FROM nota2", "DELETE FROM nota1",
                 "DELETE FROM importapedidos_nfe", "DELETE FROM regras_nfe", "DELETE FROM produto_lote WHERE codigo_produto IN (7001, 7002)",
                 "UPDATE produtos SET codigo_perfil_fiscal = NULL WHERE codigo IN (7001, 7002, 7003)",
                 "DELETE FROM produtos WHERE codigo IN (7001, 7002, 7003)", "DELETE FROM servicos WHERE codigo IN (7101)",
                 "DELETE FROM configuracao_cfop WHERE codigo BETWEEN 901 AND 909",
                 "DELETE FROM clientes WHERE codigo IN (801, 802, 803)", "DELETE FROM parametros_produtos WHERE estacao = 1",
                 "DELETE FROM parametros_nota WHERE estacao = 1"})
            funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
        // On an item of 100.00, profile 901 stands for a base cut by 10 % to 90.00 and 902 for an
        // ST base raised by 40 % to 140.00. The PIS, COFINS and IPI codes carry a trailing space,
        // as two digits in a three-character code.
        funcoes::ExecuteSQL(
            QStringLiteral(
                "INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins, icms, ipi, pis, cofins, "
                "reducao, icms_subst, porc_subst, mva_ajustado, pdif, cenq_ipi) VALUES "
                "(901, 5102, '000', '50 ', '01 ', '01 ', 18, 0, 1.65, 7.60, 10, 0, 0, 0, 0, '999'), "
                "(902, 5405, '010', '50 ', '49 ', '49 ', 18, 0, 0, 0, 0, 18, 0, 40, 0, '999'), "
                "(903, 6102, '000', '50 ', '01 ', '01 ', 12, 0, 0, 0, 0, 0, 0, 0, 0, '999'), "
                "(904, 5101, '051', '50 ', '01 ', '01 ', 18, 0, 0, 0, 0, 0, 0, 0, 40, '999'), "
                "(905, 5933, '000', '99 ', '01 ', '01 ', 0, 0, 0, 0, 0, 0, 0, 0, 0, '999')"),
            db);
        // 802 has an empty registration, and 803 has a state code that matches no real state.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, nome_estado, ie) VALUES "
                                           "(801, 'CLIENTE TO', 'TO', '123456'), (802, 'CLIENTE SEM IE', 'SP', ''), "
                                           "(803, 'CLIENTE XX', 'XX', '999')"),
                            db);
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO produtos (codigo, nome, un, codigo_perfil_fiscal, ncm, cest, preco_vista, preco_prazo, peso, ativo) VALUES "
                           "(7001, 'PARAFUSO', 'UN', 901, '73181500', '1000100', 10.00, 12.50, 0.25, true), "
                           "(7002, 'PISTOLA', 'UN', 902, '93020000', '', 100.00, 110.00, 1.10, true), "
                           "(7003, 'INATIVO', 'UN', 901, '', '', 1, 1, 0, false)"),
            db);
        // Two lots for the same product, so its serial number is not a single obvious choice.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote) VALUES (7002, 'SER123'), (7002, 'SER999')"), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor, ncm, codigo_perfil_fiscal, codigo_servico_municipio) "
                                           "VALUES (7101, 'INSTALACAO', 80.00, '00', 905, '1401')"),
                            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_produtos (estacao, controla_arma) VALUES (1, true)"), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, geral_regimecrt) VALUES (1, 1, '2')"), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, status, tipo, codigo_cliente, cancela) VALUES "
                                           "(50, 1, 'Em Digitação', '0', 802, 'N')"),
                            db);
    }

    // Replaces the rule row, so there is exactly one afterwards. With usar false the row still
    // exists with its profiles but is switched off by 'N', which is a different case from an empty
    // table.
    void regras(bool usar)
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM regras_nfe"), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO regras_nfe (usar_regras, tocantins, sp, possui_ip) VALUES (:u, 903, 901, 904)"),
                            {{QStringLiteral(":u"), usar ? QStringLiteral("S") : QStringLiteral("N")}}, db);
    }

    // Gives the next key of a column within one store: the highest plus one, or 1 when the store
    // has no rows. Table and column are put into the text because SQL identifiers cannot be bound
    // as parameters, so they must come from code.
    nfeitens::GeraChaveNFe geraChave()
    {
        // Copies of a QSqlDatabase share one connection. Capturing a copy lets the function run
        // without holding on to the fixture itself.
        QSqlDatabase c = db;
        return [c](const QString& tabela, const QString& coluna, int loja) {
            return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE loja = :l").arg(coluna, tabela),
                                     {{QStringLiteral(":l"), loja}}, c)
                .toInt();
        };
    }

    // The pair is store 1 and the note's number; the default is the note SetUp inserts.
    nfeitens::LancamentoItens lancamento(qint64 numero = 50)
    {
        nfeitens::LancamentoItens l(db, {1, numero}, geraChave());
        l.CarregarNota(1);
        return l;
    }

    QSqlDatabase db;
};

}  // namespace itenstest
