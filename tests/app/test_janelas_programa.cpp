// The main window with every form the program registers, offscreen: each menu entry whose form is
// built opens it (never the placeholder), and each child window the menu opens, at 1366x768 and
// 1024x768 (the client area a maximised main window keeps there), lies inside the MDI area with its
// confirm button reachable (at 1366x768, read whole without scrolling). PNGs go to QVR_CAPTURAS.
#include "app/programa_teste.h"
#include "app/formularios_programa.h"
#include "support/teclas_atras.h"
#include "support/balconista.h"
#include "platform/report/ui/janelas.h"
#include "reports/reportform.h"
#include "reports/campos.h"
#include "support/usuario_teste.h"
#include "app/gerencia_nfe_programa.h"
#include "cash/funcoes_caixa.h"
#include "exchange/transferencia/transferencia.h"
#include "exchange/ui/frm_exporta_dados.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/emissao/ui/frm_emitir_nfe.h"
#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/transport/ui/frm_emitir_cte.h"
#include "invoicing/transport/ui/frm_emitir_mdfe.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/venda_pendente.h"
#include "shell/principal/ui/frmlogin.h"
#include "shell/principal/ui/frmpesquisa.h"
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
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QFile>
#include <QWindow>
#include <string>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>

#include <gtest/gtest.h>

namespace {

QSqlDatabase banco() { return qvrtest::bancoDoPrograma(); }

// A maximised main window on a real screen keeps the window manager's title bar and frame, and
// often a panel: its client area is the screen less this allowance (a common title bar measures
// about 20 px; the rest is margin).
constexpr int kMolduraMaximizada = 30;

QSize clienteMaximizado(QSize tela)
{
    return {tela.width(), tela.height() - kMolduraMaximizada};
}

void processa() { qvrtest::processarEventos(); }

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

using Programa = qvrtest::ProgramaTeste;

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
        const bool caixa = janela->comandos.count(m.componente) &&
                           (m.pai == QLatin1String("Caixa1") || m.componente == QLatin1String("DevoluoDeCondicional1"));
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
            // the older conditional return asks whether to open the return by product
            if (largas.contains(e)) caixas.answer(true);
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


namespace {

// The windows an entry showed: its child windows and the windows of their own it opened.
std::vector<QWidget*> janelasAbertas(shell::TFrmMenu& janela, const QSet<QWidget*>& antes)
{
    std::vector<QWidget*> r;
    for (QMdiSubWindow* s : janela.Area()->subWindowList())
        if (s->isVisible()) r.push_back(s);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &janela && w->isVisible() && !antes.contains(w) && !qobject_cast<QMenu*>(w)) r.push_back(w);
    return r;
}

// Where the keys of a window go: its focused control, else the form.
QWidget* alvoDasTeclas(QWidget* w)
{
    QWidget* alvo = w->focusWidget();
    if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && !alvo)
        if (auto* r = qobject_cast<QScrollArea*>(s->widget())) alvo = r->widget();
    return alvo ? alvo : w;
}

}  // namespace

// Every entry of the menu that opens a window, at 1366x768: the window is no taller or wider than
// the screen less the title bar, shows something, and closes by Esc and again (opened anew) by
// Ctrl+F4, whatever control has the focus.
TEST_F(Programa, EveryWindowOfTheMenuClosesByEscAndCtrlF4AndFitsTheScreen)
{
    const QStringList entradas = qvrtest::entradasComJanela(*janela);
    ASSERT_GE(entradas.size(), 150);
    const QSize tela = clienteMaximizado({1366, 768});
    janela->resize(tela);
    janela->show();
    processa();
    QStringList semFechar, grandes, vazias, semJanela;
    auto medir = [&](QWidget* w, const QString& nome) {
        QSize tamanho = w->frameGeometry().size();
        if (auto* s = qobject_cast<QMdiSubWindow*>(w))
            if (auto* r = qobject_cast<QScrollArea*>(s->widget()); r && r->widget())
                tamanho = r->widget()->minimumSizeHint().expandedTo(r->widget()->minimumSize());
        const QSize limite = qobject_cast<QMdiSubWindow*>(w) ? janela->Area()->viewport()->size() : tela;
        if (tamanho.height() > limite.height() || tamanho.width() > limite.width())
            grandes << nome + QStringLiteral(" %1x%2").arg(tamanho.width()).arg(tamanho.height());
        if (w->height() < 80 || w->width() < 200) vazias << nome + QStringLiteral(" %1x%2").arg(w->width()).arg(w->height());
    };
    bool teclando = false;
    QString entrada;
    auto fechar = [&](QWidget* w, const QString& nome, int tecla) {
        QPointer<QWidget> p(w);
        const Qt::KeyboardModifiers m = tecla == Qt::Key_F4 ? Qt::ControlModifier : Qt::NoModifier;
        teclando = true;
        QTest::keyClick(alvoDasTeclas(w), Qt::Key(tecla), m);
        teclando = false;
        processa();
        // the keys a window's own Part binds: the calculator's Esc is its "C"; the sale screen's
        // Ctrl+F4 is the discount on the last item (Esc and Alt+F4 close it)
        if (p && p->isVisible() && ((entrada == QLatin1String("Calculadora1") && tecla == Qt::Key_Escape) ||
                                    (entrada == QLatin1String("InclusoDeVendas1") && tecla == Qt::Key_F4))) {
            QTest::keyClick(alvoDasTeclas(w), tecla == Qt::Key_F4 ? Qt::Key_Escape : Qt::Key_F4,
                            tecla == Qt::Key_F4 ? Qt::NoModifier : Qt::ControlModifier);
            processa();
        }
        if (p && p->isVisible()) {
            semFechar << nome + (tecla == Qt::Key_F4 ? QStringLiteral(" Ctrl+F4") : QStringLiteral(" Esc"));
            p->close();
            processa();
        }
    };
    int teclaAtual = 0;
    // a dialog an entry runs is shown, measured and closed by the key as a window is; one the key
    // itself opened (the sale screen's Ctrl+F4 discount) is only cancelled
    funcoes::gExecutarModal = [&](QDialog& d) {
        if (teclando) return int(QDialog::Rejected);
        d.show();
        processa();
        const QString nome = entrada + QStringLiteral(" (") + d.windowTitle() + u')';
        if (teclaAtual == Qt::Key_Escape) medir(&d, nome);
        fechar(&d, nome, teclaAtual);
        if (d.isVisible()) d.reject();
        return d.result();
    };
    for (const QString& e : entradas) {
        entrada = e;
        for (const int tecla : {int(Qt::Key_Escape), int(Qt::Key_F4)}) {
            teclaAtual = tecla;
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa"), banco());
            if (e != QLatin1String("AberturaDeCaixa1"))
                funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) "
                                                   "VALUES (current_date, 1, 'N', 1, 0)"),
                                    banco());
            // what an earlier entry left open of its own (a tool kept as a single window) goes first
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != janela.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
            processa();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            caixas.clear();
            // a question of the entry before its window (a notice, "abrir a nova tela?") is answered yes
            for (int i = 0; i < 4; ++i) caixas.answer(true);
            QSet<QWidget*> antes;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) antes.insert(w);
            janela->Executar(e);
            processa();
            const std::vector<QWidget*> abertas = janelasAbertas(*janela, antes);
            if (abertas.empty()) {
                if (tecla == Qt::Key_Escape) semJanela << e;
                break;
            }
            for (QWidget* w : abertas) {
                const QString nome = e + QStringLiteral(" (") + w->windowTitle() + u')';
                if (tecla == Qt::Key_Escape) medir(w, nome);
                fechar(w, nome, tecla);
            }
        }
    }
    EXPECT_TRUE(semFechar.isEmpty()) << semFechar.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(grandes.isEmpty()) << grandes.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(vazias.isEmpty()) << vazias.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(semJanela.isEmpty()) << semJanela.join(QStringLiteral("\n")).toStdString();
}

namespace {

// The station's open sale at a logoff, as the program's own host settles it.
struct HostLogoff : shell::HostMenu {
    bool StatusCaixaOk(bool abrindo, bool) override { return !abrindo; }
    VendaNoLogoff PerguntarVendaAberta() override
    {
        switch (TelaVenda::PerguntarDestinoPendente(banco(), 1)) {
        case TelaVenda::DestinoPendente::Voltar: return VendaNoLogoff::Voltar;
        case TelaVenda::DestinoPendente::Guardar: return VendaNoLogoff::Guardar;
        case TelaVenda::DestinoPendente::Descartar: return VendaNoLogoff::Descartar;
        case TelaVenda::DestinoPendente::Nenhuma: break;
        }
        return VendaNoLogoff::Nenhuma;
    }
    bool DescartarVendaAberta() override { return TelaVenda::DescartarVendaPendente(banco(), 1); }
};

// The main window shown at the counter's size with the host, taking the keys.
bool MostrarComHost(shell::TFrmMenu& janela, shell::HostMenu& host)
{
    janela.host = &host;
    janela.resize(1366, 738);
    janela.show();
    QApplication::setActiveWindow(&janela);
    return QTest::qWaitForWindowActive(&janela);
}

// The counter's set-up: a product sold by its barcode and the station's register open.
void ProdutoComGtin(int codigo, const char* nome, const char* preco, const char* gtin)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, codigo_ean) "
                                       "VALUES (%1, '%2', 'UN', 100, true, %3, '%4') ON CONFLICT (codigo) DO UPDATE SET "
                                       "codigo_ean = '%4', ativo = true")
                            .arg(codigo)
                            .arg(QLatin1String(nome), QLatin1String(preco), QLatin1String(gtin)),
                        banco());
}

void CaixaAberto()
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao) SELECT CURRENT_DATE, 1, 'N', 1 WHERE "
                                       "NOT EXISTS (SELECT 1 FROM caixa WHERE estacao = 1 AND fechado = 'N')"),
                        banco());
}

// Every window the keys opened closed and freed: the main window's children and the windows of
// their own.
void FecharOQueAbriu(shell::TFrmMenu& janela)
{
    for (QMdiSubWindow* s : janela.Area()->subWindowList()) s->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &janela && w->isVisible()) w->close();
    processa();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The counter ready: the station's register open, no sale pending, the main window after its login
// shown with the host.
bool BalcaoPronto(shell::TFrmMenu& janela, shell::HostMenu& host)
{
    CaixaAberto();
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela.AposLogin();
    return MostrarComHost(janela, host);
}

TelaVenda::TFrmInclusaoVendas* TelaAberta()
{
    return qobject_cast<TelaVenda::TFrmInclusaoVendas*>(shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")));
}

int ItensDoProduto(int codigo)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpvendas2_1 WHERE codigo_produto = %1").arg(codigo), {},
                             banco())
        .toInt();
}

// The login the next logoff shows, typed and confirmed.
void EntrarNoProximoLogin(const QString& login, const QString& senha)
{
    funcoes::gExecutarModal = [login, senha](QDialog& d) {
        auto* f = dynamic_cast<shell::FrmLogin*>(&d);
        if (!f) return int(QDialog::Rejected);
        f->EdtLogin()->setText(login);
        f->EdtSenha()->setText(senha);
        f->Confirmar();
        return f->result();
    };
}

}  // namespace

// A logoff with a sale open asks, and dropping it leaves the next user a station with no question
// waiting: the cashier's Ctrl+A and the scan right behind it land in a new sale.
TEST_F(Programa, LogoffComVendaAbertaPerguntaEAProximaLeituraEntra)
{
    ProdutoComGtin(7701, "CAFE LOGOFF", "4.50", "7891234567895");
    CaixaAberto();
    if (!uc.UsuarioPorLogin(QStringLiteral("caixa_logoff")))
        qvrtest::UsuarioDeTeste(banco(), QStringLiteral("caixa_logoff"), QStringLiteral("senha-caixa"), false,
                                {QStringLiteral("InclusoDeVendas1"), QStringLiteral("Logoff")});
    HostLogoff host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    const auto tela = TelaAberta;
    const auto itens = [] { return ItensDoProduto(7701); };
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    processa();
    ASSERT_NE(tela(), nullptr);
    QTest::keyClicks(tela()->EditCodigoProduto(), QStringLiteral("7891234567895"));
    QTest::keyClick(tela()->EditCodigoProduto(), Qt::Key_Return);
    processa();
    ASSERT_EQ(itens(), 1);

    EntrarNoProximoLogin(QStringLiteral("caixa_logoff"), QStringLiteral("senha-caixa"));
    caixas.clear();
    caixas.answer(false);  // not back to it
    caixas.answer(false);  // not kept: dropped as the leaving user
    janela->Executar(QStringLiteral("Logoff"));
    processa();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_GE(caixas.count(), 2);
    EXPECT_TRUE(caixas.shown()[0].text.startsWith(QStringLiteral("Existe uma venda em aberto nesta estação (1 item(ns)")))
        << caixas.shown()[0].text.toStdString();
    EXPECT_EQ(uc.Login(), QStringLiteral("caixa_logoff"));
    EXPECT_EQ(itens(), 0);

    // Ctrl+A and the scan right behind it
    caixas.clear();
    QApplication::setActiveWindow(janela.get());
    QTest::keyClick(janela.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7891234567895"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    processa();
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(itens(), 1);
    janela->host = nullptr;
}

// A logoff with a sale open answered "back to it", with another child window in front of the sale
// screen: the sale screen comes back in front and the scan typed next lands in the open sale.
TEST_F(Programa, LogoffDeVoltaAVendaAProximaLeituraEntra)
{
    ProdutoComGtin(7702, "CHA LOGOFF", "3.20", "7891234567888");
    CaixaAberto();
    HostLogoff host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    const auto tela = TelaAberta;
    const auto itens = [] { return ItensDoProduto(7702); };
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    processa();
    ASSERT_NE(tela(), nullptr);
    QTest::keyClicks(tela()->EditCodigoProduto(), QStringLiteral("7891234567888"));
    QTest::keyClick(tela()->EditCodigoProduto(), Qt::Key_Return);
    processa();
    ASSERT_EQ(itens(), 1);
    // another child window in front, its field with the cursor
    auto* outra = new QWidget;
    auto* campo = new QLineEdit(outra);
    outra->setAttribute(Qt::WA_DeleteOnClose);
    funcoes::MostrarNaAreaMdi(janela->Area(), outra);
    campo->setFocus();
    processa();
    caixas.clear();
    caixas.answer(true);  // back to the sale
    janela->Executar(QStringLiteral("Logoff"));
    processa();
    ASSERT_GE(caixas.count(), 1);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClicks(foco, QStringLiteral("7891234567888"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    processa();
    EXPECT_EQ(campo->text(), QString());
    EXPECT_EQ(itens(), 2);
    funcoes::JanelaMdiDe(outra)->close();
    janela->host = nullptr;
}

// The sale screen and the sale maintenance open filling the main window's area for a cashier as
// for the manager, from the menu as each opens them.
TEST_F(Programa, TelaDeVendasEManutencaoAbremMaximizadasParaOCaixa)
{
    CaixaAberto();
    if (!uc.UsuarioPorLogin(QStringLiteral("caixa_janelas")))
        qvrtest::UsuarioDeTeste(banco(), QStringLiteral("caixa_janelas"), QStringLiteral("senha-caixa"), false,
                                {QStringLiteral("InclusoDeVendas1"), QStringLiteral("ManutenoDeVendas1")});
    TelaVenda::DescartarVendaPendente(banco(), 1);
    HostLogoff host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    const struct {
        const char* login;
        const char* senha;
    } usuarios[] = {{"caixa_janelas", "senha-caixa"}, {"gerente", "senha-gerente"}};
    for (const auto& u : usuarios) {
        uc.Logoff();
        ASSERT_EQ(uc.Entrar(QString::fromLatin1(u.login), QString::fromLatin1(u.senha)), platform::ResultadoLogin::Aceito);
        janela->AposLogin();
        for (const char* entrada : {"InclusoDeVendas1", "ManutenoDeVendas1"}) {
            SCOPED_TRACE(std::string(u.login) + " " + entrada);
            caixas.clear();
            janela->Executar(QString::fromLatin1(entrada));
            processa();
            QTest::qWait(20);
            processa();
            QMdiSubWindow* s = janela->Area()->activeSubWindow();
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->isMaximized());
            EXPECT_EQ(s->geometry(), janela->Area()->viewport()->rect());
            for (QMdiSubWindow* w : janela->Area()->subWindowList()) w->close();
            processa();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    janela->host = nullptr;
}

namespace {

// The logged-in user as the program's cash host gives it to the sale screen.
struct HostCaixaDoAcesso : UFuncoesCaixa::HostCaixa {
    explicit HostCaixaDoAcesso(platform::ControleAcesso& uc) : uc_(uc) {}
    int UsuarioId() override { return uc_.IdUsuario(); }
    QString UsuarioLogin() override { return uc_.Login(); }
    platform::ControleAcesso& uc_;
};

// Answers the real boxes the program shows, one key each, as a clerk does, and keeps their texts.
struct RespostasReais {
    QStringList textos;
    std::deque<Qt::Key> teclas;
    QTimer relogio;
    QPointer<QWidget> respondida;  // the box answered, until it is gone
    platform::MessageBoxHost* anterior = platform::messageBoxHost();
    RespostasReais()
    {
        platform::setMessageBoxHost(platform::windowMessageBoxHost());
        relogio.setInterval(15);
        QObject::connect(&relogio, &QTimer::timeout, [this] {
            QWidget* caixa = QApplication::activeModalWidget();
            if (!caixa || !caixa->isVisible() || caixa == respondida) return;
            respondida = caixa;
            const auto* l = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (teclas.empty()) {
                // a box no one expected: said, and closed so the test goes on
                ADD_FAILURE() << "caixa inesperada: " << (l ? l->text() : caixa->metaObject()->className()).toStdString();
                QTest::keyClick(caixa->windowHandle(), Qt::Key_Escape);
                if (caixa->isVisible()) caixa->close();
                return;
            }
            if (l) textos << l->text();
            const Qt::Key t = teclas.front();
            teclas.pop_front();
            QTest::keyClick(caixa->windowHandle(), t, Qt::AltModifier);
        });
        relogio.start();
    }
    ~RespostasReais() { platform::setMessageBoxHost(anterior); }
};

}  // namespace

// A sale kept at the manager's logoff: its owner takes it up with no question; another user is told
// whose it is, "Não" leaves it kept and the screen closed (every time), "Sim" and a manager's
// release drop it and open a new sale filling the area, without the cost column.
TEST_F(Programa, VendaGuardadaDeOutroUsuarioNaoEncerraOPrograma)
{
    ProdutoComGtin(7702, "CHA GUARDADO", "3.20", "7891234567901");
    CaixaAberto();
    if (!uc.UsuarioPorLogin(QStringLiteral("caixa_guardada")))
        qvrtest::UsuarioDeTeste(banco(), QStringLiteral("caixa_guardada"), QStringLiteral("senha-caixa"), false,
                                {QStringLiteral("InclusoDeVendas1"), QStringLiteral("Logoff")});
    TelaVenda::DescartarVendaPendente(banco(), 1);
    HostLogoff host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    const auto tela = TelaAberta;
    const auto itens = [] { return ItensDoProduto(7702); };
    const auto ctrlA = [this] {
        QApplication::setActiveWindow(janela.get());
        QTest::keyClick(janela.get(), Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < 10; ++i) {
            processa();
            QTest::qWait(10);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    struct Caso {
        const char* login;
        const char* senha;
        std::vector<Qt::Key> respostas;  // one Ctrl+A each: its answer, or none when it asks nothing
        int perguntas;
        int itensNoFim;
        bool telaAberta;
    };
    const Caso casos[] = {
        // its owner is asked to take it up, as any unfinished sale
        {"gerente", "senha-gerente", {Qt::Key_S}, 1, 1, true},
        {"gerente", "senha-gerente", {Qt::Key_N}, 1, 0, true},
        {"gerente", "senha-gerente", {Qt::Key_N, Qt::Key_unknown}, 1, 0, true},
        // another user is told whose it is; "Sim" takes a manager's release
        {"caixa_guardada", "senha-caixa", {Qt::Key_S}, 1, 0, true},
        {"caixa_guardada", "senha-caixa", {Qt::Key_N}, 1, 1, false},
        {"caixa_guardada", "senha-caixa", {Qt::Key_N, Qt::Key_N}, 2, 1, false},
    };
    HostCaixaDoAcesso hostCaixa(uc);
    UFuncoesCaixa::DefinirHost(&hostCaixa);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.login) + " " + std::to_string(c.respostas.size()) + " " +
                     QKeySequence(c.respostas.front()).toString().toStdString());
        // the manager sells one item and keeps it at the logoff
        uc.Logoff();
        ASSERT_EQ(uc.Entrar(QStringLiteral("gerente"), QStringLiteral("senha-gerente")), platform::ResultadoLogin::Aceito);
        janela->AposLogin();
        TelaVenda::DescartarVendaPendente(banco(), 1);
        janela->Executar(QStringLiteral("InclusoDeVendas1"));
        processa();
        ASSERT_NE(tela(), nullptr);
        QTest::keyClicks(tela()->EditCodigoProduto(), QStringLiteral("7891234567901"));
        QTest::keyClick(tela()->EditCodigoProduto(), Qt::Key_Return);
        processa();
        ASSERT_EQ(itens(), 1);
        EntrarNoProximoLogin(QString::fromLatin1(c.login), QString::fromLatin1(c.senha));
        caixas.clear();
        caixas.answer(false);  // not back to it
        caixas.answer(true);   // kept for its user
        janela->Executar(QStringLiteral("Logoff"));
        processa();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(uc.Login(), QString::fromLatin1(c.login));
        ASSERT_EQ(tela(), nullptr);
        ASSERT_EQ(itens(), 1);

        UFuncoesUsuarios::DialogoGerente() = [] {
            UFuncoesUsuarios::sessao_gerente() = qvrtest::GerenteDeTeste(banco());
            UFuncoesUsuarios::usuario_gerente() = QStringLiteral("gerente1");
            return true;
        };
        QStringList perguntas;
        for (Qt::Key r : c.respostas) {
            RespostasReais respostas;
            if (r != Qt::Key_unknown) respostas.teclas.push_back(r);
            ctrlA();
            EXPECT_TRUE(respostas.teclas.empty()) << "the question was not asked";
            perguntas << respostas.textos;
        }
        UFuncoesUsuarios::DialogoGerente() = nullptr;
        ASSERT_EQ(perguntas.size(), c.perguntas) << perguntas.join(u'|').toStdString();
        for (const QString& p : perguntas) {
            if (c.login == std::string("gerente")) {
                EXPECT_EQ(p, QStringLiteral("Existe uma venda anterior não finalizada, deseja tentar recuperá-la?"));
            } else {
                // whose it is and who may release its drop
                EXPECT_TRUE(p.contains(QStringLiteral("é de gerente"))) << p.toStdString();
                EXPECT_TRUE(p.contains(QStringLiteral("liberação de um gerente"))) << p.toStdString();
            }
        }
        EXPECT_EQ(itens(), c.itensNoFim);
        EXPECT_EQ(tela() != nullptr, c.telaAberta);
        if (auto* t = tela()) {
            // started: its layout (the station's columns) applied, filling the area
            EXPECT_TRUE(t->Iniciada());
            QMdiSubWindow* s = janela->Area()->activeSubWindow();
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->isMaximized());
            EXPECT_EQ(s->geometry(), janela->Area()->viewport()->rect());
            t->close();
            processa();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // the manager again, and the sale kept for the manager dropped as the manager
    uc.Logoff();
    ASSERT_EQ(uc.Entrar(QStringLiteral("gerente"), QStringLiteral("senha-gerente")), platform::ResultadoLogin::Aceito);
    janela->AposLogin();
    caixas.clear();
    EXPECT_TRUE(TelaVenda::DescartarVendaPendente(banco(), 1));
    UFuncoesCaixa::DefinirHost(nullptr);
    janela->host = nullptr;
}

namespace {

// A posted sale of today that settled table 5, two items of the given products, the newest of the
// sale list.
int VendaLancadaDeHoje(int produtoA, int produtoB)
{
    const int numero =
        funcoes::ValorSQL(QStringLiteral("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, sub_total, total, "
                                         "nome_usuario, codigo_cliente, nome_cliente, numero_mesa) VALUES (CURRENT_DATE, "
                                         "'10:00:00', 1, 'V', 'P', 'S', 9, 9, 'gerente', 0, 'CONSUMIDOR', '5') RETURNING "
                                         "numero"),
                          {}, banco())
            .toInt();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, "
                                       "valor_total, devolvido, num_item) VALUES (%1, %2, 'SUCO DUPLICADO', 'UN', 3, 1, 3, "
                                       "'N', 1), (%1, %3, 'BOLO DUPLICADO', 'UN', 6, 1, 6, 'N', 2)")
                            .arg(numero)
                            .arg(produtoA)
                            .arg(produtoB),
                        banco());
    return numero;
}

// F10 and the letter of the options menu's entry, as the clerk types them where the window's focus is.
void OpcaoDoMenu(QWidget* janela, char letra)
{
    // the offscreen platform leaves the last menu the active window after it closes
    QApplication::setActiveWindow(janela->window());
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco && (foco == janela || janela->isAncestorOf(foco)))
        << (foco ? foco->metaObject()->className() : "sem foco");
    QTimer::singleShot(0, [letra] {
        if (QWidget* m = QApplication::activePopupWidget()) QTest::keyClick(m, letra);
    });
    QTest::keyClick(foco, Qt::Key_F10);
    processa();
}

}  // namespace

// Duplicating a posted sale from the sale list takes the station's work tables: refused while the
// sale screen works on them, a sale kept there dropped only when the clerk says so, and then the
// sale screen opens on the copy, its items numbered, with no question of a kept sale.
TEST_F(Programa, DuplicarDaListaAbreATelaSemPerderAVendaGuardada)
{
    ProdutoComGtin(7707, "SUCO DUPLICADO", "3.00", "7891234567932");
    ProdutoComGtin(7708, "BOLO DUPLICADO", "6.00", "7891234567949");
    ProdutoComGtin(7709, "CHA EM ANDAMENTO", "2.00", "7891234567956");
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    HostCaixaDoAcesso hostCaixa(uc);
    UFuncoesCaixa::DefinirHost(&hostCaixa);
    struct Fim {
        shell::TFrmMenu& janela;
        ~Fim()
        {
            FecharOQueAbriu(janela);
            TelaVenda::DescartarVendaPendente(banco(), 1);
            UFuncoesCaixa::DefinirHost(nullptr);
            janela.host = nullptr;
        }
    } fim{*janela};
    const int numero = VendaLancadaDeHoje(7707, 7708);
    const auto lista = [this] {
        QApplication::setActiveWindow(janela.get());
        janela->Executar(QStringLiteral("ManutenoDeVendas1"));
        processa();
        return shell::FormAberto(QStringLiteral("TFrmManutencaoVendas"));
    };
    const QString pergunta = QStringLiteral("Deseja duplicar a venda de nº %1 selecionada?").arg(numero);
    const auto textos = [this] {
        QStringList t;
        for (const auto& m : caixas.shown()) t << m.text;
        return t;
    };

    // a sale on the screen with an item: the copy is refused, the sale stays as it was
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    processa();
    ASSERT_NE(TelaAberta(), nullptr);
    QTest::keyClicks(TelaAberta()->EditCodigoProduto(), QStringLiteral("7891234567956"));
    QTest::keyClick(TelaAberta()->EditCodigoProduto(), Qt::Key_Return);
    processa();
    ASSERT_EQ(ItensDoProduto(7709), 1);
    QWidget* l = lista();
    ASSERT_NE(l, nullptr);
    caixas.clear();
    caixas.answer(true);
    OpcaoDoMenu(l, 'D');
    EXPECT_EQ(textos(), QStringList({pergunta, QStringLiteral("A tela de vendas está aberta nesta estação: conclua ou feche "
                                                              "a venda em andamento antes de duplicar a venda.")}));
    EXPECT_EQ(ItensDoProduto(7709), 1);
    EXPECT_EQ(ItensDoProduto(7707), 0);

    // the screen closed, its sale kept: "Não" keeps it and copies nothing
    FecharOQueAbriu(*janela);
    ASSERT_EQ(TelaAberta(), nullptr);
    l = lista();
    ASSERT_NE(l, nullptr);
    caixas.clear();
    caixas.answer(true);
    caixas.answer(false);
    OpcaoDoMenu(l, 'D');
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_TRUE(textos()[1].startsWith(QStringLiteral("Existe uma venda em andamento nesta estação"))) << textos()[1].toStdString();
    EXPECT_EQ(ItensDoProduto(7709), 1);
    EXPECT_EQ(ItensDoProduto(7707), 0);
    EXPECT_EQ(TelaAberta(), nullptr);

    // "Sim": the kept sale is dropped, the copy made, and the screen opens on it without asking
    caixas.clear();
    caixas.answer(true);
    caixas.answer(true);
    OpcaoDoMenu(l, 'D');
    QTest::qWait(20);
    processa();
    const QStringList ditos = textos();
    ASSERT_EQ(ditos.size(), 3) << ditos.join(u'|').toStdString();
    EXPECT_TRUE(ditos[2].startsWith(QStringLiteral("Venda de Nº %1 foi duplicada com sucesso!").arg(numero)))
        << ditos[2].toStdString();
    EXPECT_EQ(ItensDoProduto(7709), 0);
    ASSERT_NE(TelaAberta(), nullptr);
    EXPECT_TRUE(TelaAberta()->Iniciada());
    EXPECT_EQ(shell::FormAberto(QStringLiteral("TFrmManutencaoVendas")), nullptr);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(codigo_produto || ':' || num_item, ',' ORDER BY num_item) "
                                               "FROM tmpvendas2_1"),
                                {}, banco())
                  .toString(),
              QStringLiteral("7707:1,7708:2"));
    EXPECT_EQ(TelaAberta()->Venda().Itens().size(), 2u);
    // a sale of the counter: the table its source settled is not settled again by it
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(NULLIF(TRIM(numero_mesa), ''), '0') FROM tmpvendas1_1"), {},
                                banco())
                  .toString(),
              QStringLiteral("0"));
}

// The main window's clock keeps the sale screen's clock, the one its compact layout shows.
TEST_F(Programa, RelogioDaJanelaPrincipalNaTelaDeVendas)
{
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    janela->Executar(QStringLiteral("InclusoDeVendas1"));
    processa();
    ASSERT_NE(TelaAberta(), nullptr);
    auto* hora = TelaAberta()->findChild<QLabel*>(QStringLiteral("vLabelAtualizarHora"));
    ASSERT_NE(hora, nullptr);
    janela->PassoRelogio(QDateTime(QDate::currentDate(), QTime(10, 11, 12)));
    EXPECT_EQ(hora->text(), QStringLiteral("10:11:12"));
    FecharOQueAbriu(*janela);
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela->host = nullptr;
}

// F6 in a report's code filter and the name typed right behind it, while the window system still
// hands the keys to the report: the name is the look-up's own.
TEST_F(Programa, PesquisaDoFiltroDoRelatorioRecebeONomeDigitadoAtras)
{
    funcoes::gExecutarModal = nullptr;  // the look-up shows, as at a shop
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    janela->Executar(QStringLiteral("RelatorioLucroVendedor"));
    processa();
    QWidget* relatorio = shell::FormAberto(QStringLiteral("TFrmLucroVendedor"));
    ASSERT_NE(relatorio, nullptr);
    auto* codigo = relatorio->findChild<QLineEdit*>(QStringLiteral("vendedor"));
    ASSERT_NE(codigo, nullptr);
    codigo->setFocus();
    processa();
    QString lido = QStringLiteral("(não abriu)");
    qvrtest::TeclasAtras(relatorio->window(), {Qt::Key_A, Qt::Key_N, Qt::Key_A}, [&](QDialog& d) {
        lido = dynamic_cast<shell::FrmPesquisa&>(d).Campo()->text();
    });
    QTest::keyClick(codigo, Qt::Key_F6);
    EXPECT_EQ(lido.toUpper(), QStringLiteral("ANA"));
    FecharOQueAbriu(*janela);
    janela->host = nullptr;
}

// A report run from its window and the Esc typed right behind, while the window system still hands
// the keys to the report's window: the Esc is the report's options or preview, which closes; nothing
// is left open over the report's window.
TEST_F(Programa, EscDigitadoAtrasDoRelatorioFechaAJanelaDoRelatorio)
{
    funcoes::gExecutarModal = nullptr;  // the windows show, as at a shop
    report::usarJanelas();              // the program's report windows, as on a station with a display
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    janela->Executar(QStringLiteral("RelatorioLucroVendedor"));
    processa();
    auto* relatorio = qobject_cast<relatorios::ReportForm*>(shell::FormAberto(QStringLiteral("TFrmLucroVendedor")));
    ASSERT_NE(relatorio, nullptr);
    if (relatorio->de) relatorio->de->setData(QDate(2026, 3, 1));
    if (relatorio->ate) relatorio->ate->setData(QDate(2026, 3, 31));
    caixas.clear();
    // the report's windows that showed
    struct Vistas : QObject {
        QStringList titulos;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && (qobject_cast<report::TelaVisualizacao*>(o) || qobject_cast<report::TelaOpcoes*>(o)))
                titulos << static_cast<QWidget*>(o)->windowTitle();
            return false;
        }
    } vistas;
    qApp->installEventFilter(&vistas);
    // the report runs on the click; the Esc comes as its first window opens
    QTimer::singleShot(0, relatorio->confirmar, &QPushButton::click);
    qvrtest::Balconista balconista(relatorio->window()->windowHandle(), QStringLiteral("Esc ~100"));
    ASSERT_TRUE(balconista.Digitar());
    qApp->removeEventFilter(&vistas);
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_FALSE(vistas.titulos.isEmpty()) << "no report window showed: " << textos.join(u'|').toStdString();
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    report::registrarHostPadrao(nullptr);
    FecharOQueAbriu(*janela);
    janela->host = nullptr;
}

// The menu's keys act from every window before the focused box's own use of them: Ctrl+A from a box
// of the manager's log, the price check, the budget and the cash supply brings the sale screen
// forward with the scan typed right behind it in its code field (the box keeps its text), and a
// desk's own Ctrl+E runs from the date box its cursor starts in.
TEST_F(Programa, TeclasDoMenuAgemAntesDaCaixaDeTexto)
{
    ProdutoComGtin(7703, "MATE TECLAS", "2.10", "7891234567918");
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    const auto tela = TelaAberta;
    const auto itens = [] { return ItensDoProduto(7703); };
    // the box with the cursor in the window just opened (the first box when the cursor is elsewhere)
    const auto caixaDeTexto = [this]() -> QWidget* {
        QWidget* f = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f)) return f;
        QWidget* w = janela->Area()->activeSubWindow() ? janela->Area()->activeSubWindow()->widget()
                                                        : QApplication::activeWindow();
        if (!w) return nullptr;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
                e->setFocus();
                return e;
            }
        return nullptr;
    };
    const auto fecharTudo = [this] {
        FecharOQueAbriu(*janela);
        TelaVenda::DescartarVendaPendente(banco(), 1);
    };
    for (const char* entrada : {"LogsSenhaGerente1", "MnuConsultaPrecoProdutos", "InclusodeOramento1", "SuprimentoDeCaixa1"}) {
        for (bool telaAberta : {false, true}) {
            SCOPED_TRACE(std::string(entrada) + (telaAberta ? " com a tela de vendas aberta atrás" : ""));
            fecharTudo();
            caixas.clear();
            if (telaAberta) {
                janela->Executar(QStringLiteral("InclusoDeVendas1"));
                processa();
                ASSERT_NE(tela(), nullptr);
            }
            janela->Executar(QString::fromLatin1(entrada));
            processa();
            QWidget* caixa = caixaDeTexto();
            ASSERT_NE(caixa, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), caixa);
            const QPointer<QWidget> vigia(caixa);
            const QString antes = qobject_cast<QLineEdit*>(caixa) ? qobject_cast<QLineEdit*>(caixa)->text()
                                                                   : qobject_cast<QAbstractSpinBox*>(caixa)->text();
            const int antesItens = itens();
            QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7891234567918"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            processa();
            for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
            caixas.clear();
            ASSERT_NE(tela(), nullptr);
            EXPECT_EQ(janela->Area()->activeSubWindow(), funcoes::JanelaMdiDe(tela()));
            EXPECT_EQ(itens(), antesItens + 1);
            if (vigia) {
                const QString depois = qobject_cast<QLineEdit*>(vigia.data())
                                           ? qobject_cast<QLineEdit*>(vigia.data())->text()
                                           : qobject_cast<QAbstractSpinBox*>(vigia.data())->text();
                EXPECT_EQ(depois, antes);
            }
            for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
        }
    }
    // the sale maintenance's Ctrl+E from the date box its cursor starts in
    fecharTudo();
    janela->Executar(QStringLiteral("ManutenoDeVendas1"));
    processa();
    QWidget* data = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QAbstractSpinBox*>(data), nullptr);
    QShortcut* estornar = nullptr;
    for (QShortcut* s : data->window()->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_E) && funcoes::JanelaMdiDe(s->parentWidget()) == funcoes::JanelaMdiDe(data))
            estornar = s;
    ASSERT_NE(estornar, nullptr);
    QSignalSpy acionado(estornar, &QShortcut::activated);
    QTest::keyClick(data, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(acionado.count(), 1);
    fecharTudo();
    janela->host = nullptr;
}

// The budget's and the conditional's entry windows start (their work tables made, a kept document
// asked about) once they show: keys typed as the window opens, before that start, wait for it and
// reach the field it gives the focus, instead of a window whose work tables are not made yet (the
// station's first opening) failing in the server. So do the window's own keys (Esc at an empty
// entry closes it), which it serves before the fields see them.
TEST_F(Programa, TeclasDigitadasAoAbrirAInclusaoEsperamOInicio)
{
    struct Caso {
        const char* entrada;
        const char* classe;
        const char* tabelas;  // the station's work tables, not made yet
    } casos[] = {
        {"InclusodeOramento1", "TFrmInclusaoOrcamentos", "tmporcamentos1_1, tmporcamentos2_1, tmporcamentos3_1"},
        {"InclusoDeCondicional1", "TFrmInclusaoCondicional", "tmpcondicional1_1, tmpcondicional2_1"},
    };
    struct Teclas {
        const char* nome;
        void (*digitar)(QWidget* foco);
        bool fecha;  // the keys close the window once it started
    } teclas[] = {
        {"codigo do vendedor",
         [](QWidget* foco) {
             QTest::keyClicks(foco, QStringLiteral("1"));
             QTest::keyClick(foco, Qt::Key_Return);
             QTest::keyClick(foco, Qt::Key_Tab);
         },
         false},
        {"Esc", [](QWidget* foco) { QTest::keyClick(foco, Qt::Key_Escape); }, true},
    };
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0) ON CONFLICT DO NOTHING"),
                        banco());
    for (const Teclas& k : teclas)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.entrada) + " " + k.nome);
            FecharOQueAbriu(*janela);
            funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(c.tabelas), banco());
            caixas.clear();
            janela->show();
            janela->activateWindow();
            QApplication::setActiveWindow(janela.get());
            processa();
            // the keys a scanner typed right behind the menu's key, handed on by the window system while
            // the window shows, before its start (run from the event loop) has made its work tables
            bool antesDoInicio = false;
            QTimer::singleShot(0, janela.get(), [&] {
                QWidget* aberta = shell::FormAberto(QString::fromLatin1(c.classe));
                QWidget* foco = QApplication::focusWidget();
                if (!aberta || !aberta->isVisible() || !foco || !aberta->isAncestorOf(foco)) return;
                antesDoInicio = !funcoes::TabelaExisteZeosPG(QString::fromLatin1(c.tabelas).section(u',', 0, 0), banco());
                k.digitar(foco);
            });
            janela->Executar(QString::fromLatin1(c.entrada));
            QPointer<QWidget> janelaAberta = shell::FormAberto(QString::fromLatin1(c.classe));
            ASSERT_NE(janelaAberta, nullptr);
            processa();
            for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
            for (const QString& t : QString::fromLatin1(c.tabelas).split(QStringLiteral(", ")))
                EXPECT_TRUE(funcoes::TabelaExisteZeosPG(t, banco())) << t.toStdString();
            EXPECT_TRUE(antesDoInicio);
            if (k.fecha) {
                EXPECT_TRUE(!janelaAberta || !janelaAberta->isVisible());
                continue;
            }
            EXPECT_EQ(shell::FormAberto(QString::fromLatin1(c.classe)), janelaAberta.data());
            // the seller's code typed reached the seller's field the start gave the focus
            EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT codigo_vendedor FROM ") +
                                            QString::fromLatin1(c.tabelas).section(u',', 0, 0),
                                        {}, banco())
                          .toInt(),
                      1);
        }
    FecharOQueAbriu(*janela);
}

// A single-instance window chosen again from the menu comes forward: the cash closing, open behind
// the dashboard, and the dashboard behind the closing.
TEST_F(Programa, JanelaJaAbertaEscolhidaDeNovoVemParaAFrente)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa WHERE estacao = 1; INSERT INTO caixa (data, turno, fechado, estacao, "
                                       "abertura_total) VALUES (current_date, 1, 'N', 1, 0)"),
                        banco());
    HostLogoff host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    const auto titulo = [this] {
        QMdiSubWindow* s = janela->Area()->activeSubWindow();
        return s ? s->windowTitle() : QString();
    };
    janela->Executar(QStringLiteral("FechamentoDeCaixa1"));
    processa();
    const QString fechamento = titulo();
    ASSERT_FALSE(fechamento.isEmpty());
    janela->Executar(QStringLiteral("Dashboard1"));
    processa();
    const QString dashboard = titulo();
    ASSERT_NE(dashboard, fechamento);
    for (int vez = 0; vez < 2; ++vez) {
        janela->Executar(QStringLiteral("FechamentoDeCaixa1"));
        processa();
        EXPECT_EQ(titulo(), fechamento);
        janela->Executar(QStringLiteral("Dashboard1"));
        processa();
        EXPECT_EQ(titulo(), dashboard);
    }
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
    janela->host = nullptr;
}

// Esc on the NF-e entry form the desk opened closes that form only, as the clerk meets it: browsing,
// editing (asked, kept for later), and after an Esc that only closed a look-up or a list opened over
// it; the desk under it and the main window stay.
TEST_F(Programa, EscNaEmissaoNFeFechaSoOFormulario)
{
    // the keys of a window just closed are kept for the next field, as in the program once the
    // login's typed dialog ran
    funcoes::GuardarTeclasDeJanelaFechada();
    funcoes::gExecutarModal = nullptr;  // the look-up shows, as at a shop
    janela->resize(clienteMaximizado({1366, 768}));
    janela->show();
    processa();
    janela->Executar(QStringLiteral("EmitirNotaFiscal1"));
    processa();
    const auto janelas = [&] {
        QStringList t;
        for (QMdiSubWindow* s : janela->Area()->subWindowList())
            if (s->isVisible()) t << s->windowTitle();
        return t;
    };
    const QStringList soADesk = janelas();
    ASSERT_EQ(soADesk, QStringList{QStringLiteral("Emitir Nota Fiscal")});
    const auto abrir = [&]() -> QPointer<nfeemissao::TFrmEmitirNFE> {
        for (QPushButton* b : janela->Area()->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Emitir") && b->isVisible()) {
                b->click();
                break;
            }
        processa();
        for (QWidget* w : janela->Area()->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<nfeemissao::TFrmEmitirNFE*>(w); f && w->isVisible()) return f;
        return nullptr;
    };
    // Esc to what is open over the form once it is up (a look-up's dialog, a list's popup): the
    // window in front, where the clerk's keys go
    bool havia = false;
    const auto escNoQueAbrir = [this, &havia] {
        havia = false;
        QTimer::singleShot(200, [this, &havia] {
            QWidget* sobre = QApplication::activePopupWidget();
            if (!sobre && QApplication::activeWindow() != janela.get()) sobre = QApplication::activeWindow();
            havia = sobre != nullptr;
            if (sobre) QTest::keyClick(sobre->focusWidget() ? sobre->focusWidget() : sobre, Qt::Key_Escape);
        });
    };
    enum class Antes { Nada, Pesquisa, Lista };
    const struct {
        bool editando;
        Antes antes;
    } casos[] = {{false, Antes::Nada}, {true, Antes::Nada}, {true, Antes::Pesquisa}, {true, Antes::Lista}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.antes) + (c.editando ? 10 : 0));
        QPointer<nfeemissao::TFrmEmitirNFE> f = abrir();
        ASSERT_FALSE(f.isNull());
        // the keys where the clerk's focus is (the form itself when nothing in it has it yet)
        const auto tecla = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.data(), k); };
        if (c.editando) tecla(Qt::Key_F2);
        ASSERT_EQ(f->Nota().Editando(), c.editando);
        if (c.antes == Antes::Pesquisa) {
            escNoQueAbrir();
            f->findChild<QPushButton*>(QStringLiteral("PesquisaCliente"))->click();
        } else if (c.antes == Antes::Lista) {
            auto* natureza = f->findChild<QComboBox*>(QStringLiteral("natureza"));
            natureza->setFocus();
            escNoQueAbrir();
            natureza->showPopup();
            QTest::qWait(400);
        }
        processa();
        if (c.antes != Antes::Nada) EXPECT_TRUE(havia) << "nothing opened over the form";
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(f->isVisible()) << "the Esc of what was open over it closed the form";
        caixas.answer(true);  // kept for later
        tecla(Qt::Key_Escape);
        processa();
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        EXPECT_EQ(janelas(), soADesk);
        EXPECT_TRUE(janela->isVisible());
    }
}

// Under a window manager the keys typed right behind Ctrl+A in a window of its own (the price check)
// still reach that window until the focus moves to the main window: the scan goes to the sale
// screen's code field all the same, and the price check's box keeps its text.
TEST_F(Programa, VarreduraAposCtrlANaJanelaPropriaVaiParaATelaDeVendas)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, codigo_ean) "
                                       "VALUES (7704, 'MATE FILA', 'UN', 100, true, 2.10, '7891234567925') ON CONFLICT "
                                       "(codigo) DO UPDATE SET codigo_ean = '7891234567925', ativo = true"),
                        banco());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao) SELECT CURRENT_DATE, 1, 'N', 1 WHERE "
                                       "NOT EXISTS (SELECT 1 FROM caixa WHERE estacao = 1 AND fechado = 'N')"),
                        banco());
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela->AposLogin();
    HostLogoff host;
    janela->host = &host;
    janela->resize(1366, 738);
    janela->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->Executar(QStringLiteral("MnuConsultaPrecoProdutos"));
    processa();
    auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(caixa, nullptr);
    QWidget* consulta = caixa->window();
    ASSERT_NE(consulta, janela.get());
    QTest::keyClicks(caixa, QStringLiteral("CAF"));
    QWindow* janelaDaConsulta = consulta->windowHandle();
    ASSERT_NE(janelaDaConsulta, nullptr);
    // every key to the window the window system still gives them: the price check's
    QTest::keyClick(janelaDaConsulta, Qt::Key_A, Qt::ControlModifier);
    for (char c : std::string("7891234567925")) QTest::keyClick(janelaDaConsulta, c);
    QTest::keyClick(janelaDaConsulta, Qt::Key_Return);
    processa();
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(caixa->text(), QStringLiteral("CAF"));
    auto* tela = qobject_cast<TelaVenda::TFrmInclusaoVendas*>(shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(janela->Area()->activeSubWindow(), funcoes::JanelaMdiDe(tela));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tmpvendas2_1 WHERE codigo_produto = 7704"), {}, banco())
                  .toInt(),
              1);
    // back in the price check, its box takes the keys again
    consulta->activateWindow();
    QApplication::setActiveWindow(consulta);
    processa();
    caixa->setFocus();
    QTest::keyClick(janelaDaConsulta, 'E');
    processa();
    EXPECT_EQ(caixa->text(), QStringLiteral("CAFE"));
    for (QMdiSubWindow* s : janela->Area()->subWindowList()) s->close();
    consulta->close();
    processa();
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela->host = nullptr;
}

// Ctrl+A typed inside "Parâmetros Gerais" brings the sale screen forward, as from any window of its
// own; the parameters' window stays with what was typed in it, comes forward again with it when
// chosen again from the menu, and its close still asks about it.
TEST_F(Programa, CtrlANosParametrosGeraisGuardaOQueFoiDigitado)
{
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    janela->Executar(QStringLiteral("ParmetrosGeraisNFe1"));
    processa();
    QPointer<QWidget> parametros = shell::FormAberto(QStringLiteral("TFrmParametrosNFE"));
    ASSERT_NE(parametros, nullptr);
    auto* fantasia = parametros->findChild<QLineEdit*>(QStringLiteral("emitente_nomefantasia"));
    ASSERT_NE(fantasia, nullptr);
    fantasia->setFocus();
    fantasia->selectAll();
    QTest::keyClicks(fantasia, QStringLiteral("LOJA DO TESTE"));
    QTest::keyClick(fantasia, Qt::Key_A, Qt::ControlModifier);
    processa();
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
    caixas.clear();
    ASSERT_NE(TelaAberta(), nullptr);
    EXPECT_EQ(janela->Area()->activeSubWindow(), funcoes::JanelaMdiDe(TelaAberta()));
    ASSERT_FALSE(parametros.isNull());
    EXPECT_TRUE(parametros->isVisible());
    EXPECT_EQ(fantasia->text(), QStringLiteral("LOJA DO TESTE"));
    // chosen again: the same window, in front, with what was typed
    janela->Executar(QStringLiteral("ParmetrosGeraisNFe1"));
    processa();
    EXPECT_EQ(shell::FormAberto(QStringLiteral("TFrmParametrosNFE")), parametros.data());
    EXPECT_EQ(QApplication::activeWindow(), parametros.data());
    EXPECT_EQ(fantasia->text(), QStringLiteral("LOJA DO TESTE"));
    // closed: the question of what was not saved; answered no, the window and its text stay
    caixas.answer(false);
    parametros->close();
    processa();
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_EQ(textos, QStringList{QStringLiteral("As alterações não foram gravadas. Deseja descartá-las?")});
    ASSERT_FALSE(parametros.isNull());
    EXPECT_TRUE(parametros->isVisible());
    EXPECT_EQ(fantasia->text(), QStringLiteral("LOJA DO TESTE"));
    caixas.clear();
    caixas.answer(true);
    parametros->close();
    for (QMdiSubWindow* s : janela->Area()->subWindowList()) s->close();
    processa();
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela->host = nullptr;
}

// A menu of the menu bar open, Tab typed in it (which gives it the focus) and then a key the menu
// binds (Ctrl+A, the sale screen's): the key is the open menu's, as any other, and the menu keeps
// answering its keys: Esc closes it, and closes it again when it opens next, with nothing typed in
// it left to come out later.
TEST_F(Programa, TeclaDoMenuDigitadaNumMenuAbertoNaoODeixaSurdo)
{
    HostLogoff host;
    ASSERT_TRUE(BalcaoPronto(*janela, host));
    auto* movimentacao = janela->findChild<QMenu*>(QStringLiteral("Movimentao1"));
    ASSERT_NE(movimentacao, nullptr);
    // the keys go where the window system sends them: to the window with the focus, or to the open menu
    const auto digitar = [this](int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* alvo = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : janela.get();
        QTest::keyClick(alvo->windowHandle(), Qt::Key(tecla), m);
        processa();
    };
    const auto abrir = [&] {
        digitar(Qt::Key_M, Qt::AltModifier);
        return QApplication::activePopupWidget() == movimentacao;
    };
    ASSERT_TRUE(abrir());
    digitar(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), movimentacao);
    digitar(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(TelaAberta(), nullptr);
    ASSERT_EQ(QApplication::activePopupWidget(), movimentacao);
    digitar(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // open again from the main window, the menu still takes its keys
    QApplication::setActiveWindow(janela.get());
    processa();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
        processa();
        ASSERT_TRUE(abrir());
        digitar(Qt::Key_Down);
        digitar(Qt::Key_Escape);
        if (QApplication::activePopupWidget()) digitar(Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
    for (QMdiSubWindow* s : janela->Area()->subWindowList()) s->close();
    processa();
    TelaVenda::DescartarVendaPendente(banco(), 1);
    janela->host = nullptr;
}

namespace {

// Qt's warnings of a key bound twice where both answer (it then fires neither).
QStringList* g_ambiguos = nullptr;
QtMessageHandler g_avisoAnterior = nullptr;
void guardarAmbiguos(QtMsgType tipo, const QMessageLogContext& ctx, const QString& texto)
{
    if (g_ambiguos && texto.contains(QLatin1String("Ambiguous shortcut overload"))) *g_ambiguos << texto;
    if (g_avisoAnterior) g_avisoAnterior(tipo, ctx, texto);
}

}  // namespace

// Ctrl+P typed in a child window: in the card reimbursement report, which binds no Ctrl+P of its own,
// the menu's price look-up opens; in goods entry, whose own Ctrl+P prints, the entry's key fires and
// the look-up stays closed. Neither is the toolkit's ambiguous key that does nothing.
TEST_F(Programa, CtrlPNaJanelaFilhaFazAAcaoDaJanelaOuADoMenu)
{
    QStringList ambiguos;
    g_ambiguos = &ambiguos;
    g_avisoAnterior = qInstallMessageHandler(guardarAmbiguos);
    janela->AposLogin();
    HostLogoff host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    const auto consulta = [] { return shell::FormAberto(QStringLiteral("TFrmConsultaPrecoProdutos")); };
    const auto fecharTudo = [this] {
        FecharOQueAbriu(*janela);
        QApplication::setActiveWindow(janela.get());
    };
    fecharTudo();
    janela->Executar(QStringLiteral("RelatrioRecebimentodeCartesdeDbitoeCrditoVista1"));
    processa();
    QWidget* relatorio = shell::FormAberto(QStringLiteral("TFrmRelatorioReembolsoCartoesAvista"));
    ASSERT_NE(relatorio, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_TRUE(relatorio->isAncestorOf(QApplication::focusWidget()));
    ASSERT_EQ(consulta(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    processa();
    EXPECT_NE(consulta(), nullptr);
    EXPECT_TRUE(ambiguos.isEmpty()) << ambiguos.join(u'\n').toStdString();

    fecharTudo();
    ambiguos.clear();
    janela->Executar(QStringLiteral("EntradaDeProdutos1"));
    processa();
    QWidget* entrada = shell::FormAberto(QStringLiteral("TFrmEntradaProdutos"));
    ASSERT_NE(entrada, nullptr);
    QShortcut* imprimir = nullptr;
    for (QShortcut* s : entrada->findChildren<QShortcut*>())
        if (s->keys().contains(QKeySequence(Qt::CTRL | Qt::Key_P))) imprimir = s;
    ASSERT_NE(imprimir, nullptr);
    QSignalSpy impressoes(imprimir, &QShortcut::activated);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    ASSERT_TRUE(entrada->isAncestorOf(foco) || foco == entrada);
    QTest::keyClick(foco, Qt::Key_P, Qt::ControlModifier);
    processa();
    EXPECT_EQ(impressoes.count(), 1);
    EXPECT_EQ(consulta(), nullptr);
    EXPECT_TRUE(ambiguos.isEmpty()) << ambiguos.join(u'\n').toStdString();
    fecharTudo();
    qInstallMessageHandler(g_avisoAnterior);
    g_ambiguos = nullptr;
    janela->host = nullptr;
}

namespace {

// The program's close path with a backup installed: each backup it runs counted instead.
struct HostComBackup : HostLogoff {
    int backups = 0;
    bool BackupInstalado() override { return true; }
    void EfetuarBackup() override { ++backups; }
};

}  // namespace

// The day's export to the central server with "Desligar o Computador ao Concluir?" ticked, as the
// clerk types it (Space on the box, Space on the button): once it is done the program leaves by the
// exit's own path, whose backup runs (the station exports to a central server), never by a close
// that skips it.
TEST_F(Programa, ExportacaoQueDesligaSaiPeloCaminhoDaSaida)
{
    const qvrtest::DbParams central = qvrtest::createDatabase(QStringLiteral("appcentral"), false);
    ASSERT_GT(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM parametros_nota WHERE estacao = 1"), {}, banco()).toInt(), 0);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = :h, emitente_cnpj = "
                                       "COALESCE(NULLIF(emitente_cnpj, ''), '11222333000181') WHERE estacao = 1"),
                        {{QStringLiteral(":h"), central.host}}, banco());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa WHERE estacao = 1; INSERT INTO caixa (data, turno, fechado, estacao, "
                                       "abertura_total) VALUES (current_date, 1, 'S', 1, 0)"),
                        banco());
    const QString grupo = QStringLiteral("Central");
    platform::Settings::setValue(grupo, QStringLiteral("Porta"), central.port);
    platform::Settings::setValue(grupo, QStringLiteral("Banco"), central.database);
    platform::Settings::setValue(grupo, QStringLiteral("Usuario"), central.user);
    platform::Settings::setValue(grupo, QStringLiteral("Senha"), platform::Segredos::proteger(central.password));
    platform::Settings::setValue(QStringLiteral("Backup"), QStringLiteral("ComandoDesligar"), QStringLiteral("/bin/true"));
    janela->AposLogin();
    HostComBackup host;
    ASSERT_TRUE(MostrarComHost(*janela, host));
    caixas.clear();
    for (int i = 0; i < 4; ++i) caixas.answer(true);
    janela->Executar(QStringLiteral("ExportadadosServidorCentral1"));
    processa();
    auto* f = qobject_cast<exchange::TFrmExportaDados*>(shell::FormAberto(QStringLiteral("TFrmExportaDados")));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->CheckBox1->isEnabled());
    f->CheckBox1->setFocus();
    QTest::keyClick(f->CheckBox1, Qt::Key_Space);
    ASSERT_TRUE(f->CheckBox1->isChecked());
    f->Button1->setFocus();
    QTest::keyClick(f->Button1, Qt::Key_Space);
    EXPECT_EQ(f->Resultado().situacao, exchange::SituacaoExportacao::Exportado) << f->Resultado().mensagem.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!janela->isVisible(), 3000);
    EXPECT_EQ(host.backups, 1);
    platform::Settings::setValue(QStringLiteral("Backup"), QStringLiteral("ComandoDesligar"), QString());
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = NULL WHERE estacao = 1"), banco());
    janela->host = nullptr;
}
