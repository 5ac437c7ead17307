#pragma once
// The grid of "Manutenção de Produtos": the products with the columns the quick maintenance shows,
// in code order, read one page at a time (the first at open, the next ones as the grid scrolls, up
// to a product looked up past them), so a catalogue of any size opens at once. An edited cell writes
// through AlterarCelula (the stock as a compare-and-set against the figure the grid shows), tells the
// user what the edit left and reads the products again.

#include "products/estoque.h"
#include "products/ferramentas/manutencao.h"
#include "platform/interlocutor.h"

#include <QAbstractTableModel>
#include <QSqlRecord>

#include <vector>

namespace ferramentas {

class ModeloManutencao : public QAbstractTableModel {
public:
    ModeloManutencao(UFuncoesProdutos::ServicoEstoque& servico, QObject* pai);
    void Reabrir();
    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int papel = Qt::EditRole) override;
    qint64 Codigo(int linha) const;
    // The row of the product, reading the pages up to it when it lies past those read; -1 for none.
    int LinhaDoCodigo(qint64 codigo);
    QSqlRecord record() const { return colunas_; }
    QSqlRecord record(int linha) const;

    // The tax-rate or supplier cell whose typed code was last not found, taken once (invalid when
    // none): the window puts the editor back on it.
    QModelIndex TomarCodigoNaoEncontrado();

    // Who an edit's warning or error is told to (the program's boxes unless the form hands another).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    void acrescentar(PaginaManutencao p, bool inteira);
    void releLinha(int linha, qint64 codigo);
    UFuncoesProdutos::ServicoEstoque& servico_;
    QSqlRecord colunas_;
    std::vector<QSqlRecord> linhas_;
    bool fim_ = false;
    QPersistentModelIndex naoEncontrado_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

}  // namespace ferramentas
