// The declared sales reports over the generated sales and the fixture of the mended faults: each
// total and group footer of the page model equals the sum of the detail values printed above it and
// an aggregate written here from the report's rule; the fixture's rows show each mended fault; the
// forms refuse with their messages and focus, and the grid's footer averages the posted sales.
#include "apoio_declarados.h"

#include "cash/estorno/estorno_lancamento.h"
#include "cash/contexto_caixa.h"
#include "products/estoque_estorno.h"
#include "reports/formdeclarado.h"
#include "reports/grade.h"
#include "sales/maintenance/devolucao.h"

#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "shell/ui/janela_mdi.h"
#include "support/balconista.h"
#include "support/caixas_vistas.h"
#include "support/leitura_pdf.h"
#include "support/leitura_zip.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace relatorios;
using namespace apoio_declarados;

namespace {

// The two ends are in the day/month/year text the forms' date fields take; the constant below
// spells the same days as SQL dates. Change one and the other must follow, or a report and its
// aggregate cover different periods and the comparisons fail.
const QString kDeGerado = QStringLiteral("01/01/2026"), kAteGerado = QStringLiteral("01/03/2026");
// The condition names the column through the alias v1, so each query it is appended to has to call
// vendas1 by that alias. BETWEEN takes in both ends: sales of 1 January and of 1 March count.
const QString kPeriodoGeradoSql = QStringLiteral("v1.emissao BETWEEN '2026-01-01' AND '2026-03-01'");

// Filters go by the field name of the form and the text value it would hold; with none given the
// run relies on the defaults of the declaration. Tests that check a default, such as a mark ticked
// at first, depend on leaving its name out here.
Execucao rodar(const QString& classe, const QString& de, const QString& ate, const QMap<QString, QString>& filtros = {})
{
    return rodarDeclarado(classe, de, ate, filtros);
}

// Builds the page model from a finished run, so a test can read what would be printed, text by
// text, without a printer or a preview. It runs no query of its own choosing here: the run passed
// in decides the data.
report::Documento paginas(const Execucao& e) { return paginasDeclaradas(e); }

// Every summed column of the run: footer = printed details = the independent aggregate.
void provar(const Execucao& e, const std::map<QString, QString>& independentes)
{
    // The pages are built once and each column is read from the same document, so a footer and its
    // details cannot come from two different layouts.
    const report::Documento doc = paginas(e);
    // An ASSERT in a helper that returns void leaves this helper alone, not the test that called
    // it; the test goes on with its next line after the failure is recorded.
    ASSERT_GT(doc.quantidadePaginas(), 0);
    // The map pairs a field of the report with the SQL text that works out its sum from the
    // tables. The SQL is written in the test from the rule, so an error in the report's own query
    // is not repeated on both sides.
    for (const auto& [campo, sql] : independentes) {
        const int c = colunaDe(*e.variante, campo);
        // The sums are taken from what the pages print in this column: the details added up, the
        // footer's figure, and how many group footers were checked on the way.
        const SomasImpressas s = somasDaColuna(doc, c);
        // The footer's figure is optional, since a column may have none. This stops before the two
        // lines below dereference it.
        ASSERT_TRUE(s.total) << campo.toStdString();
        // The footer is held against the printed lines first and then against the tables. The
        // first comparison finds a layout or rounding fault, the second a query that takes in or
        // leaves out the wrong rows.
        EXPECT_EQ(*s.total, s.detalhes) << campo.toStdString();
        // Both sides are Decimal and compared without a tolerance, so a difference of one cent
        // fails. The message carries the printed figure to two places beside the field's name.
        EXPECT_EQ(*s.total, decimalSQL(sql)) << campo.toStdString() << ": " << s.total->toString(2).toStdString();
    }
}

// The value of a field in the rows where another field holds a value.
QVariant valorNaLinha(const Execucao& e, const QString& chave, const QVariant& valor, const QString& campo)
{
    // Reads the run's first query alone. Variants with several queries keep the others further
    // along in dados, and this lookup does not see them.
    const auto& d = *e.dados.front();
    // Keys are compared as text, so an integer given by a test matches whatever numeric type the
    // database returns. The search stops at the first match: with a key found on several rows, the
    // value is that of the topmost one.
    for (int i = 0; i < d.quantidade(); ++i)
        if (d.valor(i, chave).toString() == valor.toString()) return d.valor(i, campo);
    // An invalid QVariant says that no row holds the key. Tests use isValid() on it to prove that
    // a sale or product was left out, which a zero value could not show.
    return {};
}

// Text with two decimals and a decimal comma, as the reports print money. A fraction of a cent
// disappears here: 56,0175 becomes 56,02. Tests about such fractions therefore compare Decimal
// values and not this text.
QString dinheiro(const QVariant& v) { return report::formatarNumero(v, QStringLiteral("#,##0.00")); }

}  // namespace

// Runs the products report once for each value of its listing filter and proves four footers
// against that listing's own rule. The rules differ in which sales count: posted ones, fiscal
// kinds without a cancellation text, and posted orders.
TEST(RelatoriosVendasTotais, ProdutosVendidosPorListagem)
{
    // The first mark takes the period and the second the listing's rule; both sit inside the
    // subquery that picks the sales. The items are then summed by sale number, without a join that
    // could repeat them.
    const QString base = QStringLiteral("FROM vendas2 x WHERE x.numero IN (SELECT v1.numero FROM vendas1 v1 WHERE %1 AND %2)");
    // The third rule also has to filter the items, outside the subquery. It closes the parenthesis
    // early, adds its condition on x, and opens "(TRUE" so that the closing parenthesis of the
    // template still has a partner. The rule stays valid SQL only together with that template.
    const std::vector<std::pair<QString, QString>> listagens{
        {QStringLiteral("0"), QStringLiteral("v1.lancado = 'S' AND (v1.xml_cancelado IS NULL OR v1.xml_cancelado = '')")},
        {QStringLiteral("1"), QStringLiteral("v1.np IN ('S', 'C', 'N') AND (v1.xml_cancelado IS NULL OR v1.xml_cancelado = '')")},
        {QStringLiteral("2"), QStringLiteral("v1.lancado = 'S' AND v1.np = 'P') AND x.devolvido = 'N' AND (TRUE")}};
    for (const auto& [listar, regra] : listagens) {
        // Both texts are filled in by one arg call, which replaces the two marks together; the
        // text put in for the first is not searched again for a mark.
        const QString de = base.arg(kPeriodoGeradoSql, regra);
        const Execucao e = rodar(QStringLiteral("TFrmRelatorioVendasDiariaProdutos"), kDeGerado, kAteGerado,
                                 {{QStringLiteral("mostrar"), QStringLiteral("P")}, {QStringLiteral("listar"), listar}});
        // A listing with no rows would prove nothing about its sums, so each of the three must
        // find sales in the generated period.
        ASSERT_FALSE(e.vazio());
        // The last column is the gross value. Since valor_total is already net of the line's
        // discount, the rule adds the discount back once: a line of 28,00 with 2,00 off counts as
        // 30,00.
        provar(e, {{QStringLiteral("valor_total"), QStringLiteral("SELECT SUM(x.valor_total) ") + de},
                   {QStringLiteral("qtd"), QStringLiteral("SELECT SUM(x.qtd) ") + de},
                   {QStringLiteral("total_desconto"), QStringLiteral("SELECT SUM(x.desconto) ") + de},
                   {QStringLiteral("valor_t_desc"), QStringLiteral("SELECT SUM(x.valor_total) + SUM(x.desconto) ") + de}});
    }
}

// Covers four reports over the same generated period: sales by day, payments by kind, the fiscal
// list with its totals per code, and the best-selling products. Each is checked from its printed
// footers.
TEST(RelatoriosVendasTotais, VendasDoDiaEPeriodo)
{
    const Execucao dia = rodar(QStringLiteral("TFrmRelatorioVendasDiariaProdutos"), kDeGerado, kAteGerado,
                               {{QStringLiteral("mostrar"), QStringLiteral("V")}, {QStringLiteral("listar"), QStringLiteral("0")}});
    // The cancelled column adds sales that were not posted, but just on days that also have a
    // posted sale in the period. The subquery on the date expresses that: a day with unposted
    // sales alone adds nothing to the expected sum.
    provar(dia, {{QStringLiteral("total"), QStringLiteral("SELECT SUM(total) FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql},
                 {QStringLiteral("cancelado"), QStringLiteral("SELECT SUM(total) FROM vendas1 WHERE lancado = 'N' AND emissao IN "
                                                              "(SELECT emissao FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql + ")"}});
    const Execucao periodo = rodar(QStringLiteral("TFrmRelatorioTotalVendasPeriodo"), kDeGerado, kAteGerado);
    // Starts with a space so that it can follow any SELECT list directly; the four payment sums
    // below share it and so cover the same sales.
    const QString lancadas = QStringLiteral(" FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql;
    // Change handed back is taken off the cash received: 100,00 paid with 20,00 of change counts
    // as 80,00. COALESCE is needed because a null on either side would make the whole difference
    // null and drop that sale from the sum.
    provar(periodo, {{QStringLiteral("dinheiro"), QStringLiteral("SELECT SUM(COALESCE(dinheiro, 0) - COALESCE(troco, 0))") + lancadas},
                     {QStringLiteral("ticket"), QStringLiteral("SELECT SUM(ticket)") + lancadas},
                     {QStringLiteral("cartao"), QStringLiteral("SELECT SUM(cartao)") + lancadas},
                     {QStringLiteral("outros"), QStringLiteral("SELECT SUM(outros)") + lancadas}});
    // the SAT list and its totals per CFOP as group footers
    const Execucao sat = rodar(QStringLiteral("TFrmRelatorioVendasSAT"), kDeGerado, kAteGerado, {{QStringLiteral("cfop"), QStringLiteral("S")}});
    const report::Documento doc = paginas(sat);
    // Called directly instead of through provar, because this report is also checked for the
    // number of its group footers.
    const SomasImpressas s = somasDaColuna(doc, colunaDe(*sat.variante, QStringLiteral("total")));
    EXPECT_EQ(s.gruposConferidos, 2);  // 5102 and 5405
    // The items are summed here, not the sales' totals, since one sale can hold items of both
    // codes and is split between the groups. Orders (np 'P') and sales with a cancellation text
    // stay out.
    EXPECT_EQ(*s.total, decimalSQL(QStringLiteral("SELECT SUM(x.valor_total) FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero "
                                                  "WHERE v1.np <> 'P' AND v1.xml_cancelado IS NULL AND ") + kPeriodoGeradoSql));
    // the best-selling list: the first ten by quantity, totals over what is listed
    const Execucao top = rodar(QStringLiteral("TFrmRelatorioProdutosMaisVendidos"), kDeGerado, kAteGerado, {{QStringLiteral("qtd"), QStringLiteral("10")}});
    // The generated sales must hold at least ten products for this to pass; with fewer, the limit
    // would not be tested.
    EXPECT_EQ(top.dados.front()->quantidade(), 10);
    // The limit is inside the subquery, so the outer sum covers the ten listed products and not
    // the whole period. A tie for the tenth place does not disturb it: whichever product is taken,
    // its quantity is the same.
    provar(top, {{QStringLiteral("qtd"), QStringLiteral("SELECT SUM(q) FROM (SELECT SUM(x.qtd) AS q FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero "
                                                        "WHERE v1.lancado = 'S' AND x.devolvido = 'N' AND x.estornado = 'N' AND ") + kPeriodoGeradoSql
                                         + QStringLiteral(" GROUP BY x.codigo_produto ORDER BY q DESC LIMIT 10) t")}});
}

// Tests the one-row summary of the period report. Its parts are checked against each other, then
// the whole against the tables, and at last the printed texts.
TEST(RelatoriosVendasTotais, ResumoSomaOTodo)
{
    // the order and fiscal totals add up to the whole: NFC-e is fiscal
    const Execucao e = rodar(QStringLiteral("TFrmRelatorioTotalVendasPeriodo"), kDeGerado, kAteGerado, {{QStringLiteral("totalizador"), QStringLiteral("S")}});
    // The summary is a single row; the reads below take row 0 without looking further.
    ASSERT_EQ(e.dados.front()->quantidade(), 1);
    // Takes the field as a Decimal and not as formatted text, so the addition below is exact to
    // the last digit.
    const auto decimal = [&](const char* c) { return e.dados.front()->valor(0, QString::fromLatin1(c)).value<Decimal>(); };
    // Catches a kind of sale counted in neither part, or in both, even when the whole itself is
    // right.
    EXPECT_EQ(decimal("total_pedido") + decimal("total_fiscal"), decimal("total"));
    EXPECT_EQ(decimal("total"), decimalSQL(QStringLiteral("SELECT SUM(total) FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql));
    const QStringList textos = paginas(e).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Total Fiscal: ")));
    // The page has to show the value of the row in the money format; the caption and the figure
    // are separate texts, so each is looked up on its own.
    EXPECT_TRUE(textos.contains(dinheiro(e.dados.front()->valor(0, QStringLiteral("total_fiscal")))));
    // "Exibir Apenas Total " counts only while "Totalizador" is ticked
    const Execucao so = rodar(QStringLiteral("TFrmRelatorioTotalVendasPeriodo"), kDeGerado, kAteGerado,
                              {{QStringLiteral("totalizador"), QStringLiteral("N")}, {QStringLiteral("apenasTotal"), QStringLiteral("S")}});
    // The two marks are set against each other on purpose: the dependent one is ticked while the
    // one it depends on is not.
    EXPECT_TRUE(so.variante->linhas.empty());
}

// Works through June's fixture sales with figures that can be checked by hand. It follows the same
// few sales through several reports, so a rule on returned, reversed, unposted or cancelled rows
// is seen in each place where it matters.
TEST(RelatoriosVendasFalhas, LinhasDaFixture)
{
    // Three days in June 2025, outside the generated period of 2026, so the expected values depend
    // on the fixture's rows and not on the generated sales.
    const QString de = QStringLiteral("10/06/2025"), ate = QStringLiteral("12/06/2025");
    // products: the fiscal listing takes NFC-e and SAT, not the cancelled coupon; the gross value
    // adds the line discount once: 28,00 + 2,00
    const Execucao fiscal = rodar(QStringLiteral("TFrmRelatorioVendasDiariaProdutos"), de, ate,
                                  {{QStringLiteral("mostrar"), QStringLiteral("P")}, {QStringLiteral("listar"), QStringLiteral("1")}});
    // The NFC-e's 50,00 and the SAT coupon's 20,00 make the 70,00. The cancelled coupon's 40,00
    // would raise it to 110,00.
    EXPECT_EQ(dinheiro(valorNaLinha(fiscal, QStringLiteral("codigo_produto"), 9001, QStringLiteral("valor_total"))), QStringLiteral("70,00"));
    const Execucao todos = rodar(QStringLiteral("TFrmRelatorioVendasDiariaProdutos"), de, ate,
                                 {{QStringLiteral("mostrar"), QStringLiteral("P")}, {QStringLiteral("listar"), QStringLiteral("2")}});
    EXPECT_EQ(dinheiro(valorNaLinha(todos, QStringLiteral("codigo_produto"), 9001, QStringLiteral("valor_total"))), QStringLiteral("28,00"));
    EXPECT_EQ(dinheiro(valorNaLinha(todos, QStringLiteral("codigo_produto"), 9001, QStringLiteral("valor_t_desc"))), QStringLiteral("30,00"));
    // Product 9002 has no row at all in this listing, rather than a row of zero, because its item
    // was returned.
    EXPECT_FALSE(valorNaLinha(todos, QStringLiteral("codigo_produto"), 9002, QStringLiteral("qtd")).isValid());  // returned
    // the summary: order 40,00 + fiscal 70,00 (NFC-e 50,00, SAT 20,00 and the cancelled 40,00 posted) = the whole
    const Execucao resumo = rodar(QStringLiteral("TFrmRelatorioTotalVendasPeriodo"), de, ate, {{QStringLiteral("totalizador"), QStringLiteral("S")}});
    EXPECT_EQ(dinheiro(resumo.dados.front()->valor(0, QStringLiteral("total_pedido"))), QStringLiteral("40,00"));
    // This summary goes by whether a sale was posted, so the cancelled coupon's 40,00 is in it:
    // 50,00 + 20,00 + 40,00. The fiscal listing above, which looks at the cancellation, gives
    // 70,00 for the same days.
    EXPECT_EQ(dinheiro(resumo.dados.front()->valor(0, QStringLiteral("total_fiscal"))), QStringLiteral("110,00"));
    EXPECT_EQ(dinheiro(resumo.dados.front()->valor(0, QStringLiteral("total"))), QStringLiteral("150,00"));
    // SAT list: NFC-e and SAT, never the cancelled coupon
    const Execucao sat = rodar(QStringLiteral("TFrmRelatorioVendasSAT"), de, ate);
    // The numbers are gathered in row order, so the comparison below checks the list's order
    // together with its contents.
    QStringList numeros;
    for (int i = 0; i < sat.dados.front()->quantidade(); ++i) numeros << sat.dados.front()->valor(i, QStringLiteral("numero")).toString();
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("900002"), QStringLiteral("900003")}));
    // best-selling: posted sales only, returned and reversed items out; profit over the product's
    // cost of today, so a new cost changes the profit of the sales already made
    const Execucao lucro = rodar(QStringLiteral("TFrmRelatorioProdutosMaisVendidos"), de, ate,
                                 {{QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("qtd"), QStringLiteral("5")}});
    // The list may hold five products but has one, so the figures read from row 0 below belong to
    // 9001.
    ASSERT_EQ(lucro.dados.front()->quantidade(), 1);  // 9001 alone: 9002 returned, 9003 reversed, 9004 never posted
    EXPECT_EQ(dinheiro(lucro.dados.front()->valor(0, QStringLiteral("custo_total"))), QStringLiteral("56,00"));  // 14 x 4,00
    // Changes the product's registered cost and leaves the sale lines as they are. If the report
    // took the cost from the lines, the next run would still give 56,00.
    executar(QStringLiteral("UPDATE produtos SET custo = 9 WHERE codigo = 9001"));
    const Execucao depois = rodar(QStringLiteral("TFrmRelatorioProdutosMaisVendidos"), de, ate,
                                  {{QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("qtd"), QStringLiteral("5")}});
    EXPECT_EQ(dinheiro(depois.dados.front()->valor(0, QStringLiteral("custo_total"))), QStringLiteral("126,00"));  // 14 x 9,00
    // The 138,00 is the value of the four counted lines of 9001: 28,00 + 50,00 + 20,00 + 40,00. It
    // does not move with the cost, so the profit falls from 82,00 to 12,00.
    EXPECT_EQ(dinheiro(depois.dados.front()->valor(0, QStringLiteral("lucro"))), QStringLiteral("12,00"));          // 138,00 - 126,00
    // a cost of a fraction of a cent is weighed whole: 14 x 4,00125 costs 56,0175, printed 56,02
    executar(QStringLiteral("UPDATE produtos SET custo = 4.00125 WHERE codigo = 9001"));
    const Execucao fracao = rodar(QStringLiteral("TFrmRelatorioProdutosMaisVendidos"), de, ate,
                                  {{QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("qtd"), QStringLiteral("5")}});
    // Compared as Decimal, because the printed 56,02 would look the same if the unit cost had been
    // rounded and then carried other hidden digits.
    EXPECT_EQ(fracao.dados.front()->valor(0, QStringLiteral("custo_total")).value<Decimal>(), Decimal::fromString(QStringLiteral("56.0175")));
    // 138,00 less 56,0175. Taking the cost already rounded to 56,02 would give 81,98.
    EXPECT_EQ(fracao.dados.front()->valor(0, QStringLiteral("lucro")).value<Decimal>(), Decimal::fromString(QStringLiteral("81.9825")));
    // Puts the cost back. The fixture's rows stay in the database from one test to the next, so a
    // later test would otherwise meet 4,00125 in place of 4,00.
    executar(QStringLiteral("UPDATE produtos SET custo = 4 WHERE codigo = 9001"));
    // by customer: the name of a quote and a semicolon is printed as it stands, the tables intact
    const Execucao cliente = rodar(QStringLiteral("TFrmRelatorioProdutosVendidosCliente"), de, ate, {{QStringLiteral("codigo"), QStringLiteral("901")}});
    // Four lines of the one customer; the returned and reversed items of 900001 and the sale that
    // was not posted are left out.
    EXPECT_EQ(cliente.dados.front()->quantidade(), 4);  // 900001's counted item, 900002, 900003, 900004
    EXPECT_TRUE(paginas(cliente).textos().contains(QStringLiteral("Cliente: ") + kMaliciosoDeclarados));
    // Counting the sales proves two things at once: the table still exists and it still has rows
    // after the customer's odd name went through the queries and onto the page.
    EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas1")), Decimal());
}

// Goes through forms that must refuse to run. For each it presses the button with something
// missing and checks that one box appears, with the right words, and that the cursor stands in the
// field to be filled in.
TEST(RelatoriosVendasFormularios, MensagensEFoco)
{
    prepararDeclarados();
    // Takes the place of real message boxes for as long as it lives, so a refusal does not stop
    // the test waiting for a click. It keeps the texts that would have been shown.
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    // One refusal: the form's class, what to fill in before the click, the text expected and the
    // object name of the field that gets the focus. The message is later read as UTF-8 because of
    // its accents; the names are plain ASCII.
    struct Caso {
        const char* classe;
        std::function<void(QWidget*)> preparar;
        const char* mensagem;
        const char* foco;
    };
    // Makes a step that writes one value in one field. The inner function copies the two pointers,
    // which is enough since they point to string literals. It returns nothing, as ASSERT_TRUE
    // requires.
    auto texto = [](const char* nome, const char* valor) {
        return [=](QWidget* f) {
            auto* e = f->findChild<QLineEdit*>(QString::fromLatin1(nome));
            ASSERT_TRUE(e) << nome;
            e->setText(QString::fromLatin1(valor));
        };
    };
    // The order of the checks shows in the first two rows: with no code the code is asked for, and
    // with one the same form goes on to the period. The last two rows each give one end of the
    // period, and the focus must go to the other end.
    const std::vector<Caso> casos{
        {"TFrmRelatorioProdutosVendidosVendedor", [](QWidget*) {}, "Codigo não informado !", "codigo"},
        {"TFrmRelatorioProdutosVendidosVendedor", texto("codigo", "1"), "Período incorreto!", "de"},
        {"TFrmRelatorioProdutosMaisVendidos", [](QWidget*) {}, "Preecha a Quantidade de Produtos!", "qtd"},
        {"TFrmRelatorioTicketMedio", texto("de", ""), "Selecione um período para continuar!", "de"},
        {"TFrmRelatorioProdutosVendidosFornecedor", texto("de", "01/06/2025"), "Período incorreto!", "ate"},
        {"TFrmRelatorioProdutosVendidosPorGrupoSubGrupo", texto("ate", "01/06/2025"), "Período não selecionado!", "de"},
    };
    for (const Caso& c : casos) {
        const Declaracao* d = Declaracoes().achar(QString::fromLatin1(c.classe));
        // The fixed day replaces today's date, so a form that fills in dates at first gives the
        // same ones whenever the test is run.
        std::unique_ptr<QWidget> f(criarFormDeclarado(*d, bancoDeclarados(), [] { return QDate(2026, 3, 1); }));
        f->show();
        // The window has to be active before the click, because QApplication::focusWidget() has
        // nothing to report while no window of the program is active.
        QApplication::setActiveWindow(f.get());
        c.preparar(f.get());
        // Cleared after the fields are filled in, so the count below belongs to the click alone.
        caixas.clear();
        // Grid forms have their own button for running the query, the others a confirm button. The
        // declaration's grade flag tells which class the form really is; the static_cast checks
        // nothing and depends on that flag.
        QPushButton* b = d->grade ? static_cast<FormGradeDeclarado*>(f.get())->consultarBotao : static_cast<FormDeclarado*>(f.get())->confirmar;
        b->click();
        // Exactly one box: a form stops at the first thing missing and does not go on to report
        // the rest.
        ASSERT_EQ(caixas.count(), 1) << c.classe;
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem)) << c.classe;
        // Guards the next line, which dereferences the focused widget to read its name.
        ASSERT_TRUE(QApplication::focusWidget()) << c.classe;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco)) << c.classe;
        // When the environment variable holds a folder, a picture of each form is saved there
        // under its class name. Without it no file is written, and the checks are the same either
        // way.
        if (!qEnvironmentVariableIsEmpty("QVR_CAPTURAS"))
            f->grab().save(qEnvironmentVariable("QVR_CAPTURAS") + QStringLiteral("/%1.png").arg(QString::fromLatin1(c.classe)));
    }
    // a typed code no seller has: cleared, "TODOS", the report's own wording
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioProdutosVendidosVendedor"));
    // Made without a fixed day, as the part that follows looks at the code field and not at dates.
    std::unique_ptr<QWidget> f(criarFormDeclarado(*d, bancoDeclarados()));
    f->show();
    QApplication::setActiveWindow(f.get());
    auto* codigo = f->findChild<QLineEdit*>(QStringLiteral("codigo"));
    // The lookup under test happens on leaving the field, so the field must have the focus first;
    // otherwise the Tab below would leave nothing.
    codigo->setFocus();
    caixas.clear();
    // Sent key by key, since setText would go round the field's filter for typed characters. The x
    // is dropped and 999 remains.
    QTest::keyClicks(codigo, QStringLiteral("9x99"));
    EXPECT_EQ(codigo->text(), QStringLiteral("999"));  // letters never enter a code
    // Leaving the field starts the lookup of the code among the sellers, which finds none.
    QTest::keyClick(codigo, Qt::Key_Tab);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não Encontrado!"));
    // The refused code is wiped, so a report run next does not use a code that no seller has.
    EXPECT_TRUE(codigo->text().isEmpty());
}

// Confirmar by its letter with the focus still in a code the clerk typed: the code is checked first,
// as leaving it does, and a code no seller has is told alone ("Período incorreto!" never comes first
// with the code's warning over it) and the report does not run on it; a known code goes on to the
// period's check. The real boxes, read in the order they show.
TEST(RelatoriosVendasFormularios, ConfirmarPelaLetraConfereOCodigoDigitadoAntes)
{
    prepararDeclarados();
    report::HostSaidaRoteiro saida;
    // In each row: the code typed, the start date, the boxes expected in order, the field left
    // with the focus, and how many reports were shown. An unknown code gives the same single
    // warning with or without a period; 901 reaches the period check, and with a date the report
    // runs.
    const struct {
        const char* codigo;
        const char* de;
        const char* vistas;
        const char* foco;
        size_t relatorios;
    } casos[] = {
        {"999", "", "Código não Encontrado!", "codigo", 0},
        {"999", "01/06/2025", "Código não Encontrado!", "codigo", 0},
        {"901", "", "Período incorreto!", "de", 0},
        {"901", "01/06/2025", "", "", 1},
    };
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioProdutosVendidosVendedor"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.de);
        // The recorder is shared by the four rows, so its list is emptied for each; otherwise the
        // count of reports would carry over from the row before.
        saida.visualizados.clear();
        std::unique_ptr<QWidget> f(criarFormDeclarado(*d, bancoDeclarados(), [] { return QDate(2026, 3, 1); }));
        f->show();
        QApplication::setActiveWindow(f.get());
        // Waits until the window system has really made the window active. The keys below are sent
        // to the window and need it to be ready to receive them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->findChild<QLineEdit*>(QStringLiteral("de"))->setText(QString::fromLatin1(c.de));
        // The end date is filled in for each row, which leaves the start date as the only part of
        // the period that can be missing.
        f->findChild<QLineEdit*>(QStringLiteral("ate"))->setText(QStringLiteral("31/12/2026"));
        auto* codigo = f->findChild<QLineEdit*>(QStringLiteral("codigo"));
        // Given the focus after the dates are set, so the typed code lands here and the field is
        // still being edited when the confirm letter comes.
        codigo->setFocus();
        // Made anew for each row, so its list of seen boxes starts empty. It has to exist before
        // the typing starts, since the boxes open during it.
        qvrtest::CaixasVistas caixas;
        // The script types the code and then Alt+C, with no Tab between them. That is the case
        // under test: the button's letter arrives while the code has not yet been checked by
        // leaving its field.
        qvrtest::Balconista balconista(f->windowHandle(), QString::fromLatin1(c.codigo) + QStringLiteral(" Alt+C ~200"));
        ASSERT_TRUE(balconista.Digitar());
        EXPECT_TRUE(caixas.Respondidas());
        // Joining the texts with a bar puts the number, the wording and the order of the boxes in
        // one comparison. A second box after the first would show up as extra text behind a bar.
        EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), c.vistas);
        // No box opened on top of another. The joined texts above cannot show that, because they
        // give the order and not whether the first was closed in time.
        EXPECT_EQ(caixas.sobrepostas, 0);
        EXPECT_EQ(saida.visualizados.size(), c.relatorios);
        // The last row leaves the focus name empty: the report ran, and no field has to be given
        // back to the user.
        if (*c.foco) {
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.foco);
        }
    }
}

// Runs the average-ticket grid for one fixture day, prints it, and then asks for a day without
// sales. One recorder of boxes serves the whole test, so its count also shows that the first two
// steps raised none.
TEST(RelatoriosVendasFormularios, TicketMedioNaGradeEImpressao)
{
    prepararDeclarados();
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioTicketMedio"));
    std::unique_ptr<QWidget> w(criarFormDeclarado(*d, bancoDeclarados()));
    // The declaration's form is a grid form, and the cast gives access to its date fields, model
    // and buttons. It must stay in step with the class named two lines above.
    auto* f = static_cast<FormGradeDeclarado*>(w.get());
    f->de->setText(QStringLiteral("01/07/2025"));
    f->ate->setText(QStringLiteral("01/07/2025"));
    f->consultarBotao->click();
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(f->modelo().rowCount(), 3);  // the unposted 1000,00 is not a sale
    // Three sales of 10,00, 20,00 and 30,00 average 20,00. With the unposted 1000,00 counted in,
    // the average would be 265,00. The trailing space belongs to the expected text.
    EXPECT_EQ(f->modelo().rodape(4), QStringLiteral("Média: 20,00 "));
    f->imprimirBotao->click();
    // One document reached the preview, and its title is then looked for among its texts. The
    // number of pages and the rows are not checked here.
    ASSERT_EQ(saida.visualizados.size(), 1u);
    EXPECT_TRUE(saida.visualizados.front().textos().contains(QStringLiteral("Relatório de Ticket Médio")));
    // a period without a sale
    f->de->setText(QStringLiteral("01/01/2020"));
    f->ate->setText(QStringLiteral("01/01/2020"));
    f->consultarBotao->click();
    // The first box of the whole test, so the count of one also covers the earlier query and the
    // printing.
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não foi encontrado nenhum registro de venda nesse periodo!"));
}

// "Excel" of a grid: the rows as shown with the amounts as numbers, then the question before the
// file is opened.
TEST(RelatoriosVendasFormularios, TicketMedioNoExcelComValoresNumericos)
{
    prepararDeclarados();
    // Stands in for the desktop: it answers the save dialog with a path fixed in advance and
    // records the files it is asked to open, instead of starting a spreadsheet program.
    struct AreaExcel : Area {
        QString salvarComo(const QString&, const QString&, const QString&) override { return arquivo; }
        void abrir(const QString& a) override { abertos << a; }
        QString arquivo;
        QStringList abertos;
    } area;
    // The folder and what is written in it are removed when this object goes out of scope at the
    // end of the test.
    QTemporaryDir dir;
    // Given without an extension. The file is read further down with ".xlsx" added, so the export
    // is expected to complete the name itself.
    area.arquivo = dir.filePath(QStringLiteral("ticket"));
    // Installs the address of a local object for the whole program. It is taken out again below,
    // before the object ends, so that later tests do not use it.
    setAreaTrabalho(&area);
    platform::ScriptedMessageBox caixas;
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioTicketMedio"));
    std::unique_ptr<QWidget> w(criarFormDeclarado(*d, bancoDeclarados()));
    auto* f = static_cast<FormGradeDeclarado*>(w.get());
    f->de->setText(QStringLiteral("01/07/2025"));
    f->ate->setText(QStringLiteral("01/07/2025"));
    f->consultarBotao->click();
    ASSERT_EQ(f->modelo().rowCount(), 3);
    // The list of opened files is never emptied, so the order matters: answering no comes first
    // and must leave it empty, then yes adds one. The second round writes to the same path again.
    for (const bool abrir : {false, true}) {
        caixas.clear();
        // The answer is set before the click, because the question is asked and answered while the
        // click is being handled.
        caixas.answer(abrir);
        f->excelBotao->click();
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo gerado com sucesso, deseja abrir?"));
        EXPECT_EQ(area.abertos.size(), abrir ? 1 : 0);
    }
    setAreaTrabalho(nullptr);
    const QString arq = area.arquivo + QStringLiteral(".xlsx");
    // An .xlsx file is a zip archive with one XML part per sheet, so the test can look at the
    // cells without a spreadsheet library.
    const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    // the value column (E) holds numbers: 10, 20 and 30
    for (const char* celula : {"E2", "E3", "E4"}) {
        // Matches the opening tag of one cell. In this format the attribute t="s" marks a shared
        // text, and a number is written without it, so the tag alone tells whether a spreadsheet
        // could add the cell up.
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>").arg(QLatin1String(celula)));
        const auto m = re.match(folha);
        ASSERT_TRUE(m.hasMatch()) << celula;
        EXPECT_FALSE(m.captured(0).contains(QStringLiteral("t=\"s\""))) << celula << ' ' << m.captured(0).toStdString();
    }
    // Both spellings are the same number in the sheet's XML, and either is accepted. The cell's
    // value is looked for in the whole sheet, not tied to E2.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>10</v>")) || folha.contains(QStringLiteral("<v>10.0</v>"))) << folha.toStdString();
    // the sale number (A), the day (B, the workbook's day 45839 = 01/07/2025) and the seller's code (C)
    // are numbers too, not text
    for (const char* celula : {"A2", "B2", "C2", "A4", "C4"}) {
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>").arg(QLatin1String(celula)));
        const auto m = re.match(folha);
        ASSERT_TRUE(m.hasMatch()) << celula;
        EXPECT_FALSE(m.captured(0).contains(QStringLiteral("t=\"s\""))) << celula << ' ' << m.captured(0).toStdString();
    }
    // Checks cell and value together: day 45839 is 1 July 2025, counting from the workbook's usual
    // 1900 start, where 1 January 2025 is 45658 and 181 days follow.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<c r=\"B2\"[^>]*><v>45839</v>")).match(folha).hasMatch()) << folha.toStdString();
    // A day stored as a number looks like 45839 unless the cell has a date format, so the style
    // sheet must hold one.
    EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("dd/mm/yyyy")));
    // Texts are not written in the cells but in a shared list, which is where the column's caption
    // has to be looked for.
    EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("Valor da Venda")));
}

// In the main window every grid report fills the work area: at 1366x768 Ticket Médio's footer
// and its buttons lie inside what the area shows.
TEST(RelatoriosVendasFormularios, GradesAbremMaximizadasNaJanelaPrincipal)
{
    // Opens each grid report in a main window of 1366x768 and compares its place with the area's
    // viewport. For the average ticket it also runs a query and checks that the footer and buttons
    // can be seen.
    prepararDeclarados();
    platform::ScriptedMessageBox caixas;
    QMainWindow janela;
    janela.resize(1366, 768);
    // The window owns the area through Qt's parent relation, so it needs no delete of its own.
    auto* area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    janela.show();
    QApplication::processEvents();
    // Counts the grids visited. The check at the end demands three or more, so a list of
    // declarations without grids cannot pass by doing nothing.
    int grades = 0;
    for (const Declaracao* d : Declaracoes().todas()) {
        if (!d->grade) continue;
        SCOPED_TRACE(d->classe.toStdString());
        ++grades;
        // Not held in a unique_ptr as in the other tests: the widget goes into the area's window
        // and is told to delete itself when it closes. A second owner here would delete it twice.
        QWidget* w = criarFormDeclarado(*d, bancoDeclarados());
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(area, w);
        // Lets Qt carry out the pending maximize and layout events. Sizes read before that could
        // be those from before the window was placed.
        QApplication::processEvents();
        EXPECT_TRUE(sub->isMaximized());
        const QRect visivel = area->viewport()->rect();
        // The geometry must equal the whole viewport, which leaves no strip of the area uncovered
        // on any side.
        EXPECT_EQ(sub->geometry(), visivel);
        auto* f = static_cast<FormGradeDeclarado*>(w);
        if (d->classe == QLatin1String("TFrmRelatorioTicketMedio")) {
            f->de->setText(QStringLiteral("01/07/2025"));
            f->ate->setText(QStringLiteral("01/07/2025"));
            // The query is run so that the grid and the footer have their contents when they are
            // measured; an empty footer would not show whether its columns fit.
            f->consultarBotao->click();
            QApplication::processEvents();
            const std::vector<QWidget*> partes{f->rodape, f->excelBotao, f->imprimirBotao, f->grade};
            for (QWidget* parte : partes) {
                // Each part's position is relative to its own parent, so it is translated into the
                // viewport's coordinates before the two rectangles are compared.
                const QRect noArea(parte->mapTo(area->viewport(), QPoint(0, 0)), parte->size());
                EXPECT_TRUE(parte->isVisible());
                // The whole rectangle must lie inside, not just touch it. On failure the part's
                // name, position and size are printed, enough to see which side it sticks out of.
                EXPECT_TRUE(visivel.contains(noArea)) << parte->objectName().toStdString() << ' ' << noArea.x() << ','
                                                      << noArea.y() << ' ' << noArea.width() << 'x' << noArea.height();
            }
            // the footer's summary is not cut: its last column ends inside the footer
            const int ultima = f->rodape->model()->columnCount() - 1;
            // The last column's left edge plus its width gives where the footer's contents end.
            // Past the viewport's width the figure would be cut or need scrolling.
            EXPECT_LE(f->rodape->columnViewportPosition(ultima) + f->rodape->columnWidth(ultima), f->rodape->viewport()->width());
            if (!qEnvironmentVariableIsEmpty("QVR_CAPTURAS"))
                janela.grab().save(qEnvironmentVariable("QVR_CAPTURAS") + QStringLiteral("/TFrmRelatorioTicketMedio-1366x768.png"));
        }
        // Closed before the next report opens, so each one is measured alone in the area.
        sub->close();
        QApplication::processEvents();
    }
    EXPECT_GE(grades, 3);
}

// Proves the product curve on the generated sales: which products are listed, their order, their
// shares and their totals. Then the sellers' curve is proven from its footers.
TEST(RelatoriosVendasCurva, ParticipacoesETotais)
{
    // the product curve over the generated sales: every active product, its total, shares of 100
    const Execucao e = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), kDeGerado, kAteGerado, {{QStringLiteral("opcoes"), QStringLiteral("1")}});
    const auto& d = *e.dados.front();
    // One row for each active product, so products without a sale in the period must be listed
    // too. A query starting from the sales would leave them out and fail here.
    EXPECT_EQ(Decimal::fromInt(d.quantidade()), decimalSQL(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE ativo")));
    // Both start from zero and gather the values of the rows, not those of a printed footer.
    Decimal total, partes;
    for (int i = 0; i < d.quantidade(); ++i) {
        total += d.valor(i, QStringLiteral("total")).value<Decimal>();
        partes += d.valor(i, QStringLiteral("participacao")).value<Decimal>();
        // The first row has none before it to compare with. From the second on, a share may equal
        // the one above but not exceed it, which is the falling order a curve needs.
        if (i) {
            EXPECT_LE(d.valor(i, QStringLiteral("participacao")).value<Decimal>(), d.valor(i - 1, QStringLiteral("participacao")).value<Decimal>());
        }
    }
    // Returned and reversed items stay out of the curve, as do sales that were not posted.
    EXPECT_EQ(total, decimalSQL(QStringLiteral("SELECT SUM(x.valor_total) FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero "
                                               "WHERE v1.lancado = 'S' AND x.devolvido = 'N' AND x.estornado = 'N' AND ") + kPeriodoGeradoSql));
    // Each share is a rounded percentage, so their sum can miss 100 by a little. Half a point
    // either way is allowed, far less than a missing product of any weight would take away.
    EXPECT_GE(partes, Decimal::fromString(QStringLiteral("99.5")));
    EXPECT_LE(partes, Decimal::fromString(QStringLiteral("100.5")));
    // The quantity is rounded to two places for each product and then added, as the printed lines
    // are. Rounding the grand total once could differ from the footer.
    provar(e, {{QStringLiteral("qtd_vendida"), QStringLiteral("SELECT SUM(ROUND(q, 2)) FROM (SELECT SUM(x.qtd) AS q FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero "
                                                              "WHERE v1.lancado = 'S' AND x.devolvido = 'N' AND x.estornado = 'N' AND ") + kPeriodoGeradoSql
                                                   + QStringLiteral(" GROUP BY x.codigo_produto) t")}});
    // the sellers' curve: what each received, its sums
    const Execucao v = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), kDeGerado, kAteGerado, {{QStringLiteral("opcoes"), QStringLiteral("3")}});
    // What a seller received is cash, both kinds of cheque and card, less the change. Each part
    // has its own COALESCE, since one null would otherwise wipe out the whole sale. The count of
    // sales must agree over the same period.
    provar(v, {{QStringLiteral("total_vendas"), QStringLiteral("SELECT SUM(COALESCE(dinheiro, 0) + COALESCE(cheque_bom, 0) + COALESCE(cheque_pre, 0) + "
                                                               "COALESCE(cartao, 0) - COALESCE(troco, 0)) FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql},
               {QStringLiteral("vendas"), QStringLiteral("SELECT COUNT(*) FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql}});
}

TEST(RelatoriosVendasCurva, LinhasDaFixture)
{
    // One day serves all the fixture curves below, so the same few sales are seen by customer, by
    // payment and by product.
    const QString dia = QStringLiteral("01/08/2025");
    // one customer under two names is one row, by its code
    const Execucao clientes = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), dia, dia, {{QStringLiteral("opcoes"), QStringLiteral("0")}});
    // Grouping by name would give two rows here, each with part of the 100,00.
    ASSERT_EQ(clientes.dados.front()->quantidade(), 1);
    EXPECT_EQ(dinheiro(clientes.dados.front()->valor(0, QStringLiteral("total_vendas"))), QStringLiteral("100,00"));
    EXPECT_EQ(clientes.dados.front()->valor(0, QStringLiteral("quantidade_vendas")).toInt(), 2);
    // The one customer holds the whole, so its share is 100,00. With two rows the share would have
    // been split.
    EXPECT_EQ(dinheiro(clientes.dados.front()->valor(0, QStringLiteral("representacao"))), QStringLiteral("100,00"));
    // a receipt with an empty cheque column still counts its cash
    const Execucao pagamentos = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), dia, dia, {{QStringLiteral("opcoes"), QStringLiteral("5")}});
    EXPECT_EQ(dinheiro(valorNaLinha(pagamentos, QStringLiteral("codigo_cliente"), 902, QStringLiteral("total_vendas"))), QStringLiteral("30,00"));
    // a line of quantity 0 averages 0
    const Execucao produtos = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), dia, dia, {{QStringLiteral("opcoes"), QStringLiteral("1")}});
    // The average is value divided by quantity. With a quantity of 0 the report must give 0,00
    // rather than fail on the division or leave the cell empty.
    EXPECT_EQ(dinheiro(valorNaLinha(produtos, QStringLiteral("codigo"), 9002, QStringLiteral("media_valor_un"))), QStringLiteral("0,00"));
    EXPECT_EQ(dinheiro(valorNaLinha(produtos, QStringLiteral("codigo"), 9001, QStringLiteral("participacao"))), QStringLiteral("60,00"));
    // the exclusions: the walk-in consumer and code zero out while ticked
    const Execucao semExclusao = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), kDeGerado, kAteGerado,
                                       {{QStringLiteral("opcoes"), QStringLiteral("0")}, {QStringLiteral("cliConsumidor"), QStringLiteral("N")}});
    // Differs from the run above in one filter alone: the mark is left at its default, which is
    // ticked. The pair shows that customer 1 has sales in the period and that the mark is what
    // removes it.
    const Execucao comExclusao = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), kDeGerado, kAteGerado, {{QStringLiteral("opcoes"), QStringLiteral("0")}});
    EXPECT_TRUE(valorNaLinha(semExclusao, QStringLiteral("codigo_cliente"), 1, QStringLiteral("total_vendas")).isValid());
    EXPECT_FALSE(valorNaLinha(comExclusao, QStringLiteral("codigo_cliente"), 1, QStringLiteral("total_vendas")).isValid());
    // a period without sales: the curve's message; no curve chosen: nothing runs
    const Execucao vazio = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), QStringLiteral("01/01/2020"), QStringLiteral("01/01/2020"),
                                 {{QStringLiteral("opcoes"), QStringLiteral("1")}});
    // The run exists but has no rows, and the message to show is carried by the chosen variant.
    // This differs from the case below, where no variant is chosen at all.
    EXPECT_TRUE(vazio.vazio());
    EXPECT_EQ(vazio.variante->mensagemSemRegistros, QStringLiteral("Não há registros  nesse periodo !"));
    // With no curve chosen there is no variant to run, so the pointer is null. A caller has to
    // look at it before it asks for columns or messages.
    EXPECT_FALSE(rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), dia, dia).variante);
}

// The services' profit curve: a service's cost is per unit, as the products' is, so a service sold
// twice costs twice its unit cost.
TEST(RelatoriosVendasCurva, LucroDosServicosPelaQuantidade)
{
    // A day of its own, so the two services below are the only ones whose shares have to add up.
    const QDate dia(2025, 9, 15);
    executar(QStringLiteral("INSERT INTO servicos (codigo, nome, custo) VALUES (9801, 'FIXTURE CURVA SERVICO', 10), "
                            "(9802, 'FIXTURE CURVA SERVICO 2', 4)"));
    // The sale's 80,00 is the sum of its two service lines, 50,00 and 30,00.
    inserirVenda(900801, dia, "P", "S", "80.00");
    // The line keeps the unit cost beside the quantity: 10 with 2 units, and 4 with 3. A report
    // that took the cost as the line's whole cost would give profits of 40,00 and 26,00.
    executar(QStringLiteral("INSERT INTO vendas6 (numero, codigo_servico, servico, valor, custo, qtd, valor_total) VALUES "
                            "(900801, 9801, 'FIXTURE CURVA SERVICO', 25, 10, 2, 50), (900801, 9802, 'FIXTURE CURVA SERVICO 2', 10, 4, 3, 30)"));
    // The filter takes the day as text, so it is written out from the same date that was used for
    // the sale.
    const QString d = dia.toString(QStringLiteral("dd/MM/yyyy"));
    const Execucao e = rodar(QStringLiteral("TFrmRelatorioCurvaAbc"), d, d, {{QStringLiteral("opcoes"), QStringLiteral("6")}});
    ASSERT_FALSE(e.vazio());
    // 50,00 less 2 x 10,00 and 30,00 less 3 x 4,00: 30,00 and 18,00 of 48,00
    EXPECT_EQ(dinheiro(valorNaLinha(e, QStringLiteral("codigo"), 9801, QStringLiteral("lucro_total"))), QStringLiteral("30,00"));
    EXPECT_EQ(dinheiro(valorNaLinha(e, QStringLiteral("codigo"), 9802, QStringLiteral("lucro_total"))), QStringLiteral("18,00"));
    // 30,00 of the 48,00 in all is 0,625, or 62,50. The shares are of the profit and not of the
    // sales: 50,00 of 80,00 would also give 62,50, and so would 30,00 and 37,50 for the other.
    EXPECT_EQ(dinheiro(valorNaLinha(e, QStringLiteral("codigo"), 9801, QStringLiteral("participacao"))), QStringLiteral("62,50"));
    EXPECT_EQ(dinheiro(valorNaLinha(e, QStringLiteral("codigo"), 9802, QStringLiteral("participacao"))), QStringLiteral("37,50"));
}

// The two exclusion marks sit in the box "Não aparecer no Relatório": without its caption "Clientes
// Consumidor" ticked read as "show the consumer" while it leaves customer 1 out.
TEST(RelatoriosVendasCurva, MarcasNaCaixaNaoAparecer)
{
    // Looks at the form's structure and not at a report: where the two marks sit, under which
    // caption, and in what state they start.
    prepararDeclarados();
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioCurvaAbc"));
    std::unique_ptr<QWidget> f(criarFormDeclarado(*d, bancoDeclarados()));
    // Remembers the box of the first mark, so that the second can be compared with it.
    QGroupBox* caixa = nullptr;
    for (const char* nome : {"cliZero", "cliConsumidor"}) {
        auto* marca = f->findChild<QCheckBox*>(QString::fromLatin1(nome));
        ASSERT_TRUE(marca) << nome;
        // Ticked at first. Runs that leave these filters out depend on this, since the default is
        // what excludes the consumer.
        EXPECT_TRUE(marca->isChecked()) << nome;
        // The box has to be the mark's direct parent. For a mark placed anywhere else the cast
        // gives null and the next line stops the test before the title is read.
        auto* dono = qobject_cast<QGroupBox*>(marca->parentWidget());
        ASSERT_TRUE(dono) << nome;
        EXPECT_EQ(dono->title(), QStringLiteral("Não aparecer no Relatório")) << nome;
        // On the first round there is nothing to compare with yet. On the second the two marks
        // must share one box, not two boxes with the same caption.
        if (caixa) {
            EXPECT_EQ(dono, caixa) << "as duas marcas numa caixa só";
        }
        caixa = dono;
    }
    if (!qEnvironmentVariableIsEmpty("QVR_CAPTURAS"))
        f->grab().save(qEnvironmentVariable("QVR_CAPTURAS") + QStringLiteral("/TFrmRelatorioCurvaAbc.png"));
}

// Checks that the curve works on two connections at once and leaves a table of the user alone,
// then goes through the form's date refusals and a successful run.
TEST(RelatoriosVendasCurva, DuasConexoesETabelaReal)
{
    prepararDeclarados();
    // a real table of that name is the user's: the curve never touches it
    executar(QStringLiteral("CREATE TABLE frmrelatoriocurvaabc (x int)"));
    // The 7 is a marker. If the curve emptied, filled or replaced a table of that name, reading it
    // back below would not give 7.
    executar(QStringLiteral("INSERT INTO frmrelatoriocurvaabc VALUES (7)"));
    // A second connection to the database, used while the results of the first are still held.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("declarados_outra"));
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioCurvaAbc"));
    // Starts from the declaration's defaults and then sets the period and the curve, as the form
    // would. The same object is used twice with another curve the second time.
    ValoresFiltros v = valoresPadrao(*d, QDate(2026, 3, 1));
    v.de = kDeGerado;
    v.ate = kAteGerado;
    v.valores[QStringLiteral("opcoes")] = QStringLiteral("0");
    const Execucao a = executarDeclaracao(*d, bancoDeclarados(), v);
    v.valores[QStringLiteral("opcoes")] = QStringLiteral("4");
    // Runs while the first result is still alive, so anything the curve would create under a
    // shared name on both connections would collide here.
    const Execucao b = executarDeclaracao(*d, outra, v);
    EXPECT_FALSE(a.vazio());
    EXPECT_FALSE(b.vazio());
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT x FROM frmrelatoriocurvaabc")), Decimal::fromInt(7));
    // Removed before the form is opened and before other tests run, since the table was made
    // outside a transaction and would stay.
    executar(QStringLiteral("DROP TABLE frmrelatoriocurvaabc"));
    // the form: the curve's date messages, Confirmar enabled again after the run
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    std::unique_ptr<QWidget> w(criarFormDeclarado(*d, bancoDeclarados(), [] { return QDate(2026, 3, 1); }));
    // This report has a confirm button and no grid, so the form is the plain declared form.
    auto* f = static_cast<FormDeclarado*>(w.get());
    f->show();
    QApplication::setActiveWindow(f);
    // The end is set a day before the start, so both dates are valid by themselves and only their
    // order is refused.
    f->ate->setText(QStringLiteral("01/01/2026"));
    f->de->setText(QStringLiteral("02/01/2026"));
    f->confirmar->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Periodo nvalido !"));
    EXPECT_EQ(QApplication::focusWidget(), f->de);
    // Now the end date is missing. Its refusal is a different one from the reversed period, and
    // the focus goes to the other field.
    f->ate->clear();
    f->confirmar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Data Final nvalida !"));
    EXPECT_EQ(QApplication::focusWidget(), f->ate);
    f->de->setText(kDeGerado);
    f->ate->setText(kAteGerado);
    // The button's id in the group is the value of the option: id 3 is the sellers' curve, as "3"
    // is in the filters of the runs above.
    f->findChild<QButtonGroup*>(QStringLiteral("opcoes"))->button(3)->setChecked(true);
    caixas.clear();
    f->confirmar->click();
    EXPECT_EQ(caixas.count(), 0);
    ASSERT_EQ(saida.visualizados.size(), 1u);
    EXPECT_TRUE(saida.visualizados.front().textos().contains(QStringLiteral("Curva Abc Vendedores")));
    // The button must be usable again after the run, or a second report would need the form to be
    // opened anew.
    EXPECT_TRUE(f->confirmar->isEnabled());
}

namespace {

// A menu whose caption for the mechanic is the electrician's. The ampersand marks the menu's
// shortcut letter; the titles checked later show the word without it.
class MenuEletricista : public MenuRelatorios {
public:
    QString legendaMecanico() const override { return QStringLiteral("E&letricista"); }
};

void prepararOficina()
{
    prepararDeclarados();
    // The rows are inserted once in the life of the program and stay for the tests after it. Each
    // workshop test calls this function, so whichever runs first does the work and a second insert
    // cannot hit an existing code.
    static bool feito = false;
    if (feito) return;
    feito = true;
    const QDate dia(2025, 9, 1);
    executar(QStringLiteral("INSERT INTO mecanico (codigo, nome, comissao) VALUES (901, 'FIXTURE MEC', 10), (902, 'FIXTURE MEC 2', 20)"));
    // two equal posted sales and an unposted one, a mechanic of 10 %
    for (const int n : {900031, 900033}) inserirVenda(n, dia, "P", "S", "250.00");
    // Same day, mechanic and total as the posted pair, differing in the posting alone. If it were
    // counted the commissions would be 75,00 in place of 50,00.
    inserirVenda(900032, dia, "P", "N", "250.00");
    executar(QStringLiteral("UPDATE vendas1 SET codigo_mecanico = 901, nome_mecanico = 'FIXTURE MEC' WHERE numero IN (900031, 900032, 900033)"));
    // Just one of the sales gets the order's number, so the reports on orders have one order that
    // was sold.
    executar(QStringLiteral("UPDATE vendas1 SET documento = 9901 WHERE numero = 900031"));
    // an order with one service of 100,00 and two mechanics; two orders of which one was sold
    executar(QStringLiteral("INSERT INTO os1 (numero, emissao) VALUES (9901, :d)"), {{":d", dia}});
    // The order has one service of 100,00 and, below, two mechanics at 10 and 20 %. A commission
    // that mixed up the rates, or joined each rate to both, would not give 10,00 and 20,00.
    executar(QStringLiteral("INSERT INTO os3 (numero, valor_total) VALUES (9901, 100)"));
    executar(QStringLiteral("INSERT INTO osmec (numero, codigo_mecanico, nome_mecanico, comissao) VALUES "
                            "(9901, 901, 'FIXTURE MEC', 10), (9901, 902, 'FIXTURE MEC 2', 20)"));
    // Order 9901 carries the number written in the sale's documento, and 9902 appears in no sale.
    // The list of unsold orders has to tell them apart by that.
    executar(QStringLiteral("INSERT INTO os (codigo, emissao, nome_cliente, valor_nota) VALUES (9901, :d, 'VENDIDA', 10), (9902, :d, 'NAO VENDIDA', 20)"),
             {{":d", dia}});
    // services of a posted sale, one of quantity 0; a product of an order without group
    executar(QStringLiteral("INSERT INTO servicos (codigo, nome, custo) VALUES (801, 'FIXTURE SERVICO ZERO', 1), (802, 'FIXTURE SERVICO', 5)"));
    // A service with quantity 0 and value 0 beside a normal one of 2 x 25,00. It tests the lists
    // where a zero line is shown and those where it is left out.
    executar(QStringLiteral("INSERT INTO vendas6 (numero, codigo_servico, servico, valor, custo, qtd, valor_total) VALUES "
                            "(900031, 801, 'FIXTURE SERVICO ZERO', 10, 1, 0, 0), (900031, 802, 'FIXTURE SERVICO', 25, 5, 2, 50)"));
    // Quantity 3 at 10,00 for a product that has no group at this point; its total is worked out
    // by the report, as none is stored here.
    executar(QStringLiteral("INSERT INTO os2 (numero, codigo_produto, qtd, valor_un_vista) VALUES (9901, 9001, 3, 10)"));
}

}  // namespace

// Takes the workshop rows through commissions per sale, commissions per service, sales by mechanic
// and unsold orders, and ends with the wording of the form when the menu speaks of electricians.
TEST(RelatoriosOficina, ComissoesEOrdens)
{
    prepararOficina();
    const QString dia = QStringLiteral("01/09/2025");
    // per sale: posted sales only, each once: 10 % of 250,00 is 25,00
    const Execucao venda = rodar(QStringLiteral("TFrmRelatoriomMecanicos"), dia, dia,
                                 {{QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("mecanico"), QStringLiteral("901")}});
    // Two rows and not three: 900032 was not posted. They also must not be merged, though both
    // sales have the same day, mechanic and total.
    ASSERT_EQ(venda.dados.front()->quantidade(), 2);
    EXPECT_EQ(dinheiro(venda.dados.front()->valor(0, QStringLiteral("tempcomissao"))), QStringLiteral("25,00"));
    const SomasImpressas s = somasDaColuna(paginas(venda), colunaDe(*venda.variante, QStringLiteral("tempcomissao")));
    // Two commissions of 25,00, read from the printed footer.
    EXPECT_EQ(*s.total, Decimal::fromInt(50));
    // per service of an order: one line per mechanic, each with its own share
    const Execucao os = rodar(QStringLiteral("TFrmRelatoriomMecanicos"), dia, dia, {{QStringLiteral("tipo"), QStringLiteral("2")}});
    ASSERT_EQ(os.dados.front()->quantidade(), 2);
    // The second mechanic's rate is 20 % of the service's 100,00. With the first one's rate it
    // would be 10,00.
    EXPECT_EQ(dinheiro(valorNaLinha(os, QStringLiteral("codigo_mecanico"), 902, QStringLiteral("valor_comissao"))), QStringLiteral("20,00"));
    // sold: the order's sale was never linked, so nothing
    const Execucao vinculada = rodar(QStringLiteral("TFrmRelatoriomMecanicos"), dia, dia,
                                     {{QStringLiteral("tipo"), QStringLiteral("2")}, {QStringLiteral("vinculada"), QStringLiteral("S")}});
    EXPECT_TRUE(vinculada.vazio());
    // sales per mechanic: the group footer is proven against its details
    const Execucao porMecanico = rodar(QStringLiteral("TFrmRelatorioVendaMecanico"), kDeGerado, kAteGerado);
    const SomasImpressas g = somasDaColuna(paginas(porMecanico), colunaDe(*porMecanico.variante, QStringLiteral("total")));
    // Makes sure that group footers were really found and compared; a report without them would
    // leave this at 0 and the total alone would not show it.
    EXPECT_GT(g.gruposConferidos, 0);
    EXPECT_EQ(*g.total, decimalSQL(QStringLiteral("SELECT SUM(total) FROM vendas1 v1 WHERE lancado = 'S' AND ") + kPeriodoGeradoSql));
    // orders never sold: by NOT EXISTS, also with no sale at all in the database
    const Execucao naoVendidas = rodar(QStringLiteral("TFrmRelatorioO_S_Vendas"), dia, dia);
    ASSERT_EQ(naoVendidas.dados.front()->quantidade(), 1);
    EXPECT_EQ(naoVendidas.dados.front()->valor(0, QStringLiteral("codigo")).toInt(), 9902);
    QSqlDatabase db = bancoDeclarados();
    // The deletion below is for one run only. The transaction has to be on the connection the
    // reports use, so that the report sees the empty tables and the rollback brings the rows back.
    ASSERT_TRUE(db.transaction());
    // The items go before the sales they belong to. Both tables are emptied, so the next report
    // meets a database with no sale whatever.
    executar(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1"));
    const Execucao semVendas = rodar(QStringLiteral("TFrmRelatorioO_S_Vendas"), dia, dia);
    // Undone right after the run and before the check, so a failing check cannot leave the later
    // tests without sales.
    db.rollback();
    // With no sale left, both orders count as unsold.
    EXPECT_EQ(semVendas.dados.front()->quantidade(), 2);
    // the workers' words follow the main menu's entry
    MenuEletricista eletricista;
    // The menu is read while the form is being made, so it is installed just before and taken out
    // just after. The local object is then no longer known to the program when the checks run.
    setMenuRelatorios(&eletricista);
    std::unique_ptr<QWidget> f(criarFormDeclarado(*Declaracoes().achar(QStringLiteral("TFrmRelatoriomMecanicos")), db));
    setMenuRelatorios(nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de Eletricista"));
    // The option's text follows the menu as well as the window's title.
    EXPECT_EQ(f->findChild<QButtonGroup*>(QStringLiteral("tipo"))->button(1)->text(), QStringLiteral("Relatorio de Comissão Eletricista"));
    const auto& d = static_cast<FormDeclarado*>(f.get())->declaracao();
    // The form's own declaration has the changed column caption too, so the wording goes beyond
    // the labels seen on the form.
    EXPECT_EQ(d.variantes[1].colunas[2].legenda, QStringLiteral("ELETRICISTA"));
}

TEST(RelatoriosOficina, ServicosEfetuadosEOrdensPorGrupo)
{
    prepararOficina();
    const QString dia = QStringLiteral("01/09/2025");
    // quantity 0: listed in the total, left out per seller
    const Execucao total = rodar(QStringLiteral("TFrmRelatorioServicosEfetuados"), dia, dia);
    // The total list keeps the service with quantity 0, and its row reads 0,00. That is different
    // from being absent, which the per-seller list below checks.
    EXPECT_EQ(dinheiro(valorNaLinha(total, QStringLiteral("codigo_servico"), 801, QStringLiteral("qtd"))), QStringLiteral("0,00"));
    // 2 x 25,00 less 2 x 5,00 leaves 40,00.
    EXPECT_EQ(dinheiro(valorNaLinha(total, QStringLiteral("codigo_servico"), 802, QStringLiteral("lucro"))), QStringLiteral("40,00"));
    const Execucao vendedor = rodar(QStringLiteral("TFrmRelatorioServicosEfetuados"), dia, dia, {{QStringLiteral("porVendedor"), QStringLiteral("S")}});
    EXPECT_FALSE(valorNaLinha(vendedor, QStringLiteral("codigo_servico"), 801, QStringLiteral("qtd")).isValid());
    const SomasImpressas s = somasDaColuna(paginas(vendedor), colunaDe(*vendedor.variante, QStringLiteral("valor_total")));
    // What remains per seller is the one service of 50,00.
    EXPECT_EQ(*s.total, Decimal::fromInt(50));
    // a product without group is under "Sem Grupo"; the total is unit price x quantity
    const Execucao os = rodar(QStringLiteral("TFrmRelatorioOrdermServicoPorGrupoProdutos"), dia, dia);
    ASSERT_EQ(os.dados.front()->quantidade(), 1);
    EXPECT_EQ(os.dados.front()->valor(0, QStringLiteral("nome_grupo")).toString(), QStringLiteral("Sem Grupo"));
    // 3 units at 10,00, worked out from the line since the fixture stores no total.
    EXPECT_EQ(dinheiro(os.dados.front()->valor(0, QStringLiteral("total"))), QStringLiteral("30,00"));
    // the services list needs no period
    const Declaracao* lista = Declaracoes().achar(QStringLiteral("TFrmRelatorioServicos"));
    // verificar gives back a refusal or nothing. Even a completely empty set of filters passes,
    // which means this list demands no dates.
    EXPECT_FALSE(verificar(*lista, ValoresFiltros{}));
}

TEST(RelatoriosVendasComissoes, ParcelasEMedico)
{
    prepararDeclarados();
    // The rows are inserted on the first call alone, as they stay in the database; a repeat of the
    // test in the same run would meet codes that already exist.
    static bool feito = false;
    if (!feito) {
        feito = true;
        const QDate venda(2025, 10, 1);
        // two sellers of one name, 5 % each
        executar(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao) VALUES (911, 'HOMONIMO', 5), (912, 'HOMONIMO', 5)"));
        // The last two arguments are the customer and the seller. Both sales have the same
        // customer and day, so the seller's code is what tells them apart; the names are made
        // equal below.
        inserirVenda(900041, venda, "P", "S", "200.00", false, 901, 911);
        inserirVenda(900042, venda, "P", "S", "300.00", false, 901, 912);
        // Turns the sale numbers into order numbers: 900041 less 890130 is 9911, and 900042 gives
        // 9912. These are the codes of the two orders inserted below, and the instalments use the
        // same sum for documento_vendas.
        executar(QStringLiteral("UPDATE vendas1 SET nome_vendedor = 'HOMONIMO', documento = numero - 890130 WHERE numero IN (900041, 900042)"));
        // received 60 and 61 days after the sale, first instalments of orders of one physician
        for (const auto& [numero, dias, valor] : std::vector<std::tuple<int, int, const char*>>{{900041, 60, "200.00"}, {900042, 61, "300.00"}})
            executar(QStringLiteral("INSERT INTO receber (documento, documento_vendas, emissao, data_recebimento, abc, valor, valor_recebido, recebido, "
                                    "historico, codigo_cliente, nome_cliente) VALUES (:n, :dv, :e, :r, 'A', :v, :v, 'S', 'VENDA Nº 1', 901, 'X')"),
                     {{":n", numero}, {":dv", numero - 890130}, {":e", venda}, {":r", venda.addDays(dias)}, {":v", QString::fromLatin1(valor)}});
        // The physician's code 1 may already be in the table, and then the existing row is kept.
        executar(QStringLiteral("INSERT INTO medicos (codigo, nome) VALUES (1, 'DR FIXTURE') ON CONFLICT DO NOTHING"));
        executar(QStringLiteral("INSERT INTO os (codigo, emissao, codigo_medico, nome_medico) VALUES (9911, '2025-09-30', 1, 'DR FIXTURE'), "
                                "(9912, '2025-09-30', 1, 'DR FIXTURE')"));
    }
    // by code: the namesake's instalment stays out; 5 % of 200,00 is 10,00
    const QString de = QStringLiteral("01/10/2025");
    // The period goes by the day of issue: the instalments were received 60 and 61 days later, on
    // 30 November and 1 December, and are still found under 1 October.
    const Execucao um = rodar(QStringLiteral("TFrmRelatorioComissaoParcelasRecebidas"), de, de, {{QStringLiteral("vendedor"), QStringLiteral("911")}});
    ASSERT_EQ(um.dados.front()->quantidade(), 1);
    // A report that looked for the seller by name would find both sales and add the other's 15,00.
    EXPECT_EQ(dinheiro(um.dados.front()->valor(0, QStringLiteral("porc"))), QStringLiteral("10,00"));
    EXPECT_EQ(um.variante->mensagemSemRegistros, QStringLiteral("Não foi encontrado nenhum registro de venda vinculado ao vendedor nesse periodo!"));
    const Execucao todos = rodar(QStringLiteral("TFrmRelatorioComissaoParcelasRecebidas"), de, de);
    EXPECT_EQ(todos.dados.front()->quantidade(), 2);
    // The message about a seller belongs to a run for one seller. With none chosen there is no
    // such text.
    EXPECT_TRUE(todos.variante->mensagemSemRegistros.isEmpty());
    // "Meses comissão" 2: 60 days in, 61 out
    const QString ini = QStringLiteral("01/11/2025"), fim = QStringLiteral("31/12/2025");
    // The same two months are used with and without the limit. This period goes by the day of
    // receipt, since the sales themselves are of October. The limit keeps the instalment received
    // 60 days after its sale and drops the one of 61.
    const Execucao meses = rodar(QStringLiteral("TFrmRelatorioVendasDescriminadoPorMedico"), ini, fim, {{QStringLiteral("mesesComissao"), QStringLiteral("S")}});
    ASSERT_EQ(meses.dados.front()->quantidade(), 1);
    EXPECT_EQ(meses.dados.front()->valor(0, QStringLiteral("documento")).toInt(), 9911);
    const Execucao semMeses = rodar(QStringLiteral("TFrmRelatorioVendasDescriminadoPorMedico"), ini, fim);
    EXPECT_EQ(semMeses.dados.front()->quantidade(), 2);
    const SomasImpressas s = somasDaColuna(paginas(semMeses), colunaDe(*semMeses.variante, QStringLiteral("total")));
    // One physician for both orders, so one group footer: 200,00 + 300,00.
    EXPECT_EQ(s.gruposConferidos, 1);
    EXPECT_EQ(*s.total, Decimal::fromInt(500));
}

// The commission on each instalment received is its rate's share, kept whole on the line: two of
// 0,005 make 0,01 in the seller's sum and in the grid's (not the 0,02 of each rounded first). The
// rows are the test's transaction's, undone after.
TEST(RelatoriosVendasComissoes, ParcelasSomadasInteiras)
{
    prepararDeclarados();
    // Copies of a QSqlDatabase share one connection, so this handle governs the same transaction
    // in which the helpers insert and the report reads.
    QSqlDatabase db = bancoDeclarados();
    ASSERT_TRUE(db.transaction());
    // At half a percent, an instalment of 1,00 earns exactly half a cent, the smallest case where
    // rounding early and rounding late part ways.
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao) VALUES (913, 'VEND MEIO CENTAVO', 0.5)"));
    inserirVenda(900043, QDate(2025, 10, 2), "P", "S", "2.00", false, 901, 913);
    executar(QStringLiteral("UPDATE vendas1 SET nome_vendedor = 'VEND MEIO CENTAVO' WHERE numero = 900043"));
    // Two instalments of one sale, told apart by their letter. Each has to give its own line.
    for (const char* parcela : {"A", "B"})
        executar(QStringLiteral("INSERT INTO receber (documento, emissao, data_recebimento, abc, valor, valor_recebido, recebido, codigo_cliente, "
                                "nome_cliente) VALUES (900043, '2025-10-02', '2025-10-03', :abc, 1, 1, 'S', 901, 'X')"),
                 {{":abc", QString::fromLatin1(parcela)}});
    const QString dia = QStringLiteral("02/10/2025");
    const Execucao e = rodar(QStringLiteral("TFrmRelatorioComissaoParcelasRecebidas"), dia, dia, {{QStringLiteral("vendedor"), QStringLiteral("913")}});
    ASSERT_EQ(e.dados.front()->quantidade(), 2);
    // The line's value is compared as Decimal, since in the money format half a cent could not be
    // told from a rounded one.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(e.dados.front()->valor(i, QStringLiteral("porc")).value<Decimal>(), Decimal::fromString(QStringLiteral("0.005")));
    // The grid's model is filled directly with the run's data, without opening a form, to see how
    // it adds up the same lines.
    relatorios::ModeloGrade m;
    m.definir(e.dados.front(), e.variante->grade, e.variante->campoGrupo);
    // The commission is the last column of this grid, so its index follows the number of columns
    // and still holds if one is added before it.
    const int coluna = int(e.variante->grade.size()) - 1;
    // Two detail rows and then the group's footer, which makes the footer row 2.
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_TRUE(m.ehRodapeGrupo(2));
    EXPECT_TRUE(m.data(m.index(2, coluna), Qt::DisplayRole).toString().contains(QStringLiteral("0,01")));
    // The grid's own footer has to round as late as the group's: 0,005 + 0,005 is 0,01.
    EXPECT_EQ(m.rodape(coluna), QStringLiteral("0,01"));
    // Takes back the seller, the sale and the instalments. They were inserted without a guard
    // against repeats, which works because they do not outlast the test.
    db.rollback();
}

// Checks the tithe against sums done by hand: on cash sales, with no percentage, and on sales on
// credit, where the money received and not the sale decides.
TEST(RelatoriosVendasDizimo, ContasFeitasAMao)
{
    prepararDeclarados();
    static bool feito = false;
    if (!feito) {
        feito = true;
        // Two sales of 33,33 make 66,66, whose tenth is 6,666; the sale of 1,25 on another day
        // gives 0,125. Both were chosen so that the third decimal decides the result.
        inserirVenda(900051, QDate(2025, 11, 15), "P", "S", "33.33");
        inserirVenda(900052, QDate(2025, 11, 15), "P", "S", "33.33");
        inserirVenda(900053, QDate(2025, 11, 20), "P", "S", "1.25");
        // on credit: 50,00 received of a 100,00 sale costing 40,00; 10,00 received of a zero-total sale costing 15,00
        inserirVenda(900054, QDate(2025, 11, 25), "P", "S", "100.00");
        // Four units at a cost of 10 cost 40,00. Half of the 100,00 is received later, so half of
        // this cost should go with it.
        inserirItem(900054, 9001, "4", "25", "0", "100.00", "10");
        inserirVenda(900055, QDate(2025, 11, 25), "P", "S", "0.00");
        inserirItem(900055, 9002, "1", "0", "0", "0.00", "15");
        // Marks the two sales as credit sales, which the report takes by the money received.
        // Without it they would count on 25 November with their totals.
        executar(QStringLiteral("UPDATE vendas1 SET tipo = 'P' WHERE numero IN (900054, 900055)"));
        executar(QStringLiteral("INSERT INTO caimov2 (documento, data, operacao, valor) VALUES (900054, '2025-11-26', 'R', 50), "
                                "(900055, '2025-11-27', 'R', 10)"));
    }
    // Wraps the run so that each check states the two days and the percentage. An empty percentage
    // is passed on as it is, to test a field left blank.
    auto dizimo = [](const char* de, const char* ate, const char* pct) {
        const Execucao e = rodar(QStringLiteral("TFrmRelatorioDizimoPeriodo"), QString::fromLatin1(de), QString::fromLatin1(ate),
                                 {{QStringLiteral("dizimo"), QString::fromLatin1(pct)}});
        return e;
    };
    // The tenth of 66,66 is 6,666 and is shown as 6,66, not rounded up to 6,67. In the same way
    // the 0,125 of the next line becomes 0,12.
    EXPECT_EQ(dizimo("15/11/2025", "15/11/2025", "10").parametros.value(QStringLiteral("dizimo")), QStringLiteral("R$ 6,66"));
    EXPECT_EQ(dizimo("20/11/2025", "20/11/2025", "10").parametros.value(QStringLiteral("dizimo")), QStringLiteral("R$ 0,12"));
    EXPECT_EQ(dizimo("15/11/2025", "15/11/2025", "").parametros.value(QStringLiteral("dizimo")), QStringLiteral("R$ 0,00"));
    const Execucao recebido = dizimo("26/11/2025", "26/11/2025", "10");
    ASSERT_EQ(recebido.dados.front()->quantidade(), 1);
    // 50,00 of 100,00 was received, so half of the 40,00 of cost counts against it and 30,00 of
    // profit is left.
    EXPECT_EQ(dinheiro(recebido.dados.front()->valor(0, QStringLiteral("custo"))), QStringLiteral("20,00"));
    EXPECT_EQ(dinheiro(recebido.dados.front()->valor(0, QStringLiteral("lucro"))), QStringLiteral("30,00"));
    const Execucao zero = dizimo("27/11/2025", "27/11/2025", "10");
    ASSERT_EQ(zero.dados.front()->quantidade(), 1);
    // A share of the cost would need a division by the sale's total, which is zero here. The whole
    // cost of 15,00 is taken instead, and the run must not fail.
    EXPECT_EQ(dinheiro(zero.dados.front()->valor(0, QStringLiteral("custo"))), QStringLiteral("15,00"));
    // the page: its own title, the sums and the tithe under them
    const Execucao e = dizimo("15/11/2025", "27/11/2025", "10");
    const report::Documento doc = paginas(e);
    const QStringList textos = doc.textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Relatório Dizimo Por Periodo")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Total de Dizimo: ")));
    // The tithe is not a column but a value of the run, so the page is searched for that same
    // text.
    EXPECT_TRUE(textos.contains(e.parametros.value(QStringLiteral("dizimo"))));
    const SomasImpressas s = somasDaColuna(doc, colunaDe(*e.variante, QStringLiteral("lucro")));
    EXPECT_EQ(*s.total, s.detalhes);
}

// Two reports on sellers. The first takes a sale's profit from its total and the cost of its
// items, the second averages items and costs per sale.
TEST(RelatoriosVendasVendedores, LucroEMedias)
{
    prepararDeclarados();
    static bool feito = false;
    if (!feito) {
        feito = true;
        executar(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (921, 'LUCRO'), (922, 'MEDIA')"));
        // One sale of 100,00 with three items costing 2, 3 and 5. Three items are needed to show
        // whether the sale's total is counted once or once per item.
        inserirVenda(900061, QDate(2025, 12, 1), "P", "S", "100.00", false, 901, 921);
        inserirItem(900061, 9001, "1", "30", "0", "30.00", "2");
        inserirItem(900061, 9002, "1", "30", "0", "30.00", "3");
        inserirItem(900061, 9003, "1", "40", "0", "40.00", "5");
        // A sale of 3 units and one of 5, at a unit cost of 4. With one item line each, an average
        // of lines would give 1 and an average of units gives 4.
        inserirVenda(900062, QDate(2025, 12, 1), "P", "S", "30.00", false, 901, 922);
        inserirItem(900062, 9001, "3", "10", "0", "30.00", "4");
        inserirVenda(900063, QDate(2025, 12, 1), "P", "S", "50.00", false, 901, 922);
        inserirItem(900063, 9001, "5", "10", "0", "50.00", "4");
        inserirVenda(900064, QDate(2025, 12, 1), "P", "N", "999.00", false, 901, 921);  // never posted
    }
    const QString dia = QStringLiteral("01/12/2025");
    // a sale of 100,00 whose three items cost 10,00 in all
    const Execucao lucro = rodar(QStringLiteral("TFrmLucroVendedor"), dia, dia, {{QStringLiteral("vendedor"), QStringLiteral("921")}});
    ASSERT_EQ(lucro.dados.front()->quantidade(), 1);
    // Joining the sale to its items and adding the total for each would have given 300,00.
    EXPECT_EQ(dinheiro(lucro.dados.front()->valor(0, QStringLiteral("lucro_bruto"))), QStringLiteral("100,00"));
    EXPECT_EQ(dinheiro(lucro.dados.front()->valor(0, QStringLiteral("valor_liquido"))), QStringLiteral("90,00"));
    EXPECT_FALSE(rodar(QStringLiteral("TFrmLucroVendedor"), dia, dia).variante);  // no seller: nothing runs
    // two sales of 3 and 5 items: 4,00; the cost per sale weighs the quantities: (12 + 20) / 2
    const Execucao medias = rodar(QStringLiteral("TFrmRelatorioMediaVendedores"), dia, dia);
    // (3 + 5) / 2 is 4,00.
    EXPECT_EQ(dinheiro(valorNaLinha(medias, QStringLiteral("id"), 922, QStringLiteral("mpv"))), QStringLiteral("4,00"));
    // 3 x 4,00 and 5 x 4,00, over two sales. Without the quantities the average would be 4,00.
    EXPECT_EQ(dinheiro(valorNaLinha(medias, QStringLiteral("id"), 922, QStringLiteral("custo_medio"))), QStringLiteral("16,00"));
}

// Three notes of one day, of which a single one should be listed: the second belongs to another
// store and the third is cancelled. The first has its status in capitals, which must not keep it
// out.
TEST(RelatoriosVendasNfe, LojaEStatus)
{
    prepararDeclarados();
    // the store of the station's parameters; a status in other letter case still counts
    executar(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, tipo_se, cancela, status, codigo_cliente, nome_cliente) VALUES "
                            "(7001, 1, '2025-12-10', 'S', 'N', 'AUTORIZADO O USO DA NF-E', 901, 'X'), "
                            "(7002, 2, '2025-12-10', 'S', 'N', 'Autorizado o uso da NF-e', 901, 'X'), "
                            "(7003, 1, '2025-12-10', 'S', 'S', 'Autorizado o uso da NF-e', 901, 'X')"));
    executar(QStringLiteral("INSERT INTO nota2 (numero, loja, codigo_produto, nome_produto, un, qtd, valor_total, cfop, cst_icms) VALUES "
                            "(7001, 1, 9001, 'FIXTURE 9001', 'UN', 2, 20, 5102, '102'), (7002, 2, 9001, 'FIXTURE 9001', 'UN', 1, 10, 5102, '102'), "
                            "(7003, 1, 9001, 'FIXTURE 9001', 'UN', 1, 10, 5102, '102')"));
    // Supplies the station's settings for the test: store 1, and an empty value for any other
    // field asked for.
    class Loja : public ParametrosNFE {
    public:
        QVariant campo(const QString& nome) const override { return nome == QLatin1String("loja") ? QVariant(1) : QVariant(); }
    } loja;
    // The settings are a pointer for the whole program, so the local object is installed for the
    // two runs and taken out before the checks. A check that stops the test early then leaves
    // nothing behind.
    setParametrosNFE(&loja);
    const Execucao e = rodar(QStringLiteral("TFrmRelatorioVendaNFE"), QStringLiteral("10/12/2025"), QStringLiteral("10/12/2025"));
    const Execucao p = rodar(QStringLiteral("TFrmRelatorioVendaNFE"), QStringLiteral("10/12/2025"), QStringLiteral("10/12/2025"),
                             {{QStringLiteral("listar"), QStringLiteral("P")}});
    setParametrosNFE(nullptr);
    ASSERT_EQ(e.dados.front()->quantidade(), 1);
    EXPECT_EQ(e.dados.front()->valor(0, QStringLiteral("numero")).toInt(), 7001);
    ASSERT_EQ(p.dados.front()->quantidade(), 1);
    // The products' listing joins the name and the unit into one text, so a product is shown
    // together with the unit it was sold in.
    EXPECT_EQ(p.dados.front()->valor(0, QStringLiteral("nome_produto")).toString(), QStringLiteral("FIXTURE 9001 - UN"));
}

// Compares the two forms of the commission report, by item and in summary, and then reads the
// workbooks that each of them writes.
TEST(RelatoriosVendasComissoes, TabelaDePreco)
{
    prepararDeclarados();
    static bool feito = false;
    if (!feito) {
        feito = true;
        // two equal sales of one seller: two rows; an item without a rate stays out
        for (const int n : {900071, 900072}) {
            // Two sales alike in seller, day, items and values. A query that removed repeated rows
            // would show one of them and halve the commission.
            inserirVenda(n, QDate(2025, 12, 20), "P", "S", "30.00", false, 901, 921);
            inserirItem(n, 9001, "3", "10", "2.00", "28.00", "4");
            inserirItem(n, 9002, "1", "2", "0", "2.00", "1");
        }
        // The rate is put on 9001 alone. The lines of 9002 stay without one and must not appear in
        // either form.
        executar(QStringLiteral("UPDATE vendas2 SET comissao_tabela_preco = 5 WHERE numero IN (900071, 900072) AND codigo_produto = 9001"));
    }
    const QString dia = QStringLiteral("20/12/2025");
    const Execucao detalhe = rodar(QStringLiteral("TFrmRelatorioComissaoTabelaPreco"), dia, dia, {{QStringLiteral("tipo"), QStringLiteral("D")}});
    ASSERT_EQ(detalhe.dados.front()->quantidade(), 2);
    EXPECT_EQ(dinheiro(detalhe.dados.front()->valor(0, QStringLiteral("total"))), QStringLiteral("28,00"));  // the line's value, already net of its 2,00
    const Execucao simples = rodar(QStringLiteral("TFrmRelatorioComissaoTabelaPreco"), dia, dia);
    ASSERT_EQ(simples.dados.front()->quantidade(), 1);
    // Both sales of 28,00 make 56,00, and 5 % of that is 2,80.
    EXPECT_EQ(dinheiro(simples.dados.front()->valor(0, QStringLiteral("valor_comissao_produto"))), QStringLiteral("2,80"));
    const SomasImpressas s = somasDaColuna(paginas(detalhe), colunaDe(*detalhe.variante, QStringLiteral("comissao")));
    EXPECT_EQ(s.gruposConferidos, 1);
    // The detail's footer, 1,40 for each of the two lines, must agree with the figure the summary
    // gives in a single row.
    EXPECT_EQ(*s.total, simples.dados.front()->valor(0, QStringLiteral("valor_comissao_produto")).value<Decimal>());
    // "Gerar no Excel": the report's own sheet, the title and period on top, the summary under its
    // captions, the detail per seller closed by its two totals
    QTemporaryDir pasta;
    // Returns what stands inside one cell of the sheet's XML. For a cell that is not there the
    // captured text is empty, so the check that uses it fails and prints the empty contents.
    const auto celula = [](const QString& folha, const char* ref) {
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>(.*?)</c>").arg(QLatin1String(ref)));
        return re.match(folha).captured(1);
    };
    // What each workbook should hold: the run that makes it, its file name, texts to be found, and
    // cells with their numbers as the XML writes them. In the detail, rows 7 and 8 are the two
    // items and rows 9 and 10 the two totals.
    const struct {
        const Execucao* execucao;
        const char* arquivo;
        QStringList textos;
        std::vector<std::pair<const char*, const char*>> numeros;  // cell, value
    } planilhas[] = {
        {&simples, "simples.xlsx",
         {QStringLiteral("Relatório de Comissão por Tabela de Preço"), QStringLiteral("Período De 20/12/2025 Até 20/12/2025"),
          QStringLiteral("Código"), QStringLiteral("Total de Vendas"), QStringLiteral("Total de Comissão")},
         {{"C7", "<v>56</v>"}, {"D7", "<v>2.8</v>"}}},
        {&detalhe, "detalhado.xlsx",
         {QStringLiteral("Relatório de Comissão por Tabela de Preço"), QStringLiteral("Emissão"), QStringLiteral("Nº nota"),
          QStringLiteral("Pagto"), QStringLiteral("Total de Vendas: "), QStringLiteral("Total de Comissão: ")},
         {{"E7", "<v>28</v>"}, {"E8", "<v>28</v>"}, {"E9", "<v>56</v>"}, {"E10", "<v>2.8</v>"}}},
    };
    for (const auto& k : planilhas) {
        SCOPED_TRACE(k.arquivo);
        // A name for each workbook, so the second does not write over the first in the shared
        // folder.
        const QString arq = pasta.filePath(QString::fromLatin1(k.arquivo));
        QString erro;
        // The writer reports failure through its return value and explains it in erro, which is
        // printed if the assertion stops the test.
        ASSERT_TRUE(gravarPlanilha(*k.execucao, arq, &erro)) << erro.toStdString();
        // The name of the sheet's tab is kept in the workbook's own part, not in the sheet.
        EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("Relatório Comissão Tabela Preço")));
        const QString textos = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
        for (const QString& t : k.textos) EXPECT_TRUE(textos.contains(t)) << t.toStdString();
        const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The value is looked for inside its cell, so a right number in a wrong row or column is
        // found out.
        for (const auto& [ref, valor] : k.numeros) EXPECT_TRUE(celula(folha, ref).contains(QLatin1String(valor))) << ref << " " << celula(folha, ref).toStdString();
    }
}

namespace {

// The printed texts of the items of one name, in order.
QStringList textosDoItem(const report::Documento& doc, const QString& item)
{
    // Walks the pages and the pieces on each in the order they were laid out, so the list can be
    // compared with an expected order. A text repeated on a later page appears again in the list.
    QStringList r;
    for (const report::PaginaModelo& p : doc.paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Texto && pr.item == item) r << pr.texto;
    return r;
}

// The group headers printed (the masters), in order.
QStringList mestresImpressos(const report::Documento& doc) { return textosDoItem(doc, QStringLiteral("grupo")); }

// Adds what the reports by customer, seller, supplier and user need to the June fixture. The guard
// makes this happen once, since the codes are fixed and the rows stay for later tests.
void prepararProdutosPor()
{
    prepararDeclarados();
    static bool feito = false;
    if (feito) return;
    feito = true;
    // a supplier of 9001 and of the never-posted 9004; a group of customers; a user; two namesake
    // sellers; a service; an authorised and a cancelled NF-e
    executar(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (931, 'FIXTURE FORNECEDOR')"));
    // The product carries an outdated supplier name on purpose. The heading must show the name
    // from the supplier's own record, so the two have to differ.
    executar(QStringLiteral("UPDATE produtos SET codigo_fornecedor = 931, nome_fornecedor = 'NOME ANTIGO' WHERE codigo IN (9001, 9004)"));
    executar(QStringLiteral("INSERT INTO grupos_clientes (codigo, nome) VALUES (951, 'GRUPO FIXTURE')"));
    executar(QStringLiteral("UPDATE clientes SET codigo_grupo = 951, telefone = '1133334444' WHERE codigo = 901"));
    // users belong to their owner role: set up as the shop's administrator would
    qvrtest::comoAdministrador(QStringLiteral("INSERT INTO uctabusers (uciduser, ucusername, uclogin) VALUES (77, 'CAIXA FIXTURE', 'cf')"),
                               bancoDeclarados());
    // The user is recorded in the sales by name, while the filter will give the code. One of these
    // sales was posted and the other was not, so a single one should count.
    executar(QStringLiteral("UPDATE vendas1 SET nome_usuario = 'CAIXA FIXTURE' WHERE numero IN (900001, 900005)"));
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (941, 'XARA'), (942, 'XARA')"));
    // Sales of the same day, customer and product by two sellers with one name. The code is what
    // keeps them in separate groups.
    inserirVenda(900081, QDate(2025, 12, 28), "P", "S", "30.00", false, 901, 941);
    inserirItem(900081, 9001, "3", "10", "0", "30.00", "4");
    inserirVenda(900082, QDate(2025, 12, 28), "P", "S", "20.00", false, 901, 942);
    inserirItem(900082, 9001, "2", "10", "0", "20.00", "4");
    executar(QStringLiteral("UPDATE vendas1 SET nome_vendedor = 'XARA' WHERE numero IN (900081, 900082)"));
    executar(QStringLiteral("INSERT INTO servicos (codigo, nome) VALUES (9705, 'TROCA')"));
    // The service of 30,00 is on a posted sale, the one of 99,00 on a sale that was not. The odd
    // amount would be easy to see in a sum.
    executar(QStringLiteral("INSERT INTO vendas6 (numero, codigo_servico, servico, valor, qtd, valor_total) VALUES "
                            "(900001, 9705, 'TROCA', 15, 2, 30), (900005, 9705, 'TROCA', 99, 1, 99)"));
    executar(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, tipo_se, cancela, status, codigo_cliente, nome_cliente) VALUES "
                            "(7101, 1, '2025-06-10', 'S', 'N', 'Autorizado o uso da NF-e', 901, 'X'), "
                            "(7102, 1, '2025-06-10', 'S', 'S', 'Cancelamento de NF-e homologado', 901, 'X')"));
    // The authorised note has 3 x 10,00 less 2,00, the same figures as the first line of the June
    // sales. The cancelled one would add 10,00.
    executar(QStringLiteral("INSERT INTO nota2 (numero, loja, codigo_produto, nome_produto, un, qtd, valor_un, desconto, valor_total, cfop, cst_icms) "
                            "VALUES (7101, 1, 9001, 'FIXTURE 9001', 'UN', 3, 10, 2, 28, 5102, '102'), "
                            "(7102, 1, 9001, 'FIXTURE 9001', 'UN', 1, 10, 0, 10, 5102, '102')"));
}

const QString kProdutosPor = QStringLiteral("TFrmRelatorioProdutosVendidosFornecedor");

}  // namespace

// Proves the reports by customer and by seller over the generated sales, first the whole and then
// the number of groups.
TEST(RelatoriosVendasProdutosPor, TotaisDosGeradosPorClienteEVendedor)
{
    prepararProdutosPor();
    // per customer: every customer's footer and the whole against the rule
    const QString itens = QStringLiteral(" FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero WHERE v1.lancado = 'S' AND x.devolvido = 'N' "
                                         "AND x.estornado = 'N' AND ") + kPeriodoGeradoSql;
    const Execucao cliente = rodar(kProdutosPor, kDeGerado, kAteGerado);
    ASSERT_FALSE(cliente.vazio());
    // The unit prices are added as they stand, without their quantities. The amount paid is worked
    // out and rounded line by line, so its rule rounds before summing.
    provar(cliente, {{QStringLiteral("valor_total"), QStringLiteral("SELECT SUM(x.valor_total)") + itens},
                     {QStringLiteral("desconto"), QStringLiteral("SELECT SUM(x.desconto)") + itens},
                     {QStringLiteral("valor_un"), QStringLiteral("SELECT SUM(x.valor_un)") + itens},
                     {QStringLiteral("valor_pago"), QStringLiteral("SELECT SUM(ROUND(x.valor_un * x.qtd - x.desconto, 2))") + itens}});
    const report::Documento doc = paginas(cliente);
    const SomasImpressas s = somasDaColuna(doc, colunaDe(*cliente.variante, QStringLiteral("valor_pago")));
    // Each heading printed has a group footer that was checked, so no customer ends without a sum.
    EXPECT_EQ(s.gruposConferidos, mestresImpressos(doc).size());
    // And there are as many groups as customer codes in the sales. Two names under one code, or
    // one group cut in two, would break this equality.
    EXPECT_EQ(Decimal::fromInt(s.gruposConferidos),
              decimalSQL(QStringLiteral("SELECT COUNT(DISTINCT v1.codigo_cliente)") + itens));
    // per seller: the products summed per seller, lines of a positive quantity
    const Execucao vendedor = rodar(kProdutosPor, kDeGerado, kAteGerado, {{QStringLiteral("tipo"), QStringLiteral("1")}});
    // The sellers' report has one more condition, a positive quantity, and the rule repeats it for
    // both columns.
    provar(vendedor, {{QStringLiteral("qtd"), QStringLiteral("SELECT SUM(x.qtd)") + itens + QStringLiteral(" AND x.qtd > 0")},
                      {QStringLiteral("valor_total"), QStringLiteral("SELECT SUM(x.valor_total)") + itens + QStringLiteral(" AND x.qtd > 0")}});
}

// Takes the June sales through each kind of grouping the report offers and checks headings,
// titles, sums and the messages for a choice left open.
TEST(RelatoriosVendasProdutosPor, LinhasDaFixture)
{
    prepararProdutosPor();
    const QString de = QStringLiteral("10/06/2025"), ate = QStringLiteral("12/06/2025");
    const QMap<QString, QString> um{{QStringLiteral("cliente"), QStringLiteral("901")}};
    // posted sales, items neither returned nor reversed; 3 x 10,00 less 2,00 pays 28,00
    const Execucao cliente = rodar(kProdutosPor, de, ate, um);
    ASSERT_EQ(cliente.dados.front()->quantidade(), 4);  // 900001's counted item, 900002, 900003, 900004
    EXPECT_EQ(dinheiro(valorNaLinha(cliente, QStringLiteral("numero"), 900001, QStringLiteral("valor_pago"))), QStringLiteral("28,00"));
    const report::Documento doc = paginas(cliente);
    // The heading is compared whole. The customer has a phone and no mobile number, and its label
    // is still printed with nothing after it.
    EXPECT_EQ(mestresImpressos(doc), QStringList{QStringLiteral("Cliente: 901 - ") + kMaliciosoDeclarados
                                                 + QStringLiteral("   Telefone: 1133334444   Celular: ")});
    EXPECT_TRUE(doc.textos().contains(QStringLiteral("Período De: 10/06/2025   Até: 12/06/2025")));
    EXPECT_TRUE(doc.textos().contains(QStringLiteral("138,00")));  // 28 + 50 + 20 + 40
    // one customer under two names is one master
    const Execucao curva = rodar(kProdutosPor, QStringLiteral("01/08/2025"), QStringLiteral("01/08/2025"));
    const QStringList mestres = mestresImpressos(paginas(curva));
    ASSERT_EQ(mestres.size(), 1);
    // Only the start of the heading is compared: the code, then the name.
    EXPECT_TRUE(mestres.front().startsWith(QStringLiteral("Cliente: 902 - FIXTURE CURVA")));
    // the customers of a group: the customer once with its items of three sales and the group under the title
    const Execucao grupo = rodar(kProdutosPor, de, ate, {{QStringLiteral("CheckGrupo"), QStringLiteral("S")}, {QStringLiteral("ListaGrupo"), QStringLiteral("951")}});
    EXPECT_EQ(grupo.dados.front()->quantidade(), 4);
    EXPECT_EQ(mestresImpressos(paginas(grupo)).size(), 1);
    // The group's name is added to the run's title, so it is the title that changes and not just
    // the rows.
    EXPECT_EQ(grupo.titulo, QStringLiteral("Produtos Vendidos Por Cliente   Grupo: GRUPO FIXTURE"));
    const Execucao semGrupo = rodar(kProdutosPor, de, ate, {{QStringLiteral("CheckGrupo"), QStringLiteral("S")}});
    // Ticking the group's mark without choosing a group gives an empty run with its own message.
    // It does not fall back to listing the customers of every group.
    EXPECT_TRUE(semGrupo.vazio());
    EXPECT_EQ(semGrupo.variante->mensagemSemRegistros, QStringLiteral("Preencha o Grupo a ser Utilizado!"));
    // products and services: the unposted sale's service stays out; each kind sums on its own
    const Execucao servicos = rodar(kProdutosPor, de, ate, {{QStringLiteral("cliente"), QStringLiteral("901")}, {QStringLiteral("Servicos1"), QStringLiteral("S")}});
    // The four product lines and one service. The 99,00 service belongs to the sale that was not
    // posted.
    ASSERT_EQ(servicos.dados.front()->quantidade(), 5);
    const report::Documento docServicos = paginas(servicos);
    // Products and services have their own columns, so each footer holds its kind alone: 2 x 15,00
    // here and the products' 138,00 below.
    EXPECT_EQ(*somasDaColuna(docServicos, colunaDe(*servicos.variante, QStringLiteral("pago_servicos"))).total, Decimal::fromInt(30));
    EXPECT_EQ(*somasDaColuna(docServicos, colunaDe(*servicos.variante, QStringLiteral("pago_produtos"))).total, Decimal::fromInt(138));
    // the authorised NF-e alone
    const Execucao nfe = rodar(kProdutosPor, de, ate, {{QStringLiteral("Nfe"), QStringLiteral("S")}});
    ASSERT_EQ(nfe.dados.front()->quantidade(), 1);
    EXPECT_EQ(dinheiro(nfe.dados.front()->valor(0, QStringLiteral("valor_pago"))), QStringLiteral("28,00"));
    // a customers' option ticked counts nothing for the sellers
    const Execucao vendedor = rodar(kProdutosPor, de, ate, {{QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("Nfe"), QStringLiteral("S")}});
    // The mark for fiscal notes belongs to the customers' report. With the sellers chosen it
    // changes neither the title nor the rows, though its value is still passed.
    EXPECT_EQ(vendedor.titulo, QStringLiteral("Produtos Vendidos Por Vendedor"));
    ASSERT_EQ(vendedor.dados.front()->quantidade(), 1);  // 9001: 3 + 5 + 2 + 4
    EXPECT_EQ(dinheiro(vendedor.dados.front()->valor(0, QStringLiteral("qtd"))), QStringLiteral("14,00"));
    EXPECT_EQ(dinheiro(vendedor.dados.front()->valor(0, QStringLiteral("preco_medio"))), QStringLiteral("9,86"));  // 138 / 14
    // namesake sellers stay two masters
    const Execucao xaras = rodar(kProdutosPor, QStringLiteral("28/12/2025"), QStringLiteral("28/12/2025"), {{QStringLiteral("tipo"), QStringLiteral("1")}});
    // Two headings with one name. Grouping by name would give one, with 5 units under it.
    EXPECT_EQ(mestresImpressos(paginas(xaras)), (QStringList{QStringLiteral("Vendedor: 941 - XARA"), QStringLiteral("Vendedor: 942 - XARA")}));
    // the supplier: posted sales only, the registered name
    const Execucao fornecedor = rodar(kProdutosPor, de, ate, {{QStringLiteral("tipo"), QStringLiteral("2")}, {QStringLiteral("fornecedor"), QStringLiteral("931")}});
    ASSERT_EQ(fornecedor.dados.front()->quantidade(), 4);
    const report::Documento docFornecedor = paginas(fornecedor);
    // The heading has the registered name and not the outdated one stored with the product.
    EXPECT_EQ(mestresImpressos(docFornecedor), QStringList{QStringLiteral("931 - FIXTURE FORNECEDOR")});
    EXPECT_EQ(*somasDaColuna(docFornecedor, colunaDe(*fornecedor.variante, QStringLiteral("valor_pago"))).total, Decimal::fromInt(138));
    // the user: by the name the sales were entered under; none chosen, nothing
    const Execucao usuario = rodar(kProdutosPor, de, ate, {{QStringLiteral("tipo"), QStringLiteral("3")}, {QStringLiteral("usuario"), QStringLiteral("77")}});
    // One line: of this user's two sales the other was not posted, and two of the three items of
    // 900001 were returned or reversed.
    ASSERT_EQ(usuario.dados.front()->quantidade(), 1);
    EXPECT_EQ(dinheiro(usuario.dados.front()->valor(0, QStringLiteral("valor_total"))), QStringLiteral("28,00"));
    const Execucao ninguem = rodar(kProdutosPor, de, ate, {{QStringLiteral("tipo"), QStringLiteral("3")}});
    // No user chosen lists nothing, where a missing customer or supplier could have meant all of
    // them.
    EXPECT_TRUE(ninguem.vazio());
    EXPECT_EQ(ninguem.variante->mensagemSemRegistros, QStringLiteral("Não Existe  nenhum Registro  nesse Período ou Usuário Selecionado."));
    // The fixture's customer name with a quote and a semicolon went through these queries as well;
    // the sales must still be there.
    EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas1")), Decimal());
}

namespace {

const QString kGrupoSubgrupo = QStringLiteral("TFrmRelatorioProdutosVendidosPorGrupoSubGrupo");

// Gives the June products their groups and adds one sale. That sale stays in the database, so
// tests that run after this one find it among the June sales.
void prepararGrupoSubgrupo()
{
    prepararDeclarados();
    static bool feito = false;
    if (feito) return;
    feito = true;
    // June's fixture: 9001 in A / SUB 1; 9003 (reversed) in A without subgroup; 9002 (returned)
    // in B; a product without group sold once
    executar(QStringLiteral("INSERT INTO grupo (codigo, nome) VALUES (961, 'GRUPO A'), (962, 'GRUPO B')"));
    // The subgroup points to its group by name, and so do the products below. A group renamed here
    // has to be renamed in those statements too.
    executar(QStringLiteral("INSERT INTO subgrupo (codigo, nome, grupo) VALUES (971, 'SUB 1', 'GRUPO A')"));
    executar(QStringLiteral("UPDATE produtos SET grupo = 'GRUPO A', subgrupo = 'SUB 1' WHERE codigo = 9001"));
    executar(QStringLiteral("UPDATE produtos SET grupo = 'GRUPO A' WHERE codigo = 9003"));
    executar(QStringLiteral("UPDATE produtos SET grupo = 'GRUPO B' WHERE codigo = 9002"));
    // The registered cost is 7 while the sale below records a cost of 1. A profit of 8,00 for this
    // product shows that the report takes the cost from the sale's line; with the registered one
    // it would be a loss of 4,00.
    executar(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, preco_vista, estoque) VALUES (9005, 'FIXTURE 9005', 'UN', 7, 5, 10)"));
    inserirVenda(900091, QDate(2025, 6, 10), "P", "S", "10.00");
    inserirItem(900091, 9005, "2", "5", "0", "10.00", "1");
}

}  // namespace

// Checks the report by group and subgroup on the June sales: order and headings, group sums, grand
// totals, the filters, and the order by quantity.
TEST(RelatoriosVendasGrupoSubgrupo, GruposSubgruposETotais)
{
    prepararGrupoSubgrupo();
    const QString de = QStringLiteral("10/06/2025"), ate = QStringLiteral("12/06/2025");
    const Execucao e = rodar(kGrupoSubgrupo, de, ate);
    // Four pairs of group and subgroup: A with SUB 1, A without a subgroup, B, and none at all.
    // The second and third had their items reversed or returned, and still hold a row each.
    ASSERT_EQ(e.dados.front()->quantidade(), 4);
    const report::Documento doc = paginas(e);
    // the groups in order, the one without group last; a pair whose items were all returned or
    // reversed keeps its headings
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("nome_grupo")), (QStringList{QStringLiteral("GRUPO A"), QStringLiteral("GRUPO B"), QString()}));
    // Just the products that stay sold are printed as lines; the two emptied pairs have headings
    // but no product under them.
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("codigo")), (QStringList{QStringLiteral("9001"), QStringLiteral("9005")}));
    // value gross, profit = the lines' value less the cost they were sold at: 138 - 14 x 4,00
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("grupoproduto_col5")), (QStringList{QStringLiteral("140,00"), QStringLiteral("0,00"), QStringLiteral("10,00")}));
    // 138,00 less 14 x 4,00 is 82,00 for group A. The product without a group leaves 10,00 less 2
    // x 1,00. The emptied group B reads 0,00 and not a blank.
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("grupoproduto_col6")), (QStringList{QStringLiteral("82,00"), QStringLiteral("0,00"), QStringLiteral("8,00")}));
    // The dates are written out again in SQL form, so they must be changed together with the two
    // texts at the top of the test.
    const QString itens = QStringLiteral(" FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero WHERE v1.lancado = 'S' AND x.devolvido = 'N' "
                                         "AND x.estornado = 'N' AND v1.emissao BETWEEN '2025-06-10' AND '2025-06-12'");
    // The value is gross here, with the discount added back, but the profit starts from the net
    // value. That is why 140,00 less 56,00 does not give the 82,00 of group A: the 2,00 of
    // discount lies between.
    const std::map<QString, QString> regras{
        {QStringLiteral("qtd"), QStringLiteral("SELECT SUM(x.qtd)") + itens},
        {QStringLiteral("custo"), QStringLiteral("SELECT SUM(x.qtd * x.custo_un)") + itens},
        {QStringLiteral("valor_total"), QStringLiteral("SELECT SUM(x.valor_total + x.desconto)") + itens},
        {QStringLiteral("lucro"), QStringLiteral("SELECT SUM(x.valor_total - x.qtd * x.custo_un)") + itens}};
    // Done here and not through provar, because the number of checked groups is part of the proof:
    // four, the emptied pairs included.
    for (const auto& [campo, sql] : regras) {
        const SomasImpressas s = somasDaColuna(doc, colunaDe(*e.variante, campo));
        EXPECT_EQ(s.gruposConferidos, 4) << campo.toStdString();
        ASSERT_TRUE(s.total) << campo.toStdString();
        EXPECT_EQ(*s.total, s.detalhes) << campo.toStdString();
        EXPECT_EQ(*s.total, decimalSQL(sql)) << campo.toStdString();
    }
    const QStringList textos = doc.textos();
    // The 90,00 is the whole profit, 82,00 + 0,00 + 8,00. The last text is the page number with
    // the number of pages.
    for (const QString& t : {QStringLiteral("Relatório De Produtos Vendidos Por Grupo/SubGrupo"), QStringLiteral("Período De 10/06/2025 Até 12/06/2025"),
                             QStringLiteral("SUB 1"), QStringLiteral("Lucro Líquido"), QStringLiteral("Total Geral Sub Grupo.:"),
                             QStringLiteral("Total Geral Grupo.:"), QStringLiteral("Total Geral.:"), QStringLiteral("90,00"), QStringLiteral("1/1")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // a product given: the group chosen counts for nothing; a group alone
    const Execucao produto = rodar(kGrupoSubgrupo, de, ate, {{QStringLiteral("codigo"), QStringLiteral("9001")}, {QStringLiteral("lista_grupo"), QStringLiteral("962")}});
    // 9001 belongs to group A and group B is chosen, yet the product is found: a product's code
    // takes the place of the group filter.
    ASSERT_EQ(produto.dados.front()->quantidade(), 1);
    EXPECT_EQ(produto.dados.front()->valor(0, QStringLiteral("nome_subgrupo")).toString(), QStringLiteral("SUB 1"));
    const Execucao grupoB = rodar(kGrupoSubgrupo, de, ate, {{QStringLiteral("lista_grupo"), QStringLiteral("962")}});
    ASSERT_EQ(grupoB.dados.front()->quantidade(), 1);
    // Group B's one item was returned, so the group has a row without a product behind it.
    EXPECT_TRUE(grupoB.dados.front()->valor(0, QStringLiteral("codigo_produto")).isNull());
    // the order by quantity sold
    const Execucao porQtd = rodar(kGrupoSubgrupo, kDeGerado, kAteGerado, {{QStringLiteral("ordem"), QStringLiteral("Q")}});
    ASSERT_GT(porQtd.dados.front()->quantidade(), 1);
    // Compares the first two rows alone, enough to tell the order by quantity from the usual one
    // as long as the data differ there.
    EXPECT_GE(porQtd.dados.front()->valor(0, QStringLiteral("qtd")).value<Decimal>(), porQtd.dados.front()->valor(1, QStringLiteral("qtd")).value<Decimal>());
    const SomasImpressas gerados = somasDaColuna(paginas(porQtd), colunaDe(*porQtd.variante, QStringLiteral("lucro")));
    EXPECT_EQ(*gerados.total, gerados.detalhes);
    // The cost is rounded to the cent for each product within each sale before it is taken off.
    // The grouping by both numbers does that; rounding once over the period could be some cents
    // away from the printed footer.
    EXPECT_EQ(*gerados.total, decimalSQL(QStringLiteral("SELECT SUM(s) FROM (SELECT SUM(x.valor_total) - ROUND(SUM(x.qtd * x.custo_un), 2) AS s FROM vendas2 x "
                                                        "JOIN vendas1 v1 ON v1.numero = x.numero WHERE v1.lancado = 'S' AND x.devolvido = 'N' "
                                                        "AND x.estornado = 'N' AND ") + kPeriodoGeradoSql + QStringLiteral(" GROUP BY x.numero, x.codigo_produto) t")));
}

// A product's cost is the sum of its cost in each sale, each to the cent: three sales of one unit
// costing 0,33333 cost 0,99 (not the 1,00 of the whole rounded once), and leave 2,01 of 3,00.
TEST(RelatoriosVendasGrupoSubgrupo, CustoDeCadaVendaAoCentavo)
{
    // The groups have to exist first, since the product below is put in them by name.
    prepararGrupoSubgrupo();
    executar(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, preco_vista, estoque, grupo, subgrupo) VALUES "
                            "(9006, 'FIXTURE 9006', 'UN', 0.33333, 1, 10, 'GRUPO A', 'SUB 1')"));
    // Three separate sales and not one with three units: the rounding happens per sale, so one
    // sale would cost 3 x 0,33333, which is 1,00.
    for (int n : {900096, 900097, 900098}) {
        inserirVenda(n, QDate(2025, 10, 20), "P", "S", "1.00");
        inserirItem(n, 9006, "1", "1", "0", "1.00", "0.33333");
    }
    const Execucao e = rodar(kGrupoSubgrupo, QStringLiteral("20/10/2025"), QStringLiteral("20/10/2025"));
    ASSERT_EQ(e.dados.front()->quantidade(), 1);
    EXPECT_EQ(dinheiro(e.dados.front()->valor(0, QStringLiteral("custo"))), QStringLiteral("0,99"));
    EXPECT_EQ(dinheiro(e.dados.front()->valor(0, QStringLiteral("lucro"))), QStringLiteral("2,01"));
    const report::Documento doc = paginas(e);
    // The footer adds the rounded costs, so it must also read 0,99 and not repeat the sum from the
    // unrounded ones.
    EXPECT_EQ(*somasDaColuna(doc, colunaDe(*e.variante, QStringLiteral("custo"))).total, Decimal::fromString(QStringLiteral("0.99")));
    EXPECT_EQ(*somasDaColuna(doc, colunaDe(*e.variante, QStringLiteral("lucro"))).total, Decimal::fromString(QStringLiteral("2.01")));
}

// The same form with another mark ticked lists a group's sales one by one. The test covers a
// group, no group, and a period left empty.
TEST(RelatoriosVendasGrupoSubgrupo, LucroDaVenda)
{
    prepararGrupoSubgrupo();
    const QString de = QStringLiteral("10/06/2025"), ate = QStringLiteral("12/06/2025");
    // the group's posted, counted items sale by sale: 3 x 10,00 less 2,00 is 28,00
    const Execucao e = rodar(kGrupoSubgrupo, de, ate, {{QStringLiteral("lucroVenda"), QStringLiteral("S")}, {QStringLiteral("lista_grupo"), QStringLiteral("961")}});
    ASSERT_EQ(e.dados.front()->quantidade(), 4);  // 9001 four times; 9003 reversed, 9004 never posted
    EXPECT_EQ(dinheiro(valorNaLinha(e, QStringLiteral("numero"), 900001, QStringLiteral("valor"))), QStringLiteral("28,00"));
    const SomasImpressas s = somasDaColuna(paginas(e), colunaDe(*e.variante, QStringLiteral("valor")));
    // 28,00 + 50,00 + 20,00 + 40,00, the four lines of 9001.
    EXPECT_EQ(*s.total, Decimal::fromInt(138));
    // no group: no item, the title still printed
    const Execucao nenhum = rodar(kGrupoSubgrupo, de, ate, {{QStringLiteral("lucroVenda"), QStringLiteral("S")}});
    // A run without rows can still be turned into pages here, and they carry the title. Other
    // reports answer an empty run with a message instead.
    EXPECT_TRUE(nenhum.vazio());
    EXPECT_TRUE(paginas(nenhum).textos().contains(QStringLiteral("Relatório Lucro de Vendas")));
    // the period's own message
    const Declaracao* d = Declaracoes().achar(kGrupoSubgrupo);
    ValoresFiltros v = valoresPadrao(*d, QDate(2026, 3, 1));
    // The defaults have no dates, and that is what is refused. The result holds both the text and
    // the name of the field to go to, so the form needs no rule of its own.
    const auto recusa = verificar(*d, v);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Período não selecionado!"));
    EXPECT_EQ(recusa->foco, QStringLiteral("de"));
}

// Writes the group's items to a workbook and reads its parts back, then tries filters that leave
// nothing and a text that is no code.
TEST(RelatoriosVendasGrupoSubgrupo, PlanilhaDosItens)
{
    prepararGrupoSubgrupo();
    const Declaracao* d = Declaracoes().achar(kGrupoSubgrupo);
    EXPECT_EQ(d->textoPlanilhaPropria, QStringLiteral("GERAR NO EXCEL"));
    // Gives the shop's name, phone and town that are looked for in the workbook's heading below.
    // It is installed for the program and taken out on the last line.
    LojaPlanilha loja;
    setParametrosNFE(&loja);
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("RELATORIO_DE_VENDAS.xlsx"));
    ValoresFiltros v = valoresPadrao(*d, QDate(2026, 3, 1));
    v.de = QStringLiteral("10/06/2025");
    v.ate = QStringLiteral("12/06/2025");
    // group A: every item of the posted sales, the reversed 9003 too, the unposted sale not
    v.valores[QStringLiteral("lista_grupo")] = QStringLiteral("961");
    // Counts how often the function asks where to save. The question comes as a callback, so the
    // test can see whether it was asked at all.
    int perguntas = 0;
    // An empty text as the result means that there is nothing to complain about; a refusal comes
    // back as the message to show.
    EXPECT_EQ(relatorios_vendas::PlanilhaGrupoSubgrupo(bancoDeclarados(), v, [&] { ++perguntas; return arq; }), QString());
    EXPECT_EQ(perguntas, 1);
    const QString textos = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    for (const QString& t : {QStringLiteral("Relatório de Vendas"), QStringLiteral("LOJA PLANILHA"), QStringLiteral("Telefone: (19) 3333-4444"),
                             QStringLiteral("Cidade/Estado: CAMPINAS/SP"), QStringLiteral("NÚMERO VENDA"), QStringLiteral("CPF/CNPJ DO CLIENTE"),
                             QStringLiteral("FIXTURE 9003"), QStringLiteral("GRUPO A"), QStringLiteral("SUB 1")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // 9004 was sold in a sale that was not posted, so its name must not be in the list of texts.
    EXPECT_FALSE(textos.contains(QStringLiteral("FIXTURE 9004")));
    const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The number of rows expected is taken from the tables, with the reversed item counted as
    // well. The value arrives as a Decimal and goes through double, which is exact for a count
    // this small.
    const int linhas = int(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero JOIN produtos p ON "
                                                     "p.codigo = x.codigo_produto WHERE v1.lancado = 'S' AND p.grupo = 'GRUPO A' AND "
                                                     "v1.emissao BETWEEN '2025-06-10' AND '2025-06-12'")).toDouble());
    // Four lines of 9001 and the reversed one of 9003.
    EXPECT_EQ(linhas, 5);
    // With the first item in row 7, five items end in row 11. The closing quote is part of the
    // text searched, so A11 cannot be taken for a longer address.
    EXPECT_TRUE(folha.contains(QStringLiteral("r=\"A%1\"").arg(6 + linhas)));  // from row 7 on
    // Row 12 is empty, so no item too many and no total under the list in the first column.
    EXPECT_FALSE(folha.contains(QStringLiteral("r=\"A%1\"").arg(7 + linhas)));
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>28</v>")) || folha.contains(QStringLiteral("<v>28.00</v>"))) << folha.toStdString();
    // 1 January 2025 is day 45658 and 10 June comes 160 days later.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>45818</v>")));  // 10/06/2025 as a day number
    EXPECT_TRUE(folha.contains(QStringLiteral("width=\"45.")) || folha.contains(QStringLiteral("width=\"45\"")));
    const QString estilos = qvrtest::lerDoZip(arq, QStringLiteral("xl/styles.xml"));
    // The style part must hold the yellow fill, written with its opacity first, a date format and
    // a money format that puts negative values in parentheses.
    for (const QString& t : {QStringLiteral("FFFFFF00"), QStringLiteral("formatCode=\"dd/mm/yyyy\""), QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)")})
        EXPECT_TRUE(estilos.contains(t)) << t.toStdString();
    EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("Relatório de Vendas")));
    // the product and the lists all count: 9001 outside group B leaves nothing, and no file is asked
    v.valores[QStringLiteral("codigo")] = QStringLiteral("9001");
    // Here both filters count together, unlike in the printed report, where the product's code
    // sets the group aside.
    v.valores[QStringLiteral("lista_grupo")] = QStringLiteral("962");
    EXPECT_EQ(relatorios_vendas::PlanilhaGrupoSubgrupo(bancoDeclarados(), v, [&] { ++perguntas; return arq; }),
              QStringLiteral("Nenhum Registro encontrado no periodo Selecionado"));
    // Still one question: the function found no rows and gave its message before it asked for a
    // file.
    EXPECT_EQ(perguntas, 1);
    // a hostile text where a code goes binds nothing and lists everything of the period
    v.valores.remove(QStringLiteral("lista_grupo"));
    v.valores[QStringLiteral("codigo")] = kMaliciosoDeclarados;
    // The callback gives no path, as when the save dialog is closed, and the run ends without a
    // message. An answer about no records would have meant that the text had worked as a filter.
    EXPECT_EQ(relatorios_vendas::PlanilhaGrupoSubgrupo(bancoDeclarados(), v, [&] { return QString(); }), QString());
    EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas1")), Decimal());
    setParametrosNFE(nullptr);
}

namespace {

const QString kDetalhadas = QStringLiteral("TFrmRelatorioVendasDetalhadas");

// October's sales of their own: a cash NFC-e sale with card instalments (one due after the clock's
// day), a cheque, a service and a grade item; a sale on credit with one instalment received and
// one open; a sale never posted.
void prepararDetalhadas()
{
    // The common fixture comes first because the customers, sellers and products used below are
    // taken from it. The October rows are then added once.
    prepararDeclarados();
    static bool feito = false;
    if (feito) return;
    feito = true;
    const QDate dia(2025, 10, 14);
    // The 50,00 is the sum of the three items that follow: 28,00, 5,00 and 17,00.
    inserirVenda(900151, dia, "N", "S", "50.00");
    inserirItem(900151, 9001, "3", "10", "2.00", "28.00", "4");
    // The final "S" marks this item as returned; the item after it has "N" and "S", not returned
    // but reversed. The detailed report is expected to show both.
    inserirItem(900151, 9002, "1", "5", "0", "5.00", "2", "S");
    inserirItem(900151, 9003, "1", "17", "0", "17.00", "3", "N", "S");
    inserirVenda(900152, dia.addDays(1), "P", "S", "50.00", false, 902);
    // The one-letter codes are what the report has to turn into words, such as on credit, credit
    // card, yes and no, so each kind of code gets a value here.
    executar(QStringLiteral("UPDATE vendas1 SET tipo = 'P', tipo_cartao = 'C', bandeira = 'M', boleto = 'S', antecipacao = 'N', "
                            "descricao = 'CREDIARIO 2X' WHERE numero = 900152"));
    inserirItem(900152, 9003, "5", "10", "0", "50.00", "3");
    inserirVenda(900153, dia, "P", "N", "70.00");
    // Two halves of the 50,00, one received and one open. The report shades them differently.
    executar(QStringLiteral("INSERT INTO receber (documento, abc, valor, recebido, vencimento, codigo_cliente, nome_cliente) VALUES "
                            "(900152, '1', 25, 'S', '2025-11-15', 902, 'FIXTURE CURVA'), (900152, '2', 25, 'N', '2025-12-15', 902, 'FIXTURE CURVA')"));
    // Links the sale to its instalments through the number the database gave each of them. That
    // number is not known before the insert, so it is selected back from the table.
    executar(QStringLiteral("INSERT INTO vendas3 (numero, vencimento, valor, receber) SELECT 900152, vencimento, valor, lancamento FROM receber "
                            "WHERE documento = 900152"));
    // The first card instalment falls before the report's day and the second after it, which gives
    // one of each shade. The cheque is due before it too.
    for (const char* sql : {"INSERT INTO vendas4 (numero, vencimento, valor) VALUES (900151, '2025-11-14', 20), (900151, '2026-04-01', 30)",
                            "INSERT INTO vendas5 (numero, vencimento, valor) VALUES (900151, '2025-10-30', 15)",
                            "INSERT INTO servicos (codigo, nome) VALUES (9151, 'MONTAGEM')",
                            "INSERT INTO vendas6 (numero, codigo_servico, servico, valor) VALUES (900151, 9151, 'MONTAGEM', 12.50)",
                            "INSERT INTO tamanhos (codigo, nome) VALUES (981, 'GG')", "INSERT INTO cores (codigo, nome) VALUES (982, 'AZUL')",
                            "INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd) VALUES (900151, 9001, 982, 981, 5)"})
        executar(QString::fromLatin1(sql));
}

// The fill under each printed text of an item, in order.
QStringList fundosDoItem(const report::Documento& doc, const QString& item)
{
    // The background is a separate rectangle with the same item name as the text. The colours come
    // out in layout order, so they can be matched one by one with the texts of that item.
    QStringList r;
    for (const report::PaginaModelo& p : doc.paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Retangulo && pr.item == item) r << pr.fundo.name();
    return r;
}

}  // namespace

// Follows two October sales through the detailed report: a page for each, sections where there are
// rows, the shading, the words for codes, and the filters.
TEST(RelatoriosVendasDetalhadas, UmaPaginaPorVendaComSuasSecoes)
{
    prepararDetalhadas();
    const QString de = QStringLiteral("14/10/2025"), ate = QStringLiteral("15/10/2025");
    const Execucao e = rodar(kDetalhadas, de, ate);
    const report::Documento doc = paginas(e);
    // the posted sales, each on a page of its own, the unposted one nowhere
    const QString lancadas = QStringLiteral(" FROM vendas1 WHERE lancado = 'S' AND emissao BETWEEN '2025-10-14' AND '2025-10-15'");
    const QStringList numeros = textosDoItem(doc, QStringLiteral("numero"));
    // The number expected is taken from the tables, and the next line names the two sales. Another
    // posted sale added on these days would show up in both.
    EXPECT_EQ(numeros.size(), int(decimalSQL(QStringLiteral("SELECT COUNT(*)") + lancadas).toDouble()));
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("900151"), QStringLiteral("900152")}));
    // As many pages as sales, and below each page has the sale's heading exactly once. Together
    // they rule out a sale split over two pages as well as two sales on one.
    EXPECT_EQ(doc.quantidadePaginas(), numeros.size());
    for (const report::PaginaModelo& p : doc.paginas) EXPECT_EQ(p.textosDaBanda(QStringLiteral("detalhe")).count(QStringLiteral("C A B E Ç A L H O  V E N D A")), 1);
    // the grand total: the printed totals and the rule's sum
    Decimal impressos;
    // The totals are read back from the printed text, so the sum is that of the figures a reader
    // sees.
    for (const QString& t : textosDoItem(doc, QStringLiteral("total"))) impressos += numeroImpresso(t);
    const QStringList geral = textosDoItem(doc, QStringLiteral("total_geral"));
    // The grand total is printed once, after the last sale, and not on each page.
    ASSERT_EQ(geral.size(), 1);
    EXPECT_EQ(numeroImpresso(geral.front()), impressos);
    EXPECT_EQ(impressos, decimalSQL(QStringLiteral("SELECT SUM(total)") + lancadas));
    // sections only where the sale has rows: instalments on the credit sale alone
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("parcelas_cabecalho_titulo")), QStringList{QStringLiteral("P A R C E L A S")});
    // Two card instalments share one section heading, and the sale without a card has none.
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("cartao_cabecalho_titulo")).size(), 1);
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("servicos_servico")), QStringList{QStringLiteral("MONTAGEM")});
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("grade_tamanho")), QStringList{QStringLiteral("GG")});
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("grade_cor")), QStringList{QStringLiteral("AZUL")});
    // the received instalment shaded, the open one not; a card instalment due after the day not
    const QString verde = QColor(154, 205, 50).name(), branco = QColor(Qt::white).name();
    // Both instalments read 25,00, so the values cannot tell which is which; the colours on the
    // next line depend on their order.
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("parcelas_valor")), (QStringList{QStringLiteral("25,00"), QStringLiteral("25,00")}));
    EXPECT_EQ(fundosDoItem(doc, QStringLiteral("parcelas_valor")), (QStringList{verde, branco}));
    // The card instalment of November is past by the report's day and shaded, the one of April
    // 2026 is not.
    EXPECT_EQ(fundosDoItem(doc, QStringLiteral("cartao_valor")), (QStringList{verde, branco}));
    EXPECT_EQ(fundosDoItem(doc, QStringLiteral("cheque_valor")), QStringList{verde});
    // the words of the codes and the customer's code and name
    const QStringList textos = doc.textos();
    for (const QString& t : {QStringLiteral("À PRAZO"), QStringLiteral("À VISTA"), QStringLiteral("CRÉDITO"), QStringLiteral("MASTER"), QStringLiteral("SIM"),
                             QStringLiteral("NÃO"), QStringLiteral("902 / FIXTURE CURVA"), QStringLiteral("Relatório De Vendas Detalhadas"),
                             QStringLiteral("Período De 14/10/2025 Até 15/10/2025"), QStringLiteral("Total Geral:")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // the sale's three items, the returned and the reversed one listed as sold on it
    const report::PaginaModelo* primeira = &doc.paginas.front();
    // Each item line prints its unit once, so three units mean three lines. Returned and reversed
    // items are left out of the profit reports but belong to what this sale was.
    EXPECT_EQ(primeira->textosDaBanda(QStringLiteral("produtos")).count(QStringLiteral("UN")), 3);
    // the customer and the kind of sale each narrow every section
    for (const auto& filtros : {QMap<QString, QString>{{QStringLiteral("cliente"), QStringLiteral("902")}},
                                QMap<QString, QString>{{QStringLiteral("tipo"), QStringLiteral("P")}}}) {
        // Two different filters that both leave sale 900152. The first goes by customer and the
        // second by kind of sale.
        const report::Documento so = paginas(rodar(kDetalhadas, de, ate, filtros));
        EXPECT_EQ(textosDoItem(so, QStringLiteral("numero")), QStringList{QStringLiteral("900152")});
        // The card rows belong to the other sale. A section read without the filter would still
        // print them.
        EXPECT_TRUE(textosDoItem(so, QStringLiteral("cartao_valor")).isEmpty());
        EXPECT_EQ(textosDoItem(so, QStringLiteral("parcelas_valor")).size(), 2);
        // The grand total follows the filter and is not that of the whole period.
        EXPECT_EQ(textosDoItem(so, QStringLiteral("total_geral")), QStringList{QStringLiteral("50,00")});
    }
    // dates empty at first, and required
    const Declaracao* d = Declaracoes().achar(kDetalhadas);
    const auto recusa = verificar(*d, valoresPadrao(*d, QDate(2026, 3, 1)));
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Período incorreto!"));
    EXPECT_EQ(recusa->foco, QStringLiteral("de"));
}

// Tests a report made of two sections, cash sales and receipts, with a grand total over both. The
// generated period has both, and an October day has sales alone.
TEST(RelatoriosVendasRecebimentos, SecoesEOTodo)
{
    const QString classe = QStringLiteral("TFrmRelatorioTotalVendasRecebimentos");
    // the generated period: each section's footer is the sum of its rows, the grand totals the sum
    // of the posted cash sales and of the receipts not reversed
    const Execucao e = rodar(classe, kDeGerado, kAteGerado);
    const QString vendas = QStringLiteral(" FROM vendas1 v1 WHERE v1.tipo = 'V' AND v1.lancado = 'S' AND ") + kPeriodoGeradoSql;
    // Written out with its own dates because the receipts are in another table, under another
    // alias and date column. The days are those of the generated period.
    const QString recebimentos = QStringLiteral(" FROM caimov1 c WHERE c.operacao = 'R' AND c.estornado = 'N' AND c.data BETWEEN '2026-01-01' AND '2026-03-01'");
    std::map<QString, QString> regras;
    // Each column has the same name in both tables, so one template serves all nine. COALESCE
    // around each part is needed: if one side had no rows, its null would make the whole sum null.
    for (const char* c : {"total", "desconto", "dinheiro", "cheque_bom", "cheque_pre", "cartao", "ticket", "outros", "troco"})
        regras[QString::fromLatin1(c)] = QStringLiteral("SELECT (SELECT COALESCE(SUM(%1), 0)%2) + (SELECT COALESCE(SUM(%1), 0)%3)")
                                              .arg(QString::fromLatin1(c), vendas, recebimentos);
    provar(e, regras);
    const report::Documento doc = paginas(e);
    const SomasImpressas troco = somasDaColuna(doc, colunaDe(*e.variante, QStringLiteral("troco")));
    // Two sections, two footers.
    EXPECT_EQ(troco.gruposConferidos, 2);
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("titulo_secao")), (QStringList{QStringLiteral("VENDAS"), QStringLiteral("RECEBIMENTOS")}));
    // The same column is captioned differently in each section: a sale's number in the first and
    // an entry's number in the second.
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("legenda_numero")), (QStringList{QStringLiteral("Nº Venda"), QStringLiteral("Nº  Lançamento")}));
    const QStringList historicos = textosDoItem(doc, QStringLiteral("historico"));
    // Each row of the first section prints the same fixed wording, so counting it gives the number
    // of sales listed.
    EXPECT_EQ(historicos.count(QStringLiteral("VENDA Á VISTA")), int(decimalSQL(QStringLiteral("SELECT COUNT(*)") + vendas).toDouble()));
    EXPECT_EQ(historicos.count(QStringLiteral("RECEBIMENTOS DE CONTAS")), int(decimalSQL(QStringLiteral("SELECT COUNT(*)") + recebimentos).toDouble()));
    const QStringList textos = doc.textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Relatório Total de Vendas e Recebimentos")));
    // The list is searched for a text equal to this one, so it is the separate heading "Relatório
    // De " that must be absent, not the words within a longer title.
    EXPECT_FALSE(textos.contains(QStringLiteral("Relatório De ")));
    // The page lies on its side, 297 by 210 millimetres, to fit the many payment columns.
    EXPECT_EQ(doc.paginas.front().tamanhoMm, QSizeF(297, 210));
    // cash sales and no receipt: the grand totals are the sales' sums, not empty
    prepararDetalhadas();
    const Execucao outubro = rodar(classe, QStringLiteral("14/10/2025"), QStringLiteral("15/10/2025"));
    const report::Documento so = paginas(outubro);
    // The section for receipts, heading included, does not appear when it has no rows.
    EXPECT_EQ(textosDoItem(so, QStringLiteral("titulo_secao")), QStringList{QStringLiteral("VENDAS")});
    EXPECT_EQ(textosDoItem(so, QStringLiteral("total_col%1").arg(colunaDe(*outubro.variante, QStringLiteral("total")))),
              QStringList{QStringLiteral("50,00")});
}

// Compares two ways of reading the same report, all rows at once and in batches through a cursor.
// The pages have to agree text for text.
TEST(RelatoriosVendasLotes, CadaDeclaracaoLidaPorCursorImprimeAsMesmasPaginas)
{
    prepararDeclarados();
    int comparadas = 0;
    for (const Declaracao* d : Declaracoes().todas()) {
        // Reports that are not read in batches have nothing to compare and are passed over.
        if (!leEmLotes(*d)) continue;
        ValoresFiltros v = valoresPadrao(*d, QDate(2026, 3, 1));
        v.de = kDeGerado;
        v.ate = kAteGerado;
        if (verificar(*d, v)) continue;  // a filter it requires: not in this table
        SCOPED_TRACE(d->classe.toStdString());
        // The same class, period and default filters in both runs; the second spells out the day
        // because the way of reading is the argument after it.
        const Execucao inteira = rodarDeclarado(d->classe, kDeGerado, kAteGerado);
        const Execucao lotes = rodarDeclarado(d->classe, kDeGerado, kAteGerado, {}, QDate(2026, 3, 1), LeituraLinhas::EmLotes);
        // No variant was chosen under the default filters, so there are no pages to compare.
        if (!inteira.variante) continue;
        ASSERT_FALSE(lotes.dados.empty());
        // Makes sure that the second run really used batches. Otherwise the test would compare a
        // reading with itself.
        EXPECT_TRUE(lotes.dados.front()->emLotes());
        EXPECT_EQ(lotes.vazio(), inteira.vazio());
        const report::Documento a = paginas(inteira), b = paginas(lotes);
        EXPECT_EQ(b.quantidadePaginas(), a.quantidadePaginas());
        // The texts are compared in order over the whole document, so a row lost, repeated or
        // moved where one batch ends and the next begins is found.
        EXPECT_EQ(b.textos(), a.textos());
        ++comparadas;
    }
    // The skips above could empty the loop. Ten reports at least must have been compared.
    EXPECT_GE(comparadas, 10);
}

// Tests a form with two pages, a partner's appointments and a partner's customers, which share the
// partner and the dates. It goes back and forth between them with one count of boxes running
// through.
TEST(RelatoriosVendasFormularios, ParceiroEmDuasPaginas)
{
    prepararDeclarados();
    static bool feito = false;
    if (!feito) {
        feito = true;
        // The rows have one trap each: a status code entered twice, an appointment without a
        // status, one outside the period, and one of another partner. The first two appointments
        // alone should be listed.
        for (const char* sql :
             {"INSERT INTO parceiros (codigo, nome) VALUES (9601, 'PARCEIRO FIXTURE'), (9602, 'OUTRO PARCEIRO')",
              "INSERT INTO tab_status_agenda (codigo, nome) VALUES (9611, 'CONFIRMADA'), (9611, 'REPETIDA')",
              "INSERT INTO agenda (codigo_cliente, nome_cliente, data, hora, nome_modelo, tipo_servico, codigo_status, codigo_parceiro, codigo_vendedor, "
              "nome_vendedor) VALUES (901, 'AGENDA 1', '2025-10-20', '09:00', 'MODELO A', 'CORTE', 9611, 9601, 901, 'FIXTURE VENDEDOR'), "
              "(902, 'AGENDA 2', '2025-10-21', '10:00', 'MODELO B', 'COR', NULL, 9601, 901, 'FIXTURE VENDEDOR'), "
              "(902, 'FORA DO PERIODO', '2025-11-21', '10:00', NULL, NULL, NULL, 9601, NULL, NULL), "
              "(901, 'DE OUTRO PARCEIRO', '2025-10-20', '11:00', NULL, NULL, NULL, 9602, NULL, NULL)",
              "INSERT INTO clientes (codigo, nome, celular, nome_dependente1, codigo_vincula_parceiro) VALUES "
              "(9603, 'CLIENTE DO PARCEIRO', '11999990000', 'MODELO A', 9601)"})
            executar(QString::fromLatin1(sql));
    }
    platform::ScriptedMessageBox caixas;
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmParceiroAgenda"));
    ASSERT_TRUE(d);
    std::unique_ptr<QWidget> w(criarFormDeclarado(*d, bancoDeclarados(), [] { return QDate(2025, 10, 20); }));
    auto* f = static_cast<FormGradeDeclarado*>(w.get());
    // The page control is a null pointer in a form without pages, so it is checked before it is
    // used.
    ASSERT_TRUE(f->paginas);
    EXPECT_EQ(f->paginas->count(), 2);
    EXPECT_EQ(f->paginas->tabText(1), QStringLiteral("Clientes por Parceiro"));
    // no partner: said so, nothing listed
    f->consultarBotao->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o parceiro!"));
    // The field is reached through the form's filters by the name of the filter, and then used as
    // a line edit for the rest of the test.
    auto* codigo = qobject_cast<QLineEdit*>(f->filtros().widget(QStringLiteral("parceiro")));
    codigo->setText(QStringLiteral("9601"));
    f->de->setText(QStringLiteral("01/10/2025"));
    f->ate->setText(QStringLiteral("31/10/2025"));
    f->consultarBotao->click();
    EXPECT_EQ(caixas.count(), 1);
    // Joining the appointments with the status table as it is would list the first one twice,
    // since its code is there under two names.
    ASSERT_EQ(f->modelo().rowCount(), 2);  // a status code written twice lists its appointment once
    // Of the two names entered for the code, the first one is shown.
    EXPECT_EQ(f->modelo().data(f->modelo().index(0, 7), Qt::DisplayRole).toString(), QStringLiteral("CONFIRMADA"));
    EXPECT_EQ(f->modelo().rodape(1), QStringLiteral("2"));
    EXPECT_EQ(f->tituloImpressao, QStringLiteral("Relatório Agendas por Parceiro"));
    // the customers' page: the dates disabled, every customer linked whatever the period
    f->paginas->setCurrentIndex(1);
    // The dates cannot be edited on this page, which shows that they have no part in it.
    EXPECT_FALSE(f->de->isEnabled());
    // Changing the page empties the list, so the appointments are not left standing under the
    // other page's title.
    EXPECT_EQ(f->modelo().rowCount(), 0);
    f->de->setText(QStringLiteral("01/01/2020"));
    // An empty end date would be refused on the first page. Here it must make no difference, and
    // it is also left empty for the check further down.
    f->ate->setText(QString());
    f->consultarBotao->click();
    EXPECT_EQ(caixas.count(), 1);
    ASSERT_EQ(f->modelo().rowCount(), 1);
    // The customer's first dependant stands in this column, not the customer's own name.
    EXPECT_EQ(f->modelo().data(f->modelo().index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("MODELO A"));
    EXPECT_EQ(f->tituloImpressao, QStringLiteral("Relatório Clientes por Parceiro"));
    // The printed report takes its title from the page in use as the grid does; otherwise it would
    // be headed as a list of appointments.
    EXPECT_EQ(montarRelatorio(f->execucao(), {})->titulo, QStringLiteral("Relatório Clientes por Parceiro"));
    // back on the appointments, an empty date is refused there
    f->paginas->setCurrentIndex(0);
    EXPECT_TRUE(f->de->isEnabled());
    f->consultarBotao->click();
    ASSERT_EQ(caixas.count(), 2);
    // The end date is still empty from before, and on this page it counts again. The third box of
    // the test follows below.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Período incorreto!"));
    // a partner with no customer linked
    codigo->setText(QStringLiteral("9602"));
    f->paginas->setCurrentIndex(1);
    f->consultarBotao->click();
    ASSERT_EQ(caixas.count(), 3);
    // Partner 9602 has an appointment but no customer, and the message is that of the customers'
    // page.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não foi encontrado  nenhum cliente vinculado a esse Parceiro!"));
}

// Covers the profit report in both its forms, by sale and by day. The generated sales are checked
// against the tables, and June is checked by hand.
TEST(RelatoriosVendasBalanco, PorVendaEPorDia)
{
    // Both additions to the June fixture are made, whatever tests ran before. The services, the
    // extra sale and the groups are then there in any order of running.
    prepararProdutosPor();
    prepararGrupoSubgrupo();
    const QString classe = QStringLiteral("TFrmRelatorioLucroPeriodo");
    // per posted sale: its total less the cost of its items that stay sold, against the rule on the
    // generated sales
    const QString vendas = QStringLiteral(" FROM vendas1 v1 WHERE v1.lancado = 'S' AND EXISTS (SELECT 1 FROM vendas2 x WHERE x.numero = v1.numero) AND ")
                           + kPeriodoGeradoSql;
    // An item with no mark at all counts as not returned; a plain comparison with 'S' would give
    // null for it and lose its cost. Reversed items are not excluded here.
    const QString custo = QStringLiteral("(SELECT COALESCE(SUM(x.custo_un * x.qtd), 0) FROM vendas2 x WHERE x.numero = v1.numero AND "
                                         "COALESCE(x.devolvido, 'N') <> 'S')");
    const Execucao gerado = rodar(classe, kDeGerado, kAteGerado);
    const QString reais = QStringLiteral("R$ #,##0.00");
    const QStringList textosGerado = paginas(gerado).textos();
    // Each total is given by its printed caption, the name of the run's value and the rule. The
    // value is checked both in the run and on the page.
    for (const auto& [legenda, parametro, sql] : std::vector<std::tuple<const char*, const char*, QString>>{
             {"Total de Vendas: ", "totalVendas", QStringLiteral("SELECT SUM(v1.total)") + vendas},
             {"Total de Custos: ", "totalCustosVendas", QStringLiteral("SELECT SUM(") + custo + QStringLiteral(")") + vendas},
             {"Total de Lucro: ", "totalLucroVendas", QStringLiteral("SELECT SUM(v1.total - ") + custo + QStringLiteral(")") + vendas}}) {
        const QString esperado = report::formatarNumero(QVariant::fromValue(decimalSQL(sql)), reais);
        EXPECT_EQ(gerado.parametros.value(QString::fromLatin1(parametro)), esperado) << parametro;
        EXPECT_TRUE(textosGerado.contains(QString::fromUtf8(legenda))) << legenda;
        EXPECT_TRUE(textosGerado.contains(esperado)) << parametro;
    }
    // The usual footer line is replaced by the three captioned totals and must not be printed
    // beside them.
    EXPECT_FALSE(textosGerado.contains(QStringLiteral("Totais:")));
    const QString de = QStringLiteral("10/06/2025"), ate = QStringLiteral("12/06/2025");
    const Execucao junho = rodar(classe, de, ate);
    EXPECT_FALSE(valorNaLinha(junho, QStringLiteral("numero"), 900005, QStringLiteral("total")).isValid());  // never posted
    EXPECT_EQ(dinheiro(valorNaLinha(junho, QStringLiteral("numero"), 900001, QStringLiteral("custo"))), QStringLiteral("15,00"));  // 12 + 3, the returned 2 out
    // 40,00 less the 15,00 of cost: the sale's total is taken whole, and just the returned item's
    // cost stays out.
    EXPECT_EQ(dinheiro(valorNaLinha(junho, QStringLiteral("numero"), 900001, QStringLiteral("lucro"))), QStringLiteral("25,00"));
    // services only: no sale line, zero totals
    const Execucao servicos = rodar(classe, de, ate, {{QStringLiteral("filtro"), QStringLiteral("S")}});
    EXPECT_TRUE(servicos.vazio());
    // The three totals are still printed, each with R$ 0,00, though there is no line above them.
    EXPECT_EQ(paginas(servicos).textos().count(QStringLiteral("R$ 0,00")), 3);
    // per day: products and services in their sections, each day summed, each kind and both under the sums
    const Execucao dias = rodar(classe, de, ate, {{QStringLiteral("tipo"), QStringLiteral("S")}});
    const report::Documento doc = paginas(dias);
    const SomasImpressas lucroServicos = somasDaColuna(doc, colunaDe(*dias.variante, QStringLiteral("lucro_servicos")));
    EXPECT_EQ(lucroServicos.gruposConferidos, 3);  // products on the 10th and 11th, services on the 10th
    EXPECT_FALSE(lucroServicos.total);             // the end has its captioned lines instead
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalLucroServicos")), QStringLiteral("30,00"));  // 2 x 15,00 at no cost
    // The products' profit is taken from the item lines. No rounding is done before the sum; the
    // money format rounds the result once.
    const Decimal lucroProdutos = decimalSQL(QStringLiteral("SELECT SUM(x.valor_total - x.custo_un * x.qtd) FROM vendas2 x JOIN vendas1 v1 ON "
                                                            "v1.numero = x.numero WHERE v1.lancado = 'S' AND v1.emissao BETWEEN '2025-06-10' AND '2025-06-12' AND "
                                                            "COALESCE(x.devolvido, 'N') <> 'S'"));
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalLucroProdutos")), dinheiro(QVariant::fromValue(lucroProdutos)));
    // The whole is the products' profit plus the 30,00 of the service, which has no cost.
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalLucro")), dinheiro(QVariant::fromValue(lucroProdutos + Decimal::fromInt(30))));
    for (const char* legenda : {"Total de Custos Produtos: ", "Total de Lucro Produtos:", "Total de Custos Serviços: ", "Total de Lucro Serviços: ",
                                "Total de Custos ", "Total de Lucro"})
        EXPECT_TRUE(doc.textos().contains(QString::fromUtf8(legenda))) << legenda;
    EXPECT_FALSE(doc.textos().contains(QStringLiteral("Totais:")));
    EXPECT_TRUE(doc.textos().contains(QStringLiteral("P R O D U T O S   10/06/2025")));
    EXPECT_TRUE(doc.textos().contains(QStringLiteral("S E R V I Ç O S   10/06/2025")));
    const Execucao soProdutos = rodar(classe, de, ate, {{QStringLiteral("tipo"), QStringLiteral("S")}, {QStringLiteral("filtro"), QStringLiteral("P")}});
    // The services' rows carry 2 in this field, so finding none shows that the filter kept the
    // products' section alone.
    EXPECT_FALSE(valorNaLinha(soProdutos, QStringLiteral("ordem"), 2, QStringLiteral("nome")).isValid());
}

namespace {

// The cashier at the returns window: confirms, gives the sale's customer store credit when `credito`
// (else none, and the refund in cash).
struct AtendenteBalanco : UFuncoesVendas::AtendenteDevolucao {
    // Set before each return, since the same object answers for sales that end differently.
    bool credito = false;
    // The question about store credit is answered from the flag. Any other question that mentions
    // credit gets a no, whatever its letter case, and the remaining ones a yes, so that the return
    // goes through without a person.
    bool Pergunta(const QString& p) override
    {
        if (p == QStringLiteral("Deseja gerar Crédito de Compra?")) return credito;
        return !p.contains(QStringLiteral("crédito"), Qt::CaseInsensitive);
    }
    void Informa(const QString&) override {}
    std::optional<std::pair<int, QString>> OutroCliente() override { return std::nullopt; }
    // The whole amount goes in the first part of the split and the other two stay empty, which
    // makes it a refund in cash.
    std::optional<UFuncoesVendas::DivisaoReembolso> Reembolso(Currency x, const QString&) override
    {
        return UFuncoesVendas::DivisaoReembolso{x, {}, {}};
    }
};

}  // namespace

// The profit figures that take a sale's cost from its items beside its total (or its items' value):
// the items the customer returned are no longer sold, their goods back in stock, and the sale's total
// has its refund out. Three sales of one day of seller 901, each with an item returned through the
// returns' own posting: one refunded in cash, one turned into store credit, and one refunded and
// that refund reversed at the register (the goods back on the line they were split from, the
// returned row kept as history). Only the cost of what stays sold counts, each unit once.
TEST(RelatoriosVendasBalanco, CustoSoDoQueFicouVendido)
{
    // The products and the register below are added on top of the common fixture, whose seller 901
    // is used for the three sales.
    prepararDeclarados();
    const QDate dia(2024, 5, 14);
    const QString periodo = QStringLiteral("14/05/2024");
    // The register and the returns take the time from this clock, so they must see the day of the
    // sales for their entries to fall in the period. It is set back to its normal source in the
    // last line.
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([dia] { return QDateTime(dia, QTime(15, 0)); });
    UFuncoesCaixa::RelogioNegocio::LimparDataForcada();
    executar(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (97101, 'CANECA', 'UN', true, 10, "
                            "'P'), (97102, 'PRATO', 'UN', true, 10, 'P') ON CONFLICT (codigo) DO NOTHING"));
    // Opens a register on a station number of its own and keeps the number the database gave it,
    // because the sales have to name that register. The cleanup at the end also goes by the
    // station.
    const int caixa = funcoes::ValorSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total, abertura_dinheiro) "
                                                       "VALUES (:d, 1, 'N', 37, 100, 100) RETURNING numero"),
                                        {{QStringLiteral(":d"), dia}}, bancoDeclarados())
                          .toInt();
    // a cash sale of 100,00: a caneca (cost 10,00) and a prato (cost 20,00), at the unit price
    const auto venda = [&](int numero, const char* caneca, const char* prato) {
        executar(QStringLiteral("INSERT INTO vendas1 (numero, emissao, hora, estacao, numero_caixa, turno, tipo, np, lancado, "
                                "codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, sub_total, desconto, total, dinheiro, "
                                "troco) VALUES (:n, :e, '10:00', 37, :cx, 1, 'V', 'P', 'S', 901, 'CLIENTE', 901, 'FIXTURE VENDEDOR', "
                                "100, 0, 100, 100, 0)"),
                 {{QStringLiteral(":n"), numero}, {QStringLiteral(":e"), dia}, {QStringLiteral(":cx"), caixa}});
        // One unit of each product, so price and line value are equal. The two prices add up to
        // 100 in each sale, and the costs are always 10 and 20.
        for (const auto& [produto, valor, custo] : {std::tuple{97101, caneca, "10"}, std::tuple{97102, prato, "20"}})
            executar(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                    "desconto, custo_un, tipo) VALUES (:n, :p, 'ITEM', 'UN', CAST(:v AS NUMERIC), 1, CAST(:v2 AS "
                                    "NUMERIC), 0, CAST(:c AS NUMERIC), 'P')"),
                     {{QStringLiteral(":n"), numero}, {QStringLiteral(":p"), produto}, {QStringLiteral(":v"), QLatin1String(valor)},
                      {QStringLiteral(":v2"), QLatin1String(valor)}, {QStringLiteral(":c"), QLatin1String(custo)}});
    };
    venda(970001, "60", "40");
    venda(970002, "70", "30");
    venda(970003, "60", "40");
    AtendenteBalanco a;
    // Returns the plate of one sale the way the returns window does. The unit is marked on the
    // line first and the marked lines are posted after; without the mark there would be nothing to
    // return.
    const auto devolverPrato = [&](int numero, bool credito) {
        a.credito = credito;
        const qint64 pk = funcoes::ValorSQL(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = :n AND codigo_produto = 97102"),
                                            {{QStringLiteral(":n"), numero}}, bancoDeclarados())
                              .toLongLong();
        UFuncoesVendas::MarcarDevolucao(bancoDeclarados(), pk, Decimal::fromInt(1));
        // The posting asks its questions through the attendant object, whose flag was set above.
        // The 37 is the station where the register is open.
        const auto r = UFuncoesVendas::DevolverProdutos(bancoDeclarados(), {numero, 37, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução"), {}}, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    };
    devolverPrato(970001, false);
    devolverPrato(970002, true);
    devolverPrato(970003, false);
    // The reversal puts goods back into stock through this hook, so it is installed before the
    // reversal is run.
    EstornoCaixa::DefinirEstoqueEstorno(&UFuncoesProdutos::EstoqueDoEstorno());
    EstornoCaixa::PedidoEstorno p;
    // Finds the refund's own entry by the sale's number. The reversal works on that entry and not
    // on the sale.
    p.lancamento = funcoes::ValorSQL(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'D' AND numero_venda = 970003"), {},
                                     bancoDeclarados())
                       .toInt();
    p.hoje = dia;
    p.login = p.nomeUsuario = QStringLiteral("ana");
    p.estacao = 37;
    EstornoCaixa::Estornar(bancoDeclarados(), p);
    // what the postings left: the cash refund off the first total, the credit kept, the reversal back
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT SUM(total) FROM vendas1 WHERE numero BETWEEN 970001 AND 970003")), Decimal::fromInt(260));

    // what stays sold: the three canecas and the third sale's prato, 10 + 10 + 10 + 20
    const auto numero = [](const Execucao& e, const char* chave, const QVariant& valor, const char* campo) {
        return valorNaLinha(e, QString::fromLatin1(chave), valor, QString::fromLatin1(campo)).value<Decimal>();
    };
    const Execucao detalhado = rodar(QStringLiteral("TFrmRelatorioLucroPeriodo"), periodo, periodo);
    const Execucao simples = rodar(QStringLiteral("TFrmRelatorioLucroPeriodo"), periodo, periodo, {{QStringLiteral("tipo"), QStringLiteral("S")}});
    const Execucao dizimo = rodar(QStringLiteral("TFrmRelatorioDizimoPeriodo"), periodo, periodo);
    const Execucao vendedor = rodar(QStringLiteral("TFrmLucroVendedor"), periodo, periodo, {{QStringLiteral("vendedor"), QStringLiteral("901")}});
    const Execucao fluxo = rodar(QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado"), periodo, periodo);
    // The detailed cash-flow report has several queries, and dados keeps their results in the same
    // order. The cost is found by the query's name, so a query added before it does no harm. With
    // no such query the -1 cannot be taken for a cost.
    const auto custoFluxo = [&] {
        for (std::size_t i = 0; i < fluxo.variante->consultas.size(); ++i)
            if (fluxo.variante->consultas[i].nome == QLatin1String("custo")) return fluxo.dados[i]->valor(0, QStringLiteral("custo")).value<Decimal>();
        return Decimal::fromInt(-1);
    };
    struct Caso {
        const char* onde;
        Decimal obtido;
        const char* esperado;
    };
    // The costs per sale are 10, 10 and 30, which makes the 50 of the cash flow. The seller's 210
    // is the 260 of totals less those 50. The third sale is the delicate one: its plate has a sold
    // row and a returned row, and counting both would give 50.
    for (const Caso& c : std::vector<Caso>{
             {"balanço por venda: dinheiro devolvido", numero(detalhado, "numero", 970001, "custo"), "10"},
             {"balanço por venda: crédito", numero(detalhado, "numero", 970002, "custo"), "10"},
             {"balanço por venda: estorno no caixa", numero(detalhado, "numero", 970003, "custo"), "30"},
             {"balanço por venda: lucro do estorno", numero(detalhado, "numero", 970003, "lucro"), "70"},
             {"balanço por dia: canecas", numero(simples, "codigo", 97101, "custo"), "30"},
             {"balanço por dia: pratos", numero(simples, "codigo", 97102, "custo"), "20"},
             {"balanço por dia: lucro dos pratos", numero(simples, "codigo", 97102, "lucro"), "20"},
             {"dízimo: dinheiro devolvido", numero(dizimo, "numero", 970001, "custo"), "10"},
             {"dízimo: estorno no caixa", numero(dizimo, "numero", 970003, "custo"), "30"},
             {"lucro do vendedor", numero(vendedor, "codigo_vendedor", 901, "valor_liquido"), "210"},
             {"fluxo de caixa detalhado", custoFluxo(), "50"},
         }) {
        SCOPED_TRACE(c.onde);
        EXPECT_EQ(c.obtido, Decimal::fromString(QString::fromLatin1(c.esperado)));
    }
    // Entries, items, sales and register are removed, so other tests do not find sales on this
    // day. The two products stay, which is why their insert allows for existing codes.
    executar(QStringLiteral("DELETE FROM caimov1 WHERE estacao = 37; DELETE FROM vendas2 WHERE numero BETWEEN 970001 AND 970003; "
                            "DELETE FROM vendas1 WHERE numero BETWEEN 970001 AND 970003; DELETE FROM caixa WHERE estacao = 37"));
    // An empty function gives the clock back its usual source, and with it the tests that follow.
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// A sale's cost is its items' cost as it stands, not rounded sale by sale: two sales of 1,00 whose
// item costs half a cent cost 0,01 together and leave 1,99 (each rounded first: 0,02 and 1,98);
// the day's products cost as much.
TEST(RelatoriosVendasBalanco, CustoExatoAteOsTotais)
{
    prepararProdutosPor();
    const QString classe = QStringLiteral("TFrmRelatorioLucroPeriodo");
    // Two different products, so the report by day has two lines to add up as well as the report
    // by sale.
    for (const auto& [numero, produto] : {std::pair{900181, 9001}, std::pair{900182, 9002}}) {
        inserirVenda(numero, QDate(2025, 12, 8), "P", "S", "1.00");
        inserirItem(numero, produto, "1", "1", "0", "1.00", "0.005");
    }
    const QString dia = QStringLiteral("08/12/2025");
    const Execucao vendas = rodar(classe, dia, dia);
    ASSERT_EQ(vendas.dados.front()->quantidade(), 2);
    // The cost in the row is still half a cent. If it had been rounded here, no later sum could be
    // right.
    EXPECT_EQ(vendas.dados.front()->valor(0, QStringLiteral("custo")).value<Decimal>(), Decimal::fromString(QStringLiteral("0.005")));
    EXPECT_EQ(vendas.parametros.value(QStringLiteral("totalVendas")), QStringLiteral("R$ 2,00"));
    // The sum is rounded when it is written out: 0,005 + 0,005 is 0,01.
    EXPECT_EQ(vendas.parametros.value(QStringLiteral("totalCustosVendas")), QStringLiteral("R$ 0,01"));
    EXPECT_EQ(vendas.parametros.value(QStringLiteral("totalLucroVendas")), QStringLiteral("R$ 1,99"));
    const Execucao dias = rodar(classe, dia, dia, {{QStringLiteral("tipo"), QStringLiteral("S")}});
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalCustosProdutos")), QStringLiteral("0,01"));
    // The products' profit of the day uses the same exact costs and so agrees with the report by
    // sale.
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalLucroProdutos")), QStringLiteral("1,99"));
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalCustos")), QStringLiteral("0,01"));
    EXPECT_EQ(dias.parametros.value(QStringLiteral("totalLucro")), QStringLiteral("1,99"));
    const QStringList textos = paginas(dias).textos();
    EXPECT_EQ(textos.count(QStringLiteral("0,01")), 5);  // the two lines, the day's sum, the products' and both kinds' sums
}

// Types codes into the form as a clerk would and looks for the names that come up, then checks a
// field that depends on a mark.
TEST(RelatoriosVendasProdutosPor, CodigosDigitadosNoFormulario)
{
    prepararProdutosPor();
    platform::ScriptedMessageBox caixas;
    const Declaracao* d = Declaracoes().achar(kProdutosPor);
    std::unique_ptr<QWidget> f(criarFormDeclarado(*d, bancoDeclarados(), [] { return QDate(2026, 3, 1); }));
    f->show();
    QApplication::setActiveWindow(f.get());
    // each kind's code is looked up in its own table: the user by its id, the group only while its mark is ticked
    const std::vector<std::tuple<const char*, const char*, const char*>> casos{
        {"usuario", "77", "CAIXA FIXTURE"}, {"fornecedor", "931", "FIXTURE FORNECEDOR"}, {"vendedor", "941", "XARA"}};
    for (const auto& [nome, codigo, esperado] : casos) {
        auto* e = f->findChild<QLineEdit*>(QString::fromLatin1(nome));
        ASSERT_TRUE(e) << nome;
        // The lookup starts when the field is left, so it needs the focus before the keys and the
        // Tab.
        e->setFocus();
        QTest::keyClicks(e, QString::fromLatin1(codigo));
        QTest::keyClick(e, Qt::Key_Tab);
        // The name appears in some other edit of the form. The search goes through them by text,
        // so the test does not depend on what that edit is called.
        const QList<QLineEdit*> edits = f->findChildren<QLineEdit*>();
        bool achou = false;
        for (QLineEdit* n : edits) achou = achou || n->text() == QString::fromLatin1(esperado);
        EXPECT_TRUE(achou) << nome;
    }
    // No warning came up for the three known codes.
    EXPECT_EQ(caixas.count(), 0);
    // Disabled at first and enabled by the tick, so a group cannot be typed while its mark would
    // ignore it.
    EXPECT_FALSE(f->findChild<QLineEdit*>(QStringLiteral("ListaGrupo"))->isEnabled());
    f->findChild<QCheckBox*>(QStringLiteral("CheckGrupo"))->setChecked(true);
    EXPECT_TRUE(f->findChild<QLineEdit*>(QStringLiteral("ListaGrupo"))->isEnabled());
}

// Lists five orders of one day by status, then prints the report to a PDF and reads the text back
// to see the same groups in the same order.
TEST(RelatoriosOficina, OrdensDeServicoPorSituacao)
{
    prepararOficina();
    const QDate dia(2025, 9, 2);
    // Two orders share status 1, one has 3, one has none and one has a code with no wording. The
    // order of entry differs from the order expected, so the sorting is tested too.
    executar(QStringLiteral("INSERT INTO os1 (numero, emissao, nome_cliente, codigo_situacao) VALUES (9911, :d, 'C1', 3), "
                            "(9912, :d, 'C2', 1), (9913, :d, 'C3', NULL), (9914, :d, 'C4', 1), (9915, :d, 'C5', 77)"),
             {{":d", dia}});
    const Execucao e = rodar(QStringLiteral("TFrmRelatorioOS"), QStringLiteral("02/09/2025"), QStringLiteral("02/09/2025"));
    QStringList linhas;
    for (int i = 0; i < e.dados.front()->quantidade(); ++i)
        linhas << e.dados.front()->valor(i, QStringLiteral("numero")).toString() + QLatin1Char(':') +
                      e.dados.front()->valor(i, QStringLiteral("situacao")).toString();
    // Status 1 comes before 3 although 9911 is the lowest number, and within a status the orders
    // go by number. The order without a status and the one with 77 are not listed.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("9912:AGUARDANDO APROVAÇÃO"), QStringLiteral("9914:AGUARDANDO APROVAÇÃO"),
                                   QStringLiteral("9911:EM ANDAMENTO")}));
    int cabecalhos = 0;
    for (const report::PaginaModelo& p : paginas(e).paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Texto && pr.texto.contains(QStringLiteral("AGUARDANDO APROVAÇÃO"))) ++cabecalhos;
    // Two orders stand under this heading, so printing it on each line would give 2.
    EXPECT_EQ(cabecalhos, 1);
    // printed to a file and read back: the title, each status once above its orders, in order
    {
        report::HostSaidaRoteiro host;
        // Sends the output to a file with no dialog. The path below has to be set before the
        // report is carried out.
        host.destino = report::Destino::Arquivo;
        QTemporaryDir pasta;
        host.arquivo = pasta.filePath(QStringLiteral("os.pdf"));
        auto r = relatorios::montarRelatorio(e, QStringLiteral("OFICINA BOA"));
        // This is the report engine's executar, named with its namespace; the plain executar used
        // in the tests runs an SQL statement.
        const report::ResultadoSaida s = report::executar(*r, report::ConfiguracaoSaida{});
        ASSERT_TRUE(s.erro.isEmpty()) << s.erro.toStdString();
        QFile f(host.arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString t = qvrtest::TextoDoPdf(f.readAll());
        // Each search starts after the place where the last text was found, so the list must
        // appear in this order. A heading printed after its orders would not be found from there
        // on.
        qsizetype desde = 0;
        for (const QString& x : {QStringLiteral("ORDEM DE SERVIÇO"), QStringLiteral("Numero"), QStringLiteral("Cliente"),
                                 QStringLiteral("AGUARDANDO APROVAÇÃO"), QStringLiteral("9912"), QStringLiteral("C2"),
                                 QStringLiteral("9914"), QStringLiteral("C4"), QStringLiteral("EM ANDAMENTO"), QStringLiteral("9911"),
                                 QStringLiteral("C1")}) {
            const qsizetype i = t.indexOf(x, desde);
            ASSERT_GE(i, 0) << x.toStdString() << "\n" << t.toStdString();
            desde = i + 1;
        }
        // The PDF itself must hold the heading once; the count above looked at the page model.
        EXPECT_EQ(t.count(QStringLiteral("AGUARDANDO APROVAÇÃO")), 1) << t.toStdString();
        // Neither the numbers nor the customers of the two orders left out may be in the file.
        for (const char* fora : {"9913", "9915", "C3", "C5"}) EXPECT_FALSE(t.contains(QString::fromLatin1(fora))) << fora;
    }
    // A period whose end comes before its start gives an empty run when it is not stopped by the
    // form, and no error.
    EXPECT_TRUE(rodar(QStringLiteral("TFrmRelatorioOS"), QStringLiteral("03/09/2025"), QStringLiteral("01/09/2025")).vazio());
}
