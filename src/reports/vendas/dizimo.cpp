// The tithe on the profit of the posted cash sales and of the receipts of a period. The rows come
// from one statement (no work table); the running tithe is the one step a declaration cannot say:
// each row adds its percentage of the profit as the statement returns it, rounded to the cent after
// every addition with an exact half going to the even cent. A receipt of a sale whose total is
// zero carries the sale's whole cost.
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

void somarDizimo(relatorios::Execucao& e, QSqlDatabase)
{
    if (!e.variante) return;
    const Decimal percentual = relatorios::numeroDoFiltro(e.valores.valores.value(QStringLiteral("dizimo")));
    Decimal dizimo;
    const auto& linhas = *e.dados.front();
    for (int i = 0; i < linhas.quantidade(); ++i) {
        const Decimal lucro = linhas.valor(i, QStringLiteral("lucro_exato")).value<Decimal>();
        dizimo = (dizimo + percentual * lucro / 100).roundABNT(2);
    }
    e.parametros[QStringLiteral("dizimo")] = report::formatarNumero(dizimo, QStringLiteral("R$ #,##0.00"));
}

}  // namespace

Declaracao Dizimo()
{
    const QString d = QStringLiteral("R$ #,##0.00");
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioDizimoPeriodo");
    r.caption = QStringLiteral("Relatório Dizimo Por Periodo");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.filtros = {relatorios::filtroNumero(QStringLiteral("dizimo"), QStringLiteral("%"), {}, {})};
    r.filtros.front().padraoTexto = QStringLiteral("0");
    r.depoisConsultar = &somarDizimo;
    // the cost of what stays sold: returned rows have their goods back in stock, the sale's total its
    // refund out
    const QString custoVenda = QStringLiteral("COALESCE(SUM(v2.custo_un * v2.qtd) FILTER (WHERE COALESCE(v2.devolvido, 'N') <> 'S'), 0)");
    VarianteDecl v;
    v.papel = report::Papel::carta();
    v.consultas = {ConsultaDecl{
        QStringLiteral("dizimo"),
        QStringLiteral("SELECT numero, emissao, total, ROUND(custo, 2) AS custo, ROUND(lucro, 2) AS lucro, lucro AS lucro_exato FROM ("
                       "SELECT 1 AS parte, v1.numero, v1.emissao, v1.total, %1 AS custo, v1.total - %1 AS lucro, 0 AS ordem "
                       "FROM vendas1 v1 LEFT JOIN vendas2 v2 ON v2.numero = v1.numero "
                       "WHERE v1.tipo = 'V' AND v1.emissao BETWEEN :pDe AND :pAte ")
                .arg(custoVenda)
            + lancadaVenda()
            + QStringLiteral(" GROUP BY v1.numero, v1.emissao, v1.total "
                             "UNION ALL "
                             "SELECT 2, c.documento, c.data, c.valor, x.custo, c.valor - x.custo, c.pk FROM caimov2 c "
                             "JOIN LATERAL (SELECT CASE WHEN COALESCE(v1.total, 0) = 0 THEN %1 "
                             "ELSE 100 * c.valor / v1.total * %1 / 100 END AS custo "
                             "FROM vendas1 v1 LEFT JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.numero = c.documento "
                             "GROUP BY v1.total) x ON TRUE "
                             "WHERE c.operacao = 'R' AND c.data BETWEEN :pDe AND :pAte) t ORDER BY parte, numero, ordem")
                  .arg(custoVenda)}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Numero Venda"), QStringLiteral("numero"), 30, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 30),
                 ColunaRelatorio(QStringLiteral("Total Venda"), QStringLiteral("total"), 40, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Total de Custos"), QStringLiteral("custo"), 40, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Lucro Líquido"), QStringLiteral("lucro"), 40, Alinhamento::Direita, d, true)};
    for (ColunaRelatorio& c : v.colunas) c.mascaraTotal = d;
    v.legendaTotais = QStringLiteral("Totais:");
    v.linhasRodape = {{QStringLiteral("Total de Dizimo: "), QStringLiteral("dizimo")}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_vendas
