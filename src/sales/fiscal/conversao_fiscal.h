#pragma once
// A posted non-fiscal sale turned into a SAT sale (on a station with SAT) or an NFC-e sale ("Gerar
// venda fiscal"): the document built
// from the sale's stored rows and sent before a short transaction that reads the sale again under
// its lock; a sale no longer posted and non-fiscal by then keeps its mode and the new document is
// cancelled at once. A document without answer writes nothing: the resend settles its number. A
// transaction that fails is followed by the sale read back (its COMMIT's answer may be what was
// lost): a sale that holds the document keeps it, and one that cannot be read leaves it to be settled.

#include "sales/posting/lancamento.h"

#include <QSqlDatabase>
#include <QString>

namespace VendaFiscal {

struct ResultadoConversaoFiscal {
    bool convertida = false;
    // The commit's answer was lost and the sale could not be read back: whether it holds the
    // document is not known (the message says what to check).
    bool incerta = false;
    QString mensagem;  // the refusal, or what became of the document
};

ResultadoConversaoFiscal GerarVendaFiscal(QSqlDatabase db, const UFuncoesVendas::FiscalEmitter* fiscal, int estacao,
                                          int numero, int ramoAtividade = 1);

}  // namespace VendaFiscal
