#pragma once
// What the steps after the column pass share: the data files of data/schema/alteracoes, the names of
// this station's work tables, the catalog questions and the batches sent as one unit.

#include "schema/migracao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace esquema {

// One record of a data file: its TAB-separated fields (trailing empty ones dropped) and its line.
struct RegistroDados {
    QStringList campos;
    int linha = 0;

    // The field, or an empty text past the last one.
    QString campo(int i) const { return i < campos.size() ? campos[i] : QString(); }
};

// Reads a data file (UTF-8; blank lines and lines starting with '#' skipped). Throws ErroDefinicao.
QList<RegistroDados> LerRegistros(const QString& arquivo);

// data/schema/alteracoes and data/reference, beside the table definitions.
QString PastaAlteracoes();
QString PastaReferencia();

// A table name of the data files in the database for this station: '*' becomes the station number,
// lower case. Empty when the name is a work table and the station number is missing.
QString NomeTabelaBanco(const QString& escrita, const QString& estacao);
// The same name as the statements write it (case kept).
QString NomeTabelaSql(const QString& escrita, const QString& estacao);

// Checks a table or column name of a data file (letters, digits and '_', a '*' for the station
// number only at the end of a table name). Throws ErroDefinicao on the file and line.
void ExigeIdentificador(const QString& nome, bool tabela, const QString& arquivo, int linha);

const TabelaCatalogo* TabelaCatalogada(const ContextoMigracao& ctx, const QString& escrita);
const ColunaCatalogo* ColunaCatalogada(const ContextoMigracao& ctx, const QString& escrita, const QString& coluna);

// The column's type differs from the expected one, as the type probe of the shell decides: character
// types by name and length, numeric by name, precision and scale, any other type by name.
bool TipoDifere(const TipoColuna& atual, const TipoColuna& esperado);

// A default expression as the catalog gives it, without a trailing cast ("'N'::bpchar" is "'N'").
QString PadraoSemConversao(const QString& expressao);

// Sends the statements as one unit: one transaction, each statement through the run's executor; the
// first error undoes all of them and reaches the caller. A single statement is sent alone.
void ExecutaLote(ContextoMigracao& ctx, const QStringList& comandos);

}  // namespace esquema
