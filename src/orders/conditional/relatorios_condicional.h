#pragma once
// The conditional reports: goods still out by product, by customer (a summary per conditional or
// the detailed lines of a period), by seller, and the street list of customers with goods out. A
// line counts while it has a balance (QTD − QTD_DEVOLVIDA − QTD_VENDIDA) on a posted conditional,
// for that balance and its value: goods sold after an automatic return are not on the street. The
// detailed list keeps the lines not marked returned, with their whole quantity and value.

#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace orders::condicionais {

enum class RelatorioCondicional { PorProduto, PorClienteSimples, PorClienteDetalhado, PorVendedor, NaRua };

struct FiltroRelatorioCondicional {
    RelatorioCondicional tipo = RelatorioCondicional::PorProduto;
    qint64 codigo = 0;       // product, customer or seller
    QString nome;            // its name, for pObs
    QDate de, ate;           // the detailed list's period
    bool ordemEmissao = false;  // the street list by issue date (else by address)
    QString empresa;         // pEmpresa
    QString cabecalho;       // pCabecalho: the form's caption
};

// The report over its query (opened), with pEmpresa, pCabecalho and pObs.
std::unique_ptr<report::Relatorio> MontarRelatorioCondicional(QSqlDatabase db, const FiltroRelatorioCondicional& f);

}  // namespace orders::condicionais
