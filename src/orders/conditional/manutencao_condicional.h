#pragma once
// The conditional maintenance list: the posted conditionals with lines, of a period (either date
// empty: every date), under the one open/finished definition of the desk, the notes of the one
// chosen (changed only while it is not posted), and the list's duplicate command with its refusal.

#include "orders/conditional/lancamento_condicional.h"
#include "platform/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::condicionais {

struct LinhaManutencaoCondicional {
    int numero = 0;
    QDate emissao;
    QString tipo;  // "CONDICIONAL", "COMODATO"
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor, lancado, usuario, venda, numeroVenda;
    Currency total, totalPrazo;
};

// filtro: "T" every one, "E" open, "F" finished.
std::vector<LinhaManutencaoCondicional> ListarCondicionais(QSqlDatabase db, const std::optional<QDate>& de,
                                                           const std::optional<QDate>& ate, const QString& filtro);

// The four notes of conditional `numero`, and whether they may change (not posted).
struct ObservacoesCondicional {
    QString obs[4];
    bool alteravel = false;
};
ObservacoesCondicional LerObservacoesCondicional(QSqlDatabase db, int numero);
// The notes written while the conditional is not posted; false (said) once it is.
bool GravarObservacoesCondicional(QSqlDatabase db, int numero, const QString (&obs)[4]);

// "Nenhuma condicional selecionada, verifique!" without a row, the question, then the duplicate
// into the station's work tables; true when the entry screen is to open on it.
bool DuplicarCondicionalDaLista(QSqlDatabase db, const LinhaManutencaoCondicional* linha, const SessaoCondicional& sessao);

}  // namespace orders::condicionais
