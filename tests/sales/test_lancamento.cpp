// The posting of a station's open sale against the migrated database: work tables, a cash sale with
// stock and receivable, a sale on credit with its entry, refusals that write nothing, and stations
// posting on one product at once.
#include "cash/contexto_caixa.h"
#include "cash/estorno/estorno_lancamento.h"
#include "cash/recebimento/conta.h"
#include "cash/lancamentos_caixa.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/decimal.h"
#include "products/estoque.h"
#include "sales/posting/duplicacao.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/posting/ultima_venda.h"
#include "sales/receipts/recebe_conta.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"
#include "support/venda/venda_fixture.h"

#include <QFile>
#include <QThread>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <functional>
#include <set>
#include <latch>
#include <thread>

using namespace UFuncoesVendas;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

const QDate kHoje(2026, 3, 10);

QSqlDatabase banco() { return QSqlDatabase::database(QStringLiteral("vendas")); }

QString texto(const QString& sql, QSqlDatabase db = banco()) { return ValorSQL(sql, {}, db).toString(); }
int contar(const QString& sql, QSqlDatabase db = banco()) { return ValorSQL(sql, {}, db).toInt(); }

using qvrtest::ItemVenda;

// The open sale as the sale screen leaves it: the header and its items.
void abrirVenda(QSqlDatabase db, int estacao, const QString& tipo, const std::vector<ItemVenda>& itens,
                const char* desconto = "0", const QString& np = QStringLiteral("P"))
{
    qvrtest::abrirVenda(db, estacao, kHoje, tipo, itens, desconto, np);
}

PedidoLancamento pedido(int estacao)
{
    PedidoLancamento p;
    p.estacao = estacao;
    p.numeroCaixa = estacao;  // the fixture opens register n on station n
    p.usuario = QStringLiteral("MARIA");
    return p;
}

int linhasAbertas(int estacao, QSqlDatabase db = banco())
{
    const TabelasVenda t(estacao);
    int n = 0;
    for (const QString* nome : t.Todas()) n += contar(QStringLiteral("SELECT COUNT(*) FROM ") + *nome, db);
    return n;
}

// The rows a reversal must give back exactly: stock, grid, lot, receivables, customer balances.
QString retrato(QSqlDatabase db = banco())
{
    QStringList r;
    for (const char* sql :
         {"SELECT string_agg(codigo || ':' || estoque::numeric(14,5)::text, ' ' ORDER BY codigo) FROM produtos",
          "SELECT string_agg(codigo_produto || ':' || codigo_tamanho || ':' || codigo_cor || ':' || qtd::text, ' ' "
          "ORDER BY codigo_produto, codigo_tamanho, codigo_cor) FROM produto_grade",
          "SELECT string_agg(pk || ':' || qtd::text, ' ' ORDER BY pk) FROM produto_lote",
          "SELECT COUNT(*)::text FROM receber",
          "SELECT string_agg(codigo || ':' || COALESCE(credito_compra, 0)::text, ' ' ORDER BY codigo) FROM clientes"})
        r << texto(QString::fromLatin1(sql), db);
    return r.join(QLatin1Char('\n'));
}

PedidoEstorno estorno(int numero, int estacao = 1)
{
    PedidoEstorno p;
    p.numero = numero;
    p.estacao = estacao;
    p.numeroCaixa = estacao;
    p.usuario = QStringLiteral("MARIA");
    return p;
}

// A sale of 20 on two instalments, the first due today: its entry, received at the sale.
ResultadoLancamento lancarPrazoComEntrada()
{
    abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "2", "10.00", "20.00"}});
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (vencimento, valor, numero_parcela) VALUES ('2026-03-10', 10, 1), "
                              "('2026-04-10', 10, 2)")
                   .arg(TabelasVenda(1).vendas3),
               banco());
    return Lancar(banco(), pedido(1));
}

// The same sale, its entry paid with 15 of the customer's 20 of store credit, the 5 of change kept
// as new credit.
ResultadoLancamento lancarEntradaPagaComCredito()
{
    ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 20 WHERE codigo = 1"), banco());
    abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "2", "10.00", "20.00"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (vencimento, valor, numero_parcela) VALUES ('2026-03-10', 10, 1), "
                              "('2026-04-10', 10, 2); UPDATE %2 SET dinheiro = 0, vale_compra = 15, troco = 5")
                   .arg(t.vendas3, t.vendas1),
               banco());
    PedidoLancamento p = pedido(1);
    p.gerarCreditoComTroco = true;
    return Lancar(banco(), p);
}

// Stations 1 and 2 confirm their open sales at the same moment, each on a connection of its own
// (`conexao` names them); `ajustar` changes each station's request first.
std::vector<ResultadoLancamento> lancarJuntas(const char* conexao,
                                              const std::function<void(PedidoLancamento&)>& ajustar = {})
{
    std::vector<ResultadoLancamento> r(2);
    std::latch juntas(2);
    std::vector<std::thread> th;
    for (int e = 1; e <= 2; ++e)
        th.emplace_back([&, e] {
            QSqlDatabase db = qvrtest::openConnection(QString::fromLatin1(conexao) + QString::number(e));
            PedidoLancamento p = pedido(e);
            if (ajustar) ajustar(p);
            juntas.arrive_and_wait();
            r[e - 1] = Lancar(db, p);
        });
    for (auto& t : th) t.join();
    return r;
}

class Lancamento : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("vendas"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHoje, QTime(15, 20, 0)); });
        for (int e = 1; e <= 8; ++e) ASSERT_TRUE(CriarTabelas(TabelasVenda(e), db).isEmpty());
        // The budget settings (a table of the installation's database), before any posting reads them.
        qvrtest::comoAdministrador(
            QStringLiteral("ALTER TABLE parametros_orcamento ADD COLUMN IF NOT EXISTS retirar_estoque CHAR(1)"), db);
        ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cst_icms, cst_ipi, cst_pis, cst_cofins) "
                                  "VALUES (1, '102', '99', '49', '49') ON CONFLICT DO NOTHING"),
                   db);
    }
    void SetUp() override
    {
        for (int e = 1; e <= 2; ++e) LimparTabelasTMP(TabelasVenda(e), banco());
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), banco());
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM saldo_cashback; DELETE FROM orcamentos1; DELETE FROM caimov4; DELETE FROM "
                       "caimov5; DELETE FROM caimov_formas_pagamentos; DELETE FROM caimov2; DELETE FROM mesa3; DELETE FROM mesa2; DELETE "
                       "FROM mesa1; DELETE FROM apartamentos2; DELETE FROM reservas; DELETE FROM apartamentos1; "
                       "DELETE FROM caimov1; DELETE FROM vendas3; DELETE FROM receber; DELETE FROM boletos; DELETE "
                       "FROM nosso_numero; DELETE FROM contas; DELETE FROM vendas2_kit; DELETE FROM produtos_kit; "
                       "DELETE FROM vendas_cashback; DELETE FROM cashback_config; DELETE FROM vendas1web; DELETE "
                       "FROM condicional2; DELETE FROM condicional1; DELETE FROM veiculos; DELETE FROM "
                       "parametros_venda; "
                       "DELETE FROM vendas_grade; DELETE FROM vendas_lote; DELETE FROM vendas2; DELETE FROM vendas1; "
                       "DELETE FROM produto_grade; DELETE FROM produto_lote; DELETE FROM produtos_estoque; "
                       "DELETE FROM produtos; DELETE FROM clientes; DELETE FROM "
                       "vendedores; DELETE FROM caixa; DELETE FROM contadores_dia;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (101, 'CAFE', 'UN', 100, true), "
                       "(102, 'ACUCAR', 'KG', 50, true);"
                       "INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (1, 'ANA', 0, 0);"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 2);"
                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1), "
                       "(2, '2026-03-10', 'N', 2, 1)"),
                   banco());
        for (int e = 1; e <= 2; ++e) LimparTabelasTMP(TabelasVenda(e), banco());
    }
};

TEST(TabelasVenda, NomesSoDeNumeroValido)
{
    EXPECT_THROW(TabelasVenda(0), EVenda);
    EXPECT_THROW(TabelasVenda(-3), EVenda);
    const TabelasVenda t(7);
    EXPECT_EQ(t.vendas1, QStringLiteral("TmpVendas1_7"));
    EXPECT_EQ(t.formasPagamento, QStringLiteral("TmpVendasFormasPagamento_7"));
}

TEST_F(Lancamento, TabelasCriadasUmaVezELimpasDeUmaVez)
{
    const TabelasVenda t(9);
    EXPECT_TRUE(CriarTabelas(t, banco()).isEmpty());
    for (const QString* n : t.Todas()) EXPECT_TRUE(funcoes::TabelaExisteZeosPG(*n, banco())) << n->toStdString();
    EXPECT_TRUE(CriarTabelas(t, banco()).isEmpty());
    ExecuteSQL(QStringLiteral("INSERT INTO tmpvendas1_9 (numero) VALUES (0); INSERT INTO tmpvendas2_9 (qtd) VALUES (1)"),
               banco());
    LimparTabelasTMP(t, banco());
    EXPECT_EQ(linhasAbertas(9), 0);
    // a header table of an earlier release gets the column of the pulled origins' versions
    ExecuteSQL(QStringLiteral("ALTER TABLE tmpvendas1_9 DROP COLUMN versoes_puxadas"), banco());
    EXPECT_TRUE(CriarTabelas(t, banco()).isEmpty());
    EXPECT_TRUE(funcoes::CampoExiste(t.vendas1, QStringLiteral("versoes_puxadas"), banco()));
}

// The missing tables are made in one command; when one of them cannot be made, the others still
// are, and the one refused is named.
TEST_F(Lancamento, TabelaQueNaoPodeSerCriadaNaoImpedeAsOutras)
{
    const TabelasVenda t(11);
    // a sequence holding the items' name: that CREATE TABLE fails, so the whole command does
    ExecuteSQL(QStringLiteral("CREATE SEQUENCE tmpvendas2_11"), banco());
    const QStringList erros = CriarTabelas(t, banco());
    ASSERT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Não foi possível criar a tabela tmpvendas2_11: "))) << erros[0].toStdString();
    for (const QString* n : t.Todas())
        if (*n != t.vendas2) EXPECT_TRUE(funcoes::TabelaExisteZeosPG(*n, banco())) << n->toStdString();
    ExecuteSQL(QStringLiteral("DROP SEQUENCE tmpvendas2_11"), banco());
    EXPECT_TRUE(CriarTabelas(t, banco()).isEmpty());
    EXPECT_TRUE(funcoes::TabelaExisteZeosPG(t.vendas2, banco()));
}

TEST_F(Lancamento, SegundoProcessoNaMesmaEstacaoRecusado)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("vendas_outra"));
    ASSERT_TRUE(ReservarEstacao(5, banco()));
    EXPECT_FALSE(ReservarEstacao(5, outra));
    EXPECT_TRUE(ReservarEstacao(6, outra));
    LiberarEstacao(5, banco());
    EXPECT_TRUE(ReservarEstacao(5, outra));
    LiberarEstacao(5, outra);
    LiberarEstacao(6, outra);
}

TEST_F(Lancamento, VendaAVistaComEstoqueEReceber)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}, {102, "1.5", "4.00", "6.00"}}, "1.50");
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(r.tentativas, 1);
    const QString n = QString::number(r.numero);
    EXPECT_EQ(texto("SELECT lancado || '|' || documento || '|' || numero_mesa || '|' || numero_caixa || '|' || "
                    "COALESCE(nome_vendedor, '') || '|' || comissao || '|' || valor_comissao FROM vendas1 WHERE numero = " + n),
              QStringLiteral("S|%1|0|1|JOAO|2.00|0.27").arg(n));
    // yyyymmdd, the day's counter 0001 and the check digit.
    EXPECT_TRUE(QString::number(r.protocolo).startsWith(QStringLiteral("202603100001"))) << r.protocolo;
    EXPECT_EQ(QString::number(r.protocolo).size(), 13);
    EXPECT_EQ(texto("SELECT string_agg(codigo_produto || ':' || qtd::text || ':' || valor_desconto_rateado || ':' || "
                    "valor_total_rateado || ':' || baixou_estoque, ' ' ORDER BY pk) FROM vendas2 WHERE numero = " + n),
              QStringLiteral("102:1.5000000:0.60:5.40:true 101:2.0000000:0.90:8.10:true"));
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,3), ' ' ORDER BY codigo) FROM produtos"),
              QStringLiteral("101:98.000 102:48.500"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque WHERE cupom = " + n), 2);
    EXPECT_EQ(texto("SELECT abc || '|' || valor || '|' || recebido || '|' || historico FROM receber WHERE documento = " + n),
              QStringLiteral("1/1|13.50|S|VENDA A VISTA"));
    EXPECT_EQ(texto("SELECT receber = (SELECT lancamento FROM receber WHERE documento = " + n + ") FROM vendas1"),
              QStringLiteral("true"));
    EXPECT_EQ(texto("SELECT to_char(ultima_compra, 'YYYY-MM-DD') || '|' || codigo_vendedor FROM clientes"),
              QStringLiteral("2026-03-10|1"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM caimov1"), 0);  // cash sales are counted from vendas1
    EXPECT_EQ(linhasAbertas(1), 0);

    // The day's counter continues.
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const ResultadoLancamento r2 = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_TRUE(QString::number(r2.protocolo).startsWith(QStringLiteral("202603100002")));
    EXPECT_EQ(funcoes::ProfundidadeTransacao(banco()), 0);
}

// A busy day passes 9,999 sales: the counter grows a digit and the next morning's first sale
// still gets a code of its own.
TEST_F(Lancamento, ProtocoloPassaDe9999EODiaSeguinteSegue)
{
    ExecuteSQL(QStringLiteral("INSERT INTO contadores_dia (serie, data, valor) VALUES ('PROTOCOLO', '2026-03-10', 9998)"),
               banco());
    std::vector<qint64> protocolos;
    const QDate amanha = kHoje.addDays(1);
    for (const QDate& dia : {kHoje, kHoje, kHoje, amanha}) {
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([dia] { return QDateTime(dia, QTime(8, 0, 0)); });
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHoje, QTime(15, 20, 0)); });
        ASSERT_TRUE(r.lancado) << dia.toString(Qt::ISODate).toStdString() << ": " << r.mensagem.toStdString();
        EXPECT_EQ(VendaDoProtocolo(banco(), r.protocolo), r.numero);
        protocolos.push_back(r.protocolo);
    }
    // 9,999 keeps the stored 13-digit form; 10,000 and 10,001 take one digit more.
    EXPECT_EQ(protocolos[0], funcoes::ian13(202603109999));
    EXPECT_EQ(QString::number(protocolos[1]), QStringLiteral("20260310100003"));
    EXPECT_EQ(QString::number(protocolos[2]).left(13), QStringLiteral("2026031010001"));
    EXPECT_EQ(protocolos[3], funcoes::ian13(202603110001));
    EXPECT_EQ(std::set<qint64>(protocolos.begin(), protocolos.end()).size(), protocolos.size());
    // The check digit is the EAN one over every digit before it, whatever the length.
    for (const qint64 c : protocolos) {
        const QString d = QString::number(c);
        int soma = 0;
        for (qsizetype i = 0; i < d.size(); ++i) soma += (d[d.size() - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
        EXPECT_EQ(soma % 10, 0) << c;
    }
}

// A refusal of the posting: the open sale's kind, what is done to it first, and the cashier's message.
struct Recusa {
    const char* nome;
    QString np;
    const char* preparo;
    const char* mensagem;
};
const Recusa kNFCeInativa{"NFC-e inativa", QStringLiteral("N"), "SELECT 1",
                          "A NFCE não está ativa neste computador, verifique e tente novamente!"};
const Recusa kSATInativo{"SAT inativo", QStringLiteral("S"), "SELECT 1",
                         "O SAT não está ativo  neste computador, verifique e tente  novamente!"};

TEST_F(Lancamento, RecusasNaoEscrevemNada)
{
    const Recusa casos[] = {
        {"caixa fechado", QStringLiteral("P"), "UPDATE caixa SET fechado = 'S' WHERE estacao = 1",
         "O caixa está fechado, verifique!"},
        kNFCeInativa,
        kSATInativo,
        {"produto inexistente", QStringLiteral("P"), "DELETE FROM produtos WHERE codigo = 102",
         "Produto 102 não encontrado no cadastro: o estoque não pode ser movimentado."},
        // a sale on term whose customer another station deleted while it was open
        {"cliente excluído", QStringLiteral("P"),
         "UPDATE tmpvendas1_1 SET tipo = 'P', dinheiro = 0; INSERT INTO tmpvendas3_1 (pk, vencimento, valor, "
         "numero_parcela) VALUES (1, '2026-04-10', 13, 1); DELETE FROM clientes WHERE codigo = 1",
         "O cliente 1 não está mais no cadastro: foi excluído em outra estação enquanto esta venda estava aberta. Nada "
         "foi gravado: informe o cliente novamente e confirme a venda."},
    };
    for (const auto& c : casos) {
        SetUp();
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}, {102, "1", "4.00", "4.00"}}, "0", c.np);
        ExecuteSQL(QString::fromLatin1(c.preparo), banco());
        const int abertas = linhasAbertas(1);
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        EXPECT_FALSE(r.lancado) << c.nome;
        if (c.mensagem) {
            EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        }
        EXPECT_FALSE(r.mensagem.isEmpty()) << c.nome;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 0) << c.nome;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas2"), 0) << c.nome;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM receber"), 0) << c.nome;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque"), 0) << c.nome;
        EXPECT_EQ(texto("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101"), QStringLiteral("100.00"))
            << c.nome;
        EXPECT_EQ(linhasAbertas(1), abertas) << c.nome;
        EXPECT_EQ(funcoes::ProfundidadeTransacao(banco()), 0) << c.nome;
    }
}

// Amounts no sale can carry are refused by the posting itself, naming the field, before any
// transaction starts: whoever filled the work tables.
TEST_F(Lancamento, ValoresImpossiveisRecusadosAntesDaTransacao)
{
    struct Caso {
        const char* ajuste;
        const char* mensagem;
    } casos[] = {
        {"desconto = 99999, total = 9 - 99999", "O campo \"Desconto\" da venda (99.999,00) deve estar entre 0,00 e o sub-total (9,00)."},
        {"desconto = -1, total = 10", "O campo \"Desconto\" da venda (-1,00) deve estar entre 0,00 e o sub-total (9,00)."},
        {"total = -0.01", "O campo \"Total\" da venda não pode ser negativo (-0,01)."},
        {"sub_total = -9, total = 0", "O campo \"Sub-Total\" da venda não pode ser negativo (-9,00)."},
        {"juros = -2", "O campo \"Juros\" da venda não pode ser negativo (-2,00)."},
        {"frete = -0.5", "O campo \"Frete\" da venda não pode ser negativo (-0,50)."},
        {"comissao = -10", "O campo \"Comissão\" da venda não pode ser negativo (-10,00)."},
    };
    for (const auto& c : casos) {
        SetUp();
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
        ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_1 SET ") + QString::fromLatin1(c.ajuste), banco());
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        EXPECT_FALSE(r.lancado) << c.ajuste;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.ajuste;
        EXPECT_EQ(r.tentativas, 0) << c.ajuste;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1") + contar("SELECT COUNT(*) FROM receber") +
                      contar("SELECT COUNT(*) FROM contadores_dia"),
                  0)
            << c.ajuste;
        EXPECT_EQ(linhasAbertas(1), 2) << c.ajuste;
    }
    // The whole sub-total as discount is a sale of zero, and it posts.
    SetUp();
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}}, "9.00");
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    EXPECT_TRUE(r.lancado) << r.mensagem.toStdString();
}

// The day's counters and the sale's number travel with the open sale's read: what refuses the sale
// as read (before its numbers, with the same message as ever) takes none, and the next sale goes on
// from the last posted one's.
TEST_F(Lancamento, RecusasDaVendaLidaNaoTomamNumeros)
{
    // the last number each series took today: its sequence less the day's base
    const auto contadores = [] {
        return texto("SELECT string_agg(d.serie || ':' || (q.last_value - d.base), ' ' ORDER BY d.serie) FROM "
                     "contadores_dia d, contadores_series_protocolo_seq q");
    };
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const ResultadoLancamento primeira = Lancar(banco(), pedido(1));
    ASSERT_TRUE(primeira.lancado) << primeira.mensagem.toStdString();
    ASSERT_EQ(contadores(), QStringLiteral("PROTOCOLO:1"));
    const Recusa casos[] = {
        {"sem venda aberta", QStringLiteral("P"), "DELETE FROM tmpvendas1_1", "Não há venda aberta nesta estação."},
        kNFCeInativa,
        kSATInativo,
        {"total negativo", QStringLiteral("P"), "UPDATE tmpvendas1_1 SET total = -1",
         "O campo \"Total\" da venda não pode ser negativo (-1,00)."},
        {"desconto acima do sub-total", QStringLiteral("P"), "UPDATE tmpvendas1_1 SET desconto = 5",
         "O campo \"Desconto\" da venda (5,00) deve estar entre 0,00 e o sub-total (4,50)."},
        {"boleto sem os dados", QStringLiteral("P"), "UPDATE tmpvendas1_1 SET boleto = 's'",
         "A venda no boleto não tem os dados do boleto, verifique!"},
    };
    for (const auto& c : casos) {
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}}, "0", c.np);
        ExecuteSQL(QString::fromLatin1(c.preparo), banco());
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        EXPECT_FALSE(r.lancado) << c.nome;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(contadores(), QStringLiteral("PROTOCOLO:1")) << c.nome;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 1) << c.nome;
    }
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const ResultadoLancamento segunda = Lancar(banco(), pedido(1));
    ASSERT_TRUE(segunda.lancado) << segunda.mensagem.toStdString();
    EXPECT_EQ(segunda.numero, primeira.numero + 1);
    EXPECT_EQ(contadores(), QStringLiteral("PROTOCOLO:2"));
    EXPECT_EQ(segunda.protocolo, CodigoProtocolo(kHoje, 2));
}

// The day's number is read from its series' sequence once the day's first one set the base; a
// station that found no base and takes its number as the first, after another station set it,
// keeps that base: no number is given twice, and the next sale goes on after both.
TEST_F(Lancamento, NumeroDoDiaPelasDuasViasNaoSeRepete)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const ResultadoLancamento primeira = Lancar(banco(), pedido(1));
    ASSERT_TRUE(primeira.lancado) << primeira.mensagem.toStdString();
    EXPECT_EQ(primeira.protocolo, CodigoProtocolo(kHoje, 1));
    const auto base = [] { return texto("SELECT base FROM contadores_dia WHERE serie = 'PROTOCOLO'"); };
    const QString antes = base();
    const auto r = pgdireto::ExecutaPreparado(banco(), sql::kSqlContadoresDia,
                                              {kHoje.toString(Qt::ISODate), QStringLiteral("{PROTOCOLO}")});
    ASSERT_EQ(r.linhas.size(), 1u);
    EXPECT_EQ(*r.linhas[0][1], QStringLiteral("2"));
    EXPECT_EQ(base(), antes);
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const ResultadoLancamento terceira = Lancar(banco(), pedido(1));
    ASSERT_TRUE(terceira.lancado) << terceira.mensagem.toStdString();
    EXPECT_EQ(terceira.protocolo, CodigoProtocolo(kHoje, 3));
}

// The station's note of its last posting: written before the transaction, it tells the next start
// (the program or the tool) whether that posting committed and its number, once.
TEST_F(Lancamento, NotaDaUltimaVendaLidaNoProximoInicio)
{
    QTemporaryDir pasta;
    const QString nota = pasta.filePath(QStringLiteral("ultima_venda_1.txt"));
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    PedidoLancamento p = pedido(1);
    p.notaUltimaVenda = nota;
    const ResultadoLancamento r = Lancar(banco(), p);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    // The caller never showed the outcome (it was killed): the note is still there.
    EXPECT_EQ(LerUltimaVenda(nota), r.protocolo);
    EXPECT_EQ(ConferirUltimaVenda(banco(), nota),
              QStringLiteral("A última venda desta estação foi lançada: venda nº %1 (protocolo %2). Não a lance de novo.")
                  .arg(r.numero)
                  .arg(r.protocolo));
    EXPECT_FALSE(QFile::exists(nota));
    EXPECT_EQ(ConferirUltimaVenda(banco(), nota), QString());

    // A posting that never committed: its protocol finds no sale.
    ASSERT_TRUE(AnotarUltimaVenda(nota, CodigoProtocolo(kHoje, 77)));
    EXPECT_EQ(ConferirUltimaVenda(banco(), nota),
              QStringLiteral("A última venda desta estação (protocolo %1) não foi lançada.").arg(CodigoProtocolo(kHoje, 77)));
}

TEST_F(Lancamento, VendaAPrazoComEntrada)
{
    abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "3", "10.00", "30.00"}});
    const TabelasVenda t(1);
    // the instalments in the order of their keys, whatever order the table keeps them in: the first is
    // the down payment
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (pk, vencimento, valor, numero_parcela) VALUES (30, '2026-05-10', 10, 3), "
                              "(9, '2026-03-10', 10, 1), (10, '2026-04-10', 10, 2)")
                   .arg(t.vendas3),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString n = QString::number(r.numero);
    EXPECT_EQ(texto("SELECT string_agg(abc || ':' || vencimento || ':' || valor || ':' || recebido || ':' || historico, "
                    "' ' ORDER BY vencimento) FROM receber WHERE documento = " + n),
              QStringLiteral("1/3:2026-03-10:10.00:S:VENDA A PRAZO 2/3:2026-04-10:10.00:N:VENDA A PRAZO "
                             "3/3:2026-05-10:10.00:N:VENDA A PRAZO"));
    EXPECT_EQ(texto("SELECT operacao || '|' || total || '|' || dinheiro || '|' || numero || '|' || numero_venda FROM caimov1"),
              QStringLiteral("R|10.00|30.00|1|") + n);
    EXPECT_EQ(texto("SELECT c2.abc || '|' || c2.valor || '|' || (c2.lanc_receber = r.lancamento) FROM caimov2 c2 JOIN "
                    "receber r ON r.abc = '1/3'"),
              QStringLiteral("1/3|10.00|true"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas3 v JOIN receber r ON r.lancamento = v.receber WHERE v.numero = " + n), 3);
    EXPECT_EQ(texto("SELECT dinheiro || '|' || troco FROM vendas1"), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(linhasAbertas(1), 0);
}

// Two counters spend the same customer's store credit, or cashback, at once, each having read a
// balance that pays its sale: only what the customer holds is spent, the second sale refused
// naming the balance, its sale left whole; both go through where the balance pays both.
TEST_F(Lancamento, CreditoECashbackGastosPorDuasVendasAoMesmoTempo)
{
    struct Caso {
        const char* nome;
        bool cashback;
        int saldo;
        int lancadas;
    };
    for (const Caso& c : {Caso{"credito", false, 20, 1}, Caso{"credito para as duas", false, 30, 2},
                          Caso{"cashback", true, 20, 1}, Caso{"cashback para as duas", true, 30, 2}}) {
        SCOPED_TRACE(c.nome);
        SetUp();
        ExecuteSQL(c.cashback ? QStringLiteral("INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, "
                                               "codigo_cliente, valor, tipo, saldo) VALUES (0, 0, 0, 1, %1, 1, %1)")
                                    .arg(c.saldo)
                              : QStringLiteral("UPDATE clientes SET credito_compra = %1 WHERE codigo = 1").arg(c.saldo),
                   banco());
        // each sale of 15.00 pays 15.00 with the balance
        for (int e = 1; e <= 2; ++e) {
            abrirVenda(banco(), e, QStringLiteral("V"), {{102, "1", "15.00", "15.00"}});
            ExecuteSQL((c.cashback ? QStringLiteral("UPDATE %1 SET dinheiro = 0, usar_cashback = true, outros = 15")
                                   : QStringLiteral("UPDATE %1 SET dinheiro = 0, vale_compra = 15, troco = 0"))
                           .arg(TabelasVenda(e).vendas1),
                       banco());
        }
        const std::vector<ResultadoLancamento> r = lancarJuntas("saldo");
        EXPECT_EQ(int(r[0].lancado) + int(r[1].lancado), c.lancadas)
            << r[0].mensagem.toStdString() << r[1].mensagem.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), c.lancadas);
        const QString resta = QStringLiteral("%1.00").arg(c.saldo - 15 * c.lancadas);
        EXPECT_EQ(texto(c.cashback ? QStringLiteral("SELECT saldo::numeric(14,2)::text FROM saldo_cashback ORDER BY id "
                                                    "DESC LIMIT 1")
                                   : QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE "
                                                    "codigo = 1")),
                  resta);
        if (c.lancadas == 2) continue;
        const int recusada = r[0].lancado ? 2 : 1;
        EXPECT_EQ(r[size_t(recusada - 1)].mensagem,
                  c.cashback ? QStringLiteral("O cliente não tem saldo de cashback suficiente para esta venda.")
                             : QStringLiteral("O cliente não tem crédito de compra suficiente para esta venda."));
        EXPECT_EQ(linhasAbertas(recusada), 2);
    }
}

// Two counters sell on instalments to one customer at once, each after its payment found the
// customer's credit limit holding its sale: both go through only where the limit holds both; else
// the second is refused as over the limit, its sale left whole so that the payment asks the
// question again. A payment where the cashier already said to go on over the limit is not asked
// twice.
TEST_F(Lancamento, LimiteDeCompraConferidoPorDuasVendasAPrazoAoMesmoTempo)
{
    struct Caso {
        const char* nome;
        int limite;
        bool conferir;  // the payment checked the limit and found it holding (no question)
        int lancadas;
    };
    for (const Caso& c : {Caso{"passa do limite", 100, true, 1}, Caso{"cabem as duas", 130, true, 2},
                          Caso{"sem limite", 0, true, 2}, Caso{"o caixa disse que continua", 100, false, 2}}) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // 10.00 open from an earlier sale, and 60.00 on two instalments at each station
        ExecuteSQL(QStringLiteral("UPDATE clientes SET limite = %1 WHERE codigo = 1; INSERT INTO receber "
                                  "(codigo_cliente, nome_cliente, emissao, vencimento, documento, valor, recebido) "
                                  "VALUES (1, 'ANA', '2026-03-01', '2026-04-01', 900, 10, 'N')")
                       .arg(c.limite),
                   banco());
        for (int e = 1; e <= 2; ++e) {
            abrirVenda(banco(), e, QStringLiteral("P"), {{101, "6", "10.00", "60.00"}});
            ExecuteSQL(QStringLiteral("INSERT INTO %1 (vencimento, valor, numero_parcela) VALUES ('2026-04-10', 30, 1), "
                                      "('2026-05-10', 30, 2)")
                           .arg(TabelasVenda(e).vendas3),
                       banco());
        }
        const std::vector<ResultadoLancamento> r =
            lancarJuntas("limite", [&](PedidoLancamento& p) { p.conferirLimite = c.conferir; });
        EXPECT_EQ(int(r[0].lancado) + int(r[1].lancado), c.lancadas)
            << r[0].mensagem.toStdString() << r[1].mensagem.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), c.lancadas);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM receber"), 1 + 2 * c.lancadas);
        if (c.lancadas == 2) continue;
        const int recusada = r[0].lancado ? 2 : 1;
        EXPECT_EQ(r[size_t(recusada - 1)].mensagem,
                  QStringLiteral("O Cliente Ultrapassou Seu Limite De Compra com outra venda a prazo gravada enquanto "
                                 "esta estava aberta. Nada foi gravado: confirme o pagamento novamente para decidir se "
                                 "a venda continua."));
        EXPECT_EQ(linhasAbertas(recusada), 4);  // header, line and the two instalments
    }
}

TEST_F(Lancamento, DuasEstacoesNoMesmoProduto)
{
    constexpr int kVendas = 8;
    std::atomic<int> recusas{0};
    std::vector<std::thread> th;
    std::vector<std::vector<qint64>> protocolos(2);
    std::vector<int> tentativas(2, 0);
    for (int e = 1; e <= 2; ++e)
        th.emplace_back([&, e] {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estacao%1").arg(e));
            for (int i = 0; i < kVendas; ++i) {
                // Opposite product orders on the two stations.
                if (e == 1)
                    abrirVenda(db, e, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}, {102, "2", "4.00", "8.00"}});
                else
                    abrirVenda(db, e, QStringLiteral("V"), {{102, "2", "4.00", "8.00"}, {101, "1", "4.50", "4.50"}});
                for (int tentativa = 0; tentativa < 20; ++tentativa) {
                    const ResultadoLancamento r = Lancar(db, pedido(e));
                    tentativas[e - 1] += r.tentativas;
                    if (r.lancado) {
                        protocolos[e - 1].push_back(r.protocolo);
                        break;
                    }
                    ++recusas;
                    // A refused posting leaves the sale whole on its station.
                    EXPECT_EQ(linhasAbertas(e, db), 3);
                }
            }
        });
    for (auto& t : th) t.join();
    const int lancadas = static_cast<int>(protocolos[0].size() + protocolos[1].size());
    EXPECT_EQ(lancadas, 2 * kVendas) << "recusas " << recusas.load();
    std::set<qint64> unicos(protocolos[0].begin(), protocolos[0].end());
    unicos.insert(protocolos[1].begin(), protocolos[1].end());
    EXPECT_EQ(static_cast<int>(unicos.size()), lancadas);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), lancadas);
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
              QStringLiteral("101:%1.00 102:%2.00").arg(100 - lancadas).arg(50 - 2 * lancadas));
    // The history is chained: each row starts where the one before ended.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM (SELECT qtd_antiga, LAG(qtd_nova) OVER (PARTITION BY codigo_produto ORDER "
                     "BY qtd_nova DESC) AS anterior FROM produtos_estoque) h WHERE anterior IS NOT NULL AND "
                     "anterior <> qtd_antiga"),
              0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque"), 2 * lancadas);
}

TEST_F(Lancamento, LancarEEstornarDevolveTudo)
{
    ExecuteSQL(QStringLiteral("INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P'), (2, 'M') ON CONFLICT DO NOTHING;"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                              "(101, 1, 1, 10), (101, 2, 1, 10);"
                              "INSERT INTO produto_lote (pk, codigo_produto, lote, validade, qtd) VALUES (7, 102, 'L7', '2027-05-31', 20)"),
               banco());
    const QString antes = retrato();
    // A grid product on two lines, a fractional lot.
    abrirVenda(banco(), 1, QStringLiteral("V"),
               {{101, "1", "4.50", "4.50"}, {101, "2", "4.50", "9.00"}, {102, "2.6", "4.00", "10.40"}}, "0.40");
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("UPDATE %1 SET grade = 'S' WHERE codigo_produto = 101; UPDATE %1 SET lote = 'S' WHERE "
                              "codigo_produto = 102; INSERT INTO %2 (codigo_produto, codigo_tamanho, codigo_cor, qtd) "
                              "VALUES (101, 1, 1, 1), (101, 2, 1, 2); INSERT INTO %3 (codigo_produto, lote, lote_pk, "
                              "qtd) VALUES (102, 'L7', 7, 2.6)")
                   .arg(t.vendas2, t.grade, t.lote),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    // Each grid cell and lot moved once, the lot by whole units.
    EXPECT_EQ(texto("SELECT string_agg(qtd::numeric(14,2)::text, ' ' ORDER BY codigo_tamanho) FROM produto_grade"),
              QStringLiteral("9.00 8.00"));
    EXPECT_EQ(texto("SELECT qtd::numeric(10,2)::text FROM produto_lote"), QStringLiteral("17.00"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas_grade"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas_lote"), 1);
    // the lot sold keeps its expiry
    EXPECT_EQ(texto("SELECT lote || '|' || validade FROM vendas_lote"), QStringLiteral("L7|2027-05-31"));
    EXPECT_NE(retrato(), antes);

    const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(e.mensagem, QStringLiteral("Venda de nº %1 estornada com sucesso!").arg(r.numero));
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(texto("SELECT lancado FROM vendas1"), QStringLiteral("N"));

    const ResultadoEstorno de_novo = Estornar(banco(), estorno(r.numero));
    EXPECT_FALSE(de_novo.estornado);
    EXPECT_EQ(de_novo.mensagem, QStringLiteral("Venda de  nº %1 já foi estornada!").arg(r.numero));
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(Estornar(banco(), estorno(999999)).mensagem, QStringLiteral("Venda de  nº 999999 não foi localizada, verifique!"));
}

// What a posting's stock moves leave: products, cells, batches, and each move's history row and audit
// copy in the order written.
QString movimentosGravados(const QString& cupom)
{
    QStringList r;
    for (const QString& sql :
         {QStringLiteral("SELECT string_agg(codigo || ':' || estoque::numeric(14,5) || ':' || COALESCE(ultima_saida::text, "
                         "'-'), ' ' ORDER BY codigo) FROM produtos"),
          QStringLiteral("SELECT string_agg(codigo_produto || ':' || codigo_tamanho || ':' || codigo_cor || ':' || qtd, ' ' "
                         "ORDER BY pk) FROM produto_grade"),
          QStringLiteral("SELECT string_agg(pk || ':' || qtd, ' ' ORDER BY pk) FROM produto_lote"),
          QStringLiteral("SELECT string_agg(concat_ws('|', codigo_produto, nome_produto, un, data, qtd_antiga, qtd_nova, "
                         "motivo, nome_usuario, cupom, tipo, codigo_kit, justificativa), E'\n' ORDER BY lancamento) FROM "
                         "produtos_estoque WHERE cupom = ") + cupom,
          QStringLiteral("SELECT string_agg(concat_ws('|', codigo, nome, estoque, ultima_saida, acao_audit, detalhe_audit, "
                         "form_audit, id_usuario_audit), E'\n' ORDER BY id_audit) FROM tab_produtos_audit")})
        r << texto(sql);
    return r.join(QLatin1Char('\n'));
}

// A sale with a product on two lines and again inside a kit, a kit, a grid item and a lot item: its
// stock moves, written by the posting's one statement, are the rows moving each item on its own
// writes (each product's history chained in code order, then as the posting lists the moves).
// Two counters hold the last units of one lot (a serial number is a lot of one): each took them
// while the lot still had them, and both confirm at once. Only what the lot holds is sold: the
// second is refused naming the lot, its sale left whole on its station; both go through when the
// lot holds both.
TEST_F(Lancamento, UltimasUnidadesDoLoteEmDuasEstacoes)
{
    struct Caso {
        const char* nome;
        int noLote;
        const char* primeira;
        const char* segunda;
        bool ambas;
        const char* fica;  // what the lot keeps
    };
    for (const Caso& c : {Caso{"numero de serie", 1, "1", "1", false, "0.00"}, Caso{"lote", 3, "2", "2", false, "1.00"},
                          Caso{"fracao", 1, "0.6", "0.6", false, "0.00"},
                          Caso{"cabem as duas", 3, "1", "2", true, "0.00"}}) {
        SCOPED_TRACE(c.nome);
        SetUp();
        ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (pk, codigo_produto, lote, validade, qtd) VALUES (7, 102, "
                                  "'SN-7781', '2027-05-31', %1)")
                       .arg(c.noLote),
                   banco());
        for (int e = 1; e <= 2; ++e) {
            const char* q = e == 1 ? c.primeira : c.segunda;
            abrirVenda(banco(), e, QStringLiteral("V"), {{102, q, "4.00", "4.00"}});
            const TabelasVenda t(e);
            ExecuteSQL(QStringLiteral("UPDATE %1 SET lote = 'S'; INSERT INTO %2 (codigo_produto, lote, lote_pk, qtd) "
                                      "VALUES (102, 'SN-7781', 7, %3)")
                           .arg(t.vendas2, t.lote, QLatin1String(q)),
                       banco());
        }
        const std::vector<ResultadoLancamento> r = lancarJuntas("lote");
        if (c.ambas) {
            EXPECT_TRUE(r[0].lancado && r[1].lancado) << r[0].mensagem.toStdString() << r[1].mensagem.toStdString();
            EXPECT_EQ(texto("SELECT qtd::numeric(10,2)::text FROM produto_lote"), QLatin1String(c.fica));
            continue;
        }
        ASSERT_NE(r[0].lancado, r[1].lancado) << r[0].mensagem.toStdString() << r[1].mensagem.toStdString();
        const int recusada = r[0].lancado ? 2 : 1;
        const QString m = r[size_t(recusada - 1)].mensagem;
        EXPECT_TRUE(m.contains(QStringLiteral("SN-7781")) && m.contains(QStringLiteral("102"))) << m.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 1);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas_lote"), 1);
        EXPECT_EQ(linhasAbertas(recusada), 3);
        EXPECT_EQ(linhasAbertas(3 - recusada), 0);
        // the lot keeps what the sale that went through left of it (moved by whole units)
        EXPECT_EQ(texto("SELECT qtd::numeric(10,2)::text FROM produto_lote"), QLatin1String(c.fica));
    }
}

TEST_F(Lancamento, MovimentosDeEstoqueComoItemAItem)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (201, 'CESTA', 'UN', 10, "
                              "true), (103, 'CAMISA', 'UN', 30, true), (104, 'XAROPE', 'UN', 40, true);"
                              "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, qtd, custo) VALUES (201, "
                              "101, 2, 1.50), (201, 102, 0.5, 3.00);"
                              "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P'), (2, 'M') ON CONFLICT DO NOTHING;"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                              "(103, 1, 1, 10), (103, 2, 1, 10);"
                              "INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (7, 104, 'L7', 20)"),
               banco());
    const QString inicio = QStringLiteral(
        "UPDATE produtos SET estoque = CASE codigo WHEN 101 THEN 100 WHEN 102 THEN 50 WHEN 201 THEN 10 WHEN 103 THEN "
        "30 ELSE 40 END, ultima_saida = NULL; UPDATE produto_grade SET qtd = 10; UPDATE produto_lote SET qtd = 20; "
        "DELETE FROM produtos_estoque");
    ExecuteSQL(inicio, banco());
    // the audit copy only takes rows from the stations: emptied as the administrator
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), banco());
    // Line totals apart, so the posting lists the lines in the order written here.
    abrirVenda(banco(), 1, QStringLiteral("V"),
               {{101, "1", "4.50", "4.50"}, {101, "2", "4.50", "9.00"}, {103, "3", "5.00", "15.00"},
                {104, "2", "10.00", "20.00"}, {201, "3", "10.00", "30.00"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("UPDATE %1 SET tipo = 'K' WHERE codigo_produto = 201; UPDATE %1 SET grade = 'S' WHERE "
                              "codigo_produto = 103; UPDATE %1 SET lote = 'S' WHERE codigo_produto = 104; INSERT INTO %2 "
                              "(codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (103, 1, 1, 1), (103, 2, 1, 2); "
                              "INSERT INTO %3 (codigo_produto, lote, lote_pk, qtd) VALUES (104, 'L7', 7, 2)")
                   .arg(t.vendas2, t.grade, t.lote),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString n = QString::number(r.numero);
    const QString conjunto = movimentosGravados(n);
    EXPECT_EQ(texto("SELECT string_agg(qtd_antiga::numeric(14,2) || '>' || qtd_nova::numeric(14,2), ' ' ORDER BY lancamento) "
                    "FROM produtos_estoque WHERE codigo_produto = 101"),
              QStringLiteral("100.00>99.00 99.00>97.00 97.00>91.00"));
    EXPECT_EQ(texto("SELECT string_agg(qtd::numeric(14,2)::text, ' ' ORDER BY pk) FROM produto_grade"),
              QStringLiteral("9.00 8.00"));
    EXPECT_EQ(texto("SELECT qtd::numeric(14,2)::text FROM produto_lote"), QStringLiteral("18.00"));

    // The same moves, one product, cell and batch at a time, from the same stock.
    ExecuteSQL(inicio, banco());
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), banco());
    using namespace UFuncoesProdutos;
    const QString motivo = QStringLiteral("LANÇAMENTO DE VENDA - Nº ") + n;
    const QString motivoKit = motivo + QStringLiteral(", BAIXA PRODUTO KIT CÓDIGO: 201");
    struct Mov {
        qint64 codigo;
        const char* qtd;
        qint64 kit;
    };
    // lines by their totals, then the kit's parts; each product's in that order
    const Mov movs[] = {{101, "1", 0}, {101, "2", 0}, {101, "6", 201}, {102, "1.5", 201},
                        {103, "3", 0}, {104, "2", 0}, {201, "3", 0}};
    funcoes::EmTransacao(banco(), [&] {
        ServicoEstoque servico(banco(), {QStringLiteral("MARIA"), 0, QStringLiteral("Vendas")});
        for (const Mov& m : movs) {
            Movimento x;
            x.codigo = m.codigo;
            x.variacao = -Decimal::fromString(QString::fromLatin1(m.qtd));
            x.motivo = m.kit ? motivoKit : motivo;
            x.cupom = r.numero;
            x.tipo = QStringLiteral("V");
            x.codigoKit = m.kit;
            x.ultimaSaida = kHoje;
            servico.Movimentar(x);
            if (m.codigo == 103) {
                BaixaEstoqueProdutoGrade(banco(), QStringLiteral("103"), 1, 1, Decimal::fromInt(1));
                BaixaEstoqueProdutoGrade(banco(), QStringLiteral("103"), 2, 1, Decimal::fromInt(2));
            }
            if (m.codigo == 104) BaixaEstoqueProdutoLote(banco(), QStringLiteral("104"), 7, Decimal::fromInt(2));
        }
    });
    EXPECT_EQ(conjunto, movimentosGravados(n));
}

TEST_F(Lancamento, EstornoAPrazoComEntradaERecebimentoAnterior)
{
    const QString antes = retrato();
    const ResultadoLancamento r = lancarPrazoComEntrada();
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString n = QString::number(r.numero);
    // An instalment received on an earlier day, whole or in part, or today at the register after the
    // sale (by no receipt of the sale's entry), blocks it.
    const struct {
        const char* recebe;
        const char* desfaz;
    } recebimentos[] = {
        {"UPDATE receber SET recebido = 'S', data_recebimento = '2026-03-09' WHERE abc = '2/2'",
         "UPDATE receber SET recebido = 'N', data_recebimento = NULL WHERE abc = '2/2'"},
        {"UPDATE receber SET valor = 6, valor_t_parc = 4, data_parc = '2026-03-09' WHERE abc = '2/2'",
         "UPDATE receber SET valor = 10, valor_t_parc = NULL, data_parc = NULL WHERE abc = '2/2'"},
        {"UPDATE receber SET recebido = 'S', data_recebimento = '2026-03-10' WHERE abc = '2/2'",
         "UPDATE receber SET recebido = 'N', data_recebimento = NULL WHERE abc = '2/2'"},
    };
    const int titulos = contar("SELECT COUNT(*) FROM receber WHERE documento = " + n);
    for (const auto& c : recebimentos) {
        SCOPED_TRACE(c.recebe);
        ExecuteSQL(QString::fromLatin1(c.recebe), banco());
        const ResultadoEstorno bloqueado = Estornar(banco(), estorno(r.numero));
        EXPECT_FALSE(bloqueado.estornado);
        EXPECT_EQ(bloqueado.mensagem,
                  QStringLiteral("Existe contas ou parte da conta recebida, impossível estornar a venda de  nº %1!").arg(n));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM receber WHERE documento = " + n), titulos);
        ExecuteSQL(QString::fromLatin1(c.desfaz), banco());
    }
    const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(texto("SELECT estornado FROM caimov1"), QStringLiteral("S"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM caimov2 WHERE lanc_receber IS NULL AND bkp_lanc_receber IS NOT NULL"), 1);
}

// The sale's entry received at the counter and its receipt reversed at the register: the entry is owed
// again as it was before it was paid, with no part counted as received. Counted as a part received
// below nothing, a part paid later at the register left the instalment's received part still below
// nothing, and the sale's reversal deleted that instalment with what the customer had paid on it.
TEST_F(Lancamento, EntradaEstornadaNoCaixaEPagaEmParteImpedeOEstornoDaVenda)
{
    const ResultadoLancamento r = lancarPrazoComEntrada();
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString n = QString::number(r.numero);
    const int entrada = contar("SELECT lancamento FROM caimov1 WHERE operacao = 'R' AND numero_venda = " + n);
    ASSERT_GT(entrada, 0);
    EstornoCaixa::PedidoEstorno pe;
    pe.lancamento = entrada;
    pe.hoje = kHoje;
    pe.login = QStringLiteral("MARIA");
    pe.nomeUsuario = QStringLiteral("MARIA Caixa: 1 Turno: 1");
    pe.estacao = 1;
    EstornoCaixa::Estornar(banco(), pe);
    EXPECT_EQ(texto("SELECT recebido || ':' || valor::numeric(14,2) || ':' || COALESCE(valor_parc, 0)::numeric(14,2) || ':' "
                    "|| COALESCE(valor_t_parc, 0)::numeric(14,2) FROM receber WHERE documento = " + n + " AND abc = '1/2'"),
              QStringLiteral("N:10.00:0.00:0.00"));

    // a part of the entry paid at the register
    auto titulos = RecebimentoConta::LerTitulos(banco(), 1);
    RecebimentoConta::CalculaTitulos(titulos, Financeiro::RegraJuros::Ler(banco(), 1), kHoje, true);
    const auto i = std::find_if(titulos.begin(), titulos.end(), [](const auto& x) { return x.abc.trimmed() == QLatin1String("1/2"); });
    ASSERT_NE(i, titulos.end());
    ASSERT_TRUE(RecebimentoConta::BaixarParcial(titulos, static_cast<size_t>(i - titulos.begin()), Currency::fromString(QStringLiteral("4")),
                                                std::nullopt)
                    .ok());
    RecebimentoConta::PedidoRecebimento pr;
    pr.estacao = 1;
    pr.numeroCaixa = 1;
    pr.hoje = kHoje;
    pr.hora = QTime(15, 30);
    pr.codigoCliente = 1;
    pr.nomeCliente = QStringLiteral("ANA");
    pr.titulos = RecebimentoConta::Marcados(titulos);
    pr.pagamento.total = pr.pagamento.dinheiro = Currency::fromString(QStringLiteral("4"));
    ASSERT_GT(RecebimentoConta::RecebeConta(banco(), pr), 0);

    const int titulosAntes = contar("SELECT COUNT(*) FROM receber WHERE documento = " + n);
    const ResultadoEstorno bloqueado = Estornar(banco(), estorno(r.numero));
    EXPECT_FALSE(bloqueado.estornado);
    EXPECT_EQ(bloqueado.mensagem,
              QStringLiteral("Existe contas ou parte da conta recebida, impossível estornar a venda de  nº %1!").arg(n));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM receber WHERE documento = " + n), titulosAntes);
}

// The entry of a sale on instalments paid with store credit, its change kept as new credit: the
// customer spent only what the change left, and no change left the drawer. Reversing the sale, or
// the entry's receipt at the register, gives back what was spent; the entry's receipt recorded the
// whole credit put into the payment, and the change as handed out, so the reversal gave the change
// back a second time over the credit it had made.
TEST_F(Lancamento, EntradaPagaComCreditoETrocoGuardadoDevolveOQueFoiGasto)
{
    for (const bool peloCaixa : {false, true}) {
        SCOPED_TRACE(peloCaixa ? "estorno da entrada no caixa" : "estorno da venda");
        const ResultadoLancamento r = lancarEntradaPagaComCredito();
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("10.00"));
        // the entry's receipt as a receipt of accounts writes it: the credit spent, the change kept, none handed out
        EXPECT_EQ(texto("SELECT credito_compra || '|' || credito_compra_gerado || '|' || troco FROM caimov1 WHERE "
                        "numero_venda = " + QString::number(r.numero)),
                  QStringLiteral("10.00|5.00|0.00"));
        if (peloCaixa) {
            EstornoCaixa::PedidoEstorno pe;
            pe.lancamento = contar("SELECT lancamento FROM caimov1 WHERE operacao = 'R' AND numero_venda = " +
                                   QString::number(r.numero));
            pe.hoje = kHoje;
            pe.login = QStringLiteral("MARIA");
            pe.estacao = 1;
            EstornoCaixa::Estornar(banco(), pe);
        } else {
            ASSERT_TRUE(Estornar(banco(), estorno(r.numero)).estornado);
        }
        EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("20.00"));
    }
}

// The same entry's receipt reversed at the register while another station reverses the sale: the
// customer's credit is given back once whichever comes first, and the other is refused by name or,
// the register first, the sale reversed without it.
TEST_F(Lancamento, EntradaEstornadaNoCaixaEnquantoOutraEstacaoEstornaAVenda)
{
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        const ResultadoLancamento r = lancarEntradaPagaComCredito();
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        const QString n = QString::number(r.numero);
        const int entrada = contar("SELECT lancamento FROM caimov1 WHERE operacao = 'R' AND numero_venda = " + n);
        ASSERT_GT(entrada, 0);
        QString caixa, venda;
        bool vendaEstornada = false;
        std::latch largada(2);
        std::thread a([&] {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("entrada_caixa"));
            largada.arrive_and_wait();
            EstornoCaixa::PedidoEstorno pe;
            pe.lancamento = entrada;
            pe.hoje = kHoje;
            pe.login = QStringLiteral("MARIA");
            pe.estacao = 1;
            try {
                EstornoCaixa::Estornar(db, pe);
            } catch (const EstornoCaixa::EEstorno& e) {
                caixa = e.Message();
            }
            db.close();
        });
        std::thread b([&] {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("entrada_venda"));
            largada.arrive_and_wait();
            const ResultadoEstorno e = Estornar(db, estorno(r.numero));
            vendaEstornada = e.estornado;
            venda = e.mensagem;
            db.close();
        });
        a.join();
        b.join();
        EXPECT_TRUE(vendaEstornada) << venda.toStdString();
        EXPECT_TRUE(caixa.isEmpty() || caixa == EstornoCaixa::kJaEstornado) << caixa.toStdString();
        EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("20.00"));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM receber WHERE documento = " + n), 0);
        EXPECT_EQ(texto("SELECT estornado FROM caimov1 WHERE lancamento = " + QString::number(entrada)), QStringLiteral("S"));
    }
}

// Change kept as new store credit beyond the credit the payment used (5.00 of credit and 15.00 or
// 20.00 in cash for 10.00 or 15.00, the 10.00 of change kept): the customer's credit grew by what
// it spent below nothing, and the reversal takes that off again, on a cash sale and on the entry of
// one on instalments, as the entry's receipt reversed at the register does. It was left with the
// customer, paid back the whole payment besides. Spent since, the reversal is refused before the
// fiscal document is cancelled, nothing changed.
TEST_F(Lancamento, TrocoGuardadoComoCreditoSaiComOEstorno)
{
    const struct {
        const char* nome;
        const char* tipo;
        const char* dinheiro;
        bool peloCaixa;
        const char* gastoAntes;  // the customer's credit set before the reversal (nullptr: as the sale left it)
    } casos[] = {
        {"a vista", "V", "20", false, nullptr},
        {"a prazo, estorno da venda", "P", "15", false, nullptr},
        {"a prazo, estorno da entrada no caixa", "P", "15", true, nullptr},
        {"a vista, credito gasto", "V", "20", false, "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 5 WHERE codigo = 1"), banco());
        const TabelasVenda t(1);
        const bool prazo = QLatin1String(c.tipo) == QLatin1String("P");
        if (prazo) {
            abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "2", "10.00", "20.00"}});
            ExecuteSQL(QStringLiteral("INSERT INTO %1 (vencimento, valor, numero_parcela) VALUES ('2026-03-10', 10, 1), "
                                      "('2026-04-10', 10, 2)")
                           .arg(t.vendas3),
                       banco());
        } else {
            abrirVenda(banco(), 1, QStringLiteral("V"), {{102, "1", "15.00", "15.00"}});
        }
        ExecuteSQL(QStringLiteral("UPDATE %1 SET dinheiro = %2, vale_compra = 5, troco = 10").arg(t.vendas1, QLatin1String(c.dinheiro)),
                   banco());
        PedidoLancamento p = pedido(1);
        p.gerarCreditoComTroco = true;
        const ResultadoLancamento r = Lancar(banco(), p);
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        const QString n = QString::number(r.numero);
        EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("10.00"));
        if (c.gastoAntes)
            ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = %1 WHERE codigo = 1").arg(QLatin1String(c.gastoAntes)),
                       banco());
        if (c.peloCaixa) {
            EstornoCaixa::PedidoEstorno pe;
            pe.lancamento = contar("SELECT lancamento FROM caimov1 WHERE operacao = 'R' AND numero_venda = " + n);
            pe.hoje = kHoje;
            pe.login = QStringLiteral("MARIA");
            pe.estacao = 1;
            EstornoCaixa::Estornar(banco(), pe);
            EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("5.00"));
            continue;
        }
        const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
        if (c.gastoAntes) {
            EXPECT_FALSE(e.estornado);
            EXPECT_EQ(e.mensagem, QStringLiteral("O crédito de compra gerado com o troco da venda de  nº %1 já foi utilizado "
                                                 "pelo cliente; nada foi estornado.")
                                      .arg(n));
            // spent while the reversal was on its way: refused inside its transaction, nothing written
            try {
                funcoes::EmTransacao(banco(), [&] {
                    UFuncoesProdutos::ServicoEstoque servico(banco(), {QStringLiteral("MARIA"), 0, QStringLiteral("Vendas")});
                    EstornarNoBanco(banco(), estorno(r.numero), servico, false);
                });
                ADD_FAILURE() << "estornada";
            } catch (const EVenda& x) {
                EXPECT_EQ(x.Message(), e.mensagem);
            }
            EXPECT_EQ(texto("SELECT lancado FROM vendas1 WHERE numero = " + n), QStringLiteral("S"));
            EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QString::fromLatin1(c.gastoAntes) + QStringLiteral(".00"));
        } else {
            EXPECT_TRUE(e.estornado) << e.mensagem.toStdString();
            EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("5.00"));
        }
    }
}

// A station that asks the manager's password to reverse: the reversal itself refuses without a
// manager's checked session (none, or a user who is no manager) with the window's message, and
// with one it reverses and writes the release into the manager log, once.
TEST_F(Lancamento, EstornoSoComGerenteQuandoAEstacaoPede)
{
    const int idGerente = qvrtest::UsuarioDeTeste(banco(), QStringLiteral("gerente1"), QStringLiteral("senha-gerente1"));
    const int idCaixa = qvrtest::UsuarioDeTeste(banco(), QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
    platform::ControleAcesso acesso(banco());
    // the audit trail is the owner's: the stations only add to it
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), banco());
    qvrtest::comoAdministrador(QStringLiteral("INSERT INTO vendedores (codigo, nome, gerente, ucuserid) VALUES "
                                              "(2, 'GERENTE', 'S', %1), (3, 'CAIXA', 'N', %2)")
                                   .arg(idGerente)
                                   .arg(idCaixa),
                               banco());
    ExecuteSQL(QStringLiteral("INSERT INTO parametros_venda (estacao, pedir_senha_estorno) VALUES (1, 'S')"),
               banco());
    EXPECT_TRUE(EstornoPedeGerente(banco(), 1));
    EXPECT_FALSE(EstornoPedeGerente(banco(), 2));
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();

    const auto gerente = acesso.Conferir(QStringLiteral("gerente1"), QStringLiteral("senha-gerente1"));
    const auto caixa = acesso.Conferir(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
    ASSERT_TRUE(gerente && caixa);
    EXPECT_FALSE(acesso.Conferir(QStringLiteral("gerente1"), QStringLiteral("errada")));
    for (const auto& liberacao : {std::optional<platform::SessaoUsuario>(), caixa}) {
        PedidoEstorno p = estorno(r.numero);
        p.sessao = caixa;
        p.gerente = liberacao;
        const ResultadoEstorno recusado = Estornar(banco(), p);
        EXPECT_FALSE(recusado.estornado);
        EXPECT_EQ(recusado.mensagem, QStringLiteral("Usuário não tem permissão para continuar!"));
        EXPECT_EQ(texto("SELECT lancado FROM vendas1"), QStringLiteral("S"));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM logs_gerente"), 0);
    }
    PedidoEstorno p = estorno(r.numero);
    p.sessao = caixa;
    p.gerente = gerente;
    const ResultadoEstorno e = Estornar(banco(), p);
    ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(texto("SELECT lancado FROM vendas1"), QStringLiteral("N"));
    EXPECT_EQ(texto("SELECT usuario || '|' || gerente || '|' || formulario || '|' || acao FROM logs_gerente"),
              QStringLiteral("%1-caixa1|gerente1|Manutenção de Vendas - Estornar Venda|Botão Estornar").arg(idCaixa));
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), banco());
    ExecuteSQL(QStringLiteral("DELETE FROM vendedores WHERE codigo IN (2, 3)"), banco());
}

TEST_F(Lancamento, DuasEstacoesEstornandoAMesmaVenda)
{
    const QString antes = retrato();
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "3", "4.50", "13.50"}});
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    std::atomic<int> estornos{0};
    std::vector<std::thread> th;
    for (int e = 1; e <= 2; ++e)
        th.emplace_back([&, e] {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estorno%1").arg(e));
            if (Estornar(db, estorno(r.numero, e)).estornado) ++estornos;
        });
    for (auto& t : th) t.join();
    EXPECT_EQ(estornos.load(), 1);
    EXPECT_EQ(retrato(), antes);
}

// The budgets the services came from, each named once whatever the order and the repeats of the
// services' rows, are closed by the sale; the services go with it.
TEST_F(Lancamento, ServicosFechamOsSeusOrcamentos)
{
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos1; INSERT INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', "
                              "'N'), (57, 'S', 'N'), (100, 'S', 'N'); INSERT INTO servicos (codigo, nome) SELECT g, "
                              "'SERVICO ' || g FROM generate_series(1, 5) g ON CONFLICT DO NOTHING"),
               banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (codigo_servico, servico, valor, qtd, valor_total, numero_orcamentos1) "
                              "VALUES (1, 'MONTAGEM', 1, 1, 1, 57), (2, 'FRETE', 1, 1, 1, 100), (3, 'AJUSTE', 1, 1, 1, "
                              "57), (4, 'LIMPEZA', 1, 1, 1, NULL), (5, 'PINTURA', 1, 1, 1, 55)")
                   .arg(t.vendas6),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(numero || ':' || venda || ':' || numero_venda, ' ' ORDER BY numero) "
                                   "FROM orcamentos1")),
              QStringLiteral("55:S:%1 57:S:%1 100:S:%1").arg(r.numero));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas6 WHERE numero = " + QString::number(r.numero)), 5);
    EXPECT_EQ(linhasAbertas(1), 0);
}

TEST_F(Lancamento, DuplicarEDepoisLancar)
{
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos1; INSERT INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N')"),
               banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}, {102, "1", "4.00", "4.00"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_orcamentos1 = 55, comprimento = 2.5, qtd_comprimento = 3 WHERE "
                              "codigo_produto = 101")
                   .arg(t.vendas2),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    ExecuteSQL(QStringLiteral("UPDATE vendas2 SET nome_produto = 'Tubo - *(2,50x3,00)*' WHERE codigo_produto = 101"),
               banco());

    // A sale still posted loses its origin links; a reversed one keeps them.
    for (const bool estornada : {false, true}) {
        if (estornada) {
            ASSERT_TRUE(Estornar(banco(), estorno(r.numero)).estornado);
        }
        const ResultadoDuplicacao d = Duplicar(banco(), r.numero, 1, 1);
        ASSERT_TRUE(d.duplicada) << d.mensagem.toStdString();
        EXPECT_EQ(d.mensagem, QStringLiteral("Venda de Nº %1 foi duplicada com sucesso!\rAgora finalize a venda para "
                                             "concluir.").arg(r.numero));
        EXPECT_EQ(texto(QStringLiteral("SELECT numero || '|' || lancado || '|' || COALESCE(numero_protocolo::text, '-') "
                                       "|| '|' || estacao || '|' || total FROM ") + t.vendas1),
                  QStringLiteral("0|N|-|1|13.00"));
        EXPECT_EQ(texto(QStringLiteral("SELECT '[' || nome_produto || ']|' || COALESCE(numero_orcamentos1::text, '-') "
                                       "FROM ") + t.vendas2 + QStringLiteral(" WHERE codigo_produto = 101")),
                  estornada ? QStringLiteral("[Tubo ]|55") : QStringLiteral("[Tubo ]|-"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + t.vendas2), 2);
    }
    const ResultadoLancamento r2 = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_NE(r2.numero, r.numero);
    // The reversal reopened the budget; the copy of the reversed sale closed it again.
    EXPECT_EQ(contar("SELECT numero_venda FROM orcamentos1 WHERE numero = 55 AND venda = 'S'"), r2.numero);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas2 WHERE numero = " + QString::number(r2.numero)), 2);
    EXPECT_EQ(Duplicar(banco(), 999999, 1, 1).mensagem, QStringLiteral("Venda de  nº 999999 não foi localizada, verifique!"));
}

// Two stations post at once a sale each whose lines `ligar` (the work table's name at %1) ties to
// one document: how many were posted and the refusal the other got.
std::pair<int, QString> duasEstacoes(const char* conexao, const QString& ligar)
{
    std::atomic<int> lancadas{0};
    std::vector<QString> recusas(2);
    std::vector<std::thread> th;
    for (int e = 1; e <= 2; ++e)
        th.emplace_back([&, e] {
            QSqlDatabase db = qvrtest::openConnection(QString::fromLatin1(conexao) + QString::number(e));
            abrirVenda(db, e, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
            ExecuteSQL(ligar.arg(TabelasVenda(e).vendas2), db);
            const ResultadoLancamento r = Lancar(db, pedido(e));
            if (r.lancado) {
                ++lancadas;
            } else {
                recusas[e - 1] = r.mensagem;
                EXPECT_EQ(linhasAbertas(e, db), 2);  // the refused sale stays whole on its station
            }
        });
    for (auto& t : th) t.join();
    return {lancadas.load(), recusas[0].isEmpty() ? recusas[1] : recusas[0]};
}

TEST_F(Lancamento, UmOrcamentoDuasEstacoesUmaVence)
{
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos1; INSERT INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N')"),
               banco());
    const auto [lancadas, recusa] =
        duasEstacoes("orcamento", QStringLiteral("UPDATE %1 SET numero_orcamentos1 = 55, puxou_orcamento = true"));
    EXPECT_EQ(lancadas, 1);
    const int vencedora = contar("SELECT numero FROM vendas1");
    EXPECT_EQ(contar("SELECT numero_venda FROM orcamentos1 WHERE numero = 55 AND venda = 'S'"), vencedora);
    EXPECT_EQ(recusa, QStringLiteral("O orçamento nº 55 já foi vendido na venda nº %1.").arg(vencedora));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas2"), 1);
}

// A budget that took the stock, pulled at two counters with one of its lines taken out of both
// sales: one sells it and gives that line's stock back, the other is refused; the stock comes back
// once.
TEST_F(Lancamento, OrcamentoComLinhaExcluidaDuasEstacoesDevolveUmaVez)
{
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_orcamento; INSERT INTO parametros_orcamento (estacao, retirar_estoque) "
                              "SELECT g, 't' FROM generate_series(1, 2) g; INSERT INTO parametros_venda (estacao, "
                              "incluir_mecanico, baixar_estoque) SELECT g, 'N', 't' FROM generate_series(1, 2) g; INSERT "
                              "INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N'); INSERT INTO orcamentos2 "
                              "(pk, numero, codigo_produto, nome_produto, qtd, baixou_estoque) VALUES (551, 55, 101, "
                              "'CAFE', 1, true), (552, 55, 102, 'ACUCAR', 3, true)"),
               banco());
    const auto [lancadas, recusa] = duasEstacoes(
        "orcamento_estoque",
        QStringLiteral("UPDATE %1 SET numero_orcamentos1 = 55, puxou_orcamento = true, pk_orcamentos2 = 551"));
    EXPECT_EQ(lancadas, 1);
    const int vencedora = contar("SELECT numero FROM vendas1");
    EXPECT_EQ(recusa, QStringLiteral("O orçamento nº 55 já foi vendido na venda nº %1.").arg(vencedora));
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,0)::text, ' ' ORDER BY codigo) FROM produtos"),
              QStringLiteral("101:100 102:53"));
    EXPECT_EQ(texto("SELECT string_agg(pk || ':' || baixou_estoque::text, ' ' ORDER BY pk) FROM orcamentos2"),
              QStringLiteral("551:true 552:false"));
}

// The same conditional's goods pulled into a sale at two counters: one sells them, the other is
// refused by the line's balance the first one took, and the line counts as sold once.
TEST_F(Lancamento, UmCondicionalDuasEstacoesUmaVence)
{
    ExecuteSQL(QStringLiteral("INSERT INTO condicional1 (numero, tipo, venda, codigo_cliente) VALUES (30, 0, 'N', 1);"
                              "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_vendida, "
                              "qtd_devolvida) VALUES (1, 30, 101, 'CAFE', 'UN', 1, 0, 0)"),
               banco());
    const auto [lancadas, recusa] = duasEstacoes(
        "condicional",
        QStringLiteral("UPDATE %1 SET puxou_condicional = true, numero_condicional1 = 30, pk_condicional2 = 1"));
    EXPECT_EQ(lancadas, 1);
    const int vencedora = contar("SELECT numero FROM vendas1");
    EXPECT_EQ(contar("SELECT numero_venda FROM condicional1 WHERE numero = 30 AND venda = 'S'"), vencedora);
    EXPECT_EQ(recusa,
              QStringLiteral("O item 1 (CAFE) do condicional nº 30 tem saldo de 0, menor que a quantidade vendida."));
    EXPECT_EQ(texto("SELECT qtd_vendida::numeric(10,2)::text FROM condicional2 WHERE pk = 1"), QStringLiteral("1.00"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas2"), 1);
}

TEST_F(Lancamento, PontosECreditoDeCompra)
{
    // One point per 10.00, truncated: 99.90 gives 9.
    ExecuteSQL(QStringLiteral("DELETE FROM programa_pontos; INSERT INTO programa_pontos (valor, pontos, ativo) VALUES (0, 10, 'S')"),
               banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "99.90", "99.90"}});
    ASSERT_TRUE(Lancar(banco(), pedido(1)).lancado);
    EXPECT_EQ(contar("SELECT pontos FROM clientes WHERE codigo = 1"), 9);
    ExecuteSQL(QStringLiteral("UPDATE programa_pontos SET pontos = 0"), banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "99.90", "99.90"}});
    ASSERT_TRUE(Lancar(banco(), pedido(1)).lancado);
    EXPECT_EQ(contar("SELECT pontos FROM clientes WHERE codigo = 1"), 9);

    // Store credit of 20.00 paying 15.00 with 5.00 of change: kept as credit, or given as change.
    struct Caso {
        bool gerar;
        const char* saldo;
        const char* cabecalho;  // vale_compra|credito_compra_gerado|troco, or the refusal
        const char* saldoFinal;
    } casos[] = {
        {true, "20", "15.00|5.00|0.00", "5.00"},
        {false, "20", "20.00|0.00|5.00", "0.00"},
        {false, "10", nullptr, "10.00"},
    };
    for (const auto& c : casos) {
        ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = %1").arg(QString::fromLatin1(c.saldo)), banco());
        abrirVenda(banco(), 1, QStringLiteral("V"), {{102, "1", "15.00", "15.00"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET dinheiro = 0, vale_compra = 20, troco = 5").arg(TabelasVenda(1).vendas1),
                   banco());
        PedidoLancamento p = pedido(1);
        p.gerarCreditoComTroco = c.gerar;
        const int antes = contar("SELECT COUNT(*) FROM vendas1");
        const ResultadoLancamento r = Lancar(banco(), p);
        if (c.cabecalho) {
            ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
            EXPECT_EQ(texto("SELECT vale_compra || '|' || credito_compra_gerado || '|' || troco FROM vendas1 WHERE numero = " +
                            QString::number(r.numero)),
                      QString::fromLatin1(c.cabecalho));
        } else {
            EXPECT_FALSE(r.lancado);
            EXPECT_EQ(r.mensagem, QStringLiteral("O cliente não tem crédito de compra suficiente para esta venda."));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), antes);
        }
        EXPECT_EQ(texto("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QString::fromLatin1(c.saldoFinal));
    }
}

// The counters selling to the walk-in customer do not queue on its row while another posting holds
// it: a sale that leaves the row as it stands neither writes nor waits, and one that only changes
// its last seller on a day already its last purchase gives way to the holder. A sale that brings a
// new day still takes the row and waits for it.
TEST_F(Lancamento, ClienteSegurandoALinhaNaoPrendeAsOutrasVendas)
{
    ExecuteSQL(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao) VALUES (2, 'RITA', 1)"), banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ASSERT_TRUE(Lancar(banco(), pedido(1)).lancado);
    const QString linha = QStringLiteral("SELECT xmin::text || '|' || to_char(ultima_compra, 'YYYY-MM-DD') || '|' || "
                                         "codigo_vendedor || '|' || nome_vendedor FROM clientes WHERE codigo = 1");
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("segura_cliente"));
    ExecuteSQL(QStringLiteral("SET lock_timeout = '2s'"), banco());
    struct Caso {
        const char* nome;
        const char* ultimaCompra;  // the customer's row before the sale
        int vendedor;
        bool lancada;
    } casos[] = {
        {"nada muda", "2026-03-10", 1, true},
        {"só o vendedor muda", "2026-03-10", 2, true},
        {"um novo dia", "2026-03-09", 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecuteSQL(QStringLiteral("UPDATE clientes SET ultima_compra = '%1', codigo_vendedor = 1, nome_vendedor = 'JOAO'")
                       .arg(QString::fromLatin1(c.ultimaCompra)),
                   banco());
        const QString antes = texto(linha);
        const int vendas = contar("SELECT COUNT(*) FROM vendas1");
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET codigo_vendedor = %2").arg(TabelasVenda(1).vendas1).arg(c.vendedor),
                   banco());
        ExecuteSQL(QStringLiteral("BEGIN; SELECT codigo FROM clientes WHERE codigo = 1 FOR UPDATE"), outra);
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        ExecuteSQL(QStringLiteral("ROLLBACK"), outra);
        EXPECT_EQ(r.lancado, c.lancada) << r.mensagem.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), vendas + (c.lancada ? 1 : 0));
        EXPECT_EQ(linhasAbertas(1), c.lancada ? 0 : 2);
        EXPECT_EQ(texto(linha), antes);
    }
    // the row free, the new day's sale goes through and the customer takes it
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ExecuteSQL(QStringLiteral("SET lock_timeout = 0"), banco());
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_TRUE(texto(linha).endsWith(QStringLiteral("|2026-03-10|1|JOAO"))) << texto(linha).toStdString();
    // and free, a sale by another seller makes it the customer's last one
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET codigo_vendedor = 2").arg(TabelasVenda(1).vendas1), banco());
    ASSERT_TRUE(Lancar(banco(), pedido(1)).lancado);
    EXPECT_TRUE(texto(linha).endsWith(QStringLiteral("|2026-03-10|2|RITA"))) << texto(linha).toStdString();
}

TEST_F(Lancamento, CashbackUsadoEDevolvidoNoEstorno)
{
    ExecuteSQL(QStringLiteral("DELETE FROM saldo_cashback; INSERT INTO saldo_cashback (numero, pk_vendas2, "
                              "codigo_cashback, codigo_cliente, valor, tipo, saldo) VALUES (0, 0, 0, 1, 10, 1, 10)"),
               banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "9.00", "9.00"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET usar_cashback = true, outros = 4, dinheiro = 5").arg(TabelasVenda(1).vendas1),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(texto("SELECT string_agg(tipo || ':' || valor || ':' || saldo, ' ' ORDER BY id) FROM saldo_cashback"),
              QStringLiteral("1:10.00:10.00 2:4.00:6.00"));
    // A cash sale gets its cashback back too.
    ASSERT_TRUE(Estornar(banco(), estorno(r.numero)).estornado);
    EXPECT_EQ(texto("SELECT string_agg(tipo || ':' || valor || ':' || saldo, ' ' ORDER BY id) FROM saldo_cashback"),
              QStringLiteral("1:10.00:10.00 2:4.00:6.00 1:4.00:10.00"));

    // The entry of a sale on instalments paid in part with cashback: its receipt reversed at the
    // register gives the cashback back, once; the sale's reversal then gives none again. It was lost
    // with the entry's receipt: the sale no longer held it.
    abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "2", "10.00", "20.00"}});
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (vencimento, valor, numero_parcela) VALUES ('2026-03-10', 10, 1), "
                              "('2026-04-10', 10, 2); UPDATE %2 SET usar_cashback = true, outros = 4, dinheiro = 6")
                   .arg(TabelasVenda(1).vendas3, TabelasVenda(1).vendas1),
               banco());
    const ResultadoLancamento prazo = Lancar(banco(), pedido(1));
    ASSERT_TRUE(prazo.lancado) << prazo.mensagem.toStdString();
    EXPECT_EQ(texto("SELECT saldo::text FROM saldo_cashback ORDER BY id DESC LIMIT 1"), QStringLiteral("6.00"));
    EstornoCaixa::PedidoEstorno pe;
    pe.lancamento = contar("SELECT lancamento FROM caimov1 WHERE operacao = 'R' AND numero_venda = " + QString::number(prazo.numero));
    pe.hoje = kHoje;
    pe.login = QStringLiteral("MARIA");
    pe.estacao = 1;
    EstornoCaixa::Estornar(banco(), pe);
    EXPECT_EQ(texto("SELECT tipo || ':' || valor || ':' || saldo FROM saldo_cashback ORDER BY id DESC LIMIT 1"),
              QStringLiteral("1:4.00:10.00"));
    ASSERT_TRUE(Estornar(banco(), estorno(prazo.numero)).estornado);
    EXPECT_EQ(texto("SELECT saldo::text FROM saldo_cashback ORDER BY id DESC LIMIT 1"), QStringLiteral("10.00"));
    ExecuteSQL(QStringLiteral("DELETE FROM saldo_cashback WHERE numero = %1").arg(prazo.numero), banco());

    // More than the balance is refused and writes nothing.
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "19.00", "19.00"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET usar_cashback = true, outros = 12, dinheiro = 7").arg(TabelasVenda(1).vendas1),
               banco());
    const ResultadoLancamento recusa = Lancar(banco(), pedido(1));
    EXPECT_FALSE(recusa.lancado);
    EXPECT_EQ(recusa.mensagem, QStringLiteral("O cliente não tem saldo de cashback suficiente para esta venda."));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM saldo_cashback"), 3);
}

}  // namespace

namespace {

PGconn* handle(QSqlDatabase db) { return *static_cast<PGconn* const*>(db.driver()->handle().constData()); }

// What the slip component was given.
class BoletosGravados : public ComponenteBoleto {
public:
    void Preparar(const CedenteBoleto& c) override { cedentes.push_back(c); }
    std::vector<CedenteBoleto> cedentes;
};

TEST_F(Lancamento, KitECashbackDosItensEOEstorno)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (201, 'CESTA', 'UN', 10, "
                              "true), (202, 'INATIVO', 'UN', 5, false);"
                              "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, qtd, custo) VALUES (201, "
                              "101, 2, 1.50), (201, 102, 0.5, 3.00), (201, 202, 1, 1);"
                              "INSERT INTO cashback_config (codigo, data_validade, valor, dias_liberar, ativo) VALUES "
                              "(1, '2027-01-01', 5, 0, true), (2, '2027-01-01', 3, 0, true)"),
               banco());
    const QString antes = retrato();
    abrirVenda(banco(), 1, QStringLiteral("V"), {{201, "3", "10.00", "30.00"}, {101, "1", "4.50", "4.50"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("UPDATE %1 SET tipo = 'K' WHERE codigo_produto = 201; INSERT INTO %2 (numero, pk_vendas2, "
                              "codigo_cashback, valor_porc, valor_total, valor_rateio, valor_gerar_total, dias_liberar) "
                              "SELECT 0, pk, c, 5, valor_total, valor_total, 1.50, 0 FROM %1, (VALUES (2), (1)) v(c) "
                              "WHERE codigo_produto = 201")
                   .arg(t.vendas2, t.cashback),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString n = QString::number(r.numero);
    // The kit line, its active parts by the line's quantity, each part's stock move under the kit.
    EXPECT_EQ(texto("SELECT string_agg(k.codigo_produto || ':' || k.qtd || ':' || k.custo_total, ' ' ORDER BY "
                    "k.codigo_produto) FROM vendas2_kit k JOIN vendas2 v ON v.pk = k.vendas2_pk WHERE v.numero = " + n +
                    " AND v.codigo_produto = 201"),
              QStringLiteral("101:6.00:9.00 102:1.50:4.50"));
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
              QStringLiteral("101:93.00 102:48.50 201:7.00 202:5.00"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque WHERE codigo_kit = 201 AND cupom = " + n), 2);
    // One cashback row per line, the first of its work rows, tied to the new line.
    EXPECT_EQ(texto("SELECT string_agg(c.codigo_cashback || ':' || c.valor_gerar_total || ':' || v.codigo_produto, ' ') "
                    "FROM vendas_cashback c JOIN vendas2 v ON v.pk = c.pk_vendas2 WHERE c.numero = " + n),
              QStringLiteral("1:1.50:201"));

    // The cashback released meanwhile is taken back by the reversal, with the kit's parts.
    ExecuteSQL(QStringLiteral("UPDATE vendas_cashback SET gerado = true; INSERT INTO saldo_cashback (numero, "
                              "pk_vendas2, codigo_cashback, codigo_cliente, valor, tipo, saldo) SELECT numero, "
                              "pk_vendas2, codigo_cashback, 1, valor_gerar_total, 1, valor_gerar_total FROM "
                              "vendas_cashback"),
               banco());
    const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos "
                    "WHERE codigo >= 201"),
              QStringLiteral("201:10.00 202:5.00"));
    EXPECT_EQ(texto("SELECT string_agg(tipo || ':' || valor || ':' || saldo, ' ' ORDER BY id) FROM saldo_cashback"),
              QStringLiteral("1:1.50:1.50 2:1.50:0.00"));
}

TEST_F(Lancamento, EntradaComCartoesEFormasDePagamento)
{
    abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "3", "10.00", "30.00"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (vencimento, valor, numero_parcela) VALUES ('2026-03-10', 10, 1), "
                              "('2026-04-10', 20, 2); INSERT INTO %2 (vencimento, valor) VALUES ('2026-04-10', 10); "
                              "INSERT INTO %3 (valor, parcelas_cartao_credito) VALUES (10, 1)")
                   .arg(t.vendas3, t.vendas4, t.formasPagamento),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString mov = texto("SELECT lancamento::text FROM caimov1");
    EXPECT_EQ(texto("SELECT lancamento || ':' || vencimento || ':' || valor FROM caimov4"),
              mov + QStringLiteral(":2026-04-10:10.00"));
    EXPECT_EQ(texto("SELECT lancamento || ':' || valor || ':' || parcelas_cartao_credito FROM caimov_formas_pagamentos"),
              mov + QStringLiteral(":10.00:1"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas4"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas_formas_pagamentos"), 0);
}

// A pre-dated cheque given as the entry of a sale on credit is kept with the entry's receipt (with
// its holder), where the cash closing counts it, and leaves the work tables.
TEST_F(Lancamento, EntradaEmChequePreDatado)
{
    abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "3", "10.00", "30.00"}});
    const TabelasVenda t(1);
    ExecuteSQL(QStringLiteral("UPDATE %1 SET dinheiro = 0, cheque_pre = 10; INSERT INTO %2 (vencimento, valor, "
                              "numero_parcela) VALUES ('2026-03-10', 10, 1), ('2026-04-10', 20, 2); INSERT INTO %3 "
                              "(vencimento, valor, numero_banco, numero_cheque, titular, dados) VALUES ('2026-03-10', "
                              "10, 341, 123, 'ANA', 'S')")
                   .arg(t.vendas1, t.vendas3, t.vendas5),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString mov = texto("SELECT lancamento::text FROM caimov1");
    EXPECT_EQ(texto("SELECT cheque_pre::text FROM caimov1"), QStringLiteral("10.00"));
    EXPECT_EQ(texto("SELECT string_agg(lancamento || ':' || vencimento || ':' || valor || ':' || numero_banco || ':' || "
                    "numero_cheque || ':' || titular || ':' || dados, ' ') FROM caimov5"),
              mov + QStringLiteral(":2026-03-10:10.00:341:123:ANA:S"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas5"), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.vendas5)), 0);
}

TEST_F(Lancamento, BoletoComNossoNumeroDoContador)
{
    ExecuteSQL(QStringLiteral("INSERT INTO contas (codigo, n_conta, nome_conta, nome_banco, digito_conta, "
                              "numero_agencia, digito_agencia, cpf_cnpj, pessoa, nosso_numero_inicial, nome_cidade, "
                              "nome_estado) VALUES (1, '1234', 'LOJA LTDA', 'BANCO DO SUL', '5', '0678', '9', "
                              "'12.345.678/0001-90', 'J', 1000, 'CURITIBA', 'PR');"
                              "UPDATE clientes SET endereco = 'RUA A', cep = '80000-000', pessoa = 'F', cpf = "
                              "'123.456.789-09' WHERE codigo = 1"),
               banco());
    const TabelasVenda t(1);
    BoletosGravados componente;
    for (int venda = 0; venda < 2; ++venda) {
        abrirVenda(banco(), 1, QStringLiteral("P"), {{101, "3", "10.00", "30.00"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET boleto = 'S'; INSERT INTO %2 (vencimento, valor, numero_parcela) "
                                  "VALUES ('2026-03-10', 10, 1), ('2026-04-10', 10, 2), ('2026-05-10', 10, 3); INSERT "
                                  "INTO %3 (codigo_conta, carteira, layout) VALUES (1, '09', 'PADRAO')")
                       .arg(t.vendas1, t.vendas3, t.boleto),
                   banco());
        PedidoLancamento p = pedido(1);
        p.boletos = &componente;
        const ResultadoLancamento r = Lancar(banco(), p);
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        const QString n = QString::number(r.numero);
        // The entry gets no slip; the later instalments the account's numbers, continued by the next sale.
        EXPECT_EQ(texto("SELECT string_agg(abc || ':' || COALESCE(nosso_numero::text, '-') || ':' || "
                        "COALESCE(gerar_boleto, '-') || ':' || historico, ' ' ORDER BY abc) FROM receber WHERE "
                        "documento = " + n),
                  venda == 0 ? QStringLiteral("1/3:-:N:VENDA A PRAZO \"BOLETO\" 2/3:1001:S:VENDA A PRAZO \"BOLETO\" "
                                              "3/3:1002:S:VENDA A PRAZO \"BOLETO\"")
                             : QStringLiteral("1/3:-:N:VENDA A PRAZO \"BOLETO\" 2/3:1003:S:VENDA A PRAZO \"BOLETO\" "
                                              "3/3:1004:S:VENDA A PRAZO \"BOLETO\""));
        EXPECT_EQ(texto("SELECT parcela_ini || ':' || parcela_fim || ':' || sacado_nome || ':' || sacado_cep || ':' || "
                        "sacado_cnpjcpf || ':' || cedente_numero_conta || ':' || cedente_cpf_cnpj || ':' || carteira "
                        "FROM boletos WHERE numero_venda = " + n),
                  QStringLiteral("1:2:ANA:80000000:12345678909:1234:12345678000190:09"));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM receber r JOIN boletos b ON b.lancamento = r.boleto_referencia WHERE "
                         "r.documento = " + n),
                  2);
        EXPECT_EQ(linhasAbertas(1), 0);
    }
    EXPECT_EQ(texto("SELECT numero_conta || ':' || digito_conta || ':' || numero_agencia || ':' || digito_agencia || ':' "
                    "|| carteira || ':' || nosso_numero_seq FROM nosso_numero"),
              QStringLiteral("1234:5:0678:9:09:1004"));
    ASSERT_EQ(componente.cedentes.size(), 2u);
    EXPECT_EQ(componente.cedentes[0].cobranca, QStringLiteral("cobBANCODOSUL"));
    EXPECT_EQ(componente.cedentes[0].layout, QStringLiteral("lPADRAO"));
    EXPECT_FALSE(componente.cedentes[0].pessoaFisica);
    EXPECT_EQ(componente.cedentes[1].lote, contar("SELECT max(lancamento) FROM boletos"));

    // The reversal excludes the batch.
    const int ultima = contar("SELECT max(numero) FROM vendas1");
    ASSERT_TRUE(Estornar(banco(), estorno(ultima)).estornado);
    EXPECT_EQ(texto("SELECT string_agg(COALESCE(excluido, false)::text, ' ' ORDER BY lancamento) FROM boletos"), QStringLiteral("false true"));
}

TEST_F(Lancamento, VeiculoComARespostaDoPedido)
{
    ExecuteSQL(QStringLiteral("INSERT INTO parametros_venda (estacao, incluir_mecanico) VALUES (1, 'S')"), banco());
    const TabelasVenda t(1);
    struct Caso {
        const char* placa;
        const char* cliente;
        bool cadastrar;
        const char* veiculos;  // plate:km of every vehicle afterwards
    } casos[] = {
        {"ABC1D23", "ANA", false, ""},
        {"ABC1D23", "CONSUMIDOR", true, ""},
        {"ABC1D23", "ANA", true, "ABC1D23:1200.00"},
        {"abc1d23", "ANA", false, "ABC1D23:1500.00"},  // the known plate is updated, whatever its case
    };
    int km = 1200;
    for (const auto& c : casos) {
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET placa = :p, km = :k, modelo = 'GOL', nome_cliente = :c").arg(t.vendas1),
                   {{":p", QString::fromLatin1(c.placa)}, {":k", QString::number(km)}, {":c", QString::fromLatin1(c.cliente)}},
                   banco());
        PedidoLancamento p = pedido(1);
        p.cadastrarVeiculo = c.cadastrar;
        const ResultadoLancamento r = Lancar(banco(), p);
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_EQ(texto("SELECT COALESCE(string_agg(upper(placa) || ':' || km, ' '), '') FROM veiculos"),
                  QString::fromLatin1(c.veiculos))
            << c.placa << " " << c.cliente;
        if (QString::fromLatin1(c.veiculos).contains(QLatin1String("1200"))) km = 1500;
    }
}

// The station's sale settings come from its row of parametros_venda: with the pick-up number on,
// the day's sales are numbered 1, 2; without it they carry none.
TEST_F(Lancamento, SenhaDeRetiradaPelosAjustesDaEstacao)
{
    ExecuteSQL(QStringLiteral("INSERT INTO parametros_venda (estacao, imprimir_senha_para_retirada) VALUES (1, true), (2, "
                              "false)"),
               banco());
    for (int estacao : {1, 1, 2}) {
        abrirVenda(banco(), estacao, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        const ResultadoLancamento r = Lancar(banco(), pedido(estacao));
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    }
    EXPECT_EQ(texto("SELECT string_agg(estacao || ':' || COALESCE(sequencia_dia, 0), ' ' ORDER BY numero) FROM vendas1"),
              QStringLiteral("1:1 1:2 2:0"));
}

TEST_F(Lancamento, CondicionalComDevolucaoAutomaticaEAvisoDepois)
{
    ExecuteSQL(QStringLiteral("INSERT INTO condicional1 (numero, tipo, venda, codigo_cliente) VALUES (30, 0, 'N', 1);"
                              "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_vendida, "
                              "qtd_devolvida) VALUES (1, 30, 101, 'CAFE', 'UN', 3, 0, 0), (2, 30, 102, 'ACUCAR', 'KG', "
                              "2, 0, 0.5)"),
               banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET puxou_condicional = true, numero_condicional1 = 30, pk_condicional2 = 1")
                   .arg(TabelasVenda(1).vendas2),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_TRUE(r.aviso.startsWith(QStringLiteral("Existe itens que não foram devolvidos no condicional!!!"))) << r.aviso.toStdString();
    EXPECT_EQ(texto("SELECT venda || ':' || numero_venda FROM condicional1"), QStringLiteral("S:%1").arg(r.numero));
    EXPECT_EQ(texto("SELECT string_agg(pk || ':' || qtd_vendida || ':' || qtd_devolvida || ':' || devolvido, ' ' ORDER "
                    "BY pk) FROM condicional2"),
              QStringLiteral("1:1.00:2.00:S 2:0.00:2.00:S"));
    // The sold line takes no stock (the conditional holds it); what was not sold comes back.
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
              QStringLiteral("101:102.00 102:51.50"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque WHERE motivo = 'DEVOLUÇÃO DE CONDICONAL AUTOMÁTICA NA VENDA'"), 2);

    // Reversing the sale gives the customer back what the posting returned on its own: the lines
    // are open again as they were, and that stock leaves again.
    {
        const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(texto("SELECT string_agg(pk || ':' || qtd_devolvida || ':' || devolvido || ':' || "
                        "COALESCE(qtd_devolvida_venda::text, '-') || ':' || COALESCE(numero_venda_devolucao::text, '-'), "
                        "' ' ORDER BY pk) FROM condicional2"),
                  QStringLiteral("1:0.00:N:-:- 2:0.50:N:-:-"));
        EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
                  QStringLiteral("101:100.00 102:50.00"));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque WHERE motivo = 'Estorno de devolução de condicional automática'"),
                  2);
        // Posted again, the sale closes the conditional and returns the same once more.
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        ExecuteSQL(QStringLiteral("UPDATE condicional1 SET venda = 'N', numero_venda = NULL;"
                                  "UPDATE %1 SET puxou_condicional = true, numero_condicional1 = 30, pk_condicional2 = 1")
                       .arg(TabelasVenda(1).vendas2),
                   banco());
        const ResultadoLancamento again = Lancar(banco(), pedido(1));
        ASSERT_TRUE(again.lancado) << again.mensagem.toStdString();
        EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
                  QStringLiteral("101:102.00 102:51.50"));
    }

    // Nothing left to return: no warning.
    abrirVenda(banco(), 1, QStringLiteral("V"), {{102, "1", "4.00", "4.00"}});
    const ResultadoLancamento r2 = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_TRUE(r2.aviso.isEmpty());
}

TEST_F(Lancamento, MesaApartamentoOuPedidoWebSoODoPedido)
{
    ExecuteSQL(QStringLiteral("INSERT INTO mesa1 (numero, status, sub_total, total) VALUES (5, 1, 9, 9);"
                              "INSERT INTO mesa2 (numero_mesa, codigo_produto, qtd) VALUES (5, 101, 2);"
                              "INSERT INTO caimov1 (lancamento, estacao, numero, data, operacao, total, estornado) "
                              "VALUES (900, 1, 1, '2026-03-10', 'A', 5, 'N');"
                              "INSERT INTO mesa3 (numero_mesa, valor, lanc_caimov1) VALUES (5, 5, 900);"
                              "INSERT INTO apartamentos1 (numero, status, total) VALUES (5, 1, 100);"
                              "INSERT INTO apartamentos2 (numero_apartamento, codigo_produto) VALUES (5, 101);"
                              "INSERT INTO vendas1web (numero, id_status) VALUES (8, 1)"),
               banco());
    const TabelasVenda t(1);
    struct Caso {
        TipoMesa tipo;
        const char* numero;
        const char* recusa;  // nullptr: posted
    } casos[] = {
        {TipoMesa::Mesa, "5", nullptr},
        {TipoMesa::Mesa, "5", "A mesa nº 5 não está aberta: já foi fechada em outra venda."},
        {TipoMesa::Apartamento, "5", nullptr},
        // the room's check-out confirmed again, or at a second station, after the first closed it
        {TipoMesa::Apartamento, "5", "O apartamento nº 5 não está ocupado: já foi fechado em outra venda."},
        {TipoMesa::PedidoWeb, "8", nullptr},
        {TipoMesa::PedidoWeb, "8", "O pedido on-line nº 8 já foi concluído na venda nº %1."},
    };
    std::vector<int> numeros;
    for (const auto& c : casos) {
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_mesa = '%2'").arg(t.vendas1, QString::fromLatin1(c.numero)), banco());
        PedidoLancamento p = pedido(1);
        p.tipoMesa = c.tipo;
        const int antes = contar("SELECT COUNT(*) FROM vendas1");
        const ResultadoLancamento r = Lancar(banco(), p);
        if (!c.recusa) {
            ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
            numeros.push_back(r.numero);
        } else {
            EXPECT_FALSE(r.lancado);
            EXPECT_EQ(r.mensagem, QString::fromUtf8(c.recusa).arg(numeros.empty() ? 0 : numeros.back()));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), antes);
            EXPECT_EQ(linhasAbertas(1), 2);
        }
        if (c.tipo == TipoMesa::Mesa && !c.recusa) {
            // The table only: its items and advances go, the advances now belong to the sale; the room stays.
            EXPECT_EQ(texto("SELECT status || ':' || sub_total FROM mesa1"), QStringLiteral("0:0.00"));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM mesa2") + contar("SELECT COUNT(*) FROM mesa3"), 0);
            EXPECT_EQ(contar("SELECT numero_venda FROM caimov1 WHERE lancamento = 900"), r.numero);
            EXPECT_EQ(texto("SELECT status || ':' || total FROM apartamentos1"), QStringLiteral("1:100.00"));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM apartamentos2"), 1);
            EXPECT_EQ(texto("SELECT comissao::text FROM vendas1 WHERE numero = " + QString::number(r.numero)), QString());
        }
        if (!c.recusa) {
            // what the sale's table number stands for is kept with it
            const char* origem = c.tipo == TipoMesa::Mesa ? "M" : c.tipo == TipoMesa::Apartamento ? "A" : "W";
            EXPECT_EQ(texto("SELECT origem_mesa FROM vendas1 WHERE numero = " + QString::number(r.numero)),
                      QString::fromLatin1(origem));
        }
        if (c.tipo == TipoMesa::Apartamento) {
            EXPECT_EQ(texto("SELECT status || ':' || total FROM apartamentos1"), QStringLiteral("0:0.00"));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM apartamentos2"), 0);
        }
        if (c.tipo == TipoMesa::PedidoWeb && !c.recusa) {
            EXPECT_EQ(texto("SELECT id_status || ':' || numero_venda FROM vendas1web"), QStringLiteral("2:%1").arg(r.numero));
            EXPECT_EQ(texto("SELECT numero_mesa FROM vendas1 WHERE numero = " + QString::number(r.numero)), QStringLiteral("0"));
        }
    }
}

// A web order loaded at the counter and cancelled at the import window before the sale is posted:
// the sale is refused, naming the order, and stays whole on the station; the order stays cancelled.
TEST_F(Lancamento, PedidoWebCanceladoDepoisDeCarregadoRecusaAVenda)
{
    ExecuteSQL(QStringLiteral("INSERT INTO vendas1web (numero, id_status) VALUES (9, 1)"), banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_mesa = 9").arg(TabelasVenda(1).vendas1), banco());
    // the import window's cancellation, taken while the order is open
    ExecuteSQL(QStringLiteral("UPDATE vendas1web SET id_status = 3 WHERE numero = 9 AND COALESCE(id_status, 1) = 1"), banco());
    PedidoLancamento p = pedido(1);
    p.tipoMesa = TipoMesa::PedidoWeb;
    const ResultadoLancamento r = Lancar(banco(), p);
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("O pedido on-line nº 9 foi cancelado depois que esta venda o carregou: a venda "
                                         "não foi lançada."));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 0);
    EXPECT_EQ(texto("SELECT id_status || ':' || COALESCE(numero_venda::text, '-') FROM vendas1web"), QStringLiteral("3:-"));
    EXPECT_EQ(texto("SELECT estoque::text FROM produtos WHERE codigo = 101"), QStringLiteral("100.00000"));
    EXPECT_EQ(linhasAbertas(1), 2);
}

// The connection falls at the commit: the outcome is read back by the protocol code. Committed, the
// sale is there once and the station's work tables are empty; not committed, nothing is written and
// the sale is whole on the station.
TEST_F(Lancamento, ConexaoCaiNoCommit)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("queda"));
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("queda_outra"));
    for (const bool confirmou : {false, true}) {
        abrirVenda(db, 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
        PedidoLancamento p = pedido(1);
        p.aoPasso = [&](const char* passo) {
            if (std::string(passo) != "commit") return;
            if (confirmou) PQclear(PQexec(handle(db), "COMMIT"));
            funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"),
                              {{":p", PQbackendPID(handle(db))}}, outra);
        };
        const ResultadoLancamento r = Lancar(db, p);
        EXPECT_TRUE(r.lidoAposQueda) << confirmou;
        EXPECT_EQ(r.lancado, confirmou) << r.mensagem.toStdString();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), confirmou ? 1 : 0);
        if (confirmou) {
            EXPECT_EQ(r.numero, contar("SELECT numero FROM vendas1"));
            EXPECT_EQ(VendaDoProtocolo(banco(), r.protocolo), r.numero);
            EXPECT_EQ(linhasAbertas(1), 0);
        } else {
            EXPECT_FALSE(r.mensagem.isEmpty());
            // Portuguese only: none of the driver's English
            EXPECT_TRUE(r.mensagem.contains(QStringLiteral("conexão com o banco de dados"))) << r.mensagem.toStdString();
            for (const char* ingles : {"FATAL", "terminating", "connection", "server"})
                EXPECT_FALSE(r.mensagem.contains(QString::fromLatin1(ingles), Qt::CaseInsensitive)) << r.mensagem.toStdString();
            EXPECT_EQ(linhasAbertas(1), 2);
            EXPECT_EQ(texto("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101"), QStringLiteral("100.00"));
        }
        // The connection is usable again.
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT 1"), {}, db).toInt(), 1);
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    }
}

// The commit's answer lost and the connection not made again (the server out of reach), the server
// having posted the sale: the cashier reads that whether it was posted is not known and what to
// check, never that it was not posted and may be confirmed again (posted twice, under a new protocol).
TEST_F(Lancamento, RespostaDoCommitPerdidaSemConexaoNaoDizQueNaoFoiLancada)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
    qvrtest::ProxyCommit proxy;
    ResultadoLancamento r;
    proxy.ComConexao(QStringLiteral("venda_incerta"), [&](QSqlDatabase db) {
        // the sale's last trip carries its COMMIT
        proxy.CortarRespostaCom("COMMIT");
        proxy.RecusarLigacoes(true);
        r = Lancar(db, pedido(1));
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a venda era gravada e não "
                                                     "pôde ser refeita: não se sabe se ela foi lançada.")))
        << r.mensagem.toStdString();
    EXPECT_FALSE(r.mensagem.contains(QStringLiteral("não foi lançada"))) << r.mensagem.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 1);
}

// A sale's reversal whose commit's answer is lost: with the connection made again the server says
// its transaction committed and it is told reversed; not made again, the clerk reads that whether it
// was reversed is not known and what to check, never that it could not be reversed. Either way the
// sale is reversed once and reversed again it is refused as reversed.
TEST_F(Lancamento, EstornoDeRespostaPerdidaLidoDeVoltaOuDitoIncerto)
{
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "connection made again" : "connection not made again");
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        ResultadoEstorno e;
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("estorno_incerto"), [&](QSqlDatabase db) {
            proxy.CortarProximoCommit();
            if (!volta) proxy.RecusarLigacoesAoCortar();
            e = Estornar(db, estorno(r.numero));
            proxy.RecusarLigacoes(false);
        });
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        EXPECT_EQ(e.estornado, volta) << e.mensagem.toStdString();
        EXPECT_EQ(e.incerto, !volta);
        if (!volta) {
            EXPECT_TRUE(e.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a venda nº %1 era "
                                                             "estornada e não pôde ser refeita: não se sabe se ela foi estornada.")
                                                  .arg(r.numero)))
                << e.mensagem.toStdString();
            EXPECT_FALSE(e.mensagem.contains(QStringLiteral("Não foi possível"))) << e.mensagem.toStdString();
        }
        EXPECT_EQ(texto("SELECT lancado FROM vendas1 WHERE numero = " + QString::number(r.numero)), QStringLiteral("N"));
        EXPECT_EQ(Estornar(banco(), estorno(r.numero)).mensagem,
                  QStringLiteral("Venda de  nº %1 já foi estornada!").arg(r.numero));
        EXPECT_EQ(texto("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101"), QStringLiteral("100.00"));
    }
}

// A failure at each named step leaves the database as it was, work tables included.
TEST_F(Lancamento, ErroEmCadaPassoNaoDeixaNada)
{
    for (const char* alvo : {"itens", "recebimentos", "origens", "commit"}) {
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
        const QString antes = retrato();
        PedidoLancamento p = pedido(1);
        p.aoPasso = [&](const char* passo) {
            if (std::string(passo) == alvo) throw EVenda(QStringLiteral("falha em ") + QString::fromLatin1(passo));
        };
        const ResultadoLancamento r = Lancar(banco(), p);
        EXPECT_FALSE(r.lancado) << alvo;
        EXPECT_EQ(r.mensagem, QStringLiteral("falha em ") + QString::fromLatin1(alvo));
        EXPECT_EQ(retrato(), antes) << alvo;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1") + contar("SELECT COUNT(*) FROM produtos_estoque"), 0) << alvo;
        EXPECT_EQ(linhasAbertas(1), 2) << alvo;
    }
}

// A station posting a product another station is posting waits for it in the products' queue,
// before its transaction opens, and then posts at its first attempt: never refused for the conflict.
TEST_F(Lancamento, SegundaEstacaoEsperaNaFilaDoProduto)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ResultadoLancamento r2;
    std::thread segunda;
    std::atomic<bool> aberta{false};
    bool esperou = false;
    PedidoLancamento p1 = pedido(1);
    p1.aoPasso = [&](const char* passo) {
        // Inside station 1's transaction, its product's row locked: station 2 starts its posting.
        if (std::string(passo) != "itens" || segunda.joinable()) return;
        segunda = std::thread([&] {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("fila2"));
            abrirVenda(db, 2, QStringLiteral("V"), {{102, "1", "4.00", "4.00"}, {101, "2", "4.50", "9.00"}});
            aberta = true;
            r2 = Lancar(db, pedido(2));
        });
        while (!aberta) QThread::msleep(5);
        for (int i = 0; i < 1000 && !esperou; ++i) {
            esperou = contar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND database = "
                             "(SELECT oid FROM pg_database WHERE datname = current_database())") > 0;
            if (!esperou) QThread::msleep(5);
        }
    };
    const ResultadoLancamento r1 = Lancar(banco(), p1);
    segunda.join();
    EXPECT_TRUE(esperou);
    ASSERT_TRUE(r1.lancado) << r1.mensagem.toStdString();
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_EQ(r1.tentativas, 1);
    EXPECT_EQ(r2.tentativas, 1);
    EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
              QStringLiteral("101:97.00 102:49.00"));
    // this database's locks only: other test programs share the cluster
    EXPECT_EQ(contar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                     "(SELECT oid FROM pg_database WHERE datname = current_database())"), 0);
}

// A deadlock the server names the row of outlasting every retry: the cashier reads which row the
// other station held, nothing written, the sale whole on the station.
TEST_F(Lancamento, ConflitoNomeiaALinhaDisputada)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
    struct Caso {
        const char* contexto;
        QString linha;
    };
    const Caso casos[] = {
        {"while updating tuple (0,7) in relation \"clientes\"", QStringLiteral("o cadastro do cliente 1")},
        {"while locking tuple (3,2) in relation \"produtos\"", QStringLiteral("o estoque de um dos produtos da venda (produtos)")},
        {"while inserting index tuple (1,1) in relation \"receber\"", QStringLiteral("uma linha da tabela receber")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contexto);
        PedidoLancamento p = pedido(1);
        p.aoPasso = [&](const char* passo) {
            if (std::string(passo) != "commit") return;
            EDatabaseError e(QStringLiteral("deadlock detected"), QStringLiteral("40P01"));
            e.DefinirContexto(QString::fromLatin1(c.contexto));
            throw e;
        };
        const ResultadoLancamento r = Lancar(banco(), p);
        EXPECT_FALSE(r.lancado);
        EXPECT_EQ(r.mensagem, QStringLiteral("Outra estação estava gravando %1 e esta venda não pôde ser gravada agora. "
                                             "Nada foi gravado: a venda continua na tela e pode ser confirmada novamente.")
                                  .arg(c.linha));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 0);
        EXPECT_EQ(linhasAbertas(1), 2);
    }
}

// Conflicts that outlast every retry: the cashier reads why in Portuguese, nothing is written and the
// sale stays whole on the station, to be confirmed again.
TEST_F(Lancamento, ConflitoSemFimMostraMensagemEDeixaAVenda)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
    const QString antes = retrato();
    for (const char* estado : {"40001", "40P01"}) {
        PedidoLancamento p = pedido(1);
        p.aoPasso = [&](const char* passo) {
            if (std::string(passo) == "commit")
                throw EDatabaseError(QStringLiteral("could not serialize access due to concurrent update"),
                                     QString::fromLatin1(estado));
        };
        const ResultadoLancamento r = Lancar(banco(), p);
        EXPECT_FALSE(r.lancado) << estado;
        EXPECT_EQ(r.tentativas, kTentativasLancamento) << estado;
        EXPECT_EQ(r.mensagem, kMensagemConcorrenciaVenda) << estado;
        EXPECT_EQ(retrato(), antes) << estado;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), 0) << estado;
        EXPECT_EQ(linhasAbertas(1), 2) << estado;
    }
    // Confirmed again, it posts.
    EXPECT_TRUE(Lancar(banco(), pedido(1)).lancado);
}

// A reversal whose conflicts outlast every retry (the sale's row refusing its update as a serialization
// failure would): the cashier reads why in Portuguese, nothing is reversed, and confirmed again once
// the conflict is gone it reverses.
TEST_F(Lancamento, EstornoComConflitoSemFimMostraMensagemENadaEstorna)
{
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const QString lancada = retrato();
    struct Gatilho {
        Gatilho()
        {
            qvrtest::comoAdministrador(QStringLiteral("CREATE FUNCTION conflito_teste() RETURNS trigger LANGUAGE plpgsql "
                                                      "AS $$ BEGIN RAISE EXCEPTION 'could not serialize access due to "
                                                      "concurrent update' USING ERRCODE = '40001'; END $$; CREATE TRIGGER "
                                                      "conflito_teste BEFORE UPDATE ON vendas1 FOR EACH ROW EXECUTE "
                                                      "FUNCTION conflito_teste()"),
                                       banco());
        }
        ~Gatilho()
        {
            qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER IF EXISTS conflito_teste ON vendas1; DROP FUNCTION IF "
                                                      "EXISTS conflito_teste()"),
                                       banco());
        }
    };
    {
        const Gatilho g;
        const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
        EXPECT_FALSE(e.estornado);
        EXPECT_EQ(e.tentativas, kTentativasLancamento);
        EXPECT_EQ(e.mensagem, QStringLiteral("Não foi possível estornar a venda de  nº %1!\r").arg(r.numero) +
                                  kMensagemConcorrenciaEstorno);
        EXPECT_EQ(retrato(), lancada);
        EXPECT_EQ(texto("SELECT lancado FROM vendas1"), QStringLiteral("S"));
    }
    const ResultadoEstorno e = Estornar(banco(), estorno(r.numero));
    EXPECT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(texto("SELECT lancado FROM vendas1"), QStringLiteral("N"));
}

// Stations posting at once on one hot product, with its grid cell, and a lot product in opposite
// orders on even and odd stations: stock, grid and lot exact, the history chained, numbers unique,
// each posting committed once or refused with the sale whole on its station; no deadlock stops one.
TEST_F(Lancamento, EstacoesNoProdutoQuente)
{
    for (const int estacoes : {2, 8}) {
        SetUp();
        for (int e = 3; e <= 8; ++e) LimparTabelasTMP(TabelasVenda(e), banco());
        ExecuteSQL(QStringLiteral("INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                                  "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P') ON CONFLICT DO NOTHING;"
                                  "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                                  "(101, 1, 1, 40);"
                                  "INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (7, 102, 'L7', 40);"
                                  "INSERT INTO caixa (numero, data, fechado, estacao, turno) SELECT g, '2026-03-10', "
                                  "'N', g, 1 FROM generate_series(3, 8) g"),
                   banco());
        constexpr int kVendas = 3;
        std::atomic<int> lancadas{0}, recusas{0};
        std::vector<std::vector<qint64>> protocolos(estacoes);
        std::vector<std::thread> th;
        for (int e = 1; e <= estacoes; ++e)
            th.emplace_back([&, e] {
                QSqlDatabase db = qvrtest::openConnection(QStringLiteral("quente%1_%2").arg(estacoes).arg(e));
                const TabelasVenda t(e);
                for (int i = 0; i < kVendas; ++i) {
                    const ItemVenda quente{101, "1", "4.50", "4.50"}, lote{102, "1", "4.00", "4.00"};
                    abrirVenda(db, e, QStringLiteral("V"), e % 2 ? std::vector<ItemVenda>{quente, lote}
                                                                 : std::vector<ItemVenda>{lote, quente});
                    ExecuteSQL(QStringLiteral("UPDATE %1 SET grade = 'S' WHERE codigo_produto = 101; UPDATE %1 SET "
                                              "lote = 'S' WHERE codigo_produto = 102; INSERT INTO %2 (codigo_produto, "
                                              "codigo_tamanho, codigo_cor, qtd) VALUES (101, 1, 1, 1); INSERT INTO %3 "
                                              "(codigo_produto, lote, lote_pk, qtd) VALUES (102, 'L7', 7, 1)")
                                   .arg(t.vendas2, t.grade, t.lote),
                               db);
                    for (int tentativa = 0; tentativa < 20; ++tentativa) {
                        const ResultadoLancamento r = Lancar(db, pedido(e));
                        if (r.lancado) {
                            ++lancadas;
                            protocolos[e - 1].push_back(r.protocolo);
                            break;
                        }
                        ++recusas;
                        EXPECT_EQ(linhasAbertas(e, db), 5) << r.mensagem.toStdString();
                    }
                }
            });
        for (auto& t : th) t.join();
        const int n = lancadas.load();
        EXPECT_EQ(n, estacoes * kVendas) << "recusas " << recusas.load();
        std::set<qint64> unicos;
        for (const auto& v : protocolos) unicos.insert(v.begin(), v.end());
        EXPECT_EQ(static_cast<int>(unicos.size()), n);
        EXPECT_EQ(contar("SELECT COUNT(DISTINCT numero_protocolo) + COUNT(DISTINCT documento) FROM vendas1"), 2 * n);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), n);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas2"), 2 * n);
        EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"),
                  QStringLiteral("101:%1.00 102:%2.00").arg(100 - n).arg(50 - n));
        EXPECT_EQ(texto("SELECT qtd::numeric(14,2)::text FROM produto_grade"), QStringLiteral("%1.00").arg(40 - n));
        EXPECT_EQ(texto("SELECT qtd::numeric(14,2)::text FROM produto_lote"), QStringLiteral("%1.00").arg(40 - n));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas_grade") + contar("SELECT COUNT(*) FROM vendas_lote"), 2 * n);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM (SELECT qtd_antiga, LAG(qtd_nova) OVER (PARTITION BY codigo_produto "
                         "ORDER BY qtd_nova DESC) AS anterior FROM produtos_estoque) h WHERE anterior IS NOT NULL AND "
                         "anterior <> qtd_antiga"),
                  0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos_estoque"), 2 * n);
        for (int e = 1; e <= estacoes; ++e) EXPECT_EQ(linhasAbertas(e), 0) << e;
    }
}

// Sixteen stations posting at once never refuse a sale, whether they share rows or not: one hot
// product (in opposite orders on even and odd stations) and one customer; each station its own
// products and one customer for all; each its own products and its own customer. Every posting
// goes through at its first confirmation, the stock exact.
TEST_F(Lancamento, DezesseisEstacoesNenhumaRecusadaEmCadaModo)
{
    constexpr int kEstacoes = 16, kVendas = 3;
    enum Modo { Quente, Produtos, Clientes };
    for (const Modo modo : {Quente, Produtos, Clientes}) {
        SCOPED_TRACE(modo == Quente ? "produto quente" : modo == Produtos ? "um cliente" : "clientes distintos");
        SetUp();
        for (int e = 1; e <= kEstacoes; ++e) {
            ASSERT_TRUE(CriarTabelas(TabelasVenda(e), banco()).isEmpty());
            LimparTabelasTMP(TabelasVenda(e), banco());
        }
        ExecuteSQL(QStringLiteral("INSERT INTO caixa (numero, data, fechado, estacao, turno) SELECT g, '2026-03-10', "
                                  "'N', g, 1 FROM generate_series(3, %1) g;"
                                  "INSERT INTO clientes (codigo, nome, pontos, credito_compra) SELECT g, 'CLIENTE ' || "
                                  "g, 0, 0 FROM generate_series(2, %1) g;"
                                  "INSERT INTO produtos (codigo, nome, un, estoque, ativo) SELECT 200 + g, 'ITEM', "
                                  "'UN', 100, true FROM generate_series(2, 2 * %1 + 1) g")
                       .arg(kEstacoes),
                   banco());
        std::atomic<int> lancadas{0}, recusas{0}, novasTentativas{0};
        std::atomic<int> prontas{0};
        std::vector<std::thread> th;
        for (int e = 1; e <= kEstacoes; ++e)
            th.emplace_back([&, e] {
                QSqlDatabase db = qvrtest::openConnection(QStringLiteral("dezesseis%1_%2").arg(int(modo)).arg(e));
                ++prontas;
                while (prontas < kEstacoes) QThread::msleep(1);
                for (int i = 0; i < kVendas; ++i) {
                    const ItemVenda a{modo == Quente ? 101 : 200 + 2 * e, "1", "4.50", "4.50"};
                    const ItemVenda b{modo == Quente ? 102 : 201 + 2 * e, "1", "4.00", "4.00"};
                    abrirVenda(db, e, QStringLiteral("V"), e % 2 ? std::vector<ItemVenda>{a, b} : std::vector<ItemVenda>{b, a});
                    if (modo == Clientes)
                        ExecuteSQL(QStringLiteral("UPDATE %1 SET codigo_cliente = %2, nome_cliente = 'CLIENTE %2'")
                                       .arg(TabelasVenda(e).vendas1)
                                       .arg(e),
                                   db);
                    const ResultadoLancamento r = Lancar(db, pedido(e));
                    if (r.lancado) {
                        ++lancadas;
                        novasTentativas += r.tentativas - 1;
                    } else {
                        ++recusas;
                        ADD_FAILURE() << "estação " << e << ": " << r.mensagem.toStdString();
                    }
                }
            });
        for (auto& t : th) t.join();
        std::printf("16 estações, %s: %d vendas, %d recusas, %d novas tentativas\n",
                    modo == Quente ? "produto quente" : modo == Produtos ? "um cliente" : "clientes distintos",
                    lancadas.load(), recusas.load(), novasTentativas.load());
        EXPECT_EQ(recusas.load(), 0);
        EXPECT_EQ(lancadas.load(), kEstacoes * kVendas);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1"), kEstacoes * kVendas);
        EXPECT_EQ(contar("SELECT COUNT(DISTINCT numero_protocolo) + COUNT(DISTINCT documento) FROM vendas1"),
                  2 * kEstacoes * kVendas);
        if (modo == Quente)
            EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM "
                            "produtos WHERE codigo < 200"),
                      QStringLiteral("101:%1.00 102:%2.00").arg(100 - kEstacoes * kVendas).arg(50 - kEstacoes * kVendas));
        else
            EXPECT_EQ(contar("SELECT COUNT(*) FROM produtos WHERE codigo > 200 AND estoque <> 100 - 3"), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE ultima_compra IS NOT NULL AND codigo %1")
                             .arg(modo == Clientes ? QStringLiteral("<= 16") : QStringLiteral("= 1"))),
                  modo == Clientes ? kEstacoes : 1);
        for (int e = 1; e <= kEstacoes; ++e) EXPECT_EQ(linhasAbertas(e), 0) << e;
    }
}

// What a posting and its reversal may leave changed: the reversed sale's own record, the day's
// counters, the stock history and audit, the cashback ledger's rows (its balance is checked), the
// customer's points and last purchase, the products' last sale date, and the budget's posted mark
// the reversal clears.
const QSet<QString> kPermitidas{QStringLiteral("vendas1"),        QStringLiteral("vendas2"),
                                QStringLiteral("vendas3"),        QStringLiteral("vendas_grade"),
                                QStringLiteral("vendas_lote"),    QStringLiteral("vendas2_kit"),
                                QStringLiteral("vendas_cashback"), QStringLiteral("contadores_dia"),
                                QStringLiteral("produtos_estoque"), QStringLiteral("tab_produtos_audit"),
                                QStringLiteral("saldo_cashback")};
const qvrtest::ColunasFora kColunasFora{
    {QStringLiteral("clientes"),
     {QStringLiteral("pontos"), QStringLiteral("ultima_compra"), QStringLiteral("codigo_vendedor"),
      QStringLiteral("nome_vendedor")}},
    {QStringLiteral("produtos"), {QStringLiteral("ultima_saida")}},
    {QStringLiteral("orcamentos1"), {QStringLiteral("lancado")}}};

// Posting then reversing gives back every table but the allowed ones, over a covering set of the
// stock setting, a grid moved without the product's stock, a fractional lot, a kit, a budget, a
// conditional sale and cashback. Each reversal is tried by two stations at once: one reverses.
TEST_F(Lancamento, LancarEEstornarEIdentidade)
{
    struct Caso {
        const char* nome;
        bool baixar, grade, lote, kit, orcamento, retirarOrcamento, condicional, cashback;
    } casos[] = {
        {"estoque, grade, lote fracionado, cashback", true, true, true, false, false, false, false, true},
        {"sem estoque: grade e lote de um lado só, kit", false, true, true, true, false, false, false, false},
        {"orçamento que já retirou o estoque, grade, kit", true, true, false, true, true, true, false, false},
        {"condicional e cashback", true, false, false, false, false, false, true, true},
        {"sem estoque: orçamento e condicional, lote", false, false, true, false, true, false, true, false},
        {"tudo junto", true, true, true, true, true, false, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM parametros_orcamento; INSERT INTO parametros_orcamento (estacao, retirar_estoque) "
                       "SELECT g, '%1' FROM generate_series(1, 2) g; INSERT INTO parametros_venda (estacao, incluir_mecanico, baixar_estoque) SELECT g, "
                       "'N', '%2' FROM generate_series(1, 2) g;"
                       "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                       "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P'), (2, 'M') ON CONFLICT DO NOTHING;"
                       "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (101, 1, 1, "
                       "10), (101, 2, 1, 10);"
                       "INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (7, 102, 'L7', 20);"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (201, 'CESTA', 'UN', 10, true);"
                       "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, qtd, custo) VALUES (201, 101, 2, "
                       "1.50), (201, 102, 0.5, 3.00);"
                       "INSERT INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N');"
                       "INSERT INTO condicional1 (numero, tipo, venda, codigo_cliente) VALUES (30, 0, 'N', 1);"
                       "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_vendida, "
                       "qtd_devolvida) VALUES (1, 30, 102, 'ACUCAR', 'KG', 1, 0, 0);"
                       "INSERT INTO cashback_config (codigo, data_validade, valor, dias_liberar, ativo) VALUES (1, "
                       "'2027-01-01', 5, 0, true);"
                       "INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, codigo_cliente, valor, tipo, "
                       "saldo) VALUES (0, 0, 0, 1, 10, 1, 10)")
                       .arg(c.retirarOrcamento ? 't' : 'f')
                       .arg(c.baixar ? 't' : 'f'),
                   banco());
        QSqlDatabase db = banco();
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(db, kColunasFora);
        std::vector<ItemVenda> itens{{101, "2", "4.50", "9.00"}, {102, "2.6", "4.00", "10.40"}};
        if (c.kit) itens.push_back({201, "1", "10.00", "10.00"});
        if (c.condicional) itens.push_back({102, "1", "4.00", "4.00"});
        abrirVenda(db, 1, QStringLiteral("V"), itens);
        const TabelasVenda t(1);
        QStringList sql;
        if (c.grade)
            sql << QStringLiteral("UPDATE %1 SET grade = 'S' WHERE codigo_produto = 101; INSERT INTO %2 "
                                  "(codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (101, 1, 1, 1), (101, 2, 1, 1)")
                       .arg(t.vendas2, t.grade);
        if (c.lote)
            sql << QStringLiteral("UPDATE %1 SET lote = 'S' WHERE codigo_produto = 102 AND qtd = 2.6; INSERT INTO %2 "
                                  "(codigo_produto, lote, lote_pk, qtd) VALUES (102, 'L7', 7, 2.6)")
                       .arg(t.vendas2, t.lote);
        if (c.kit) sql << QStringLiteral("UPDATE %1 SET tipo = 'K' WHERE codigo_produto = 201").arg(t.vendas2);
        if (c.orcamento)
            sql << QStringLiteral("UPDATE %1 SET numero_orcamentos1 = 55, puxou_orcamento = true WHERE codigo_produto = "
                                  "101")
                       .arg(t.vendas2);
        if (c.condicional)
            sql << QStringLiteral("UPDATE %1 SET puxou_condicional = true, numero_condicional1 = 30, pk_condicional2 = 1 "
                                  "WHERE codigo_produto = 102 AND qtd = 1")
                       .arg(t.vendas2);
        if (c.cashback)
            sql << QStringLiteral("UPDATE %1 SET usar_cashback = true, outros = 4, dinheiro = total - 4; INSERT INTO %2 "
                                  "(numero, pk_vendas2, codigo_cashback, valor_porc, valor_total, valor_rateio, "
                                  "valor_gerar_total, dias_liberar) SELECT 0, pk, 1, 5, valor_total, valor_total, 0.45, 0 "
                                  "FROM %3 WHERE codigo_produto = 101")
                       .arg(t.vendas1, t.cashback, t.vendas2);
        if (!sql.isEmpty()) ExecuteSQL(sql.join(QLatin1Char(';')), db);
        const ResultadoLancamento r = Lancar(db, pedido(1));
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_FALSE(qvrtest::Diferencas(antes, qvrtest::Retratar(db, kColunasFora), kPermitidas).isEmpty());

        std::atomic<int> estornos{0};
        std::vector<std::thread> th;
        for (int e = 1; e <= 2; ++e)
            th.emplace_back([&, e] {
                QSqlDatabase outra =
                    qvrtest::openConnection(QStringLiteral("identidade_estorno%1_%2").arg(&c - casos).arg(e));
                if (Estornar(outra, estorno(r.numero, e)).estornado) ++estornos;
            });
        for (auto& x : th) x.join();
        EXPECT_EQ(estornos.load(), 1);
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(db, kColunasFora), kPermitidas).join(QLatin1Char('\n')),
                  QString());
        EXPECT_EQ(texto("SELECT saldo::text FROM saldo_cashback ORDER BY id DESC LIMIT 1"), QStringLiteral("10.00"));
        EXPECT_EQ(texto("SELECT lancado FROM vendas1"), QStringLiteral("N"));
    }
}

// The copy of a sale still posted leaves the budget with that sale; only the copy of a reversed
// sale closes it again.
TEST_F(Lancamento, CopiaSoFechaOrigemDeVendaEstornada)
{
    ExecuteSQL(QStringLiteral("INSERT INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N')"), banco());
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_orcamentos1 = 55, puxou_orcamento = true").arg(TabelasVenda(1).vendas2),
               banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    const auto orcamento = [] { return texto("SELECT venda || ':' || COALESCE(numero_venda::text, '-') FROM orcamentos1"); };
    ASSERT_TRUE(Duplicar(banco(), r.numero, 1, 1).duplicada);
    const ResultadoLancamento copia = Lancar(banco(), pedido(1));
    ASSERT_TRUE(copia.lancado) << copia.mensagem.toStdString();
    EXPECT_EQ(orcamento(), QStringLiteral("S:%1").arg(r.numero));

    ASSERT_TRUE(Estornar(banco(), estorno(r.numero)).estornado);
    EXPECT_EQ(orcamento(), QStringLiteral("N:-"));
    ASSERT_TRUE(Duplicar(banco(), r.numero, 1, 1).duplicada);
    const ResultadoLancamento deNovo = Lancar(banco(), pedido(1));
    ASSERT_TRUE(deNovo.lancado) << deNovo.mensagem.toStdString();
    EXPECT_EQ(orcamento(), QStringLiteral("S:%1").arg(deNovo.numero));
}

// A budget opened again (its sale reversed) is closed by a copy of that sale; its lines, pulled while
// budgets take the stock, move none: the budget's own must still hold it. One whose finalisation
// was reversed since (its stock back) refuses the posting, which would have sold its goods with the
// stock untouched.
TEST_F(Lancamento, OrcamentoAbertoSoFechaComOEstoqueQueAindaRetem)
{
    struct Caso {
        const char* nome;
        const char* baixou;
        bool lancada;
    } casos[] = {{"o orçamento ainda retém o estoque", "true", true}, {"o estoque já voltou", "NULL", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM parametros_orcamento; INSERT INTO parametros_orcamento (estacao, retirar_estoque) "
                       "SELECT g, 't' FROM generate_series(1, 2) g; INSERT INTO parametros_venda (estacao, "
                       "incluir_mecanico, baixar_estoque) SELECT g, 'N', 't' FROM generate_series(1, 2) g; INSERT INTO "
                       "orcamentos1 (numero, lancado, venda) VALUES (55, 'N', 'N'); INSERT INTO orcamentos2 (numero, "
                       "codigo_produto, qtd, baixou_estoque) VALUES (55, 101, 2, %1)")
                       .arg(QLatin1String(c.baixou)),
                   banco());
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_orcamentos1 = 55, puxou_orcamento = true, pk_orcamentos2 = (SELECT "
                                  "pk FROM orcamentos2 WHERE numero = 55)")
                       .arg(TabelasVenda(1).vendas2),
                   banco());
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        EXPECT_EQ(r.lancado, c.lancada) << r.mensagem.toStdString();
        EXPECT_EQ(texto("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101"), QStringLiteral("100.00"));
        if (c.lancada) {
            EXPECT_EQ(contar("SELECT numero_venda FROM orcamentos1 WHERE numero = 55 AND venda = 'S'"), r.numero);
        } else {
            EXPECT_EQ(r.mensagem, QStringLiteral("O orçamento nº 55 não está finalizado e não retém o estoque dos seus "
                                                 "produtos: finalize-o e puxe-o de novo."));
            EXPECT_EQ(texto("SELECT venda || lancado FROM orcamentos1 WHERE numero = 55"), QStringLiteral("NN"));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'"), 0);
        }
    }
}

// A finalised budget took its lines' stock: the sale that closes it moves none for them. A line
// whose quantity the sale changed would leave the stock wrong by the difference, and is refused,
// naming it; a line taken out of the sale is not sold, and its stock comes back when the sale
// closes the budget. The stock after the sale is the stock before the budget less what was sold.
TEST_F(Lancamento, OrcamentoQueRetirouOEstoqueSoFechaComAsSuasQuantidades)
{
    struct Caso {
        const char* nome;
        const char* retirar;  // budgets take the stock, at the sale
        std::vector<ItemVenda> itens;
        const char* recusa;  // empty: posted
        const char* estoque;
        const char* retem;           // what the budget's lines hold after the sale
        const char* estoqueEstorno;  // after the sale's reversal
        const char* baixou = "true";  // the budget's finalisation took its lines' stock
    } casos[] = {
        {"como puxado", "t", {{101, "2", "4.50", "9.00"}, {102, "3", "4.00", "12.00"}}, "", "101:100 102:50",
         "101:true 102:true", "101:100 102:50"},
        {"três de uma linha de dois", "t", {{101, "3", "4.50", "13.50"}, {102, "3", "4.00", "12.00"}}, "3",
         "101:100 102:50", "", ""},
        {"um de uma linha de dois", "t", {{101, "1", "4.50", "4.50"}, {102, "3", "4.00", "12.00"}}, "1", "101:100 102:50",
         "", ""},
        {"uma linha excluída", "t", {{101, "2", "4.50", "9.00"}}, "", "101:100 102:53", "101:true 102:false",
         "101:100 102:53"},
        // finalised while budgets took the stock, sold after that was turned off: the sale's lines take
        // their own, the budget's comes back; reversed, the sale gives back what it took
        {"o orçamento retirou, a venda também", "f", {{101, "3", "4.50", "13.50"}}, "", "101:99 102:53",
         "101:false 102:false", "101:102 102:53"},
        // finalised before budgets took the stock, sold after that was turned on: its lines hold none,
        // and the sale takes their stock itself
        {"o orçamento não retirou, a venda retira", "t", {{101, "2", "4.50", "9.00"}}, "", "101:98 102:50",
         "101:false 102:false", "101:100 102:50", "false"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // the budget's finalisation took 2 of 101 and 3 of 102 (but in the last case)
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM parametros_orcamento; INSERT INTO parametros_orcamento (estacao, retirar_estoque) "
                       "SELECT g, '%1' FROM generate_series(1, 2) g; INSERT INTO parametros_venda (estacao, "
                       "incluir_mecanico, baixar_estoque) SELECT g, 'N', 't' FROM generate_series(1, 2) g; INSERT INTO "
                       "orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N'); INSERT INTO orcamentos2 (numero, "
                       "codigo_produto, nome_produto, qtd, baixou_estoque) VALUES (55, 101, 'CAFE', 2, %2), (55, 102, "
                       "'ACUCAR', 3, %2)")
                       .arg(QLatin1String(c.retirar), QLatin1String(c.baixou)),
                   banco());
        abrirVenda(banco(), 1, QStringLiteral("V"), c.itens);
        ExecuteSQL(QStringLiteral("UPDATE %1 t SET numero_orcamentos1 = 55, puxou_orcamento = true, pk_orcamentos2 = "
                                  "(SELECT pk FROM orcamentos2 o WHERE o.numero = 55 AND o.codigo_produto = t.codigo_produto)")
                       .arg(TabelasVenda(1).vendas2),
                   banco());
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,0)::text, ' ' ORDER BY codigo) FROM "
                        "produtos"),
                  QString::fromLatin1(c.estoque));
        if (*c.recusa) {
            EXPECT_FALSE(r.lancado);
            EXPECT_EQ(r.mensagem, QStringLiteral("O item 101 (CAFE) do orçamento nº 55 está na venda com a quantidade "
                                                 "%1, mas o orçamento já retirou 2 do estoque: deixe a quantidade do "
                                                 "orçamento e inclua a diferença num item novo, ou exclua o item e "
                                                 "inclua o produto de novo.")
                                      .arg(QLatin1String(c.recusa)));
            EXPECT_EQ(texto("SELECT venda FROM orcamentos1 WHERE numero = 55"), QStringLiteral("N"));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'"), 0);
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TabelasVenda(1).vendas2)), 2);
            continue;
        }
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_EQ(contar("SELECT numero_venda FROM orcamentos1 WHERE numero = 55 AND venda = 'S'"), r.numero);
        // what came back is no longer the budget's: its reversal gives back only what it still holds
        EXPECT_EQ(texto("SELECT string_agg(codigo_produto || ':' || COALESCE(baixou_estoque::text, '-'), ' ' ORDER BY "
                        "codigo_produto) FROM orcamentos2 WHERE numero = 55"),
                  QString::fromLatin1(c.retem));
        // the sale reversed, the budget is open again still holding what it held; nothing moves twice
        ASSERT_TRUE(Estornar(banco(), estorno(r.numero)).estornado);
        EXPECT_EQ(texto("SELECT string_agg(codigo || ':' || estoque::numeric(14,0)::text, ' ' ORDER BY codigo) FROM "
                        "produtos"),
                  QString::fromLatin1(c.estoqueEstorno));
    }
}

TEST_F(Lancamento, UmaOrdemDeServicoDuasEstacoesUmaVence)
{
    ExecuteSQL(QStringLiteral("DELETE FROM os2; DELETE FROM os1; INSERT INTO os1 (numero, lancado, venda, codigo_situacao) "
                              "VALUES (55, 'S', 'N', 3); INSERT INTO os2 (pk, numero, codigo_produto) VALUES (7, 55, 101)"),
               banco());
    const auto [lancadas, recusa] = duasEstacoes("ordem", QStringLiteral("UPDATE %1 SET numero_os1 = 55, pk_os2 = 7"));
    EXPECT_EQ(lancadas, 1);
    const int vencedora = contar("SELECT numero FROM vendas1");
    EXPECT_EQ(contar("SELECT numero_venda FROM os1 WHERE numero = 55 AND venda = 'S'"), vencedora);
    EXPECT_EQ(recusa, QStringLiteral("A ordem de serviço nº 55 já foi vendida na venda nº %1.").arg(vencedora));
}

TEST_F(Lancamento, UmNumeroMarcaAOrdemDeOficinaOuAOticaPelaLinha)
{
    ExecuteSQL(QStringLiteral("DELETE FROM os2; DELETE FROM os1; DELETE FROM os; INSERT INTO os1 (numero, lancado, venda, "
                              "codigo_situacao) VALUES (55, 'S', 'N', 3); INSERT INTO os (codigo) VALUES (55)"),
               banco());
    const auto marcas = [] {
        return texto("SELECT (SELECT COALESCE(venda, 'N') FROM os1 WHERE numero = 55) || '|' || (SELECT "
                     "COALESCE(baixar_vendas, 'N') FROM os WHERE codigo = 55)");
    };
    // an optical sale of number 55: the optical order only
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_os1 = 55").arg(TabelasVenda(1).vendas2), banco());
    const ResultadoLancamento r = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(marcas(), QStringLiteral("N|S"));
    // a second optical sale of it is refused, naming the first
    abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
    ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_os1 = 55").arg(TabelasVenda(1).vendas2), banco());
    const ResultadoLancamento r2 = Lancar(banco(), pedido(1));
    EXPECT_FALSE(r2.lancado);
    EXPECT_NE(r2.mensagem.indexOf(QStringLiteral("A ordem de serviço nº 55 já foi vendida na venda nº %1.").arg(r.numero)), -1)
        << r2.mensagem.toStdString();
    // the workshop order of the same number is sold by its product line's key
    ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_os1 = 55, pk_os2 = 7").arg(TabelasVenda(1).vendas2), banco());
    const ResultadoLancamento r3 = Lancar(banco(), pedido(1));
    ASSERT_TRUE(r3.lancado) << r3.mensagem.toStdString();
    EXPECT_EQ(marcas(), QStringLiteral("S|S"));
    EXPECT_EQ(contar("SELECT numero_venda FROM os1 WHERE numero = 55"), r3.numero);
}

// The optical order of a sale reversed is open again for the counter, as a workshop order is: the
// sale screen refuses an order the posting wrote off, so one left written off by a reversed sale
// could never be sold again.
TEST_F(Lancamento, OrdemOticaDeVendaEstornadaVoltaParaOBalcao)
{
    ExecuteSQL(QStringLiteral("DELETE FROM os; INSERT INTO os (codigo, baixar_vendas) VALUES (56, 'N')"), banco());
    const auto marcas = [] { return texto("SELECT COALESCE(baixar_os, 0) || '|' || baixar_vendas FROM os WHERE codigo = 56"); };
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        abrirVenda(banco(), 1, QStringLiteral("V"), {{101, "1", "4.50", "4.50"}});
        ExecuteSQL(QStringLiteral("UPDATE %1 SET numero_os1 = 56").arg(TabelasVenda(1).vendas2), banco());
        const ResultadoLancamento r = Lancar(banco(), pedido(1));
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_EQ(marcas(), QStringLiteral("1|S"));
        ASSERT_TRUE(Estornar(banco(), estorno(r.numero)).estornado);
        EXPECT_EQ(marcas(), QStringLiteral("0|N"));
    }
}

// A closing confirmed on another station while a sale is being posted into the register waits for
// the sale and counts it: the register never closes without a sale posted into it. The detailed
// closing on station 1's register, the simple one on station 2's.
TEST_F(Lancamento, FechamentoDuranteAVendaContaAVenda)
{
    using namespace UFuncoesCaixa;
    // watched from a connection of its own: a transaction reads the server's activity once
    QSqlDatabase vigia = qvrtest::openConnection(QStringLiteral("vigia"));
    for (const int e : {1, 2}) {
        const bool simples = e == 2;
        const auto fechar = [&](QSqlDatabase db, const TotaisCaixa& mostrados, TotaisCaixa* atuais) {
            Currency desconto;
            return simples ? LancarFechamentoSimples(db, e, e, mostrados, atuais, &desconto)
                           : LancarFechamento(db, e, e, mostrados, 1, atuais);
        };
        abrirVenda(banco(), e, QStringLiteral("V"), {{101, "2", "4.50", "9.00"}});
        std::thread fechamento;
        std::atomic<bool> esperou{false};
        ResultadoFechamento r = ResultadoFechamento::Fechado;
        TotaisCaixa atuais;
        PedidoLancamento p = pedido(e);
        p.aoPasso = [&](const char* passo) {
            // the sale's rows written, its commit still to come: the manager confirms the totals shown
            if (std::string(passo) != "commit" || fechamento.joinable()) return;
            fechamento = std::thread([&] {
                {
                    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("fechamento"));
                    const RegistroCaixa reg = *LerRegistro(db, e, e);
                    Currency desconto;
                    r = fechar(db, simples ? CalcularTotaisSimples(db, reg, &desconto) : CalcularTotais(db, reg, kHoje),
                               &atuais);
                    db.close();
                }
                QSqlDatabase::removeDatabase(QStringLiteral("fechamento"));
            });
            for (int i = 0; i < 1000 && !esperou; ++i) {
                esperou = contar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                 "wait_event_type = 'Lock'", vigia) > 0;
                if (!esperou) QThread::msleep(5);
            }
        };
        const ResultadoLancamento v = Lancar(banco(), p);
        fechamento.join();
        ASSERT_TRUE(v.lancado) << v.mensagem.toStdString();
        EXPECT_TRUE(esperou) << e;
        EXPECT_EQ(r, ResultadoFechamento::Alterado) << e;
        const QString linha = QStringLiteral("SELECT fechado || '|' || venda_total || '|' || venda_dinheiro FROM caixa "
                                             "WHERE numero = %1").arg(e);
        EXPECT_EQ(texto(linha), QStringLiteral("N|9.00|9.00")) << e;
        EXPECT_EQ(fechar(banco(), atuais, &atuais), ResultadoFechamento::Fechado) << e;
        EXPECT_EQ(texto(linha), QStringLiteral("S|9.00|9.00")) << e;
    }
}

}  // namespace
