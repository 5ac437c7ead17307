#pragma once
// The stock tools' windows in the application shell, by the main menu's class names:
// TFrmManutencaoProdutos, TFrmHistoricoEstoque, TFrmEstoqueProdutos, TFrmRetiradaProduto,
// TFrmParametrosProdutos, TFrmConfereEntrada and TFrmConfereTransferencias.

#include <QSqlDatabase>

#include <functional>

namespace ferramentas_ui {

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno = {});

}  // namespace ferramentas_ui
