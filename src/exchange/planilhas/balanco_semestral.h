#pragma once
// "Visão Semestral": how the posted sales of one half of a year were paid, month by month (cash
// less change, debit card, credit card at sight and in instalments, store credit, deposit or slip,
// cheques at sight and post-dated), in one workbook, sheet "VISÃO GERAL", with subtotals and a
// grand total as formulas. The amounts come from one statement grouped by month.

#include "platform/decimal.h"

#include <QColor>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace exchange {

enum class FiltroCupomSemestral { Todos = 0, CupomFiscal = 1, CupomNaoFiscal = 2 };

// One month's amounts, in the sheet's row order (rows 4 to 7, then 9 to 12).
struct ValoresMesSemestral {
    Decimal dinheiro, debito, creditoVista, creditoPrazo;
    Decimal crediario, outros, chequeVista, chequePre;
};

struct BalancoSemestral {
    int ano = 0;
    int semestre = 1;  // 1: January to June; 2: July to December
    std::array<ValoresMesSemestral, 6> meses{};
};

// "1" is the first half; any other text the second.
int SemestreDoTexto(const QString& texto);
// The year typed, when it is a whole number a date can carry.
std::optional<int> AnoDoTexto(const QString& texto);
// The month names of the half, in capitals ("JANEIRO" ... or "JULHO" ...).
std::array<QString, 6> MesesDoSemestre(int semestre);
// A colour number as the workbook's colour: red + 256 green + 65536 blue.
QColor CorPlanilha(int numero);

// The half's amounts of the posted sales (`lancado` 'S'); a month without sales gives zeros.
// Raises on a database error.
BalancoSemestral ConsultarBalancoSemestral(QSqlDatabase db, int ano, int semestre, FiltroCupomSemestral filtro);

// "VisaoSemestral_<ano>_<semestre>.xlsx".
QString NomeArquivoBalancoSemestral(int ano, int semestre);
// Writes the workbook (in place when whole); raises Exception with the message to show.
void GravarBalancoSemestral(const BalancoSemestral& b, const QString& arquivo);

}  // namespace exchange
