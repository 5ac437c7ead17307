#pragma once
// A note's situation as the desk reads it from the texts nota1 keeps (status, cstat, cancela,
// inutilizado), parsed once and kept as stored. The flags win over the status text; the status
// texts compare as they always have: "Em Digitação", "Gerada" and the authorisation without regard
// to case, the contingency texts exactly.

#include <QString>

namespace nfedesk {

enum class Situacao { EmDigitacao, Gerada, Contingencia, Autorizada, Denegada, Cancelada, Inutilizada, Outra };

inline const QString kStatusAutorizada = QStringLiteral("Autorizado o uso da NF-e");
inline const QString kStatusGerada = QStringLiteral("Gerada");
inline const QString kStatusCancelada = QStringLiteral("NFe - Cancelada");
// The status of a voided number whose answer text is not at hand (a range voided before: 563).
inline const QString kStatusInutilizada = QStringLiteral("inutilizacao de numero homologado");

Situacao LerSituacao(const QString& status, int cstat, const QString& cancela, const QString& inutilizado);

// The quantity of a sale item that authorised NF-e already invoiced, as a scalar subquery over
// the SQL expressions of the sale's number and the item's key (the caller's own column names).
inline QString SqlQtdFaturadaNFe(const QString& numeroVenda, const QString& pkItem)
{
    return QStringLiteral("(SELECT COALESCE(SUM(fn2.qtd), 0) FROM nota2 fn2 JOIN nota1 fn1 ON fn1.numero = fn2.numero "
                          "AND fn1.loja = fn2.loja WHERE fn2.numero_vendas1 = %1 AND fn2.pk_vendas2 = %2 AND fn1.status = '%3')")
        .arg(numeroVenda, pkItem, kStatusAutorizada);
}

// The quantity of a sale item that other notes hold which stand or may still stand at the
// authority: authorised, generated, in contingency, or answered with a refusal the desk may send
// again as it is (every note but those in typing, cancelled, voided or denied), the note `numero` of
// store `loja` left out. Two notes of one sale generated before either is authorised count each
// other. The expressions are the caller's (columns or bound names).
inline QString SqlQtdComprometidaNFe(const QString& numeroVenda, const QString& pkItem, const QString& numero,
                                      const QString& loja)
{
    return QStringLiteral("(SELECT COALESCE(SUM(cn2.qtd), 0) FROM nota2 cn2 JOIN nota1 cn1 ON cn1.numero = cn2.numero "
                          "AND cn1.loja = cn2.loja WHERE cn2.numero_vendas1 = %1 AND cn2.pk_vendas2 = %2 AND NOT "
                          "(cn1.numero = %3 AND cn1.loja = %4) AND COALESCE(cn1.inutilizado, 'N') <> 'S' AND "
                          "COALESCE(cn1.cancela, 'N') <> 'S' AND COALESCE(cn1.cstat, 0) NOT IN (110, 301, 302) AND "
                          "lower(trim(COALESCE(cn1.status, ''))) NOT IN ('', 'em digitação', 'iniciada'))")
        .arg(numeroVenda, pkItem, numero, loja);
}

// A status code the authority gives an authorised note (100, or 150 out of time).
bool CstatAutorizada(int cstat);
// A status code of a denial of use (110 of the older layouts, 301, 302).
bool CstatDenegada(int cstat);

}  // namespace nfedesk
