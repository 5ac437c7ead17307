// "Importar certificado" on the test certificates: a good one copied 0600 into the store with its
// serial, and the expired, keyless, wrong-password and other-company ones refused, naming the file.
#include "apoio_config.h"

#include "invoicing/config/estacao/importacao_certificado.h"
#include "support/https/test_certs.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <optional>

using namespace fiscalconfig;

TEST(ImportacaoCertificado, BomCopiadoOsOutrosRecusados)
{
    // The folder carries the process id, so two runs side by side don't overwrite each other's
    // certificates. Both tests here build the same path.
    const QString dir = QDir::tempPath() + QStringLiteral("/qvr-config-import-%1").arg(QCoreApplication::applicationPid());
    qvrtest::testCerts(dir.toStdString());
    // The password is read from a text file; without trimmed() a line break at its end would count
    // as part of it.
    const QString senha = QString::fromStdString(qvrtest::readFile((dir + QStringLiteral("/pfx-senha.txt")).toStdString())).trimmed();
    QTemporaryDir store;
    const QDate hoje = QDate::currentDate();
    auto pfx = [&](const char* n) { return dir + QLatin1Char('/') + QLatin1String(n); };

    // The CNPJ goes in with its punctuation and must come back as bare digits, 12345678000195. The
    // refusals below pass it already bare, so both spellings are exercised.
    const CertificadoImportado bom = ImportarCertificado(pfx("empresa.pfx"), senha, QStringLiteral("12.345.678/0001-95"), hoje,
                                                         store.path());
    ASSERT_TRUE(bom.erro.isEmpty()) << bom.erro.toStdString();
    EXPECT_EQ(bom.numeroSerie, QStringLiteral("8A2F00C31D4E5B6A"));
    EXPECT_EQ(bom.cnpj, QStringLiteral("12345678000195"));
    EXPECT_TRUE(QFile::exists(bom.arquivo));
    // The mask keeps the group and other read and write bits: 0600 leaves nothing, while 0644
    // would leave ReadGroup and ReadOther and fail.
    EXPECT_EQ(QFile::permissions(bom.arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                                 QFileDevice::WriteOther),
              QFileDevice::Permissions());

    struct Caso {
        const char* arquivo;
        bool senhaCerta;
        const char* motivo;
    } casos[] = {{"expirado.pfx", true, "validade terminou"},
                 {"a3-somente-cert.pfx", false, "chave privada"},
                 {"empresa.pfx", false, "senha do certificado está errada"},
                 {"outra.pfx", true, "não é o da empresa"}};
    // The store still holds the good copy while these run. Where senhaCerta is false an empty
    // password is passed, so empresa.pfx, accepted above, is now refused for its password alone.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.arquivo);
        const CertificadoImportado r = ImportarCertificado(pfx(k.arquivo), k.senhaCerta ? senha : QString(),
                                                           QStringLiteral("12345678000195"), hoje, store.path());
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(k.motivo))) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(pfx(k.arquivo))) << r.erro.toStdString();
        EXPECT_TRUE(r.arquivo.isEmpty());
    }
    // One file is the good copy; a refusal that had written anything visible would raise the
    // count.
    EXPECT_EQ(QDir(store.path()).entryList(QDir::Files).size(), 1);
}

// A store the certificate cannot be written into (its folder is a file, the disk is full) is told by
// the file and what to check; nothing is left in it.
TEST(ImportacaoCertificado, LojaQueNaoOComportaEDita)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/qvr-config-import-%1").arg(QCoreApplication::applicationPid());
    qvrtest::testCerts(dir.toStdString());
    const QString senha = QString::fromStdString(qvrtest::readFile((dir + QStringLiteral("/pfx-senha.txt")).toStdString())).trimmed();
    QTemporaryDir base;
    // A plain file stands where the first case needs a folder, so "ocupado/store" cannot be
    // created, whatever the user's permissions.
    QFile ocupa(base.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    const struct {
        const char* store;
        bool discoCheio;
    } casos[] = {{"ocupado/store", false}, {"store", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.store);
        const QString store = base.filePath(QString::fromLatin1(c.store));
        CertificadoImportado r;
        {
            // The optional lets one block serve both cases, and the inner scope ends the full disk
            // before the expectations look at the store.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.discoCheio) cheio.emplace(100);
            r = ImportarCertificado(dir + QStringLiteral("/empresa.pfx"), senha, QStringLiteral("12345678000195"),
                                    QDate::currentDate(), store);
        }
        // Both causes must give this same text, with the path made of the store and the serial
        // number as file name.
        EXPECT_EQ(r.erro, QStringLiteral("O certificado não pôde ser gravado. Não foi possível gravar o arquivo %1/8A2F00C31D4E5B6A.pfx. "
                                         "Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.")
                              .arg(store));
        EXPECT_TRUE(r.arquivo.isEmpty());
        // Hidden files are listed too, so a partial file under a dotted name would also be caught.
        EXPECT_TRUE(QDir(store).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
