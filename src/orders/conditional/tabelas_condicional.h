#pragma once
// The conditional desk's work tables of a station (header and items), its settings, and the one
// definition of an open and a finished conditional: posted, and with a balance (QTD − QTD_DEVOLVIDA −
// QTD_VENDIDA over its lines) while an on-approval conditional is unsold or a loan is not worked
// down. The maintenance list, the return desk and the reports filter by it.

#include "orders/comum/rascunho.h"

#include <QSqlDatabase>
#include <QString>

namespace orders::condicionais {

enum TabelaCondicional : size_t { kCabecalho = 0, kItens = 1 };

const DescritorRascunho& DescritorCondicional();
Rascunho TabelasCondicional(int estacao);

struct ConfigCondicional {
    bool senhaManutencao = false;  // parametros_condicional.senha_manutencao_condicional
    bool liberarAlteracao = false;
    bool iniciarComodato = false;
    // after a reprint, offer the outsourced sellers' report (imprimir_relatorio_vendedores)
    bool imprimirRelatorioVendedores = false;
    static ConfigCondicional Ler(QSqlDatabase db, int estacao);
};

// The sums of a conditional's lines, as SQL over the alias `c2` (nulls as 0).
QString SomaQtd();         // SUM(QTD)
QString SomaBaixada();     // SUM(QTD_DEVOLVIDA + QTD_VENDIDA)
// A HAVING condition over the header alias `c1` grouped with its lines `c2`: "E" open, "F"
// finished, anything else none (empty).
QString CondicaoEstado(const QString& filtro);
// The balance of one line as SQL over `c2`.
QString SaldoLinha();

}  // namespace orders::condicionais
