#pragma once
// The page model: what a report run lays out, once, and what the preview, the printer and the PDF
// paint from. Every primitive keeps the band and item it came from, so tests ask the model where a
// text went instead of reading pixels. Coordinates are layout units (96 per inch) from the page's
// top-left corner.

#include "fontes.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace report {

constexpr double kUnidadesPorMm = 96.0 / 25.4;
inline double mm(double v) { return v * kUnidadesPorMm; }
inline double emMm(double unidades) { return unidades / kUnidadesPorMm; }

enum class TipoPrimitiva { Texto, Linha, Retangulo, Imagem, Modulos };

struct Primitiva {
    TipoPrimitiva tipo = TipoPrimitiva::Texto;
    QString banda;
    QString item;
    QRectF ret;             // the box (for a line: from top-left to bottom-right)
    QString texto;
    Fonte fonte;
    QPointF origem;         // texts: start of the baseline
    double largura = 0;     // texts: measured width (-1: left-aligned and known to fit, not measured)
    int rotacao = 0;        // texts: degrees counter-clockwise (0 or 90)
    QColor cor = Qt::black;
    QColor fundo;           // invalid: transparent
    double espessura = 1;   // lines and rectangles
    QImage imagem;
    QVector<QRectF> modulos;
    int z = 0;
};

struct PaginaModelo {
    QSizeF tamanhoMm;
    QRectF regiao;          // the printable region of the page
    int numero = 0;         // within its own report
    int total = 0;
    int relatorio = 0;      // index in the chain
    QStringList bandas;     // the bands in the order they were printed on the page
    std::vector<Primitiva> itens;

    QStringList textos() const;
    // Texts of one band, in the order they were placed.
    QStringList textosDaBanda(const QString& banda) const;
    std::vector<const Primitiva*> daBanda(const QString& banda) const;
    const Primitiva* item(const QString& nome) const;
};

struct Documento {
    QString titulo;
    QString palavrasChave;
    std::vector<PaginaModelo> paginas;
    // Written by our own PDF writer (pdfdireto.h) when its report chose it; what that writer
    // refuses, or not chosen, is painted through Qt's writer.
    bool pdfProprio = false;

    int quantidadePaginas() const { return int(paginas.size()); }
    QStringList textos() const;
    QStringList ordemDasBandas(int pagina) const { return paginas.at(size_t(pagina)).bandas; }
};

}  // namespace report
