/*
 * Opens the database connection named "movimentos" once per process and empties the stock tables
 * before each test, so rows left by one test stay readable until the next begins. The free helpers
 * read through that same connection unless given another, since the default argument is evaluated
 * at each call. A fixture that overrides SetUp must run this one before it inserts its own rows.
 */
#pragma once
// The fixture of the stock tools' tests: a clean product table, the audit copy's table made, and
// helpers to read exact values back.

#include "platform/decimal.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace movimentos_teste {

inline QSqlDatabase banco() { return QSqlDatabase::database(QStringLiteral("movimentos")); }

inline UFuncoesProdutos::Sessao sessao() { return UFuncoesProdutos::Sessao{QStringLiteral(" maria Caixa: 1"), 7, QStringLiteral("Teste")}; }

// Null comes back as "<null>", so an expectation can tell a null column from an empty string.
inline QString texto(const QString& sql, QSqlDatabase db = banco())
{
    const QVariant v = funcoes::ValorSQL(sql, {}, db);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

inline int contar(const QString& sql, QSqlDatabase db = banco()) { return funcoes::ValorSQL(sql, {}, db).toInt(); }

// Null, or no row at all, reads as Decimal(), so this helper can't tell it from a default value;
// use texto where that matters.
inline Decimal decimal(const QString& sql, QSqlDatabase db = banco())
{
    const QVariant v = funcoes::ValorSQL(sql, {}, db);
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
}

class BaseMovimentos : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Several suites in one process share the connection, so only the first one opens it.
        if (!QSqlDatabase::contains(QStringLiteral("movimentos"))) qvrtest::openConnection(QStringLiteral("movimentos"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(banco());
    }
    void SetUp() override
    {
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), banco());
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos_extra; DELETE FROM produtos_estoque; DELETE FROM "
                                           "tab_programacao_inventario_itens; DELETE FROM tab_programacao_inventario; "
                                           "DELETE FROM vasilhame; DELETE FROM produtos"),
                            banco());
    }
    // An empty estoque is bound as a null string, which the CAST keeps null: "" gives a product
    // with null stock, "0" one with zero.
    static void produto(qint64 codigo, const QString& estoque, bool ativo = true, const QString& un = QStringLiteral("UN"))
    {
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (:c, :n, :u, CAST(:e AS "
                           "NUMERIC), 2.5, :a)"),
            {{":c", codigo},
             {":n", QStringLiteral("PRODUTO %1").arg(codigo)},
             {":u", un},
             {":e", estoque.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(estoque)},
             {":a", ativo}},
            banco());
    }
    platform::ScriptedMessageBox mensagens;
};

}  // namespace movimentos_teste
