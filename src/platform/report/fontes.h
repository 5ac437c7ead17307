#pragma once
// Faces of the reports. The layouts name Windows faces (Arial, Times New Roman, Courier New, Arial
// Narrow, Lucida Console, MS Sans Serif); the program ships metric-compatible faces in its data folder
// (fonts/) and registers them once, so a text measures the same on every machine and in the PDF.
// Sizes are kept in layout units (96 per inch); measurement is unhinted.

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

struct Fonte {
    QString familia = QStringLiteral("Arial");
    double pontos = 10;     // size in points, used when pixels is 0
    double pixels = 0;      // height in layout units (96 per inch), when the layout gives it so
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;

    static Fonte arial(double pontos, bool negrito = false);
    double alturaUnidades() const { return pixels > 0 ? pixels : pontos * 96.0 / 72.0; }
    bool operator==(const Fonte&) const = default;
};

// Registers the shipped faces and the Windows names (idempotent; needs a QGuiApplication).
// Returns the number of faces loaded.
int registrarFontes();
// The folder the faces are read from.
QString pastaFontes();
// The face that stands in for a layout's face name.
QString familiaReal(const QString& familia);

// The Qt font for a device of the given logical resolution (96 for measuring and PDF).
QFont qfont(const Fonte& f, double dpi = 96.0);

// Measurement in layout units, as every renderer draws it.
double larguraTexto(const QString& texto, const Fonte& f);
double alturaLinha(const Fonte& f);
// The widest glyph of the face: n characters never take more than n times this.
double larguraMaximaCaractere(const Fonte& f);
double ascendente(const Fonte& f);
// The face the texts fit in whole within `largura`: `f` itself, else smaller by half points down
// to `menor` (what must never be cut, as a document's access key, is set smaller instead).
Fonte fonteQueCabe(const QStringList& textos, Fonte f, double largura, double menor = 4.5);

}  // namespace report
