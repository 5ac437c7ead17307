#include "banking/print/fabrica.h"

#include "banking/core/boleto.h"
#include "platform/settings.h"

RIDOzBolLayOut LayoutDaConta(const QString &layoutConta)
{
    const int membro = MembroPorNome<RIDOzBolLayOut>(QStringLiteral("l") + layoutConta.trimmed());
    return membro < 0 ? lPadrao : RIDOzBolLayOut(membro);
}

std::unique_ptr<RIDOzBoletoFCFortes> CriarImpressaoBoleto(RIDOzBoleto &boleto, const QString &layoutConta)
{
    auto motor = std::make_unique<RIDOzBoletoFCFortes>();
    motor->LayOut = LayoutDaConta(layoutConta);
    const QString grupo = QStringLiteral("Boletos");
    const QString pasta = platform::Settings::value(grupo, QStringLiteral("DirLogo")).toString();
    if (!pasta.trimmed().isEmpty()) motor->setDirLogo(pasta);
    motor->SoftwareHouse = platform::Settings::value(grupo, QStringLiteral("SoftwareHouse")).toString();
    boleto.setVIRaBoletoFC(motor.get());
    return motor;
}
