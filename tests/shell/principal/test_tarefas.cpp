// The main window's background work: the NFC-e probe's thread, the fiscal-device label,
// the daily export, the backup of the close path, the customer card and the SNGPC password form.
#include "apoio.h"
#include "support/imprime_qstring.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/tarefas/tarefas.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/principal/ui/frmsenhasngpc.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTableView>
#include <QSqlRecord>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace shell;

// The first run is held inside consulta by a condition variable, so the second Iniciar is certain
// to find a run still going: it returns false and starts nothing, which is why the call count ends
// at 1. The second half swaps in a query that throws and expects the exception back as an ordinary
// status text.
TEST(Tarefas, SondaNFCeNumaThreadSemSobreporEComErroComoTexto)
{
    // The query lambda keeps references to the mutex, the condition variable and the counter
    // below, and those are destroyed before s because they are declared after it. Aguardar
    // therefore has to return before this scope ends.
    TSondaNFCe s;
    std::mutex m;
    std::condition_variable cv;
    bool solta = false;
    // Atomic because the probe's thread increments it while this thread may be reading it.
    std::atomic<int> chamadas{0};
    s.consulta = [&] {
        ++chamadas;
        std::unique_lock<std::mutex> l(m);
        // The predicate covers both orders of events: if solta is already true when the thread
        // gets here, the wait returns at once, so a notification sent earlier is not missed.
        cv.wait(l, [&] { return solta; });
        return QStringLiteral("NFCe em operação!");
    };
    EXPECT_TRUE(s.Iniciar());
    EXPECT_FALSE(s.Iniciar());  // the first still runs
    {
        // The inner block releases the mutex before notify_all, so the woken thread can take it
        // straight away. solta is written under the same mutex that the predicate is read under.
        std::lock_guard<std::mutex> l(m);
        solta = true;
    }
    cv.notify_all();
    // Joins up with the run before its results are read; without this wait, Mensagem could still
    // hold the text from before the answer.
    s.Aguardar();
    EXPECT_EQ(chamadas.load(), 1);
    EXPECT_EQ(s.Mensagem(), QStringLiteral("NFCe em operação!"));

    // The query is replaced after Aguardar, when no thread is still executing the old one. The
    // return type is spelled out because a body that only throws would be deduced as void. The
    // probe has to catch the exception itself, since one that escapes a std::thread ends the
    // process.
    s.consulta = []() -> QString { throw std::runtime_error("rede fora"); };
    EXPECT_TRUE(s.Iniciar());
    s.Aguardar();
    EXPECT_EQ(s.Mensagem(), QStringLiteral("NFCe sem comunicação! Erro: rede fora"));

    // The clock's normalised copy never replaces a newer answer.
    s.TrocarMensagem(QStringLiteral("outra"), QStringLiteral("x"));
    // "outra" is not the message held at this moment, so the exchange finds no match and drops
    // "x".
    EXPECT_EQ(s.Mensagem(), QStringLiteral("NFCe sem comunicação! Erro: rede fora"));
}

// Passo is one clock tick: it takes a flag and a message for SAT, the same pair for NFC-e, and the
// label's width in pixels. It leaves the text to show in legenda, the unrotated text in dica and
// the chosen device's flag in ativo. The messages are passed by reference and come back
// normalised.
TEST(Tarefas, RotuloFiscalTomaAMensagemERolaSoQuandoNaoCabe)
{
    RotuloStatusFiscal r;
    QString sat, nfce = QStringLiteral("NFCe em\r\n operação!");
    // The line break is dropped and two spaces go in front, giving 19 characters. The limit is 217
    // / 5 = 43, so the text fits. The second tick gets the normalised text back and must leave it
    // alone; adding the two spaces again would make the message grow with the ticks.
    r.Passo(false, sat, true, nfce, 217);
    EXPECT_EQ(nfce, QStringLiteral("  NFCe em operação!"));  // stored back
    EXPECT_EQ(r.legenda, nfce);
    EXPECT_TRUE(r.ativo);
    r.Passo(false, sat, true, nfce, 217);
    EXPECT_EQ(r.legenda, QStringLiteral("  NFCe em operação!"));  // short: stands still

    // With its two leading spaces this message has 70 characters, over the limit of 43, so it
    // scrolls. A new message starts from its own beginning, not from the offset of the previous
    // one.
    nfce = QStringLiteral("NFCe sem comunicação! Erro: tempo esgotado ao falar com a autoridade");
    r.Passo(false, sat, false, nfce, 217);
    EXPECT_FALSE(r.ativo);
    const QString inteira = r.dica;
    // The very first tick already shows the text moved by one place: the first character goes to
    // the end. The next tick moves it by two, while dica keeps the whole sentence in reading
    // order.
    EXPECT_EQ(r.legenda, inteira.mid(1) + inteira.left(1));  // longer than 217/5: one place per tick
    r.Passo(false, sat, false, nfce, 217);
    EXPECT_EQ(r.legenda, inteira.mid(2) + inteira.left(2));
    EXPECT_EQ(r.dica, inteira);

    // A SAT message wins over the NFC-e one.
    sat = QStringLiteral("SAT em operação");
    // A width of 1000 gives a limit of 200 characters, so nothing scrolls and the check is about
    // which message was chosen. The NFC-e text is still filled in and its flag is on.
    r.Passo(true, sat, true, nfce, 1000);
    EXPECT_EQ(r.legenda, QStringLiteral("  SAT em operação"));
    EXPECT_TRUE(r.ativo);
}

// Three calls on one day: the first export fails, so no '5' row is left and the day stays open;
// the second succeeds and leaves the row; the third finds it and returns false without calling the
// exporter. The counter therefore goes 1, 2, 2.
TEST(Tarefas, ExportacaoDiariaUmaVezESoQuandoDeuCerto)
{
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE nome IN ('3', '5')"));
    // The monthly NFC-e mailing of today does not count as the export.
    apoio::sql(QStringLiteral("INSERT INTO relatorio_automatico (nome, data_geracao, mes_referencia, gerado) VALUES "
                              "('3', current_date, 1, 'S')"));
    // Both exporters below add to the same counter, so the final 2 also proves that the third call
    // did not reach the exporter.
    int chamadas = 0;
    QString servidor;
    auto falha = [&](const QString& s) {
        ++chamadas;
        servidor = s;
        return false;
    };
    EXPECT_FALSE(ExportaDadosDiario(apoio::db(), QStringLiteral("central.loja"), falha));
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(servidor, QStringLiteral("central.loja"));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE nome = '5'")).toInt(), 0);
    auto certo = [&](const QString&) {
        ++chamadas;
        return true;
    };
    EXPECT_TRUE(ExportaDadosDiario(apoio::db(), QStringLiteral("central.loja"), certo));
    EXPECT_FALSE(ExportaDadosDiario(apoio::db(), QStringLiteral("central.loja"), certo));
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE nome = '5' AND "
                                          "data_geracao = current_date"))
                  .toInt(),
              1);
}

// OfereceBackup receives the question and the backup as callbacks, so the table can tell asking
// apart from running. Its return value matches whether the backup ran.
TEST(Tarefas, BackupAoFecharEEnderecosDeAtualizacao)
{
    struct Caso {
        bool semPerguntar;
        const char* servidor;
        bool resposta;
        bool perguntou, rodou;
    } casos[] = {
        {false, "", true, true, true},          {false, "", false, true, false},
        {false, "10.0.0.9", false, false, true},  // a store exporting to a central server: no question
        {false, "abc", false, true, false},     {true, "10.0.0.9", true, false, false},  // a restore closing
    };
    for (const Caso& c : casos) {
        bool perguntou = false, rodou = false;
        const bool r = OfereceBackup(
            c.semPerguntar, QLatin1String(c.servidor),
            [&](const QString& p) {
                perguntou = true;
                EXPECT_EQ(p, kPerguntaBackup);
                return c.resposta;
            },
            [&] { rodou = true; });
        EXPECT_EQ(perguntou, c.perguntou) << c.servidor;
        EXPECT_EQ(rodou, c.rodou) << c.servidor;
        EXPECT_EQ(r, c.rodou) << c.servidor;
    }
    const QString normal = QStringLiteral("https://atualiza/qvr.exe"), alt = QStringLiteral("https://alt/qvr.exe");
    // The alternative address is chosen when the station's server equals the development server,
    // here after trimming the spaces around " dev.local ". The next three cases each break one
    // condition and fall back to the normal address: a different server, two empty names that are
    // equal, and an empty alternative.
    EXPECT_EQ(EnderecoAtualizacaoManual(QStringLiteral(" dev.local "), QStringLiteral("dev.local"), alt, normal), alt);
    EXPECT_EQ(EnderecoAtualizacaoManual(QStringLiteral("loja.local"), QStringLiteral("dev.local"), alt, normal), normal);
    EXPECT_EQ(EnderecoAtualizacaoManual(QString(), QString(), alt, normal), normal);  // no development server set
    EXPECT_EQ(EnderecoAtualizacaoManual(QStringLiteral("dev.local"), QStringLiteral("dev.local"), QString(), normal),
              normal);
    EXPECT_EQ(TextoStatusSAT(8000), QStringLiteral("Sat Em Operação"));
    EXPECT_EQ(TextoStatusSAT(0), QStringLiteral("Falha na Comunicação com o SAT"));
}

// The figures are traced from four receivables: the overdue ones add up to 100.10 + 50 = 150.10,
// their mean delay is (10 + 0) / 2 = 5 days, and 75.25 is still to fall due. A bill due on the
// reference day counts as overdue with zero days, which is what pulls the mean down from 10.
TEST(Tarefas, FichaDoClienteComAsContasEmAbertoEmPdf)
{
    apoio::sql(QStringLiteral("DELETE FROM receber WHERE codigo_cliente = 9301"));
    apoio::sql(QStringLiteral("DELETE FROM clientes WHERE codigo = 9301"));
    apoio::sql(QStringLiteral("INSERT INTO clientes (codigo, nome, nome_cidade, nome_estado, limite) VALUES (9301, "
                              "'Maria <Ficha> Souza', 'Campinas', 'SP', 500)"));
    // The reference day is passed in instead of taken from the clock, so the day counts stay the
    // same whenever the test runs.
    const QDate hoje(2026, 3, 20);
    // Overdue: 10 days and today (0 days); to fall due: one; paid: ignored.
    apoio::sql(QStringLiteral("INSERT INTO receber (codigo_cliente, vencimento, valor, recebido) VALUES "
                              "(9301, '2026-03-10', 100.10, 'N'), (9301, '2026-03-20', 50, 'N'), "
                              "(9301, '2026-04-20', 75.25, 'N'), (9301, '2026-01-01', 999, 'S')"));
    const CartaoCliente c = LerCartaoCliente(apoio::db(), 9301, hoje);
    ASSERT_TRUE(c.encontrado);
    EXPECT_EQ(c.qtdVencidas, 2);
    EXPECT_DOUBLE_EQ(c.valorVencido, 150.10);
    EXPECT_EQ(c.dias, 10);
    EXPECT_DOUBLE_EQ(c.mediaDiasAtraso, 5.0);
    EXPECT_EQ(c.qtdVencer, 1);
    EXPECT_DOUBLE_EQ(c.valorVencer, 75.25);
    EXPECT_FALSE(LerCartaoCliente(apoio::db(), 9399, hoje).encontrado);
    apoio::sql(QStringLiteral("DELETE FROM receber WHERE codigo_cliente = 9301"));
    // With no overdue rows the mean has nothing to divide by, and must come out as 0.0 rather than
    // NaN.
    EXPECT_DOUBLE_EQ(LerCartaoCliente(apoio::db(), 9301, hoje).mediaDiasAtraso, 0.0);  // none overdue

    QTemporaryDir d;
    const QString pdf = d.filePath(QStringLiteral("ficha.pdf"));
    // c still holds the figures read before the receivables were deleted, so the PDF is expected
    // to show 150,10.
    ASSERT_TRUE(GravarCartaoClientePdf(c, hoje, pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // This is also false when pdftotext cannot be started, so a machine without that program fails
    // here and not at the text checks.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The angle brackets are deliberate: a name placed unescaped into rich text would lose
    // "<Ficha>" as if it were a tag.
    EXPECT_TRUE(texto.contains(QStringLiteral("Maria <Ficha> Souza"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("150,10"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Campinas - SP"))) << texto.toStdString();
}

// The card opened for viewing holds the customer's data and debts: it is written into the shared
// temporary folder as a new file of this user's alone, never through a name another user of the
// computer could have placed there first (a link to one of this user's files), and a second card of
// the same customer does not write over the first one a viewer may still show.
TEST(Tarefas, FichaDoClienteParaVerNumArquivoSoDoUsuario)
{
    apoio::sql(QStringLiteral("DELETE FROM clientes WHERE codigo = 9302"));
    apoio::sql(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (9302, 'Joana Ficha')"));
    const CartaoCliente c = LerCartaoCliente(apoio::db(), 9302, QDate(2026, 3, 20));
    QTemporaryDir d;
    // Stands for a file of the user's own; its content is compared at the end to show that nothing
    // was written through the link.
    const QString alheio = d.filePath(QStringLiteral("do_usuario.txt"));
    {
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não mexer");
    }
    const QString plantado = QDir::temp().filePath(QStringLiteral("ficha_cliente_9302.pdf"));
    // QFile::link does not overwrite an existing name, so a link left by an interrupted run has to
    // go first.
    QFile::remove(plantado);
    ASSERT_TRUE(QFile::link(alheio, plantado));
    // Both cards are written while the link is in place, with identical arguments, so different
    // paths can come only from the naming of the files.
    const QString a = GravarCartaoClienteParaVer(c, QDate(2026, 3, 20), 9302);
    const QString b = GravarCartaoClienteParaVer(c, QDate(2026, 3, 20), 9302);
    // Removes the link itself; the file it points to stays and is read next.
    QFile::remove(plantado);
    QFile f(alheio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("não mexer"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& arquivo : {a, b}) {
        EXPECT_FALSE(QFileInfo(arquivo).isSymLink());
        // Qt reports the owner's rights under both the Owner and the User flags, so both pairs are
        // masked out and nothing may remain. A file with rw------- gives zero; one with rw-r--r--
        // would leave the read flags of group and others.
        EXPECT_EQ(QFileInfo(arquivo).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                        QFileDevice::WriteUser),
                  QFileDevice::Permissions());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Joana Ficha")));
        // These files lie outside the QTemporaryDir, which will not clean them up.
        QFile::remove(arquivo);
    }
}

// Conferir checks the typed text against the protected value and records the result in CONFIRMA, 1
// or 0. A new form is built for each case so that a 1 from an earlier match cannot carry over;
// "farma12" is one character short, so a prefix does not pass.
TEST(Tarefas, SenhaSngpcPeloProtetor)
{
    const QString guardada = platform::Segredos::proteger(QStringLiteral("farma123"));
    struct Caso {
        const char* digitada;
        int confirma;
    } casos[] = {{"farma123", 1}, {"farma12", 0}, {"", 0}};
    for (const Caso& c : casos) {
        TFrmSenhaSNGPC f(guardada);
        EXPECT_EQ(f.CONFIRMA, 0);
        f.Senha()->setText(QLatin1String(c.digitada));
        EXPECT_EQ(f.Conferir(), c.confirma == 1) << c.digitada;
        EXPECT_EQ(f.CONFIRMA, c.confirma) << c.digitada;
    }
    // OK with a wrong password: the message, CONFIRMA 0, the dialog closed.
    platform::ScriptedMessageBox caixas;
    TFrmSenhaSNGPC f(guardada);
    f.Senha()->setText(QStringLiteral("errada"));
    // exec blocks in its own event loop, so the click is queued beforehand and runs once that loop
    // starts. Emitting accepted on the button box follows the same path as pressing OK.
    QTimer::singleShot(0, &f, [&f] {
        f.Senha()->setFocus();
        QMetaObject::invokeMethod(f.findChild<QDialogButtonBox*>(), "accepted");
    });
    f.exec();
    // Getting this far also shows that the dialog closed, since exec would otherwise not have
    // returned.
    EXPECT_EQ(f.CONFIRMA, 0);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, TFrmSenhaSNGPC::kSenhaIncorreta);
}

// A new installation has no SNGPC password: what the clerk types is refused with where the owner
// sets it, never as a wrong password; the dialog says it before anything is typed.
TEST(Tarefas, SenhaSngpcNaoDefinidaDizOndeDefinir)
{
    EXPECT_TRUE(TFrmSenhaSNGPC::SemSenha(QString()));
    EXPECT_FALSE(TFrmSenhaSNGPC::SemSenha(platform::Segredos::proteger(QStringLiteral("farma123"))));
    EXPECT_TRUE(TFrmSenhaSNGPC::TextoSemSenha().contains(QStringLiteral("Parâmetros Gerais › Farmácia")));
    EXPECT_TRUE(TFrmSenhaSNGPC::TextoSemSenha().contains(QStringLiteral("\"Senha Inventário\"")));
    platform::ScriptedMessageBox caixas;
    // The braces matter: with parentheses, f(QString()) would be parsed as the declaration of a
    // function, not as a form with an empty stored password.
    TFrmSenhaSNGPC f{QString()};
    // The label is looked up by its object name, so renaming it in the form breaks this check.
    auto* aviso = f.findChild<QLabel*>(QStringLiteral("lblSemSenha"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->text(), TFrmSenhaSNGPC::TextoSemSenha());
    QTimer::singleShot(0, &f, [&f] {
        QTest::keyClicks(f.Senha(), QStringLiteral("qualquer"));
        QTest::keyClick(f.Senha(), Qt::Key_Return);
    });
    f.exec();
    EXPECT_EQ(f.CONFIRMA, 0);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, TFrmSenhaSNGPC::TextoSemSenha());
}

namespace {
// Counts what the window asks of its host. ExportarDados returns false, so the export is not
// recorded as done for the day.
struct HostContado : HostMenu {
    int backups = 0, totais = 0;
    bool instalado = true;
    std::vector<QString> exportados;
    bool BackupInstalado() override { return instalado; }
    void EfetuarBackup() override { ++backups; }
    void TotalizarCaixaFundo() override { ++totais; }
    bool ExportarDados(const QString& s) override
    {
        exportados.push_back(s);
        return false;
    }
};

// One access-control object shared by the windows of these tests. The second static runs its
// lambda on the first call only, so the tables are created once per process, after the object
// itself is constructed.
platform::ControleAcesso& ucTarefas()
{
    static platform::ControleAcesso c(apoio::db());
    static bool feito = [] {
        platform::ControleAcesso::CriarTabelas(apoio::db());
        return true;
    }();
    (void)feito;
    return c;
}
}  // namespace

TEST(Tarefas, JanelaPrincipalLigaTimersBackupETotalizacao)
{
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                              "parametros_nota WHERE estacao = 1 AND loja = 1)"));
    // Set before DataModuleCreate, because the window gets the server through the parameters that
    // dm opens there.
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = '10.1.1.1' WHERE estacao = 1"));
    // A '5' row dated today would make the daily export return early, and the host would see no
    // call.
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE nome = '5'"));
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    HostContado h;
    platform::ScriptedMessageBox caixas;
    {
        TFrmMenu m(ucTarefas(), &dm);
        m.host = &h;
        ASSERT_NE(m.StatusNFCe_SAT(), nullptr);
        EXPECT_EQ(m.TimerNFCe()->interval(), 60000);
        EXPECT_FALSE(m.TimerExportaDados()->isActive());
        // Started by hand so that the inactive state checked afterwards is the handler's doing.
        // The handler is called directly instead of waiting for the interval.
        m.TimerExportaDados()->start();
        m.TimerExportaDadosTimer();
        EXPECT_FALSE(m.TimerExportaDados()->isActive());  // runs once per enabling
        ASSERT_EQ(h.exportados.size(), 1u);
        EXPECT_EQ(h.exportados[0], QStringLiteral("10.1.1.1"));
        m.ProtecaoTelaExecute();
        EXPECT_EQ(h.totais, 1);
        m.show();
        m.close();  // a store exporting to a central server: the backup runs without asking
        EXPECT_EQ(h.backups, 1);
        EXPECT_EQ(caixas.count(), 0);
    }
    {
        // no backup installed: the close asks nothing and runs nothing
        h.instalado = false;
        TFrmMenu m(ucTarefas(), &dm);
        m.host = &h;
        m.show();
        m.close();
        // Still the 1 from the first window; this close added nothing.
        EXPECT_EQ(h.backups, 1);
        EXPECT_EQ(caixas.count(), 0);
        HostMenu semBackup;
        m.host = &semBackup;
        m.show();
        m.close();
        EXPECT_EQ(caixas.count(), 0);
    }
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = NULL WHERE estacao = 1"));
}

// The grid's layout is stored under a key built from the look-up's name: "PS" in front for the
// simple search, "PA" in front and "_grid" behind for the advanced one. Changing that scheme would
// orphan the layouts already stored.
TEST(Tarefas, PesquisaGuardaOLayoutDaGradePorNome)
{
    apoio::sql(QStringLiteral("INSERT INTO clientes (codigo, nome, nome_cidade, nome_estado, ativo) VALUES (9102, 'Bruno "
                              "Layout', 'Londrina', 'PR', true), (9103, 'Abel Layout', 'Londrina', 'PR', true) ON "
                              "CONFLICT DO NOTHING"));
    ConfigPesquisa c;
    c.tabela = QStringLiteral("CLIENTES");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("CODIGO, NOME");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome")};
    c.nome = QStringLiteral("FrmVendas_clientes");
    {
        TPesquisaDados p(apoio::db(), c);
        FrmPesquisa f(p);
        EXPECT_EQ(f.NomeLayout(), QStringLiteral("PSFrmVendas_clientes"));
        f.Grade()->setColumnWidth(1, 333);
        // The sort is chosen before there are rows, so the grid has to apply it to what the search
        // brings in. Descending by name puts Bruno above Abel.
        f.Grade()->sortByColumn(1, Qt::DescendingOrder);
        f.Campo()->setText(QStringLiteral("layout"));
        f.Grade()->selectRow(0);
        // Sorted by the grid: the chosen row is the one shown, not the statement's first.
        const auto r = f.Escolhido();
        // Row 0 of the view is not row 0 of the result here, so Escolhido has to translate the
        // selected position back to the model's row before reading the record.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->value(QStringLiteral("nome")).toString(), QStringLiteral("Bruno Layout"));
        f.reject();  // closing stores the layout
    }
    {
        TPesquisaDados p(apoio::db(), c);
        FrmPesquisa f(p);
        EXPECT_EQ(f.Grade()->columnWidth(1), 333);
    }
    c.nome = QStringLiteral("FrmOutro_clientes");  // another form's look-up keeps its own
    {
        TPesquisaDados p(apoio::db(), c);
        FrmPesquisa f(p);
        EXPECT_NE(f.Grade()->columnWidth(1), 333);
    }
    c.tipo = TPesquisaDadosTipoPesquisa::pdAvancada;
    TPesquisaDados p(apoio::db(), c);
    FrmPesquisa f(p);
    EXPECT_EQ(f.NomeLayout(), QStringLiteral("PAFrmOutro_clientes_grid"));
}

// Two choices combine: the kind of lock picks the still or the animated logo, and December swaps
// background, logo and gradient for their "_natal" versions. For wProtecaoTela in month 12 this
// gives "logo_animado" plus "_natal".
TEST(Tarefas, ImagensDaTelaDeBloqueioNoNatal)
{
    using T = UFuncoesUsuarios::TTipoBloqueio;
    struct Caso {
        T tipo;
        int mes;
        const char *fundo, *logo;
    } casos[] = {
        {T::wLiberacao, 11, "fundo", "logo"},
        {T::wLiberacao, 12, "fundo_natal", "logo_natal"},
        {T::wProtecaoTela, 12, "fundo_natal", "logo_animado_natal"},
        {T::wSuspender, 1, "fundo", "logo_animado"},
    };
    for (const Caso& c : casos) {
        const ImagensBloqueio i = ImagensTelaBloqueio(c.tipo, QDate(2026, c.mes, 15));
        EXPECT_EQ(i.fundo, QLatin1String(c.fundo)) << c.mes;
        EXPECT_EQ(i.logo, QLatin1String(c.logo)) << c.mes;
        EXPECT_EQ(i.gradiente, c.mes == 12 ? QStringLiteral("gradiente_natal") : QStringLiteral("gradiente"));
    }
    // The Christmas background is not the usual one.
    const QImage usual = PinturaBloqueio(QStringLiteral("fundo"), QSize(20, 20)).toImage();
    const QImage natal = PinturaBloqueio(QStringLiteral("fundo_natal"), QSize(20, 20)).toImage();
    EXPECT_NE(usual.pixel(0, 0), natal.pixel(0, 0));
    // Without a company logo the screen stays whole.
    TFrmTelaBloqueioSuspender f;
    f.resize(800, 600);
    f.DefinirLogoEmpresa(QByteArray("não é uma imagem"));
    ASSERT_NE(f.ImageLogoEmpresa, nullptr);
    // isVisibleTo asks whether the label would show if the form did. The form is not shown in this
    // test, so isVisible would be false in both cases and prove nothing.
    EXPECT_FALSE(f.ImageLogoEmpresa->isVisibleTo(&f));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&b, "PNG"));
    f.DefinirLogoEmpresa(png);
    EXPECT_TRUE(f.ImageLogoEmpresa->isVisibleTo(&f));
    // The logo's left edge sits at half the form's width, 800 / 2 = 400. It is not centred: a
    // label 40 pixels wide would then start at 380.
    EXPECT_EQ(f.ImageLogoEmpresa->geometry().left(), 400);
}
