// The preview on a real X server (Xvfb), tried as a user would: the helper program drives the
// windows; this test reads what it saw.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(JanelasXvfb, VisualizacaoNumServidorX)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run ausente";
    QTemporaryDir dir;
    const QString ajudante = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("preview_xvfb"));
    ASSERT_TRUE(QFileInfo::exists(ajudante));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set over the inherited environment, so a platform chosen for the test run itself, such as
    // offscreen, does not reach the helper.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    // With -a, xvfb-run picks a free server number, so runs side by side do not collide. The
    // temporary directory is the helper's one argument, and both files checked below are read from
    // it.
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x900x24"), ajudante, dir.path()});
    if (!p.waitForFinished(90000)) {
        // The second wait lets the killed process be reaped before p is destroyed; FAIL then
        // leaves the test.
        p.kill();
        p.waitForFinished();
        FAIL() << "o ajudante não terminou";
    }
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Each entry is looked for anywhere in the output, so the order between entries is free, but
    // the pairs within one entry must stand together as written.
    for (const char* linha : {"opcoes=Opções De Impressão", "titulo=Visualização Da Impressão", "maximizada=1",
                              "inicio=Página 1 de 3", "pagedown=Página 2 de 3", "ultima=Página 3 de 3", "ampliou=1",
                              "dialogoImpressora=1 impressos=1 paginas=3", "viuOpcoes=1 executado=1"})
        EXPECT_TRUE(saida.contains(QString::fromUtf8(linha))) << linha << "\n" << saida.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("salvo.pdf"))).size() > 1000);
    const QImage tela(dir.filePath(QStringLiteral("preview.png")));
    ASSERT_FALSE(tela.isNull());
    int escuros = 0;
    // One pixel in nine is sampled, so 200 dark samples stand for roughly 1,800 dark pixels.
    for (int y = 0; y < tela.height(); y += 3)
        for (int x = 0; x < tela.width(); x += 3) escuros += qGray(tela.pixel(x, y)) < 80;
    EXPECT_GT(escuros, 200);  // the page's texts are drawn
}

}  // namespace
