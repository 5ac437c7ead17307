#pragma once
// Fixtures of the coupon tests: a one-item sale filled as the sale posting fills it, the device's
// completion of that sale, and the schema check of a text with xmllint.

#include "fiscal/sat/pcncfe.h"

#include <QByteArray>
#include <QString>

namespace satteste {

inline const QString kCnpjSoftwareHouse = QStringLiteral("11222333000181");
inline const QString kCnpjEmitente = QStringLiteral("61585865000151");
inline const QString kChave = QStringLiteral("35240161585865000151599000012340000123456788");

// Configuration part and one item of 2.50 paid in cash (layout `versao`, in hundredths).
void PrepararVenda(pcnCFe::TCFe &cfe, int versaoCentesimos = 7);
// Appends an item of 2.50 a unit (CSOSN 102, PIS and COFINS 49).
pcnCFe::TDetCollectionItem *AdicionarItem(pcnCFe::TCFe &cfe, const Currency &quantidade);
// What the device adds to a sale: key, numbers, dates, totals, signature values.
void CompletarComoSAT(pcnCFe::TCFe &cfe);
// Empty when the XML passes the transcribed schema, else xmllint's message.
QString ErroEsquema(const QByteArray &xml, const QString &esquema);
QString Pasta();
// Writes the bytes into a file of that name in the folder; returns its path.
QString GravarArquivo(const QString &pasta, const QString &nome, const QByteArray &dados);

} // namespace satteste
