#include "exchange/sintegra/layout.h"

namespace sintegra {

namespace {

bool pontuacao(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
        return true;
    default:
        return false;
    }
}

// blanks and control characters at both ends
QString aparado(const QString& s)
{
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i).unicode() <= 0x20) ++i;
    while (f > i && s.at(f - 1).unicode() <= 0x20) --f;
    return s.mid(i, f - i);
}

QString texto(const QString& s, int largura)
{
    if (s.size() >= largura) return s.left(largura);
    return s + QString(largura - s.size(), QLatin1Char(' '));
}

QString zeros(const QString& s, int largura)
{
    if (s.size() >= largura) return s;
    return QString(largura - s.size(), QLatin1Char('0')) + s;
}

QString zerosCortado(const QString& s, int largura)
{
    return zeros(s, largura).left(largura);
}

QString digitosDecimais(Decimal d, int casas)
{
    if (d.isNegative()) d = -d;
    QString s = d.round(casas, Decimal::Rounding::HalfUp).toString(casas);
    s.remove(QLatin1Char('.'));
    return s;
}

QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("18991230");
}

QString versaoEan(const Valor& v)
{
    switch (v.inteiro) {
    case 1:
        return QStringLiteral("08");
    case 2:
        return QStringLiteral("12");
    case 3:
        return QStringLiteral("13");
    case 4:
        return QStringLiteral("14");
    default:
        break;
    }
    switch (v.texto.size()) {
    case 8:
        return QStringLiteral("08");
    case 12:
        return QStringLiteral("12");
    case 14:
        return QStringLiteral("14");
    default:
        return QStringLiteral("13");
    }
}

}  // namespace

QString SemPontuacao(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!pontuacao(c)) r += c;
    return r;
}

QString Codificar(Cod cod, int largura, const char* constante, const Valor& v)
{
    switch (cod) {
    case Cod::C:
        return texto(QString::fromUtf8(constante), largura);
    case Cod::X:
        return texto(v.texto, largura);
    case Cod::XT:
        return texto(aparado(v.texto), largura);
    case Cod::XP:
        return texto(SemPontuacao(v.texto), largura);
    case Cod::XPT:
        return texto(aparado(SemPontuacao(v.texto)), largura);
    case Cod::Z:
        return zeros(v.texto, largura);
    case Cod::ZP:
        return zeros(SemPontuacao(v.texto), largura);
    case Cod::ZPL:
        return zerosCortado(SemPontuacao(v.texto), largura);
    case Cod::ZR:
        return zeros(v.texto.right(6), largura);
    case Cod::ZL:
        return zerosCortado(v.texto, largura);
    case Cod::I:
        return zeros(QString::number(v.inteiro), largura);
    case Cod::IL:
        return zerosCortado(QString::number(v.inteiro), largura);
    case Cod::IR:
        return zeros(QString::number(v.inteiro), 6).right(6);
    case Cod::IU:
        return zeros(QString::number(v.inteiro < 0 ? -v.inteiro : v.inteiro), largura);
    case Cod::V2:
        return zeros(digitosDecimais(v.numero, 2), largura);
    case Cod::V3:
        return zeros(digitosDecimais(v.numero, 3), largura);
    case Cod::D:
        return data(v.data);
    case Cod::D0:
        return v.data.isValid() && v.data > QDate(1899, 12, 30) ? data(v.data) : QStringLiteral("00000000");
    case Cod::B:
        return QString(largura, QLatin1Char(' '));
    case Cod::R:
        return v.texto;
    case Cod::T:
        return QString::number(v.inteiro + 1);
    case Cod::N1:
        return QString::number(v.inteiro);
    case Cod::G:
        return versaoEan(v);
    }
    return QString();
}

}  // namespace sintegra
