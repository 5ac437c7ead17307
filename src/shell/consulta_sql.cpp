/*
 * Runs one typed text at a time on a private clone of the program's connection and leaves the rows
 * in modelo_ for the window to show. Each run clears the previous rows, reopens the connection if
 * it is closed, logs the statement and then executes it. Errors come back as text in Resultado.
 */
#include "shell/consulta_sql.h"

#include "shell/funcoes_sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// The random part of the name lets several consoles exist at once without replacing each other's
// connection.
ConsultaSQL::ConsultaSQL(const QSqlDatabase& programa)
    : nome_(QStringLiteral("qvr_consulta_sql_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(programa, nome_);
    db.open();
}

ConsultaSQL::~ConsultaSQL()
{
    // The model's query and the local handle below must both be gone before removeDatabase, or Qt
    // warns that the connection is still in use.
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
    // (closed at start-up when the server was away, or after the connection fell: made again here)
    if (!db.isOpen() && !db.open()) {
        r.erro = QStringLiteral("Não foi possível conectar ao banco de dados e o comando não foi executado. Confira se o "
                                "servidor está no ar e tecle F5 para tentar de novo.\r\rDetalhe técnico: %1")
                     .arg(db.lastError().text().trimmed())
                     .replace(u'\r', u'\n');
        return r;
    }
    if (log)
        log(sql);
    QSqlQuery q(db);
    // QSqlQueryModel needs a query that can move backwards, so forward-only must stay off.
    q.setForwardOnly(false);
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        r.erro = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        try {
            // Thrown only to be caught below, where IsConnectionLost can be asked; any other error
            // keeps the database's own text set above.
            EDatabaseError::Lancar(e);
        } catch (const EDatabaseError& b) {
            if (b.IsConnectionLost()) {
                // The next statement opens a new connection; whether this one ran before the
                // connection fell is not known (an update may have been committed).
                q = QSqlQuery();
                // Closing makes isOpen false, which is what leads the next executar to open the
                // connection again.
                db.close();
                r.erro = funcoes::MensagemErroUsuario(b) +
                         QStringLiteral("\r\rA conexão será refeita no próximo comando (F5). Confira se este "
                                        "comando foi executado antes de repeti-lo.");
                r.erro.replace(u'\r', u'\n');
            }
        }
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
