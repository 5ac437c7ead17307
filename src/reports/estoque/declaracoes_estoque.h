#pragma once
// The stock, purchasing, pharmacy and fiscal reports as declarations: the controlled-medicine
// notifications and acquisitions of a month, the purchase suggestion and the goods received, the
// product and stock lists and the fiscal listings. A sale counts when posted with its items neither
// returned nor reversed; an issued invoice counts as an exit (`tipo_se` 'S') not cancelled
// (`cancela` 'N') of this store, its items joined by number and store.

#include "reports/declaracao.h"

namespace relatorios_estoque {

relatorios::Declaracao Notificacoes();
relatorios::Declaracao PedidoCompra();

relatorios::Declaracao ProdutosFornecedor();
relatorios::Declaracao SaidaProdutosNota();
relatorios::Declaracao TributacaoProdutos();
relatorios::Declaracao ProdutoLoteValidade();
relatorios::Declaracao PeriodoPerdas();
relatorios::Declaracao ProdutosNota();
// The inventory's menu row spells its class "TFrmRelatorioPosicaOinventario": both spellings open it.
relatorios::Declaracao PosicaoInventario(const QString& classe = QStringLiteral("TFrmRelatorioPosicaoInventario"));
relatorios::Declaracao ProdutosSemEstoque();
relatorios::Declaracao ProdutosNegativos();

relatorios::Declaracao ConfiguracaoCfop();
relatorios::Declaracao ValorTotalNota();
relatorios::Declaracao NfeCanceladas();
relatorios::Declaracao NfeCliente();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesEstoque();

}  // namespace relatorios_estoque
