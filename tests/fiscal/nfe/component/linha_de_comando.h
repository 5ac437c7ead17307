#pragma once
// qvr-nfe run as a user would: the program with a settings file naming the test certificate, the
// endpoint table re-pointed to the loopback authority, the schemas and the NFC-e security code.

#include "componente_fixture.h"

#include <QFile>
#include <QProcess>

namespace comptest {

// What qvr-nfe answered: its exit code (-1 when it crashed or hung) and everything it printed.
struct SaidaQvrNfe {
    int rc = -1;
    QString texto;
};

inline SaidaQvrNfe RodarQvrNfe(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/fiscal/nfe/tool/qvr-nfe"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

class LinhaDeComando : public Componente {
protected:
    using Saida = SaidaQvrNfe;
    Saida rodar(const QStringList &args) { return RodarQvrNfe(args); }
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
                               "schemas=%6\ncsc_arquivo=%7\nid_csc=1\ntimeout=%8\n")
                    .arg(QString::fromStdString(certs().clientPfx), senha)
                    .arg(modelo)
                    .arg(tabela, QString::fromStdString(certs().caCert), pastaSchemas(), csc)
                    .arg(kTempoLimite)
                    .toUtf8());
        return ini;
    }
};

} // namespace comptest
