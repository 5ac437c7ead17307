#pragma once

// One event of a document component (CT-e, MDF-e) sent through the events' journal, never twice:
// the event's Id locked, an entry of it left open by an earlier send settled by a query of its key
// first, its signed bytes and state journalled in one synced group before the request leaves, the
// accepted envelope journalled at once; an answer lost in transit, or a duplicate-event rejection,
// settled by one query of the key (the registered event of that type, sequence and digest taken as
// the answer), never by a second request.

#include "fiscal/framework/component/dfewebservice.h"
#include "fiscal/framework/component/diarioenvio.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What an event service of a document kind (CT-e, MDF-e) keeps of the event it sends and of the
// answer: the bytes signed, and the answer element ("retEvento<kind>") with its status.
struct TValoresEvento {
    qint64 idLote = 0;
    int cStat = 0;
    QString xMotivo;
    QString Id;             // of the event sent
    QString Digest;         // of its signature
    QByteArray XMLAssinado; // the event sent
    QByteArray XMLRetorno;  // the answer element received
    QString nProt;

    // Empties the answer.
    void LimparRetorno();
    // The answer element `ARetorno` of an answer or of a registered envelope, its cStat and xMotivo.
    void LerRetorno(const QByteArray &AXML, const char *ARetorno);
    // "<AProc xmlns=... versao=...>" + the signed event element `AEvento` + the answer + "</AProc>".
    QByteArray MontarProcEvento(const char *AProc, const char *AEvento, const QString &ANameSpace,
                                const QString &AVersao) const;
};

enum class TDesfechoEvento {
    Registrado, // accepted or settled: its envelope is in the journal
    EmUso,      // another instance is sending it
    Recusado,   // answered with a refusal: the entry says so
};

struct TEnvioEvento {
    TEntradaDiario Entrada;               // Chave: the Id's digits; Lote, CNPJ, Modelo and Digest filled
    QByteArray Assinado;                  // the event as it goes
    TDFeWebService *Servico = nullptr;    // the prepared event service
    std::function<bool()> Aceito;         // after the request: the event accepted (135, 136)
    std::function<QByteArray()> ProcEvento; // the accepted envelope
    std::function<int()> cStat;           // of the answer
    // One query of the key; true when it took the registered event (of the digest given, any when
    // empty) as the answer and journalled it.
    std::function<bool(const QString &ADigest)> Assentar;
    int cStatDuplicidade = 631;
};

// Raises what the request raised when nothing settles it (the entry left open, or "not sent" when
// the request cannot have left).
TDesfechoEvento EnviarEventoPeloDiario(TDiarioEnvio &ADiario, const TEnvioEvento &AEnvio);

// The send of a prepared event service: its entry (the Id's digits, the batch, the digest, the
// issuer's digits and the model), the bytes signed and the service; the component sets the hooks.
TEnvioEvento EnvioDeEvento(TDFeWebService &AServico, const QString &AId, qint64 AIdLote, const QString &ADigest,
                           const QString &ACNPJ, int AModelo, const QByteArray &AAssinado);
// "O evento <Id> está sendo enviado por outra instância."
QString MsgEventoEmUso(const QString &AId);
