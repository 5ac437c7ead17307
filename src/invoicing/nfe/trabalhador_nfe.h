#pragma once
// The desk's calls to the authority on a worker thread, so that no window waits on the network:
// the worker builds a desk of its own on its thread (its own database and journal connections and
// its own NF-e component, configured from the station's configuration) and runs one task at a time;
// the caller waits in an event loop, the windows painting and answering meanwhile. The questions to
// the user are asked before a task is given; what it brings back is shown after. A task asked while
// one runs is refused, so one request at a time leaves the desk (and the journal's lock keeps one per
// note across stations).

#include "invoicing/nfe/transmissao_nfe.h"

#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace nfedesk {

class TrabalhadorNFe {
public:
    // Builds the worker's desk; called on the worker thread, once, at the first task. Everything the
    // desk holds is freed through the pointer, on that thread.
    using Fabrica = std::function<std::shared_ptr<TransmissaoNFe>()>;

    explicit TrabalhadorNFe(Fabrica fabrica);
    ~TrabalhadorNFe();
    TrabalhadorNFe(const TrabalhadorNFe&) = delete;
    TrabalhadorNFe& operator=(const TrabalhadorNFe&) = delete;

    // Runs the task on the worker's desk and waits for its end. False (nothing run) while another
    // task runs. What the task raised is raised here.
    bool Executar(const std::function<void(TransmissaoNFe&)>& tarefa);

    // The task's value, or nothing when refused.
    template <class T>
    std::optional<T> Executar(const std::function<T(TransmissaoNFe&)>& tarefa)
    {
        std::optional<T> valor;
        if (!Executar([&](TransmissaoNFe& m) { valor = tarefa(m); }))
            return std::nullopt;
        return valor;
    }

    bool Ocupado() const { return m_ocupado; }
    // Told when a task starts (true) and ends (false), on the caller's thread: the waiting panel.
    std::function<void(bool)> aoMudar;

private:
    Fabrica m_fabrica;
    QThread m_thread;
    QObject* m_contexto = nullptr;  // lives on the worker thread
    std::shared_ptr<TransmissaoNFe> m_mesa;  // touched on the worker thread only
    bool m_ocupado = false;
};

}  // namespace nfedesk
