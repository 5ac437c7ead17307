#pragma once
// Settling a receivable at the counter, in full or in part, inside the caller's transaction. The
// titles are locked in key order and compared with what the cashier was shown: a title received or
// changed since is refused by name, and the settle itself only touches a row still open, so two
// stations never receive one title twice. Each settle writes its cash line with the title's figures
// from before the receipt, which the reversal puts back.

#include "cash/contas/juros.h"
#include "platform/exception.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace Financeiro {

// A title refused by the settle: received or changed by someone else since it was shown.
class ETituloAlterado : public Exception {
public:
    using Exception::Exception;
};

// A title as shown at the counter and the cashier's mark on it.
struct TituloMarcado {
    int lancamento = 0;
    int documento = 0;        // documento_vendas (the sale)
    QString abc;              // instalment letter
    FigurasTitulo figuras;    // valor, vencimento, data_parc, tmp_valor2 as shown
    Currency valorTParc;      // valor_t_parc as shown
    QChar marca = u' ';       // 'T' in full, 'P' in part, ' ' not settled
    ValorAtual atual;         // tmp_valor, tmp_juros, tmp_dias
    Currency parcial;         // amount of a partial settle
    std::optional<QDate> novoVencimento;  // due date of the rest of a partial settle
};

// "Documento 123/2" (the name a refusal gives); "Nº Lanc. 456" for a title without a document.
QString NomeTitulo(const TituloMarcado& t);

// Locks the marked titles (FOR UPDATE, key order) and checks each is still open with the figures
// shown and, with codigoCliente, still the customer's; ETituloAlterado naming the first that is not.
void TravarTitulos(QSqlDatabase db, const std::vector<TituloMarcado>& titulos, int codigoCliente = 0);

// The cash line a settle writes under the receipt's header.
struct LinhaRecebimento {
    int lancamento = 0;   // the caimov1 header
    int numeroCaixa = 0;
    int estacao = 0;
    QDate data;
    int flag = 0;         // line number in the receipt
    Currency desconto;    // the line's share of the receipt's discount (0: none written)
};

// The sums a settle adds to its receipt.
struct SomaBaixa {
    Currency nominal, recebido, juros;
    Currency valorLinha;  // caimov2.valor
};

// The amount a marked title adds to its receipt's line (tmp_valor in full, the partial amount in part).
Currency ValorDaLinha(const TituloMarcado& t);

// Settles one marked title ('T' or 'P') and writes its cash line; ETituloAlterado when the row is no
// longer open. tipoRecParc: 'A' or 'N'.
SomaBaixa BaixarTitulo(QSqlDatabase db, const TituloMarcado& t, QChar tipoRecParc, const LinhaRecebimento& linha);

// A title the bank received (a slip's return): the amount and the credit date.
struct LiquidacaoBanco {
    int lancamento = 0;
    Currency recebido;
    QDate data;
    Currency tarifa;  // the bank's tariff of the title, kept in valor_tarifa_boleto
};

// Settles, in one statement, the open titles the bank received: valor_recebido, data_recebimento,
// tmp_juros = received - value (positive when more was paid, negative for a discount),
// valor_tarifa_boleto = the bank's tariff, recebido 'S'; no cash line. The keys
// settled; a title no longer open is left as it is and not among them.
std::vector<int> LiquidarPeloBanco(QSqlDatabase db, const std::vector<LiquidacaoBanco>& titulos);

// The receipt's discount shared over its lines in proportion to their amounts (desconto over
// total + desconto), each rounded to cents; the last line takes the rest, so they add up to it.
std::vector<Currency> RateiaDesconto(const std::vector<Currency>& valores, Currency desconto, Currency total);

}  // namespace Financeiro
