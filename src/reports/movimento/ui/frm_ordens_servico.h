#pragma once
// The service-order query screen: period and customer on top, "&Carregar" fills the orders grid
// (newest first), and the order under the cursor shows its products and services below, each with
// its footer sums. Read-only; "&Sair" closes it.

#include "reports/grade.h"

class QTabWidget;
class QTableView;

namespace relatorios_movimento {

class TFrmRelatorioOrdemServicoPorPeridoCliente : public relatorios::GridReportForm {
public:
    explicit TFrmRelatorioOrdemServicoPorPeridoCliente(QSqlDatabase db, QWidget* parent = nullptr);
    relatorios::FiltroCodigo* cliente = nullptr;
    QTabWidget* paginas = nullptr;
    QTableView* produtos = nullptr;
    QTableView* servicos = nullptr;
    relatorios::ModeloGrade& modeloProdutos() { return produtos_; }
    relatorios::ModeloGrade& modeloServicos() { return servicos_; }
    QString rodapeProdutos(int coluna) const { return produtos_.rodape(coluna); }
    QString rodapeServicos(int coluna) const { return servicos_.rodape(coluna); }

protected:
    bool temPeriodo() const override { return false; }
    std::shared_ptr<report::VisaoDados> consultarGrade() override;
    std::vector<relatorios::ColunaGrade> colunasGrade() const override;

private:
    void mostrarDetalhes();
    std::shared_ptr<report::VisaoDados> ordens_;
    relatorios::ModeloGrade produtos_, servicos_;
};

}  // namespace relatorios_movimento
