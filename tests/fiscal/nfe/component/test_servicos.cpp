// The component against the loopback authority: status, synchronous and asynchronous authorisation,
// rejections and the refusals before any request.

#include "componente_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>

using namespace comptest;
using qvrtest::Roteiro;

namespace {

// Sends real notes through the component to aut, the loopback server, and compares what each side
// ended up with. A test queues a Roteiro on aut before the call it should shape, calls Enviar or
// Executar, then reads the note, the journal behind Diario() and the requests that aut recorded.
// With no script queued, an authorisation comes back as cStat 100. The nfe object takes NFC-e,
// while the tests that need NF-e build their own RIDOzNFe with configurar. An unreadable file
// gives empty bytes here, so it shows up as a failed comparison with the expected XML.
QByteArray lerArquivoServicos(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Servicos : public Componente {};

TEST_F(Servicos, StatusDoServico)
{
    // Only 107 makes Executar return true. 108 and 109 are complete answers too, so their fields
    // must be filled although the call returns false.
    struct Caso {
        int cStat;
        bool ok;
    } casos[] = {{107, true}, {108, false}, {109, false}};
    for (const Caso &c : casos) {
        Roteiro r;
        r.tipo = Roteiro::Tipo::Status;
        r.servico = "status";
        r.cStat = c.cStat;
        r.xMotivo = QStringLiteral("Motivo %1").arg(c.cStat);
        r.xObs = QStringLiteral("Observacao");
        r.tMed = 3;
        aut->roteiro(r);
        // With this on, the tMed of the answer, in seconds, replaces the wait before a receipt
        // query, in milliseconds: 3 becomes 3000.
        nfe->Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
        TNFeStatusServico &s = nfe->WebServices().StatusServico();
        EXPECT_EQ(s.Executar(), c.ok) << c.cStat;
        EXPECT_EQ(s.cStat, c.cStat);
        EXPECT_EQ(s.Msg(), QStringLiteral("Motivo %1\r\nObservacao").arg(c.cStat));
        EXPECT_EQ(nfe->Configuracoes().WebServices().AguardarConsultaRet, 3000u);
        // The component has to return to idle after a false result as well, or the next case would
        // start from a busy state.
        EXPECT_EQ(nfe->Status(), stIdle);
    }
    const auto pedidos = aut->pedidos();
    // Three cases and three requests: a service that answers 108 or 109 is not asked again within
    // the same call.
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_TRUE(comptest::errosEsquema(pedidos[0].xml, QStringLiteral("consStatServ_v4.00.xsd")).isEmpty());
    EXPECT_FALSE(pedidos[0].corpo.contains("Header"));
}

TEST_F(Servicos, NFCeAutorizadaSincrona)
{
    NotaFiscal &n = adicionar(*nfe);
    // The third argument asks for the answer in the same connection and the fourth for a
    // compressed batch.
    ASSERT_TRUE(nfe->Enviar(1, false, true, false));
    EXPECT_EQ(n.cStat(), 100);
    EXPECT_TRUE(n.Confirmada());
    EXPECT_FALSE(n.NFe().procNFe.nProt.isEmpty());
    // The digest in the protocol ties the authorisation to the exact content that was signed; a
    // difference would mean the protocol belongs to other bytes.
    EXPECT_EQ(n.NFe().procNFe.digVal, n.NFe().signature.DigestValue);
    EXPECT_EQ(aut->enviosDaChave(n.NumID()), 1);

    // the request: valid, signed bytes with the QR code inside, as the authority checked them
    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(comptest::errosEsquema(pedidos[0].xml, QStringLiteral("enviNFe_v4.00.xsd")).isEmpty());
    EXPECT_TRUE(n.XMLAssinado().contains("<infNFeSupl><qrCode>"));

    // the journal holds the nfeProc at once; valid and verified
    const QByteArray proc = nfe->Diario().NFeProc(n.NumID());
    ASSERT_FALSE(proc.isEmpty());
    EXPECT_EQ(proc, n.XMLOriginal());
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc), QString());
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(n.NumID(), e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
    // A processed entry stays pending until the caller closes it, so an authorised note can still
    // be found if the program stops before recording it.
    ASSERT_EQ(nfe->Diario().Pendentes().size(), 1);
    nfe->FecharPendente(n.NumID());
    EXPECT_TRUE(nfe->Diario().Pendentes().isEmpty());
}

TEST_F(Servicos, UmaConexaoPorEnderecoMantidaEntreOsEnvios)
{
    // Opens the journal before the counter is read, so that anything written on opening stays out
    // of the difference below. The counter belongs to the class, not to one journal, hence the
    // subtraction.
    nfe->Diario();
    const int sincronias = TDiarioEnvio::GravacoesDuraveis();
    for (int i = 0; i < 3; ++i) {
        nfe->NotasFiscais().Clear();
        NotaFiscal &n = adicionar(*nfe, 1100 + i);
        ASSERT_TRUE(nfe->Enviar(1100 + i, false, true, false));
        EXPECT_EQ(n.cStat(), 100);
        nfe->FecharPendente(n.NumID());
    }
    EXPECT_EQ(aut->handshakes(), 1);
    // the journal: one sync before each document left and one when its answer was stored
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis() - sincronias, 6);

    // the authority closes the connection after an answer: the next send opens another one
    Roteiro fecha;
    // The first send below still uses the open connection and gets its answer before the close;
    // the second one finds it closed.
    fecha.tipo = Roteiro::Tipo::FecharDepois;
    fecha.servico = "autorizacao";
    aut->roteiro(fecha);
    for (int i = 0; i < 2; ++i) {
        nfe->NotasFiscais().Clear();
        NotaFiscal &n = adicionar(*nfe, 1110 + i);
        ASSERT_TRUE(nfe->Enviar(1110 + i, false, true, false)) << qPrintable(nfe->WebServices().Retorno().Msg());
        EXPECT_EQ(n.cStat(), 100);
        // A closed idle connection must lead to a new handshake and not to a second copy of the
        // same document.
        EXPECT_EQ(aut->enviosDaChave(n.NumID()), 1);
        nfe->FecharPendente(n.NumID());
    }
    // One handshake from the first loop plus one after the close. The absence of a "consulta"
    // shows that the close was not mistaken for a lost answer, which would need a query by key.
    EXPECT_EQ(aut->handshakes(), 2);
    EXPECT_EQ(aut->pedidosDe("consulta"), 0);
}

TEST_F(Servicos, NFCeGravadaNaPastaDosDocumentos)
{
    nfe->Configuracoes().Arquivos().Salvar = true;
    nfe->Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
    nfe->Configuracoes().Arquivos().EmissaoPathNFe = true;
    nfe->Configuracoes().Arquivos().SetSepararPorMes(true);
    NotaFiscal &n = adicionar(*nfe);
    ASSERT_TRUE(nfe->Enviar(7, false, true, false));
    const QByteArray salvo = lerArquivoServicos(n.NomeArq);
    // The month folder is written as yyyymm, and it holds as a fixed text only while the fixture's
    // note is filed under January 2026.
    EXPECT_TRUE(n.NomeArq.contains(QStringLiteral("/202601/")));
    EXPECT_TRUE(n.NomeArq.endsWith(n.NumID() + QStringLiteral("-nfe.xml")));
    EXPECT_EQ(salvo, n.XMLOriginal());
}

TEST_F(Servicos, RejeicoesEDenegacoes)
{
    // 301 and 302 are final answers that come with a protocol to keep; 778 is a plain rejection
    // that leaves the note without one.
    struct Caso {
        int cStat;
        bool processado;
    } casos[] = {{301, true}, {302, true}, {778, false}};
    int numero = 2000;
    for (const Caso &c : casos) {
        nfe->NotasFiscais().Clear();
        // Each case takes a new number, 2001 to 2003, so the journal lookups by key cannot hit the
        // entry of an earlier case.
        NotaFiscal &n = adicionar(*nfe, ++numero);
        Roteiro r;
        r.tipo = Roteiro::Tipo::Rejeitar;
        r.servico = "autorizacao";
        r.cStat = c.cStat;
        r.xMotivo = QStringLiteral("Motivo do caso %1").arg(c.cStat);
        aut->roteiro(r);
        // falha runs the call and hands back the text of the error it raised, or an empty string
        // when there was none.
        const QString erro = falha([&] { nfe->Enviar(numero, false, true, false); });
        if (c.processado) {
            // a denial is processed: its nfeProc is built and kept, but no document is confirmed... it is
            EXPECT_EQ(n.cStat(), c.cStat);
            EXPECT_FALSE(nfe->Diario().NFeProc(n.NumID()).isEmpty());
            EXPECT_EQ(comptest::errosEsquema(nfe->Diario().NFeProc(n.NumID()), QStringLiteral("procNFe_v4.00.xsd")), QString());
        } else {
            EXPECT_EQ(erro, r.xMotivo);
            EXPECT_TRUE(n.NFe().procNFe.nProt.isEmpty());
            TEntradaDiario e;
            ASSERT_TRUE(nfe->Diario().Ler(n.NumID(), e));
            EXPECT_EQ(e.Estado, kEstadoRejeitado);
            // A rejection closes its own entry: unlike an authorised note, it needs no
            // FecharPendente.
            EXPECT_FALSE(e.Aberta());
        }
    }
}

TEST_F(Servicos, RecusadoAntesDeQualquerPedido)
{
    EXPECT_EQ(falha([&] { nfe->Enviar(1, false, true); }), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));

    adicionar(*nfe, 1);
    adicionar(*nfe, 2);
    // Two notes exceed the NFC-e limit of one per batch even when the batch is asynchronous.
    EXPECT_EQ(falha([&] { nfe->Enviar(1, false, false); }),
              QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2"));

    RIDOzNFe nfe55;
    configurar(nfe55, moNFe);
    // 51 is the first count over the limit of 50. The notes are blank, so the count has to be
    // checked before their content.
    for (int i = 0; i < 51; ++i)
        nfe55.NotasFiscais().Add();
    EXPECT_EQ(falha([&] { nfe55.Enviar(1, false, false); }),
              QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));

    nfe->NotasFiscais().Clear();
    NotaFiscal &n = adicionar(*nfe, 3);
    // Only the note is switched to production; the component keeps its own environment, and the
    // mismatch alone must stop the send.
    n.NFe().Ide.tpAmb = taProducao;
    EXPECT_EQ(falha([&] { nfe->Enviar(1, false, true); }),
              QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                             "(Configuracoes.WebServices.Ambiente)"));
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

TEST_F(Servicos, LimiteDeTamanhoEmBytes)
{
    // the limit counts the UTF-8 bytes that leave: an accented text is two bytes a letter
    NotaFiscal &n = adicionar(*nfe);
    nfe->Configuracoes().Geral().RetirarAcentos = false;
    // U+00E1 takes two bytes in UTF-8, so 5000 characters leave as 10000 bytes. RetirarAcentos is
    // off above because otherwise the letters would lose their accents and shrink to one byte.
    n.NFe().InfAdic.infCpl = QString(5000, QChar(0x00E1));
    // The text changed after the note was added, so it is signed again before XMLAssinado is used.
    n.Assinar();
    const QString erro = falha([&] { nfe->Enviar(1, false, true); });
    EXPECT_TRUE(erro.isEmpty()) << qPrintable(erro);
    // The size sent includes the batch element around the note, so it must be larger than the
    // signed note alone.
    EXPECT_GT(nfe->WebServices().Enviar().TamanhoEnviado(), n.XMLAssinado().size());
}

TEST_F(Servicos, LoteAssincronoComProcessamento)
{
    RIDOzNFe nfe55;
    configurar(nfe55, moNFe);
    nfe55.Configuracoes().WebServices().SetTentativas(5);
    nfe55.Configuracoes().WebServices().SetIntervaloTentativas(1000);
    adicionar(nfe55, 501);
    adicionar(nfe55, 502);
    adicionar(nfe55, 503);
    Roteiro rej;
    rej.servico = "autorizacao";
    rej.tipo = Roteiro::Tipo::Rejeitar;
    rej.cStat = 999; // only the first document of the batch takes it
    rej.xMotivo = QStringLiteral("Rejeicao: teste");
    aut->roteiro(rej);
    Roteiro proc;
    proc.servico = "retautorizacao";
    proc.tipo = Roteiro::Tipo::Processando;
    // The first receipt query is told to wait and the second gets the result, which is why two
    // "retautorizacao" requests are expected.
    proc.vezes = 1;
    aut->roteiro(proc);
    // the authority applies the rejection to the first document only
    ASSERT_TRUE(nfe55.Enviar(10, false, false)) << qPrintable(nfe55.WebServices().Retorno().Msg());
    EXPECT_EQ(aut->pedidosDe("retautorizacao"), 2);
    // Enviar returns true although one note failed, so the caller learns of it from this message:
    // note number, code and reason, one note per line.
    EXPECT_TRUE(nfe55.WebServices().Retorno().Msg().startsWith(QStringLiteral("Nota(s) não confirmadas:\r\n501->999-Rejeicao: teste\r\n")));
    EXPECT_TRUE(nfe55.NotasFiscais()[1].Confirmada());
    EXPECT_TRUE(nfe55.NotasFiscais()[2].Confirmada());
    // Starts at 1 because note 0 was rejected and has no nfeProc to validate.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(comptest::errosEsquema(nfe55.Diario().NFeProc(nfe55.NotasFiscais()[i].NumID()),
                               QStringLiteral("procNFe_v4.00.xsd")),
                  QString());
    // 215 is the authority's code for a schema failure; none may hide behind the scripted answers.
    for (const auto &p : aut->pedidos())
        EXPECT_TRUE(p.cStat != 215) << p.servico;
    EXPECT_EQ(nfe55.Status(), stIdle);
}

TEST_F(Servicos, LoteZipado)
{
    RIDOzNFe nfe55;
    configurar(nfe55, moNFe);
    adicionar(nfe55, 601);
    ASSERT_TRUE(nfe55.Enviar(11, false, true, true));
    const auto pedidos = aut->pedidos();
    ASSERT_GE(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].zipado);
    EXPECT_TRUE(pedidos[0].corpo.contains("<nfeDadosMsgZip"));
    EXPECT_TRUE(QString::fromStdString(pedidos[0].soapAction).contains(QStringLiteral("ZIP")));
    EXPECT_TRUE(comptest::errosEsquema(pedidos[0].xml, QStringLiteral("enviNFe_v4.00.xsd")).isEmpty());

    // the outside tools read the request back: base64 -d | gunzip
    QByteArray b64 = pedidos[0].corpo;
    // The tag is searched without its closing bracket because it may carry attributes; the next
    // two steps drop the rest of the tag and then whatever follows the payload.
    b64 = b64.mid(b64.indexOf("<nfeDadosMsgZip"));
    b64 = b64.mid(b64.indexOf('>') + 1);
    b64 = b64.left(b64.indexOf("</nfeDadosMsgZip>"));
    QProcess base64, gunzip;
    // The pipe has to be set before either process starts, since QProcess opens its channels on
    // start.
    base64.setStandardOutputProcess(&gunzip);
    base64.start(QStringLiteral("base64"), {QStringLiteral("-d")});
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-c")});
    base64.write(b64);
    // Signals end of input. Without it base64 would keep waiting for more and neither process
    // would finish.
    base64.closeWriteChannel();
    base64.waitForFinished();
    gunzip.waitForFinished();
    const QByteArray lido = gunzip.readAllStandardOutput();
    EXPECT_TRUE(lido.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe")) << lido.left(80).constData();
    // Compared as an ending because the unpacked text has the XML declaration in front of the
    // root, while the recorded xml starts at the root.
    EXPECT_TRUE(lido.endsWith(pedidos[0].xml));
}

TEST_F(Servicos, Sincrono103ConsultaORecibo)
{
    Roteiro r;
    r.servico = "autorizacao";
    // A synchronous send answered with a receipt instead of a protocol: the component has to
    // follow the receipt by itself, with one query, and still confirm the note.
    r.tipo = Roteiro::Tipo::Recibo103;
    aut->roteiro(r);
    NotaFiscal &n = adicionar(*nfe, 700);
    ASSERT_TRUE(nfe->Enviar(12, false, true));
    EXPECT_EQ(n.cStat(), 100);
    EXPECT_EQ(aut->pedidosDe("retautorizacao"), 1);
}

} // namespace

namespace {

TEST_F(Servicos, HoraDaAutoridadeVirtualCompartilhada)
{
    // AC is served by the shared virtual authority: an answer an hour ahead is shown an hour earlier
    nfe->Configuracoes().WebServices().SetUF(QStringLiteral("AC"));
    // Only the full hour is taken off: 60 minutes ahead becomes 0, while 40 minutes ahead is a
    // plain clock difference and stays 40.
    struct Caso {
        int minutos;
        qint64 esperadoMin;
    } casos[] = {{60, 0}, {40, 40}};
    for (const Caso &c : casos) {
        Roteiro r;
        r.tipo = Roteiro::Tipo::Status;
        r.servico = "status";
        r.cStat = 107;
        r.xMotivo = QStringLiteral("Servico em Operacao");
        r.minutos = c.minutos;
        aut->roteiro(r);
        TNFeStatusServico &s = nfe->WebServices().StatusServico();
        ASSERT_TRUE(s.Executar());
        EXPECT_TRUE(s.URL().contains(QStringLiteral("svrs.rs.gov.br"))) << qPrintable(s.URL());
        // the local clock read in the state's time (-03:00)
        const TDateTime agora = TDateTime::fromQDateTime(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600));
        const qint64 difMin = agora.msecsTo(s.dhRecbto) / 60000;
        // Two minutes of tolerance cover the time between the answer and this reading, and the
        // division that drops part of a minute.
        EXPECT_NEAR(static_cast<double>(difMin), static_cast<double>(c.esperadoMin), 2.0) << c.minutos;
    }
}

TEST_F(Servicos, RespostaEscapadaEhLida)
{
    Roteiro r;
    // The answer's XML arrives as escaped text within the envelope and has to be unescaped before
    // its fields can be found.
    r.tipo = Roteiro::Tipo::Escapado;
    r.servico = "status";
    aut->roteiro(r);
    TNFeStatusServico &s = nfe->WebServices().StatusServico();
    EXPECT_TRUE(s.Executar());
    EXPECT_EQ(s.cStat, 107);
}

TEST_F(Servicos, SempreEmProcessamento)
{
    RIDOzNFe nfe55;
    configurar(nfe55, moNFe);
    // Two attempts come on top of the first query, so a batch that is never finished is asked
    // about 3 times.
    nfe55.Configuracoes().WebServices().SetTentativas(2);
    // 200 ms is below the shortest wait the component accepts. Three queries have two waits
    // between them, and the elapsed time checked below shows that each was raised to a second.
    nfe55.Configuracoes().WebServices().SetIntervaloTentativas(200);
    adicionar(nfe55, 801);
    Roteiro r;
    r.servico = "retautorizacao";
    r.tipo = Roteiro::Tipo::Processando;
    // Far more than the three queries made, so the script cannot run out and let the batch finish.
    r.vezes = 100;
    aut->roteiro(r);
    QElapsedTimer t;
    t.start();
    const QString erro = falha([&] { nfe55.Enviar(20, false, false); });
    EXPECT_EQ(erro, QStringLiteral("Lote em processamento"));
    EXPECT_EQ(nfe55.WebServices().Retorno().Consultas, 3);
    EXPECT_EQ(aut->pedidosDe("retautorizacao"), 3);
    EXPECT_GE(t.elapsed(), 2000); // two intervals of at least one second
    EXPECT_EQ(nfe55.Status(), stIdle);
    TEntradaDiario e;
    ASSERT_TRUE(nfe55.Diario().Ler(nfe55.NotasFiscais()[0].NumID(), e));
    // Giving up must keep the entry in the receipt state: the batch may still be authorised, and
    // the receipt is the way to ask again.
    EXPECT_EQ(e.Estado, kEstadoRecibo);
}

} // namespace

namespace {

TEST_F(Servicos, ProtocoloAssinadoEmAspasSimples)
{
    Roteiro r;
    // The authority writes its protocol with single-quoted attributes, while the stored nfeProc is
    // expected with double quotes.
    r.tipo = Roteiro::Tipo::AspasSimples;
    r.servico = "autorizacao";
    aut->roteiro(r);
    NotaFiscal &n = adicionar(*nfe, 900);
    ASSERT_TRUE(nfe->Enviar(1, false, true));
    const QByteArray proc = nfe->Diario().NFeProc(n.NumID());
    EXPECT_TRUE(proc.contains("<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infProt Id=\"ID"))
        << proc.mid(proc.indexOf("<protNFe"), 120).constData();
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    // both signatures: the document's and the authority's over its protocol
    EXPECT_EQ(comptest::errosAssinatura(proc), QString());
    // The protocol is verified cut out of the nfeProc, so it needs its own xmlns: the namespace in
    // scope is part of the canonical form that was signed.
    const QByteArray prot = ExtrairElemento(proc, "protNFe");
    EXPECT_EQ(comptest::errosAssinatura(prot, QStringLiteral("infProt")), QString());
}

} // namespace
