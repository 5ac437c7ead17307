#pragma once
// Finalising and reversing a stored budget from the maintenance list, one transaction each: the
// header is read again under its row lock and its state tested there, so two stations finalising
// or reversing one budget move its stock once (the second gets the state's message). Questions and
// the manager's release come before the transaction; the print after it.

#include "orders/budgets/lancamento_orcamento.h"
#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace orders::orcamentos {

// The first reason budget `numero` cannot be finalised as it stands now (empty: it can).
QString RecusaFinalizacao(QSqlDatabase db, int numero);

// Finalizar: the checks, "Confima O Orçamento ?", the manager when senha_manutencao_orcamento, the
// stock the lines take, LANCADO 'S', the print, "Orçamento Finalizado Com Sucesso!".
// Each asks and tells through `quem`.
ResultadoOrcamento Finalizar(QSqlDatabase db, int numero, const SessaoOrcamento& sessao, const ConfigOrcamento& cfg,
                             ImpressaoOrcamento* impressao = nullptr, platform::Interlocutor& quem = platform::caixas());
// Estornar: the manager (logged), the sale check, "Deseja Alterar o Orçamento?", the stock each
// line and kit component recorded given back, LANCADO 'N'.
ResultadoOrcamento Estornar(QSqlDatabase db, int numero, const SessaoOrcamento& sessao, const ConfigOrcamento& cfg,
                            platform::Interlocutor& quem = platform::caixas());

// The list's recomputation after the item dialog (LIBERAR_ALTERACAO): both totals as the plain sums
// of the stored lines; on Yes to "Deseja lancar esse Orcamento?" the budget is finalised as above.
ResultadoOrcamento RecalcularTotais(QSqlDatabase db, int numero, const SessaoOrcamento& sessao,
                                    const ConfigOrcamento& cfg, ImpressaoOrcamento* impressao = nullptr,
                                    platform::Interlocutor& quem = platform::caixas());

// The open budgets of a customer (every customer's for 0) as the service-order import offers them:
// finalised, unsold, still valid on the day and in no posted sale. By number.
struct ResumoOrcamento {
    int numero = 0;
    QDate emissao;
    int codigoCliente = 0, codigoVendedor = 0;
    QString nomeCliente, nomeVendedor;
    Currency totalVista, totalPrazo;
};
std::vector<ResumoOrcamento> OrcamentosAbertos(QSqlDatabase db, int cliente, const QDate& hoje);
std::vector<int> OrcamentosAbertosCliente(QSqlDatabase db, int cliente, const QDate& hoje);

}  // namespace orders::orcamentos
