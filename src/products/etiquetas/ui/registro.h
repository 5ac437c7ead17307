#pragma once
// The label forms in the application shell: TFrmImpEtiquetasProdutosNomePreco and
// TFrmRelatorioEmissaoEtiquetaProduto by the main menu's class names, one instance each, and the
// goods receipt's entry into them (its posted entry's items appended, then the form shown).

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

namespace etiquetas_ui {

// `logo`: the company's logo file as the station's fiscal configuration gives it.
void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<QString()> logo = {});

// The goods receipt's labels: opens (or reuses) the form through the shell and appends the entry's
// items; false when the form could not be opened.
bool EtiquetasDaEntrada(int numeroEntrada);
bool EtiquetasFolhaDaEntrada(int numeroEntrada);

}  // namespace etiquetas_ui
