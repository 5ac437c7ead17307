#pragma once
// The measure the writing and reading benches share: operations per second of the running thread's
// CPU time, what one idle core would take whatever else the machine runs.

#include <QElapsedTimer>

#include <ctime>
#include <functional>

namespace qvrbench {

// CPU time of this thread, in nanoseconds.
inline qint64 CpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Operations per second of this thread's CPU time, run for about `segundos` of wall time (at least
// three runs, after one to warm up).
inline double PorSegundo(double segundos, const std::function<void()> &op)
{
    op();
    QElapsedTimer t;
    t.start();
    const qint64 inicio = CpuNs();
    qint64 n = 0;
    while (t.nsecsElapsed() < qint64(segundos * 1e9) || n < 3) {
        op();
        ++n;
    }
    return double(n) / (double(CpuNs() - inicio) / 1e9);
}

} // namespace qvrbench
