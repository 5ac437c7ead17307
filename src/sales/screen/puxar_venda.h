#pragma once
// Goods already negotiated brought into the open sale: an open budget's products and services, and
// what a customer still holds of conditional sales. Each row keeps its origin's number and line, so
// the posting closes the origin and no later pull offers it again; a budget or conditional line
// already in the open sale is not offered either. Questions go through the sale's interlocutor.

#include "sales/screen/venda_aberta.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QDate>
#include <QString>

#include <vector>

namespace TelaVenda {

struct OrcamentoAberto {
    int numero = 0;
    QDate emissao;
    int codigoCliente = 0, codigoVendedor = 0;
    QString nomeCliente, nomeVendedor;
    Currency totalVista, totalPrazo;
};

// The open budgets of the sale's customer (every customer's when the sale has none): posted, still
// valid, used by no posted sale and not already in this one. By number.
std::vector<OrcamentoAberto> OrcamentosAbertos(VendaAberta& venda);
// The picker's heading: "Orçamentos emitidos para o cliente: " and the customer's name or "TODOS".
QString TituloOrcamentos(const VendaAberta& venda);

// Pulls budget `numero` (its customer and seller asked when they differ, its products and then its
// services each asked). The manager's release first when senha_manutencao_orcamento is on. False
// when nothing was brought.
bool PuxarOrcamento(VendaAberta& venda, int numero);

// Pulls the open lines of conditional `numero` (0: every posted conditional of the sale's customer).
bool PuxarCondicional(VendaAberta& venda, int numero);

// "Pesquisa De Condicional": the posted conditionals and loans of customer `codigoCliente` that
// still have goods out (a conditional not yet made a sale), keyed by number, searched by seller.
// The screen opens it before pulling when the shop asks to choose the conditional first.
shell::ConfigPesquisa PesquisaCondicionaisAbertas(int codigoCliente);

// The open service orders of the sale's customer (every customer's when none): posted, used by no
// posted sale and not already in this one. By number.
struct OrdemServicoAberta {
    int numero = 0;
    int codigoCliente = 0, codigoVendedor = 0;
    QString nomeCliente;
    Currency totalVista, totalPrazo;
    QString nomeVendedor;
    QDate emissao;
    QString horaEmissao;  // "hh:mm:ss"
};
std::vector<OrdemServicoAberta> OrdensServicoAbertas(VendaAberta& venda);
// The common copy of a service order: customer and seller (asked when they differ; the walk-in
// customer takes it silently), the advance paid on it, its observations, products (by the sale's
// fiscal mode) and services, each asked.
bool PuxarOrdemServico(VendaAberta& venda, int numero);

// The lines the picker shows under a budget (its products) or a service order (its products, then
// its services with quantity 0 and the service's value in both totals), in their order.
struct LinhaDocumentoAberto {
    QString codigo, nome, un;
    Currency valorUnVista, valorUnPrazo;
    Decimal qtd;
    Currency totalVista, totalPrazo;
};
std::vector<LinhaDocumentoAberto> ItensDoOrcamento(VendaAberta& venda, int numero);
std::vector<LinhaDocumentoAberto> ItensDaOrdemServico(VendaAberta& venda, int numero);

// An appointment's customer, seller, observation, products and services into the open sale (the
// sale type the station starts with). False when the appointment is not found.
bool PuxarAgenda(VendaAberta& venda, int codigo);

// A restaurant table's orders into the open sale (the table marked in use, its advances summed, its
// service percentage on the total). Warnings are off while it loads.
bool EfetuarVendaMesa(VendaAberta& venda, int mesa);
// A hotel room's consumption and one service row for the stay (its nights as the quantity).
bool EfetuarVendaApto(VendaAberta& venda, int apartamento);
// An optical order's product slots. A slot with a quantity of 0 or less is refused, naming it; the
// others load.
bool CarregaProdutosOSOtica(VendaAberta& venda, int numero);

}  // namespace TelaVenda
