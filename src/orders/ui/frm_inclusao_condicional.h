#pragma once
// "Inclusão De Condicional": the conditional entry window, a thin form over the headless entry
// rules: type, seller, customer with address and standing, the item grid with its group filter and
// totals. Keys: F2 new line, F3 delete, F6 search, Alt+F finish, Esc close or finish.

#include "orders/conditional/edicao_condicional.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace orders::ui {

class GradeRascunho;
class PreviaTeclas;

class FrmInclusaoCondicional : public QWidget {
    Q_OBJECT
public:
    enum Coluna { CCodigo, CProduto, CUn, CValor, CValorPrazo, CQtd, CTotal, CTotalPrazo, kColunas };

    FrmInclusaoCondicional(QSqlDatabase db, condicionais::SessaoCondicional sessao, EscolhaTabelaPreco escolher = {},
                           QWidget* parent = nullptr);
    ~FrmInclusaoCondicional() override;

    bool Iniciar();
    condicionais::InclusaoCondicional& Edicao() { return *edicao_; }
    std::unique_ptr<condicionais::ImpressaoCondicional> impressao;

    QPushButton *incluir = nullptr, *excluir = nullptr, *finalizar = nullptr, *observacao = nullptr, *abandonar = nullptr;
    QButtonGroup* tipo = nullptr;
    QLineEdit *codigo_vendedor = nullptr, *nome_vendedor = nullptr, *codigo_cliente = nullptr, *nome_cliente = nullptr;
    QPlainTextEdit* endereco_cliente = nullptr;
    QToolButton* consultaCliente = nullptr;  // "?": the customer's card
    // The card of a customer ("?"); by default the one the main window opens.
    std::function<void(int codigo)> cartaoCliente;
    QLabel *imagemStatus = nullptr, *status = nullptr;
    QLineEdit *total = nullptr, *total_prazo = nullptr;
    GradeRascunho* itens = nullptr;
    QWidget* painelGrupos = nullptr;
    QTableWidget* grupos = nullptr;
    QComboBox* filtroGrupo = nullptr;

    void Carregar();
    void Incluir();
    void Excluir();
    void Finalizar();
    void Observacao();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool tecla(QKeyEvent* e);
    void clienteDigitado();
    void vendedorDigitado();
    void itemDigitado(int pk, int coluna, const QString& texto);
    void pesquisar();
    void depoisDoProduto(int pk);

    QSqlDatabase db_;
    std::unique_ptr<condicionais::InclusaoCondicional> edicao_;
    PreviaTeclas* previa_ = nullptr;
    QString clienteGravado_, vendedorGravado_;
    bool carregando_ = false;
};

}  // namespace orders::ui
