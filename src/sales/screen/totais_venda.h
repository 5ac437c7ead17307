#pragma once
// Money rules of the open sale as a whole: its totals, the re-pricing of its lines when the sale
// type changes, the cashback it will generate, and the checks and amounts of the payment command.
// Pure functions over the rows the screen reads from its work tables; nothing here opens a window
// or a database. Amounts the rules leave unrounded are taken to the cents of their columns by ABNT.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "sales/screen/linha_item.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace TelaVenda {

// ---- totals ----

struct ItemTotal {
    Currency valorTotal, valorDatasus, desconto;
    Decimal descontoPorc;
};

struct CabecalhoTotais {
    Currency subTotal, total, subtotalDatasus, totalDatasus, desconto, juros;
    Decimal descontoPorc, comissao;  // percentages
};

struct ParametrosTotais {
    int ramoAtividade = 0;           // 4 pharmacy
    bool telaDeMesa = false;         // opened for a table, room or web order (vNumeroMesa > 0)
    bool mostraDescontoProduto = false;
    bool layoutCompacto = false;
};

// Recomputes the header totals from the item and service rows.
void TotalizaVenda(const std::vector<ItemTotal>& itens, const std::vector<Currency>& servicos,
                   const ParametrosTotais& p, CabecalhoTotais& cab);

// ---- re-pricing by sale type ----

enum class TipoVenda { Vista, Prazo };  // 'V', 'P'

struct PrecoProduto {
    Decimal precoVista, precoPrazo, precoPromocao;
    QDate inicioPromocao, fimPromocao;
    bool usaTabelaPreco = false;
};

struct ParametrosRepreco {
    ParametrosLinha linha;                 // mode, unit-price decimals, INICIAR_DESCONTO_PORC
    bool recalculaValorVenda = false;      // recalcula_valor_venda
    bool pagamentoAberto = false;          // the payment dialog is open
    bool promocaoSomenteAVista = false;    // promocao_somente_avista 'S'
};

// "Proibida Venda a Prazo para este Cliente!" when a credit sale is chosen for a customer that may
// not buy on credit; the type then goes back to cash.
struct EscolhaTipo {
    TipoVenda tipo;
    QString alerta;
};
EscolhaTipo EscolheTipoVenda(TipoVenda escolhido, bool clienteInformado, bool permiteVendaPrazo);

// The line after a change of sale type: a price typed by hand (neither the cash nor the credit price)
// stays, every line's total is recomputed by the rounding mode.
LinhaItem ReprecaLinha(const LinhaItem& linha, const PrecoProduto& preco, TipoVenda tipo,
                       const ParametrosRepreco& p, const QDate& hoje);

// ---- cashback ----

struct ItemCashBack {
    int pk = 0;
    qint64 codigoProduto = 0;
    int codigoGrupo = 0, codigoSubGrupo = 0;
    Currency valorTotal;
};

struct CampanhaCashBack {
    int codigo = 0;
    qint64 codigoProduto = 0;
    int codigoGrupo = 0, codigoSubGrupo = 0;
    Decimal valor;  // percent
    int diasLiberar = 0;
    QDateTime inicio, validade;
    bool ativo = true;
};

struct LinhaCashBack {
    int pkVendas2 = 0, codigoCashBack = 0, diasLiberar = 0;
    Decimal valorPorc;
    Currency valorTotal, valorRateio, valorGerarTotal;
};

struct CashBack {
    std::vector<LinhaCashBack> linhas;
    Currency total;  // S
};

// The cashback rows of the sale: R (the discount or surcharge) shared over the items with a product,
// campaigns by product, then group and subgroup, then group, then general, each later pass only for
// items that no earlier pass matched. Campaigns outside their validity at `agora` or inactive count
// for nothing.
CashBack CalcularCashBack(Currency valorRatear, const std::vector<ItemCashBack>& itens,
                          const std::vector<CampanhaCashBack>& campanhas, const QDateTime& agora);

// "Valor CashBack a ser gerado R$ 5,25", or nullopt (label hidden) when nothing is generated.
std::optional<QString> TextoCashBack(Currency total);

// ---- payment command ----

enum class Foco { Nenhum, Cliente, Vendedor, Mecanico, Obs, Produto };
enum class Caixa { Aviso, Alerta, Informacao };

struct Recusa {
    QString mensagem;
    Foco foco = Foco::Nenhum;
    Caixa caixa = Caixa::Informacao;
};

struct ItemFarmaciaPopular {
    bool fp = false;
    QString autorizacao;
};

struct DadosPagamento {
    QString codigoCliente, codigoVendedor;
    bool vendedorDispensado = false;  // the shop has registered no seller: none is asked
    bool mecanicoVisivel = false;
    QString codigoMecanico;
    bool exigeObs = false;
    QString obs;
    std::optional<QString> problemaGradeLote;  // the grid and lot check's own message
    int itens = 0, servicos = 0;
    Currency subTotal, subtotalDatasus;
    int ramoAtividade = 0;
    std::vector<ItemFarmaciaPopular> farmaciaPopular;
};

// The refusals of a sale without customer or seller, naming where each comes from.
extern const QString kClienteNaoInformado;
extern const QString kVendedorNaoInformado;

// The first check of the payment command that fails, in the command's order.
std::optional<Recusa> VerificaPagamento(const DadosPagamento& d);

// A credit sale whose open receivables plus this sale pass the customer's limit (a limit of 0 means
// none): the command asks "O Cliente Ultrapassou Seu Limite De Compra !..." before going on.
bool UltrapassaLimite(Currency limite, Currency receberAberto, Currency subTotal);
extern const QString kPerguntaLimite;

// What the item discounts make of the header discount (the dialog's vDescontoUN, percentage and
// amount); with no item rows the percentage is 0.
struct DescontoItens {
    bool descontoUN = false;
    Decimal descontoPorc;
    Currency desconto;
};
DescontoItens DescontoDosItens(const std::vector<ItemTotal>& itens);

// The customer group's discount on the sale: nullopt when there is none or the items carry discounts
// of their own (then `aviso` says the group's discount was not applied).
struct DescontoGrupo {
    std::optional<Currency> desconto;
    QString aviso;
};
DescontoGrupo DescontoDoGrupo(Currency subTotal, Decimal descontoGrupo, bool descontoUN);

// The cashback balance used in "other" payments: the smaller of the sale total and the balance.
Currency CashBackUsado(Currency total, Currency saldo);

}  // namespace TelaVenda
