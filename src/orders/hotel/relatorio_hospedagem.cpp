/*
 * Builds the declaration of the lodging report, made of one query, its columns and its captions,
 * and registers it under its class name. RelatorioHospedagem() does no database work: it fills a
 * Declaracao with a single variant and returns it by value. RegistrarRelatorioHospedagem() puts
 * that declaration into the shared relatorios::Declaracoes(). The period reaches the query through
 * the parameters :pDe and :pAte.
 */
#include "orders/hotel/relatorio_hospedagem.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace orders::hotel {

Declaracao RelatorioHospedagem()
{
    const QString d = QStringLiteral("#,##0.00");
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioHospedagem");
    r.caption = QStringLiteral("Relatório de Hospedagens");
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De movimentação Hospedagem");
    v.obs = QStringLiteral(" ");
    v.papel = report::Papel::a4(true);
    // each sale once in every sum: its lines summed apart before the grouping
    v.consultas = {ConsultaDecl{
        QStringLiteral("hospedagens"),
        QStringLiteral(
            "SELECT v.emissao, a.nome AS codigo_servico, SUM(s.total) AS valor_servicos, SUM(COALESCE(p.total, 0)) AS "
            "valor_produtos, SUM(COALESCE(v.dinheiro, 0)) AS dinheiro, SUM(CASE WHEN v.tipo_cartao = 'D' THEN "
            "COALESCE(v.cartao, 0) ELSE 0 END) AS debito, SUM(CASE WHEN v.tipo_cartao = 'C' THEN COALESCE(v.cartao, 0) "
            "ELSE 0 END) AS credito, SUM(COALESCE(p.total, 0) + COALESCE(s.total, 0)) AS totalprodutosservicos FROM "
            "vendas1 v LEFT JOIN LATERAL (SELECT SUM(valor_total) AS total FROM vendas2 WHERE numero = v.numero) p ON "
            "true LEFT JOIN LATERAL (SELECT SUM(valor_total) AS total FROM vendas6 WHERE numero = v.numero) s ON true "
            "LEFT JOIN apartamentos1 a ON a.numero = CASE WHEN TRIM(v.numero_mesa) ~ '^[0-9]{1,9}$' THEN "
            "TRIM(v.numero_mesa)::integer END AND COALESCE(v.origem_mesa, 'A') = 'A' WHERE v.lancado = 'S' AND "
            "v.emissao BETWEEN :pDe AND :pAte GROUP BY v.emissao, a.nome, v.tipo_cartao ORDER BY v.emissao, a.nome")}};
    // The second argument of a column names an alias in the SELECT list above, so renaming one
    // side means renaming the other. The alias codigo_servico carries the room's name, not a code.
    // "Total" is products plus services, summed from the sale's lines and not from cash, debit and
    // credit, so it can differ from those three added up.
    v.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                 ColunaRelatorio(QStringLiteral("Apto"), QStringLiteral("codigo_servico"), 50),
                 ColunaRelatorio(QStringLiteral("Hospedagem"), QStringLiteral("valor_servicos"), 28, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Produtos"), QStringLiteral("valor_produtos"), 28, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Dinheiro"), QStringLiteral("dinheiro"), 28, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Débito"), QStringLiteral("debito"), 28, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Crédito"), QStringLiteral("credito"), 28, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("totalprodutosservicos"), 30, Alinhamento::Direita, d,
                                 true)};
    v.legendaTotais = QStringLiteral("Totais");
    r.variantes = {v};
    return r;
}

void RegistrarRelatorioHospedagem()
{
    // This key must equal the classe set in RelatorioHospedagem(): with a different text the
    // lookup would miss the entry, and a second call would register the report again.
    if (!relatorios::Declaracoes().achar(QStringLiteral("TFrmRelatorioHospedagem")))
        relatorios::Declaracoes().registrar(RelatorioHospedagem());
}

}  // namespace orders::hotel
