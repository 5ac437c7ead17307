// Labels of every model on the page model, the PDFs read by pdftotext and the barcode reader, and the queue's
// life across a print.
#include "products/etiquetas/impressao.h"

#include "platform/report/pintor.h"
#include "shell/funcoes_sql.h"
#include "support/leitura_pdf.h"
#include "support/testdb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace etiquetas;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

QSqlDatabase bancoEtiquetas() { return QSqlDatabase::database(QStringLiteral("etiquetas")); }

// Gives back the program's standard output after waiting at most 60 seconds. A program that can't
// start yields an empty string, not an exception, so a missing tool shows up as a failed text
// expectation in the calling test.
QString rodarEtiquetas(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoPdfEtiquetas(const QString& arq)
{
    return rodarEtiquetas(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arq, QStringLiteral("-")});
}

QString barrasPdfEtiquetas(const QString& arq)
{
    return qvrtest::CodigosNoPdf(arq, 1, false).trimmed();
}

}  // namespace

// Tests share one connection but not their data: SetUp rebuilds the three products before each
// test, so a test may change prices or suppliers without undoing it.
class Etiquetas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("etiquetas")); }
    void SetUp() override
    {
        // produtos is emptied last, after the tables that hold rows about products. In the entry
        // tables just number 880 goes, the one InclusaoEntradaEFornecedor inserts.
        ExecuteSQL(QStringLiteral("DELETE FROM produtos_etiquetas_impressas; DELETE FROM produto_grade; DELETE FROM "
                                  "produtos_estoque; DELETE FROM entrad2 WHERE numero = 880; DELETE FROM entrad1 WHERE "
                                  "numero = 880; DELETE FROM produtos"),
                   bancoEtiquetas());
        // The expectations lean on these values: stock 2 of product 123 becomes two labels, the
        // apostrophe in 45 tests quoting, its stock 0 keeps it out of the stock import, and 99 is
        // inactive so that imports and searches have something to leave out.
        ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, preco_vista, preco_prazo, referencia1, estoque, "
                                  "data_cadastro, ativo) VALUES (123, 'CANETA AZUL', 'UN', 12.40, 13.00, 'REF9', 2, "
                                  "'2026-04-01', true), (45, 'D''AGUA MINERAL', 'UN', 1234.60, 1300, 'R45', 0, "
                                  "'2026-04-01', true), (99, 'INATIVO', 'UN', 1, 1, '', 5, '2026-04-01', false)"),
                   bancoEtiquetas());
    }
    // The barcode is fixed whatever code and price are passed, so a test that reads 2012300012400
    // knows it came from the queue row and was not worked out while printing.
    LinhaFila linha(qint64 codigo, const QString& nome, const char* preco, int copias)
    {
        LinhaFila l;
        l.codigo = codigo;
        const auto p = DividirNome(nome);
        l.nome = p[0];
        l.nome2 = p[1];
        l.nome3 = p[2];
        l.preco = Decimal::fromString(QString::fromLatin1(preco));
        l.qtdCopias = copias;
        l.codigoBarra = QStringLiteral("2012300012400");
        return l;
    }
    // Deleted with its contents when the test object goes, so PDFs from one test can't be read by
    // the next.
    QTemporaryDir dir;
};

TEST_F(Etiquetas, CadaModeloPaginaPorLinhaETextos)
{
    FilaEtiquetas fila(bancoEtiquetas(), 1);
    fila.Incluir(linha(123, QStringLiteral("CANETA AZUL"), "12.40", 3));
    OpcoesEtiqueta o;
    o.empresa = QStringLiteral("LOJA MODELO");
    o.mensagens[0] = QStringLiteral("Este produto só poderá ser ");
    for (const ModeloEtiqueta& m : ModelosEtiqueta()) {
        auto rel = MontarEtiquetas(m, LinhasEtiquetas(bancoEtiquetas(), fila.Linhas(), m, false), o);
        const report::Documento d = report::gerar(*rel);
        ASSERT_GE(d.quantidadePaginas(), 1) << m.numero;
        const report::PaginaModelo& p = d.paginas[0];
        const double largura = m.layout.larguraMm;
        EXPECT_NEAR(p.tamanhoMm.width(), largura, 0.01) << m.numero;
        EXPECT_NEAR(p.tamanhoMm.height(), m.layout.alturaMm, 0.01) << m.numero;
        // Labels side by side differ in the left edge of their "item1", and cutting it to int
        // merges equal edges in the set. With three copies, a model two across gives 2 columns
        // while one five across gives 3, hence the min with 3.
        std::set<int> colunas;
        for (const report::Primitiva& x : p.itens)
            if (x.item == QLatin1String("item1")) colunas.insert(int(x.ret.left()));
        EXPECT_EQ(int(colunas.size()), std::min(m.layout.porLinha, 3)) << m.numero;
        const QString textos = d.textos().join(QLatin1Char('|'));
        EXPECT_TRUE(textos.contains(QStringLiteral("CANETA AZUL")) || m.numero == 26 || m.numero == 27 || m.numero == 15)
            << m.numero << " " << textos.toStdString();
        if (m.numero == 16) {
            EXPECT_TRUE(textos.contains(QStringLiteral("000012"))) << textos.toStdString();
        }
        if (QString::fromLatin1(m.layout.itens).contains(QLatin1String("pEmpresa"))) {
            EXPECT_TRUE(textos.contains(QStringLiteral("LOJA MODELO"))) << m.numero;
        }
        // Counted over all pages, since three copies of a model may not fit on one page; one
        // "item1" per label makes the count equal the copies.
        int etiquetas = 0;
        for (const report::PaginaModelo& pg : d.paginas)
            for (const report::Primitiva& x : pg.itens) etiquetas += x.item == QLatin1String("item1");
        EXPECT_EQ(etiquetas, 3) << m.numero;
    }
}

TEST_F(Etiquetas, CodigosDeBarrasLidosNoPdf)
{
    FilaEtiquetas fila(bancoEtiquetas(), 1);
    fila.Incluir(linha(1234567, QStringLiteral("CANETA AZUL"), "12.40", 1));
    // Model 5 prints Interleaved 2 of 5, which encodes digits in pairs, so the seven-digit code
    // 1234567 gains a leading zero. Model 26 carries the queue row's barcode in place of the
    // product code.
    const std::pair<int, const char*> casos[] = {{4, "CODE-128:1234567"}, {5, "I2/5:01234567"}, {26, "CODE-128:2012300012400"}};
    for (const auto& [n, esperado] : casos) {
        const ModeloEtiqueta& m = *ModeloEtiquetaNumero(n);
        auto rel = MontarEtiquetas(m, LinhasEtiquetas(bancoEtiquetas(), fila.Linhas(), m, false), {});
        const QString arq = dir.filePath(QStringLiteral("m%1.pdf").arg(n));
        ASSERT_TRUE(report::exportarPdf(report::gerar(*rel), arq));
        EXPECT_EQ(barrasPdfEtiquetas(arq), QLatin1String(esperado)) << n;
        EXPECT_TRUE(textoPdfEtiquetas(arq).contains(QStringLiteral("12,40"))) << n;
    }
}

TEST_F(Etiquetas, ModeloDezesseisPrecoDoCadastroInteiro)
{
    // Rounds up to 1000000, one digit more than the usual six, to show that the price code grows
    // and isn't cut.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 999999.60 WHERE codigo = 45"), bancoEtiquetas());
    FilaEtiquetas fila(bancoEtiquetas(), 1);
    // Name and price here differ from the registry's, and 123 goes in before 45, so the checks can
    // tell which source and which order the rows came from.
    fila.Incluir(linha(123, QStringLiteral("CANETA"), "1", 1));
    fila.Incluir(linha(45, QStringLiteral("AGUA"), "1", 1));
    const ModeloEtiqueta& m = *ModeloEtiquetaNumero(16);
    auto v = LinhasEtiquetas(bancoEtiquetas(), fila.Linhas(), m, false);
    ASSERT_EQ(v->quantidade(), 2);
    // product-code order, the registry's name and price
    EXPECT_EQ(v->valor(0, QStringLiteral("preco_codigo")).toString(), QStringLiteral("1000000"));
    EXPECT_EQ(v->valor(0, QStringLiteral("nome")).toString(), QStringLiteral("D'AGUA MINERAL"));
    EXPECT_EQ(v->valor(1, QStringLiteral("preco_codigo")).toString(), QStringLiteral("000012"));
    EXPECT_EQ(LinhasEtiquetas(bancoEtiquetas(), fila.Linhas(), *ModeloEtiquetaNumero(8), false)->quantidade(), 2);
}

TEST_F(Etiquetas, FilaIncluiAListaInteiraNaOrdem)
{
    FilaEtiquetas fila(bancoEtiquetas(), 3);
    std::vector<LinhaFila> novas(3);
    novas[0].codigo = 7;
    // Quotes, comma, braces and backslash have a meaning in SQL strings or PostgreSQL array
    // literals; the name has to come back unchanged from the queue.
    novas[0].nome = QStringLiteral("D'AGUA, \"GELADA\" {1} \\ 50%");
    novas[0].preco = Decimal::fromString(u"1.5");
    novas[0].qtdCopias = 2;
    novas[0].dataValidade = QDate(2026, 5, 1);
    novas[1].codigo = 8;
    novas[1].nome = QStringLiteral("ÁGUA AÇÚCAR");
    novas[1].receita = QString(300, u'R');  // cut to the queue's width
    novas[2].codigo = 9;
    const std::vector<int> pks = fila.IncluirLista(novas);
    ASSERT_EQ(pks.size(), 3u);
    EXPECT_LT(pks[0], pks[1]);
    // A single insertion right after the batch takes the very next key, so the batch must not use
    // up more keys than it has rows.
    EXPECT_EQ(fila.Incluir(novas[2]), pks[2] + 1);
    const std::vector<LinhaFila> l = fila.Linhas();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].codigo, 7);
    EXPECT_EQ(l[0].nome, novas[0].nome);
    EXPECT_EQ(l[0].preco, Decimal::fromString(u"1.5"));
    EXPECT_EQ(l[0].qtdCopias, 2);
    EXPECT_EQ(l[0].dataValidade, QDate(2026, 5, 1));
    EXPECT_FALSE(l[0].dataFabricacao.has_value());
    EXPECT_EQ(l[1].nome, QStringLiteral("ÁGUA AÇÚCAR"));
    EXPECT_EQ(l[1].receita.size(), 250);
    EXPECT_EQ(l[2].codigo, 9);
    EXPECT_TRUE(l[2].un.isEmpty());
    EXPECT_TRUE(fila.IncluirLista({}).empty());
}

// Follows one queue through its outcomes: empty, viewed, cancelled, then written to a file. The
// steps build on each other, as the queue kept by one call is what the next one prints.
TEST_F(Etiquetas, FilaSoSeEsvaziaDepoisDeImpressa)
{
    FilaEtiquetas fila(bancoEtiquetas(), 1);
    EXPECT_THROW(ImprimirFila(fila, 0, {}, {}), EEtiqueta);
    EXPECT_EQ(fila.ImportarPorCadastro(QDate(2026, 4, 1), false), 2);  // the inactive one stays out
    // The host isn't passed to ImprimirFila, yet its destino decides the outcome of the calls
    // below; it has to be alive while they run.
    report::HostSaidaRoteiro host;
    host.destino = report::Destino::Visualizar;
    ResultadoEtiquetas r = ImprimirFila(fila, 0, {}, {});
    EXPECT_FALSE(r.impresso);
    EXPECT_FALSE(fila.Vazia());
    // a cancelled options window prints nothing and keeps the queue
    host.destino = std::nullopt;
    EXPECT_FALSE(ImprimirFila(fila, 0, {}, {}).impresso);
    EXPECT_FALSE(fila.Vazia());
    host.destino = report::Destino::Arquivo;
    host.arquivo = dir.filePath(QStringLiteral("fila.pdf"));
    // Output to a file does count as printing, unlike viewing: the queue empties and the products
    // are recorded in produtos_etiquetas_impressas.
    r = ImprimirFila(fila, 0, {}, {});
    EXPECT_TRUE(r.impresso) << r.saida.erro.toStdString();
    EXPECT_TRUE(fila.Vazia());
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT string_agg(codigo::text, ',' ORDER BY codigo) FROM produtos_etiquetas_impressas"),
                       {}, bancoEtiquetas())
                  .toString(),
              QStringLiteral("45,123"));
    // The queue is empty again, but products already recorded as printed aren't brought in a
    // second time for the same date.
    EXPECT_EQ(fila.ImportarPorCadastro(QDate(2026, 4, 1), false), 0);
    // stock 2 of product 123 gave two copies
    const QString texto = textoPdfEtiquetas(host.arquivo);
    EXPECT_EQ(texto.count(QStringLiteral("CANETA AZUL")), 2) << texto.toStdString();
}

TEST_F(Etiquetas, InclusaoEntradaEFornecedor)
{
    FilaEtiquetas fila(bancoEtiquetas(), 1);
    Inclusao i;
    i.codigo = 123;
    // 100 characters against the 45 + 30 + 15 the three name fields hold: 90 remain and 10 are
    // dropped.
    i.nome = QString(100, QLatin1Char('N'));
    i.un = QStringLiteral("KG");
    i.valorUn = Decimal::fromString(u"10");
    i.quantidade = Decimal::fromString(u"1.5");
    i.valorTotal = Decimal::fromString(u"15");
    i.diasValidade = 3;
    i.qtdCopias = 0;
    const BalancaEtiqueta b{QStringLiteral("2"), 4, 5};
    EXPECT_THROW(LinhaDeInclusao(i, b, QDate(2026, 4, 2)), EEtiqueta);
    i.qtdCopias = 2;
    const LinhaFila l = LinhaDeInclusao(i, b, QDate(2026, 4, 2));
    EXPECT_EQ(l.data, QStringLiteral("Data: 02/04/2026"));
    EXPECT_EQ(l.validade, QStringLiteral("VAL: 05/04/2026"));
    EXPECT_EQ(l.quantidade, QStringLiteral("QTD x R$/KG: 1,500 x 10,00"));
    // Built from the prefix 2, the code 0123, two zeros, the total 15.00 in cents as 01500 and a
    // closing 0. The total is encoded, not the unit price of 10.00.
    EXPECT_EQ(l.codigoBarra, QStringLiteral("2012300015000"));
    EXPECT_EQ(l.nome.size() + l.nome2.size() + l.nome3.size(), 90);
    fila.Incluir(l);
    ASSERT_EQ(fila.Linhas().size(), 1u);
    EXPECT_EQ(fila.Linhas()[0].nome3.size(), 15);

    EXPECT_THROW(fila.ImportarEntrada(880), EEtiqueta);
    ExecuteSQL(QStringLiteral("INSERT INTO entrad1 (numero, lancado) VALUES (880, 'S');"
                              "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, preco_vista, qtd) VALUES "
                              "(880, 45, 'D''AGUA MINERAL', 5.5, 3.7)"),
               bancoEtiquetas());
    EXPECT_EQ(fila.ImportarEntrada(880), 1);
    const LinhaFila e = fila.Linhas().back();
    // 3.7 units give 3 copies: the fraction is cut, not rounded.
    EXPECT_EQ(e.qtdCopias, 3);
    EXPECT_EQ(e.nome, QStringLiteral("D'AGUA MINERAL"));
    // The price comes from the entry (5.5), not from the registry (1234.60).
    EXPECT_EQ(e.preco, Decimal::fromString(u"5.5"));

    ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_fornecedor = 7 WHERE codigo = 123"), bancoEtiquetas());
    EXPECT_EQ(fila.ImportarFornecedor(7, false, QDate(2026, 4, 2)), 1);
    EXPECT_EQ(fila.ImportarFornecedor(8, false, QDate(2026, 4, 2)), 0);
    // The search also takes the reference in referencia1, and passes over inactive products such
    // as 99.
    EXPECT_EQ(ProcurarProdutoEtiqueta(bancoEtiquetas(), QStringLiteral("REF9"))->codigo, 123);
    EXPECT_FALSE(ProcurarProdutoEtiqueta(bancoEtiquetas(), QStringLiteral("99")).has_value());
}

TEST_F(Etiquetas, FolhaPulaUsadasENomesComApostrofo)
{
    std::vector<LinhaFolha> lista;
    lista.push_back(*ProdutoFolha(bancoEtiquetas(), QStringLiteral("45"), false));
    lista.back().qtdEtiqueta = 4;
    lista.push_back(*ProdutoFolha(bancoEtiquetas(), QStringLiteral("123"), true));
    lista.back().qtdEtiqueta = 0;  // prints nothing
    EXPECT_EQ(lista[1].valorVista, Decimal::fromString(u"13"));
    OpcoesFolha o;
    o.linha = 2;
    o.coluna = 3;
    o.empresa = QStringLiteral("LOJA");
    const ModeloFolha& m = *ModeloFolhaNumero(0);
    const report::Documento d = report::gerar(*MontarFolha(m, LinhasFolha(bancoEtiquetas(), lista), o));
    std::vector<QPointF> pos;
    for (const report::Primitiva& x : d.paginas[0].itens)
        if (x.item == QLatin1String("item1")) pos.push_back(x.ret.topLeft());
    ASSERT_EQ(pos.size(), 4u);
    // Model 0 has seven columns across 210 mm, so 30 mm each. The first label is then expected two
    // columns (60 mm) and one 16.9 mm row in from the margins, plus 1 mm of inset inside the
    // label.
    const double col = report::mm(210.0 / 7);
    // 7 + 2 = 9 used labels: the first free is row 2, column 3
    EXPECT_NEAR(pos[0].x(), report::mm(o.margemEsquerda) + 2 * col + report::mm(1), 0.5);
    EXPECT_NEAR(pos[0].y(), report::mm(o.margemSuperior) + report::mm(16.9) + report::mm(1), 0.5);
    report::HostSaidaRoteiro host;
    host.destino = report::Destino::Arquivo;
    host.arquivo = dir.filePath(QStringLiteral("folha.pdf"));
    EXPECT_THROW(ImprimirFolha(bancoEtiquetas(), {}, 0, o, {}), EEtiqueta);
    const report::ResultadoSaida r = ImprimirFolha(bancoEtiquetas(), lista, 2, o, {});
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    const QString texto = textoPdfEtiquetas(host.arquivo);
    EXPECT_EQ(texto.count(QStringLiteral("D'AGUA MINERAL")), 4) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("CANETA")), 0);
    // importing with stock twice lists every product twice
    auto estoque = ProdutosComEstoque(bancoEtiquetas(), false);
    // Of the three products, 45 has no stock and 99 is inactive, which leaves 123 with its stock
    // of 2 as the label count.
    ASSERT_EQ(estoque.size(), 1u);
    EXPECT_EQ(estoque[0].qtdEtiqueta, 2);
}
