#pragma once
// A desk's calls to the authority on a worker thread, so that no window waits on the network: the
// worker builds a desk of its own on its thread (its own database and journal connections and its
// own component, configured from the station's configuration) and runs one task at a time; the
// caller waits in an event loop, the windows painting and answering meanwhile. The questions to the
// user are asked before a task is given; what it brings back is shown after. A task asked while one
// runs is refused, so one request at a time leaves the desk (and the journal's lock keeps one per
// document across stations). One mechanism for every desk: Trabalhador<Gerencia> builds the desk it is
// given the factory of.

#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace nfedesk {

class TrabalhadorGerencias {
public:
    ~TrabalhadorGerencias();
    TrabalhadorGerencias(const TrabalhadorGerencias&) = delete;
    TrabalhadorGerencias& operator=(const TrabalhadorGerencias&) = delete;

    bool Ocupado() const { return m_ocupado; }
    // Told when a task starts (true) and ends (false), on the caller's thread: the waiting panel.
    std::function<void(bool)> aoMudar;

protected:
    explicit TrabalhadorGerencias(const QString& nome);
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

template <class Gerencia>
class Trabalhador : public TrabalhadorGerencias {
public:
    // Builds the worker's desk; called on the worker thread, once, at the first task. Everything the
    // desk holds is freed through the pointer, on that thread.
    using Fabrica = std::function<std::shared_ptr<Gerencia>()>;

    explicit Trabalhador(Fabrica fabrica, const QString& nome = QStringLiteral("gerencia_trabalhador"))
        : TrabalhadorGerencias(nome), m_fabrica(std::move(fabrica))
    {
    }
    ~Trabalhador() { NoFio([this] { m_gerencia.reset(); }); }

    // Runs the task on the worker's desk and waits for its end. False (nothing run) while another
    // task runs. What the task raised is raised here.
    bool Executar(const std::function<void(Gerencia&)>& tarefa)
    {
        return Rodar([&] {
            if (!m_gerencia) m_gerencia = m_fabrica();
            tarefa(*m_gerencia);
        });
    }

    // The task's value, or nothing when refused.
    template <class T>
    std::optional<T> Executar(const std::function<T(Gerencia&)>& tarefa)
    {
        std::optional<T> valor;
        if (!Executar([&](Gerencia& m) { valor = tarefa(m); })) return std::nullopt;
        return valor;
    }

private:
    Fabrica m_fabrica;
    std::shared_ptr<Gerencia> m_gerencia;  // touched on the worker thread only
};

}  // namespace nfedesk
