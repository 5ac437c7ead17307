#pragma once
// What the cash report forms' lists and station range read: the stations (of the cash sessions, of
// the cash parameters or of the invoice parameters), the shifts, the lowest and highest station.

#include <QSqlDatabase>
#include <QStringList>

#include <utility>

namespace relatorios {

enum class OrigemEstacoes {
    Caixa,            // the stations of the cash sessions: disabled at TODOS with fewer than 2
    ParametrosCaixa,  // every station of PARAMETROS_CAIXA above 0
    ParametrosNota,   // every station of parametros_nota
};

// The stations of that source, in order, as text (trimmed).
QStringList EstacoesDoCaixa(QSqlDatabase db, OrigemEstacoes origem);
// The shifts above 0 of the cash sessions, in order, as text (trimmed).
QStringList TurnosDoCaixa(QSqlDatabase db);
// The lowest and highest station of the cash sessions; 0 and 0 when the statement brings no row.
std::pair<int, int> FaixaDeEstacoesDoCaixa(QSqlDatabase db);

}  // namespace relatorios
