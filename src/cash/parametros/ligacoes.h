#pragma once
// The station's cash, movement and checkout settings pages, declared with the shared bindings
// (one row per station, key estacao). One editor (editor_parametros.h) and the shared page frame
// serve every page; a page is declared here, never coded.

#include "shell/principal/parametros/ligacoes.h"

#include <QStringList>

#include <vector>

namespace parametroscaixa {

using parametros::Codificacao;
using parametros::Controle;
using parametros::Ligacao;
using parametros::Pagina;

// "Parâmetros Caixa": the one page of parametros_caixa.
const std::vector<Pagina>& PaginasCaixa();
// "Parâmetros Movimentação": general movement, sale (two pages on one table), conditional sale,
// budget, service order, card, credit bureau, SMS, bank slip and scale, in the form's order.
const std::vector<Pagina>& PaginasMovimentacao();
// "Configurações PDV": the checkout station's settings and its scale labels.
const std::vector<Pagina>& PaginasPDV();

// The 19 columns "Importar Configurações" takes from station 1's cash settings, in their order.
const QStringList& ColunasImportadasCaixa();

}  // namespace parametroscaixa
