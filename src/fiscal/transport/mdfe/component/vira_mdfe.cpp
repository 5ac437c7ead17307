/*
 * Supplies the MDF-e side of the document component: it creates the manifests, the event and the
 * web services, and gives the shared base class the lookups that depend on this document model. A
 * layout becomes a service name, which selects an address or schema file together with the
 * configured state, environment and version. A lookup that finds no address ends in Falhar, which
 * logs and throws. The link to the print component runs both ways, so changes to it go through
 * SetDAMDFE, including at destruction.
 */
#include "fiscal/transport/mdfe/component/vira_mdfe.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

using namespace mdfe;

RIDOzMDFe::RIDOzMDFe()
{
    // TManifestos receives the component before the event and the web services exist, so its
    // constructor must not use them.
    FManifestos = std::make_unique<TManifestos>(*this);
    FEventoMDFe = std::make_unique<TEventoMDFe>();
    FWebServices = std::make_unique<TWebServicesMDFe>(*this);
}

RIDOzMDFe::~RIDOzMDFe()
{
    // Clears the print component's pointer back here, which would otherwise outlive this object.
    SetDAMDFE(nullptr);
}

std::unique_ptr<TConfiguracoes> RIDOzMDFe::CreateConfiguracoes()
{
    return std::make_unique<TConfiguracoesMDFe>(this);
}

void RIDOzMDFe::SetDAMDFE(TImpressaoMDFe *ADAMDFE)
{
    if (ADAMDFE == FDAMDFE)
        return;
    TImpressaoMDFe *anterior = FDAMDFE;
    // Stored before either side is told, so a nested call with the same pointer stops at the test
    // above.
    FDAMDFE = ADAMDFE;
    if (anterior && anterior->VIRaMDFe() == this)
        anterior->SetVIRaMDFe(nullptr);
    if (FDAMDFE && FDAMDFE->VIRaMDFe() != this) {
        // a print component serves one component: the one it served before lets it go
        if (RIDOzMDFe *outro = FDAMDFE->VIRaMDFe())
            outro->SetDAMDFE(nullptr);
        // Must follow the release: the other component's SetDAMDFE(nullptr) clears this same back
        // pointer.
        FDAMDFE->SetVIRaMDFe(this);
    }
}

void RIDOzMDFe::SetStatus(TStatusVIRaMDFe AStatus)
{
    if (AStatus == FStatus)
        return;
    FStatus = AStatus;
    if (OnStatusChange)
        OnStatusChange(AStatus);
}

QString RIDOzMDFe::NomeServicoToNomeSchema(const QString &NomeServico)
{
    bool ok = false;
    const TLayOutMDFe l = ServicoToLayOut(ok, NomeServico);
    return ok ? SchemaMDFeToStr(LayOutToSchema(l)) : QString();
}

void RIDOzMDFe::Falhar(const QString &AMsg)
{
    bool tratado = false;
    // Nothing reads tratado afterwards, so the exception is thrown whatever the log call leaves in
    // it.
    FazerLog(QStringLiteral("ERRO: ") + AMsg, tratado);
    throw ERIDOzMDFeException(AMsg);
}

void RIDOzMDFe::LerServicoDeParams(TLayOutMDFe ALayOut, double &Versao, QString &URL, QString *SoapAction)
{
    Versao = VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF);
    // Emptied first, so that an address left by an earlier call cannot pass the test below.
    URL.clear();
    TWebServicesConf &ws = Configuracoes().WebServices();
    RIDOzDFe::LerServicoDeParams(GetNomeModeloDFe(), ws.UF(), ws.Ambiente(), LayOutToServico(ALayOut), Versao, URL,
                                 nullptr, SoapAction);
    if (URL.isEmpty())
        Falhar(QStringLiteral("Serviço \"%1\" não encontrado na tabela de endereços para MDFe_%2")
                   .arg(LayOutToServico(ALayOut), ws.UF()));
}

QString RIDOzMDFe::LerVersaoDeParams(TLayOutMDFe ALayOut)
{
    const double v = RIDOzDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                                 Configuracoes().WebServices().Ambiente(), LayOutToServico(ALayOut),
                                                 VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF));
    // Two decimals with a point in any locale: 3 gives "3.00".
    return QString::number(v, 'f', 2);
}

QString RIDOzMDFe::AssinaturaQRCode(const QString &AChaveMDFe)
{
    SSL().CarregarCertificadoSeNecessario();
    // Only the digits are signed, the same ones GetURLQRCode puts in chMDFe.
    const QByteArray digitos = VIRaUtil::OnlyNumber(AChaveMDFe).toLatin1();
    return QString::fromLatin1(SSL().CalcHash(AnsiString(digitos), dgstSHA1, outBase64, true).bytes()).trimmed();
}

QString RIDOzMDFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                                const QString &AChaveMDFe, double)
{
    const QString uf = CodigoParaUF(CUF);
    QString url = LerURLDeParams(GetNomeModeloDFe(), uf, TipoAmbiente, QStringLiteral("URL-QRCode"), 0);
    if (url.isEmpty())
        Falhar(QStringLiteral("URL-QRCode não encontrada na tabela de endereços para MDFe_") + uf);
    if (!url.contains(QLatin1Char('?')))
        url += QLatin1Char('?');
    url += QStringLiteral("chMDFe=") + VIRaUtil::OnlyNumber(AChaveMDFe) + QStringLiteral("&tpAmb=")
        + TpAmbToStr(TipoAmbiente);
    // Only contingency emission adds a signature, so other emission types do not load the
    // certificate here.
    if (TipoEmissao == teContingencia)
        url += QStringLiteral("&sign=") + AssinaturaQRCode(AChaveMDFe);
    return url;
}

TSchemaMDFe RIDOzMDFe::IdentificaSchemaModal(const QString &AXML)
{
    const qsizetype a = AXML.indexOf(QLatin1String("<infModal"));
    // A missing opening tag also gives -1, so one test covers both cases. The opening is sought
    // without its ">" because it may carry attributes.
    const qsizetype f = a < 0 ? -1 : AXML.indexOf(QLatin1String("</infModal>"), a);
    if (f < 0)
        return schErro;
    const QString modal = AXML.mid(a, f - a);
    static const struct {
        const char *tag;
        TSchemaMDFe schema;
    } modais[] = {{"<rodo>", schmdfeModalRodoviario},
                  {"<aereo>", schmdfeModalAereo},
                  {"<aquav>", schmdfeModalAquaviario},
                  {"<ferrov>", schmdfeModalFerroviario}};
    // The first match in table order wins: "<infModal versaoModal="3.00"><rodo>" gives
    // schmdfeModalRodoviario.
    for (const auto &m : modais)
        if (modal.contains(QLatin1String(m.tag)))
            return m.schema;
    return schErro;
}

QString RIDOzMDFe::GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico)
{
    return NomeArqSchemaDoServico(LayOutToServico(ALayOut), VersaoServico);
}

QString RIDOzMDFe::GerarNomeArqSchemaModal(const QString &AXML, double VersaoServico)
{
    return NomeArqSchemaVersao(SchemaMDFeToStr(IdentificaSchemaModal(AXML)), VersaoServico);
}

QString RIDOzMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico)
{
    return NomeArqSchemaVersao(SchemaMDFeToStr(ASchemaEventoMDFe), VersaoServico);
}

void RIDOzMDFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                            const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamDFe,
                            const QString &NomeArq, const QStringList &sReplyTo, const QStringList &sBCC)
{
    SetStatus(stMDFeEmail);
    try {
        RIDOzDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamDFe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        // A failed send also returns to idle, and the bare throw passes on the original exception.
        SetStatus(stMDFeIdle);
        throw;
    }
    SetStatus(stMDFeIdle);
}
