// Pages handed to the outputs as they are laid out: the same pages as the whole layout (the totals
// of "page n of m" printed at once after a counting pass), the same PDF text, a print job painted
// page by page, the preview laying out only the pages it shows, and a file left as it was when a
// layout fails midway.
#include "apoio_relatorio.h"

#include "platform/messagebox.h"
#include "platform/report/paginas.h"
#include "platform/report/pdfdireto.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "platform/report/saida.h"
#include "platform/report/ui/janelas.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/leitura_pdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace report;

namespace {

// Everything a page shows, as text: the bands in order and each primitive with its place.
QStringList retratoFluxo(const PaginaModelo& p)
{
    QStringList r{QStringLiteral("%1/%2 rel %3 %4x%5").arg(p.numero).arg(p.total).arg(p.relatorio)
                      .arg(p.tamanhoMm.width()).arg(p.tamanhoMm.height()),
                  p.bandas.join(QLatin1Char(','))};
    for (const Primitiva& it : p.itens)
        r << QStringLiteral("%1 %2.%3 '%4' %5,%6 %7x%8 %9").arg(int(it.tipo)).arg(it.banda, it.item, it.texto)
                 .arg(it.origem.x(), 0, 'f', 3).arg(it.origem.y(), 0, 'f', 3).arg(it.ret.width(), 0, 'f', 3)
                 .arg(it.ret.height(), 0, 'f', 3).arg(it.largura, 0, 'f', 3);
    return r;
}

// A memo that grows past a page, between rows of sales.
std::unique_ptr<Relatorio> comMemoFluxo()
{
    auto r = apoio::relatorioVendas(apoio::vendas(40));
    auto v = std::make_shared<VisaoDados>(QStringList{"obs"});
    QStringList linhas;
    for (int i = 1; i <= 120; ++i) linhas << QStringLiteral("Observação %1").arg(i);
    v->adicionar({linhas.join(QLatin1Char('\n'))});
    Banda& sd = r->adicionarBanda(PapelBanda::SubDetalhe, QStringLiteral("obs"), mm(5));
    auto mestre = std::make_shared<VisaoDados>(QStringList{"numero", "obs"});
    mestre->adicionar({7, linhas.join(QLatin1Char('\n'))});
    sd.dados = mestre;
    sd.campoMestre = QStringLiteral("numero");
    sd.campoDetalhe = QStringLiteral("numero");
    sd.memo(QStringLiteral("memo"), QRectF(0, 0, mm(150), mm(5)), QStringLiteral("obs")).cresce = true;
    return r;
}

std::unique_ptr<Relatorio> encadeadoFluxo()
{
    auto a = apoio::relatorioVendas(apoio::vendas(100), QStringLiteral("A"));
    a->proximo = apoio::relatorioVendas(apoio::vendas(60), QStringLiteral("B"));
    return a;
}

// Rows handed in batches, as a cursor hands them: how many were read and how often from the start.
class LotesDeTeste : public FonteLinhas {
public:
    LotesDeTeste(std::shared_ptr<VisaoDados> todas, int porLote, int* reinicios = nullptr, long* lidas = nullptr, bool dizFim = false)
        : todas_(std::move(todas)), porLote_(porLote), reinicios_(reinicios), lidas_(lidas), dizFim_(dizFim) {}
    QStringList campos() const override { return todas_->campos(); }
    bool proximoLote(std::vector<QVector<QVariant>>& linhas) override
    {
        if (pos_ >= todas_->quantidade()) return false;
        const int fim = std::min(todas_->quantidade(), pos_ + porLote_);
        if (lidas_) *lidas_ += fim - pos_;
        for (; pos_ < fim; ++pos_) linhas.push_back(todas_->linha(pos_));
        return true;
    }
    void reiniciar() override
    {
        pos_ = 0;
        if (reinicios_) ++*reinicios_;
    }
    // as a cursor whose batch came back short
    bool esgotada() const override { return dizFim_ && pos_ >= todas_->quantidade(); }

private:
    std::shared_ptr<VisaoDados> todas_;
    int porLote_;
    int* reinicios_;
    long* lidas_;
    bool dizFim_;
    int pos_ = 0;
};

std::shared_ptr<VisaoDados> emLotes(std::shared_ptr<VisaoDados> todas, int porLote, int* reinicios = nullptr, long* lidas = nullptr,
                                    bool dizFim = false)
{
    return std::make_shared<VisaoDados>(std::make_unique<LotesDeTeste>(std::move(todas), porLote, reinicios, lidas, dizFim));
}

struct CasoFluxo {
    const char* nome;
    std::function<std::unique_ptr<Relatorio>()> montar;
};

const std::vector<CasoFluxo>& casosFluxo()
{
    static const std::vector<CasoFluxo> c{
        {"20.000 linhas em grupos", [] { return apoio::relatorioVendas(apoio::vendas(20000, 37)); }},
        // groups of 37 across batches of 333: a group's break falls on a batch's first row
        {"20.000 linhas lidas em lotes", [] { return apoio::relatorioVendas(emLotes(apoio::vendas(20000, 37), 333)); }},
        {"memo que passa de página", [] { return comMemoFluxo(); }},
        {"relatórios encadeados", [] { return encadeadoFluxo(); }},
    };
    return c;
}

}  // namespace

TEST(Fluxo, PaginasEntreguesUmaAUmaSaoAsDoLayoutInteiro)
{
    for (const CasoFluxo& c : casosFluxo()) {
        SCOPED_TRACE(c.nome);
        auto inteiro = c.montar();
        const Documento d = gerar(*inteiro);
        auto r = c.montar();
        PaginasDoRelatorio fonte(*r);
        int n = 0, progresso = 0;
        fonte.percorrer(
            [&](const PaginaModelo& p) {
                ASSERT_LT(size_t(n), d.paginas.size());
                EXPECT_EQ(retratoFluxo(p), retratoFluxo(d.paginas[size_t(n)])) << "página " << n + 1;
                ++n;
            },
            [&](int p) { progresso = p; });
        EXPECT_EQ(n, d.quantidadePaginas());
        EXPECT_EQ(progresso, n);
        // one counting pass and one that lays the pages out
        EXPECT_EQ(fonte.execucoes(), 2);
        EXPECT_EQ(fonte.quantidade(), n);
    }
}

TEST(Fluxo, LinhasEmLotesLidasAMedidaQueAsPaginasSaem)
{
    const auto todas = apoio::vendas(20000, 37);
    const Documento d = gerar(*apoio::relatorioVendas(todas));
    int reinicios = 0;
    long lidas = 0;
    auto v = emLotes(todas, 500, &reinicios, &lidas);
    // the first batch is read when the view opens; an empty source is an empty view
    EXPECT_EQ(lidas, 500);
    EXPECT_FALSE(v->vazia());
    EXPECT_TRUE(emLotes(std::make_shared<VisaoDados>(todas->campos()), 500)->vazia());
    auto r = apoio::relatorioVendas(v);
    PaginasDoRelatorio fonte(*r);
    // the preview's first page: the first batch only, nothing counted; all but its total of pages
    const auto semTotal = [](QStringList r) {
        r.removeFirst();
        r.removeIf([](const QString& l) { return l.contains(QStringLiteral("rodape.pagina")); });
        return r;
    };
    EXPECT_EQ(semTotal(retratoFluxo(fonte.pagina(0))), semTotal(retratoFluxo(d.paginas[0])));
    EXPECT_EQ(lidas, 500);
    EXPECT_EQ(reinicios, 0);
    // the PDF: a counting pass (going on from the batch held) and a printing pass from the start
    int n = 0;
    fonte.percorrer([&](const PaginaModelo& p) {
        ASSERT_LT(size_t(n), d.paginas.size());
        EXPECT_EQ(retratoFluxo(p), retratoFluxo(d.paginas[size_t(n)])) << "página " << n + 1;
        ++n;
    });
    EXPECT_EQ(n, d.quantidadePaginas());
    EXPECT_EQ(lidas, 2 * 20000);
    EXPECT_EQ(reinicios, 1);
    // rows asked out of order: the same values, read again from the start when behind the batch
    const int antes = reinicios;
    EXPECT_EQ(v->quantidade(), 20000);
    for (const int i : {19999, 0, 12345, 12344, 501, 19999})
        EXPECT_EQ(v->valor(i, QStringLiteral("cliente")), todas->valor(i, QStringLiteral("cliente"))) << i;
    EXPECT_FALSE(v->disponivel(20000));
    EXPECT_EQ(v->valor(20000, QStringLiteral("cliente")), QVariant());
    EXPECT_EQ(reinicios, antes + 2);
}

// A source that says its last batch was handed over: the view keeps that batch, so passes over rows
// that fit in one batch read them once, and a longer result is read again only from its start.
TEST(Fluxo, UltimoLoteDaFonteFicaParaAsPassadasSeguintes)
{
    struct Caso {
        int linhas, porLote;
        int reiniciosPorPassada;
    };
    for (const Caso& c : std::vector<Caso>{{300, 500, 0}, {500, 500, 0}, {1200, 500, 1}}) {
        SCOPED_TRACE(c.linhas);
        const auto todas = apoio::vendas(c.linhas, 37);
        const Documento d = gerar(*apoio::relatorioVendas(todas));
        int reinicios = 0;
        long lidas = 0;
        auto r = apoio::relatorioVendas(emLotes(todas, c.porLote, &reinicios, &lidas, true));
        PaginasDoRelatorio fonte(*r);
        EXPECT_EQ(fonte.quantidade(), d.quantidadePaginas());
        EXPECT_EQ(lidas, c.linhas);
        for (int passada = 1; passada <= 2; ++passada) {
            int n = 0;
            fonte.percorrer([&](const PaginaModelo& p) {
                ASSERT_LT(size_t(n), d.paginas.size());
                EXPECT_EQ(retratoFluxo(p), retratoFluxo(d.paginas[size_t(n)])) << "página " << n + 1;
                ++n;
            });
            EXPECT_EQ(n, d.quantidadePaginas());
            EXPECT_EQ(reinicios, passada * c.reiniciosPorPassada);
            EXPECT_EQ(lidas, c.linhas * (1 + passada * c.reiniciosPorPassada));
        }
    }
}

TEST(Fluxo, SemTotalDePaginasUmaSoPassada)
{
    auto r = apoio::relatorioVendas(apoio::vendas(300));
    r->banda(QStringLiteral("rodape"))->item(QStringLiteral("pagina"))->visivel = false;
    r->banda(QStringLiteral("rodape"))->itens().clear();
    ASSERT_FALSE(usaTotalPaginas(*r));
    PaginasDoRelatorio fonte(*r);
    int n = 0;
    fonte.percorrer([&](const PaginaModelo&) { ++n; });
    EXPECT_EQ(fonte.execucoes(), 1);
    EXPECT_GT(n, 5);
}

TEST(Fluxo, PdfEImpressaoPaginaAPaginaTemOTextoDoModelo)
{
    QTemporaryDir dir;
    auto inteiro = apoio::relatorioVendas(apoio::vendas(20000, 37));
    const Documento d = gerar(*inteiro);
    const QString modelo = dir.filePath(QStringLiteral("modelo.pdf"));
    ASSERT_TRUE(exportarPdf(d, modelo));
    const QString textoModelo = apoio::rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), modelo, QStringLiteral("-")});
    // Qt's writer and our own, each handed the pages as they come
    for (const bool proprio : {false, true}) {
        SCOPED_TRACE(proprio ? "escritor próprio" : "escritor do Qt");
        auto r = apoio::relatorioVendas(apoio::vendas(20000, 37));
        r->pdfProprio = proprio;
        PaginasDoRelatorio fonte(*r);
        const QString fluxo = dir.filePath(QStringLiteral("fluxo.pdf"));
        QString erro;
        ASSERT_TRUE(exportarPdf(fonte, fluxo, &erro)) << erro.toStdString();
        const QString textoFluxo = apoio::rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fluxo, QStringLiteral("-")});
        EXPECT_GT(textoFluxo.size(), 100000);
        if (!proprio) {
            EXPECT_EQ(textoFluxo, textoModelo);
        } else {
            // the same words where Qt's writer puts them (-layout's columns follow fractions of a
            // point: our glyph widths are the face's, to a thousandth of an em)
            const auto esperadas = qvrtest::PalavrasDoPdf(modelo), lidas = qvrtest::PalavrasDoPdf(fluxo);
            ASSERT_EQ(lidas.size(), esperadas.size());
            ASSERT_GT(lidas.size(), 20000u);
            int fora = 0;
            for (size_t i = 0; i < lidas.size(); ++i) {
                const auto &a = lidas[i], &b = esperadas[i];
                const bool igual = a.pagina == b.pagina && a.texto == b.texto && std::abs(a.ret.left() - b.ret.left()) < 0.5
                                   && std::abs(a.ret.right() - b.ret.right()) < 0.5 && std::abs(a.ret.top() - b.ret.top()) < 0.5
                                   && std::abs(a.ret.bottom() - b.ret.bottom()) < 0.5;
                if (!igual && ++fora <= 5)
                    ADD_FAILURE() << "página " << a.pagina << " \"" << a.texto.toStdString() << "\" em (" << a.ret.left() << ", "
                                  << a.ret.top() << ")-(" << a.ret.right() << ", " << a.ret.bottom() << "), o Qt: " << b.pagina << " \""
                                  << b.texto.toStdString() << "\" em (" << b.ret.left() << ", " << b.ret.top() << ")-("
                                  << b.ret.right() << ", " << b.ret.bottom() << ")";
            }
            EXPECT_EQ(fora, 0);
        }
        EXPECT_TRUE(textoFluxo.contains(QStringLiteral("1/%1").arg(d.quantidadePaginas())));
        EXPECT_TRUE(textoFluxo.contains(QStringLiteral("%1/%1").arg(d.quantidadePaginas())));
        // the document information, written at the end, as before
        const QString info = apoio::rodar(QStringLiteral("pdfinfo"), {fluxo});
        EXPECT_TRUE(info.contains(QStringLiteral("vendas; teste"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(d.quantidadePaginas()))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")))) << info.toStdString();
        // the same bytes in memory
        auto r2 = apoio::relatorioVendas(apoio::vendas(200));
        r2->pdfProprio = proprio;
        PaginasDoRelatorio f2(*r2);
        const QByteArray bytes = pdfEmBytes(f2);
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    }

    // a print job painted as its pages come, through the engine's run
    HostSaidaRoteiro host;
    host.destino = Destino::Impressora;
    CapturaImpressao captura;
    auto r3 = apoio::relatorioVendas(apoio::vendas(20000, 37));
    ConfiguracaoSaida cfg;
    cfg.mostraPreview = false;
    cfg.mostraSetup = false;
    cfg.trabalho.impressora = QStringLiteral("Balcao");
    const ResultadoSaida res = executar(*r3, cfg);
    EXPECT_TRUE(res.executado) << res.erro.toStdString();
    ASSERT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(captura.jobs[0].paginas, d.quantidadePaginas());
    EXPECT_EQ(res.paginas, d.quantidadePaginas());
    EXPECT_EQ(host.textosStatus.size(), size_t(d.quantidadePaginas()));
    const QString job = dir.filePath(QStringLiteral("job.pdf"));
    QFile f(job);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(captura.jobs[0].pdf);
    f.close();
    const QString textoJob = apoio::rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job, QStringLiteral("-")});
    EXPECT_EQ(textoJob.count(QStringLiteral("Cliente 19999")), 1);
    EXPECT_TRUE(textoJob.contains(QStringLiteral("%1/%1").arg(d.quantidadePaginas())));
}

TEST(Fluxo, PaginaQueONossoEscritorRecusaLevaODocumentoAoDoQt)
{
    // row 19,990 (one of the last pages, long after the first bytes reached the file) holds a
    // character the shipped face lacks
    const auto montar = [] {
        auto r = apoio::relatorioVendas(apoio::vendas(20000, 37));
        r->pdfProprio = true;
        r->banda(QStringLiteral("detalhe"))->item(QStringLiteral("cliente"))->antesImprimir = [](ContextoItem& c) {
            if (c.campo(QStringLiteral("numero")).toInt() == 19990) c.texto += QStringLiteral(" \u260E");
        };
        return r;
    };
    auto inteiro = montar();
    const Documento d = gerar(*inteiro);
    ASSERT_TRUE(pdfDireto(d).isEmpty());
    const auto conferir = [&](const QByteArray& pdf) {
        // Qt's file alone: nothing left of what our writer had written before it gave up
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(pdf.count("%PDF-"), 1);
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
        const QString texto = qvrtest::TextoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Cliente 19999")));
        EXPECT_TRUE(texto.contains(QStringLiteral("%1/%1").arg(d.quantidadePaginas())));
        EXPECT_EQ(texto.count(QStringLiteral("Cliente 19990")), 1);
    };
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("r.pdf"));
    auto r = montar();
    PaginasDoRelatorio fonte(*r);
    ASSERT_TRUE(exportarPdf(fonte, arq));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray noArquivo = f.readAll();
    conferir(noArquivo);
    const QString info = apoio::rodar(QStringLiteral("pdfinfo"), {arq});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(d.quantidadePaginas()))));
    auto r2 = montar();
    PaginasDoRelatorio f2(*r2);
    conferir(pdfEmBytes(f2));
}

TEST(Fluxo, VisualizacaoForaDeOrdemIgualAoLayoutInteiro)
{
    for (const CasoFluxo& c : casosFluxo()) {
        SCOPED_TRACE(c.nome);
        auto inteiro = c.montar();
        const Documento d = gerar(*inteiro);
        auto r = c.montar();
        PaginasDoRelatorio fonte(*r, 4);
        const int n = d.quantidadePaginas();
        ASSERT_EQ(fonte.quantidade(), n);
        for (const int p : {n - 1, 0, n / 2, 1, n / 2 - 1, n - 2, 2, n / 3}) {
            const int i = std::clamp(p, 0, n - 1);
            EXPECT_EQ(retratoFluxo(fonte.pagina(i)), retratoFluxo(d.paginas[size_t(i)])) << "página " << i + 1;
            // only the pages near the one shown are kept
            EXPECT_LE(fonte.paginasGuardadas(), 3 * 4);
        }
        // the next pages were laid out with the one asked for
        const int antes = fonte.execucoes();
        fonte.pagina(n / 3 + 1);
        if (n / 3 + 1 < n) {
            EXPECT_EQ(fonte.execucoes(), antes);
        }
    }
}

TEST(Fluxo, PreparacaoDoLayoutUmaVezPorExecucao)
{
    auto r = apoio::relatorioVendas(apoio::vendas(300));
    int vezes = 0;
    r->antesGerar = [&] { ++vezes; };
    PaginasDoRelatorio fonte(*r);
    fonte.percorrer([](const PaginaModelo&) {});
    fonte.pagina(3);
    fonte.pagina(0);
    EXPECT_EQ(vezes, 1);
}

TEST(Fluxo, FalhaNoMeioDoLayoutDeixaOArquivoComoEstava)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("r.pdf"));
    {
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // the barcode of row 150 cannot be encoded: the layout fails on a later page
    auto v = std::make_shared<VisaoDados>(QStringList{"numero", "codigo"});
    for (int i = 1; i <= 300; ++i) v->adicionar({i, i == 150 ? QStringLiteral("X9") : QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))});
    auto r = std::make_unique<Relatorio>();
    r->setDados(v);
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("det"), mm(8));
    det.campo(QStringLiteral("numero"), QRectF(0, 0, mm(20), mm(5)), QStringLiteral("numero"));
    det.codigoBarras(QStringLiteral("barras"), QRectF(mm(30), 0, mm(60), mm(7)), TipoCodigoBarras::Itf,
                     QStringLiteral("codigo"));
    PaginasDoRelatorio fonte(*r);
    EXPECT_THROW(exportarPdf(fonte, arq), ErroRelatorio);
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
}

TEST(Fluxo, JanelaDeVisualizacaoMostraAPrimeiraPaginaSemFazerAsOutras)
{
    auto inteiro = apoio::relatorioVendas(apoio::vendas(20000, 37));
    const Documento d = gerar(*inteiro);
    const int n = d.quantidadePaginas();
    auto r = apoio::relatorioVendas(apoio::vendas(20000, 37));
    PaginasDoRelatorio fonte(*r, 4);
    ConfiguracaoSaida cfg;
    TelaVisualizacao tela(fonte, cfg);
    // page 1 shown before the pages are counted: only the first window laid out, its total of
    // pages still unknown
    EXPECT_FALSE(fonte.contada());
    EXPECT_EQ(tela.textoPagina(), QStringLiteral("Página 1 de ..."));
    EXPECT_EQ(fonte.execucoes(), 1);
    EXPECT_EQ(fonte.paginasGuardadas(), 4);
    const auto textos = [](const PaginaModelo& p) {
        QStringList t;
        for (const Primitiva& it : p.itens)
            if (it.tipo == TipoPrimitiva::Texto) t << it.texto;
        return t;
    };
    EXPECT_TRUE(textos(fonte.pagina(0)).contains(QStringLiteral("1/...")));
    // counted once the window is up: the page laid out again with its total
    QCoreApplication::processEvents();
    EXPECT_TRUE(fonte.contada());
    EXPECT_EQ(tela.textoPagina(), QStringLiteral("Página 1 de %1").arg(n));
    EXPECT_EQ(retratoFluxo(fonte.pagina(0)), retratoFluxo(d.paginas[0]));
    EXPECT_TRUE(textos(fonte.pagina(0)).contains(QStringLiteral("1/%1").arg(n)));
    EXPECT_EQ(fonte.paginasGuardadas(), 4);
    EXPECT_FALSE(tela.imagemAtual().isNull());
    tela.ultima();
    EXPECT_EQ(tela.textoPagina(), QStringLiteral("Página %1 de %1").arg(n));
    EXPECT_EQ(retratoFluxo(fonte.pagina(n - 1)), retratoFluxo(d.paginas[size_t(n - 1)]));
    EXPECT_LE(fonte.paginasGuardadas(), 8);
    // saved from the preview: every page, page by page
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("v.pdf"));
    ASSERT_TRUE(tela.salvarComo(arq));
    const QString info = apoio::rodar(QStringLiteral("pdfinfo"), {arq});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(n)))) << info.toStdString();
}

TEST(Fluxo, ImpressaoQueNaoSaiDaVisualizacaoDizPorque)
{
    platform::ScriptedMessageBox caixas;
    auto r = apoio::relatorioVendas(apoio::vendas(50));
    PaginasDoRelatorio fonte(*r);
    ConfiguracaoSaida cfg;
    cfg.mostraSetup = false;
    cfg.trabalho.impressora = QStringLiteral("Impressora Que Nao Existe");
    TelaVisualizacao tela(fonte, cfg);
    EXPECT_FALSE(tela.imprimir());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impressora \"Impressora Que Nao Existe\" não encontrada"));
    // a file that cannot be written, the same: named, with what to check, and an earlier file as it was
    QTemporaryDir dir;
    const QString anterior = dir.filePath(QStringLiteral("anterior.pdf"));
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-anterior");
    }
    const struct {
        const char* nome;
        QString arquivo;
        rlim_t limite;  // the disk takes no more (the file-size limit); 0: no limit
    } casos[] = {
        {"pasta que não existe", QStringLiteral("/pasta-que-nao-existe/r.pdf"), 0},
        {"disco cheio", anterior, 2048},
    };
    int vistas = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            EXPECT_FALSE(tela.salvarComo(c.arquivo));
        }
        ASSERT_EQ(caixas.count(), ++vistas);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há "
                                                     "permissão de gravação nela e espaço livre no disco.")
                                          .arg(c.arquivo));
    }
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-anterior"));
}

TEST(Fluxo, HoraDaImpressaoLidaUmaVez)
{
    auto r = apoio::relatorioVendas(apoio::vendas(300));
    int leituras = 0;
    r->relogio = [&] { return QDateTime(QDate(2026, 12, 16), QTime(10, 30)).addSecs(60 * leituras++); };
    {
        PaginasDoRelatorio fonte(*r);
        QStringList horas;
        fonte.percorrer([&](const PaginaModelo& p) { horas << p.item(QStringLiteral("impresso"))->texto; });
        horas << fonte.pagina(2).item(QStringLiteral("impresso"))->texto;
        horas.removeDuplicates();
        EXPECT_EQ(horas, QStringList{QStringLiteral("Impresso Em: 16/12/2026 Às: 10:30")});
    }
    // the report's own clock again
    EXPECT_EQ(r->agora(), QDateTime(QDate(2026, 12, 16), QTime(10, 31)));
}
