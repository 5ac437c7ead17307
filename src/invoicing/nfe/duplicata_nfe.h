#pragma once
// The trade bills of a note sold on credit (nota1.tipo 1): one bill per instalment of nota3, in the
// order of their keys, numbered "<note> - <rank>", with the emitter of the store (parametros_nota),
// the drawee (clientes) and the amount in words, which is written back to nota3.valor_escrito in
// one transaction. The report is built on the report engine; printing it is the caller's.

#include "invoicing/nfe/loja_nfe.h"
#include "platform/report/relatorio.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace nfedesk {

struct Duplicatas {
    std::unique_ptr<report::Relatorio> relatorio;  // empty when refused
    QString recusa;                                // why there is none
};

// `logo`: the company logo's path ("" for none).
Duplicatas MontarDuplicatas(QSqlDatabase db, LojaNFe loja, int numero, const QString& logo = QString());

}  // namespace nfedesk
