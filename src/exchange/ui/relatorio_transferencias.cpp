/*
 * Turns transfer lines into rows of text under named fields, chooses the columns for a send or a
 * receive list, and passes both to the shared page layout before the report engine runs them.
 * Columns find their data by field name, so a name changed in the data view must change in the
 * columns too.
 */
#include "exchange/ui/relatorio_transferencias.h"

#include "reports/paginapadrao.h"

namespace exchange {

report::ResultadoSaida ImprimirListaTransferencia(const std::vector<LinhaTransferencia>& linhas, bool recebimento,
                                                  const QString& empresa, const report::ConfiguracaoSaida& saida)
{
    using relatorios::ColunaRelatorio;
    using report::Alinhamento;
    report::ResultadoSaida vazio;
    if (linhas.empty()) {
        vazio.erro = QStringLiteral("Nenhum produto incluso na Lista");
        return vazio;
    }
    auto dados = std::make_shared<report::VisaoDados>(
        QStringList{QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("codigo_correto"), QStringLiteral("nome_correto"),
                    QStringLiteral("qtd_transfere"), QStringLiteral("custo"), QStringLiteral("preco_vista"), QStringLiteral("custo_total")});
    for (const LinhaTransferencia& l : linhas) {
        // The total is rounded to the four decimals it is printed from: a quantity of 0.333 at a
        // cost of 2.3456 gives 0.7810848, stored as 0.7811.
        const Decimal total = (l.custo * l.qtd).roundTo(4);
        // Values go in by position, in the order of the field names above; a line with no local
        // product (codigoLocal 0) gets a blank code rather than a printed 0.
        dados->adicionar({QString::number(l.codigo), l.nome, l.codigoLocal > 0 ? QString::number(l.codigoLocal) : QString(), l.nomeLocal,
                          l.qtd.toString(3), l.custo.toString(4), l.precoVista.toString(4), total.toString(4)});
    }
    std::vector<ColunaRelatorio> colunas;
    // A receive list puts the store's own code and product first. They take 66 of width, so the
    // imported name drops from 70 to 40 and the row adds up to 206, against 170 for a send list.
    if (recebimento) {
        colunas.emplace_back(QStringLiteral("Seu Código"), QStringLiteral("codigo_correto"), 22, Alinhamento::Direita);
        colunas.emplace_back(QStringLiteral("Seu Produto"), QStringLiteral("nome_correto"), 44);
    }
    colunas.emplace_back(recebimento ? QStringLiteral("Código Importado") : QStringLiteral("Código"), QStringLiteral("codigo"), 24,
                         Alinhamento::Direita);
    colunas.emplace_back(recebimento ? QStringLiteral("Produto Importado") : QStringLiteral("Produto"), QStringLiteral("nome"),
                         recebimento ? 40 : 70);
    colunas.emplace_back(QStringLiteral("Qtd"), QStringLiteral("qtd_transfere"), 16, Alinhamento::Direita, QStringLiteral("#,##0.###"));
    colunas.emplace_back(QStringLiteral("Custo"), QStringLiteral("custo"), 18, Alinhamento::Direita, QStringLiteral("#,##0.00"));
    colunas.emplace_back(QStringLiteral("Preço Vista"), QStringLiteral("preco_vista"), 20, Alinhamento::Direita, QStringLiteral("#,##0.00"));
    colunas.emplace_back(QStringLiteral("Custo Total"), QStringLiteral("custo_total"), 22, Alinhamento::Direita, QStringLiteral("#,##0.00"),
                         true);
    report::Relatorio r;
    r.setDados(dados);
    const QString titulo = recebimento ? QStringLiteral("Produtos Recebidos por Transferência") : QStringLiteral("Produtos Enviados por Transferência");
    r.titulo = titulo;
    r.declararParametro(QStringLiteral("pEmpresa"), empresa);
    r.declararParametro(QStringLiteral("pCabecalho"), titulo);
    r.declararParametro(QStringLiteral("pObs"), QStringLiteral(" "));
    relatorios::OpcoesPagina o;
    o.papel = report::Papel::a4();
    relatorios::montarPaginaPadrao(r, colunas, o);
    return report::executar(r, saida);
}

}  // namespace exchange
