// The seeded monkey over every window of the menu: each entry's window is opened on the main window
// (logged in as a manager, real message boxes, real modal loops) and a seeded random sequence of
// the keys a clerk types is sent to whatever is in front; after each window the program must live,
// the database answer, and what the keys opened must close. The short run (a few keys per window)
// is part of the test command; the long run is the same program with more keys and seeds, a seed a
// run (a seed of 300 keys takes about three minutes, five of them more than the test's time limit):
//   for s in 1 2 3 4 5; do QVR_MACACO_TECLAS=300 QVR_MACACO_SEMENTES=$s ./scripts/test.sh -R test_macaco; done
// A failing window replays alone with QVR_MACACO_JANELA=<componente>[,<componente>...] and its seed (printed on its
// death; QVR_MACACO_VERBOSO=1 names each window as it opens, QVR_MACACO_ECO=1 each key and where it
// went, QVR_MACACO_CAIXAS=1 each message box shown, its text and whether it came in front).
// QVR_MACACO_LOJA=<vendas> first fills the shop with that many sales of the last sixty days (their customers,
// sellers, products, items, payments, cheques, returns and register movements, at station 2, one
// closed register a day), so that the windows that list and change posted work have some to act on.
// QVR_MACACO_INTERVALO is the longest gap between keys in ms (2), QVR_MACACO_PARADO_S how
// long the main thread may wait outside any loop before the watchdog ends the run (30). A tree
// built with AddressSanitizer (QVR_BUILD_DIR=build-asan QVR_CMAKE_OPCOES="-DCMAKE_CXX_FLAGS=
// -fsanitize=address -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address") stops at the first bad access.
#include "app/programa_teste.h"
#include "finance/slips/ui/frm_boletos.h"
#include "orders/budgets/tabelas_orcamento.h"
#include "macaco.h"
#include "registries/ui/formregistro.h"
#include "shell/funcoes_sql.h"
#include "shell/traducao_qt.h"
#include "sales/payment/ui/frm_inclusao_vendas2.h"
#include "shell/ui/editor_valor.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/ui/frm_pesquisa_oroscos.h"
#include "sales/screen/venda_pendente.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/menu/menu.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"
#include "support/balconista.h"
#include "support/caixas_vistas.h"
#include "support/vendas/gerador_vendas.h"

#include <QApplication>
#include <QFile>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QAbstractButton>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QSqlDatabase banco() { return qvrtest::bancoDoPrograma(); }

int variavel(const char* nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok && v > 0 ? v : padrao;
}

// "3", "1,4,9" or "1-5"
std::vector<quint32> sementes()
{
    const QString s = qEnvironmentVariable("QVR_MACACO_SEMENTES", QStringLiteral("1"));
    std::vector<quint32> r;
    for (const QString& parte : s.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ab = parte.split(u'-');
        const quint32 a = ab.front().toUInt(), b = ab.size() > 1 ? ab.back().toUInt() : a;
        for (quint32 x = a; x <= b; ++x) r.push_back(x);
    }
    return r;
}

// The seed of one window in a run: the same whatever ran before it, so that it replays alone.
quint32 sementeDaJanela(const QString& entrada, quint32 semente)
{
    quint32 h = 2166136261u;
    for (const char c : entrada.toUtf8()) h = (h ^ quint8(c)) * 16777619u;
    return h ^ (semente * 0x9E3779B9u);
}

// What was running when a signal ends the process, written without taking a lock or allocating.
char g_emCurso[600];
void aoMorrer(int sinal)
{
    const char* s = "\nmacaco: o programa morreu (sinal) em: ";
    (void)!::write(2, s, std::strlen(s));
    (void)!::write(2, g_emCurso, std::strlen(g_emCurso));
    (void)!::write(2, "\n", 1);
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

// Qt's warnings of a key bound twice in one window, by the window the keys were typed at.
QStringList* g_ambiguos = nullptr;
QString g_janelaAtual;
QtMessageHandler g_anterior = nullptr;
void aoAvisar(QtMsgType tipo, const QMessageLogContext& ctx, const QString& texto)
{
    if (g_ambiguos && texto.contains(QLatin1String("Ambiguous shortcut overload")))
        *g_ambiguos << g_janelaAtual + QStringLiteral(": ") + texto;
    if (g_anterior) g_anterior(tipo, ctx, texto);
}

// Each message box shown, printed with the window the keys were typed at (a box telling the
// server's own text, or one left behind the window in front, is read off the run's output).
struct ImpressorDeCaixas : QObject {
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* caixa = qobject_cast<QMessageBox*>(o)) {
                const QString texto = (caixa->windowTitle() + QStringLiteral(" | ") + caixa->text()).simplified();
                std::fprintf(stderr, "macaco: caixa em %s: %s\n", g_janelaAtual.toUtf8().constData(), texto.toUtf8().constData());
                // once its loop runs: the box is what the keys reach
                QPointer<QMessageBox> p(caixa);
                QTimer::singleShot(0, caixa, [p, texto] {
                    if (!p || !p->isVisible()) return;
                    // offscreen the activation comes later: the modal stack tells what is in front
                    QWidget* frente = QApplication::activeModalWidget();
                    if (frente != p.data())
                        std::fprintf(stderr, "macaco: caixa ATRAS de %s \"%s\": %s\n",
                                     frente ? frente->metaObject()->className() : "-",
                                     frente ? frente->windowTitle().toUtf8().constData() : "", texto.toUtf8().constData());
                });
            }
        return QObject::eventFilter(o, e);
    }
};

// The program's close path as the program has it (a backup installed): each time it is about to
// offer the backup, counted; the backup itself does nothing here.
struct HostMacaco : shell::HostMenu {
    shell::TFrmMenu* janela = nullptr;
    int ofertas = 0;
    bool BackupInstalado() override
    {
        if (janela && !janela->PermiteFecharSemPerguntar) ++ofertas;
        return true;
    }
};

// What the application's loop returns when the keys and the closing are done: any other value is the
// program ending.
constexpr int kFimDasTeclas = 7311;

// The application's loop ends once no loop of a window runs inside it (a loop that an end of every
// loop would leave mid-way, to start it again at once, would spin without end).
int g_laco = 0;  // the run of the application's loop under way
void sairDoLaco(int laco)
{
    if (laco != g_laco) return;  // that run already ended (the program's end)
    if (QThread::currentThread()->loopLevel() > 1) QTimer::singleShot(5, qApp, [laco] { sairDoLaco(laco); });
    else QApplication::exit(kFimDasTeclas);
}

struct Macaco : qvrtest::ProgramaTeste {
    QStringList presas, ambiguos, mortas, semPergunta;
    int saidas = 0;  // "Sair" reached by the keys, the backup offered
    std::unique_ptr<macaco::CaoDeGuarda> guarda;
    HostMacaco host;
    ImpressorDeCaixas impressor;

    void SetUp() override
    {
        ProgramaTeste::SetUp();
        if (HasFatalFailure()) return;
        if (qEnvironmentVariableIsSet("QVR_MACACO_CAIXAS")) qApp->installEventFilter(&impressor);
        // Qt's own dialogs and buttons in Portuguese, as the program installs them at its start: an
        // English text in a box is then one of ours
        static const bool traduzido = (funcoes::InstalarTraducaoQt(*qApp), true);
        (void)traduzido;
        // the windows run as at a shop: their own modal loops and the program's real boxes
        funcoes::gExecutarModal = nullptr;
        platform::setMessageBoxHost(platform::windowMessageBoxHost());
        // the keys run inside the application's own loop, which ends as the program's does: by the
        // main window's close, by the last window closed, by a quit
        QApplication::setQuitOnLastWindowClosed(true);
        host.janela = janela.get();
        janela->host = &host;
        // the login screen a logoff shows has a test of its own; typed at, it would end the run
        janela->comandos[QStringLiteral("Logoff")] = [] {};
        janela->resize(1366, 738);
        mostrarPrincipal();
        guarda = std::make_unique<macaco::CaoDeGuarda>(std::chrono::seconds(variavel("QVR_MACACO_PARADO_S", 30)));
        g_ambiguos = &ambiguos;
        g_anterior = qInstallMessageHandler(aoAvisar);
        std::signal(SIGSEGV, aoMorrer);
        std::signal(SIGABRT, aoMorrer);
        std::signal(SIGBUS, aoMorrer);
        std::signal(SIGFPE, aoMorrer);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&impressor);
        qInstallMessageHandler(g_anterior);
        g_ambiguos = nullptr;
        if (janela) janela->host = nullptr;
        QApplication::setQuitOnLastWindowClosed(false);
        guarda.reset();
        platform::setMessageBoxHost(&caixas);
        if (janela) janela->show();
        ProgramaTeste::TearDown();
    }

    void mostrarPrincipal()
    {
        janela->show();
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        qvrtest::processarEventos();
    }

    void descrever(const QString& oQue)
    {
        const QByteArray b = oQue.toUtf8();
        std::snprintf(g_emCurso, sizeof g_emCurso, "%s", b.constData());
        guarda->descrever(oQue);
        g_janelaAtual = oQue;
    }

    // A shop with a past: the sales of the last sixty days at station 2 (the monkey's station, 1,
    // has its register opened and deleted window after window), one closed register a day.
    void encherLoja(int vendas)
    {
        const QDate hoje = QDate::currentDate(), inicio = hoje.addDays(-59);
        qvrtest::OpcoesGerador o;
        o.semente = 7;
        o.vendas = vendas;
        o.inicio = inicio;
        o.dias = 60;
        o.recebimentos = std::max(10, vendas / 5);
        o.sangrias = std::max(2, vendas / 50);
        o.receber = vendas / 4;
        o.primeiroNumero = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(numero), 0) + 1 FROM vendas1"), {}, banco()).toInt();
        const qvrtest::ResumoGerador g = qvrtest::gerarVendas(banco(), o);
        std::fprintf(stderr, "macaco: loja com %d vendas, %d itens, %d movimentos de caixa, %d cheques, %d parcelas a receber\n",
                     g.vendas, g.itens, g.movimentos, g.cheques, g.receber);
        const QString dia = QStringLiteral("(%1 - DATE '%2' + 1000)").arg(QStringLiteral("%1"), inicio.toString(Qt::ISODate));
        const QStringList sql = {
            QStringLiteral("UPDATE vendas1 SET numero_caixa = %1, estacao = 2 WHERE numero >= %2")
                .arg(dia.arg(QStringLiteral("emissao")))
                .arg(o.primeiroNumero),
            QStringLiteral("UPDATE vendas2 v2 SET estacao = 2 FROM vendas1 v1 WHERE v2.numero = v1.numero AND v1.estacao = 2"),
            QStringLiteral("UPDATE caimov1 SET numero = %1, estacao = 2").arg(dia.arg(QStringLiteral("data"))),
            QStringLiteral("INSERT INTO caixa (numero, data, turno, fechado, estacao, abertura_total) SELECT %1, d::date, 1, 'S', 2, 0 "
                           "FROM generate_series(DATE '%2', DATE '%3', interval '1 day') d")
                .arg(dia.arg(QStringLiteral("d::date")), inicio.toString(Qt::ISODate), hoje.toString(Qt::ISODate)),
            QStringLiteral("SELECT setval(pg_get_serial_sequence('caixa', 'numero'), (SELECT MAX(numero) FROM caixa))"),
        };
        for (const QString& q : sql) funcoes::ExecuteSQL(q, banco());
    }

    static void abrirCaixa(bool aberto)
    {
        // the keys of a long run may have deleted or changed the walk-in customer (a registry's F3
        // confirmed): the sale screen's tests start from it as a new shop has it
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, contribuinte_icms, permitir_venda_prazo) "
                                           "VALUES (1, 'CONSUMIDOR', 'F', 9, 'N') ON CONFLICT (codigo) DO UPDATE SET nome = "
                                           "EXCLUDED.nome, pessoa = EXCLUDED.pessoa, contribuinte_icms = EXCLUDED.contribuinte_icms, "
                                           "permitir_venda_prazo = EXCLUDED.permitir_venda_prazo"),
                            banco());
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa WHERE estacao = 1"), banco());
        if (aberto)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) "
                                               "VALUES (current_date, 1, 'N', 1, 0)"),
                                banco());
    }

    // Opens the entry and types the keys at what is in front; then closes what they left open.
    void rodar(const QString& entrada, const std::vector<macaco::Tecla>& teclas, quint32 semente, const QString& rotulo)
    {
        descrever(rotulo);
        // the register's entries find one open (the opening one, a closed one)
        abrirCaixa(entrada != QLatin1String("AberturaDeCaixa1"));
        const int ofertas = host.ofertas;
        const QString presa = digitar(teclas, semente, [&] { janela->Executar(entrada); });
        if (!presa.isEmpty()) presas << rotulo + QStringLiteral(": ") + presa;
        // the program's end is its close path's alone, and that one offers the backup first
        bool saiu = host.ofertas > ofertas;
        if (!saiu && (terminou_ || !janela->isVisible()))
            semPergunta << rotulo + QStringLiteral(": ") +
                               (terminou_ ? comoTerminou_ : QStringLiteral("a janela principal fechou"));
        // the main window closed by "Sair" is shown again here, where what the keys still held for it
        // opens under a run that closes it; the keys kept from this window reach the main window as
        // it shows: a "Sair" they reach, or an end, is this window's, and the main window is shown
        // again (left closed, the next window would be run unseen and blamed for it)
        for (int vez = 0; vez < 3; ++vez) {
            janela->PermiteFecharSemPerguntar = false;
            descrever(rotulo + QStringLiteral(" (fechando)"));
            const int antes = host.ofertas;
            const QString presaAoFechar = digitar({}, semente, [&] {
                if (!janela->isVisible()) mostrarPrincipal();
                limpar();
            });
            if (!presaAoFechar.isEmpty()) presas << rotulo + QStringLiteral(" (fechando): ") + presaAoFechar;
            if (!terminou_ && janela->isVisible()) break;
            if (host.ofertas > antes) saiu = true;
            else
                semPergunta << rotulo + QStringLiteral(" (fechando): ") +
                                   (terminou_ ? comoTerminou_ : QStringLiteral("a janela principal fechou"));
        }
        if (saiu) ++saidas;
        janela->PermiteFecharSemPerguntar = false;
        // the connection the windows share still answers
        if (funcoes::ValorSQL(QStringLiteral("SELECT 1"), {}, banco()).toInt() != 1) mortas << rotulo + QStringLiteral(": banco");
    }

    // Runs the step from the event loop and types the keys at what is in front meanwhile, then
    // closes what is left in front; answers the modal window that would not close, if any.
    QString digitar(const std::vector<macaco::Tecla>& teclas, quint32 semente, const std::function<void()>& passo)
    {
        macaco::Digitador digitador(janela.get(), teclas, semente, variavel("QVR_MACACO_INTERVALO", 2));
        bool ocupado = true;
        QTimer::singleShot(0, janela.get(), [&] {
            passo();
            ocupado = false;
        });
        const int laco = ++g_laco;
        digitador.iniciar([laco] { sairDoLaco(laco); }, [&] { return ocupado; });
        const int r = QApplication::exec();
        ++g_laco;
        terminou_ = r != kFimDasTeclas;
        if (terminou_)
            comoTerminou_ = QStringLiteral("o programa terminou (status %1) depois de %2 teclas, janela principal %3")
                                .arg(r)
                                .arg(digitador.enviadas())
                                .arg(janela->isVisible() ? QStringLiteral("aberta") : QStringLiteral("fechada"));
        return digitador.presa();
    }
    bool terminou_ = false;
    QString comoTerminou_;

    // Back to the main window alone: each child and window of its own closed as its close asks;
    // one whose rule keeps it open (work in progress) is freed, as the end of the program frees it.
    void limpar()
    {
        // a close may free other windows: each is held by a guarded pointer
        QList<QPointer<QMdiSubWindow>> filhas;
        for (QMdiSubWindow* s : janela->Area()->subWindowList()) filhas << s;
        for (const QPointer<QMdiSubWindow>& p : filhas) {
            if (!p) continue;
            p->close();
            qvrtest::processarEventos();
            if (p && p->isVisible()) {
                p->hide();
                p->deleteLater();
            }
        }
        QList<QPointer<QWidget>> proprias;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != janela.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) proprias << w;
        for (const QPointer<QWidget>& p : proprias) {
            if (!p) continue;
            p->close();
            if (p && p->isVisible()) p->hide();
        }
        qvrtest::processarEventos();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!janela->isVisible()) mostrarPrincipal();
        if (QApplication::activeWindow() != janela.get()) mostrarPrincipal();
    }

    void relatar()
    {
        EXPECT_TRUE(presas.isEmpty()) << "janelas que as teclas não fecham:\n" << presas.join(u'\n').toStdString();
        EXPECT_TRUE(ambiguos.isEmpty()) << "teclas com duas ações:\n" << ambiguos.join(u'\n').toStdString();
        EXPECT_TRUE(mortas.isEmpty()) << mortas.join(u'\n').toStdString();
        EXPECT_TRUE(semPergunta.isEmpty()) << "o programa terminou sem a pergunta da saída:\n"
                                           << semPergunta.join(u'\n').toStdString();
        if (saidas) std::fprintf(stderr, "macaco: \"Sair\" alcançado %d vez(es), com a pergunta da saída\n", saidas);
    }
};

}  // namespace

// The short run of the test command (QVR_MACACO_TECLAS keys at each window, QVR_MACACO_SEMENTES).
TEST_F(Macaco, TodaJanelaDoMenuSobreviveATeclasAoAcaso)
{
    QStringList entradas = qvrtest::entradasComJanela(*janela);
    ASSERT_GE(entradas.size(), 150);
    const QString so = qEnvironmentVariable("QVR_MACACO_JANELA");
    if (!so.isEmpty()) entradas = so.split(u',', Qt::SkipEmptyParts);
    const int n = variavel("QVR_MACACO_TECLAS", 8);
    if (const int vendas = variavel("QVR_MACACO_LOJA", 0); vendas > 0) encherLoja(vendas);
    for (const quint32 s : sementes())
        for (const QString& e : entradas) {
            const QString rotulo = QStringLiteral("QVR_MACACO_JANELA=%1 QVR_MACACO_SEMENTES=%2 QVR_MACACO_TECLAS=%3")
                                       .arg(e)
                                       .arg(s)
                                       .arg(n);
            if (qEnvironmentVariableIsSet("QVR_MACACO_VERBOSO")) {
                std::fprintf(stderr, "macaco: %s\n", rotulo.toUtf8().constData());
                std::fflush(stderr);
            }
            rodar(e, macaco::SequenciaAleatoria(sementeDaJanela(e, s), n), s, rotulo);
        }
    relatar();
}

namespace {

struct Sequencia {
    QString caminho;  // "Caixa > Impressão De Recibo"
    QString teclas;
};

// The sequences of the fixture: a "## menu path" heading, then the keys in a fenced block.
std::vector<Sequencia> sequenciasGravadas()
{
    QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/macaco/sequencias/teclas-que-encerravam.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<Sequencia> r;
    bool dentro = false;
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (linha.startsWith(QLatin1String("## "))) {
            QString caminho = linha.mid(3);
            caminho.remove(QRegularExpression(QStringLiteral("\\s*\\(.*\\)\\s*$")));
            r.push_back({caminho.trimmed(), {}});
        } else if (linha.startsWith(QLatin1String("```"))) {
            dentro = !dentro;
        } else if (dentro && !r.empty()) {
            r.back().teclas += linha + u' ';
        }
    }
    return r;
}

}  // namespace

// The sequences that ended the program under a real display, sent again from their menu entry.
TEST_F(Macaco, SequenciasQueEncerravamOProgramaNaoOEncerram)
{
    const std::vector<Sequencia> gravadas = sequenciasGravadas();
    ASSERT_EQ(gravadas.size(), 3u);
    for (const Sequencia& g : gravadas) {
        QString entrada;
        for (const shell::LinhaMenu& m : shell::MenuPrincipal())
            if (shell::CaminhoDoMenu(shell::MenuPrincipal(), m.componente).compare(g.caminho, Qt::CaseInsensitive) == 0)
                entrada = m.componente;
        ASSERT_FALSE(entrada.isEmpty()) << g.caminho.toStdString();
        rodar(entrada, macaco::LerSequencia(g.teclas), 1, g.caminho);
    }
    relatar();
}

// Alt+I at the goods entry opens its include menu; Alt+I again, typed at the open menu, is the menu's:
// the button behind it pressed again ran the menu a second time inside the first one's loop, and the
// Escape that closed the menu ended only the second (the program stayed in the first for good, found
// by the monkey's seed 246 of 40 keys as a hang).
TEST_F(Macaco, AltLetraNoMenuAbertoNaoOAbreDentroDeSi)
{
    rodar(QStringLiteral("EntradaDeProdutos1"), macaco::LerSequencia(QStringLiteral("alt+i alt+i Escape Escape")), 1,
          QStringLiteral("EntradaDeProdutos1 alt+i alt+i"));
    relatar();
}

// Windows and seeds that ended the program, each replayed alone: the sequence check freed under the
// notice of its own start; the registry pattern's search on
// leaving the key, whose warning brought the focus back and left again without end (the stack ran
// out), and whose box, raised while the form was closing by Esc, let the keys free what the focus
// was moving to.
TEST_F(Macaco, SementesQueEncerravamOProgramaNaoOEncerram)
{
    struct Caso {
        const char* entrada;
        quint32 semente;
        int teclas;
    };
    constexpr Caso kCasos[] = {
        {"CadastroSubgrupo1", 1, 8},
        {"UnidadedeMedida1", 1, 8},
        // a window freed by a key typed while its own key's work was still running
        {"ArrumarSequencias1", 5, 150},
        // a figure typed at goods entry's include menu, handed back to the menu, included without end
        {"EntradaDeProdutos1", 2, 300},
        // held keys that opened the service invoices' desk and closed it under its open-time warnings
        {"RelatriodeProdutosporFornecedor1", 11, 300},
        // a barcode read into the fixed expense's code, left as the closing brought a dialog forward:
        // its look-up failed in the server, and the failure's box waited with no closing step to come
        {"CadastrodeLaboratrios1", 65, 300},
    };
    for (const Caso& c : kCasos) {
        const QString e = QString::fromLatin1(c.entrada);
        rodar(e, macaco::SequenciaAleatoria(sementeDaJanela(e, c.semente), c.teclas), c.semente,
              e + QStringLiteral(" semente %1").arg(c.semente));
    }
    relatar();
}

namespace {

// Keys sent in one burst: each is already waiting when the one before it is handled, and goes to
// the window the first went to, as the window system hands keys on before the window manager has
// moved the focus to what the first opened.
void rajada(QWidget* alvo, const macaco::Tecla& t, int vezes)
{
    QPointer<QWidget> w(alvo);
    for (int i = 0; i < vezes; ++i)
        QMetaObject::invokeMethod(
            qApp,
            [w, t] {
                if (!w) return;
                QApplication::setActiveWindow(w->window());
                w->setFocus(Qt::OtherFocusReason);
                macaco::DigitarEm(w, t);
            },
            Qt::QueuedConnection);
}

// Answers each search the burst opened with Enter (its first document chosen) until none is left.
struct Escolhedor {
    QTimer timer;
    int escolhidas = 0;
    Escolhedor()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* p = qobject_cast<TelaVenda::TFrmPesquisaOrOsCo*>(QApplication::activeModalWidget())) {
                ++escolhidas;
                p->GridTmp()->setFocus();
                QTest::keyClick(p->GridTmp(), Qt::Key_Return);
            }
        });
        timer.start(20);
    }
};

}  // namespace

// F7 F7 and F5 F5 at the sale screen in one burst: one search, one pull, the order's or the budget's
// item once on the sale.
TEST_F(Macaco, PuxarDuasVezesNumaRajadaPuxaUmaVez)
{
    platform::setMessageBoxHost(&caixas);
    abrirCaixa(true);
    funcoes::ExecuteSQL(
        QStringLiteral("DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, preco_prazo) VALUES "
                       "(301, 'ARROZ', 'UN', 50, true, 10, 10), (302, 'FEIJAO', 'UN', 50, true, 8, 8) ON CONFLICT (codigo) "
                       "DO NOTHING; INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0) ON CONFLICT DO NOTHING;"
                       "INSERT INTO os1 (numero, emissao, hora_emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                       "nome_vendedor, lancado, codigo_situacao, total_vista, total_prazo) VALUES (5, current_date, '10:30', "
                       "1, 'CONSUMIDOR', 1, 'JOAO', 'S', 1, 10, 10);"
                       "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
                       "valor_total_prazo) VALUES (5, 301, 'ARROZ', 'UN', 1, 10, 10, 10);"
                       "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                       "lancado, qtd_dias_validade_precos, total_vista, total_prazo) VALUES (3, current_date, 1, "
                       "'CONSUMIDOR', 1, 'JOAO', 'S', 30, 8, 8);"
                       "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                       "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES (3, 302, 'FEIJAO', 'UN', 1, "
                       "8, 8, 8, 8, 4)"),
        banco());
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    qvrtest::processarEventos();
    auto* tela = qobject_cast<TelaVenda::TFrmInclusaoVendas*>(shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")));
    ASSERT_NE(tela, nullptr);
    const auto linhas = [](const char* coluna, int numero) {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpvendas2_1 WHERE %1 = :n").arg(QLatin1String(coluna)),
                                 {{QStringLiteral(":n"), numero}}, banco())
            .toInt();
    };
    struct Caso {
        Qt::Key tecla;
        const char* coluna;
        int numero;
    };
    for (const Caso& c : {Caso{Qt::Key_F7, "numero_os1", 5}, Caso{Qt::Key_F5, "numero_orcamentos1", 3}}) {
        SCOPED_TRACE(c.coluna);
        Escolhedor escolhedor;
        rajada(tela->EditCodigoProduto(), {c.tecla, Qt::NoModifier}, 2);
        // the pull done (a loaded machine takes its time to open the search), then a moment for a second
        EXPECT_TRUE(QTest::qWaitFor([&] { return escolhedor.escolhidas > 0 && linhas(c.coluna, c.numero) > 0; }, 10000));
        QTest::qWait(100);
        EXPECT_EQ(escolhedor.escolhidas, 1);
        EXPECT_EQ(linhas(c.coluna, c.numero), 1);
    }
}

// F4 F4 at the sale screen in one burst: a conditional of one piece is pulled once, its item once
// on the sale and nothing else added.
TEST_F(Macaco, PuxarCondicionalDuasVezesNumaRajadaPuxaUmaVez)
{
    platform::setMessageBoxHost(&caixas);
    abrirCaixa(true);
    funcoes::ExecuteSQL(
        QStringLiteral("DELETE FROM condicional2; DELETE FROM condicional1;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, preco_prazo) VALUES "
                       "(303, 'CAMISA', 'UN', 50, true, 40, 40) ON CONFLICT (codigo) DO NOTHING;"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0) ON CONFLICT DO NOTHING;"
                       "INSERT INTO condicional1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                       "lancado, venda) VALUES (8, 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 'N');"
                       "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_devolvida, "
                       "qtd_vendida, valor_un, custo_un) VALUES (80, 8, 303, 'CAMISA', 'UN', 1, 0, 0, 40, 20)"),
        banco());
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    qvrtest::processarEventos();
    auto* tela = qobject_cast<TelaVenda::TFrmInclusaoVendas*>(shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")));
    ASSERT_NE(tela, nullptr);
    const int cliente = funcoes::ValorSQL(QStringLiteral("SELECT codigo_cliente FROM tmpvendas1_1 WHERE numero = 0"), {},
                                          banco()).toInt();
    ASSERT_EQ(cliente, 1);
    const auto itens = [] { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpvendas2_1"), {}, banco()).toInt(); };
    const int antes = itens();
    rajada(tela->EditCodigoProduto(), {Qt::Key_F4, Qt::NoModifier}, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return itens() > antes; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpvendas2_1 WHERE numero_condicional1 = 8 AND "
                                               "pk_condicional2 = 80"),
                                {}, banco())
                  .toInt(),
              1);
    EXPECT_EQ(itens(), antes + 1);
}

// F2 F2 at goods entry in one burst: one new draft. The second F2 waited while the first was
// handled; once it is done, it is refused.
TEST_F(Macaco, IncluirEntradaDuasVezesNumaRajadaIncluiUmaVez)
{
    platform::setMessageBoxHost(&caixas);
    const auto rascunhos = [] { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad1"), {}, banco()).toInt(); };
    janela->Executar(QStringLiteral("EntradaDeProdutos1"));
    qvrtest::processarEventos();
    QWidget* entrada = shell::FormAberto(QStringLiteral("TFrmEntradaProdutos"));
    ASSERT_NE(entrada, nullptr);
    const int antes = rascunhos();
    QWidget* foco = entrada->focusWidget() ? entrada->focusWidget() : entrada;
    rajada(foco, {Qt::Key_F2, Qt::NoModifier}, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rascunhos() > antes; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(rascunhos(), antes + 1);
    // a key typed after the first was handled is a new one
    rajada(foco, {Qt::Key_F2, Qt::NoModifier}, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rascunhos() > antes + 1; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(rascunhos(), antes + 2);
}

// At the counter, in the payment window the sale screen's Alt+P opened (and is still running): the
// cash typed in "Dinheiro" and Alt+C press "Confirmar Venda", and the sale is posted with that cash.
// The payment is a window of its own: its keys are not the screen's second trigger.
TEST_F(Macaco, AltCNoDinheiroDoPagamentoConfirmaAVenda)
{
    platform::setMessageBoxHost(&caixas);
    abrirCaixa(true);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, preco_prazo) VALUES "
                                       "(304, 'MATE PAGO', 'UN', 50, true, 10, 10) ON CONFLICT (codigo) DO NOTHING;"
                                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0) ON CONFLICT DO "
                                       "NOTHING"),
                        banco());
    // a new sale, not one an earlier test left open on the station
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    qvrtest::processarEventos();
    auto* tela = qobject_cast<TelaVenda::TFrmInclusaoVendas*>(shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")));
    ASSERT_NE(tela, nullptr);
    ASSERT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpvendas2_1"), {}, banco()).toInt(), 0);
    tela->CodigoVendedor()->setFocus();
    tela->CodigoVendedor()->selectAll();
    QTest::keyClicks(tela->CodigoVendedor(), QStringLiteral("1"));
    QTest::keyClick(tela->CodigoVendedor(), Qt::Key_Return);
    tela->EditCodigoProduto()->setFocus();
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("304"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    qvrtest::processarEventos();
    const auto vendas = [] {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM vendas2 WHERE codigo_produto = 304"), {}, banco()).toInt();
    };
    const int antes = vendas();
    // the clerk's keys in the payment window once it shows; sent back to the sale if Alt+C did nothing
    QString foco;
    int vistas = 0;
    QTimer caixa;
    QObject::connect(&caixa, &QTimer::timeout, [&] {
        PagamentoVenda::TFrmInclusaoVendas2* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PagamentoVenda::TFrmInclusaoVendas2*>(w); p && p->isVisible()) d = p;
        // the clerk types once the window is in front: shown, it is activated a moment later (later
        // still under a skin, as the long run of the monkey leaves one), and a key typed before goes
        // to the window still in front, where Alt+C is the menu bar's "Cadastro"
        if (!d || (vistas == 0 && QApplication::activeWindow() != d)) return;
        if (vistas++ == 0) {
            QWidget* dinheiro = d->Campo(QStringLiteral("DINHEIRO"));
            foco = QApplication::focusWidget() == dinheiro ? QStringLiteral("dinheiro") : QStringLiteral("outro");
            QTest::keyClicks(dinheiro, QStringLiteral("10"));
            QTest::keyClick(dinheiro, Qt::Key_C, Qt::AltModifier);
        } else if (vistas > 40) {
            d->RetornarClick();
        }
    });
    caixa.start(20);
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    // the sale posted, or the window sent back after forty looks at it
    QTest::qWaitFor([&] { return vistas > 40 || vendas() != antes; }, 10000);
    caixa.stop();
    EXPECT_EQ(foco, QStringLiteral("dinheiro"));
    EXPECT_LE(vistas, 40) << "o pagamento ficou aberto";
    EXPECT_EQ(vendas(), antes + 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT dinheiro FROM vendas1 WHERE numero = (SELECT max(numero) FROM vendas2 "
                                               "WHERE codigo_produto = 304)"),
                                {}, banco())
                  .toDouble(),
              10.0);
}

namespace {

// The program's own close path: a backup installed, counted instead of run.
struct HostSaida : shell::HostMenu {
    int backups = 0;
    bool BackupInstalado() override { return true; }
    void EfetuarBackup() override { ++backups; }
};

}  // namespace

// "Sair" with a window open: the window closes as its close asks, then the backup is offered, as
// without one; answered yes, it runs.
TEST_F(Macaco, SairComJanelaAbertaOfereceOBackup)
{
    platform::setMessageBoxHost(&caixas);
    HostSaida host;
    janela->host = &host;
    for (const char* e : {"RelatrioTotaldeVendaseRecebimentos1", "ManutenoDeReceitas1", "CompactareEnviarporEmail1"}) {
        SCOPED_TRACE(e);
        janela->Executar(QString::fromLatin1(e));
        qvrtest::processarEventos();
        EXPECT_FALSE(janela->Area()->subWindowList().isEmpty());
        caixas.clear();
        caixas.answer(true);
        const int antes = host.backups;
        janela->Executar(QStringLiteral("MnuSair"));
        qvrtest::processarEventos();
        QStringList textos;
        for (const platform::MessageRequest& r : caixas.shown()) textos << r.text;
        EXPECT_TRUE(textos.contains(QStringLiteral("Deseja Efetuar o Backup do Sistema Agora?"))) << textos.join(u'|').toStdString();
        EXPECT_EQ(host.backups, antes + 1);
        EXPECT_FALSE(janela->isVisible());
        mostrarPrincipal();
    }
    janela->host = nullptr;
}

// "Sair" with a window of its own open (the general parameters, something typed in them): that window
// is asked first, as its close asks; kept, the program stays open with it; let go, the backup is
// offered and the program ends, no window of it left on the screen.
TEST_F(Macaco, SairComJanelaPropriaPerguntaAntesDeTerminar)
{
    platform::setMessageBoxHost(&caixas);
    HostSaida host;
    janela->host = &host;
    janela->Executar(QStringLiteral("ParmetrosGeraisNFe1"));
    qvrtest::processarEventos();
    QPointer<QWidget> parametros = shell::FormAberto(QStringLiteral("TFrmParametrosNFE"));
    ASSERT_NE(parametros, nullptr);
    ASSERT_TRUE(parametros->isWindow());
    auto* fantasia = parametros->findChild<QLineEdit*>(QStringLiteral("emitente_nomefantasia"));
    ASSERT_NE(fantasia, nullptr);
    fantasia->setFocus();
    // a long run's keys before this may have saved a name of their own: the typing replaces it
    fantasia->selectAll();
    QTest::keyClicks(fantasia, QStringLiteral("LOJA DO TESTE"));
    const QString descartar = QStringLiteral("As alterações não foram gravadas. Deseja descartá-las?");
    const auto textos = [this] {
        QStringList r;
        for (const platform::MessageRequest& m : caixas.shown()) r << m.text;
        return r;
    };
    caixas.clear();
    caixas.answer(false);
    janela->Executar(QStringLiteral("MnuSair"));
    qvrtest::processarEventos();
    EXPECT_EQ(textos(), QStringList{descartar});
    EXPECT_TRUE(janela->isVisible());
    ASSERT_FALSE(parametros.isNull());
    EXPECT_TRUE(parametros->isVisible());
    EXPECT_EQ(fantasia->text(), QStringLiteral("LOJA DO TESTE"));
    EXPECT_EQ(host.backups, 0);
    caixas.clear();
    caixas.answer(true);
    caixas.answer(true);
    janela->Executar(QStringLiteral("MnuSair"));
    qvrtest::processarEventos();
    EXPECT_EQ(textos(), (QStringList{descartar, QStringLiteral("Deseja Efetuar o Backup do Sistema Agora?")}));
    EXPECT_EQ(host.backups, 1);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(parametros.isNull() || !parametros->isVisible());
    janela->host = nullptr;
    mostrarPrincipal();
}

namespace {

// A key a window binds: to an action or a shortcut of its own, with where it answers.
struct Ligacao {
    QKeySequence tecla;
    QWidget* dono = nullptr;
    Qt::ShortcutContext contexto = Qt::WindowShortcut;
    QString nome;
};

// Whether both answer the key at once somewhere in the window (the toolkit then fires neither).
bool seSobrepoem(const Ligacao& a, const Ligacao& b)
{
    const auto cobre = [](const Ligacao& x, const Ligacao& y) {
        return x.contexto == Qt::WindowShortcut || x.dono == y.dono || x.dono->isAncestorOf(y.dono);
    };
    if (a.contexto == Qt::WidgetShortcut || b.contexto == Qt::WidgetShortcut) return a.dono == b.dono;
    return cobre(a, b) || cobre(b, a);
}

std::vector<Ligacao> ligacoesDa(QWidget* janela)
{
    std::vector<Ligacao> r;
    for (QAction* a : janela->findChildren<QAction*>()) {
        if (!a->isEnabled() || a->shortcutContext() == Qt::ApplicationShortcut) continue;
        for (QObject* o : a->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            // an action of a pop-up menu answers while the menu is open, in the menu
            if (!w || !w->isVisible() || qobject_cast<QMenu*>(w) || !janela->isAncestorOf(w)) continue;
            for (const QKeySequence& k : a->shortcuts())
                r.push_back({k, w, a->shortcutContext(), QStringLiteral("ação ") + (a->objectName().isEmpty() ? a->text() : a->objectName())});
            break;
        }
    }
    for (QShortcut* s : janela->findChildren<QShortcut*>()) {
        auto* w = qobject_cast<QWidget*>(s->parent());
        if (!s->isEnabled() || !w || !w->isVisible() || s->context() == Qt::ApplicationShortcut) continue;
        for (const QKeySequence& k : s->keys()) r.push_back({k, w, s->context(), QStringLiteral("atalho de ") + w->objectName()});
    }
    return r;
}

// The keys the main window binds outside its child windows: its menu's entries and the bar's letters.
std::vector<Ligacao> teclasDoMenu(QMainWindow* principal)
{
    std::vector<Ligacao> r;
    const auto foraDasFilhas = [](QObject* o) {
        for (; o; o = o->parent())
            if (o->isWidgetType()) return funcoes::JanelaMdiDe(static_cast<QWidget*>(o)) == nullptr;
        return true;
    };
    for (QAction* a : principal->findChildren<QAction*>())
        if (a->isEnabled() && a->isVisible() && foraDasFilhas(a))
            for (const QKeySequence& k : a->shortcuts())
                r.push_back({k, principal, a->shortcutContext(), QStringLiteral("entrada do menu ") + a->objectName()});
    for (QShortcut* s : principal->findChildren<QShortcut*>())
        if (s->isEnabled() && foraDasFilhas(s))
            for (const QKeySequence& k : s->keys()) r.push_back({k, principal, s->context(), QStringLiteral("atalho do menu")});
    for (QAction* a : principal->menuBar()->actions())
        if (a->isVisible() && !QKeySequence::mnemonic(a->text()).isEmpty())
            r.push_back({QKeySequence::mnemonic(a->text()), principal, Qt::WindowShortcut, QStringLiteral("menu ") + a->objectName()});
    return r;
}

// Whether the binding answers the key while the focus is on `foco`.
bool responde(const Ligacao& l, const QWidget* foco)
{
    if (l.contexto == Qt::WidgetShortcut) return l.dono == foco;
    if (l.contexto == Qt::WidgetWithChildrenShortcut) return l.dono == foco || l.dono->isAncestorOf(foco);
    return true;
}

// Whether the key typed at the focused field is taken before the toolkit looks for its shortcuts
// (the frame fires the child window's own, or the field keeps it): only then is the menu's
// binding of the same key not a second one.
bool tomadaAntesDosAtalhos(QWidget* foco, const QKeySequence& tecla)
{
    QKeyEvent sonda(QEvent::ShortcutOverride, tecla[0].key(), tecla[0].keyboardModifiers());
    sonda.ignore();
    QApplication::sendEvent(foco, &sonda);
    // a key of no binding: what the probe left pending is let go
    QKeyEvent nada(QEvent::ShortcutOverride, Qt::Key_F35, Qt::NoModifier);
    nada.ignore();
    QApplication::sendEvent(foco, &nada);
    return sonda.isAccepted();
}

}  // namespace

// No window of the menu binds one key twice where both would answer: the toolkit would say the
// key is ambiguous and do neither. A child window's key that the main menu binds too (the goods
// entry's Ctrl+P and the price look-up's) must be the child's.
TEST_F(Macaco, NenhumaJanelaLigaUmaTeclaDuasVezes)
{
    platform::setMessageBoxHost(&caixas);
    funcoes::gExecutarModal = [](QDialog&) { return int(QDialog::Rejected); };
    QStringList duplas;
    for (const QString& e : qvrtest::entradasComJanela(*janela)) {
        caixas.clear();
        for (int i = 0; i < 4; ++i) caixas.answer(true);
        janela->Executar(e);
        qvrtest::processarEventos();
        std::vector<QWidget*> janelas;
        for (QMdiSubWindow* s : janela->Area()->subWindowList())
            if (s->isVisible()) janelas.push_back(s);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != janela.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) janelas.push_back(w);
        const std::vector<Ligacao> menu = teclasDoMenu(janela.get());
        for (QWidget* j : janelas) {
            const std::vector<Ligacao> l = ligacoesDa(j);
            for (size_t a = 0; a < l.size(); ++a)
                for (size_t b = a + 1; b < l.size(); ++b)
                    if (l[a].tecla == l[b].tecla && seSobrepoem(l[a], l[b]))
                        duplas << QStringLiteral("%1 (%2): %3 em %4 e %5")
                                      .arg(e, j->windowTitle(), l[a].tecla.toString(), l[a].nome, l[b].nome);
            QWidget* foco = QApplication::focusWidget();
            if (!qobject_cast<QMdiSubWindow*>(j) || !foco || !j->isAncestorOf(foco)) continue;
            for (const Ligacao& propria : l)
                for (const Ligacao& m : menu)
                    if (propria.tecla == m.tecla && responde(propria, foco) && !tomadaAntesDosAtalhos(foco, m.tecla))
                        duplas << QStringLiteral("%1 (%2): %3 em %4 e na %5")
                                      .arg(e, j->windowTitle(), m.tecla.toString(), propria.nome, m.nome);
        }
        limpar();
    }
    duplas.removeDuplicates();
    EXPECT_TRUE(duplas.isEmpty()) << duplas.join(u'\n').toStdString();
}

// The remittance window closed while its list of new slips is open: the list, freed with it, reloads
// nothing of a window already gone.
TEST_F(Macaco, RemessaFechadaComAListaAbertaNaoEncerraOPrograma)
{
    platform::setMessageBoxHost(&caixas);
    janela->Executar(QStringLiteral("GerarRemessa1"));
    qvrtest::processarEventos();
    auto* remessa = qobject_cast<Boletos::TFrmGerarBoletos*>(shell::FormAberto(QStringLiteral("TFrmGerarBoletos")));
    ASSERT_NE(remessa, nullptr);
    remessa->incluirBoletos->click();
    qvrtest::processarEventos();
    QPointer<QWidget> p(remessa);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    limpar();
    EXPECT_TRUE(p.isNull());
}

// The service invoices' desk, which warns of its missing configuration as it shows, closed by an Esc
// that reaches it while the first warning is up (keys typed as it opened, handed on to it): the desk
// and its child window are freed once their show is over, not under it, and the warnings are read to
// the end.
TEST_F(Macaco, JanelaFechadaNosAvisosDaAberturaNaoEncerraOPrograma)
{
    // the station has no service invoice configuration: the desk warns as it shows
    QPointer<QWidget> mesa;
    bool abrindo = true, fechada = false, livreAoAbrir = false;
    int avisos = 0;
    QTimer balconista;
    QObject::connect(&balconista, &QTimer::timeout, [&] {
        auto* aviso = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!aviso || !aviso->isVisible()) return;
        if (avisos++ == 0) {
            mesa = shell::FormAberto(QStringLiteral("TFrmGerenciarNFSE"));
            if (!mesa) return;
            QObject::connect(mesa, &QObject::destroyed, &balconista, [&] { livreAoAbrir = abrindo; });
            QTest::keyClick(mesa, Qt::Key_Escape);
            fechada = !mesa || !mesa->isVisible();
        }
        QTest::keyClick(aviso, Qt::Key_Escape);
    });
    balconista.start(10);
    janela->Executar(QStringLiteral("NotaFiscaldeServiosEletronica1"));
    abrindo = false;
    balconista.stop();
    ASSERT_GE(avisos, 1);
    EXPECT_TRUE(fechada);
    EXPECT_FALSE(livreAoAbrir) << "a mesa foi liberada dentro da própria exibição";
    qvrtest::processarEventos();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mesa.isNull());
    EXPECT_EQ(shell::FormAberto(QStringLiteral("TFrmGerenciarNFSE")), nullptr);
    for (QMdiSubWindow* s : janela->Area()->subWindowList()) EXPECT_FALSE(s->isVisible()) << s->windowTitle().toStdString();
}

// "Sair" reached by the menu's letters from a window in front: the program's close path runs and
// offers the backup before the program ends (the run counts it and goes on).
TEST_F(Macaco, SairPelasLetrasDoMenuOfereceOBackup)
{
    rodar(QStringLiteral("RelatrioTotaldeVendaseRecebimentos1"), macaco::LerSequencia(QStringLiteral("alt+u Right Right Return")), 1,
          QStringLiteral("Sair pelas letras"));
    EXPECT_EQ(saidas, 1);
    relatar();
}

// A notice read by the letter typed behind it, asked as the slips' input dialog closed: the offscreen
// platform hands the keys back to no window, so the main window takes the next ones, as the window
// manager gives them to the window under a closed dialog; the letter kept from the notice and the
// menu's letters behind it reach the program at once ("Sair", the backup offered) instead of waiting
// for a window activated later (the closing of the run, whose "Sair" went uncounted and left the
// main window closed for the next window, blamed on that one).
TEST_F(Macaco, TeclasAtrasDeUmAvisoLidoAlcancamOSair)
{
    // the keys typed at a window that closed are kept for the next one, as once the sale screen opened
    funcoes::GuardarTeclasDeJanelaFechada();
    rodar(QStringLiteral("GerarRemessa1"), macaco::LerSequencia(QStringLiteral("alt+g x Return g alt+u Right Right Return")), 1,
          QStringLiteral("Aviso lido e Sair"));
    EXPECT_EQ(saidas, 1);
    // shown again for the next window
    EXPECT_TRUE(janela->isVisible());
    relatar();
}

namespace {

// A field that asks something as it is left (the check of a code typed into it).
struct PerguntaAoSair : QObject {
    int perguntas = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            ++perguntas;
            QMessageBox aviso(QMessageBox::Warning, QStringLiteral("Aviso"), QStringLiteral("Código não encontrado!"),
                              QMessageBox::Ok);
            aviso.exec();
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

// At the closing, a dialog left behind the window in front is brought to the front; the field it takes
// the focus from asks something as it is left: that question is closed as well, then the dialog (the
// next attempt was only scheduled after the activation, and the question waited with none to come).
TEST_F(Macaco, PerguntaAbertaAoTrazerODialogoParaAFrenteEFechada)
{
    QDialog atras;
    atras.setWindowTitle(QStringLiteral("Atrás"));
    atras.show();
    QWidget frente;
    auto* campo = new QLineEdit(&frente);
    PerguntaAoSair pergunta;
    frente.show();
    frente.activateWindow();
    QApplication::setActiveWindow(&frente);
    campo->setFocus();
    qvrtest::processarEventos();
    ASSERT_TRUE(campo->hasFocus());
    campo->installEventFilter(&pergunta);
    // a question nothing closes would wait for the watchdog: it is ended here, and the run with it
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] {
        if (auto* aviso = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) aviso->done(0);
        QApplication::exit(1);
    });
    limite.start(10000);
    const QString presa = digitar({}, 1, [] {});
    campo->removeEventFilter(&pergunta);
    EXPECT_FALSE(terminou_) << comoTerminou_.toStdString();
    EXPECT_TRUE(presa.isEmpty()) << presa.toStdString();
    EXPECT_EQ(pergunta.perguntas, 1);
    EXPECT_FALSE(atras.isVisible());
    limpar();
}

// F4 on a registry with no row, right behind a search key its box refuses on leaving: the clerk reads
// the search's warning, then the alteration's, one after the other as the program's own boxes (the
// leaving's warning is shown once the focus change is done), never the second under the first.
TEST_F(Macaco, F4AtrasDeUmaChaveRecusadaAvisaNaOrdemDasTeclas)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM tamanhos"), banco());
    janela->Executar(QStringLiteral("CadastrodeTamanhos1"));
    ASSERT_FALSE(janela->Area()->subWindowList().isEmpty());
    auto* f = janela->Area()->subWindowList().constLast()->findChild<registries::FormRegistro*>();
    ASSERT_TRUE(f);
    f->ChavePesquisa()->setFocus();
    qvrtest::processarEventos();
    ASSERT_TRUE(f->ChavePesquisa()->hasFocus());
    // each box as it shows, and whether another was still up under it; read with its Enter
    qvrtest::CaixasVistas caixas;
    qvrtest::Balconista balconista(janela->windowHandle(), QStringLiteral("8D F4"));
    ASSERT_TRUE(balconista.Digitar());
    caixas.Respondidas();
    EXPECT_EQ(caixas.vistas.join(u'|').toStdString(),
              "Dados Para Pesquisa não São Válidos !|Nenhum Registro Selecionado Para Alteração !");
    EXPECT_EQ(caixas.sobrepostas, 0);
    limpar();
}

// A code no row has, typed and not yet left, right before the F6 that opens its search: the code's
// refusal is told alone and the search does not open (the field's leaving to the search told it over
// the search); the field keeps the focus, emptied, for the code typed again. So it is at the sale
// screen's "..." clicked with the mouse, whose press leaves the field.
TEST_F(Macaco, CodigoRecusadoAntesDoF6AvisaSemAbrirAPesquisa)
{
    struct Caso {
        const char* entrada;
        const char* campo;
        const char* aviso = "Código não encontrado!";
        bool esvaziado = true;   // the code refused is put away (the product labels keep it to be corrected)
        const char* botao = nullptr;   // the search's button clicked with the mouse instead of F6
    };
    const Caso casos[] = {
        {"RecebimentoDeContas1", "codigo_cliente"},
        {"PagamentodeContas1", "codigo_fornecedor"},
        {"InclusodeOramento1", "codigo_cliente"},
        {"InclusodeOramento1", "codigo_vendedor"},
        {"InclusoDeCondicional1", "codigo_cliente"},
        {"InclusoDeCondicional1", "codigo_vendedor"},
        {"SuprimentoDeCaixa1", "codigo_receita"},
        {"SangriaDeCaixa1", "codigo_despesa"},
        {"EtiquetasParaImpressoraJatodeTinta1", "codigo"},
        {"Impresso1", "codigo"},
        {"ImpressodeEtiquetasdeGongulasArgox1", "codigo", "Código não Encontrado!", false},
        {"HistricodoEstoque1", "codigo"},
        {"ApuraodeHoras2", "codigo", "funcionario não encontrado !!"},
        {"ExtratoMovimentacaoCashBack", "codigo"},
        {"ImpressodeReciboAvulso1", "codigo_cliente", "Código não Encontrado!"},
        {"CompactareEnviarporEmail1", "codigo", "Código não encontrado"},
        // a report's code field, the same in every report
        {"RelatriodeSaldodeHorasExtra1", "codigo", "Funcionario não encontrado !"},
        // the sale screen's customer and seller, and the customer's "..." clicked
        {"InclusoDeVendas1", "codigo_cliente"},
        {"InclusoDeVendas1", "codigo_vendedor", "Código Não Encontrado !"},
        {"InclusoDeVendas1", "codigo_cliente", "Código não encontrado!", true, "BTPesquisaCliente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + c.campo);
        abrirCaixa(true);
        QLineEdit* campo = nullptr;
        {
            // a question of the opening (a draft left behind) answered with its Enter; the window asks it
            // once it shows, so its turn comes while the reader is still there
            qvrtest::CaixasVistas abertura;
            janela->Executar(QString::fromLatin1(c.entrada));
            qvrtest::processarEventos();
            abertura.Respondidas();
        }
        qvrtest::processarEventos();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = w->findChild<QLineEdit*>(QString::fromLatin1(c.campo)); l && l->isVisible() && l->isEnabled()) campo = l;
        ASSERT_TRUE(campo);
        campo->setFocus();
        qvrtest::processarEventos();
        ASSERT_TRUE(campo->hasFocus());
        qvrtest::CaixasVistas caixas;
        // the search a click opened: noted and closed
        QStringList abertas;
        QTimer fechar;
        QObject::connect(&fechar, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !qobject_cast<QMessageBox*>(d) &&
                                                         !qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    abertas << d->windowTitle();
                    d->reject();
                }
        });
        qvrtest::Balconista balconista(campo->window()->windowHandle(),
                                       QLatin1String(c.botao ? "98765 ~100" : "98765 F6 ~300"));
        ASSERT_TRUE(balconista.Digitar());
        caixas.Respondidas();
        if (c.botao) {
            auto* botao = campo->window()->findChild<QAbstractButton*>(QLatin1String(c.botao));
            ASSERT_TRUE(botao);
            ASSERT_TRUE(campo->hasFocus());
            ASSERT_FALSE(campo->text().isEmpty());
            fechar.start(50);
            QTimer::singleShot(0, botao, [botao] { QTest::mouseClick(botao, Qt::LeftButton); });
            QTest::qWait(500);
            caixas.Respondidas();
            QTest::qWait(300);
            fechar.stop();
        }
        EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), c.aviso);
        EXPECT_EQ(caixas.sobrepostas, 0);
        EXPECT_TRUE(balconista.abertasAoFim.isEmpty()) << balconista.abertasAoFim.join(u',').toStdString();
        EXPECT_TRUE(abertas.isEmpty()) << abertas.join(u',').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), campo);
        if (c.esvaziado) EXPECT_TRUE(campo->text().isEmpty());
        limpar();
    }
}

namespace {

// The most message boxes on screen at once while it lives, and the texts in the order shown.
struct CaixasJuntas : QObject {
    int maximo = 0;
    QStringList textos;
    CaixasJuntas() { qApp->installEventFilter(this); }
    ~CaixasJuntas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* caixa = qobject_cast<QMessageBox*>(o)) {
                textos << caixa->text();
                int n = 0;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++n;
                maximo = std::max(maximo, n);
            }
        return false;
    }
};

}  // namespace

// The budget entry opened with a budget left unfinished: the codes typed at its question wait for
// the window and reach the seller's code once it is answered (Esc); each code no row has is refused
// as its field is left, and the refusals come one after the other. The second came up over the
// first, still open (found by the keyboard monkey's seed 471 of 300 keys: five boxes piled up).
TEST_F(Macaco, CodigosDigitadosNaPerguntaDoRascunhoSaoRecusadosUmDepoisDoOutro)
{
    const orders::Rascunho t = orders::orcamentos::TabelasOrcamento(1);
    t.CriarTabelas(banco());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (qtd) VALUES (1)").arg(t.Nome(orders::orcamentos::kItens)), banco());
    CaixasJuntas caixas;
    rodar(QStringLiteral("InclusodeOramento1"), macaco::LerSequencia(QStringLiteral("9 8 7 Return e 6 5 4 Return Escape")), 1,
          QStringLiteral("InclusodeOramento1 com rascunho"));
    ASSERT_GE(caixas.textos.size(), 3);
    EXPECT_EQ(caixas.textos.front(), QStringLiteral("Existe um orçamento que não foi finalizado, deseja recuperar?"));
    EXPECT_EQ(caixas.textos.mid(1).join(u'|').toStdString(), "Código não encontrado!|Código não encontrado!");
    EXPECT_EQ(caixas.maximo, 1);
    relatar();
}

// A command key of the sale screen typed right behind the Enter of a code no product has, while the
// code's refusal shows and the focus is still the screen's: the key is the box's, and the screen's
// command (pulling a conditional, a budget, a service order) does not run behind it, with its own
// refusal over the code's.
TEST_F(Macaco, ComandoDaTelaAtrasDeUmaCaixaNaoRodaAtrasDela)
{
    for (const char* tecla : {"F4", "F5", "F7"}) {
        SCOPED_TRACE(tecla);
        abrirCaixa(true);
        {
            qvrtest::CaixasVistas abertura;
            janela->Executar(QStringLiteral("InclusoDeVendas1"));
            qvrtest::processarEventos();
            abertura.Respondidas();
        }
        qvrtest::processarEventos();
        QLineEdit* codigo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = w->findChild<QLineEdit*>(QStringLiteral("EditCodigoProduto")); l && l->isVisible()) codigo = l;
        ASSERT_TRUE(codigo);
        codigo->setFocus();
        qvrtest::processarEventos();
        ASSERT_TRUE(codigo->hasFocus());
        qvrtest::CaixasVistas caixas;
        // the box stays up until every key is typed: read at once, on a loaded machine it was gone
        // before the command key came, which the screen then rightly ran
        caixas.leitor.stop();
        qvrtest::Balconista balconista(codigo->window()->windowHandle(),
                                       QStringLiteral("98765 Return %1 ~300").arg(QString::fromLatin1(tecla)));
        balconista.antesDeFechar = [&] {
            caixas.leitor.start(20);
            caixas.Respondidas();
        };
        ASSERT_TRUE(balconista.Digitar());
        caixas.Respondidas();
        EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), "Código não encontrado!");
        EXPECT_EQ(caixas.sobrepostas, 0);
        EXPECT_TRUE(balconista.abertasAoFim.isEmpty()) << balconista.abertasAoFim.join(u',').toStdString();
        limpar();
    }
}

// At the payment, cash short of the total and Esc: the refusal shows, and the Esc typed right behind
// it to put it away (before the box took the focus) is the box's: it does not confirm the sale again
// once the box is answered, the refusal over again (or the sale posted where the first Esc found it
// short). Nor do the keys typed behind a box at the sale screen reach the screen: an Esc behind the
// code's refusal leaves the screen open, an Enter behind it answers nothing there.
TEST_F(Macaco, EscAtrasDaRecusaDoPagamentoNaoConfirmaAVenda)
{
    abrirCaixa(true);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, preco_prazo) VALUES "
                                       "(304, 'MATE PAGO', 'UN', 50, true, 10, 10) ON CONFLICT (codigo) DO NOTHING;"
                                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0) ON CONFLICT DO "
                                       "NOTHING"),
                        banco());
    struct Caso {
        const char* teclas;
        const char* caixas;
        bool pagamentoAberto;   // still open once the boxes are answered
    };
    const Caso casos[] = {
        {"304 Return Alt+P ~400 5 Esc Esc ~400", "Venda A Vista não Pode Deixar Débito !", true},
        {"98765 Return Esc ~300", "Código não encontrado!", false},
        {"98765 Return Return ~300", "Código não encontrado!", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        TelaVenda::DescartarVendaPendente(banco(), 1);
        const auto vendidas = [] {
            return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM vendas2 WHERE codigo_produto = 304"), {}, banco()).toInt();
        };
        const int antes = vendidas();
        {
            qvrtest::CaixasVistas abertura;
            janela->Executar(QStringLiteral("InclusoDeVendas1"));
            qvrtest::processarEventos();
            abertura.Respondidas();
        }
        qvrtest::processarEventos();
        QPointer<TelaVenda::TFrmInclusaoVendas> tela =
            qobject_cast<TelaVenda::TFrmInclusaoVendas*>(shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")));
        ASSERT_TRUE(tela);
        tela->CodigoVendedor()->setFocus();
        tela->CodigoVendedor()->selectAll();
        QTest::keyClicks(tela->CodigoVendedor(), QStringLiteral("1"));
        QTest::keyClick(tela->CodigoVendedor(), Qt::Key_Return);
        tela->EditCodigoProduto()->setFocus();
        qvrtest::processarEventos();
        ASSERT_TRUE(tela->EditCodigoProduto()->hasFocus());
        qvrtest::CaixasVistas caixas;
        // the box stays up until every key is typed, as when the clerk is quicker than the window manager
        caixas.leitor.stop();
        bool pagamentoAberto = false;
        qvrtest::Balconista balconista(tela->window()->windowHandle(), QString::fromLatin1(c.teclas));
        balconista.antesDeFechar = [&] {
            caixas.leitor.start(20);
            caixas.Respondidas();
            // what the keys kept behind the box do once it is answered
            QTest::qWait(300);
            caixas.Respondidas();
            // the payment left as the clerk leaves it, back to the sale
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<PagamentoVenda::TFrmInclusaoVendas2*>(w); p && p->isVisible()) {
                    pagamentoAberto = true;
                    p->RetornarClick();
                }
        };
        ASSERT_TRUE(balconista.Digitar());
        caixas.Respondidas();
        qvrtest::processarEventos();
        EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), c.caixas);
        EXPECT_EQ(caixas.sobrepostas, 0);
        EXPECT_EQ(vendidas(), antes);
        EXPECT_EQ(pagamentoAberto, c.pagamentoAberto);
        EXPECT_TRUE(balconista.abertasAoFim.isEmpty()) << balconista.abertasAoFim.join(u',').toStdString();
        ASSERT_TRUE(tela);
        EXPECT_TRUE(tela->isVisible());
        limpar();
    }
}

