#include "platform/gravacao_inteira.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <unistd.h>

namespace platform {

bool GravarInteiro(const QString& arquivo, const QByteArray& dados)
{
    const QFileInfo info(arquivo);
    if (info.fileName().isEmpty())
        return false;
    const QString destino = info.isSymLink() ? info.symLinkTarget() : arquivo;
    const QString aoLado =
        destino + u'.' + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".gravando");
    QFile f(aoLado);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    if (QFileInfo::exists(destino))
        f.setPermissions(QFile::permissions(destino));
    bool inteiro = f.write(dados) == dados.size();
    // the data reaches the disk before the name points at it: a delayed allocation that finds no
    // room fails here, not after the file was told saved
    inteiro = inteiro && ::fsync(f.handle()) == 0;
    f.close();
    inteiro = inteiro && f.error() == QFileDevice::NoError && QFileInfo(aoLado).size() == dados.size() &&
              std::rename(QFile::encodeName(aoLado).constData(), QFile::encodeName(destino).constData()) == 0;
    if (!inteiro)
        QFile::remove(aoLado);
    return inteiro;
}

bool TudoNoDisco(QFileDevice& f)
{
    // size() is what the file holds once the buffer went out; pos() how far the writer went
    return f.isOpen() && f.flush() && f.error() == QFileDevice::NoError && f.size() >= f.pos();
}

}  // namespace platform
