// Fiscal print bench. Without arguments: documents per second of the NFC-e receipt (10 items) and of
// the portrait DANFE (30 and 990 items), laid out and written as PDF, beside the floors of the same
// run: painting the already laid-out pages into a PDF (the engine's own cost of the pages) and, for
// the receipt, the same receipt laid out and painted into an image (the same work without the PDF's
// writing and font embedding; aim: the PDF at least 0.70 of its rate).
// The DACTE: a 150-document full-load road CT-e (three pages), a 25-NF-e CT-e and its A5, beside the
// painting floor of the same pages (aim: within 1.5x the floor, each under 0.3 s). The DAMDFE of 200
// NF-e in ten unloading municipalities, beside its floor with the same aim.
// `--perfil-nfce`: the receipt's PDF alone in a loop, for a profiler.
// `--gravar <pasta>`: writes the PDF of every fixture in every layout, the event and voiding prints
// and the receipts into the folder, for checks by hand.
#include "apoio/curto.h"
#include "fiscal/print/apoio_danfe.h"
#include "fiscal/print/dacte/apoio_dacte.h"
#include "fiscal/print/damdfe/apoio_damdfe.h"

#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/danfe/danfelayouts.h"
#include "fiscal/print/danfe/eventos.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/print/nfce/danfcefortes.h"
#include "platform/report/pintor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <QFontMetricsF>

#include <cstdio>
#include <sys/resource.h>
#include <functional>

using namespace apoiodanfe;

namespace {

// the short run: each measure once or twice
double porSegundo(int vezes, const std::function<void()>& f)
{
    vezes = qvrbench::Curto(vezes, std::min(vezes, 2));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i) f();
    return vezes * 1000.0 / std::max<qint64>(1, t.elapsed());
}

// The pages painted into images of 96 per inch, as a screen would show them.
void pintarEmImagens(const report::Documento& doc)
{
    for (const report::PaginaModelo& pg : doc.paginas) {
        QImage img(qRound(pg.tamanhoMm.width() / 25.4 * 96), qRound(pg.tamanhoMm.height() / 25.4 * 96), QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(96 / 0.0254));
        img.setDotsPerMeterY(qRound(96 / 0.0254));
        img.fill(Qt::white);
        QPainter p(&img);
        report::pintarPagina(p, pg);
    }
}

int gravar(const QString& pasta)
{
    QDir().mkpath(pasta);
    int arquivos = 0;
    const std::pair<TpcnTipoImpressao, const char*> layouts[] = {{tiRetrato, "retrato"}, {tiPaisagem, "paisagem"}, {tiSimplificado, "simplificado"}};
    for (const nfefix::Fixture& fx : nfefix::fixtures()) {
        auto n = documento(fx.nome);
        if (n->Ide.modelo == 65) {
            NFeTeste nfe;
            nfe.notas.push_back(n.get());
            RIDOzNFeDANFCeFortes c;
            c.SetVIRaNFe(&nfe);
            c.SetPathPDF(pasta);
            c.SetNomeDocumento(fx.nome + QStringLiteral("-danfce"));
            c.ImprimirDANFEPDF();
            c.SetNomeDocumento(fx.nome + QStringLiteral("-cancelamento"));
            c.ImprimirEVENTOPDF();
            arquivos += 2;
            continue;
        }
        for (auto [tipo, nome] : layouts) {
            RIDOzNFeDANFeRL d;
            d.SetTipoDANFE(tipo);
            d.SetPathPDF(pasta);
            d.SetNomeDocumento(fx.nome + u'-' + QString::fromLatin1(nome));
            d.ImprimirDANFEPDF(n.get());
            ++arquivos;
        }
    }
    auto n = documento(QStringLiteral("nfe-autorizada"));
    NFeTeste nfe;
    nfe.notas.push_back(n.get());
    for (TpcnTpEvento t : {teCCe, teCancelamento, teEPECNFe, teCancSubst, teManifDestCiencia}) {
        TEventoNFeImpressao e;
        e.chNFe = danfe::digitos(n->infNFe.ID);
        e.ID = QStringLiteral("ID") + TpEventoToStr(t) + e.chNFe + QStringLiteral("01");
        e.tpEvento = t;
        e.xJust = QStringLiteral("Justificativa do evento de teste");
        e.xCorrecao = QStringLiteral("Onde se lê rua A; leia-se rua B");
        nfe.eventos.push_back(e);
    }
    nfe.inut.ID = QStringLiteral("ID35261234567800019555001000000010000000015");
    nfe.inut.nNFIni = 10;
    nfe.inut.nNFFin = 15;
    RIDOzNFeDANFeRL d;
    d.SetVIRaNFe(&nfe);
    d.SetPathPDF(pasta);
    d.ImprimirEVENTOPDF();
    d.ImprimirINUTILIZACAOPDF();
    arquivos += int(nfe.eventos.size()) + 1;
    std::printf("%d arquivos PDF em %s\n", arquivos, qPrintable(pasta));
    return 0;
}

long picoMemoriaMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The DANFE of a long complementary information: the time per character stays flat as the text
// grows tenfold (memo breaking linear in the text), beside the floor of the same run: measuring
// the same characters once, line by line, with the font's metrics. With --50mb also a 50 MB text.
void infCplLongo(bool cinquentaMb)
{
    const QString frase = QStringLiteral("Informação complementar número %1 do contribuinte; ");
    auto texto = [&](qsizetype tamanho) {
        QString t;
        t.reserve(tamanho + 64);
        for (int i = 0; t.size() < tamanho; ++i) t += frase.arg(i);
        t.truncate(tamanho);
        return t;
    };
    report::Fonte f;
    f.familia = QStringLiteral("Times New Roman");
    f.pontos = 8;
    const QFontMetricsF m(report::qfont(f, 96));
    QList<qsizetype> tamanhos{5000, 50000, 500000};
    if (cinquentaMb) tamanhos << 50LL * 1024 * 1024 / 2;  // 50 MB of UTF-16
    RIDOzNFeDANFeRL d;
    double primeiro = 0;
    for (qsizetype n : tamanhos) {
        auto nfe = comItens(3);
        nfe->InfAdic.infCpl = texto(n);
        QElapsedTimer t;
        t.start();
        const report::Documento doc = report::gerar(*d.MontarRelatorio(*nfe, 10));
        const double tLayout = t.nsecsElapsed() / 1e9;
        const qsizetype bytes = report::pdfEmBytes(doc).size();
        const double tTotal = t.nsecsElapsed() / 1e9;
        // the floor: every character measured once, in pieces of a line
        t.restart();
        double soma = 0;
        for (qsizetype i = 0; i < n; i += 120) soma += m.horizontalAdvance(QStringView(nfe->InfAdic.infCpl).mid(i, 120).toString());
        const double tPiso = t.nsecsElapsed() / 1e9;
        const double porMil = tTotal / double(n) * 1e6;
        if (primeiro == 0) primeiro = porMil;
        std::printf("DANFE com infCpl de %lld caracteres: %d páginas, layout %.2f s, com PDF (%lld bytes) %.2f s; "
                    "%.3f ms por mil caracteres (%.2fx o de 5.000); piso de medida %.3f s (%.0fx); memória máxima %ld MB%s\n",
                    (long long)n, doc.quantidadePaginas(), tLayout, (long long)bytes, tTotal, porMil, porMil / primeiro, tPiso,
                    tTotal / std::max(1e-9, tPiso), picoMemoriaMb(), soma > 0 ? "" : "?");
    }
}

}  // namespace

namespace {

void medirDACTe()
{
    struct Caso {
        const char* nome;
        int chaves;
        bool lotacao;
        TpcnTamanhoPapel papel;
    };
    for (const Caso& k : {Caso{"DACTE rodoviário lotação 150 documentos", 150, true, tpA4}, Caso{"DACTE 25 NF-e", 25, false, tpA4},
                          Caso{"DACTE A5 25 NF-e", 25, false, tpA5}}) {
        auto c = apoiodacte::comChavesNFe(k.chaves);
        if (k.lotacao) {
            c->infCTe.versao = 2.00;
            c->infCTeNorm.rodo.lota = ltSim;
        }
        RIDOzCTeDACTeRL d;
        d.TamanhoPapel = k.papel;
        const report::Documento doc = report::gerar(*d.MontarRelatorio(*c));
        const double porDoc = porSegundo(20, [&] { (void)report::pdfEmBytes(report::gerar(*d.MontarRelatorio(*c))); });
        const double piso = porSegundo(20, [&] { (void)report::pdfEmBytes(doc); });
        std::printf("%s (%d páginas): %.1f PDF/s, %.3f s por documento; piso de pintura %.1f/s (%.2fx o piso; meta <= 1,5x e < 0,3 s)\n", k.nome,
                    doc.quantidadePaginas(), porDoc, 1.0 / porDoc, piso, piso / porDoc);
    }
}

void medirDAMDFe()
{
    auto m = apoiodamdfe::comDocumentos(10, 20);
    apoiodamdfe::autorizarMDFe(*m);
    RIDOzMDFeDAMDFeRL d;
    d.ExibirMunicipioDescarregamento = true;
    const report::Documento doc = report::gerar(*d.MontarRelatorio(*m));
    const double porDoc = porSegundo(20, [&] { (void)report::pdfEmBytes(report::gerar(*d.MontarRelatorio(*m))); });
    const double piso = porSegundo(20, [&] { (void)report::pdfEmBytes(doc); });
    std::printf("DAMDFE 200 NF-e em 10 municípios (%d páginas): %.1f PDF/s, %.3f s por documento; piso de pintura %.1f/s (%.2fx o piso; "
                "meta <= 1,5x e < 0,3 s)\n",
                doc.quantidadePaginas(), porDoc, 1.0 / porDoc, piso, piso / porDoc);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--gravar")) return gravar(args[2]);

    auto nfce = documento(QStringLiteral("nfce-consumidor"));
    while (nfce->Det.Count() < 10) nfce->Det.New()->Assign(*nfce->Det.Items(0));
    NFeTeste comp;
    comp.notas.push_back(nfce.get());
    RIDOzNFeDANFCeFortes c;
    c.SetVIRaNFe(&comp);
    c.AtribuirNFe(nullptr);
    const report::Documento docNfce = report::gerar(*c.MontarVenda(false));
    const double nfceDoc = porSegundo(200, [&] { (void)report::pdfEmBytes(report::gerar(*c.MontarVenda(false))); });
    if (args.contains(QStringLiteral("--perfil-nfce"))) {  // the receipt's PDF in a loop, for a profiler
        std::printf("%.1f/s\n", porSegundo(500, [&] { (void)report::pdfEmBytes(docNfce); }));
        return 0;
    }
    const double nfcePiso = porSegundo(200, [&] { (void)report::pdfEmBytes(docNfce); });
    const double nfceImagem = porSegundo(200, [&] { pintarEmImagens(docNfce); });
    const double nfceLayout = porSegundo(200, [&] { (void)report::gerar(*c.MontarVenda(false)); });
    // the floor: the same receipt laid out and painted into an image, the PDF's own writing left out
    const double nfcePisoImagem = porSegundo(200, [&] { pintarEmImagens(report::gerar(*c.MontarVenda(false))); });
    std::printf("DANFC-e 10 itens: %.1f documentos/s em PDF; piso, diagramado e pintado numa imagem: %.1f/s; "
                "PDF / piso = %.2f (meta >= 0,70); as mesmas páginas já diagramadas: em PDF %.1f/s, numa imagem %.1f/s "
                "(PDF das páginas / imagem = %.2f); a diagramação sozinha %.1f/s\n",
                nfceDoc, nfcePisoImagem, nfceDoc / nfcePisoImagem, nfcePiso, nfceImagem, nfcePiso / nfceImagem, nfceLayout);

    RIDOzNFeDANFeRL d;
    for (int itens : qvrbench::Curto({30, 990}, {30})) {
        auto n = comItens(itens);
        const report::Documento doc = report::gerar(*d.MontarRelatorio(*n, 10));
        const int vezes = itens == 30 ? 20 : 3;
        const double porDoc = porSegundo(vezes, [&] { (void)report::pdfEmBytes(report::gerar(*d.MontarRelatorio(*n, 10))); });
        const double piso = porSegundo(vezes, [&] { (void)report::pdfEmBytes(doc); });
        std::printf("DANFE retrato %d itens (%d páginas): %.3f s por documento (piso de pintura: %.3f s)%s\n", itens, doc.quantidadePaginas(),
                    1.0 / porDoc, 1.0 / piso, itens == 990 ? "; meta abaixo de 1 s" : "");
    }
    // the additional-data cut on a 5,000-character text
    QString longo;
    while (longo.size() < 5000) longo += QStringLiteral("palavra ");
    report::Fonte f;
    f.familia = QStringLiteral("Times New Roman");
    f.pontos = 8;
    const double cortes = porSegundo(20, [&] { (void)CortarDadosAdicionais(longo, f, 454, 110); });
    std::printf("Corte dos dados adicionais (5.000 caracteres): %.1f cortes/s\n", cortes);
    medirDACTe();
    medirDAMDFe();
    infCplLongo(args.contains(QStringLiteral("--50mb")));
    return 0;
}
