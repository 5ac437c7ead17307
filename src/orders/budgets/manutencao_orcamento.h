#pragma once
// The budget maintenance list: the budgets of a period (either date empty: every date) filtered by
// whether a sale closed them, each with its cash profit over the cost of its products, and the
// list's print and duplicate commands with their refusals. The profit takes the lines' cash totals
// as they are stored (already net of their discount), so a discount counts once.

#include "orders/budgets/lancamento_orcamento.h"
#include "platform/currency.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::orcamentos {

struct LinhaManutencaoOrcamento {
    int numero = 0;
    QDate emissao;
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor, lancado, venda, numeroVenda, usuario;
    Currency totalVista, totalPrazo, lucro;
    QString obs[4];
    int dias = 0;
};

enum class FiltroOrcamentos { Todos = 0, Finalizados = 1, EmAberto = 2 };  // by venda 'S' / 'N'

std::vector<LinhaManutencaoOrcamento> ListarOrcamentos(QSqlDatabase db, const std::optional<QDate>& de,
                                                       const std::optional<QDate>& ate, FiltroOrcamentos filtro);

// "Imprimir": refused with "Impossível imprimir Orçamento! não Foi Finalizado!" unless finalised.
// The refusals and the question are told to `quem`.
bool ImprimirDaLista(const LinhaManutencaoOrcamento* linha, ImpressaoOrcamento& impressao,
                     platform::Interlocutor& quem = platform::caixas());
// "Enviar Email": refused with "Impossível enviar orçamento, não foi finalizado!" unless finalised.
bool EnviarDaLista(const LinhaManutencaoOrcamento* linha, ImpressaoOrcamento& impressao,
                   platform::Interlocutor& quem = platform::caixas());
// "Duplicar": "Nenhuma venda selecionada, verifique!" without a row, the question, then the
// duplicate into the station's work tables; true when the entry screen is to open on it.
bool DuplicarDaLista(QSqlDatabase db, const LinhaManutencaoOrcamento* linha, const SessaoOrcamento& sessao,
                     platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::orcamentos
