/*
 * Builds registry forms from the entries of CatalogoFiscal(). ClassesCadastrosFiscais gives the
 * class names that can be asked for, and CriarCadastroFiscal finds one and joins a new controller
 * to a new form. The carrier's form also gets a look-up button whose enabled state follows the
 * controller.
 */
#include "invoicing/config/cadastros/ui/formularios_fiscais.h"

#include "invoicing/config/cadastros/cadastros_fiscais.h"
#include "registries/ui/formregistro.h"

#include <QPushButton>

namespace fiscalconfig {

QStringList ClassesCadastrosFiscais()
{
    QStringList r;
    for (const auto& reg : CatalogoFiscal()) r << reg.classe;
    return r;
}

QWidget* CriarCadastroFiscal(const QString& classe, QSqlDatabase db, QWidget* parent)
{
    for (const auto& reg : CatalogoFiscal()) {
        if (reg.classe.compare(classe, Qt::CaseInsensitive) != 0) continue;
        auto controlador = std::make_shared<registries::ControladorRegistro>(reg.declaracao(), db);
        auto* f = new registries::FormRegistro(controlador, parent);
        f->setWindowTitle(reg.titulo);
        // Tests the catalogue's own spelling, so a caller's different letter case still gets the
        // button.
        if (reg.classe == QLatin1String("TFrmCadastroTransportadora")) {
            QPushButton* b = f->AdicionarAcao(QStringLiteral("Consultar CNPJ"), [controlador] { ConsultarTransportadora(*controlador); });
            b->setObjectName(QStringLiteral("BTNConsultar"));
            b->setToolTip(QStringLiteral("Clique aqui para consultar."));
            auto estado = [b, controlador] {
                b->setEnabled(controlador->Editando() && controlador->Habilitado(QStringLiteral("cnpj")));
            };
            // the form listens to the controller; the button follows the person type after it
            auto anterior = controlador->AoAtualizar;
            controlador->AoAtualizar = [anterior, estado] {
                if (anterior) anterior();
                estado();
            };
            // Sets the state once by hand, because the callback runs only at a later update.
            estado();
        }
        return f;
    }
    return nullptr;
}

}  // namespace fiscalconfig
