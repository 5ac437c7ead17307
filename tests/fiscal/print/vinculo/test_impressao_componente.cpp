// The NF-e component printing through the real prints: the link both ways and its removal, the
// DANFE and the NFC-e receipt of the component's documents, the event print, the event's XML into a
// stream and the event mailed through the local SMTP server with its PDF.

#include "fiscal/print/apoio_danfe.h"
#include "smtp_standin.h"
#include "test_certs.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/print/nfce/danfcefortes.h"
#include "fiscal/print/vinculo/configuracao.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "platform/gravacao_inteira.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace apoiodanfe;

namespace {

// A shared fixture holds one NF-e component and one print, and a TImpressaoDANFe created in the
// test links them. Documents, events and voidings are then printed or mailed by the component's
// own calls, and the file names are read back from the link. The PDFs are checked by their
// extracted text and barcodes, the mails by what a local SMTP server received. The link must exist
// before a print call, and a document's XML must be generated before its key is used. Expected
// errors are compared as text, an empty string meaning that nothing was raised. The station
// parameter test works without a component.
QString falha(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        // Exceptions of another type are not caught here and reach gtest, which reports them as a
        // failure of the test.
        return e.Message();
    }
    return QString();
}

class Vinculo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to a
        // folder that was not created.
        ASSERT_TRUE(dir.isValid());
        TConfiguracoesNFe &cf = nfe.Configuracoes();
        cf.Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
        cf.Arquivos().Salvar = false;
        // QVR_SOURCE_DIR must be set in the environment: without it the path would start at
        // "/data/endpoints".
        cf.Arquivos().SetIniServicos(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/endpoints/VIRaServicosNFe.ini"));
        cf.Geral().Salvar = false;
        cf.WebServices().SetUF(QStringLiteral("SP"));
        cf.WebServices().SetAmbiente(taHomologacao);
        // A fixed offset keeps the times written in the XML independent of the time zone of the
        // machine running the test.
        cf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
        cf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        cf.Geral().VersaoDF = ve400;
        // The NFC-e QR Code address is built with the CSC and its identifier. GetURLQRCode
        // receives neither as an argument, so they have to be in the configuration before a
        // receipt is printed.
        cf.Geral().SetIdCSC(QStringLiteral("1"));
        cf.Geral().SetCSC(QStringLiteral("CSCTESTE0123456789"));
        danfe.MostraPreview = false;
        danfe.SetPathPDF(dir.filePath(QStringLiteral("pdf")));
    }

    NotaFiscal &adicionar(const QString &fixture)
    {
        // The model lives in the component's configuration and not in the document, so it is
        // chosen from the fixture's name before the document is added, and it stays in force until
        // the next call.
        nfe.Configuracoes().Geral().SetModeloDF(fixture.startsWith(QStringLiteral("nfce")) ? moNFCe : moNFe);
        // The reference points into the component's list. One test keeps two of them at once, so
        // adding a document must not move those already there.
        NotaFiscal &n = nfe.NotasFiscais().Add();
        nfefix::montar(n.NFe(), fixture);
        // The key is read through NumID after this. A test that later changes a field that is part
        // of the key must generate the XML again.
        n.GerarXML();
        return n;
    }

    // A correction letter of the document, registered by the authority.
    TInfEventoCollectionItem &cartaCorrecao(NotaFiscal &n)
    {
        // The event joins the component's batch, and the returned reference lets a test change the
        // registered answer afterwards. The document must already have its XML, because the event
        // is built around its key.
        TInfEventoCollectionItem &item = nfe.EventoNFe().Evento.New();
        TInfEvento &e = item.InfEvento;
        e.chNFe = n.NumID();
        e.CNPJ = n.NFe().Emit.CNPJCPF;
        e.tpAmb = taHomologacao;
        e.tpEvento = teCCe;
        e.nSeqEvento = 1;
        e.versaoEvento = QStringLiteral("1.00");
        e.dhEvento = TDateTime::encodeDateTime(2026, 1, 16, 9, 0, 0);
        // "ID", the event type 110110, the 44 digits of the key and the sequence in two digits,
        // which must agree with nSeqEvento. The digits also give the names of the PDF and of the
        // mailed XML.
        e.Id = QStringLiteral("ID110110") + n.NumID() + QStringLiteral("01");
        // The "&" shows the difference between outputs: printed as it stands on the page, written
        // as "&amp;" in the batch XML.
        e.detEvento.xCorrecao = QStringLiteral("Corrigir o numero do endereco & o bairro");
        item.RetInfEvento.cStat = 135;
        item.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        item.RetInfEvento.nProt = QStringLiteral("135260000077777");
        item.RetInfEvento.dhRegEvento = TDateTime::encodeDateTime(2026, 1, 16, 9, 0, 4);
        // A bare procEventoNFe without the event's data. That is enough for the stream and mail
        // checks, which compare these bytes as a whole, while the printed page takes its text from
        // the fields above.
        item.RetInfEvento.XML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\">"
                                "<evento/><retEvento/></procEventoNFe>";
        return item;
    }

    // Members are destroyed in reverse order, so the print and the component go before the folder
    // their files are in. A link created in a test body goes before all three.
    QTemporaryDir dir;
    RIDOzNFe nfe;
    RIDOzNFeDANFeRL danfe;
};

const qvrtest::TestCerts &certs()
{
    // The process id keeps test programs running at the same time in separate folders. The path is
    // built once, so the server's certificate, its key and the CA are taken from the same folder.
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-vinculo-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

} // namespace

TEST_F(Vinculo, LigacaoNosDoisSentidosESuaRemocao)
{
    {
        // The constructor alone makes the connection in both directions, and leaving the block
        // must undo both; a pointer left behind would lead to a destroyed link.
        TImpressaoDANFe v(nfe, danfe);
        EXPECT_EQ(nfe.DANFE, &v);
        // The print knows its link through the interface, so the cast gives both sides of the
        // comparison the same pointer type.
        EXPECT_EQ(danfe.VIRaNFe(), static_cast<INFeImpressao *>(&v));
        EXPECT_EQ(v.Impressao(), &danfe);
    }
    EXPECT_EQ(nfe.DANFE, nullptr);
    EXPECT_EQ(danfe.VIRaNFe(), nullptr);

    // the print goes away first: the component's prints raise, naming the print missing
    auto d = std::make_unique<RIDOzNFeDANFeRL>();
    // The print is held by a unique_ptr so that it can be destroyed while the link lives. The link
    // must notice, answer null and later be destroyed without touching the print.
    TImpressaoDANFe v(nfe, *d);
    d.reset();
    EXPECT_EQ(v.Impressao(), nullptr);
    // A document is added so that there is something to print when the print is missing.
    adicionar(QStringLiteral("nfe-simples"));
    EXPECT_EQ(falha([&] { nfe.NotasFiscais().ImprimirPDF(); }), QStringLiteral("Componente DANFe não associado."));
    EXPECT_EQ(v.ArquivoPDF(), QString());
}

TEST_F(Vinculo, DANFEDosDocumentosDoComponente)
{
    TImpressaoDANFe v(nfe, danfe);
    NotaFiscal &a = adicionar(QStringLiteral("nfe-simples"));
    // Fills in the authority's answer by hand: 100 is the status of an authorised NF-e, and the
    // protocol number must appear on the page.
    a.NFe().procNFe.cStat = 100;
    a.NFe().procNFe.nProt = QStringLiteral("135260000012345");
    a.NFe().procNFe.dhRecbto = TDateTime::encodeDateTime(2026, 1, 15, 10, 31, 5);
    NotaFiscal &b = adicionar(QStringLiteral("nfe-simples"));
    // Both documents come from the same fixture and would share one key. The number is part of the
    // key, so raising it and generating the XML again gives the second document its own.
    b.NFe().Ide.nNF = b.NFe().Ide.nNF + 1;
    b.GerarXML();
    ASSERT_NE(a.NumID(), b.NumID());

    a.ImprimirPDF();
    // ArquivoPDF lists the files of the last print, separated by CR LF; printing one document must
    // leave one name.
    const QStringList umSo = v.ArquivoPDF().split(QStringLiteral("\r\n"));
    ASSERT_EQ(umSo.size(), 1);
    const QString texto = textoPdf(umSo[0]);
    EXPECT_TRUE(texto.contains(FormatarChaveAcesso(a.NumID()))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("135260000012345")));
    EXPECT_FALSE(texto.contains(FormatarChaveAcesso(b.NumID())));
    // The barcode carries the 44 digits without spacing, while the page's text shows the key in
    // its formatted form.
    EXPECT_TRUE(barras(umSo[0]).contains(a.NumID()));

    // every document of the component
    nfe.NotasFiscais().ImprimirPDF();
    // The list now holds this print's two files in the order of the documents, so the second name
    // belongs to b. The name from the earlier print of a has not been kept in addition.
    const QStringList todos = v.ArquivoPDF().split(QStringLiteral("\r\n"));
    ASSERT_EQ(todos.size(), 2);
    EXPECT_TRUE(textoPdf(todos[1]).contains(FormatarChaveAcesso(b.NumID())));
}

TEST_F(Vinculo, ReciboNFCeComOQRCodeDoComponente)
{
    // This test links its own receipt print and leaves the fixture's DANFE unused. It is declared
    // before the link, so the link is destroyed first.
    RIDOzNFeDANFCeFortes recibo;
    recibo.MostraPreview = false;
    recibo.SetPathPDF(dir.filePath(QStringLiteral("pdf")));
    TImpressaoDANFe v(nfe, recibo);
    NotaFiscal &n = adicionar(QStringLiteral("nfce-consumidor"));
    // The addresses that come with the fixture are removed, so the QR Code found in the PDF cannot
    // simply be a copy of them.
    n.NFe().infNFeSupl.qrCode.clear();
    n.NFe().infNFeSupl.urlChave.clear();
    // The document is not signed here, so the digest is set by hand; the QR Code of an offline
    // emission includes it.
    n.NFe().signature.DigestValue = QStringLiteral("bWFpcyB1bSBkaWdlc3QgZGUgdGVzdGU=");
    n.NFe().Ide.tpEmis = teOffLine;
    // The emission type is part of the access key, so the XML is generated again before NumID and
    // the emission time are read.
    n.GerarXML();
    const TNFe &d = n.NFe();
    // the address the signing puts in the document, from the emission as written in the XML
    const QString dhEmi = QString::fromUtf8(n.XMLOriginal()).section(QStringLiteral("<dhEmi>"), 1).section(u'<', 0, 0);
    // The time is the text between the first "<dhEmi>" and the next "<". It is taken as written
    // because a differently formatted date would give another address.
    ASSERT_FALSE(dhEmi.isEmpty());
    // A foreign buyer's identifier takes precedence over CNPJCPF; the latter is used when the
    // identifier is blank.
    const QString dest = d.Dest.idEstrangeiro.trimmed().isEmpty() ? d.Dest.CNPJCPF : d.Dest.idEstrangeiro;
    const QString esperado = nfe.GetURLQRCode(d.Ide.cUF, d.Ide.tpAmb, n.NumID(), dest.trimmed(), dhEmi, d.Total.ICMSTot.vNF,
                                              d.Total.ICMSTot.vICMS, d.signature.DigestValue, d.infNFe.Versao());
    // An empty expected address would make the barcode check below pass with whatever was decoded,
    // since each string contains the empty one.
    ASSERT_FALSE(esperado.isEmpty());
    n.ImprimirPDF();
    const QString pdf = v.ArquivoPDF();
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(barras(pdf).contains(esperado)) << barras(pdf).toStdString() << "\n" << esperado.toStdString();
}

TEST_F(Vinculo, EventoImpressoGravadoEEnviado)
{
    // The fixture's danfe exists at this point but is not linked, and the component must raise
    // instead of doing nothing.
    EXPECT_EQ(falha([&] { nfe.ImprimirEvento(); }), QStringLiteral("Componente DANFE não associado."));
    EXPECT_EQ(falha([&] { nfe.ImprimirEventoPDF(); }), QStringLiteral("Componente DANFE não associado."));
    TImpressaoDANFe v(nfe, danfe);
    NotaFiscal &n = adicionar(QStringLiteral("nfe-simples"));
    TInfEventoCollectionItem &ev = cartaCorrecao(n);

    nfe.ImprimirEventoPDF();
    const QString pdf = v.ArquivoPDF();
    // Only the digits of the event's Id go into the file name, so the leading "ID" is missing from
    // it.
    EXPECT_EQ(QFileInfo(pdf).fileName(), danfe::digitos(ev.InfEvento.Id) + QStringLiteral("-procEventoNFe.pdf"));
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("CARTA DE CORREÇÃO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Corrigir o numero do endereco & o bairro")));
    EXPECT_TRUE(texto.contains(QStringLiteral("135260000077777")));
    EXPECT_TRUE(texto.contains(FormatarChaveAcesso(n.NumID())));

    // the stream: the registered event's procEventoNFe; without one, the batch as written
    QBuffer b;
    // The buffer is handed over unopened and with old content: GravarStream has to open it and
    // replace that content, not append to it.
    b.setData("restos de outro uso que precisam sumir de todo o buffer");
    EXPECT_TRUE(nfe.GravarStream(b));
    EXPECT_EQ(b.data(), ev.RetInfEvento.XML);
    // The registered XML is set aside and cleared so that the next call takes the batch path. It
    // is put back afterwards because the mail further down must carry it.
    const QByteArray proc = ev.RetInfEvento.XML;
    ev.RetInfEvento.XML.clear();
    QBuffer lote;
    EXPECT_TRUE(nfe.GravarStream(lote));
    EXPECT_TRUE(lote.data().contains("<envEvento")) << lote.data().left(200).toStdString();
    // In the batch the text passes through the XML writer, so the "&" of the correction is
    // escaped.
    EXPECT_TRUE(lote.data().contains("Corrigir o numero do endereco &amp; o bairro"));
    ev.RetInfEvento.XML = proc;
    // an event read from its stored file
    {
        // A second component with nothing but the text it read. It has no linked print, which
        // writing to a stream does not need, and it must give back the same bytes.
        RIDOzNFe outro;
        outro.EventoNFe().LerXMLFromString(QString::fromUtf8(proc));
        QBuffer lido;
        EXPECT_TRUE(outro.GravarStream(lido));
        EXPECT_EQ(lido.data(), proc);
    }
    // a file that cannot take it (its folder is a file) is told by its name, not as written
    {
        QTemporaryDir dir;
        QFile ocupa(dir.filePath(QStringLiteral("pasta")));
        // A regular file takes the place of the folder, so "pasta/evento.xml" cannot be opened
        // whatever rights the user has.
        ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
        ocupa.close();
        QFile f(dir.filePath(QStringLiteral("pasta/evento.xml")));
        EXPECT_EQ(falha([&] { nfe.GravarStream(f); }),
                  QStringLiteral("O XML do evento não foi gravado. ") + platform::MensagemNaoGravado(f.fileName()));
    }

    // the mail: the XML under the event's name, its PDF, the status while it goes
    qvrtest::SmtpStandinOptions o;
    o.certFile = certs().serverCert;
    o.keyFile = certs().serverKey;
    qvrtest::SmtpStandin srv(o);
    srv.start();
    platform::ContaSmtp conta;
    conta.servidor = QStringLiteral("127.0.0.1");
    // The port is read after the server has started.
    conta.porta = srv.port();
    conta.usuario = QStringLiteral("loja@example.com");
    conta.senha = QStringLiteral("segredo");
    conta.arquivoCA = QString::fromStdString(certs().caCert);
    TDFeMailSmtp mail(conta);
    // No mail object has been assigned yet, so the call must raise before anything is sent; the
    // message count further down confirms that nothing arrived.
    EXPECT_EQ(falha([&] { nfe.EnviarEmailEvento(QStringLiteral("cliente@example.com"), QStringLiteral("CC-e"), {}); }),
              QStringLiteral("Componente VIRaMail não associado"));
    // The component keeps a pointer to this local object, which therefore has to stay alive
    // through the sends below.
    nfe.MAIL = &mail;
    QList<TStatusVIRaNFe> estados;
    // Records each status change in order, so the checks can see the passing mail status as well
    // as the final one.
    nfe.OnStatusChange = [&](TStatusVIRaNFe s) { estados << s; };
    nfe.EnviarEmailEvento(QStringLiteral("cliente@example.com"), QStringLiteral("Carta de correção"),
                          {QStringLiteral("<p>Segue a <i>carta</i>.</p>")}, {QStringLiteral("contador@example.com")}, {},
                          {QStringLiteral("vendas@example.com")});
    // Exactly two changes: into the mail status and back to idle. The event's PDF is made during
    // the same call without showing a status of its own.
    EXPECT_EQ(estados, (QList<TStatusVIRaNFe>{stNFeEmail, stIdle}));
    EXPECT_EQ(nfe.Status(), stIdle);
    ASSERT_EQ(srv.messages().size(), 1u);
    const auto m = srv.messages()[0];
    // The copy address is an envelope recipient like the main one, while the Reply-To address
    // appears in its header and receives nothing.
    EXPECT_EQ(m.rcptTo, (std::vector<std::string>{"cliente@example.com", "contador@example.com"}));
    EXPECT_EQ(qvrtest::headerOf(m.data, "Reply-To"), "<vendas@example.com>");
    // The body was given as HTML; the plain text part carries the same words without the tags.
    EXPECT_EQ(qvrtest::partOf(m.data, "text/plain"), "Segue a carta.");
    const std::string nomeXml = danfe::digitos(ev.InfEvento.Id).toStdString() + "-procEventoNFe.xml";
    EXPECT_NE(m.data.find("application/xml; name=\"" + nomeXml + "\""), std::string::npos);
    // The attached XML is the registered event byte for byte, which is why it had to be restored
    // after the batch check.
    EXPECT_EQ(qvrtest::partOf(m.data, "application/xml"), proc.toStdString());
    EXPECT_NE(m.data.find("application/pdf; name=\"" + QFileInfo(pdf).fileName().toStdString() + "\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(m.data, "application/pdf").substr(0, 5), "%PDF-");

    // a document by mail with its DANFE, through the same hand-off
    n.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("NF-e"), {QStringLiteral("Segue a nota.")}, true);
    // The server keeps the messages of the whole test, so the document's mail is the second one.
    ASSERT_EQ(srv.messages().size(), 2u);
    const auto nota = srv.messages()[1];
    EXPECT_NE(nota.data.find("application/xml; name=\"" + n.NumID().toStdString() + "-nfe.xml\""), std::string::npos);
    // ArquivoPDF now names the DANFE made for this mail instead of the event's PDF, and the
    // attachment must bear that name.
    EXPECT_NE(nota.data.find("application/pdf; name=\"" + QFileInfo(v.ArquivoPDF()).fileName().toStdString() + "\""),
              std::string::npos);
    EXPECT_TRUE(QFileInfo(v.ArquivoPDF()).fileName().startsWith(n.NumID()));

    // a refused mail: raised, and the component idle again
    qvrtest::SmtpScript recusa;
    // The server refuses the message at the DATA step with the permanent error 554, after the
    // connection and the addresses were accepted.
    recusa.refuseDataCode = 554;
    srv.setScript(recusa);
    // Cleared so that the list compared below holds the changes of the refused send alone.
    estados.clear();
    EXPECT_FALSE(falha([&] { nfe.EnviarEmailEvento(QStringLiteral("cliente@example.com"), QStringLiteral("x"), {}); }).isEmpty());
    // The same two changes as in a successful send: the return to idle must also happen when the
    // error is raised, or the component would be left in the mail status.
    EXPECT_EQ(estados, (QList<TStatusVIRaNFe>{stNFeEmail, stIdle}));
    EXPECT_EQ(nfe.Status(), stIdle);
}

TEST(ImpressoesParametros, DANFeEReciboDaEstacao)
{
    // The values the factory gives before a row of parameters is applied. The cases below rely on
    // them: 6 points for the complementary data and two decimals are what remains when a parameter
    // is missing or refused.
    const auto padrao = CriarDANFeNFe();
    EXPECT_FALSE(padrao->ExibeCampoFatura);
    EXPECT_EQ(padrao->Fonte().TamanhoFonteInformacoesComplementares, 6);
    EXPECT_EQ(padrao->CasasDecimais().Formato(), tdetInteger);
    EXPECT_EQ(padrao->CasasDecimais().MaskvUnCom(), QStringLiteral(",0.00"));
    struct Caso {
        const char *nome;
        QVariantMap linha;
        int fonte;
        bool preview;
        QString impressora;
        int vUnCom;
        // The last two members have defaults, so a row names them only when it expects something
        // else.
        int infCompl = 6;
        TpcnTipoImpressao folha = tiRetrato;
    };
    // Names are written in mixed case and sizes as text or number, and both forms must be
    // understood. Seven decimals are accepted, while 8 is out of range and leaves 2. A size of 0
    // for the complementary data keeps 6, but a missing DANFE_TAMANHO_FONTE gives 0 for the other
    // two sizes. A geral_danfe of 1 means landscape; 0 or a missing value means portrait.
    const Caso casos[] = {
        {"a printer, four decimals", {{"DANFE_TAMANHO_FONTE", "9"}, {"danfe_mostrar_preview", "N"}, {"daNFE_impressora_padrao", "HP"}, {"casas_decimais", 4}},
         9, false, "HP", 4},
        {"seven decimals, the widest mask", {{"CASAS_DECIMAIS", 7}}, 0, false, "", 7},
        {"preview, decimals out of range kept", {{"daNFE_tamanho_fonte", 7}, {"daNFE_mostrar_preview", "S"}, {"CASAS_DECIMAIS", 8}}, 7, true, "", 2},
        {"landscape, complementary data in 9 points", {{"geral_danfe", 1}, {"DANFE_TAMANHO_FONTE_InfCompl", 9}}, 0, false, "", 2, 9, tiPaisagem},
        {"portrait, no complementary size keeps 6", {{"geral_danfe", 0}, {"danfe_tamanho_fonte_infcompl", 0}}, 0, false, "", 2, 6, tiRetrato},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto d = CriarDANFeNFe();
        ConfigurarDANFeNFe(*d, TLinhaParametros(c.linha), QStringLiteral("/opt/qvr"));
        EXPECT_EQ(d->PathPDF(), QStringLiteral("/opt/qvr/NFe/arquivos/PDF/"));
        // One parameter sets both this size and the one for the remaining fields.
        EXPECT_EQ(d->Fonte().TamanhoFonteRazaoSocial, c.fonte);
        EXPECT_EQ(d->Fonte().TamanhoFonteDemaisCampos, c.fonte);
        EXPECT_EQ(d->MostraPreview, c.preview);
        EXPECT_EQ(d->Impressora, c.impressora);
        EXPECT_EQ(d->CasasDecimais().vUnCom(), c.vUnCom);
        EXPECT_EQ(d->Fonte().TamanhoFonteInformacoesComplementares, c.infCompl);
        EXPECT_EQ(d->TipoDANFE(), c.folha);
    }

    const auto recibo = CriarDANFCe();
    EXPECT_EQ(recibo->TipoDANFE(), tiNFCe);
    EXPECT_TRUE(recibo->FormularioContinuo);
    EXPECT_EQ(recibo->FonteLinhaItem.familia, QStringLiteral("Lucida Console"));
    // The receipt's item font starts with its size in pixels; the cases below show it changing to
    // points.
    EXPECT_EQ(recibo->FonteLinhaItem.pixels, 9);
    struct CasoRecibo {
        const char *nome;
        QVariantMap linha;
        bool negrito, italico, sublinhado;
        double pontos;
    };
    // Style 5 gives bold and underline without italic. Style 9 is out of range and leaves the
    // three flags as the factory set them. The last column is the size in points, and 0 there
    // means that the row has no size to check.
    const CasoRecibo recibos[] = {
        {"bold and underline", {{"NFCE_FONTE_STYLE", 5}, {"NFCE_FONTE_SIZE", 8}}, true, false, true, 8},
        {"a style out of range keeps it", {{"NFCE_FONTE_STYLE", 9}}, false, false, false, 0},
    };
    for (const CasoRecibo &c : recibos) {
        SCOPED_TRACE(c.nome);
        auto r = CriarDANFCe();
        // A copy, because the row is const and the parameters common to both cases are added to
        // it.
        QVariantMap linha = c.linha;
        linha.insert(QStringLiteral("nfce_impressora_padrao"), QString());
        linha.insert(QStringLiteral("NFCE_MOSTRAR_PREVIEW"), QStringLiteral("S"));
        linha.insert(QStringLiteral("nfce_imprimir_acresc_desc"), false);
        linha.insert(QStringLiteral("NFCE_GERADOS"), QStringLiteral(" /opt/qvr/NFCe "));
        // One margin comes as text with a decimal comma and the other as a number; they must read
        // as 1.5 and 2.25.
        linha.insert(QStringLiteral("nfce_margen_topo"), QStringLiteral("1,5"));
        linha.insert(QStringLiteral("nfce_margen_esquerda"), 2.25);
        // An earlier printer name is set first, so the empty parameter has something to overwrite.
        r->Impressora = QStringLiteral("anterior");
        ConfigurarDANFCe(*r, TLinhaParametros(linha), QStringLiteral("QVR 1.0"));
        EXPECT_EQ(r->Sistema, QStringLiteral("QVR 1.0"));
        EXPECT_TRUE(r->Site.isEmpty());
        EXPECT_TRUE(r->Impressora.isEmpty());  // also when empty
        EXPECT_TRUE(r->MostraPreview);
        EXPECT_FALSE(r->ImprimeDescAcrescItem);
        // The blanks around the configured folder are removed before "/PDF/" is added.
        EXPECT_EQ(r->PathPDF(), QStringLiteral("/opt/qvr/NFCe/PDF/"));
        EXPECT_DOUBLE_EQ(r->MargemSuperior(), 1.5);
        EXPECT_DOUBLE_EQ(r->MargemEsquerda(), 2.25);
        EXPECT_EQ(r->FonteLinhaItem.negrito, c.negrito);
        EXPECT_EQ(r->FonteLinhaItem.italico, c.italico);
        EXPECT_EQ(r->FonteLinhaItem.sublinhado, c.sublinhado);
        if (c.pontos > 0) {
            EXPECT_EQ(r->FonteLinhaItem.pontos, c.pontos);
            // Setting the points clears the pixels, so the font has one size in force and not two.
            EXPECT_EQ(r->FonteLinhaItem.pixels, 0);
        }
    }
}

// The voiding printed from the component's last voiding answer, as the voiding service keeps it
// (the signed request followed by the authority's answer).
TEST_F(Vinculo, InutilizacaoDaRespostaDoComponente)
{
    EXPECT_EQ(falha([&] { nfe.ImprimirInutilizacao(); }), QStringLiteral("Componente DANFE não associado."));
    EXPECT_EQ(falha([&] { nfe.ImprimirInutilizacaoPDF(); }), QStringLiteral("Componente DANFE não associado."));
    TImpressaoDANFe v(nfe, danfe);
    // no voiding yet: nothing to print
    EXPECT_EQ(v.InutNFe(), nullptr);
    // With no voiding answer the call returns quietly and writes no file, unlike the missing link
    // above, which raises.
    nfe.ImprimirInutilizacaoPDF();
    EXPECT_EQ(v.ArquivoPDF(), QString());

    // After "ID" come state 35, year 26, the CNPJ, model 65, series 001 and the first and last
    // numbers in nine digits each: 000000720 and 000000725.
    const QString id = QStringLiteral("ID35261234567800019565001000000720000000725");
    nfe.WebServices().Inutilizacao().XML_ProcInutNFe =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
                       "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe versao=\"4.00\" "
                       "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut Id=\"%1\"><tpAmb>2</tpAmb>"
                       "<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>26</ano><CNPJ>12345678000195</CNPJ><mod>65</mod>"
                       "<serie>1</serie><nNFIni>720</nNFIni><nNFFin>725</nNFFin><xJust>Numeracao pulada por falha "
                       "do sistema</xJust></infInut></inutNFe><retInutNFe versao=\"4.00\" "
                       "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut Id=\"ID135260000000042\"><tpAmb>2</tpAmb>"
                       "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero "
                       "homologado</xMotivo><cUF>35</cUF><ano>26</ano><CNPJ>12345678000195</CNPJ><mod>65</mod>"
                       "<serie>1</serie><nNFIni>720</nNFIni><nNFFin>725</nNFFin><dhRecbto>2026-01-16T10:00:00-03:00"
                       "</dhRecbto><nProt>135260000000042</nProt></infInut></retInutNFe></ProcInutNFe>")
            .arg(id);
    const TInutNFeImpressao *inut = v.InutNFe();
    // Fatal when null, because the checks below read through the pointer.
    ASSERT_NE(inut, nullptr);
    // Request and answer each have an infInut with its own Id. The one kept must be the request's,
    // while the status 102 and the protocol come from the answer.
    EXPECT_EQ(inut->ID, id);
    EXPECT_EQ(inut->Modelo, 65);
    EXPECT_EQ(inut->nNFIni, 720);
    EXPECT_EQ(inut->nNFFin, 725);
    EXPECT_EQ(inut->cStat, 102);
    EXPECT_EQ(inut->nProt, QStringLiteral("135260000000042"));
    EXPECT_EQ(inut->xJust, QStringLiteral("Numeracao pulada por falha do sistema"));

    nfe.ImprimirInutilizacaoPDF();
    const QString pdf = v.ArquivoPDF();
    // The name is made like an event's: the digits of the request's Id followed by the kind of
    // document.
    EXPECT_EQ(QFileInfo(pdf).fileName(), danfe::digitos(id) + QStringLiteral("-procInutNFe.pdf"));
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("720 a 725"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("135260000000042"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Numeracao pulada por falha do sistema"))) << texto.toStdString();
    // tpAmb 2 is the homologation environment, and the page has to state that it has no fiscal
    // value.
    EXPECT_TRUE(texto.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"))) << texto.toStdString();

    // an answer that cannot be read says so instead of printing an empty voiding
    nfe.WebServices().Inutilizacao().XML_ProcInutNFe = QStringLiteral("<ProcInutNFe/>");
    // The text is well formed but has no infInut. It is checked that an error is raised, without
    // fixing its wording.
    EXPECT_FALSE(falha([&] { nfe.ImprimirInutilizacaoPDF(); }).isEmpty());
}
