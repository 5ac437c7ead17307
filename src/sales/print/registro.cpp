/*
 * Turns query rows into values found by column name and converted only when asked for. The typed
 * readers all go through achar, so an absent column reads like a null: empty text, zero, an
 * invalid date or false. Ler gives the rows of one result a common name index, and Definir
 * detaches from it before writing.
 */
#include "sales/print/registro.h"

namespace UFuncoesVendas {

const pgdireto::Valor* Registro::achar(const QString& coluna) const
{
    if (!indice_) return nullptr;
    auto it = indice_->constFind(coluna);
    // Names are stored in lower case, so a lower-case request matches at once and only a miss pays
    // for the conversion.
    if (it == indice_->constEnd()) it = indice_->constFind(coluna.toLower());
    return it == indice_->constEnd() ? nullptr : &v_[size_t(it.value())];
}

bool Registro::Nulo(const QString& coluna) const
{
    const pgdireto::Valor* v = achar(coluna);
    return !v || !v->has_value();
}

QString Registro::Texto(const QString& coluna) const
{
    const pgdireto::Valor* v = achar(coluna);
    return v && *v ? **v : QString();
}

Decimal Registro::Numero(const QString& coluna) const
{
    const QString t = Texto(coluna).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::fromString(t);
}

Currency Registro::Moeda(const QString& coluna) const { return Numero(coluna).toCurrency(); }

qint64 Registro::Inteiro(const QString& coluna) const
{
    // Truncating first matters because toCurrency rounds to four places: 7.99996 would become
    // 8.0000, whereas this gives 7.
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
    // "2024-05-01 13:45:10.123" gives "13:45:10"; a bare time has no blank and is cut directly.
    return (i >= 0 ? t.mid(i + 1) : t).left(8);
}

bool Registro::Logico(const QString& coluna) const
{
    const QString t = Texto(coluna).trimmed().toLower();
    return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("s") || t == QLatin1String("1");
}

Registro& Registro::Definir(const QString& coluna, const QString& valor)
{
    const QString c = coluna.toLower();
    // Without the copy, a new column would also appear in the sibling rows' index, pointing past
    // the end of their values.
    if (!indice_) indice_ = std::make_shared<QHash<QString, int>>();
    else if (indice_.use_count() > 1) indice_ = std::make_shared<QHash<QString, int>>(*indice_);
    const auto it = indice_->constFind(c);
    if (it != indice_->constEnd()) {
        v_[size_t(it.value())] = valor;
    } else {
        indice_->insert(c, int(v_.size()));
        v_.push_back(valor);
    }
    return *this;
}

std::vector<Registro> Registro::Ler(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p,
                                    QString* assinatura)
{
    pgdireto::Resultado r = pgdireto::Executa(db, sql, p);
    std::vector<Registro> linhas;
    linhas.reserve(r.linhas.size());
    auto indice = std::make_shared<QHash<QString, int>>();
    for (size_t i = 0; i < r.colunas.size(); ++i) {
        const QString nome = r.colunas[i].toLower();
        if (!indice->contains(nome)) indice->insert(nome, int(i));  // the first of repeated names
    }
    for (auto& l : r.linhas) {
        Registro reg;
        reg.indice_ = indice;
        if (assinatura) {
            // A null is written as \N so that it differs from an empty text.
            for (const auto& v : l) *assinatura += (v ? *v : QStringLiteral("\\N")) + QLatin1Char('|');
            *assinatura += QLatin1Char('\n');
        }
        reg.v_ = std::move(l);
        // Existe tests for values, so a row without columns gets one null to count as found.
        if (reg.v_.empty()) reg.v_.push_back(std::nullopt);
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
