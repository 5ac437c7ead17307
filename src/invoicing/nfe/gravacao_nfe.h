#pragma once
// The recording of an authority's answer to a note: status, code, key, protocol, receipt, the
// authorised XML and its file name, and for an authorised note the stock of the items whose CFOP
// takes stock, in one transaction (serialization failures and deadlocks retried). The stock is
// taken once: nota1.ESTOQUE_BAIXADO, read under a row lock, marks it taken. A denial is recorded the
// same way without stock; a cancellation gives back the stock the note took, once. Recording the
// same answer again changes nothing, and a cancelled note takes no later authorisation. A recording
// whose commit's answer is lost is read back (the protocol on the row) and told as recorded.

#include "invoicing/nfe/loja_nfe.h"
#include "products/estoque.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace nfedesk {

struct RespostaNFe {
    int cStat = 0;
    QString xMotivo;     // the protocol's reason text: the note's status
    QString chave;
    QString protocolo;
    QString recibo;      // empty keeps the row's receipt
    QByteArray xml;      // the document with its protocol
    QString nomeArquivo; // bare file name
};

struct ResultadoGravacao {
    bool gravada = false;       // the row changed
    int itensBaixados = 0;      // stock movements made
    int notas = 0;              // rows marked (a voiding)
};

// A registered correction letter.
struct CartaCCe {
    int seq = 0;
    QString chave;
    QDate emissao;
    QString protocolo;
    QString descricao;
    QByteArray xml;  // the event with its signature and the authority's answer
};

class GravacaoNFe {
public:
    GravacaoNFe(QSqlDatabase db, LojaNFe loja, UFuncoesProdutos::Sessao sessao);

    // An authorisation (100, 150) or a denial (301, 302); any other answer is refused (EEstoque is
    // not used: std::invalid_argument). Raises what the database raised; nothing is then written.
    ResultadoGravacao Gravar(int numero, const RespostaNFe& r);

    // A registered cancellation (135, 155): protocol and event document. Raises like Gravar.
    ResultadoGravacao GravarCancelamento(int numero, const QString& protocolo, const QByteArray& evento);

    // A registered voiding (102, or 563 for a range voided before) of first..last: the range's rows
    // still unused (no protocol, not voided) are marked, under row locks, and each number without a
    // row gets a voided one (so no note takes it again); the rows marked and made.
    ResultadoGravacao GravarInutilizacao(int inicial, int final, const QString& protocolo, const QString& status);

    // A registered correction letter of the note: its correcao_nfe row (key numbered per store, the
    // customer's CPF or CNPJ, status "Autorizado o uso da CC-e"), unless the store's row of that
    // sequence exists.
    ResultadoGravacao GravarCartaCorrecao(int numero, const CartaCCe& carta);

    // Runs inside the recording's transaction after the row is written (tests make it fail).
    std::function<void()> AntesDeConfirmar;

private:
    // Moves the stock of the items whose CFOP takes stock: out (-1) or back (+1); the item count.
    int MoverEstoque(int numero, int sinal, const QString& motivo);
    // The stock of the items (product code, quantity) moved by the sign, in their order.
    int Movimentar(const std::vector<std::pair<qint64, Decimal>>& itens, int numero, int sinal, const QString& motivo);
    void MarcarEstoque(int numero, bool baixado);
    // After a commit whose answer was lost: the note's row (`:pNumero` among `p`) meets the condition.
    bool Confirmada(const QString& condicao, const funcoes::Parametros& p);

    QSqlDatabase m_db;
    LojaNFe m_loja;
    UFuncoesProdutos::Sessao m_sessao;
};

}  // namespace nfedesk
