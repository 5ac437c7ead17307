/*
 * Computes what a label shows from plain values: name lines, price, weighed barcode, price code
 * and labels to skip. The functions share no state and can be called in any order;
 * CodigoBarraBalanca is the one that refuses input, by throwing EEtiqueta.
 */
#include "products/etiquetas/regras.h"

namespace etiquetas {

std::array<QString, 3> DividirNome(const QString& nome, std::array<int, 3> tamanhos)
{
    std::array<QString, 3> r;
    qsizetype inicio = 0;
    for (size_t i = 0; i < 3; ++i) {
        // mid past the end gives an empty text, so a short name leaves the later parts empty.
        r[i] = nome.mid(inicio, tamanhos[i]);
        inicio += tamanhos[i];
    }
    return r;
}

Decimal PrecoEtiqueta(const PrecosProduto& p, bool prazo, const QDate& hoje)
{
    const QDate inicio = p.inicioPromocao.value_or(QDate());
    const QDate fim = p.fimPromocao.value_or(QDate());
    // Both ends count: a promotion from the 1st to the 10th holds on either day. It also replaces
    // the term price.
    const bool inicioOk = !inicio.isValid() || inicio <= hoje;
    const bool fimOk = fim.isValid() && hoje <= fim;
    if (inicioOk && fimOk) return p.promocao;
    return prazo ? p.prazo : p.vista;
}

QString CodigoBarraBalanca(const BalancaEtiqueta& b, qint64 codigo, Decimal total)
{
    const QString cod = QString::number(codigo);
    if (cod.size() > b.posicoesCodigo)
        throw EEtiqueta(QStringLiteral("O código %1 tem mais de %2 posições da etiqueta da balança.")
                            .arg(cod)
                            .arg(b.posicoesCodigo));
    // Leading zeros are dropped before the length check, so 0.05 counts as one digit. With
    // identifier 2, code 123, total 12.40 and the default positions: 2 + 0123 + 00 + 01240 + 0.
    QString centavos = total.roundTo(2).toString(2);
    centavos.remove(QLatin1Char('.'));
    centavos.remove(QLatin1Char('-'));
    while (centavos.size() > 1 && centavos.startsWith(QLatin1Char('0'))) centavos.remove(0, 1);
    if (centavos.size() > b.posicoesValor)
        throw EEtiqueta(QStringLiteral("O valor %1 tem mais de %2 posições da etiqueta da balança.")
                            .arg(TextoValor(total))
                            .arg(b.posicoesValor));
    return b.identificador + cod.rightJustified(b.posicoesCodigo, QLatin1Char('0')) + QStringLiteral("00") +
           centavos.rightJustified(b.posicoesValor, QLatin1Char('0')) + QStringLiteral("0");
}

QString CodigoPreco(Decimal preco)
{
    QString s = preco.roundTo(0).toString(0);
    // The sign comes off before padding, so -13 becomes -000013 and not 000-13.
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo) s.remove(0, 1);
    s = s.rightJustified(6, QLatin1Char('0'));
    return negativo ? QStringLiteral("-") + s : s;
}

int EtiquetasPuladas(int linha, int coluna, int porLinha)
{
    // Row 2, column 3 with 5 across skips 5 + 2 = 7. Values below 1 count as 1.
    if (linha > 1 || coluna > 1) return (std::max(linha, 1) - 1) * porLinha + (std::max(coluna, 1) - 1);
    return 0;
}

QString TextoValor(Decimal v, int casas) { return v.toStringBR(casas, true); }

}  // namespace etiquetas
