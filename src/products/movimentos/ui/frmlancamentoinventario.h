#pragma once
// "Lançamento de produtos inventário": the due counts, then one count's entries (quantity, then
// code, as the counter works) and its finalisation, all through the stock-count rules; both
// questions are asked before the finalisation's transaction opens.

#include "products/movimentos/inventario.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace movimentos_ui {

class TFrmLancamentoProdutosinventario : public QWidget {
    Q_OBJECT
public:
    TFrmLancamentoProdutosinventario(QSqlDatabase db, UFuncoesProdutos::Sessao sessao,
                                     std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); },
                                     QWidget* parent = nullptr);

    QStackedWidget* Paginas;
    QTableView* Programacoes;
    QTableView* Itens;
    QLineEdit* SEQtd;
    QLineEdit* EDTCodigoProduto;
    QLabel* Informacoes;
    QLabel* TotalQtd;
    QPushButton *Abrir, *Voltar, *Finalizar, *ExcluirItem;

    void RecarregarProgramacoes();
    void AbrirContagem(int linha);
    void LancarCodigo();
    void ExcluirItemAtual();
    void BTNFinalizarClick();
    int ContagemAberta() const { return m_contagem; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void recarregarItens();

    QSqlDatabase m_db;
    movimentos::Inventario m_regras;
    std::function<QDateTime()> m_agora;
    std::vector<movimentos::ProgramacaoInventario> m_pendentes;
    movimentos::ModeloPendentesInventario* m_programacoes;
    movimentos::ModeloItensInventario* m_itens;
    int m_contagem = 0;
};

}  // namespace movimentos_ui
