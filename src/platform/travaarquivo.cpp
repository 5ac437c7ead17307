#include "platform/travaarquivo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TravaArquivo::TravaArquivo(const QString &caminho) : FNome(QFile::encodeName(caminho)) {}

TravaArquivo::~TravaArquivo()
{
    if (FFd < 0)
        return;
    // removed while still held: whoever opened the old file finds it is no longer under the name
    ::unlink(FNome.constData());
    ::close(FFd);
}

bool TravaArquivo::Tomar()
{
    if (FFd >= 0)
        return true;
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const int fd = ::open(FNome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat a {}, b {};
        if (::fstat(fd, &a) == 0 && ::stat(FNome.constData(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev) {
            FFd = fd;
            const QByteArray quem = QByteArray::number(::getpid()) + '\n' +
                                    QCoreApplication::applicationName().toUtf8() + '\n' +
                                    QSysInfo::machineHostName().toUtf8() + '\n';
            // who holds it is only informative; written over what a former holder left and then cut
            // to its size: a file cut to nothing would have its new bytes pushed to the disk when it
            // is closed (the file system's guard for files rewritten in place)
            if (::pwrite(fd, quem.constData(), size_t(quem.size()), 0) == quem.size())
                (void)!::ftruncate(fd, quem.size());
            return true;
        }
        ::close(fd); // its holder let it go and removed it meanwhile: the name's new file is tried
    }
    return false;
}

bool TravaArquivo::Tomar(int esperaMs)
{
    QElapsedTimer t;
    t.start();
    int pausa = 1;
    for (;;) {
        if (Tomar())
            return true;
        if (t.elapsed() >= esperaMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pausa, std::max<qint64>(1, esperaMs - t.elapsed()))));
        pausa = std::min(pausa * 2, 50);
    }
}

TravaPasta::TravaPasta(const QString &pasta) : FNome(QFile::encodeName(pasta)) {}

TravaPasta::~TravaPasta()
{
    if (FFd >= 0)
        ::close(FFd);
}

bool TravaPasta::Tomar()
{
    if (FFd >= 0)
        return true;
    const int fd = ::open(FNome.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    FFd = fd;
    return true;
}
