#pragma once
// The MDF-e services of the loopback authority (layout 3.00, "mdfeDadosMsg" bodies): the service
// status (107, or the scripted one); the batch reception (one manifest per enviMDFe, answered 103 with
// a receipt) and its receipt (105 while scripted, then 104 with the protocol); the synchronous
// reception (gzip and Base64 bodies, unpacked by the caller); the situation of a key with its events
// (100, 101 cancelled, 132 closed, 217 unknown); the events (cancellation, closing, driver; 135, a
// repeated type and sequence 631); the keys an issuer has not closed (111, 112); the distribution of
// an issuer's authorised manifests after the last NSU (138, 137 none). Requests are checked
// against the MDF-e schemas (215), signatures (297) and the issuer against the certificate's CNPJ
// (213); manifests are kept by key, authorised with digVal = the digest received, a key held
// answered 204. Every answer is valid against its own schema.

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>

class TDFeSSL;

namespace qvrtest {

struct Roteiro;

inline const QByteArray kNsMDFeAutoridade = "http://www.portalfiscal.inf.br/mdfe";

class AutoridadeMDFe {
public:
    // pastaSchemas: the folder of the MDF-e schema set.
    explicit AutoridadeMDFe(QString pastaSchemas);
    ~AutoridadeMDFe();

    // The service of an MDF-e message ("mdfe-status", "mdfe-recepcao", "mdfe-retrecepcao",
    // "mdfe-recepcao-sinc", "mdfe-consulta", "mdfe-evento", "mdfe-naoenc", "mdfe-distribuicao"), its
    // WSDL name and result element; false for any other message.
    static bool reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado);
    // The payload of the answer; `rot` the script taken for this request (null when none).
    // `titular`: the subject of the client certificate.
    QByteArray responder(const std::string &servico, const QByteArray &msg, const std::string &titular, int &cStat,
                         const Roteiro *rot);

    bool autorizada(const QString &chave);
    // The manifest received under a key, as it came (empty when none).
    QByteArray recebido(const QString &chave);
    // Events accepted for a key.
    int eventos(const QString &chave);
    // One more procEventoMDFe the situation of a key brings (an answer as another system might send).
    void acrescentarProcEvento(const QString &chave, const QByteArray &procEvento);

private:
    struct Manifesto {
        QByteArray digVal, nProt, dhRecbto, documento, cnpj;
        int cStat = 100;
        QByteArray xMotivo;
        bool cancelado = false, encerrado = false;
        QList<QByteArray> procEventos; // each procEventoMDFe as kept
    };
    struct Lote {
        QByteArray chave;
        int processando = 0;
    };

    QByteArray validar(const QByteArray &xml, const char *xsd);
    QByteArray protocolo(const QByteArray &chave, const Manifesto &m);
    // Checks and keeps one manifest; the protocol, empty when rejected (cStat/xMotivo say why).
    QByteArray receber(const QByteArray &manifesto, const std::string &titular, int &cStat, QByteArray &xMotivo,
                       const Roteiro *rot, QByteArray &chave);
    QByteArray status(const QByteArray &msg, int &cStat, const Roteiro *rot);
    QByteArray recepcao(const QByteArray &msg, const std::string &titular, int &cStat, const Roteiro *rot);
    QByteArray retRecepcao(const QByteArray &msg, int &cStat, const Roteiro *rot);
    QByteArray sincrona(const QByteArray &msg, const std::string &titular, int &cStat, const Roteiro *rot);
    QByteArray consulta(const QByteArray &msg, int &cStat, const Roteiro *rot);
    QByteArray evento(const QByteArray &msg, int &cStat, const Roteiro *rot);
    QByteArray naoEncerrados(const QByteArray &msg, int &cStat, const Roteiro *rot);
    QByteArray distribuicao(const QByteArray &msg, int &cStat);

    std::map<QString, Manifesto> manifestos;
    std::map<QString, Lote> lotes;
    long long proximoProtocolo = 958260000000001LL;
    long long proximoRecibo = 431000000000001LL;

    QString schemas;
    std::unique_ptr<TDFeSSL> ssl;
    std::mutex m;
};

} // namespace qvrtest
