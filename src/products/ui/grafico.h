#pragma once
// A small bar chart: a title, the product's name as the label and one bar per series.

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class GraficoBarras : public QWidget {
    Q_OBJECT
public:
    explicit GraficoBarras(const QString& titulo, QWidget* parent = nullptr);
    // Values are drawn only: their text is shown beside each bar as given.
    void Definir(const QString& rotulo, std::vector<std::pair<QString, QString>> series);
    const std::vector<std::pair<QString, QString>>& Series() const { return m_series; }
    QString Titulo() const { return m_titulo; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_titulo;
    QString m_rotulo;
    std::vector<std::pair<QString, QString>> m_series;
};
