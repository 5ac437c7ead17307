/*
 * Edits the item rows of a sale that is not posted yet: product, quantity and unit price. The
 * editing functions check their input and look products up first, then pass a small change
 * function to gravar, which locks the sale and the row, loads the row into a LinhaAberta, applies
 * the change, recomputes the line value and writes everything back. Clearing a code leaves a row
 * without a product, and ExcluirItensSemProduto removes such rows later. The rest answers which
 * cells may be edited, lists a kit's components and sets up the product look-up.
 */
#include "sales/maintenance/itens_abertos.h"

#include "cash/contexto_caixa.h"
#include "platform/pg/pgdireto.h"
#include "products/tabelas_preco.h"
#include "shell/funcoes_sql.h"

#include <functional>

namespace UFuncoesVendas {

namespace {

QString Ia(const char* t) { return QString::fromUtf8(t); }
QString NIa(qint64 n) { return QString::number(n); }
// Also shown when the sale no longer exists, as gravar treats both cases alike.
const QString kVendaLancadaIa = QStringLiteral("A venda já foi lançada: os produtos não podem ser alterados, verifique!");

// Ignores case and surrounding blanks; anything but S counts as no.
bool simIa(const Registro& r, const char* campo) { return r.Texto(Ia(campo)).trimmed().toUpper() == QLatin1String("S"); }

// What an item row holds of its product and price; written back whole.
struct LinhaAberta {
    std::optional<qint64> codigo;  // nullopt: no product
    QString nome, un, aliquota;
    std::optional<Decimal> custo;
    Decimal valorUn, qtd;
    Currency valorTotal;
    QString tipoVenda;  // the sale's 'V' or 'P'
};

// Keeps quantity, stored total and sale type. With the unit price at zero, gravar then computes a
// line value of 0.00 under modes A and T.
void limpar(LinhaAberta& l)
{
    l.codigo.reset();
    l.nome.clear();
    l.un.clear();
    l.valorUn = Decimal();
    l.custo.reset();
    l.aliquota.clear();
}

// A product of the registry as the item takes it.
struct ProdutoItem {
    qint64 codigo = 0;
    QString nome, un, aliquota;
    Decimal custo, precoVista, precoPrazo;
    bool tabelaPreco = false;
};

// soAtivos: a typed code; the look-up lists every product and its pick is taken as it is.
std::optional<ProdutoItem> lerProduto(QSqlDatabase db, qint64 codigo, bool soAtivos = true)
{
    const Registro r = Registro::Primeiro(db,
                                          soAtivos ? Ia("select nome, un, custo, preco_vista, preco_prazo, aliquota, usa_tabela_preco "
                                                        "from produtos where codigo = $1::bigint and ativo = true")
                                                   : Ia("select nome, un, custo, preco_vista, preco_prazo, aliquota, usa_tabela_preco "
                                                        "from produtos where codigo = $1::bigint"),
                                          {NIa(codigo)});
    // Inactive and unknown codes look the same to the caller when soAtivos is set.
    if (!r.Existe()) return std::nullopt;
    return ProdutoItem{codigo,
                       r.Texto(Ia("nome")),
                       r.Texto(Ia("un")),
                       r.Texto(Ia("aliquota")),
                       r.Numero(Ia("custo")),
                       r.Numero(Ia("preco_vista")),
                       r.Numero(Ia("preco_prazo")),
                       simIa(r, "usa_tabela_preco")};
}

// Leaves the price alone, because that depends on the sale's type or on a price table chosen by
// the attendant.
void definirProduto(LinhaAberta& l, const ProdutoItem& p)
{
    l.codigo = p.codigo;
    l.nome = p.nome;
    l.un = p.un;
}

void definirCustoAliquota(LinhaAberta& l, const ProdutoItem& p)
{
    l.custo = p.custo;
    // A product without an aliquota does not wipe the one the row already has, while the cost is
    // replaced in every case.
    if (!p.aliquota.trimmed().isEmpty()) l.aliquota = p.aliquota;
}

// A sale type other than P or V keeps the price passed in as atual.
Decimal precoPelaVenda(const LinhaAberta& l, const ProdutoItem& p, Decimal atual)
{
    if (l.tipoVenda == QLatin1String("P")) return p.precoPrazo;
    if (l.tipoVenda == QLatin1String("V")) return p.precoVista;
    return atual;
}

// The code a typed text stands for: the code of an active product, else one whose reference it is.
std::optional<qint64> resolverCodigo(QSqlDatabase db, const QString& texto)
{
    // A reference may belong to several active products; the lowest code wins, so the same text
    // gives the same product each time.
    const auto porReferencia = [&]() -> std::optional<qint64> {
        const Registro r = Registro::Primeiro(db, Ia("select codigo from produtos where (referencia1 = $1 or referencia2 = $1 or "
                                                     "referencia3 = $1 or referencia4 = $1) and ativo = true order by codigo "
                                                     "limit 1"),
                                              {texto});
        if (!r.Existe()) return std::nullopt;
        return r.Inteiro(Ia("codigo"));
    };
    // An empty text counts as not numeric, since the loop below would otherwise let it through.
    bool digitos = !texto.isEmpty();
    for (QChar c : texto)
        if (!c.isDigit()) digitos = false;
    if (!digitos) return porReferencia();
    // A text of digits is tried as a code first and as a reference next: 789 finds product 789, or
    // else the product with reference 789. A number too long for 64 bits makes ok false and goes
    // straight to the references.
    bool ok = false;
    const qint64 codigo = texto.toLongLong(&ok);
    if (ok) {
        const Registro r = Registro::Primeiro(db, Ia("select codigo from produtos where codigo = $1::bigint and ativo = true"),
                                              {NIa(codigo)});
        if (r.Existe()) return codigo;
    }
    return porReferencia();
}

// The row of a sale not posted, locked and changed by `mudar`, its line value recomputed and
// written whole; refused once the sale is posted or the row is not the sale's.
ResultadoItemAberto gravar(QSqlDatabase db, int numero, qint64 pk, const ParametrosItensAbertos& p,
                           const std::function<ResultadoItemAberto(LinhaAberta&)>& mudar)
{
    ResultadoItemAberto res;
    funcoes::EmTransacao(db, [&] {
        // Clears what an earlier run of the body may have left, so a refusal message from it
        // cannot survive.
        res = {};
        // The lock holds the sale in its unposted state until the commit, so it cannot be posted
        // between this check and the write.
        const Registro v = Registro::Primeiro(db, Ia("SELECT COALESCE(lancado, 'N') AS lancado, tipo FROM vendas1 WHERE numero "
                                                     "= $1::integer FOR UPDATE"),
                                              {NIa(numero)});
        if (!v.Existe() || v.Texto(Ia("lancado")).trimmed().toUpper() != QLatin1String("N")) {
            res.mensagem = kVendaLancadaIa;
            return;
        }
        // Asks for pk and numero together, so a row of another sale is not found, and neither is
        // one already returned.
        const Registro i = Registro::Primeiro(db, Ia("SELECT codigo_produto, nome_produto, un, valor_un, qtd, valor_total, custo_un, "
                                                     "aliquota FROM vendas2 WHERE pk = $1::integer AND numero = $2::integer AND "
                                                     "COALESCE(devolvido, 'N') <> 'S' FOR UPDATE"),
                                              {NIa(pk), NIa(numero)});
        if (!i.Existe()) {
            res.mensagem = Ia("O produto não existe mais nesta venda, verifique!");
            return;
        }
        // The update writes every one of these columns, so each has to be loaded first. Null code
        // and cost stay nullopt, or an untouched null would come back as zero.
        LinhaAberta l;
        if (!i.Nulo(Ia("codigo_produto"))) l.codigo = i.Inteiro(Ia("codigo_produto"));
        l.nome = i.Texto(Ia("nome_produto"));
        l.un = i.Texto(Ia("un"));
        l.aliquota = i.Texto(Ia("aliquota"));
        if (!i.Nulo(Ia("custo_un"))) l.custo = i.Numero(Ia("custo_un"));
        l.valorUn = i.Numero(Ia("valor_un"));
        l.qtd = i.Numero(Ia("qtd"));
        l.valorTotal = i.Moeda(Ia("valor_total"));
        l.tipoVenda = v.Texto(Ia("tipo")).trimmed().toUpper();
        // Runs with the sale locked, so it must not ask the user anything. Its result does not
        // stop the write: DefinirCodigoItem blanks the row and reports that the code was not found
        // in one go.
        res = mudar(l);
        // In modes other than A and T there is no value to set, and the total read from the row is
        // written back.
        if (const auto t = ValorLinhaItem(l.qtd, l.valorUn, p.modoArredondamento)) l.valorTotal = *t;
        // Empty texts are written as null rather than as empty strings.
        const auto texto = [](const QString& s) { return s.isEmpty() ? pgdireto::Valor() : pgdireto::Valor(s); };
        pgdireto::Executa(db, Ia("UPDATE vendas2 SET codigo_produto = $2::bigint, nome_produto = $3, un = $4, valor_un = "
                                 "$5::numeric, qtd = $6::numeric, valor_total = $7::numeric, custo_un = $8::numeric, aliquota = $9 "
                                 "WHERE pk = $1::integer"),
                          {NIa(pk), l.codigo ? pgdireto::Valor(NIa(*l.codigo)) : pgdireto::Valor(), texto(l.nome),
                           texto(l.un), l.valorUn.toShortString(), l.qtd.toShortString(), l.valorTotal.toString(2),
                           l.custo ? pgdireto::Valor(l.custo->toShortString()) : pgdireto::Valor(), texto(l.aliquota)});
    });
    return res;
}

}  // namespace

ParametrosItensAbertos LerParametrosItensAbertos(QSqlDatabase db, int estacao)
{
    using UFuncoesCaixa::LinhaParametros;
    ParametrosItensAbertos p;
    const LinhaParametros v = LinhaParametros::Ler(Ia("parametros_venda"), db, estacao);
    p.alterarValorUn = v.Texto(Ia("permite_alterar_preco_un")).trimmed().toUpper() == QLatin1String("S");
    p.modoArredondamento =
        UFuncoesCaixa::ModoArredondamentoEstacao(LinhaParametros::Ler(Ia("parametros_gerais_movimento"), db, estacao));
    return p;
}

// The returned quantity stays editable on a posted sale; the other columns close once it is
// posted. A returned row is closed altogether.
bool CelulaItemEditavel(const Registro& item, bool vendaLancada, const ParametrosItensAbertos& p, ColunaItemVenda coluna)
{
    const bool devolvido = simIa(item, "devolvido");
    switch (coluna) {
    case ColunaItemVenda::QtdDevolvida: return !devolvido;
    case ColunaItemVenda::ValorUn: return !vendaLancada && !devolvido && p.alterarValorUn;
    case ColunaItemVenda::Codigo:
    case ColunaItemVenda::Qtd: return !vendaLancada && !devolvido;
    case ColunaItemVenda::Outra: break;
    }
    return false;
}

// For 1.5 at 2.37 the product is 3.555: A rounds it to 3.56 and T cuts it to 3.55. Any other mode
// gives nullopt, which gravar takes as leave the total as it is.
std::optional<Currency> ValorLinhaItem(const Decimal& qtd, const Decimal& valorUn, const QString& modo)
{
    const QString m = modo.trimmed().toUpper();
    if (m == QLatin1String("A")) return (qtd * valorUn).roundABNT(2).toCurrency();
    if (m == QLatin1String("T")) return (qtd * valorUn).truncateTo(2).toCurrency();
    return std::nullopt;
}

ResultadoItemAberto DefinirCodigoItem(QSqlDatabase db, int numero, qint64 pk, const QString& texto,
                                      const ParametrosItensAbertos& p, AtendenteItens& atendente)
{
    const QString t = texto.trimmed();
    // Blank text is a valid entry that empties the row.
    if (t.isEmpty())
        return gravar(db, numero, pk, p, [](LinhaAberta& l) {
            limpar(l);
            return ResultadoItemAberto{};
        });
    const std::optional<qint64> codigo = resolverCodigo(db, t);
    // All look-ups run before gravar opens its transaction, which keeps the time under lock short.
    const std::optional<ProdutoItem> produto = codigo ? lerProduto(db, *codigo) : std::nullopt;
    if (!produto)
        return gravar(db, numero, pk, p, [](LinhaAberta& l) {
            limpar(l);
            return ResultadoItemAberto{false, true, Ia("Código não encontrado!")};
        });
    // The price table is chosen before the sale is locked: no question waits on a lock.
    std::optional<PrecoTabela> escolhido;
    if (produto->tabelaPreco) {
        const bool temLinhas = Registro::Primeiro(db, Ia("select 1 AS tem from tabela_preco_produtos t, nome_tabela_preco n "
                                                         "where t.codigo_produto = $1::bigint AND n.nome = t.tabela limit 1"),
                                                  {NIa(produto->codigo)})
                                   .Existe();
        // A product marked for price tables but present in none has no price to offer, so the row
        // is blanked instead of taking the registry price.
        if (!temLinhas)
            return gravar(db, numero, pk, p, [](LinhaAberta& l) {
                limpar(l);
                return ResultadoItemAberto{
                    false, false, Ia("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar")};
            });
        // May come back empty; the product is then still changed, while price and quantity stay as
        // they were.
        escolhido = atendente.EscolherTabelaPreco(pesquisa::TabelasPrecoProduto(produto->codigo));
    }
    return gravar(db, numero, pk, p, [&](LinhaAberta& l) {
        definirProduto(l, *produto);
        // The sale type is read from the locked sale, so the price follows the type in force at
        // the moment of writing.
        if (!produto->tabelaPreco) l.valorUn = precoPelaVenda(l, *produto, l.valorUn);
        else if (escolhido) {
            l.valorUn = escolhido->preco;
            // The chosen table line sets the quantity too, and the line value is computed from
            // both.
            l.qtd = escolhido->qtd;
        }
        definirCustoAliquota(l, *produto);
        return ResultadoItemAberto{true, false, {}};
    });
}

// Takes inactive products as well, and prices by the sale's type without asking for a price table.
ResultadoItemAberto DefinirProdutoPesquisado(QSqlDatabase db, int numero, qint64 pk, qint64 codigo,
                                             const ParametrosItensAbertos& p)
{
    const std::optional<ProdutoItem> produto = lerProduto(db, codigo, false);
    // Unlike a typed code that is not found, this leaves the row untouched, as gravar is not
    // called.
    if (!produto) return {false, true, Ia("Código não encontrado!")};
    return gravar(db, numero, pk, p, [&](LinhaAberta& l) {
        definirProduto(l, *produto);
        l.valorUn = precoPelaVenda(l, *produto, l.valorUn);
        definirCustoAliquota(l, *produto);
        return ResultadoItemAberto{true, false, {}};
    });
}

ResultadoItemAberto EditarValorItem(QSqlDatabase db, int numero, qint64 pk, CampoItemAberto campo, const QString& texto,
                                    const ParametrosItensAbertos& p)
{
    const QString t = texto.trimmed();
    bool ok = true;
    // Empty text means zero; text that is no number is refused before anything is locked or
    // written.
    const Decimal valor = t.isEmpty() ? Decimal() : Decimal::fromString(t, &ok);
    if (!ok) return {false, false, Ia("Valor informado não é valido!")};
    return gravar(db, numero, pk, p, [&](LinhaAberta& l) {
        (campo == CampoItemAberto::ValorUn ? l.valorUn : l.qtd) = valor;
        return ResultadoItemAberto{true, false, {}};
    });
}

QString ComposicaoKit(QSqlDatabase db, qint64 vendas2Pk)
{
    QStringList linhas;
    // The inner join leaves out components whose product is no longer in the registry, so a kit
    // made up only of such components reads as having none.
    for (const Registro& r :
         Registro::Ler(db, Ia("select vendas2_kit.codigo_produto, produtos.nome as nome_produto, vendas2_kit.qtd from vendas2_kit, "
                              "produtos where vendas2_kit.vendas2_pk = $1::integer and produtos.codigo = "
                              "vendas2_kit.codigo_produto order by codigo_produto"),
                       {NIa(vendas2Pk)}))
        linhas << r.Texto(Ia("codigo_produto")) + Ia(" - ") + r.Texto(Ia("nome_produto")) + Ia(" - ") +
                      r.Numero(Ia("qtd")).toCurrency().toStringBR(2, false);
    return linhas.isEmpty() ? Ia("Nenhum produto vinculado ao kit.") : linhas.join(QLatin1Char('\r'));
}

void ExcluirItensSemProduto(QSqlDatabase db, int numero)
{
    funcoes::EmTransacao(db, [&] {
        const Registro v = Registro::Primeiro(db, Ia("SELECT COALESCE(lancado, 'N') AS lancado FROM vendas1 WHERE numero = "
                                                     "$1::integer FOR UPDATE"),
                                              {NIa(numero)});
        // A posted or vanished sale is left alone without a message, as there is no result to
        // carry one.
        if (!v.Existe() || v.Texto(Ia("lancado")).trimmed().toUpper() != QLatin1String("N")) return;
        // Rows blanked by limpar are stored with a null product code, which is what this looks
        // for.
        pgdireto::Executa(db, Ia("DELETE FROM vendas2 WHERE numero = $1::integer AND codigo_produto IS NULL"), {NIa(numero)});
    });
}

shell::ConfigPesquisa ConfigPesquisaProdutosItem()
{
    shell::ConfigPesquisa c;
    c.tabela = Ia("produtos");
    c.chave = Ia("codigo");
    c.colunaPesquisa = Ia("nome");
    c.colunas = Ia("nome, codigo, un, custo, preco_vista, preco_prazo, aliquota");
    // Filters nothing out, so inactive products are listed too; DefinirProdutoPesquisado accepts
    // them.
    c.filtro = Ia("1 = 1");
    c.titulo = Ia("Pesquisa De Produtos");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdSimples;
    c.descricoes = {Ia("Nome"), Ia("Código")};
    c.nome = Ia("FrmManutencaoVendas2Produtos");
    return c;
}

}  // namespace UFuncoesVendas
