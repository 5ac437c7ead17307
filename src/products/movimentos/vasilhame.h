#pragma once
// Returnable containers: the container types and the credit vouchers of what a customer returned.
// A voucher takes its number from the numbering service (a lock keyed by the series, held until
// the transaction ends) and stores its rows in one transaction; a voucher without any quantity is
// refused and nothing is numbered. The voucher prints after the commit, on the cash frame, and
// always ends with the cut.

#include "cash/comprovantes.h"
#include "platform/interlocutor.h"

#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QString>

#include <functional>
#include <vector>

namespace movimentos {

struct ItemVasilhame {
    qint64 codigo = 0;
    QString nome;
    int qtd = 0;
};

// The next voucher number, taken inside the caller's transaction (TBancoDados::GeraSequencia over
// vasilhame.codigo in the program).
using NumeradorVasilhame = std::function<int(QSqlDatabase)>;

// Every container type in code order, quantity 0.
std::vector<ItemVasilhame> TiposVasilhame(QSqlDatabase db);
// The types the search shows: every type for an empty text, the type of that code for a number,
// else the types whose name contains the text (upper case).
std::vector<ItemVasilhame> FiltrarVasilhames(const std::vector<ItemVasilhame>& tipos, const QString& texto);
int TotalVasilhames(const std::vector<ItemVasilhame>& itens);

// Stores the voucher's rows (types with a quantity above 0, in list order) under one new number;
// EEstoque "Nenhum vasilhame informado!" when there are none. Returns the number.
int GerarVoucherVasilhame(QSqlDatabase db, const std::vector<ItemVasilhame>& itens, const NumeradorVasilhame& numerador);
// The voucher's rows as stored.
std::vector<ItemVasilhame> ItensVoucherVasilhame(QSqlDatabase db, int numero);

// The printed voucher, 48 columns.
UFuncoesCaixa::Escritas ComprovanteVasilhame(const UFuncoesCaixa::ConfigComprovante& cfg,
                                             const UFuncoesCaixa::EmpresaComprovante& empresa, int numero,
                                             const std::vector<ItemVasilhame>& itens);

// The registry of container types, edited in place (each cell written as it changes), in code order.
class CadastroVasilhames : public QSqlTableModel {
public:
    CadastroVasilhames(QSqlDatabase db, QObject* pai);
    // A new type with a blank name; its row (the last), or -1 with the error told.
    int Incluir();
    // Deletes the type of row l; the error's text when it cannot, empty when it could.
    QString Excluir(int l);

    // Who an error is told to (the program's boxes unless the form hands another).
    void usarInterlocutor(platform::Interlocutor& i) { m_interlocutor = &i; }
    platform::Interlocutor& interlocutor() const { return *m_interlocutor; }

private:
    platform::Interlocutor* m_interlocutor = &platform::caixas();
};

}  // namespace movimentos
