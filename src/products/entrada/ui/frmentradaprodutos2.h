#pragma once
// The item grid of one goods receipt ("Entrada De Produtos"): each row an item of the entry, a
// typed cell handed to the item rules and the row written through the document at once; the line
// cost, prices and tax values follow, and with apportionment on the whole entry is recomputed. A
// posted entry opens read-only; an imported one keeps its products, names, discounts and line costs.

#include "products/entrada/itens.h"
#include "products/entrada/lancamento.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace Entrada {

// The product look-up of the code column: the chosen code, nothing when cancelled.
using PesquisaProdutoItem = std::function<std::optional<qint64>(QWidget* pai)>;
// The look-up over produtos the grid opens by default ("Pesquisa De Produtos").
std::optional<qint64> PesquisarProdutoEntrada(QSqlDatabase db, QWidget* pai);

class TFrmEntradaProdutos2 : public QDialog {
    Q_OBJECT
public:
    // The grid's columns, in display order.
    enum Coluna {
        cCodigo, cProduto, cUn, cEstoque, cReferencia, cLocalizacao, cCustoAnterior, cCustoUn, cQtd, cCustoTotal, cMargem,
        cVistaAnterior, cVista, cJuros, cPrazoAnterior, cPrazo, cGelado, cDesconto, cNcm, cCest, cPerfil, cCfop, cCstIcms, cPIcms,
        cVIcms, cPSubst, cVSubst, cCstIpi, cPIpi, cVIpi, cCstPis, cPPis, cVPis, cCstCofins, cPCofins, cVCofins,
        cReducao, cPDespesa, cDespesa, cFrete, kColunas
    };

    TFrmEntradaProdutos2(QSqlDatabase db, int numero, const ContextoEntrada& ctx, const ConfiguracaoEntrada& cfg,
                         const QString& fornecedor, PesquisaProdutoItem pesquisar = {}, QWidget* parent = nullptr,
                         PesquisaProdutoItem pesquisarPerfil = {});

    QTableWidget* Grade() const { return grade_; }
    const std::vector<Item>& Itens() const { return itens_; }
    // The footer: the sums of the line costs, discounts and taxes.
    QString Rodape() const;

    void Incluir();
    void Excluir();
    // F6: the product look-up in the code column, the fiscal profile look-up in its column.
    void PesquisarProduto();
    void Recarregar();
    void done(int r) override;

    // The current item's dialogs: batches, grade, unit conversion and promotion.
    void Lote();
    void Grade_();
    void Conversao();
    void Promocao();
    // Shows one of those dialogs (modal; tests drive it instead).
    void DefinirMostrarDialogo(std::function<void(QDialog&)> f) { mostrarDialogo_ = std::move(f); }

protected:
    // Enter on the grid moves to the next cell instead of pressing a button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void celulaAlterada(QTableWidgetItem* celula);
    // A typed cell applied to a copy of its item; false when the item is to be left as it was.
    bool aplicar(Item& it, int coluna, const QString& texto);
    void gravar(const Item& it, bool recalcular);
    bool editavel(int coluna) const;

    QSqlDatabase db_;
    int numero_;
    ContextoEntrada ctx_;
    ConfiguracaoEntrada cfg_;
    ConfiguracaoGradeItens casas_;
    PesquisaProdutoItem pesquisar_;
    PesquisaProdutoItem pesquisarPerfil_;
    bool lancada_ = false;
    bool xml_ = false;
    bool daNota_ = false;  // the note's items as imported: see ItensDaNota
    bool preenchendo_ = false;
    std::vector<Item> itens_;
    std::map<int, Decimal> estoques_;  // the stock shown, by item key
    QTableWidget* grade_;
    QLabel* rodape_;
    QLabel* status_;
    QPushButton* incluir_;
    QPushButton* excluir_;
    QPushButton* lote_;
    QPushButton* gradeBotao_;
    QPushButton* conversao_;
    QPushButton* promocao_;
    std::function<void(QDialog&)> mostrarDialogo_ = [](QDialog& d) { d.exec(); };
    // The current row's item, or a message and nothing when the entry has none.
    std::optional<Item> itemAtual();
    void depoisDoDialogo(int pk);
};

}  // namespace Entrada
