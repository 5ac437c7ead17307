#pragma once
// One member of a zip file (a workbook's sheet, strings or styles) as text, for the tests that read
// back what the program wrote. The test program links libzip.

#include <QByteArray>
#include <QString>

#include <zip.h>

namespace qvrtest {

inline QString lerDoZip(const QString& zip, const QString& membro)
{
    int erro = 0;
    zip_t* z = zip_open(zip.toUtf8().constData(), ZIP_RDONLY, &erro);
    if (!z) return {};
    QByteArray dados;
    zip_stat_t st;
    if (zip_stat(z, membro.toUtf8().constData(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, membro.toUtf8().constData(), 0)) {
            dados.resize(qsizetype(st.size));
            zip_fread(f, dados.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return QString::fromUtf8(dados);
}

}  // namespace qvrtest
