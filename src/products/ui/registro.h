#pragma once
// The product forms in the application shell: their openers by class name for the menu
// (TFrmCadastroProdutos, TFrmConsultaPrecoProdutos) and the shell's real manager release and
// manager log in place of the forms' do-nothing defaults.

#include <QSqlDatabase>

#include <functional>

namespace produtos_ui {

// conexao: the program's connection when a form opens; estacao: this station's number; turno: the
// register's shift when a form opens (the stock history names user, station and shift, as the sale
// posting does).
void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno = {});

}  // namespace produtos_ui
