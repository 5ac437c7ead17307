#pragma once
// A municipality's NFS-e service in process for the tests: it records what the component sends
// (the batch's number and bytes, the configuration it was given, the password revealed for the call)
// and answers from its script: a protocol, an answer without one, or an error.

#include "invoicing/nfse/componente.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace qvrtest {

struct GravacaoNFSe {
    struct Envio {
        int numeroLote = 0;
        QByteArray lote;
        QString senha;  // what SenhaRevelada gave during the call
        bool producao = false;
    };
    struct Cancelamento {
        int numero = 0;
        QString codigo;
        QString senha;
    };
    std::vector<Envio> envios;
    std::vector<Cancelamento> cancelamentos;

    // The script.
    QString protocolo = QStringLiteral("123456789012345");
    QString erroEnvio;       // not empty: Enviar throws it
    QString erroCancelamento;
};

class ProvedorGravador : public nfse::ProvedorNFSe {
public:
    explicit ProvedorGravador(std::shared_ptr<GravacaoNFSe> g) : g_(std::move(g)) {}
    QString Enviar(const nfse::ConfiguracaoNFSe& cfg, int numeroLote, const QByteArray& lote) override;
    void Cancelar(const nfse::ConfiguracaoNFSe& cfg, const nfse::DocumentoRps& rps, const QString& codigo) override;

private:
    std::shared_ptr<GravacaoNFSe> g_;
};

// Registers the recorder for the municipality while it lives.
class ProvedorGravadorRegistrado {
public:
    explicit ProvedorGravadorRegistrado(const QString& municipio);
    ~ProvedorGravadorRegistrado();
    ProvedorGravadorRegistrado(const ProvedorGravadorRegistrado&) = delete;
    ProvedorGravadorRegistrado& operator=(const ProvedorGravadorRegistrado&) = delete;
    GravacaoNFSe& gravacao() { return *g_; }

private:
    QString municipio_;
    std::shared_ptr<GravacaoNFSe> g_;
};

}  // namespace qvrtest
