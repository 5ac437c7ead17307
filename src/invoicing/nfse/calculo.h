#pragma once
// The service invoice's amounts (the entry's CalculaValores) in exact decimals: every product kept
// at four decimals with halves to even, the ISS rounded by RoundTo5, the columns storing two
// decimals with halves away from zero; the checks of the save with their page and field; and the
// new invoice's number taken under an advisory lock, so two stations never get one number.

#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace nfse {

struct ValoresNFSe {
    // what the user gives
    Currency totalServicos, deducoes, descontoIncondicionado, aliquotaIss, pis, cofins, ir, csll, inss;
    std::optional<bool> issRetido;  // nothing chosen counts as retained
    bool reterFederais = false;
    // what CalculaValores gives (four decimals; the columns keep two)
    Currency base, valorIss, valorIssRetido, valorPis, valorCofins, valorIr, totalNfse;
};

void CalculaValores(ValoresNFSe& v);
// Two decimals: a third decimal of 5 or more rounds up (toward positive infinity), any other value
// to the nearest hundredth; two decimals or fewer unchanged.
Currency RoundTo5(Currency v);
// The value as a two-decimal column stores it.
inline Currency ArmazenadoNFSe(Currency v) { return v.roundTo(2); }

struct RecusaNFSe {
    QString mensagem;
    QString pagina;
    QString foco;
};
// The save's checks over the header row (columns in lower case), in order.
std::optional<RecusaNFSe> ConferirNotaServico(const QVariantMap& nota);

// Inserts a new invoice header with the given columns (fixed names of the caller, values bound)
// and returns its number: the highest + 1 under an advisory lock held to the end of the
// transaction the insert runs in.
int IncluirNotaServico(QSqlDatabase db, const QVariantMap& colunas);

}  // namespace nfse
