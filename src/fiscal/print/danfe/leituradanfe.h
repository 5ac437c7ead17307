#pragma once
// The fields a DANFE prints, read from an NF-e or nfeProc file (libxml2, no network, no DTD): the
// print program's own reading until the NF-e reader serves it. A file that is not an NF-e, or whose
// key is not 44 digits, is refused with a message that names what is wrong; nothing half-read is
// printed.

#include "fiscal/nfe/model/pcnnfe.h"

#include <QByteArray>
#include <QString>

// False with the message in *erro when the bytes are not an NF-e to print.
bool LerNFeParaImpressao(const QByteArray& xml, TNFe& nfe, QString* erro);
