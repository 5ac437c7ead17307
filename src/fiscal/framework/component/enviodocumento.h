#pragma once

// The steps a document component (CT-e, MDF-e, NF-e) takes to send through its journal, never
// issuing a document twice: its entry filled before the request, the number checked against another
// key still open, the request run so that a lost answer is settled by one query of each key, and a
// refusal recorded in the entries. The CT-e and the MDF-e send one key, the NF-e a batch of many
// (`TChavesDoEnvio`); each component drives them with its own rules around (its receipt, its extra
// refusals).

#include "fiscal/framework/component/dfewebservice.h"
#include "fiscal/framework/component/diarioenvio.h"

#include <QByteArray>
#include <QString>

#include <QList>
#include <QPair>

#include <functional>

class TDocumentoDFe;

// "ERRO: Nenhum <sigla> adicionado ao Lote"
QString MsgNenhumDocumento(const QString &ASigla);
// "ERRO: Conjunto de <sigla> transmitidos (máximo de 1 <sigla>) excedido. Quantidade atual: <n>"
QString MsgDocumentosExcedidos(const QString &ASigla, int AQuantidade);

// The one document of a send made ready, its key locked in the journal for as long as the lock
// returned lives: refused when the XML's environment is not the configured one (`AAmbienteConfere`
// false) or another instance holds the key, each by `AFalhar` (which raises); signed when not yet,
// then validated.
TChaveTravada AbrirEnvio(TDiarioEnvio &ADiario, TDocumentoDFe &AItem, const QString &ASigla, bool AAmbienteConfere,
                         const std::function<void(const QString &)> &AFalhar);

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
// The same over the open entries the caller read (`APendentes`, read again when the other key's
// entry is marked), the other key marked "not received" when `ANaoRecebido` of the cStat.
bool NumeroAutorizadoSobOutraChave(TDiarioEnvio &ADiario, QList<TEntradaDiario> &APendentes,
                                   const TEntradaDiario &AEntrada,
                                   const std::function<int(const QString &AChave)> &AConsultar,
                                   const std::function<bool(int ACStat)> &AAutorizado,
                                   const std::function<bool(int ACStat)> &ANaoRecebido, QString &AOutraChave);
// "O número <n> da série <s> já foi autorizado sob a chave <outra>."
QString MsgNumeroAutorizado(const TEntradaDiario &AEntrada, const QString &AOutraChave);

// The journal's entry registered (its bytes and state in one synced group).
void RegistrarEnvioPeloDiario(TDiarioEnvio &ADiario, const TEntradaDiario &AEntrada, const QByteArray &AXMLAssinado);
// A batch's entries, each with its signed bytes, in one synced group.
void RegistrarEnvioPeloDiario(TDiarioEnvio &ADiario, const QList<QPair<TEntradaDiario, QByteArray>> &AEntradas);

// The keys of one send as the request and the refusal steps hold them: one key, or a batch.
struct TChavesDoEnvio {
    // Marks the send's keys still open with the state given.
    std::function<void(const QString &AEstado)> Marcar;
    // One query of each key (after a lost answer, a duplicate); true when all came out authorised.
    std::function<bool()> Consultar;
    // An answer that came and could not be read is settled by the queries too, not only one lost on
    // the way (the NF-e's batch).
    bool ConsultarRespostaIlegivel = false;
    // A request the authority did not take (656) marks the keys "not sent"; false: "rejected", as
    // any other refusal (the NF-e's batch).
    bool Recusa656NaoEnviada = true;
};
// The one key of a send, in ADiario, settled by `AConsultarChave`.
TChavesDoEnvio ChaveDoEnvio(TDiarioEnvio &ADiario, const QString &AChave, const std::function<bool()> &AConsultarChave);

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
// The same for the keys given: they are marked, and a lost answer settled by their queries.
TDesfechoEnvio ExecutarEnvioPeloDiario(TDFeWebService &AServico, const TChavesDoEnvio &AChaves);

// A refusal in the entry: a duplicate (204) settled by `AConsultarChave` (true when authorised), a
// request the authority did not take (656) marked "not sent", any other "rejected".
bool AssentarRecusaPeloDiario(TDiarioEnvio &ADiario, const QString &AChave, int ACStat,
                              const std::function<bool()> &AConsultarChave);
// The same for the keys given (a 656 as their policy says).
bool AssentarRecusaPeloDiario(int ACStat, const TChavesDoEnvio &AChaves);
