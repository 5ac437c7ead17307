#include "shell/ui/grafico.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The series take the first three colours; a pie's slices all six.
const QColor kCores[] = {QColor(70, 110, 200), QColor(90, 170, 90), QColor(220, 140, 50), QColor(200, 70, 70),
                         QColor(150, 90, 190), QColor(60, 170, 180)};
const QColor& corSerie(size_t s) { return kCores[s % 3]; }
const QColor& corFatia(size_t c) { return kCores[c % 6]; }

// The number a shown value stands for ("1.234,50", "R$ 1.234,50", "-R$ 2,00" or "1234.50").
double numeroGrafico(const QString& texto)
{
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(u'-');
    t.remove(QStringLiteral("R$")).remove(u'-');
    t = t.trimmed();
    bool ok = false;
    double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (!ok) v = t.toDouble();
    return negativo ? -v : v;
}

QString valorSerie(const GraficoBarras::Serie& s, int c) { return c < s.valores.size() ? s.valores[c] : QString(); }

// The series' numbers, read once when they are set (a missing value counts 0).
double numeroSerie(const std::vector<std::vector<double>>& numeros, size_t s, int c)
{
    return c < int(numeros[s].size()) ? numeros[s][size_t(c)] : 0.0;
}

}  // namespace

std::pair<QFont, QString> GraficoBarras::TextoQueCabe(const QFont& fonte, const QString& texto, int largura)
{
    QFont f = fonte;
    if (largura <= 0 || QFontMetrics(f).horizontalAdvance(texto) <= largura) return {f, texto};
    // a font given in pixels is stepped in points from its present size
    double pontos = f.pointSizeF() > 0 ? f.pointSizeF() : QFontInfo(f).pointSizeF();
    while (pontos > 6.0) {
        pontos = std::max(6.0, pontos - 0.5);
        f.setPointSizeF(pontos);
        if (QFontMetrics(f).horizontalAdvance(texto) <= largura) return {f, texto};
    }
    return {f, QFontMetrics(f).elidedText(texto, Qt::ElideRight, largura)};
}

void GraficoBarras::desenharNaFaixa(QPainter& p, const QRect& faixa, const QString& texto)
{
    const QFont antes = p.font();
    const auto [fonte, cabe] = TextoQueCabe(antes, texto, faixa.width());
    p.setFont(fonte);
    p.drawText(faixa, Qt::AlignCenter, cabe);
    p.setFont(antes);
}

GraficoBarras::GraficoBarras(const QString& titulo, QWidget* parent) : QWidget(parent), m_titulo(titulo)
{
    setMinimumSize(300, 200);
}

void GraficoBarras::Definir(const QString& rotulo, std::vector<std::pair<QString, QString>> series)
{
    m_rotulo = rotulo;
    m_series = std::move(series);
    m_alturas.clear();
    for (const auto& serie : m_series) m_alturas.push_back(std::abs(serie.second.toDouble()));
    m_categorias.clear();
    m_porCategoria.clear();
    m_numeros.clear();
    update();
}

void GraficoBarras::DefinirTipo(Tipo tipo)
{
    m_tipo = tipo;
    update();
}

void GraficoBarras::DefinirCategorias(QStringList categorias, std::vector<Serie> series)
{
    m_rotulo.clear();
    m_series.clear();
    m_alturas.clear();
    m_categorias = std::move(categorias);
    m_porCategoria = std::move(series);
    m_numeros.clear();
    for (const Serie& serie : m_porCategoria) {
        std::vector<double> numeros;
        for (const QString& v : serie.valores) numeros.push_back(std::abs(numeroGrafico(v)));
        m_numeros.push_back(std::move(numeros));
    }
    update();
}

void GraficoBarras::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // the texts are dark on the white ground whatever the window's colours (a dark theme's text
    // colour is light)
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, width(), 20), Qt::AlignCenter, m_titulo);
    if (!m_categorias.isEmpty()) {
        switch (m_tipo) {
            case Tipo::Barras: desenharCategorias(p); break;
            case Tipo::Linha: desenharLinhas(p); break;
            case Tipo::ColunasEmpilhadas: desenharEmpilhadas(p); break;
            case Tipo::Pizza: desenharPizza(p); break;
        }
        return;
    }
    p.drawText(QRect(0, height() - 20, width(), 20), Qt::AlignCenter, m_rotulo);
    if (m_series.empty()) return;
    double maior = 0;
    for (const double a : m_alturas) maior = std::max(maior, a);
    if (maior <= 0) maior = 1;
    const int area = height() - 60;
    const int largura = std::max(10, (width() - 20) / static_cast<int>(m_series.size()) - 10);
    int x = 15;
    for (size_t i = 0; i < m_series.size(); ++i) {
        const int h = static_cast<int>(area * m_alturas[i] / maior);
        p.fillRect(x, 30 + area - h, largura, h, corSerie(i));
        desenharNaFaixa(p, QRect(x - 5, 30 + area - h - 15, largura + 10, 15), m_series[i].second);
        desenharNaFaixa(p, QRect(x - 5, 30 + area, largura + 10, 15), m_series[i].first);
        x += largura + 10;
    }
}

int GraficoBarras::desenharLegenda(QPainter& p, const QStringList& nomes)
{
    // under the title; a name that does not fit the line goes to the next one
    int lx = 15, linha = 0;
    for (int s = 0; s < nomes.size(); ++s) {
        const QColor cor = m_tipo == Tipo::Pizza ? corFatia(size_t(s)) : corSerie(size_t(s));
        const int largura = std::min(160, p.fontMetrics().horizontalAdvance(nomes[s]) + 24);
        if (lx > 15 && lx + 16 + largura > width()) {
            lx = 15;
            ++linha;
        }
        const int y = 22 + linha * 16;
        p.fillRect(lx, y + 2, 12, 12, cor);
        p.drawText(QRect(lx + 16, y, largura, 16), Qt::AlignLeft | Qt::AlignVCenter, nomes[s]);
        lx += largura + 12;
    }
    return nomes.isEmpty() ? 0 : linha + 1;
}

void GraficoBarras::desenharCategorias(QPainter& p)
{
    QStringList nomes;
    for (const Serie& s : m_porCategoria) nomes << s.nome;
    desenharLegenda(p, nomes);
    if (m_porCategoria.empty()) return;
    // each series on its own scale, so that a count and an amount both show
    std::vector<double> maiores(m_porCategoria.size(), 0);
    for (size_t s = 0; s < m_numeros.size(); ++s)
        for (const double v : m_numeros[s]) maiores[s] = std::max(maiores[s], v);
    const int topo = 60, area = std::max(20, height() - topo - 25);
    const int n = int(m_categorias.size()), k = int(m_porCategoria.size());
    const int grupo = std::max(k * 6 + 8, (width() - 20) / std::max(1, n));
    const int barra = std::max(4, (grupo - 8) / k);
    for (int c = 0; c < n; ++c) {
        const int x0 = 10 + c * grupo;
        for (int s = 0; s < k; ++s) {
            const QString texto = c < m_porCategoria[size_t(s)].valores.size() ? m_porCategoria[size_t(s)].valores[c] : QString();
            const double maior = maiores[size_t(s)] > 0 ? maiores[size_t(s)] : 1;
            const int h = static_cast<int>(area * numeroSerie(m_numeros, size_t(s), c) / maior);
            const int x = x0 + s * barra;
            p.fillRect(x, topo + area - h, barra - 1, h, corSerie(size_t(s)));
            // each value over its own bar, within the bar's share of the category
            const int faixa = std::max(barra, grupo / k);
            desenharNaFaixa(p, QRect(x + barra / 2 - faixa / 2, topo + area - h - 14, faixa, 14), texto);
        }
        desenharNaFaixa(p, QRect(x0, topo + area + 2, grupo, 18), m_categorias[c]);
    }
}

void GraficoBarras::desenharLinhas(QPainter& p)
{
    QStringList nomes;
    for (const Serie& s : m_porCategoria) nomes << s.nome;
    desenharLegenda(p, nomes);
    if (m_porCategoria.empty()) return;
    // one scale for every line: they are the same kind of figure
    double maior = 0;
    for (const std::vector<double>& numeros : m_numeros)
        for (const double v : numeros) maior = std::max(maior, v);
    if (maior <= 0) maior = 1;
    const int topo = 60, area = std::max(20, height() - topo - 25);
    const int n = int(m_categorias.size());
    const int passo = std::max(20, (width() - 40) / std::max(1, n));
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t s = 0; s < m_porCategoria.size(); ++s) {
        QPolygon linha;
        for (int c = 0; c < n; ++c)
            linha << QPoint(20 + c * passo + passo / 2, topo + area - int(area * numeroSerie(m_numeros, s, c) / maior));
        p.setPen(QPen(corSerie(s), 2));
        p.drawPolyline(linha);
        p.setBrush(corSerie(s));
        for (const QPoint& ponto : linha) p.drawEllipse(ponto, 3, 3);
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(Qt::black);
    for (int c = 0; c < n; ++c) desenharNaFaixa(p, QRect(20 + c * passo, topo + area + 2, passo, 18), m_categorias[c]);
}

void GraficoBarras::desenharEmpilhadas(QPainter& p)
{
    QStringList nomes;
    for (const Serie& s : m_porCategoria) nomes << s.nome;
    desenharLegenda(p, nomes);
    if (m_porCategoria.empty()) return;
    const int n = int(m_categorias.size());
    std::vector<double> somas(size_t(n), 0);
    for (size_t s = 0; s < m_numeros.size(); ++s)
        for (int c = 0; c < n; ++c) somas[size_t(c)] += numeroSerie(m_numeros, s, c);
    double maior = *std::max_element(somas.begin(), somas.end());
    if (maior <= 0) maior = 1;
    const int topo = 60, area = std::max(20, height() - topo - 25);
    const int grupo = std::max(14, (width() - 20) / std::max(1, n));
    for (int c = 0; c < n; ++c) {
        const int x = 10 + c * grupo + 4;
        int base = topo + area;
        for (size_t s = 0; s < m_porCategoria.size(); ++s) {
            const int h = int(area * numeroSerie(m_numeros, s, c) / maior);
            p.fillRect(x, base - h, grupo - 8, h, corSerie(s));
            base -= h;
        }
        if (m_porCategoria.size() == 1) desenharNaFaixa(p, QRect(10 + c * grupo, base - 14, grupo, 14), valorSerie(m_porCategoria[0], c));
        desenharNaFaixa(p, QRect(10 + c * grupo, topo + area + 2, grupo, 18), m_categorias[c]);
    }
}

void GraficoBarras::desenharPizza(QPainter& p)
{
    const int linhas = desenharLegenda(p, m_categorias);
    if (m_porCategoria.empty()) return;
    double soma = 0;
    for (int c = 0; c < m_categorias.size(); ++c) soma += numeroSerie(m_numeros, 0, c);
    if (soma <= 0) return;
    // the circle under the legend's lines
    const int topo = 50 + std::max(0, linhas - 1) * 16;
    const int lado = std::max(20, std::min(width() - 40, height() - topo - 20));
    const QRect circulo((width() - lado) / 2, topo, lado, lado);
    p.setRenderHint(QPainter::Antialiasing);
    int inicio = 90 * 16;
    for (int c = 0; c < m_categorias.size(); ++c) {
        const int fatia = int(std::lround(360.0 * 16 * numeroSerie(m_numeros, 0, c) / soma));
        p.setBrush(corFatia(size_t(c)));
        p.setPen(Qt::white);
        p.drawPie(circulo, inicio, -fatia);
        inicio -= fatia;
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
}
