#pragma once
// The backup's archive: one Deflate entry written under a temporary name and renamed only once it
// is whole, read back as exactly one entry, and files compared by size and CRC-32.

#include <QFile>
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
// An entry that would expand past this ratio (above the minimum size) is not a backup of ours: the
// dump inside is compressed already and barely shrinks again.
inline constexpr quint64 kRazaoMaximaCompactacao = 100;
inline constexpr quint64 kTamanhoMinimoRazao = 1024 * 1024;
// Why an entry of these declared sizes is not extracted into the folder (ratio, free space); empty
// when it may be.
QString MotivoEntradaRecusada(quint64 tamanho, quint64 compactado, const QString& pastaDestino);
// Backups and safety dumps hold every customer and password hash of the shop: owner-only files
// (0600) in an owner-only folder (0700, created when missing).
bool ApenasDono(QFile& arquivo);
bool PastaApenasDono(const QString& pasta);
// An empty owner-only file where a tool will write (pg_dump keeps the mode of a file it truncates).
bool CriarApenasDono(const QString& arquivo);
// Extracts the only entry of an archive to `destino`, its CRC checked. False with *erro when the
// archive is not whole, has more or fewer than one entry, its declared sizes are refused
// (MotivoEntradaRecusada, before anything is written), or the entry does not read back intact.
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
