#pragma once
// The closing's e-mail: an HTML summary of the register being closed, mailed in the background.

#include "cash/funcoes_caixa.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace UFuncoesCaixa {

QString AssuntoEmailFechamento(const QString& estacao, const QDate& dataCaixa);
// linha: the register row as the closing form shows it.
QString CorpoEmailFechamento(const QString& nomeFantasia, const QString& estacao, const QDateTime& agora, int numero,
                             const TotaisCaixa& linha);
// Hands the message to the mail routine (no dialog, notification on); false when it was not started.
bool EnviarFechamentoEmail(QSqlDatabase db, const QString& destinatario, int numero, const QDate& dataCaixa,
                           const TotaisCaixa& linha);

}  // namespace UFuncoesCaixa
