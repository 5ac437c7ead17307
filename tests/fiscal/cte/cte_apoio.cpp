/*
 * Gives the CT-e tests their outside checks: XML goes to a file in one temporary folder, xmllint
 * or xmlsec1 runs on it, and the exit code becomes an empty text for success or the tool's output
 * for failure. The folder, the test certificates and the signing object are function-local
 * statics, built on first use and shared by later calls. Signing passes from assinar through ssl
 * and pastaCertificados to raizFontes, so the first signature also runs the certificate script.
 */
#include "cte_apoio.h"

#include "fiscal/transport/cte/tool/ctearquivo.h"

#include "support/certificados.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace ctetest {

namespace {

// The static keeps the folder until the process ends, when QTemporaryDir removes it with its
// files; paths handed out by gravarTemporario stay usable until then.
QTemporaryDir &temporario()
{
    static QTemporaryDir d;
    return d;
}

} // namespace

QString raizFontes()
{
    // A variable that is set but empty counts as unset here and gives the compiled-in folder.
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

QString gravarTemporario(const QByteArray &conteudo, const QString &nome)
{
    // The counter moves only when no name is given (doc1.xml, doc2.xml and so on), so unnamed
    // files never overwrite each other. A repeated name replaces the earlier file.
    static int n = 0;
    const QString caminho =
        temporario().path() + QLatin1Char('/') + (nome.isEmpty() ? QStringLiteral("doc%1.xml").arg(++n) : nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + caminho.toStdString());
    // The QFile closes on leaving the function, so the bytes are flushed before the caller can
    // pass the path to another process.
    f.write(conteudo);
    return caminho;
}

Saida executar(const QString &programa, const QStringList &args, const QByteArray &entrada)
{
    QProcess p;
    // Checkers report on standard error; merging the channels brings those messages into texto.
    p.setProcessChannelMode(QProcess::MergedChannels);
    qvrtest::PrepararProcesso(p, programa);
    p.start(programa, args);
    if (!entrada.isEmpty())
        p.write(entrada);
    // Sends end of input once pending data is written; a program reading standard input would
    // otherwise keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    Saida s;
    // A crash gives -1, so callers that compare with 0 see a failure.
    s.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texto = p.readAll();
    return s;
}

Escrito escrever(cte::TCTe &c, TpcnTagAssinatura assinatura, const std::function<void(cte::TCTeW &)> &ajuste)
{
    return escreverCom<cte::TCTeW>(c, [](cte::TCTeW &w) { ctefix::configurar(w); }, assinatura, ajuste);
}

Escrito escreverFixture(const QString &nome, TpcnTagAssinatura assinatura)
{
    cte::TCTe c;
    ctefix::montar(c, nome);
    return escrever(c, assinatura);
}

QString pastaSchemas() { return raizFontes() + QStringLiteral("/data/schemas/cte-PL_CTe_400"); }

QString errosEsquemaEm(const QString &pasta, const QByteArray &xml, const QString &xsd)
{
    // With --noout the document itself stays out of the output, leaving just the messages to
    // return.
    const Saida s = executar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                         pasta + QLatin1Char('/') + xsd, gravarTemporario(xml)});
    return s.rc == 0 ? QString() : QString::fromUtf8(s.texto);
}

QString errosEsquema(const QByteArray &xml, const QString &xsd) { return errosEsquemaEm(pastaSchemas(), xml, xsd); }

QString pastaCertificados()
{
    static std::unique_ptr<QTemporaryDir> pasta;
    if (!pasta) {
        pasta = std::make_unique<QTemporaryDir>();
        const QString erro = qvrtest::fazerCertificados(
            pasta->path(), raizFontes() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh"));
        if (!erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    }
    return pasta->path();
}

// One signing object serves the whole run. The password is read whole from the file beside the PFX
// and is not trimmed here.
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

QString errosAssinatura(const QByteArray &xml, const QString &elementoId, const QString &ca)
{
    // No DTD declares Id as an identifier, so --id-attr names the attribute and its
    // namespace-qualified element; without it the signature's reference to that element could not
    // be resolved.
    const Saida s = executar(QStringLiteral("xmlsec1"),
                             {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                              ca.isEmpty() ? pastaCertificados() + QStringLiteral("/ca.pem") : ca, QStringLiteral("--id-attr:Id"),
                              QStringLiteral("http://www.portalfiscal.inf.br/cte:") + elementoId, gravarTemporario(xml)});
    return s.rc == 0 ? QString() : QString::fromUtf8(s.texto);
}

QByteArray assinar(const QString &xml)
{
    // The space after the name makes the match exact and expects an attribute to follow. Text with
    // neither marker is signed as CTe.
    const QString raiz = xml.contains(QLatin1String("<GTVe ")) ? QStringLiteral("GTVe")
                         : xml.contains(QLatin1String("<CTeOS ")) ? QStringLiteral("CTeOS")
                                                                   : QStringLiteral("CTe");
    return ssl().Assinar(AnsiString(xml.toUtf8()), raiz, QStringLiteral("infCte")).bytes();
}

QByteArray blocoModal(const QString &xml) { return ctearquivo::BlocoModal(xml); }

// Canonical form evens out attribute order, quoting and empty elements (<a/> becomes <a></a>), so
// two documents can be compared as text.
QString canonico(const QByteArray &xml)
{
    const Saida s = executar(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), gravarTemporario(xml)});
    return QString::fromUtf8(s.texto);
}

QString programaCTe()
{
    const QString b = qEnvironmentVariable("QVR_BINARY_DIR", QStringLiteral(QVR_BINARIOS_PADRAO));
    return b + QStringLiteral("/src/fiscal/transport/cte/tool/qvr-cte");
}

QString programaExemplosCTe()
{
    const QString b = qEnvironmentVariable("QVR_BINARY_DIR", QStringLiteral(QVR_BINARIOS_PADRAO));
    return b + QStringLiteral("/tests/fiscal/cte/exemplos/qvr-cte-exemplos");
}

QString programaExemplosMDFe()
{
    const QString b = qEnvironmentVariable("QVR_BINARY_DIR", QStringLiteral(QVR_BINARIOS_PADRAO));
    return b + QStringLiteral("/tests/fiscal/mdfe/exemplos/qvr-mdfe-exemplos");
}

// Matches an opening tag without attributes and stops at the first closing tag after it. For b in
// <a><b>5</b></a>, i is 3, ini is 6 and f is 7, which gives 5. A missing closing tag also gives a
// null text.
QString elemento(const QString &xml, const QString &tag)
{
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(abre);
    if (i < 0)
        return QString();
    const qsizetype ini = i + abre.size();
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), ini);
    return f < 0 ? QString() : xml.mid(ini, f - ini);
}

int ocorrencias(const QString &xml, const QString &trecho) { return static_cast<int>(xml.count(trecho)); }

// Counts warnings, not matches: one holding the text twice adds 1, whereas ocorrencias would count
// both.
int alertasCom(const QStringList &alertas, const QString &trecho)
{
    int n = 0;
    for (const QString &a : alertas)
        n += a.contains(trecho);
    return n;
}

} // namespace ctetest
