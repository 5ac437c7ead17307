#pragma once
// The resend pass of the NFC-e without answer, on a connection and component of its own: each pair
// of an unanswered sale and its contingency re-post is claimed (FOR UPDATE SKIP LOCKED, so two
// stations' passes never take one pair) and settled in a transaction of its own: the unanswered
// document cancelled when the authority authorised it after all, its number voided when it never
// arrived; the contingency document sent exactly as signed and printed. Then the numbers' journal
// rows left open over ten minutes are settled: an authorised document held by its sale is closed,
// one no sale holds is cancelled; a number no document stands on is voided. Only this CNPJ's
// documents, each voided in its own key's series; every pair's outcome goes to LOG_VENDAS_NFCE_OFF.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class RIDOzNFe;

namespace VendaFiscal {

struct PedidoReenvioNFCe {
    QString cnpj;  // digits
    QDateTime agora;          // the year of a number voided without a key
    int minutosAbertos = 10;  // journal rows left unchanged this long are settled
};

struct ResultadoReenvioNFCe {
    int pares = 0;         // pairs examined
    int enviadas = 0;      // contingency documents authorised
    int canceladas = 0;    // documents cancelled
    int inutilizadas = 0;  // numbers voided
    int fechadas = 0;      // journal rows closed
    int erros = 0;         // rows left for the next pass
};

ResultadoReenvioNFCe ReenviarNFCe(QSqlDatabase db, RIDOzNFe& nfe, const PedidoReenvioNFCe& pedido);

}  // namespace VendaFiscal
