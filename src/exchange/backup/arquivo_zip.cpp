/*
 * Packs a dump into a one-entry zip, takes it back out, and copies files with a check of the
 * result. Archives and copies are written beside their target under a ".parcial" name and renamed
 * at the end, so a run cut short leaves the temporary name behind, not a half-written target.
 * Extraction writes straight to its target, but judges the declared sizes first and removes the
 * file when it fails. The functions that take erro accept null there.
 */
#include "exchange/backup/arquivo_zip.h"

#include "platform/gravacao_inteira.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <zip.h>
#include <zlib.h>

namespace exchange {

namespace {
// libzip's reasons in the program's words: its own texts are English.
struct MotivoZip {
    int codigo;
    const char* texto;
};
// Searched from the top by erroZip; a code left out of the table still reaches the user as a
// number. The texts are UTF-8 literals, hence fromUtf8 on the way out.
constexpr MotivoZip kMotivosZip[] = {
    {ZIP_ER_MULTIDISK, "arquivos compactados em vários volumes não são aceitos"},
    {ZIP_ER_RENAME, "o arquivo temporário não pôde ser renomeado"},
    {ZIP_ER_CLOSE, "o arquivo compactado não pôde ser fechado"},
    {ZIP_ER_SEEK, "erro ao posicionar no arquivo"},
    {ZIP_ER_READ, "erro de leitura"},
    {ZIP_ER_WRITE, "erro de gravação"},
    {ZIP_ER_CRC, "a conferência (CRC) dos dados falhou"},
    {ZIP_ER_NOENT, "o arquivo não existe"},
    {ZIP_ER_EXISTS, "o arquivo já existe"},
    {ZIP_ER_OPEN, "o arquivo não pôde ser aberto"},
    {ZIP_ER_TMPOPEN, "o arquivo temporário não pôde ser criado"},
    {ZIP_ER_ZLIB, "os dados compactados estão danificados"},
    {ZIP_ER_MEMORY, "memória insuficiente"},
    {ZIP_ER_COMPNOTSUPP, "o método de compactação não é aceito"},
    {ZIP_ER_EOF, "o arquivo termina antes do esperado"},
    {ZIP_ER_NOZIP, "não é um arquivo zip (cortado ou de outro formato)"},
    {ZIP_ER_INCONS, "o arquivo zip está inconsistente (cortado ou danificado)"},
    {ZIP_ER_ENCRNOTSUPP, "o arquivo está criptografado"},
    {ZIP_ER_NOPASSWD, "o arquivo está protegido por senha"},
    {ZIP_ER_WRONGPASSWD, "o arquivo está protegido por senha"},
    {ZIP_ER_COMPRESSED_DATA, "os dados compactados estão danificados"},
};
QString erroZip(zip_error_t* e)
{
    // Only libzip's own code is looked up; a system errno held in the same zip_error_t is not
    // shown.
    const int codigo = zip_error_code_zip(e);
    for (const MotivoZip& m : kMotivosZip)
        if (m.codigo == codigo) return QString::fromUtf8(m.texto);
    return QStringLiteral("erro %1 da biblioteca de compactação").arg(codigo);
}
// The temporary name sits in the target's folder, so the final rename stays within one file
// system: "/b/x.zip" is written as "/b/x.zip.parcial".
QString parcial(const QString& destino) { return destino + QStringLiteral(".parcial"); }

// Opens an archive; null with *erro (the message given, then libzip's reason) when it cannot.
zip_t* abrirZip(const QString& arquivo, int modo, const QString& mensagem, QString* erro)
{
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), modo, &codigo);
    if (z) return z;
    // A failed zip_open gives no archive to ask, just the int code. Wrapping it in a zip_error_t
    // lets erroZip serve both cases.
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    if (erro) *erro = mensagem + QStringLiteral(": ") + erroZip(&e);
    zip_error_fini(&e);
    return nullptr;
}

QString naoIntegro(const QString& arquivo) { return QStringLiteral("O arquivo %1 não é um arquivo compactado íntegro").arg(arquivo); }
}  // namespace

QString MotivoEntradaRecusada(quint64 tamanho, quint64 compactado, const QString& pastaDestino)
{
    // Binary megabytes with one decimal and a decimal comma: 1572864 bytes become "1,5".
    auto mb = [](quint64 b) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(b) / (1024.0 * 1024.0), 'f', 1); };
    // Zero compressed bytes are tested first, as they would divide by zero. The division drops the
    // fraction: 150 MB out of 1 MB gives 150 and is refused, while a ratio of 100.9 gives 100 and
    // passes. Entries of up to 1 MiB skip this test whatever their ratio.
    if (tamanho > kTamanhoMinimoRazao && (compactado == 0 || tamanho / compactado > kRazaoMaximaCompactacao))
        return QStringLiteral("ele se expandiria de %1 MB para %2 MB, mais do que um backup do sistema se expande.")
            .arg(mb(compactado), mb(tamanho));
    // Space is compared only when the volume can be queried: a folder that does not exist gives an
    // invalid QStorageInfo, and a negative count cast to quint64 would look like endless room.
    const QStorageInfo disco(pastaDestino);
    if (disco.isValid() && disco.bytesAvailable() >= 0 && tamanho > quint64(disco.bytesAvailable()))
        return QStringLiteral("ele ocupa %1 MB descompactado e há apenas %2 MB livres em %3.")
            .arg(mb(tamanho), mb(quint64(disco.bytesAvailable())), pastaDestino);
    return {};
}

bool ApenasDono(QFile& arquivo) { return arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner); }

// An existing file is emptied. The mode is set while the file holds nothing, before a tool puts
// data in it.
bool CriarApenasDono(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && ApenasDono(f);
}

// mkpath also succeeds for a folder that exists, so its mode is set again on each call. The
// execute bit is what lets the owner enter the folder.
bool PastaApenasDono(const QString& pasta)
{
    return QDir().mkpath(pasta) &&
           QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool CompactarArquivo(const QString& origem, const QString& nomeEntrada, const QString& destino, QString* erro)
{
    const QString tmp = parcial(destino);
    // Clears what an interrupted run may have left under the temporary name.
    QFile::remove(tmp);
    if (!QFileInfo(origem).isFile()) {
        if (erro) *erro = QStringLiteral("O arquivo %1 não existe.").arg(origem);
        return false;
    }
    zip_t* z = abrirZip(tmp, ZIP_CREATE | ZIP_TRUNCATE, QStringLiteral("Não foi possível criar o arquivo %1").arg(destino), erro);
    if (!z) return false;
    bool ok = false;
    // This only records the path: libzip reads origem during zip_close, so the file must stay in
    // place until then. Start 0 and length -1 mean the whole file.
    zip_source_t* s = zip_source_file(z, QFile::encodeName(origem).constData(), 0, -1);
    if (s) {
        const zip_int64_t i = zip_file_add(z, nomeEntrada.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // A successful zip_file_add hands the source over to the archive; after a failed one it
        // still belongs to this function.
        if (i < 0) zip_source_free(s);
        else ok = zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 6) == 0;
    }
    if (!ok) {
        // The error lives inside z, so its text is taken before zip_discard frees it.
        if (erro) *erro = QStringLiteral("Não foi possível compactar o backup: %1").arg(erroZip(zip_get_error(z)));
        zip_discard(z);
        QFile::remove(tmp);
        return false;
    }
    // the data is written here: a full disk shows now
    if (zip_close(z) != 0) {
        // A failed zip_close leaves z open, so it can still be asked for the reason and must then
        // be discarded.
        if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, erroZip(zip_get_error(z)));
        zip_discard(z);
        QFile::remove(tmp);
        return false;
    }
    // QFile::rename does not replace an existing file, hence the removal first. The mode is
    // narrowed under the temporary name, so the archive takes its final name already owner-only.
    QFile::remove(destino);
    if (!QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner) || !QFile::rename(tmp, destino)) {
        if (erro) *erro = QStringLiteral("Não foi possível renomear o arquivo %1.").arg(tmp);
        QFile::remove(tmp);
        return false;
    }
    return true;
}

std::optional<QStringList> EntradasZip(const QString& arquivo, QString* erro)
{
    zip_t* z = abrirZip(arquivo, ZIP_RDONLY | ZIP_CHECKCONS, naoIntegro(arquivo), erro);
    if (!z) return std::nullopt;
    QStringList nomes;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) nomes << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    // Nothing was changed, so the archive is dropped without a write-back; the names are already
    // copied into QStrings.
    zip_discard(z);
    return nomes;
}

bool ExtrairEntradaUnica(const QString& arquivo, const QString& destino, QString* erro)
{
    zip_t* z = abrirZip(arquivo, ZIP_RDONLY | ZIP_CHECKCONS, naoIntegro(arquivo), erro);
    if (!z) return false;
    // Common exit for failures once the archive is open: it closes z and removes destino, whether
    // or not this call had written to it.
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        zip_discard(z);
        QFile::remove(destino);
        return false;
    };
    if (zip_get_num_entries(z, 0) != 1)
        return falha(QStringLiteral("O arquivo %1 deveria conter um único backup.").arg(arquivo));
    // The sizes the directory declares are judged before a byte is written: a small archive that
    // would fill the disk (a zip bomb) is refused at once, and the extraction never passes them.
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip flags in valid which fields it filled; a size without its flag is no value to judge.
    if (zip_stat_index(z, 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        return falha(naoIntegro(arquivo));
    if (const QString m = MotivoEntradaRecusada(st.size, st.comp_size, QFileInfo(destino).absolutePath()); !m.isEmpty())
        return falha(QStringLiteral("O arquivo %1 foi recusado: %2").arg(arquivo, m));
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    if (!f) return falha(QStringLiteral("O backup de %1 não pôde ser lido: %2").arg(arquivo, erroZip(zip_get_error(z))));
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || !ApenasDono(saida)) {
        zip_fclose(f);
        return falha(platform::MensagemNaoGravado(destino));
    }
    char buf[1 << 16];
    zip_int64_t lidos;
    // Two flags keep the causes apart: ok falls when the archive is at fault, gravado when the
    // disk is, and each leads to its own message.
    bool ok = true, gravado = true;
    zip_uint64_t total = 0;
    while ((lidos = zip_fread(f, buf, sizeof buf)) > 0) {
        total += zip_uint64_t(lidos);
        // Tested before the write, so no more than the declared size reaches the disk. With 100000
        // declared and full blocks coming, the second read makes 131072 and stops the loop with
        // 65536 bytes written.
        if (total > st.size) {
            ok = false;
            break;
        }
        if (saida.write(buf, lidos) != lidos) {
            gravado = false;
            break;
        }
    }
    // a negative read is a CRC or data error of the entry
    if (lidos < 0) ok = false;
    zip_fclose(f);
    // Buffered bytes may fail only now, so the flush counts as part of the writing.
    gravado = gravado && saida.flush();
    saida.close();
    // a disk that cannot take the dump is no damaged backup: the backup is fine, the room is not
    if (ok && (!gravado || saida.error() != QFile::NoError)) return falha(platform::MensagemNaoGravado(destino));
    if (!ok) return falha(QStringLiteral("O backup de %1 está danificado ou incompleto.").arg(arquivo));
    zip_discard(z);
    return true;
}

std::optional<Impressao> ImpressaoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    Impressao r;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray buf;
    while (!(buf = f.read(1 << 16)).isEmpty()) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buf.constData()), static_cast<uInt>(buf.size()));
        r.tamanho += buf.size();
    }
    // read returns an empty array both at the end and on an error; without this test a file read
    // halfway would get a valid-looking size and CRC.
    if (f.error() != QFile::NoError) return std::nullopt;
    r.crc = static_cast<uint32_t>(crc);
    return r;
}

bool CopiarConferindo(const QString& origem, const QString& destino, QString* erro)
{
    const QString tmp = parcial(destino);
    QFile::remove(tmp);
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        QFile::remove(tmp);
        return false;
    };
    QFile in(origem);
    if (!in.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("Não foi possível ler o arquivo %1. Verifique se ele existe.").arg(origem));
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !ApenasDono(out)) return falha(platform::MensagemNaoGravado(destino));
    QByteArray buf;
    while (!(buf = in.read(1 << 20)).isEmpty())
        if (out.write(buf) != buf.size()) {
            out.close();
            return falha(platform::MensagemNaoGravado(destino));
        }
    if (!out.flush()) return falha(platform::MensagemNaoGravado(destino));
    out.close();
    // Both files are read again from the start, after out is closed, so the comparison covers what
    // was stored and not the buffers just written.
    const auto a = ImpressaoArquivo(origem);
    const auto b = ImpressaoArquivo(tmp);
    if (!a || !b || !(*a == *b)) return falha(QStringLiteral("A cópia em %1 não confere com o original.").arg(destino));
    // The old copy goes only after the new one has matched; the rename would not replace it.
    QFile::remove(destino);
    if (!QFile::rename(tmp, destino)) return falha(QStringLiteral("Não foi possível renomear a cópia em %1.").arg(destino));
    return true;
}

}  // namespace exchange
