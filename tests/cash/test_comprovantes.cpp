// The cash vouchers byte for byte against golden files, the drawer kick, and the printer put back
// after every job, a failing one too.
#include "apoio_caixa.h"

#include "cash/comprovantes.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/funcoes_ambiente.h"

#include <QDir>
#include <QFile>

using namespace cashtest;
using namespace UFuncoesCaixa;

namespace {

// The tests build a voucher as a list of byte writes, check its structure on that list, then print
// it through a captured job and compare the joined bytes with a golden file. Impressoras supplies
// the false printers and the capture, and checks the title, the target printer and the return to
// the default after each job. The clock, company and totals are constants, since a changing value
// would break the byte comparison. This constant exists for its initialiser, which registers the
// shared environment before the tests run; GoogleTest owns and deletes the object.
const auto* const kAmbiente_comprovantes = ::testing::AddGlobalTestEnvironment(new Ambiente);


// Resolves the file against the source tree named by the environment variable, so the tests don't
// depend on the directory they are started from.
QString golden(const QString& nome)
{
    return QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/cash/golden/") + nome);
}

// The job as the printer received it equals the golden file (QVR_ATUALIZAR_GOLDEN=1 rewrites it).
void confere(const QString& nome, const QByteArray& dados)
{
    QFile f(golden(nome));
    // In this mode the file is replaced and nothing is compared, so the test passes on whatever
    // was produced; the new files have to be read before they are kept.
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    EXPECT_EQ(f.readAll(), dados) << nome.toStdString();
}

// Replaces the process-wide printer provider for as long as the object lives. The provider is
// handed over as a pointer to a member, so the destructor takes it away before that member is
// destroyed.
struct Impressoras {
    platform::FixedPrinterProvider provedor{{s("Recibo"), s("Balcao")}, s("Recibo")};
    platform::CaptureSink captura;
    Impressoras()
    {
        platform::Printers::setProvider(&provedor);
        funcoes::vImpressoraPadrao = s("Recibo");
    }
    ~Impressoras() { platform::Printers::setProvider(nullptr); }
    // Prints one voucher and returns the bytes captured. With seta on the job must go to Balcao,
    // otherwise to Recibo, and in both cases Recibo has to be current again afterwards.
    QByteArray imprime(const QString& titulo, const Escritas& e, bool seta = false)
    {
        // Drops the jobs of earlier calls, since exactly one is expected below.
        captura.clear();
        EXPECT_TRUE(ImprimirComprovante(titulo, e, seta, s("Balcao")));
        EXPECT_EQ(platform::Printers::current(), s("Recibo"));
        const auto jobs = captura.jobs();
        EXPECT_EQ(jobs.size(), 1u);
        // The expectation above doesn't stop the function, and an ASSERT can't be used where a
        // value is returned, so this keeps jobs[0] from being read when nothing was printed.
        if (jobs.empty()) return {};
        EXPECT_EQ(jobs[0].title, titulo);
        EXPECT_EQ(jobs[0].printer, seta ? s("Balcao") : s("Recibo"));
        return jobs[0].data;
    }
};

// Fixed down to the second, because the time of printing is part of the bytes compared.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(14, 30, 5));
const EmpresaComprovante kEmpresa{s("MERCADO BOA VISTA"), s("Rua das Flores"), s("120"), s("(11) 3333-4444")};

// Column values as the closing vouchers receive them. Changing one means regenerating the closing
// golden files, and outros (7.25) and desconto (3) are also checked as printed text.
TotaisCaixa linhaFechamento()
{
    TotaisCaixa t;
    const std::pair<const char*, const char*> v[] = {
        {"abertura_total", "100"}, {"suprim_total", "30"},   {"sangria_total", "25"},     {"total_devolucao", "12"},
        {"receb_total", "35"},     {"total_venda_prazo", "200"}, {"venda_total", "170"}, {"cartao", "95"},
        {"dinheiro", "1188.5"},    {"ticket", "0"},          {"outros", "7.25"},          {"total_venda_prazo_vista", "370"},
        {"desconto", "3"},         {"juros", "3.5"},         {"total_movimentacao", "193"}, {"fechamento", "1183"},
        {"total_cartao_credito", "10"}, {"total_cartao_debito", "80"}};
    for (auto [c, x] : v) t[s(c)] = R(x);
    return t;
}

}  // namespace

TEST(Comprovantes, OpeningVoucherByPrintModeAndFeed)
{
    Impressoras imp;
    struct Caso {
        const char* arquivo;
        const char* porta;
        int pular;
        QString empresa;
        // Empty means that no print mode is selected and the company name directly follows the
        // reset.
        const char* modo;  // bytes after the reset
    } casos[] = {
        {"abertura_porta01.bin", "01 - Normal", 3, kEmpresa.nomeFantasia, ""},
        {"abertura_porta02.bin", "02 - Compacta", 0, kEmpresa.nomeFantasia, "\x1B\x21\x01"},
        {"abertura_porta03.bin", "03 - Compacta Negrito", 3, kEmpresa.nomeFantasia, "\x1B\x21\x09"},
        // a name over 48 characters is cut, one above U+00FF goes as its low byte
        {"abertura_porta_vazia.bin", "", 0,
         QStringLiteral("SUPERMERCADO E PADARIA ") + QChar(0x0152) + QStringLiteral("STRELA DO ORIENTE LTDA ME FILIAL 2"), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        EmpresaComprovante e = kEmpresa;
        e.nomeFantasia = c.empresa;
        const Escritas w = ComprovanteAbertura({s(c.porta), c.pular}, e, kAgora, 42, kHoje, R("1234.5"), s("Ana Souza"));
        // The checks below read the first two writes, so a shorter voucher has to stop the test
        // here.
        ASSERT_GE(w.size(), 2u);
        EXPECT_EQ(w[0], QByteArray("\x1B\x40", 2));
        // The mode command, ESC ! and one byte, may be the second write only for the compact
        // ports; the normal and the empty port go without it.
        EXPECT_EQ(w[1].startsWith("\x1B\x21"), std::strlen(c.modo) > 0);
        for (const QByteArray& x : w) EXPECT_LE(x.size(), 256);
        // the document ends with the cut and exactly the feed asked for
        int vazias = 0;
        while (vazias < int(w.size()) && w[w.size() - 1 - vazias] == "\r\n") ++vazias;
        // Trailing blank writes are counted from the end. With a feed of 3 the voucher must close
        // with the cut and three line ends after it, and with 0 the cut itself comes last.
        EXPECT_EQ(vazias, c.pular);
        EXPECT_EQ(w[w.size() - 1 - vazias], QByteArray("\x1B\x6D", 2));
        confere(s(c.arquivo), imp.imprime(s("Abertura De Caixa"), w));
    }
    const Escritas w = ComprovanteAbertura({s(""), 0}, {QStringLiteral("X") + QChar(0x0152), {}, {}, {}}, kAgora, 1, kHoje,
                                           R("0"), QString());
    // The name is centred over 48 columns: 23 spaces, two characters, 23 spaces. U+0152 keeps its
    // low byte 0x52, which is the letter R.
    EXPECT_EQ(w[1], QByteArray(23, ' ') + "XR" + QByteArray(23, ' ') + "\r\n");
    EXPECT_EQ(w[2], QByteArray("\r\n"));
}

TEST(Comprovantes, WithdrawalAndSupply)
{
    Impressoras imp;
    ValoresMovimento v;
    // The three amounts add up to the total given, 150 + 1250.40 + 0.01 = 1400.41; the unset
    // positions between them stay at their default.
    v.valores[0] = R("150");
    v.valores[2] = R("1250.4");
    v.valores[4] = R("0.01");
    v.total = R("1400.41");
    v.historico = s("PAGAMENTO DO FORNECEDOR DE GÁS");
    v.codigoConta = s("12");
    v.nomeConta = s("GAS DE COZINHA");
    v.usuario = s("ana");
    const Escritas sangria =
        ComprovanteMovimento({s("01"), 5}, kEmpresa, {s("SANGRIA DE CAIXA"), s("Despesa: ")}, kAgora, v);
    // eight empty lines, then the cut, whatever the feed setting
    ASSERT_GT(sangria.size(), 10u);
    EXPECT_EQ(sangria.back(), QByteArray("\x1B\x6D", 2));
    // Steps back over the eight writes before the cut. The next check finds text right before
    // them, so there are exactly eight, although the setting asks for 5.
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(sangria[sangria.size() - i], QByteArray("\r\n"));
    EXPECT_NE(sangria[sangria.size() - 10], QByteArray("\r\n"));
    confere(s("sangria.bin"), imp.imprime(s("Sangria De Caixa"), sangria, true));

    // The amounts and total change along with the account: positions 0 and 2 become zero, leaving
    // the 0.01 of position 4 as the whole total.
    v.codigoConta = s("7");
    v.nomeConta.clear();  // no account line without both
    v.valores[2] = Currency();
    v.valores[0] = R("0");
    v.total = R("0.01");
    const Escritas suprimento =
        ComprovanteMovimento({s("03"), 0}, kEmpresa, {s("SUPRIMENTO DE CAIXA"), s("Receita: ")}, kAgora, v);
    const QByteArray d = imp.imprime(s("Suprimento De Caixa"), suprimento);
    EXPECT_FALSE(d.contains("Receita"));
    // An amount of zero gets no line of its own.
    EXPECT_FALSE(d.contains("Dinheiro"));
    EXPECT_TRUE(d.contains("Total......: 0,01"));
    confere(s("suprimento.bin"), d);
}

// The caption of the other payments fills a field of 20 characters, colon included. Vale is padded
// with dots, Cartão Presente Loja has 20 letters and loses its last one to the colon, and an empty
// caption falls back to Outros.
TEST(Comprovantes, ClosingAndSimpleClosing)
{
    Impressoras imp;
    const TotaisCaixa l = linhaFechamento();
    struct Caso {
        const char* arquivo;
        QString legenda;
        const char* rotulo;
    } casos[] = {
        {"fechamento.bin", s("Vale"), "Vale...............:"},
        {"fechamento_legenda20.bin", s("Cartão Presente Loja"), "Cartão Presente Loj:"},
        {"fechamento_sem_legenda.bin", QString(), "Outros.............:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QByteArray d = imp.imprime(
            s("Fechamento de Caixa"),
            ComprovanteFechamento({s("02"), 2}, kEmpresa, kAgora, 42, kHoje, l, c.legenda, s("Ana Souza")));
        // The voucher has one byte per character, so the UTF-8 literal is converted to Latin-1
        // first; otherwise the two bytes of an accented letter would never match.
        const QByteArray rotulo = QString::fromUtf8(c.rotulo).toLatin1();
        EXPECT_TRUE(d.contains(rotulo + "                        7,25\r\n"));
        // The detailed closing prints the discount in two places, and both must show the same
        // 3,00.
        EXPECT_EQ(d.count("Desconto...........:                        3,00\r\n"), 2);
        EXPECT_TRUE(d.contains(QStringLiteral("Cartão crédito.....:").toLatin1()));
        confere(s(c.arquivo), d);
    }
    const QByteArray d = imp.imprime(
        s("Fechamento De Caixa"), ComprovanteFechamentoSimples({s("01"), 1}, kEmpresa, kAgora, 42, kHoje, l, R("1.25")));
    // This voucher ends with ESC w and a line end in place of the ESC m cut of the others, and the
    // feed of 1 adds no blank line after it.
    EXPECT_TRUE(d.endsWith(QByteArray("\x1B\x77\r\n", 4)));
    EXPECT_FALSE(d.contains("\x1B\x6D"));
    confere(s("fechamento_simples.bin"), d);
}

TEST(Comprovantes, AFailingJobIsReportedAndThePrinterRestored)
{
    Impressoras imp;
    platform::ScriptedMessageBox caixas;
    imp.captura.failWith(s("sem papel"));
    // Asks for the other printer, so the job fails while Balcao is selected and Recibo has to be
    // put back on the error path.
    EXPECT_FALSE(ImprimirComprovante(s("Abertura De Caixa"), {LinhaComprovante(s("x"))}, true, s("Balcao")));
    EXPECT_EQ(platform::Printers::current(), s("Recibo"));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Error);
    EXPECT_TRUE(caixas.last().text.contains(s("sem papel")));
}

TEST(Gaveta, FourWritesUnlessTheStationHasNoDrawer)
{
    Impressoras imp;
    const Escritas w = BytesGaveta();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], QByteArray("\x1B\x40", 2));
    EXPECT_EQ(w[1], QByteArray("\x1B\x70", 2));
    EXPECT_EQ(w[2], QByteArray("\x1B\x76\x52", 3));
    // The length is given because the command contains a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(w[3], QByteArray("\x1B\x70\x00\x40\xF0", 5));
    funcoes::ExecuteSQL(s("DELETE FROM parametros_caixa"), conexao());
    struct Caso {
        const char* gaveta;  // nullptr: null
        // Only an explicit N keeps the drawer shut; an empty or null setting counts as having one.
        bool chuta;
    } casos[] = {{"N", false}, {"S", true}, {"", true}, {nullptr, true}};
    for (const Caso& c : casos) {
        funcoes::ExecuteSQL(s("DELETE FROM parametros_caixa"), conexao());
        // The settings send the station's jobs to Balcao, and the kick has to follow them. The
        // null case binds a typed null string so that the column really receives NULL.
        funcoes::ExecuteSQL(s("INSERT INTO parametros_caixa (estacao, possui_gaveta, seta_impressora_padrao, "
                              "outra_impressora) VALUES (1, :g, TRUE, 'Balcao')"),
                            {{s(":g"), c.gaveta ? QVariant(s(c.gaveta)) : QVariant(QMetaType(QMetaType::QString))}},
                            conexao());
        imp.captura.clear();
        AbrirGavetaCaixa(conexao());
        const auto jobs = imp.captura.jobs();
        ASSERT_EQ(jobs.size(), c.chuta ? 1u : 0u);
        if (c.chuta) {
            // The four writes arrive as a single job, joined in order: 2 + 2 + 3 + 5 = 12 bytes.
            EXPECT_EQ(jobs[0].data, QByteArray("\x1B\x40\x1B\x70\x1B\x76\x52\x1B\x70\x00\x40\xF0", 12));
            EXPECT_EQ(jobs[0].title, s("Abrir gaveta de caixa"));
            EXPECT_EQ(jobs[0].printer, s("Balcao"));
        }
        EXPECT_EQ(platform::Printers::current(), s("Recibo"));
    }
    // Removes the station's settings so that later tests don't inherit the redirected printer.
    funcoes::ExecuteSQL(s("DELETE FROM parametros_caixa"), conexao());
}
