// qvr-nfe's journal command against the loopback authority: an NFC-e whose answer and consultation
// were lost is listed, settled when the authority answers, and cancelled to free its sale.

#include "linha_de_comando.h"

#include <chrono>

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

} // namespace
