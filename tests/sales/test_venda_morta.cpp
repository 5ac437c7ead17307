// qvr-venda killed (SIGKILL) while it posts: paused at each named step inside the transaction the
// sale stays whole in the station's work tables and nothing of it is written; paused just after
// the commit the sale is posted whole and the work tables are empty.
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"
#include "support/venda/processo_venda.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

QSqlDatabase bancoDaMorta() { return QSqlDatabase::database(QStringLiteral("morta")); }
QString textoDaMorta(const QString& sql) { return ValorSQL(sql, {}, bancoDaMorta()).toString(); }
int contarNaMorta(const QString& sql) { return ValorSQL(sql, {}, bancoDaMorta()).toInt(); }

class VendaMorta : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("morta")); }
    void SetUp() override
    {
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM receber; DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM produtos_estoque; "
                       "DELETE FROM produtos; DELETE FROM caixa; "
                       "INSERT INTO produtos (codigo, nome, un, estoque, preco_vista, ativo) VALUES (101, 'CAFE', "
                       "'UN', 100, 4.50, true), (102, 'ACUCAR', 'KG', 50, 4.00, true);"
                       "INSERT INTO configuracao_cfop (codigo, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES (1, "
                       "'102', '99', '49', '49') ON CONFLICT DO NOTHING;"
                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, CURRENT_DATE, 'N', 1, 1)"),
                   bancoDaMorta());
        if (funcoes::TabelaExisteZeosPG(QStringLiteral("TmpVendas1_1"), bancoDaMorta()))
            ExecuteSQL(QStringLiteral("DELETE FROM tmpvendas1_1; DELETE FROM tmpvendas2_1"), bancoDaMorta());
    }

    // Starts qvr-venda on the test database with the extra arguments.
    void Iniciar(QProcess& proc, const QStringList& extra)
    {
        qvrtest::IniciarQvrVenda(proc, pasta_.path(), temporaria_.path(), extra);
    }

    // Runs qvr-venda to its end: its output, both streams.
    QString Rodar(const QStringList& extra)
    {
        QProcess proc;
        Iniciar(proc, extra);
        proc.waitForFinished(60000);
        return QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
    }

    // Starts qvr-venda pausing at the step, kills it there; false when it never got there.
    bool MatarEm(const QString& passo, QString* saida, const QStringList& extra = {})
    {
        QProcess proc;
        Iniciar(proc, QStringList{QStringLiteral("--itens"), QStringLiteral("101x2,102x1.5"), QStringLiteral("--pausar-em"),
                                  passo, QStringLiteral("--segundos"), QStringLiteral("120")} +
                          extra);
        QElapsedTimer relogio;
        relogio.start();
        while (!saida->contains(QLatin1String("Pausa de")) && relogio.elapsed() < 60000 &&
               proc.state() != QProcess::NotRunning) {
            proc.waitForReadyRead(200);
            *saida += QString::fromUtf8(proc.readAllStandardOutput());
        }
        const bool pausou = saida->contains(QLatin1String("Pausa de"));
        if (proc.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
        proc.waitForFinished(10000);
        *saida += QString::fromUtf8(proc.readAllStandardError());
        // The server ends the dead program's session: its transaction and the station's hold go.
        qvrtest::EsperarSessaoEncerrada(bancoDaMorta());
        return pausou;
    }

    QStringList Arquivos(const QTemporaryDir& d, const QString& filtro)
    {
        return QDir(d.path()).entryList({filtro}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir pasta_;
    QTemporaryDir temporaria_;
};

TEST_F(VendaMorta, MortaEmCadaPasso)
{
    for (const char* passo : {"itens", "recebimentos", "origens", "commit", "lancada"}) {
        SCOPED_TRACE(passo);
        SetUp();
        QString saida;
        ASSERT_TRUE(MatarEm(QString::fromLatin1(passo), &saida)) << saida.toStdString();
        const bool lancada = std::string(passo) == "lancada";
        const QString estoque = textoDaMorta(
            QStringLiteral("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) FROM produtos"));
        if (lancada) {
            EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'")), 1);
            EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas2")), 2);
            EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM receber")), 1);
            EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM produtos_estoque")), 2);
            EXPECT_EQ(estoque, QStringLiteral("101:98.00 102:48.50"));
            EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT (SELECT COUNT(*) FROM tmpvendas1_1) + (SELECT COUNT(*) FROM "
                                            "tmpvendas2_1)")),
                      0);
        } else {
            EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas1")) +
                          contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas2")) +
                          contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM receber")) +
                          contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM produtos_estoque")),
                      0);
            EXPECT_EQ(estoque, QStringLiteral("101:100.00 102:50.00"));
            EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT total || ':' || (SELECT string_agg(codigo_produto || 'x' || qtd, ',' "
                                           "ORDER BY num_item) FROM tmpvendas2_1) FROM tmpvendas1_1")),
                      QStringLiteral("15.00:101x2.0000000,102x1.5000000"));
        }
    }
}

// Killed just after its commit, the program printed nothing: its next run says the sale was
// posted, with its number, once; killed before, the next run says it was not.
TEST_F(VendaMorta, ProximaExecucaoDizOQueAUltimaLancou)
{
    QString saida;
    ASSERT_TRUE(MatarEm(QStringLiteral("lancada"), &saida)) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("lançada"))) << saida.toStdString();
    const QString numero = textoDaMorta(QStringLiteral("SELECT numero FROM vendas1"));
    const QString protocolo = textoDaMorta(QStringLiteral("SELECT numero_protocolo FROM vendas1"));
    const QString aviso = QStringLiteral("A última venda desta estação foi lançada: venda nº %1 (protocolo %2).")
                              .arg(numero, protocolo);
    const QStringList itens{QStringLiteral("--itens"), QStringLiteral("101x1")};
    const QString depois = Rodar(itens);
    EXPECT_TRUE(depois.contains(aviso)) << depois.toStdString();
    EXPECT_TRUE(depois.contains(QStringLiteral("Venda nº"))) << depois.toStdString();
    // Said once: the run that showed its own outcome leaves nothing to say.
    EXPECT_FALSE(Rodar(itens).contains(QStringLiteral("A última venda"))) << depois.toStdString();

    saida.clear();
    ASSERT_TRUE(MatarEm(QStringLiteral("commit"), &saida)) << saida.toStdString();
    const QString naoLancada = Rodar(itens);
    EXPECT_TRUE(naoLancada.contains(QStringLiteral("não foi lançada"))) << naoLancada.toStdString();
}

// The round trips are counted without a trace file: a killed program leaves none in the temporary
// folder. A trace asked for lives in the data folder, the owner's only, and goes on a normal end.
TEST_F(VendaMorta, RastroSoQuandoPedidoENaPastaDeDados)
{
    QString saida;
    ASSERT_TRUE(MatarEm(QStringLiteral("itens"), &saida)) << saida.toStdString();
    EXPECT_EQ(Arquivos(temporaria_, QStringLiteral("*")), QStringList());
    EXPECT_EQ(Arquivos(pasta_, QStringLiteral("*rastro*")), QStringList());
    const QString normal = Rodar({QStringLiteral("--itens"), QStringLiteral("101x1")});
    EXPECT_TRUE(normal.contains(QRegularExpression(QStringLiteral("[1-9][0-9]* viagens ao servidor")))) << normal.toStdString();

    saida.clear();
    ASSERT_TRUE(MatarEm(QStringLiteral("itens"), &saida, {QStringLiteral("--rastrear")})) << saida.toStdString();
    EXPECT_EQ(Arquivos(temporaria_, QStringLiteral("*")), QStringList());
    const QStringList rastros = Arquivos(pasta_, QStringLiteral("*rastro*"));
    ASSERT_EQ(rastros.size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pasta_.filePath(rastros[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile::remove(pasta_.filePath(rastros[0]));

    const QString rastreada = Rodar({QStringLiteral("--itens"), QStringLiteral("101x1"), QStringLiteral("--rastrear")});
    EXPECT_TRUE(rastreada.contains(QStringLiteral("Venda nº"))) << rastreada.toStdString();
    EXPECT_EQ(Arquivos(pasta_, QStringLiteral("*rastro*")), QStringList());
    EXPECT_EQ(Arquivos(temporaria_, QStringLiteral("*")), QStringList());
}

// The program holds the database password (and a certificate's): while it runs it leaves no core
// file behind.
TEST_F(VendaMorta, SemArquivoCoreEnquantoGuardaSenhas)
{
    QProcess proc;
    Iniciar(proc, QStringList{QStringLiteral("--itens"), QStringLiteral("101x1"), QStringLiteral("--pausar-em"), QStringLiteral("itens"),
                              QStringLiteral("--segundos"), QStringLiteral("120")});
    QString saida;
    QElapsedTimer relogio;
    relogio.start();
    while (!saida.contains(QLatin1String("Pausa de")) && relogio.elapsed() < 60000 && proc.state() != QProcess::NotRunning) {
        proc.waitForReadyRead(200);
        saida += QString::fromUtf8(proc.readAllStandardOutput());
    }
    ASSERT_TRUE(saida.contains(QLatin1String("Pausa de"))) << saida.toStdString();
    QFile limites(QStringLiteral("/proc/%1/limits").arg(proc.processId()));
    ASSERT_TRUE(limites.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(limites.readAll());
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Max core file size\\s+0\\s+0\\s")))) << texto.toStdString();
    ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
    proc.waitForFinished(10000);
    qvrtest::EsperarSessaoEncerrada(bancoDaMorta());
}

// A discount that is no amount is refused with a message, and nothing is posted.
// The server ends the tool's session under it (the server recovering, or gone mid-way) before the
// sale is posted: the tool says in Portuguese that the database failed and nothing was written, and
// ends with the database's status, never the runtime's abort.
TEST_F(VendaMorta, BancoQueCaiAntesDoLancamentoNadaGrava)
{
    QProcess proc;
    Iniciar(proc, QStringList{QStringLiteral("--itens"), QStringLiteral("101x1")} + qvrtest::UsuarioQvrVenda());
    ASSERT_TRUE(qvrtest::DerrubarSessaoDaFerramenta(bancoDaMorta(), proc.processId()))
        << proc.readAllStandardError().toStdString();
    proc.write(qvrtest::SenhaQvrVenda());
    proc.closeWriteChannel();
    ASSERT_TRUE(proc.waitForFinished(60000));
    const QString saida = QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(proc.exitCode(), 1) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("qvr-venda: o banco de dados falhou ("))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("; nada foi gravado."))) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("terminate called"))) << saida.toStdString();
    EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 0);
}

TEST_F(VendaMorta, DescontoQueNaoEValorRecusado)
{
    for (const char* desconto : {"abc", "1e9", "NaN", "", "-1"}) {
        const QString saida =
            Rodar({QStringLiteral("--itens"), QStringLiteral("101x1"), QStringLiteral("--desconto"), QString::fromLatin1(desconto)});
        EXPECT_TRUE(saida.contains(QStringLiteral("Desconto inválido: \"%1\"").arg(QString::fromLatin1(desconto))))
            << desconto << ": " << saida.toStdString();
        EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 0) << desconto;
    }
    // within the station's allowed share (20%) it is taken; above it, as at the sale screen, it needs a
    // manager, which the tool's privileged user is
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1; INSERT INTO parametros_venda (estacao, "
                              "total_desconto_permitido) VALUES (1, 20)"),
               bancoDaMorta());
    EXPECT_TRUE(Rodar({QStringLiteral("--itens"), QStringLiteral("101x2"), QStringLiteral("--desconto"), QStringLiteral("1,50")})
                    .contains(QStringLiteral("Venda nº")));
    EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT desconto::numeric(14,2) || '|' || total::numeric(14,2) FROM vendas1")),
              QStringLiteral("1.50|7.50"));
    const QString acima =
        Rodar({QStringLiteral("--itens"), QStringLiteral("101x2"), QStringLiteral("--desconto"), QStringLiteral("2,00")});
    EXPECT_TRUE(acima.contains(QStringLiteral("Venda nº"))) << acima.toStdString();
    EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE desconto = 2")), 1);
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1"), bancoDaMorta());
}

// The reversal through the tool is the window's: without a user, with a wrong password or without
// the maintenance window's right it is refused with the window's message; where the station asks
// for the manager's password a user who is no manager is refused too, and a manager reverses it,
// the release in the manager log.
TEST_F(VendaMorta, EstornoPelaFerramentaSoComUsuarioEGerente)
{
    const auto usuario = [&](const QString& login, const QStringList& direitos) {
        return qvrtest::UsuarioDeTeste(bancoDaMorta(), login, QStringLiteral("senha-") + login, false, direitos);
    };
    const int caixa = usuario(QStringLiteral("caixa1"), {QStringLiteral("ManutenoDeVendas1")});
    const int gerente = usuario(QStringLiteral("gerente1"), {QStringLiteral("ManutenoDeVendas1")});
    usuario(QStringLiteral("estoquista1"), {});
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), bancoDaMorta());
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM vendedores WHERE codigo IN (91, 92); "
                                              "INSERT INTO vendedores (codigo, nome, gerente, ucuserid) VALUES (91, 'CAIXA', 'N', "
                                              "%1), (92, 'GERENTE', 'S', %2)")
                                   .arg(caixa)
                                   .arg(gerente),
                               bancoDaMorta());
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1; "
                              "INSERT INTO parametros_venda (estacao, pedir_senha_estorno) VALUES (1, 'S')"),
               bancoDaMorta());
    const auto rodarComo = [&](const QStringList& args, const QStringList& usuario, const QByteArray& senha) {
        QProcess proc;
        Iniciar(proc, args + usuario);
        proc.write(senha);
        proc.closeWriteChannel();
        proc.waitForFinished(60000);
        return QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
    };
    // posting is the sale screen's: a user without its right posts nothing
    const QString semDireito = rodarComo({QStringLiteral("--itens"), QStringLiteral("101x1")},
                                         {QStringLiteral("--usuario"), QStringLiteral("gerente1")}, "senha-gerente1\n");
    EXPECT_TRUE(semDireito.contains(QStringLiteral("Usuário sem permissão para acessar esta opção."))) << semDireito.toStdString();
    EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 0);
    ASSERT_TRUE(Rodar({QStringLiteral("--itens"), QStringLiteral("101x1")}).contains(QStringLiteral("Venda nº")));
    const QString numero = textoDaMorta(QStringLiteral("SELECT numero FROM vendas1"));
    const auto estornar = [&](const QStringList& usuario, const QByteArray& senha) {
        return rodarComo({QStringLiteral("--estornar"), numero}, usuario, senha);
    };
    const struct {
        QStringList usuario;
        QByteArray senha;
        const char* mensagem;
    } recusas[] = {
        {{QStringLiteral("--sem-usuario")}, "", "Usuário sem permissão para acessar esta opção."},
        {{QStringLiteral("--usuario"), QStringLiteral("gerente1")}, "errada\n", "Senha ou Usuário inválido !"},
        {{QStringLiteral("--usuario"), QStringLiteral("estoquista1")}, "senha-estoquista1\n", "Usuário sem permissão para acessar esta opção."},
        {{QStringLiteral("--usuario"), QStringLiteral("caixa1")}, "senha-caixa1\n", "Usuário não tem permissão para continuar!"},
    };
    for (const auto& r : recusas) {
        const QString saida = estornar(r.usuario, r.senha);
        EXPECT_TRUE(saida.contains(QString::fromUtf8(r.mensagem))) << r.mensagem << ": " << saida.toStdString();
        EXPECT_FALSE(saida.contains(QStringLiteral("estornada com sucesso"))) << saida.toStdString();
        EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT lancado FROM vendas1")), QStringLiteral("S"));
        EXPECT_EQ(contarNaMorta(QStringLiteral("SELECT COUNT(*) FROM logs_gerente")), 0);
    }
    const QString saida = estornar({QStringLiteral("--usuario"), QStringLiteral("gerente1")}, "senha-gerente1\n");
    EXPECT_TRUE(saida.contains(QStringLiteral("estornada com sucesso!"))) << saida.toStdString();
    EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT lancado FROM vendas1")), QStringLiteral("N"));
    EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT usuario || '|' || gerente || '|' || acao FROM logs_gerente")),
              QStringLiteral("%1-gerente1|gerente1|Botão Estornar").arg(gerente));
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), bancoDaMorta());
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1; "
                              "DELETE FROM vendedores WHERE codigo IN (91, 92)"),
               bancoDaMorta());
}

// The tool's reversal as a table: the sale's reversal box {off, on} × the user {cashier, manager};
// with the box on a cashier names the releasing manager with --gerente (the password on the next
// line of standard input, or in QVR_SENHA_GERENTE): a wrong password or a user who is no manager
// reverses nothing and logs nothing; a release is logged naming the cashier and the manager.
TEST_F(VendaMorta, EstornoPelaFerramentaCaixaMarcadaPorUsuarioEGerente)
{
    const int caixa = qvrtest::UsuarioDeTeste(bancoDaMorta(), QStringLiteral("caixa2"), QStringLiteral("senha-caixa2"), false,
                                              {QStringLiteral("ManutenoDeVendas1"), QStringLiteral("InclusoDeVendas1")});
    const int gerente = qvrtest::UsuarioDeTeste(bancoDaMorta(), QStringLiteral("gerente2"), QStringLiteral("senha-gerente2"),
                                                false, {QStringLiteral("ManutenoDeVendas1")});
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM vendedores WHERE codigo IN (93, 94); "
                                              "INSERT INTO vendedores (codigo, nome, gerente, ucuserid) VALUES (93, 'CAIXA2', 'N', "
                                              "%1), (94, 'GERENTE2', 'S', %2)")
                                   .arg(caixa)
                                   .arg(gerente),
                               bancoDaMorta());
    struct Caso {
        bool caixaMarcada;
        const char* usuario;
        QStringList gerente;    // the --gerente switch, if any
        QByteArray entrada;     // standard input: the user's password, then the manager's
        const char* ambiente;   // QVR_SENHA_GERENTE, if set
        bool estornada;
        const char* registro;   // the manager log's row: user|manager|action ("" none)
    };
    const QString rotuloCaixa = QStringLiteral("%1-caixa2|gerente2|Botão Estornar").arg(caixa);
    const QString rotuloGerente = QStringLiteral("%1-gerente2|gerente2|Botão Estornar").arg(gerente);
    const QStringList comGerente{QStringLiteral("--gerente"), QStringLiteral("gerente2")};
    const QStringList comCaixa{QStringLiteral("--gerente"), QStringLiteral("caixa2")};
    const Caso casos[] = {
        {false, "caixa2", {}, "senha-caixa2\n", nullptr, true, ""},
        {false, "gerente2", {}, "senha-gerente2\n", nullptr, true, ""},
        {true, "caixa2", {}, "senha-caixa2\n", nullptr, false, ""},
        {true, "caixa2", comGerente, "senha-caixa2\nerrada\n", nullptr, false, ""},
        {true, "caixa2", comCaixa, "senha-caixa2\nsenha-caixa2\n", nullptr, false, ""},
        {true, "caixa2", comGerente, "senha-caixa2\nsenha-gerente2\n", nullptr, true, "caixa"},
        {true, "caixa2", comGerente, "senha-caixa2\n", "senha-gerente2", true, "caixa"},
        {true, "gerente2", {}, "senha-gerente2\n", nullptr, true, "gerente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "caixa marcada " << c.caixaMarcada << ", " << c.usuario << " "
                                        << c.gerente.join(u' ').toStdString() << " " << c.entrada.constData());
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), bancoDaMorta());
        ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1; "
                                  "INSERT INTO parametros_venda (estacao, pedir_senha_estorno) VALUES (1, '%1')")
                       .arg(c.caixaMarcada ? QStringLiteral("S") : QStringLiteral("N")),
                   bancoDaMorta());
        ExecuteSQL(QStringLiteral("DELETE FROM receber; DELETE FROM vendas2; DELETE FROM vendas1"), bancoDaMorta());
        ASSERT_TRUE(Rodar({QStringLiteral("--itens"), QStringLiteral("101x1")}).contains(QStringLiteral("Venda nº")));
        const QString numero = textoDaMorta(QStringLiteral("SELECT numero FROM vendas1"));
        QProcess proc;
        QProcessEnvironment amb;
        if (c.ambiente) amb.insert(QStringLiteral("QVR_SENHA_GERENTE"), QLatin1String(c.ambiente));
        qvrtest::IniciarQvrVenda(proc, pasta_.path(), temporaria_.path(),
                                 QStringList{QStringLiteral("--estornar"), numero, QStringLiteral("--usuario"),
                                             QLatin1String(c.usuario)} +
                                     c.gerente,
                                 amb);
        proc.write(c.entrada);
        proc.closeWriteChannel();
        proc.waitForFinished(60000);
        const QString saida = QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
        EXPECT_EQ(saida.contains(QStringLiteral("estornada com sucesso!")), c.estornada) << saida.toStdString();
        EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT lancado FROM vendas1")), c.estornada ? QStringLiteral("N") : QStringLiteral("S"));
        const QString registro = QLatin1String(c.registro) == QLatin1String("caixa")     ? rotuloCaixa
                                 : QLatin1String(c.registro) == QLatin1String("gerente") ? rotuloGerente
                                                                                        : QString();
        EXPECT_EQ(textoDaMorta(QStringLiteral("SELECT string_agg(usuario || '|' || gerente || '|' || acao, ',') FROM logs_gerente")),
                  registro);
    }
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), bancoDaMorta());
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1; "
                              "DELETE FROM vendedores WHERE codigo IN (93, 94)"),
               bancoDaMorta());
}

}  // namespace
