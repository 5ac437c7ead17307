/*
 * Splits money into instalments without touching the database: one function shares a note's value
 * over a plan's days, the other moves the difference of an edited instalment to its neighbours.
 * Both divide, round, and place the leftover cents on a single instalment, so the sum is kept.
 */
#include "invoicing/emissao/parcelas_nfe.h"

namespace nfeemissao {

std::vector<ParcelaNFe> ParcelasDoPlano(Currency valorNota, const QDate& emissao, const std::vector<int>& dias)
{
    std::vector<ParcelaNFe> out;
    const Currency total = valorNota.roundABNT(2);
    if (total.isZero() || dias.empty())
        return out;
    std::vector<int> usados{dias.front()};
    for (size_t i = 1; i < dias.size() && i < 12; ++i)
        if (dias[i] != 0)
            usados.push_back(dias[i]);
    const int n = int(usados.size());
    const Currency parte = (total / n).roundABNT(2);
    for (int d : usados)
        out.push_back(ParcelaNFe{0, emissao.addDays(d), parte});
    // 100.00 in three parts of 33.33 leaves 0.01 for the first; 200.00 in three of 66.67 leaves
    // -0.01, and the last becomes 66.66.
    const Currency resto = total - parte * n;
    if (resto > Currency())
        out.front().valor += resto;
    else if (resto < Currency())
        out.back().valor += resto;
    return out;
}

RecalculoNFe RecalcularParcelas(const std::vector<Currency>& valores, int indice, Currency novo)
{
    RecalculoNFe r;
    const QString invalido = QStringLiteral("Valor inválido Para Recalcular Parcela !");
    if (novo <= Currency()) {
        r.erro = invalido;
        return r;
    }
    if (indice < 0 || indice >= int(valores.size())) {
        r.erro = QStringLiteral("Parcela não Foi Selecionada !");
        return r;
    }
    r.valores = valores;
    novo = novo.roundABNT(2);
    // A sole instalment has no neighbour to absorb the difference, so here the total changes.
    if (valores.size() == 1) {
        r.valores[0] = novo;
        return r;
    }
    std::vector<int> recebem;
    if (indice == int(valores.size()) - 1) {
        for (int i = 0; i < indice; ++i)
            recebem.push_back(i);
    } else {
        for (int i = indice + 1; i < int(valores.size()); ++i)
            recebem.push_back(i);
    }
    // Lowering the first of four instalments of 100.00 to 90.00 gives d = 10.00 and e = 3.33; the
    // others become 103.34, 103.33 and 103.33.
    const Currency d = valores[size_t(indice)] - novo;
    const int m = int(recebem.size());
    const Currency e = (d / m).roundTo(2);
    const Currency resto = (d - e * m).roundTo(2);
    for (int i : recebem)
        r.valores[size_t(i)] += e;
    if (resto > Currency())
        r.valores[size_t(recebem.front())] += resto;
    else if (resto < Currency())
        r.valores[size_t(recebem.back())] += resto;
    r.valores[size_t(indice)] = novo;
    for (const Currency& v : r.valores)
        if (v <= Currency()) {
            r.valores.clear();
            r.erro = invalido;
            return r;
        }
    return r;
}

}  // namespace nfeemissao
