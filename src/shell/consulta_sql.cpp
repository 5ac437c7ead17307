#include "shell/consulta_sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

ConsultaSQL::ConsultaSQL(const QSqlDatabase& programa)
    : nome_(QStringLiteral("qvr_consulta_sql_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(programa, nome_);
    db.open();
}

ConsultaSQL::~ConsultaSQL()
{
    modelo_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(nome_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome_);
}

QSqlDatabase ConsultaSQL::conexao() const { return QSqlDatabase::database(nome_, false); }

QString ConsultaSQL::TextoAExecutar(const QString& texto, const QString& selecao)
{
    return (selecao.trimmed().isEmpty() ? texto : selecao).trimmed();
}

ConsultaSQL::Resultado ConsultaSQL::executar(const QString& texto, const QString& selecao)
{
    Resultado r;
    const QString sql = TextoAExecutar(texto, selecao);
    modelo_.clear();
    if (sql.isEmpty()) {
        r.ok = true;
        return r;
    }
    QSqlDatabase db = conexao();
    if (!db.isOpen() && !db.open()) {
        r.erro = db.lastError().text();
        return r;
    }
    if (log)
        log(sql);
    QSqlQuery q(db);
    q.setForwardOnly(false);
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        r.erro = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        return r;
    }
    r.ok = true;
    r.linhasAfetadas = q.numRowsAffected();
    if (q.isSelect()) {
        r.temLinhas = true;
        modelo_.setQuery(std::move(q));
    }
    return r;
}
