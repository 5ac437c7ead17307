#pragma once
// A small bar chart: a title, then either one label with one bar per series (a product's figures)
// or several categories, each with a bar per series coloured by series, with the series' legend
// (a report's rows by day).

#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

class GraficoBarras : public QWidget {
    Q_OBJECT
public:
    struct Serie {
        QString nome;
        QStringList valores;  // one per category, as shown (the bar's height from its number)
    };

    explicit GraficoBarras(const QString& titulo, QWidget* parent = nullptr);
    // Values are drawn only: their text is shown beside each bar as given.
    void Definir(const QString& rotulo, std::vector<std::pair<QString, QString>> series);
    void DefinirCategorias(QStringList categorias, std::vector<Serie> series);
    const std::vector<std::pair<QString, QString>>& Series() const { return m_series; }
    const QStringList& Categorias() const { return m_categorias; }
    const std::vector<Serie>& SeriesDasCategorias() const { return m_porCategoria; }
    QString Titulo() const { return m_titulo; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void desenharCategorias(class QPainter& p);
    QString m_titulo;
    QString m_rotulo;
    std::vector<std::pair<QString, QString>> m_series;
    QStringList m_categorias;
    std::vector<Serie> m_porCategoria;
};
