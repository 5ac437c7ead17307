#pragma once
// Fixture pieces of the cash register tests: the station, the injected clock, the connection and
// small inserts of registers, sales and movements.

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

namespace cashtest {

inline const QDate kHoje(2026, 3, 10);

inline QString s(const char* t) { return QString::fromUtf8(t); }

inline QSqlDatabase conexao()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("caixa_teste"));
    return db;
}

inline void relogio(const QDate& d = kHoje, const QTime& t = QTime(14, 30, 5))
{
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([d, t] { return QDateTime(d, t); });
    UFuncoesCaixa::RelogioNegocio::LimparDataForcada();
}

inline void limpar()
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov4; DELETE FROM caimov5; DELETE FROM caimov1; DELETE FROM vendas4; "
                                       "DELETE FROM vendas5; DELETE FROM vendas2; DELETE FROM vendas1; "
                                       "DELETE FROM tab_caixa_sincronizar; DELETE FROM caixa"),
                        conexao());
}

inline QVariant valor(const QString& sql, const funcoes::Parametros& p = {})
{
    return funcoes::ValorSQL(sql, p, conexao());
}

// A register of station e; its number.
inline int registro(const QDate& data, int turno, const char* fechado, int e = 1, const char* abertura = "0")
{
    return valor(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total, abertura_dinheiro, "
                                "abertura_cheque_bom, abertura_cheque_pre, abertura_cartao, abertura_ticket, "
                                "abertura_outros) VALUES (:d, :t, :f, :e, :a, :a2, 0, 0, 0, 0, 0) RETURNING numero"),
                 {{QStringLiteral(":d"), data},
                  {QStringLiteral(":t"), turno},
                  {QStringLiteral(":f"), QString::fromLatin1(fechado)},
                  {QStringLiteral(":e"), e},
                  {QStringLiteral(":a"), QString::fromLatin1(abertura)},
                  {QStringLiteral(":a2"), QString::fromLatin1(abertura)}})
        .toInt();
}

// An insert of column = value pairs (values as SQL-typed texts bound); returns the first column.
inline QVariant inserir(const QString& tabela, const QString& chave, const funcoes::Parametros& colunas)
{
    QStringList n, v;
    funcoes::Parametros p;
    int i = 0;
    for (const auto& [c, x] : colunas) {
        n << c;
        v << QStringLiteral(":v%1").arg(i);
        p.emplace_back(QStringLiteral(":v%1").arg(i++), x);
    }
    return valor(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(tabela, n.join(u','), v.join(u','), chave), p);
}

inline Currency R(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// A cash withdrawal of that amount in money from the register, dated by the business clock.
inline UFuncoesCaixa::DadosMovimento sangria(int numeroCaixa, const char* dinheiro)
{
    UFuncoesCaixa::DadosMovimento m;
    m.operacao = u'G';
    m.numeroCaixa = numeroCaixa;
    m.data = UFuncoesCaixa::RelogioNegocio::Hoje();
    m.valores[0] = R(dinheiro);
    m.total = R(dinheiro);
    return m;
}

struct Ambiente : ::testing::Environment {
    void SetUp() override
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        relogio();
    }
};

}  // namespace cashtest
