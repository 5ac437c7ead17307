/*
 * Fills a database with random but repeatable sales, items, payments, cash movements and
 * receivables, sent by COPY over the connection Qt already holds. The same seed and options on the
 * same starting data give the same rows, so the order and number of draws are part of the result.
 * One connection carries one COPY at a time: items, instalments and cheques wait in memory until
 * the sales are written. A failed COPY throws std::runtime_error, and no transaction is opened
 * here, so a caller who wants all or nothing opens one first.
 */
#include "gerador_vendas.h"

#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvrtest {

namespace {

// Amounts in cents, written as NUMERIC text.
std::string centavos(qint64 c)
{
    // The sign is set apart because -50 / 100 is 0 and would lose it: -50 gives "-0.50", 1234
    // gives "12.34".
    const bool neg = c < 0;
    if (neg) c = -c;
    char b[40];
    std::snprintf(b, sizeof b, "%s%lld.%02lld", neg ? "-" : "", static_cast<long long>(c / 100), static_cast<long long>(c % 100));
    return b;
}

// One COPY of text rows (tab-separated, \N for null).
class CopiaGerador {
public:
    // Puts the connection in COPY mode, where it takes no other command until fim(); each object
    // must therefore be finished before the next one is made.
    CopiaGerador(PGconn* conn, const char* comando) : conn_(conn)
    {
        PGresult* r = PQexec(conn_, comando);
        const bool ok = PQresultStatus(r) == PGRES_COPY_IN;
        // Copied before the throw, since libpq's message belongs to the connection and changes
        // with its next command.
        const std::string erro = PQerrorMessage(conn_);
        PQclear(r);
        if (!ok) throw std::runtime_error(erro);
    }
    // The fields go out as they are, with no escaping: a tab, a newline or a backslash inside one
    // would break the row. That is also what lets kNulo through as a null.
    void linha(const std::vector<std::string>& campos)
    {
        buffer_.clear();
        for (size_t i = 0; i < campos.size(); ++i) {
            if (i) buffer_ += '\t';
            buffer_ += campos[i];
        }
        buffer_ += '\n';
        // Success means that the row was queued, not accepted; the server's objection to a row
        // usually shows in fim().
        if (PQputCopyData(conn_, buffer_.data(), int(buffer_.size())) != 1) throw std::runtime_error(PQerrorMessage(conn_));
    }
    void fim()
    {
        if (PQputCopyEnd(conn_, nullptr) != 1) throw std::runtime_error(PQerrorMessage(conn_));
        PGresult* r;
        std::string erro;
        // Results are read until null so that the connection leaves the COPY and can take the next
        // command. The error is kept and thrown after the loop for the same reason.
        while ((r = PQgetResult(conn_))) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) erro = PQresultErrorMessage(r);
            PQclear(r);
        }
        if (!erro.empty()) throw std::runtime_error(erro);
    }

private:
    PGconn* conn_;
    std::string buffer_;
};

const char* const kNulo = "\\N";

// The ISO form is read the same way under any DateStyle of the server.
std::string data(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

}  // namespace

ResumoGerador gerarVendas(QSqlDatabase db, const OpcoesGerador& o)
{
    // The driver's handle is a QVariant holding a PGconn*, so constData() points to that pointer.
    // This needs the QPSQL driver. The connection remains Qt's and is not closed here; the rows
    // join whatever transaction `db` has open.
    PGconn* conn = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    std::mt19937 rnd(o.semente);
    // Both ends are included. Each call moves the one stream forward, so a call added, removed or
    // moved changes every value drawn after it. Draws inside a braced list keep a fixed order,
    // since C++ evaluates such a list from left to right.
    auto faixa = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rnd); };
    ResumoGerador resumo;

    struct Produto {
        qint64 preco;  // cents
        qint64 custo;
    };
    std::vector<Produto> produtos;
    // Drawn first and even without `cadastros`, because the items need the prices: a later run
    // with the same seed and number of products finds the same ones. Prices run from 1.00 to
    // 200.00 and the cost is 40 to 90 % of them, cut to the cent: 1999 at 55 % gives 1099.
    for (int p = 1; p <= o.produtos; ++p) {
        const qint64 preco = faixa(100, 20000);
        produtos.push_back({preco, preco * faixa(40, 90) / 100});
    }
    // The customers come after the ones the database already has (a new shop's walk-in customer among
    // them), and the sales pick among the new ones.
    int baseClientes = 0;
    // Without the registers the base stays 0 and the sales use customers 1 to o.clientes, which
    // should then exist already. With a highest code of 1 and 50 new customers, the new ones are 2
    // to 51.
    if (o.cadastros) {
        PGresult* m = PQexec(conn, "SELECT COALESCE(MAX(codigo), 0) FROM clientes");
        if (PQresultStatus(m) != PGRES_TUPLES_OK) {
            const std::string erro = PQerrorMessage(conn);
            PQclear(m);
            throw std::runtime_error(erro);
        }
        baseClientes = std::atoi(PQgetvalue(m, 0, 0));
        PQclear(m);
        CopiaGerador cli(conn, "COPY clientes (codigo, nome) FROM STDIN");
        for (int c = baseClientes + 1; c <= baseClientes + o.clientes; ++c)
            cli.linha({std::to_string(c), "CLIENTE " + std::to_string(c)});
        cli.fim();
        // Sellers and products, unlike the customers, are numbered from 1 whatever the tables
        // hold, because the sales below refer to them by those codes.
        CopiaGerador ven(conn, "COPY vendedores (codigo, nome) FROM STDIN");
        for (int v = 1; v <= o.vendedores; ++v) ven.linha({std::to_string(v), "VENDEDOR " + std::to_string(v)});
        ven.fim();
        CopiaGerador pro(conn, "COPY produtos (codigo, nome, un, custo, preco_vista, estoque) FROM STDIN");
        // The stock is drawn from the main stream, so the same seed gives other sales with
        // `cadastros` than without it.
        for (int p = 1; p <= o.produtos; ++p)
            pro.linha({std::to_string(p), "PRODUTO " + std::to_string(p), "UN", centavos(produtos[size_t(p - 1)].custo),
                       centavos(produtos[size_t(p - 1)].preco), std::to_string(faixa(0, 500))});
        pro.fim();
    }

    // The cards' brands and kinds and the cheques come from a stream of their own: the sales, items and
    // movements stay those of the seed as they were before these were drawn.
    std::mt19937 rndPagamento(o.semente * 2654435761u + 1u);
    auto faixaPagamento = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rndPagamento); };
    // brand, kind (D debit, C credit), credit kind (V single, P instalments), anticipated; 'E' is a brand
    // outside the rate table
    struct Cartao {
        std::string bandeira, tipo, credito;
        bool antecipado;
    };
    // One card in three is debit; of the credit ones, one in three is in instalments, and one in
    // six of the rest is anticipated. The conditions skip draws that do not apply: a debit card
    // uses two, instalments three, a single credit four.
    auto sortearCartao = [&] {
        static const char* const bandeiras[] = {"V", "M", "O", "E"};
        Cartao c{bandeiras[faixaPagamento(0, 3)], faixaPagamento(0, 2) == 0 ? "D" : "C", "", false};
        if (c.tipo == "C") {
            c.credito = faixaPagamento(0, 2) == 0 ? "P" : "V";
            c.antecipado = c.credito == "V" && faixaPagamento(0, 5) == 0;
        }
        return c;
    };
    auto descricaoCartao = [](const Cartao& c) {
        return "CARTAO " + c.bandeira + (c.tipo == "D" ? " DEBITO" : c.credito == "P" ? " PARCELADO" : " CREDITO");
    };
    // a total in n parts, the cents left over on the last
    auto partes = [](qint64 total, int n) {
        // Integer division cuts each part and the last takes the difference, so the parts add up
        // to the total exactly: 1000 in 3 gives 333, 333 and 334. `n` must be at least 1.
        std::vector<qint64> r(size_t(n), total / n);
        r.back() += total - (total / n) * n;
        return r;
    };
    struct Parcela {
        int numero;
        QDate vencimento;
        qint64 valor;
    };
    struct Cheque {
        int numero;
        QDate vencimento;
        qint64 valor;
        bool baixado;
    };
    std::vector<Parcela> parcelas;
    std::vector<Cheque> cheques;

    // From here to v1.fim() the connection is in COPY mode, so the loop may only write sales and
    // fill the vectors.
    CopiaGerador v1(conn, "COPY vendas1 (numero, emissao, tipo, np, documento, codigo_cliente, nome_cliente, codigo_vendedor, "
                          "nome_vendedor, sub_total, desconto, total, dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros, "
                          "vale_compra, troco, lancado, xml_cancelado, numero_cfe, nome_usuario, tipo_cartao, tipo_cartao_credito, "
                          "descricao_cartao, bandeira, antecipacao) FROM STDIN");
    struct Item {
        int produto;
        qint64 qtdMil;  // thousandths
        qint64 desconto;
        qint64 total;
        bool devolvido, estornado;
    };
    std::vector<std::pair<int, std::vector<Item>>> itensDasVendas;
    // Repeating "P" weighs the draw: three sales in six get it, and one in six each of the others.
    const char* modos[] = {"P", "P", "P", "S", "N", "C"};
    for (int i = 0; i < o.vendas; ++i) {
        const int numero = o.primeiroNumero + i;
        // Needs o.dias of at least 1, or the range would be empty.
        const QDate emissao = o.inicio.addDays(faixa(0, o.dias - 1));
        std::vector<Item> itens;
        const int n = faixa(1, 5);
        qint64 total = 0, descontos = 0;
        for (int k = 0; k < n; ++k) {
            // One item in four has a fractional quantity, from 0.100 to 5.000; the others are 1 to
            // 4 whole units. One in 30 is marked returned and one in 40 reversed.
            Item it{faixa(1, o.produtos), faixa(0, 3) == 0 ? faixa(100, 5000) : qint64(faixa(1, 4)) * 1000, 0, 0, faixa(0, 29) == 0,
                    faixa(0, 39) == 0};
            // Cents times thousandths, rounded to the nearest cent by the added 500: 1999 x 1250
            // gives 2498750, plus 500 and divided by 1000 is 2499.
            const qint64 bruto = (produtos[size_t(it.produto - 1)].preco * it.qtdMil + 500) / 1000;
            // One item in five has a discount of 1 to 10 %, cut to the cent: 7 % of 2499 is 174,
            // which leaves 2325.
            it.desconto = faixa(0, 4) == 0 ? bruto * faixa(1, 10) / 100 : 0;
            it.total = bruto - it.desconto;
            // Returned and reversed items count in the sale's total as well.
            total += it.total;
            descontos += it.desconto;
            itens.push_back(it);
        }
        // every payment kind: the whole total in one or two of them, cash with change
        qint64 dinheiro = 0, cheque_bom = 0, cheque_pre = 0, cartao = 0, ticket = 0, outros = 0, vale = 0, troco = 0;
        const int forma = faixa(0, 7);
        qint64 resto = total;
        if (forma == 7) {  // split: cash and card
            // The odd cent goes to the cash: 2325 splits into 1162 by card and 1163 in cash.
            cartao = total / 2;
            resto = total - cartao;
        }
        switch (forma) {
        case 0:
        // The change is added to the cash handed over, so cash less change is what was due: 1163
        // with 500 of change is written as 1663. One cash sale in three skips the draw and has
        // none.
        case 7: troco = faixa(0, 2) ? faixa(0, 5000) : 0; dinheiro = resto + troco; break;
        case 1: cartao = resto; break;
        case 2: cheque_bom = resto; break;
        case 3: cheque_pre = resto; break;
        case 4: ticket = resto; break;
        case 5: outros = resto; break;
        default: vale = resto; break;
        }
        const std::string np = modos[faixa(0, 5)];
        const bool lancado = faixa(0, 14) != 0;
        // The draw happens only for a mode other than "P", where one sale in twenty is cancelled.
        const bool cancelado = np != "P" && faixa(0, 19) == 0;
        const int cliente = faixa(baseClientes + 1, baseClientes + o.clientes), vendedor = faixa(1, o.vendedores);
        std::optional<Cartao> dadosCartao;
        // With no card part dadosCartao stays empty, and its columns are written as null, the
        // anticipation as 'N'.
        if (cartao > 0) {
            dadosCartao = sortearCartao();
            if (dadosCartao->credito == "P") {
                const int n = faixaPagamento(2, 4);
                const std::vector<qint64> valores = partes(cartao, n);
                for (int k = 0; k < n; ++k) parcelas.push_back({numero, emissao.addDays(30 * (k + 1)), valores[size_t(k)]});
            }
        }
        // pre-dated cheques in one to three parts a month apart, a cheque "bom" on the sale's day;
        // about half of those already due cleared on their day
        for (const auto& [valor, preDatado] : {std::pair{cheque_pre, true}, std::pair{cheque_bom, false}}) {
            // An unused kind is left before any draw, so it takes nothing from the payment stream.
            if (valor <= 0) continue;
            const int n = preDatado ? faixaPagamento(1, 3) : 1;
            const std::vector<qint64> valores = partes(valor, n);
            for (int k = 0; k < n; ++k) {
                const QDate vencimento = preDatado ? emissao.addDays(30 * (k + 1)) : emissao;
                // The flag only makes the cheque a candidate for clearing; its due date decides
                // when vendas5 is written.
                cheques.push_back({numero, vencimento, valores[size_t(k)], faixaPagamento(0, 1) == 0});
            }
        }
        // The subtotal is the gross value, net total plus discounts, so subtotal less discount
        // equals total. Three more draws of the main stream come from this loop's last lines: the
        // cancellation where it applies, the type here and the user.
        v1.linha({std::to_string(numero), data(emissao), faixa(0, 2) ? "V" : "P", np, std::to_string(numero), std::to_string(cliente),
                  "CLIENTE " + std::to_string(cliente), std::to_string(vendedor), "VENDEDOR " + std::to_string(vendedor),
                  centavos(total + descontos), centavos(descontos), centavos(total), centavos(dinheiro), centavos(cheque_bom),
                  centavos(cheque_pre), centavos(cartao), centavos(ticket), centavos(outros), centavos(vale), centavos(troco),
                  lancado ? "S" : "N", cancelado ? "<cancelamento/>" : kNulo, np == "S" ? std::to_string(100000 + numero) : kNulo,
                  "USUARIO " + std::to_string(faixa(1, 3)), dadosCartao ? dadosCartao->tipo : kNulo,
                  dadosCartao && !dadosCartao->credito.empty() ? dadosCartao->credito : kNulo,
                  dadosCartao ? descricaoCartao(*dadosCartao) : kNulo, dadosCartao ? dadosCartao->bandeira : kNulo,
                  dadosCartao && dadosCartao->antecipado ? "S" : "N"});
        itensDasVendas.emplace_back(numero, std::move(itens));
        ++resumo.vendas;
    }
    v1.fim();

    CopiaGerador v2(conn, "COPY vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, custo_un, desconto, "
                          "devolvido, estornado, cfop) FROM STDIN");
    // The items go out in the order of the sales, with the price and cost drawn at the start, so
    // the lines agree with the header's totals.
    for (const auto& [numero, itens] : itensDasVendas)
        for (const Item& it : itens) {
            const Produto& p = produtos[size_t(it.produto - 1)];
            char qtd[32];
            // Thousandths as text with three decimals: 1250 becomes "1.250".
            std::snprintf(qtd, sizeof qtd, "%lld.%03lld", static_cast<long long>(it.qtdMil / 1000), static_cast<long long>(it.qtdMil % 1000));
            v2.linha({std::to_string(numero), std::to_string(it.produto), "PRODUTO " + std::to_string(it.produto), "UN", centavos(p.preco), qtd,
                      centavos(it.total), centavos(p.custo), centavos(it.desconto), it.devolvido ? "S" : "N", it.estornado ? "S" : "N",
                      it.produto % 3 == 0 ? "5405" : "5102"});
            ++resumo.itens;
        }
    v2.fim();

    CopiaGerador v4(conn, "COPY vendas4 (numero, vencimento, valor) FROM STDIN");
    for (const Parcela& p : parcelas) v4.linha({std::to_string(p.numero), data(p.vencimento), centavos(p.valor)});
    v4.fim();
    resumo.parcelas = int(parcelas.size());
    CopiaGerador v5(conn, "COPY vendas5 (numero, vencimento, valor, numero_banco, agencia, nome_banco, numero_conta, numero_cheque, "
                          "titular, baixa, data_baixa) FROM STDIN");
    int numeroCheque = 0;
    for (const Cheque& c : cheques) {
        // The period's last day is o.inicio plus o.dias - 1: with 30 days from the 1st, a cheque
        // due on the 30th may be cleared and one due on the 31st stays open.
        const bool baixado = c.baixado && c.vencimento <= o.inicio.addDays(o.dias - 1);
        // numeroCheque grows in the middle of the list, after the bank fields have used it: the
        // first cheque has bank 1 and number 500001, the sixth bank 1 again.
        v5.linha({std::to_string(c.numero), data(c.vencimento), centavos(c.valor), std::to_string(1 + numeroCheque % 5), "1234",
                  "BANCO " + std::to_string(1 + numeroCheque % 5), std::to_string(10000 + c.numero), std::to_string(500000 + ++numeroCheque),
                  "TITULAR " + std::to_string(c.numero), baixado ? "S" : "N", baixado ? data(c.vencimento) : kNulo});
    }
    v5.fim();
    resumo.cheques = int(cheques.size());

    // the movements continue after those the table has: their instalments are keyed by lancamento
    PGresult* ultimo = PQexec(conn, "SELECT COALESCE(MAX(lancamento), 0) FROM caimov1");
    // Kept as the server's own digits, so it can be joined to the text of the INSERT below, where
    // it limits the instalments to the movements of this run.
    const std::string antes = PQresultStatus(ultimo) == PGRES_TUPLES_OK && PQntuples(ultimo) == 1 ? PQgetvalue(ultimo, 0, 0) : "0";
    PQclear(ultimo);
    CopiaGerador cx(conn, "COPY caimov1 (numero, data, operacao, codigo_cliente, nome_cliente, total, dinheiro, cheque_bom, cheque_pre, "
                          "cartao, ticket, outros, troco, desconto, estornado, historico, turno, codigo_usuario, nome_usuario, "
                          "tipo_cartao, tipo_cartao_credito, descricao_cartao, bandeira, antecipacao) FROM STDIN");
    for (int i = 0; i < o.recebimentos + o.sangrias; ++i) {
        // One loop makes both kinds, the receipts first and the withdrawals after them.
        const bool sangria = i >= o.recebimentos;
        const qint64 total = faixa(500, 50000);
        const int cliente = faixa(baseClientes + 1, baseClientes + o.clientes);
        // Customer and kind are drawn for a withdrawal too, though its row has no customer and is
        // all cash.
        const int kind = faixa(0, 2);
        const std::optional<Cartao> dadosCartao = kind == 1 && !sangria ? std::optional<Cartao>(sortearCartao()) : std::nullopt;
        cx.linha({std::to_string(faixa(1, 2)), data(o.inicio.addDays(faixa(0, o.dias - 1))), sangria ? "G" : "R",
                  sangria ? kNulo : std::to_string(cliente), sangria ? kNulo : "CLIENTE " + std::to_string(cliente), centavos(total),
                  centavos(kind == 0 || sangria ? total : 0), "0.00", "0.00", centavos(kind == 1 && !sangria ? total : 0),
                  centavos(kind == 2 && !sangria ? total : 0), "0.00", "0.00", "0.00", faixa(0, 9) == 0 ? "S" : "N",
                  sangria ? "SANGRIA" : "RECEBIMENTO", std::to_string(faixa(1, 2)), "1", "USUARIO 1", dadosCartao ? dadosCartao->tipo : kNulo,
                  dadosCartao && !dadosCartao->credito.empty() ? dadosCartao->credito : kNulo,
                  dadosCartao ? descricaoCartao(*dadosCartao) : kNulo, dadosCartao ? dadosCartao->bandeira : kNulo,
                  dadosCartao && dadosCartao->antecipado ? "S" : "N"});
        ++resumo.movimentos;
    }
    cx.fim();
    // a receipt by card in instalments: two to four a month apart, the cents left over on the last
    const std::string parcelasRecebimentos =
        "INSERT INTO caimov4 (lancamento, vencimento, valor) SELECT c.lancamento, c.data + 30 * k, "
        "CASE WHEN k = n THEN c.cartao - TRUNC(c.cartao / n, 2) * (n - 1) ELSE TRUNC(c.cartao / n, 2) END "
        "FROM (SELECT lancamento, data, cartao, 2 + lancamento % 3 AS n FROM caimov1 WHERE lancamento > " + antes +
        " AND tipo_cartao_credito = 'P') c CROSS JOIN LATERAL generate_series(1, c.n) k";
    // The database numbers the movements itself, so their instalments are derived there
    // afterwards. Movement 7 has 2 + 7 % 3 = 3 parts, and 100.00 becomes 33.33, 33.33 and 33.34.
    PGresult* ins = PQexec(conn, parcelasRecebimentos.c_str());
    const bool inseriu = PQresultStatus(ins) == PGRES_COMMAND_OK;
    // The message belongs to the result, so it is copied before PQclear.
    const std::string erro = PQresultErrorMessage(ins);
    // PQcmdTuples gives the inserted rows as text; they add to the sales' instalments in the same
    // counter.
    resumo.parcelas += inseriu ? std::atoi(PQcmdTuples(ins)) : 0;
    PQclear(ins);
    if (!inseriu) throw std::runtime_error(erro);
    // open receivables as a sale on instalments writes them: one row an instalment, "k/n", a month
    // apart, the cents left over on the last; drawn from a stream of their own, so the rows above stay
    // those of the seed
    if (o.receber > 0) {
        // The multiplier and the offset set the three streams apart even for seed 0, which gives 1
        // for the payments and 7 here.
        std::mt19937 rndReceber(o.semente * 40503u + 7u);
        auto faixaReceber = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rndReceber); };
        CopiaGerador rec(conn, "COPY receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, abc, valor, recebido, "
                               "historico, possui_nota) FROM STDIN");
        for (int i = 0; i < o.receber; ++i) {
            const int cliente = faixaReceber(baseClientes + 1, baseClientes + o.clientes);
            const QDate emissao = o.inicio.addDays(faixaReceber(0, o.dias - 1));
            const int n = faixaReceber(1, 3);
            const std::vector<qint64> valores = partes(faixaReceber(1000, 80000), n);
            // Numbered on from the last sale of the run, so no document coincides with one of its
            // sales: first number 1 and 100 sales make the first document 101.
            const std::string documento = std::to_string(o.primeiroNumero + o.vendas + i);
            for (int k = 0; k < n; ++k) {
                rec.linha({std::to_string(cliente), "CLIENTE " + std::to_string(cliente), data(emissao), data(emissao.addDays(30 * (k + 1))),
                           documento, std::to_string(k + 1) + "/" + std::to_string(n), centavos(valores[size_t(k)]), "N",
                           "VENDA A PRAZO", "N"});
                // Counts rows, not documents: one in three parts adds 3.
                ++resumo.receber;
            }
        }
        rec.fim();
    }
    // the serial columns continue after the rows given
    PGresult* r = PQexec(conn, "SELECT setval(pg_get_serial_sequence('vendas1', 'numero'), (SELECT MAX(numero) FROM vendas1))");
    // The sales came with explicit numbers, which leave the sequence where it was; after the
    // setval the next default number is one above the highest in vendas1.
    PQclear(r);
    return resumo;
}

}  // namespace qvrtest
