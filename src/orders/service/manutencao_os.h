#pragma once
// What the board and the maintenance list change on a posted workshop order: its status (7 and 8
// also mark it posted), and the finish of an order reopened for editing. The finish holds the header
// row for its transaction: an order sold meanwhile is refused, and a changed advance is money: a
// rise is a cash movement of the difference into the open register, a cut is refused.

#include "platform/currency.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <utility>
#include <vector>

namespace orders::servico {

struct Situacao {
    int codigo = 0;
    QString nome;
};
// The statuses of the status table by code.
std::vector<Situacao> Situacoes(QSqlDatabase db);

inline const QString kSelecioneSituacao = QStringLiteral("Selecione a situação da OS!");
inline const QString kSituacaoAtualizada = QStringLiteral("Status Atualizado com sucesso!");
inline const QString kAdiantamentoReduzido = QStringLiteral("O adiantamento já registrado não pode ser reduzido.");

struct ResultadoSituacao {
    bool ok = false;
    QString mensagem;  // the message told
};
// The status change of order `numero` to `codigo` (0: nothing chosen, refused with
// kSelecioneSituacao); an error shows its text and the order keeps its status.
ResultadoSituacao AtualizaStatusOS(QSqlDatabase db, int numero, int codigo, platform::Interlocutor& quem = platform::caixas());

// "A ordem de serviço nº N já foi vendida na venda nº M."
QString MensagemOrdemVendida(int numero, int venda);

struct ResultadoFinalizacao {
    bool ok = false;
    Currency adiantado;  // the difference written to the register
    QString mensagem;    // the error told; empty on success
};
// "O adiantamento da ordem de serviço nº N mudou em outra estação ..." with what it holds now.
QString MensagemAdiantamentoAlterado(int numero, Currency dinheiro, Currency cartao);

// The finish of reopened order `numero` with the advance the screen holds now: one transaction over
// the header row held FOR UPDATE; its totals from its lines. `mostrado`: the advance the clerk was
// shown when typing it; the rise is taken from it, so one changed since (reversed at the register,
// raised elsewhere to another figure) is refused, nothing written.
ResultadoFinalizacao FinalizarReaberta(QSqlDatabase db, int numero, Currency dinheiro, Currency cartao,
                                       platform::Interlocutor& quem = platform::caixas(),
                                       const std::pair<Currency, Currency>* mostrado = nullptr);

// The advance of the register's movement `lancamento` taken back from the workshop order it was
// taken for (its cash and card lowered by the movement's), inside the caller's transaction: the
// reversal of that movement at the register. Refused (its message) when the order was sold, whose
// sale deducted the advance, or no longer holds that much. Nothing to do for a movement no order
// holds.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento);

// The maintenance list: the orders emitted in the period (a date left empty: none when "Todos" is
// chosen, as the list keeps its rows then), of one status (0: any), of one customer or vehicle.
struct LinhaOs {
    int numero = 0;
    QDate emissao;
    QString cliente, vendedor, situacao, placa;
    int codigoSituacao = 0;
    Currency totalVista, totalPrazo;
};
std::vector<LinhaOs> ListarOrdens(QSqlDatabase db, const QDate& de, const QDate& ate, int situacao, int cliente = 0,
                                  int veiculo = 0);
// The list's colour of a status: "S" picked up or closed (green), "N" cancelled (red), "" none.
QString EstadoDaLista(int situacao);

// The header totals of an order from its lines, by the database (new orders: the station's work
// tables, reopened: os2 and os3 of the order).
void TotalizarOs(QSqlDatabase db, const QString& cabecalho, const QString& produtos, const QString& servicos,
                 int numero);

}  // namespace orders::servico
