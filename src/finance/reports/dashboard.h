#pragma once
// The dashboard's figures of the eight days up to the day given (the caller's clock): posted sales
// per day (cash and credit), the six payment forms in their fixed order, the five best products,
// the instalments per due date (due and received) and the three best sellers; and what the window
// draws of them: the charts' categories and series with money in the charts' format.

#include "platform/report/relatorio.h"
#include "shell/ui/grafico.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace relatorios_financeiro {

struct DadosDashboard {
    std::shared_ptr<report::VisaoDados> vendasDia, vendedores, produtos, receber, formas;
};

// The five statements, in the order the window opens them; each binds only :pHoje.
const std::vector<QString>& consultasDashboard();
// Fills d in that order; a failing statement throws with the earlier ones filled.
void lerDashboard(QSqlDatabase db, const QDate& hoje, DadosDashboard& d);

struct GraficoDashboard {
    QString titulo;
    GraficoBarras::Tipo tipo;
    QStringList categorias;
    std::vector<GraficoBarras::Serie> series;
};

// The five charts of the figures, each series sorted by its category; money as "R$ 1.234,50".
std::array<GraficoDashboard, 5> graficosDashboard(const DadosDashboard& d);
// The caption under a pie: the first row's name, else the design text.
QString legendaTopoDashboard(const report::VisaoDados* dados, const QString& campo, const QString& padrao);
// The widths of the sales, product and seller boxes for a window width (none below 1025).
std::optional<std::array<int, 3>> largurasDashboard(int largura);

}  // namespace relatorios_financeiro
