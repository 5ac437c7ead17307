#pragma once
// The test process's resident memory peak (VmHWM of /proc/self/status), in kB, and its reset to the
// size in use, so a test can tell what one call cost at its peak.
#include <QByteArray>
#include <QFile>

#include <cstdio>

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

// Runs fn with the peak reset first and prints what it cost at its peak ("<oque>: pico de memória
// N kB (+D kB)"); returns D, the growth over the memory in use before (over the earlier peak where
// the kernel does not reset it, which the line then says).
template <class Fn>
long PicoDe(const char* oque, Fn&& fn)
{
    const bool zerado = ZerarPicoMemoria();
    const long antes = PicoMemoriaKb();
    fn();
    const long depois = PicoMemoriaKb();
    std::printf("%s: pico de memória %ld kB (+%ld kB%s)\n", oque, depois, depois - antes,
                zerado ? "" : ", o pico anterior não pôde ser zerado");
    return depois - antes;
}

}  // namespace qvrtest
