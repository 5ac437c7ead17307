#pragma once
// "Duplicar Nota": a copy of a note with its items, instalments, referenced coupons and volumes
// under the store's next number, in one transaction (serialization failures and deadlocks
// retried). The columns are listed from the catalog and copied by name; the authority's columns
// (key, status, protocols, receipt, XML texts, flags) start empty and the stock mark at 'N'. The
// copy's items, instalments and coupons take their serial keys; the number and the volume codes
// come from the store's sequence of the note's store.

#include "invoicing/nfe/loja_nfe.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace nfedesk {

// The next number of a column among a store's rows, taken under a lock that lasts until the
// caller's transaction ends (TBancoDados::GeraSequencia).
using GeraSequenciaNFe = std::function<int(const QString& tabela, const QString& coluna, int loja)>;

class DuplicacaoNFe {
public:
    DuplicacaoNFe(QSqlDatabase db, LojaNFe loja, GeraSequenciaNFe geraSequencia);

    // The copy's number; 0 when the note does not exist ("Nenhuma nota Selecionada"). Raises what
    // the database raised once the retries are spent; nothing is then written.
    int Duplicar(int numero);

private:
    // The columns of a table in the catalog's order, each a name the program may quote.
    QStringList Colunas(const QString& tabela);
    // Copies the rows of a child table of the note: `fora` columns take their defaults.
    void CopiarFilhos(const QString& tabela, const QStringList& chaves, int origem, int novo, int loja);
    void CopiarVolumes(int origem, int novo, int loja);

    QSqlDatabase m_db;
    LojaNFe m_loja;
    GeraSequenciaNFe m_geraSequencia;
};

}  // namespace nfedesk
