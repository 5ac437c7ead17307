// The print base: file names, logo, report title, the output operations' checks and messages, and
// what each puts back on every exit; the link between engine and component.
#include "apoio_boleto_impressao.h"

#include <QBuffer>
#include <QFile>

using namespace impressaoboleto;

namespace {

// Records the settings in force when the print runs, writing the file it was asked for.
class MotorGravadorBase : public RIDOzBoletoFCClass {
public:
    // One entry is copied per run, while the settings are in force. The exports put the settings
    // back before they return, so a test reading the engine afterwards would see only the restored
    // values.
    struct Pedido {
        RIDOzBoletoFCFiltro filtro;
        bool preview, setup;
        QString impressora, arquivo;
        int indice;
    };
    // Kept in the order of the runs, so back() is the latest one. Check that a run was recorded
    // before calling back(): on an empty vector it is undefined behaviour.
    std::vector<Pedido> pedidos;
    void Imprimir() override
    {
        // The base runs first. If it throws, nothing is recorded, so an empty pedidos means that
        // no run got past the checks.
        RIDOzBoletoFCClass::Imprimir();
        pedidos.push_back({Filtro, MostrarPreview, MostrarSetup, PrinterName, NomeArquivo(), IndiceImprimirIndividual});
    }
    void Imprimir(QIODevice *s) override
    {
        RIDOzBoletoFCClass::Imprimir(s);
        // A stream run has no file, so arquivo is left empty here instead of copying
        // NomeArquivo().
        pedidos.push_back({Filtro, MostrarPreview, MostrarSetup, PrinterName, QString(), IndiceImprimirIndividual});
        // The stream is used without a null test because the base call above has already thrown
        // for a null one.
        s->write("%PDF");
    }
};

// Points the data folder at a temporary directory and links a recording engine to a component with
// four titles, at indexes 0 to 3. The environment variable belongs to the whole process, so the
// destructor has to put it back for the tests that follow.
struct CenarioBase {
    QTemporaryDir dados;
    // Initialised before the constructor body changes the variable, so it holds the earlier value.
    // qgetenv returns an empty array both for an unset variable and for an empty one.
    QByteArray dadosAntes = qgetenv("QVR_DATA_DIR");
    RIDOzBoleto boleto;
    MotorGravadorBase motor;
    CenarioBase()
    {
        qputenv("QVR_DATA_DIR", dados.path().toUtf8());
        boleto.setVIRaBoletoFC(&motor);
        boleto.Banco().setTipoCobranca(cobBradesco);
        boleto.Cedente().setAgencia(QStringLiteral("1234"));
        boleto.Cedente().AgenciaDigito = QStringLiteral("5");
        boleto.Cedente().setConta(QStringLiteral("12345"));
        boleto.Cedente().ContaDigito = QStringLiteral("6");
        // The document numbers feed the file names by their digits: "NF-001/2" gives 0012, while
        // "sem número" has none and exercises the fallbacks.
        for (const char *doc : {"A-1", "B-2", "NF-001/2", "sem número"}) {
            RIDOzTitulo &t = *boleto.CriarTituloNaLista();
            t.NumeroDocumento = QString::fromUtf8(doc);
        }
        // A printer name that is not empty, so that an export which blanks it and fails to restore
        // it would show.
        motor.PrinterName = QStringLiteral("Laser");
    }
    ~CenarioBase()
    {
        if (dadosAntes.isEmpty()) qunsetenv("QVR_DATA_DIR");
        else qputenv("QVR_DATA_DIR", dadosAntes);
    }
    // Returns the message of the Exception thrown by f, or an empty string when f finishes. A
    // check that fails to throw therefore shows up as a mismatch with the expected text.
    // Exceptions of other types pass through.
    QString mensagem(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Exception &e) {
            return e.Message();
        }
        return {};
    }
};

// The steps share one engine, and each whole-batch export leaves its file name behind for the next
// step, so their order matters.
TEST(BoletoFCBase, FileNamesOfTheOutputs)
{
    CenarioBase c;
    // A fresh engine: the data folder's "boleto", then ".pdf" from the PDF export, which stays.
    EXPECT_EQ(c.motor.NomeArquivo(), c.dados.filePath(QStringLiteral("boleto")));
    EXPECT_EQ(c.motor.GerarPDF(), c.dados.filePath(QStringLiteral("boleto.pdf")));
    EXPECT_EQ(c.motor.NomeArquivo(), c.dados.filePath(QStringLiteral("boleto.pdf")));

    // One title of a batch: its own name, with the name and the index restored after.
    const QString lote = c.dados.filePath(QStringLiteral("x/lote.pdf"));
    // The blanks around the path must be trimmed: the name is later compared with lote, which has
    // none.
    c.motor.setNomeArquivo(QStringLiteral("  ") + lote + QStringLiteral(" "));
    // With -1 no single title is chosen. It must be back after the export of title 2.
    c.motor.IndiceImprimirIndividual = -1;
    // Index 2 counts from zero, so this is "NF-001/2": its digits 0012 go after an underscore and
    // before the extension, turning lote.pdf into lote_0012.pdf.
    EXPECT_EQ(c.motor.GerarPDF(2), c.dados.filePath(QStringLiteral("x/lote_0012.pdf")));
    EXPECT_EQ(c.motor.pedidos.back().arquivo, c.dados.filePath(QStringLiteral("x/lote_0012.pdf")));
    EXPECT_EQ(c.motor.pedidos.back().indice, 2);
    EXPECT_EQ(c.motor.NomeArquivo(), lote);
    EXPECT_EQ(c.motor.IndiceImprimirIndividual, -1);
    // A document number without digits: the nosso número's digits, else the title's position.
    EXPECT_EQ(c.motor.GerarPDF(3), c.dados.filePath(QStringLiteral("x/lote_4.pdf")));
    c.boleto.ListadeBoletos()[3]->setNossoNumero(QStringLiteral("77"));
    // The nosso número now wins over the position, and 77 appears in the name padded to eleven
    // digits.
    EXPECT_TRUE(c.motor.GerarPDF(3).endsWith(QStringLiteral("x/lote_00000000077.pdf")));
    // With an empty base name the result is the title's digits alone, 1 from "A-1", with no
    // underscore, placed in the data folder.
    EXPECT_EQ(c.motor.GetNomeArquivoPdfIndividual({}, 0), c.dados.filePath(QStringLiteral("1.pdf")));
    // Without the individual name: that title alone, to the batch's name.
    c.motor.CalcularNomeArquivoPDFIndividual = false;
    EXPECT_EQ(c.motor.GerarPDF(2), lote);
    EXPECT_EQ(c.motor.pedidos.back().indice, 2);
    // The settings the export changed are back, whatever the run did.
    EXPECT_EQ(c.motor.Filtro, fiNenhum);
    EXPECT_TRUE(c.motor.MostrarPreview);
    EXPECT_TRUE(c.motor.MostrarSetup);
    EXPECT_EQ(c.motor.PrinterName, "Laser");
    EXPECT_EQ(c.motor.pedidos.back().filtro, fiPDF);
    EXPECT_FALSE(c.motor.pedidos.back().preview);
    // The export ran without a printer name, although "Laser" is back on the engine by now.
    EXPECT_TRUE(c.motor.pedidos.back().impressora.isEmpty());

    // Only the extension is replaced, and the new name stays: lote.pdf becomes lote.html here and
    // lote.jpg in the next export.
    EXPECT_EQ(c.motor.GerarHTML(), c.dados.filePath(QStringLiteral("x/lote.html")));
    EXPECT_EQ(c.motor.pedidos.back().filtro, fiHTML);
    EXPECT_EQ(c.motor.NomeArquivo(), c.dados.filePath(QStringLiteral("x/lote.html")));
    EXPECT_EQ(c.motor.GerarJPG(), c.dados.filePath(QStringLiteral("x/lote.jpg")));
    EXPECT_EQ(c.motor.pedidos.back().filtro, fiJPG);
    EXPECT_EQ(c.motor.Filtro, fiNenhum);
}

TEST(BoletoFCBase, ChecksAndMessagesWithSettingsRestored)
{
    CenarioBase c;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    RIDOzBoletoFCFortes solto;
    EXPECT_EQ(c.mensagem([&] { solto.Imprimir(); }), "Componente não está associado a VIRaBoleto");
    EXPECT_EQ(c.mensagem([&] { solto.Imprimir(&b); }), "Componente não está associado a VIRaBoleto");
    EXPECT_EQ(c.mensagem([&] { solto.GerarPDF(); }), "Componente não está associado a VIRaBoleto");
    EXPECT_EQ(c.mensagem([&] { solto.GerarPDF(&b); }), "Componente não está associado a VIRaBoleto");
    EXPECT_EQ(c.mensagem([&] { c.motor.Imprimir(nullptr); }), "Stream não pode ser nulo");

    RIDOzBoleto vazio;
    RIDOzBoletoFCFortes motorVazio;
    vazio.setVIRaBoletoFC(&motorVazio);
    // Settings that differ from what an export uses, so that the checks after the exception can
    // tell whether they were put back.
    motorVazio.PrinterName = QStringLiteral("Laser");
    EXPECT_EQ(c.mensagem([&] { motorVazio.Imprimir(); }), QString::fromUtf8("Lista de Boletos está vazia"));
    EXPECT_EQ(c.mensagem([&] { motorVazio.Imprimir(&b); }), QString::fromUtf8("Lista de Boletos está vazia"));
    EXPECT_EQ(c.mensagem([&] { motorVazio.GerarPDF(); }), QString::fromUtf8("Lista de Boletos está vazia"));
    EXPECT_EQ(motorVazio.Filtro, fiNenhum);
    EXPECT_TRUE(motorVazio.MostrarPreview);
    EXPECT_EQ(motorVazio.PrinterName, "Laser");
    // The index is chosen for this export and the run then fails on the empty list, so -1
    // afterwards shows the restore also happens when an exception leaves the function.
    EXPECT_EQ(c.mensagem([&] { motorVazio.GerarPDF(0); }), QString::fromUtf8("Lista de Boletos está vazia"));
    EXPECT_EQ(motorVazio.IndiceImprimirIndividual, -1);

    // The stream is for the PDF only.
    RIDOzBoletoFCFortes fortes;
    RIDOzBoleto outro;
    outro.setVIRaBoletoFC(&fortes);
    // One title is needed to get past the empty-list check and reach the one on the filter.
    outro.CriarTituloNaLista();
    fortes.Filtro = fiHTML;
    EXPECT_EQ(c.mensagem([&] { fortes.Imprimir(&b); }), QString::fromUtf8("Impressão por Stream apenas para o Filtro PDF."));

    // A password the PDF would not carry refuses the export, and the settings stay.
    c.motor.PdfSenha = QStringLiteral("segredo");
    EXPECT_TRUE(c.mensagem([&] { c.motor.GerarPDF(); }).contains(QStringLiteral("PdfSenha")));
    EXPECT_TRUE(c.mensagem([&] { c.motor.GerarPDF(&b); }).contains(QStringLiteral("PdfSenha")));
    // No entry was recorded, so the refusal came before the print itself started.
    EXPECT_TRUE(c.motor.pedidos.empty());
    EXPECT_EQ(c.motor.Filtro, fiNenhum);
}

TEST(BoletoFCBase, LinkLogoTitleAndCopies)
{
    CenarioBase c;
    EXPECT_EQ(c.motor.VIRaBoleto(), &c.boleto);
    RIDOzBoleto segundo;
    // The link is kept on both sides: moving the engine to another component must also clear the
    // pointer held by the first.
    c.motor.setVIRaBoleto(&segundo);
    EXPECT_EQ(c.boleto.VIRaBoletoFC(), nullptr);
    EXPECT_EQ(segundo.VIRaBoletoFC(), &c.motor);
    {
        RIDOzBoletoFCFortes breve;
        // The same rule from the component's side: taking a new engine releases the previous one.
        segundo.setVIRaBoletoFC(&breve);
        EXPECT_EQ(c.motor.VIRaBoleto(), nullptr);
    }
    // The engine died at the end of the block and must have removed itself from the component,
    // which would otherwise keep a dangling pointer. The next block checks the opposite direction,
    // with the component dying first.
    EXPECT_EQ(segundo.VIRaBoletoFC(), nullptr);
    {
        RIDOzBoleto breve;
        c.motor.setVIRaBoleto(&breve);
    }
    EXPECT_EQ(c.motor.VIRaBoleto(), nullptr);
    c.motor.setVIRaBoleto(&c.boleto);

    // The account number 12345 is shown with seven digits, 0012345, while the branch keeps its
    // four.
    EXPECT_EQ(c.motor.TituloRelatorio(), "Boleto - BRADESCO Ag:1234-5 Conta:0012345-6");
    c.motor.setNumCopias(-3);
    EXPECT_EQ(c.motor.NumCopias(), 0);

    // Logos: the data folder's "Logos" by default; PNG before BMP; neither leaves the picture as it was.
    EXPECT_EQ(c.motor.DirLogo(), c.dados.filePath(QStringLiteral("Logos")));
    c.motor.setDirLogo(c.dados.path() + QStringLiteral("/logos//"));
    EXPECT_EQ(c.motor.DirLogo(), c.dados.filePath(QStringLiteral("logos")));
    QDir().mkpath(c.motor.DirLogo());
    // With neither file on disk the answer is still a path, the BMP one, so a returned path does
    // not mean that the file exists.
    EXPECT_EQ(c.motor.GetArquivoLogo(), c.motor.DirLogo() + QStringLiteral("/237.bmp"));
    QImage vazio;
    c.motor.CarregaLogo(vazio, 237);
    EXPECT_TRUE(vazio.isNull());
    // The two pictures differ in size, so the size of the loaded one tells which file was read.
    QImage bmp(3, 2, QImage::Format_RGB32), png(5, 4, QImage::Format_RGB32);
    bmp.fill(Qt::blue);
    png.fill(Qt::red);
    ASSERT_TRUE(bmp.save(c.motor.DirLogo() + QStringLiteral("/237.bmp")));
    ASSERT_TRUE(png.save(c.motor.DirLogo() + QStringLiteral("/237.png")));
    EXPECT_EQ(c.motor.GetArquivoLogo(), c.motor.DirLogo() + QStringLiteral("/237.png"));
    QImage lido;
    c.motor.CarregaLogo(lido, 237);
    EXPECT_EQ(lido.size(), QSize(5, 4));
    // The handler takes precedence over the files: the PNG is still in the folder, yet the picture
    // comes out as wide as the bank number passed in, 237.
    c.motor.OnObterLogo = [](QImage &img, int numero) { img = QImage(numero, 1, QImage::Format_RGB32); };
    c.motor.CarregaLogo(lido, 237);
    EXPECT_EQ(lido.width(), 237);
}

}  // namespace

namespace {

// The beneficiary's address line of the parts it has, each empty one left out with its separator.
TEST(BoletoFCBase, BeneficiaryAddressOfThePartsItHas)
{
    RIDOzBoleto b;
    // The first row has every part and shows each separator. The row with the city alone must come
    // out without the comma before it or the slash after it, and the one with the phone alone
    // without a leading space.
    const struct {
        const char *logradouro, *numero, *complemento, *bairro, *cidade, *uf, *cep, *telefone, *linha;
    } casos[] = {
        {"Rua A", "10", "ap 3", "Centro", "São Paulo", "SP", "01310-100", "1133334444",
         "Rua A,10 ap 3 Centro, São Paulo/SP 01310-100 Fone: 1133334444"},
        {"Rua A", "10", "", "Centro", "São Paulo", "SP", "01310-100", "", "Rua A,10 Centro, São Paulo/SP 01310-100"},
        {"", "", "", "", "Curitiba", "", "", "", "Curitiba"},
        {"", "", "", "", "", "", "", "4133334444", "Fone: 4133334444"},
        {"", "", "", "", "", "", "", "", ""},
    };
    for (const auto &k : casos) {
        // A new beneficiary for each row, so that no part is carried over from the row before.
        RIDOzCedente c(&b);
        c.Logradouro = QString::fromUtf8(k.logradouro);
        c.NumeroRes = QString::fromUtf8(k.numero);
        c.Complemento = QString::fromUtf8(k.complemento);
        c.Bairro = QString::fromUtf8(k.bairro);
        c.Cidade = QString::fromUtf8(k.cidade);
        c.UF = QString::fromUtf8(k.uf);
        c.CEP = QString::fromUtf8(k.cep);
        c.Telefone = QString::fromUtf8(k.telefone);
        EXPECT_EQ(ConteudoBoleto::EnderecoCedente(c), QString::fromUtf8(k.linha));
    }
}

}  // namespace
