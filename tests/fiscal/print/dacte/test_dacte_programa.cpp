// qvr-danfe on CT-e files as a person runs it: the samples qvr-cte writes (signed), printed as their
// DACTE with the key's barcode; a tampered copy refused with the reason, and printed marked
// "SEM VALOR FISCAL" with the switch.
#include "../apoio_danfe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unset QVR_BINARY_DIR gives an empty QDir, which is the working directory, so the program
// would then be looked for from there.
QString binarioCTe(const char* relativo) { return QDir(qEnvironmentVariable("QVR_BINARY_DIR")).filePath(QLatin1String(relativo)); }

// The code stays at -1 when the program did not finish, which no expected exit code of the test (0
// or 1) matches.
struct Execucao {
    int codigo = -1;
    QString saida, erro;
};

Execucao executarCTe(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    Execucao e;
    // waitForFinished is false for a program that could not start as well as for one still running
    // after 120 seconds; both come back with code -1 and empty texts.
    if (!p.waitForFinished(120000)) return e;
    e.codigo = p.exitCode();
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erro = QString::fromUtf8(p.readAllStandardError());
    return e;
}

TEST(DACTePrograma, ArquivoAssinadoAdulteradoESemValorFiscal)
{
    QTemporaryDir dir;
    const Execucao ex = executarCTe(binarioCTe("tests/fiscal/cte/exemplos/qvr-cte-exemplos"), {dir.path()});
    ASSERT_EQ(ex.codigo, 0) << ex.erro.toStdString();
    const QString danfe = binarioCTe("src/fiscal/print/tools/qvr-danfe");
    for (const QString& nome : {QStringLiteral("cte-rodoviario"), QStringLiteral("cteos-valores"), QStringLiteral("gtve-contingencia")}) {
        const QString xml = dir.filePath(nome + QStringLiteral("-assinado.xml")), pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(xml)) << nome.toStdString();
        const Execucao r = executarCTe(danfe, {xml, pdf});
        ASSERT_EQ(r.codigo, 0) << nome.toStdString() << r.erro.toStdString();
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(f.readAll());
        // The pattern wants exactly 44 digits between "CTe" and the closing quote. Without a match
        // captured(1) is empty, and the size check stops the test before an empty key is searched
        // for.
        const QString chave = QRegularExpression(QStringLiteral("Id=\"CTe(\\d{44})\"")).match(conteudo).captured(1);
        ASSERT_EQ(chave.size(), 44);
        // The barcode reading is cut into lines, so the key has to be a whole line and not a piece
        // of a longer code.
        EXPECT_TRUE(apoiodanfe::barras(pdf).split(u'\n').contains(chave)) << nome.toStdString();
        EXPECT_TRUE(apoiodanfe::textoPdf(pdf).contains(QStringLiteral("DACTE"))) << nome.toStdString();
    }
    // a changed value breaks the signature
    QFile f(dir.filePath(QStringLiteral("cte-rodoviario-assinado.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const qsizetype pos = bytes.indexOf("<xNome>");
    ASSERT_GT(pos, 0);
    // "<xNome>" is 7 bytes long, so pos + 7 is the first byte of the name. The extra letter keeps
    // the XML well formed and changes only the signed content.
    bytes.insert(pos + 7, "X");
    const QString adulterado = dir.filePath(QStringLiteral("adulterado.xml"));
    QFile g(adulterado);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(bytes);
    // Closing writes out what is buffered, so the program started next reads the whole file.
    g.close();
    const QString pdf = dir.filePath(QStringLiteral("adulterado.pdf"));
    const Execucao recusado = executarCTe(danfe, {adulterado, pdf});
    EXPECT_EQ(recusado.codigo, 1);
    EXPECT_TRUE(recusado.erro.contains(QStringLiteral("DACTE recusado"))) << recusado.erro.toStdString();
    // The refusal must leave no PDF behind. The next run writes to this same path, so the text
    // read there can only come from the run with the switch.
    EXPECT_FALSE(QFile::exists(pdf));
    const Execucao copia = executarCTe(danfe, {adulterado, pdf, QStringLiteral("--sem-valor-fiscal")});
    ASSERT_EQ(copia.codigo, 0) << copia.erro.toStdString();
    const QString texto = apoiodanfe::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("SEM VALOR FISCAL")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
}

}  // namespace
