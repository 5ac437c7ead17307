/*
 * Overwrites one table row with edited values inside a transaction, after locking it and checking
 * that it still holds what the caller read. All names are checked first, since they go into the
 * SQL text, while values are bound. The check and the UPDATE share the transaction, so the lock
 * covers both.
 */
#include "reports/gravacao.h"

#include "platform/decimal.h"
#include "platform/report/relatorio.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlQuery>

#include <stdexcept>

namespace relatorios {

namespace {

void exigirIdentificador(const QString& nome)
{
    if (!funcoes::IdentificadorValido(nome)) throw std::invalid_argument("nome de tabela ou coluna inválido");
}

QString textoDe(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
    return v.toString();
}

// Whether two values of a column are the same (nulls and empty texts apart).
bool mesmoValor(const QVariant& a, const QVariant& b)
{
    // A null and an empty text both become an empty string here, so they count as equal.
    const QString x = textoDe(a), y = textoDe(b);
    if (x == y) return true;
    bool okX = false, okY = false;
    // Both sides must parse as numbers: "10.50" and "10.5" are then equal though their texts
    // differ.
    const Decimal dx = Decimal::fromString(x.trimmed(), &okX), dy = Decimal::fromString(y.trimmed(), &okY);
    if (okX && okY) return dx == dy;
    const QDate ddx = QDate::fromString(x.left(10), Qt::ISODate), ddy = QDate::fromString(y.left(10), Qt::ISODate);
    if (ddx.isValid() && ddy.isValid()) return ddx == ddy;
    return false;
}

}  // namespace

bool gravarComoLida(QSqlDatabase db, const QString& tabela, const QString& chave, const QVariant& valorChave, const LinhaLida& lida,
                    const LinhaLida& nova)
{
    exigirIdentificador(tabela);
    exigirIdentificador(chave);
    QStringList colunas;
    for (auto it = lida.begin(); it != lida.end(); ++it) exigirIdentificador(it.key());
    for (auto it = nova.begin(); it != nova.end(); ++it) {
        exigirIdentificador(it.key());
        // The key picks the row and is not assigned, even when nova carries it.
        if (it.key() != chave) colunas << it.key();
    }
    bool gravada = false;
    funcoes::EmTransacao(db, [&] {
        gravada = false;
        QSqlQuery q(db);
        report::PrepararConsultaExata(q);
        funcoes::Executa(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = :pChave FOR UPDATE").arg(tabela, chave),
                         {{QStringLiteral(":pChave"), valorChave}});
        // Leaving the body here, or at the first column that differs, keeps gravada false and
        // skips the UPDATE.
        if (!q.next()) return;
        for (auto it = lida.begin(); it != lida.end(); ++it)
            if (!mesmoValor(q.value(it.key()), it.value())) return;
        // Nothing to write besides the key: finding the row unchanged is enough for success.
        if (colunas.isEmpty()) {
            gravada = true;
            return;
        }
        QStringList atribuicoes;
        funcoes::Parametros p{{QStringLiteral(":pChave"), valorChave}};
        for (int i = 0; i < colunas.size(); ++i) {
            atribuicoes << QStringLiteral("%1 = :pCol%2Val").arg(colunas[i]).arg(i);
            p.push_back({QStringLiteral(":pCol%1Val").arg(i), nova.value(colunas[i])});
        }
        funcoes::ExecuteSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :pChave").arg(tabela, atribuicoes.join(QStringLiteral(", ")), chave), p, db);
        gravada = true;
    });
    return gravada;
}

}  // namespace relatorios
