#pragma once
// The database error every area raises and reads: the server's message and its SQLSTATE.

#include "platform/exception.h"

#include <QString>

class QSqlError;

class EDatabaseError : public Exception {
public:
    EDatabaseError(const QString& message, const QString& sqlState = QString())
        : Exception(message), m_sqlState(sqlState) {}
    const QString& SqlState() const { return m_sqlState; }
    // Serialization failure or deadlock: the posting may be tried again.
    bool IsRetryable() const { return m_sqlState == QLatin1String("40001") || m_sqlState == QLatin1String("40P01"); }
    // The connection to the server is gone (class 08, or the driver saw the socket close).
    bool IsConnectionLost() const;
    // Where the server was when it failed (its CONTEXT field: "while updating tuple (0,7) in
    // relation \"clientes\""), when the error came through libpq; empty otherwise.
    const QString& Contexto() const { return m_contexto; }
    void DefinirContexto(const QString& contexto) { m_contexto = contexto; }
    // The table named by that context ("clientes"), empty when none.
    QString TabelaDisputada() const;

    // Throws the error the SQL layer reported: the server's text (else the driver's, else
    // `contexto`) with its SQLSTATE.
    [[noreturn]] static void Lancar(const QSqlError& e, const QString& contexto = QString());

private:
    QString m_sqlState;
    QString m_contexto;
};
