/*
 * Puts the report windows on screen with Qt widgets: the preview, the options form, the printer
 * dialog and the status box. HostSaidaJanelas runs the modal ones through executarModal(), which a
 * function set by definirExecucaoModal() can answer instead, and usarJanelas() registers that host
 * as the default. The preview holds a page source, a page index and a zoom; paging and zooming
 * change the index or the zoom and call mostrar(), which paints the page anew. A source not yet
 * counted shows its first page at once, and the count follows from the event loop.
 */
#include "janelas.h"

#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/report/pintor.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace report {

namespace {

// A page laid out only when it is shown may fail there (a code that cannot be encoded): the box
// says so instead of the exception leaving the window's event.
void mostrarErro(const QString& texto)
{
    platform::MessageRequest m;
    m.kind = platform::MessageKind::Error;
    m.caption = QStringLiteral("Erro");
    m.text = texto;
    platform::showMessage(m);
}

// False covers both a plain failure and an exception, but only the exception has had its box
// shown, so salvarComo() and imprimir() report their own erro afterwards.
template <typename F>
bool semFalha(F&& f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        mostrarErro(QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace

TelaVisualizacao::TelaVisualizacao(Documento doc, const ConfiguracaoSaida& cfg, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)), cfg_(cfg)
{
    // Built over the member doc_, since the parameter has been moved from; propria_ owns the
    // source and fonte_ only points at it.
    propria_ = std::make_unique<PaginasDoDocumento>(doc_);
    fonte_ = propria_.get();
    montar();
}

// The source is borrowed, so the caller keeps it alive until the window is gone.
TelaVisualizacao::TelaVisualizacao(FontePaginas& fonte, const ConfiguracaoSaida& cfg, QWidget* parent)
    : QDialog(parent), fonte_(&fonte), cfg_(cfg)
{
    montar();
}

int TelaVisualizacao::quantidade() const
{
    return fonte_->quantidade();
}

void TelaVisualizacao::montar()
{
    setWindowTitle(cfg_.tituloPreview);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    // The object name is what botao() searches for later. Paging and zoom buttons get no shortcut
    // because keyPressEvent() handles their keys, so their hints spell the key out; for Save and
    // Print the hint is completed from the platform's shortcut.
    auto adiciona = [&](const QString& nome, const QString& texto, const QString& dica, const QKeySequence& tecla, auto slot) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setToolTip(tecla.isEmpty() ? dica : dica + QStringLiteral(" (") + tecla.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        if (!tecla.isEmpty()) b->setShortcut(tecla);
        // Push buttons in a QDialog are auto-default otherwise, and Enter could press one.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        barra->addWidget(b);
    };
    adiciona(QStringLiteral("primeira"), QStringLiteral("|<"), QStringLiteral("Primeira página (Home)"), QKeySequence(), [this] { primeira(); });
    adiciona(QStringLiteral("anterior"), QStringLiteral("<"), QStringLiteral("Página anterior (PgUp)"), QKeySequence(), [this] { anterior(); });
    adiciona(QStringLiteral("proxima"), QStringLiteral(">"), QStringLiteral("Próxima página (PgDn)"), QKeySequence(), [this] { proxima(); });
    adiciona(QStringLiteral("ultima"), QStringLiteral(">|"), QStringLiteral("Última página (End)"), QKeySequence(), [this] { ultima(); });
    adiciona(QStringLiteral("ampliar"), QStringLiteral("Zoom +"), QStringLiteral("Ampliar (+)"), QKeySequence(), [this] { ampliar(); });
    adiciona(QStringLiteral("reduzir"), QStringLiteral("Zoom -"), QStringLiteral("Reduzir (-)"), QKeySequence(), [this] { reduzir(); });
    adiciona(QStringLiteral("salvar"), QStringLiteral("Salvar"), QStringLiteral("Salvar como PDF"), QKeySequence::Save, [this] { salvar(); });
    adiciona(QStringLiteral("imprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QKeySequence::Print, [this] { imprimir(); });
    adiciona(QStringLiteral("fechar"), QStringLiteral("Fechar"), QStringLiteral("Fechar a visualização"), QKeySequence(), [this] { accept(); });
    rotulo_ = new QLabel(this);
    barra->addStretch();
    barra->addWidget(rotulo_);
    v->addLayout(barra);
    rolagem_ = new QScrollArea(this);
    imagem_ = new QLabel;
    imagem_->setAlignment(Qt::AlignCenter);
    rolagem_->setWidget(imagem_);
    rolagem_->setWidgetResizable(true);
    rolagem_->setBackgroundRole(QPalette::Dark);
    v->addWidget(rolagem_, 1);
    resize(900, 700);
    // Comes last because it fills the labels and switches the buttons made above.
    mostrar();
}

void TelaVisualizacao::keyPressEvent(QKeyEvent* e)
{
    // paging and zoom from the keyboard, wherever the focus is in the window
    switch (e->key()) {
    case Qt::Key_PageDown: proxima(); return;
    case Qt::Key_PageUp: anterior(); return;
    case Qt::Key_Home: primeira(); return;
    case Qt::Key_End: ultima(); return;
    case Qt::Key_Plus: ampliar(); return;
    case Qt::Key_Minus: reduzir(); return;
    // QDialog still gets the other keys, such as Esc, which closes the window.
    default: QDialog::keyPressEvent(e);
    }
}

// Null when no button has that name; mostrar() uses the result directly, so its names have to
// match those given in montar().
QPushButton* TelaVisualizacao::botao(const QString& nome) const
{
    return findChild<QPushButton*>(nome);
}

// Asks contada() first so that the label does not force a count. pagina_ starts at 0: on the third
// of five pages it is 2 and the text is "Página 3 de 5". An empty source gives "Página 0 de 0".
QString TelaVisualizacao::textoPagina() const
{
    if (!fonte_->contada()) return QStringLiteral("Página %1 de ...").arg(pagina_ + 1);
    const int n = quantidade();
    return QStringLiteral("Página %1 de %2").arg(n == 0 ? 0 : pagina_ + 1).arg(n);
}

QImage TelaVisualizacao::imagemAtual() const
{
    // a source not counted yet has its first page at hand
    if (fonte_->contada() && quantidade() == 0) return {};
    const PaginaModelo& pg = fonte_->pagina(pagina_);
    // The bitmap and the painter grow by the same factor, so a zoomed page is redrawn sharp rather
    // than stretched: at 1.25 both sides are 1.25 times as long, cut to whole pixels.
    const QSize tam(int(mm(pg.tamanhoMm.width()) * zoom_), int(mm(pg.tamanhoMm.height()) * zoom_));
    QImage img(tam, QImage::Format_RGB32);
    // 96 dots per inch, rounded to 3780 per metre, whatever the screen. A painter sizes point
    // fonts by its device's resolution, so this is set before p is made.
    img.setDotsPerMeterX(qRound(96 / 0.0254));
    img.setDotsPerMeterY(qRound(96 / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(zoom_, zoom_);
    pintarPagina(p, pg);
    return img;
}

void TelaVisualizacao::mostrar()
{
    imagem_->setPixmap(QPixmap::fromImage(imagemAtual()));
    rotulo_->setText(textoPagina() + QStringLiteral("   %1%").arg(qRound(zoom_ * 100)));
    botao(QStringLiteral("primeira"))->setEnabled(pagina_ > 0);
    botao(QStringLiteral("anterior"))->setEnabled(pagina_ > 0);
    if (!fonte_->contada()) {
        // the first page is shown before the pages are counted: counted once the window is up,
        // then the page and the total shown again
        botao(QStringLiteral("proxima"))->setEnabled(true);
        botao(QStringLiteral("ultima"))->setEnabled(true);
        // A zoom can bring mostrar() here again before the count; the flag keeps it to one timer.
        if (!contagemPedida_) {
            contagemPedida_ = true;
            // Fires once the event loop runs, and with this as its context it is dropped if the
            // window is destroyed first.
            QTimer::singleShot(0, this, [this] { contarPaginas(); });
        }
        return;
    }
    // With five pages the last index is 4, and 4 + 1 < 5 is false, so both buttons go grey there.
    botao(QStringLiteral("proxima"))->setEnabled(pagina_ + 1 < quantidade());
    botao(QStringLiteral("ultima"))->setEnabled(pagina_ + 1 < quantidade());
}

void TelaVisualizacao::contarPaginas()
{
    if (fonte_->contada()) return;
    semFalha([&] {
        quantidade();
        mostrar();
        return true;
    });
}

void TelaVisualizacao::primeira() { irPara(0); }
void TelaVisualizacao::anterior() { irPara(pagina_ - 1); }
void TelaVisualizacao::proxima() { irPara(pagina_ + 1); }
void TelaVisualizacao::ultima() { irPara(quantidade() - 1); }


void TelaVisualizacao::irPara(int pagina)
{
    semFalha([&] {
        // With five pages a request for 5 becomes 4 and -1 becomes 0. The inner max() keeps the
        // upper bound at 0 for an empty source, since std::clamp needs its low bound not above the
        // high one. Calling quantidade() here means the first move settles the count.
        pagina_ = std::clamp(pagina, 0, std::max(0, quantidade() - 1));
        mostrar();
        return true;
    });
}

void TelaVisualizacao::ampliar() { setZoom(zoom_ * 1.25); }
void TelaVisualizacao::reduzir() { setZoom(zoom_ / 1.25); }

void TelaVisualizacao::setZoom(double z)
{
    // Held between 25% and 400%: from 1.0 the sixth enlargement gives about 3.81, and the seventh,
    // about 4.77, becomes 4.0.
    zoom_ = std::clamp(z, 0.25, 4.0);
    semFalha([&] {
        mostrar();
        return true;
    });
}

bool TelaVisualizacao::salvar()
{
    // When escolherArquivo is set it answers in place of the file dialog; an empty name counts as
    // a cancel.
    const QString arq = escolherArquivo
        ? escolherArquivo()
        : QFileDialog::getSaveFileName(this, QStringLiteral("Salvar"), fonte_->titulo() + QStringLiteral(".pdf"),
                                       QStringLiteral("Arquivo PDF (*.pdf)"));
    if (arq.isEmpty()) return false;
    return salvarComo(arq.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? arq : arq + QStringLiteral(".pdf"));
}

bool TelaVisualizacao::salvarComo(const QString& arquivo)
{
    QString erro;
    if (semFalha([&] { return exportarPdf(*fonte_, arquivo, &erro); })) return true;
    if (!erro.isEmpty()) mostrarErro(erro);
    return false;
}

bool TelaVisualizacao::imprimir()
{
    std::optional<TrabalhoImpressao> t = cfg_.trabalho;
    // Without mostraSetup the configured job goes as it is; a cancelled dialog empties t and
    // nothing is printed.
    if (cfg_.mostraSetup) t = hostSaida()->dialogoImpressora(cfg_.trabalho);
    if (!t) return false;
    // a job that cannot go (no such printer) says why: nothing printed is never silent
    QString erro;
    // Qualified because the member imprimir() hides the function of the same name.
    if (semFalha([&] { return report::imprimir(*fonte_, *t, &erro); })) return true;
    if (!erro.isEmpty()) mostrarErro(erro);
    return false;
}

TelaOpcoes::TelaOpcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(cfg.tituloSetup);
    auto* f = new QFormLayout(this);
    visualizar = new QRadioButton(QStringLiteral("Visualizar"), this);
    impressora = new QRadioButton(QStringLiteral("Impressora"), this);
    arquivo = new QRadioButton(QStringLiteral("Arquivo PDF"), this);
    (inicial.destino == Destino::Impressora ? impressora : inicial.destino == Destino::Arquivo ? arquivo : visualizar)
        ->setChecked(true);
    f->addRow(visualizar);
    f->addRow(impressora);
    impressoras = new QComboBox(this);
    impressoras->addItems(platform::Printers::installed());
    // An empty printer name means the current one. The box is not editable, so a name missing from
    // its list leaves the selection as it was.
    const QString atual = inicial.trabalho.impressora.isEmpty() ? platform::Printers::current() : inicial.trabalho.impressora;
    impressoras->setCurrentText(atual);
    f->addRow(QStringLiteral("Impressora:"), impressoras);
    copias = new QSpinBox(this);
    copias->setRange(1, 999);
    copias->setValue(std::max(1, inicial.trabalho.copias));
    f->addRow(QStringLiteral("Cópias:"), copias);
    f->addRow(arquivo);
    nomeArquivo = new QLineEdit(inicial.arquivo, this);
    f->addRow(QStringLiteral("Arquivo:"), nomeArquivo);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancela = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    f->addRow(botoes);
}

// The fields are read whatever the destination, so a file name typed before switching to the
// printer comes along; entregar() uses what destino calls for.
Escolha TelaOpcoes::escolha() const
{
    Escolha e;
    e.destino = impressora->isChecked() ? Destino::Impressora : arquivo->isChecked() ? Destino::Arquivo : Destino::Visualizar;
    e.trabalho.impressora = impressoras->currentText();
    e.trabalho.copias = copias->value();
    e.arquivo = nomeArquivo->text().trimmed();
    return e;
}

namespace {
// While this is empty, executarModal() runs the dialog's own exec(). A replacement has to return a
// QDialog result code, since opcoes() and dialogoImpressora() compare it with Accepted.
std::function<int(QDialog&)>& execucaoModal()
{
    static std::function<int(QDialog&)> f;
    return f;
}
int executarModal(QDialog& d) { return execucaoModal() ? execucaoModal()(d) : d.exec(); }
}  // namespace

void definirExecucaoModal(std::function<int(QDialog&)> executar) { execucaoModal() = std::move(executar); }

std::optional<Escolha> HostSaidaJanelas::opcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial)
{
    TelaOpcoes t(cfg, inicial, QApplication::activeWindow());
    if (executarModal(t) != QDialog::Accepted) return std::nullopt;
    Escolha e = t.escolha();
    // Cancelling this second dialog does not cancel the run: the name stays empty and entregar()
    // ends with "Arquivo não informado".
    if (e.destino == Destino::Arquivo && e.arquivo.isEmpty())
        e.arquivo = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Salvar"), QString(), QStringLiteral("Arquivo PDF (*.pdf)"));
    return e;
}

std::optional<TrabalhoImpressao> HostSaidaJanelas::dialogoImpressora(const TrabalhoImpressao& inicial)
{
    QPrinter printer;
    if (!inicial.impressora.isEmpty()) printer.setPrinterName(inicial.impressora);
    printer.setCopyCount(std::max(1, inicial.copias));
    QPrintDialog d(&printer, QApplication::activeWindow());
    if (executarModal(d) != QDialog::Accepted) return std::nullopt;
    // Starts from inicial so that what the dialog does not set is kept.
    TrabalhoImpressao t = inicial;
    t.impressora = printer.printerName();
    t.copias = printer.copyCount();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        t.arquivoPdf = printer.outputFileName();
    return t;
}

void HostSaidaJanelas::status(const ConfiguracaoSaida& cfg, const QString& texto, bool fim)
{
    if (fim) {
        // The label goes with its parent dialog, so both pointers are cleared for the next run;
        // delete accepts null when no text was ever shown.
        delete status_;
        status_ = nullptr;
        textoStatus_ = nullptr;
        return;
    }
    if (!status_) {
        status_ = new QDialog(QApplication::activeWindow());
        status_->setWindowTitle(cfg.tituloStatus);
        auto* l = new QVBoxLayout(status_);
        textoStatus_ = new QLabel(status_);
        textoStatus_->setMinimumWidth(240);
        l->addWidget(textoStatus_);
        status_->show();
    }
    textoStatus_->setText(texto);
    // The caller is busy on this same thread, so the box repaints only if events are handled here.
    // User input is left waiting so that a click cannot start something else in mid-run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HostSaidaJanelas::visualizar(const Documento& doc, const ConfiguracaoSaida& cfg)
{
    TelaVisualizacao t(doc, cfg, QApplication::activeWindow());
    if (cfg.previewMaximizado) t.setWindowState(Qt::WindowMaximized);
    executarModal(t);
}

void HostSaidaJanelas::visualizarPaginas(FontePaginas& fonte, const ConfiguracaoSaida& cfg)
{
    TelaVisualizacao t(fonte, cfg, QApplication::activeWindow());
    if (cfg.previewMaximizado) t.setWindowState(Qt::WindowMaximized);
    executarModal(t);
}

void usarJanelas()
{
    // The host is built on the first request, not at registration, and is the same object each
    // time, as hostSaida() hands out its raw pointer.
    registrarHostPadrao([]() -> HostSaida* {
        static HostSaidaJanelas janelas;
        return &janelas;
    });
}

}  // namespace report

// the meta-object code of the windows compiles here, in the unit the exception list names, not in
// the report engine's batch (tests/camadas/construido.py reads each object's symbols)
#include "moc_janelas.cpp"
