/*
 * Unpacks a zip of schemas into a temporary sibling of the target folder and then exchanges the
 * two folders by rename. ExtrairEsquemas owns the temporary folder and the swap.
 * extrairTudoEsquemas walks the archive twice, first to vet names, links and sizes, then to write
 * through extrairEntradaEsquemas. Failures travel back as false plus a text in `erro`, which the
 * helpers write to without checking the pointer, so ExtrairEsquemas makes sure it is set before
 * calling them.
 */
#include "invoicing/config/tabelas/esquemas.h"

#include "platform/gravacao_inteira.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace fiscalconfig {

namespace {

// Lets a unique_ptr release the archive on each return path. zip_discard closes it without trying
// to write changes back, which suits an archive opened read-only.
struct FechaZipEsquemas {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// An entry name that stays inside the folder: relative, no "..", no drive or back-slash paths.
bool nomeSeguroEsquemas(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char(':')))
        return false;
    // Whole path parts are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const QString& parte : nome.split(QLatin1Char('/')))
        if (parte == QLatin1String("..")) return false;
    return true;
}

bool linkEsquemas(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &atributos) != 0) return false;
    // For entries made under Unix the upper 16 bits of the attributes hold the file mode. With
    // 0xA1FF0000 the shift gives 0xA1FF, octal 120777, and the S_IFMT mask leaves 120000, which is
    // S_IFLNK.
    return sistema == ZIP_OPSYS_UNIX && ((atributos >> 16) & S_IFMT) == S_IFLNK;
}

bool extrairEntradaEsquemas(zip_t* z, zip_uint64_t i, const QString& destino, qint64 tamanho, QString* erro)
{
    QFile saida(destino);
    // An archive may list "a/b.xsd" with no entry for "a/", so the parent folders are created here
    // as well.
    if (!QFileInfo(destino).dir().mkpath(QStringLiteral(".")) || !saida.open(QIODevice::WriteOnly)) {
        *erro = platform::MensagemNaoGravado(destino);
        return false;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z, i, 0), zip_fclose);
    if (!f) {
        *erro = QString::fromUtf8(zip_strerror(z));
        return false;
    }
    char bloco[64 * 1024];
    qint64 lidos = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), bloco, sizeof bloco);
        if (n < 0) {
            *erro = QStringLiteral("Arquivo de atualização corrompido.");
            return false;
        }
        if (n == 0) break;
        lidos += n;
        // the declared size is what the entry may hold, whatever the compressed stream says
        if (lidos > tamanho) {
            *erro = QStringLiteral("Arquivo de atualização corrompido.");
            return false;
        }
        // a disk that cannot take the entry is no damaged update
        if (saida.write(bloco, n) != n) {
            *erro = platform::MensagemNaoGravado(destino);
            return false;
        }
    }
    // QFile buffers its writes, so a full disk may show only when the buffer is emptied. Flushing
    // here lets that failure reach the caller, since the destructor has no way to report it.
    if (!saida.flush()) {
        *erro = platform::MensagemNaoGravado(destino);
        return false;
    }
    return true;
}

bool extrairTudoEsquemas(const QString& arquivoZip, const QString& pasta, QString* erro)
{
    int codigo = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks on opening, so an archive that
    // fails them stops here with nothing extracted.
    std::unique_ptr<zip_t, FechaZipEsquemas> z(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo));
    if (!z) {
        *erro = QStringLiteral("Arquivo de atualização inválido.");
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    if (n <= 0) {
        *erro = QStringLiteral("Arquivo de atualização vazio.");
        return false;
    }
    // every entry is checked before anything is written
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            *erro = QStringLiteral("Arquivo de atualização inválido.");
            return false;
        }
        const QString nome = QString::fromUtf8(st.name);
        if (!nomeSeguroEsquemas(nome) || linkEsquemas(z.get(), static_cast<zip_uint64_t>(i))) {
            *erro = QStringLiteral("Arquivo de atualização recusado: entrada não permitida \"%1\".").arg(nome);
            return false;
        }
        // `total` includes the current entry before both limits are tested, and reaching a limit
        // exactly is allowed. With entries of 64 MiB, the eighth brings the total to 512 MiB and
        // passes; a ninth is refused.
        total += static_cast<qint64>(st.size);
        if (static_cast<qint64>(st.size) > kMaximoEntradaEsquemas || total > kMaximoPacoteEsquemas) {
            *erro = QStringLiteral("Arquivo de atualização recusado: \"%1\" excede o tamanho permitido.").arg(nome);
            return false;
        }
    }
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st);
        const QString nome = QString::fromUtf8(st.name);
        const QString destino = pasta + QLatin1Char('/') + nome;
        // Zip marks a folder entry by a trailing slash; it has no content to extract.
        if (nome.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(destino)) {
                *erro = QStringLiteral("Não foi possível criar %1").arg(destino);
                return false;
            }
            continue;
        }
        if (!extrairEntradaEsquemas(z.get(), static_cast<zip_uint64_t>(i), destino, static_cast<qint64>(st.size), erro)) return false;
    }
    return true;
}

}  // namespace

bool ExtrairEsquemas(const QString& arquivoZip, const QString& pastaDestino, QString* erro)
{
    QString semErro;
    // Callers may pass null for `erro`; the local string then takes the messages.
    if (!erro) erro = &semErro;
    // cleanPath drops a trailing slash. With "/x/esq/" kept as it is, the suffixes added below
    // would name something inside the target and not a folder beside it.
    const QString alvo = QDir::cleanPath(QFileInfo(pastaDestino).absoluteFilePath());
    // Each update works in folders of its own beside the target: the NFC-e schema folder may be
    // one that several stations share, and one station's update must not empty another's under way.
    QDir().mkpath(QFileInfo(alvo).absolutePath());
    QTemporaryDir temporaria(alvo + QStringLiteral(".nova-XXXXXX"));
    if (!temporaria.isValid()) {
        *erro = QStringLiteral("Não foi possível criar a pasta temporária ao lado de %1").arg(alvo);
        return false;
    }
    const QString nova = temporaria.path();
    // Reuses the random part of the temporary name, so "esq.nova-Ab12Cd" gives
    // "esq.antiga-Ab12Cd". The last '-' section is taken because the target's own name may contain
    // dashes.
    const QString antiga = alvo + QStringLiteral(".antiga-") + QFileInfo(nova).fileName().section(u'-', -1);
    // On this return, and on the later failures, the destructor of `temporaria` deletes whatever
    // was unpacked.
    if (!extrairTudoEsquemas(arquivoZip, nova, erro)) return false;
    const bool havia = QFileInfo::exists(alvo);
    if (havia && !QDir().rename(alvo, antiga)) {
        *erro = QStringLiteral("Não foi possível substituir %1").arg(alvo);
        return false;
    }
    if (!QDir().rename(nova, alvo)) {
        // The old folder was already moved away, so it is put back under the target name before
        // the failure is reported.
        if (havia) QDir().rename(antiga, alvo);
        *erro = QStringLiteral("Não foi possível substituir %1").arg(alvo);
        return false;
    }
    // The old folder goes only once the new one stands under the target name. By then nothing is
    // left at the temporary path for `temporaria` to remove.
    QDir(antiga).removeRecursively();
    return true;
}

}  // namespace fiscalconfig
