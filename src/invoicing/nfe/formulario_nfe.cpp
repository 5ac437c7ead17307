#include "invoicing/nfe/formulario_nfe.h"

namespace nfedesk {

namespace {
FormularioNFe* g_formularioNFeRegistrado = nullptr;
}  // namespace

FormularioNFe& FormularioNFeAtual()
{
    static FormularioNFe padrao;
    return g_formularioNFeRegistrado ? *g_formularioNFeRegistrado : padrao;
}

void RegistrarFormularioNFe(FormularioNFe* formulario)
{
    g_formularioNFeRegistrado = formulario;
}

bool PodeAlterarNota(const LinhaNFe& linha)
{
    return linha.recibo.trimmed().isEmpty() && linha.inutilizado != QLatin1String("S") && linha.cancela != QLatin1String("S");
}

}  // namespace nfedesk
