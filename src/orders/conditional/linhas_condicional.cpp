/*
 * Applies the line rules of a conditional being typed or edited, on either the station's work
 * tables or the stored ones. The target's number decides which: above 0, statements are narrowed
 * to that conditional; at 0, the table is taken whole. Changes of the rows go through one writing
 * function, which runs the owner's guard in the same transaction when there is one. A typed value
 * is measured and its questions are asked before anything is written; then come the line, its
 * totals and last the header, which sums the lines.
 */
#include "orders/conditional/linhas_condicional.h"

#include "orders/budgets/precos_orcamento.h"
#include "products/estoque.h"
#include "products/pesquisa_venda.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// A line's total as the desk rounds it (none without rounding: no total is written), in text and
// never made a money value first: a quantity and a price that each fit their columns and whose
// total passes what a money value holds is refused by the total's column, not the program's failure.
std::optional<QString> TextoDoTotal(Decimal total, orcamentos::Arredondamento modo)
{
    // The mode decides the last cent: 3 × 3.333 = 9.999 becomes 10.00 when rounded and 9.99 when
    // truncated.
    switch (modo) {
    case orcamentos::Arredondamento::Arredonda: return total.round(2, Decimal::Rounding::ABNT).toString(2);
    case orcamentos::Arredondamento::Trunca: return total.truncateTo(2).toString(2);
    case orcamentos::Arredondamento::Nenhum: break;
    }
    // No text means that the line's total must be left alone, which is different from a total of
    // zero.
    return std::nullopt;
}

}  // namespace

// The order is a contract with ItemCondicionalDaLinha, which reads by position: a column added or
// moved here must be moved there too. The COALESCEs make the numeric columns 0 instead of null.
const QString kColunasItemCondicional = QStringLiteral(
    "pk, codigo_string, nome_produto, un, codigo_produto IS NOT NULL, COALESCE(qtd, 0), COALESCE(valor_un, 0), "
    "COALESCE(valor_un_prazo, 0), COALESCE(valor_total, 0), COALESCE(valor_total_prazo, 0), COALESCE(codigo_grupo, 0)");

// Expects a row selected with kColunasItemCondicional and nothing before it; other column orders
// would fill the wrong fields without an error.
ItemCondicional ItemCondicionalDaLinha(const std::vector<pgdireto::Valor>& l)
{
    ItemCondicional i;
    i.pk = sqlv::Int(l[0]);
    i.codigo = sqlv::Txt(l[1]);
    i.nome = sqlv::Txt(l[2]);
    i.un = sqlv::Txt(l[3]);
    // PostgreSQL writes a boolean in text form as "t" or "f".
    i.comProduto = sqlv::Txt(l[4]) == QLatin1String("t");
    i.qtd = sqlv::Dec(l[5]);
    i.valor = sqlv::Moeda(l[6]);
    i.valorPrazo = sqlv::Moeda(l[7]);
    i.total = sqlv::Moeda(l[8]);
    i.totalPrazo = sqlv::Moeda(l[9]);
    i.grupo = sqlv::Int(l[10]);
    return i;
}

std::vector<GrupoCondicional> GruposDasLinhas(QSqlDatabase db, const QString& tabela, int numero)
{
    std::vector<GrupoCondicional> v;
    // A number of 0 means a work table, which is summed whole. The parameter list below must
    // follow the same condition, since without this filter the SQL has no $1 to bind.
    const QString onde = numero > 0 ? QStringLiteral(" AND numero = $1::integer") : QString();
    // A line still without a product (just added) counts in no group.
    const auto r = sqlv::Q(db, QStringLiteral("SELECT 0 AS codigo_grupo, 'TODOS' AS nome_grupo, SUM(qtd) AS qtd FROM %1 WHERE "
                                              "COALESCE(qtd, 0) > 0 AND codigo_produto IS NOT NULL%2 UNION SELECT codigo_grupo, "
                                              "nome_grupo, SUM(qtd) AS qtd FROM %1 WHERE COALESCE(qtd, 0) > 0 AND codigo_produto IS "
                                              "NOT NULL%2 GROUP BY codigo_grupo, nome_grupo ORDER BY codigo_grupo")
                                   .arg(tabela, onde),
                           numero > 0 ? std::vector<sqlv::Valor>{QString::number(numero)} : std::vector<sqlv::Valor>{});
    for (const auto& l : r.linhas) v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]), sqlv::Dec(l[2])});
    return v;
}

// Only takes over its target, rules and price-table chooser; no row is read or written until a
// method is called.
LinhasCondicional::LinhasCondicional(QSqlDatabase db, AlvoLinhasCondicional alvo, RegrasLinhasCondicional regras,
                                     EscolhaTabelaPreco escolherTabela)
    : db_(db), alvo_(std::move(alvo)), r_(std::move(regras)), escolher_(std::move(escolherTabela))
{
}

// Gives the filter that keeps a statement on this conditional's rows. `ligacao` carries its own
// leading space: " AND" with number 57 gives " AND numero = 57", and a work table gives an empty
// string. On the stored tables, a delete or a sum without it would reach other conditionals.
QString LinhasCondicional::onde(const char* ligacao) const
{
    // The number is the program's own integer, never typed text.
    return alvo_.numero > 0 ? QString::fromLatin1(ligacao) + QStringLiteral(" numero = ") + QString::number(alvo_.numero) : QString();
}

std::vector<ItemCondicional> LinhasCondicional::Itens(int grupo) const
{
    std::vector<ItemCondicional> v;
    // Group 0 makes the first condition true for all rows, so one statement serves both the full
    // list and a single group.
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT %1 FROM %2 WHERE ($1::integer = 0 OR codigo_grupo = $1::integer)%3 ORDER BY pk")
                               .arg(kColunasItemCondicional, alvo_.itens, onde(" AND")),
                           {QString::number(grupo)});
    for (const auto& l : r.linhas) v.push_back(ItemCondicionalDaLinha(l));
    return v;
}

std::vector<GrupoCondicional> LinhasCondicional::Grupos() const { return GruposDasLinhas(db_, alvo_.itens, alvo_.numero); }

// Reads the line afresh from the table, so the rules work on what is stored now and not on what
// the grid shows. A `pk` of another conditional gives nothing.
std::optional<ItemCondicional> LinhasCondicional::linha(int pk) const
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE pk = $1::integer%3").arg(kColunasItemCondicional, alvo_.itens, onde(" AND")),
                           {QString::number(pk)});
    if (r.vazio()) return std::nullopt;
    return ItemCondicionalDaLinha(r.linhas[0]);
}

// For a value typed on a line that may have gone meanwhile: the clerk is told here, so callers
// just stop when nothing comes back.
std::optional<ItemCondicional> LinhasCondicional::linhaDigitada(int pk) const
{
    auto l = linha(pk);
    if (!l)
        interlocutor().alerta(QStringLiteral("A linha do condicional não existe mais: foi excluída em outra estação "
                                             "ou janela. Os produtos foram lidos de novo, confira."));
    return l;
}

// Runs a write, preceded by the guard if one is set. An exception from the guard leaves before the
// write, so a refused change touches no row. Questions must be asked before this call, or they
// would wait inside a transaction.
void LinhasCondicional::escrever(const std::function<void()>& escrita)
{
    if (!guarda_) {
        escrita();
        return;
    }
    // Guard and write share one transaction, so what the guard found still belongs to the write
    // that follows it. Under read committed each statement sees what was committed before it
    // began, so after waiting for a lock the guard reads the new state and not an old snapshot.
    funcoes::EmTransacao(
        db_,
        [&] {
            guarda_();
            escrita();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
}

// Returns how many rows were written. Product entry depends on it: 0 tells it that the line was
// deleted meanwhile.
int LinhasCondicional::gravar(const QString& tabela, int pk, const std::vector<CampoRascunho>& campos)
{
    int escritas = 0;
    escrever([&] { escritas = GravarCampos(db_, tabela, pk, campos); });
    return escritas;
}

// A stored line must carry its conditional's number, or the filter would never find it again, and
// starts as not returned. A work-table row needs neither. Both start with the quantity set by the
// rules and without a product, so the groups do not count them yet.
int LinhasCondicional::NovoItem()
{
    pgdireto::Resultado r;
    escrever([&] {
        r = alvo_.numero > 0
                ? sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (numero, qtd, devolvido) VALUES ($1::integer, $2::numeric, 'N') RETURNING pk")
                                   .arg(alvo_.itens),
                          {QString::number(alvo_.numero), r_.qtdNovaLinha})
                : sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (qtd) VALUES ($1::numeric) RETURNING pk").arg(alvo_.itens),
                          {r_.qtdNovaLinha});
    });
    // One VALUES row was inserted, so RETURNING gives exactly one row to read.
    return sqlv::Int(r.linhas[0][0]);
}

// Deletes without a question and without updating the header, so callers run Totalizar afterwards.
// A line already gone is no error: the delete simply matches no row.
void LinhasCondicional::apagar(int pk)
{
    escrever([&] {
        sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer%2").arg(alvo_.itens, onde(" AND")), {QString::number(pk)});
    });
}

// A `pk` of 0 or less means that no line is selected, and it is refused before the question is
// asked.
bool LinhasCondicional::Excluir(int pk)
{
    if (pk <= 0 || !interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    apagar(pk);
    Totalizar();
    return true;
}

// Removes the lines that were added and never given a product. The stored table may hold many
// conditionals, so the filter matters here as much as the null test.
void LinhasCondicional::RemoverVazias()
{
    escrever([&] { sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE codigo_produto IS NULL%2").arg(alvo_.itens, onde(" AND"))); });
}

// Takes the product off but keeps the row, so the clerk can type another code on the same line.
// With `codigo_produto` null it leaves the group sums, and RemoverVazias will delete it if it
// stays that way.
void LinhasCondicional::limparLinha(int pk)
{
    gravar(alvo_.itens, pk,
                 {{"codigo_produto", std::nullopt}, {"codigo_string", std::nullopt}, {"nome_produto", std::nullopt},
                  {"un", std::nullopt}, {"valor_un", QStringLiteral("0")}, {"custo_un", std::nullopt}, {"aliquota", std::nullopt}});
}

// Asks whether the line's column can hold the value, naming the field by the caption given. It
// comes before a write, so the clerk hears which field is wrong instead of a database overflow.
bool LinhasCondicional::cabe(const char* coluna, const QString& valor, const char* rotulo) const
{
    return CamposCabem(db_, alvo_.itens, {{coluna, valor}}, [rotulo](const char*) { return QString::fromUtf8(rotulo); },
                       interlocutor());
}

// Measures the totals the line would have, so the caller passes a copy with the new quantity
// already in it. Without a rounding mode no total is written and there is nothing to measure.
bool LinhasCondicional::totaisCabem(const ItemCondicional& l) const
{
    const orcamentos::Arredondamento modo = orcamentos::ModoArredondamento(r_.arredondamento);
    const auto t = TextoDoTotal(l.qtd * Decimal::fromCurrency(l.valor), modo);
    if (t && !cabe("valor_total", *t, "Valor Total")) return false;
    // Where the second price is not shown its total is not written either, so it cannot be a
    // reason to refuse.
    if (!r_.mostrarPrazo) return true;
    const auto tp = TextoDoTotal(l.qtd * Decimal::fromCurrency(l.valorPrazo), modo);
    return !tp || cabe("valor_total_prazo", *tp, "Valor Total");
}

// Computes from the item it is given and not from the row, so its quantity, prices and `pk` must
// already be the new ones. The header is not touched; Totalizar has to follow.
void LinhasCondicional::gravarTotais(const ItemCondicional& l)
{
    const orcamentos::Arredondamento modo = orcamentos::ModoArredondamento(r_.arredondamento);
    std::vector<CampoRascunho> c;
    if (const auto t = orcamentos::R(l.qtd * Decimal::fromCurrency(l.valor), modo)) c.push_back({"valor_total", t->toString(2)});
    if (r_.mostrarPrazo)
        if (const auto t = orcamentos::R(l.qtd * Decimal::fromCurrency(l.valorPrazo), modo))
            c.push_back({"valor_total_prazo", t->toString(2)});
    gravar(alvo_.itens, l.pk, c);
}

// Puts the chosen search column first in both the select list and the captions. The two must keep
// the same order, since captions belong to columns by position; "Valor" stands over `preco_vista`,
// the first of the common rest. Any number other than 2 or 3 gives the order that starts with the
// code.
ColunasPesquisaProduto ColunasPesquisaProdutoCondicional(int coluna)
{
    const QString resto = QStringLiteral("preco_vista, preco_prazo, un, custo, aliquota, codigo_grupo, grupo");
    const QString codigo = QStringLiteral("Código"), produto = QStringLiteral("Produto"),
                  referencia = QStringLiteral("Referência"), valor = QStringLiteral("Valor");
    switch (coluna) {
    case 2:
        return {QStringLiteral("nome, codigo, referencia1, ") + resto, {produto, codigo, referencia, valor}};
    case 3:
        return {QStringLiteral("referencia1, codigo,  nome, ") + resto, {referencia, codigo, produto, valor}};
    default:
        return {QStringLiteral("codigo,  nome, referencia1, ") + resto, {codigo, produto, referencia, valor}};
    }
}

bool LinhasCondicional::Produto(int pk, const QString& texto)
{
    // Cleared on each entry, so the flag speaks of the last product typed and not of an earlier
    // refusal.
    repetidoRecusado_ = false;
    try {
        return produtoDigitado(pk, texto);
    } catch (const ELinhasFechadas&) {
        // Caught ahead of the general handler so that it reaches the owner: the lines are closed
        // to changes, and asking the clerk to type the item again would be of no use.
        throw;
    } catch (const std::exception& e) {
        // the line stays as it was: the clerk types the item again
        interlocutor().erro(QStringLiteral("Ocorreu um erro, inclua o item  novamente!!! \r") + funcoes::MensagemErroUsuario(e));
        return false;
    }
}

// True only when the product was put on the line. False covers different ends: the line cleared,
// removed or left with its former product, so callers should read the lines again instead of
// assuming that the row still exists.
bool LinhasCondicional::produtoDigitado(int pk, const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    const QString itens = alvo_.itens;
    if (t.isEmpty()) {
        limparLinha(pk);
        Totalizar();
        return false;
    }
    // found as at the counter: a scanned barcode as well as the code or a reference
    const auto achado = UFuncoesGerais::CodigoPorLeitura(db_, t);
    // A text that finds no product leaves the code empty and skips the query, because an empty
    // string cast to bigint would be an error. It then ends as "not found", just like an inactive
    // product.
    const QString codigo = achado ? QString::number(*achado) : QString();
    const auto r = codigo.isEmpty()
                       ? pgdireto::Resultado{}
                       : sqlv::Q(db_, QStringLiteral("select codigo, nome, un, COALESCE(custo, 0), COALESCE(preco_vista, 0), "
                                                     "COALESCE(preco_prazo, 0), aliquota, COALESCE(estoque, 0), codigo_grupo, "
                                                     "grupo, COALESCE(usa_tabela_preco, '') from produtos where codigo = "
                                                     "$1::bigint and ativo = true"),
                                 {codigo});
    if (r.vazio()) {
        limparLinha(pk);
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        Totalizar();
        return false;
    }
    const auto& l = r.linhas[0];
    // Emptied when the rules do not use price tables, so a product marked "S" falls through to its
    // plain prices below.
    const QString usaTabela = r_.tabelasDePreco ? sqlv::Txt(l[10]).trimmed().toUpper() : QString();
    // A stock of 0 or less asks, and 0.5 does not. Nothing of the new product has been written at
    // this point.
    if (r_.avisarSemEstoque && !(sqlv::Dec(l[7]) > Decimal()) && !interlocutor().pergunta(r_.perguntaSemEstoque)) {
        gravar(itens, pk, {{"codigo_string", std::nullopt}});
        return false;
    }
    funcoes::ExecutarAudioConfirmacao(r_.audioConfirmacao);
    // The line's own `pk` is left out, so typing the same code again on its own line is no
    // repetition.
    const auto repetido =
        sqlv::Q(db_, QStringLiteral("SELECT 1 FROM %1 WHERE codigo_produto = $1::bigint AND pk <> $2::integer%3").arg(itens, onde(" AND")),
                {codigo, QString::number(pk)});
    // With price tables in use only a product marked "N" is questioned; others may stand on
    // several lines, for instance one for each table.
    if (!repetido.vazio() && (!r_.tabelasDePreco || usaTabela == QLatin1String("N"))) {
        interlocutor().alerta(QStringLiteral("Produto já foi adicionado!"));
        if (!interlocutor().pergunta(r_.perguntaRepetido)) {
            repetidoRecusado_ = true;
            const auto antes = linha(pk);
            // Nothing was written yet, so the row still holds what it had. Where the rules say so,
            // a line that already had a product keeps it; in the other cases the line goes and the
            // header is summed again.
            if (r_.repetidoMantemProduto && antes && antes->comProduto) return false;
            apagar(pk);
            Totalizar();
            return false;
        }
    }
    ItemCondicional it;
    it.pk = pk;
    // A product typed over another starts again at one unit; a chosen price table may replace this
    // below.
    it.qtd = Decimal::fromInt(1);
    QString nome = sqlv::Txt(l[1]);
    std::vector<CampoRascunho> extra;
    // With both prices shown each goes to its own field. Otherwise the line has a single price,
    // and the rule `precoPrazo` decides which of the product's two prices fills it.
    if (usaTabela != QLatin1String("S")) {
        if (r_.mostrarPrazo) {
            it.valor = sqlv::Moeda(l[4]);
            it.valorPrazo = sqlv::Moeda(l[5]);
        } else {
            it.valor = r_.precoPrazo ? sqlv::Moeda(l[5]) : sqlv::Moeda(l[4]);
        }
    } else {
        const std::vector<LinhaTabelaPreco> tabelas = TabelasDePreco(db_, codigo);
        if (tabelas.empty())
            interlocutor().alerta(QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
        // A product without tables, a missing chooser and a choice given up all end the same way:
        // without a price the line is removed. The test for an empty `escolher_` also avoids the
        // exception that calling it would raise.
        const auto escolha = tabelas.empty() || !escolher_ ? std::nullopt : escolher_(tabelas);
        if (!escolha) {
            apagar(pk);
            Totalizar();
            return false;
        }
        it.valor = escolha->preco;
        // The table brings its own quantity along with its price, so the line total below uses
        // both.
        it.qtd = escolha->qtd;
        extra.push_back({"comissao_tabela_preco", escolha->comissao.toString(4)});
        extra.push_back({"nome_tabela_preco", escolha->tabela});
        if (r_.mesclarTabela) nome += QStringLiteral(" ") + escolha->tabela;
    }
    // A product without a group name is stored under a readable one, so the group list has no
    // blank entry.
    const QString grupo = sqlv::Txt(l[9]).trimmed();
    // Prices are written with four decimals, the full precision of a Currency, and rounding is
    // left to the totals.
    std::vector<CampoRascunho> c{{"codigo_produto", codigo},
                                 {"codigo_string", sqlv::Txt(l[0])},
                                 {"nome_produto", nome},
                                 {"qtd", it.qtd.toShortString()},
                                 {"un", sqlv::Txt(l[2])},
                                 {"custo_un", sqlv::Txt(l[3])},
                                 {"codigo_grupo", l[8]},
                                 {"nome_grupo", grupo.isEmpty() ? QStringLiteral("SEM GRUPO") : grupo},
                                 {"valor_un", it.valor.toString(4)},
                                 {"valor_un_prazo", it.valorPrazo.toString(4)}};
    if (!sqlv::Txt(l[6]).trimmed().isEmpty()) c.push_back({"aliquota", sqlv::Txt(l[6]).trimmed()});
    c.insert(c.end(), extra.begin(), extra.end());
    // the blank line typed into was cleared meanwhile by the same conditional's dialog closing at
    // another station: written over no row, the product was lost
    if (gravar(itens, pk, c) == 0) {
        // The new `pk` must replace the old one in `it`, because the totals below are written by
        // it.
        it.pk = NovoItem();
        gravar(itens, it.pk, c);
    }
    // The order matters: the header sums the stored line totals, so the line's must be written
    // first.
    gravarTotais(it);
    Totalizar();
    return true;
}

// Goes from the tests that need no answer to the ones that ask, and writes last, so a No or a
// refusal leaves the old quantity. An empty field counts as 0.
bool LinhasCondicional::Quantidade(int pk, std::optional<Decimal> q)
{
    auto it = linhaDigitada(pk);
    if (!it) return false;
    const Decimal nova = q.value_or(Decimal());
    // a figure no column of the line holds (a barcode read into the quantity, the total it makes)
    // is named by its field before any question, not refused by the server as an overflow
    ItemCondicional comNova = *it;
    // Only the copy takes the new figure, with the prices as stored, so a refused quantity never
    // reaches the item used for writing.
    comNova.qtd = nova;
    if (!cabe("qtd", nova.toShortString(), "QTD") || !totaisCabem(comNova)) return false;
    // A line without a product looks up code 0. When no product is found the stock counts as 0,
    // and any positive quantity then brings up the question.
    const auto e = sqlv::Q(db_, QStringLiteral("select COALESCE(estoque, 0) from produtos where codigo = $1::bigint and ativo = true"),
                           {it->comProduto ? it->codigo : QStringLiteral("0")});
    const Decimal estoque = e.vazio() ? Decimal() : sqlv::Dec(e.linhas[0][0]);
    // A quantity equal to the stock passes: with 3 in stock, 3 is accepted silently and 5 asks.
    if (nova > estoque &&
        !interlocutor().pergunta(QStringLiteral("Quantidade maior que a de estoque do Produto, deseja continuar ?")))
        return false;
    if (r_.validarUnidade &&
        !UFuncoesProdutos::ValidaQtdUnidadeMedida(UFuncoesProdutos::LerConfiguracao(db_, r_.estacao), it->un, nova,
                                                 interlocutor()))
        return false;
    // Set before gravarTotais, which multiplies the item's own figures.
    it->qtd = nova;
    gravar(alvo_.itens, pk, {{"qtd", nova.toShortString()}});
    gravarTotais(*it);
    Totalizar();
    return true;
}

// Changes one of the line's two prices, picked by `prazo`, and the total that belongs to it; the
// other price and its total stay. Returns nothing, so a refusal is known only by what the clerk
// was told.
void LinhasCondicional::Preco(int pk, std::optional<Decimal> v, bool prazo)
{
    auto it = linhaDigitada(pk);
    if (!it) return;
    const Decimal digitado = v.value_or(Decimal());
    // Measured as the typed decimal, before it becomes money, so a figure too large is refused by
    // its field name and not by a failing conversion.
    if (!cabe(prazo ? "valor_un_prazo" : "valor_un", digitado.toShortString(), prazo ? "Valor UN. Prazo" : "Valor UN")) return;
    const Currency preco = digitado.toCurrency();
    (prazo ? it->valorPrazo : it->valor) = preco;
    const orcamentos::Arredondamento modo = orcamentos::ModoArredondamento(r_.arredondamento);
    std::vector<CampoRascunho> c{{prazo ? "valor_un_prazo" : "valor_un", preco.toString(4)}};
    // Only the matching line total follows.
    if (const auto t = TextoDoTotal(it->qtd * Decimal::fromCurrency(preco), modo)) {
        // Still nothing written: price and total then go in one write, so the line never holds a
        // new price beside an old total. Quantity 3 at 2.50 stores 2.50 and 7.50 together.
        if (!cabe(prazo ? "valor_total_prazo" : "valor_total", *t, "Valor Total")) return;
        c.push_back({prazo ? "valor_total_prazo" : "valor_total", *t});
    }
    gravar(alvo_.itens, pk, c);
    Totalizar();
}

// The name takes no part in any sum, so neither the line's totals nor the header's are computed
// again.
void LinhasCondicional::NomeProduto(int pk, const QString& nome)
{
    gravar(alvo_.itens, pk, {{"nome_produto", TextoOuNulo(nome)}});
}

// Sums the stored lines afresh instead of adding a difference, so it can be called after any
// change, and a repeated call gives the same result.
void LinhasCondicional::Totalizar()
{
    escrever([&] {
        // Both filters are needed on the stored tables: one limits the lines summed, the other the
        // header updated. With no lines left the subquery still gives a row, whose sums are null;
        // posting again reads such a total as 0 and refuses it.
        sqlv::Q(db_, QStringLiteral("UPDATE %1 SET total = s.total, total_prazo = s.total_prazo FROM (SELECT SUM(COALESCE(valor_total, "
                                    "0)) AS total, SUM(COALESCE(valor_total_prazo, 0)) AS total_prazo FROM %2%3) s%4")
                         .arg(alvo_.cabecalho, alvo_.itens, onde(" WHERE"), onde(" WHERE")));
    });
}

}  // namespace orders::condicionais
