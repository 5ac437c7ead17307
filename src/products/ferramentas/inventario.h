#pragma once
// Dated stock snapshots and the inventory workbook. A snapshot is taken on the database server's
// date, in one transaction that replaces that date's rows (the same routine as the main window's
// monthly snapshot); the question about replacing is the form's, asked before it runs.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace ferramentas {

// The database server's date.
QDate DataServidor(QSqlDatabase db);
// A snapshot of that date exists.
bool InventarioSalvo(QSqlDatabase db, const QDate& data);
// Takes today's snapshot (server date) and returns its date.
QDate SalvarEstoqueAtual(QSqlDatabase db);
// The dates that have a snapshot, newest first.
QList<QDate> DatasInventario(QSqlDatabase db);

// The workbook "Inventário de Produtos" of a snapshot, products still registered only; codes,
// quantities and values as numbers. progresso(feitos, total) per row. Returns the rows written;
// -1 with the reason in *erro when the file cannot be written.
int ExportarInventario(QSqlDatabase db, const QDate& data, const QString& arquivo, QString* erro = nullptr,
                       const std::function<void(int, int)>& progresso = {});

}  // namespace ferramentas
