#pragma once
// The national NFS-e service on 127.0.0.1 for the desk's tests: HTTPS with a client certificate
// required and chained to the test CA, the JSON of the standard (documents gzip-compressed and
// Base64-encoded), the reception of a DPS, its consultation by DPS id, the NFS-e by access key, and
// the cancellation event with its consultation.
//
// It is stateful: it files each NFS-e under its DPS id and key, refuses a DPS id it already has
// (E0014) and a DPS whose emitter is not the certificate's CNPJ (E0010), refuses a second
// cancellation (E0840). Scripts change the next request of a service: a refusal, a lost answer
// (filed, then the connection reset), a reset before anything is filed, HTTP 500, another NFS-e
// in the answer.

#include "support/https/https_standin.h"
#include "support/https/test_certs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qvrtest {

struct RoteiroNacional {
    // OutraNFSe: the DPS (or the event) is filed and the answer carries another NFS-e (its event).
    enum class Tipo { Recusar, PerderResposta, ResetAntes, Http500, OutraNFSe };
    Tipo tipo = Tipo::Recusar;
    std::string servico;  // "recepcao", "evento"
    QString codigo = QStringLiteral("E0001"), descricao = QStringLiteral("Recusa de teste");
};

struct PedidoNacional {
    std::string servico;      // "recepcao", "consulta-dps", "consulta-nfse", "evento", "consulta-evento"
    std::string metodo, caminho;
    QByteArray documento;     // the DPS or the event request, decompressed
    std::string certificado;  // the client certificate's subject
    int status = 0;           // 0: no answer (reset)
};

class ServicoNacionalNFSe {
public:
    explicit ServicoNacionalNFSe(const TestCerts& certs);
    ~ServicoNacionalNFSe();

    void start();
    void stop();
    // "https://127.0.0.1:<port>/SefinNacional"
    QString baseUrl() const;
    // The endpoint table of both environments pointed here, with the municipalities it serves; its path.
    QString EscreverTabela(const QString& pasta, const QStringList& municipios) const;

    void Roteirizar(RoteiroNacional r);
    std::vector<PedidoNacional> pedidos() const;
    int Contar(const std::string& servico) const;
    // The NFS-e filed under a key, as sent.
    QByteArray NFSe(const QString& chave) const;
    QString ChaveDoDps(const QString& id) const;

private:
    StandinReply atender(const StandinRequest& r);
    StandinReply recepcao(const StandinRequest& r, PedidoNacional& p);
    StandinReply evento(const StandinRequest& r, const QString& chave, PedidoNacional& p);

    HttpsStandin https_;
    std::string cnpjCertificado_;
    mutable std::mutex m_;
    std::vector<RoteiroNacional> roteiros_;
    std::vector<PedidoNacional> pedidos_;
    std::map<QString, QString> chavesPorDps_;
    std::map<QString, QByteArray> nfses_, eventos_;
    int ultimoNumero_ = 0;
};

}  // namespace qvrtest
