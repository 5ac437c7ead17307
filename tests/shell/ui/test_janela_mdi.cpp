// A child window of the main window takes Alt plus the letter of its own buttons before the main
// menu's entry with that letter; without such a button the menu still answers.

#include "shell/ui/janela_mdi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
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
