#pragma once
// Kit products: their components, the kit's prices as the sums of its components, and the update
// of every kit that holds a product whose prices changed. Each write runs in one transaction with
// the kit's audit copy; a zero cost or cash-price sum gives a margin or interest of 0.

#include "platform/decimal.h"
#include "platform/report/relatorio.h"
#include "products/estoque.h"
#include "products/pesquisa.h"
#include "products/precos.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace kits {

struct Componente {
    int pk = 0;              // 0: a new row
    qint64 kit = 0;
    qint64 produto = 0;      // codigo_produto_kit
    QString nome;
    Decimal qtd;
    precos::Precos precos;
};

// A typed component code: copies name and prices from the product. The refusal text, or empty.
QString CarregaComponente(QSqlDatabase db, qint64 produto, Componente& c);
// Saves the row (totals = quantity × price) and recomputes the kit; the refusal text, or empty (a
// row deleted meanwhile, at another station, is refused with kComponenteExcluido and not written again).
extern const QString kComponenteExcluido;  // "Este componente foi excluído do kit por outra estação."
QString GravarComponente(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, Componente& c);
void ExcluirComponente(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, int pk);
// The kit's cost and prices from its components, with its audit copy (in the caller's transaction).
void RecalculaKit(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, qint64 kit);

// Whether saving the product should ask about its kits: it is a component of some kit and its cash
// price, term price or cost differs from the values when the alteration began.
bool PrecisaAtualizarKits(QSqlDatabase db, qint64 produto, Decimal vista, Decimal prazo, Decimal custo);
// Copies the product's prices into every kit row that holds it and recomputes those kits.
void AtualizaPrecoKits(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, qint64 produto);

// What the kit report "RelatorioProdutosKit" prints: the kit's row, its components and the
// parameters Pcabecalho and Pempresa.
struct RelatorioKit {
    pesquisa::Consulta produto;
    pesquisa::Consulta componentes;
    QString cabecalho = QStringLiteral("Relatório De Kit de Produto");
    QString empresa;  // parametros_nota.emitente_nomefantasia
};
RelatorioKit DadosRelatorioKit(QSqlDatabase db, qint64 kit);
// The rows of one of its queries, in the query's tie-break order.
std::shared_ptr<report::VisaoDados> LinhasRelatorioKit(QSqlDatabase db, const pesquisa::Consulta& c);

}  // namespace kits
