// The portrait DANFE: the page model by status, emission and environment, the columns, the boxes
// that grow by rows, the pages of long documents, the continuation of the additional data, and the
// PDF files read back by pdftotext, pdfinfo and the barcode reader; the component's file names and streams.
#include "apoio_danfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/print/danfe/danfelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/printers.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "platform/gravacao_inteira.h"
#include "support/disco_cheio.h"

#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace apoiodanfe;
using namespace report;

namespace {

// The bare digits of the note's ID. File names and the text read from the barcode are compared
// with this form; the printed text is compared with FormatarChaveAcesso of it.
QString chave(const TNFe& n) { return danfe::digitos(n.infNFe.ID); }

// Lays the note out in memory and writes no file. The component is taken as const, so a test can
// change one option or one field of the note and call this again to compare the two layouts.
Documento modelo(const TNFe& n, const RIDOzNFeDANFeRL& d) { return gerar(*d.MontarRelatorio(n, 0)); }

// Joining with a space lets a sentence that was wrapped into several texts be found whole. The
// page and the band are lost in the join, so checks on position go to the page model instead.
QString tudo(const Documento& doc) { return doc.textos().join(u' '); }

// A grey square saved as the watermark picture; empty when it cannot be written.
QString marcaDagua(const QTemporaryDir& dir)
{
    QImage img(40, 40, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is saved.
    img.fill(Qt::gray);
    const QString arq = dir.filePath(QStringLiteral("marca.png"));
    return img.save(arq) ? arq : QString();
}  // memo lines joined as they wrap

TEST(DANFeRetrato, StatusEmissaoEAmbiente)
{
    // cStat 0 stands for a note that was not sent: it is not authorised and its protocol number is
    // cleared. cancelada goes to the component's flag and not to the note. tem lists texts that
    // must be printed, naoTem texts that must not.
    struct Caso {
        int cStat;
        TpcnTipoEmissao tpEmis;
        TpcnTipoAmbiente amb;
        bool cancelada;
        QStringList tem, naoTem;
    };
    const QString portal = QStringLiteral("www.nfe.fazenda.gov.br/portal");
    // Rows that differ in one field show what decides the text. A normal note with status 100 is
    // marked cancelled when the flag is set and not otherwise; teDPEC prints the EPEC notice with
    // status 0 and the protocol with status 100; teOffLine hides the protocol even with status
    // 100.
    const QList<Caso> casos = {
        {100, teNormal, taProducao, false, {portal, QStringLiteral("ou no site da Sefaz Autorizadora"), QStringLiteral("135260000012345 15/01/2026 10:31:05")},
         {QStringLiteral("NF-e CANCELADA"), QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"), QStringLiteral("Contingência")}},
        {100, teNormal, taHomologacao, false, {QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL")}, {}},
        {0, teNormal, taProducao, false, {QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ"), QStringLiteral("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL")},
         {QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), portal}},
        {101, teNormal, taProducao, false, {QStringLiteral("NF-e CANCELADA")}, {}},
        {135, teNormal, taProducao, false, {QStringLiteral("NF-e CANCELADA")}, {}},
        {110, teNormal, taProducao, false, {QStringLiteral("NF-e DENEGADA")}, {}},
        {302, teNormal, taProducao, false, {QStringLiteral("NF-e DENEGADA")}, {}},
        {999, teNormal, taProducao, false, {QStringLiteral("Rejeição de teste")}, {QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")}},
        {100, teNormal, taProducao, true, {QStringLiteral("NF-e CANCELADA")}, {}},
        {100, teFSDA, taProducao, false, {QStringLiteral("DADOS DA NF-E"), QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")},
         {portal}},
        {100, teContingencia, taProducao, false, {QStringLiteral("DADOS DA NF-E")}, {portal}},
        {0, teDPEC, taProducao, false, {QStringLiteral("NÚMERO DE REGISTRO DO EPEC"), QStringLiteral("DPEC regularmente recebida"), portal},
         {QStringLiteral("ou no site da Sefaz Autorizadora")}},
        {100, teDPEC, taProducao, false, {QStringLiteral("135260000012345 15/01/2026 10:31:05")}, {QStringLiteral("DPEC regularmente recebida")}},
        {100, teOffLine, taProducao, false, {QStringLiteral("DANFE em Contingência")}, {portal, QStringLiteral("135260000012345")}},
    };
    for (const Caso& c : casos) {
        auto n = documento(QStringLiteral("nfe-st-difal"));
        if (c.cStat) autorizar(*n, c.cStat);
        if (c.cStat == 0) n->procNFe.nProt.clear();
        // Status 999 prints the reason held in the note, so the row supplies a known one; the
        // other statuses keep whatever reason the note already has.
        n->procNFe.xMotivo = c.cStat == 999 ? QStringLiteral("Rejeição de teste") : n->procNFe.xMotivo;
        n->Ide.tpEmis = c.tpEmis;
        n->Ide.tpAmb = c.amb;
        RIDOzNFeDANFeRL d;
        d.NFeCancelada = c.cancelada;
        const QString t = tudo(modelo(*n, d));
        for (const QString& s : c.tem) EXPECT_TRUE(t.contains(s)) << c.cStat << "/" << int(c.tpEmis) << " falta " << s.toStdString();
        for (const QString& s : c.naoTem) EXPECT_FALSE(t.contains(s)) << c.cStat << "/" << int(c.tpEmis) << " sobra " << s.toStdString();
    }
}

// Every status mark stays out of the key's barcode; the portal's lines and the contingency barcode
// make room for it below.
TEST(DANFeRetrato, StatusForaDoCodigoDeBarras)
{
    // The pairs cover a note not sent, cancelled, denied and rejected. The last repeats the
    // cancelled status under teFSDA, an emission that also prints a contingency barcode.
    for (const auto& [cStat, tpEmis] : {std::pair{0, teNormal}, {101, teNormal}, {302, teNormal}, {999, teNormal}, {101, teFSDA}}) {
        SCOPED_TRACE(cStat);
        auto n = documento(QStringLiteral("nfe-st-difal"));
        if (cStat) autorizar(*n, cStat);
        else n->procNFe.nProt.clear();
        n->Ide.tpEmis = tpEmis;
        RIDOzNFeDANFeRL d;
        const Documento doc = modelo(*n, d);
        const auto* st = doc.paginas[0].item(QStringLiteral("rllStatus"));
        const auto* bar = doc.paginas[0].item(QStringLiteral("rliBarCode"));
        ASSERT_TRUE(st && bar);
        EXPECT_FALSE(st->ret.intersects(bar->ret));
        // item gives null for something the page does not have, and which of these four are
        // printed depends on the status and the emission. Absent ones are passed over, while the
        // mark and the key's barcode are required above.
        for (const char* outro : {"rllPortal1", "rllPortal2", "rllPortal3", "rliBarCodeContingencia"})
            if (const auto* o = doc.paginas[0].item(QLatin1String(outro)))
                EXPECT_FALSE(st->ret.intersects(o->ret)) << outro;
    }
}

TEST(DANFeRetrato, ColunasComESemDesconto)
{
    const ColunasItens com = ColunasRetrato(54, true), sem = ColunasRetrato(54, false);
    EXPECT_EQ(com.rotuloQtd, QStringLiteral("QUANT."));
    EXPECT_EQ(com.rotuloVUn, QStringLiteral("VALOR\nUNITÁRIO"));
    EXPECT_EQ(com.rotuloVTot, QStringLiteral("VALOR\nTOTAL"));
    EXPECT_EQ(sem.rotuloQtd, QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(sem.rotuloVUn, QStringLiteral("VALOR\nUNITÁRIO"));
    EXPECT_EQ(sem.rotuloVTot, QStringLiteral("VALOR TOTAL"));
    // Dropping the discount column hands its width to quantity, unit value and total. The sum
    // stays the same, so the description column, checked below, keeps its width.
    EXPECT_DOUBLE_EQ(com.qtd + com.vun + com.vtot + com.vdesc, sem.qtd + sem.vun + sem.vtot);
    EXPECT_DOUBLE_EQ(sem.qtd, 64);  // 60 of text and the 4 between
    EXPECT_DOUBLE_EQ(sem.vun, 64);
    EXPECT_DOUBLE_EQ(com.descricao, sem.descricao);
    auto n = documento(QStringLiteral("nfe-st-difal"));
    RIDOzNFeDANFeRL d;
    d.ImprimeDescAcrescItem = idaiComValor;
    // With idaiComValor the column depends on there being a discount, and a zero total takes it
    // away. idaiSempre shows it for this same note.
    n->Total.ICMSTot.vDesc = Currency();
    EXPECT_FALSE(modelo(*n, d).paginas[0].item(QStringLiteral("rlbCab_vdesc")));
    d.ImprimeDescAcrescItem = idaiSempre;
    EXPECT_TRUE(modelo(*n, d).paginas[0].item(QStringLiteral("rlbCab_vdesc")));
}

TEST(DANFeRetrato, QuadrosCrescemPorLinhas)
{
    // Rows are the count divided by four, rounded up; the first takes 27 and each further one 13.
    // Nine items need three rows, 27 + 26 = 53; 61 need sixteen, 27 + 13 * 15 = 222; four still
    // fit in the first.
    const std::pair<int, double> casos[] = {{1, 27}, {4, 27}, {9, 53}, {61, 27 + 13 * 15}, {120, 27 + 13 * 29}};
    for (auto [q, h] : casos) EXPECT_DOUBLE_EQ(AlturaQuadroLinhas(q, 4), h) << q;
    for (int quantos : {9, 61, 120}) {
        auto n = documento(QStringLiteral("nfe-st-difal"));
        n->Cobr.Dup.Clear();
        for (int i = 1; i <= quantos; ++i) {
            TDupCollectionItem* dp = n->Cobr.Dup.New();
            dp->nDup = QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
            dp->dVenc = TDateTime::encodeDate(2026, 2, 1);
            dp->vDup = Currency::fromInt(i);
        }
        RIDOzNFeDANFeRL d;
        const Documento doc = modelo(*n, d);
        const QStringList t = doc.paginas[0].textosDaBanda(QStringLiteral("rlbFatura"));
        // every duplicate is printed, the last one included
        EXPECT_TRUE(t.contains(QStringLiteral("D%1").arg(quantos, 3, 10, QLatin1Char('0')))) << quantos;
        // The box actually drawn must have the height the function gives for the same count. If
        // the layout and AlturaQuadroLinhas drift apart, rows would run out of the box or leave a
        // gap in it.
        const Primitiva* q = doc.paginas[0].item(QStringLiteral("rlbFatura_q"));
        ASSERT_TRUE(q);
        EXPECT_DOUBLE_EQ(q->ret.height(), AlturaQuadroLinhas(quantos, 4));
    }
}

TEST(DANFeRetrato, PaginasDeDocumentosLongos)
{
    for (int itens : {1, 30, 990}) {
        auto n = comItens(itens);
        RIDOzNFeDANFeRL d;
        // Puts the stub at the head of the sheet, where the loop expects it on the first page and
        // on no other.
        d.PosCanhoto = prCabecalho;
        const Documento doc = modelo(*n, d);
        const int total = doc.quantidadePaginas();
        if (itens == 1) EXPECT_EQ(total, 1);
        else EXPECT_GT(total, 1) << itens;
        int linhas = 0;
        for (int p = 0; p < total; ++p) {
            const PaginaModelo& pg = doc.paginas[size_t(p)];
            // The sheet text carries the final number of pages, so page 1 can be right only if the
            // total is known when it is drawn. p counts from 0 and the printed number from 1.
            EXPECT_TRUE(pg.textos().contains(QStringLiteral("fl. %1/%2").arg(p + 1).arg(total))) << itens << " p" << p + 1;
            const bool primeira = p == 0;
            EXPECT_EQ(pg.bandas.contains(QStringLiteral("rlbReciboHeader")), primeira);
            EXPECT_EQ(pg.bandas.contains(QStringLiteral("rlbDestinatario")), primeira);
            EXPECT_EQ(pg.bandas.contains(QStringLiteral("rlbDadosAdicionais")), primeira);
            EXPECT_TRUE(pg.bandas.contains(QStringLiteral("rlbEmitente")));
            if (!primeira) EXPECT_TRUE(pg.textos().contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")));
            // rlbItens enters a page's band list once for each item printed, so the sum over the
            // pages must equal the number of items; a row lost or repeated at a page break would
            // change it.
            linhas += int(pg.bandas.count(QStringLiteral("rlbItens")));
            // Texts must lie inside the page's body, with one unit of slack on each side. Boxes,
            // rules and images are not held to this.
            for (const Primitiva& it : pg.itens)
                if (it.tipo == TipoPrimitiva::Texto)
                    EXPECT_TRUE(pg.regiao.adjusted(-1, -1, 1, 1).contains(it.ret)) << it.item.toStdString() << " p" << p + 1;
        }
        EXPECT_EQ(linhas, itens);
    }
}

TEST(DANFeRetrato, ContinuacaoDosDadosAdicionais)
{
    auto n = documento(QStringLiteral("nfe-st-difal"));
    QString longo;
    // Numbered words make the cut traceable: the number tells which side a word went to, and
    // palavra399, the last one, shows that the end of the text was reached.
    for (int i = 0; i < 400; ++i) longo += QStringLiteral("palavra%1 ").arg(i);
    n->InfAdic.infCpl = longo.trimmed();
    RIDOzNFeDANFeRL d;
    const Documento doc = modelo(*n, d);
    ASSERT_EQ(doc.quantidadePaginas(), 2);  // the items end on page 1; the rest goes to page 2
    EXPECT_TRUE(doc.paginas[1].bandas.contains(QStringLiteral("rlbContinuacaoInformacoesComplementares")));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlbContinuacaoInformacoesComplementares")));
    const QString caixa = doc.paginas[0].textosDaBanda(QStringLiteral("rlbDadosAdicionais")).join(u' ');
    const QString resto = doc.paginas[1].textosDaBanda(QStringLiteral("rlbContinuacaoInformacoesComplementares")).join(u' ');
    EXPECT_TRUE(caixa.contains(QStringLiteral("palavra0 ")));
    EXPECT_TRUE(resto.contains(QStringLiteral("palavra399")));
    // each word once, on one side of the cut
    for (int i : {0, 100, 250, 399}) {
        const QString w = QStringLiteral("palavra%1").arg(i);
        // The word boundaries matter at the cut. A word split in two would match on neither side
        // and give 0, and one printed in both places would give 2.
        const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(w));
        EXPECT_EQ(int(caixa.count(re)) + int(resto.count(re)), 1) << w.toStdString();
    }
    // the cut itself: the head fits, one more word would not
    Fonte f;
    f.familia = QStringLiteral("Times New Roman");
    f.pontos = 8;
    const CorteDadosAdicionais c = CortarDadosAdicionais(longo, f, 454, 110);
    // The number of wrapped lines times the line height must stay within the 110 the cut was
    // given; the 1e-6 absorbs floating-point rounding.
    EXPECT_LE(quebrarLinhas(c.caixa, f, 454).size() * alturaLinha(f), 110.0 + 1e-6);
    // Takes the head, the space dropped at the cut and the first word of the rest. If the rest
    // began with "palavra251 ", indexOf would give 10 and the text would grow by 11 characters.
    // This counts on the head being an unchanged prefix of longo.
    const QString maisUma = longo.left(c.caixa.size() + 1 + c.continuacao.indexOf(u' '));
    EXPECT_GT(quebrarLinhas(maisUma, f, 454).size() * alturaLinha(f), 110.0);
}

TEST(DANFeRetrato, PdfLidoPelasFerramentas)
{
    QTemporaryDir dir;
    for (const nfefix::Fixture& fx : nfefix::fixtures()) {
        if (fx.nome.startsWith(QStringLiteral("nfce")) || fx.nome == QLatin1String("nfe-990")) continue;
        auto n = documento(fx.nome);
        // This note is switched to contingency so that its sheet carries the second barcode, which
        // is looked for further down.
        if (fx.nome == QLatin1String("nfe-st-difal")) n->Ide.tpEmis = teFSDA;
        for (TpcnTipoImpressao tipo : {tiRetrato, tiPaisagem}) {
        RIDOzNFeDANFeRL d;
        d.SetTipoDANFE(tipo);
        d.SetPathPDF(dir.path());
        d.ImprimirDANFEPDF(n.get());
        // The name comes from the key alone, so the landscape print goes to the same path as the
        // portrait one. The file therefore has to be read before the next turn of the loop.
        const QString arq = dir.filePath(chave(*n) + QStringLiteral("-nfe.pdf"));
        ASSERT_EQ(d.ArquivoPDF(), arq) << fx.nome.toStdString();
        const QString t = textoPdf(arq);
        EXPECT_TRUE(t.contains(FormatarChaveAcesso(chave(*n)))) << fx.nome.toStdString();
        EXPECT_TRUE(t.contains(n->Emit.xNome)) << fx.nome.toStdString();
        EXPECT_TRUE(t.contains(danfe::formatarCNPJCPF(n->Emit.CNPJCPF))) << fx.nome.toStdString();
        if (!n->Dest.xNome.isEmpty()) EXPECT_TRUE(t.contains(n->Dest.xNome)) << fx.nome.toStdString();
        EXPECT_TRUE(t.contains(danfe::dinheiro(n->Total.ICMSTot.vNF))) << fx.nome.toStdString();
        for (const TDetCollectionItem* it : n->Det) EXPECT_TRUE(t.contains(it->Prod.cProd)) << fx.nome.toStdString();
        // The barcodes are decoded from the finished PDF, one code to a line. This catches bars
        // that are printed but cannot be read, which the text of the sheet would not reveal.
        const QStringList codigos = barras(arq).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(codigos.contains(chave(*n))) << fx.nome.toStdString() << " " << codigos.join(u',').toStdString();
        if (n->Ide.tpEmis == teFSDA) EXPECT_TRUE(codigos.contains(GerarChaveContingenciaNFe(*n))) << codigos.join(u',').toStdString();
        EXPECT_EQ(infoPdf(arq, QStringLiteral("Title")), QStringLiteral("DANFE - Nota fiscal nº ") + danfe::numeroAgrupado(n->Ide.nNF));
        EXPECT_TRUE(infoPdf(arq, QStringLiteral("Keywords")).startsWith(QStringLiteral("Número:") + danfe::numeroAgrupado(n->Ide.nNF)));
    }
        }
}

TEST(DANFeRetrato, PaginasDoPdfEFolhas)
{
    QTemporaryDir dir;
    auto n = comItens(30);
    RIDOzNFeDANFeRL d;
    d.SetPathPDF(dir.path());
    d.ImprimirDANFEPDF(n.get());
    const int paginas = paginasPdf(d.ArquivoPDF());
    EXPECT_GE(paginas, 2);
    // palavrasForaDaArea returns the words that lie outside the given margins, so an empty list is
    // the pass; a failure names the words.
    EXPECT_EQ(palavrasForaDaArea(d.ArquivoPDF(), 8, 8, 6, 5.1), QStringList());
    const QString t = textoPdf(d.ArquivoPDF());
    // arg replaces both marks with the same number, so with two pages this looks for "fl. 2/2",
    // the numbering of the last sheet.
    EXPECT_TRUE(t.contains(QStringLiteral("fl. %1/%1").arg(paginas)));
    // The items of comItens carry the codes 100001, 100002 and so on. Here count works on one
    // string and finds substrings, so a code would also be counted if it stood inside a longer
    // number.
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(int(t.count(QString::number(100000 + k))), 1) << k;
}

TEST(DANFeRetrato, ArquivosStreamECadeia)
{
    QTemporaryDir dir;
    NFeTeste nfe;
    auto a = documento(QStringLiteral("nfe-simples")), b = documento(QStringLiteral("nfe-cst")), c = documento(QStringLiteral("nfe-servicos"));
    nfe.notas = {a.get(), b.get(), c.get()};
    RIDOzNFeDANFeRL d;
    d.SetVIRaNFe(&nfe);
    d.SetPathPDF(dir.path());
    // Without an argument the print goes through the notes of the object given to SetVIRaNFe and
    // writes one file for each, in list order.
    d.ImprimirDANFEPDF();
    QStringList esperado;
    for (TNFe* n : nfe.notas) esperado << dir.filePath(chave(*n) + QStringLiteral("-nfe.pdf"));
    EXPECT_EQ(d.ArquivoPDF(), esperado.join(QStringLiteral("\r\n")));
    // one name for several documents: none overwrites another
    d.SetNomeDocumento(QStringLiteral("nota"));
    d.ImprimirDANFEPDF();
    const QStringList nomes{dir.filePath(QStringLiteral("nota.pdf")), dir.filePath(QStringLiteral("nota-2.pdf")),
                            dir.filePath(QStringLiteral("nota-3.pdf"))};
    EXPECT_EQ(d.ArquivoPDF(), nomes.join(QStringLiteral("\r\n")));
    for (const QString& f : d.ArquivoPDF().split(QStringLiteral("\r\n"))) EXPECT_TRUE(QFile::exists(f));
    // The third file must hold the third note: the added numbers follow the list, and the first
    // file keeps the plain name.
    EXPECT_TRUE(textoPdf(dir.filePath(QStringLiteral("nota-3.pdf"))).contains(FormatarChaveAcesso(chave(*c))));
    // the stream holds one PDF of all three, each numbered from 1
    QBuffer buf;
    // The buffer starts with leftover bytes. The print has to replace them, or the stream would
    // not begin with the PDF signature checked below.
    buf.setData(QByteArray("lixo anterior"));
    d.ImprimirDANFEPDF(&buf);
    const QString arq = dir.filePath(QStringLiteral("stream.pdf"));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buf.data());
    f.close();
    EXPECT_TRUE(buf.data().startsWith("%PDF"));
    const QString t = textoPdf(arq);
    for (TNFe* n : nfe.notas) EXPECT_TRUE(t.contains(FormatarChaveAcesso(chave(*n))));
    // The three notes take one page each, so a numbering of their own gives "fl. 1/1" three times;
    // numbering the stream as a whole would give 1/3, 2/3 and 3/3.
    EXPECT_EQ(int(t.count(QStringLiteral("fl. 1/1"))), 3);
    // The cast picks the stream overload, since a bare nullptr could equally be a TNFe pointer. A
    // null stream has to raise the component's own exception.
    EXPECT_THROW(d.ImprimirDANFEPDF(static_cast<QIODevice*>(nullptr)), ERIDOzNFeException);
    // bad targets write nothing
    RIDOzNFeDANFeRL ruim;
    // No folder can be created under /proc, not even by root, so this path fails whichever user
    // runs the tests.
    ruim.SetPathPDF(QStringLiteral("/proc/sem/permissao"));
    try {
        ruim.ImprimirDANFEPDF(a.get());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao gerar PDF. Diretório: "))) << e.Message().toStdString();
    }
    // an empty list does nothing
    NFeTeste vazio;
    // A list without notes raises nothing and writes nothing, and ArquivoPDF stays empty.
    RIDOzNFeDANFeRL v;
    v.SetVIRaNFe(&vazio);
    v.SetPathPDF(dir.path());
    v.ImprimirDANFEPDF();
    EXPECT_EQ(v.ArquivoPDF(), QString());
}

// A file given as the stream that cannot take the PDF (its folder is a file, the disk is full) is told
// by its name and what to check.
TEST(DANFeRetrato, StreamQueNaoRecebeOPdfDizOArquivo)
{
    QTemporaryDir dir;
    // A plain file named like the folder makes "pasta/danfe.pdf" impossible to open.
    QFile ocupa(dir.filePath(QStringLiteral("pasta")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    auto n = documento(QStringLiteral("nfe-simples"));
    RIDOzNFeDANFeRL d;
    struct Caso { const char *nome; bool discoCheio; } casos[] = {{"pasta/danfe.pdf", false}, {"danfe.pdf", true}};
    for (const Caso& c : casos) {
        QFile f(dir.filePath(QString::fromLatin1(c.nome)));
        // In the full-disk case the file is opened while there is still room, so the failure comes
        // from writing. In the other case it is handed over closed, and the failure comes from
        // opening it.
        if (c.discoCheio) ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // If the print raises nothing, this word stays in the variable and the comparison at the
        // end fails with a message that says so.
        QString mensagem = QStringLiteral("gravado");
        {
            // The optional limits the full disk to this block: it starts after the file is open
            // and ends before the message is compared, so nothing else runs without space.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.discoCheio) cheio.emplace(100);
            try {
                d.ImprimirDANFEPDF(&f, n.get());
            } catch (const ERIDOzNFeException& e) {
                mensagem = e.Message();
            }
        }
        EXPECT_EQ(mensagem, QStringLiteral("Erro ao gerar PDF. ") + platform::MensagemNaoGravado(f.fileName())) << c.nome;
    }
}

TEST(DANFeRetrato, ImpressaoEmCadeia)
{
    platform::FixedPrinterProvider impressoras({QStringLiteral("PDF_TESTE")}, QStringLiteral("PDF_TESTE"));
    // The provider is a local object registered in a global place, which is why the test sets it
    // back to null at its end, before the object goes.
    platform::Printers::setProvider(&impressoras);
    HostSaidaRoteiro host;
    host.destino = Destino::Impressora;
    CapturaImpressao captura;
    NFeTeste nfe;
    auto a = documento(QStringLiteral("nfe-simples")), b = comItens(30), c = documento(QStringLiteral("nfe-servicos"));
    nfe.notas = {a.get(), b.get(), c.get()};
    RIDOzNFeDANFeRL d;
    d.SetVIRaNFe(&nfe);
    d.MostraPreview = false;
    d.Impressora = QStringLiteral("PDF_TESTE");
    d.SetNumCopias(2);
    d.ImprimirDANFE();
    // Three notes must reach the printer as one job. The two copies are a property of that job and
    // do not multiply its page count.
    ASSERT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(captura.jobs[0].trabalho.copias, 2);
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, QStringLiteral("PDF_TESTE"));
    // Counts the pages of a note printed alone, with a fresh component. The job must have the sum
    // of the three, so chaining neither adds a blank page nor drops one.
    auto um = [](TNFe* n) { RIDOzNFeDANFeRL x; return gerar(*x.MontarRelatorio(*n, 0)).quantidadePaginas(); };
    EXPECT_EQ(captura.jobs[0].paginas, um(a.get()) + um(b.get()) + um(c.get()));
    platform::Printers::setProvider(nullptr);
}

}  // namespace

namespace {

TEST(DANFeSimplificado, LinhaDeStatusItensEDuplicatas)
{
    struct Caso { TpcnTipoAmbiente amb; int cStat; TpcnTipoEmissao te; bool cancelada; const char* msg; };
    // The rows also fix which message wins. On homologation, status 110 shows the denial instead
    // of the homologation text, and teFSDA with that same status shows the contingency text
    // instead of the denial.
    const Caso casos[] = {
        {taHomologacao, 100, teNormal, false, "HOMOLOGAÇÂO - SEM VALOR FISCAL"},
        {taHomologacao, 110, teNormal, false, "NF-e DENEGADA"},
        {taProducao, 101, teNormal, false, "NF-e CANCELADA"},
        {taProducao, 100, teNormal, true, "NF-e CANCELADA"},
        {taHomologacao, 110, teFSDA, false, "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos"},
    };
    for (const Caso& c : casos) {
        auto n = documento(QStringLiteral("nfe-st-difal"));
        autorizar(*n, c.cStat);
        n->Ide.tpAmb = c.amb;
        n->Ide.tpEmis = c.te;
        RIDOzNFeDANFeRL d;
        d.SetTipoDANFE(tiSimplificado);
        d.NFeCancelada = c.cancelada;
        const Documento doc = modelo(*n, d);
        EXPECT_EQ(doc.quantidadePaginas(), 1);
        // The comparison is for equality and not for a part, so the status line must hold this one
        // message and nothing beside it.
        EXPECT_EQ(doc.paginas[0].textosDaBanda(QStringLiteral("rllMsgStatus")).join(u' '), QString::fromUtf8(c.msg)) << c.msg;
    }
    auto n = documento(QStringLiteral("nfe-st-difal"));
    n->Det.Items(0)->infAdProd = QStringLiteral("LOTE 7");
    n->Cobr.Dup.Clear();
    for (int i = 1; i <= 20; ++i) {
        TDupCollectionItem* dp = n->Cobr.Dup.New();
        dp->nDup = QStringLiteral("DP%1").arg(i, 2, 10, QLatin1Char('0'));
        dp->vDup = Currency::fromInt(i);
    }
    // With a total of zero, a tax percentage of that total has no value to divide by; the line
    // must still print 0,00 and 0,00%.
    n->Total.ICMSTot.vNF = Currency();
    n->Total.ICMSTot.vTotTrib = Currency();
    RIDOzNFeDANFeRL d;
    d.SetTipoDANFE(tiSimplificado);
    const QString t = tudo(modelo(*n, d));
    EXPECT_TRUE(t.contains(QStringLiteral("InfAd: LOTE 7")));
    EXPECT_TRUE(t.contains(QStringLiteral("DP20")));  // beyond the 15 rows of the old band
    EXPECT_TRUE(t.contains(QStringLiteral("Valor aprox. dos tributos: 0,00(0,00%)(Fonte: IBPT)")));
}

TEST(DANFeSimplificado, RoloDe90mmNoPdf)
{
    QTemporaryDir dir;
    auto n = comItens(30);
    RIDOzNFeDANFeRL d;
    d.SetTipoDANFE(tiSimplificado);
    d.SetPathPDF(dir.path());
    d.ImprimirDANFEPDF(n.get());
    const QString arq = d.ArquivoPDF();
    // Thirty items still make one page: the roll grows in length instead of breaking.
    EXPECT_EQ(paginasPdf(arq), 1);
    EXPECT_EQ(palavrasForaDaArea(arq, 8, 8, 6, 5.1), QStringList());
    // 90 mm are 90 / 25.4 * 72 = 255.1 points, and the width comes first in the page size.
    EXPECT_TRUE(infoPdf(arq, QStringLiteral("Page size")).startsWith(QStringLiteral("255"))) << infoPdf(arq, QStringLiteral("Page size")).toStdString();
    EXPECT_TRUE(barras(arq).split(u'\n').contains(chave(*n)));
    const QString t = textoPdf(arq);
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(int(t.count(QString::number(100000 + k))), 1) << k;
}

}  // namespace

namespace {

TEST(DANFePaisagem, DiferencasDoRetrato)
{
    auto n = documento(QStringLiteral("nfe-st-difal"));
    n->Ide.nNF = 1234;
    // Status 101 alone is set here, and the component's NFeCancelada flag is left as it was. The
    // status changes the mark and the protocol's title, while the banner band stays out.
    autorizar(*n, 101);
    RIDOzNFeDANFeRL d;
    d.SetTipoDANFE(tiPaisagem);
    const Documento doc = modelo(*n, d);
    const QString t = tudo(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("Nº 000.001.234")));
    EXPECT_TRUE(t.contains(QStringLiteral("SÉRIE 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("FL. 1/1")));
    EXPECT_TRUE(t.contains(QStringLiteral("NF-e CANCELADA")));
    EXPECT_TRUE(t.contains(QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO")));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlbCanceladaDenegada")));  // 101 without the flag: no banner
    EXPECT_TRUE(t.contains(QStringLiteral("BASE CALC ICMS S.T.")) || t.contains(QStringLiteral("BASE CALC")));
    // net-total mode with the discount as a percentage: decided in the layout, the component unchanged
    d.ImprimeTotalLiquido = true;
    d.ImprimeDescPorPercentual = true;
    (void)modelo(*n, d);
    EXPECT_TRUE(d.ImprimeTotalLiquido);
    // duplicates five to a row, all of them
    n->Cobr.Dup.Clear();
    for (int i = 1; i <= 16; ++i) n->Cobr.Dup.New()->nDup = QStringLiteral("X%1").arg(i);
    const Documento dup = modelo(*n, d);
    EXPECT_TRUE(dup.paginas[0].textosDaBanda(QStringLiteral("rlbFatura")).contains(QStringLiteral("X16")));
    // Sixteen duplicates at five to a row take four rows: 27 for the first and 12 for each of the
    // other three, 63 in all. The portrait box adds 13 a row instead.
    EXPECT_DOUBLE_EQ(dup.paginas[0].item(QStringLiteral("rlbFatura_q"))->ret.height(), 27 + 12 * 3);
}

TEST(DANFePaisagem, ItensEMarcaDaguaNaLarguraDeCadaPagina)
{
    QTemporaryDir dir;
    const QString arq = marcaDagua(dir);
    ASSERT_FALSE(arq.isEmpty());
    auto n = comItens(120);
    n->Det.Items(80)->infAdProd = QStringLiteral("lote A;validade B");
    RIDOzNFeDANFeRL d;
    d.SetTipoDANFE(tiPaisagem);
    d.ExibeInforAdicProduto = infSeparadamente;
    d.MarcadAgua = arq;
    const Documento doc = modelo(*n, d);
    ASSERT_GE(doc.quantidadePaginas(), 2);
    const PaginaModelo& p1 = doc.paginas[0];
    const PaginaModelo& p2 = doc.paginas[1];
    // the item boxes and lines fill each page's body: beside the stub on page 1, the whole body after it
    for (const char* nome : {"cabItens_q", "rlbItens_base"}) {
        const Primitiva* a = p1.item(QString::fromLatin1(nome));
        const Primitiva* b = p2.item(QString::fromLatin1(nome));
        ASSERT_TRUE(a && b) << nome;
        // The edges are compared with each page's own body, because the body of page 2 starts
        // further left. A column set worked out once for page 1 would fail on the next page.
        EXPECT_NEAR(a->ret.left(), p1.regiao.left(), 1) << nome;
        EXPECT_NEAR(a->ret.right(), p1.regiao.right(), 1) << nome;
        EXPECT_NEAR(b->ret.left(), p2.regiao.left(), 1) << nome;
        EXPECT_NEAR(b->ret.right(), p2.regiao.right(), 1) << nome;
    }
    // the last column sits further from the body's left edge on the wider pages
    EXPECT_GT(p2.item(QStringLiteral("txt_pipi"))->ret.right() - p2.regiao.left(),
              p1.item(QStringLiteral("txt_pipi"))->ret.right() - p1.regiao.left() + 50);
    // each item once, the additional line where it belongs
    int linhas = 0;
    for (const PaginaModelo& pg : doc.paginas) linhas += int(pg.bandas.count(QStringLiteral("rlbItens")));
    EXPECT_EQ(linhas, 120);
    int adicionais = 0;
    // infSeparadamente gives the additional text a band of its own. Only one of the 120 items has
    // such text, so one band is expected over all the pages.
    for (const PaginaModelo& pg : doc.paginas) adicionais += int(pg.bandas.count(QStringLiteral("RLBandInfAd")));
    EXPECT_EQ(adicionais, 1);
    EXPECT_TRUE(tudo(doc).contains(QStringLiteral("lote A")));
    // the watermark centred in each page's body
    const Primitiva* m1 = p1.item(QStringLiteral("rliMarcaDagua"));
    const Primitiva* m2 = p2.item(QStringLiteral("rliMarcaDagua2"));
    ASSERT_TRUE(m1 && m2);
    // The bodies differ in width, so one horizontal position could not be the centre of both; each
    // picture is compared with the centre of its own page.
    EXPECT_NEAR(m1->ret.center().x(), p1.regiao.center().x(), 2);
    EXPECT_NEAR(m2->ret.center().x(), p2.regiao.center().x(), 2);
    d.SetPathPDF(dir.path());
    d.ImprimirDANFEPDF(n.get());
    EXPECT_EQ(palavrasForaDaArea(d.ArquivoPDF(), 8, 8, 6, 5.1), QStringList());
}

TEST(DANFePaisagem, CanhotoSoNaPrimeiraECorpoMaisLargoDepois)
{
    QTemporaryDir dir;
    auto n = comItens(120);
    RIDOzNFeDANFeRL d;
    d.SetTipoDANFE(tiPaisagem);
    const Documento doc = modelo(*n, d);
    ASSERT_GE(doc.quantidadePaginas(), 2);
    EXPECT_TRUE(doc.paginas[0].item(QStringLiteral("rllNumNFCanhoto")));
    EXPECT_FALSE(doc.paginas[1].item(QStringLiteral("rllNumNFCanhoto")));
    EXPECT_LT(doc.paginas[1].regiao.left(), doc.paginas[0].regiao.left());  // the body widens into the stub's place
    const Primitiva* q1 = doc.paginas[0].item(QStringLiteral("chave_q"));
    const Primitiva* q2 = doc.paginas[1].item(QStringLiteral("chave_q"));
    ASSERT_TRUE(q1 && q2);
    EXPECT_GT(q2->ret.width(), q1->ret.width());
    d.SetPathPDF(dir.path());
    d.ImprimirDANFEPDF(n.get());
    const int paginas = paginasPdf(d.ArquivoPDF());
    EXPECT_EQ(paginas, doc.quantidadePaginas());
    // pdfinfo writes the size as "842 x 595 pts", so after the split the width is part 0, the "x"
    // is part 1 and the height is part 2; hence at least three parts are required.
    const QStringList tam = infoPdf(d.ArquivoPDF(), QStringLiteral("Page size")).split(u' ');
    ASSERT_GE(tam.size(), 3);
    EXPECT_NEAR(tam[0].toDouble(), 842, 1);  // A4 turned sideways
    EXPECT_NEAR(tam[2].toDouble(), 595, 1);
    // The landscape sheet writes "FL." in capitals where the portrait one writes "fl.", and the
    // comparison is case-sensitive.
    EXPECT_TRUE(textoPdf(d.ArquivoPDF()).contains(QStringLiteral("FL. %1/%1").arg(paginas)));
    EXPECT_EQ(palavrasForaDaArea(d.ArquivoPDF(), 8, 8, 6, 5.1), QStringList());
    EXPECT_TRUE(barras(d.ArquivoPDF()).split(u'\n').contains(chave(*n)));
}

}  // namespace

namespace {

TEST(DANFeRetrato, MarcaDaguaAtrasDosItens)
{
    QTemporaryDir dir;
    const QString arq = marcaDagua(dir);
    ASSERT_FALSE(arq.isEmpty());
    auto n = comItens(60);
    RIDOzNFeDANFeRL d;
    d.MarcadAgua = arq;
    const Documento doc = modelo(*n, d);
    ASSERT_GE(doc.quantidadePaginas(), 2);
    const Primitiva* m1 = doc.paginas[0].item(QStringLiteral("rliMarcaDagua"));
    ASSERT_TRUE(m1);
    // The picture has one item name on the first page and another on the second, and neither page
    // may carry the other's.
    EXPECT_FALSE(doc.paginas[0].item(QStringLiteral("rliMarcaDagua2")));
    const Primitiva* m2 = doc.paginas[1].item(QStringLiteral("rliMarcaDagua2"));
    ASSERT_TRUE(m2);
    EXPECT_FALSE(doc.paginas[1].item(QStringLiteral("rliMarcaDagua")));
    const Primitiva* cab = doc.paginas[0].item(QStringLiteral("cabItens_q"));
    const Primitiva* adic = doc.paginas[0].item(QStringLiteral("infCompl_q"));
    ASSERT_TRUE(cab && adic);
    // On the first page the picture is centred between the top of the items' heading and the top
    // of the complementary box, within 30 units. On the second it sits at a fixed 300 below the
    // top of the body.
    EXPECT_NEAR(m1->ret.center().y(), (cab->ret.top() + adic->ret.top()) / 2, 30);
    EXPECT_NEAR(m2->ret.top() - doc.paginas[1].regiao.top(), 300, 1);
    // A picture file that does not exist is no error: the sheet is laid out without the watermark.
    d.MarcadAgua = dir.filePath(QStringLiteral("nao-existe.png"));
    EXPECT_FALSE(modelo(*n, d).paginas[0].item(QStringLiteral("rliMarcaDagua")));
}

}  // namespace

namespace {

TEST(DANFeRetrato, LinhasAlternadasEInfAdSeparada)
{
    auto n = comItens(4);
    n->Det.Items(1)->infAdProd = QStringLiteral("lote A;validade B");
    RIDOzNFeDANFeRL d;
    d.AlternaCoresProdutos = true;
    d.ExibeInforAdicProduto = infSeparadamente;
    // The page is copied on purpose. modelo returns a temporary document, and a reference to its
    // first page would dangle after this line.
    const PaginaModelo pg = modelo(*n, d).paginas[0];
    int sombras = 0;
    for (const Primitiva& p : pg.itens)
        if (p.item == QLatin1String("rlbItensSombra") && p.fundo.isValid()) ++sombras;
    EXPECT_EQ(sombras, 2);  // the second and the fourth line
    EXPECT_EQ(pg.bandas.count(QStringLiteral("RLBandInfAd")), 1);
    const QStringList inf = pg.textosDaBanda(QStringLiteral("RLBandInfAd"));
    // Order counts as well as content here. The extra parentheses keep the commas inside the
    // braces from being read as further macro arguments.
    EXPECT_EQ(inf, (QStringList{QStringLiteral("lote A"), QStringLiteral("validade B")}));
    // The text belongs to the second of four items, so exactly two item bands must come right
    // before it. Were it placed after the whole list, this slice could look the same, but the item
    // index ties it to the second row only when read with the bands that follow.
    const int i = int(pg.bandas.indexOf(QStringLiteral("RLBandInfAd")));
    EXPECT_EQ(pg.bandas.mid(i - 2, 2), (QStringList{QStringLiteral("rlbItens"), QStringLiteral("rlbItens")}));
}

}  // namespace

namespace {

// Gives the height of the stub's box, or -1 when the box is missing or belongs to another band.
// The -1 makes the caller's comparison fail without reading through a null pointer.
double r_altura(const Documento& doc, const QString& banda)
{
    const Primitiva* q = doc.paginas[0].item(QStringLiteral("canhoto_q"));
    return q && q->banda == banda ? q->ret.height() : -1;
}

TEST(DANFeRetrato, PosicaoELayoutDoCanhoto)
{
    auto n = comItens(40);
    RIDOzNFeDANFeRL d;
    d.PosCanhotoLayout = prlBarra;
    Documento doc = modelo(*n, d);
    EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlbReciboHeaderBarra")));
    EXPECT_TRUE(doc.paginas[0].item(QStringLiteral("canhoto_barras")));
    EXPECT_DOUBLE_EQ(r_altura(doc, QStringLiteral("rlbReciboHeaderBarra")), 85);  // with the summary line
    d.PosCanhotoLayout = prlPadrao;
    d.PosCanhoto = prRodape;
    doc = modelo(*n, d);
    ASSERT_GE(doc.quantidadePaginas(), 2);
    const QStringList b1 = doc.paginas[0].bandas;
    // bandas follows the order of printing, so a higher index means lower on the sheet. A stub
    // that was not printed gives -1 and fails the check too.
    EXPECT_GT(b1.indexOf(QStringLiteral("rlbReciboHeader")), b1.indexOf(QStringLiteral("rlbDadosAdicionais")));
    EXPECT_GT(b1.indexOf(QStringLiteral("rlbDivisaoRecibo")), b1.indexOf(QStringLiteral("rlbDadosAdicionais")));
    EXPECT_FALSE(doc.paginas[1].bandas.contains(QStringLiteral("rlbReciboHeader")));
    // the stub's summary line
    d.PosCanhoto = prCabecalho;
    // A text of the caller's own must appear in the stub's band as a whole text, not merely as a
    // part of a longer line.
    d.TextoResumoCanhoto = QStringLiteral("RESUMO PROPRIO");
    EXPECT_TRUE(modelo(*n, d).paginas[0].textosDaBanda(QStringLiteral("rlbReciboHeader")).contains(QStringLiteral("RESUMO PROPRIO")));
}

}  // namespace

namespace {

TEST(DANFeRetrato, PagamentosEVolumes)
{
    auto n = documento(QStringLiteral("nfe-st-difal"));
    n->pag.Clear();
    for (int i = 1; i <= 17; ++i) {
        TpagCollectionItem* p = n->pag.New();
        p->tPag = fpDinheiro;
        p->vPag = Currency::fromInt(100 + i);
    }
    RIDOzNFeDANFeRL d;
    // A new component prints no payment box even though the note has seventeen payments; it has to
    // be asked for with ExibeCampoDePagamento.
    EXPECT_FALSE(modelo(*n, d).paginas[0].bandas.contains(QStringLiteral("rlbPagamento")));
    d.ExibeCampoDePagamento = eipQuadro;
    Documento doc = modelo(*n, d);
    const QStringList t = doc.paginas[0].textosDaBanda(QStringLiteral("rlbPagamento"));
    EXPECT_TRUE(t.contains(QStringLiteral("117,00")));  // the 17th payment, beyond the 16 places of old
    // Seventeen payments at four to a row take five rows, 27 + 13 * 4 = 79.
    EXPECT_DOUBLE_EQ(doc.paginas[0].item(QStringLiteral("rlbPagamento_q"))->ret.height(), AlturaQuadroLinhas(17, 4));
    // Measures the box with a single volume and leaves that volume in the note. The one added next
    // is therefore the second, and the difference of 14 is the cost of one more row.
    const double alturaUm = [&] {
        n->Transp.Vol.Clear();
        n->Transp.Vol.New()->qVol = 1;
        return modelo(*n, d).paginas[0].item(QStringLiteral("rllVol_q0"))->ret.height();
    }();
    TVolCollectionItem* v2 = n->Transp.Vol.New();
    v2->qVol = 2;
    v2->esp = QStringLiteral("PALETE");
    v2->pesoB = Currency::fromInt(12);
    doc = modelo(*n, d);
    EXPECT_DOUBLE_EQ(doc.paginas[0].item(QStringLiteral("rllVol_q0"))->ret.height(), alturaUm + 14);
    const QStringList tr = doc.paginas[0].textosDaBanda(QStringLiteral("rlbTransp"));
    EXPECT_TRUE(tr.contains(QStringLiteral("PALETE")));
    EXPECT_TRUE(tr.contains(QStringLiteral("12,000")));
}

}  // namespace

namespace {

TEST(DANFeRetrato, DadosAdicionaisQueCrescem)
{
    auto n = documento(QStringLiteral("nfe-st-difal"));
    QString medio, enorme;
    for (int i = 0; i < 150; ++i) medio += QStringLiteral("palavra%1 ").arg(i);
    for (int i = 0; i < 4000; ++i) enorme += QStringLiteral("termo%1 ").arg(i);
    RIDOzNFeDANFeRL d;
    // With this option the complementary box grows instead of passing its overflow on, which is
    // why 150 words stay on one page in a box taller than 120.
    d.ExpandirDadosAdicionaisAuto = true;
    n->InfAdic.infCpl = medio;
    Documento doc = modelo(*n, d);
    EXPECT_EQ(doc.quantidadePaginas(), 1);
    EXPECT_GT(doc.paginas[0].item(QStringLiteral("infCompl_q"))->ret.height(), 120);
    EXPECT_TRUE(tudo(doc).contains(QStringLiteral("palavra149")));
    // a text no page holds: the box stops at half the page and the rest continues after the items
    n->InfAdic.infCpl = enorme;
    doc = modelo(*n, d);
    EXPECT_GE(doc.quantidadePaginas(), 2);
    // The last of the 4000 words must be printed somewhere, so limiting the height of the box
    // moves text to the next pages and loses none at the end.
    EXPECT_TRUE(tudo(doc).contains(QStringLiteral("termo3999")));
}

}  // namespace

// Every key is printed whole, in portrait and landscape: the note's own and the documents it
// refers to in the additional data, read back from the PDF's text with their 44 digits on one line.
TEST(DANFeRetrato, ChavesImpressasInteiras)
{
    QTemporaryDir dir;
    auto n = documento(nfefix::fixtures().front().nome);
    QStringList chaves{chave(*n)};
    for (const char* k : {"35241212345678000195550010000012341000012345", "35241298765432000198650010000567891000056789",
                          "35241212345678000195570010000001231000001230"}) {
        TNFrefCollectionItem* r = n->Ide.NFref.New();
        // In a 44-digit key the state takes 2 digits, year and month 4 and the CNPJ 14, so the
        // model stands at positions 20 and 21 counted from 0. Model 57 is a CT-e and goes to
        // refCTe; the keys with 55 and 65 go to refNFe.
        if (QByteArray(k).mid(20, 2) == "57") r->refCTe = QLatin1String(k);
        else r->refNFe = QLatin1String(k);
        chaves << QLatin1String(k);
    }
    for (TpcnTipoImpressao tipo : {tiRetrato, tiPaisagem}) {
        RIDOzNFeDANFeRL d;
        d.SetTipoDANFE(tipo);
        d.ExibeDadosDocReferenciados = true;
        d.SetPathPDF(dir.path());
        d.ImprimirDANFEPDF(n.get());
        const QString t = textoPdf(d.ArquivoPDF());
        QStringList linhas;
        // Plain and no-break spaces are removed so that a key printed in groups reads as 44 digits
        // in a row. The line breaks are put back by the join, so a key wrapped over two lines is
        // not found and the check fails.
        for (QString l : t.split(u'\n')) linhas << l.remove(u' ').remove(QChar(0x00A0));
        const QString semEspacos = linhas.join(u'\n');
        for (const QString& k : chaves) EXPECT_TRUE(semEspacos.contains(k)) << int(tipo) << " " << k.toStdString() << "\n" << t.toStdString();
    }
}
