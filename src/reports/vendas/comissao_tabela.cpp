// The commission of the items sold under a price table, per seller (summary) or per sale
// (detail): posted sales, items not returned with a rate above 0, each item's amount and
// commission to the cent before summing; a sale is one row by its number.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

Declaracao ComissaoTabelaPreco()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissaoTabelaPreco");
    r.caption = QStringLiteral("Relatório de Comissão");
    r.aguardar = true;
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.textoPlanilha = QStringLiteral("Exportar para Excel?");
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("vendedores");
    p.titulo = QStringLiteral("Pesquisa De ");
    p.legendas = {QStringLiteral("Código"), QStringLiteral("Nome")};
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Vendedor"), p, QStringLiteral(" AND v1.codigo_vendedor = :nCod "),
                                          QStringLiteral(":nCod")),
                 relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Simples"), QStringLiteral("S"), {}}, {QStringLiteral("Detalhado"), QStringLiteral("D"), {}}})};
    const QString itens = QStringLiteral(" FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.emissao BETWEEN :De AND :Ate ")
                          + lancadaVenda()
                          + QStringLiteral(" AND COALESCE(v2.devolvido, 'N') = 'N' AND COALESCE(v2.comissao_tabela_preco, 0) > 0 {codigo} ");
    // the line's value is already net of its discount: it is not taken off twice
    const QString valor = QStringLiteral("ROUND(COALESCE(v2.valor_total, 0), 2)");
    const QString comissao = QStringLiteral("ROUND(COALESCE(v2.valor_total, 0) / 100 * v2.comissao_tabela_preco, 2)");
    VarianteDecl simples;
    simples.quando = {{QStringLiteral("tipo"), QStringLiteral("S")}};
    simples.titulo = QStringLiteral("Relatório De Comissão de Tabela de Preço");
    simples.consultas = {ConsultaDecl{
        QStringLiteral("vendedores"),
        QStringLiteral("SELECT v1.codigo_vendedor, v1.nome_vendedor, SUM(%1) AS total_vendas, SUM(%2) AS valor_comissao_produto")
                .arg(valor, comissao)
            + itens + QStringLiteral(" GROUP BY v1.codigo_vendedor, v1.nome_vendedor ORDER BY v1.codigo_vendedor")}};
    simples.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_vendedor"), 25, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome_vendedor"), 95),
                       ColunaRelatorio(QStringLiteral("Tot. de Vendas"), QStringLiteral("total_vendas"), 40, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Tot. de Comissão"), QStringLiteral("valor_comissao_produto"), 40, Alinhamento::Direita, d, true)};
    simples.rotulosPlanilha = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Total de Vendas"), QStringLiteral("Total de Comissão")};
    VarianteDecl detalhado;
    detalhado.quando = {{QStringLiteral("tipo"), QStringLiteral("D")}};
    detalhado.titulo = simples.titulo;
    detalhado.consultas = {ConsultaDecl{
        QStringLiteral("vendas"),
        QStringLiteral("SELECT v1.numero, v1.emissao, v1.documento, v1.codigo_vendedor, "
                       "COALESCE(CAST(v1.codigo_vendedor AS TEXT), '') || ' - ' || COALESCE(v1.nome_vendedor, '') AS vendedor, "
                       "v1.nome_cliente, v1.descricao, SUM(%1) AS total, SUM(%2) AS comissao")
                .arg(valor, comissao)
            + itens
            + QStringLiteral(" GROUP BY v1.numero, v1.emissao, v1.documento, v1.codigo_vendedor, v1.nome_vendedor, v1.nome_cliente, v1.descricao, "
                             "v1.total ORDER BY v1.codigo_vendedor, v1.total, v1.numero")}};
    detalhado.campoGrupo = QStringLiteral("vendedor");
    detalhado.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                         ColunaRelatorio(QStringLiteral("Nº Nota"), QStringLiteral("documento"), 20, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                         ColunaRelatorio(QStringLiteral("Pagto"), QStringLiteral("descricao"), 40),
                         ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 28, Alinhamento::Direita, d, true),
                         ColunaRelatorio(QStringLiteral("Comissão"), QStringLiteral("comissao"), 28, Alinhamento::Direita, d, true)};
    detalhado.legendaTotais = QStringLiteral("Tot. de Vendas");
    r.variantes = {simples, detalhado};
    return r;
}

}  // namespace relatorios_vendas
