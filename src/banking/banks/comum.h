#pragma once
// Pieces several bank declarations share.

#include "banking/core/bancoclass.h"

// A CNAB 240 line selector: batch headers and trailers skipped, the title's segment starts a title,
// the listed complement segments fill it, any other segment is unknown (noted and skipped, never read
// as a complement).
SeletorLinha SeletorSegmentos(const QString &titulo, const QString &complementos);
