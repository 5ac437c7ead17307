// Helper of test_janelas_xvfb: runs a 3-page report on a real X display into the program's own
// windows (options, then the maximised preview) and drives them as a user would: choose the
// preview, page through, zoom, save as PDF, print, close. Prints what it saw, one key=value a line.
#include "apoio_relatorio.h"

#include "platform/printers.h"
#include "platform/report/saida.h"
#include "platform/report/ui/janelas.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace report;

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    platform::FixedPrinterProvider impressoras({QStringLiteral("Balcao")}, QStringLiteral("Balcao"));
    platform::Printers::setProvider(&impressoras);
    CapturaImpressao captura;
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    ConfiguracaoSaida cfg;  // options window, then the maximised preview
    bool viuOpcoes = false;
    bool viuImpressora = false;
    TelaVisualizacao* tela = nullptr;
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* o = qobject_cast<TelaOpcoes*>(modal)) {
            viuOpcoes = true;
            std::printf("opcoes=%s\n", qPrintable(o->windowTitle()));
            QTest::mouseClick(o->visualizar, Qt::LeftButton);
            for (auto* b : o->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("OK")) QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
        auto* t = qobject_cast<TelaVisualizacao*>(modal);
        if (!t || t == tela) return;
        tela = t;
        std::printf("titulo=%s\n", qPrintable(t->windowTitle()));
        std::printf("maximizada=%d\n", int(t->windowState().testFlag(Qt::WindowMaximized)));
        std::printf("inicio=%s\n", qPrintable(t->textoPagina()));
        QTest::keyClick(t, Qt::Key_PageDown);
        std::printf("pagedown=%s\n", qPrintable(t->textoPagina()));
        QTest::mouseClick(t->botao(QStringLiteral("ultima")), Qt::LeftButton);
        std::printf("ultima=%s\n", qPrintable(t->textoPagina()));
        const double z = t->zoom();
        QTest::mouseClick(t->botao(QStringLiteral("ampliar")), Qt::LeftButton);
        std::printf("ampliou=%d\n", int(t->zoom() > z));
        t->grab().save(pasta + QStringLiteral("/preview.png"));
        t->escolherArquivo = [&] { return pasta + QStringLiteral("/salvo.pdf"); };
        QTest::mouseClick(t->botao(QStringLiteral("salvar")), Qt::LeftButton);
        // Imprimir opens the printer dialog in a loop of its own: another timer answers it
        QTimer::singleShot(300, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d && d != tela) {
                viuImpressora = true;
                d->accept();
            }
        });
        QTest::mouseClick(t->botao(QStringLiteral("imprimir")), Qt::LeftButton);
        std::printf("dialogoImpressora=%d impressos=%zu paginas=%d\n", int(viuImpressora), captura.jobs.size(),
                    captura.jobs.empty() ? 0 : captura.jobs[0].paginas);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    passo.start(50);
    QTimer::singleShot(60000, [] { std::printf("tempo esgotado\n"); std::_Exit(3); });  // never left hanging
    const ResultadoSaida res = executar(*r, cfg);
    std::printf("viuOpcoes=%d executado=%d\n", int(viuOpcoes), int(res.executado));
    return 0;
}
