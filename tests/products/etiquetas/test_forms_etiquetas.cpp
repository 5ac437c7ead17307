// The label forms offscreen: typed fields, scripted boxes, the queue's rows and the PDF written.
#include "products/etiquetas/ui/frmetiquetas.h"

#include "platform/messagebox.h"
#include "platform/settings.h"
#include "products/ui/servicos.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {
// Drives the two product label forms as a user would, setting fields, grid cells and keys, and
// checks the queue or list, the last message box and the text of the PDF. The printer form keeps a
// queue that printing empties, while the sheet form prints from its editable list and keeps the
// rows. The scripted boxes and output host answer what would otherwise wait for a user, and a
// function in the context supplies today's date so promotions can be tested. Remembered options
// are shared between the tests here, so the test that changes them removes them at the end.
QSqlDatabase bancoFormEtiquetas() { return QSqlDatabase::database(QStringLiteral("forms_etiquetas")); }

// Saves a picture only when QVR_CAPTURAS names a folder; it also resizes the form, but only in
// that case.
void capturaFormEtiquetas(QWidget* w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->resize(1100, 700);
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// Runs pdftotext and returns what it prints. The tests count a product's name in this text to
// count the labels, since each label carries the name once.
QString textoPdfFormEtiquetas(const QString& arq)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arq, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

class FormsEtiquetas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("forms_etiquetas")); }
    void SetUp() override
    {
        // CANETA has three different prices and a promotion from 1 to 10 May, so the price shown
        // tells which rule was applied. D'AGUA has a quote in its name and no promotion. Both have
        // stock, which the import of stocked products relies on, and produtos is emptied first so
        // that they are the only two.
        ExecuteSQL(QStringLiteral("DELETE FROM produtos_etiquetas_impressas; DELETE FROM produto_grade; DELETE FROM "
                                  "entrad2 WHERE numero = 881; DELETE FROM entrad1 WHERE numero = 881; DELETE FROM "
                                  "produtos_estoque; DELETE FROM produtos;"
                                  "INSERT INTO produtos (codigo, nome, un, preco_vista, preco_prazo, preco_promocao, "
                                  "data_inicio_promocao, data_fim_promocao, estoque, ativo) VALUES (12, 'CANETA', 'UN', 10, "
                                  "12, 8, '2026-05-01', '2026-05-10', 3, true), (13, 'D''AGUA', 'UN', 5, 6, 0, NULL, NULL, "
                                  "1, true)"),
                   bancoFormEtiquetas());
    }
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro host;
    QTemporaryDir dir;
};

TEST_F(FormsEtiquetas, ImpressoraIncluiComPromocaoImprimeEEsvazia)
{
    etiquetas_ui::ContextoEtiquetas ctx;
    ctx.empresa = QStringLiteral("LOJA");
    // The last day of the promotion, to check that the end date is included: the price must be 8,
    // not 10.
    ctx.hoje = [] { return QDate(2026, 5, 10); };
    etiquetas_ui::TFrmImpEtiquetasProdutosNomePreco f(bancoFormEtiquetas(), ctx);
    f.show();
    // bad input: an empty code is refused and nothing is queued
    f.Incluir();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Codigo Não Informado !"));
    f.codigo->setText(QStringLiteral("999"));
    f.CodigoDigitado();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não Encontrado!"));
    f.codigo->setText(QStringLiteral("12"));
    f.CodigoDigitado();
    EXPECT_EQ(f.nome->text(), QStringLiteral("CANETA"));
    EXPECT_EQ(f.valor_total->text(), QStringLiteral("8,00"));  // the promotion ends today
    f.qtd_copias->setText(QStringLiteral("3"));
    f.Incluir();
    ASSERT_EQ(f.Fila().Linhas().size(), 1u);
    EXPECT_EQ(f.Fila().Linhas()[0].qtdCopias, 3);
    capturaFormEtiquetas(&f, QStringLiteral("etiquetas_impressora"));
    host.destino = report::Destino::Arquivo;
    host.arquivo = dir.filePath(QStringLiteral("e.pdf"));
    // The model is chosen by its stored number, not by its place in the list, so reordering the
    // list does not change the test.
    f.modelo->setCurrentIndex(f.modelo->findData(0));
    EXPECT_TRUE(f.Confirmar());
    // Printing empties the queue, which is why the second Confirmar below finds no product.
    EXPECT_TRUE(f.Fila().Vazia());
    // Three copies give three labels, but the table of printed labels gets one row for the whole
    // queue line.
    EXPECT_EQ(textoPdfFormEtiquetas(host.arquivo).count(QStringLiteral("CANETA")), 3);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_etiquetas_impressas"), {}, bancoFormEtiquetas()).toInt(), 1);
    EXPECT_FALSE(f.Confirmar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Produto Informado Para Impressão !"));
    // the goods receipt's entry: refused before it is posted, its items queued after
    ExecuteSQL(QStringLiteral("INSERT INTO entrad1 (numero, lancado) VALUES (881, 'N');"
                              "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, preco_vista, qtd) VALUES (881, 13, "
                              "'D''AGUA', 5, 2)"),
               bancoFormEtiquetas());
    // Called twice for the same receipt. While lancado is 'N' it only shows the message; once
    // posted, its item is queued with as many copies as the quantity received, 2.
    etiquetas_ui::FilaEtiquetas(f, 881);
    EXPECT_EQ(caixas.last().text, QStringLiteral("A Entrada não está lançada!"));
    ExecuteSQL(QStringLiteral("UPDATE entrad1 SET lancado = 'S' WHERE numero = 881"), bancoFormEtiquetas());
    etiquetas_ui::FilaEtiquetas(f, 881);
    ASSERT_EQ(f.Fila().Linhas().size(), 1u);
    EXPECT_EQ(f.Fila().Linhas()[0].qtdCopias, 2);
}

TEST_F(FormsEtiquetas, FolhaCodigoNaGradePulaUsadasEImprime)
{
    etiquetas_ui::TFrmRelatorioEmissaoEtiquetaProduto f(bancoFormEtiquetas(), QStringLiteral("LOJA"));
    f.show();
    EXPECT_FALSE(f.Confirmar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Produto informado !"));
    f.Incluir();
    // Setting the text of the code cell is enough to run the lookup, which fills the name in
    // column 1; the quote in D'AGUA must come through unchanged.
    f.lista->item(0, 0)->setText(QStringLiteral("13"));
    EXPECT_EQ(f.lista->item(0, 1)->text(), QStringLiteral("D'AGUA"));
    f.lista->item(0, 2)->setText(QStringLiteral("2"));
    f.Incluir();
    // An unknown code leaves its row in the grid with an empty name. Lista() skips such a row, so
    // one product is listed while two rows are shown.
    f.lista->item(1, 0)->setText(QStringLiteral("77"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(f.lista->item(1, 1)->text().isEmpty());
    ASSERT_EQ(f.Lista().size(), 1u);
    // Starting at row 2, column 3 moves the labels but must not change how many are printed: still
    // 2.
    f.primeira_folha_linha->setValue(2);
    f.primeira_folha_coluna->setValue(3);
    capturaFormEtiquetas(&f, QStringLiteral("etiquetas_folha"));
    host.destino = report::Destino::Arquivo;
    host.arquivo = dir.filePath(QStringLiteral("f.pdf"));
    EXPECT_TRUE(f.Confirmar());
    EXPECT_EQ(textoPdfFormEtiquetas(host.arquivo).count(QStringLiteral("D'AGUA")), 2);
    // Importing twice adds the same products again, without merging: 2 rows + 2 + 2 = 6. It also
    // shows that printing did not clear the list.
    f.ImportarComEstoque();
    f.ImportarComEstoque();
    EXPECT_EQ(f.lista->rowCount(), 6);  // two rows before, two products with stock twice
}

TEST_F(FormsEtiquetas, GradeEditaCopiasETamanhoEPesquisaF6)
{
    // SetUp does not clear tamanhos, so the size may remain from an earlier run and the conflict
    // is ignored. The second insert links it to product 12, the one edited below.
    ExecuteSQL(QStringLiteral("INSERT INTO tamanhos (codigo, nome) VALUES (941, 'GG') ON CONFLICT DO NOTHING;"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho) VALUES (12, 941)"),
               bancoFormEtiquetas());
    std::vector<shell::ConfigPesquisa> pedidas;
    // The search function is global. The destructor puts the old one back even when an ASSERT
    // leaves the test early, and because this object is declared after pedidas it is destroyed
    // first, so the global function never outlives the vector it writes to.
    struct RestauraPesquisaEtiquetas {
        decltype(produtos_ui::Servicos::pesquisar) antiga = produtos_ui::servicos().pesquisar;
        ~RestauraPesquisaEtiquetas() { produtos_ui::servicos().pesquisar = antiga; }
    } restaura;
    // Replaces the search window: it records the request and returns product 12 using the columns
    // the form asked for. Running those columns for real is what lets an alias in them change the
    // price the form receives.
    produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase db,
                                            const shell::ConfigPesquisa& c) -> std::optional<QSqlRecord> {
        pedidas.push_back(c);
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("SELECT ") + c.colunas + QStringLiteral(" FROM produtos WHERE codigo = 12"));
        if (!q.next()) return std::nullopt;
        return q.record();
    };
    etiquetas_ui::ContextoEtiquetas ctx;
    // Ten days after the promotion ended, so the normal price of 10 is expected.
    ctx.hoje = [] { return QDate(2026, 5, 20); };
    etiquetas_ui::TFrmImpEtiquetasProdutosNomePreco f(bancoFormEtiquetas(), ctx);
    f.show();
    // The window must be exposed before focus and key events are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.codigo->setFocus();
    QTest::keyClick(f.codigo, Qt::Key_F6);
    ASSERT_EQ(pedidas.size(), 1u);
    EXPECT_EQ(pedidas[0].titulo, QStringLiteral("Pesquisa De Produtos"));
    EXPECT_EQ(f.codigo->text(), QStringLiteral("12"));
    EXPECT_EQ(f.nome->text(), QStringLiteral("CANETA"));
    EXPECT_EQ(f.valor_total->text(), QStringLiteral("10,00"));  // the promotion is over
    f.Incluir();
    ASSERT_EQ(f.Fila().Linhas().size(), 1u);
    // the grid writes copies and size into the queue; copies below 1 are refused and the cell restored
    QAbstractItemModel* m = f.grade->model();
    // The cases run in order on the same row: 4 copies are accepted, then "0" and "x" are refused
    // and must leave 4 in both the queue and the cell. The last case writes the size in column 5
    // and must keep the copies.
    const struct {
        int coluna;
        const char* texto;
        int copias;
        const char* tamanho;
        const char* mensagem;
    } casos[] = {{6, "4", 4, "", nullptr}, {6, "0", 4, "", "QTD Cópias Inválida !"}, {6, "x", 4, "", "QTD Cópias Inválida !"},
                 {5, "GG", 4, "GG", nullptr}};
    for (const auto& c : casos) {
        // Counting the boxes before the edit separates a new message from an old one, which
        // matters because two cases in a row expect the same text.
        const int antes = caixas.count();
        m->setData(m->index(0, c.coluna), QString::fromUtf8(c.texto));
        // Read again from the queue after each edit, because the edit goes through the grid and
        // the queue is what gets printed.
        const etiquetas::LinhaFila l = f.Fila().Linhas()[0];
        EXPECT_EQ(l.qtdCopias, c.copias) << c.texto;
        EXPECT_EQ(l.tamanho, QString::fromUtf8(c.tamanho)) << c.texto;
        EXPECT_EQ(m->index(0, 6).data().toString(), QString::number(c.copias)) << c.texto;
        if (c.mensagem) {
            ASSERT_GT(caixas.count(), antes) << c.texto;
            EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_EQ(caixas.count(), antes) << c.texto;
        }
    }
    // the label sheets: F6 in the code cell fills the row with the term price when "a Prazo" is chosen
    etiquetas_ui::TFrmRelatorioEmissaoEtiquetaProduto folha(bancoFormEtiquetas(), QStringLiteral("LOJA"));
    folha.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&folha));
    // Must be set before F6, since it decides which columns the search asks for.
    folha.aPrazo->setChecked(true);
    folha.Incluir();
    QTest::keyClick(folha.grade, Qt::Key_F6);
    ASSERT_EQ(pedidas.size(), 2u);
    // The term price is requested under the name preco_vista, so the form reads the same field for
    // either kind of price. That is why valorVista below holds 12,00 and not 10,00.
    EXPECT_EQ(pedidas[1].colunas, QStringLiteral("codigo,  nome, preco_prazo as preco_vista, preco_prazo"));
    ASSERT_EQ(folha.Lista().size(), 1u);
    EXPECT_EQ(folha.Lista()[0].produto, QStringLiteral("CANETA"));
    EXPECT_EQ(folha.Lista()[0].valorVista.toStringBR(2), QStringLiteral("12,00"));
    // After the search fills the row, the cursor moves on to column 2, the number of copies.
    EXPECT_EQ(folha.grade->currentIndex().column(), 2);
}

TEST_F(FormsEtiquetas, ModeloMargensEDataEmissaoLembradosEntreSessoes)
{
    {
        // Both forms live in this block and are destroyed before their successors open, so the
        // values read afterwards come from the stored settings.
        etiquetas_ui::TFrmImpEtiquetasProdutosNomePreco f(bancoFormEtiquetas(), etiquetas_ui::ContextoEtiquetas{});
        f.modelo->setCurrentIndex(f.modelo->findData(17));
        f.SpnEsquerda->setValue(3);
        f.SpnTopo->setValue(5);
        f.CBEmissao->setChecked(false);
        etiquetas_ui::TFrmRelatorioEmissaoEtiquetaProduto folha(bancoFormEtiquetas(), QStringLiteral("LOJA"));
        // The last model is used because it differs from the first whenever the list has more than
        // one entry.
        folha.modelo->setCurrentIndex(folha.modelo->count() - 1);
        folha.margem_esquerda->setValue(7);
        folha.margem_superior->setValue(8);
        folha.primeira_folha_coluna->setValue(2);
        folha.primeira_folha_linha->setValue(4);
    }
    etiquetas_ui::TFrmImpEtiquetasProdutosNomePreco f(bancoFormEtiquetas(), etiquetas_ui::ContextoEtiquetas{});
    // 17 is the number stored with the model, while the sheet form's model is compared by its
    // position in the list.
    EXPECT_EQ(f.modelo->currentData().toInt(), 17);
    EXPECT_EQ(f.SpnEsquerda->value(), 3);
    EXPECT_EQ(f.SpnTopo->value(), 5);
    EXPECT_FALSE(f.CBEmissao->isChecked());
    etiquetas_ui::TFrmRelatorioEmissaoEtiquetaProduto folha(bancoFormEtiquetas(), QStringLiteral("LOJA"));
    EXPECT_EQ(folha.modelo->currentIndex(), folha.modelo->count() - 1);
    EXPECT_EQ(folha.margem_esquerda->value(), 7);
    EXPECT_EQ(folha.margem_superior->value(), 8);
    EXPECT_EQ(folha.primeira_folha_coluna->value(), 2);
    EXPECT_EQ(folha.primeira_folha_linha->value(), 1);  // the first row is not kept
    // the next tests start from the defaults
    for (const char* g : {"FrmImpEtiquetasProdutosNomePreco", "FrmRelatorioEmissaoEtiquetaProduto"})
        for (const char* k : {"modelo", "SpnEsquerda", "SpnTopo", "CBEmissao", "margem_esquerda", "margem_superior",
                              "primeira_folha_coluna"})
            platform::Settings::remove(QLatin1String(g), QLatin1String(k));
}
