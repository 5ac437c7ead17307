#pragma once
// The item grid's four small dialogs for its current item: quantities by size and colour ("Entrada
// Produtos Grade"), batches or serial numbers ("Entrada Produtos Lote"), the conversion of the
// purchase unit ("Selecione a Unidade para qual deseja Converter!") and the promotion ("Alteração de
// Preço e datas de Promoção"). Each is a thin window over the rules of detalhes_item.h.

#include "products/entrada/detalhes_item.h"

#include <QDialog>
#include <QSqlDatabase>

#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace Entrada {

// The Incluir / Excluir / Salvar / Abandonar set of the grade and batch dialogs: browsing, or a
// new row being entered.
class DialogoLinhasItem : public QDialog {
    Q_OBJECT
public:
    QTableWidget* Lista() const { return lista_; }
    void Incluir();
    void Excluir();
    void Salvar();
    void Abandonar();

protected:
    DialogoLinhasItem(QSqlDatabase db, int numero, const Item& item, QWidget* parent);
    // The form's body (fields and list) between the buttons and the bottom.
    void montar(QWidget* campos, const QStringList& titulos);
    void modoInclusao(bool incluindo);
    virtual void recarregar() = 0;
    virtual void limparCampos() = 0;
    virtual void focarPrimeiro() = 0;
    // Stores the row typed; false keeps the dialog entering (a refusal is shown by the caller).
    virtual bool salvarLinha() = 0;
    virtual void excluirLinha(int pk) = 0;
    void keyPressEvent(QKeyEvent* e) override;

    QSqlDatabase db_;
    int numero_;
    Item item_;
    bool lancada_ = false;
    std::vector<int> pks_;  // the list's rows
    QTableWidget* lista_ = nullptr;
    QPushButton* incluir_ = nullptr;
    QPushButton* excluir_ = nullptr;
    QPushButton* salvar_ = nullptr;
    QPushButton* abandonar_ = nullptr;
};

class TFrmEntradaProdutoGrade : public DialogoLinhasItem {
    Q_OBJECT
public:
    TFrmEntradaProdutoGrade(QSqlDatabase db, int numero, const Item& item, QWidget* parent = nullptr);
    QComboBox* Tamanho() const { return tamanho_; }
    QComboBox* Cor() const { return cor_; }
    funcoes::EditorValor* Qtd() const { return qtd_; }

private:
    void recarregar() override;
    void limparCampos() override;
    void focarPrimeiro() override;
    bool salvarLinha() override;
    void excluirLinha(int pk) override;
    QComboBox* tamanho_;
    QComboBox* cor_;
    funcoes::EditorValor* qtd_;
};

class TFrmEntradaProdutoLote : public DialogoLinhasItem {
    Q_OBJECT
public:
    // `numeroSerie`: controlled goods, one serial number per unit.
    TFrmEntradaProdutoLote(QSqlDatabase db, int numero, const Item& item, bool numeroSerie, QWidget* parent = nullptr);
    QLineEdit* Lote() const { return lote_; }
    QDateEdit* Validade() const { return validade_; }
    funcoes::EditorValor* Qtd() const { return qtd_; }
    QLineEdit* Guia() const { return guia_; }

private:
    void recarregar() override;
    void limparCampos() override;
    void focarPrimeiro() override;
    bool salvarLinha() override;
    void excluirLinha(int pk) override;
    bool serie_;
    QLineEdit* lote_;
    QDateEdit* validade_;
    funcoes::EditorValor* qtd_;
    QLineEdit* guia_;
};

class TFrmConversaoUnEntrada : public QDialog {
    Q_OBJECT
public:
    TFrmConversaoUnEntrada(QSqlDatabase db, int numero, const Item& item, QWidget* parent = nullptr);

    QTableWidget* Lista() const { return lista_; }
    funcoes::EditorValor* CustoAtual() const { return custoAtual_; }
    QLabel* NovaQtd() const { return novaQtd_; }
    QLabel* NovoCusto() const { return novoCusto_; }
    // "Incluir Nova Conversão": its five fields and the add button.
    QComboBox* NovaUnCompra() const { return novaUnCompra_; }
    funcoes::EditorValor* NovaQtdCompra() const { return novaQtdCompra_; }
    QComboBox* NovaUnVenda() const { return novaUnVenda_; }
    funcoes::EditorValor* NovaQtdVenda() const { return novaQtdVenda_; }
    QComboBox* NovaOperacao() const { return novaOperacao_; }
    void AdicionarConversao();
    void ExcluirConversaoSelecionada();
    // Confirmar: the converted item written (the conversion registered when asked); Cancelar: nothing.
    void Confirmar();

    // The conversion computed (nothing until a computation went through).
    const std::optional<ResultadoConversao>& Resultado() const { return resultado_; }

private:
    void recarregar();
    void calcular();
    std::optional<ConversaoItem> focada() const;

    QSqlDatabase db_;
    int numero_;
    Item item_;
    std::vector<ConversaoItem> conversoes_;
    std::optional<ResultadoConversao> resultado_;
    QTableWidget* lista_;
    QLabel* qtdAtual_;
    funcoes::EditorValor* custoAtual_;
    QLabel* novaQtd_;
    QLabel* novoCusto_;
    QComboBox* novaUnCompra_;
    funcoes::EditorValor* novaQtdCompra_;
    QComboBox* novaUnVenda_;
    funcoes::EditorValor* novaQtdVenda_;
    QComboBox* novaOperacao_;
};

class TFrmPrecoPromocional : public QDialog {
    Q_OBJECT
public:
    TFrmPrecoPromocional(QSqlDatabase db, int numero, const Item& item, QWidget* parent = nullptr);
    QDateEdit* Inicio() const { return inicio_; }
    QDateEdit* Fim() const { return fim_; }
    funcoes::EditorValor* Preco() const { return preco_; }
    // Confirmar (and Esc) keep what was typed; Cancelar clears the item's promotion.
    void Confirmar();
    void Cancelar();

protected:
    void reject() override;

private:
    QSqlDatabase db_;
    int numero_;
    Item item_;
    QDateEdit* inicio_;
    QDateEdit* fim_;
    funcoes::EditorValor* preco_;
};

}  // namespace Entrada
