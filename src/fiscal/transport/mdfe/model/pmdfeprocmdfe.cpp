// The authorised envelope of an MDF-e: the signed manifest element followed by the authority's
// protMDFe. Callers store what comes out, so a half envelope must never look like success.

#include "fiscal/transport/mdfe/model/pmdfeprocmdfe.h"

#include "fiscal/framework/envelopedfe.h"

namespace mdfe {

namespace {
const QString kNamespaceMDFe = QStringLiteral("http://www.portalfiscal.inf.br/mdfe");
}

TProcMDFe::TProcMDFe() : FGerador(std::make_unique<TGerador>()) {}
TProcMDFe::~TProcMDFe() = default;

void TProcMDFe::Assign(const TProcMDFe &o)
{
    if (&o == this)
        return;
    PathMDFe = o.PathMDFe;
    PathRetConsReciMDFe = o.PathRetConsReciMDFe;
    PathRetConsSitMDFe = o.PathRetConsSitMDFe;
    tpAmb = o.tpAmb;
    verAplic = o.verAplic;
    chMDFe = o.chMDFe;
    dhRecbto = o.dhRecbto;
    nProt = o.nProt;
    digVal = o.digVal;
    cStat = o.cStat;
    xMotivo = o.xMotivo;
    Versao = o.Versao;
    cMsg = o.cMsg;
    xMsg = o.xMsg;
    XML_MDFe = o.XML_MDFe;
    XML_Prot = o.XML_Prot;
    FusoHorario.Assign(o.FusoHorario);
}

QString TProcMDFe::ProtocoloDosValores() const
{
    // An empty Versao is written as 3.00, the same fallback GerarXML uses for the envelope, so a
    // rebuilt protocol and its envelope carry the same version.
    const TValoresProtocolo v = ValoresDoProtocoloDeTransporte(*this, QStringLiteral("protMDFe"), QStringLiteral("chMDFe"),
                                                               chMDFe, Versao.isEmpty() ? QStringLiteral("3.00") : Versao);
    return ProtocoloDosValoresDFe(v);
}

bool TProcMDFe::GerarXML()
{
    // Works only from the stored texts XML_MDFe and XML_Prot. ProtocoloDosValores is not called
    // here, so a caller that holds just the values has to put its result into XML_Prot first.
    TGerador &g = *FGerador;
    // The generator is reused between calls: an alert left from an earlier run would make this one
    // fail, and old text would still be there after a failure.
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    const QString doc = ElementoComNamespace(XML_MDFe, QStringLiteral("MDFe"));
    const qsizetype ini = XML_Prot.indexOf(QLatin1String("<protMDFe"));
    const qsizetype fim = XML_Prot.lastIndexOf(QLatin1String("</protMDFe>"));
    if (doc.isEmpty())
        g.wAlerta(QStringLiteral("XR04"), QStringLiteral("MDFe"), QStringLiteral("MDFe"),
                  QStringLiteral("O texto não contém o elemento MDFe assinado"));
    // With no closing tag fim is -1, which is below any valid ini, so this test also catches a
    // protocol that was cut short.
    if (ini < 0 || fim < ini)
        g.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/MDFe"), QStringLiteral("Numero do protocolo"),
                  QStringLiteral("O texto não contém o protocolo protMDFe"));
    // Tested after both checks, so one call reports a missing manifest and a missing protocol
    // together.
    if (!g.ListaDeAlertas().isEmpty())
        return false;
    TFormaEnvelope forma;
    forma.Envelope = "mdfeProc";
    forma.Documento = "MDFe";
    forma.Versao = Versao.isEmpty() ? QStringLiteral("3.00") : Versao;
    forma.NameSpace = kNamespaceMDFe;
    // 11 is the length of "</protMDFe>": with ini 0 and fim 40 the slice takes 51 characters,
    // closing tag included.
    const QString prot = XML_Prot.mid(ini, fim + 11 - ini);
    g.SetArquivoFormatoXML(MontarEnvelopeTexto(forma, doc, prot));
    return true;
}

} // namespace mdfe
