#pragma once
// A file written whole or not at all. The bytes go to a file beside the target, unbuffered so a
// write the disk (or the process's file-size limit) cut short shows in its count, then are synced
// and closed with their errors checked, the size on disk compared, and only then put in place by a
// rename. On any failure the file beside is removed and what stood under the name stays as it was:
// a half file is never left where the shop would take it for the whole one.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform {

// True when `arquivo` now holds exactly `dados`. A symbolic link is written through (its target is
// replaced); an existing file keeps its permissions.
bool GravarInteiro(const QString& arquivo, const QByteArray& dados);

// For a file written in several writes (a save-file committed later): true when every byte written so far
// reached the file. Called before commit(): a buffered write the disk cut short would otherwise be
// committed as success. The device is written from its start onwards.
bool TudoNoDisco(QFileDevice& f);

// What the user is told of a file that could not be written: its name and what to check.
inline QString MensagemNaoGravado(const QString& arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de gravação nela "
                          "e espaço livre no disco.")
        .arg(arquivo);
}

}  // namespace platform
