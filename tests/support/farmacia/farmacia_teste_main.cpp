// Runs the pharmacy's outside services stood in on 127.0.0.1 for trials by hand:
//   qvr-farmacia-teste <pasta>
// the SNGPC service, the popular-pharmacy programme's service and the medicine price service; writes
// the settings of the group "Farmacia" where the program reads them (QVR_SETTINGS_DIR, as the
// program is run with it) pointing both environments at the stand-ins, and a station-signature
// program into <pasta>; prints the accounts the stand-ins take, and serves until killed.
#include "pharmacy/precos/importacao_abc.h"
#include "platform/settings.h"
#include "support/farmacia/standin_fp.h"
#include "support/farmacia/standin_precos.h"
#include "support/farmacia/standin_sngpc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: qvr-farmacia-teste <pasta>\n");
        return 2;
    }
    const QString pasta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(pasta);

    qvrtest::StandinSNGPC sngpc;
    qvrtest::StandinFP fp;
    fp.credenciais(QStringLiteral("farmacia"), QStringLiteral("senha-fp"));
    QList<QJsonObject> medicamentos;
    for (int i = 1; i <= 250; ++i)
        medicamentos << qvrtest::MedicamentoABCTeste(9000 + i, i % 10 == 0 ? QStringLiteral("0") : QString::number(7891111000000LL + i),
                                                     QStringLiteral("MEDICAMENTO TESTE %1").arg(i), QStringLiteral("CX %1").arg(i % 30 + 1),
                                                     i % 3 == 0, QStringLiteral("%1.40").arg(i % 50 + 1),
                                                     QStringLiteral("%1.90").arg(i % 50 + 3), QStringLiteral("%1.60").arg(i % 50 + 2),
                                                     QStringLiteral("%1.20").arg(i % 50 + 5));
    qvrtest::StandinPrecos precos(QStringLiteral("11222333000181"), QStringLiteral("44555666000177"), QStringLiteral("senha-abc"));
    precos.definirMedicamentos(medicamentos, 100);
    sngpc.start();
    fp.start();
    precos.start();

    const QString assinatura = pasta + QStringLiteral("/assinatura_fp.sh");
    QFile f(assinatura);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("#!/bin/sh\n# the station signature of the popular-pharmacy stand-in: its arguments, joined\necho \"DNA-TESTE|$2|$3|$4|$5|$6\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    const QString g = QStringLiteral("Farmacia");
    for (const char* chave : {"SNGPCProducao", "SNGPCHomologacao"}) platform::Settings::setValue(g, QLatin1String(chave), sngpc.url());
    for (const char* chave : {"FPProducao", "FPHomologacao"}) platform::Settings::setValue(g, QLatin1String(chave), fp.url());
    platform::Settings::setValue(g, QStringLiteral("FPProgramaAssinatura"), assinatura);
    platform::Settings::setValue(g, QStringLiteral("ABCUrl"), precos.url());
    platform::Settings::setValue(g, QStringLiteral("ABCCnpj"), QStringLiteral("11222333000181"));
    platform::Settings::setValue(g, QStringLiteral("ABCCnpjSH"), QStringLiteral("44555666000177"));
    farmacia::precos::GravarSenhaABC(QStringLiteral("senha-abc"));  // kept protected, as the program keeps it
    std::printf("SNGPC em %s (qualquer usuário)\n", qPrintable(sngpc.url()));
    std::printf("Farmácia popular em %s (usuário da farmácia \"farmacia\", senha \"senha-fp\")\n", qPrintable(fp.url()));
    std::printf("Preços em %s (250 medicamentos, CNPJ 11222333000181, senha \"senha-abc\")\n", qPrintable(precos.url()));
    std::printf("Programa de assinatura: %s\n", qPrintable(assinatura));
    std::fflush(stdout);
    return app.exec();
}
