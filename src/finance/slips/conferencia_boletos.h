#pragma once
// The bank's fixed-column listing of paid slips, imported for the reconciliation by hand
// (IMPORTACAO_BOLETOS): data lines from the 12th on, fields by position. The whole file goes in one
// transaction: a line that does not read (a date or an amount) is named and nothing is stored; a
// line already stored by an earlier import is skipped.

#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace Boletos {

class EConferenciaBoleto : public Exception {
public:
    using Exception::Exception;
};

struct LinhaConferencia {
    int codigoBanco = 0;
    std::optional<int> codigoCliente;
    QString nomeCliente;
    QDate emissao, pagamento;
    Currency valor, valorPago;
};

// One data line (1-based positions: bank 1-4, issue 37-46, customer 64-94, payment 111-120, value
// 145-156, paid 165-176). EConferenciaBoleto naming the field for one that does not read; `aviso`
// gets "Existe um Cliente sem Código no Arquivo" when the customer's digits are no whole number.
LinhaConferencia LerLinhaConferencia(const QString& linha, QString* aviso = nullptr);

struct ResultadoConferencia {
    int importadas = 0;
    int repetidas = 0;  // stored before: skipped
    QStringList avisos;
};

// The bounds of a listing: far above a bank's listing of a day or a month (about 180 bytes a line),
// and what a file read whole may cost. A file past either is refused, naming the bound, before
// anything is stored.
inline constexpr qint64 kConferenciaMaxBytes = 32 * 1024 * 1024;
inline constexpr int kConferenciaMaxLinhas = 100000;

// The import. EConferenciaBoleto for a missing file, a file past the bounds or a bad line ("Linha N:
// ..."), nothing stored.
ResultadoConferencia ImportarConferencia(QSqlDatabase db, const QString& caminho);

// The imported lines not yet checked, by code: codigo, codigo_cliente, nome_cliente, data_emissao,
// valor, data_pagamento, valor_pago (amounts at full precision).
std::vector<QVariantList> ConferenciasPendentes(QSqlDatabase db);
// The line is checked and leaves the pending list.
void MarcarConferido(QSqlDatabase db, int codigo);

}  // namespace Boletos
