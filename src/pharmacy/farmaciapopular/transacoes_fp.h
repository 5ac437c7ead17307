#pragma once
// The popular-pharmacy records as the station's windows read them: the transactions (of a period, or all)
// newest first, a transaction's linked coupon as stored, and a field of a transaction typed over in
// the windows' list.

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

// A cell of the list typed over, written at once: the column by its place in the list (0 "Cupom"
// numero_cupom, 1 autorizada, 2 estornada, 3 "Emissão" data_emissao dd/MM/yyyy, 4 cpf_paciente,
// 5 numero_autorizacao); an empty text stores null. The refusal when the text is no number or date
// or does not fit its column (nothing written), else empty.
QString GravarCampoTransacaoFP(QSqlDatabase db, int pk, int coluna, const QString& texto);

}  // namespace farmacia::popular
