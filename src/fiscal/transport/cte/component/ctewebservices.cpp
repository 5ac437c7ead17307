#include "fiscal/transport/cte/component/ctewebservices.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/mensagens/mensagensdfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "platform/ansistring.h"

namespace {

QString dataBR(const TDateTime &d)
{
    return d.isZero() ? QString() : d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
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

// ---------------------------------------------------------------------------------------------------

TWebServicesCTe::TWebServicesCTe(RIDOzCTe &AOwner) : FOwner(AOwner), FStatusServico(std::make_unique<TCTeStatusServico>(AOwner)) {}
TWebServicesCTe::~TWebServicesCTe() = default;
