#pragma once
// The schema packages: a zip archive extracted into a fresh folder beside the target, checked entry
// by entry (no absolute or "../" paths, no links, nothing oversized), then swapped in whole for the
// target folder. Until the swap the target is untouched: a bad or broken archive leaves the schemas
// in use as they were.

#include <QString>

namespace fiscalconfig {

inline constexpr qint64 kMaximoEntradaEsquemas = 64ll * 1024 * 1024;
inline constexpr qint64 kMaximoPacoteEsquemas = 512ll * 1024 * 1024;

// False with the reason (Portuguese) when the archive was refused or could not be extracted.
bool ExtrairEsquemas(const QString& arquivoZip, const QString& pastaDestino, QString* erro);

}  // namespace fiscalconfig
