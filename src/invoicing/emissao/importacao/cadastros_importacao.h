#pragma once
// The registries an imported NF-e touches, inside the import's transaction: its recipient (found
// by the digits of its CPF or CNPJ whatever their punctuation, updated from the file but for its
// sex; else registered under the customer registry's code lock) and each item's product (found by
// its numeric code or by the imported code and then left as it is; else registered with that code
// or the lowest free one), each product in a savepoint of its own; the carrier (found by its
// documents' digits, else registered).

#include "fiscal/nfe/model/pcnnfe.h"

#include <QSqlDatabase>
#include <QString>

namespace nfeimportacao {

// 000.000.000-00 for up to 11 digits, else 00.000.000/0000-00.
QString FormatarCpfCnpj(const QString& digitos);
// 00000-000 (empty for 0).
QString FormatarCep(int cep);
// (00)0000-0000 or (00)0000-00000; other lengths as their digits.
QString FormatarTelefone(const QString& fone);

// The recipient's customer code.
int GravarDestinatario(QSqlDatabase db, const TDest& dest);
// The carrier's code: found by the digits of its CPF or CNPJ and left as it is, else registered
// from the file; 0 when the file names none.
int GravarTransportadora(QSqlDatabase db, const TTransporta& transportadora);

struct ProdutoImportado {
    qint64 codigo = 0;        // the product's code (0: none could be given)
    qint64 perfil = 0;        // its codigo_perfil_fiscal (0: none)
    QString codigoImportado;  // the file's code when it is not a number
    QString erro;             // the product could not be saved (the item is kept)
};

ProdutoImportado ProdutoDoItem(QSqlDatabase db, const TProd& prod);

}  // namespace nfeimportacao
