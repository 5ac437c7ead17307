#pragma once
// "Consulta De Preço Produtos", "Pesquisa De Produtos" and "Lista de Preços": thin windows over the
// searches of products/pesquisa.h.

#include "products/modelo.h"
#include "products/pesquisa.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;
class QPushButton;


// The price-table picker: the caller gives the search; Confirma starts true.
class TFrmTabelaPrecos : public QDialog {
    Q_OBJECT
public:
    TFrmTabelaPrecos(QSqlDatabase db, const pesquisa::Consulta& consulta, QWidget* parent = nullptr);
    bool Confirma = true;
    ModeloPesquisa* TabelaPrecos() const { return m_modelo; }
    QWidget* Panel = nullptr;
    int LinhaAtual() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ModeloPesquisa* m_modelo;
    QTableView* m_grade;
};

// Shared by the price look-up and the search dialog: the mode, the box and the grid.
class BuscaProdutosBase : public QDialog {
    Q_OBJECT
public:
    BuscaProdutosBase(QSqlDatabase db, QWidget* parent);
    QComboBox* pesquisar_pelo;
    QLineEdit* pesquisar_por;
    QTableView* grade;
    ModeloPesquisa* Produtos;
    bool ModoCodigo() const;
    int LinhaAtual() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mudouModo();
    void pesquisarCodigo(const pesquisa::Consulta& c);
    QSqlDatabase m_db;
};

class TFrmConsultaPrecoProdutos : public BuscaProdutosBase {
    Q_OBJECT
public:
    explicit TFrmConsultaPrecoProdutos(QSqlDatabase db, QWidget* parent = nullptr,
                                       std::unique_ptr<pesquisa::Temporizador> temporizador = nullptr);
    ~TFrmConsultaPrecoProdutos() override;
    void Pesquisar();
    int Pesquisas = 0;  // searches run (for the delay's checks)

private:
    void abrirTabelas(int linha);
    std::unique_ptr<pesquisa::PesquisaAtrasada> m_atraso;
};

class TFrmPesquisaProdutos : public BuscaProdutosBase {
    Q_OBJECT
public:
    explicit TFrmPesquisaProdutos(QSqlDatabase db, QWidget* parent = nullptr);
    bool Confirma = false;
    void Pesquisar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
};
