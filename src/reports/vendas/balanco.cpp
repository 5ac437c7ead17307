// The sales balance of a period over the costs stored on the items: per posted sale (its total
// less the cost of its items), or per day and product and service. "Filtrar por" keeps the
// products, the services or both: one fragment serves both statements, each naming its own part.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

#include "platform/report/mascara.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

namespace {

const QString kCustoItens = QStringLiteral("ROUND(COALESCE(SUM(v2.custo_un * v2.qtd), 0), 2)");

}  // namespace

Declaracao BalancoVendas()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioLucroPeriodo");
    r.caption = QStringLiteral("Balanço de Vendas Por Periodo");
    r.periodo.padraoDe = -7;
    r.aguardar = true;
    // '%1' is the statement's part: p products, s services
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("filtro"), QStringLiteral("Filtrar por"),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Produtos"), QStringLiteral("P"), QStringLiteral(" AND '%1' = 'p' ")},
                                           {QStringLiteral("Serviços"), QStringLiteral("S"), QStringLiteral(" AND '%1' = 's' ")}}),
                 relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo "),
                                          {{QStringLiteral("Detalhado"), QStringLiteral("D"), {}}, {QStringLiteral("Simples"), QStringLiteral("S"), {}}})};

    // one line per posted sale with items; the services are not part of this layout
    VarianteDecl detalhado;
    detalhado.quando = {{QStringLiteral("tipo"), QStringLiteral("D")}};
    detalhado.titulo = QStringLiteral("Balanço de Vendas por Periodo");
    detalhado.papel = report::Papel::carta();
    detalhado.consultas = {ConsultaDecl{
        QStringLiteral("vendas"),
        QStringLiteral("SELECT v1.numero, v1.emissao, v1.total, %1 AS custo, COALESCE(v1.total, 0) - %1 AS lucro "
                       "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.emissao BETWEEN :pDe AND :pAte ")
                .arg(kCustoItens)
            + lancadaVenda() + QStringLiteral(" {filtro|p} GROUP BY v1.numero, v1.emissao, v1.total ORDER BY v1.numero")}};
    const QString totalMascara = QStringLiteral("R$ #,##0.00");
    detalhado.colunas = {ColunaRelatorio(QStringLiteral("Numero Venda"), QStringLiteral("numero"), 30, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 30),
                         ColunaRelatorio(QStringLiteral("Total Venda"), QStringLiteral("total"), 40, Alinhamento::Direita, d, true),
                         ColunaRelatorio(QStringLiteral("Total de Custos"), QStringLiteral("custo"), 40, Alinhamento::Direita, d, true),
                         ColunaRelatorio(QStringLiteral("Lucro Líquido"), QStringLiteral("lucro"), 40, Alinhamento::Direita, d, true)};
    for (ColunaRelatorio& c : detalhado.colunas) c.mascaraTotal = totalMascara;
    detalhado.legendaTotais = QStringLiteral("Totais:");

    // per day: the products' section, then the services', each summed in its own columns
    VarianteDecl simples;
    simples.quando = {{QStringLiteral("tipo"), QStringLiteral("S")}};
    simples.titulo = detalhado.titulo;
    simples.papel = report::Papel::a4();
    simples.consultas = {ConsultaDecl{
        QStringLiteral("dias"),
        QStringLiteral("SELECT t.ordem, t.emissao, t.codigo, t.nome, t.custo, t.lucro, "
                       "CASE t.ordem WHEN 1 THEN 'P R O D U T O S' ELSE 'S E R V I Ç O S' END || '   ' || TO_CHAR(t.emissao, 'DD/MM/YYYY') AS secao_dia, "
                       "CASE t.ordem WHEN 1 THEN t.custo ELSE 0 END AS custo_produtos, CASE t.ordem WHEN 1 THEN t.lucro ELSE 0 END AS lucro_produtos, "
                       "CASE t.ordem WHEN 2 THEN t.custo ELSE 0 END AS custo_servicos, CASE t.ordem WHEN 2 THEN t.lucro ELSE 0 END AS lucro_servicos "
                       "FROM (SELECT 1 AS ordem, v1.emissao, CAST(v2.codigo_produto AS BIGINT) AS codigo, v2.nome_produto AS nome, %1 AS custo, "
                       "COALESCE(SUM(v2.valor_total), 0) - %1 AS lucro FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero "
                       "WHERE v1.emissao BETWEEN :pDe AND :pAte ")
                .arg(kCustoItens)
            + lancadaVenda()
            + QStringLiteral(" {filtro|p} GROUP BY v1.emissao, v2.codigo_produto, v2.nome_produto UNION ALL "
                             "SELECT 2, v1.emissao, CAST(v6.codigo_servico AS BIGINT), v6.servico, ROUND(COALESCE(SUM(v6.custo * v6.qtd), 0), 2), "
                             "COALESCE(SUM(v6.valor_total), 0) - ROUND(COALESCE(SUM(v6.custo * v6.qtd), 0), 2) "
                             "FROM vendas6 v6 JOIN vendas1 v1 ON v1.numero = v6.numero WHERE v1.emissao BETWEEN :pDe AND :pAte ")
            + lancadaVenda()
            + QStringLiteral(" {filtro|s} GROUP BY v1.emissao, v6.codigo_servico, v6.servico) t ORDER BY t.ordem, t.emissao, t.codigo, t.nome")}};
    simples.campoGrupo = QStringLiteral("secao_dia");
    simples.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
                       ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 16, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 58),
                       ColunaRelatorio(QStringLiteral("Custos Produtos"), QStringLiteral("custo_produtos"), 24, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Lucro Produtos"), QStringLiteral("lucro_produtos"), 24, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Custos Serviços"), QStringLiteral("custo_servicos"), 24, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Lucro Serviços"), QStringLiteral("lucro_servicos"), 24, Alinhamento::Direita, d, true)};
    simples.legendaTotais = QStringLiteral("Totais:");
    simples.linhasRodape = {{QStringLiteral("Total de Custos "), QStringLiteral("totalCustos")},
                            {QStringLiteral("Total de Lucro"), QStringLiteral("totalLucro")}};
    r.variantes = {detalhado, simples};
    // products plus services under the sums
    r.depoisConsultar = [](relatorios::Execucao& e, QSqlDatabase) {
        if (e.dados.empty() || !e.dados.front() || !e.dados.front()->campos().contains(QStringLiteral("custo_servicos"))) return;
        Decimal custo, lucro;
        const auto& linhas = *e.dados.front();
        for (int i = 0; i < linhas.quantidade(); ++i) {
            custo += linhas.valor(i, QStringLiteral("custo")).value<Decimal>();
            lucro += linhas.valor(i, QStringLiteral("lucro")).value<Decimal>();
        }
        e.parametros[QStringLiteral("totalCustos")] = report::formatarNumero(QVariant::fromValue(custo), dinheiroMascara());
        e.parametros[QStringLiteral("totalLucro")] = report::formatarNumero(QVariant::fromValue(lucro), dinheiroMascara());
    };
    return r;
}

}  // namespace relatorios_vendas
