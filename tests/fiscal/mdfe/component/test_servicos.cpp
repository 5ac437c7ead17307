// The MDF-e web services at the loopback authority: status, the batch polled for its receipt and the
// synchronous reception, both through the send journal (never a second send of a key), the situation
// with its events and their files, the events through their own journal, and the keys not closed.

#include "mdfe_componente_apoio.h"

#include "fiscal/framework/envelopedfe.h"
#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mdfetest;
using namespace mdfe;
using qvrtest::Roteiro;

namespace {

// The static builds the folder name once, so each call in a run asks for the same folder. The
// process id in the name keeps two test programs running side by side out of each other's
// certificates.
const qvrtest::TestCerts &certsAutoridade()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-mdfe-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

QString ca()
{
    return QString::fromStdString(certsAutoridade().caCert);
}

// Only code 302 gets its reason text here. A caller scripting any other code sets xMotivo on the
// result itself, as the status test does for 108. vezes is how many times the scripted answer is
// given where the type repeats, as in the batch tests.
Roteiro roteiro(Roteiro::Tipo tipo, const char *servico, int cStat = 0, int vezes = 0)
{
    Roteiro r;
    r.tipo = tipo;
    r.servico = servico;
    r.cStat = cStat;
    r.vezes = vezes;
    if (cStat == 302)
        r.xMotivo = QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatario");
    return r;
}

} // namespace

// googletest builds a new object of this class for each test, so each one starts with its own
// authority, empty request log and empty temporary folder. Request counts are therefore totals
// since the test began, or since its last limparPedidos.
class ServicosMDFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        aut = std::make_unique<qvrtest::AutoridadeFiscal>(
            certsAutoridade(), ctetest::raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
        aut->start();
        // tabela is set and written before preparar, because preparar hands that path to the
        // component. Tests that build further components call preparar themselves and share this
        // one table.
        tabela = dir.filePath(QStringLiteral("VIRaServicosMDFe.ini"));
        aut->escreverTabela(ctetest::raizFontes() + QStringLiteral("/data/endpoints/VIRaServicosMDFe.ini"), tabela);
        preparar(mdfe, QStringLiteral("Docs"));
    }
    void TearDown() override { aut->stop(); }

    // Points a component at the loopback authority. Two components prepared with different pasta
    // values share authority, certificate and endpoint table but save under separate folders,
    // which is how the tests play two stations sending the same manifest. configurar goes first,
    // so the values set here are the ones that stand.
    void preparar(RIDOzMDFe &c, const QString &pasta)
    {
        configurar(c);
        TConfiguracoesMDFe &cf = c.Configuracoes();
        cf.Geral().SetSSLHttpLib(httpWinHttp);
        cf.Certificados().SetArquivoPFX(QString::fromStdString(certsAutoridade().clientPfx));
        cf.Certificados().SetSenha(AnsiString(certsAutoridade().clientPfxPassword.c_str()));
        c.SSL().SetArquivoCA(QString::fromStdString(certsAutoridade().caCert));
        cf.Arquivos().SetIniServicos(tabela);
        cf.Arquivos().SetPathSalvar(dir.filePath(pasta));
        cf.Arquivos().PathEvento = dir.filePath(pasta + QStringLiteral("/Eventos"));
        cf.WebServices().SetTimeOut(10000);
        // The receipt test relies on this interval of 1000 ms when it measures the gaps between
        // queries, and on 5 tries being enough for its three queries. Tests that need other limits
        // change them after preparar.
        cf.WebServices().SetIntervaloTentativas(1000);
        cf.WebServices().SetTentativas(5);
    }

    // Leaves the component with exactly one manifest, built from the fixture and set to the
    // homologation environment. The list is cleared first, so a reference from an earlier call on
    // the same component must not be used afterwards. Tests that need the key or the signed bytes
    // before the send call Assinar on the result.
    Manifesto &carregar(RIDOzMDFe &c, const QString &fixture = QStringLiteral("mdfe-rodoviario"))
    {
        c.Manifestos().Clear();
        Manifesto &m = c.Manifestos().Add();
        mdfefix::montar(m.MDFe(), fixture);
        m.MDFe().Ide.tpAmb = taHomologacao;
        return m;
    }

    // Replaces the whole event batch with one event, so calls do not pile up to more than the one
    // event EnviarEvento accepts. Only the details the type needs are filled in. A cancellation
    // gets no protocol number here, and a later test depends on that to see the component supply
    // it.
    void evento(RIDOzMDFe &c, TpcnTpEvento tipo, const QString &chave, int seq = 1)
    {
        c.EventoMDFe().Evento.Clear();
        TInfEvento &e = c.EventoMDFe().Evento.New()->InfEvento;
        e.chMDFe = chave;
        e.tpEvento = tipo;
        e.nSeqEvento = seq;
        e.dhEvento = TDateTime::now();
        e.CNPJCPF = kCNPJCertificado;
        if (tipo == teCancelamento)
            e.detEvento.xJust = QStringLiteral("Manifesto emitido com dados incorretos");
        if (tipo == teEncerramento) {
            // The protocol comes from the first loaded manifest, so a closing has to be prepared
            // after that manifest's authorised send. With no manifest loaded the field is left
            // empty.
            e.detEvento.nProt = c.Manifestos().Count() > 0 ? c.Manifestos()[0].MDFe().procMDFe.nProt : QString();
            e.detEvento.dtEnc = TDateTime::today();
            e.detEvento.cUF = 35;
            e.detEvento.cMun = 3550308;
        }
        if (tipo == teInclusaoCondutor) {
            e.detEvento.xNome = QStringLiteral("MARIA CONDUTORA");
            e.detEvento.CPF = QStringLiteral("12345678909");
        }
    }

    // Declared first and so destroyed last: the authority and the component are gone before the
    // temporary folder is removed. Keep it above the members that use its files.
    QTemporaryDir dir;
    std::unique_ptr<qvrtest::AutoridadeFiscal> aut;
    QString tabela;
    RIDOzMDFe mdfe;
};

TEST_F(ServicosMDFe, StatusDoServico)
{
    TMDFeStatusServico &s = mdfe.WebServices().StatusServico();
    EXPECT_TRUE(s.Executar()) << s.Msg().toStdString();
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.tpAmb, taHomologacao);
    // The component must be back to idle once the call is over, not left in the state of the
    // status query.
    EXPECT_EQ(mdfe.Status(), stMDFeIdle);
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].servico, "mdfe-status");
    EXPECT_TRUE(p[0].corpo.contains("mdfeCabecMsg"));
    // A paused service makes Executar return false instead of throwing, and the code can still be
    // read from the service object afterwards. The same object is used for both calls, so the
    // second answer must replace the first one's 107.
    aut->roteiro([] {
        Roteiro r = roteiro(Roteiro::Tipo::Status, "mdfe-status", 108);
        r.xMotivo = QStringLiteral("Servico Paralisado Momentaneamente");
        return r;
    }());
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(s.cStat, 108);
}

TEST_F(ServicosMDFe, LoteConsultadoPeloReciboAteProcessar)
{
    // The script is set on the reception service but shows in the receipt queries: two answers of
    // still in process, then the result, so 2 + 1 = 3 queries for a single batch sent.
    aut->roteiro(roteiro(Roteiro::Tipo::Processando, "mdfe-recepcao", 0, 2));
    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("7")));
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao"), 1);
    EXPECT_EQ(aut->pedidosDe("mdfe-retrecepcao"), 3); // 105, 105, 104
    EXPECT_EQ(mdfe.WebServices().Retorno().Consultas, 3);
    // the receipt asked again no sooner than the interval, by the stand-in's clock
    const auto recibos = aut->chegadasDe("mdfe-retrecepcao");
    ASSERT_EQ(recibos.size(), 3u);
    // Three arrivals give two gaps. Each is compared with 990 ms, not the configured 1000, to
    // leave 10 ms for the rounding of timers and clocks.
    for (size_t i = 1; i < recibos.size(); ++i)
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(recibos[i] - recibos[i - 1]).count(), 990);
    EXPECT_TRUE(m.Confirmado());
    EXPECT_EQ(errosEsquema(m.XMLOriginal(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(m.XMLOriginal(), QStringLiteral("infMDFe"), ca()), QString());
    // the authority got exactly the signed bytes, one manifest in its batch
    EXPECT_EQ(aut->mdfe().recebido(m.NumID()), ExtrairElemento(m.XMLOriginal(), "MDFe"));
    TEntradaDiario e;
    // After the send the journal entry must be closed as processed and must hold the same bytes as
    // the manifest in memory, since later runs settle a key from what the journal kept.
    ASSERT_TRUE(mdfe.Diario().Ler(m.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
    EXPECT_EQ(mdfe.Diario().NFeProc(m.NumID()), m.XMLOriginal());

    // denied (302): the protocol kept in the model, no envelope, the key not sent again
    RIDOzMDFe outro;
    preparar(outro, QStringLiteral("Outro"));
    aut->roteiro(roteiro(Roteiro::Tipo::Rejeitar, "mdfe-recepcao", 302));
    Manifesto &d = carregar(outro, QStringLiteral("mdfe-aereo-entrega-parcial"));
    // The throw does not wipe the answer: the manifest still carries 302, so a caller can tell a
    // denial from a send that got no answer.
    EXPECT_THROW(outro.Enviar(QStringLiteral("8")), ERIDOzMDFeException);
    EXPECT_EQ(d.cStat(), 302);
    EXPECT_FALSE(d.XMLOriginal().contains("<mdfeProc"));
    EXPECT_FALSE(d.Confirmado());
}

// The receipt is asked once and then once per try while the batch is in process: with one try, a
// batch processed on the second query is authorised, one still in process then is told as such.
TEST_F(ServicosMDFe, ReciboPerguntadoUmaVezMaisQueAsTentativas)
{
    const struct Caso {
        int emProcessamento;
        bool autorizado;
    } casos[] = {{1, true}, {2, false}};
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.emProcessamento);
        RIDOzMDFe c;
        preparar(c, QStringLiteral("Tentativa%1").arg(++n));
        c.Configuracoes().WebServices().SetTentativas(1);
        aut->roteiro(roteiro(Roteiro::Tipo::Processando, "mdfe-recepcao", 0, k.emProcessamento));
        // One authority serves both cases, so its counter keeps growing. The count taken before
        // the send turns the later check into the queries of this case alone.
        const int antes = aut->pedidosDe("mdfe-retrecepcao");
        Manifesto &m = carregar(c);
        // Each case sends its own number, 801 and then 802, from its own folder, so the second is
        // not taken for a manifest the first already sent.
        m.MDFe().Ide.nMDF = 800 + n;
        QString msg;
        try {
            EXPECT_TRUE(c.Enviar(QString::number(n)));
        } catch (const ERIDOzMDFeException &e) {
            msg = e.Message();
        }
        EXPECT_EQ(aut->pedidosDe("mdfe-retrecepcao") - antes, 2);
        EXPECT_EQ(c.WebServices().Retorno().Consultas, 2);
        EXPECT_EQ(m.Confirmado(), k.autorizado);
        // msg stays empty when nothing is thrown, so this one comparison covers both cases. With
        // one answer in process, the queries give in process and then the result, and there is no
        // message. With two, both queries find it in process and the text must appear.
        EXPECT_EQ(msg.contains(QStringLiteral("ainda está em processamento")), !k.autorizado) << msg.toStdString();
    }
}

// A batch the authority processed without confirming its manifest is told as such: the heading, then
// one line with the manifest's number, its protocol's code and reason. A denial, a rejection.
TEST_F(ServicosMDFe, LoteSemManifestoConfirmadoListaCadaUm)
{
    const struct Caso {
        int cStat;
        const char *xMotivo;
    } casos[] = {{302, "Uso Denegado: Irregularidade fiscal do destinatario"},
                 {301, "Uso Denegado: Irregularidade fiscal do emitente"},
                 {228, "Rejeicao: Data de Emissao muito atrasada"}};
    int n = 0;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.cStat);
        RIDOzMDFe c;
        preparar(c, QStringLiteral("Lote%1").arg(++n));
        // The helper fills in a reason only for 302, so the reason is set from the table for all
        // three cases and the same string is then expected in the message.
        Roteiro r = roteiro(Roteiro::Tipo::Rejeitar, "mdfe-recepcao", k.cStat);
        r.xMotivo = QString::fromUtf8(k.xMotivo);
        aut->roteiro(r);
        Manifesto &m = carregar(c);
        m.MDFe().Ide.nMDF = 700 + n;
        QString msg;
        try {
            // The result is not checked here because a send that does not throw leaves msg empty,
            // which fails the comparison below.
            c.Enviar(QString::number(n));
        } catch (const ERIDOzMDFeException &e) {
            msg = e.Message();
        }
        // In the second case n is 2, so the expected line after the heading is 702->301-Uso
        // Denegado: Irregularidade fiscal do emitente, closed by its own line break. The reason is
        // the last value put in.
        EXPECT_EQ(msg, QStringLiteral("Manifesto(s) não confirmado(s):\r\n%1->%2-%3\r\n").arg(700 + n).arg(k.cStat).arg(r.xMotivo));
        // Retorno reports the manifest's own code here, not the 104 of a batch that was processed.
        EXPECT_EQ(c.WebServices().Retorno().cStat, k.cStat);
        EXPECT_FALSE(m.Confirmado());
    }
}

TEST_F(ServicosMDFe, SincronoCompactadoAutorizado)
{
    Manifesto &m = carregar(mdfe);
    // The second argument selects the synchronous reception. The protocol comes in the same
    // answer, so the log must hold a single request and no receipt query.
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].servico, "mdfe-recepcao-sinc");
    EXPECT_TRUE(p[0].zipado);
    // The request's XML is compared with the MDFe element cut out of the final document, so
    // wrapping the manifest with its protocol must not change a byte of what was signed.
    EXPECT_EQ(p[0].xml, ExtrairElemento(m.XMLOriginal(), "MDFe"));
    EXPECT_EQ(errosEsquema(m.XMLOriginal(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_TRUE(m.Protegido());
}

TEST_F(ServicosMDFe, RecusadosAntesDeEnviar)
{
    carregar(mdfe);
    // The second manifest is blank, but what is refused is the number of manifests. Neither mode
    // may send two in one call.
    mdfe.Manifestos().Add();
    for (bool sinc : {false, true})
        EXPECT_THROW(mdfe.Enviar(QStringLiteral("1"), sinc), ERIDOzMDFeException);
    // the service alone refuses two manifests too
    mdfe.WebServices().Enviar().Sincrono = false;
    EXPECT_THROW(mdfe.WebServices().Enviar().Executar(), ERIDOzMDFeException);
    Manifesto &m = carregar(mdfe);
    // carregar has put the list back to one manifest, so the only thing left to refuse is its
    // environment, which is changed to production here.
    m.MDFe().Ide.tpAmb = taProducao;
    EXPECT_THROW(mdfe.Enviar(QStringLiteral("1")), ERIDOzMDFeException);
    // Checked once at the end for all four refusals: each must come before any request is made.
    EXPECT_TRUE(aut->pedidos().empty());
}

TEST_F(ServicosMDFe, RespostaPerdidaDecididaPelaConsulta)
{
    // Each mode has its own component, folder and fixture, and the log is emptied on each pass.
    // The expected counts of one send and one query therefore hold for each pass separately.
    for (bool sinc : {false, true}) {
        SCOPED_TRACE(sinc);
        aut->limparPedidos();
        RIDOzMDFe c;
        preparar(c, sinc ? QStringLiteral("Sinc") : QStringLiteral("Lote"));
        // The authority takes the request and then drops the connection, so the client cannot know
        // the outcome from the send. Sending again could repeat a key already authorised, so one
        // query of the key must decide it, and here it finds the manifest authorised.
        aut->roteiro(roteiro(Roteiro::Tipo::ResetDepois, sinc ? "mdfe-recepcao-sinc" : "mdfe-recepcao"));
        Manifesto &m = carregar(c, sinc ? QStringLiteral("mdfe-ferroviario-vagoes") : QStringLiteral("mdfe-aquaviario-mdfe"));
        ASSERT_TRUE(c.Enviar(QStringLiteral("3"), sinc));
        EXPECT_EQ(aut->pedidosDe(sinc ? "mdfe-recepcao-sinc" : "mdfe-recepcao"), 1);
        EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
        EXPECT_TRUE(m.Confirmado());
        EXPECT_EQ(errosEsquema(m.XMLOriginal(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    }
}

// The synchronous reception answered with its protocol under another key (the manifest kept by the
// authority): no success, nothing taken as authorised nor as refused; the entry stays open and the
// next send settles it by one query of its key, never a second request.
TEST_F(ServicosMDFe, ProtocoloDeOutraChaveNaoAutorizaEFicaParaAConsulta)
{
    aut->roteiro(roteiro(Roteiro::Tipo::OutraChave, "mdfe-recepcao-sinc"));
    Manifesto &m = carregar(mdfe);
    try {
        mdfe.Enviar(QStringLiteral("1"), true);
        ADD_FAILURE() << "enviado";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("que não é deste"))) << e.what();
    }
    EXPECT_FALSE(m.Confirmado());
    TEntradaDiario e;
    ASSERT_TRUE(mdfe.Diario().Ler(m.NumID(), e));
    // An open entry is what makes the next send ask first. If it were closed as authorised or
    // refused, the second Enviar below would have nothing to settle.
    EXPECT_TRUE(e.Aberta()) << e.Estado.toStdString();
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("2"), true));
    // The log is not emptied between the two sends, so these are totals for both: one reception
    // from the first call and one query from the second.
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao-sinc"), 1);
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
    EXPECT_TRUE(m.Confirmado());
}

TEST_F(ServicosMDFe, DuplicidadeConsultadaEAnexada)
{
    // the manifest authorised for another station's send: this send answered 204, settled by the query
    Manifesto &m = carregar(mdfe);
    // Signing first fixes the bytes and the key. The other component loads this same signed XML,
    // so both stations send one identical manifest and not two that merely look alike.
    m.Assinar();
    RIDOzMDFe outro;
    preparar(outro, QStringLiteral("Outro"));
    ASSERT_TRUE(outro.Manifestos().LoadFromString(m.XMLAssinado()));
    ASSERT_TRUE(outro.Enviar(QStringLiteral("1"), true));
    aut->limparPedidos();
    // This component's own journal knows nothing of the key, so it does send, unlike in the next
    // test where an open entry makes it ask first. The log was emptied just before, so p holds
    // only this send and its query.
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("2"), true));
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].cStat, 204);
    EXPECT_EQ(p[1].servico, "mdfe-consulta");
    EXPECT_TRUE(m.Confirmado());
    EXPECT_EQ(errosEsquema(m.XMLOriginal(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
}

TEST_F(ServicosMDFe, EntradaAbertaConsultadaNaProximaExecucao)
{
    // a run killed after the journal's sync: the next run settles the key before any send
    Manifesto &m = carregar(mdfe);
    m.Assinar();
    const QString chave = m.NumID();
    TEntradaDiario e;
    // The entry is written by hand in the state a send leaves while its answer is awaited, with
    // the digest of the signature and the signed XML beside it. That is what the next run finds
    // after a stop at that moment.
    e.Chave = chave;
    e.Estado = kEstadoEnviando;
    e.Digest = m.MDFe().signature.DigestValue;
    e.Modelo = 58;
    mdfe.Diario().RegistrarEnvio(e, m.XMLAssinado());
    RIDOzMDFe outro; // another station's send made it to the authority
    preparar(outro, QStringLiteral("Outro"));
    ASSERT_TRUE(outro.Manifestos().LoadFromString(m.XMLAssinado()));
    ASSERT_TRUE(outro.Enviar(QStringLiteral("1"), true));
    aut->limparPedidos();
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    // The manifest reached the authority through the other station, so the query alone is enough
    // to confirm it and no reception request may appear in the log.
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao-sinc"), 0);
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
    EXPECT_TRUE(m.Confirmado());
}

TEST_F(ServicosMDFe, ConsumoIndevidoEncerraAChamada)
{
    aut->roteiro(roteiro(Roteiro::Tipo::ConsumoIndevido, "mdfe-recepcao-sinc"));
    carregar(mdfe);
    // Five tries are configured, yet the answer for excessive use must end the call at once. One
    // request in the log means neither a second send nor a query followed it.
    EXPECT_THROW(mdfe.Enviar(QStringLiteral("1"), true), ERIDOzMDFeException);
    EXPECT_EQ(aut->pedidos().size(), 1u);
}

TEST_F(ServicosMDFe, EventosSituacaoENaoEncerrados)
{
    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    const QString chave = m.NumID();

    // the service's name keeps its accent whatever the text options say
    mdfe.Configuracoes().Geral().RetirarAcentos = true;
    TMDFeConsNaoEnc &ne = mdfe.WebServices().ConsMDFeNaoEnc();
    ne.CNPJCPF = kCNPJCertificado;
    ASSERT_TRUE(ne.Executar()) << ne.Msg().toStdString();
    // The same query is made twice in this test: it gives 111 and lists the key while the manifest
    // is open, and 112 at the end, once the closing has been accepted.
    EXPECT_EQ(ne.cStat, 111);
    EXPECT_TRUE(ne.Chaves.contains(chave));
    const auto pedidoNaoEnc = aut->pedidos().back();
    EXPECT_TRUE(pedidoNaoEnc.xml.contains("CONSULTAR NÃO ENCERRADOS")) << pedidoNaoEnc.xml.constData();

    // the driver and then the closing, each accepted and enveloped over the signed bytes
    for (TpcnTpEvento tipo : {teInclusaoCondutor, teEncerramento}) {
        evento(mdfe, tipo, chave);
        ASSERT_TRUE(mdfe.EnviarEvento(1)) << mdfe.WebServices().EnvEvento().Msg().toStdString();
        TMDFeEnvEvento &e = mdfe.WebServices().EnvEvento();
        EXPECT_EQ(e.cStat, 135);
        EXPECT_EQ(errosEsquema(e.ProcEventoMDFe, QStringLiteral("procEventoMDFe_v3.00.xsd")), QString());
        EXPECT_EQ(errosAssinatura(e.ProcEventoMDFe, QStringLiteral("infEvento"), ca()), QString());
        // The events' journal is keyed by the digits of the Id: ID110112, the key and 01 lose only
        // the letters. It must return the very bytes the service built.
        EXPECT_EQ(mdfe.DiarioEventos().ProcEvento(VIRaUtil::OnlyNumber(e.Id)), e.ProcEventoMDFe);
    }
    // a duplicate of the closing sent again: settled from the situation, not a failure
    const int antes = aut->pedidosDe("mdfe-evento");
    evento(mdfe, teEncerramento, chave);
    ASSERT_TRUE(mdfe.EnviarEvento(2));
    // The repeated closing does go out, as exactly one more request. EnviarEvento still returns
    // true because the closing is already registered for the key.
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), antes + 1);

    TMDFeConsulta &q = mdfe.WebServices().Consulta();
    q.MDFeChave = chave;
    q.ExtrairEventos = true;
    EXPECT_TRUE(q.Executar()) << q.Msg().toStdString();
    EXPECT_EQ(q.cStat, 132);
    // Three event requests were made, but the situation shows two events, the driver and the
    // closing, since the duplicate registered nothing new.
    EXPECT_EQ(q.ProcEventos.size(), 2);
    EXPECT_FALSE(q.ProcEvento(QStringLiteral("110112"), 1).isEmpty());
    ASSERT_EQ(q.ArquivosEventos.size(), 2);
    // Each extracted event must be a file under the configured events folder, with the issuer's
    // CNPJ in its path and the manifest's key in its name, and must be valid against the schema
    // when read back.
    for (const QString &a : q.ArquivosEventos) {
        EXPECT_TRUE(a.startsWith(dir.filePath(QStringLiteral("Docs/Eventos")))) << a.toStdString();
        EXPECT_TRUE(a.contains(kCNPJCertificado)) << a.toStdString();
        EXPECT_TRUE(QFileInfo(a).fileName().contains(chave)) << a.toStdString();
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(errosEsquema(f.readAll(), QStringLiteral("procEventoMDFe_v3.00.xsd")), QString());
    }
    ASSERT_TRUE(ne.Executar());
    EXPECT_EQ(ne.cStat, 112);
}

TEST_F(ServicosMDFe, EventoPerdidoAssentadoPelaSituacaoEConsumoIndevido)
{
    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    // The authority registers the closing and then drops the connection. The event is not sent
    // again: one query of the situation supplies the registered event, from which the full
    // document is still produced.
    aut->roteiro(roteiro(Roteiro::Tipo::ResetDepois, "mdfe-evento"));
    evento(mdfe, teEncerramento, m.NumID());
    ASSERT_TRUE(mdfe.EnviarEvento(1));
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 1);
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
    EXPECT_EQ(errosEsquema(mdfe.WebServices().EnvEvento().ProcEventoMDFe, QStringLiteral("procEventoMDFe_v3.00.xsd")),
              QString());

    aut->roteiro(roteiro(Roteiro::Tipo::ConsumoIndevido, "mdfe-evento"));
    evento(mdfe, teCancelamento, m.NumID());
    EXPECT_THROW(mdfe.EnviarEvento(2), std::exception);
    // Totals for the whole test. The cancellation adds one event request and no query, so the
    // earlier count of one query must not move. An answer for excessive use is neither repeated
    // nor looked up.
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 2);
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
}

TEST_F(ServicosMDFe, ArquivoDeEventoSoComIdEEmitenteDeDigitos)
{
    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    const QString chave = m.NumID();
    const QByteArray ns = "http://www.portalfiscal.inf.br/mdfe";
    // Builds a registered event as the situation returns it, with a free choice of Id and CNPJ.
    // Those are the two values that become parts of the file's path, so they are what the cases
    // below vary.
    const auto proc = [&](const QByteArray &id, const QByteArray &cnpj) {
        return "<procEventoMDFe versao=\"3.00\"><procEventoMDFe xmlns=\"" + ns + "\" versao=\"3.00\"><eventoMDFe xmlns=\""
            + ns + "\" versao=\"3.00\"><infEvento Id=\"" + id + "\"><CNPJ>" + cnpj + "</CNPJ><tpEvento>110112</tpEvento>"
            "<nSeqEvento>9</nSeqEvento></infEvento></eventoMDFe><retEventoMDFe xmlns=\"" + ns + "\" versao=\"3.00\">"
            "<infEvento><cStat>135</cStat></infEvento></retEventoMDFe></procEventoMDFe></procEventoMDFe>";
    };
    // Of the three events, the first has an Id that is not digits after its prefix, the second a
    // CNPJ that is not digits, and the third has both well formed. Two must be listed as refused
    // and one written.
    aut->mdfe().acrescentarProcEvento(chave, proc("ID../../../../tmp/x" + chave.toLatin1(), "12345678000195"));
    aut->mdfe().acrescentarProcEvento(chave, proc("ID110112" + chave.toLatin1() + "09", "../../x"));
    aut->mdfe().acrescentarProcEvento(chave, proc("ID110112" + chave.toLatin1() + "09", "12345678000195"));
    TMDFeConsulta &q = mdfe.WebServices().Consulta();
    q.MDFeChave = chave;
    q.ExtrairEventos = true;
    q.Executar();
    EXPECT_EQ(q.EventosRecusados.size(), 2);
    ASSERT_EQ(q.ArquivosEventos.size(), 1);
    // The file name is the Id without its ID prefix: 110112, the key and 09, followed by the fixed
    // ending.
    EXPECT_TRUE(q.ArquivosEventos[0].endsWith(QStringLiteral("/110112") + chave + QStringLiteral("09-procEventoMDFe.xml")));
    EXPECT_TRUE(q.Msg().contains(QLatin1String("Evento recusado")));
}

TEST_F(ServicosMDFe, ProgramaComoUmNovoUsuario)
{
    // The environment variable names the build folder when set. Otherwise the default compiled
    // into the test is used.
    const QString programa =
        qEnvironmentVariable("QVR_BINARY_DIR", QStringLiteral(QVR_BINARIOS_PADRAO)) + QStringLiteral("/src/fiscal/transport/mdfe/tool/qvr-mdfe");
    const QString exemplos = dir.filePath(QStringLiteral("exemplos"));
    ctetest::Saida s = ctetest::executar(ctetest::programaExemplosMDFe(), {exemplos});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    QFile senha(dir.filePath(QStringLiteral("senha.txt")));
    ASSERT_TRUE(senha.open(QIODevice::WriteOnly));
    senha.write(QByteArray::fromStdString(certsAutoridade().clientPfxPassword));
    senha.close();
    QFile ini(dir.filePath(QStringLiteral("mdfe.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The password file and the endpoint table are given as bare names. Both lie in the same
    // folder as this settings file. The password itself is not written here, only the name of the
    // file that holds it.
    ini.write("[MDFe]\npfx=" + QByteArray::fromStdString(certsAutoridade().clientPfx)
              + "\nsenha_arquivo=senha.txt\nuf=SP\nambiente=2\ntabela=VIRaServicosMDFe.ini\nca="
              + QByteArray::fromStdString(certsAutoridade().caCert) + "\nschemas=" + pastaSchemas().toUtf8() + "\n");
    ini.close();
    const QString pasta = dir.filePath(QStringLiteral("saida"));
    // Each prepend goes in front of the last one, so the order is built backwards: the call with
    // status runs the program as -c, the settings file, -p, the output folder, status.
    const auto rodar = [&](QStringList args) {
        args.prepend(pasta);
        args.prepend(QStringLiteral("-p"));
        args.prepend(ini.fileName());
        args.prepend(QStringLiteral("-c"));
        return ctetest::executar(programa, args);
    };
    s = rodar({QStringLiteral("status")});
    EXPECT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("107 - Servico em Operacao")) << s.texto.toStdString();

    s = rodar({QStringLiteral("enviar"), exemplos + QStringLiteral("/mdfe-rodoviario.xml")});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("100 - Autorizado o uso do MDF-e")) << s.texto.toStdString();
    const qsizetype p = s.texto.indexOf("Chave: ");
    ASSERT_GE(p, 0);
    // The label with its space is 7 characters long and an access key has 44 digits, so this cuts
    // out just the key, whatever the program prints after it.
    const QString chave = QString::fromLatin1(s.texto.mid(p + 7, 44));
    QFile autorizado(pasta + QLatin1Char('/') + chave + QStringLiteral("-mdfe.xml"));
    ASSERT_TRUE(autorizado.open(QIODevice::ReadOnly));
    EXPECT_EQ(errosEsquema(autorizado.readAll(), QStringLiteral("procMDFe_v3.00.xsd")), QString());

    // two drivers included, each its own event; the first one sent again is not sent
    const int eventosAntes = aut->mdfe().eventos(chave);
    s = rodar({QStringLiteral("evento"), QStringLiteral("condutor"), chave, QStringLiteral("JOAO CONDUTOR"), QStringLiteral("111.444.777-35")});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("135 - ")) << s.texto.toStdString();
    s = rodar({QStringLiteral("evento"), QStringLiteral("condutor"), chave, QStringLiteral("MARIA CONDUTORA"), QStringLiteral("123.456.789-09")});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("135 - ")) << s.texto.toStdString();
    EXPECT_EQ(aut->mdfe().eventos(chave), eventosAntes + 2);
    const int pedidos = aut->pedidosDe("mdfe-evento");
    // The same CPF as the first driver, now without punctuation. It must be recognised as the same
    // person: the program ends with 0, names sequence 1 and sends nothing, so the request count
    // stays put.
    s = rodar({QStringLiteral("evento"), QStringLiteral("condutor"), chave, QStringLiteral("JOAO CONDUTOR"), QStringLiteral("11144477735")});
    EXPECT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("já foi incluído neste MDF-e (sequência 1")) << s.texto.toStdString();
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), pedidos);
    s = rodar({QStringLiteral("evento"), QStringLiteral("encerramento"), chave, QStringLiteral("35"), QStringLiteral("3550308")});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("135 - ")) << s.texto.toStdString();
    s = rodar({QStringLiteral("consultar"), chave});
    EXPECT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("132 - ")) << s.texto.toStdString();
    s = rodar({QStringLiteral("nao-encerrados"), kCNPJCertificado});
    EXPECT_TRUE(s.texto.contains("112 - ")) << s.texto.toStdString();
    // a password never read from the settings file; wrong arguments are the usage
    EXPECT_EQ(rodar({QStringLiteral("evento"), QStringLiteral("encerramento"), chave}).rc, 2);
}

TEST_F(ServicosMDFe, TLSRecusadoEnviaDepoisOsMesmosBytes)
{
    Manifesto &m = carregar(mdfe);
    m.Assinar();
    const QByteArray assinado = m.XMLAssinado();
    // a trust file the authority's certificate does not chain to (another company's certificate): the
    // request cannot have left
    mdfe.SSL().SetArquivoCA(QFileInfo(ca()).path() + QStringLiteral("/outra.pem"));
    EXPECT_THROW(mdfe.Enviar(QStringLiteral("1"), true), std::exception);
    TEntradaDiario e;
    ASSERT_TRUE(mdfe.Diario().Ler(m.NumID(), e));
    // Not sent is a different state from open: the request certainly never left, so the next
    // Enviar may send directly without asking about the key first.
    EXPECT_EQ(e.Estado, kEstadoNaoEnviado);
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao-sinc"), 0);
    mdfe.SSL().SetArquivoCA(ca());
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    // assinado was taken before the failed attempt. What the authority finally got must equal it,
    // so the retry sends the stored signature and does not sign anew.
    EXPECT_EQ(aut->mdfe().recebido(m.NumID()), ExtrairElemento(assinado, "MDFe"));
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao-sinc"), 1);
}

TEST_F(ServicosMDFe, RespostasAtrasadasAlemDoPrazo)
{
    // The client waits 1000 ms and the authority answers after 2500, so the client always gives up
    // first while the request has already arrived. It has to be settled by a query, not by a
    // second send.
    mdfe.Configuracoes().WebServices().SetTimeOut(1000);
    Roteiro lento = roteiro(Roteiro::Tipo::Atrasar, "mdfe-recepcao");
    lento.atraso = std::chrono::milliseconds(2500);
    aut->roteiro(lento);
    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1")));
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao"), 1);
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
    EXPECT_TRUE(m.Confirmado());

    // a closing timed out: one request, settled from the situation's procEventoMDFe
    lento.servico = "mdfe-evento";
    aut->roteiro(lento);
    evento(mdfe, teEncerramento, m.NumID());
    ASSERT_TRUE(mdfe.EnviarEvento(1));
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 1);
    // One query from the send above and one from the closing.
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 2);
    EXPECT_EQ(mdfe.WebServices().EnvEvento().cStat, 135);
}

TEST_F(ServicosMDFe, ConsultarEEnviarEventoPelasRegrasDoComponente)
{
    // Runs a call and returns its exception's text, or an empty string when nothing is thrown, so
    // a call that wrongly succeeds fails the comparison too.
    const auto mensagem = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(mensagem([&] { mdfe.Consultar(); }), QStringLiteral("ERRO: Nenhum MDF-e ou Chave Informada!"));
    mdfe.EventoMDFe().Evento.Clear();
    EXPECT_EQ(mensagem([&] { mdfe.EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    // Two events against a limit of one per batch. The message begins with the limit and ends with
    // the number found. The refusal leaves the batch as it was, so the same call can be made again
    // to check the ending.
    mdfe.EventoMDFe().Evento.New();
    mdfe.EventoMDFe().Evento.New();
    EXPECT_TRUE(mensagem([&] { mdfe.EnviarEvento(1); })
                    .startsWith(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido.")));
    EXPECT_TRUE(mensagem([&] { mdfe.EnviarEvento(1); }).endsWith(QStringLiteral(": 2")));
    EXPECT_TRUE(aut->pedidos().empty());

    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    const QString chave = m.NumID();
    evento(mdfe, teCancelamento, mdfefix::chaveMDFe(3));
    EXPECT_EQ(mensagem([&] { mdfe.EnviarEvento(1); }),
              QStringLiteral("Não existe MDFe com a chave [") + mdfefix::chaveMDFe(3) + QStringLiteral("] carregado"));
    // the key written with punctuation, sequence 0 and no protocol: the loaded manifest's, sequence 1
    QString pontuada = chave;
    // The second position counts the dot already put in: the text starts with 2 digits, a dot, 7
    // digits and a dash. The component has to reduce it to digits to find the loaded manifest.
    pontuada.insert(2, QLatin1Char('.')).insert(10, QLatin1Char('-'));
    evento(mdfe, teCancelamento, pontuada, 0);
    ASSERT_TRUE(mdfe.EnviarEvento(1)) << mdfe.WebServices().EnvEvento().Msg().toStdString();
    // Read back from the batch after the send, since the component writes the values it completed
    // into the same event.
    const TInfEvento &e = mdfe.EventoMDFe().Evento.Items(0)->InfEvento;
    EXPECT_EQ(e.nSeqEvento, 1);
    EXPECT_EQ(e.detEvento.nProt, m.MDFe().procMDFe.nProt);
    EXPECT_EQ(e.tpAmb, taHomologacao);

    // a key given: the list emptied, the answer for that key; every loaded manifest otherwise
    EXPECT_TRUE(mdfe.Consultar(chave));
    EXPECT_EQ(mdfe.Manifestos().Count(), 0);
    EXPECT_EQ(mdfe.WebServices().Consulta().cStat, 101);
    carregar(mdfe);
    mdfe.Manifestos()[0].GerarXML();
    const int antes = aut->pedidosDe("mdfe-consulta");
    EXPECT_TRUE(mdfe.Consultar());
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), antes + 1);
}

TEST_F(ServicosMDFe, NumeroAbertoSobOutraChaveConsultadoAntes)
{
    // the same number and series went out under another key (another code) and its outcome is open
    Manifesto &antes = carregar(mdfe);
    // The code is part of the access key, so changing it gives another key while number and series
    // stay those of the fixture loaded again below.
    antes.MDFe().Ide.cMDF = 11223344;
    antes.Assinar();
    TEntradaDiario e;
    e.Chave = antes.NumID();
    e.Estado = kEstadoEnviando;
    e.Digest = antes.MDFe().signature.DigestValue;
    // Unlike the entry made by hand in the earlier test, this one also has issuer, model, series
    // and number. The new manifest has another key, so these are what the two have in common.
    e.CNPJ = kCNPJCertificado;
    e.Modelo = 58;
    e.Serie = antes.MDFe().Ide.serie;
    e.Numero = antes.MDFe().Ide.nMDF;
    mdfe.Diario().RegistrarEnvio(e, antes.XMLAssinado());
    RIDOzMDFe outro; // and made it to the authority
    preparar(outro, QStringLiteral("Outro"));
    ASSERT_TRUE(outro.Manifestos().LoadFromString(antes.XMLAssinado()));
    ASSERT_TRUE(outro.Enviar(QStringLiteral("1"), true));
    aut->limparPedidos();

    // This clears the list antes pointed into. The earlier key is read from the journal entry from
    // here on.
    Manifesto &m = carregar(mdfe);
    try {
        mdfe.Enviar(QStringLiteral("2"), true);
        ADD_FAILURE() << "sent";
    } catch (const ERIDOzMDFeException &x) {
        // The new manifest is refused with a message naming the earlier key, found authorised by
        // the single query, and it is never sent under its own key.
        EXPECT_TRUE(x.Message().contains(e.Chave)) << x.what();
    }
    EXPECT_NE(m.NumID(), e.Chave);
    EXPECT_EQ(aut->pedidosDe("mdfe-consulta"), 1);
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao-sinc"), 0);
}

TEST_F(ServicosMDFe, DistribuicaoPeloUltimoNSU)
{
    Manifesto &m = carregar(mdfe);
    ASSERT_TRUE(mdfe.Enviar(QStringLiteral("1"), true));
    TMDFeDistDFeInt &d = mdfe.WebServices().DistribuicaoDFe();
    d.CNPJCPF = kCNPJCertificado;
    // Starting from 0 asks for everything the authority holds for this CNPJ, which is the one
    // manifest just authorised.
    d.ultNSU = QStringLiteral("0");
    ASSERT_TRUE(d.Executar()) << d.Msg().toStdString();
    EXPECT_EQ(d.cStat, 138);
    const auto p = aut->pedidos().back();
    EXPECT_EQ(p.servico, "mdfe-distribuicao");
    EXPECT_EQ(ctetest::errosEsquemaEm(ctetest::raizFontes() + QStringLiteral("/data/schemas/mdfe-PL_MDFeDistDFe_100"), p.xml,
                             QStringLiteral("distDFeInt_v1.00.xsd")),
              QString());
    ASSERT_EQ(d.Documentos.size(), 1);
    EXPECT_TRUE(d.Documentos[0].Erro.isEmpty()) << d.Documentos[0].Erro.toStdString();
    EXPECT_EQ(errosEsquema(d.Documentos[0].XML, QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(ExtrairElemento(d.Documentos[0].XML, "MDFe"), ExtrairElemento(m.XMLOriginal(), "MDFe"));
    // asked again from the NSU it gave back: nothing more
    d.ultNSU = d.ultNSURetorno;
    ASSERT_TRUE(d.Executar());
    EXPECT_EQ(d.cStat, 137);
    EXPECT_TRUE(d.Documentos.isEmpty());
}
