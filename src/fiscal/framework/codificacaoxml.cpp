#include "fiscal/framework/codificacaoxml.h"

#include "platform/ansistring.h"
#include "platform/cp1252.h"

#include <QStringDecoder>

namespace CodificacaoXML {

namespace {

const QByteArray kBomUtf8("\xEF\xBB\xBF");

// [begin, end) of a leading declaration "<?xml ...?>" (after a byte-order mark), or -1.
qsizetype fimDeclaracao(const QByteArray &b, qsizetype inicio)
{
    if (b.mid(inicio, 5) != "<?xml" || b.size() <= inicio + 5)
        return -1;
    const char c = b.at(inicio + 5);
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '?')
        return -1;
    const qsizetype f = b.indexOf("?>", inicio + 5);
    return f < 0 ? -1 : f + 2;
}

// Position and length of the encoding value inside the declaration [inicio, fim).
bool valorEncoding(const QByteArray &b, qsizetype inicio, qsizetype fim, qsizetype &pos, qsizetype &len)
{
    const qsizetype e = b.indexOf("encoding", inicio);
    if (e < 0 || e >= fim)
        return false;
    qsizetype i = e + 8;
    while (i < fim && (b.at(i) == ' ' || b.at(i) == '\t' || b.at(i) == '\r' || b.at(i) == '\n'))
        ++i;
    if (i >= fim || b.at(i) != '=')
        return false;
    ++i;
    while (i < fim && (b.at(i) == ' ' || b.at(i) == '\t' || b.at(i) == '\r' || b.at(i) == '\n'))
        ++i;
    if (i >= fim || (b.at(i) != '"' && b.at(i) != '\''))
        return false;
    const char aspa = b.at(i);
    const qsizetype f = b.indexOf(aspa, i + 1);
    if (f < 0 || f >= fim)
        return false;
    pos = i + 1;
    len = f - pos;
    return true;
}

bool ehLatin(const QByteArray &enc)
{
    return enc == "iso-8859-1" || enc == "iso8859-1" || enc == "latin1" || enc == "latin-1" || enc == "l1"
           || enc == "iso_8859-1" || enc == "windows-1252" || enc == "cp1252" || enc == "us-ascii" || enc == "ascii";
}

QString decodificarComo(const QByteArray &enc, const QByteArray &b, bool &conhecido)
{
    conhecido = true;
    if (enc == "utf-8" || enc == "utf8")
        return QString::fromUtf8(b);
    if (ehLatin(enc))
        return Cp1252::decode(b); // ISO-8859-1 texts in practice are Windows-1252
    if (enc == "utf-16" || enc == "utf-16le" || enc == "utf-16be") {
        QStringDecoder d(enc == "utf-16be" ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        return d(b);
    }
    conhecido = false;
    return QString();
}

} // namespace

QByteArray EncodingDeclarado(const QByteArray &bytes)
{
    const qsizetype inicio = bytes.startsWith(kBomUtf8) ? 3 : 0;
    const qsizetype fim = fimDeclaracao(bytes, inicio);
    qsizetype pos = 0, len = 0;
    if (fim < 0 || !valorEncoding(bytes, inicio, fim, pos, len))
        return QByteArray();
    return bytes.mid(pos, len).trimmed().toLower();
}

QString Decodificar(const QByteArray &bytes)
{
    if (bytes.startsWith(kBomUtf8))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringConverter::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringConverter::Utf16BE);
        return d(bytes.mid(2));
    }
    const QByteArray enc = EncodingDeclarado(bytes);
    if (!enc.isEmpty()) {
        bool conhecido = false;
        const QString t = decodificarComo(enc, bytes, conhecido);
        if (conhecido)
            return t;
    }
    if (AnsiString(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    return Cp1252::decode(bytes);
}

QByteArray NormalizarUTF8(const QByteArray &bytes, bool *tinhaDeclaracao)
{
    QByteArray b;
    bool convertido = false;
    if (bytes.startsWith(kBomUtf8)) {
        b = bytes.mid(3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        b = Decodificar(bytes).toUtf8();
        convertido = true;
    } else {
        b = bytes;
    }
    const qsizetype fim = fimDeclaracao(b, 0);
    if (tinhaDeclaracao)
        *tinhaDeclaracao = fim >= 0;
    if (fim < 0)
        return b;
    qsizetype pos = 0, len = 0;
    if (!valorEncoding(b, 0, fim, pos, len))
        return b; // no encoding named: UTF-8 by the XML rules
    const QByteArray enc = b.mid(pos, len).trimmed().toLower();
    if (enc == "utf-8" || enc == "utf8")
        return b;
    if (!convertido) {
        bool conhecido = false;
        const QString t = decodificarComo(enc, b, conhecido);
        if (!conhecido)
            return b; // left to the parser, which names the encoding it does not know
        b = t.toUtf8();
        // the declaration is ASCII: its offsets hold after the conversion
    }
    b.replace(pos, len, "UTF-8");
    return b;
}

} // namespace CodificacaoXML
