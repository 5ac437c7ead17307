#pragma once
// The items of a sale not posted yet, corrected from the maintenance's items window: a product
// exchanged by its typed code or reference (its price table asked first when it uses one) or by the
// product look-up, and the unit price and quantity changed, the line value following the station's
// rounding mode. Every question comes before the write; each write is one transaction that locks
// the sale and refuses when it was posted meanwhile, so a posted sale stays as it is.

#include "products/pesquisa.h"
#include "sales/print/registro.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace UFuncoesVendas {

struct ParametrosItensAbertos {
    bool alterarValorUn = false;  // parametros_venda.permite_alterar_preco_un = 'S'
    QString modoArredondamento;   // 'A' rounds, 'T' truncates, anything else keeps the line value
};
ParametrosItensAbertos LerParametrosItensAbertos(QSqlDatabase db, int estacao);

// Which cell of an item may be typed into: "QTD Dev." until the item is returned (any sale); the
// others only on a sale not posted, "Valor UN" only when the shop allows changing the price.
enum class ColunaItemVenda { Codigo, ValorUn, Qtd, QtdDevolvida, Outra };
bool CelulaItemEditavel(const Registro& item, bool vendaLancada, const ParametrosItensAbertos& p, ColunaItemVenda coluna);

// qtd x valor_un to cents by the mode ('A' half to the even cent, 'T' truncated); nullopt: kept.
std::optional<Currency> ValorLinhaItem(const Decimal& qtd, const Decimal& valorUn, const QString& modo);

// A row of the product's price tables as chosen in the picker.
struct PrecoTabela {
    Decimal preco, qtd;
};

// The user's side of an item change: the price-table picker (nullopt: not confirmed).
class AtendenteItens {
public:
    virtual ~AtendenteItens() = default;
    virtual std::optional<PrecoTabela> EscolherTabelaPreco(const pesquisa::Consulta&) { return std::nullopt; }
};

struct ResultadoItemAberto {
    bool aceito = false;         // a product found and set, or the value written
    bool naoEncontrado = false;  // the typed code matched no active product: back to the code cell
    QString mensagem;            // to be shown
};

// The "Código" cell typed: empty clears the item; a code, else a reference (also tried for digits
// that are no product's code), of an active product sets it with its price ("Código não
// encontrado!" clears the item).
ResultadoItemAberto DefinirCodigoItem(QSqlDatabase db, int numero, qint64 pk, const QString& texto,
                                      const ParametrosItensAbertos& p, AtendenteItens& atendente);
// A product picked in "Pesquisa De Produtos": its price by the sale's kind, no price table.
ResultadoItemAberto DefinirProdutoPesquisado(QSqlDatabase db, int numero, qint64 pk, qint64 codigo,
                                             const ParametrosItensAbertos& p);
// "Valor UN" or "QTD" typed (empty is 0); the line value follows.
enum class CampoItemAberto { ValorUn, Qtd };
ResultadoItemAberto EditarValorItem(QSqlDatabase db, int numero, qint64 pk, CampoItemAberto campo, const QString& texto,
                                    const ParametrosItensAbertos& p);

// The hint of a kit item: a component per line, "code - name - quantity", or
// "Nenhum produto vinculado ao kit.".
QString ComposicaoKit(QSqlDatabase db, qint64 vendas2Pk);

// Closing the window: the rows of a sale not posted left without a product are deleted.
void ExcluirItensSemProduto(QSqlDatabase db, int numero);

// "Pesquisa De Produtos" of the "Código" cell.
shell::ConfigPesquisa ConfigPesquisaProdutosItem();

}  // namespace UFuncoesVendas
