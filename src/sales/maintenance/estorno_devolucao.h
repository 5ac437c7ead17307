#pragma once
// The reversal of a committed return: the store credit leaves the customer's balance (the part
// given out of the card payment also the sale's header), the cash refund is reversed, the
// instalments the return lowered or removed come back (a removed one whole, under its own key, from
// the row the return kept: its slip still settles it), and every row takes
// back from stock what its return put back (product, lots, grid cells, kit components).
// With the store-credit record the whole return it belongs to is reversed. It is refused when the
// sale is no longer posted, the credit was used, the refund was made on another day or in a register
// closed since, or the balance no longer holds the credit.
// The checks are read first and again under the rows' locks; a change meanwhile writes nothing.

#include "sales/maintenance/devolucao.h"

namespace UFuncoesVendas {

struct EstadoEstornoDevolucao {
    QString erro;                   // refused: the message
    Registro venda;
    std::vector<Registro> itens;    // the returned rows to reverse, by pk
    std::map<qint64, Registro> reembolsos;  // the live refund movement of each row
    std::map<qint64, std::vector<Registro>> lotes, grades, kits;
    std::vector<Registro> plano;    // vendas3 with the receivable's value, recebido and valor_recebido, and
                                    // `guardada`: the receivable as the latest return kept it (JSON)
    std::map<int, Currency> saldos; // credit balance of each beneficiary
    int creditoPdv = 0;
    bool controlarCredito = false;
    QString assinatura;
};
EstadoEstornoDevolucao LerEstornoDevolucao(QSqlDatabase db, int numero, qint64 pk, const QDate& hoje, bool bloquear);

struct PedidoEstornoDevolucao {
    int numero = 0;
    qint64 pk = 0;  // the current (returned) item
    int estacao = 0;
    QString usuario;
    int idUsuario = 0;
    QString formulario;
};

struct ResultadoEstornoDevolucao {
    bool estornado = false;
    // The commit's answer was lost and the connection not made again: whether it was done is not
    // known (the message says what to check; the connection is not read again).
    bool incerta = false;
    QString mensagem;  // the refusal or the error; empty on success (nothing is shown)
};

// "Deseja estornar esta devolução?" is asked through the attendant first.
ResultadoEstornoDevolucao EstornarDevolucao(QSqlDatabase db, const PedidoEstornoDevolucao& pedido,
                                            AtendenteDevolucao& atendente);

}  // namespace UFuncoesVendas
