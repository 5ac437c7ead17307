#pragma once
// The programme's authorisation of a sale, in two phases. The request (F1 of the sale screen)
// pre-authorises the programme's medicines of the open sale and gives each item its figures and
// its authorisation text; the request code comes from a counter row and stays with the sale. The
// confirmation runs only after the sale's own commit, with the number the sale got: it confirms the
// authorisation and the delivery, leaves the linked coupon in the station's hand-off file and
// records the farmacia_popular row; a failure of that row is reported, never ignored.

#include "pharmacy/farmaciapopular/cliente_fp.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace farmacia::popular {

// The prescription date's checks, both told when both fail (empty; more than 180 days old).
QStringList RecusasDataReceita(const QDate& receita, const QDate& hoje);

struct ItemSolicitacao {
    QString codigoBarra;  // CODIGO_PRODUTO
    QString nome;         // as the sale shows it (messages)
    Decimal qtd;          // QTD of the line
    Decimal comprimidos;  // qtd_comprimidos: units dispensed
    Decimal prescrita;    // qtd_prescrita
    Decimal valorFp;      // valor_fp of the line
    // the answer
    QString autorizacao;  // "Pré Autorizado" / "Não Autorizado"
    Decimal valorPaciente;
    Decimal valorDatasus;
    QString codigoMedicamento;  // inAutorizacaoMedicamento
};

struct Solicitacao {
    int estacao = 1;
    int loja = 1;
    int codigoVendedor = 0;
    QString cpfPaciente;  // as typed or from the customer
    QString crm;
    QString ufCrm;
    QDate dataReceita;
    QList<ItemSolicitacao> itens;  // the programme's items, in item order
    // the answer
    QString coSolicitacao;    // the request code (kept with the sale)
    QString nuAutorizacao;    // codigo_pre_autorizacao
    QString statusSolicitacao;
    bool autorizada = false;
    QString texto;            // what the answer dialog shows
};

// The station signature: the programme's program (setting "Farmacia/FPProgramaAssinatura") run
// hidden in its folder with its arguments; its trimmed output. Throws EServicoFP when it cannot run.
QString AssinaturaEstacao(const QString& cpf, const QString& cnpj, const QString& crm, const QString& uf, const QDate& receita);

// What the programme requires of a request before it is sent, each missing thing told: the
// prescription's date, the prescribing doctor (CRM and its state) and, for each item, the
// prescribed dosage and the units dispensed. Empty when the request may go.
QStringList RecusasSolicitacao(const Solicitacao& s, const QDate& hoje);

// Phase 1. EServicoFP with the Parts' messages when the seller, the patient or the items are
// missing, and with RecusasSolicitacao's when the request is incomplete (nothing is sent); an
// unreachable service is EServicoFPIndisponivel; a refusal of the service leaves autorizada false
// with its text; an answer for another request (its code, or another medicine at an item's place)
// is EServicoFP and authorises nothing.
// `enviando`, when set, is told the request (its code taken) right before it goes: whatever
// happens to its answer, the programme may hold it from then on.
void Solicitar(QSqlDatabase db, ClienteFP& cliente, Solicitacao& s, const QDate& hoje,
               const std::function<void(const Solicitacao&)>& enviando = {});

struct Confirmacao {
    bool confirmada = false;
    QString texto;           // what the answer dialog shows
    QStringList cupom;       // the linked coupon's lines
    QString erroRegistro;    // the farmacia_popular row could not be written: why
    QString erroCupom;       // the linked coupon's file could not be written: why (the coupon is still printed)
};

// Phase 2, after the sale's commit with its number. `cpfPaciente` as in the request. A confirmation
// answered for another request or authorisation confirms nothing (no delivery is sent).
Confirmacao Confirmar(QSqlDatabase db, ClienteFP& cliente, const Solicitacao& s, int numeroVenda, const QDate& hoje);

// The request code of the next request: a counter row of the station's store, under its lock.
QString ProximoCodigoSolicitacao(QSqlDatabase db, int loja);

}  // namespace farmacia::popular
