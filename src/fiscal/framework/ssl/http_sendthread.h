#pragma once

// The worker that carries one send of the facade when TimeOutPorThread is on: an HTTP back-end of
// the facade's selection (its own, or one the facade keeps between sends with its connections),
// run under the facade's send lock.
//
// The object owns its thread: destroying it aborts a send still running and waits for the thread,
// so no worker outlives the call that started it, nor the facade whose lock and settings it uses.

#include "fiscal/framework/ssl/dfessl.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TDFeSendThread {
public:
    // Fails with "TDFeSendThread, parâmetros inválidos" without facade, message or address.
    TDFeSendThread(TDFeSSL *ADFeSSL, TSSLHttpLib ASSLHttpLib, const AnsiString &AConteudoXML, const QString &AURL,
                   const QString &ASoapAction, const QString &AMimeType);
    // The same on a back-end no other send is using meanwhile.
    TDFeSendThread(TDFeSSL *ADFeSSL, std::shared_ptr<TDFeSSLHttpClass> ABackEnd, const AnsiString &AConteudoXML,
                   const QString &AURL, const QString &ASoapAction, const QString &AMimeType);
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread &) = delete;
    TDFeSendThread &operator=(const TDFeSendThread &) = delete;

    // Ended, or a response or an error text is stored.
    bool Done() const;
    // Makes a running exchange fail promptly; a send not yet started is not made.
    void Abort();
    void WaitFor();

    AnsiString Response() const;
    QString ExceptMessage() const;

private:
    void Run();

    void Iniciar(TDFeSSL *ADFeSSL, const AnsiString &AConteudoXML, const QString &AURL, const QString &ASoapAction,
                 const QString &AMimeType);

    std::shared_ptr<TDFeSSLHttpClass> FSSLHttp;
    std::mutex *FHttpSendCriticalSection = nullptr;
    AnsiString FConteudoXML;
    QString FURL, FSoapAction, FMimeType;

    mutable std::mutex FEstado;
    AnsiString FResponse;
    QString FExceptMessage;
    std::atomic<bool> FHttpDone{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FAbortado{false};
    std::thread FThread;
};
