// The first paint of the program's windows.
//   bench_janelas [--produtos N] [--vendas M] [--rodadas R] [--so TEXTO] [--banco NOME]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end (--banco keeps
// one by that name from run to run), puts N products (100,000 by default) and M sales of a year
// ending today (50,000), with their items, payments and cash movements, by COPY beside the seeds, one
// register a day, today's open. Then, offscreen, the main window with every form the program
// registers opens each entry of its menu whose form is built (the register's entries included), R
// rounds (3), timing from the command to the first paint of the window's contents; before each one
// an empty child window is timed the same way (the floor: what showing any window costs). It prints
// the twenty slowest windows (median of the rounds) beside the floor's median, and fails when one of
// them passes 150 ms. --so opens only the entries whose component or class contains the text.
#include "apoio/apoio_bench.h"
#include "app/formularios_programa.h"
#include "app/gerencia_nfe_programa.h"
#include "cash/funcoes_caixa.h"
#include "invoicing/config/estacao/configurador.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/ui/modal.h"
#include "support/vendas/gerador_vendas.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlError>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr double kMetaMs = 150;
constexpr int kCaixaHoje = 100000;  // the open register's number, after the generated days'

void sql(QSqlDatabase db, const QString& s)
{
    if (!qvrbench::Executar(db, s)) std::exit(2);
}

// The windows painted: a painted widget's child window in the main window's area (its frame and
// contents paint in one pass), or its own top-level window.
class Pinturas : public QObject {
public:
    std::set<QWidget*> pintadas;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        for (QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p)) {
                pintadas.insert(p);
                return false;
            }
        pintadas.insert(w->window());
        return false;
    }
};

std::set<QWidget*> abertas(shell::TFrmMenu& janela)
{
    std::set<QWidget*> r;
    for (QMdiSubWindow* s : janela.Area()->subWindowList())
        if (s->isVisible()) r.insert(s);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &janela) r.insert(w);
    return r;
}

void fecharNovas(shell::TFrmMenu& janela, const std::set<QWidget*>& antes)
{
    for (int volta = 0; volta < 3; ++volta) {
        for (QWidget* w : abertas(janela))
            if (!antes.count(w)) w->close();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
}

// From `abrir` to the first paint of the contents of the window it opened, in ms; -1 when it opened
// none (a command that only asked something, refused at once).
template <typename F>
double PrimeiraPintura(shell::TFrmMenu& janela, Pinturas& p, F&& abrir)
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const std::set<QWidget*> antes = abertas(janela);
    p.pintadas.clear();
    QElapsedTimer t;
    t.start();
    abrir();
    double ms = -1;
    for (;;) {
        QWidget* nova = nullptr;
        for (QWidget* w : abertas(janela))
            if (!antes.count(w)) nova = w;
        if (nova && p.pintadas.count(nova)) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
        if ((!nova && t.elapsed() > 2000) || t.elapsed() > 10000) break;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    fecharNovas(janela, antes);
    return ms;
}

struct Janela {
    QString entrada, classe;
    std::vector<double> vezes;
    double mediana() const { return qvrbench::Mediana(vezes); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir pasta;
    qputenv("QVR_DATA_DIR", pasta.path().toUtf8());
    qputenv("QVR_SETTINGS_DIR", (pasta.path() + QStringLiteral("/cfg")).toUtf8());
    QApplication app(argc, argv);
    int produtos = qvrbench::Curto(100000, 300);
    int vendas = qvrbench::Curto(50000, 200);
    int rodadas = qvrbench::Curto(3, 1);
    QString so, mantido;
    const QStringList a = app.arguments();
    for (qsizetype i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--produtos")) produtos = std::max(10, a[i + 1].toInt());
        else if (a[i] == QLatin1String("--vendas")) vendas = std::max(10, a[i + 1].toInt());
        else if (a[i] == QLatin1String("--rodadas")) rodadas = std::max(1, a[i + 1].toInt());
        else if (a[i] == QLatin1String("--so")) so = a[i + 1];
        else if (a[i] == QLatin1String("--banco")) mantido = a[i + 1].toLower();
    }
    funcoes::vParametrosEstacao = QStringLiteral("1");
    const QString banco = mantido.isEmpty() ? QStringLiteral("bench_janelas_%1").arg(QCoreApplication::applicationPid()) : mantido;
    QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
    const bool existente =
        !mantido.isEmpty() && funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :pN"),
                                                {{QStringLiteral(":pN"), banco}}, adm)
                                      .toInt() > 0;
    if (!existente)
        sql(adm, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                     .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))));
    int status = 0;
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
        const QDate inicio = hoje.addDays(-364);
        if (existente) {
            std::printf("o banco %s mantido de uma execução anterior\n", qPrintable(banco));
        } else {
            QElapsedTimer t;
            t.start();
            qvrtest::OpcoesGerador o;
            o.vendas = vendas;
            o.produtos = produtos;
            o.inicio = inicio;
            o.dias = 365;
            o.clientes = std::min(2000, std::max(40, vendas / 25));
            o.recebimentos = vendas / 5;
            o.sangrias = vendas / 100;
            qvrtest::ResumoGerador g;
            try {
                g = qvrtest::gerarVendas(db, o);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "gerador de vendas: %s\n", e.what());
                std::exit(2);
            }
            // one register a day at the station, numbered from the first day; today's stays open
            const QString dia = QStringLiteral("(%1 - DATE '%2' + 1)").arg(QStringLiteral("%1"), inicio.toString(Qt::ISODate));
            sql(db, QStringLiteral("UPDATE vendas1 SET numero_caixa = %1, estacao = 1").arg(dia.arg(QStringLiteral("emissao"))));
            sql(db, QStringLiteral("UPDATE vendas2 v2 SET estacao = 1 FROM vendas1 v1 WHERE v2.numero = v1.numero"));
            sql(db, QStringLiteral("UPDATE caimov1 SET numero = %1, estacao = 1").arg(dia.arg(QStringLiteral("data"))));
            sql(db, QStringLiteral("UPDATE vendas1 SET numero_caixa = %1 WHERE emissao = DATE '%2'")
                        .arg(kCaixaHoje)
                        .arg(hoje.toString(Qt::ISODate)));
            sql(db, QStringLiteral("UPDATE caimov1 SET numero = %1 WHERE data = DATE '%2'").arg(kCaixaHoje).arg(hoje.toString(Qt::ISODate)));
            sql(db, QStringLiteral("INSERT INTO caixa (numero, data, turno, fechado, estacao, abertura_total) SELECT %1, d::date, 1, "
                                   "'S', 1, 0 FROM generate_series(DATE '%2', DATE '%3' - 1, interval '1 day') d")
                        .arg(dia.arg(QStringLiteral("d::date")), inicio.toString(Qt::ISODate), hoje.toString(Qt::ISODate)));
            sql(db, QStringLiteral("SELECT setval(pg_get_serial_sequence('caixa', 'numero'), %1)").arg(kCaixaHoje));
            sql(db, QStringLiteral("ANALYZE produtos, produtos_nomes, clientes, caixa, vendas1, vendas2, vendas4, vendas5, caimov1, caimov4, "
                                   "caimov5, receber"));
            std::printf("%d produtos, %d vendas, %d itens, %d movimentos de caixa gerados em %.1f s\n", produtos, g.vendas, g.itens,
                        g.movimentos, t.nsecsElapsed() / 1e9);
        }

        platform::ScriptedMessageBox caixas;
        platform::ControleAcesso uc{db};
        platform::ControleAcesso::CriarTabelas(db);
        if (!uc.UsuarioPorLogin(QStringLiteral("gerente"))) {
            // users belong to their owner role: the run's superuser makes the bench's one
            QSqlDatabase dono = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_dono"));
            dono.setHostName(db.hostName());
            dono.setPort(db.port());
            dono.setUserName(qEnvironmentVariable("QVR_TEST_PGADMIN", db.userName()));
            dono.setPassword(qEnvironmentVariableIsSet("QVR_TEST_PGADMIN") ? qEnvironmentVariable("QVR_TEST_PGADMINPASSWORD")
                                                                          : db.password());
            dono.setDatabaseName(banco);
            if (!dono.open()) {
                std::fprintf(stderr, "conexão do administrador: %s\n", qPrintable(dono.lastError().text()));
                std::exit(2);
            }
            platform::ControleAcesso administrador{dono};
            platform::UsuarioAcesso u;
            u.login = u.nome = QStringLiteral("gerente");
            u.privilegiado = true;
            administrador.DefinirSenha(administrador.SalvarUsuario(u), QStringLiteral("senha-gerente"), false);
            dono.close();
        }
        if (uc.Entrar(QStringLiteral("gerente"), QStringLiteral("senha-gerente")) != platform::ResultadoLogin::Aceito) {
            std::fprintf(stderr, "o usuário do bench não entrou\n");
            std::exit(2);
        }
        UFuncoesUsuarios::Iniciar(&uc, db);
        shell::DefinirControleAcesso(&uc);
        UFuncoesCaixa::DataModuleCreate(db);
        shell::TDMGerais dm;
        dm.DataModuleCreate(db, 1);
        programa::RegistrarFormularios([db] { return db; }, 1, [] { return 1; });
        fiscalconfig::TConfiguradorFiscal configurador(dm);
        programa::RegistrarGerenciaNFe([db] { return db; }, &configurador);
        {
            shell::TFrmMenu janela(uc, &dm);
            janela.ProtecaoTela()->Ativo = false;
            programa::MenuPrincipalCaixa caixa(&janela);
            programa::RegistrarMenuCaixaPrograma(caixa, [db] { return db; });
            // a dialog a window opens is refused at once: what is timed is the window itself
            funcoes::gExecutarModal = [](QDialog&) { return int(QDialog::Rejected); };
            janela.resize(1366, 738);
            janela.show();
            Pinturas pinturas;
            app.installEventFilter(&pinturas);
            for (int i = 0; i < 20; ++i) QApplication::processEvents();

            // the entries the menu opens a built form with, and the register's
            std::vector<Janela> janelas;
            for (const shell::LinhaMenu& m : shell::MenuPrincipal()) {
                if (m.classes.isEmpty()) continue;
                const bool doCaixa = janela.comandos.count(m.componente) && m.pai == QLatin1String("Caixa1");
                if (!doCaixa && (janela.comandos.count(m.componente) || !shell::Formularios().Tem(m.classes.front()))) continue;
                if (!so.isEmpty() && !m.componente.contains(so, Qt::CaseInsensitive) &&
                    !m.classes.front().contains(so, Qt::CaseInsensitive))
                    continue;
                if (std::any_of(janelas.begin(), janelas.end(), [&](const Janela& j) { return j.entrada == m.componente; })) continue;
                janelas.push_back({m.componente, m.classes.front(), {}});
            }
            std::vector<double> vazias;
            for (int r = 0; r < rodadas; ++r)
                for (Janela& j : janelas) {
                    vazias.push_back(PrimeiraPintura(janela, pinturas, [&] {
                        auto* w = new QWidget;
                        w->setAttribute(Qt::WA_DeleteOnClose);
                        janela.Area()->addSubWindow(w)->show();
                    }));
                    // the closing and the register's movements need today's register open; the opening a closed one
                    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa WHERE numero = %1").arg(kCaixaHoje), db);
                    if (j.entrada != QLatin1String("AberturaDeCaixa1"))
                        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (numero, data, turno, fechado, estacao, abertura_total) "
                                                           "VALUES (%1, current_date, 1, 'N', 1, 0)")
                                                .arg(kCaixaHoje),
                                            db);
                    caixas.clear();
                    j.vezes.push_back(PrimeiraPintura(janela, pinturas, [&] { janela.Executar(j.entrada); }));
                    std::fprintf(stderr, "%s: %.1f ms\n", qPrintable(j.entrada), j.vezes.back());
                }
            app.removeEventFilter(&pinturas);
            funcoes::gExecutarModal = nullptr;
            for (QMdiSubWindow* s : janela.Area()->subWindowList()) s->close();
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            janela.PermiteFecharSemPerguntar = true;

            const double vazia = qvrbench::Mediana(vazias);
            std::vector<const Janela*> abriram, semJanela;
            for (const Janela& j : janelas) (j.mediana() >= 0 ? abriram : semJanela).push_back(&j);
            std::sort(abriram.begin(), abriram.end(), [](const Janela* x, const Janela* y) { return x->mediana() > y->mediana(); });
            std::printf("\n%zu janelas abertas pelo menu (%d rodada(s)), %zu comandos sem janela; uma janela vazia: primeira "
                        "pintura em %.1f ms (mediana)\n",
                        abriram.size(), rodadas, semJanela.size(), vazia);
            std::printf("%-36s %-40s %10s %8s\n", "entrada do menu", "classe", "ms", "x vazia");
            int acima = 0;
            for (size_t i = 0; i < abriram.size(); ++i) {
                const Janela& j = *abriram[i];
                if (j.mediana() > kMetaMs) ++acima;
                if (i < 20)
                    std::printf("%-36s %-40s %10.1f %8.1f\n", qPrintable(j.entrada), qPrintable(j.classe), j.mediana(),
                                vazia > 0 ? j.mediana() / vazia : 0);
            }
            std::printf("janelas acima de %.0f ms na primeira pintura: %d de %zu\n", kMetaMs, acima, abriram.size());
            status = qvrbench::StatusDasMetas(acima == 0);
        }
        shell::DefinirControleAcesso(nullptr);
        uc.Logoff();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    if (mantido.isEmpty()) qvrbench::ApagarBanco(adm, banco);
    return status;
}
