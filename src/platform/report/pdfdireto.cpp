/*
 * Writes a PDF straight from laid-out pages, turning each primitive into content operators and
 * embedding TrueType fonts cut down to the glyphs used. PdfDireto::pagina() is called once per
 * page in order, collecting faces, glyphs and images in Estado; concluir() then writes the fonts,
 * the page tree and the cross-reference table, because only then is every glyph known. Escrita
 * buffers the objects and records their offsets. Anything the writer cannot reproduce makes it
 * refuse, and after a refusal or a failed write no later call succeeds. Font files are shared by
 * the process, but Face objects belong to one thread, so a document must be written from start to
 * end on the same thread.
 */
#include "pdfdireto.h"

#include "metadadospdf.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

namespace report {

// (a named namespace: the library is built in unity batches beside the painter's own helpers)
namespace pdfdireto_interno {

// Layout units (96 per inch) to points.
constexpr double kPt = 72.0 / 96.0;

// Font files are big-endian. The casts to quint8 keep a byte above 127 from being sign-extended
// where char is signed.
quint16 u16(const char* p) { return quint16((quint8(p[0]) << 8) | quint8(p[1])); }
quint32 u32(const char* p) { return (quint32(u16(p)) << 16) | u16(p + 2); }
void poe16(char* p, quint16 v)
{
    p[0] = char(v >> 8);
    p[1] = char(v & 0xFF);
}
void poe32(char* p, quint32 v)
{
    poe16(p, quint16(v >> 16));
    poe16(p + 2, quint16(v & 0xFFFF));
}
void mais16(QByteArray& o, quint16 v)
{
    o += char(v >> 8);
    o += char(v & 0xFF);
}
void mais32(QByteArray& o, quint32 v)
{
    mais16(o, quint16(v >> 16));
    mais16(o, quint16(v & 0xFFFF));
}
// TrueType checksum: the sum of big-endian 32-bit words, wrapping at 2^32, with the tail padded by
// zeros. The bytes 00 00 00 01 80 give 1 + 0x80000000 = 0x80000001.
quint32 somaTabela(const QByteArray& t)
{
    quint32 s = 0;
    qsizetype i = 0;
    for (; i + 4 <= t.size(); i += 4) s += u32(t.constData() + i);
    if (i < t.size()) {
        char resto[4] = {0, 0, 0, 0};
        std::copy(t.constData() + i, t.constData() + t.size(), resto);
        s += u32(resto);
    }
    return s;
}

// A TrueType file read once per process: its tables and the offset of every glyph, so a document's
// subset only copies the glyphs it uses. A file it cannot read so (no outlines in 'glyf') is
// embedded whole.
struct ProgramaTrueType {
    // The whole file stays in memory: tabelas and loca are only offsets into it, and a face that
    // cannot be subset is embedded from here.
    QByteArray dados;
    std::map<quint32, std::pair<quint32, quint32>> tabelas; // tag -> offset, length
    // The extra last entry lets the length of glyph g be loca[g + 1] - loca[g] even for the last
    // glyph.
    std::vector<quint32> loca;                              // glyph offsets in 'glyf', numGlyphs + 1
    quint16 metricas = 0;                                   // numberOfHMetrics
    bool subconjuntos = false;                              // the tables a subset needs are all there

    static constexpr quint32 tag(const char (&t)[5])
    {
        return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) | (quint32(quint8(t[2])) << 8)
               | quint8(t[3]);
    }
    // Gives an empty array for a table the file lacks, so callers check sizes instead of presence.
    // The result is a copy that subconjunto() can patch.
    QByteArray tabela(quint32 t) const
    {
        auto it = tabelas.find(t);
        return it == tabelas.end() ? QByteArray() : dados.mid(it->second.first, it->second.second);
    }
    // Fills the tables and loca, checking each size before reading. An early return leaves
    // subconjuntos false, and Face::subconjunto() then embeds the whole file; the flag is set only
    // after the last check.
    void ler()
    {
        if (dados.size() < 12) return;
        const char* d = dados.constData();
        const quint16 n = u16(d + 4);
        // The directory is a 12-byte header followed by 16 bytes per table: tag, checksum, offset,
        // length.
        if (dados.size() < 12 + 16 * qsizetype(n)) return;
        for (quint16 i = 0; i < n; ++i) {
            const char* r = d + 12 + 16 * i;
            const quint32 off = u32(r + 8), len = u32(r + 12);
            // Added in 64 bits, since two large 32-bit values could wrap and pass the test.
            if (quint64(off) + len > quint64(dados.size())) return;
            tabelas[u32(r)] = {off, len};
        }
        const QByteArray head = tabela(tag("head")), maxp = tabela(tag("maxp")), hhea = tabela(tag("hhea")),
                         locaT = tabela(tag("loca"));
        // These minimum sizes cover the fixed offsets read below and patched later in
        // subconjunto(): 50 in head, 4 in maxp and 34 in hhea.
        if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || !tabelas.count(tag("glyf"))
            || !tabelas.count(tag("hmtx")))
            return;
        const quint16 glifos = u16(maxp.constData() + 4);
        const bool longo = u16(head.constData() + 50) != 0;
        if (locaT.size() < (qsizetype(glifos) + 1) * (longo ? 4 : 2)) return;
        loca.resize(size_t(glifos) + 1);
        // The short format stores half the offset, so a stored 50 means byte 100; the long one
        // stores it as it is.
        for (size_t g = 0; g <= glifos; ++g)
            loca[g] = longo ? u32(locaT.constData() + 4 * g) : quint32(u16(locaT.constData() + 2 * g)) * 2;
        const quint32 glyf = tabelas[tag("glyf")].second;
        // Offsets that never decrease and stay inside glyf let the later code subtract neighbours
        // without wrapping and copy glyphs without further checks.
        for (size_t g = 0; g < glifos; ++g)
            if (loca[g] > loca[g + 1] || loca[g + 1] > glyf) return;
        metricas = u16(hhea.constData() + 34);
        // hmtx holds 4 bytes (advance and bearing) for each of the first `metricas` glyphs and 2
        // (bearing only) for the rest: 3 metrics and 5 glyphs need 12 + 4 = 16 bytes.
        if (metricas == 0 || metricas > glifos || tabelas[tag("hmtx")].second < 4u * metricas + 2u * (glifos - metricas))
            return;
        subconjuntos = true;
    }
    // The components a composite glyph draws with (empty for a simple one).
    void componentes(quint32 g, std::vector<quint32>& saida) const
    {
        const quint32 ini = loca[g], fim = loca[g + 1];
        // A glyph without outlines, such as a space, has length 0 and therefore no 10-byte header
        // to read.
        if (fim - ini < 10) return;
        const char* p = dados.constData() + tabelas.at(tag("glyf")).first;
        // A negative contour count marks a composite glyph.
        if (qint16(u16(p + ini)) >= 0) return;
        quint32 i = ini + 10;
        for (;;) {
            if (i + 4 > fim) return;
            const quint16 flags = u16(p + i), c = u16(p + i + 2);
            // Component ids beyond the font's glyphs are left out. The ids go straight onto the
            // caller's work list, so nested composites are followed there and not by recursion.
            if (c < loca.size() - 1) saida.push_back(c);
            // Each record is flags and glyph id (4 bytes), two arguments as words or bytes, then
            // an optional scale of 2, 4 or 8 bytes. Flag 0x0020 says that another record follows.
            i += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008) i += 2;
            else if (flags & 0x0040) i += 4;
            else if (flags & 0x0080) i += 8;
            if (!(flags & 0x0020)) return;
        }
    }
    // One glyph without its hinting instructions (the subset carries no hinting programs: a PDF
    // renderer draws the outlines at the page's scale), else as it is.
    static void semInstrucoes(QByteArray& saida, const char* p, quint32 n)
    {
        if (n < 10) {
            saida.append(p, qsizetype(n));
            return;
        }
        const qint16 contornos = qint16(u16(p));
        if (contornos >= 0) {
            // The contour end points, 2 bytes each, follow the 10-byte header, and the instruction
            // length comes next. With 2 contours it lies at 14 and the instructions start at 16.
            const quint32 i = 10 + 2u * quint32(contornos);
            // If the lengths do not fit in the glyph, it is copied unchanged instead of being cut
            // at a wrong place.
            if (i + 2 > n || i + 2 + u16(p + i) > n) {
                saida.append(p, qsizetype(n));
                return;
            }
            saida.append(p, qsizetype(i));
            // A zero length replaces the original one, and copying resumes at the first byte after
            // the instructions.
            mais16(saida, 0);
            const quint32 resto = i + 2 + u16(p + i);
            saida.append(p + resto, qsizetype(n - resto));
            return;
        }
        quint32 i = 10;
        std::vector<quint32> componentes;
        for (;;) {
            if (i + 4 > n) {
                saida.append(p, qsizetype(n));
                return;
            }
            const quint16 flags = u16(p + i);
            // Remembers where each component's flags lie, because the instruction flag has to be
            // cleared in every record.
            componentes.push_back(i);
            i += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008) i += 2;
            else if (flags & 0x0040) i += 4;
            else if (flags & 0x0080) i += 8;
            if (!(flags & 0x0020)) break;
        }
        if (i > n) {
            saida.append(p, qsizetype(n));
            return;
        }
        // The output already holds earlier glyphs, so the flag offsets, which count from this
        // glyph's start, need its position added. Only the first i bytes are copied, which leaves
        // out the instructions after the last component.
        const qsizetype ini = saida.size();
        saida.append(p, qsizetype(i));
        for (quint32 c : componentes) poe16(saida.data() + ini + c, quint16(u16(p + c) & ~0x0100)); // WE_HAVE_INSTRUCTIONS
    }
    // A font file with the glyph ids of this one where only the glyphs in `usados` (and their
    // components, and glyph 0) keep their outlines; the ids past the highest used are cut off.
    QByteArray subconjunto(const std::vector<quint32>& usados) const
    {
        // Glyph 0 is in the set from the start because a TrueType font keeps its missing-character
        // glyph there.
        std::set<quint32> todos{0};
        std::vector<quint32> fila(usados.begin(), usados.end());
        while (!fila.empty()) {
            const quint32 g = fila.back();
            fila.pop_back();
            // A glyph already in the set is not expanded again, which also ends the loop for
            // components that refer to each other in a circle.
            if (g >= loca.size() - 1 || !todos.insert(g).second) continue;
            componentes(g, fila);
        }
        // Ids are kept, not renumbered, so the codes written on the pages and the Identity map
        // remain right. Using glyphs 3 and 40 gives n = 41 and a loca of 42 entries.
        const quint32 n = *todos.rbegin() + 1;
        const char* glyfOrig = dados.constData() + tabelas.at(tag("glyf")).first;
        QByteArray glyf, locaN;
        locaN.reserve(4 * (qsizetype(n) + 1));
        for (quint32 g = 0; g < n; ++g) {
            // An unused glyph adds no data, so its offset equals the next one, which is how the
            // format expresses an empty glyph.
            mais32(locaN, quint32(glyf.size()));
            if (todos.count(g)) {
                semInstrucoes(glyf, glyfOrig + loca[g], loca[g + 1] - loca[g]);
                while (glyf.size() % 4) glyf += '\0';
            }
        }
        mais32(locaN, quint32(glyf.size()));

        QByteArray head = tabela(tag("head")), maxp = tabela(tag("maxp")), hhea = tabela(tag("hhea"));
        // The file-wide adjustment must be zero while the checksums are computed; its value is put
        // in at the very end.
        poe32(head.data() + 8, 0);
        poe16(head.data() + 50, 1); // long offsets
        poe16(maxp.data() + 4, quint16(n));
        // hhea may not announce more full metrics than there are glyphs left, so both it and hmtx
        // are cut to the smaller number.
        const quint16 metricasN = quint16(std::min<quint32>(metricas, n));
        poe16(hhea.data() + 34, metricasN);
        const QByteArray hmtxOrig = tabela(tag("hmtx"));
        QByteArray hmtx = hmtxOrig.left(4 * metricasN);
        // The glyphs past the full metrics have only a bearing. With metricas = 3 and n = 5, the
        // 12 bytes above are followed by 4 bytes taken from offset 12.
        if (n > metricasN) hmtx += hmtxOrig.mid(4 * metricas, 2 * qsizetype(n - metricasN));
        QByteArray post = tabela(tag("post")).left(32);
        if (post.size() == 32) poe32(post.data(), 0x00030000); // no glyph names
        else post.clear();

        // The map also puts the tables in ascending tag order, which the font directory requires
        // for its binary search.
        std::map<quint32, QByteArray> saida{{tag("head"), head}, {tag("hhea"), hhea}, {tag("maxp"), maxp},
                                            {tag("hmtx"), hmtx},  {tag("loca"), locaN}, {tag("glyf"), glyf}};
        if (!post.isEmpty()) saida[tag("post")] = post;
        for (quint32 t : {tag("OS/2"), tag("name")})
            if (tabelas.count(t)) saida[t] = tabela(t);

        const quint16 nt = quint16(saida.size());
        // Search fields of the directory: with 9 tables the largest power of two is 8 and its log
        // 3, so the values written are 128, 3 and 16.
        quint16 potencia = 1, log = 0;
        while (potencia * 2 <= nt) {
            potencia *= 2;
            ++log;
        }
        QByteArray f;
        mais32(f, 0x00010000);
        mais16(f, nt);
        mais16(f, quint16(potencia * 16));
        mais16(f, log);
        mais16(f, quint16(nt * 16 - potencia * 16));
        // Table data starts right after the directory: with 9 tables at 12 + 144 = 156.
        quint32 pos = 12 + 16u * nt;
        for (const auto& [t, dadosT] : saida) {
            mais32(f, t);
            mais32(f, somaTabela(dadosT));
            mais32(f, pos);
            mais32(f, quint32(dadosT.size()));
            // Rounds up to a multiple of 4, so 54 bytes take 56. The loop that appends the data
            // must pad in the same way, or the offsets just written would point to the wrong
            // place. The length in the directory stays the unpadded one.
            pos += (quint32(dadosT.size()) + 3) & ~3u;
        }
        qsizetype posHead = 0;
        for (const auto& [t, dadosT] : saida) {
            if (t == tag("head")) posHead = f.size();
            f += dadosT;
            while (f.size() % 4) f += '\0';
        }
        // With this value in head the checksum of the whole file comes to 0xB1B0AFBA, as the
        // format demands. It can only be computed once all the bytes are in place.
        poe32(f.data() + posHead + 8, 0xB1B0AFBAu - somaTabela(f));
        return f;
    }
};

// The lock is held during the read, so threads asking for the same file at once do not load it
// twice. What is returned is const and shared, and needs no lock afterwards. A file that cannot be
// opened gives null and is not remembered, so the next call tries again.
std::shared_ptr<const ProgramaTrueType> programaDe(const QString& arquivo)
{
    static std::mutex trava;
    static std::unordered_map<QString, std::shared_ptr<const ProgramaTrueType>> lidos;
    std::lock_guard<std::mutex> l(trava);
    auto it = lidos.find(arquivo);
    if (it != lidos.end()) return it->second;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    auto p = std::make_shared<ProgramaTrueType>();
    p->dados = f.readAll();
    p->ler();
    lidos.emplace(arquivo, p);
    return p;
}

// One face: its font file (shared by the threads), measured through Qt at one unit per font unit.
struct Face {
    QString nome;        // PostScript-style name (the file's base name)
    std::shared_ptr<const ProgramaTrueType> programa;
    QRawFont raw;
    // Font units per em, also the pixel size set on `raw`, so that an advance from Qt comes out in
    // font units.
    double upem = 1000;
    bool italico = false;
    int bbox[4] = {0, 0, 0, 0};
    int ascent = 0, descent = 0;
    QHash<quint32, int> larguras; // glyph -> width in thousandths of an em
    // The last subsets written, deflated, by their glyphs: documents of one kind use almost the same.
    struct Subconjunto {
        // In ascending order, as they come from the keys of a std::map; the comparison in
        // subconjunto() depends on it.
        std::vector<quint32> glifos;
        QByteArray deflado;
        // Size before deflating, which the PDF needs as /Length1.
        qsizetype tamanho = 0;
    };
    std::vector<Subconjunto> recentes;
    // An advance of 1139 in a font of 2048 units per em gives 556. The result is kept, so Qt is
    // asked once per glyph.
    int largura(quint32 g)
    {
        auto it = larguras.constFind(g);
        if (it != larguras.constEnd()) return *it;
        const QList<QPointF> a = raw.advancesForGlyphIndexes(QList<quint32>{g});
        const int w = a.isEmpty() ? 0 : qRound(a.first().x() * 1000.0 / upem);
        larguras.insert(g, w);
        return w;
    }
    // A small cache with the most recently used subset in front. The reference points into the
    // vector, so it holds only until the next call on the same face.
    const Subconjunto& subconjunto(std::vector<quint32> glifos)
    {
        for (size_t i = 0; i < recentes.size(); ++i)
            if (recentes[i].glifos == glifos) {
                // Moves entry i to the front and shifts the ones before it back: with i = 2, A B C
                // becomes C A B.
                std::rotate(recentes.begin(), recentes.begin() + qsizetype(i), recentes.begin() + qsizetype(i) + 1);
                return recentes.front();
            }
        // The font is built before `glifos` is moved into the new entry below.
        const QByteArray f = programa->subconjuntos ? programa->subconjunto(glifos) : programa->dados;
        Subconjunto s{std::move(glifos), qCompress(f, 6).mid(4), f.size()}; // the zlib stream without Qt's prefix
        // The last entry is the one unused for longest, so at most eight subsets stay per face.
        if (recentes.size() >= 8) recentes.pop_back();
        recentes.insert(recentes.begin(), std::move(s));
        return recentes.front();
    }
};

// Big-endian signed value at `pos`, or 0 when the table is too short or absent.
qint16 int16Em(const QByteArray& t, int pos)
{
    if (t.size() < pos + 2) return 0;
    return qint16((quint8(t[pos]) << 8) | quint8(t[pos + 1]));
}

// The shipped file of a layout face, as registrarFontes loads them; empty when there is none.
QString arquivoDaFace(const Fonte& f)
{
    QString base = familiaReal(f.familia);
    base.remove(QLatin1Char(' '));
    QString estilo;
    // The two families name their files differently: DejaVu has no suffix for the regular face and
    // says Oblique, Liberation says Regular and Italic. Any other family gives an empty path,
    // which makes pagina() refuse the document.
    if (base.startsWith(QLatin1String("DejaVu")))
        estilo = f.negrito ? (f.italico ? QStringLiteral("-BoldOblique") : QStringLiteral("-Bold"))
                           : (f.italico ? QStringLiteral("-Oblique") : QString());
    else if (base.startsWith(QLatin1String("Liberation")))
        estilo = f.negrito ? (f.italico ? QStringLiteral("-BoldItalic") : QStringLiteral("-Bold"))
                           : (f.italico ? QStringLiteral("-Italic") : QStringLiteral("-Regular"));
    else
        return {};
    const QString nome = base + estilo + QStringLiteral(".ttf");
    // looked up once per process, as the painter's faces are registered once
    static std::mutex trava;
    static QHash<QString, QString> achados;
    std::lock_guard<std::mutex> l(trava);
    auto it = achados.constFind(nome);
    // An empty path is remembered as well, so a missing font does not cost a disk search for each
    // document.
    if (it != achados.constEnd()) return *it;
    QString achado;
    // The first folder holding the file wins, so pastaFontes() comes before the system ones.
    for (const QString& pasta : {pastaFontes(), QStringLiteral("/usr/share/fonts/truetype/liberation"),
                                 QStringLiteral("/usr/share/fonts/truetype/dejavu")}) {
        const QString c = QDir(pasta).filePath(nome);
        if (QFileInfo::exists(c)) {
            achado = c;
            break;
        }
    }
    achados.insert(nome, achado);
    return achado;
}

// The faces of this thread, by file (QRawFont is kept by the thread that made it).
Face* face(const QString& arquivo, bool italico)
{
    // The map owns the faces through unique_ptr, so the pointer returned stays good until the
    // thread ends, even when the map grows. A face that fails to load is not stored.
    thread_local std::unordered_map<QString, std::unique_ptr<Face>> faces;
    auto it = faces.find(arquivo);
    if (it != faces.end()) return it->second.get();
    auto fc = std::make_unique<Face>();
    fc->programa = programaDe(arquivo);
    if (!fc->programa) return nullptr;
    fc->raw.loadFromData(fc->programa->dados, 1000, QFont::PreferNoHinting);
    if (!fc->raw.isValid()) return nullptr;
    // The units per em are known only after loading, so the font is loaded at an arbitrary size
    // and then set to one pixel per unit.
    fc->upem = fc->raw.unitsPerEm();
    fc->raw.setPixelSize(fc->upem);
    fc->nome = QFileInfo(arquivo).completeBaseName();
    fc->italico = italico;
    const QByteArray head = fc->raw.fontTable("head");
    // The four bounds are consecutive 16-bit values from offset 36 of head, scaled to thousandths
    // of an em.
    for (int i = 0; i < 4; ++i) fc->bbox[i] = qRound(int16Em(head, 36 + 2 * i) * 1000.0 / fc->upem);
    fc->ascent = qRound(fc->raw.ascent() * 1000.0 / fc->upem);
    // Qt gives the descent as a positive distance, while PDF wants it negative, below the
    // baseline.
    fc->descent = -qRound(fc->raw.descent() * 1000.0 / fc->upem);
    Face* r = fc.get();
    faces.emplace(arquivo, std::move(fc));
    return r;
}

// A number to three decimals, trailing zeros dropped (written for every coordinate: kept cheap).
void num(QByteArray& o, double v)
{
    // Works on whole thousandths: 1.05 becomes 1050, written as 1, a point, 0 and 5. A tiny
    // negative such as -0.0001 rounds to 0 before the sign test, so no "-0" is written. The
    // decimal point does not depend on the locale.
    long long m = std::llround(v * 1000.0);
    char b[32];
    char* p = b;
    if (m < 0) {
        *p++ = '-';
        m = -m;
    }
    p = std::to_chars(p, b + sizeof b, m / 1000).ptr;
    if (int f = int(m % 1000)) {
        *p++ = '.';
        *p++ = char('0' + f / 100);
        f %= 100;
        if (f) {
            *p++ = char('0' + f / 10);
            if (f % 10) *p++ = char('0' + f % 10);
        }
    }
    o.append(b, p - b);
}

// The operator chooses the use: rg sets the fill colour, RG the stroke colour. Alpha is not
// written.
void cor(QByteArray& o, const QColor& c, const char* op)
{
    num(o, c.redF());
    o += ' ';
    num(o, c.greenF());
    o += ' ';
    num(o, c.blueF());
    o += ' ';
    o += op;
    o += '\n';
}

// Writes exactly four digits from the low 16 bits, the code width of Identity-H. Larger code
// points have to be split before coming here.
void hex4(QByteArray& o, uint v)
{
    static const char d[] = "0123456789ABCDEF";
    o += d[(v >> 12) & 15];
    o += d[(v >> 8) & 15];
    o += d[(v >> 4) & 15];
    o += d[v & 15];
}


// A face as the document uses it: its resource name and the glyphs met, with their text.
struct FaceUsada {
    Face* face = nullptr;
    // Counts from 1 in order of first use: face N is /FN on the pages and entry N - 1 of
    // ordemFaces.
    int numero = 0;
    std::map<quint32, uint> glifos; // glyph -> code point
};

// The objects as they are written: what is not yet handed to the device, and where each object starts
// in the whole file.
struct Escrita {
    QIODevice* saida = nullptr;
    QByteArray out;
    qint64 base = 0;                 // bytes already handed to the device
    bool falhou = false;
    std::vector<qint64> posicoes{0}; // offset of each object (0 unused)
    // Gives out an object number before the object is written, so that others can refer to it. The
    // -1 stands until abrir(); every reserved object must be written before the cross-reference
    // table is made.
    int reservar()
    {
        posicoes.push_back(-1);
        return int(posicoes.size()) - 1;
    }
    void abrir(int n)
    {
        // The offset counts from the start of the file, hence the bytes already handed over plus
        // those still in the buffer.
        posicoes[size_t(n)] = base + out.size();
        out += QByteArray::number(n) + " 0 obj\n";
    }
    void fechar() { out += "endobj\n"; }
    void fluxo(int n, const QByteArray& dicionarioExtra, const QByteArray& dados)
    {
        abrir(n);
        // /Length counts only the data, not the line break before endstream.
        out += "<< /Length " + QByteArray::number(dados.size()) + dicionarioExtra + " >>\nstream\n";
        out += dados;
        out += "\nendstream\n";
        fechar();
    }
    void descarregar()
    {
        if (out.isEmpty() || falhou) return;
        // A short write counts as a failure too. From then on nothing more goes to the device,
        // since every later offset would be wrong.
        falhou = saida->write(out) != out.size();
        base += out.size();
        out.resize(0); // keeps its capacity for the next pages (clear() would free it)
    }
};

// Maps glyph codes back to text, so that a reader can search and copy it.
QByteArray toUnicode(const FaceUsada& u)
{
    QByteArray c = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
                   "endcodespacerange\n";
    auto it = u.glifos.cbegin();
    while (it != u.glifos.cend()) {
        // A bfchar block may hold at most 100 entries: 250 glyphs make blocks of 100, 100 and 50.
        const size_t n = std::min<size_t>(100, size_t(std::distance(it, u.glifos.cend())));
        c += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t i = 0; i < n; ++i, ++it) {
            c += '<';
            hex4(c, it->first);
            c += "> <";
            // Beyond 16 bits the text is written as a UTF-16 surrogate pair: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            if (it->second > 0xFFFF) {
                const uint v = it->second - 0x10000;
                hex4(c, 0xD800 + (v >> 10));
                hex4(c, 0xDC00 + (v & 0x3FF));
            } else {
                hex4(c, it->second);
            }
            c += ">\n";
        }
        c += "endbfchar\n";
    }
    c += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return c;
}

// Writes the five objects of one face: the Type0 font, whose number the pages already use, its CID
// font, the descriptor, the font file and the text map. It must run after the last page, when the
// glyph set is complete.
void escreverFace(Escrita& e, int tipo0, const FaceUsada& u)
{
    Face& f = *u.face;
    const int cid = e.reservar(), descritor = e.reservar(), programa = e.reservar(), mapa = e.reservar();
    std::vector<quint32> glifos;
    glifos.reserve(u.glifos.size());
    for (const auto& [g, cp] : u.glifos) glifos.push_back(g);
    // Hashed here because the list is moved away on the next line. Starting from the face's name
    // gives two faces with the same glyphs different starting values.
    const quint32 marca = qHashRange(glifos.begin(), glifos.end(), qHash(f.nome));
    const Face::Subconjunto& sub = f.subconjunto(std::move(glifos));
    // a subset's name carries a tag of six capitals made from its glyphs
    QByteArray nome = "/";
    if (f.programa->subconjuntos) {
        quint32 m = marca;
        // Six base-26 digits, lowest first: a hash of 27 would give BBAAAA.
        for (int i = 0; i < 6; ++i, m /= 26) nome += char('A' + m % 26);
        nome += '+';
    }
    nome += f.nome.toLatin1();
    e.abrir(tipo0);
    e.out += "<< /Type /Font /Subtype /Type0 /BaseFont " + nome + " /Encoding /Identity-H /DescendantFonts ["
             + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(mapa) + " 0 R >>\n";
    e.fechar();
    e.abrir(cid);
    e.out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nome
             + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
             + QByteArray::number(descritor) + " 0 R /DW 1000 /CIDToGIDMap /Identity /W [";
    // Each glyph gets its own entry, such as 36 [667], in thousandths of an em. /DW covers only
    // glyphs not listed.
    for (const auto& [g, cp] : u.glifos) {
        (void)cp;
        e.out += QByteArray::number(g) + " [" + QByteArray::number(u.face->largura(g)) + "] ";
    }
    e.out += "] >>\n";
    e.fechar();
    e.abrir(descritor);
    e.out += "<< /Type /FontDescriptor /FontName " + nome + " /Flags " + QByteArray::number(f.italico ? 96 : 32)
             + " /FontBBox [" + QByteArray::number(f.bbox[0]) + ' ' + QByteArray::number(f.bbox[1]) + ' '
             + QByteArray::number(f.bbox[2]) + ' ' + QByteArray::number(f.bbox[3]) + "] /ItalicAngle "
             + (f.italico ? "-12" : "0") + " /Ascent " + QByteArray::number(f.ascent) + " /Descent "
             + QByteArray::number(f.descent) + " /CapHeight " + QByteArray::number(f.ascent) + " /StemV 80 /FontFile2 "
             + QByteArray::number(programa) + " 0 R >>\n";
    e.fechar();
    e.fluxo(programa, " /Length1 " + QByteArray::number(sub.tamanho) + " /Filter /FlateDecode", sub.deflado);
    e.fluxo(mapa, QByteArray(), toUnicode(u));
}

// An image as RGB samples, deflated (transparency over white, as on paper).
QByteArray amostras(const QImage& img)
{
    // Drawing onto a white image flattens transparency, because the PDF image is written without a
    // mask.
    QImage rgb(img.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, img);
    }
    QByteArray b;
    const qsizetype linha = qsizetype(rgb.width()) * 3;
    b.reserve(linha * rgb.height());
    // Qt pads each scan line to a multiple of 4 bytes, and PDF samples have no such padding. An
    // image 5 pixels wide takes 15 bytes out of 16, so lines are copied one by one.
    for (int y = 0; y < rgb.height(); ++y) b.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), linha);
    return qCompress(b, 6).mid(4);
}

QSizeF pontos(const PaginaModelo& pg)
{
    // the page box in whole points, as Qt's writer writes the same page size
    return QPageSize(pg.tamanhoMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch).sizePoints();
}

}  // namespace pdfdireto_interno

struct PdfDireto::Estado {
    pdfdireto_interno::Escrita e;
    int catalogo = 0, paginas = 0, info = 0, metadados = 0;
    // Elements of an unordered_map keep their address when it grows, which the pointers in
    // ordemFaces rely on.
    std::unordered_map<QString, pdfdireto_interno::FaceUsada> faces; // by file
    // The Type0 object number and its face, in order of first use.
    std::vector<std::pair<int, const pdfdireto_interno::FaceUsada*>> ordemFaces;
    std::vector<int> objPaginas;
    std::unordered_map<qint64, int> imagens;   // image (its cache key) -> its number (/ImN)
    std::vector<int> objImagens;               // object of image N-1
    QHash<QString, QString> arquivoDe;          // face key -> file, for the faces met in this document
    // Stays set once a page is refused. Objects reserved for that page may never have been
    // written, so the file cannot be completed.
    bool recusou = false;
};

// `saida` is not owned and must stay open for writing until concluir() has returned.
PdfDireto::PdfDireto(QIODevice* saida) : s_(std::make_unique<Estado>())
{
    Estado& s = *s_;
    s.e.saida = saida;
    s.e.out.reserve(1 << 18);
    // The comment with four bytes above 127 tells transfer tools that the file is binary.
    s.e.out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Takes numbers 1 to 4 in this order, so each page can name its parent long before concluir()
    // writes the page tree.
    s.catalogo = s.e.reservar();
    s.paginas = s.e.reservar();
    s.info = s.e.reservar();
    s.metadados = s.e.reservar();
}

PdfDireto::~PdfDireto() = default;

// Adds one page, building its content in `c` while new images go straight to the output. False
// means the document cannot be finished: bytes may already have reached the device, and the caller
// has to discard them.
bool PdfDireto::pagina(const PaginaModelo& pg)
{
    using namespace pdfdireto_interno;
    Estado& s = *s_;
    if (s.recusou || s.e.falhou) return false;
    Escrita& e = s.e;
    const QSizeF caixa = pontos(pg);
    const double altura = caixa.height();
    auto X = [](double u) { return u * kPt; };
    // The layout counts downwards from the top, PDF upwards from the bottom. On a page 842 points
    // high, 96 units down gives 842 - 72 = 770.
    auto Y = [altura](double u) { return altura - u * kPt; };
    auto recusar = [&s] {
        s.recusou = true;
        return false;
    };
    QByteArray c;
    c.reserve(16384);
    // Projecting square caps and bevel joins, set again on each page because a content stream
    // starts from the default graphics state.
    c += "2 J 2 j\n";
    std::vector<int> facesDaPagina, imagensDaPagina;
    for (const Primitiva& it : pg.itens) {
        switch (it.tipo) {
        case TipoPrimitiva::Texto: {
            if (it.fonte.sublinhado || (it.rotacao != 0 && it.rotacao != 90)) return recusar();
            if (it.texto.isEmpty()) break;
            // The key separates styles of one family. The map in Estado answers repeated texts
            // without taking the process-wide lock of arquivoDaFace().
            const QString chave = it.fonte.familia + QLatin1Char('|') + QLatin1Char(it.fonte.negrito ? 'b' : '-')
                                  + QLatin1Char(it.fonte.italico ? 'i' : '-');
            auto a = s.arquivoDe.constFind(chave);
            if (a == s.arquivoDe.constEnd()) a = s.arquivoDe.insert(chave, arquivoDaFace(it.fonte));
            if (a->isEmpty()) return recusar();
            // Keyed by file, so two family names that lead to the same file share one embedded
            // font.
            FaceUsada& u = s.faces[*a];
            if (!u.face) {
                u.face = face(*a, it.fonte.italico);
                if (!u.face) return recusar();
                u.numero = int(s.ordemFaces.size()) + 1;
                // The object number is reserved now because this page refers to it; the font
                // itself is written in concluir().
                s.ordemFaces.emplace_back(e.reservar(), &u);
            }
            if (std::find(facesDaPagina.begin(), facesDaPagina.end(), u.numero) == facesDaPagina.end())
                facesDaPagina.push_back(u.numero);
            const QList<uint> pontos = it.texto.toUcs4();
            const QList<quint32> glifos = u.face->raw.glyphIndexesForString(it.texto);
            // The text map pairs glyph i with code point i, so a text whose counts differ cannot
            // be written here.
            if (glifos.size() != pontos.size()) return recusar();
            cor(c, it.cor, "rg");
            c += "BT /F" + QByteArray::number(u.numero) + ' ';
            // at the whole pixel size Qt makes of the font's height, as the layout measured it
            num(c, std::max(1.0, std::round(it.fonte.alturaUnidades())) * kPt);
            // The first matrix turns the text 90 degrees counterclockwise, so it reads upwards;
            // the second only places it.
            c += it.rotacao == 90 ? " Tf 0 1 -1 0 " : " Tf 1 0 0 1 ";
            num(c, X(it.origem.x()));
            c += ' ';
            num(c, Y(it.origem.y()));
            c += " Tm <";
            for (qsizetype i = 0; i < glifos.size(); ++i) {
                // Spaces and control characters up to 32 may lack a glyph without harm to what is
                // seen; a visible character may not.
                if (glifos[i] == 0 && pontos[i] > 32) return recusar(); // a character the face lacks
                // emplace keeps the first code point met for a glyph, so a glyph shared by several
                // characters is copied as that one.
                u.glifos.emplace(glifos[i], pontos[i]);
                hex4(c, glifos[i]);
            }
            c += "> Tj ET\n";
            break;
        }
        case TipoPrimitiva::Linha:
            num(c, it.espessura * kPt);
            c += " w\n";
            cor(c, it.cor, "RG");
            num(c, X(it.ret.left()));
            c += ' ';
            num(c, Y(it.ret.top()));
            c += " m ";
            num(c, X(it.ret.right()));
            c += ' ';
            num(c, Y(it.ret.bottom()));
            c += " l S\n";
            break;
        case TipoPrimitiva::Retangulo: {
            // PDF places a rectangle by its lower left corner, hence the layout's bottom edge for
            // y.
            auto ret = [&] {
                num(c, X(it.ret.left()));
                c += ' ';
                num(c, Y(it.ret.bottom()));
                c += ' ';
                num(c, it.ret.width() * kPt);
                c += ' ';
                num(c, it.ret.height() * kPt);
                c += " re";
            };
            // The fill comes before the outline, so that it does not cover the inner half of the
            // border.
            if (it.fundo.isValid() && it.fundo.alpha() > 0) {
                cor(c, it.fundo, "rg");
                ret();
                c += " f\n";
            }
            // Thickness 0 means no border. Written as a width it would not vanish, because PDF
            // draws width 0 as the thinnest line the device can show.
            if (it.espessura > 0) {
                num(c, it.espessura * kPt);
                c += " w\n";
                cor(c, it.cor, "RG");
                ret();
                c += " S\n";
            }
            break;
        }
        case TipoPrimitiva::Imagem: {
            if (it.imagem.isNull()) break;
            // one object per image, however many pages show it (a logo in every header)
            auto [im, nova] = s.imagens.try_emplace(it.imagem.cacheKey(), int(s.objImagens.size()) + 1);
            // Copies of a QImage that share their data have the same cache key, so the samples are
            // written at the first use only. The image object is complete before the page's own
            // object is opened.
            if (nova) {
                s.objImagens.push_back(e.reservar());
                e.fluxo(s.objImagens.back(),
                        " /Type /XObject /Subtype /Image /Width " + QByteArray::number(it.imagem.width()) + " /Height "
                            + QByteArray::number(it.imagem.height())
                            + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true /Filter /FlateDecode",
                        amostras(it.imagem));
            }
            if (std::find(imagensDaPagina.begin(), imagensDaPagina.end(), im->second) == imagensDaPagina.end())
                imagensDaPagina.push_back(im->second);
            // An image fills a unit square, which the matrix scales and moves: 96 by 48 units
            // become 72 0 0 36. q and Q confine that matrix to this image.
            c += "q ";
            num(c, it.ret.width() * kPt);
            c += " 0 0 ";
            num(c, it.ret.height() * kPt);
            c += ' ';
            num(c, X(it.ret.left()));
            c += ' ';
            num(c, Y(it.ret.bottom()));
            c += " cm /Im" + QByteArray::number(im->second) + " Do Q\n";
            break;
        }
        case TipoPrimitiva::Modulos:
            if (it.modulos.isEmpty()) break;
            // All the rectangles form one path painted by a single f, in black whatever colour the
            // primitive has.
            c += "0 0 0 rg\n";
            for (const QRectF& r : it.modulos) {
                num(c, X(r.left()));
                c += ' ';
                num(c, Y(r.bottom()));
                c += ' ';
                num(c, r.width() * kPt);
                c += ' ';
                num(c, r.height() * kPt);
                c += " re\n";
            }
            c += "f\n";
            break;
        }
    }
    const int objPagina = e.reservar(), objConteudo = e.reservar();
    // Recorded in call order, which becomes the page order in /Kids.
    s.objPaginas.push_back(objPagina);
    e.abrir(objPagina);
    e.out += "<< /Type /Page /Parent " + QByteArray::number(s.paginas) + " 0 R /MediaBox [0 0 ";
    num(e.out, caixa.width());
    e.out += ' ';
    num(e.out, altura);
    e.out += "] /Resources << /ProcSet [/PDF /Text /ImageC] /Font <<";
    // Numbers count from 1 and the vectors from 0, hence the - 1 here and for the images below.
    for (int f : facesDaPagina)
        e.out += " /F" + QByteArray::number(f) + ' ' + QByteArray::number(s.ordemFaces[size_t(f - 1)].first) + " 0 R";
    e.out += " >> /XObject <<";
    for (int i : imagensDaPagina)
        e.out += " /Im" + QByteArray::number(i) + ' ' + QByteArray::number(s.objImagens[size_t(i - 1)]) + " 0 R";
    e.out += " >> >> /Contents " + QByteArray::number(objConteudo) + " 0 R >>\n";
    e.fechar();
    // Level 1 favours speed over size here, unlike the level 6 used for fonts and images, which
    // are written once and reused.
    e.fluxo(objConteudo, " /Filter /FlateDecode", qCompress(c, 1).mid(4));
    // Handing over from 256 KiB on keeps memory low for long documents. It happens between
    // objects, and the offsets stay right because descarregar() adds to `base`.
    if (e.out.size() >= (1 << 18)) e.descarregar();
    return !e.falhou;
}

// Ends the file and empties the buffer. It must be called once, after the last page; a refused
// document, a failed write or one without pages gives false and nothing more is written.
bool PdfDireto::concluir(const QString& titulo, const QString& palavrasChave)
{
    using namespace pdfdireto_interno;
    Estado& s = *s_;
    if (s.recusou || s.e.falhou || s.objPaginas.empty()) return false;
    Escrita& e = s.e;
    for (const auto& [obj, u] : s.ordemFaces) escreverFace(e, obj, *u);
    e.abrir(s.paginas);
    e.out += "<< /Type /Pages /Count " + QByteArray::number(qulonglong(s.objPaginas.size())) + " /Kids [";
    for (int p : s.objPaginas) e.out += QByteArray::number(p) + " 0 R ";
    e.out += "] >>\n";
    e.fechar();
    e.abrir(s.catalogo);
    e.out += "<< /Type /Catalog /Pages " + QByteArray::number(s.paginas) + " 0 R /Metadata "
             + QByteArray::number(s.metadados) + " 0 R >>\n";
    e.fechar();
    e.abrir(s.info);
    e.out += "<< /Title " + textoPdf(titulo) + " /Keywords " + textoPdf(palavrasChave)
             + " /Creator (QVR) /Producer (QVR) /CreationDate (D:"
             + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "Z) >>\n";
    e.fechar();
    Documento info;
    info.titulo = titulo;
    info.palavrasChave = palavrasChave;
    e.fluxo(s.metadados, " /Type /Metadata /Subtype /XML", xmpDoDocumento(info));

    // Taken before the table is appended: startxref must give the offset of the word xref itself.
    const qint64 xref = e.base + e.out.size();
    e.out += "xref\n0 " + QByteArray::number(qulonglong(e.posicoes.size())) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, with the offset in ten digits: 15 becomes "0000000015
    // 00000 n " and a line break. Entry i describes object i, so the order of posicoes is the
    // order of the table.
    for (size_t i = 1; i < e.posicoes.size(); ++i)
        e.out += QByteArray::number(e.posicoes[i]).rightJustified(10, '0') + " 00000 n \n";
    // /Size counts the unused entry 0 too: 12 objects give 13.
    e.out += "trailer\n<< /Size " + QByteArray::number(qulonglong(e.posicoes.size())) + " /Root "
             + QByteArray::number(s.catalogo) + " 0 R /Info " + QByteArray::number(s.info) + " 0 R >>\nstartxref\n"
             + QByteArray::number(xref) + "\n%%EOF\n";
    e.descarregar();
    return !e.falhou;
}

// Writes a whole document in memory. The result is either a complete file or empty, so a caller
// can test for emptiness to see that the document was refused.
QByteArray pdfDireto(const Documento& doc)
{
    QByteArray pdf;
    QBuffer b(&pdf);
    b.open(QIODevice::WriteOnly);
    PdfDireto w(&b);
    for (const PaginaModelo& pg : doc.paginas)
        if (!w.pagina(pg)) return {};
    if (!w.concluir(doc.titulo, doc.palavrasChave)) return {};
    b.close();
    return pdf;
}

}  // namespace report
