// "Importar Pedido" on a real database: the balance of authorised notes read inside the import,
// two sales' items and payment in one note, and a failure midway that leaves the database as it was.

#include "importacao_fixture.h"

#include "invoicing/emissao/importacao/importacao_pedidos.h"
#include "support/retrato_banco.h"

namespace {

using namespace importacaotest;

// Seeds three sales of customer 9001, their items and instalments, plus two authorised notes that
// already use part of sale 9501. The base SetUp runs first and these rows come on top of it, since
// they are written through the same db.
class ImportacaoPedidos : public Importacao {
protected:
    void SetUp() override
    {
        Importacao::SetUp();
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM configuracao_cfop WHERE codigo = 908"), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_pis, cst_cofins, cst_ipi, icms, pis, cofins) "
                                           "VALUES (908, 5102, '000', '01', '01', '', 18, 1.65, 7.60)"),
                            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ncm, codigo_perfil_fiscal, ativo) VALUES "
                                           "(7501, 'PARAFUSO', 'UN', '73181500', 908, true), (7502, 'PORCA', 'PC', '73181600', 908, true)"),
                            db);
        // 9501 is paid in cash. 9502 has every payment column at zero and is settled by the
        // instalments in vendas3. In 9503 the customer hands over 60 and gets 5 back, which leaves
        // 55: 50 of goods plus 5 of freight.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, emissao, codigo_cliente, nome_cliente, total, lancado, tipo, dinheiro, "
                                           "troco, cheque_bom, cheque_pre, cartao, ticket, outros, frete) VALUES "
                                           "(9501, '2026-12-01', 9001, 'MARIA DA SILVA', 200, 'S', 'V', 200, 0, 0, 0, 0, 0, 0, 0), "
                                           "(9502, '2026-12-02', 9001, 'MARIA DA SILVA', 30, 'S', 'P', 0, 0, 0, 0, 0, 0, 0, 0), "
                                           "(9503, '2026-12-03', 9001, 'MARIA DA SILVA', 55, 'S', 'V', 60, 5, 0, 0, 0, 0, 0, 5)"),
                            db);
        // Item 995004 is marked as returned, so the total of 30 in sale 9502 comes from 995003
        // alone (3 x 10).
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (pk, numero, codigo_produto, nome_produto, qtd, valor_un, valor_total, devolvido) VALUES "
                                           "(995001, 9501, 7501, 'PARAFUSO', 10, 10, 100, 'N'), (995002, 9501, 7502, 'PORCA', 10, 10, 100, 'N'), "
                                           "(995003, 9502, 7501, 'PARAFUSO', 3, 10, 30, 'N'), (995004, 9502, 7502, 'PORCA', 1, 10, 10, 'S'), "
                                           "(995005, 9503, 7502, 'PORCA', 5, 10, 50, 'N')"),
                            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas3 (numero, vencimento, valor) VALUES (9502, '2027-01-02', 15), (9502, '2027-02-02', 15)"), db);
        // 7501 of sale 9501: all 10 in authorised notes; 7502: 4 of 10
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, status) VALUES (61, 1, 'Autorizado o uso da NF-e'), "
                                           "(62, 1, 'Autorizado o uso da NF-e')"),
                            db);
        // The quantity of 995001 is split over two notes (6 + 4 = 10), so it only counts as fully
        // invoiced when the notes are summed. 995002 has 4 of 10 and stays open. pk_vendas2 ties
        // each row to its sale item.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, loja, numero, codigo_produto, qtd, numero_vendas1, pk_vendas2) VALUES "
                                           "(1, 1, 61, 7501, 6, 9501, 995001), (2, 1, 62, 7501, 4, 9501, 995001), (3, 1, 62, 7502, 4, 9501, 995002)"),
                            db);
    }

    // Runs the import over *m_nota as if the given sales had been picked. Date and amount stay
    // empty in the picked orders, so the values the tests check have to come from the database.
    // The order of numeros is kept, and the payment test depends on it.
    bool importarPedidos(const std::vector<qint64>& numeros, QString* erro)
    {
        std::vector<nfeitens::PedidoNFe> p;
        for (qint64 n : numeros)
            p.push_back({n, QDate(), 9001, QStringLiteral("MARIA DA SILVA"), Currency()});
        nfeimportacao::ImportacaoPedidosNFe imp(*m_nota);
        return imp.ImportarPedidos(p, erro);
    }
};

TEST_F(ImportacaoPedidos, SaldoDeNotasAutorizadas)
{
    parametros.controlarSaldoVenda = true;
    // The note is created again after the parameter is set, so the one under test is built with
    // the balance control on.
    m_nota = nota();
    QString erro;
    ASSERT_TRUE(importarPedidos({9501}, &erro)) << (erro).toStdString();
    ASSERT_TRUE(m_nota->Editando());
    const int numero = m_nota->Numero();
    // 10 of 10 invoiced: left out; 4 of 10: the whole 10 again
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo_produto, qtd, valor_total, cst_icms, cfop, codigo_cfop, ncm, un, pk_vendas2 FROM nota2 "
                                       "WHERE numero = :pN AND loja = 1"),
                     {{QStringLiteral(":pN"), numero}});
    // The query needs no ORDER BY, because exactly one row is expected: the second next() further
    // down has to fail.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7502);
    EXPECT_EQ(nfeemissao::DecimalTexto(q.value(1).toString()), Decimal::fromInt(10));
    EXPECT_EQ(nfeemissao::DecimalTexto(q.value(2).toString()), Decimal::fromInt(100));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("000"));
    EXPECT_EQ(q.value(4).toInt(), 5102);
    EXPECT_EQ(q.value(5).toInt(), 908);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("73181600"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("PC"));
    // The note item keeps the key of the sale item it came from, the same link the seeded notes
    // use for the balance.
    EXPECT_EQ(q.value(8).toInt(), 995002);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(m_nota->Texto(QStringLiteral("codigo_cliente")), QStringLiteral("9001"));
    // with the balance controlled the sale keeps its document
    EXPECT_TRUE(valor(QStringLiteral("SELECT documento FROM vendas1 WHERE numero = 9501")).isNull());
}

TEST_F(ImportacaoPedidos, DuasVendasItensEPagamento)
{
    QString erro;
    ASSERT_TRUE(importarPedidos({9502, 9503}, &erro)) << (erro).toStdString();
    const int numero = m_nota->Numero();
    const funcoes::Parametros n{{QStringLiteral(":pN"), numero}};
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota2 WHERE numero = :pN"), n), 2);  // the returned item left out
    // These are the two instalments of 9502, 15 each. They stay in the note although the payment
    // fields come from 9503.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota3 WHERE numero = :pN"), n), 2);
    EXPECT_EQ(m_nota->Texto(QStringLiteral("tipo")), QStringLiteral("0"));  // the last sale's payment
    // This is the amount handed over (60), not the sale's total of 55.
    EXPECT_EQ(m_nota->Moeda(QStringLiteral("dinheiro")), Currency::fromInt(60));
    EXPECT_EQ(m_nota->Moeda(QStringLiteral("valor_frete")), Currency::fromInt(5));
    // Unlike the test above, controlarSaldoVenda is not set here, and both sales receive the
    // note's number as their document.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM vendas1 WHERE numero IN (9502, 9503) AND documento = :pN"), n), 2);
}

TEST_F(ImportacaoPedidos, UmaFalhaNoMeioDeixaOBancoComoEstava)
{
    // The condition is over the row being inserted. With the returned 995004 left out, the only
    // 7502 to import is 995005 of the second sale, so sale 9502 is there to be undone when the
    // failure comes.
    falharItem(QStringLiteral("NEW.codigo_produto = 7502"));
    // The picture is taken once the failure is armed, so arming it cannot show up as a difference.
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(db);
    QString erro;
    EXPECT_FALSE(importarPedidos({9502, 9503}, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro no momento de importar o pedido.\nErro: "))) << (erro).toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("falha injetada"))) << (erro).toStdString();
    // The note object has to go back too: no number and not in editing, as before the import.
    EXPECT_EQ(m_nota->Numero(), 0);
    EXPECT_FALSE(m_nota->Editando());
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(db)), QStringList());
}

// An order reversed after it was picked (lancado 'N' by a reversal, 'E' by an automatic one): the
// import is refused naming it, and nothing of it stays.
TEST_F(ImportacaoPedidos, VendaEstornadaDepoisDeEscolhidaNaoViraNota)
{
    // Both values can share one test because a refused import leaves the database untouched, so
    // the second pass starts from the same rows as the first.
    for (const char* lancado : {"N", "E"}) {
        SCOPED_TRACE(lancado);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET lancado = :pL WHERE numero = 9503"), {{QStringLiteral(":pL"), QString::fromLatin1(lancado)}},
                            db);
        // Taken after the UPDATE, so the reversal itself is not counted as a change made by the
        // import.
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(db);
        QString erro;
        // 9502 is still valid and comes first in the list. One reversed sale refuses the whole
        // selection rather than importing the rest.
        EXPECT_FALSE(importarPedidos({9502, 9503}, &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("A venda 9503 foi estornada depois de escolhida"))) << erro.toStdString();
        EXPECT_EQ(m_nota->Numero(), 0);
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(db)), QStringList());
    }
}

}  // namespace
