// A child window of the main window takes Alt plus the letter of its own buttons, shortcuts and
// actions before the main menu's entry with that letter; without such a control the menu still
// answers.

#include "shell/ui/janela_mdi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

TEST(JanelaMdi, MnemonicoDoBotaoDaJanelaAntesDoMenu)
{
    QMainWindow principal;
    QMenu* cadastro = principal.menuBar()->addMenu(QStringLiteral("&Cadastro"));
    cadastro->addAction(QStringLiteral("Clientes"));
    QMenu* movimento = principal.menuBar()->addMenu(QStringLiteral("&Movimentação"));
    movimento->addAction(QStringLiteral("Vendas"));
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    qApp->installEventFilter(new funcoes::MnemonicosDaJanelaMdi(area));

    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    auto* campo = new QLineEdit(form);
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), form);
    auto* oculto = new QPushButton(QStringLiteral("&Movimento"), form);
    l->addWidget(campo);
    l->addWidget(confirmar);
    l->addWidget(oculto);
    oculto->hide();
    int confirmados = 0;
    QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmados; });
    area->addSubWindow(form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    campo->setFocus();

    // the window's own "&Confirmar" answers Alt+C, the menu stays closed
    QTest::keyClick(campo, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(confirmados, 1);
    EXPECT_FALSE(cadastro->isVisible());
    // a disabled button gives the letter back to the menu
    confirmar->setEnabled(false);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(confirmados, 1);
    EXPECT_TRUE(cadastro->isVisible());
    cadastro->close();
    // a hidden button does not take its letter: the menu's "&Movimentação" opens
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(movimento->isVisible());
    movimento->close();
}

// A dialog the child window opened takes its own letters: Alt+C in it presses its "&Confirmar",
// never the child's "&Criar Boleto" behind it (which would open the dialog again).
TEST(JanelaMdi, DialogoAbertoPelaJanelaFicaComSuasLetras)
{
    QMainWindow principal;
    principal.menuBar()->addMenu(QStringLiteral("&Cadastro"))->addAction(QStringLiteral("Clientes"));
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    qApp->installEventFilter(new funcoes::MnemonicosDaJanelaMdi(area));
    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    auto* criar = new QPushButton(QStringLiteral("&Criar Boleto"), form);
    l->addWidget(criar);
    int criados = 0, confirmados = 0;
    QObject::connect(criar, &QPushButton::clicked, [&] { ++criados; });
    area->addSubWindow(form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));

    QDialog dialogo(form);
    auto* ld = new QVBoxLayout(&dialogo);
    auto* conta = new QLineEdit(&dialogo);
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), &dialogo);
    ld->addWidget(conta);
    ld->addWidget(confirmar);
    QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmados; });
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    conta->setFocus();
    // through the window system, as the keyboard sends it
    QTest::keyClick(dialogo.windowHandle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(criados, 0);
    // the dialog's own mnemonic presses its button (the click follows the press's short animation)
    EXPECT_TRUE(confirmar->isDown() || confirmados == 1);
}

// A desk whose "[Alt + P]" key is a shortcut (no "&P" in a caption) and whose Alt+R is an action
// keeps them from the menus "Contas A &Pagar" and "Contas A &Receber"; disabled, the menu answers.
TEST(JanelaMdi, AtalhoEAcaoDaJanelaAntesDoMenu)
{
    QMainWindow principal;
    QMenu* pagar = principal.menuBar()->addMenu(QStringLiteral("Contas A &Pagar"));
    pagar->addAction(QStringLiteral("Lançamentos"));
    QMenu* receber = principal.menuBar()->addMenu(QStringLiteral("Contas A &Receber"));
    receber->addAction(QStringLiteral("Lançamentos"));
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    qApp->installEventFilter(new funcoes::MnemonicosDaJanelaMdi(area));

    auto* form = new QWidget;
    auto* l = new QVBoxLayout(form);
    auto* campo = new QLineEdit(form);
    l->addWidget(campo);
    l->addWidget(new QPushButton(QStringLiteral("[Alt + P] - Pagtos"), form));
    auto* pagtos = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), form);
    auto* recebidos = new QAction(form);
    recebidos->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    form->addAction(recebidos);
    int nPagtos = 0, nRecebidos = 0;
    QObject::connect(pagtos, &QShortcut::activated, [&] { ++nPagtos; });
    QObject::connect(recebidos, &QAction::triggered, [&] { ++nRecebidos; });
    area->addSubWindow(form)->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));

    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(nPagtos, 1);
    EXPECT_FALSE(pagar->isVisible());
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(nRecebidos, 1);
    EXPECT_FALSE(receber->isVisible());

    pagtos->setEnabled(false);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(nPagtos, 1);
    EXPECT_TRUE(pagar->isVisible());
    pagar->close();
    recebidos->setEnabled(false);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(nRecebidos, 1);
    EXPECT_TRUE(receber->isVisible());
    receber->close();
}

// A form of fixed size whose layout asks for less (its hint taken before the style was applied)
// opens whole: the child window shows all of it, without scroll bars.
TEST(JanelaMdi, FormDeTamanhoFixoAbreInteiro)
{
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(1000, 700);
    principal.show();
    class Fixo : public QWidget {
    public:
        QSize sizeHint() const override { return {120, 60}; }
    };
    auto* form = new Fixo;
    form->setFixedSize(360, 150);
    QMdiSubWindow* janela = funcoes::MostrarNaAreaMdi(area, form);
    ASSERT_NE(janela, nullptr);
    auto* rolagem = qobject_cast<QScrollArea*>(janela->widget());
    ASSERT_NE(rolagem, nullptr);
    QApplication::processEvents();
    EXPECT_GE(rolagem->viewport()->width(), 360);
    EXPECT_GE(rolagem->viewport()->height(), 150);
    EXPECT_FALSE(rolagem->verticalScrollBar()->isVisible());
    EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible());
}

// A form that chose its own size and whose contents come after it opens (the rooms' map, the
// orders' board) opens at that size, inside the area, not as a bare title bar.
TEST(JanelaMdi, FormDeTamanhoProprioAbreNesseTamanho)
{
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(1366, 768);
    principal.show();
    QApplication::processEvents();
    for (const QSize pedido : {QSize(900, 600), QSize(1366, 700)}) {
        auto* form = new QWidget;
        auto* l = new QVBoxLayout(form);
        l->addWidget(new QScrollArea);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(pedido);
        QMdiSubWindow* s = funcoes::MostrarNaAreaMdi(area, form);
        QApplication::processEvents();
        const QRect visivel = area->viewport()->rect();
        EXPECT_TRUE(visivel.contains(s->geometry()));
        EXPECT_GE(s->widget()->width(), std::min(pedido.width(), visivel.width() - 20)) << pedido.width();
        EXPECT_GE(s->widget()->height(), std::min(pedido.height(), visivel.height() - 40)) << pedido.height();
        s->close();
        QApplication::processEvents();
    }
}

// A form that asks to open maximised (the grid reports) fills the area; another opens at its own
// size inside it.
TEST(JanelaMdi, FormMaximizadoOcupaAArea)
{
    QMainWindow principal;
    principal.resize(1366, 768);
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.show();
    QApplication::processEvents();
    for (const bool maximizado : {true, false}) {
        SCOPED_TRACE(maximizado ? "maximizado" : "do seu tamanho");
        auto* form = new QWidget;
        form->setWindowTitle(QStringLiteral("Relatório"));
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(400, 300);
        if (maximizado) form->setWindowState(form->windowState() | Qt::WindowMaximized);
        QMdiSubWindow* s = funcoes::MostrarNaAreaMdi(area, form);
        QApplication::processEvents();
        EXPECT_EQ(s->isMaximized(), maximizado);
        const QRect visivel = area->viewport()->rect();
        EXPECT_TRUE(visivel.contains(s->geometry()));
        if (maximizado) {
            EXPECT_EQ(s->geometry(), visivel);
        } else {
            EXPECT_LT(s->width(), visivel.width());
        }
        s->close();
        QApplication::processEvents();
    }
}

TEST(JanelaMdi, FormMaximizadoAbreEmJanelaMaximizada)
{
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(1000, 700);
    principal.show();
    // as the forms that are maximised children of the main window ask for it; a plain one keeps its size
    for (const bool maximizar : {true, false}) {
        auto* form = new QWidget;
        form->setObjectName(maximizar ? QStringLiteral("maximizado") : QStringLiteral("comum"));
        form->resize(300, 200);
        if (maximizar) form->setWindowState(form->windowState() | Qt::WindowMaximized);
        QMdiSubWindow* janela = funcoes::MostrarNaAreaMdi(area, form);
        ASSERT_NE(janela, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(janela->isMaximized(), maximizar) << form->objectName().toStdString();
        if (maximizar) {
            EXPECT_EQ(janela->size(), area->viewport()->size());
            janela->close();
            QApplication::processEvents();
        }
    }
}

// A form opened in the main window has the focus on one of its own controls, also when the child
// window hands it to its scroll area: the form's keys (F2, Esc) reach it at once, before any click.
TEST(JanelaMdi, FocoNoFormAoAbrir)
{
    struct Form : QWidget {
        int f2 = 0;
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_F2) ++f2;
            else QWidget::keyPressEvent(e);
        }
    };
    QMainWindow principal;
    principal.resize(1000, 700);
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.show();
    QApplication::setActiveWindow(&principal);
    QApplication::processEvents();
    auto* form = new Form;
    auto* l = new QVBoxLayout(form);
    auto* botao = new QPushButton(QStringLiteral("Incluir - [F2]"), form);
    botao->setFocusPolicy(Qt::StrongFocus);
    l->addWidget(botao);
    auto* campo = new QLineEdit(form);
    l->addWidget(campo);
    QMdiSubWindow* janela = funcoes::MostrarNaAreaMdi(area, form);
    ASSERT_NE(janela, nullptr);
    QApplication::processEvents();
    const auto focoNoForm = [&] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == form || form->isAncestorOf(f));
    };
    EXPECT_TRUE(focoNoForm()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nenhum");
    // the child window gives the focus to its scroll area (activated with no focus inside)
    auto* rolagem = qobject_cast<QScrollArea*>(janela->widget());
    ASSERT_NE(rolagem, nullptr);
    rolagem->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(focoNoForm()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nenhum");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(form->f2, 1);
    // a click on the form's blank part gives the focus to the scroll area: back to the control that had it
    campo->setFocus(Qt::MouseFocusReason);
    rolagem->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), campo);
    janela->close();
    QApplication::processEvents();
}

// A form whose show handler asks its questions at once (the sale screen pulling an order) is asked
// them inside the area already: its child window is placed and kept inside the work area of a
// 1366x768 main window before it shows, over a maximised window and over a plain one.
TEST(JanelaMdi, FormPerguntaAoAbrirJaDentroDaArea)
{
    struct Form : QWidget {
        QRect janela, visivel;
        bool mostrado = false;
        QMdiArea* area = nullptr;
        void showEvent(QShowEvent* e) override
        {
            QWidget::showEvent(e);
            if (mostrado) return;
            mostrado = true;
            if (QMdiSubWindow* s = funcoes::JanelaMdiDe(this)) janela = s->geometry();
            visivel = area->viewport()->rect();
        }
    };
    QMainWindow principal;
    principal.menuBar()->addMenu(QStringLiteral("&Cadastro"));
    auto* barra = principal.addToolBar(QStringLiteral("Atalhos"));
    auto* alto = new QWidget;
    alto->setFixedSize(80, 60);
    barra->addWidget(alto);
    principal.statusBar()->showMessage(QStringLiteral("Usuário"));
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(1366, 768);
    principal.show();
    QApplication::processEvents();
    for (const bool quadroMaximizado : {true, false}) {
        SCOPED_TRACE(quadroMaximizado ? "sobre uma janela maximizada" : "sobre uma janela comum");
        auto* quadro = new QWidget;
        quadro->setAttribute(Qt::WA_DeleteOnClose);
        quadro->resize(1366, 700);
        if (quadroMaximizado) quadro->setWindowState(Qt::WindowMaximized);
        QMdiSubWindow* q = funcoes::MostrarNaAreaMdi(area, quadro);
        QApplication::processEvents();
        auto* form = new Form;
        form->area = area;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(1100, 650);
        auto* l = new QVBoxLayout(form);
        auto* grade = new QWidget(form);
        grade->setMinimumSize(1080, 620);
        l->addWidget(grade);
        QMdiSubWindow* s = funcoes::MostrarNaAreaMdi(area, form);
        ASSERT_TRUE(form->mostrado);
        EXPECT_TRUE(form->visivel.contains(form->janela))
            << form->janela.x() << "," << form->janela.y() << " " << form->janela.width() << "x" << form->janela.height()
            << " em " << form->visivel.width() << "x" << form->visivel.height();
        QApplication::processEvents();
        EXPECT_TRUE(area->viewport()->rect().contains(s->geometry()));
        s->close();
        q->close();
        QApplication::processEvents();
    }
}

// Closing a child window asks its form by the form's own close, also while the child window is
// minimised; a refusal keeps it open, and a form that closed itself is not asked again.
TEST(JanelaMdi, FecharAJanelaMinimizadaFechaOForm)
{
    class Form : public QWidget {
    public:
        int fechamentos = 0;
        bool recusar = false;

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            ++fechamentos;
            if (recusar) e->ignore();
            else e->accept();
        }
    };
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(800, 600);
    principal.show();
    for (const bool minimizada : {false, true}) {
        SCOPED_TRACE(minimizada);
        auto* form = new Form;
        QPointer<QMdiSubWindow> janela = funcoes::MostrarNaAreaMdi(area, form);
        ASSERT_TRUE(janela);
        if (minimizada) janela->showMinimized();
        form->recusar = true;
        EXPECT_FALSE(janela->close());
        EXPECT_EQ(form->fechamentos, 1);
        form->recusar = false;
        EXPECT_TRUE(janela->close());
        EXPECT_EQ(form->fechamentos, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(janela.isNull());
    }
    // the form closing itself takes its child window, asked once
    auto* form = new Form;
    QPointer<QMdiSubWindow> janela = funcoes::MostrarNaAreaMdi(area, form);
    form->close();
    EXPECT_EQ(form->fechamentos, 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}
