#include "products/ui/relatorio_kit.h"

#include "reports/paginapadrao.h"

namespace produtos_ui {

std::unique_ptr<report::Relatorio> MontarRelatorioKit(QSqlDatabase db, const kits::RelatorioKit& dados)
{
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("RelatorioProdutosKit");
    const std::shared_ptr<report::VisaoDados> kit = kits::LinhasRelatorioKit(db, dados.produto);
    r->setDados(kits::LinhasRelatorioKit(db, dados.componentes));
    QString obs;
    if (kit->quantidade() > 0)
        obs = QStringLiteral("Kit: %1 - %2 (%3)")
                  .arg(kit->valor(0, QStringLiteral("codigo")).toString(), kit->valor(0, QStringLiteral("nome")).toString(),
                       kit->valor(0, QStringLiteral("un")).toString());
    r->setParametro(QStringLiteral("pEmpresa"), dados.empresa);
    r->setParametro(QStringLiteral("pCabecalho"), dados.cabecalho);
    r->setParametro(QStringLiteral("pObs"), obs);
    using report::Alinhamento;
    relatorios::montarPaginaPadrao(
        *r, {{QStringLiteral("Código"), QStringLiteral("codigo_produto_kit"), 20, Alinhamento::Direita},
             {QStringLiteral("Produto"), QStringLiteral("nome_produto_kit"), 78},
             {QStringLiteral("Qtd"), QStringLiteral("qtd"), 18, Alinhamento::Direita, QStringLiteral("#,##0.000")},
             {QStringLiteral("Total Vista"), QStringLiteral("preco_vista_total"), 27, Alinhamento::Direita,
              QStringLiteral("#,##0.00"), true},
             {QStringLiteral("Total Prazo"), QStringLiteral("preco_prazo_total"), 27, Alinhamento::Direita,
              QStringLiteral("#,##0.00"), true},
             {QStringLiteral("Custo Total"), QStringLiteral("custo_total"), 27, Alinhamento::Direita,
              QStringLiteral("#,##0.00"), true}});
    return r;
}

report::ResultadoSaida ImprimirRelatorioKit(QSqlDatabase db, const kits::RelatorioKit& dados,
                                            const report::ConfiguracaoSaida& saida)
{
    std::unique_ptr<report::Relatorio> r = MontarRelatorioKit(db, dados);
    return report::executar(*r, saida);
}

}  // namespace produtos_ui
