// Runs the loopback tax authority on a port for trials by hand:
//   qvr-autoridade-teste <pasta>
// writes the test certificates (kept when <pasta> already has them, so that a station configured
// with them trusts the stand-in started again) and the NF-e and CT-e endpoint tables into <pasta>,
// and serves until killed.

#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: qvr-autoridade-teste <pasta>\n");
        return 2;
    }
    const QString pasta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(pasta);
    QString fontes = qEnvironmentVariable("QVR_SOURCE_DIR");
    if (fontes.isEmpty())
        fontes = QStringLiteral(QVR_FONTES_PADRAO);
    const qvrtest::TestCerts &certs = qvrtest::testCertsGuardados((pasta + QStringLiteral("/certs")).toStdString());
    qvrtest::AutoridadeFiscal aut(certs, fontes + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    const QString tabela = pasta + QStringLiteral("/VIRaServicosNFe.ini");
    aut.escreverTabela(fontes + QStringLiteral("/data/endpoints/VIRaServicosNFe.ini"), tabela);
    const QString tabelaCTe = pasta + QStringLiteral("/VIRaServicosCTe.ini");
    aut.escreverTabela(fontes + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabelaCTe);
    const QString tabelaMDFe = pasta + QStringLiteral("/VIRaServicosMDFe.ini");
    aut.escreverTabela(fontes + QStringLiteral("/data/endpoints/VIRaServicosMDFe.ini"), tabelaMDFe);
    std::printf("Autoridade em %s\nTabela de endereços: %s\nTabela de endereços do CT-e: %s\n"
                "Tabela de endereços do MDF-e: %s\nCertificados: %s\n",
                aut.baseUrl().c_str(), qPrintable(tabela), qPrintable(tabelaCTe), qPrintable(tabelaMDFe),
                certs.dir.c_str());
    std::fflush(stdout);
    return app.exec();
}
