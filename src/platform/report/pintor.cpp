#include "pintor.h"

#include "platform/printers.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace report {

void pintarPagina(QPainter& p, const PaginaModelo& pagina)
{
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Font, pen and brush are set only when they change: each change is a state the output device
    // writes out again (in a PDF, operators before the next item).
    Fonte ultima;
    bool temFonte = false;
    const auto caneta = [&p](const QPen& c) {
        if (p.pen() != c) p.setPen(c);
    };
    const auto semPincel = [&p] {
        if (p.brush().style() != Qt::NoBrush) p.setBrush(Qt::NoBrush);
    };
    for (const Primitiva& it : pagina.itens) {
        switch (it.tipo) {
        case TipoPrimitiva::Texto:
            if (!temFonte || !(ultima == it.fonte)) {
                p.setFont(qfont(it.fonte, dpi));
                ultima = it.fonte;
                temFonte = true;
            }
            caneta(QPen(it.cor));
            if (it.rotacao == 90) {
                p.save();
                p.translate(it.origem);
                p.rotate(-90);
                p.drawText(QPointF(0, 0), it.texto);
                p.restore();
            } else {
                p.drawText(it.origem, it.texto);
            }
            break;
        case TipoPrimitiva::Linha:
            caneta(QPen(it.cor, it.espessura));
            p.drawLine(it.ret.topLeft(), it.ret.bottomRight());
            break;
        case TipoPrimitiva::Retangulo:
            if (it.fundo.isValid()) p.fillRect(it.ret, it.fundo);
            if (it.espessura > 0) {
                caneta(QPen(it.cor, it.espessura));
                semPincel();
                p.drawRect(it.ret);
            }
            break;
        case TipoPrimitiva::Imagem:
            p.drawImage(it.ret, it.imagem);
            break;
        case TipoPrimitiva::Modulos:
            for (const QRectF& r : it.modulos) p.fillRect(r, Qt::black);
            break;
        }
    }
    p.restore();
}

namespace {

QPageSize tamanho(const PaginaModelo& pg)
{
    return QPageSize(pg.tamanhoMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QByteArray textoPdf(const QString& s)
{
    QByteArray r = "<FEFF";
    for (QChar c : s) r += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return r + ">";
}

QByteArray xmlEscapado(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

QByteArray xmp(const Documento& doc)
{
    return QByteArray("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
                      "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
                      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>")
        + xmlEscapado(doc.titulo) + "</rdf:li></rdf:Alt></dc:title>\n<pdf:Keywords>" + xmlEscapado(doc.palavrasChave)
        + "</pdf:Keywords>\n<pdf:Producer>QVR</pdf:Producer>\n<xmp:CreatorTool>QVR</xmp:CreatorTool>\n"
          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// The writer fills Title, Creator and Producer; the keywords go in by an incremental update that
// replaces the document information dictionary: the bytes to append to the writer's file (empty
// when its trailer is not found).
QByteArray atualizacaoPalavrasChave(const QByteArray& pdf, const Documento& doc)
{
    static const QRegularExpression reTrailer(QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // the writer ends the file with its trailer: only the tail is searched
    const QString texto = QString::fromLatin1(pdf.right(4096));
    QRegularExpressionMatch m;
    auto it = reTrailer.globalMatch(texto);
    while (it.hasNext()) m = it.next();
    if (!m.hasMatch()) return {};
    const QString dic = m.captured(1);
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(dic);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R")).match(dic);
    const auto info = QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R")).match(dic);
    if (!size.hasMatch() || !root.hasMatch()) return {};
    int infoObj = info.hasMatch() ? info.captured(1).toInt() : size.captured(1).toInt();
    int novoTamanho = std::max(size.captured(1).toInt(), infoObj + 1);
    QByteArray out;
    if (!pdf.endsWith('\n')) out += '\n';
    const qint64 posObj = pdf.size() + out.size();
    out += QByteArray::number(infoObj) + " 0 obj\n<<\n/Title " + textoPdf(doc.titulo) + "\n/Keywords "
        + textoPdf(doc.palavrasChave) + "\n/Creator (QVR)\n/Producer (QVR)\n/CreationDate (D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "Z)\n>>\nendobj\n";
    const qint64 posXref = pdf.size() + out.size();
    out += "xref\n" + QByteArray::number(infoObj) + " 1\n" + QByteArray::number(posObj).rightJustified(10, '0')
        + " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(novoTamanho) + "\n/Root " + root.captured(1).toLatin1()
        + " 0 R\n/Info " + QByteArray::number(infoObj) + " 0 R\n/Prev " + m.captured(2).toLatin1() + "\n>>\nstartxref\n"
        + QByteArray::number(posXref) + "\n%%EOF\n";
    return out;
}

// The document's PDF in memory: written once by the writer, the keywords' update appended in place
// (no copy of the whole file); empty when the painter cannot start.
QByteArray gerarPdf(const Documento& doc, const std::function<void(int)>& progresso, bool* ok)
{
    if (doc.escritorPdf) {
        QByteArray proprio = doc.escritorPdf(doc);
        if (!proprio.isEmpty()) {
            if (progresso) progresso(int(doc.paginas.size()));
            *ok = true;
            return proprio;
        }
    }
    QByteArray pdf;
    {
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        QPdfWriter w(&buf);
        w.setResolution(96);
        w.setTitle(doc.titulo);
        w.setCreator(QStringLiteral("QVR"));
        w.setDocumentXmpMetadata(xmp(doc));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!doc.paginas.empty()) w.setPageSize(tamanho(doc.paginas.front()));
        QPainter p;
        if (!p.begin(&w)) {
            *ok = false;
            return {};
        }
        for (size_t i = 0; i < doc.paginas.size(); ++i) {
            if (i > 0) {
                w.setPageSize(tamanho(doc.paginas[i]));
                w.newPage();
            }
            pintarPagina(p, doc.paginas[i]);
            if (progresso) progresso(int(i) + 1);
        }
        p.end();
    }
    pdf += atualizacaoPalavrasChave(pdf, doc);
    *ok = true;
    return pdf;
}

bool escreverPdf(const Documento& doc, QIODevice* saida, const std::function<void(int)>& progresso)
{
    bool ok = false;
    const QByteArray pdf = gerarPdf(doc, progresso, &ok);
    return ok && saida->write(pdf) == pdf.size();
}

DestinoImpressao*& destinoAtual()
{
    static DestinoImpressao* d = nullptr;
    return d;
}

void pintarNaImpressora(QPrinter& printer, const Documento& doc)
{
    printer.setFullPage(true);
    if (!doc.paginas.empty()) printer.setPageSize(tamanho(doc.paginas.front()));
    QPainter p;
    if (!p.begin(&printer)) return;
    const double escala = printer.logicalDpiY() / 96.0;
    for (size_t i = 0; i < doc.paginas.size(); ++i) {
        if (i > 0) {
            printer.setPageSize(tamanho(doc.paginas[i]));
            printer.newPage();
        }
        p.save();
        p.scale(escala, escala);
        pintarPagina(p, doc.paginas[i]);
        p.restore();
    }
    p.end();
}

class DestinoSistema : public DestinoImpressao {
public:
    bool imprimir(const Documento& doc, const TrabalhoImpressao& job, QString* erro) override
    {
        // printing to a file names no printer: the file chosen in the dialog gets the PDF
        if (!job.arquivoPdf.isEmpty()) return exportarPdf(doc, job.arquivoPdf, erro);
        const QPrinterInfo info = QPrinterInfo::printerInfo(job.impressora);
        if (info.isNull()) {
            if (erro) *erro = QStringLiteral("Impressora \"%1\" não encontrada").arg(job.impressora);
            return false;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(job.titulo);
        printer.setCopyCount(std::max(1, job.copias));
        printer.setDuplex(job.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        pintarNaImpressora(printer, doc);
        return true;
    }
};

}  // namespace

bool exportarPdf(const Documento& doc, const QString& arquivo, QString* erro, const std::function<void(int)>& progresso)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString());
        return false;
    }
    if (!escreverPdf(doc, &f, progresso)) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar \"%1\"").arg(arquivo);
        return false;
    }
    return true;
}

QByteArray pdfEmBytes(const Documento& doc)
{
    bool ok = false;
    return gerarPdf(doc, {}, &ok);
}

DestinoImpressao* destinoImpressao()
{
    static DestinoSistema sistema;
    return destinoAtual() ? destinoAtual() : &sistema;
}

void setDestinoImpressao(DestinoImpressao* d)
{
    destinoAtual() = d;
}

bool imprimir(const Documento& doc, TrabalhoImpressao job, QString* erro)
{
    if (job.impressora.trimmed().isEmpty()) job.impressora = platform::Printers::current();
    if (job.copias < 1) job.copias = 1;
    return destinoImpressao()->imprimir(doc, job, erro);
}

CapturaImpressao::CapturaImpressao() { setDestinoImpressao(this); }
CapturaImpressao::~CapturaImpressao()
{
    if (destinoAtual() == this) setDestinoImpressao(nullptr);
}

bool CapturaImpressao::imprimir(const Documento& doc, const TrabalhoImpressao& job, QString*)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("job.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arq);
        printer.setDocName(job.titulo);
        printer.setCopyCount(std::max(1, job.copias));
        printer.setDuplex(job.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        pintarNaImpressora(printer, doc);
    }
    QFile f(arq);
    f.open(QIODevice::ReadOnly);
    jobs.push_back(Job{job, f.readAll(), doc.quantidadePaginas()});
    return true;
}

}  // namespace report
