// The DAMDFE component: the link with its MDF-e component, the chained job, the PDF files and their
// names, the stream, the PDF information and the PDF sub-folder.
#include "apoio_damdfe.h"

#include "../apoio_danfe.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/relatorio.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace apoiodamdfe;
using mdfe::TMDFe;

namespace {

// The link is held on both sides, so each change made through one object is checked through the
// other, and so is the end of either object.
TEST(DAMDFeComponente, LigacaoNosDoisSentidosETipoRecusado)
{
    RIDOzMDFeDAMDFeRL d;
    auto comp = std::make_unique<MDFeTeste>();
    d.SetVIRaMDFe(comp.get());
    EXPECT_EQ(comp->DAMDFE(), &d);
    d.SetVIRaMDFe(comp.get());  // the same again changes nothing
    EXPECT_EQ(comp->DAMDFE(), &d);
    OutroComponente outro;
    try {
        // The refusal has to come before the old link is touched, or the checks after the catch
        // would find the component already unlinked.
        d.SetVIRaMDFe(&outro);
        FAIL() << "aceitou outro tipo";
    } catch (const ERIDOzMDFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DAMDFe deve ser do tipo RIDOzMDFe"));
    }
    EXPECT_EQ(d.VIRaMDFe(), comp.get());  // the old link stays
    EXPECT_EQ(comp->DAMDFE(), &d);
    comp.reset();  // the component going away drops the link
    EXPECT_EQ(d.VIRaMDFe(), nullptr);

    MDFeTeste c2;
    {
        // This print component lives in an inner block so that it ends before c2, which would
        // otherwise keep a pointer to a destroyed object.
        RIDOzMDFeDAMDFeRL d2;
        c2.SetDAMDFE(&d2);
        EXPECT_EQ(d2.VIRaMDFe(), &c2);
        d2.SetVIRaMDFe(nullptr);  // none unlinks both sides
        EXPECT_EQ(c2.DAMDFE(), nullptr);
        // Linked again on purpose: the null pointer found after the block then comes from the
        // destructor and not from the unlinking above.
        c2.SetDAMDFE(&d2);
    }
    EXPECT_EQ(c2.DAMDFE(), nullptr);
}

// The base class prints nothing: each of its operations throws with its own name as the message,
// and the two overloads for the PDF share one name.
TEST(DAMDFeComponente, OperacoesAbstratasComSeuNome)
{
    RIDOzMDFeDAMDFeClass d;
    const std::vector<std::pair<std::function<void()>, QString>> casos = {
        {[&] { d.ImprimirDAMDFe(); }, QStringLiteral("ImprimirDAMDFe")},
        {[&] { d.ImprimirDAMDFePDF(); }, QStringLiteral("ImprimirDAMDFePDF")},
        {[&] { d.ImprimirDAMDFePDF(static_cast<QIODevice*>(nullptr)); }, QStringLiteral("ImprimirDAMDFePDF")},
        {[&] { d.ImprimirEVENTO(); }, QStringLiteral("ImprimirEVENTO")},
        {[&] { d.ImprimirEVENTOPDF(); }, QStringLiteral("ImprimirEVENTOPDF")},
    };
    for (const auto& [f, msg] : casos) {
        try {
            f();
            // ADD_FAILURE records the failure and lets the loop go on to the next operation, where
            // FAIL would leave the test.
            ADD_FAILURE() << msg.toStdString();
        } catch (const ERIDOzMDFeException& e) {
            EXPECT_EQ(e.Message(), msg);
        }
    }
}

// An empty component is no error: printing, PDF and events return without an exception, the list
// of written files stays empty and the folder gets no file.
TEST(DAMDFeComponente, SemManifestosNadaAcontece)
{
    RIDOzMDFeDAMDFeRL d;
    MDFeTeste comp;
    d.SetVIRaMDFe(&comp);
    d.MostraPreview = false;
    EXPECT_NO_THROW(d.ImprimirDAMDFe());
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    EXPECT_NO_THROW(d.ImprimirDAMDFePDF());
    EXPECT_NO_THROW(d.ImprimirEVENTOPDF());
    EXPECT_TRUE(d.ArquivoPDF().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The page numbers restart with each manifest of the chain. If the third takes two pages, the job
// has four, reading 1/1, 1/1, 1/2 and 2/2.
TEST(DAMDFeComponente, TresCarregadosUmaCadeiaCadaUmComSuasFolhas)
{
    auto a = manifesto(), b = manifesto(QStringLiteral("mdfe-aereo-entrega-parcial")), c = comDocumentos(10, 20);
    MDFeTeste comp;
    comp.manifestos = {a.get(), b.get(), c.get()};
    RIDOzMDFeDAMDFeRL d;
    d.SetVIRaMDFe(&comp);
    QList<std::shared_ptr<report::Relatorio>> rels;
    for (TMDFe* x : comp.manifestos) rels << d.MontarRelatorio(*x);
    const report::Documento doc = report::gerar(*Encadear(rels));
    // The third manifest is also laid out alone, so the expected page count follows the layout
    // instead of being a fixed number here.
    const int paginasC = report::gerar(*d.MontarRelatorio(*c)).quantidadePaginas();
    // At least two pages are needed because the fourth page of the job, index 3, is read below as
    // the second page of this manifest.
    ASSERT_GE(paginasC, 2);
    ASSERT_EQ(doc.quantidadePaginas(), 2 + paginasC);
    // `relatorio` is the 0-based place of the manifest in the chain, while `numero` counts the
    // pages within that manifest from 1.
    EXPECT_EQ(doc.paginas[0].relatorio, 0);
    EXPECT_EQ(doc.paginas[1].relatorio, 1);
    EXPECT_EQ(doc.paginas[1].numero, 1);
    EXPECT_EQ(doc.paginas[2].numero, 1);
    EXPECT_TRUE(doc.paginas[0].textos().contains(QStringLiteral("1/1")));
    EXPECT_TRUE(doc.paginas[1].textos().contains(QStringLiteral("1/1")));
    EXPECT_TRUE(doc.paginas[2].textos().contains(QStringLiteral("1/%1").arg(paginasC)));
    EXPECT_TRUE(doc.paginas[3].textos().contains(QStringLiteral("2/%1").arg(paginasC)));
}

TEST(DAMDFeComponente, ArquivosPorChaveNomeUnicoEFluxoDeTodos)
{
    // the numbers keep "." as thousands separator whatever the locale
    const QLocale antes;
    // This locale groups thousands with a comma, so a number formatted by the default locale would
    // read 000,001,234 and fail the title check.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto a = manifesto(), b = manifesto(QStringLiteral("mdfe-aquaviario-mdfe"));
    // Changed after the XML was written, so the key keeps its old digits: the title shows 1234
    // while the file name still follows the key in infMDFe.Id.
    a->Ide.nMDF = 1234;
    MDFeTeste comp;
    comp.manifestos = {a.get(), b.get()};
    RIDOzMDFeDAMDFeRL d;
    d.SetVIRaMDFe(&comp);
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    d.ImprimirDAMDFePDF();
    const QString ka = danfe::digitos(a->infMDFe.Id), kb = danfe::digitos(b->infMDFe.Id);
    const QString fa = dir.path() + u'/' + ka + QStringLiteral("-mdfe.pdf"), fb = dir.path() + u'/' + kb + QStringLiteral("-mdfe.pdf");
    // The written paths are listed in the order of the manifests, parted by CR LF and with none
    // after the last.
    EXPECT_EQ(d.ArquivoPDF(), fa + QStringLiteral("\r\n") + fb);
    ASSERT_TRUE(QFile::exists(fa));
    ASSERT_TRUE(QFile::exists(fb));
    EXPECT_TRUE(apoiodanfe::barras(fa).split(u'\n').contains(ka));
    EXPECT_EQ(apoiodanfe::infoPdf(fa, QStringLiteral("Title")), QStringLiteral("DAMDFe - MDFe nº 000.001.234"));
    EXPECT_EQ(apoiodanfe::infoPdf(fa, QStringLiteral("Keywords")),
              QStringLiteral("Número:000.001.234; Data de emissão: 02/12/2024; CNPJ: 12345678000195"));

    // one given name for both: the second gets "-2", none is lost
    d.SetNomeDocumento(QStringLiteral("manifesto.pdf"));
    d.ImprimirDAMDFePDF();
    const QString n1 = dir.path() + QStringLiteral("/manifesto.pdf"), n2 = dir.path() + QStringLiteral("/manifesto-2.pdf");
    EXPECT_EQ(d.ArquivoPDF(), n1 + QStringLiteral("\r\n") + n2);
    EXPECT_TRUE(apoiodanfe::barras(n2).split(u'\n').contains(kb));

    // the stream holds one PDF of both
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    // Leaves old bytes in the buffer and the position behind them. "%PDF" at the very first byte
    // then shows that the print replaces the content instead of appending to it.
    buf.write("lixo antigo que sobra");
    d.ImprimirDAMDFePDF(&buf);
    const QString fs = dir.path() + QStringLiteral("/fluxo.pdf");
    // The helpers that read a PDF take a path, so the bytes of the stream go to a file first.
    QFile f(fs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buf.data());
    f.close();
    EXPECT_TRUE(buf.data().startsWith("%PDF"));
    // Both manifests fit on one page, so a single PDF of the two has two pages.
    EXPECT_EQ(apoiodanfe::paginasPdf(fs), 2);
    EXPECT_TRUE(apoiodanfe::barras(fs, 2).split(u'\n').contains(kb));
    try {
        // The cast picks the stream overload, as a bare nullptr could also stand for another
        // pointer type.
        d.ImprimirDAMDFePDF(static_cast<QIODevice*>(nullptr));
        FAIL();
    } catch (const ERIDOzMDFeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("AStream precisa estar definido"));
    }
    // The default locale belongs to the whole process, so the saved one is put back for the tests
    // that follow.
    QLocale::setDefault(antes);
}

TEST(DAMDFeComponente, SeparadorDaPastaPeloManifesto)
{
    auto m = manifesto();
    MDFeTeste comp;
    comp.manifestos = {m.get()};
    RIDOzMDFeDAMDFeRL d;
    d.SetVIRaMDFe(&comp);
    // The component adds the literal "MDFe", the issuer's CNPJ and the year and month of the
    // emission, 02/12/2024, to the given folder.
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/p")), QStringLiteral("/p/MDFe/12345678000195/202412"));
    comp.porEmissao = false;  // the current date instead of the emission
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/p")),
              QStringLiteral("/p/MDFe/12345678000195/") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMM")));
    MDFeTeste vazio;
    // With no manifest there is no issuer or date to build the path from, so the folder comes back
    // unchanged, just as it does without a component.
    d.SetVIRaMDFe(&vazio);
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/p")), QStringLiteral("/p"));
    d.SetVIRaMDFe(nullptr);
    EXPECT_EQ(d.GetSeparadorPathPDF(QStringLiteral("/p")), QStringLiteral("/p"));
}

// The second event carries the key of a manifest that is not in the component, so it has to print
// without the issuer's block.
TEST(DAMDFeComponente, EventosComESemSeuManifesto)
{
    auto a = manifesto(), outro = manifesto(QStringLiteral("mdfe-emitente-cpf-920"));
    auto e1 = eventoMDFe(*a, teEncerramento), e2 = eventoMDFe(*outro, teCancelamento);
    MDFeTeste comp;
    comp.manifestos = {a.get()};
    comp.eventos = {e1.get(), e2.get()};
    RIDOzMDFeDAMDFeRL d;
    d.SetVIRaMDFe(&comp);
    QTemporaryDir dir;
    d.SetPathPDF(dir.path());
    d.ImprimirEVENTOPDF();
    // The name is made of the digits of the event's Id and a fixed suffix, so two events of one
    // manifest do not share a file unless their Ids are equal.
    const QString f1 = dir.path() + u'/' + danfe::digitos(e1->InfEvento.Id) + QStringLiteral("-procEventoMDFe.pdf");
    const QString f2 = dir.path() + u'/' + danfe::digitos(e2->InfEvento.Id) + QStringLiteral("-procEventoMDFe.pdf");
    EXPECT_EQ(d.ArquivoPDF(), f1 + QStringLiteral("\r\n") + f2);
    // paired by key: the first with its manifest's blocks, the second without any
    const QString t1 = apoiodanfe::textoPdf(f1), t2 = apoiodanfe::textoPdf(f2);
    EXPECT_TRUE(t1.contains(QStringLiteral("EMITENTE"))) << t1.toStdString();
    EXPECT_TRUE(t1.contains(a->Emit.xNome));
    EXPECT_FALSE(t2.contains(QStringLiteral("EMITENTE"))) << t2.toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("CANCELAMENTO")));
    EXPECT_TRUE(apoiodanfe::barras(f1).split(u'\n').contains(danfe::digitos(a->infMDFe.Id)));
    EXPECT_EQ(apoiodanfe::infoPdf(f1, QStringLiteral("Title")), QStringLiteral("DAMDFe EVENTO - MDFe ") + danfe::digitos(a->infMDFe.Id));

    // a manifest given goes with every event
    d.ImprimirEVENTOPDF(outro.get());
    // The first event belongs to the other manifest, and yet the issuer of the given one is
    // printed: a given manifest is not matched by key. The file has the same name as before, since
    // the name depends on the event alone.
    EXPECT_TRUE(apoiodanfe::textoPdf(f1).contains(outro->Emit.xNome));
}

}  // namespace
