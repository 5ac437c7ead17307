// The CT-e web services at the loopback authority: the service status of layout 4.00 (no SOAP
// header), its scripted answers, and an address the table does not hold named before any request;
// the qvr-cte service commands as a newcomer runs them, with a hand-written [CTe] section.

#include "../cte_apoio.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/nfe/mensagens/distdfe.h"
#include "platform/virautil.h"
#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

using namespace ctetest;
using namespace cte;

namespace {

// Every call in one run hands testCerts the same directory, and the process id in its name keeps
// test processes that run side by side out of each other's folder.
const qvrtest::TestCerts &certsAutoridade()
{
    // Static, so the path is built once, at the first call. QCoreApplication::applicationPid() is
    // a static function and needs no application object.
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-cte-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

// Each test gets a fresh temporary folder, its own running authority and its own component set up
// for state SP in the test environment. The tests differ by what they script at the authority
// before sending and by what they count in its request log afterwards.
class ServicosCTe : public ::testing::Test {
protected:
    void SetUp() override
    {
        aut = std::make_unique<qvrtest::AutoridadeFiscal>(
            certsAutoridade(), raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
        // Started before the table is written, because the addresses in the copied table are to
        // point at this running authority; acrescentarEnderecos300 reads the same instance's
        // baseUrl() later.
        aut->start();
        tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
        // The shipped table is the source and the copy in the temporary folder is what the
        // component reads, so a test can rewrite the copy without touching the source tree.
        aut->escreverTabela(raizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
        TConfiguracoesCTe &cf = cte.Configuracoes();
        cf.Geral().SetSSLCryptLib(cryOpenSSL);
        cf.Geral().SetSSLXmlSignLib(xsLibXml2);
        cf.Geral().SetSSLHttpLib(httpWinHttp);
        cf.Certificados().SetArquivoPFX(QString::fromStdString(certsAutoridade().clientPfx));
        cf.Certificados().SetSenha(AnsiString(certsAutoridade().clientPfxPassword.c_str()));
        // The CA file is set on SSL(), not on Configuracoes(). Tests that copy the configuration
        // to a second component with Assign therefore set it again themselves.
        cte.SSL().SetArquivoCA(QString::fromStdString(certsAutoridade().caCert));
        cf.Arquivos().SetIniServicos(tabela);
        cf.Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
        cf.Arquivos().SetPathSchemas(pastaSchemas() + QLatin1Char('/'));
        // Saving starts switched off in both places. Tests that look for files on disk must turn
        // it on, while PathSalvar already points inside the temporary folder, so whatever is
        // written goes away with it.
        cf.Arquivos().Salvar = false;
        cf.Geral().Salvar = false;
        cf.WebServices().SetUF(QStringLiteral("SP"));
        cf.WebServices().SetAmbiente(taHomologacao);
        // Milliseconds: ten seconds for ordinary requests. CancelamentoAlemDoPrazoUmPedidoSo
        // lowers this to get past it with a delayed answer.
        cf.WebServices().SetTimeOut(10000);
    }
    // GoogleTest calls this after a fatal assertion in the test body too, so the authority is
    // stopped while the fixture's members still exist.
    void TearDown() override { aut->stop(); }
    // Addresses of layout 3.00 at the stand-in, which the shipped table no longer lists, in the test's
    // copy of it (section CTe_SP_H).
    void acrescentarEnderecos300(std::initializer_list<const char *> servicos)
    {
        QFile t(tabela);
        // An ASSERT inside a helper returns from the helper, not from the test that called it; the
        // test is marked failed but goes on. It also obliges the helper to return void.
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        QByteArray texto = t.readAll();
        t.close();
        QByteArray linhas;
        // Each name gives one line: CTeRecepcao becomes the key CTeRecepcao_3.00, with a path that
        // ends in cterecepcao.asmx under the authority's base address.
        for (const char *s : servicos)
            linhas += QByteArray(s) + "_3.00=" + QByteArray::fromStdString(aut->baseUrl())
                + "/homologacao.nfe.fazenda.sp.gov.br/CTeWS/" + QByteArray(s).toLower() + ".asmx\r\n";
        // The new lines go directly under the section header. The match needs the header followed
        // by CR LF; if the table were saved with other line ends, replace would find nothing and
        // the text would be written back unchanged.
        texto.replace("[CTe_SP_H]\r\n", "[CTe_SP_H]\r\n" + linhas);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(texto);
        t.close();
        // The path is the same as in SetUp. It is set again after the file is closed, so that a
        // read made from here on finds the added lines complete on disk.
        cte.Configuracoes().Arquivos().SetIniServicos(tabela);
    }

    // No schema of layout 3.00 is shipped. For the batch through Enviar the test derives a stand-in set
    // from the shipped 4.00 one in its own folder (each file again as _v3.00, its version pattern and
    // includes moved to 3.00): not the official 3.00 schemas, only enough for the component to validate
    // what it writes under 3.00 before sending.
    void usarSchemas300()
    {
        const QString pasta = dir.filePath(QStringLiteral("schemas300"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QDir origem(pastaSchemas());
        for (const QString &nome : origem.entryList({QStringLiteral("*.xsd")}, QDir::Files)) {
            QFile f(origem.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray texto = f.readAll();
            // Every schema is copied under its own name, including those without the _v4.00
            // ending, so that an include naming such a file still resolves in the new folder.
            ASSERT_TRUE(QFile::copy(f.fileName(), pasta + QLatin1Char('/') + nome));
            if (!nome.endsWith(QLatin1String("_v4.00.xsd")))
                continue;
            QByteArray v300 = texto;
            // The C++ literal 4\\.00 is the text 4\.00, the way a schema pattern writes the
            // version with an escaped dot; the third replacement covers patterns that open a group
            // after the dot. The first one moves the includes, so a 3.00 file pulls in 3.00 files
            // and not the 4.00 copies beside them.
            v300.replace("_v4.00.xsd", "_v3.00.xsd").replace("4\\.00", "3\\.00").replace("4\\.(", "3\\.(");
            // The loop variable is const, so the name is copied before it is changed:
            // cte_v4.00.xsd is written again as cte_v3.00.xsd. The file object ends with the pass
            // of the loop, which flushes and closes it.
            QFile g(pasta + QLatin1Char('/') + QString(nome).replace(QLatin1String("_v4.00"), QLatin1String("_v3.00")));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(v300);
        }
        // The trailing slash is part of the value here just as in SetUp. The component reads the
        // derived folder from this call on, so it has to come before the send that validates.
        cte.Configuracoes().Arquivos().SetPathSchemas(pasta + QLatin1Char('/'));
    }
    // Layout 3.00 with the batch's, the receipt's and the query's addresses; n documents of distinct
    // numbers (and so keys), signed.
    void prepararLote300(int n)
    {
        // The configured layout and the versao field of every document are both moved to 3.00; a
        // test that changes one has to change the other, or the message and its content would tell
        // different versions.
        cte.Configuracoes().Geral().VersaoDF = TVersaoCTe::ve300;
        // Five attempts leave room for the three receipt queries that the scripted batches need
        // (105, 105, 104), and the interval of 1000 ms is what the tests measure between arrivals.
        cte.Configuracoes().WebServices().SetTentativas(5);
        cte.Configuracoes().WebServices().SetIntervaloTentativas(1000);
        acrescentarEnderecos300({"CTeRecepcao", "CTeRetRecepcao", "CTeConsultaProtocolo"});
        for (int i = 0; i < n; ++i) {
            Conhecimento &k = cte.Conhecimentos().Add();
            ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
            k.CTe().infCTe.versao = 3.00;
            // The first document keeps the number of the sample and the next ones count up from
            // it. This must happen before Assinar, because the signature covers the number and the
            // key built from it.
            k.CTe().ide.nCT += i;
            k.Assinar();
        }
    }
    // Another run of the program over the same journal, with the documents' signed bytes loaded.
    void outraExecucao(RIDOzCTe &outro)
    {
        // The copied configuration carries the save path too, which is what makes the second
        // component meet the entries that the first one left in the journal.
        outro.Configuracoes().Assign(cte.Configuracoes());
        outro.SSL().SetArquivoCA(QString::fromStdString(certsAutoridade().caCert));
        for (int i = 0; i < cte.Conhecimentos().Count(); ++i)
            outro.Conhecimentos().LoadFromString(cte.Conhecimentos()[i].XMLAssinado());
    }

    // Members are destroyed in reverse order: the component first, then the authority, and the
    // folder last, so the files outlive the objects that use them. Keep the folder on top.
    QTemporaryDir dir;
    std::unique_ptr<qvrtest::AutoridadeFiscal> aut;
    QString tabela;
    RIDOzCTe cte;
};

TEST_F(ServicosCTe, StatusDoServicoSemCabecalho)
{
    // A reference to the component's own service object, not a copy. The loop below runs the same
    // object again, and its cStat is that of the latest answer.
    TCTeStatusServico &s = cte.WebServices().StatusServico();
    EXPECT_TRUE(s.Executar()) << s.Msg().toStdString();
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.tpAmb, taHomologacao);
    // The component's state is back to idle once the request has ended.
    EXPECT_EQ(cte.Status(), stCTeIdle);
    const auto p = aut->pedidos();
    // ASSERT and not EXPECT, since the lines below index p[0] and would read past the end of an
    // empty log.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].servico, "cte-status");
    EXPECT_FALSE(p[0].corpo.contains("cteCabecMsg"));
    EXPECT_TRUE(p[0].xml.startsWith("<consStatServCTe"));

    // scripted answers: out of operation is an answer, not a success
    for (int c : {108, 109}) {
        // One script and one request in each pass. Executar returns false for both codes while
        // cStat still holds what the authority said, so a caller has to read cStat to tell a
        // stopped service from another failure.
        qvrtest::Roteiro r;
        r.tipo = qvrtest::Roteiro::Tipo::Status;
        r.servico = "cte-status";
        r.cStat = c;
        r.xMotivo = QStringLiteral("Servico Paralisado");
        aut->roteiro(r);
        EXPECT_FALSE(s.Executar());
        EXPECT_EQ(s.cStat, c);
    }
}

TEST_F(ServicosCTe, StatusDo300ComCabecalho)
{
    cte.Configuracoes().Geral().VersaoDF = TVersaoCTe::ve300;
    // The copied table has no 3.00 address for this service until this call; without it the
    // request would have nowhere to go.
    acrescentarEnderecos300({"CTeStatusServico"});
    TCTeStatusServico &s = cte.WebServices().StatusServico();
    EXPECT_TRUE(s.Executar()) << s.Msg().toStdString();
    EXPECT_EQ(s.cStat, 107);
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].corpo.contains("<cteCabecMsg")) << p[0].corpo.left(400).toStdString();
    EXPECT_TRUE(p[0].corpo.contains("<versaoDados>3.00</versaoDados>"));
    // The SOAP action spells the service with a small "te", unlike the table key CTeStatusServico,
    // and the search is case-sensitive.
    EXPECT_TRUE(p[0].soapAction.find("CteStatusServico") != std::string::npos) << p[0].soapAction;
}

TEST_F(ServicosCTe, ConsultaDoProtocoloAnexaSoODigestExato)
{
    TCTeConsulta &q = cte.WebServices().Consulta();
    // A key the authority has not been given: the answer is 217, Executar returns false, and the
    // code can still be read from the service object.
    q.CTeChave = QStringLiteral("35241212345678000195570010000000011000000010");
    EXPECT_FALSE(q.Executar());
    EXPECT_EQ(q.cStat, 217);

    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.Assinar();
    // Taken after Assinar, which is what fills in the digest. The signed bytes are kept as well,
    // to show later that a refused attachment leaves the document unchanged.
    const QString digest = k.CTe().signature.DigestValue;
    const QByteArray assinado = k.XMLAssinado();
    // a digest differing only in letter case is another digest: the answer is kept, nothing attached
    QString outro = digest;
    // Stops at the first letter, so the two digests differ in a single character. Digests are
    // Base64, where upper and lower case stand for different values.
    for (QChar &ch : outro)
        if (ch.isLetter()) {
            ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
            break;
        }
    // The query itself succeeds here: the answer is 100 with a protocol, and true is returned.
    // Success of the query and attachment to the loaded document are separate results, and Anexado
    // tells the second.
    aut->cte().registrarAutorizada(k.NumID(), outro);
    q.CTeChave = k.NumID();
    EXPECT_TRUE(q.Executar());
    EXPECT_EQ(q.cStat, 100);
    EXPECT_FALSE(q.Anexado);
    EXPECT_FALSE(q.Protocolo.isEmpty());
    EXPECT_EQ(q.digVal, outro);
    EXPECT_EQ(k.XMLOriginal(), assinado);

    // The same key registered again, now with the exact digest. The second query is the one that
    // builds the cteProc envelope and marks the loaded document as protected.
    aut->cte().registrarAutorizada(k.NumID(), digest);
    EXPECT_TRUE(q.Executar());
    EXPECT_TRUE(q.Anexado);
    EXPECT_TRUE(k.Protegido());
    EXPECT_EQ(k.cStat(), 100);
    EXPECT_TRUE(k.XMLOriginal().contains("<cteProc"));
    // Comparing the text of the errors, instead of a yes or no, makes a failing run print what the
    // schema check complained of.
    EXPECT_EQ(errosEsquema(k.XMLOriginal(), QStringLiteral("procCTe_v4.00.xsd")), QString());
    // the signed document inside the envelope is the one signed, byte for byte
    EXPECT_TRUE(k.XMLOriginal().contains(assinado.mid(assinado.indexOf("<CTe "))));
}

TEST_F(ServicosCTe, SecaoAusenteNomeadaSemPedido)
{
    // The emission form takes part in choosing the address. The test wants the failure before the
    // network: an exception, and a request log that is still empty.
    cte.Configuracoes().Geral().SetFormaEmissao(teSVCRS);
    EXPECT_THROW(cte.WebServices().StatusServico().Executar(), std::exception);
    EXPECT_TRUE(aut->pedidos().empty());
}

// The key of the same number under another random code (the check digit is not verified there).
QString mesmaNumeracao(const QString &chave)
{
    // The first 35 digits hold state, year and month, CNPJ, model, series, number and emission
    // type; the next eight are the random code and the last is the check digit. So 35 + 8 + 1
    // gives a full key of 44 digits with the same numbering.
    return chave.left(35) + QStringLiteral("99999999") + chave.right(1);
}

TEST_F(ServicosCTe, EnvioAutorizadoUmaVezComEnvelopeValido)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.Assinar();
    const QByteArray assinado = k.XMLAssinado();
    const QString chave = k.NumID();
    // One call covers the reception and the envelope. The counts below show that a plain
    // authorisation costs one request and that no query follows it.
    EXPECT_TRUE(cte.Enviar(QStringLiteral("7")));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 0);
    EXPECT_EQ(k.cStat(), 100);
    EXPECT_TRUE(k.Protegido());
    EXPECT_EQ(errosEsquema(k.XMLOriginal(), QStringLiteral("procCTe_v4.00.xsd")), QString());
    // Cuts off whatever stands before the element, such as an XML declaration. The space in the
    // search text keeps it from stopping at another element whose name merely begins with CTe.
    const QByteArray elemento = assinado.mid(assinado.indexOf("<CTe "));
    // what reached the authority, unpacked, and what the envelope holds are the bytes signed
    EXPECT_EQ(aut->cte().recebido(chave), elemento);
    EXPECT_TRUE(k.XMLOriginal().contains(elemento));
    TEntradaDiario e;
    // The journal is keyed by the access key. The ASSERT guards the next lines, since the entry
    // has content to check after a successful Ler.
    ASSERT_TRUE(cte.Diario().Ler(chave, e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
    // NFeProc returns the CT-e envelope here in spite of its name, byte for byte the one the
    // loaded document holds.
    EXPECT_EQ(cte.Diario().NFeProc(chave), k.XMLOriginal());
    // Closing removes the entry, so a later Ler on the key returns false. Until this call, a
    // processed document stays in the journal together with its envelope.
    cte.FecharPendente(chave);
    EXPECT_FALSE(cte.Diario().Ler(chave, e));
}

TEST_F(ServicosCTe, ArquivoComModeloDeAssinaturaVazioAssinadoAntesDeIr)
{
    // a document written with its empty signature template, as the samples tool qvr-cte-exemplos writes it
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    // The writer is given the address of the document, so c has to live at least as long as w.
    TCTeW w(&c);
    ctefix::configurar(w);
    w.Opcoes().GerarTagAssinatura = taSempre;
    w.GerarXml();
    // A precondition, not the subject: without an empty SignatureValue in the text, the rest would
    // pass without testing the template.
    ASSERT_TRUE(w.Gerador().ArquivoFormatoXML().contains(QLatin1String("<SignatureValue></SignatureValue>")));
    cte.Conhecimentos().LoadFromString(w.Gerador().ArquivoFormatoXML().toUtf8());
    ASSERT_EQ(cte.Conhecimentos().Count(), 1);
    // The presence of a Signature element does not count as signed; an empty value leaves
    // EstaAssinado false. That is what makes Enviar sign the document first, and the authorisation
    // below confirms the result.
    EXPECT_FALSE(cte.Conhecimentos()[0].EstaAssinado());
    EXPECT_TRUE(cte.Enviar(QStringLiteral("13")));
    EXPECT_EQ(cte.Conhecimentos()[0].cStat(), 100);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
}

TEST_F(ServicosCTe, RespostaPerdidaDecididaPorUmaConsulta)
{
    qvrtest::Roteiro r;
    // The connection is dropped after the authority has stored the document, so the sender cannot
    // know the outcome. The autorizada check below confirms that the document was kept.
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    r.servico = "cte-recepcao";
    aut->roteiro(r);
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    // The document was not signed here beforehand; Enviar does that. It still returns true after
    // the lost answer, because the query by key brings the protocol: one reception, one query, and
    // the entry ends as processed.
    EXPECT_TRUE(cte.Enviar(QStringLiteral("8")));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 1);
    EXPECT_TRUE(aut->cte().autorizada(k.NumID()));
    EXPECT_TRUE(k.Protegido());
    EXPECT_EQ(k.cStat(), 100);
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
}

TEST_F(ServicosCTe, ConsumoIndevidoEncerraSemOutroPedido)
{
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::ConsumoIndevido;
    r.servico = "cte-recepcao";
    aut->roteiro(r);
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    // A try block instead of EXPECT_THROW where the text of the exception matters. ADD_FAILURE
    // marks the case in which the send returns without throwing.
    try {
        cte.Enviar(QStringLiteral("40"));
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QLatin1String("656"))) << ex.what();
    }
    // Counts the requests to all services together, so this also rules out a query after the 656.
    // The entry is recorded as not sent, unlike the open one that a lost answer leaves.
    EXPECT_EQ(aut->pedidos().size(), 1u);
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoNaoEnviado);
}

TEST_F(ServicosCTe, TLSRecusadoEnviaDepoisOsMesmosBytes)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.Assinar();
    const QByteArray assinado = k.XMLAssinado();
    // a trust file the authority's certificate does not chain to: the request cannot have left
    const QString ca = QString::fromStdString(certsAutoridade().caCert);
    // The other certificate file lies in the same folder as the right one. The handshake fails on
    // the sender's side, which is why the authority counts no reception.
    cte.SSL().SetArquivoCA(QFileInfo(ca).path() + QStringLiteral("/outra.pem"));
    EXPECT_THROW(cte.Enviar(QStringLiteral("41")), std::exception);
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoNaoEnviado);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 0);
    cte.SSL().SetArquivoCA(ca);
    ASSERT_TRUE(cte.Enviar(QStringLiteral("41")));
    // Compared with the bytes signed before the first attempt: the second send reuses that
    // signature instead of making a new one. A fresh signature could differ from what the journal
    // already holds under the key.
    EXPECT_EQ(aut->cte().recebido(k.NumID()), ExtrairElemento(assinado, "CTe"));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
}

TEST_F(ServicosCTe, ConsultaFalhandoTambemOProximoEnvioConsultaAntes)
{
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    r.servico = "cte-recepcao";
    aut->roteiro(r);
    // Two scripts for two services. The reception stores the document and drops the connection,
    // then the query that should settle it is cut off as well, so Enviar has nothing left to
    // decide by and throws.
    qvrtest::Roteiro q;
    q.tipo = qvrtest::Roteiro::Tipo::ResetAntes;
    q.servico = "cte-consulta";
    aut->roteiro(q);
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    EXPECT_THROW(cte.Enviar(QStringLiteral("42")), std::exception);
    const QString chave = k.NumID();
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(chave, e));
    EXPECT_TRUE(e.Aberta());
    // the next send, as another run would make it: the key consulted first, never sent again
    RIDOzCTe depois;
    // The copied configuration leads to the same journal, where the entry is still open. That
    // entry, not any state in memory, is what makes the new component ask before it sends.
    depois.Configuracoes().Assign(cte.Configuracoes());
    depois.SSL().SetArquivoCA(QString::fromStdString(certsAutoridade().caCert));
    depois.Conhecimentos().LoadFromString(k.XMLAssinado());
    ASSERT_EQ(depois.Conhecimentos().Count(), 1);
    Conhecimento &d = depois.Conhecimentos()[0];
    EXPECT_TRUE(depois.Enviar(QStringLiteral("43")));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    // Two queries in all: the one that was cut off and the one of this second run. The reception
    // count stays at the single request of the first run.
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 2);
    EXPECT_TRUE(d.Protegido());
}

TEST_F(ServicosCTe, ImpressaoQueFalhaDeixaOEnvelope)
{
    // A printer that fails on every document. The second argument of Enviar below, true, asks for
    // printing, so the exception comes out of the send although the CT-e is already authorised.
    struct Falha : TImpressaoCTe {
        void ImprimirDACTe(Conhecimento *) override { throw ERIDOzCTeException(QStringLiteral("impressora desligada")); }
    } impressao;
    cte.SetDACTE(&impressao);
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    EXPECT_THROW(cte.Enviar(QStringLiteral("44"), true), std::exception);
    // The envelope is in the journal before printing starts, so a failed print loses nothing of
    // the authorisation.
    EXPECT_EQ(cte.Diario().NFeProc(k.NumID()), k.XMLOriginal());
    EXPECT_TRUE(k.XMLOriginal().contains("<cteProc"));
    // The printer is a local of this test, while the component belongs to the fixture and lives
    // longer, so the pointer has to be cleared. An ASSERT added above would return before this
    // line.
    cte.SetDACTE(nullptr);
}

TEST_F(ServicosCTe, DuplicidadeConsultadaEAnexada)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.Assinar();
    // Registered with the digest of the very document about to be sent, which is why Assinar has
    // to come first. The authority answers the send as a duplicate, and the query finds an equal
    // digest to attach by.
    aut->cte().registrarAutorizada(k.NumID(), k.CTe().signature.DigestValue);
    EXPECT_TRUE(cte.Enviar(QStringLiteral("9")));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 1);
    EXPECT_TRUE(k.Protegido());
}

// The reception answered with its protocol under another key (the CT-e itself kept by the
// authority): the send is no success and nothing is taken as authorised; the entry stays open, and
// the next send settles it by one query of its own key, never a second request.
TEST_F(ServicosCTe, ProtocoloDeOutraChaveNaoAutorizaEFicaParaAConsulta)
{
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::OutraChave;
    r.servico = "cte-recepcao";
    aut->roteiro(r);
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    try {
        cte.Enviar(QStringLiteral("11"));
        ADD_FAILURE() << "tido como autorizado";
    } catch (const std::exception &ex) {
        const QString m = QString::fromUtf8(ex.what());
        EXPECT_TRUE(m.contains(QStringLiteral("que não é deste CT-e"))) << ex.what();
        EXPECT_TRUE(m.contains(k.NumID())) << ex.what();
    }
    EXPECT_FALSE(k.Protegido());
    // No part of the foreign protocol is left on the document; the send gives up without filling
    // in nProt.
    EXPECT_TRUE(k.CTe().procCTe.nProt.isEmpty());
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
    EXPECT_TRUE(e.Aberta()) << e.Estado.toStdString();
    // The lot number is new but the entry is found by key. The counts below cover both sends: the
    // reception stays at one from the first, and the only query belongs to this one.
    EXPECT_TRUE(cte.Enviar(QStringLiteral("12")));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 1);
    EXPECT_TRUE(k.Protegido());
    ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
}

TEST_F(ServicosCTe, NumeroDeOutraChaveNomeiaAChave)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.Assinar();
    // Same issuer, series and number but another random code, so the key differs and the authority
    // refuses with 539. The message must name the key that holds the number, because the sender
    // cannot get it from the document.
    const QString outra = mesmaNumeracao(k.NumID());
    aut->cte().registrarAutorizada(outra, QStringLiteral("AAAA"));
    try {
        cte.Enviar(QStringLiteral("10"));
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(outra)) << ex.what();
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QLatin1String("539"))) << ex.what();
    }
    EXPECT_FALSE(k.Protegido());
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
    // The refusal is a definite answer and is recorded as rejected, unlike a lost answer, which
    // leaves the entry open for a query.
    EXPECT_EQ(e.Estado, kEstadoRejeitado);
}

TEST_F(ServicosCTe, MensagemAcimaDe512000BytesRecusadaSemPedido)
{
    // NF-e keys of drawn numbers and codes: what gzip cannot shrink below the bound
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    auto &nfes = k.CTe().infCTeNorm.infDoc.infNFe;
    // The sample's own notes go first, so the list holds nothing but the 45000 drawn ones.
    nfes.Clear();
    // A fixed seed gives the same keys in every run, so the size of the message does not vary.
    std::mt19937 sorteio(75);
    const TDateTime emissao = TDateTime::fromQDateTime(QDateTime(QDate(2024, 11, 28), QTime(8, 0)));
    // Each key has 44 digits, so the keys alone are 45000 x 44 = 1,980,000 bytes before
    // compression. The number is drawn from 1 to 999999999, the + 1 ruling out zero, and the code
    // from 0 to 99999998. Running numbers would pack far smaller and might slip under the bound.
    for (int i = 0; i < 45000; ++i)
        nfes.New()->chave = GerarChaveAcesso(35, emissao, QStringLiteral("98765432000198"), 1,
                                             static_cast<int>(sorteio() % 999999999) + 1, 1,
                                             static_cast<int>(sorteio() % 99999999), 55);
    k.Assinar();
    try {
        // Goes straight to the reception service and not through cte.Enviar, so the size limit is
        // shown to hold in the service itself.
        cte.WebServices().Enviar().Executar();
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QLatin1String("500 Kbytes"))) << ex.what();
    }
    EXPECT_TRUE(aut->pedidos().empty());
}

TEST_F(ServicosCTe, DoisDocumentosOuOutroAmbienteRecusadosSemPedido)
{
    for (int i = 0; i < 2; ++i)
        ctefix::montar(cte.Conhecimentos().Add().CTe(), QStringLiteral("cte-rodoviario"));
    EXPECT_THROW(cte.Enviar(QStringLiteral("11")), std::exception);
    // The list is emptied so that the second case has a single document, and its refusal can come
    // only from the environment.
    cte.Conhecimentos().Clear();
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    // Changes the document alone: it says production while the configuration says test
    // environment. The empty log at the end covers both cases.
    k.CTe().ide.tpAmb = taProducao;
    EXPECT_THROW(cte.Enviar(QStringLiteral("12")), std::exception);
    EXPECT_TRUE(aut->pedidos().empty());
}

// An authorised road CT-e loaded in the component, and one event of it to send.
TInfEvento &eventoDoAutorizado(RIDOzCTe &cte, TpcnTpEvento tipo, int seq = 1)
{
    // The event belongs to the component's list, and the reference is good until that list is
    // cleared. Key, CNPJ and protocol are left unfilled: with the authorised CT-e loaded, sending
    // takes them from it, and a test without one has to set them.
    TInfEvento &e = cte.EventoCTe().Evento.New()->InfEvento;
    e.tpEvento = tipo;
    e.nSeqEvento = seq;
    e.dhEvento = TDateTime::fromQDateTime(QDateTime::currentDateTime());
    if (tipo == teCancelamento)
        e.detEvento.xJust = QStringLiteral("Erro na digitacao do valor do frete");
    if (tipo == teCCe) {
        TInfCorrecaoCollectionItem *c = e.detEvento.infCorrecao.New();
        c->grupoAlterado = QStringLiteral("ide");
        c->campoAlterado = QStringLiteral("natOp");
        // The sequence number is written into the corrected value, so two correction letters of
        // one CT-e differ in content as well as in number.
        c->valorAlterado = QStringLiteral("PRESTACAO DE SERVICO %1").arg(seq);
    }
    return e;
}

TEST_F(ServicosCTe, CancelamentoRegistradoComProcEventoValido)
{
    cte.Configuracoes().Arquivos().Salvar = true;
    cte.Configuracoes().Arquivos().PathEvento = dir.filePath(QStringLiteral("Eventos"));
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("20")));
    // Empties the log after the authorisation, so the count below covers the event alone.
    aut->limparPedidos();
    TInfEvento &e = eventoDoAutorizado(cte, teCancelamento);
    EXPECT_TRUE(cte.EnviarEvento(21));
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].servico, "cte-evento");
    EXPECT_EQ(p[0].cStat, 135);
    // layout 4.00: no SOAP header; the protocol of the loaded CT-e taken
    EXPECT_FALSE(p[0].corpo.contains("cteCabecMsg"));
    EXPECT_EQ(e.detEvento.nProt, k.CTe().procCTe.nProt);
    // Two letters, the six digits of the event type, the 44 of the key and three of the sequence:
    // 2 + 6 + 44 + 3 = 55.
    EXPECT_EQ(e.Id.size(), 55);
    const TRetInfEvento &r = cte.EventoCTe().Evento.Items(0)->RetInfEvento;
    EXPECT_EQ(r.cStat, 135);
    EXPECT_FALSE(r.nProt.isEmpty());
    const QByteArray proc = cte.WebServices().EnvEvento().ProcEventoCTe;
    EXPECT_EQ(errosEsquema(proc, QStringLiteral("procEventoCTe_v4.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(proc, QStringLiteral("infEvento"), QString::fromStdString(certsAutoridade().caCert)), QString());
    // saved under the Id's digits, and in the events' journal
    ASSERT_FALSE(r.NomeArquivo.isEmpty());
    // The digits of the Id, 53 of them without the letters, form the file name, so events of one
    // key with another type or sequence go to other files.
    EXPECT_TRUE(r.NomeArquivo.endsWith(VIRaUtil::OnlyNumber(e.Id) + QStringLiteral("-procEventoCTe.xml")));
    EXPECT_TRUE(QFile::exists(r.NomeArquivo));
    TEntradaDiario d;
    // Events have a journal of their own, keyed by the 53 digits of the Id and not by the access
    // key as in Diario().
    ASSERT_TRUE(cte.DiarioEventos().Ler(VIRaUtil::OnlyNumber(e.Id), d));
    EXPECT_EQ(d.Estado, kEstadoProcessado);
    // the query now tells the cancellation and lists the event
    TCTeConsulta &q = cte.WebServices().Consulta();
    q.CTeChave = k.NumID();
    EXPECT_TRUE(q.Executar());
    EXPECT_EQ(q.cStat, 101);
    ASSERT_EQ(q.ProcEventos.size(), 1);
    // Looked up by type, sequence and digest together; 110111 is the cancellation. The digest
    // comes from the journal, so the event found in the answer is matched to the one that was
    // sent.
    EXPECT_FALSE(q.ProcEvento(QStringLiteral("110111"), 1, d.Digest).isEmpty());
    // the digest compared exactly
    EXPECT_TRUE(q.ProcEvento(QStringLiteral("110111"), 1, d.Digest.toLower()).isEmpty() || d.Digest == d.Digest.toLower());
}

TEST_F(ServicosCTe, DoisEventosDoisPedidos)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("22")));
    aut->limparPedidos();
    eventoDoAutorizado(cte, teCCe, 1);
    eventoDoAutorizado(cte, teCCe, 2);
    // One call, but one request for each event of the list, as the count of two shows.
    EXPECT_TRUE(cte.EnviarEvento(23));
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 2);
    EXPECT_EQ(aut->cte().eventos(k.NumID()), 2);
    for (int i = 0; i < 2; ++i) {
        const TInfEventoCollectionItem &item = *cte.EventoCTe().Evento.Items(i);
        EXPECT_EQ(item.RetInfEvento.cStat, 135) << i;
        // Checks the pairing: the answer to event 1 must be in item 0 and that to event 2 in item
        // 1. The Ids end in 001 and 002, the sequence written with three digits.
        EXPECT_EQ(item.RetInfEvento.nSeqEvento, i + 1);
        EXPECT_TRUE(item.InfEvento.Id.endsWith(QStringLiteral("00%1").arg(i + 1)));
    }
}

TEST_F(ServicosCTe, CancelamentoAlemDoPrazoUmPedidoSo)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("47")));
    aut->limparPedidos();
    // the answer later than the time-out: stored at the authority, settled by the query
    cte.Configuracoes().WebServices().SetTimeOut(1000);
    qvrtest::Roteiro lento;
    lento.tipo = qvrtest::Roteiro::Tipo::Atrasar;
    lento.servico = "cte-evento";
    // With 2500 ms against a limit of 1000 the sender has given up well before the answer comes,
    // yet the authority has registered the event. One query finds it, and the result is 135 as if
    // the answer had arrived.
    lento.atraso = std::chrono::milliseconds(2500);
    aut->roteiro(lento);
    eventoDoAutorizado(cte, teCancelamento);
    EXPECT_TRUE(cte.EnviarEvento(48));
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 1);
    EXPECT_EQ(cte.EventoCTe().Evento.Items(0)->RetInfEvento.cStat, 135);
    EXPECT_EQ(aut->cte().eventos(k.NumID()), 1);
}

TEST_F(ServicosCTe, EventoDoEstado51ComPrefixoSoap)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("45")));
    aut->limparPedidos();
    // a station of Mato Grosso: its events' envelope in the prefix "soap", the same namespace, no header
    cte.Configuracoes().WebServices().SetUF(QStringLiteral("MT"));
    eventoDoAutorizado(cte, teCancelamento);
    EXPECT_TRUE(cte.EnviarEvento(46));
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].corpo.contains("<soap:Envelope")) << p[0].corpo.left(300).toStdString();
    EXPECT_TRUE(p[0].corpo.contains("xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\""));
    EXPECT_FALSE(p[0].corpo.contains("cteCabecMsg"));
    EXPECT_EQ(p[0].cStat, 135);
}

TEST_F(ServicosCTe, EventoSemRespostaUmPedidoSoAssentadoPelaConsulta)
{
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("24")));
    aut->limparPedidos();
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    r.servico = "cte-evento";
    aut->roteiro(r);
    eventoDoAutorizado(cte, teCancelamento);
    // True in spite of the dropped connection: the query brings back the registered event, and the
    // procEventoCTe put together from it still passes the schema.
    EXPECT_TRUE(cte.EnviarEvento(25));
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 1);
    EXPECT_EQ(cte.EventoCTe().Evento.Items(0)->RetInfEvento.cStat, 135);
    EXPECT_EQ(errosEsquema(cte.WebServices().EnvEvento().ProcEventoCTe, QStringLiteral("procEventoCTe_v4.00.xsd")), QString());

    // the same event again (another station's list): the duplicate is settled from the query
    aut->limparPedidos();
    RIDOzCTe outro;
    outro.Configuracoes().Assign(cte.Configuracoes());
    outro.SSL().SetArquivoCA(QString::fromStdString(certsAutoridade().caCert));
    // A separate save path, so this component does not find the first one's journal entry. It
    // therefore really sends the event, is told that it is a duplicate, and then asks.
    outro.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Outro")));
    TInfEvento &e = eventoDoAutorizado(outro, teCancelamento);
    // No CT-e is loaded in this component, so the key, issuer and protocol that would come from it
    // are filled in by hand.
    e.chCTe = k.NumID();
    e.CNPJ = k.CTe().Emit.CNPJ;
    e.detEvento.nProt = k.CTe().procCTe.nProt;
    EXPECT_TRUE(outro.EnviarEvento(26));
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 1);
    EXPECT_EQ(outro.EventoCTe().Evento.Items(0)->RetInfEvento.cStat, 135);
    // Two components sent the event, and the authority still holds a single one.
    EXPECT_EQ(aut->cte().eventos(k.NumID()), 1);
}

// A valid key the authority never received.
QString chaveDesconhecida()
{
    // 43 digits, the key without its check digit: state 35, period 2412, the CNPJ, model 57,
    // series 001, number 99, emission type 1 and code 9. GerarDigito returns the 44th through its
    // first argument.
    const QString base = QStringLiteral("3524121234567800019557001000000099100000009");
    int dv = 0;
    GerarDigito(dv, base);
    return base + QString::number(dv);
}

TEST_F(ServicosCTe, EventoRecusadoNomeadoEDeOutroTipoSemSecao)
{
    // With no CT-e loaded, the fields have to be set by hand. They are filled in so that the
    // request really goes out and the refusal, 217, is the authority's own.
    eventoDoAutorizado(cte, teCancelamento).chCTe = chaveDesconhecida();
    cte.EventoCTe().Evento.Items(0)->InfEvento.CNPJ = QStringLiteral("12345678000195");
    cte.EventoCTe().Evento.Items(0)->InfEvento.detEvento.nProt = QStringLiteral("135240000000001");
    try {
        cte.EnviarEvento(27);
        ADD_FAILURE() << "accepted";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QLatin1String("217"))) << ex.what();
    }
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 1);
    // an EPEC of that key, its detail unfilled: refused before any request
    aut->limparPedidos();
    // Without this, the refused cancellation would be in the list beside the EPEC and would be
    // sent with it.
    cte.EventoCTe().Evento.Clear();
    TInfEvento &epec = eventoDoAutorizado(cte, teEPEC);
    epec.chCTe = chaveDesconhecida();
    epec.CNPJ = QStringLiteral("12345678000195");
    EXPECT_THROW(cte.EnviarEvento(28), std::exception);
    EXPECT_TRUE(aut->pedidos().empty());
}

TEST_F(ServicosCTe, DistribuicaoGuardaOsBonsEntreDanificadosGrandesEComCaminho)
{
    // Switched on before the first send, since the files that the distribution stores are part of
    // what is checked.
    cte.Configuracoes().Arquivos().Salvar = true;
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("30")));
    eventoDoAutorizado(cte, teCancelamento);
    ASSERT_TRUE(cte.EnviarEvento(31));
    const QByteArray procEvento = cte.WebServices().EnvEvento().ProcEventoCTe;
    qvrtest::AutoridadeCTe &a = aut->cte();
    // Six documents are queued in this order: a good envelope, text that is not Base64, one past
    // the size limit, one with a path for a key, a summary and an event. The indexes of Documentos
    // below follow it.
    a.publicar("procCTe_v4.00.xsd", k.XMLOriginal());
    a.publicarDocZip("procCTe_v4.00.xsd", "isto nao e base64 !!!");
    // Ten bytes over the limit, and all blanks, which compress to very little. The limit therefore
    // has to be applied to the unpacked length, not to what arrives.
    a.publicar("procCTe_v4.00.xsd", QByteArray(TRetDistDFeInt::TamanhoMaximoDocumento + 10, ' '));
    QByteArray traversal = k.XMLOriginal();
    // The closing tag in the search text limits the change to the chCTe element. The file name is
    // built from the key, so this value would lead out of the save folder; the expected outcome is
    // an error on the document and no file.
    traversal.replace(k.NumID().toLatin1() + "</chCTe>", "../../../../tmp/x</chCTe>");
    a.publicar("procCTe_v4.00.xsd", traversal);
    a.publicar("resCTe_v1.00.xsd", "<resCTe><chCTe>" + k.NumID().toLatin1() + "</chCTe></resCTe>");
    // The NSU of the last document published, which the answer has to report and which the second
    // request starts from.
    const QString ultimo = a.publicar("procEventoCTe_v4.00.xsd", procEvento);
    aut->limparPedidos();

    TCTeDistribuicaoDFe &d = cte.WebServices().DistribuicaoDFe();
    d.CNPJCPF = QStringLiteral("12345678000195");
    d.ultNSU = QStringLiteral("0");
    ASSERT_TRUE(d.Executar()) << d.Msg().toStdString();
    EXPECT_EQ(d.cStat, 138);
    EXPECT_EQ(d.ultNSURetorno, ultimo);
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].cStat, 138); // the request valid by the hand-written schema
    // A document that cannot be used keeps its place in the list with its error, and those after
    // it are still handled. Otherwise the indexes below would shift.
    ASSERT_EQ(d.Documentos.size(), 6);
    EXPECT_TRUE(d.Documentos[0].Erro.isEmpty()) << d.Documentos[0].Erro.toStdString();
    EXPECT_TRUE(d.Documentos[0].Arquivo.endsWith(k.NumID() + QStringLiteral("-cte.xml")));
    EXPECT_FALSE(d.Documentos[1].Erro.isEmpty());
    EXPECT_TRUE(d.Documentos[2].Erro.contains(QLatin1String("limite"))) << d.Documentos[2].Erro.toStdString();
    EXPECT_TRUE(d.Documentos[3].Erro.contains(QLatin1String("recusado"))) << d.Documentos[3].Erro.toStdString();
    EXPECT_TRUE(d.Documentos[3].Arquivo.isEmpty());
    EXPECT_TRUE(d.Documentos[4].Erro.isEmpty());
    EXPECT_TRUE(d.Documentos[4].Arquivo.isEmpty()); // a summary: no file
    EXPECT_TRUE(d.Documentos[5].Arquivo.endsWith(QStringLiteral("-procEventoCTe.xml")));
    // The two files are the CT-e at index 0 and the event at index 5; the three damaged documents
    // and the summary add none.
    EXPECT_EQ(d.ListaArqs.size(), 2);
    QFile salvo(d.Documentos[0].Arquivo);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salvo.readAll().contains(k.XMLOriginal().mid(k.XMLOriginal().indexOf("<cteProc"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x-cte.xml")));

    // nothing new: 137, true, no document
    d.ultNSU = ultimo;
    EXPECT_TRUE(d.Executar());
    EXPECT_EQ(d.cStat, 137);
    EXPECT_TRUE(d.Documentos.isEmpty());
}

TEST_F(ServicosCTe, CadastroPedidoValidoESemEnderecoNomeado)
{
    TCTeConsultaCadastro &c = cte.WebServices().ConsultaCadastro();
    // The two setters exclude each other: setting the CNPJ empties the CPF given before it.
    // Punctuation is dropped, so 12.345.678/0001-95 is kept as 14 digits.
    c.SetCPF(QStringLiteral("111.444.777-35"));
    c.SetCNPJ(QStringLiteral("12.345.678/0001-95"));
    EXPECT_TRUE(c.CPF().isEmpty());
    EXPECT_EQ(c.CNPJ(), QStringLiteral("12345678000195"));
    const QByteArray pedido = c.GerarPedido().toUtf8();
    // The schema of the registry query is looked up in the NF-e folder, not in the CT-e folder
    // that the other checks use.
    EXPECT_EQ(errosEsquemaEm(raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"), pedido,
                             QStringLiteral("consCad_v2.00.xsd")),
              QString());
    // the CT-e table lists no registry service: named, nothing sent
    try {
        c.Executar();
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QLatin1String("CTeConsultaCadastro"))) << ex.what();
    }
    EXPECT_TRUE(aut->pedidos().empty());
}

TEST_F(ServicosCTe, Lote300ConsultadoPeloReciboAteProcessar)
{
    cte.Configuracoes().Geral().VersaoDF = TVersaoCTe::ve300;
    cte.Configuracoes().WebServices().SetTentativas(5);
    cte.Configuracoes().WebServices().SetIntervaloTentativas(1000);
    // The status and query addresses are left out, as this test drives the two batch services by
    // hand and asks for neither.
    acrescentarEnderecos300({"CTeRecepcao", "CTeRetRecepcao"});
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.CTe().infCTe.versao = 3.00;
    k.Assinar();
    qvrtest::Roteiro r;
    // The script names the batch service, yet its effect shows in the receipt: with vezes at 2,
    // two queries are told 105, still processing, and the third gets 104.
    r.tipo = qvrtest::Roteiro::Tipo::Processando;
    r.servico = "cte-recepcao-lote";
    r.vezes = 2;
    aut->roteiro(r);
    TCTeRecepcao &env = cte.WebServices().Enviar();
    // Selects the batch form. The 103 that follows means received and not authorised; it brings a
    // receipt, and the documents have no result yet.
    env.Sincrono = false;
    env.Lote = QStringLiteral("60");
    ASSERT_TRUE(env.Executar()) << env.Msg().toStdString();
    EXPECT_EQ(env.cStat, 103);
    ASSERT_FALSE(env.Recibo.isEmpty());
    auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].xml.startsWith("<enviCTe"));
    EXPECT_TRUE(p[0].corpo.contains("cteCabecMsg")); // 3.00 carries the header
    EXPECT_TRUE(p[0].xml.contains(ExtrairElemento(k.XMLAssinado(), "CTe")));

    // 105, 105, 104, the receipt asked again no sooner than a second by the stand-in's clock
    TCTeRetRecepcao &ret = cte.WebServices().Retorno();
    // With the services called one by one, the receipt has to be passed on by hand. Through
    // cte.Enviar, as in the next test, this is not needed.
    ret.Recibo = env.Recibo;
    ASSERT_TRUE(ret.Executar()) << ret.Msg().toStdString();
    EXPECT_EQ(ret.Consultas, 3);
    EXPECT_EQ(ret.cStat, 104);
    const auto recibos = aut->chegadasDe("cte-retrecepcao");
    ASSERT_EQ(recibos.size(), 3u);
    // Three arrivals make two gaps. The bound is 990 and not 1000 ms, which leaves 10 ms for timer
    // and clock differences.
    for (size_t i = 1; i < recibos.size(); ++i)
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(recibos[i] - recibos[i - 1]).count(), 990);
    EXPECT_EQ(k.cStat(), 100);
    EXPECT_TRUE(k.Confirmado());
    EXPECT_TRUE(k.XMLOriginal().contains("<cteProc"));
    EXPECT_EQ(ret.ChaveCTe, k.NumID());

    // 51 documents: refused before any request
    aut->limparPedidos();
    // Fifty more beside the first make 51, one over the limit. They are copies with the same key,
    // which does not matter, as the message expected is the one about the count.
    for (int i = 0; i < 50; ++i) {
        Conhecimento &m = cte.Conhecimentos().Add();
        m.LerXML(k.XMLAssinado());
    }
    EXPECT_EQ(cte.Conhecimentos().Count(), 51);
    try {
        env.Executar();
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QStringLiteral("máximo de 50"))) << ex.what();
    }
    EXPECT_TRUE(aut->pedidos().empty());
}

TEST_F(ServicosCTe, Lote300PeloEnviarComDiarioConsultadoPeloRecibo)
{
    // The send through Enviar validates against the schemas first, so the derived 3.00 set has to
    // be in place; the test above calls the services directly and does without it.
    usarSchemas300();
    prepararLote300(2);
    // A precondition: the journal is keyed by access key, so equal keys would share one entry and
    // the checks in the loop would say little.
    ASSERT_NE(cte.Conhecimentos()[0].NumID(), cte.Conhecimentos()[1].NumID());
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::Processando;
    r.servico = "cte-recepcao-lote";
    r.vezes = 2;
    aut->roteiro(r);
    // The third argument, false, picks the batch with a receipt; left out, as in most sends here,
    // the synchronous reception is used.
    EXPECT_TRUE(cte.Enviar(QStringLiteral("61"), false, false));
    // one batch with both signed documents, the receipt asked 105, 105, 104 a second apart by the stand-in's clock
    EXPECT_EQ(aut->pedidosDe("cte-recepcao-lote"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 0);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 0);
    const auto p = aut->pedidos();
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(p[0].xml.startsWith("<enviCTe"));
    EXPECT_TRUE(p[0].corpo.contains("cteCabecMsg"));
    const auto recibos = aut->chegadasDe("cte-retrecepcao");
    ASSERT_EQ(recibos.size(), 3u);
    for (size_t i = 1; i < recibos.size(); ++i)
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(recibos[i] - recibos[i - 1]).count(), 990);
    EXPECT_EQ(cte.WebServices().Retorno().cStat, 104);
    for (int i = 0; i < 2; ++i) {
        Conhecimento &k = cte.Conhecimentos()[i];
        EXPECT_TRUE(p[0].xml.contains(ExtrairElemento(k.XMLAssinado(), "CTe")));
        EXPECT_TRUE(k.Confirmado());
        EXPECT_TRUE(k.XMLOriginal().contains("<cteProc"));
        TEntradaDiario e;
        ASSERT_TRUE(cte.Diario().Ler(k.NumID(), e));
        EXPECT_EQ(e.Estado, kEstadoProcessado);
        // The receipt stays in the entry after processing, so the batch that a document went in
        // can still be told.
        EXPECT_FALSE(e.Recibo.isEmpty());
        // the signed bytes the batch carried, as the journal holds them
        const QByteArray enviado = cte.Diario().XMLEnviado(k.NumID());
        // Three copies have to agree: the signed document in memory, the one in the journal and
        // the one inside the batch that the authority received.
        EXPECT_TRUE(enviado.contains(ExtrairElemento(k.XMLAssinado(), "CTe"))) << enviado.size() << " " << k.XMLAssinado().size();
        EXPECT_TRUE(p[0].xml.contains(ExtrairElemento(enviado, "CTe")));
    }
    // synchronous with two documents, and 51 batched: refused before any request
    aut->limparPedidos();
    // The third argument is left out, so this goes the synchronous way, which takes a single
    // document.
    EXPECT_THROW(cte.Enviar(QStringLiteral("62")), std::exception);
    // The two documents already loaded and 49 more make 51.
    for (int i = 0; i < 49; ++i)
        cte.Conhecimentos().Add().LerXML(cte.Conhecimentos()[0].XMLAssinado());
    try {
        cte.Enviar(QStringLiteral("63"), false, false);
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QStringLiteral("máximo de 50"))) << ex.what();
    }
    EXPECT_TRUE(aut->pedidos().empty());
}

TEST_F(ServicosCTe, Lote300RespostaPerdidaAssentadaSemSegundoLote)
{
    usarSchemas300();
    prepararLote300(2);
    // the batch stored, its answer lost: one query per key settles it, no second batch
    qvrtest::Roteiro r;
    // The answer that would bring the receipt is lost, so there is nothing to poll. The keys are
    // asked for one at a time, which makes two queries for two documents.
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    r.servico = "cte-recepcao-lote";
    aut->roteiro(r);
    EXPECT_TRUE(cte.Enviar(QStringLiteral("64"), false, false));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao-lote"), 1);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(cte.Conhecimentos()[i].Confirmado());
        TEntradaDiario e;
        ASSERT_TRUE(cte.Diario().Ler(cte.Conhecimentos()[i].NumID(), e));
        EXPECT_EQ(e.Estado, kEstadoProcessado);
    }
    // the same documents again, as another run would send them: consulted, never batched again
    {
        // A component of its own, with nothing in memory from the first send. It has the journal
        // to go by, and the batch count must stay at one.
        RIDOzCTe outro;
        outraExecucao(outro);
        ASSERT_EQ(outro.Conhecimentos().Count(), 2);
        EXPECT_TRUE(outro.Enviar(QStringLiteral("65"), false, false));
        EXPECT_EQ(aut->pedidosDe("cte-recepcao-lote"), 1);
        EXPECT_TRUE(outro.Conhecimentos()[1].Confirmado());
    }
}

TEST_F(ServicosCTe, Lote300ReciboPerdidoConsultadoNaProximaExecucao)
{
    usarSchemas300();
    prepararLote300(1);
    // the batch received (103), the receipt's answer lost: the entry keeps the receipt
    qvrtest::Roteiro r;
    // Cuts off the step after the reception: the batch was answered with 103 and its receipt
    // noted, and then the answer to the receipt query is lost.
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    r.servico = "cte-retrecepcao";
    aut->roteiro(r);
    EXPECT_THROW(cte.Enviar(QStringLiteral("66"), false, false), std::exception);
    const QString chave = cte.Conhecimentos()[0].NumID();
    TEntradaDiario e;
    ASSERT_TRUE(cte.Diario().Ler(chave, e));
    // A state of its own, apart from sent without an answer: because the receipt is known, the
    // next run can poll it instead of asking key by key.
    EXPECT_EQ(e.Estado, kEstadoRecibo);
    ASSERT_FALSE(e.Recibo.isEmpty());
    // the next run polls the known receipt: no second batch, no query
    RIDOzCTe outro;
    outraExecucao(outro);
    EXPECT_TRUE(outro.Enviar(QStringLiteral("67"), false, false));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao-lote"), 1);
    // The lost poll of the first run and the good one of this run.
    EXPECT_EQ(aut->pedidosDe("cte-retrecepcao"), 2);
    EXPECT_EQ(aut->pedidosDe("cte-consulta"), 0);
    EXPECT_TRUE(outro.Conhecimentos()[0].Confirmado());
    ASSERT_TRUE(outro.Diario().Ler(chave, e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
}

TEST_F(ServicosCTe, Lote300SemSchemasDo300RecusadoAntesDeQualquerPedido)
{
    // the shipped schema folder holds 4.00 only
    prepararLote300(1);
    try {
        cte.Enviar(QStringLiteral("68"), false, false);
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        const QString m = QString::fromUtf8(ex.what());
        EXPECT_TRUE(m.contains(QLatin1String("\"CTe_v3.00.xsd\""))) << ex.what();
        EXPECT_TRUE(m.contains(QStringLiteral("falta o schema"))) << ex.what();
    }
    EXPECT_TRUE(aut->pedidos().empty());
    TEntradaDiario e;
    // The check comes before the journal is written. An entry left here would make a later run
    // treat the document as one that may have been sent.
    EXPECT_FALSE(cte.Diario().Ler(cte.Conhecimentos()[0].NumID(), e));
}

TEST_F(ServicosCTe, InutilizacaoSoAntesDo400ESem682SobreO102)
{
    TCTeInutilizacao &i = cte.WebServices().Inutilizacao();
    // Too short a reason is refused by the setter itself, before there is a request to build. The
    // next one is accepted with its outer blanks trimmed.
    EXPECT_THROW(i.SetJustificativa(QStringLiteral("curta")), std::exception);
    i.SetJustificativa(QStringLiteral("  Numeracao pulada por falha do sistema  "));
    EXPECT_EQ(i.Justificativa(), QStringLiteral("Numeracao pulada por falha do sistema"));
    i.CNPJ = QStringLiteral("12345678000195");
    i.Serie = 1;
    i.Ano = 2024;
    i.NumeroInicial = 10;
    i.NumeroFinal = 12;
    // 4.00: refused before any request
    try {
        i.Executar();
        ADD_FAILURE() << "sent";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QLatin1String("4.00"))) << ex.what();
    }
    EXPECT_TRUE(aut->pedidos().empty());

    // 3.00, at an address of that layout: 102 saved, then 682 leaves the 102 file as it was
    cte.Configuracoes().Geral().VersaoDF = TVersaoCTe::ve300;
    cte.Configuracoes().Arquivos().Salvar = true;
    acrescentarEnderecos300({"CTeInutilizacao"});
    // The object is the one refused under 4.00, and the range set above is still in it; a change
    // of layout in the configuration is enough.
    ASSERT_TRUE(i.Executar()) << i.Msg().toStdString();
    EXPECT_EQ(i.cStat, 102);
    EXPECT_EQ(i.ID.size(), 43);
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].corpo.contains("cteCabecMsg")); // 3.00 carries the header
    // Copied, because NomeArquivo belongs to the service object and a later Executar may change
    // it.
    const QString arquivo = i.NomeArquivo;
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    const QByteArray aceito = f.readAll();
    f.close();
    EXPECT_TRUE(aceito.contains("<cStat>102</cStat>"));
    EXPECT_EQ(errosAssinatura(aceito, QStringLiteral("infInut"), QString::fromStdString(certsAutoridade().caCert)), QString());
    // The same range a second time: 682, and false. The file must not change, because it is the
    // proof of the accepted 102 and the refusal would otherwise overwrite it under the same name.
    EXPECT_FALSE(i.Executar());
    EXPECT_EQ(i.cStat, 682);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), aceito);
    f.close();

    // an answer for another range (meant for another request) is not taken: no 102 told, no file
    // of the other range kept under this range's name
    i.NumeroInicial = 20;
    i.NumeroFinal = 21;
    // Makes the authority answer for numbers shifted by 1000 from the range asked for. The
    // component has to compare the range in the answer with its own and throw, whatever status the
    // answer gives.
    aut->cte().desviarFaixaInutilizada(1000);
    EXPECT_THROW(i.Executar(), std::exception);
    EXPECT_NE(i.cStat, 102);
    // Fails if a file exists under a name other than the earlier one. NomeArquivo may still hold
    // the name of the first range, whose file is meant to be there.
    EXPECT_FALSE(QFileInfo::exists(i.NomeArquivo) && i.NomeArquivo != arquivo) << i.NomeArquivo.toStdString();
    aut->cte().desviarFaixaInutilizada(0);
}

TEST_F(ServicosCTe, NenhumArquivoGuardaOCSRTNemASenha)
{
    // every message and document saved, the technical responsible's CSRT in use
    TConfiguracoesCTe &cf = cte.Configuracoes();
    // All three switches together, so that documents, general files and service messages are
    // written; the search below means little for a kind of file that was not saved.
    cf.Arquivos().Salvar = true;
    cf.Geral().Salvar = true;
    cf.WebServices().Salvar = true;
    cf.RespTec().IdCSRT = ctefix::kIdCSRT;
    cf.RespTec().CSRT = ctefix::kCSRT;
    Conhecimento &k = cte.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    ASSERT_TRUE(cte.Enviar(QStringLiteral("50")));
    eventoDoAutorizado(cte, teCancelamento);
    ASSERT_TRUE(cte.EnviarEvento(51));
    // Shows that the CSRT was really used: its hash is in the envelope, so finding no CSRT in the
    // files is not just a sign that it was left out.
    EXPECT_TRUE(k.XMLOriginal().contains("<hashCSRT>"));
    const QByteArray senha = QByteArray::fromStdString(certsAutoridade().clientPfxPassword);
    int arquivos = 0;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString nome = it.next();
        // The table copy is written by the test and not by the component, so it is neither
        // searched nor counted.
        if (nome.contains(QLatin1String("VIRaServicos")))
            continue;
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_FALSE(b.contains(ctefix::kCSRT.toLatin1())) << nome.toStdString();
        EXPECT_FALSE(b.contains(senha)) << nome.toStdString();
        ++arquivos;
    }
    // Guards against an empty pass: with nothing saved, the loop would find nothing and the test
    // would look good.
    EXPECT_GT(arquivos, 6);
}

QString gravar(const QString &arquivo, const QByteArray &conteudo)
{
    // The file object is destroyed on return, which flushes and closes it, so the path handed back
    // can be read at once by another process.
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(conteudo);
    return arquivo;
}

TEST_F(ServicosCTe, ProgramaStatusEAssinarComSecaoEscritaAMao)
{
    const QString pasta = dir.filePath(QStringLiteral("saida"));
    // The password file and the table lie beside cte.ini and are named there without a folder. The
    // run below succeeds only if the program finds them from the place of the ini file.
    const QString senha = gravar(dir.filePath(QStringLiteral("senha.txt")),
                                 QByteArray::fromStdString(certsAutoridade().clientPfxPassword));
    const QString ini = gravar(dir.filePath(QStringLiteral("cte.ini")),
                               "[CTe]\npfx=" + QByteArray::fromStdString(certsAutoridade().clientPfx)
                                   + "\nsenha_arquivo=senha.txt\nuf=SP\nambiente=2\ntabela=VIRaServicosCTe.ini\nca="
                                   + QByteArray::fromStdString(certsAutoridade().caCert) + "\nschemas="
                                   + pastaSchemas().toUtf8() + "/\n");
    (void)senha;
    Saida s = executar(programaCTe(), {QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("status")});
    EXPECT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("107 - Servico em Operacao")) << s.texto.toStdString();
    EXPECT_FALSE(QDir(pasta).entryList({QStringLiteral("*-sta.xml")}, QDir::Files).isEmpty());
    // The program's output is searched as well: a password read from a file must not be shown on
    // the screen.
    EXPECT_FALSE(s.texto.contains(QByteArray::fromStdString(certsAutoridade().clientPfxPassword)));

    // signing with the issuer's certificate, the password from the environment variable
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    TCTeW w(&c);
    ctefix::configurar(w);
    // No signature element is written at all, so the whole signature in the result is the
    // program's work.
    w.Opcoes().GerarTagAssinatura = taNunca;
    w.GerarXml();
    const QString doc = gravar(dir.filePath(QStringLiteral("conhecimento.xml")), w.Gerador().ArquivoFormatoXML().toUtf8());
    // This section names no password and no password file, which leaves the environment variable
    // as the source. The table is the shipped one, since signing sends nothing.
    const QString iniEmpresa = gravar(dir.filePath(QStringLiteral("empresa.ini")),
                                      "[CTe]\npfx=" + pastaCertificados().toUtf8() + "/empresa.pfx\ntabela=" + raizFontes().toUtf8()
                                          + "/data/endpoints/VIRaServicosCTe.ini\nschemas="
                                          + pastaSchemas().toUtf8() + "/\n");
    QFile fs(pastaCertificados() + QStringLiteral("/pfx-senha.txt"));
    ASSERT_TRUE(fs.open(QIODevice::ReadOnly));
    // Trimmed, because a line end in the file would become part of the password. The variable is
    // inherited by the program started next and removed right after, so it does not reach later
    // runs.
    qputenv("QVR_CTE_SENHA", fs.readAll().trimmed());
    s = executar(programaCTe(), {QStringLiteral("-c"), iniEmpresa, QStringLiteral("-p"), pasta, QStringLiteral("assinar"), doc});
    qunsetenv("QVR_CTE_SENHA");
    EXPECT_EQ(s.rc, 0) << s.texto.toStdString();
    // The result goes to the folder given with -p, named after the input: conhecimento.xml gives
    // conhecimento-assinado.xml.
    QFile o(pasta + QStringLiteral("/conhecimento-assinado.xml"));
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    const QByteArray assinado = o.readAll();
    EXPECT_EQ(errosAssinatura(assinado), QString());
    EXPECT_EQ(errosEsquema(assinado, QStringLiteral("cte_v4.00.xsd")), QString());

    // failures told in Portuguese
    s = executar(programaCTe(), {QStringLiteral("-c"), dir.filePath(QStringLiteral("nao-existe.ini")), QStringLiteral("-p"),
                                 pasta, QStringLiteral("status")});
    // A configuration that does not exist ends with code 1 and a message. The output is read as
    // UTF-8 before the search because the text has accents.
    EXPECT_EQ(s.rc, 1);
    EXPECT_TRUE(QString::fromUtf8(s.texto).contains(QStringLiteral("Arquivo de configuração não encontrado")))
        << s.texto.toStdString();
}

} // namespace
