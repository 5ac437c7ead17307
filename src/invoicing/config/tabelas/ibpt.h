#pragma once
// The reader of the IBPT tax-estimate file: a header line, then one record per line of 13 fields
// separated by ';' and quoted with '"' where needed (a doubled quote inside quotes is one quote).
// A line of another field count or with an empty table type is skipped; the file's version is the
// version field of its first record; a rate that is not a number counts as 0. The bytes are read as
// UTF-8 when they are valid UTF-8, else as Windows-1252. Rates stay exact decimals.
// The reader also checks the file whole: the header, every line's field count and rates (numbers,
// none negative), and one version throughout; what it finds is listed in `problemas`, and a table
// with any is never imported (a cut-off or damaged download would otherwise replace the whole table).

#include "platform/decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace fiscalconfig {

struct RegistroIbpt {
    QString codigo;      // field 1: NCM (8 characters), NBS or service code
    QString excecao;     // field 2, as written
    QString tabela;      // field 3
    QString descricao;   // field 4
    Decimal nacional, importado, estadual, municipal;  // fields 5 to 8, percent
    QString versao;      // field 12
    int linha = 0;       // 1-based line of the file
};

struct TabelaIbpt {
    QString versao;  // of the first record; empty when there is none
    QList<RegistroIbpt> registros;
    QStringList problemas;  // the whole-file check's findings, lines named; empty when whole
};

TabelaIbpt LerTabelaIbpt(const QByteArray& bytes);

// The largest table file read: a state's table is a few megabytes.
inline constexpr qint64 kTamanhoMaximoIbpt = 16 * 1024 * 1024;
// The file read and checked; Exception when it cannot be opened or passes that bound (named).
TabelaIbpt LerArquivoTabelaIbpt(const QString& caminho, qint64 tamanhoMaximo = kTamanhoMaximoIbpt);
// The file's text as the reader decodes it.
QString TextoTabelaIbpt(const QByteArray& bytes);

}  // namespace fiscalconfig
