// qvr-boleto imprimir run as a program over a table written by hand (titulos.tsv): every layout to
// PDF read back, the HTML and JPEG filters, one title by index, and the refusals' exit codes.
#include "apoio_boleto_impressao.h"

#include <QDir>

using namespace impressaoboleto;

namespace {

// Result of one run of the command-line program. The tests look for paths and refusal messages in
// saida, while erro just helps to explain a failed check.
struct ExecucaoPrograma {
    // -1 lies outside the exit codes 0, 1 and 2 that the tests expect.
    int codigo = -1;
    QString saida, erro;
};

// Puts the word imprimir in front of args and runs the binary found under QVR_BINARY_DIR, which
// must be set beforehand. A run that does not start, or does not end within two minutes, records a
// failure here without stopping the test, and the caller still gets whatever was read.
ExecucaoPrograma imprimirPrograma(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto"), QStringList{QStringLiteral("imprimir")} + args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString tabelaPrograma()
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/print/titulos.tsv");
}

TEST(ProgramaImpressao, EveryLayoutAndFilter)
{
    QTemporaryDir dir;
    // Walking the enum by ordinal also covers a layout added to it later. The member's name serves
    // both as the --layout value and as the output folder, so one run does not overwrite the PDF
    // of another.
    for (int m = 0; m < NomesEnum<RIDOzBolLayOut>::total; ++m) {
        const QString layout = NomeMembro(RIDOzBolLayOut(m));
        const QString pasta = dir.filePath(layout);
        const ExecucaoPrograma r = imprimirPrograma({tabelaPrograma(), pasta, QStringLiteral("--layout"), layout});
        ASSERT_EQ(r.codigo, 0) << layout.toStdString() << ": " << r.saida.toStdString();
        const QString pdf = QDir(pasta).filePath(QStringLiteral("boletos.pdf"));
        // Standard output must hold the PDF's path and nothing more; trimmed takes off the line
        // end.
        EXPECT_EQ(r.saida.trimmed(), pdf);
        const QString texto = TextoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Maria Souza"))) << layout.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("NF-14"))) << layout.toStdString();
        // the table's beneficiary has no address: none of its separators is printed
        EXPECT_FALSE(texto.contains(QStringLiteral(", ,")) || texto.contains(QStringLiteral("Fone:"))) << layout.toStdString();
    }
    const QString html = dir.filePath(QStringLiteral("html"));
    ExecucaoPrograma r = imprimirPrograma({tabelaPrograma(), html, QStringLiteral("--filtro"), QStringLiteral("html"), QStringLiteral("--indice"),
                                           QStringLiteral("1")});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    QFile f(QDir(html).filePath(QStringLiteral("boletos.html")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString h = QString::fromUtf8(f.readAll());
    // One page marker, with NF-12 present and NF-13 absent, shows that --indice narrowed the table
    // to a single title.
    EXPECT_EQ(h.count(QStringLiteral("class=\"p\"")), 1);
    EXPECT_TRUE(h.contains(QStringLiteral("NF-12")));
    EXPECT_FALSE(h.contains(QStringLiteral("NF-13")));
    EXPECT_FALSE(h.contains(QStringLiteral(", ,")) || h.contains(QStringLiteral("Fone:")));
    const QString jpg = dir.filePath(QStringLiteral("jpg"));
    r = imprimirPrograma({tabelaPrograma(), jpg, QStringLiteral("--filtro"), QStringLiteral("jpg"), QStringLiteral("--layout"),
                          QStringLiteral("lCarneA5")});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    // entryList sorts by name and the lists are compared whole, so an extra file or a gap in the
    // three-digit numbering fails too.
    EXPECT_EQ(QDir(jpg).entryList({QStringLiteral("boletos*.jpeg")}, QDir::Files),
              (QStringList{QStringLiteral("boletos001.jpeg"), QStringLiteral("boletos002.jpeg"), QStringLiteral("boletos003.jpeg"),
                           QStringLiteral("boletos004.jpeg")}));
    // A file that does not decode gives a null image of size 0 x 0, so this also proves that the
    // JPEG can be read.
    EXPECT_EQ(QImage(QDir(jpg).filePath(QStringLiteral("boletos001.jpeg"))).size(), QSize(794, 559));
}

TEST(ProgramaImpressao, ExitCodes)
{
    QTemporaryDir dir;
    EXPECT_EQ(imprimirPrograma({tabelaPrograma(), dir.path(), QStringLiteral("--layout"), QStringLiteral("lNenhum")}).codigo, 1);
    EXPECT_EQ(imprimirPrograma({tabelaPrograma(), dir.path(), QStringLiteral("--filtro"), QStringLiteral("doc")}).codigo, 1);
    EXPECT_EQ(imprimirPrograma({dir.filePath(QStringLiteral("falta.tsv")), dir.path()}).codigo, 1);
    // A row the slip refuses: exit 2 with its message, nothing printed.
    QFile t(dir.filePath(QStringLiteral("ruim.tsv")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("TipoCobranca\tAgencia\tConta\tCarteira\tVencimento\tValorDocumento\tNossoNumero\n"
            "cobBradesco\t1234\t12345\t09\t2024-05-10\t1,50\t1\n");
    // Closing flushes the row to disk; the program is another process and would not see bytes
    // still in this buffer.
    t.close();
    const ExecucaoPrograma r = imprimirPrograma({t.fileName(), dir.filePath(QStringLiteral("saida"))});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("ValorDocumento"))) << r.saida.toStdString() << r.erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("saida/boletos.pdf"))));
}

}  // namespace
