// The user-access component, rights through user and profile, the manager release, identification
// numbers and form opening, on PostgreSQL.
#include "apoio.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/usuario_teste.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/acesso/senhas.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/ui/janela_mdi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using platform::ControleAcesso;
using platform::ResultadoLogin;
using platform::Senhas;
using UFuncoesUsuarios::LiberacaoBloqueio;
using UFuncoesUsuarios::TTipoBloqueio;

namespace {

// Users and rights belong to their owner role: a test sets them up as the shop's administrator.
ControleAcesso& administracao()
{
    static ControleAcesso uc(qvrtest::ConexaoAdministrador(apoio::db()));
    return uc;
}

int criarUsuario(const QString& login, const QString& senha, bool priv = false, int perfil = 0)
{
    ControleAcesso& uc = administracao();
    platform::UsuarioAcesso u;
    u.login = login;
    u.nome = login;
    u.privilegiado = priv;
    u.idPerfil = perfil;
    const int id = uc.SalvarUsuario(u);
    uc.DefinirSenha(id, senha, false);
    return id;
}

// The users' numbering of a database whose users were all removed, and of a new one.
const QString kNumeracaoUsada = QStringLiteral("SELECT setval(pg_get_serial_sequence('uctabusers', 'uciduser'), 7)");
const QString kNumeracaoNova = QStringLiteral("SELECT setval(pg_get_serial_sequence('uctabusers', 'uciduser'), 1, false)");

ControleAcesso& controle()
{
    static ControleAcesso uc(apoio::db());
    static bool pronto = [] {
        ControleAcesso::CriarTabelas(apoio::db());
        return true;
    }();
    (void)pronto;
    return uc;
}

}  // namespace

TEST(Senhas, HashSalgadoMarcadoEValorAntigoRecusado)
{
    const QString h1 = Senhas::gerar(QStringLiteral("segredo1"), 1000);
    const QString h2 = Senhas::gerar(QStringLiteral("segredo1"), 1000);
    EXPECT_NE(h1, h2);  // salted
    EXPECT_TRUE(h1.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_TRUE(Senhas::conferir(QStringLiteral("segredo1"), h1));
    EXPECT_FALSE(Senhas::conferir(QStringLiteral("segredo2"), h1));
    EXPECT_FALSE(Senhas::conferir(QStringLiteral("segredo1"), QStringLiteral("segredo1")));
    EXPECT_FALSE(Senhas::conferir(QStringLiteral("x"), QStringLiteral("pbkdf2-sha256$abc$$")));
}

TEST(ControleAcesso, PrimeiroAdministradorDaConfiguracaoComTrocaObrigatoria)
{
    ControleAcesso& uc = controle();
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM uctabusers"), apoio::db());
    EXPECT_FALSE(uc.Preparar());  // nothing configured, nothing built in
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("LoginInicial"), QStringLiteral("admin"));
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"), QStringLiteral("Inicial#42"));
    // a database that had users (an old one restored with its users' table empty) takes no first
    // user from a station: its owner makes it
    qvrtest::comoAdministrador(kNumeracaoUsada, apoio::db());
    try {
        uc.Preparar();
        ADD_FAILURE() << "a station made the first user of a database that had users";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("criado pelo dono do banco de dados"))) << e.what();
    }
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers")).toInt(), 0);
    // a new installation's
    qvrtest::comoAdministrador(kNumeracaoNova, apoio::db());
    ASSERT_TRUE(uc.Preparar());
    EXPECT_FALSE(platform::Settings::contains(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial")));
    ASSERT_EQ(uc.Entrar(QStringLiteral(" ADMIN "), QStringLiteral("Inicial#42")), ResultadoLogin::Aceito);
    EXPECT_TRUE(uc.Atual().privilegiado);
    EXPECT_TRUE(uc.TrocaSenhaObrigatoria());
    uc.TrocarSenha(QStringLiteral("NovaSenha#1"));
    EXPECT_FALSE(uc.TrocaSenhaObrigatoria());
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabuserslogged")).toInt(), 1);
    uc.Logoff();
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabuserslogged")).toInt(), 0);
    EXPECT_EQ(uc.Entrar(QStringLiteral("admin"), QStringLiteral("NovaSenha#1")), ResultadoLogin::Aceito);
    uc.Logoff();

    // the first user from the installation's file: the file is emptied once the password changed
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("usuario-inicial"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("admin\nGerada#77\n");
    }
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("ArquivoUsuarioInicial"), arquivo);
    platform::Settings::remove(QStringLiteral("Acesso"), QStringLiteral("LoginInicial"));
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM uctabusers"), apoio::db());
    qvrtest::comoAdministrador(kNumeracaoNova, apoio::db());
    ASSERT_TRUE(uc.Preparar());
    ASSERT_EQ(uc.Entrar(QStringLiteral("admin"), QStringLiteral("Gerada#77")), ResultadoLogin::Aceito);
    EXPECT_GT(QFileInfo(arquivo).size(), 0) << "kept until the password changes";
    uc.TrocarSenha(QStringLiteral("Escolhida#9"));
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_EQ(QFileInfo(arquivo).size(), 0);
    uc.Logoff();
    platform::Settings::remove(QStringLiteral("Acesso"), QStringLiteral("ArquivoUsuarioInicial"));

    // a second station set up with the first user's password starts once that user exists (made by
    // another station, or by this one whose answer was lost): the password leaves its settings too
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("LoginInicial"), QStringLiteral("admin"));
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"), QStringLiteral("Inicial#42"));
    ASSERT_TRUE(uc.Preparar());
    EXPECT_FALSE(platform::Settings::contains(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial")));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers WHERE uctyperec = 'U'")).toInt(), 1);
    platform::Settings::remove(QStringLiteral("Acesso"), QStringLiteral("LoginInicial"));
}

// A new installation on a database the protection never reached (the users' table is the stations'
// own): the first user whose writing's answer is lost on the way stands with the installation's
// password, so the next start logs in with it, instead of a user without one that no one can enter
// as and no administrator can reset.
TEST(ControleAcesso, PrimeiroUsuarioComRespostaPerdidaEntraComASenhaDaInstalacao)
{
    const QString login = QStringLiteral("primeira-resposta");
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("LoginInicial"), login);
    platform::Settings::setValue(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"), QStringLiteral("Inicial#55"));
    qvrtest::ProxyCommit proxy;
    qvrtest::DbParams rede = proxy.Parametros();
    rede.database = qvrtest::bancoVazio().database;
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("primeiro_usuario_rede"), &rede);
        ControleAcesso::CriarTabelas(db);
        ControleAcesso uc(db);
        proxy.CortarRespostaCom(login.toStdString());
        try {
            uc.Preparar();
        } catch (const std::exception&) {
            // the connection fell under the start: the program ends and is started again
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("primeiro_usuario_rede"));
    EXPECT_EQ(proxy.Cortes(), 1);

    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("primeiro_usuario_direto"), &qvrtest::bancoVazio());
    {
        ControleAcesso uc(db);
        ASSERT_TRUE(uc.Preparar());
        EXPECT_EQ(uc.Entrar(login, QStringLiteral("Inicial#55")), ResultadoLogin::Aceito);
        EXPECT_TRUE(uc.Atual().privilegiado);
        EXPECT_TRUE(uc.TrocaSenhaObrigatoria());
        uc.Logoff();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM uctabusers")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("primeiro_usuario_direto"));
    platform::Settings::remove(QStringLiteral("Acesso"), QStringLiteral("LoginInicial"));
    platform::Settings::remove(QStringLiteral("Acesso"), QStringLiteral("SenhaInicial"));
}

TEST(ControleAcesso, TentativasInativoExpiradoESenhaAntiga)
{
    ControleAcesso& uc = controle();
    uc.hoje = [] { return QDate(2026, 5, 10); };
    const int ana = criarUsuario(QStringLiteral("ana"), QStringLiteral("senha-ana"));
    const int bia = criarUsuario(QStringLiteral("bia"), QStringLiteral("senha-bia"));
    const int caio = criarUsuario(QStringLiteral("caio"), QStringLiteral("senha-caio"));
    auto b = *uc.Usuario(bia);
    b.inativo = true;
    administracao().SalvarUsuario(b);
    auto c = *uc.Usuario(caio);
    c.expiraEm = QDate(2026, 5, 9);
    administracao().SalvarUsuario(c);
    criarUsuario(QStringLiteral("davi"), QStringLiteral("x"));
    qvrtest::comoAdministrador(QStringLiteral("UPDATE uctabusers SET ucpassword = '1234' WHERE uclogin = 'davi'"), apoio::db());

    struct Caso {
        const char* login;
        const char* senha;
        ResultadoLogin esperado;
    };
    const Caso casos[] = {
        {"ana", "senha-ana", ResultadoLogin::Aceito},
        {"Ana", "errada", ResultadoLogin::Invalido},
        {"bia", "senha-bia", ResultadoLogin::Inativo},
        {"caio", "senha-caio", ResultadoLogin::Expirado},
        {"davi", "1234", ResultadoLogin::SenhaRedefinir},
        {"ninguem", "x", ResultadoLogin::Invalido},
    };
    for (const Caso& k : casos) {
        ControleAcesso novo(apoio::db());
        novo.hoje = uc.hoje;
        EXPECT_EQ(novo.Entrar(QLatin1String(k.login), QLatin1String(k.senha)), k.esperado) << k.login;
    }
    // every failure leaves a log row naming the login typed and the station, never the password
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM uclog"), apoio::db());
    ControleAcesso tres(apoio::db());
    tres.maquina = QStringLiteral("caixa - Estação 2");
    EXPECT_EQ(tres.Entrar(QStringLiteral("ana"), QStringLiteral("1")), ResultadoLogin::Invalido);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT msg FROM uclog")).toString(),
              QStringLiteral("Falha de login: \"ana\" (caixa - Estação 2)"));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT length(data) FROM uclog")).toInt(), 14);
    EXPECT_EQ(tres.Entrar(QStringLiteral("ana"), QStringLiteral("2")), ResultadoLogin::Invalido);
    EXPECT_EQ(tres.Entrar(QStringLiteral("ana"), QStringLiteral("3")), ResultadoLogin::Esgotado);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uclog WHERE msg LIKE 'Falha de login%'")).toInt(), 3);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uclog WHERE msg LIKE '%1%' OR msg LIKE '%3%'")).toInt(),
              0);

    // a program of a station killed while logged in: its row is closed at the station's next login
    ControleAcesso morto(apoio::db());
    morto.maquina = QStringLiteral("caixa-09 - Estação 9");
    ASSERT_EQ(morto.Entrar(QStringLiteral("ana"), QStringLiteral("senha-ana")), ResultadoLogin::Aceito);
    ControleAcesso outra(apoio::db());
    outra.maquina = QStringLiteral("caixa-08 - Estação 8");
    ASSERT_EQ(outra.Entrar(QStringLiteral("ana"), QStringLiteral("senha-ana")), ResultadoLogin::Aceito);
    ControleAcesso seguinte(apoio::db());
    seguinte.maquina = morto.maquina;
    ASSERT_EQ(seguinte.Entrar(QStringLiteral("ana"), QStringLiteral("senha-ana")), ResultadoLogin::Aceito);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabuserslogged WHERE ucmachinename = "
                                          "'caixa-09 - Estação 9'")).toInt(), 1);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabuserslogged WHERE ucmachinename = "
                                          "'caixa-08 - Estação 8'")).toInt(), 1);
    seguinte.Logoff();
    outra.Logoff();
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabuserslogged WHERE ucmachinename LIKE 'caixa-0%'"))
                  .toInt(),
              0);
    (void)ana;
}

TEST(ControleAcesso, DireitosPorUsuarioOuPerfilEmQualquerCaixa)
{
    ControleAcesso& uc = controle();
    platform::UsuarioAcesso p;
    p.perfil = true;
    p.login = p.nome = QStringLiteral("Caixas");
    const int perfil = administracao().SalvarUsuario(p);
    administracao().DefinirDireitos(perfil, {QStringLiteral("InclusoDeVendas1")});
    const int eva = criarUsuario(QStringLiteral("eva"), QStringLiteral("senha-eva"), false, perfil);
    administracao().DefinirDireitos(eva, {QStringLiteral("CadastroDeClientes1")});
    const int chefe = criarUsuario(QStringLiteral("chefe"), QStringLiteral("senha-chefe"), true);
    EXPECT_TRUE(uc.TemDireito(eva, QStringLiteral("inclusodevendas1")));
    EXPECT_TRUE(uc.TemDireito(eva, QStringLiteral("CADASTRODECLIENTES1")));
    EXPECT_FALSE(uc.TemDireito(eva, QStringLiteral("ZerarEstoqueProdutos1")));
    EXPECT_TRUE(uc.TemDireito(chefe, QStringLiteral("ZerarEstoqueProdutos1")));
    EXPECT_FALSE(uc.VerificaPermissaoUsuario(QStringLiteral("InclusoDeVendas1")));  // nobody logged in
}

TEST(UFuncoesUsuarios, NumeroIdentificadorChaveadoLiberacoesEPausa)
{
    ControleAcesso& uc = controle();
    UFuncoesUsuarios::Iniciar(&uc, apoio::db());
    const int gerente = criarUsuario(QStringLiteral("gerente1"), QStringLiteral("senha-gerente"));
    administracao().DefinirDireitos(gerente, {QStringLiteral("ZerarEstoqueProdutos1")});
    const int vend = criarUsuario(QStringLiteral("vend1"), QStringLiteral("senha-vend"));
    // the manager marks and user links are the owner's
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM vendedores; "
                                              "INSERT INTO vendedores (codigo, nome, login, ucuserid, gerente, senha) VALUES "
                                              "(901, 'GERENTE', 'gerente1', %1, 'S', '4321'), (902, 'VENDEDOR', 'vend1', %2, "
                                              "'N', NULL), (903, 'A', 'a', 0, 'N', NULL), (904, 'B', 'b', 0, 'N', NULL)")
                                   .arg(gerente)
                                   .arg(vend),
                               apoio::db());
    UFuncoesUsuarios::GravarSenhaIdentificadora(902, QStringLiteral("777"), apoio::db());
    UFuncoesUsuarios::GravarSenhaIdentificadora(903, QStringLiteral("555"), apoio::db());
    UFuncoesUsuarios::GravarSenhaIdentificadora(904, QStringLiteral("0555"), apoio::db());
    // 903 is marked manager after its number: a manager's number then changes only with the right
    qvrtest::comoAdministrador(QStringLiteral("UPDATE vendedores SET gerente = 'S' WHERE codigo = 903"), apoio::db());
    EXPECT_ANY_THROW(UFuncoesUsuarios::GravarSenhaIdentificadora(903, QStringLiteral("9999"), apoio::db()));
    QString login;
    // A clear number of an earlier release is found and replaced.
    EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioSenhaIdentificadora(QStringLiteral("4321"), &login), 2);
    EXPECT_EQ(login, QStringLiteral("gerente1"));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM vendedores WHERE senha = '4321'")).toInt(), 0);
    EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioSenhaIdentificadora(QStringLiteral("777"), &login), 1);
    EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioSenhaIdentificadora(QStringLiteral("555"), &login), 3);  // shared
    EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioSenhaIdentificadora(QStringLiteral("12"), &login), 0);
    EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioSenhaIdentificadora(QStringLiteral("abc"), &login), 0);

    QDateTime agora(QDate(2026, 5, 10), QTime(10, 0));
    struct Caso {
        TTipoBloqueio tipo;
        const char* usuario;
        const char* acao;
        const char* digitado;
        LiberacaoBloqueio::Resultado esperado;
    };
    const Caso casos[] = {
        {TTipoBloqueio::wSuspender, "vend1", "", "senha-vend", LiberacaoBloqueio::Liberado},
        {TTipoBloqueio::wSuspender, "vend1", "", "777", LiberacaoBloqueio::Liberado},
        {TTipoBloqueio::wSuspender, "vend1", "", "4321", LiberacaoBloqueio::Liberado},
        {TTipoBloqueio::wSuspender, "gerente1", "", "777", LiberacaoBloqueio::SemPermissao},
        {TTipoBloqueio::wSuspender, "vend1", "", "999", LiberacaoBloqueio::SenhaIncorreta},
        {TTipoBloqueio::wSuspender, "vend1", "", "texto", LiberacaoBloqueio::SenhaIncorreta},
        {TTipoBloqueio::wLiberacao, "vend1", "ZerarEstoqueProdutos1", "4321", LiberacaoBloqueio::Liberado},
        {TTipoBloqueio::wLiberacao, "vend1", "FecharInventrio1", "4321", LiberacaoBloqueio::SemPermissao},
        {TTipoBloqueio::wLiberacao, "vend1", "ZerarEstoqueProdutos1", "777", LiberacaoBloqueio::SemPermissao},
        {TTipoBloqueio::wLiberacao, "vend1", "ZerarEstoqueProdutos1", "senha-vend", LiberacaoBloqueio::SenhaIncorreta},
        {TTipoBloqueio::wLiberacao, "vend1", "", "555", LiberacaoBloqueio::SenhaIncorreta},
        {TTipoBloqueio::wProtecaoTela, "", "", "4321", LiberacaoBloqueio::SenhaIncorreta},
    };
    for (const Caso& k : casos) {
        LiberacaoBloqueio::LimparFalhas();
        LiberacaoBloqueio l;
        l.tipo = k.tipo;
        l.pUsuario = QLatin1String(k.usuario);
        l.pObjectName = QLatin1String(k.acao);
        l.estacao = QStringLiteral("1");
        l.agora = [&] { return agora; };
        EXPECT_EQ(l.Confirmar(QLatin1String(k.digitado)), k.esperado) << k.usuario << " " << k.digitado;
    }
    // Five failures of one login on one station pause it; the pause ends after five minutes.
    LiberacaoBloqueio::LimparFalhas();
    LiberacaoBloqueio l;
    l.tipo = TTipoBloqueio::wSuspender;
    l.pUsuario = QStringLiteral("vend1");
    l.estacao = QStringLiteral("1");
    l.agora = [&] { return agora; };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(l.Confirmar(QStringLiteral("999")), LiberacaoBloqueio::SenhaIncorreta);
    EXPECT_EQ(l.Confirmar(QStringLiteral("senha-vend")), LiberacaoBloqueio::Pausado);
    LiberacaoBloqueio outra = l;
    outra.estacao = QStringLiteral("2");
    EXPECT_EQ(outra.Confirmar(QStringLiteral("senha-vend")), LiberacaoBloqueio::Liberado);
    agora = agora.addSecs(301);
    EXPECT_EQ(l.Confirmar(QStringLiteral("senha-vend")), LiberacaoBloqueio::Liberado);
}

TEST(UFuncoesUsuarios, GerentePeloDialogoComTresTentativas)
{
    ControleAcesso& uc = controle();
    UFuncoesUsuarios::Iniciar(&uc, apoio::db());
    using V = UFuncoesUsuarios::ValidacaoGerente;
    V v;
    EXPECT_EQ(v.Confirmar(QStringLiteral("vend1"), QStringLiteral("senha-vend")), V::SemPermissao);
    EXPECT_EQ(v.Tentativas, 0);
    EXPECT_EQ(v.Confirmar(QStringLiteral(" gerente1 "), QStringLiteral("senha-gerente")), V::Liberado);
    EXPECT_EQ(UFuncoesUsuarios::usuario_gerente(), QStringLiteral("gerente1"));
    V tres;
    EXPECT_EQ(tres.Confirmar(QStringLiteral("gerente1"), QStringLiteral("x")), V::Invalido);
    EXPECT_EQ(tres.Confirmar(QStringLiteral("gerente1"), QStringLiteral("y")), V::Invalido);
    EXPECT_EQ(tres.Confirmar(QStringLiteral("gerente1"), QStringLiteral("z")), V::Esgotado);

    // A user without a salesperson row asks the dialog; a refused dialog answers false.
    ControleAcesso eu(apoio::db());
    ASSERT_EQ(eu.Entrar(QStringLiteral("ana"), QStringLiteral("senha-ana")), ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&eu, apoio::db());
    int perguntas = 0;
    UFuncoesUsuarios::DialogoGerente() = [&] { return ++perguntas, false; };
    EXPECT_FALSE(UFuncoesUsuarios::VerficaUsuarioGerente());
    EXPECT_EQ(perguntas, 1);
    // A forbidden action asks the lock screen for a release.
    QStringList pedidas;
    UFuncoesUsuarios::LiberacaoAcao() = [&](const QString& a) { return pedidas << a, false; };
    EXPECT_FALSE(UFuncoesUsuarios::VerificaPermissaoUsuario(QStringLiteral("ZerarEstoqueProdutos1")));
    EXPECT_EQ(pedidas, QStringList{QStringLiteral("ZerarEstoqueProdutos1")});
    UFuncoesUsuarios::DialogoGerente() = nullptr;
    UFuncoesUsuarios::LiberacaoAcao() = nullptr;
    UFuncoesUsuarios::Iniciar(&uc, apoio::db());
}

TEST(AbrirForm, UmaInstanciaUmRegistroNoLogEMarcadorDeLugar)
{
    ControleAcesso& uc = controle();
    int criados = 0;
    shell::Formularios().Registrar(QStringLiteral("TFrmTeste"), [&] {
        ++criados;
        return shell::Aberta{new QLabel(QStringLiteral("teste")), false};
    });
    const int antes = apoio::valor(QStringLiteral("SELECT count(*) FROM uclog WHERE msg = 'Cadastro Teste'")).toInt();
    EXPECT_TRUE(shell::AbrirForm(QStringLiteral("TFrmTeste"), &uc, QStringLiteral("&Cadastro Teste")));
    EXPECT_TRUE(shell::AbrirForm(QStringLiteral("TFrmTeste"), &uc, QStringLiteral("&Cadastro Teste")));
    EXPECT_EQ(criados, 1);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uclog WHERE msg = 'Cadastro Teste'")).toInt(), antes + 1);
    EXPECT_TRUE(shell::VerificaFormCriado(QStringLiteral("FrmTeste")));
    shell::FecharForm(QStringLiteral("TFrmTeste"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell::FormAberto(QStringLiteral("TFrmTeste")), nullptr);
    EXPECT_TRUE(shell::AbrirForm(QStringLiteral("TFrmTeste"), &uc, QStringLiteral("&Cadastro Teste")));
    EXPECT_EQ(criados, 2);
    shell::FecharForm(QStringLiteral("TFrmTeste"));

    EXPECT_TRUE(shell::AbrirForm(QStringLiteral("TFrmNaoFeito"), &uc, QStringLiteral("&Ainda Não")));
    QWidget* w = shell::FormAberto(QStringLiteral("TFrmNaoFeito"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ainda Não"));
    EXPECT_EQ(shell::TiraEcomercial(QStringLiteral("A&&B &Sair")), QStringLiteral("A&B Sair"));
    shell::FecharForm(QStringLiteral("TFrmNaoFeito"));
}

// A form already open in a child window behind another one (the sale screen, a child window or a
// window of its own), asked again by the menu or modal by that other window: it comes in front and
// the key typed next goes into the field left in it, none into the window that was in front.
TEST(AbrirForm, AbertaAtrasDeOutraVemParaAFrente)
{
    struct Hospede : shell::HospedeFormularios {
        QMdiArea* area = nullptr;
        void MostrarFilho(QWidget* w) override { funcoes::MostrarNaAreaMdi(area, w); }
    };
    struct Caso {
        const char* nome;
        bool telaPropria;  // the window in front is a window of its own (the point-of-sale layout)
        bool modal;        // asked as the sale screen asks for it
    } casos[] = {
        {"pelo menu, outra janela filha na frente", false, false},
        {"pela tela de venda, janela filha", false, true},
        {"pela tela de venda em janela própria", true, true},
        {"sem ser modal, pela tela de venda em janela própria", true, false},
    };
    shell::Formularios().Registrar(QStringLiteral("TFrmTesteAtras"), [] {
        auto* f = new QWidget;
        auto* l = new QVBoxLayout(f);
        l->addWidget(new QPushButton(QStringLiteral("&Gravar"), f));
        auto* campo = new QLineEdit(f);
        campo->setObjectName(QStringLiteral("campo"));
        l->addWidget(campo);
        return shell::Aberta{f, true};
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QMainWindow principal;
        principal.resize(1000, 700);
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        principal.show();
        QApplication::setActiveWindow(&principal);
        QApplication::processEvents();
        Hospede hospede;
        hospede.area = area;
        shell::DefinirHospede(&hospede);
        ASSERT_TRUE(shell::AbrirForm(QStringLiteral("TFrmTesteAtras"), &controle(), QStringLiteral("Teste")));
        QWidget* form = shell::FormAberto(QStringLiteral("TFrmTesteAtras"));
        ASSERT_NE(form, nullptr);
        auto* campo = form->findChild<QLineEdit*>(QStringLiteral("campo"));
        campo->setFocus();
        QApplication::processEvents();
        // the sale screen in front, its code field with the cursor
        auto* tela = new QWidget;
        auto* codigo = new QLineEdit(tela);
        if (c.telaPropria) {
            tela->setAttribute(Qt::WA_DeleteOnClose);
            tela->show();
            QApplication::setActiveWindow(tela);
        } else {
            funcoes::MostrarNaAreaMdi(area, tela);
        }
        codigo->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), codigo);
        shell::AbrirForm(QStringLiteral("TFrmTesteAtras"), &controle(), QStringLiteral("Teste"), {}, c.modal);
        QApplication::processEvents();
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, QStringLiteral("7"));
        EXPECT_EQ(campo->text(), QStringLiteral("7"));
        EXPECT_EQ(codigo->text(), QString());
        shell::FecharForm(QStringLiteral("TFrmTesteAtras"));
        tela->close();
        shell::DefinirHospede(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(Segredos, DumpDoBancoSemSenhasNemNumerosEmClaro)
{
    const qvrtest::DbParams& p = qvrtest::testDb();
    QProcess pg;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    pg.setProcessEnvironment(env);
    pg.start(QStringLiteral("pg_dump"), {QStringLiteral("-h"), p.host, QStringLiteral("-p"), QString::number(p.port),
                                         QStringLiteral("-U"), p.user, QStringLiteral("--data-only"),
                                         // what the backup leaves out: the stations may not read it
                                         QStringLiteral("--exclude-table=public.uctabsenhas"),
                                         QStringLiteral("--exclude-table=public.uctabsessoes"),
                                         QStringLiteral("--exclude-schema=qvr_tentativas"), p.database});
    if (!pg.waitForStarted()) GTEST_SKIP() << "pg_dump não encontrado";
    pg.waitForFinished(120000);
    const QByteArray dump = pg.readAllStandardOutput();
    ASSERT_GT(dump.size(), 0) << pg.readAllStandardError().toStdString();
    for (const char* s : {"senha-ana", "senha-vend", "senha-gerente", "NovaSenha#1", "Inicial#42"})
        EXPECT_FALSE(dump.contains(s)) << s;
    EXPECT_FALSE(dump.contains("\t4321\t")) << "identification number in clear";
    EXPECT_FALSE(dump.contains("\t777\t"));
}

// A cashier with the station's credentials and psql: the audit trail takes new rows and refuses every
// change, deletion and alteration, whatever the statement (the database's own refusal, 42501).
TEST(TrilhaAuditoria, EstacaoSoLeEAcrescenta)
{
    struct Caso {
        const char* tabela;
        const char* insercao;
        const char* sequencia;
    };
    static const Caso kCasos[] = {
        {"logs_gerente", "INSERT INTO logs_gerente (usuario, gerente, acao) VALUES ('caixa', 'gerente', 'Teste')",
         "logs_gerente_id_seq"},
        {"auditoria", "INSERT INTO auditoria (acao_executada, operacao) VALUES ('Teste', 1)", "auditoria_codigo_seq"},
        {"logexclusoesvenda", "INSERT INTO logexclusoesvenda (nome_produto, usuario) VALUES ('Teste', 'caixa')",
         "logexclusoesvenda_pk_seq"},
    };
    for (const Caso& c : kCasos) {
        const QString t = QString::fromLatin1(c.tabela);
        SCOPED_TRACE(c.tabela);
        apoio::sql(QString::fromLatin1(c.insercao));
        const qlonglong linhas = apoio::valor(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLongLong();
        ASSERT_GT(linhas, 0);
        for (const QString& comando :
             {QStringLiteral("UPDATE %1 SET data = NULL").arg(t), QStringLiteral("DELETE FROM %1").arg(t),
              QStringLiteral("TRUNCATE %1").arg(t), QStringLiteral("DROP TABLE %1 CASCADE").arg(t),
              QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER ALL").arg(t),
              QStringLiteral("ALTER TABLE %1 RENAME TO %1_velha").arg(t),
              QStringLiteral("SELECT setval('%1', 1)").arg(QString::fromLatin1(c.sequencia))}) {
            QSqlQuery q(apoio::db());
            EXPECT_FALSE(q.exec(comando)) << comando.toStdString();
            EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("42501")) << comando.toStdString();
        }
        EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLongLong(), linhas);
    }
    // the schema holding them is not the station's either (its owner could drop any table in it)
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT pg_has_role(nspowner, 'USAGE') FROM pg_namespace WHERE nspname = "
                                          "'public'"))
                  .toBool(),
              false);
}

// The same cashier on the users and rights: the tables refuse every write and the password hashes
// stay unread; the security functions take a change only under a logged-in user's session, with the
// right of the window that makes it (a user's own password excepted).
TEST(DireitosDosUsuarios, SoPelasFuncoesComODireitoDaJanela)
{
    ControleAcesso& uc = controle();
    const int caixa = criarUsuario(QStringLiteral("caixa_dir"), QStringLiteral("senha-caixa"));
    const int chefe = criarUsuario(QStringLiteral("chefe_dir"), QStringLiteral("senha-chefe"), true);
    const int cadastrador = criarUsuario(QStringLiteral("cadastro_dir"), QStringLiteral("senha-cadastro"));
    administracao().DefinirDireitos(cadastrador, {QStringLiteral("CadastroDeUsurios")});
    for (const QString& comando :
         {QStringLiteral("UPDATE uctabusers SET ucprivileged = true WHERE uciduser = %1").arg(caixa),
          QStringLiteral("INSERT INTO uctabusers (uclogin, ucprivileged) VALUES ('intruso', true)"),
          QStringLiteral("DELETE FROM uctabusers"), QStringLiteral("TRUNCATE uctabrights"),
          QStringLiteral("INSERT INTO uctabrights (uciduser, ucmodule, uccompname) VALUES (%1, 'QVR', 'EstornarVenda')").arg(caixa),
          QStringLiteral("DELETE FROM uctabrights"), QStringLiteral("INSERT INTO uctabsessoes (ucsessao, uciduser) VALUES ('a', 1)"),
          QStringLiteral("DELETE FROM uctabsessoes"), QStringLiteral("ALTER TABLE uctabusers DISABLE TRIGGER ALL"),
          QStringLiteral("SELECT qvr_acesso_ator('x', 'QVR', NULL)"),
          QStringLiteral("CREATE OR REPLACE FUNCTION qvr_acesso_entrar(p_login text, p_senha text) RETURNS text LANGUAGE sql "
                         "AS 'SELECT NULL'"),
          QStringLiteral("SELECT setval('uctabusers_uciduser_seq', 1)"),
          QStringLiteral("DELETE FROM logs_gerente"), QStringLiteral("DELETE FROM auditoria"),
          QStringLiteral("DELETE FROM logexclusoesvenda")}) {
        QSqlQuery q(apoio::db());
        EXPECT_FALSE(q.exec(comando)) << comando.toStdString();
        EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("42501")) << comando.toStdString();
    }
    // a made-up session, or none
    QSqlQuery q(apoio::db());
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT qvr_acesso_definir_direitos('forjada', 'QVR', %1, '{EstornarVenda}')").arg(caixa)));
    platform::UsuarioAcesso u = *uc.Usuario(caixa);
    u.privilegiado = true;
    EXPECT_ANY_THROW(ControleAcesso(apoio::db()).SalvarUsuario(u));

    // the cashier logged in: its own password, nothing else
    ControleAcesso eu(apoio::db());
    ASSERT_EQ(eu.Entrar(QStringLiteral("caixa_dir"), QStringLiteral("senha-caixa")), ResultadoLogin::Aceito);
    EXPECT_ANY_THROW(eu.SalvarUsuario(u));
    EXPECT_ANY_THROW(eu.DefinirDireitos(caixa, {QStringLiteral("EstornarVenda")}));
    EXPECT_ANY_THROW(eu.DefinirSenha(chefe, QStringLiteral("tomada"), false));
    EXPECT_ANY_THROW(eu.ExcluirUsuario(chefe));
    eu.TrocarSenha(QStringLiteral("nova-caixa"));
    EXPECT_FALSE(uc.Usuario(caixa)->privilegiado);
    EXPECT_TRUE(uc.Direitos(caixa).isEmpty());
    EXPECT_TRUE(uc.VerificaUsuario(QStringLiteral("chefe_dir"), QStringLiteral("senha-chefe")));
    EXPECT_TRUE(uc.VerificaUsuario(QStringLiteral("caixa_dir"), QStringLiteral("nova-caixa")));
    EXPECT_FALSE(uc.VerificaUsuario(QStringLiteral("caixa_dir"), QStringLiteral("senha-caixa")));
    // after the log-off its session is gone
    eu.Logoff();
    EXPECT_ANY_THROW(eu.DefinirSenha(caixa, QStringLiteral("outra"), false));

    // the users window's right: users, not profiles
    ControleAcesso cad(apoio::db());
    ASSERT_EQ(cad.Entrar(QStringLiteral("cadastro_dir"), QStringLiteral("senha-cadastro")), ResultadoLogin::Aceito);
    platform::UsuarioAcesso novo;
    novo.login = novo.nome = QStringLiteral("novo_dir");
    const int idNovo = cad.SalvarUsuario(novo);
    cad.DefinirSenha(idNovo, QStringLiteral("senha-novo"), true);
    cad.DefinirDireitos(idNovo, {QStringLiteral("InclusoDeVendas1"), QStringLiteral("Com \"aspas\", vírgula")});
    EXPECT_EQ(uc.Direitos(idNovo), (QStringList{QStringLiteral("Com \"aspas\", vírgula"), QStringLiteral("InclusoDeVendas1")}));
    platform::UsuarioAcesso perfil;
    perfil.perfil = true;
    perfil.login = perfil.nome = QStringLiteral("Perfil Dir");
    EXPECT_ANY_THROW(cad.SalvarUsuario(perfil));
    cad.Logoff();

    // a privileged user: everything, profiles and deletions included
    ControleAcesso adm(apoio::db());
    ASSERT_EQ(adm.Entrar(QStringLiteral("chefe_dir"), QStringLiteral("senha-chefe")), ResultadoLogin::Aceito);
    const int idPerfil = adm.SalvarUsuario(perfil);
    adm.DefinirDireitos(idPerfil, {QStringLiteral("EstornarVenda")});
    adm.ExcluirUsuario(idNovo);
    EXPECT_FALSE(uc.Usuario(idNovo).has_value());
    EXPECT_EQ(uc.Direitos(idPerfil), QStringList{QStringLiteral("EstornarVenda")});
    adm.Logoff();
}

// The last user with full access (privileged and active) is the one who can still manage users: he is
// not switched off, deleted, ended or made non-privileged, by himself nor from two stations at once,
// each taking away one of the last two; while another is left, any of these goes through.
TEST(DireitosDosUsuarios, UltimoComAcessoTotalNaoSaiNemEmDuasEstacoes)
{
    ControleAcesso& uc = controle();
    QSqlDatabase admin = qvrtest::ConexaoAdministrador(apoio::db());
    // the other tests' privileged users are set aside until the end
    QSqlQuery fora(admin);
    ASSERT_TRUE(fora.exec(QStringLiteral("UPDATE uctabusers SET ucprivileged = false WHERE ucprivileged AND uctyperec = "
                                         "'U' RETURNING uciduser")))
        << fora.lastError().text().toStdString();
    QStringList postos;
    while (fora.next()) postos << fora.value(0).toString();
    struct Volta {
        QSqlDatabase admin;
        QStringList ids;
        ~Volta()
        {
            if (!ids.isEmpty())
                QSqlQuery(admin).exec(QStringLiteral("UPDATE uctabusers SET ucprivileged = true WHERE uciduser IN (%1)")
                                          .arg(ids.join(u',')));
        }
    } volta{admin, postos};

    const int dono1 = criarUsuario(QStringLiteral("dono1_total"), QStringLiteral("senha-dono1"), true);
    const int dono2 = criarUsuario(QStringLiteral("dono2_total"), QStringLiteral("senha-dono2"), true);
    ControleAcesso a(apoio::db());
    ASSERT_EQ(a.Entrar(QStringLiteral("dono1_total"), QStringLiteral("senha-dono1")), ResultadoLogin::Aceito);
    // another one left: the second is made non-privileged
    platform::UsuarioAcesso u2 = *uc.Usuario(dono2);
    u2.privilegiado = false;
    a.SalvarUsuario(u2);
    EXPECT_FALSE(uc.Usuario(dono2)->privilegiado);

    const QString ultimo = QStringLiteral("O usuário dono1_total é o último usuário com acesso total");
    struct Caso {
        const char* nome;
        std::function<void()> acao;
    };
    const Caso casos[] = {
        {"sem Privilegiado", [&] { auto u = *uc.Usuario(dono1); u.privilegiado = false; a.SalvarUsuario(u); }},
        {"inativo", [&] { auto u = *uc.Usuario(dono1); u.inativo = true; a.SalvarUsuario(u); }},
        {"conta vencida", [&] { auto u = *uc.Usuario(dono1); u.expiraEm = QDate::currentDate().addDays(-1); a.SalvarUsuario(u); }},
        {"excluído", [&] { a.ExcluirUsuario(dono1); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        QString dito;
        try {
            k.acao();
        } catch (const std::exception& e) {
            dito = funcoes::MensagemErroUsuario(e);
        }
        EXPECT_TRUE(dito.startsWith(ultimo)) << dito.toStdString();
        EXPECT_FALSE(dito.contains(QStringLiteral("Detalhe"))) << dito.toStdString();
        const auto u = uc.Usuario(dono1);
        ASSERT_TRUE(u.has_value());
        EXPECT_TRUE(u->privilegiado && !u->inativo && !u->expiraEm.isValid());
    }

    // Two stations, each logged in as one of the last two, each taking away the other's full access:
    // the second waits for the first and is refused.
    u2.privilegiado = true;
    ASSERT_NO_THROW(a.SalvarUsuario(u2));
    ASSERT_TRUE(apoio::db().transaction());
    platform::UsuarioAcesso u1 = *uc.Usuario(dono1);
    u2.privilegiado = false;
    a.SalvarUsuario(u2);
    std::atomic<bool> fim = false;
    QString ditoB;
    bool gravouB = false;
    std::thread estacaoB([&] {
        {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estacao_total"));
            ControleAcesso b(db);
            if (b.Entrar(QStringLiteral("dono2_total"), QStringLiteral("senha-dono2")) == ResultadoLogin::Aceito) {
                u1.inativo = true;
                try {
                    b.SalvarUsuario(u1);
                    gravouB = true;
                } catch (const std::exception& e) {
                    ditoB = funcoes::MensagemErroUsuario(e);
                }
                b.Logoff();
            } else {
                ditoB = QStringLiteral("(não entrou)");
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacao_total"));
        fim = true;
    });
    bool esperou = false;
    for (int i = 0; i < 1000 && !esperou && !fim; ++i) {
        QSqlQuery q(admin);
        q.exec(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = "
                              "'Lock' AND strpos(query, 'qvr_acesso_salvar_usuario') > 0"));
        if (q.next()) esperou = true;
        else QThread::msleep(10);
    }
    EXPECT_TRUE(apoio::db().commit());
    estacaoB.join();
    EXPECT_TRUE(esperou) << "the second station did not wait for the first";
    EXPECT_FALSE(gravouB);
    EXPECT_TRUE(ditoB.startsWith(ultimo)) << ditoB.toStdString();
    EXPECT_TRUE(uc.Usuario(dono1)->privilegiado && !uc.Usuario(dono1)->inativo);
    EXPECT_FALSE(uc.Usuario(dono2)->privilegiado);
    a.Logoff();
}

// The cashier again: the password hashes and the sessions are the owner's alone, the count of wrong
// passwords only read, and a login still works.
TEST(SenhasDosUsuarios, SoODonoLeOsResumosEASessoes)
{
    const int caixa = criarUsuario(QStringLiteral("caixa_resumo"), QStringLiteral("senha-resumo"));
    ControleAcesso eu(apoio::db());
    ASSERT_EQ(eu.Entrar(QStringLiteral("caixa_resumo"), QStringLiteral("senha-resumo")), ResultadoLogin::Aceito);
    for (const QString& comando :
         {QStringLiteral("SELECT ucpassword FROM uctabsenhas"), QStringLiteral("SELECT count(*) FROM uctabsenhas"),
          QStringLiteral("SELECT ucsessao FROM uctabsessoes"), QStringLiteral("SELECT count(*) FROM uctabsessoes"),
          QStringLiteral("COPY uctabsenhas TO STDOUT"),
          QStringLiteral("UPDATE uctabsenhas SET ucpassword = 'x' WHERE uciduser = %1").arg(caixa),
          QStringLiteral("UPDATE uctabtentativas SET ucfalhas = 0, ucbloqueio = NULL"),
          QStringLiteral("INSERT INTO uctabtentativas (uciduser) VALUES (%1)").arg(caixa + 1000),
          QStringLiteral("DELETE FROM uctabtentativas")}) {
        QSqlQuery q(apoio::db());
        EXPECT_FALSE(q.exec(comando)) << comando.toStdString();
        EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("42501")) << comando.toStdString();
    }
    // the users' table keeps no hash, not even one its owner or the server's administrator wrote there
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers WHERE ucpassword IS NOT NULL")).toInt(), 0);
    eu.Logoff();
}

// Twenty wrong passwords in a row, from one station or a new program each time: the tenth locks the
// user, and the right one is refused until the lock's end (moved here in the owner's table, as time
// would), then taken; a wrong one after a lock's end locks again at once.
TEST(SenhasDosUsuarios, TentativasErradasBloqueiamOUsuario)
{
    const int id = criarUsuario(QStringLiteral("caixa_chute"), QStringLiteral("senha-certa"));
    const auto entrar = [](const char* senha) {
        ControleAcesso c(apoio::db());
        const ResultadoLogin r = c.Entrar(QStringLiteral("caixa_chute"), QLatin1String(senha));
        if (r == ResultadoLogin::Aceito) c.Logoff();
        return std::make_pair(r, c.MensagemBloqueio());
    };
    const QString fimDoBloqueio =
        QStringLiteral("UPDATE uctabtentativas SET ucbloqueio = now() - interval '1 second' WHERE uciduser = %1").arg(id);
    const QRegularExpression mensagem(QStringLiteral("^Usuário bloqueado por excesso de tentativas até "
                                                     "(\\d\\d/\\d\\d/\\d{4} )?\\d\\d:\\d\\d\\.$"));
    for (int i = 1; i <= 20; ++i) {
        const auto [r, m] = entrar("chute");
        EXPECT_EQ(r, i < 10 ? ResultadoLogin::Invalido : ResultadoLogin::Bloqueado) << i;
        if (i >= 10) {
            EXPECT_TRUE(mensagem.match(m).hasMatch()) << m.toStdString();
        }
    }
    struct Caso {
        const char* passo;
        const char* senha;
        bool fimDoBloqueio;  // the lock has ended before the try
        ResultadoLogin esperado;
    };
    const Caso casos[] = {
        {"a certa, bloqueado", "senha-certa", false, ResultadoLogin::Bloqueado},
        {"uma errada depois do fim do bloqueio", "chute", true, ResultadoLogin::Bloqueado},
        {"a certa depois do fim do bloqueio", "senha-certa", true, ResultadoLogin::Aceito},
        {"a contagem recomeçou", "chute", false, ResultadoLogin::Invalido},
        {"e a certa logo depois", "senha-certa", false, ResultadoLogin::Aceito},
    };
    for (const Caso& c : casos) {
        if (c.fimDoBloqueio) qvrtest::comoAdministrador(fimDoBloqueio, apoio::db());
        EXPECT_EQ(entrar(c.senha).first, c.esperado) << c.passo;
    }
    // the user learns at its next login of the wrong passwords tried elsewhere since its last one
    entrar("chute");
    entrar("chute");
    {
        ControleAcesso c(apoio::db());
        c.Entrar(QStringLiteral("caixa_chute"), QStringLiteral("errada-aqui"));
        ASSERT_EQ(c.Entrar(QStringLiteral("caixa_chute"), QStringLiteral("senha-certa")), ResultadoLogin::Aceito);
        EXPECT_TRUE(c.AvisoTentativas().startsWith(QStringLiteral("Desde o último acesso, houve 2 tentativa(s)")))
            << c.AvisoTentativas().toStdString();
        c.Logoff();
    }
    // the release screens check passwords through the same count
    ControleAcesso uc(apoio::db());
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(uc.VerificaUsuario(QStringLiteral("caixa_chute"), QStringLiteral("chute")));
    EXPECT_FALSE(uc.VerificaUsuario(QStringLiteral("caixa_chute"), QStringLiteral("senha-certa")));
    EXPECT_EQ(entrar("senha-certa").first, ResultadoLogin::Bloqueado);
    // a new password ends the lock
    administracao().DefinirSenha(id, QStringLiteral("senha-nova"), false);
    EXPECT_TRUE(uc.VerificaUsuario(QStringLiteral("caixa_chute"), QStringLiteral("senha-nova")));
}

// Guesses a station undoes (its transaction rolled back, its savepoint's, the statement failing
// after the check) count as committed ones: the tenth locks the user, the login refuses the right
// password saying until when, and once the lock has ended the login tells of the ten.
TEST(SenhasDosUsuarios, TentativasDesfeitasContamComoAsGravadas)
{
    const int id = criarUsuario(QStringLiteral("caixa_desfeita"), QStringLiteral("senha-certa"));
    const QString chute = QStringLiteral("qvr_acesso_conferir('caixa_desfeita', 'chute')");
    const QStringList formas{QStringLiteral("BEGIN; SELECT %1; ROLLBACK").arg(chute),
                             QStringLiteral("BEGIN; SAVEPOINT s; SELECT %1; ROLLBACK TO SAVEPOINT s; COMMIT").arg(chute),
                             QStringLiteral("SELECT %1::integer").arg(chute)};
    for (int i = 0; i < 10; ++i) {
        QSqlQuery q(apoio::db());
        for (const QString& comando : formas[i % formas.size()].split(QStringLiteral("; "))) q.exec(comando);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    ControleAcesso c(apoio::db());
    EXPECT_EQ(c.Entrar(QStringLiteral("caixa_desfeita"), QStringLiteral("senha-certa")), ResultadoLogin::Bloqueado);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Usuário bloqueado por excesso de tentativas até "
                                                  "(\\d\\d/\\d\\d/\\d{4} )?\\d\\d:\\d\\d\\.$"))
                    .match(c.MensagemBloqueio())
                    .hasMatch())
        << c.MensagemBloqueio().toStdString();
    qvrtest::comoAdministrador(
        QStringLiteral("UPDATE uctabtentativas SET ucbloqueio = now() - interval '1 second' WHERE uciduser = %1").arg(id),
        apoio::db());
    ControleAcesso d(apoio::db());
    ASSERT_EQ(d.Entrar(QStringLiteral("caixa_desfeita"), QStringLiteral("senha-certa")), ResultadoLogin::Aceito);
    EXPECT_TRUE(d.AvisoTentativas().startsWith(QStringLiteral("Desde o último acesso, houve 10 tentativa(s)")))
        << d.AvisoTentativas().toStdString();
    d.Logoff();
}

// A login's password and a session's key never travel inside a statement's text: another station of
// the same role reads the running statements (pg_stat_activity). Each statement is held in the
// database (the shop's administrator holds a lock it needs) while its text is read.
TEST(SenhasDosUsuarios, SenhaEChaveForaDoTextoDoComando)
{
    const int id = criarUsuario(QStringLiteral("caixa_texto"), QStringLiteral("Senha-Secreta#1"));
    ControleAcesso eu(apoio::db());
    ASSERT_EQ(eu.Entrar(QStringLiteral("caixa_texto"), QStringLiteral("Senha-Secreta#1")), ResultadoLogin::Aceito);
    const QString chave = eu.ChaveSessaoBanco();
    ASSERT_FALSE(chave.isEmpty());
    struct Caso {
        const char* funcao;
        QString trava;
        std::function<bool(ControleAcesso&)> acao;
        QString segredo;
    };
    const Caso casos[] = {
        // (a login waits its turn at the user's password, which no open transaction of another holds)
        {"qvr_acesso_entrar", QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_acesso_conferir'), %1)").arg(id),
         [](ControleAcesso& c) {
             const bool ok = c.Entrar(QStringLiteral("caixa_texto"), QStringLiteral("Senha-Secreta#1")) == ResultadoLogin::Aceito;
             c.Logoff();
             return ok;
         },
         QStringLiteral("Senha-Secreta#1")},
        {"qvr_acesso_sessao", QStringLiteral("LOCK TABLE uctabsessoes IN ACCESS EXCLUSIVE MODE"),
         [&](ControleAcesso& c) { return c.SessaoDoBanco(chave).has_value(); }, chave},
    };
    QSqlDatabase admin = qvrtest::ConexaoAdministrador(apoio::db());
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.funcao);
        ASSERT_TRUE(admin.transaction());
        QSqlQuery t(admin);
        ASSERT_TRUE(t.exec(k.trava)) << t.lastError().text().toStdString();

        bool ok = false;
        std::thread estacao([&] {
            {
                QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estacao_texto"));
                ControleAcesso c(db);
                ok = k.acao(c);
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("estacao_texto"));
        });
        QString texto;
        for (int i = 0; i < 6000 && texto.isEmpty(); ++i) {
            QSqlQuery a(admin);
            // (inside a transaction the server keeps the first view of the activity it gave)
            a.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
            a.prepare(QStringLiteral("SELECT query FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                                     "pg_backend_pid() AND wait_event_type = 'Lock' AND strpos(query, CAST(:f AS text)) > 0"));
            a.bindValue(QStringLiteral(":f"), QString::fromLatin1(k.funcao));
            if (!a.exec()) {
                ADD_FAILURE() << a.lastError().text().toStdString();
                break;
            }
            if (a.next()) texto = a.value(0).toString();
            else QThread::msleep(10);
        }
        admin.commit();
        estacao.join();
        EXPECT_TRUE(ok);
        ASSERT_FALSE(texto.isEmpty()) << "the statement was never seen waiting";
        EXPECT_FALSE(texto.contains(k.segredo)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("$1"))) << texto.toStdString();
    }
    eu.Logoff();
}

// A manager switched off, or whose account ended, on another station while logged in here: his
// own session and his identification number release nothing any more; switched on again, both do.
TEST(UFuncoesUsuarios, GerenteDesligadoEmOutraEstacaoNaoLibera)
{
    ControleAcesso& uc = controle();
    const int id = criarUsuario(QStringLiteral("gerente_off"), QStringLiteral("senha-off"));
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM vendedores WHERE codigo = 951 OR ucuserid = %1; "
                                              "INSERT INTO vendedores (codigo, nome, login, ucuserid, gerente) VALUES "
                                              "(951, 'GERENTE OFF', 'gerente_off', %1, 'N')")
                                   .arg(id),
                               apoio::db());
    UFuncoesUsuarios::Iniciar(&uc, apoio::db());
    UFuncoesUsuarios::GravarSenhaIdentificadora(951, QStringLiteral("95195"), apoio::db());
    qvrtest::comoAdministrador(QStringLiteral("UPDATE vendedores SET gerente = 'S' WHERE codigo = 951"), apoio::db());
    ControleAcesso eu(apoio::db());
    ASSERT_EQ(eu.Entrar(QStringLiteral("gerente_off"), QStringLiteral("senha-off")), ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&eu, apoio::db());
    int dialogos = 0;
    UFuncoesUsuarios::DialogoGerente() = [&] { return ++dialogos, false; };
    const auto liberaPeloNumero = [] {
        LiberacaoBloqueio::LimparFalhas();
        LiberacaoBloqueio l;
        l.tipo = TTipoBloqueio::wLiberacao;
        l.pUsuario = QStringLiteral("vend1");
        l.estacao = QStringLiteral("1");
        return l.Confirmar(QStringLiteral("95195"));
    };
    const auto alterar = [&](const std::function<void(platform::UsuarioAcesso&)>& f) {
        platform::UsuarioAcesso u = *uc.Usuario(id);
        f(u);
        administracao().SalvarUsuario(u);
    };
    struct Caso {
        const char* nome;
        std::function<void(platform::UsuarioAcesso&)> mudar;
        bool gerente;
    };
    const Caso casos[] = {
        {"ativo", [](platform::UsuarioAcesso&) {}, true},
        {"desligado", [](platform::UsuarioAcesso& u) { u.inativo = true; }, false},
        {"religado", [](platform::UsuarioAcesso& u) { u.inativo = false; }, true},
        {"conta vencida ontem", [](platform::UsuarioAcesso& u) { u.expiraEm = QDate::currentDate().addDays(-1); }, false},
        {"conta até hoje", [](platform::UsuarioAcesso& u) { u.expiraEm = QDate::currentDate(); }, true},
    };
    for (const Caso& k : casos) {
        alterar(k.mudar);
        dialogos = 0;
        EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioGerente(), k.gerente) << k.nome;
        EXPECT_EQ(dialogos, k.gerente ? 0 : 1) << k.nome;
        EXPECT_EQ(UFuncoesUsuarios::EhGerente(*eu.Sessao(), apoio::db()), k.gerente) << k.nome;
        EXPECT_EQ(liberaPeloNumero(), k.gerente ? LiberacaoBloqueio::Liberado : LiberacaoBloqueio::SemPermissao) << k.nome;
    }
    UFuncoesUsuarios::DialogoGerente() = nullptr;
    eu.Logoff();
    UFuncoesUsuarios::Iniciar(&uc, apoio::db());
}
