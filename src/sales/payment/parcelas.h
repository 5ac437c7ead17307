#pragma once
// Money over time in the payment dialog: due dates, the instalments of a stored plan (interest, an
// entry due on the sale day, rounding down to ten cents), the hand edit of one instalment or cheque
// with the difference spread over the others, card instalments with the operator's fee and
// anticipation, and pre-dated cheques. Every plan sums to the total it reports.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace PagamentoVenda {

// The due date `dias` days after the sale: whole months (a multiple of 30) keep the sale's day of
// the month when it is 28 or less; otherwise, and from the 29th on, the sale date plus the days.
QDate Vencimento(const QDate& dataVenda, int dias);

// Rounded to cents (ABNT NBR 5891).
Currency ArredondaValor(Currency x);

struct Plano {
    QString descricao;
    std::array<int, 36> parc{};  // parc1..parc36: day offsets; parc1 always counts, the others when above 0
};
// The plan whose description is the text, case aside.
const Plano* EncontraPlano(const std::vector<Plano>& planos, const QString& texto);

struct ParametrosParcelas {
    bool arredondarValor = false;  // arredondar_valor 'S': down to ten cents, the cut to the first
    bool aplicarJuros = false;     // aplicar_juros 'S'
    int acimaPrazo = 0;            // interest when some instalment falls later than this
    QChar tipoJuros;               // 'S' simple, 'C' compound, anything else none
    Decimal valorJuros;            // percent per instalment
};

struct Parcela {
    QDate vencimento;
    Currency valor;
    int numeroParcela = 0;  // 0 for an entry due on the sale day, the others from 1
};

struct Parcelamento {
    std::vector<Parcela> parcelas;
    Currency total;         // the sum of the instalments (grows with interest)
    bool temEntrada = false;
    bool comJuros = false;
};

// CalculaParcelas for a plan found.
Parcelamento CalculaParcelas(const Plano& plano, Currency total, const QDate& dataVenda, const ParametrosParcelas& p);

struct Edicao {
    std::vector<Parcela> parcelas;  // the old ones when refused
    QString recusa;                 // the box's text; empty when applied
    bool alerta = false;            // the refusal is an alert, not an information box
};

// recalcular_parcelasClick: instalment `indice` gets the date and value; with `ajustar`
// (ajustar_parcelas 'S') the difference is spread over the following instalments, or over all the
// others from the first when it is the last. An edit that would leave some instalment at zero or
// below is refused like an invalid value.
Edicao RecalcularParcela(const std::vector<Parcela>& parcelas, int indice, const QDate& vencimento, Currency valor,
                         bool ajustar, bool temEntrada, const QDate& dataVenda);

// ---- cards ----

enum class TipoCartao { Debito, Credito };  // 'D', 'C'

struct FaixaCartao {
    int de = 0, ate = 0;
    Decimal juro;
};
struct TaxasBandeira {
    Decimal debitoJuro, creditoJuroAVista;
    std::array<FaixaCartao, 3> faixas{};
};
struct ParametrosCartao {
    std::array<TaxasBandeira, 3> bandeiras{};  // visa_, master_, outro_
    Decimal antecipacaoJuro;
};

// 'V' 0, 'M' 1, anything else (no brand included) 2.
int IndiceBandeira(QChar letra);
// The fee in percent of a credit payment in `parcelas` instalments: the first band that holds the
// count, else 0.
Decimal juroscartao(const ParametrosCartao& p, int bandeira, int parcelas);
// What the operator pays for a debit or single credit payment (the brand handler).
Currency TotalRecebeCartao(const ParametrosCartao& p, int bandeira, TipoCartao tipo, Currency cartao, bool antecipacao);

struct ParcelasCartao {
    Currency totalRecebe;
    std::vector<Parcela> parcelas;  // what the operator pays each month; the rounding rest is not spread
};
// Credit in `quantidade` instalments; the entry's card passes antecipacao false.
ParcelasCartao ParcelasDoCartao(const ParametrosCartao& p, int bandeira, int quantidade, Currency cartao,
                                bool antecipacao, const QDate& dataVenda);

// ---- pre-dated cheques ----

// `quantidade` cheques a month apart; the rounding rest goes to the last when positive, else the first.
std::vector<Parcela> ChequesPreDatados(Currency chequePre, int quantidade, const QDate& dataVenda);
// A cheque's value edited in the grid, the difference spread as for instalments.
Edicao EditaCheque(const std::vector<Parcela>& cheques, int indice, Currency valor);

}  // namespace PagamentoVenda
