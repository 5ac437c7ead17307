#include "fontes.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>

namespace report {

namespace {

struct Substituta {
    const char* windows;
    const char* real;
};

constexpr Substituta kSubstitutas[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Lucida Console", "DejaVu Sans Mono"},
};

QImage& dispositivoMedida()
{
    // A private off-screen surface of 96 per inch: measurement never depends on the screen.
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(96 / 0.0254));
        i.setDotsPerMeterY(qRound(96 / 0.0254));
        return i;
    }();
    return img;
}

struct Metricas {
    QFontMetricsF fm;
};

QHash<QString, QFontMetricsF*>& cache()
{
    static QHash<QString, QFontMetricsF*> c;
    return c;
}

QString chave(const Fonte& f)
{
    return QStringLiteral("%1|%2|%3%4%5").arg(familiaReal(f.familia)).arg(f.alturaUnidades(), 0, 'g', 10)
        .arg(int(f.negrito)).arg(int(f.italico)).arg(int(f.sublinhado));
}

const QFontMetricsF& metricas(const Fonte& f)
{
    registrarFontes();
    const QString k = chave(f);
    auto& c = cache();
    auto it = c.find(k);
    if (it == c.end()) it = c.insert(k, new QFontMetricsF(qfont(f, 96.0), &dispositivoMedida()));
    return **it;
}

}  // namespace

Fonte Fonte::arial(double pontos, bool negrito)
{
    Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

QString pastaFontes()
{
    const QString fonte = qEnvironmentVariable("QVR_SOURCE_DIR");
    if (!fonte.isEmpty()) return QDir(fonte).filePath(QStringLiteral("data/fonts"));
    QDir dir(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 5; ++i) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("data/fonts/LiberationSans-Regular.ttf"))))
            return dir.filePath(QStringLiteral("data/fonts"));
        if (!dir.cdUp()) break;
    }
    return QDir(platform::dataDir()).filePath(QStringLiteral("fonts"));
}

int registrarFontes()
{
    static QMutex mutex;
    static int carregadas = -1;
    QMutexLocker trava(&mutex);
    if (carregadas >= 0) return carregadas;
    carregadas = 0;
    QStringList pastas{pastaFontes(), QStringLiteral("/usr/share/fonts/truetype/liberation"),
                       QStringLiteral("/usr/share/fonts/truetype/dejavu")};
    QSet<QString> vistas;
    for (const QString& p : pastas) {
        const QDir dir(p);
        for (const QString& nome : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            if (!nome.startsWith(QLatin1String("Liberation")) && !nome.startsWith(QLatin1String("DejaVuSansMono")))
                continue;
            if (vistas.contains(nome)) continue;
            if (QFontDatabase::addApplicationFont(dir.filePath(nome)) >= 0) {
                vistas.insert(nome);
                ++carregadas;
            }
        }
    }
    for (const Substituta& s : kSubstitutas)
        QFont::insertSubstitution(QString::fromLatin1(s.windows), QString::fromLatin1(s.real));
    return carregadas;
}

QString familiaReal(const QString& familia)
{
    for (const Substituta& s : kSubstitutas)
        if (familia.compare(QLatin1String(s.windows), Qt::CaseInsensitive) == 0) return QString::fromLatin1(s.real);
    return familia;
}

QFont qfont(const Fonte& f, double dpi)
{
    QFont q(familiaReal(f.familia));
    q.setPointSizeF(f.alturaUnidades() * 72.0 / dpi);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    q.setUnderline(f.sublinhado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return q;
}

double larguraTexto(const QString& texto, const Fonte& f)
{
    return metricas(f).horizontalAdvance(texto);
}

double alturaLinha(const Fonte& f)
{
    const auto& m = metricas(f);
    return m.ascent() + m.descent();
}

double ascendente(const Fonte& f)
{
    return metricas(f).ascent();
}

}  // namespace report
