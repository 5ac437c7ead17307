/*
 * Works out the money of an open sale from rows the caller hands in, keeping no state between
 * calls; the header given to TotalizaVenda is the one argument changed in place. That header is
 * summed from the item and service rows, and DescontoDosItens supplies the discount that may
 * replace the one it carries. A change of sale type takes two steps: EscolheTipoVenda settles the
 * type allowed, and ReprecaLinha then prices a line for it. Intermediate amounts stay as fractions
 * until a result is stored, so moving a rounding step can change the cents.
 */
#include "sales/screen/totais_venda.h"

namespace TelaVenda {

namespace {

const Currency kZero;

// Both end dates count as promotion days. If either date is missing there is no promotion, even
// when the other one is set.
bool DentroDaPromocao(const PrecoProduto& p, const QDate& hoje)
{
    return p.inicioPromocao.isValid() && p.fimPromocao.isValid() && p.inicioPromocao <= hoje
           && hoje <= p.fimPromocao;
}

Currency Quatro(const Fracao& f) { return f.moeda(4, Arredondamento::ABNT); }

}  // namespace

// The percentage is the plain average over all rows, not weighted by value: one item at 10% and
// one at 0% give 5%, whatever each costs.
DescontoItens DescontoDosItens(const std::vector<ItemTotal>& itens)
{
    DescontoItens d;
    Fracao porc;
    for (const ItemTotal& i : itens) {
        d.desconto += i.desconto;
        porc = porc + Fracao(i.descontoPorc);
    }
    d.descontoUN = d.desconto > kZero;
    // Guards the division, since a sale with only services has no item rows.
    if (!itens.empty())
        d.descontoPorc = (porc / Fracao::inteiro(static_cast<int64_t>(itens.size()))).decimal(4, Arredondamento::ABNT);
    return d;
}

void TotalizaVenda(const std::vector<ItemTotal>& itens, const std::vector<Currency>& servicos,
                   const ParametrosTotais& p, CabecalhoTotais& cab)
{
    Currency totalItens, totalDatasus, totalServicos;
    for (const ItemTotal& i : itens) {
        // The Datasus share is taken out of each item here, so subTotal holds only the rest: an
        // item of 30.00 with 12.00 of Datasus adds 18.00.
        totalItens += i.valorTotal - i.valorDatasus;
        totalDatasus += i.valorDatasus;
    }
    for (Currency s : servicos) totalServicos += s;
    cab.subTotal = totalItens + totalServicos;
    // For other values of ramoAtividade the two Datasus fields keep what the caller put in them.
    if (p.ramoAtividade == 4) {
        cab.subtotalDatasus = totalDatasus;
        cab.totalDatasus = totalDatasus;
    }
    // The commission is a percentage of the subtotal alone, before interest and discount: 100.00
    // with 10%, 2.00 interest and 5.00 discount gives 107.00. The sum is rounded once, at the end.
    if (p.telaDeMesa)
        cab.total = ABNT(Fracao(cab.subTotal) + Fracao(cab.subTotal).porcento(cab.comissao) + cab.juros - cab.desconto);
    else
        cab.total = cab.subTotal;
    // A header discount typed while the item discount column is hidden stays as it is.
    if (p.mostraDescontoProduto || p.layoutCompacto || !(cab.desconto > kZero)) {
        const DescontoItens d = DescontoDosItens(itens);
        // With no item discount the header's percentage and amount are left untouched rather than
        // zeroed.
        if (d.descontoUN) {
            cab.descontoPorc = d.descontoPorc;
            cab.desconto = d.desconto;
        }
    }
}

EscolhaTipo EscolheTipoVenda(TipoVenda escolhido, bool clienteInformado, bool permiteVendaPrazo)
{
    // Without a customer there is no one to refuse, so credit stands. The caller must go on with
    // the returned type, not the one chosen.
    if (escolhido == TipoVenda::Prazo && clienteInformado && !permiteVendaPrazo)
        return {TipoVenda::Vista, QStringLiteral("Proibida Venda a Prazo para este Cliente!")};
    return {escolhido, QString()};
}

LinhaItem ReprecaLinha(const LinhaItem& linha, const PrecoProduto& preco, TipoVenda tipo,
                       const ParametrosRepreco& p, const QDate& hoje)
{
    LinhaItem l = linha;
    const bool precoDeTabela = l.valorUn == preco.precoVista || l.valorUn == preco.precoPrazo;
    // While the payment is open, prices move only if recalculaValorVenda is on. Whatever this test
    // decides, the total below is still recomputed.
    if (!preco.usaTabelaPreco && (p.recalculaValorVenda || !p.pagamentoAberto) && precoDeTabela) {
        const bool promocao = DentroDaPromocao(preco, hoje);
        // A product with no credit price sells on credit at its cash price.
        const Decimal prazoOuVista = preco.precoPrazo > Decimal() ? preco.precoPrazo : preco.precoVista;
        if (tipo == TipoVenda::Vista)
            l.valorUn = promocao ? preco.precoPromocao : preco.precoVista;
        else if (!p.promocaoSomenteAVista)
            l.valorUn = prazoOuVista;
        else
            l.valorUn = promocao ? preco.precoPromocao : prazoOuVista;
    }
    // The normalised unit price serves the calculation only; l.valorUn itself is returned as it
    // was set above.
    const Fracao bruto = Fracao(NormalizaValorUn(l.valorUn, p.linha.casasValorUn)) * Fracao(l.qtd);
    if (p.linha.iniciarDescontoPorc) {
        // In percentage mode gross and discount are rounded separately and then subtracted, while
        // the amount mode below rounds the net once. If rounding yields no value, the line keeps
        // its previous total.
        const auto b = ArredondaLinha(bruto, p.linha.modo);
        const auto d = ArredondaLinha(bruto.porcento(l.descontoPorc), p.linha.modo);
        if (b && d) l.valorTotal = *b - *d;
    } else if (const auto v = ArredondaLinha(bruto - Fracao(l.desconto), p.linha.modo)) {
        l.valorTotal = *v;
    }
    return l;
}

CashBack CalcularCashBack(Currency valorRatear, const std::vector<ItemCashBack>& itens,
                          const std::vector<CampanhaCashBack>& campanhas, const QDateTime& agora)
{
    CashBack r;
    int64_t n = 0;
    for (const ItemCashBack& i : itens)
        if (i.codigoProduto != 0) ++n;
    // The amount is split equally by number of items, not by value, and items without a product
    // take no share. The zero count is tested to avoid dividing by it.
    const Fracao parte = (valorRatear.isZero() || n == 0) ? Fracao() : Fracao(valorRatear) / Fracao::inteiro(n);
    std::vector<const CampanhaCashBack*> ativas;
    for (const CampanhaCashBack& c : campanhas)
        if (c.ativo && c.inicio <= agora && agora <= c.validade) ativas.push_back(&c);

    using Casa = bool (*)(const CampanhaCashBack&, const ItemCashBack&);
    // Ordered from most to least specific; reordering the entries changes which campaign wins.
    const Casa passes[] = {
        [](const CampanhaCashBack& c, const ItemCashBack& i) { return c.codigoProduto == i.codigoProduto; },
        [](const CampanhaCashBack& c, const ItemCashBack& i) {
            return c.codigoGrupo == i.codigoGrupo && c.codigoSubGrupo == i.codigoSubGrupo && c.codigoProduto == 0;
        },
        [](const CampanhaCashBack& c, const ItemCashBack& i) {
            return c.codigoGrupo == i.codigoGrupo && c.codigoSubGrupo == 0 && c.codigoProduto == 0;
        },
        [](const CampanhaCashBack& c, const ItemCashBack&) {
            return c.codigoGrupo == 0 && c.codigoSubGrupo == 0 && c.codigoProduto == 0;
        },
    };
    std::vector<bool> comCashBack(itens.size(), false);
    for (Casa casa : passes) {
        const std::vector<bool> antes = comCashBack;
        for (size_t k = 0; k < itens.size(); ++k) {
            const ItemCashBack& i = itens[k];
            // Skipping items without a product also keeps a campaign whose product code is 0 from
            // matching in the first pass.
            if (i.codigoProduto == 0 || antes[k]) continue;
            // There is no break after a match: two active campaigns for the same product give the
            // item two rows, and both add to the total.
            for (const CampanhaCashBack* c : ativas) {
                if (!casa(*c, i)) continue;
                LinhaCashBack l;
                l.pkVendas2 = i.pk;
                l.codigoCashBack = c->codigo;
                l.valorPorc = c->valor;
                l.valorTotal = i.valorTotal;
                l.valorRateio = Quatro(parte);
                // Uses the unrounded share, not valorRateio. With -10.00 over two items the share
                // is -5.00, so an item of 100.00 at 5% generates 4.75.
                l.valorGerarTotal = Quatro((parte + i.valorTotal).porcento(c->valor));
                l.diasLiberar = c->diasLiberar;
                r.total += l.valorGerarTotal;
                r.linhas.push_back(l);
                comCashBack[k] = true;
            }
        }
    }
    return r;
}

std::optional<QString> TextoCashBack(Currency total)
{
    if (!(total > kZero)) return std::nullopt;
    return QStringLiteral("Valor CashBack a ser gerado R$ ") + total.toStringBR(2, true);
}

// The refusals name where the missing value comes from: the look-up of the field, and the
// registry a new shop fills first.
const QString kClienteNaoInformado = QStringLiteral(
    "Cliente não informado! Favor informe o cliente\r(F6 no código do cliente pesquisa; os clientes são cadastrados em "
    "Cadastro > Clientes > Cadastro De Clientes, e o cliente inicial da venda nos parâmetros de vendas)");
const QString kVendedorNaoInformado = QStringLiteral(
    "Vendedor não informado! Favor informe o Vendedor\r(F6 no código do vendedor pesquisa; os vendedores são "
    "cadastrados em Cadastro > Vendedores > Cadastro De Vendedores, onde se vincula o vendedor ao usuário)");

// Returns at the first failure, so the order of the tests decides which message and focus the user
// gets. Fields holding only spaces count as empty.
std::optional<Recusa> VerificaPagamento(const DadosPagamento& d)
{
    if (d.codigoCliente.trimmed().isEmpty())
        return Recusa{kClienteNaoInformado, Foco::Cliente};
    if (d.codigoVendedor.trimmed().isEmpty() && !d.vendedorDispensado)
        return Recusa{kVendedorNaoInformado, Foco::Vendedor};
    if (d.mecanicoVisivel && d.codigoMecanico.trimmed().isEmpty())
        return Recusa{QStringLiteral("Mecânico não informado! Favor informe o imecânico"), Foco::Mecanico};
    if (d.exigeObs && d.obs.trimmed().isEmpty())
        return Recusa{QStringLiteral("As observações não foram preenchidas! Favor preencher as observações!"),
                      Foco::Obs};
    if (d.problemaGradeLote) return Recusa{*d.problemaGradeLote, Foco::Produto};
    if (d.itens == 0 && d.servicos == 0)
        return Recusa{QStringLiteral("Venda Sem Produtos ou Serviços!"), Foco::Nenhum, Caixa::Aviso};
    // Amounts are compared in cents, so 0.004 counts as no value. A sale fully covered by Datasus
    // passes, because both subtotals must be zero to refuse it.
    if (d.subTotal.roundABNT(2).isZero() && d.subtotalDatasus.roundABNT(2).isZero())
        return Recusa{QStringLiteral("Venda Sem Valor !"), Foco::Nenhum, Caixa::Aviso};
    if (d.ramoAtividade == 4)
        for (const ItemFarmaciaPopular& i : d.farmaciaPopular) {
            const QString a = i.autorizacao.trimmed();
            if (i.fp && (a.isEmpty() || a == QStringLiteral("Não Autorizado")))
                return Recusa{QStringLiteral("Existe um Produto Que não foi autorizado no programa Farmacia "
                                             "popular\rFavor verificar e Tentar  novamente"),
                              Foco::Produto};
        }
    return std::nullopt;
}

const QString kPerguntaLimite =
    QStringLiteral("O Cliente Ultrapassou Seu Limite De Compra !\r\nDeseja Continuar mesmo Assim ?");

bool UltrapassaLimite(Currency limite, Currency receberAberto, Currency subTotal)
{
    // Both sides are rounded to cents before comparing, and reaching the limit exactly is allowed:
    // with a limit of 500.00 and 300.00 open, a sale of 200.00 passes and 200.01 does not.
    const Currency l = limite.roundABNT(2);
    return l > kZero && (receberAberto + subTotal).roundABNT(2) > l;
}

DescontoGrupo DescontoDoGrupo(Currency subTotal, Decimal descontoGrupo, bool descontoUN)
{
    DescontoGrupo g;
    // Leaves both desconto and aviso empty, so the caller can tell "no group discount" from
    // "discount withheld", which carries a message.
    if (!(descontoGrupo > Decimal())) return g;
    if (descontoUN) {
        g.aviso = QStringLiteral("O desconto do grupo do cliente não foi aplicado porque os itens já têm "
                                 "desconto. Retire os descontos dos itens para usar o do grupo.");
        return g;
    }
    g.desconto = Quatro(Fracao(subTotal).porcento(descontoGrupo));
    return g;
}

Currency CashBackUsado(Currency total, Currency saldo)
{
    // A zero or negative balance uses nothing. Otherwise a balance of 30.00 on a sale of 50.00
    // gives 30.00, and one of 80.00 gives 50.00.
    if (!(saldo > kZero)) return Currency();
    return saldo < total ? saldo : total;
}

}  // namespace TelaVenda
