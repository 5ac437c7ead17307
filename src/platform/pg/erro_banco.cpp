/*
 * Builds and throws EDatabaseError from a QSqlError, and classifies a caught one by its SQLSTATE,
 * message or context.
 */
#include "platform/pg/erro_banco.h"

#include <QRegularExpression>
#include <QSqlError>

QString EDatabaseError::TabelaDisputada() const
{
    static const QRegularExpression kRelacao(QStringLiteral("relation \"([^\"]+)\""));
    // The first quoted relation wins; an unset context matches nothing and yields an empty name.
    const auto m = kRelacao.match(m_contexto);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool EDatabaseError::IsConnectionLost() const
{
    if (m_sqlState.startsWith(QLatin1String("08")) || m_sqlState == QLatin1String("57P01"))
        return true;
    // The text is searched because a dropped socket may leave no SQLSTATE.
    const QString m = Message().toLower();
    return m.contains(QLatin1String("server closed the connection")) ||
           m.contains(QLatin1String("no connection to the server")) ||
           m.contains(QLatin1String("connection to server")) || m.contains(QLatin1String("terminating connection"));
}

void EDatabaseError::Lancar(const QSqlError& e, const QString& contexto)
{
    QString msg = e.databaseText().trimmed();
    if (msg.isEmpty()) msg = e.text().trimmed();
    if (!e.driverText().isEmpty() && msg.isEmpty()) msg = e.driverText();
    if (!contexto.isEmpty() && msg.isEmpty()) msg = contexto;
    // contexto serves only as fallback message; m_contexto stays empty until DefinirContexto is
    // called.
    throw EDatabaseError(msg, e.nativeErrorCode());
}
