#include "cash/relatorios/relatorio_fechamento_caixa.h"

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
    MontadorConsulta m;
    // Each station's last closed register before the period: the stations' balances add up.
    m.add(QStringLiteral(
        "WITH ultimo AS (SELECT DISTINCT ON (estacao) estacao, COALESCE(fechamento, 0) AS fechamento FROM caixa WHERE "
        "data < :pDe AND fechado = 'S' ORDER BY estacao, data DESC, turno DESC, numero DESC) "
        "SELECT (SELECT CASE WHEN count(*) = 0 THEN NULL ELSE SUM(fechamento) END FROM ultimo) AS saldo_anterior, "
        "COALESCE(SUM(COALESCE(abertura_total, 0)), 0) AS abertura_total, COALESCE(SUM(COALESCE(sangria_total, 0)), 0) "
        "AS sangria_total, COALESCE(SUM(COALESCE(suprim_total, 0)), 0) AS suprimento_total, "
        "COALESCE(SUM(COALESCE(dinheiro, 0)), 0) AS dinheiro, COALESCE(SUM(COALESCE(cheque_bom, 0)), 0) AS cheque_bom, "
        "COALESCE(SUM(COALESCE(cheque_pre, 0)), 0) AS cheque_pre, COALESCE(SUM(COALESCE(farmacia_popular, 0)), 0) AS fp, "
        "COALESCE(SUM(COALESCE(cartao, 0)), 0) AS cartao, COALESCE(SUM(COALESCE(ticket, 0)), 0) AS ticket, "
        "COALESCE(SUM(COALESCE(outros, 0)), 0) AS outros, COALESCE(SUM(COALESCE(troco, 0)), 0) AS troco, "
        "COALESCE(SUM(COALESCE(fechamento, 0)), 0) AS fechamento FROM caixa WHERE data BETWEEN :pDe AND :pAte"));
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
    for (const auto& [legenda, campo] : campos)
        colunas.emplace_back(QString::fromUtf8(legenda), QString::fromLatin1(campo), 21, report::Alinhamento::Direita,
                             QStringLiteral("#,##0.00"));
    OpcoesPagina o;
    o.papel = report::Papel::personalizado(297, 210);
    montarPaginaPadrao(*r, colunas, o);
    return r;
}

}  // namespace relatorios
