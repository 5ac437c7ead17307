/*
 * Turns the receipt model into a page of the report engine and hands it to the preview, a printer
 * or a PDF device. Diagramar builds a report with a single band, and the Diagramador walks the
 * model's lines in order, with a vertical cursor that the drawing steps move down. The band starts
 * at height 0 and gets its real height when the walk ends, so gerar must come after executar. The
 * three outputs go through Diagramar and therefore share one layout.
 */
#include "fiscal/print/sat/extratorelatorio.h"

#include "platform/gravacao_inteira.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "platform/report/saida.h"

#include <QFileDevice>
#include <QImage>

#include <algorithm>

using namespace report;

namespace {

// Lays the lines top to bottom into one band whose height is what they took.
class Diagramador {
public:
    // Adds the band to the report at once and keeps references to report, model and band, so these
    // must outlive the object. `largura` is the printable width, margins already taken off.
    Diagramador(Relatorio &r, const ExtratoModelo &m, double largura)
        : r_(r), m_(m), largura_(largura), banda_(r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("Extrato"), 0))
    {
    }

    // Meant for one run per object, since the cursor y_ starts at 0 and is not reset here.
    void executar(double espacoFinal)
    {
        // logo() may draw the texts after it too and returns the index of the last line it used.
        // With a logo at 0, texts at 1 to 3 and a rule at 4, it returns 3 and the loop goes on at
        // 4.
        for (int i = 0; i < m_.linhas.size(); ++i) {
            const ExtratoLinha &l = m_.linhas[i];
            switch (l.tipo) {
            case ExtratoLinha::Texto: texto(l, 0, largura_); break;
            case ExtratoLinha::Regra: regra(0.5); break;
            case ExtratoLinha::RegraSolida: regra(1); break;
            case ExtratoLinha::Espaco: y_ += alturaLinha(fonte(0, false)); break;
            case ExtratoLinha::Barras: barras(l); break;
            case ExtratoLinha::QRCode: qr(l); break;
            case ExtratoLinha::Logo: i = logo(i); break;
            }
        }
        banda_.altura = y_ + espacoFinal;
    }

private:
    static Fonte fonte(int tamanho, bool negrito)
    {
        Fonte f;
        f.familia = QStringLiteral("Courier New");
        // A fixed-pitch font keeps columns counted in characters aligned; every size below 0 gives
        // 6 points, every size above 0 gives 9.
        f.pontos = tamanho < 0 ? 6 : tamanho > 0 ? 9 : 7;
        f.negrito = negrito;
        return f;
    }

    QString nome() { return QStringLiteral("L%1").arg(++n_); }

    // A text from x within a width, wrapped; the value at the right shares its last line.
    void texto(const ExtratoLinha &l, double x, double largura)
    {
        const Fonte f = fonte(l.tamanho, l.negrito);
        const double h = alturaLinha(f);
        // The value is measured with one blank more, so that it never touches the text before it.
        const double dir = l.direita.isEmpty() ? 0 : larguraTexto(l.direita + u' ', f);
        QStringList linhas = quebrarLinhas(l.texto, f, largura);
        if (linhas.isEmpty())
            linhas << QString();
        // When the last line leaves too little room, the value gets a line of its own. In a width
        // of 200 with a value taking 50, a last line of 160 passes the 150 left, so an empty line
        // is added. The list must not be empty here, hence the check above, which also makes an
        // empty text take one line of height.
        if (dir > 0 && larguraTexto(linhas.last(), f) > largura - dir)
            linhas << QString();
        const Alinhamento a = l.alinhamento == ExtratoLinha::Centro    ? Alinhamento::Centro
                              : l.alinhamento == ExtratoLinha::Direita ? Alinhamento::Direita
                                                                       : Alinhamento::Esquerda;
        for (const QString &t : linhas) {
            if (!t.isEmpty())
                banda_.texto(nome(), QRectF(x, y_, largura, h), t, f, a);
            y_ += h;
        }
        // The cursor already stands below the last line, so the value is drawn one line height
        // back up.
        if (dir > 0)
            banda_.texto(nome(), QRectF(x, y_ - h, largura, h), l.direita, f, Alinhamento::Direita);
    }

    void regra(double espessura)
    {
        y_ += 2;
        banda_.linha(nome(), QPointF(0, y_), QPointF(largura_, y_), espessura);
        y_ += 3;
    }

    QString parametro(const QString &valor)
    {
        // The code items receive the name of a report parameter instead of the data. The counter
        // gives C1, C2 and so on, so a barcode and a QR code in one receipt do not overwrite each
        // other's value.
        const QString p = QStringLiteral("C%1").arg(++c_);
        r_.setParametro(p, valor);
        return QStringLiteral("Param.") + p;
    }

    void barras(const ExtratoLinha &l)
    {
        const double h = mm(8);
        banda_.codigoBarras(nome(), QRectF(0, y_, largura_, h), TipoCodigoBarras::Code128, parametro(l.texto));
        y_ += h + 2;
    }

    void qr(const ExtratoLinha &l)
    {
        // The square is at most 32 mm and at most 45% of the line: a 72 mm line would allow 32.4
        // and gives 32 mm, a 50 mm line gives 22.5 mm. Without data the side is 0 and no code is
        // drawn.
        const double lado = l.texto.isEmpty() ? 0 : std::min(mm(32), largura_ * 0.45);
        const Fonte f = fonte(-1, false);
        if (l.lateral.isEmpty()) {
            if (lado > 0)
                banda_.qrCode(nome(), QRectF((largura_ - lado) / 2, y_, lado, lado), parametro(l.texto));
            y_ += lado;
            return;
        }
        const double topo = y_;
        // Without a code the side texts take the whole width from the left edge.
        const double x = lado > 0 ? lado + mm(2) : 0;
        if (lado > 0)
            banda_.qrCode(nome(), QRectF(0, topo, lado, lado), parametro(l.texto));
        for (const QString &t : l.lateral) {
            ExtratoLinha s;
            s.texto = t;
            s.tamanho = -1;
            texto(s, x, largura_ - x);
        }
        // texto() moved the cursor past the side texts; the next line must clear whichever of the
        // two ends lower, the texts or the code.
        y_ = std::max(y_, topo + lado) + alturaLinha(f) / 2;
    }

    // The logo on top, or at the left with the emitter lines (the texts that follow it) at its right.
    int logo(int i)
    {
        QImage img(m_.linhas[i].texto);
        // A picture that cannot be loaded takes no space, and the emitter lines then go through
        // the main loop as ordinary full-width texts.
        if (img.isNull())
            return i;
        const ExtratoLogo &o = m_.logo;
        const QSize t = o.Tamanho(img.size(), int(largura_));
        const AjusteImagem ajuste = o.esticar ? AjusteImagem::Esticar : AjusteImagem::Proporcional;
        if (!o.lateral) {
            const double x = o.centro ? (largura_ - t.width()) / 2 : 0;
            banda_.imagem(nome(), QRectF(x, y_, t.width(), t.height()), img, ajuste);
            y_ += t.height() + 2;
            return i;
        }
        const QSizeF caixa(std::min<double>(o.largura, largura_ / 2), o.altura);
        const double topo = y_;
        Item &it = banda_.imagem(nome(), QRectF(QPointF(0, topo), caixa), img,
                                 o.esticar ? AjusteImagem::Esticar : o.centro || !o.autoTamanho ? AjusteImagem::Proporcional
                                                                                              : AjusteImagem::Centralizar);
        Q_UNUSED(it);
        const double x = caixa.width() + mm(1);
        int j = i + 1;
        // The block beside the logo ends at the first line that is not a text, such as a rule or a
        // gap.
        for (; j < m_.linhas.size() && m_.linhas[j].tipo == ExtratoLinha::Texto; ++j)
            texto(m_.linhas[j], x, largura_ - x);
        y_ = std::max(y_, topo + caixa.height()) + 2;
        // With no text after the logo this is the logo's own index, so nothing is skipped.
        return j - 1;
    }

    Relatorio &r_;
    const ExtratoModelo &m_;
    double largura_;
    Banda &banda_;
    double y_ = 0;
    int n_ = 0, c_ = 0;
};

} // namespace

report::Documento MotorRelatorioExtratoPadrao::Diagramar(const ExtratoModelo &m, const Pagina &p)
{
    // Texts are measured while they are laid out, so the fonts are registered before the
    // Diagramador runs.
    registrarFontes();
    Relatorio r;
    r.titulo = m.titulo;
    r.papel = Papel::bobina(p.larguraMm);
    r.papel.margens(p.margemSuperior, p.margemInferior, p.margemEsquerda, p.margemDireita);
    Diagramador(r, m, mm(p.larguraMm - p.margemEsquerda - p.margemDireita)).executar(p.espacoFinal);
    return gerar(r);
}

void MotorRelatorioExtratoPadrao::Visualizar(const ExtratoModelo &m, const Pagina &p)
{
    ConfiguracaoSaida cfg;
    cfg.mostraSetup = false;
    cfg.mostraStatus = false;
    cfg.tituloPreview = m.titulo;
    hostSaida()->visualizar(Diagramar(m, p), cfg);
}

void MotorRelatorioExtratoPadrao::Imprimir(const ExtratoModelo &m, const Pagina &p, const QString &impressora, int copias)
{
    TrabalhoImpressao job;
    job.impressora = impressora;
    // Zero or a negative number of copies still prints one.
    job.copias = std::max(1, copias);
    job.titulo = m.titulo;
    QString erro;
    if (!imprimir(Diagramar(m, p), job, &erro))
        throw ERIDOzSATErro(QStringLiteral("Não foi possível imprimir o extrato do SAT em %1: %2")
                                .arg(impressora.isEmpty() ? QStringLiteral("impressora padrão") : impressora, erro));
}

void MotorRelatorioExtratoPadrao::GerarPDF(const ExtratoModelo &m, const Pagina &p, QIODevice &destino)
{
    // The PDF is built whole in memory before the first byte is written, and a write that takes
    // fewer bytes than it holds counts as a failure. `destino` must already be open for writing.
    const QByteArray pdf = pdfEmBytes(Diagramar(m, p));
    if (pdf.isEmpty() || destino.write(pdf) != pdf.size()) {
        // a file the disk cut short is told by its name and what to check
        const auto *f = qobject_cast<const QFileDevice *>(&destino);
        // The file's name is told only when a write was tried on a named file; an empty PDF or
        // another kind of device gets the general message.
        if (!pdf.isEmpty() && f && !f->fileName().isEmpty())
            throw ERIDOzSATErro(QStringLiteral("O extrato do SAT não foi gravado. ") + platform::MensagemNaoGravado(f->fileName()));
        throw ERIDOzSATErro(QStringLiteral("Não foi possível gravar o PDF do extrato do SAT"));
    }
}
