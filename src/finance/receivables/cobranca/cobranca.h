#pragma once
// The collection notice: the customers with receivables overdue for at least N days, held in
// memory with their marks (no work table), the search over them, and for the marked ones one
// notice each listing the overdue receivables at their current value by the counter's rule and
// those still to fall due at their nominal value, with the store's texts under the totals.

#include "cash/contas/juros.h"
#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ContasReceber {

struct ClienteCobranca {
    int codigo = 0;
    QString nome;
    bool gerar = true;
};

// Every customer with an open receivable due on or before hoje - dias, once, in code order, marked.
std::vector<ClienteCobranca> ClientesEmAtraso(QSqlDatabase db, const QDate& hoje, int dias);

// The positions the search shows: all for an empty text, the customer of that code for a number,
// else those whose name contains the text (case aside).
std::vector<int> PesquisaCobranca(const std::vector<ClienteCobranca>& lista, const QString& texto);

// Codes of the marked customers.
std::vector<int> MarcadosCobranca(const std::vector<ClienteCobranca>& lista);

// Where the customers live (empty: any); the city counts only with a state.
struct LugarCobranca {
    QString uf, cidade, bairro;
};

struct OpcoesAviso {
    bool exibirTelefone = true;   // "Exibir Telefone ?": the residential and business phones
    bool exibirJuros = true;      // "Exibir Informações de % dos juros ?"
    bool retirarMulta = false;    // the setting "Retirar mensagem referente a multas do relatório de cobrança."
};

struct EmitenteAviso {
    QString nomeFantasia, telefone, logradouro, bairro, numero, cidade, uf;
};

// The texts p1 ... p8 under a notice's totals.
QStringList TextosAviso(const Financeiro::RegraJuros& regra, const OpcoesAviso& o, const EmitenteAviso& e);

// One row per receivable of the notices, customer by customer (code order): section 1 the overdue
// ones (due on or before hoje - dias; `valor` their current value, `dias` the days late), section 2
// those still to fall due (`valor` nominal, `dias` the days left), each by due date. Empty when no
// marked customer in the place has an overdue receivable.
std::shared_ptr<report::VisaoDados> LinhasAvisoCobranca(QSqlDatabase db, const std::vector<int>& clientes, const LugarCobranca& lugar,
                                                        const Financeiro::RegraJuros& regra, const QDate& hoje, int dias,
                                                        const OpcoesAviso& o);

// The notices as a report: a page per customer with its block, the two lists with their subtotals,
// "Total Geral:" and the texts.
std::unique_ptr<report::Relatorio> RelatorioAvisoCobranca(std::shared_ptr<report::VisaoDados> linhas, const QStringList& textos,
                                                          const QString& empresa);

// The collection letter's customers: those with a receivable due in [de, ate] (received or not),
// only `cliente` when given, by name; one row each with the address.
std::shared_ptr<report::VisaoDados> ClientesCartaCobranca(QSqlDatabase db, const QDate& de, const QDate& ate, std::optional<int> cliente);

// The letters, one page per customer, dated `hoje` at the company's city.
std::unique_ptr<report::Relatorio> RelatorioCartaCobranca(std::shared_ptr<report::VisaoDados> clientes, const EmitenteAviso& e,
                                                          const QDate& hoje, const QDate& de, const QDate& ate);

// The filter lists of the collection report, each led by an empty choice: the states, the
// districts customers live in, and a state's cities.
QStringList EstadosCobranca(QSqlDatabase db);
QStringList BairrosCobranca(QSqlDatabase db);
QStringList CidadesCobranca(QSqlDatabase db, const QString& uf);

}  // namespace ContasReceber
