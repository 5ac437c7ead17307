// The DACTE component: the link with its CT-e component, the chained job, the PDF files and their
// names, the stream, the PDF sub-folder and the receipt stub's summary.
#include "apoio_dacte.h"

#include "../apoio_danfe.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/relatorio.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodacte;
using cte::TCTe;

namespace {

TEST(DACTeComponente, LigacaoNosDoisSentidosETipoRecusado)
{
    RIDOzCTeDACTeRL d;
    // Held by pointer so the test can end the component's life while the DACTE is still alive.
    auto comp = std::make_unique<CTeTeste>();
    d.SetVIRaCTE(comp.get());
    EXPECT_EQ(comp->DACTE(), &d);
    OutroComponente outro;
    try {
        // The refusal must come before the stored link is touched, which the check after the catch
        // confirms.
        d.SetVIRaCTE(&outro);
        FAIL() << "aceitou outro tipo";
    } catch (const ERIDOzCTeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DACTE deve ser do tipo RIDOzCTE"));
    }
    EXPECT_EQ(d.VIRaCTE(), comp.get());  // the old link stays
    comp.reset();                         // the component going away drops the link
    EXPECT_EQ(d.VIRaCTE(), nullptr);

    // The opposite direction: the link is made from the component, and the DACTE dies first at the
    // end of the inner block. The component must then hold null instead of a dangling pointer.
    CTeTeste c2;
    {
        RIDOzCTeDACTeRL d2;
        c2.SetDACTE(&d2);
        EXPECT_EQ(d2.VIRaCTE(), &c2);
    }
    EXPECT_EQ(c2.DACTE(), nullptr);
}

// The base class implements none of these operations: each call throws with the operation's name.
// The names in the messages are fixed texts, so ImprimirDACTe reports "ImprimirDACTE".
TEST(DACTeComponente, OperacoesAbstratasComSeuNome)
{
    RIDOzCTeDACTEClass d;
    const std::vector<std::pair<std::function<void()>, QString>> casos = {
        {[&] { d.ImprimirDACTe(); }, QStringLiteral("ImprimirDACTE")},
        {[&] { d.ImprimirDACTePDF(); }, QStringLiteral("ImprimirDACTEPDF")},
        {[&] { d.ImprimirDACTePDF(static_cast<QIODevice*>(nullptr)); }, QStringLiteral("ImprimirDACTEPDF")},
        {[&] { d.ImprimirEVENTO(); }, QStringLiteral("ImprimirEVENTO")},
        {[&] { d.ImprimirEVENTOPDF(); }, QStringLiteral("ImprimirEVENTOPDF")},
        {[&] { d.ImprimirINUTILIZACAO(); }, QStringLiteral("ImprimirINUTILIZACAO")},
        {[&] { d.ImprimirINUTILIZACAOPDF(); }, QStringLiteral("ImprimirINUTILIZACAOPDF")},
    };
    for (const auto& [f, msg] : casos) {
        try {
            f();
            // ADD_FAILURE records the missing exception and goes on, so the remaining operations
            // are still tried; FAIL would leave the test here.
            ADD_FAILURE() << msg.toStdString();
        } catch (const ERIDOzCTeException& e) {
            EXPECT_EQ(e.Message(), msg);
        }
    }
}

// A linked component with no documents is a valid state: printing neither throws nor leaves a
// file, and ArquivoPDF stays empty.
TEST(DACTeComponente, SemDocumentosNadaAcontece)
{
    RIDOzCTeDACTeRL d;
    CTeTeste comp;
    d.SetVIRaCTE(&comp);
    d.MostraPreview = false;
    EXPECT_NO_THROW(d.ImprimirDACTe());
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    EXPECT_NO_THROW(d.ImprimirDACTePDF());
    EXPECT_TRUE(d.ArquivoPDF().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(DACTeComponente, TresCarregadosUmaCadeiaCadaUmComSuasFolhas)
{
    // The third document has 25 NF-e keys so that its rows overflow onto a second sheet; the other
    // two fit on one sheet each.
    auto a = conhecimento(), b = conhecimento(QStringLiteral("cte-aereo")), c = comChavesNFe(25);
    CTeTeste comp;
    comp.conhecimentos = {a.get(), b.get(), c.get()};
    RIDOzCTeDACTeRL d;
    d.SetVIRaCTE(&comp);
    QList<std::shared_ptr<report::Relatorio>> rels;
    for (TCTe* x : comp.conhecimentos) rels << d.MontarRelatorio(*x);
    auto cadeia = Encadear(rels);
    // One layout pass over the chain gives a single list of pages. relatorio tells which report a
    // page came from, counted from 0, while numero starts again at 1 for each report.
    const report::Documento doc = report::gerar(*cadeia);
    ASSERT_EQ(doc.quantidadePaginas(), 4);  // 1 + 1 + 2
    EXPECT_EQ(doc.paginas[0].relatorio, 0);
    EXPECT_EQ(doc.paginas[1].relatorio, 1);
    EXPECT_EQ(doc.paginas[1].numero, 1);
    EXPECT_EQ(doc.paginas[2].numero, 1);
    EXPECT_EQ(doc.paginas[3].numero, 2);
    EXPECT_TRUE(doc.paginas[1].textos().contains(QStringLiteral("1/1")));
    // The last of the four pages reads "2/2", not "4/4": totals belong to each CT-e, so the chain
    // must not merge the counts.
    EXPECT_TRUE(doc.paginas[3].textos().contains(QStringLiteral("2/2")));
}

TEST(DACTeComponente, ArquivosPorChaveNomeUnicoEFluxoDeTodos)
{
    auto a = conhecimento(), b = conhecimento(QStringLiteral("cte-aquaviario"));
    CTeTeste comp;
    comp.conhecimentos = {a.get(), b.get()};
    RIDOzCTeDACTeRL d;
    d.SetVIRaCTE(&comp);
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    d.ImprimirDACTePDF();
    // The Id reduced to its digits is the access key, which serves here both as the file name and
    // as the expected barcode content.
    const QString ka = danfe::digitos(a->infCTe.Id), kb = danfe::digitos(b->infCTe.Id);
    const QString fa = dir.path() + u'/' + ka + QStringLiteral("-cte.pdf"), fb = dir.path() + u'/' + kb + QStringLiteral("-cte.pdf");
    // ArquivoPDF holds the paths of the whole run, in document order and parted by CR LF. The
    // component receives the same names by index.
    EXPECT_EQ(d.ArquivoPDF(), fa + QStringLiteral("\r\n") + fb);
    EXPECT_EQ(comp.nomesPDF, (QStringList{fa, fb}));
    EXPECT_TRUE(QFile::exists(fa));
    EXPECT_TRUE(QFile::exists(fb));
    EXPECT_EQ(apoiodanfe::barras(fa).trimmed(), ka);
    EXPECT_EQ(apoiodanfe::infoPdf(fa, QStringLiteral("Title")), QStringLiteral("DACTE - Conhecimento nº ") + danfe::numeroAgrupado(a->ide.nCT));

    // one given name for both: the second gets "-2", none is lost
    d.SetNomeDocumento(QStringLiteral("conhecimento.pdf"));
    d.ImprimirDACTePDF();
    const QString n1 = dir.path() + QStringLiteral("/conhecimento.pdf"), n2 = dir.path() + QStringLiteral("/conhecimento-2.pdf");
    EXPECT_EQ(d.ArquivoPDF(), n1 + QStringLiteral("\r\n") + n2);
    // Reading the key back from the "-2" file proves it holds the second document, not another
    // copy of the first.
    EXPECT_EQ(apoiodanfe::barras(n2).trimmed(), kb);

    // the stream holds one PDF of both
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // Leaves old bytes in the buffer and its position past them. The output must still begin with
    // "%PDF", so the old content has to be dropped before writing.
    buf.write("lixo antigo que sobra");
    d.ImprimirDACTePDF(&buf);
    // The PDF tools take a path, so the bytes of the stream are copied to a file before the pages
    // and barcodes are read.
    const QString fs = dir.path() + QStringLiteral("/fluxo.pdf");
    QFile f(fs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buf.data());
    f.close();
    EXPECT_TRUE(buf.data().startsWith("%PDF"));
    EXPECT_EQ(apoiodanfe::paginasPdf(fs), 2);
    // Page 2 carries the second key, so the stream keeps the order of the component's documents.
    EXPECT_EQ(apoiodanfe::barras(fs, 2).trimmed(), kb);
    try {
        // Unlike the base class, the concrete one reaches its own argument check, and a null
        // device is refused with a message.
        d.ImprimirDACTePDF(static_cast<QIODevice*>(nullptr));
        FAIL();
    } catch (const ERIDOzCTeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("AStream precisa estar definido"));
    }
}

// The folder name depends on the model and on the literal switch: 57 and 0 give "CTe", 67 gives
// "CTeOS", and 64 adds no level even with the switch on.
TEST(DACTeComponente, SeparadorDaPastaPorModelo)
{
    struct Caso {
        int modelo;
        bool literal;
        QString esperado;
    };
    auto c = conhecimento();
    CTeTeste comp;
    comp.conhecimentos = {c.get()};
    RIDOzCTeDACTeRL d;
    d.SetVIRaCTE(&comp);
    // Taken from the document's own issue date, so the expected folder follows the fixture.
    const QString data = c->ide.dhEmi.toQDateTime().toString(QStringLiteral("yyyyMM"));
    const QList<Caso> casos = {
        {57, true, QStringLiteral("/p/CTe/") + c->Emit.CNPJ + u'/' + data},
        {67, true, QStringLiteral("/p/CTeOS/") + c->Emit.CNPJ + u'/' + data},
        {0, true, QStringLiteral("/p/CTe/") + c->Emit.CNPJ + u'/' + data},
        {64, true, QStringLiteral("/p/") + c->Emit.CNPJ + u'/' + data},
        {57, false, QStringLiteral("/p/") + c->Emit.CNPJ + u'/' + data},
    };
    for (const Caso& k : casos) {
        // The component holds a pointer to this same document, so changing the model here is
        // enough for the next call to see it.
        c->ide.modelo = k.modelo;
        comp.literal = k.literal;
        EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/p")), k.esperado) << k.modelo;
    }
    // With no document there is no issuer or date to build levels from, and the given folder comes
    // back unchanged.
    CTeTeste vazio;
    d.SetVIRaCTE(&vazio);
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/p")), QStringLiteral("/p"));
}

// The payer's name is looked up in order: a name in toma4 wins even when toma03 points to the
// recipient, and only once it is cleared does toma03 decide.
TEST(DACTeComponente, ResumoDoCanhotoPeloTomador)
{
    auto c = conhecimento();
    RIDOzCTeDACTeRL d;
    c->ide.toma4.xNome = QStringLiteral("TOMADOR QUATRO");
    c->ide.toma03.Toma = tmDestinatario;
    EXPECT_TRUE(d.GetTextoResumoCanhoto(*c).contains(QStringLiteral("  -  TOMADOR: TOMADOR QUATRO - VALOR A RECEBER: R$ ")));
    c->ide.toma4.xNome.clear();
    EXPECT_TRUE(d.GetTextoResumoCanhoto(*c).contains(QStringLiteral("  -  TOMADOR: ") + c->dest.xNome + QStringLiteral(" - VALOR")));
    c->ide.toma03.Toma = tmOutros;
    // tmOutros refers to toma4, whose name is now empty. The caption stays with nothing after it,
    // hence the two blanks before the dash.
    EXPECT_TRUE(d.GetTextoResumoCanhoto(*c).contains(QStringLiteral("  -  TOMADOR:  - VALOR A RECEBER: R$ ")));
    EXPECT_TRUE(d.GetTextoResumoCanhoto(*c).startsWith(QStringLiteral("EMIT: ") + c->Emit.xNome + QStringLiteral(" - EMISSÃO: ")));
}

}  // namespace
