#pragma once
// The book's lists as their windows show them: a movement's header rows with their posted state,
// a cell written into an unposted header, the medicine chosen for a loss, a purchase found by its
// invoice number, and a new movement, which reuses the blank one the same list opened and still
// unposted (F2 pressed twice leaves one blank header, not two; two stations get one each). Columns are those of the list's
// declaration, never typed text.

#include "pharmacy/livro/lancamento_livro.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace farmacia {

struct LinhaListaLivro {
    bool lancado = false;
    QVariantList valores;  // the declared columns, in order (the first is `lancamento`)
};
// The header rows of the movement kind (all, or only `somente` when > 0), by launch number.
// `colunas` are the declaration's expressions over the header aliased m.
std::vector<LinhaListaLivro> LinhasDaLista(QSqlDatabase db, Movimento tipo, const QStringList& colunas, int somente);

// The columns a list shows from another table, as expressions over the header aliased m: the
// sale's prescription kind by its name, and the loss's medicine by the inventory's description.
QString ColunaTipoReceita();
QString ColunaNomeMedicamento();

// Writes the column of an unposted header; false when the header is posted or gone (changed by
// another station).
bool GravarCelula(QSqlDatabase db, Movimento tipo, const QString& coluna, const QVariant& valor, int lancamento);

// The medicine of a loss (registry number, lot, unit); false as GravarCelula.
bool DefinirMedicamento(QSqlDatabase db, Movimento tipo, int lancamento, const QVariant& nrm, const QVariant& lote,
                        const QVariant& un);

// The first purchase entry of that invoice number, or 0.
int LancamentoDaNota(QSqlDatabase db, qint64 numeroNota);

// A new movement with `datasDeHoje` set to `hoje`; when `proprio` (the one the list opened last)
// is still unposted with none of `identificam` filled and no item yet, that one is answered instead.
// Another station's blank movement is never answered: it is being typed there.
int NovoMovimento(QSqlDatabase db, Movimento tipo, const QStringList& datasDeHoje, const QDate& hoje,
                  const QStringList& identificam, int proprio = 0);

// The movements of a kind dated in the period, as the movement query shows them: column names
// (posted state as "LANÇADO") and rows.
struct ConsultaMovimentos {
    QStringList colunas;
    std::vector<QVariantList> linhas;
};
ConsultaMovimentos ConsultarMovimentos(QSqlDatabase db, Movimento tipo, const QDate& de, const QDate& ate);

}  // namespace farmacia
