/*
 * Registers the two label forms under their class names with the shell, and links the barcode
 * dialog to the product label form whose queue receives its rows.
 */
#include "products/etiquetas/clientes/ui/registro_etiquetas_clientes.h"

#include "products/etiquetas/ui/frmetiquetas.h"
#include "products/etiquetas/clientes/ui/frm_etiquetas_clientes.h"
#include "shell/principal/acesso/formularios.h"

namespace etiquetas_clientes_ui {

// The connection function is copied into each factory and called when a form is created, not at
// registration.
void RegistrarFormulariosEtiquetasClientes(std::function<QSqlDatabase()> conexao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioEmissaoEtiquetaClientes"), [conexao] {
        return shell::Aberta{new TFrmRelatorioEmissaoEtiquetaClientes(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmImpressaoEtiquetaCodigoBarra"), [conexao] {
        auto* f = new TFrmImpressaoEtiquetaCodigoBarra(conexao());
        f->enviarFila = EtiquetaNaFilaDaImpressora;
        return shell::Aberta{f, true};
    });
}

bool EtiquetaNaFilaDaImpressora(const etiquetas::LinhaFila& l)
{
    const QString classe = QStringLiteral("TFrmImpEtiquetasProdutosNomePreco");
    shell::AbrirForm(classe, shell::vUserControl(), QStringLiteral("Etiquetas Produtos Nome/Preço"));
    // Null when the form did not open or has another type; the false makes the dialog warn and
    // keep its fields.
    auto* f = qobject_cast<etiquetas_ui::TFrmImpEtiquetasProdutosNomePreco*>(shell::FormAberto(classe));
    if (!f) return false;
    f->Fila().Incluir(l);
    f->Recarregar();
    return true;
}

}  // namespace etiquetas_clientes_ui
