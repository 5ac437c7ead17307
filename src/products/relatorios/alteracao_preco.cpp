// "Relatório de Alteração de Preço  de Produtos": the audit copies whose prices changed, grouped
// by product, in the grid. Copies of users no longer registered stay listed, by their id.
#include "declaracoes_produtos.h"
#include "fragmentos_produtos.h"

#include "products/movimentos/reajuste.h"

using relatorios::ColunaGrade;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;

namespace relatorios_produtos {

// The option texts and code condition declared here are pasted into the statement where its braces
// name the filter, so filter names, marks and the SELECT's column names have to change together.
Declaracao AlteracaoPrecoProdutos()
{
    const QString d = QStringLiteral(",0.00;- ,0.00");
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioAlteracaoPrecoProdutos");
    r.caption = QStringLiteral("Relatório de Alteração de Preço  de Produtos");
    r.grade = true;
    r.excelGrade = false;
    r.tituloGrade = QStringLiteral("Relatório de alteração de preço de produtos");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.periodo.vazioTudo = true;  // one date alone lists every date too (the condition below)
    // The mark {codigo_produto|tmp.codigo} supplies the column of this filter's condition, which
    // then reads " AND tmp.codigo = :pCodigo ".
    relatorios::FiltroDecl produto = codigoProdutos(QStringLiteral("codigo_produto"), QStringLiteral("Produto"),
                                                    QStringLiteral("produtos"), QStringLiteral("Pesquisa De "), QStringLiteral(":pCodigo"));
    // Every order ends in id_audit, so copies with the same time keep a fixed sequence. The name
    // order puts the code second, which keeps two products of the same name from mixing their
    // rows.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("ordenar"), QStringLiteral("Ordenar por"),
                                          {{QStringLiteral("Código"), QStringLiteral("C"),
                                            QStringLiteral(" ORDER BY tmp.codigo, tmp.data_audit, tmp.id_audit")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"),
                                            QStringLiteral(" ORDER BY tmp.nome, tmp.codigo, tmp.data_audit, tmp.id_audit")},
                                           {QStringLiteral("Data"), QStringLiteral("D"), QStringLiteral(" ORDER BY tmp.data_audit, tmp.id_audit")}}),
                 produto};
    VarianteDecl v;
    // Either bound at its extreme date switches the date test off; otherwise the cast to DATE
    // takes in the whole last day, whatever the hour. The row with copia = 1 stays whatever its
    // prices, and a later one stays only if a price differs from the previous one. IS DISTINCT
    // FROM also counts a change from or to null, which a plain <> would drop. The text from
    // CopiasPrecoProdutos has to end in the alias tmp, because the join follows it directly.
    v.consultas = {ConsultaDecl{
        QStringLiteral("alteracoes"),
        QStringLiteral("SELECT tmp.codigo, tmp.codigo || ' - ' || COALESCE(tmp.nome, '') AS produto, tmp.vista_anterior, "
                       "tmp.prazo_anterior, tmp.preco_vista, tmp.preco_prazo, tmp.detalhe_audit, tmp.id_usuario_audit, "
                       "COALESCE(u.ucusername, 'Usuário ' || tmp.id_usuario_audit) AS ucusername, tmp.data_audit FROM ") +
            movimentos::CopiasPrecoProdutos() +
            QStringLiteral(" LEFT JOIN uctabusers u ON u.uciduser = tmp.id_usuario_audit WHERE (:pDe = DATE '1900-01-01' OR "
                           ":pAte = DATE '2500-01-01' OR CAST(tmp.data_audit AS DATE) BETWEEN :pDe AND :pAte) {codigo_produto|tmp.codigo} "
                           "AND (tmp.copia = 1 OR tmp.preco_vista IS DISTINCT FROM tmp.vista_anterior OR tmp.preco_prazo IS DISTINCT "
                           "FROM tmp.prazo_anterior) {ordenar}")}};
    // The group text starts with the code, so two products with the same name form separate
    // groups.
    v.campoGrupo = QStringLiteral("produto");
    // The fields named here are output names of the statement above. Only the history column has a
    // footer, which counts the listed copies.
    v.grade = {ColunaGrade{QStringLiteral("Preço Vista"), QStringLiteral("preco_vista"), d, std::nullopt, {}, 30},
               ColunaGrade{QStringLiteral("Preço Prazo"), QStringLiteral("preco_prazo"), d, std::nullopt, {}, 30},
               ColunaGrade{QStringLiteral("Histórico"), QStringLiteral("detalhe_audit"), {}, report::Agregado::Contagem,
                           QStringLiteral("Total de registros ,0"), 90},
               ColunaGrade{QStringLiteral("Usuário"), QStringLiteral("ucusername"), {}, std::nullopt, {}, 40},
               ColunaGrade{QStringLiteral("Data"), QStringLiteral("data_audit"), {}, std::nullopt, {}, 40}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_produtos
