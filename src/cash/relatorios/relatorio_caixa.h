#pragma once
// "Relatórios de Caixa": the period's withdrawals, supplies, receipts (posted cash sales and receipts
// of accounts, either list enough, with their totals) or closings (registers of shift 1 and up),
// for one or every station and shift. Reversed movements are left out; every value is bound.

#include "reports/relatoriocaixa.h"

#include <memory>

namespace relatorios {

class TFrmRelatorioCaixa : public RelatorioCaixaForm {
    Q_OBJECT
public:
    explicit TFrmRelatorioCaixa(QSqlDatabase db, QWidget* parent = nullptr);

    GrupoOpcoes* ordem = nullptr;  // "Relatório de:": G withdrawals, U supplies, R receipts, F closings
    std::shared_ptr<report::VisaoDados> linhas;

protected:
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
    QString mensagemSemRegistros() const override;
    bool semRegistros() const override;
};

}  // namespace relatorios
