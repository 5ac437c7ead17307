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

#include <algorithm>
#include <vector>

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

// Characters whose advance is looked up rather than shaped: Latin letters, digits and signs.
constexpr char16_t kFimTabela = 0x250;

// Faces whose shaping with kerning off places each glyph at its own advance: no substitution nor
// positioning feature but kerning (which the layout turns off), so a text of the table's characters
// measures the sum of their advances. The serif face (local forms) and the console face (ligatures,
// marks) are shaped.
bool faceDeAvancosSimples(const QString& real)
{
    return real == QLatin1String("Liberation Sans") || real == QLatin1String("Liberation Sans Narrow") ||
           real == QLatin1String("Liberation Mono");
}

struct Entrada {
    Fonte fonte;
    QFontMetricsF* metricas;
    QHash<QString, double>* larguras;  // short texts repeat (dates, captions, totals)
    // advance of each table character, measured on first use; -1 unknown, -2 shaped (not in the
    // face, a control, a soft hyphen); null for a face that is always shaped
    double* avancos = nullptr;
};

Entrada& entrada(const Fonte& f)
{
    // a report uses a handful of fonts: a short list compared by value beats hashing a key per call
    thread_local std::vector<Entrada> cache;
    thread_local size_t ultimo = 0;
    if (ultimo < cache.size() && cache[ultimo].fonte == f) return cache[ultimo];
    for (size_t i = 0; i < cache.size(); ++i)
        if (cache[i].fonte == f) {
            ultimo = i;
            return cache[i];
        }
    registrarFontes();
    double* avancos = nullptr;
    if (faceDeAvancosSimples(familiaReal(f.familia))) {
        avancos = new double[kFimTabela];
        std::fill(avancos, avancos + kFimTabela, -1.0);
    }
    cache.push_back(
        Entrada{f, new QFontMetricsF(qfont(f, 96.0), &dispositivoMedida()), new QHash<QString, double>, avancos});
    ultimo = cache.size() - 1;
    return cache.back();
}

const QFontMetricsF& metricas(const Fonte& f)
{
    return *entrada(f).metricas;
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

namespace {

// The sum of the characters' advances, or -1 when a character must be shaped with its neighbours.
double somaDeAvancos(const Entrada& e, const QString& texto)
{
    double soma = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= kFimTabela) return -1;
        double& a = e.avancos[u];
        if (a == -1.0) {
            const bool simples = u >= 0x20 && !(u >= 0x7f && u < 0xa0) && u != 0xad && !c.isMark() &&
                                 e.metricas->inFontUcs4(u);
            a = simples ? e.metricas->horizontalAdvance(QString(c)) : -2.0;
        }
        if (a < 0) return -1;
        soma += a;
    }
    return soma;
}

}  // namespace

Fonte fonteQueCabe(const QStringList& textos, Fonte f, double largura, double menor)
{
    const auto maior = [&] {
        double w = 0;
        for (const QString& t : textos) w = std::max(w, larguraTexto(t, f));
        return w;
    };
    while (f.pontos - 0.5 >= menor && maior() > largura) f.pontos -= 0.5;
    return f;
}

double larguraTexto(const QString& texto, const Fonte& f)
{
    Entrada& e = entrada(f);
    if (e.avancos) {
        const double w = somaDeAvancos(e, texto);
        if (w >= 0) return w;
    }
    if (texto.size() > 24) return e.metricas->horizontalAdvance(texto);
    auto it = e.larguras->constFind(texto);
    if (it != e.larguras->constEnd()) return *it;
    if (e.larguras->size() > 8192) e.larguras->clear();
    const double w = e.metricas->horizontalAdvance(texto);
    e.larguras->insert(texto, w);
    return w;
}

double larguraMaximaCaractere(const Fonte& f)
{
    return metricas(f).maxWidth();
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
