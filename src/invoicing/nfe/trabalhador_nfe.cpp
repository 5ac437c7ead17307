/*
 * Runs tasks of the transmission desk on a thread of their own while the caller's event loop keeps
 * turning. The desk is made by the first task, kept for the later ones and destroyed on that same
 * thread.
 */
#include "invoicing/nfe/trabalhador_nfe.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <exception>
#include <utility>

namespace nfedesk {

TrabalhadorNFe::TrabalhadorNFe(Fabrica fabrica) : m_fabrica(std::move(fabrica))
{
    m_thread.setObjectName(QStringLiteral("mesa_nfe_trabalhador"));
    m_contexto = new QObject;
    m_contexto->moveToThread(&m_thread);
    m_thread.start();
}

TrabalhadorNFe::~TrabalhadorNFe()
{
    // the worker's desk (its connections and component) is freed on the thread that made it
    QMetaObject::invokeMethod(
        m_contexto, [this] { m_mesa.reset(); }, Qt::BlockingQueuedConnection);
    m_contexto->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

bool TrabalhadorNFe::Executar(const std::function<void(TransmissaoNFe&)>& tarefa)
{
    if (m_ocupado)
        return false;
    m_ocupado = true;
    if (aoMudar)
        aoMudar(true);
    QEventLoop espera;
    QPointer<QEventLoop> alvo(&espera);
    std::exception_ptr erro;
    QMetaObject::invokeMethod(
        m_contexto,
        [this, &tarefa, &erro, alvo] {
            try {
                // If the factory throws, the desk stays empty and the next task tries to build it
                // again.
                if (!m_mesa)
                    m_mesa = m_fabrica();
                tarefa(*m_mesa);
            } catch (...) {
                erro = std::current_exception();
            }
            // the caller's loop ends on its own thread, once it runs
            QMetaObject::invokeMethod(alvo.data(), "quit", Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    // The queued quit waits in the caller's event queue, so a task that ends before this line
    // still ends the loop.
    espera.exec();
    m_ocupado = false;
    if (aoMudar)
        aoMudar(false);
    // The busy flag and aoMudar are settled before the error reaches the caller.
    if (erro)
        std::rethrow_exception(erro);
    return true;
}

}  // namespace nfedesk
