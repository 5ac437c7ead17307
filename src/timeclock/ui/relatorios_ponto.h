#pragma once
// The four hour reports as members of the report form family, over rows computed in memory
// (relatorios/linhas.h): the detailed day-by-day report of one employee or of all, the hour totals per
// employee, the running balance per employee and the monthly balances.

#include "reports/paginapadrao.h"
#include "reports/reportform.h"
#include "timeclock/relatorios/linhas.h"

namespace ponto {

class RelatorioPonto : public relatorios::ReportForm {
    Q_OBJECT
public:
    RelatorioPonto(const QString& caption, const QString& cabecalho, bool periodo, QSqlDatabase db, QWidget* parent);
    relatorios::FiltroCodigo* codigo = nullptr;

protected:
    bool temPeriodo() const override { return periodo_; }
    bool validarAntes() override;
    QString pObs() const override;
    // `grupo`: the field whose value heads each group of lines (none: one list)
    std::unique_ptr<report::Relatorio> montar(const std::vector<relatorios::ColunaRelatorio>& colunas, QStringList cabecalho = {},
                                              const QList<QPair<QString, QString>>& parametros = {}, const QString& grupo = {});
    std::shared_ptr<report::VisaoDados> linhas_;
    double fonteDetalhe_ = 9;

private:
    bool periodo_;
};

class TRelatorioVendedor2N : public RelatorioPonto {
    Q_OBJECT
public:
    explicit TRelatorioVendedor2N(QSqlDatabase db, QWidget* parent = nullptr);
    Detalhado ultimo;

protected:
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;

private:
    bool todos_ = false;
};

class TRelatorioVendedor3N : public RelatorioPonto {
    Q_OBJECT
public:
    explicit TRelatorioVendedor3N(QSqlDatabase db, QWidget* parent = nullptr);

protected:
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
};

class TFrmRelatorioSaldoHoras : public RelatorioPonto {
    Q_OBJECT
public:
    explicit TFrmRelatorioSaldoHoras(QSqlDatabase db, QWidget* parent = nullptr);

protected:
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
};

class TFrmRelatorioSaldoHorasDescriminado : public RelatorioPonto {
    Q_OBJECT
public:
    explicit TFrmRelatorioSaldoHorasDescriminado(QSqlDatabase db, QWidget* parent = nullptr);

protected:
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
};

}  // namespace ponto
