#pragma once
// "Relatório Cobrança Contas a Receber": the customers overdue for more than a number of days in a
// grid of marks kept in memory, searched by code or name, restricted by state, city and district,
// and the collection notices of the marked ones printed; the collection letters of a period
// (see finance/receivables/cobranca/cobranca.h).

#include "finance/receivables/cobranca/cobranca.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace relatorios {
class CampoData;
}

namespace ContasReceber {

// The list's rows shown (all, or those of a search), the mark editable in column 0.
class ModeloCobranca : public QAbstractTableModel {
public:
    void definir(std::vector<ClienteCobranca> lista);
    void mostrar(std::vector<int> visiveis);
    void marcarTodos(bool gerar);
    const std::vector<ClienteCobranca>& lista() const { return lista_; }
    int rowCount(const QModelIndex& = {}) const override { return int(visiveis_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& i, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;

private:
    std::vector<ClienteCobranca> lista_;
    std::vector<int> visiveis_;
};

class TFrmRelatorioContasAReceberCobranca : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRelatorioContasAReceberCobranca(QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);

    QSpinBox* dias;
    QLineEdit* pesquisa;
    QPushButton *pesquisar, *marcarTodos, *desmarcarTodos;
    QComboBox *estado, *cidade, *bairro;
    QCheckBox *exibirTelefone, *exibirJuros;
    QTableView* grade;
    QPushButton *confirmar, *cancelar;
    // the collection letter: the customers with a receivable due in the period
    relatorios::CampoData *cartaDe, *cartaAte;
    QPushButton* carta;
    ModeloCobranca modelo;

    void CarregarLista();
    void PesquisarClick();
    void EstadoAlterado();
    void ConfirmarClick();
    void CartaClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    std::function<QDate()> hoje_;
};

}  // namespace ContasReceber
