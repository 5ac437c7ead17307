// The statement of one product (received and sold in a period) and the purchases and sales
// position: per product its sales, purchases and stock movements, or the receipts of the period.
// Only posted documents count; the position lists active products only.
#include "declaracoes_produtos.h"
#include "fragmentos_produtos.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::LinhaResumo;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_produtos {

Declaracao ExtratoProdutos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmExtratoProdutos");
    r.caption = QStringLiteral("Extrato De Produtos");
    r.obsComDoisPontos = true;
    relatorios::FiltroDecl codigo = codigoProdutos(QStringLiteral("codigo"), QStringLiteral("Produto"), QStringLiteral("produtos"),
                                                   QStringLiteral("Pesquisa De Produtos"), QStringLiteral(":pCod"));
    codigo.pesquisa.filtro = QStringLiteral("ativo = true");
    codigo.mensagemVazio = QStringLiteral("Codigo não informado !");
    codigo.antesDoPeriodo = true;
    r.filtros = {codigo};
    const auto soma = [](const char* coluna, const char* tabela, const char* itens) {
        return QStringLiteral("(SELECT SUM(COALESCE(i.%1, 0)) FROM %2 d JOIN %3 i ON i.numero = d.numero WHERE d.emissao BETWEEN "
                              ":pDe AND :pAte AND d.lancado = 'S' AND i.codigo_produto = :pCod)")
            .arg(QLatin1String(coluna), QLatin1String(tabela), QLatin1String(itens));
    };
    VarianteDecl v;
    v.papel = report::Papel::a4();
    v.consultas = {ConsultaDecl{
        QStringLiteral("extrato"),
        QStringLiteral("SELECT (SELECT nome FROM produtos WHERE codigo = :pCod) AS produto, %1 AS entradas_qtd, %2 AS "
                       "entradas_valor_total, %3 AS vendas_qtd, %4 AS vendas_valor_total")
            .arg(soma("qtd", "entrad1", "entrad2"), soma("custo_total", "entrad1", "entrad2"), soma("qtd", "vendas1", "vendas2"),
                 soma("valor_total", "vendas1", "vendas2"))}};
    v.linhas = {LinhaResumo{QStringLiteral("Produto"), QStringLiteral("produto"), {}},
                LinhaResumo{QStringLiteral("Entradas - QTD"), QStringLiteral("entradas_qtd")},
                LinhaResumo{QStringLiteral("Entradas - Valor"), QStringLiteral("entradas_valor_total")},
                LinhaResumo{QStringLiteral("Saídas - QTD"), QStringLiteral("vendas_qtd")},
                LinhaResumo{QStringLiteral("Saídas - Valor"), QStringLiteral("vendas_valor_total")}};
    r.variantes = {v};
    return r;
}

Declaracao PosicaoVendas()
{
    const QString d = dinheiroProdutos();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPosicaoVendas");
    r.caption = QStringLiteral("Relatório Posição De Compras e Vendas");
    r.obsComDoisPontos = true;
    r.aguardar = true;
    relatorios::FiltroDecl codigo = codigoProdutos(QStringLiteral("codigo"), QStringLiteral("Produto"), QStringLiteral("produtos"),
                                                   QStringLiteral("Pesquisa De Produtos"), QStringLiteral(":pCod"));
    codigo.pesquisa.filtro = QStringLiteral("ativo = true");
    r.filtros = {relatorios::filtroMarca(QStringLiteral("CheckCompras"), QStringLiteral("Relatório total de Compras")),
                 codigo,
                 relatorios::filtroOpcoes(QStringLiteral("TIPO"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Compras"), QStringLiteral("C"), QStringLiteral(" AND s.secao = 'COMPRAS' ")},
                                           {QStringLiteral("Vendas"), QStringLiteral("V"), QStringLiteral(" AND s.secao = 'VENDAS' ")},
                                           {QStringLiteral("Histórico Movimentação"), QStringLiteral("H"),
                                            QStringLiteral(" AND s.secao = 'HISTÓRICO DE MOVIMENTAÇÃO' ")}}),
                 relatorios::filtroOpcoes(QStringLiteral("Ordenar"), QStringLiteral("Ordenar "),
                                          {{QStringLiteral("Codigo"), QStringLiteral("C"), QStringLiteral(" ORDER BY p.codigo")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY p.nome, p.codigo")}})};
    VarianteDecl compras;
    compras.quando = {{QStringLiteral("CheckCompras"), QStringLiteral("S")}};
    compras.titulo = QStringLiteral("Relatório de Compras");
    compras.papel = report::Papel::a4(true);
    compras.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    compras.consultas = {ConsultaDecl{QStringLiteral("compras"),
                                      QStringLiteral("SELECT numero, documento, emissao, codigo_fornecedor, nome_fornecedor, sub_total, "
                                                     "desconto, total FROM entrad1 WHERE emissao BETWEEN :pDe AND :pAte AND "
                                                     "lancado = 'S' ORDER BY numero")}};
    compras.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 22, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Emissao"), QStringLiteral("emissao"), 22),
                       ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_fornecedor"), 18, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Fornecedor"), QStringLiteral("nome_fornecedor"), 80),
                       ColunaRelatorio(QStringLiteral("Sub-Total"), QStringLiteral("sub_total"), 28, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Desconto"), QStringLiteral("desconto"), 28, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 28, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 30)};
    // One list of the three sections, each row under its product and section: the sold items not
    // returned, the received items, the stock movements.
    VarianteDecl posicao;
    posicao.papel = report::Papel::a4(true);
    posicao.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    posicao.consultas = {ConsultaDecl{
        QStringLiteral("posicao"),
        QStringLiteral(
            "SELECT p.codigo || '   -   ' || p.nome || '   ' || s.secao AS grupo, s.secao, s.data, s.documento, s.pessoa, s.usuario, "
            "s.valor_un, s.qtd, s.valor_total, s.historico FROM produtos p JOIN ("
            "SELECT 1 AS ordem, 'VENDAS' AS secao, v2.codigo_produto AS codigo, v1.emissao AS data, CAST(v1.numero AS VARCHAR) AS "
            "documento, v1.codigo_cliente || ' - ' || COALESCE(v1.nome_cliente, '') AS pessoa, v1.codigo_vendedor || ' - ' || "
            "COALESCE(v1.nome_vendedor, '') AS usuario, v2.valor_un, COALESCE(v2.qtd, 0) AS qtd, COALESCE(v2.valor_total, 0) AS "
            "valor_total, CAST(NULL AS VARCHAR) AS historico, 0 AS lancamento FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = "
            "v1.numero WHERE v2.devolvido = 'N' AND v1.emissao BETWEEN :pDe AND :pAte AND v1.lancado = 'S' "
            "UNION ALL SELECT 2, 'COMPRAS', e2.codigo_produto, e1.emissao, CAST(e1.numero AS VARCHAR), e1.codigo_fornecedor || ' - ' || "
            "COALESCE(e1.nome_fornecedor, ''), e1.nome_usuario, e2.custo_un, COALESCE(e2.qtd, 0), COALESCE(e2.custo_total, 0), NULL, "
            "e1.numero FROM entrad1 e1 JOIN entrad2 e2 ON e2.numero = e1.numero WHERE e1.lancado = 'S' AND e1.emissao BETWEEN :pDe "
            "AND :pAte "
            "UNION ALL SELECT 3, 'HISTÓRICO DE MOVIMENTAÇÃO', e.codigo_produto, e.data, CAST(e.cupom AS VARCHAR), e.justificativa, "
            "e.nome_usuario, e.qtd_antiga, e.qtd_nova - e.qtd_antiga, NULL, e.motivo, e.lancamento FROM produtos_estoque e "
            "WHERE e.data BETWEEN :pDe AND :pAte) s ON s.codigo = p.codigo WHERE p.ativo = true {codigo|p.codigo} {TIPO} "
            "{Ordenar}, s.ordem, s.data, s.lancamento, s.documento")}};
    posicao.campoGrupo = QStringLiteral("grupo");
    posicao.colunas = {ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 22),
                       ColunaRelatorio(QStringLiteral("Numero"), QStringLiteral("documento"), 20, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Cliente/Fornecedor"), QStringLiteral("pessoa"), 60),
                       ColunaRelatorio(QStringLiteral("Vendedor/Usuário"), QStringLiteral("usuario"), 45),
                       ColunaRelatorio(QStringLiteral("Valor UN./Qtd Antiga"), QStringLiteral("valor_un"), 28, Alinhamento::Direita, d),
                       ColunaRelatorio(QStringLiteral("QTD/Diferença"), QStringLiteral("qtd"), 25, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 25, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 50)};
    r.variantes = {compras, posicao};
    return r;
}

}  // namespace relatorios_produtos
