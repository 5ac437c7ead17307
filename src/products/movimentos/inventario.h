#pragma once
// Stock counts: entries counted on any station while the count is due and open, and the
// finalisation that makes every product's stock what was counted (0 when not counted). Entries
// and the finalisation each lock the count's row first (an update, so a finalisation whose
// snapshot misses an entry fails and is tried again): an entry racing the finalisation is either
// counted or refused, never lost, and entry numbers are taken under that lock.

#include "products/estoque.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

#include <optional>
#include <vector>

namespace movimentos {

struct ProgramacaoInventario {
    int id = 0;
    QString descricao;
    QDateTime data, programado;
    int status = 1;
    int idUsuario = 0;
};

// What became of a counting entry; `mensagem` is the warning the counter sees (empty when stored).
struct EntradaInventario {
    bool gravada = false;
    int id = 0;             // the entry's number within the count
    qint64 codigo = 0;
    bool incerta = false;   // the commit's answer lost, nothing can tell whether it was stored
    QString mensagem;
};

class Inventario {
public:
    Inventario(QSqlDatabase db, UFuncoesProdutos::Sessao sessao);

    // A new count (status 1) starting at `programado`; empty description or start refused (EEstoque
    // with the form's message).
    int Programar(const QString& descricao, const QDateTime& programado);
    // The counts due (their start passed on the server's clock) and not finished.
    std::vector<ProgramacaoInventario> Pendentes() const;

    // The code field's text: a whole number is the product code, any other text a product's
    // reference (referencia1). Inactive products and texts that name none are refused with their
    // message; a number that no product has is stored (it changes nothing at the finalisation).
    EntradaInventario Lancar(int contagem, const QString& texto, Decimal qtd, const QDateTime& momento);
    // Deletes the entry `id` as the list shows it (its product and quantity); EEstoque naming it when
    // it is no longer so (deleted, and its number given to another product, at another station).
    void ExcluirItem(int contagem, int id, qint64 codigo, Decimal qtd);

    // Applies the count in one transaction (see the header) and marks it finished; returns the
    // number of products. A count already finished raises EEstoque and changes nothing.
    int Finalizar(int contagem);

    static QString Motivo(int id, const QString& descricao);
    static QString Detalhe(int id);

private:
    // Locks the count's row; EEstoque when it is finished, not due yet or missing.
    QString travar(int contagem);

    QSqlDatabase m_db;
    UFuncoesProdutos::Sessao m_sessao;
};

// The counting window's grids: the due counts with who programmed them (the user's name when the
// access control's users are there), and one count's entries, newest first, with their total.
class ModeloPendentesInventario : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    void Recarregar(QSqlDatabase db);
};

class ModeloItensInventario : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    void Recarregar(QSqlDatabase db, int contagem);
    Decimal Total() const { return total_; }

private:
    Decimal total_;
};

}  // namespace movimentos
