#include "fiscal/framework/codificacaoxml.h"

#include "platform/ansistring.h"
#include "platform/cp1252.h"
#include "platform/exception.h"

#include <QStringDecoder>

#include <cstring>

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

qsizetype PrimeiroByteInvalidoUtf8(const QByteArray &bytes, qsizetype inicio)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = inicio;
    while (i < n) {
        // plain ASCII, most of a fiscal document, eight bytes at a time
        while (i + 8 <= n) {
            quint64 oito;
            std::memcpy(&oito, b + i, 8);
            if (oito & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int seguintes = 0;
        char32_t v = 0, minimo = 0;
        if ((c & 0xE0) == 0xC0) {
            seguintes = 1;
            v = c & 0x1F;
            minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            seguintes = 2;
            v = c & 0x0F;
            minimo = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            seguintes = 3;
            v = c & 0x07;
            minimo = 0x10000;
        } else {
            return i;
        }
        for (int k = 1; k <= seguintes; ++k) {
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80)
                return i;
            v = (v << 6) | (b[i + k] & 0x3F);
        }
        if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return i;
        i += seguintes + 1;
    }
    return -1;
}

namespace {

[[noreturn]] void recusarBytesInvalidos(const QByteArray &bytes, qsizetype pos, const char *codificacao, const char *fonte)
{
    throw Exception(QStringLiteral("O arquivo não está na codificação %1 que %2: byte inválido 0x%3 na posição %4")
                        .arg(QString::fromLatin1(codificacao), QString::fromUtf8(fonte))
                        .arg(static_cast<unsigned char>(bytes.at(pos)), 2, 16, QLatin1Char('0'))
                        .arg(pos));
}

// The first code unit offset (in bytes from the start) of an unpaired surrogate in UTF-16 text.
qsizetype surrogateSolto(const QByteArray &bytes, bool bigEndian)
{
    const qsizetype n = bytes.size() & ~qsizetype(1);
    auto unidade = [&](qsizetype i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (qsizetype i = 2; i < n; i += 2) {
        const char16_t u = unidade(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= n || unidade(i + 2) < 0xDC00 || unidade(i + 2) > 0xDFFF)
                return i;
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return i;
        }
    }
    return bytes.size() != n ? n : -1;
}

} // namespace

QString DecodificarEstrito(const QByteArray &bytes)
{
    if (bytes.startsWith(kBomUtf8)) {
        const qsizetype p = PrimeiroByteInvalidoUtf8(bytes, 3);
        if (p >= 0)
            recusarBytesInvalidos(bytes, p, "UTF-8", "a marca de ordem de bytes indica");
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool be = bytes.startsWith("\xFE\xFF");
        const qsizetype p = surrogateSolto(bytes, be);
        if (p >= 0)
            recusarBytesInvalidos(bytes, p, "UTF-16", "a marca de ordem de bytes indica");
        return Decodificar(bytes);
    }
    const QByteArray enc = EncodingDeclarado(bytes);
    if (enc.isEmpty()) {
        // no declaration (or none naming an encoding): UTF-8 when valid, else the one-byte code page
        return PrimeiroByteInvalidoUtf8(bytes) < 0 ? QString::fromUtf8(bytes) : Cp1252::decode(bytes);
    }
    if (enc == "utf-8" || enc == "utf8") {
        const qsizetype p = PrimeiroByteInvalidoUtf8(bytes);
        if (p >= 0)
            recusarBytesInvalidos(bytes, p, "UTF-8", "a declaração do XML indica");
        return QString::fromUtf8(bytes);
    }
    if (enc == "us-ascii" || enc == "ascii") {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                recusarBytesInvalidos(bytes, i, "US-ASCII", "a declaração do XML indica");
        return QString::fromLatin1(bytes);
    }
    if (ehLatin(enc))
        return Cp1252::decode(bytes);
    throw Exception(QStringLiteral("Codificação desconhecida na declaração do XML: ") + QString::fromLatin1(enc));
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
