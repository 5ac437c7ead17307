// The detailed sales: each posted sale of the period on a page of its own, its header fields, then
// the instalments, card instalments and cheques four across (settled ones shaded), its products,
// grade items and services, each section under its heading only when the sale has rows of it, and
// the sum of the sales' totals at the end. Seven statements, one per section, each carrying the sale
// number; the sections are sub-details of the sale.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

#include <set>

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;
using report::Fonte;

namespace relatorios_vendas {

namespace {

// The sales of the period and filters; `de` is the first table after FROM, joined to the sale.
QString dasVendas(const QString& de)
{
    // The joined table must carry the alias x and a numero column, because the join is written
    // against x.numero; further LEFT JOINs may follow it inside `de`. The period, posting
    // condition and filters repeat those of sqlVendas, so every row fetched belongs to a sale that
    // is printed. Change them in both places together. The trailing space lets callers append
    // ORDER BY directly.
    return QStringLiteral(" FROM ") + de + QStringLiteral(" JOIN vendas1 v1 ON v1.numero = x.numero WHERE v1.emissao BETWEEN :De AND :Ate ")
           + lancadaVenda() + QStringLiteral(" {cliente} {tipo} ");
}

// The master statement: one row per sale, with stored codes already turned into the words to
// print.
QString sqlVendas()
{
    // Each CASE ends by returning the column itself, so an unlisted code is printed as stored
    // instead of vanishing. The cliente text wraps both parts in COALESCE because joining a NULL
    // with || gives NULL: code 12 without a name prints as "12 / ". The filters compare v1.tipo,
    // the stored 'V' or 'P', and not the translated alias.
    return QStringLiteral(
               "SELECT v1.numero, v1.np, v1.documento, v1.emissao, "
               "CASE v1.tipo WHEN 'V' THEN 'À VISTA' WHEN 'P' THEN 'À PRAZO' ELSE v1.tipo END AS tipo, v1.codigo_cliente, v1.nome_cliente, "
               "COALESCE(CAST(v1.codigo_cliente AS VARCHAR), '') || ' / ' || COALESCE(v1.nome_cliente, '') AS cliente, "
               "v1.total, v1.nome_vendedor, v1.sub_total, v1.desconto, v1.troco, v1.descricao, "
               "CASE v1.tipo_cartao WHEN 'C' THEN 'CRÉDITO' WHEN 'D' THEN 'DÉBITO' ELSE v1.tipo_cartao END AS tipo_cartao, "
               "CASE v1.tipo_cartao_credito WHEN 'P' THEN 'PARCELADO' WHEN 'V' THEN 'À VISTA' ELSE v1.tipo_cartao_credito END AS tipo_cartao_credito, "
               "v1.descricao_cartao, CASE v1.bandeira WHEN 'V' THEN 'VISA' WHEN 'M' THEN 'MASTER' WHEN 'O' THEN 'OUTROS' ELSE v1.bandeira END AS bandeira, "
               "v1.descricao_chequepre, CASE v1.boleto WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' ELSE v1.boleto END AS boleto, "
               "CASE v1.antecipacao WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' ELSE v1.antecipacao END AS antecipacao, "
               "CAST(:pHoje AS DATE) AS hoje FROM vendas1 v1 WHERE v1.emissao BETWEEN :De AND :Ate ")
           + lancadaVenda() + QStringLiteral(" {cliente} {tipo} ORDER BY v1.numero");
}

// The heading rows of a section: one per sale that has rows of it.
std::shared_ptr<report::VisaoDados> comLinhas(const report::VisaoDados& secao)
{
    // Copies the first occurrence of each sale number into a view with that single field: section
    // rows of sales 7, 7 and 9 give heading rows 7 and 9. An empty section gives an empty view,
    // and so no heading.
    auto r = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("numero")});
    std::set<qlonglong> vistos;
    for (int i = 0; i < secao.quantidade(); ++i) {
        const QVariant n = secao.valor(i, QStringLiteral("numero"));
        // insert() reports in second whether the number was new. The set only detects repeats; the
        // rows keep the order in which the section first mentions each sale.
        if (vistos.insert(n.toLongLong()).second) r->adicionar({n});
    }
    return r;
}

// A section's heading band: its spaced title and the captions of its columns (x, width in mm).
report::Banda& cabecalhoSecao(report::Relatorio& r, const QString& nome, const QString& titulo,
                              const std::shared_ptr<report::VisaoDados>& linhas,
                              const std::vector<std::tuple<QString, double, double, Alinhamento>>& legendas)
{
    using namespace report;
    // The 11 mm hold a rule at 1 mm, the title from 1.5 to 6.5 and the captions from 6.5 to 10.5.
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, mm(11));
    b.dados = linhas;
    // Links the heading to the current sale by number, in the same way as the section's own rows,
    // so both follow the same sale.
    b.campoMestre = b.campoDetalhe = QStringLiteral("numero");
    b.linha(nome + QStringLiteral("_regra"), QPointF(0, mm(1)), QPointF(mm(200), mm(1)));
    b.texto(nome + QStringLiteral("_titulo"), caixaMm(0, 1.5, 200, 5), titulo, Fonte::arial(10, true), Alinhamento::Centro);
    // Captions are named by a running number, since their texts repeat: the four-column sections
    // have "Vencimento" four times.
    int i = 0;
    for (const auto& [legenda, x, largura, a] : legendas)
        b.texto(nome + QStringLiteral("_legenda%1").arg(++i), caixaMm(x, 6.5, largura, 4), legenda, Fonte::arial(8, true), a);
    return b;
}

// Instalments, card instalments or cheques: due date and value four across, the settled ones
// (`quitada`) on yellow-green.
void secaoQuatroColunas(report::Relatorio& r, const QString& nome, const QString& titulo, const std::shared_ptr<report::VisaoDados>& linhas)
{
    using namespace report;
    std::vector<std::tuple<QString, double, double, Alinhamento>> legendas;
    // Repeats the pair of captions every 50 mm to stand over the four columns of the rows below.
    // For c = 2 the date caption starts at 101 and the value caption at 124, which are the offsets
    // 1 and 24 of the row's fields plus 100. Moving a field means moving its caption here.
    for (int c = 0; c < 4; ++c) {
        legendas.emplace_back(QStringLiteral("Vencimento"), c * 50.0 + 1, 22, Alinhamento::Esquerda);
        legendas.emplace_back(QStringLiteral("Valor"), c * 50.0 + 24, 24, Alinhamento::Direita);
    }
    // The heading band is added before the row band so that it comes out above it.
    cabecalhoSecao(r, nome + QStringLiteral("_cabecalho"), titulo, comLinhas(*linhas), legendas);
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, mm(5));
    b.dados = linhas;
    b.campoMestre = b.campoDetalhe = QStringLiteral("numero");
    // Four columns of 50 mm fill the 200 mm width. The field positions below are given once,
    // within a single column.
    b.colunas = 4;
    b.larguraColuna = mm(50);
    // Runs for each item just before it is printed and reads quitada from the row at hand. Both
    // outcomes set the colour, so the result never depends on the previous background; a NULL
    // quitada reads as false and gives white. The date and the value share the function so that
    // they are shaded alike.
    const auto sombrear = [](ContextoItem& c) {
        c.fundo = c.campo(QStringLiteral("quitada")).toBool() ? QColor(154, 205, 50) : QColor(Qt::white);
    };
    b.campo(nome + QStringLiteral("_vencimento"), caixaMm(1, 0.5, 22, 4), QStringLiteral("vencimento"), Fonte::arial(8)).antesImprimir = sombrear;
    b.campo(nome + QStringLiteral("_valor"), caixaMm(24, 0.5, 24, 4), QStringLiteral("valor"), Fonte::arial(8), Alinhamento::Direita,
            dinheiroMascara())
        .antesImprimir = sombrear;
}

// A section of lines: its heading, then one line per row with the fields (x, width in mm).
void secaoLinhas(report::Relatorio& r, const QString& nome, const QString& titulo, const std::shared_ptr<report::VisaoDados>& linhas,
                 const std::vector<std::tuple<QString, QString, double, double, Alinhamento, QString>>& colunas)
{
    using namespace report;
    // Captions and fields come from the same list with the same x, width and alignment, which
    // keeps each caption over its column. The heading only needs four of the six values, so the
    // field name and mask are dropped.
    std::vector<std::tuple<QString, double, double, Alinhamento>> legendas;
    for (const auto& [legenda, campo, x, largura, a, mascara] : colunas) legendas.emplace_back(legenda, x, largura, a);
    cabecalhoSecao(r, nome + QStringLiteral("_cabecalho"), titulo, comLinhas(*linhas), legendas);
    // The 4 mm fields sit 0.25 mm from the top, which leaves the same gap below them.
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, mm(4.5));
    b.dados = linhas;
    // Without this link the rows would not be tied to the sale being printed. Field items are
    // named after the section and the field, so a field can appear only once per section if names
    // are to stay distinct.
    b.campoMestre = b.campoDetalhe = QStringLiteral("numero");
    for (const auto& [legenda, campo, x, largura, a, mascara] : colunas)
        b.campo(nome + QStringLiteral("_") + campo, caixaMm(x, 0.25, largura, 4), campo, Fonte::arial(8), a, mascara);
}

// Builds the report from the results in e.dados, which are picked by position. The positions are
// those of the statements in VendasDetalhadas: 0 sales, 1 products, 2 instalments, 3 card
// instalments, 4 cheques, 5 services, 6 grade items. Reordering that list without changing the
// numbers here would print rows under the wrong heading.
std::unique_ptr<report::Relatorio> layoutVendasDetalhadas(const relatorios::Execucao& e)
{
    using namespace report;
    auto r = std::make_unique<Relatorio>();
    r->titulo = e.titulo;
    // A result that is absent or null becomes an empty view, so the section functions can
    // dereference it freely and the section simply has no rows.
    const auto dados = [&](size_t i) { return i < e.dados.size() && e.dados[i] ? e.dados[i] : std::make_shared<VisaoDados>(); };
    r->setDados(dados(0));
    // The standard page is set up with no columns. It stays ahead of the lookups of legendas,
    // detalhe and totais, which this function fetches by name and does not add itself.
    relatorios::montarPaginaPadrao(*r, {}, relatorios::OpcoesPagina{});
    r->setParametro(QStringLiteral("pEmpresa"), relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    r->setParametro(QStringLiteral("pCabecalho"), e.titulo);
    r->setParametro(QStringLiteral("pObs"), e.obs);
    // The captions are drawn beside their fields in the bands below, so the page's own caption
    // band takes no height.
    r->banda(QStringLiteral("legendas"))->altura = 0;
    const QString d = dinheiroMascara();

    // the sale: a page of its own, its heading and the captions over each field
    Banda* venda = r->banda(QStringLiteral("detalhe"));
    // The grey strip ends at 7 mm and four rows of 8 mm follow from 8 mm, ending at 40 mm; 41
    // leaves a small margin. Another row of fields needs 8 mm more.
    venda->altura = mm(41);
    venda->novaPaginaAntes = true;
    venda->retangulo(QStringLiteral("faixa_venda"), caixaMm(0, 1, 200, 6), 0, QColor(220, 220, 220));
    // The title overlaps the grey strip, and z = 1 puts it in front.
    venda->texto(QStringLiteral("titulo_venda"), caixaMm(0, 1.5, 200, 5), QStringLiteral("C A B E Ç A L H O  V E N D A"), Fonte::arial(10, true),
                 Alinhamento::Centro)
        .z = 1;
    // One header field: its caption, the alias it reads from sqlVendas, and its place in mm. The
    // dinheiro flag selects both right alignment and the money mask.
    struct Campo {
        const char* legenda;
        const char* campo;
        double x, largura;
        bool dinheiro;
    };
    // The outer list holds the printed rows. Positions leave 1 mm between neighbours and stay
    // within 200 mm, as with the client at 88 plus 112.
    const std::vector<std::vector<Campo>> linhas{
        {{"Nº", "numero", 0, 18, false}, {"Tipo", "tipo", 19, 22, false}, {"Documento", "documento", 42, 22, false},
         {"Emissão", "emissao", 65, 22, false}, {"Código/Cliente", "cliente", 88, 112, false}},
        {{"Sub-Total", "sub_total", 0, 24, true}, {"Desconto", "desconto", 25, 24, true}, {"Total", "total", 50, 24, true},
         {"Troco", "troco", 75, 24, true}, {"Vendedor", "nome_vendedor", 100, 100, false}},
        {{"Descrição", "descricao", 0, 99, false}, {"Boleto?", "boleto", 100, 18, false}, {"Tipo Cartão", "tipo_cartao", 119, 22, false},
         {"Bandeira", "bandeira", 142, 20, false}, {"Tipo Cartão Crédito", "tipo_cartao_credito", 163, 37, false}},
        {{"Total de Parc. Cartão", "descricao_cartao", 0, 99, false}, {"Antecipado?", "antecipacao", 100, 30, false}}};
    double y = 8;
    for (const auto& linha : linhas) {
        for (const Campo& c : linha) {
            // Field names are plain ASCII, while the captions have accents and must be read as
            // UTF-8. The caption takes the top 3.5 mm and the value the next 4, which together fit
            // the 8 mm step.
            const QString campo = QString::fromLatin1(c.campo);
            venda->texto(QStringLiteral("legenda_") + campo, caixaMm(c.x, y, c.largura, 3.5), QString::fromUtf8(c.legenda), Fonte::arial(7, true),
                         c.dinheiro ? Alinhamento::Direita : Alinhamento::Esquerda);
            venda->campo(campo, caixaMm(c.x, y + 3.5, c.largura, 4), campo, Fonte::arial(8), c.dinheiro ? Alinhamento::Direita : Alinhamento::Esquerda,
                         c.dinheiro ? d : QString());
        }
        y += 8;
    }

    // The sections are added in printing order, which is not the order of the statements: products
    // (1) follow the cheques (4), and grade items (6) come before services (5).
    secaoQuatroColunas(*r, QStringLiteral("parcelas"), QStringLiteral("P A R C E L A S"), dados(2));
    secaoQuatroColunas(*r, QStringLiteral("cartao"), QStringLiteral("C A R T Ã O"), dados(3));
    secaoQuatroColunas(*r, QStringLiteral("cheque"), QStringLiteral("C H E Q U E"), dados(4));
    const Alinhamento esq = Alinhamento::Esquerda, dir = Alinhamento::Direita;
    secaoLinhas(*r, QStringLiteral("produtos"), QStringLiteral("P R O D U T O S"), dados(1),
                {{QStringLiteral("Codigo"), QStringLiteral("codigo_produto"), 0, 22, esq, QString()},
                 {QStringLiteral("Produto"), QStringLiteral("nome_produto"), 23, 87, esq, QString()},
                 {QStringLiteral("UN"), QStringLiteral("un"), 111, 10, esq, QString()},
                 {QStringLiteral("Valor UN"), QStringLiteral("valor_un"), 122, 24, dir, d},
                 {QStringLiteral("QTD"), QStringLiteral("qtd"), 147, 24, dir, quantidadeMascara()},
                 {QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 172, 28, dir, d}});
    // The quantity here has no mask, unlike the one in the products section.
    secaoLinhas(*r, QStringLiteral("grade"), QStringLiteral("G R A D E  P R O D U T O S"), dados(6),
                {{QStringLiteral("Codigo Produto"), QStringLiteral("codigo_produto"), 0, 30, esq, QString()},
                 {QStringLiteral("Tamanho"), QStringLiteral("tamanho"), 31, 40, esq, QString()},
                 {QStringLiteral("Cor"), QStringLiteral("cor"), 72, 80, esq, QString()},
                 {QStringLiteral("QTD"), QStringLiteral("qtd"), 153, 24, dir, QString()}});
    secaoLinhas(*r, QStringLiteral("servicos"), QStringLiteral("S E R V I Ç O S"), dados(5),
                {{QStringLiteral("Codigo"), QStringLiteral("codigo_servico"), 0, 22, esq, QString()},
                 {QStringLiteral("Serviço"), QStringLiteral("servico"), 23, 120, esq, QString()},
                 {QStringLiteral("Valor"), QStringLiteral("valor"), 172, 28, dir, d}});

    // The sum runs over the total field of the sales, not over any section, so a sale of 100.00
    // with five products adds 100.00 once.
    Banda* tot = r->banda(QStringLiteral("totais"));
    tot->altura = mm(8);
    tot->linha(QStringLiteral("regra_total"), QPointF(0, mm(1)), QPointF(mm(200), mm(1)));
    tot->texto(QStringLiteral("legenda_total_geral"), caixaMm(100, 2, 60, 5), QStringLiteral("Total Geral:"), Fonte::arial(10, true), Alinhamento::Direita);
    tot->total(QStringLiteral("total_geral"), caixaMm(162, 2, 38, 5), Agregado::Soma, QStringLiteral("total"), d, Fonte::arial(10, true));
    return r;
}

}  // namespace

// Declares the filters and the seven statements, and leaves the printing to
// layoutVendasDetalhadas.
Declaracao VendasDetalhadas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendasDetalhadas");
    r.caption = QStringLiteral("Relatório Vendas Detalhadas");
    // The statements of this report write the period as :De and :Ate, so the parameter names are
    // set to match; they must change together.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    relatorios::ConfigPesquisa clientes;
    clientes.tabela = QStringLiteral("clientes");
    clientes.titulo = QStringLiteral("Pesquisa De Clientes");
    clientes.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo Venda"),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("À Vista"), QStringLiteral("V"), QStringLiteral(" AND v1.tipo = :wP ")},
                                           {QStringLiteral("À Prazo"), QStringLiteral("P"), QStringLiteral(" AND v1.tipo = :wP ")}},
                                          0, QStringLiteral(":wP")),
                 relatorios::filtroCodigo(QStringLiteral("cliente"), QStringLiteral("Cliente"), clientes,
                                          QStringLiteral(" AND v1.codigo_cliente = :wCOD "), QStringLiteral(":wCOD"))};
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Vendas Detalhadas");
    // The order is fixed, because the layout picks results by position. Quitada has two meanings:
    // an instalment counts as settled when its receivable has recebido 'S', and one without a
    // receivable counts as open. Card instalments and cheques have no such mark, so they count as
    // settled once due, the current day included. Where rows are sorted by due date, x.pk settles
    // ties.
    v.consultas = {
        ConsultaDecl{QStringLiteral("vendas"), sqlVendas()},
        ConsultaDecl{QStringLiteral("itens"), QStringLiteral("SELECT x.numero, x.codigo_produto, x.nome_produto, x.un, x.valor_un, x.qtd, x.valor_total")
                                                  + dasVendas(QStringLiteral("vendas2 x")) + QStringLiteral("ORDER BY x.pk")},
        ConsultaDecl{QStringLiteral("parcelas"),
                     QStringLiteral("SELECT x.numero, x.vencimento, x.valor, rc.recebido, COALESCE(rc.recebido, 'N') = 'S' AS quitada")
                         + dasVendas(QStringLiteral("vendas3 x LEFT JOIN receber rc ON rc.lancamento = x.receber"))
                         + QStringLiteral("ORDER BY x.vencimento, x.pk")},
        ConsultaDecl{QStringLiteral("cartoes"), QStringLiteral("SELECT x.numero, x.vencimento, x.valor, x.vencimento <= CAST(:pHoje AS DATE) AS quitada")
                                                    + dasVendas(QStringLiteral("vendas4 x")) + QStringLiteral("ORDER BY x.vencimento, x.pk")},
        ConsultaDecl{QStringLiteral("cheques"), QStringLiteral("SELECT x.numero, x.vencimento, x.valor, x.vencimento <= CAST(:pHoje AS DATE) AS quitada")
                                                    + dasVendas(QStringLiteral("vendas5 x")) + QStringLiteral("ORDER BY x.vencimento, x.pk")},
        ConsultaDecl{QStringLiteral("servicos"), QStringLiteral("SELECT x.numero, x.codigo_servico, x.servico, x.valor")
                                                     + dasVendas(QStringLiteral("vendas6 x")) + QStringLiteral("ORDER BY x.pk")},
        ConsultaDecl{QStringLiteral("grade"),
                     QStringLiteral("SELECT x.pk, x.numero, x.qtd, x.codigo_produto, t.nome AS tamanho, c.nome AS cor, c.imagem")
                         + dasVendas(QStringLiteral("vendas_grade x LEFT JOIN tamanhos t ON t.codigo = x.codigo_tamanho "
                                                    "LEFT JOIN cores c ON c.codigo = x.codigo_cor"))
                         + QStringLiteral("ORDER BY x.pk")}};
    v.layoutProprio = &layoutVendasDetalhadas;
    // the sale's fields the layout prints, for the statements' check
    const QString d = dinheiroMascara();
    // The names must be aliases of sqlVendas. A new header field has to be added in three places:
    // that statement, the table in the layout, and here.
    for (const char* c : {"numero", "tipo", "documento", "emissao", "cliente", "nome_vendedor", "descricao", "boleto", "tipo_cartao", "bandeira",
                          "tipo_cartao_credito", "descricao_cartao", "antecipacao"})
        v.colunas.push_back(ColunaRelatorio(QString::fromLatin1(c), QString::fromLatin1(c), 0));
    for (const char* c : {"sub_total", "desconto", "troco"})
        v.colunas.push_back(ColunaRelatorio(QString::fromLatin1(c), QString::fromLatin1(c), 0, Alinhamento::Direita, d));
    // Kept out of the loop above because it alone passes the final true.
    v.colunas.push_back(ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 0, Alinhamento::Direita, d, true));
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_vendas
