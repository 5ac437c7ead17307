#pragma once
// "Manutenção Extra De Estoque": the grid of produtos_extra over the extra-movement rules; every
// edited cell of a draft is saved at once through them, posting and reversal are theirs.

#include "products/movimentos/extra.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace movimentos_ui {

class ModeloMovimentosExtra : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Lancamento, Codigo, Produto, Un, Data, ValorUn, Qtd, ValorTotal, Tipo, Motivo, Lancado, Usuario, NColunas };
    explicit ModeloMovimentosExtra(movimentos::MovimentosExtra& regras, QObject* parent = nullptr);

    void Recarregar();
    void RecarregarLinha(int linha);
    const movimentos::MovimentoExtra& Linha(int linha) const { return m_linhas.at(size_t(linha)); }
    int LinhaDe(int lancamento) const;

    int rowCount(const QModelIndex& = {}) const override { return int(m_linhas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return NColunas; }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;

    Decimal Soma(Coluna c) const;

private:
    movimentos::MovimentosExtra& m_regras;
    std::vector<movimentos::MovimentoExtra> m_linhas;
};

class TFrmManutencaoExtraEstoque : public QWidget {
    Q_OBJECT
public:
    TFrmManutencaoExtraEstoque(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, UFuncoesProdutos::Configuracao cfg,
                               QString nomeUsuario, QDate hoje, QWidget* parent = nullptr);

    QTableView* Grade() const { return m_grade; }
    // The form's own status panel: "Tecle [F6] Para Pesquisar" while the "Código" cell of a draft is current.
    QLabel* Status() const { return m_status; }
    ModeloMovimentosExtra* Modelo() const { return m_modelo; }
    int LinhaAtual() const;
    void IrPara(int linha);

    void Incluir();
    void Excluir();
    bool Lancar();
    bool Estornar();
    void PesquisarProduto();
    // The movements searched by their number; the one chosen becomes the current row.
    void PesquisarMovimento();
    void HabilitaBotoes();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void atualizarRodape();
    template <typename Fn>
    bool executar(Fn&& fn);

    QSqlDatabase m_db;
    movimentos::MovimentosExtra m_regras;
    QString m_nomeUsuario;
    QDate m_hoje;
    ModeloMovimentosExtra* m_modelo;
    QTableView* m_grade;
    QPushButton *m_incluir, *m_excluir, *m_lancar, *m_estornar, *m_pesquisar;
    QLabel* m_rodape;
    QLabel* m_status;
};

}  // namespace movimentos_ui
