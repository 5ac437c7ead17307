#pragma once

// Base of every call to a tax authority's SOAP web service (unit VIRaDFeWebService).
//
// Executar is the template of one call: find the address and the SOAP action, build the message,
// wrap it in the SOAP 1.2 envelope, save the request, send it through the component's TDFeSSL, save
// the answer and read it. The concrete services replace DefinirURL, DefinirServicoEAction,
// DefinirDadosMsg, GerarVersaoDadosSoap and TratarResposta.
//
// XML texts are QStrings in one of the two forms of the fiscal layer: native text, or UTF-8 bytes
// held one byte per character (a signed message, the envelope as sent, the answer as received).

#include "fiscal/framework/component/dfe.h"
#include "platform/interlocutor.h"

#include <QString>

#include <exception>

class TGeradorOpcoes;

// How a failed call left the request.
enum class TResultadoEnvio { Respondido, NaoEnviado, RespostaDesconhecida };

class TDFeWebService {
public:
    explicit TDFeWebService(RIDOzDFe &AOwner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService &) = delete;
    TDFeWebService &operator=(const TDFeWebService &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }

    virtual void Clear();
    // The call; true when the answer says the authority accepted the request.
    virtual bool Executar();

    // Writer options from the general and web-service settings.
    void AjustarOpcoes(TGeradorOpcoes &AOpcoes);
    bool TemIntegrador() const { return false; }

    const QString &URL() const { return FPURL; }
    const QString &VersaoServico() const { return FPVersaoServico; }
    const QString &Servico() const { return FPServico; }
    const QString &SoapAction() const { return FPSoapAction; }
    const QString &DadosMsg() const { return FPDadosMsg; }
    const QString &EnvelopeSoap() const { return FPEnvelopeSoap; }
    const QString &RetornoWS() const { return FPRetornoWS; }
    const QString &RetWS() const { return FPRetWS; }
    const QString &Msg() const { return FPMsg; }
    int HTTPResultCode() const { return FPHTTPResultCode; }
    int InternalErrorCode() const { return FPInternalErrorCode; }
    // After a failed Executar: whether the request can have reached the authority.
    TResultadoEnvio ResultadoEnvio() const;

    // Who a log line shown to the user is told to (the program's boxes unless the caller hands another).
    void usarInterlocutor(platform::Interlocutor &i) { FInterlocutor = &i; }
    platform::Interlocutor &interlocutor() const { return *FInterlocutor; }

protected:
    virtual void FazerLog(const QString &Msg, bool Exibir);
    virtual void GerarException(const QString &Msg, const std::exception *E = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirDadosIntegrador() {}
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico() {}
    virtual void VerificarSemResposta();
    virtual QString GetUrlWsd();
    virtual void AssinarXML(const QString &AXML, const QString &docElement, const QString &infElement,
                            const QString &MsgErro, const QString &SignatureNode = QString(),
                            const QString &SelectionNamespaces = QString(), const QString &IdSignature = QString());
    virtual QString GerarMsgLog() { return QString(); }
    virtual QString GerarMsgErro(const std::exception &E) { return QString(); }
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarUFSoap();
    virtual QString GerarPrefixoArquivo();

    // The content of the answer's result element `AElemento` (any prefix, letter case ignored), its
    // character references decoded when the payload came escaped; empty when absent.
    QString ExtrairResultado(const QString &AElemento) const;

    // The wait before a receipt query follows the authority's mean time (seconds), when set to.
    void AjustarAguardaConsultaRet(int ATMed);

    // "<name> não implementado para: <class>"
    [[noreturn]] void NaoImplementado(const QString &AOperacao) const;

    RIDOzDFe &FPDFeOwner;
    TConfiguracoes &FPConfiguracoes;
    QString FPSoapVersion = QStringLiteral("soap12");
    QString FPSoapEnvelopeAtributtes;
    QString FPHeaderElement = QStringLiteral("nfeCabecMsg");
    QString FPBodyElement = QStringLiteral("nfeDadosMsg");
    QString FPURL;
    QString FPVersaoServico;
    QString FPServico;
    QString FPSoapAction;
    QString FPMimeType;
    QString FPAuthorizationHeader;
    bool FPValidateReturnCode = true;
    QString FPCabMsg;
    QString FPDadosMsg;
    QString FPEnvelopeSoap;
    QString FPRetornoWS;
    QString FPRetWS;
    QString FPMsg;
    QString FPArqEnv;
    QString FPArqResp;
    int FPHTTPResultCode = 0;
    int FPInternalErrorCode = 0;
    bool FPEnviou = false; // the transport was started

private:
    platform::Interlocutor *FInterlocutor = &platform::caixas();
};
