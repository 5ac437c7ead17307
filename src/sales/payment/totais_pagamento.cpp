/*
 * Turns payment rows into header columns, and those columns into change, totals and discount
 * limits, keeping no state between calls. AdicionarAlterarValoresFormasPagamentos writes an edited
 * amount into the rows, ColunasDasLinhas sums rows into a Pagos, and CalculaTroco or
 * CalculaEntrada sets that against the sum due. The resulting Troco feeds the status line and the
 * refusal of too large a change. kGruposFormas and the table in Pagos::coluna must spell the
 * column names alike, or rows of that group drop out of the sums.
 */
#include "sales/payment/totais_pagamento.h"

#include "sales/screen/fracao.h"
#include "sales/screen/totais_venda.h"
#include "shell/funcoes_texto.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <set>

namespace PagamentoVenda {

using TelaVenda::ABNT;
using TelaVenda::Fracao;

// Groups 2 and 3 both feed CARTAO, so the rows of one column can belong to more than one group id.
const GrupoForma kGruposFormas[8] = {
    {1, "DINHEIRO"}, {2, "CARTAO"},      {3, "CARTAO"},     {4, "TICKET"},
    {5, "OUTROS"},   {6, "VALE_COMPRA"}, {7, "CHEQUE_BOM"}, {8, "CHEQUE_PRE"},
};

QString ColunaDoGrupo(int idGrupo)
{
    for (const GrupoForma& g : kGruposFormas)
        if (g.id == idGrupo) return QString::fromLatin1(g.coluna);
    return QString();
}

QString ColunaDoCampo(const QString& nomeCampo)
{
    QString c = nomeCampo.trimmed().toUpper();
    // Just one E goes: "ECartao" becomes "ECARTAO", then "CARTAO". No column name starts with E,
    // so a name passed without the prefix comes through whole.
    if (c.startsWith(u'E')) c.remove(0, 1);
    return c;
}

std::vector<LinhaForma> AdicionarAlterarValoresFormasPagamentos(const std::vector<FormaPagamento>& formas,
                                                                const QString& coluna, std::vector<LinhaForma> linhas,
                                                                Currency novo, Currency anterior)
{
    std::set<int> grupos;
    // Ends as the last method in list order that feeds the column; a new row takes its group as
    // well as its id.
    const FormaPagamento* ultima = nullptr;
    for (const FormaPagamento& f : formas)
        if (ColunaDoGrupo(f.idGrupo) == coluna) {
            grupos.insert(f.idGrupo);
            ultima = &f;
        }
    if (!ultima) return linhas;

    // Indices, not copies: edits land in linhas itself, and the sort changes the order of
    // visiting, not that of the rows returned.
    std::vector<size_t> doGrupo;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (grupos.count(linhas[i].idGrupo)) doGrupo.push_back(i);
    // Key order; rows not inserted yet come last.
    std::stable_sort(doGrupo.begin(), doGrupo.end(), [&](size_t a, size_t b) {
        const int ka = linhas[a].pk, kb = linhas[b].pk;
        return (ka == 0 ? INT_MAX : ka) < (kb == 0 ? INT_MAX : kb);
    });
    std::vector<bool> apagar(linhas.size(), false);
    if (doGrupo.empty()) {
        // A zero amount makes no row.
        if (!novo.isZero()) linhas.push_back({0, ultima->idGrupo, ultima->id, novo, 0});
        return linhas;
    }
    if (doGrupo.size() == 1) {
        if (novo.isZero()) apagar[doGrupo[0]] = true;
        else linhas[doGrupo[0]].valor = novo;
    } else {
        // Rows of 30 and 20 edited from 50 to 15 give d = -35: the first row cannot absorb it, is
        // deleted and leaves d = -5; the second drops to 15 and d ends at zero. A rise goes whole
        // to the first row.
        Currency d = novo - anterior;
        for (size_t k = 0; k < doGrupo.size() && !d.isZero(); ++k) {
            LinhaForma& l = linhas[doGrupo[k]];
            if (d > Currency()) {
                l.valor += d;
                d = Currency();
            } else if (-d > l.valor) {
                d = (l.valor + d).roundABNT(2);
                apagar[doGrupo[k]] = true;
            } else {
                l.valor += d;
                if (l.valor.isZero()) apagar[doGrupo[k]] = true;
                d = Currency();
            }
        }
    }
    // Rows are dropped only now, since erasing inside the loop would shift the indices held in
    // doGrupo.
    std::vector<LinhaForma> r;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (!apagar[i]) r.push_back(linhas[i]);
    return r;
}

// The pointer leads into this object, so writing through it changes the column. An unknown name
// gives nullptr, which callers must test.
Currency* Pagos::coluna(const QString& nome)
{
    struct Par {
        const char* nome;
        Currency Pagos::*campo;
    };
    static const Par pares[] = {
        {"DINHEIRO", &Pagos::dinheiro},      {"CARTAO", &Pagos::cartao},          {"TICKET", &Pagos::ticket},
        {"OUTROS", &Pagos::outros},          {"VALE_COMPRA", &Pagos::valeCompra}, {"CHEQUE_BOM", &Pagos::chequeBom},
        {"CHEQUE_PRE", &Pagos::chequePre},
    };
    for (const Par& p : pares)
        if (nome == QLatin1String(p.nome)) return &(this->*p.campo);
    return nullptr;
}

Currency Pagos::soma(bool comValeCompra) const
{
    return dinheiro + chequeBom + chequePre + cartao + ticket + outros + (comValeCompra ? valeCompra : Currency());
}

Pagos ColunasDasLinhas(const std::vector<LinhaForma>& linhas, const std::vector<FormaPagamento>& formas,
                       const Pagos& atuais, Currency valeCompraInicial, bool paginaPrazo)
{
    Pagos p = atuais;
    if (paginaPrazo) {
        // The entry edits; store credit keeps the balance shown, and there is no entry cheque for today.
        p.dinheiro = p.ticket = p.cartao = p.chequePre = p.outros = Currency();
    } else {
        // Clearing is finished before any row is added: methods can share a column, and a reset
        // between additions would lose amounts.
        for (const FormaPagamento& f : formas) {
            const QString coluna = ColunaDoGrupo(f.idGrupo);
            if (Currency* c = p.coluna(coluna))
                *c = coluna == QLatin1String("VALE_COMPRA") ? valeCompraInicial : Currency();
        }
    }
    for (const LinhaForma& l : linhas) {
        const QString coluna = ColunaDoGrupo(l.idGrupo);
        if (paginaPrazo && coluna == QLatin1String("CHEQUE_BOM")) continue;
        if (Currency* c = p.coluna(coluna)) *c += l.valor;
    }
    return p;
}

StatusFormas StatusDasFormas(const Troco& t)
{
    const QString rotulo = t.rotulo.trimmed();
    // Rounded before the test, so a remainder that rounds to 0.00 shows as "SEM DÉBITOS". The
    // value has no sign; the label alone tells owed from given back.
    const Currency valor = t.trocoX.roundABNT(2);
    const bool debito = rotulo == QStringLiteral("Débito"), troco = rotulo == QLatin1String("Troco");
    if (!(valor > Currency()) || (!debito && !troco)) return {QStringLiteral("SEM DÉBITOS"), CorStatus::Verde};
    return {rotulo + QStringLiteral(" R$ ") + valor.toStringBR(2, true), debito ? CorStatus::Vermelho : CorStatus::Azul};
}

QString RecusaTrocoAcimaDoMaior(const Pagos& pagos, const Troco& t)
{
    if (t.troco < Currency::fromInt(1'000'000'000'000)) return {};
    const std::pair<Currency, const char*> campos[] = {
        {pagos.dinheiro, "Dinheiro"},     {pagos.cartao, "Cartão"},        {pagos.ticket, "PIX"},
        {pagos.chequeBom, "Cheque bom"}, {pagos.chequePre, "Cheque pré"}, {pagos.outros, "Outros"},
        {pagos.valeCompra, "Vale Compra"}};
    QStringList nomes;
    for (const auto& [valor, rotulo] : campos)
        if (!valor.isZero()) nomes << u'"' + QString::fromUtf8(rotulo) + u'"';
    return QStringLiteral("Os valores de %1 passam do total mais do que cabe em \"Troco\" (até 999.999.999.999,99) ! "
                          "Corrija-os.")
        .arg(funcoes::ListaEmPortugues(nomes));
}

// 80.00 paid against 100.00 due gives troco -20.00, trocoX 20.00 and "Débito". The label goes by
// the rounded value, while troco and trocoX stay unrounded.
Troco CalculaTroco(const Pagos& pagos, bool usarValeCompra, Currency devido)
{
    Troco t;
    t.troco = pagos.soma(usarValeCompra) - devido;
    t.trocoX = t.troco.abs();
    t.rotulo = t.troco.roundABNT(2).isNegative() ? QStringLiteral("Débito") : QStringLiteral("Troco");
    return t;
}

// A cashback balance replaces outros in the local copy of pagos before the change is worked out,
// so the caller learns the amount used from e.outros. Without a balance e.outros stays empty.
Entrada CalculaEntrada(Pagos pagos, bool usarValeCompra, Currency parcelaEntrada, Currency saldoCashBack)
{
    Entrada e;
    if (saldoCashBack > Currency()) {
        e.outros = TelaVenda::CashBackUsado(parcelaEntrada, saldoCashBack);
        pagos.outros = *e.outros;
        e.rotuloOutros = QStringLiteral("CashBack");
    } else {
        e.rotuloOutros = QStringLiteral("Outros");
    }
    e.troco = CalculaTroco(pagos, usarValeCompra, parcelaEntrada);
    return e;
}

ColunasEntrada CabecalhoDaEntrada(const Pagos& entrada, Currency troco, bool usarValeCompra)
{
    auto positivo = [](Currency v) { return v > Currency() ? v : Currency(); };
    ColunasEntrada c;
    c.pagos.dinheiro = positivo(entrada.dinheiro);
    c.pagos.chequePre = positivo(entrada.chequePre);
    c.pagos.cartao = positivo(entrada.cartao);
    c.pagos.outros = positivo(entrada.outros);
    c.pagos.ticket = positivo(entrada.ticket);
    c.pagos.valeCompra = usarValeCompra ? positivo(entrada.valeCompra) : Currency();
    // A negative troco, meaning an entry still owing, reaches the header as zero.
    c.troco = positivo(troco);
    return c;
}

QString DicaValeCompra(bool marcado)
{
    return marcado ? QStringLiteral("Desmarque para não utilizar o Vale Compra!")
                   : QStringLiteral("Marque para utilizar o Vale Compra!");
}

Currency TotalDoPagamento(const CamposTotal& c, RegraTotal regra)
{
    const bool freteComComissao = regra == RegraTotal::DescontoPorValor;
    Fracao base = Fracao(c.subTotal) + c.juros;
    // Sub-total 100, commission 5% and freight 10 give a base of 115 under DescontoPorValor and
    // 105 under the other rules; with the commission hidden, freight counts under every rule.
    if (c.comissaoVisivel) {
        base = base + Fracao(c.subTotal).porcento(c.comissao);
        if (freteComComissao) base = base + c.frete;
    } else {
        base = base + c.frete;
    }
    switch (regra) {
    case RegraTotal::DescontoPorValor: return ABNT(base - c.adiantamento) - c.desconto;
    case RegraTotal::Acrescimo:
        return ABNT(base - (c.descontoUN ? Currency() : c.desconto) - c.adiantamento);
    case RegraTotal::DescontoPorPorcentagem:
    case RegraTotal::CalculaDesconto: break;
    }
    return ABNT(base - c.desconto - c.adiantamento);
}

// With a sub-total of 200, item discounts of 10, no surcharge and 10% allowed, the limit is 21: a
// discount of 11 just passes, 12 needs the manager. A zero discount does not ask, whatever the
// items carry.
bool DescontoPrecisaGerente(Currency subTotal, Currency descontosItens, Currency juros, Decimal permitidoPorc,
                            Currency desconto)
{
    const Fracao permitido = (Fracao(subTotal) + descontosItens + juros).porcento(permitidoPorc);
    return desconto > Currency() && permitido < Fracao(desconto + descontosItens);
}

Decimal PorcentagemDoValor(Currency valor, Currency base)
{
    if (base.isZero()) return Decimal();
    return (Fracao(valor) * Fracao::inteiro(100) / base).decimal(2, Decimal::Rounding::ABNT);
}

Currency ValorDaPorcentagem(Currency base, Decimal porc) { return ABNT(Fracao(base).porcento(porc)); }

// Rounded once, after the sum: three items of 0.33 at 10% give 0.099, so 0.10, where rounding each
// would give 0.09.
Currency AjustarDescontoPorItensPermitidos(const std::vector<ItemRateio>& itens, Decimal porc)
{
    Fracao soma;
    for (const ItemRateio& i : itens)
        if (i.rateioDesconto) soma = soma + Fracao(i.valorTotal).porcento(porc);
    return ABNT(soma);
}

// The focused figure is returned as typed and the other derived: on a sub-total of 200, 5% gives
// 10.00 and 10.00 gives 5%. A focused figure not above zero clears both.
Acrescimo CalculaAcrescimo(Currency subTotal, Currency juros, Decimal jurosPorc, FocoAcrescimo foco)
{
    if (foco == FocoAcrescimo::Porcentagem && jurosPorc > Decimal()) return {ValorDaPorcentagem(subTotal, jurosPorc), jurosPorc};
    if (foco == FocoAcrescimo::Valor && juros > Currency()) return {juros, PorcentagemDoValor(juros, subTotal)};
    return {};
}

bool LimpaDescontoDoCabecalho(bool mostraDescontoProduto, bool modoPDV, Currency descontosItens)
{
    return (mostraDescontoProduto || modoPDV) && descontosItens > Currency();
}

QString ModoFiscalDoPagamento(const QString& np, Currency cartao, Currency pix, const ConversaoFiscal& c,
                              const std::function<bool(const QString&)>& pergunta)
{
    if (np != QLatin1String("P") || (cartao <= Currency() && pix <= Currency()) || (!c.sat && !c.nfce)) return np;
    bool converter = c.automaticoCartao;
    // A Yes here skips the PIX question below. pergunta is called without a check, so it must hold
    // a function.
    if (!converter && cartao > Currency()) converter = pergunta(QStringLiteral("Venda no cartão, deseja gerar venda fiscal?"));
    if (c.automaticoPix) converter = true;
    else if (!converter && pix > Currency()) converter = pergunta(QStringLiteral("Venda no PIX, deseja gerar venda fiscal?"));
    if (!converter) return np;
    // SAT wins on a station that has both devices.
    return c.sat ? QStringLiteral("S") : QStringLiteral("N");
}

}  // namespace PagamentoVenda
