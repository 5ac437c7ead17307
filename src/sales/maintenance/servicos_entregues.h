#pragma once
// Services of a sale followed to delivery: the rules of the services dialog (which cells may change,
// a state change, a delivered quantity, the log text of each, the closing checks) and the delivery
// computation run when every service is finished. The computation reads the sale, its items and
// services, what was received and what is still open; a pure walk makes the plan (the header's new
// figures, the instalment raised, added or lowered, store credit, a cash refund with its split),
// asking the refund split before any lock; then one transaction locks the sale's rows, reads them
// again and writes the plan only when nothing changed, with the log row and the services marked
// delivered. A failure writes nothing and puts the services back to the drawer state.

#include "sales/maintenance/devolucao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace UFuncoesVendas {

// States of a service row as the delivery follows them.
constexpr int kServicoLaboratorio = 1;
constexpr int kServicoGaveta = 2;
constexpr int kServicoFinalizado = 3;

// One service row of a sale (vendas6).
struct LinhaServico {
    qint64 pk = 0;
    int codigoServico = 0;  // 0: no code
    QString servico;
    Currency valor, valorTotal;
    Decimal qtd, qtdEntregue;
    bool qtdEntregueVazia = true;
    int situacao = kServicoLaboratorio;
    bool entregue = false;
};
std::vector<LinhaServico> LerServicos(QSqlDatabase db, int numero);
// The same rows as read (with the state's name in `nome_situacao`), for a grid over them.
std::vector<Registro> LerRegistrosServicos(QSqlDatabase db, int numero);
LinhaServico LinhaDoServico(const Registro& r);
// The states a service row may take (codigo, situacao), in code order, for the dialog's choice.
std::vector<Registro> SituacoesServico(QSqlDatabase db);
// The name of the seller who hands the services over (nothing: no seller of that code).
std::optional<QString> NomeVendedorServicos(QSqlDatabase db, int codigo);

// Cell rules of the dialog: "QTD Nova" is closed in the laboratory and finished states; "Situação"
// of a finished and delivered row is closed.
bool PodeEditarQtdEntregue(const LinhaServico& s);
bool PodeEditarSituacao(const LinhaServico& s);

// Who hands the services over and for which sale (the log rows' columns).
struct ContextoServicos {
    int numero = 0;
    int estacao = 0;
    int codigoVendedor = 0;
    QString nomeVendedor;
    int codigoCliente = 0;
    QString nomeCliente;
};

// The operation text of a service row's log entry; `nomeSituacao` the state's name as listed.
QString TextoLogServico(const LinhaServico& s, const QString& nomeSituacao);

struct ResultadoServico {
    bool aceito = false;
    QString mensagem;  // a refusal, to be shown
};
// A new state chosen for a row: back to the laboratory from the drawer with a requested quantity
// is refused; finished needs a delivered quantity above zero; any other state clears the delivered
// flag. The row is written and one log row recorded (also for a refusal of the finished state, as
// the history of the attempt), in one transaction.
ResultadoServico MudarSituacaoServico(QSqlDatabase db, const ContextoServicos& c, qint64 pk, int novaSituacao);
// A delivered quantity typed: the row's total becomes quantity × unit price, and a log row.
ResultadoServico MudarQtdEntregue(QSqlDatabase db, const ContextoServicos& c, qint64 pk, const Decimal& qtd);

// A sale not posted yet (LANCADO 'N') also takes new services, deletions and changes of its rows'
// code, name, requested quantity and total; each is refused (with the message) once the sale is
// posted, the sale's row read under lock in the write's transaction.
bool ServicosEditaveis(QSqlDatabase db, int numero);
struct InclusaoServico {
    qint64 pk = 0;     // the new row (0: refused)
    QString mensagem;
};
// An empty row of the sale, to be given its code.
InclusaoServico IncluirServico(QSqlDatabase db, int numero);
// Deletes the row (the caller asked "Deseja realmente excluir este registro?").
ResultadoServico ExcluirServico(QSqlDatabase db, int numero, qint64 pk);

// A service of the registry ("Pesquisa De Serviços" shows these).
struct ServicoCadastrado {
    int codigo = 0;
    QString nome;
    Currency valor;
    QString aliquota;
};
std::optional<ServicoCadastrado> BuscarServico(QSqlDatabase db, int codigo);
// A code typed (or chosen in the look-up) in the row: found, the row takes its code, name, unit
// price and total (the service's price) and its rate when not blank; not found ("Código  não
// encontrado!", not accepted) or empty, code and name are cleared, the total is 0 and the rate blank.
ResultadoServico DefinirServico(QSqlDatabase db, int numero, qint64 pk, const QString& codigoDigitado);
// A typed name of the row, kept in upper case.
ResultadoServico EditarNomeServico(QSqlDatabase db, int numero, qint64 pk, const QString& nome);
// A typed requested quantity or total of the row; below zero refused.
enum class CampoServico { Quantidade, Total };
ResultadoServico EditarValorServico(QSqlDatabase db, int numero, qint64 pk, CampoServico campo, Currency valor);

// Closing the dialog: rows without a service code are deleted; a finished row without a delivered
// quantity keeps it open; every service finished and none delivered asks for the seller. Returns
// the message that keeps the dialog open (empty: it may close).
QString FecharServicos(QSqlDatabase db, const ContextoServicos& c);

// The rows the delivery is computed from (read again under lock before writing).
struct EstadoEntrega {
    Registro venda;
    Currency totalProdutos, totalServicos;
    Currency recebido;        // received instalments
    Currency devolvidoCaixa;  // cash refunds of the sale
    Currency aReceber, parcialAberto;
    std::vector<Registro> receber;   // open instalments, latest due first
    std::vector<Registro> parcelas;  // the sale's instalment rows by due date
    Registro recebidaMaisAntiga;     // the earliest-due received instalment, with its receipt
    Currency cartaoRecebimentos;     // card part of the receipts of the sale's instalments
    // The items returned: their value the return settled out of the sale's money (refunded, taken
    // off the instalments; the store credit it gave is not), and what it took off the header's total.
    Currency acertadoDevolucoes, abatidoDevolucoes;
    int caixa = 0;                   // the station's open register (0: none)
    int servicosProntos = 0;         // services finished and not delivered yet
    QString assinatura;
};
EstadoEntrega LerEstadoEntrega(QSqlDatabase db, int numero, int estacao, bool bloquear);

struct PlanoEntrega {
    bool ok = false;
    QString erro;  // shown when not empty
    QString log;
    // the header's new figures (unchanged when equal to what was read)
    Currency subTotal, total, dinheiro, creditoGerado;
    std::vector<MudancaParcela> parcelas;
    // an instalment raised by the difference, its row of the plan (vendas3) with it
    qint64 parcelaAumentada = 0;
    Currency valorParcelaAumentada, aumentoParcela;
    // a new receivable (and, for a credit sale, its instalment row)
    bool novaParcela = false;
    QDate vencimentoNova;
    QString abcNova, historicoNova;
    Currency valorNova, valorParcelaVendaNova;
    bool parcelaVendaNova = false;
    Currency credito;  // store credit to the customer
    std::optional<DivisaoReembolso> reembolso;
    Currency valorReembolso;
    bool movimentoReembolso = false;  // written to the register (a sale of another day)
    Currency reducaoRecebimento;      // same-day credit sale: its earliest receipt lowered by the cash given back
};
PlanoEntrega PlanejarEntrega(const EstadoEntrega& e, AtendenteDevolucao& atendente, const QDate& hoje);

struct ResultadoEntrega {
    bool calculado = false;  // the delivery was recorded and the services marked delivered
    QString mensagem;
};
// The whole computation: plan (with the refund split), then the locked transaction. On failure the
// services go back to the drawer state and nothing else changes, unless another station delivered
// them meanwhile: that delivery stays as it is. A commit whose answer was lost is read back.
ResultadoEntrega CalculaServicoEntregue(QSqlDatabase db, const ContextoServicos& c, AtendenteDevolucao& atendente);

// The services command after the dialog closed, when the station follows the services' states:
// unfinished services refuse the computation; finished undelivered ones run it.
ResultadoEntrega ConcluirServicos(QSqlDatabase db, const ContextoServicos& c, AtendenteDevolucao& atendente);

}  // namespace UFuncoesVendas
