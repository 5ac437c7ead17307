#pragma once
// The customer's history pages: nine read-only tabs (paid accounts, open and overdue receivables,
// cheques, NF-e, products and services bought, posted sales), each a fixed query over the
// customer's code, declared as data. Sales count only once posted; days overdue are whole days
// from the due date to today.

#include "registries/declaracao.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

namespace registries {

struct AbaHistorico {
    QString titulo;
    QString sql;  // parameters :pCLI (the customer) and, where used, :pHOJE
    QList<ColunaGrade> colunas;
};

inline constexpr int kAbasHistorico = 9;
// The tab's declaration; tab 0 in its detailed form when `detalhado` (the station's
// adicionar_colunas_contapagas).
AbaHistorico AbaDoHistorico(int aba, bool detalhado);
QList<QVariantMap> ConsultaHistorico(int aba, int codigoCliente, bool detalhado, const QDate& hoje, QSqlDatabase db);

}  // namespace registries
