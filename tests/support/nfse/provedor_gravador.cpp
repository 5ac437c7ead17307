/*
 * Notes each submission and cancellation in a recording shared with the test, then answers from
 * that recording's script. The registering object installs a factory for such recorders and
 * replaces it with an empty one on destruction.
 */
#include "support/nfse/provedor_gravador.h"

#include "platform/exception.h"

namespace qvrtest {

QString ProvedorGravador::Enviar(const nfse::ConfiguracaoNFSe& cfg, int numeroLote, const QByteArray& lote)
{
    // Recorded before the scripted error is thrown, so failed attempts are found too.
    g_->envios.push_back({numeroLote, lote, cfg.SenhaRevelada(), cfg.producao});
    if (!g_->erroEnvio.isEmpty()) throw ::Exception(g_->erroEnvio);
    return g_->protocolo;
}

void ProvedorGravador::Cancelar(const nfse::ConfiguracaoNFSe& cfg, const nfse::DocumentoRps& rps, const QString& codigo)
{
    g_->cancelamentos.push_back({rps.dados.numero, codigo, cfg.SenhaRevelada()});
    if (!g_->erroCancelamento.isEmpty()) throw ::Exception(g_->erroCancelamento);
}

ProvedorGravadorRegistrado::ProvedorGravadorRegistrado(const QString& municipio)
    : municipio_(municipio), g_(std::make_shared<GravacaoNFSe>())
{
    // The factory holds its own shared pointer, not this.
    auto g = g_;
    nfse::RegistrarProvedorNFSe(municipio_, [g] { return std::make_unique<ProvedorGravador>(g); });
}

ProvedorGravadorRegistrado::~ProvedorGravadorRegistrado() { nfse::RegistrarProvedorNFSe(municipio_, {}); }

}  // namespace qvrtest
