#pragma once
// The barcodes of a PDF as a reader sees them on paper: the page rendered at 300 dpi in grey levels
// (pdftoppm) and read by zbarimg.

#include <QString>

namespace qvrtest {

// Every code read on page `pagina` (0: on every page), one per line: the data alone when `bruto`,
// else "TIPO:dados" as zbarimg prints it. Empty when nothing is read or a tool is missing.
QString CodigosNoPdf(const QString& pdf, int pagina = 1, bool bruto = true);

}  // namespace qvrtest
