#pragma once
// The rules of the product labels that need no database: the name split into the label's lines,
// the price a label shows (promotion or the chosen price), the weighed-goods barcode, the price
// code of model 16 and the labels a partly used sheet skips.

#include "platform/decimal.h"
#include "platform/exception.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace etiquetas {

class EEtiqueta : public Exception {
public:
    using Exception::Exception;
};

// The name cut at the given lengths: {45, 30, 15} gives characters 1-45, 46-75 and 76-90.
std::array<QString, 3> DividirNome(const QString& nome, std::array<int, 3> tamanhos = {45, 30, 15});

struct PrecosProduto {
    Decimal vista;
    Decimal prazo;
    Decimal promocao;
    std::optional<QDate> inicioPromocao;  // empty: the earliest date
    std::optional<QDate> fimPromocao;     // empty: the earliest date (a promotion without an end never applies)
};
// The promotion price when its period holds today, else the cash or the term price.
Decimal PrecoEtiqueta(const PrecosProduto& p, bool prazo, const QDate& hoje);

// The scale's barcode of a weighed label: identifier + the code padded to its positions + "00" +
// the cents of the total padded to theirs + "0". A code or total longer than its positions is
// refused (EEtiqueta naming it), never cut.
struct BalancaEtiqueta {
    QString identificador;
    int posicoesCodigo = 4;
    int posicoesValor = 5;
};
QString CodigoBarraBalanca(const BalancaEtiqueta& b, qint64 codigo, Decimal total);

// Model 16's price code: the price rounded to a whole number (halves away from zero), padded to six
// digits with zeros; a longer number is printed whole.
QString CodigoPreco(Decimal preco);

// The labels of the first sheet already used: (row - 1) x labels per row + (column - 1).
int EtiquetasPuladas(int linha, int coluna, int porLinha);

// Texts of the label: "12,40"; with the mask's decimals.
QString TextoValor(Decimal v, int casas = 2);

}  // namespace etiquetas
