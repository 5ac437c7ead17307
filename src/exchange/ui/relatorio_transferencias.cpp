#include "exchange/ui/relatorio_transferencias.h"

#include "reports/paginapadrao.h"

namespace exchange {

namespace {
relatorios::Declaracao montarRelatorio()
{
    using relatorios::ColunaRelatorio;
    using report::Alinhamento;
    relatorios::Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTransfereProdutos");
    r.caption = QStringLiteral("Relatório de Transferência de Produtos");
    r.periodo.mensagem = QStringLiteral("Data ncorreta!");
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("Tipo"), QStringLiteral("Tipo "),
                                          {{QStringLiteral("Entrada"), QStringLiteral("E"), QStringLiteral(" AND tipo = 'E'")},
                                           {QStringLiteral("Saída"), QStringLiteral("S"), QStringLiteral(" AND tipo = 'S'")}})};
    relatorios::VarianteDecl v;
    v.papel = report::Papel::a4();
    v.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    v.consultas = {relatorios::ConsultaDecl{
        QStringLiteral("movimentos"),
        QStringLiteral("SELECT numero, data, CASE WHEN tipo = 'E' THEN 'ENTRADA' ELSE 'SAÍDA' END AS tipo_texto, codigo_produto, "
                       "nome_produto, custo, qtd_transferida, custo * qtd_transferida AS custo_total FROM transfere_produtos "
                       "WHERE data BETWEEN :pDe AND :pAte {Tipo} ORDER BY numero, codigo")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Nº"), QStringLiteral("numero"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 20),
                 ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo_texto"), 18),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 26, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 52),
                 ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo"), 18, Alinhamento::Direita, QStringLiteral("#,##0.00")),
                 ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd_transferida"), 16, Alinhamento::Direita, QStringLiteral("#,##0.###")),
                 ColunaRelatorio(QStringLiteral("Custo Total"), QStringLiteral("custo_total"), 24, Alinhamento::Direita,
                                 QStringLiteral("#,##0.00"), true)};
    r.variantes = {v};
    return r;
}
}  // namespace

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
        const Decimal total = (l.custo * l.qtd).roundTo(4);
        dados->adicionar({QString::number(l.codigo), l.nome, l.codigoLocal > 0 ? QString::number(l.codigoLocal) : QString(), l.nomeLocal,
                          l.qtd.toString(3), l.custo.toString(4), l.precoVista.toString(4), total.toString(4)});
    }
    std::vector<ColunaRelatorio> colunas;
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

const relatorios::Declaracao& RelatorioTransferencias()
{
    static const relatorios::Declaracao d = montarRelatorio();
    return d;
}

}  // namespace exchange
