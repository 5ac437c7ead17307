#pragma once
// The edit lease of a note: while one station alters a note (store and number), its connection
// holds a session-level advisory lock of a class of its own (not the journal's), so a second
// station opens the note read-only and the desk does not transmit it. The lock goes with the
// connection: a station that dies frees the note. Who holds it (station, user) is kept in
// nfe_edicao, read only while the lock is held.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace nfedesk {

struct DetentorEdicaoNFe {
    int estacao = 0;
    QString usuario;
    // "A nota N está sendo alterada na estação E (usuário U)." To the station holding it itself
    // (`estacaoAtual`, another of its windows or connections) it says so, never "another station".
    QString Mensagem(int numero, int estacaoAtual = 0) const;
};

class EdicaoNFe {
public:
    EdicaoNFe(QSqlDatabase db, int estacao, QString usuario);
    ~EdicaoNFe();
    EdicaoNFe(const EdicaoNFe&) = delete;
    EdicaoNFe& operator=(const EdicaoNFe&) = delete;

    // Takes the lease of the note (kept until Liberar or the end of the connection). False when
    // another session holds it. Taking it again on this connection is a no-op.
    bool Tomar(int loja, int numero);
    void Liberar();
    bool Tomada() const { return m_numero != 0; }

    // Another session holds the note's lease: who (empty when free or held by this connection).
    static std::optional<DetentorEdicaoNFe> Detentor(QSqlDatabase db, int loja, int numero);
    // The first number of the range whose lease another session holds, and who holds it.
    struct DetentorNaFaixa {
        int numero = 0;
        DetentorEdicaoNFe detentor;
    };
    static std::optional<DetentorNaFaixa> DetentorDaFaixa(QSqlDatabase db, int loja, int inicial, int final);
    // Inside the caller's transaction: the note's lease taken until it ends, so that no session
    // starts altering the note meanwhile. Who holds it instead (another session, or this
    // connection's own form) when it cannot be taken; empty when taken.
    static std::optional<DetentorEdicaoNFe> TomarNaTransacao(QSqlDatabase db, int loja, int numero);

private:
    QSqlDatabase m_db;
    int m_estacao;
    QString m_usuario;
    int m_loja = 0;
    int m_numero = 0;
};

}  // namespace nfedesk
