#include "fiscal/sat/textoxml.h"

#include "platform/cp1252.h"
#include "platform/exception.h"
#include "platform/gravacao_inteira.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace satxml {

namespace {

QByteArray encodingDeclarado(const QByteArray &xml)
{
    if (!xml.startsWith("<?xml"))
        return {};
    const qsizetype fim = xml.indexOf("?>");
    if (fim < 0)
        return {};
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(xml.left(fim)));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

bool utf8Valido(const QByteArray &b)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)d.decode(b).operator QString();
    return !d.hasError();
}

} // namespace

bool DeclaraUTF8(const QByteArray &xml)
{
    const QByteArray inicio = xml.left(50).toLower();
    const qsizetype e = inicio.indexOf("encoding");
    return e >= 0 && inicio.indexOf("utf-8", e) > e;
}

QString Decodificar(const QByteArray &bytes)
{
    QByteArray xml = bytes;
    if (xml.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(xml.mid(3));
    const QByteArray enc = encodingDeclarado(xml);
    if (enc == "utf-8" || enc == "utf8")
        return QString::fromUtf8(xml);
    if (enc.isEmpty())
        return utf8Valido(xml) ? QString::fromUtf8(xml) : Cp1252::decode(xml);
    if (enc == "windows-1252" || enc == "cp1252" || enc == "iso-8859-1" || enc == "latin1")
        return Cp1252::decode(xml);
    QStringDecoder d(enc.constData());
    if (d.isValid())
        return d.decode(xml);
    return Cp1252::decode(xml);
}

QString RemoverDeclaracao(QString xml)
{
    // taken off in place: a large document is not copied again
    if (!xml.startsWith(QLatin1String("<?xml")))
        return xml;
    const qsizetype fim = xml.indexOf(QLatin1String("?>"));
    if (fim < 0)
        return xml;
    qsizetype i = fim + 2;
    while (i < xml.size() && xml[i].unicode() <= 32)
        ++i;
    xml.remove(0, i);
    return xml;
}

QByteArray ComDeclaracaoUTF8(const QString &xml)
{
    return kDeclaracaoUTF8 + RemoverDeclaracao(xml).toUtf8();
}

QByteArray NormalizarUTF8(const QByteArray &xml) { return ComDeclaracaoUTF8(Decodificar(xml)); }

QString TextoSemDeclaracao(const QByteArray &xml) { return RemoverDeclaracao(Decodificar(xml)); }

QByteArray LerArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    return f.readAll();
}

void GravarArquivo(const QString &arquivo, const QByteArray &dados)
{
    if (dados.isEmpty())
        return;
    // whole or not at all: a coupon's XML the disk cut short is never left as the coupon's file
    if (!platform::GravarInteiro(arquivo, dados))
        throw Exception(platform::MensagemNaoGravado(arquivo));
}

} // namespace satxml
