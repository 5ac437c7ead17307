#pragma once
// The arithmetic of a goods receipt, without the database: the apportionment of the invoice's
// charges over the items, the receiving unit's conversion, the average cost, the grade and lot
// totals of an item and the typed total. Money keeps four decimals, each product and quotient
// rounded where it is formed with halves to the even digit; prices and margins to two decimals.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/exception.h"

#include <QString>

#include <optional>
#include <vector>

namespace Entrada {

// A computation refused (its message is the one to show).
class ECalculoEntrada : public Exception {
public:
    using Exception::Exception;
};

// Money to two decimals, halves to the even digit.
Currency Arredonda2(Currency c);
// Money times a quantity and money over a quantity, to four decimals.
Currency Vezes(Currency c, Decimal q);
Currency Dividido(Currency c, Decimal q);

// The item figures the apportionment reads and writes.
struct ItemRateio {
    QString codigo, nome;
    Decimal qtd;
    Currency custoUn, custoSemImposto, custoComImposto, custoTotal;
    Currency desconto, valorFrete, valorDespesa;
    Currency valorIpi, valorSubs, valorPis, valorCofins, valorIcms;
    Currency ml, jurosPrazo, precoVista, precoPrazo;
};

// The header figures it reads and writes.
struct CabecalhoRateio {
    bool xml = false;  // imported: the invoice's total is kept
    Currency desconto, frete, outrasDespesas, valorTransportadora;
    Currency subTotal, total, valorIpi, valorPis, valorCofins, valorIcms, valorIcmsSt;
};

// Spreads discount, freight, other expenses (typed entries) and carrier freight over the items in
// proportion to their value, the last item taking what the others leave so that the shares add up
// to the header; derives unit costs and prices (precoPelaMargem) or margins; rebuilds the header's
// sums. An item of no cost or of quantity 0 refuses the whole computation; nothing is changed then.
void Ratear(CabecalhoRateio& cab, std::vector<ItemRateio>& itens, bool precoPelaMargem);

// Prices from the margin, and the margin from the price.
Currency PrecoPelaMargem(Currency custo, Currency ml);
Currency PrazoPeloJuros(Currency precoVista, Currency juros);
Currency MargemPeloPreco(Currency precoVista, Currency custo);

// The typed total of a hand-typed entry: sub-total + freight + IPI + other expenses - discount.
Currency TotalDigitado(Currency subTotal, Currency frete, Currency valorIpi, Currency outrasDespesas, Currency desconto);

// A registered conversion of the supplier's unit into the product's.
struct ConversaoUnidade {
    QString un;          // the product's unit
    Decimal qtdEntrada;  // qtd_entrada
    Decimal qtd;         // qtd
    bool multiplica = false;  // operacao "*"
};
struct ItemConvertido {
    QString un;
    Decimal qtd;
    Currency custoUn, custoTotal, custoSemImposto, custoComImposto;
};
// The line keeps its cost; the unit cost is the line cost over the new quantity and the other unit
// costs follow the quantity (× old quantity / new quantity). A line of no cost is left as it is.
ItemConvertido ConverterUnidade(const ItemConvertido& item, const ConversaoUnidade& c);

// The weighted average cost of stock and receipt; stock + quantity of 0 keeps the cost. A negative
// stock refuses (nullopt).
std::optional<Currency> CustoMedio(Decimal estoque, Currency custo, Decimal qtd, Currency custoUn);

// What the grade and lot rows of an item say about its quantity and control flags.
struct GradeLoteItem {
    Decimal qtd;
    bool controlarGrade = false;
    bool controlarLote = false;
};
// Grade and lot sums against the typed quantity; ECalculoEntrada when grade and lot disagree.
GradeLoteItem QuantidadeGradeLote(const QString& codigo, const QString& nome, Decimal qtdDigitada, Decimal somaLote,
                                  Decimal somaGrade);

// The instalments of a payment condition: one for parc1 and one for each later offset that is not 0
// (the offsets in days from the issue date, taken in their order), the total split in equal values
// to two decimals, what is left over added to the first (or, when below, taken from the last).
struct ParcelaGerada {
    int dias = 0;
    Currency valor;
};
std::vector<ParcelaGerada> ParcelasDaCondicao(Currency total, int parc1, const std::vector<int>& demais);

// A typed instalment value: the difference goes to the instalments after it (wrapping to the first;
// all the others when the last was edited), shared to two decimals with the rest on the first of
// them (or taken from the last); the sum stays. One instalment alone refuses.
std::vector<Currency> RedistribuirParcelas(std::vector<Currency> valores, size_t editada, Currency novo);

// The bonus of an invoice item: CFOP 5910 or 6910.
bool CfopBonificacao(const QString& cfop);

}  // namespace Entrada
