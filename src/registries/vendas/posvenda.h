#pragma once
// The post-sale follow-up: the posted sales of registered customers made a set number of days ago
// (or in a date range), with the customers' telephones, and one contact row per sale telling
// whether the customer was reached and what was said.

#include "platform/interlocutor.h"
#include "registries/consulta.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace registries {

struct FiltroPosVenda {
    enum Variante { Abertura, Dias, Todos, Periodo };
    Variante variante = Abertura;
    int dias = 7;                 // Dias: the option's number of days
    QDate de, ate;                // Periodo: both inclusive
    bool somenteNaoContactados = false;  // not applied at the opening
};

// The period options, in order, with their number of days (0: every labelled age).
struct OpcaoPosVenda {
    const char* texto;
    int dias;
};
const QList<OpcaoPosVenda>& OpcoesPosVenda();
FiltroPosVenda FiltroDaOpcao(int opcao, bool somenteNaoContactados);

// Today as the list counts it (the database's date unless a test sets it).
std::function<QDate()>& HojePosVenda();

// The list's statement, every value bound; the date range is checked by the caller.
ConsultaPesquisa ConsultaPosVenda(const FiltroPosVenda& filtro);
QList<QVariantMap> ListarPosVenda(const FiltroPosVenda& filtro, QSqlDatabase db);
// The range check: "Data início maior que data final, ajuste a data iníco!!!" when de > ate.
bool PeriodoPosVendaValido(const QDate& de, const QDate& ate, platform::Interlocutor& quem = platform::caixas());

struct ContatoPosVenda {
    int numero = 0;
    bool existe = false;
    bool entrouEmContato = false;
    QString obs;
};
// The sale's contact as stored (a new one says "Não" and has no note).
ContatoPosVenda LerContatoPosVenda(int numero, QSqlDatabase db);
// Writes the contact of the sale: one row per sale, also when two stations write it at once.
void GravarContatoPosVenda(const ContatoPosVenda& contato, QSqlDatabase db);

}  // namespace registries
