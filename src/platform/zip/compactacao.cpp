#include "platform/zip/compactacao.h"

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
        if (erro) *erro = QStringLiteral("não foi possível criar %1").arg(zip);
        return false;
    }
    for (const QString& a : arquivos) {
        zip_source_t* s = zip_source_file(z, QFile::encodeName(a).constData(), 0, -1);
        const QByteArray nome = QFileInfo(a).fileName().toUtf8();
        zip_int64_t i = s ? zip_file_add(z, nome.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            if (erro) *erro = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z) != 0) {
        if (erro) *erro = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return false;
    }
    return true;
}

}  // namespace UFuncoesGerais
