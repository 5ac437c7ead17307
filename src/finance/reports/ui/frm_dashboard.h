#pragma once
// The dashboard ("Dashboard"): five charts of the last eight days read once when it opens (sales per
// day, payment forms, the best products, instalments due and received, the best sellers), the
// captions of the best product and seller under their pies, the contact button (`solicitar`, the
// main window's contact action) and "Iniciar automáticamente?", whose state `gravarInicio` writes
// when the window closes.

#include "finance/reports/dashboard.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace relatorios_financeiro {

class TFrmDashboard : public QWidget {
public:
    TFrmDashboard(QSqlDatabase db, bool iniciarAutomaticamente, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);
    std::function<void()> solicitar;
    std::function<void(bool)> gravarInicio;

    std::array<GraficoBarras*, 5> graficos{};
    std::array<QGroupBox*, 5> caixas{};
    QLabel* legendaProduto = nullptr;
    QLabel* legendaVendedor = nullptr;
    QCheckBox* iniciar = nullptr;
    QPushButton* botaoSolicitar = nullptr;
    const DadosDashboard& dados() const { return dados_; }
    // The week's figures read again and drawn (the menu bringing the open window forward).
    void Recarregar();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    QSqlDatabase db_;
    std::function<QDate()> hoje_;
    DadosDashboard dados_;
    QGridLayout* grade_ = nullptr;
};

}  // namespace relatorios_financeiro
