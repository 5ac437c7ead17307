#include "platform/segredos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ESegredo;
using platform::Segredos;

TEST(Segredos, ProtectsRoundTripsAndReadsOldClearValues)
{
    QTemporaryDir dir;
    qputenv("QVR_DATA_DIR", dir.path().toUtf8());
    qputenv("QVR_SETTINGS_DIR", dir.filePath("cfg").toUtf8());

    EXPECT_EQ(Segredos::proteger(QString()), QString());
    const QString claro = QStringLiteral("senha do certificado ção €");
    const QString a = Segredos::proteger(claro);
    const QString b = Segredos::proteger(claro);
    EXPECT_TRUE(a.startsWith("enc:v1:"));
    EXPECT_NE(a, b);  // a fresh nonce each time
    EXPECT_FALSE(a.contains("senha"));
    EXPECT_EQ(Segredos::revelar(a), claro);
    EXPECT_EQ(Segredos::revelar("antiga123"), "antiga123");  // stored in clear by an earlier release
    EXPECT_LE(Segredos::proteger(QString(64, 'x')).size(), 512);

    const QString chave = Segredos::arquivoChave();
    EXPECT_EQ(QFile::permissions(chave) & (QFile::ReadGroup | QFile::ReadOther), 0);

    // A tampered value, and a station without the key.
    QByteArray bytes = QByteArray::fromBase64(a.mid(7).toLatin1());
    for (int i : {0, 12, int(bytes.size()) - 1}) {  // nonce, ciphertext, tag
        QByteArray m = bytes;
        m[i] = char(m[i] ^ 0x01);
        EXPECT_THROW(Segredos::revelar("enc:v1:" + QString::fromLatin1(m.toBase64())), ESegredo) << i;
    }
    QFile::remove(chave);
    try {
        Segredos::revelar(a);
        FAIL();
    } catch (const ESegredo& e) {
        EXPECT_TRUE(e.Message().contains("arquivo de chave"));
    }
    qunsetenv("QVR_DATA_DIR");
    qunsetenv("QVR_SETTINGS_DIR");
}
