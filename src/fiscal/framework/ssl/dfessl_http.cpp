// The send path of the facade: the back-end's Enviar and HTTPMethod, the facade's Enviar, HTTPMethod,
// HTTPGet and HTTPPost, the choice of the HTTP back-end, and the send thread.

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/ssl/http_sendthread.h"
#include "fiscal/framework/ssl/http_winhttp.h"
#include "fiscal/framework/ssl/mascara.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace {

// Content type the facade's Enviar falls back to when its caller passes an empty one.
const QString kMimeTypePadrao = QStringLiteral("application/soap+xml; charset=utf-8");

// Turns an exception into text that can be kept after the catch ends: the framework's own
// Exception gives its message directly, anything else has what() read as UTF-8.
QString mensagemDe(const std::exception &e)
{
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Back-end

void TDFeSSLHttpClass::HTTPMethod(const QString &AMethod, const QString &AURL)
{
    // Sends whatever request state the object already holds: DataReq and the header fields must be
    // filled before this call, since only the method and the address are set here.
    Method = AMethod;
    URL = AURL;
    Execute();
}

AnsiString TDFeSSLHttpClass::Enviar(const AnsiString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                                    const QString &AMimeType, const QString &AAuthorizationHeader,
                                    bool AValidateReturnCode)
{
    DataReq.clear();
    QString metodo = QStringLiteral("GET");
    // The content chooses the method: an empty ConteudoXML goes out as a GET without a body, any
    // other as a POST.
    if (!ConteudoXML.isEmpty()) {
        metodo = QStringLiteral("POST");
        DataReq = ConteudoXML.bytes();
    }
    // The object can serve several sends, so headers left by an earlier one, an Authorization
    // included, must not leak into this one.
    HeaderReq.Clear();
    if (!AAuthorizationHeader.isEmpty())
        HeaderReq.AddHeader(QStringLiteral("Authorization"), AAuthorizationHeader);
    SoapAction = ASoapAction;
    MimeType = AMimeType;

    AnsiString resultado;
    bool falhou = false;
    try {
        HTTPMethod(metodo, AURL);
        resultado = AnsiString(DataResp);
        // 200 to 202 pass. With validation on, a 204 or a 500 raises the error below; with it off,
        // the body is returned whatever the status.
        falhou = AValidateReturnCode && (HTTPResultCode < 200 || HTTPResultCode > 202);
    } catch (const std::exception &) {
        // The caught text is not reused: the message below is built from the codes and the
        // description the back-end keeps.
        falhou = true;
    }
    if (falhou)
        throw DURIvOReDedodadur(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                    .arg(InternalErrorCode)
                                    .arg(HTTPResultCode)
                                    .arg(dfessl::MascararURL(AURL))
                                + QStringLiteral("\r\n") + GetLastErrorDesc() + QStringLiteral("\r\n")
                                + resultado.toRawChars());
    return resultado;
}

// ---------------------------------------------------------------------------------------------------
// Facade

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value)
{
    if (value == FSSLHttpLib)
        return;
    // Both back-ends belong to the old library. The direct one is rebuilt at once, the threaded
    // one by the next Enviar that needs it.
    FSSLHttpClass.reset();
    FSSLHttpThreadClass.reset();
    FSSLHttpLib = value; // the WinHTTP adapter reads it to choose its engine
    FSSLHttpClass = NovoSSLHttpClass(*this, value);
}

AnsiString TDFeSSL::Enviar(AnsiString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                           const QString &AMimeType, const QString &AAuthorizationHeader, bool AValidateReturnCode)
{
    // Loaded on the caller's thread and before the deadline is computed, so reading the
    // certificate does not eat into the time-out.
    if (FUseCertificateHTTP)
        FSSLCryptClass->CarregarCertificadoSeNecessario();
    const QString tipo = AMimeType.isEmpty() ? kMimeTypePadrao : AMimeType;

    if (!FTimeOutPorThread) {
        std::lock_guard trava(FHttpSendCriticalSection);
        return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, tipo, AAuthorizationHeader,
                                     AValidateReturnCode);
    }

    // The whole time-out, to the millisecond.
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(FTimeOut, 0));
    // The kept back-end (and its connections) when no other send of this facade is using it.
    std::shared_ptr<TDFeSSLHttpClass> backEnd;
    // exchange returns the previous value: false means this call now owns the kept back-end, true
    // means another send has it and this one gets a back-end of its own.
    const bool mantido = !FSSLHttpThreadEmUso.exchange(true);
    struct Liberar {
        std::atomic<bool> &emUso;
        bool meu;
        ~Liberar()
        {
            // Only the call that took the flag gives it back; a send with a private back-end must
            // leave the owner's flag alone.
            if (meu)
                emUso = false;
        }
    } liberar{FSSLHttpThreadEmUso, mantido};
    if (mantido) {
        if (!FSSLHttpThreadClass)
            FSSLHttpThreadClass = NovoSSLHttpClass(*this, FSSLHttpLib);
        backEnd = FSSLHttpThreadClass;
    } else {
        backEnd = NovoSSLHttpClass(*this, FSSLHttpLib);
    }
    auto envio = std::make_unique<TDFeSendThread>(this, backEnd, ConteudoXML, AURL, ASoapAction, tipo);
    // Polls every 50 ms, so an answer or a time-out may be noticed up to about 50 ms late.
    while (!envio->Done() && std::chrono::steady_clock::now() <= prazo)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    const AnsiString resultado = envio->Response();
    const QString erro = envio->ExceptMessage();
    if (!envio->Done())
        envio->Abort();
    // The worker must be gone before liberar clears the flag, or another send could take the kept
    // back-end while it is still in use.
    envio.reset(); // waits for the worker: its aborted exchange returns promptly

    if (!erro.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Erro na thread de envio: ") + erro);
    if (resultado.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    return resultado;
}

void TDFeSSL::HTTPMethod(const QString &AMethod, const QString &AURL)
{
    FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

AnsiString TDFeSSL::HTTPGet(const QString &AURL)
{
    // Drops the state of the previous request; the facade's HTTPMethod does not do this, so there
    // the caller's own settings survive.
    FSSLHttpClass->Clear();
    FSSLHttpClass->HTTPMethod(QStringLiteral("GET"), AURL);
    return AnsiString(FSSLHttpClass->DataResp);
}

AnsiString TDFeSSL::HTTPPost(const AnsiString &ADataToSend, const QString &AURL)
{
    FSSLHttpClass->Clear();
    FSSLHttpClass->DataReq = ADataToSend.bytes();
    FSSLHttpClass->HTTPMethod(QStringLiteral("POST"), AURL);
    return AnsiString(FSSLHttpClass->DataResp);
}

// ---------------------------------------------------------------------------------------------------
// Send thread

TDFeSendThread::TDFeSendThread(TDFeSSL *ADFeSSL, TSSLHttpLib ASSLHttpLib, const AnsiString &AConteudoXML,
                               const QString &AURL, const QString &ASoapAction, const QString &AMimeType)
{
    if (!ADFeSSL || AConteudoXML.isEmpty() || AURL.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    FSSLHttp = NovoSSLHttpClass(*ADFeSSL, ASSLHttpLib);
    Iniciar(ADFeSSL, AConteudoXML, AURL, ASoapAction, AMimeType);
}

TDFeSendThread::TDFeSendThread(TDFeSSL *ADFeSSL, std::shared_ptr<TDFeSSLHttpClass> ABackEnd,
                               const AnsiString &AConteudoXML, const QString &AURL, const QString &ASoapAction,
                               const QString &AMimeType)
{
    if (!ADFeSSL || !ABackEnd || AConteudoXML.isEmpty() || AURL.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    FSSLHttp = std::move(ABackEnd);
    Iniciar(ADFeSSL, AConteudoXML, AURL, ASoapAction, AMimeType);
}

void TDFeSendThread::Iniciar(TDFeSSL *ADFeSSL, const AnsiString &AConteudoXML, const QString &AURL,
                             const QString &ASoapAction, const QString &AMimeType)
{
    // A pointer into the facade: the facade must outlive this thread object.
    FHttpSendCriticalSection = &ADFeSSL->HttpSendCriticalSection();
    FConteudoXML = AConteudoXML;
    FURL = AURL;
    FSoapAction = ASoapAction;
    FMimeType = AMimeType;
    // Not done until the worker has run: a caller that looks before the thread starts must wait.
    FThread = std::thread([this] { Run(); });
}

TDFeSendThread::~TDFeSendThread()
{
    // FTerminated is the last thing Run sets, so the loop below ends once the worker has left the
    // back-end, and the join is then short.
    Abort();
    // An abort that reached the back-end before its exchange began is repeated until the worker ends.
    while (!FTerminated) {
        FSSLHttp->Abortar();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    WaitFor();
}

void TDFeSendThread::Run()
{
    {
        // Sends queue here. FAbortado is read after the lock is won, so a send aborted while it
        // waited never reaches the network.
        std::lock_guard trava(*FHttpSendCriticalSection);
        if (!FAbortado) {
            try {
                // Return codes are validated, so a refused status arrives as an exception and ends
                // up in FExceptMessage.
                AnsiString resposta = FSSLHttp->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType, QString(), true);
                std::lock_guard estado(FEstado);
                FResponse = std::move(resposta);
            } catch (const std::exception &e) {
                std::lock_guard estado(FEstado);
                FExceptMessage = mensagemDe(e);
            }
            FHttpDone = true;
        }
    }
    FTerminated = true;
}

bool TDFeSendThread::Done() const
{
    if (FTerminated || FHttpDone)
        return true;
    std::lock_guard estado(FEstado);
    return !FResponse.isEmpty() || !FExceptMessage.isEmpty();
}

void TDFeSendThread::Abort()
{
    FAbortado = true;
    // The exchange makes Done true and lets just the first abort of an unfinished send reach the
    // back-end.
    if (!FHttpDone.exchange(true))
        FSSLHttp->Abortar();
}

void TDFeSendThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

AnsiString TDFeSendThread::Response() const
{
    std::lock_guard estado(FEstado);
    return FResponse;
}

QString TDFeSendThread::ExceptMessage() const
{
    std::lock_guard estado(FEstado);
    return FExceptMessage;
}
