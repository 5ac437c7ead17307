// The main menu's rows and VerificaMenus for every segment, rights hidden or disabled, and the
// window built from them with its gates.
#include "apoio.h"
#include "support/usuario_teste.h"
#include "support/balconista.h"
#include "platform/segredos.h"
#include "support/imprime_qstring.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "shell/principal/tarefas/tarefas.h"
#include "shell/principal/ui/frmlogin.h"
#include "shell/principal/ui/frmskin.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/mensagens.h"
#include "shell/ui/modal.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/ui/janela_mdi.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QSqlQuery>
#include <QToolButton>
#include <QTest>
#include <QWindow>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using namespace shell;

TEST(Menu, LinhasDoArquivo)
{
    const auto& m = MenuPrincipal();
    ASSERT_GT(m.size(), 300u);
    int topo = 0;
    QSet<QString> nomes;
    for (const LinhaMenu& l : m) {
        if (l.nivel == 0) ++topo;
        EXPECT_FALSE(nomes.contains(l.componente)) << l.componente.toStdString();
        nomes.insert(l.componente);
    }
    EXPECT_EQ(topo, 16);
    int ctrlP = 0;
    for (const LinhaMenu& l : m)
        if (l.atalho == QLatin1String("Ctrl+P")) {
            EXPECT_EQ(l.componente, QStringLiteral("MnuConsultaPrecoProdutos"));
            ++ctrlP;
        }
    EXPECT_EQ(ctrlP, 1);
    EXPECT_EQ(DireitosExtras().size(), 35u);
}

TEST(Menu, VerificaMenusPorSegmento)
{
    struct Caso {
        int ramo;
        QStringList visiveis, ocultos;
        bool botaoOs;
    };
    const QStringList farm = {QStringLiteral("SNGPC1"), QStringLiteral("Farmciapopular1")};
    const Caso casos[] = {
        {1, {"OrdemdeServio1"}, QStringList{"Mdicos1", "Laboratrios1", "Receitas1", "OrdemdeServio2", "Mesas1"} + farm, true},
        {2, {"Mdicos1", "Laboratrios1", "Receitas1", "OrdemdeServio2"}, QStringList{"OrdemdeServio1", "Mesas1"} + farm, true},
        {3, {"Mesas1"}, QStringList{"Mdicos1", "Laboratrios1", "Receitas1", "OrdemdeServio2"} + farm, false},
        {4, QStringList{"Mdicos1"} + farm, {"Laboratrios1", "Receitas1", "OrdemdeServio2", "OrdemdeServio1", "Mesas1"}, false},
        {5, {}, QStringList{"Mdicos1", "Laboratrios1", "OrdemdeServio1", "Mesas1"} + farm, false},
        {6, {}, QStringList{"Mdicos1", "Receitas1", "OrdemdeServio2", "Mesas1"} + farm, false},
    };
    for (const Caso& c : casos) {
        EntradaVerificaMenus e;
        e.ramoAtividade = c.ramo;
        const auto s = VerificaMenus(MenuPrincipal(), e);
        for (const QString& v : c.visiveis) EXPECT_TRUE(s.itens.at(v).visivel) << c.ramo << " " << v.toStdString();
        for (const QString& o : c.ocultos) EXPECT_FALSE(s.itens.at(o).visivel) << c.ramo << " " << o.toStdString();
        EXPECT_EQ(s.botoes.at(QStringLiteral("cxButton9")), c.botaoOs) << c.ramo;
        EXPECT_EQ(s.avisoSngpc, c.ramo == 4);
        EXPECT_FALSE(s.itens.at(QStringLiteral("ExportarListaDeProdutosDaBalana1")).visivel);
        EXPECT_FALSE(s.itens.at(QStringLiteral("MnuSAT")).visivel);
    }
    // A forbidden sale: disabled (or hidden) in the menu, and its button disabled in both modes.
    for (const bool ocultar : {false, true}) {
        EntradaVerificaMenus e;
        e.ocultarProibidos = ocultar;
        e.utilizarNfce = true;
        e.direito = [](const QString& c) { return c != QLatin1String("InclusoDeVendas1"); };
        const auto s = VerificaMenus(MenuPrincipal(), e);
        const EstadoItem& v = s.itens.at(QStringLiteral("InclusoDeVendas1"));
        EXPECT_EQ(v.visivel, !ocultar);
        EXPECT_EQ(v.habilitado, ocultar);
        EXPECT_FALSE(s.botoes.at(QStringLiteral("cxButton5")));
        EXPECT_TRUE(s.botoes.at(QStringLiteral("cxButton3")));
        EXPECT_TRUE(s.itens.at(QStringLiteral("MnuNFCe")).visivel);
    }
}

// A menu none of whose entries the user may open is shown as its entries are (disabled, or hidden
// when forbidden entries are hidden), so the Segurança submenu does not look open to a cashier.
TEST(Menu, MenuSemEntradaPermitidaSegueSuasEntradas)
{
    const QStringList permitidos{QStringLiteral("CadastroDeClientes1"), QStringLiteral("InclusoDeVendas1")};
    struct Caso {
        const char* componente;
        bool usavel;
    };
    const Caso casos[] = {{"Seguranca", false},  {"MnuUtilitrios", false}, {"Caixa1", false},
                          {"Clientes1", true},   {"MnuCadastro", true},    {"Vendas1", true},
                          {"Movimentao1", true}, {"Oramentos1", false}};
    for (const bool ocultar : {false, true}) {
        EntradaVerificaMenus e;
        e.ocultarProibidos = ocultar;
        e.direito = [&](const QString& c) { return permitidos.contains(c); };
        const auto s = VerificaMenus(MenuPrincipal(), e);
        for (const Caso& c : casos) {
            const auto it = s.itens.find(QLatin1String(c.componente));
            const bool usavel = it == s.itens.end() || (it->second.visivel && it->second.habilitado);
            EXPECT_EQ(usavel, c.usavel) << c.componente << " ocultar=" << ocultar;
            if (!c.usavel) EXPECT_EQ(it->second.visivel, !ocultar) << c.componente;
        }
    }
    EXPECT_EQ(CaminhoDoMenu(MenuPrincipal(), QStringLiteral("InclusoDeVendas1")),
              QStringLiteral("Movimentação > Vendas > Inclusão De Vendas"));
    EXPECT_TRUE(MensagemSemDireito(MenuPrincipal(), QStringLiteral("InclusoDeVendas1"))
                    .contains(QStringLiteral("\"Movimentação > Vendas > Inclusão De Vendas\"")));
}

namespace {

class HostTeste : public HostMenu {
public:
    bool aberto = false;
    int perguntas = 0;
    bool StatusCaixaOk(bool abrindo, bool) override
    {
        ++perguntas;
        return abrindo ? !aberto : aberto;
    }
};

// The menu logged in and in front, taking the keys.
bool menuNaFrente(TFrmMenu& menu, HostTeste& host)
{
    menu.host = &host;
    menu.AposLogin();
    menu.show();
    QApplication::setActiveWindow(&menu);
    return QTest::qWaitForWindowActive(&menu);
}

}  // namespace

TEST(FrmMenu, ComandoProibidoPorMenuBarraEPopup)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("operador"), QStringLiteral("senha-operador"), false,
                            {QStringLiteral("CadastroDeClientes1"), QStringLiteral("FechamentoDeCaixa1")});
    ASSERT_EQ(uc.Entrar(QStringLiteral("operador"), QStringLiteral("senha-operador")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    TFrmMenu menu(uc, &dm);
    QStringList liberacoes;
    UFuncoesUsuarios::LiberacaoAcao() = [&](const QString& a) { return liberacoes << a, false; };
    HostTeste host;
    menu.host = &host;
    menu.AposLogin();
    EXPECT_TRUE(menu.TextoStatus(1).startsWith(QStringLiteral("Usuário: operador Caixa: ")));
    // the cash opening rewrites the user panel with the shift it opens
    menu.DefinirTextoStatus(1, QStringLiteral("Usuário: operador Caixa: 1 Turno: 2"));
    EXPECT_EQ(menu.TextoStatus(1), QStringLiteral("Usuário: operador Caixa: 1 Turno: 2"));
    EXPECT_FALSE(menu.Item(QStringLiteral("InclusoDeVendas1"))->isEnabled());
    EXPECT_FALSE(menu.Botao(QStringLiteral("cxButton5"))->isEnabled());

    int abertas = 0;
    Formularios().Registrar(QStringLiteral("TFrmInclusaoVendas"), [&] { return ++abertas, Aberta{new QWidget, true}; });
    menu.Item(QStringLiteral("InclusoDeVendas1"))->trigger();  // disabled: Qt ignores it
    menu.Executar(QStringLiteral("InclusoDeVendas1"));         // a shortcut or a caller running it anyway
    qobject_cast<QToolButton*>(menu.Botao(QStringLiteral("cxButton5")))->click();
    for (QAction* a : menu.PopupMenu1()->actions())
        if (a->objectName() == QLatin1String("IniciarVenda1")) a->trigger();
    EXPECT_EQ(abertas, 0);
    EXPECT_GE(liberacoes.count(QStringLiteral("InclusoDeVendas1")), 1);

    // The register gate: a closed register opens nothing and asks once.
    Formularios().Registrar(QStringLiteral("TFrmFechamentoCaixa"), [&] { return ++abertas, Aberta{new QWidget, true}; });
    menu.Executar(QStringLiteral("FechamentoDeCaixa1"));
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(host.perguntas, 1);
    host.aberto = true;
    menu.Executar(QStringLiteral("FechamentoDeCaixa1"));
    EXPECT_EQ(abertas, 1);

    // Ctrl+P belongs to the price look-up only.
    EXPECT_EQ(menu.Item(QStringLiteral("MnuConsultaPrecoProdutos"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_TRUE(menu.Item(QStringLiteral("PagamentodeContas1"))->shortcut().isEmpty());

    const QByteArray capturas = qgetenv("QVR_CAPTURAS");
    if (!capturas.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(capturas));
        menu.resize(1041, 579);
        menu.show();
        menu.grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/janela_principal.png"));
    }
    UFuncoesUsuarios::LiberacaoAcao() = nullptr;
}

// The inventory's password, typed with its Enter right behind the menu's choice (the question before
// it answered at once): it reaches the password dialog, and the operation goes on to its next question.
TEST(FrmMenu, SenhaDoInventarioDigitadaAtrasDaEscolha)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("gerente"), QStringLiteral("senha-gerente"), false,
                            {QStringLiteral("FecharInventrio1")});
    ASSERT_EQ(uc.Entrar(QStringLiteral("gerente"), QStringLiteral("senha-gerente")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE parametros_nota SET senha_inventario = :s, situacao_inventario = 'A' WHERE estacao = 1"));
    q.bindValue(QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("farma123")));
    ASSERT_TRUE(q.exec());
    ASSERT_GT(q.numRowsAffected(), 0);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    TFrmMenu menu(uc, &dm);
    HostTeste host;
    ASSERT_TRUE(menuNaFrente(menu, host));
    caixas.clear();
    caixas.answer(true);   // close the inventory
    caixas.answer(false);  // go on: no
    QTimer::singleShot(0, &menu, [&menu] { menu.Executar(QStringLiteral("FecharInventrio1")); });
    qvrtest::Balconista gerente(menu.windowHandle(), QStringLiteral("farma123 Return"));
    ASSERT_TRUE(gerente.Digitar());
    EXPECT_EQ(gerente.abertasAoFim, QStringList());
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_EQ(textos.size(), 3) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.value(2), QStringLiteral("Operação Cancelada com sucesso!")) << textos.join(u'|').toStdString();
    menu.hide();
}

// The key of an entry the user may not open (Ctrl+A of the sale screen) says which right is
// missing, instead of doing nothing; with the right the same key opens the screen.
// The administration's windows take what is typed right behind the menu's choice: a user and a
// profile are named and saved, the log is left with Esc, and the look is changed and confirmed.
TEST(FrmMenu, JanelasDaAdministracaoRecebemOQueEDigitadoAtrasDaEscolha)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("dono"), QStringLiteral("senha-dono"), true);
    ASSERT_EQ(uc.Entrar(QStringLiteral("dono"), QStringLiteral("senha-dono")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    if (dm.ParametrosAparencia().Vazio()) {
        apoio::sql(QStringLiteral("INSERT INTO aparencia (estacao, skin, ativo) VALUES (1, 'Black', 'S')"));
        dm.ParametrosAparencia().Fechar();  // reopens itself
    }
    ASSERT_FALSE(dm.ParametrosAparencia().Vazio());
    const QString skinAntes = apoio::valor(QStringLiteral("SELECT skin FROM aparencia WHERE estacao = 1")).toString();
    const int indiceAntes = std::max(0, int(NomesSkins().indexOf(skinAntes)));
    TFrmMenu menu(uc, &dm);
    HostTeste host;
    ASSERT_TRUE(menuNaFrente(menu, host));
    const auto nomes = [&uc](bool perfis) {
        QStringList r;
        for (const auto& u : uc.Usuarios(perfis)) r << u.login;
        return r;
    };
    // the fields of the window in front a clerk can see and type into
    QStringList campos;
    QTimer leitor;
    QObject::connect(&leitor, &QTimer::timeout, [&campos] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmUsuarios*>(w) && w->isVisible() && campos.isEmpty())
                for (QLineEdit* e : w->findChildren<QLineEdit*>())
                    if (e->isVisible() && !e->objectName().isEmpty()) campos << e->objectName();
    });
    leitor.start(5);
    struct Caso {
        const char* componente;
        const char* teclas;
        std::function<void()> depois;
        int sim = 0;  // questions answered Sim
        const char* campos = nullptr;  // the fields shown, in the window's order
    };
    const Caso casos[] = {
        // "Novo" and the new user's login, which it leaves the focus in
        {"CadastroDeUsurios", "Alt+N ~200 JOSE ~50 Alt+S ~200 Alt+F ~200",
         [&] { EXPECT_TRUE(nomes(false).contains(QStringLiteral("JOSE"))) << nomes(false).join(u'|').toStdString(); },
         0, "Login|Nome|Senha"},
        // the profile's name, its only field; one saved without the right to leave is questioned first
        {"PerfilDeUsuarios", "Alt+N ~200 CAIXA ~50 Alt+S ~200 Alt+F ~200",
         [&] { EXPECT_TRUE(nomes(true).contains(QStringLiteral("CAIXA"))) << nomes(true).join(u'|').toStdString(); },
         1, "Nome"},
        {"LogDoSistema", "Esc", [] {}},
        {"ConfigurarAparnciaDoSistema1", "Down ~50 Alt+C ~200",
         [&] {
             EXPECT_EQ(apoio::valor(QStringLiteral("SELECT skin FROM aparencia WHERE estacao = 1")).toString(),
                       NomesSkins().value(indiceAntes + 1));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.componente);
        caixas.clear();
        for (int i = 0; i < c.sim; ++i) caixas.answer(true);
        const QString componente = QString::fromLatin1(c.componente);
        QTimer::singleShot(0, &menu, [&menu, componente] { menu.Executar(componente); });
        qvrtest::Balconista balconista(menu.windowHandle(), QString::fromLatin1(c.teclas));
        campos.clear();
        ASSERT_TRUE(balconista.Digitar());
        EXPECT_EQ(balconista.abertasAoFim, QStringList());
        if (c.campos) {
            campos.sort();
            EXPECT_EQ(campos.join(u'|'), QString::fromLatin1(c.campos));
        }
        QStringList textos;
        for (const auto& m : caixas.shown()) textos << m.text;
        SCOPED_TRACE(textos.join(u'|').toStdString());
        c.depois();
    }
    apoio::sql(QStringLiteral("UPDATE aparencia SET skin = '%1' WHERE estacao = 1").arg(skinAntes));
    AplicarSkin(QStringLiteral("NENHUMA"), false);
    menu.hide();
}

// The NFC-e numbers' voiding, its three boxes typed one right behind the other (each box's Enter
// and the next value before the next box has the focus): the request takes the numbers and the
// justification typed.
TEST(FrmMenu, InutilizacaoDigitadaDeUmaCaixaAOutra)
{
    // the request as the component gets it, refused (nothing voided)
    struct Componente : shell::ComponenteInutilizacao {
        QStringList* pedidos = nullptr;
        Resposta Inutilizar(const QString&, const QString& justificativa, int, int, int, qint64 inicio, qint64 fim) override
        {
            *pedidos << QStringLiteral("%1-%2:%3").arg(inicio).arg(fim).arg(justificativa);
            return {999, QStringLiteral("Recusado no teste"), QString(), QString()};
        }
    };
    QStringList pedidos;
    const shell::ServicosFiscaisMenu antes = shell::ServicosFiscais();
    shell::ServicosFiscais().inutilizacaoNFCe = [&pedidos]() -> std::unique_ptr<shell::ComponenteInutilizacao> {
        auto c = std::make_unique<Componente>();
        c->pedidos = &pedidos;
        return c;
    };
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("fiscal"), QStringLiteral("senha-fiscal"), false,
                            {QStringLiteral("Inutilizaodenmerao1")});
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT emitente_cnpj FROM parametros_nota WHERE estacao = 1")) && q.next());
    const QVariant cnpjAntes = q.value(0);
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE parametros_nota SET emitente_cnpj = '12345678000195' WHERE estacao = 1")));
    ASSERT_EQ(uc.Entrar(QStringLiteral("fiscal"), QStringLiteral("senha-fiscal")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    TFrmMenu menu(uc, &dm);
    HostTeste host;
    menu.host = &host;
    menu.AposLogin();
    menu.show();
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    caixas.clear();
    QTimer::singleShot(0, &menu, [&menu] { menu.Executar(QStringLiteral("Inutilizaodenmerao1")); });
    qvrtest::Balconista fiscal(menu.windowHandle(),
                               QStringLiteral("90001 Return 90002 Return NUMEROS Space PULADOS Space NA Space VENDA Return ~200"));
    ASSERT_TRUE(fiscal.Digitar());
    EXPECT_EQ(fiscal.abertasAoFim, QStringList());
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("90001-90002:NUMEROS PULADOS NA VENDA")});
    menu.hide();
    shell::ServicosFiscais() = antes;
    q.prepare(QStringLiteral("UPDATE parametros_nota SET emitente_cnpj = :c WHERE estacao = 1"));
    q.bindValue(QStringLiteral(":c"), cnpjAntes);
    EXPECT_TRUE(q.exec());
}

TEST(FrmMenu, TeclaDeEntradaProibidaDizODireitoQueFalta)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    qvrtest::UsuarioDeTeste(db, QStringLiteral("operador_tecla"), QStringLiteral("senha-tecla"), false,
                            {QStringLiteral("CadastroDeClientes1")});
    qvrtest::UsuarioDeTeste(db, QStringLiteral("vendedor_tecla"), QStringLiteral("senha-tecla"), false,
                            {QStringLiteral("InclusoDeVendas1")});
    int abertas = 0;
    Formularios().Registrar(QStringLiteral("TFrmInclusaoVendas"), [&] { return ++abertas, Aberta{new QWidget, true}; });
    QStringList liberacoes;
    UFuncoesUsuarios::LiberacaoAcao() = [&](const QString& a) { return liberacoes << a, false; };
    HostTeste host;
    host.aberto = true;
    for (const bool comDireito : {false, true}) {
        SCOPED_TRACE(comDireito);
        ASSERT_EQ(uc.Entrar(comDireito ? QStringLiteral("vendedor_tecla") : QStringLiteral("operador_tecla"),
                            QStringLiteral("senha-tecla")),
                  platform::ResultadoLogin::Aceito);
        UFuncoesUsuarios::Iniciar(&uc, db);
        TFrmMenu menu(uc, nullptr);
        menu.host = &host;
        menu.AposLogin();
        menu.show();
        QApplication::setActiveWindow(&menu);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        const int antes = caixas.count();
        QTest::keyClick(&menu, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(abertas, comDireito ? 1 : 0);
        if (comDireito) {
            EXPECT_EQ(caixas.count(), antes);
        } else {
            ASSERT_EQ(caixas.count(), antes + 1);
            EXPECT_EQ(caixas.last().kind, platform::MessageKind::Warning);
            EXPECT_EQ(caixas.last().text, MensagemSemDireito(MenuPrincipal(), QStringLiteral("InclusoDeVendas1")));
        }
        EXPECT_TRUE(liberacoes.isEmpty());
        FecharForm(QStringLiteral("TFrmInclusaoVendas"));
        menu.PermiteFecharSemPerguntar = true;
        uc.Logoff();
    }
    UFuncoesUsuarios::LiberacaoAcao() = nullptr;
    UFuncoesUsuarios::Iniciar(nullptr, db);
}

// An entry opened with a manager's release leaves one row of the manager log naming the entry, the
// user and the manager; refused, it opens nothing and logs nothing.
TEST(FrmMenu, EntradaLiberadaPeloGerenteRegistrada)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    const int id = qvrtest::UsuarioDeTeste(db, QStringLiteral("operador_liberado"), QStringLiteral("senha-liberado"), false,
                                           {QStringLiteral("Logoff")});
    ASSERT_EQ(uc.Entrar(QStringLiteral("operador_liberado"), QStringLiteral("senha-liberado")),
              platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), db);
    TFrmMenu menu(uc, nullptr);
    int abertas = 0;
    Formularios().Registrar(QStringLiteral("TFrmCadastroClientes"), [&] { return ++abertas, Aberta{new QWidget, true}; });
    for (const bool libera : {false, true}) {
        UFuncoesUsuarios::LiberacaoAcao() = [&](const QString&) {
            UFuncoesUsuarios::usuario_gerente() = QStringLiteral("gerente1");
            return libera;
        };
        menu.Executar(QStringLiteral("CadastroDeClientes1"));
        EXPECT_EQ(abertas, libera ? 1 : 0);
        EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(usuario || '|' || gerente || '|' || formulario || '|' || "
                                              "acao, ',') FROM logs_gerente"))
                      .toString(),
                  libera ? QStringLiteral("%1-operador_liberado|gerente1|Menu Principal - Cadastro > Clientes > Cadastro De "
                                          "Clientes|Cadastro De Clientes")
                               .arg(id)
                         : QString());
    }
    FecharForm(QStringLiteral("TFrmCadastroClientes"));
    UFuncoesUsuarios::LiberacaoAcao() = nullptr;
    UFuncoesUsuarios::Iniciar(nullptr, db);
    uc.Logoff();
}

// Entries of the menu that open no screen yet say so when chosen, like the commands not built.
// Before anyone logs in, the bar already shows only the segment's menus: the pharmacy's two menus
// appear in segment 4 alone.
TEST(FrmMenu, AntesDoLoginSoOsMenusDoSegmento)
{
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    for (const int ramo : {1, 3, 4}) {
        SCOPED_TRACE(ramo);
        platform::Settings::setValue(QStringLiteral("Geral"), QStringLiteral("RamoAtividade"), ramo);
        TFrmMenu menu(uc, nullptr);
        for (const char* farmacia : {"SNGPC1", "Farmciapopular1"}) {
            QAction* a = menu.findChild<QAction*>(QLatin1String(farmacia));
            ASSERT_NE(a, nullptr) << farmacia;
            EXPECT_EQ(a->isVisible(), ramo == 4) << farmacia;
        }
    }
    platform::Settings::setValue(QStringLiteral("Geral"), QStringLiteral("RamoAtividade"), 1);
}

TEST(FrmMenu, EntradaSemTelaDizQueNaoEstaDisponivel)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    const QStringList entradas{QStringLiteral("RelatrioDescriminadodeHorasDiaria1"), QStringLiteral("RelatriodeBens1"),
                               QStringLiteral("RelatriodeConvenios1"), QStringLiteral("ArquivodaNotaFiscalPaulista1"),
                               QStringLiteral("CorreioInterno")};
    platform::UsuarioAcesso u;
    u.login = u.nome = QStringLiteral("operador_sem_tela");
    qvrtest::UsuarioDeTeste(db, u.login, QStringLiteral("senha-sem-tela"), false, entradas);
    ASSERT_EQ(uc.Entrar(u.login, QStringLiteral("senha-sem-tela")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    TFrmMenu menu(uc, nullptr);
    for (const QString& e : entradas) {
        SCOPED_TRACE(e.toStdString());
        const int antes = caixas.count();
        menu.Executar(e);
        ASSERT_EQ(caixas.count(), antes + 1);
        EXPECT_EQ(caixas.last().text, kFormIndisponivel);
    }
    UFuncoesUsuarios::Iniciar(nullptr, db);
}

TEST(FrmMenu, ConexaoPerdidaAoVerificarODireitoDizOErro)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase base = apoio::db();
    platform::ControleAcesso::CriarTabelas(base);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(base, QStringLiteral("menu_conexao_perdida"));
    ASSERT_TRUE(db.open());
    {
        platform::ControleAcesso uc(db);
        platform::UsuarioAcesso u;
        u.login = u.nome = QStringLiteral("operador_perdido");
        qvrtest::UsuarioDeTeste(db, u.login, QStringLiteral("senha-perdida"), false, {QStringLiteral("CadastroDeClientes1")});
        ASSERT_EQ(uc.Entrar(u.login, QStringLiteral("senha-perdida")), platform::ResultadoLogin::Aceito);
        UFuncoesUsuarios::Iniciar(&uc, db);
        TFrmMenu menu(uc, nullptr);
        int abertas = 0;
        Formularios().Registrar(QStringLiteral("TFrmCadastroClientes"), [&] { return ++abertas, Aberta{new QWidget, true}; });
        // the server ends the menu's connection: the right cannot be read
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
        QSqlQuery fim(base);
        ASSERT_TRUE(fim.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(q.value(0).toInt())));
        EXPECT_NO_THROW(menu.Executar(QStringLiteral("CadastroDeClientes1")));
        EXPECT_EQ(abertas, 0);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida."))) << caixas.last().text.toStdString();
        UFuncoesUsuarios::Iniciar(nullptr, base);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("menu_conexao_perdida"));
}

TEST(FrmMenu, AgendaDoDiaEEmpresas)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    TFrmMenu menu(uc, &dm);
    apoio::sql(QStringLiteral("DELETE FROM agenda"));
    apoio::sql(QStringLiteral("INSERT INTO agenda (data, hora, obs) VALUES (current_date, '23:59:58', 'Ligar para o cliente'), "
                              "(current_date, '23:59:59', 'Entregar pedido'), (current_date, '23:59:57', ''), "
                              "(current_date - 1, '23:59:59', 'Ontem')"));
    for (int i = 0; i < 3; ++i) menu.TimerAgendaTimer();
    EXPECT_EQ(menu.TextosAgenda(), (QStringList{QStringLiteral("20|23:59:58 - Ligar para o cliente"),
                                                QStringLiteral("32|23:59:59 - Entregar pedido")}));
    EXPECT_FALSE(menu.CbAgenda()->isHidden());
    apoio::sql(QStringLiteral("DELETE FROM agenda"));
    menu.TimerAgendaTimer();
    EXPECT_TRUE(menu.CbAgenda()->isHidden());

    // One store: the selector is hidden and the store is 1.
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE loja <> 1"));
    EXPECT_FALSE(menu.ListaEmpresas());
    EXPECT_EQ(menu.RetornaEmpresaSelecionada(), 1);
    // A second store with rows of another station only: this station gets its own copy.
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (9, 2, 'LOJA DOIS')"));
    menu.show();
    EXPECT_TRUE(menu.ListaEmpresas());
    menu.seleciona_empresa()->setCurrentIndex(menu.seleciona_empresa()->findData(2));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT emitente_nomefantasia FROM parametros_nota WHERE estacao = 1 AND loja = 2"))
                  .toString(),
              QStringLiteral("LOJA DOIS"));
    EXPECT_EQ(dm.ParametrosNFE().Inteiro(QStringLiteral("loja")), 2);
    EXPECT_EQ(menu.RetornaEmpresaSelecionada(), 2);
}

// The SAT and NFC-e menus follow each post of the fiscal row while the window is open, both ways,
// as well as the login's VerificaMenus.
TEST(FrmMenu, MenusFiscaisSeguemALinhaGravada)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET utilizar_sat = 'N', utilizar_nfce = 'N' WHERE estacao = 1"));
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    TFrmMenu menu(uc, &dm);
    dm.janelaPrincipalExiste = [] { return true; };
    menu.AposLogin();
    QAction* sat = menu.Item(QStringLiteral("MnuSAT"));
    QAction* nfce = menu.Item(QStringLiteral("MnuNFCe"));
    ASSERT_NE(sat, nullptr);
    ASSERT_NE(nfce, nullptr);
    EXPECT_FALSE(sat->isVisible());
    EXPECT_FALSE(nfce->isVisible());
    struct Caso {
        const char *sat, *nfce;
    } casos[] = {{"S", "N"}, {"S", "S"}, {"N", "S"}, {"N", "N"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sat) + c.nfce);
        dm.ParametrosNFE().Definir(QStringLiteral("utilizar_sat"), QLatin1String(c.sat));
        dm.ParametrosNFE().Definir(QStringLiteral("utilizar_NFCe"), QLatin1String(c.nfce));
        dm.ParametrosNFE().Post();
        EXPECT_EQ(sat->isVisible(), QLatin1String(c.sat) == QLatin1String("S"));
        EXPECT_EQ(nfce->isVisible(), QLatin1String(c.nfce) == QLatin1String("S"));
    }
    // A store switch or a re-read reopens the row: the menus follow what was stored.
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET utilizar_sat = 'S' WHERE estacao = 1"));
    dm.ParametrosNFE().Abrir(db, 1);
    EXPECT_TRUE(sat->isVisible());
    EXPECT_FALSE(nfce->isVisible());
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET utilizar_sat = 'N' WHERE estacao = 1"));
}

TEST(FrmMenu, CabecalhoDaProtecaoSoComATelaDeVendas)
{
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    TFrmMenu menu(uc, &dm);
    menu.resize(1041, 700);
    menu.show();
    // Over any other window the saver shows no "register free" header.
    auto* pagamento = new QWidget;
    pagamento->setObjectName(QStringLiteral("FrmPagamentoContas"));
    funcoes::MostrarNaAreaMdi(menu.Area(), pagamento);
    QApplication::processEvents();
    EXPECT_EQ(menu.ProtecaoTela()->Cabecalho, QString());
    // The sale screen active: the header is set; closed: it is gone.
    auto* venda = new QWidget;
    venda->setObjectName(QStringLiteral("FrmInclusaoVendas"));
    QMdiSubWindow* janela = funcoes::MostrarNaAreaMdi(menu.Area(), venda);
    QApplication::processEvents();
    EXPECT_EQ(menu.ProtecaoTela()->Cabecalho, QStringLiteral("CAIXA LIVRE"));
    janela->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.ProtecaoTela()->Cabecalho, QString());
}

namespace {

// A form holding typed work: its close asks before the work is lost, as the registry forms do.
class FormComTrabalho : public QWidget {
public:
    bool alterado = true;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (alterado && !funcoes::Pergunta(QStringLiteral("Deseja sair sem gravar?"))) e->ignore();
        else e->accept();
    }
};

}  // namespace

// Logoff closes the last user's windows before the next login: one holding typed work asks, and a
// "Não" keeps the user in with the window; the next user then finds none of them open.
TEST(FrmMenu, LogoffFechaAsJanelasAntesDoProximoLogin)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    auto usuario = [&](const QString& login) {
        return qvrtest::UsuarioDeTeste(db, login, QStringLiteral("senha-") + login, false,
                                       {QStringLiteral("AtualizarTabelas1"), QStringLiteral("CadastroDeClientes1"),
                                        QStringLiteral("Logoff")});
    };
    usuario(QStringLiteral("admin_logoff"));
    const int caixa = usuario(QStringLiteral("caixa_logoff"));
    ASSERT_EQ(uc.Entrar(QStringLiteral("admin_logoff"), QStringLiteral("senha-admin_logoff")),
              platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, db);
    TFrmMenu menu(uc, nullptr);
    menu.resize(1366, 738);
    menu.show();
    QPointer<FormComTrabalho> cadastro;
    QPointer<QWidget> tabelas;
    Formularios().Registrar(QStringLiteral("TFrmTesteTabelas"), [&] { return Aberta{tabelas = new QWidget, true}; });
    Formularios().Registrar(QStringLiteral("TFrmTesteCadastro"),
                            [&] { return Aberta{cadastro = new FormComTrabalho, true}; });
    AbrirForm(QStringLiteral("TFrmTesteTabelas"), &uc, QStringLiteral("Atualizar Tabelas"));
    AbrirForm(QStringLiteral("TFrmTesteCadastro"), &uc, QStringLiteral("Cadastro De Clientes"));
    QApplication::processEvents();
    ASSERT_EQ(menu.Area()->subWindowList().size(), 2);

    // the last user's notice in the status bar
    menu.statusBar()->showMessage(QStringLiteral("Venda nº 8 lançada com sucesso."));
    auto* aviso = menu.statusBar()->findChild<QLabel*>(QStringLiteral("aviso_barra"));
    ASSERT_NE(aviso, nullptr);
    ASSERT_FALSE(aviso->toolTip().isEmpty());
    QString avisoNoLogin;
    int logins = 0;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto* f = dynamic_cast<FrmLogin*>(&d);
        if (!f) return int(QDialog::Rejected);
        ++logins;
        avisoNoLogin = aviso->text() + aviso->toolTip();
        f->EdtLogin()->setText(QStringLiteral("caixa_logoff"));
        f->EdtSenha()->setText(QStringLiteral("senha-caixa_logoff"));
        f->Confirmar();
        return f->result();
    };
    // "Não" to losing the typed work: no logoff, no login, the window stays
    caixas.answer(false);
    menu.Executar(QStringLiteral("Logoff"));
    QApplication::processEvents();
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(cadastro.isNull());
    EXPECT_TRUE(uc.Logado());
    EXPECT_NE(uc.IdUsuario(), caixa);
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja sair sem gravar?"));

    // "Sim": every window closes before the cashier logs in
    caixas.answer(true);
    menu.Executar(QStringLiteral("Logoff"));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(avisoNoLogin.isEmpty()) << "the login screen shows the last user's notice: " << avisoNoLogin.toStdString();
    EXPECT_EQ(uc.IdUsuario(), caixa);
    EXPECT_TRUE(cadastro.isNull());
    EXPECT_TRUE(tabelas.isNull());
    EXPECT_TRUE(menu.Area()->subWindowList().isEmpty());
    EXPECT_EQ(FormAberto(QStringLiteral("TFrmTesteTabelas")), nullptr);
    funcoes::gExecutarModal = nullptr;
    menu.PermiteFecharSemPerguntar = true;
    UFuncoesUsuarios::Iniciar(nullptr, db);
}

// A logoff with the station's sale open asks what becomes of it before anything closes: going back
// to finish it keeps the user in with the sale screen in front; keeping it or dropping it lets the
// next user in, the drop run while the leaving user is still the one logged in; the login screen's
// status bar names nobody meanwhile.
TEST(FrmMenu, LogoffComVendaAbertaPergunta)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    for (const char* l : {"admin_venda", "caixa_venda"})
        qvrtest::UsuarioDeTeste(db, QLatin1String(l), QStringLiteral("senha-") + QLatin1String(l), false,
                                {QStringLiteral("InclusoDeVendas1"), QStringLiteral("Logoff")});
    struct HostVenda : HostTeste {
        VendaNoLogoff resposta = VendaNoLogoff::Nenhuma;
        QStringList descartes;  // the user logged in at each drop
        platform::ControleAcesso* uc = nullptr;
        VendaNoLogoff PerguntarVendaAberta() override { return resposta; }
        bool DescartarVendaAberta() override
        {
            descartes << uc->Login();
            return true;
        }
    } host;
    host.uc = &uc;
    host.aberto = true;
    struct Caso {
        HostMenu::VendaNoLogoff resposta;
        bool saiu;
        int descartes;
    };
    const Caso casos[] = {{HostMenu::VendaNoLogoff::Voltar, false, 0},
                          {HostMenu::VendaNoLogoff::Guardar, true, 0},
                          {HostMenu::VendaNoLogoff::Descartar, true, 1},
                          {HostMenu::VendaNoLogoff::Nenhuma, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.resposta));
        ASSERT_EQ(uc.Entrar(QStringLiteral("admin_venda"), QStringLiteral("senha-admin_venda")),
                  platform::ResultadoLogin::Aceito);
        UFuncoesUsuarios::Iniciar(&uc, db);
        TFrmMenu menu(uc, nullptr);
        menu.host = &host;
        menu.AposLogin();
        menu.show();
        QPointer<QWidget> tela;
        Formularios().Registrar(QStringLiteral("TFrmInclusaoVendas"), [&] { return Aberta{tela = new QWidget, true}; });
        menu.Executar(QStringLiteral("InclusoDeVendas1"));
        QApplication::processEvents();
        ASSERT_FALSE(tela.isNull());
        host.resposta = c.resposta;
        host.descartes.clear();
        QString statusNoLogin;
        int logins = 0;
        funcoes::gExecutarModal = [&](QDialog& d) {
            auto* f = dynamic_cast<FrmLogin*>(&d);
            if (!f) return int(QDialog::Rejected);
            ++logins;
            statusNoLogin = menu.TextoStatus(1);
            f->EdtLogin()->setText(QStringLiteral("caixa_venda"));
            f->EdtSenha()->setText(QStringLiteral("senha-caixa_venda"));
            f->Confirmar();
            return f->result();
        };
        menu.Executar(QStringLiteral("Logoff"));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(logins, c.saiu ? 1 : 0);
        EXPECT_EQ(uc.Login(), c.saiu ? QStringLiteral("caixa_venda") : QStringLiteral("admin_venda"));
        EXPECT_EQ(tela.isNull(), c.saiu);
        EXPECT_EQ(host.descartes, c.descartes ? QStringList{QStringLiteral("admin_venda")} : QStringList());
        if (c.saiu) {
            EXPECT_FALSE(statusNoLogin.contains(QStringLiteral("admin_venda"))) << statusNoLogin.toStdString();
            EXPECT_TRUE(menu.TextoStatus(1).contains(QStringLiteral("caixa_venda")));
        } else {
            ASSERT_NE(menu.Area()->activeSubWindow(), nullptr);
            EXPECT_TRUE(menu.Area()->activeSubWindow()->isAncestorOf(tela.data()));
        }
        funcoes::gExecutarModal = nullptr;
        FecharFormsAbertos();
        menu.PermiteFecharSemPerguntar = true;
        uc.Logoff();
    }
    UFuncoesUsuarios::Iniciar(nullptr, db);
}

// Alt+F4 closes the child window in use, never the whole program: as a key in the child, and as the
// close the window manager sends the main window for it; with no child window the program's own
// close path runs.
TEST(FrmMenu, AltF4FechaAJanelaFilhaNaoOPrograma)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    TFrmMenu menu(uc, nullptr);
    menu.resize(1366, 738);
    menu.show();
    for (const bool pelaJanela : {false, true}) {
        SCOPED_TRACE(pelaJanela ? "fechamento do gerenciador de janelas" : "tecla");
        auto* venda = new QLineEdit;
        venda->setObjectName(QStringLiteral("FrmInclusaoVendas"));
        venda->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMdiSubWindow> janela = funcoes::MostrarNaAreaMdi(menu.Area(), venda);
        QApplication::processEvents();
        if (pelaJanela) {
            // the close the window manager sends for Alt+F4 (a spontaneous one)
            QCloseEvent fechar;
            QSpontaneKeyEvent::setSpontaneous(&fechar);
            static_cast<QObject*>(&menu)->event(&fechar);
            EXPECT_FALSE(fechar.isAccepted());
        } else {
            venda->setFocus();
            QTest::keyClick(venda, Qt::Key_F4, Qt::AltModifier);
        }
        QApplication::processEvents();
        EXPECT_TRUE(janela.isNull() || !janela->isVisible());
        EXPECT_TRUE(menu.isVisible());
    }
    // the lock screen keeps its keys: Alt+F4 and Ctrl+F4 leave a suspension with a login up
    TFrmTelaBloqueioSuspender tela;
    tela.Configurar(UFuncoesUsuarios::TTipoBloqueio::wSuspender, true, QStringLiteral("caixa"), QStringLiteral("Senha"),
                    QStringLiteral("CAIXA SUSPENSO"), QString());
    tela.show();
    QApplication::processEvents();
    for (const Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ControlModifier}) {
        QTest::keyClick(&tela, Qt::Key_F4, m);
        QApplication::processEvents();
        EXPECT_TRUE(tela.isVisible());
    }
    tela.hide();
    // nothing open: the main window's close goes its own way
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCloseEvent fechar;
    QSpontaneKeyEvent::setSpontaneous(&fechar);
    static_cast<QObject*>(&menu)->event(&fechar);
    EXPECT_TRUE(fechar.isAccepted());
    menu.PermiteFecharSemPerguntar = true;
}

// A child window closed gives the place back to the one used before it (a desk whose entry form was
// closed), not to the first window opened.
TEST(FrmMenu, JanelaFilhaFechadaVoltaParaAAnterior)
{
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    TFrmMenu menu(uc, nullptr);
    menu.resize(1366, 738);
    menu.show();
    auto abrir = [&](const char* nome) {
        auto* w = new QLineEdit;
        w->setObjectName(QLatin1String(nome));
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* j = funcoes::MostrarNaAreaMdi(menu.Area(), w);
        QApplication::processEvents();
        return j;
    };
    QMdiSubWindow* tabelas = abrir("FrmAtualizarTabelas");
    QMdiSubWindow* gerencia = abrir("FrmGerenciarCte");
    QPointer<QMdiSubWindow> emissao = abrir("FrmEmitirCte");
    ASSERT_EQ(menu.Area()->activeSubWindow(), emissao.data());
    emissao->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(emissao.isNull());
    EXPECT_EQ(menu.Area()->activeSubWindow(), gerencia) << "the desk the entry came from";
    // the same after the user went back to an older window and on to another
    menu.Area()->setActiveSubWindow(tabelas);
    QPointer<QMdiSubWindow> cadastro = abrir("FrmCadastroTransportadora");
    cadastro->close();
    QApplication::processEvents();
    EXPECT_EQ(menu.Area()->activeSubWindow(), tabelas);
    menu.PermiteFecharSemPerguntar = true;
}

// The sale screen's notice given to the main window's status bar at the counter's 1366x768: it is
// shown in the room the panels leave, cut with an ellipsis when longer (the whole text its tip), and
// the company's name and the other panels are painted exactly as without it.
TEST(FrmMenu, AvisoDaBarraNaoCobreONomeDaEmpresa)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    TFrmMenu menu(uc, nullptr);
    menu.resize(1366, 738);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.DefinirTextoStatus(0, QStringLiteral("MERCADO BOM PRECO"));
    menu.DefinirTextoStatus(1, QStringLiteral("Usuário: caixa1 Caixa: 3 Turno: 1"));
    QStatusBar* barra = menu.statusBar();
    QLabel* empresa = nullptr;
    for (QLabel* l : barra->findChildren<QLabel*>())
        if (l->text() == QLatin1String("MERCADO BOM PRECO")) empresa = l;
    ASSERT_NE(empresa, nullptr);
    auto* aviso = barra->findChild<QLabel*>(QStringLiteral("aviso_barra"));
    ASSERT_NE(aviso, nullptr);
    QApplication::processEvents();
    const QRect areaEmpresa = empresa->geometry();
    const QImage antes = barra->grab(areaEmpresa).toImage();
    struct Caso {
        const char* texto;
        bool cortado;
    };
    for (const Caso c : {Caso{"Venda nº 8", false},
                         Caso{"Venda nº 8 lançada com sucesso. NFC-e nº 8 série 1 autorizada: protocolo "
                              "135260000000008, chave 35261212345678000195650010000000081000000081",
                              true}}) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        barra->showMessage(texto);
        QApplication::processEvents();
        EXPECT_TRUE(aviso->isVisible());
        EXPECT_EQ(aviso->toolTip(), texto);
        EXPECT_EQ(aviso->text() != texto, c.cortado) << aviso->text().toStdString();
        if (c.cortado) EXPECT_TRUE(aviso->text().endsWith(QChar(0x2026))) << aviso->text().toStdString();
        EXPECT_LE(aviso->fontMetrics().horizontalAdvance(aviso->text()), aviso->contentsRect().width());
        // nothing of it reaches the panels on the right
        for (QLabel* l : barra->findChildren<QLabel*>())
            if (l != aviso && l->isVisible()) EXPECT_FALSE(aviso->geometry().intersects(l->geometry())) << l->text().toStdString();
        EXPECT_EQ(barra->grab(areaEmpresa).toImage(), antes) << "the notice is painted over the company's name";
    }
    menu.PermiteFecharSemPerguntar = true;
}

// The store chosen when the program closed is the one it starts on next time, while it is still
// listed; a store no longer listed (or none kept) starts on the first.
TEST(FrmMenu, LojaEscolhidaVoltaNaProximaPartida)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = apoio::db();
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE loja <> 1"));
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (1, 2, 'LOJA DOIS')"));
    const QString grupo = QStringLiteral("QVR - Principal"), chave = QStringLiteral("seleciona_empresa");
    platform::Settings::remove(grupo, chave);
    TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    auto partida = [&](TFrmMenu& m) {
        m.PermiteFecharSemPerguntar = true;
        m.show();
        EXPECT_TRUE(m.ListaEmpresas());
    };
    int primeira = 0;
    {
        TFrmMenu m(uc, &dm);
        partida(m);
        primeira = m.seleciona_empresa()->itemData(0).toInt();
        EXPECT_EQ(m.RetornaEmpresaSelecionada(), primeira);
        const int outra = primeira == 1 ? 2 : 1;
        m.seleciona_empresa()->setCurrentIndex(m.seleciona_empresa()->findData(outra));
        EXPECT_TRUE(m.close());
        EXPECT_EQ(platform::Settings::value(grupo, chave).toInt(), outra);
    }
    {
        TFrmMenu m(uc, &dm);
        partida(m);
        const int outra = primeira == 1 ? 2 : 1;
        EXPECT_EQ(m.RetornaEmpresaSelecionada(), outra);
        EXPECT_EQ(dm.ParametrosNFE().Inteiro(QStringLiteral("loja")), outra);
    }
    platform::Settings::setValue(grupo, chave, 99);
    {
        TFrmMenu m(uc, &dm);
        partida(m);
        EXPECT_EQ(m.RetornaEmpresaSelecionada(), primeira);
    }
    platform::Settings::remove(grupo, chave);
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE loja <> 1"));
    EXPECT_EQ(caixas.count(), 0);
}
