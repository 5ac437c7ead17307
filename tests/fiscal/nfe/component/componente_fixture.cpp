/*
 * Sets up NF-e component tests and gives them their helpers. SetUp starts a fiscal authority,
 * writes a services table through it and configures an RIDOzNFe to use that table, with the
 * certificates and schemas that the authority was given too. Tests then add invoices with
 * adicionar and catch expected errors as text with falha. The two check functions pass a document
 * to an external program and return an empty string when it is accepted.
 */
#include "componente_fixture.h"
#include "support/certificados.h"

#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace comptest {

QString fonte(const QString &relativo)
{
    // QVR_SOURCE_DIR must be set: without it the path starts at the root of the file system.
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QLatin1Char('/') + relativo;
}

QString pastaSchemas()
{
    return fonte(QStringLiteral("data/schemas/nfe-PL_009_V4"));
}

const qvrtest::TestCerts &certs()
{
    // The process id in the folder name keeps test programs that run at the same time apart. The
    // name is worked out once, at the first call.
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-nfe-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

namespace {
// Gives an empty string if the program ends normally with code 0, otherwise what it wrote to its
// output and error streams together.
QString rodar(const QString &programa, const QStringList &args, const QByteArray &xml)
{
    // One temporary folder serves the whole process, and the counter gives each call its own file:
    // x1.xml, x2.xml and so on.
    static QTemporaryDir tmp;
    static int n = 0;
    const QString arq = tmp.filePath(QStringLiteral("x%1.xml").arg(++n));
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // Closing writes out what is still buffered, so the program started below finds the complete
    // file.
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    qvrtest::PrepararProcesso(p, programa);
    p.start(programa, QStringList(args) << arq);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}
} // namespace

QString errosEsquema(const QByteArray &xml, const QString &xsd)
{
    return rodar(QStringLiteral("xmllint"),
                 {QStringLiteral("--noout"), QStringLiteral("--schema"), pastaSchemas() + QLatin1Char('/') + xsd}, xml);
}

QString errosAssinatura(const QByteArray &xml, const QString &elementoId)
{
    // The program doesn't know by itself that the attribute Id is an identifier; without the
    // id-attr option the signature's reference to the element would not be found.
    return rodar(QStringLiteral("xmlsec1"),
                 {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), QString::fromStdString(certs().caCert),
                  QStringLiteral("--id-attr:Id"), elementoId},
                 xml);
}

void Componente::SetUp()
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    // The authority gets the same CSC that configurar gives to the component, so both sides work
    // with one value.
    aut = std::make_unique<qvrtest::AutoridadeFiscal>(certs(), pastaSchemas(), kCSC);
    aut->start();
    tabela = dir.filePath(QStringLiteral("VIRaServicosNFe.ini"));
    // Has to come before configurar, which passes the path of this table to the component.
    aut->escreverTabela(fonte(QStringLiteral("data/endpoints/VIRaServicosNFe.ini")), tabela);
    nfe = std::make_unique<RIDOzNFe>();
    configurar(*nfe);
}

void Componente::TearDown()
{
    // The component goes first, while the authority it talks to is still running.
    nfe.reset();
    aut->stop();
}

// Works on the component it is given, so a test can configure a second one, but it relies on the
// table and the certificates from SetUp.
void Componente::configurar(RIDOzNFe &c, TpcnModeloDF modelo)
{
    TConfiguracoesNFe &cf = c.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Geral().SetSSLHttpLib(httpWinHttp);
    cf.Certificados().SetArquivoPFX(QString::fromStdString(certs().clientPfx));
    cf.Certificados().SetSenha(AnsiString(certs().clientPfxPassword.c_str()));
    c.SSL().SetArquivoCA(QString::fromStdString(certs().caCert));
    cf.Arquivos().SetIniServicos(tabela);
    cf.Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
    cf.Arquivos().SetPathSchemas(pastaSchemas());
    // Saving is off, though the path is set to a folder inside the fixture's own directory.
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.WebServices().SetUF(QStringLiteral("SP"));
    cf.WebServices().SetAmbiente(taHomologacao);
    cf.WebServices().SetTimeOut(kTempoLimite);
    cf.WebServices().AguardarConsultaRet = 0;
    cf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    cf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    cf.Geral().SetModeloDF(modelo);
    cf.Geral().VersaoDF = ve400;
    cf.Geral().SetIdCSC(QStringLiteral("1"));
    cf.Geral().SetCSC(kCSC);
    cf.Geral().ValidarDigest = true;
}

NotaFiscal &Componente::adicionar(RIDOzNFe &c, int numero, int codigo, const QString &fixture)
{
    NotaFiscal &n = c.NotasFiscais().Add();
    const bool nfce = c.Configuracoes().Geral().ModeloDF() == moNFCe;
    // Without a fixture name the configured model decides, so configurar has to run first:
    // nfce-consumidor for an NFC-e and nfe-simples otherwise.
    nfefix::montar(n.NFe(), fixture.isEmpty() ? (nfce ? QStringLiteral("nfce-consumidor") : QStringLiteral("nfe-simples"))
                                              : fixture);
    n.NFe().Ide.nNF = numero;
    // A code of 0 keeps the one from the fixture.
    if (codigo)
        n.NFe().Ide.cNF = codigo;
    // The supplement from the fixture is emptied, since it was there before the number and the
    // code were changed.
    n.NFe().infNFeSupl.qrCode.clear();
    n.NFe().infNFeSupl.urlChave.clear();
    return n;
}

// An empty result means that nothing was thrown. Types other than Exception are not caught and go
// on to the test.
QString Componente::falha(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

} // namespace comptest
