#pragma once
// The customer's standing as the desks judge it, one rule with a policy per desk: irregular (credit
// blocked or listed with the credit bureau), overdue (an open receivable past the grace days) and
// the debt face (the open receivables already due, against four thresholds). Read in one round trip
// with the day given, never the server's clock. The questions go to whoever the caller hands, before
// anything is written.

#include "platform/currency.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace orders {

struct PoliticaCliente {
    QString bloquear = QStringLiteral("N");  // 'S' refuses the overdue, 'N' asks, 'B' checks nothing of it
    bool perguntarIrregular = false;         // irregular customers are asked about (BloqCli)
    bool verificarAtraso = true;             // the desk checks overdue receivables
    int diasCarencia = 0;
    bool somenteAtivos = true;
    bool exibirStatusDebito = false;         // the desk shows the debt face
    Currency limites[4];                     // valor_debito_ate1 to 4
};

struct SituacaoCliente {
    bool encontrado = false;
    QString nome;       // by person type: 'F' nome, 'J' fantasia (nome when empty); other: empty
    QString pessoa;
    bool irregular = false;
    bool atrasado = false;
    Currency vencido;   // open receivables due before the day
    int face = 0;       // 1 to 4; 0: above the fourth threshold (no picture)
};

SituacaoCliente LerSituacaoCliente(QSqlDatabase db, int codigo, const PoliticaCliente& politica, const QDate& hoje);
// The first threshold the sum does not exceed (1 to 4), 0 past the fourth.
int FaceDebito(Currency vencido, const Currency (&limites)[4]);
// The desk's decision, asking quem what the policy asks: false when the customer is refused.
bool AceitaCliente(const SituacaoCliente& situacao, const PoliticaCliente& politica,
                   platform::Interlocutor& quem = platform::caixas());

}  // namespace orders
