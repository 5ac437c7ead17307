#include "sales/print/registro.h"

namespace UFuncoesVendas {

bool Registro::Nulo(const QString& coluna) const
{
    const auto it = v_.constFind(coluna.toLower());
    return it == v_.constEnd() || !it.value().has_value();
}

QString Registro::Texto(const QString& coluna) const
{
    const auto it = v_.constFind(coluna.toLower());
    return it == v_.constEnd() || !it.value() ? QString() : *it.value();
}

Decimal Registro::Numero(const QString& coluna) const
{
    const QString t = Texto(coluna).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::fromString(t);
}

Currency Registro::Moeda(const QString& coluna) const { return Numero(coluna).toCurrency(); }

qint64 Registro::Inteiro(const QString& coluna) const
{
    return Numero(coluna).truncateTo(0).toCurrency().raw() / Currency::kOne;
}

QDate Registro::Data(const QString& coluna) const
{
    return QDate::fromString(Texto(coluna).left(10), Qt::ISODate);
}

QString Registro::Hora(const QString& coluna) const
{
    const QString t = Texto(coluna).trimmed();
    const int i = t.indexOf(QLatin1Char(' '));
    return (i >= 0 ? t.mid(i + 1) : t).left(8);
}

bool Registro::Logico(const QString& coluna) const
{
    const QString t = Texto(coluna).trimmed().toLower();
    return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("s") || t == QLatin1String("1");
}

Registro& Registro::Definir(const QString& coluna, const QString& valor)
{
    v_.insert(coluna.toLower(), valor);
    return *this;
}

std::vector<Registro> Registro::Ler(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p,
                                    QString* assinatura)
{
    const pgdireto::Resultado r = pgdireto::Executa(db, sql, p);
    std::vector<Registro> linhas;
    linhas.reserve(r.linhas.size());
    for (const auto& l : r.linhas) {
        Registro reg;
        for (size_t i = 0; i < l.size() && i < r.colunas.size(); ++i) {
            const QString nome = r.colunas[i].toLower();
            if (!reg.v_.contains(nome)) reg.v_.insert(nome, l[i]);
            if (assinatura) *assinatura += (l[i] ? *l[i] : QStringLiteral("\\N")) + QLatin1Char('|');
        }
        if (assinatura) *assinatura += QLatin1Char('\n');
        if (reg.v_.isEmpty()) reg.v_.insert(QString(), std::nullopt);
        linhas.push_back(std::move(reg));
    }
    return linhas;
}

Registro Registro::Primeiro(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p,
                            QString* assinatura)
{
    auto l = Ler(db, sql, p, assinatura);
    return l.empty() ? Registro() : std::move(l.front());
}

}  // namespace UFuncoesVendas
