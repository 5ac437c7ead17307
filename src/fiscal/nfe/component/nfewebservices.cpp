/*
 * Talks to the NF-e web services: service status, sending a batch, polling and looking up a
 * receipt, and querying one note by its key. Each service supplies the same steps: resolve the
 * address, name the SOAP service and action, build the request, and read the answer into its own
 * fields. The later steps read FPLayout, FPServico, FSoapActionTabela and FPVersaoServico, so the
 * address must be resolved first. Protocols that come back are put on the notes in FNotas, which
 * are found by access key and not by position.
 */
#include "fiscal/nfe/component/nfewebservices.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/virautil.h"

#include <QDateTime>
#include <QThread>


#include <chrono>
#include <thread>

namespace {

QString versaoTextoNFe(double v)
{
    return QString::number(v, 'f', 2);
}

QString dataBR(const TDateTime &d)
{
    return d.isZero() ? QString() : d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Character references of a payload back to characters, only for an answer that arrives escaped inside
// its result element: a payload that is already XML keeps its references (a text holding "&amp;" or
// "&lt;" would otherwise become malformed and fail its signature).
QString decodificar(const QString &s)
{
    if (s.startsWith(QLatin1Char('<')) || !s.contains(QLatin1String("&lt;")))
        return s;
    QString r = s;
    r.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    r.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    r.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    r.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand must come last. "&amp;lt;" stands for the text "&lt;"; replacing "&amp;" first
    // would let a later step turn it into "<" and damage the payload.
    r.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

TNFeWebService::TNFeWebService(RIDOzNFe &AOwner)
    : TDFeWebService(AOwner), FPNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes())
{
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPEnviou = false;
    // Turns the client certificate on again for the connection, so that a choice made for an
    // earlier request does not carry over to this one.
    FPDFeOwner.SSL().SetUseCertificateHTTP(true);
}

void TNFeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    // Saved after the base has set it and before it is changed, because FinalizarServico puts this
    // value back. From 4.00 on no header element is sent.
    FOldHeaderElement = FPHeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF >= ve400)
        FPHeaderElement.clear();
    FPNFe.SetStatus(FPStatus);
}

void TNFeWebService::LerURL(TpcnModeloDF AModelo, int AUFCodigo, TpcnVersaoDF AVersao)
{
    // FPLayout must already be set, since it selects the table entry. All results are emptied
    // first, so nothing of an earlier lookup is left when an entry is missing.
    double versao = VersaoDFToDbl(AVersao);
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    QString acao;
    FPNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, acao, ModeloDFToPrefixo(AModelo),
                             FPNFe.UFServico(AUFCodigo));
    // Kept apart from FPSoapAction because DefinirServicoEAction still decides between the table's
    // action and one built from the service name.
    FSoapActionTabela = acao;
    FPVersaoServico = versaoTextoNFe(versao);
}

void TNFeWebService::DefinirURL()
{
    // Default for services that follow the configuration. Those that depend on the loaded notes or
    // on a key override it with the model, state and version found there.
    LerURL(FPConfiguracoesNFe.Geral().ModeloDF(), FPConfiguracoes.WebServices().UFCodigo(),
           FPConfiguracoesNFe.Geral().VersaoDF);
}

QString TNFeWebService::GerarVersaoDadosSoap()
{
    // Looks the version up only when DefinirURL has not already set it.
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPNFe.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::EnviarDados()
{
    // FPEnviou tells a failure before sending from one after it: it stays false while the
    // certificate is checked, so an exception with it false means that no data has left.
    FPEnviou = false;
    // The certificate check of the base raises before anything leaves.
    TCertificadosConf &cert = FPConfiguracoes.Certificados();
    // The expiry date is checked only when a certificate is configured, by serial number, by
    // content or by file, and the check is switched on.
    if ((!cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty())
        && cert.VerificarValidade) {
        const TDateTime vencimento = FPDFeOwner.SSL().CertDataVenc();
        if (TDateTime::now() > vencimento)
            throw DURIvOReDedodadur(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                    + vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Set before the base call and not after it: if the transmission fails halfway, the request
    // may already have reached the service and has to count as sent.
    FPEnviou = true;
    TDFeWebService::EnviarDados();
}

void TNFeWebService::FinalizarServico()
{
    // Undoes what InicializarServico changed, so that the next request starts from the original
    // header element and an idle component.
    FPHeaderElement = FOldHeaderElement;
    FPNFe.SetStatus(stIdle);
}

QString TNFeWebService::ExtrairResultado(const QStringList &AElementos) const
{
    const QString &r = FPRetornoWS;
    // The names are tried in the order given, and the first one with a complete, non-empty element
    // wins. A missing, self-closing or unclosed element moves on to the next name.
    for (const QString &el : AElementos) {
        qsizetype p = r.indexOf(QLatin1Char('<') + el);
        while (p >= 0) {
            // The name must end here, or a search for "nfeResultMsg" would stop at
            // "nfeResultMsgZip" and then look for the wrong closing tag.
            const QChar c = p + 1 + el.size() < r.size() ? r[p + 1 + el.size()] : QChar();
            if (c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('/'))
                break;
            p = r.indexOf(QLatin1Char('<') + el, p + 1);
        }
        if (p < 0)
            continue;
        const qsizetype gt = r.indexOf(QLatin1Char('>'), p);
        if (gt < 0 || r[gt - 1] == QLatin1Char('/'))
            continue;
        const qsizetype f = r.indexOf(QStringLiteral("</") + el + QLatin1Char('>'), gt);
        if (f < 0)
            continue;
        // the payload arrives as UTF-8 bytes, one per character
        return decodificar(AnsiString::fromRawChars(r.mid(gt + 1, f - gt - 1)).toText().trimmed());
    }
    // Empty means that no result element was found; the callers run VerificarSemResposta before
    // they parse the text.
    return QString();
}

TpcnModeloDF TNFeWebService::ModeloDFe(const QString &AChave) const
{
    // The model inside the key goes before the configured one, so an NFC-e key is handled as NFC-e
    // in a component set to NF-e. An empty key, or one with another model, falls back to the
    // configuration.
    const QString k = AChave.trimmed();
    if (!k.isEmpty()) {
        const QString m = ExtrairModeloChaveAcesso(k);
        if (m == QLatin1String("55"))
            return moNFe;
        if (m == QLatin1String("65"))
            return moNFCe;
    }
    return FPConfiguracoesNFe.Geral().ModeloDF();
}

// --- status ------------------------------------------------------------------------------------------

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeStatusServico;
    FPLayout = LayNfeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    LimparStatus(FPConfiguracoes.WebServices().Ambiente(), FPConfiguracoes.WebServices().UFCodigo());
}

void TNFeStatusServico::DefinirServicoEAction()
{
    if (FPConfiguracoesNFe.Geral().VersaoDF < ve400) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeStatusServico2");
        FPSoapAction = FPServico;
        return;
    }
    // From 4.00 the table's service and action count only as a pair: when either is missing, both
    // are built here, so that a name from the table is never combined with a constructed action.
    if (FPServico.isEmpty() || FSoapActionTabela.isEmpty()) {
        FPServico = GetUrlWsd() + QStringLiteral("NFeStatusServico4");
        FPSoapAction = FPServico + QStringLiteral("/nfeStatusServicoNF");
    } else
        FPSoapAction = FSoapActionTabela;
}

void TNFeStatusServico::DefinirDadosMsg()
{
    FPDadosMsg = PedidoStatus(FPVersaoServico, NAME_SPACE_NFE(), QString(), true, FPConfiguracoes.WebServices().Ambiente(),
                              FPConfiguracoes.WebServices().UFCodigo(), [this](TGeradorOpcoes &o) { AjustarOpcoes(o); });
}

bool TNFeStatusServico::TratarResposta()
{
    FPRetWS = ExtrairResultado({QStringLiteral("nfeStatusServicoNF2Result"), QStringLiteral("NfeStatusServicoNFResult"),
                                QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    TRetConsStatServ r{QString()};
    r.Leitor().SetArquivo(FPRetWS);
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    // The shared virtual authority stamps its answers an hour ahead outside daylight-saving time.
    const QString hostSVRS = QStringLiteral("svrs.rs.gov.br");
    if (FPURL.contains(hostSVRS, Qt::CaseInsensitive) && !dhRecbto.isZero()) {
        // a stamp that states its offset is compared as a moment, else as the wall clock of the state
        const qint64 difMs = dhRecbto.hasOffset()
            ? dhRecbto.toMoment().toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()
            : dhRecbto.msecs() - DataHoraTimeZoneModoDeteccao(FPDFeOwner).msecs();
        // The 50-minute limit separates a stamp an hour ahead from ordinary clock differences: 60
        // minutes ahead loses one hour, 5 minutes ahead stays as it is. Stamps that fall in the
        // state's daylight-saving time are left alone.
        if (std::llabs(difMs) > 50LL * 60 * 1000
            && !IsHorarioDeVerao(CodigoParaUF(FPConfiguracoes.WebServices().UFCodigo()), dhRecbto))
            dhRecbto = dhRecbto.addMSecs(-3600LL * 1000);
    }
    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    FPMsg = xMotivo + QStringLiteral("\r\n") + xObs;
    // The average time comes in seconds and the setting is in milliseconds: 2 becomes 2000. This
    // changes the shared configuration, so the first wait in TNFeRetRecepcao::Executar follows it
    // from then on.
    if (FPConfiguracoes.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoes.WebServices().AguardarConsultaRet = static_cast<unsigned>(TMed * 1000);
    // Only status 107 counts as success; any other leaves its code and reason in the fields for
    // the caller to read.
    return cStat == 107;
}

QString TNFeStatusServico::GerarMsgLog()
{
    return MsgLogStatus();
}

QString TNFeStatusServico::GerarMsgErro(const std::exception &)
{
    return MsgErroStatusServico();
}

// --- batch reception -------------------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(RIDOzNFe &AOwner, TNotasFiscais &ANotas) : TNFeWebService(AOwner), FNotas(ANotas)
{
    // Qualified because a virtual call made in a constructor does not reach a derived class; the
    // name states which version runs.
    TNFeRecepcao::Clear();
}

void TNFeRecepcao::Clear()
{
    // The base is cleared first, then this service's own identity and results are set. Lote,
    // Sincrono and Zipado are not touched here, so the caller's choices for the send remain.
    TNFeWebService::Clear();
    FPStatus = stNFeRecepcao;
    FPLayout = LayNfeRecepcao;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("rec");
    versao.clear();
    TMed = 0;
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    Recibo.clear();
    dhRecbto = TDateTime();
    Protocolo.clear();
    TpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
    FRetSinc = std::make_unique<TRetConsSitNFe>();
    FRetAsync = std::make_unique<TretEnvNFe>();
    FTamanho = 0;
}

bool TNFeRecepcao::Assincrono() const
{
    // Decides which parser TratarResposta uses and which text GerarMsgLog writes. NF-e below 3.10
    // counts as asynchronous whatever Sincrono says.
    return (FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && VersaoDF < ve310) || !Sincrono;
}

void TNFeRecepcao::InicializarServico()
{
    const int n = FNotas.Count();
    if (FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe) {
        // NFC-e goes out synchronously and one at a time, so the caller's setting is overridden
        // here, before Assincrono is consulted.
        Sincrono = true;
        if (n > 1)
            FPNFe.Falhar(QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. "
                                        "Quantidade atual: ")
                         + QString::number(n));
    } else if (n > 50)
        FPNFe.Falhar(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                                    "Quantidade atual: ")
                     + QString::number(n));
    // The first note's layout decides, not the configuration, so a 3.10 note is sent as 3.10 even
    // when 4.00 is configured. The later steps all read this VersaoDF.
    VersaoDF = n > 0 ? VersaoDFDeNumero(FNotas[0].NFe().infNFe.Versao()) : FPConfiguracoesNFe.Geral().VersaoDF;
    TNFeWebService::InicializarServico();
    // Must follow the base call, which saves the old header element and chooses one by the
    // configured version; here the choice is made again by the version of the notes.
    FPHeaderElement = VersaoDF >= ve400 ? QString() : QStringLiteral("nfeCabecMsg");
}

void TNFeRecepcao::DefinirURL()
{
    TpcnModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    int uf = FPConfiguracoes.WebServices().UFCodigo();
    // The first note stands for the batch, so all notes in it must share model, state and
    // environment.
    if (FNotas.Count() > 0) {
        const TNFe &n = FNotas[0].NFe();
        modelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
        uf = n.Ide.cUF;
        // Stops the send before any address is looked up, so that a note issued for one
        // environment is not delivered to the other.
        if (n.Ide.tpAmb != FPConfiguracoes.WebServices().Ambiente())
            throw ERIDOzNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                    "(Configuracoes.WebServices.Ambiente)"));
    }
    // The layout has to be chosen before LerURL, which uses it to find the address.
    FPLayout = EhAutorizacao(VersaoDF, modelo, uf) ? LayNfeAutorizacao : LayNfeRecepcao;
    LerURL(modelo, uf, VersaoDF);
}

void TNFeRecepcao::DefinirServicoEAction()
{
    if (FPLayout == LayNfeRecepcao) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeRecepcao2");
        FPSoapAction = FPServico;
    } else if (VersaoDF < ve400) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeAutorizacao");
        FPSoapAction = FPServico;
    } else if (FPServico.isEmpty() || FSoapActionTabela.isEmpty()) {
        FPServico = GetUrlWsd() + QStringLiteral("NFeAutorizacao4");
        FPSoapAction = FPServico + QStringLiteral("/nfeAutorizacaoLote");
    } else
        FPSoapAction = FSoapActionTabela;
    // Runs after the action has been chosen, since the suffix is appended to it. The body element
    // is set in both branches, so a plain send after a compressed one does not keep the compressed
    // name.
    if (Zipado) {
        FPSoapAction += VersaoDF >= ve400 ? QStringLiteral("ZIP") : QStringLiteral("LoteZip");
        FPBodyElement = QStringLiteral("nfeDadosMsgZip");
    } else
        FPBodyElement = QStringLiteral("nfeDadosMsg");
}

void TNFeRecepcao::DefinirDadosMsg()
{
    QByteArray indSinc;
    // The synchronous flag is left out only for an NF-e below 3.10 on the older reception layout.
    if (FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || VersaoDF >= ve310)
        indSinc = Sincrono ? "<indSinc>1</indSinc>" : "<indSinc>0</indSinc>";
    QByteArray notas;
    // Each signed NFe is cut out and joined as bytes, without parsing and writing it again, so the
    // signatures still match.
    for (int i = 0; i < FNotas.Count(); ++i)
        notas += ExtrairElementoNFe(FNotas[i].XMLAssinado());
    QByteArray pedido = "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + FPVersaoServico.toLatin1()
        + "\"><idLote>" + Lote.trimmed().toUtf8() + "</idLote>" + indSinc + notas + "</enviNFe>";
    if (Zipado)
        pedido = CompactarGzip("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + pedido).toBase64();
    // The limit counts the bytes that leave, not the characters.
    FTamanho = pedido.size();
    // For a compressed batch this is the size after compression and Base64. Exactly 512000 bytes
    // still passes; 600000 is refused and reported as 585 Kbytes, because the division drops the
    // fraction.
    if (FTamanho > 512000)
        throw ERIDOzNFeException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")
                                 + QString::number(FTamanho / 1024) + QStringLiteral(" Kbytes"));
    FPDadosMsg = QString::fromLatin1(pedido); // UTF-8 bytes, one per character
    // A receipt left from an earlier send would otherwise be returned by GerarPrefixoArquivo as
    // the file prefix of this one.
    Recibo.clear();
}

bool TNFeRecepcao::TratarResposta()
{
    FPRetWS = ExtrairResultado({QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                                QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                                QStringLiteral("nfeResultMsgZip"), QStringLiteral("nfeRecepcaoLote2Result")});
    VerificarSemResposta();
    // An asynchronous answer brings only a receipt: no note is settled here, and the protocols
    // come later through the receipt query. Success therefore means status 103.
    if (Assincrono()) {
        FRetAsync->Leitor().SetArquivo(FPRetWS);
        FRetAsync->LerXml();
        versao = FRetAsync->versao;
        TpAmb = FRetAsync->tpAmb;
        verAplic = FRetAsync->verAplic;
        cStat = FRetAsync->cStat;
        xMotivo = FRetAsync->xMotivo;
        dhRecbto = FRetAsync->infRec().dhRecbto;
        TMed = FRetAsync->infRec().tMed;
        cUF = FRetAsync->cUF;
        FPMsg = xMotivo;
        Recibo = FRetAsync->infRec().nRec.trimmed();
        return cStat == 103;
    }

    QString texto = FPRetWS;
    // The synchronous answer is read by the parser of the single-note query, which expects
    // retConsSitNFe as the element name, so whichever of the two possible names arrived is
    // replaced by it.
    if (texto.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    else
        texto.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    FRetSinc->Leitor().SetArquivo(texto);
    FRetSinc->LerXml();
    TProcNFe &prot = FRetSinc->protNFe();
    versao = FRetSinc->versao;
    TpAmb = FRetSinc->tpAmb;
    verAplic = FRetSinc->verAplic;
    Recibo = FRetSinc->nRec.trimmed();
    cUF = FRetSinc->cUF;
    dhRecbto = FRetSinc->dhRecbto;
    // The protocol's status and reason describe the note itself and replace those of the batch
    // when present: batch status 104 with protocol status 100 is reported as 100.
    cStat = prot.cStat > 0 ? prot.cStat : FRetSinc->cStat;
    xMotivo = !prot.xMotivo.isEmpty() ? prot.xMotivo : FRetSinc->xMotivo;
    FPMsg = xMotivo;
    // A batch received (103) with a receipt is polled by Envia: its document may be authorised.
    if (FRetSinc->cStat == 103 && !Recibo.isEmpty()) {
        // Set again because the assignment above may have taken the status of a protocol.
        // Returning here also skips the protocol checks, which do not apply while the batch is
        // waiting.
        cStat = 103;
        return true;
    }
    // A protocol that names a key this send did not carry says nothing of the notes sent, neither
    // their authorisation nor a refusal: the send is settled by one query of each of its keys.
    if (const QString outra = VIRaUtil::OnlyNumber(prot.chNFe); !outra.isEmpty() && !FNotas.PorChave(outra)) {
        // The status and reason belong to the other note. They are emptied before raising, so that
        // code handling the exception cannot read them as the result of this send.
        cStat = 0;
        xMotivo.clear();
        FPMsg.clear();
        throw DURIvOReDedodadur(QStringLiteral("A resposta da SEFAZ ao envio traz o protocolo da NF-e %1, que não foi "
                                               "enviada aqui: nada foi registrado como autorizado por ela.")
                                    .arg(outra));
    }
    // Both levels must agree: the batch processed (104) and the protocol's own status in the set
    // of CstatProcessado. That set is wider than 100 and also holds, for example, 110 and 301, so
    // true means settled with a protocol.
    const bool ok = FRetSinc->cStat == 104 && CstatProcessado(prot.cStat);
    if (!ok)
        return false;
    Protocolo = prot.nProt;
    // The environment is taken from the enclosing answer and must be in place before the protocol
    // is attached to the note.
    prot.tpAmb = FRetSinc->tpAmb;
    if (NotaFiscal *n = FNotas.PorChave(prot.chNFe))
        n->AnexarProtocolo(prot, FRetSinc->XMLprotNFe.toUtf8(), FPVersaoServico);
    return true;
}

QString TNFeRecepcao::GerarMsgLog()
{
    if (!Assincrono())
        return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                              "Status Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(versao, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CodigoParaUF(cUF),
                 dataBR(dhRecbto), FRetSinc ? FRetSinc->protNFe().chNFe : QString());
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CodigoParaUF(cUF), Recibo,
             dataBR(dhRecbto), QString::number(TMed));
}

QString TNFeRecepcao::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Retorno Recepção:\r\n- Inativo ou Inoperante tente novamente.");
}

QString TNFeRecepcao::GerarPrefixoArquivo()
{
    // Also selects the response file's name: "pro-rec" for a synchronous send with a receipt,
    // "pro-lot" without one, while an asynchronous send keeps the "rec" set by Clear.
    if (Sincrono && !Recibo.isEmpty()) {
        FPArqResp = QStringLiteral("pro-rec");
        return Recibo;
    }
    if (Sincrono)
        FPArqResp = QStringLiteral("pro-lot");
    return Lote.trimmed();
}

// --- receipt queries ------------------------------------------------------------------------------

TNFeServicoRecibo::TNFeServicoRecibo(RIDOzNFe &AOwner, TNotasFiscais &ANotas) : TNFeWebService(AOwner), FNotas(ANotas)
{
    // Created here because the derived Clear, called from the derived constructor, already reads
    // FRet.
    FRet = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeServicoRecibo::Clear()
{
    // Neither Recibo nor FRet is reset: the receipt number is the caller's input, and the derived
    // classes replace the answer themselves once they are done with the old one.
    TNFeWebService::Clear();
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    xMsg.clear();
    cMsg = 0;
    TpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TNFeServicoRecibo::DefinirServicoEAction()
{
    // The layout chosen by DefinirURL separates the old receipt service from the authorisation
    // one, and VersaoDF then separates the fixed names from those of the table.
    if (FPLayout == LayNfeRetRecepcao) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeRetRecepcao2");
        FPSoapAction = FPServico;
    } else if (VersaoDF < ve400) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeRetAutorizacao");
        FPSoapAction = FPServico;
    } else if (FPServico.isEmpty() || FSoapActionTabela.isEmpty()) {
        FPServico = GetUrlWsd() + QStringLiteral("NFeRetAutorizacao4");
        FPSoapAction = FPServico + QStringLiteral("/nfeRetAutorizacaoLote");
    } else
        FPSoapAction = FSoapActionTabela;
}

void TNFeServicoRecibo::DefinirDadosMsg()
{
    TConsReciDFe pedido(FPVersaoServico, QStringLiteral("NFe"), NAME_SPACE_NFE());
    AjustarOpcoes(pedido.Gerador().Opcoes());
    // TpAmb and Recibo must be set before this step; the version is the one resolved together with
    // the address.
    pedido.tpAmb = TpAmb;
    pedido.nRec = Recibo;
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

int TNFeServicoRecibo::LerResposta()
{
    // Shared by the polling and the single query, which differ only in the status they return true
    // for. It copies the batch-level answer; the notes are not touched, and their protocols stay
    // in FRet.
    FPRetWS = ExtrairResultado({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                                QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    VerificarSemResposta();
    FRet->Leitor().SetArquivo(FPRetWS);
    FRet->LerXML();
    versao = FRet->versao;
    TpAmb = FRet->tpAmb;
    verAplic = FRet->verAplic;
    cStat = FRet->cStat;
    cUF = FRet->cUF;
    xMotivo = FRet->xMotivo;
    cMsg = FRet->cMsg;
    xMsg = FRet->xMsg;
    FPMsg = xMotivo;
    return cStat;
}

// --- receipt polling -------------------------------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(RIDOzNFe &AOwner, TNotasFiscais &ANotas) : TNFeServicoRecibo(AOwner, ANotas)
{
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear()
{
    TNFeServicoRecibo::Clear();
    FPStatus = stNFeRetRecepcao;
    FPLayout = LayNfeRetRecepcao;
    // the protocols the previous answer attached leave their documents
    for (int i = 0; i < FRet->ProtDFe().Count(); ++i)
        if (NotaFiscal *n = FNotas.PorChave(FRet->ProtDFe()[i].chDFe))
            n->LimparProtocolo();
    // Replaced only after the loop has read the old answer. On the first call, from the
    // constructor, that answer is still empty and the loop does nothing.
    FRet = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRetRecepcao::DefinirURL()
{
    TpcnModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    int uf = FPConfiguracoes.WebServices().UFCodigo();
    // The configured version serves when no note is loaded; otherwise the first note's version
    // replaces it, so that the receipt is asked for at the same kind of service that took the
    // batch.
    VersaoDF = FPConfiguracoesNFe.Geral().VersaoDF;
    if (FNotas.Count() > 0) {
        const TNFe &n = FNotas[0].NFe();
        modelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
        uf = n.Ide.cUF;
        VersaoDF = VersaoDFDeNumero(n.infNFe.Versao());
        if (n.Ide.tpAmb != FPConfiguracoes.WebServices().Ambiente())
            throw ERIDOzNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                    "(Configuracoes.WebServices.Ambiente)"));
    }
    FPLayout = EhAutorizacao(VersaoDF, modelo, uf) ? LayNfeRetAutorizacao : LayNfeRetRecepcao;
    LerURL(modelo, uf, VersaoDF);
}

bool TNFeRetRecepcao::TratarResposta()
{
    // True here means that the batch is still being processed (105) and Executar should ask again;
    // it does not mean success.
    return LerResposta() == 105;
}

void TNFeRetRecepcao::FinalizarServico()
{
    TNFeWebService::FinalizarServico();
    // The base call has just set the component to idle. Between two queries of one polling run the
    // polling status is put back, so observers see a single operation.
    if (FPolling)
        FPNFe.SetStatus(stNFeRetRecepcao);
}

bool TNFeRetRecepcao::Executar()
{
    FPolling = true;
    Consultas = 0;
    FPNFe.SetStatus(stNFeRetRecepcao);
    // The destructor ends the polling state on every way out, including an exception raised by a
    // query; otherwise FinalizarServico would go on restoring the polling status.
    struct Fim {
        TNFeRetRecepcao &s;
        ~Fim()
        {
            s.FPolling = false;
            s.FPNFe.SetStatus(stIdle);
        }
    } fim{*this};
    QThread::msleep(FPConfiguracoes.WebServices().AguardarConsultaRet);
    // At least one second passes between queries, even when a shorter interval is configured: 200
    // becomes 1000.
    const unsigned intervalo = std::max(FPConfiguracoes.WebServices().IntervaloTentativas(), 1000u);
    int tentativas = 0;
    for (;;) {
        ++Consultas;
        const bool emProcessamento = TNFeWebService::Executar();
        // The first query is not counted as a retry: with 5 configured retries there are at most 6
        // queries, with 0 exactly one.
        if (!emProcessamento || tentativas >= FPConfiguracoes.WebServices().Tentativas())
            break;
        ++tentativas;
        QThread::msleep(intervalo);
    }
    // Only a finished batch (104) has protocols to hand out. One still in progress after the last
    // retry, or refused as a whole, gives false with its status left in cStat.
    if (cStat == 104)
        return TratarRespostaFinal();
    return false;
}

bool TNFeRetRecepcao::TratarRespostaFinal()
{
    const TProtDFeCollection &prots = FRet->ProtDFe();
    if (prots.Count() > 0) {
        FPMsg = prots[0].xMotivo;
        xMotivo = prots[0].xMotivo;
    }
    for (int i = 0; i < prots.Count(); ++i) {
        const TProtDFeCollectionItem &p = prots[i];
        // Protocols of notes that are not loaded are skipped, so the list may hold fewer notes
        // than the batch that was sent.
        NotaFiscal *n = FNotas.PorChave(p.chDFe);
        if (!n)
            continue;
        // The receipt's protocol item is of another type than the one AnexarProtocolo takes, so
        // its fields are copied one by one; the protocol's XML goes along as separate bytes.
        TProcNFe proc;
        proc.tpAmb = p.tpAmb;
        proc.verAplic = p.verAplic;
        proc.chNFe = p.chDFe;
        proc.dhRecbto = p.dhRecbto;
        proc.nProt = p.nProt;
        proc.digVal = p.digVal;
        proc.cStat = p.cStat;
        proc.xMotivo = p.xMotivo;
        proc.cMsg = p.cMSg;
        proc.xMsg = p.xMsg;
        n->AnexarProtocolo(proc, p.XMLprotDFe.toUtf8(), FPVersaoServico);
    }
    // Goes through all loaded notes, not just those in the answer, so a note without a protocol is
    // also listed unless it was already confirmed. A line reads like "15->204-reason": number,
    // status, message.
    bool algumaConfirmada = false;
    QString naoConfirmadas;
    for (int i = 0; i < FNotas.Count(); ++i) {
        NotaFiscal &n = FNotas[i];
        if (n.Confirmada())
            algumaConfirmada = true;
        else
            naoConfirmadas += QString::number(n.NFe().Ide.nNF) + QStringLiteral("->") + QString::number(n.cStat())
                + QLatin1Char('-') + n.Msg() + QStringLiteral("\r\n");
    }
    if (!naoConfirmadas.isEmpty())
        FPMsg = QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;
    // From here on cStat is the status of the first note and no longer the batch's 104, which
    // Executar has already tested.
    if (prots.Count() > 0) {
        ChaveNFe = prots[0].chDFe;
        Protocolo = prots[0].nProt;
        cStat = prots[0].cStat;
    }
    // One confirmed note is enough for true, so with several notes the caller has to look at each
    // one or at FPMsg.
    return algumaConfirmada;
}

QString TNFeRetRecepcao::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, Recibo, QString::number(cStat), xMotivo, CodigoParaUF(cUF),
             QString::number(cMsg), xMsg);
}

QString TNFeRetRecepcao::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Retorno Recepção:\r\n- Inativo ou Inoperante tente novamente.");
}

QString TNFeRetRecepcao::GerarPrefixoArquivo()
{
    return Recibo.trimmed();
}

// --- single receipt query ---------------------------------------------------------------------------

TNFeRecibo::TNFeRecibo(RIDOzNFe &AOwner, TNotasFiscais &ANotas) : TNFeServicoRecibo(AOwner, ANotas)
{
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear()
{
    TNFeServicoRecibo::Clear();
    FPStatus = stNFeRecibo;
    FPLayout = LayNfeRetRecepcao;
    FRet = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRecibo::DefinirURL()
{
    // Follows the configuration only and does not look at the loaded notes. The layout is set
    // before the inherited DefinirURL, which searches with it.
    VersaoDF = FPConfiguracoesNFe.Geral().VersaoDF;
    FPLayout = EhAutorizacao(VersaoDF, FPConfiguracoesNFe.Geral().ModeloDF(), FPConfiguracoes.WebServices().UFCodigo())
        ? LayNfeRetAutorizacao
        : LayNfeRetRecepcao;
    TNFeWebService::DefinirURL();
}

bool TNFeRecibo::TratarResposta()
{
    // Here true means that the batch is finished (104), unlike in the polling class. The protocols
    // remain in the answer object and are not attached to notes.
    return LerResposta() == 104;
}

QString TNFeRecibo::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Consulta Recibo:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- protocol consultation --------------------------------------------------------------------------

TNFeConsulta::TNFeConsulta(RIDOzNFe &AOwner, TNotasFiscais &ANotas) : TNFeWebService(AOwner), FNotas(ANotas)
{
    TNFeConsulta::Clear();
}

void TNFeConsulta::SetNFeChave(const QString &AValue)
{
    // A value equal to the stored key needs no new check. Otherwise the digits are validated
    // first, so a key typed with separators is accepted and an invalid one leaves the old key in
    // place.
    if (AValue == FNFeChave)
        return;
    const QString d = VIRaUtil::OnlyNumber(AValue);
    if (!ValidarChave(d))
        throw ERIDOzNFeException(QStringLiteral("Chave \"") + AValue + QStringLiteral("\" inválida."));
    FNFeChave = d;
}

void TNFeConsulta::Clear()
{
    // FNFeChave is not reset here, so a key set beforehand survives the clearing.
    TNFeWebService::Clear();
    FPStatus = stNFeConsulta;
    FPLayout = LayNfeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    DhRecbto = TDateTime();
    versao.clear();
    TpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
    FRet = std::make_unique<TRetConsSitNFe>();
    RetNFeDFe.clear();
    ArquivosEventos.clear();
    EventosRecusados.clear();
}

void TNFeConsulta::DefinirURL()
{
    const TpcnModeloDF modelo = ModeloDFe(FNFeChave);
    // The state comes from the key, so the query goes to the authority of the state that key names
    // even when another one is configured.
    cUF = ExtrairUFChaveAcesso(FNFeChave);
    // A loaded note decides the environment; without one the configured environment is used.
    TpAmb = FNotas.Count() > 0 ? FNotas[0].NFe().Ide.tpAmb : FPConfiguracoes.WebServices().Ambiente();
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    QString acao;
    FPURL.clear();
    FPNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, acao, ModeloDFToPrefixo(modelo), FPNFe.UFServico(cUF));
    FSoapActionTabela = acao;
    FPVersaoServico = versaoTextoNFe(versao);
}

void TNFeConsulta::DefinirServicoEAction()
{
    if (FPConfiguracoesNFe.Geral().VersaoDF < ve400) {
        FPServico = GetUrlWsd() + QStringLiteral("NfeConsulta2");
        FPSoapAction = FPServico;
    } else if (FPServico.isEmpty() || FSoapActionTabela.isEmpty()) {
        FPServico = GetUrlWsd() + QStringLiteral("NFeConsultaProtocolo4");
        FPSoapAction = FPServico + QStringLiteral("/nfeConsultaNF");
    } else
        FPSoapAction = FSoapActionTabela;
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe pedido;
    AjustarOpcoes(pedido.Gerador().Opcoes());
    // The environment and version come from DefinirURL, which therefore has to run before this
    // step.
    pedido.tpAmb = TpAmb;
    pedido.chNFe = FNFeChave;
    pedido.Versao = FPVersaoServico;
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

bool TNFeConsulta::TratarResposta()
{
    FPRetWS = ExtrairResultado({QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"),
                                QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    FRet->Leitor().SetArquivo(FPRetWS);
    FRet->LerXml();
    // An answer about another note (meant for another request) says nothing of this one: taken, the
    // other note's protocol would be attached to this one, which would then count as authorised.
    for (const QString &chave : {FRet->chNfe, FRet->protNFe().chNFe})
        if (const QString d = VIRaUtil::OnlyNumber(chave); !d.isEmpty() && d != VIRaUtil::OnlyNumber(FNFeChave))
            throw DURIvOReDedodadur(QStringLiteral("A resposta da consulta é da NF-e de chave %1, não da consultada (%2): "
                                                   "nada dela foi tomado.")
                                        .arg(chave.trimmed(), FNFeChave));
    versao = FRet->versao;
    TpAmb = FRet->tpAmb;
    verAplic = FRet->verAplic;
    cStat = FRet->cStat;
    XMotivo = FRet->xMotivo;
    FPMsg = XMotivo;
    cUF = FRet->cUF;
    bool cancelada = false;
    // A cancellation can arrive in two forms, the older cancellation answer read here and the
    // events read below. If both are present, the event's data replaces this, and among several
    // cancellation events the last one stands.
    if (FRet->retCancNFe().cStat > 0) {
        Protocolo = FRet->retCancNFe().nProt;
        DhRecbto = FRet->retCancNFe().dhRecbto;
        cancelada = true;
    }
    for (const auto &ev : FRet->procEventoNFe)
        for (int i = 0; i < ev->retEvento.Count(); ++i) {
            const TRetInfEvento &r = ev->retEvento[i].RetInfEvento;
            if (r.tpEvento == teCancelamento || r.tpEvento == teCancSubst) {
                Protocolo = r.nProt;
                DhRecbto = r.dhRegEvento;
                FPMsg = r.xMotivo;
                cancelada = true;
            }
        }
    TProcNFe &prot = FRet->protNFe();
    // The authorisation protocol is used only for a note that was not cancelled; otherwise it
    // would cover the cancellation's number and date.
    if (!cancelada && !prot.nProt.isEmpty()) {
        Protocolo = prot.nProt;
        DhRecbto = prot.dhRecbto;
        FPMsg = prot.xMotivo;
    }
    // The answer's status alone decides the result; the cancelada flag only chose which protocol
    // to show. A status in neither set returns false and leaves the loaded documents as they were.
    const bool resultado = CstatProcessado(cStat) || CstatCancelada(cStat);
    if (!resultado)
        return false;
    AtualizarDocumento();
    return true;
}

QString TNFeConsulta::GerarMsgLog()
{
    // A multi-argument arg() call takes at most nine texts, so it fills %1 to %9, and the second
    // call fills %10 and %11.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\nVersão Aplicativo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(versao, FNFeChave, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), XMotivo, CodigoParaUF(cUF),
             FNFeChave, dataBR(DhRecbto))
        .arg(Protocolo, FRet ? FRet->protNFe().digVal : QString());
}

QString TNFeConsulta::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Consulta:\r\n- Inativo ou Inoperante tente novamente.");
}

QString TNFeConsulta::GerarPrefixoArquivo()
{
    return FNFeChave.trimmed();
}
