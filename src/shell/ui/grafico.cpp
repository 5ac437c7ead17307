#include "shell/ui/grafico.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kCoresGrafico[] = {QColor(70, 110, 200), QColor(90, 170, 90), QColor(220, 140, 50)};

// The number a shown value stands for ("1.234,50" or "1234.50").
double numeroGrafico(const QString& texto)
{
    bool ok = false;
    const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
    return ok ? v : texto.toDouble();
}

}  // namespace

GraficoBarras::GraficoBarras(const QString& titulo, QWidget* parent) : QWidget(parent), m_titulo(titulo)
{
    setMinimumSize(300, 200);
}

void GraficoBarras::Definir(const QString& rotulo, std::vector<std::pair<QString, QString>> series)
{
    m_rotulo = rotulo;
    m_series = std::move(series);
    m_categorias.clear();
    m_porCategoria.clear();
    update();
}

void GraficoBarras::DefinirCategorias(QStringList categorias, std::vector<Serie> series)
{
    m_rotulo.clear();
    m_series.clear();
    m_categorias = std::move(categorias);
    m_porCategoria = std::move(series);
    update();
}

void GraficoBarras::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawText(QRect(0, 0, width(), 20), Qt::AlignCenter, m_titulo);
    if (!m_categorias.isEmpty()) {
        desenharCategorias(p);
        return;
    }
    p.drawText(QRect(0, height() - 20, width(), 20), Qt::AlignCenter, m_rotulo);
    if (m_series.empty()) return;
    double maior = 0;
    for (const auto& s : m_series) maior = std::max(maior, std::abs(s.second.toDouble()));
    if (maior <= 0) maior = 1;
    const int area = height() - 60;
    const int largura = std::max(10, (width() - 20) / static_cast<int>(m_series.size()) - 10);
    int x = 15;
    for (size_t i = 0; i < m_series.size(); ++i) {
        const int h = static_cast<int>(area * std::abs(m_series[i].second.toDouble()) / maior);
        p.fillRect(x, 30 + area - h, largura, h, kCoresGrafico[i % 3]);
        p.drawText(QRect(x, 30 + area - h - 15, largura, 15), Qt::AlignCenter, m_series[i].second);
        p.drawText(QRect(x, 30 + area, largura, 15), Qt::AlignCenter, m_series[i].first);
        x += largura + 10;
    }
}

void GraficoBarras::desenharCategorias(QPainter& p)
{
    // the legend on the first line under the title
    int lx = 15;
    for (size_t s = 0; s < m_porCategoria.size(); ++s) {
        p.fillRect(lx, 24, 12, 12, kCoresGrafico[s % 3]);
        p.drawText(QRect(lx + 16, 22, 140, 16), Qt::AlignLeft | Qt::AlignVCenter, m_porCategoria[s].nome);
        lx += 160;
    }
    if (m_porCategoria.empty()) return;
    // each series on its own scale, so that a count and an amount both show
    std::vector<double> maiores(m_porCategoria.size(), 0);
    for (size_t s = 0; s < m_porCategoria.size(); ++s)
        for (const QString& v : m_porCategoria[s].valores) maiores[s] = std::max(maiores[s], std::abs(numeroGrafico(v)));
    const int topo = 60, area = std::max(20, height() - topo - 25);
    const int n = int(m_categorias.size()), k = int(m_porCategoria.size());
    const int grupo = std::max(k * 6 + 8, (width() - 20) / std::max(1, n));
    const int barra = std::max(4, (grupo - 8) / k);
    for (int c = 0; c < n; ++c) {
        const int x0 = 10 + c * grupo;
        for (int s = 0; s < k; ++s) {
            const QString texto = c < m_porCategoria[size_t(s)].valores.size() ? m_porCategoria[size_t(s)].valores[c] : QString();
            const double maior = maiores[size_t(s)] > 0 ? maiores[size_t(s)] : 1;
            const int h = static_cast<int>(area * std::abs(numeroGrafico(texto)) / maior);
            const int x = x0 + s * barra;
            p.fillRect(x, topo + area - h, barra - 1, h, kCoresGrafico[s % 3]);
            p.drawText(QRect(x - 20, topo + area - h - 14, barra + 40, 14), Qt::AlignCenter, texto);
        }
        p.drawText(QRect(x0, topo + area + 2, grupo, 18), Qt::AlignCenter, m_categorias[c]);
    }
}
