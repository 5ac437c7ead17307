#include "pintor.h"

#include "metadadospdf.h"
#include "paginas.h"
#include "pdfdireto.h"
#include "platform/gravacao_inteira.h"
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
#include <QSaveFile>
#include <QTemporaryDir>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// The writer fills Title, Creator and Producer; the keywords go in by an incremental update that
// replaces the document information dictionary: the bytes to append to the writer's file (empty
// when its trailer is not found).
QByteArray atualizacaoPalavrasChave(const QByteArray& cauda, qint64 tamanhoPdf, const Documento& doc)
{
    static const QRegularExpression reTrailer(QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // the writer ends the file with its trailer: only the tail is searched
    const QString texto = QString::fromLatin1(cauda.right(4096));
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
    if (!cauda.endsWith('\n')) out += '\n';
    const qint64 posObj = tamanhoPdf + out.size();
    out += QByteArray::number(infoObj) + " 0 obj\n<<\n/Title " + textoPdf(doc.titulo) + "\n/Keywords "
        + textoPdf(doc.palavrasChave) + "\n/Creator (QVR)\n/Producer (QVR)\n/CreationDate (D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "Z)\n>>\nendobj\n";
    const qint64 posXref = tamanhoPdf + out.size();
    out += "xref\n" + QByteArray::number(infoObj) + " 1\n" + QByteArray::number(posObj).rightJustified(10, '0')
        + " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(novoTamanho) + "\n/Root " + root.captured(1).toLatin1()
        + " 0 R\n/Info " + QByteArray::number(infoObj) + " 0 R\n/Prev " + m.captured(2).toLatin1() + "\n>>\nstartxref\n"
        + QByteArray::number(posXref) + "\n%%EOF\n";
    return out;
}

// The writers make and free large buffers for every page (a page's content stream, its compressed
// copy). Once pages are no longer kept the heap stays small, and the allocator would give those
// blocks back to the system after each page and fault them in again on the next, which cost more
// than the painting itself (a file of 431 pages: 2.8 s against 0.9 s). Large blocks are kept for
// reuse instead, bounded by the trim threshold.
void reterBlocosGrandes()
{
#if defined(__GLIBC__)
    static const bool feito = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)feito;
#endif
}

// What the writer puts out, passed on to the real device as it comes; the size and the tail are
// kept for the keywords' update, so the file is never read back nor held whole in memory.
class SaidaComCauda : public QIODevice {
public:
    explicit SaidaComCauda(QIODevice* destino) : destino_(destino) { open(QIODevice::WriteOnly); }
    qint64 tamanho() const { return tamanho_; }
    const QByteArray& cauda() const { return cauda_; }
    bool falhou() const { return falhou_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dados, qint64 n) override
    {
        if (destino_->write(dados, n) != n) {
            falhou_ = true;
            return -1;
        }
        tamanho_ += n;
        cauda_.append(dados, n);
        if (cauda_.size() > 2 * kCauda) cauda_.remove(0, cauda_.size() - kCauda);
        return n;
    }

private:
    static constexpr qsizetype kCauda = 4096;
    QIODevice* destino_;
    qint64 tamanho_ = 0;
    QByteArray cauda_;
    bool falhou_ = false;
};

// The pages' PDF written to `saida` as the pages come (the keywords' update appended at the end);
// false when the painter cannot start or the device refuses the bytes.
bool escreverPdfQt(FontePaginas& fonte, QIODevice* saida, const std::function<void(int)>& progresso)
{
    reterBlocosGrandes();
    Documento info;
    info.titulo = fonte.titulo();
    info.palavrasChave = fonte.palavrasChave();
    SaidaComCauda dispositivo(saida);
    {
        QPdfWriter w(&dispositivo);
        w.setResolution(96);
        w.setTitle(info.titulo);
        w.setCreator(QStringLiteral("QVR"));
        w.setDocumentXmpMetadata(xmpDoDocumento(info));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        bool comecou = false, falhou = false;
        // the writer starts with the first page's size: it comes with that page
        fonte.percorrer(
            [&](const PaginaModelo& pg) {
                if (falhou) return;
                if (!comecou) {
                    w.setPageSize(tamanho(pg));
                    if (!p.begin(&w)) {
                        falhou = true;
                        return;
                    }
                    comecou = true;
                } else {
                    w.setPageSize(tamanho(pg));
                    w.newPage();
                }
                pintarPagina(p, pg);
            },
            progresso);
        if (falhou) return false;
        if (!comecou && !p.begin(&w)) return false;
        p.end();
    }
    if (dispositivo.falhou()) return false;
    // the update only needs the trailer, at the end of what was written
    const QByteArray atualizacao = atualizacaoPalavrasChave(dispositivo.cauda(), dispositivo.tamanho(), info);
    return saida->write(atualizacao) == atualizacao.size();
}

// The device back to where a document began, what was written after it dropped (the two devices a
// PDF is written to: the file being saved, the bytes in memory).
bool recomecar(QIODevice* saida, qint64 inicio)
{
    if (auto* b = qobject_cast<QBuffer*>(saida)) {
        b->buffer().truncate(inicio);
        return b->seek(inicio);
    }
    if (auto* f = qobject_cast<QFileDevice*>(saida)) return f->resize(inicio) && f->seek(inicio);
    return false;
}

// A source whose report chose our own writer has its pages written by it as they come; a page that
// writer refuses (a face it lacks, underlined text, ...) sends the whole document to Qt's writer,
// laid out again, in place of what was written.
bool escreverPdf(FontePaginas& fonte, QIODevice* saida, const std::function<void(int)>& progresso)
{
    if (fonte.pdfProprio()) {
        const qint64 inicio = saida->pos();
        bool ok = true;
        {
            PdfDireto w(saida);
            fonte.percorrer([&](const PaginaModelo& pg) { ok = ok && w.pagina(pg); }, progresso);
            ok = ok && w.concluir(fonte.titulo(), fonte.palavrasChave());
        }
        if (ok) return true;
        if (!recomecar(saida, inicio)) return false;
    }
    return escreverPdfQt(fonte, saida, progresso);
}

DestinoImpressao*& destinoAtual()
{
    static DestinoImpressao* d = nullptr;
    return d;
}

// Each page painted as it comes; the printer starts with the first page's size.
int pintarNaImpressora(QPrinter& printer, FontePaginas& fonte)
{
    reterBlocosGrandes();
    printer.setFullPage(true);
    QPainter p;
    bool comecou = false, falhou = false;
    int paginas = 0;
    double escala = 1;
    fonte.percorrer([&](const PaginaModelo& pg) {
        if (falhou) return;
        printer.setPageSize(tamanho(pg));
        if (!comecou) {
            if (!p.begin(&printer)) {
                falhou = true;
                return;
            }
            comecou = true;
            escala = printer.logicalDpiY() / 96.0;
        } else {
            printer.newPage();
        }
        p.save();
        p.scale(escala, escala);
        pintarPagina(p, pg);
        p.restore();
        ++paginas;
    });
    if (!comecou && !falhou && p.begin(&printer)) comecou = true;
    if (comecou) p.end();
    return paginas;
}

class DestinoSistema : public DestinoImpressao {
public:
    bool imprimir(const Documento& doc, const TrabalhoImpressao& job, QString* erro) override
    {
        PaginasDoDocumento fonte(doc);
        return imprimirPaginas(fonte, job, erro);
    }
    bool imprimirPaginas(FontePaginas& fonte, const TrabalhoImpressao& job, QString* erro) override
    {
        // printing to a file names no printer: the file chosen in the dialog gets the PDF
        if (!job.arquivoPdf.isEmpty()) return exportarPdf(fonte, job.arquivoPdf, erro);
        const QPrinterInfo info = QPrinterInfo::printerInfo(job.impressora);
        if (info.isNull()) {
            if (erro) *erro = QStringLiteral("Impressora \"%1\" não encontrada").arg(job.impressora);
            return false;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(job.titulo);
        printer.setCopyCount(std::max(1, job.copias));
        printer.setDuplex(job.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        pintarNaImpressora(printer, fonte);
        return true;
    }
};

}  // namespace

bool DestinoImpressao::imprimirPaginas(FontePaginas& fonte, const TrabalhoImpressao& job, QString* erro)
{
    return imprimir(fonte.documento(), job, erro);
}

bool exportarPdf(const Documento& doc, const QString& arquivo, QString* erro, const std::function<void(int)>& progresso)
{
    PaginasDoDocumento fonte(doc);
    return exportarPdf(fonte, arquivo, erro, progresso);
}

bool exportarPdf(FontePaginas& fonte, const QString& arquivo, QString* erro, const std::function<void(int)>& progresso)
{
    // written beside the old file and put in its place only once whole: a failure midway (a layout
    // error, a full disk) leaves what was there
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (erro) *erro = platform::MensagemNaoGravado(arquivo);
        return false;
    }
    if (!escreverPdf(fonte, &f, progresso) || !platform::TudoNoDisco(f) || !f.commit()) {
        if (erro) *erro = platform::MensagemNaoGravado(arquivo);
        return false;
    }
    return true;
}

QByteArray pdfEmBytes(const Documento& doc)
{
    PaginasDoDocumento fonte(doc);
    return pdfEmBytes(fonte);
}

QByteArray pdfEmBytes(FontePaginas& fonte)
{
    QByteArray pdf;
    QBuffer buf(&pdf);
    buf.open(QIODevice::WriteOnly);
    if (!escreverPdf(fonte, &buf, {})) return {};
    buf.close();
    return pdf;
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

namespace {

TrabalhoImpressao resolvido(TrabalhoImpressao job)
{
    if (job.impressora.trimmed().isEmpty()) job.impressora = platform::Printers::current();
    if (job.copias < 1) job.copias = 1;
    return job;
}

}  // namespace

bool imprimir(const Documento& doc, TrabalhoImpressao job, QString* erro)
{
    return destinoImpressao()->imprimir(doc, resolvido(std::move(job)), erro);
}

bool imprimir(FontePaginas& fonte, TrabalhoImpressao job, QString* erro)
{
    return destinoImpressao()->imprimirPaginas(fonte, resolvido(std::move(job)), erro);
}

CapturaImpressao::CapturaImpressao() { setDestinoImpressao(this); }
CapturaImpressao::~CapturaImpressao()
{
    if (destinoAtual() == this) setDestinoImpressao(nullptr);
}

bool CapturaImpressao::imprimir(const Documento& doc, const TrabalhoImpressao& job, QString* erro)
{
    PaginasDoDocumento fonte(doc);
    return imprimirPaginas(fonte, job, erro);
}

bool CapturaImpressao::imprimirPaginas(FontePaginas& fonte, const TrabalhoImpressao& job, QString*)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("job.pdf"));
    int paginas = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arq);
        printer.setDocName(job.titulo);
        printer.setCopyCount(std::max(1, job.copias));
        printer.setDuplex(job.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        paginas = pintarNaImpressora(printer, fonte);
    }
    QFile f(arq);
    f.open(QIODevice::ReadOnly);
    jobs.push_back(Job{job, f.readAll(), paginas});
    return true;
}

QByteArray textoPdf(const QString& s)
{
    static const char d[] = "0123456789ABCDEF";
    QByteArray r;
    r.reserve(6 + 4 * s.size());
    r += "<FEFF";
    for (QChar c : s) {
        const uint v = c.unicode();
        r += d[(v >> 12) & 15];
        r += d[(v >> 8) & 15];
        r += d[(v >> 4) & 15];
        r += d[v & 15];
    }
    return r + ">";
}

QByteArray xmpDoDocumento(const Documento& doc)
{
    return QByteArray("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
                      "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
                      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>")
        + doc.titulo.toHtmlEscaped().toUtf8() + "</rdf:li></rdf:Alt></dc:title>\n<pdf:Keywords>"
        + doc.palavrasChave.toHtmlEscaped().toUtf8()
        + "</pdf:Keywords>\n<pdf:Producer>QVR</pdf:Producer>\n<xmp:CreatorTool>QVR</xmp:CreatorTool>\n"
          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

}  // namespace report
