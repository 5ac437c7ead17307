// The desk's prints: three authorised notes to PDF (key and protocol read back by pdftotext, the key
// by the barcode reader), none when one lacks its XML; a print error given back; the XML export byte for byte.

#include "gerencia_fixture.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/apoio_danfe.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "support/disco_cheio.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

using apoiodanfe::barras;
using apoiodanfe::textoPdf;
using nfedesk::ResultadoNFe;

// Adds nothing to the base fixture; the separate class name makes GoogleTest run and filter the
// printing tests as a suite of their own.
class GerenciaNFeImpressao : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeImpressao, PdfsDasNotasEXmlExportado)
{
    // Filled in loop order, so chaves[i] is the key of note 4121 + i; the PDF checks further down
    // rely on that index.
    std::vector<QString> chaves;
    auto m = gerencia(*nfe);
    for (int i = 0; i < 3; ++i) {
        chaves.push_back(gerada(4121 + i, 1, 91919191 + i));
        ASSERT_EQ(m.Transmitir(4121 + i).tipo, ResultadoNFe::Tipo::Autorizada);
    }
    // Generated but not transmitted, so it has no authorisation: it serves the refusals below and
    // the last export check.
    gerada(4125, 1, 92929292);
    RIDOzNFeDANFeRL danfe;
    const QString pastaPdf = dir.filePath(QStringLiteral("pdf"));
    // Created before the refused calls, so that the empty listing after them speaks of files not
    // written and not of a folder that is absent.
    QDir().mkpath(pastaPdf);
    danfe.SetPathPDF(pastaPdf);
    // Declared after danfe, which it is handed, so it is destroyed first and does not outlive it.
    TImpressaoDANFe vinculo(*nfe, danfe);

    // one without its authorised XML: nothing is written, and the clerk is told what the note lacks
    // (a duplicate fresh from "Duplicar Nota" has no status and no XML)
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao) VALUES (4126, 1, current_date)"), db);
    // A second way to lack the generated XML: 4126 is inserted bare, while 4127 was generated and
    // then put back in typing with its XML cleared.
    gerada(4127, 1, 92929293);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Em Digitação', arquivo_gerado = NULL WHERE numero = 4127"), db);
    // Two cases pair 4121, which is authorised, with a note that is not: the answer must name the
    // other note, for instance 4125 for {4121, 4125}.
    const struct {
        std::vector<int> numeros;
        QString mensagem;
    } semPdf[] = {
        {{}, QStringLiteral("É necessário selecionar uma nota")},
        {{4121, 4125}, nfedesk::kPdfNotaNaoAutorizada.arg(4125)},
        {{4126}, QStringLiteral("A nota 4126 ainda não foi gerada: abra-a no formulário da NF-e, gere-a com \"Salvar e Gerar - "
                                "[F4]\" e transmita-a; o PDF é salvo da nota autorizada.")},
        {{4121, 4127}, nfedesk::kPdfNotaNuncaGerada.arg(4127)},
    };
    for (const auto &c : semPdf) {
        const ResultadoNFe sem = m.SalvarPDF(c.numeros);
        EXPECT_EQ(sem.tipo, ResultadoNFe::Tipo::Recusada) << qPrintable(c.mensagem);
        EXPECT_EQ(sem.mensagem, c.mensagem);
    }
    // The table compares against this same constant, so a changed wording would pass there; the
    // full text is pinned once here.
    EXPECT_EQ(nfedesk::kPdfNotaNaoAutorizada.arg(4125),
              QStringLiteral("A nota 4125 ainda não foi autorizada: transmita-a com \"Transmitir\"; o PDF é salvo da nota "
                             "autorizada."));
    // Looks at the folder after the four refusals together. A PDF of 4121 here would mean that a
    // batch was written in part before its other note was refused.
    EXPECT_TRUE(QDir(pastaPdf).entryList(QDir::Files).isEmpty());

    const ResultadoNFe r = m.SalvarPDF({4121, 4122, 4123});
    ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::SemAlteracao) << qPrintable(r.mensagem);
    EXPECT_EQ(r.mensagem, QStringLiteral("PDF Gerado Com Sucesso!"));
    for (int i = 0; i < 3; ++i) {
        const QString arq = QDir(pastaPdf).filePath(chaves[size_t(i)] + QStringLiteral("-nfe.pdf"));
        ASSERT_TRUE(QFile::exists(arq)) << qPrintable(arq);
        const QString texto = textoPdf(arq);
        // The key is printed in groups, so it is compared through the same formatting; the raw
        // digits are looked for in the barcode instead.
        EXPECT_TRUE(texto.contains(FormatarChaveAcesso(chaves[size_t(i)]))) << i;
        EXPECT_TRUE(texto.contains(coluna(4121 + i, 1, QStringLiteral("protocolo_nfe")).toString())) << i;
        // Splitting by line asks for a barcode that is exactly the key, not one that merely
        // contains it.
        EXPECT_TRUE(barras(arq).split(u'\n', Qt::SkipEmptyParts).contains(chaves[size_t(i)])) << i;
    }

    // the export writes the stored text as it is, under the note's bare file name
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET nome_arquivo = '../../fora/' || nome_arquivo WHERE numero = 4122"), db);
    const QString pastaXml = dir.filePath(QStringLiteral("xml"));
    QDir().mkpath(pastaXml);
    const ResultadoNFe x = m.ExportarXML({4121, 4122}, pastaXml);
    ASSERT_EQ(x.tipo, ResultadoNFe::Tipo::SemAlteracao) << qPrintable(x.mensagem);
    EXPECT_EQ(x.mensagem, QStringLiteral("XML Gerado Com Sucesso!"));
    for (int n : {4121, 4122}) {
        // For 4122 the column now starts with ../../fora/, and fileName() keeps just the last
        // component, so the file is expected directly in pastaXml.
        QFile f(QDir(pastaXml).filePath(QFileInfo(coluna(n, 1, QStringLiteral("nome_arquivo")).toString()).fileName()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        EXPECT_EQ(f.readAll(), coluna(n, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8()) << n;
    }
    // An exact count, so a further file beside the two expected ones fails the test.
    EXPECT_EQ(QDir(pastaXml).entryList(QDir::Files).size(), 2);
    // 4125 was not transmitted, so asking for it alone is answered as if no note had been
    // selected.
    EXPECT_EQ(m.ExportarXML({4125}, pastaXml).mensagem, QStringLiteral("É necessário selecionar Uma nota"));
}

// An XML export the disk cuts short (here the file-size limit) or whose folder is a file is not told
// as exported: the export's error, then the file named and what to check; a file of that name stays
// as it was.
TEST_F(GerenciaNFeImpressao, XmlExportadoQueNaoPodeSerGravadoEDito)
{
    gerada(4126, 1, 96969696);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4126).tipo, ResultadoNFe::Tipo::Autorizada);
    // The export's path is built from this name; if it were empty, the path would be the folder
    // itself and the checks below would prove nothing.
    const QString nome = QFileInfo(coluna(4126, 1, QStringLiteral("nome_arquivo")).toString()).fileName();
    ASSERT_FALSE(nome.isEmpty());
    // An ordinary file whose path is later passed as the export folder, so no file can be created
    // beneath it.
    QFile ocupado(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const struct {
        const char *nome;
        const char *pasta;
        rlim_t limite; // 0: none
    } casos[] = {
        {"disco cheio", "xml_cheio", 512},
        {"pasta que é um arquivo", "ocupado", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = dir.filePath(QString::fromLatin1(c.pasta));
        const QString arquivo = QDir(pasta).filePath(nome);
        // Leaves an 8-byte file under the export's own name. The QFile closes at the end of this
        // block, so its content is on disk before the limit applies.
        if (c.limite) {
            QDir().mkpath(pasta);
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        ResultadoNFe x;
        {
            // Optional, so the limit is set just for the case that has one. The inner block ends
            // it before the assertions, which may have to write output of their own; x is declared
            // outside to survive the block.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite)
                cheio.emplace(c.limite);
            x = m.ExportarXML({4126}, pasta);
        }
        EXPECT_EQ(x.tipo, ResultadoNFe::Tipo::Rejeitada);
        EXPECT_EQ(x.mensagem, QStringLiteral("Ocorreu Algum Erro na assinatura do Arquivo!\nNão foi possível gravar o arquivo %1. "
                                             "Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no "
                                             "disco.")
                                  .arg(arquivo));
        if (c.limite) {
            // The old content must be whole: an export that emptied the target before its own
            // writing had succeeded would fail here.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior"));
            // Hidden files are listed too, so a temporary file left behind by the failed export
            // would be noticed.
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
        }
    }
}

TEST_F(GerenciaNFeImpressao, ErroDaImpressoraMostrado)
{
    gerada(4131, 1, 93939393);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4131).tipo, ResultadoNFe::Tipo::Autorizada);
    comptest::ImpressaoGravada impressora;
    impressora.falhar = true;
    // nfe holds a plain pointer to this local object, hence the reset to nullptr before the test
    // ends.
    nfe->DANFE = &impressora;
    const ResultadoNFe r = m.ImprimirDanfe({4131});
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("impressora sem papel"))) << qPrintable(r.mensagem);
    // The same note is printed again with nothing else reset, which shows that a print error does
    // not block the next attempt.
    impressora.falhar = false;
    EXPECT_EQ(m.ImprimirDanfe({4131}).tipo, ResultadoNFe::Tipo::SemAlteracao);
    // Two, because the recorder counts the failed attempt as well as the good one.
    EXPECT_EQ(impressora.impressas.size(), 2);
    nfe->DANFE = nullptr;
}

} // namespace
