#include "registries/cadastros/cadastros.h"

namespace registries {

QList<Dependente> DependentesCliente()
{
    const auto d = [](const char* tabela, const char* descricao) {
        return Dependente{QString::fromLatin1(tabela), QStringLiteral("codigo_cliente"), QString::fromUtf8(descricao)};
    };
    return {d("vendas1", "vendas"),
            d("receber", "contas a receber"),
            d("orcamentos1", "orçamentos"),
            d("os1", "ordens de serviço"),
            d("condicional1", "condicionais"),
            d("agenda", "agendamentos"),
            d("reservas", "reservas"),
            d("receitasfixas", "receitas fixas"),
            d("nota1", "notas fiscais"),
            d("notaservico", "notas de serviço")};
}

QList<Dependente> DependentesVendedor()
{
    const auto d = [](const char* tabela, const char* descricao) {
        return Dependente{QString::fromLatin1(tabela), QStringLiteral("codigo_vendedor"), QString::fromUtf8(descricao)};
    };
    // The loss-prevention trail (items deleted at the counter, the cash audit, as the seller or as the
    // one who authorised) keeps its seller: the delete is refused, and the keys no longer cascade.
    return {d("vendas1", "vendas"),
            d("orcamentos1", "orçamentos"),
            d("os1", "ordens de serviço"),
            d("condicional1", "condicionais"),
            d("agenda", "agendamentos"),
            d("receitasfixas", "receitas fixas"),
            d("logexclusoesvenda", "exclusões de itens de venda"),
            d("auditoria", "auditoria"),
            Dependente{QStringLiteral("auditoria"), QStringLiteral("codigo_vendedor_autorizou"), QStringLiteral("auditoria")}};
}

}  // namespace registries
