// qvr-venda killed (SIGKILL) while it posts: paused at each named step inside the transaction the
// sale stays whole in the station's work tables and nothing of it is written; paused just after
// the commit the sale is posted whole and the work tables are empty.
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/venda/processo_venda.h"

#include <QDir>
#include <QElapsedTimer>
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

}  // namespace
