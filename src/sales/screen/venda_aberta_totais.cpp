// The open sale's totals and discounts.
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_aberta_interno.h"

namespace TelaVenda {

using namespace aberta;

void VendaAberta::totalizar()
{
    // The copies keep the order of itens_ and carry just the four amounts TotalizaVenda receives
    // for each item.
    std::vector<ItemTotal> itens;
    itens.reserve(itens_.size());
    for (const ItemAberto& i : itens_)
        itens.push_back({i.linha.valorTotal, i.valorDatasus, i.linha.desconto, i.linha.descontoPorc});
    ParametrosTotais p;
    p.ramoAtividade = par_.ramoAtividade;
    p.mostraDescontoProduto = par_.linha.mostraDescontoProduto;
    p.layoutCompacto = par_.modoPdv;
    // A table number of zero or below counts as a sale without a table.
    p.telaDeMesa = cab_.numeroMesa > 0;
    std::vector<Currency> servicos;
    for (const ServicoAberto& sv : servicos_) servicos.push_back(sv.valorTotal);
    TotalizaVenda(itens, servicos, p, cab_.totais);
}

void VendaAberta::mudou()
{
    if (aoMudar) aoMudar();
}

ResultadoItem VendaAberta::AplicaDescontoUnitario(ModoItem modo, int linhaOuNumero, Decimal valor)
{
    ResultadoItem res;
    ItemAberto* const linhaIt = linhaEditada(modo, linhaOuNumero, res, false);
    // No line to edit: res goes back as linhaEditada left it, and nothing is posted or notified.
    if (!linhaIt) return res;
    ItemAberto& it = *linhaIt;
    // One parameter decides how valor is read: 10 is either 10 percent or an amount of 10,00. The
    // other discount field is not touched here.
    if (par_.linha.iniciarDescontoPorc) it.linha.descontoPorc = valor;
    else it.linha.desconto = valor.toCurrency();
    postar(it);
    res.incluido = true;
    mudou();
    return res;
}

void VendaAberta::DefinirDescontoCabecalho(Currency desconto, Decimal porc)
{
    // Both discounts go in before totalizar, which hands this same struct to TotalizaVenda; the
    // save and the notice come last, so neither works with totals from before the discount.
    cab_.totais.desconto = desconto;
    cab_.totais.descontoPorc = porc;
    totalizar();
    GravarCabecalho();
    mudou();
}

}  // namespace TelaVenda
