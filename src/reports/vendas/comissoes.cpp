// The commission on received instalments (a grid) and the sales a physician referred. A seller is
// chosen by code: two sellers of one name stay apart.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaGrade;
using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

Declaracao ComissaoParcelasRecebidas()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissaoParcelasRecebidas");
    r.caption = QStringLiteral("Relatorio Comissão por Parcelas Recebidas");
    r.grade = true;
    r.excelGrade = false;
    r.tituloGrade = QStringLiteral("Relatório Comissão de Parcelas Recebidas");
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("vendedores");
    p.titulo = QStringLiteral("Pesquisa De Vendedores");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("vendedor"), QStringLiteral("Vendedor"), p, QStringLiteral(" AND v1.codigo_vendedor = :wCOD "),
                                          QStringLiteral(":wCOD"))};
    VarianteDecl v;
    // filtered by the receivable's issue date; the commission to the cent
    v.consultas = {ConsultaDecl{
        QStringLiteral("parcelas"),
        QStringLiteral("SELECT v1.codigo_vendedor, v1.nome_vendedor, r.documento, r.emissao, r.data_recebimento, r.abc, r.valor, r.valor_recebido, "
                       "COALESCE(ve.comissao, 0) AS comissao, ROUND(COALESCE(r.valor_recebido, 0) / 100 * COALESCE(ve.comissao, 0), 2) AS porc "
                       "FROM receber r JOIN vendas1 v1 ON r.documento = v1.numero JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor "
                       "WHERE r.recebido = 'S' AND r.emissao BETWEEN :pDe AND :pAte {vendedor} "
                       "ORDER BY v1.nome_vendedor, v1.codigo_vendedor, r.documento, r.abc")}};
    v.campoGrupo = QStringLiteral("nome_vendedor");
    v.grade = {ColunaGrade{QStringLiteral("Código"), QStringLiteral("codigo_vendedor"), {}, std::nullopt, {}, 18},
               ColunaGrade{QStringLiteral("Documento"), QStringLiteral("documento"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("Emissao"), QStringLiteral("emissao"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("Data Recebimento"), QStringLiteral("data_recebimento"), {}, std::nullopt, {}, 28},
               ColunaGrade{QStringLiteral("Parcela"), QStringLiteral("abc"), {}, std::nullopt, {}, 16},
               ColunaGrade{QStringLiteral("Valor"), QStringLiteral("valor"), d, std::nullopt, {}, 25},
               ColunaGrade{QStringLiteral("Valor Recebido"), QStringLiteral("valor_recebido"), d, std::nullopt, {}, 28},
               ColunaGrade{QStringLiteral("Comissao"), QStringLiteral("comissao"), d, std::nullopt, {}, 20},
               ColunaGrade{QStringLiteral("Valor Comissao"), QStringLiteral("porc"), d, report::Agregado::Soma, d, 28}};
    VarianteDecl doVendedor = v;
    doVendedor.quando = {{QStringLiteral("vendedor"), QStringLiteral("*")}};
    doVendedor.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhum registro de venda vinculado ao vendedor nesse periodo!");
    r.variantes = {doVendedor, v};
    return r;
}

Declaracao VendasPorMedico()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendasDescriminadoPorMedico");
    r.caption = QStringLiteral("Relatório de  Vendas  Descriminado com Entrada Por Médico");
    r.obsComDoisPontos = true;
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("medicos");
    p.titulo = QStringLiteral("Pesquisa De Médicos");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Médico"), p, QStringLiteral(" and o.codigo_medico = :pCod "),
                                          QStringLiteral(":pCod")),
                 relatorios::filtroMarca(QStringLiteral("mesesComissao"), QStringLiteral("Meses comissão")),
                 relatorios::filtroInteiro(QStringLiteral("qtdMeses"), QStringLiteral("Meses"),
                                           QStringLiteral(" and (r.data_recebimento - v1.emissao) <= 30 * :pMeses "), QStringLiteral(":pMeses"))};
    r.filtros.back().habilitadoPor = QStringLiteral("mesesComissao");
    r.filtros.back().padraoTexto = QStringLiteral("2");
    VarianteDecl v;
    // the first instalment received of a posted sale, its order and its physician
    v.consultas = {ConsultaDecl{
        QStringLiteral("entradas"),
        QStringLiteral("SELECT v1.documento, v1.emissao, r.codigo_cliente, r.nome_cliente, c.telefone, c.celular, o.emissao AS emissao_os, "
                       "o.codigo_medico, o.nome_medico, r.data_recebimento, v1.total, v1.comissao, v1.valor_comissao, "
                       "SUBSTRING(r.historico FROM 8 FOR 20) AS tipo_venda "
                       "FROM receber r JOIN vendas1 v1 ON v1.documento = r.documento_vendas JOIN os o ON o.codigo = v1.documento "
                       "LEFT JOIN clientes c ON c.codigo = r.codigo_cliente "
                       "WHERE r.recebido = 'S' AND (r.abc = 'A' OR LEFT(r.abc, 1) = '1') AND r.data_recebimento BETWEEN :pDe AND :pAte ")
            + lancadaVenda() + QStringLiteral(" {codigo} {qtdMeses} ORDER BY o.codigo_medico, r.data_recebimento, v1.documento")}};
    v.campoGrupo = QStringLiteral("nome_medico");
    v.legendaGrupo = QStringLiteral("Médico ");
    v.colunas = {ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                 ColunaRelatorio(QStringLiteral("Telefone"), QStringLiteral("telefone"), 28),
                 ColunaRelatorio(QStringLiteral("Celular"), QStringLiteral("celular"), 28),
                 ColunaRelatorio(QStringLiteral("Total Venda"), QStringLiteral("total"), 30, Alinhamento::Direita, dinheiroMascara(), true),
                 ColunaRelatorio(QStringLiteral("Data OS"), QStringLiteral("emissao_os"), 25),
                 ColunaRelatorio(QStringLiteral("Data Entrada"), QStringLiteral("data_recebimento"), 25)};
    v.legendaTotais = QStringLiteral("Vendas Total:");
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_vendas
