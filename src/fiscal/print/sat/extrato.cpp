/*
 * Takes a sale or a cancellation and sends its receipt to a stream, a raw receipt queue, a
 * preview, a driver printer, or an HTML or PDF file. Each print method sets the layout, lets tomar
 * choose the documents and then calls executar, which builds the model and picks the output. That
 * order matters, because tomar and montar both read the layout. The report engine is one object
 * for the whole process, guarded by a mutex, and a receipt that cannot be taken or written ends in
 * an exception.
 */
#include "fiscal/print/sat/extrato.h"

#include "fiscal/print/sat/extratorelatorio.h"

#include "platform/gravacao_inteira.h"
#include "platform/settings.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cmath>
#include <mutex>

namespace {

std::mutex g_motorMutex;
std::shared_ptr<MotorRelatorioExtrato> g_motor;

// Hands out a shared copy of the pointer, so an engine replaced during a print lives until that
// call ends, and the lock is not held while drawing. The default engine is made on first use, and
// again after nullptr was installed.
std::shared_ptr<MotorRelatorioExtrato> motor()
{
    std::lock_guard<std::mutex> lk(g_motorMutex);
    if (!g_motor)
        g_motor = std::make_shared<MotorRelatorioExtratoPadrao>();
    return g_motor;
}

QString escapar(const QString &s) { return s.toHtmlEscaped(); }

QString png(const QImage &img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(b.toBase64()) + QStringLiteral("\"/>");
}

} // namespace

void InstalarMotorRelatorioExtrato(std::shared_ptr<MotorRelatorioExtrato> m)
{
    std::lock_guard<std::mutex> lk(g_motorMutex);
    g_motor = std::move(m);
}

QByteArray ExtratoHTML(const ExtratoModelo &m)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + escapar(m.titulo) +
                QStringLiteral("</title><style>body{font-family:Arial,sans-serif;width:80mm;font-size:9pt}"
                               ".c{text-align:center}.d{float:right}.p{font-size:7pt}.g{font-size:12pt}"
                               "hr.t{border-top:1px dashed #000}</style></head><body>\n");
    for (const ExtratoLinha &l : m.linhas) {
        switch (l.tipo) {
        case ExtratoLinha::Texto: {
            QString cls = l.alinhamento == ExtratoLinha::Centro ? QStringLiteral("c") : QString();
            if (l.tamanho < 0) cls += QStringLiteral(" p");
            if (l.tamanho > 0) cls += QStringLiteral(" g");
            QString t = escapar(l.texto);
            if (!l.direita.isEmpty())
                t += QStringLiteral("<span class=\"d\">") + escapar(l.direita) + QStringLiteral("</span>");
            if (l.negrito)
                t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            // Both values go in with one arg call, so a "%1" inside a product name stays plain
            // text. The trim removes the blank left in front when a size class stands without "c".
            h += QStringLiteral("<div class=\"%1\">%2</div>\n").arg(cls.trimmed(), t);
            break;
        }
        case ExtratoLinha::Regra: h += QStringLiteral("<hr class=\"t\"/>\n"); break;
        case ExtratoLinha::RegraSolida: h += QStringLiteral("<hr/>\n"); break;
        case ExtratoLinha::Espaco: h += QStringLiteral("<br/>\n"); break;
        case ExtratoLinha::Barras: h += QStringLiteral("<div class=\"c\">") + png(ImagemCode128(l.texto, 2, 40)) + QStringLiteral("</div>\n"); break;
        case ExtratoLinha::QRCode:
            h += QStringLiteral("<div class=\"c\">");
            if (!l.texto.isEmpty())
                h += png(ImagemQRCode(l.texto, 3));
            for (const QString &t : l.lateral)
                h += QStringLiteral("<div class=\"p\">") + escapar(t) + QStringLiteral("</div>");
            h += QStringLiteral("</div>\n");
            break;
        case ExtratoLinha::Logo: {
            QImage img(l.texto);
            if (!img.isNull())
                h += QStringLiteral("<div class=\"c\">") + png(img) + QStringLiteral("</div>\n");
            break;
        }
        }
    }
    h += QStringLiteral("</body></html>\n");
    return h.toUtf8();
}

RIDOzSATExtrato::RIDOzSATExtrato(RIDOzSAT *sat) { SetVIRaSAT(sat); }

RIDOzSATExtrato::~RIDOzSATExtrato()
{
    if (FSAT && FSAT->Extrato == this)
        FSAT->Extrato = nullptr;
}

// Leaves the old component before joining the new one. The back pointer is cleared just when it
// still points here, since another receipt object may have taken the place; the destructor follows
// the same rule.
void RIDOzSATExtrato::SetVIRaSAT(RIDOzSAT *sat)
{
    if (sat == FSAT)
        return;
    if (FSAT && FSAT->Extrato == this)
        FSAT->Extrato = nullptr;
    FSAT = sat;
    if (FSAT)
        FSAT->Extrato = this;
}

// The divisor is 96 pixels an inch over 25.4 mm: 302 / 3.7795 = 79.9, rounded to 80.
int RIDOzSATExtrato::LarguraPapelMm(int pixels) { return static_cast<int>(std::lround(pixels / 3.7795275590551181103)); }

// A stored setting wins in both directions, and is looked up even for an empty printer name.
// Otherwise lpoptions is asked, which can block the caller for up to five seconds; if it does not
// start or finish in time the queue counts as not raw, and the receipt goes through the driver.
bool RIDOzSATExtrato::FilaBruta(const QString &impressora)
{
    const QString chave = QStringLiteral("Bruta/") + impressora;
    if (platform::Settings::contains(QStringLiteral("Impressao"), chave))
        return platform::Settings::value(QStringLiteral("Impressao"), chave).toBool();
    if (impressora.isEmpty())
        return false;
    QProcess p;
    p.start(QStringLiteral("lpoptions"), {QStringLiteral("-p"), impressora});
    if (!p.waitForFinished(5000))
        return false;
    const QString s = QString::fromUtf8(p.readAllStandardOutput());
    return s.contains(QStringLiteral("Local Raw Printer"), Qt::CaseInsensitive) ||
           s.contains(QStringLiteral("printer-make-and-model='Raw'"), Qt::CaseInsensitive);
}

// The component is needed just for what the caller leaves out: a sale passed in prints without
// one, while a cancellation needs both documents or the component. The pointers are borrowed, so
// the documents must outlive executar. FCFeCanc may stay null for a sale, as montar reads it for
// the cancellation layout alone.
void RIDOzSATExtrato::tomar(pcnCFe::TCFe *cfe, TCFeCanc *canc)
{
    if ((!cfe || (FLayOut == lCancelamento && !canc)) && !FSAT)
        throw ERIDOzSATErro(QStringLiteral("Componente VIRaSAT não atribuído"));
    FCFe = cfe ? cfe : &FSAT->CFe();
    FCFeCanc = canc ? canc : (FSAT ? &FSAT->CFeCanc() : nullptr);
    if (Config.MsgAppQRCode.isEmpty())
        Config.MsgAppQRCode = MensagemAppPadrao(FCFe->ide.cUF);
}

ExtratoModelo RIDOzSATExtrato::montar() const
{
    if (FLayOut == lCancelamento)
        return MontarExtratoCancelamento(*FCFe, *FCFeCanc, Config, EscPos.colunas);
    return MontarExtratoVenda(*FCFe, Config, FLayOut == lResumido, EscPos.colunas);
}

void RIDOzSATExtrato::executar(QIODevice *destino)
{
    const ExtratoModelo m = montar();
    MotorRelatorioExtrato::Pagina pg;
    pg.larguraPixels = LarguraBobina;
    pg.larguraMm = LarguraPapelMm(LarguraBobina);
    pg.margemEsquerda = MargemEsquerda;
    pg.margemDireita = MargemDireita;
    pg.margemSuperior = MargemSuperior;
    pg.margemInferior = MargemInferior;
    pg.espacoFinal = EspacoFinal;
    if (destino) {
        motor()->GerarPDF(m, pg, *destino);
        return;
    }
    if (Filtro == fiNenhum) {
        // Preview is tested first, so it does not wait for the queue lookup.
        if (!MostraPreview && FilaBruta(Impressora)) {
            QString erro;
            if (!ImprimirEscPos(m, EscPos, Impressora, &erro))
                throw ERIDOzSATErro(QStringLiteral("Não foi possível imprimir o extrato do SAT em %1: %2").arg(Impressora, erro));
            return;
        }
        if (MostraPreview)
            motor()->Visualizar(m, pg);
        else
            motor()->Imprimir(m, pg, Impressora, NumCopias);
        return;
    }
    // Without a given name the title, which contains the key, becomes the file name, so the key
    // must be 44 digits before it enters a path. A name from the caller skips this check.
    if (NomeDocumento.isEmpty()) {
        // the file is named after the coupon's key
        const QString chave = FLayOut == lCancelamento ? FCFeCanc->infCFe.ID : FCFe->infCFe.ID;
        if (!ChaveCFeValida(chave))
            throw ERIDOzSATErro(MensagemChaveCFeInvalida(chave));
    }
    QString nome = NomeDocumento.isEmpty() ? m.titulo : NomeDocumento;
    if (QFileInfo(nome).path() == QLatin1String("."))
        nome = QDir(PathPDF.isEmpty() ? platform::dataDir() + QStringLiteral("/pdf/SAT") : PathPDF + QStringLiteral("/SAT"))
                   .filePath(nome);
    QDir().mkpath(QFileInfo(nome).absolutePath());
    // The ending is replaced, not added: "venda.1" becomes "venda.pdf" and "venda.1.txt" becomes
    // "venda.1.pdf".
    nome = QFileInfo(nome).path() + u'/' + QFileInfo(nome).completeBaseName() +
           (Filtro == fiHTML ? QStringLiteral(".html") : QStringLiteral(".pdf"));
    // The bytes go to a temporary file that commit renames. Any failure before that throws without
    // commit, and a file already there under this name keeps its content.
    QSaveFile f(nome);
    if (!f.open(QIODevice::WriteOnly))
        throw ERIDOzSATErro(QStringLiteral("O extrato do SAT não foi gravado. ") + platform::MensagemNaoGravado(nome));
    // a large write the disk cuts short returns fewer bytes, not an error: the count is checked too
    bool inteiro = true;
    if (Filtro == fiHTML) {
        const QByteArray html = ExtratoHTML(m);
        inteiro = f.write(html) == html.size();
    } else
        motor()->GerarPDF(m, pg, f);
    if (!inteiro || !platform::TudoNoDisco(f) || !f.commit())
        throw ERIDOzSATErro(QStringLiteral("O extrato do SAT não foi gravado. ") + platform::MensagemNaoGravado(nome));
    // Set after a successful commit alone; with fiHTML it holds the path of the HTML file.
    ArquivoPDF = nome;
}

void RIDOzSATExtrato::ImprimirExtrato(pcnCFe::TCFe *cfe)
{
    FLayOut = lCompleto;
    tomar(cfe, nullptr);
    executar(nullptr);
}

void RIDOzSATExtrato::ImprimirExtratoResumido(pcnCFe::TCFe *cfe)
{
    FLayOut = lResumido;
    tomar(cfe, nullptr);
    executar(nullptr);
}

void RIDOzSATExtrato::ImprimirExtratoCancelamento(pcnCFe::TCFe *cfe, TCFeCanc *canc)
{
    FLayOut = lCancelamento;
    tomar(cfe, canc);
    executar(nullptr);
}

void RIDOzSATExtrato::ImprimirExtrato(QIODevice &destino, pcnCFe::TCFe *cfe)
{
    FLayOut = lCompleto;
    tomar(cfe, nullptr);
    executar(&destino);
}

void RIDOzSATExtrato::ImprimirExtratoCancelamento(QIODevice &destino, pcnCFe::TCFe *cfe, TCFeCanc *canc)
{
    FLayOut = lCancelamento;
    tomar(cfe, canc);
    executar(&destino);
}
