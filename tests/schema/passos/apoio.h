#pragma once
// What the tests of the migration steps share: an empty database of their own, emptied before each
// test, the run's context over it, a progress display that records, and an executor that fails on
// purpose.

#include "schema/migracao.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>

namespace passos_teste {

const esquema::Definicoes& Defs();

// What the steps showed, in order: "rotulo:<text>" and "barra:<position>".
class TelaGravada : public esquema::Progresso {
public:
    void Rotulo(const QString& texto) override { eventos << QStringLiteral("rotulo:") + texto; }
    void Barra(int minimo, int maximo, int posicao) override
    {
        (void)minimo, (void)maximo;
        eventos << QStringLiteral("barra:%1").arg(posicao);
    }
    QStringList eventos;
};

// Sends the commands on the connection, except the ones `falha` picks, which fail instead (before
// reaching the server).
class ExecutorTeste : public esquema::Executor {
public:
    void Executar(QSqlDatabase db, const QString& sql) override;
    std::function<bool(const QString&)> falha;
    QStringList enviados;
};

// The empty database of the test program (created once), with its connection.
QSqlDatabase BancoVazio();
void Sql(const QString& sql, QSqlDatabase db = BancoVazio());
void Sqls(const QStringList& sqls, QSqlDatabase db = BancoVazio());
QVariant Valor(const QString& sql, QSqlDatabase db = BancoVazio());
int Conta(const QString& tabela, QSqlDatabase db = BancoVazio());
// The column's type as format_type writes it ("character varying(60)"); empty when missing.
QString Tipo(const QString& tabela, const QString& coluna, QSqlDatabase db = BancoVazio());
// The column's default as the catalog gives it; empty when none.
QString Padrao(const QString& tabela, const QString& coluna, QSqlDatabase db = BancoVazio());
bool Coluna(const QString& tabela, const QString& coluna, QSqlDatabase db = BancoVazio());
bool Tabela(const QString& tabela, QSqlDatabase db = BancoVazio());
bool Restricao(const QString& tabela, const QString& nome, QSqlDatabase db = BancoVazio());
bool Visao(const QString& nome, QSqlDatabase db = BancoVazio());
// Creates the table with every column of its definition (types and clauses, without references).
void TabelaDefinida(const QString& nome, QSqlDatabase db = BancoVazio());

// A test on the empty database: public schema dropped and made again before it; the run's context
// on station 1 with a recording display and the test executor.
class PassoTeste : public ::testing::Test {
protected:
    PassoTeste();
    void SetUp() override;
    // The catalog read again (after the test's own statements).
    void Reler();

    QSqlDatabase db;
    TelaGravada tela;
    ExecutorTeste executor;
    esquema::ContextoMigracao ctx;
};

}  // namespace passos_teste
