#pragma once
// The card money of one row (a sale or a cash movement) that the operator pays within a report's
// period, net of the fee of the station's card settings: the value the cash movement reports sum.
// The settings are read once per run (the first row of the report's stations) and the rows in one
// statement; each row is then valued here, so a report runs no query per row.
//
// Two variants: the detailed movement report's counts instalment credit of a sale (the fee of the
// range holding its number of instalments, paid the next day) and advanced credit (paid the next
// day, less the anticipation fee too); the simplified ones count debit and single-payment credit
// only, an advanced row like any other.

#include "cash/contexto_caixa.h"
#include "platform/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace relatorios_caixa {

enum class VarianteLiquidacao { Completa, Simples };

struct LinhaCartao {
    bool venda = true;      // a sale (else a cash movement)
    QString tipo;           // 'C' credit, 'D' debit
    QString credito;        // 'V' single payment, 'P' instalments
    QString bandeira;       // 'M', 'V', 'O'
    QString parcelas;       // instalment sales: the number of instalments (descricao_cartao)
    bool antecipado = false;
    QDate data;
    Currency cartao;
};

struct ValorLiquidado {
    Currency valor;
    QString erro;  // the message to show (the row then counts 0)
};

ValorLiquidado LiquidacaoCartao(const UFuncoesCaixa::LinhaParametros& cfg, const LinhaCartao& linha, const QDate& de,
                                const QDate& ate, VarianteLiquidacao variante);

// The card settings of a report over stations de..ate: the first station's row that has one.
UFuncoesCaixa::LinhaParametros ParametrosCartaoDasEstacoes(QSqlDatabase db, int de, int ate);

}  // namespace relatorios_caixa
