#pragma once
// The return desk of conditionals ("Devolução de Condicional - Produtos"), a thin window over the
// headless return rules: a customer's posted conditionals under the one open/finished filter, the
// chosen one's lines and returned lines, a scan per unit, the undo of a returned line and the
// hand-over to the sale screen. Esc closes it.

#include "orders/conditional/devolucao_condicional.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace orders::condicionais {

class FrmDevolucaoCondicionalPorProduto : public QWidget {
    Q_OBJECT
public:
    explicit FrmDevolucaoCondicionalPorProduto(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* codigoCliente = nullptr;
    QLabel* nomeCliente = nullptr;
    QButtonGroup* filtro = nullptr;  // "Todos" (T), "Em Aberto" (E), "Finalizados" (F)
    QTableWidget* lista = nullptr;
    QStackedWidget* paginas = nullptr;
    QLineEdit* codigoDevolucao = nullptr;
    QTableWidget* produtos = nullptr;
    QTableWidget* devolvidos = nullptr;
    QPushButton* voltar = nullptr;
    QPushButton* enviarVenda = nullptr;
    QLabel* informacao = nullptr;  // the customer, number and emission of the one open
    QLabel *totalCondicional = nullptr, *totalDevolvido = nullptr, *totalVendido = nullptr;
    SessaoCondicional sessao;
    // F6 on the customer code: the chosen customer's code; by default "Pesquisa De Clientes".
    std::function<std::optional<QString>()> pesquisarCliente;

    void CarregarLista();
    void AbrirCondicional(int linha);
    void Devolver();
    void Desfazer(int linhaDevolvida);
    void PesquisarCliente();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregarProdutos();
    QString letraFiltro() const;
    QSqlDatabase db_;
    std::vector<CondicionalCliente> condicionais_;
    int atual_ = -1;
    std::vector<int> pksDevolvidos_;
};

}  // namespace orders::condicionais
