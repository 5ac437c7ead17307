#include "platform/zip/compactacao.h"

#include "platform/gravacao_inteira.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace UFuncoesGerais {

bool CompactarArquivos(const QString& zip, const QStringList& arquivos, QString* erro)
{
    QFile::remove(zip);
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z) {
        if (erro) *erro = platform::MensagemNaoGravado(zip);
        return false;
    }
    for (const QString& a : arquivos) {
        // the library reads the members only as it closes: one that is not there is named now
        if (!QFileInfo(a).isFile()) {
            if (erro) *erro = QStringLiteral("Não foi possível ler o arquivo %1 para compactá-lo. Verifique se ele existe.").arg(a);
            zip_discard(z);
            return false;
        }
        zip_source_t* s = zip_source_file(z, QFile::encodeName(a).constData(), 0, -1);
        const QByteArray nome = QFileInfo(a).fileName().toUtf8();
        zip_int64_t i = s ? zip_file_add(z, nome.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            if (erro) *erro = QStringLiteral("Não foi possível ler o arquivo %1 para compactá-lo. Verifique se ele existe.").arg(a);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
    }
    // the members are read and the archive written here: a full disk, or a member gone since,
    // shows now
    if (zip_close(z) != 0) {
        if (erro)
            *erro = zip_error_code_zip(zip_get_error(z)) == ZIP_ER_READ || zip_error_code_zip(zip_get_error(z)) == ZIP_ER_OPEN
                        ? QStringLiteral("Não foi possível ler os arquivos para compactá-los em %1. Verifique se eles existem.").arg(zip)
                        : platform::MensagemNaoGravado(zip);
        zip_discard(z);
        return false;
    }
    return true;
}

}  // namespace UFuncoesGerais
