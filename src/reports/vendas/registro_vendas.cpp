/*
 * Calls the factory of each sales report once and hands the resulting declarations, in the order
 * listed, to the shared register.
 */
#include "declaracoes_vendas.h"

namespace relatorios_vendas {

void RegistrarDeclaracoesVendas()
{
    // The flag outlives the call, so a second call returns at once and no declaration is
    // registered twice.
    static bool feito = false;
    if (feito) return;
    feito = true;
    for (auto* fabrica : {&VendasDiariasProdutos, &VendasDetalhadas, &VendasSat, &VendasNfe, &TotalVendasPeriodo, &VendasRecebimentos, &TicketMedio, &Sangrias,
                          &ProdutosMaisVendidos, &ProdutosVendidosVendedor, &ProdutosVendidosCliente, &ProdutosVendidosPor, &ProdutosVendidosGrupoSubgrupo, &CurvaAbc,
                          &ComissaoParcelasRecebidas, &VendasPorMedico, &ParceiroAgenda, &BalancoVendas, &Dizimo,
                          &LucroVendedor, &MediaVendedores, &ComissaoTabelaPreco})
        relatorios::Declaracoes().registrar(fabrica());
}

}  // namespace relatorios_vendas
