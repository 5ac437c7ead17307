// The sale's report and label on the report engine: bands by setting in the page model (promissory
// notes of the instalments not received, the short or tall item band at 52/53 characters, the
// vehicle, the signature, the half page), the texts read back from the PDF, the credit sale read as
// its entry's receipt; the label's table of items then services and its EAN-13 read back; the
// report copies and the printer dialog through the runner.
#include "apoio_impressao.h"

#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "sales/print/impressao_venda.h"
#include "sales/print/relatorio_venda.h"
#include "support/leitura_pdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace printtest;
using namespace UFuncoesVendas;

namespace {

// Stores sales in the test database, builds their report and label as page models, and checks both
// the model and the text or bars read back from the exported PDF. Each test calls vendaPrazo for a
// fresh sale number, so sales from earlier tests or cases do not mix in. The setup goes through
// settings rows, which must be written before AjustesImpressao::Ler or the printing runner reads
// them. Printed jobs are looked up in capture objects instead of on paper. The environment is
// registered during static initialisation, before the tests run, and googletest owns and deletes
// it.
const auto* const kAmbienteRelatorio = ::testing::AddGlobalTestEnvironment(new Ambiente);

// Runs a program to its end, waiting at most 60 seconds, and returns its standard output decoded
// as UTF-8. The error stream is not part of the result, and a program that cannot start gives an
// empty text.
QString rodar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Exports the document to a temporary folder, removed on return, and extracts its text. The last
// argument "-" sends the text to standard output, where rodar picks it up, and -layout keeps words
// printed side by side on one line, so a label and its value can be matched as one string. A
// failed export gives an empty text.
QString textoPdf(const report::Documento& d)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(s("rv.pdf"));
    if (!report::exportarPdf(d, arq)) return {};
    return rodar(s("pdftotext"), {s("-layout"), arq, s("-")});
}

// Counts the strings that contain t, each once however often t occurs in it. QStringList::count
// would ask for whole strings to be equal, which is what the band names need but printed texts do
// not.
int contar(const QStringList& l, const QString& t)
{
    int n = 0;
    for (const QString& x : l) n += x.contains(t) ? 1 : 0;
    return n;
}

// A sale on credit of customer 8801: two items (the second name `nome2`), a service, three
// instalments with the first received.
int vendaPrazo(const QString& nome2, const char* placa = "")
{
    sql(s("INSERT INTO clientes (codigo, nome, pessoa, cpf, endereco, numero, bairro, nome_cidade, nome_estado, telefone) "
          "VALUES (8801, 'MARIA SOUZA', 'F', '123.456.789-09', 'RUA A', '10', 'CENTRO', 'CAMPINAS', 'SP', '(19) 3333-0000') "
          "ON CONFLICT DO NOTHING"));
    produto(9401, "ARROZ 5KG", false);
    // The product is renamed on conflict because each call may bring another second name, while
    // the customer and the service stay the same and can be left alone.
    sql(s("INSERT INTO produtos (codigo, nome, un, ativo) VALUES (9402, :n, 'UN', true) ON CONFLICT (codigo) DO UPDATE SET "
          "nome = EXCLUDED.nome"),
        {{s(":n"), nome2}});
    // The figures agree with each other: 310 less the discount of 10 is 300, which the three
    // instalments of 100 below add up to. The generated credit of 7 appears nowhere else in the
    // sale, so "7,00" in a text shows that the sale's own row was read.
    const int n = novaVenda({{"np", "P"}, {"tipo", "P"}, {"lancado", "S"}, {"codigo_cliente", "8801"},
                             {"nome_cliente", "MARIA SOUZA"}, {"codigo_vendedor", "2"}, {"nome_vendedor", "PEDRO"},
                             {"sub_total", "310"}, {"desconto", "10"}, {"total", "300"}, {"credito_compra_gerado", "7"},
                             {"placa", placa}, {"km", "1200"}});
    item(n, 9401, "1");
    item(n, 9402, "2");
    sql(s("INSERT INTO servicos (codigo, nome) VALUES (77, 'ENTREGA') ON CONFLICT DO NOTHING"));
    sql(s("INSERT INTO vendas6 (numero, codigo_servico, servico, qtd, valor, valor_total) VALUES (:n, 77, 'ENTREGA', 1, 10, "
          "10)"),
        {{s(":n"), n}});
    // The instalments fall due today, in one month and in two. Only k = 1 is marked as received,
    // which leaves two open ones for the promissory notes.
    for (int k = 1; k <= 3; ++k) {
        const int r = valor(s("INSERT INTO receber (codigo_cliente, documento, valor, vencimento, emissao, recebido) VALUES "
                              "(8801, :n, 100, :d, '2026-03-10', :rec) RETURNING lancamento"),
                            {{s(":n"), n}, {s(":d"), kHoje.addMonths(k - 1)}, {s(":rec"), k == 1 ? s("S") : s("N")}})
                          .toInt();
        // The instalment keeps the number of its receivable, returned by the insert above, so the
        // receivable has to be stored first.
        sql(s("INSERT INTO vendas3 (numero, vencimento, valor, receber, numero_parcela) VALUES (:n, :d, 100, :r, :k)"),
            {{s(":n"), n}, {s(":d"), kHoje.addMonths(k - 1)}, {s(":r"), r}, {s(":k"), k}});
    }
    return n;
}

}  // namespace

TEST(RelatorioVenda, BandsBySettingAndTheTextsOfTheSale)
{
    // The row of station 1 is replaced as a whole, so the issuer's name expected in the text does
    // not depend on what an earlier test left there.
    sql(s("DELETE FROM parametros_nota WHERE estacao = 1; INSERT INTO parametros_nota (estacao, emitente_razaosocial) VALUES "
          "(1, 'MERCADO BOA VISTA LTDA')"));
    // The literal has exactly 52 characters, counting its trailing space. Adding one X in the
    // second case gives 53 and crosses the limit between the short and the tall band.
    const QString nome52 = s("PRODUTO DE NOME COMPRIDO QUE OCUPA CINQUENTA E DOIS ").left(52);
    struct Caso {
        const char* nome;
        QString produto;
        // Settings put over the ones read from the database, as key and value, for this case only.
        std::vector<std::pair<const char*, const char*>> venda;
        bool promissoria;
        double alturaItem;  // mm
        bool assinatura, veiculo, meiaFolha;
        int notas;  // promissory notes printed
    };
    // Two notes are expected where notes are on, as one of the three instalments is already
    // received. The third case also asks for notes, but the half page prints neither instalments
    // nor notes, so it expects none.
    const std::vector<Caso> casos = {
        {"52 caracteres, notas, assinatura, veiculo", nome52,
         {{"habilita_assinatura_impressao_venda", "true"}}, true, 4.5, true, true, false, 2},
        {"53 caracteres, sem notas", nome52 + s("X"), {}, false, 9, false, true, false, 0},
        {"meia folha: sem parcelas", nome52, {{"imprimir_meia_folha", "true"}}, true, 4.5, false, true, true, 0},
    };
    // The mechanic is switched on for the station, so the missing word "Mecânico" further down
    // results from the sale having no mechanic and not from the setting.
    sql(s("DELETE FROM parametros_os WHERE estacao = 1; INSERT INTO parametros_os (estacao, incluir_mecanico) VALUES (1, "
          "'S')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int n = vendaPrazo(c.produto, "ABC1D23");
        // The settings are read again for each case, so the values defined for one case do not
        // carry over to the next.
        AjustesImpressao a = AjustesImpressao::Ler(conexao());
        for (auto [k, v] : c.venda) a.venda.Definir(s(k), s(v));
        OpcoesRelatorioVenda o;
        o.promissoria = c.promissoria;
        o.infSistema = s("QVR 1.0");
        auto r = MontarRelatorioVenda(conexao(), n, a, o);
        ASSERT_TRUE(r);
        // Heights are kept in the engine's own unit and converted to millimetres here, hence the
        // small tolerance: 4.5 for a name of 52 characters, twice that for 53.
        EXPECT_NEAR(report::emMm(r->banda(s("DBProdutos"))->altura), c.alturaItem, 0.01);
        EXPECT_EQ(r->banda(s("DBAssinatura"))->visivel, c.assinatura);
        EXPECT_EQ(r->banda(s("BandInfVeiculos"))->visivel, c.veiculo);
        // 148.5 mm is half of the 297 mm of an A4 sheet.
        EXPECT_NEAR(r->papel.tamanhoMm.height(), c.meiaFolha ? 148.5 : 297, 0.01);
        const report::Documento d = report::gerar(*r);
        // The band names of all pages are joined into one list, so a count tells how often a band
        // was printed in the whole document, wherever the page breaks fall.
        QStringList bandas;
        for (const auto& p : d.paginas) bandas += p.bandas;
        EXPECT_EQ(bandas.count(s("DBNotaPromissoria")), c.notas);
        EXPECT_EQ(bandas.count(s("DBParcelas")), c.meiaFolha ? 0 : 3);
        // The two products and the service come out in separate bands, so the service does not
        // raise this count to three.
        EXPECT_EQ(bandas.count(s("DBProdutos")), 2);
        EXPECT_EQ(bandas.count(s("DBServicos")), 1);
        EXPECT_EQ(bandas.contains(s("DBLocalizacao")), false);
        const QString texto = textoPdf(d);
        EXPECT_TRUE(texto.contains(s("VENDA Nº %1").arg(n))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(s("Venda: Prazo")));
        EXPECT_TRUE(texto.contains(s("ARROZ 5KG")));
        EXPECT_TRUE(texto.contains(s("ENTREGA")));
        EXPECT_TRUE(texto.contains(s("8801 - MARIA SOUZA - CPF.: 123.456.789-09")));
        EXPECT_TRUE(texto.contains(s("Veículo: ABC1D23 - KM 1200")));
        EXPECT_TRUE(texto.contains(s("2 - PEDRO")));
        EXPECT_FALSE(texto.contains(s("Mecânico")));  // code 0 and no name: no mechanic
        EXPECT_TRUE(texto.contains(s("300,00")));
        EXPECT_TRUE(texto.contains(s("MERCADO BOA VISTA LTDA")));
        // The received first instalment is shown as a paid entry and the second by its due date,
        // one month after today. Both belong to the instalment bands and disappear with them on
        // the half page.
        EXPECT_EQ(texto.contains(s("ENTRADA PAGA")), !c.meiaFolha);
        EXPECT_EQ(texto.contains(s("10/04/2026")), !c.meiaFolha);
        // no cash receipt of the entry: the sale's own row, with the credit it generated
        EXPECT_TRUE(texto.contains(s("7,00")));
    }
    // the products' locations, when the station lists them: one line per product of the sale
    sql(s("UPDATE produtos SET localizacao = 'PRATELEIRA 3', referencia1 = 'REF-A' WHERE codigo = 9401"));
    {
        const int n = vendaPrazo(nome52);
        AjustesImpressao a = AjustesImpressao::Ler(conexao());
        // The cases above found no location band without this setting. With it the band comes once
        // for each of the two products, although only 9401 has a location stored.
        a.venda.Definir(s("imprimir_localizacao_produtos"), s("S"));
        const report::Documento d = report::gerar(*MontarRelatorioVenda(conexao(), n, a, {}));
        QStringList bandas;
        for (const auto& p : d.paginas) bandas += p.bandas;
        EXPECT_EQ(bandas.count(s("DBLocalizacao")), 2);
        const QString texto = textoPdf(d);
        EXPECT_TRUE(texto.contains(s("PRATELEIRA 3")));
        EXPECT_TRUE(texto.contains(s("REF-A")));
    }

    // with the live cash receipt of its entry the sale is read through it: the receipt's amounts
    const int comRecibo = vendaPrazo(nome52);
    // The receipt differs from the sale on purpose: seller 9 instead of 2, money of 123.45 and a
    // purchase credit of 0 instead of 7. Each value in the text thus reveals which of the two rows
    // it was taken from.
    const int recibo = valor(s("INSERT INTO caimov1 (operacao, estornado, dinheiro, credito_compra, codigo_vendedor, "
                               "nome_vendedor, codigo_cliente, nome_cliente) VALUES ('R', 'N', 123.45, 0, 9, 'CAIXA', "
                               "8801, 'MARIA SOUZA') RETURNING lancamento"))
                           .toInt();
    // The receipt is tied to the sale through the receivable it settled. The filter on recebido
    // picks the first instalment alone, the only one received.
    sql(s("INSERT INTO caimov2 (lancamento, lanc_receber) SELECT :c, lancamento FROM receber WHERE documento = :n AND "
          "recebido = 'S'"),
        {{s(":c"), recibo}, {s(":n"), comRecibo}});
    const QString viaRecibo = textoPdf(report::gerar(*MontarRelatorioVenda(conexao(), comRecibo, AjustesImpressao::Ler(conexao()), {})));
    EXPECT_TRUE(viaRecibo.contains(s("123,45")));
    EXPECT_TRUE(viaRecibo.contains(s("9 - CAIXA")));
    EXPECT_FALSE(viaRecibo.contains(s("7,00")));  // not the credit the sale generated
    // a reversed receipt is not the entry's: the sale's own row again
    sql(s("UPDATE caimov1 SET estornado = 'S' WHERE lancamento = :c"), {{s(":c"), recibo}});
    EXPECT_TRUE(textoPdf(report::gerar(*MontarRelatorioVenda(conexao(), comRecibo, AjustesImpressao::Ler(conexao()), {})))
                    .contains(s("7,00")));

    // without plate nor fleet the vehicle band stays out; a sale not found has no report
    const int semPlaca = vendaPrazo(nome52);
    auto r = MontarRelatorioVenda(conexao(), semPlaca, AjustesImpressao::Ler(conexao()), {});
    EXPECT_FALSE(r->banda(s("BandInfVeiculos"))->visivel);
    // An unknown sale number yields a null pointer, so callers have to test the result before
    // using it.
    EXPECT_EQ(MontarRelatorioVenda(conexao(), 987654, AjustesImpressao::Ler(conexao()), {}), nullptr);
}

// Follows one sale through the printing runner three times: on paper in two copies, as a preview,
// and as a text receipt. The question about the promissory note is asked once per copy, and each
// answer decides for that copy alone, which is why the two jobs differ.
TEST(RelatorioVenda, PromissoryNoteAskedPerCopyAndThePrinterDialog)
{
    Impressoras imp;
    ajustesEstacao({{"impressora", "01"}, {"numero_vias", "2"}, {"imprimir_automaticamente", "true"},
                    {"imprimir_promissoria", "S"}, {"perguntar_gerar_nota_promissoria", "true"},
                    {"seleciona_impressora_venda", "true"}});
    const int n = vendaPrazo(s("FEIJAO"));
    // The capture and the host are not passed to the runner; they take effect by existing, so they
    // have to be alive before Imprimir is called.
    report::CapturaImpressao captura;
    report::HostSaidaRoteiro host;
    QStringList perguntas;
    // The answers are used up from the front, yes for the first copy and no for the second. Once
    // the queue is empty the callback answers yes, which covers the questions of the later calls.
    std::deque<bool> respostas{true, false};
    ImpressoraVenda iv(conexao(), 1, nullptr, [&](const QString& t) {
        perguntas << t;
        const bool r = respostas.empty() || respostas.front();
        if (!respostas.empty()) respostas.pop_front();
        return r;
    });
    EXPECT_TRUE(iv.Imprimir(n, false, false));
    EXPECT_EQ(perguntas, (QStringList{s("Deseja imprimir a nota promissória?"), s("Deseja imprimir a nota promissória?")}));
    ASSERT_EQ(captura.jobs.size(), 2u);
    EXPECT_EQ(host.dialogosImpressora, 2);  // the printer dialog before each copy
    // the first copy carries the two notes not yet received, the second none
    EXPECT_GT(captura.jobs[0].paginas, 0);
    // Writes the captured bytes to a file, as the extraction works on a path. The file is closed
    // before the program starts, so that buffered data is on disk when it is read.
    const auto pdfTexto = [](const QByteArray& pdf) {
        QTemporaryDir dir;
        QFile f(dir.filePath(s("c.pdf")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        return rodar(s("pdftotext"), {f.fileName(), s("-")});
    };
    // The signature line stands for one note, so its count is the number of notes: the second and
    // third instalments in the first copy.
    EXPECT_EQ(pdfTexto(captura.jobs[0].pdf).count(s("Assinatura do emitente")), 2);
    EXPECT_EQ(pdfTexto(captura.jobs[1].pdf).count(s("Assinatura do emitente")), 0);

    // the preview: no printer, the report shown
    captura.jobs.clear();
    // The recorded jobs and questions are emptied so that the checks below see the preview alone.
    // Both copies are shown, hence two documents.
    perguntas.clear();
    EXPECT_TRUE(iv.Imprimir(n, true, true));
    EXPECT_TRUE(captura.jobs.empty());
    EXPECT_EQ(host.visualizados.size(), 2u);

    // the text receipt goes to the printer chosen in the dialog
    ajustesEstacao({{"impressora", "04"}, {"numero_vias", "1"}, {"imprimir_automaticamente", "true"},
                    {"seleciona_impressora_venda", "true"}, {"seta_impressora_padrao", "true"}, {"outra_impressora", "Balcao"}});
    // The counter keeps adding up over calls and has to start at zero for the single dialog
    // expected here.
    host.dialogosImpressora = 0;
    EXPECT_TRUE(iv.Imprimir(n, false, false));
    EXPECT_EQ(host.dialogosImpressora, 1);
    // The text receipt is collected by the capture inside imp, not by the report engine's capture
    // that held the earlier jobs.
    const auto jobs = imp.captura.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, s("Balcao"));
}

TEST(EtiquetaVenda, ItemsThenServicesAndTheProtocolAsEan13)
{
    const int n = vendaPrazo(s("FEIJAO"));
    // An EAN-13 number runs to thirteen digits, beyond the range of a 32-bit int.
    const qint64 protocolo = CodigoProtocolo(kHoje, 1);
    sql(s("UPDATE vendas1 SET numero_protocolo = :p WHERE numero = :n"), {{s(":p"), protocolo}, {s(":n"), n}});
    PrepararTabelaEtiqueta(conexao(), 1, n);
    QSqlQuery q(conexao());
    // Ordering by pk gives the rows in their stored sequence, which is what the test is about:
    // both products first, then the service.
    ASSERT_TRUE(q.exec(s("SELECT codigo, nome, qtd FROM pg_temp.tmp_1 ORDER BY pk")));
    QStringList linhas;
    while (q.next()) linhas << q.value(0).toString() + s(":") + q.value(1).toString();
    EXPECT_EQ(linhas, (QStringList{s("9401:ARROZ 5KG"), s("9402:FEIJAO"), s("77:ENTREGA")}));
    // the table is this connection's own
    QSqlDatabase outra = qvrtest::openConnection(s("etiqueta_outra"));
    QSqlQuery q2(outra);
    // In PostgreSQL pg_temp stands for the temporary schema of the current session, so the same
    // query finds no table from a second connection and fails.
    EXPECT_FALSE(q2.exec(s("SELECT 1 FROM pg_temp.tmp_1")));

    auto r = MontarEtiquetaVenda(conexao(), 1, n, kAgora);
    ASSERT_TRUE(r);
    const report::Documento d = report::gerar(*r);
    ASSERT_EQ(d.quantidadePaginas(), 1);
    const QStringList textos = d.textos();
    EXPECT_EQ(contar(textos, s("8801 - MARIA SOUZA")), 1);
    EXPECT_EQ(contar(textos, s("Total R$ 300,00")), 1);
    EXPECT_EQ(contar(textos, s("10/03/2026  14:30:05")), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(s("etiqueta.pdf"));
    ASSERT_TRUE(report::exportarPdf(d, pdf));
    // The bars are decoded from the finished PDF and not taken from the model, so a code drawn in
    // an unreadable way would fail here too.
    const QString lido = qvrtest::CodigosNoPdf(pdf, 1, false);
    EXPECT_TRUE(lido.contains(s("EAN-13:%1").arg(protocolo))) << lido.toStdString();

    // printed on the label printer
    report::CapturaImpressao captura;
    ImprimirEtiquetaVenda(conexao(), 1, n, s("Etiquetas"));
    ASSERT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, s("Etiquetas"));
}

// One copy is set, so exactly one PDF has to appear. It lands in the subfolder Padrao of the
// folder given, with no printer named in the settings, and a return value of 0 means success.
TEST(RelatorioVenda, ToolWritesTheReportAsAPdf)
{
    ajustesEstacao({{"impressora", "01"}, {"numero_vias", "1"}, {"imprimir_automaticamente", "true"}});
    const int n = vendaPrazo(s("FEIJAO"));
    QTemporaryDir pasta;
    QString erro;
    EXPECT_EQ(imprimirPelaFerramenta(n, pasta.path(), &erro), 0) << erro.toStdString();
    const QDir dir(pasta.filePath(s("Padrao")));
    const QStringList pdfs = dir.entryList({s("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString texto = rodar(s("pdftotext"), {dir.filePath(pdfs[0]), s("-")});
    EXPECT_TRUE(texto.contains(s("VENDA Nº %1").arg(n))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(s("FEIJAO")));
}
