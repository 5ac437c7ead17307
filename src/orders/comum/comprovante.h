#pragma once
// Pieces of the desks' 48-column text slips over the cash register's voucher frame: a slip is a pure
// function from its values to the writes of one document, sent by UFuncoesCaixa::ImprimirComprovante
// with the printer named per job.

#include "cash/comprovantes.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QString>

namespace orders::slip {

constexpr int kLargura = 48;

QByteArray Linha(const QString& texto);
QByteArray Centro(const QString& texto);          // centred in 48
QByteArray Esquerda(const QString& texto);        // left in 48
QByteArray Tracos();                              // 48 "-"
QByteArray Vazia();
QString Valor(Currency v);   // "#,##0.00"
QString Qtd(Decimal q);      // shortest form, decimal comma
// The head of a desk's slip: the store's name, street and telephone, the document's number line
// ("OS: 12" on the left, "Emissao: dd/MM/yyyy" on the right), "Sem Valor Fiscal" and the customer.
void Cabecalho(UFuncoesCaixa::Escritas& e, const UFuncoesCaixa::EmpresaComprovante& empresa, const QString& documento,
               const QDate& emissao, const QString& codigoCliente, const QString& nomeCliente);
// The end of a slip: n empty lines, the partial cut.
void Fim(UFuncoesCaixa::Escritas& e, int linhasPular);

// A desk's printer choice ("impressora" of its parameters) by its first two characters: "00" is
// the user's own "no print", "01" to "04" the offered printers. Anything else (never chosen) can
// print nothing, and the user who asked for a print is told (by `quem`) where to choose one; false then.
bool ImpressoraEscolhida(const QString& impressora, const QString& abaParametros,
                         platform::Interlocutor& quem = platform::caixas());


}  // namespace orders::slip
