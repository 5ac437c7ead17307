#pragma once
// The short run of the test command (QVR_BENCH_CURTO set): every bench once, on a fresh database where
// it needs one, with little data, to show that it still runs end to end. Its figures mean nothing and
// no aim is judged: only an error fails it.

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

namespace qvrbench {

inline bool Curto() { return qEnvironmentVariableIsSet("QVR_BENCH_CURTO"); }
// `normal`, or `curto` in the short run.
inline int Curto(int normal, int curto) { return Curto() ? curto : normal; }
// The sizes a bench walks, or the short run's.
inline std::vector<int> Curto(std::initializer_list<int> normal, std::initializer_list<int> curto)
{
    return Curto() ? std::vector<int>(curto) : std::vector<int>(normal);
}
// The exit status of a bench whose speed aim was missed (each figure printed beside its aim): a code
// of its own, which no failure to run and no wrong result takes (those exit 1, or 2 for a set-up that
// could not be done), so whoever runs the bench tells a slow run from a broken one.
inline constexpr int kMetaNaoCumprida = 3;
// The exit status of a bench that judged its aims: 0 when they were met, or in the short run, which
// judges none; kMetaNaoCumprida otherwise.
inline int StatusDasMetas(bool metasCumpridas) { return metasCumpridas || Curto() ? 0 : kMetaNaoCumprida; }

// The machine's load average (1, 5 and 15 minutes) as /proc/loadavg gives it: figures of a shared
// machine are read beside it.
inline QString CargaDaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> campos = f.readAll().simplified().split(' ');
    return campos.size() >= 3 ? QString::fromLatin1(campos[0] + ' ' + campos[1] + ' ' + campos[2]) : QStringLiteral("?");
}

}  // namespace qvrbench
