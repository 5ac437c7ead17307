// Product returns and their reversal against the migrated database: the settlement's money cases
// as table rows, split, kit, lot and grid items, the credit record, the refusals, return then
// reversal as identity, and two stations meeting on one sale.
#include "cash/contexto_caixa.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "platform/pg/pgdireto.h"
#include "sales/maintenance/devolucao.h"
#include "sales/maintenance/estorno_devolucao.h"
#include "sales/posting/estorno.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/imprime_qstring.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <deque>
#include <functional>
#include <thread>

using namespace UFuncoesVendas;

namespace {

const QDate kHojeDev(2026, 3, 10);
QString t(const char* x) { return QString::fromUtf8(x); }

QSqlDatabase banco()
{
    static QSqlDatabase db = qvrtest::openConnection(t("devolucao"));
    return db;
}
void exec(const QString& s, const funcoes::Parametros& p = {}, QSqlDatabase db = banco()) { funcoes::ExecuteSQL(s, p, db); }
QVariant val(const QString& s, const funcoes::Parametros& p = {}, QSqlDatabase db = banco()) { return funcoes::ValorSQL(s, p, db); }
QStringList linhas(const QString& s, const funcoes::Parametros& p);
QString txt(const QString& s, const funcoes::Parametros& p = {}) { return linhas(s, p).value(0); }
// A list of rows as "a|b|c" texts, in the statement's order.
QStringList linhas(const QString& s, const funcoes::Parametros& p = {})
{
    QStringList r;
    for (const auto& l : pgdireto::ExecutaNomeado(banco(), s, p).linhas) {
        QStringList c;
        for (const auto& v : l) c << v.value_or(QString());
        r << c.join(u'|');
    }
    return r;
}

// The user, scripted: answers in order (then Yes), another customer, the refund split.
struct Atendente : AtendenteDevolucao {
    std::deque<bool> respostas;
    QStringList perguntas, avisos;
    std::optional<std::pair<int, QString>> outro;
    std::function<std::optional<DivisaoReembolso>(Currency)> divisao = [](Currency x) {
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    bool Pergunta(const QString& p) override
    {
        perguntas << p;
        if (respostas.empty()) return true;
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void Informa(const QString& a) override { avisos << a; }
    std::optional<std::pair<int, QString>> OutroCliente() override { return outro; }
    std::optional<DivisaoReembolso> Reembolso(Currency x, const QString&) override { return divisao(x); }
};

struct ItemTeste {
    qint64 produto;
    const char* qtd;
    const char* valorUn;
    const char* total;
    const char* desconto = "0";
};

class Devolucao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        funcoes::vParametrosEstacao = t("1");
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeDev, QTime(16, 0, 0)); });
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(banco());
        exec(t("INSERT INTO clientes (codigo, nome, credito_compra) VALUES (501, 'ANA', 0), (502, 'BRUNO', 0) ON CONFLICT "
               "DO NOTHING"));
        exec(t("INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING"));
        exec(t("INSERT INTO tamanhos (codigo, nome) VALUES (1, 'M') ON CONFLICT DO NOTHING"));
    }
    void SetUp() override
    {
        qvrtest::comoAdministrador(t("DELETE FROM log"), banco());
        exec(t("DELETE FROM caimov1; DELETE FROM credito_pdv WHERE NOT EXISTS (SELECT 1 FROM vendas2 WHERE "
               "codigo_credito_pdv = credito_pdv.codigo); DELETE FROM caixa WHERE estacao = 1; UPDATE clientes SET "
               "credito_compra = 0 WHERE codigo IN (501, 502)"));
        caixa = val(t("INSERT INTO caixa (data, turno, fechado, estacao) VALUES (:d, 1, 'N', 1) RETURNING numero"),
                    {{t(":d"), kHojeDev}})
                    .toInt();
        controlar(false);
        for (qint64 p : {7001, 7002, 7003, 7010, 7011, 7012})
            exec(t("INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (:c, :pn, 'UN', true, 10, :t) ON "
                   "CONFLICT (codigo) DO UPDATE SET estoque = 10, tipo = EXCLUDED.tipo"),
                 {{t(":c"), p}, {t(":pn"), t("PRODUTO %1").arg(p)}, {t(":t"), p == 7010 ? t("K") : t("P")}});
    }
    void controlar(bool ligado)
    {
        exec(t("DELETE FROM parametros_caixa WHERE estacao = 1"));
        exec(t("INSERT INTO parametros_caixa (estacao, controlar_credito_pdv) VALUES (1, :c)"),
             {{t(":c"), ligado}});
    }
    // A posted sale; its number.
    int venda(const char* tipo, const std::vector<ItemTeste>& itens, const char* cartao = "0", const QDate& emissao = kHojeDev)
    {
        Currency total;
        for (const auto& i : itens) total += Currency::fromString(QString::fromLatin1(i.total));
        const int n = val(t("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, nome_cliente, "
                            "sub_total, total, cartao, documento) VALUES (:e, '10:00', 1, :t, 'P', 'S', 501, 'ANA', "
                            "CAST(:s AS NUMERIC), CAST(:s2 AS NUMERIC), CAST(:c AS NUMERIC), 1) RETURNING numero"),
                          {{t(":e"), emissao}, {t(":t"), t(tipo)}, {t(":s"), total.toString(2)}, {t(":s2"), total.toString(2)},
                           {t(":c"), t(cartao)}})
                          .toInt();
        for (const auto& i : itens)
            exec(t("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, desconto, "
                   "tipo) VALUES (:pn, :p, :nome, 'UN', CAST(:v AS NUMERIC), CAST(:q AS NUMERIC), CAST(:t AS NUMERIC), "
                   "CAST(:d AS NUMERIC), :k)"),
                 {{t(":pn"), n}, {t(":p"), i.produto}, {t(":nome"), t("PRODUTO %1").arg(i.produto)},
                  {t(":v"), t(i.valorUn)}, {t(":q"), t(i.qtd)}, {t(":t"), t(i.total)}, {t(":d"), t(i.desconto)},
                  {t(":k"), i.produto == 7010 ? t("K") : t("P")}});
        return n;
    }
    // An open instalment of the sale with its plan row; its lancamento.
    qint64 parcela(int n, const char* valor, const QDate& venc, const char* parcial = "0")
    {
        const qint64 l = val(t("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, valor, "
                               "valor_t_parc, recebido, abc) VALUES (501, 'ANA', :e, :v, :pn, CAST(:x AS NUMERIC), "
                               "CAST(:p AS NUMERIC), 'N', 'A') RETURNING lancamento"),
                             {{t(":e"), kHojeDev}, {t(":v"), venc}, {t(":pn"), n}, {t(":x"), t(valor)}, {t(":p"), t(parcial)}})
                             .toLongLong();
        exec(t("INSERT INTO vendas3 (numero, vencimento, valor, receber) VALUES (:pn, :v, CAST(:x AS NUMERIC), :l)"),
             {{t(":pn"), n}, {t(":v"), venc}, {t(":x"), t(valor)}, {t(":l"), l}});
        return l;
    }
    // 239,80 in three slip instalments of the sale (79,93, 79,93, 79,94) with their plan rows, and what
    // was received so far on each, on the day before today (or on the sale's day when later).
    void parcelasBoleto(int n, const QDate& emissao, const std::array<const char*, 3>& parciais)
    {
        const char* valores[] = {"79.93", "79.93", "79.94"};
        const QDate diaParcial = std::max(emissao, kHojeDev.addDays(-1));
        for (int i = 0; i < 3; ++i) {
            const QDate venc = emissao.addMonths(i + 1);
            const bool parcial = t(parciais[i]) != t("0");
            const qint64 l = val(t("INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, vencimento, documento, "
                                   "documento_vendas, abc, valor, recebido, historico, numero_protocolo, possui_nota, "
                                   "boleto_gerado, gerar_boleto, boleto_referencia, nosso_numero, valor_t_parc, data_parc) "
                                   "SELECT 1, 501, 'ANA', :e, :v, :pn, 1, :abc, CAST(:x AS NUMERIC), 'N', 'VENDA A PRAZO "
                                   "\"BOLETO\"', numero_protocolo, 'N', 'S', 'S', 7, :nn, CAST(:p AS NUMERIC), :dp FROM "
                                   "vendas1 WHERE numero = :pn2 RETURNING lancamento"),
                                 {{t(":e"), emissao}, {t(":v"), venc}, {t(":pn"), n}, {t(":abc"), t("%1/3").arg(i + 1)},
                                  {t(":x"), t(valores[i])}, {t(":nn"), 101 + i}, {t(":p"), t(parciais[i])},
                                  {t(":dp"), parcial ? QVariant(diaParcial) : QVariant()}, {t(":pn2"), n}})
                                 .toLongLong();
            exec(t("INSERT INTO vendas3 (numero, vencimento, valor, receber, numero_parcela) VALUES (:pn, :v, CAST(:x AS "
                   "NUMERIC), :l, :np)"),
                 {{t(":pn"), n}, {t(":v"), venc}, {t(":x"), t(valores[i])}, {t(":l"), l}, {t(":np"), i + 1}});
        }
    }
    QList<qint64> itens(int n) const
    {
        QList<qint64> r;
        for (const QString& l : linhas(t("SELECT pk FROM vendas2 WHERE numero = :pn ORDER BY pk"), {{t(":pn"), n}}))
            r << l.toLongLong();
        return r;
    }
    ResultadoDevolucao devolver(int n, Atendente& a, QSqlDatabase db = banco())
    {
        return DevolverProdutos(db, {n, 1, t("MARIA"), 0, t("Manutenção de vendas")}, a);
    }
    ResultadoEstornoDevolucao estornar(int n, qint64 pk, Atendente& a)
    {
        return EstornarDevolucao(banco(), {n, pk, 1, t("MARIA"), 0, t("Manutenção de vendas")}, a);
    }
    // A sale of 7001 (10) and 7002 (20), on credit in one instalment of 30 when `tipo` is P, and 7001
    // returned with the answers given; its number and the returned item's key.
    std::pair<int, qint64> vendaComDevolucao(const char* tipo, std::deque<bool> respostas)
    {
        const int n = venda(tipo, {{7001, "1", "10", "10"}, {7002, "1", "20", "20"}});
        if (t(tipo) == t("P")) parcela(n, "30", kHojeDev.addMonths(1));
        const qint64 pk = itens(n)[0];
        MarcarDevolucao(banco(), pk, Decimal::fromInt(1));
        Atendente a;
        a.respostas = std::move(respostas);
        const auto r = devolver(n, a);
        EXPECT_TRUE(r.devolvida) << r.mensagem.toStdString();
        return {n, pk};
    }
    // The whole sale reversed, from the station's open register.
    ResultadoEstorno estornarVenda(int n, QSqlDatabase db = banco()) const
    {
        PedidoEstorno p;
        p.numero = n;
        p.estacao = 1;
        p.numeroCaixa = caixa;
        p.usuario = t("MARIA");
        return Estornar(db, p);
    }
    QString estoque(qint64 p) { return txt(t("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = :c"), {{t(":c"), p}}); }
    QString credito(int c = 501) { return txt(t("SELECT credito_compra::text FROM clientes WHERE codigo = :c"), {{t(":c"), c}}); }
    int caixa = 0;
};


TEST_F(Devolucao, CreditSaleInstalmentsPartialReceiptAndTotalCredit)
{
    struct Caso {
        const char* nome;
        std::deque<bool> respostas;  // confirm, total credit, store credit
        const char* parcialNova;
        QStringList receber;         // valor|recebido of the sale's receivables by lancamento
        const char* credito;
    } casos[] = {
        {"150 sobre 100/100", {true, false, false}, "0", {t("50.00|N")}, "0.00"},
        {"40 recebidos da mais nova", {true, false, false}, "40", {t("50.00|N"), t("40.00|S")}, "0.00"},
        {"credito pelo valor total", {true, true}, "0", {t("100.00|N"), t("100.00|N")}, "150.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(t("UPDATE clientes SET credito_compra = 0 WHERE codigo = 501"));
        const int n = venda("P", {{7001, "1", "150", "150"}, {7002, "1", "50", "50"}}, "0", kHojeDev.addDays(-3));
        parcela(n, "100", kHojeDev.addMonths(1));
        parcela(n, "100", kHojeDev.addMonths(2), c.parcialNova);
        MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
        Atendente a;
        a.respostas = c.respostas;
        const auto r = devolver(n, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
        EXPECT_EQ(linhas(t("SELECT valor::numeric(14,2), recebido FROM receber WHERE documento = :pn ORDER BY lancamento"),
                         {{t(":pn"), n}}),
                  c.receber);
        EXPECT_EQ(credito(), t(c.credito) == t("0.00") ? t("0.00") : t(c.credito));
        EXPECT_EQ(estoque(7001), t("11.00"));
        EXPECT_EQ(val(t("SELECT COUNT(*) FROM caimov1 WHERE numero_venda = :pn"), {{t(":pn"), n}}).toInt(), 0);
        EXPECT_EQ(txt(t("SELECT devolvido || qtd_devolvida::numeric(14,2) FROM vendas2 WHERE pk = :p"), {{t(":p"), itens(n)[0]}}),
                  t("S1.00"));
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo = 7001"));
    }
}

TEST_F(Devolucao, CardCreditThenCashRefundSplit)
{
    // a cash sale paid 30 by card, 20 of which an earlier return already turned into credit
    const int n = venda("V", {{7001, "1", "50", "50"}, {7002, "1", "30", "30"}}, "30");
    exec(t("UPDATE vendas1 SET credito_compra_gerado = 20 WHERE numero = :pn"), {{t(":pn"), n}});
    MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
    Atendente a;
    a.respostas = {true, false, true, false};  // confirm; no store credit; the card's part as credit; not for another customer
    Currency pedido;
    a.divisao = [&](Currency x) {
        pedido = x;
        return std::optional<DivisaoReembolso>(DivisaoReembolso{Currency::fromInt(15), {}, Currency::fromInt(25)});
    };
    const auto r = devolver(n, a);
    ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    EXPECT_EQ(pedido, Currency::fromInt(40));
    EXPECT_EQ(credito(), t("10.00"));
    ASSERT_EQ(a.avisos.size(), 1);
    EXPECT_TRUE(a.avisos[0].startsWith(t("Crédito foi gerado automaticamente referente ao valor pago em cartão!\r")));
    EXPECT_EQ(linhas(t("SELECT operacao, numero, dinheiro::numeric(14,2), cheque_pre::numeric(14,2), total::numeric(14,2), "
                       "numero_venda_produto, historico, nome_usuario FROM caimov1 WHERE numero_venda = :pn"),
                     {{t(":pn"), n}}),
              QStringList{t("D|%1|15.00|25.00|40.00|%2|REFERENTE A DEVOLUÇÃO DA VENDA: %3|MARIA").arg(caixa).arg(itens(n)[0]).arg(n)});
    EXPECT_EQ(txt(t("SELECT credito_compra_gerado::numeric(14,2) || '/' || total::numeric(14,2) FROM vendas1 WHERE numero = :pn"),
                  {{t(":pn"), n}}),
              t("30.00/40.00"));
    const QString log = txt(t("SELECT operacao FROM log WHERE numero_venda = :pn"), {{t(":pn"), n}});
    EXPECT_TRUE(log.contains(t("DE R$ 10,00"))) << log.toStdString();
    EXPECT_TRUE(log.contains(t("FEZ A DEVOLUÇÃO EM DINHEIRO DE 40,00 !")));

    // the refund of another day cannot be reversed
    exec(t("UPDATE caimov1 SET data = data - 1 WHERE numero_venda = :pn"), {{t(":pn"), n}});
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco());
    Atendente b;
    const auto e = estornar(n, itens(n)[0], b);
    EXPECT_FALSE(e.estornado);
    EXPECT_EQ(e.mensagem, t("Data da devolução Diferente da data atual, impossível efetuar o estorno!"));
    EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(banco())).isEmpty());
}

// "Não" to the store credit and "Não" to the card's part as credit: no credit is made behind the
// cashier's back, nor is card money paid out of the drawer; the return stops, nothing written.
TEST_F(Devolucao, CardPartRefusedAsCreditStopsTheReturn)
{
    const int n = venda("V", {{7001, "1", "24.90", "24.90"}}, "24.90");
    MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco());
    Atendente a;
    a.respostas = {true, false, false};  // confirm; no store credit; not the card's part either
    const auto r = devolver(n, a);
    EXPECT_FALSE(r.devolvida);
    EXPECT_TRUE(r.mensagem.contains(t("o valor pago em cartão não é devolvido em dinheiro"))) << r.mensagem.toStdString();
    ASSERT_EQ(a.perguntas.size(), 3);
    EXPECT_TRUE(a.perguntas[2].startsWith(t("R$ 24,90 desta venda foi pago em cartão"))) << a.perguntas[2].toStdString();
    EXPECT_TRUE(a.avisos.isEmpty());
    EXPECT_EQ(credito(), t("0.00"));
    const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco()));
    EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();
}

// The attendant's own questions and notices go to the interlocutor it was handed (a script here, no
// box at all): the card's part refused stops the return; accepted, it becomes credit and is said.
TEST_F(Devolucao, AtendenteAskAndTellThroughItsInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    struct Caso {
        std::vector<bool> respostas;  // confirm, store credit, the card's part as credit, another customer
        bool devolvida;
        std::vector<std::pair<Tipo, QString>> falas;  // kind and the start of the text
        const char* credito;
    };
    const std::pair<Tipo, QString> confirma{Tipo::Pergunta, t("Deseja realmente efetuar a devolução desse produto ?")},
        gerar{Tipo::Pergunta, t("Deseja gerar Crédito de Compra?")},
        cartao{Tipo::Pergunta, t("R$ 24,90 desta venda foi pago em cartão e não é devolvido em dinheiro.")},
        outro{Tipo::Pergunta, t("Deseja gerar Crédito de compra para outro cliente?")},
        gerado{Tipo::Aviso, t("Crédito foi gerado automaticamente referente ao valor pago em cartão!")};
    const Caso casos[] = {
        {{false}, false, {confirma}, "0.00"},
        {{true, false, false}, false, {confirma, gerar, cartao}, "0.00"},
        {{true, false, true, false}, true, {confirma, gerar, cartao, outro, gerado}, "24.90"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respostas.size());
        exec(t("UPDATE clientes SET credito_compra = 0 WHERE codigo = 501"));
        const int n = venda("V", {{7001, "1", "24.90", "24.90"}}, "24.90");
        MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
        platform::InterlocutorRoteiro quem;
        for (bool r : c.respostas) quem.responder(r);
        AtendenteDevolucao a;
        a.usarInterlocutor(quem);
        const auto r = DevolverProdutos(banco(), {n, 1, t("MARIA"), 0, t("Manutenção de vendas")}, a);
        EXPECT_EQ(r.devolvida, c.devolvida) << r.mensagem.toStdString();
        ASSERT_EQ(quem.falas().size(), c.falas.size());
        for (size_t i = 0; i < c.falas.size(); ++i) {
            EXPECT_EQ(quem.falas()[i].tipo, c.falas[i].first) << i;
            EXPECT_TRUE(quem.falas()[i].texto.startsWith(c.falas[i].second)) << quem.falas()[i].texto.toStdString();
        }
        EXPECT_EQ(credito(), t(c.credito));
        EXPECT_EQ(txt(t("SELECT COALESCE(devolvido, 'N') FROM vendas2 WHERE pk = :p"), {{t(":p"), itens(n)[0]}}),
                  c.devolvida ? t("S") : t("N"));
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo = 7001"));
    }
}

TEST_F(Devolucao, RefusalsAndCancelledSplitWriteNothing)
{
    const int n = venda("V", {{7001, "5", "10", "50"}});
    MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(6));
    Atendente a;
    auto r = devolver(n, a);
    EXPECT_FALSE(r.devolvida);
    EXPECT_EQ(r.mensagem, t("Quantidade devolvida superior à quantidade vendida do produto 7001, verifique!"));
    MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(2));
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco());
    Atendente c;
    c.respostas = {true, false};
    c.divisao = [](Currency) { return std::optional<DivisaoReembolso>(); };
    r = devolver(n, c);
    EXPECT_EQ(r.mensagem, t("Operação cancelada pelo usuário, Devolução não efetuada!"));
    EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(banco())).isEmpty());
    // no register open: refused before the split is asked
    exec(t("UPDATE caixa SET fechado = 'S' WHERE estacao = 1"));
    Atendente d;
    d.respostas = {true, false};
    r = devolver(n, d);
    EXPECT_EQ(r.mensagem, t("O caixa não está aberto, verifique!"));
    EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(banco()), {t("caixa")}).isEmpty());
    // the refund dialog's rules
    EXPECT_EQ(ConferirDivisaoReembolso(Currency::fromInt(10), {Currency::fromInt(4), {}, Currency::fromInt(6)}), QString());
    EXPECT_EQ(ConferirDivisaoReembolso(Currency::fromInt(10), {Currency::fromInt(4), {}, Currency::fromInt(5)}),
              t("Não pode conter débito!"));
    EXPECT_EQ(ConferirDivisaoReembolso(Currency::fromInt(10), {Currency::fromInt(4), {}, Currency::fromInt(7)}),
              t("Somatória dos valores Diferente do valor total, verifique!"));
    EXPECT_EQ(ConferirDivisaoReembolso(Currency::fromString(u"0.004"), {}), t("Valor inválido !"));
}

// Store credit for a customer the shop has no row of (a sale made with no customer, or one deleted
// since): the credit was added to nobody while the return stood as done with its credit printed.
// Refused by name, nothing written; for another customer chosen, or refunded, it goes through.
TEST_F(Devolucao, CreditForACustomerNotRegisteredIsRefused)
{
    const struct {
        const char* nome;
        int cliente;
    } casos[] = {{"sem cliente", 0}, {"cliente excluído", 599}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int n = venda("V", {{7001, "1", "10", "10"}});
        exec(t("UPDATE vendas1 SET codigo_cliente = :c, nome_cliente = 'FULANO' WHERE numero = :n"),
             {{t(":c"), c.cliente}, {t(":n"), n}});
        MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco());
        Atendente a;
        a.respostas = {true, true, false};  // confirm; credit; not for another customer
        const auto r = devolver(n, a);
        EXPECT_FALSE(r.devolvida);
        EXPECT_EQ(r.mensagem, t("O cliente %1 do crédito de compra não está cadastrado: escolha outro cliente para o "
                                "crédito ou devolva em dinheiro. Nada foi gravado.")
                                  .arg(c.cliente));
        EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(banco())).isEmpty());
        Atendente outro;
        outro.respostas = {true, true, true};
        outro.outro = std::make_pair(502, t("BRUNO"));
        ASSERT_TRUE(devolver(n, outro).devolvida);
        EXPECT_EQ(credito(502), t("10.00"));
        exec(t("UPDATE clientes SET credito_compra = 0 WHERE codigo = 502"));
    }
}

TEST_F(Devolucao, SplitOfAPartialReturnAndItsReversalAsIdentity)
{
    const int n = venda("V", {{7001, "5", "10", "45", "5"}});
    const qint64 pk = itens(n)[0];
    MarcarDevolucao(banco(), pk, Decimal::fromInt(2));
    const qvrtest::ColunasFora fora{{t("produtos"), {t("ultima_saida")}}};
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco(), fora);
    Atendente a;
    a.respostas = {true, false};
    const auto r = devolver(n, a);
    ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    ASSERT_EQ(r.itens.size(), 1u);
    EXPECT_EQ(linhas(t("SELECT qtd::numeric(14,2), valor_total, desconto, devolvido, COALESCE(qtd_devolvida, 0)::numeric(14,2) "
                       "FROM vendas2 WHERE numero = :pn ORDER BY pk"),
                     {{t(":pn"), n}}),
              (QStringList{t("3.00|27.00|3.00|N|0.00"), t("2.00|18.00|2.00|S|2.00")}));
    EXPECT_EQ(estoque(7001), t("12.00"));
    EXPECT_EQ(txt(t("SELECT total::numeric(14,2) FROM vendas1 WHERE numero = :pn"), {{t(":pn"), n}}), t("27.00"));

    Atendente b;
    const auto e = estornar(n, r.itens[0], b);
    ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(estoque(7001), t("10.00"));
    EXPECT_EQ(txt(t("SELECT estornado FROM caimov1 WHERE numero_venda = :pn"), {{t(":pn"), n}}), t("S"));
    // what may differ: the split row, the history and logs, the reversed movement
    const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco(), fora),
                                                {t("vendas2"), t("produtos_estoque"), t("tab_produtos_audit"), t("log"),
                                                 t("caimov1")});
    EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();
    EXPECT_EQ(val(t("SELECT COUNT(*) FROM log WHERE numero_venda = :pn"), {{t(":pn"), n}}).toInt(), 2);
}

TEST_F(Devolucao, KitLotAndGridComeBackAndGoAgain)
{
    exec(t("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (7011, 'L1', 4) RETURNING pk"));
    const int lote = val(t("SELECT MAX(pk) FROM produto_lote WHERE codigo_produto = 7011")).toInt();
    exec(t("DELETE FROM produto_grade WHERE codigo_produto = 7012; INSERT INTO produto_grade (codigo_produto, codigo_cor, "
           "codigo_tamanho, qtd) VALUES (7012, 1, 1, 3)"));
    const int n = venda("V", {{7010, "1", "20", "20"}, {7011, "2", "5", "10"}, {7012, "1", "8", "8"}});
    const auto pks = itens(n);
    exec(t("INSERT INTO vendas2_kit (vendas2_pk, codigo_produto, qtd) VALUES (:k, 7001, 2), (:k2, 7002, 3)"),
         {{t(":k"), pks[0]}, {t(":k2"), pks[0]}});
    exec(t("UPDATE vendas2 SET lote = 'S' WHERE pk = :p"), {{t(":p"), pks[1]}});
    exec(t("INSERT INTO vendas_lote (numero, codigo_produto, lote, lote_pk, qtd, vendas2_pk) VALUES (:pn, 7011, 'L1', :l, 2, :p2)"),
         {{t(":pn"), n}, {t(":l"), lote}, {t(":p2"), pks[1]}});
    exec(t("UPDATE vendas2 SET grade = 'S' WHERE pk = :p"), {{t(":p"), pks[2]}});
    exec(t("INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd, vendas2_pk) VALUES (:pn, 7012, "
           "1, 1, 1, :p2)"),
         {{t(":pn"), n}, {t(":p2"), pks[2]}});
    MarcarTodos(banco(), n);
    const qvrtest::ColunasFora fora{{t("produtos"), {t("ultima_saida")}}};
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco(), fora);
    controlar(true);
    Atendente a;
    a.respostas = {true, true, false, true, true};  // confirm; credit for each item, not for another customer
    const auto r = devolver(n, a);
    ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    EXPECT_EQ(estoque(7010), t("11.00"));
    EXPECT_EQ(estoque(7001), t("12.00"));
    EXPECT_EQ(estoque(7002), t("13.00"));
    EXPECT_EQ(estoque(7011), t("12.00"));
    EXPECT_EQ(txt(t("SELECT qtd::numeric(14,2) FROM produto_lote WHERE pk = :l"), {{t(":l"), lote}}), t("6.00"));
    EXPECT_EQ(txt(t("SELECT qtd::numeric(14,2) FROM produto_grade WHERE codigo_produto = 7012")), t("4.00"));
    EXPECT_EQ(credito(), t("38.00"));
    // one credit record for the three items, with the return's whole credit
    EXPECT_EQ(linhas(t("SELECT COUNT(DISTINCT codigo_credito_pdv), MIN(c.valor_credito) FROM vendas2 v JOIN credito_pdv c ON "
                       "c.codigo = v.codigo_credito_pdv WHERE v.numero = :pn"),
                     {{t(":pn"), n}}),
              QStringList{t("1|38.00")});
    const QString log = txt(t("SELECT operacao FROM log WHERE numero_venda = :pn"), {{t(":pn"), n}});
    EXPECT_EQ(log.count(t("-DEVOLUÇÃO TOTAL DE PRODUTO-")), 3);
    EXPECT_TRUE(log.contains(t("-GRADES-\r\nCOR/TAMANHO/QTD/QTD DEVOLVIDA\r\n1-AZUL/1-M/1,00/1,00\r\n")));
    EXPECT_EQ(val(t("SELECT COUNT(*) FROM produtos_estoque WHERE cupom = :pn"), {{t(":pn"), n}}).toInt(), 5);

    // reversing any item of the record reverses the three, credit withdrawn once
    Atendente b;
    const auto e = estornar(n, pks[1], b);
    ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(credito(), t("0.00"));
    for (qint64 p : {7010, 7001, 7002, 7011}) EXPECT_EQ(estoque(p), t("10.00")) << p;
    EXPECT_EQ(txt(t("SELECT qtd::numeric(14,2) FROM produto_lote WHERE pk = :l"), {{t(":l"), lote}}), t("4.00"));
    EXPECT_EQ(txt(t("SELECT qtd::numeric(14,2) FROM produto_grade WHERE codigo_produto = 7012")), t("3.00"));
    EXPECT_EQ(val(t("SELECT COUNT(*) FROM vendas2 WHERE numero = :pn AND estornado = 'S' AND devolvido = 'N'"), {{t(":pn"), n}})
                  .toInt(),
              3);
    const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco(), fora),
                                                {t("vendas2"), t("produtos_estoque"), t("tab_produtos_audit"), t("log"),
                                                 t("credito_pdv"), t("parametros_caixa"), t("vendas_lote"), t("vendas_grade")});
    EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();

    // returned again and the credit used: the reversal is refused
    MarcarTodos(banco(), n);
    Atendente c;
    ASSERT_TRUE(devolver(n, c).devolvida);
    EXPECT_EQ(credito(), t("38.00"));
    exec(t("UPDATE credito_pdv SET utilizado = true WHERE codigo = (SELECT codigo_credito_pdv FROM vendas2 WHERE pk = :p)"),
         {{t(":p"), pks[0]}});
    Atendente d;
    const auto u = estornar(n, pks[0], d);
    EXPECT_FALSE(u.estornado);
    EXPECT_EQ(u.mensagem, t("O crédito gerado dessa Devolução ja foi utilizado, Impossivel estornar Devolução"));
    // a balance below the credit keeps the goods out too
    exec(t("UPDATE credito_pdv SET utilizado = false; UPDATE clientes SET credito_compra = 5 WHERE codigo = 501"));
    Atendente f;
    EXPECT_EQ(estornar(n, pks[0], f).mensagem,
              t("O saldo de crédito do cliente é menor que o crédito gerado nessa Devolução, impossível estornar Devolução!"));
    controlar(false);
}

TEST_F(Devolucao, LotLineMarkedAboveWhatItHoldsIsRefused)
{
    // 5 sold from two lots, 2 of M1 and 3 of M2. A line's mark stays in the window after a return; the
    // next partial return of the item may carry it while the line holds less: the lot would get back
    // more than was sold from it
    exec(t("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (7011, 'M1', 4), (7011, 'M2', 4)"));
    const QList<qint64> lotes = [] {
        QList<qint64> r;
        for (const QString& l : linhas(t("SELECT pk FROM produto_lote WHERE lote IN ('M1', 'M2') ORDER BY lote")))
            r << l.toLongLong();
        return r;
    }();
    const int n = venda("V", {{7011, "5", "5", "25"}});
    const qint64 pk = itens(n)[0];
    exec(t("UPDATE vendas2 SET lote = 'S' WHERE pk = :p"), {{t(":p"), pk}});
    exec(t("INSERT INTO vendas_lote (numero, codigo_produto, lote, lote_pk, qtd, vendas2_pk) VALUES (:pn, 7011, 'M1', :l1, 2, "
           ":p), (:pn2, 7011, 'M2', :l2, 3, :p2)"),
         {{t(":pn"), n}, {t(":l1"), lotes[0]}, {t(":p"), pk}, {t(":pn2"), n}, {t(":l2"), lotes[1]}, {t(":p2"), pk}});
    const QStringList linhasLote = linhas(t("SELECT pk FROM vendas_lote WHERE vendas2_pk = :p ORDER BY lote"), {{t(":p"), pk}});
    const qint64 l1 = linhasLote[0].toLongLong(), l2 = linhasLote[1].toLongLong();
    const QString estoqueLotes = t("SELECT string_agg(qtd::numeric(14,2)::text, '|' ORDER BY lote) FROM produto_lote WHERE "
                                   "lote IN ('M1', 'M2')");
    const auto marcas = [&](qint64 linha, int q) {
        MarcasDevolucao m;
        m.itens[pk] = Decimal::fromInt(q);
        m.lotes[linha] = Decimal::fromInt(q);
        return m;
    };
    const auto devolverCom = [&](MarcasDevolucao m) {
        Atendente a;
        a.respostas = {true, false};  // confirm; no store credit: refunded in cash
        PedidoDevolucao p{n, 1, t("MARIA"), 0, t("Manutenção de vendas")};
        p.marcas = std::move(m);
        return DevolverProdutos(banco(), p, a);
    };
    const QString recusa = t("Quantidade devolvida superior que á atual, impossível continuar!");

    // 3 marked on M1, which holds 2
    const auto acima = devolverCom(marcas(l1, 3));
    EXPECT_FALSE(acima.devolvida);
    EXPECT_EQ(acima.mensagem, recusa);
    EXPECT_EQ(txt(estoqueLotes), t("4.00|4.00"));

    // 2 of M2 come back; the same mark again finds 1 left on the line
    ASSERT_TRUE(devolverCom(marcas(l2, 2)).devolvida);
    EXPECT_EQ(txt(estoqueLotes), t("4.00|6.00"));
    const auto de_novo = devolverCom(marcas(l2, 2));
    EXPECT_FALSE(de_novo.devolvida);
    EXPECT_EQ(de_novo.mensagem, recusa);
    EXPECT_EQ(txt(estoqueLotes), t("4.00|6.00"));
    EXPECT_EQ(linhas(t("SELECT l.lote || ':' || l.qtd::numeric(14,2) FROM vendas_lote l WHERE l.vendas2_pk = :p ORDER BY "
                       "l.lote"),
                     {{t(":p"), pk}}),
              (QStringList{t("M1:2.00"), t("M2:1.00")}));
    EXPECT_EQ(estoque(7011), t("12.00"));
}

TEST_F(Devolucao, CreditRecordRevivedReversesOnlyItsOwnReturn)
{
    // two items returned as credit under one record, reversed together; then the first comes back
    // alone refunded in cash (its row keeps the old record's code) and the second alone as credit,
    // which revives the record. Reversing the second leaves the first's return standing
    controlar(true);
    const int n = venda("V", {{7001, "1", "10", "10"}, {7002, "1", "20", "20"}});
    const QList<qint64> pks = itens(n);
    MarcarTodos(banco(), n);
    Atendente a;
    a.respostas = {true, true, false, true};  // confirm; credit for each item, not for another customer
    ASSERT_TRUE(devolver(n, a).devolvida);
    Atendente b;
    ASSERT_TRUE(estornar(n, pks[0], b).estornado);
    ASSERT_EQ(credito(), t("0.00"));

    MarcarDevolucao(banco(), pks[0], Decimal::fromInt(1));
    Atendente c;
    c.respostas = {true, false};  // confirm; no store credit: refunded in cash
    ASSERT_TRUE(devolver(n, c).devolvida);
    MarcarDevolucao(banco(), pks[1], Decimal::fromInt(1));
    Atendente d;
    d.respostas = {true, true, false};  // confirm; credit, not for another customer
    ASSERT_TRUE(devolver(n, d).devolvida);
    ASSERT_EQ(credito(), t("20.00"));

    Atendente e;
    const auto r = estornar(n, pks[1], e);
    ASSERT_TRUE(r.estornado) << r.mensagem.toStdString();
    EXPECT_EQ(credito(), t("0.00"));
    EXPECT_EQ(estoque(7002), t("10.00"));
    EXPECT_EQ(estoque(7001), t("11.00"));
    EXPECT_EQ(txt(t("SELECT devolvido FROM vendas2 WHERE pk = :p"), {{t(":p"), pks[0]}}), t("S"));
    EXPECT_EQ(val(t("SELECT COUNT(*) FROM caimov1 WHERE numero_venda = :pn AND estornado = 'N'"), {{t(":pn"), n}}).toInt(), 1);
    controlar(false);
}

TEST_F(Devolucao, SlipInstalmentsDeletedAndLoweredComeBackWholeOnTheReversal)
{
    // 239,80 in three slip instalments; returning 149,90 deletes 3/3 and lowers 2/3 to 9,97 (or, with 30
    // received on 3/3, settles it at 30): the reversal gives each back as it was, slip number included
    struct Caso {
        const char* nome;
        QDate emissao;
        const char* parcial;  // received so far on 3/3
        QStringList depois;   // abc|valor|recebido of the sale's receivables after the return
    } casos[] = {
        {"no dia da venda", kHojeDev, "0", {t("1/3|79.93|N"), t("2/3|9.97|N")}},
        {"tres dias depois", kHojeDev.addDays(-3), "0", {t("1/3|79.93|N"), t("2/3|9.97|N")}},
        {"30 recebidos da 3/3", kHojeDev.addDays(-3), "30", {t("1/3|79.93|N"), t("2/3|9.97|N"), t("3/3|30.00|S")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int n = venda("P", {{7001, "1", "149.90", "149.90"}, {7002, "1", "89.90", "89.90"}}, "0", c.emissao);
        exec(t("UPDATE vendas1 SET numero_protocolo = :pr, possui_nota = 'N' WHERE numero = :pn"),
             {{t(":pr"), 2026031000 + n}, {t(":pn"), n}});
        parcelasBoleto(n, c.emissao, {"0", "0", c.parcial});
        const QString receber = t("SELECT lancamento, abc, valor, recebido, valor_recebido, data_recebimento, historico, "
                                  "nosso_numero, boleto_referencia, gerar_boleto, boleto_gerado FROM receber WHERE "
                                  "documento = :pn ORDER BY lancamento");
        const QStringList parcelas = linhas(receber, {{t(":pn"), n}});
        ASSERT_EQ(parcelas.size(), 3);
        MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
        const qvrtest::ColunasFora fora{{t("produtos"), {t("ultima_saida")}}};
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco(), fora);
        Atendente a;
        a.respostas = {true, false};  // confirm; no credit for the whole value
        const auto r = devolver(n, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
        EXPECT_EQ(linhas(t("SELECT abc, valor, recebido FROM receber WHERE documento = :pn ORDER BY lancamento"),
                         {{t(":pn"), n}}),
                  c.depois);
        EXPECT_EQ(val(t("SELECT COUNT(*) FROM receber_devolucao WHERE vendas2_pk = :p"), {{t(":p"), r.itens.at(0)}}).toInt(),
                  2);

        Atendente b;
        const auto e = estornar(n, r.itens.at(0), b);
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(linhas(receber, {{t(":pn"), n}}), parcelas);
        // what may differ: the item's flags, the stock history with its audit copies, the logs
        const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco(), fora),
                                                    {t("vendas2"), t("produtos_estoque"), t("tab_produtos_audit"), t("log")});
        EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo = 7001"));
    }
}

TEST_F(Devolucao, PartlyReceivedInstalmentSettledByTheReturnComesBackWholeToTheSaleTotal)
{
    // 239,80 in three slip instalments, 30 received on 3/3: returning 149,90 settles 3/3 at its 30 and
    // lowers 2/3 to 9,97, on the sale's day also the sale's total by the whole 79,94 of 3/3. The
    // reversal gives each instalment and the total back what the return took, on the return's day or
    // a later one; after an earlier return that stays (89,90: 3/3 settled at 30, 2/3 lowered to 69,97,
    // 20 received on it) it gives back only what the second return took (2/3 settled at its 20, 1/3
    // deleted), and 3/3 stays as the first return left it.
    struct Caso {
        const char* nome;
        QDate emissao;
        int diasAteEstorno;   // from the return to its reversal
        bool outraDevolucao;  // 7002 returned before, and kept
        QStringList depois;   // abc|valor|recebido of the sale's receivables after the return of 7001
        const char* total;    // the sale's total after the return of 7001
    } casos[] = {
        {"no dia da venda", kHojeDev, 0, false, {t("1/3|79.93|N"), t("2/3|9.97|N"), t("3/3|30.00|S")}, "159.86"},
        {"no dia da venda, estornada no dia seguinte", kHojeDev, 1, false,
         {t("1/3|79.93|N"), t("2/3|9.97|N"), t("3/3|30.00|S")}, "159.86"},
        {"tres dias depois, estornada no dia seguinte", kHojeDev.addDays(-3), 1, false,
         {t("1/3|79.93|N"), t("2/3|9.97|N"), t("3/3|30.00|S")}, "239.80"},
        {"depois de outra devolucao no dia da venda", kHojeDev, 0, true, {t("2/3|20.00|S"), t("3/3|30.00|S")}, "9.96"},
    };
    struct Relogio {
        ~Relogio() { UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeDev, QTime(16, 0, 0)); }); }
    } relogio;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeDev, QTime(16, 0, 0)); });
        const int n = venda("P", {{7001, "1", "149.90", "149.90"}, {7002, "1", "89.90", "89.90"}}, "0", c.emissao);
        parcelasBoleto(n, c.emissao, {"0", c.outraDevolucao ? "20" : "0", "30"});
        const QList<qint64> pks = itens(n);
        if (c.outraDevolucao) {
            MarcarDevolucao(banco(), pks[1], Decimal::fromInt(1));
            Atendente a;
            a.respostas = {true, false};
            ASSERT_TRUE(devolver(n, a).devolvida);
        }
        const QString venda1 = t("SELECT total, sub_total, troco, credito_compra_gerado FROM vendas1 WHERE numero = :pn");
        const QStringList cabecalho = linhas(venda1, {{t(":pn"), n}});
        MarcarDevolucao(banco(), pks[0], Decimal::fromInt(1));
        const qvrtest::ColunasFora fora{{t("produtos"), {t("ultima_saida")}}};
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco(), fora);
        Atendente a;
        a.respostas = {true, false};  // confirm; no credit for the whole value
        const auto r = devolver(n, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
        EXPECT_EQ(linhas(t("SELECT abc, valor, recebido FROM receber WHERE documento = :pn ORDER BY lancamento"),
                         {{t(":pn"), n}}),
                  c.depois);
        EXPECT_EQ(txt(t("SELECT total::numeric(14,2) FROM vendas1 WHERE numero = :pn"), {{t(":pn"), n}}), t(c.total));
        EXPECT_EQ(estoque(7001), t("11.00"));

        const QDate diaEstorno = kHojeDev.addDays(c.diasAteEstorno);
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([diaEstorno] { return QDateTime(diaEstorno, QTime(9, 0, 0)); });
        Atendente b;
        const auto e = estornar(n, r.itens.at(0), b);
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(linhas(venda1, {{t(":pn"), n}}), cabecalho);
        EXPECT_EQ(estoque(7001), t("10.00"));
        // what may differ: the item's flags, the stock history with its audit copies, the logs
        const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco(), fora),
                                                    {t("vendas2"), t("produtos_estoque"), t("tab_produtos_audit"), t("log")});
        EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002)"));
    }
}

TEST_F(Devolucao, CardCreditLeavesTheSaleHeaderOnTheReversal)
{
    // the card credit a return gives is added to the sale's header, where the next return looks for
    // what of the card is left: the reversal takes it off again, so a return after it gives the same
    struct Caso {
        const char* nome;
        const char* cartao;
        const char* creditoAntes;   // card credit of earlier returns on the header ("" none)
        const char* creditoDepois;  // the header's card credit after the return
        const char* cliente;        // the customer's credit after the return
        int reembolsos;             // cash refunds of the return
    } casos[] = {
        {"50 em cartao, tudo em credito", "50", "", "50.00", "50.00", 0},
        {"30 em cartao com 20 usados", "30", "20.00", "30.00", "10.00", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(t("DELETE FROM caimov1; UPDATE clientes SET credito_compra = 0 WHERE codigo = 501"));
        const int n = venda("V", {{7001, "1", "50", "50"}, {7002, "1", "30", "30"}}, c.cartao);
        if (*c.creditoAntes)
            exec(t("UPDATE vendas1 SET credito_compra_gerado = CAST(:c AS NUMERIC) WHERE numero = :pn"),
                 {{t(":c"), t(c.creditoAntes)}, {t(":pn"), n}});
        const qint64 pk = itens(n)[0];
        const QString cabecalho = t("SELECT COALESCE(credito_compra_gerado::numeric(14,2)::text, '') FROM vendas1 WHERE "
                                    "numero = :pn");
        const QString reembolsos = t("SELECT COUNT(*) FROM caimov1 WHERE numero_venda = :pn AND estornado = 'N'");
        MarcarDevolucao(banco(), pk, Decimal::fromInt(1));
        const qvrtest::ColunasFora fora{{t("produtos"), {t("ultima_saida")}}};
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco(), fora);
        Atendente a;
        a.respostas = {true, false, true, false};  // confirm; no store credit; the card's part as credit; not for another customer
        const auto r = devolver(n, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
        EXPECT_EQ(txt(cabecalho, {{t(":pn"), n}}), t(c.creditoDepois));
        EXPECT_EQ(credito(), t(c.cliente));
        EXPECT_EQ(val(reembolsos, {{t(":pn"), n}}).toInt(), c.reembolsos);

        Atendente b;
        const auto e = estornar(n, pk, b);
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(txt(cabecalho, {{t(":pn"), n}}), t(c.creditoAntes));
        EXPECT_EQ(credito(), t("0.00"));
        // what may differ: the item's flags, the stock history with its audit copies, the logs, the
        // reversed refund
        const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco(), fora),
                                                    {t("vendas2"), t("produtos_estoque"), t("tab_produtos_audit"), t("log"),
                                                     t("caimov1")});
        EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();

        // returned again: the same card credit, the same refund
        MarcarDevolucao(banco(), pk, Decimal::fromInt(1));
        Atendente d;
        d.respostas = {true, false, true, false};
        ASSERT_TRUE(devolver(n, d).devolvida);
        EXPECT_EQ(txt(cabecalho, {{t(":pn"), n}}), t(c.creditoDepois));
        EXPECT_EQ(credito(), t(c.cliente));
        EXPECT_EQ(val(reembolsos, {{t(":pn"), n}}).toInt(), c.reembolsos);
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo = 7001"));
    }
}

TEST_F(Devolucao, InstalmentLoweredByAnEarlierReturnComesBackAtItsLoweredValue)
{
    // 230 sold, 100 of it in two instalments of 50; an earlier return (30) that stays lowers the second
    // to 20. This return deletes it: of 50 alone it takes the 20 and lowers the first to 20; of 150 and
    // 50 under one credit record it takes both instalments (20 and 50) and gives the rest, 80 and 50, as
    // credit. Its reversal gives the second back at its 20, not at the plan's 50, and the sale's total
    // (on the sale's day) what the return took off it.
    struct Caso {
        const char* nome;
        QDate emissao;
        bool registro;       // credit record: both items under one record, reversed together
        QStringList depois;  // valor|recebido of the sale's receivables after the return
    } casos[] = {
        {"um item, no dia da venda", kHojeDev, false, {t("20.00|N")}},
        {"dois itens num registro de credito, no dia da venda", kHojeDev, true, {}},
        {"dois itens num registro de credito, tres dias depois", kHojeDev.addDays(-3), true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(t("UPDATE clientes SET credito_compra = 0 WHERE codigo = 501"));
        controlar(c.registro);
        const int n = venda("P", {{7001, "1", "150", "150"}, {7002, "1", "50", "50"}, {7003, "1", "30", "30"}}, "0",
                            c.emissao);
        parcela(n, "50", c.emissao.addMonths(1));
        parcela(n, "50", c.emissao.addMonths(2));
        const QList<qint64> pks = itens(n);
        MarcarDevolucao(banco(), pks[2], Decimal::fromInt(1));
        Atendente a;
        a.respostas = {true, false};  // confirm; no credit for the whole value
        ASSERT_TRUE(devolver(n, a).devolvida);
        const QString receber = t("SELECT valor::numeric(14,2), recebido FROM receber WHERE documento = :pn ORDER BY "
                                  "lancamento");
        ASSERT_EQ(linhas(receber, {{t(":pn"), n}}), (QStringList{t("50.00|N"), t("20.00|N")}));

        if (c.registro) MarcarDevolucao(banco(), pks[0], Decimal::fromInt(1));
        MarcarDevolucao(banco(), pks[1], Decimal::fromInt(1));
        const qvrtest::ColunasFora fora{{t("produtos"), {t("ultima_saida")}}};
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(banco(), fora);
        Atendente b;
        // confirm; no credit for the whole value; credit for what the instalments leave, not for
        // another customer; credit for the second item
        b.respostas = {true, false, true, false, true};
        const auto r = devolver(n, b);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
        EXPECT_EQ(linhas(receber, {{t(":pn"), n}}), c.depois);
        EXPECT_EQ(credito(), c.registro ? t("130.00") : t("0.00"));

        Atendente d;
        const auto e = estornar(n, r.itens.at(0), d);
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(linhas(receber, {{t(":pn"), n}}), (QStringList{t("50.00|N"), t("20.00|N")}));
        EXPECT_EQ(credito(), t("0.00"));
        // what may differ: the items' flags, the stock history with its audit copies, the logs, the
        // reversed credit record
        const QStringList dif = qvrtest::Diferencas(antes, qvrtest::Retratar(banco(), fora),
                                                    {t("vendas2"), t("produtos_estoque"), t("tab_produtos_audit"), t("log"),
                                                     t("credito_pdv")});
        EXPECT_TRUE(dif.isEmpty()) << dif.join(u'\n').toStdString();
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002, 7003)"));
    }
    controlar(false);
}

TEST_F(Devolucao, ReturnOfASaleReversedSinceIsNotReversed)
{
    // the items window stays open on the sale while another station reverses it: the sale gave every
    // good and every instalment back, so the return's reversal would take its goods out of stock again
    // and bring instalments back to a sale no longer posted
    struct Caso {
        const char* nome;
        const char* tipo;
        std::deque<bool> respostas;  // of the return
    } casos[] = {
        {"a vista, reembolso em dinheiro", "V", {true, false}},
        {"a prazo, parcela reduzida", "P", {true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002)"));
        const auto [n, pk] = vendaComDevolucao(c.tipo, c.respostas);

        const ResultadoEstorno e = estornarVenda(n, qvrtest::openConnection(t("devolucao_estorno")));
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(estoque(7001), t("11.00"));
        EXPECT_EQ(estoque(7002), t("11.00"));

        Atendente b;
        const auto r = estornar(n, pk, b);
        EXPECT_FALSE(r.estornado);
        EXPECT_EQ(r.mensagem, t("Somente uma venda lançada permite estornar a devolução, verifique!"));
        EXPECT_EQ(estoque(7001), t("11.00"));
        EXPECT_EQ(val(t("SELECT COUNT(*) FROM receber WHERE documento = :pn"), {{t(":pn"), n}}).toInt(), 0);
        EXPECT_EQ(val(t("SELECT COUNT(*) FROM caimov1 WHERE numero_venda = :pn AND estornado = 'N'"), {{t(":pn"), n}}).toInt(),
                  0);
        EXPECT_EQ(txt(t("SELECT devolvido FROM vendas2 WHERE pk = :p"), {{t(":p"), pk}}), t("S"));
    }
}

// A return's reversal whose commit's answer is lost, the server having done it: with the connection
// made again it is asked for by its transaction's number and told done; with the connection not made
// again (the server out of reach) the clerk reads that whether it was done is not known and what to
// check, never an error to try again. The goods go out once.
TEST_F(Devolucao, ReversalWhoseCommitsAnswerIsLost)
{
    exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002)"));
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta);
        const auto [n, pk] = vendaComDevolucao("V", {true, false});
        const QString antes = estoque(7001);
        proxy.ComConexao(t("estorno_devolucao_proxy"), [&](QSqlDatabase db) {
            Atendente a;
            proxy.CortarProximoCommit();
            if (!volta) proxy.RecusarLigacoesAoCortar();
            const auto r = EstornarDevolucao(db, {n, pk, 1, t("MARIA"), 0, t("Manutenção de vendas")}, a);
            proxy.RecusarLigacoes(false);
            EXPECT_EQ(r.estornado, volta) << r.mensagem.toStdString();
            if (!volta)
                EXPECT_TRUE(r.mensagem.startsWith(t("A conexão com o banco de dados caiu enquanto o estorno da devolução da venda "
                                                    "nº %1 era gravado e não pôde ser refeita: não se sabe se ele foi feito.")
                                                      .arg(n)))
                    << r.mensagem.toStdString();
        });
        EXPECT_EQ(txt(t("SELECT estornado || devolvido FROM vendas2 WHERE pk = :p"), {{t(":p"), pk}}), t("SN"));
        EXPECT_EQ(estoque(7001).toDouble(), antes.toDouble() - 1);
    }
    EXPECT_EQ(proxy.Cortes(), 2);
}

// The return itself whose commit's answer is lost, the server having done it: with the connection
// made again it is asked for by its transaction's number and told done; not made again, the clerk
// reads that whether the products went back is not known and what to check, never an unexpected
// error that has them returned again. The goods come back once.
TEST_F(Devolucao, ReturnWhoseCommitsAnswerIsLost)
{
    exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002)"));
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta);
        const int n = venda("V", {{7001, "1", "10", "10"}, {7002, "1", "20", "20"}});
        const qint64 pk = itens(n)[0];
        MarcarDevolucao(banco(), pk, Decimal::fromInt(1));
        const QString antes = estoque(7001);
        proxy.ComConexao(t("devolucao_proxy"), [&](QSqlDatabase db) {
            Atendente a;
            a.respostas = {true, false};
            proxy.CortarProximoCommit();
            if (!volta) proxy.RecusarLigacoesAoCortar();
            const auto r = devolver(n, a, db);
            proxy.RecusarLigacoes(false);
            EXPECT_EQ(r.devolvida, volta) << r.mensagem.toStdString();
            EXPECT_EQ(r.incerta, !volta);
            if (!volta)
                EXPECT_TRUE(r.mensagem.startsWith(t("A conexão com o banco de dados caiu enquanto a devolução da venda nº %1 era "
                                                    "gravada e não pôde ser refeita: não se sabe se os produtos foram devolvidos.")
                                                      .arg(n)))
                    << r.mensagem.toStdString();
        });
        EXPECT_EQ(txt(t("SELECT devolvido || qtd_devolvida::numeric(14,2) FROM vendas2 WHERE pk = :p"), {{t(":p"), pk}}), t("S1.00"));
        EXPECT_EQ(estoque(7001).toDouble(), antes.toDouble() + 1);
    }
    EXPECT_EQ(proxy.Cortes(), 2);
}

TEST_F(Devolucao, SaleWithAReturnsCreditStandingIsNotReversed)
{
    // the sale's reversal gives back all it was paid: the credit a return gave for its goods would stay
    // with the customer as well, so the return is reversed first (which takes the credit back), then
    // the sale
    struct Caso {
        const char* nome;
        const char* tipo;
        std::deque<bool> respostas;  // of the return: confirm, credit (for the whole value), another customer
    } casos[] = {
        {"a vista, credito de compra", "V", {true, true, false}},
        {"a prazo, credito com o valor total", "P", {true, true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002); UPDATE clientes SET credito_compra = 0 "
               "WHERE codigo = 501"));
        const auto [n, pk] = vendaComDevolucao(c.tipo, c.respostas);
        ASSERT_EQ(credito(), t("10.00"));

        const ResultadoEstorno recusa = estornarVenda(n);
        EXPECT_FALSE(recusa.estornado);
        EXPECT_EQ(recusa.mensagem, t("Venda de  nº %1 possui devolução com crédito gerado, estorne a devolução antes de "
                                     "estornar a venda!").arg(n));
        EXPECT_EQ(txt(t("SELECT lancado FROM vendas1 WHERE numero = :pn"), {{t(":pn"), n}}), t("S"));
        EXPECT_EQ(credito(), t("10.00"));
        EXPECT_EQ(estoque(7002), t("10.00"));

        Atendente b;
        ASSERT_TRUE(estornar(n, pk, b).estornado);
        const ResultadoEstorno e = estornarVenda(n);
        ASSERT_TRUE(e.estornado) << e.mensagem.toStdString();
        EXPECT_EQ(credito(), t("0.00"));
        EXPECT_EQ(estoque(7001), t("11.00"));
        EXPECT_EQ(estoque(7002), t("11.00"));
        EXPECT_EQ(val(t("SELECT COUNT(*) FROM receber WHERE documento = :pn"), {{t(":pn"), n}}).toInt(), 0);
    }
}

TEST_F(Devolucao, RefundOfARegisterClosedSinceIsNotReversed)
{
    // the refund left the drawer of a register closed since (a shift closed on the same day): its
    // reversal would change the figures the closing counted
    const int n = venda("V", {{7001, "1", "10", "10"}});
    const qint64 pk = itens(n)[0];
    MarcarDevolucao(banco(), pk, Decimal::fromInt(1));
    Atendente a;
    a.respostas = {true, false};  // confirm; no store credit: refunded in cash
    ASSERT_TRUE(devolver(n, a).devolvida);
    exec(t("UPDATE caixa SET fechado = 'S' WHERE numero = :c"), {{t(":c"), caixa}});
    exec(t("INSERT INTO caixa (data, turno, fechado, estacao) VALUES (:d, 2, 'N', 1)"), {{t(":d"), kHojeDev}});
    Atendente b;
    const auto r = estornar(n, pk, b);
    EXPECT_FALSE(r.estornado);
    EXPECT_EQ(r.mensagem, t("O caixa da devolução já foi fechado, impossível efetuar o estorno!"));
    EXPECT_EQ(estoque(7001), t("11.00"));
    EXPECT_EQ(txt(t("SELECT estornado FROM caimov1 WHERE numero_venda = :pn"), {{t(":pn"), n}}), t("N"));
    EXPECT_EQ(txt(t("SELECT devolvido FROM vendas2 WHERE pk = :p"), {{t(":p"), pk}}), t("S"));
}

TEST_F(Devolucao, SaleReversedAndReturnedFromTwoStationsAtOnce)
{
    // whichever comes first, each good comes back once and no refund stays in the drawer of a sale
    // reversed whole: a return after the reversal is refused, a reversal after the return reverses its
    // refund with the sale
    for (int vez = 0; vez < 4; ++vez) {
        SCOPED_TRACE(vez);
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002)"));
        const int n = venda("V", {{7001, "1", "10", "10"}, {7002, "1", "20", "20"}});
        MarcasDevolucao marcas;
        marcas.itens[itens(n)[0]] = Decimal::fromInt(1);
        std::atomic<int> feitos{0};
        std::thread estorno([&] {
            const ResultadoEstorno e = estornarVenda(n, qvrtest::openConnection(t("devolucao_par_estorno")));
            EXPECT_TRUE(e.estornado) << e.mensagem.toStdString();
            if (e.estornado) ++feitos;
        });
        std::thread devolucao([&] {
            Atendente a;
            a.respostas = {true, false};  // confirm; no store credit: refunded in cash
            PedidoDevolucao p{n, 1, t("MARIA"), 0, t("M")};
            p.marcas = marcas;
            if (DevolverProdutos(qvrtest::openConnection(t("devolucao_par_devolucao")), p, a).devolvida) ++feitos;
        });
        estorno.join();
        devolucao.join();
        EXPECT_GE(feitos.load(), 1);
        EXPECT_EQ(txt(t("SELECT lancado FROM vendas1 WHERE numero = :pn"), {{t(":pn"), n}}), t("N"));
        EXPECT_EQ(estoque(7001), t("11.00"));
        EXPECT_EQ(estoque(7002), t("11.00"));
        EXPECT_EQ(val(t("SELECT COUNT(*) FROM caimov1 WHERE numero_venda = :pn AND estornado = 'N'"), {{t(":pn"), n}}).toInt(),
                  0);
    }
}

TEST_F(Devolucao, InstalmentReceivedAfterTheReturnKeepsItsReversalOut)
{
    // the return lowered the newest instalment from 50 to 20 and the customer paid on it since. Paid in
    // full, the reversal would open it again and what was received on it would be lost: refused. Paid in
    // part, it stays open: it gets back the 30 with its received part kept
    struct Caso {
        const char* nome;
        const char* recebe;  // the receipt after the return
        bool estorna;
        const char* depois;  // valor|recebido|valor_t_parc of the instalment after the reversal's try
    } casos[] = {
        {"recebida inteira", "recebido = 'S', valor_recebido = 20, data_recebimento = :d", false, "20.00|S|0.00"},
        {"recebida em parte", "valor = 15, valor_t_parc = 5, data_parc = :d", true, "45.00|N|5.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(t("UPDATE produtos SET estoque = 10 WHERE codigo IN (7001, 7002)"));
        const int n = venda("P", {{7001, "1", "30", "30"}, {7002, "1", "70", "70"}});
        parcela(n, "50", kHojeDev.addMonths(1));
        const qint64 segunda = parcela(n, "50", kHojeDev.addMonths(2));
        const qint64 pk = itens(n)[0];
        MarcarDevolucao(banco(), pk, Decimal::fromInt(1));
        Atendente a;
        a.respostas = {true, false};  // confirm; no credit for the whole value: the instalments are lowered
        ASSERT_TRUE(devolver(n, a).devolvida);
        const QString parcelaLida = t("SELECT valor::numeric(14,2) || '|' || recebido || '|' || COALESCE(valor_t_parc, "
                                      "0)::numeric(14,2) FROM receber WHERE lancamento = :l");
        ASSERT_EQ(txt(parcelaLida, {{t(":l"), segunda}}), t("20.00|N|0.00"));
        exec(t("UPDATE receber SET %1 WHERE lancamento = :l").arg(t(c.recebe)), {{t(":d"), kHojeDev}, {t(":l"), segunda}});

        Atendente b;
        const auto r = estornar(n, pk, b);
        EXPECT_EQ(r.estornado, c.estorna) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.estorna ? QString()
                                        : t("A parcela do lançamento %1 foi recebida depois da devolução, impossível "
                                            "estornar a Devolução!")
                                              .arg(segunda));
        EXPECT_EQ(txt(parcelaLida, {{t(":l"), segunda}}), t(c.depois));
        EXPECT_EQ(estoque(7001), c.estorna ? t("10.00") : t("11.00"));
        EXPECT_EQ(txt(t("SELECT devolvido FROM vendas2 WHERE pk = :p"), {{t(":p"), pk}}), c.estorna ? t("N") : t("S"));
    }
}

TEST_F(Devolucao, TwoStationsOnOneSale)
{
    const int n = venda("V", {{7001, "1", "10", "10"}, {7002, "1", "20", "20"}});
    MarcarDevolucao(banco(), itens(n)[0], Decimal::fromInt(1));
    QSqlDatabase outra = qvrtest::openConnection(t("devolucao_outra"));
    // while the refund is split, another station reads and sells the same product without waiting
    Atendente a;
    a.respostas = {true, false};
    qint64 espera = -1;
    a.divisao = [&](Currency x) {
        QElapsedTimer tempo;
        tempo.start();
        exec(t("UPDATE produtos SET estoque = estoque - 1 WHERE codigo = 7001"), {}, outra);
        espera = tempo.elapsed();
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    ASSERT_TRUE(devolver(n, a).devolvida);
    EXPECT_GE(espera, 0);
    EXPECT_LT(espera, 5000);
    EXPECT_EQ(estoque(7001), t("10.00"));

    // the sale changed meanwhile: refused, nothing written
    MarcarDevolucao(banco(), itens(n)[1], Decimal::fromInt(1));
    Atendente b;
    b.respostas = {true, false};
    b.divisao = [&](Currency x) {
        exec(t("UPDATE vendas1 SET total = total + 1 WHERE numero = :pn"), {{t(":pn"), n}}, outra);
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    const auto recusa = devolver(n, b);
    EXPECT_FALSE(recusa.devolvida);
    EXPECT_TRUE(recusa.mensagem.startsWith(t("A venda foi alterada por outra estação"))) << recusa.mensagem.toStdString();
    EXPECT_EQ(txt(t("SELECT devolvido FROM vendas2 WHERE pk = :p"), {{t(":p"), itens(n)[1]}}), t("N"));

    // one item returned by two stations at once: once
    std::atomic<int> feitas{0};
    std::vector<std::thread> ts;
    for (int s = 0; s < 2; ++s)
        ts.emplace_back([&, s] {
            QSqlDatabase db = qvrtest::openConnection(t("devolucao_est%1").arg(s));
            Atendente x;
            x.respostas = {true, false};
            if (DevolverProdutos(db, {n, 1, t("MARIA"), 0, t("M")}, x).devolvida) ++feitas;
        });
    for (auto& th : ts) th.join();
    EXPECT_EQ(feitas.load(), 1);
    EXPECT_EQ(estoque(7002), t("11.00"));
    EXPECT_EQ(val(t("SELECT COUNT(*) FROM caimov1 WHERE numero_venda = :pn AND numero_venda_produto = :p"),
                  {{t(":pn"), n}, {t(":p"), itens(n)[1]}})
                  .toInt(),
              1);
}

}  // namespace
