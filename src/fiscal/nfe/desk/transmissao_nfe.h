#pragma once
// The desk's transmission and consultation of a stored note (nota1 row) through an NF-e component.
// The note is consulted first: an answer the authority already holds is recorded and nothing is
// sent. A sent note's answer is recorded in one transaction (gravacao_nfe.h) and only after its
// commit is the component's send-journal entry closed; an answer lost on the way or a recording that
// failed leaves the entry open, and the next transmission or consultation settles it by
// consultation, never by a second authorisation. Questions to the user are the caller's, asked
// before these calls.

#include "fiscal/nfe/desk/gravacao_nfe.h"

#include <QSqlDatabase>
#include <QString>

class RIDOzNFe;

namespace nfedesk {

struct ResultadoNFe {
    enum class Tipo {
        Autorizada,    // sent and authorised, recorded
        Cancelada,     // the cancellation registered and recorded, stock given back
        Denegada,      // sent and denied, recorded without stock
        Atualizada,    // the authority already held the answer: recorded, nothing sent
        Recusada,      // refused before sending (state, emission mode, no XML, signature, schema)
        Rejeitada,     // the authority rejected it, or the call failed: the row is as it was
        NaoGravada,    // the answer came but its recording failed: settled later
        SemAlteracao,  // the consultation changed nothing
    };
    Tipo tipo = Tipo::Recusada;
    int cStat = 0;
    QString mensagem;  // the text the desk shows
};

class TransmissaoNFe {
public:
    // `nfe`: a configured NF-e component (the configuration's configurator); `pastaGerados`: the
    // folder of the generated XML files (year and month below it) for a row that holds no XML text.
    TransmissaoNFe(QSqlDatabase db, RIDOzNFe& nfe, LojaNFe loja, UFuncoesProdutos::Sessao sessao,
                   QString pastaGerados = QString());

    // "Transmitir" on the note; `formaEmissao`: geral_formaemissao (3 and 4 do not transmit).
    ResultadoNFe Transmitir(int numero, int formaEmissao = 1);
    // The consultation of the note (generated, authorised or cancelled): an answer the row does not
    // hold yet is recorded.
    ResultadoNFe Consultar(int numero);

    // "Cancelar NFE" on an authorised note, with the justification typed (the warning on the
    // deadline and the question are the caller's). A cancellation whose answer was lost is settled by
    // consultation, never sent twice.
    ResultadoNFe Cancelar(int numero, const QString& justificativa);

    GravacaoNFe& Gravacao() { return m_gravacao; }

private:
    struct NotaLida;
    NotaLida Ler(int numero);
    // Loads the note's XML into the component; empty when loaded, else the refusal.
    QString Carregar(const NotaLida& n);
    // The consultation of the loaded note: true when it brought a processed answer, recorded into res.
    bool ConsultarCarregada(int numero, ResultadoNFe& res);
    // Records the loaded note's answer and closes its journal entry after the commit.
    ResultadoNFe GravarCarregada(int numero, ResultadoNFe::Tipo tipo, const QString& recibo);

    QSqlDatabase m_db;
    RIDOzNFe& m_nfe;
    LojaNFe m_loja;
    QString m_pastaGerados;
    GravacaoNFe m_gravacao;
};

}  // namespace nfedesk
