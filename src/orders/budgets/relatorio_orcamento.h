#pragma once
// The budget's A4 page on the report engine: the store's header, the customer and seller, the
// products (one name line per band unless some name needs two), the services, the notes, and the
// closing totals with the difference between the instalment and the cash total and the budget's own
// validity. The cash columns and totals can be left out (the answer to "Imprimir valor a vista?").
// The same page, rendered to a PDF in the data folder, is what the budget's e-mail carries.

#include "platform/report/relatorio.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

namespace orders::orcamentos {

struct OpcoesRelatorioOrcamento {
    bool valoresVista = true;     // the cash columns, sums and total
    bool omitirRazaoSocial = false;  // retirar_razaos_folha_a4 'S': the legal name and documents out
    QString caminhoLogo, caminhoMarcaDagua;  // pictures; empty or missing: none
    QString mensagem1, mensagem2; // the station's budget messages
    QString infSistema, rodape;   // the software line and the store's report footer
    QDateTime agora;              // "Impresso em"; invalid: now
};

// The page elements that carry cash values (hidden together).
const QStringList& ElementosVista();

// The report of stored budget `numero`; nullptr when it does not exist.
std::unique_ptr<report::Relatorio> MontarRelatorioOrcamento(QSqlDatabase db, int numero, const OpcoesRelatorioOrcamento& o);

// The file the budget's e-mail attaches: the data folder's "Orçamento<n>.pdf" (replaced when present).
QString ArquivoPdfOrcamento(int numero);

}  // namespace orders::orcamentos
