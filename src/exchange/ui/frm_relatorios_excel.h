#pragma once
// "Gerador de Relatórios Excel": one of five fixed data sets (the period's sales, products,
// customers, suppliers, sellers) in a read-only grid, columns the user may hide, the sales rows
// coloured by their posting, and every row to a workbook that is then opened. Passwords and any
// protected value never reach the grid nor the file.

#include "reports/grade.h"

class QIdentityProxyModel;

namespace exchange {

class TFrmRelatoriosExcel : public relatorios::GridReportForm {
    Q_OBJECT
public:
    explicit TFrmRelatoriosExcel(QSqlDatabase db, QWidget* parent = nullptr);

    relatorios::GrupoOpcoes* rbRelatorio = nullptr;
    QPushButton* btnExecutar = nullptr;  // "Carregar Dados"
    QPushButton* btnGerar = nullptr;     // "GERAR NO EXCEL"

    bool vendas() const;
    void btnExecutarClick();
    // The workbook written (and opened), empty when none.
    QString btnGerarClick();
    // The colour the grid gives a row (invalid: the default look).
    QColor corDaLinha(int linha) const;

protected:
    bool temPeriodo() const override { return vendas(); }
    std::shared_ptr<report::VisaoDados> consultarGrade() override;
    std::vector<relatorios::ColunaGrade> colunasGrade() const override;

private:
    void mostrarPeriodo();
    QStringList campos_;
    QIdentityProxyModel* cores_ = nullptr;
};

}  // namespace exchange
