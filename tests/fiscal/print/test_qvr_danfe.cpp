// The print programs (qvr-danfe and "qvr-nfe danfe") on real documents of other issuers: refused while
// their signatures fail, and printed marked "SEM VALOR FISCAL" when asked: the PDF's key barcode
// decodes to the file's key and every item code is in its text; a broken file gets a clear message
// and exit code 1.
#include "apoio_danfe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodanfe;

namespace {

QString binario(const char* relativo) { return QDir(qEnvironmentVariable("QVR_BINARY_DIR")).filePath(QLatin1String(relativo)); }
QString amostras() { return QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/fiscal/print/amostras")); }

struct Programa {
    QString caminho;
    QStringList antes;  // the arguments before the document's
};

void documentosReais(const Programa& programa)
{
    QTemporaryDir dir;
    const QStringList arquivos = QDir(amostras()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_GE(arquivos.size(), 4);
    int lidos = 0;
    for (const QString& nome : arquivos) {
        const QString xml = QDir(amostras()).filePath(nome), pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        QProcess p;
        p.start(programa.caminho, programa.antes + QStringList{xml, pdf});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString saida = QString::fromUtf8(p.readAllStandardError());
        if (nome.startsWith(QStringLiteral("NFe"))) {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_FALSE(saida.trimmed().isEmpty());
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        // re-indented after signing, their signatures fail: refused with the reason, printed only as a
        // copy without fiscal value when asked
        EXPECT_EQ(p.exitCode(), 1) << nome.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("DANFE recusado: a assinatura digital não confere"))) << saida.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        p.start(programa.caminho, programa.antes + QStringList{xml, pdf, QStringLiteral("--sem-valor-fiscal")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << nome.toStdString() << " " << QString::fromUtf8(p.readAllStandardError()).toStdString();
        ++lidos;
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        const QString chave = QRegularExpression(QStringLiteral("Id=\"NFe(\\d{44})\"")).match(conteudo).captured(1);
        EXPECT_TRUE(barras(pdf).split(u'\n').contains(chave)) << nome.toStdString();
        const QString texto = textoPdf(pdf);
        // the mark may be broken over two lines of the page's text
        const QString plano = texto.simplified();
        EXPECT_TRUE(plano.contains(QStringLiteral("SEM VALOR FISCAL")) ||
                    (plano.contains(QStringLiteral("- SEM")) && plano.contains(QStringLiteral("VALOR FISCAL"))))
            << nome.toStdString();
        // it carries a protocol: the copy says it has no fiscal value, not that it was never sent
        EXPECT_FALSE(plano.contains(QStringLiteral("NÃO PROTOCOLADA"))) << nome.toStdString();
        EXPECT_FALSE(plano.contains(QStringLiteral("NÃO ENVIADA"))) << nome.toStdString();
        auto it = QRegularExpression(QStringLiteral("<cProd>([^<]+)</cProd>")).globalMatch(conteudo);
        while (it.hasNext()) {
            const QString codigo = it.next().captured(1).trimmed();
            EXPECT_TRUE(texto.contains(codigo)) << nome.toStdString() << " " << codigo.toStdString();
        }
    }
    EXPECT_EQ(lidos, 3);
    // a file that is no XML at all
    QFile lixo(dir.filePath(QStringLiteral("lixo.xml")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto nao e xml");
    lixo.close();
    QProcess p;
    p.start(programa.caminho, programa.antes + QStringList{lixo.fileName(), dir.filePath(QStringLiteral("lixo.pdf"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
    EXPECT_TRUE(erro.contains(lixo.fileName() + QStringLiteral(": O XML não está bem formado"))) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("lixo.pdf"))));
}

TEST(QvrDanfe, DocumentosReais) { documentosReais({binario("src/fiscal/print/tools/qvr-danfe"), {}}); }

TEST(QvrNfeDanfe, DocumentosReais)
{
    const QString nfe = binario("src/fiscal/nfe/tool/qvr-nfe");
    documentosReais({nfe, {QStringLiteral("danfe")}});
    // without the PDF: the command's usage and the tool's code for wrong arguments
    QProcess p;
    p.start(nfe, {QStringLiteral("danfe"), QStringLiteral("nota.xml")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("qvr-nfe danfe")));
}

}  // namespace
