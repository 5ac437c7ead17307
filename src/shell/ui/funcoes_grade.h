#pragma once
// Grid layouts kept under a name (in the settings store, or in name + ".ini" of the data folder)
// and the export of a grid to an .xlsx workbook.

#include <QString>

#include <functional>

class TGrade;

namespace funcoes {

// Column order, widths, visibility, sort, filters, summaries, grouping and the filter row and footer.
bool GravaConfiguracoesGrid(const TGrade& grade, const QString& nome, bool registro);
// A stored column the grid no longer has is skipped; a name never stored changes nothing.
bool RestauraConfiguracoesGrid(TGrade& grade, const QString& nome, bool registro);

// Asks for the file ("Exportar Dados"), writes every row the grid shows (in its order, visible
// columns in their order, captions as headers, numbers and dates as such in the column's format;
// grouped, each group's heading above its rows with every group expanded) and offers to open it.
bool ExportarGridXLSX(const TGrade& grade);
// The writing alone; false with the reason.
bool GravarGradeXLSX(const TGrade& grade, const QString& arquivo, QString* erro);

// Replaceable for tests: the save dialog (answers the path, "" when cancelled) and the opening of
// the written file with the desktop's program.
extern std::function<QString()> gEscolherArquivoXLSX;
extern std::function<void(const QString&)> gAbrirArquivo;

}  // namespace funcoes
