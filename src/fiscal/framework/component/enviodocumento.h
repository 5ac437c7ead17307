#pragma once

// The steps a document component (CT-e, MDF-e) takes to send one document through its journal,
// never issuing it twice: its entry filled before the request, the number checked against another
// key still open, the request run so that a lost answer is settled by one query of the key, and a
// refusal recorded in the entry. Each component drives them with its own rules around (its batch,
// its receipt, its extra refusals).

#include "fiscal/framework/component/dfewebservice.h"
#include "fiscal/framework/component/diarioenvio.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The entry of a document about to go: its key, the batch's digits, now (UTC), "sending", the
// digest of its signed bytes and the issuer's digits.
TEntradaDiario EntradaDeEnvio(const QString &AChave, const QString &ALote, const QByteArray &AXMLAssinado,
                              const QString &ACNPJ, int AModelo, int ASerie, int ANumero);

// The number of AEntrada under another key whose outcome is open: that key decides by one query
// (`AConsultar` runs it and gives the cStat). True, with the other key, when the authority holds the
// number under it (`AAutorizado` of the cStat); unknown to the authority (217) marks its entry.
bool NumeroAutorizadoSobOutraChave(TDiarioEnvio &ADiario, const TEntradaDiario &AEntrada,
                                   const std::function<int(const QString &AChave)> &AConsultar,
                                   const std::function<bool(int ACStat)> &AAutorizado, QString &AOutraChave);
// "O número <n> da série <s> já foi autorizado sob a chave <outra>."
QString MsgNumeroAutorizado(const TEntradaDiario &AEntrada, const QString &AOutraChave);

// The journal's entry registered (its bytes and state in one synced group).
void RegistrarEnvioPeloDiario(TDiarioEnvio &ADiario, const TEntradaDiario &AEntrada, const QByteArray &AXMLAssinado);

enum class TDesfechoEnvio {
    Aceito,    // the request answered and accepted
    Recusado,  // answered, not accepted: its cStat tells
    Assentado, // the answer lost, the query of the key found it authorised
};

// Runs the request of a registered entry. When it raises: a request that cannot have left marks the
// entry "not sent"; an answer lost on the way is settled by `AConsultarChave` (one query, never a
// second send), else the entry stays open for the next send; what was raised is raised again.
TDesfechoEnvio ExecutarEnvioPeloDiario(TDiarioEnvio &ADiario, const QString &AChave, TDFeWebService &AServico,
                                       const std::function<bool()> &AConsultarChave);

// A refusal in the entry: a duplicate (204) settled by `AConsultarChave` (true when authorised), a
// request the authority did not take (656) marked "not sent", any other "rejected".
bool AssentarRecusaPeloDiario(TDiarioEnvio &ADiario, const QString &AChave, int ACStat,
                              const std::function<bool()> &AConsultarChave);
