// Base exception of the platform layer (the run-time "Exception") and the
// conversion error raised when a text cannot be read as a number, date or time.
#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}
    ~Exception() override = default;

    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that cannot be converted to the value asked (Delphi's EConvertError).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index outside 0 .. Count - 1 of a list (Delphi's EListError).
class EListError : public Exception {
public:
    using Exception::Exception;
};
