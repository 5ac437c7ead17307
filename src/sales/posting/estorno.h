#pragma once
// Reversal of a posted non-fiscal sale: gives back the stock each item line took (its grid and lot
// rows with the posting's rounding), the store credit and the cashback the sale used, reverses the
// entry receipt, removes the receivables, excludes the bank slips, reopens the origins and marks
// the sale reversed, in one retried transaction. Its checks are read again under the rows' locks,
// so two stations reversing one sale reverse it once. A sale with a return whose store credit stands
// is refused until that return is reversed.

#include "platform/acesso/controle_acesso.h"
#include "sales/posting/lancamento.h"

#include <optional>

namespace UFuncoesProdutos {
class ServicoEstoque;
}

namespace UFuncoesVendas {

namespace sql {
struct Ajustes;
}  // namespace sql

struct PedidoEstorno {
    int numero = 0;
    int estacao = 0;
    int numeroCaixa = 0;
    QString usuario;
    int idUsuario = 0;
    // Answers asked before the reversal: the sale of a web order, a sale with cashback.
    bool continuarPedidoWeb = true;
    bool continuarCashBack = true;
    const FiscalEmitter* fiscal = nullptr;
    // Checked sessions of the access control: who reverses (for the manager log; else idUsuario
    // and usuario), and the manager who released the reversal, which a station whose sale
    // parameters ask for the manager's password needs (EstornoPedeGerente).
    std::optional<platform::SessaoUsuario> sessao;
    std::optional<platform::SessaoUsuario> gerente;
};

// The station's sale parameters ask for a manager's release before a sale is reversed: the window
// asks for it, the reversal refuses without it and writes the release into the manager log.
bool EstornoPedeGerente(QSqlDatabase db, int estacao);

struct ResultadoEstorno {
    bool estornado = false;
    int tentativas = 0;
    bool tinhaCondicionais = false;
    // The commit's answer was lost and the connection not made again: whether it was reversed is
    // not known (the message says what to check).
    bool incerto = false;
    QString mensagem;  // the refusal, the error or "Venda de nº N estornada com sucesso!"
};

ResultadoEstorno Estornar(QSqlDatabase db, const PedidoEstorno& pedido);

// The reversal's writes inside the caller's transaction. `automatico`: the unanswered NFC-e sale of
// a re-post, which asks nothing, cancels nothing, touches none of the origins (it closed none) and
// stays LANCADO 'E'. True when the sale had conditional items. `ajustes`: the station's settings as
// the caller's posting read them (none: read here). `modoFiscal`: the sale's fiscal mode (NP) as
// the caller read it before its fiscal cancellation; a sale whose mode changed since is refused.
bool EstornarNoBanco(QSqlDatabase db, const PedidoEstorno& pedido, UFuncoesProdutos::ServicoEstoque& estoque,
                     bool automatico, const sql::Ajustes* ajustes = nullptr, const QString* modoFiscal = nullptr);

}  // namespace UFuncoesVendas
