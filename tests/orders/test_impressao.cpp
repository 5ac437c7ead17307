// The budget and conditional slips byte for byte against golden files, the copies and the printer
// chosen per job, and a wide figure printed whole; the A4 pages read back from their PDFs, and the
// budget's e-mail as the SMTP stand-in received it, with its PDF.
#include "cash/apoio_email.h"
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/budgets/manutencao_orcamento.h"
#include "orders/budgets/relatorio_orcamento.h"
#include "orders/budgets/impressao_orcamento.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "orders/conditional/impressao_condicional.h"
#include "orders/service/impressao_os.h"
#include "orders/service/impressao_otica.h"
#include "orders/service/visitas_os.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "platform/report/saida.h"
#include "shell/email/enviaemail.h"
#include "shell/email/frm_enviar_email.h"
#include "shell/funcoes_ambiente.h"
#include "support/imprime_qstring.h"
#include "support/leitura_pdf.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace teste_impressao {

using namespace qvrtest::orders;

// Golden files are found under the source tree named by QVR_SOURCE_DIR, so the tests can run from
// a build directory. With the variable unset the folder is empty and the path is taken relative to
// the working directory.
QString arquivoGolden(const QString& nome)
{
    return QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/orders/golden/") + nome);
}

// The job equals the golden file (QVR_ATUALIZAR_GOLDEN=1 rewrites it).
void confereGolden(const QString& nome, const QByteArray& dados)
{
    QFile f(arquivoGolden(nome));
    // In rewrite mode the helper returns before any comparison, so a golden check then passes
    // whatever bytes were produced. A run that proves something is one with this variable unset or
    // set to another value.
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return;
    }
    // The file is opened without QIODevice::Text, so the carriage returns and escape bytes of a
    // slip are compared exactly as stored. A failed ASSERT here leaves this helper but not the
    // test that called it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    EXPECT_EQ(f.readAll(), dados) << nome.toStdString();
}

// Each text is found after the one before it.
void confereEmOrdem(const QString& t, const QStringList& ordem)
{
    // The search position carries over from one text to the next, which is what turns a set of
    // "contains" checks into a check of order. The ASSERT stops at the first text not found and
    // prints the whole page.
    qsizetype desde = 0;
    for (const QString& e : ordem) {
        const qsizetype i = t.indexOf(e, desde);
        ASSERT_GE(i, 0) << e.toStdString() << "\n" << t.toStdString();
        // The next search starts one character after the start of this match, not after its end. A
        // text listed twice therefore has to occur twice, as with the two REF-ACUCAR rows, while
        // overlapping texts are accepted: "AB" then "B" both match in "AB".
        desde = i + 1;
    }
}

// Base fixture of the slip and page tests. It resets the database, installs two fake printers and
// sets the budget's printing parameters. The captured jobs and the message boxes are members, so
// each test starts with empty ones; neither is handed to the print classes, the tests just read
// them afterwards.
class Impressao : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, not once per test. ImpressaoA4 and ImpressaoOtica
    // inherit it, so it runs again for each of those suites and must bear being repeated in one
    // process.
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        PrepararBase();
        // The provider is registered by address and lives inside the fixture object. TearDown has
        // to put nullptr back before the object goes, otherwise the printer list would point at a
        // destroyed member.
        platform::Printers::setProvider(&provedor);
        // The default is "Recibo" while the parameters below name "Balcao". The two differ on
        // purpose of the checks: a job on Balcao shows that the configured printer was chosen, and
        // the current printer still being Recibo shows that the default was put back.
        funcoes::vImpressoraPadrao = QStringLiteral("Recibo");
        // The columns are added with IF NOT EXISTS, so running this before each test is harmless.
        // The ALTER goes through comoAdministrador, unlike the plain data statements, which use
        // Executar.
        qvrtest::comoAdministrador(
            QStringLiteral("ALTER TABLE parametros_orcamento ADD COLUMN IF NOT EXISTS impressora VARCHAR(30), ADD COLUMN IF "
                           "NOT EXISTS outra_impressora VARCHAR(200), ADD COLUMN IF NOT EXISTS porta VARCHAR(25), ADD COLUMN "
                           "IF NOT EXISTS numero_vias INTEGER, ADD COLUMN IF NOT EXISTS numero_linhas_pular INTEGER, ADD "
                           "COLUMN IF NOT EXISTS mensagem1 VARCHAR(48)"),
            Banco());
        // The UPDATE has no WHERE and changes existing rows only, so parametros_orcamento must
        // already hold a row for the station. parametros_nota is emptied first, which leaves
        // exactly one store heading, that of station 1.
        Executar(QStringLiteral(
            "UPDATE parametros_orcamento SET impressora = '04 - Generico', outra_impressora = 'Balcao', porta = "
            "'02 - Compacta', numero_vias = 2, numero_linhas_pular = 2, mensagem1 = 'VOLTE SEMPRE';"
            "DELETE FROM parametros_nota; INSERT INTO parametros_nota (estacao, emitente_nomefantasia, emitente_logradouro, "
            "emitente_numero, emitente_telefone) VALUES (1, 'LOJA BOA', 'RUA A', '10', '(11) 5555-0000')"));
    }
    void TearDown() override { platform::Printers::setProvider(nullptr); }

    // Builds a budget the way the program does: it fills station 1's working tables, then has
    // Lancar turn them into a stored budget, and returns the number given. It can be called more
    // than once in a test, because it empties the working tables and orcamentos1 each time.
    int orcamento(bool servicos)
    {
        using namespace orders::orcamentos;
        const auto t = TabelasOrcamento(1);
        // An empty answer from CriarTabelas counts as success. EXPECT is used here because a
        // function that returns a value cannot use the ASSERT macros, so on a failure the steps
        // below still run.
        EXPECT_TRUE(t.CriarTabelas(Banco()).isEmpty());
        t.Limpar(Banco());
        // The customer's name is longer than a slip line, to exercise the cut. The cash total is
        // the sum of the two products, 6172.50 + 5 = 6177.50; the 30 of the optional service is
        // not in it. The instalment total of 6300 is a round figure of its own, not a sum of
        // lines.
        Executar(QStringLiteral("INSERT INTO %1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                                "total_vista, total_prazo, lancado, qtd_dias_validade_precos) VALUES (0, 1, "
                                "'ANA MARIA DE SOUZA CARVALHO E SILVA DOS SANTOS PEREIRA', 1, 'JOAO', 6177.50, 6300, 'N', 0)")
                     .arg(t.Nome(kCabecalho)));
        // 1234.5 units at 5 give 6172.50. The quantity is chosen to overflow its column on the
        // slip and to need a thousands separator on the A4 page, where it reads 1.234,50.
        Executar(QStringLiteral("INSERT INTO %1 (codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista) "
                                "VALUES (101, 'CAFE TORRADO E MOIDO EXTRA FORTE 500G', 'UN', 1234.5, 5, 6172.50), (102, "
                                "'ACUCAR', 'KG', 1, 5, 5)")
                     .arg(t.Nome(kItens)));
        if (servicos)
            Executar(QStringLiteral("INSERT INTO %1 (codigo_servico, nome_servico, qtd, valor_un, valor_total) VALUES (1, "
                                    "'INSTALACAO', 1, 30, 30)")
                         .arg(t.Nome(kServicos)));
        // The same number whatever ran before, for the golden slips.
        Executar(QStringLiteral("DELETE FROM orcamentos1; SELECT setval(pg_get_serial_sequence('orcamentos1', 'numero'), 56)"));
        // The session's date is the fixed kHojeOrders, not the day of the run. The golden slips
        // would otherwise change from one day to the next.
        orders::orcamentos::SessaoOrcamento s;
        s.estacao = 1;
        s.hoje = kHojeOrders;
        const auto r = Lancar(Banco(), s, ConfigOrcamento::Ler(Banco(), 1));
        // If launching fails the message is shown with the failure, but the number is returned all
        // the same, so the caller's own checks will usually fail after this one.
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        return r.numero;
    }

    // Two printers are installed and "Recibo" is the default. "Balcao" has to be in the list as
    // well, since it is the one the parameters choose.
    platform::FixedPrinterProvider provedor{{QStringLiteral("Recibo"), QStringLiteral("Balcao")}, QStringLiteral("Recibo")};
    platform::CaptureSink captura;
    platform::ScriptedMessageBox caixas;
};

TEST_F(Impressao, SlipDoOrcamentoComESemServicosEmDuasVias)
{
    for (bool servicos : {true, false}) {
        const int n = orcamento(servicos);
        // The captured jobs add up over the test, so they are cleared before each print; without
        // this the second round would count four jobs instead of two.
        captura.clear();
        orders::orcamentos::ImpressoraOrcamento impressora(Banco(), 1);
        ASSERT_TRUE(impressora.Executar(n)) << n << caixas.last().text.toStdString();
        const auto jobs = captura.jobs();
        // Two jobs come from numero_vias = 2 in SetUp: each copy is a job of its own. This is an
        // ASSERT because the lines below index both entries.
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_EQ(jobs[0].data, jobs[1].data);
        EXPECT_EQ(jobs[0].printer, QStringLiteral("Balcao"));
        // The print switches to Balcao for the job and must switch back. A current printer left
        // changed would send later prints of the program to the wrong device.
        EXPECT_EQ(platform::Printers::current(), QStringLiteral("Recibo"));
        const QString texto = QString::fromLatin1(jobs[0].data);
        // The quantity wider than its column prints whole; the long name is cut at column 48.
        EXPECT_TRUE(texto.contains(QStringLiteral("CAFE TORRADO E MOIDO EXTRA FORTE 1234,5      5,00"))) << texto.toStdString();
        // "Cliente: 1 - " takes 13 characters, which leaves 35 of the 48 for the name: ANA MARIA
        // DE SOUZA CARVALHO E SILVA is exactly 35, and the rest is dropped rather than wrapped.
        EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: 1 - ANA MARIA DE SOUZA CARVALHO E SILVA\r\n")));
        // Comparing against the flag checks both directions at once: the services heading must be
        // there with services and must be absent without them.
        EXPECT_EQ(texto.contains(QStringLiteral("Servicos")), servicos);
        // One golden file per form is enough, and the first copy stands for both, since the copies
        // were found equal above.
        confereGolden(servicos ? QStringLiteral("orcamento_servicos.bin") : QStringLiteral("orcamento.bin"), jobs[0].data);
    }
}

TEST_F(Impressao, SemImpressoraDeTextoNadaSaiEORetornoEVerdadeiro)
{
    const int n = orcamento(true);
    // Neither setting yields a text slip: the first says not to print, the second names a model
    // for which no job is expected. In both cases the question is still asked and the result is
    // true.
    for (const char* via : {"00 - Não Imprimir Recibo", "02 - Bematech MP20MI"}) {
        Executar(QStringLiteral("UPDATE parametros_orcamento SET impressora = '%1'").arg(QString::fromUtf8(via)));
        captura.clear();
        caixas.clear();
        EXPECT_TRUE(orders::orcamentos::ImpressoraOrcamento(Banco(), 1).Executar(n));
        EXPECT_TRUE(captura.jobs().empty()) << via;
        EXPECT_EQ(caixas.count(), 1) << via;  // the question alone
    }
    // Declining the question also returns true. A caller can read false as "the print was wanted
    // and could not be done", not as "nothing was printed".
    caixas.answer(false);
    EXPECT_TRUE(orders::orcamentos::ImpressoraOrcamento(Banco(), 1).Executar(n));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Imprimir orçamento?"));
}

// A station that never chose a printer: "Sim" to the question is told where to choose one, for
// the budget and for the conditional alike; nothing is printed and the print is not reported done.
TEST_F(Impressao, NenhumaImpressoraEscolhidaDizOQueDefinir)
{
    const int n = orcamento(false);
    // The \r is the line break inside the message, and %1 is the name of the parameters tab, the
    // one part in which the budget's and the conditional's warnings differ.
    const QString aviso = QStringLiteral(
        "Nenhuma impressora definida para imprimir nesta estação!\rEscolha a \"Impressora De Recibos\" na aba \"%1\" dos "
        "parâmetros (01 - Padrão Windows, 03 - Outra Impressora ou 04 - Generico).");
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE parametros_condicional ADD COLUMN IF NOT EXISTS impressora "
                                              "VARCHAR(30), ADD COLUMN IF NOT EXISTS numero_vias INTEGER"),
                               Banco());
    // The row for station 1 is recreated without a printer, so the conditional starts in the same
    // undecided state as a station whose parameters were saved but whose printer was not picked.
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional "
                            "(estacao, numero_vias) VALUES (1, 1)"));
    // The values are spliced into the SQL as literals, which is why NULL stands without quotes and
    // the others carry their own. A null, an empty text, a blank text and a printer's name that is
    // not one of the numbered options must all be treated as no choice made.
    for (const char* valor : {"NULL", "''", "'  '", "'Balcao'"}) {
        Executar(QStringLiteral("UPDATE parametros_orcamento SET impressora = %1; UPDATE parametros_condicional SET "
                                "impressora = %1")
                     .arg(QString::fromLatin1(valor)));
        captura.clear();
        caixas.clear();
        caixas.answer(true);
        EXPECT_FALSE(orders::orcamentos::ImpressoraOrcamento(Banco(), 1).Executar(n)) << valor;
        // Two boxes are expected, the question and then the warning. The count is asserted first
        // because the next line indexes the first box.
        ASSERT_EQ(caixas.count(), 2) << valor;
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Imprimir orçamento?"));
        EXPECT_EQ(caixas.last().text, aviso.arg(QStringLiteral("Orçamentos"))) << valor;
        // The boxes are not cleared between the two prints, so the checks from here on look at the
        // last box alone.
        caixas.answer(true);
        // This test stores no conditional number 1. What must be told is the missing printer, not
        // anything about the number.
        EXPECT_FALSE(orders::condicionais::ImpressoraCondicional(Banco(), 1).Executar(1)) << valor;
        EXPECT_EQ(caixas.last().text, aviso.arg(QStringLiteral("Condicional"))) << valor;
        EXPECT_TRUE(captura.jobs().empty()) << valor;
    }
}

// The budget's print asks and tells through the interlocutor handed to it: the fixture's boxes see
// nothing, and the interlocutor's answers decide what is printed.
TEST_F(Impressao, OrcamentoPerguntaPeloInterlocutor)
{
    const int n = orcamento(false);
    caixas.clear();
    const QString imprimir = QStringLiteral("pergunta:Imprimir orçamento?");
    // One row of the table: the printer setting, the answers queued, whether to e-mail, the budget
    // asked for, the expected result, everything said in order, and the number of jobs.
    struct Caso {
        const char* impressora;
        std::vector<bool> respostas;
        bool email;
        int numero;
        bool esperado;
        QStringList falas;
        size_t copias;
    };
    // The rows cover a No, a Yes with two copies, a Yes without a usable printer, and an e-mail of
    // a budget that does not exist. The last has no queued answers, because the failure must come
    // before any question. Each expected line starts with its kind: pergunta, alerta or erro.
    const Caso casos[] = {
        {"04 - Generico", {false}, false, n, true, {imprimir}, 0},
        {"04 - Generico", {true}, false, n, true, {imprimir}, 2},
        {"Balcao", {true}, false, n, false,
         {imprimir, QStringLiteral("alerta:Nenhuma impressora definida para imprimir nesta estação!\rEscolha a \"Impressora "
                                   "De Recibos\" na aba \"Orçamentos\" dos parâmetros (01 - Padrão Windows, 03 - Outra "
                                   "Impressora ou 04 - Generico).")},
         0},
        {"04 - Generico", {}, true, 999, false,
         {QStringLiteral("erro:Erro ao enviar email, tente novamente!\rErro: Orçamento nº 999 não encontrado.")}, 0},
    };
    for (const Caso& c : casos) {
        Executar(QStringLiteral("UPDATE parametros_orcamento SET impressora = '%1'").arg(QString::fromUtf8(c.impressora)));
        captura.clear();
        // The interlocutor is new for each row, so neither answers nor lines spoken leak into the
        // next. It is declared before the printer object that is given a reference to it, and so
        // is destroyed after it.
        platform::InterlocutorRoteiro quem;
        for (const bool sim : c.respostas) quem.responder(sim);
        orders::orcamentos::ImpressoraOrcamento impressora(Banco(), 1);
        impressora.usarInterlocutor(quem);
        EXPECT_EQ(impressora.Executar(c.numero, c.email), c.esperado) << c.impressora;
        // The whole conversation is compared, not just its last line, so an extra question or a
        // message repeated would fail as well.
        EXPECT_EQ(Falas(quem), c.falas) << c.impressora;
        EXPECT_EQ(captura.jobs().size(), c.copias) << c.impressora;
    }
    // The fixture's message boxes were cleared before the loop and must still be empty: with an
    // interlocutor set, no row may fall back to a box.
    EXPECT_EQ(caixas.count(), 0);
}

TEST_F(Impressao, SlipDoCondicional)
{
    using namespace orders::condicionais;
    // The slip's data is filled by hand and passed straight to SlipCondicional, so this test
    // checks the layout alone, without reading a conditional from the database or sending a job.
    DadosSlipCondicional d;
    d.numero = 7;
    d.emissao = kHojeOrders;
    d.tipo = 1;
    d.codigoCliente = QStringLiteral("1");
    d.nomeCliente = QStringLiteral("ANA");
    d.codigoVendedor = QStringLiteral("1");
    d.nomeVendedor = QStringLiteral("JOAO");
    d.endereco = QStringLiteral("RUA B, 20");
    // The total is 60 cents above the single line's 12345.00, so the stored total and the sum of
    // the lines can be told apart in the golden file.
    d.total = Currency::fromString(QStringLiteral("12345.60"));
    // The code has 14 digits and the description is long, to reach both cuts. On paper 13 digits,
    // " - " and 32 letters of the name make 13 + 3 + 32 = 48 characters.
    d.itens.push_back({QStringLiteral("12345678901234"), QStringLiteral("VESTIDO LONGO ESTAMPADO FLORAL TAMANHO G"),
                       Decimal::fromString(QStringLiteral("1234.5")), Currency::fromInt(10),
                       Currency::fromString(QStringLiteral("12345.00"))});
    ConfigSlipCondicional cfg;
    // This port setting leads to 09 as the fifth byte of the job. The workshop slip, with "02 -
    // Compacta", has 01 in that place.
    cfg.porta = QStringLiteral("03 - Compacta Negrito");
    cfg.mensagem3 = QStringLiteral("OBRIGADO");
    UFuncoesCaixa::EmpresaComprovante empresa{QStringLiteral("LOJA BOA"), QStringLiteral("RUA A"), QStringLiteral("10"),
                                              QString()};
    QByteArray dados;
    // The slip comes as a series of writes; they are joined in order because the golden file holds
    // the whole stream. The hour is passed in, so the printed time does not depend on the clock.
    for (const QByteArray& w : SlipCondicional(d, cfg, empresa, QDateTime(kHojeOrders, QTime(9, 5, 7)))) dados += w;
    const QString texto = QString::fromLatin1(dados);
    EXPECT_TRUE(dados.startsWith(QByteArray("\x1B\x40\x1B\x21\x09", 5)));
    EXPECT_TRUE(texto.contains(QStringLiteral("1234567890123 - VESTIDO LONGO ESTAMPADO FLORAL T\r\n")));
    // COMODATO is the title printed for tipo 1. Its 8 letters are centred in 48 columns, hence (48
    // - 8) / 2 = 20 blanks before it.
    EXPECT_TRUE(texto.contains(QStringLiteral("                    COMODATO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Qtd Total De Pecas:                   1234,5\r\n")));
    confereGolden(QStringLiteral("condicional.bin"), dados);
}

// The workshop order's slip as the printer receives it: one job to the named printer, no cut,
// the defect in lines of 48, against its golden file.
void ordemDeOficina()
{
    // Detail tables are emptied before os1, and the order is then created anew, so the function
    // can be called at the start of a test or once per case of a loop. It also replaces all of
    // parametros_os, which discards any settings made for it earlier. The defect text is 6 times 9
    // characters, 54 in all, so that it has to wrap.
    Executar(QStringLiteral(
        "DELETE FROM osmec; DELETE FROM os_anexos; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1;"
        "DELETE FROM parametros_os; INSERT INTO parametros_os (estacao, impressora, outra_impressora, porta, numero_linhas_pular, "
        "qtd_dias_validade_precos, mensagem1) VALUES (1, '04 - Generico', 'Balcao', '02 - Compacta', 2, 7, 'OBRIGADO');"
        "UPDATE clientes SET endereco = 'RUA B', numero = '25', bairro = 'CENTRO', telefone = '1955550000', nome_cidade = "
        "'CAMPINAS' WHERE codigo = 1;"
        "INSERT INTO os1 (numero, emissao, codigo_cliente, nome_cliente, descricao_defeito, euipamentos_cliente, total_vista, "
        "total_prazo, dinheiro, cartao) VALUES (41, '2026-03-10', 1, 'ANA', repeat('NAO LIGA ', 6), 'FONTE', 150, 160, 20, 0);"
        "INSERT INTO os2 (numero, codigo_produto, nome_produto, qtd, valor_un_prazo) VALUES (41, 101, 'CAFE', 2, 5);"
        "INSERT INTO os3 (numero, codigo_servico, nome_servico, valor_servico) VALUES (41, 1, 'INSTALACAO', 30)"));
}

TEST_F(Impressao, SlipDaOrdemDeServicoDaOficina)
{
    ordemDeOficina();
    // The answers are used in the order queued. The second one must be a No, as a Yes would ask
    // for the same slip to be printed again.
    caixas.answer(true);   // print?
    caixas.answer(false);  // again?
    orders::servico::ImpressoraOs impressora(Banco(), 1);
    EXPECT_TRUE(impressora.Imprimir(41)) << caixas.last().text.toStdString();
    const auto jobs = captura.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Balcao"));
    EXPECT_EQ(platform::Printers::current(), QStringLiteral("Recibo"));
    EXPECT_TRUE(jobs[0].data.startsWith(QByteArray("\x1B\x40\x1B\x21\x01", 5)));
    EXPECT_FALSE(jobs[0].data.contains("\x1B\x6D")) << "a cut";
    const QString t = QString::fromLatin1(jobs[0].data);
    // Five times "NAO LIGA " plus "NAO" is 5 x 9 + 3 = 48 characters, a full line. The blank at
    // the break is dropped, and the remaining LIGA is padded with 44 blanks to fill the second
    // line.
    EXPECT_TRUE(t.contains(QStringLiteral("NAO LIGA NAO LIGA NAO LIGA NAO LIGA NAO LIGA NAO\r\nLIGA") + QString(44, QLatin1Char(' ')) +
                           QStringLiteral("\r\n")))
        << t.toStdString();
    confereGolden(QStringLiteral("os_oficina.bin"), jobs[0].data);
    // The order is taken away again so that later tests which reset the customers and products do
    // not meet rows that mention them.
    Executar(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"));
}

// The budget of the slips with instalment prices on its lines and the A4 page chosen.
class ImpressaoA4 : public Impressao {
protected:
    // Takes the budget of the slip tests and turns the station to the A4 page. The changes are
    // made after the launch, straight on the stored rows, because the working tables were filled
    // without instalment prices.
    int orcamentoA4(bool servicos = true)
    {
        const int n = orcamento(servicos);
        // The lines become 1234.5 x 5.10 = 6295.95 and 5.10, which add up to 6301.05, while the
        // stored instalment total stays 6300. The gap lets the tests see which of the two figures
        // each place on the page uses. perguntar_imprimir_preco_vista brings in the second
        // question that imprimirA4 answers.
        Executar(QStringLiteral("UPDATE orcamentos2 SET valor_un_prazo = 5.10, valor_total_prazo = ROUND(qtd * 5.10, 2); "
                                "UPDATE parametros_orcamento SET impressora = '01 - Padrão Windows', numero_vias = 1, "
                                "mensagem1 = 'VOLTE SEMPRE', perguntar_imprimir_preco_vista = TRUE; UPDATE clientes SET "
                                "email = 'ana@example.com', pessoa = 'F', cpf = '123.456.789-09' WHERE codigo = 1"));
        return n;
    }
    // The page printed to a file by the options window's answer, read back.
    QString imprimirA4(int n, bool vista)
    {
        // Stands in for the window where the user picks the output and answers with a file. It is
        // not passed to the printer object, so it has to be alive while Executar runs;
        // opcoesMostradas then proves that it was consulted once.
        report::HostSaidaRoteiro host;
        host.destino = report::Destino::Arquivo;
        host.arquivo = pasta.filePath(QStringLiteral("a4.pdf"));
        // Removing the earlier file means that a print which wrote nothing cannot be mistaken for
        // a good one by reading an old PDF.
        QFile::remove(host.arquivo);
        caixas.clear();
        caixas.answer(true);   // Imprimir orçamento?
        caixas.answer(vista);  // Imprimir valor a vista?
        orders::orcamentos::ImpressoraOrcamento impressora(Banco(), 1);
        // The clock is replaced so that the "Impresso em" line has a known value, 09:05 on the
        // tests' date.
        impressora.agora = [] { return QDateTime(kHojeOrders, QTime(9, 5)); };
        EXPECT_TRUE(impressora.Executar(n)) << caixas.last().text.toStdString();
        EXPECT_EQ(host.opcoesMostradas, 1);
        QFile f(host.arquivo);
        // If the file cannot be opened the failure is recorded and the text comes back empty. The
        // callers assert that the text is not empty, which stops them from reporting a long row of
        // missing words.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return qvrtest::TextoDoPdf(f.readAll());
    }
    // The workshop order 41's full page printed to a file (printed, not the summary, not again), read back.
    QString folhaDaOficina()
    {
        // Same scheme as for the budget, with three questions instead of two. The clock is not
        // replaced here, so the tests that use this text must not check the time of printing.
        report::HostSaidaRoteiro host;
        host.destino = report::Destino::Arquivo;
        host.arquivo = pasta.filePath(QStringLiteral("os.pdf"));
        QFile::remove(host.arquivo);
        caixas.clear();
        caixas.answer(true);   // print?
        caixas.answer(false);  // the summary? No: the full page
        caixas.answer(false);  // again?
        orders::servico::ImpressoraOs impressora(Banco(), 1);
        EXPECT_TRUE(impressora.Imprimir(41)) << caixas.last().text.toStdString();
        QFile f(host.arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return qvrtest::TextoDoPdf(f.readAll());
    }
    // A loan of three products, one without a group, one of them at two prices, printed on the page.
    QString paginaCondicional(bool porGrupo);
    // A temporary folder for each test, deleted with the fixture. The PDFs are written here and
    // read back before the test ends.
    QTemporaryDir pasta;
};

TEST_F(ImpressaoA4, FolhaComValoresAVistaEAPrazo)
{
    const int n = orcamentoA4();
    const QString t = imprimirA4(n, true);
    ASSERT_FALSE(t.isEmpty());
    // The second box must be the question about cash prices. This confirms that the second queued
    // answer went to that question and not to some other one.
    EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Imprimir valor a vista?"));
    // The texts are looked for anywhere on the page, not in order. The difference comes from the
    // stored totals, 6300.00 - 6177.50 = 122.50; taken from the sums of the lines it would be
    // 6301.05 - 6177.50 = 123.55.
    for (const char* esperado :
         {"LOJA BOA", "Impresso em: terça-feira, 10 de março de 2026 às 09:05", "N° Orçamento", "Informações do cliente",
          "1 - ANA MARIA DE SOUZA CARVALHO E SILVA DOS SANTOS PEREIRA - CPF.: 123.456.789-09", "Vendedor", "1 - JOAO",
          "Produtos", "P. UN Prazo", "P. UN Vista", "P. Total Prazo", "P. Total Vista", "CAFE TORRADO E MOIDO EXTRA FORTE 500G",
          "1.234,50", "6.295,95", "6.172,50",
          // the sums of the lines' totals, the services' sum and the stored totals with their difference
          "Valor total prazo", "R$ 6.301,05", "Valor total vista", "R$ 6.177,50", "INSTALACAO", "R$ 30,00",
          "Valor Total Prazo:", "R$ 6.300,00", "Valor Total Vista :", "Diferença:", "R$ 122,50",
          "Validade deste Orçamento é de 15 dias após a emissão", "VOLTE SEMPRE"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Observações")));  // no notes: no band
}

TEST_F(ImpressaoA4, SemValoresAVistaSoOsAPrazo)
{
    const int n = orcamentoA4();
    // A note is added here so that the notes band has something to show; the test above checks
    // that it is left out when there is none.
    Executar(QStringLiteral("UPDATE orcamentos1 SET obs2 = 'ENTREGA EM 5 DIAS'"));
    const QString t = imprimirA4(n, false);
    ASSERT_FALSE(t.isEmpty());
    // Hiding the cash prices must take away captions and amounts alike. The search is case
    // sensitive, so the products' caption and the final total's caption, which differ only in
    // capitals, are both listed.
    for (const char* ausente : {"P. UN Vista", "P. Total Vista", "Valor total vista", "Valor Total Vista", "6.172,50", "6.177,50"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(ausente))) << ausente;
    for (const char* presente : {"P. Total Prazo", "R$ 6.301,05", "Valor Total Prazo:", "Observações", "ENTREGA EM 5 DIAS"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(presente))) << presente;
}

TEST_F(ImpressaoA4, UmNomeLongoDaDuasLinhasATodaBandaDeProdutos)
{
    const int n = orcamentoA4(false);
    // The report is built anew at each call, so the height reflects the names in the database at
    // that moment. The band is measured on the report itself, with no PDF made.
    const auto altura = [&] {
        auto r = orders::orcamentos::MontarRelatorioOrcamento(Banco(), n, {});
        return r->banda(QStringLiteral("DBProdutos"))->altura;
    };
    const double curta = altura();
    // RPAD makes the name exactly 51 characters long. Only product 102 is changed, yet the height
    // compared belongs to the band shared by all product rows.
    Executar(QStringLiteral("UPDATE orcamentos2 SET nome_produto = RPAD('ACUCAR CRISTAL', 51, '.') WHERE codigo_produto = 102"));
    EXPECT_GT(altura(), curta * 1.5);
    // An unknown number gives a null report rather than an empty one, so a caller has to test for
    // it before use.
    EXPECT_EQ(orders::orcamentos::MontarRelatorioOrcamento(Banco(), 999, {}), nullptr);
}

// Replaces the real sending with a list of the numbers asked for, so the test can tell whether the
// list screen's rule let a budget through without any mail being built.
class RegistroEnvio : public orders::orcamentos::ImpressaoOrcamento {
public:
    void Enviar(int numero) override { enviados.push_back(numero); }
    std::vector<int> enviados;
};

TEST_F(ImpressaoA4, EmailSoDeOrcamentoFinalizado)
{
    RegistroEnvio r;
    orders::orcamentos::LinhaManutencaoOrcamento l;
    l.numero = 57;
    l.lancado = QStringLiteral("N");
    // A line whose lancado is "N" is refused with a message, and the result is false. The line is
    // made by hand, so no stored budget 57 is needed.
    EXPECT_FALSE(orders::orcamentos::EnviarDaLista(&l, r));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível enviar orçamento, não foi finalizado!"));
    l.lancado = QStringLiteral("S");
    EXPECT_TRUE(orders::orcamentos::EnviarDaLista(&l, r));
    // The list must hold exactly one number. This also shows that the refused call above did not
    // reach Enviar.
    EXPECT_EQ(r.enviados, std::vector<int>{57});
}

TEST_F(ImpressaoA4, EmailChegaAoServidorComOPdf)
{
    const int n = orcamentoA4();
    auto servidor = cashtest::servidorEmail(Banco());
    const QString arquivo = orders::orcamentos::ArquivoPdfOrcamento(n);
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/Orçamento%1.pdf").arg(n)));
    QString destinatario, assunto;
    // The timer is set before Executar because the e-mail window holds up the call while it is
    // open. The function runs once the event loop turns, reads the fields as they were prefilled
    // and presses send. The ASSERT inside it leaves the function, not the test.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(FrmEnviarEmail, nullptr);
        destinatario = FrmEnviarEmail->email_destinatario->text();
        assunto = FrmEnviarEmail->assunto->text();
        FrmEnviarEmail->enviar->click();
    });
    // One answer is enough: on the e-mail path the "Imprimir orçamento?" question is not asked,
    // just the one about cash prices.
    caixas.answer(true);  // Imprimir valor a vista?
    orders::orcamentos::ImpressoraOrcamento impressora(Banco(), 1);
    ASSERT_TRUE(impressora.Executar(n, true)) << caixas.last().text.toStdString();
    // Sending goes on after Executar has returned, so the test waits for it, with a limit, before
    // looking at what the server received.
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    EXPECT_EQ(destinatario, QStringLiteral("ana@example.com"));
    EXPECT_EQ(assunto, QStringLiteral("Orçamento  nº %1").arg(n));
    EXPECT_TRUE(QFile::exists(arquivo));
    // Exactly one message must have arrived; the ASSERT guards the indexing that follows.
    ASSERT_EQ(servidor->messages().size(), 1u);
    const auto m = servidor->messages()[0];
    EXPECT_EQ(m.rcptTo, std::vector<std::string>{"ana@example.com"});
    const QByteArray subject = QByteArray::fromStdString(qvrtest::headerOf(m.data, "Subject"));
    ASSERT_TRUE(subject.startsWith("=?UTF-8?B?"));
    // The subject is not plain ASCII and travels as one base64 encoded word. The prefix =?UTF-8?B?
    // is 10 characters and the closing ?= is 2, hence mid(10, size - 12). For "Orçamento  nº 57"
    // that is 18 bytes, 24 base64 characters and 36 in the header.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(subject.mid(10, subject.size() - 12))),
              QStringLiteral("Orçamento  nº %1").arg(n));
    EXPECT_NE(m.data.find("Content-Disposition: attachment"), std::string::npos);
    const std::string pdf = qvrtest::partOf(m.data, "application/pdf");
    ASSERT_FALSE(pdf.empty());
    // The attachment itself is read back, not the file on disk, so this shows that the PDF
    // survived the mail encoding.
    const QString t = qvrtest::TextoDoPdf(QByteArray::fromStdString(pdf));
    EXPECT_TRUE(t.contains(QStringLiteral("CAFE TORRADO E MOIDO EXTRA FORTE 500G"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("R$ 6.177,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("MERCADO BOA VISTA")));
}

QString ImpressaoA4::paginaCondicional(bool porGrupo)
{
    // Loan 7 has one line of product 101 and three of 102: 2 and 1 units at 5, and 1 unit at 6.
    // The cash lines add up to 6172.50 + 10 + 6 + 5 = 6193.50, the stored total. The instalment
    // lines add up to 6317.35, but 6400.00 is stored, so the page shows which one it prints.
    // Product 102 has group 0, meaning none.
    Executar(QStringLiteral(
        "DELETE FROM condicional2; DELETE FROM condicional1; INSERT INTO condicional1 (numero, emissao, codigo_cliente, "
        "nome_cliente, codigo_vendedor, nome_vendedor, total, total_prazo, lancado, tipo, obs1) VALUES (7, '2026-03-10', 1, "
        "'ANA', 1, 'JOAO', 6193.50, 6400.00, 'S', 1, 'PROVADOR 2'); INSERT INTO condicional2 (numero, codigo_produto, "
        "nome_produto, un, valor_un, qtd, valor_total, valor_un_prazo, valor_total_prazo) VALUES (7, 101, 'CAFE TORRADO', "
        "'UN', 5, 1234.5, 6172.50, 5.10, 6295.95), (7, 102, 'ACUCAR', 'KG', 5, 2, 10, 5.10, 10.20), (7, 102, 'ACUCAR', "
        "'KG', 6, 1, 6, 6.10, 6.10), (7, 102, 'ACUCAR', 'KG', 5, 1, 5, 5.10, 5.10); UPDATE produtos SET codigo_grupo = "
        "3, grupo = 'MERCEARIA', referencia1 = 'REF-CAFE' WHERE codigo = 101; UPDATE produtos SET codigo_grupo = 0, "
        "referencia1 = 'REF-ACUCAR' WHERE codigo = 102; UPDATE clientes SET endereco = 'RUA B', numero = '20', bairro = "
        "'CENTRO', nome_cidade = 'CAMPINAS', nome_estado = 'SP', telefone = '(19) 3333-0000' WHERE codigo = 1; INSERT "
        "INTO parametros_condicional (estacao) VALUES (1) ON CONFLICT (estacao) DO NOTHING; UPDATE parametros_condicional "
        "SET impressora = '03 - Outra Impressora', numero_vias = 1, mensagem1 = 'OBRIGADO PELA PREFERENCIA', "
        "impressao_por_categoria = %1 WHERE estacao = 1")
                 .arg(porGrupo ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    report::HostSaidaRoteiro host;
    host.destino = report::Destino::Arquivo;
    host.arquivo = pasta.filePath(QStringLiteral("condicional.pdf"));
    QFile::remove(host.arquivo);
    caixas.clear();
    caixas.answer(true);  // Imprimir Condicional?
    // The second question appears with the "03 - Outra Impressora" setting; a Yes takes the page
    // instead of the text slip, and the page goes to the file chosen by the host.
    caixas.answer(true);  // Deseja imprimir na Jato de Tinta/Laser?
    orders::condicionais::ImpressoraCondicional impressora(Banco(), 1);
    impressora.agora = [] { return QDateTime(kHojeOrders, QTime(9, 5, 7)); };
    EXPECT_TRUE(impressora.Executar(7)) << caixas.last().text.toStdString();
    EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Deseja imprimir na Jato de Tinta/Laser?"));
    QFile f(host.arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return qvrtest::TextoDoPdf(f.readAll());
}

TEST_F(ImpressaoA4, CondicionalNaFolha)
{
    // The reader lays two blanks out as one: compared with the blanks joined.
    const QString t = paginaCondicional(false).simplified();
    ASSERT_FALSE(t.isEmpty());
    // TOTAL À PRAZO is the stored 6.400,00, not the 6.317,35 of the lines. The pieces are 1234.5 +
    // 2 + 1 + 1 = 1238.5, printed as 1239 in the number of items.
    for (const char* esperado :
         {"LOJA BOA", "Numero:7", "Data:10/03/2026", "Hora:09:05:07", "Emissão:10/03/2026", "1 - ANA", "1 - JOAO",
          "RUA B nº: 20 Bairro: CENTRO - CAMPINAS - SP", "(19) 3333-0000", "Obs1:PROVADOR 2", "COMODATO", "Vlr. Un Vista",
          "Total à Prazo", "CAFE TORRADO", "1.234,50", "6.172,50", "6.295,95", "OBRIGADO PELA PREFERENCIA", "TOTAL À VISTA",
          "6.193,50", "TOTAL À PRAZO", "6.400,00", "Quantidade de Itens: 1239"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(ImpressaoA4, CondicionalPorGrupoDeProduto)
{
    const QString t = paginaCondicional(true);
    ASSERT_FALSE(t.isEmpty());
    // One row per product and price, groups by name with their sums, then the whole conditional's.
    const QStringList ordem{QStringLiteral("Relação de produtos da maleta N° 7"), QStringLiteral("CAMPINAS - SP"),
                            QStringLiteral("MERCEARIA"),          QStringLiteral("REF-CAFE"),
                            QStringLiteral("R$ 6.172,50"),        QStringLiteral("Sem Grupo"),
                            QStringLiteral("REF-ACUCAR"),         QStringLiteral("REF-ACUCAR"),
                            QStringLiteral("Totalizador grupo:"), QStringLiteral("Totalizador geral:")};
    // REF-ACUCAR is listed twice, so two rows are needed after "Sem Grupo": one for each price of
    // the product. The group with a name comes before the products without one.
    confereEmOrdem(t, ordem);
    // Returns the rest of the line from the given text on, with runs of blanks joined so that
    // column spacing does not matter. A text not found gives an empty string, which then fails the
    // comparison and shows what was expected.
    const auto linhaCom = [&](const QString& inicio, qsizetype de) {
        const qsizetype i = t.indexOf(inicio, de);
        return i < 0 ? QString() : t.mid(i, t.indexOf(QLatin1Char('\n'), i) - i).simplified();
    };
    // "Totalizador grupo:" is printed once per group. Starting the search here skips the total of
    // MERCEARIA and reaches the one of the products without a group.
    const qsizetype semGrupo = t.indexOf(QStringLiteral("Sem Grupo"));
    // The two lines at price 5 are merged into one row, 2 + 1 = 3 units and 10 + 5 = 15.00. The
    // unit at 6 stays in a row of its own.
    EXPECT_EQ(linhaCom(QStringLiteral("REF-ACUCAR"), semGrupo), QStringLiteral("REF-ACUCAR ACUCAR 3,00 15,00"));
    EXPECT_EQ(linhaCom(QStringLiteral("Totalizador grupo:"), 0), QStringLiteral("Totalizador grupo: 1.234,50 R$ 6.172,50"));
    // 3 + 1 = 4 units and 15 + 6 = 21.00, so the group's sum takes in both price rows.
    EXPECT_EQ(linhaCom(QStringLiteral("Totalizador grupo:"), semGrupo), QStringLiteral("Totalizador grupo: 4,00 R$ 21,00"));
    // Both groups together: 1234.5 + 4 = 1238.5 units and 6172.50 + 21 = 6193.50, which agrees
    // with the total stored on the conditional. Here the quantity keeps its decimals.
    EXPECT_EQ(linhaCom(QStringLiteral("Totalizador geral:"), 0), QStringLiteral("Totalizador geral: 1.238,50 R$ 6.193,50"));
}

// The workshop order's full page read back: its totals in money format, not bare numbers.
TEST_F(ImpressaoA4, FolhaDaOrdemDeServicoDaOficina)
{
    ordemDeOficina();
    // The total is changed to 1234.5 because it needs both a thousands separator and a second
    // decimal; the 150 of the common order would not show a missing format.
    Executar(QStringLiteral("UPDATE parametros_os SET impressora = '01 - Padrão Windows'; UPDATE os1 SET total_vista = 1234.5"));
    const QString t = folhaDaOficina();
    confereEmOrdem(t, {QStringLiteral("Ordem Serviço"), QStringLiteral("41"), QStringLiteral("1 - ANA"), QStringLiteral("CAFE"),
                       QStringLiteral("INSTALACAO"), QStringLiteral("30,00"), QStringLiteral("Total a Vista: 1.234,50"),
                       QStringLiteral("Total a Prazo: 160,00")});
    Executar(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"));
}

// The vehicle's band and the advance on the page: the order's own plate, km and model print
// whether the vehicle is in the registry or was only typed on the order; the registry adds the
// rest ("Combustível" written whole); an order without a vehicle has no band; the money left
// beforehand is printed under the totals only when there is some.
TEST_F(ImpressaoA4, FolhaDaOficinaComVeiculoEAdiantamento)
{
    struct Caso {
        const char* os1;      // what the order holds
        const char* veiculo;  // the registry's row, or ""
        QStringList tem, naoTem;
    };
    // In the first case the vehicle is only typed, code 0, and the fuel caption is expected even
    // without a value. In the second the registry says GOL and the order GOL 1.0: the order's
    // model must print, with the make and fuel from the registry. The advances are 50 + 0 = 50,00
    // and 20 + 12.5 = 32,50; with 0 + 0 the caption must be missing.
    const Caso casos[] = {
        {"placa_veiculo = 'ABC1D23', km = 45000, modelo = 'GOL 1.0', codigo_veiculo = 0, dinheiro = 50, cartao = 0", "",
         {QStringLiteral("Placa"), QStringLiteral("ABC1D23"), QStringLiteral("GOL 1.0"), QStringLiteral("Combustível"),
          QStringLiteral("Adiantamento: 50,00")},
         {}},
        {"placa_veiculo = 'ABC1D23', km = 45000, modelo = 'GOL 1.0', codigo_veiculo = 9, dinheiro = 20, cartao = 12.5",
         "INSERT INTO veiculos (codigo, placa, km, modelo, marca, combustivel) VALUES (9, 'ABC1D23', 40000, 'GOL', 'VW', 'GASOLINA')",
         {QStringLiteral("ABC1D23"), QStringLiteral("GOL 1.0"), QStringLiteral("VW"), QStringLiteral("Combustível"),
          QStringLiteral("GASOLINA"), QStringLiteral("Adiantamento: 32,50")},
         {}},
        {"placa_veiculo = NULL, km = NULL, modelo = NULL, codigo_veiculo = 0, dinheiro = 0, cartao = 0", "", {},
         {QStringLiteral("Placa"), QStringLiteral("Adiantamento")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.os1);
        // The order is rebuilt for every case, so no vehicle or payment is carried over from the
        // case before. It must come before the UPDATE, since it also resets parametros_os.
        ordemDeOficina();
        Executar(QStringLiteral("DELETE FROM veiculos; UPDATE parametros_os SET impressora = '01 - Padrão Windows', incluir_mecanico = 'S'; "
                                "UPDATE os1 SET ") +
                 QLatin1String(c.os1));
        // An empty string means that the case has no vehicle in the registry, and no statement is
        // run.
        if (*c.veiculo) Executar(QString::fromUtf8(c.veiculo));
        const QString t = folhaDaOficina();
        for (const QString& x : c.tem) EXPECT_TRUE(t.contains(x)) << x.toStdString() << "\n" << t.toStdString();
        for (const QString& x : c.naoTem) EXPECT_FALSE(t.contains(x)) << x.toStdString() << "\n" << t.toStdString();
    }
    Executar(QStringLiteral("DELETE FROM veiculos; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"));
}

// The technician's caption and value are printed only when the order names one (by code or by
// name): an order without one shows neither "Mecânico:" nor its empty " - ".
TEST_F(ImpressaoA4, FolhaDaOficinaSoMostraOMecanicoQueHa)
{
    struct Caso {
        const char* valores;  // codigo_mecanico, nome_mecanico
        bool mostra;
        const char* valor;
    };
    // No technician can mean a null name or a blank one, and both must hide the caption. The cast
    // is needed because PostgreSQL takes a bare NULL in the inner SELECT as text, which it will
    // not assign to an integer column.
    const Caso casos[] = {{"NULL::integer, NULL", false, ""},
                          {"NULL::integer, '  '", false, ""},
                          {"7, 'PEDRO'", true, "7 - PEDRO"},
                          {"NULL::integer, 'PEDRO'", true, "PEDRO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valores);
        ordemDeOficina();
        // Both columns are set from one SELECT, so each case can supply its pair of values as a
        // single piece of SQL.
        Executar(QStringLiteral("UPDATE parametros_os SET impressora = '01 - Padrão Windows'; UPDATE os1 SET "
                                "(codigo_mecanico, nome_mecanico) = (SELECT %1)")
                     .arg(QLatin1String(c.valores)));
        const QString t = folhaDaOficina();
        EXPECT_EQ(t.contains(QStringLiteral("Mecânico:")), c.mostra) << t.toStdString();
        if (c.mostra) {
            // The value has to come after its caption and before the products, which ties it to
            // the technician's place on the page and not to some other spot where the name might
            // occur.
            confereEmOrdem(t, {QStringLiteral("Mecânico:"), QString::fromUtf8(c.valor), QStringLiteral("Produtos")});
        } else {
            // nothing between the customer block and the products but the customer's lines
            static const QRegularExpression traco(QStringLiteral("(^|\\n)\\s*-\\s*(\\n|$)"));
            // The pattern finds a line made of nothing but a hyphen, which is what an empty code
            // and an empty name joined by " - " would leave on the page.
            EXPECT_FALSE(t.contains(traco)) << t.toStdString();
        }
    }
    Executar(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"));
}

// The visit sheet read back from its PDF: store, title, seller, day and hour, the customer's
// address and telephone, the visit's number and last purchase, the signature line.
TEST_F(ImpressaoA4, FichaDeVisitaNaFolha)
{
    // ficha_visita is emptied first, so the sheet stored below is the one row in the table, and a
    // number far from its own is sure not to exist.
    Executar(QStringLiteral("DELETE FROM ficha_visita; UPDATE clientes SET endereco = 'RUA DAS FLORES', numero = '120', bairro = "
                            "'CENTRO', nome_cidade = 'CAMPINAS', telefone = '(19) 3333-4444', fantasia = 'ANA MODAS' WHERE codigo = 1"));
    orders::servico::Visita v;
    v.codigoCliente = 1;
    v.nomeCliente = QStringLiteral("ANA");
    v.codigoVendedor = 1;
    v.nomeVendedor = QStringLiteral("JOAO");
    v.dataChamada = kHojeOrders;
    v.horaChamada = QTime(14, 30);
    v.ultimaCompra = QDate(2026, 2, 1);
    // The number is given by the database and returned; a value of zero or less counts as failure.
    // It is asserted because the sheet is then printed by that number.
    const int n = orders::servico::GravarVisita(Banco(), v);
    ASSERT_GT(n, 0);
    report::HostSaidaRoteiro host;
    host.destino = report::Destino::Arquivo;
    host.arquivo = pasta.filePath(QStringLiteral("visita.pdf"));
    ASSERT_TRUE(orders::servico::ImprimirFichaVisita(Banco(), n)) << caixas.last().text.toStdString();
    QFile f(host.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString t = qvrtest::TextoDoPdf(f.readAll());
    // Each caption is followed by its value in the list, so a value printed under the wrong
    // caption breaks the order. The dates are expected as day, month and year, and the hour
    // without seconds.
    confereEmOrdem(t, {QStringLiteral("LOJA BOA"), QStringLiteral("FICHA DE VISITA"), QStringLiteral("Vendedor:"), QStringLiteral("JOAO"),
                             QStringLiteral("Data Chamada:"), QStringLiteral("10/03/2026"), QStringLiteral("Hora Chamada:"),
                             QStringLiteral("14:30"), QStringLiteral("Cliente:"), QStringLiteral("ANA - 1"),
                             QStringLiteral("Nome Fantasia:"), QStringLiteral("ANA MODAS"), QStringLiteral("Endereço:"),
                             QStringLiteral("RUA DAS FLORES"), QStringLiteral("Número:"), QStringLiteral("120"),
                             QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("(19) 3333-4444"),
                             QStringLiteral("Número Visita:"), QString::number(n), QStringLiteral("Ultima Compra:"),
                             QStringLiteral("01/02/2026"), QStringLiteral("ASSINATURA")});
    caixas.clear();
    // A number that was not stored returns false and tells the user to select a saved visit. The
    // boxes are cleared first, so the message read is the one from this call.
    EXPECT_FALSE(orders::servico::ImprimirFichaVisita(Banco(), n + 100));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Selecione uma visita gravada para imprimir."));
}

// An optical order with a dependant, products on lines 1 and 3 and measures with decimals.
class ImpressaoOtica : public ImpressaoA4 {
protected:
    void SetUp() override
    {
        // The optical orders are removed before the base SetUp and again before the base TearDown,
        // so the base class prepares the database with none of them in the way.
        Executar(QStringLiteral("DELETE FROM os"));
        ImpressaoA4::SetUp();
        Executar(QStringLiteral(
            "DELETE FROM parametros_os; INSERT INTO parametros_os (estacao, impressora, outra_impressora, porta, "
            "numero_linhas_pular) VALUES (1, '04 - Generico', 'Balcao', '03 - Compacta Negrito', 5);"
            "INSERT INTO os (codigo, emissao, prometido, codigo_cliente, nome_cliente, endereco, numero, cidade, telefone, "
            "estado, celular_1, numero_nota, valor_nota, longe_od, longe_oe, perto_od, perto_oe, eixo_longe_od, eixo_longe_oe, "
            "eixo_perto_od, eixo_perto_oe, longe_dp, perto_dp, longe_cilindrico_od, longe_cilindrico_oe, perto_cilindrico_od, "
            "perto_cilindrico_oe, altura_od, altura_oe, adicao, ponte, ponte_aro, aro_vertical, aro_horizontal, "
            "diagonal_maior, diagonal_inversa, descentralizacao, id_tipo_lente, codigo_vendedor, nome_vendedor, "
            "nome_dependente1, produtos, codigo_produtos, qtd1, valor1, produtos3, codigo_produtos3, qtd3, valor3, "
            "nome_laboratorio) VALUES (7, '2026-03-10', '2026-03-17', 1, 'ANA', 'RUA B', 25, 'CAMPINAS', '1955550000', 'SP', "
            "'19999990000', 321, 30.75, '+1.50', '+1.25', '+2.50', '+2.25', '90', '85', '90', '85', '62', '60', -0.25, -0.5, 0, "
            "-0.75, 12.50, 12, 2, 18, 20.5, 40, 52, 55.5, 54, 2, 1, 1, 'JOAO', 'LIA', 'ARMACAO ACETATO', 101, 1, 10.50, "
            "'LENTE MULTIFOCAL', 102, 2, 20.25, 'LABORATORIO OTICO DE PRECISAO DA CIDADE DE CAMPINAS')"));
    }
    void TearDown() override
    {
        Executar(QStringLiteral("DELETE FROM os"));
        ImpressaoA4::TearDown();
    }
    // Hands out a new printer object for each call, with the clock fixed at 09:05:07, so the
    // slip's hour is the same on every run.
    orders::servico::ImpressoraOtica impressora()
    {
        orders::servico::ImpressoraOtica i(Banco(), 1);
        i.agora = [] { return QDateTime(kHojeOrders, QTime(9, 5, 7)); };
        return i;
    }
};

TEST_F(ImpressaoOtica, SlipNegritoComDependenteLinhasUmETresEMedidasCurtas)
{
    caixas.answer(false);  // A4? No: the text printer of the station
    ASSERT_TRUE(impressora().Imprimir(7)) << caixas.last().text.toStdString();
    const auto jobs = captura.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Balcao"));
    EXPECT_EQ(platform::Printers::current(), QStringLiteral("Recibo"));
    const QByteArray& b = jobs[0].data;
    // The five opening bytes end in 09 for this port, and a rule of 46 hyphens follows at once,
    // two short of the 48 columns of the other lines.
    EXPECT_TRUE(b.startsWith(QByteArray("\x1B\x40\x1B\x21\x09", 5) + QByteArray(46, '-') + "\r\n")) << b.left(60).toHex().toStdString();
    EXPECT_FALSE(b.contains("\x1B\x6D")) << "a cut";
    const QString t = QString::fromLatin1(b);
    const auto contem = [&](const QString& x) { EXPECT_TRUE(t.contains(x)) << x.toStdString() << "\n" << t.toStdString(); };
    // A product line without a product still takes a full line of 48 blanks, so the six product
    // lines keep their height on the paper.
    const QString branca = QString(48, QLatin1Char(' ')) + QStringLiteral("\r\n");
    contem(QStringLiteral("Data: 10/03/2026") + QString(18, QLatin1Char(' ')) + QStringLiteral("Hora: 09:05:07\r\n"));
    contem(QStringLiteral("Dependente: LIA") + QString(33, QLatin1Char(' ')) + QStringLiteral("\r\n"));
    // The cylinder takes 9 characters aligned to the right: "CIL:-0,25" fills them, while
    // "CIL:0,00" further down gets a blank in front. The numbers keep two decimals here, unlike
    // the heights below.
    contem(QStringLiteral("Od ESF:+1.50CIL:-0,25  Eixo:90    Dp.62    \r\n"));
    contem(QStringLiteral("Oe ESF:+1.25CIL:-0,50  Eixo:85   \r\n"));
    contem(QStringLiteral("Od ESF:+2.50 CIL:0,00  Eixo:90    Dp.60    \r\n"));
    contem(QStringLiteral("Produtos:") + QString(39, QLatin1Char(' ')) + QStringLiteral("\r\nARMACAO ACETATO") + QString(33, QLatin1Char(' ')) +
           QStringLiteral("\r\n") + branca + QStringLiteral("LENTE MULTIFOCAL") + QString(32, QLatin1Char(' ')) + QStringLiteral("\r\n") +
           branca + branca + branca);
    // 12,50 prints 12,5 and 12,00 prints 12, each whole
    contem(QStringLiteral("Od ALT:12,5   Adicao:2      Tipo lente:SIMPLES         \r\nOe ALT:12 \r\n"));
    contem(QStringLiteral("Ponte:18       Vert: 40     D.Maior:55,5\r\n"));
    contem(QStringLiteral("Nota  n 321      Valor R$30,75    \r\n"));
    // the laboratory's name from its 40th character on the next line, then 3 + 5 blank lines
    EXPECT_TRUE(t.endsWith(QStringLiteral("Codigo/Laboratorio: /LABORATORIO OTICO DE PRECIS\r\nDE CAMPINAS") +
                           QString(37, QLatin1Char(' ')) + QStringLiteral("\r\n") + QStringLiteral("\r\n").repeated(8)))
        << t.right(200).toStdString();
    confereGolden(QStringLiteral("otica.bin"), b);
}

TEST_F(ImpressaoOtica, PortaNormalSoIniciaEOutraImpressoraNaoImprime)
{
    Executar(QStringLiteral("UPDATE parametros_os SET porta = '01 - Normal'"));
    caixas.answer(false);
    ASSERT_TRUE(impressora().Imprimir(7));
    ASSERT_EQ(captura.jobs().size(), 1u);
    // With the normal port the two opening bytes are followed directly by the rule, so no mode
    // bytes are sent as with the other two ports.
    EXPECT_TRUE(captura.jobs()[0].data.startsWith(QByteArray("\x1B\x40", 2) + QByteArray(46, '-')));
    captura.clear();
    Executar(QStringLiteral("UPDATE parametros_os SET impressora = '01 - Padrão Windows'"));
    caixas.answer(false);
    // With A4 refused and the Windows printer set in the parameters, there is no text printer to
    // take the slip: the result is false and no job appears.
    EXPECT_FALSE(impressora().Imprimir(7));
    EXPECT_TRUE(captura.jobs().empty());
    caixas.answer(false);
    EXPECT_FALSE(impressora().Imprimir(99));  // no such order: told, nothing printed
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("nº 99"))) << caixas.last().text.toStdString();
    EXPECT_TRUE(captura.jobs().empty());
}

TEST_F(ImpressaoOtica, FolhaA4ComDependenteSemObservacaoELinhasUmETres)
{
    report::HostSaidaRoteiro host;
    host.destino = report::Destino::Arquivo;
    host.arquivo = pasta.filePath(QStringLiteral("otica.pdf"));
    caixas.answer(true);  // A4
    ASSERT_TRUE(impressora().Imprimir(7)) << caixas.last().text.toStdString();
    // The A4 page goes through the report's output, so the text printer's capture must stay empty.
    EXPECT_TRUE(captura.jobs().empty());
    QFile f(host.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString t = qvrtest::TextoDoPdf(f.readAll());
    ASSERT_FALSE(t.isEmpty());
    // The order has no note of its own; the notes section appears because of the dependant, as
    // "ÓCULOS PARA: LIA". Both products follow with their own prices before the total of 30,75.
    const QStringList ordem{QStringLiteral("LOJA BOA"), QStringLiteral("Ordem Serviço"), QStringLiteral("Impresso em:"),
                            QStringLiteral("Vendedor"), QStringLiteral("1 - JOAO"), QStringLiteral("1 - ANA"),
                            QStringLiteral("ESF."), QStringLiteral("+1.50"), QStringLiteral("-0,25"),
                            QStringLiteral("12,5"), QStringLiteral("Informações Adicionais"), QStringLiteral("1 - SIMPLES"),
                            QStringLiteral("Informações de Montagem"), QStringLiteral("55,5"), QStringLiteral("Observações"),
                            QStringLiteral("ÓCULOS PARA: LIA"), QStringLiteral("P.Total Prazo"), QStringLiteral("ARMACAO ACETATO"),
                            QStringLiteral("10,50"), QStringLiteral("LENTE MULTIFOCAL"), QStringLiteral("20,25"),
                            QStringLiteral("Valor Total"), QStringLiteral("R$ 30,75")};
    confereEmOrdem(t, ordem);
    EXPECT_TRUE(t.contains(QStringLiteral("10 de março de 2026 às 09:05"))) << t.toStdString();

    // Rebuilds the report from the database at each call and copies the name and visibility of
    // each band, because the report is gone when the function returns. The null date is passed as
    // no test here looks at the printing time of these reports.
    const auto bandas = [&] {
        QMap<QString, bool> v;
        auto r = orders::servico::MontarRelatorioOtica(Banco(), orders::servico::LerOtica(Banco(), 7), QDateTime());
        for (const auto& b : r->bandas()) v.insert(b->nome, b->visivel);
        return v;
    };
    auto v = bandas();
    EXPECT_TRUE(v.value(QStringLiteral("BProdutos1")));
    // The default of true makes a band that is missing from the report fail this check; with the
    // usual false, a renamed band would pass as hidden. The EXPECT_TRUE checks need no such
    // default.
    EXPECT_FALSE(v.value(QStringLiteral("BProdutos2"), true));
    EXPECT_TRUE(v.value(QStringLiteral("BProdutos3")));
    for (const char* n : {"BProdutos4", "BProdutos5", "BProdutos6"}) EXPECT_FALSE(v.value(QString::fromLatin1(n), true)) << n;
    EXPECT_TRUE(v.value(QStringLiteral("BObs")));
    // With neither a dependant nor a note the notes band must disappear. The next step sets a note
    // alone, so each of the two is shown to be enough by itself.
    Executar(QStringLiteral("UPDATE os SET nome_dependente1 = NULL"));
    EXPECT_FALSE(bandas().value(QStringLiteral("BObs"), true));
    Executar(QStringLiteral("UPDATE os SET obs = 'ARMACAO DO CLIENTE'"));
    EXPECT_TRUE(bandas().value(QStringLiteral("BObs")));
}

// With no screen the print routines ask and tell through the interlocutor given: the conditional's,
// the workshop order's, the optical order's and the visit sheet's; a No prints nothing.
TEST_F(ImpressaoOtica, SemTelaAsImpressoesPerguntamPeloInterlocutor)
{
    // This replaces the optical test's row in parametros_os with the workshop's own, still a text
    // printer on Balcao, so both kinds of order can print in the cases below.
    ordemDeOficina();
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional "
                            "(estacao, impressora, outra_impressora, numero_vias) VALUES (1, '04 - Generico', 'Balcao', 1)"));
    // Sums up a case as the result and the number of jobs so far. The count is not reset between
    // cases: it goes to 1 with the workshop order and to 2 with the optical one, so moving or
    // adding a case that prints changes the numbers expected after it.
    const auto trabalhos = [&](bool feito) {
        return (feito ? QStringLiteral("sim ") : QStringLiteral("não ")) + QString::number(captura.jobs().size());
    };
    using orders::servico::ImpressoraOs;
    ConferirCasos({
        {"condicional, Não", {false}, [&](platform::Interlocutor& q) {
             orders::condicionais::ImpressoraCondicional i(Banco(), 1);
             i.usarInterlocutor(q);
             // A No to the conditional's question still gives true, as with the budget.
             return trabalhos(i.Executar(1));
         }, QStringLiteral("sim 0"), {QStringLiteral("pergunta:Imprimir Condicional?")}},
        {"condicional que não existe", {true}, [&](platform::Interlocutor& q) {
             orders::condicionais::ImpressoraCondicional i(Banco(), 1);
             i.usarInterlocutor(q);
             // For the conditional the question comes first and the search for the number
             // afterwards, so the user is asked even when the number does not exist.
             return trabalhos(i.Executar(999));
         }, QStringLiteral("não 0"),
         {QStringLiteral("pergunta:Imprimir Condicional?"),
          QStringLiteral("erro:Erro ao imprimir, vá em manutenção de condicional e faça a impressão!\rErro: Condicional nº 999 não "
                         "encontrado.")}},
        {"condicional sem impressora", {true}, [&](platform::Interlocutor& q) {
             Executar(QStringLiteral("UPDATE parametros_condicional SET impressora = NULL"));
             orders::condicionais::ImpressoraCondicional i(Banco(), 1);
             i.usarInterlocutor(q);
             const bool feito = i.Executar(1);
             // The printer is put back inside the case, and before the result is made up, so the
             // parameters are whole again for anything that follows.
             Executar(QStringLiteral("UPDATE parametros_condicional SET impressora = '04 - Generico'"));
             return trabalhos(feito);
         }, QStringLiteral("não 0"),
         {QStringLiteral("pergunta:Imprimir Condicional?"),
          QStringLiteral("alerta:Nenhuma impressora definida para imprimir nesta estação!\rEscolha a \"Impressora De Recibos\" na aba "
                         "\"Condicional\" dos parâmetros (01 - Padrão Windows, 03 - Outra Impressora ou 04 - Generico).")}},
        {"ordem de serviço que não existe", {}, [&](platform::Interlocutor& q) {
             ImpressoraOs i(Banco(), 1);
             i.usarInterlocutor(q);
             // The workshop order is looked up before any question, the reverse of the
             // conditional: no answer is queued and none is asked for.
             return trabalhos(i.Imprimir(999));
         }, QStringLiteral("não 0"), {QStringLiteral("alerta:Ordem de serviço não foi localizada, verifique!")}},
        {"ordem de serviço, Não", {false}, [&](platform::Interlocutor& q) {
             ImpressoraOs i(Banco(), 1);
             i.usarInterlocutor(q);
             // Here a No gives false, unlike the conditional and the budget, so the results of
             // these print classes do not mean the same thing when the user declines.
             return trabalhos(i.Imprimir(41));
         }, QStringLiteral("não 0"), {QStringLiteral("pergunta:Imprimir ordem de serviço?")}},
        {"ordem de serviço, Sim e não de novo", {true, false}, [&](platform::Interlocutor& q) {
             ImpressoraOs i(Banco(), 1);
             i.usarInterlocutor(q);
             return trabalhos(i.Imprimir(41));
         }, QStringLiteral("sim 1"),
         {QStringLiteral("pergunta:Imprimir ordem de serviço?"), QStringLiteral("pergunta:Deseja imprimir novamente?")}},
        {"ótica no comprovante", {false}, [&](platform::Interlocutor& q) {
             auto i = impressora();
             i.usarInterlocutor(q);
             // The optical order has a single question, about A4; a No is not a refusal to print
             // but the choice of the text slip, which is why a job is added.
             return trabalhos(i.Imprimir(7));
         }, QStringLiteral("sim 2"), {QStringLiteral("pergunta:Deseja imprimir em padrão A4?")}},
        {"ótica que não existe", {}, [&](platform::Interlocutor& q) {
             auto i = impressora();
             i.usarInterlocutor(q);
             return trabalhos(i.Imprimir(999));
         }, QStringLiteral("não 2"),
         {QStringLiteral("erro:Ocorreu um erro no momento de imprimir. Erro: Ordem de serviço nº 999 não foi localizada, verifique!")}},
        {"ficha de visita que não existe", {}, [&](platform::Interlocutor& q) {
             // The visit sheet is a plain function and takes the interlocutor as an argument,
             // where the print classes receive it through usarInterlocutor.
             return trabalhos(orders::servico::ImprimirFichaVisita(Banco(), 999999, q));
         }, QStringLiteral("não 2"), {QStringLiteral("alerta:Selecione uma visita gravada para imprimir.")}},
    });
    Executar(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"));
}

}  // namespace teste_impressao
