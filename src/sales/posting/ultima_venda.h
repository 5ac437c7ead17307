#pragma once
// The station's note of its last posting: the posting writes its protocol code to a small file of
// the data folder before its transaction opens, and the caller clears it once the outcome has
// been shown. A note found at the next start means the outcome never reached the cashier; the
// protocol code, written only by that posting, tells whether the sale was posted and its number.

#include <QSqlDatabase>
#include <QString>

namespace UFuncoesVendas {

// The note's file for the station, in the program's data folder.
QString ArquivoUltimaVenda(int estacao);

// Writes (replaces) the note; false when the file cannot be written.
bool AnotarUltimaVenda(const QString& arquivo, qint64 protocolo);
// The protocol code of the note (0: none).
qint64 LerUltimaVenda(const QString& arquivo);
void LimparUltimaVenda(const QString& arquivo);

// What a note left by an outcome never shown says ("A última venda desta estação foi lançada:
// ..."), the note then cleared; empty when there is none. The note stays when the database
// cannot be asked.
QString ConferirUltimaVenda(QSqlDatabase db, const QString& arquivo);

}  // namespace UFuncoesVendas
