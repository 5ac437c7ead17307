// The fiscal print base: PDF folder and name, copies, decimal counts, the two formatters, the PDF
// export checks, the logo loader, the font shrinking, the label|value spreading and the jobs.
#include "fiscal/print/dfereport.h"

#include "platform/printers.h"
#include "platform/report/fontes.h"
#include "platform/report/pintor.h"
#include "platform/settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Each test fills its own configuration, report or item, passes it through setters or the static
// helpers of TDFeReportFortes and compares the result with fixed values. Several tests run a table
// of cases in a loop and put the case's text in the failure message. File work stays inside
// temporary directories, and the job tests use a scripted host in place of the user. Those tests
// depend on order: the provider, host and capture must be in place before a report is printed, and
// the shared provider pointer is put back at the end.
TEST(DFeReport, PastaENomeDoPdf)
{
    struct Caso { const char* acao; const char* valor; const char* pasta; const char* nome; };
    // With "path", a last part that has an extension is taken as the file name: "/docs/nota.pdf"
    // splits into "/docs/" and "nota.pdf", while "/docs" is wholly a folder and gains the slash.
    // With "nome", ".pdf" is added when there is no extension, an existing one such as ".txt"
    // stays, and a folder in front goes to the path. Outer blanks are dropped in both.
    const Caso casos[] = {
        {"path", "/docs/nota.pdf", "/docs/", "nota.pdf"},
        {"path", "/docs", "/docs/", ""},
        {"path", "", "", ""},
        {"path", "  /outra/pasta  ", "/outra/pasta/", ""},
        {"nome", "nota", "", "nota.pdf"},
        {"nome", "/x/nota.txt", "/x/", "nota.txt"},
        {"nome", "", "", ""},
        {"nome", " espaco ", "", "espaco.pdf"},
    };
    for (const Caso& c : casos) {
        // A fresh object per case is needed because an empty path changes nothing, so a value left
        // by the row before would show through.
        RIDOzDFeReport r;
        r.Projetando = true;  // the stored value, unchanged
        if (QByteArray(c.acao) == "path") r.SetPathPDF(QString::fromUtf8(c.valor));
        else r.SetNomeDocumento(QString::fromUtf8(c.valor));
        EXPECT_EQ(r.GetPathPDF().toStdString(), c.pasta) << c.acao << " " << c.valor;
        EXPECT_EQ(r.NomeDocumento().toStdString(), c.nome) << c.acao << " " << c.valor;
    }
    // Here Projetando keeps its default, so the getter answers with the data folder's "pdf" when
    // no path was set; in the table above the same state reads back as empty.
    RIDOzDFeReport r;
    EXPECT_EQ(r.GetPathPDF(), QDir(platform::dataDir()).filePath(QStringLiteral("pdf")) + QLatin1Char('/'));
    r.SetNomeDocumento(QStringLiteral("a"));
    r.SetPathPDF(QString());
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("a.pdf"));  // an empty path changes nothing
}

class ComSeparador : public RIDOzDFeReport {
public:
    // The override returns the folder without a closing slash, so the slash expected at the end
    // must come from the getter.
    QString GetSeparadorPathPDF(const QString& p) const override { return p + QStringLiteral("202612"); }
};

TEST(DFeReport, SeparadorDaPastaTerminaComBarra)
{
    ComSeparador r;
    r.SetPathPDF(QStringLiteral("/pdfs"));
    EXPECT_EQ(r.GetPathPDF(), QStringLiteral("/pdfs/"));
    // Until this flag is set the override has no effect on the result. Once set, "/pdfs/" goes in,
    // "/pdfs/202612" comes back and the getter closes it with a slash.
    r.UsaSeparadorPathPDF = true;
    EXPECT_EQ(r.GetPathPDF(), QStringLiteral("/pdfs/202612/"));
}

TEST(DFeReport, CopiasCasasEMargens)
{
    RIDOzDFeReport r;
    EXPECT_EQ(r.NumCopias(), 1);
    // A negative count reads back as 1, but 0 is kept as a value of its own; the job test further
    // down shows what 0 prints.
    r.SetNumCopias(-2);
    EXPECT_EQ(r.NumCopias(), 1);
    r.SetNumCopias(0);
    EXPECT_EQ(r.NumCopias(), 0);
    // Pairs of value set and value expected: quantities are held to 0..4 and unit values to 0..10.
    // The -1 row follows one that stored the maximum, so reading 0 shows that the value is clamped
    // and not ignored.
    const std::pair<int, int> qCom[] = {{7, 4}, {-1, 0}, {3, 3}}, vUn[] = {{12, 10}, {-1, 0}, {10, 10}};
    for (auto [v, e] : qCom) { r.CasasDecimais().SetqCom(v); EXPECT_EQ(r.CasasDecimais().qCom(), e); }
    for (auto [v, e] : vUn) { r.CasasDecimais().SetvUnCom(v); EXPECT_EQ(r.CasasDecimais().vUnCom(), e); }
    EXPECT_EQ(r.CasasDecimais().Name(), QStringLiteral("CasasDecimais"));
    EXPECT_EQ(r.ExpandeLogoMarcaConfig().Name(), QStringLiteral("ExpandeLogoMarcaConfig"));
    EXPECT_DOUBLE_EQ(r.MargemDireita(), 5.1);
    r.SetMargemSuperior(0);
    EXPECT_DOUBLE_EQ(r.MargemSuperior(), 0);
    r.Projetando = true;
    // With Projetando on, setting 0 reads back as 8, whereas the same value on the top margin was
    // accepted a moment ago with the flag off.
    r.SetMargemInferior(0);
    EXPECT_DOUBLE_EQ(r.MargemInferior(), 8);
    EXPECT_EQ(r.NovaEscala, 96);
    EXPECT_FALSE(r.AlterarEscalaPadrao);
}

TEST(DFeReport, QuantidadesEValoresUnitarios)
{
    struct Caso { int qCom; TDetFormato formato; const char* mascara; const char* valor; bool forcar; const char* esperado; };
    // Without forcing, a whole number loses its decimals: "3" stays "3" and "12345.0000" becomes
    // "12345", also without the thousands point. A real fraction is rounded to qCom either way, so
    // 1234.567 with 2 gives "1.234,57". With qCom 0, 1234.5 rounds up to "1235". In the last row
    // the mask decides, giving three decimals although qCom is 2.
    const Caso casos[] = {
        {2, tdetInteger, "", "3", false, "3"},
        {2, tdetInteger, "", "3", true, "3,00"},
        {2, tdetInteger, "", "1234.567", true, "1.234,57"},
        {2, tdetInteger, "", "1234.567", false, "1.234,57"},
        {3, tdetInteger, "", "1234.567", true, "1.234,567"},
        {0, tdetInteger, "", "1234.5", true, "1235"},
        {2, tdetInteger, "", "12345.0000", false, "12345"},
        {2, tdetMascara, "#,##0.000", "2.5", true, "2,500"},
    };
    for (const Caso& c : casos) {
        RIDOzDFeReport r;
        r.CasasDecimais().SetqCom(c.qCom);
        r.CasasDecimais().SetFormato(c.formato);
        // Rows with no mask leave the object's own mask in place.
        if (*c.mascara) r.CasasDecimais().SetMaskqCom(QString::fromLatin1(c.mascara));
        EXPECT_EQ(r.FormatarQuantidade(QString::fromLatin1(c.valor), c.forcar).toStdString(), c.esperado) << c.valor;
    }
    RIDOzDFeReport r;
    // Unit values have no forcing argument: the whole number 10 still gets its two default
    // decimals.
    EXPECT_EQ(r.FormatarValorUnitario(QStringLiteral("10")), QStringLiteral("10,00"));
    r.CasasDecimais().SetvUnCom(10);
    EXPECT_EQ(r.FormatarValorUnitario(QStringLiteral("0.1234567891")), QStringLiteral("0,1234567891"));
    r.CasasDecimais().SetFormato(tdetMascara);
    r.CasasDecimais().SetMaskvUnCom(QStringLiteral(",0.000"));
    // The mask's three decimals replace the ten set before, and the 5 in the fourth place rounds
    // 1234.5675 up to 1.234,568.
    EXPECT_EQ(r.FormatarValorUnitario(QStringLiteral("1234.5675")), QStringLiteral("1.234,568"));
    EXPECT_EQ(MascaraDeCasas(0), QStringLiteral("0"));
    EXPECT_EQ(MascaraDeCasas(2), QStringLiteral(",0.00"));
}

TEST(DFeReport, FiltroPdfMensagensSemGravarNada)
{
    QTemporaryDir dir;
    RIDOzDFeReport cfg;
    cfg.MostraStatus = false;
    TFiltroPDF f;
    // A marker value: it must still be there after both refused calls, which shows that the filter
    // is not changed before the checks pass.
    f.FileName = QStringLiteral("antes");
    try {
        TDFeReportFortes::AjustarFiltroPDF(f, cfg, QStringLiteral("   "));
        // Reached when no exception was raised. It records the failure and lets the test go on.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    }
    // A regular file stands where a folder is needed, so creating "um_arquivo/sub" fails whatever
    // rights the user has.
    QFile arquivo(dir.filePath(QStringLiteral("um_arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString impossivel = dir.filePath(QStringLiteral("um_arquivo/sub"));
    try {
        TDFeReportFortes::AjustarFiltroPDF(f, cfg, impossivel + QStringLiteral("/nota.pdf"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro ao gerar PDF. Diretório: %1 não pode ser criado").arg(impossivel));
    }
    EXPECT_EQ(f.FileName, QStringLiteral("antes"));
    EXPECT_FALSE(QFileInfo::exists(impossivel));

    // Neither "novo" nor "pasta" exists yet, so the call has to create both levels before the PDF
    // can be written.
    TDFeReportFortes::AjustarFiltroPDF(f, cfg, dir.filePath(QStringLiteral("novo/pasta/nota.pdf")));
    EXPECT_EQ(f.FileName, dir.filePath(QStringLiteral("novo/pasta/nota.pdf")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("novo/pasta"))).isDir());
    EXPECT_FALSE(f.ShowProgress);
    // A name without a folder is placed in the data folder, not in the process's current
    // directory.
    TDFeReportFortes::AjustarFiltroPDF(f, cfg, QStringLiteral("so_nome.pdf"));
    EXPECT_EQ(f.FileName, QDir(platform::dataDir()).filePath(QStringLiteral("so_nome.pdf")));
}

// Encodes a plain red picture in memory. If Qt has no writer for the format, save fails and the
// result is an empty array, which would make the cases that expect a picture fail.
QByteArray imagem(const char* formato, QSize tam = QSize(40, 20))
{
    QImage img(tam, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return b.data();
}

TEST(DFeReport, CarregarLogo)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(imagem("PNG"));
    f.close();
    // The two signature bytes of a bitmap followed by 60 bytes that form no usable header:
    // recognising the signature is not enough, the decoding must succeed too.
    QByteArray bmpForjado = "BM";
    bmpForjado += QByteArray(60, '\xff');
    struct Caso { const char* nome; QByteArray logo; bool esperado; };
    // The same argument carries either a file path or the picture's own bytes. Blanks, a path to a
    // file that does not exist and plain text must all end in false, and PPM bytes are refused
    // although Qt can read that format.
    const Caso casos[] = {
        {"vazio", QByteArray("   "), false},
        {"arquivo png", png.toUtf8(), true},
        {"arquivo que falta e texto que não é figura", dir.filePath(QStringLiteral("falta.png")).toUtf8(), false},
        {"bytes png", imagem("PNG"), true},
        {"bytes jpeg", imagem("JPG"), true},
        {"bytes bmp", imagem("BMP"), true},
        {"bytes de outro formato", imagem("PPM"), false},
        {"bmp forjado", bmpForjado, false},
        {"texto acentuado", QStringLiteral("Logotipo ção").toUtf8(), false},
    };
    for (const Caso& c : casos) {
        // The image starts out valid at 5 by 5, so finding it null afterwards proves that a failed
        // load clears it and leaves no older picture behind.
        QImage img(5, 5, QImage::Format_RGB32);
        EXPECT_EQ(TDFeReportFortes::CarregarLogo(img, c.logo), c.esperado) << c.nome;
        EXPECT_EQ(img.isNull(), !c.esperado) << c.nome;
    }
    // a picture beyond the pixel cap is refused before it is decoded
    QImage img;
    // 6000 by 5000 is 30 million pixels, about 120 MB at four bytes each, although one flat colour
    // compresses to a small PNG.
    EXPECT_FALSE(TDFeReportFortes::CarregarLogo(img, imagem("PNG", QSize(6000, 5000))));
}

TEST(DFeReport, DiminuirFonteSeNecessario)
{
    Item memo;
    memo.tipo = TipoItem::Memo;
    memo.texto = QStringLiteral("Um texto longo que não cabe em uma caixa estreita de memo");
    memo.ret = QRectF(0, 0, 60, 40);
    memo.fonte = Fonte::arial(12);
    // The box is too small for the text at each size tried, so the search runs down to its floor.
    // The font is changed in place, which is why it is set again before the next call.
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 0);
    EXPECT_DOUBLE_EQ(memo.fonte.pontos, 1);  // never below 1 point
    memo.fonte = Fonte::arial(12);
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 7);
    EXPECT_DOUBLE_EQ(memo.fonte.pontos, 7);
    memo.ret.setWidth(2000);
    memo.fonte = Fonte::arial(12);
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 5);
    EXPECT_DOUBLE_EQ(memo.fonte.pontos, 12);  // it already fits
    // the size found is the largest that fits
    memo.ret.setWidth(larguraTexto(memo.texto, Fonte::arial(9)) + 0.5);
    // The box is as wide as the text at 9 points plus half a unit against rounding. Starting from
    // 14, the sizes down to 10 are too wide and 9 is the first to fit.
    memo.fonte = Fonte::arial(14);
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 1);
    EXPECT_DOUBLE_EQ(memo.fonte.pontos, 9);
}

TEST(DFeReport, EspacejarTextoGrafico)
{
    const Fonte f = Fonte::arial(10);
    // The width is far too small for the text, yet the separator still becomes one blank, so label
    // and value do not run together.
    EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("A|B"), 1, f), QStringLiteral("A B"));
    const QString linha = TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("Total|12,50"), 300, f);
    EXPECT_TRUE(linha.startsWith(QLatin1String("Total ")));
    EXPECT_TRUE(linha.endsWith(QLatin1String(" 12,50")));
    // The line stays strictly under the width, and the next check shows that one more blank would
    // reach it: the padding is as long as it can be.
    EXPECT_LT(larguraTexto(linha, f), 300);
    EXPECT_GE(larguraTexto(linha + QLatin1Char(' '), f), 300);
    // extra blanks go to the last separators
    const QString tres = TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("a|b|c"), larguraTexto(QStringLiteral("a    b     c"), f) + 0.1, f);
    // Nine blanks over two separators split into 4 and 5: 1 + 4 + 1 + 5 + 1 = 12 characters. The
    // 0.1 added to the width is needed because the line must stay below it.
    EXPECT_EQ(tres.size(), 12);
    EXPECT_EQ(tres, QStringLiteral("a    b     c").left(12)) << tres.toStdString();
    // no separator: blanks on the right
    EXPECT_TRUE(TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("abc"), 100, f).startsWith(QLatin1String("abc ")));
}

TEST(DFeReport, AjustarLogo)
{
    Item img;
    img.ret = QRectF(1, 2, 3, 4);
    TExpandeLogoMarcaConfig c;
    // Without Dimensionar the picture is stretched over its rectangle, which keeps its place and
    // size.
    TDFeReportFortes::AjustarLogo(img, c);
    EXPECT_EQ(img.ajuste, AjusteImagem::Esticar);
    EXPECT_EQ(img.ret, QRectF(1, 2, 3, 4));
    c.Dimensionar = true;
    c.Topo = 10;  // one set: all four apply
    TDFeReportFortes::AjustarLogo(img, c);
    EXPECT_EQ(img.ajuste, AjusteImagem::Proporcional);
    // The three values left at 0 are applied as well, so the left position, width and height all
    // become 0.
    EXPECT_EQ(img.ret, QRectF(0, 10, 0, 0));
}

// Builds the smallest printable report, one title band with one text. The caller owns it and must
// keep it alive while it prints, since the print calls take it by reference.
std::unique_ptr<Relatorio> relatorioDeTitulo(const QString& titulo)
{
    auto r = std::make_unique<Relatorio>();
    r->titulo = titulo;
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(10));
    b.texto(QStringLiteral("x"), QRectF(0, 0, mm(80), mm(6)), titulo);
    return r;
}

TEST(DFeReport, CopiasEImpressoraSaoDoTrabalho)
{
    platform::FixedPrinterProvider impressoras({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"));
    // The platform keeps a pointer to this local object, so it is set back to nullptr before the
    // test ends.
    platform::Printers::setProvider(&impressoras);
    HostSaidaRoteiro host;
    host.destino = Destino::Impressora;
    CapturaImpressao captura;

    RIDOzDFeReport danfe;
    // "A" is not the current printer, so a job sent there can only have got its printer from this
    // configuration.
    danfe.Impressora = QStringLiteral("A");
    danfe.SetNumCopias(3);
    danfe.MostraPreview = false;
    auto r1 = relatorioDeTitulo(QStringLiteral("DANFE"));
    TDFeReportFortes::AjustarMargem(*r1, danfe);
    EXPECT_DOUBLE_EQ(r1->papel.margemDireita, 5.1);
    EXPECT_TRUE(TDFeReportFortes::Imprimir(*r1, danfe).executado);

    // a business report afterwards: its own printer (the current one) and one copy
    auto r2 = relatorioDeTitulo(QStringLiteral("Relatório"));
    ConfiguracaoSaida cfg;
    // Run with a default configuration right after the DANFE: the printer "A" and the three copies
    // must not carry over.
    EXPECT_TRUE(executar(*r2, cfg).executado);

    // NumCopias 0: one copy on the current printer
    danfe.SetNumCopias(0);
    auto r3 = relatorioDeTitulo(QStringLiteral("DANFE 2"));
    // Impressora still holds "A" here, but with zero copies the job goes to the current printer
    // "B".
    EXPECT_TRUE(TDFeReportFortes::Imprimir(*r3, danfe).executado);

    // Fatal on purpose of the indexing below, which needs three jobs.
    ASSERT_EQ(captura.jobs.size(), 3u);
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, QStringLiteral("A"));
    EXPECT_EQ(captura.jobs[0].trabalho.copias, 3);
    EXPECT_FALSE(captura.jobs[0].trabalho.duplex);
    EXPECT_EQ(captura.jobs[1].trabalho.impressora, QStringLiteral("B"));
    EXPECT_EQ(captura.jobs[1].trabalho.copias, 1);
    EXPECT_EQ(captura.jobs[2].trabalho.impressora, QStringLiteral("B"));
    EXPECT_EQ(captura.jobs[2].trabalho.copias, 1);
    for (const auto& j : captura.jobs) EXPECT_TRUE(j.pdf.startsWith("%PDF"));
    EXPECT_EQ(host.dialogosImpressora, 0);  // MostraSetup is off
    platform::Printers::setProvider(nullptr);
}

TEST(DFeReport, ImpressoraInexistenteChegaAoChamador)
{
    HostSaidaRoteiro host;
    host.destino = Destino::Impressora;
    RIDOzDFeReport danfe;
    // This test sets no provider of its own, so the name must not match a printer present on the
    // machine.
    danfe.Impressora = QStringLiteral("NaoExiste_QVR");
    danfe.MostraPreview = false;
    auto r = relatorioDeTitulo(QStringLiteral("DANFE"));
    try {
        // The error must pass through Imprimir unchanged instead of becoming a result with
        // executado false.
        TDFeReportFortes::Imprimir(*r, danfe);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Impressora \"NaoExiste_QVR\" não encontrada"));
    }
}

TEST(DFeReport, ExportarPdfGuardaONomeDoArquivo)
{
    HostSaidaRoteiro host;
    QTemporaryDir dir;
    RIDOzDFeReport cfg;
    auto r = relatorioDeTitulo(QStringLiteral("Nota"));
    // The "pdf" folder does not exist beforehand; the export creates it and returns the name of
    // the file written.
    const QString arq = TDFeReportFortes::ExportarPDF(*r, cfg, dir.filePath(QStringLiteral("pdf/35261212345678000195550010000012341000012345-nfe.pdf")));
    EXPECT_TRUE(QFileInfo::exists(arq));
    EXPECT_EQ(cfg.ArquivoPDF(), arq);
    // The export must finish without showing the user the output options.
    EXPECT_EQ(host.opcoesMostradas, 0);
}

}  // namespace
