#pragma once
// The bank slips of a posted sale, after its print: every live slip row of the sale read as the
// desk reads a slip (one title per instalment, each with its own row's charges), built by the one
// slip builder on the sale's slip component, printed through the station's print engine and, on
// request, mailed as one PDF. The sale's slips therefore print with the charges the remittance file
// sends for them.

#include "banking/core/boleto.h"
#include "finance/slips/montador_boleto.h"
#include "finance/slips/remessa_boletos.h"
#include "platform/interlocutor.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Boletos {

// The slips of the sale per account (the sale's live rows with an account), in account order.
std::vector<LoteConta> LotesDaVenda(QSqlDatabase db, int numeroVenda);

// An input box of the slip mail: the text confirmed over the proposal of the field named
// (`rotulo`: "Email de destino", "Assunto do Email", "Mensagem do Email"); nullopt when cancelled.
using EntradaEmailBoleto = std::function<std::optional<QString>(const QString& rotulo, const QString& proposta)>;

struct EmailBoletosVenda {
    ServicoEmailBoleto* servico = nullptr;
    EntradaEmailBoleto entrada;
    int estacao = 0;  // the emitter's trade name of the subject's proposal
};

struct PedidoBoletosVenda {
    bool imprimir = true;
    const EmailBoletosVenda* email = nullptr;  // nullptr: no mail
    TDateTime agora;
};

// ImprimirBoletos of a sale: fills the component through its builder (its list emptied first), prints
// the titles of each account through the station's engine, then with a mail asks the address (the
// e-mail of the customer of the first slip's receivables), the subject and the message ("Boleto - " +
// the emitter's trade name kept when those two are cancelled) and sends each account's titles as one
// PDF. False when the address was cancelled (nothing mailed, the titles left in the list); true
// otherwise, the list emptied. A sale without slips prints nothing. Any error shows "Ocorreu um erro
// no momento de efetuar a impressão dos boletos." with its message to quem and reaches the caller.
bool ImprimirBoletosVenda(QSqlDatabase db, int numeroVenda, ComponenteBoletoVenda& componente,
                          const PedidoBoletosVenda& pedido, platform::Interlocutor& quem = platform::caixas());

}  // namespace Boletos
