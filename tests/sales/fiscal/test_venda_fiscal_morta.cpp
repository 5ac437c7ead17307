// qvr-venda --np S on the station's fiscal configuration and the SAT simulator, killed (SIGKILL)
// around the device's answer and around the commit: the next run settles what the dead one left,
// and every sale ends with one coupon of its own (the simulator's journal counts them). The same
// with --np N against the loopback authority, killed while the authority holds its answer, with
// the program's database sessions ended during the hold, and with a durable server of its own
// crashed during the hold.
#include "../../fiscal/nfe/component/componente_fixture.h"
#include "../../fiscal/sat/sat_simulador.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/venda/cluster_duravel.h"
#include "support/venda/processo_venda.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

// The connection of the checks: the run's test database, or a test's own durable copy.
QString g_conexao = QStringLiteral("fiscal_morta");
QSqlDatabase bancoDaVenda() { return QSqlDatabase::database(g_conexao); }
QString textoDaVenda(const QString& sql) { return ValorSQL(sql, {}, bancoDaVenda()).toString(); }
int contarNaVenda(const QString& sql) { return ValorSQL(sql, {}, bancoDaVenda()).toInt(); }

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
                   bancoDaVenda());
        ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, "
                                  "emitente_razaosocial, emitente_nomefantasia, emitente_uf, geral_regimecrt, "
                                  "utilizar_sat, sat_modelo, sat_dll, sat_codigo_ativacao, sat_assinaturasw, "
                                  "sat_versao) VALUES (1, 1, '61.585.865/0001-51', '111111111111', 'EMPRESA TESTE "
                                  "LTDA', 'LOJA TESTE', 'SP', '0', 'S', 'satDinamico_cdecl', :dll, :codigo, "
                                  "'SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT', '0,07')"),
                   {{":dll", biblioteca}, {":codigo", QString::fromLatin1(satteste::kCodigoAtivacao)}}, bancoDaVenda());
        if (funcoes::TabelaExisteZeosPG(QStringLiteral("TmpVendas1_1"), bancoDaVenda()))
            ExecuteSQL(QStringLiteral("DELETE FROM tmpvendas1_1; DELETE FROM tmpvendas2_1"), bancoDaVenda());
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
                                 QStringList{QStringLiteral("--itens"), itens_, QStringLiteral("--np"), QStringLiteral("S")} +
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
        qvrtest::EsperarSessaoEncerrada(bancoDaVenda());
        return saida;
    }
    QString Situacoes()
    {
        return textoDaVenda(QStringLiteral("SELECT string_agg(situacao, ' ' ORDER BY id) FROM nfce_documentos WHERE modelo = 59"));
    }

    QTemporaryDir pasta_, temporaria_;
    std::unique_ptr<satteste::AmbienteSimulador> sim_;
    QString itens_ = QStringLiteral("101x2,102x1.5");
};

TEST_F(VendaFiscalMorta, LancadaMortaNoCommitOuNaRespostaDoSAT)
{
    // an ordinary run: the sale and its coupon
    const QString a = Rodar();
    ASSERT_TRUE(a.contains(QStringLiteral("lançada"))) << a.toStdString();
    EXPECT_EQ(textoDaVenda(QStringLiteral("SELECT np || lancado || numero_cfe FROM vendas1")), QStringLiteral("SS1"));
    EXPECT_EQ(Situacoes(), QStringLiteral("FECHADO"));

    // killed at the commit: nothing posted, the coupon journalled; the next run cancels it first
    const QString b = MatarQuando(QStringLiteral("Pausa de"), 60000,
                                  {QStringLiteral("--pausar-em"), QStringLiteral("commit"), QStringLiteral("--segundos"),
                                   QStringLiteral("120")});
    ASSERT_TRUE(b.contains(QStringLiteral("Pausa de"))) << b.toStdString();
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 1);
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
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 2);
    sim_->knobs({});
    sim_->liberar();
    const QString d = Rodar();
    ASSERT_TRUE(d.contains(QStringLiteral("lançada"))) << d.toStdString();
    EXPECT_EQ(Registros(), antes + 1);
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 3);
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(DISTINCT chave_cfe) FROM vendas1")), 3);
}

// Killed while the device holds its answer, and the next sale has other items: the operator is
// asked; No sends nothing (the device keeps the coupon for its sale); Yes cancels it on the device
// and the station sells on.
TEST_F(VendaFiscalMorta, CupomRetidoDeOutraVendaCanceladoDepoisDaPergunta)
{
    QJsonObject k;
    k[QStringLiteral("depois_de_registrar")] = QStringLiteral("travar");
    sim_->knobs(k);
    MatarQuando(QString(), 60000, {}, [&] { return Registros() > 0; });
    ASSERT_EQ(Registros(), 1);
    sim_->knobs({});
    sim_->liberar();
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 0);

    itens_ = QStringLiteral("101x1");
    const QString nao = Rodar();
    EXPECT_FALSE(nao.contains(QStringLiteral("Venda nº"))) << nao.toStdString();
    EXPECT_TRUE(nao.contains(QStringLiteral("Venda SAT não foi lançada"))) << nao.toStdString();
    EXPECT_TRUE(nao.contains(QStringLiteral("Cancelar esse cupom no SAT e emitir esta venda?"))) << nao.toStdString();
    EXPECT_EQ(Registros(), 1);
    EXPECT_EQ(sim_->contar(QStringLiteral("CancelarUltimaVenda")), 0);

    const QString sim = Rodar({QStringLiteral("--responder"), QStringLiteral("sim")});
    ASSERT_TRUE(sim.contains(QStringLiteral("lançada"))) << sim.toStdString();
    EXPECT_EQ(sim_->contar(QStringLiteral("CancelarUltimaVenda")), 1);
    EXPECT_EQ(Registros(), 2);
    EXPECT_EQ(Situacoes(), QStringLiteral("CANCELADO FECHADO"));
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'")), 1);

    // and the next sale goes as any other
    const QString depois = Rodar();
    ASSERT_TRUE(depois.contains(QStringLiteral("lançada"))) << depois.toStdString();
    EXPECT_EQ(Registros(), 3);
}

class VendaNFCeMorta : public comptest::Componente {
protected:
    static void SetUpTestSuite()
    {
        if (!QSqlDatabase::contains(QStringLiteral("fiscal_morta"))) qvrtest::openConnection(QStringLiteral("fiscal_morta"));
    }
    void SetUp() override
    {
        comptest::Componente::SetUp();
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM vendas_nfce_off; DELETE FROM log_vendas_nfce_off; DELETE FROM "
                       "numeracao_inutilizada_nfce; DELETE FROM nfce_documentos; DELETE FROM receber; DELETE FROM "
                       "vendas2; DELETE FROM vendas1; DELETE FROM produtos_estoque; DELETE FROM produtos; DELETE FROM "
                       "ncm; DELETE FROM caixa; DELETE FROM parametros_nota; "
                       "INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES (2, "
                       "5102, '60', '99', '01', '01') ON CONFLICT DO NOTHING;"
                       "INSERT INTO ncm (ncm, aliq_nac, paliq_est, paliq_mun) VALUES ('22030000', 13.45, 18, 0);"
                       "INSERT INTO produtos (codigo, nome, un, estoque, preco_vista, ativo, ncm, codigo_ean, "
                       "codigo_perfil_fiscal) VALUES (101, 'CAFE', 'UN', 100, 4.50, true, '22030000', '7891000100103', "
                       "2), (102, 'ACUCAR', 'KG', 50, 4.00, true, '22030000', NULL, 2);"
                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, CURRENT_DATE, 'N', 1, 1)"),
                   bancoDaVenda());
        ExecuteSQL(QStringLiteral(
                       "INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, emitente_razaosocial, "
                       "emitente_nomefantasia, emitente_telefone, emitente_cep, emitente_logradouro, emitente_numero, "
                       "emitente_bairro, emitente_cidade, emitente_uf, emitente_cod_cidade, serie_nfce, nfce_ambiente, "
                       "geral_regimecrt, numero_inicial_nfce, utilizar_nfce, webservice_uf, nfce_idcsc, csc_nfce, "
                       "certificado_caminho, certificado_senha) VALUES (1, 1, '12.345.678/0001-95', '111.222.333.444', "
                       "'EMPRESA TESTE LTDA', 'LOJA TESTE', '1133334444', '01001-000', 'RUA DAS FLORES', '100', "
                       "'CENTRO', 'SAO PAULO', 'SP', 3550308, 7, 1, '2', 40, 'S', 'SP', '1', :csc, :pfx, :senha)"),
                   {{":csc", comptest::kCSC},
                    {":pfx", QString::fromStdString(comptest::certs().clientPfx)},
                    {":senha", QString::fromStdString(comptest::certs().clientPfxPassword)}},
                   bancoDaVenda());
        if (funcoes::TabelaExisteZeosPG(QStringLiteral("TmpVendas1_1"), bancoDaVenda()))
            ExecuteSQL(QStringLiteral("DELETE FROM tmpvendas1_1; DELETE FROM tmpvendas2_1"), bancoDaVenda());
        // the installation's part: the endpoint table re-pointed to the authority, its CA, the schemas
        QSettings conf(pasta_.filePath(QStringLiteral("QVR.conf")), QSettings::IniFormat);
        conf.setValue(QStringLiteral("Fiscal/PastaEndpoints"), QFileInfo(tabela).absolutePath());
        conf.setValue(QStringLiteral("Fiscal/ArquivoCA"), QString::fromStdString(comptest::certs().caCert));
        conf.setValue(QStringLiteral("Fiscal/PastaSchemas"), comptest::pastaSchemas());
        conf.sync();
    }

    void TearDown() override
    {
        g_conexao = QStringLiteral("fiscal_morta");
        comptest::Componente::TearDown();
    }
    void Iniciar(QProcess& proc, const QString& itens)
    {
        qvrtest::IniciarQvrVenda(proc, pasta_.path(), temporaria_.path(),
                                 {QStringLiteral("--itens"), itens, QStringLiteral("--np"), QStringLiteral("N")}, {},
                                 servidor_);
    }
    QString Rodar(const QString& itens = QStringLiteral("101x2,102x1.5"))
    {
        QProcess proc;
        Iniciar(proc, itens);
        proc.waitForFinished(120000);
        return QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
    }
    // The authority's next answer held back long enough for the program to be stopped inside it;
    // once the test has done so the answer is let go (liberarAtrasados).
    void Segurar()
    {
        qvrtest::Roteiro r;
        r.tipo = qvrtest::Roteiro::Tipo::Atrasar;
        r.servico = "autorizacao";
        r.atraso = std::chrono::milliseconds(4000);
        aut->roteiro(r);
    }
    // Starts a sale whose answer the authority holds, and once the authority has stored it does
    // `durante` (kills the program, or ends its database sessions); then waits for the program.
    QString DuranteARespostaRetida(const std::function<void(QProcess&)>& durante)
    {
        Segurar();
        const int antes = aut->pedidosDe("autorizacao");
        QProcess proc;
        Iniciar(proc, QStringLiteral("101x2,102x1.5"));
        QElapsedTimer relogio;
        relogio.start();
        while (aut->pedidosDe("autorizacao") == antes && relogio.elapsed() < 60000 &&
               proc.state() != QProcess::NotRunning)
            proc.waitForFinished(50);
        EXPECT_GT(aut->pedidosDe("autorizacao"), antes);
        durante(proc);
        aut->liberarAtrasados();
        proc.waitForFinished(60000);
        qvrtest::EsperarSessaoEncerrada(bancoDaVenda());
        return QString::fromUtf8(proc.readAllStandardOutput()) + QString::fromUtf8(proc.readAllStandardError());
    }
    // Every posted NFC-e sale holds a document the authority authorised, and every document it
    // authorised is held by exactly one posted sale (the authority's own list: a document whose row
    // lost its key counts too).
    void Conferir()
    {
        for (const QString& chave : aut->autorizadas())
            EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S' AND chave_nfce = '%1'").arg(chave)),
                      1)
                << "autorizada sem venda: " << chave.toStdString();
        QSqlQuery q(bancoDaVenda());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT chave FROM nfce_documentos WHERE modelo = 65 AND chave IS NOT NULL")));
        while (q.next()) {
            const QString chave = q.value(0).toString();
            if (aut->autorizada(chave)) {
                EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S' AND chave_nfce = '%1'")
                                     .arg(chave)),
                          1)
                    << chave.toStdString();
            }
        }
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COALESCE(chave_nfce, '') FROM vendas1 WHERE np = 'N' AND lancado = 'S'")));
        while (q.next()) EXPECT_TRUE(aut->autorizada(q.value(0).toString())) << q.value(0).toString().toStdString();
    }
    QString Situacao(const QString& chave)
    {
        return textoDaVenda(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE chave = '%1'").arg(chave));
    }

    QTemporaryDir pasta_, temporaria_;
    const qvrtest::DbParams* servidor_ = nullptr;  // the program's server, when not the run's
};

TEST_F(VendaNFCeMorta, MortaNaRespostaRetidaOuComOBancoCaido)
{
    const QString a = Rodar();
    ASSERT_TRUE(a.contains(QStringLiteral("lançada"))) << a.toStdString();
    Conferir();

    // killed while the authority holds the answer: the row held the key and the signed bytes before
    // the document left, and the authority authorised it
    DuranteARespostaRetida([](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGKILL); });
    const QString chave = textoDaVenda(QStringLiteral("SELECT chave FROM nfce_documentos WHERE situacao = 'ENVIANDO'"));
    ASSERT_EQ(chave.size(), 44);
    EXPECT_TRUE(textoDaVenda(QStringLiteral("SELECT xml_assinado FROM nfce_documentos WHERE chave = '%1'").arg(chave))
                    .contains(chave));
    EXPECT_TRUE(aut->autorizada(chave));
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 1);

    // the next start confirms the same sale: it is handed that document, nothing is sent again
    const QString b = Rodar();
    ASSERT_TRUE(b.contains(QStringLiteral("lançada"))) << b.toStdString();
    EXPECT_TRUE(b.contains(QStringLiteral("entregue a esta venda"))) << b.toStdString();
    EXPECT_EQ(textoDaVenda(QStringLiteral("SELECT chave_nfce FROM vendas1 ORDER BY numero DESC LIMIT 1")), chave);
    EXPECT_EQ(aut->enviosDaChave(chave), 1);
    EXPECT_EQ(Situacao(chave), QStringLiteral("FECHADO"));
    Conferir();

    // killed again, and the next sale has other items: the orphan is cancelled before it is sent
    DuranteARespostaRetida([](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGKILL); });
    const QString orfa = textoDaVenda(QStringLiteral("SELECT chave FROM nfce_documentos WHERE situacao = 'ENVIANDO'"));
    ASSERT_EQ(orfa.size(), 44);
    const QString c = Rodar(QStringLiteral("101x1"));
    ASSERT_TRUE(c.contains(QStringLiteral("lançada"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("foi cancelada"))) << c.toStdString();
    EXPECT_EQ(Situacao(orfa), QStringLiteral("CANCELADO"));
    EXPECT_FALSE(aut->autorizada(orfa));
    Conferir();

    // the database gone while the authority holds the answer (every session of the program ended,
    // as a crash of the server leaves it): right after the next start nothing stands without a sale
    const QString d = DuranteARespostaRetida([this](QProcess&) {
        ExecuteSQL(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                  "current_database() AND pid <> pg_backend_pid() AND usename = current_user "
                                  "AND backend_type = 'client backend'"),
                   bancoDaVenda());
    });
    const QString e = Rodar();
    ASSERT_TRUE(e.contains(QStringLiteral("lançada"))) << d.toStdString() << e.toStdString();
    Conferir();
    EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM nfce_documentos WHERE situacao IN ('RESERVADO', 'ENVIANDO', "
                                    "'AUTORIZADO', 'SEM_RESPOSTA')")),
              0);
}

// The database server crashed (pg_ctl -m immediate) while the authority holds the answer, on a
// cluster as durable as a shop's: what the row held before the document left survives the crash,
// and right after the next start every authorised document has its one sale, nothing stands open.
TEST_F(VendaNFCeMorta, ServidorDoBancoDerrubadoNaRespostaRetida)
{
    (void)qvrtest::UsuarioQvrVenda();  // the user the program logs in as, copied with the rest
    qvrtest::ClusterDuravel pg(qvrtest::testDb());
    ASSERT_TRUE(pg.erro.isEmpty()) << pg.erro.toStdString();
    servidor_ = &pg.Parametros();
    qvrtest::openConnection(QStringLiteral("fiscal_duravel"), servidor_);
    g_conexao = QStringLiteral("fiscal_duravel");
    const auto reabrir = [&pg] {
        QSqlDatabase db = bancoDaVenda();
        db.close();
        db.setPort(pg.Parametros().port);  // the restart may have moved it
        return db.open();
    };

    const QString a = Rodar();
    ASSERT_TRUE(a.contains(QStringLiteral("lançada"))) << a.toStdString();
    Conferir();

    struct Caso {
        const char* nome;
        QString itens;  // of the sale confirmed after the crash
    };
    const Caso casos[] = {
        {"a mesma venda confirmada de novo", QStringLiteral("101x2,102x1.5")},
        {"outra venda", QStringLiteral("101x1")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Segurar();
        const int antes = aut->pedidosDe("autorizacao");
        const int vendas = contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'"));
        QProcess proc;
        Iniciar(proc, QStringLiteral("101x2,102x1.5"));
        QElapsedTimer relogio;
        relogio.start();
        while (aut->pedidosDe("autorizacao") == antes && relogio.elapsed() < 60000 && proc.state() != QProcess::NotRunning)
            proc.waitForFinished(50);
        ASSERT_GT(aut->pedidosDe("autorizacao"), antes);
        ASSERT_TRUE(pg.Derrubar()) << pg.erro.toStdString();
        aut->liberarAtrasados();
        // the program meets the server gone when the answer comes
        if (!proc.waitForFinished(90000)) ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
        proc.waitForFinished(10000);
        const QString morta = QString::fromUtf8(proc.readAllStandardOutput() + proc.readAllStandardError());
        ASSERT_TRUE(pg.Religar()) << pg.erro.toStdString();
        ASSERT_TRUE(reabrir());
        // the row kept the key and the signed bytes through the crash
        const QString chave = textoDaVenda(QStringLiteral("SELECT chave FROM nfce_documentos ORDER BY id DESC LIMIT 1"));
        ASSERT_EQ(chave.size(), 44) << morta.toStdString();
        EXPECT_TRUE(textoDaVenda(QStringLiteral("SELECT xml_assinado FROM nfce_documentos WHERE chave = '%1'").arg(chave))
                        .contains(chave));
        EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'")), vendas) << morta.toStdString();

        const QString b = Rodar(c.itens);
        ASSERT_TRUE(b.contains(QStringLiteral("lançada"))) << morta.toStdString() << b.toStdString();
        EXPECT_EQ(aut->enviosDaChave(chave), 1);
        Conferir();
        EXPECT_EQ(contarNaVenda(QStringLiteral("SELECT COUNT(*) FROM nfce_documentos WHERE situacao IN ('RESERVADO', 'ENVIANDO', "
                                        "'AUTORIZADO', 'SEM_RESPOSTA')")),
                  0);
    }
    bancoDaVenda().close();
}

}  // namespace
