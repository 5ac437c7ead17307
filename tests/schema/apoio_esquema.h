#pragma once
// What the schema's test programs share: the definitions, a test database of their own and an
// executor that fails after a number of commands.

#include "schema/migracao.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QUuid>

namespace apoio {

inline const esquema::Definicoes& defs()
{
    static const esquema::Definicoes d = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
    return d;
}

// An open connection of its own to a database, closed and removed at the end.
struct Conexao {
    QString nome = QStringLiteral("schema_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db;
    explicit Conexao(const qvrtest::DbParams& p) { db = qvrtest::openConnection(nome, &p); }
    ~Conexao()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;
};

// A database of the test: empty (migrated from nothing when asked).
struct Banco {
    qvrtest::DbParams params;
    std::unique_ptr<Conexao> conexao;
    QSqlDatabase db;
    explicit Banco(const QString& nome, bool migrado = false)
    {
        params = qvrtest::createDatabase(nome, false);
        conexao = std::make_unique<Conexao>(params);
        db = conexao->db;
        if (migrado) {
            esquema::Migracao m(defs(), db, QStringLiteral("1"));
            if (m.Verificar().atrasado) m.Executar();
        }
    }
    void sql(const QString& s) { funcoes::ExecuteSQL(s, db); }
    // The program's command line for this database.
    QStringList argumentos() const
    {
        return {QStringLiteral("qvr"), QStringLiteral("-ip"), params.host, QStringLiteral("-pt"), QString::number(params.port),
                QStringLiteral("-ub"), params.user, QStringLiteral("-pw"), params.password, QStringLiteral("-bd"), params.database};
    }
};

// Sends k commands, then fails instead of sending the next.
class FalhaApos : public esquema::Executor {
public:
    explicit FalhaApos(int k) : restam_(k) {}
    void Executar(QSqlDatabase db, const QString& sql) override
    {
        if (restam_-- <= 0) throw EDatabaseError(QStringLiteral("falha simulada"));
        esquema::Executor::Executar(db, sql);
    }

private:
    int restam_;
};

}  // namespace apoio
