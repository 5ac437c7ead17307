/*
 * Puts the database and the process into a known state for receipt tests, then builds a request
 * from it. AmbienteRec sets the station and the clock for the whole run; limparRec goes first in a
 * test because rows outlive it. The register, customer and titles are then inserted, contaRec
 * reads the titles with their charges, and pedidoRec turns the marked ones into a request. The
 * helpers share one connection by default, and their dates all derive from kHojeRec.
 */
#pragma once
// Fixture pieces of the receipt-of-accounts tests: the station and clock, an open register, a
// customer with credit and open titles, and a request built from the account as the screen marks it.

#include "cash/contexto_caixa.h"
#include "cash/recebimento/conta.h"
#include "sales/receipts/recebe_conta.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <gtest/gtest.h>

namespace recebimentoteste {

// Fixed so that days overdue, and the interest that depends on them, are the same on whatever day
// the tests run.
inline const QDate kHojeRec(2026, 3, 31);

inline QSqlDatabase conexaoRec()
{
    // Opened on the first call and kept for the whole run; the copies handed out refer to the same
    // connection.
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("recebimento_teste"));
    return db;
}

inline QVariant valorRec(const QString& sql, const funcoes::Parametros& p = {})
{
    return funcoes::ValorSQL(sql, p, conexaoRec());
}
inline QString textoRec(const char* sql) { return valorRec(QString::fromUtf8(sql)).toString(); }

inline void limparRec(QSqlDatabase db = conexaoRec())
{
    // Only customers 1 and 2 are removed, so tests should use those codes. Station 1's interest
    // settings are put back too, since they decide the amounts contaRec calculates.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov3; DELETE FROM cheques_pre; DELETE FROM caimov4; "
                                       "DELETE FROM caimov5; DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM "
                                       "receber; DELETE FROM caixa; DELETE FROM clientes WHERE codigo IN (1, 2); "
                                       "UPDATE parametros_caixa SET juros_mensal = 3, dias_carencia = 0, juros_multa = "
                                       "2, dias_carencia_multa = 0, tipo_rec_parc = 'A', arredondar_ultima_casa = 'N' "
                                       "WHERE estacao = 1"),
                        db);
    // The update above does nothing when station 1 has no row; the row is then inserted with the
    // same rates and grace days.
    if (!valorRec(QStringLiteral("SELECT 1 FROM parametros_caixa WHERE estacao = 1")).isValid())
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_caixa (estacao, juros_mensal, dias_carencia, "
                                           "juros_multa, dias_carencia_multa, tipo_rec_parc) VALUES (1, 3, 0, 2, 0, 'A')"),
                            db);
}

// An open register of station 1; its number.
inline int caixaAberto()
{
    return valorRec(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES (:d, 1, "
                                   "'N', 1, 0) RETURNING numero"),
                    {{QStringLiteral(":d"), kHojeRec}})
        .toInt();
}

inline void clienteRec(int codigo, const char* credito = "0")
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, credito_compra) VALUES (:c, "
                                       "'MARIA DAS DORES', 'F', :cc)"),
                        {{QStringLiteral(":c"), codigo}, {QStringLiteral(":cc"), C(credito).toString(2)}},
                        conexaoRec());
}

// An open title of the customer, due `atraso` days ago; its key.
inline int tituloRec(int cliente, int documento, const char* abc, const char* valor, int atraso)
{
    // The title is issued 30 days before it falls due. With `atraso` 10 it is due on 2026-03-21
    // and issued on 2026-02-19; a negative `atraso` gives a title not yet due.
    return valorRec(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, "
                                   "documento_vendas, abc, valor, recebido, valor_t_parc, estacao) VALUES (:c, 'MARIA DAS "
                                   "DORES', :e, :v, :d, :d2, :a, :x, 'N', 0, 1) RETURNING lancamento"),
                    {{QStringLiteral(":c"), cliente},
                     {QStringLiteral(":e"), kHojeRec.addDays(-atraso - 30)},
                     {QStringLiteral(":v"), kHojeRec.addDays(-atraso)},
                     {QStringLiteral(":d"), documento},
                     {QStringLiteral(":d2"), documento},
                     {QStringLiteral(":a"), QString::fromLatin1(abc)},
                     {QStringLiteral(":x"), C(valor).toString(2)}})
        .toInt();
}

// The account of the customer as the screen opens it today.
inline std::vector<RecebimentoConta::Titulo> contaRec(int cliente, QSqlDatabase db = conexaoRec())
{
    // Reading gives the titles as stored; the second step completes them in place under station
    // 1's interest rule.
    auto t = RecebimentoConta::LerTitulos(db, cliente);
    RecebimentoConta::CalculaTitulos(t, Financeiro::RegraJuros::Ler(db, 1), kHojeRec, true);
    return t;
}

// A request paying `total` in cash for the marked titles.
inline RecebimentoConta::PedidoRecebimento pedidoRec(int caixa, int cliente,
                                                     const std::vector<RecebimentoConta::Titulo>& titulos)
{
    RecebimentoConta::PedidoRecebimento p;
    p.estacao = 1;
    p.numeroCaixa = caixa;
    p.turno = 1;
    p.hoje = kHojeRec;
    p.hora = QTime(10, 20, 30);
    p.codigoCliente = cliente;
    p.nomeCliente = QStringLiteral("MARIA DAS DORES");
    p.codigoUsuario = 3;
    p.nomeUsuario = QStringLiteral("CAIXA 1");
    // Titles must be marked before this call. Total and cash get the same amount, so nothing is
    // left for another form of payment.
    p.titulos = RecebimentoConta::Marcados(titulos);
    const auto tot = RecebimentoConta::TotalizaContas(titulos);
    p.pagamento.total = tot.recebido;
    p.pagamento.dinheiro = tot.recebido;
    return p;
}

struct AmbienteRec : ::testing::Environment {
    void SetUp() override
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        // The same time as the request's `hora`, so times taken from the business clock and from
        // the request agree.
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeRec, QTime(10, 20, 30)); });
    }
};

}  // namespace recebimentoteste
