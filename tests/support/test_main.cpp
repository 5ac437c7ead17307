// main() of every test program: the Qt application object, GoogleTest, and the fresh database of
// programs registered with DB.
#include "testdb.h"

#include "platform/acesso/senhas.h"

#if defined(QVR_TEST_APLICACAO_PROTEGIDA)
#include "shell/aplicacao_protegida.h"
#elif defined(QVR_TEST_GUI)
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
#if defined(QVR_TEST_APLICACAO_PROTEGIDA)
    shell::AplicacaoProtegida app(argc, argv);
#elif defined(QVR_TEST_GUI)
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    app.setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).baseName());
    // The users a test makes get hashes of a thousand iterations, checked in milliseconds at each of the
    // test's logins; the program's own count stays checked by the tests that start the program.
    platform::Senhas::usarIteracoes(1000);
    // A test never touches the user's own settings, data folder or installation key.
    QTemporaryDir pasta;
    if (qEnvironmentVariableIsEmpty("QVR_DATA_DIR"))
        qputenv("QVR_DATA_DIR", pasta.filePath(QStringLiteral("dados")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QVR_SETTINGS_DIR"))
        qputenv("QVR_SETTINGS_DIR", pasta.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariable("QVR_TEST_NEEDS_DB") == QLatin1String("1")) {
        try {
            (void)qvrtest::testDb();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "test database: %s\n", e.what());
            return 2;
        }
    }
    const int rc = RUN_ALL_TESTS();
    qvrtest::dropCreatedDatabases();
    return rc;
}
