#include "banking/core/modelo/pix.h"

#include "fiscal/framework/virautil.h"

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

QString campo(const char *id, const QString &valor)
{
    if (valor.size() > 99) throw Exception(QStringLiteral("PIX: o campo %1 passa de 99 caracteres").arg(QLatin1String(id)));
    return QLatin1String(id) + QString::number(valor.size()).rightJustified(2, u'0') + valor;
}

// Names and cities go without accents, as the payload is read by every bank's app.
QString limpo(const QString &texto)
{
    return VIRaUtil::TiraAcentos(texto).trimmed();
}

}  // namespace

QString PixBRCodeDinamico::Payload() const
{
    const QString nome = limpo(NomeRecebedor);
    const QString cidade = limpo(CidadeRecebedor);
    QString local = URL.trimmed();
    if (local.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) local = local.mid(8);
    if (nome.isEmpty()) throw Exception(QStringLiteral("PIX: informe o nome do beneficiário"));
    if (cidade.isEmpty()) throw Exception(QStringLiteral("PIX: informe a cidade do beneficiário"));
    if (local.isEmpty()) throw Exception(QStringLiteral("PIX: informe a URL da cobrança"));
    if (nome.size() > 25) throw Exception(QStringLiteral("PIX: o nome do beneficiário passa de 25 caracteres: \"%1\"").arg(nome));
    if (cidade.size() > 15) throw Exception(QStringLiteral("PIX: a cidade do beneficiário passa de 15 caracteres: \"%1\"").arg(cidade));
    const QString cep = VIRaUtil::OnlyNumber(CEP);
    if (!CEP.isEmpty() && cep.size() != 8) throw Exception(QStringLiteral("PIX: CEP inválido: \"%1\"").arg(CEP));
    for (const QChar c : local)
        if (c.unicode() < 33 || c.unicode() > 126)
            throw Exception(QStringLiteral("PIX: URL da cobrança com caractere inválido: \"%1\"").arg(URL));

    QString p;
    p += campo("00", QStringLiteral("01"));
    p += campo("01", QStringLiteral("12"));
    p += campo("26", campo("00", QStringLiteral("br.gov.bcb.pix")) + campo("25", local));
    p += campo("52", QStringLiteral("0000"));
    p += campo("53", QStringLiteral("986"));
    p += campo("58", QStringLiteral("BR"));
    p += campo("59", nome);
    p += campo("60", cidade);
    if (!cep.isEmpty() && cep != QLatin1String("00000000")) p += campo("61", cep);
    p += campo("62", campo("05", QStringLiteral("***")));
    p += QLatin1String("6304");
    return p + QString::number(CrcBRCode(p.toLatin1()), 16).toUpper().rightJustified(4, u'0');
}
