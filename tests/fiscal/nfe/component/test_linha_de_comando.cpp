// qvr-nfe tried as a new user would: a settings file, a folder, the status and a send against the
// loopback authority; every message exchanged is left in the folder.

#include "componente_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace comptest;

namespace {

class LinhaDeComando : public Componente {
protected:
    struct Saida {
        int rc = -1;
        QString texto;
    };
    Saida rodar(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/fiscal/nfe/tool/qvr-nfe"), args);
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }
    QString configuracao(int modelo)
    {
        const QString senha = dir.filePath(QStringLiteral("senha.txt"));
        QFile fs(senha);
        fs.open(QIODevice::WriteOnly);
        fs.write(QByteArray::fromStdString(certs().clientPfxPassword));
        fs.close();
        const QString csc = dir.filePath(QStringLiteral("csc.txt"));
        QFile fc(csc);
        fc.open(QIODevice::WriteOnly);
        fc.write(kCSC.toUtf8());
        fc.close();
        const QString ini = dir.filePath(QStringLiteral("qvr-nfe.ini"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[NFe]\npfx=%1\nsenha_arquivo=%2\nuf=SP\nambiente=2\nmodelo=%3\ntabela=%4\nca=%5\n"
                               "schemas=%6\ncsc_arquivo=%7\nid_csc=1\ntimeout=5000\n")
                    .arg(QString::fromStdString(certs().clientPfx), senha)
                    .arg(modelo)
                    .arg(tabela, QString::fromStdString(certs().caCert), pastaSchemas(), csc)
                    .toUtf8());
        return ini;
    }
};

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

    NotaFiscal &n = adicionar(*nfe, 4001);
    n.Assinar();
    const QString arquivo = dir.filePath(QStringLiteral("nfce.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(n.XMLAssinado());
    f.close();
    s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("enviar"), arquivo,
               QStringLiteral("--lote"), QStringLiteral("5")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("100 - "))) << qPrintable(s.texto);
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

} // namespace
