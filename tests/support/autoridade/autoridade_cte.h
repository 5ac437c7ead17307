#pragma once
// The CT-e services of the loopback authority (layout 4.00, "cteDadosMsg" bodies): the service status,
// answered 107 in the environment asked, or the scripted status; the protocol query, answered 100 with
// the protocol of a key it holds as authorised, else 217; the synchronous reception of CT-e, CT-e OS
// and GTV-e (gzip and Base64 bodies, unpacked by the caller): signature checked (297), documents kept
// by key, authorised with digVal = the digest received (a scripted reception status: 110, 301 and 302
// a denial, kept and consulted as such; any other a rejection, nothing kept), a key held answered 204, its number under
// another key 539 ("[chCTe:...]"); the events of a key it holds (eventoCTe, schema of the envelope and of
// its detail, signature), answered 135 and listed by the query as procEventoCTe, a cancellation
// turning the query's answer into 101, the same type and sequence again 631, a scripted status its rejection. Requests are checked against the CT-e schemas (215); every answer
// is valid against its own.

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TDFeSSL;

namespace qvrtest {

inline const QByteArray kNsCTeAutoridade = "http://www.portalfiscal.inf.br/cte";

class AutoridadeCTe {
public:
    // pastaSchemas: the folder of the CT-e schema set.
    explicit AutoridadeCTe(QString pastaSchemas);
    ~AutoridadeCTe();

    // The service of a CT-e message ("cte-status", "cte-consulta", "cte-recepcao", "cte-recepcao-os",
    // "cte-recepcao-gtve"), its WSDL name and result element; false for any
    // other message.
    static bool reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado);
    // The payload of the answer; a scripted status (cStatRoteiro other than 0) replaces 107, or the
    // reception's authorisation.
    // A batch received with `processando` > 0 answers its receipt 105 that many times first.
    QByteArray responder(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro = 0,
                         const QString &xMotivoRoteiro = QString(), int processando = 0);

    // Holds a key as authorised with that digest (a document another station sent).
    void registrarAutorizada(const QString &chave, const QString &digVal);
    bool autorizada(const QString &chave);
    // The document received under a key, as it came (empty when none).
    QByteArray recebido(const QString &chave);
    // The events registered for a key.
    int eventos(const QString &chave);
    // The distribution store ("cte-distribuicao", the request checked by the hand-written schema of
    // tests/fiscal/cte/esquema): `xml` packed under the next NSU, or a docZip text as given (damaged,
    // oversized on purpose); the NSU. A scripted consumption misuse answers 656.
    QString publicar(const QByteArray &schema, const QByteArray &xml);
    QString publicarDocZip(const QByteArray &schema, const QByteArray &docZip);
    // From now on a voiding is answered for the range `desvio` numbers further (an answer meant for
    // another request), nothing stored; 0 answers as asked.
    void desviarFaixaInutilizada(int desvio);

private:
    QByteArray validar(const QByteArray &xml, const char *xsd);
    QByteArray status(const QByteArray &msg, int &cStat, int cStatRoteiro, const QString &xMotivoRoteiro);
    QByteArray consulta(const QByteArray &msg, int &cStat, int cStatRoteiro);
    QByteArray recepcao(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                        const QString &xMotivoRoteiro);
    QByteArray evento(const QByteArray &msg, int &cStat, int cStatRoteiro, const QString &xMotivoRoteiro);
    QByteArray distribuicao(const QByteArray &msg, int &cStat, int cStatRoteiro);
    QByteArray inutilizacao(const QByteArray &msg, int &cStat);
    QByteArray recepcaoLote(const QByteArray &msg, int &cStat, int processando);
    QByteArray retRecepcao(const QByteArray &msg, int &cStat);
    struct Lote {
        QList<QByteArray> chaves;
        int processando = 0;
    };
    std::map<QByteArray, Lote> lotes; // by receipt
    long long proximoRecibo = 351000000000001LL;
    std::map<QByteArray, QByteArray> inutilizadas; // Id -> protocol
    struct ItemDistribuido {
        long long nsu = 0;
        QByteArray schema, docZip;
    };
    std::vector<ItemDistribuido> distribuidos;

    struct Autorizada {
        QByteArray digVal, nProt, dhRecbto, documento;
        int cStat = 100;
        QByteArray xMotivo;
        QList<QByteArray> procEventos; // each procEventoCTe registered, as built
        bool cancelado = false;
    };
    static QByteArray protocolo(const QByteArray &chave, const Autorizada &a);
    std::map<QString, Autorizada> autorizadas;
    long long proximoProtocolo = 135240000000001LL;
    int desvioInutilizacao = 0;

    QString schemas;
    std::unique_ptr<TDFeSSL> ssl;
    std::mutex m;
};

} // namespace qvrtest
