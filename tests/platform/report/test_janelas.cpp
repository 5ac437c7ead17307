// The preview window and the run of a report to its destination, driven as a user would.
#include "apoio_relatorio.h"

#include "platform/printers.h"
#include "platform/report/saida.h"
#include "platform/report/ui/janelas.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Drives the window through its named buttons. paginaAtual() counts from 0 while textoPagina()
// counts from 1, so one step forward from "Página 1 de 3" gives index 1.
TEST(Janelas, VisualizacaoPaginaAmpliaSalvaEImprime)
{
    platform::FixedPrinterProvider impressoras({QStringLiteral("Balcao"), QStringLiteral("Escritorio")}, QStringLiteral("Balcao"));
    platform::Printers::setProvider(&impressoras);
    CapturaImpressao captura;
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    ConfiguracaoSaida cfg;
    cfg.mostraSetup = false;
    // Built from a finished Documento, so the total of pages is known at once; a window over
    // PaginasDoRelatorio starts with "Página 1 de ..." until the pages are counted.
    TelaVisualizacao tela(gerar(*r), cfg);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Visualização Da Impressão"));
    EXPECT_EQ(tela.textoPagina(), QStringLiteral("Página 1 de 3"));
    EXPECT_FALSE(tela.botao(QStringLiteral("anterior"))->isEnabled());
    tela.botao(QStringLiteral("proxima"))->click();
    EXPECT_EQ(tela.paginaAtual(), 1);
    tela.botao(QStringLiteral("ultima"))->click();
    EXPECT_EQ(tela.textoPagina(), QStringLiteral("Página 3 de 3"));
    EXPECT_FALSE(tela.botao(QStringLiteral("proxima"))->isEnabled());
    tela.botao(QStringLiteral("primeira"))->click();
    EXPECT_EQ(tela.paginaAtual(), 0);
    const int largura = tela.imagemAtual().width();
    tela.botao(QStringLiteral("ampliar"))->click();
    EXPECT_GT(tela.imagemAtual().width(), largura);
    tela.botao(QStringLiteral("reduzir"))->click();
    // Two steps down after one up: the width must end below where it started, not merely back at
    // it.
    tela.botao(QStringLiteral("reduzir"))->click();
    EXPECT_LT(tela.imagemAtual().width(), largura);
    // the page shows ink where the header is
    const QImage img = tela.imagemAtual();
    bool tinta = false;
    // Scans only the top tenth of the image; both loops test tinta, so the search ends at the
    // first pixel that is not white.
    for (int x = 0; x < img.width() && !tinta; ++x)
        for (int y = 0; y < img.height() / 10 && !tinta; ++y) tinta = img.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(tinta);

    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("salvo"));
    // Stands in for the file chooser. The name has no extension, and the saved file is expected
    // with ".pdf" added.
    tela.escolherArquivo = [&] { return destino; };
    tela.botao(QStringLiteral("salvar"))->click();
    EXPECT_TRUE(QFileInfo::exists(destino + QStringLiteral(".pdf")));

    tela.botao(QStringLiteral("imprimir"))->click();
    ASSERT_EQ(captura.jobs.size(), 1u);
    // cfg names no printer, so the job is expected on the provider's default one.
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, QStringLiteral("Balcao"));
    EXPECT_EQ(captura.jobs[0].paginas, 3);
    EXPECT_TRUE(captura.jobs[0].pdf.startsWith("%PDF"));
    // impressoras is a local registered by address, so it is unregistered before it goes out of
    // scope.
    platform::Printers::setProvider(nullptr);
}

// One scripted host answers four runs in turn; its counters add up across them, while its
// destination is changed before each later run.
TEST(Janelas, ExecutarMostraOpcoesStatusEVisualizacaoMaximizada)
{
    HostSaidaRoteiro host;
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    ConfiguracaoSaida cfg;
    const ResultadoSaida res = executar(*r, cfg);
    EXPECT_TRUE(res.executado);
    EXPECT_EQ(host.opcoesMostradas, 1);
    EXPECT_EQ(host.configuracoes.front().tituloSetup, QStringLiteral("Opções De Impressão"));
    EXPECT_EQ(host.textosStatus, (QStringList{"Gerando Página 1", "Gerando Página 2", "Gerando Página 3"}));
    ASSERT_EQ(host.visualizados.size(), 1u);
    // back() is the latest configuration handed to the host, here the preview's; front() above is
    // the first, the options window's.
    EXPECT_TRUE(host.configuracoes.back().previewMaximizado);

    // to a file, chosen in the options
    QTemporaryDir dir;
    host.destino = Destino::Arquivo;
    host.arquivo = dir.filePath(QStringLiteral("r.pdf"));
    auto r2 = apoio::relatorioVendas(apoio::vendas(10));
    EXPECT_TRUE(executar(*r2, cfg).executado);
    EXPECT_TRUE(QFileInfo::exists(host.arquivo));

    // cancelled options: nothing is made
    host.destino.reset();
    auto r3 = apoio::relatorioVendas(apoio::vendas(10));
    EXPECT_FALSE(executar(*r3, cfg).executado);

    // without preview, the setup is the printer dialog
    CapturaImpressao captura;
    // Set again because the cancelled run left the optional empty.
    host.destino = Destino::Impressora;
    ConfiguracaoSaida direto;
    direto.mostraPreview = false;
    direto.mostraSetup = true;
    direto.trabalho.impressora = QStringLiteral("Qualquer");
    auto r4 = apoio::relatorioVendas(apoio::vendas(10));
    EXPECT_TRUE(executar(*r4, direto).executado);
    // The count covers all four runs, so the earlier three opened no printer dialog.
    EXPECT_EQ(host.dialogosImpressora, 1);
    EXPECT_EQ(captura.jobs.size(), 1u);
}

}  // namespace
