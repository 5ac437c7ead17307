#pragma once
// The journal of the desks' requests to the authority (table nfe_operacoes), the database side of
// the components' file journals: one row per request (authorisation, cancellation, correction letter,
// voiding of a range, closing), at most one open row per store, model and number. The NF-e desk
// journals model 55; the transport desks 57 (CT-e) and 58 (MDF-e) in the same table, so a note and a
// CT-e of one number never hold each other.
//
// The row opens on a connection of its own, committed before the request leaves; that connection
// holds an advisory lock on store and number while the request is out and keeps the answer as soon
// as the call returns. The row closes inside the transaction that records the answer in nota1
// (Fechar, on the recording's connection), so a recording that fails leaves it open and in sight;
// the lock is given back after that commit. A station that dies mid-request frees the lock with its
// session and leaves the row open: the desk lists it and settles it.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace nfedesk {

enum class TipoOperacao { Autorizacao, Cancelamento, CartaCorrecao, Inutilizacao, Encerramento };

inline constexpr int kModeloNFe = 55;

// The text the journal keeps: "autorizacao", "cancelamento", "cce", "inutilizacao", "encerramento".
QString TextoOperacao(TipoOperacao t);
// The caption the desk shows: "Autorização", "Cancelamento", "Carta de Correção", "Inutilização",
// "Encerramento".
QString LegendaOperacao(TipoOperacao t);
std::optional<TipoOperacao> LerOperacao(const QString& texto);

// States of a row.
inline const QString kOperacaoEnviando = QStringLiteral("enviando");      // open, no answer yet
inline const QString kOperacaoRespondida = QStringLiteral("respondida");  // open, the answer kept
inline const QString kOperacaoGravada = QStringLiteral("gravada");        // closed: the answer recorded
inline const QString kOperacaoRecusada = QStringLiteral("recusada");      // closed: the authority refused it
inline const QString kOperacaoNaoEnviada = QStringLiteral("nao-enviada"); // closed: the authority never had it

struct OperacaoNFe {
    qint64 pk = 0;
    int loja = 1;
    int modelo = kModeloNFe;
    int numero = 0;
    int numeroFinal = 0;  // the range end of a voiding (the number itself otherwise)
    int serie = 0;
    QString chave;        // the access key; for a voiding the emitter's CNPJ digits
    TipoOperacao tipo = TipoOperacao::Autorizacao;
    int seqEvento = 0;
    QString idEvento;
    QString texto;        // the justification or correction sent
    int estacao = 0;
    QString usuario;
    QDateTime abertaEm;
    QString estado;
    int cStat = 0;
    QString motivo;
    QByteArray resposta;  // the answer's document as the call returned it

    // The protocol of the kept answer: the first nProt of its answer element (an event carries the
    // note's own protocol before it).
    QString ProtocoloDaResposta() const;
};

// Another station holds the number (its request is out), or an open row of the number waits to be
// settled. The message names the station.
class EOperacaoOcupada : public std::runtime_error {
public:
    EOperacaoOcupada(const QString& mensagem, int estacao)
        : std::runtime_error(mensagem.toStdString()), m_estacao(estacao) {}
    int Estacao() const { return m_estacao; }
    QString Mensagem() const { return QString::fromStdString(what()); }

private:
    int m_estacao;
};

class DiarioOperacoes {
public:
    // `conexao`: a connection of the journal's own (never the one that records the answers), outside
    // any transaction; `estacao` and `usuario` are written into the rows this journal opens.
    DiarioOperacoes(QSqlDatabase conexao, int estacao, QString usuario);
    ~DiarioOperacoes();
    DiarioOperacoes(const DiarioOperacoes&) = delete;
    DiarioOperacoes& operator=(const DiarioOperacoes&) = delete;

    // Takes the number's lock. False when another session holds it.
    bool Travar(int loja, int numero, int modelo = kModeloNFe);
    // Gives back a lock taken by Travar or Abrir (nothing when not held).
    void Liberar(int loja, int numero, int modelo = kModeloNFe);
    // Another session holds the number's lock (a desk is sending or settling it), read on `db`
    // without taking it.
    static bool NumeroEmUso(QSqlDatabase db, int loja, int numero, int modelo = kModeloNFe);
    // The first number from `numero` on that no open voiding of the store covers: a new note steps
    // past a range whose voiding request is out (or its answer awaited), which the authority may
    // have voided already. Read inside the caller's transaction, under its series' lock.
    static int ForaDasInutilizacoesAbertas(QSqlDatabase db, int loja, int numero, int modelo = kModeloNFe);
    // The station at a number: the one of its open row, or 0 when none is known.
    int EstacaoNoNumero(int loja, int numero, int modelo = kModeloNFe);
    // The station this journal writes its rows for.
    int Estacao() const { return m_estacao; }
    // The refusal of a number another station is working on, naming it.
    QString MensagemOcupada(int loja, int numero, int modelo = kModeloNFe);

    // Takes the number's lock and opens the row of a request about to leave (pk and times filled).
    // Raises EOperacaoOcupada when another station holds the number, or when an open row of the
    // number (of a range's numbers, for a voiding) already exists: it is settled first. A
    // correction letter takes its sequence (and event id) here, in the transaction that opens the row.
    void Abrir(OperacaoNFe& op);
    // The next correction letter's sequence of the store's note, read under the store's letter lock
    // (the one the recording of a letter takes), which lasts until the open transaction ends.
    int ProximaSequenciaCCe(int loja, int numero);
    // Keeps the answer on the open row, at once (the recording comes after).
    void Responder(const OperacaoNFe& op, int cStat, const QString& motivo, const QByteArray& resposta);

    // The open rows of the model, oldest first: of the store, or of every store when empty.
    std::vector<OperacaoNFe> Abertas(std::optional<int> loja = std::nullopt, int modelo = kModeloNFe);
    // The open row of a store's number (the start of a range counts), if any.
    std::optional<OperacaoNFe> Aberta(int loja, int numero, int modelo = kModeloNFe);

    // Closes the open rows of the store's number and kind; on the recording's connection, inside its
    // transaction. Returns the rows closed.
    static int Fechar(QSqlDatabase db, int loja, int numero, TipoOperacao tipo, const QString& estado,
                      int modelo = kModeloNFe);

private:
    QSqlDatabase m_db;
    int m_estacao;
    QString m_usuario;
    struct Trava {
        int loja, numero, modelo;
        bool operator==(const Trava&) const = default;
    };
    std::vector<Trava> m_travas;
};

// Gives back a number's lock when the scope ends.
struct TravaOperacao {
    DiarioOperacoes& diario;
    int loja;
    int numero;
    int modelo = kModeloNFe;
    ~TravaOperacao() { diario.Liberar(loja, numero, modelo); }
};

}  // namespace nfedesk
