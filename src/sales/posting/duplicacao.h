#pragma once
// Duplication of a posted or reversed sale into the station's work tables as a new open sale:
// number 0, today's date and time, this station and register, no fiscal data. The links to the
// budgets, conditional sales and service orders it came from are kept only when the source was
// reversed, so that posting the copy closes them again. Work rows get keys of their own.

#include "sales/posting/tabelas_venda.h"

#include <QSqlDatabase>
#include <QString>

namespace UFuncoesVendas {

struct ResultadoDuplicacao {
    bool duplicada = false;
    QString mensagem;
};

ResultadoDuplicacao Duplicar(QSqlDatabase db, int numero, int estacao, int numeroCaixa);

}  // namespace UFuncoesVendas
