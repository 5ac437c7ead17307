#pragma once
// The NF-e totals as one pure function of the note's stored item rows and the emitter's regime:
// each total sums what each item's XML group carries (the totals group of the document must equal
// the sum of its items), every item's value taken as stored and rounded to cents on its own, never
// a running sum. The header's own totals (subtotals and the note's value) follow from them.
//
// ICMS groups by the item's code: under the Simples Nacional regime (geral_regimecrt 0) a CSOSN,
// otherwise a CST (its last two digits; a code of three digits carries the origin first).
//   own ICMS (vBC, vICMS): CST 00, 10, 20, 51 (vICMSOp less the deferred vICMSDif), 70, 90; CSOSN 900
//   ST (vBCST, vICMSST):   CST 10, 30, 70, 90; CSOSN 201, 202, 203, 900
// IPI: the taxed codes 00, 49, 50, 99 (a by-unit row's value is its units times the unit value);
// returned IPI of every product row; the services' base less their ISSQN reduction.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace nfeemissao {

// The columns of one nota2 row that the totals read.
struct ItemTotalNFe {
    qint64 pk = 0;
    bool servico = false;       // p_s 'S'
    bool comProduto = true;     // codigo_produto not null (an empty row counts for nothing)
    QString cstIcms;
    QString cstIpi;
    QString ipiTipoCalculo = QStringLiteral("P");
    Currency valorTotal;
    Currency baseIcms;
    Currency valorIcms;
    Currency vdif;
    Currency baseSubs;
    Currency valorSubs;
    Currency baseIpi;
    Currency valorIpi;
    Currency valorDevolucaoIpi;
    Currency ipiQtdUnPadrao;
    Currency ipiValorUn;
    Decimal reducaoIssqn;
    Decimal qtd;
    Decimal peso;
};

struct TotaisItensNFe {
    Currency baseIcms, valorIcms;
    Currency baseSubs, icmsSubs;
    Currency baseIpi, valorIpi;
    Currency baseIss;
    Currency valorProdutos, valorServicos;
    Currency ipiDevolvido;  // descarga2
    bool operator==(const TotaisItensNFe&) const = default;
};

// The ICMS groups an item's code carries.
struct GruposIcmsNFe {
    bool proprio = false;
    bool st = false;
    bool diferido = false;  // CST 51: own ICMS less the deferred part
};
GruposIcmsNFe GruposIcms(const QString& cstIcms, int regimeCrt);

// A by-unit taxed IPI row's value (units × unit value, to cents); empty for any other row.
std::optional<Currency> IpiPorUnidade(const ItemTotalNFe& item);
// The IPI the item's group carries: the by-unit value when it is one, else the stored value of a
// taxed code; zero for the other codes.
Currency IpiDoItem(const ItemTotalNFe& item);

TotaisItensNFe TotalizarItens(const std::vector<ItemTotalNFe>& itens, int regimeCrt);

// The entered values of the header and the subtotals computed from them.
struct ValoresNotaNFe {
    Currency valorFrete, valorSeguro, valorDespesas, despesaFinanceira, embalagem, desconto;
    Currency valorIss;                                  // kept as stored
    Currency frete2, complemento2, outros2, desconto2;  // kept as stored
    Currency subtotal1, subtotal2, valorNota;           // computed
};
// subtotal1, subtotal2 and the note's value (to cents, ties to even).
void TotalizarNota(const TotaisItensNFe& itens, ValoresNotaNFe& v);

// The item rows of a note in pk order, in one round trip.
std::vector<ItemTotalNFe> LerItensTotais(QSqlDatabase db, int numero, int loja);

// The two-digit code of a stored IPI, PIS or COFINS situation: the tax dialog stores "01 ", the
// file import "0" and the code ("001"); both read "01".
QString CodigoSituacaoNFe(const QString& armazenado);

// Money of a NUMERIC text as the database writes it ("12.3400"); zero for null or empty.
Currency MoedaTexto(const QString& texto);
Decimal DecimalTexto(const QString& texto);

}  // namespace nfeemissao
