/*
 * Runs a call on a worker thread while a local event loop keeps the caller's thread responsive.
 */
#include "invoicing/nfe/ferramentas/segundo_plano_nfe.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

namespace nfeferramentas {

void EmSegundoPlano(const std::function<void()>& chamada)
{
    QEventLoop espera;
    std::exception_ptr erro;
    std::thread t([&] {
        try {
            chamada();
        } catch (...) {
            erro = std::current_exception();
        }
        // Queued, so a call that ends before exec() starts still stops the loop once it runs.
        QMetaObject::invokeMethod(&espera, "quit", Qt::QueuedConnection);
    });
    espera.exec();
    t.join();
    if (erro)
        std::rethrow_exception(erro);
}

}  // namespace nfeferramentas
