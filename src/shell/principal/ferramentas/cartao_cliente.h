#pragma once
// The customer card other screens print: the customer's registry data and the state of the open
// receivables as of a day. Until a report engine prints it, the card is a PDF page.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace shell {

struct CartaoCliente {
    bool encontrado = false;
    QSqlRecord cliente;
    qint64 qtdVencidas = 0, qtdVencer = 0;
    double valorVencido = 0, valorVencer = 0;
    qint64 dias = 0;               // days overdue, summed over the overdue instalments
    double mediaDiasAtraso = 0;    // dias / overdue instalments (0 when none)
};

CartaoCliente LerCartaoCliente(QSqlDatabase db, int codigo, const QDate& hoje);
QString HtmlCartaoCliente(const CartaoCliente& c, const QDate& hoje);
// Writes the card as a PDF file; false when the file cannot be written.
bool GravarCartaoClientePdf(const CartaoCliente& c, const QDate& hoje, const QString& arquivo);
// The card written into the temporary folder for a viewer to open, as a new file of its own that only
// this user reads: the file's path, empty when it cannot be written.
QString GravarCartaoClienteParaVer(const CartaoCliente& c, const QDate& hoje, int codigo);
// ConsultaCadastroCliente: writes the card of today so and opens it.
// A customer that does not exist gets the message naming the code.
void ConsultaCadastroCliente(QSqlDatabase db, int codigo);

}  // namespace shell
