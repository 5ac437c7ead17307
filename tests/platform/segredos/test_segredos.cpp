/*
 * Checks that stored secrets can be read back only with the key file of their installation, and
 * that the files holding secrets stay with their owner. The tests steer the code through
 * QVR_DATA_DIR and QVR_SETTINGS_DIR, which point to temporary folders and are unset at the end so
 * that later tests do not inherit them. The race test runs a separate program, named by
 * QVR_SEGREDOS_CORRIDA, in several processes and decrypts their output here. The memory dump test
 * works in a forked child, because its settings apply to the whole process.
 */
#include "platform/despejo.h"
#include "platform/segredos.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ESegredo;
using platform::Segredos;

TEST(Segredos, ProtectsRoundTripsAndReadsOldClearValues)
{
    QTemporaryDir dir;
    // Set before the first call to Segredos, so that the key is created in this folder and not in
    // the user's own.
    qputenv("QVR_DATA_DIR", dir.path().toUtf8());
    qputenv("QVR_SETTINGS_DIR", dir.filePath("cfg").toUtf8());

    // An empty secret stays empty, with no prefix and no ciphertext.
    EXPECT_EQ(Segredos::proteger(QString()), QString());
    const QString claro = QStringLiteral("senha do certificado ção €");
    const QString a = Segredos::proteger(claro);
    const QString b = Segredos::proteger(claro);
    EXPECT_TRUE(a.startsWith("enc:v1:"));
    EXPECT_NE(a, b);  // a fresh nonce each time
    EXPECT_FALSE(a.contains("senha"));
    EXPECT_EQ(Segredos::revelar(a), claro);
    // The prefix is what tells the two kinds apart: a value without "enc:v1:" comes back as it is.
    EXPECT_EQ(Segredos::revelar("antiga123"), "antiga123");  // stored in clear by an earlier release
    EXPECT_LE(Segredos::proteger(QString(64, 'x')).size(), 512);

    const QString chave = Segredos::arquivoChave();
    EXPECT_EQ(QFile::permissions(chave) & (QFile::ReadGroup | QFile::ReadOther), 0);

    // A tampered value, and a station without the key.
    QByteArray bytes = QByteArray::fromBase64(a.mid(7).toLatin1());
    // One bit is flipped in each part of the value, with the ciphertext starting at byte 12. The
    // changed bytes are encoded in Base64 again, so the text stays well formed and it is the
    // authentication that has to refuse it.
    for (int i : {0, 12, int(bytes.size()) - 1}) {  // nonce, ciphertext, tag
        QByteArray m = bytes;
        m[i] = char(m[i] ^ 0x01);
        EXPECT_THROW(Segredos::revelar("enc:v1:" + QString::fromLatin1(m.toBase64())), ESegredo) << i;
    }
    QFile::remove(chave);
    // Written as a try block because the message is checked as well as the type. The key was in
    // use a moment ago, yet its absence must be noticed and reported as a missing key file.
    try {
        Segredos::revelar(a);
        FAIL();
    } catch (const ESegredo& e) {
        EXPECT_TRUE(e.Message().contains("arquivo de chave"));
    }
    qunsetenv("QVR_DATA_DIR");
    qunsetenv("QVR_SETTINGS_DIR");
}

// The settings file holds the database's default password and, until the first login, the first
// user's password, in clear: like BD.ini it is readable by its owner only, a new one and one an
// earlier release left readable by every user of the computer.
TEST(Segredos, SettingsFileReadableByItsOwnerOnly)
{
    // On Unix, Qt reports the owner's rights twice, as Owner and, for the user running the
    // program, as User. Both pairs are needed for the equality checks below.
    const QFileDevice::Permissions soDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("antigo"));
    const QString antigo = dir.filePath("antigo/QVR.conf");
    {
        // The inner block closes the file, so its content is on disk before Settings reads it.
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[BancoDadosPadrao]\nSenha=segredo\n");
    }
    const QFileDevice::Permissions todos = soDoDono | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(antigo, todos));
    qputenv("QVR_SETTINGS_DIR", dir.filePath("antigo").toUtf8());
    // Reading alone must already tighten the file's permissions; no value has been written yet.
    EXPECT_EQ(platform::Settings::value(QStringLiteral("BancoDadosPadrao"), QStringLiteral("Senha")).toString(),
              QStringLiteral("segredo"));
    EXPECT_EQ(QFile::permissions(antigo), soDoDono);
    // Opened up again, so that the next check shows the write path closing the file by itself.
    ASSERT_TRUE(QFile::setPermissions(antigo, todos));
    platform::Settings::setValue(QStringLiteral("BancoDadosPadrao"), QStringLiteral("Senha"), QStringLiteral("outro"));
    EXPECT_EQ(QFile::permissions(antigo), soDoDono);
    // This folder does not exist yet, so the write has to create it and the file. The new path
    // takes effect at once, within the same process.
    qputenv("QVR_SETTINGS_DIR", dir.filePath("novo").toUtf8());
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"), QStringLiteral("primeira"));
    EXPECT_EQ(platform::Settings::fileName(), dir.filePath("novo/QVR.conf"));
    EXPECT_EQ(QFile::permissions(platform::Settings::fileName()), soDoDono);
    qunsetenv("QVR_SETTINGS_DIR");
}

TEST(Segredos, ProcessesRacingOnANewInstallationShareOneKey)
{
    const QString programa = qEnvironmentVariable("QVR_SEGREDOS_CORRIDA");
    ASSERT_FALSE(programa.isEmpty());
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QVR_DATA_DIR", dir.path());
    env.insert("QVR_SETTINGS_DIR", dir.filePath("cfg"));
    for (int rodada = 0; rodada < 3; ++rodada) {
        // Each round starts without a key, so the four processes compete again to create it.
        QFile::remove(dir.filePath("qvr.key"));
        std::vector<std::unique_ptr<QProcess>> processos;
        QStringList claros;
        for (int p = 0; p < 4; ++p) {
            QStringList segredos;
            for (int i = 0; i < 10; ++i) segredos << QStringLiteral("s%1-%2").arg(p).arg(i);
            claros << segredos;
            auto proc = std::make_unique<QProcess>();
            proc->setProcessEnvironment(env);
            // All four are started before any is waited for; waiting inside this loop would remove
            // the race.
            proc->start(programa, segredos);
            processos.push_back(std::move(proc));
        }
        QStringList guardados;
        // Collected in the order of starting, which keeps guardados in step with claros: index 25
        // is "s2-5", from the third process.
        for (auto& proc : processos) {
            ASSERT_TRUE(proc->waitForFinished(30000));
            EXPECT_EQ(proc->exitCode(), 0) << proc->readAllStandardError().toStdString();
            guardados << QString::fromLatin1(proc->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        ASSERT_EQ(guardados.size(), 40);
        qputenv("QVR_DATA_DIR", dir.path().toUtf8());
        qputenv("QVR_SETTINGS_DIR", dir.filePath("cfg").toUtf8());
        // Decrypted here with the one key left on disk. A process that had encrypted with a key of
        // its own, later overwritten, would make revelar throw.
        for (int i = 0; i < 40; ++i) EXPECT_EQ(Segredos::revelar(guardados[i]), claros[i]) << rodada << ' ' << i;
        qunsetenv("QVR_DATA_DIR");
        qunsetenv("QVR_SETTINGS_DIR");
        // One key, owner-only, and no half-written file left beside it.
        EXPECT_EQ(QFile::permissions(dir.filePath("qvr.key")) & (QFile::ReadGroup | QFile::ReadOther), 0);
        // The pattern also catches temporary files whose names begin with the key's.
        EXPECT_EQ(QDir(dir.path()).entryList({"qvr.key*"}, QDir::Files), QStringList{"qvr.key"});
    }
}

// A program holding a secret turns core files and memory reading off for itself (in a child, so
// that this test program keeps its own).
TEST(Segredos, SemDespejoDeMemoriaNoProcesso)
{
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The child reports through its exit code, since a failed assertion there would not reach
        // the parent. _exit ends it without running the rest of the tests or the exit handlers
        // inherited from the parent.
        const bool ok = platform::SemDespejoDeMemoria();
        rlimit r{};
        ::getrlimit(RLIMIT_CORE, &r);
        ::_exit(ok && r.rlim_cur == 0 && r.rlim_max == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    // False if a signal ended the child, in which case the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
