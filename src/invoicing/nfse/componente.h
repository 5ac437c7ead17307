#pragma once
// Our NFS-e component: configured from the station's fiscal row, it turns an invoice into its RPS
// document (written into the documents folder under a temporary name, renamed when complete),
// keeps a list of loaded documents, prints them and writes their PDF on the report engine, and
// sends and cancels them through the provider of the emitter's municipality. Providers are
// registered by municipality code (the national standard, `nacional/`, from its endpoint table); a
// municipality without one is told so when sending or cancelling. A provider whose service answers
// the NFS-e itself, filed under an access key, is a `ProvedorNFSeChave`: the desk then journals each
// request (`diario_nfse.h`). The certificate's password stays protected in the configuration and is
// revealed only for the provider's call.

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
    QString numeroSerieCertificado;  // nfse_numero_serie_certificado, trimmed; else the company's certificado_numserie
    QString senhaCertificado;        // nfse_senha_certificado as stored (protected); the company's with its serial
    QString pastaDocumentos;         // nfse_pathnfse
    QString pastaSchemas;            // nfse_pathschema
    QString codigoMunicipio;         // emitente_cod_cidade
    QString pastaLogs;               // nfse_pathsalvar: each request to the service and its answer; empty: none kept
    QString nomePrefeitura;          // nfse_nome_prefeitura, heading the printed RPS
    QString logoPrefeitura;          // nfse_logoprefeitura: the municipality's picture on the print
    QString logoPrestador;           // nfse_logomarca: the provider's picture on the print
    int estacao = 1;

    // The stored password in clear, for the provider's call only.
    QString SenhaRevelada() const;
};

// Keeps one message to or from the service in the logs folder as yyyyMMddhhmmss + "-" + name; nothing
// without a folder. A log that cannot be written never fails the call it records.
void RegistrarLogNFSe(const ConfiguracaoNFSe& cfg, const QString& nome, const QByteArray& conteudo);

// The configuration of the station's fiscal row (the lowest store of the station).
ConfiguracaoNFSe LerConfiguracaoNFSe(QSqlDatabase db, int estacao);
// The same from that row already read (parametros_nota's columns; an empty record: no row).
ConfiguracaoNFSe ConfiguracaoNFSeDaLinha(const QSqlRecord& linha, int estacao);

struct DocumentoRps {
    QString nomeArq;   // full file name
    QByteArray xml;
    DadosRps dados;
};

// What a keyed service answered about a document or an event.
struct RespostaNFSe {
    enum class Situacao {
        Autorizada,   // accepted: the NFS-e (or the event) in `xml`
        Recusada,     // refused, with the service's reasons in `mensagem`
        Desconhecida  // the service never received it
    };
    Situacao situacao = Situacao::Desconhecida;
    QString chave;     // the NFS-e's access key
    QString numero;    // the NFS-e's number
    // What the answer says it is of: the DPS id an NFS-e carries, the key an event is of (empty: it
    // names none).
    QString idDocumento;
    QByteArray xml;    // the document the service returned, byte for byte
    QString mensagem;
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

// A service that answers the NFS-e itself and files it under an access key: each document has an
// identifier known before it is sent, so an answer that never came is asked for, not sent again.
// Every call that talks to the service throws on a failure of communication (the answer may be lost).
class ProvedorNFSeChave : public ProvedorNFSe {
public:
    // The identifier the service files the invoice's document under; throws when the invoice cannot
    // be expressed in the service's layout.
    virtual QString IdDocumento(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps) = 0;
    // The signed document of the invoice, as it is sent.
    virtual QByteArray Preparar(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps) = 0;
    virtual RespostaNFSe Transmitir(const ConfiguracaoNFSe& cfg, const QByteArray& assinado) = 0;
    // What the service holds under a document identifier (Desconhecida: it never had it), and the
    // NFS-e of an access key.
    virtual RespostaNFSe ConsultarDocumento(const ConfiguracaoNFSe& cfg, const QString& id) = 0;
    virtual RespostaNFSe ConsultarChave(const ConfiguracaoNFSe& cfg, const QString& chave) = 0;

    // The cancellation event of an NFS-e: its identifier, the signed request, its sending and what
    // the service holds of it.
    virtual QString IdCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave) = 0;
    virtual QByteArray PrepararCancelamento(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps, const QString& chave,
                                            const QString& codigo) = 0;
    virtual RespostaNFSe TransmitirCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave, const QByteArray& assinado) = 0;
    virtual RespostaNFSe ConsultarCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave) = 0;

    // A keyed service takes no batch: the desk goes through the calls above.
    QString Enviar(const ConfiguracaoNFSe& cfg, int numeroLote, const QByteArray& lote) override;
    void Cancelar(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps, const QString& codigo) override;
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
    // The provider when it is a keyed one (nullptr otherwise, or when there is none).
    ProvedorNFSeChave* ProvedorPorChave();

    // The document list.
    void Clear() { docs_.clear(); }
    int Count() const { return int(docs_.size()); }
    const DocumentoRps& Item(int i) const { return docs_.at(size_t(i)); }
    // The NFS-e of an authorised invoice on a loaded document (its print shows it).
    void DefinirNFSe(int i, const QString& numero, const QString& chave)
    {
        docs_.at(size_t(i)).dados.numeroNFSe = numero;
        docs_.at(size_t(i)).dados.chaveNFSe = chave;
    }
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
