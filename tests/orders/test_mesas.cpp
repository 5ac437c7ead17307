// The restaurant tables against the migrated database, several stations on their own connections:
// the map built once, one header edited over its version, items refused while the table is in its
// sale, transfers and clearing in one transaction, the advances against the open register, the
// department tickets claimed once (golden bytes) and put back when their job fails, the closing bill,
// the item entry's pricing cases and the table's sale posted.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/estorno_adiantamento.h"
#include "orders/sem_caixas.h"
#include "orders/tables/comandas_mesa.h"
#include "orders/tables/itens_mesa.h"
#include "orders/tables/mesas.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/rawprinter.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"
#include "support/durante_transacao.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"
#include "support/venda/venda_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace teste_mesas {

using namespace orders::mesas;
using namespace qvrtest::orders;

const QDateTime kAgora(kHojeOrders, QTime(20, 15, 30));

QSqlDatabase Segunda()
{
    if (!QSqlDatabase::contains(QStringLiteral("mesas2"))) return qvrtest::openConnection(QStringLiteral("mesas2"));
    return QSqlDatabase::database(QStringLiteral("mesas2"));
}

class Mesas : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepararPrograma();
        PrepararBase();
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return kAgora; });
        Executar(QStringLiteral(
            "DELETE FROM mesa3; DELETE FROM mesa2; DELETE FROM mesa1; DELETE FROM caimov1; DELETE FROM caixa;"
            "DELETE FROM parametros_departamentos; DELETE FROM parametros_mesa; DELETE FROM parametros_balanca;"
            "DELETE FROM parametros_produtos; DELETE FROM nome_tabela_preco; DELETE FROM tabela_preco_produtos;"
            "UPDATE produtos SET preco_vista = 10, custo = 4, codigo_departamento = 5;"
            "UPDATE produtos SET codigo_departamento = 6 WHERE codigo = 102;"
            "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1);"
            "UPDATE vendedores SET comissao = 10;"
            "INSERT INTO parametros_departamentos (estacao, codigo_departamento, impressora) VALUES (1, 5, 'COZINHA'),"
            " (1, 6, 'BAR');"
            "UPDATE parametros_venda SET imprimir_departamento = true, porta = '01 - Normal', numero_linhas_pular = 1,"
            " permitir_produto_sem_estoque = 'S'"));
        CriarMesas(Banco(), 10, kAgora);
    }
    void TearDown() override { UFuncoesCaixa::RelogioNegocio::DefinirFonte({}); }

    // A table with items of 10,00: the waiter chosen, then each code typed in a new line.
    void Servir(int mesa, const QStringList& codigos)
    {
        CabecalhoMesa c = *LerCabecalho(Banco(), mesa);
        CabecalhoMesa n = c;
        n.codigoVendedor = 1;
        n.nomeVendedor = QStringLiteral("JOAO");
        n.comissao = ComissaoVendedor(Banco(), 1);
        n.status = kOcupada;
        ASSERT_TRUE(GravarCabecalho(Banco(), c, n, kAgora, &c));
        ItensMesa itens(Banco(), mesa);
        for (const QString& cod : codigos) ASSERT_EQ(itens.Produto(itens.NovoItem(), cod), Entrada::Preenchida);
    }
};

TEST_F(Mesas, TwoStationsBuildingTheMapMakeEachTableOnce)
{
    Executar(QStringLiteral("DELETE FROM mesa1"));
    // one station's build is under way (its row 7 not committed yet) while the other builds
    QSqlDatabase b = Segunda();
    funcoes::ExecuteSQL(QStringLiteral("BEGIN; INSERT INTO mesa1 (numero, status) VALUES (7, 0)"), b);
    std::thread outra([] {
        QSqlDatabase c = qvrtest::openConnection(QStringLiteral("mesas_thread"));
        CriarMesas(c, 12, kAgora);
        c.close();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    funcoes::ExecuteSQL(QStringLiteral("COMMIT"), b);
    outra.join();
    CriarMesas(Banco(), 12, kAgora);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa1")), 12);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(DISTINCT numero) FROM mesa1 WHERE numero BETWEEN 1 AND 12")), 12);
    // the refresh reads the states of the map's numbers only
    Executar(QStringLiteral("UPDATE mesa1 SET status = 2 WHERE numero = 3"));
    const auto e = EstadosMesas(Banco(), 5);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[2].numero, 3);
    EXPECT_EQ(e[2].status, 2);
    EXPECT_EQ(qvrtest::Viagens(Banco(), [] { EstadosMesas(Banco(), 200); }), 1);
}

TEST(MapaMesas, LayoutRowsAndSizes)
{
    EXPECT_EQ(TamanhoBotao(0), 90);
    EXPECT_EQ(TamanhoBotao(1), 156);
    EXPECT_EQ(TamanhoBotao(2), 285);
    // 340 pixels hold two buttons of 156 (+7 each) per row
    const auto l = Layout(340, 156, 5);
    const std::vector<std::pair<int, int>> esperado{{3, 3}, {3, 162}, {162, 3}, {162, 162}, {321, 3}};
    ASSERT_EQ(l.size(), esperado.size());
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].top, esperado[i].first) << i;
        EXPECT_EQ(l[i].left, esperado[i].second) << i;
    }
    // narrower than a button: one per row
    const auto estreito = Layout(50, 90, 3);
    EXPECT_EQ(estreito[2].top, 3 + 2 * 93);
    EXPECT_EQ(estreito[2].left, 3);
}

TEST_F(Mesas, OneHeaderEditedOverItsVersion)
{
    const CabecalhoMesa a = *LerCabecalho(Banco(), 4);
    const CabecalhoMesa b = *LerCabecalho(Segunda(), 4);
    CabecalhoMesa na = a;
    na.codigoVendedor = 1;
    na.nomeVendedor = QStringLiteral("JOAO");
    na.totalPessoas = 3;
    CabecalhoMesa atual;
    ASSERT_TRUE(GravarCabecalho(Banco(), a, na, kAgora, &atual));
    EXPECT_EQ(atual.totalPessoas, 3);
    // the other station's edit over the old version is refused and gets the table as it is now
    CabecalhoMesa nb = b;
    nb.obs = QStringLiteral("JANELA");
    EXPECT_FALSE(GravarCabecalho(Segunda(), b, nb, kAgora, &atual));
    EXPECT_EQ(atual.codigoVendedor, 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(obs_mesa, '-') FROM mesa1 WHERE numero = 4")), QStringLiteral("-"));
    nb = atual;
    nb.obs = QStringLiteral("JANELA");
    EXPECT_TRUE(GravarCabecalho(Segunda(), atual, nb, kAgora, &atual));
    EXPECT_EQ(Texto(QStringLiteral("SELECT obs_mesa || ':' || total_pessoas FROM mesa1 WHERE numero = 4")),
              QStringLiteral("JANELA:3"));
    // awaiting payment with nothing to pay is refused
    nb = atual;
    nb.status = kAguardandoPagamento;
    try {
        GravarCabecalho(Banco(), atual, nb, kAgora, &atual);
        ADD_FAILURE() << "status 2 without items";
    } catch (const EMesa& e) {
        EXPECT_EQ(e.Message(), kMsgAdicioneProdutos);
    }
}

TEST_F(Mesas, TotalsAdvancesAndTheItemRefusedWhileTheTableIsInItsSale)
{
    Servir(1, {QStringLiteral("2*101")});
    // 2 x 10,00 + 10 % - 5,00 = 17,00
    ASSERT_GT(RegistrarAdiantamento(Banco(), 1, Currency::fromInt(5), Currency(), 1), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total || ':' || total FROM mesa1 WHERE numero = 1")),
              QStringLiteral("20.00:17.00"));
    // the sale screen takes the table (status 2): the other station's item is refused, nothing written
    Executar(QStringLiteral("UPDATE mesa1 SET status = 2 WHERE numero = 1"));
    ItensMesa outra(Segunda(), 1);
    EXPECT_THROW(outra.NovoItem(), EMesa);
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 1"));
    try {
        outra.Produto(Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1")), QStringLiteral("102"));
        ADD_FAILURE() << "an item written while the table awaits payment";
    } catch (const EMesa& e) {
        EXPECT_EQ(e.Message(), kMsgAguardaPagamento);
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 1")), linhas);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto::text, ',') FROM mesa2 WHERE numero_mesa = 1")),
              QStringLiteral("101"));
}

TEST_F(Mesas, EveryHeaderWriteRecomputesTheTotalsFromItemsAndAdvances)
{
    Servir(1, {QStringLiteral("2*101")});
    RegistrarAdiantamento(Banco(), 1, Currency::fromInt(5), Currency(), 1);
    // an item and an advance written without the totals (by hand, an older station): the header's
    // next write takes them, whatever the stored totals said
    Executar(QStringLiteral("INSERT INTO mesa2 (numero_mesa, codigo_produto, qtd, valor_un, valor_total) VALUES (1, 102, "
                            "1, 10, 10); INSERT INTO mesa3 (numero_mesa, valor, forma_pagto) VALUES (1, 2, 0)"));
    CabecalhoMesa c = *LerCabecalho(Banco(), 1);
    CabecalhoMesa n = c;
    n.totalPessoas = 2;
    ASSERT_TRUE(GravarCabecalho(Banco(), c, n, kAgora, &c));
    // 30,00 + 10 % - 7,00
    EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total || ':' || total FROM mesa1 WHERE numero = 1")), QStringLiteral("30.00:26.00"));
    EXPECT_EQ(c.subTotal, Currency::fromInt(30));
    EXPECT_EQ(c.total, Currency::fromInt(26));
}

// An advance reversed at the register leaves the table, which owes it again: refused while the table
// waits for its payment (a sale screen may hold its total less the advance), and for an advance a
// sale has taken, nothing written either time.
TEST_F(Mesas, AdiantamentoEstornadoNoCaixaSaiDaMesa)
{
    Servir(3, {QStringLiteral("5*101")});
    Executar(QStringLiteral("UPDATE mesa1 SET comissao = 0 WHERE numero = 3"));
    RecalcularTotais(Banco(), 3);
    const int l = RegistrarAdiantamento(Banco(), 3, Currency::fromInt(20), Currency(), 1);
    ASSERT_EQ(Texto(QStringLiteral("SELECT total::text FROM mesa1 WHERE numero = 3")), QStringLiteral("30.00"));

    Executar(QStringLiteral("UPDATE mesa1 SET status = 2 WHERE numero = 3"));
    EXPECT_EQ(EstornarAdiantamento(l), QStringLiteral("O adiantamento é da mesa nº 3, que está aguardando pagamento: conclua ou cancele "
                                        "a venda da mesa antes de estorná-lo."));
    Executar(QStringLiteral("UPDATE mesa1 SET status = 1 WHERE numero = 3"));

    EXPECT_EQ(EstornarAdiantamento(l), QString());
    EXPECT_EQ(Texto(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = %1").arg(l)), QStringLiteral("S"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM mesa3 WHERE numero_mesa = 3")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT total::text FROM mesa1 WHERE numero = 3")), QStringLiteral("50.00"));

    // one a sale took is that sale's payment
    const int m = RegistrarAdiantamento(Banco(), 3, Currency::fromInt(10), Currency(), 1);
    Executar(QStringLiteral("UPDATE caimov1 SET numero_venda = 987 WHERE lancamento = %1").arg(m));
    EXPECT_EQ(EstornarAdiantamento(m), QStringLiteral("Este adiantamento já foi levado pela venda nº 987 e não pode ser estornado sozinho."));
    Executar(QStringLiteral("DELETE FROM mesa3 WHERE numero_mesa = 3; DELETE FROM caimov1 WHERE lancamento = %1").arg(m));
    RecalcularTotais(Banco(), 3);
}

TEST_F(Mesas, AdvancesBelowWhatIsOwedIntoTheOpenRegister)
{
    Servir(2, {QStringLiteral("5*101")});
    Executar(QStringLiteral("UPDATE mesa1 SET comissao = 0 WHERE numero = 2"));
    RecalcularTotais(Banco(), 2);
    // 20 + 10 of 50: one movement, two advance rows, 20 still owed
    const int l = RegistrarAdiantamento(Banco(), 2, Currency::fromInt(20), Currency::fromInt(10), 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT operacao || ' ' || historico || ' ' || dinheiro || ' ' || cartao || ' ' || "
                                   "total || ' ' || numero FROM caimov1 WHERE lancamento = %1")
                        .arg(l)),
              QStringLiteral("A ADIANTAMENTO MESA 20.00 10.00 30.00 1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(forma_pagto || ':' || valor || ':' || (lanc_caimov1 = %1), ' ' "
                                   "ORDER BY pk) FROM mesa3 WHERE numero_mesa = 2")
                        .arg(l)),
              QStringLiteral("0:20.00:true 1:10.00:true"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT total::text FROM mesa1 WHERE numero = 2")), QStringLiteral("20.00"));
    // a window that read the table before another station closed it (its stamp moved): refused, nothing written
    {
        const CabecalhoMesa lido = *LerCabecalho(Banco(), 2);
        Executar(QStringLiteral("UPDATE mesa1 SET status = 0, hora = hora + interval '1 minute' WHERE numero = 2"));
        const auto retrato = qvrtest::Retratar(Banco());
        try {
            RegistrarAdiantamento(Banco(), 2, Currency::fromInt(5), Currency(), 1, &lido);
            ADD_FAILURE() << "advance on a table closed elsewhere";
        } catch (const EMesa& e) {
            EXPECT_EQ(e.Message(), kMsgFechadaOutra);
        }
        EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList());
        Executar(QStringLiteral("UPDATE mesa1 SET status = 1 WHERE numero = 2"));
        const CabecalhoMesa atual = *LerCabecalho(Banco(), 2);
        EXPECT_GT(RegistrarAdiantamento(Banco(), 2, Currency::fromInt(5), Currency(), 1, &atual), 0);
        Executar(QStringLiteral("DELETE FROM mesa3 WHERE numero_mesa = 2 AND valor = 5; DELETE FROM caimov1 WHERE dinheiro = 5"));
        RecalcularTotais(Banco(), 2);
    }
    struct Caso {
        const char* dinheiro;
        const char* cartao;
        bool fechaCaixa;
        const char* mensagem;
    } casos[] = {
        {"20", "0", false, "Valor de Adiantamento não pode ser maior ou igual ao Total devedor da mesa"},
        {"0", "0", false, "Informe o valor do adiantamento: ele deve ser maior que zero."},
        {"-1", "2", false, "Informe o valor do adiantamento: ele deve ser maior que zero."},
        {"1", "0", true, "O caixa não está aberto, verifique!"},
    };
    for (const Caso& c : casos) {
        if (c.fechaCaixa) Executar(QStringLiteral("UPDATE caixa SET fechado = 'S'"));
        const auto retrato = qvrtest::Retratar(Banco());
        try {
            RegistrarAdiantamento(Banco(), 2, Currency::parse(QString::fromLatin1(c.dinheiro)),
                                  Currency::parse(QString::fromLatin1(c.cartao)), 1);
            ADD_FAILURE() << c.dinheiro;
        } catch (const EMesa& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList()) << c.dinheiro;
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM caimov1")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa3")), 2);
}

TEST_F(Mesas, TransferMovesItemsAndAdvancesAsTheyStandInOneTransaction)
{
    Servir(3, {QStringLiteral("101"), QStringLiteral("102")});
    RegistrarAdiantamento(Banco(), 3, Currency::fromInt(2), Currency(), 1);
    {
        platform::CaptureSink impressas;
        ImprimirMesa(Banco(), 1, 3, kAgora);  // printed before the move
    }
    Executar(QStringLiteral("UPDATE mesa2 SET imprimir = false, nome_tabela_preco = 'BALCAO' WHERE numero_mesa = 3"));
    const QString antes = Texto(QStringLiteral(
        "SELECT string_agg(pk::text || codigo_produto || codigo_departamento || tipo || imprimir::text || nome_tabela_preco || "
        "codigo_string, ',' ORDER BY pk) FROM mesa2"));
    const QString devido = Texto(QStringLiteral("SELECT total::text FROM mesa1 WHERE numero = 3"));
    TransferirMesa(Banco(), 3, 8);
    EXPECT_EQ(Texto(QStringLiteral(
                  "SELECT string_agg(pk::text || codigo_produto || codigo_departamento || tipo || imprimir::text || "
                  "nome_tabela_preco || codigo_string, ',' ORDER BY pk) FROM mesa2 WHERE numero_mesa = 8")),
              antes);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa3 WHERE numero_mesa = 8")), 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total FROM mesa1 WHERE numero = 8")),
              QStringLiteral("1:") + devido);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total || ':' || COALESCE(codigo_vendedor, 0) FROM mesa1 "
                                   "WHERE numero = 3")),
              QStringLiteral("0:0.00:0"));
    // to an occupied table, to itself, to a table that does not exist: refused, nothing moved
    Servir(5, {QStringLiteral("101")});
    for (const int destino : {5, 8, 99}) {
        const auto antesT = Texto(QStringLiteral("SELECT string_agg(pk || ':' || numero_mesa, ',' ORDER BY pk) FROM mesa2"));
        const auto retrato = qvrtest::Retratar(Banco());
        EXPECT_THROW(TransferirMesa(Banco(), 8, destino), EMesa) << destino;
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(pk || ':' || numero_mesa, ',' ORDER BY pk) FROM mesa2")), antesT);
        EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList()) << destino;
    }
}

// The server took the commit and its answer never came: the advance, the transfer and the clearing
// are found done, told as done, and the clerk's second press registers or moves nothing again.
// The server took a header save's commit and its answer never came: the save is told done with the
// version it made, and the window's next save over it is taken, not refused as another station's change.
TEST_F(Mesas, AHeaderSaveWhoseCommitsAnswerIsLostIsFoundSaved)
{
    Servir(2, {QStringLiteral("5*101")});
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("mesas_proxy"), [&](QSqlDatabase db) {
        const CabecalhoMesa lido = *LerCabecalho(db, 2);
        CabecalhoMesa novo = lido;
        novo.obs = QStringLiteral("SEM CEBOLA");
        novo.totalPessoas = 3;
        proxy.CortarProximoCommit();
        CabecalhoMesa atual;
        bool ok = false;
        EXPECT_NO_THROW(ok = GravarCabecalho(db, lido, novo, kAgora, &atual));
        EXPECT_TRUE(ok);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(atual.obs, QStringLiteral("SEM CEBOLA"));
        EXPECT_NE(atual.versao, lido.versao);
        novo = atual;
        novo.totalPessoas = 4;
        EXPECT_TRUE(GravarCabecalho(db, atual, novo, kAgora, &atual));
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT obs_mesa || ':' || total_pessoas FROM mesa1 WHERE numero = 2")),
              QStringLiteral("SEM CEBOLA:4"));
}

TEST_F(Mesas, AnAdvanceATransferOrAClearingWhoseCommitsAnswerIsLostIsFoundDone)
{
    Servir(2, {QStringLiteral("5*101")});
    Servir(4, {QStringLiteral("101"), QStringLiteral("102")});
    Servir(7, {QStringLiteral("101")});
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("mesas_proxy"), [&](QSqlDatabase db) {
        const CabecalhoMesa lido = *LerCabecalho(db, 2);
        proxy.CortarProximoCommit();
        int l = 0;
        EXPECT_NO_THROW(l = RegistrarAdiantamento(db, 2, Currency::fromInt(20), Currency::fromInt(10), 1, &lido));
        EXPECT_GT(l, 0);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(lancamento::text, ',') FROM caimov1")), QString::number(l));

        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(TransferirMesa(db, 4, 9));
        EXPECT_EQ(proxy.Cortes(), 2);

        const CabecalhoMesa limpa = *LerCabecalho(db, 7);
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(LimparMesa(db, 7, kAgora.addSecs(60), &limpa));
        EXPECT_EQ(proxy.Cortes(), 3);
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || (SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 7) FROM mesa1 "
                                   "WHERE numero = 7")),
              QStringLiteral("0:0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(forma_pagto || ':' || valor, ' ' ORDER BY pk) FROM mesa3")),
              QStringLiteral("0:20.00 1:10.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 9 AND codigo_produto IS NOT NULL")), 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero || ':' || status, ' ' ORDER BY numero) FROM mesa1 WHERE "
                                   "numero IN (4, 9)")),
              QStringLiteral("4:0 9:1"));
}

TEST_F(Mesas, ClearingIsRefusedWhileTheTableHasAdvances)
{
    Servir(6, {QStringLiteral("101")});
    RegistrarAdiantamento(Banco(), 6, Currency::fromInt(1), Currency(), 1);
    const auto retrato = qvrtest::Retratar(Banco());
    EXPECT_THROW(LimparMesa(Banco(), 6, kAgora), EMesa);
    EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 6")), 1);
    Servir(7, {QStringLiteral("101"), QStringLiteral("102")});
    LimparMesa(Banco(), 7, kAgora);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 7")), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total || ':' || total_pessoas || ':' || comissao FROM mesa1 "
                                   "WHERE numero = 7")),
              QStringLiteral("0:0.00:0:0.00"));
}

TEST_F(Mesas, PaymentCheckAndTheWindowsClosingRule)
{
    Servir(9, {QStringLiteral("101")});
    CabecalhoMesa c = *LerCabecalho(Banco(), 9);
    // another station added an item since: re-read, pressed again
    Executar(QStringLiteral("INSERT INTO mesa2 (numero_mesa, codigo_produto, qtd, valor_un, valor_total) VALUES (9, 102, "
                            "1, 3, 3)"));
    CabecalhoMesa atual;
    EXPECT_FALSE(ConferirPagamento(Banco(), c, &atual));
    EXPECT_EQ(atual.subTotal, Currency::fromInt(13));
    EXPECT_TRUE(ConferirPagamento(Banco(), atual, &atual));
    // a table paid ahead (nothing due) still closes while it has items; one without items does not
    Executar(QStringLiteral("UPDATE mesa1 SET total = 0 WHERE numero = 9"));
    EXPECT_TRUE(ConferirPagamento(Banco(), *LerCabecalho(Banco(), 9), &atual));
    EXPECT_THROW(ConferirPagamento(Banco(), *LerCabecalho(Banco(), 10), &atual), EMesa);

    struct Caso {
        int status;
        bool itens;
        int vendedor;
        int fica;
        bool permitido;
    } casos[] = {{0, true, 1, 1, true}, {1, false, 0, 0, true}, {2, true, 1, 2, true}, {1, true, 0, 1, false}};
    for (const Caso& k : casos) {
        const FechamentoJanela f = RegraFechamento(k.status, k.itens, k.vendedor);
        EXPECT_EQ(f.status, k.fica) << k.status;
        EXPECT_EQ(f.permitido, k.permitido) << k.status;
    }
}

QByteArray Linha(const char* t) { return QByteArray(t) + "\r\n"; }

TEST_F(Mesas, TicketsClaimEachItemOnceAndAFailedJobPutsItsItemsBack)
{
    Servir(1, {QStringLiteral("2*101"), QStringLiteral("102")});
    // the item's own department decides (the product moved to another one since)
    Executar(QStringLiteral("UPDATE produtos SET codigo_departamento = 6 WHERE codigo = 101"));
    platform::CaptureSink sink;
    // the manual print of the other station and the automatic one of this: each item once
    const ResultadoImpressao manual = ImprimirMesa(Segunda(), 1, 1, kAgora);
    const ResultadoImpressao automatico = ImprimirPendentes(Banco(), 1, kAgora);
    EXPECT_EQ(manual.itens + automatico.itens, 2);
    EXPECT_EQ(automatico.itens, 0);
    ASSERT_EQ(sink.jobs().size(), 2u);
    EXPECT_EQ(sink.jobs()[0].printer, QStringLiteral("COZINHA"));
    EXPECT_EQ(sink.jobs()[1].printer, QStringLiteral("BAR"));
    const QByteArray esperado = QByteArray("\x1B\x40", 2) + Linha("------------------------------------------------") +
                                Linha("                 Pedido mesa 1                  ") +
                                Linha("Data: 10/03/2026      Hora: 20:15:30") +
                                Linha("Garcom: 1 - JOAO                                ") +
                                Linha("") + Linha("Codigo       Produto                       QTD ") +
                                Linha("101          CAFE                              2") +
                                Linha("------------------------------------------------") + Linha("") + Linha("") +
                                QByteArray("\x1B\x77", 2) + "\r\n";
    EXPECT_EQ(QString::fromLatin1(sink.jobs()[0].data).toStdString(), QString::fromLatin1(esperado).toStdString());

    // a new item: the automatic print's job fails, the item is pending again and prints next time
    sink.clear();
    ItensMesa itens(Banco(), 1);
    itens.Produto(itens.NovoItem(), QStringLiteral("3*101"));
    sink.failWith(QStringLiteral("sem papel"));
    const ResultadoImpressao falhou = ImprimirPendentes(Banco(), 1, kAgora);
    EXPECT_EQ(falhou.erros.size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE imprimir")), 1);
    sink.failWith(QString());
    sink.clear();
    const ResultadoImpressao depois = ImprimirPendentes(Banco(), 1, kAgora);
    EXPECT_EQ(depois.itens, 1);
    ASSERT_EQ(sink.jobs().size(), 1u);
    const QByteArray automatica = QByteArray("\x1B\x40", 2) + Linha("------------------------------------------------") +
                                  Linha("                   N\xA7 Mesa: 1                   ") +
                                  Linha("Data: 10/03/2026      Hora: 20:15:30") +
                                  Linha("Garcom: 1 - JOAO                                ") + Linha("") +
                                  Linha("Codigo       Produto                       QTD ") +
                                  Linha("------------------------------------------------") +
                                  Linha("101          CAFE                              3") +
                                  Linha("------------------------------------------------") + Linha("") + Linha("") +
                                  Linha("") + QByteArray("\x1B\x6D", 2);
    EXPECT_EQ(QString::fromLatin1(sink.jobs()[0].data).toStdString(), QString::fromLatin1(automatica).toStdString());
    EXPECT_EQ(ImprimirPendentes(Banco(), 1, kAgora).itens, 0);
}

TEST_F(Mesas, ClosingBillShowsTheServiceAmountAdvancesAndThePartPerPerson)
{
    DadosFechamento d;
    d.empresa.nomeFantasia = QStringLiteral("BAR");
    d.mesa = 4;
    d.codigoVendedor = 1;
    d.nomeVendedor = QStringLiteral("JOAO");
    d.itens = {{101, QStringLiteral("CAFE"), Decimal::fromInt(10), Decimal::fromInt(10), Currency::fromInt(100)}};
    d.subTotal = Currency::fromInt(100);
    d.comissao = Currency::fromInt(10);
    d.adiantamentos = Currency::fromInt(10);
    d.total = Currency::fromInt(100);
    d.pessoas = 3;
    QStringList linhas;
    for (const QByteArray& w : ComprovanteFechamento(d, kAgora)) linhas << QString::fromLatin1(w).trimmed();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Comissao  -------->       10,00 % 100,00 = 10,00"))) << linhas.join(u'|').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Adiantamentos ---->                      - 10,00")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Total Por Pessoa ->             100,00/3 = 33,33")));
}

// Two waiters serve one table at two stations: the first adds a line and types its code while the
// second adds a line of its own (or prints, or closes the bill), which clears the table's blank
// lines first. The product typed into the line cleared meanwhile reaches the table, once, and its
// totals; it was written over no row and lost, never charged nor sent to the kitchen.
TEST_F(Mesas, ALineBeingTypedAtOneStationIsNotClearedByAnother)
{
    Servir(1, {QStringLiteral("101")});
    ItensMesa primeira(Banco(), 1);
    ItensMesa segunda(Segunda(), 1);
    const int pk = primeira.NovoItem();
    segunda.RemoverVazias();
    const int dela = segunda.NovoItem();
    EXPECT_EQ(primeira.Produto(pk, QStringLiteral("2*102")), Entrada::Preenchida);
    EXPECT_EQ(segunda.Produto(dela, QStringLiteral("101")), Entrada::Preenchida);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2) || ':' || "
                                   "COALESCE(imprimir, true), ' ' ORDER BY codigo_produto, pk) FROM mesa2 WHERE "
                                   "numero_mesa = 1")),
              QStringLiteral("101:1.00:true 101:1.00:true 102:2.00:true"));
    // 4 x 10,00 + 10 %
    EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total || ':' || total FROM mesa1 WHERE numero = 1")),
              QStringLiteral("40.00:44.00"));
}

// A waiter types a quantity, price, note or print flag into a filled line while another station
// moves the table (or clears it, or a line of it is deleted there): the line is no longer this
// table's, so what was typed is refused with the reason, the moved line left as it stands; it was
// dropped without a word, the waiter believing the table changed.
TEST_F(Mesas, WhatIsTypedIntoALineTheTableNoLongerHoldsIsRefusedAndSaid)
{
    const std::vector<std::pair<const char*, std::function<void(ItensMesa&, int)>>> casos{
        {"quantidade", [](ItensMesa& i, int pk) { i.Quantidade(pk, QStringLiteral("3")); }},
        {"valor", [](ItensMesa& i, int pk) { i.ValorUn(pk, QStringLiteral("12")); }},
        {"obs", [](ItensMesa& i, int pk) { i.Observacao(pk, QStringLiteral("sem gelo")); }},
        {"imprimir", [](ItensMesa& i, int pk) { i.Imprimir(pk, false); }},
    };
    for (const auto& [nome, digitar] : casos) {
        Executar(QStringLiteral("DELETE FROM mesa2; UPDATE mesa1 SET status = 0, data = NULL, hora = NULL"));
        Servir(1, {QStringLiteral("101")});
        const int pk = Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1"));
        const CabecalhoMesa lido = *LerCabecalho(Banco(), 1);
        ItensMesa janela(Banco(), 1);
        janela.Abertura(lido.data, lido.hora);
        TransferirMesa(Segunda(), 1, 2);
        try {
            digitar(janela, pk);
            ADD_FAILURE() << nome << ": typed into a line moved to another table without a word";
        } catch (const EMesa& e) {
            EXPECT_EQ(e.Message(), kMsgFechadaOutra) << nome;
        }
        EXPECT_EQ(Texto(QStringLiteral("SELECT numero_mesa || ':' || qtd::numeric(14,2) || ':' || valor_un::numeric(14,2) "
                                       "|| ':' || COALESCE(obs, '') || ':' || COALESCE(imprimir, true) FROM mesa2")),
                  QStringLiteral("2:1.00:10.00::true"))
            << nome;
    }
    // the line deleted at another station, the table's opening the same: said as the line's
    Executar(QStringLiteral("DELETE FROM mesa2; UPDATE mesa1 SET status = 0, data = NULL, hora = NULL"));
    Servir(1, {QStringLiteral("101"), QStringLiteral("102")});
    const int pk = Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1"));
    const CabecalhoMesa lido = *LerCabecalho(Banco(), 1);
    ItensMesa janela(Banco(), 1);
    janela.Abertura(lido.data, lido.hora);
    Executar(QStringLiteral("DELETE FROM mesa2 WHERE pk = %1").arg(pk));
    try {
        janela.Quantidade(pk, QStringLiteral("3"));
        ADD_FAILURE() << "typed into a line deleted elsewhere without a word";
    } catch (const EMesa& e) {
        EXPECT_EQ(e.Message(), kMsgItemAusente);
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2), ' ') FROM mesa2")),
              QStringLiteral("102:1.00"));
}

// A waiter changes a line's price under the manager's release while another station prints the
// table's tickets, or cancels the line: the line went to the kitchen then, and the price written
// after the release does not make it pending again, nor the cancelled line charged again; the flags
// as read before the release were written back (the next print sent the item to the kitchen a
// second time, the bill charged the cancelled line).
TEST_F(Mesas, ALineChangedWhileAnotherStationPrintsIsNotSentToTheKitchenAgain)
{
    Executar(QStringLiteral("UPDATE parametros_venda SET pedir_senha_alterar_valorun = 'S'"));
    Servir(1, {QStringLiteral("101")});
    platform::CaptureSink sink;
    ServicosItens s;
    s.liberarGerente = [] { return ImprimirMesa(Segunda(), 1, 1, kAgora).itens == 1; };
    ItensMesa itens(Banco(), 1, DestinoMesa(), s);
    itens.ValorUn(Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1")), QStringLiteral("12"));
    EXPECT_EQ(sink.jobs().size(), 1u);
    EXPECT_EQ(Texto(QStringLiteral("SELECT valor_un::numeric(14,2) || ':' || COALESCE(imprimir, true) FROM mesa2")),
              QStringLiteral("12.00:false"));
    EXPECT_EQ(ImprimirPendentes(Banco(), 1, kAgora).itens, 0);
    EXPECT_EQ(sink.jobs().size(), 1u);
    // the line cancelled at the other station while the release is asked stays cancelled, off the bill
    ItensMesa mais(Banco(), 1);
    const int pk = mais.NovoItem();
    ASSERT_EQ(mais.Produto(pk, QStringLiteral("102")), Entrada::Preenchida);
    platform::InterlocutorRoteiro sim;
    sim.responder(true);
    s.liberarGerente = [&] {
        ItensMesa outra(Segunda(), 1);
        outra.usarInterlocutor(sim);
        return outra.Excluir(pk);
    };
    ItensMesa janela(Banco(), 1, DestinoMesa(), s);
    janela.ValorUn(pk, QStringLiteral("15"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(excluido, false)::text FROM mesa2 WHERE pk = %1").arg(pk)),
              QStringLiteral("true"));
    // 12,00 + 10 %
    EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total || ':' || total FROM mesa1 WHERE numero = 1")),
              QStringLiteral("12.00:13.20"));
    // the quantity the other station typed into the line while the release was asked is kept, the
    // new price over it
    const int primeira = Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1"));
    s.liberarGerente = [&] {
        ItensMesa(Segunda(), 1).Quantidade(primeira, QStringLiteral("3"));
        return true;
    };
    ItensMesa terceira(Banco(), 1, DestinoMesa(), s);
    terceira.ValorUn(primeira, QStringLiteral("15"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::numeric(14,2) || ':' || valor_un::numeric(14,2) || ':' || valor_total FROM "
                                   "mesa2 WHERE pk = %1")
                        .arg(primeira)),
              QStringLiteral("3.00:15.00:45.00"));
}

// Answers its questions as scripted after running `antes` (what another station does while the
// waiter reads the question), and keeps what it was told.
class InterlocutorDemorado : public platform::InterlocutorRoteiro {
public:
    std::function<void()> antes;
    bool pergunta(const QString& texto, const QString& titulo = QString(), bool simPadrao = true) override
    {
        if (antes) std::exchange(antes, nullptr)();
        return InterlocutorRoteiro::pergunta(texto, titulo, simPadrao);
    }
};

// The line as the tests compare it: quantity, price, total, note, print flag and cancelled mark.
QString LinhaMesa(int pk)
{
    return Texto(QStringLiteral("SELECT qtd::numeric(14,2) || ':' || valor_un::numeric(14,2) || ':' || "
                                "COALESCE(valor_total::text, '') || ':' || COALESCE(obs, '') || ':' || "
                                "COALESCE(imprimir, true) || ':' || COALESCE(excluido, false) FROM mesa2 WHERE pk = %1")
                     .arg(pk));
}

// A waiter types a quantity above the stock and reads the stock's question while another station
// changes the same line's price or note: whatever the answer, the price and the note stay, the
// quantity's total made over the price as it stands; the line read before the question was written
// back whole (the price lost, the total made with the old one). So with a product entered under its
// expiry question (the note typed there meanwhile was erased) and a blank line asked to go.
TEST_F(Mesas, AQuantityAskedAboutForTheStockKeepsWhatAnotherStationChangedMeanwhile)
{
    Executar(QStringLiteral("UPDATE produtos SET estoque = 2 WHERE codigo = 101;"
                            "INSERT INTO parametros_produtos (estacao, avisar_produto_sem_estoque) VALUES (1, 'S')"));
    struct Caso {
        const char* nome;
        bool resposta;
        std::function<void(int)> outra;
        const char* esperado;
    };
    const auto preco = [](int pk) { ItensMesa(Segunda(), 1).ValorUn(pk, QStringLiteral("12")); };
    const auto nota = [](int pk) { ItensMesa(Segunda(), 1).Observacao(pk, QStringLiteral("sem gelo")); };
    const Caso casos[] = {
        {"recusada, preço", false, preco, "0.00:12.00:0.00::true:false"},
        {"aceita, preço", true, preco, "5.00:12.00:60.00::true:false"},
        {"aceita, nota", true, nota, "5.00:10.00:50.00:SEM GELO:true:false"},
        {"recusada, nota", false, nota, "0.00:10.00:0.00:SEM GELO:true:false"},
    };
    for (const Caso& c : casos) {
        Executar(QStringLiteral("DELETE FROM mesa2"));
        Servir(1, {QStringLiteral("101")});
        const int pk = Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1"));
        InterlocutorDemorado quem;
        quem.responder(c.resposta);
        quem.antes = [&] { c.outra(pk); };
        ItensMesa janela(Banco(), 1);
        janela.usarInterlocutor(quem);
        janela.Quantidade(pk, QStringLiteral("5"));
        EXPECT_EQ(quem.textos().front(), QStringLiteral("Quantidade Superior a Disponível no Estoque.Deseja Continuar ?"))
            << c.nome;
        EXPECT_EQ(LinhaMesa(pk), QString::fromUtf8(c.esperado)) << c.nome;
        EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total FROM mesa1 WHERE numero = 1")),
                  Texto(QStringLiteral("SELECT SUM(valor_total) FROM mesa2 WHERE numero_mesa = 1")))
            << c.nome;
    }
    // a note another station typed into the line while the product's expiry question was up stays,
    // for the kitchen's ticket, with the product entered
    Executar(QStringLiteral("DELETE FROM mesa2; UPDATE parametros_venda SET controle_vencimento_simples = true;"
                            "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo, preco_vista, custo, balanca, "
                            "data_vencimento) VALUES (791, 'IOGURTE', 'UN', 10, true, 'P', 3, 1, 'N', '2026-03-09')"));
    {
        Servir(1, {});
        const int pk = ItensMesa(Banco(), 1).NovoItem();
        InterlocutorDemorado quem;
        quem.responder(true);
        quem.antes = [&] { ItensMesa(Segunda(), 1).Observacao(pk, QStringLiteral("sem açúcar")); };
        ItensMesa janela(Banco(), 1);
        janela.usarInterlocutor(quem);
        EXPECT_EQ(janela.Produto(pk, QStringLiteral("791")), Entrada::Preenchida);
        EXPECT_EQ(LinhaMesa(pk), QStringLiteral("1.00:3.00:3.00:SEM AÇÚCAR:true:false"));
        // another product typed into the line keeps its note too
        EXPECT_EQ(janela.Produto(pk, QStringLiteral("101")), Entrada::Preenchida);
        EXPECT_EQ(LinhaMesa(pk), QStringLiteral("1.00:10.00:10.00:SEM AÇÚCAR:true:false"));
        Executar(QStringLiteral("UPDATE parametros_venda SET controle_vencimento_simples = false"));
    }
    // a blank line asked to go that another station filled while the question was up stays, said
    Executar(QStringLiteral("DELETE FROM mesa2"));
    Servir(1, {});
    const int pk = ItensMesa(Banco(), 1).NovoItem();
    InterlocutorDemorado quem;
    quem.responder(true);
    quem.antes = [&] { ASSERT_EQ(ItensMesa(Segunda(), 1).Produto(pk, QStringLiteral("102")), Entrada::Preenchida); };
    ItensMesa janela(Banco(), 1);
    janela.usarInterlocutor(quem);
    EXPECT_FALSE(janela.Excluir(pk));
    EXPECT_EQ(quem.textos().back(), kMsgItemPreenchido);
    EXPECT_EQ(LinhaMesa(pk), QStringLiteral("1.00:10.00:10.00::true:false"));
}

// Two stations write the same line at the same moment, one a field and the other another: the
// second's write waits on the first's and then keeps what the first wrote, its own field written
// over it (a total made again over the price or quantity as they stand). The whole line read
// before was written back: a price, a quantity or a note lost, the total made with the old price.
TEST_F(Mesas, TwoStationsWritingOneLineAtOnceKeepEachOnesField)
{
    Executar(QStringLiteral("UPDATE produtos SET estoque = 100 WHERE codigo = 101"));
    using Acao = std::function<void(ItensMesa&, int)>;
    const Acao nota = [](ItensMesa& i, int pk) { i.Observacao(pk, QStringLiteral("sem gelo")); };
    const Acao preco12 = [](ItensMesa& i, int pk) { i.ValorUn(pk, QStringLiteral("12")); };
    const Acao preco15 = [](ItensMesa& i, int pk) { i.ValorUn(pk, QStringLiteral("15")); };
    const Acao qtd3 = [](ItensMesa& i, int pk) { i.Quantidade(pk, QStringLiteral("3")); };
    const Acao semImprimir = [](ItensMesa& i, int pk) { i.Imprimir(pk, false); };
    const Acao cancelar = [](ItensMesa& i, int pk) { i.Excluir(pk); };
    struct Caso {
        const char* nome;
        Acao primeira, segunda;  // the first's held uncommitted while the second's waits on it
        const char* esperado;
    };
    const Caso casos[] = {
        {"preço, nota", preco12, nota, "1.00:12.00:12.00:SEM GELO:true:false"},
        {"preço, quantidade", preco12, qtd3, "3.00:12.00:36.00::true:false"},
        {"quantidade, preço", qtd3, preco15, "3.00:15.00:45.00::true:false"},
        {"nota, quantidade", nota, qtd3, "3.00:10.00:30.00:SEM GELO:true:false"},
        {"nota, impressão", nota, semImprimir, "1.00:10.00:10.00:SEM GELO:false:false"},
        {"quantidade, cancelamento", qtd3, cancelar, "3.00:10.00:30.00::true:true"},
    };
    for (const Caso& c : casos) {
        Executar(QStringLiteral("DELETE FROM mesa2"));
        Servir(1, {QStringLiteral("101")});
        const int pk = Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 1"));
        const QString falha = qvrtest::DuranteTransacao(
            QStringLiteral("mesas_ao_mesmo_tempo"),
            [&](QSqlDatabase db) {
                ItensMesa primeira(db, 1);
                c.primeira(primeira, pk);
            },
            [&](QSqlDatabase db) {
                platform::InterlocutorRoteiro sim;
                sim.responder(true);
                ItensMesa segunda(db, 1);
                segunda.usarInterlocutor(sim);
                c.segunda(segunda, pk);
            });
        EXPECT_EQ(falha, QString()) << c.nome;
        EXPECT_EQ(LinhaMesa(pk), QString::fromUtf8(c.esperado)) << c.nome;
        EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total FROM mesa1 WHERE numero = 1")),
                  Texto(QStringLiteral("SELECT COALESCE(SUM(valor_total), 0) FROM mesa2 WHERE numero_mesa = 1 AND NOT "
                                       "COALESCE(excluido, false)")))
            << c.nome;
    }
}

TEST_F(Mesas, ItemEntryCases)
{
    Executar(QStringLiteral(
        "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo, preco_vista, custo, balanca, data_vencimento)"
        " VALUES (789, 'SUCO', 'UN', 10, true, 'P', 4, 1, 'N', NULL), (790, 'QUEIJO', 'KG', 10, true, 'P', 10, 5, 'S',"
        " NULL), (791, 'IOGURTE', 'UN', 10, true, 'P', 3, 1, 'N', '2026-03-09'), (792, 'VAZIO', 'UN', 0, true, 'P', 2, 1,"
        " 'N', NULL), (793, 'BALA', 'UN', 10, true, 'P', 0.333, 0.1, 'N', NULL);"
        "INSERT INTO parametros_balanca (estacao, identificador_codigo_balanca, posicao_inicial_codigo, "
        "posicao_final_codigo, posicao_inicial_valor, posicao_final_valor, tamanho_codigo_barras, modelo) VALUES "
        "(1, 2, 2, 4, 8, 5, 13, 'Toledo');"
        "UPDATE produtos SET codigo_departamento = 7 WHERE codigo = 102"));
    Servir(2, {});
    platform::ScriptedMessageBox caixas;
    Decimal peso;
    ServicosItens s;
    s.lerPeso = [&](bool&) { return peso; };
    ItensMesa itens(Banco(), 2, DestinoMesa(), s);
    const auto linha = [&](int pk) { return *itens.Item(pk); };

    int pk = itens.NovoItem();
    EXPECT_EQ(itens.Produto(pk, QStringLiteral("3*789")), Entrada::Preenchida);
    EXPECT_EQ(linha(pk).qtd, Decimal::fromInt(3));
    EXPECT_EQ(linha(pk).valorTotal, Currency::fromInt(12));

    // a label of product 790 at 10,00: the total is the label's, the quantity follows
    pk = itens.NovoItem();
    EXPECT_EQ(itens.Produto(pk, QStringLiteral("2079000123456")), Entrada::Preenchida);
    EXPECT_EQ(linha(pk).valorTotal, Currency::parse(QStringLiteral("123.45")));
    EXPECT_GT(linha(pk).qtd, Decimal::fromInt(12));
    EXPECT_LT(linha(pk).qtd, Decimal::fromString(QStringLiteral("12.5")));

    // weighed by the scale: a weight of 0 takes the line away
    pk = itens.NovoItem();
    peso = Decimal();
    EXPECT_EQ(itens.Produto(pk, QStringLiteral("790")), Entrada::Removida);
    EXPECT_FALSE(itens.Item(pk).has_value());
    pk = itens.NovoItem();
    peso = Decimal::fromString(QStringLiteral("0.5"));
    EXPECT_EQ(itens.Produto(pk, QStringLiteral("790")), Entrada::Preenchida);
    EXPECT_EQ(linha(pk).valorTotal, Currency::fromInt(5));

    // a kit unfolded: each component with its own department
    pk = itens.NovoItem();
    EXPECT_EQ(itens.Produto(pk, QStringLiteral("201")), Entrada::Preenchida);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || codigo_departamento, ',' ORDER BY pk) FROM "
                                   "mesa2 WHERE numero_mesa = 2 AND pk >= %1")
                        .arg(pk)),
              QStringLiteral("101:5,102:7"));

    // expired yesterday, with expiry questions on: No takes the line away
    Executar(QStringLiteral("UPDATE parametros_venda SET controle_vencimento_simples = true"));
    ItensMesa vencimento(Banco(), 2, DestinoMesa(), s);
    caixas.answer(false);
    pk = vencimento.NovoItem();
    EXPECT_EQ(vencimento.Produto(pk, QStringLiteral("791")), Entrada::Removida);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Este produto venceu dia 09/03/2026, Deseja prosseguir?"));

    // stock 0 where products without stock are not allowed: the line is left blank
    Executar(QStringLiteral("UPDATE parametros_venda SET permitir_produto_sem_estoque = 'N', "
                            "controle_vencimento_simples = false"));
    ItensMesa estoque(Banco(), 2, DestinoMesa(), s);
    pk = estoque.NovoItem();
    estoque.Produto(pk, QStringLiteral("792"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Produto Sem Estoque!"));
    EXPECT_EQ(linha(pk).codigoProduto, 0);

    // truncation: 3 x 0,333 = 0,99
    Executar(QStringLiteral("UPDATE parametros_gerais_movimento SET modo_arredondamento = 'T'"));
    ItensMesa trunca(Banco(), 2, DestinoMesa(), s);
    pk = trunca.NovoItem();
    trunca.Produto(pk, QStringLiteral("793"));
    trunca.Quantidade(pk, QStringLiteral("3"));
    EXPECT_EQ(linha(pk).valorTotal, Currency::parse(QStringLiteral("0.99")));

    // not found: blank line, said
    pk = trunca.NovoItem();
    EXPECT_EQ(trunca.Produto(pk, QStringLiteral("55555")), Entrada::NaoEncontrado);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    // the header's totals follow every write; blank lines go when asked
    trunca.RemoverVazias();
    EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total FROM mesa1 WHERE numero = 2")),
              Texto(QStringLiteral("SELECT SUM(valor_total) FROM mesa2 WHERE numero_mesa = 2")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE codigo_produto IS NULL")), 0);
    // a cancelled item stays, out of the totals
    caixas.answer(true);
    const int primeiro = Contar(QStringLiteral("SELECT MIN(pk) FROM mesa2 WHERE numero_mesa = 2"));
    ASSERT_TRUE(trunca.Excluir(primeiro));
    EXPECT_TRUE(linha(primeiro).excluido);
    EXPECT_EQ(Texto(QStringLiteral("SELECT sub_total FROM mesa1 WHERE numero = 2")),
              Texto(QStringLiteral("SELECT SUM(valor_total) FROM mesa2 WHERE numero_mesa = 2 AND NOT excluido")));
}

// No box at all: the item entry's questions and refusals go to the interlocutor handed to it, whose
// answers decide which lines stay.
TEST_F(Mesas, ItemEntryAsksThroughItsInterlocutor)
{
    Executar(QStringLiteral(
        "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo, preco_vista, custo, balanca, data_vencimento)"
        " VALUES (791, 'IOGURTE', 'UN', 10, true, 'P', 3, 1, 'N', '2026-03-09'), (792, 'VAZIO', 'UN', 0, true, 'P', 2, 1,"
        " 'N', NULL), (794, 'LEITE', 'UN', 10, true, 'P', 5, 2, 'N', '2026-03-15');"
        "UPDATE parametros_venda SET controle_vencimento_simples = true, permitir_produto_sem_estoque = 'N'"));
    Servir(2, {});
    platform::InterlocutorRoteiro quem;
    ItensMesa itens(Banco(), 2);
    itens.usarInterlocutor(quem);
    int iogurte = 0;
    const auto entrar = [&](const char* codigo, int* guardar = nullptr) {
        return [&itens, codigo, guardar] {
            const int pk = itens.NovoItem();
            if (guardar) *guardar = pk;
            return int(itens.Produto(pk, QString::fromLatin1(codigo)));
        };
    };
    const QString venceu = QStringLiteral("pergunta:Este produto venceu dia 09/03/2026, Deseja prosseguir?");
    const QString excluir = QStringLiteral("pergunta:Deseja realmente excluir este registro?");
    struct Caso {
        const char* nome;
        std::function<int()> acao;
        std::vector<bool> respostas;
        int esperado;
        QStringList falas;
        int produtos;  // the table's lines with a product, not cancelled, after
    };
    const Caso casos[] = {
        {"vencido, Não", entrar("791"), {false}, int(Entrada::Removida), {venceu}, 0},
        {"vencido, Sim", entrar("791", &iogurte), {true}, int(Entrada::Preenchida), {venceu}, 1},
        {"vence em 5 dias, Não", entrar("794"), {false}, int(Entrada::Removida),
         {QStringLiteral("pergunta:Faltam 5 Dias para o vencimento do produto, Deseja prosseguir?")}, 1},
        {"sem estoque", entrar("792"), {}, int(Entrada::Preenchida), {QStringLiteral("alerta:Produto Sem Estoque!")}, 1},
        {"não encontrado", entrar("55555"), {}, int(Entrada::NaoEncontrado),
         {QStringLiteral("alerta:Código não encontrado!")}, 1},
        {"quantidade inválida", [&] { itens.Quantidade(iogurte, QStringLiteral("abc")); return 0; }, {}, 0,
         {QStringLiteral("alerta:Quantidade inválida: digite um número (por exemplo 2 ou 1,5).")}, 1},
        {"exclusão recusada", [&] { return int(itens.Excluir(iogurte)); }, {false}, 0, {excluir}, 1},
        {"exclusão aceita", [&] { return int(itens.Excluir(iogurte)); }, {true}, 1, {excluir}, 0},
    };
    for (const Caso& c : casos) {
        quem.limpar();
        for (const bool sim : c.respostas) quem.responder(sim);
        EXPECT_EQ(c.acao(), c.esperado) << c.nome;
        EXPECT_EQ(Falas(quem), c.falas) << c.nome;
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM mesa2 WHERE numero_mesa = 2 AND codigo_produto IS NOT NULL "
                                        "AND NOT COALESCE(excluido, false)")),
                  c.produtos)
            << c.nome;
    }
}

TEST_F(Mesas, TheTablesSalePostedFreesItAndGivesTheAdvancesTheSale)
{
    Servir(4, {QStringLiteral("2*101")});
    const int l = RegistrarAdiantamento(Banco(), 4, Currency::fromInt(5), Currency(), 1);
    Executar(QStringLiteral("UPDATE mesa1 SET status = 2 WHERE numero = 4"));
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(1), Banco()).isEmpty());
    qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), {{101, "2", "10.00", "20.00"}});
    Executar(QStringLiteral("UPDATE %1 SET numero_mesa = '4'").arg(UFuncoesVendas::TabelasVenda(1).vendas1));
    UFuncoesVendas::PedidoLancamento p = qvrtest::pedidoEstacao1(nullptr);
    p.tipoMesa = UFuncoesVendas::TipoMesa::Mesa;
    const auto r = UFuncoesVendas::Lancar(Banco(), p);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total FROM mesa1 WHERE numero = 4")), QStringLiteral("0:0.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT numero_venda FROM caimov1 WHERE lancamento = %1").arg(l)), r.numero);
    EXPECT_EQ(Texto(QStringLiteral("SELECT origem_mesa FROM vendas1 WHERE numero = %1").arg(r.numero)),
              QStringLiteral("M"));
}

// A table's sale taken up while another station moves the table: the sale is refused naming the
// table the order went to, whose bill is still open; it said the table was already closed by another
// sale, and the customer could leave unpaid.
TEST_F(Mesas, ATableMovedWhileItsSaleIsOpenIsNotToldPaid)
{
    Servir(4, {QStringLiteral("2*101")});
    Executar(QStringLiteral("UPDATE mesa1 SET status = 2 WHERE numero = 4"));
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(1), Banco()).isEmpty());
    qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), {{101, "2", "10.00", "20.00"}});
    Executar(QStringLiteral("UPDATE %1 SET numero_mesa = '4'").arg(UFuncoesVendas::TabelasVenda(1).vendas1));
    UFuncoesVendas::PedidoLancamento p = qvrtest::pedidoEstacao1(nullptr);
    p.tipoMesa = UFuncoesVendas::TipoMesa::Mesa;
    // the lines as the sale screen loaded them
    p.ultimoItemMesa = Contar(QStringLiteral("SELECT MAX(pk) FROM mesa2 WHERE numero_mesa = 4"));
    p.linhasMesa = Texto(QStringLiteral("SELECT ") + UFuncoesVendas::SqlLinhasConsumo() +
                         QStringLiteral(" FROM mesa2 WHERE numero_mesa = 4"));
    TransferirMesa(Banco(), 4, 7);
    const auto r = UFuncoesVendas::Lancar(Banco(), p);
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("A mesa nº 4 foi transferida para a mesa nº 7 depois que esta venda a carregou: a "
                                         "venda não foi lançada e a conta continua em aberto. Carregue a mesa nº 7."));
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || sub_total FROM mesa1 WHERE numero = 7")), QStringLiteral("2:20.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 7")), 1);
}

}  // namespace teste_mesas
