#pragma once
// The test process's resident memory peak (VmHWM of /proc/self/status), in kB, and its reset to the
// size in use, so a test can tell what one call cost at its peak.
#include <QByteArray>
#include <QFile>

namespace qvrtest {

inline long PicoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// False where the kernel does not reset it: the peak then only grows from the highest so far.
inline bool ZerarPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace qvrtest
