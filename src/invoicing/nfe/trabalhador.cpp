/*
 * Owns a thread and an object living on it, through which functions are queued to run there while
 * the caller waits, either blocked or in an event loop.
 */
#include "invoicing/nfe/trabalhador.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <exception>

namespace nfedesk {

TrabalhadorGerencias::TrabalhadorGerencias(const QString& nome)
{
    m_thread.setObjectName(nome);
    m_contexto = new QObject;
    m_contexto->moveToThread(&m_thread);
    m_thread.start();
}

TrabalhadorGerencias::~TrabalhadorGerencias()
{
    m_contexto->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

// Must not be called from the worker thread, which would wait for itself.
void TrabalhadorGerencias::NoFio(const std::function<void()>& noFio)
{
    QMetaObject::invokeMethod(m_contexto, noFio, Qt::BlockingQueuedConnection);
}

bool TrabalhadorGerencias::Rodar(const std::function<void()>& noFio)
{
    if (m_ocupado) return false;
    // Set before the loop starts, because the loop lets windows ask for another task meanwhile.
    m_ocupado = true;
    if (aoMudar) aoMudar(true);
    QEventLoop espera;
    QPointer<QEventLoop> alvo(&espera);
    std::exception_ptr erro;
    QMetaObject::invokeMethod(
        m_contexto,
        [&noFio, &erro, alvo] {
            try {
                noFio();
            } catch (...) {
                erro = std::current_exception();
            }
            // the caller's loop ends on its own thread, once it runs
            QMetaObject::invokeMethod(alvo.data(), "quit", Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    espera.exec();
    m_ocupado = false;
    if (aoMudar) aoMudar(false);
    // Raised only after the flag is cleared, so a failed task does not block the next one.
    if (erro) std::rethrow_exception(erro);
    return true;
}

}  // namespace nfedesk
