#pragma once
// The popular-pharmacy records as the station's windows read them: the transactions (of a period, or all)
// newest first, and a transaction's linked coupon as stored.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace farmacia::popular {

struct TransacaoFP {
    QString numeroCupom, autorizada, estornada;
    QDate emissao;
    QString cpfPaciente, numeroAutorizacao;
    int pk = 0;
};
// By issue date (newest first), within [de, ate] when given.
std::vector<TransacaoFP> TransacoesFP(QSqlDatabase db, std::optional<std::pair<QDate, QDate>> periodo);

QString CupomVinculadoFP(QSqlDatabase db, int pk);

}  // namespace farmacia::popular
