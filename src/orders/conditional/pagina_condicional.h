#pragma once
// The conditional's page-printer layouts on the report engine. The plain one lists the lines as
// posted under the store, customer, seller, notes and the title ("COMODATO" for a loan, else
// "CONDICIONAL"), with both totals and the number of pieces; the one by product group (the
// station's impressao_por_categoria) lists one row per product and unit price under each group,
// with the group's pieces and amount and the conditional's at the end.

#include "platform/report/relatorio.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace orders::condicionais {

struct OpcoesPaginaCondicional {
    bool porGrupo = false;
    QString mensagem1, mensagem2, mensagem3;
    QString caminhoLogo;  // empty or missing: none
    QDateTime agora;      // "Data:" and "Hora:"; invalid: now
};

// The page of posted conditional `numero`; nullptr when it does not exist.
std::unique_ptr<report::Relatorio> MontarPaginaCondicional(QSqlDatabase db, int numero, const OpcoesPaginaCondicional& o);

}  // namespace orders::condicionais
