#include "banking/core/modelo/pix.h"

#include "platform/virautil.h"

quint16 CrcBRCode(const QByteArray &dados)
{
    quint16 crc = 0xFFFF;
    for (const char ch : dados) {
        crc ^= static_cast<quint16>(static_cast<unsigned char>(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

namespace {

// An id-length-value field; a value past 99 characters sets `erro` (the first one found stays).
QString campo(const char *id, const QString &valor, QString &erro)
{
    if (valor.size() > 99) {
        if (erro.isEmpty()) erro = QStringLiteral("PIX: o campo %1 passa de 99 caracteres").arg(QLatin1String(id));
        return {};
    }
    return QLatin1String(id) + QString::number(valor.size()).rightJustified(2, u'0') + valor;
}

// Names and cities go without accents, as the payload is read by every bank's app.
QString limpo(const QString &texto)
{
    return VIRaUtil::TiraAcentos(texto).trimmed();
}

}  // namespace

QString PixBRCodeDinamico::Montar(QString &erro) const
{
    erro.clear();
    const QString nome = limpo(NomeRecebedor);
    const QString cidade = limpo(CidadeRecebedor);
    QString local = URL.trimmed();
    if (local.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) local = local.mid(8);
    if (nome.isEmpty()) return erro = QStringLiteral("PIX: informe o nome do beneficiário"), QString();
    if (cidade.isEmpty()) return erro = QStringLiteral("PIX: informe a cidade do beneficiário"), QString();
    if (local.isEmpty()) return erro = QStringLiteral("PIX: informe a URL da cobrança"), QString();
    if (nome.size() > 25) return erro = QStringLiteral("PIX: o nome do beneficiário passa de 25 caracteres: \"%1\"").arg(nome), QString();
    if (cidade.size() > 15) return erro = QStringLiteral("PIX: a cidade do beneficiário passa de 15 caracteres: \"%1\"").arg(cidade), QString();
    const QString cep = VIRaUtil::OnlyNumber(CEP);
    if (!CEP.isEmpty() && cep.size() != 8) return erro = QStringLiteral("PIX: CEP inválido: \"%1\"").arg(CEP), QString();
    for (const QChar c : local)
        if (c.unicode() < 33 || c.unicode() > 126)
            return erro = QStringLiteral("PIX: URL da cobrança com caractere inválido: \"%1\"").arg(URL), QString();

    QString p;
    p += campo("00", QStringLiteral("01"), erro);
    p += campo("01", QStringLiteral("12"), erro);
    p += campo("26", campo("00", QStringLiteral("br.gov.bcb.pix"), erro) + campo("25", local, erro), erro);
    p += campo("52", QStringLiteral("0000"), erro);
    p += campo("53", QStringLiteral("986"), erro);
    p += campo("58", QStringLiteral("BR"), erro);
    p += campo("59", nome, erro);
    p += campo("60", cidade, erro);
    if (!cep.isEmpty() && cep != QLatin1String("00000000")) p += campo("61", cep, erro);
    p += campo("62", campo("05", QStringLiteral("***"), erro), erro);
    if (!erro.isEmpty()) return {};
    p += QLatin1String("6304");
    return p + QString::number(CrcBRCode(p.toLatin1()), 16).toUpper().rightJustified(4, u'0');
}

QString PixBRCodeDinamico::Payload() const
{
    QString erro;
    const QString p = Montar(erro);
    if (!erro.isEmpty()) throw Exception(erro);
    return p;
}
