/*
 * Creates the SAT receipt, owned by the caller, and then fills it from the station's parameters;
 * the second step can be repeated on the same object.
 */
#include "fiscal/print/sat/configuracao.h"

std::unique_ptr<RIDOzSATExtrato> CriarExtratoSAT()
{
    auto e = std::make_unique<RIDOzSATExtrato>();
    e->LarguraBobina = 294;
    e->Config.ImprimeLogoLateral = false;
    e->Config.LogoAutoSize = false;
    return e;
}

void ConfigurarExtratoSAT(RIDOzSATExtrato &AExtrato, const TLinhaParametros &AParametros, const QString &ASistema,
                          const QString &ASite)
{
    AExtrato.Config.Sistema = ASistema + QStringLiteral(" - Acesse ") + ASite;
    const QString impressora = AParametros.Texto(QStringLiteral("sat_impressora_padrao"));
    // An empty parameter keeps the printer the object already has.
    if (!impressora.isEmpty())
        AExtrato.Impressora = impressora;
    AExtrato.MostraPreview = AParametros.Sim(QStringLiteral("sat_mostrar_preview"));
    // Must come after the printer is set: with the preview on, clearing has to win over the
    // parameter.
    if (AExtrato.MostraPreview)
        AExtrato.Impressora.clear();
    AExtrato.Config.ImprimeDescAcrescItem = AParametros.Booleano(QStringLiteral("SAT_IMPRIMIR_ACRESC_DESC"));
    AExtrato.MargemSuperior = AParametros.Inteiro(QStringLiteral("sat_margen_topo"));
    AExtrato.MargemInferior = AParametros.Inteiro(QStringLiteral("sat_margen_fundo"));
    AExtrato.MargemDireita = AParametros.Inteiro(QStringLiteral("sat_margen_direita"));
    AExtrato.MargemEsquerda = AParametros.Inteiro(QStringLiteral("sat_margen_esquerda"));
}
