#include "products/ui/grafico.h"

#include <QPainter>

#include <algorithm>

GraficoBarras::GraficoBarras(const QString& titulo, QWidget* parent) : QWidget(parent), m_titulo(titulo)
{
    setMinimumSize(300, 200);
}

void GraficoBarras::Definir(const QString& rotulo, std::vector<std::pair<QString, QString>> series)
{
    m_rotulo = rotulo;
    m_series = std::move(series);
    update();
}

void GraficoBarras::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawText(QRect(0, 0, width(), 20), Qt::AlignCenter, m_titulo);
    p.drawText(QRect(0, height() - 20, width(), 20), Qt::AlignCenter, m_rotulo);
    if (m_series.empty()) return;
    double maior = 0;
    for (const auto& s : m_series) maior = std::max(maior, std::abs(s.second.toDouble()));
    if (maior <= 0) maior = 1;
    const int area = height() - 60;
    const int largura = std::max(10, (width() - 20) / static_cast<int>(m_series.size()) - 10);
    static const QColor cores[] = {QColor(70, 110, 200), QColor(90, 170, 90), QColor(220, 140, 50)};
    int x = 15;
    for (size_t i = 0; i < m_series.size(); ++i) {
        const int h = static_cast<int>(area * std::abs(m_series[i].second.toDouble()) / maior);
        p.fillRect(x, 30 + area - h, largura, h, cores[i % 3]);
        p.drawText(QRect(x, 30 + area - h - 15, largura, 15), Qt::AlignCenter, m_series[i].second);
        p.drawText(QRect(x, 30 + area, largura, 15), Qt::AlignCenter, m_series[i].first);
        x += largura + 10;
    }
}
