// The pharmacy's monthly reports to the health authority: the prescription notifications of type A
// (`tipo_receita` 4) or B (2) dispensed in a month, and the controlled medicines received in it.
// The month line names the month in words and the year; the establishment's pharmacist comes from
// the station's emitter row.
#include "declaracoes_estoque.h"
#include "fragmentos_estoque.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_estoque {

namespace {

const char* const kMesesNotificacao[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                         "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

void linhaDoMesNotificacao(relatorios::Execucao& e, QSqlDatabase)
{
    const int mes = e.valores.valores.value(QStringLiteral("mes")).trimmed().toInt();
    const QString nome = mes >= 1 && mes <= 12 ? QString::fromUtf8(kMesesNotificacao[mes - 1]) : QString();
    const auto campo = [](const char* c) { return relatorios::parametrosNFE()->campo(QString::fromLatin1(c)).toString(); };
    e.obs = QStringLiteral("MÊS: ") + nome + QStringLiteral("   EXERCÍCIO: ") + e.valores.valores.value(QStringLiteral("ano")).trimmed()
            + QStringLiteral("   NOME DO FARMACÊUTICO RESPONSÁVEL E CR: ") + campo("responsavel") + QStringLiteral(", ")
            + campo("cf_responsavel");
}

// the month and year chosen, as a half-open range of dates
const QString kMesNotificacao = QStringLiteral(
    " >= make_date(CAST(:wANO AS INTEGER), CAST(:wMES AS INTEGER), 1) AND %1 < make_date(CAST(:wANO AS INTEGER), "
    "CAST(:wMES AS INTEGER), 1) + INTERVAL '1 month' ");

}  // namespace

Declaracao Notificacoes()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorionotificacoes");
    r.caption = QStringLiteral("Relatório");
    r.periodo.tem = false;
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Receita Tipo A"), QStringLiteral("A"), {}},
                                           {QStringLiteral("Receita Tipo B"), QStringLiteral("B"), {}},
                                           {QStringLiteral("Aquisições de Medicamentos"), QStringLiteral("Q"), {}}}),
                 relatorios::filtroInteiro(QStringLiteral("mes"), QStringLiteral("Mês:"), {}, QStringLiteral(":wMES")),
                 relatorios::filtroInteiro(QStringLiteral("ano"), QStringLiteral("Ano:"), {}, QStringLiteral(":wANO"))};
    r.filtros[1].mensagemVazio = QStringLiteral("Período incorreto!");
    r.filtros[2].mensagemVazio = QStringLiteral("Período incorreto!");
    r.aoAbrir = [](Declaracao& d) {
        const QDate hoje = QDate::currentDate();
        d.filtros[1].padraoTexto = QString::number(hoje.month());
        d.filtros[2].padraoTexto = QString::number(hoje.year());
    };
    r.depoisConsultar = &linhaDoMesNotificacao;
    VarianteDecl receitas;
    receitas.papel = report::Papel::carta();
    receitas.colunas = {ColunaRelatorio(QStringLiteral("Paciente"), QStringLiteral("paciente"), 30),
                        ColunaRelatorio(QStringLiteral("Medicamento"), QStringLiteral("descricao"), 30),
                        ColunaRelatorio(QStringLiteral("Apresentação, Concentração"), QStringLiteral("apresentacao"), 28),
                        ColunaRelatorio(QStringLiteral("Nº da Notificação de Receita"), QStringLiteral("numero_receita"), 22),
                        ColunaRelatorio(QStringLiteral("Nome Prescritor"), QStringLiteral("nome_prescritor"), 28),
                        ColunaRelatorio(QStringLiteral("Lote"), QStringLiteral("lote"), 16),
                        ColunaRelatorio(QStringLiteral("CR do Prescritor"), QStringLiteral("nro_reg_profissional"), 16),
                        ColunaRelatorio(QStringLiteral("Qtde Prescrita"), QStringLiteral("qtd"), 12, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Qtde Dispensada"), QStringLiteral("qtd"), 12, Alinhamento::Direita)};
    for (const auto& [tipo, codigo] : std::vector<std::pair<const char*, const char*>>{{"A", "4"}, {"B", "2"}}) {
        VarianteDecl v = receitas;
        v.quando = {{QStringLiteral("tipo"), QString::fromLatin1(tipo)}};
        v.titulo = QStringLiteral("Relatório Mensal de Notificação de Receita Tipo  ") + QString::fromLatin1(tipo);
        v.consultas = {ConsultaDecl{
            QStringLiteral("receitas"),
            QStringLiteral("SELECT v2.descricao, v1.paciente, v2.lote, v2.apresentacao, v1.numero_receita, v1.nome_prescritor, "
                           "v1.nro_reg_profissional, v2.qtd FROM vendas1_sngpc v1 JOIN vendas2_sngpc v2 ON v2.lancamento = v1.lancamento "
                           "WHERE v1.tipo_receita = %1 AND v1.data_venda ")
                    .arg(QString::fromLatin1(codigo))
                + kMesNotificacao.arg(QStringLiteral("v1.data_venda")) + QStringLiteral(" ORDER BY v1.data_venda, v1.lancamento, v2.pk")}};
        r.variantes.push_back(v);
    }
    VarianteDecl aquisicoes;
    aquisicoes.titulo = QStringLiteral("Relatório de Aquisições de Medicamentos");
    aquisicoes.papel = report::Papel::carta();
    aquisicoes.consultas = {ConsultaDecl{
        QStringLiteral("aquisicoes"),
        QStringLiteral("SELECT e1.dta_recebe, e1.datanotafiscal, e1.numeronotafiscal, e1.cnpj, e2.nome_produto, e2.apresentacao, e2.quantidade "
                       "FROM entrada1_sngpc e1 JOIN entrada2_sngpc e2 ON e2.lancamento = e1.lancamento WHERE e1.dta_recebe ")
            + kMesNotificacao.arg(QStringLiteral("e1.dta_recebe")) + QStringLiteral(" ORDER BY e1.dta_recebe, e1.lancamento, e2.pk")}};
    aquisicoes.colunas = {ColunaRelatorio(QStringLiteral("Data Compra"), QStringLiteral("dta_recebe"), 22),
                          ColunaRelatorio(QStringLiteral("Data da Nota Fiscal"), QStringLiteral("datanotafiscal"), 24),
                          ColunaRelatorio(QStringLiteral("No. Nota Fiscal"), QStringLiteral("numeronotafiscal"), 22, Alinhamento::Direita),
                          ColunaRelatorio(QStringLiteral("CNPJ do Fornecedor"), QStringLiteral("cnpj"), 34),
                          ColunaRelatorio(QStringLiteral("Medicamento"), QStringLiteral("nome_produto"), 40),
                          ColunaRelatorio(QStringLiteral("Apresentação, Concentração"), QStringLiteral("apresentacao"), 38),
                          ColunaRelatorio(QStringLiteral("Qtde"), QStringLiteral("quantidade"), 20, Alinhamento::Direita, {}, true)};
    aquisicoes.colunas.back().mascaraTotal = QStringLiteral("#,##0.##");
    r.variantes.push_back(aquisicoes);
    return r;
}

}  // namespace relatorios_estoque
