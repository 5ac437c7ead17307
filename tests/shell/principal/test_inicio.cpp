// What the main window does once the user is in: the start-up notices, the noon product check, the
// mechanic or electrician entries, the partner's pictures, the toolbar captions and the lock
// screen's animated logo.
#include "apoio.h"
#include "support/usuario_teste.h"
#include "support/imprime_qstring.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_ambiente.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/principal/ui/frmlogin.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ui/frmsenhasngpc.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

using namespace shell;

namespace {

// The user is created and logged in on the first call and not again, because both locals are
// static. The outcome is kept in feito and checked at every call, so a failed login shows up in
// whichever test asks for the object. A test that needs to start logged out or to log off builds
// its own ControleAcesso, as doing that here would change the state for the tests that run later.
platform::ControleAcesso& ucInicio()
{
    static platform::ControleAcesso c(apoio::db());
    static bool feito = [] {
        qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("inicio"), QStringLiteral("senha-inicio"), true);
        return c.Entrar(QStringLiteral("inicio"), QStringLiteral("senha-inicio")) == platform::ResultadoLogin::Aceito;
    }();
    EXPECT_TRUE(feito);
    return c;
}

// Stands in for the cash register. The question asked with abrindo true gets the opposite answer
// to the one asked with false: with aberto true, StatusCaixaOk(true, ...) gives false and
// StatusCaixaOk(false, ...) gives true.
struct HostCaixa : HostMenu {
    bool aberto = true;
    bool StatusCaixaOk(bool abrindo, bool) override { return abrindo ? !aberto : aberto; }
};

// Counts the openings of a class (a bare widget stands for the form).
struct Contador {
    // Tests compare the whole map with the expected one, so an opening nobody expected fails too.
    // Reading with [] adds a zero entry for an absent class, which would break such a comparison;
    // clear the map before each case.
    std::map<QString, int> abertas;
    QStringList legendas;
    // The factory keeps the raw this pointer, so a Contador has to be alive whenever one of its
    // classes is opened. The widget is made without a parent and handed over inside Aberta.
    void registrar(const QString& classe)
    {
        Formularios().Registrar(classe, [this, classe] {
            ++abertas[classe];
            auto* w = new QWidget;
            return Aberta{w, true};
        });
    }
};

// The tests set parameters with UPDATE ... WHERE estacao = 1, which changes nothing and reports no
// error when the row is missing. These inserts make sure the row exists, and leave an existing one
// alone, so calling this again is harmless.
void base()
{
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                              "parametros_nota WHERE estacao = 1 AND loja = 1)"));
    // The single arg() call fills both places where %1 stands, the INSERT and the NOT EXISTS
    // check.
    for (const char* t : {"parametros_agenda", "parametros_venda", "parametros_backup"})
        apoio::sql(QStringLiteral("INSERT INTO %1 (estacao) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE estacao = 1)")
                       .arg(QLatin1String(t)));
}

}  // namespace

// Each case writes parameters and rows, builds a new data module and window, runs the start-up
// steps and compares the forms opened with the expected map. A form opened needlessly fails just
// like a missing one.
TEST(Inicio, AvisosDeInicioAbremSoOQueOsParametrosPedem)
{
    base();
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&ucInicio(), apoio::db());
    Contador c;
    for (const char* k : {"TFrmAgenda", "TFrmAlertaContas", "TFrmDashboard", "TFrmInclusaoVendas"})
        c.registrar(QLatin1String(k));
    apoio::sql(QStringLiteral("DELETE FROM pagar"));
    apoio::sql(QStringLiteral("DELETE FROM vendedores WHERE codigo BETWEEN 9001 AND 9003"));
    struct Caso {
        const char* nome;
        // The cases below are filled by position, so the order of these flags matters. contasParam
        // is the parameter that asks for the notice, while contaVencida says whether there is an
        // overdue payable to report.
        bool agenda, contasParam, contaVencida, dashboard, aniversario, pdv, caixaAberto;
        std::map<QString, int> esperado;
        QStringList aniversariantes;
    };
    // The first two cases split the payables condition: one has an overdue payable with the
    // parameter off, the other has the parameter on but a payable due in 30 days, and neither
    // opens the notice. The last turns modo_pdv on with the register closed, so the sales form
    // must stay away.
    const std::vector<Caso> casos = {
        {"nada ligado", false, false, true, false, false, false, true, {}, {}},
        {"contas sem conta vencida", false, true, false, false, false, false, true, {}, {}},
        {"tudo", true, true, true, true, true, true, true,
         {{QStringLiteral("TFrmAgenda"), 1}, {QStringLiteral("TFrmAlertaContas"), 1}, {QStringLiteral("TFrmDashboard"), 1},
          {QStringLiteral("TFrmInclusaoVendas"), 1}},
         {QStringLiteral("ANA ANIVERSARIO"), QStringLiteral("BRUNO ANIVERSARIO")}},
        {"pdv com o caixa fechado", false, false, false, false, false, true, false, {}, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        apoio::sql(QStringLiteral("UPDATE parametros_agenda SET iniciar_automaticamente = %1 WHERE estacao = 1")
                       .arg(k.agenda ? QStringLiteral("true") : QStringLiteral("false")));
        // The two columns differ in type: exibir_contaspagar takes the letter S or N in quotes,
        // exibir_dashboard a bare boolean.
        apoio::sql(QStringLiteral("UPDATE parametros_nota SET exibir_contaspagar = '%1', exibir_dashboard = %2 WHERE "
                                  "estacao = 1")
                       .arg(k.contasParam ? QLatin1Char('S') : QLatin1Char('N'))
                       .arg(k.dashboard ? QStringLiteral("true") : QStringLiteral("false")));
        apoio::sql(QStringLiteral("UPDATE parametros_venda SET modo_pdv = %1 WHERE estacao = 1")
                       .arg(k.pdv ? QStringLiteral("true") : QStringLiteral("false")));
        // Emptied for every case so that exactly one payable exists. An overdue one is written as
        // current_date + -1, which the database reads as yesterday.
        apoio::sql(QStringLiteral("DELETE FROM pagar"));
        // One payable due yesterday, or one due next month.
        apoio::sql(QStringLiteral("INSERT INTO pagar (lancamento, pago, vencimento, valor) VALUES (1, 'N', current_date + %1, 10)")
                       .arg(k.contaVencida ? -1 : 30));
        apoio::sql(QStringLiteral("DELETE FROM vendedores WHERE codigo BETWEEN 9001 AND 9003"));
        // This seller is present in every case and has a birthday three days from now, so a list
        // that ignored the day would show her even where no names are expected.
        apoio::sql(QStringLiteral("INSERT INTO vendedores (codigo, nome, nascimento) VALUES (9003, 'CARLA OUTRO DIA', "
                                  "current_date - interval '40 years' + interval '3 days')"));
        // The codes run against the alphabet: BRUNO has 9001 and ANA 9002, yet ANA is expected
        // first. The list must therefore be sorted by name, not by code or order of insertion.
        if (k.aniversario)
            apoio::sql(QStringLiteral("INSERT INTO vendedores (codigo, nome, nascimento) VALUES "
                                      "(9001, 'BRUNO ANIVERSARIO', current_date - interval '30 years'), "
                                      "(9002, 'ANA ANIVERSARIO', current_date - interval '25 years')"));
        // Built after the updates, so that anything it reads from the parameter tables is already
        // this case's.
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        c.abertas.clear();
        {
            TFrmMenu m(ucInicio(), &dm);
            HostCaixa h;
            h.aberto = k.caixaAberto;
            m.host = &h;
            m.AposLogin();
            m.FormShow();
            // The notices wait for a 200 ms timer. The test checks that it is armed and then calls
            // its handler directly, so no event loop or real delay is involved.
            EXPECT_TRUE(m.IniciaNovidades()->isActive());
            EXPECT_EQ(m.IniciaNovidades()->interval(), 200);
            m.IniciaNovidadesTimer();
            EXPECT_FALSE(m.IniciaNovidades()->isActive());  // once
            EXPECT_EQ(c.abertas, k.esperado);
            // Stays empty both when there is no birthday panel and when its list cannot be found.
            // The first is right for the cases that expect no names; the second fails the case
            // that expects two.
            QStringList nomes;
            if (QWidget* a = m.Aniversariantes()) {
                auto* l = a->findChild<QListWidget*>(QStringLiteral("funcionarios"));
                for (int i = 0; l && i < l->count(); ++i) nomes << l->item(i)->text();
                // The position checked is that of the panel's parent, which must sit at the top
                // left corner of whatever holds it.
                EXPECT_EQ(a->parentWidget()->pos(), QPoint(0, 0));
            }
            EXPECT_EQ(nomes, k.aniversariantes);
            m.PermiteFecharSemPerguntar = true;
            // Closes what this case opened, so no form is left over for the next one.
            for (const auto& [classe, n] : k.esperado) FecharForm(classe);
        }
    }
    // The checks above are non-fatal, so this clean-up runs even after a failed case. The database
    // is shared with the other tests, which would otherwise find these sellers, the payable and
    // the switched-on notices.
    apoio::sql(QStringLiteral("DELETE FROM vendedores WHERE codigo BETWEEN 9001 AND 9003"));
    apoio::sql(QStringLiteral("DELETE FROM pagar"));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exibir_contaspagar = 'N', exibir_dashboard = false"));
    apoio::sql(QStringLiteral("UPDATE parametros_agenda SET iniciar_automaticamente = false"));
    apoio::sql(QStringLiteral("UPDATE parametros_venda SET modo_pdv = false"));
}

// Parameters and data ask for both pop-ups throughout, so the rights are the one thing that
// differs between the cases.
TEST(Inicio, AvisosDeInicioSoParaQuemTemODireito)
{
    base();
    platform::ScriptedMessageBox caixas;
    // Static because UFuncoesUsuarios is given its address: the pointer stays valid after the test
    // returns.
    static platform::ControleAcesso uc(apoio::db());
    platform::UsuarioAcesso u;
    u.login = u.nome = QStringLiteral("inicio-sem-direito");
    qvrtest::UsuarioDeTeste(apoio::db(), u.login, QStringLiteral("senha-sem-direito"));
    ASSERT_EQ(uc.Entrar(u.login, QStringLiteral("senha-sem-direito")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, apoio::db());
    Contador c;
    for (const char* k : {"TFrmAlertaContas", "TFrmDashboard"}) c.registrar(QLatin1String(k));
    // Meets every other condition for both notices: the parameters are on and the payable below
    // fell due yesterday. A form that does not open was therefore held back by the rights.
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exibir_contaspagar = 'S', exibir_dashboard = true WHERE estacao = 1"));
    apoio::sql(QStringLiteral("DELETE FROM pagar"));
    apoio::sql(QStringLiteral("INSERT INTO pagar (lancamento, pago, vencimento, valor) VALUES (1, 'N', current_date - 1, 10)"));
    // no right: neither pop-up; the dashboard's right alone: the dashboard alone
    const std::vector<std::pair<QStringList, std::map<QString, int>>> casos{
        {{}, {}},
        {{QStringLiteral("Dashboard1")}, {{QStringLiteral("TFrmDashboard"), 1}}},
        {{QStringLiteral("ContasapagareReceberVencendo1"), QStringLiteral("Dashboard1")},
         {{QStringLiteral("TFrmAlertaContas"), 1}, {QStringLiteral("TFrmDashboard"), 1}}}};
    for (const auto& [direitos, esperado] : casos) {
        SCOPED_TRACE(direitos.join(QLatin1Char(',')).toStdString());
        // Writes the same login again with this case's rights. Entrar is not called a second time,
        // so the new rights have to reach the session that is already open.
        qvrtest::UsuarioDeTeste(apoio::db(), u.login, QStringLiteral("senha-sem-direito"), false, direitos);
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        c.abertas.clear();
        TFrmMenu m(uc, &dm);
        m.PermiteFecharSemPerguntar = true;
        // The handler is called without AposLogin or FormShow, so it has to check the rights
        // itself.
        m.IniciaNovidadesTimer();
        EXPECT_EQ(c.abertas, esperado);
        for (const auto& [classe, n] : esperado) FecharForm(classe);
    }
    apoio::sql(QStringLiteral("DELETE FROM pagar"));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exibir_contaspagar = 'N', exibir_dashboard = false"));
    // Ends this session and points the shared user functions back to the logged-in user of the
    // other tests.
    uc.Logoff();
    UFuncoesUsuarios::Iniciar(&ucInicio(), apoio::db());
}

// Follows the check through its cycle: armed when the window is shown, stopped by its own handler,
// armed again by the clock at noon.
TEST(Inicio, ConferenciaDeProdutosNaPartidaEAoMeioDia)
{
    base();
    platform::ScriptedMessageBox caixas;
    Contador c;
    c.registrar(QStringLiteral("TFrmConfereEntrada"));
    c.registrar(QStringLiteral("TFrmConfereTransferencias"));
    struct Caso {
        const char* servidor;
        bool online, armado;
    } casos[] = {{"10.0.0.9", true, true}, {"10.0.0.9", false, false}, {"abc", true, false}, {"", true, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.servidor);
        apoio::sql(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = '%1', produtos_online = %2 WHERE "
                                  "estacao = 1")
                       .arg(QLatin1String(k.servidor), k.online ? QStringLiteral("true") : QStringLiteral("false")));
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        TFrmMenu m(ucInicio(), &dm);
        m.PermiteFecharSemPerguntar = true;
        m.FormShow();
        // The flag and the timer must agree at the start. They part later: the timer stops after a
        // check, and noon starts it again only in a window that was armed.
        EXPECT_EQ(m.conferirProdutos, k.armado);
        EXPECT_EQ(m.TimerConfereProdutos()->isActive(), k.armado);
        auto* lb = m.GBPrincipal()->findChild<QPushButton*>(QStringLiteral("LBConfereProdutos"));
        auto* lt = m.GBPrincipal()->findChild<QPushButton*>(QStringLiteral("LBVerificarTransferencia"));
        // Fatal, because both pointers are dereferenced from here on.
        ASSERT_TRUE(lb && lt);
        // isHidden reads the button's own state. isVisible would be false for any child of a
        // window that is not on screen, and would prove nothing.
        EXPECT_TRUE(lb->isHidden());
        c.abertas.clear();
        if (k.armado) {
            // One run of the handler does three things: it stops the timer, reveals both buttons
            // and opens the product check.
            m.TimerConfereProdutosTimer();
            EXPECT_FALSE(m.TimerConfereProdutos()->isActive());
            EXPECT_FALSE(lb->isHidden());
            EXPECT_FALSE(lt->isHidden());
            EXPECT_EQ(c.abertas[QStringLiteral("TFrmConfereEntrada")], 1);
            FecharForm(QStringLiteral("TFrmConfereEntrada"));
            // Deferred deletions are carried out by an event loop, and none is running here.
            // Delivering them by hand removes the closed form before the check opens it a second
            // time.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // At noon the check comes again; a second before, nothing.
            const QDate hoje = QDate::currentDate();
            // The clock step receives the time as an argument, so the test can pass noon at any
            // hour. 11:59:59 leaves the timer stopped and 12:00:00 starts it.
            m.PassoRelogio(QDateTime(hoje, QTime(11, 59, 59)));
            EXPECT_FALSE(m.TimerConfereProdutos()->isActive());
            m.PassoRelogio(QDateTime(hoje, QTime(12, 0, 0)));
            EXPECT_TRUE(m.TimerConfereProdutos()->isActive());
            m.TimerConfereProdutosTimer();
            // The counter was not cleared in between: one opening from the start plus one from
            // noon makes 2.
            EXPECT_EQ(c.abertas[QStringLiteral("TFrmConfereEntrada")], 2);
            lt->click();
            EXPECT_EQ(c.abertas[QStringLiteral("TFrmConfereTransferencias")], 1);
            FecharForm(QStringLiteral("TFrmConfereEntrada"));
            FecharForm(QStringLiteral("TFrmConfereTransferencias"));
        } else {
            // In a window that was not armed at the start, noon must not start the timer either.
            m.PassoRelogio(QDateTime(QDate::currentDate(), QTime(12, 0, 0)));
            EXPECT_FALSE(m.TimerConfereProdutos()->isActive());
        }
    }
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = NULL, produtos_online = false"));
}

// The noon check comes while no one is logged in (the login screen after a log-off): the window
// is not opened behind it for whoever logs in next; it opens once someone is in.
TEST(Inicio, ConferenciaDoMeioDiaEsperaAlguemEntrar)
{
    base();
    platform::ScriptedMessageBox caixas;
    Contador c;
    c.registrar(QStringLiteral("TFrmConfereEntrada"));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = '10.0.0.9', produtos_online = true WHERE "
                              "estacao = 1"));
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("inicio-meio-dia"), QStringLiteral("senha-meio-dia"), true);
    // A separate object with nobody logged in; ucInicio() would not do, as its user is already in.
    platform::ControleAcesso uc(apoio::db());
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    TFrmMenu m(uc, &dm);
    m.PermiteFecharSemPerguntar = true;
    m.FormShow();
    // Showing the window arms the timer even with no user, so the decision to wait is left to the
    // handler.
    ASSERT_TRUE(m.TimerConfereProdutos()->isActive());
    m.TimerConfereProdutosTimer();
    // With nobody logged in the handler opens nothing and leaves the timer running, so the check
    // is put off to a later tick instead of being lost.
    EXPECT_EQ(c.abertas[QStringLiteral("TFrmConfereEntrada")], 0);
    EXPECT_TRUE(m.TimerConfereProdutos()->isActive());
    ASSERT_EQ(uc.Entrar(QStringLiteral("inicio-meio-dia"), QStringLiteral("senha-meio-dia")), platform::ResultadoLogin::Aceito);
    // The same handler, called after the login, now opens the form and stops the timer.
    m.TimerConfereProdutosTimer();
    EXPECT_EQ(c.abertas[QStringLiteral("TFrmConfereEntrada")], 1);
    EXPECT_FALSE(m.TimerConfereProdutos()->isActive());
    FecharForm(QStringLiteral("TFrmConfereEntrada"));
    uc.Logoff();
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET exportadados_servidor = NULL, produtos_online = false"));
}

// The start releases the customers' cashback whose waiting days have passed, once: the next start
// (or another station's, at the same moment) finds nothing left to credit.
TEST(Inicio, PartidaLiberaOCashbackVencidoUmaVez)
{
    base();
    platform::ScriptedMessageBox caixas;
    // Runs before the inserts as well as at the end, so rows left by an interrupted run do not
    // collide with the new ones or add to the balance.
    const QString limpar = QStringLiteral(
        "DELETE FROM saldo_cashback WHERE codigo_cliente = 9071; DELETE FROM vendas_cashback WHERE numero IN (907101, 907102); "
        "DELETE FROM vendas1 WHERE numero IN (907101, 907102);");
    // (the sale's items, products and cashback programme are beside the point: their references are not checked)
    qvrtest::comoAdministrador(QStringLiteral("SET session_replication_role = replica; ") + limpar +
                                   QStringLiteral("INSERT INTO vendas1 (numero, emissao, codigo_cliente, lancado) VALUES "
                                                  "(907101, CURRENT_DATE - 10, 9071, 'S'), (907102, CURRENT_DATE, 9071, 'S'); "
                                                  "INSERT INTO vendas_cashback (numero, pk_vendas2, codigo_cashback, dias_liberar, "
                                                  "valor_gerar_total) VALUES (907101, 1, 1, 5, 2.50), (907102, 2, 1, 5, 7)"),
                               apoio::db());
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    // Two windows, one after the other, stand for two starts of the program; the second must add
    // nothing.
    for (int i = 0; i < 2; ++i) {
        TFrmMenu m(ucInicio(), &dm);
        m.PermiteFecharSemPerguntar = true;
        m.FormShow();
    }
    // The release happens without a message to the user.
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM saldo_cashback WHERE codigo_cliente = 9071")).toInt(), 1);
    // Compared as text to match the decimal value exactly. A second credit would give 5.00 or a
    // second row, and counting the sale that is still waiting would give 9.50.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT saldo::text FROM saldo_cashback WHERE codigo_cliente = 9071")).toString(),
              QStringLiteral("2.50"));
    // gerado marks a cashback as already credited. It must stay false for today's sale, so that a
    // later start can still release it.
    EXPECT_TRUE(apoio::valor(QStringLiteral("SELECT gerado FROM vendas_cashback WHERE numero = 907101")).toBool());
    EXPECT_FALSE(apoio::valor(QStringLiteral("SELECT gerado FROM vendas_cashback WHERE numero = 907102")).toBool());
    qvrtest::comoAdministrador(QStringLiteral("SET session_replication_role = replica; ") + limpar, apoio::db());
}

// The mechanic wins when both parameters are S, and the electrician's captions appear only with
// the mechanic at N. With both at N the entries are hidden.
TEST(Inicio, MecanicoOuEletricistaPelosParametrosDeVenda)
{
    base();
    struct Caso {
        const char *mecanico, *eletricista;
        bool visivel;
        const char *grupo, *cadastro, *relatorio;
    } casos[] = {
        {"S", "S", true, "Mecânico", "Cadastro de mecânico", "Relatorio de mecânico"},
        {"N", "S", true, "Eletricista", "Cadastro de Eletricista", "Relatorio de Eletricista"},
        {"N", "N", false, nullptr, nullptr, nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.mecanico) + k.eletricista);
        apoio::sql(QStringLiteral("UPDATE parametros_venda SET incluir_mecanico = '%1', incluir_eletricista = '%2' WHERE "
                                  "estacao = 1")
                       .arg(QLatin1String(k.mecanico), QLatin1String(k.eletricista)));
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        TFrmMenu m(ucInicio(), &dm);
        m.PermiteFecharSemPerguntar = true;
        m.AposLogin();  // the rights, then the sale parameters
        QAction* g = m.Item(QStringLiteral("Mecanico1"));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->isVisible(), k.visivel);
        EXPECT_EQ(m.Item(QStringLiteral("RelatrioVendaMecnico"))->isVisible(), k.visivel);
        // The hidden case has null captions, so there is nothing to compare.
        if (!k.grupo) continue;
        EXPECT_EQ(g->text(), QString::fromUtf8(k.grupo));
        EXPECT_EQ(m.Item(QStringLiteral("Cadastro2"))->text(), QString::fromUtf8(k.cadastro));
        EXPECT_EQ(m.Item(QStringLiteral("RelatrioMecnicos1"))->text(), QString::fromUtf8(k.relatorio));
    }
    apoio::sql(QStringLiteral("UPDATE parametros_venda SET incluir_mecanico = NULL, incluir_eletricista = NULL"));
}

// First points the parameters at files that do not exist, then at real ones, and looks at the main
// window and at a login window built afterwards.
TEST(Inicio, ImagensDoParceiroSoQuandoOArquivoExiste)
{
    base();
    QTemporaryDir d;
    // Writes a picture of one plain colour and returns its path; the format follows from the file
    // name's suffix. With a different colour per file, a single pixel is enough to tell which
    // picture was used, even after scaling.
    auto imagem = [&](const char* nome, QColor cor) {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(cor);
        const QString c = d.filePath(QLatin1String(nome));
        i.save(c);
        return c;
    };
    const QString topo = imagem("topo.png", Qt::red), fundo = imagem("fundo.png", Qt::green),
                  site = imagem("site.png", Qt::blue);
    // The function returns a reference to a path shared between windows: the main window fills it
    // and the login window reads it. It is cleared so that a value from an earlier test cannot
    // pass for this one's.
    ImagemTopoLogin().clear();
    {
        apoio::sql(QStringLiteral("UPDATE parametros_nota SET parceiro_logo_login = '%1', parceiro_plano_fundo_imagem = "
                                  "'%2', parceiro_site_imagem = '%3' WHERE estacao = 1")
                       .arg(d.filePath(QStringLiteral("nao-existe.png")), d.filePath(QStringLiteral("nao.png")),
                            d.filePath(QStringLiteral("nada.png"))));
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        TFrmMenu m(ucInicio(), &dm);
        m.PermiteFecharSemPerguntar = true;
        m.AtulizainformacoesParceiro();  // missing files: skipped without a message
        EXPECT_TRUE(ImagemTopoLogin().isEmpty());
        EXPECT_TRUE(m.PlanoFundo()->isHidden());
        // Built after the parameters were applied, because the picture label is created only when
        // there is a picture to show.
        FrmLogin f(ucInicio());
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("ImagemTopo")), nullptr);
    }
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET parceiro_logo_login = '%1', parceiro_plano_fundo_imagem = '%2', "
                              "parceiro_site_imagem = '%3' WHERE estacao = 1")
                   .arg(topo, fundo, site));
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    TFrmMenu m(ucInicio(), &dm);
    m.PermiteFecharSemPerguntar = true;
    m.AtulizainformacoesParceiro();
    EXPECT_EQ(ImagemTopoLogin(), topo);
    EXPECT_FALSE(m.PlanoFundo()->isHidden());
    // Green identifies the background file; red, checked below on the login window, identifies the
    // top picture.
    EXPECT_EQ(m.PlanoFundo()->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
    auto* b = m.GBPrincipal()->findChild<QToolButton*>(QStringLiteral("BTNSite"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->icon().isNull());
    FrmLogin f(ucInicio());
    auto* l = f.findChild<QLabel*>(QStringLiteral("ImagemTopo"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
    // The path leads into the temporary directory, which is deleted when the test ends.
    ImagemTopoLogin().clear();
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET parceiro_logo_login = NULL, parceiro_plano_fundo_imagem = NULL, "
                              "parceiro_site_imagem = NULL"));
}

// "Mostrar Opções de Contato com a Corvanta": the five contact buttons of the home panel are shown
// when it is ticked or was never set, hidden when it is not.
TEST(Inicio, BotoesDeContatoDoParceiro)
{
    // The text goes into the SQL unquoted, as a keyword, so NULL here is a real null and stands
    // for a parameter that was never set.
    const std::pair<const char*, bool> casos[] = {{"NULL", true}, {"TRUE", true}, {"FALSE", false}};
    for (const auto& [valor, visiveis] : casos) {
        SCOPED_TRACE(valor);
        apoio::sql(QStringLiteral("UPDATE parametros_nota SET parceiro_mostracontatos = %1 WHERE estacao = 1").arg(QLatin1String(valor)));
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        TFrmMenu m(ucInicio(), &dm);
        m.PermiteFecharSemPerguntar = true;
        m.AjustarPosicaoRedesSociais();
        for (const char* nome : {"BTNSite", "BTNYoutube", "BTNFacebook", "BTNInstagram", "BTNWhatsApp"}) {
            auto* b = m.GBPrincipal()->findChild<QToolButton*>(QLatin1String(nome));
            ASSERT_NE(b, nullptr) << nome;
            // The window is never shown in this test, so isVisible would be false for every
            // button; isHidden tells whether the button itself was hidden.
            EXPECT_EQ(!b->isHidden(), visiveis) << nome;
        }
    }
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET parceiro_mostracontatos = NULL"));
}

// Checks the wrapping function alone against a box of 69 by 53 pixels, then the captions on real
// buttons of the window.
TEST(Inicio, LegendasDaBarraCabemNosBotoes)
{
    QFont f;
    // A size in pixels keeps the text measurements independent of the screen's resolution.
    f.setPixelSize(11);
    const QFontMetrics fm(f);
    struct Caso {
        const char* texto;
        // An upper bound, since the exact number of lines depends on the font installed.
        int linhas;  // at most
    } casos[] = {{"Consulta De Preço Produtos", 4}, {"Controle de Notas Fiscais", 4}, {"Abrir Gaveta", 2},
                 {"Supercalifragilisticexpialidocious", 1}, {"a b c d e f g h i j k l m n o p q r s t u v", 4}};
    for (const Caso& k : casos) {
        const QString r = LegendaAjustada(QString::fromUtf8(k.texto), fm, 69, 53);
        const QStringList linhas = r.split(QLatin1Char('\n'));
        // The height sets how many lines fit: with a line spacing of 13 pixels, 53 / 13 gives 4.
        // At least one line is allowed, however tall the font.
        EXPECT_LE(linhas.size(), std::max(1, 53 / fm.lineSpacing())) << k.texto;
        EXPECT_LE(linhas.size(), k.linhas) << k.texto;
        // Holds for the long single word as well. It has no space to break at and must stay on one
        // line, so it has to be shortened to fit.
        for (const QString& l : linhas) EXPECT_LE(fm.horizontalAdvance(l), 69) << k.texto << " | " << l.toStdString();
        // A caption that already fits on one line must come back unchanged, with no needless
        // break.
        if (fm.horizontalAdvance(QString::fromUtf8(k.texto)) <= 69) EXPECT_EQ(r, QString::fromUtf8(k.texto));
    }
    // The window's own buttons.
    TFrmMenu m(ucInicio(), nullptr);
    for (const char* n : {"cxButton1", "cxButton8", "cxButton11"}) {
        auto* b = qobject_cast<QToolButton*>(m.Botao(QLatin1String(n)));
        ASSERT_NE(b, nullptr) << n;
        // Measured with the button's own font, not the one used above. The text must leave 6
        // pixels of the width free, so cxButton1, 73 wide, has 67 for each line.
        const QFontMetrics bm(b->font());
        for (const QString& l : b->text().split(QLatin1Char('\n')))
            EXPECT_LE(bm.horizontalAdvance(l), b->width() - 6) << n << " " << l.toStdString();
        // U+2026 is the ellipsis, the sign of a shortened caption.
        EXPECT_FALSE(b->text().contains(QChar(0x2026))) << n;  // these hints fit whole
    }
    EXPECT_EQ(m.Botao(QStringLiteral("cxButton1"))->width(), 73);
    EXPECT_EQ(m.Botao(QStringLiteral("cxButton2"))->width(), 75);
    m.PermiteFecharSemPerguntar = true;
}

// The third argument of PinturaBloqueio is the frame number. The animated logo must differ between
// frames 0 and 9 and be back at the first picture after kQuadrosLogoAnimado frames, so the loop
// has no jump. The plain logo ignores the frame.
TEST(Inicio, LogoAnimadoGiraForaDaLiberacao)
{
    const QSize s(90, 90);
    const QImage a0 = PinturaBloqueio(QStringLiteral("logo_animado"), s, 0).toImage();
    const QImage a9 = PinturaBloqueio(QStringLiteral("logo_animado"), s, 9).toImage();
    EXPECT_NE(a0, a9);
    EXPECT_EQ(a0, PinturaBloqueio(QStringLiteral("logo_animado"), s, kQuadrosLogoAnimado).toImage());
    EXPECT_EQ(PinturaBloqueio(QStringLiteral("logo"), s, 0).toImage(), PinturaBloqueio(QStringLiteral("logo"), s, 9).toImage());
    TFrmTelaBloqueioSuspender f;
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wProtecaoTela, false, QString(), QString(), QStringLiteral("CAIXA LIVRE"),
                 QString());
    EXPECT_TRUE(f.AnimacaoLogo()->isActive());
    // The same window is configured a second time, so the running animation has to be stopped, not
    // just left unstarted.
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, true, QString(), QString(), QString(), QString());
    EXPECT_FALSE(f.AnimacaoLogo()->isActive());
}

TEST(Inicio, ProtecaoDeTelaSaiPorTeclaOuCliqueEAbreSobreAJanelaDoTopo)
{
    using T = UFuncoesUsuarios::TTipoBloqueio;
    // keys as the window system hands them: to the window's focus widget
    const auto tecla = [](TFrmTelaBloqueioSuspender& f, Qt::Key k) {
        // Carries the text a real key press would bring: a letter, a space, or nothing for Esc.
        // Without it a key could never end up in the password field, and the check for an empty
        // field would prove nothing.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_A ? QStringLiteral("a") : k == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QCoreApplication::sendEvent(f.focusWidget() ? f.focusWidget() : &f, &e);
    };
    // The press goes straight to the screen itself, not to whichever child lies under the point.
    const auto clique = [](TFrmTelaBloqueioSuspender& f) {
        const QPointF p(20, 300);
        QMouseEvent e(QEvent::MouseButtonPress, p, f.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &e);
    };
    struct Caso {
        const char* nome;
        T tipo;
        bool login;
        // These functions capture the helpers above by reference, so they may be called only
        // inside this test.
        std::function<void(TFrmTelaBloqueioSuspender&)> acao;
        bool fecha;
    };
    const std::vector<Caso> casos{
        {"letra", T::wProtecaoTela, false, [&](TFrmTelaBloqueioSuspender& f) { tecla(f, Qt::Key_A); }, true},
        {"espaço", T::wProtecaoTela, false, [&](TFrmTelaBloqueioSuspender& f) { tecla(f, Qt::Key_Space); }, true},
        {"Esc", T::wProtecaoTela, false, [&](TFrmTelaBloqueioSuspender& f) { tecla(f, Qt::Key_Escape); }, true},
        {"clique", T::wProtecaoTela, false, [&](TFrmTelaBloqueioSuspender& f) { clique(f); }, true},
        // suspended with a login: a click asks for the password, never lets the register go
        {"clique na suspensão", T::wSuspender, true, [&](TFrmTelaBloqueioSuspender& f) { clique(f); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmTelaBloqueioSuspender f;
        f.Configurar(c.tipo, c.login, QStringLiteral("caixa"), QString(), QStringLiteral("CAIXA LIVRE"), QString());
        // Gives the screen a known size, so that the click at (20, 300) falls inside it.
        f.resize(800, 600);
        f.show();
        // the hidden password field never takes the keys of the screen
        EXPECT_TRUE(!f.focusWidget() || f.focusWidget()->isVisibleTo(&f));
        c.acao(f);
        // sendEvent delivers at once, so the result can be read without running the event loop.
        EXPECT_EQ(f.isVisible(), !c.fecha);
        // Leaving the screen saver counts as Rejected. In the suspended case the screen stays open
        // and shows the login box.
        if (c.fecha) EXPECT_EQ(f.result(), QDialog::Rejected);
        else EXPECT_TRUE(f.GBLogin->isVisible());
        // The key that ends the screen saver must not be typed into the password as well.
        EXPECT_TRUE(f.EdtPass->text().isEmpty());
    }
    // a preview (a modal window) open: the screen opens over it, else over the main window
    QWidget principal;
    EXPECT_EQ(JanelaParaBloqueio(&principal), &principal);
    // Declared after its parent, so it is destroyed first and detaches itself; in the opposite
    // order the parent would try to delete an object that lives on the stack.
    QDialog visualizacao(&principal);
    visualizacao.setModal(true);
    visualizacao.show();
    EXPECT_EQ(JanelaParaBloqueio(&principal), &visualizacao);
    // Hiding the dialog is enough to give the place back to the main window; it need not be
    // destroyed.
    visualizacao.hide();
    EXPECT_EQ(JanelaParaBloqueio(&principal), &principal);
}

// The home panel goes away while a form is open, in the area or in a window of its own, and comes
// back once the last one is closed.
TEST(Inicio, PainelInicialVoltaQuandoAUltimaJanelaFecha)
{
    base();
    platform::ScriptedMessageBox caixas;
    // The second value of Aberta says where the form goes: true places it in the main window's
    // area, false gives it a window of its own.
    Formularios().Registrar(QStringLiteral("TFrmPainelA"), [] { return Aberta{new QWidget, true}; });
    Formularios().Registrar(QStringLiteral("TFrmPainelB"), [] { return Aberta{new QWidget, true}; });
    Formularios().Registrar(QStringLiteral("TFrmPainelProprio"), [] { return Aberta{new QWidget, false}; });
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    TFrmMenu m(ucInicio(), &dm);
    m.PermiteFecharSemPerguntar = true;
    m.show();
    // Closing a form may leave its deletion and the events that follow from it in the queue.
    // Several rounds let the work posted by one round be handled in the next before the panel is
    // checked.
    auto assentar = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    };
    // Fatal, because the later checks mean nothing unless the panel is there to begin with.
    ASSERT_FALSE(m.GBPrincipal()->isHidden());
    ASSERT_TRUE(AbrirForm(QStringLiteral("TFrmPainelA"), &ucInicio(), QStringLiteral("A")));
    ASSERT_TRUE(AbrirForm(QStringLiteral("TFrmPainelB"), &ucInicio(), QStringLiteral("B")));
    assentar();
    EXPECT_TRUE(m.GBPrincipal()->isHidden());
    FecharForm(QStringLiteral("TFrmPainelA"));
    assentar();
    EXPECT_TRUE(m.GBPrincipal()->isHidden()) << "another window is still open";
    FecharForm(QStringLiteral("TFrmPainelB"));
    assentar();
    EXPECT_FALSE(m.GBPrincipal()->isHidden());
    // a form in a window of its own keeps it away as well, until it is closed
    ASSERT_TRUE(AbrirForm(QStringLiteral("TFrmPainelProprio"), &ucInicio(), QStringLiteral("Própria")));
    assentar();
    EXPECT_TRUE(m.GBPrincipal()->isHidden());
    FecharForm(QStringLiteral("TFrmPainelProprio"));
    assentar();
    EXPECT_FALSE(m.GBPrincipal()->isHidden());
    EXPECT_EQ(caixas.count(), 0);
}

// The title names the program's version from the start, and the database server once the user is in.
TEST(Inicio, TituloComVersaoEServidor)
{
    base();
    platform::ScriptedMessageBox caixas;
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    TFrmMenu m(ucInicio(), &dm);
    m.PermiteFecharSemPerguntar = true;
    const QString versao = QStringLiteral("QVR - Quorvel - Versão: ") + funcoes::GetBuildInfo();
    // Both titles below are built from this same value, so an empty version would match unnoticed
    // without this check.
    EXPECT_FALSE(funcoes::GetBuildInfo().isEmpty());
    // Read before FormShow: the version is in place once the window is constructed, and showing it
    // adds the server.
    EXPECT_EQ(m.windowTitle(), versao);
    m.FormShow();
    EXPECT_EQ(m.windowTitle(), versao + QStringLiteral(" - Servidor: ") + apoio::db().hostName());
}

// A pharmacy's background notice counts to the next transmission: opening the inventory sets it a
// week ahead, and the notice says so at once instead of the overdue day it read at the start.
TEST(Inicio, AberturaDoInventarioAtualizaOAvisoDoSngpc)
{
    base();
    platform::ScriptedMessageBox caixas;
    // This setting is shared by the whole program, so it is put to 1 again at the end; otherwise
    // later tests would run as a pharmacy.
    platform::Settings::setValue(QStringLiteral("Geral"), QStringLiteral("RamoAtividade"), 4);
    apoio::sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
    // The next transmission is dated yesterday, which makes the first notice the overdue one.
    apoio::sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, data_validacao, proxima_data_transmissao, mensagem) "
                              "VALUES (current_date - 8, current_date - 8, current_date - 8, current_date - 1, 'ANTERIOR')"));
    // The inventory starts closed, as F, and the action must turn it into A. The password is
    // stored in protected form, while the dialog below is given the plain text.
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET situacao_inventario = 'F', senha_inventario = '%1' WHERE estacao = 1")
                   .arg(platform::Segredos::proteger(QStringLiteral("farma123"))));
    {
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        TFrmMenu m(ucInicio(), &dm);
        m.PermiteFecharSemPerguntar = true;
        m.FormShow();
        EXPECT_EQ(m.AvisoTransmissao(), QStringLiteral("A Transmissão do SNGPC precisa ser feita imediatamente!"));
        // Both answers are queued in advance, because the questions come up inside Executar, where
        // the test cannot step in.
        caixas.answer(true);
        caixas.answer(true);
        // Executar does not return while the password dialog waits for input, so the reply is
        // scheduled beforehand and runs from the dialog's own event loop. The test has no pointer
        // to that dialog and looks for it among the top-level windows.
        QTimer::singleShot(0, &m, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TFrmSenhaSNGPC*>(w); f && f->isVisible()) {
                    f->Senha()->setText(QStringLiteral("farma123"));
                    // Emits the button box's signal directly, which has the same effect as
                    // pressing its confirm button.
                    QMetaObject::invokeMethod(f->findChild<QDialogButtonBox*>(), "accepted");
                }
        });
        m.Executar(QStringLiteral("AbrirInventrio1"));
        ASSERT_EQ(apoio::valor(QStringLiteral("SELECT situacao_inventario FROM parametros_nota WHERE estacao = 1")).toString(),
                  QStringLiteral("A"));
        // Read from the same window with no new FormShow. The next transmission moved from
        // yesterday to a week from today, so the notice counts 7 days.
        EXPECT_EQ(m.AvisoTransmissao(), QStringLiteral("Faltam 7 dias para transmissão do SNGPC!"));
        EXPECT_EQ(caixas.last().text, QStringLiteral("Operação Efetuada com sucesso!"));
    }
    apoio::sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET situacao_inventario = NULL, senha_inventario = NULL WHERE estacao = 1"));
    platform::Settings::setValue(QStringLiteral("Geral"), QStringLiteral("RamoAtividade"), 1);
}
