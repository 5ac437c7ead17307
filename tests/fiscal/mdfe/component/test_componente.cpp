// The MDF-e component and its document list: settings, names and endpoint look-ups, every fixture
// signed with its QR supplement (schemas, xmlsec1, infMDFe unchanged, the QR signature checked by
// openssl), validation of the modal block and then of the manifest, files, loading, the protocol
// attached only to its own signature, and the print and mail hand-offs.

#include "mdfe_componente_apoio.h"

#include "fiscal/framework/envelopedfe.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace mdfetest;
using namespace mdfe;

namespace {

// The manifest as the writer alone writes it, unsigned.
QByteArray semAssinatura(const QString &fixture)
{
    return escreverFixture(fixture).xml.toUtf8();
}

// The address sits in a CDATA section, where "&" is not escaped. Once the markers are removed it
// parses as a plain URL: "?chMDFe=...&tpAmb=2" gives two items.
QUrlQuery consultaDoQR(const QByteArray &xml)
{
    const QString qr = elemento(QString::fromUtf8(xml), QStringLiteral("qrCodMDFe"))
                           .remove(QStringLiteral("<![CDATA["))
                           .remove(QStringLiteral("]]>"));
    return QUrlQuery(QUrl(qr).query());
}

// Records which manifest each print call hands over. The pointers are not owned and remain good
// only as long as the component's list holds the items; a null entry stands for a print of the
// whole list.
struct ImpressaoDeTeste : TImpressaoMDFe {
    QList<Manifesto *> impressos;
    void ImprimirDAMDFe(Manifesto *m) override { impressos.append(m); }
};

} // namespace

TEST(ComponenteMDFe, ConfiguracoesEPadroesDoItem)
{
    RIDOzMDFe c;
    TConfiguracoesMDFe &cf = c.Configuracoes();
    EXPECT_EQ(cf.WebServices().ResourceName, QStringLiteral("VIRaServicosMDFe"));
    EXPECT_EQ(cf.Geral().VersaoDF, ve300);
    EXPECT_FALSE(cf.Arquivos().EmissaoPathMDFe);
    EXPECT_FALSE(cf.Arquivos().SalvarApenasMDFeProcessados);
    EXPECT_EQ(c.GetNomeModeloDFe(), QStringLiteral("MDFe"));
    EXPECT_EQ(c.GetNameSpaceURI(), QStringLiteral("http://www.portalfiscal.inf.br/mdfe"));

    // The second component is given values that differ from the defaults, so equality after Assign
    // can only come from the copy.
    RIDOzMDFe outro;
    outro.Configuracoes().Geral().VersaoDF = ve100;
    outro.Configuracoes().Arquivos().PathMDFe = QStringLiteral("/x");
    cf.Geral().Assign(outro.Configuracoes().Geral());
    cf.Arquivos().Assign(outro.Configuracoes().Arquivos());
    EXPECT_EQ(cf.Geral().VersaoDF, ve100);
    EXPECT_EQ(cf.Arquivos().PathMDFe, QStringLiteral("/x"));
    // Assign left version 1.00 in place; it has to go back to 3.00 before an item is added, or the
    // item's infMDFe.versao would not be the 3.0 expected below.
    cf.Geral().VersaoDF = ve300;

    // a new item takes the settings of the moment it is added
    cf.WebServices().SetAmbiente(taHomologacao);
    Manifesto &m = c.Manifestos().Add();
    // The change comes after Add on purpose: the item keeps taHomologacao, which shows that it
    // holds its own value and does not read the settings again.
    cf.WebServices().SetAmbiente(taProducao);
    EXPECT_EQ(m.MDFe().Ide.modelo, QStringLiteral("58"));
    EXPECT_EQ(m.MDFe().Ide.verProc, QStringLiteral("VIRaMDFe"));
    EXPECT_DOUBLE_EQ(m.MDFe().infMDFe.versao, 3.0);
    EXPECT_EQ(m.MDFe().Ide.tpAmb, taHomologacao);
}

TEST(ComponenteMDFe, NomesDeEsquemaSituacoesEPastas)
{
    RIDOzMDFe c;
    configurar(c);
    // Both reception services share one schema name, and an unknown service gives an empty string,
    // not an error.
    const struct {
        const char *servico, *esquema;
    } nomes[] = {{"MDFeRecepcao", "MDFe"},      {"MDFeRecepcaoSinc", "MDFe"}, {"RecepcaoEvento", "EventoMDFe"},
                 {"MDFeConsultaProtocolo", "consSitMDFe"}, {"MDFeStatusServico", "consStatServMDFe"},
                 {"Nenhum", ""}};
    for (const auto &k : nomes)
        EXPECT_EQ(c.NomeServicoToNomeSchema(QLatin1String(k.servico)), QLatin1String(k.esquema)) << k.servico;
    // The numeric version becomes two decimals in the file name: 3 gives "v3.00".
    EXPECT_TRUE(c.GerarNomeArqSchema(LayMDFeRecepcao, 3).endsWith(QLatin1String("/mdfe_v3.00.xsd")));
    EXPECT_TRUE(QFile::exists(c.GerarNomeArqSchema(LayMDFeEvento, 3)));
    const QString rodo = QStringLiteral("<infModal versaoModal=\"3.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>");
    EXPECT_TRUE(c.GerarNomeArqSchemaModal(rodo, 3).endsWith(QLatin1String("/mdfeModalRodoviario_v3.00.xsd")));
    // The block is valid and only the version is 0, so the empty name comes from the version and
    // not from the modal.
    EXPECT_TRUE(c.GerarNomeArqSchemaModal(rodo, 0).isEmpty());
    EXPECT_TRUE(c.GerarNomeArqSchemaEvento(schevCancMDFe, 3).endsWith(QLatin1String("/evCancMDFe_v3.00.xsd")));
    // The modal is recognised by the exact tag inside infModal. An attribute on that tag, upper
    // case letters or a missing infModal all give schErro, so a change in how the writer emits the
    // tag would break the recognition.
    const struct {
        const char *xml;
        TSchemaMDFe esquema;
    } modais[] = {{"<infModal versaoModal=\"3.00\"><aereo><nac>1</nac></aereo></infModal>", schmdfeModalAereo},
                  {"<infModal versaoModal=\"3.00\"><aquav><irin>1</irin></aquav></infModal>", schmdfeModalAquaviario},
                  {"<infModal versaoModal=\"3.00\"><ferrov><trem/></ferrov></infModal>", schmdfeModalFerroviario},
                  {"<infModal versaoModal=\"3.00\"><rodo a=\"1\"></rodo></infModal>", schErro},
                  {"<infModal versaoModal=\"3.00\"><RODO></RODO></infModal>", schErro},
                  {"<rodo></rodo>", schErro}};
    for (const auto &k : modais)
        EXPECT_EQ(RIDOzMDFe::IdentificaSchemaModal(QLatin1String(k.xml)), k.esquema) << k.xml;

    // Processed is wider than confirmed: 302 counts as processed but not as confirmed.
    EXPECT_TRUE(RIDOzMDFe::cStatProcessado(302));
    EXPECT_FALSE(RIDOzMDFe::cStatConfirmado(302));
    EXPECT_TRUE(RIDOzMDFe::cStatConfirmado(150));
    EXPECT_TRUE(RIDOzMDFe::cStatCancelado(155));
    EXPECT_FALSE(RIDOzMDFe::cStatCancelado(135));

    QTemporaryDir d;
    TArquivosConfMDFe &a = c.Configuracoes().Arquivos();
    a.PathMDFe = d.path();
    a.SepararPorAno = true;
    a.SetSepararPorMes(true);
    // Asking for the path also creates the folder. With year and month separation on, 9 March 2026
    // gives a path with "/2026/03", the month padded to two digits.
    const QString pasta = a.GetPathMDFe(TDateTime::encodeDateTime(2026, 3, 9, 10));
    EXPECT_TRUE(pasta.contains(QLatin1String("/2026/03"))) << pasta.toStdString();
    EXPECT_TRUE(QDir(pasta).exists());
    a.PathEvento = d.path();
    a.AdicionarLiteral = true;
    const QString ev = a.GetPathEvento(teCancelamento);
    EXPECT_TRUE(QDir(ev).exists());
    EXPECT_TRUE(ev.startsWith(d.path()));

    Manifesto &m = c.Manifestos().Add();
    // The name is derived from the Id, so an item without one throws instead of producing a
    // nameless file.
    EXPECT_THROW(m.CalcularNomeArquivo(), ERIDOzMDFeException);
    m.MDFe().infMDFe.Id = QStringLiteral("MDFe35260312345678000195580010000000011000000017");
    // A name given by the caller wins and the folder argument is ignored. Without one, the name is
    // the folder, the Id less its "MDFe" prefix, and the suffix "-mdfe.xml".
    EXPECT_EQ(m.CalcularNomeArquivoCompleto(QStringLiteral("/a/b.xml"), QStringLiteral("/c")), QStringLiteral("/a/b.xml"));
    EXPECT_EQ(m.CalcularNomeArquivoCompleto(QString(), QStringLiteral("/c")),
              QStringLiteral("/c/35260312345678000195580010000000011000000017-mdfe.xml"));
    QString erros;
    RIDOzMDFe vazio;
    // An empty list fails the check with a message, so a caller can't mistake "nothing loaded" for
    // "all signatures good".
    EXPECT_FALSE(vazio.Manifestos().VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhum MDFe carregado"));
}

TEST(ComponenteMDFe, EnderecoDoQRCodeETabelaSemEle)
{
    RIDOzMDFe c;
    configurar(c);
    const QString chave = mdfefix::chaveMDFe(1);
    // This call passes the key with its "MDFe" prefix and the one below passes it bare; chMDFe
    // carries the bare key in both. The environment sets tpAmb, 2 for taHomologacao and 1 for
    // taProducao.
    const QString url = c.GetURLQRCode(35, taHomologacao, teNormal, QStringLiteral("MDFe") + chave, 3);
    EXPECT_EQ(url, QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=") + chave
                       + QStringLiteral("&tpAmb=2"));
    EXPECT_EQ(c.GetURLQRCode(43, taProducao, teNormal, chave), QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=")
                                                                    + chave + QStringLiteral("&tpAmb=1"));
    double v = 0;
    QString status;
    // The address and the version come back through the two reference arguments; the version is
    // filled from the table entry used.
    c.LerServicoDeParams(LayMDFeStatusServico, v, status);
    EXPECT_EQ(status, QStringLiteral("https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeStatusServico/MDFeStatusServico.asmx"));
    EXPECT_DOUBLE_EQ(v, 3.0);
    EXPECT_EQ(c.LerVersaoDeParams(LayMDFeStatusServico), QStringLiteral("3.00"));

    // a table whose section lists no QR page (nor a service): errors naming what is missing
    RIDOzMDFe semQR;
    configurar(semQR);
    // Lines set in Params take the place of the table in the folder, so the section for SP holds a
    // single service and the lookups below find nothing.
    semQR.Configuracoes().WebServices().Params = QStringList{
        QStringLiteral("[MDFe_SP_H]"), QStringLiteral("MDFeStatusServico_3.00=https://127.0.0.1:1/s?x=1")};
    try {
        semQR.GetURLQRCode(35, taHomologacao, teNormal, chave);
        ADD_FAILURE() << "no error";
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("URL-QRCode"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QLatin1String("MDFe_SP"))) << e.what();
    }
    try {
        // The layout is looked up by its service name, so the error for LayMDFeEvento speaks of
        // "RecepcaoEvento".
        semQR.LerServicoDeParams(LayMDFeEvento, v, status);
        ADD_FAILURE() << "no error";
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("RecepcaoEvento"))) << e.what();
    }
}

TEST(ComponenteMDFe, CadaFixtureAssinadaComQRNosBytesAssinados)
{
    for (const mdfefix::Fixture &f : mdfefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        // Each fixture gets a new component, so a signing hook set for one cannot carry over to
        // the next.
        RIDOzMDFe c;
        configurar(c);
        Manifesto &m = c.Manifestos().Add();
        mdfefix::montar(m.MDFe(), f.nome);
        if (m.MDFe().Emit.CNPJCPF != kCNPJCertificado) // signed for another issuer only by a hook's leave
            c.SSL().SetAntesDeAssinar([](AnsiString &, const QString &, const QString &, const QString &,
                                         const QString &, const QString &) {});
        m.Assinar();
        const QByteArray assinado = m.XMLAssinado();
        // Signing also replaces the original text: both accessors hold the same bytes afterwards.
        EXPECT_EQ(assinado, m.XMLOriginal());
        EXPECT_EQ(errosEsquema(assinado, QStringLiteral("mdfe_v3.00.xsd")), QString());
        // The modal block is cut out and checked against its own schema, apart from the check of
        // the whole manifest.
        EXPECT_EQ(errosEsquema(blocoModal(QString::fromUtf8(assinado)), f.esquemaModal), QString());
        EXPECT_EQ(errosAssinatura(assinado), QString());
        const QString texto = QString::fromUtf8(assinado);
        // the signer writes an empty element in its long form: the same infMDFe canonically
        EXPECT_EQ(canonico(reenraizado(texto, QStringLiteral("infMDFe"))),
                  canonico(reenraizado(QString::fromUtf8(semAssinatura(f.nome)), QStringLiteral("infMDFe"))));
        EXPECT_EQ(ocorrencias(texto, QStringLiteral("<infMDFeSupl>")), 1);
        // The required order is infMDFe, then the supplement, then the signature.
        EXPECT_LT(texto.indexOf(QLatin1String("</infMDFe>")), texto.indexOf(QLatin1String("<infMDFeSupl>")));
        EXPECT_LT(texto.indexOf(QLatin1String("</infMDFeSupl>")), texto.indexOf(QLatin1String("<Signature")));
        // Validar reports failure by throwing and VerificarAssinatura by returning false, hence
        // the two kinds of assertion.
        EXPECT_NO_THROW(m.Validar()) << m.ErroValidacaoCompleto.toStdString();
        EXPECT_TRUE(m.VerificarAssinatura()) << m.ErroValidacao.toStdString();
        const QUrlQuery q = consultaDoQR(assinado);
        EXPECT_EQ(q.queryItemValue(QStringLiteral("chMDFe")), m.NumID());
        EXPECT_EQ(q.queryItemValue(QStringLiteral("tpAmb")), QStringLiteral("2"));
        // In normal emission the QR address carries only the key and the environment; the "sign"
        // item belongs to contingency.
        EXPECT_FALSE(q.hasQueryItem(QStringLiteral("sign")));

        // signed twice: the same infMDFe, a signature of its own, one supplement
        const QByteArray primeiro = ExtrairElemento(assinado, "infMDFe");
        // The second signing starts from an item that already has a signature and a supplement.
        // Appending blindly would leave two supplements, and rebuilding infMDFe differently would
        // change the signed bytes.
        m.Assinar();
        EXPECT_EQ(ExtrairElemento(m.XMLAssinado(), "infMDFe"), primeiro);
        EXPECT_EQ(ocorrencias(QString::fromUtf8(m.XMLAssinado()), QStringLiteral("<infMDFeSupl>")), 1);
        EXPECT_EQ(errosAssinatura(m.XMLAssinado()), QString());
    }
}

TEST(ComponenteMDFe, QRAssinadoNaContingencia)
{
    RIDOzMDFe c;
    configurar(c);
    Manifesto &m = c.Manifestos().Add();
    mdfefix::montar(m.MDFe(), QStringLiteral("mdfe-rodoviario"));
    // The emission type has to be set before Assinar, because signing is the step that builds the
    // QR address and decides whether it gets a "sign" item.
    m.MDFe().Ide.tpEmis = teContingencia;
    m.Assinar();
    const QByteArray x = m.XMLAssinado();
    EXPECT_EQ(errosAssinatura(x), QString());
    EXPECT_EQ(errosEsquema(x, QStringLiteral("mdfe_v3.00.xsd")), QString());
    const QUrlQuery q = consultaDoQR(x);
    // Stops the test here if the item is missing, since the checks below would then run on an
    // empty signature.
    ASSERT_TRUE(q.hasQueryItem(QStringLiteral("sign")));
    // Full decoding turns escapes such as %2B, %2F and %3D back into the base64 characters "+",
    // "/" and "="; left escaped, the signature would decode to other bytes.
    EXPECT_EQ(errosSign(m.NumID(), q.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded)), QString());
    // a signature over other digits does not verify: the check is real
    EXPECT_NE(errosSign(mdfefix::chaveMDFe(7), q.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded)), QString());
}

TEST(ComponenteMDFe, CertificadoDeOutroEmitenteRecusado)
{
    RIDOzMDFe c;
    configurar(c);
    Manifesto &m = c.Manifestos().Add();
    mdfefix::montar(m.MDFe(), QStringLiteral("mdfe-rodoviario"));
    // The issuer is changed after the fixture is filled in and no hook is set, unlike in the
    // fixture test, so the mismatch with the certificate's CNPJ must stop the signing.
    m.MDFe().Emit.CNPJCPF = QStringLiteral("11222333000181");
    EXPECT_ANY_THROW(m.Assinar());
    // A refused signing leaves no text behind, so nothing unsigned can be taken for the signed
    // manifest.
    EXPECT_TRUE(m.XMLOriginal().isEmpty());
}

TEST(ComponenteMDFe, ValidacaoDoModalEDoManifesto)
{
    // Each case damages one field and names the stage that must report it: a one-character plate
    // breaks the modal block, while an empty UFIni breaks the manifest around an intact modal.
    const struct {
        const char *caso;
        std::function<void(TMDFe &)> estragar;
        const char *inicio;
    } casos[] = {
        {"modal", [](TMDFe &m) { m.rodo.veicTracao.placa = QStringLiteral("1"); },
         "Falha na validação do Modal do Manifesto: "},
        {"manifesto", [](TMDFe &m) { m.Ide.UFIni.clear(); }, "Falha na validação dos dados do Manifesto: "},
    };
    for (const auto &k : casos)
        for (bool exibir : {true, false}) {
            SCOPED_TRACE(k.caso);
            RIDOzMDFe c;
            configurar(c);
            // This setting selects the text thrown: true gives the complete error, false the short
            // one. Both fields of the item are filled in either case.
            c.Configuracoes().Geral().ExibirErroSchema = exibir;
            Manifesto &m = c.Manifestos().Add();
            mdfefix::montar(m.MDFe(), QStringLiteral("mdfe-rodoviario"));
            k.estragar(m.MDFe());
            // The item is generated but not signed; Validar gets far enough on this text to report
            // the damaged field.
            m.GerarXML();
            try {
                m.Validar();
                ADD_FAILURE() << "valid";
            } catch (const ERIDOzMDFeException &e) {
                const QString msg = e.Message();
                // The manifest's number follows the fixed prefix, so the user can tell which item
                // of a list failed.
                EXPECT_TRUE(msg.startsWith(QString::fromUtf8(k.inicio) + QString::number(m.MDFe().Ide.nMDF)))
                    << msg.toStdString();
                EXPECT_EQ(msg == m.ErroValidacaoCompleto, exibir);
                EXPECT_EQ(msg == m.ErroValidacao, !exibir);
                // The complete text must be strictly longer; if the two were equal, the pair of
                // comparisons above could not tell which one was thrown.
                EXPECT_GT(m.ErroValidacaoCompleto.size(), m.ErroValidacao.size());
            }
        }
    // a text holding no manifest
    RIDOzMDFe c;
    configurar(c);
    Manifesto &m = c.Manifestos().Add();
    // The text is set directly and the model is never filled, so nMDF stays at 0 and the message
    // reads "Manifesto: 0" before saying that no MDFe was found.
    m.SetXMLOriginal("<outro/>");
    try {
        m.Validar();
        ADD_FAILURE() << "valid";
    } catch (const ERIDOzMDFeException &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Falha na validação dos dados do Manifesto: 0")));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("MDFe não encontrada no XML")));
    }
}

TEST(ComponenteMDFe, ArquivoAssinadoNaPastaDoAnoEMes)
{
    // Case 0 saves the signed file. Case 1 turns saving off. Case 2 saves only processed
    // manifests, and one that is signed but has no protocol yet is not among them, so only case 0
    // leaves a file.
    for (int caso = 0; caso < 3; ++caso) {
        QTemporaryDir d;
        RIDOzMDFe c;
        configurar(c);
        TArquivosConfMDFe &a = c.Configuracoes().Arquivos();
        a.PathMDFe = d.path();
        // Both folders point into the temporary directory, so whatever a case saves disappears
        // with it.
        a.SetPathSalvar(d.path());
        a.EmissaoPathMDFe = true;
        a.SepararPorAno = true;
        a.SetSepararPorMes(true);
        a.Salvar = caso != 1;
        a.SalvarApenasMDFeProcessados = caso == 2;
        Manifesto &m = c.Manifestos().Add();
        mdfefix::montar(m.MDFe(), QStringLiteral("mdfe-rodoviario"));
        m.Assinar();
        const QDateTime e = m.MDFe().Ide.dhEmi.toQDateTime();
        // The expected path uses the emission date and not the current one. The month is padded to
        // two digits, so March 2026 gives "/2026/03/" followed by the key and "-mdfe.xml".
        const QString esperado = d.path() + QStringLiteral("/%1/%2/").arg(e.date().year()).arg(e.date().month(), 2, 10, QLatin1Char('0'))
            + m.NumID() + QStringLiteral("-mdfe.xml");
        EXPECT_EQ(QFile::exists(esperado), caso == 0) << caso << " " << esperado.toStdString();
        if (caso == 0) {
            QFile f(esperado);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), m.XMLAssinado());
            // loaded back from the file: its bytes and its name
            RIDOzMDFe outro;
            configurar(outro);
            // An item is added first to show that loading appends: the earlier item keeps its name
            // and only the loaded one takes the file's path.
            outro.Manifestos().Add().NomeArq = QStringLiteral("antes");
            ASSERT_TRUE(outro.Manifestos().LoadFromFile(esperado));
            ASSERT_EQ(outro.Manifestos().Count(), 2);
            EXPECT_EQ(outro.Manifestos()[0].NomeArq, QStringLiteral("antes"));
            EXPECT_EQ(outro.Manifestos()[1].NomeArq, esperado);
            EXPECT_EQ(outro.Manifestos()[1].XMLAssinado(), m.XMLAssinado());
        }
    }
}

TEST(ComponenteMDFe, CarregarTextosEProtocoloPelaAssinatura)
{
    RIDOzMDFe c;
    configurar(c);
    Manifesto &m = c.Manifestos().Add();
    mdfefix::montar(m.MDFe(), QStringLiteral("mdfe-rodoviario"));
    m.Assinar();
    const QByteArray assinado = m.XMLAssinado();
    const QString digest = elemento(QString::fromUtf8(assinado), QStringLiteral("DigestValue"));
    // Builds an authorised protocol for this manifest's key with a digest of the caller's choice,
    // so the digest is the only thing that varies between the two attempts.
    const auto prot = [&](const QString &dig) {
        return QStringLiteral("<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><chMDFe>%1"
                              "</chMDFe><dhRecbto>2026-03-09T10:00:01-03:00</dhRecbto><nProt>958260000000001</nProt>"
                              "<digVal>%2</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>"
                              "</infProt></protMDFe>")
            .arg(m.NumID(), dig)
            .toUtf8();
    };
    // a digest differing only in letter case is another signature's: nothing attached
    QString outroCaso = digest;
    // Only the first letter is flipped. Base64 tells upper from lower case, so the result has the
    // same length but stands for other bytes.
    for (QChar &ch : outroCaso)
        if (ch.isLetter()) {
            ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
            break;
        }
    // Guards against a digest with no letters, which the loop would leave unchanged and so make
    // the refusal below meaningless.
    ASSERT_NE(outroCaso, digest);
    EXPECT_FALSE(m.AnexarProtocolo(prot(outroCaso)));
    // A refused protocol leaves the model as it was, with no protocol number half filled in.
    EXPECT_TRUE(m.MDFe().procMDFe.nProt.isEmpty());
    ASSERT_TRUE(m.AnexarProtocolo(prot(digest)));
    EXPECT_TRUE(m.Protegido());
    EXPECT_TRUE(m.Confirmado());
    // Attaching makes the original text the procMDFe envelope. The MDFe inside must keep its exact
    // bytes, or its signature would no longer match.
    const QByteArray envelope = m.XMLOriginal();
    EXPECT_EQ(errosEsquema(envelope, QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(ExtrairElemento(envelope, "MDFe"), ExtrairElemento(assinado, "MDFe"));
    // Once a manifest is protected, signing again is refused, since a new signature would not be
    // the one the protocol answers for.
    EXPECT_THROW(m.Assinar(), ERIDOzMDFeException);

    // An XML declaration may stand only at the very start of a text, so it is cut off before two
    // manifests are joined; the 2 skips the "?>" itself.
    const auto semDeclaracao = [](const QByteArray &x) {
        return x.startsWith("<?xml") ? x.mid(x.indexOf("?>") + 2).trimmed() : x.trimmed();
    };
    RIDOzMDFe l;
    configurar(l);
    // An empty text gives false only while the list is empty: the result tells whether the list
    // holds manifests, not whether this call added one.
    EXPECT_FALSE(l.Manifestos().LoadFromString(QByteArray()));
    ASSERT_TRUE(l.Manifestos().LoadFromString(semDeclaracao(assinado) + semDeclaracao(assinado)));
    EXPECT_EQ(l.Manifestos().Count(), 2);
    EXPECT_TRUE(l.Manifestos().LoadFromString(QByteArray())); // the list already holds manifests
    // Clearing first makes the manifest read from the envelope item 0.
    l.Manifestos().Clear();
    ASSERT_TRUE(l.Manifestos().LoadFromString(envelope));
    ASSERT_EQ(l.Manifestos().Count(), 1);
    Manifesto &lido = l.Manifestos()[0];
    EXPECT_EQ(lido.MDFe().procMDFe.nProt, QStringLiteral("958260000000001"));
    // For an item loaded from an envelope the signed text is the whole envelope, protocol
    // included.
    EXPECT_EQ(lido.XMLAssinado(), lido.XMLOriginal());
    EXPECT_TRUE(lido.Protegido());
    // Generating again would replace the authorised text, so a loaded manifest with its protocol
    // is as protected as one that received it here.
    EXPECT_THROW(lido.GerarXML(), ERIDOzMDFeException);
    // A DOCTYPE raises an exception instead of the plain false given for an empty text.
    EXPECT_THROW(l.Manifestos().LoadFromString("<!DOCTYPE x [<!ENTITY a \"b\">]><MDFe></MDFe>"), ERIDOzMDFeException);
}

TEST(ComponenteMDFe, ImpressaoEEmailAssociados)
{
    RIDOzMDFe c;
    configurar(c);
    Manifesto &m = c.Manifestos().Add();
    // Returns the message of the component's own exception, or an empty string when nothing is
    // thrown. Other exception types pass through and fail the test.
    const auto mensagem = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const ERIDOzMDFeException &e) {
            return e.Message();
        }
        return QString();
    };
    // The list and the single item each check for a print component, so both ways in give the same
    // message.
    EXPECT_EQ(mensagem([&] { c.Manifestos().Imprimir(); }), QStringLiteral("Componente DAMDFE não associado."));
    EXPECT_EQ(mensagem([&] { m.ImprimirPDF(); }), QStringLiteral("Componente DAMDFE não associado."));
    EXPECT_EQ(mensagem([&] { m.EnviarEmail(QStringLiteral("a@b.c"), QStringLiteral("x"), {}, false); }),
              QStringLiteral("Componente VIRaMail não associado"));

    // a print component that fills nothing raises the name of the print asked
    TImpressaoMDFe nada;
    // Setting the component also fills its back pointer, so the link can be followed from both
    // ends.
    c.SetDAMDFE(&nada);
    EXPECT_EQ(nada.VIRaMDFe(), &c);
    EXPECT_TRUE(mensagem([&] { c.Manifestos().ImprimirPDF(); }).startsWith(QStringLiteral("ImprimirDAMDFePDF")));

    // linked from either side, one component at a time
    ImpressaoDeTeste imp;
    c.SetDAMDFE(&imp);
    // Linking another print component clears the back pointer of the one replaced, which would
    // otherwise still point to c.
    EXPECT_EQ(nada.VIRaMDFe(), nullptr);
    c.Manifestos().Imprimir();
    m.Imprimir();
    ASSERT_EQ(imp.impressos.size(), 2);
    // Printing through the list passes a null manifest, and printing an item passes that item's
    // own address; an override has to handle both.
    EXPECT_EQ(imp.impressos[0], nullptr);
    EXPECT_EQ(imp.impressos[1], &m);
    RIDOzMDFe outro;
    // A print component serves one owner at a time: linking it to outro also removes it from c, so
    // no two components share it.
    outro.SetDAMDFE(&imp);
    EXPECT_EQ(c.DAMDFE(), nullptr);
    EXPECT_EQ(imp.VIRaMDFe(), &outro);
    // Passing null breaks the link at both ends.
    outro.SetDAMDFE(nullptr);
    EXPECT_EQ(imp.VIRaMDFe(), nullptr);
}
