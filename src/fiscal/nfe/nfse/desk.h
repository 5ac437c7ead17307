#pragma once
// The service invoices' desk without its window: the invoices of an emission period, and the
// cancellation of the text-layout municipality's invoice (marked here, nothing sent).

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace nfse {

struct NotaServicoListada {
    int numero = 0;
    QDate emissao;
    qint64 codigoCliente = 0;
    QString cliente, natureza, status;
};

// The invoices emitted from `de` to `ate`, by number.
std::vector<NotaServicoListada> ListarNotasServico(QSqlDatabase db, const QDate& de, const QDate& ate);

// "Cancelada" with status_rps '1'; false when there is no such invoice.
bool MarcarNotaServicoCancelada(QSqlDatabase db, int numero);

}  // namespace nfse
