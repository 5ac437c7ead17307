// qvr-nfe tried as a new user would: a settings file, a folder, the status and a send against the
// loopback authority; every message exchanged is left in the folder.

#include "linha_de_comando.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace comptest;

namespace {

// Runs the program through rodar and judges it by exit code, printed text and the files left in
// its folder. The first test chains status, send and query in one folder, and the query needs the
// send before it to have authorised the same key. The second signs one document of each model, 55
// and 65, then repeats the signing with a certificate and no settings file, which works for 55 and
// is refused for 65. Exit code 0 means success, 1 a command that failed and 2 a call without
// arguments.
TEST_F(LinhaDeComando, StatusEEnvioDeixamOsArquivosNaPasta)
{
    const QString ini = configuracao(65);
    const QString pasta = dir.filePath(QStringLiteral("trocas"));

    EXPECT_EQ(rodar({}).rc, 2);
    Saida s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("status")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("107 - "))) << qPrintable(s.texto);
    EXPECT_FALSE(QDir(pasta).entryList({QStringLiteral("*-ped-sta.xml")}).isEmpty());
    EXPECT_FALSE(QDir(pasta).entryList({QStringLiteral("*-sta-soap.xml")}).isEmpty());

    // The note is signed in this process and written to disk, so the program gets a finished
    // document; n stays at hand because its key names the files expected later.
    NotaFiscal &n = adicionar(*nfe, 4001);
    n.Assinar();
    const QString arquivo = dir.filePath(QStringLiteral("nfce.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(n.XMLAssinado());
    // The file must be closed, and so flushed, before the program reads it.
    f.close();
    s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("enviar"), arquivo,
               QStringLiteral("--lote"), QStringLiteral("5")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("100 - "))) << qPrintable(s.texto);
    // The value given to --lote becomes the prefix of the batch files: 5 gives 5-env-lot.xml for
    // the message, 5-env-lot-soap.xml for its envelope and 5-pro-lot.xml for the answer.
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/5-env-lot.xml")));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/5-env-lot-soap.xml")));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/5-pro-lot.xml")));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/pendentes/") + n.NumID() + QStringLiteral("-procNFe.xml")));

    s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("consultar"), n.NumID()});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(QFile::exists(pasta + QLatin1Char('/') + n.NumID() + QStringLiteral("-sit.xml")));

    s = rodar({QStringLiteral("-c"), dir.filePath(QStringLiteral("nao-existe.ini")), QStringLiteral("-p"), pasta,
               QStringLiteral("status")});
    EXPECT_EQ(s.rc, 1);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Arquivo de configuração não encontrado"))) << qPrintable(s.texto);
}

TEST_F(LinhaDeComando, AssinarNFeENFCeValidasEVerificadas)
{
    const QString pasta = dir.filePath(QStringLiteral("assinados"));
    for (const int modelo : {55, 65}) {
        SCOPED_TRACE(modelo);
        const QString ini = configuracao(modelo);
        // A new component for each model keeps the settings of 55 out of the run for 65.
        RIDOzNFe c;
        configurar(c, modelo == 65 ? moNFCe : moNFe);
        NotaFiscal &n = adicionar(c, 5001 + modelo);
        const QString arquivo = dir.filePath(QStringLiteral("nota%1.xml").arg(modelo));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // GerarXML is written here, not XMLAssinado, so the signature verified below has to come
        // from the program.
        f.write(n.GerarXML());
        f.close();
        const Saida s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("assinar"), arquivo});
        ASSERT_EQ(s.rc, 0) << qPrintable(s.texto);
        QFile o(pasta + QStringLiteral("/nota%1-assinado.xml").arg(modelo));
        ASSERT_TRUE(o.open(QIODevice::ReadOnly)) << qPrintable(o.fileName());
        const QByteArray assinado = o.readAll();
        EXPECT_EQ(comptest::errosAssinatura(assinado), QString());
        EXPECT_EQ(comptest::errosEsquema(assinado, QStringLiteral("nfe_v4.00.xsd")), QString());
        // Signing a 65 also adds the QR code, and a 55 must not receive one.
        EXPECT_EQ(assinado.contains("<qrCode>"), modelo == 65);
        if (modelo == 55) {
            // without a settings file, by the certificate alone
            const QString senha = dir.filePath(QStringLiteral("senha.txt"));
            // The output goes to a subfolder because the name nota55-assinado.xml is derived from
            // the input and would otherwise collide with the file already checked.
            const Saida p = rodar({QStringLiteral("-p"), pasta + QStringLiteral("/pfx"), QStringLiteral("assinar"), arquivo,
                                   QStringLiteral("--pfx"), QString::fromStdString(certs().clientPfx),
                                   QStringLiteral("--senha-arquivo"), senha});
            ASSERT_EQ(p.rc, 0) << qPrintable(p.texto);
            QFile op(pasta + QStringLiteral("/pfx/nota55-assinado.xml"));
            ASSERT_TRUE(op.open(QIODevice::ReadOnly));
            const QByteArray b = op.readAll();
            EXPECT_EQ(comptest::errosAssinatura(b), QString());
            EXPECT_EQ(comptest::errosEsquema(b, QStringLiteral("nfe_v4.00.xsd")), QString());
        } else {
            // A certificate alone does not suffice for model 65: its QR code depends on settings
            // such as the CSC, so the command ends with a message and code 1.
            const Saida p = rodar({QStringLiteral("-p"), pasta, QStringLiteral("assinar"), arquivo, QStringLiteral("--pfx"),
                                   QString::fromStdString(certs().clientPfx)});
            EXPECT_EQ(p.rc, 1);
            EXPECT_TRUE(p.texto.contains(QStringLiteral("Para assinar uma NFC-e"))) << qPrintable(p.texto);
        }
    }
}

} // namespace
