#pragma once
// The stand-alone receipt: a free receipt for any amount, customer, date, city and description,
// laid out as a report; nothing is stored.

#include "platform/currency.h"
#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

namespace ContasReceber {

struct EmitenteRecibo {
    QString nomeFantasia, telefone, logradouro, numero, cidade, uf, cep;
};

struct DadosReciboAvulso {
    QString nomeCliente, enderecoCliente;   // empty without a customer
    Currency valor;
    QString referente;                      // "Referente a", kept in upper case
    QString cidade;
    QDate data;
    EmitenteRecibo emitente;
};

// The receipt's parameters (Pcabecalho, PEmpresa, pValor, pValorExte, ...) and its lines.
std::unique_ptr<report::Relatorio> RelatorioReciboAvulso(const DadosReciboAvulso& d);

// The typed customer's name, or nothing when no customer has that code.
std::optional<QString> NomeClienteRecibo(QSqlDatabase db, qlonglong codigo);
// The customer's name and address into the receipt (left empty without one).
void ClienteDoRecibo(QSqlDatabase db, qlonglong codigo, DadosReciboAvulso& d);

}  // namespace ContasReceber
