#include "pdfdireto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

namespace report {

// (a named namespace: the library is built in unity batches beside the painter's own helpers)
namespace pdfdireto_interno {

// Layout units (96 per inch) to points.
constexpr double kPt = 72.0 / 96.0;

// One face: its font program deflated once, measured through Qt at one unit per font unit.
struct Face {
    QString nome;        // PostScript-style name (the file's base name)
    QByteArray programa; // the font file, deflated
    qsizetype tamanho = 0;
    QRawFont raw;
    double upem = 1000;
    bool italico = false;
    int bbox[4] = {0, 0, 0, 0};
    int ascent = 0, descent = 0;
    QHash<quint32, int> larguras; // glyph -> width in thousandths of an em
    int largura(quint32 g)
    {
        auto it = larguras.constFind(g);
        if (it != larguras.constEnd()) return *it;
        const QList<QPointF> a = raw.advancesForGlyphIndexes(QList<quint32>{g});
        const int w = a.isEmpty() ? 0 : qRound(a.first().x() * 1000.0 / upem);
        larguras.insert(g, w);
        return w;
    }
};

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
    if (base.startsWith(QLatin1String("DejaVu")))
        estilo = f.negrito ? (f.italico ? QStringLiteral("-BoldOblique") : QStringLiteral("-Bold"))
                           : (f.italico ? QStringLiteral("-Oblique") : QString());
    else if (base.startsWith(QLatin1String("Liberation")))
        estilo = f.negrito ? (f.italico ? QStringLiteral("-BoldItalic") : QStringLiteral("-Bold"))
                           : (f.italico ? QStringLiteral("-Italic") : QStringLiteral("-Regular"));
    else
        return {};
    const QString nome = base + estilo + QStringLiteral(".ttf");
    for (const QString& pasta : {pastaFontes(), QStringLiteral("/usr/share/fonts/truetype/liberation"),
                                 QStringLiteral("/usr/share/fonts/truetype/dejavu")}) {
        const QString c = QDir(pasta).filePath(nome);
        if (QFileInfo::exists(c)) return c;
    }
    return {};
}

// The faces of this thread, by file (QRawFont is kept by the thread that made it).
Face* face(const QString& arquivo, bool italico)
{
    thread_local std::unordered_map<QString, std::unique_ptr<Face>> faces;
    auto it = faces.find(arquivo);
    if (it != faces.end()) return it->second.get();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray dados = f.readAll();
    auto fc = std::make_unique<Face>();
    fc->raw.loadFromData(dados, 1000, QFont::PreferNoHinting);
    if (!fc->raw.isValid()) return nullptr;
    fc->upem = fc->raw.unitsPerEm();
    fc->raw.setPixelSize(fc->upem);
    fc->nome = QFileInfo(arquivo).completeBaseName();
    fc->programa = qCompress(dados, 6).mid(4); // the zlib stream without Qt's length prefix
    fc->tamanho = dados.size();
    fc->italico = italico;
    const QByteArray head = fc->raw.fontTable("head");
    for (int i = 0; i < 4; ++i) fc->bbox[i] = qRound(int16Em(head, 36 + 2 * i) * 1000.0 / fc->upem);
    fc->ascent = qRound(fc->raw.ascent() * 1000.0 / fc->upem);
    fc->descent = -qRound(fc->raw.descent() * 1000.0 / fc->upem);
    Face* r = fc.get();
    faces.emplace(arquivo, std::move(fc));
    return r;
}

void num(QByteArray& o, double v)
{
    if (std::abs(v - std::round(v)) < 0.0005) {
        o += QByteArray::number(qint64(std::llround(v)));
        return;
    }
    QByteArray s = QByteArray::number(v, 'f', 3);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    o += s;
}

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

void hex4(QByteArray& o, uint v)
{
    static const char d[] = "0123456789ABCDEF";
    o += d[(v >> 12) & 15];
    o += d[(v >> 8) & 15];
    o += d[(v >> 4) & 15];
    o += d[v & 15];
}

QByteArray textoPdf(const QString& s)
{
    QByteArray r = "<FEFF";
    for (QChar c : s) hex4(r, c.unicode());
    return r + ">";
}

// A face as the document uses it: its resource name and the glyphs met, with their text.
struct FaceUsada {
    Face* face = nullptr;
    int numero = 0;
    std::map<quint32, uint> glifos; // glyph -> code point
};

struct Escrita {
    QByteArray out;
    std::vector<qint64> posicoes{0}; // offset of each object (0 unused)
    int reservar()
    {
        posicoes.push_back(-1);
        return int(posicoes.size()) - 1;
    }
    void abrir(int n)
    {
        posicoes[size_t(n)] = out.size();
        out += QByteArray::number(n) + " 0 obj\n";
    }
    void fechar() { out += "endobj\n"; }
    void fluxo(int n, const QByteArray& dicionarioExtra, const QByteArray& dados)
    {
        abrir(n);
        out += "<< /Length " + QByteArray::number(dados.size()) + dicionarioExtra + " >>\nstream\n";
        out += dados;
        out += "\nendstream\n";
        fechar();
    }
};

QByteArray toUnicode(const FaceUsada& u)
{
    QByteArray c = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
                   "endcodespacerange\n";
    auto it = u.glifos.cbegin();
    while (it != u.glifos.cend()) {
        const size_t n = std::min<size_t>(100, size_t(std::distance(it, u.glifos.cend())));
        c += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t i = 0; i < n; ++i, ++it) {
            c += '<';
            hex4(c, it->first);
            c += "> <";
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

void escreverFace(Escrita& e, int tipo0, const FaceUsada& u)
{
    const Face& f = *u.face;
    const int cid = e.reservar(), descritor = e.reservar(), programa = e.reservar(), mapa = e.reservar();
    const QByteArray nome = "/" + f.nome.toLatin1();
    e.abrir(tipo0);
    e.out += "<< /Type /Font /Subtype /Type0 /BaseFont " + nome + " /Encoding /Identity-H /DescendantFonts ["
             + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(mapa) + " 0 R >>\n";
    e.fechar();
    e.abrir(cid);
    e.out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nome
             + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
             + QByteArray::number(descritor) + " 0 R /DW 1000 /CIDToGIDMap /Identity /W [";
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
    e.fluxo(programa, " /Length1 " + QByteArray::number(f.tamanho) + " /Filter /FlateDecode", f.programa);
    e.fluxo(mapa, QByteArray(), toUnicode(u));
}

// An image as RGB samples, deflated (transparency over white, as on paper).
QByteArray amostras(const QImage& img)
{
    QImage rgb(img.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, img);
    }
    QByteArray b;
    const qsizetype linha = qsizetype(rgb.width()) * 3;
    b.reserve(linha * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) b.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), linha);
    return qCompress(b, 6).mid(4);
}

QByteArray xmpDe(const Documento& doc)
{
    return QByteArray("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n<rdf:Description rdf:about='' "
                      "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n"
                      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>")
           + doc.titulo.toHtmlEscaped().toUtf8() + "</rdf:li></rdf:Alt></dc:title>\n<pdf:Keywords>"
           + doc.palavrasChave.toHtmlEscaped().toUtf8()
           + "</pdf:Keywords>\n<pdf:Producer>QVR</pdf:Producer>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
             "<?xpacket end='w'?>";
}

}  // namespace pdfdireto_interno

QByteArray pdfDireto(const Documento& doc)
{
    using namespace pdfdireto_interno;
    if (doc.paginas.empty()) return {};
    Escrita e;
    e.out.reserve(1 << 20);
    e.out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const int catalogo = e.reservar(), paginas = e.reservar(), info = e.reservar(), metadados = e.reservar();

    std::unordered_map<QString, FaceUsada> faces; // by file
    std::vector<std::pair<int, const FaceUsada*>> ordemFaces;
    std::vector<int> objPaginas;
    struct Imagem {
        int obj;
        const QImage* img;
    };
    std::vector<Imagem> imagens;
    QHash<QString, QString> arquivoDe; // face key -> file, for the faces met in this document

    for (const PaginaModelo& pg : doc.paginas) {
        const double altura = pg.tamanhoMm.height() * 72.0 / 25.4;
        const double largura = pg.tamanhoMm.width() * 72.0 / 25.4;
        auto X = [](double u) { return u * kPt; };
        auto Y = [altura](double u) { return altura - u * kPt; };
        QByteArray c;
        c.reserve(16384);
        c += "2 J 2 j\n";
        std::vector<int> facesDaPagina, imagensDaPagina;
        for (const Primitiva& it : pg.itens) {
            switch (it.tipo) {
            case TipoPrimitiva::Texto: {
                if (it.fonte.sublinhado || (it.rotacao != 0 && it.rotacao != 90)) return {};
                if (it.texto.isEmpty()) break;
                const QString chave = it.fonte.familia + QLatin1Char('|') + QLatin1Char(it.fonte.negrito ? 'b' : '-')
                                      + QLatin1Char(it.fonte.italico ? 'i' : '-');
                auto a = arquivoDe.constFind(chave);
                if (a == arquivoDe.constEnd()) a = arquivoDe.insert(chave, arquivoDaFace(it.fonte));
                if (a->isEmpty()) return {};
                FaceUsada& u = faces[*a];
                if (!u.face) {
                    u.face = face(*a, it.fonte.italico);
                    if (!u.face) return {};
                    u.numero = int(ordemFaces.size()) + 1;
                    ordemFaces.emplace_back(e.reservar(), &u);
                }
                if (std::find(facesDaPagina.begin(), facesDaPagina.end(), u.numero) == facesDaPagina.end())
                    facesDaPagina.push_back(u.numero);
                const QList<uint> pontos = it.texto.toUcs4();
                const QList<quint32> glifos = u.face->raw.glyphIndexesForString(it.texto);
                if (glifos.size() != pontos.size()) return {};
                cor(c, it.cor, "rg");
                c += "BT /F" + QByteArray::number(u.numero) + ' ';
                num(c, it.fonte.alturaUnidades() * kPt);
                c += it.rotacao == 90 ? " Tf 0 1 -1 0 " : " Tf 1 0 0 1 ";
                num(c, X(it.origem.x()));
                c += ' ';
                num(c, Y(it.origem.y()));
                c += " Tm <";
                for (qsizetype i = 0; i < glifos.size(); ++i) {
                    if (glifos[i] == 0 && pontos[i] > 32) return {}; // a character the face lacks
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
                if (it.fundo.isValid() && it.fundo.alpha() > 0) {
                    cor(c, it.fundo, "rg");
                    ret();
                    c += " f\n";
                }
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
                const int n = int(imagens.size()) + 1;
                imagens.push_back({e.reservar(), &it.imagem});
                imagensDaPagina.push_back(n);
                c += "q ";
                num(c, it.ret.width() * kPt);
                c += " 0 0 ";
                num(c, it.ret.height() * kPt);
                c += ' ';
                num(c, X(it.ret.left()));
                c += ' ';
                num(c, Y(it.ret.bottom()));
                c += " cm /Im" + QByteArray::number(n) + " Do Q\n";
                break;
            }
            case TipoPrimitiva::Modulos:
                if (it.modulos.isEmpty()) break;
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
        objPaginas.push_back(objPagina);
        e.abrir(objPagina);
        e.out += "<< /Type /Page /Parent " + QByteArray::number(paginas) + " 0 R /MediaBox [0 0 ";
        num(e.out, largura);
        e.out += ' ';
        num(e.out, altura);
        e.out += "] /Resources << /ProcSet [/PDF /Text /ImageC] /Font <<";
        for (int f : facesDaPagina)
            e.out += " /F" + QByteArray::number(f) + ' ' + QByteArray::number(ordemFaces[size_t(f - 1)].first) + " 0 R";
        e.out += " >> /XObject <<";
        for (int i : imagensDaPagina)
            e.out += " /Im" + QByteArray::number(i) + ' ' + QByteArray::number(imagens[size_t(i - 1)].obj) + " 0 R";
        e.out += " >> >> /Contents " + QByteArray::number(objConteudo) + " 0 R >>\n";
        e.fechar();
        e.fluxo(objConteudo, QByteArray(), c);
    }

    for (const auto& [obj, u] : ordemFaces) escreverFace(e, obj, *u);
    for (const Imagem& im : imagens)
        e.fluxo(im.obj,
                " /Type /XObject /Subtype /Image /Width " + QByteArray::number(im.img->width()) + " /Height "
                    + QByteArray::number(im.img->height())
                    + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true /Filter /FlateDecode",
                amostras(*im.img));

    e.abrir(paginas);
    e.out += "<< /Type /Pages /Count " + QByteArray::number(qulonglong(objPaginas.size())) + " /Kids [";
    for (int p : objPaginas) e.out += QByteArray::number(p) + " 0 R ";
    e.out += "] >>\n";
    e.fechar();
    e.abrir(catalogo);
    e.out += "<< /Type /Catalog /Pages " + QByteArray::number(paginas) + " 0 R /Metadata " + QByteArray::number(metadados)
             + " 0 R >>\n";
    e.fechar();
    e.abrir(info);
    e.out += "<< /Title " + textoPdf(doc.titulo) + " /Keywords " + textoPdf(doc.palavrasChave)
             + " /Creator (QVR) /Producer (QVR) /CreationDate (D:"
             + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "Z) >>\n";
    e.fechar();
    e.fluxo(metadados, " /Type /Metadata /Subtype /XML", xmpDe(doc));

    const qint64 xref = e.out.size();
    e.out += "xref\n0 " + QByteArray::number(qulonglong(e.posicoes.size())) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < e.posicoes.size(); ++i)
        e.out += QByteArray::number(e.posicoes[i]).rightJustified(10, '0') + " 00000 n \n";
    e.out += "trailer\n<< /Size " + QByteArray::number(qulonglong(e.posicoes.size())) + " /Root "
             + QByteArray::number(catalogo) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n"
             + QByteArray::number(xref) + "\n%%EOF\n";
    return e.out;
}

}  // namespace report
