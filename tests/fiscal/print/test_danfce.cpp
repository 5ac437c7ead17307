// The NFC-e receipt: its sections by case (copy line, payable total, change, consumer, contingency,
// homologation, summary), the item modes, the roll width, the QR code read back by the barcode reader, the file
// names, and the cancellation receipt.
#include "apoio_danfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/xml/pcnnfew.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/print/nfce/danfcefortes.h"
#include "platform/report/pintor.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>

using namespace apoiodanfe;
using namespace report;
using nfefix::C;

namespace {

// Builds NFC-e receipts from fixture documents and checks them at two levels: the laid-out model,
// by its texts and bands, and the finished PDF, by its text, page size and barcode. Recibo ties a
// document to the print component; a test alters either of them and then renders again to see the
// effect. The time zone test also changes TZ for the whole process and has to put it back.
// Expected strings are in Brazilian format, with a decimal comma and day first.
QString chaveDaNfce(const TNFe& n) { return danfe::digitos(n.infNFe.ID); }

// doc owns the document, while nfe.notas is handed its plain pointer, so tests may edit the
// document through doc and the component sees the change. The list has to be filled before
// AtribuirNFe(nullptr), which takes the note from the object given to SetVIRaNFe.
struct Recibo {
    NFeTeste nfe;
    RIDOzNFeDANFCeFortes c;
    std::unique_ptr<TNFe> doc;
    explicit Recibo(const QString& fx = QStringLiteral("nfce-consumidor")) : doc(documento(fx))
    {
        c.SetVIRaNFe(&nfe);
        nfe.notas.push_back(doc.get());
        c.AtribuirNFe(nullptr);
    }
    // Mounts the layout afresh on each call, so fields changed between two calls show up in the
    // second.
    Documento venda(bool resumido = false) { return gerar(*c.MontarVenda(resumido)); }
    // Joins the texts with single spaces, which is why some checks search for words with a space
    // in front or on both sides.
    QString textos(bool resumido = false) { return venda(resumido).textos().join(u' '); }
};

TEST(DANFCe, Secoes)
{
    {
        Recibo r;
        r.doc->procNFe.nProt.clear();
        r.c.ViaConsumidor = true;
        EXPECT_TRUE(r.textos().contains(QStringLiteral(" Via Consumidor")));
        // ViaConsumidor is still true here; having a protocol is enough to drop the copy line.
        autorizar(*r.doc);
        const QString t = r.textos();
        EXPECT_FALSE(t.contains(QStringLiteral(" Via ")));
        EXPECT_TRUE(t.contains(QStringLiteral("Protocolo de Autorização: 135260000012345")));
        EXPECT_TRUE(t.contains(QStringLiteral("Data de Autorização 15/01/2026 10:31:05")));
        EXPECT_TRUE(t.contains(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO")));
        EXPECT_TRUE(t.contains(FormatarChaveAcesso(chaveDaNfce(*r.doc))));
    }
    {
        Recibo r;
        r.doc->procNFe.cStat = 0;
        r.doc->Ide.tpEmis = teNormal;
        EXPECT_TRUE(r.textos().contains(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ")));
    }
    // payable total: only with discount, freight, insurance or other amounts
    {
        Recibo r;
        TICMSTot& t = r.doc->Total.ICMSTot;
        t.vDesc = t.vFrete = t.vSeg = t.vOutro = Currency();
        EXPECT_FALSE(r.textos().contains(QStringLiteral("VALOR A PAGAR R$")));
        // A discount alone brings in both the discount line and the payable total.
        t.vDesc = C("1");
        EXPECT_TRUE(r.textos().contains(QStringLiteral("VALOR A PAGAR R$")));
        EXPECT_TRUE(r.textos().contains(QStringLiteral("Descontos R$")));
        // change: the document's, else the component's
        r.doc->pag.vTroco = Currency();
        r.c.vTroco = C("5");
        EXPECT_TRUE(r.textos().contains(QStringLiteral("Troco R$")));
        EXPECT_TRUE(r.textos().contains(QStringLiteral("5,00")));
        // With the document's change and the component's both zero, the line disappears.
        r.c.vTroco = Currency();
        EXPECT_FALSE(r.textos().contains(QStringLiteral("Troco R$")));
    }
    // consumer by CPF, CNPJ, foreign id, none
    const std::tuple<const char*, const char*, const char*> consumidores[] = {
        {"12345678909", "", "CONSUMIDOR CPF: 123.456.789-09"},
        {"98765432000198", "", "CONSUMIDOR CNPJ: 98.765.432/0001-98"},
        {"12345678909", "X123", "CONSUMIDOR Id. Estrangeiro: X123"},
        {"", "", "CONSUMIDOR NÃO IDENTIFICADO"}};
    for (auto [doc, est, esperado] : consumidores) {
        Recibo r;
        r.doc->Dest.CNPJCPF = QString::fromLatin1(doc);
        r.doc->Dest.idEstrangeiro = QString::fromLatin1(est);
        EXPECT_TRUE(r.textos().contains(QString::fromUtf8(esperado))) << esperado;
    }
    // summary: no items, totals and payments still
    {
        Recibo r;
        const QString t = r.textos(true);
        EXPECT_FALSE(t.contains(r.doc->Det.Items(0)->Prod.xProd));
        EXPECT_TRUE(t.contains(QStringLiteral("QTD. TOTAL DE ITENS")));
        EXPECT_TRUE(t.contains(QStringLiteral("FORMA DE PAGAMENTO")));
        // The same receipt in full does show the product, so its absence above is due to the
        // summary mode.
        EXPECT_TRUE(r.textos().contains(r.doc->Det.Items(0)->Prod.xProd));
    }
    // tax approximation
    {
        Recibo r;
        r.c.ImprimeTributos = trbSeparadamente;
        r.doc->Total.ICMSTot.vTotTrib = C("12.34");
        EXPECT_TRUE(r.textos().contains(QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 12,34")));
        // A federal share switches to the split line, whose total is the sum of the shares, 1,00 +
        // 0,00 + 0,00, and no longer the document's 12,34.
        r.c.vTribFed = C("1");
        EXPECT_TRUE(r.textos().contains(QStringLiteral("Total R$ 1,00 Federal R$ 1,00 Estadual R$ 0,00 Municipal R$ 0,00")));
    }
    // contingency
    {
        Recibo r(QStringLiteral("nfce-simples-contingencia"));
        // Without a protocol, a contingency receipt must also say that the authorisation is
        // pending.
        r.doc->procNFe.nProt.clear();
        EXPECT_TRUE(r.textos().contains(QStringLiteral("EMITIDA EM CONTINGÊNCIA")));
        EXPECT_TRUE(r.textos().contains(QStringLiteral("Pendente de Autorização")));
    }
}

TEST(DANFCe, ModosDeItemEAjustes)
{
    Recibo r;
    TProd& p = r.doc->Det.Items(0)->Prod;
    // Discount and freight are set, insurance and other amounts are zero, so freight is the last
    // adjustment and the one that carries the net value.
    p.vDesc = C("1");
    p.vFrete = C("2");
    p.vSeg = p.vOutro = Currency();
    p.xProd = QStringLiteral("DESCRICAO MUITO LONGA DE UM PRODUTO QUE NAO CABE NUMA LINHA DE BOBINA DE OITENTA MILIMETROS");
    const Documento doc = r.venda();
    // A reference is fine because doc outlives it; the page taken further down is copied, since
    // its document is a temporary.
    const PaginaModelo& pg = doc.paginas[0];
    EXPECT_EQ(pg.bandas.count(QStringLiteral("rlbDescItem")), 1);
    EXPECT_EQ(pg.bandas.count(QStringLiteral("rlbFreteItem")), 1);
    // the discount line without "Valor Líquido" (freight follows), the freight line with it
    EXPECT_EQ(pg.textosDaBanda(QStringLiteral("rlbDescItem")).count(QStringLiteral("Valor Líquido")), 0);
    EXPECT_EQ(pg.textosDaBanda(QStringLiteral("rlbFreteItem")).count(QStringLiteral("Valor Líquido")), 1);
    r.c.SetImprimeEmUmaLinha(true);
    const PaginaModelo um = r.venda().paginas[0];
    const QStringList l = um.textosDaBanda(QStringLiteral("rlbDetItem"));
    ASSERT_FALSE(l.isEmpty());
    EXPECT_FALSE(um.bandas.contains(QStringLiteral("rlbDetItem2")));
    const Primitiva* linha = um.item(QStringLiteral("mLinhaItem"));
    ASSERT_TRUE(linha);
    EXPECT_EQ(um.textosDaBanda(QStringLiteral("rlbDetItem")).size(), r.doc->Det.Count());  // one line each, cut
    // The one-line mode was switched on above and isn't reset here, so this setter has to prevail
    // by itself.
    r.c.SetImprimeEmDuasLinhas(true);
    EXPECT_TRUE(r.venda().paginas[0].bandas.contains(QStringLiteral("rlbDetItem2")));
}

TEST(DANFCe, BobinaQRCodeEArquivos)
{
    QTemporaryDir dir;
    for (bool comQR : {true, false}) {
        Recibo r;
        autorizar(*r.doc);
        // Without a stored QR text, the barcode must hold what the component's TextoQRCode()
        // returns.
        if (!comQR) r.doc->infNFeSupl.qrCode.clear();
        else r.doc->infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chaveDaNfce(*r.doc)
                                         + QStringLiteral("|2|2|1|ABCDEF0123456789ABCDEF0123456789ABCDEF01");
        r.c.SetPathPDF(dir.path());
        r.c.ImprimirDANFEPDF();
        const QString arq = dir.filePath(chaveDaNfce(*r.doc) + QStringLiteral("-nfe.pdf"));
        EXPECT_EQ(r.c.ArquivoPDF(), arq);
        const QString tam = infoPdf(arq, QStringLiteral("Page size"));
        // 80 mm is 80 / 25.4 x 72 = 226.77 points; the three prefixes allow for rounding of the
        // page width.
        EXPECT_TRUE(tam.startsWith(QStringLiteral("226.77")) || tam.startsWith(QStringLiteral("226.8")) || tam.startsWith(QStringLiteral("227")))
            << tam.toStdString();
        EXPECT_EQ(paginasPdf(arq), 1);
        EXPECT_EQ(palavrasForaDaArea(arq, 8, 8, 6, 5.1), QStringList());
        const QString esperado = comQR ? r.doc->infNFeSupl.qrCode : r.c.TextoQRCode();
        EXPECT_FALSE(esperado.isEmpty());
        EXPECT_EQ(barras(arq).trimmed(), esperado);
        const QString t = textoPdf(arq);
        // Only the first 20 characters are sought, so a name broken further along still matches.
        for (const TDetCollectionItem* it : r.doc->Det) EXPECT_TRUE(t.contains(it->Prod.xProd.left(20))) << it->Prod.xProd.toStdString();
    }
    Recibo r;
    // The widths agree with 96 units to the inch: 340 / 96 x 25.4 = 89.96, given as 90, and 302
    // gives 79.9, given as 80.
    r.c.LarguraBobina = 340;  // 90 mm
    EXPECT_EQ(r.c.LarguraPapelMm(), 90);
    r.c.LarguraBobina = 302;
    EXPECT_EQ(r.c.LarguraPapelMm(), 80);
    // the cancellation receipt is named after the key, "-cancelado" and "-nfe"
    r.c.SetPathPDF(dir.path());
    r.c.NFeCancelada = true;
    r.c.ImprimirEVENTOPDF();
    EXPECT_EQ(r.c.ArquivoPDF(), dir.filePath(chaveDaNfce(*r.doc) + QStringLiteral("-cancelado-nfe.pdf")));
    const QString t = textoPdf(r.c.ArquivoPDF());
    EXPECT_TRUE(t.contains(QStringLiteral("DOCUMENTO CANCELADO")));
    EXPECT_TRUE(t.contains(QStringLiteral("NFC-e CANCELADA")));
    QBuffer buf;
    // The buffer is passed unopened and must end up holding a PDF, recognised by its header.
    r.c.ImprimirDANFEPDF(&buf);
    EXPECT_TRUE(buf.data().startsWith("%PDF"));
    // No SetVIRaNFe was called, so there is no note to take and the call must throw.
    RIDOzNFeDANFCeFortes sem;
    EXPECT_THROW(sem.AtribuirNFe(nullptr), Exception);
}

// The receipt shows the emission and the authorisation in one zone: the emission as the station wrote it
// (the emitter state's zone, whatever the machine's), the authority's stamp (its own offset) moved onto
// the emission's. One moment: emitted 2026-12-17 02:33:00 UTC, authorised five seconds later.
TEST(DANFCe, EmissaoEAutorizacaoNoMesmoFuso)
{
    // Saves TZ on construction and restores it on every way out, including an ASSERT that returns
    // early. tinha tells an unset variable from an empty one, and tzset makes the C library read
    // the restored value.
    struct Restaura {
        QByteArray tz = qgetenv("TZ");
        bool tinha = qEnvironmentVariableIsSet("TZ");
        ~Restaura()
        {
            if (tinha) qputenv("TZ", tz); else qunsetenv("TZ");
            tzset();
        }
    } restaura;
    const QDateTime emitido(QDate(2026, 12, 17), QTime(2, 33, 0), Qt::UTC);
    // Hides nfefix::C inside this test.
    struct C { const char *tz, *emissao, *autorizacao, *dhEmi; };
    // Only the machine's zone differs between rows; the expected texts are the same, as 02:33 UTC
    // on the 17th is 23:33 on the 16th at -03:00.
    const C casos[] = {
        {"UTC", "16/12/2026 23:33:00", "16/12/2026 23:33:05", "2026-12-16T23:33:00-03:00"},
        {"America/Sao_Paulo", "16/12/2026 23:33:00", "16/12/2026 23:33:05", "2026-12-16T23:33:00-03:00"},
        {"Asia/Tokyo", "16/12/2026 23:33:00", "16/12/2026 23:33:05", "2026-12-16T23:33:00-03:00"},
    };
    for (const C &c : casos) {
        SCOPED_TRACE(c.tz);
        qputenv("TZ", c.tz);
        // Needed after each change of TZ, before any local time is worked out.
        tzset();
        Recibo r;
        // The station's clock reading of the same moment: under Asia/Tokyo it is 11:33 on the
        // 17th, which must still be written as 23:33-03:00 on the 16th.
        r.doc->Ide.dEmi = TDateTime::fromQDateTime(emitido.toLocalTime());
        autorizar(*r.doc);
        TLeitor resposta;
        // The stamp goes through the reader, so its -03:00 offset is handled by the parsing code
        // and not set by hand.
        resposta.SetGrupo(QStringLiteral("<infProt><dhRecbto>2026-12-16T23:33:05-03:00</dhRecbto></infProt>"));
        r.doc->procNFe.dhRecbto = resposta.rCampo(tcDatHor, QStringLiteral("dhRecbto")).value<TDateTime>();
        // written as the station writes it, read back as the print reads the stored envelope
        TNFeW w(r.doc.get());
        nfefix::configurar(w);
        // Set after configurar, so this is the mode in force when the XML is generated.
        w.TimeZoneConf().SetModoDeteccao(tzSistema);
        w.GerarXml();
        const QString xml = w.Gerador().ArquivoFormatoXML();
        EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>") + QLatin1String(c.dhEmi) + QStringLiteral("</dhEmi>")))
            << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<dhRecbto>2026-12-16T23:33:05-03:00</dhRecbto>")));
        // Reloads the document the component already points to, so the receipt shows the dates
        // parsed from the XML and not the ones assigned above.
        ASSERT_TRUE(r.doc->SetXMLString(xml));
        const QString t = r.textos();
        EXPECT_TRUE(t.contains(QLatin1String(c.emissao))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Data de Autorização ") + QLatin1String(c.autorizacao))) << t.toStdString();
    }
}

}  // namespace
