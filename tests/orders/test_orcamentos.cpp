// Budget posting, duplicate, finalisation and reversal against the migrated database: the rows
// written, the stock each setting moves and gives back, and failures that leave nothing behind.
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/budgets/finalizacao_orcamento.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "orders/budgets/precos_orcamento.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>


namespace teste_orcamentos {

using namespace orders::orcamentos;
using namespace qvrtest::orders;
using orders::Rascunho;

// Fixed user and date, so tests can compare stored values with literals: the issue date of a
// posted budget, for one, is expected as 2026-03-10. The station number picks the draft tables and
// the row of settings, so a test that types at station 3 must pass 3 here too.
SessaoOrcamento sessao(int estacao = 1)
{
    SessaoOrcamento s;
    s.estacao = estacao;
    s.usuario = QStringLiteral("MARIA");
    s.hoje = kHojeOrders;
    return s;
}

// Stands in for the printer and keeps the numbers it was asked to print, in order. Lancar receives
// it by pointer, so the test owns it and must keep it alive through the call.
class ImpressaoGravada : public ImpressaoOrcamento {
public:
    void Imprimir(int numero) override { impressos.push_back(numero); }
    std::vector<int> impressos;
};

// A budget typed on the station: customer 1, seller 1, the lines given and one service.
void digitar(int estacao, const QString& linhas, bool servico = true)
{
    const Rascunho t = TabelasOrcamento(estacao);
    // An ASSERT in a void helper returns from the helper alone. If the tables can't be created the
    // test is marked failed, yet the calling test goes on with whatever draft there is.
    ASSERT_TRUE(t.CriarTabelas(Banco()).isEmpty());
    // The tables may still hold an earlier draft: a refused posting leaves its rows in place, and
    // several tests type again in a loop. Without this the new lines would be added to the old
    // ones.
    t.Limpar(Banco());
    // A header as the screen leaves it before posting: number 0, not posted, not sold, zero days
    // of price validity. The totals 100 and 110 are constants, not sums of the lines passed in, so
    // a test that needs true totals has to compute them, as the TotalizarRascunho one does.
    Executar(QStringLiteral("INSERT INTO %1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, total_vista, "
                            "total_prazo, lancado, venda, qtd_dias_validade_precos, obs1) VALUES (0, 1, 'ANA', 1, 100, 110, "
                            "'N', 'N', 0, 'ENTREGAR')")
                 .arg(t.Nome(kCabecalho)));
    // With no lines the statement would end at VALUES and fail as SQL, so an empty string means a
    // budget without products.
    if (!linhas.isEmpty())
        Executar(QStringLiteral("INSERT INTO %1 (codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
                                "valor_un_prazo, valor_total_prazo, tipo, comprimento, qtd_comprimento) VALUES %2")
                     .arg(t.Nome(kItens), linhas));
    // The second row, with no service code, is the blank line of a grid. The posting has to drop
    // it, which is why the tests expect one service and not two.
    if (servico)
        Executar(QStringLiteral("INSERT INTO %1 (codigo_servico, nome_servico, qtd, valor_un, valor_total) VALUES (1, "
                                "'INSTALACAO', 1, 30, 30), (NULL, NULL, 1, 0, 0)")
                     .arg(t.Nome(kServicos)));
}

// Four rows of which three count, since the one without a product code is blank. The first carries
// a measure, 2.5 × 4 = 10 units, and gets the length suffix on posting; the two kits have zero
// lengths and get none. Most stock figures in the tests follow from these quantities: 10 of 101, 2
// of kit 201 and 1 of kit 202.
const QString kLinhas = QStringLiteral(
    "(101, 'CAFE', 'UN', 10, 5, 50, 6, 60, 'P', 2.5, 4), (NULL, NULL, NULL, 1, 0, 0, 0, 0, 'P', 0, 0), "
    "(201, 'KIT A', 'UN', 2, 20, 40, 22, 44, 'K', 0, 0), (202, 'KIT B', 'UN', 1, 10, 10, 11, 11, 'K', 0, 0)");

// The program is prepared once for the suite and the database again before each test, so tests may
// count whole tables and expect the starting stock of 100, 50, 10 and 10.
class Orcamento : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { PrepararBase(); }
    // Calls that are given no interlocutor ask through this box. Answers must be queued before the
    // call that asks, and the text of the last box explains a failed assertion.
    platform::ScriptedMessageBox caixas;
};

TEST_F(Orcamento, LancarCopiaOCabecalhoEAsLinhasComOSufixoEEsvaziaARascunho)
{
    digitar(1, kLinhas);
    ImpressaoGravada impressao;
    const ResultadoOrcamento r = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1), &impressao);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, QStringLiteral("Orçamento nº %1 lançado com sucesso!").arg(r.numero));
    EXPECT_EQ(impressao.impressos, std::vector<int>{r.numero});
    // The draft had lancado N and 0 days of validity; the posted row must show S and 15, so the
    // posting fills in a validity left at zero. The note typed in obs1 passes through unchanged.
    EXPECT_EQ(Texto(QStringLiteral("SELECT emissao || '|' || lancado || '|' || venda || '|' || qtd_dias_validade_precos "
                                   "|| '|' || obs1 FROM orcamentos1")),
              QStringLiteral("2026-03-10|S|N|15|ENTREGAR"));
    // Ordering by pk checks that the lines keep the order typed and that the blank one is gone.
    // Only 101 has lengths, written with a decimal comma and two places: 2.5 and 4 become
    // 2,50x4,00.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || nome_produto, ',' ORDER BY pk) FROM "
                                   "orcamentos2 WHERE numero = %1")
                        .arg(r.numero)),
              QStringLiteral("101:CAFE - *(2,50x4,00)*,201:KIT A,202:KIT B"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos3 WHERE codigo_servico = 1")), 1);
    const Rascunho t = TabelasOrcamento(1);
    // Indexes 0 to 2 go through the header, items and services tables of the draft; a posting must
    // empty all of them, or the next budget would start with old rows.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t.Linhas(Banco(), i), 0) << i;
    // RETIRAR_ESTOQUE off: nothing is taken, and the lines say so.
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
    // IS FALSE does not match NULL, so each of the three lines must carry an explicit false. A
    // reversal needs to know whether a line took stock.
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE baixou_estoque IS FALSE")), 3);
}

TEST_F(Orcamento, UmaFalhaEmQualquerPassoDeixaOBancoComoEstava)
{
    // Stock and kits are switched on so that the stock step has real work to undo when a later
    // step, such as the services or the clean-up, fails.
    Ajustes(1, true, true, true);
    for (const char* passo : {"cabecalho", "itens", "estoque", "servicos", "limpeza"}) {
        digitar(1, kLinhas);
        // Taken after typing, so the draft itself belongs to the state that must survive: a
        // failure at the clean-up step may not lose the typed lines either.
        const auto antes = qvrtest::Retratar(Banco());
        SessaoOrcamento s = sessao();
        // The hook is called with the name of each step and throws at the chosen one. Names are
        // compared by content through QLatin1String, since comparing two char pointers would only
        // compare addresses. Lancar must turn the exception into a result with its error message
        // and not let it escape.
        s.aoPasso = [passo](const char* p) {
            if (QLatin1String(p) == QLatin1String(passo)) throw Exception(QStringLiteral("queda"));
        };
        const ResultadoOrcamento r = Lancar(Banco(), s, ConfigOrcamento::Ler(Banco(), 1));
        EXPECT_FALSE(r.ok) << passo;
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu um erro no momento de finalizar o orçamento.\rErro: ")));
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList()) << passo;
    }
}

// The customer, seller, products or services typed, deleted at another station while the budget was typed: nothing is
// written, the budget stays typed, and the message names what to correct.
TEST_F(Orcamento, ClienteOuProdutoExcluidoEmOutraEstacaoENomeado)
{
    // Each case pairs the deletion made behind the clerk's back with the exact message. Two
    // missing products need the plural wording and both codes. Service 1 is not put back by the
    // loop, so its case has to stay last.
    const struct {
        const char* preparo;
        const char* mensagem;
    } casos[] = {
        {"DELETE FROM clientes WHERE codigo = 9",
         "O cliente 9 não está mais no cadastro: foi excluído em outra estação enquanto este orçamento era digitado. "
         "Nada foi gravado: informe o cliente novamente e confirme o orçamento."},
        {"DELETE FROM vendedores WHERE codigo = 9",
         "O vendedor 9 não está mais no cadastro: foi excluído em outra estação enquanto este orçamento era digitado. "
         "Nada foi gravado: informe o vendedor novamente e confirme o orçamento."},
        {"DELETE FROM produtos WHERE codigo = 901",
         "O produto 901 não está mais no cadastro: foi excluído em outra estação enquanto este orçamento era digitado. "
         "Nada foi gravado: retire-o do orçamento e confirme novamente."},
        {"DELETE FROM produtos WHERE codigo IN (901, 902)",
         "Os produtos 901, 902 não estão mais no cadastro: foram excluídos em outra estação enquanto este orçamento era "
         "digitado. Nada foi gravado: retire-os do orçamento e confirme novamente."},
        {"DELETE FROM servicos WHERE codigo = 1",
         "O serviço 1 não está mais no cadastro: foi excluído em outra estação enquanto este orçamento era digitado. "
         "Nada foi gravado: retire-o do orçamento e confirme novamente."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.preparo);
        // Deletes before inserting, so customer 9, seller 9 and products 901 and 902 exist again
        // whichever of them the previous case removed, without clashing on the codes that are
        // still there.
        Executar(QStringLiteral("DELETE FROM clientes WHERE codigo = 9; DELETE FROM produtos WHERE codigo IN (901, 902); "
                                "DELETE FROM vendedores WHERE codigo = 9; INSERT INTO vendedores (codigo, nome) VALUES "
                                "(9, 'RUI'); INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (9, 'BIA', 'F', true); "
                                "INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (901, 'CHA', 'UN', 5, "
                                "true), (902, 'MATE', 'UN', 5, true)"));
        // Product 101 sits between the two that can vanish and is never deleted, so a message that
        // listed every line, not just the missing ones, would fail the comparison.
        digitar(1, QStringLiteral("(901, 'CHA', 'UN', 1, 5, 5, 6, 6, 'P', 0, 0), (101, 'CAFE', 'UN', 1, 5, 5, 6, 6, 'P', "
                                  "0, 0), (902, 'MATE', 'UN', 1, 5, 5, 6, 6, 'P', 0, 0)"));
        const Rascunho t = TabelasOrcamento(1);
        // digitar always writes customer 1 and seller 1; the draft is pointed at the ones this
        // test deletes.
        Executar(QStringLiteral("UPDATE %1 SET codigo_cliente = 9, nome_cliente = 'BIA', codigo_vendedor = 9")
                     .arg(t.Nome(kCabecalho)));
        Executar(QString::fromUtf8(c.preparo));
        // Taken after the deletion, so that the deleted row does not show up as a difference and
        // only what Lancar writes is compared.
        const auto antes = qvrtest::Retratar(Banco());
        const ResultadoOrcamento r = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList());
        EXPECT_EQ(t.Linhas(Banco(), kItens), 3);
    }
}

TEST_F(Orcamento, UmaLinhaQueNaoCabeNaColunaNaoDeixaNadaDoOrcamento)
{
    Ajustes(1, true, true, true);
    digitar(1, kLinhas);
    // The last line names a tax rate that does not exist: its insert fails after the others.
    Executar(QStringLiteral("UPDATE %1 SET aliquota = 'ZZ' WHERE pk = (SELECT max(pk) FROM %1)")
                 .arg(TabelasOrcamento(1).Nome(kItens)));
    // Unlike the failures thrown by the step hook, this one comes from the database in the middle
    // of the item inserts. The header and the first lines were already accepted by then and must
    // be rolled back with the rest.
    const auto antes = qvrtest::Retratar(Banco());
    EXPECT_FALSE(Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1)).ok);
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList());
}

TEST_F(Orcamento, RetirarEstoqueComKitsDaCadaComponenteUmaVezComOMotivoDoSeuKit)
{
    // The third argument turns the taking of stock on and the fourth the control of kits, as the
    // test that reads the settings back shows. Both are needed for components to move.
    Ajustes(1, true, true, true);
    digitar(1, kLinhas);
    const ResultadoOrcamento r = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    // 101: 10 of the line, 2×2 of kit A; 102: 1×2 of kit A, 3×1 of kit B; the kits themselves.
    EXPECT_EQ(Estoques(), QStringLiteral("101:86.00 102:45.00 201:8.00 202:9.00"));
    // The filter on codigo_kit leaves out the movements of the lines themselves. Product 102
    // belongs to both kits and must appear twice, each time with the code of its own kit, not as
    // one summed movement.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || motivo, '|' ORDER BY motivo, "
                                   "codigo_produto) FROM produtos_estoque WHERE codigo_kit > 0")),
              QStringLiteral("101:LANÇAMENTO DE ORÇAMENTO - Nº %1, BAIXA PRODUTO KIT CÓDIGO: 201|"
                             "102:LANÇAMENTO DE ORÇAMENTO - Nº %1, BAIXA PRODUTO KIT CÓDIGO: 201|"
                             "102:LANÇAMENTO DE ORÇAMENTO - Nº %1, BAIXA PRODUTO KIT CÓDIGO: 202")
                  .arg(r.numero));
    // One row for each component of each kit line: two for kit A and one for kit B. The kit
    // quantities, 2 and 1, do not multiply the rows.
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2_kit WHERE orcamentos2_pk = %1 AND baixou_estoque")
                         .arg(r.numero)),
              3);
}

TEST_F(Orcamento, DuplicarDaNovasChavesONomeSemSufixoEOLancamentoPoeOSufixoUmaVez)
{
    digitar(1, kLinhas);
    const ResultadoOrcamento r = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok);
    // The source is marked as sold so that the copy has something to reset; copied as it stands,
    // the flag would make the new budget look sold before it was posted.
    Executar(QStringLiteral("UPDATE orcamentos1 SET venda = 'S' WHERE numero = %1").arg(r.numero));
    const ResultadoOrcamento d = Duplicar(Banco(), r.numero, sessao());
    ASSERT_TRUE(d.ok) << d.mensagem.toStdString();
    EXPECT_EQ(d.mensagem, QStringLiteral("Orcamento de Nº %1 foi duplicado com sucesso!\rAgora finalize o orcamento para "
                                         "concluir.")
                              .arg(r.numero));
    const Rascunho t = TabelasOrcamento(1);
    // Reads as number 0, not posted, not sold and no sale number. The COALESCE is needed because
    // joining a NULL with || would make the whole text NULL.
    EXPECT_EQ(Texto(QStringLiteral("SELECT numero || lancado || venda || COALESCE(numero_venda::text, '-') FROM %1")
                        .arg(t.Nome(kCabecalho))),
              QStringLiteral("0NN-"));
    // A line added after the duplicate takes a key of its own.
    Executar(QStringLiteral("INSERT INTO %1 (codigo_produto, nome_produto, qtd, valor_un_vista, valor_total_vista) VALUES "
                            "(102, 'ACUCAR', 1, 4, 4)")
                 .arg(t.Nome(kItens)));
    const ResultadoOrcamento n = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1));
    ASSERT_TRUE(n.ok) << n.mensagem.toStdString();
    // The stored name already has the suffix and the posting adds it again, so the duplicate must
    // strip it first. Otherwise the name would come out as CAFE - *(2,50x4,00)* - *(2,50x4,00)*.
    // ACUCAR was added without lengths and stays bare, last by key.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(nome_produto, ',' ORDER BY pk) FROM orcamentos2 WHERE numero = %1")
                        .arg(n.numero)),
              QStringLiteral("CAFE - *(2,50x4,00)*,KIT A,KIT B,ACUCAR"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT venda || lancado FROM orcamentos1 WHERE numero = %1").arg(n.numero)),
              QStringLiteral("NS"));
}

TEST_F(Orcamento, SoServicosNaoGravaLinhasDeProduto)
{
    // The empty string skips the item rows, leaving a header, one real service and one blank
    // service row. The posting must accept a budget without products.
    digitar(1, QString());
    const ResultadoOrcamento r = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos3")), 1);
}

// Reversal and finalisation again, under every combination of the settings: the stock comes back
// exactly and is taken once per finalisation.
// The budget takes the stock and kit settings from each station's row of the sale settings.
TEST_F(Orcamento, ConfiguracaoLeOsParametrosDaVendaDaEstacao)
{
    // The two stations have opposite values in both settings, so reading the wrong station's row
    // or swapping the two fields would fail on either case.
    Ajustes(1, true, false, true);
    Ajustes(2, false, true, false);
    const struct {
        int estacao;
        bool baixar, kits;
    } casos[] = {{1, false, true}, {2, true, false}};
    for (const auto& c : casos) {
        const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), c.estacao);
        EXPECT_EQ(cfg.baixarEstoque, c.baixar) << c.estacao;
        EXPECT_EQ(cfg.controlarKits, c.kits) << c.estacao;
    }
}

// Two rounds of reversal and finalisation for each setting, because an error in what is remembered
// about the stock taken may only show when the same budget is handled a second time.
TEST_F(Orcamento, CiclosDeEstornoEFinalizacaoDevolvemOEstoqueExato)
{
    struct Caso {
        bool baixar, kits;
        const char* apos;  // stock while finalised
    };
    // With kits off only the lines move: 101 falls by 10 to 90, 102 stays at 50, and the kits fall
    // by 2 and 1. Kit control without the taking of stock moves nothing at all.
    const Caso casos[] = {
        {true, true, "101:86.00 102:45.00 201:8.00 202:9.00"},
        {true, false, "101:90.00 102:50.00 201:8.00 202:9.00"},
        {false, true, "101:100.00 102:50.00 201:10.00 202:10.00"},
    };
    for (const Caso& c : casos) {
        // SetUp runs once for the whole test, so each case rebuilds the database itself. The
        // settings must be written after this and before the configuration is read.
        PrepararBase();
        Ajustes(1, true, c.baixar, c.kits);
        const QString inicial = Estoques();
        digitar(1, kLinhas);
        const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
        const ResultadoOrcamento r = Lancar(Banco(), sessao(), cfg);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(Estoques(), QLatin1String(c.apos));
        for (int ciclo = 0; ciclo < 2; ++ciclo) {
            // One yes for the reversal's question. Each call asks anew, so another answer is
            // queued before Finalizar.
            caixas.answer(true);
            ASSERT_TRUE(Estornar(Banco(), r.numero, sessao(), cfg).ok) << caixas.last().text.toStdString();
            EXPECT_EQ(Estoques(), inicial) << c.baixar << c.kits << ciclo;
            // A reversal must remove the component rows as well as return their stock; rows left
            // behind could be returned a second time in the next round.
            EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2_kit")), 0);
            caixas.answer(true);
            ASSERT_TRUE(Finalizar(Banco(), r.numero, sessao(), cfg).ok) << caixas.last().text.toStdString();
            EXPECT_EQ(Estoques(), QLatin1String(c.apos)) << c.baixar << c.kits << ciclo;
        }
    }
}

// The items dialog's "Deseja lancar esse Orcamento?" finalises through Finalizar: refused with its
// message while the budget lacks a seller, then finalised holding its stock.
TEST_F(Orcamento, LancarDepoisDosItensPassaPeloFinalizar)
{
    Ajustes(1, true, true, true);
    const QString inicial = Estoques();
    digitar(1, kLinhas);
    // Not const, as liberarAlteracao is switched on further down, after the posting and the
    // reversal have used the settings as read.
    ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    const ResultadoOrcamento r = Lancar(Banco(), sessao(), cfg);
    ASSERT_TRUE(r.ok);
    const QString finalizado = Estoques();
    caixas.answer(true);
    ASSERT_TRUE(Estornar(Banco(), r.numero, sessao(), cfg).ok) << caixas.last().text.toStdString();
    ASSERT_EQ(Estoques(), inicial);
    cfg.liberarAlteracao = true;
    const QString lancado = QStringLiteral("SELECT lancado FROM orcamentos1 WHERE numero = %1").arg(r.numero);
    Executar(QStringLiteral("UPDATE orcamentos1 SET codigo_vendedor = NULL"));
    // One answer is enough here: the missing seller is refused before Finalizar asks its own
    // question. The budget has to stay open with its stock untouched.
    caixas.answer(true);
    EXPECT_EQ(RecalcularTotais(Banco(), r.numero, sessao(), cfg).mensagem,
              QStringLiteral("Código Do Vendedor não informado !"));
    EXPECT_EQ(Texto(lancado), QStringLiteral("N"));
    EXPECT_EQ(Estoques(), inicial);
    Executar(QStringLiteral("UPDATE orcamentos1 SET codigo_vendedor = 1"));
    // With the seller back the run goes past the refusal into Finalizar, which asks for its own
    // confirmation, so more answers are queued than for the refused run.
    for (int i = 0; i < 3; ++i) caixas.answer(true);
    const ResultadoOrcamento f = RecalcularTotais(Banco(), r.numero, sessao(), cfg);
    EXPECT_TRUE(f.ok) << f.mensagem.toStdString();
    EXPECT_EQ(Texto(lancado), QStringLiteral("S"));
    // Equal to the stock after the first posting: recalculating and finalising took the goods
    // once, not once for each of the two steps.
    EXPECT_EQ(Estoques(), finalizado);
}

TEST_F(Orcamento, FinalizarRecusaComAsMensagensNaOrdem)
{
    // No answers are queued in this test, since each refusal is expected before any question is
    // put to the clerk. The updates build on one another, and that shows which check comes first.
    digitar(1, kLinhas);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    const int n = Lancar(Banco(), sessao(), cfg).numero;
    EXPECT_EQ(Finalizar(Banco(), n, sessao(), cfg).mensagem, QStringLiteral("Orçamento Já Foi Finalizado!"));
    // A total of 0.004 is above zero but below one cent, and must count as no value.
    Executar(QStringLiteral("UPDATE orcamentos1 SET lancado = 'N', total_vista = 0.004"));
    EXPECT_EQ(Finalizar(Banco(), n, sessao(), cfg).mensagem, QStringLiteral("Orçamento Sem Valor !"));
    // The total is still below a cent here, yet the seller's message is the one expected: the
    // seller is checked before the value.
    Executar(QStringLiteral("UPDATE orcamentos1 SET codigo_vendedor = NULL"));
    EXPECT_EQ(Finalizar(Banco(), n, sessao(), cfg).mensagem, QStringLiteral("Código Do Vendedor não informado !"));
    // Posted again as well as sold, so the refusal can't be put down to the budget being open; the
    // sale is what blocks the reversal.
    Executar(QStringLiteral("UPDATE orcamentos1 SET venda = 'S', lancado = 'S'"));
    EXPECT_EQ(Estornar(Banco(), n, sessao(), cfg).mensagem, QStringLiteral("Impossivel alterar, Venda já realizada!"));
}

TEST_F(Orcamento, DuasEstacoesEstornandoUmOrcamentoDevolvemOEstoqueUmaVez)
{
    Ajustes(1, true, true, true);
    Ajustes(2, true, true, true);
    digitar(1, kLinhas);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    const int n = Lancar(Banco(), sessao(), cfg).numero;
    // Both threads may add to it. The result has to be exactly 1: with 2 the stock would have been
    // returned twice, with 0 the two stations would have blocked each other.
    std::atomic<int> ok{0};
    std::vector<std::thread> ts;
    for (int e = 1; e <= 2; ++e)
        ts.emplace_back([&, e] {
            // Opened inside the thread, because Qt allows a database connection to be used only in
            // the thread that created it. Two connections also give two real transactions
            // competing for the budget.
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estorno%1").arg(e));
            caixas.answer(true);
            if (Estornar(db, n, sessao(e), cfg).ok) ++ok;
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(ok.load(), 1);
    // Product 101 stood at 86 while finalised and gets its 14 back once, giving 100. A second
    // return would leave it at 114.
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
}

TEST_F(Orcamento, TotalizarEspalhaODescontoGeralNasLinhas)
{
    const Rascunho t = TabelasOrcamento(1);
    // Spot totals 60 and 40, term totals 62 and 44. No service is typed, so the total to spread
    // the discount over is exactly 100.
    digitar(1, QStringLiteral("(101, 'CAFE', 'UN', 2, 30, 60, 31, 62, 'P', 0, 0), (102, 'ACUCAR', 'KG', 4, 10, 40, 11, 44, "
                              "'P', 0, 0)"),
            false);
    Executar(QStringLiteral("UPDATE %1 SET custo_un = 10").arg(t.Nome(kItens)));
    // On a spot total of 100 a discount of 10 is 10 percent, and each line takes its share of its
    // spot value: 60 gives 6 and 40 gives 4. The same amounts come off the term totals, so 62
    // becomes 56 and 44 becomes 40.
    const TotaisOrcamento tot = TotalizarRascunho(Banco(), t, 0, Currency::fromInt(10));
    EXPECT_EQ(tot.descontoPorc.toString(4), QStringLiteral("10.0000"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(desconto || '/' || valor_total_vista || '/' || valor_total_prazo, ' ' "
                                   "ORDER BY pk) FROM %1")
                        .arg(t.Nome(kItens))),
              QStringLiteral("6.00/54.00/56.00 4.00/36.00/40.00"));
    // The header is rewritten from the lines, replacing the 100 and 110 typed: 54 + 36 = 90 and 56
    // + 40 = 96. The cost is 2×10 + 4×10 = 60, and 50.00 equals (90 − 60) / 60 in percent.
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '/' || total_prazo || '/' || desconto || '/' || total_ml_vista "
                                   "FROM %1")
                        .arg(t.Nome(kCabecalho))),
              QStringLiteral("90.00/96.00/10.00/50.00"));
}

TEST_F(Orcamento, SegundaTelaDaEstacaoERecusada)
{
    const Rascunho t = TabelasOrcamento(1);
    ASSERT_TRUE(t.Reservar(Banco()));
    // The reservation belongs to the connection, not to the Rascunho object, so a second
    // connection plays the part of another screen.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra_tela"));
    EXPECT_FALSE(t.Reservar(outra));
    EXPECT_EQ(t.MensagemOcupado(), QStringLiteral("A inclusão de orçamento desta estação já está aberta em outra tela."));
    // Reservations are per station: the connection refused at station 1 can still take station 2.
    EXPECT_TRUE(TabelasOrcamento(2).Reservar(outra));
    t.Liberar(Banco());
    EXPECT_TRUE(t.Reservar(outra));
    // Both reservations are given back explicitly, since one still held by a connection would make
    // later tests at these stations find the draft busy.
    t.Liberar(outra);
    TabelasOrcamento(2).Liberar(outra);
}

// A duplicate while another screen of the station types a budget there is refused, the typed
// budget kept; a screen of the same session that holds the draft does not stop it, and keeps it.
TEST_F(Orcamento, DuplicarNaoApagaOOrcamentoQueOutraTelaDigita)
{
    digitar(3, kLinhas);
    const int n = Lancar(Banco(), sessao(3), ConfigOrcamento::Ler(Banco(), 3)).numero;
    ASSERT_GT(n, 0);
    digitar(3, QStringLiteral("(102, 'ACUCAR', 'KG', 1, 5, 5, 6, 6, 'P', 0, 0)"), false);
    const Rascunho t = TabelasOrcamento(3);
    const QString digitado = QStringLiteral("SELECT string_agg(codigo_produto::text, ',' ORDER BY pk) FROM %1").arg(t.Nome(kItens));
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra_tela_duplicar"));
    // Held by the other connection while Duplicar runs on Banco(), so the duplicate must give up
    // before it clears the draft.
    ASSERT_TRUE(t.Reservar(outra));
    platform::InterlocutorRoteiro quem;
    EXPECT_FALSE(Duplicar(Banco(), n, sessao(3), quem).ok);
    EXPECT_EQ(Falas(quem), QStringList{QStringLiteral("alerta:A inclusão de orçamento desta estação já está aberta em outra tela.")});
    EXPECT_EQ(Texto(digitado), QStringLiteral("102"));
    t.Liberar(outra);

    // Now the connection that duplicates is also the one holding the draft. The reservation must
    // not block its own session, and the copy replaces the typed line.
    ASSERT_TRUE(t.Reservar(Banco()));
    quem.limpar();
    EXPECT_TRUE(Duplicar(Banco(), n, sessao(3), quem).ok) << Falas(quem).join(u'|').toStdString();
    EXPECT_EQ(Texto(digitado), QStringLiteral("101,201,202"));
    // Duplicar must not end up dropping the hold the screen took before it; otherwise another
    // screen could open the draft while this one still shows it.
    EXPECT_FALSE(t.Reservar(outra)) << "the screen of this session still holds the draft";
    t.Liberar(Banco());
}

TEST_F(Orcamento, OrcamentosAbertosDoClienteParaAImportacao)
{
    // Each budget but 71 breaks one condition: 72 expired on 11 February, 73 is sold, 74 is not
    // posted, 75 belongs to another customer, and 76 is already on a line of posted sale 900
    // although its own flag still says unsold. Number 71, issued on 5 March for 10 days, is still
    // valid on the 10th.
    Executar(QStringLiteral(
        "INSERT INTO clientes (codigo, nome) VALUES (2, 'BIA');"
        "INSERT INTO vendas1 (numero, lancado) VALUES (900, 'S');"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, lancado, venda, emissao, qtd_dias_validade_precos) VALUES"
        " (71, 1, 'S', 'N', '2026-03-05', 10), (72, 1, 'S', 'N', '2026-02-01', 10), (73, 1, 'S', 'S', '2026-03-05', 10),"
        " (74, 1, 'N', 'N', '2026-03-05', 10), (75, 2, 'S', 'N', '2026-03-05', 10), (76, 1, 'S', 'N', '2026-03-05', 10);"
        "INSERT INTO vendas2 (numero, codigo_produto, qtd, numero_orcamentos1) VALUES (900, 101, 1, 76)"));
    EXPECT_EQ(OrcamentosAbertosCliente(Banco(), 1, kHojeOrders), std::vector<int>{71});
}

// No box at all: the posting, the duplicate, the finalisation and the reversal ask and tell through
// the interlocutor handed to them, and its answers decide. One budget goes through the cases in turn.
class OrcamentoSemCaixas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { PrepararBase(); }
};

TEST_F(OrcamentoSemCaixas, PerguntasERecusasPeloInterlocutor)
{
    Ajustes(1, true, true, true);
    digitar(1, kLinhas);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    platform::InterlocutorRoteiro quem;
    // The null pointer means nothing is printed. The interlocutor records each thing said with its
    // kind in front, aviso, alerta, pergunta or erro, so the tests check how a message was given
    // as well as its text.
    const ResultadoOrcamento r = Lancar(Banco(), sessao(), cfg, nullptr, quem);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(Falas(quem), QStringList{QStringLiteral("aviso:Orçamento nº %1 lançado com sucesso!").arg(r.numero)});
    const int n = r.numero;
    const QString finalizado = Estoques();
    const QString lancado = QStringLiteral("SELECT lancado FROM orcamentos1 WHERE numero = %1").arg(n);
    using Acao = std::function<ResultadoOrcamento()>;
    // These lambdas capture by reference and run only when the loop calls them, so each one acts
    // on the budget as the previous case left it.
    const Acao estornar = [&] { return Estornar(Banco(), n, sessao(), cfg, quem); };
    const Acao finalizar = [&] { return Finalizar(Banco(), n, sessao(), cfg, nullptr, quem); };
    struct Caso {
        const char* nome;
        Acao acao;
        std::vector<bool> respostas;
        bool ok;
        const char* lancado;  // the budget's state after
        QStringList falas;
    };
    const QString alterar = QStringLiteral("pergunta:Deseja Alterar o Orçamento?");
    const QString confirmar = QStringLiteral("pergunta:Confima O Orçamento ?");
    // The order matters. The state expected after one case is the starting point of the next: S,
    // reversed to N, finalised back to S. Cases with no answers are those refused or completed
    // without a question.
    const Caso casos[] = {
        {"estorno recusado", estornar, {false}, false, "S", {alterar}},
        {"estorno aceito", estornar, {true}, true, "N", {alterar}},
        // reversed already: the state read again inside the transaction refuses it, nothing written
        {"estorno de um orçamento em aberto", estornar, {true}, false, "N",
         {alterar, QStringLiteral("alerta:O orçamento nº %1 não está finalizado: foi alterado em outra estação.").arg(n)}},
        {"finalização recusada", finalizar, {false}, false, "N", {confirmar}},
        {"finalização aceita", finalizar, {true}, true, "S",
         {confirmar, QStringLiteral("alerta:Orçamento Finalizado Com Sucesso!")}},
        {"finalizado outra vez", finalizar, {}, false, "S", {QStringLiteral("alerta:Orçamento Já Foi Finalizado!")}},
        {"estorno sem registro", [&] { return Estornar(Banco(), 0, sessao(), cfg, quem); }, {}, false, "S",
         {QStringLiteral("alerta:Selecione um registro!")}},
        {"duplicado", [&] { return Duplicar(Banco(), n, sessao(), quem); }, {}, true, "S",
         {QStringLiteral("aviso:Orcamento de Nº %1 foi duplicado com sucesso!\rAgora finalize o orcamento para concluir.")
              .arg(n)}},
    };
    for (const Caso& c : casos) {
        // Clears what the previous case said, so that the comparison below sees only this case's
        // words, and then queues its answers before the action runs.
        quem.limpar();
        for (const bool sim : c.respostas) quem.responder(sim);
        EXPECT_EQ(c.acao().ok, c.ok) << c.nome;
        EXPECT_EQ(Falas(quem), c.falas) << c.nome;
        EXPECT_EQ(Texto(lancado), QLatin1String(c.lancado)) << c.nome;
    }
    // The table holds one accepted reversal and one accepted finalisation, which must cancel out;
    // none of the refused cases may have moved anything.
    EXPECT_EQ(Estoques(), finalizado);
    EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), 3);  // the duplicate's lines
}

// The connection falls as the posting's, the reversal's and the finalisation's commit is answered,
// the server having committed: each is found done and told so (not an error the clerk would try
// again), the stock moved once; the finalisation tried again is refused as already done.
TEST_F(OrcamentoSemCaixas, UmFechamentoCujaRespostaSePerdeValeUmaVez)
{
    Ajustes(1, true, true, true);
    const QString inicial = Estoques();
    digitar(1, kLinhas);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    qvrtest::ProxyCommit proxy;
    // The connection handed to the lambda goes through the proxy and is the one that gets cut. Row
    // checks go through Banco(), so they see what the server really committed.
    proxy.ComConexao(QStringLiteral("orcamento_cortado"), [&](QSqlDatabase db) {
        platform::InterlocutorRoteiro quem;
        // Arms a single cut, so it is repeated before each operation. Cortes() keeps adding up,
        // and checking it proves that the cut really happened and the case was not an ordinary
        // commit.
        proxy.CortarProximoCommit();
        const ResultadoOrcamento r = Lancar(db, sessao(), cfg, nullptr, quem);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_TRUE(r.ok) << Falas(quem).join(u'|').toStdString();
        EXPECT_EQ(Falas(quem), QStringList{QStringLiteral("aviso:Orçamento nº %1 lançado com sucesso!").arg(r.numero)});
        // Exactly one budget: a posting run again after the lost answer would have left two, with
        // the stock taken twice.
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos1")), 1);
        EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), 0);
        const QString finalizado = Estoques();
        // Makes sure that the posting moved stock. If both figures were equal, the later
        // comparisons with inicial and finalizado would prove nothing.
        EXPECT_NE(finalizado, inicial);
        const QString lancado = QStringLiteral("SELECT lancado FROM orcamentos1 WHERE numero = %1").arg(r.numero);

        quem.limpar();
        quem.responder(true);
        proxy.CortarProximoCommit();
        EXPECT_TRUE(Estornar(db, r.numero, sessao(), cfg, quem).ok) << Falas(quem).join(u'|').toStdString();
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_EQ(Texto(lancado), QStringLiteral("N"));
        EXPECT_EQ(Estoques(), inicial);

        quem.limpar();
        quem.responder(true);
        proxy.CortarProximoCommit();
        EXPECT_TRUE(Finalizar(db, r.numero, sessao(), cfg, nullptr, quem).ok);
        EXPECT_EQ(proxy.Cortes(), 3);
        EXPECT_EQ(Falas(quem), (QStringList{QStringLiteral("pergunta:Confima O Orçamento ?"),
                                            QStringLiteral("alerta:Orçamento Finalizado Com Sucesso!")}));
        EXPECT_EQ(Texto(lancado), QStringLiteral("S"));
        EXPECT_EQ(Estoques(), finalizado);

        quem.limpar();
        // No cut is armed and no answer queued: the ordinary refusal must come before any
        // question, with the stock left alone.
        EXPECT_FALSE(Finalizar(db, r.numero, sessao(), cfg, nullptr, quem).ok);
        EXPECT_EQ(Falas(quem), QStringList{QStringLiteral("alerta:Orçamento Já Foi Finalizado!")});
        EXPECT_EQ(Estoques(), finalizado);
    });
}

// The connection falls as the duplicate's commit is answered, the server having committed: told
// as done (not an error the clerk would try again), the draft holding the budget's lines once.
TEST_F(OrcamentoSemCaixas, UmaDuplicacaoCujaRespostaSePerdeEDitaFeita)
{
    digitar(1, kLinhas);
    const int n = Lancar(Banco(), sessao(), ConfigOrcamento::Ler(Banco(), 1)).numero;
    ASSERT_GT(n, 0);
    const Rascunho t = TabelasOrcamento(1);
    // The count in front of the codes makes a repeated copy plain: lines written twice would begin
    // with 6 and not 3.
    const QString linhas = QStringLiteral("SELECT count(*) || ':' || string_agg(codigo_produto::text, ',' ORDER BY pk) FROM %1")
                               .arg(t.Nome(kItens));
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("orcamento_duplicado_cortado"), [&](QSqlDatabase db) {
        platform::InterlocutorRoteiro quem;
        proxy.CortarProximoCommit();
        const ResultadoOrcamento d = Duplicar(db, n, sessao(), quem);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(Falas(quem), QStringList{QStringLiteral("aviso:Orcamento de Nº %1 foi duplicado com sucesso!\rAgora "
                                                          "finalize o orcamento para concluir.")
                                               .arg(n)});
        EXPECT_EQ(Texto(linhas), QStringLiteral("3:101,201,202"));
        // The header is checked as well, since a second run of the copy could double it even with
        // the items right.
        EXPECT_EQ(t.Linhas(Banco(), kCabecalho), 1);
    });
}

// The posting's commit answered to no one and the connection not made again (the server out of
// reach), the server having committed: the clerk reads that whether the budget was saved is not
// known and what to check, never the error that had it posted again; the stock moved once.
TEST_F(OrcamentoSemCaixas, UmLancamentoDeDesfechoIncertoNaoEDitoFalho)
{
    Ajustes(1, true, true, true);
    const QString inicial = Estoques();
    digitar(1, kLinhas);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    qvrtest::ProxyCommit proxy;
    // Declared outside the lambda because its words are read after the connection is gone.
    platform::InterlocutorRoteiro quem;
    proxy.ComConexao(QStringLiteral("orcamento_incerto"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        // Refusing new connections keeps Lancar from reconnecting to find out whether the commit
        // went through, which is what separates this case from the plain lost answer. It is lifted
        // again before the lambda returns.
        proxy.RecusarLigacoes(true);
        // Here ok is false although the budget exists. A false result therefore doesn't prove that
        // nothing was written; only the message tells an unknown outcome from a failure.
        EXPECT_FALSE(Lancar(db, sessao(), cfg, nullptr, quem).ok);
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    const QStringList falas = Falas(quem);
    // An ASSERT and not an EXPECT, because the next checks index falas[0] and would read out of
    // range on an empty list.
    ASSERT_EQ(falas.size(), 1) << falas.join(u'|').toStdString();
    EXPECT_TRUE(falas[0].startsWith(QStringLiteral("erro:A conexão com o banco de dados caiu enquanto o documento era "
                                                   "gravado e não pôde ser refeita: não se sabe se ele foi gravado.")))
        << falas[0].toStdString();
    EXPECT_FALSE(falas[0].contains(QStringLiteral("Ocorreu um erro")));
    // Read over the direct connection, this shows that the server did commit: one budget is stored
    // and its stock taken, just what a second posting would have doubled.
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos1")), 1);
    EXPECT_NE(Estoques(), inicial);
}

}  // namespace teste_orcamentos
