#pragma once
// Settling payables inside the caller's transaction, in full or in part. The payables are locked in
// key order and compared with what the user was shown: one paid or changed since is refused by
// name, and the settle only touches a row still open, so two stations never pay one payable twice.
// The partial amount stays in the row (tmp_parcial), which the reversal adds back.

#include "cash/contas/baixa.h"
#include "platform/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace Financeiro {

// A payable as shown and the user's mark on it (kept in memory, never in the row).
struct ContaMarcada {
    int lancamento = 0;
    int codigoFornecedor = 0;
    QString nomeFornecedor;
    int documento = 0;
    QString abc;
    QDate emissao;
    QDate vencimento;
    Currency valor;     // open value as shown
    Currency tmpValor;  // tmp_valor as shown
    std::optional<int> codigoDespesa;
    QString nomeDespesa;
    QString historico;
    QChar marca = u' ';  // 'T' in full, 'P' in part, ' ' not chosen
    Currency parcial;    // amount of a partial payment
    std::optional<QDate> novoVencimento;  // due date of the rest of a partial payment

    bool Escolhida() const { return marca == u'T' || marca == u'P'; }
};

// "Documento 123/2" (the name a refusal gives); "Nº Lanc. 456" for a payable without a document.
QString NomeConta(const ContaMarcada& c);

// What a chosen payable pays now: its value in full, the partial amount in part.
Currency ValorPagoConta(const ContaMarcada& c);

// Locks the chosen payables (FOR UPDATE, key order) and checks each is still open with the figures
// and the supplier shown; ETituloAlterado naming the first that is not.
void TravarContasPagar(QSqlDatabase db, const std::vector<ContaMarcada>& contas);

// Settles one chosen payable on `hoje`; ETituloAlterado when the row is no longer open.
void BaixarContaPagar(QSqlDatabase db, const ContaMarcada& c, const QDate& hoje);

}  // namespace Financeiro
