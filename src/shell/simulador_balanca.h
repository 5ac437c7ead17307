#pragma once
// A simulated scale on the far end of a serial line (a pseudo-terminal's master side, or any file
// descriptor): it answers each request of its model's protocol with the next weight of its
// script (the last one again when the script runs out), a "no weight" letter row, or silence.

#include "shell/balanca.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace balanca {

class Simulador {
public:
    struct Resposta {
        enum class Tipo { Peso, Instavel, Silencio } tipo = Tipo::Peso;
        Decimal peso;
    };
    Simulador(const QString& modelo, int fd);   // the descriptor stays the caller's
    ~Simulador();

    void enviar(Decimal peso);
    void instavel();
    void silencio();
    int pedidos() const { return pedidos_; }

private:
    void laco();
    void acrescentar(Resposta r);

    const Protocolo& p_;
    int fd_;
    std::mutex mutex_;
    std::deque<Resposta> fila_;
    Resposta ultima_;
    std::atomic<bool> parar_{false};
    std::atomic<int> pedidos_{0};
    std::thread thread_;
};

}  // namespace balanca
