// The commission on received instalments (a grid), the sales a physician referred and a partner's
// appointments and customers (a grid of two pages). A seller is chosen by code: two sellers of one
// name stay apart.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaGrade;
using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

// One row per received instalment, with the commission worked out in SQL from the seller's rate.
// The same grid and statement serve two variants, which differ only in their condition and in the
// message for an empty result.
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
    // The key `vendedor` ties three places together: this filter, the {vendedor} mark in the
    // statement and the condition of the first variant. Renaming one means renaming all. The
    // fragment opens with AND because the mark stands after finished WHERE terms.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("vendedor"), QStringLiteral("Vendedor"), p, QStringLiteral(" AND v1.codigo_vendedor = :wCOD "),
                                          QStringLiteral(":wCOD"))};
    // An instalment of 250.00 received at a rate of 3 gives 250 / 100 * 3 = 7.50 in `porc`; a
    // missing rate or amount counts 0 there. One issued in March and received in May belongs to
    // March's period. Both joins are inner, so an instalment without its sale, or a sale without
    // its seller's record, yields no row. Ordering by name and then code keeps the rows of one
    // seller together.
    VarianteDecl v;
    // filtered by the receivable's issue date; the commission as the rate gives it, summed whole
    v.consultas = {ConsultaDecl{
        QStringLiteral("parcelas"),
        QStringLiteral("SELECT v1.codigo_vendedor, v1.nome_vendedor, r.documento, r.emissao, r.data_recebimento, r.abc, r.valor, r.valor_recebido, "
                       "COALESCE(ve.comissao, 0) AS comissao, COALESCE(r.valor_recebido, 0) / 100 * COALESCE(ve.comissao, 0) AS porc "
                       "FROM receber r JOIN vendas1 v1 ON r.documento = v1.numero JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor "
                       "WHERE r.recebido = 'S' AND r.emissao BETWEEN :pDe AND :pAte {vendedor} "
                       "ORDER BY v1.nome_vendedor, v1.codigo_vendedor, r.documento, r.abc")}};
    // The grouping field has to lead the ORDER BY above, or the rows of one name would not arrive
    // side by side.
    v.campoGrupo = QStringLiteral("nome_vendedor");
    // Each field name must match a column or alias of the SELECT, `porc` and `comissao` included.
    // Only `porc` carries an aggregate: the rates are percentages, and adding them up would mean
    // nothing.
    v.grade = {ColunaGrade{QStringLiteral("Código"), QStringLiteral("codigo_vendedor"), {}, std::nullopt, {}, 18},
               ColunaGrade{QStringLiteral("Documento"), QStringLiteral("documento"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("Emissao"), QStringLiteral("emissao"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("Data Recebimento"), QStringLiteral("data_recebimento"), {}, std::nullopt, {}, 28},
               ColunaGrade{QStringLiteral("Parcela"), QStringLiteral("abc"), {}, std::nullopt, {}, 16},
               ColunaGrade{QStringLiteral("Valor"), QStringLiteral("valor"), d, std::nullopt, {}, 25},
               ColunaGrade{QStringLiteral("Valor Recebido"), QStringLiteral("valor_recebido"), d, std::nullopt, {}, 28},
               ColunaGrade{QStringLiteral("Comissao"), QStringLiteral("comissao"), d, std::nullopt, {}, 20},
               ColunaGrade{QStringLiteral("Valor Comissao"), QStringLiteral("porc"), d, report::Agregado::Soma, d, 28}};
    // Copied once the statement, grouping and grid are set, so both variants share them; a change
    // made to `v` below this point would not reach the copy.
    VarianteDecl doVendedor = v;
    doVendedor.quando = {{QStringLiteral("vendedor"), QStringLiteral("*")}};
    doVendedor.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhum registro de venda vinculado ao vendedor nesse periodo!");
    r.variantes = {doVendedor, v};
    return r;
}

// Lists the entry instalments received in the period, grouped by physician. The dates filter the
// receipt, not the issue of the sale or of the order.
Declaracao VendasPorMedico()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendasDescriminadoPorMedico");
    r.caption = QStringLiteral("Relatório de  Vendas  Descriminado com Entrada Por Médico");
    r.obsComDoisPontos = true;
    // Both default dates are cleared, so this declaration proposes no period of its own.
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("medicos");
    p.titulo = QStringLiteral("Pesquisa De Médicos");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    // The month limit counts 30 days a month, not calendar months: with 2, an instalment received
    // 60 days after the sale's issue stays and one received on day 61 drops out. `mesesComissao`
    // brings no SQL and has no mark in the statement; it serves to enable `qtdMeses`.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Médico"), p, QStringLiteral(" and o.codigo_medico = :pCod "),
                                          QStringLiteral(":pCod")),
                 relatorios::filtroMarca(QStringLiteral("mesesComissao"), QStringLiteral("Meses comissão")),
                 relatorios::filtroInteiro(QStringLiteral("qtdMeses"), QStringLiteral("Meses"),
                                           QStringLiteral(" and (r.data_recebimento - v1.emissao) <= 30 * :pMeses "), QStringLiteral(":pMeses"))};
    // back() is `qtdMeses` only while it stays last in the list; a filter added after it would
    // take these two settings instead.
    r.filtros.back().habilitadoPor = QStringLiteral("mesesComissao");
    r.filtros.back().padraoTexto = QStringLiteral("2");
    // A label 'A' or '1/3' passes as the entry, 'B' or '2/3' does not. The order is joined inner,
    // so a sale without one is left out, while the LEFT JOIN keeps a row whose customer has no
    // record, with empty telephones. lancadaVenda() follows directly on the period's condition and
    // so must bring its own AND.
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
    // The rows are ordered by the physician's code first, which keeps those of one physician
    // together, then by date of receipt.
    v.campoGrupo = QStringLiteral("nome_medico");
    v.legendaGrupo = QStringLiteral("Médico ");
    // The amount shown and totalled is the whole sale's, not the instalment's. `emissao_os` is an
    // alias because the sale's own `emissao` is selected too.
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

// Two variants, one for each page, share a single partner filter although each table names its
// partner column differently.
Declaracao ParceiroAgenda()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmParceiroAgenda");
    r.caption = QStringLiteral("Relatório de Parceiros Agenda");
    r.grade = true;
    r.excelGrade = false;
    // the customers' page lists every customer linked, whatever the dates
    r.periodo.vazioTudo = true;
    // The order counts: the variants below refer to these pages as "0" and "1".
    r.paginasGrade = {relatorios::PaginaGrade{QStringLiteral("Agendas por Parceiro"), true},
                      relatorios::PaginaGrade{QStringLiteral("Clientes por Parceiro"), false}};
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("parceiros");
    p.titulo = QStringLiteral("Pesquisa De Parceiros");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    // %1 stands for the column, which each statement names after the bar in its mark:
    // {parceiro|a.codigo_parceiro} becomes AND a.codigo_parceiro = :wCOD, and the customers' page
    // gives c.codigo_vincula_parceiro.
    relatorios::FiltroDecl parceiro =
        relatorios::filtroCodigo(QStringLiteral("parceiro"), QStringLiteral("Parceiro"), p, QStringLiteral(" AND %1 = :wCOD "), QStringLiteral(":wCOD"));
    parceiro.mensagemVazio = QStringLiteral("Informe o parceiro!");
    parceiro.antesDoPeriodo = true;
    parceiro.mensagemNaoEncontrado = QStringLiteral("Parceiro não encontrado!");
    // The filter is copied into the list here, so its messages and flags have to be set before
    // this line.
    r.filtros = {parceiro};
    // A column that also counts its rows in the footer, as a whole number. Titles are read as
    // UTF-8 because they hold accents; field names are plain ASCII.
    const auto contagem = [](const char* legenda, const char* campo, double largura) {
        return ColunaGrade{QString::fromUtf8(legenda), QString::fromLatin1(campo), {}, report::Agregado::Contagem, QStringLiteral("#,##0"), largura};
    };
    const auto coluna = [](const char* legenda, const char* campo, double largura) {
        return ColunaGrade{QString::fromUtf8(legenda), QString::fromLatin1(campo), {}, std::nullopt, {}, largura};
    };
    VarianteDecl agendas;
    agendas.quando = {{QStringLiteral("pagina"), QStringLiteral("0")}};
    // Only this page's statement binds :pDe and :pAte, so only here are the dates required.
    agendas.periodoObrigatorio = true;
    agendas.tituloGrade = QStringLiteral("Relatório Agendas por Parceiro");
    // If a status code has two names, the first in alphabetical order is shown; if it has none,
    // the status is empty and the appointment still appears. The LEFT JOIN likewise keeps
    // appointments whose customer has no record.
    agendas.consultas = {ConsultaDecl{
        QStringLiteral("agendas"),
        // the statuses' table declares no key: one name per appointment, never the appointment twice
        QStringLiteral("SELECT a.codigo, a.data, a.codigo_cliente, a.nome_cliente, c.telefone, c.celular, a.nome_modelo, a.tipo_servico, "
                       "(SELECT s.nome FROM tab_status_agenda s WHERE s.codigo = a.codigo_status ORDER BY s.nome LIMIT 1) AS nome_status, "
                       "a.codigo_vendedor, a.nome_vendedor FROM agenda a LEFT JOIN clientes c ON c.codigo = a.codigo_cliente "
                       "WHERE a.data BETWEEN :pDe AND :pAte "
                       "{parceiro|a.codigo_parceiro} ORDER BY a.data, a.hora, a.codigo")}};
    agendas.grade = {coluna("Data", "data", 22),          contagem("Cód. Cliente", "codigo_cliente", 22), coluna("Nome Cliente", "nome_cliente", 55),
                     coluna("Telefone", "telefone", 25),  coluna("Celular", "celular", 25),  coluna("Modelo", "nome_modelo", 35),
                     coluna("Tipo Serviço", "tipo_servico", 35), coluna("Status", "nome_status", 25), coluna("Cód. Vendedor", "codigo_vendedor", 22),
                     coluna("Vendedor", "nome_vendedor", 40)};
    agendas.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhuma agenda com esse parceiro vinculado!");
    VarianteDecl clientes;
    clientes.quando = {{QStringLiteral("pagina"), QStringLiteral("1")}};
    clientes.tituloGrade = QStringLiteral("Relatório Clientes por Parceiro");
    // WHERE TRUE gives the partner's fragment, which opens with AND, something to follow. No date
    // is bound here.
    clientes.consultas = {ConsultaDecl{
        QStringLiteral("clientes"),
        QStringLiteral("SELECT c.codigo, c.nome, c.celular, c.telefone, c.nome_dependente1, c.nome_dependente2, c.nome_dependente3, "
                       "c.nome_dependente4, c.endereco, c.numero, c.bairro FROM clientes c WHERE TRUE {parceiro|c.codigo_vincula_parceiro} "
                       "ORDER BY c.nome, c.codigo")}};
    // The count sits on the customer's code, as on the other page, so the footer gives the number
    // of customers. The four "Modelo" columns read the `nome_dependente` fields.
    clientes.grade = {contagem("Cód. Cliente", "codigo", 22), coluna("Nome Cliente", "nome", 55), coluna("Celular", "celular", 25),
                      coluna("Telefone", "telefone", 25),    coluna("Modelo 1", "nome_dependente1", 30), coluna("Modelo 2", "nome_dependente2", 30),
                      coluna("Modelo 3", "nome_dependente3", 30), coluna("Modelo 4", "nome_dependente4", 30), coluna("Endereço", "endereco", 50),
                      coluna("Nº", "numero", 12), coluna("Bairro", "bairro", 30)};
    clientes.mensagemSemRegistros = QStringLiteral("Não foi encontrado  nenhum cliente vinculado a esse Parceiro!");
    r.variantes = {agendas, clientes};
    return r;
}

}  // namespace relatorios_vendas
