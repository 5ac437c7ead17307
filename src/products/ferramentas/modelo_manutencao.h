#pragma once
// The grid of "Manutenção de Produtos": every product with the columns the quick maintenance shows,
// in code order. An edited cell writes through AlterarCelula (the stock as a compare-and-set against
// the figure the grid shows), tells the user what the edit left and reads the products again.

#include "products/estoque.h"

#include <QSqlQueryModel>

namespace ferramentas {

class ModeloManutencao : public QSqlQueryModel {
public:
    ModeloManutencao(UFuncoesProdutos::ServicoEstoque& servico, QObject* pai);
    void Reabrir();
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int papel = Qt::EditRole) override;
    qint64 Codigo(int linha) const;
    int LinhaDoCodigo(qint64 codigo) const;

private:
    UFuncoesProdutos::ServicoEstoque& servico_;
};

}  // namespace ferramentas
