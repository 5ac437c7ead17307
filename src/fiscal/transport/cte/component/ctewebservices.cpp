/*
 * Sends requests to the CT-e web services and reads the answers: status, reception, receipt,
 * query, events, distribution, registry and voiding. The service classes share one pattern:
 * DefinirURL picks layout, address and service version, DefinirServicoEAction names the SOAP
 * operation, DefinirDadosMsg builds the message, and TratarResposta turns the answer into fields
 * and a success flag. The address step has to come first, because FPLayout and FPVersaoServico,
 * which it sets, are read by the later ones. Documents and events live in the component, so
 * protocols and event results found in an answer are attached there. TWebServicesCTe creates and
 * owns one object of each service.
 */
#include "fiscal/transport/cte/component/ctewebservices.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/mensagens/mensagensdfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "platform/ansistring.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace {

// Reads the model from the access key itself, so a query or an event is addressed by the document
// it concerns and not by the configured model. The two digits at offset 20 follow state (2), year
// and month (4) and CNPJ (14). "67" gives moCTeOS and "64" moGTVe; whatever else is there,
// including nothing when the key is too short, gives moCTe.
TModeloCTe modeloDaChave(const QString &chave)
{
    const QString m = chave.mid(20, 2);
    return m == QLatin1String("67") ? moCTeOS : m == QLatin1String("64") ? moGTVe : moCTe;
}

} // namespace

// The two element names are the starting values for the services below. DefinirCabecalho or a
// service's own DefinirURL drops the header where none is sent, and the distribution service
// replaces the body element name.
TCTeWebService::TCTeWebService(RIDOzCTe &AOwner)
    : TDFeWebServiceDocumento(AOwner, AOwner.Configuracoes(), QStringLiteral("cteCabecMsg"), QStringLiteral("cteDadosMsg"))
{
}

// Layouts from 4.00 on go without a SOAP header element, older ones carry cteCabecMsg. The name is
// assigned in both cases, so a change of VersaoDF between two calls leaves no stale header behind.
void TCTeWebService::DefinirCabecalho()
{
    FPHeaderElement = FPConfiguracoesDoc.Geral().VersaoDF >= TVersaoCTe::ve400 ? QString() : QStringLiteral("cteCabecMsg");
}

// Looks the address up by layout alone, so the caller must have set FPLayout; the status service
// does so just before calling this. The version starts at 0 and is filled in by the lookup, then
// written with two decimals: 4 becomes "4.00".
void TCTeWebService::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    double versao = 0;
    FPComponente.LerServicoDeParams(FPLayout, versao, FPURL);
    FPVersaoServico = QString::number(versao, 'f', 2);
}

// Looks the address up for an explicit model and section, for services whose destination depends
// on the document and not on the configured state. A missing address is an error here, before any
// message is built.
void TCTeWebService::Enderecar(const QString &AModelo, const QString &AUF, double AVersao)
{
    // A copy is handed to the lookup and read again afterwards, so FPVersaoServico carries the
    // version as the lookup leaves it. That text later goes into the versao attribute of several
    // requests.
    double versao = AVersao;
    FPVersaoServico.clear();
    FPURL.clear();
    // The cast selects the base class overload that takes model, section and environment one by
    // one, instead of the shorter one used in DefinirURL.
    static_cast<RIDOzDFe &>(FPComponente).LerServicoDeParams(AModelo, AUF, FPConfiguracoes.WebServices().Ambiente(),
                                                      LayOutToServico(FPLayout), versao, FPURL);
    if (FPURL.isEmpty())
        throw ERIDOzCTeException(QStringLiteral("Serviço \"%1\" não encontrado na tabela de endereços para %2_%3")
                                     .arg(LayOutToServico(FPLayout), AModelo, AUF));
    FPVersaoServico = QString::number(versao, 'f', 2);
}

QString TCTeWebService::Digitos(const QString &s) { return VIRaUtil::OnlyNumber(s); }

// Gives the section of the address table. Under either SVC contingency form the document's state
// no longer matters and the request goes to that SVC; under the other forms the state code is
// turned into its abbreviation, for example 35 into SP.
QString TCTeWebService::SecaoDoEstado(int ACUF)
{
    switch (FPConfiguracoesDoc.Geral().FormaEmissao()) {
    case teSVCRS: return QStringLiteral("SVC-RS");
    case teSVCSP: return QStringLiteral("SVC-SP");
    default: return CodigoParaUF(ACUF);
    }
}

// --- status ------------------------------------------------------------------------------------------

void TCTeStatusServico::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeStatusServico, LayCTeStatusServico, "ped-sta", "sta");
    LimparStatus(FPConfiguracoes.WebServices().Ambiente(), FPConfiguracoes.WebServices().UFCodigo());
}

// The layout is set before the inherited lookup because the lookup reads it. The header follows
// the configured layout version, not the version that the lookup returned.
void TCTeStatusServico::DefinirURL()
{
    FPLayout = LayCTeStatusServico;
    TCTeWebService::DefinirURL();
    DefinirCabecalho();
}

// The service name differs in more than the V4 suffix: it starts with "CTe" from 4.00 on and with
// "Cte" before. The name becomes part of a namespace, which is compared character by character, so
// the letter case has to stay as it is.
void TCTeStatusServico::DefinirServicoEAction()
{
    const bool v4 = FPConfiguracoesDoc.Geral().VersaoDF >= TVersaoCTe::ve400;
    FPServico = GetUrlWsd() + (v4 ? QStringLiteral("CTeStatusServicoV4") : QStringLiteral("CteStatusServico"));
    FPSoapAction = FPServico + QStringLiteral("/cteStatusServicoCT");
}

void TCTeStatusServico::DefinirDadosMsg()
{
    // The same difference in letter case applies to the request: the name part passed on is "CTe"
    // from 4.00 on and "Cte" before. FPVersaoServico must already hold the version found by
    // DefinirURL.
    const bool v4 = FPConfiguracoesDoc.Geral().VersaoDF >= TVersaoCTe::ve400;
    FPDadosMsg = PedidoStatus(FPVersaoServico, QStringLiteral("xmlns=\"") + FPComponente.GetNameSpaceURI() + QLatin1Char('"'),
                              v4 ? QStringLiteral("CTe") : QStringLiteral("Cte"), v4, FPConfiguracoes.WebServices().Ambiente(),
                              FPConfiguracoes.WebServices().UFCodigo(), [this](TGeradorOpcoes &o) { AjustarOpcoes(o); });
}

bool TCTeStatusServico::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteStatusServicoCTResult"));
    // Brings the older spelling of the root element to the newer one, so that LerStatus can be
    // called with "CTe" for both layouts. Without it an answer spelled retConsStatServCte would
    // not match that name.
    FPRetWS.replace(QStringLiteral("retConsStatServCte"), QStringLiteral("retConsStatServCTe"));
    VerificarSemResposta();
    LerStatus(FPRetWS, QStringLiteral("CTe"));
    FPMsg = xMotivo + QStringLiteral("\r\n") + xObs;
    AjustarAguardaConsultaRet(TMed);
    // Two codes count as success, 107 and 113. Another status returns false, with its reason still
    // available in xMotivo and FPMsg.
    return cStat == 107 || cStat == 113;
}

QString TCTeStatusServico::GerarMsgLog()
{
    return MsgLogStatus();
}

QString TCTeStatusServico::GerarMsgErro(const std::exception &)
{
    return MsgErroStatusServico();
}

// --- synchronous reception ---------------------------------------------------------------------------

void TCTeRecepcao::Clear()
{
    // Empties what the last answer left, then takes environment and state from the configuration
    // so that both have a defined value before an answer comes. Sincrono and Lote are not touched
    // in this body: they are inputs of the next send.
    TCTeWebService::Clear();
    Definir(stCTeRecepcao, LayCTeRecepcaoSinc, "env-lot", "pro-lot");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    Protocolo.clear();
    XMLprotCTe.clear();
    MsgUnZip.clear();
    Recibo.clear();
    TMed = 0;
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

// The first loaded document decides the model; the configured model code counts only when the list
// is empty. The const_casts are there because the accessors used are not const, and nothing is
// changed through them.
int TCTeRecepcao::Modelo() const
{
    auto &lista = const_cast<RIDOzCTe &>(FPComponente).Conhecimentos();
    return lista.Count() > 0 ? lista[0].CTe().ide.modelo : const_cast<TConfiguracoesCTe &>(FPConfiguracoesDoc).Geral().ModeloDFCodigo();
}

// The batch form needs three things at once: Sincrono off, a layout below 4.00 and model 57. A
// CT-e OS, a GTV-e or a 4.00 layout therefore goes through synchronous reception even when
// Sincrono is off. DefinirURL and DefinirDadosMsg both ask this method, so list, version and
// Sincrono must not change between the two steps.
bool TCTeRecepcao::EmLote() const
{
    return !Sincrono && const_cast<TConfiguracoesCTe &>(FPConfiguracoesDoc).Geral().VersaoDF < TVersaoCTe::ve400 && Modelo() == 57;
}

// Besides the address, this fixes FPLayout, on which DefinirServicoEAction and TratarResposta
// branch. A first document whose tpAmb differs from the configured environment is refused before
// any address is looked up.
void TCTeRecepcao::DefinirURL()
{
    TConhecimentos &lista = FPComponente.Conhecimentos();
    if (lista.Count() > 0 && lista[0].CTe().ide.tpAmb != FPConfiguracoes.WebServices().Ambiente())
        throw ERIDOzCTeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                "(Configuracoes.WebServices.Ambiente)"));
    // Synchronous reception goes without a header element, so it is cleared first. Only the batch
    // form puts it back through DefinirCabecalho, and that form exists only below 4.00, where the
    // header is used.
    FPHeaderElement.clear();
    const int modelo = Modelo();
    FPLayout = modelo == 67 ? LayCTeRecepcaoOS : modelo == 64 ? LayCTeRecepcaoGTVe : LayCTeRecepcaoSinc;
    if (EmLote()) {
        FPLayout = LayCTeRecepcao;
        DefinirCabecalho();
    }
    // The state comes from the document and falls back to the configuration when the list is
    // empty. A document of state 35 is thus sent to the section of 35 even if the component is
    // configured for another state, unless SVC contingency overrides it.
    cUF = lista.Count() > 0 ? lista[0].CTe().ide.cUF : FPConfiguracoes.WebServices().UFCodigo();
    const TModeloCTe m = modelo == 67 ? moCTeOS : modelo == 64 ? moGTVe : moCTe;
    Enderecar(ModeloCTeToPrefixo(m), SecaoDoEstado(cUF), VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF));
}

// Works from FPLayout alone, so DefinirURL must have run. The default branch is the synchronous
// CT-e, which is also where a layout not named in the cases ends up.
void TCTeRecepcao::DefinirServicoEAction()
{
    switch (FPLayout) {
    case LayCTeRecepcao:
        FPServico = GetUrlWsd() + QStringLiteral("CteRecepcao");
        FPSoapAction = FPServico + QStringLiteral("/cteRecepcaoLote");
        break;
    case LayCTeRecepcaoOS:
        FPServico = GetUrlWsd() + QStringLiteral("CTeRecepcaoOSV4");
        FPSoapAction = FPServico + QStringLiteral("/cteRecepcaoOS");
        break;
    case LayCTeRecepcaoGTVe:
        FPServico = GetUrlWsd() + QStringLiteral("CTeRecepcaoGTVeV4");
        FPSoapAction = FPServico + QStringLiteral("/cteRecepcaoGTVe");
        break;
    default:
        FPServico = GetUrlWsd() + QStringLiteral("CTeRecepcaoSincV4");
        FPSoapAction = FPServico + QStringLiteral("/cteRecepcao");
        break;
    }
}

// Builds one of two messages. The batch is plain XML with up to 50 signed documents; the
// synchronous form carries exactly one document, gzipped and in base64. Both have the same size
// limit, each measured on its own final bytes.
void TCTeRecepcao::DefinirDadosMsg()
{
    TConhecimentos &lista = FPComponente.Conhecimentos();
    if (EmLote()) {
        // one batch of at most 50, each document's signed element as it is
        if (lista.Count() < 1 || lista.Count() > 50)
            throw ERIDOzCTeException(QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: %1")
                                         .arg(lista.Count()));
        // Lote is reduced to its digits before it goes into idLote, so punctuation in it cannot
        // reach the XML. The documents are then appended as cut from their signed XML; writing
        // them out anew could change bytes covered by the signature.
        QByteArray lote = "<enviCTe xmlns=\"" + FPComponente.GetNameSpaceURI().toLatin1() + "\" versao=\"" + FPVersaoServico.toLatin1()
            + "\"><idLote>" + VIRaUtil::OnlyNumber(Lote).toLatin1() + "</idLote>";
        for (int i = 0; i < lista.Count(); ++i)
            lote += ExtrairElemento(lista[i].XMLAssinado(), "CTe");
        lote += "</enviCTe>";
        // 512000 bytes are 500 x 1024, and a batch of exactly that size still passes. The size in
        // the error is an integer division: 600000 bytes are reported as 585 Kbytes.
        if (lote.size() > 512000)
            throw ERIDOzCTeException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: %1 Kbytes")
                                         .arg(lote.size() / 1024));
        FPDadosMsg = QString::fromUtf8(lote);
        return;
    }
    const int modelo = Modelo();
    const QString nome = modelo == 67 ? QStringLiteral("CT-e OS") : modelo == 64 ? QStringLiteral("GTV-e") : QStringLiteral("CT-e");
    // An empty list is refused here as well, with a current quantity of 0 in the message. This
    // must stay ahead of the access to lista[0].
    if (lista.Count() != 1)
        throw ERIDOzCTeException(QStringLiteral("ERRO: Conjunto de %1 transmitidos (máximo de 1 %1) excedido. Quantidade atual: %2")
                                     .arg(nome)
                                     .arg(lista.Count()));
    Conhecimento &k = lista[0];
    // The element to cut out depends on the model, so the document is asked for its name. MsgUnZip
    // keeps the XML as it was before compression, since FPDadosMsg holds only base64 text.
    MsgUnZip = ExtrairElemento(k.XMLAssinado(), k.ElementoDocumento().toLatin1());
    // Base64 writes 4 characters for every 3 bytes, so the limit below corresponds to 384000
    // gzipped bytes: these give exactly 512000 characters and pass, while one byte more gives
    // 512004 and is refused.
    const QByteArray dados = CompactarGzip(MsgUnZip).toBase64();
    // the bound is of the bytes sent
    if (dados.size() > 512000)
        throw ERIDOzCTeException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: %1 Kbytes")
                                     .arg(dados.size() / 1024));
    FPDadosMsg = QString::fromLatin1(dados);
}

// A batch answer brings a receipt and no result for the single documents; TCTeRetRecepcao fetches
// those by the receipt number. A synchronous answer brings the protocol itself, which is checked
// against the document sent and attached to it.
bool TCTeRecepcao::TratarResposta()
{
    if (FPLayout == LayCTeRecepcao) {
        FPRetWS = ExtrairResultado(QStringLiteral("cteRecepcaoLoteResult"));
        VerificarSemResposta();
        const QByteArray r = FPRetWS.toUtf8();
        cStat = ConteudoDaTag(r, "cStat").toInt();
        xMotivo = ConteudoDaTag(r, "xMotivo");
        verAplic = ConteudoDaTag(r, "verAplic");
        cUF = ConteudoDaTag(r, "cUF").toInt();
        Recibo = VIRaUtil::OnlyNumber(ConteudoDaTag(r, "nRec"));
        TMed = ConteudoDaTag(r, "tMed").toInt();
        FPMsg = xMotivo;
        // 103 is the one status taken as success for a batch. It says nothing yet about the
        // authorisation of a document.
        return cStat == 103;
    }
    // The result element is named differently by the services, so the names are tried in turn and
    // the first with content wins. If none has any, FPRetWS stays empty and goes to
    // VerificarSemResposta that way.
    for (const char *el : {"cteRecepcaoResult", "cteRecepcaoOSResult", "cteRecepcaoGTVeResult", "cteRecepcaoSincResult"}) {
        FPRetWS = ExtrairResultado(QString::fromLatin1(el));
        if (!FPRetWS.isEmpty())
            break;
    }
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    // Takes the first versao attribute of the answer. The 8 is the length of versao=" up to and
    // including the quote: found at 10 in an answer with versao="4.00", the value starts at 18,
    // the closing quote is at 22 and 22 - 10 - 8 leaves 4 characters. Without the attribute the
    // version is empty.
    const qsizetype v = r.indexOf("versao=\"");
    versao = v < 0 ? QString() : QString::fromUtf8(r.mid(v + 8, r.indexOf('"', v + 8) - v - 8));
    bool ok = false;
    tpAmb = StrToTpAmb(ok, ConteudoDaTag(r, "tpAmb"));
    verAplic = ConteudoDaTag(r, "verAplic");
    cUF = ConteudoDaTag(r, "cUF").toInt();
    XMLprotCTe = ExtrairElemento(r, "protCTe");
    // A missing protocol or a non-numeric status converts to 0, which selects the status of the
    // answer as a whole. With 104 in the answer and 100 in its protocol, cStat becomes 100, and
    // xMotivo is taken from the same place so that code and text belong together.
    const int cStatProt = ConteudoDaTag(XMLprotCTe, "cStat").toInt();
    // the answer's own status comes first; the protocol's follows it
    cStat = cStatProt > 0 ? cStatProt : ConteudoDaTag(r, "cStat").toInt();
    xMotivo = cStatProt > 0 ? ConteudoDaTag(XMLprotCTe, "xMotivo") : ConteudoDaTag(r, "xMotivo");
    Protocolo = ConteudoDaTag(XMLprotCTe, "nProt");
    FPMsg = xMotivo;
    TConhecimentos &lista = FPComponente.Conhecimentos();
    if (!XMLprotCTe.isEmpty() && lista.Count() > 0) {
        // The key is compared as digits with the first document, the one that was sent. An empty
        // key is not counted as a different one. A protocol that could not be attached is still
        // read as the answer when its status is not one that cStatProcessado accepts, so a refusal
        // goes through to the return below.
        const QString chaveProt = VIRaUtil::OnlyNumber(ConteudoDaTag(XMLprotCTe, "chCTe"));
        const bool anexado = lista[0].AnexarProtocolo(XMLprotCTe);
        // A protocol of another key, or an authorisation that is not of the bytes signed here, tells
        // nothing of the CT-e sent: it is neither taken as its answer nor as a refusal, and its entry
        // stays open, to be settled by a query of its own key before anything else goes.
        if ((!chaveProt.isEmpty() && chaveProt != lista[0].NumID()) || (!anexado && RIDOzCTe::cStatProcessado(cStatProt))) {
            // These fields are emptied before the throw, so that code catching the exception does
            // not find the status or protocol of another document in them.
            cStat = 0;
            Protocolo.clear();
            XMLprotCTe.clear();
            throw DURIvOReDedodadur(
                QStringLiteral("A resposta da SEFAZ ao envio do CT-e %1 traz o protocolo %2, que não é deste CT-e: nada "
                               "foi registrado como autorizado. O CT-e fica pendente e será consultado antes de qualquer "
                               "novo envio.")
                    .arg(lista[0].NumID(), chaveProt.isEmpty() || chaveProt == lista[0].NumID()
                                               ? QStringLiteral("de outra assinatura da mesma chave")
                                               : QStringLiteral("do CT-e ") + chaveProt));
        }
    }
    return RIDOzCTe::cStatProcessado(cStat);
}

// The text is fixed and the exception passed in is not used; the other GerarMsgErro methods here
// ignore theirs too.
QString TCTeRecepcao::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Recepção de CT-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- protocol query ----------------------------------------------------------------------------------

void TCTeConsulta::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeConsulta, LayCTeConsulta, "ped-sit", "sit");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    digVal.clear();
    DhRecbto.clear();
    XMLprotCTe.clear();
    Anexado = false;
    ProcEventos.clear();
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

// Searches the events kept from the last query: TratarResposta fills ProcEventos and Clear empties
// it. A query of CTeChave has to come first. What is found here has the form that
// TCTeEnvEvento::Assentar takes.
QByteArray TCTeConsulta::ProcEvento(const QString &ATpEvento, int ANSeq, const QString &ADigest) const
{
    return ProcEventoRegistrado(ProcEventos, "eventoCTe", "chCTe", CTeChave, ATpEvento, ANSeq, ADigest);
}

// The key is cleaned and checked before anything is derived from it. State and model then both
// come from the key: its first two digits give cUF, so a document from another state is queried at
// its own authority.
void TCTeConsulta::DefinirURL()
{
    CTeChave = VIRaUtil::OnlyNumber(CTeChave);
    if (CTeChave.size() != 44)
        throw ERIDOzCTeException(QStringLiteral("Chave do CT-e inválida: ") + CTeChave);
    DefinirCabecalho();
    FPLayout = LayCTeConsulta;
    cUF = CTeChave.left(2).toInt();
    Enderecar(ModeloCTeToPrefixo(modeloDaChave(CTeChave)), SecaoDoEstado(cUF),
              VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF));
}

void TCTeConsulta::DefinirServicoEAction()
{
    const bool v4 = FPConfiguracoesDoc.Geral().VersaoDF >= TVersaoCTe::ve400;
    FPServico = GetUrlWsd() + (v4 ? QStringLiteral("CTeConsultaV4") : QStringLiteral("CteConsulta"));
    FPSoapAction = FPServico + QStringLiteral("/cteConsultaCT");
}

// The XML is joined as plain text without escaping. That holds because DefinirURL has already
// reduced CTeChave to 44 digits and the other values are not free text.
void TCTeConsulta::DefinirDadosMsg()
{
    FPDadosMsg = QStringLiteral("<consSitCTe xmlns=\"") + FPComponente.GetNameSpaceURI() + QStringLiteral("\" versao=\"")
        + FPVersaoServico + QStringLiteral("\"><tpAmb>") + TpAmbToStr(FPConfiguracoes.WebServices().Ambiente())
        + QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chCTe>") + CTeChave + QStringLiteral("</chCTe></consSitCTe>");
}

bool TCTeConsulta::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteConsultaCTResult"));
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    const qsizetype v = r.indexOf("versao=\"");
    versao = v < 0 ? QString() : QString::fromUtf8(r.mid(v + 8, r.indexOf('"', v + 8) - v - 8));
    bool ok = false;
    tpAmb = StrToTpAmb(ok, ConteudoDaTag(r, "tpAmb"));
    verAplic = ConteudoDaTag(r, "verAplic");
    cStat = ConteudoDaTag(r, "cStat").toInt();
    XMotivo = ConteudoDaTag(r, "xMotivo");
    cUF = ConteudoDaTag(r, "cUF").toInt();
    XMLprotCTe = ExtrairElemento(r, "protCTe");
    // The protocol fields are written only when the answer has a protocol. Otherwise they keep
    // what they had before, which is empty after Clear.
    if (!XMLprotCTe.isEmpty()) {
        Protocolo = ConteudoDaTag(XMLprotCTe, "nProt");
        digVal = ConteudoDaTag(XMLprotCTe, "digVal");
        DhRecbto = ConteudoDaTag(XMLprotCTe, "dhRecbto");
    }
    // each registered event: the procEventoCTe just around each eventoCTe (the answer wraps each one in
    // a group of its own)
    for (qsizetype p = r.indexOf("<eventoCTe"); p >= 0; p = r.indexOf("<eventoCTe", p + 1)) {
        // From the inner eventoCTe the search goes back to the nearest opening procEventoCTe and
        // forward to the next closing one. The 16 is the length of the closing tag: with ini 100
        // and fim 900, 816 characters are copied. An event without such a wrapper around it is
        // skipped. The loop does not stop at the wrapper itself, because it looks for the name
        // directly after the angle bracket.
        const qsizetype ini = r.lastIndexOf("<procEventoCTe", p);
        const qsizetype fim = r.indexOf("</procEventoCTe>", p);
        if (ini >= 0 && fim > p)
            ProcEventos.append(r.mid(ini, fim + 16 - ini));
    }
    FPMsg = XMotivo;
    // Only a document loaded with this key gets the protocol; a query without a loaded document is
    // valid and leaves Anexado as it was. When a processed protocol cannot be attached, a note is
    // added to FPMsg, but the return value still follows cStat alone.
    if (Conhecimento *k = FPComponente.Conhecimentos().PorChave(CTeChave); k && !XMLprotCTe.isEmpty()) {
        Anexado = k->AnexarProtocolo(XMLprotCTe);
        if (!Anexado && RIDOzCTe::cStatProcessado(ConteudoDaTag(XMLprotCTe, "cStat").toInt()))
            FPMsg += QStringLiteral("\r\nO protocolo não confere com o DigestValue do documento carregado.");
    }
    // A cancelled document counts as a successful query too, so true does not mean that the CT-e
    // is currently authorised. Callers have to look at cStat for that.
    return RIDOzCTe::cStatProcessado(cStat) || RIDOzCTe::cStatCancelado(cStat);
}

QString TCTeConsulta::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Consulta Situação CT-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- event -------------------------------------------------------------------------------------------

namespace {

// Put before an element when it is validated against a schema and when the event file is saved.
// The event message itself is sent without it.
const QByteArray kDeclaracaoXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Decides between LayCTeEvento and LayCTeEventoAN, both for the schema in Preparar and for the
// address in DefinirURL. A type not listed here goes to the AN layout, so a new event type handled
// by the states has to be added to this list.
bool eventoDoEstado(TpcnTpEvento t)
{
    switch (t) {
    case teCCe: case teCancelamento: case teMultiModal: case tePrestDesacordo: case teGTV: case teComprEntrega:
    case teCancComprEntrega: case teCancPrestDesacordo: case teInsucessoEntregaCTe: case teCancInsucessoEntregaCTe:
        return true;
    default:
        return false;
    }
}

} // namespace

void TCTeEnvEvento::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeEvento, LayCTeEvento, "ped-eve", "eve");
    LimparRetorno();
    ProcEventoCTe.clear();
    NomeArquivo.clear();
    FPSoapVersion = QStringLiteral("soap12");
}

// Generates, signs and validates the event at Indice without sending it. It can be called ahead of
// the send, which makes Id, Digest and XMLAssinado available beforehand; DefinirDadosMsg calls it
// when that was not done. Failures are thrown with the cause in the text.
void TCTeEnvEvento::Preparar()
{
    cte::TEventoCTe &ev = FPComponente.EventoCTe();
    if (Indice < 0 || Indice >= ev.Evento.Count())
        throw ERIDOzCTeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const QString versao = QString::number(VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF), 'f', 2);
    ev.Versao = versao;
    ev.idLote = idLote;
    ev.TimeZoneConf() = FPConfiguracoes.WebServices().TimeZoneConf();
    AjustarOpcoes(ev.Gerador().Opcoes());
    cte::TInfEvento &inf = ev.Evento.Items(Indice)->InfEvento;
    if (inf.tpEvento == teCCe)
        inf.detEvento.SetxCondUso(QString());
    if (!ev.GerarXML(Indice))
        throw ERIDOzCTeException(QStringLiteral("Falha ao gerar o evento:\r\n")
                                 + ev.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n")));
    Id = inf.Id;
    try {
        XMLAssinado = FPDFeOwner.SSL()
                          .Assinar(AnsiString(ev.Gerador().ArquivoFormatoXML().toUtf8()), QStringLiteral("eventoCTe"),
                                   QStringLiteral("infEvento"))
                          .bytes();
    } catch (const std::exception &e) {
        throw ERIDOzCTeException(QStringLiteral("Falha ao assinar o Envio de Evento \r\n") + QString::fromUtf8(e.what()));
    }
    // The digest is taken from the signature just made, so it belongs to exactly these signed
    // bytes. Signing changed content gives another value.
    Digest = ConteudoDaTag(XMLAssinado, "DigestValue");
    const QByteArray evento = ExtrairElemento(XMLAssinado, "eventoCTe");
    const double v = versao.toDouble();
    const TLayOutCTe layout = eventoDoEstado(inf.tpEvento) ? LayCTeEvento : LayCTeEventoAN;
    QString erro;
    // the envelope first, then its detail against the schema of its own kind
    if (!FPDFeOwner.SSL().Validar(AnsiString(kDeclaracaoXml + evento), FPComponente.GerarNomeArqSchema(layout, v), erro))
        throw ERIDOzCTeException(QStringLiteral("Falha na validação dos dados do Evento: ") + erro);
    // The detail is validated apart from the envelope, as a document of its own. An event type
    // without a known detail element, or an event in which that element is not found, leaves
    // detalhe empty and is refused further down.
    const QByteArray elemento = cte::ElementoDoEventoCTe(inf.tpEvento).toLatin1();
    QByteArray detalhe = elemento.isEmpty() ? QByteArray() : ExtrairElemento(evento, elemento.constData());
    // Cut out of the event, the element loses the namespace it inherited from its ancestors, and
    // the schema needs it. The insert position is just after the tag name: for an element named
    // abc it is 1 + 3 = 4, right behind "<abc". The copy serves validation only; the signed event
    // stays unchanged.
    if (!detalhe.isEmpty())
        detalhe.insert(1 + elemento.size(), " xmlns=\"" + FPComponente.GetNameSpaceURI().toLatin1() + "\"");
    const QString arq = FPComponente.GerarNomeArqSchemaEvento(cte::EsquemaDoEventoCTe(inf.tpEvento), v);
    if (detalhe.isEmpty() || !FPDFeOwner.SSL().Validar(AnsiString(kDeclaracaoXml + detalhe), arq, erro))
        throw ERIDOzCTeException(QStringLiteral("Falha na validação dos dados do Evento: ")
                                 + (detalhe.isEmpty() ? QStringLiteral("evento %1 sem detalhe a validar").arg(inf.TipoEvento())
                                                      : erro));
    // Reached only after the signature and both validations have succeeded.
    FPreparado = true;
}

// Chooses envelope, layout and address for the event at Indice. The address follows the state and
// model in the key of the event, so the configured state does not decide where the event goes.
void TCTeEnvEvento::DefinirURL()
{
    cte::TEventoCTe &ev = FPComponente.EventoCTe();
    if (Indice < 0 || Indice >= ev.Evento.Count())
        throw ERIDOzCTeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const cte::TInfEvento &inf = ev.Evento.Items(Indice)->InfEvento;
    DefinirCabecalho();
    // the state 51 takes the prefix "soap" (same namespace)
    const bool soap = FPConfiguracoes.WebServices().UFCodigo() == 51;
    // The prefix stored here and the xmlns declaration built from it must agree, otherwise the
    // envelope would use an undeclared prefix. Only the prefix varies; both forms declare the same
    // SOAP namespace.
    FPSoapVersion = soap ? QStringLiteral("soap") : QStringLiteral("soap12");
    FPSoapEnvelopeAtributtes = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:")
        + FPSoapVersion + QStringLiteral("=\"http://www.w3.org/2003/05/soap-envelope\"");
    FPLayout = eventoDoEstado(inf.tpEvento) ? LayCTeEvento : LayCTeEventoAN;
    const QString chave = VIRaUtil::OnlyNumber(inf.chCTe);
    Enderecar(ModeloCTeToPrefixo(modeloDaChave(chave)), SecaoDoEstado(chave.left(2).toInt()),
              VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF));
}

void TCTeEnvEvento::DefinirServicoEAction()
{
    const bool v4 = FPConfiguracoesDoc.Geral().VersaoDF >= TVersaoCTe::ve400;
    FPServico = GetUrlWsd() + (v4 ? QStringLiteral("CTeRecepcaoEventoV4") : QStringLiteral("CteRecepcaoEvento"));
    FPSoapAction = FPServico + QStringLiteral("/cteRecepcaoEvento");
}

void TCTeEnvEvento::DefinirDadosMsg()
{
    // An event prepared earlier is sent with the signature it already has. The flag is used up by
    // this step, so the next send without a new call to Preparar generates and signs the event
    // again.
    if (!FPreparado)
        Preparar();
    FPreparado = false;
    FPDadosMsg = QString::fromUtf8(ExtrairElemento(XMLAssinado, "eventoCTe"));
}

// Carries the answer over to the event item in the component and saves the registered event. It
// reads XMLRetorno, so LerRetorno has to run first, as both TratarResposta and Assentar do.
// Without a matching answer it returns and leaves the item as it was.
void TCTeEnvEvento::Guardar()
{
    cte::TEventoCTe &ev = FPComponente.EventoCTe();
    if (Indice < 0 || Indice >= ev.Evento.Count())
        return;
    cte::TInfEventoCollectionItem &item = *ev.Evento.Items(Indice);
    const cte::TInfEvento &inf = item.InfEvento;
    cte::TRetEventoCTe r;
    r.Leitor().SetArquivo(QString::fromUtf8(XMLRetorno));
    r.LerXml();
    // the answer of this event: its key, type and sequence
    const cte::TRetInfEvento *resposta = nullptr;
    for (const cte::TRetInfEventoCollectionItem *i : r.retEvento) {
        const cte::TRetInfEvento &ri = i->RetInfEvento;
        if (VIRaUtil::OnlyNumber(ri.chCTe) == VIRaUtil::OnlyNumber(inf.chCTe) && ri.tpEvento == inf.tpEvento
            && ri.nSeqEvento == inf.nSeqEvento) {
            resposta = &ri;
            break;
        }
    }
    // A single answer without a key is taken as the answer to this event. With several answers, or
    // with a key that differs, no guess is made.
    if (!resposta && r.retEvento.Count() == 1 && r.retEvento.Items(0)->RetInfEvento.chCTe.isEmpty())
        resposta = &r.retEvento.Items(0)->RetInfEvento; // a refusal names no key
    if (!resposta)
        return;
    cStat = resposta->cStat;
    xMotivo = resposta->xMotivo;
    nProt = resposta->nProt;
    item.RetInfEvento.Assign(*resposta);
    // Only 135 and 136 go on to the registered event and its file. The item already has the answer
    // by now, so a refusal can still be read there.
    if (cStat != 135 && cStat != 136)
        return;
    // After a send this is empty and gets built from the signed event and the answer. When called
    // from Assentar it already holds the registered event, which is kept as received.
    if (ProcEventoCTe.isEmpty())
        ProcEventoCTe = MontarProcEvento("procEventoCTe", "eventoCTe", FPComponente.GetNameSpaceURI(), FPVersaoServico);
    item.RetInfEvento.XML = QString::fromUtf8(ProcEventoCTe);
    if (FPConfiguracoes.Arquivos().Salvar) {
        const QString pasta = FPConfiguracoesDoc.Arquivos().GetPathEvento(inf.tpEvento, VIRaUtil::OnlyNumber(inf.CNPJ),
                                                                        VIRaUtil::OnlyNumber(inf.detEvento.IE));
        const QString nome = VIRaUtil::OnlyNumber(Id) + QStringLiteral("-procEventoCTe.xml");
        // NomeArquivo, here and in the item, is set only when the file was really written. The
        // name consists of the digits of Id, so the letters "ID" at its start are dropped.
        if (FPComponente.Gravar(nome, QString::fromUtf8(kDeclaracaoXml + ProcEventoCTe), pasta)) {
            NomeArquivo = QDir(pasta).filePath(nome);
            item.RetInfEvento.NomeArquivo = NomeArquivo;
        }
    }
}

bool TCTeEnvEvento::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteRecepcaoEventoResult"));
    VerificarSemResposta();
    LerRetorno(FPRetWS.toUtf8(), "retEventoCTe");
    // Both are emptied before Guardar. It sets nProt only for a matching answer and keeps a
    // ProcEventoCTe that is not empty, so the values of an earlier event would otherwise be taken
    // for this one and saved under its name.
    nProt.clear();
    ProcEventoCTe.clear();
    Guardar();
    FPMsg = xMotivo;
    return cStat == 134 || cStat == 135 || cStat == 136;
}

// Settles an event from an already registered procEventoCTe, without sending anything. Indice must
// point to the event concerned, and Id must be set as Preparar does, because the file name is made
// from it.
void TCTeEnvEvento::Assentar(const QByteArray &AProcEvento)
{
    ProcEventoCTe = AProcEvento;
    LerRetorno(AProcEvento, "retEventoCTe");
    Guardar();
}

QString TCTeEnvEvento::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n")
        .arg(FPVersaoServico, TpAmbToStr(FPConfiguracoes.WebServices().Ambiente()), QString::number(cStat), xMotivo);
}

QString TCTeEnvEvento::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Evento:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- distribution ------------------------------------------------------------------------------------

void TCTeDistribuicaoDFe::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeDistDFeInt, LayCTeDistDFeInt, "con-dist-dfe", "dist-dfe");
    FPBodyElement = QStringLiteral("cteDistDFeInteresse");
    FPHeaderElement.clear();
    LimparRetorno();
    ListaArqs.clear();
}

// The address is fixed to the section "AN" with version 1.00. Neither the configured state, nor
// the CT-e layout version, nor SVC contingency has an influence on it.
void TCTeDistribuicaoDFe::DefinirURL()
{
    FPHeaderElement.clear();
    FPLayout = LayCTeDistDFeInt;
    Enderecar(FPComponente.GetNomeModeloDFe(), QStringLiteral("AN"), 1.00);
}

void TCTeDistribuicaoDFe::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QStringLiteral("CTeDistribuicaoDFe");
    FPSoapAction = FPServico + QStringLiteral("/cteDistDFeInteresse");
}

void TCTeDistribuicaoDFe::DefinirDadosMsg()
{
    static const TPedidoDistribuicao pedido{"chCTe", "consChCTe", "cteDadosMsg", true, true};
    QStringList alertas;
    // A cUFAutor of 0 means that none was given, and the configured state code is used. When the
    // request cannot be generated, the collected alerts become the text of the exception.
    if (!GerarPedido(pedido, FPVersaoServico, FPComponente.GetNameSpaceURI(), FPConfiguracoes.WebServices().Ambiente(),
                     cUFAutor != 0 ? cUFAutor : FPConfiguracoes.WebServices().UFCodigo(), chCTe,
                     [this](TGeradorOpcoes &o) { AjustarOpcoes(o); }, FPDadosMsg, alertas))
        throw ERIDOzCTeException(QStringLiteral("Falha ao gerar o pedido de distribuição:\r\n")
                                 + alertas.join(QStringLiteral("\r\n")));
}

// Chooses a file name for a distributed document and saves it. The name is built from content that
// came with the answer, so key or Id must match a fixed pattern before it becomes part of a path;
// a value such as "../x" does not match. A refused document gets its reason in Erro, is not listed
// and is not written.
void TCTeDistribuicaoDFe::Guardar(Documento &d)
{
    static const QRegularExpression chave(QStringLiteral("^[0-9]{44}$"));
    static const QRegularExpression id(QStringLiteral("^ID[0-9]{52,53}$"));
    QString nome;
    if (d.schema.startsWith(QLatin1String("procCTe")) || d.schema.startsWith(QLatin1String("procGTVe"))) {
        // The key is read inside protCTe, not from the whole XML, so it is the key that the
        // protocol confirms. The message for a refused key shows at most 60 characters of it.
        const QString k = ConteudoDaTag(ExtrairElemento(d.XML, "protCTe"), "chCTe");
        if (!chave.match(k).hasMatch()) {
            d.Erro = QStringLiteral("Documento do NSU %1 recusado: chave \"%2\" inválida para nome de arquivo")
                         .arg(d.NSU, k.left(60));
            return;
        }
        nome = k + QStringLiteral("-cte.xml");
    } else if (d.schema.startsWith(QLatin1String("procEventoCTe"))) {
        const QByteArray ev = ExtrairElemento(d.XML, "infEvento");
        // The Id attribute is taken from infEvento by position; the 4 is the length of Id=" with
        // its quote. A missing attribute gives an empty text, which the pattern then refuses.
        const qsizetype p = ev.indexOf("Id=\"");
        const QString i = p < 0 ? QString() : QString::fromUtf8(ev.mid(p + 4, ev.indexOf('"', p + 4) - p - 4));
        if (!id.match(i).hasMatch()) {
            d.Erro = QStringLiteral("Evento do NSU %1 recusado: Id \"%2\" inválido para nome de arquivo").arg(d.NSU, i.left(60));
            return;
        }
        nome = VIRaUtil::OnlyNumber(i) + QStringLiteral("-procEventoCTe.xml");
    } else {
        return; // summaries and other documents: no file
    }
    const QString pasta = FPConfiguracoes.Arquivos().GetPathDownload();
    // The name is listed even when saving is switched off or the write fails. Arquivo is the field
    // that tells whether a file exists.
    ListaArqs.append(nome);
    if (FPConfiguracoes.Arquivos().Salvar && FPComponente.Gravar(nome, QString::fromUtf8(d.XML), pasta))
        d.Arquivo = QDir(pasta).filePath(nome);
}

bool TCTeDistribuicaoDFe::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteDistDFeInteresseResult"));
    VerificarSemResposta();
    // Guardar runs through this callback while the answer is being read. It gets the document by
    // reference, so Erro and Arquivo end up in the document itself.
    const bool ok = LerRetorno(FPRetWS, [this](Documento &d) { Guardar(d); });
    FPMsg = xMotivo;
    return ok;
}

QString TCTeDistribuicaoDFe::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- receipt -----------------------------------------------------------------------------------------

void TCTeRetRecepcao::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeRetRecepcao, LayCTeRetRecepcao, "ped-rec", "pro-rec");
    cStat = 0;
    xMotivo.clear();
    Protocolo.clear();
    ChaveCTe.clear();
    FConfirmado = false;
}

// Repeats the receipt query while the batch is still being processed, status 105, and blocks the
// calling thread during the waits. The return value of the inherited Executar is not used; success
// means status 104 and at least one document confirmed by its protocol.
bool TCTeRetRecepcao::Executar()
{
    TWebServicesConf &ws = FPConfiguracoes.WebServices();
    const QString recibo = Recibo;
    Consultas = 0;
    FConfirmado = false;
    if (ws.AguardarConsultaRet > 0)
        QThread::msleep(ws.AguardarConsultaRet);
    // The pause is at least 1000 ms, whatever smaller interval is configured. The loop includes
    // its upper bound: with Tentativas 5 there are up to 6 queries and 5 pauses between them, with
    // none after the last. Consultas keeps the number of queries made.
    const unsigned intervalo = std::max(ws.IntervaloTentativas(), 1000U);
    for (int i = 0; i <= ws.Tentativas(); ++i) {
        // The receipt number saved at the start is put back before each query, so that a repeat
        // asks for the same batch.
        Recibo = recibo;
        ++Consultas;
        TCTeWebService::Executar();
        if (cStat != 105)
            break;
        if (i < ws.Tentativas())
            QThread::msleep(intervalo);
    }
    FPComponente.SetStatus(stCTeIdle);
    return cStat == 104 && FConfirmado;
}

void TCTeRetRecepcao::DefinirURL()
{
    DefinirCabecalho();
    FPLayout = LayCTeRetRecepcao;
    TConhecimentos &lista = FPComponente.Conhecimentos();
    // The first loaded document decides the state, as in the reception, so the receipt is asked
    // for where the batch was sent. With an empty list the configured state is used.
    const int cuf = lista.Count() > 0 ? lista[0].CTe().ide.cUF : FPConfiguracoes.WebServices().UFCodigo();
    Enderecar(FPComponente.GetNomeModeloDFe(), SecaoDoEstado(cuf), VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF));
}

void TCTeRetRecepcao::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QStringLiteral("CteRetRecepcao");
    FPSoapAction = FPServico + QStringLiteral("/cteRetRecepcao");
}

void TCTeRetRecepcao::DefinirDadosMsg()
{
    TConsReciDFe pedido(FPVersaoServico, QStringLiteral("CTe"), QStringLiteral("xmlns=\"") + FPComponente.GetNameSpaceURI() + QLatin1Char('"'));
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.nRec = VIRaUtil::OnlyNumber(Recibo);
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

// Reads the status of the batch first and then hands out the protocols. While the status is not
// 104, no protocol is looked at, and true is returned only for 105. After 104 the verdict is left
// to Executar, which uses cStat and FConfirmado.
bool TCTeRetRecepcao::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteRetRecepcaoResult"));
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    // The part before the first protocol is cut off, so the status of a document is not mistaken
    // for that of the batch. In an answer with 104 followed by a protocol with 100, cStat becomes
    // 104. Without a protocol indexOf gives -1, the cut part is empty and the whole answer is read
    // instead.
    const QByteArray semProtocolos = r.left(std::max<qsizetype>(0, r.indexOf("<protCTe")));
    cStat = ConteudoDaTag(semProtocolos.isEmpty() ? r : semProtocolos, "cStat").toInt();
    xMotivo = ConteudoDaTag(semProtocolos.isEmpty() ? r : semProtocolos, "xMotivo");
    FPMsg = xMotivo;
    if (cStat != 104)
        return cStat == 105;
    // each protocol to the document of its key
    for (qsizetype p = r.indexOf("<protCTe"); p >= 0; p = r.indexOf("<protCTe", p + 1)) {
        const QByteArray prot = ExtrairElemento(r, "protCTe", p);
        const QString chave = ConteudoDaTag(prot, "chCTe");
        // Protocolo, ChaveCTe and FPMsg describe one document: the first whose protocol has a
        // number. A protocol without a number is replaced by the next one, so when none has a
        // number the last one remains.
        if (Protocolo.isEmpty()) {
            Protocolo = ConteudoDaTag(prot, "nProt");
            ChaveCTe = chave;
            FPMsg = ConteudoDaTag(prot, "xMotivo");
        }
        // A protocol whose key is not loaded is passed over. One confirmed document is enough for
        // FConfirmado, so after a batch with mixed results each document has to be checked by
        // itself.
        if (Conhecimento *k = FPComponente.Conhecimentos().PorChave(chave)) {
            k->AnexarProtocolo(prot);
            FConfirmado = FConfirmado || k->Confirmado();
        }
    }
    return false;
}

// --- registry query ----------------------------------------------------------------------------------

TCTeConsultaCadastro::TCTeConsultaCadastro(RIDOzCTe &AOwner)
    : TCTeWebService(AOwner), FRetConsCad(std::make_unique<TRetConsCad>())
{
}

// Defined here, where TRetConsCad is a complete type, as the unique_ptr needs in order to delete
// it.
TCTeConsultaCadastro::~TCTeConsultaCadastro() = default;

void TCTeConsultaCadastro::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeCadastro, LayCTeCadastro, "ped-cad", "cad");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    DhCons = TDateTime();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
    // The result object is replaced, not emptied. References to the former result are no longer
    // valid after Clear.
    FRetConsCad = std::make_unique<TRetConsCad>();
}

// CNPJ, CPF and IE exclude each other: setting one with content clears the other two, so the last
// one set is the one queried. An empty value clears only its own field and leaves the others
// alone.
void TCTeConsultaCadastro::SetCNPJ(const QString &v)
{
    FCNPJ = VIRaUtil::OnlyNumber(v);
    if (!FCNPJ.isEmpty()) {
        FCPF.clear();
        FIE.clear();
    }
}

void TCTeConsultaCadastro::SetCPF(const QString &v)
{
    FCPF = VIRaUtil::OnlyNumber(v);
    if (!FCPF.isEmpty()) {
        FCNPJ.clear();
        FIE.clear();
    }
}

void TCTeConsultaCadastro::SetIE(const QString &v)
{
    // Unlike the other two, the state registration is only trimmed and keeps its letters and
    // punctuation.
    FIE = v.trimmed();
    if (!FIE.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
}

void TCTeConsultaCadastro::DefinirURL()
{
    // The configured state is stored in UF itself, so it stays there for later queries until UF is
    // changed.
    if (UF.trimmed().isEmpty())
        UF = FPConfiguracoes.WebServices().UF();
    DefinirCabecalho();
    FPLayout = LayCTeCadastro;
    Enderecar(FPComponente.GetNomeModeloDFe(), UF.toUpper(), VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF));
}

// The registry query uses a fixed name in the NF-e namespace instead of one built on GetUrlWsd(),
// although its address is looked up like that of the other services.
void TCTeConsultaCadastro::DefinirServicoEAction()
{
    FPServico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4");
    FPSoapAction = FPServico + QStringLiteral("/consultaCadastro");
}

// Applies the fallback for UF again, so the request can be generated without DefinirURL having
// run. At most one of IE, CNPJ and CPF is filled, because the setters clear the others.
QString TCTeConsultaCadastro::GerarPedido()
{
    TConsCad pedido;
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.UF = (UF.trimmed().isEmpty() ? FPConfiguracoes.WebServices().UF() : UF).toUpper();
    pedido.IE = FIE;
    pedido.CNPJ = FCNPJ;
    pedido.CPF = FCPF;
    // The version of this message is fixed and independent of the CT-e layout version with which
    // the address was looked up.
    pedido.Versao = QStringLiteral("2.00");
    if (!pedido.GerarXML())
        throw ERIDOzCTeException(QStringLiteral("Falha ao gerar a consulta de cadastro:\r\n")
                                 + pedido.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n")));
    return pedido.Gerador().ArquivoFormatoXML();
}

void TCTeConsultaCadastro::DefinirDadosMsg()
{
    FPDadosMsg = GerarPedido();
}

bool TCTeConsultaCadastro::TratarResposta()
{
    // Three names are accepted for the result element, and the first with content is used.
    for (const char *el : {"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"}) {
        FPRetWS = ExtrairResultado(QString::fromLatin1(el));
        if (!FPRetWS.isEmpty())
            break;
    }
    VerificarSemResposta();
    FRetConsCad->Leitor().SetArquivo(FPRetWS);
    FRetConsCad->LerXml();
    versao = FRetConsCad->versao;
    verAplic = FRetConsCad->verAplic;
    cStat = FRetConsCad->cStat;
    xMotivo = FRetConsCad->xMotivo;
    DhCons = FRetConsCad->dhCons;
    cUF = FRetConsCad->cUF;
    FPMsg = xMotivo;
    // 111 and 112 count as success. The details are in FRetConsCad, which holds them until the
    // next Clear or answer.
    return cStat == 111 || cStat == 112;
}

QString TCTeConsultaCadastro::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Consulta Cadastro:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- voiding ----------------------------------------------------------------------------------------

void TCTeInutilizacao::Clear()
{
    TCTeWebService::Clear();
    Definir(stCTeInutilizacao, LayCTeInutilizacao, "ped-inu", "inu");
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    dhRecbto.clear();
    XML_procInutCTe.clear();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

// The length is measured after trimming, so blanks at either end do not help to reach 15
// characters. A refused text throws before the assignment and leaves the former justification in
// place.
void TCTeInutilizacao::SetJustificativa(const QString &v)
{
    const QString t = v.trimmed();
    if (t.isEmpty())
        throw ERIDOzCTeException(QStringLiteral("Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico"));
    if (t.size() < 15)
        throw ERIDOzCTeException(QStringLiteral("A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres"));
    FJustificativa = t;
}

void TCTeInutilizacao::DefinirURL()
{
    // refused before anything else: the service does not exist from 4.00 on
    if (FPConfiguracoesDoc.Geral().VersaoDF >= TVersaoCTe::ve400)
        throw ERIDOzCTeException(QStringLiteral("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado."));
    // Only models 57 and 67 can be voided here; the GTV-e, 64, is refused too. The model also
    // decides the address below and is part of the Id in DefinirDadosMsg.
    if (Modelo != 57 && Modelo != 67)
        throw ERIDOzCTeException(QStringLiteral("Modelo Inválido: %1").arg(Modelo));
    DefinirCabecalho();
    FPLayout = LayCTeInutilizacao;
    // The configured state is used directly and not through SecaoDoEstado, so SVC contingency does
    // not redirect a voiding.
    Enderecar(ModeloCTeToPrefixo(Modelo == 67 ? moCTeOS : moCTe), FPConfiguracoes.WebServices().UF(),
              VersaoCTeToDbl(FPConfiguracoesDoc.Geral().VersaoDF));
}

void TCTeInutilizacao::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QStringLiteral("CteInutilizacao");
    FPSoapAction = FPServico + QStringLiteral("/cteInutilizacaoCT");
}

void TCTeInutilizacao::DefinirDadosMsg()
{
    // With an empty text the setter always throws, so this line ends the step with the setter's
    // own message when no justification was given.
    if (FJustificativa.isEmpty())
        SetJustificativa(QString());
    const QString cnpj = VIRaUtil::OnlyNumber(CNPJ);
    // Accepts the year with two or four digits: 24 and 2024 both give 24.
    const int ano = Ano % 100;
    // The Id joins its parts at fixed widths: state 2, year 2, CNPJ 14, model 2, series 3 and the
    // two numbers 9 each, 41 digits after "ID". Series 1 with numbers 10 to 20 ends in
    // 001000000010000000020. The elements of the message take the same values, but series and
    // numbers without leading zeros.
    ID = QStringLiteral("ID") + QString::number(cUF).rightJustified(2, QLatin1Char('0'))
        + QString::number(ano).rightJustified(2, QLatin1Char('0')) + cnpj.rightJustified(14, QLatin1Char('0'))
        + QString::number(Modelo) + QString::number(Serie).rightJustified(3, QLatin1Char('0'))
        + QString::number(NumeroInicial).rightJustified(9, QLatin1Char('0'))
        + QString::number(NumeroFinal).rightJustified(9, QLatin1Char('0'));
    // The justification is the only free text in the message and therefore the only value that is
    // escaped.
    const QString xml = QStringLiteral("<inutCTe xmlns=\"") + FPComponente.GetNameSpaceURI() + QStringLiteral("\" versao=\"")
        + FPVersaoServico + QStringLiteral("\"><infInut Id=\"") + ID + QStringLiteral("\"><tpAmb>")
        + TpAmbToStr(FPConfiguracoes.WebServices().Ambiente()) + QStringLiteral("</tpAmb><xServ>INUTILIZAR</xServ><cUF>")
        + QString::number(cUF) + QStringLiteral("</cUF><ano>") + QString::number(ano).rightJustified(2, QLatin1Char('0'))
        + QStringLiteral("</ano><CNPJ>") + cnpj + QStringLiteral("</CNPJ><mod>") + QString::number(Modelo)
        + QStringLiteral("</mod><serie>") + QString::number(Serie) + QStringLiteral("</serie><nCTIni>")
        + QString::number(NumeroInicial) + QStringLiteral("</nCTIni><nCTFin>") + QString::number(NumeroFinal)
        + QStringLiteral("</nCTFin><xJust>") + VIRaUtil::EscapeXml(FJustificativa)
        + QStringLiteral("</xJust></infInut></inutCTe>");
    try {
        // Only the signed inutCTe element is kept. TratarResposta later puts the same text into
        // procInutCTe, so FPDadosMsg must not change between sending and reading the answer.
        FPDadosMsg = QString::fromUtf8(
            ExtrairElemento(FPDFeOwner.SSL().Assinar(AnsiString(xml.toUtf8()), QStringLiteral("inutCTe"), QStringLiteral("infInut")).bytes(),
                            "inutCTe"));
    } catch (const std::exception &e) {
        throw ERIDOzCTeException(QStringLiteral("Falha ao assinar Inutilização de numeração.\r\n") + QString::fromUtf8(e.what()));
    }
}

bool TCTeInutilizacao::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteInutilizacaoCTResult"));
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    const qsizetype v = r.indexOf("versao=\"");
    versao = v < 0 ? QString() : QString::fromUtf8(r.mid(v + 8, r.indexOf('"', v + 8) - v - 8));
    verAplic = ConteudoDaTag(r, "verAplic");
    cStat = ConteudoDaTag(r, "cStat").toInt();
    xMotivo = ConteudoDaTag(r, "xMotivo");
    cUF = ConteudoDaTag(r, "cUF").toInt();
    dhRecbto = ConteudoDaTag(r, "dhRecbto");
    Protocolo = ConteudoDaTag(r, "nProt");
    FPMsg = xMotivo;
    // An answer that names another range or series (meant for another request) says nothing of this
    // one: taken, its file would be kept as this range's voiding.
    const QString ini = ConteudoDaTag(r, "nCTIni"), fin = ConteudoDaTag(r, "nCTFin");
    // The comparison is made when the answer names at least one end of the range; an answer with
    // neither, such as a plain refusal, passes and is judged by its status. Asked for 10 to 20 of
    // series 1, an answer for 10 to 25 or for series 2 is rejected.
    if ((!ini.isEmpty() || !fin.isEmpty())
        && (ini.toInt() != NumeroInicial || fin.toInt() != NumeroFinal || ConteudoDaTag(r, "serie").toInt() != Serie)) {
        // Zeroed before the throw, so that a success code meant for another range does not remain
        // in cStat.
        cStat = 0;
        throw ERIDOzCTeException(QStringLiteral("A resposta da inutilização é da faixa %1 a %2 da série %3, não da pedida (%4 a "
                                                "%5 da série %6): nada dela foi tomado.")
                                     .arg(ini, fin, ConteudoDaTag(r, "serie"))
                                     .arg(NumeroInicial)
                                     .arg(NumeroFinal)
                                     .arg(Serie));
    }
    // Both codes lead to a procInutCTe, made of the signed request and the answer, but only 102
    // makes the method return true. 682 is the case of a range voided before.
    if (cStat == 102 || cStat == 682) {
        XML_procInutCTe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procInutCTe versao=\"" + FPVersaoServico.toLatin1()
            + "\" xmlns=\"" + FPComponente.GetNameSpaceURI().toLatin1() + "\">" + FPDadosMsg.toUtf8()
            + ExtrairElemento(r, "retInutCTe") + "</procInutCTe>";
        TArquivosConfCTe &a = FPConfiguracoesDoc.Arquivos();
        // The folder is divided by CNPJ only when the configuration asks for it; otherwise an
        // empty CNPJ is passed.
        const QString pasta = a.GetPathInu(a.SepararPorCNPJ ? VIRaUtil::OnlyNumber(CNPJ) : QString());
        const QString nome = GerarPrefixoArquivo() + QStringLiteral("-procInutCTe.xml");
        NomeArquivo = QDir(pasta).filePath(nome);
        // the range voided before: its accepted file stays as it is
        const bool guardar = cStat == 102 || !QFile::exists(NomeArquivo);
        // With 102 the file is written even over an existing one; with 682 only when there is none
        // yet. NomeArquivo is set in both cases, also when nothing is written.
        if (a.Salvar && guardar)
            FPComponente.Gravar(nome, QString::fromUtf8(XML_procInutCTe), pasta);
    }
    return cStat == 102;
}

QString TCTeInutilizacao::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Inutilização:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---------------------------------------------------------------------------------------------------

TWebServicesCTe::TWebServicesCTe(RIDOzCTe &AOwner)
    : FOwner(AOwner), FStatusServico(std::make_unique<TCTeStatusServico>(AOwner)),
      FConsulta(std::make_unique<TCTeConsulta>(AOwner)), FEnviar(std::make_unique<TCTeRecepcao>(AOwner)),
      FRetorno(std::make_unique<TCTeRetRecepcao>(AOwner)),
      FEnvEvento(std::make_unique<TCTeEnvEvento>(AOwner)), FDistribuicao(std::make_unique<TCTeDistribuicaoDFe>(AOwner)),
      FConsultaCadastro(std::make_unique<TCTeConsultaCadastro>(AOwner)),
      FInutilizacao(std::make_unique<TCTeInutilizacao>(AOwner))
{
}
// The services are held by unique_ptr and end together with this group, so references to them must
// not be kept any longer than that.
TWebServicesCTe::~TWebServicesCTe() = default;
