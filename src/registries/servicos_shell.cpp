/*
 * Holds the services object in use and the default answers of its features. Callers go through
 * Shell(), which gives the installed object or a built-in default; features without an
 * implementation here tell the user so, while the company look-up, the bureau query and the map
 * open their own dialogs.
 */
#include "registries/servicos_shell.h"

#include "registries/consultas/mapa.h"
#include "registries/ui/dialogo_cnpj.h"
#include "registries/ui/dialogo_spc.h"

namespace registries {

namespace {
ServicosShell* g_servicos = nullptr;
}

ServicosShell& Shell()
{
    static ServicosShell padrao;
    return g_servicos ? *g_servicos : padrao;
}

// Keeps the bare address without owning it: the object must outlive its use here, or be replaced
// with nullptr before it is destroyed.
void SetShell(ServicosShell* servicos) { g_servicos = servicos; }

void Indisponivel(const QString& recurso, platform::Interlocutor& quem)
{
    quem.aviso(recurso + QStringLiteral(": não disponível nesta versão ainda."));
}

void ServicosShell::ReimprimirVenda(int) { Indisponivel(QStringLiteral("Reimpressão da venda"), interlocutor()); }
void ServicosShell::FichaCliente(int) { Indisponivel(QStringLiteral("Ficha do cliente"), interlocutor()); }
std::optional<QVariantMap> ServicosShell::ConsultaPublica(bool empresa, const QString& documento)
{
    // A person's document stops here with the notice; a company's goes on to the dialog.
    if (!empresa) {
        Indisponivel(QStringLiteral("Consulta de CPF"), interlocutor());
        return std::nullopt;
    }
    return TFrmConsultaCNPJ::Consultar(documento);
}

void ServicosShell::ConsultaBureau(const QVariantMap& cliente) { TFrmConsultaSPC::Abrir(cliente); }
void ServicosShell::Mapa(const QVariantMap& cliente) { AbrirMapa(cliente, interlocutor()); }
QString ServicosShell::WebCam(const QString&)
{
    Indisponivel(QStringLiteral("Captura pela WebCam"), interlocutor());
    return {};
}

}  // namespace registries
