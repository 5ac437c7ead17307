#pragma once
// The columns of a registry's table as the PostgreSQL catalog reports them: name, kind of search,
// character length, and whether the key is filled by a sequence. A registry form builds its grid,
// its search list, its editors' lengths and its key policy from this list, never from guesses.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace registries {

// How a column is searched and edited.
enum class TipoCampo { Texto, Inteiro, Numero, Data, Desconhecido };

// "TEXTO", "INTEIRO", "NUMERO", "DATA", "DESCONHECIDO".
QString NomeTipoCampo(TipoCampo tipo);

struct ColunaInfo {
    QString nome;            // lower case, as the catalog holds it
    QString tipoSql;         // the catalog's data type ("character varying", "numeric", ...)
    TipoCampo tipo = TipoCampo::Desconhecido;
    int tamanho = 0;         // maximum characters of a character column; 0 when unbounded or not text
    bool serial = false;     // default taken from a sequence (nextval)
    bool dataSemHora = false;  // a plain date (not a timestamp)
    bool logico = false;     // boolean
    bool binario = false;    // bytea
    bool obrigatoria = false;  // NOT NULL with no default: a row without it is refused
};

// The kind of a catalog data type. Character columns with a length are text; unbounded or very
// long character columns are long text, which has no search (kind Desconhecido). Every numeric
// type that is not a 16- or 32-bit integer is searched as an exact decimal.
TipoCampo TipoDoCatalogo(const QString& tipoSql, int tamanho);

// The columns of the table in column order (the table name is compared without regard to case).
// Throws EDatabaseError when the table does not exist.
QList<ColunaInfo> LerColunas(const QString& tabela, QSqlDatabase db);

// The caption of a column: underscores to blanks, each word capitalised ("nome_especie" ->
// "Nome Especie").
QString LegendaColuna(const QString& coluna);

}  // namespace registries
