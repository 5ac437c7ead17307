/*
 * Answers what a column can hold and whether a value fits it. LimitesDaTabela asks PostgreSQL's
 * information_schema for the columns of a table, limiteDoTipo turns each type into a LimiteColuna,
 * and the result stays in a map that the whole process shares behind a mutex. LimiteDe picks one
 * column out of that map. ConferirLimite touches neither database nor map: it takes a limit
 * already obtained and gives back an empty string or the message to show.
 */
#include "shell/limites_colunas.h"

#include "shell/funcoes_sql.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>
#include <mutex>

namespace funcoes {

namespace {

// Held only to look up or to insert in g_limites, never while the database is being asked.
std::mutex g_mutex;
// by connection name and table: the maps stay where they are once read
std::map<std::pair<QString, QString>, std::map<QString, LimiteColuna>> g_limites;

// The lengths come as 0 where the database has null, and 0 means no bound. A type not listed here,
// such as a date, stays Outro, which ConferirLimite lets through.
LimiteColuna limiteDoTipo(const QString& tipo, int tamanho, int precisao, int escala)
{
    LimiteColuna l;
    if (tipo == QLatin1String("character varying") || tipo == QLatin1String("character")) {
        l.tipo = LimiteColuna::Tipo::Texto;
        l.tamanho = tamanho;
    } else if (tipo == QLatin1String("text")) {
        l.tipo = LimiteColuna::Tipo::Texto;
    } else if (tipo == QLatin1String("smallint")) {
        l.tipo = LimiteColuna::Tipo::Inteiro;
        // Every number of 4 digits fits a smallint but only some of 5 do, so `maior` decides the
        // fifth: 32767 fits and 32768 does not. The larger integers follow the same scheme.
        l.digitos = 4;
        l.maior = std::numeric_limits<qint16>::max();
    } else if (tipo == QLatin1String("integer")) {
        l.tipo = LimiteColuna::Tipo::Inteiro;
        l.digitos = 9;
        l.maior = std::numeric_limits<qint32>::max();
    } else if (tipo == QLatin1String("bigint")) {
        l.tipo = LimiteColuna::Tipo::Inteiro;
        l.digitos = 18;
        l.maior = std::numeric_limits<qint64>::max();
    } else if (tipo == QLatin1String("numeric")) {
        l.tipo = escala > 0 ? LimiteColuna::Tipo::Decimal : LimiteColuna::Tipo::Inteiro;
        // The precision counts the digits on both sides of the point: numeric(10,2) leaves 8
        // before it.
        l.digitos = precisao > 0 ? precisao - escala : 0;
        l.escala = escala;
    } else if (tipo == QLatin1String("double precision") || tipo == QLatin1String("real")) {
        l.tipo = LimiteColuna::Tipo::Decimal;
    }
    return l;
}

}  // namespace

// The reference stays good after the lock is released, because a std::map does not move its
// entries and nothing here erases or rewrites them. A table with no columns found is kept as an
// empty map too, so it is not asked again in this process.
const std::map<QString, LimiteColuna>& LimitesDaTabela(QSqlDatabase db, const QString& tabela)
{
    const std::pair<QString, QString> chave{db.connectionName(), tabela.toLower()};
    {
        std::lock_guard<std::mutex> g(g_mutex);
        if (const auto it = g_limites.find(chave); it != g_limites.end()) return it->second;
    }
    QSqlQuery q(db);
    Executa(q,
            QStringLiteral("SELECT lower(column_name), data_type, COALESCE(character_maximum_length, 0), "
                           "COALESCE(numeric_precision, 0), COALESCE(numeric_scale, 0) FROM information_schema.columns "
                           "WHERE table_schema = ANY (current_schemas(false)) AND table_name = :pTabela"),
            {{QStringLiteral(":pTabela"), tabela.toLower()}});
    std::map<QString, LimiteColuna> lidos;
    while (q.next())
        lidos[q.value(0).toString()] = limiteDoTipo(q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt());
    std::lock_guard<std::mutex> g(g_mutex);
    // Two threads may have read the same table at once: try_emplace keeps the first map and drops
    // the second, so a reference already handed out is not disturbed.
    return g_limites.try_emplace(chave, std::move(lidos)).first->second;
}

LimiteColuna LimiteDe(QSqlDatabase db, const QString& tabela, const QString& coluna)
{
    const auto& t = LimitesDaTabela(db, tabela);
    const auto it = t.find(coluna.toLower());
    return it == t.end() ? LimiteColuna{} : it->second;
}

QString ConferirLimite(const LimiteColuna& limite, const QVariant& valor, const QString& rotulo)
{
    if (valor.isNull()) return QString();
    const bool texto = valor.typeId() == QMetaType::QString;
    QString s = texto ? valor.toString().trimmed() : QString();
    // Blank text passes for a numeric column as well; whether a field is required is not decided
    // here.
    if (texto && s.isEmpty()) return QString();
    switch (limite.tipo) {
    case LimiteColuna::Tipo::Texto:
        if (limite.tamanho > 0 && valor.toString().trimmed().size() > limite.tamanho)
            return QStringLiteral("O campo \"%1\" comporta no máximo %2 caracteres (foram informados %3).")
                .arg(rotulo)
                .arg(limite.tamanho)
                .arg(valor.toString().trimmed().size());
        return QString();
    case LimiteColuna::Tipo::Inteiro:
    case LimiteColuna::Tipo::Decimal: {
        if (!texto) s = valor.toString();
        if (s.startsWith(u'-')) s.remove(0, 1);
        // the digits before the decimal point (a comma or a point; thousands dots when a comma follows)
        if (s.contains(u',')) s = s.remove(u'.').replace(u',', u'.');
        // With a comma the points were thousands marks: "1.234,56" arrives here as "1234.56" and
        // gives "1234". Without a comma a point is the decimal one.
        const qsizetype ponto = s.indexOf(u'.');
        const QString inteira = ponto < 0 ? s : s.left(ponto);
        static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
        // An integer column takes a fraction made only of zeros: "5,00" passes, "5,50" does not.
        const bool decimalEmInteiro = limite.tipo == LimiteColuna::Tipo::Inteiro && ponto >= 0 &&
                                      !s.mid(ponto + 1).contains(QRegularExpression(QStringLiteral("^0*$")));
        // A second point, a letter or an inner sign ends here, since both halves must be digits
        // alone.
        if (!digitos.match(inteira).hasMatch() || (ponto >= 0 && !digitos.match(s.mid(ponto + 1)).hasMatch()) || decimalEmInteiro)
            return QStringLiteral("O campo \"%1\" aceita somente números.").arg(rotulo);
        // Leading zeros do not count as digits: "007" has one. The last digit stays, so "000"
        // becomes "0".
        QString semZeros = inteira;
        while (semZeros.size() > 1 && semZeros.startsWith(u'0')) semZeros.remove(0, 1);
        // The conversion cannot overflow: it runs for at most 19 digits, and an unsigned 64-bit
        // number holds them all.
        const bool ateOMaior = limite.maior > 0 && semZeros.size() == limite.digitos + 1 &&
                               semZeros.toULongLong() <= quint64(limite.maior);
        if (limite.digitos > 0 && semZeros.size() > limite.digitos && !ateOMaior)
            return QStringLiteral("O campo \"%1\" comporta no máximo %2 dígitos%3.")
                .arg(rotulo)
                .arg(limite.digitos)
                .arg(limite.tipo == LimiteColuna::Tipo::Decimal ? QStringLiteral(" antes da vírgula") : QString());
        return QString();
    }
    case LimiteColuna::Tipo::Outro: break;
    }
    return QString();
}

}  // namespace funcoes
