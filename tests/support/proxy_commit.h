#pragma once
// A TCP relay on 127.0.0.1 between the program and the test cluster that can lose a COMMIT's answer:
// armed, the next simple-query "COMMIT" a client sends reaches the server, which runs it, and its
// answer is dropped as the connection is cut both ways. The program then sees the connection fall
// at its commit, as over a store's network, not knowing whether the commit was done.
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvrtest {

class ProxyCommit {
public:
    // Relays to the cluster of the run (clusterParams()).
    ProxyCommit();
    ~ProxyCommit();
    ProxyCommit(const ProxyCommit&) = delete;
    ProxyCommit& operator=(const ProxyCommit&) = delete;

    // The test database through the relay.
    DbParams Parametros() const;
    // Runs fn on a connection named `nome` through the relay, then closes and removes it.
    void ComConexao(const QString& nome, const std::function<void(QSqlDatabase)>& fn) const;
    // The next COMMIT's answer is lost (once).
    void CortarProximoCommit();
    // The answer to the next message the client sends holding `trecho` (a bound value of a statement
    // run outside a transaction, say) is lost, once: the server ran it, the client never hears.
    void CortarRespostaCom(const std::string& trecho);
    // While set, a new connection is closed as soon as it is accepted: a connection that falls is not
    // made again (the server out of reach).
    void RecusarLigacoes(bool recusar) { recusar_ = recusar; }
    // The next cut also sets RecusarLigacoes(true), once: the connections a posting opened before its
    // commit (a journal's own) stay, the one that fell is not made again.
    void RecusarLigacoesAoCortar() { recusarAoCortar_ = true; }
    // The answers lost so far.
    int Cortes() const { return cortes_; }
    // The next connection a client opens through the relay waits, before it reaches the server,
    // until Soltar (a station whose new connection is slow to open over the store's network).
    void SegurarProximaLigacao() { segurar_ = 1; }
    bool LigacaoSegura() const { return segurar_ == 2; }
    void Soltar() { segurar_ = 0; }
    // The next message a client sends holding `trecho` waits in the relay, before it reaches the
    // server, until SoltarMensagem (a station slow between what it read and what it writes from it).
    void SegurarMensagemCom(const std::string& trecho);
    bool MensagemSegura() const { return segurarMensagem_ == 2; }
    void SoltarMensagem() { segurarMensagem_ = 0; }

private:
    void aceitar();
    void ligar(int cliente);

    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> fim_{false};
    std::atomic<bool> armado_{false};
    std::atomic<bool> recusar_{false};
    std::atomic<bool> recusarAoCortar_{false};
    std::string alvo_;  // what the armed cut waits for in the client's bytes (under mutex_)
    std::atomic<int> cortes_{0};
    std::atomic<int> segurar_{0};  // 1: the next connection is held, 2: one is held
    std::string alvoSegurar_;      // the message SegurarMensagemCom waits for (under mutex_)
    std::atomic<int> segurarMensagem_{0};  // 1: armed, 2: a message is held
    std::thread aceitador_;
    std::mutex mutex_;
    std::vector<std::thread> ligacoes_;
    std::vector<int> sockets_;
};

}  // namespace qvrtest
