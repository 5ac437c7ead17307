// Stock counts: entries, finalisation through the stock service's set member, races.
#include "base_movimentos.h"
#include "products/movimentos/inventario.h"
#include "support/durante_transacao.h"
#include "support/proxy_commit.h"

#include <QDateTime>
#include <QSqlQuery>

#include <atomic>
#include <exception>
#include <thread>

using namespace movimentos;
using namespace movimentos_teste;

namespace {

class Contagem : public BaseMovimentos {
protected:
    int programar(movimentos::Inventario& inv)
    {
        return inv.Programar(QStringLiteral("geral"), QDateTime::currentDateTime().addDays(-1));
    }
    static QString estoque(qint64 codigo)
    {
        return decimal(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = %1").arg(codigo)).toShortString();
    }
};

TEST_F(Contagem, FinalizacaoComoTabela)
{
    // product, stock before, entries counted, stock after
    struct Caso {
        qint64 codigo;
        const char* antes;  // "" is NULL
        bool ativo;
        std::vector<const char*> contagens;
        const char* depois;
    } casos[] = {
        {1, "10", true, {}, "0"},                 // not counted: 0
        {2, "4", true, {"3", "2.5"}, "5.5"},      // entries summed
        {3, "", true, {"7"}, "7"},                // empty stock counts as 0 before
        {4, "9", false, {}, "0"},                 // inactive, not counted: 0 as well
        {5, "2", true, {"2"}, "2"},               // unchanged still gets its history row
    };
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    for (const Caso& c : casos) {
        produto(c.codigo, QString::fromLatin1(c.antes), c.ativo);
        for (const char* q : c.contagens) {
            const EntradaInventario e = inv.Lancar(id, QString::number(c.codigo), Decimal::fromString(QString::fromLatin1(q)),
                                                   QDateTime::currentDateTime());
            ASSERT_TRUE(e.gravada) << e.mensagem.toStdString();
        }
    }
    // A number no product has is stored and changes nothing.
    EXPECT_TRUE(inv.Lancar(id, QStringLiteral("777"), Decimal::fromInt(1), QDateTime::currentDateTime()).gravada);
    EXPECT_EQ(contar(QStringLiteral("SELECT max(id) FROM tab_programacao_inventario_itens WHERE id_programacao_inventario = %1").arg(id)), 5);

    EXPECT_EQ(inv.Finalizar(id), 5);
    const QString motivo = QStringLiteral("Inventário de Produtos - (%1 - GERAL)").arg(id);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(estoque(c.codigo), QString::fromLatin1(c.depois));
        QSqlQuery q(banco());
        funcoes::Executa(q, QStringLiteral("SELECT qtd_antiga, qtd_nova, motivo FROM produtos_estoque WHERE codigo_produto = :c"),
                         {{":c", c.codigo}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(Decimal::fromString(q.value(0).toString()).toShortString(),
                  *c.antes ? QString::fromLatin1(c.antes) : QStringLiteral("0"));
        EXPECT_EQ(Decimal::fromString(q.value(1).toString()).toShortString(), QString::fromLatin1(c.depois));
        EXPECT_EQ(q.value(2).toString(), motivo);
        EXPECT_FALSE(q.next());
    }
    // The counted products' audit copies hold the new stock.
    EXPECT_EQ(texto("SELECT estoque FROM tab_produtos_audit WHERE codigo = 2 AND detalhe_audit LIKE 'LANÇAMENTO DE inventÁRIO - Nº %'")
                  .toDouble(), 5.5);
    EXPECT_EQ(contar(QStringLiteral("SELECT id_status FROM tab_programacao_inventario WHERE id = %1").arg(id)), 3);

    // Finished: listed no more, refuses entries and a second finalisation, changes nothing.
    EXPECT_TRUE(inv.Pendentes().empty());
    const EntradaInventario tarde = inv.Lancar(id, QStringLiteral("2"), Decimal::fromInt(1), QDateTime::currentDateTime());
    EXPECT_FALSE(tarde.gravada);
    EXPECT_TRUE(tarde.mensagem.contains(QStringLiteral("já foi finalizado"))) << tarde.mensagem.toStdString();
    EXPECT_THROW(inv.Finalizar(id), UFuncoesProdutos::EEstoque);
    EXPECT_EQ(estoque(2), QStringLiteral("5.5"));
}

TEST_F(Contagem, EntradasRecusadasEReferencia)
{
    produto(1, QStringLiteral("1"), false);
    produto(2, QStringLiteral("1"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET referencia1 = 'REF-2' WHERE codigo = 2"), banco());
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    const int futuro = inv.Programar(QStringLiteral("depois"), QDateTime::currentDateTime().addDays(2));
    const QDateTime agora = QDateTime::currentDateTime();

    EXPECT_EQ(inv.Lancar(id, QStringLiteral("1"), Decimal::fromInt(1), agora).mensagem,
              QStringLiteral("Produto está desativado, verifique!"));
    EXPECT_FALSE(inv.Lancar(id, QStringLiteral("NADA"), Decimal::fromInt(1), agora).gravada);
    const EntradaInventario r = inv.Lancar(id, QStringLiteral(" REF-2 "), Decimal::fromInt(3), agora);
    ASSERT_TRUE(r.gravada);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_FALSE(inv.Lancar(futuro, QStringLiteral("2"), Decimal::fromInt(1), agora).gravada);
    EXPECT_EQ(contar("SELECT count(*) FROM tab_programacao_inventario_itens"), 1);
    ASSERT_EQ(inv.Pendentes().size(), 1u);
    EXPECT_EQ(inv.Pendentes()[0].id, id);

    // A quantity over what the count holds (a bar code read into the quantity): named, nothing stored.
    const EntradaInventario grande = inv.Lancar(id, QStringLiteral("2"), Decimal::fromString(QStringLiteral("7891234567")), agora);
    EXPECT_FALSE(grande.gravada);
    EXPECT_EQ(grande.mensagem, QStringLiteral("O campo \"Quantidade\" comporta no máximo 9 dígitos antes da vírgula."));
    EXPECT_EQ(contar("SELECT count(*) FROM tab_programacao_inventario_itens"), 1);
    inv.ExcluirItem(id, r.id, r.codigo, Decimal::fromInt(3));
    EXPECT_EQ(contar("SELECT count(*) FROM tab_programacao_inventario_itens"), 0);
    EXPECT_THROW(inv.Programar(QString(), agora), UFuncoesProdutos::EEstoque);
}

// Two counters on one count: one deletes the last entry, and the next product counted takes its
// number again. The other counter, whose list still shows the deleted entry under that number,
// deletes it: the entry now under the number is another product's and stays, and the counter is told.
TEST_F(Contagem, ExclusaoPeloNumeroDeOutraEstacaoNaoApagaOutroProduto)
{
    produto(1, QStringLiteral("0"));
    produto(2, QStringLiteral("0"));
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    const QDateTime agora = QDateTime::currentDateTime();
    ASSERT_TRUE(inv.Lancar(id, QStringLiteral("1"), Decimal::fromInt(4), agora).gravada);
    const EntradaInventario vista = inv.Lancar(id, QStringLiteral("1"), Decimal::fromInt(2), agora);  // the list shows it
    ASSERT_TRUE(vista.gravada);
    inv.ExcluirItem(id, vista.id, 1, Decimal::fromInt(2));  // another station deletes it
    const EntradaInventario nova = inv.Lancar(id, QStringLiteral("2"), Decimal::fromInt(7), agora);
    ASSERT_EQ(nova.id, vista.id);
    try {
        inv.ExcluirItem(id, vista.id, 1, Decimal::fromInt(2));
        ADD_FAILURE() << "excluída a contagem de outro produto";
    } catch (const UFuncoesProdutos::EEstoque& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A contagem nº %1 (produto 1) do inventário nº %2 já foi excluída ou trocada "
                                              "por outra estação; nada foi excluído. Confira a lista.")
                                   .arg(vista.id)
                                   .arg(id));
    }
    inv.Finalizar(id);
    EXPECT_EQ(estoque(1), QStringLiteral("4"));
    EXPECT_EQ(estoque(2), QStringLiteral("7"));
}

TEST_F(Contagem, EntradaConcorrenteComAFinalizacaoContaOuERecusada)
{
    for (qint64 c = 1; c <= 50; ++c) produto(c, QStringLiteral("100"));
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    std::atomic<bool> parar{false};
    std::atomic<int> gravadas{0};
    std::atomic<bool> terminou{false};
    std::thread contador([&] {
        const QString nome = QStringLiteral("inventario_contador");
        {
            QSqlDatabase db = qvrtest::openConnection(nome);
            movimentos::Inventario outro(db, sessao());
            for (int i = 0; i < 400 && !parar; ++i) {
                const EntradaInventario e = outro.Lancar(id, QString::number(1 + i % 50), Decimal::fromInt(1),
                                                         QDateTime::currentDateTime());
                if (e.gravada) ++gravadas;
                else if (e.mensagem.contains(QStringLiteral("já foi finalizado"))) break;
                else ADD_FAILURE() << e.mensagem.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        terminou = true;
    });
    while (gravadas < 20 && !terminou) std::this_thread::yield();
    try {
        inv.Finalizar(id);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    parar = true;
    contador.join();
    // Every stored entry is in the stock: nothing counted was lost.
    EXPECT_EQ(decimal("SELECT sum(estoque) FROM produtos").toShortString(), QString::number(gravadas.load()));
    EXPECT_EQ(contar("SELECT count(*) FROM tab_programacao_inventario_itens"), gravadas.load());
}

// The connection falls as a schedule's or an entry's commit is answered, the server having committed it: the entry is
// read back and told counted, so the counter does not scan the product again and count it twice. A
// finalisation whose answer is lost is found finished.
TEST_F(Contagem, EntradaCujaRespostaDoCommitSePerdeEContadaUmaVez)
{
    produto(2, QStringLiteral("4"));
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("inventario_proxy"), [&](QSqlDatabase db) {
        movimentos::Inventario outro(db, sessao());
        // a count scheduled whose answer is lost stands once, under the number given
        proxy.CortarProximoCommit();
        int programada = 0;
        EXPECT_NO_THROW(programada = programar(outro));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM tab_programacao_inventario WHERE id <> %1").arg(id)), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT max(id) FROM tab_programacao_inventario")), programada);
        const QDateTime agora = QDateTime::currentDateTime();
        proxy.CortarProximoCommit();
        const EntradaInventario e = outro.Lancar(id, QStringLiteral("2"), Decimal::fromString(QStringLiteral("3.5")), agora);
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_TRUE(e.gravada) << e.mensagem.toStdString();
        EXPECT_TRUE(e.mensagem.isEmpty()) << e.mensagem.toStdString();
        EXPECT_EQ(e.id, 1);
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
        // the next scan is an entry of its own, after the one read back
        const EntradaInventario f = outro.Lancar(id, QStringLiteral("2"), Decimal::fromInt(1), agora.addSecs(1));
        EXPECT_TRUE(f.gravada) << f.mensagem.toStdString();
        EXPECT_EQ(f.id, 2);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM tab_programacao_inventario_itens")), 2);
        // the finalisation's answer lost as well: found finished, with its product
        proxy.CortarProximoCommit();
        int n = 0;
        EXPECT_NO_THROW(n = outro.Finalizar(id));
        EXPECT_EQ(proxy.Cortes(), 3);
        EXPECT_EQ(n, 1);
    });
    EXPECT_EQ(estoque(2), QStringLiteral("4.5"));
    EXPECT_THROW(inv.Finalizar(id), UFuncoesProdutos::EEstoque);
}

// A sale at another station holds a counted product when the count is finished: the finalisation
// waits for it and the count wins over the sale, whose history row stays in the chain before the
// count's.
TEST_F(Contagem, FinalizacaoEsperaAVendaDoProduto)
{
    produto(1, QStringLiteral("10"));
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    ASSERT_TRUE(inv.Lancar(id, QStringLiteral("1"), Decimal::fromInt(6), QDateTime::currentDateTime()).gravada);
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("inventario"),
        [](QSqlDatabase venda) {
            UFuncoesProdutos::Movimento m;
            m.codigo = 1;
            m.variacao = Decimal::fromInt(-3);
            m.motivo = QStringLiteral("Venda");
            UFuncoesProdutos::ServicoEstoque(venda, sessao()).Movimentar(m);
        },
        [id](QSqlDatabase db) { movimentos::Inventario(db, sessao()).Finalizar(id); });
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(estoque(1), QStringLiteral("6"));
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(left(motivo, 5) || ':' || qtd_antiga::numeric(10,2) || '>' || "
                                   "qtd_nova::numeric(10,2), ',' ORDER BY lancamento) FROM produtos_estoque")),
              QStringLiteral("Venda:10.00>7.00,Inven:7.00>6.00"));
}

}  // namespace

#include "products/movimentos/programacao_inventario.h"
#include "registries/controlador.h"

namespace {

TEST_F(Contagem, ProgramacaoPeloCadastro)
{
    registries::ControladorRegistro c(movimentos::CadastroProgramacaoInventario(7), banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Informe uma descrição."));
    c.SetValor(QStringLiteral("descricao"), QStringLiteral("GERAL"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Informe a data da programação."));
    c.SetValor(QStringLiteral("data_programado"), QDate(2026, 1, 2));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(texto("SELECT descricao || '/' || id_status || '/' || id_usuario FROM tab_programacao_inventario"),
              QStringLiteral("GERAL/1/7"));
}

}  // namespace

// Entries of one product that each fit but add up to more than the stock holds (two counters each
// reading a large figure) are told at the finalisation by the product and the sum, nothing changed
// and the count still open; it ended in the server's overflow text. Up to the column's last figure
// the count is finished.
TEST_F(Contagem, ContagensQueSomamMaisQueOEstoqueRecusadas)
{
    produto(1, QStringLiteral("3"));
    produto(2, QStringLiteral("4"));
    movimentos::Inventario inv(banco(), sessao());
    const int id = programar(inv);
    const auto lancar = [&](const char* qtd) {
        const EntradaInventario e =
            inv.Lancar(id, QStringLiteral("2"), Decimal::fromString(QString::fromLatin1(qtd)), QDateTime::currentDateTime());
        EXPECT_TRUE(e.gravada) << e.mensagem.toStdString();
        return e;
    };
    lancar("600000000");
    const EntradaInventario segunda = lancar("400000000.5");
    try {
        inv.Finalizar(id);
        ADD_FAILURE() << "finalizado";
    } catch (const UFuncoesProdutos::EEstoque& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O produto 2 (PRODUTO 2) tem 2 contagens no inventário nº %1 que somam "
                                              "1000000000,5, fora do limite do estoque (deve ser menor que 1.000.000.000); "
                                              "nada foi finalizado. Confira a lista.")
                                   .arg(id));
    }
    EXPECT_EQ(estoque(1), QStringLiteral("3"));
    EXPECT_EQ(estoque(2), QStringLiteral("4"));
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 0);
    EXPECT_NE(contar(QStringLiteral("SELECT id_status FROM tab_programacao_inventario WHERE id = %1").arg(id)), 3);

    inv.ExcluirItem(id, segunda.id, 2, Decimal::fromString(QStringLiteral("400000000.5")));
    lancar("399999999.99999");
    EXPECT_EQ(inv.Finalizar(id), 2);
    EXPECT_EQ(estoque(2), QStringLiteral("999999999.99999"));
    EXPECT_EQ(estoque(1), QStringLiteral("0"));
}
