#pragma once
// "Inclusão de Orçamento": the budget entry window, a thin form over the headless entry rules. It
// binds the header fields and two grids (products, services) to the station's work tables, sends
// every typed value to the rules and shows the result; keys: F2 new line, F3 delete, F6 search,
// F9 discount in money or percent, Alt+F finish, Esc close or finish.

#include "orders/budgets/edicao_orcamento.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace funcoes {
class EditorValor;
}

namespace orders::ui {

class GradeRascunho;
class PreviaTeclas;

class FrmInclusaoOrcamentos : public QWidget {
    Q_OBJECT
public:
    enum ColunaItem { ICodigo, IProduto, IUn, ICusto, ICustoTotal, IMl, IVista, IPrazo, IComprimento, IPecas, IQtd,
                      IDesconto, ITotalVista, ITotalPrazo, kColunasItem };
    enum ColunaServico { SCodigo, SNome, SValor, SQtd, STotal, kColunasServico };

    FrmInclusaoOrcamentos(QSqlDatabase db, orcamentos::SessaoOrcamento sessao,
                          orcamentos::ServicosInclusaoOrcamento servicos = {}, QWidget* parent = nullptr);
    ~FrmInclusaoOrcamentos() override;

    // Holds the station's draft and starts (or recovers) a budget; false when another screen has it.
    bool Iniciar();
    orcamentos::InclusaoOrcamento& Edicao() { return *edicao_; }
    // The print after a posting (the slip by default).
    std::unique_ptr<orcamentos::ImpressaoOrcamento> impressao;

    QPushButton *incluir = nullptr, *excluir = nullptr, *observacao = nullptr, *pagtos = nullptr, *abandonar = nullptr;
    QLineEdit *total_vista = nullptr, *total_prazo = nullptr, *emissao = nullptr;
    QSpinBox* validade = nullptr;
    QLineEdit *codigo_vendedor = nullptr, *codigo_cliente = nullptr, *nome_cliente = nullptr;
    QComboBox* vendedores = nullptr;
    QToolButton* consultaCliente = nullptr;  // "?": the customer's card
    // The card of a customer ("?"); by default the one the main window opens.
    std::function<void(int codigo)> cartaoCliente;
    QLabel *imagemStatus = nullptr, *labelDesconto = nullptr, *status = nullptr;
    QLineEdit *ml_vista = nullptr, *ml_prazo = nullptr;
    QTabWidget* paginas = nullptr;
    GradeRascunho *itens = nullptr, *servicos = nullptr;
    funcoes::EditorValor *desconto = nullptr, *descontoPorc = nullptr;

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
    void servicoDigitado(int pk, int coluna, const QString& texto);
    void pesquisar();
    void irPara(GradeRascunho* g, int pk, int coluna);
    void depoisDoProduto(int pk);
    void alternarDesconto();

    QSqlDatabase db_;
    std::unique_ptr<orcamentos::InclusaoOrcamento> edicao_;
    PreviaTeclas* previa_ = nullptr;
    QString clienteGravado_, vendedorGravado_;
    Currency descontoAntes_;
    bool descontoEmPercentual_ = false;
    bool carregando_ = false;
};

}  // namespace orders::ui
