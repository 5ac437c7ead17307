#pragma once
// Our NFS-e component: configured from the station's fiscal row, it turns an invoice into its RPS
// document (written into the documents folder under a temporary name, renamed when complete),
// keeps a list of loaded documents, prints them and writes their PDF on the report engine, and
// sends and cancels them through the provider of the emitter's municipality. Providers are
// registered by municipality code; none is registered in this version, so sending and cancelling
// say that the municipality has no provider. The certificate's password stays protected in the
// configuration and is revealed only for the provider's call.

#include "invoicing/nfse/documento_rps.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace nfse {

struct ConfiguracaoNFSe {
    bool producao = false;           // nfse_webservice_ambiente 0
    QString numeroSerieCertificado;  // nfse_numero_serie_certificado, trimmed
    QString senhaCertificado;        // nfse_senha_certificado as stored (protected)
    QString pastaDocumentos;         // nfse_pathnfse
    QString pastaSchemas;            // nfse_pathschema
    QString codigoMunicipio;         // emitente_cod_cidade
    int estacao = 1;

    // The stored password in clear, for the provider's call only.
    QString SenhaRevelada() const;
};

// The configuration of the station's fiscal row (the lowest store of the station).
ConfiguracaoNFSe LerConfiguracaoNFSe(QSqlDatabase db, int estacao);
// The same from that row already read (parametros_nota's columns; an empty record: no row).
ConfiguracaoNFSe ConfiguracaoNFSeDaLinha(const QSqlRecord& linha, int estacao);

struct DocumentoRps {
    QString nomeArq;   // full file name
    QByteArray xml;
    DadosRps dados;
};

// A municipality's NFS-e service.
class ProvedorNFSe {
public:
    virtual ~ProvedorNFSe() = default;
    // Sends the batch; the protocol of the answer, empty when it carries none. Throws with the
    // municipality's reason on a rejection or a failure of communication.
    virtual QString Enviar(const ConfiguracaoNFSe& cfg, int numeroLote, const QByteArray& lote) = 0;
    // Cancels the document at the municipality; throws on failure.
    virtual void Cancelar(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps, const QString& codigo) = 0;
};

using FabricaProvedorNFSe = std::function<std::unique_ptr<ProvedorNFSe>()>;
// The providers by IBGE municipality code ("*": any municipality). An empty factory removes one.
void RegistrarProvedorNFSe(const QString& municipio, FabricaProvedorNFSe fabrica);
std::unique_ptr<ProvedorNFSe> ProvedorDoMunicipio(const QString& municipio);

// What the desk says when the emitter's municipality has no provider.
QString MensagemSemProvedor();

class TNFSeComponente {
public:
    TNFSeComponente() = default;
    explicit TNFSeComponente(ConfiguracaoNFSe cfg);

    ConfiguracaoNFSe& Configuracoes() { return cfg_; }
    const ConfiguracaoNFSe& Configuracoes() const { return cfg_; }
    // The provider of the configured municipality (looked up when first needed); replaceable.
    void DefinirProvedor(std::unique_ptr<ProvedorNFSe> p) { provedor_ = std::move(p); provedorBuscado_ = true; }
    bool TemProvedor();

    // The document list.
    void Clear() { docs_.clear(); }
    int Count() const { return int(docs_.size()); }
    const DocumentoRps& Item(int i) const { return docs_.at(size_t(i)); }
    // The document of that file into the list; throws when it cannot be read or is not an RPS.
    void LoadFromFile(const QString& arquivo);
    // The RPS document file of an invoice's row (documents folder + nome_arquivo).
    QString ArquivoDaNota(const QString& nomeArquivo) const;

    // The invoice's document written into the documents folder and added to the list; its full name.
    QString GerarNFSe(QSqlDatabase db, int numero);

    // Sends the list as one batch; the protocol is kept (empty when the answer has none). With
    // `imprimir`, a batch that got a protocol is printed.
    void Enviar(int numeroLote, bool imprimir);
    const QString& Protocolo() const { return protocolo_; }
    // Cancels the first document of the list.
    void CancelarNFSe(const QString& codigo);

    // The first document printed (the print options window of the report engine); its PDF written
    // beside its XML, returning the PDF's name.
    void Imprimir();
    QString ImprimirPDF();

private:
    ProvedorNFSe& provedor();

    ConfiguracaoNFSe cfg_;
    std::vector<DocumentoRps> docs_;
    QString protocolo_;
    std::unique_ptr<ProvedorNFSe> provedor_;
    bool provedorBuscado_ = false;
};

}  // namespace nfse
