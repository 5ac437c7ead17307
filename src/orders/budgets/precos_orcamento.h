#pragma once
// The pricing of a budget line and the budget's totals as exact recomputations: quantities and
// rates in Decimal, money in Currency, so 3 × 0.35 truncated is 1.05. The line rule gives what a
// line shows (R(q × price − discount) by the station's rounding mode); the stored totals keep the
// store rule ((price × q) − discount to the cent, halves away from zero), which every totalisation
// writes back to the work table.

#include "orders/budgets/tabelas_orcamento.h"
#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>

#include <optional>
#include <vector>

namespace orders::orcamentos {

enum class Arredondamento { Arredonda, Trunca, Nenhum };
Arredondamento ModoArredondamento(const QString& modo);  // 'A', 'T', anything else
// R(x): 'A' to the cent with halves to the even cent, 'T' truncated to the cent, otherwise no value.
std::optional<Currency> R(Decimal x, Arredondamento modo);
Currency Round2(Decimal x);  // the 'A' rounding, for prices and margins

struct LinhaPreco {
    Decimal q;
    Currency v, p, d, c;          // cash and instalment unit prices, discount, unit cost
    Currency totalVista, totalPrazo;
    Currency ml;
    bool comProduto = true;
};

// Line rule: both totals by R (left as they are when R gives no value).
void RecalcularLinha(LinhaPreco& l, Arredondamento modo);
// Store rule of one line.
Currency TotalGuardadoVista(const LinhaPreco& l);
Currency TotalGuardadoPrazo(const LinhaPreco& l);

// The promotion holds from its start (none: no limit) to its end date inclusive; no end: never.
bool PromocaoVale(const QDate& hoje, const std::optional<QDate>& inicio, const std::optional<QDate>& fim);
Currency PrecoVista(Currency precoVista, Currency precoPromocao, const QDate& hoje, const std::optional<QDate>& inicio,
                    const std::optional<QDate>& fim);
// Instalment price from the cash price and the product's interest: round2(v + v × juros / 100).
Currency PrecoPrazo(Currency v, Decimal juros);
// Margin over cost: round2(v × 100 / c − 100); 0 without cost.
Currency Margem(Currency v, Currency c);
// Cash price from cost and margin: round2(c + c × m / 100).
Currency PrecoPorMargem(Currency c, Currency m);
// Applies a margin to a line: ml, both unit prices, and both totals recomputed by the line rule.
void AplicarMargem(LinhaPreco& l, Currency m, Decimal juros, Arredondamento modo);

// Lengths: q from one piece's length and the pieces; the pieces from a typed q.
Decimal QtdComprimento(Decimal comprimento, Decimal pecas);
Decimal PecasPorQtd(Decimal q, Decimal comprimento);

// The general discount: its percentage of the lines' gross cash value (four places; 0 without
// value), the money value of a percentage (four places), and each line's share.
Currency PercentualDesconto(Currency desconto, Currency bruto);
Currency DescontoDoPercentual(Currency bruto, Currency percentual);
Currency ParteDesconto(const LinhaPreco& l, Currency percentual);
Currency BrutoVista(const std::vector<LinhaPreco>& linhas);

struct TotaisOrcamento {
    Currency totalVista, totalPrazo, desconto, descontoPorc, mlVista, mlPrazo;
};
// The budget's totals from its lines (store rule) and its services' total: the cash margin over
// cost, the instalment margin over the cash total; 0 where a divisor is 0.
TotaisOrcamento Totalizar(const std::vector<LinhaPreco>& linhas, Currency servicos, Currency descontoPorc);

// The work tables' totalisation. modo 0: a money discount was typed and is spread over the lines;
// 1: the lines' discounts are the source; 2: neither. The store rule is written to every line and
// the totals to the header, in two round trips.
TotaisOrcamento TotalizarRascunho(QSqlDatabase db, const Rascunho& t, int modo, Currency desconto);

}  // namespace orders::orcamentos
