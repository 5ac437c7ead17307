// The status window over the configured SAT component, on the device simulator.
#include "invoicing/config/estacao/status_operacional_sat.h"
#include "invoicing/sat/status_sat.h"
#include "invoicing/sat/ui/frmconsultastatussat.h"
#include "platform/segredos.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fiscalconfig;

namespace {

// Gives each test its own simulated device and data directory. The directories are removed with
// this object, so it must outlive the configuration and the window that use them.
struct SimuladorStatusSAT {
    QTemporaryDir dados;
    QTemporaryDir dir;
    QByteArray codigo = QByteArrayLiteral("codigo-da-loja-44");
    SimuladorStatusSAT()
    {
        // The environment belongs to the whole process, so each new object redirects it to its own
        // directories. This has to happen before a configuration is built or the device is called.
        qputenv("QVR_DATA_DIR", QFile::encodeName(dados.path()));
        qputenv("QVR_SETTINGS_DIR", QFile::encodeName(dados.path() + QStringLiteral("/cfg")));
        qputenv("QVR_SATSIM_DIR", QFile::encodeName(dir.path()));
        QJsonObject e;
        // The device state holds only the SHA-256 of the activation code in hexadecimal, while the
        // configuration below gets the code itself in protected form. Both come from the same
        // field, so they cannot drift apart.
        e[QStringLiteral("codigoHash")] = QString::fromLatin1(QCryptographicHash::hash(codigo, QCryptographicHash::Sha256).toHex());
        e[QStringLiteral("serie")] = 900004019;
        e[QStringLiteral("ultimoNCFe")] = 0;
        e[QStringLiteral("errosCodigo")] = 0;
        QFile f(dir.filePath(QStringLiteral("estado.json")));
        // A constructor cannot use the fatal ASSERT macros, because they return a value-less
        // statement that is not allowed here.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(e).toJson());
    }
    // With usa false only the utilizar_sat flag changes; library, model and code stay filled in,
    // so a refusal can come only from the flag.
    ConfiguracaoFiscal configuracao(bool usa = true) const
    {
        LinhasEstacao l;
        l.estacao = 4;
        l.nota = TLinhaParametros(QVariantMap{
            {"utilizar_sat", usa ? "S" : "N"},
            {"sat_modelo", "satDinamico_cdecl"},
            {"sat_dll", qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/satsim/libsatsim_completo.so")},
            {"sat_codigo_ativacao", platform::Segredos::proteger(QString::fromLatin1(codigo))}});
        InstalacaoFiscal i;
        i.pastaDados = dados.path();
        i.pastaSchemas = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/nfe-PL_009_V4");
        i.pastaEndpoints = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/endpoints");
        return MontarConfiguracao(l, i, [](const QString&) { return false; });
    }
};

}  // namespace

TEST(StatusSATFerramenta, LinesOfTheDeviceStatusPaddedTo15)
{
    SimuladorStatusSAT sim;
    const ConfiguracaoFiscal c = sim.configuracao();
    ASSERT_TRUE(c.erro.isEmpty()) << c.erro.toStdString();
    // The window's callback holds the configuration by reference, which works because c is
    // declared first and so is destroyed after the window.
    TFrmConsultaStatusSAT f([&c] { return StatusOperacionalSAT(c); });
    const QStringList linhas = f.Log()->toPlainText().split(QLatin1Char('\n'));
    // Fatal, since the checks below index up to linhas[16].
    ASSERT_EQ(linhas.size(), 17) << f.Log()->toPlainText().toStdString();
    const char* rotulos[] = {"NSERIE.........", "LAN_MAC........", "STATUS_LAN.....", "NIVEL_BATERIA..", "MT_TOTAL.......",
                             "MT_USADA.......", "DH_ATUAL.......", "VER_SB.........", "VER_LAYOUT.....", "ULTIMO_CFe.....",
                             "LISTA_iniciaL..", "LISTA_FINAL....", "DH_CFe.........", "DH_ULTIMA......", "CERT_EMISSAO...",
                             "CERT_VENCIMENTO", "ESTADO_OPERACAO"};
    // Seventeen characters are the label padded to 15 plus ": ". NSERIE, for example, has 6
    // letters and 9 dots.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(linhas[i].left(17), QString::fromLatin1(rotulos[i]) + QStringLiteral(": ")) << i;
    EXPECT_EQ(linhas[0], QStringLiteral("NSERIE.........: 900004019"));
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("CONECTADO")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(": \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(linhas[6]).hasMatch()) << linhas[6].toStdString();
    // The end anchor makes this a date with no time after it, unlike DH_ATUAL above.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(": \\d\\d/\\d\\d/\\d{4}$")).match(linhas[15]).hasMatch()) << linhas[15].toStdString();
    EXPECT_EQ(linhas[16], QStringLiteral("ESTADO_OPERACAO: DESBLOQUEADO"));
}

TEST(StatusSATFerramenta, AStationWithoutSatSaysSo)
{
    SimuladorStatusSAT sim;
    const ConfiguracaoFiscal c = sim.configuracao(false);
    TFrmConsultaStatusSAT f([&c] { return StatusOperacionalSAT(c); });
    // The whole text is compared, so no status line may appear beside the message.
    EXPECT_EQ(f.Log()->toPlainText(), QStringLiteral("SAT sem comunicação! Erro: Esta estação não utiliza SAT."));
}
