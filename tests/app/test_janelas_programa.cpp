// The main window with every form the program registers, offscreen: each menu entry whose form is
// built opens it (never the placeholder), and each child window the menu opens, at 1366x768 and
// 1024x768 (the client area a maximised main window keeps there), lies inside the MDI area with its
// confirm button reachable (at 1366x768, read whole without scrolling). PNGs go to QVR_CAPTURAS.
#include "app/formularios_programa.h"
#include "app/gerencia_nfe_programa.h"
#include "cash/funcoes_caixa.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/emissao/ui/frm_emitir_nfe.h"
#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/transport/ui/frm_emitir_cte.h"
#include "invoicing/transport/ui/frm_emitir_mdfe.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QSqlDatabase banco()
{
    static QTemporaryDir pasta;
    static const bool feito = [] {
        qputenv("QVR_DATA_DIR", pasta.path().toUtf8());
        qputenv("QVR_SETTINGS_DIR", (pasta.path() + QStringLiteral("/cfg")).toUtf8());
        return true;
    }();
    (void)feito;
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("programa"));
    return db;
}

// A maximised main window on a real screen keeps the window manager's title bar and frame, and
// often a panel: its client area is the screen less this allowance (a common title bar measures
// about 20 px; the rest is margin).
constexpr int kMolduraMaximizada = 30;

QSize clienteMaximizado(QSize tela)
{
    return {tela.width(), tela.height() - kMolduraMaximizada};
}

void processa()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The classes the sources of the program define.
QStringList classesConstruidas()
{
    QStringList r;
    static const QRegularExpression classe(QStringLiteral("\\bclass\\s+(TFrm\\w+)\\s*[:{]"));
    QDirIterator it(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/src"), {QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        auto m = classe.globalMatch(QString::fromUtf8(f.readAll()));
        while (m.hasNext()) r << m.next().captured(1);
    }
    return r;
}

struct Programa : ::testing::Test {
    platform::ControleAcesso uc{banco()};
    shell::TDMGerais dm;
    std::unique_ptr<fiscalconfig::TConfiguradorFiscal> configurador;
    std::unique_ptr<shell::TFrmMenu> janela;
    std::unique_ptr<programa::MenuPrincipalCaixa> caixa;
    platform::ScriptedMessageBox caixas;

    void SetUp() override
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        platform::ControleAcesso::CriarTabelas(banco());
        if (!uc.UsuarioPorLogin(QStringLiteral("gerente"))) {
            platform::UsuarioAcesso u;
            u.login = u.nome = QStringLiteral("gerente");
            u.privilegiado = true;
            uc.DefinirSenha(uc.SalvarUsuario(u), QStringLiteral("senha-gerente"), false);
        }
        ASSERT_EQ(uc.Entrar(QStringLiteral("gerente"), QStringLiteral("senha-gerente")), platform::ResultadoLogin::Aceito);
        UFuncoesUsuarios::Iniciar(&uc, banco());
        shell::DefinirControleAcesso(&uc);
        UFuncoesCaixa::DataModuleCreate(banco());
        dm.DataModuleCreate(banco(), 1);
        programa::RegistrarFormularios([] { return banco(); }, 1, [] { return 1; });
        configurador = std::make_unique<fiscalconfig::TConfiguradorFiscal>(dm);
        programa::RegistrarGerenciaNFe([] { return banco(); }, configurador.get());
        janela = std::make_unique<shell::TFrmMenu>(uc, &dm);
        // a long run on a loaded machine passes the idle minutes: the lock screen would wait for a key
        janela->ProtecaoTela()->Ativo = false;
        caixa = std::make_unique<programa::MenuPrincipalCaixa>(janela.get());
        programa::RegistrarMenuCaixaPrograma(*caixa, [] { return banco(); });
        // modal dialogs opened by a form are closed at once
        funcoes::gExecutarModal = [](QDialog&) { return int(QDialog::Rejected); };
    }
    void TearDown() override
    {
        funcoes::gExecutarModal = nullptr;
        for (QMdiSubWindow* s : janela->Area()->subWindowList()) s->close();
        processa();
        janela->PermiteFecharSemPerguntar = true;
        janela.reset();
        configurador.reset();
        shell::DefinirControleAcesso(nullptr);
        uc.Logoff();
    }
};

}  // namespace

TEST_F(Programa, EveryMenuEntryOfABuiltFormOpensIt)
{
    const QStringList construidas = classesConstruidas();
    ASSERT_TRUE(construidas.contains(QStringLiteral("TFrmCalculadora"))) << "the sources were not found";
    QStringList placeholder;
    for (const shell::LinhaMenu& m : shell::MenuPrincipal()) {
        if (m.classes.isEmpty() || janela->comandos.count(m.componente)) continue;
        for (const QString& c : m.classes)
            if (construidas.contains(c) && !shell::Formularios().Tem(c))
                placeholder << m.componente + QStringLiteral(" (") + c + u')';
    }
    EXPECT_TRUE(placeholder.isEmpty()) << placeholder.join(QStringLiteral(", ")).toStdString();
}

TEST_F(Programa, ChildWindowsFitTheAreaWithTheirConfirmButtonReachable)
{
    // the menu entries of the registered child forms, and the cash register's
    QStringList entradas, largas;
    for (const shell::LinhaMenu& m : shell::MenuPrincipal()) {
        if (m.classes.isEmpty()) continue;
        // windows of lists read side by side open wide enough to read them
        if (m.classes.front() == QLatin1String("TFrmDevolucaoCondicionalPorProduto")) largas << m.componente;
        const bool caixa = janela->comandos.count(m.componente) && m.pai == QLatin1String("Caixa1");
        if (caixa || (!janela->comandos.count(m.componente) && shell::Formularios().Tem(m.classes.front())))
            entradas << m.componente;
    }
    ASSERT_GE(entradas.size(), 10);
    const QSize telas[] = {{1366, 768}, {1024, 768}};
    for (const QSize& tela : telas) {
        janela->resize(clienteMaximizado(tela));
        janela->show();
        processa();
        const QRect area = janela->Area()->viewport()->rect();
        for (const QString& e : entradas) {
            SCOPED_TRACE((e + QStringLiteral(" em %1x%2").arg(tela.width()).arg(tela.height())).toStdString());
            // the sangria, supply and closing need an open register; the opening a closed one
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa"), banco());
            if (e != QLatin1String("AberturaDeCaixa1"))
                funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) "
                                                   "VALUES (current_date, 1, 'N', 1, 0)"),
                                    banco());
            caixas.clear();
            janela->Executar(e);
            processa();
            for (QMdiSubWindow* s : janela->Area()->subWindowList()) {
                if (!s->isVisible()) continue;
                EXPECT_TRUE(area.contains(s->geometry())) << "frame " << s->geometry().x() << ',' << s->geometry().y()
                                                          << ' ' << s->width() << 'x' << s->height();
                if (largas.contains(e)) EXPECT_GE(s->width(), 900);
                // every window is read whole on the counter's screen, without scrolling: its form's
                // smallest size fits the area and the form is not squeezed below it
                if (tela.width() == 1366)
                    if (auto* r = qobject_cast<QScrollArea*>(s->widget()); r && r->widget()) {
                        const QSize minimo = r->widget()->minimumSizeHint().expandedTo(r->widget()->minimumSize());
                        EXPECT_TRUE(!r->verticalScrollBar()->isVisible() && !r->horizontalScrollBar()->isVisible())
                            << "the window scrolls: " << minimo.width() << 'x' << minimo.height() << " in "
                            << r->viewport()->width() << 'x' << r->viewport()->height();
                        EXPECT_LE(minimo.width(), area.width());
                        EXPECT_LE(minimo.height(), area.height());
                        EXPECT_GE(r->widget()->width(), minimo.width());
                        EXPECT_GE(r->widget()->height(), minimo.height());
                    }
                for (QPushButton* b : s->findChildren<QPushButton*>()) {
                    const QString t = b->text().remove(u'&');
                    if (!b->isVisibleTo(s) || !(t == QLatin1String("Confirmar") || t == QLatin1String("Gravar")))
                        continue;
                    if (auto* r = s->findChild<QScrollArea*>()) r->ensureWidgetVisible(b);
                    const QRect noArea(b->mapTo(janela->Area()->viewport(), QPoint(0, 0)), b->size());
                    EXPECT_TRUE(area.contains(noArea)) << t.toStdString() << " fora da área";
                }
                funcoes::CapturarJanela(*janela, QStringLiteral("%1-%2x%3.png").arg(e).arg(tela.width()).arg(tela.height()));
                s->close();
            }
            processa();
            EXPECT_TRUE(janela->Area()->subWindowList().isEmpty() ||
                        std::none_of(janela->Area()->subWindowList().begin(), janela->Area()->subWindowList().end(),
                                     [](QMdiSubWindow* s) { return s->isVisible(); }));
        }
    }
}

// The NF-e entry form the desk opens, maximised in the main window's area on the counter's
// 1366x768 screen: the whole form is read without scrolling, its save button inside the area.
TEST_F(Programa, NFeEntryFormFitsTheCountersScreenWithoutScrolling)
{
    janela->resize(clienteMaximizado({1366, 768}));
    janela->show();
    processa();
    ASSERT_TRUE(nfedesk::FormularioNFeAtual().AbrirVazio());
    processa();
    QWidget* form = nullptr;
    for (QWidget* w : janela->Area()->findChildren<QWidget*>())
        if (dynamic_cast<nfeemissao::TFrmEmitirNFE*>(w) && w->isVisible()) form = w;
    ASSERT_NE(form, nullptr) << "the entry form is not in the area";
    QMdiSubWindow* sub = funcoes::JanelaMdiDe(form);
    ASSERT_NE(sub, nullptr);
    const QRect area = janela->Area()->viewport()->rect();
    EXPECT_LE(form->minimumSizeHint().width(), area.width());
    EXPECT_LE(form->minimumSizeHint().height(), area.height())
        << form->minimumSizeHint().width() << 'x' << form->minimumSizeHint().height() << " in " << area.width() << 'x'
        << area.height();
    EXPECT_FALSE(janela->Area()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(janela->Area()->horizontalScrollBar()->isVisible());
    for (QScrollArea* r : form->findChildren<QScrollArea*>())
        EXPECT_TRUE(!r->isVisible() || (!r->verticalScrollBar()->isVisible() && !r->horizontalScrollBar()->isVisible()));
    // nor does the scroll area the child window wraps the form in
    for (QWidget* p = form->parentWidget(); p && p != sub; p = p->parentWidget())
        if (auto* r = qobject_cast<QScrollArea*>(p))
            EXPECT_TRUE(!r->verticalScrollBar()->isVisible() && !r->horizontalScrollBar()->isVisible())
                << form->minimumSizeHint().width() << 'x' << form->minimumSizeHint().height() << " in "
                << r->viewport()->width() << 'x' << r->viewport()->height();
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(form) || !b->text().startsWith(QLatin1String("Salvar"))) continue;
        const QRect noArea(b->mapTo(janela->Area()->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(area.contains(noArea)) << b->text().toStdString() << " fora da área";
    }
    funcoes::CapturarJanela(*janela, QStringLiteral("EmissaoNFe-1366x768.png"));
    caixas.answer(true);
    sub->close();
    processa();
}

// The CT-e and MDF-e entry desks, maximised in the main window's area as their management desks
// open them (the main toolbar shown): each tab of the form is read whole without scrolling.
TEST_F(Programa, TransportEntryFormsFitTheCountersScreenWithoutScrolling)
{
    janela->resize(clienteMaximizado({1366, 768}));
    janela->show();
    processa();
    nfedesk::Trabalhador<transportdesk::GerenciaTransporte> trabalhador(
        [] { return std::shared_ptr<transportdesk::GerenciaTransporte>(); });
    const QRect area = janela->Area()->viewport()->rect();
    std::vector<std::pair<const char*, QWidget*>> formularios = {
        {"CT-e", new transportdesk::TFrmEmitirCTe(banco(), trabalhador)},
        {"MDF-e", new transportdesk::TFrmEmitirMDFe(banco(), trabalhador, true)}};
    for (auto [nome, form] : formularios) {
        SCOPED_TRACE(nome);
        QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(janela->Area(), form);
        ASSERT_NE(sub, nullptr);
        sub->showMaximized();
        processa();
        EXPECT_LE(form->minimumSizeHint().width(), area.width());
        EXPECT_LE(form->minimumSizeHint().height(), area.height())
            << form->minimumSizeHint().width() << 'x' << form->minimumSizeHint().height() << " in " << area.width() << 'x'
            << area.height();
        for (QWidget* p = form->parentWidget(); p && p != sub; p = p->parentWidget())
            if (auto* r = qobject_cast<QScrollArea*>(p))
                EXPECT_TRUE(!r->verticalScrollBar()->isVisible() && !r->horizontalScrollBar()->isVisible())
                    << form->minimumSizeHint().width() << 'x' << form->minimumSizeHint().height() << " in "
                    << r->viewport()->width() << 'x' << r->viewport()->height();
        funcoes::CapturarJanela(*janela, QStringLiteral("Emissao%1-1366x768.png").arg(QString::fromLatin1(nome).remove(u'-')));
        form->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
        processa();
    }
}

