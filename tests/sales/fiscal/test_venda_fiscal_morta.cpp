// qvr-venda --np S on the station's fiscal configuration and the SAT simulator, killed (SIGKILL)
// around the device's answer and around the commit: the next run settles what the dead one left,
// and every sale ends with one coupon of its own (the simulator's journal counts them).
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

QSqlDatabase banco() { return QSqlDatabase::database(QStringLiteral("fiscal_morta")); }
QString texto(const QString& sql) { return ValorSQL(sql, {}, banco()).toString(); }
int contar(const QString& sql) { return ValorSQL(sql, {}, banco()).toInt(); }

const QByteArray kCodigoAtivacao = QByteArrayLiteral("codigo-da-loja-77");

class VendaFiscalMorta : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("fiscal_morta")); }
    void SetUp() override
    {
        const QString biblioteca = qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/satsim/libsatsim_completo.so");
        ASSERT_TRUE(QFile::exists(biblioteca)) << biblioteca.toStdString();
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM nfce_documentos; DELETE FROM receber; DELETE FROM vendas2; DELETE FROM vendas1; "
                       "DELETE FROM produtos_estoque; DELETE FROM produtos; DELETE FROM ncm; DELETE FROM caixa; "
                       "DELETE FROM parametros_nota; "
                       "INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES (1, "
                       "5102, '102', '99', '49', '49') ON CONFLICT DO NOTHING;"
                       "INSERT INTO ncm (ncm, aliq_nac, paliq_est, paliq_mun) VALUES ('22030000', 13.45, 18, 0);"
                       "INSERT INTO produtos (codigo, nome, un, estoque, preco_vista, ativo, ncm, "
                       "codigo_perfil_fiscal_sat) VALUES (101, 'CAFE', 'UN', 100, 4.50, true, '22030000', 1), (102, "
                       "'ACUCAR', 'KG', 50, 4.00, true, '22030000', 1);"
                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, CURRENT_DATE, 'N', 1, 1)"),
                   banco());
        ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, "
                                  "emitente_razaosocial, emitente_nomefantasia, emitente_uf, geral_regimecrt, "
                                  "utilizar_sat, sat_modelo, sat_dll, sat_codigo_ativacao, sat_assinaturasw, "
                                  "sat_versao) VALUES (1, 1, '61.585.865/0001-51', '111111111111', 'EMPRESA TESTE "
                                  "LTDA', 'LOJA TESTE', 'SP', '0', 'S', 'satDinamico_cdecl', :dll, :codigo, "
                                  "'SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT', '0,07')"),
                   {{":dll", biblioteca}, {":codigo", QString::fromLatin1(kCodigoAtivacao)}}, banco());
        if (funcoes::TabelaExisteZeosPG(QStringLiteral("TmpVendas1_1"), banco()))
            ExecuteSQL(QStringLiteral("DELETE FROM tmpvendas1_1; DELETE FROM tmpvendas2_1"), banco());
        // the device, activated with the station's code
        QJsonObject e;
        e[QStringLiteral("codigoHash")] =
            QString::fromLatin1(QCryptographicHash::hash(kCodigoAtivacao, QCryptographicHash::Sha256).toHex());
        e[QStringLiteral("serie")] = 900004019;
        e[QStringLiteral("ultimoNCFe")] = 0;
        e[QStringLiteral("errosCodigo")] = 0;
        QFile f(sim_.filePath(QStringLiteral("estado.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(e).toJson());
    }
    void TearDown() override { QFile(sim_.filePath(QStringLiteral("liberar"))).open(QIODevice::WriteOnly); }

    void Knobs(const QJsonObject& k)
    {
        QFile f(sim_.filePath(QStringLiteral("knobs.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(k).toJson());
        QFile::remove(sim_.filePath(QStringLiteral("liberar")));
    }
    int Chamadas(const QString& funcao)
    {
        QFile f(sim_.filePath(QStringLiteral("chamadas.log")));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (l.section(QLatin1Char(';'), 0, 0) == funcao) ++n;
        return n;
    }
    int Registros()
    {
        QFile f(sim_.filePath(QStringLiteral("estado.json")));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("registros")).toInt();
    }

    void Iniciar(QProcess& proc, const QStringList& extra)
    {
        const qvrtest::DbParams& p = qvrtest::testDb();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ESTACAO"), QStringLiteral("1"));
        env.insert(QStringLiteral("QVR_DATA_DIR"), pasta_.path());
        env.insert(QStringLiteral("QVR_SETTINGS_DIR"), pasta_.path());
        env.insert(QStringLiteral("QVR_SATSIM_DIR"), sim_.path());
        env.insert(QStringLiteral("TMPDIR"), temporaria_.path());
        env.insert(QStringLiteral("PGPASSWORD"), p.password);
        proc.setProcessEnvironment(env);
        proc.start(qEnvironmentVariable("QVR_VENDA"),
                   QStringList{QStringLiteral("-ip"), p.host, QStringLiteral("-pt"), QString::number(p.port),
                               QStringLiteral("-ub"), p.user, QStringLiteral("-bd"), p.database,
                               QStringLiteral("--itens"), QStringLiteral("101x2,102x1.5"), QStringLiteral("--np"),
                               QStringLiteral("S")} +
                       extra);
    }
    QString Rodar(const QStringList& extra = {})
    {
        QProcess proc;
        Iniciar(proc, extra);
        proc.waitForFinished(120000);
        return QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
    }
    // Runs until `marca` shows in its output or `pronto` holds, then kills it.
    QString MatarQuando(const QString& marca, int ms, const QStringList& extra = {},
                        const std::function<bool()>& pronto = {})
    {
        QProcess proc;
        Iniciar(proc, extra);
        QString saida;
        QElapsedTimer relogio;
        relogio.start();
        while ((marca.isEmpty() || !saida.contains(marca)) && !(pronto && pronto()) && relogio.elapsed() < ms &&
               proc.state() != QProcess::NotRunning) {
            proc.waitForReadyRead(200);
            saida += QString::fromUtf8(proc.readAllStandardOutput());
        }
        if (proc.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
        proc.waitForFinished(10000);
        saida += QString::fromUtf8(proc.readAllStandardError());
        // The server ends the dead program's session: its transaction and the station's hold go.
        const QString travas = QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                                              "(SELECT oid FROM pg_database WHERE datname = current_database())");
        for (int i = 0; i < 100 && contar(travas) > 0; ++i)
            QThread::msleep(100);
        return saida;
    }
    QString Situacoes()
    {
        return texto(QStringLiteral("SELECT string_agg(situacao, ' ' ORDER BY id) FROM nfce_documentos WHERE modelo = 59"));
    }

    QTemporaryDir pasta_, temporaria_, sim_;
};

TEST_F(VendaFiscalMorta, LancadaMortaNoCommitOuNaRespostaDoSAT)
{
    // an ordinary run: the sale and its coupon
    const QString a = Rodar();
    ASSERT_TRUE(a.contains(QStringLiteral("lançada"))) << a.toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT np || lancado || numero_cfe FROM vendas1")), QStringLiteral("SS1"));
    EXPECT_EQ(Situacoes(), QStringLiteral("FECHADO"));

    // killed at the commit: nothing posted, the coupon journalled; the next run cancels it first
    const QString b = MatarQuando(QStringLiteral("Pausa de"), 60000,
                                  {QStringLiteral("--pausar-em"), QStringLiteral("commit"), QStringLiteral("--segundos"),
                                   QStringLiteral("120")});
    ASSERT_TRUE(b.contains(QStringLiteral("Pausa de"))) << b.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 1);
    EXPECT_EQ(Situacoes(), QStringLiteral("FECHADO AUTORIZADO"));
    const QString c = Rodar();
    ASSERT_TRUE(c.contains(QStringLiteral("lançada"))) << c.toStdString();
    EXPECT_EQ(Situacoes(), QStringLiteral("FECHADO CANCELADO FECHADO"));
    EXPECT_EQ(Chamadas(QStringLiteral("CancelarUltimaVenda")), 1);

    // killed while the device holds its answer: the next run is handed the coupon the device
    // registered for the same sale, never a second one
    QJsonObject k;
    k[QStringLiteral("depois_de_registrar")] = QStringLiteral("travar");
    Knobs(k);
    const int antes = Registros();
    MatarQuando(QString(), 60000, {}, [&] { return Registros() > antes; });
    EXPECT_EQ(Registros(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 2);
    Knobs({});
    QFile(sim_.filePath(QStringLiteral("liberar"))).open(QIODevice::WriteOnly);
    const QString d = Rodar();
    ASSERT_TRUE(d.contains(QStringLiteral("lançada"))) << d.toStdString();
    EXPECT_EQ(Registros(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT chave_cfe) FROM vendas1")), 3);
}

}  // namespace
