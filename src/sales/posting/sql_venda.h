#pragma once
// The small helpers the sale postings share: statements through libpq (one round trip each, text
// parameters, prepared once per connection) and the reading of their text values as money, quantities and whole numbers.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

#include <QSqlDatabase>
#include <QString>
#include <QSet>
#include <QStringList>

namespace UFuncoesVendas::sql {

using pgdireto::Valor;

// The postings' statements have a fixed text per station (values travel as parameters): each is
// prepared once per connection.
inline pgdireto::Resultado Q(QSqlDatabase db, const QString& sql, const std::vector<Valor>& p = {})
{
    return pgdireto::ExecutaPreparado(db, sql, p);
}
inline QString Txt(const Valor& v) { return v ? *v : QString(); }
inline Currency Moeda(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
inline Decimal Dec(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
inline int Int(const Valor& v) { return v ? v->toInt() : 0; }
inline QString N(int n) { return QString::number(n); }

// A FROM item that makes the statement's own transaction commit without waiting for its WAL to
// reach the disk: for counter rows taken before a posting. Safe there: the posting's commit flushes
// the WAL up to its own record, so a counter a committed sale used is always on disk; one lost in
// a crash belonged to no committed sale.
inline const QString kCommitSemEspera =
    QStringLiteral("(SELECT set_config('synchronous_commit', 'off', true)) AS sem_espera");
// A day's series runs on a sequence of its own (the columns of contadores_series) and its row of
// contadores_dia keeps, from the day's first number on, the sequence's value before it (`base`):
// the day's number is the sequence's next value less that base, taken by a plain read that writes
// nothing and waits on no other station. `serie` is an SQL expression naming the series.
inline QString SqlSequenciaDaSerie(const QString& serie)
{
    return QStringLiteral("(CASE ") + serie +
           QStringLiteral(" WHEN 'SEQUENCIA_DIA' THEN pg_get_serial_sequence('contadores_series', 'sequencia_dia') ELSE "
                          "pg_get_serial_sequence('contadores_series', 'protocolo') END)::regclass");
}
// The day's first number of the series named ($2, a text array) on the day $1, in a short
// transaction of its own: it sets the day's base. A row another station made meanwhile keeps its
// base (the number is then the sequence's value less it); a row of an earlier release, which
// counted in `valor`, gets the base that goes on from its last number.
inline const QString kSqlContadoresDia =
    QStringLiteral("INSERT INTO contadores_dia AS c (serie, data, valor, base) SELECT s, $1::date, 1, nextval(") +
    SqlSequenciaDaSerie(QStringLiteral("s")) + QStringLiteral(") - 1 FROM unnest($2::text[]) AS s, ") + kCommitSemEspera +
    QStringLiteral(" ON CONFLICT (serie, data) DO UPDATE SET base = COALESCE(c.base, EXCLUDED.base - c.valor), valor = "
                   "EXCLUDED.base + 1 - COALESCE(c.base, EXCLUDED.base - c.valor) RETURNING serie, valor");
// The next numbers of the series named (`series`, a text array) on the day `dia` whose base is set,
// by a read; the sequences as `SqlSequenciaDaSerie` names them, or as constants a connection found once.
inline QString SqlContadoresDoDia(const QString& protocolo, const QString& sequenciaDia,
                                  const QString& dia = QStringLiteral("$1::date"),
                                  const QString& series = QStringLiteral("$2::text[]"))
{
    return QStringLiteral("SELECT d.serie::text, (nextval(CASE d.serie WHEN 'SEQUENCIA_DIA' THEN ") + sequenciaDia +
           QStringLiteral(" ELSE ") + protocolo + QStringLiteral(" END) - d.base)::bigint FROM contadores_dia d WHERE d.data = ") +
           dia + QStringLiteral(" AND d.base IS NOT NULL AND d.serie = ANY (") + series + QStringLiteral(")");
}
inline const QString kSqlNumeroVenda = QStringLiteral("SELECT nextval(pg_get_serial_sequence('vendas1', 'numero'))::integer");

// The key of what a connection keeps read or made once (`nome`): the database it is open on is
// part of it.
QString Chave(QSqlDatabase db, const QString& nome);
// Columns of a table in their order, lower case.
QStringList Colunas(QSqlDatabase db, const QString& tabela);
// The same, read once per connection (the schema does not change while a station runs).
QStringList ColunasCache(QSqlDatabase db, const QString& tabela);
// The columns the work table shares with the permanent one, minus those the posting sets itself.
QStringList Comuns(QSqlDatabase db, const QString& origem, const QString& destino, const QSet<QString>& fora);
QString Lista(const QStringList& cols, const QString& prefixo = QString());

// The settings the postings read, in one round trip; the columns the statement may name are
// looked up once per connection. A missing table, column or row keeps the default.
struct Ajustes {
    bool baixarEstoque = true;             // parametros_venda.BAIXAR_ESTOQUE
    bool validarQtdUnidadeMedida = false;  // parametros_produtos.VALIDAR_QTD_UNIDADE_MEDIDA
    bool habilitaComissao = false;
    bool senhaRetirada = false;            // IMPRIMIR_SENHA_PARA_RETIRADA
    bool retirarEstoqueOrcamento = false;  // parametros_orcamento.RETIRAR_ESTOQUE
    bool incluirMecanico = false;
    bool pontosAtivos = false;
    int pontos = 0;
};
Ajustes LerAjustes(QSqlDatabase db, int estacao);
// The same statement queued on a posting's lot: `ajustes` gets the settings once it is sent.
void LerAjustes(pgdireto::Lote& lote, int estacao, Ajustes& ajustes);
// The same with the statement SqlAjustes gave for the lot's connection, kept by the caller.
void LerAjustes(pgdireto::Lote& lote, const QString& sql, int estacao, Ajustes& ajustes);
// The settings' statement ($1 the station), built once per connection.
QString SqlAjustes(QSqlDatabase db);
// The settings as the statement's eight values give them, in its order.
Ajustes AjustesDosValores(const std::vector<Valor>& valores);
// The statement's eight values as columns of another statement of the same station, each led by a
// comma: for a read that takes the settings with its own row (the station's number written in).
QString SqlColunasAjustes(QSqlDatabase db, int estacao);
// Its value of the pick-up password's setting alone (IMPRIMIR_SENHA_PARA_RETIRADA as text, $1 the
// station), for a statement that decides by it on the server.
QString SqlAjusteSenhaRetirada(QSqlDatabase db);

// Makes the products' audit table once per connection, before any posting's transaction.
void PrepararAuditoria(QSqlDatabase db);

}  // namespace UFuncoesVendas::sql
