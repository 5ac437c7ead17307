#pragma once
// A small chart: a title, then either one label with one bar per series (a product's figures)
// or several categories with one value per series, drawn by kind: bars (a bar per series in each
// category), a line per series with markers, stacked columns, or a pie of the first series (a slice
// per category). The series' legend (the categories' for a pie) sits under the title.

#include <QFont>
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

    enum class Tipo { Barras, Linha, ColunasEmpilhadas, Pizza };

    explicit GraficoBarras(const QString& titulo, QWidget* parent = nullptr);
    void DefinirTipo(Tipo tipo);
    Tipo TipoGrafico() const { return m_tipo; }
    // Values are drawn only: their text is shown beside each bar as given.
    void Definir(const QString& rotulo, std::vector<std::pair<QString, QString>> series);
    void DefinirCategorias(QStringList categorias, std::vector<Serie> series);
    const std::vector<std::pair<QString, QString>>& Series() const { return m_series; }
    const QStringList& Categorias() const { return m_categorias; }
    const std::vector<Serie>& SeriesDasCategorias() const { return m_porCategoria; }
    QString Titulo() const { return m_titulo; }
    // A text as it fits a slot `largura` pixels wide: the font made smaller in half points down to
    // 6 pt, and, when even that is too wide, the text cut with an ellipsis.
    static std::pair<QFont, QString> TextoQueCabe(const QFont& fonte, const QString& texto, int largura);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void desenharCategorias(class QPainter& p);
    void desenharLinhas(class QPainter& p);
    void desenharEmpilhadas(class QPainter& p);
    void desenharPizza(class QPainter& p);
    int desenharLegenda(class QPainter& p, const QStringList& nomes);  // the lines it took
    // draws a text centred in its slot, fitted to the slot's width (neighbours never overlap)
    static void desenharNaFaixa(class QPainter& p, const QRect& faixa, const QString& texto);
    Tipo m_tipo = Tipo::Barras;
    QString m_titulo;
    QString m_rotulo;
    std::vector<std::pair<QString, QString>> m_series;
    QStringList m_categorias;
    std::vector<Serie> m_porCategoria;
    // the numbers of the values shown, read when they are set, not on every paint
    std::vector<double> m_alturas;               // one per bar of the label's series
    std::vector<std::vector<double>> m_numeros;  // per series, per category (magnitudes)
};
