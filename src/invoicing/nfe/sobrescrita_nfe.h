#pragma once
// Whether a stored note may be written over (generated again, or replaced by an imported file):
// not once the authority answered it (authorised, denied, cancelled) or its number was voided, not
// while a request of it is open in the desk's journal or a desk is sending it (its journal's lock
// held before the row opens), not while another station alters it. One
// read of the row (under its lock when the caller is about to write) that the generation and the
// import share; each says the refusal in its own words.

#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/situacao_nota.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace nfedesk {

struct EstadoGravadoNFe {
    bool existe = false;
    QString status;
    Situacao situacao = Situacao::Outra;
    bool pendente = false;                       // an open request of the number in the journal
    bool enviando = false;                       // a desk holds the number's lock: it is being sent
    bool comRecibo = false;                      // a batch receipt stored (sent before the journal)
    std::optional<DetentorEdicaoNFe> detentor;   // another station altering it

    // The authority answered it, or its number was voided.
    bool Respondida() const
    {
        return situacao == Situacao::Autorizada || situacao == Situacao::Denegada || situacao == Situacao::Cancelada
               || situacao == Situacao::Inutilizada;
    }
};

// The note of the store and number; `travar`: its row read FOR UPDATE (inside the caller's
// transaction).
EstadoGravadoNFe LerEstadoGravado(QSqlDatabase db, int loja, int numero, bool travar);

// "A nota N está sendo transmitida agora em outra janela ou estação: aguarde o fim e tente de novo."
QString MensagemNotaEmEnvio(int numero);

}  // namespace nfedesk
