#pragma once
// "Manutenção De Contas A Receber": the receivables of a due-date period and state in an editable
// grid; a cell is written at once, and only over the row as it was listed (otherwise the list is read
// again and the user told); insert and delete by the buttons, a delete refused while a receipt or a
// bank slip holds the receivable.

#include "finance/receivables/manutencao.h"

#include <QAbstractTableModel>
#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ContasReceber {

class ModeloManutencao : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloManutencao(QSqlDatabase db, QObject* parent = nullptr) : QAbstractTableModel(parent), db_(db) {}
    void Carregar(const ConsultaManutencao& c);
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(linhas_.size()); }
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    int Lancamento(int linha) const;
    bool receberPeloManutencao = false;
    // Called after a refused write, with the message; the form reloads.
    std::function<void(const QString&)> recusada;

private:
    struct Linha {
        LinhaManutencao chave;
        std::vector<QVariant> valores;
    };
    QSqlDatabase db_;
    std::vector<Linha> linhas_;
};

class TFrmManutencaoContasReceber : public QWidget {
    Q_OBJECT
public:
    explicit TFrmManutencaoContasReceber(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit *Ini, *Fim;
    QButtonGroup* filtro;
    QTableView* GridReceber;
    ModeloManutencao* modelo;
    QPushButton *incluir, *excluir, *imprimir;

    void AbrirQuery();
    void IncluirClick();
    void ExcluirClick();
    void ImprimirClick();  // the focused receivable's statement slip and promissory note

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace ContasReceber
