#pragma once
// The header of a sale on prescription as its window reads and writes it: the prescription kinds and
// buyer's document kinds offered, the stored header with its posted state, the prescriber found by a
// registration number (as a CRM, then as an RMS), and the header written new or, while unposted,
// over. Columns are the window's declared fields, never typed text.

#include "shell/funcoes_sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace farmacia {

// (caption, value) pairs of a list, in the order the window offers them.
using OpcoesSaida = std::vector<std::pair<QString, QVariant>>;
OpcoesSaida TiposDeReceita(QSqlDatabase db);
OpcoesSaida TiposDeDocumento(QSqlDatabase db);

struct CabecalhoGravado {
    bool lancado = false;
    QVariantList valores;  // the asked columns, in order
};
std::optional<CabecalhoGravado> LerCabecalhoSaida(QSqlDatabase db, int lancamento, const QStringList& colunas);

struct Prescritor {
    QString nome;
    QString registro;
    QString uf;
};
// The first prescriber whose CRM is that number, else whose RMS is.
std::optional<Prescritor> PrescritorDoRegistro(QSqlDatabase db, qint64 registro);

// A new unposted header from the (column, value) pairs; answers its launch number.
int NovoCabecalhoSaida(QSqlDatabase db, const std::vector<std::pair<QString, QVariant>>& valores);
// Writes over an unposted header; false when it is posted or gone (changed by another station).
bool RegravarCabecalhoSaida(QSqlDatabase db, int lancamento, const std::vector<std::pair<QString, QVariant>>& valores);

}  // namespace farmacia
