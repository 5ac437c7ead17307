#pragma once
// The first sheet of a workbook, each cell as the text the spreadsheet shows for it (numbers with a
// decimal comma and no grouping, dates as dd/MM/yyyy, booleans VERDADEIRO/FALSO). The kind comes
// from the file's content, not its name: .xlsx (a zip), .xls (a compound document) or text
// separated by ';' or ',' (UTF-8, else Windows-1252 for each line that is not UTF-8; a quoted text
// that never closes is refused, naming its line).

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

class LeitorPlanilha {
public:
    // Reads the file whole; raises Exception with a message naming the file and what is wrong.
    static LeitorPlanilha Abrir(const QString& arquivo);

    // The last used row (1-based; 0 for an empty sheet).
    int UltimaLinha() const { return int(linhas_.size()); }
    // The cell's text, empty when there is none (row and column 1-based).
    QString Celula(int linha, int coluna) const;
    // "xlsx", "xls" or "csv".
    const QString& Tipo() const { return tipo_; }

    // The biggest file read (a workbook of customers or products is far smaller).
    static constexpr qint64 kTamanhoMaximo = 64 * 1024 * 1024;

private:
    std::vector<QStringList> linhas_;
    QString tipo_;
};

// A number as the spreadsheet shows it: the shortest text that reads back as it, decimal comma.
QString TextoNumeroPlanilha(double v);
// A spreadsheet day number (1 = 01/01/1900, the 1900 leap-year slip kept) as dd/MM/yyyy, with the
// time when it has one.
QString TextoDataPlanilha(double serial);

}  // namespace platform
