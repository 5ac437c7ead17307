// The commission of the items sold under a price table, per seller (summary) or per sale
// (detail): posted sales, items not returned with a rate above 0, each item's amount and
// commission to the cent before summing; a sale is one row by its number.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

#include "platform/decimal.h"
#include "reports/planilha.h"
#include "reports/servicos.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

namespace {

// Two sections split by the semicolon: the first serves positive amounts and zero, the second
// negative ones with the minus before the currency sign. The "_)" leaves a blank as wide as a
// closing parenthesis.
const QString kDinheiroComissaoTabela = QStringLiteral("R$ #,##0.00_);-R$ #,##0.00");

// The sheet of the commission by price table: the title, the store and the period in A1 to A3, then
// the summary (a line per seller under framed captions on row 5) or, per seller, its name, its
// sales under their captions and its two totals, an empty row before the next seller.
bool planilhaComissaoTabela(const relatorios::Execucao& e, const QString& arquivo, QString* erro)
{
    using relatorios::FormatoCelula;
    relatorios::Planilha p(arquivo, QStringLiteral("Relatório Comissão Tabela Preço"));
    FormatoCelula titulo;
    titulo.negrito = true;
    FormatoCelula legenda = titulo;
    legenda.borda = true;
    FormatoCelula celula;
    celula.borda = true;
    // The seller's code in the summary takes the captions' look, bold and boxed, while the rest of
    // its line uses the plain boxed cell.
    FormatoCelula codigo = legenda;
    FormatoCelula dinheiro = celula;
    dinheiro.formatoNumero = kDinheiroComissaoTabela;
    FormatoCelula soma;
    soma.formatoNumero = kDinheiroComissaoTabela;
    p.texto(0, 0, QStringLiteral("Relatório de Comissão por Tabela de Preço"), titulo);
    // With the default ParametrosNFE the field is an invalid QVariant, so A2 gets an empty text
    // and the sheet is still written.
    p.texto(1, 0, relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString().trimmed(), titulo);
    p.texto(2, 0, QStringLiteral("Período De ") + e.valores.de.trimmed() + QStringLiteral(" Até ") + e.valores.ate.trimmed(), titulo);
    // A result that is absent or null is replaced by a newly made view, so the loops below can
    // dereference what they get without a check.
    const auto dados = [&](size_t i) { return i < e.dados.size() && e.dados[i] ? e.dados[i] : std::make_shared<report::VisaoDados>(); };
    const auto texto = [](const report::VisaoDados& d, int l, const char* c) { return d.valor(l, QString::fromLatin1(c)).toString().trimmed(); };
    // A null amount counts as zero, which keeps the running total and the number cells valid.
    const auto decimal = [](const report::VisaoDados& d, int l, const char* c) {
        const QVariant v = d.valor(l, QString::fromLatin1(c));
        return v.isNull() ? Decimal() : v.value<Decimal>();
    };
    // The index follows the order of the variant's queries: the detail declares its sales first
    // and the sellers second, the summary has the sellers alone. Reordering the queries in
    // ComissaoTabelaPreco without changing these indexes would feed sales rows to the seller loop.
    const bool detalhado = e.valores.valores.value(QStringLiteral("tipo")) == QLatin1String("D");
    const auto vendedores = dados(detalhado ? 1 : 0);
    if (!detalhado) {
        const QStringList legendas{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Total de Vendas"),
                                   QStringLiteral("Total de Comissão")};
        // Rows and columns count from zero: index 4 is the sheet's row 5. The sellers start at
        // index 6, row 7, which leaves row 6 empty under the captions.
        for (int c = 0; c < legendas.size(); ++c) p.texto(4, c, legendas[c], legenda);
        p.largura(1, 40);
        p.largura(2, 20);
        p.largura(3, 20);
        for (int i = 0; i < vendedores->quantidade(); ++i) {
            const int l = 6 + i;
            p.numero(l, 0, texto(*vendedores, i, "codigo_vendedor"), codigo);
            p.texto(l, 1, texto(*vendedores, i, "nome_vendedor"), celula);
            p.numero(l, 2, decimal(*vendedores, i, "total_vendas").toShortString(), dinheiro);
            p.numero(l, 3, decimal(*vendedores, i, "valor_comissao_produto").toShortString(), dinheiro);
        }
        return p.salvar(erro);
    }
    for (const auto& [c, w] : {std::pair{0, 10.0}, std::pair{1, 10.0}, std::pair{2, 50.0}, std::pair{3, 20.0}, std::pair{4, 15.0}}) p.largura(c, w);
    const auto vendas = dados(0);
    // The next row to write, carried across sellers. For a first seller with two sales: name at 4,
    // captions at 5, sales at 6 and 7, totals at 8 and 9, 10 left empty, and the next seller's
    // name at 11.
    int l = 4;
    for (int s = 0; s < vendedores->quantidade(); ++s) {
        // Kept as trimmed text and compared as text with each sale's code, so the two queries may
        // return the column in different types. A null code becomes an empty text and matches the
        // sales without one.
        const QString vendedor = texto(*vendedores, s, "codigo_vendedor");
        p.texto(l++, 0, texto(*vendedores, s, "nome_vendedor"), titulo);
        const QStringList legendas{QStringLiteral("Emissão"), QStringLiteral("Nº nota"), QStringLiteral("Cliente"), QStringLiteral("Pagto"),
                                   QStringLiteral("Total")};
        for (int c = 0; c < legendas.size(); ++c) p.texto(l, c, legendas[c], legenda);
        ++l;
        Decimal total;
        // Every sale is scanned for each seller and the others' are skipped, so the sheet doesn't
        // depend on both results being sorted alike. Within a seller the sales keep the query's
        // order, by total and then number.
        for (int i = 0; i < vendas->quantidade(); ++i) {
            if (texto(*vendas, i, "codigo_vendedor") != vendedor) continue;
            const QDate emissao = vendas->valor(i, QStringLiteral("emissao")).toDate();
            p.texto(l, 0, emissao.toString(QStringLiteral("dd/MM/yyyy")), celula);
            p.texto(l, 1, texto(*vendas, i, "documento"), celula);
            p.texto(l, 2, texto(*vendas, i, "nome_cliente"), celula);
            p.texto(l, 3, texto(*vendas, i, "descricao"), celula);
            p.numero(l, 4, decimal(*vendas, i, "total").toShortString(), dinheiro);
            // Adds the amounts shown above it, already rounded to the cent by the query, so the
            // total agrees with the printed lines.
            total = total + decimal(*vendas, i, "total");
            ++l;
        }
        // Caption and amount share a row, so only the amount's call moves the row on. The
        // commission isn't summed here: it comes from the seller's own row in the second query.
        p.texto(l, 3, QStringLiteral("Total de Vendas: "));
        p.numero(l++, 4, total.toShortString(), soma);
        p.texto(l, 3, QStringLiteral("Total de Comissão: "));
        p.numero(l++, 4, decimal(*vendedores, s, "valor_comissao_produto").toShortString(), soma);
        ++l;
    }
    return p.salvar(erro);
}

}  // namespace

// Declares both layouts over one set of SQL pieces: the same rows and the same two amounts feed
// the summary and the detail, so their totals agree. A condition on which items count belongs in
// the shared piece, never in one variant alone.
Declaracao ComissaoTabelaPreco()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissaoTabelaPreco");
    r.caption = QStringLiteral("Relatório de Comissão");
    r.aguardar = true;
    // These names must match the :De and :Ate written in the shared FROM piece below.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.textoPlanilha = QStringLiteral("Exportar para Excel?");
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("vendedores");
    p.titulo = QStringLiteral("Pesquisa De ");
    p.legendas = {QStringLiteral("Código"), QStringLiteral("Nome")};
    // The filter's key is the name of the {codigo} mark in the shared SQL, and its fragment relies
    // on the alias v1 and binds :nCod. As the mark sits in the shared piece, a chosen seller
    // narrows both queries of the detail.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Vendedor"), p, QStringLiteral(" AND v1.codigo_vendedor = :nCod "),
                                          QStringLiteral(":nCod")),
                 relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Simples"), QStringLiteral("S"), {}}, {QStringLiteral("Detalhado"), QStringLiteral("D"), {}}})};
    // The piece ends inside the WHERE, so each query must append its GROUP BY after it. A null
    // return flag counts as not returned, and a null rate as 0, which drops the item. A sale with
    // no item left gives no row, and a sale with some left is worth only those items, not its own
    // v1.total.
    const QString itens = QStringLiteral(" FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.emissao BETWEEN :De AND :Ate ")
                          + lancadaVenda()
                          + QStringLiteral(" AND COALESCE(v2.devolvido, 'N') = 'N' AND COALESCE(v2.comissao_tabela_preco, 0) > 0 {codigo} ");
    // the line's value is already net of its discount: it is not taken off twice
    const QString valor = QStringLiteral("ROUND(COALESCE(v2.valor_total, 0), 2)");
    // Rounded per item, before the SUM: two items of 33.35 at 2.5% earn 0.83 each, 1.66 together,
    // where rounding once on 66.70 would give 1.67. The rate needs no COALESCE because the shared
    // filter keeps only rates above 0.
    const QString comissao = QStringLiteral("ROUND(COALESCE(v2.valor_total, 0) / 100 * v2.comissao_tabela_preco, 2)");
    VarianteDecl simples;
    simples.quando = {{QStringLiteral("tipo"), QStringLiteral("S")}};
    simples.titulo = QStringLiteral("Relatório De Comissão de Tabela de Preço");
    // The aliases are read by name in the columns and in planilhaComissaoTabela, and the detail
    // runs this same query for its sellers; a renamed alias must change in all of them.
    simples.consultas = {ConsultaDecl{
        QStringLiteral("vendedores"),
        QStringLiteral("SELECT v1.codigo_vendedor, v1.nome_vendedor, SUM(%1) AS total_vendas, SUM(%2) AS valor_comissao_produto")
                .arg(valor, comissao)
            + itens + QStringLiteral(" GROUP BY v1.codigo_vendedor, v1.nome_vendedor ORDER BY v1.codigo_vendedor")}};
    simples.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_vendedor"), 25, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome_vendedor"), 95),
                       ColunaRelatorio(QStringLiteral("Tot. de Vendas"), QStringLiteral("total_vendas"), 40, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Tot. de Comissão"), QStringLiteral("valor_comissao_produto"), 40, Alinhamento::Direita, d, true)};
    simples.rotulosPlanilha = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Total de Vendas"), QStringLiteral("Total de Comissão")};
    // The same writer serves both variants and tells them apart by the "tipo" option, not by which
    // variant called it.
    simples.planilha = &planilhaComissaoTabela;
    VarianteDecl detalhado;
    detalhado.quando = {{QStringLiteral("tipo"), QStringLiteral("D")}};
    detalhado.titulo = simples.titulo;
    // Grouping by the sale's number keeps two sales with equal data apart. v1.total is grouped
    // though not selected, because the ORDER BY needs it; the amount shown is the sum of the
    // qualifying items. The COALESCEs keep the seller's text from turning null when one part is
    // missing: code 7 without a name gives "7 - ".
    detalhado.consultas = {ConsultaDecl{
        QStringLiteral("vendas"),
        QStringLiteral("SELECT v1.numero, v1.emissao, v1.documento, v1.codigo_vendedor, "
                       "COALESCE(CAST(v1.codigo_vendedor AS TEXT), '') || ' - ' || COALESCE(v1.nome_vendedor, '') AS vendedor, "
                       "v1.nome_cliente, v1.descricao, SUM(%1) AS total, SUM(%2) AS comissao")
                .arg(valor, comissao)
            + itens
            + QStringLiteral(" GROUP BY v1.numero, v1.emissao, v1.documento, v1.codigo_vendedor, v1.nome_vendedor, v1.nome_cliente, v1.descricao, "
                             "v1.total ORDER BY v1.codigo_vendedor, v1.total, v1.numero")}};
    // the sellers' commissions beside the sales: the sheet closes each seller with its commission
    detalhado.consultas.push_back(simples.consultas.front());
    detalhado.planilha = &planilhaComissaoTabela;
    // The group breaks on the text of code and name, which is why the query sorts by the seller's
    // code before anything else.
    detalhado.campoGrupo = QStringLiteral("vendedor");
    detalhado.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                         ColunaRelatorio(QStringLiteral("Nº Nota"), QStringLiteral("documento"), 20, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                         ColunaRelatorio(QStringLiteral("Pagto"), QStringLiteral("descricao"), 40),
                         ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 28, Alinhamento::Direita, d, true),
                         ColunaRelatorio(QStringLiteral("Comissão"), QStringLiteral("comissao"), 28, Alinhamento::Direita, d, true)};
    detalhado.legendaTotais = QStringLiteral("Tot. de Vendas");
    // The variants are copied here, so a change made to either one after this line would not reach
    // the declaration.
    r.variantes = {simples, detalhado};
    return r;
}

}  // namespace relatorios_vendas
