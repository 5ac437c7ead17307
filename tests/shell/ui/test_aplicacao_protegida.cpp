// The program's event loop catches what a handler lets escape: a database error thrown by a
// button's slot in the middle of its transaction is told in Portuguese, the transaction is rolled
// back (nothing of it written), and the program goes on with its other windows open.

#include "shell/aplicacao_protegida.h"
#include "shell/ui/janela_mdi.h"
#include "shell/funcoes_sql.h"
#include "platform/messagebox.h"
#include "support/caixas_vistas.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(AplicacaoProtegida, ErroDoBancoNumBotaoNaoEncerraOPrograma)
{
    auto* app = dynamic_cast<shell::AplicacaoProtegida*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("aplicacao_protegida"));
    funcoes::ExecuteSQL(QStringLiteral("CREATE TEMP TABLE protegida (codigo INTEGER PRIMARY KEY, nome VARCHAR(10))"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO protegida VALUES (1, 'ANTES')"), db);
    platform::ScriptedMessageBox caixas;

    QWidget outra;
    outra.setWindowTitle(QStringLiteral("Outra janela"));
    outra.show();
    QPushButton gravar(QStringLiteral("Gravar"));
    bool segundaParte = false;
    // the first statement goes through, the second is too long for its column: the slot throws
    QObject::connect(&gravar, &QPushButton::clicked, [&] {
        funcoes::AbreTransaction(db, funcoes::Isolamento::LeituraConfirmada);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE protegida SET nome = 'METADE' WHERE codigo = 1"), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO protegida VALUES (2, '12345678901')"), db);
        segundaParte = true;
        funcoes::SalvaTransaction(db);
    });
    gravar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gravar));
    QTest::mouseClick(&gravar, Qt::LeftButton);

    EXPECT_FALSE(segundaParte);
    ASSERT_EQ(caixas.count(), 1);
    const platform::MessageRequest m = caixas.last();
    EXPECT_EQ(m.kind, platform::MessageKind::Error);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("A operação não foi concluída e nada dela foi gravado."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("Um texto é maior do que o campo comporta."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("continuam abertos"))) << m.text.toStdString();
    // nothing half-done: the first update was rolled back with the transaction
    EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT nome FROM protegida WHERE codigo = 1"), {}, db).toString(), QStringLiteral("ANTES"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM protegida"), {}, db).toInt(), 1);
    // the program goes on: its windows open, its loop running, the connection usable
    EXPECT_TRUE(outra.isVisible());
    EXPECT_TRUE(gravar.isVisible());
    bool rodou = false;
    QTimer::singleShot(0, [&] { rodou = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return rodou; }));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE protegida SET nome = 'DEPOIS' WHERE codigo = 1"), db);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT nome FROM protegida WHERE codigo = 1"), {}, db).toString(), QStringLiteral("DEPOIS"));
}

// A button's write whose commit's answer is lost, the connection not made again, escaping its slot:
// the loop's message says that whether it was saved is not known and to check before doing it again,
// never that nothing of it was saved (done again, it would stand twice).
TEST(AplicacaoProtegida, DesfechoIncertoNumBotaoNaoEDitoNaoGravado)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("aplicacao_protegida"));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM outras_despesas WHERE descricao_despesa = 'DESFECHO DO LACO'"), db);
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("aplicacao_protegida_incerta"), [&](QSqlDatabase rede) {
        QPushButton gravar(QStringLiteral("Gravar"));
        QObject::connect(&gravar, &QPushButton::clicked, [&] {
            funcoes::InsereConferido(rede,
                                     QStringLiteral("INSERT INTO outras_despesas (descricao_despesa, valor) VALUES ('DESFECHO DO "
                                                    "LACO', 1) RETURNING id"),
                                     {}, QStringLiteral("outras_despesas"), QStringLiteral("id"));
        });
        gravar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gravar));
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        QTest::mouseClick(&gravar, Qt::LeftButton);
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_EQ(caixas.count(), 1);
    const QString m = caixas.last().text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a operação era gravada e não pôde ser "
                                            "refeita: não se sabe se ela foi gravada.")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("nada dela foi gravado"))) << m.toStdString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM outras_despesas WHERE descricao_despesa = 'DESFECHO DO LACO'"),
                                {}, db)
                  .toInt(),
              1);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM outras_despesas WHERE descricao_despesa = 'DESFECHO DO LACO'"), db);
}

// Any exception, also one of no standard kind, stops at the loop with a message.
TEST(AplicacaoProtegida, ExcecaoDeOutroTipoTambemParaNoLaco)
{
    platform::ScriptedMessageBox caixas;
    QPushButton botao(QStringLiteral("Falhar"));
    int vezes = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&] {
        ++vezes;
        if (vezes == 1) throw std::runtime_error("falha do teste");
        throw 42;
    });
    botao.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&botao));
    QTest::mouseClick(&botao, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("falha do teste")));
    QTest::mouseClick(&botao, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Erro interno desconhecido.")));
    EXPECT_EQ(vezes, 2);
    EXPECT_TRUE(botao.isVisible());
}

namespace {

// The main window with a child window of a field and an "&Iniciar" button, its letters answered at
// the main window's handle as the program's frame answers them.
struct JanelaFilhaComLetra {
    QMainWindow principal;
    QMdiArea* area = new QMdiArea;
    funcoes::MnemonicosDaJanelaMdi* letras = new funcoes::MnemonicosDaJanelaMdi(area);
    QWidget* form = new QWidget;
    QLineEdit* campo = new QLineEdit(form);
    QPushButton* iniciar = new QPushButton(QStringLiteral("&Iniciar"), form);
    JanelaFilhaComLetra()
    {
        principal.setCentralWidget(area);
        qApp->installEventFilter(letras);
        auto* l = new QVBoxLayout(form);
        l->addWidget(campo);
        l->addWidget(iniciar);
    }
    ~JanelaFilhaComLetra() { qApp->removeEventFilter(letras); }

    // The child window in the area, the main window active, the cursor in the field.
    bool mostrar()
    {
        area->addSubWindow(form)->show();
        principal.show();
        QApplication::setActiveWindow(&principal);
        if (!QTest::qWaitForWindowActive(&principal)) return false;
        campo->setFocus();
        return true;
    }
    // A key pressed and let go at the main window's handle, as the window system hands it.
    void teclar(int tecla, Qt::KeyboardModifiers m, const QString& texto)
    {
        QWindow* w = principal.windowHandle();
        qt_handleKeyEvent(w, QEvent::KeyPress, tecla, m, texto);
        qt_handleKeyEvent(w, QEvent::KeyRelease, tecla, m, texto);
    }
};

}  // namespace

// A key comes from the window system to the top-level window first, where a child window's letter
// presses its button. Typed twice in a burst, a key does its window's work once: Alt+I typed again
// while the first Alt+I's work still runs (held in the window system's queue and handed over before
// the work's handling ends), F2 typed again 30 ms after a draft that took no time at all; the menu
// bar does not take the refused Alt for a press of its own. The same keys a moment later work again.
TEST(AplicacaoProtegida, TeclaDaJanelaFilhaDuasVezesNumaRajadaFazOTrabalhoUmaVez)
{
    JanelaFilhaComLetra j;
    QMainWindow& principal = j.principal;
    QWidget* form = j.form;
    QLineEdit* campo = j.campo;
    QPushButton* iniciar = j.iniciar;
    principal.menuBar()->addMenu(QStringLiteral("&Cadastro"))->addAction(QStringLiteral("Clientes"));
    QMdiArea* area = j.area;
    int rascunhos = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F2), form), &QShortcut::activated, [&] { ++rascunhos; });
    area->addSubWindow(form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    campo->setFocus();
    const auto teclar = [&](int tecla, Qt::KeyboardModifiers m) {
        QWindow* w = principal.windowHandle();
        const QString texto = tecla == Qt::Key_I ? QStringLiteral("i") : QString();
        if (m & Qt::AltModifier) qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        qt_handleKeyEvent(w, QEvent::KeyPress, tecla, m, texto);
        qt_handleKeyEvent(w, QEvent::KeyRelease, tecla, m, texto);
        if (m & Qt::AltModifier) qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    };
    int trabalhos = 0;
    QObject::connect(iniciar, &QPushButton::clicked, [&] {
        // the work: the second key of the burst arrives before its handling is over
        if (++trabalhos == 1) teclar(Qt::Key_I, Qt::AltModifier);
    });
    teclar(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(trabalhos, 1);
    // the refused letter leaves the menu bar as it was (offscreen the bar never takes a lone Alt:
    // that half was seen under a real display), not waiting on a letter of its own
    EXPECT_EQ(principal.menuBar()->activeAction(), nullptr);
    campo->setFocus();
    QElapsedTimer entre;
    entre.start();
    teclar(Qt::Key_F2, Qt::NoModifier);
    QTest::qWait(30);
    teclar(Qt::Key_F2, Qt::NoModifier);
    // (a machine that stalled the test near the burst's time may have typed two presses of their own)
    if (entre.elapsed() < 180) EXPECT_EQ(rascunhos, 1);
    const int depoisDaRajada = rascunhos;
    // another key between, or the same one a moment later, is a press of its own
    teclar(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(trabalhos, 2);
    QTest::qWait(250);
    campo->setFocus();
    teclar(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(rascunhos, depoisDaRajada + 1);
}

// A key typed at the window once its letter's work is over is a press of its own, even when it is
// handed over while what was typed during the work is still being delivered (Alt+U typed right after
// a notice's answer ended the work of Alt+G was refused as a second trigger, so "Sair" was never
// reached); one typed during the work is still refused there.
TEST(AplicacaoProtegida, TeclaDigitadaDepoisDoTrabalhoDaLetraNaoERecusada)
{
    JanelaFilhaComLetra j;
    QMainWindow& principal = j.principal;
    int rascunhos = 0, buscas = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F2), j.form), &QShortcut::activated, [&] { ++rascunhos; });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F3), j.form), &QShortcut::activated, [&] { ++buscas; });
    ASSERT_TRUE(j.mostrar());
    const auto teclar = [&j](int tecla, Qt::KeyboardModifiers m, const QString& texto) { j.teclar(tecla, m, texto); };
    int trabalhos = 0;
    QObject::connect(j.iniciar, &QPushButton::clicked, [&] {
        ++trabalhos;
        // typed during the work: refused
        teclar(Qt::Key_F2, Qt::NoModifier, QString());
        // typed once the work is over (by the window system's clock, a few milliseconds past its
        // end), handed over with what was typed during it
        QTimer::singleShot(0, &principal, [&] {
            QElapsedTimer depois;
            depois.start();
            while (depois.elapsed() < 3) {
            }
            teclar(Qt::Key_F3, Qt::NoModifier, QString());
        });
    });
    teclar(Qt::Key_I, Qt::AltModifier, QStringLiteral("i"));
    EXPECT_EQ(trabalhos, 1);
    EXPECT_EQ(rascunhos, 0);
    EXPECT_EQ(buscas, 1);
}

// A key typed in the very millisecond the letter's work ended (the window system's clock counts
// whole milliseconds), handed over with what was typed during the work, is a press of its own: each
// round types a letter whose work ends at once and the next key right behind its end.
TEST(AplicacaoProtegida, TeclaDigitadaNoMilissegundoDoFimDoTrabalhoNaoERecusada)
{
    JanelaFilhaComLetra j;
    QMainWindow& principal = j.principal;
    auto* juntar = new QPushButton(QStringLiteral("&Juntar"), j.form);
    j.form->layout()->addWidget(juntar);
    int buscas = 0, trabalhos = 0;
    for (const Qt::Key k : {Qt::Key_F3, Qt::Key_F4})
        QObject::connect(new QShortcut(QKeySequence(k), j.form), &QShortcut::activated, [&buscas] { ++buscas; });
    ASSERT_TRUE(j.mostrar());
    const auto teclar = [&j](int tecla, Qt::KeyboardModifiers m, const QString& texto) { j.teclar(tecla, m, texto); };
    // the key right behind: typed once the work is over, from the loop's next turn
    int seguinte = Qt::Key_F3;
    const auto trabalho = [&] {
        ++trabalhos;
        QTimer::singleShot(0, &principal, [&teclar, &seguinte] { teclar(seguinte, Qt::NoModifier, QString()); });
    };
    QObject::connect(j.iniciar, &QPushButton::clicked, trabalho);
    QObject::connect(juntar, &QPushButton::clicked, trabalho);
    // the letters and the keys behind them alternate: none is a second press of the one before
    constexpr int kRodadas = 8;
    for (int r = 0; r < kRodadas; ++r) {
        seguinte = r % 2 ? Qt::Key_F4 : Qt::Key_F3;
        if (r % 2) teclar(Qt::Key_J, Qt::AltModifier, QStringLiteral("j"));
        else teclar(Qt::Key_I, Qt::AltModifier, QStringLiteral("i"));
    }
    EXPECT_EQ(trabalhos, kRodadas);
    EXPECT_EQ(buscas, kRodadas);
}

// A child window's "&Iniciar" pressed by its letter, at the main window's handle, runs a work that
// waits (painting, a box): Esc typed meanwhile closes the window, and it is freed once the work is
// over, never under it (the work went on with its fields gone).
TEST(AplicacaoProtegida, JanelaFilhaFechadaDuranteOTrabalhoDaSuaLetraELiberadaDepois)
{
    JanelaFilhaComLetra j;
    QMainWindow& principal = j.principal;
    QWidget* form = j.form;
    QLineEdit* campo = j.campo;
    QMdiSubWindow* sub = j.area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    campo->setFocus();
    QPointer<QWidget> vivo(form);
    bool livreNoTrabalho = false;
    QObject::connect(j.iniciar, &QPushButton::clicked, [&] {
        // the window closed while the work waits, and the wait's events handled
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        livreNoTrabalho = vivo.isNull();
    });
    QWindow* w = principal.windowHandle();
    qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, QStringLiteral("i"));
    qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_I, Qt::AltModifier, QStringLiteral("i"));
    EXPECT_FALSE(livreNoTrabalho);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
}

// A child window's "&Excluir" asks its question; a letter typed at the question while the focus is
// still the child's (the question's activation comes later) is the question's, never the child's
// button behind it: "&Excluir" pressed again asked a second question over the first, and the two
// answers deleted one row twice (the program died under the keyboard monkey's seed 419).
TEST(AplicacaoProtegida, LetraDigitadaNaPerguntaNaoAlcancaOBotaoDaJanelaFilha)
{
    JanelaFilhaComLetra j;
    QMainWindow& principal = j.principal;
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), j.form);
    j.form->layout()->addWidget(excluir);
    j.area->addSubWindow(j.form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    j.campo->setFocus();
    int perguntas = 0;
    QObject::connect(excluir, &QPushButton::clicked, [&] {
        ++perguntas;
        QMessageBox pergunta(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("Deseja realmente excluir este registro?"),
                             QMessageBox::Yes | QMessageBox::No, &principal);
        QPointer<QMessageBox> p(&pergunta);
        const bool primeira = perguntas == 1;
        QTimer::singleShot(0, &pergunta, [p, primeira] {
            if (primeira) {
                QWindow* w = p->windowHandle();
                qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
                qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
            }
            QTimer::singleShot(50, p, [p] { if (p) p->done(QMessageBox::No); });
        });
        pergunta.exec();
    });
    QWindow* w = principal.windowHandle();
    qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
    qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(perguntas, 1);
}

// A child window's "&Iniciar" by its letter right behind a code typed into a field that refuses it
// as it is left (its warning, and the focus back on it): the clerk reads the code's warning alone,
// and the button is not pressed, as the toolkit lets go a button whose letter lost it the focus;
// pressed, its own warning came first and the code's, told once the focus change was done, over it.
TEST(AplicacaoProtegida, LetraAtrasDeUmCodigoRecusadoAoSairNaoPressionaOBotao)
{
    JanelaFilhaComLetra j;
    QMainWindow& principal = j.principal;
    QLineEdit* campo = j.campo;
    QObject::connect(campo, &QLineEdit::editingFinished, campo, [campo] {
        if (campo->text() != QLatin1String("9")) return;
        campo->clear();
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Warning;
        r.caption = QStringLiteral("Atenção");
        r.text = QStringLiteral("Código não encontrado!");
        platform::messageBoxHost()->show(r);
        campo->setFocus();
    });
    int trabalhos = 0;
    QObject::connect(j.iniciar, &QPushButton::clicked, [&] {
        ++trabalhos;
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Warning;
        r.caption = QStringLiteral("Atenção");
        r.text = QStringLiteral("Período incorreto!");
        platform::messageBoxHost()->show(r);
    });
    j.area->addSubWindow(j.form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    campo->setFocus();
    qvrtest::CaixasVistas caixas;
    QWindow* w = principal.windowHandle();
    qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, QStringLiteral("i"));
    qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_I, Qt::AltModifier, QStringLiteral("i"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !caixas.vistas.isEmpty(); }, 5000));
    EXPECT_TRUE(caixas.Respondidas());
    EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), "Código não encontrado!");
    EXPECT_EQ(caixas.sobrepostas, 0);
    EXPECT_EQ(trabalhos, 0);
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

// Two codes typed in one burst (kept keys handed on at once, a scan), each refused as its field is
// left: the warnings told in the focus changes come one after the other, each read alone; the
// second came up over the first, still open, and a code typed faster piled box over box.
TEST(AplicacaoProtegida, AvisosDeDoisCamposRecusadosAoSairVemUmDepoisDoOutro)
{
    JanelaFilhaComLetra j;
    auto* cliente = new QLineEdit(j.form);
    j.form->layout()->addWidget(cliente);
    QLineEdit* vendedor = j.campo;
    QWidget::setTabOrder(vendedor, cliente);
    for (QLineEdit* campo : {vendedor, cliente})
        QObject::connect(campo, &QLineEdit::editingFinished, campo, [campo] {
            if (campo->text().isEmpty()) return;
            platform::MessageRequest r;
            r.kind = platform::MessageKind::Warning;
            r.caption = QStringLiteral("Atenção");
            r.text = QStringLiteral("Código %1 não encontrado!").arg(campo->text());
            campo->clear();
            platform::messageBoxHost()->show(r);
        });
    ASSERT_TRUE(j.mostrar());
    qvrtest::CaixasVistas caixas;
    j.teclar(Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    j.teclar(Qt::Key_Tab, Qt::NoModifier, QString());
    j.teclar(Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    j.teclar(Qt::Key_Tab, Qt::NoModifier, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixas.vistas.size() >= 2; }, 5000));
    EXPECT_TRUE(caixas.Respondidas());
    EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), "Código 9 não encontrado!|Código 7 não encontrado!");
    EXPECT_EQ(caixas.sobrepostas, 0);
}

// A notice that comes up while a code is typed and not yet left (a desk's warning right after it
// opens): the box takes the focus from the field, whose leaving refuses the code; that refusal is
// read once the notice in front is answered, not over it.
TEST(AplicacaoProtegida, CodigoRecusadoAoSairPorUmAvisoQueAbreVemDepoisDele)
{
    JanelaFilhaComLetra j;
    QLineEdit* campo = j.campo;
    QObject::connect(campo, &QLineEdit::editingFinished, campo, [campo] {
        if (campo->text().isEmpty()) return;
        campo->clear();
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Warning;
        r.caption = QStringLiteral("Atenção");
        r.text = QStringLiteral("Código não encontrado!");
        platform::messageBoxHost()->show(r);
    });
    ASSERT_TRUE(j.mostrar());
    qvrtest::CaixasVistas caixas;
    j.teclar(Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QTimer::singleShot(0, &j.principal, [] {
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Warning;
        r.caption = QStringLiteral("verificar!");
        r.text = QStringLiteral("Nenhum Certificado Configurado nos Parametros Gerais!");
        platform::messageBoxHost()->show(r);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixas.vistas.size() >= 2; }, 5000));
    EXPECT_TRUE(caixas.Respondidas());
    EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), "Nenhum Certificado Configurado nos Parametros Gerais!|Código não encontrado!");
    EXPECT_EQ(caixas.sobrepostas, 0);
}

// A menu bar's letter pressed while a field whose leaving asks a question holds the focus: the
// toolkit tells the field it lost the focus to the menu in the middle of opening it, the question's
// loop closed the menu, and the toolkit went on with the menu it no longer had (the program died).
// The field keeps the focus while the menu shows; its leaving is asked when the focus leaves it.
TEST(AplicacaoProtegida, LetraDoMenuComUmCampoQuePerguntaAoSairNaoEncerraOPrograma)
{
    QMainWindow janela;
    QMenu* menu = janela.menuBar()->addMenu(QStringLiteral("&Utilitários"));
    menu->addAction(QStringLiteral("Calculadora"));
    auto* centro = new QWidget;
    auto* campo = new QLineEdit(centro);
    auto* outro = new QLineEdit(centro);
    auto* layout = new QVBoxLayout(centro);
    layout->addWidget(campo);
    layout->addWidget(outro);
    janela.setCentralWidget(centro);
    int perguntas = 0, aberturas = 0;
    QObject::connect(menu, &QMenu::aboutToShow, &janela, [&] { ++aberturas; });
    // the leaving's question, a real modal loop as a box's (answered at once)
    QObject::connect(campo, &QLineEdit::editingFinished, &janela, [&] {
        QDialog pergunta(&janela);
        QTimer::singleShot(0, &pergunta, &QDialog::accept);
        pergunta.exec();
        ++perguntas;
    });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    qt_handleKeyEvent(janela.windowHandle(), QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    qt_handleKeyEvent(janela.windowHandle(), QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    qt_handleKeyEvent(janela.windowHandle(), QEvent::KeyPress, Qt::Key_U, Qt::AltModifier, QStringLiteral("u"));
    qt_handleKeyEvent(janela.windowHandle(), QEvent::KeyRelease, Qt::Key_U, Qt::AltModifier, QStringLiteral("u"));
    QCoreApplication::processEvents();
    // the menu opened, and the field's leaving was asked once its opening was done
    EXPECT_EQ(campo->text(), QStringLiteral("6"));
    EXPECT_EQ(aberturas, 1);
    EXPECT_GE(perguntas, 1);
    menu->hide();
}

// Alt+U, Right, Right onto the bar's "Sair" (which has no menu), Return, typed as fast as the loop
// takes them: the activation the window system hands each menu it shows may come once that menu has
// closed; the window the menus were opened from keeps the keys, and the Return runs "Sair".
TEST(AplicacaoProtegida, MenuFechadoAntesDeSuaAtivacaoNaoFicaComAsTeclas)
{
    QMainWindow janela;
    janela.menuBar()->addMenu(QStringLiteral("&Utilitários"))->addAction(QStringLiteral("Calculadora"));
    janela.menuBar()->addMenu(QStringLiteral("Configurações"))->addAction(QStringLiteral("Parâmetros"));
    int saidas = 0;
    QAction* sair = janela.menuBar()->addAction(QStringLiteral("&Sair"));
    QObject::connect(sair, &QAction::triggered, &janela, [&saidas] { ++saidas; });
    janela.setCentralWidget(new QLineEdit);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    struct Tecla {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        bool vez;   // the loop turns before the next key (the two Rights come in one turn)
    };
    QStringList caminho;
    for (const Tecla& t : {Tecla{Qt::Key_U, Qt::AltModifier, true}, Tecla{Qt::Key_Right, {}, false},
                           Tecla{Qt::Key_Right, {}, true}, Tecla{Qt::Key_Return, {}, true}}) {
        // where the window system's keys go: the menu open, else the window Qt holds active
        QWidget* alvo = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeWindow();
        ASSERT_NE(alvo, nullptr);
        caminho << QString::fromLatin1(alvo->metaObject()->className()) + (alvo->isVisible() ? QString() : QStringLiteral(" (oculta)"));
        QPointer<QWindow> w = alvo->windowHandle();
        qt_handleKeyEvent(w, QEvent::KeyPress, t.tecla, t.modificadores);
        if (w) qt_handleKeyEvent(w, QEvent::KeyRelease, t.tecla, t.modificadores);
        if (t.vez) QCoreApplication::processEvents();
    }
    EXPECT_EQ(saidas, 1) << caminho.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(QApplication::activeWindow(), &janela);
}
