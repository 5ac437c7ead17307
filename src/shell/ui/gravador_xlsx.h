#pragma once
// What the .xlsx writer refused, told as the user reads it and with what to do, and the writing of a
// workbook beside the chosen file until it is whole. Shared by the grid export and the reports' sheets.

#include <QString>

namespace funcoes {

// The first row and column a workbook cannot hold.
constexpr int kLinhasXLSX = 1048576, kColunasXLSX = 16384;

// The writer's own error code (lxw_error) on creating or closing the workbook.
QString MensagemGravadorXLSX(int codigo);
// A cell (0-based) the writer refused with that code: the sheet would be saved without it.
QString MensagemCelulaXLSX(int codigo, int linha, int coluna);
// The cell's name as the workbook shows it ("A1" for 0, 0).
QString CelulaXLSX(int linha, int coluna);

// A workbook that others read is written aside and put in place whole. The name beside `arquivo`
// is this run's own, so that another station writing the same file meanwhile writes its own.
QString ArquivoAoLadoXLSX(const QString& arquivo);
// Puts the file written aside in the place of `arquivo` in one step, replacing the one there.
bool PorNoLugarXLSX(const QString& aoLado, const QString& arquivo);

}  // namespace funcoes
