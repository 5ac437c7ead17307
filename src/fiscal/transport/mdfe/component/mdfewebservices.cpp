/*
 * Carries out the MDF-e service calls over the framework's web service base. In each class Clear
 * resets the results and names the call, the Definir methods shape the address, the action and the
 * message, and TratarResposta reads the answer and returns whether it counts as success. The
 * answers also change shared objects of the component: protocols go into its loaded manifests and
 * event results into its event. Results stay in the service object after the call, where the send
 * and query methods of the component read them.
 */
#include "fiscal/transport/mdfe/component/mdfewebservices.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/mensagens/mensagensdfe.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "fiscal/transport/mdfe/xml/pmdfeconsultas.h"
#include "platform/ansistring.h"
#include "platform/virautil.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

using namespace mdfe;

namespace {

// Takes the first version attribute of the answer; 8 is the length of the text searched for. Found
// at 10 with its closing quote at 22, it starts at 18 and takes 22 - 10 - 8 = 4 characters, such
// as "3.00".
QString versaoDe(const QByteArray &r)
{
    const qsizetype v = r.indexOf("versao=\"");
    return v < 0 ? QString() : QString::fromUtf8(r.mid(v + 8, r.indexOf('"', v + 8) - v - 8));
}

// Picks the schema for the event's detail. A type without a case gives schErro, so a new event
// type needs its line here before Preparar can check it.
TSchemaMDFe esquemaDoEvento(TpcnTpEvento tipo)
{
    switch (tipo) {
    case teCancelamento: return schevCancMDFe;
    case teEncerramento: return schevEncMDFe;
    case teInclusaoCondutor: return schevIncCondutorMDFe;
    case teInclusaoDFe: return schevInclusaoDFeMDFe;
    case tePagamentoOperacao: return schevPagtoOperMDFe;
    case teConfirmaServMDFe: return schevConfirmaServMDFe;
    case teAlteracaoPagtoServMDFe: return schevAlteracaoPagtoServMDFe;
    default: return schErro;
    }
}

// Put before elements cut out of a larger text, which carry no declaration of their own, when they
// are validated or saved.
const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

} // namespace

TMDFeWebService::TMDFeWebService(RIDOzMDFe &AOwner)
    : TDFeWebServiceDocumento(AOwner, AOwner.Configuracoes(), QStringLiteral("mdfeCabecMsg"), QStringLiteral("mdfeDadosMsg"))
{
}

// Looks up version and address by FPLayout, so a class that changes its layout must do so before
// calling this. The version is written with two decimals, 3 becoming "3.00", as the messages carry
// it.
void TMDFeWebService::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    double versao = 0;
    FPComponente.LerServicoDeParams(FPLayout, versao, FPURL);
    FPVersaoServico = QString::number(versao, 'f', 2);
}

// The service name is joined directly to the base address, and the action adds a slash and the
// operation, giving for the situation query an ending of "MDFeConsulta/mdfeConsultaMDF".
void TMDFeWebService::Servico(const char *AServico, const char *AOperacao)
{
    FPServico = GetUrlWsd() + QLatin1String(AServico);
    FPSoapAction = FPServico + QLatin1Char('/') + QLatin1String(AOperacao);
}

void TMDFeWebService::Definir(TStatusVIRaMDFe AStatus, TLayOutMDFe ALayout, const char *AArqEnv, const char *AArqResp,
                              const char *ANome)
{
    TDFeWebServiceDocumento::Definir(AStatus, ALayout, AArqEnv, AArqResp);
    FPNome = QString::fromUtf8(ANome);
}

// The exception's own text is left out; the message names the service by the name that Definir
// stored.
QString TMDFeWebService::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService ") + FPNome + QStringLiteral(":\r\n- Inativo ou Inoperante tente novamente.");
}

// --- status ------------------------------------------------------------------------------------------

void TMDFeStatusServico::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeStatusServico, LayMDFeStatusServico, "ped-sta", "sta", "Consulta Status serviço");
    LimparStatus(FPConfiguracoes.WebServices().Ambiente(), FPConfiguracoes.WebServices().UFCodigo());
}

void TMDFeStatusServico::DefinirServicoEAction()
{
    Servico("MDFeStatusServico", "mdfeStatusServicoMDF");
}

void TMDFeStatusServico::DefinirDadosMsg()
{
    FPDadosMsg = PedidoStatus(FPVersaoServico, QStringLiteral("xmlns=\"") + FPComponente.GetNameSpaceURI() + QLatin1Char('"'),
                              QStringLiteral("MDFe"), false, FPConfiguracoes.WebServices().Ambiente(),
                              FPConfiguracoes.WebServices().UFCodigo(), [this](TGeradorOpcoes &o) { AjustarOpcoes(o); });
}

bool TMDFeStatusServico::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("mdfeStatusServicoMDFResult"));
    VerificarSemResposta();
    LerStatus(FPRetWS, QStringLiteral("MDFe"));
    FPMsg = xMotivo + (xObs.isEmpty() ? QString() : QStringLiteral("\r\n") + xObs);
    AjustarAguardaConsultaRet(TMed);
    // Only 107 counts as success; other codes return false with the reason in FPMsg.
    return cStat == 107;
}

// --- reception ---------------------------------------------------------------------------------------

void TMDFeRecepcao::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeRecepcao, LayMDFeRecepcao, "env-lot", "rec", "Recepção de MDF-e");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    Recibo.clear();
    TMed = 0;
    Protocolo.clear();
    XMLprotMDFe.clear();
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TMDFeRecepcao::DefinirURL()
{
    TManifestos &lista = FPComponente.Manifestos();
    // refused before any request: the schema of either mode holds one manifest
    if (lista.Count() != 1)
        throw ERIDOzMDFeException(
            QStringLiteral("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: %1")
                .arg(lista.Count()));
    if (lista[0].MDFe().Ide.tpAmb != FPConfiguracoes.WebServices().Ambiente())
        throw ERIDOzMDFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                 "(Configuracoes.WebServices.Ambiente)"));
    // The layout depends on the mode and must be set before the base call, which looks up the
    // address by it.
    FPLayout = Sincrono ? LayMDFeRecepcaoSinc : LayMDFeRecepcao;
    TMDFeWebService::DefinirURL();
}

void TMDFeRecepcao::DefinirServicoEAction()
{
    if (Sincrono)
        Servico("MDFeRecepcaoSinc", "mdfeRecepcao");
    else
        Servico("MDFeRecepcao", "mdfeRecepcaoLote");
}

void TMDFeRecepcao::DefinirDadosMsg()
{
    Manifesto &m = FPComponente.Manifestos()[0];
    // Cuts the element out of the signed bytes, leaving a declaration behind, so that it can stand
    // inside the batch.
    const QByteArray manifesto = ExtrairElemento(m.XMLAssinado(), "MDFe");
    if (Sincrono) {
        // Base64 turns 3 bytes into 4 characters, so the limit is met at 786432 compressed bytes,
        // which give exactly 1048576 characters and still pass; one byte more gives 1048580 and is
        // refused.
        const QByteArray dados = CompactarGzip(manifesto).toBase64();
        // the bound is of the bytes sent
        if (dados.size() > 1024 * 1024)
            throw ERIDOzMDFeException(QStringLiteral("Tamanho do XML de Dados superior a 1024 Kbytes. Tamanho atual: %1 Kbytes")
                                          .arg(dados.size() / 1024));
        FPDadosMsg = QString::fromLatin1(dados);
        return;
    }
    // Only digits are kept: "Lote 12" gives "12", and a value without digits gives "1".
    const QString lote = VIRaUtil::OnlyNumber(Lote).isEmpty() ? QStringLiteral("1") : VIRaUtil::OnlyNumber(Lote);
    // the signed bytes as they are, one per character as the transport sends them
    FPDadosMsg = QStringLiteral("<enviMDFe xmlns=\"") + FPComponente.GetNameSpaceURI() + QStringLiteral("\" versao=\"")
        + FPVersaoServico + QStringLiteral("\"><idLote>") + lote + QStringLiteral("</idLote>")
        + QString::fromUtf8(manifesto) + QStringLiteral("</enviMDFe>");
}

bool TMDFeRecepcao::TratarResposta()
{
    FPRetWS = ExtrairResultado(Sincrono ? QStringLiteral("mdfeRecepcaoResult") : QStringLiteral("mdfeRecepcaoLoteResult"));
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    versao = versaoDe(r);
    bool ok = false;
    tpAmb = StrToTpAmb(ok, ConteudoDaTag(r, "tpAmb"));
    verAplic = ConteudoDaTag(r, "verAplic");
    cUF = ConteudoDaTag(r, "cUF").toInt();
    Recibo = ConteudoDaTag(r, "nRec");
    TMed = ConteudoDaTag(r, "tMed").toInt();
    XMLprotMDFe = ExtrairElemento(r, "protMDFe");
    const int cStatProt = ConteudoDaTag(XMLprotMDFe, "cStat").toInt();
    // The protocol's code, when there is one, wins over the batch's: a batch answered 104 with a
    // protocol of 100 leaves cStat at 100. Without a protocol the code of the batch itself stays.
    // The reason below follows the same choice, so both always speak of the same thing.
    cStat = cStatProt > 0 ? cStatProt : ConteudoDaTag(r, "cStat").toInt();
    xMotivo = cStatProt > 0 ? ConteudoDaTag(XMLprotMDFe, "xMotivo") : ConteudoDaTag(r, "xMotivo");
    Protocolo = ConteudoDaTag(XMLprotMDFe, "nProt");
    FPMsg = xMotivo;
    if (!XMLprotMDFe.isEmpty()) {
        Manifesto &m = FPComponente.Manifestos()[0];
        const QString chaveProt = VIRaUtil::OnlyNumber(ConteudoDaTag(XMLprotMDFe, "chMDFe"));
        // A protocol of another key tells nothing of the manifest sent: neither its authorisation nor
        // a refusal; its entry stays open, to be settled by a query of its own key.
        if (!chaveProt.isEmpty() && chaveProt != m.NumID()) {
            // The object outlives the exception, so the foreign result is wiped first; otherwise a
            // later reader could take it for this manifest's.
            cStat = 0;
            Protocolo.clear();
            XMLprotMDFe.clear();
            throw DURIvOReDedodadur(QStringLiteral("A resposta da SEFAZ ao envio do MDF-e %1 traz o protocolo do MDF-e %2, "
                                                   "que não é deste: nada foi registrado como autorizado. O MDF-e fica "
                                                   "pendente e será consultado antes de qualquer novo envio.")
                                        .arg(m.NumID(), chaveProt));
        }
        // The result is not used: the send asks the manifest's Confirmado, which stays false when
        // the protocol was not taken in.
        m.AnexarProtocolo(XMLprotMDFe);
    }
    // The two modes succeed on different grounds: synchronous needs a processed status, while
    // asynchronous needs only 103, the receipt of the batch.
    return Sincrono ? RIDOzMDFe::cStatProcessado(cStat) : cStat == 103;
}

// --- receipt -----------------------------------------------------------------------------------------

void TMDFeRetRecepcao::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeRetRecepcao, LayMDFeRetRecepcao, "ped-rec", "pro-rec", "Retorno de Recepção de MDF-e");
    cStat = 0;
    xMotivo.clear();
    Protocolo.clear();
    XMLprotMDFe.clear();
}

// Repeats the query while the batch is in process (105) and leaves at the first other code. It
// blocks the calling thread during the waits. An exception from a query ends the loop at once.
bool TMDFeRetRecepcao::Executar()
{
    TWebServicesConf &ws = FPConfiguracoes.WebServices();
    const QString recibo = Recibo;
    Consultas = 0;
    if (ws.AguardarConsultaRet > 0)
        QThread::msleep(ws.AguardarConsultaRet);
    // the first query and then one more for each try while the batch is in process: at most
    // Tentativas + 1 queries with Tentativas waits, never closer than a second apart
    const unsigned intervalo = std::max(ws.IntervaloTentativas(), 1000U);
    bool ok = false;
    // With Tentativas at 5 this makes six queries and five waits; a configured interval of 200 is
    // raised to 1000 ms. Tentativas at 0 still makes one query.
    for (int i = 0; i <= ws.Tentativas(); ++i) {
        // The receipt is put back from the copy before each try, so the repeats ask for the same
        // batch.
        Recibo = recibo;
        ++Consultas;
        ok = TMDFeWebService::Executar();
        if (cStat != 105)
            break;
        // No wait after the last query, since nothing follows it.
        if (i < ws.Tentativas())
            QThread::msleep(intervalo);
    }
    return ok;
}

void TMDFeRetRecepcao::DefinirServicoEAction()
{
    Servico("MDFeRetRecepcao", "mdfeRetRecepcao");
}

void TMDFeRetRecepcao::DefinirDadosMsg()
{
    TConsReciDFe pedido(FPVersaoServico, QStringLiteral("MDFe"),
                        QStringLiteral("xmlns=\"") + FPComponente.GetNameSpaceURI() + QLatin1Char('"'));
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.nRec = Recibo;
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

bool TMDFeRetRecepcao::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("mdfeRetRecepcaoResult"));
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    XMLprotMDFe = ExtrairElemento(r, "protMDFe");
    const int cStatProt = ConteudoDaTag(XMLprotMDFe, "cStat").toInt();
    // As in the reception, the protocol's code replaces the batch's when present, so 105 is seen
    // only while there is no protocol code.
    cStat = cStatProt > 0 ? cStatProt : ConteudoDaTag(r, "cStat").toInt();
    xMotivo = cStatProt > 0 ? ConteudoDaTag(XMLprotMDFe, "xMotivo") : ConteudoDaTag(r, "xMotivo");
    Protocolo = ConteudoDaTag(XMLprotMDFe, "nProt");
    FPMsg = xMotivo;
    // The manifest is found by the key in the protocol, not by its place in the list. When none
    // matches, the protocol stays in the fields here and no manifest changes.
    if (!XMLprotMDFe.isEmpty())
        if (Manifesto *m = FPComponente.Manifestos().PorChave(ConteudoDaTag(XMLprotMDFe, "chMDFe")))
            m->AnexarProtocolo(XMLprotMDFe);
    return RIDOzMDFe::cStatProcessado(cStat);
}

// --- situation ---------------------------------------------------------------------------------------

void TMDFeConsulta::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeConsulta, LayMDFeConsulta, "ped-sit", "sit", "Consulta Situação MDF-e");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    digVal.clear();
    XMLprotMDFe.clear();
    // Without this, an answer with no protocol would keep the true of an earlier query, and
    // ConsultarChave relies on it to record an authorisation.
    Anexado = false;
    ProcEventos.clear();
    ArquivosEventos.clear();
    EventosRecusados.clear();
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TMDFeConsulta::DefinirURL()
{
    // The cleaned key is stored back, because the request, the search for the loaded manifest and
    // ProcEvento all use it. A key that does not come to 44 digits is refused before the request.
    MDFeChave = VIRaUtil::OnlyNumber(MDFeChave);
    if (MDFeChave.size() != 44)
        throw ERIDOzMDFeException(QStringLiteral("Chave do MDF-e inválida: ") + MDFeChave);
    TMDFeWebService::DefinirURL();
}

void TMDFeConsulta::DefinirServicoEAction()
{
    Servico("MDFeConsulta", "mdfeConsultaMDF");
}

void TMDFeConsulta::DefinirDadosMsg()
{
    TConsSitMDFe pedido;
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.Versao = FPVersaoServico;
    pedido.chMDFe = MDFeChave;
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

// Searches the events of the last answer, so it is of use only after Executar. It works with
// ExtrairEventos off too, as the list is filled in either case. AssentarEvento treats an empty
// result as not registered.
QByteArray TMDFeConsulta::ProcEvento(const QString &ATpEvento, int ANSeq, const QString &ADigest) const
{
    return ProcEventoRegistrado(ProcEventos, "eventoMDFe", "chMDFe", MDFeChave, ATpEvento, ANSeq, ADigest);
}

void TMDFeConsulta::GravarEvento(const QByteArray &AProc)
{
    // named by the event's own Id (the answer's Id is its protocol's), in the folder of its issuer
    const QByteArray evento = ExtrairElemento(AProc, "eventoMDFe");
    const qsizetype p = evento.indexOf("Id=\"");
    const QString id = p < 0 ? QString() : QString::fromUtf8(evento.mid(p + 4, evento.indexOf('"', p + 4) - p - 4));
    const QString cnpj = ConteudoDaTag(evento, "CNPJ");
    const QString cpf = ConteudoDaTag(evento, "CPF");
    static const QRegularExpression idValido(QStringLiteral("^ID[0-9]{52,53}$"));
    static const QRegularExpression cnpjValido(QStringLiteral("^[0-9]{14}$"));
    static const QRegularExpression cpfValido(QStringLiteral("^[0-9]{11}$"));
    // The CPF is used only when there is no CNPJ; a malformed CNPJ is not replaced by the CPF but
    // refuses the event.
    const QString doc = cnpj.isEmpty() ? cpf : cnpj;
    const bool docOk = cnpj.isEmpty() ? cpfValido.match(cpf).hasMatch() : cnpjValido.match(cnpj).hasMatch();
    // a name taken from the answer never leaves its folder
    if (!idValido.match(id).hasMatch() || !docOk) {
        // A refused event is noted and skipped, so the others of the answer are still saved;
        // TratarResposta adds the note to the message. The cuts to 80 and 20 characters keep a
        // malformed answer from flooding it.
        EventosRecusados.append(QStringLiteral("Evento recusado (Id \"%1\", emitente \"%2\"): nome de arquivo inválido")
                                    .arg(id.left(80), doc.left(20)));
        return;
    }
    bool ok = false;
    const TpcnTpEvento tipo = StrToTpEventoMDFe(ok, ConteudoDaTag(evento, "tpEvento"));
    TArquivosConfMDFe &a = FPConfiguracoesDoc.Arquivos();
    // The folder must be separated by issuer here whatever the setting says. The setting is shared
    // by the component, so its value is put back on both ways out, also when GetPathEvento throws.
    const bool separar = a.SepararPorCNPJ;
    a.SepararPorCNPJ = true;
    QString pasta;
    try {
        pasta = a.GetPathEvento(tipo, doc);
    } catch (...) {
        a.SepararPorCNPJ = separar;
        throw;
    }
    a.SepararPorCNPJ = separar;
    // Drops the two letters "ID" and keeps the digits as the file name.
    const QString nome = pasta + id.mid(2) + QStringLiteral("-procEventoMDFe.xml");
    // A file is listed only when Gravar reports success.
    if (FPComponente.Gravar(nome, QString::fromLatin1(kDeclaracao + AProc)))
        ArquivosEventos.append(nome);
}

bool TMDFeConsulta::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("mdfeConsultaMDFResult"));
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    versao = versaoDe(r);
    bool ok = false;
    tpAmb = StrToTpAmb(ok, ConteudoDaTag(r, "tpAmb"));
    verAplic = ConteudoDaTag(r, "verAplic");
    // Here the answer's own code is kept, not the protocol's: a cancelled manifest can still bring
    // its authorisation protocol, and the result below must see the cancellation.
    cStat = ConteudoDaTag(r, "cStat").toInt();
    XMotivo = ConteudoDaTag(r, "xMotivo");
    cUF = ConteudoDaTag(r, "cUF").toInt();
    XMLprotMDFe = ExtrairElemento(r, "protMDFe");
    if (!XMLprotMDFe.isEmpty()) {
        Protocolo = ConteudoDaTag(XMLprotMDFe, "nProt");
        digVal = ConteudoDaTag(XMLprotMDFe, "digVal");
    }
    // each procEventoMDFe of the answer comes inside a wrapper of the same name: the one with the namespace
    for (qsizetype p = r.indexOf("<procEventoMDFe xmlns="); p >= 0; p = r.indexOf("<procEventoMDFe xmlns=", p + 1)) {
        const QByteArray proc = ExtrairElemento(r, "procEventoMDFe", p);
        // An element that cannot be cut out whole ends the search; the events found before it are
        // kept.
        if (proc.isEmpty())
            break;
        ProcEventos.append(proc);
        if (ExtrairEventos)
            GravarEvento(proc);
    }
    FPMsg = XMotivo;
    if (Manifesto *m = FPComponente.Manifestos().PorChave(MDFeChave); m && !XMLprotMDFe.isEmpty()) {
        // A manifest already protected under the same protocol number counts as attached and its
        // envelope is not built again. Otherwise AnexarProtocolo compares the digest, so a
        // manifest changed and signed again under the same key is not taken for the authorised
        // one.
        Anexado = m->Protegido() && m->MDFe().procMDFe.nProt == Protocolo ? true : m->AnexarProtocolo(XMLprotMDFe);
        if (!Anexado && RIDOzMDFe::cStatProcessado(ConteudoDaTag(XMLprotMDFe, "cStat").toInt()))
            FPMsg += QStringLiteral("\r\nO protocolo não confere com o DigestValue do manifesto carregado.");
    }
    if (!EventosRecusados.isEmpty())
        FPMsg += QStringLiteral("\r\n") + EventosRecusados.join(QStringLiteral("\r\n"));
    // A cancelled manifest is a successful query too, so true does not mean authorised; callers
    // that need that test the manifest's status.
    return RIDOzMDFe::cStatProcessado(cStat) || RIDOzMDFe::cStatCancelado(cStat) || cStat == 132;
}

// --- event -------------------------------------------------------------------------------------------

void TMDFeEnvEvento::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeEvento, LayMDFeEvento, "ped-eve", "eve", "Evento do MDF-e");
    LimparRetorno();
    ProcEventoMDFe.clear();
}

// Puts the object in the state a direct acceptance would leave, from an event found by query.
// nProt is read from XMLRetorno, so LerRetorno has to run first.
void TMDFeEnvEvento::Assentar(const QByteArray &AProcEvento)
{
    ProcEventoMDFe = AProcEvento;
    LerRetorno(AProcEvento, "retEventoMDFe");
    nProt = ConteudoDaTag(XMLRetorno, "nProt");
}

// Generates, signs and validates the event without sending it, so that its Id and digest are known
// to the journal before the request. It throws on the first failure, and only a complete pass
// marks the event as prepared.
void TMDFeEnvEvento::Preparar()
{
    TEventoMDFe &ev = FPComponente.EventoMDFe();
    if (ev.Evento.Count() != 1)
        throw ERIDOzMDFeException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: %1")
                                      .arg(ev.Evento.Count()));
    // This may run before DefinirURL, which otherwise sets the version, so an empty one is fetched
    // here.
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPComponente.LerVersaoDeParams(LayMDFeEvento);
    ev.Versao = FPVersaoServico;
    ev.idLote = idLote;
    ev.TimeZoneConf() = FPConfiguracoes.WebServices().TimeZoneConf();
    AjustarOpcoes(ev.Gerador().Opcoes());
    if (!ev.GerarXML())
        throw ERIDOzMDFeException(QStringLiteral("Falha ao gerar o evento:\r\n")
                                  + ev.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n")));
    TInfEvento &inf = ev.Evento.Items(0)->InfEvento;
    Id = inf.Id;
    XMLAssinado = FPDFeOwner.SSL()
                      .Assinar(AnsiString(ev.Gerador().ArquivoFormatoXML().toUtf8()), QStringLiteral("eventoMDFe"),
                               QStringLiteral("infEvento"))
                      .bytes();
    // Read from the signed text, since it exists only after signing; it later tells this event
    // from another with the same key, type and sequence.
    Digest = ConteudoDaTag(XMLAssinado, "DigestValue");
    const QByteArray evento = ExtrairElemento(XMLAssinado, "eventoMDFe");
    const double versao = FPVersaoServico.toDouble();
    QString erro;
    // the envelope first, then its detail against the schema of its own kind
    if (!FPDFeOwner.SSL().Validar(AnsiString(kDeclaracao + evento), FPComponente.GerarNomeArqSchema(LayMDFeEvento, versao), erro))
        throw ERIDOzMDFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + Id + QStringLiteral("\r\n") + erro);
    const QByteArray det = ExtrairElemento(evento, "detEvento");
    const qsizetype a = det.indexOf('>') + 1;
    const qsizetype f = det.lastIndexOf("</detEvento>");
    // Keeps what lies inside detEvento. The added 1 makes a missing ">" give 0, which fails the
    // test, and an empty or unclosed element gives an empty detail, refused below.
    QByteArray detalhe = a > 0 && f > a ? det.mid(a, f - a).trimmed() : QByteArray();
    const qsizetype fimNome = detalhe.indexOf('>');
    const qsizetype espaco = detalhe.indexOf(' ');
    // The namespace goes in at the end of the element's name: at the first space if it lies within
    // the opening tag, else at the ">". For "<evEncMDFe>" there is no space in the tag, so it is
    // inserted at 10. Cut out of its parent, the detail no longer inherits the namespace, and the
    // schema check needs it.
    const qsizetype corte = espaco > 0 && espaco < fimNome ? espaco : fimNome;
    if (corte > 0)
        detalhe.insert(corte, " xmlns=\"" + FPComponente.GetNameSpaceURI().toLatin1() + "\"");
    const QString arq = FPComponente.GerarNomeArqSchemaEvento(esquemaDoEvento(inf.tpEvento), versao);
    if (detalhe.isEmpty() || !FPDFeOwner.SSL().Validar(AnsiString(kDeclaracao + detalhe), arq, erro))
        throw ERIDOzMDFeException(QStringLiteral("Falha na validação do detalhe do Evento: ") + Id + QStringLiteral("\r\n") + erro);
    FPreparado = true;
}

void TMDFeEnvEvento::DefinirURL()
{
    FPLayout = LayMDFeEvento;
    TMDFeWebService::DefinirURL();
}

void TMDFeEnvEvento::DefinirServicoEAction()
{
    Servico("MDFeRecepcaoEvento", "mdfeRecepcaoEvento");
}

void TMDFeEnvEvento::DefinirDadosMsg()
{
    // When Preparar has already run, its signed bytes are used as they are, so the digest in the
    // journal is that of the event sent. The mark is cleared at once, and a later send prepares
    // afresh.
    if (!FPreparado)
        Preparar();
    FPreparado = false;
    FPDadosMsg = QString::fromUtf8(ExtrairElemento(XMLAssinado, "eventoMDFe"));
}

bool TMDFeEnvEvento::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("mdfeRecepcaoEventoResult"));
    VerificarSemResposta();
    LerRetorno(FPRetWS.toUtf8(), "retEventoMDFe");
    nProt = ConteudoDaTag(XMLRetorno, "nProt");
    FPMsg = xMotivo;
    TEventoMDFe &ev = FPComponente.EventoMDFe();
    // An answer that names another manifest, event type or sequence (one meant for another request)
    // says nothing of this event: its fate is unknown, and the event's journal entry stays open to be
    // settled by a query of its key, never by this answer. A refusal that names nothing is its own.
    if (ev.Evento.Count() > 0) {
        const TInfEvento &inf = ev.Evento.Items(0)->InfEvento;
        const QString chave = ConteudoDaTag(XMLRetorno, "chMDFe"), tipo = ConteudoDaTag(XMLRetorno, "tpEvento"),
                      seq = ConteudoDaTag(XMLRetorno, "nSeqEvento");
        const bool nomeia = !chave.isEmpty() || !tipo.isEmpty() || !seq.isEmpty();
        // Key and sequence are compared by value, so punctuation in the key or leading zeros such
        // as "001" for 1 make no difference.
        const bool deste = VIRaUtil::OnlyNumber(chave) == VIRaUtil::OnlyNumber(inf.chMDFe) && tipo == inf.TipoEvento()
            && seq.toInt() == inf.nSeqEvento;
        // An acceptance (135 or 136) must name this event in full, so one with blank fields is
        // turned away too.
        if ((nomeia || cStat == 135 || cStat == 136) && !deste) {
            const QString motivo = QStringLiteral("A resposta da SEFAZ não é deste evento (chave %1, evento %2, sequência %3): "
                                                  "a situação do MDF-e será consultada.")
                                       .arg(chave, tipo, seq);
            // Clears the codes before throwing, so a 135 meant for another event is not left to be
            // read as this one's.
            LimparRetorno();
            throw ERIDOzMDFeException(motivo);
        }
    }
    TRetEventoMDFe r;
    r.Leitor().SetArquivo(QString::fromUtf8(XMLRetorno));
    r.LerXml();
    // The answer is parsed again to fill the event item's own result fields, for callers that look
    // at the event and not at the service.
    if (ev.Evento.Count() > 0 && r.retEvento.Count() > 0)
        ev.Evento.Items(0)->RetInfEvento.Assign(r.retEvento.Items(0)->RetInfEvento);
    const bool aceito = cStat == 135 || cStat == 136;
    // The envelope is built only on acceptance; EnviarEvento requires it to be non-empty along
    // with the code.
    if (aceito)
        ProcEventoMDFe = MontarProcEvento("procEventoMDFe", "eventoMDFe", FPComponente.GetNameSpaceURI(), FPVersaoServico);
    return aceito;
}

// --- not closed --------------------------------------------------------------------------------------

void TMDFeConsNaoEnc::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeConsulta, LayMDFeConsNaoEnc, "ped-cons", "cons", "Consulta MDF-e não Encerrados");
    cStat = 0;
    xMotivo.clear();
    Chaves.clear();
    Protocolos.clear();
}

void TMDFeConsNaoEnc::DefinirServicoEAction()
{
    Servico("MDFeConsNaoEnc", "mdfeConsNaoEnc");
}

void TMDFeConsNaoEnc::DefinirDadosMsg()
{
    TConsMDFeNaoEnc pedido;
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.Versao = FPVersaoServico;
    // Punctuation in the number is dropped before it goes into the request.
    pedido.CNPJCPF = VIRaUtil::OnlyNumber(CNPJCPF);
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

bool TMDFeConsNaoEnc::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("mdfeConsNaoEncResult"));
    VerificarSemResposta();
    TRetConsMDFeNaoEnc r;
    r.Leitor().SetArquivo(FPRetWS);
    r.LerXml();
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    // Both lists grow together, so the same index gives a key and its protocol, even when the
    // protocol is empty.
    for (int i = 0; i < r.InfMDFe.Count(); ++i) {
        Chaves.append(r.InfMDFe[i]->chMDFe);
        Protocolos.append(r.InfMDFe[i]->nProt);
    }
    FPMsg = xMotivo;
    // The result rests on the code alone, so Chaves can be empty when this returns true.
    return cStat == 111 || cStat == 112;
}

// --- distribution ------------------------------------------------------------------------------------

void TMDFeDistDFeInt::Clear()
{
    TMDFeWebService::Clear();
    Definir(stMDFeDistDFeInt, LayMDFeDistDFeInt, "con-dist-dfe", "dist-dfe", "Distribuição de DF-e de Interesse do MDF-e");
    LimparRetorno();
}

void TMDFeDistDFeInt::DefinirURL()
{
    FPLayout = LayMDFeDistDFeInt;
    TMDFeWebService::DefinirURL();
}

void TMDFeDistDFeInt::DefinirServicoEAction()
{
    Servico("MDFeDistribuicaoDFe", "mdfeDistDFeInteresse");
}

void TMDFeDistDFeInt::DefinirDadosMsg()
{
    static const TPedidoDistribuicao pedido{"chMDFe", "consChMDFe", "", false, false};
    QStringList alertas;
    // A request that cannot be generated stops here with its alerts, before anything is sent.
    if (!GerarPedido(pedido, FPVersaoServico, FPComponente.GetNameSpaceURI(), FPConfiguracoes.WebServices().Ambiente(), 0,
                     chMDFe, [this](TGeradorOpcoes &o) { AjustarOpcoes(o); }, FPDadosMsg, alertas))
        throw ERIDOzMDFeException(QStringLiteral("Falha ao gerar o pedido de distribuição:\r\n")
                                  + alertas.join(QStringLiteral("\r\n")));
}

bool TMDFeDistDFeInt::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("mdfeDistDFeInteresseResult"));
    VerificarSemResposta();
    // The shared reader fills the result fields and gives the verdict; FPMsg is set after it
    // because it copies the reason just read.
    const bool ok = LerRetorno(FPRetWS);
    FPMsg = xMotivo;
    return ok;
}

// ---------------------------------------------------------------------------------------------------

TWebServicesMDFe::TWebServicesMDFe(RIDOzMDFe &AOwner)
    : FStatusServico(std::make_unique<TMDFeStatusServico>(AOwner)), FEnviar(std::make_unique<TMDFeRecepcao>(AOwner)),
      FRetorno(std::make_unique<TMDFeRetRecepcao>(AOwner)), FConsulta(std::make_unique<TMDFeConsulta>(AOwner)),
      FEnvEvento(std::make_unique<TMDFeEnvEvento>(AOwner)), FConsNaoEnc(std::make_unique<TMDFeConsNaoEnc>(AOwner)),
      FDistribuicao(std::make_unique<TMDFeDistDFeInt>(AOwner))
{
}
TWebServicesMDFe::~TWebServicesMDFe() = default;
