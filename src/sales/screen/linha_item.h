#pragma once
// Rules of an item line of the open sale, run at every post of the line: item number, unit price
// normalised to its decimals, gross and net line totals by the rounding mode, the discount pair
// with its limit, the point-of-sale description line, and the quantity that a paid amount buys.
// Products are exact until the one rounding each value gets; the rules ask nobody anything:
// a discount beyond the limit comes back as "ask a manager".

#include "platform/currency.h"
#include "platform/decimal.h"
#include "sales/screen/fracao.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace TelaVenda {

// modo_arredondamento: 'A' rounding (ABNT to cents), 'T' truncation to cents; anything else
// leaves line totals as the editing code computed them.
enum class ModoArredondamento { Arredondamento, Truncamento, Nenhum };
ModoArredondamento ModoArredondamentoDe(QStringView letra);

// The unit price as the unit-price mask shows it and reads it back: `casas` (2..5) places, half away
// from zero.
Decimal NormalizaValorUn(Decimal valorUn, int casas);

// A line value to cents by the mode; nullopt for Nenhum (the value stays as it is).
std::optional<Currency> ArredondaLinha(const Fracao& valor, ModoArredondamento modo);

struct ParametrosLinha {
    ModoArredondamento modo = ModoArredondamento::Nenhum;
    int casasValorUn = 2;               // vValorUnCasasDecimais
    bool iniciarDescontoPorc = false;   // INICIAR_DESCONTO_PORC: the cashier types the percentage
    bool mostraDescontoProduto = false; // MOSTRA_DESCONTO_PRODUTO 'S': the limit applies
    Decimal totalDescontoPermitido;     // TOTAL_DESCONTO_PERMITIDO, percent
};

struct LinhaItem {
    int numItem = 0;
    Decimal valorUn;
    Decimal qtd;
    Currency valorTotal;
    Currency desconto;      // amount of the whole line
    Decimal descontoPorc;   // the same as a percentage of the gross value
};

struct ContextoPost {
    int maiorNumItem = 0;           // MAX(NUM_ITEM) of the station's item table (0 when empty)
    bool recuperandoVenda = false;  // an unfinished sale is being taken up: no limit
    bool gerenteLiberou = false;    // a manager released this line's discount
};

struct ResultadoPost {
    LinhaItem linha;
    // The discount passes the limit and no release was given: the line comes back without it; after
    // a manager releases it the rule runs again with gerenteLiberou.
    bool pedirGerente = false;
};

// The post rule of an item line (the sale totals are recomputed by the caller before and after).
// In modes 'A' and 'T' the stored discount is the one the line gives in cents, so that
// valorTotal + desconto is the gross value.
ResultadoPost RegraPostItem(const LinhaItem& linha, const ParametrosLinha& p, const ContextoPost& c);

struct DescricaoLinha {
    QString codigoProduto, nomeProduto, un;
    int casasValorUn = 2;
    int casasQtd = 2;
    bool iniciarDescontoPorc = false;
};

// The one-line description of the point-of-sale layout ("\r" between its lines); nullopt when the
// line has no number, product, price or quantity yet (the description stays as it is).
std::optional<QString> DescricaoCompletaLinha(const LinhaItem& linha, const DescricaoLinha& d);

}  // namespace TelaVenda

namespace UFuncoesVendas {

// The quantity whose rounded value at the unit price best reaches `total`. At a fuel station
// (ramoAtividade 5) it is raised as far as the rounded value stays within the amount paid;
// elsewhere only when the quotient's rounded value misses the total. No price gives 0.
Decimal CalculaQtdPeloValorTotal(Currency total, Decimal valorUn, int casasValorUn, int casasQtd,
                                 int ramoAtividade);

}  // namespace UFuncoesVendas
