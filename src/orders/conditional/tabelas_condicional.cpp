/*
 * Supplies the conditional desk's draft tables and settings, and the SQL fragments that tell how
 * much of a conditional is still out. The fragments are plain text over the aliases c1 and c2, so
 * a query that embeds them must use those aliases.
 */
#include "orders/conditional/tabelas_condicional.h"

#include "cash/contexto_caixa.h"

namespace orders::condicionais {

const DescritorRascunho& DescritorCondicional()
{
    // Built once, on the first call, and handed out by reference from then on. The two entries
    // must keep the order of TabelaCondicional, header at 0 and items at 1.
    static const DescritorRascunho d{
        QStringLiteral("condicional"),
        610202,
        {
            {QStringLiteral("TmpCondicional1_"), QStringLiteral("condicional1"), QString(), {}},
            {QStringLiteral("TmpCondicional2_"), QString(),
             QStringLiteral("(pk serial primary key, codigo_produto bigint, nome_produto varchar(100), un varchar(4), "
                            "valor_uN numeric(14,2), valor_un_prazo numeric(14,2), qtd numeric(10,2), valor_total "
                            "numeric(14,2), valor_total_prazo numeric(14,2), custo_uN numeric(14,2), aliquota varchar(2), "
                            "codigo_string varchar(100), codigo_grupo Integer, nome_grupo varchar(100), "
                            "comissao_tabela_preco NUMERIC(14,2) DEFAULT 0, nome_tabela_preco VARCHAR(60))"),
             {}},
        }};
    return d;
}

Rascunho TabelasCondicional(int estacao) { return Rascunho(DescritorCondicional(), estacao); }

ConfigCondicional ConfigCondicional::Ler(QSqlDatabase db, int estacao)
{
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_condicional"), db, estacao);
    ConfigCondicional c;
    c.senhaManutencao = p.Logico(QStringLiteral("senha_manutencao_condicional"));
    c.liberarAlteracao = p.Logico(QStringLiteral("liberar_alteracao"));
    c.iniciarComodato = p.Logico(QStringLiteral("iniciar_comodato"));
    c.imprimirRelatorioVendedores = p.Logico(QStringLiteral("imprimir_relatorio_vendedores"));
    return c;
}

QString SomaQtd() { return QStringLiteral("SUM(COALESCE(c2.qtd, 0))"); }

QString SomaBaixada()
{
    return QStringLiteral("SUM(COALESCE(c2.qtd_devolvida, 0) + COALESCE(c2.qtd_vendida, 0))");
}

// The outer parentheses let callers multiply the balance or compare it without breaking the
// subtraction.
QString SaldoLinha()
{
    return QStringLiteral("(COALESCE(c2.qtd, 0) - COALESCE(c2.qtd_devolvida, 0) - COALESCE(c2.qtd_vendida, 0))");
}

// Mixes sums with plain header columns, so it belongs in HAVING. Lines of 3 and 2 pieces with 2
// settled compare 2 < 5, open; with 5 settled, 5 >= 5, finished.
QString CondicaoEstado(const QString& filtro)
{
    const QString f = filtro.trimmed().toUpper();
    const QString q = SomaQtd(), b = SomaBaixada();
    if (f == QLatin1String("E"))
        return QStringLiteral("c1.lancado = 'S' AND ((COALESCE(c1.tipo, 0) = 0 AND COALESCE(c1.venda, 'N') = 'N' AND %1 < "
                              "%2) OR (COALESCE(c1.tipo, 0) = 1 AND %1 < %2))")
            .arg(b, q);
    if (f == QLatin1String("F"))
        return QStringLiteral("c1.lancado = 'S' AND (COALESCE(c1.venda, 'N') = 'S' OR %1 >= %2)").arg(b, q);
    // With an empty result the caller has to leave the HAVING keyword out too.
    return QString();
}

}  // namespace orders::condicionais
