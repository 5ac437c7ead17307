// qvr-venda --np S on the station's fiscal configuration and the SAT simulator, killed (SIGKILL)
// around the device's answer and around the commit: the next run settles what the dead one left,
// and every sale ends with one coupon of its own (the simulator's journal counts them).
#include "../../fiscal/sat/sat_simulador.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/venda/processo_venda.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

QSqlDatabase banco() { return QSqlDatabase::database(QStringLiteral("fiscal_morta")); }
QString texto(const QString& sql) { return ValorSQL(sql, {}, banco()).toString(); }
int contar(const QString& sql) { return ValorSQL(sql, {}, banco()).toInt(); }

class VendaFiscalMorta : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("fiscal_morta")); }
    void SetUp() override
    {
        const QString biblioteca = satteste::Simulador();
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
                   {{":dll", biblioteca}, {":codigo", QString::fromLatin1(satteste::kCodigoAtivacao)}}, banco());
        if (funcoes::TabelaExisteZeosPG(QStringLiteral("TmpVendas1_1"), banco()))
            ExecuteSQL(QStringLiteral("DELETE FROM tmpvendas1_1; DELETE FROM tmpvendas2_1"), banco());
        // the device, activated with the station's code (stored in clear, as an earlier release did)
        sim_ = std::make_unique<satteste::AmbienteSimulador>();
    }
    void TearDown() override { sim_.reset(); }

    int Registros() { return sim_->estado().value(QStringLiteral("registros")).toInt(); }

    void Iniciar(QProcess& proc, const QStringList& extra)
    {
        QProcessEnvironment sat;
        sat.insert(QStringLiteral("QVR_SATSIM_DIR"), sim_->estadoDir());
        qvrtest::IniciarQvrVenda(proc, pasta_.path(), temporaria_.path(),
                                 QStringList{QStringLiteral("--itens"), QStringLiteral("101x2,102x1.5"),
                                             QStringLiteral("--np"), QStringLiteral("S")} +
                                     extra,
                                 sat);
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
        qvrtest::EsperarSessaoEncerrada(banco());
        return saida;
    }
    QString Situacoes()
    {
        return texto(QStringLiteral("SELECT string_agg(situacao, ' ' ORDER BY id) FROM nfce_documentos WHERE modelo = 59"));
    }

    QTemporaryDir pasta_, temporaria_;
    std::unique_ptr<satteste::AmbienteSimulador> sim_;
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
    EXPECT_EQ(sim_->contar(QStringLiteral("CancelarUltimaVenda")), 1);

    // killed while the device holds its answer: the next run is handed the coupon the device
    // registered for the same sale, never a second one
    QJsonObject k;
    k[QStringLiteral("depois_de_registrar")] = QStringLiteral("travar");
    sim_->knobs(k);
    const int antes = Registros();
    MatarQuando(QString(), 60000, {}, [&] { return Registros() > antes; });
    EXPECT_EQ(Registros(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 2);
    sim_->knobs({});
    sim_->liberar();
    const QString d = Rodar();
    ASSERT_TRUE(d.contains(QStringLiteral("lançada"))) << d.toStdString();
    EXPECT_EQ(Registros(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT chave_cfe) FROM vendas1")), 3);
}

}  // namespace
