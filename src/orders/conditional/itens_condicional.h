#pragma once
// The item dialog of conditional maintenance, headless: a conditional's lines with what came back
// and what was sold, the quantity by product group, and the one change it allows on any state, the
// sold quantity (AlterarQtdVendida: the manager's release, logged, and the line's bounds).

#include "orders/conditional/edicao_condicional.h"
#include "orders/conditional/lancamento_condicional.h"
#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::condicionais {

struct LinhaItemCondicional {
    ItemCondicional item;
    Decimal qtdDevolvida, qtdVendida;
    QDateTime dataDevolucao;
};

class ItensCondicional {
public:
    ItensCondicional(QSqlDatabase db, int numero, SessaoCondicional sessao)
        : db_(db), numero_(numero), sessao_(std::move(sessao)) {}

    int Numero() const { return numero_; }
    std::vector<LinhaItemCondicional> Itens(int grupo = 0) const;  // grupo 0: every line
    std::vector<GrupoCondicional> Grupos() const;                  // "TODOS" first
    // The sold quantity typed on line `pk`; false (said) when refused or not released.
    bool QtdVendida(int pk, std::optional<Decimal> q);

private:
    QSqlDatabase db_;
    int numero_;
    SessaoCondicional sessao_;
};

}  // namespace orders::condicionais
