#pragma once
// The review of an imported supplier's NF-e ("Entrada De Produtos - Fornecedor: ..."): each item of
// the note beside the product it is bound to ("Seu Código", "Sua Descrição"), the binding typed or
// looked up, and the import of every item into the entry in one transaction, the unbound ones
// registered as new products when the box is checked. Nothing is written until the import. A note
// written into the entry typed from it binds its items to the typed ones: codes and the look-up are
// the entry's items', and each bound item takes its typed item's place.

#include "products/entrada/importacao.h"
#include "products/entrada/ui/frmentradaprodutos2.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

#include <optional>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace Entrada {

extern const QString kSelecioneCodigoInterno;  // "Você precisa Selecionar o Codigo interno do Produto"


class TFrmEntradaProdutos4 : public QDialog {
    Q_OBJECT
public:
    enum Coluna { cSeuCodigo, cSuaDescricao, cCodigoFornecedor, cDescricaoFornecedor, cUn, cCusto, cQtd, cTotal, kColunas };

    TFrmEntradaProdutos4(QSqlDatabase db, int numero, std::vector<ItemRevisao> itens, const QString& fornecedor,
                         bool converterUnidade, const QDate& hoje, PesquisaProdutoItem pesquisar = {},
                         QWidget* parent = nullptr, bool sobreDigitada = false);

    QTableWidget* Grade() const { return grade_; }
    const std::vector<ItemRevisao>& Itens() const { return itens_; }
    // True once the items went into the entry.
    bool Importado() const { return importado_; }

    // F2: every item into the entry; F3: closes without importing.
    void Importar();
    void PesquisarProduto();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrar();
    void celulaAlterada(QTableWidgetItem* celula);
    void vincular(int linha, const std::optional<ProdutoVinculo>& p);
    // The product a code names, among the typed items' over a typed entry.
    std::optional<ProdutoVinculo> produto(const QString& texto) const;

    QSqlDatabase db_;
    int numero_;
    std::vector<ItemRevisao> itens_;
    std::vector<QString> nomes_;  // "Sua Descrição" of each row
    bool converterUnidade_;
    QDate hoje_;
    bool sobreDigitada_ = false;
    std::vector<qint64> digitados_;  // the products of the typed items (over a typed entry)
    PesquisaProdutoItem pesquisar_;
    bool importado_ = false;
    bool preenchendo_ = false;
    QTableWidget* grade_;
    QCheckBox* cadastrar_;
    QPushButton* importar_;
    QPushButton* naoImportar_;
    QLabel* rodape_;
};

}  // namespace Entrada
