// qvr-nfe's journal command against the loopback authority: an NFC-e whose answer and consultation
// were lost is listed, settled when the authority answers, and cancelled to free its sale; a send
// killed while the authority holds its answer is settled by the next run without a second send.

#include "linha_de_comando.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <csignal>

using namespace comptest;

namespace {

TEST_F(LinhaDeComando, PendentesListaResolveECancela)
{
    const QString ini = configuracao(65);
    const QString pasta = dir.filePath(QStringLiteral("trocas"));
    auto pendentes = [&](const QStringList &mais = {}) {
        return rodar(QStringList{QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("pendentes")} + mais);
    };
    Saida s = pendentes();
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Nenhuma pendência"))) << qPrintable(s.texto);

    // the station's component shares the folder; its answer and its consultation are lost
    nfe->Configuracoes().Arquivos().SetPathSalvar(pasta);
    NotaFiscal &n = adicionar(*nfe, 4201);
    n.Assinar();
    const QString chave = n.NumID();
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::Atrasar;
    r.servico = "autorizacao";
    r.atraso = kAlemDoTempoLimite;
    aut->roteiro(r);
    r.servico = "consulta";
    aut->roteiro(r);
    EXPECT_FALSE(falha([&] { nfe->Enviar(900, false, true); }).isEmpty());

    // the consultation fails again (past the tool's time-out): listed, still unknown
    aut->roteiro(r);
    s = pendentes();
    EXPECT_EQ(s.rc, 1) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(chave + QStringLiteral(" modelo 65 série 1 número 4201 lote 900: enviando")))
        << qPrintable(s.texto);

    // the authority answers: authorised and retained
    s = pendentes();
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Consultada ") + chave + QStringLiteral(": autorizada")))
        << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("lote 900: processado, retida"))) << qPrintable(s.texto);

    s = pendentes({QStringLiteral("cancelar"), chave});
    EXPECT_EQ(s.rc, 2);
    s = pendentes({QStringLiteral("cancelar"), chave, QStringLiteral("Venda emitida de novo por falha de comunicacao")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(chave + QStringLiteral(": cancelada"))) << qPrintable(s.texto);
    s = pendentes();
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Nenhuma pendência"))) << qPrintable(s.texto);
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(chave, e));
    EXPECT_EQ(e.Estado, kEstadoCancelado);
}

// qvr-nfe killed (SIGKILL) while its document is at the authority, its answer held back: the journal's
// record written before the document left names it, the next run consults it and stores the
// authorisation, and the authority never receives the document twice.
TEST_F(LinhaDeComando, MortoDuranteOEnvioConsultadoNaProximaExecucaoSemSegundoEnvio)
{
    // a time-out far past the held answer: the send can only end by the kill
    QString ini = configuracao(65);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray t = f.readAll();
        f.close();
        t.replace("timeout=" + QByteArray::number(kTempoLimite), "timeout=60000");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t);
    }
    const QString pasta = dir.filePath(QStringLiteral("trocas"));
    nfe->Configuracoes().Arquivos().SetPathSalvar(pasta);
    NotaFiscal &n = adicionar(*nfe, 4301);
    n.Assinar();
    const QString chave = n.NumID();
    const QString arquivo = dir.filePath(QStringLiteral("nfce-morta.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n.XMLAssinado());
    }
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::Atrasar;
    r.servico = "autorizacao";
    r.atraso = kAlemDoTempoLimite;
    aut->roteiro(r);

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/fiscal/nfe/tool/qvr-nfe"),
            {QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("enviar"), arquivo,
             QStringLiteral("--lote"), QStringLiteral("31")});
    ASSERT_TRUE(p.waitForStarted(30000));
    QElapsedTimer t;
    t.start();
    while (aut->enviosDaChave(chave) == 0 && p.state() != QProcess::NotRunning && t.elapsed() < 60000)
        QThread::msleep(2);
    ASSERT_EQ(aut->enviosDaChave(chave), 1) << qPrintable(QString::fromUtf8(p.readAll()));
    ASSERT_NE(p.state(), QProcess::NotRunning) << qPrintable(QString::fromUtf8(p.readAll()));
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

    // the next run: the document the dead one sent is consulted, authorised, not sent again
    const Saida s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("pendentes")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Consultada ") + chave + QStringLiteral(": autorizada")))
        << qPrintable(s.texto);
    EXPECT_EQ(aut->enviosDaChave(chave), 1);
    EXPECT_EQ(aut->pedidosDe("consulta"), 1);
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(chave, e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
    EXPECT_FALSE(nfe->Diario().NFeProc(chave).isEmpty());
}

} // namespace
