#pragma once
// The items of a movement as their window reads and writes them: the stock line a product code or a
// (registry number, lot) pair brings, the lot's stock, the items of a movement, and an item added or
// deleted. An item is written only while its movement is unposted, the header held FOR UPDATE in the
// item's transaction against a posting meanwhile (ERecusaLivro otherwise). Columns are those of the
// window's declaration, never typed text.

#include "pharmacy/livro/lancamento_livro.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace farmacia {

// The first stock line of a product code: registry number, name, class, presentation, unit.
struct LinhaDoCodigo {
    QString nrm, descricao, classeTerapeutica, apresentacao, un;
};
std::optional<LinhaDoCodigo> LinhaInventarioDoCodigo(QSqlDatabase db, qint64 codigo);

// A medicine of a purchase item, by its product code or by its registry number: the stock line
// first (as LinhaInventarioDoCodigo), else the product registry's active product (`un` 1 for "CX",
// 2 for "FR", empty for any other unit, as the inventory keeps units). `codigo` is the product code
// found (0 when the stock line keeps none).
struct MedicamentoCompra {
    qint64 codigo = 0;
    QString nrm, descricao, classeTerapeutica, apresentacao, un;
};
std::optional<MedicamentoCompra> MedicamentoDoCodigo(QSqlDatabase db, qint64 codigo);
std::optional<MedicamentoCompra> MedicamentoDoRegistro(QSqlDatabase db, const QString& nrm);
// The inventory's unit code of a product's unit text ("CX" 1, "FR" 2; otherwise empty).
QString UnidadeDoInventario(const QString& unidadeProduto);

// The stock line of a registry number and lot.
struct LinhaDoLote {
    QString descricao, apresentacao, un;
    int classeTerapeutica = 0;
};
std::optional<LinhaDoLote> LinhaInventarioDoLote(QSqlDatabase db, const QString& nrm, const QString& lote);
// The first stock line of a registry number (a loss typed by its number): its lot and unit.
struct LoteDoRegistro {
    QString nrm, lote, un;
};
std::optional<LoteDoRegistro> PrimeiroLoteDoRegistro(QSqlDatabase db, const QString& nrm);
// The lot's stock over its lines (0 when none).
Decimal EstoqueDoLote(QSqlDatabase db, const QString& nrm, const QString& lote);

struct ItemGravado {
    int pk = 0;
    QVariantList valores;  // the asked columns, in order
};
std::vector<ItemGravado> ItensDoMovimento(QSqlDatabase db, Movimento tipo, const QStringList& colunas, int lancamento);

// One column of a new item; a numeric one goes as a NUMERIC cast of its text.
struct ValorItem {
    QString coluna;
    QVariant valor;
    bool numerico = false;
};
void IncluirItem(QSqlDatabase db, Movimento tipo, int lancamento, const std::vector<ValorItem>& valores);
void ExcluirItem(QSqlDatabase db, Movimento tipo, int lancamento, int pk);

}  // namespace farmacia
