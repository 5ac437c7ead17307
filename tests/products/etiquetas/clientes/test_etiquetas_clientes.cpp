// Customer address labels (the filters' lists, the sheet's geometry from the first free label, the
// form offscreen to a PDF) and the barcode label dialog handing its product to the label queue.
#include "products/etiquetas/clientes/ui/frm_etiquetas_clientes.h"

#include "platform/messagebox.h"
#include "platform/report/pintor.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include "shell/ui/janela_mdi.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using etiquetas_clientes::ClienteEtiqueta;
using funcoes::ExecuteSQL;

namespace {

// Checks customer labels at three levels and then the barcode label dialog. CarregarClientes is
// compared with a small set of customers built so that each filter picks different ones;
// MontarEtiquetasClientes is laid out in memory and measured in millimetres; the form is driven
// through its widgets and its PDF read back as text. Message boxes and the output destination are
// scripted by fixture members, so no test waits for a user. The fixture also gives each test its
// own settings folder, which matters because the customer form remembers its sheet options.
QSqlDatabase bancoEtiquetasClientes() { return QSqlDatabase::database(QStringLiteral("etiquetas_clientes")); }

// Needs the pdftotext program on the path; the final "-" sends the text to standard output. If it
// cannot start, the result is empty and the checks for expected names fail.
QString textoPdfEtiquetasClientes(const QString& arq)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arq, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Does nothing unless QVR_CAPTURAS names a folder, so ordinary runs write no images. When it is
// set, the widget is also resized.
void capturaEtiquetasClientes(QWidget* w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->resize(900, 600);
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// The address is the same for each label, so tests tell labels apart by name and position, and the
// city line has one expected text.
ClienteEtiqueta clienteEtiqueta(qint64 codigo, const QString& nome, bool imprimir = true)
{
    ClienteEtiqueta c;
    c.codigo = codigo;
    c.cliente = nome;
    c.endereco = QStringLiteral("RUA A");
    c.numero = QStringLiteral("10");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("LONDRINA");
    c.estado = QStringLiteral("PR");
    c.cep = QStringLiteral("86000-000");
    c.imprimir = imprimir;
    return c;
}

// Top-left corners of the labels' name lines, in layout order.
std::vector<QPointF> nomesNaPagina(const report::Documento& d)
{
    // Reads the first page only; at(0) throws if the report came out with no page.
    std::vector<QPointF> r;
    for (const report::Primitiva& x : d.paginas.at(0).itens)
        if (x.item == QLatin1String("nome")) r.push_back(x.ret.topLeft());
    return r;
}

}  // namespace

class EtiquetasClientes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("etiquetas_clientes")); }
    void SetUp() override
    {
        // googletest builds a new fixture for each test, so this folder starts empty and the forms
        // open with their defaults. It has to be set before a form is created.
        qputenv("QVR_SETTINGS_DIR", dir.path().toUtf8());
        // Each customer separates a filter from its near misses. ANA's fixed income is inactive;
        // BRUNO has no birth date and one overdue open bill; CARLA has an overdue bill already
        // received, an open one due in three days and an active fixed income in department 7.
        // Dates relative to current_date keep the overdue cases true on any day.
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM receitasfixas; DELETE FROM receber; DELETE FROM clientes WHERE codigo IN (1, 2, 3, 4);"
                       "DELETE FROM departamentos WHERE codigo = 7;"
                       "INSERT INTO departamentos (codigo, nome) VALUES (7, 'ESCOLA');"
                       "INSERT INTO clientes (codigo, nome, endereco, numero, bairro, nome_cidade, nome_estado, cep, "
                       "nascimento) VALUES (1, 'ANA', 'RUA A', '10', 'CENTRO', 'LONDRINA', 'PR', '86000-000', "
                       "'1990-03-04'), (2, 'BRUNO D''AVILA', 'RUA B', '20', 'VILA', 'MARINGA', 'PR', '87000-000', NULL), "
                       "(3, 'CARLA', 'RUA C', '30', 'JARDIM', 'CAMBE', 'PR', '86180-000', '1985-07-09');"
                       "INSERT INTO receber (codigo_cliente, valor, vencimento, recebido) VALUES (2, 10, current_date - 1, "
                       "'N'), (3, 10, current_date - 1, 'S'), (3, 5, current_date + 3, 'N');"
                       "INSERT INTO receitasfixas (codigo_cliente, valor, ativo, codigo_departamento) VALUES (3, 50, "
                       "'S', 7), (1, 50, 'N', 7)"),
                   bancoEtiquetasClientes());
    }
    // Codes outside 1 to 4 are dropped because the database may hold other customers, and the
    // result is sorted so the cases do not depend on the query's order.
    std::vector<qint64> codigos(const etiquetas_clientes::PedidoClientes& p)
    {
        std::vector<qint64> r;
        for (const ClienteEtiqueta& c : etiquetas_clientes::CarregarClientes(bancoEtiquetasClientes(), p))
            if (c.codigo >= 1 && c.codigo <= 4) r.push_back(c.codigo);
        std::sort(r.begin(), r.end());
        return r;
    }
    QTemporaryDir dir;
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro host;
};

TEST_F(EtiquetasClientes, FiltrosEscolhemOsClientes)
{
    using etiquetas_clientes::FiltroClientes;
    using etiquetas_clientes::PedidoClientes;
    // The request's values are, in order, the filter, a chosen customer, the month and the
    // department.
    struct Caso {
        PedidoClientes pedido;
        std::vector<qint64> esperados;
    };
    // Month 7 finds CARLA, born on 9 July, and month 0 finds nobody. For overdue bills only BRUNO
    // fits, since CARLA's late bill is received and her open one is not yet due. The last case
    // asks for overdue bills but names customer 1, who has none, and still gets her.
    const Caso casos[] = {
        {{FiltroClientes::Todos, std::nullopt, 1, std::nullopt}, {1, 2, 3}},
        {{FiltroClientes::Aniversariantes, std::nullopt, 7, std::nullopt}, {3}},
        {{FiltroClientes::Aniversariantes, std::nullopt, 0, std::nullopt}, {}},  // "Selecione o Mês"
        {{FiltroClientes::ContasEmAtraso, std::nullopt, 1, std::nullopt}, {2}},
        {{FiltroClientes::ReceitasFixas, std::nullopt, 1, 7}, {3}},
        {{FiltroClientes::ContasEmAtraso, 1, 1, std::nullopt}, {1}},  // a chosen customer overrides the filter
    };
    for (const Caso& c : casos) EXPECT_EQ(codigos(c.pedido), c.esperados) << int(c.pedido.filtro);
    const auto lista = etiquetas_clientes::CarregarClientes(bancoEtiquetasClientes(), {FiltroClientes::Todos, 2, 1, {}});
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].cidade, QStringLiteral("MARINGA"));
    EXPECT_EQ(lista[0].cep, QStringLiteral("87000-000"));
    try {
        // The fixed income filter without a department is an error, not an empty list; compare
        // month 0 above, which returns no customers and raises nothing.
        etiquetas_clientes::CarregarClientes(bancoEtiquetasClientes(), {FiltroClientes::ReceitasFixas, {}, 1, {}});
        ADD_FAILURE() << "no department";
    } catch (const etiquetas::EEtiqueta& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Favor Selecione o Departamento"));
    }
}

TEST_F(EtiquetasClientes, FolhaComecaNaPrimeiraLivreEDesmarcadoNaoDeixaBuraco)
{
    // The unticked customer sits in the middle so that a gap left for him would move CARLA: she
    // would land in row 4, column 2 instead of column 1.
    const std::vector<ClienteEtiqueta> lista{clienteEtiqueta(1, QStringLiteral("ANA")),
                                             clienteEtiqueta(2, QStringLiteral("BRUNO"), false),
                                             clienteEtiqueta(3, QStringLiteral("CARLA"))};
    etiquetas_clientes::OpcoesEtiquetaCliente o;
    // On this two-column sheet the start skips (3 - 1) * 2 + (2 - 1) = 5 labels.
    o.linha = 3;
    o.coluna = 2;
    o.margemEsquerda = 4;
    o.margemSuperior = 6;
    const report::Documento d = report::gerar(*etiquetas_clientes::MontarEtiquetasClientes(lista, o));
    const std::vector<QPointF> p = nomesNaPagina(d);
    // Must stop the test on a mismatch, because the checks below index both positions.
    ASSERT_EQ(p.size(), 2u);  // BRUNO unticked
    // five blanks: ANA is the sixth position (row 3, column 2), CARLA the seventh (row 4, column 1)
    const double passo = report::mm(94.0 + 7.0);
    // The name starts 1 mm inside the label. ANA is at 4 + 1 + 101 = 106 mm across and 6 + 2 *
    // 34.5 = 75 mm down; the tolerance of 0.5 is in report units, not millimetres.
    EXPECT_NEAR(p[0].x(), report::mm(4 + 1) + passo, 0.5);
    EXPECT_NEAR(p[0].y(), report::mm(6) + 2 * report::mm(34.5), 0.5);
    // CARLA wraps to the first column of the next row: 5 mm across and 6 + 3 * 34.5 = 109.5 mm
    // down.
    EXPECT_NEAR(p[1].x(), report::mm(4 + 1), 0.5);
    EXPECT_NEAR(p[1].y(), report::mm(6) + 3 * report::mm(34.5), 0.5);
    for (const report::Primitiva& x : d.paginas[0].itens)
        if (x.item == QLatin1String("linha4")) {
            EXPECT_EQ(x.texto, QStringLiteral("LONDRINA - PR - 86000-000"));
        }
    // three columns from row 1, column 1: no blank
    o.modelo = 1;
    // The start is reset to the first label while the margins of 4 and 6 stay in o and still count
    // in the expected positions.
    o.linha = o.coluna = 1;
    const std::vector<QPointF> q = nomesNaPagina(report::gerar(*etiquetas_clientes::MontarEtiquetasClientes(lista, o)));
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(q[0].x(), report::mm(4 + 1), 0.5);
    // Columns are now 67.4 + 2 = 69.4 mm apart, so CARLA is at 74.4 mm, next to ANA in the same
    // row.
    EXPECT_NEAR(q[1].x(), report::mm(4 + 1) + report::mm(67.4 + 2.0), 0.5);
    EXPECT_NEAR(q[1].y(), q[0].y(), 0.5);
}

TEST_F(EtiquetasClientes, FormCarregaDesmarcaImprimeELembraAFolha)
{
    {
        // This form lives in its own block so that it is destroyed before the second one opens;
        // the second can then know the options only from what was stored.
        etiquetas_clientes_ui::TFrmRelatorioEmissaoEtiquetaClientes f(bancoEtiquetasClientes());
        f.show();
        // Nothing has been loaded yet, so there is nothing to print.
        EXPECT_FALSE(f.Confirmar());
        EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Cliente Encontrado!"));
        // Filter 3 needs a department and none is chosen; the form turns the loader's error into a
        // box and returns false.
        f.filtros->setCurrentIndex(3);
        EXPECT_FALSE(f.Carregar());
        EXPECT_EQ(caixas.last().text, QStringLiteral("Favor Selecione o Departamento"));
        f.filtros->setCurrentIndex(0);
        f.codigo->setText(QStringLiteral("99"));
        f.CodigoDigitado();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
        EXPECT_EQ(f.nome->text(), QStringLiteral("TODOS"));
        ASSERT_TRUE(f.Carregar());
        // The row is looked up by its code because the order of the list is not part of what is
        // tested.
        int bruno = -1;
        for (int i = 0; i < f.lista->rowCount(); ++i)
            if (f.lista->item(i, 0)->text() == QLatin1String("2")) bruno = i;
        ASSERT_GE(bruno, 0);
        // Column 2 holds the tick; its text must follow the tick, and the unticked row must be
        // missing from the PDF.
        f.lista->item(bruno, 2)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(f.lista->item(bruno, 2)->text(), QStringLiteral("Não"));
        f.primeira_folha_linha->setValue(3);
        f.primeira_folha_coluna->setValue(2);
        f.margem_esquerda->setValue(2.5);
        capturaEtiquetasClientes(&f, QStringLiteral("etiquetas_clientes"));
        // The scripted host answers the question of where to print, so it has to be filled in
        // before Confirmar.
        host.destino = report::Destino::Arquivo;
        host.arquivo = dir.filePath(QStringLiteral("clientes.pdf"));
        ASSERT_TRUE(f.Confirmar());
        const QString texto = textoPdfEtiquetasClientes(host.arquivo);
        // Finding ANA first shows that the PDF was written and read, which gives meaning to the
        // absence of AVILA below.
        EXPECT_TRUE(texto.contains(QStringLiteral("ANA"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("JARDIM, 30")));
        EXPECT_FALSE(texto.contains(QStringLiteral("AVILA")));
    }
    etiquetas_clientes_ui::TFrmRelatorioEmissaoEtiquetaClientes outra(bancoEtiquetasClientes());
    EXPECT_EQ(outra.primeira_folha_linha->value(), 3);
    EXPECT_EQ(outra.primeira_folha_coluna->value(), 2);
    EXPECT_DOUBLE_EQ(outra.margem_esquerda->value(), 2.5);
    // The top margin was never changed, so it shows the default beside the three remembered
    // values.
    EXPECT_DOUBLE_EQ(outra.margem_superior->value(), 1);
}

TEST_F(EtiquetasClientes, CodigoDeBarrasEntregaProdutoPrecoECopiasAFila)
{
    // The two prices differ so the test can tell which one reaches the label: 12.5, the term
    // price, is expected below.
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo IN (501, 502);"
                              "INSERT INTO produtos (codigo, nome, un, preco_vista, preco_prazo, referencia2, ativo) VALUES "
                              "(501, 'CANETA AZUL', 'UN', 10, 12.5, 'X1', true), (502, 'LAPIS', 'UN', 1, 2, 'X2', false)"),
               bancoEtiquetasClientes());
    etiquetas_clientes_ui::TFrmImpressaoEtiquetaCodigoBarra f(bancoEtiquetasClientes());
    std::vector<etiquetas::LinhaFila> fila;
    // Stands in for the label queue: it keeps the row and returns true to say the row was
    // accepted.
    f.enviarFila = [&fila](const etiquetas::LinhaFila& l) {
        fila.push_back(l);
        return true;
    };
    f.show();
    EXPECT_FALSE(f.Confirmar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Codigo Não Informado !"));
    // an inactive product is not found, by reference or by code
    for (const char* inativo : {"X2", "502"}) {
        // Clearing the boxes on each pass makes a count of 1 prove that this code, not the
        // previous one, raised the message.
        caixas.clear();
        f.codigo->setText(QString::fromLatin1(inativo));
        f.CodigoDigitado();
        ASSERT_EQ(caixas.count(), 1) << inativo;
        EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!")) << inativo;
        EXPECT_TRUE(f.codigo->text().isEmpty()) << inativo;
        EXPECT_TRUE(f.produto->text().isEmpty()) << inativo;
    }
    // Found by its reference, yet the queued row below carries the product's own code, 501.
    f.codigo->setText(QStringLiteral("X1"));
    f.CodigoDigitado();
    EXPECT_EQ(f.produto->text(), QStringLiteral("CANETA AZUL"));
    f.QtdCopias->setText(QStringLiteral("3"));
    ASSERT_TRUE(f.Confirmar());
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0].codigo, 501);
    EXPECT_EQ(fila[0].nome, QStringLiteral("CANETA AZUL"));
    EXPECT_EQ(fila[0].preco, Decimal::fromString(u"12.5"));
    EXPECT_EQ(fila[0].qtdCopias, 3);
    // After an accepted row the dialog is ready for the next product: code empty and copies back
    // to 1.
    EXPECT_TRUE(f.codigo->text().isEmpty());
    EXPECT_EQ(f.QtdCopias->text(), QStringLiteral("1"));
    // the queue itself takes the row
    etiquetas::FilaEtiquetas q(bancoEtiquetasClientes(), 1);
    q.Incluir(fila[0]);
    ASSERT_EQ(q.Linhas().size(), 1u);
    EXPECT_EQ(q.Linhas()[0].qtdCopias, 3);
    EXPECT_EQ(q.Linhas()[0].preco, Decimal::fromString(u"12.5"));
    // without a queue nothing is printed, and the box says so
    f.enviarFila = nullptr;
    // The code must be typed again because the accepted row cleared it; this time the product is
    // found by code instead of by reference.
    f.codigo->setText(QStringLiteral("501"));
    f.CodigoDigitado();
    EXPECT_FALSE(f.Confirmar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhuma etiqueta foi impressa."));
}

TEST_F(EtiquetasClientes, CodigoDeBarrasAbreNoCantoSuperiorEsquerdo)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // another child window already takes the corner: the area alone would place the dialog elsewhere
    auto* outra = new QWidget;
    outra->setObjectName(QStringLiteral("outra"));
    outra->resize(400, 300);
    // Occupies the corner on purpose, so the dialog can end up at (0, 0) only by being moved there
    // over this window.
    funcoes::MostrarNaAreaMdi(&area, outra)->move(0, 0);
    auto* f = new etiquetas_clientes_ui::TFrmImpressaoEtiquetaCodigoBarra(bancoEtiquetasClientes());
    QMdiSubWindow* janela = funcoes::MostrarNaAreaMdi(&area, f);
    ASSERT_TRUE(janela);
    // Lets pending show and move events run, so the position read next is the final one.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->pos(), QPoint(0, 0));
}
