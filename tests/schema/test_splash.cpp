// The splash window and the schema's part of the start-up: check, run, restart or failure message.
#include "schema/splash/frmsplash.h"
#include "schema/splash/inicializacao_esquema.h"

#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "shell/inicializacao.h"
#include "apoio_esquema.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace esquema;
using apoio::Banco;
using apoio::FalhaApos;
using apoio::defs;

namespace {

// Runs the program's start-up against test databases and looks at what the user would meet: the
// splash, a message box, the main window or a restart. Partida lets LigarInicializacao fill the
// steps, then wraps the release of the splash to note its last label and swaps the main window for
// a flag before inicializacao::Executar runs them. What lasts between starts is in the database
// held by Banco, so two Partida objects over one Banco act as two starts of the program. The
// splash's own tests build the window directly, with no start-up around it.
class ReinicioFalso : public Reinicio {
public:
    QList<QStringList> chamadas;
    void Reiniciar(const QStringList& argumentos) override { chamadas << argumentos; }
};

// One start of the program with the schema's hooks in place.
struct Partida {
    ReinicioFalso reinicio;
    platform::ScriptedMessageBox caixas;
    platform::Interlocutor* quem = nullptr;  // the boxes' when none
    QTemporaryDir pasta;
    bool janelaPrincipal = false;
    bool splashVisto = false;
    QString rotuloFinal;
    // Stays -1 until Executar returns, so a test that expects 0 cannot pass on the initial value.
    int status = -1;

    void executar(const Banco& b, Executor* executor = nullptr)
    {
        // Set for the whole process and not undone here; the Migracao and TFrmSplash that the
        // tests build themselves name the same station, 1.
        qputenv("ESTACAO", "1");
        PassosInicializacao passos;
        OpcoesInicializacao o;
        o.argumentos = b.argumentos();
        o.reinicio = &reinicio;
        o.executor = executor;
        // Assigned only when the test gave one, so that otherwise the default in
        // OpcoesInicializacao stays and the messages reach caixas.
        if (quem) o.quem = quem;
        LigarInicializacao(passos, o);
        // LigarInicializacao has to run first, since it sets the step copied here. The wrapper
        // keeps this copy by value; calling passos.liberarSplash from inside the wrapper would
        // make it call itself.
        auto liberar = passos.liberarSplash;
        passos.liberarSplash = [&, liberar] {
            // Read before liberar(), because the window may be gone afterwards.
            if (FrmSplash) {
                splashVisto = FrmSplash->isVisible();
                rotuloFinal = FrmSplash->lblinf()->text();
            }
            liberar();
        };
        // Notes that the start got as far as the main window and returns false, so no real window
        // is built.
        passos.criarJanelaPrincipal = [&](TBancoDados&) {
            janelaPrincipal = true;
            return false;
        };
        status = inicializacao::Executar(b.argumentos(), passos, pasta.path());
    }
};

}  // namespace

TEST(Splash, JanelaEProgresso)
{
    // A default QSqlDatabase has no connection; the geometry, the first label and the bar are
    // expected to be right without one.
    TFrmSplash s(QSqlDatabase(), QStringLiteral("1"));
    EXPECT_EQ(s.size(), QSize(665, 522));
    EXPECT_FALSE(s.isEnabled());
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(s.lblinf()->text(), QStringLiteral("Aguarde...Verificando Banco de Dados"));
    EXPECT_EQ(s.lblinf()->pos(), QPoint(404, 436));
    EXPECT_EQ(s.progresso()->geometry(), QRect(404, 436, 202, 48));
    EXPECT_TRUE(s.lblinf()->font().bold());
    Progresso& p = s;
    p.Barra(0, 100, 0);
    p.Rotulo(QStringLiteral("Verificando colunas..."));
    p.Avancar();
    p.Avancar();
    EXPECT_EQ(s.progresso()->value(), 2);
    EXPECT_EQ(s.lblinf()->text(), QStringLiteral("Verificando colunas..."));
    // The two steps above took the value from 0 to 2. Here the bar starts at its maximum of 100,
    // and one more step must leave it there.
    p.Barra(0, 100, 100);
    p.Avancar();
    EXPECT_EQ(s.progresso()->value(), 100);
    p.Ocultar();
    // The window was never shown, so isVisible() would be false in any case; isHidden() tells that
    // the bar itself was hidden.
    EXPECT_TRUE(s.progresso()->isHidden());
}

TEST(Splash, LogoDoParceiro)
{
    Banco b(QStringLiteral("logo"), true);
    QTemporaryDir dir;
    const QString proprio = dir.filePath(QStringLiteral("proprio.png"));
    const QString outro = dir.filePath(QStringLiteral("outro.png"));
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(proprio));
    ASSERT_TRUE(img.save(outro));
    struct Caso {
        const char* nome;
        QString logoEstacao1;
        QString logoEstacao2;
        QString esperado;
    };
    const Caso casos[] = {
        {"nenhum", QString(), QString(), QString()},
        {"arquivo_ausente", dir.filePath(QStringLiteral("nao_ha.png")), QString(), QString()},
        {"o_da_estacao", QStringLiteral(" ") + proprio + QStringLiteral(" "), QString(), proprio},
        // The first row that names a logo replaces this station's own.
        {"o_primeiro", QString(), outro, outro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so the rows of the previous case have to go before this
        // one's are written.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota"), b.db);
        // Written before station 1's row, which makes it the first row in "o_primeiro". When the
        // case gives station 2 no logo, station 1's row is the only one.
        if (!c.logoEstacao2.isEmpty())
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, parceiro_logo) VALUES (2, 1, :p)"),
                                {{QStringLiteral(":p"), c.logoEstacao2}}, b.db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, parceiro_logo) VALUES (1, 1, :p)"),
                            {{QStringLiteral(":p"), c.logoEstacao1.isEmpty() ? QVariant() : QVariant(c.logoEstacao1)}}, b.db);
        TFrmSplash s(b.db, QStringLiteral("1"));
        EXPECT_EQ(s.ArquivoLogo(), c.esperado);
    }
}

TEST(InicializacaoEsquema, BancoEmDiaAbreAJanela)
{
    Banco b(QStringLiteral("em_dia"), true);
    Partida p;
    p.executar(b);
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(p.janelaPrincipal);
    EXPECT_TRUE(p.reinicio.chamadas.isEmpty());
    EXPECT_EQ(p.caixas.count(), 0);
    EXPECT_TRUE(p.splashVisto);
}

TEST(InicializacaoEsquema, MigraEReiniciaComOsMesmosArgumentos)
{
    Banco b(QStringLiteral("migra"), false);
    Partida p;
    p.executar(b);
    EXPECT_FALSE(p.janelaPrincipal);
    // An ASSERT, because the next line reads element 0 of the list.
    ASSERT_EQ(p.reinicio.chamadas.size(), 1);
    EXPECT_EQ(p.reinicio.chamadas[0], b.argumentos());
    EXPECT_EQ(p.caixas.count(), 0);
    // The label is the one noted just before the splash was released, so it shows how far the
    // progress texts had come.
    EXPECT_TRUE(p.rotuloFinal.startsWith(QStringLiteral("Verificando colunas...")));
    // Asks the database itself, through a new Migracao, whether anything is still behind.
    Migracao m(defs(), b.db, QStringLiteral("1"));
    EXPECT_FALSE(m.Verificar().atrasado);
    // The next start finds the schema current and opens.
    Partida depois;
    depois.executar(b);
    EXPECT_TRUE(depois.janelaPrincipal);
    EXPECT_TRUE(depois.reinicio.chamadas.isEmpty());
}

TEST(InicializacaoEsquema, FalhaMostraAMensagemENaoReinicia)
{
    Banco b(QStringLiteral("falha"), false);
    // The second pass meets the database as the first failure left it, and has to end in the same
    // message and again without a restart.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        SCOPED_TRACE(tentativa);
        FalhaApos falha(3);
        Partida p;
        p.executar(b, &falha);
        EXPECT_FALSE(p.janelaPrincipal);
        EXPECT_TRUE(p.reinicio.chamadas.isEmpty());
        ASSERT_EQ(p.caixas.count(), 1);
        EXPECT_EQ(p.caixas.last().kind, platform::MessageKind::Error);
        EXPECT_EQ(p.caixas.last().text,
                  QStringLiteral("Ocorreu um erro no momento de atualizar a estrutura de dados, se o erro persistir entre em "
                                 "contato com o suporte.\rErro: falha simulada"));
    }
    // Without the failure the next start completes the run.
    Partida p;
    p.executar(b);
    EXPECT_EQ(p.reinicio.chamadas.size(), 1);
    EXPECT_EQ(p.caixas.count(), 0);
}

// The failure is told to the interlocutor the start-up was given, as an error, and no box is raised.
TEST(InicializacaoEsquema, FalhaDitaAQuemAPartidaDeu)
{
    Banco b(QStringLiteral("falha_roteiro"), false);
    FalhaApos falha(3);
    platform::InterlocutorRoteiro quem;
    Partida p;
    // Has to be set before executar, which reads it while filling the options.
    p.quem = &quem;
    p.executar(b, &falha);
    EXPECT_FALSE(p.janelaPrincipal);
    EXPECT_TRUE(p.reinicio.chamadas.isEmpty());
    EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Erro),
              std::vector<QString>{QStringLiteral("Ocorreu um erro no momento de atualizar a estrutura de dados, se o erro "
                                                  "persistir entre em contato com o suporte.\rErro: falha simulada")});
    // With the comparison above, this shows that the error was the one thing said, with no message
    // of another kind beside it.
    EXPECT_EQ(quem.falas().size(), 1u);
    EXPECT_EQ(p.caixas.count(), 0);
}

// A key the database lost over rows that break it: the program opens, and tells it (naming the
// rows) once the schema's lock is free, at every start until the rows are corrected.
TEST(InicializacaoEsquema, ChaveQueAsLinhasImpedemDitaEAJanelaAbre)
{
    Banco b(QStringLiteral("chave_impedida"), true);
    // CASCADE also drops the foreign keys that depend on this one. With the key gone, two rows can
    // share codigo 1, which is what the warning below reports: 2 linhas com codigo = 1.
    b.sql(QStringLiteral("ALTER TABLE produtos DROP CONSTRAINT produtos_pkey CASCADE; "
                         "INSERT INTO produtos (codigo, nome) VALUES (1, 'PRIMEIRO'), (1, 'SEGUNDO')"));
    for (int inicio = 0; inicio < 2; ++inicio) {
        SCOPED_TRACE(inicio);
        Partida p;
        p.executar(b);
        EXPECT_EQ(p.status, 0);
        EXPECT_TRUE(p.janelaPrincipal);
        // A key that cannot be rebuilt must not count as a migration done, or the program would
        // restart at each start and never open.
        EXPECT_TRUE(p.reinicio.chamadas.isEmpty());
        ASSERT_EQ(p.caixas.count(), 1);
        EXPECT_EQ(p.caixas.last().kind, platform::MessageKind::Warning);
        EXPECT_EQ(p.caixas.last().text,
                  QStringLiteral("A chave primária de produtos (codigo) não pôde ser refeita: 2 linhas com codigo = 1. "
                                 "Corrija essas linhas para que ela seja refeita."));
    }
}
