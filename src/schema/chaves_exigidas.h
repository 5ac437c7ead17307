#pragma once
// The keys the table definitions give each table: its primary key, its unique keys and its foreign
// keys, from the columns' clauses and the KEY lines. One list and one comparison with a catalog,
// shared by the migration (which puts back on every start what a database lost) and the restore
// (which refuses a backup that lost one). A key is matched by its columns, never by its name: a
// database of an older release names its keys its own way.

#include "schema/catalogo.h"
#include "schema/definicoes.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace esquema {

struct ChaveExigida {
    enum class Tipo { Primaria, Unica, Estrangeira };
    Tipo tipo = Tipo::Primaria;
    TipoTabela tipoTabela = TipoTabela::Base;
    QString tabela;     // in the database (lower case, the station's number in place of '*')
    QString tabelaSql;  // as the statements write it
    QString nome;       // the constraint's name when the definitions give one, as written
    QStringList colunas;  // lower case
    // Foreign keys: the referred table in the database and its columns (lower case; the referred
    // table's primary key where the definition names none), and the definition's own clause.
    QString tabelaAlvo;
    QStringList colunasAlvo;
    Referencia referencia;
    // On a column the column pass adds: a database of an older release lacks it until then.
    bool daMigracao = false;

    // "chave primária de produtos (codigo)", "referência de vendas2 (codigo) a produtos"
    QString Descricao() const;
    // What ALTER TABLE … ADD takes: "CONSTRAINT x PRIMARY KEY (codigo)", "UNIQUE (a, b)", the reference.
    QString Clausula() const;
};

// The keys of the base and created tables, and the foreign keys of the station tables the
// migration creates (for that station). `estacao` empty: no station table.
QList<ChaveExigida> ChavesExigidas(const Definicoes& definicoes, const QString& estacao = QString());

bool ChavePresente(const TabelaCatalogo& tabela, const ChaveExigida& chave);
// The keys of the list that the catalog lacks, on tables and columns it has (a missing table or
// column is another check's) and, for a foreign key, with the referred table there.
QList<ChaveExigida> ChavesAusentes(const Catalogo& catalogo, const QList<ChaveExigida>& chaves);

// The rows that keep a key from being made, at most five groups, one text each ("2 linhas com
// codigo = 1", "1 linha sem codigo", "3 linhas com codigo = 7 sem produtos"); empty when it can be
// made. Throws std::runtime_error when the rows cannot be read.
QStringList LinhasQueImpedem(QSqlDatabase db, const ChaveExigida& chave);
// The refusal of a key that those rows keep out, in the words the migration and the restore share.
QString MensagemChaveImpedida(const ChaveExigida& chave, const QStringList& linhas);

}  // namespace esquema
