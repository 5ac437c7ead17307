/*
 * Writes fixtures as NF-e text and gives the result to outside programs for judgement. A document
 * goes from escreverFixture through escrever, and its XML is then stored in a numbered temporary
 * file that xmllint or xmlsec1 reads through executar. The certificate folder, the trust folder
 * and the SSL facade are function statics, built on first use and shared by the callers in the
 * process. The trust folder and the facade both start from pastaCertificados, so signatures, trust
 * root and verification rest on the same test CA.
 */
#include "nfe_apoio.h"

#include "fiscal/framework/ssl/confianca.h"
#include "fiscal/nfe/tool/nfearquivo.h"

#include "support/certificados.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace nfetest {

namespace {

QString raizFontes()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

QTemporaryDir &temporario()
{
    // Created on the first call; its destructor removes the folder and the files in it when the
    // process ends.
    static QTemporaryDir d;
    return d;
}

QString gravarTemporario(const QByteArray &xml)
{
    // Counts up over the whole process, so the files are doc1.xml, doc2.xml and so on, and a later
    // document does not overwrite an earlier one.
    static int n = 0;
    const QString caminho = temporario().path() + QStringLiteral("/doc%1.xml").arg(++n);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + caminho.toStdString());
    f.write(xml);
    // The destructor of f closes the file on the way out, so its buffer is flushed before a
    // checker opens the path.
    return caminho;
}

struct Saida {
    int rc = -1;
    QString texto;
};

Saida executar(const QString &programa, const QStringList &args)
{
    QProcess p;
    // The checkers write their messages to stderr; merging the channels lets one readAll collect
    // them together with stdout.
    p.setProcessChannelMode(QProcess::MergedChannels);
    qvrtest::PrepararProcesso(p, programa);
    p.start(programa, args);
    p.waitForFinished(120000);
    Saida s;
    // A crashed program has no meaningful exit code, so it becomes -1 and cannot pass for the 0 of
    // success.
    s.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texto = QString::fromUtf8(p.readAll());
    return s;
}

} // namespace

Escrito escrever(TNFe &nfe, TpcnTagAssinatura assinatura, const std::function<void(TNFeW &)> &ajuste)
{
    TNFeW w(&nfe);
    nfefix::configurar(w);
    w.Opcoes().GerarTagAssinatura = assinatura;
    // The default argument is an empty function, and calling one throws. The call comes after the
    // settings above, so the caller can override them, the signature option included.
    if (ajuste)
        ajuste(w);
    Escrito e;
    // Generation comes first: the text and the alerts below are read from the writer's generator
    // afterwards.
    e.ok = w.GerarXml();
    e.xml = w.Gerador().ArquivoFormatoXML();
    e.alertas = w.Gerador().ListaDeAlertas();
    return e;
}

Escrito escreverFixture(const QString &nome, double versao, TpcnTagAssinatura assinatura)
{
    TNFe nfe;
    nfefix::montar(nfe, nome, versao);
    return escrever(nfe, assinatura);
}

QString programaNfe()
{
    const QString b = qEnvironmentVariable("QVR_BINARY_DIR");
    return (b.isEmpty() ? raizFontes() + QStringLiteral("/build") : b) + QStringLiteral("/src/fiscal/nfe/tool/qvr-nfe");
}

QString pastaSchemas() { return raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"); }

QString errosEsquema(const QByteArray &xml, const QString &xsd)
{
    const Saida s = executar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                         pastaSchemas() + QLatin1Char('/') + xsd, gravarTemporario(xml)});
    // Success is judged by the exit code alone, since xmllint also prints a line for a valid
    // document; that text is dropped.
    return s.rc == 0 ? QString() : s.texto;
}

QString pastaCertificados()
{
    static std::unique_ptr<QTemporaryDir> pasta;
    if (!pasta) {
        pasta = std::make_unique<QTemporaryDir>();
        const QString erro = qvrtest::fazerCertificados(
            pasta->path(), raizFontes() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh"));
        if (!erro.isEmpty()) throw std::runtime_error(erro.toStdString());
    }
    return pasta->path();
}

QStringList opcoesConfianca()
{
    static QStringList opcoes;
    static std::unique_ptr<QTemporaryDir> pasta;
    if (!pasta) {
        pasta = std::make_unique<QTemporaryDir>();
        const QByteArray der = qvrtest::DerDoPem(pastaCertificados() + QStringLiteral("/ca.pem"));
        if (der.isEmpty())
            throw std::runtime_error("no test CA");
        const QString sha = confianca::ImpressaoDigital(der);
        confianca::Pasta p{pasta->filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
        p.fixadas << sha;
        confianca::PrepararPasta(p);
        // QFile::copy creates no directories, so the copy waits until PrepararPasta has handled
        // the folder.
        QFile::copy(pastaCertificados() + QStringLiteral("/ca.pem"), QDir(p.caminho).filePath(QStringLiteral("ca.pem")));
        opcoes = {QStringLiteral("--confianca"), p.caminho, QStringLiteral("--raiz"), sha};
    }
    // Outside the first-call block, so it runs on every call.
    nfearquivo::TirarOpcoesConfianca(opcoes);
    return opcoes;
}

// Callers share one object, so a setting changed through this reference stays changed for the
// tests that follow in the process.
TDFeSSL &ssl()
{
    static std::unique_ptr<TDFeSSL> s;
    if (!s) {
        s = std::make_unique<TDFeSSL>();
        s->SetSSLCryptLib(cryOpenSSL);
        s->SetSSLXmlSignLib(xsLibXml2);
        s->SetArquivoPFX(pastaCertificados() + QStringLiteral("/empresa.pfx"));
        QFile f(pastaCertificados() + QStringLiteral("/pfx-senha.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no pfx password");
        s->SetSenha(AnsiString(f.readAll()));
    }
    return *s;
}

QString errosAssinatura(const QByteArray &xml)
{
    // Without a DTD the parser does not know that Id is an identifier; --id-attr declares it for
    // infNFe so that the signature's "#..." reference can be resolved.
    const Saida s = executar(QStringLiteral("xmlsec1"),
                             {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                              pastaCertificados() + QStringLiteral("/ca.pem"), QStringLiteral("--id-attr:Id"),
                              QStringLiteral("infNFe"), gravarTemporario(xml)});
    return s.rc == 0 ? QString() : s.texto;
}

QString elemento(const QString &xml, const QString &tag)
{
    // Matches only a tag without attributes. In "<a><cDV>7</cDV></a>" the tag is found at 3, the
    // content starts at 8, the closing tag is at 9, and mid(8, 1) gives "7".
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(abre);
    if (i < 0)
        return QString();
    const qsizetype ini = i + abre.size();
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), ini);
    return f < 0 ? QString() : xml.mid(ini, f - ini);
}

QString grupo(const QString &xml, const QString &tag)
{
    // The closing ">" or the blank in the search keeps "det" from matching "<detPag>". The form
    // with attributes is tried only when no bare "<tag>" exists anywhere in the text.
    qsizetype i = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'));
    if (i < 0)
        i = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char(' '));
    if (i < 0)
        return QString();
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype f = xml.indexOf(fecha, i);
    // The length runs from the opening tag through the closing one: with i = 3, f = 13 and a
    // closing tag of 4 characters it is 14.
    return f < 0 ? QString() : xml.mid(i, f + fecha.size() - i);
}

// QString::count includes overlapping matches: "aa" is found twice in "aaa".
int ocorrencias(const QString &xml, const QString &trecho) { return int(xml.count(trecho)); }

int alertasCom(const QStringList &alertas, const QString &trecho)
{
    int n = 0;
    // Counts alerts, not matches: an alert that holds the text twice adds one.
    for (const QString &a : alertas)
        if (a.contains(trecho))
            ++n;
    return n;
}

} // namespace nfetest
