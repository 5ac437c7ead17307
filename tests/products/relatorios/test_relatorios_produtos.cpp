// The declared product reports over one fixture: every variant runs with each filter alone and
// all together, its rows holding every field the layout names; then a table of (report, filters)
// -> rows, order and totals, with the mended cases beside the plain ones.
#include "products/relatorios/declaracoes_produtos.h"

#include "platform/decimal.h"
#include "platform/report/relatorio.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "support/legendas_declaradas.h"
#include "support/leitura_zip.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace relatorios;

namespace {

// Runs the declared product reports against one seeded database and compares rows, order, totals,
// printed text and spreadsheet content. A test finds a declaration by its form class name, lays
// its filter values over the defaults, lets the engine choose a variant and reads the resulting
// data set. The connection is opened on first use and then found again by name, so the seeding and
// the tests share it. The rows are seeded once for the whole suite, so a test that adds its own
// has to remove them.
QSqlDatabase bancoRelProdutos()
{
    const QString nome = QStringLiteral("relatorios_produtos");
    if (QSqlDatabase::contains(nome)) return QSqlDatabase::database(nome);
    return qvrtest::openConnection(nome);
}

// Accepts several statements in one text separated by semicolons, so values are written inline and
// nothing is bound.
void sqlRelProdutos(const QString& sql) { funcoes::ExecuteSQL(sql, bancoRelProdutos()); }

class RelatoriosProdutos : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The registry must be filled before a test looks up a declaration.
        relatorios_produtos::RegistrarDeclaracoesProdutos();
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(bancoRelProdutos());
        // The users' table of the access component, as a login makes it.
        sqlRelProdutos(QStringLiteral("CREATE TABLE IF NOT EXISTS uctabusers (uciduser SERIAL PRIMARY KEY, ucusername VARCHAR(60), "
                                      "uclogin VARCHAR(30))"));
        // Dependent rows are deleted before the rows they refer to. The data holds deliberate
        // traps: two groups with the same name, an apostrophe in the supplier's name, the inactive
        // product VELHO, a null term price for SUCO, and an unposted record of each kind. Unposted
        // are extra movement RASCUNHO with 9 units, purchase 2 with a cost of 1000 and sale 3.
        // Their amounts are such that a report counting them gives a visibly different total. The
        // expected values further down are worked out from these rows, so changing one here
        // changes several tests.
        sqlRelProdutos(QStringLiteral(
            "DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM produtos_estoque; DELETE FROM produtos_extra; "
            "DELETE FROM entrad2; DELETE FROM entrad1; DELETE FROM produtos; DELETE FROM subgrupo; DELETE FROM grupo; "
            "DELETE FROM marca; DELETE FROM fornecedores;"
            "INSERT INTO grupo (codigo, nome) VALUES (1, 'BEBIDAS'), (2, 'BEBIDAS');"  // two groups of one name
            "INSERT INTO marca (codigo, nome) VALUES (5, 'MARCA');"
            "INSERT INTO fornecedores (codigo, nome) VALUES (7, 'FORNECEDOR D''AGUA');"
            "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, ativo, codigo_grupo, grupo, "
            "codigo_marca, codigo_fornecedor, nome_fornecedor, ponto_pedido) VALUES "
            "(1, 'AGUA', 'UN', 10, 2, 4, 5, true, 1, 'BEBIDAS', 5, 7, 'FORNECEDOR D''AGUA', 20),"
            "(2, 'SUCO', 'UN', 0, 3, 6, NULL, true, 2, 'BEBIDAS', 0, 7, 'FORNECEDOR D''AGUA', 0),"
            "(3, 'VELHO', 'UN', 4, 1, 2, 2, false, 1, 'BEBIDAS', 0, NULL, NULL, 0);"
            "INSERT INTO produtos_estoque (codigo_produto, nome_produto, un, data, qtd_antiga, qtd_nova, motivo, nome_usuario) VALUES "
            "(1, 'AGUA', 'UN', '2026-03-01', 5, 10, 'ENTRADA', ' maria'), (1, 'AGUA', 'UN', '2026-03-02', 10, 8, 'VENDA', ' maria'),"
            "(3, 'VELHO', 'UN', '2026-03-02', 1, 4, 'ENTRADA', ' maria');"
            "INSERT INTO produtos_extra (data, codigo_produto, nome_produto, qtd, motivo, lancado, saida_entrada) VALUES "
            "('2026-03-01', 1, 'AGUA', 2, 'QUEBRA', 'S', 'S'), ('2026-03-01', 1, 'AGUA', 9, 'RASCUNHO', 'N', 'S'),"
            "('2026-03-01', 3, 'VELHO', 1, 'USO', 'S', 'E');"
            "INSERT INTO entrad1 (numero, emissao, lancado) VALUES (1, '2026-03-01', 'S'), (2, '2026-03-01', 'N');"
            "INSERT INTO entrad2 (numero, codigo_produto, qtd, custo_total) VALUES (1, 1, 2, 3), (1, 1, 2, 5), (2, 1, 10, 1000);"
            "INSERT INTO vendas1 (numero, emissao, np, lancado, total) VALUES "
            "(1, '2026-03-02', 'P', 'S', 10), (2, '2026-03-02', 'N', 'S', 8), (3, '2026-03-02', 'C', 'N', 4);"
            "INSERT INTO vendas2 (numero, codigo_produto, nome_produto, ncm, cfop, qtd, valor_total, desconto, custo_un, devolvido, "
            "estornado) VALUES (1, 1, 'AGUA', '22011000', 5102, 2, 8, 0, 2, 'N', 'N'), (2, 1, 'AGUA', '22011000', 5102, 2, 8, 1, 2, "
            "'N', 'N'), (3, 1, 'AGUA', '22011000', 5405, 1, 4, 0, 2, 'N', 'N'), (1, 2, 'SUCO', '20091100', 5102, 1, 6, 0, 0, 'N', 'N')"));
    }
    static const Declaracao& declaracao(const char* classe)
    {
        const Declaracao* d = Declaracoes().achar(QString::fromLatin1(classe));
        EXPECT_NE(d, nullptr) << classe;
        return *d;
    }
    // Starts from the declaration's own defaults for 2 March 2026 and widens the period to the
    // whole of March, which covers all the seeded dates. The listed filters are written last, so
    // they win over the defaults.
    static ValoresFiltros valores(const Declaracao& d, std::initializer_list<std::pair<const char*, const char*>> filtros)
    {
        ValoresFiltros v = valoresPadrao(d, QDate(2026, 3, 2));
        v.de = QStringLiteral("01/03/2026");
        v.ate = QStringLiteral("31/03/2026");
        for (const auto& [n, valor] : filtros) v.valores[QString::fromLatin1(n)] = QString::fromUtf8(valor);
        return v;
    }
};

Decimal decimalRelProdutos(const QVariant& v)
{
    // The exact type is checked as well, because canConvert is also true for a type that merely
    // has a conversion to Decimal. Other values go through their text.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    return Decimal::fromString(v.toString());
}

// The fields a variant's layout, groups and grid read.
std::set<QString> camposRelProdutos(const VarianteDecl& v)
{
    // Names are put in lower case and kept in a set, so a field used in both a column and the grid
    // is looked up once.
    std::set<QString> r;
    for (const auto& c : v.colunas) r.insert(c.expressao.toLower());
    for (const auto& g : v.grade) r.insert(g.campo.toLower());
    if (!v.campoGrupo.isEmpty()) r.insert(v.campoGrupo.toLower());
    return r;
}

// For each variant the filters of type Codigo are tried with none set, one at a time and all
// together; two such filters make four runs. Rows are not compared here: the point is that each
// generated statement is valid and returns the fields its layout reads.
TEST_F(RelatoriosProdutos, CadaVarianteRodaComCadaFiltro)
{
    const char* classes[] = {"TFrmRelatorioPosicaoEstoque", "TFrmRelatorioListaPrecoProdutos", "TFrmRelatorioMapsArmas",
                             "TFrmRelatorioProdutosVendidos", "TFrmRelatorioRegistrOinventario",
                             "TFrmRelatorioAlteracaoPrecoProdutos", "TFrmExtratoProdutos", "TFrmRelatorioPosicaoVendas"};
    int rodadas = 0;
    for (const char* classe : classes) {
        const Declaracao& d = declaracao(classe);
        for (const VarianteDecl& var : d.variantes) {
            // Starts with one empty set, which is the run without any code filter.
            std::vector<std::vector<const FiltroDecl*>> conjuntos{{}};
            std::vector<const FiltroDecl*> todos;
            for (const FiltroDecl& f : d.filtros)
                if (f.tipo == TipoFiltro::Codigo) {
                    conjuntos.push_back({&f});
                    todos.push_back(&f);
                }
            conjuntos.push_back(todos);
            for (const auto& conjunto : conjuntos) {
                ValoresFiltros v = valores(d, {});
                for (const FiltroDecl* f : conjunto) v.valores[f->nome] = QStringLiteral("1");
                // The variant's own conditions are written after the filters so that they prevail.
                // A star accepts any value but needs one, so 1 is filled in where the filter is
                // empty.
                for (const auto& [n, valor] : var.quando)
                    if (valor != QLatin1String("*")) v.valores[n] = valor;
                    else if (v.valores.value(n).isEmpty()) v.valores[n] = QStringLiteral("1");
                // Compared by address, which works because var is a reference into the declaration
                // itself and not a copy.
                if (escolherVariante(d, v) != &var) continue;  // an earlier variant takes these values
                SCOPED_TRACE(std::string(classe) + " " + var.titulo.toStdString());
                Execucao e;
                ASSERT_NO_THROW(e = executarDeclaracao(d, bancoRelProdutos(), v));
                ++rodadas;
                // A variant with neither columns nor grid has no fields to look up; running
                // without an exception is its whole check.
                if (var.colunas.empty() && var.grade.empty()) continue;
                // The index is that of a column, so the check holds even when the filters leave no
                // rows.
                for (const QString& campo : camposRelProdutos(var))
                    EXPECT_GE(e.dados.front()->indice(campo), 0) << campo.toStdString();
            }
        }
    }
    // Guards against the skip above: if the variant choice went wrong, nearly all combinations
    // could be passed over and the test would still look green.
    EXPECT_GT(rodadas, 25);
}

// Stock figures can be checked by hand from the seeded rows. The history of product 1 goes from 5
// to 10 and then to 8, giving balances 10 and 8 and an outflow of 2. The extra movements add up to
// 2 + 1 = 3 without the draft's 9. Group 2 must bring SUCO alone although group 1 has the same
// name. In the order-point report AGUA appears with 10 in stock against 20, and SUCO with 0
// against 0.
TEST_F(RelatoriosProdutos, LinhasOrdemETotais)
{
    struct Caso {
        const char* nome;
        const char* classe;
        // Pairs of filter name and value; an empty list runs the report with its defaults and the
        // March period.
        std::initializer_list<std::pair<const char*, const char*>> filtros;
        const char* campo;               // the field listed, row by row
        // An empty list means the report must return no rows, as for the history of an inactive
        // product when active ones are asked for.
        std::vector<const char*> linhas;  // its values in order
        // Added up over the rows by the test itself, not taken from a printed total. For
        // custo_total in the position report this is 10 x 2 + 0 x 3 + 4 x 1 = 24.
        const char* soma;                // a summed field ("" none)
        // Sales of AGUA give 8 + (8 - 1) = 15, and less 4 units at cost 2 the profit is 7; the
        // non-fiscal sale alone earns 4 on a cost of 4, hence 100 %. The sales position adds 16 of
        // sales and 8 of purchases to reach 24, without taking off the discount. In the inventory
        // the average cost of AGUA is (3 + 5) / (2 + 2) = 2; the unposted purchase would have
        // raised it to 72.
        const char* total;
    } casos[] = {
        {"histórico de um produto", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "0"}, {"codigo", "1"}}, "saldo", {"10", "8"}, "saida", "2"},
        {"histórico de inativo pelo produto (ativos)", "TFrmRelatorioPosicaoEstoque",
         {{"relatorio", "0"}, {"codigo", "3"}, {"produtos_ativos", "S"}}, "saldo", {}, "", ""},
        {"posição por nome", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "1"}, {"ORDENAR", "N"}}, "codigo", {"1", "2", "3"},
         "custo_total", "24"},
        {"posição só ativos", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "1"}, {"produtos_ativos", "S"}}, "codigo", {"1", "2"},
         "estoque", "10"},
        {"sem estoque", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "2"}, {"tipo", "1"}}, "codigo", {"2"}, "", ""},
        {"extra lançado só", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "3"}}, "motivo", {"QUEBRA", "USO"}, "qtd", "3"},
        {"extra de ativos pelo produto", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "3"}, {"produtos_ativos", "S"}}, "motivo",
         {"QUEBRA"}, "", ""},
        {"ponto de pedido", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "4"}}, "codigo", {"1", "2"}, "", ""},
        {"grupo pela chave, não pelo nome", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "5"}, {"lista_grupo", "2"}, {"tipo", "1"}},
         "codigo", {"2"}, "", ""},
        {"por fornecedor", "TFrmRelatorioPosicaoEstoque", {{"relatorio", "6"}, {"codigo_fornecedor", "7"}}, "codigo", {"1", "2"},
         "estoque", "10"},
        {"lista de preços com inativos", "TFrmRelatorioListaPrecoProdutos", {{"Ordem", "N"}}, "preco_prazo", {"5", "0", "2"}, "", ""},
        {"vendidos: todos lançados", "TFrmRelatorioProdutosVendidos", {}, "valor_total", {"15"}, "lucro", "7"},
        {"vendidos: fiscal inclui NFC-e, só lançada", "TFrmRelatorioProdutosVendidos", {{"GrupoCupom", "1"}}, "qtd_total", {"2"}, "", ""},
        {"vendidos: não fiscal", "TFrmRelatorioProdutosVendidos", {{"GrupoCupom", "2"}}, "lucro_porcentagem", {"100"}, "", ""},
        {"extrato: lançados só", "TFrmExtratoProdutos", {{"codigo", "1"}}, "vendas_qtd", {"4"}, "entradas_valor_total", "8"},
        {"posição: vendas, compras e histórico", "TFrmRelatorioPosicaoVendas", {{"codigo", "1"}}, "qtd", {"2", "2", "2", "2", "5", "-2"},
         "valor_total", "24"},
        {"posição: só compras lançadas do período", "TFrmRelatorioPosicaoVendas", {{"CheckCompras", "S"}}, "numero", {"1"}, "", ""},
        {"inventário: custo médio das entradas lançadas", "TFrmRelatorioRegistrOinventario", {}, "custo_medio", {"2", "1"},
         "custo_total", "24"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Declaracao& d = declaracao(c.classe);
        const ValoresFiltros v = valores(d, c.filtros);
        // No complaint may come from the filter check, otherwise the case would be testing a
        // refusal instead of a result.
        ASSERT_FALSE(verificar(d, v).has_value());
        const Execucao e = executarDeclaracao(d, bancoRelProdutos(), v);
        ASSERT_TRUE(e.variante);
        std::vector<QString> obtidas, esperadas;
        Decimal soma;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i) {
            // Both sides pass through Decimal and its short form, so 2 and 2.00 compare equal. The
            // missing term price of SUCO is expected as 0.
            obtidas.push_back(decimalRelProdutos(e.dados.front()->valor(i, QString::fromLatin1(c.campo))).toShortString());
            if (*c.soma) soma += decimalRelProdutos(e.dados.front()->valor(i, QString::fromLatin1(c.soma)));
        }
        for (const char* l : c.linhas) esperadas.push_back(Decimal::fromString(QString::fromLatin1(l)).toShortString());
        // motivo holds words, which the number conversion above cannot compare, so both lists are
        // rebuilt as plain text.
        if (QString::fromLatin1(c.campo) == QLatin1String("motivo")) {
            obtidas.clear();
            for (int i = 0; i < e.dados.front()->quantidade(); ++i) obtidas.push_back(e.dados.front()->valor(i, QStringLiteral("motivo")).toString());
            esperadas.clear();
            for (const char* l : c.linhas) esperadas.push_back(QString::fromLatin1(l));
        }
        EXPECT_EQ(obtidas, esperadas);
        if (*c.soma) EXPECT_EQ(soma.toShortString(), QString::fromLatin1(c.total));
    }
}

TEST_F(RelatoriosProdutos, PosicaoComGrade)
{
    // Sizes and colours are deleted by their own codes, so others in those tables stay. Product 1
    // gets two sizes of one colour and the inactive product 3 gets one row, which tells the option
    // for active products apart.
    sqlRelProdutos(QStringLiteral("DELETE FROM produto_grade; DELETE FROM tamanhos WHERE codigo IN (961, 962); DELETE FROM cores "
                                  "WHERE codigo = 963; INSERT INTO tamanhos (codigo, nome) VALUES (961, 'P'), (962, 'M');"
                                  "INSERT INTO cores (codigo, nome) VALUES (963, 'AZUL');"
                                  "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                                  "(1, 961, 963, 2), (1, 962, 963, 1.5), (3, 961, 963, 4)"));
    // The destructor empties the grade table even when a fatal check leaves the test early, so
    // other tests find it empty.
    struct Limpa {
        ~Limpa() { sqlRelProdutos(QStringLiteral("DELETE FROM produto_grade")); }
    } limpa;
    const Declaracao& d = declaracao("TFrmRelatorioPosicaoEstoque");
    // One of "Tamanho" and "Cor": each product's grade text, made in the statement (nothing stored).
    const struct {
        // With one option marked, the grade becomes a text on the product's row. Each grade row
        // keeps its own part: by colour the text is AZUL-2 and AZUL-1,5, not a single AZUL-3,5.
        // Quantities use the decimal comma.
        std::initializer_list<std::pair<const char*, const char*>> filtros;
        const char* texto;
    } textos[] = {
        {{{"relatorio", "1"}, {"grade_tamanho", "S"}}, " |P-2 |M-1,5"},
        {{{"relatorio", "1"}, {"grade_cor", "S"}}, " |AZUL-2 |AZUL-1,5"},
        {{{"relatorio", "1"}, {"grade_cor", "S"}, {"CheckCusto", "S"}}, " |AZUL-2 |AZUL-1,5"},
    };
    for (const auto& c : textos) {
        const Execucao e = executarDeclaracao(d, bancoRelProdutos(), valores(d, c.filtros));
        ASSERT_TRUE(e.variante);
        ASSERT_EQ(e.dados.front()->quantidade(), 3);
        EXPECT_EQ(e.dados.front()->valor(0, QStringLiteral("tmp_grade")).toString(), QString::fromLatin1(c.texto));
        // The second row by name is SUCO, which has no grade; its field is null and not an empty
        // text.
        EXPECT_TRUE(e.dados.front()->valor(1, QStringLiteral("tmp_grade")).isNull());
    }
    // Confirms that the text exists only in the query result and was not written to the products.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE tmp_grade IS NOT NULL"), {}, bancoRelProdutos()).toInt(), 0);
    // Both or neither: the grade rows under their product (active ones only with the option), the
    // sums the products' own.
    for (const auto& marcas : {std::pair{"N", "N"}, std::pair{"S", "S"}}) {
        const Execucao e = executarDeclaracao(
            d, bancoRelProdutos(),
            valores(d, {{"relatorio", "1"}, {"produtos_ativos", "S"}, {"grade_tamanho", marcas.first}, {"grade_cor", marcas.second}}));
        ASSERT_TRUE(e.variante);
        QStringList nomes;
        Decimal estoque;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i) {
            nomes << e.dados.front()->valor(i, QStringLiteral("nome")).toString();
            // Grade rows must not add to the stock: the sum stays at AGUA's 10 plus SUCO's 0,
            // while counting the grade would add 3.5.
            estoque += decimalRelProdutos(e.dados.front()->valor(i, QStringLiteral("estoque")));
        }
        EXPECT_EQ(nomes, QStringList({QStringLiteral("AGUA"), QStringLiteral("   P / AZUL: 2"),
                                      QStringLiteral("   M / AZUL: 1,5"), QStringLiteral("SUCO")}));
        EXPECT_EQ(estoque.toShortString(), QStringLiteral("10"));
        // Goes one step further than the data set and lays out the pages, to see that a grade row
        // reaches the print with its indentation kept.
        const report::Documento doc = report::gerar(*montarRelatorio(e, QStringLiteral("LOJA")));
        ASSERT_FALSE(doc.paginas.empty());
        EXPECT_TRUE(doc.paginas[0].textos().contains(QStringLiteral("   M / AZUL: 1,5")))
            << doc.paginas[0].textos().join(u'|').toStdString();
    }
}

TEST_F(RelatoriosProdutos, PlanilhaDoMovimentoExtraLidaDeVolta)
{
    const Declaracao& d = declaracao("TFrmRelatorioPosicaoEstoque");
    const Execucao e = executarDeclaracao(d, bancoRelProdutos(), valores(d, {{"relatorio", "3"}}));
    ASSERT_TRUE(e.variante);
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("extra.xlsx"));
    QString erro;
    ASSERT_TRUE(gravarPlanilha(e, arq, &erro)) << erro.toStdString();
    // A spreadsheet file is a zip in which the texts are stored apart from the sheet, so words are
    // looked for in one part and cells in the other.
    const QString textos = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    // SAIDA and ENTRADA are the stored letters S and E written out as words.
    for (const char* t : {"Lançamento", "Produto", "Motivo", "QUEBRA", "USO", "SAIDA", "ENTRADA"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(textos.contains(QStringLiteral("RASCUNHO")));  // not posted
    // the quantities as numbers, the captions in row 1 and one row per posted movement
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>2</v>"))) << folha.toStdString();
    // Row 1 has the captions and rows 2 and 3 the two posted movements, so cell A3 must exist and
    // A4 must not.
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"A3\"")));
    EXPECT_FALSE(folha.contains(QStringLiteral("<c r=\"A4\"")));
}

// Two kinds of refusal are told apart. A missing product or group filter still runs, comes back
// empty and carries its own message in the chosen variant. A missing period is caught by verificar
// before anything is run.
TEST_F(RelatoriosProdutos, RecusasComMensagem)
{
    const Declaracao& posicao = declaracao("TFrmRelatorioPosicaoEstoque");
    // The history without a product, and the group report without a filter, stop with their words.
    for (const auto& [rel, msg] : {std::pair{"0", "Codigo não informado !"}, std::pair{"5", "Favor informar Filtro"}}) {
        const Execucao e = executarDeclaracao(posicao, bancoRelProdutos(), valores(posicao, {{"relatorio", rel}}));
        ASSERT_TRUE(e.variante);
        EXPECT_TRUE(e.vazio());
        EXPECT_EQ(e.variante->mensagemSemRegistros, QString::fromUtf8(msg));
    }
    ValoresFiltros vazio = valores(declaracao("TFrmRelatorioProdutosVendidos"), {});
    // Clearing the start alone is enough; the end date is still filled in.
    vazio.de.clear();
    const auto r = verificar(declaracao("TFrmRelatorioProdutosVendidos"), vazio);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->mensagem, QStringLiteral("Período não selecionado!"));
}

TEST_F(RelatoriosProdutos, NenhumaLegendaCortada)
{
    // every fixed caption of the product reports fits its box
    QStringList cortadas;
    // Walks the registry instead of a list of names, so a report registered later is checked
    // without touching this test.
    for (const relatorios::Declaracao* d : relatorios::Declaracoes().todas())
        cortadas << qvrtest::legendasCortadas(*d, bancoRelProdutos(), QDate(2026, 3, 31));
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// The stock history prints the product's code and unit and its balances: after the period's first
// movement and after its last.
TEST_F(RelatoriosProdutos, HistoricoComSaldoInicialETotal)
{
    // Product 1 moves from 5 to 10 and then to 8. The opening balance shown is therefore 10,00,
    // the stock after the first movement, and not the 5 it had before.
    const Declaracao& d = declaracao("TFrmRelatorioPosicaoEstoque");
    const Execucao e = executarDeclaracao(d, bancoRelProdutos(), valores(d, {{"relatorio", "0"}, {"codigo", "1"}}));
    ASSERT_TRUE(e.variante);
    std::vector<QString> legendas;
    // A footer line is its caption followed by the value of the parameter it names; a parameter
    // that was not filled would leave the caption alone and fail the comparison.
    for (const auto& [legenda, parametro] : e.variante->linhasRodape) legendas.push_back(legenda + e.parametros.value(parametro));
    EXPECT_EQ(legendas, (std::vector<QString>{QStringLiteral("Código: 1"), QStringLiteral("UN: UN"),
                                              QStringLiteral("Saldo Inicial: 10,00"), QStringLiteral("Saldo Total: 8,00")}));
}

// The firearms map's "Ordem Por ?" follows the report type and orders the rows within their
// product: the stock map by code, then by lot; by stock, the smaller lot first.
TEST_F(RelatoriosProdutos, MapaDeArmasNaOrdemEscolhida)
{
    // The lots are chosen so that the two orders disagree: A2 comes first by name but has 2 units,
    // Z1 comes last and has 1.
    sqlRelProdutos(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (1, 'A2', 2), (1, 'Z1', 1)"));
    const Declaracao& d = declaracao("TFrmRelatorioMapsArmas");
    struct Caso {
        const char* tipo;
        // The three order filters carry the same label, and the report type decides which of them
        // is in force.
        const char* filtro;
        const char* item;
        // Whether the filter applies to the chosen report type. In the third case ordem_vendas
        // does not, so its item 3 is ignored and the stock map keeps its default order, A2 before
        // Z1.
        bool ativo;
        // Empty for type 4, where no rows are expected; that case checks that ordem_entrada is
        // active there and that its statement runs.
        std::vector<const char*> lotes;
    } casos[] = {
        {"0", "ordem_estoque", "0", true, {"A2", "Z1"}},
        {"0", "ordem_estoque", "2", true, {"Z1", "A2"}},
        {"0", "ordem_vendas", "3", false, {"A2", "Z1"}},
        {"4", "ordem_entrada", "0", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.filtro) + c.item);
        ValoresFiltros v = valores(d, {{"tipo_relatorio", c.tipo}, {c.filtro, c.item}});
        // The declaration's own filter object is needed, because filtroAtivo judges it against the
        // current values, including the report type.
        const FiltroDecl* f = nullptr;
        for (const FiltroDecl& x : d.filtros)
            if (x.nome == QLatin1String(c.filtro)) f = &x;
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rotulo, QStringLiteral("Ordem Por ?"));
        EXPECT_EQ(filtroAtivo(d, *f, v), c.ativo);
        const Execucao e = executarDeclaracao(d, bancoRelProdutos(), v);
        ASSERT_TRUE(e.variante);
        std::vector<QString> obtidos, esperados;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i) obtidos.push_back(e.dados.front()->valor(i, QStringLiteral("lote")).toString());
        for (const char* l : c.lotes) esperados.push_back(QString::fromLatin1(l));
        EXPECT_EQ(obtidos, esperados);
    }
    // The suite's seeding does not clear this table, so the lots are removed here to keep them out
    // of other tests and later runs.
    sqlRelProdutos(QStringLiteral("DELETE FROM produto_lote"));
}
