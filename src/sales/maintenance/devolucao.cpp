/*
 * Takes products of a posted sale back and settles their value against open instalments, as
 * purchase credit or as a refund from the cash register. DevolverProdutos reads the sale without
 * locks, lets PlanejarDevolucao ask the user and decide everything in memory, then reads the sale
 * again under locks and writes only if its signature is unchanged. The plan is therefore carried
 * out as decided, with no question asked inside the transaction. Partly returned items are split
 * into a sold and a returned row, so later steps treat the returned row as a whole. The rest
 * serves the screens that list items and mark or edit lot and grid lines.
 */
#include "sales/maintenance/devolucao.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "products/estoque.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"

namespace UFuncoesVendas {

namespace {

// Literals in this code hold accented letters, so they are read as UTF-8 for both messages and
// SQL.
QString Dv(const char* t) { return QString::fromUtf8(t); }
QString Fmt(Currency v) { return v.toStringBR(2, true); }
// Display only: the quantity passes through Currency and shows two decimals. Quantities bound to
// SQL use toShortString instead.
QString FmtQ(const Decimal& q) { return q.toCurrency().toStringBR(2, true); }
QString Nd(qint64 n) { return QString::number(n); }
// The ABNT rounding shared by the item values and discounts. Planning and splitting must use the
// same one, or the sold and returned parts would be computed by different rules.
Currency Arred(const Decimal& d) { return d.toCurrency(Decimal::Rounding::ABNT); }

const QString kCanceladaDevolucao = QStringLiteral("Operação cancelada pelo usuário, Devolução não efetuada!");
const QString kDevolucaoCartaoSemCredito =
    QStringLiteral("Devolução não efetuada: o valor pago em cartão não é devolvido em dinheiro. Estorne-o na operadora "
                   "do cartão ou gere o Crédito de Compra.");

// The lines of one item's lots and grid cells in the operation text.
QString textoLotesGrades(const EstadoDevolucao& e, qint64 pk, const std::map<qint64, QString>& cores,
                         const std::map<qint64, QString>& tamanhos)
{
    QString t;
    // Looked up with find because an item without lots, or one absent from the map, simply adds no
    // section.
    const auto lotes = e.lotes.find(pk);
    if (lotes != e.lotes.end() && !lotes->second.empty()) {
        t += Dv("-LOTES-\r\nPK/LOTE/QTD/QTD DEVOLVIDA/VALIDADE\r\n");
        // The quantity is printed as both sold and returned. That holds because DevolverProdutos
        // passes the lines of a row that comes back whole, after a split if one was needed.
        for (const Registro& l : lotes->second)
            t += l.Texto(Dv("lote_pk")) + Dv("/") + l.Texto(Dv("lote")) + Dv("/") + FmtQ(l.Numero(Dv("qtd"))) + Dv("/") +
                 FmtQ(l.Numero(Dv("qtd"))) + Dv("/") + l.Data(Dv("validade")).toString(Dv("dd/MM/yyyy")) + Dv("\r\n");
    }
    const auto grades = e.grades.find(pk);
    if (grades != e.grades.end() && !grades->second.empty()) {
        t += Dv("-GRADES-\r\nCOR/TAMANHO/QTD/QTD DEVOLVIDA\r\n");
        for (const Registro& g : grades->second) {
            // Colour and size names come from maps read beforehand. A code with no name leaves the
            // part after the dash empty rather than dropping the line.
            const auto cor = cores.find(g.Inteiro(Dv("codigo_cor")));
            const auto tam = tamanhos.find(g.Inteiro(Dv("codigo_tamanho")));
            t += g.Texto(Dv("codigo_cor")) + Dv("-") + (cor != cores.end() ? cor->second : QString()) + Dv("/") +
                 g.Texto(Dv("codigo_tamanho")) + Dv("-") + (tam != tamanhos.end() ? tam->second : QString()) + Dv("/") +
                 FmtQ(g.Numero(Dv("qtd"))) + Dv("/") + FmtQ(g.Numero(Dv("qtd"))) + Dv("\r\n");
        }
    }
    return t;
}

std::map<qint64, QString> nomes(QSqlDatabase db, const char* tabela)
{
    // The table name is spliced into the text, since a table cannot be a bound parameter. Pass
    // fixed names only, as DevolverProdutos does with "cores" and "tamanhos".
    std::map<qint64, QString> m;
    for (const Registro& r : Registro::Ler(db, Dv("SELECT codigo, nome FROM %1").arg(Dv(tabela))))
        m[r.Inteiro(Dv("codigo"))] = r.Texto(Dv("nome"));
    return m;
}

// An open instalment as the walk sees it.
}  // namespace

// Uses up to x of the open instalments, in the order given, and returns what they could not
// absorb. With x at 150 and two instalments of 100, the first is consumed whole and leaves 50, the
// second is reduced to 50, and 0 comes back. It changes only memory: the edits go to mudancas for
// AplicarMudancasParcelas, while abertas keeps the new state for the next item of the same return.
Currency AbaterParcelas(std::vector<ParcelaAberta>& abertas, Currency x, bool mesmoDia, std::vector<MudancaParcela>& mudancas,
                        QString& texto, Currency& reducaoTotal)
{
    for (ParcelaAberta& p : abertas) {
        if (!p.aberta) continue;
        if (x == Currency()) break;
        // Strictly greater: an instalment equal to x falls through and is consumed whole, never
        // left open at zero.
        if (p.valor > x) {
            texto += Dv("ARRUMA O VALOR DA PARCELA A RECEBER. Nº LANCAMENTO = ") + Nd(p.lancamento) + Dv(" VALOR ANTIGO = ") +
                     Fmt(p.valor) + Dv(" VALOR NOVO = ") + Fmt(p.valor - x) + Dv("\r\n");
            p.valor -= x;
            x = Currency();
            // Records the new value, not the difference. If one item takes 100 down to 70 and the
            // next takes it to 50, the two edits say 70 and 50 and must be applied in that order.
            mudancas.push_back({MudancaParcela::Reduzir, p.lancamento, p.valor, {}});
            continue;
        }
        x -= p.valor;
        // On the sale's own day a consumed instalment also counts towards the amount that
        // DevolverProdutos takes off the total in the sale's header.
        if (mesmoDia) reducaoTotal += p.valor;
        // Closed in memory so that a later item of this return cannot consume it again.
        p.aberta = false;
        // Money already received on the instalment must not vanish with it: the row is kept, its
        // value becomes the partial amount and it is marked received. With 30 received on an
        // instalment of 100, the row ends as 30 received.
        if (p.parcial > Currency()) {
            texto += Dv("ARRUMA O VALOR DA PARCELA COM UM RECEBIMENTO PARCIAL, JOGANDO O VALOR PARCIAL NO VALOR REAL E "
                        "RECEBENDO ESSA PARCELA. Nº LANCAMENTO = ") +
                     Nd(p.lancamento) + Dv(" VALOR ANTIGO = ") + Fmt(p.valor) + Dv(" VALOR NOVO = ") + Fmt(p.parcial) +
                     Dv("\r\n");
            mudancas.push_back({MudancaParcela::Quitar, p.lancamento, p.parcial, p.dataParcial});
        } else {
            texto += Dv("DELETA A PARCELA POIS ELA NÃO FOI RECEBIDA E O VALOR TOTAL É MENOR QUE A PARCELA. Nº LANCAMENTO = ") +
                     Nd(p.lancamento) + Dv(" VALOR = ") + Fmt(p.valor) + Dv("\r\n");
            mudancas.push_back({MudancaParcela::Excluir, p.lancamento, p.valor, {}});
        }
    }
    // Whatever is left goes on to credit or refund in PlanejarDevolucao.
    return x;
}

std::vector<ParcelaAberta> ParcelasAbertas(const std::vector<Registro>& receber)
{
    // Keeps the order of the query in LerEstadoDevolucao, highest lancamento first, which is the
    // order AbaterParcelas consumes them in. The aberta flag is not given here and relies on its
    // default.
    std::vector<ParcelaAberta> abertas;
    for (const Registro& r : receber)
        abertas.push_back({r.Inteiro(Dv("lancamento")), r.Moeda(Dv("valor")), r.Moeda(Dv("valor_t_parc")),
                           r.Texto(Dv("data_parc"))});
    return abertas;
}

// Writes the edits planned by AbaterParcelas. It must run inside the return's transaction and
// after guardarParcelas, which needs the rows as they were before.
void AplicarMudancasParcelas(QSqlDatabase db, const std::vector<MudancaParcela>& mudancas)
{
    for (const MudancaParcela& m : mudancas) {
        const pgdireto::Valor l = Nd(m.lancamento);
        switch (m.acao) {
        case MudancaParcela::Reduzir:
            // The value is absolute, so the statement does not depend on what the row held; the
            // signature check has already proved that the plan's starting value still stands.
            pgdireto::Executa(db, Dv("UPDATE receber SET valor = $2::numeric WHERE lancamento = $1::integer"),
                              {l, m.valor.toString(4)});
            break;
        case MudancaParcela::Quitar:
            // Value and received value get the same amount, the partial one, so nothing stays
            // owing. An empty partial date is bound as NULL, because an empty text cannot be cast
            // to a date.
            pgdireto::Executa(db, Dv("UPDATE receber SET valor = $2::numeric, valor_recebido = $2::numeric, recebido = 'S', "
                                     "data_recebimento = $3::date WHERE lancamento = $1::integer"),
                              {l, m.valor.toString(4), m.dataRecebimento.isEmpty() ? pgdireto::Valor() : m.dataRecebimento});
            break;
        case MudancaParcela::Excluir:
            pgdireto::Executa(db, Dv("DELETE FROM receber WHERE lancamento = $1::integer"), {l});
            break;
        }
    }
}

// Returns an empty text when the split is acceptable, otherwise the message to show. For a total
// of 50, a split adding up to 40 is refused as a debit and one adding up to 60 as different from
// the total.
QString ConferirDivisaoReembolso(Currency total, const DivisaoReembolso& d)
{
    // Judged after rounding to cents, so a total of 0.004 counts as zero and is refused.
    if (Decimal::fromCurrency(total).roundABNT(2).toCurrency() <= Currency()) return Dv("Valor inválido !");
    const Currency soma = d.dinheiro + d.chequeBom + d.chequePre;
    // Tested before the inequality below so that a shortfall gets its own message; past this line
    // the sum can differ only by being larger.
    if (total - soma > Currency()) return Dv("Não pode conter débito!");
    if (soma != total) return Dv("Somatória dos valores Diferente do valor total, verifique!");
    return {};
}

bool AtendenteDevolucao::Pergunta(const QString& texto) { return interlocutor().pergunta(texto); }
void AtendenteDevolucao::Informa(const QString& texto) { interlocutor().aviso(texto); }
// The plain answer puts the whole refund in cash and ignores the description. For a total of at
// least one cent it passes ConferirDivisaoReembolso.
std::optional<DivisaoReembolso> AtendenteDevolucao::Reembolso(Currency total, const QString&)
{
    return DivisaoReembolso{total, {}, {}};
}

namespace {
// A key → quantity map as two bound arrays for unnest.
std::pair<QString, QString> arrays(const std::map<qint64, Decimal>& m)
{
    // Both lists are filled in one walk over the map, so key and quantity share their position, as
    // unnest pairs them: {7: 2, 9: 1.5} becomes {7,9} and {2,1.5}. An empty map gives {} twice,
    // which unnest turns into no rows.
    QStringList k, q;
    for (const auto& [pk, qtd] : m) {
        k << Nd(pk);
        q << qtd.toShortString();
    }
    return {QLatin1Char('{') + k.join(QLatin1Char(',')) + QLatin1Char('}'),
            QLatin1Char('{') + q.join(QLatin1Char(',')) + QLatin1Char('}')};
}
}  // namespace

// Reads what a return depends on and gathers it into a signature. Called once with bloquear false
// to plan, and once with it true inside the transaction, where an equal signature proves that the
// plan still fits. Both calls need the same numero, estacao and marcas, or the signatures would
// differ without a real change.
EstadoDevolucao LerEstadoDevolucao(QSqlDatabase db, int numero, int estacao, bool bloquear, const MarcasDevolucao& marcas)
{
    EstadoDevolucao e;
    const QString trava = bloquear ? Dv(" FOR UPDATE") : QString();
    const pgdireto::Valor n = Nd(numero);
    // The sale's row is read, and locked when asked, before its items, so two returns of one sale
    // queue here instead of crossing each other further down.
    e.venda = Registro::Primeiro(db, Dv("SELECT numero, lancado, COALESCE(tipo, 'V') AS tipo, emissao, COALESCE(cartao, 0) AS "
                                        "cartao, COALESCE(credito_compra_gerado, 0) AS credito_compra_gerado, "
                                        "COALESCE(codigo_cliente, 0) AS codigo_cliente, nome_cliente, COALESCE(total, 0) "
                                        "AS total, COALESCE(sub_total, 0) AS sub_total, documento, numero_protocolo FROM "
                                        "vendas1 WHERE numero = $1::integer") + trava,
                                 {n});
    if (!e.venda.Existe()) return e;
    // The separator keeps neighbouring values apart: without it "1" followed by "23" would sign
    // the same as "12" followed by "3".
    for (const char* c : {"lancado", "tipo", "cartao", "credito_compra_gerado", "total", "codigo_cliente"})
        e.assinatura += e.venda.Texto(Dv(c)) + QLatin1Char('|');
    // With marks the returned quantities come from the request; without them they come from the
    // qtd_devolvida stored on the rows.
    const bool comMarcas = !marcas.vazia();
    const auto [itensPk, itensQtd] = arrays(marcas.itens);
    // The inner join drops items without a mark, and the condition drops marks of zero and items
    // already returned, so what is read has a positive quantity to give back. The lock names v
    // alone because PostgreSQL refuses FOR UPDATE on the nullable side of an outer join, here
    // credito_pdv.
    e.itens = Registro::Ler(db, Dv("SELECT v.pk, v.codigo_produto, v.nome_produto, v.qtd, %1 AS qtd_devolvida, v.valor_un, "
                                   "COALESCE(v.desconto, 0) AS desconto, COALESCE(v.valor_total, 0) AS valor_total, "
                                   "COALESCE(v.lote, 'N') AS lote, COALESCE(v.grade, 'N') AS grade, COALESCE(v.tipo, 'P') "
                                   "AS tipo, COALESCE(v.codigo_credito_pdv, 0) AS codigo_credito_pdv, "
                                   "COALESCE(c.estornado, false) AS credito_estornado FROM vendas2 v %2 LEFT JOIN "
                                   "credito_pdv c ON c.codigo = v.codigo_credito_pdv WHERE v.numero = $1::integer AND "
                                   "COALESCE(v.devolvido, 'N') <> 'S' AND COALESCE(%1, 0) > 0 ORDER BY v.pk")
                                    .arg(comMarcas ? Dv("m.q") : Dv("v.qtd_devolvida"),
                                         comMarcas ? Dv("JOIN unnest($2::integer[], $3::numeric[]) AS m(pk, q) ON m.pk = "
                                                        "v.pk")
                                                   : QString()) +
                                    (bloquear ? Dv(" FOR UPDATE OF v") : QString()),
                            comMarcas ? std::vector<pgdireto::Valor>{n, itensPk, itensQtd} : std::vector<pgdireto::Valor>{n},
                            &e.assinatura);
    // The descending order decides which instalments a return consumes first: those entered last.
    // Received ones are left out, so a return never touches them.
    e.receber = Registro::Ler(db, Dv("SELECT lancamento, valor, COALESCE(valor_t_parc, 0) AS valor_t_parc, data_parc FROM "
                                     "receber WHERE documento = $1::integer AND recebido = 'N' ORDER BY lancamento DESC") +
                                      trava,
                              {n}, &e.assinatura);
    for (const Registro& i : e.itens) {
        const pgdireto::Valor pk = i.Texto(Dv("pk"));
        // the lines' marks: the return's own, or (without marks) those stored on the rows
        const auto linhas = [&](const char* tabela, const char* colunas, const std::map<qint64, Decimal>& m) {
            const auto [k, q] = arrays(m);
            // Unlike the items, the lines use a left join: an unmarked line is still read, with
            // mark 0, because a whole return needs its lines without marks and a partial one
            // checks the sum over them. The table and column names are the fixed texts passed
            // below.
            return Registro::Ler(
                db, Dv("SELECT l.pk, %2, l.qtd, %3 AS qtd_devolvida FROM %1 l %4 WHERE l.vendas2_pk = $1::integer ORDER BY "
                       "l.pk")
                            .arg(Dv(tabela), Dv(colunas), comMarcas ? Dv("COALESCE(m.q, 0)") : Dv("COALESCE(l.qtd_devolvida, 0)"),
                                 comMarcas ? Dv("LEFT JOIN unnest($2::integer[], $3::numeric[]) AS m(pk, q) ON m.pk = l.pk")
                                           : QString()) +
                        (bloquear ? Dv(" FOR UPDATE OF l") : QString()),
                comMarcas ? std::vector<pgdireto::Valor>{pk, k, q} : std::vector<pgdireto::Valor>{pk}, &e.assinatura);
        };
        // An entry is made for each item read, even when it has no lines, and DevolverProdutos and
        // dividirItem count on that when they call at(pk).
        e.lotes[i.Inteiro(Dv("pk"))] = linhas("vendas_lote", "l.lote, l.lote_pk, l.validade", marcas.lotes);
        e.grades[i.Inteiro(Dv("pk"))] = linhas("vendas_grade", "l.codigo_cor, l.codigo_tamanho", marcas.grades);
        e.kits[i.Inteiro(Dv("pk"))] = Registro::Ler(db, Dv("SELECT pk, codigo_produto, qtd FROM vendas2_kit WHERE vendas2_pk = "
                                                          "$1::integer ORDER BY pk") + trava,
                                                   {pk}, &e.assinatura);
    }
    // The station's newest open register; 0 stands for none. FOR SHARE keeps the row from being
    // changed, and so closed, by another transaction until this one ends.
    e.caixa = static_cast<int>(
        Registro::Primeiro(db, Dv("SELECT numero FROM caixa WHERE estacao = $1::integer AND fechado = 'N' ORDER BY numero "
                                  "DESC LIMIT 1") + (bloquear ? Dv(" FOR SHARE") : QString()),
                           {Nd(estacao)})
            .Inteiro(Dv("numero")));
    // The register is part of the signature: if it is closed or replaced while the user answers
    // questions, the refund is not posted to another one.
    e.assinatura += Nd(e.caixa);
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(Dv("parametros_caixa"), db);
    e.controlarCredito = p.Logico(Dv("controlar_credito_pdv"));
    return e;
}

// Decides the whole return without touching the database. Each item's value is settled in a fixed
// order: open instalments of a sale on credit, purchase credit, the card part as credit, and the
// remainder as a refund. A refusal or a cancelled question fills erro and returns at once, and as
// nothing has been written there is nothing to undo.
PlanoDevolucao PlanejarDevolucao(const EstadoDevolucao& e, AtendenteDevolucao& at, const QDate& hoje)
{
    PlanoDevolucao plano;
    const Registro& v = e.venda;
    if (!v.Existe() || v.Texto(Dv("lancado")).trimmed().toUpper() != QLatin1String("S")) {
        plano.erro = Dv("Somente uma venda lançada permite devolução, verifique!");
        return plano;
    }
    if (e.itens.empty()) {
        plano.erro = Dv("Informe a Quantidade para devolução, Impossivel continuar!");
        return plano;
    }
    // Checked for all items before the first question, so the user does not answer for a return
    // that cannot go through.
    for (const Registro& i : e.itens)
        if (i.Numero(Dv("qtd_devolvida")) > i.Numero(Dv("qtd"))) {
            plano.erro = Dv("Quantidade devolvida superior à quantidade vendida do produto ") + i.Texto(Dv("codigo_produto")) +
                         Dv(", verifique!");
            return plano;
        }
    const bool prazo = v.Texto(Dv("tipo")).trimmed().toUpper() == QLatin1String("P");
    const bool mesmoDia = v.Data(Dv("emissao")) == hoje;
    const Currency cartao = v.Moeda(Dv("cartao"));
    // Running amount of card money already turned into credit. It starts with what the sale's
    // header holds from earlier returns and grows with each item below.
    Currency creditoCartaoVenda = v.Moeda(Dv("credito_compra_gerado"));
    plano.beneficiario = static_cast<int>(v.Inteiro(Dv("codigo_cliente")));
    plano.nomeBeneficiario = v.Texto(Dv("nome_cliente"));
    // One list for the whole plan, so each item sees the instalments as the items before it left
    // them.
    std::vector<ParcelaAberta> abertas = ParcelasAbertas(e.receber);
    bool creditoValorTotal = false;
    bool perguntouOutroCliente = false;
    bool creditoObtido = false;
    // Asked at most once per return, as all the credit goes to one beneficiary. A "no", or no
    // customer chosen, keeps the sale's own customer.
    const auto outroCliente = [&] {
        if (perguntouOutroCliente) return;
        perguntouOutroCliente = true;
        if (!at.Pergunta(Dv("Deseja gerar Crédito de compra para outro cliente?"))) return;
        if (const auto c = at.OutroCliente()) {
            plano.beneficiario = c->first;
            plano.nomeBeneficiario = c->second;
        }
    };
    // Settles, at the first item that receives credit, whether a reversed credit_pdv record is
    // taken up again. Later items do not change it, because the return uses a single record for
    // all its credit.
    const auto registroCredito = [&](const Registro& item) {
        if (!e.controlarCredito || creditoObtido) return;
        creditoObtido = true;
        if (item.Inteiro(Dv("codigo_credito_pdv")) > 0 && item.Logico(Dv("credito_estornado")))
            plano.reusarCreditoPdv = static_cast<int>(item.Inteiro(Dv("codigo_credito_pdv")));
    };
    // Reads the beneficiary at the moment of the call, so outroCliente must have run before it or
    // the log would name the wrong customer.
    const auto linhaCredito = [&](const QString& de, Currency c) {
        return Dv("OPERAÇÃO.: GEROU CRÉDITO PARA O CLIENTE \"") + Nd(plano.beneficiario) + Dv("/") + plano.nomeBeneficiario +
               Dv("\"") + de + Fmt(c) + Dv("\r\n");
    };

    int contador = 0;
    for (const Registro& item : e.itens) {
        ++contador;
        ItemDevolucao d;
        d.item = item;
        d.quantidade = item.Numero(Dv("qtd_devolvida"));
        const Decimal qtd = item.Numero(Dv("qtd"));
        // A quantity below the sold one means the row must be split, and value and discount are
        // worked out per unit.
        d.dividir = d.quantidade < qtd;
        if (d.dividir) {
            // a lot or size item coming back in part says which of its lines come back, else the
            // product's stock would move and no lot's or size's
            const auto conferir = [&](const std::map<qint64, std::vector<Registro>>& m, const char* janela) {
                const auto l = m.find(item.Inteiro(Dv("pk")));
                // An item without lot or grid lines has nothing to check, so it passes.
                if (l == m.end() || l->second.empty()) return true;
                Decimal soma;
                for (const Registro& r : l->second) {
                    // a line gives back at most what it holds (a mark kept from an earlier return may
                    // be above it): else its lot or size would get back more than was sold of it
                    const Decimal marca = r.Numero(Dv("qtd_devolvida"));
                    if (marca < Decimal() || marca > r.Numero(Dv("qtd"))) {
                        plano.erro = Dv("Quantidade devolvida superior que á atual, impossível continuar!");
                        return false;
                    }
                    soma = soma + marca;
                }
                // The marks must add up to exactly the returned quantity: for 4 units back, marks
                // of 3 and 1 pass, while 3 alone is refused.
                if (soma == d.quantidade) return true;
                plano.erro = Dv("Devolução parcial do produto ") + item.Texto(Dv("codigo_produto")) + Dv(": informe em \"") +
                             Dv(janela) + Dv("\" quanto volta de cada linha; a soma (") + FmtQ(soma) +
                             Dv(") deve ser a quantidade devolvida (") + FmtQ(d.quantidade) + Dv(").");
                return false;
            };
            // Lots are tested first, and the short circuit keeps their message from being
            // overwritten by the grid's.
            if (!conferir(e.lotes, "&Lote - [F4] ") || !conferir(e.grades, "&Grade - [F5] ")) return plano;
            // The division cannot meet zero, as qtd is above a positive returned quantity here.
            // Example: 10 units at 5.00 with a discount of 2.00 give 0.20 per unit, so 4 units
            // back are worth 20.00 - 0.80 = 19.20 and carry a discount of 0.80.
            d.descontoUnitario = Arred(item.Numero(Dv("desconto")) / qtd);
            const Decimal du = Decimal::fromCurrency(d.descontoUnitario);
            d.valor = Arred(item.Numero(Dv("valor_un")) * d.quantidade - du * d.quantidade);
            d.desconto = Arred(d.quantidade * du);
        } else {
            // A whole return takes the stored figures as they are; recomputing them per unit could
            // differ by a rounding.
            d.valor = item.Moeda(Dv("valor_total"));
            d.desconto = item.Moeda(Dv("desconto"));
        }
        // What is still to be settled of this item. Each step below takes its share off x, and the
        // item is done when it reaches zero; an item of no value skips them all and just goes back
        // to stock.
        Currency x = d.valor;
        if (x > Currency()) {
            // Asked at the first item, and the answer holds for the later ones. A "yes" leaves the
            // instalments alone and turns the whole value into credit.
            if (contador == 1 && prazo)
                creditoValorTotal = at.Pergunta(Dv("Deseja Gerar Crédito com o VALOR TOTAL do produto?"));
            if (prazo && !creditoValorTotal) {
                x = AbaterParcelas(abertas, x, mesmoDia, d.parcelas, d.texto, d.reducaoTotal);
            }
            if (x > Currency()) {
                // Someone who already chose credit for the total value is not asked again.
                const bool gerar = creditoValorTotal || at.Pergunta(Dv("Deseja gerar Crédito de Compra?"));
                if (gerar) {
                    // Order matters: the beneficiary is settled here, before linhaCredito writes
                    // the name into the log text.
                    outroCliente();
                    registroCredito(item);
                    d.credito = x;
                    plano.creditoTotal += x;
                    d.texto += linhaCredito(Dv(" DE "), x);
                    x = Currency();
                } else if (cartao > Currency() && creditoCartaoVenda < cartao) {
                    // The part paid by card is not paid out of the drawer; after a "Não" it becomes
                    // credit only when the cashier says so, else the return stops with nothing written.
                    const Currency c = std::min(x, cartao - creditoCartaoVenda);
                    // Planning runs outside the transaction, so stopping here leaves the sale as
                    // it was.
                    if (!at.Pergunta(Dv("R$ ") + Fmt(c) + Dv(" desta venda foi pago em cartão e não é devolvido em dinheiro.\r"
                                                             "Deseja gerar Crédito de Compra com esse valor?"))) {
                        plano.erro = kDevolucaoCartaoSemCredito;
                        return plano;
                    }
                    outroCliente();
                    registroCredito(item);
                    // Kept both as credit and as its card part: the first goes to the customer,
                    // the second to the sale's header and to the item row.
                    d.credito = d.creditoCartao = c;
                    x -= c;
                    plano.creditoTotal += c;
                    // Raises the amount covered so that the card money is not credited twice. With
                    // 60 paid by card and an item of 80, 60 becomes credit and 20 is left to
                    // refund; the next item then finds 60 of 60 covered and skips this branch.
                    creditoCartaoVenda += c;
                    at.Informa(Dv("Crédito foi gerado automaticamente referente ao valor pago em cartão!\r") +
                               funcoes::TextoAoCentro(Dv("Valor de Crédito gerado : ") + Fmt(c), 69));
                    d.texto += linhaCredito(Dv(" DE R$ "), c);
                }
            }
            if (x > Currency()) {
                // Cash cannot leave without a register to post it to. This is tested only now,
                // because a return settled by instalments or credit needs no open register.
                if (e.caixa == 0) {
                    plano.erro = UFuncoesCaixa::kCaixaNaoAberto;
                    return plano;
                }
                const auto divisao = at.Reembolso(x, Dv("REFERENTE A DEVOLUÇÃO DA VENDA: ") + v.Texto(Dv("numero")));
                // No split at all means the user gave up, which cancels the whole return and not
                // just this item.
                if (!divisao) {
                    plano.erro = kCanceladaDevolucao;
                    return plano;
                }
                // The answer is verified here whatever the attendant does, since the amounts are
                // posted to the register as given.
                const QString recusa = ConferirDivisaoReembolso(x, *divisao);
                if (!recusa.isEmpty()) {
                    plano.erro = recusa;
                    return plano;
                }
                d.reembolso = divisao;
                d.valorReembolso = x;
                plano.reembolsoTotal += x;
                d.texto += Dv("FEZ A DEVOLUÇÃO EM DINHEIRO DE ") + Fmt(x) + Dv(" !");
            }
        }
        // Moved into the plan at the end of the pass; d must not be read after this line.
        plano.itens.push_back(std::move(d));
    }
    return plano;
}

namespace {

// A copy of an item row under a new key, every column by name.
qint64 copiarItem(QSqlDatabase db, qint64 pk)
{
    // The column list comes from the table, so columns this code does not name are copied too. The
    // key is left out so that the database assigns a new one, which is handed back.
    QStringList cols = sql::ColunasCache(db, Dv("vendas2"));
    cols.removeAll(Dv("pk"));
    const QString lista = sql::Lista(cols);
    return pgdireto::Executa(db, Dv("INSERT INTO vendas2 (%1) SELECT %1 FROM vendas2 WHERE pk = $1::integer RETURNING pk")
                                     .arg(lista),
                             {Nd(pk)})
        .linhas.at(0)
        .at(0)
        ->toLongLong();
}

// A partial return: the sold row keeps what stays sold, a copy carries what comes back, with the
// lot and grid rows marked on it and the kit components in proportion.
qint64 dividirItem(QSqlDatabase db, const ItemDevolucao& d, const EstadoDevolucao& e, int estacao, const QDate& hoje,
                   std::vector<Registro>* lotes, std::vector<Registro>* grades, std::vector<Registro>* kits)
{
    // Returns the key of the new row and fills the three lists with its lot, grid and kit rows.
    // For 4 of 10 units at 5.00 with a discount of 2.00, the sold row ends with 6 units worth
    // 28.80 and a discount of 1.20, the new row with 4 units worth 19.20 and a discount of 0.80.
    const qint64 pk = d.item.Inteiro(Dv("pk"));
    const Decimal qtd = d.item.Numero(Dv("qtd"));
    const Decimal resta = qtd - d.quantidade;
    const Decimal du = Decimal::fromCurrency(d.descontoUnitario);
    const qint64 novo = copiarItem(db, pk);
    // Clears the mark on the row that stays sold; otherwise a later return without marks of its
    // own would read the old quantity as one to give back.
    pgdireto::Executa(db, Dv("UPDATE vendas2 SET qtd = $2::numeric, qtd_devolvida = 0, valor_total = $3::numeric, desconto = "
                             "$4::numeric, devolvido = 'N', data_devolucao = NULL WHERE pk = $1::integer"),
                      {Nd(pk), resta.toShortString(), Arred(d.item.Numero(Dv("valor_un")) * resta - du * resta).toString(4),
                       Arred(resta * du).toString(4)});
    // The new row is still written as not returned. DevolverProdutos marks it afterwards with the
    // same statement it uses for whole returns.
    pgdireto::Executa(db, Dv("UPDATE vendas2 SET estacao = $2::integer, qtd = $3::numeric, qtd_devolvida = $3::numeric, "
                             "valor_total = $4::numeric, desconto = $5::numeric, devolvido = 'N', data_devolucao = "
                             "$6::date WHERE pk = $1::integer"),
                      {Nd(novo), Nd(estacao), d.quantidade.toShortString(), d.valor.toString(4), d.desconto.toString(4),
                       hoje.toString(Qt::ISODate)});
    const auto moverMarcadas = [&](const char* tabela, const std::vector<Registro>& linhas, std::vector<Registro>* saida) {
        // The four columns removed are the ones the copy gets anew: its key, its item, and the two
        // quantities.
        QStringList cols = sql::ColunasCache(db, Dv(tabela));
        cols.removeAll(Dv("pk"));
        cols.removeAll(Dv("vendas2_pk"));
        cols.removeAll(Dv("qtd"));
        cols.removeAll(Dv("qtd_devolvida"));
        for (const Registro& l : linhas) {
            const Decimal marca = l.Numero(Dv("qtd_devolvida"));
            // An unmarked line stays whole with the sold row.
            if (marca <= Decimal()) continue;
            // one statement per line: the returned part copied to the returned row, what stays sold kept with
            // its quantity less the part, and a line that came back whole left only on the returned row (the
            // update and the delete see one snapshot, so exactly one of them touches the line)
            const QString lista = sql::Lista(cols);
            // With 5 on a line and a mark of 2, the returned row gets a line of 2 and the old one
            // keeps 3. With a mark of 5, the old line is deleted.
            const Registro r = Registro::Primeiro(
                db, Dv("WITH novo AS (INSERT INTO %1 (%2, vendas2_pk, qtd, qtd_devolvida) SELECT %2, $2::integer, "
                       "$3::numeric, $3::numeric FROM %1 WHERE pk = $1::integer RETURNING *), fica AS (UPDATE %1 SET "
                       "qtd = qtd - $3::numeric, qtd_devolvida = 0 WHERE pk = $1::integer AND qtd - $3::numeric > 0), "
                       "sai AS (DELETE FROM %1 WHERE pk = $1::integer AND qtd - $3::numeric <= 0) SELECT * FROM novo")
                        .arg(Dv(tabela), lista),
                {l.Texto(Dv("pk")), Nd(novo), marca.toShortString()});
            // The new line, with its own key and the returned quantity, is what the stock movement
            // and the log text use.
            saida->push_back(r);
        }
    };
    moverMarcadas("vendas_lote", e.lotes.at(pk), lotes);
    moverMarcadas("vendas_grade", e.grades.at(pk), grades);
    for (const Registro& k : e.kits.at(pk)) {
        // Rounded to two decimals, with the sold part found by subtraction so that both always add
        // up: one component for 1 of 3 units gives 0.33 back and leaves 0.67.
        const Decimal parte = (k.Numero(Dv("qtd")) * d.quantidade / qtd).roundTo(2);
        pgdireto::Executa(db, Dv("UPDATE vendas2_kit SET qtd = qtd - $2::numeric WHERE pk = $1::integer"),
                          {k.Texto(Dv("pk")), parte.toShortString()});
        kits->push_back(Registro::Primeiro(
            db, Dv("INSERT INTO vendas2_kit (vendas2_pk, codigo_produto, qtd, custo, custo_total) SELECT $2::integer, "
                   "codigo_produto, $3::numeric, custo, custo FROM vendas2_kit WHERE pk = $1::integer RETURNING *"),
            {k.Texto(Dv("pk")), Nd(novo), parte.toShortString()}));
    }
    return novo;
}

// The receivables this item's return is about to change, each whole as it stands, so that the
// reversal gives it back as the customer's slip knows it (key, letter, slip number and reference).
void guardarParcelas(QSqlDatabase db, qint64 pk, const std::vector<MudancaParcela>& mudancas)
{
    // Nothing to keep when no instalment changes, as in a cash sale.
    if (mudancas.empty()) return;
    QStringList lancamentos;
    for (const MudancaParcela& m : mudancas) lancamentos << Nd(m.lancamento);
    // Stored per returned row, so the saved copies belong to one item. When two items of a return
    // change the same instalment, the second copy shows it as the first item left it.
    pgdireto::Executa(db, Dv("INSERT INTO receber_devolucao (vendas2_pk, lancamento, linha) SELECT $1::integer, r.lancamento, "
                             "to_jsonb(r)::text FROM receber r WHERE r.lancamento = ANY ($2::integer[]) ORDER BY "
                             "r.lancamento"),
                      {Nd(pk), QLatin1Char('{') + lancamentos.join(QLatin1Char(',')) + QLatin1Char('}')});
}

}  // namespace

// Runs the return from the first read to the final message. Anything thrown inside the transaction
// undoes all of it, so stock, credit, instalments and register change together or not at all. The
// result tells apart a refusal, with a message, a "no" from the user, without one, and a failure
// whose outcome is unknown.
ResultadoDevolucao DevolverProdutos(QSqlDatabase db, const PedidoDevolucao& pedido, AtendenteDevolucao& at)
{
    ResultadoDevolucao res;
    try {
        const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
        // Read without locks, because the questions that follow may wait for the user and would
        // hold up other stations.
        const EstadoDevolucao lido = LerEstadoDevolucao(db, pedido.numero, pedido.estacao, false, pedido.marcas);
        // Spares the confirmation when nothing is marked. A sale that is missing or not posted
        // goes on to PlanejarDevolucao, which has its own message for it.
        if (lido.itens.empty() && lido.venda.Existe() &&
            lido.venda.Texto(Dv("lancado")).trimmed().toUpper() == QLatin1String("S")) {
            res.mensagem = Dv("Informe a Quantidade para devolução, Impossivel continuar!");
            return res;
        }
        if (!at.Pergunta(Dv("Deseja realmente efetuar a devolução desse produto ?"))) return res;
        const PlanoDevolucao plano = PlanejarDevolucao(lido, at, hoje);
        if (!plano.ok()) {
            res.mensagem = plano.erro;
            return res;
        }
        sql::PrepararAuditoria(db);
        // Names for the log text, read before the transaction so that its locks are held for less
        // time.
        const auto cores = nomes(db, "cores");
        const auto tamanhos = nomes(db, "tamanhos");
        // a refund lands in the open register: its postings and its closing are kept apart
        std::optional<UFuncoesCaixa::BloqueioCaixa> bloqueio;
        // Taken only when money leaves the drawer. The lock lives in this outer scope, so it
        // outlasts the transaction below, commit included.
        if (plano.reembolsoTotal > Currency())
            bloqueio.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, lido.caixa, true);
        // its commit's answer may be lost: the server then says whether its transaction committed
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            // The body may run again after a failed attempt, so results of the earlier one must be
            // dropped. For the same reason its other working values are declared inside it.
            res.itens.clear();
            const EstadoDevolucao e = LerEstadoDevolucao(db, pedido.numero, pedido.estacao, true, pedido.marcas);
            // From here on the locked rows match what the plan was made from, so its quantities
            // and instalment values can be written without checking them again.
            if (e.assinatura != lido.assinatura)
                throw EVenda(Dv("A venda foi alterada por outra estação enquanto a devolução era preparada; nada foi "
                                "gravado. Refaça a devolução!"));
            const QString numero = Nd(pedido.numero);
            // A copy of the planned code: the plan stays unchanged, and a repeated attempt starts
            // from the same value.
            int codigoCredito = plano.reusarCreditoPdv;
            if (codigoCredito > 0) {
                // Reopens the record only if it is still reversed. The condition sits in the
                // update itself, so of two stations wanting the same record one gets no row and
                // stops.
                const auto r = pgdireto::Executa(db, Dv("UPDATE credito_pdv SET estornado = false, valor_credito = 0.00 WHERE "
                                                        "codigo = $1::integer AND estornado RETURNING codigo"),
                                                 {Nd(codigoCredito)});
                if (r.vazio()) throw EVenda(Dv("O crédito desta devolução foi alterado por outra estação, refaça a devolução!"));
            } else if (e.controlarCredito && plano.creditoTotal > Currency()) {
                // Inserted now, without its value, because the item rows below need its code; the
                // amount follows after the loop.
                codigoCredito = pgdireto::Executa(db, Dv("INSERT INTO credito_pdv (numero_venda) VALUES ($1::integer) "
                                                         "RETURNING codigo"),
                                                  {numero})
                                    .linhas.at(0).at(0)->toInt();
            }
            std::vector<UFuncoesProdutos::ItemBaixa> estoque;
            const QString usuario = pedido.usuario;
            QString log;
            Currency creditoCartao, reducaoTotal;
            for (const ItemDevolucao& d : plano.itens) {
                qint64 pk = d.item.Inteiro(Dv("pk"));
                // For a whole return these are the item's existing lines; for a partial one they
                // are emptied and refilled with the lines of the new row.
                std::vector<Registro> lotes = e.lotes.at(pk), grades = e.grades.at(pk), kits = e.kits.at(pk);
                if (d.dividir) {
                    lotes.clear();
                    grades.clear();
                    kits.clear();
                    // From here pk is the returned row, and all that follows in this pass writes
                    // to it and not to the one that stays sold.
                    pk = dividirItem(db, d, e, pedido.estacao, hoje, &lotes, &grades, &kits);
                }
                res.itens.push_back(pk);
                // A small state with this one item lets textoLotesGrades serve both cases, as
                // after a split the new key is not in e.
                EstadoDevolucao linhasItem;
                linhasItem.lotes[pk] = lotes;
                linhasItem.grades[pk] = grades;
                log += Dv("-DEVOLUÇÃO TOTAL DE PRODUTO-\r\nPK/CÓDIGO/PRODUTO/QTD/QTD DEVOLVIDA\r\n") + Nd(pk) + Dv("/") +
                       d.item.Texto(Dv("codigo_produto")) + Dv("/") + d.item.Texto(Dv("nome_produto")) + Dv("/") +
                       FmtQ(d.quantidade) + Dv("/") + FmtQ(d.quantidade) + Dv("\r\n") +
                       textoLotesGrades(linhasItem, pk, cores, tamanhos) + d.texto;
                UFuncoesProdutos::ItemBaixa b;
                b.codigo = d.item.Texto(Dv("codigo_produto"));
                // Negative, because the list describes goods going out: 3 units returned are an
                // output of -3. The lots, grid cells and kit components below follow the same
                // sign.
                b.quantidade = -d.quantidade;
                b.tipo = Dv("D");
                b.motivo = Dv("DEVOLUÇÃO DE PRODUTO, POR.: ") + usuario;
                for (const Registro& l : lotes)
                    b.lotes.push_back({static_cast<int>(l.Inteiro(Dv("lote_pk"))), -l.Numero(Dv("qtd"))});
                for (const Registro& g : grades)
                    b.grade.push_back({static_cast<int>(g.Inteiro(Dv("codigo_tamanho"))),
                                       static_cast<int>(g.Inteiro(Dv("codigo_cor"))), -g.Numero(Dv("qtd"))});
                estoque.push_back(b);
                // A kit gives back its components as well as itself, each tagged with the kit's
                // code.
                if (d.item.Texto(Dv("tipo")).trimmed().toUpper() == QLatin1String("K"))
                    for (const Registro& k : kits) {
                        UFuncoesProdutos::ItemBaixa c;
                        c.codigo = k.Texto(Dv("codigo_produto"));
                        c.codigoKit = b.codigo;
                        c.quantidade = -k.Numero(Dv("qtd"));
                        c.tipo = Dv("D");
                        c.motivo = Dv("DEVOLUÇÃO DE PRODUTO KIT, POR.: ") + usuario;
                        estoque.push_back(c);
                    }
                // The row now comes back whole, split or not, so its lines are marked in full.
                // This also covers a whole return for which nobody marked the lines.
                pgdireto::Executa(db, Dv("UPDATE vendas_lote SET qtd_devolvida = qtd WHERE vendas2_pk = $1::integer"), {Nd(pk)});
                pgdireto::Executa(db, Dv("UPDATE vendas_grade SET qtd_devolvida = qtd WHERE vendas2_pk = $1::integer"), {Nd(pk)});
                // the card part of the credit stays on the row: its reversal takes it off the sale's header
                pgdireto::Executa(
                    db, Dv("UPDATE vendas2 SET estacao = $2::integer, qtd_devolvida = qtd, data_estornado = NULL, devolvido = "
                           "'S', data_devolucao = $3::date, estornado = 'N', codigo_cliente_credito_gerado = $4::integer, "
                           "credito_compra_gerado = CASE WHEN $5::numeric > 0 THEN $5::numeric ELSE "
                           "credito_compra_gerado END, codigo_credito_pdv = CASE WHEN $5::numeric > 0 AND $6::integer > 0 "
                           "THEN $6::integer ELSE codigo_credito_pdv END, credito_cartao_gerado = NULLIF($7::numeric, 0), "
                           "total_abatido = $8::numeric WHERE pk = $1::integer"),
                    {Nd(pk), Nd(pedido.estacao), hoje.toString(Qt::ISODate), Nd(plano.beneficiario), d.credito.toString(4),
                     Nd(codigoCredito), d.creditoCartao.toString(4), (d.reducaoTotal + d.valorReembolso).toString(4)});
                // The copies must be saved before the next call, which overwrites or deletes the
                // very same rows.
                guardarParcelas(db, pk, d.parcelas);
                AplicarMudancasParcelas(db, d.parcelas);
                // credit for a customer the shop has no row of would be given to nobody
                if (d.credito > Currency() &&
                    pgdireto::Executa(db, Dv("UPDATE clientes SET credito_compra = COALESCE(credito_compra, 0) + $2::numeric "
                                             "WHERE codigo = $1::integer RETURNING codigo"),
                                      {Nd(plano.beneficiario), d.credito.toString(4)})
                        .vazio())
                    throw EVenda(Dv("O cliente %1 do crédito de compra não está cadastrado: escolha outro cliente para o "
                                    "crédito ou devolva em dinheiro. Nada foi gravado.")
                                     .arg(plano.beneficiario));
                // One register entry per refunded item, tied to its row by numero_venda_produto.
                // The register number comes from the locked read, not from the one made for the
                // plan.
                if (d.reembolso)
                    pgdireto::Executa(
                        db, Dv("INSERT INTO caimov1 (estacao, numero, data, hora, operacao, dinheiro, cheque_bom, cheque_pre, "
                               "total, historico, codigo_cliente, nome_cliente, numero_venda, numero_venda_produto, "
                               "estornado, nome_usuario, codigo_usuario) VALUES ($1::integer, $2::integer, $3::date, "
                               "localtime, 'D', $4::numeric, $5::numeric, $6::numeric, $7::numeric, $8, $9::integer, $10, "
                               "$11::integer, $12::integer, 'N', $13, NULLIF($14::integer, 0))"),
                        {Nd(pedido.estacao), Nd(e.caixa), hoje.toString(Qt::ISODate), d.reembolso->dinheiro.toString(4),
                         d.reembolso->chequeBom.toString(4), d.reembolso->chequePre.toString(4),
                         d.valorReembolso.toString(4), Dv("REFERENTE A DEVOLUÇÃO DA VENDA: ") + numero,
                         Nd(plano.beneficiario), plano.nomeBeneficiario, numero, Nd(pk), usuario, Nd(pedido.idUsuario)});
                // Both sums feed the header update after the loop. With 30 of consumed instalments
                // and 20 refunded on a sale of 100, the total becomes 50 and the subtotal 80.
                creditoCartao += d.creditoCartao;
                reducaoTotal += d.reducaoTotal;
            }
            UFuncoesProdutos::ServicoEstoque servico(db, {usuario, pedido.idUsuario, pedido.formulario});
            UFuncoesProdutos::Configuracao cfg;
            cfg.baixarEstoque = true;  // returned goods go back whatever the sale's stock setting
            // All items, with their kit components, go to stock in a single call and in the same
            // transaction.
            UFuncoesProdutos::BaixaEstoqueLista(servico, cfg, pedido.numero, hoje, estoque);
            // The value is written once, with the credit of all items. A code of 0 means that no
            // record is in use, and the customer's balance alone carries the credit.
            if (codigoCredito > 0)
                pgdireto::Executa(db, Dv("UPDATE credito_pdv SET valor_credito = $2::numeric WHERE codigo = $1::integer"),
                                  {Nd(codigoCredito), plano.creditoTotal.toString(4)});
            // the header shows what stays sold: refunds leave the totals, consumed instalments the total
            if (reducaoTotal > Currency() || plano.reembolsoTotal > Currency() || creditoCartao > Currency())
                pgdireto::Executa(db, Dv("UPDATE vendas1 SET total = COALESCE(total, 0) - $2::numeric - $3::numeric, "
                                         "sub_total = COALESCE(sub_total, 0) - $3::numeric, credito_compra_gerado = CASE "
                                         "WHEN $4::numeric > 0 THEN COALESCE(credito_compra_gerado, 0) + $4::numeric ELSE "
                                         "credito_compra_gerado END WHERE numero = $1::integer"),
                                  {numero, reducaoTotal.toString(4), plano.reembolsoTotal.toString(4),
                                   creditoCartao.toString(4)});
            // A single log row holds the text of all items, so it exists only if the return does.
            pgdireto::Executa(db, Dv("INSERT INTO log (estacao, operacao, codigo_cliente, nome_cliente, numero_venda) VALUES "
                                     "($1::integer, $2, $3::integer, $4, $5::integer)"),
                              {Nd(pedido.estacao), log, e.venda.Texto(Dv("codigo_cliente")), e.venda.Texto(Dv("nome_cliente")),
                               numero});
        }, kTentativasLancamento);
        // Reached only when the transaction call came back without throwing.
        res.devolvida = true;
        res.mensagem = Dv("Devolução efetuada com sucesso!");
    } catch (const EVenda& e) {
        // Rules broken inside the transaction, such as a changed signature or an unknown customer.
        // Their text is already meant for the user, so it is shown as it stands.
        res.mensagem = e.Message();
    } catch (const std::exception& e) {
        // never told failed: done again over a return that stands, the items, the credit and the
        // refund would go back twice
        res.incerta = funcoes::DesfechoIncerto(e);
        // The pieces name what was being done, what to look at before trying again and what must
        // not simply be repeated, so that the message can also serve an uncertain outcome.
        res.mensagem = funcoes::MensagemFalhaGravacao(
            e, Dv("Ocorreu um erro inesperado!\r") + funcoes::MensagemErroUsuario(e),
            {Dv("a devolução da venda nº %1 era gravada").arg(pedido.numero), Dv("os produtos foram devolvidos"),
             Dv("os itens da venda (abertos de novo) e o caixa"), Dv("devolver de novo"), {}});
    }
    return res;
}

// Trimmed and upper-cased, so callers can compare it directly with "S".
QString SituacaoVenda(QSqlDatabase db, int numero)
{
    return Registro::Primeiro(db, Dv("SELECT lancado FROM vendas1 WHERE numero = $1::integer"), {Nd(numero)})
        .Texto(Dv("lancado"))
        .trimmed()
        .toUpper();
}

// Items already returned are included, unlike in LerEstadoDevolucao; a caller that wants the open
// ones must look at devolvido.
std::vector<Registro> ItensVenda(QSqlDatabase db, int numero)
{
    return Registro::Ler(db, Dv("SELECT * FROM vendas2 WHERE numero = $1::integer ORDER BY pk"), {Nd(numero)});
}

// The marks shown are those stored on the rows, with 0 for none; marks held in a MarcasDevolucao
// are not seen here.
std::vector<Registro> LinhasLote(QSqlDatabase db, qint64 vendas2Pk)
{
    return Registro::Ler(db, Dv("SELECT l.pk, l.lote, l.lote_pk, l.validade, l.qtd, COALESCE(l.qtd_devolvida, 0) AS "
                                "qtd_devolvida FROM vendas_lote l WHERE l.vendas2_pk = $1::integer ORDER BY l.pk"),
                         {Nd(vendas2Pk)});
}

std::vector<Registro> LinhasGrade(QSqlDatabase db, qint64 vendas2Pk)
{
    // Left joins, so a line whose size or colour has no record still appears, without the name.
    return Registro::Ler(db, Dv("SELECT g.pk, g.codigo_tamanho, t.nome AS tamanho, g.codigo_cor, c.nome AS cor, g.qtd, "
                                "COALESCE(g.qtd_devolvida, 0) AS qtd_devolvida FROM vendas_grade g LEFT JOIN tamanhos t ON "
                                "t.codigo = g.codigo_tamanho LEFT JOIN cores c ON c.codigo = g.codigo_cor WHERE g.vendas2_pk "
                                "= $1::integer ORDER BY g.pk"),
                         {Nd(vendas2Pk)});
}

// Works out an item's returned quantity from the marks on its lines. Lots and grid describe the
// same units in two ways, so when an item has both, their sums must agree: 3 and 3 give 3, while 3
// in lots and 2 in the grid give an error and no quantity.
MarcaDasLinhas MarcaDoItem(const std::vector<Registro>& lotes, const std::vector<Registro>& grades,
                           const MarcasDevolucao& marcas)
{
    const auto soma = [](const std::vector<Registro>& linhas, const std::map<qint64, Decimal>& m) {
        Decimal s;
        // Walks the item's own lines and not the map, so marks of other items in the same return
        // are not counted.
        for (const Registro& l : linhas)
            if (const auto i = m.find(l.Inteiro(Dv("pk"))); i != m.end()) s += i->second;
        return s;
    };
    const Decimal sl = soma(lotes, marcas.lotes), sg = soma(grades, marcas.grades);
    MarcaDasLinhas r;
    // No mark on either side is a normal state and not an error: the result goes back untouched.
    if (sl == Decimal() && sg == Decimal()) return r;
    if (!lotes.empty() && !grades.empty()) {
        if (sl < sg) r.erro = Dv("Quantidade devolvida na Grade é superior que á do Lote, Verifique!");
        else if (sl > sg) r.erro = Dv("Quantiade devolvida no Lote é superior que á da Grade, Verifique!");
        else r.quantidade = sl;
        return r;
    }
    // With one kind of line there is nothing to compare, and the sum of that kind is the answer.
    r.quantidade = lotes.empty() ? sg : sl;
    return r;
}

namespace {

// The item's product and sale when its sale is not posted and the item not returned.
const QString kItemAberto = Dv("SELECT v.numero, v.codigo_produto FROM vendas2 v JOIN vendas1 s ON s.numero = v.numero "
                               "WHERE v.pk = $1::integer AND COALESCE(s.lancado, 'N') <> 'S' AND COALESCE(v.devolvido, 'N') "
                               "<> 'S'");
// Shown when an insert reaches no row, because kItemAberto found no open item to attach the line
// to.
const QString kVendaLancadaLinhas = Dv("A venda já foi lançada: as linhas do produto não podem ser alteradas.");

}  // namespace

std::vector<Registro> TamanhosDaGrade(QSqlDatabase db)
{
    return Registro::Ler(db, Dv("SELECT codigo, nome FROM tamanhos ORDER BY nome, codigo"));
}

std::vector<Registro> CoresDaGrade(QSqlDatabase db)
{
    // The code breaks ties, so colours of the same name keep a steady order in the list.
    return Registro::Ler(db, Dv("SELECT codigo, nome FROM cores ORDER BY nome, codigo"));
}

std::vector<Registro> LotesComEstoque(QSqlDatabase db, qint64 produto)
{
    // Lots that expire first are offered first, and those without an expiry date come last.
    return Registro::Ler(db, Dv("SELECT pk, lote, validade, qtd FROM produto_lote WHERE codigo_produto = $1::bigint AND qtd > 0 "
                                "ORDER BY validade NULLS LAST, pk"),
                         {Nd(produto)});
}

// Adds a size and colour line to an item of a sale not yet posted. Returns an empty text when it
// worked, otherwise the message to show.
QString IncluirLinhaGrade(QSqlDatabase db, qint64 vendas2Pk, const NovaLinhaGrade& linha)
{
    if (!(linha.qtd > Decimal())) return Dv("Quantidade não foi informada!");
    // The column is filled through a cast to integer, which PostgreSQL refuses for a text such as
    // "2.5"; testing here gives the user a clear message instead.
    if (linha.qtd.toShortString().contains(QLatin1Char('.'))) return Dv("A quantidade da grade é de unidades inteiras!");
    if (linha.codigoTamanho <= 0 || linha.codigoCor <= 0) return Dv("Informe o tamanho e a cor da linha!");
    // The condition and the insert are one statement: sale number and product come from the open
    // item, and if the sale is posted or the item returned there is no source row and nothing is
    // inserted.
    const auto r = pgdireto::Executa(db, Dv("INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd, "
                                            "vendas2_pk) SELECT i.numero, i.codigo_produto, $2::integer, $3::integer, "
                                            "$4::integer, $1::integer FROM (") +
                                             kItemAberto + Dv(") i"),
                                     {Nd(vendas2Pk), Nd(linha.codigoCor), Nd(linha.codigoTamanho), linha.qtd.toShortString()});
    return r.afetadas == 1 ? QString() : kVendaLancadaLinhas;
}

QString IncluirLinhaLote(QSqlDatabase db, qint64 vendas2Pk, const NovaLinhaLote& linha)
{
    if (linha.lotePk <= 0) return Dv("Lote não foi selecionado!");
    if (!(linha.qtd > Decimal())) return Dv("Quantidade não foi selecionada!");
    // Compared with the lot's current stock, so a line asking for 5 of a lot holding 3 is refused
    // before the insert.
    const Registro lote = Registro::Primeiro(db, Dv("SELECT qtd FROM produto_lote WHERE pk = $1::integer"), {Nd(linha.lotePk)});
    if (lote.Numero(Dv("qtd")) < linha.qtd) return Dv("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!");
    // the lot of the item's own product only, its name and expiry copied into the line
    const auto r = pgdireto::Executa(db, Dv("INSERT INTO vendas_lote (numero, codigo_produto, lote, lote_pk, validade, qtd, "
                                            "vendas2_pk) SELECT i.numero, i.codigo_produto, l.lote, l.pk, l.validade, "
                                            "$3::numeric, $1::integer FROM (") +
                                             kItemAberto +
                                             Dv(") i JOIN produto_lote l ON l.pk = $2::integer AND l.codigo_produto = "
                                                "i.codigo_produto"),
                                     {Nd(vendas2Pk), Nd(linha.lotePk), linha.qtd.toShortString()});
    // The insert also reaches no row when the chosen lot belongs to another product, and that case
    // gets the same message.
    return r.afetadas == 1 ? QString() : kVendaLancadaLinhas;
}

// Deletes one lot or grid line, chosen by the flag, under the same condition as the inserts: sale
// not posted and item not returned. A refusal by the condition and an error from the database give
// the same message.
QString ExcluirLinhaDoItem(QSqlDatabase db, bool lote, qint64 linhaPk)
{
    try {
        const auto r = pgdireto::Executa(
            db, Dv("DELETE FROM %1 l USING vendas2 v, vendas1 s WHERE l.pk = $1::integer AND v.pk = l.vendas2_pk AND s.numero = "
                   "v.numero AND COALESCE(s.lancado, 'N') <> 'S' AND COALESCE(v.devolvido, 'N') <> 'S'")
                    .arg(lote ? Dv("vendas_lote") : Dv("vendas_grade")),
            {Nd(linhaPk)});
        // No row deleted means the line is gone or its sale is closed to changes; both fall
        // through to the refusal below.
        if (r.afetadas == 1) return QString();
    } catch (const std::exception&) {
    }
    return Dv("Não É Possível Excluir Este Registro !");
}

// Stores the mark that LerEstadoDevolucao reads when the request brings none. The quantity is not
// compared with the sold one here; PlanejarDevolucao does that before anything is returned.
void MarcarDevolucao(QSqlDatabase db, qint64 pk, Decimal quantidade)
{
    pgdireto::Executa(db, Dv("UPDATE vendas2 SET qtd_devolvida = $2::numeric WHERE pk = $1::integer AND COALESCE(devolvido, "
                             "'N') <> 'S'"),
                      {Nd(pk), quantidade.toShortString()});
}

// Marks the open items of the sale in full. Lot and grid lines need no marks for this, as
// PlanejarDevolucao checks them only for items that come back in part.
void MarcarTodos(QSqlDatabase db, int numero)
{
    pgdireto::Executa(db, Dv("UPDATE vendas2 SET qtd_devolvida = qtd WHERE numero = $1::integer AND COALESCE(devolvido, 'N') "
                             "= 'N'"),
                      {Nd(numero)});
}

}  // namespace UFuncoesVendas
