// The desk's correction letters: sequences per store and note, the letters a consultation brought
// stored once, the requests schema-valid and signed, the journal row of each letter closed with it.

#include "gerencia_fixture.h"

#include <QRegularExpression>
#include <QThread>

#include <ctime>

#include <atomic>
#include <thread>

#include <stdexcept>

namespace {

using comptest::errosAssinatura;
using comptest::errosEsquema;
using nfedesk::ResultadoNFe;

const QString kCNPJGerenciaCCe = QStringLiteral("12345678000195");

class GerenciaNFeCartaCorrecao : public gerenciatest::Gerencia {
protected:
    QString sequencias(int numero, int loja)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT string_agg(seq_evento::text || ':' || protocolo_cce, ',' ORDER BY "
                                                "seq_evento) FROM correcao_nfe WHERE numero_nota = :pN AND loja = :pL "
                                                "AND status = 'Autorizado o uso da CC-e'"),
                                 {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), loja}}, db)
            .toString()
            .replace(QRegularExpression(QStringLiteral(":[0-9]+")), QString());
    }
};

TEST_F(GerenciaNFeCartaCorrecao, SequenciasPorLojaComAsDaConsulta)
{
    const QString chave = gerada(4060, 1, 41414141);
    gerada(4060, 2, 42424242, 7);
    auto m1 = gerencia(*nfe, 1);
    auto m2 = gerencia(*nfe, 2);
    ASSERT_EQ(m1.Transmitir(4060).tipo, ResultadoNFe::Tipo::Autorizada);
    ASSERT_EQ(m2.Transmitir(4060).tipo, ResultadoNFe::Tipo::Autorizada);
    aut->limparPedidos();

    const ResultadoNFe curta = m1.EnviarCartaCorrecao(4060, QStringLiteral("12345678901234"), kCNPJGerenciaCCe, 35);
    EXPECT_EQ(curta.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(curta.mensagem, QStringLiteral("O Texto da Correção deve terino mínimo 15 caracteres"));
    EXPECT_TRUE(aut->pedidos().empty());

    for (int i = 1; i <= 2; ++i) {
        const ResultadoNFe r =
            m1.EnviarCartaCorrecao(4060, QStringLiteral("Correcao numero %1 do endereco").arg(i), kCNPJGerenciaCCe, 35);
        ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r.mensagem);
        EXPECT_EQ(r.cStat, 135);
    }
    EXPECT_EQ(sequencias(4060, 1), QStringLiteral("1,2"));
    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(errosEsquema(pedidos[1].xml, QStringLiteral("envCCe_v1.00.xsd")), QString());
    const QByteArray guardado =
        funcoes::ValorSQL(QStringLiteral("SELECT arquivo_transmitido FROM correcao_nfe WHERE loja = 1 AND seq_evento = 2"), {}, db)
            .toString()
            .toUtf8();
    EXPECT_EQ(errosEsquema(guardado, QStringLiteral("procCCeNFe_v1.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(guardado, QStringLiteral("infEvento")), QString());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT nome_arquivo_cce FROM correcao_nfe WHERE loja = 1 AND seq_evento = 2"),
                                {}, db)
                  .toString(),
              QStringLiteral("110110") + chave + QStringLiteral("02-procEventoNFe.xml"));

    // a third letter another program sent: the consultation brings it, and it is stored once
    nfe->NotasFiscais().Clear();
    TEventoNFe &cce = nfe->CartaCorrecao().CCe;
    cce.Evento.Clear();
    TInfEvento &e = cce.Evento.New().InfEvento;
    e.chNFe = chave;
    e.tpEvento = teCCe;
    e.nSeqEvento = 3;
    e.dhEvento = TDateTime::now();
    e.detEvento.xCorrecao = QStringLiteral("Correcao enviada por outro programa");
    e.detEvento.SetxCondUso(QString());
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(9));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m1.Consultar(4060).tipo, ResultadoNFe::Tipo::SemAlteracao);
    EXPECT_EQ(sequencias(4060, 1), QStringLiteral("1,2,3"));
    EXPECT_EQ(m1.ProximaSequenciaCCe(4060), 4);
    ASSERT_EQ(m1.EnviarCartaCorrecao(4060, QStringLiteral("Correcao numero 4 do endereco"), kCNPJGerenciaCCe, 35).tipo,
              ResultadoNFe::Tipo::Corrigida);
    EXPECT_EQ(sequencias(4060, 1), QStringLiteral("1,2,3,4"));

    // the other store's note of the same number starts at 1
    const ResultadoNFe outra = m2.EnviarCartaCorrecao(4060, QStringLiteral("Correcao da nota da loja 2"), kCNPJGerenciaCCe, 35);
    ASSERT_EQ(outra.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(outra.mensagem);
    EXPECT_EQ(sequencias(4060, 2), QStringLiteral("1"));
    EXPECT_EQ(operacoes(QStringLiteral("cce"), nfedesk::kOperacaoGravada), 4);
    EXPECT_EQ(abertas(), 0);
}

TEST_F(GerenciaNFeCartaCorrecao, CartaNaoGravadaResolvidaPelaRespostaGuardada)
{
    gerada(4061, 1, 43434343);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4061).tipo, ResultadoNFe::Tipo::Autorizada);
    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    EXPECT_EQ(m.EnviarCartaCorrecao(4061, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaCCe, 35).tipo,
              ResultadoNFe::Tipo::NaoGravada);
    m.Gravacao().AntesDeConfirmar = nullptr;
    EXPECT_EQ(sequencias(4061, 1), QString());
    EXPECT_EQ(abertas(), 1);

    // the next letter settles the kept one first, without asking the authority about it, and takes
    // sequence 2: its own text goes out, the only request
    aut->limparPedidos();
    const ResultadoNFe r = m.EnviarCartaCorrecao(4061, QStringLiteral("Correcao do volume transportado"), kCNPJGerenciaCCe, 35);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r.mensagem);
    EXPECT_EQ(r.seq, 2);
    EXPECT_EQ(sequencias(4061, 1), QStringLiteral("1,2"));
    ASSERT_EQ(aut->pedidos().size(), 1u);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_TRUE(aut->pedidos()[0].xml.contains("<nSeqEvento>2</nSeqEvento>"));
    const ResultadoNFe r2 = m.EnviarCartaCorrecao(4061, QStringLiteral("Correcao do volume transportado"), kCNPJGerenciaCCe, 35);
    EXPECT_EQ(r2.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r2.mensagem);
    EXPECT_EQ(sequencias(4061, 1), QStringLiteral("1,2,3"));
    EXPECT_EQ(abertas(), 0);
}

// The letter's recording whose COMMIT answer is lost (a relay cuts it), the server having recorded
// it: with the connection made again it is found by its sequence and protocol and told done; with
// the connection not made again the clerk reads that whether it was recorded is not known, that the
// authority answered under its protocol and what to check. Each letter stands once.
TEST_F(GerenciaNFeCartaCorrecao, CartaCujaRespostaDoCommitSePerde)
{
    gerada(4063, 1, 43634363);
    ASSERT_EQ(gerencia(*nfe).Transmitir(4063).tipo, ResultadoNFe::Tipo::Autorizada);
    qvrtest::ProxyCommit proxy;
    comCommitPerdido(proxy, false, [&](nfedesk::TransmissaoNFe& m) {
        const ResultadoNFe r = m.EnviarCartaCorrecao(4063, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaCCe, 35);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r.mensagem);
    });
    comCommitPerdido(proxy, true, [&](nfedesk::TransmissaoNFe& m) {
        const ResultadoNFe s = m.EnviarCartaCorrecao(4063, QStringLiteral("Correcao do volume transportado"), kCNPJGerenciaCCe, 35);
        EXPECT_EQ(s.tipo, ResultadoNFe::Tipo::NaoGravada);
        EXPECT_TRUE(s.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a carta de correção nº 2 da "
                                                         "nota nº 4063 era gravada e não pôde ser refeita: não se sabe se ela foi "
                                                         "gravada. A SEFAZ já respondeu (protocolo ")))
            << qPrintable(s.mensagem);
    });
    EXPECT_EQ(proxy.Cortes(), 2);
    EXPECT_EQ(sequencias(4063, 1), QStringLiteral("1,2"));
}

// A letter the authority registered whose answer was lost, settled by a consultation the authority
// refuses (656, too many queries): the refusal says nothing of the letter, so its journal row stays
// open (closed, the letter would never be recorded and the next one would take its sequence again);
// the next settling that gets the note's events records it.
TEST_F(GerenciaNFeCartaCorrecao, CartaPerdidaNaoSeDaPorNaoEnviadaPelaConsultaRecusada)
{
    gerada(4064, 1, 43644364);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4064).tipo, ResultadoNFe::Tipo::Autorizada);
    const auto roteiro = [&](qvrtest::Roteiro::Tipo tipo, const char* servico) {
        qvrtest::Roteiro r;
        r.tipo = tipo;
        r.servico = servico;
        aut->roteiro(r);
    };
    roteiro(qvrtest::Roteiro::Tipo::ResetDepois, "evento");  // registered, its answer lost
    const ResultadoNFe r = m.EnviarCartaCorrecao(4064, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaCCe, 35);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    ASSERT_EQ(abertas(), 1);
    EXPECT_EQ(sequencias(4064, 1), QString());

    roteiro(qvrtest::Roteiro::Tipo::ConsumoIndevido, "consulta");
    aut->limparPedidos();
    const auto recusada = m.ResolverPendencias();
    EXPECT_EQ(aut->pedidosDe("consulta"), 1);
    EXPECT_EQ(aut->pedidosDe("evento"), 0);
    ASSERT_EQ(recusada.size(), 1u);
    EXPECT_FALSE(recusada[0].fechada) << qPrintable(recusada[0].resultado.mensagem);
    EXPECT_EQ(recusada[0].resultado.tipo, ResultadoNFe::Tipo::Pendente);
    EXPECT_EQ(abertas(), 1);
    EXPECT_EQ(sequencias(4064, 1), QString());

    const auto resolvida = m.ResolverPendencias();
    ASSERT_EQ(resolvida.size(), 1u);
    EXPECT_TRUE(resolvida[0].fechada) << qPrintable(resolvida[0].resultado.mensagem);
    EXPECT_EQ(sequencias(4064, 1), QStringLiteral("1"));
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(m.ProximaSequenciaCCe(4064), 2);
}

// A letter the authority registered whose answer was lost, then "Transmitir CC-e" pressed again:
// with the same text the pending letter is the one asked for, recorded and told without a second
// request; with a corrected text the pending letter was recorded and told as this one, printed as
// this one, and the text typed now was never sent. It goes out now as the next letter.
TEST_F(GerenciaNFeCartaCorrecao, CartaPendenteResolvidaNaoTomaOLugarDoTextoDigitado)
{
    const QString primeira = QStringLiteral("Correcao do endereco de entrega");
    struct Caso {
        const char* nome;
        QString texto;        // typed at the second press
        int seq;              // the letter the second press tells
        int envios;           // letters sent at the second press
        const char* cartas;   // the note's letters after it
    };
    const Caso casos[] = {
        {"o mesmo texto", primeira, 1, 0, "1"},
        {"outro texto", QStringLiteral("Correcao do endereco de entrega: Rua B, 20"), 2, 1, "1,2"},
    };
    int numero = 4065;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gerada(numero, 1, 43654365 + numero);
        auto m = gerencia(*nfe);
        ASSERT_EQ(m.Transmitir(numero).tipo, ResultadoNFe::Tipo::Autorizada);
        qvrtest::Roteiro perdida;
        perdida.tipo = qvrtest::Roteiro::Tipo::ResetDepois;  // registered, its answer lost
        perdida.servico = "evento";
        aut->roteiro(perdida);
        EXPECT_EQ(m.EnviarCartaCorrecao(numero, primeira, kCNPJGerenciaCCe, 35).tipo, ResultadoNFe::Tipo::Rejeitada);
        ASSERT_EQ(abertas(), 1);

        aut->limparPedidos();
        const ResultadoNFe r = m.EnviarCartaCorrecao(numero, c.texto, kCNPJGerenciaCCe, 35);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r.mensagem);
        EXPECT_EQ(r.seq, c.seq);
        EXPECT_EQ(aut->pedidosDe("evento"), c.envios);
        EXPECT_EQ(sequencias(numero, 1), QString::fromLatin1(c.cartas));
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT descricao FROM correcao_nfe WHERE numero_nota = :pN AND loja = 1 "
                                                   "AND seq_evento = :pS"),
                                    {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pS"), c.seq}}, db)
                      .toString(),
                  c.texto);
        EXPECT_EQ(abertas(), 0);
        ++numero;
    }
}

// The same lost letter, then "Cancelar NFE" on the note: the letter was recorded and its
// "Autorizado o uso da CC-e" was all the clerk read, the note left authorised with no cancellation
// sent. The letter is recorded first and the note is cancelled.
TEST_F(GerenciaNFeCartaCorrecao, CancelamentoComCartaPendenteCancelaANota)
{
    gerada(4068, 1, 43684368);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4068).tipo, ResultadoNFe::Tipo::Autorizada);
    qvrtest::Roteiro perdida;
    perdida.tipo = qvrtest::Roteiro::Tipo::ResetDepois;  // registered, its answer lost
    perdida.servico = "evento";
    aut->roteiro(perdida);
    EXPECT_EQ(m.EnviarCartaCorrecao(4068, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaCCe, 35).tipo,
              ResultadoNFe::Tipo::Rejeitada);
    ASSERT_EQ(abertas(), 1);

    const ResultadoNFe c = m.Cancelar(4068, QStringLiteral("Cancelamento por erro de digitacao"));
    EXPECT_EQ(c.tipo, ResultadoNFe::Tipo::Cancelada) << qPrintable(c.mensagem);
    EXPECT_EQ(c.mensagem, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"));
    EXPECT_EQ(sequencias(4068, 1), QStringLiteral("1"));
    EXPECT_EQ(coluna(4068, 1, QStringLiteral("status")).toString(), nfedesk::kStatusCancelada);
    EXPECT_EQ(abertas(), 0);
}

// The standard numbers a note's letters 1 to 20. The 20th goes out; a 21st was sent, came back as
// "Rejeicao: Falha no esquema XML", which names nothing to fix, and left its journal row open, the
// note listed pending. It is refused before anything is sent, naming the limit.
TEST_F(GerenciaNFeCartaCorrecao, VigesimaCartaEnviadaEAPosteriorRecusada)
{
    gerada(4069, 1, 43694369);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4069).tipo, ResultadoNFe::Tipo::Autorizada);
    for (int seq = 1; seq <= 19; ++seq)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO correcao_nfe (pk, loja, numero_nota, seq_evento, protocolo_cce, status, descricao) "
                                           "VALUES (:pPk, 1, 4069, :pSeq, '1', 'Autorizado o uso da CC-e', 'Correcao anterior da nota')"),
                            {{QStringLiteral(":pPk"), 9000 + seq}, {QStringLiteral(":pSeq"), seq}}, db);
    aut->limparPedidos();
    const ResultadoNFe vigesima = m.EnviarCartaCorrecao(4069, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaCCe, 35);
    EXPECT_EQ(vigesima.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(vigesima.mensagem);
    EXPECT_EQ(vigesima.seq, 20);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);

    aut->limparPedidos();
    const ResultadoNFe outra = m.EnviarCartaCorrecao(4069, QStringLiteral("Correcao do volume transportado"), kCNPJGerenciaCCe, 35);
    EXPECT_EQ(outra.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(outra.mensagem, QStringLiteral("A nota 4069 já tem 20 cartas de correção, o máximo que a SEFAZ aceita para uma nota: "
                                             "esta correção não foi enviada."));
    EXPECT_TRUE(aut->pedidos().empty());
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(m.CartasDaNota(4069).size(), 20u);
}

TEST_F(GerenciaNFeCartaCorrecao, SequenciaLidaSobATravaDaGravacao)
{
    // Another station is recording the note's letter 1 (its transaction holds the store's letter
    // lock): this station's letter waits for it and goes out as 2, never as a second 1.
    gerada(4062, 1, 44444444);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4062).tipo, ResultadoNFe::Tipo::Autorizada);
    aut->limparPedidos();
    std::atomic<bool> pronta{false};
    std::thread outra([&pronta] {
        QSqlDatabase c = qvrtest::openConnection(QStringLiteral("gerencia_cce_outra"));
        QSqlDatabase olhar = qvrtest::openConnection(QStringLiteral("gerencia_cce_olhar"));
        funcoes::EmTransacao(c, [&] {
            funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('correcao_nfe.pk'), 1)"), {}, c);
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO correcao_nfe (pk, loja, numero_nota, seq_evento, protocolo_cce, status) "
                                               "VALUES (1, 1, 4062, 1, '1', 'Autorizado o uso da CC-e')"),
                                c);
            pronta = true;
            // kept until the other station is seen waiting for the lock (a bounded wait)
            for (int i = 0; i < 3000; ++i) {
                if (funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"),
                                      {}, olhar)
                        .toInt() > 0)
                    break;
                QThread::msleep(10);
            }
        });
        c.close();
        olhar.close();
    });
    while (!pronta)
        QThread::msleep(5);
    const ResultadoNFe r = m.EnviarCartaCorrecao(4062, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaCCe, 35);
    outra.join();
    ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r.mensagem);
    EXPECT_EQ(sequencias(4062, 1), QStringLiteral("1,2"));
    ASSERT_EQ(aut->pedidos().size(), 1u);
    EXPECT_TRUE(aut->pedidos()[0].xml.contains("<nSeqEvento>2</nSeqEvento>"));
}

// The letter's mail takes the NF-e mail's texts; one left empty (a new installation's parameters)
// names the letter instead of going out blank.
TEST_F(GerenciaNFeCartaCorrecao, TextosDoEmailDaCartaNuncaVazios)
{
    gerada(4191, 1, 41914191);
    auto m = gerencia(*nfe);
    struct C { const char *assunto, *mensagem, *assuntoEsperado, *mensagemEsperada; };
    const C casos[] = {
        {"Sua carta", "Segue a carta.", "Sua carta", "Segue a carta."},
        {"  ", "", "Carta de Correção Eletrônica - NF-e nº 4191", "Segue a Carta de Correção Eletrônica nº 2 da NF-e nº 4191."},
        {"", " Texto ", "Carta de Correção Eletrônica - NF-e nº 4191", "Texto"},
    };
    for (const C &c : casos) {
        const auto t = m.TextosDoEmailDaCarta(4191, 2, QString::fromUtf8(c.assunto), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(t.assunto, QString::fromUtf8(c.assuntoEsperado));
        EXPECT_EQ(t.mensagem, QString::fromUtf8(c.mensagemEsperada));
    }
    EXPECT_EQ(m.TextoInicialCarta(4191), QString());
}

// The letter is dated in the emitter state's zone whatever the machine's zone: under TZ=UTC and under a
// zone far from Brazil the event sent says -03:00 for an emitter in SP, its wall clock the store's.
TEST_F(GerenciaNFeCartaCorrecao, CartaDatadaNoFusoDoEstadoEmQualquerFusoDaMaquina)
{
    struct Restaura {
        QByteArray tz = qgetenv("TZ");
        bool tinha = qEnvironmentVariableIsSet("TZ");
        ~Restaura()
        {
            if (tinha) qputenv("TZ", tz); else qunsetenv("TZ");
            tzset();
        }
    } restaura;
    gerada(4195, 1, 41954195);
    auto m = gerencia(*nfe, 1);
    ASSERT_EQ(m.Transmitir(4195).tipo, ResultadoNFe::Tipo::Autorizada);
    int seq = 0;
    for (const char *zona : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(zona);
        qputenv("TZ", zona);
        tzset();
        const QDateTime antes = QDateTime::currentDateTimeUtc();
        const ResultadoNFe r = m.EnviarCartaCorrecao(4195, QStringLiteral("Correcao do endereco, vez %1").arg(++seq), kCNPJGerenciaCCe, 35);
        ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(r.mensagem);
        const QString xml = funcoes::ValorSQL(QStringLiteral("SELECT arquivo_transmitido FROM correcao_nfe WHERE numero_nota = 4195 "
                                                             "AND loja = 1 AND seq_evento = :pS"),
                                              {{QStringLiteral(":pS"), seq}}, db)
                                .toString();
        const QRegularExpressionMatch dh =
            QRegularExpression(QStringLiteral("<dhEvento>([^<]+)</dhEvento>")).match(xml);
        ASSERT_TRUE(dh.hasMatch()) << xml.left(400).toStdString();
        EXPECT_TRUE(dh.captured(1).endsWith(QStringLiteral("-03:00"))) << dh.captured(1).toStdString();
        const QDateTime lido = QDateTime::fromString(dh.captured(1), Qt::ISODate);
        ASSERT_TRUE(lido.isValid());
        // the wall clock with -03:00 is the moment it was sent: the store's clock, not the machine's
        EXPECT_LE(std::abs(lido.toUTC().secsTo(antes)), 120) << dh.captured(1).toStdString();
    }
}

} // namespace
