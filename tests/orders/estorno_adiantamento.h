#pragma once
// The register's reversal of a desk's advance as the program runs it: the desks' hook handed to the
// reversal, today's cashier; the refusal's message (empty: reversed), a refused reversal leaving
// every row as it was.

#include "cash/contexto_caixa.h"
#include "cash/estorno/estorno_lancamento.h"
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/comum/adiantamentos.h"
#include "support/retrato_banco.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace qvrtest::orders {

inline QString EstornarAdiantamento(int lancamento)
{
    EstornoCaixa::DefinirDesfazerAdiantamento(&::orders::DesfazerAdiantamento);
    struct Fim {
        ~Fim() { EstornoCaixa::DefinirDesfazerAdiantamento(nullptr); }
    } fim;
    EstornoCaixa::PedidoEstorno p;
    p.lancamento = lancamento;
    p.hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    p.login = QStringLiteral("ana");
    p.nomeUsuario = QStringLiteral("ana Caixa: 1 Turno: 1");
    const auto retrato = qvrtest::Retratar(Banco());
    try {
        EstornoCaixa::Estornar(Banco(), p);
    } catch (const EstornoCaixa::EEstorno& e) {
        EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList());
        return e.Message();
    }
    return {};
}

}  // namespace qvrtest::orders
