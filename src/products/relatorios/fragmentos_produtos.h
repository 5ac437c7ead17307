#pragma once
// Pieces the product reports share: look-ups, filters and masks written once.

#include "reports/declaracao.h"

namespace relatorios_produtos {

inline QString dinheiroProdutos() { return QStringLiteral("#,##0.00"); }

inline relatorios::ConfigPesquisa pesquisaProdutos(const QString& tabela, const QString& titulo)
{
    relatorios::ConfigPesquisa p;
    p.tabela = tabela;
    p.colunas = QStringLiteral("codigo, nome");
    p.titulo = titulo;
    p.legendas = {QStringLiteral("Código"), QStringLiteral("Nome")};
    return p;
}

// A code filter over a registry: the statements' mark names the column ({codigo|p.codigo}).
inline relatorios::FiltroDecl codigoProdutos(const QString& nome, const QString& rotulo, const QString& tabela,
                                             const QString& titulo, const QString& parametro)
{
    return relatorios::filtroCodigo(nome, rotulo, pesquisaProdutos(tabela, titulo),
                                    QStringLiteral(" AND %1 = ") + parametro + u' ', parametro);
}

// The movement quantities of a stock log row e: what came in, what went out, the stock after.
inline QString quantidadesLog()
{
    return QStringLiteral(
        "CASE WHEN COALESCE(e.qtd_antiga, 0) - COALESCE(e.qtd_nova, 0) < 0 THEN abs(COALESCE(e.qtd_antiga, 0) - "
        "COALESCE(e.qtd_nova, 0)) ELSE 0 END AS entrada, CASE WHEN COALESCE(e.qtd_antiga, 0) - COALESCE(e.qtd_nova, 0) > 0 "
        "THEN abs(COALESCE(e.qtd_antiga, 0) - COALESCE(e.qtd_nova, 0)) ELSE 0 END AS saida, COALESCE(e.qtd_nova, 0) AS saldo");
}

// "Apenas Produtos Ativos?": through the product row p.
inline relatorios::FiltroDecl ativosProdutos()
{
    return relatorios::filtroMarca(QStringLiteral("produtos_ativos"), QStringLiteral("Apenas Produtos Ativos?"),
                                   QStringLiteral(" AND p.ativo = true "));
}

}  // namespace relatorios_produtos
