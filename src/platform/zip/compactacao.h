#pragma once
// Zip archives written by the program: each file under its bare name (no folder), compressed with
// Deflate; an archive of the same name is replaced. Used by the accountant's XML archive and the
// health agency's messages.

#include <QString>
#include <QStringList>

namespace UFuncoesGerais {

// Packs the files into one archive; false with the reason in `erro` when it could not be written.
bool CompactarArquivos(const QString& zip, const QStringList& arquivos, QString* erro);

}  // namespace UFuncoesGerais
