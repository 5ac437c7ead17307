// The fiscal listings: the tax profile of each CFOP, the value of the products that left by this
// store's exit invoices not cancelled, this store's cancelled invoices and one customer's exit
// invoices not cancelled (in number order unless emission is chosen).
#include "declaracoes_estoque.h"
#include "fragmentos_estoque.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_estoque {

// Declares the listing of tax profiles, one row each, with no period. The filter's id, the query's
// placeholder and the bound name have to agree (`cfop`, `{cfop}`, `:nCfop`), and each column reads
// a field the SELECT must return under that same name.
Declaracao ConfiguracaoCfop()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioConfiguracaocfop");
    r.caption = QStringLiteral("Relatório de Configuração de CFOP");
    r.periodo.tem = false;
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("cfop"), QStringLiteral("CFOP"),
                                          relatorios::pesquisaDe(QStringLiteral("configuracao_cfop"), QStringLiteral("Pesquisa De CFOP"),
                                                                 QStringLiteral("cfop"), QStringLiteral("descricao_cfop"),
                                                                 {QStringLiteral("CFOP"), QStringLiteral("Descrição")}),
                                          QStringLiteral(" AND cfop = :nCfop "), QStringLiteral(":nCfop"))};
    // The filter is reached by its place in the list, so another one put ahead of it would receive
    // this message instead.
    r.filtros.front().mensagemNaoEncontrado = QStringLiteral("Cfop não Encontrado!");
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Configurações CFOP");
    v.obs = QStringLiteral(" ");
    v.papel = report::Papel::a4(true);
    // `WHERE TRUE` gives the filter's fragment, which opens with AND, a condition to follow: with
    // a CFOP chosen it reads `TRUE AND cfop = :nCfop`, and without the fragment the statement
    // still stands. Profiles that share a CFOP come in `codigo` order.
    v.consultas = {ConsultaDecl{QStringLiteral("cfop"),
                                QStringLiteral("SELECT codigo, cfop, descricao_cfop, descricao_icms, descricao_pis, descricao_cofins, descricao_ipi, "
                                               "icms, ipi, pis, cofins, reducao, porc_subst, icms_subst, p_credsn FROM configuracao_cfop "
                                               "WHERE TRUE {cfop} ORDER BY cfop, codigo")}};
    // The two-decimal mask of the money columns serves the tax columns too.
    const QString p = dinheiroEstoque();
    v.colunas = {ColunaRelatorio(QStringLiteral("PERFIL:"), QStringLiteral("codigo"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("CFOP:"), QStringLiteral("cfop"), 12),
                 ColunaRelatorio(QStringLiteral("DESCRICAO CFOP:"), QStringLiteral("descricao_cfop"), 50),
                 ColunaRelatorio(QStringLiteral("ICMS: "), QStringLiteral("icms"), 12, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("CST ICMS: "), QStringLiteral("descricao_icms"), 30),
                 ColunaRelatorio(QStringLiteral("PIS: "), QStringLiteral("pis"), 12, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("CST PIS: "), QStringLiteral("descricao_pis"), 25),
                 ColunaRelatorio(QStringLiteral("COFINS: "), QStringLiteral("cofins"), 14, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("CST COFINS: "), QStringLiteral("descricao_cofins"), 25),
                 ColunaRelatorio(QStringLiteral("IPI: "), QStringLiteral("ipi"), 12, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("CST IPI: "), QStringLiteral("descricao_ipi"), 25),
                 ColunaRelatorio(QStringLiteral("REDUÇÃO ICMS:"), QStringLiteral("reducao"), 14, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("SUBST.:"), QStringLiteral("porc_subst"), 14, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("RED. ICMS SUBST.:"), QStringLiteral("icms_subst"), 14, Alinhamento::Direita, p),
                 ColunaRelatorio(QStringLiteral("% CRÉD. SN:"), QStringLiteral("p_credsn"), 14, Alinhamento::Direita, p)};
    r.variantes = {v};
    return r;
}

// Sums the item values of each product over the period. The FROM and WHERE come from
// notasSaidaLoja, which ends inside its WHERE, so whatever is appended to it must begin with AND.
Declaracao ValorTotalNota()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioValorTotalNota");
    r.caption = QStringLiteral("Relatório Valor de Saída de Produtos / Notas");
    // Both ends of the period are left without a default date.
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // Supplies `:pLoja` from the emitter's `loja` field; the text of notasSaidaLoja depends on
    // that parameter.
    lojaDoEmitente(r);
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório Valor de Saída de Produtos / notas ");
    v.papel = report::Papel::carta();
    // Code and name are grouped together, so a product invoiced under two names gives two rows:
    // 5.00 under the old name and 7.00 under the new one are not merged into 12.00. Both dates of
    // the BETWEEN are included.
    v.consultas = {ConsultaDecl{QStringLiteral("valores"),
                                QStringLiteral("SELECT n2.codigo_produto, n2.nome_produto, SUM(n2.valor_total) AS total") + notasSaidaLoja()
                                    + QStringLiteral(" AND n1.emissao BETWEEN :pDe AND :pAte GROUP BY n2.codigo_produto, n2.nome_produto "
                                                     "ORDER BY n2.codigo_produto, n2.nome_produto")}};
    // Only the money column is totalled, by its last argument; the codes are numbers too, but have
    // no meaningful sum.
    v.colunas = {ColunaRelatorio(QStringLiteral("Código Produto"), QStringLiteral("codigo_produto"), 35, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome Produto"), QStringLiteral("nome_produto"), 110),
                 ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 40, Alinhamento::Direita, dinheiroEstoque(), true)};
    r.variantes = {v};
    return r;
}

Declaracao NfeCanceladas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioNFECancelada");
    r.caption = QStringLiteral("Relatório de NFE Canceladas");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    lojaDoEmitente(r);
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De notas Fiscais Canceladas");
    v.papel = report::Papel::carta();
    // Reads the invoice heads without joining the items, so an invoice gives one row however many
    // products it had. `tipo_se` isn't tested, so cancelled entries are listed beside cancelled
    // exits, and an invoice with a null `cancela` stays out.
    v.consultas = {ConsultaDecl{QStringLiteral("canceladas"),
                                QStringLiteral("SELECT numero, emissao, codigo_cliente, nome_cliente, valor_nota FROM nota1 "
                                               "WHERE loja = :pLoja AND cancela = 'S' AND emissao BETWEEN :pDe AND :pAte ORDER BY numero")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("N° Nota"), QStringLiteral("numero"), 25, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 25),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 22, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 85),
                 ColunaRelatorio(QStringLiteral("Valor da Nota"), QStringLiteral("valor_nota"), 35, Alinhamento::Direita, dinheiroEstoque())};
    r.variantes = {v};
    return r;
}

// Lists the invoices of a single customer. Unlike the CFOP listing, the customer's condition is
// written into the query itself, so the report can't run without a code.
Declaracao NfeCliente()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioNFe");
    r.caption = QStringLiteral("Relatório NFe");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    lojaDoEmitente(r);
    // The code filter has an empty fragment because the query already names `:nCod`; it only
    // supplies the value. The order filter does the reverse: it binds nothing and puts its ORDER
    // BY in place of `{ordem}`. By emission, the number settles ties: invoices 12 and 9 of one day
    // come as 9, 12.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Código"),
                                          relatorios::pesquisaDe(QStringLiteral("nota1"), QStringLiteral("Pesquisa De "),
                                                                 QStringLiteral("codigo_cliente"), QStringLiteral("nome_cliente")),
                                          {}, QStringLiteral(":nCod")),
                 relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar por"),
                                          {{QStringLiteral("Numero"), QStringLiteral("N"), QStringLiteral(" ORDER BY n1.numero ")},
                                           {QStringLiteral("Emissão"), QStringLiteral("E"), QStringLiteral(" ORDER BY n1.emissao, n1.numero ")}})};
    // This message answers an empty code; front() is the code filter only while it stays first in
    // the list.
    r.filtros.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros.front().antesDoPeriodo = true;
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De NFe");
    v.papel = report::Papel::carta();
    // COALESCE makes a null `cancela` count as 'N', so an invoice where the mark was never filled
    // in is still listed. The text ends at `{ordem}` because the sort must be the last clause.
    v.consultas = {ConsultaDecl{QStringLiteral("notas"),
                                QStringLiteral("SELECT n1.numero, n1.emissao, n1.codigo_cliente, n1.nome_cliente, n1.valor_nota FROM nota1 n1 "
                                               "WHERE n1.loja = :pLoja AND n1.tipo_se = 'S' AND COALESCE(n1.cancela, 'N') = 'N' "
                                               "AND n1.codigo_cliente = :nCod AND n1.emissao BETWEEN :pDe AND :pAte {ordem}")}};
    // The query holds to one `codigo_cliente`, so the group serves to show the customer's name,
    // which has no column of its own below.
    v.campoGrupo = QStringLiteral("nome_cliente");
    v.legendaGrupo = QStringLiteral(" ");
    v.colunas = {ColunaRelatorio(QStringLiteral("N° Nota"), QStringLiteral("numero"), 30, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 30),
                 ColunaRelatorio(QStringLiteral("Valor da Nota (R$)"), QStringLiteral("valor_nota"), 45, Alinhamento::Direita,
                                 dinheiroEstoque(), true)};
    v.legendaTotais = QStringLiteral("Valor Total:");
    r.variantes = {v};
    return r;
}

// Runs each factory of this namespace and hands the result to the shared registry. The flag is set
// before the first registration, so a later call returns at once and registers nothing twice.
void RegistrarDeclaracoesEstoque()
{
    static bool feito = false;
    if (feito) return;
    feito = true;
    // The list takes the addresses of functions of one type, with no parameters. PosicaoInventario
    // takes a class name, and a default argument doesn't change its type, so it can't join the
    // list and is called separately below. A new report without parameters needs only its name
    // added here.
    for (auto* fabrica : {&Notificacoes, &PedidoCompra, &ProdutosFornecedor, &SaidaProdutosNota, &TributacaoProdutos,
                          &ProdutoLoteValidade, &PeriodoPerdas, &ProdutosNota, &ProdutosSemEstoque, &ProdutosNegativos,
                          &ConfiguracaoCfop, &ValorTotalNota, &NfeCanceladas, &NfeCliente})
        relatorios::Declaracoes().registrar(fabrica());
    // The inventory is built twice, once for each class name, so the registry gets 16
    // declarations: the 14 of the loop and these two.
    relatorios::Declaracoes().registrar(PosicaoInventario());
    relatorios::Declaracoes().registrar(PosicaoInventario(QStringLiteral("TFrmRelatorioPosicaOinventario")));
}

}  // namespace relatorios_estoque
