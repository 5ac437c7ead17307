// The purchases and sales position: per active product its line, then its sales (items not
// returned), its purchases and its stock movements of the period, each section under its own
// heading and captions, the sales and purchases closed by the pieces and the value they add up to;
// or, with "Relatório total de Compras", the posted receipts of the period. Only posted documents
// count. The type chosen decides which sections are read (the letter is bound, so one statement per
// section serves every type) and which products are listed: those with rows in a section shown,
// so a chosen product without any in the period gives "Nenhum registro encontrado!!" as the three
// empty sections would.
#include "declaracoes_produtos.h"
#include "fragmentos_produtos.h"

#include "platform/report/mascara.h"

#include <QHash>
#include <QSet>

#include <tuple>

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;
using report::Fonte;

namespace relatorios_produtos {

namespace {

// Takes a box in millimetres and converts its four values, so the layouts below can state places
// and widths in the unit ColunaSecao uses. The lines drawn with QPointF do not pass through here
// and call mm themselves.
QRectF caixa(double x, double y, double largura, double altura)
{
    return QRectF(report::mm(x), report::mm(y), report::mm(largura), report::mm(altura));
}

// A section's column: caption, field, left and width in mm, printed as a number.
struct ColunaSecao {
    const char* legenda;
    // campo is both the name the band reads from the section's rows and part of the printed
    // object's name, so it has to match a column of the section's statement.
    const char* campo;
    // The boxes are drawn largura - 1 wide, which keeps 1 mm between neighbours: "qtd" at 226 with
    // 28 prints from 226 to 253 and the next column starts at 254.
    double x, largura;
    bool numero;
};

// The products a section has rows of, once each, in the rows' order: where its heading prints.
std::shared_ptr<report::VisaoDados> produtosDa(const report::VisaoDados& linhas)
{
    auto r = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("codigo_produto")});
    // The codes seen are kept as text, while the row added carries the code as the statement gave
    // it. A set is needed because rows of one product need not be neighbours: the purchases come
    // ordered by supplier, so product 7 can appear under two suppliers and still gets one heading.
    QSet<QString> vistos;
    for (int i = 0; i < linhas.quantidade(); ++i) {
        const QVariant c = linhas.valor(i, QStringLiteral("codigo_produto"));
        if (!vistos.contains(c.toString())) {
            vistos.insert(c.toString());
            r->adicionar({c});
        }
    }
    return r;
}

// Per product the sum of the pieces and of the value of a section's rows (exact decimals).
std::shared_ptr<report::VisaoDados> somasDa(const report::VisaoDados& linhas, const QString& campoValor)
{
    // The value goes out under the fixed name "valor" whichever field it is summed from
    // (valor_total for sales, custo_total for purchases), so the totals band in secao reads the
    // same two names for both.
    auto r = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("codigo_produto"), QStringLiteral("qtd"), QStringLiteral("valor")});
    // posicao holds each product's index in somas, and somas keeps the order of first appearance.
    // For rows 7, 9, 7 with pieces 2, 1, 3 the map gives 7 at 0 and 9 at 1, and the totals come
    // out as 7 with 5 and 9 with 1.
    QHash<QString, int> posicao;
    std::vector<std::tuple<QVariant, Decimal, Decimal>> somas;
    for (int i = 0; i < linhas.quantidade(); ++i) {
        const QVariant c = linhas.valor(i, QStringLiteral("codigo_produto"));
        auto it = posicao.constFind(c.toString());
        if (it == posicao.constEnd()) {
            it = posicao.insert(c.toString(), int(somas.size()));
            somas.emplace_back(c, Decimal(), Decimal());
        }
        auto& [codigo, qtd, valor] = somas[size_t(*it)];
        // A quantity or value that decimalDe cannot turn into a number adds nothing, and the other
        // one of the same row still counts.
        if (const auto q = report::decimalDe(linhas.valor(i, QStringLiteral("qtd")))) qtd += *q;
        if (const auto v = report::decimalDe(linhas.valor(i, campoValor))) valor += *v;
    }
    for (const auto& [codigo, qtd, valor] : somas) r->adicionar({codigo, QVariant::fromValue(qtd), QVariant::fromValue(valor)});
    return r;
}

// A section under each product: its title and captions where the product has rows of it, the rows,
// and (sales, purchases) the pieces and the value under the columns "QTD" and "Valor Total".
void secao(report::Relatorio& r, const QString& nome, const QString& titulo, const std::shared_ptr<report::VisaoDados>& linhas,
           const std::vector<ColunaSecao>& colunas, const QString& campoValor = {})
{
    using namespace report;
    const QString mascara = dinheiroProdutos();
    // Adds a band tied to the product line: the product's codigo is matched with the
    // codigo_produto of the band's rows, so every view given to it needs that column. The bands go
    // in the order heading, rows, totals.
    const auto subDetalhe = [&](const QString& n, double altura, std::shared_ptr<VisaoDados> dados) -> Banda& {
        Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, n, mm(altura));
        b.dados = std::move(dados);
        b.campoMestre = QStringLiteral("codigo");
        b.campoDetalhe = QStringLiteral("codigo_produto");
        return b;
    };
    // The heading has a data view of its own with one row per product. That is what prints it once
    // above the product's rows and leaves it out for a product the section has no rows of.
    Banda& cab = subDetalhe(nome + QStringLiteral("_cabecalho"), 10, produtosDa(*linhas));
    cab.texto(nome + QStringLiteral("_titulo"), caixa(0, 0.5, 120, 4.5), titulo, Fonte::arial(10, true));
    int i = 0;
    for (const ColunaSecao& c : colunas)
        cab.texto(nome + QStringLiteral("_legenda%1").arg(++i), caixa(c.x, 5.5, c.largura - 1, 4), QString::fromUtf8(c.legenda),
                  Fonte::arial(8, true), c.numero ? Alinhamento::Direita : Alinhamento::Esquerda);
    cab.linha(nome + QStringLiteral("_regra"), QPointF(0, mm(9.7)), QPointF(mm(287), mm(9.7)));

    Banda& det = subDetalhe(nome, 4.5, linhas);
    for (const ColunaSecao& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        det.campo(nome + QStringLiteral("_") + campo, caixa(c.x, 0.25, c.largura - 1, 4), campo, Fonte::arial(8),
                  c.numero ? Alinhamento::Direita : Alinhamento::Esquerda, c.numero ? mascara : QString());
    }
    // The movements are passed without a value field and end here, with no totals band.
    if (campoValor.isEmpty()) return;

    // Finds a column by its field name so the totals stand under it. Without a match the last
    // column is taken, so colunas must not be empty.
    const auto coluna = [&](const char* campo) {
        for (const ColunaSecao& c : colunas)
            if (qstrcmp(c.campo, campo) == 0) return c;
        return colunas.back();
    };
    const ColunaSecao qtd = coluna("qtd"), valor = coluna(campoValor.toLatin1().constData());
    Banda& tot = subDetalhe(nome + QStringLiteral("_totais"), 10, somasDa(*linhas, campoValor));
    // For the sales this rule runs from 226, the left of "QTD", to 254 + 33 - 1 = 286, the right
    // edge of the value's box.
    tot.linha(nome + QStringLiteral("_regra_totais"), QPointF(mm(qtd.x), mm(0.3)), QPointF(mm(valor.x + valor.largura - 1), mm(0.3)));
    // The caption ends 1 mm before its number: it starts 61 to the left and is 60 wide, so with
    // "QTD" at 226 it fills 165 to 225.
    tot.texto(nome + QStringLiteral("_legenda_pecas"), caixa(qtd.x - 61, 0.5, 60, 4), QStringLiteral("Total De Peças No Período"),
              Fonte::arial(8, true), Alinhamento::Direita);
    tot.campo(nome + QStringLiteral("_pecas"), caixa(qtd.x, 0.5, qtd.largura - 1, 4), QStringLiteral("qtd"), Fonte::arial(8, true),
              Alinhamento::Direita, mascara);
    tot.texto(nome + QStringLiteral("_legenda_total"), caixa(valor.x - 61, 5, 60, 4), QStringLiteral("Total"), Fonte::arial(8, true),
              Alinhamento::Direita);
    tot.campo(nome + QStringLiteral("_total"), caixa(valor.x, 5, valor.largura - 1, 4), QStringLiteral("valor"), Fonte::arial(8, true),
              Alinhamento::Direita, mascara);
}

// Lays the page out from e.dados, which is read by position: 1 for the sales, 2 for the purchases
// and 3 for the movements, as PosicaoVendas lists its statements after "produtos". Moving a
// statement there means moving the index here.
std::unique_ptr<report::Relatorio> layoutPosicao(const relatorios::Execucao& e)
{
    using namespace report;
    relatorios::OpcoesPagina o;
    o.papel = Papel::a4(true);
    auto r = relatorios::paginaPadraoPropria(e, o);
    // A result that is absent or null becomes an empty view, since secao dereferences the pointer;
    // with no rows its bands have nothing to print.
    const auto dados = [&](size_t i) { return i < e.dados.size() && e.dados[i] ? e.dados[i] : std::make_shared<VisaoDados>(); };

    // The product line is drawn in the page's existing "detalhe" band, resized to 8 mm, and the
    // sections added after it hang from its rows.
    Banda* produto = r->banda(QStringLiteral("detalhe"));
    produto->altura = mm(8);
    produto->linha(QStringLiteral("regra_produto"), QPointF(0, mm(1)), QPointF(mm(287), mm(1)));
    produto->campo(QStringLiteral("produto"), caixa(0, 2, 287, 5.5), QStringLiteral("codigo+'   -   '+nome"), Fonte::arial(10, true));

    secao(*r, QStringLiteral("vendas"), QStringLiteral("VENDAS"), dados(1),
          {{"Código", "codigo_cliente", 0, 16, false},
           {"Cliente", "nome_cliente", 16, 72, false},
           {"Código", "codigo_vendedor", 88, 16, false},
           {"Vendedor", "nome_vendedor", 104, 52, false},
           {"Emissão", "emissao", 156, 22, false},
           {"Numero", "numero", 178, 20, false},
           {"Valor UN.", "valor_un", 198, 28, true},
           {"QTD", "qtd", 226, 28, true},
           {"Valor Total", "valor_total", 254, 33, true}},
          QStringLiteral("valor_total"));
    // "QTD" and "Valor Total" keep the lefts and widths they have in the sales (226 and 254), so
    // the totals of both sections line up down the page.
    secao(*r, QStringLiteral("compras"), QStringLiteral("COMPRAS"), dados(2),
          {{"Código", "codigo_fornecedor", 0, 16, false},
           {"Fornecedor", "nome_fornecedor", 16, 92, false},
           {"Usuário", "nome_usuario", 108, 52, false},
           {"Custo UN.", "custo_un", 160, 30, true},
           {"Emissão", "emissao", 196, 26, false},
           {"QTD", "qtd", 226, 28, true},
           {"Valor Total", "custo_total", 254, 33, true}},
          QStringLiteral("custo_total"));
    secao(*r, QStringLiteral("movimentos"), QStringLiteral("HISTÓRICO DE MOVIMENTAÇÃO"), dados(3),
          {{"Data", "data", 0, 22, false},
           {"Cupom", "cupom", 22, 18, false},
           {"Qtd Antiga", "qtd_antiga", 40, 25, true},
           {"Qtd Nova", "qtd_nova", 65, 25, true},
           {"Diferença", "diferenca", 90, 25, true},
           {"Histórico", "motivo", 118, 60, false},
           {"Justificativa", "justificativa", 178, 75, false},
           {"Usuário", "nome_usuario", 253, 34, false}});
    return r;
}

// The rows of a section are read only while the type chosen (bound as :pTipo) shows it.
QString comTipo(const char* letra) { return QStringLiteral(" AND :pTipo IN ('T', '%1') ").arg(QLatin1String(letra)); }

// The products sold in the period. The conditions repeat those of the "vendas" statement and must
// change with them: if these were looser, a product could be listed for its sales with none under
// it; if stricter, sales could be read that have no product line.
QString vendidos()
{
    return QStringLiteral("SELECT DISTINCT v2.codigo_produto FROM vendas1 v1, vendas2 v2 WHERE (v2.devolvido = 'N') AND (v1.emissao "
                          "BETWEEN :pDe AND :pAte) AND (v1.lancado = 'S') AND (v2.numero = v1.numero)");
}
// The same pairing with the "compras" statement: posted receipts whose emissao lies in the period.
QString recebidos()
{
    return QStringLiteral("SELECT DISTINCT e2.codigo_produto FROM entrad1 e1, entrad2 e2 WHERE e2.numero = e1.numero AND "
                          "e1.lancado = 'S' AND (e1.emissao BETWEEN :pDe AND :pAte)");
}
// Movements are taken by date alone, as in the "movimentos" statement; no posted test applies to
// them.
QString movimentados() { return QStringLiteral("SELECT DISTINCT codigo_produto FROM produtos_estoque WHERE data BETWEEN :pDe AND :pAte"); }

}  // namespace

// Declares the filters and two variants: compras carries the condition that CheckCompras is 'S',
// while posicao carries none and prints through layoutPosicao.
Declaracao PosicaoVendas()
{
    const QString d = dinheiroProdutos();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPosicaoVendas");
    r.caption = QStringLiteral("Relatório Posição De Compras e Vendas");
    r.obsComDoisPontos = true;
    r.aguardar = true;
    relatorios::FiltroDecl codigo = codigoProdutos(QStringLiteral("codigo"), QStringLiteral("Produto"), QStringLiteral("produtos"),
                                                   QStringLiteral("Pesquisa De Produtos"), QStringLiteral(":pCod"));
    // The picker offers active products, in step with the p.ativo = true of the "produtos"
    // statement.
    codigo.pesquisa.filtro = QStringLiteral("ativo = true");
    r.filtros = {relatorios::filtroMarca(QStringLiteral("CheckCompras"), QStringLiteral("Relatório total de Compras")),
                 codigo,
                 relatorios::filtroOpcoes(QStringLiteral("TIPO"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Compras"), QStringLiteral("C"), {}},
                                           {QStringLiteral("Vendas"), QStringLiteral("V"), {}},
                                           {QStringLiteral("Histórico Movimentação"), QStringLiteral("H"), {}}},
                                          0, QStringLiteral(":pTipo")),
                 relatorios::filtroOpcoes(QStringLiteral("Ordenar"), QStringLiteral("Ordenar "),
                                          {{QStringLiteral("Codigo"), QStringLiteral("C"), QStringLiteral(" ORDER BY p.codigo")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY p.nome, p.codigo")}})};
    // This variant's statement holds the period and the posted test alone, so the product, type
    // and order chosen do not affect it: its rows are ordered by numero.
    VarianteDecl compras;
    compras.quando = {{QStringLiteral("CheckCompras"), QStringLiteral("S")}};
    compras.titulo = QStringLiteral("Relatório de Compras");
    compras.papel = report::Papel::a4(true);
    compras.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    compras.consultas = {ConsultaDecl{QStringLiteral("compras"),
                                      QStringLiteral("SELECT numero, documento, emissao, codigo_fornecedor, nome_fornecedor, sub_total, "
                                                     "desconto, total FROM entrad1 WHERE emissao BETWEEN :pDe AND :pAte AND "
                                                     "lancado = 'S' ORDER BY numero")}};
    compras.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 22, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Emissao"), QStringLiteral("emissao"), 22),
                       ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_fornecedor"), 18, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Fornecedor"), QStringLiteral("nome_fornecedor"), 80),
                       ColunaRelatorio(QStringLiteral("Sub-Total"), QStringLiteral("sub_total"), 28, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Desconto"), QStringLiteral("desconto"), 28, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 28, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 30)};

    VarianteDecl posicao;
    posicao.papel = report::Papel::a4(true);
    posicao.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    // With type 'C' the first and third branches of the OR are false and the products are those of
    // recebidos; with 'T' a product found by any of the three is listed. {codigo|...} names the
    // column the product filter applies to in each statement, and {Ordenar} receives the ORDER BY
    // of the option chosen.
    posicao.consultas = {
        ConsultaDecl{QStringLiteral("produtos"),
                     QStringLiteral("SELECT p.codigo, p.nome FROM produtos p WHERE p.ativo = true {codigo|p.codigo} AND ((:pTipo IN ('T', "
                                    "'V') AND p.codigo IN (")
                         + vendidos() + QStringLiteral(")) OR (:pTipo IN ('T', 'C') AND p.codigo IN (") + recebidos()
                         + QStringLiteral(")) OR (:pTipo IN ('T', 'H') AND p.codigo IN (") + movimentados() + QStringLiteral("))) {Ordenar}")},
        ConsultaDecl{QStringLiteral("vendas"),
                     QStringLiteral("SELECT v1.numero, v1.codigo_cliente, v1.nome_cliente, COALESCE(v2.qtd, 0) AS qtd, COALESCE(v2.valor_total, "
                                    "0) AS valor_total, v1.codigo_vendedor, v1.nome_vendedor, v1.emissao, v2.valor_un, v2.codigo_produto, "
                                    "v2.nome_produto FROM vendas1 v1, vendas2 v2 WHERE (v2.devolvido = 'N') AND (v1.emissao BETWEEN :pDe "
                                    "AND :pAte) AND (v1.lancado = 'S') AND (v2.numero = v1.numero) ")
                         + comTipo("V") + QStringLiteral("{codigo|v2.codigo_produto} ORDER BY v2.codigo_produto, v1.emissao, v1.numero")},
        ConsultaDecl{QStringLiteral("compras"),
                     QStringLiteral("SELECT e1.codigo_fornecedor, e1.nome_fornecedor, COALESCE(e2.qtd, 0) AS qtd, COALESCE(e2.custo_total, 0) AS "
                                    "custo_total, e1.nome_usuario, e1.emissao, e2.custo_un, e2.codigo_produto, e2.nome_produto FROM "
                                    "entrad1 e1, entrad2 e2 WHERE e2.numero = e1.numero AND e1.lancado = 'S' AND (e1.emissao BETWEEN "
                                    ":pDe AND :pAte) ")
                         + comTipo("C") + QStringLiteral("{codigo|e2.codigo_produto} ORDER BY e1.codigo_fornecedor, e1.emissao, e1.numero")},
        ConsultaDecl{QStringLiteral("movimentos"),
                     QStringLiteral("SELECT (e.qtd_nova - e.qtd_antiga) AS diferenca, e.* FROM produtos_estoque e WHERE e.data BETWEEN "
                                    ":pDe AND :pAte ")
                         + comTipo("H") + QStringLiteral("{codigo|e.codigo_produto} ORDER BY e.data, e.lancamento")}};
    posicao.layoutProprio = &layoutPosicao;
    // the product line's fields, for the statements' check
    posicao.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 0),
                       ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 0)};
    r.variantes = {compras, posicao};
    return r;
}

}  // namespace relatorios_produtos
