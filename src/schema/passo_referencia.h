#pragma once
// The reference registers that the seed step writes into a new database: the IBGE municipality
// register and the CFOP table (data/reference), read and written by their rules.

#include <QList>
#include <QString>
#include <QStringList>

namespace esquema {

struct Municipio {
    int codigoEstado = 0;
    QString siglaEstado;
    QString nomeUf;  // the state's name by the name rule, followed by one blank
    QString codigo;  // the IBGE code (seven digits; a district row has more)
    QString nome;
};

struct OperacaoCfop {
    int codigo = 0;
    QString descricao;
};

// The rows of a CSV file with a header line (UTF-8, optional byte-order mark, fields in double quotes
// where they hold a comma). Throws ErroDefinicao.
QList<QStringList> LerCsv(const QString& arquivo);

// A municipality or state name as stored: capital letters, diacritics dropped, an apostrophe written
// as a blank, a second name in parentheses (the current one) taken for the whole.
QString RegraNome(const QString& nome);
// A CFOP description as stored: capital letters with their diacritics, no apostrophe, at most 255
// characters (a longer one cut and ended with "...").
QString RegraDescricaoCfop(const QString& descricao);

// ibge/municipios.csv and ibge/distritos.csv of the folder, with the states of ibge/estados.csv.
QList<Municipio> LerMunicipios(const QString& pastaReferencia);
// cfop/cfop.csv of the folder.
QList<OperacaoCfop> LerCfop(const QString& pastaReferencia);

}  // namespace esquema
