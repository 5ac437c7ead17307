#pragma once
// "Relatório" (the pharmacies' closing summary): the balance the period starts from (each station's
// last closed register before it, summed) and the period's sums of the registers, the
// popular-pharmacy amount among them.

#include "reports/reportform.h"

#include <memory>

namespace relatorios {

class TFrmRelatorioFechamentoCaixa : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelatorioFechamentoCaixa(QSqlDatabase db, QWidget* parent = nullptr);

    std::shared_ptr<report::VisaoDados> linhas;

protected:
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
};

}  // namespace relatorios
