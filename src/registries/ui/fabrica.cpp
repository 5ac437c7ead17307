/*
 * Turns a class name into a new form and lists the names it can serve. The customer form and the
 * forms with a class of their own are built directly; any other name is sought in the catalogue,
 * whose entries share FormRegistro and differ by their declaration. ComplementarFormulario then
 * adds what a declaration can't express.
 */
#include "registries/ui/fabrica.h"

#include "registries/cadastros/cadastros.h"
#include "registries/relatorios/listas.h"
#include "registries/ui/dialogo_spc.h"
#include "registries/ui/formcadastros.h"
#include "registries/ui/formcliente.h"
#include "registries/ui/formregistro.h"
#include "registries/ui/formromaneio.h"
#include "registries/ui/formvendas.h"
#include "shell/estacao.h"

#include <functional>

namespace registries {

namespace {

const QString kClientes = QStringLiteral("TFrmCadastroClientes");

// The windows of their own, by class, in menu order.
struct FormProprio {
    const char* classe;
    // Hides the differing constructors behind one signature: some forms also need the station
    // number, which is read when the form is made and not when the list is built.
    std::function<QWidget*(QSqlDatabase, QWidget*)> criar;
};

// Built on the first call and kept, so it doesn't depend on the initialisation order of other
// globals.
const QList<FormProprio>& formsProprios()
{
    static const QList<FormProprio> l{
        {"TFrmParceiroCupom", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmParceiroCupom(db, p); }},
        {"TfrmControlePosVenda", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TfrmControlePosVenda(db, p); }},
        {"TFrmCashBackConfiguracoes", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmCashBackConfiguracoes(db, p); }},
        {"TFrmParametrosProgramaPontos", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmParametrosProgramaPontos(db, p); }},
        {"TFrmParametrosAgenda",
         [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmParametrosAgenda(db, funcoes::NumeroEstacao(), p); }},
        {"TFrmRomaneio", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmRomaneio(db, p); }},
        {"TFrmRelatorioFornecedores", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmRelatorioFornecedores(db, p); }},
        {"TFrmRelatorioTransportadoras", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmRelatorioTransportadoras(db, p); }},
        {"TFrmConsultaSPC", [](QSqlDatabase db, QWidget* p) -> QWidget* { return new TFrmConsultaSPC(db, funcoes::NumeroEstacao(), p); }},
    };
    return l;
}

}  // namespace

QStringList ClassesFormularios()
{
    QStringList r{kClientes};
    for (const auto& reg : Catalogo()) r << reg.classe;
    for (const FormProprio& f : formsProprios()) r << QString::fromLatin1(f.classe);
    return r;
}

QWidget* CriarFormulario(const QString& classe, QSqlDatabase db, QWidget* parent)
{
    // Names match in any letter case. The forms of their own are tried before the catalogue, so a
    // class present in both gets its own form.
    if (classe.compare(kClientes, Qt::CaseInsensitive) == 0) return new FormCliente(db, parent);
    for (const FormProprio& f : formsProprios())
        if (classe.compare(QLatin1String(f.classe), Qt::CaseInsensitive) == 0) return f.criar(db, parent);
    const RegistroCatalogo* reg = RegistroDaClasse(classe);
    if (!reg) return nullptr;
    auto* f = new FormRegistro(std::make_shared<ControladorRegistro>(reg->declaracao(), db), parent);
    // Needs the finished form with its controller, hence after construction. The window state is
    // only set here; showing the form is left to the caller.
    ComplementarFormulario(f);
    if (reg->declaracao().abreMinimizado) f->setWindowState(Qt::WindowMinimized);
    return f;
}

}  // namespace registries
