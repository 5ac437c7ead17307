#pragma once
// The customer's statement of open titles as a report ("EXTRATO DEBITO"), for a page printer: the
// titles still open, the instalment's whole value (what is left and what was already paid of it),
// under the shop's name, address and phone, the moment and the customer and seller of the screen.

#include "platform/report/relatorio.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace RecebimentoConta {

struct DadosExtratoConta {
    int codigoCliente = 0;
    QString nomeCliente;
    int codigoVendedor = 0;
    QString nomeVendedor;
    QString empresa, endereco, telefone;  // the emitter's fantasy name, "street,number - district - city/UF", phone
    QDateTime agora;
};

std::unique_ptr<report::Relatorio> RelatorioExtratoConta(QSqlDatabase db, const DadosExtratoConta& d);

}  // namespace RecebimentoConta
