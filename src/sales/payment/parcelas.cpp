/*
 * Splits sale amounts into dated instalments for credit plans, card receipts and pre-dated
 * cheques, and reworks a list when one entry is edited. The functions keep no state: settings and
 * sale date come in as arguments and a new list or figure goes out. Shares are divided as Fracao
 * and rounded to cents by ABNT, and for cheques and plans without interest the leftover cents go
 * back into the list so it still adds up to the amount split. An edit returns an Edicao with
 * either the new list or the untouched one, plus the refusal text where there is one.
 */
#include "sales/payment/parcelas.h"

#include "sales/screen/fracao.h"

namespace PagamentoVenda {

using TelaVenda::ABNT;
using TelaVenda::Fracao;

namespace {

const Currency kZero;

// The rest of a split: added to the last when positive, to the first when negative.
void AplicaResto(std::vector<Parcela>& ps, Currency resto)
{
    if (ps.empty() || resto.isZero()) return;
    (resto > kZero ? ps.back() : ps.front()).valor += resto;
}

// Instalment `indice` changes from its value to `novo`; the difference goes in equal cent shares to
// the following ones (to all the others from the first when it is the last), the rest of the shares
// to the first of them when positive, the last of them when negative. False when some share would
// leave an instalment at zero or below.
bool Espalha(std::vector<Parcela>& ps, int indice, Currency novo)
{
    std::vector<int> outras;
    const int n = static_cast<int>(ps.size());
    if (indice == n - 1)
        for (int i = 0; i < indice; ++i) outras.push_back(i);
    else
        for (int i = indice + 1; i < n; ++i) outras.push_back(i);
    const Currency antigo = ps[indice].valor;
    // Must not be zero, as it divides below; both callers keep one-item lists out.
    const int64_t quantas = static_cast<int64_t>(outras.size());
    const Currency parte = ABNT(Fracao(antigo - novo) / Fracao::inteiro(quantas));
    // Four instalments of 25.00 with the first raised to 35.00: the difference is -10.00, the
    // share -3.33 and the rest -0.01, giving 35.00, 21.67, 21.67, 21.66.
    const Currency resto = (antigo - novo - parte * quantas).roundABNT(2);
    // Work on a copy, so a refused spread leaves the caller's list as it was.
    std::vector<Parcela> r = ps;
    for (int i : outras) r[i].valor += parte;
    if (resto > kZero) r[outras.front()].valor += resto;
    else if (resto < kZero) r[outras.back()].valor += resto;
    r[indice].valor = novo;
    for (int i : outras)
        if (!(r[i].valor > kZero)) return false;
    ps = std::move(r);
    return true;
}

}  // namespace

QDate Vencimento(const QDate& dataVenda, int dias)
{
    // Multiples of 30 count as calendar months (15 January plus 30 is 15 February). From day 29
    // on, plain days are added, because addMonths would pull the date back in a shorter month.
    if (dias % 30 != 0 || dataVenda.day() > 28) return dataVenda.addDays(dias);
    return dataVenda.addMonths(dias / 30);
}

Currency ArredondaValor(Currency x) { return x.roundABNT(2); }

// The result points into `planos`, so it holds only while that vector is unchanged; null when no
// description matches.
const Plano* EncontraPlano(const std::vector<Plano>& planos, const QString& texto)
{
    for (const Plano& p : planos)
        if (p.descricao.compare(texto, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

Parcelamento CalculaParcelas(const Plano& plano, Currency total, const QDate& dataVenda, const ParametrosParcelas& p)
{
    Parcelamento r;
    // parc1 always, then the later offsets that are set, in their order.
    std::vector<int> dias = {plano.parc[0]};
    for (size_t k = 1; k < plano.parc.size(); ++k)
        if (plano.parc[k] > 0) dias.push_back(plano.parc[k]);
    // One offset beyond acimaPrazo is enough to put interest on the whole plan, the entry
    // included.
    bool atrasado = false;
    for (int d : dias)
        if (d > p.acimaPrazo) atrasado = true;
    const int64_t n = static_cast<int64_t>(dias.size());
    const Currency base = ABNT(Fracao(total) / Fracao::inteiro(n));
    const bool simples = p.tipoJuros == u'S', composto = p.tipoJuros == u'C';
    r.comJuros = p.aplicarJuros && atrasado && (simples || composto);
    const Fracao fator = Fracao::inteiro(1) + Fracao(p.valorJuros) / Fracao::inteiro(100);
    int numero = 0;
    for (size_t k = 0; k < dias.size(); ++k) {
        Parcela pa;
        pa.vencimento = Vencimento(dataVenda, dias[k]);
        // An instalment due on the sale day does not advance the count: offsets 0, 30, 60 are
        // numbered 0, 1, 2.
        if (pa.vencimento != dataVenda) ++numero;
        pa.numeroParcela = numero;
        // Compound interest builds on the previous rounded instalment: a base of 100.00 at 2%
        // gives 102.00, 104.04, 106.12, while simple interest gives 102.00 each time.
        if (!r.comJuros) pa.valor = base;
        else if (composto && k > 0) pa.valor = ABNT(Fracao(r.parcelas.back().valor) * fator);
        else pa.valor = ABNT(Fracao(base) * fator);
        r.parcelas.push_back(pa);
    }
    r.temEntrada = plano.parc[0] == 0;
    Currency soma;
    for (const Parcela& pa : r.parcelas) soma += pa.valor;
    const Currency resto = total - soma;
    // With interest a negative rest is the interest itself and must stay; taking it off the first
    // instalment would cancel it.
    if (!r.comJuros || resto > kZero) AplicaResto(r.parcelas, resto);
    // Each instalment is cut to ten cents and the cuts go to the first: 33.33, 33.33, 33.34 become
    // 33.40, 33.30, 33.30.
    if (p.arredondarValor) {
        Currency cortado;
        for (Parcela& pa : r.parcelas) {
            const Currency dezCentavos = pa.valor.roundTo(2).truncateTo(1);
            cortado += pa.valor - dezCentavos;
            pa.valor = dezCentavos;
        }
        r.parcelas.front().valor += cortado;
    }
    for (const Parcela& pa : r.parcelas) r.total += pa.valor;
    return r;
}

Edicao RecalcularParcela(const std::vector<Parcela>& parcelas, int indice, const QDate& vencimento, Currency valor,
                         bool ajustar, bool temEntrada, const QDate& dataVenda)
{
    Edicao e{parcelas, QString(), false};
    // An index outside the list returns it unchanged and without a refusal text.
    if (indice < 0 || indice >= static_cast<int>(parcelas.size())) return e;
    if (!vencimento.isValid()) {
        e.recusa = QStringLiteral("Vencimento não informado !");
        return e;
    }
    if (!(ArredondaValor(valor) > kZero)) {
        e.recusa = QStringLiteral("Valor inválido !");
        return e;
    }
    if (!temEntrada && vencimento == dataVenda) {
        e.recusa = QStringLiteral("Vencimento igual a data de emissão, verifique o parcelamento!");
        e.alerta = true;
        return e;
    }
    std::vector<Parcela> r = parcelas;
    // Runs before the new value is stored, since Espalha takes the difference from the old one.
    // Without `ajustar` the other instalments stay and the sum changes.
    if (ajustar && r.size() > 1 && !Espalha(r, indice, valor)) {
        e.recusa = QStringLiteral("Valor inválido !");
        return e;
    }
    r[indice].valor = valor;
    r[indice].vencimento = vencimento;
    e.parcelas = std::move(r);
    return e;
}

int IndiceBandeira(QChar letra)
{
    if (letra == u'V') return 0;
    if (letra == u'M') return 1;
    return 2;
}

namespace {

const TaxasBandeira& Taxas(const ParametrosCartao& p, int bandeira)
{
    // An index out of range falls back to the third brand, as IndiceBandeira does for unknown
    // letters.
    return p.bandeiras[bandeira >= 0 && bandeira < 3 ? bandeira : 2];
}

// valor less `porc` percent, to cents.
Currency MenosPorcento(Currency valor, Decimal porc) { return ABNT(Fracao(valor) - Fracao(valor).porcento(porc)); }

}  // namespace

Decimal juroscartao(const ParametrosCartao& p, int bandeira, int parcelas)
{
    // The first band holding the count wins, so the order of `faixas` matters if bands overlap.
    for (const FaixaCartao& f : Taxas(p, bandeira).faixas)
        if (f.de <= parcelas && parcelas <= f.ate) return f.juro;
    return Decimal();
}

Currency TotalRecebeCartao(const ParametrosCartao& p, int bandeira, TipoCartao tipo, Currency cartao, bool antecipacao)
{
    const TaxasBandeira& t = Taxas(p, bandeira);
    if (tipo == TipoCartao::Debito) return MenosPorcento(cartao, t.debitoJuro);
    const Currency liquido = MenosPorcento(cartao, t.creditoJuroAVista);
    // Anticipation is taken off the amount already net of the fee: 100.00 at 3% and then 2% gives
    // 97.00 and 95.06. Debit ignores it.
    return antecipacao ? MenosPorcento(liquido, p.antecipacaoJuro) : liquido;
}

ParcelasCartao ParcelasDoCartao(const ParametrosCartao& p, int bandeira, int quantidade, Currency cartao,
                                bool antecipacao, const QDate& dataVenda)
{
    ParcelasCartao r;
    if (quantidade < 1) return r;
    const Decimal juro = juroscartao(p, bandeira, quantidade);
    r.totalRecebe = MenosPorcento(cartao, juro);
    Currency parte = ABNT(Fracao(cartao) / Fracao::inteiro(quantidade));
    if (antecipacao) {
        r.totalRecebe = MenosPorcento(r.totalRecebe, p.antecipacaoJuro);
        parte = MenosPorcento(parte, p.antecipacaoJuro);
    }
    // Anticipation lowers the values but leaves the due dates a month apart.
    for (int k = 1; k <= quantidade; ++k)
        r.parcelas.push_back({Vencimento(dataVenda, 30 * k), MenosPorcento(parte, juro), k});
    return r;
}

std::vector<Parcela> ChequesPreDatados(Currency chequePre, int quantidade, const QDate& dataVenda)
{
    std::vector<Parcela> r;
    if (quantidade < 1) return r;
    const Currency parte = ABNT(Fracao(chequePre) / Fracao::inteiro(quantidade));
    Currency soma;
    for (int k = 1; k <= quantidade; ++k) {
        r.push_back({Vencimento(dataVenda, 30 * k), parte, k});
        soma += parte;
    }
    // 200.00 in three cheques gives shares of 66.67, one cent too much in all, so the first
    // becomes 66.66.
    AplicaResto(r, chequePre - soma);
    return r;
}

Edicao EditaCheque(const std::vector<Parcela>& cheques, int indice, Currency valor)
{
    Edicao e{cheques, QString(), false};
    if (indice < 0 || indice >= static_cast<int>(cheques.size())) return e;
    // A single cheque has no others to take up the difference, so its value cannot be edited.
    if (cheques.size() == 1) {
        e.recusa = QStringLiteral("Impossível Atualizar Parcelas Restantes !");
        return e;
    }
    std::vector<Parcela> r = cheques;
    // Espalha checks the other cheques but not the edited one, hence the separate test on `valor`.
    if (!(valor > kZero) || !Espalha(r, indice, valor)) {
        e.recusa = QStringLiteral("Valor inválido !");
        return e;
    }
    e.parcelas = std::move(r);
    return e;
}

}  // namespace PagamentoVenda
