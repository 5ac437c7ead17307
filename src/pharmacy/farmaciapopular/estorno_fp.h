#pragma once
// The programme's sales after the counter: the reversal of an authorised sale at the service (the
// row marked reversed only when the service answers 00E or 01E; a mark whose commit's answer was
// lost is read back, never told as failed), and the linked coupon as the receipt printer gets it (ESC @, the print
// mode of PORTA, a rule of 46 dashes, each line centred in 48 columns, ESC m), one routine for the
// sale's print and the reprint.

#include "pharmacy/farmaciapopular/cliente_fp.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

namespace farmacia::popular {

struct ResultadoEstornoFP {
    bool estornado = false;
    QString mensagem;  // the Alerta the form shows
};

// Reverses the row of farmacia_popular (pk) at the service.
ResultadoEstornoFP EstornarFP(QSqlDatabase db, ClienteFP& cliente, int estacao, int loja, int pk);

// The linked coupon's lines: the service's text split at each '@', leading blanks of a piece dropped.
QStringList LinhasCupomVinculado(const QString& cupomVinculado);
// The raw bytes of the coupon for the receipt printer; `porta` the sale parameter PORTA.
QByteArray BytesCupomVinculado(const QStringList& linhas, const QString& porta);
// Prints them as one raw job titled `titulo`; false when the job could not be printed (told).
bool ImprimirCupomVinculado(const QStringList& linhas, const QString& porta, const QString& titulo);

// The file the confirmation leaves the coupon in for the sale's print: per station, in the data folder.
QString ArquivoCupomFP(int estacao);

}  // namespace farmacia::popular
