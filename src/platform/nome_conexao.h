#pragma once
// The name every connection of the program gives the server (application_name): the station and the
// process, so that a tool that needs the database alone (the restore) tells this program's own
// connections from another station's and can name that station. ASCII only: the server keeps no other.

#include <QRegularExpression>
#include <QString>

namespace platform {

inline QString NomeAplicacaoConexao(int estacao, qint64 pid)
{
    return QStringLiteral("QVR estacao %1 pid %2").arg(estacao).arg(pid);
}

// The station a connection's name carries; -1 when it is not a name of this program's.
inline int EstacaoDaConexao(const QString& nomeAplicacao)
{
    static const QRegularExpression re(QStringLiteral("^QVR estacao (\\d+) pid \\d+$"));
    const QRegularExpressionMatch m = re.match(nomeAplicacao);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace platform
