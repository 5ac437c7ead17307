/*
 * Applies the rules of the receipt's item grid to an Item held in memory, and runs the few
 * statements the grid needs around it. A product lookup fills the item from the registry and its
 * fiscal profile; after that each typed cell goes through one rule, which stores the typed figure
 * and derives the fields that depend on it. Products and quotients are worked out in Decimal and
 * brought back to Currency by an explicit rounding, so the order of the roundings decides the last
 * decimal. A rule does not set off the others: after DefinirCusto the prices follow only when
 * PrecosPeloCusto is called.
 */
#include "products/entrada/itens.h"

#include "platform/pg/pgdireto.h"
#include "products/entrada/calculos.h"
#include "products/entrada/importacao.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"

namespace Entrada {

const QString kCodigoNaoEncontrado = QStringLiteral("Código  não encontrado!");
const QString kProdutoSemPerfil = QStringLiteral(
    "CFOP  não Configurado para este Produto, Favor Selecionar um Perfil Fiscal no Cadastro deste Item!");
const QString kPerguntaAtualizarPreco = QStringLiteral("Deseja atualizar o preço de venda?");
const QString kPerguntaAlterarEstoque = QStringLiteral("Deseja Realmente Alterar o estoque desse Produto?");
const QString kPerfilNaoEncontrado = QStringLiteral("Perfil  não encontrado!");
const QString kNenhumProduto = QStringLiteral("Nenhum produto selecionado, impossivel continuar!");

namespace {

using pgdireto::Valor;

Currency moedaItem(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
QDate dataItem(const Valor& v) { return v ? QDate::fromString(*v, Qt::ISODate) : QDate(); }

const Decimal kCemItem = Decimal::fromInt(100);
Decimal decItem(Currency c) { return Decimal::fromCurrency(c); }
// Rounds to the scale Currency itself holds, halves to the even digit. Callers that want two
// decimals apply Arredonda2 to the result.
Currency meioPar(Decimal d) { return d.toCurrency(Decimal::Rounding::ABNT); }

// The interest as the margin and interest edits use it: a whole number, halves to the even one.
Currency jurosInteiro(Currency j) { return j.roundABNT(0); }

// Money cut (not rounded) to three decimals, as the prices of more than two decimals derive.
Currency corta3(Decimal d) { return d.truncateTo(3).toCurrency(Decimal::Rounding::Truncate); }

// The rate and value fields of each tax pair.
struct ParImposto {
    // Pointers to members, not to one item's fields: the pair is chosen once and applied to the
    // item at hand with it.*p.valor.
    Currency Item::*percentual;
    Currency Item::*valor;
};
ParImposto parDo(ImpostoItem i)
{
    switch (i) {
    case ImpostoItem::Icms: return {&Item::icms, &Item::valorIcms};
    case ImpostoItem::Subst: return {&Item::porcSubst, &Item::valorSubs};
    case ImpostoItem::Ipi: return {&Item::ipi, &Item::valorIpi};
    case ImpostoItem::Pis: return {&Item::pis, &Item::valorPis};
    case ImpostoItem::Cofins: return {&Item::cofins, &Item::valorCofins};
    // The expense keeps its percentage in baseDespesa, which is used here as a rate and not as an
    // amount.
    case ImpostoItem::Despesa: return {&Item::baseDespesa, &Item::valorDespesa};
    }
    // Reached only by a value outside the enumerators. A new enumerator needs its own case, or its
    // figures would land in the ICMS fields.
    return {&Item::icms, &Item::valorIcms};
}

// The base of every rate: the cost before taxes times the quantity, to four decimals.
Decimal baseImposto(const Item& it) { return decItem(Vezes(it.custoSemImposto, it.qtd)); }

// With a quantity or cost of zero or less the total keeps what it had; it is not cleared. Quantity
// 3 at 2.50 gives 7.50.
void totalDaLinha(Item& it)
{
    if (it.qtd > Decimal() && it.custoUn > Currency()) it.custoTotal = Arredonda2(Vezes(it.custoUn, it.qtd));
}

}  // namespace

// Works on a copy of the item, which replaces it only after both the product and its profile were
// read, so each refusal leaves the caller's item untouched.
ProdutoDoItem PreencherDoProduto(QSqlDatabase db, qint64 codigo, Item& it)
{
    const auto p = pgdireto::Executa(
        db,
        QStringLiteral("SELECT nome, un, round(COALESCE(ml, 0), 4), round(COALESCE(preco_vista, 0), 4), "
                       "round(COALESCE(juros, 0), 4), round(COALESCE(preco_prazo, 0), 4), codigo_perfil_fiscal, ncm, "
                       "round(COALESCE(custo, 0), 4), data_inicio_promocao, data_fim_promocao, "
                       "round(COALESCE(preco_promocao, 0), 4), COALESCE(preco_gelado, 0.00), referencia1, localizacao, "
                       "cest FROM produtos WHERE codigo = $1::bigint AND ativo = true"),
        {QString::number(codigo)});
    if (p.vazio()) return ProdutoDoItem::NaoEncontrado;
    const auto& l = p.linhas[0];
    // A blank profile stops here, before its text reaches the integer cast of the next query,
    // which would fail on it.
    if (!l[6] || l[6]->trimmed().isEmpty()) return ProdutoDoItem::SemPerfil;
    Item perfil = it;
    const auto f = pgdireto::Executa(
        db, QStringLiteral("SELECT cst_icms, cst_ipi, cst_pis, cst_cofins FROM configuracao_cfop WHERE codigo = $1::integer"),
        {*l[6]});
    // The CSTs come from the query above because AplicarPerfilFiscal fills only the code, CFOP and
    // rates. A profile code with no row in configuracao_cfop counts as no profile.
    if (f.vazio() || !AplicarPerfilFiscal(db, l[6]->toInt(), perfil)) return ProdutoDoItem::SemPerfil;
    const auto& g = f.linhas[0];
    it = perfil;
    it.codigoProduto = codigo;
    it.nomeProduto = l[0].value_or(QString());
    it.un = l[1].value_or(QString());
    it.ml = moedaItem(l[2]);
    // The registry's price goes into both fields: the price rules change precoVista alone, and the
    // other keeps the figure to compare with.
    it.precoVista = it.precoVistaAnterior = moedaItem(l[3]);
    it.jurosPrazo = moedaItem(l[4]);
    it.precoPrazo = it.precoPrazoAnterior = moedaItem(l[5]);
    it.ncm = l[7].value_or(QString());
    it.custoUnAnterior = moedaItem(l[8]);
    it.inicioPromocao = dataItem(l[9]);
    it.fimPromocao = dataItem(l[10]);
    it.precoPromocao = moedaItem(l[11]);
    it.precoGelado = moedaItem(l[12]);
    it.referencia1 = l[13].value_or(QString());
    it.localizacao = l[14].value_or(QString());
    it.cest = l[15].value_or(QString());
    // Set directly and not through DefinirQuantidade, so a line total already in the item is not
    // recalculated.
    it.qtd = Decimal::fromInt(1);
    it.cstIcms = g[0].value_or(QString());
    it.cstIpi = g[1].value_or(QString());
    it.cstPis = g[2].value_or(QString());
    it.cstCofins = g[3].value_or(QString());
    return ProdutoDoItem::Preenchido;
}

// The search only settles which code is meant, with " ab1 " looked up as "AB1". The product is
// then read by code, so the active and profile conditions hold here too.
ProdutoDoItem PreencherDoProduto(QSqlDatabase db, const QString& texto, Item& it)
{
    const auto p = ProdutoParaVinculo(db, texto.trimmed().toUpper());
    return p ? PreencherDoProduto(db, p->codigo, it) : ProdutoDoItem::NaoEncontrado;
}

// Only the rates change. The tax values keep their old figures until DefinirPercentual runs for
// each tax.
bool AplicarPerfilFiscal(QSqlDatabase db, int codigo, Item& it)
{
    const auto f = pgdireto::Executa(
        db,
        QStringLiteral("SELECT COALESCE(icms, 0), COALESCE(ipi, 0), COALESCE(pis, 0), COALESCE(cofins, 0), "
                       "COALESCE(icms_subst, 0), COALESCE(porc_subst, 0), COALESCE(reducao, 0), cfop FROM "
                       "configuracao_cfop WHERE codigo = $1::integer"),
        {QString::number(codigo)});
    if (f.vazio()) return false;
    const auto& g = f.linhas[0];
    it.codigoCfop = codigo;
    it.icms = moedaItem(g[0]);
    it.ipi = moedaItem(g[1]);
    it.pis = moedaItem(g[2]);
    it.cofins = moedaItem(g[3]);
    it.icmsSubst = moedaItem(g[4]);
    it.porcSubst = moedaItem(g[5]);
    it.reducao = moedaItem(g[6]);
    it.cfop = g[7] ? std::optional<int>(g[7]->toInt()) : std::nullopt;
    return true;
}

// Setting both costs removes any difference an apportionment left between them. The tax rules take
// custoSemImposto as their base, so their next calculation uses this cost.
void DefinirCusto(Item& it, Currency custo)
{
    it.custoUn = it.custoSemImposto = custo;
    totalDaLinha(it);
}

// The query rounds to four decimals so that both sides compare at the same scale. An item without
// a product, or with an inactive one, answers false and raises no question.
bool CustoDifereDoProduto(QSqlDatabase db, const Item& it)
{
    if (it.codigoProduto <= 0) return false;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT round(COALESCE(custo, 0), 4), round(COALESCE(ml, 0), 4) FROM produtos WHERE codigo = "
                       "$1::bigint AND ativo = true"),
        {QString::number(it.codigoProduto)});
    if (r.vazio()) return false;
    return !(moedaItem(r.linhas[0][0]) == it.custoUn && moedaItem(r.linhas[0][1]) == it.ml);
}

// A margin is a percentage of the cost, so none can be derived from a cost of zero.
void PrecosPeloCusto(Item& it, bool atualizarPreco)
{
    if (it.custoUn.isZero()) return;
    if (atualizarPreco)
        it.precoVista = PrecoPelaMargem(it.custoUn, it.ml);
    else
        it.ml = MargemPeloPreco(it.precoVista, it.custoUn);
    // Comes last because it starts from the cash price, which the first branch may just have
    // changed.
    it.precoPrazo = PrazoPeloJuros(it.precoVista, it.jurosPrazo);
}

void DefinirQuantidade(Item& it, Decimal qtd)
{
    it.qtd = qtd;
    totalDaLinha(it);
}

void DefinirMargem(Item& it, Currency ml)
{
    it.ml = ml;
    it.precoVista = PrecoPelaMargem(it.custoUn, ml);
    it.precoPrazo = PrazoPeloJuros(it.precoVista, jurosInteiro(it.jurosPrazo));
}

// An interest that is zero at two decimals makes the term price equal to the cash price, at two
// decimals. One of 0.40 is not, and goes on as the whole number 0.
void DefinirJuros(Item& it, Currency juros)
{
    it.jurosPrazo = juros;
    it.precoPrazo = Arredonda2(juros).isZero() ? Arredonda2(it.precoVista)
                                               : PrazoPeloJuros(it.precoVista, jurosInteiro(juros));
}

// With cost 8.00, price 10.00 and interest 5, the margin is 2.00 × 100 / 8.00 = 25 and the term
// price 10.00 + 0.50 = 10.50. Without a cost the margin stays, but the term price is still
// derived.
void DefinirPrecoVista(Item& it, Currency preco, int casasPreco)
{
    it.precoVista = preco;
    const Decimal pv = decItem(preco);
    const Decimal prazo = pv + decItem(meioPar(decItem(it.jurosPrazo) * pv)) / kCemItem;
    if (casasPreco == 2) {
        if (!it.custoUn.isZero())
            it.ml = Arredonda2(meioPar((pv - decItem(it.custoUn)) * kCemItem / decItem(it.custoUn)));
        it.precoPrazo = Arredonda2(meioPar(prazo));
    } else {
        // Price 10 over cost 3 gives 333.3333; less 100 and cut to three decimals, the margin is
        // 233.333.
        if (!it.custoUn.isZero()) it.ml = corta3(decItem(meioPar(pv * kCemItem / decItem(it.custoUn))) - kCemItem);
        it.precoPrazo = corta3(prazo);
    }
}

// A term price of 10.50 over a cash price of 10.00 gives 105 - 100 = 5; one below the cash price
// gives a negative interest. With no cash price the interest stays as it was.
void DefinirPrecoPrazo(Item& it, Currency preco, int casasPreco)
{
    it.precoPrazo = preco;
    if (it.precoVista.isZero()) return;
    const Decimal j = decItem(meioPar(decItem(preco) * kCemItem / decItem(it.precoVista))) - kCemItem;
    it.jurosPrazo = casasPreco == 2 ? Arredonda2(meioPar(j)) : corta3(j);
}

// A rate of 18 over a cost before taxes of 10.00 and quantity 3 gives 5.40.
void DefinirPercentual(Item& it, ImpostoItem imposto, Currency percentual)
{
    const ParImposto p = parDo(imposto);
    it.*p.percentual = percentual;
    it.*p.valor = Arredonda2(meioPar(baseImposto(it) * decItem(percentual) / kCemItem));
}

void DefinirValorImposto(Item& it, ImpostoItem imposto, Currency valor)
{
    const ParImposto p = parDo(imposto);
    it.*p.valor = valor;
    const Decimal base = baseImposto(it);
    // Without a base no rate follows from the value: the rate is left as it was.
    if (!base.isZero()) it.*p.percentual = Arredonda2(meioPar(decItem(valor) * kCemItem / base));
}

ConfiguracaoGradeItens LerConfiguracaoGradeItens(QSqlDatabase db, int estacao)
{
    ConfiguracaoGradeItens c;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT COALESCE(casas_decimais_entrada, 2), COALESCE(casas_decimais, 2), "
                       "COALESCE(altera_estoque_entrada, false), COALESCE(controla_arma, false) FROM parametros_produtos WHERE "
                       "estacao = $1::integer"),
        {QString::number(estacao)});
    if (r.vazio()) return c;
    // A number of decimals outside 2 to 5 falls back to 2, as does text that is no number, which
    // toInt reads as 0.
    const auto casas = [](const Valor& v) {
        const int n = v ? v->toInt() : 2;
        return n >= 2 && n <= 5 ? n : 2;
    };
    c.casasEntrada = casas(r.linhas[0][0]);
    c.casasPreco = casas(r.linhas[0][1]);
    c.alteraEstoque = r.linhas[0][2] == QStringLiteral("t");
    c.controlaArma = r.linhas[0][3] == QStringLiteral("t");
    return c;
}

// The join leaves out items without a product, so a key can be missing from the map. Two items of
// one product each carry its whole stock.
std::map<int, Decimal> EstoquesDosItens(QSqlDatabase db, int numero)
{
    std::map<int, Decimal> m;
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT e.pk, COALESCE(p.estoque, 0) FROM entrad2 e JOIN produtos p ON "
                                                    "p.codigo = e.codigo_produto WHERE e.numero = $1::integer"),
                                     {QString::number(numero)});
    for (const auto& l : r.linhas) m[l[0]->toInt()] = Decimal::fromString(*l[1]);
    return m;
}

void AlterarEstoqueDoItem(QSqlDatabase db, const ContextoEntrada& ctx, qint64 codigo, Decimal visto, Decimal novo)
{
    // Called before the transaction opens, as the posting and the reversal also do.
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    try {
        funcoes::EmTransacao(db, [&] {
            UFuncoesProdutos::ServicoEstoque estoque(db, {ctx.usuarioEstoque, ctx.codigoUsuario, ctx.formulario});
            estoque.Definir(codigo, visto, novo, QStringLiteral("ALTERACAO NA ENTRADA DE PRODUTOS"));
        });
    } catch (const UFuncoesProdutos::EEstoqueAlterado& e) {
        throw EEntrada(QStringLiteral("O estoque deste produto mudou para %1 desde que foi mostrado; nada foi alterado.")
                           .arg(e.Atual().toStringBR(3)));
    } catch (const UFuncoesProdutos::EEstoque& e) {
        throw EEntrada(e.Message());
    }
}

// The entry's state is tested in the same statement that writes, so an entry posted meanwhile is
// left alone. Only custo_un goes back; the line total is not recalculated.
void RestaurarCustosDigitados(QSqlDatabase db, int numero)
{
    pgdireto::Executa(
        db,
        QStringLiteral("UPDATE entrad2 SET custo_un = custo_sem_imposto WHERE numero = $1::integer AND custo_un <> "
                       "custo_sem_imposto AND EXISTS (SELECT 1 FROM entrad1 WHERE numero = $1::integer AND "
                       "COALESCE(lancado, 'N') = 'N' AND COALESCE(xml, 'N') = 'N')"),
        {QString::number(numero)});
}

// Unlike the restoring of costs, this applies to imported entries too, as long as they are not
// posted.
void ExcluirItensSemProduto(QSqlDatabase db, int numero)
{
    pgdireto::Executa(db,
                      QStringLiteral("DELETE FROM entrad2 WHERE numero = $1::integer AND (codigo_produto IS NULL OR "
                                     "codigo_produto = 0) AND EXISTS (SELECT 1 FROM entrad1 WHERE numero = $1::integer "
                                     "AND COALESCE(lancado, 'N') = 'N')"),
                      {QString::number(numero)});
}

// One item not typed by hand is enough. An imported entry with no items yet answers false.
bool ItensDaNota(bool xml, const std::vector<Item>& itens)
{
    if (!xml) return false;
    for (const Item& it : itens)
        if (!it.manual) return true;
    return false;
}

}  // namespace Entrada
