// qvr-danfe on MDF-e files as a person runs it: the samples qvr-mdfe writes (signed, and the
// authorised one in its envelope), printed as their DAMDFE with the key's barcode and the
// homologation mark read from the file; a tampered copy refused with the reason, and printed marked
// "SEM VALOR FISCAL" with the switch.
#include "../apoio_danfe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs two built programs as child processes and judges them by exit code, stderr and the files
// they leave behind. The first fills a temporary directory with sample XML. The second turns each
// sample into a PDF, whose text and barcodes are compared with values matched out of the same XML.
// The tampered copy is made from one of those samples, so the generator has to succeed before
// anything else can be checked.
QString binarioMDFe(const char* relativo) { return QDir(qEnvironmentVariable("QVR_BINARY_DIR")).filePath(QLatin1String(relativo)); }

struct ExecucaoMDFe {
    // Stays -1 when the program did not start or finish, so that case can't pass for a clean exit
    // with 0.
    int codigo = -1;
    QString saida, erro;
};

ExecucaoMDFe executarMDFe(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    ExecucaoMDFe e;
    // Also false when the program could not be started; the caller then gets -1 and two empty
    // strings.
    if (!p.waitForFinished(120000)) return e;
    e.codigo = p.exitCode();
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erro = QString::fromUtf8(p.readAllStandardError());
    return e;
}

TEST(DAMDFePrograma, ArquivoAssinadoAdulteradoESemValorFiscal)
{
    QTemporaryDir dir;
    const ExecucaoMDFe ex = executarMDFe(binarioMDFe("tests/fiscal/mdfe/exemplos/qvr-mdfe-exemplos"), {dir.path()});
    ASSERT_EQ(ex.codigo, 0) << ex.erro.toStdString();
    const QString danfe = binarioMDFe("src/fiscal/print/tools/qvr-danfe");
    for (const QString& nome : {QStringLiteral("mdfe-rodoviario-assinado"), QStringLiteral("mdfe-aquaviario-mdfe-assinado"), QStringLiteral("mdfe-autorizado"),
                                QStringLiteral("mdfe-rodoviario")}) {
        const QString xml = dir.filePath(nome + QStringLiteral(".xml")), pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(xml)) << nome.toStdString();
        const ExecucaoMDFe r = executarMDFe(danfe, {xml, pdf});
        ASSERT_EQ(r.codigo, 0) << nome.toStdString() << r.erro.toStdString();
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        // Exactly 44 digits up to the closing quote; without a match the capture is empty and the
        // size assertion ends the test.
        const QString chave = QRegularExpression(QStringLiteral("Id=\"MDFe(\\d{44})\"")).match(conteudo).captured(1);
        ASSERT_EQ(chave.size(), 44);
        // Compared line by line, so the key must be a whole decoded barcode and not part of a
        // longer one.
        EXPECT_TRUE(apoiodanfe::barras(pdf).split(u'\n').contains(chave)) << nome.toStdString();
        const QString texto = apoiodanfe::textoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("DAMDFE"))) << nome.toStdString();
        // tpAmb 2 read from the file is homologation; the authorised one carries its protocol
        if (nome == QLatin1String("mdfe-autorizado")) {
            EXPECT_TRUE(texto.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"))) << texto.toStdString();
            const QString prot = QRegularExpression(QStringLiteral("<nProt>(\\d+)</nProt>")).match(conteudo).captured(1);
            ASSERT_FALSE(prot.isEmpty());
            EXPECT_TRUE(texto.contains(prot));
        }
    }
    // a changed value breaks the signature
    QFile f(dir.filePath(QStringLiteral("mdfe-autorizado.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const qsizetype pos = bytes.indexOf("<xNome>");
    ASSERT_GT(pos, 0);
    // "<xNome>" is 7 characters long, so the X lands just inside the element: "<xNome>ABC" becomes
    // "<xNome>XABC". The XML stays well formed.
    bytes.insert(pos + 7, "X");
    const QString adulterado = dir.filePath(QStringLiteral("adulterado.xml"));
    QFile g(adulterado);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(bytes);
    // Closing flushes the bytes to disk before the child process opens the file.
    g.close();
    const QString pdf = dir.filePath(QStringLiteral("adulterado.pdf"));
    const ExecucaoMDFe recusado = executarMDFe(danfe, {adulterado, pdf});
    EXPECT_EQ(recusado.codigo, 1);
    EXPECT_TRUE(recusado.erro.contains(QStringLiteral("DAMDFE recusado"))) << recusado.erro.toStdString();
    // Must be checked before the next run, which writes to the same path.
    EXPECT_FALSE(QFile::exists(pdf));
    const ExecucaoMDFe copia = executarMDFe(danfe, {adulterado, pdf, QStringLiteral("--sem-valor-fiscal")});
    ASSERT_EQ(copia.codigo, 0) << copia.erro.toStdString();
    const QString texto = apoiodanfe::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("SEM VALOR FISCAL")));
    // The edit left the protocol in the XML, yet the marked copy must not print it. An empty match
    // would fail too, since every string contains the empty one.
    const QString prot = QRegularExpression(QStringLiteral("<nProt>(\\d+)</nProt>")).match(QString::fromUtf8(bytes)).captured(1);
    EXPECT_FALSE(texto.contains(prot));
}

}  // namespace
