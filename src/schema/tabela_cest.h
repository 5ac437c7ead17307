#pragma once
// The national CEST table imported from a text file (CSV): one line a CEST code and one of its NCM
// codes, with the description and, optionally, the segment. The whole file is read and checked
// before anything is written; its rows are then merged into `tab_cest` in one transaction (a pair
// of CEST and NCM already there gets the file's description, a new one is added), so a bad line
// leaves the table as it was and names its number.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace esquema {

struct LinhaCest {
    QString cest;       // 7 digits
    QString ncm;        // up to 8 digits; empty: the item has no NCM
    QString descricao;  // as written, at most 1,500 characters
};

struct LeituraCest {
    std::vector<LinhaCest> linhas;
    QString erro;  // empty when the whole file reads
};

// The limits of one file: beyond them it is refused before it is read.
inline constexpr qint64 kTamanhoMaximoCest = 16 * 1024 * 1024;
inline constexpr int kLinhasMaximasCest = 100000;

// Lines separated by ";" or "," (the first line decides), fields in double quotes where they hold
// the separator; a first line that is a heading is skipped; UTF-8, or Windows-1252 when the file is
// not valid UTF-8. CEST and NCM may carry dots. A pair that repeats keeps its last line.
LeituraCest LerTabelaCest(const QByteArray& conteudo);
LeituraCest LerArquivoCest(const QString& arquivo);

struct ResultadoCest {
    int novas = 0;
    int atualizadas = 0;
};

// Merges the rows into tab_cest in one transaction under the table's lock (two stations importing
// at once queue). Raises the database's error, nothing written.
ResultadoCest ImportarTabelaCest(QSqlDatabase db, const std::vector<LinhaCest>& linhas);

}  // namespace esquema
