// The sales balance of a period over the costs stored on the items: per posted sale (its total
// less the cost of its items), or per day and product and service. "Filtrar por" keeps the
// products, the services or both: one fragment serves both statements, each naming its own part.
// A cost is the sum of quantity times unit cost as it stands, never rounded on a line: the
// footer's sums are of the exact figures, each rounded once when printed.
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

// The cost of what stays sold: a returned row's goods are back in stock (the sale's total has its
// refund out), and the row kept as history of a refund reversed at the register has its goods back
// on the line they were split from.
const QString kSoVendidos = QStringLiteral("COALESCE(v2.devolvido, 'N') <> 'S'");
const QString kCustoItens = QStringLiteral("COALESCE(SUM(v2.custo_un * v2.qtd) FILTER (WHERE %1), 0)").arg(kSoVendidos);

// The footer's sums: a caption and the parameter that carries the sum of a field.
struct SomaRodape {
    const char* legenda;
    const char* parametro;
    const char* campo;
};
constexpr SomaRodape kSomasPorVenda[] = {{"Total de Vendas: ", "totalVendas", "total"},
                                         {"Total de Custos: ", "totalCustosVendas", "custo"},
                                         {"Total de Lucro: ", "totalLucroVendas", "lucro"}};
constexpr SomaRodape kSomasPorDia[] = {{"Total de Custos Produtos: ", "totalCustosProdutos", "custo_produtos"},
                                       {"Total de Lucro Produtos:", "totalLucroProdutos", "lucro_produtos"},
                                       {"Total de Custos Serviços: ", "totalCustosServicos", "custo_servicos"},
                                       {"Total de Lucro Serviços: ", "totalLucroServicos", "lucro_servicos"},
                                       {"Total de Custos ", "totalCustos", "custo"},
                                       {"Total de Lucro", "totalLucro", "lucro"}};

template <std::size_t N>
std::vector<std::pair<QString, QString>> linhasDasSomas(const SomaRodape (&somas)[N])
{
    std::vector<std::pair<QString, QString>> linhas;
    for (const SomaRodape& s : somas) linhas.emplace_back(QString::fromUtf8(s.legenda), QString::fromLatin1(s.parametro));
    return linhas;
}

template <std::size_t N>
void somarNoRodape(relatorios::Execucao& e, const SomaRodape (&somas)[N], const QString& mascara)
{
    const report::VisaoDados* linhas = e.dados.empty() ? nullptr : e.dados.front().get();
    for (const SomaRodape& s : somas) {
        const QString campo = QString::fromLatin1(s.campo);
        Decimal soma;
        for (int i = 0; linhas && i < linhas->quantidade(); ++i) soma += linhas->valor(i, campo).value<Decimal>();
        e.parametros[QString::fromLatin1(s.parametro)] = report::formatarNumero(QVariant::fromValue(soma), mascara);
    }
}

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
                         ColunaRelatorio(QStringLiteral("Total Venda"), QStringLiteral("total"), 40, Alinhamento::Direita, d),
                         ColunaRelatorio(QStringLiteral("Total de Custos"), QStringLiteral("custo"), 40, Alinhamento::Direita, d),
                         ColunaRelatorio(QStringLiteral("Lucro Líquido"), QStringLiteral("lucro"), 40, Alinhamento::Direita, d)};
    detalhado.linhasRodape = linhasDasSomas(kSomasPorVenda);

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
                       "WHERE v1.emissao BETWEEN :pDe AND :pAte AND %2 ")
                .arg(kCustoItens, kSoVendidos)
            + lancadaVenda()
            + QStringLiteral(" {filtro|p} GROUP BY v1.emissao, v2.codigo_produto, v2.nome_produto UNION ALL "
                             "SELECT 2, v1.emissao, CAST(v6.codigo_servico AS BIGINT), v6.servico, COALESCE(SUM(v6.custo * v6.qtd), 0), "
                             "COALESCE(SUM(v6.valor_total), 0) - COALESCE(SUM(v6.custo * v6.qtd), 0) "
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
    // the days' sums under each day; at the end each kind's sums and products plus services
    simples.somasSoNosGrupos = true;
    simples.linhasRodape = linhasDasSomas(kSomasPorDia);
    r.variantes = {detalhado, simples};
    r.depoisConsultar = [totalMascara](relatorios::Execucao& e, QSqlDatabase) {
        if (e.variante && e.variante->somasSoNosGrupos)
            somarNoRodape(e, kSomasPorDia, dinheiroMascara());
        else
            somarNoRodape(e, kSomasPorVenda, totalMascara);
    };
    return r;
}

}  // namespace relatorios_vendas
