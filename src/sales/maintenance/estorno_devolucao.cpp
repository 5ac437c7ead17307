/*
 * Undoes a product return on a sale in two passes over the same reads. LerEstornoDevolucao gathers
 * the sale, the returned rows with their lots, grid cells and kit components, the refunds, the
 * customers' balances and the instalment plan, and stops at the first reason to refuse.
 * EstornarDevolucao calls it without locks, asks the attendant, then calls it again with locks
 * inside a transaction and goes on only if assinatura came out the same. From that locked state it
 * reverses credit, refund, instalments and row marks item by item, then settles the credit record,
 * the stock and the sale's totals once for them all.
 */
#include "sales/maintenance/estorno_devolucao.h"

#include "cash/contexto_caixa.h"
#include "products/estoque.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"

namespace UFuncoesVendas {

namespace {

// Decodes the literal as UTF-8, which the accented messages need; a Latin-1 conversion would
// garble them.
QString Ed(const char* t) { return QString::fromUtf8(t); }
// For the log text only: amounts bound to SQL go through toString(4), which keeps four decimals.
QString FmtEd(Currency v) { return v.toStringBR(2, true); }
// Numbers are bound as text, so the queries cast the placeholder back, as in $1::integer.
QString NEd(qint64 n) { return QString::number(n); }

}  // namespace

// Returns at the first refusal with erro set, leaving the fields not reached yet empty, so a
// caller has to look at erro before using the rest. Both passes run this same code and bloquear
// only adds the lock clauses, which keeps their signatures comparable.
EstadoEstornoDevolucao LerEstornoDevolucao(QSqlDatabase db, int numero, qint64 pk, const QDate& hoje, bool bloquear)
{
    EstadoEstornoDevolucao e;
    // Empty in the first pass: the attendant's answer is still to come, and no row should stay
    // locked while a question is on the screen.
    const QString trava = bloquear ? Ed(" FOR UPDATE") : QString();
    const pgdireto::Valor n = NEd(numero);
    // The sale's header is locked before its rows. gravar in itens_abertos.cpp takes the locks in
    // the same order, so the two wait for each other at the header instead of deadlocking halfway.
    e.venda = Registro::Primeiro(db, Ed("SELECT numero, lancado, COALESCE(tipo, 'V') AS tipo, emissao, codigo_cliente, "
                                        "nome_cliente, documento, numero_protocolo FROM vendas1 WHERE numero = $1::integer") +
                                         trava,
                                 {n}, &e.assinatura);
    // a sale reversed since the window opened gave its goods and instalments back already: the
    // return's reversal would take the goods out of stock again and bring instalments back
    if (e.venda.Texto(Ed("lancado")).trimmed().toUpper() != QLatin1String("S")) {
        e.erro = Ed("Somente uma venda lançada permite estornar a devolução, verifique!");
        return e;
    }
    // a row keeps the code of the credit record of an earlier return after its reversal: the record
    // is the row's own return's only when that return made credit; held, as the register's reversal
    // of its refund holds it
    const Registro atual = Registro::Primeiro(db,
                                              Ed("SELECT pk, devolvido, COALESCE(estornado, 'N') AS estornado, CASE WHEN "
                                                 "COALESCE(credito_compra_gerado, 0) > 0 THEN COALESCE(codigo_credito_pdv, 0) "
                                                 "ELSE 0 END AS codigo_credito_pdv FROM vendas2 WHERE pk = $1::integer AND "
                                                 "numero = $2::integer") +
                                                  trava,
                                              {NEd(pk), n});
    // A pk that belongs to another sale finds no row and is refused like a product that was not
    // returned.
    if (!atual.Existe() || atual.Texto(Ed("devolvido")).trimmed().toUpper() != QLatin1String("S")) {
        // EstornarDevolucao tests for the first words of this message and then leaves without a
        // question or a message. The other refusals begin differently and are shown, so rewording
        // any of them can change what the user sees.
        e.erro = Ed("Este produto não está devolvido, verifique!");
        return e;
    }
    // its refund reversed at the register, the returned row stays marked returned while the goods went
    // out of stock again and back onto the sale (on this row's sibling or a new row): reversed again
    // here they would leave the stock twice and stand twice on the sale
    if (atual.Texto(Ed("estornado")).trimmed().toUpper() == QLatin1String("S")) {
        e.erro = Ed("A devolução deste produto já foi estornada no caixa (Estorno De Lançamento): ele já voltou à venda, "
                    "verifique!");
        return e;
    }
    // With this parameter off the credit record is left alone and the reversal covers just the row
    // asked for, even when that row carries a record's code.
    e.controlarCredito = UFuncoesCaixa::LinhaParametros::Ler(Ed("parametros_caixa"), db).Logico(Ed("controlar_credito_pdv"));
    // One column list for both ways of picking the rows, so the code after it treats a single row
    // and a whole credit record alike.
    const QString colunas = Ed("SELECT pk, codigo_produto, nome_produto, qtd, qtd_devolvida, data_devolucao, "
                               "COALESCE(valor_total, 0) AS valor_total, COALESCE(tipo, 'P') AS tipo, "
                               "COALESCE(credito_compra_gerado, 0) AS credito_compra_gerado, "
                               "COALESCE(codigo_cliente_credito_gerado, 0) AS codigo_cliente_credito_gerado, "
                               "COALESCE(credito_cartao_gerado, 0) AS credito_cartao_gerado, "
                               "COALESCE(codigo_credito_pdv, 0) AS codigo_credito_pdv FROM vendas2 ");
    // A credit record is reversed whole. If rows 11, 12 and 13 were returned into record 7, asking
    // for row 12 loads all three.
    if (e.controlarCredito && atual.Inteiro(Ed("codigo_credito_pdv")) > 0) {
        e.creditoPdv = static_cast<int>(atual.Inteiro(Ed("codigo_credito_pdv")));
        // The filters repeat the conditions the requested row has just met, so rows of the record
        // that were reversed before stay out. The order by pk gives both passes the same sequence,
        // which the signature comparison relies on.
        e.itens = Registro::Ler(db, colunas + Ed("WHERE numero = $1::integer AND devolvido = 'S' AND codigo_credito_pdv = "
                                                 "$2::integer AND COALESCE(credito_compra_gerado, 0) > 0 AND "
                                                 "COALESCE(estornado, 'N') <> 'S' ORDER BY pk") + trava,
                                {n, NEd(e.creditoPdv)}, &e.assinatura);
        const Registro c = Registro::Primeiro(db, Ed("SELECT utilizado, estornado FROM credito_pdv WHERE codigo = $1::integer") +
                                                      trava,
                                              {NEd(e.creditoPdv)}, &e.assinatura);
        if (c.Logico(Ed("utilizado"))) {
            e.erro = Ed("O crédito gerado dessa Devolução ja foi utilizado, Impossivel estornar Devolução");
            return e;
        }
    } else {
        // The sale needs no filter here, since the row was found above under this same numero.
        e.itens = Registro::Ler(db, colunas + Ed("WHERE pk = $1::integer AND devolvido = 'S'") + trava, {NEd(pk)}, &e.assinatura);
    }
    // Summed per customer because each balance has to cover all of that customer's rows together.
    // With credits of 30.00 and 20.00 for one customer and a balance of 40.00, each row alone
    // would pass, but the sum of 50.00 is refused.
    std::map<int, Currency> creditos;
    for (const Registro& i : e.itens) {
        const qint64 ipk = i.Inteiro(Ed("pk"));
        const pgdireto::Valor p = NEd(ipk);
        // Every item gets an entry here and in the two maps below, with an empty list when it has
        // no such rows. The at(pk) calls in EstornarDevolucao depend on that, as at throws on a
        // missing key.
        e.lotes[ipk] = Registro::Ler(db, Ed("SELECT lote_pk, qtd FROM vendas_lote WHERE vendas2_pk = $1::integer ORDER BY pk") +
                                             trava,
                                     {p}, &e.assinatura);
        e.grades[ipk] = Registro::Ler(db, Ed("SELECT codigo_cor, codigo_tamanho, qtd FROM vendas_grade WHERE vendas2_pk = "
                                             "$1::integer ORDER BY pk") + trava,
                                      {p}, &e.assinatura);
        e.kits[ipk] = Registro::Ler(db, Ed("SELECT codigo_produto, qtd FROM vendas2_kit WHERE vendas2_pk = $1::integer ORDER "
                                           "BY pk") + trava,
                                    {p}, &e.assinatura);
        // Only a refund still standing counts. An item without one gets no entry in reembolsos and
        // skips the day and register checks.
        const Registro mov = Registro::Primeiro(db, Ed("SELECT lancamento, numero, data, total FROM caimov1 WHERE numero_venda = "
                                                       "$1::integer AND operacao = 'D' AND estornado = 'N' AND "
                                                       "numero_venda_produto = $2::integer ORDER BY lancamento") + trava,
                                                {n, p}, &e.assinatura);
        if (mov.Existe()) {
            // A refund can be reversed only on the day it was booked, since its movement belongs
            // to that day's cash.
            if (mov.Data(Ed("data")) != hoje) {
                e.erro = Ed("Data da devolução Diferente da data atual, impossível efetuar o estorno!");
                return e;
            }
            // the refund's register, held open until the commit: a closing counted the refund already
            const Registro reg = Registro::Primeiro(db, Ed("SELECT fechado FROM caixa WHERE numero = $1::integer") +
                                                            (bloquear ? Ed(" FOR SHARE") : QString()),
                                                    {mov.Texto(Ed("numero"))}, &e.assinatura);
            // Anything other than 'N' refuses. FOR SHARE lets several reversals hold the same
            // register row at once, while an update of that row has to wait for them.
            if (reg.Texto(Ed("fechado")).trimmed().toUpper() != QLatin1String("N")) {
                e.erro = Ed("O caixa da devolução já foi fechado, impossível efetuar o estorno!");
                return e;
            }
            e.reembolsos[ipk] = mov;
        }
        if (i.Moeda(Ed("credito_compra_gerado")) > Currency())
            creditos[static_cast<int>(i.Inteiro(Ed("codigo_cliente_credito_gerado")))] += i.Moeda(Ed("credito_compra_gerado"));
    }
    // The map goes through the customers by ascending code, so two reversals that touch the same
    // customers lock them in the same order.
    for (const auto& [cliente, credito] : creditos) {
        const Currency saldo = Registro::Primeiro(db, Ed("SELECT COALESCE(credito_compra, 0) AS credito_compra FROM clientes "
                                                         "WHERE codigo = $1::integer") + trava,
                                                  {NEd(cliente)}, &e.assinatura)
                                   .Moeda(Ed("credito_compra"));
        e.saldos[cliente] = saldo;
        // the goods would come back while the customer keeps the credit
        if (saldo < credito) {
            e.erro = Ed("O saldo de crédito do cliente é menor que o crédito gerado nessa Devolução, impossível estornar "
                        "Devolução!");
            return e;
        }
    }
    // Only a sale of tipo 'P' gets a plan; otherwise plano stays empty and the instalment step is
    // skipped. The left join keeps plan rows whose receivable is gone, and their null lancamento
    // is how the caller recognises them. The lock names v3 alone because PostgreSQL refuses FOR
    // UPDATE on the nullable side of an outer join.
    if (e.venda.Texto(Ed("tipo")).trimmed().toUpper() == QLatin1String("P"))
        e.plano = Registro::Ler(db, Ed("SELECT v3.pk, v3.vencimento, COALESCE(v3.valor, 0) AS valor, v3.receber, r.lancamento, "
                                       "r.valor AS valor_receber, r.recebido, r.valor_recebido, g.linha AS guardada, "
                                       // received in full since the return: the return closes an instalment only
                                       // at the part received before it, on that part's day
                                       "(r.recebido = 'S' AND g.linha IS NOT NULL AND (r.valor_recebido IS DISTINCT "
                                       "FROM (g.linha::jsonb ->> 'valor_t_parc')::numeric OR r.data_recebimento IS "
                                       "DISTINCT FROM (g.linha::jsonb ->> 'data_parc')::date)) AS recebida_depois FROM "
                                       "vendas3 v3 LEFT JOIN receber r ON r.lancamento = v3.receber LEFT JOIN LATERAL "
                                       "(SELECT linha FROM receber_devolucao WHERE lancamento = v3.receber ORDER BY pk DESC "
                                       "LIMIT 1) g ON true WHERE v3.numero = $1::integer ORDER BY v3.pk") +
                                        (bloquear ? Ed(" FOR UPDATE OF v3") : QString()),
                                {n}, &e.assinatura);
    return e;
}

// A result that is neither done nor carries a message means that the attendant said no or that the
// row was not a returned one.
ResultadoEstornoDevolucao EstornarDevolucao(QSqlDatabase db, const PedidoEstornoDevolucao& pedido, AtendenteDevolucao& at)
{
    ResultadoEstornoDevolucao res;
    try {
        // Taken once, so both reads, the reversal date and the stock movement share one day even
        // if midnight passes while the question is open.
        const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
        const EstadoEstornoDevolucao lido = LerEstornoDevolucao(db, pedido.numero, pedido.pk, hoje, false);
        if (!lido.erro.isEmpty() && lido.itens.empty() && lido.erro.startsWith(Ed("Este produto"))) return res;
        // The question comes before a refusal found by the first read is shown: the attendant
        // confirms, then learns the reason.
        if (!at.Pergunta(Ed("Deseja estornar esta devolução?"))) return res;
        if (!lido.erro.isEmpty()) {
            res.mensagem = lido.erro;
            return res;
        }
        sql::PrepararAuditoria(db);
        // a reversal whose commit's answer was lost is asked for by its transaction's number: told
        // failed, it would be tried again and refused over its own work
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            // Read again because the first state may be stale by the time the attendant answers.
            // The writes below take their values from e; lido only lends its signature.
            const EstadoEstornoDevolucao e = LerEstornoDevolucao(db, pedido.numero, pedido.pk, hoje, true);
            if (!e.erro.isEmpty()) throw EVenda(e.erro);
            // Refuses even when the new state would pass the checks by itself, because the
            // attendant confirmed something else.
            if (e.assinatura != lido.assinatura)
                throw EVenda(Ed("A devolução foi alterada por outra estação; nada foi estornado. Refaça o estorno!"));
            const QString numero = NEd(pedido.numero);
            const Registro& v = e.venda;
            // Declared inside the lambda, so the totals start from zero each time it runs.
            Currency restaurar, reembolsos, voltaTotal, creditoCartao;
            // what the items' returns took from the instalments: their values but the credits and the
            // refunds, of every item of the record before the instalments are given back
            for (const Registro& i : e.itens) {
                // A row worth 100.00 that gave 30.00 as credit and 20.00 as a refund took 50.00
                // from the instalments, and that is what restaurar gains from it.
                restaurar += i.Moeda(Ed("valor_total"));
                if (i.Moeda(Ed("credito_compra_gerado")) > Currency()) restaurar -= i.Moeda(Ed("credito_compra_gerado"));
                const auto mov = e.reembolsos.find(i.Inteiro(Ed("pk")));
                if (mov != e.reembolsos.end()) restaurar -= mov->second.Moeda(Ed("total"));
                // Later taken off the header's credito_compra_gerado. GREATEST stops that at zero
                // and NULLIF turns the zero into null: 50.00 less 50.00 leaves null.
                creditoCartao += i.Moeda(Ed("credito_cartao_gerado"));
            }
            // The return day and the head of the log text come from the lowest pk, so the rows of
            // one credit record are taken to share one return day.
            const Registro& primeiro = e.itens.front();
            // the return took the instalments it used up off the sale's total when it ran on the sale's
            // day, whatever day the reversal runs
            const bool mesmoDia = primeiro.Data(Ed("data_devolucao")) == v.Data(Ed("emissao"));
            // Grows through the whole loop and is logged once per item, so the last item's log row
            // tells of the whole reversal.
            QString texto = Ed("-ESTORNO DEVOLUÇÃO DE PRODUTO-\r\nPK/CÓDIGO/PRODUTO/QTD/QTD DEVOLVIDA/DATA DEVOLUÇÃO\r\n") +
                            primeiro.Texto(Ed("pk")) + Ed("/") + primeiro.Texto(Ed("codigo_produto")) + Ed("/") +
                            primeiro.Texto(Ed("nome_produto")) + Ed("/") + FmtEd(primeiro.Moeda(Ed("qtd"))) + Ed("/") +
                            FmtEd(primeiro.Moeda(Ed("qtd_devolvida"))) + Ed("/") +
                            primeiro.Data(Ed("data_devolucao")).toString(Ed("dd/MM/yyyy")) + Ed("\r\n");
            // Filled item by item and handed to the stock service in one call after the loop.
            std::vector<UFuncoesProdutos::ItemBaixa> estoque;
            // restaurar already holds the sum of all items, so the plan is walked once, during the
            // first item; a second walk would work from instalments already given back.
            bool parcelasFeitas = false;
            for (const Registro& i : e.itens) {
                const qint64 pk = i.Inteiro(Ed("pk"));
                const Currency credito = i.Moeda(Ed("credito_compra_gerado"));
                if (credito > Currency()) {
                    // Subtracted in SQL from the row's current value. The locked read checked that
                    // the balance covers the sum of these credits, so several items of one
                    // customer cannot take it below zero.
                    pgdireto::Executa(db, Ed("UPDATE clientes SET credito_compra = credito_compra - $2::numeric WHERE codigo = "
                                             "$1::integer"),
                                      {i.Texto(Ed("codigo_cliente_credito_gerado")), credito.toString(4)});
                    texto += Ed("RETIRA O CRÉDITO GERADO NO VALOR DE R$ ") + FmtEd(credito) + Ed("\r\n");
                }
                const auto mov = e.reembolsos.find(pk);
                if (mov != e.reembolsos.end()) {
                    pgdireto::Executa(db, Ed("UPDATE caimov1 SET estornado = 'S' WHERE lancamento = $1::integer"),
                                      {mov->second.Texto(Ed("lancamento"))});
                    // Goes back on both total and sub_total of the sale, whereas voltaTotal goes
                    // back on total alone.
                    reembolsos += mov->second.Moeda(Ed("total"));
                    texto += Ed("ESTORNA A DEVOLUÇÃO NO VALOR DE R$ ") + FmtEd(mov->second.Moeda(Ed("total"))) + Ed("\r\n");
                }
                // the instalments the return lowered or removed, up to what it took from them
                if (!parcelasFeitas && !e.plano.empty()) {
                    parcelasFeitas = true;
                    // Names instalments by their place in the plan, counting those left unchanged
                    // too: the third row is C even if A and B needed nothing.
                    QChar letra = u'A';
                    for (const Registro& p : e.plano) {
                        const Currency valorPlano = p.Moeda(Ed("valor"));
                        // Instalments past this point keep their present values. When credits and
                        // refunds covered the whole return, the walk ends here at the first row.
                        if (restaurar <= Currency()) break;
                        // No receivable behind the plan row means that the return removed it. One
                        // that is still there but below the plan's value was lowered or closed,
                        // and one at the plan's value needs nothing.
                        if (p.Nulo(Ed("lancamento"))) {
                            // Gives back at most the planned value and carries the rest on. With
                            // 50.00 to restore and instalments of 30.00, the first gets 30.00 and
                            // the second 20.00.
                            const Currency valor = std::min(valorPlano, restaurar);
                            restaurar -= valor;
                            if (mesmoDia) voltaTotal += valor;
                            qint64 lanc = 0;
                            // In the jsonb concatenation the right side wins, so valor is replaced
                            // and the other kept fields stay. SELECT * supplies every column, so
                            // one that is absent from the kept JSON is inserted as null and its
                            // default does not apply.
                            if (!p.Nulo(Ed("guardada"))) {
                                // the instalment the return deleted, as it was, at the value given back
                                lanc = Registro::Primeiro(
                                           db, Ed("INSERT INTO receber SELECT * FROM jsonb_populate_record(NULL::receber, "
                                                  "$1::jsonb || jsonb_build_object('valor', $2::numeric)) RETURNING "
                                                  "lancamento"),
                                           {p.Texto(Ed("guardada")), valor.toString(4)})
                                           .Inteiro(Ed("lancamento"));
                            } else {
                                // Without a kept row the receivable is rebuilt from the sale and
                                // the plan. It gets a key of its own and starts unreceived.
                                lanc = Registro::Primeiro(
                                           db, Ed("INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, "
                                                  "vencimento, documento, documento_vendas, abc, valor, recebido, historico, "
                                                  "numero_protocolo) VALUES ($1::integer, $2::integer, $3, $4::date, "
                                                  "$5::date, $6::integer, $7, $8, $9::numeric, 'N', 'VENDA - VENDA A PRAZO "
                                                  "*ESTORNO DEVOLUÇÃO*', $10) RETURNING lancamento"),
                                           {NEd(pedido.estacao), v.Texto(Ed("codigo_cliente")), v.Texto(Ed("nome_cliente")),
                                            v.Texto(Ed("emissao")).left(10), p.Texto(Ed("vencimento")).left(10), numero,
                                            v.Texto(Ed("documento")), QString(letra), valor.toString(4),
                                            v.Texto(Ed("numero_protocolo"))})
                                           .Inteiro(Ed("lancamento"));
                            }
                            // Ties the plan row to the receivable again; after a rebuild the key
                            // is new, and the join in LerEstornoDevolucao would find nothing under
                            // the old one.
                            pgdireto::Executa(db, Ed("UPDATE vendas3 SET receber = $2::integer WHERE pk = $1::integer"),
                                              {p.Texto(Ed("pk")), NEd(lanc)});
                            texto += Ed("Insere PARCELA ") + letra + Ed(", LANCAMENTO ") + NEd(lanc) + Ed(" NO VALOR DE R$ ") +
                                     FmtEd(valor) + Ed("\r\n");
                        } else if (p.Moeda(Ed("valor_receber")) < valorPlano) {
                            const Currency antigo = p.Moeda(Ed("valor_receber"));
                            // an instalment the return closed at its received part opens again; one the
                            // customer paid since keeps its receipt
                            const bool reabrir = p.Texto(Ed("recebido")).trimmed().toUpper() == QLatin1String("S");
                            // The exception leaves the transaction, so the credit and refund
                            // writes already made for this item do not stay either.
                            if (reabrir && p.Logico(Ed("recebida_depois")))
                                throw EVenda(Ed("A parcela do lançamento ") + p.Texto(Ed("lancamento")) +
                                             Ed(" foi recebida depois da devolução, impossível estornar a Devolução!"));
                            Currency novo;
                            // With a plan of 100.00, 40.00 received and 100.00 to restore, the
                            // instalment reopens at 100.00. With only 30.00 to restore it stays at
                            // 40.00, since the max keeps it from falling below its present value.
                            if (reabrir) {
                                // closing it took its whole open value, the received part included, from the
                                // item's value and, on the sale's day, from the total: that much comes back
                                novo = std::max(antigo, std::min(valorPlano, restaurar));
                                // The min matters when novo is the larger: at 40.00 against 30.00
                                // left, restaurar ends at zero instead of going negative.
                                restaurar -= std::min(novo, restaurar);
                                if (mesmoDia) voltaTotal += novo;
                            } else {
                                // Only the gap is filled. A plan of 100.00 lowered to 70.00, with
                                // 50.00 to restore, goes back to 100.00 and leaves 20.00 for the
                                // next one. Unlike the removed and closed instalments, this one
                                // adds nothing to voltaTotal.
                                novo = antigo + std::min(valorPlano - antigo, restaurar);
                                restaurar -= novo - antigo;
                            }
                            // reopened with what the kept row received on it before (nothing, without one)
                            pgdireto::Executa(db, Ed("UPDATE receber r SET valor = $2::numeric, recebido = CASE WHEN $3 THEN "
                                                     "COALESCE(g.recebido, 'N') ELSE r.recebido END, valor_recebido = CASE "
                                                     "WHEN $3 THEN g.valor_recebido ELSE r.valor_recebido END, "
                                                     "data_recebimento = CASE WHEN $3 THEN g.data_recebimento ELSE "
                                                     "r.data_recebimento END FROM jsonb_populate_record(NULL::receber, "
                                                     "$4::jsonb) g WHERE r.lancamento = $1::integer"),
                                              {p.Texto(Ed("lancamento")), novo.toString(4),
                                               reabrir ? Ed("true") : Ed("false"),
                                               p.Nulo(Ed("guardada")) ? Ed("{}") : p.Texto(Ed("guardada"))});
                            texto += Ed("ARRUMA PARCELA ") + letra + Ed(", LANCAMENTO ") + p.Texto(Ed("lancamento")) +
                                     Ed(" NO VALOR DE R$ ") + FmtEd(antigo) + Ed(" PARA R$ ") + FmtEd(novo) + Ed("\r\n");
                        }
                        // Advances for unchanged rows as well, which keeps the letter in step with
                        // the plan.
                        letra = QChar(letra.unicode() + 1);
                    }
                }
                UFuncoesProdutos::ItemBaixa b;
                b.codigo = i.Texto(Ed("codigo_produto"));
                // The returned quantity, not the sold one: of 5 sold with 2 returned, 2 leave the
                // stock again. It comes from the state in memory, so the update below may clear
                // the column.
                b.quantidade = i.Numero(Ed("qtd_devolvida"));
                b.tipo = Ed("D");
                b.motivo = Ed("ESTORNO DE DEVOLUÇÃO, POR.: ") + pedido.usuario;
                for (const Registro& l : e.lotes.at(pk))
                    b.lotes.push_back({static_cast<int>(l.Inteiro(Ed("lote_pk"))), l.Numero(Ed("qtd"))});
                // The cell takes size before colour, the reverse of the order in the query; both
                // are integers, so a swap would compile unnoticed.
                for (const Registro& g : e.grades.at(pk))
                    b.grade.push_back({static_cast<int>(g.Inteiro(Ed("codigo_tamanho"))),
                                       static_cast<int>(g.Inteiro(Ed("codigo_cor"))), g.Numero(Ed("qtd"))});
                estoque.push_back(b);
                if (i.Texto(Ed("tipo")).trimmed().toUpper() == QLatin1String("K"))
                    for (const Registro& k : e.kits.at(pk)) {
                        // Each component is a movement of its own beside the kit's, tied to it by
                        // codigoKit.
                        UFuncoesProdutos::ItemBaixa c;
                        c.codigo = k.Texto(Ed("codigo_produto"));
                        c.codigoKit = b.codigo;
                        // Used as stored in vendas2_kit, without multiplying by the kit's
                        // quantity.
                        c.quantidade = k.Numero(Ed("qtd"));
                        c.tipo = Ed("D");
                        c.motivo = b.motivo;
                        estoque.push_back(c);
                    }
                // cleared, so a later return of the row and its reversal move its own money once
                pgdireto::Executa(db, Ed("UPDATE vendas2 SET data_estornado = $2::date, estornado = 'S', qtd_devolvida = "
                                         "NULL, data_devolucao = NULL, devolvido = 'N', credito_compra_gerado = NULL, "
                                         "codigo_cliente_credito_gerado = NULL, credito_cartao_gerado = NULL, total_abatido = NULL WHERE pk = "
                                         "$1::integer"),
                                  {NEd(pk), hoje.toString(Qt::ISODate)});
                // The plan query takes the newest kept row of each receivable, so rows left behind
                // here could be picked up by a later reversal.
                pgdireto::Executa(db, Ed("DELETE FROM receber_devolucao WHERE vendas2_pk = $1::integer"), {NEd(pk)});
                // Only the returned quantity is cleared; the lot row stays, as the sale still
                // needs it.
                pgdireto::Executa(db, Ed("UPDATE vendas_lote SET qtd_devolvida = NULL WHERE vendas2_pk = $1::integer"), {NEd(pk)});
                pgdireto::Executa(db, Ed("UPDATE vendas_grade SET qtd_devolvida = NULL WHERE vendas2_pk = $1::integer"), {NEd(pk)});
                pgdireto::Executa(db, Ed("INSERT INTO log (estacao, operacao, codigo_cliente, nome_cliente, numero_venda) "
                                         "VALUES ($1::integer, $2, $3::integer, $4, $5::integer)"),
                                  {NEd(pedido.estacao), texto, v.Texto(Ed("codigo_cliente")), v.Texto(Ed("nome_cliente")), numero});
            }
            if (e.creditoPdv > 0)
                pgdireto::Executa(db, Ed("UPDATE credito_pdv SET estornado = true WHERE codigo = $1::integer"),
                                  {NEd(e.creditoPdv)});
            // Runs inside the transaction, so an exception from the stock service also undoes the
            // money and instalment writes above.
            UFuncoesProdutos::ServicoEstoque servico(db, {pedido.usuario, pedido.idUsuario, pedido.formulario});
            UFuncoesProdutos::Configuracao cfg;
            cfg.baixarEstoque = true;
            UFuncoesProdutos::BaixaEstoqueLista(servico, cfg, pedido.numero, hoje, estoque);
            // the card credit leaves the sale's header too: a later return gives it again out of the card
            if (voltaTotal > Currency() || reembolsos > Currency() || creditoCartao > Currency())
                pgdireto::Executa(db, Ed("UPDATE vendas1 SET total = COALESCE(total, 0) + $2::numeric + $3::numeric, sub_total = "
                                     "COALESCE(sub_total, 0) + $3::numeric, credito_compra_gerado = CASE WHEN $4::numeric > "
                                     "0 THEN NULLIF(GREATEST(COALESCE(credito_compra_gerado, 0) - $4::numeric, 0), 0) ELSE "
                                     "credito_compra_gerado END WHERE numero = $1::integer"),
                              {numero, voltaTotal.toString(4), reembolsos.toString(4), creditoCartao.toString(4)});
        }, kTentativasLancamento);
        // Reached only once the transaction call has returned without an exception.
        res.estornado = true;
    } catch (const EVenda& e) {
        // Caught ahead of the general handler so that a refusal shows its own text and not the
        // message for unexpected errors.
        res.mensagem = e.Message();
    } catch (const std::exception& e) {
        // Tells a plain failure from one where the commit may have gone through, so the caller
        // does not take the second for a reversal that was not done.
        res.incerta = funcoes::DesfechoIncerto(e);
        res.mensagem = funcoes::MensagemFalhaGravacao(
            e, Ed("Ocorreu um erro inesperado, tente novamente!\r") + funcoes::MensagemErroUsuario(e),
            {Ed("o estorno da devolução da venda nº %1 era gravado").arg(pedido.numero), Ed("ele foi feito"),
             Ed("os itens da venda, o estoque e as contas do cliente"), Ed("estornar de novo"), {}});
    }
    return res;
}

}  // namespace UFuncoesVendas
