// The CT-e and MDF-e components printing through the real DACTE and DAMDFE: the link both ways and
// its removal from either side, the component's documents as one PDF each (their names kept on the
// component's items) or one stream, the event batch and the voiding answer of the component printed.

#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/damdfe/damdferl.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/print/vinculo/impressaodacte.h"
#include "fiscal/print/vinculo/impressaodamdfe.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "support/leitura_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the callable and returns the message of the exception it throws, or an empty string when it
// returns normally. Only types derived from std::exception are caught; anything else escapes to
// the test runner.
QString falhaDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Gives empty text when the file cannot be opened, so a missing PDF shows up as a failed
// contains() check in the caller rather than as a crash.
QString textoDe(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return qvrtest::TextoDoPdf(f.readAll());
}

// Appends one document to the component's list, fills it from the named fixture and runs the XML
// writer over it with signing turned off. The writer works through a pointer to the listed
// document, so filling must come before GerarXml. Calls append in order: the first document loaded
// is Conhecimentos()[0], the second is [1].
void carregarCTe(RIDOzCTe &comp, const QString &fixture)
{
    cte::TCTe &c = comp.Conhecimentos().Add().CTe();
    ctefix::montar(c, fixture);
    cte::TCTeW w(&c);
    ctefix::configurar(w);
    w.Opcoes().GerarTagAssinatura = taNunca;
    w.GerarXml();
}

// The manifest counterpart of carregarCTe, with the same order of filling, configuring and
// generating; the position in Manifestos() follows the order of the calls.
void carregarMDFe(RIDOzMDFe &comp, const QString &fixture)
{
    mdfe::TMDFe &m = comp.Manifestos().Add().MDFe();
    mdfefix::montar(m, fixture);
    mdfe::TMDFeW w(&m);
    mdfefix::configurar(w);
    w.Opcoes().GerarTagAssinatura = taNunca;
    w.GerarXml();
}

class VinculoTransporte : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a path built
    // on an invalid temporary folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Only builds the path; the folder is not created here, so the print has to create it before
    // it saves a PDF.
    QString pdf() const { return dir.filePath(QStringLiteral("pdf")); }
    // Each test gets a fixture object of its own and so a folder of its own, deleted with its
    // contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(VinculoTransporte, TheCTeComponentPrintsItsDocumentsThroughTheDACTE)
{
    RIDOzCTe comp;
    // Points the component's own saving folder into the temporary one, so that nothing is written
    // outside it.
    comp.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
    RIDOzCTeDACTeRL dacte;
    dacte.MostraStatus = false;
    dacte.SetPathPDF(pdf());
    // Constructing the link is what registers it with both sides. It is declared after both, so it
    // is destroyed first and can still detach from live objects.
    TImpressaoDACTe ligacao(comp, dacte);
    EXPECT_EQ(comp.DACTE(), &ligacao);
    EXPECT_EQ(dacte.VIRaCTE(), &ligacao);

    carregarCTe(comp, QStringLiteral("cte-rodoviario"));
    carregarCTe(comp, QStringLiteral("cteos-passageiros"));
    comp.Conhecimentos().ImprimirPDF();
    // After a list print ArquivoPDF holds one path per document, in list order, joined by CR LF.
    // The paths are copied now because the next print replaces the property.
    const QStringList arquivos = dacte.ArquivoPDF().split(QStringLiteral("\r\n"));
    ASSERT_EQ(arquivos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString chave = danfe::digitos(comp.Conhecimentos()[i].CTe().infCTe.Id);
        EXPECT_EQ(QFileInfo(arquivos[i]).fileName(), chave + QStringLiteral("-cte.pdf"));
        EXPECT_EQ(comp.Conhecimentos()[i].NomeArqPDF, arquivos[i]);
        EXPECT_TRUE(textoDe(arquivos[i]).contains(FormatarChaveAcesso(chave))) << qPrintable(arquivos[i]);
    }
    EXPECT_EQ(ligacao.ArquivoPDF(), dacte.ArquivoPDF());

    // one document of the list, and the whole list into a stream as one PDF
    comp.Conhecimentos()[1].ImprimirPDF();
    // Printing a single item leaves just that item's path, the same one the list print gave it.
    EXPECT_EQ(dacte.ArquivoPDF(), arquivos[1]);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    comp.Conhecimentos().ImprimirPDF(b);
    // The extracted text has one form feed per page, so two one-page documents in a single PDF
    // count 2.
    EXPECT_EQ(qvrtest::TextoDoPdf(b.data()).count(u'\f'), 2);

    // the stream in the chosen paper: the road CT-e on A5, the CT-e OS on A4 whatever the paper
    dacte.TamanhoPapel = tpA5;
    QBuffer a5;
    a5.open(QIODevice::WriteOnly);
    comp.Conhecimentos().ImprimirPDF(a5);
    const QString arquivoA5 = dir.filePath(QStringLiteral("a5.pdf"));
    QFile f(arquivoA5);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(a5.data());
    // Closing flushes the bytes to disk before pdfinfo, a separate process, opens the file by
    // name.
    f.close();
    QProcess info;
    // With a page range pdfinfo prints a size line for each page; without one it would report only
    // the first page's size and the second document would go unchecked.
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9"), arquivoA5});
    // This also returns false when pdfinfo could not be started, so a machine without the tool
    // fails here and not on the size checks.
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString tamanhos = QString::fromUtf8(info.readAllStandardOutput());
    // Sizes are in points, 72 to the inch. A5 on its side is 210 by 148 mm: 210 / 25.4 * 72 is
    // about 595 and 148 / 25.4 * 72 about 420. Upright A4 is 210 by 297 mm, which gives 595 by
    // 842.
    EXPECT_TRUE(tamanhos.contains(QStringLiteral("595 x 420"))) << qPrintable(tamanhos);
    EXPECT_TRUE(tamanhos.contains(QStringLiteral("595 x 842"))) << qPrintable(tamanhos);
}

// No web service is called: the event, its answer and the voiding answer are written straight into
// the component, and the link must pick them up from there when the print asks.
TEST_F(VinculoTransporte, TheCTeComponentsEventBatchAndVoidingArePrinted)
{
    RIDOzCTe comp;
    RIDOzCTeDACTeRL dacte;
    dacte.MostraStatus = false;
    dacte.SetPathPDF(pdf());
    TImpressaoDACTe ligacao(comp, dacte);
    carregarCTe(comp, QStringLiteral("cte-rodoviario"));
    const cte::TCTe &c = comp.Conhecimentos()[0].CTe();
    const QString chave = danfe::digitos(c.infCTe.Id);

    cte::TInfEventoCollectionItem *ev = comp.EventoCTe().Evento.New();
    ev->InfEvento.chCTe = chave;
    ev->InfEvento.tpEvento = teCancelamento;
    ev->InfEvento.nSeqEvento = 1;
    ev->InfEvento.dhEvento = c.ide.dhEmi.addSecs(3600);
    // The Id is built from the event type, the document's key and the sequence number; its digits
    // become the PDF's file name below.
    ev->InfEvento.Id = cte::IdEventoCTe(QStringLiteral("110111"), chave, 1, TVersaoCTe::ve400);
    ev->InfEvento.detEvento.xJust = QStringLiteral("Servico nao prestado ao tomador");
    ev->RetInfEvento.cStat = 135;
    ev->RetInfEvento.nProt = QStringLiteral("135249999999991");
    // Fatal on purpose: the next lines dereference Evento(0), which needs an event to be there.
    ASSERT_EQ(ligacao.QuantidadeEventos(), 1);
    EXPECT_EQ(ligacao.Evento(0)->xJust, QStringLiteral("Servico nao prestado ao tomador"));
    EXPECT_EQ(ligacao.Evento(0)->retnProt, QStringLiteral("135249999999991"));

    // No document is passed, so what gets printed comes from the component's event batch.
    comp.DACTE()->ImprimirEVENTOPDF(nullptr);
    EXPECT_EQ(QFileInfo(dacte.ArquivoPDF()).fileName(),
              danfe::digitos(ev->InfEvento.Id) + QStringLiteral("-procEventoCTe.pdf"));
    const QString texto = textoDe(dacte.ArquivoPDF());
    EXPECT_TRUE(texto.contains(QStringLiteral("Servico nao prestado ao tomador")));
    EXPECT_TRUE(texto.contains(QStringLiteral("135249999999991")));

    // the voiding answer the component holds
    TCTeInutilizacao &inut = comp.WebServices().Inutilizacao();
    inut.ID = QStringLiteral("ID35241234567800019957001000000010000000020");
    inut.cUF = 35;
    inut.Ano = 24;
    inut.Serie = 1;
    inut.NumeroInicial = 10;
    inut.NumeroFinal = 20;
    inut.SetJustificativa(QStringLiteral("Numeracao pulada por falha do sistema"));
    inut.cStat = 102;
    inut.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
    inut.Protocolo = QStringLiteral("135240000077777");
    inut.dhRecbto = QStringLiteral("2024-05-02T10:20:30-04:00");
    const TInutCTeImpressao *p = ligacao.InutCTe();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nCTIni, 10);
    // The answer's time carries the offset -04:00. The expected text keeps the clock time 10:20:30
    // as written, so a conversion to the machine's time zone would break this.
    EXPECT_EQ(p->dhRecbto.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QStringLiteral("02/05/2024 10:20:30"));
    comp.DACTE()->ImprimirINUTILIZACAOPDF(nullptr);
    // The file name is the ID above without its two leading letters.
    EXPECT_EQ(QFileInfo(dacte.ArquivoPDF()).fileName(),
              QStringLiteral("35241234567800019957001000000010000000020-procInutCTe.pdf"));
    const QString textoInut = textoDe(dacte.ArquivoPDF());
    EXPECT_TRUE(textoInut.contains(QStringLiteral("135240000077777"))) << qPrintable(textoInut);
    EXPECT_TRUE(textoInut.contains(QStringLiteral("Numeracao pulada por falha do sistema")));
}

// Prints the same two documents with narrow and then wide margins and compares where the text
// starts. Using differences cancels whatever fixed distance the layout itself puts between the
// margin and the first word.
TEST_F(VinculoTransporte, TheStreamKeepsTheChosenMargins)
{
    RIDOzCTe comp;
    RIDOzCTeDACTeRL dacte;
    TImpressaoDACTe ligacao(comp, dacte);
    carregarCTe(comp, QStringLiteral("cte-rodoviario"));
    carregarCTe(comp, QStringLiteral("cte-aereo"));
    // the left-most and top-most words of each page of the stream, in 96ths of an inch
    auto cantos = [&](double superior, double esquerda) {
        dacte.SetMargemSuperior(superior);
        dacte.SetMargemEsquerda(esquerda);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        comp.Conhecimentos().ImprimirPDF(b);
        // The name holds only the top margin, margens-5.pdf and margens-20.pdf here; two calls
        // with the same top margin would write to the same file.
        const QString arquivo = dir.filePath(QStringLiteral("margens-%1.pdf").arg(superior));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.data());
        f.close();
        QList<QPointF> c;  // one corner a page, as many as the stream has
        for (const qvrtest::PalavraPdf &p : qvrtest::PalavrasDoPdf(arquivo)) {
            // The page number is used below as a 1-based index, so a word with no page must be
            // left out.
            if (p.pagina < 1) continue;
            while (c.size() < p.pagina) c.append(QPointF(1e9, 1e9));
            // The smallest x and the smallest y are kept separately: words at (30, 50) and (40,
            // 20) give the corner (30, 20), where no word need stand. The 1e9 start loses to the
            // first word found on the page.
            QPointF &k = c[p.pagina - 1];
            k = QPointF(std::min(k.x(), p.ret.left()), std::min(k.y(), p.ret.top()));
        }
        return c;
    };
    const QList<QPointF> estreitas = cantos(5, 5), largas = cantos(20, 25);
    // (the wide margins push the end of the second document onto a page of its own: the first two
    // pages still start the two documents)
    ASSERT_EQ(estreitas.size(), 2);
    // Fatal because the loop indexes pages 0 and 1 of both lists.
    ASSERT_GE(largas.size(), 2);
    for (int pagina = 0; pagina < 2; ++pagina) {
        // 15 mm more at the top and 20 mm more at the left, on both documents of the stream
        EXPECT_NEAR(largas[pagina].y() - estreitas[pagina].y(), 15 / 25.4 * 96, 2) << pagina;
        // Millimetres to 96ths of an inch: 20 / 25.4 * 96 is about 75.6, and the 15 mm at the top
        // about 56.7. The tolerance of 2 is roughly half a millimetre.
        EXPECT_NEAR(largas[pagina].x() - estreitas[pagina].x(), 20 / 25.4 * 96, 2) << pagina;
    }
}

TEST_F(VinculoTransporte, ThePDFFolderFollowsTheCTeComponentsFileSettings)
{
    // the literal folder by the document's model: none for a GTV-e
    for (const auto &[fixture, literal] : {std::pair{QStringLiteral("cte-rodoviario"), QStringLiteral("CTe/")},
                                           std::pair{QStringLiteral("cteos-passageiros"), QStringLiteral("CTeOS/")},
                                           std::pair{QStringLiteral("gtve-contingencia"), QString()}}) {
        // A new component each round keeps the fixture at index 0 and stops the previous round's
        // document from deciding the folder.
        RIDOzCTe comp;
        TArquivosConfCTe &a = comp.Configuracoes().Arquivos();
        a.AdicionarLiteral = true;
        a.SepararPorCNPJ = true;
        RIDOzCTeDACTeRL dacte;
        TImpressaoDACTe ligacao(comp, dacte);
        carregarCTe(comp, fixture);
        const QString cnpj = comp.Conhecimentos()[0].CTe().Emit.CNPJ;
        // With both options on, the path is base, issuer's CNPJ, then literal: "pdf/<CNPJ>/CTe/"
        // for the road document. Without a literal it ends at "pdf/<CNPJ>/", with no empty level
        // added.
        EXPECT_EQ(dacte.GetSeparadorPathPDF(pdf()), pdf() + u'/' + cnpj + u'/' + literal) << qPrintable(fixture);
    }
}

TEST_F(VinculoTransporte, EitherSideGoingAwayDropsTheCTeLink)
{
    RIDOzCTe comp;
    {
        RIDOzCTeDACTeRL dacte;
        TImpressaoDACTe ligacao(comp, dacte);
        carregarCTe(comp, QStringLiteral("cte-rodoviario"));
        EXPECT_EQ(ligacao.QuantidadeConhecimentos(), 1);
        {
            RIDOzCTeDACTeRL outro;
            // Moving the link to another print must detach the first one at once, while it is
            // still alive. The second print then dies at the end of this block, leaving the link
            // with none.
            ligacao.SetDACTE(&outro);
            EXPECT_EQ(dacte.VIRaCTE(), nullptr);
        }
        // the print went away: the component's print says so, naming what is missing
        EXPECT_EQ(ligacao.Impressao(), nullptr);
        // The component still holds the link, so the call reaches it and fails there for want of a
        // print.
        EXPECT_EQ(falhaDe([&] { comp.Conhecimentos().ImprimirPDF(); }), QStringLiteral("Componente DACTE não associado."));
    }
    // the link went away: the component holds no print
    EXPECT_EQ(comp.DACTE(), nullptr);

    // Held by pointer so that the component can be destroyed while the link and the print live on.
    auto outroComp = std::make_unique<RIDOzCTe>();
    RIDOzCTeDACTeRL dacte;
    TImpressaoDACTe ligacao(*outroComp, dacte);
    outroComp.reset();
    EXPECT_EQ(ligacao.CTe(), nullptr);
    // With the component gone the counts must answer zero instead of reaching into the destroyed
    // object.
    EXPECT_EQ(ligacao.QuantidadeConhecimentos(), 0);
    EXPECT_EQ(ligacao.QuantidadeEventos(), 0);
    // Losing one side leaves the other attached: the print still knows the link.
    EXPECT_EQ(dacte.VIRaCTE(), &ligacao);
}

TEST_F(VinculoTransporte, TheMDFeComponentPrintsItsManifestsAndEventsThroughTheDAMDFE)
{
    RIDOzMDFe comp;
    RIDOzMDFeDAMDFeRL damdfe;
    damdfe.MostraStatus = false;
    damdfe.SetPathPDF(pdf());
    TImpressaoDAMDFe ligacao(comp, damdfe);
    EXPECT_EQ(comp.DAMDFE(), &ligacao);
    EXPECT_EQ(damdfe.VIRaMDFe(), &ligacao);

    carregarMDFe(comp, QStringLiteral("mdfe-rodoviario"));
    carregarMDFe(comp, QStringLiteral("mdfe-aquaviario-mdfe"));
    comp.Manifestos().ImprimirPDF();
    const QStringList arquivos = damdfe.ArquivoPDF().split(QStringLiteral("\r\n"));
    ASSERT_EQ(arquivos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString chave = danfe::digitos(comp.Manifestos()[i].MDFe().infMDFe.Id);
        EXPECT_EQ(QFileInfo(arquivos[i]).fileName(), chave + QStringLiteral("-mdfe.pdf"));
        EXPECT_TRUE(QFileInfo::exists(arquivos[i]));
    }
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    comp.DAMDFE()->ImprimirDAMDFePDF(b, nullptr);
    // At least two, since a manifest may take more than one page.
    EXPECT_GE(qvrtest::TextoDoPdf(b.data()).count(u'\f'), 2);

    const mdfe::TMDFe &m = comp.Manifestos()[0].MDFe();
    mdfe::TInfEventoCollectionItem *ev = comp.EventoMDFe().Evento.New();
    ev->InfEvento.chMDFe = danfe::digitos(m.infMDFe.Id);
    ev->InfEvento.tpEvento = teEncerramento;
    ev->InfEvento.nSeqEvento = 1;
    ev->InfEvento.dhEvento = m.Ide.dhEmi.addSecs(3600);
    ev->InfEvento.Id = mdfe::IdEventoMDFe(QStringLiteral("110112"), ev->InfEvento.chMDFe, 1);
    ev->RetInfEvento.cStat = 135;
    ev->RetInfEvento.nProt = QStringLiteral("935249999999992");
    // Fatal, so that the event print is not tried on an empty batch.
    ASSERT_EQ(ligacao.QuantidadeEventos(), 1);
    comp.DAMDFE()->ImprimirEVENTOPDF(nullptr);
    EXPECT_EQ(QFileInfo(damdfe.ArquivoPDF()).fileName(),
              danfe::digitos(ev->InfEvento.Id) + QStringLiteral("-procEventoMDFe.pdf"));
    EXPECT_TRUE(textoDe(damdfe.ArquivoPDF()).contains(QStringLiteral("935249999999992")));
}

TEST_F(VinculoTransporte, EitherSideGoingAwayDropsTheMDFeLink)
{
    RIDOzMDFe comp;
    {
        RIDOzMDFeDAMDFeRL damdfe;
        auto ligacao = std::make_unique<TImpressaoDAMDFe>(comp, damdfe);
        // Here the link goes first, with both sides still alive, and each must forget it.
        ligacao.reset();
        EXPECT_EQ(comp.DAMDFE(), nullptr);
        EXPECT_EQ(damdfe.VIRaMDFe(), nullptr);
    }
    auto outroComp = std::make_unique<RIDOzMDFe>();
    TImpressaoDAMDFe *restante = nullptr;
    auto damdfe = std::make_unique<RIDOzMDFeDAMDFeRL>();
    // Both sides are reset below before the link leaves scope, so its destructor also runs with
    // nothing left to detach from.
    TImpressaoDAMDFe ligacao(*outroComp, *damdfe);
    restante = &ligacao;
    damdfe.reset();
    EXPECT_EQ(restante->Impressao(), nullptr);
    outroComp.reset();
    EXPECT_EQ(restante->MDFe(), nullptr);
    EXPECT_EQ(restante->QuantidadeManifestos(), 0);
}

} // namespace
