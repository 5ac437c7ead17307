#pragma once
// The send of a sale's NFC-e: signed and validated here (a schema failure is a refusal with its
// errors, never a reason to go offline), then sent synchronously under the sale's number as the
// batch. The component's send journal keeps the bytes sent and consults the authority before any
// resend, so a document is authorised at most once and a second number of a sale whose first
// outcome is unknown never leaves.

#include <QByteArray>
#include <QString>

class RIDOzNFe;

namespace VendaFiscal {

enum class SituacaoEnvioNFCe {
    Autorizada,   // the authority's protocol is in hand
    SemResposta,  // the request went out or may have, and no answer came (connection marks)
    Recusada,     // refused (by the authority, the schema or the journal): nothing authorised
};

struct ResultadoEnvioNFCe {
    SituacaoEnvioNFCe situacao = SituacaoEnvioNFCe::Recusada;
    int cStat = 0;
    QString mensagem;
    QString chave;       // the 44 digits of the document's Id
    QString protocolo;   // nProt when authorised
    QByteArray nfeProc;  // the signed bytes with the authority's protocol, when authorised
    bool autorizada() const { return situacao == SituacaoEnvioNFCe::Autorizada; }
};

// Whether an error text of the send says the authority could not be reached (time-out, name or
// connection failure, a transport error without a code).
bool SemConexaoNFCe(const QString& mensagem);

// Sends the component's one document (built, not yet signed or already signed) with `lote` as its
// batch. The journal entry of an authorised document stays open until the sale that holds it is
// stored: close it with FecharEnvioNFCe.
ResultadoEnvioNFCe EnviarNFCeVenda(RIDOzNFe& nfe, int lote);
void FecharEnvioNFCe(RIDOzNFe& nfe, const QString& chave);

}  // namespace VendaFiscal
