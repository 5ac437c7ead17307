#pragma once
// The order of one restaurant table, shown modally by the map: the header (waiter, state, people,
// service percentage, notes, amount due) written at once over the version it was read with, the
// items typed by code in the grid (F2 a new line, F3 cancels one), Ctrl+P the department tickets,
// Ctrl+F the closing bill ("Visualizar Conta" its preview and PDF), Alt+P hands the table to payment, "Adiantamento" an advance. Esc closes by
// the closing rule (a table with items needs its waiter).

#include "orders/tables/itens_mesa.h"
#include "orders/tables/mesas.h"

#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace orders::ui {

class FrmAdiantamentoMesa;
class PreviaTeclas;
class RefrescoAdiado;

class FrmMesa2 : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        std::function<QDateTime()> agora;
        // Shows the advance window ("Baixa Parcial da Mesa") over this one; by default modally.
        std::function<void(FrmAdiantamentoMesa&)> mostrarAdiantamento;
        // The seller of this station's open register (the table's waiter when it has none); 0: none.
        std::function<int()> vendedorCaixa;
        // The user's right to change the table's state by hand (the control LBStatus, or a release).
        std::function<bool()> direitoStatus;
        // The product search (F6): the chosen code, nullopt when cancelled.
        std::function<std::optional<QString>(QWidget*)> pesquisarProduto;
        int turno = 1;
    };
    FrmMesa2(QSqlDatabase db, int estacao, int numero, Servicos servicos, QWidget* parent = nullptr);

    bool Pagar() const { return pagar_; }  // closed to go to payment
    const orders::mesas::CabecalhoMesa& Cabecalho() const { return cab_; }

    void Incluir();
    void Excluir();
    void PesquisarProduto();
    void ImprimirDepartamento();
    void FecharConta();
    void VisualizarConta();
    void Pagamento();
    void Adiantamento();

    QLabel* mesa = nullptr;
    QComboBox* codigoVendedor = nullptr;
    QComboBox* status = nullptr;
    QSpinBox* numeroPessoas = nullptr;
    QLineEdit* comissao = nullptr;
    QLineEdit* obs = nullptr;
    QLabel* total = nullptr;
    QLabel* porPessoa = nullptr;  // the amount due per person, when the table is split
    QTableWidget* grade = nullptr;
    QPushButton* fecharConta = nullptr;
    QPushButton* visualizarConta = nullptr;
    QPushButton* imprimirDepto = nullptr;
    QPushButton* pagtos = nullptr;
    QPushButton* incluir = nullptr;
    QPushButton* excluir = nullptr;
    QPushButton* adiantamento = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void mostrarCabecalho();
    void mostrarItens();
    void gravarCabecalho(const std::function<void(orders::mesas::CabecalhoMesa&)>& mudar);
    void definirGarcom(int codigo);
    void escolherEstado(int i);
    void abrir();
    void celulaEditada(int linha, int coluna);
    int pkDaLinha(int linha) const;
    bool tecla(QKeyEvent* e);
    void confirmarEdicao();

    QSqlDatabase db_;
    int estacao_;
    int numero_;
    Servicos s_;
    orders::mesas::CabecalhoMesa cab_;
    std::unique_ptr<orders::mesas::ItensMesa> itens_;
    RefrescoAdiado* refresco_ = nullptr;
    PreviaTeclas* previa_ = nullptr;
    bool pagar_ = false;
    bool mostrando_ = false;
    bool aberta_ = false;  // the opening rule ran
};

}  // namespace orders::ui
