#pragma once
// Text bound for a fixed-width or line-based file another program reads (the scales' item files,
// Sintegra, CNAB remittances, the transfer file): a control character there (a CR LF typed into a
// product's name or recipe, a TAB, a NUL) makes the reader see a false record. Each one becomes a
// blank, one for one, so every field keeps its width and position.

#include <QString>

namespace platform {

// Control characters (C0, DEL, C1) and the line and paragraph separators, each replaced by a blank.
QString SemCaracteresDeControle(const QString& texto);

}  // namespace platform
