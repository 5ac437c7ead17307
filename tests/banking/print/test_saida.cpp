// The station's engine from its settings, and the component's mail carrying the engine's own PDF.
#include "apoio_boleto_impressao.h"

#include "banking/print/fabrica.h"
#include "platform/settings.h"

#include <QFile>

using namespace impressaoboleto;

namespace {

// Mail service that sends nothing: it keeps the attachment paths and counts the sends, so a test
// can open the attached file afterwards. Both Clear and ClearAttachments empty the paths, but
// enviados is left alone and adds up over several mails.
class CarteiroSaida : public ServicoEmailBoleto {
public:
    QStringList anexos;
    int enviados = 0;
    void Clear() override { anexos.clear(); }
    void AddAddress(const QString &) override {}
    void AddCC(const QString &) override {}
    void setSubject(const QString &) override {}
    bool IsHTML() const override { return true; }
    void setBody(const QString &) override {}
    void setAltBody(const QString &) override {}
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QString &c, const QString &, bool) override { anexos << c; }
    void Send() override { ++enviados; }
};

TEST(SaidaBoleto, EngineOfTheStationSettings)
{
    QTemporaryDir config;
    // The previous value is kept to be put back at the end, because the environment belongs to the
    // whole test process. An empty value is treated as unset.
    const QByteArray antes = qgetenv("QVR_SETTINGS_DIR");
    // Set before the first setValue, so that the writes go to the temporary folder and not to the
    // station's own settings.
    qputenv("QVR_SETTINGS_DIR", config.path().toUtf8());
    platform::Settings::setValue(QStringLiteral("Boletos"), QStringLiteral("DirLogo"), config.filePath(QStringLiteral("logos/")));
    platform::Settings::setValue(QStringLiteral("Boletos"), QStringLiteral("SoftwareHouse"), QStringLiteral("Sistema QVR - suporte"));
    RIDOzBoleto boleto;
    // The layout name comes with blanks around it and without the enum's l prefix, and still has
    // to resolve to lCarne. The factory also attaches the engine to the boleto, as the next check
    // shows.
    auto motor = CriarImpressaoBoleto(boleto, QStringLiteral(" Carne "));
    EXPECT_EQ(boleto.VIRaBoletoFC(), motor.get());
    EXPECT_EQ(motor->LayOut, lCarne);
    // The folder was stored with a trailing slash and is read back without it.
    EXPECT_EQ(motor->DirLogo(), config.filePath(QStringLiteral("logos")));
    // An unknown name and an empty one both fall back to lPadrao instead of failing.
    EXPECT_EQ(LayoutDaConta(QStringLiteral("Inexistente")), lPadrao);
    EXPECT_EQ(LayoutDaConta(QString()), lPadrao);
    EXPECT_EQ(LayoutDaConta(QStringLiteral("Termica80mm")), lTermica80mm);

    CenarioImpressao c(kBradesco);
    c.titulo(QStringLiteral("1"), "10.00");
    auto padrao = CriarImpressaoBoleto(c.boleto, QStringLiteral("Padrao"));
    // The scenario's fixed date replaces the engine's own, so the prepared document does not
    // depend on the day of the run.
    padrao->Hoje = c.motor.Hoje;
    const report::Documento d = padrao->Preparar();
    EXPECT_EQ(TextoItem(d.paginas[0], QStringLiteral("txtSwHouse")), "Sistema QVR - suporte");
    EXPECT_EQ(d.paginas[0].item(QStringLiteral("txtSwHouse"))->rotacao, 90);
    if (antes.isEmpty()) qunsetenv("QVR_SETTINGS_DIR");
    else qputenv("QVR_SETTINGS_DIR", antes);
}

TEST(SaidaBoleto, FiscalConfigurationGivesLogoFolderAndSoftwareHouse)
{
    QTemporaryDir config;
    const QByteArray antes = qgetenv("QVR_SETTINGS_DIR");
    qputenv("QVR_SETTINGS_DIR", config.path().toUtf8());
    // The settings folder is new and holds no values yet, so the folder and line given here are
    // what the engine takes.
    ConfigurarImpressaoBoleto(config.filePath(QStringLiteral("Bancos/Logos")), QStringLiteral("Linha da software house"));
    RIDOzBoleto boleto;
    {
        // The engine lives in its own block, so it is destroyed before the next one is created for
        // the same boleto.
        auto motor = CriarImpressaoBoleto(boleto, QStringLiteral("Padrao"));
        EXPECT_EQ(motor->DirLogo(), config.filePath(QStringLiteral("Bancos/Logos")));
        EXPECT_EQ(motor->SoftwareHouse, QStringLiteral("Linha da software house"));
    }
    // the station's own settings keep their values
    platform::Settings::setValue(QStringLiteral("Boletos"), QStringLiteral("DirLogo"), config.filePath(QStringLiteral("meus")));
    platform::Settings::setValue(QStringLiteral("Boletos"), QStringLiteral("SoftwareHouse"), QStringLiteral("Minha linha"));
    {
        auto motor = CriarImpressaoBoleto(boleto, QStringLiteral("Padrao"));
        EXPECT_EQ(motor->DirLogo(), config.filePath(QStringLiteral("meus")));
        EXPECT_EQ(motor->SoftwareHouse, QStringLiteral("Minha linha"));
    }
    // The configured values outlive the engines, so they are emptied here to keep them out of
    // later tests.
    ConfigurarImpressaoBoleto(QString(), QString());
    if (antes.isEmpty()) qunsetenv("QVR_SETTINGS_DIR");
    else qputenv("QVR_SETTINGS_DIR", antes);
}

TEST(SaidaBoleto, MailCarriesTheEnginesPdfAndNothingWhenPreparationFails)
{
    CenarioImpressao c(kBradesco);
    c.boleto.Cedente().setConta(QStringLiteral("12345"));
    CarteiroSaida mail;
    // The boleto gets the address of a local object, which has to stay alive through both
    // EnviarEmail calls.
    c.boleto.MAIL = &mail;
    c.titulo(QStringLiteral("1"), "10.00");
    c.motor.setNomeArquivo(c.dir.filePath(QStringLiteral("envio.pdf")));
    c.boleto.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Boleto"), {}, {}, true);
    ASSERT_EQ(mail.enviados, 1);
    // Asserted and not just expected, because the lines below index the first attachment.
    ASSERT_EQ(mail.anexos.size(), 1);
    QFile pdf(mail.anexos[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // Finding the number as the bank formats it ties the attachment to this title; the signature
    // check alone would accept any PDF.
    EXPECT_TRUE(TextoPdf(mail.anexos[0]).contains(c.boleto.Banco().MontarCampoNossoNumero(*c.boleto.ListadeBoletos()[0])));

    // A title the bank refuses: the preparation raises, no mail goes out.
    c.titulo(QStringLiteral("2"), "5.00").setCarteira(QString());
    EXPECT_THROW(c.boleto.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Boleto"), {}, {}, true), Exception);
    // The count is still the 1 of the first mail. The valid first title is still in the list, so
    // one refused title holds back the whole mail.
    EXPECT_EQ(mail.enviados, 1);
}

}  // namespace
