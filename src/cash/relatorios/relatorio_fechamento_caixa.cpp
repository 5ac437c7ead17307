/*
 * Reads the closing summary for the chosen period and lays it out as a row of amounts. consultar
 * fills linhas and relatorio hands them to the report, so the query has to run first.
 */
#include "cash/relatorios/relatorio_fechamento_caixa.h"

#include "cash/relatorios/consultas_caixa.h"

#include "reports/paginapadrao.h"

namespace relatorios {

TFrmRelatorioFechamentoCaixa::TFrmRelatorioFechamentoCaixa(QSqlDatabase db, QWidget* parent)
    : ReportForm(QStringLiteral("Relatório"), db, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioFechamentoCaixa"));
    obsComDoisPontos = true;
}

void TFrmRelatorioFechamentoCaixa::consultar()
{
    MontadorConsulta m = ConsultaResumoFechamentoCaixa();
    // The period is bound into the statement rather than added as a condition at its end, so it
    // has to be bound before ler runs it.
    bindPeriodo(m);
    linhas = m.ler(db());
}

std::unique_ptr<report::Relatorio> TFrmRelatorioFechamentoCaixa::relatorio()
{
    auto r = std::make_unique<report::Relatorio>();
    r->setDados(linhas);
    std::vector<ColunaRelatorio> colunas;
    const std::pair<const char*, const char*> campos[] = {
        {"Saldo Anterior", "saldo_anterior"}, {"Abertura", "abertura_total"}, {"Sangria", "sangria_total"},
        {"Suprimento", "suprimento_total"},   {"Dinheiro", "dinheiro"},       {"Ch. Bom", "cheque_bom"},
        {"Ch. Pré", "cheque_pre"},            {"F. Popular", "fp"},           {"Cartão", "cartao"},
        {"PIX", "ticket"},                    {"Outros", "outros"},           {"Troco", "troco"},
        {"Fechamento", "fechamento"}};
    // Thirteen columns of 21 take 273 of the 297 given to the page below, so one more at this
    // width would just fit. No footer sum is requested, as the statement already returns sums.
    for (const auto& [legenda, campo] : campos)
        colunas.emplace_back(QString::fromUtf8(legenda), QString::fromLatin1(campo), 21, report::Alinhamento::Direita,
                             QStringLiteral("#,##0.00"));
    OpcoesPagina o;
    o.papel = report::Papel::personalizado(297, 210);
    montarPaginaPadrao(*r, colunas, o);
    return r;
}

}  // namespace relatorios
