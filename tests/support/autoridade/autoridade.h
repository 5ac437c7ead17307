#pragma once
// A tax authority on 127.0.0.1 for the NF-e tests: HTTPS (TLS 1.2 and up) with a client certificate
// required and chained to the test CA, SOAP 1.2, the status, authorisation, receipt and protocol
// consultation services of layout 4.00 (and the CT-e status and protocol query, autoridade_cte.h).
//
// It is stateful: it checks each request against its schema (215), each document's signature (297),
// the NFC-e QR-code hash with its test CSC (464) and the certificate's CNPJ (213); it keeps the
// documents by key and the batches by receipt, authorises with digVal = the digest received, answers
// a repeated key 204, its number under another key 539 ("[chNFe:...]"), an unknown key 217 and
// production environment 252. Scripts change the next answers: rejections, 103 to a synchronous
// request, 105 n times, delays, connection resets or closes, HTTP 500, malformed or escaped answers, 656.
// Every answer it writes is valid against its schema.

#include "support/autoridade/autoridade_cte.h"
#include "support/autoridade/autoridade_dfe.h"
#include "support/autoridade/autoridade_mdfe.h"
#include "support/https/https_standin.h"
#include "support/https/test_certs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qvrtest {

// One scripted change, taken by the first request of its service.
struct Roteiro {
    enum class Tipo {
        Rejeitar,        // the document's protocol gets cStat / xMotivo (110, 301, 302 a denial and 150 a late authorisation, kept)
        Status,          // the status answer's cStat / xMotivo / xObs, tMed and clock offset in minutes
        Recibo103,       // a synchronous request answered 103 with a receipt
        Processando,     // the receipt answers 105 `vezes` times first
        Atrasar,         // stores, then answers after `atraso`
        ResetAntes,      // resets the connection without storing anything
        ResetDepois,     // stores, then resets the connection
        Http500,         // HTTP 500 with a SOAP fault, nothing stored
        Malformado,      // stores, then answers a body that is not XML
        Escapado,        // the payload escaped inside its result element
        ConsumoIndevido, // 656 to the request, nothing stored
        AspasSimples,    // the protocol written with single quotes and signed by the authority
        OrdemInversa,    // an event batch answered in reverse order
        FecharDepois,    // answers, then closes the kept-alive connection
        OutraChave,      // an MDF-e event answered as accepted for another manifest (its key's last digit changed), nothing
                         // stored; the not-closed list answered with another issuer's keys; a CT-e's reception
                         // answered with its protocol under another key, the CT-e kept; an NF-e's synchronous
                         // authorisation and an MDF-e's synchronous reception the same, the document kept
        OutraFaixa,      // an NF-e voiding answered as homologated for another range (its numbers 1000 further), nothing
                         // stored
    };
    Tipo tipo = Tipo::Rejeitar;
    std::string servico; // "status", "autorizacao", "retautorizacao", "consulta", "evento", "inutilizacao"
    int cStat = 0;
    QString xMotivo;
    QString xObs;
    int tMed = 1;
    int minutos = 0;
    int vezes = 0;
    std::chrono::milliseconds atraso{0};
};

struct PedidoRecebido {
    std::string servico;
    std::string soapAction;
    std::string caminho;   // the request target: its first segment is the authority's host
    QByteArray xml;        // the message, unzipped when it came zipped
    QByteArray corpo;      // the HTTP body as received
    bool zipado = false;
    int cStat = 0;         // what it answered (0: no answer)
};

class AutoridadeFiscal {
public:
    // certs: the test certificates; schemas: the folder of the NF-e schema set.
    AutoridadeFiscal(const TestCerts &certs, QString pastaSchemas, QString csc = QStringLiteral("CSCTESTE0123456789"),
                     QString idCSC = QStringLiteral("1"));
    ~AutoridadeFiscal();

    void start(int porta = 0);
    void stop();
    std::string baseUrl() const;

    // The shipped endpoint table with each address re-pointed here, its host as the first path
    // segment; written to `arquivo`.
    void escreverTabela(const QString &tabelaOriginal, const QString &arquivo) const;

    void roteiro(Roteiro r);
    // The answers held back by an Atrasar script now leave at once.
    void liberarAtrasados();
    std::vector<PedidoRecebido> pedidos() const;
    int pedidosDe(const std::string &servico) const;
    int enviosDaChave(const QString &chave) const;
    void limparPedidos();
    // When each request of a service arrived, by the stand-in's clock, in order.
    std::vector<std::chrono::steady_clock::time_point> chegadasDe(const std::string &servico) const;
    // TLS handshakes completed: one per connection (connections are kept alive between requests).
    int handshakes() const;
    // CPU time the authority's serving threads used (TLS, HTTP and its checks), in nanoseconds.
    long long cpuNs() const;
    // An authorised document it holds (its protocol), for the tests.
    bool autorizada(const QString &chave) const;
    // The keys of every document it holds as authorised (not cancelled, not denied), in key order.
    QStringList autorizadas() const;
    // From now on the consultation of `chave` also carries the registered events of `outra` (an
    // answer that mixes up two documents).
    void misturarEventos(const QString &chave, const QString &outra);
    // From now on the consultation of `chave` is answered as that of `outra` (its key, status and
    // protocol): an answer meant for another request.
    void responderConsultaComoOutra(const QString &chave, const QString &outra);
    // Stores an authorisation for a key it never received (another station's document).
    void registrarAutorizada(const QString &chave, const QString &cnpj, int modelo, int serie, int numero,
                             const QString &digVal);
    // The distribution store, the registry and the CSC of the authority (autoridade_dfe.h).
    AutoridadeDFe &dfe();
    // The CT-e services (autoridade_cte.h).
    AutoridadeCTe &cte();
    // The MDF-e services (autoridade_mdfe.h).
    AutoridadeMDFe &mdfe();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qvrtest
