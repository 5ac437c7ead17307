#pragma once
// Restaurant prints of a posted sale: the call tickets (the items under a header with a call number
// of the day at each item whose product opens a new call, the strip printed twice with the same
// numbers), the daily call number and the department tickets (one per department of the station
// with items in the sale, on that department's printer).

#include "platform/interlocutor.h"
#include "sales/print/dados_venda.h"

#include <QMap>

namespace UFuncoesVendas {

// The next call number of the database's day: one statement under the unique key on the day, so
// two stations drawing at once get two numbers.
int GerarChamadaItens(QSqlDatabase db);

// The items as the call tickets read them: pk, qtd, and the active product's nome, un, nova_chamada
// (achado false when the product is missing or inactive).
std::vector<Registro> ItensChamada(QSqlDatabase db, int numero);

// One pass of the call tickets; numeros: the call number drawn for each flagged item, by its pk.
texto::Escritas TicketsChamada(const Registro& venda, const std::vector<Registro>& itens, const QMap<qint64, int>& numeros,
                               const AjustesImpressao& a, const QDateTime& agora);

// The department ticket of the sale's items of one department.
texto::Escritas TicketDepartamento(const Registro& venda, const std::vector<Registro>& itens, const AjustesImpressao& a,
                                   const QDateTime& agora);

// imprimirCozinha: with IMPRIMIR_CHAMADA, draws the numbers and prints the strip twice. Errors are
// told to quem ("Erro no momento de imprimir os itens para a chamada.") and numbers drawn stay used.
bool ImprimirCozinha(QSqlDatabase db, int numero, const AjustesImpressao& a, platform::Interlocutor& quem = platform::caixas());

// With IMPRIMIR_DEPARTAMENTO, one ticket per department of the station that has items in the sale.
// Errors reach the caller.
void ImprimirDepartamentos(QSqlDatabase db, const Registro& venda, const AjustesImpressao& a, int estacao);

}  // namespace UFuncoesVendas
