#include "fiscal/framework/component/dfewebservice.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/ssl/http_reqresp.h"
#include "platform/ansistring.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString mensagemDeWebService(const std::exception &e)
{
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

bool declaraUTF8WebService(const QString &texto)
{
    const QString inicio = texto.left(50).toLower();
    const int p = inicio.indexOf(QLatin1String("encoding"));
    return p >= 0 && inicio.indexOf(QLatin1String("utf-8"), p) >= 0;
}

// The bytes of a text held one byte per character (any wider character as UTF-8).
AnsiString bytesDe(const QString &texto)
{
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return AnsiString::fromRawChars(texto);
    return AnsiString::fromText(texto);
}

} // namespace

TDFeWebService::TDFeWebService(RIDOzDFe &AOwner)
    : FPDFeOwner(AOwner), FPConfiguracoes(AOwner.Configuracoes()),
      FPSoapEnvelopeAtributtes(QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\""))
{
    TDFeWebService::Clear();
}

void TDFeWebService::Clear()
{
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
    FPEnviou = false;
}

TResultadoEnvio TDFeWebService::ResultadoEnvio() const
{
    if (!FPEnviou)
        return TResultadoEnvio::NaoEnviado;
    if (!FPRetornoWS.isEmpty() && FPHTTPResultCode >= 200 && FPHTTPResultCode < 300)
        return TResultadoEnvio::Respondido;
    // Failures where the connection never carried the request.
    switch (FPInternalErrorCode) {
    case ReqRespErro::NomeNaoResolvido:
    case ReqRespErro::ConexaoFalhou:
    case ReqRespErro::EsquemaInvalido:
    case ReqRespErro::CanalSeguro:
    case ReqRespErro::CertificadoServidor:
    case ReqRespErro::RaizNaoConfiavel:
    case ReqRespErro::CertificadoSemChave:
    case ReqRespErro::ChavePrivada:
        return TResultadoEnvio::NaoEnviado;
    default:
        return TResultadoEnvio::RespostaDesconhecida;
    }
}

void TDFeWebService::NaoImplementado(const QString &AOperacao) const
{
    throw DURIvOReDedodadur(AOperacao + QStringLiteral(" não implementado para: ") + ClassName());
}

void TDFeWebService::FazerLog(const QString &Msg, bool Exibir)
{
    bool tratado = false;
    FPDFeOwner.FazerLog(Msg, tratado);
    if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar && !Msg.isEmpty()) {
        // a notice with no caption
        interlocutor().aviso(Msg, QStringLiteral(""));
    }
}

void TDFeWebService::GerarException(const QString &Msg, const std::exception *E)
{
    FPDFeOwner.GerarException(Msg, E);
}

void TDFeWebService::InicializarServico()
{
    Clear();
    DefinirURL();
    if (FPURL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + ClassName());
    DefinirServicoEAction();
    if (FPServico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + ClassName());
    if (FPSoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + ClassName());
    if (FPSoapAction == QLatin1String("*"))
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    FPServico.clear();
    FPSoapAction.clear();
    NaoImplementado(QStringLiteral("DefinirServicoEAction"));
}

void TDFeWebService::DefinirURL()
{
    NaoImplementado(QStringLiteral("DefinirURL"));
}

void TDFeWebService::DefinirDadosMsg()
{
    FPDadosMsg.clear();
    NaoImplementado(QStringLiteral("DefinirDadosMsg"));
}

bool TDFeWebService::TratarResposta()
{
    NaoImplementado(QStringLiteral("TratarResposta"));
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    NaoImplementado(QStringLiteral("GerarVersaoDadosSoap"));
}

QString TDFeWebService::GerarCabecalhoSoap()
{
    return GerarUFSoap() + GerarVersaoDadosSoap();
}

QString TDFeWebService::GerarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(FPConfiguracoes.WebServices().UFCodigo()) + QStringLiteral("</cUF>");
}

QString TDFeWebService::GerarPrefixoArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString TDFeWebService::GetUrlWsd()
{
    return FPDFeOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/");
}

void TDFeWebService::DefinirEnvelopeSoap()
{
    const QString &v = FPSoapVersion;
    QString texto = QLatin1Char('<') + v + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + QLatin1Char('>');
    if (!FPHeaderElement.isEmpty())
        texto += QLatin1Char('<') + v + QStringLiteral(":Header>") + QLatin1Char('<') + FPHeaderElement
            + QStringLiteral(" xmlns=\"") + FPServico + QStringLiteral("\">") + GerarCabecalhoSoap()
            + QStringLiteral("</") + FPHeaderElement + QLatin1Char('>') + QStringLiteral("</") + v
            + QStringLiteral(":Header>");
    texto += QLatin1Char('<') + v + QStringLiteral(":Body>") + QLatin1Char('<') + FPBodyElement
        + QStringLiteral(" xmlns=\"") + FPServico + QStringLiteral("\">") + FPDadosMsg + QStringLiteral("</")
        + FPBodyElement + QLatin1Char('>') + QStringLiteral("</") + v + QStringLiteral(":Body>") + QStringLiteral("</")
        + v + QStringLiteral(":Envelope>");
    FPEnvelopeSoap = texto;
}

void TDFeWebService::SalvarEnvio()
{
    if (FPArqEnv.isEmpty())
        return;
    const QString prefixo = GerarPrefixoArquivo();
    const QString pasta = FPConfiguracoes.Arquivos().PathSalvar();
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml"), FPDadosMsg, pasta,
                          XmlEstaAssinado(FPDadosMsg));
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QStringLiteral("-soap.xml"), FPEnvelopeSoap, pasta,
                          XmlEstaAssinado(FPEnvelopeSoap));
}

void TDFeWebService::SalvarResposta()
{
    if (FPArqResp.isEmpty())
        return;
    const QString prefixo = GerarPrefixoArquivo();
    const QString pasta = FPConfiguracoes.Arquivos().PathSalvar();
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + FPArqResp + QStringLiteral(".xml"), FPRetWS, pasta, true);
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(prefixo + QLatin1Char('-') + FPArqResp + QStringLiteral("-soap.xml"), FPRetornoWS, pasta,
                          true);
}

void TDFeWebService::EnviarDados()
{
    FPEnviou = false;
    FPRetWS.clear();
    FPRetornoWS.clear();

    TCertificadosConf &cert = FPConfiguracoes.Certificados();
    TDFeSSL &ssl = FPDFeOwner.SSL();
    if ((!cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty())
        && cert.VerificarValidade) {
        const TDateTime vencimento = ssl.CertDataVenc();
        if (ssl.Agora() > vencimento)
            throw DURIvOReDedodadur(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                    + vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    FPEnviou = true;

    QString envelope = FPEnvelopeSoap;
    if ((FPMimeType.isEmpty() || FPMimeType.toLower().contains(QLatin1String("xml"))) && !envelope.isEmpty()
        && !XmlEstaAssinado(envelope) && !declaraUTF8WebService(envelope))
        envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + AnsiString::fromText(envelope).toRawChars();

    AnsiString dados = bytesDe(envelope);
    try {
        const AnsiString resposta = ssl.Enviar(dados, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader,
                                               FPValidateReturnCode);
        FPRetornoWS = resposta.toRawChars();
    } catch (...) {
        FPHTTPResultCode = ssl.HTTPResultCode();
        FPInternalErrorCode = ssl.InternalErrorCode();
        throw;
    }
    FPHTTPResultCode = ssl.HTTPResultCode();
    FPInternalErrorCode = ssl.InternalErrorCode();
}

void TDFeWebService::VerificarSemResposta()
{
    if (!FPRetWS.isEmpty())
        return;
    QString texto = QStringLiteral("Erro ao obter resposta do webservice.");
    if (!FPRetornoWS.isEmpty())
        texto += QStringLiteral("\r\n") + FPRetornoWS;
    throw DURIvOReDedodadur(texto);
}

void TDFeWebService::AssinarXML(const QString &AXML, const QString &docElement, const QString &infElement,
                                const QString &MsgErro, const QString &SignatureNode,
                                const QString &SelectionNamespaces, const QString &IdSignature)
{
    try {
        FPDadosMsg = FPDFeOwner.SSL()
                         .Assinar(bytesDe(AXML), docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature)
                         .toRawChars();
    } catch (const std::exception &e) {
        GerarException(MsgErro.isEmpty() ? mensagemDeWebService(e) : MsgErro + QStringLiteral("\r\n") + mensagemDeWebService(e));
    }
}

void TDFeWebService::AjustarOpcoes(TGeradorOpcoes &AOpcoes)
{
    TGeralConf &geral = FPConfiguracoes.Geral();
    AOpcoes.FormatoAlerta = geral.FormatoAlerta();
    AOpcoes.RetirarAcentos = geral.RetirarAcentos;
    AOpcoes.RetirarEspacos = geral.RetirarEspacos;
    AOpcoes.IdentarXML = geral.IdentarXML;
    AOpcoes.QuebraLinha = FPConfiguracoes.WebServices().QuebradeLinha;
    TimeZoneConf().Assign(FPConfiguracoes.WebServices().TimeZoneConf());
}

bool TDFeWebService::Executar()
{
    FazerLog(QStringLiteral("Inicio ") + ClassName(), false);
    InicializarServico();
    bool resultado = false;
    try {
        DefinirDadosMsg();
        if (TemIntegrador())
            DefinirDadosIntegrador();
        DefinirEnvelopeSoap();
        SalvarEnvio();
        try {
            EnviarDados();
            try {
                resultado = TratarResposta();
            } catch (...) {
                FazerLog(GerarMsgLog(), true);
                SalvarResposta();
                throw;
            }
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
        } catch (const std::exception &e) {
            resultado = false;
            GerarException(GerarMsgErro(e), &e);
        }
    } catch (...) {
        FinalizarServico();
        throw;
    }
    FinalizarServico();
    return resultado;
}

QString TDFeWebService::ExtrairResultado(const QString &AElemento) const
{
    // "<name" or "<prefix:name", then ">" or a blank
    const QRegularExpression abre(QStringLiteral("<([A-Za-z0-9_.-]+:)?%1[ >]").arg(QRegularExpression::escape(AElemento)),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = abre.match(FPRetornoWS);
    if (!m.hasMatch())
        return QString();
    const qsizetype gt = FPRetornoWS.indexOf(QLatin1Char('>'), m.capturedStart());
    const QString fecha = QStringLiteral("</") + m.captured(1) + AElemento + QLatin1Char('>');
    const qsizetype f = FPRetornoWS.indexOf(fecha, gt, Qt::CaseInsensitive);
    if (gt < 0 || f < 0)
        return QString();
    // the payload arrives as UTF-8 bytes, one per character
    QString s = AnsiString::fromRawChars(FPRetornoWS.mid(gt + 1, f - gt - 1)).toText().trimmed();
    if (!s.startsWith(QLatin1Char('<')) && s.contains(QLatin1String("&lt;"))) {
        QString decodificado;
        DecodificarEntidadesXML(s, decodificado);
        s = decodificado;
    }
    return s;
}

void TDFeWebService::AjustarAguardaConsultaRet(int ATMed)
{
    TWebServicesConf &ws = FPConfiguracoes.WebServices();
    if (ws.AjustaAguardaConsultaRet)
        ws.AguardarConsultaRet = ATMed > 0 ? static_cast<unsigned>(ATMed) * 1000U : 0U;
}
