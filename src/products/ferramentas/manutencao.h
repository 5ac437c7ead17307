#pragma once
// The quick maintenance of products and the stock history. A cell edit writes its own column and the
// columns its price rule derives from it, reading the row under a lock in the same transaction; a
// stock edit goes through the stock service as a compare-and-set against the figure the user saw,
// so a sale posted meanwhile is never overwritten, and its history row is the service's own.

#include "platform/decimal.h"
#include "platform/exception.h"
#include "platform/report/relatorio.h"
#include "products/estoque.h"
#include "products/precos.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ferramentas {

class EManutencao : public Exception {
public:
    using Exception::Exception;
};

// The editable columns of the grid.
enum class ColunaManutencao { Nome, Un, Custo, Ml, PrecoVista, Juros, PrecoPrazo, Aliquota, Estoque, PontoPedido,
                              CodigoFornecedor };

// The column's name in produtos; nullopt for a name the grid does not edit.
QString NomeColuna(ColunaManutencao c);
std::optional<ColunaManutencao> ColunaPorNome(const QString& nome);

// The price rule of the grid: the row with the edited value already in it; returns the row with the
// derived columns recomputed and the names of every column that the edit writes (the edited one
// first). Two places with halves to even; a margin over a zero cost or of a zero cash price is 0,
// a surcharge over a zero cash price or of a zero term price is 0.
struct EfeitoPreco {
    precos::Precos precos;
    std::vector<ColunaManutencao> colunas;
};
EfeitoPreco RegraPrecoManutencao(precos::Precos p, ColunaManutencao editada);

// What an edit left for the user: the warning of a code not found (the cell is cleared) and the
// values written, by column name.
struct ResultadoCelula {
    QString aviso;
    std::vector<std::pair<QString, QVariant>> gravados;
};

// One page of the grid's rows by code: the `campos` of the products after `depoisDe`, at most `limite`
// (none when 0), or, with `ate`, every one up to that code. `colunas` names the fields even when no
// row came. A catalogue of any size opens with its first page; the grid reads on as it scrolls.
struct PaginaManutencao {
    QSqlRecord colunas;
    std::vector<QSqlRecord> linhas;
};
PaginaManutencao LerPaginaManutencao(QSqlDatabase db, const QStringList& campos, qint64 depoisDe, int limite,
                                     std::optional<qint64> ate = std::nullopt);

// One cell of the grid. `valor` is the text typed (blank counts as 0 in the numeric columns);
// `estoqueVisto` the stock the grid showed, for the compare-and-set of "Estoque". Raises
// UFuncoesProdutos::EEstoqueAlterado when the stock moved meanwhile (nothing written) and
// EManutencao for a value that is not a number or a product that is gone.
ResultadoCelula AlterarCelula(UFuncoesProdutos::ServicoEstoque& servico, qint64 codigo, ColunaManutencao coluna,
                              const QString& valor, Decimal estoqueVisto = Decimal());

// The grid's in-cell look-ups: "Pesquisa De Aliquotas" over the tax rates, "Pesquisa De Fornecedores"
// over the suppliers by name; and the history's "Pesquisa De Produtos" by name.
shell::ConfigPesquisa PesquisaAliquotas();
shell::ConfigPesquisa PesquisaFornecedores();
shell::ConfigPesquisa PesquisaProdutosHistorico();

// The stock history's query: the period when both dates are given, the product when given, in
// "lancamento" order.
struct ConsultaHistorico {
    QString sql;
    std::vector<std::pair<QString, QVariant>> parametros;
};
ConsultaHistorico SqlHistoricoEstoque(std::optional<QDate> inicio, std::optional<QDate> fim,
                                      std::optional<qint64> produto);
// The history's rows by that query.
std::shared_ptr<report::VisaoDados> HistoricoEstoque(QSqlDatabase db, std::optional<QDate> inicio,
                                                     std::optional<QDate> fim, std::optional<qint64> produto);
// The title of the history's print.
QString TituloHistoricoEstoque(const QDate& inicio, const QDate& fim);
// The active product's name (empty when there is none).
QString NomeProdutoAtivo(QSqlDatabase db, qint64 codigo);

}  // namespace ferramentas
