#pragma once
// The backup's archive: one Deflate entry written under a temporary name and renamed only once it
// is whole, read back as exactly one entry, and files compared by size and CRC-32.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace exchange {

// Writes `destino` holding `origem` as the entry `nomeEntrada`; the archive appears under its name
// only when complete (written as destino + ".parcial" first). False with *erro on failure, leaving
// no file of either name.
bool CompactarArquivo(const QString& origem, const QString& nomeEntrada, const QString& destino, QString* erro);
// The entry names of a zip archive; nullopt (with *erro) when it is not a readable archive.
std::optional<QStringList> EntradasZip(const QString& arquivo, QString* erro);
// Extracts the only entry of an archive to `destino`, its CRC checked. False with *erro when the
// archive is not whole, has more or fewer than one entry, or the entry does not read back intact.
bool ExtrairEntradaUnica(const QString& arquivo, const QString& destino, QString* erro);
// Size and CRC-32 of a file; nullopt when it cannot be read.
struct Impressao {
    qint64 tamanho = 0;
    uint32_t crc = 0;
    bool operator==(const Impressao&) const = default;
};
std::optional<Impressao> ImpressaoArquivo(const QString& arquivo);
// Copies a file: written as destino + ".parcial", compared, renamed. False with *erro (nothing of
// the destination's name left behind) when any of it fails.
bool CopiarConferindo(const QString& origem, const QString& destino, QString* erro);

}  // namespace exchange
