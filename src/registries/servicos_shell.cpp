#include "registries/servicos_shell.h"

#include "shell/mensagens.h"

namespace registries {

namespace {
ServicosShell* g_servicos = nullptr;
}

ServicosShell& Shell()
{
    static ServicosShell padrao;
    return g_servicos ? *g_servicos : padrao;
}

void SetShell(ServicosShell* servicos) { g_servicos = servicos; }

void Indisponivel(const QString& recurso)
{
    funcoes::Aviso(recurso + QStringLiteral(": não disponível nesta versão ainda."));
}

void ServicosShell::ReimprimirVenda(int) { Indisponivel(QStringLiteral("Reimpressão da venda")); }
void ServicosShell::FichaCliente(int) { Indisponivel(QStringLiteral("Ficha do cliente")); }
void ServicosShell::ConsultaPublica(bool, const QString&) { Indisponivel(QStringLiteral("Consulta pública")); }
void ServicosShell::ConsultaBureau(const QVariantMap&) { Indisponivel(QStringLiteral("Consulta SPC")); }
void ServicosShell::Mapa(const QVariantMap&) { Indisponivel(QStringLiteral("Mapa")); }
void ServicosShell::WebCam() { Indisponivel(QStringLiteral("Captura pela WebCam")); }

}  // namespace registries
