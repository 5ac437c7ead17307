#include "registries/ui/fabrica.h"

#include "registries/cadastros/cadastros.h"
#include "registries/ui/formcliente.h"
#include "registries/ui/formregistro.h"

namespace registries {

namespace {
const QString kClientes = QStringLiteral("TFrmCadastroClientes");
}

QStringList ClassesFormularios()
{
    QStringList r{kClientes};
    for (const auto& reg : Catalogo()) r << reg.classe;
    return r;
}

QWidget* CriarFormulario(const QString& classe, QSqlDatabase db, QWidget* parent)
{
    if (classe.compare(kClientes, Qt::CaseInsensitive) == 0) return new FormCliente(db, parent);
    const RegistroCatalogo* reg = RegistroDaClasse(classe);
    if (!reg) return nullptr;
    auto* f = new FormRegistro(std::make_shared<ControladorRegistro>(reg->declaracao(), db), parent);
    if (reg->declaracao().abreMinimizado) f->setWindowState(Qt::WindowMinimized);
    return f;
}

}  // namespace registries
