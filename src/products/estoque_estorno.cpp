/*
 * Adapts the reversal's stock interface to ServicoEstoque, turning each withdrawal into one
 * relative movement in the caller's transaction.
 */
#include "products/estoque_estorno.h"

#include "products/estoque.h"

namespace UFuncoesProdutos {

namespace {

class EstoqueDoEstornoCaixa : public EstornoCaixa::EstoqueEstorno {
public:
    void Preparar(QSqlDatabase db) override { ServicoEstoque::PrepararAuditoria(db); }
    void Retirar(QSqlDatabase db, const EstornoCaixa::SaidaEstorno& s) override
    {
        ServicoEstoque servico(db, {s.usuario, s.idUsuario, s.formulario});
        Movimento m;
        // Text that is not a code raises EEstoque here, before any stock is written.
        m.codigo = CodigoProduto(s.produto);
        // Negated because variacao is added: a quantidade of 3 takes stock 10 to 7.
        m.variacao = -s.quantidade;
        m.motivo = s.motivo;
        m.cupom = s.venda;
        m.tipo = QStringLiteral("D");
        servico.Movimentar(m);
    }
};

}  // namespace

EstornoCaixa::EstoqueEstorno& EstoqueDoEstorno()
{
    static EstoqueDoEstornoCaixa estoque;
    return estoque;
}

}  // namespace UFuncoesProdutos
