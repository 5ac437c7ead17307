#pragma once
// The process's resident memory from /proc/self/status, for benches that print what a run holds
// beside the size of its data: the peak since the last reset and the memory now, in kB.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <malloc.h>

namespace qvrbench {

// "VmHWM" (the peak since ZerarPico) or "VmRSS" (now), in kB; 0 where the system has no such file.
inline long MemoriaKb(const QByteArray& campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo + ':')) return l.mid(campo.size() + 1).trimmed().split(' ').first().toLong();
    return 0;
}

// Makes the peak the memory now.
inline void ZerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The peak resident memory a call added to what the process held before it, in kB. The heap's free
// pages go back to the system first, so that memory freed by earlier work and used again counts.
template <class F>
long PicoDe(F&& f)
{
    malloc_trim(0);
    ZerarPico();
    const long antes = MemoriaKb("VmRSS");
    f();
    return MemoriaKb("VmHWM") - antes;
}

}  // namespace qvrbench
