#pragma once
// The supplier and carrier lists: every row of the table, by code or by name, on the family's
// standard page; no period and no other filter.

#include "reports/reportform.h"

namespace registries {

class TFrmRelatorioFornecedores : public relatorios::ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelatorioFornecedores(QSqlDatabase db, QWidget* parent = nullptr);
    relatorios::GrupoOpcoes* ordem = nullptr;
    QString pObs() const override;

protected:
    bool temPeriodo() const override { return false; }
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
    void showEvent(QShowEvent* ev) override;

private:
    std::shared_ptr<report::VisaoDados> linhas_;
};

class TFrmRelatorioTransportadoras : public relatorios::ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelatorioTransportadoras(QSqlDatabase db, QWidget* parent = nullptr);
    relatorios::GrupoOpcoes* ordem = nullptr;
    QString pObs() const override { return {}; }

protected:
    bool temPeriodo() const override { return false; }
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;

private:
    std::shared_ptr<report::VisaoDados> linhas_;
};

}  // namespace registries
