#pragma once
// A row of the station's fiscal parameters as the print and fiscal configuration read it: columns
// looked up without regard to case, flags as 'S'/'N' text, booleans, integers and decimals with
// either separator. A missing column reads as empty, 0 or false.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TLinhaParametros {
public:
    TLinhaParametros() = default;
    explicit TLinhaParametros(const QVariantMap &AValores)
    {
        for (auto it = AValores.cbegin(); it != AValores.cend(); ++it)
            FValores.insert(it.key().toLower(), it.value());
    }
    void Definir(const QString &AColuna, const QVariant &AValor) { FValores.insert(AColuna.toLower(), AValor); }

    QVariant Valor(const QString &AColuna) const { return FValores.value(AColuna.toLower()); }
    QString Texto(const QString &AColuna) const { return Valor(AColuna).toString(); }
    // The text with its blanks removed.
    QString Aparado(const QString &AColuna) const { return Texto(AColuna).trimmed(); }
    bool Sim(const QString &AColuna) const { return Aparado(AColuna).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }
    bool Booleano(const QString &AColuna) const
    {
        const QVariant v = Valor(AColuna);
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1") || t == QLatin1String("s");
    }
    int Inteiro(const QString &AColuna, int APadrao = 0) const
    {
        bool ok = false;
        const int v = Aparado(AColuna).toInt(&ok);
        return ok ? v : APadrao;
    }
    double Decimal(const QString &AColuna, double APadrao = 0) const
    {
        bool ok = false;
        const double v = Aparado(AColuna).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? v : APadrao;
    }

private:
    QHash<QString, QVariant> FValores;
};
