#pragma once
// "Manutenção De Contas A Pagar": the payables of a due-date period (or of one supplier) in an
// editable grid; a cell is written at once and only over the row as it was listed; a payable added
// whole through its own window (F2), deleted by F3, a delete refused while a payment or a goods receipt names the payable; the goods of a
// payable's receipt on a page of their own.

#include "finance/core/grade_versao.h"
#include "finance/payables/manutencao_pagar.h"
#include "finance/payables/pagamento_contas.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QStatusBar;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace funcoes {
class EditorValor;
}

namespace ManutencaoPagar {

// The payables grid: a paid row on green; the payment's columns by the station's setting.
class ModeloPagar : public Financeiro::ModeloGradeVersao {
    Q_OBJECT
public:
    explicit ModeloPagar(QSqlDatabase db, QObject* parent = nullptr);
    bool pagamentoManual = false;
};

// What a window adding an account is about: its caption, the person's label ("Fornecedor",
// "Cliente"), the table it is looked up in, and the insert that writes the account whole.
struct TipoNovaConta {
    QString titulo, objeto, rotulo, tabela, tituloPesquisa;
    std::function<int(QSqlDatabase, const NovaConta&)> incluir;
};

// "Nova Conta A Pagar" / "Nova Conta A Receber": the supplier or customer by code, name or F6, the
// document, the emission and due dates (typed as digits only), the value and the history; Enter goes
// to the next field, and on the last or on "Confirmar" writes the account whole. A refusal names the
// field and keeps the window open with the cursor on it. Accepted: Lancamento() is the new key.
class TFrmNovaConta : public QDialog {
    Q_OBJECT
public:
    TFrmNovaConta(QSqlDatabase db, TipoNovaConta tipo, QWidget* parent = nullptr);
    QLineEdit *Pessoa, *Documento, *Emissao, *Vencimento, *Historico;
    funcoes::EditorValor* Valor;
    QLabel* NomePessoa;
    QPushButton *Confirmar, *Cancelar;
    int Lancamento() const { return lancamento_; }
    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pesquisarPessoa();
    QSqlDatabase db_;
    TipoNovaConta tipo_;
    int lancamento_ = 0;
};

// "Nova Conta A Pagar": a payable of a registered supplier.
class TFrmNovaContaPagar : public TFrmNovaConta {
    Q_OBJECT
public:
    explicit TFrmNovaContaPagar(QSqlDatabase db, QWidget* parent = nullptr);
};

class TFrmManutencaoContasPagar : public QWidget {
    Q_OBJECT
public:
    explicit TFrmManutencaoContasPagar(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit *Ini, *Ate;
    QTableView *GridPagar, *GridProdutos;
    ModeloPagar* modelo;
    PagamentoContas::ModeloProdutosConta* produtos;
    QStackedWidget* paginas;
    QPushButton *incluir, *excluir, *pesquisar, *produtosBotao, *voltar;
    QStatusBar* status;  // the hint of the focused cell ("Tecle [F6] Para Pesquisar" on a code)

    void AbrirPeriodo(int novo = 0);  // novo: a payable just inserted, listed too
    void AbrirFornecedor(int codigoFornecedor, int lancamento);  // after "Pesquisar"
    void IncluirClick();
    void ExcluirClick();
    void PesquisarClick();
    void ProdutosClick();
    void Focar(int lancamento, int coluna = 1);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool editando() const;
    void pesquisarCodigo();  // F6 on a code cell
    QSqlDatabase db_;
    int novo_ = 0;  // the payable inserted last
};

}  // namespace ManutencaoPagar
