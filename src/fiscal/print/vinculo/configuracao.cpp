/*
 * Builds the NF-e and NFC-e printing objects with fixed starting values and then fills them from a
 * row of parameters. The Criar functions hand ownership to the caller; the Configurar functions
 * overwrite part of what those set, so they must run afterwards. Several parameters are applied
 * only when they hold a usable value, and otherwise the starting value stays in force.
 */
#include "fiscal/print/vinculo/configuracao.h"

namespace {

// Gives a folder forward slashes and a closing one, so a subfolder can be appended: "C:\Dados"
// becomes "C:/Dados/". An empty folder stays empty, which keeps the joined path relative instead
// of starting at the root.
QString comSeparador(QString pasta)
{
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

std::unique_ptr<RIDOzNFeDANFeRL> CriarDANFeNFe()
{
    auto d = std::make_unique<RIDOzNFeDANFeRL>();
    d->ExibeCampoFatura = false;
    d->Fonte().TamanhoFonteInformacoesComplementares = 6;
    d->CasasDecimais().SetFormato(tdetInteger);
    d->CasasDecimais().SetqCom(2);
    d->CasasDecimais().SetvUnCom(2);
    d->CasasDecimais().SetMaskqCom(QStringLiteral(",0.00"));
    d->CasasDecimais().SetMaskvUnCom(QStringLiteral(",0.00"));
    return d;
}

std::unique_ptr<RIDOzNFeDANFCeFortes> CriarDANFCe()
{
    auto d = std::make_unique<RIDOzNFeDANFCeFortes>();
    d->SetTipoDANFE(tiNFCe);
    d->FormularioContinuo = true;
    // Starts from a fresh font, so nothing the class had set on it remains.
    d->FonteLinhaItem = report::Fonte();
    d->FonteLinhaItem.familia = QStringLiteral("Lucida Console");
    d->FonteLinhaItem.pixels = 9;
    return d;
}

void ConfigurarDANFeNFe(RIDOzNFeDANFeRL &ADANFe, const TLinhaParametros &AParametros, const QString &APastaDados)
{
    ADANFe.SetPathPDF(comSeparador(APastaDados) + QStringLiteral("NFe/arquivos/PDF/"));
    const int tamanho = AParametros.Inteiro(QStringLiteral("daNFE_tamanho_fonte"));
    ADANFe.Fonte().TamanhoFonteRazaoSocial = tamanho;
    ADANFe.Fonte().TamanhoFonteDemaisCampos = tamanho;
    // No size set keeps the 6 points the DANFE is placed with.
    const int infCompl = AParametros.Inteiro(QStringLiteral("danfe_tamanho_fonte_infcompl"));
    if (infCompl > 0)
        ADANFe.Fonte().TamanhoFonteInformacoesComplementares = infCompl;
    // Only the value 1 gives landscape; any other number gives portrait.
    ADANFe.SetTipoDANFE(AParametros.Inteiro(QStringLiteral("geral_danfe")) == 1 ? tiPaisagem : tiRetrato);
    ADANFe.MostraPreview = AParametros.Sim(QStringLiteral("daNFE_mostrar_preview"));
    ADANFe.Impressora = AParametros.Texto(QStringLiteral("daNFE_impressora_padrao"));
    const int casas = AParametros.Inteiro(QStringLiteral("CASAS_DECIMAIS"));
    // Outside 2 to 7 the unit value keeps the two decimals from CriarDANFeNFe. The decimals of the
    // quantity are not touched in either case.
    if (casas >= 2 && casas <= 7)
        ADANFe.CasasDecimais().SetvUnCom(casas);
}

void ConfigurarDANFCe(RIDOzNFeDANFCeFortes &ADANFCe, const TLinhaParametros &AParametros, const QString &ASistema)
{
    ADANFCe.Sistema = ASistema;
    ADANFCe.Site.clear();
    ADANFCe.Impressora = AParametros.Texto(QStringLiteral("NFCE_IMPRESSORA_PADRAO"));
    ADANFCe.MostraPreview = AParametros.Sim(QStringLiteral("NFCE_MOSTRAR_PREVIEW"));
    ADANFCe.ImprimeDescAcrescItem = AParametros.Booleano(QStringLiteral("NFCE_IMPRIMIR_ACRESC_DESC"));
    const QString gerados = AParametros.Aparado(QStringLiteral("nfce_gerados"));
    // Without a folder the object's own PDF path stays; otherwise "D:\nfce" gives "D:/nfce/PDF/".
    if (!gerados.isEmpty())
        ADANFCe.SetPathPDF(comSeparador(gerados) + QStringLiteral("PDF/"));
    ADANFCe.SetMargemSuperior(AParametros.Decimal(QStringLiteral("nfce_margen_topo")));
    ADANFCe.SetMargemInferior(AParametros.Decimal(QStringLiteral("nfce_margen_fundo")));
    ADANFCe.SetMargemDireita(AParametros.Decimal(QStringLiteral("nfce_margen_direita")));
    ADANFCe.SetMargemEsquerda(AParametros.Decimal(QStringLiteral("nfce_margen_esquerda")));
    const int tamanho = AParametros.Inteiro(QStringLiteral("NFCE_FONTE_SIZE"));
    if (tamanho > 0) {
        ADANFCe.FonteLinhaItem.pontos = tamanho;
        // CriarDANFCe sized the font as 9 pixels; clearing that leaves the points as the only size
        // set.
        ADANFCe.FonteLinhaItem.pixels = 0;
    }
    const int estilo = AParametros.Inteiro(QStringLiteral("NFCE_FONTE_STYLE"));
    // The style is a sum of bits: 1 bold, 2 italic, 4 underlined. So 5 = 4 + 1 gives bold and
    // underlined and turns italic off, while 0 or a number above 7 leaves the font as it was.
    if (estilo >= 1 && estilo <= 7) {
        ADANFCe.FonteLinhaItem.negrito = estilo & 1;
        ADANFCe.FonteLinhaItem.italico = estilo & 2;
        ADANFCe.FonteLinhaItem.sublinhado = estilo & 4;
    }
}
