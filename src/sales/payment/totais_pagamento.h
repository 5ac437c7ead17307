#pragma once
// Money rules of the payment dialog: amounts per payment form kept as rows and header columns, the
// change or the amount still owed (cash page and the entry of a sale on credit), the totals that the
// discount, surcharge, commission, freight and advance give, how far a discount may go without a
// manager, store credit and a cashback balance. Pure functions; the dialog binds and shows them.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace PagamentoVenda {

// ---- payment-form rows ----

// The eight groups of payment methods and the header column each feeds.
struct GrupoForma {
    int id;
    const char* coluna;
};
extern const GrupoForma kGruposFormas[8];
// The column a group feeds ("" for an unknown group).
QString ColunaDoGrupo(int idGrupo);
// The column of an amount edit: its name in upper case, without a leading "E" ("ECartao" -> "CARTAO").
QString ColunaDoCampo(const QString& nomeCampo);

struct FormaPagamento {  // an active method of QueryListaFormasPagamentos
    int id = 0;
    int idGrupo = 0;
    QString descricao;
};

struct LinhaForma {  // a row of TmpVendasFormasPagamento_
    int pk = 0;      // 0: a row still to insert
    int idGrupo = 0;
    int idForma = 0;
    Currency valor;
    int parcelasCartao = 0;
};

// The rows after one amount edit of `coluna` changed from `anterior` to `novo`. Rows of that column's
// groups are taken in key order: none gets a row of the column's last method; one takes the new value
// (zero deletes it); several get the difference from the first row on, rows it empties deleted.
// Rows of other columns stay as they are.
std::vector<LinhaForma> AdicionarAlterarValoresFormasPagamentos(const std::vector<FormaPagamento>& formas,
                                                                const QString& coluna, std::vector<LinhaForma> linhas,
                                                                Currency novo, Currency anterior);

// The amounts of one page, by column.
struct Pagos {
    Currency dinheiro, cartao, ticket, outros, valeCompra, chequeBom, chequePre;
    Currency* coluna(const QString& nome);
    Currency soma(bool comValeCompra) const;
};

// The columns rebuilt from the rows (TotalizaFormasPagamento with pRecalcular). Cash page: the column
// of every active method's group starts at zero, store credit at the customer's balance; the entry
// (credit page): its edits start at zero but store credit, and a cheque for today has no entry edit.
Pagos ColunasDasLinhas(const std::vector<LinhaForma>& linhas, const std::vector<FormaPagamento>& formas,
                       const Pagos& atuais, Currency valeCompraInicial, bool paginaPrazo);

// ---- change ----

struct Troco {
    Currency troco;    // paid minus due; negative: still owed
    Currency trocoX;   // its absolute value
    QString rotulo;    // "Débito" or "Troco"
};
// Change of the cash page (due: the total) or of the entry (due: the entry instalment).
Troco CalculaTroco(const Pagos& pagos, bool usarValeCompra, Currency devido);
// The change is written in a money column of twelve figures before the comma: amounts each of which
// fits (a code scanned into two of them) can pay that much past the total, and the server's overflow
// would reach the cashier raw. The refusal naming the fields that hold amounts; empty when it fits.
QString RecusaTrocoAcimaDoMaior(const Pagos& pagos, const Troco& t);

struct Entrada {
    std::optional<Currency> outros;  // set and read-only while a cashback balance is used
    QString rotuloOutros;            // "CashBack" or "Outros"
    Troco troco;
};
// The status line of the several-payment-forms dialog: "Débito R$ 20,00" in red, "Troco R$ 20,00" in
// blue, or "SEM DÉBITOS" in green when nothing is owed or given back.
enum class CorStatus { Verde, Vermelho, Azul };
struct StatusFormas {
    QString texto;
    CorStatus cor = CorStatus::Verde;
};
StatusFormas StatusDasFormas(const Troco& t);

// CalculaEntrada: the entry instalment against the entry amounts.
Entrada CalculaEntrada(Pagos pagos, bool usarValeCompra, Currency parcelaEntrada, Currency saldoCashBack);

// The header columns a confirmed entry leaves: amounts not above zero are 0, there is no cheque for
// today, and store credit counts only when the customer uses it.
struct ColunasEntrada {
    Pagos pagos;
    Currency troco;
};
ColunasEntrada CabecalhoDaEntrada(const Pagos& entrada, Currency troco, bool usarValeCompra);

// Hint of the store-credit boxes.
QString DicaValeCompra(bool marcado);

// ---- totals and discounts ----

struct CamposTotal {
    Currency subTotal, juros, frete, adiantamento, desconto;
    Decimal comissao;              // percent
    bool comissaoVisivel = false;  // business type 3 or HABILITA_COMISSAO
    bool descontoUN = false;       // items carry unit discounts
};

// Which handler totals: each adds and rounds a little differently.
enum class RegraTotal {
    DescontoPorValor,        // ABNT(base - advance) - discount; the base keeps the freight
    DescontoPorPorcentagem,  // ABNT(base - discount - advance)
    Acrescimo,               // ABNT(base - discount unless unit discounts - advance)
    CalculaDesconto,         // base - discount - advance
};
Currency TotalDoPagamento(const CamposTotal& c, RegraTotal regra);

// A discount by value needs a manager when the allowed share of (sub-total + item discounts +
// surcharge) is below the discount plus the item discounts.
bool DescontoPrecisaGerente(Currency subTotal, Currency descontosItens, Currency juros, Decimal permitidoPorc,
                            Currency desconto);
// desconto x 100 / sub-total (0 without a sub-total).
Decimal PorcentagemDoValor(Currency valor, Currency base);
// sub-total x percent / 100, the discount a percentage stores.
Currency ValorDaPorcentagem(Currency base, Decimal porc);

struct ItemRateio {
    Currency valorTotal;
    bool rateioDesconto = false;  // the product takes part in the apportionment of discounts
};
// The discount the percentage gives on the items whose product takes part in the apportionment.
Currency AjustarDescontoPorItensPermitidos(const std::vector<ItemRateio>& itens, Decimal porc);

// Surcharge by value or percentage: the focused box leads, anything else clears both.
enum class FocoAcrescimo { Porcentagem, Valor, Outro };
struct Acrescimo {
    Currency juros;
    Decimal jurosPorc;
};
Acrescimo CalculaAcrescimo(Currency subTotal, Currency juros, Decimal jurosPorc, FocoAcrescimo foco);

// CalculaDesconto: item discounts clear the header's when they are shown (MOSTRA_DESCONTO_PRODUTO
// or the point-of-sale layout).
bool LimpaDescontoDoCabecalho(bool mostraDescontoProduto, bool modoPDV, Currency descontosItens);

// ---- fiscal mode of the payment ----

// A non-fiscal sale ('P') paid partly by card or PIX on a station that emits SAT coupons or NFC-e:
// turned fiscal where the station converts such sales by itself, else when the cashier says so
// ("Venda no cartão, deseja gerar venda fiscal?", then for PIX "Venda no PIX, deseja gerar venda
// fiscal?", the PIX question asked even after a No to the card). The mode the sale posts with: 'S'
// on a SAT station, else 'N'; any other sale keeps its own. `pergunta` answers the questions.
struct ConversaoFiscal {
    bool sat = false, nfce = false;                  // the station's devices
    bool automaticoCartao = false, automaticoPix = false;  // CONVERTE_VENDA_..._AUTOMATICAMENTE_FISCAL
};
QString ModoFiscalDoPagamento(const QString& np, Currency cartao, Currency pix, const ConversaoFiscal& c,
                              const std::function<bool(const QString&)>& pergunta);

// A SAT coupon's ceiling: a larger sale goes out as an NF-e.
inline Currency LimiteVendaSAT() { return Currency::fromString(QStringLiteral("10000.00")); }
inline const QString kMensagemLimiteSAT =
    QStringLiteral("Venda no SAT não pode ultrapassar R$10.000,00,  nesse caso você deverá emitir uma NFe");

}  // namespace PagamentoVenda
