// qvr-relatorio on the program's database: the PDF's text by pdftotext -layout (title, captions,
// first and last row, totals, "1/n"), its paper by pdfinfo, the sheet read back (numbers as
// numbers, the amount format, widths), the list of reports, and the refusals with their exit.
#include "apoio_declarados.h"

#include "support/leitura_zip.h"

#include "support/usuario_teste.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace apoio_declarados;
using qvrtest::lerDoZip;

namespace {

// Runs the report tool as a child process against the test database and compares what it writes
// with the same declaration run in this process. Control goes from a prepared database through
// ferramenta(), which starts the executable named by QVR_RELATORIO and returns its exit code and
// both streams, to programa(), which turns the PDF into text or a paper size. Expected names, page
// counts and totals come from the in-process run or from SQL, so they follow the fixture. The
// refusal tests check exit code, message and, where a report needs a right, that no PDF exists.
// The last test drives its own process because it must act between start and password.
struct SaidaFerramenta {
    // The -1 differs from the statuses 0, 1 and 2 the tests expect, so a value nobody filled in
    // cannot pass for a real exit code.
    int codigo = -1;
    QString saida, erro;
};

// The reports run as a privileged user whose password goes on standard input, unless the
// arguments name a user of their own (then `entrada` is what standard input gets).
SaidaFerramenta ferramenta(QStringList args, const QByteArray& entrada = "senha-relatorios\n")
{
    // The tool is pointed at the same database the test itself reads, which is what makes the SQL
    // figures below comparable with the printed ones.
    const qvrtest::DbParams& p = qvrtest::testDb();
    // A static initialiser runs once per process, so the user is registered on the first call and
    // later calls reuse it, even when that first call names another user in its arguments.
    static const bool usuario = [] {
        qvrtest::UsuarioDeTeste(bancoDeclarados(), QStringLiteral("relatorios"), QStringLiteral("senha-relatorios"), true);
        return true;
    }();
    // --sem-usuario is a marker between the tests and this helper: it stops the default user from
    // being added and is stripped two lines below, so the tool itself receives no user option at
    // all.
    if (usuario && !args.contains(QStringLiteral("--usuario")) && !args.contains(QStringLiteral("--sem-usuario")))
        args << QStringLiteral("--usuario") << QStringLiteral("relatorios");
    args.removeAll(QStringLiteral("--sem-usuario"));
    // One temporary folder serves all the runs as data and settings folder and is removed when the
    // test program ends. Being static, it outlives each child process that uses it.
    static QTemporaryDir pasta;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ESTACAO"), QStringLiteral("1"));
    env.insert(QStringLiteral("QVR_DATA_DIR"), pasta.path());
    env.insert(QStringLiteral("QVR_SETTINGS_DIR"), pasta.path());
    // This is the database password, which libpq reads from the environment. The password of the
    // program's own user is a different one and travels on standard input.
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    // Qt's offscreen platform lets the tool lay out pages on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc.setProcessEnvironment(env);
    // The connection options are appended after the report's own arguments, so a test lists just
    // the class, its filters and the output folder. With QVR_RELATORIO unset the program name is
    // empty and nothing starts.
    proc.start(qEnvironmentVariable("QVR_RELATORIO"), args + QStringList{QStringLiteral("-ip"), p.host, QStringLiteral("-pt"), QString::number(p.port),
                                                                         QStringLiteral("-ub"), p.user, QStringLiteral("-bd"), p.database});
    // Writing and then closing the channel gives the tool its password line followed by end of
    // input. With an empty `entrada` it meets end of input at once, so a read can't hang until the
    // timeout.
    proc.write(entrada);
    proc.closeWriteChannel();
    // EXPECT and not ASSERT, because the fatal form of a GoogleTest check can't be used in a
    // function that returns a value. Waiting also has to come before the exit code and the streams
    // are read.
    EXPECT_TRUE(proc.waitForFinished(120000));
    // Decoded as UTF-8 because the expected messages carry accents, such as "Relatório
    // desconhecido".
    return {proc.exitCode(), QString::fromUtf8(proc.readAllStandardOutput()), QString::fromUtf8(proc.readAllStandardError())};
}

QString programa(const QString& nome, const QStringList& args)
{
    // Returns just the standard output. The exit status and error stream of the helper program are
    // not looked at, so a failed conversion shows up in the caller as expected text that isn't
    // there.
    QProcess p;
    p.start(nome, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << nome.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(FerramentaRelatorio, PdfEPlanilhaDosProdutosVendidos)
{
    prepararDeclarados();
    // The UPDATE below changes existing rows only, so station 1 must have its parameter row first;
    // a Decimal() is zero, hence "no row yet".
    if (decimalSQL(QStringLiteral("SELECT COUNT(*) FROM parametros_nota WHERE estacao = 1")) == Decimal())
        executar(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (1, 1)"));
    // Known values for the issuer, on the station the tool runs as (ESTACAO=1 in ferramenta), so
    // that the printed heading can be matched literally.
    executar(QStringLiteral("UPDATE parametros_nota SET emitente_nomefantasia = 'LOJA DA FERRAMENTA', emitente_cnpj = '11222333000181' WHERE estacao = 1"));
    QTemporaryDir dir;
    const SaidaFerramenta s = ferramenta({QStringLiteral("TFrmRelatorioVendasDiariaProdutos"), QStringLiteral("--de"), QStringLiteral("01/01/2026"),
                                          QStringLiteral("--ate"), QStringLiteral("01/03/2026"), QStringLiteral("--filtro"), QStringLiteral("mostrar=P"),
                                          QStringLiteral("--filtro"), QStringLiteral("ordem=P"), QStringLiteral("--xlsx"), dir.path()});
    // A fatal check: after a failed run there is no PDF or sheet to read and each later failure
    // would just hide the tool's own message.
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("TFrmRelatorioVendasDiariaProdutos.pdf"));
    // the columns' blanks aside
    const QString texto = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    // the same run in the process: its first and last rows and its total
    const relatorios::Declaracao* d = relatorios::Declaracoes().achar(QStringLiteral("TFrmRelatorioVendasDiariaProdutos"));
    // The defaults are taken for the closing date and then overwritten with the same period and
    // filters as on the command line. If the two lists drift apart, the first and last rows and
    // the page count stop matching.
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(*d, QDate(2026, 3, 1));
    v.de = QStringLiteral("01/01/2026");
    v.ate = QStringLiteral("01/03/2026");
    v.valores[QStringLiteral("mostrar")] = QStringLiteral("P");
    v.valores[QStringLiteral("ordem")] = QStringLiteral("P");
    const relatorios::Execucao e = relatorios::executarDeclaracao(*d, bancoDeclarados(), v);
    const auto& linhas = *e.dados.front();
    // Laying out the in-process run gives the number of pages the tool must also reach; it is used
    // for the "1/n" footer and for the line the tool writes to standard output.
    const int paginas = report::gerar(*relatorios::montarRelatorio(e, {})).quantidadePaginas();
    // The expected total is added from the rows as exact decimals, then formatted like the printed
    // amount, so no rounding of binary fractions can creep in.
    Decimal total;
    for (int i = 0; i < linhas.quantidade(); ++i) total += linhas.valor(i, QStringLiteral("valor_total")).value<Decimal>();
    // Both sides go through simplified(), which folds runs of blanks into one. The CNPJ heading is
    // written here with three blanks before the dash and is found as one, however pdftotext spaces
    // the columns.
    for (const QString& t : {QStringLiteral("LOJA DA FERRAMENTA"), QStringLiteral("Relatório De Vendas Diária De Produtos"),
                             QStringLiteral("CNPJ: 11222333000181   - Período De 01/01/2026 Até 01/03/2026"), QStringLiteral("TotalVenda C/Desc."),
                             linhas.valor(0, QStringLiteral("nome_produto")).toString(),
                             linhas.valor(linhas.quantidade() - 1, QStringLiteral("nome_produto")).toString(), QStringLiteral("Total Geral:"),
                             report::formatarNumero(total, QStringLiteral("#,##0.00")), QStringLiteral("1/%1").arg(paginas)})
        EXPECT_TRUE(texto.contains(t.simplified())) << t.toStdString() << "\n" << texto.left(1500).toStdString();
    EXPECT_TRUE(s.saida.contains(QStringLiteral("(%1 páginas)").arg(paginas)));
    // the custom 210 x 280 mm page
    const QString info = programa(QStringLiteral("pdfinfo"), {pdf});
    // At 72 points an inch, 210 mm is 595.28 points and 280 mm is 793.70, so the pattern takes 793
    // or 794 with optional decimals, whichever way pdfinfo rounds.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 79[34](\\.\\d+)? pts")))) << info.toStdString();
    // the sheet: captions as text, amounts as numbers in the amount format
    const QString xlsx = dir.filePath(QStringLiteral("TFrmRelatorioVendasDiariaProdutos.xlsx"));
    // An .xlsx file is a zip of XML parts, so cells, styles and shared strings are each read from
    // their own part.
    const QString folha = lerDoZip(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"A1\"[^>]* t=\"s\"")))) << folha.left(400).toStdString();
    // The pattern leaves no room for a t attribute between the style and the value: a cell without
    // one is numeric, while t="s" on A1 above marks an index into the shared strings.
    EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"G2\" s=\"\\d+\"><v>[0-9.]+</v>")))) << folha.left(2000).toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<col ")));
    // A cell refers to its style by index, so the format code itself has to be looked for in the
    // styles part.
    EXPECT_TRUE(lerDoZip(xlsx, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("formatCode=\"#,##0.00\"")));
}

TEST(FerramentaRelatorio, PdfDosProdutosVendidosPorCliente)
{
    prepararDeclarados();
    QTemporaryDir dir;
    const QString classe = QStringLiteral("TFrmRelatorioProdutosVendidosFornecedor");
    const SaidaFerramenta s = ferramenta({classe, QStringLiteral("--de"), QStringLiteral("01/01/2026"), QStringLiteral("--ate"), QStringLiteral("01/03/2026"),
                                          QStringLiteral("--filtro"), QStringLiteral("tipo=0"), dir.path()});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    const QString pdf = dir.filePath(classe + QStringLiteral(".pdf"));
    const QString texto = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    // The tool was given tipo=0 and this run names no such filter, so the comparison also relies
    // on the declaration's default listing the same rows.
    const relatorios::Execucao e = rodarDeclarado(classe, QStringLiteral("01/01/2026"), QStringLiteral("01/03/2026"));
    const auto& linhas = *e.dados.front();
    // At least two rows are needed for the first and last product names below to be separate
    // checks; it also rules out asking for row -1 of an empty result.
    ASSERT_GT(linhas.quantidade(), 1);
    const int paginas = report::gerar(*relatorios::montarRelatorio(e, {})).quantidadePaginas();
    // The SQL total rounds each item to cents before adding, as a sum of printed lines does. Three
    // items of 0.333 give 3 x 0.33 = 0.99 this way, where rounding after the sum would give 1.00.
    for (const QString& t : {QStringLiteral("Produtos Vendidos Por Cliente"), QStringLiteral("Período De: 01/01/2026 Até: 01/03/2026"),
                             QStringLiteral("KM/PLACA"), QStringLiteral("Valor Pago"), QStringLiteral("Cliente: ") + linhas.valor(0, QStringLiteral("cliente")).toString(),
                             linhas.valor(0, QStringLiteral("nome_produto")).toString(),
                             linhas.valor(linhas.quantidade() - 1, QStringLiteral("nome_produto")).toString(), QStringLiteral("Total Geral:"),
                             report::formatarNumero(decimalSQL(QStringLiteral("SELECT SUM(CAST(x.valor_un * x.qtd - x.desconto AS NUMERIC(14,2))) FROM vendas2 x "
                                                                              "JOIN vendas1 v1 ON v1.numero = x.numero WHERE v1.lancado = 'S' AND x.devolvido = 'N' "
                                                                              "AND x.estornado = 'N' AND v1.emissao BETWEEN '2026-01-01' AND '2026-03-01'")),
                                                    QStringLiteral("#,##0.00")),
                             QStringLiteral("1/%1").arg(paginas)})
        EXPECT_TRUE(texto.contains(t.simplified())) << t.toStdString() << "\n" << texto.left(1500).toStdString();
    // A4 landscape
    const QString info = programa(QStringLiteral("pdfinfo"), {pdf});
    // A4 on its side is 297 x 210 mm, that is 841.89 x 595.28 points, so the width may read 841 or
    // 842.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))) << info.toStdString();
}

TEST(FerramentaRelatorio, PdfDosProdutosPorGrupoSubgrupo)
{
    prepararDeclarados();
    QTemporaryDir dir;
    const QString classe = QStringLiteral("TFrmRelatorioProdutosVendidosPorGrupoSubGrupo");
    const SaidaFerramenta s = ferramenta({classe, QStringLiteral("--de"), QStringLiteral("01/01/2026"), QStringLiteral("--ate"), QStringLiteral("01/03/2026"),
                                          QStringLiteral("--filtro"), QStringLiteral("ordem=N"), dir.path()});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    const QString pdf = dir.filePath(classe + QStringLiteral(".pdf"));
    const QString texto = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    // The order is passed to both runs since it decides which names are the first and the last
    // row.
    const relatorios::Execucao e = rodarDeclarado(classe, QStringLiteral("01/01/2026"), QStringLiteral("01/03/2026"), {{QStringLiteral("ordem"), QStringLiteral("N")}});
    const auto& linhas = *e.dados.front();
    ASSERT_GT(linhas.quantidade(), 1);
    const int paginas = report::gerar(*relatorios::montarRelatorio(e, {})).quantidadePaginas();
    // Kept apart from the SELECT list so that the conditions (posted sale, item neither returned
    // nor reversed, issued in the period) are written once.
    const QString itens = QStringLiteral(" FROM vendas2 x JOIN vendas1 v1 ON v1.numero = x.numero WHERE v1.lancado = 'S' AND x.devolvido = 'N' "
                                         "AND x.estornado = 'N' AND v1.emissao BETWEEN '2026-01-01' AND '2026-03-01'");
    // The grand total expected here is valor_total plus desconto, the amounts with the discount
    // added back, and not the net sum.
    for (const QString& t : {QStringLiteral("Relatório De Produtos Vendidos Por Grupo/SubGrupo"), QStringLiteral("Período De 01/01/2026 Até 01/03/2026"),
                             QStringLiteral("Custo Total"), QStringLiteral("Lucro Líquido"), linhas.valor(0, QStringLiteral("nome")).toString(),
                             linhas.valor(linhas.quantidade() - 1, QStringLiteral("nome")).toString(), QStringLiteral("Total Geral.:"),
                             report::formatarNumero(decimalSQL(QStringLiteral("SELECT SUM(x.valor_total + x.desconto)") + itens), QStringLiteral("#,##0.00")),
                             QStringLiteral("1/%1").arg(paginas)})
        EXPECT_TRUE(texto.contains(t.simplified())) << t.toStdString() << "\n" << texto.left(1500).toStdString();
    // the custom 210 x 280 mm page
    const QString info = programa(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 79[34](\\.\\d+)? pts")))) << info.toStdString();
}

TEST(FerramentaRelatorio, PdfDasVendasERecebimentos)
{
    prepararDeclarados();
    QTemporaryDir dir;
    const QString classe = QStringLiteral("TFrmRelatorioTotalVendasRecebimentos");
    const SaidaFerramenta s = ferramenta({classe, QStringLiteral("--de"), QStringLiteral("01/01/2026"), QStringLiteral("--ate"), QStringLiteral("01/03/2026"),
                                          dir.path()});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    const QString pdf = dir.filePath(classe + QStringLiteral(".pdf"));
    const QString texto = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    const relatorios::Execucao e = rodarDeclarado(classe, QStringLiteral("01/01/2026"), QStringLiteral("01/03/2026"));
    const auto& linhas = *e.dados.front();
    ASSERT_GT(linhas.quantidade(), 1);
    const int paginas = report::gerar(*relatorios::montarRelatorio(e, {})).quantidadePaginas();
    // Sales and receipts are added by two scalar subqueries. Each needs at least one row in the
    // period, because a NULL on either side would make the whole sum NULL.
    const Decimal total = decimalSQL(QStringLiteral(
        "SELECT (SELECT SUM(total) FROM vendas1 WHERE tipo = 'V' AND lancado = 'S' AND emissao BETWEEN '2026-01-01' AND '2026-03-01') + "
        "(SELECT SUM(total) FROM caimov1 WHERE operacao = 'R' AND estornado = 'N' AND data BETWEEN '2026-01-01' AND '2026-03-01')"));
    for (const QString& t : {QStringLiteral("Relatório Total de Vendas e Recebimentos"), QStringLiteral("Período De 01/01/2026 Até 01/03/2026"),
                             QStringLiteral("VENDAS"), QStringLiteral("RECEBIMENTOS"), QStringLiteral("Cheque Pré"), QStringLiteral("PIX"),
                             linhas.valor(0, QStringLiteral("nome_cliente")).toString(),
                             linhas.valor(linhas.quantidade() - 1, QStringLiteral("nome_cliente")).toString(), QStringLiteral("Total Geral"),
                             report::formatarNumero(total, QStringLiteral("#,##0.00")), QStringLiteral("1/%1").arg(paginas)})
        EXPECT_TRUE(texto.contains(t.simplified())) << t.toStdString() << "\n" << texto.left(1500).toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Empresa ......")));
    const QString info = programa(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595")))) << info.toStdString();
}

TEST(FerramentaRelatorio, RelatorioDoCaixa)
{
    prepararDeclarados();
    QTemporaryDir dir;
    const SaidaFerramenta s = ferramenta({QStringLiteral("TFrmRelatorioVendas"), QStringLiteral("--de"), QStringLiteral("01/01/2026"),
                                          QStringLiteral("--ate"), QStringLiteral("01/03/2026"), QStringLiteral("--xlsx"), dir.path()});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("TFrmRelatorioVendas.pdf"));
    const QString texto = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    // the posted sales of the period not cancelled, each at its header's total (a return's posting
    // takes what it refunds off it, so the report takes nothing off again)
    const Decimal total = decimalSQL(QStringLiteral(
        "SELECT SUM(COALESCE(v.total, 0)) "
        "FROM vendas1 v WHERE v.lancado = 'S' AND v.xml_cancelado IS NULL AND v.emissao BETWEEN '2026-01-01' AND '2026-03-01'"));
    // A total of zero would be printed as 0,00, a text that could be found in many places of the
    // page, so the fixture must give a real amount before the search means anything.
    EXPECT_GT(total, Decimal());
    for (const QString& t : {QStringLiteral("Relatório De Vendas"), QStringLiteral("Sub-Total"), report::formatarNumero(total, QStringLiteral("#,##0.00"))})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.left(1500).toStdString();
    // A4 landscape
    const QString info = programa(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595")))) << info.toStdString();
    // Captions are stored as shared strings, with the sheet holding just their indexes, so the
    // caption is looked for in that part.
    const QString folha = lerDoZip(dir.filePath(QStringLiteral("TFrmRelatorioVendas.xlsx")), QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(folha.contains(QStringLiteral("NÚMERO VENDA"))) << folha.left(400).toStdString();
    // A second run, this time for the list of reports: one line holds the class, a tab and the
    // title.
    EXPECT_TRUE(ferramenta({QStringLiteral("--lista")}).saida.contains(QStringLiteral("TFrmRelatorioMovimentoCaixa2\tRelatório De Movimento De Caixa")));
}

TEST(FerramentaRelatorio, ListaERecusas)
{
    prepararDeclarados();
    const SaidaFerramenta lista = ferramenta({QStringLiteral("--lista")});
    EXPECT_EQ(lista.codigo, 0);
    EXPECT_TRUE(lista.saida.contains(QStringLiteral("TFrmRelatorioTicketMedio\tRelatório de Ticket Médio")));
    QTemporaryDir dir;
    struct Caso {
        QStringList args;
        int codigo;
        QString mensagem;
    };
    // The two statuses tell the kinds of refusal apart. Status 2 is for a command line that can't
    // be understood: an unknown class, 31 February, a filter value that doesn't fit, no output
    // folder. Status 1 is for a well-formed request the report turns down, such as no customer
    // code or a period without sales.
    const std::vector<Caso> casos{
        {{QStringLiteral("TFrmNaoExiste"), dir.path()}, 2, QStringLiteral("Relatório desconhecido")},
        {{QStringLiteral("TFrmRelatorioTicketMedio"), QStringLiteral("--de"), QStringLiteral("31/02/2026"), dir.path()}, 2, QStringLiteral("Data inválida")},
        {{QStringLiteral("TFrmRelatorioProdutosVendidosCliente"), QStringLiteral("--filtro"), QStringLiteral("codigo=") + kMaliciosoDeclarados, dir.path()},
         2, QStringLiteral("Filtro inválido")},
        {{QStringLiteral("TFrmRelatorioProdutosVendidosCliente"), dir.path()}, 1, QStringLiteral("Codigo não informado !")},
        {{QStringLiteral("TFrmRelatorioTicketMedio"), QStringLiteral("--de"), QStringLiteral("01/01/2020"), QStringLiteral("--ate"), QStringLiteral("01/01/2020"), dir.path()},
         1, QStringLiteral("Não foi encontrado nenhum registro de venda nesse periodo!")},
        {{QStringLiteral("TFrmRelatorioTicketMedio")}, 2, QStringLiteral("Uso:")},
    };
    for (const Caso& c : casos) {
        const SaidaFerramenta s = ferramenta(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.args.join(' ').toStdString() << "\n" << s.erro.toStdString();
        EXPECT_TRUE(s.erro.contains(c.mensagem)) << s.erro.toStdString();
    }
    // The sales are still there after the refused runs, one of which carried an odd text as its
    // code filter.
    EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas1")), Decimal());
    // a grid report prints its grid
    const SaidaFerramenta sangrias = ferramenta({QStringLiteral("TFrmRelatorioSangrias"), QStringLiteral("--de"), QString(), dir.path()});
    ASSERT_EQ(sangrias.codigo, 0) << sangrias.erro.toStdString();
    const QString texto = programa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir.filePath(QStringLiteral("TFrmRelatorioSangrias.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatorio De Sangrias")));
    // The expected sum has no date condition, in step with the empty --de given to the run above.
    EXPECT_TRUE(texto.contains(report::formatarNumero(decimalSQL(QStringLiteral("SELECT SUM(total) FROM caimov1 WHERE operacao = 'G'")), QStringLiteral("#,##0.00"))));
}

// A report the menu opens for a right (the costs and margins of the period balance) runs only for a
// user who holds that right, the password checked: no user, a wrong password, a user without the
// right are refused with the window's message and write nothing; the password comes on standard
// input or from a file of the owner only.
TEST(FerramentaRelatorio, RelatorioDeCustosSoComODireito)
{
    prepararDeclarados();
    // Neither of the two users is privileged (the false), so what they may open depends on the
    // rights listed. This one has a valid password and a different right, which separates the
    // check of the right from the check of the password.
    qvrtest::UsuarioDeTeste(bancoDeclarados(), QStringLiteral("vendedor1"), QStringLiteral("senha-vendedor"), false,
                            {QStringLiteral("ManutenoDeVendas1")});
    qvrtest::UsuarioDeTeste(bancoDeclarados(), QStringLiteral("gerente1"), QStringLiteral("senha-gerente"), false,
                            {QStringLiteral("RelatriodeBalanodeVendasporPeriodo1")});
    QTemporaryDir dir;
    const QString classe = QStringLiteral("TFrmRelatorioLucroPeriodo");
    const QString pdf = dir.filePath(classe + QStringLiteral(".pdf"));
    const QString arquivoSenha = dir.filePath(QStringLiteral("senha"));
    // The file holds the right password, so when it is refused below the reason can only be its
    // permissions.
    QFile f(arquivoSenha);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("senha-gerente\n");
    f.close();
    struct Caso {
        QStringList usuario;
        QByteArray entrada;
        const char* mensagem;
    };
    // An unknown user with somebody's valid password gets the same message as a known user with a
    // wrong one, so the answer doesn't tell which half was wrong. These runs give no period: the
    // refusal has to come without it.
    const std::vector<Caso> recusas{
        {{QStringLiteral("--sem-usuario")}, "", "Usuário sem permissão para acessar esta opção."},
        {{QStringLiteral("--usuario"), QStringLiteral("gerente1")}, "errada\n", "Senha ou Usuário inválido !"},
        {{QStringLiteral("--usuario"), QStringLiteral("ninguem")}, "senha-gerente\n", "Senha ou Usuário inválido !"},
        {{QStringLiteral("--usuario"), QStringLiteral("vendedor1")}, "senha-vendedor\n", "Usuário sem permissão para acessar esta opção."},
        // a password file others may read is refused before it is read
        {{QStringLiteral("--usuario"), QStringLiteral("gerente1"), QStringLiteral("--arquivo-senha"), arquivoSenha}, "",
         "deve existir, ser do usuário do sistema e só dele"},
    };
    // Group read is added just for the refusals; the same file with the same content is accepted
    // further down once it is the owner's alone.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    for (const Caso& c : recusas) {
        const SaidaFerramenta s = ferramenta(QStringList{classe} + c.usuario + QStringList{dir.path()}, c.entrada);
        EXPECT_EQ(s.codigo, 1) << c.mensagem;
        EXPECT_TRUE(s.erro.contains(QString::fromUtf8(c.mensagem))) << s.erro.toStdString();
        // Checked after each case, since all of them share the folder and one PDF written by
        // mistake would otherwise be blamed on a later case.
        EXPECT_FALSE(QFile::exists(pdf)) << c.mensagem;
    }
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    for (const QStringList& usuario : {QStringList{QStringLiteral("--usuario"), QStringLiteral("gerente1")},
                                       QStringList{QStringLiteral("--usuario"), QStringLiteral("gerente1"),
                                                   QStringLiteral("--arquivo-senha"), arquivoSenha}}) {
        // The PDF of the previous turn has to go first, or its presence would say nothing about
        // this run.
        QFile::remove(pdf);
        const SaidaFerramenta s = ferramenta(QStringList{classe, QStringLiteral("--de"), QStringLiteral("01/01/2026"),
                                                         QStringLiteral("--ate"), QStringLiteral("31/03/2026")} +
                                                 usuario + QStringList{dir.path()},
                                             "senha-gerente\n");
        EXPECT_FALSE(s.erro.contains(QStringLiteral("permissão"))) << s.erro.toStdString();
        EXPECT_FALSE(s.erro.contains(QStringLiteral("inválido"))) << s.erro.toStdString();
        // The period may hold no figures, so success is not demanded. What must hold is that exit
        // 0 and a written PDF go together, and the two checks above rule out a refusal over the
        // right or the password.
        EXPECT_EQ(s.codigo == 0, QFile::exists(pdf)) << s.erro.toStdString();
    }
}

// The server ends the tool's session under it (the server recovering, or gone mid-way) while it
// waits for its user: it says in Portuguese that the database failed and nothing was written, and
// ends with the database's status, never the runtime's abort.
TEST(FerramentaRelatorio, BancoQueCaiNadaGrava)
{
    prepararDeclarados();
    qvrtest::UsuarioDeTeste(bancoDeclarados(), QStringLiteral("gerente2"), QStringLiteral("senha-gerente"), false,
                            {QStringLiteral("RelatriodeBalanodeVendasporPeriodo1")});
    const qvrtest::DbParams& p = qvrtest::testDb();
    QTemporaryDir dir;
    // ferramenta() can't serve here, as it writes the password and waits for the end in one go;
    // this test has to cut the session in between.
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ESTACAO"), QStringLiteral("1"));
    env.insert(QStringLiteral("QVR_DATA_DIR"), dir.path());
    env.insert(QStringLiteral("QVR_SETTINGS_DIR"), dir.path());
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc.setProcessEnvironment(env);
    proc.start(qEnvironmentVariable("QVR_RELATORIO"),
               {QStringLiteral("TFrmRelatorioLucroPeriodo"), QStringLiteral("--usuario"), QStringLiteral("gerente2"), dir.path(),
                QStringLiteral("-ip"), p.host, QStringLiteral("-pt"), QString::number(p.port), QStringLiteral("-ub"), p.user,
                QStringLiteral("-bd"), p.database});
    // The tool is identified by its process id and is still waiting for standard input. The
    // session must be gone before the password is written, otherwise the report could finish
    // normally and nothing would be tested.
    ASSERT_TRUE(qvrtest::DerrubarSessaoDaFerramenta(bancoDeclarados(), proc.processId()))
        << proc.readAllStandardError().toStdString();
    proc.write("senha-gerente\n");
    proc.closeWriteChannel();
    ASSERT_TRUE(proc.waitForFinished(60000));
    const QString erro = QString::fromUtf8(proc.readAllStandardError());
    // exitStatus tells an orderly end from a crash; the exit code alone has no meaning after an
    // abnormal end, so this is checked before it.
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << erro.toStdString();
    EXPECT_EQ(proc.exitCode(), 1) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("qvr-relatorio: o banco de dados falhou ("))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("; nada foi gravado."))) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("TFrmRelatorioLucroPeriodo.pdf"))));
}
