#pragma once
// The receipt of a posting of the receipt of accounts, printed again from the menu: the posting read
// by its number and, on a station whose receipt printer is the text printer, the receipt's writes.
// A station whose printer kind prints no text receipt is told so, never that it was printed.

#include "cash/recebimento/comprovantes_recebimento.h"

#include <QDateTime>
#include <QSqlDatabase>

namespace ContasReceber {

struct ResultadoRecibo {
    bool impresso = false;
    QString mensagem;  // what the window says afterwards
};

// Prints the receipt of the posting `lancamento` with the station's settings.
ResultadoRecibo ImprimirReciboLancamento(QSqlDatabase db, int lancamento, const QString& titulo, const QDateTime& agora);

extern const QString kImpressaoEnviada;     // "Impressão Enviada Com Sucesso!"
extern const QString kLancamentoNaoAchado;  // "Número Do Lançamento não encontrado!"

}  // namespace ContasReceber
