#include "shell/principal/parametros/ligacoes.h"

#include "platform/currency.h"

namespace parametros {

namespace {

bool inteiro(int tipo)
{
    return tipo == QMetaType::Int || tipo == QMetaType::UInt || tipo == QMetaType::LongLong ||
           tipo == QMetaType::ULongLong || tipo == QMetaType::Short || tipo == QMetaType::UShort;
}

bool comValores(Controle c) { return c == Controle::Escolha || c == Controle::Bits || c == Controle::Marca; }

QString digitos(const QString& s)
{
    QString r;
    for (const QChar ch : s)
        if (ch.isDigit()) r += ch;
    return r;
}

}  // namespace

const QString kTelefoneIncompleto =
    QStringLiteral("Telefone incompleto: informe o DDD e o número com 8 ou 9 dígitos.");

QString FormatarTelefone(const QString& texto)
{
    const QString d = digitos(texto).left(11);
    if (d.isEmpty()) return {};
    // the hyphen before the last four of a whole number, after the fourth (or fifth) while typing
    const int antesDoHifen = d.size() == 11 ? 5 : 4;
    QString r = QStringLiteral("(") + d.left(2);
    if (d.size() > 2) r += QLatin1Char(')') + d.mid(2, antesDoHifen);
    if (d.size() > 2 + antesDoHifen) r += QLatin1Char('-') + d.mid(2 + antesDoHifen);
    return r;
}

bool TelefoneCompleto(const QString& texto)
{
    const int n = digitos(texto).size();
    return n == 0 || n == 10 || n == 11;
}

QStringList Ligacao::Itens() const
{
    if (!itens || (controle != Controle::Lista && controle != Controle::Escolha && controle != Controle::Bits)) return {};
    QStringList r;
    for (const QString& i : QString::fromUtf8(itens).split(QLatin1Char('|')))
        r << (comValores(controle) ? i.section(QLatin1Char('='), 0, 0) : i);
    return r;
}

QString Ligacao::ValorDaLegenda(const QString& legenda) const
{
    for (const QString& i : QString::fromUtf8(itens).split(QLatin1Char('|')))
        if (i.section(QLatin1Char('='), 0, 0) == legenda) return i.section(QLatin1Char('='), 1);
    return {};
}

QString Ligacao::LegendaDoValor(const QString& valor) const
{
    for (const QString& i : QString::fromUtf8(itens).split(QLatin1Char('|')))
        if (i.section(QLatin1Char('='), 1).compare(valor.trimmed(), Qt::CaseInsensitive) == 0)
            return i.section(QLatin1Char('='), 0, 0);
    return {};
}

bool Marcado(const QVariant& v)
{
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed().toUpper();
    return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
}

bool Mudou(const QVariant& a, const QVariant& b) { return a.isNull() != b.isNull() || a != b; }

bool Mudou(const QVariantMap& a, const QVariantMap& b)
{
    if (a.size() != b.size()) return true;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || Mudou(it.value(), b.value(it.key()))) return true;
    return false;
}

QVariant ParaColuna(const QVariant& v, int tipo)
{
    if (v.isNull()) return v;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() && tipo != QMetaType::QString)
        return QVariant();
    if (inteiro(tipo) && v.typeId() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    return v;
}

QVariant ValorMostrado(const Ligacao& l, const QVariant& v)
{
    switch (l.codificacao) {
    case Codificacao::SimNao:
    case Codificacao::Booleano: return Marcado(v);
    case Codificacao::IN: return v.toString().trimmed().toUpper() == QLatin1String("I");
    case Codificacao::PV: return v.toString().trimmed().toUpper() == QLatin1String("P");
    case Codificacao::Valor:
        if (l.controle == Controle::Marca) {
            const QString primeiro = QString::fromUtf8(l.itens).section(QLatin1Char('|'), 0, 0).section(QLatin1Char('='), 1);
            return !v.isNull() && v.toString().trimmed().compare(primeiro, Qt::CaseInsensitive) == 0;
        }
        return v.isNull() ? QString() : l.LegendaDoValor(v.toString());
    case Codificacao::CodigoDois: {
        const QString codigo = v.toString().left(2);
        for (const QString& i : l.Itens())
            if (!codigo.isEmpty() && i.startsWith(codigo)) return i;
        return QString();
    }
    case Codificacao::Protegido: return QString();
    case Codificacao::Item: return v.isNull() ? QString() : v.toString();
    case Codificacao::Direto: break;
    }
    switch (l.controle) {
    case Controle::Inteiro:
    case Controle::Bits: return v.isNull() || v.toString().isEmpty() ? QVariant() : QVariant(v.toInt());
    case Controle::Valor: return v.isNull() ? QString() : Currency::fromString(v.toString()).toString(2);
    case Controle::Imagem: return v.toByteArray();
    // a stored phone of a whole number shown in its own mask (an older value typed into a mask of
    // the other length is read again); anything else as it stands
    case Controle::Telefone:
        return v.isNull() ? QString() : (TelefoneCompleto(v.toString()) ? FormatarTelefone(v.toString()) : v.toString());
    default: return v.isNull() ? QString() : v.toString();
    }
}

QVariant ValorGravado(const Ligacao& l, const QVariant& valor, int tipo)
{
    switch (l.codificacao) {
    case Codificacao::SimNao: return valor.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case Codificacao::Booleano: return valor.toBool();
    case Codificacao::IN: return valor.toBool() ? QStringLiteral("I") : QStringLiteral("N");
    case Codificacao::PV: return valor.toBool() ? QStringLiteral("P") : QStringLiteral("V");
    case Codificacao::Valor:
        if (l.controle == Controle::Marca) {
            const QString item = QString::fromUtf8(l.itens).section(QLatin1Char('|'), valor.toBool() ? 0 : 1, valor.toBool() ? 0 : 1);
            return ParaColuna(item.section(QLatin1Char('='), 1), tipo);
        }
        return ParaColuna(l.ValorDaLegenda(valor.toString()), tipo);
    case Codificacao::CodigoDois: return valor.toString().left(2);
    case Codificacao::Item: return ParaColuna(valor.toString(), tipo);
    case Codificacao::Protegido: return valor;
    case Codificacao::Direto: break;
    }
    switch (l.controle) {
    case Controle::Digitos: {
        QString s;
        for (const QChar ch : valor.toString())
            if (ch.isDigit()) s += ch;
        return ParaColuna(l.tamanho > 0 ? s.left(l.tamanho) : s, tipo);
    }
    case Controle::Valor:
        return valor.toString().trimmed().isEmpty() ? QVariant() : QVariant(Currency::fromString(valor.toString()).toString(2));
    case Controle::Inteiro:
    case Controle::Bits: return valor.isNull() ? QVariant() : ParaColuna(valor.toString(), tipo);
    case Controle::Imagem: return valor.toByteArray().isEmpty() ? QVariant() : QVariant(valor.toByteArray());
    case Controle::Codigo: return ParaColuna(valor.toString().trimmed(), tipo);
    case Controle::Mascara: {
        // An edit with a mask shows its punctuation even when nothing was typed.
        const QString s = valor.toString();
        bool algo = false;
        for (const QChar ch : s) algo = algo || ch.isLetterOrNumber();
        return algo ? ParaColuna(s, tipo) : QVariant();
    }
    case Controle::Telefone: {
        const QString s = FormatarTelefone(valor.toString());
        return s.isEmpty() ? QVariant() : ParaColuna(s, tipo);
    }
    case Controle::Maiusculas: {
        const QString s = valor.toString().toUpper();
        return ParaColuna(l.tamanho > 0 ? s.left(l.tamanho) : s, tipo);
    }
    default: {
        const QString s = valor.toString();
        return ParaColuna(l.tamanho > 0 ? s.left(l.tamanho) : s, tipo);
    }
    }
}

}  // namespace parametros
