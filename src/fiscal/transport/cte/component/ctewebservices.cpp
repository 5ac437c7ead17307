#include "fiscal/transport/cte/component/ctewebservices.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/mensagens/mensagensdfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "platform/ansistring.h"
#include "platform/virautil.h"

namespace {

QString dataBR(const TDateTime &d)
{
    return d.isZero() ? QString() : d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString conteudoTag(const QByteArray &x, const char *tag)
{
    const QByteArray abre = QByteArray("<") + tag + ">";
    const QByteArray fecha = QByteArray("</") + tag + ">";
    const qsizetype a = x.indexOf(abre);
    const qsizetype f = a < 0 ? -1 : x.indexOf(fecha, a);
    return f < 0 ? QString() : QString::fromUtf8(x.mid(a + abre.size(), f - a - abre.size())).trimmed();
}

TModeloCTe modeloDaChave(const QString &chave)
{
    const QString m = chave.mid(20, 2);
    return m == QLatin1String("67") ? moCTeOS : m == QLatin1String("64") ? moGTVe : moCTe;
}

} // namespace

TCTeWebService::TCTeWebService(RIDOzCTe &AOwner)
    : TDFeWebService(AOwner), FPCTe(AOwner), FPConfiguracoesCTe(AOwner.Configuracoes())
{
    FPHeaderElement = QStringLiteral("cteCabecMsg");
    FPBodyElement = QStringLiteral("cteDadosMsg");
}

void TCTeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = stCTeIdle;
    FPDFeOwner.SSL().SetUseCertificateHTTP(true);
}

void TCTeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    FPCTe.SetStatus(FPStatus);
}

void TCTeWebService::FinalizarServico()
{
    FPCTe.SetStatus(stCTeIdle);
}

void TCTeWebService::DefinirCabecalho()
{
    FPHeaderElement = FPConfiguracoesCTe.Geral().VersaoDF >= TVersaoCTe::ve400 ? QString() : QStringLiteral("cteCabecMsg");
}

void TCTeWebService::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    double versao = 0;
    FPCTe.LerServicoDeParams(FPLayout, versao, FPURL);
    FPVersaoServico = QString::number(versao, 'f', 2);
}

QString TCTeWebService::GerarVersaoDadosSoap()
{
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPCTe.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

QString TCTeWebService::ExtrairResultado(const QString &AElemento) const
{
    const QString &r = FPRetornoWS;
    const QString alvo = AElemento.toLower();
    const QString baixo = r.toLower();
    qsizetype p = 0;
    while ((p = baixo.indexOf(alvo, p)) >= 0) {
        // the name begins after "<" or "prefix:" and ends at ">" or a blank
        const qsizetype ini = baixo.lastIndexOf(QLatin1Char('<'), p);
        const QString antes = ini < 0 ? QString() : baixo.mid(ini + 1, p - ini - 1);
        const QChar depois = p + alvo.size() < baixo.size() ? baixo[p + alvo.size()] : QChar();
        if (ini >= 0 && !antes.startsWith(QLatin1Char('/')) && (antes.isEmpty() || antes.endsWith(QLatin1Char(':')))
            && (depois == QLatin1Char('>') || depois == QLatin1Char(' '))) {
            const qsizetype gt = r.indexOf(QLatin1Char('>'), p);
            const qsizetype f = baixo.indexOf(QStringLiteral("</") + antes + alvo + QLatin1Char('>'), gt);
            if (gt < 0 || f < 0)
                return QString();
            // the payload arrives as UTF-8 bytes, one per character
            QString s = AnsiString::fromRawChars(r.mid(gt + 1, f - gt - 1)).toText().trimmed();
            if (!s.startsWith(QLatin1Char('<')) && s.contains(QLatin1String("&lt;"))) {
                QString decodificado;
                DecodificarEntidadesXML(s, decodificado);
                s = decodificado;
            }
            return s;
        }
        p += alvo.size();
    }
    return QString();
}

// --- status ------------------------------------------------------------------------------------------

void TCTeStatusServico::Clear()
{
    TCTeWebService::Clear();
    FPStatus = stCTeStatusServico;
    FPLayout = LayCTeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    dhRecbto = TDateTime();
    TMed = 0;
    dhRetorno = TDateTime();
    xObs.clear();
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TCTeStatusServico::DefinirURL()
{
    FPLayout = LayCTeStatusServico;
    TCTeWebService::DefinirURL();
    DefinirCabecalho();
}

void TCTeStatusServico::DefinirServicoEAction()
{
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF >= TVersaoCTe::ve400;
    FPServico = GetUrlWsd() + (v4 ? QStringLiteral("CTeStatusServicoV4") : QStringLiteral("CteStatusServico"));
    FPSoapAction = FPServico + QStringLiteral("/cteStatusServicoCT");
}

void TCTeStatusServico::DefinirDadosMsg()
{
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF >= TVersaoCTe::ve400;
    TConsStatServ pedido(FPVersaoServico, QStringLiteral("xmlns=\"") + FPCTe.GetNameSpaceURI() + QLatin1Char('"'),
                         v4 ? QStringLiteral("CTe") : QStringLiteral("Cte"), v4);
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.cUF = FPConfiguracoes.WebServices().UFCodigo();
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

bool TCTeStatusServico::TratarResposta()
{
    FPRetWS = ExtrairResultado(QStringLiteral("cteStatusServicoCTResult"));
    FPRetWS.replace(QStringLiteral("retConsStatServCte"), QStringLiteral("retConsStatServCTe"));
    VerificarSemResposta();
    TRetConsStatServ r{QStringLiteral("CTe")};
    r.Leitor().SetArquivo(FPRetWS);
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    FPMsg = xMotivo + QStringLiteral("\r\n") + xObs;
    TWebServicesConf &ws = FPConfiguracoes.WebServices();
    if (ws.AjustaAguardaConsultaRet)
        ws.AguardarConsultaRet = TMed > 0 ? static_cast<unsigned>(TMed) * 1000U : 0U;
    return cStat == 107 || cStat == 113;
}

QString TCTeStatusServico::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
                          "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, TpAmbToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, CodigoParaUF(cUF),
             dataBR(dhRecbto), QString::number(TMed), dataBR(dhRetorno))
        .arg(xObs);
}

QString TCTeStatusServico::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- synchronous reception ---------------------------------------------------------------------------

void TCTeRecepcao::Clear()
{
    TCTeWebService::Clear();
    FPStatus = stCTeRecepcao;
    FPLayout = LayCTeRecepcaoSinc;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("pro-lot");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    Protocolo.clear();
    XMLprotCTe.clear();
    MsgUnZip.clear();
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

int TCTeRecepcao::Modelo() const
{
    auto &lista = const_cast<RIDOzCTe &>(FPCTe).Conhecimentos();
    return lista.Count() > 0 ? lista[0].CTe().ide.modelo : const_cast<TConfiguracoesCTe &>(FPConfiguracoesCTe).Geral().ModeloDFCodigo();
}

void TCTeRecepcao::DefinirURL()
{
    TConhecimentos &lista = FPCTe.Conhecimentos();
    if (lista.Count() > 0 && lista[0].CTe().ide.tpAmb != FPConfiguracoes.WebServices().Ambiente())
        throw ERIDOzCTeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                "(Configuracoes.WebServices.Ambiente)"));
    FPHeaderElement.clear();
    const int modelo = Modelo();
    FPLayout = modelo == 67 ? LayCTeRecepcaoOS : modelo == 64 ? LayCTeRecepcaoGTVe : LayCTeRecepcaoSinc;
    cUF = lista.Count() > 0 ? lista[0].CTe().ide.cUF : FPConfiguracoes.WebServices().UFCodigo();
    QString uf;
    switch (FPConfiguracoesCTe.Geral().FormaEmissao()) {
    case teSVCRS: uf = QStringLiteral("SVC-RS"); break;
    case teSVCSP: uf = QStringLiteral("SVC-SP"); break;
    default: uf = CodigoParaUF(cUF); break;
    }
    double versao = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
    FPVersaoServico.clear();
    FPURL.clear();
    const TModeloCTe m = modelo == 67 ? moCTeOS : modelo == 64 ? moGTVe : moCTe;
    static_cast<RIDOzDFe &>(FPCTe).LerServicoDeParams(ModeloCTeToPrefixo(m), uf, FPConfiguracoes.WebServices().Ambiente(),
                                                      LayOutToServico(FPLayout), versao, FPURL);
    FPVersaoServico = QString::number(versao, 'f', 2);
}

void TCTeRecepcao::DefinirServicoEAction()
{
    switch (FPLayout) {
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

void TCTeRecepcao::DefinirDadosMsg()
{
    TConhecimentos &lista = FPCTe.Conhecimentos();
    const int modelo = Modelo();
    const QString nome = modelo == 67 ? QStringLiteral("CT-e OS") : modelo == 64 ? QStringLiteral("GTV-e") : QStringLiteral("CT-e");
    if (lista.Count() != 1)
        throw ERIDOzCTeException(QStringLiteral("ERRO: Conjunto de %1 transmitidos (máximo de 1 %1) excedido. Quantidade atual: %2")
                                     .arg(nome)
                                     .arg(lista.Count()));
    Conhecimento &k = lista[0];
    MsgUnZip = ExtrairElemento(k.XMLAssinado(), k.ElementoDocumento().toLatin1());
    const QByteArray dados = CompactarGzip(MsgUnZip).toBase64();
    // the bound is of the bytes sent
    if (dados.size() > 512000)
        throw ERIDOzCTeException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: %1 Kbytes")
                                     .arg(dados.size() / 1024));
    FPDadosMsg = QString::fromLatin1(dados);
}

bool TCTeRecepcao::TratarResposta()
{
    for (const char *el : {"cteRecepcaoResult", "cteRecepcaoOSResult", "cteRecepcaoGTVeResult", "cteRecepcaoSincResult"}) {
        FPRetWS = ExtrairResultado(QString::fromLatin1(el));
        if (!FPRetWS.isEmpty())
            break;
    }
    VerificarSemResposta();
    const QByteArray r = FPRetWS.toUtf8();
    const qsizetype v = r.indexOf("versao=\"");
    versao = v < 0 ? QString() : QString::fromUtf8(r.mid(v + 8, r.indexOf('"', v + 8) - v - 8));
    bool ok = false;
    tpAmb = StrToTpAmb(ok, conteudoTag(r, "tpAmb"));
    verAplic = conteudoTag(r, "verAplic");
    cUF = conteudoTag(r, "cUF").toInt();
    XMLprotCTe = ExtrairElemento(r, "protCTe");
    const int cStatProt = conteudoTag(XMLprotCTe, "cStat").toInt();
    // the answer's own status comes first; the protocol's follows it
    cStat = cStatProt > 0 ? cStatProt : conteudoTag(r, "cStat").toInt();
    xMotivo = cStatProt > 0 ? conteudoTag(XMLprotCTe, "xMotivo") : conteudoTag(r, "xMotivo");
    Protocolo = conteudoTag(XMLprotCTe, "nProt");
    FPMsg = xMotivo;
    TConhecimentos &lista = FPCTe.Conhecimentos();
    if (!XMLprotCTe.isEmpty() && lista.Count() > 0)
        lista[0].AnexarProtocolo(XMLprotCTe);
    return RIDOzCTe::cStatProcessado(cStat);
}

QString TCTeRecepcao::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Recepção de CT-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- protocol query ----------------------------------------------------------------------------------

void TCTeConsulta::Clear()
{
    TCTeWebService::Clear();
    FPStatus = stCTeConsulta;
    FPLayout = LayCTeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    digVal.clear();
    DhRecbto.clear();
    XMLprotCTe.clear();
    Anexado = false;
    tpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TCTeConsulta::DefinirURL()
{
    CTeChave = VIRaUtil::OnlyNumber(CTeChave);
    if (CTeChave.size() != 44)
        throw ERIDOzCTeException(QStringLiteral("Chave do CT-e inválida: ") + CTeChave);
    DefinirCabecalho();
    FPLayout = LayCTeConsulta;
    cUF = CTeChave.left(2).toInt();
    QString uf;
    switch (FPConfiguracoesCTe.Geral().FormaEmissao()) {
    case teSVCRS: uf = QStringLiteral("SVC-RS"); break;
    case teSVCSP: uf = QStringLiteral("SVC-SP"); break;
    default: uf = CodigoParaUF(cUF); break;
    }
    double versao = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
    FPVersaoServico.clear();
    FPURL.clear();
    static_cast<RIDOzDFe &>(FPCTe).LerServicoDeParams(ModeloCTeToPrefixo(modeloDaChave(CTeChave)), uf,
                                                      FPConfiguracoes.WebServices().Ambiente(),
                                                      LayOutToServico(FPLayout), versao, FPURL);
    FPVersaoServico = QString::number(versao, 'f', 2);
}

void TCTeConsulta::DefinirServicoEAction()
{
    const bool v4 = FPConfiguracoesCTe.Geral().VersaoDF >= TVersaoCTe::ve400;
    FPServico = GetUrlWsd() + (v4 ? QStringLiteral("CTeConsultaV4") : QStringLiteral("CteConsulta"));
    FPSoapAction = FPServico + QStringLiteral("/cteConsultaCT");
}

void TCTeConsulta::DefinirDadosMsg()
{
    FPDadosMsg = QStringLiteral("<consSitCTe xmlns=\"") + FPCTe.GetNameSpaceURI() + QStringLiteral("\" versao=\"")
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
    tpAmb = StrToTpAmb(ok, conteudoTag(r, "tpAmb"));
    verAplic = conteudoTag(r, "verAplic");
    cStat = conteudoTag(r, "cStat").toInt();
    XMotivo = conteudoTag(r, "xMotivo");
    cUF = conteudoTag(r, "cUF").toInt();
    XMLprotCTe = ExtrairElemento(r, "protCTe");
    if (!XMLprotCTe.isEmpty()) {
        Protocolo = conteudoTag(XMLprotCTe, "nProt");
        digVal = conteudoTag(XMLprotCTe, "digVal");
        DhRecbto = conteudoTag(XMLprotCTe, "dhRecbto");
    }
    FPMsg = XMotivo;
    if (Conhecimento *k = FPCTe.Conhecimentos().PorChave(CTeChave); k && !XMLprotCTe.isEmpty()) {
        Anexado = k->AnexarProtocolo(XMLprotCTe);
        if (!Anexado && RIDOzCTe::cStatProcessado(conteudoTag(XMLprotCTe, "cStat").toInt()))
            FPMsg += QStringLiteral("\r\nO protocolo não confere com o DigestValue do documento carregado.");
    }
    return RIDOzCTe::cStatProcessado(cStat) || RIDOzCTe::cStatCancelado(cStat);
}

QString TCTeConsulta::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Consulta Situação CT-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---------------------------------------------------------------------------------------------------

TWebServicesCTe::TWebServicesCTe(RIDOzCTe &AOwner)
    : FOwner(AOwner), FStatusServico(std::make_unique<TCTeStatusServico>(AOwner)),
      FConsulta(std::make_unique<TCTeConsulta>(AOwner)), FEnviar(std::make_unique<TCTeRecepcao>(AOwner))
{
}
TWebServicesCTe::~TWebServicesCTe() = default;
