// AnsiString: a byte string kept apart from QString text.
//
// The fiscal layer holds XML in two forms: native text (QString, as the
// writers produce it) and "UTF-8 bytes held one byte per character", which is what is signed, sent
// and received. AnsiString is the second form: a QByteArray with explicit conversions, so that a
// byte string is never mistaken for text by an implicit conversion.
//
// Conversions:
//   fromText / toText          UTF-8 encode / decode (the normal road between the two forms)
//   fromCp1252 / toCp1252Text  the Windows-1252 code page (platform/cp1252.h), never the locale
//   fromRawChars / toRawChars  each QChar 0..255 is one byte (Delphi's RawByteString held in a
//                              string); characters above 0xFF become '?'
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

class AnsiString {
public:
    AnsiString() = default;
    explicit AnsiString(const QByteArray &bytes) : m_bytes(bytes) {}
    explicit AnsiString(QByteArray &&bytes) : m_bytes(std::move(bytes)) {}
    explicit AnsiString(const char *bytes) : m_bytes(bytes) {}
    AnsiString(const char *bytes, qsizetype size) : m_bytes(bytes, size) {}

    static AnsiString fromText(const QString &text) { return AnsiString(text.toUtf8()); }
    static AnsiString fromCp1252(const QString &text, bool *ok = nullptr);
    static AnsiString fromRawChars(const QString &chars);

    // UTF-8 decode; invalid sequences become U+FFFD.
    QString toText() const { return QString::fromUtf8(m_bytes); }
    QString toCp1252Text() const;
    QString toRawChars() const;

    bool isValidUtf8() const;

    const QByteArray &bytes() const { return m_bytes; }
    QByteArray &bytes() { return m_bytes; }
    const char *constData() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }
    qsizetype length() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    void clear() { m_bytes.clear(); }
    char at(qsizetype i) const { return m_bytes.at(i); }

    AnsiString &append(const AnsiString &other) { m_bytes.append(other.m_bytes); return *this; }
    AnsiString &append(const QByteArray &bytes) { m_bytes.append(bytes); return *this; }
    AnsiString &append(const char *bytes) { m_bytes.append(bytes); return *this; }
    AnsiString &append(char c) { m_bytes.append(c); return *this; }
    AnsiString &operator+=(const AnsiString &other) { return append(other); }

    AnsiString mid(qsizetype pos, qsizetype len = -1) const { return AnsiString(m_bytes.mid(pos, len)); }
    qsizetype indexOf(const QByteArray &what, qsizetype from = 0) const { return m_bytes.indexOf(what, from); }
    bool contains(const QByteArray &what) const { return m_bytes.contains(what); }
    bool startsWith(const QByteArray &what) const { return m_bytes.startsWith(what); }

    friend AnsiString operator+(const AnsiString &a, const AnsiString &b)
    {
        return AnsiString(a.m_bytes + b.m_bytes);
    }
    friend bool operator==(const AnsiString &a, const AnsiString &b) { return a.m_bytes == b.m_bytes; }
    friend bool operator!=(const AnsiString &a, const AnsiString &b) { return a.m_bytes != b.m_bytes; }
    friend bool operator<(const AnsiString &a, const AnsiString &b) { return a.m_bytes < b.m_bytes; }

private:
    QByteArray m_bytes;
};

Q_DECLARE_METATYPE(AnsiString)

// The names the fiscal layer uses for the two roads.
inline AnsiString NativeStringToUTF8(const QString &text) { return AnsiString::fromText(text); }
inline QString UTF8ToNativeString(const AnsiString &bytes) { return bytes.toText(); }
// The system ANSI code page is pinned to Windows-1252.
inline AnsiString NativeStringToAnsi(const QString &text) { return AnsiString::fromCp1252(text); }
inline QString AnsiToNativeString(const AnsiString &bytes) { return bytes.toCp1252Text(); }
