/*
 * Builds slip print engines configured for the station. ConfigurarImpressaoBoleto stores
 * process-wide defaults under a mutex; CriarImpressaoBoleto reads the settings first and takes a
 * default only where a setting is empty, so defaults stored later don't reach engines already
 * made.
 */
#include "banking/print/fabrica.h"

#include "banking/core/boleto.h"
#include "platform/settings.h"

#include <mutex>

namespace {

struct PadroesImpressaoBoleto {
    std::mutex trava;
    QString pastaLogos, softwareHouse;
};

PadroesImpressaoBoleto &padroesImpressao()
{
    static PadroesImpressaoBoleto p;
    return p;
}

}  // namespace

void ConfigurarImpressaoBoleto(const QString &pastaLogos, const QString &softwareHouse)
{
    PadroesImpressaoBoleto &p = padroesImpressao();
    const std::lock_guard<std::mutex> g(p.trava);
    p.pastaLogos = pastaLogos;
    p.softwareHouse = softwareHouse;
}

RIDOzBolLayOut LayoutDaConta(const QString &layoutConta)
{
    // "Carne" is looked up as "lCarne"; a negative result means no such member.
    const int membro = MembroPorNome<RIDOzBolLayOut>(QStringLiteral("l") + layoutConta.trimmed());
    return membro < 0 ? lPadrao : RIDOzBolLayOut(membro);
}

std::unique_ptr<RIDOzBoletoFCFortes> CriarImpressaoBoleto(RIDOzBoleto &boleto, const QString &layoutConta)
{
    auto motor = std::make_unique<RIDOzBoletoFCFortes>();
    motor->LayOut = LayoutDaConta(layoutConta);
    const QString grupo = QStringLiteral("Boletos");
    QString pasta = platform::Settings::value(grupo, QStringLiteral("DirLogo")).toString();
    QString softwareHouse = platform::Settings::value(grupo, QStringLiteral("SoftwareHouse")).toString();
    {
        PadroesImpressaoBoleto &p = padroesImpressao();
        const std::lock_guard<std::mutex> g(p.trava);
        if (pasta.trimmed().isEmpty()) pasta = p.pastaLogos;
        if (softwareHouse.isEmpty()) softwareHouse = p.softwareHouse;
    }
    if (!pasta.trimmed().isEmpty()) motor->setDirLogo(pasta);
    motor->SoftwareHouse = softwareHouse;
    // The component gets a plain pointer while the caller owns the engine, so the caller must keep
    // it alive as long as the component may use it.
    boleto.setVIRaBoletoFC(motor.get());
    return motor;
}
