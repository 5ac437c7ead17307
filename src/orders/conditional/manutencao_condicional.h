#pragma once
// The conditional maintenance list: the posted conditionals with lines, of a period (either date
// empty: every date), under the one open/finished definition of the desk, or every conditional of
// the customer of one found by the list's search; the notes of the one chosen (changed only while
// it is not posted), the list's duplicate command with its refusal, and what the outsourced sellers'
// report offered after a reprint starts from.

#include "orders/conditional/lancamento_condicional.h"
#include "platform/currency.h"
#include "platform/interlocutor.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::condicionais {

struct LinhaManutencaoCondicional {
    int numero = 0;
    QDate emissao;
    QString tipo;  // "CONDICIONAL", "COMODATO"
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor, lancado, usuario, venda, numeroVenda;
    Currency total, totalPrazo;
};

// filtro: "T" every one, "E" open, "F" finished.
std::vector<LinhaManutencaoCondicional> ListarCondicionais(QSqlDatabase db, const std::optional<QDate>& de,
                                                           const std::optional<QDate>& ate, const QString& filtro);

// "Pesquisa De Contas A Condicionais": every conditional, searched by its number.
shell::ConfigPesquisa PesquisaCondicionais();
// Every conditional of the customer, whatever its state, period or lines, by number; the type is
// left empty, as the search's list has it.
std::vector<LinhaManutencaoCondicional> ListarCondicionaisDoCliente(QSqlDatabase db, const QString& codigoCliente);

// The outsourced sellers' report of a conditional: its customer's code (the partner the report
// asks) and the commission of the sale that closed it, as a whole number (0 without a sale).
struct VendedoresTercerizadosCondicional {
    QString codigoCliente;
    int comissao = 0;
};
std::optional<VendedoresTercerizadosCondicional> LerVendedoresTercerizados(QSqlDatabase db, int numero);

// The four notes of conditional `numero`, and whether they may change (not posted).
struct ObservacoesCondicional {
    QString obs[4];
    bool alteravel = false;
};
ObservacoesCondicional LerObservacoesCondicional(QSqlDatabase db, int numero);
// The notes written while the conditional is not posted; false (said) once it is.
bool GravarObservacoesCondicional(QSqlDatabase db, int numero, const QString (&obs)[4],
                                  platform::Interlocutor& quem = platform::caixas());

// "Nenhuma condicional selecionada, verifique!" without a row, the question, then the duplicate
// into the station's work tables; true when the entry screen is to open on it.
bool DuplicarCondicionalDaLista(QSqlDatabase db, const LinhaManutencaoCondicional* linha, const SessaoCondicional& sessao,
                                platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::condicionais
