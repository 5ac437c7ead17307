/*
 * Plays the scale's side of the protocol on a thread of its own. Callers queue answers under the
 * mutex, and the loop takes one for each request it finds in the bytes read, then writes the frame
 * back.
 */
#include "shell/simulador_balanca.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace balanca {

Simulador::Simulador(const QString& modelo, int fd) : p_(ProtocoloDoModelo(modelo)), fd_(fd)
{
    thread_ = std::thread([this] { laco(); });
}

Simulador::~Simulador()
{
    // The loop sees the flag after its current pass, an idle poll lasting at most 50 ms; the join
    // keeps the members alive until the thread has ended.
    parar_ = true;
    thread_.join();
}

void Simulador::acrescentar(Resposta r)
{
    std::lock_guard<std::mutex> l(mutex_);
    fila_.push_back(r);
}

void Simulador::enviar(Decimal peso) { acrescentar({Resposta::Tipo::Peso, peso}); }
void Simulador::instavel() { acrescentar({Resposta::Tipo::Instavel, {}}); }
void Simulador::silencio() { acrescentar({Resposta::Tipo::Silencio, {}}); }

void Simulador::laco()
{
    const std::size_t tamanhoPedido = std::strlen(p_.pedido);
    std::string recebido;
    while (!parar_) {
        pollfd pf{fd_, POLLIN, 0};
        if (::poll(&pf, 1, 50) <= 0 || !(pf.revents & POLLIN))
            continue;
        char buf[64];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0)
            continue;
        recebido.append(buf, std::size_t(n));
        std::size_t pos;
        // A request may arrive split over several reads, or several in one: the unmatched rest
        // stays in the buffer for the next read.
        while ((pos = recebido.find(p_.pedido)) != std::string::npos) {
            recebido.erase(0, pos + tamanhoPedido);
            ++pedidos_;
            Resposta r;
            {
                std::lock_guard<std::mutex> l(mutex_);
                if (!fila_.empty()) {
                    // Kept so that an empty queue repeats it, silence and instability included.
                    ultima_ = fila_.front();
                    fila_.pop_front();
                }
                r = ultima_;
            }
            // The request has already been counted, so pedidos() includes those left unanswered.
            if (r.tipo == Resposta::Tipo::Silencio)
                continue;
            std::string quadro(1, p_.inicio);
            if (r.tipo == Resposta::Tipo::Instavel) {
                quadro += std::string(std::size_t(p_.digitos), p_.instavel);
            } else {
                int64_t v = r.peso.raw();
                // Drops the decimals the model doesn't send, without rounding: with a scale of 4
                // and 3 places, raw 12345 becomes 1234, sent as 01234 in five digits.
                for (int i = p_.casas; i < Decimal::kScale; ++i)
                    v /= 10;
                std::string digitos = std::to_string(v < 0 ? 0 : v);
                if (int(digitos.size()) < p_.digitos)
                    digitos.insert(0, std::size_t(p_.digitos) - digitos.size(), '0');
                quadro += digitos.substr(digitos.size() - std::size_t(p_.digitos));
            }
            quadro += p_.fim;
            const ssize_t escrito = ::write(fd_, quadro.data(), quadro.size());
            (void)escrito;
        }
    }
}

}  // namespace balanca
