#pragma once
// The TXT interchange layout (unit pcnLayoutTXT): the record templates of the NF-e versions 1.10,
// 2.00, 3.10 and 4.00.

#include <QString>
#include <QStringList>

// The layout text of a version ("4.00"; compared exactly): every template upper-cased (ASCII letters
// only) and ended by LF CR; empty for any other text.
QString CarregarLayoutTXT(const QString &versao);

// The templates of the layout text, one per entry (split at CR, LF or CR LF, empty entries dropped).
QStringList LinhasLayoutTXT(const QString &versao);

// Installs the layout as the NF-e writer's TXT table (its GerarTXTSimultaneamente option). Idempotent.
void RegistrarLayoutTXTNoEscritor();
