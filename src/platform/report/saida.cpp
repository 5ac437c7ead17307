/*
 * Takes a report or a laid-out document to the preview, the printer or a PDF file. Both forms of
 * executar() settle the choice in escolher(), wrap the pages in a FontePaginas and hand them to
 * entregar(), which runs the branch chosen. Questions, progress and previews go through the
 * HostSaida that hostSaida() picks at the moment of the call, so a host has to be installed or
 * registered before the run it should serve. A cancelled choice ends the run before entregar() is
 * reached.
 */
#include "saida.h"

#include "ui/janelas.h"

#include <QApplication>
#include <QThread>

#include <memory>

namespace report {

namespace {

HostSaida*& hostAtual()
{
    static HostSaida* h = nullptr;
    return h;
}

// The program's windows, when no host is installed.
HostSaida* (*fabricaHostPadrao)() = nullptr;

// Hands back the choice it was given, so a run goes on as configured instead of counting as
// cancelled.
class HostNulo : public HostSaida {
public:
    std::optional<Escolha> opcoes(const ConfiguracaoSaida&, const Escolha& e) override { return e; }
    std::optional<TrabalhoImpressao> dialogoImpressora(const TrabalhoImpressao& t) override { return t; }
    void status(const ConfiguracaoSaida&, const QString&, bool) override {}
    void visualizar(const Documento&, const ConfiguracaoSaida&) override {}
};

}  // namespace

// The factory is called on each hostSaida() that finds no installed host, and its raw pointer is
// never deleted here, so it should hand back one long-lived object.
void registrarHostPadrao(HostSaida* (*fabrica)())
{
    fabricaHostPadrao = fabrica;
}

namespace {

// The program's windows seen from another thread (a desk's worker saving a PDF): a window is only
// ever made on the window thread, so nothing is asked from here (the caller asked before it handed
// the work over), the status goes to the window thread without waiting, and a preview is shown
// there while this thread waits for it to close.
class HostDeOutroFio : public HostSaida {
public:
    explicit HostDeOutroFio(HostSaida& janelas) : janelas_(janelas) {}
    std::optional<Escolha> opcoes(const ConfiguracaoSaida&, const Escolha& e) override { return e; }
    std::optional<TrabalhoImpressao> dialogoImpressora(const TrabalhoImpressao& t) override { return t; }
    void status(const ConfiguracaoSaida& cfg, const QString& texto, bool fim) override
    {
        // cfg and texto are captured by value because the call may run after this method has
        // returned; the window host has to outlive the queued call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h = &janelas_, cfg, texto, fim] { h->status(cfg, texto, fim); },
                                  Qt::QueuedConnection);
    }
    void visualizar(const Documento& doc, const ConfiguracaoSaida& cfg) override
    {
        // Capturing by reference holds because this frame stays alive until the preview closes. On
        // the application's own thread a blocking call would deadlock, which hostSaida() rules out
        // by using this class only on other threads.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { janelas_.visualizar(doc, cfg); },
                                  Qt::BlockingQueuedConnection);
    }
    // Overridden so that the source itself reaches the window host; the inherited version would
    // lay out every page on this thread first.
    void visualizarPaginas(FontePaginas& fonte, const ConfiguracaoSaida& cfg) override
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { janelas_.visualizarPaginas(fonte, cfg); },
                                  Qt::BlockingQueuedConnection);
    }

    const HostSaida& Janelas() const { return janelas_; }

private:
    HostSaida& janelas_;
};

bool foraDoFioDasJanelas()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

}  // namespace

HostSaida* hostSaida()
{
    // An installed host wins and is returned as it is on any thread; only the default one gets the
    // wrapper below.
    if (hostAtual()) return hostAtual();
    HostSaida* janelas = nullptr;
    if (fabricaHostPadrao) {
        janelas = fabricaHostPadrao();
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())
               && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // with a display, the program's windows; offscreen and without widgets nothing waits on a dialog
        static HostSaidaJanelas padrao;
        janelas = &padrao;
    }
    if (!janelas) {
        static HostNulo nulo;
        return &nulo;
    }
    if (foraDoFioDasJanelas()) {
        // One wrapper for each thread, so the returned pointer stays good until the thread ends or
        // the default host changes.
        thread_local std::unique_ptr<HostDeOutroFio> outroFio;
        if (!outroFio || &outroFio->Janelas() != janelas) outroFio = std::make_unique<HostDeOutroFio>(*janelas);
        return outroFio.get();
    }
    return janelas;
}

void setHostSaida(HostSaida* host)
{
    hostAtual() = host;
}

namespace {

// The returned function keeps cfg by reference, so it must not outlive it. With the default text,
// page 3 gives "Gerando Página 3".
std::function<void(int)> mostrarStatus(HostSaida* host, const ConfiguracaoSaida& cfg)
{
    return [host, &cfg](int p) {
        if (cfg.mostraStatus) host->status(cfg, QString(cfg.textoStatus).replace(QLatin1String("%p"), QString::number(p)), false);
    };
}

// executado turns true only past the switch, so a failed print or export returns with it false.
ResultadoSaida entregar(ResultadoSaida r, FontePaginas& fonte, const ConfiguracaoSaida& cfg, const Escolha& escolha)
{
    HostSaida* host = hostSaida();
    r.destino = escolha.destino;
    switch (escolha.destino) {
    case Destino::Visualizar:
        host->visualizarPaginas(fonte, cfg);
        break;
    case Destino::Impressora: {
        int paginas = 0;
        const auto status = mostrarStatus(host, cfg);
        // the job counts its pages through a source that reports each one made
        struct Contada : FontePaginas {
            FontePaginas& f;
            const std::function<void(int)>& status;
            int& n;
            Contada(FontePaginas& f, const std::function<void(int)>& s, int& n) : f(f), status(s), n(n) {}
            QString titulo() const override { return f.titulo(); }
            QString palavrasChave() const override { return f.palavrasChave(); }
            bool pdfProprio() const override { return f.pdfProprio(); }
            int quantidade() override { return f.quantidade(); }
            const PaginaModelo& pagina(int i) override { return f.pagina(i); }
            void percorrer(const std::function<void(const PaginaModelo&)>& g, const std::function<void(int)>& p) override
            {
                // n keeps the last number reported, which becomes r.paginas even when the job
                // fails part way.
                f.percorrer(g, [&](int k) {
                    n = k;
                    if (status) status(k);
                    if (p) p(k);
                });
            }
        } contada(fonte, status, paginas);
        const bool ok = imprimir(contada, escolha.trabalho, &r.erro);
        // Closed before ok is tested, so a failed job does not leave the status window open.
        if (cfg.mostraStatus) host->status(cfg, QString(), true);
        r.paginas = paginas;
        if (!ok) return r;
        break;
    }
    case Destino::Arquivo: {
        if (escolha.arquivo.isEmpty()) { r.erro = QStringLiteral("Arquivo não informado"); return r; }
        const auto status = mostrarStatus(host, cfg);
        const bool ok = exportarPdf(fonte, escolha.arquivo, &r.erro, [&](int p) {
            r.paginas = p;
            status(p);
        });
        if (cfg.mostraStatus) host->status(cfg, QString(), true);
        if (!ok) return r;
        break;
    }
    }
    r.executado = true;
    return r;
}

}  // namespace

void HostSaida::visualizarPaginas(FontePaginas& fonte, const ConfiguracaoSaida& cfg)
{
    const Documento doc = fonte.documento(mostrarStatus(this, cfg));
    // The status window has to go before visualizar(), which may not return until the preview is
    // closed.
    if (cfg.mostraStatus) status(cfg, QString(), true);
    visualizar(doc, cfg);
}

namespace {

std::optional<Escolha> escolher(const ConfiguracaoSaida& cfg)
{
    Escolha e;
    // The preview outranks a file name: with both set the run starts as Visualizar, and the name
    // still travels in e for the options window to offer.
    e.destino = cfg.mostraPreview ? Destino::Visualizar : (cfg.arquivoPdf.isEmpty() ? Destino::Impressora : Destino::Arquivo);
    e.trabalho = cfg.trabalho;
    e.arquivo = cfg.arquivoPdf;
    HostSaida* host = hostSaida();
    if (cfg.mostraSetup && cfg.mostraPreview) return host->opcoes(cfg, e);
    // Without a preview only the printer has something to ask; a run to a file goes straight on.
    if (cfg.mostraSetup && e.destino == Destino::Impressora) {
        auto t = host->dialogoImpressora(e.trabalho);
        if (!t) return std::nullopt;
        e.trabalho = *t;
    }
    return e;
}

}  // namespace

ResultadoSaida executar(Relatorio& relatorio, const ConfiguracaoSaida& cfg)
{
    ResultadoSaida r;
    const auto escolha = escolher(cfg);
    if (!escolha) return r;
    PaginasDoRelatorio fonte(relatorio);
    return entregar(std::move(r), fonte, cfg, *escolha);
}

ResultadoSaida executar(Documento doc, const ConfiguracaoSaida& cfg)
{
    ResultadoSaida r;
    const auto escolha = escolher(cfg);
    if (!escolha) return r;
    PaginasDoDocumento fonte(doc);
    r = entregar(std::move(r), fonte, cfg, *escolha);
    // Moved only now, because fonte was built over doc and entregar() reads the pages through it.
    r.documento = std::move(doc);
    return r;
}

HostSaidaRoteiro::HostSaidaRoteiro() { setHostSaida(this); }
HostSaidaRoteiro::~HostSaidaRoteiro()
{
    // Only if still installed, so that destroying an older script does not remove a newer host.
    if (hostAtual() == this) setHostSaida(nullptr);
}

std::optional<Escolha> HostSaidaRoteiro::opcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial)
{
    ++opcoesMostradas;
    configuracoes.push_back(cfg);
    if (!destino) return std::nullopt;
    Escolha e = inicial;
    e.destino = *destino;
    if (!arquivo.isEmpty()) e.arquivo = arquivo;
    return e;
}

std::optional<TrabalhoImpressao> HostSaidaRoteiro::dialogoImpressora(const TrabalhoImpressao& inicial)
{
    ++dialogosImpressora;
    if (!destino) return std::nullopt;
    return inicial;
}

void HostSaidaRoteiro::status(const ConfiguracaoSaida&, const QString& texto, bool fim)
{
    // The closing call carries no page text, so it is not recorded.
    if (!fim) textosStatus << texto;
}

void HostSaidaRoteiro::visualizar(const Documento& doc, const ConfiguracaoSaida& cfg)
{
    visualizados.push_back(doc);
    configuracoes.push_back(cfg);
}

}  // namespace report
