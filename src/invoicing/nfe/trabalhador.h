#pragma once
// A desk's calls to the authority on a worker thread, so that no window waits on the network: the
// worker builds a desk of its own on its thread (its own database and journal connections and its
// own component, configured from the station's configuration) and runs one task at a time; the
// caller waits in an event loop, the windows painting and answering meanwhile. The questions to the
// user are asked before a task is given; what it brings back is shown after. A task asked while one
// runs is refused, so one request at a time leaves the desk (and the journal's lock keeps one per
// document across stations). One mechanism for every desk: Trabalhador<Mesa> builds the desk it is
// given the factory of.

#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace nfedesk {

class TrabalhadorMesas {
public:
    ~TrabalhadorMesas();
    TrabalhadorMesas(const TrabalhadorMesas&) = delete;
    TrabalhadorMesas& operator=(const TrabalhadorMesas&) = delete;

    bool Ocupado() const { return m_ocupado; }
    // Told when a task starts (true) and ends (false), on the caller's thread: the waiting panel.
    std::function<void(bool)> aoMudar;

protected:
    explicit TrabalhadorMesas(const QString& nome);
    // Runs `noFio` on the worker thread and waits for its end; false (nothing run) while another
    // task runs. What it raised is raised here.
    bool Rodar(const std::function<void()>& noFio);
    // Runs `noFio` on the worker thread, blocking (the desk freed on the thread that made it).
    void NoFio(const std::function<void()>& noFio);

private:
    QThread m_thread;
    QObject* m_contexto = nullptr;  // lives on the worker thread
    bool m_ocupado = false;
};

template <class Mesa>
class Trabalhador : public TrabalhadorMesas {
public:
    // Builds the worker's desk; called on the worker thread, once, at the first task. Everything the
    // desk holds is freed through the pointer, on that thread.
    using Fabrica = std::function<std::shared_ptr<Mesa>()>;

    explicit Trabalhador(Fabrica fabrica, const QString& nome = QStringLiteral("mesa_trabalhador"))
        : TrabalhadorMesas(nome), m_fabrica(std::move(fabrica))
    {
    }
    ~Trabalhador() { NoFio([this] { m_mesa.reset(); }); }

    // Runs the task on the worker's desk and waits for its end. False (nothing run) while another
    // task runs. What the task raised is raised here.
    bool Executar(const std::function<void(Mesa&)>& tarefa)
    {
        return Rodar([&] {
            if (!m_mesa) m_mesa = m_fabrica();
            tarefa(*m_mesa);
        });
    }

    // The task's value, or nothing when refused.
    template <class T>
    std::optional<T> Executar(const std::function<T(Mesa&)>& tarefa)
    {
        std::optional<T> valor;
        if (!Executar([&](Mesa& m) { valor = tarefa(m); })) return std::nullopt;
        return valor;
    }

private:
    Fabrica m_fabrica;
    std::shared_ptr<Mesa> m_mesa;  // touched on the worker thread only
};

}  // namespace nfedesk
