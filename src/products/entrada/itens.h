#pragma once
// The rules of the item grid of a goods receipt, without widgets: an item filled from the product
// registry and its fiscal profile, and what each typed cell derives (line cost, prices from margin
// and interest, margin from the price, a tax's value from its rate and back). Each rule changes the
// item in memory; the grid writes it through the document, which refuses a posted entry.

#include "products/entrada/documento.h"
#include "products/entrada/lancamento.h"

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QSqlDatabase>
#include <QString>

#include <map>
#include <vector>

namespace Entrada {

extern const QString kCodigoNaoEncontrado;    // "Código  não encontrado!"
extern const QString kProdutoSemPerfil;       // the product has no fiscal profile
extern const QString kPerguntaAtualizarPreco; // "Deseja atualizar o preço de venda?"
extern const QString kNenhumProduto;          // "Nenhum produto selecionado, impossivel continuar!"

enum class ProdutoDoItem { Preenchido, NaoEncontrado, SemPerfil };

// The item filled from the active product `codigo` and its fiscal profile: name, unit, margin,
// prices (and the previous cost and prices), reference, location, NCM, promotion, quantity 1, the
// profile's code, CSTs and rates. The unit cost is left for the user. Nothing is changed when the
// product is unknown or inactive, or has no profile.
ProdutoDoItem PreencherDoProduto(QSqlDatabase db, qint64 codigo, Item& it);
// The same for a typed text, found as the counter finds it: by code, then reference, then GTIN.
ProdutoDoItem PreencherDoProduto(QSqlDatabase db, const QString& texto, Item& it);

extern const QString kPerfilNaoEncontrado;  // "Perfil  não encontrado!"
// A fiscal profile typed in the item: its code, CFOP and rates (ICMS, IPI, PIS, COFINS,
// substitution, reduction); the CSTs stay as they are. False, nothing changed, when no profile has that code.
bool AplicarPerfilFiscal(QSqlDatabase db, int codigo, Item& it);

// A typed unit cost: it is also the cost before taxes; the line cost follows when quantity and cost
// are above zero.
void DefinirCusto(Item& it, Currency custo);
// True when the typed cost or the item's margin differ from the product's (the grid then asks
// whether to update the sale price).
bool CustoDifereDoProduto(QSqlDatabase db, const Item& it);
// After a typed cost: yes derives the cash price from the margin, no the margin from the cash
// price; the term price follows from the interest with its decimals. A zero cost leaves them.
void PrecosPeloCusto(Item& it, bool atualizarPreco);
// A typed quantity; the line cost follows when quantity and cost are above zero.
void DefinirQuantidade(Item& it, Decimal qtd);
// A typed margin: cash price from the cost, term price with the interest as a whole number.
void DefinirMargem(Item& it, Currency ml);
// A typed interest: the term price from the cash price with the interest as a whole number.
void DefinirJuros(Item& it, Currency juros);
// A typed cash or term price: the margin or the interest derived, to two decimals when the prices
// have two decimals (casasPreco 2), otherwise cut to three.
void DefinirPrecoVista(Item& it, Currency preco, int casasPreco);
void DefinirPrecoPrazo(Item& it, Currency preco, int casasPreco);

// The taxes (and the item's expense) whose rate and value are kept together over the cost before
// taxes × quantity.
enum class ImpostoItem { Icms, Subst, Ipi, Pis, Cofins, Despesa };
void DefinirPercentual(Item& it, ImpostoItem imposto, Currency percentual);
void DefinirValorImposto(Item& it, ImpostoItem imposto, Currency valor);

// The grid's settings of the station: apportionment, decimals of costs and of prices.
struct ConfiguracaoGradeItens {
    int casasEntrada = 2;  // CASAS_DECIMAIS_ENTRADA
    int casasPreco = 2;    // CASAS_DECIMAIS
    bool alteraEstoque = false;  // altera_estoque_entrada: the grid shows and sets the stock
    bool controlaArma = false;   // controla_arma: batches are serial numbers of controlled goods
};
ConfiguracaoGradeItens LerConfiguracaoGradeItens(QSqlDatabase db, int estacao);

// On opening the grid of a typed entry without apportionment, the unit costs return to the costs
// typed (an earlier apportionment is undone). Nothing for a posted or imported entry.
void RestaurarCustosDigitados(QSqlDatabase db, int numero);

// The stock of each item's product now, by item key.
std::map<int, Decimal> EstoquesDosItens(QSqlDatabase db, int numero);
extern const QString kPerguntaAlterarEstoque;  // "Deseja Realmente Alterar o estoque desse Produto?"
// The stock typed in the grid: set through the stock service (history and audit copy) when it still
// is what the grid showed; EEntrada naming the current stock otherwise, nothing written.
void AlterarEstoqueDoItem(QSqlDatabase db, const ContextoEntrada& ctx, qint64 codigo, Decimal visto, Decimal novo);

// On closing the grid: the rows without a product are removed.
void ExcluirItensSemProduto(QSqlDatabase db, int numero);

// Whether the grid keeps the note's items as they came (no Incluir or Excluir; product, name, discount and
// total cost fixed): an entry imported with its items. One whose items were not imported ("Não Importar
// Produtos…") has only items typed by hand and is typed like any other entry.
bool ItensDaNota(bool xml, const std::vector<Item>& itens);

}  // namespace Entrada
