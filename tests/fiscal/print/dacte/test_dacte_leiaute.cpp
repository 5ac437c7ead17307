// The A4 and A5 DACTE read back: the key and QR codes, the page sizes, the documents list across
// pages, the protocol box and marks by status, emission and environment, quantities, taxes by CST
// and version, and the value components.
#include "apoio_dacte.h"

#include "../apoio_danfe.h"
#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/print/dacte/dactelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodacte;
using cte::TCTe;

namespace {

// Each test builds a CT-e in memory with conhecimento() or comChavesNFe(), changes the fields it
// cares about, and lays it out through a RIDOzCTeDACTeRL whose options must be set before the
// layout call. Results are checked at two depths: on the report or the paged report::Documento, by
// band and item name, and on a real PDF read back by the apoiodanfe helpers. gravarDACTe links the
// two: it writes the document to a PDF and returns the path, which is good only while the caller's
// QTemporaryDir lives. Names must differ within one directory, or a later document overwrites an
// earlier one.
QString gravarDACTe(const QTemporaryDir& dir, const QString& nome, const report::Documento& doc)
{
    const QString f = dir.path() + u'/' + nome + QStringLiteral(".pdf");
    QFile arq(f);
    arq.open(QIODevice::WriteOnly);
    arq.write(report::pdfEmBytes(doc));
    // QFile buffers its writes, so the file is closed before an outside program or a helper opens
    // it by path.
    arq.close();
    // With QVR_CAPTURAS set, a 60 dpi PNG and a copy of the PDF also go to that folder, where they
    // outlive the temporary directory. Unset, the test leaves nothing there.
    if (qEnvironmentVariableIsSet("QVR_CAPTURAS")) {
        const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
        apoiodanfe::rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), f, pasta + QStringLiteral("/dacte-") + nome});
        QFile::copy(f, pasta + QStringLiteral("/dacte-") + nome + QStringLiteral(".pdf"));
    }
    return f;
}

TEST(DACTeLeiaute, CodigosPaginaEQRLidosDoPDF)
{
    QTemporaryDir dir;
    RIDOzCTeDACTeRL d;
    // The fixture name serves three times: to load the document, to name its PDF and to identify
    // the failing case. Its "cteos" prefix also picks the title expected further down.
    for (const QString& nome : {QStringLiteral("cte-rodoviario"), QStringLiteral("cte-aereo"), QStringLiteral("cte-aquaviario"),
                                QStringLiteral("cte-ferroviario"), QStringLiteral("cte-dutoviario"), QStringLiteral("cte-multimodal"),
                                QStringLiteral("cteos-passageiros"), QStringLiteral("cteos-valores"), QStringLiteral("cte-substituto"),
                                QStringLiteral("cte-complemento"), QStringLiteral("cte-autorizado"), QStringLiteral("gtve-contingencia"),
                                QStringLiteral("cte300-anulacao"), QStringLiteral("cte300-complemento")}) {
        auto c = conhecimento(nome);
        // The protocol caption checked at the end of the loop depends on this: a normal emission
        // with no status is captioned "N. PROTOCOLO" instead.
        autorizarCTe(*c);
        // The QR text is rebuilt from the document's own key, so both codes of a page can be
        // compared with known values whatever the fixture held.
        c->infCTeSupl.qrCodCTe = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=") + danfe::digitos(c->infCTe.Id)
            + QStringLiteral("&tpAmb=2");
        const QString f = gravarDACTe(dir, nome, paginasDACTe(*c, d));
        const QString codigos = apoiodanfe::barras(f);
        // The decoded codes come one to a line and are compared as whole lines. The QR text
        // contains the key too, so a plain substring search would pass even with the key barcode
        // missing.
        EXPECT_TRUE(codigos.split(u'\n').contains(danfe::digitos(c->infCTe.Id))) << nome.toStdString() << codigos.toStdString();
        EXPECT_TRUE(codigos.split(u'\n').contains(c->infCTeSupl.qrCodCTe)) << nome.toStdString();
        // A4 in PDF points: 210 mm / 25.4 x 72 is about 595, and 297 mm gives about 842.
        EXPECT_TRUE(apoiodanfe::infoPdf(f, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842"))) << nome.toStdString();
        EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty()) << nome.toStdString();
        const QString texto = apoiodanfe::textoPdf(f);
        EXPECT_TRUE(texto.contains(nome.startsWith(QStringLiteral("cteos")) ? QStringLiteral("DACTE OS") : QStringLiteral("DACTE"))) << nome.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"))) << nome.toStdString();
    }
}

TEST(DACTeLeiaute, QRSemBOMEmUTF8)
{
    QTemporaryDir dir;
    RIDOzCTeDACTeRL d;
    auto c = conhecimento();
    autorizarCTe(*c);
    // The two leading blanks are part of the test: the decoded text is compared with the untrimmed
    // field, so a layout that trimmed it would fail.
    c->infCTeSupl.qrCodCTe = QStringLiteral("  https://exemplo.gov.br/cte/qrCode?chCTe=") + danfe::digitos(c->infCTe.Id) + QStringLiteral("&tpAmb=1");
    // MontarRelatorio stops before paging, so the QR item can be examined as configured.
    // report::gerar then turns the same report into the pages that are written to the PDF.
    auto r = d.MontarRelatorio(*c);
    const report::Item* qr = r->banda(QStringLiteral("rlb_05_Cabecalho"))->item(QStringLiteral("imgQRCode"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->codificacao, QStringLiteral("UTF-8"));
    const QString f = gravarDACTe(dir, QStringLiteral("qr-utf8"), report::gerar(*r));
    // read byte for byte: the text as the document holds it, nothing before it
    const QStringList lidos = apoiodanfe::barras(f).split(u'\n');
    EXPECT_TRUE(lidos.contains(c->infCTeSupl.qrCodCTe)) << lidos.join(u' ').toStdString();
    // without a QR code the key barcode takes its place
    c->infCTeSupl.qrCodCTe = QStringLiteral("   ");
    auto semQR = d.MontarRelatorio(*c);
    EXPECT_EQ(semQR->banda(QStringLiteral("rlb_05_Cabecalho"))->item(QStringLiteral("imgQRCode")), nullptr);
}

// Checks how the documents list flows. Documents go two to a row, and the rows that do not fit on
// page 1 continue on later pages, which have more room because the other bands of page 1 are not
// repeated.
TEST(DACTeLeiaute, DocumentosPorPagina)
{
    struct Caso {
        int chaves;
        bool lotacao;
        // Rows expected on each page, so its size is also the expected page count. For 25 keys
        // there are 13 rows, 10 + 3; for 150 there are 75, which is 10 + 59 + 6.
        std::vector<int> linhas;
    };
    RIDOzCTeDACTeRL d;
    for (const Caso& k : std::vector<Caso>{{5, false, {3}}, {20, false, {10}}, {25, false, {10, 3}}, {150, false, {10, 59, 6}}, {150, true, {10, 59, 6}}}) {
        auto c = comChavesNFe(k.chaves);
        if (k.lotacao) {
            // layout 2.00 full-load road CT-e: the full-load band on page 1
            c->infCTe.versao = 2.00;
            c->infCTeNorm.rodo.lota = ltSim;
            c->infCTeNorm.rodo.veic.New()->placa = QStringLiteral("ABC1234");
        }
        const report::Documento doc = paginasDACTe(*c, d);
        // Fatal on purpose: the loop below indexes the pages by the expected count, and would run
        // past the end if fewer had been produced.
        ASSERT_EQ(doc.quantidadePaginas(), int(k.linhas.size())) << k.chaves << " " << doc.ordemDasBandas(0).join(u',').toStdString() << " | "
                                                                  << doc.ordemDasBandas(1).join(u',').toStdString();
        for (size_t p = 0; p < k.linhas.size(); ++p) {
            EXPECT_EQ(linhasDocumentos(doc, int(p)), k.linhas[p]) << k.chaves << " página " << p + 1;
            EXPECT_TRUE(doc.paginas[p].bandas.contains(QStringLiteral("rlb_05_Cabecalho"))) << p;
            // On A4 the page number is printed without padding, such as "2/3"; the A5 pads it to
            // two digits, "01/02".
            EXPECT_TRUE(doc.paginas[p].textos().contains(QStringLiteral("%1/%2").arg(p + 1).arg(k.linhas.size())));
        }
        if (k.lotacao) {
            EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_20_ModalRodoviarioLotacao")));
        }
        // the rest of page 1 prints on page 1 only
        EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_16_DadosExcEmitente")));
        if (doc.quantidadePaginas() > 1) {
            EXPECT_FALSE(doc.paginas[1].bandas.contains(QStringLiteral("rlb_16_DadosExcEmitente")));
        }
    }
    // five documents: the third row has an empty right half
    auto c = comChavesNFe(5);
    // The list is also checked without any layout: each row carries a left document in the fields
    // ending in 1 and a right one in those ending in 2.
    const dacte::ListaDocumentos l = dacte::MontarListaDocumentos(*c);
    ASSERT_EQ(l.linhas.size(), 3);
    EXPECT_TRUE(l.linhas[2].tipo2.isEmpty());
    // The document number is read out of the key: after state (2), year and month (4), CNPJ (14),
    // model (2) and series (3) come the 9 digits of the number, hence mid(25, 9). In the key
    // 35241212345678000195650010000012341000012345 that is 000001234.
    EXPECT_EQ(l.linhas[0].tipo1, QStringLiteral("NF-E ") + danfe::digitos(c->infCTeNorm.infDoc.infNFe.Items(0)->chave).mid(25, 9));
    // The key is shown in groups of four digits, so its 44 digits split at the blanks into 11
    // parts.
    EXPECT_EQ(l.linhas[0].cnpjcpf1.split(u' ').size(), 11);
    EXPECT_EQ(l.rotulo1, QStringLiteral("CHAVE DO DF-e"));
}

// Nine keys make five rows, and a sheet of the A5 holds four, so the fifth row must go to a second
// sheet. The same renderer object then lays out a CT-e OS, with tpA5 still set.
TEST(DACTeLeiaute, A5PaisagemQuatroLinhasPorFolha)
{
    QTemporaryDir dir;
    RIDOzCTeDACTeRL d;
    d.TamanhoPapel = tpA5;
    auto c = comChavesNFe(9);
    autorizarCTe(*c);
    const report::Documento doc = paginasDACTe(*c, d);
    ASSERT_EQ(doc.quantidadePaginas(), 2);
    EXPECT_EQ(linhasDocumentos(doc, 0), 4);
    EXPECT_EQ(linhasDocumentos(doc, 1), 1);
    EXPECT_TRUE(doc.paginas[0].textos().contains(QStringLiteral("01/02")));
    EXPECT_TRUE(doc.paginas[1].textos().contains(QStringLiteral("02/02")));
    const QString f = gravarDACTe(dir, QStringLiteral("a5"), doc);
    // Landscape A5 in PDF points: 210 mm is about 595 and 148 mm about 420.
    EXPECT_TRUE(apoiodanfe::infoPdf(f, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 420"))) << apoiodanfe::infoPdf(f, QStringLiteral("Page size")).toStdString();
    EXPECT_TRUE(apoiodanfe::barras(f).split(u'\n').contains(danfe::digitos(c->infCTe.Id)));
    EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty());
    // a CT-e OS keeps its full layout on A5 paper
    auto os = conhecimento(QStringLiteral("cteos-valores"));
    EXPECT_EQ(paginasDACTe(*os, d).paginas[0].tamanhoMm.height(), 297);
}

TEST(DACTeLeiaute, ProtocoloEMarcasPorStatusEmissaoEAmbiente)
{
    // One situation and what it must print. A cStat of 0 stands for a document with no answer from
    // the authority, and an empty marca or marcaA5 means that no mark is expected.
    struct Caso {
        TpcnTipoEmissao emis;
        TpcnTipoAmbiente amb;
        int cStat;
        bool cancelada;
        QString rotulo;
        bool contingencia;
        QString marca;
        QString marcaA5;  // the A5's own marks, across its observations band
    };
    const QString naoEnviado5 = QStringLiteral("CT-E NÃO ENVIADO PARA SEFAZ");
    const QString homologacao5 = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    // The rows fix which condition wins. The Cancelada option marks a document even at status 100.
    // A rejection prints the authority's own reason. FS-DA shows contingency data only until it is
    // authorised, while DPEC shows it even at status 100. The SVC emissions behave like a normal
    // one. In homologation the A4 mark tells sent from unsent, but the A5 prints the same mark for
    // both.
    const QList<Caso> casos = {
        {teNormal, taProducao, 100, false, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), false, {}, {}},
        {teNormal, taProducao, 100, true, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), false, QStringLiteral("CT-e CANCELADO"),
         QStringLiteral("CT-e CANCELADO")},
        {teNormal, taProducao, 101, false, QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"), false, QStringLiteral("CT-e CANCELADO"),
         QStringLiteral("CT-e CANCELADO")},
        {teNormal, taProducao, 110, false, QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"), false, QStringLiteral("CT-e DENEGADO"),
         QStringLiteral("CT-e DENEGADO")},
        {teNormal, taProducao, 204, false, QStringLiteral("N. PROTOCOLO"), false, QStringLiteral("Rejeicao: motivo do teste"),
         QStringLiteral("Rejeicao: motivo do teste")},
        {teNormal, taProducao, 0, false, QStringLiteral("N. PROTOCOLO"), false, QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL"), naoEnviado5},
        {teNormal, taHomologacao, 100, false, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), false,
         QStringLiteral("CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO"), homologacao5},
        {teNormal, taHomologacao, 0, false, QStringLiteral("N. PROTOCOLO"), false, QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"),
         homologacao5},
        {teFSDA, taProducao, 100, false, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), false, {}, {}},
        {teFSDA, taProducao, 0, false, QStringLiteral("DADOS DO CT-E"), true, QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL"), naoEnviado5},
        {teDPEC, taProducao, 100, false, QStringLiteral("DADOS DO CT-E"), true, {}, {}},
        {teSVCRS, taProducao, 100, false, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), false, {}, {}},
        {teSVCSP, taProducao, 100, false, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), false, {}, {}},
    };
    QTemporaryDir dir;
    // Runs on across both paper sizes, so it identifies a failure and keeps the PDF names apart:
    // with 13 cases, 0 to 12 are A4 and 13 to 25 are A5. The DPEC case, for one, is 10 on A4 and
    // 23 on A5.
    int n = 0;
    for (const TpcnTamanhoPapel papel : {tpA4, tpA5})
    for (const Caso& k : casos) {
        auto c = conhecimento();
        c->ide.tpEmis = k.emis;
        c->ide.tpAmb = k.amb;
        // Status 0 skips the call, leaving the document as conhecimento() made it.
        if (k.cStat) autorizarCTe(*c, k.cStat);
        RIDOzCTeDACTeRL d;
        d.TamanhoPapel = papel;
        d.Cancelada = k.cancelada;
        // Set for every case, to show that the option alone does not bring the EPEC sentence: only
        // the DPEC emission may print it.
        d.EPECEnviado = true;
        // These functions need no layout, and their results are expected to be the same for both
        // papers. The A5's different wording is looked for only in the laid-out pages below.
        const dacte::Protocolo p = dacte::ProtocoloCabecalho(*c, d);
        EXPECT_EQ(p.rotulo, k.rotulo) << n;
        EXPECT_EQ(p.contingencia, k.contingencia) << n;
        EXPECT_EQ(dacte::MarcaObservacoes(*c, d), k.marca) << n;
        const QString obs = dacte::TextoObservacoes(*c, d);
        const bool linhaCont = obs.contains(QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos."));
        // The contingency sentence needs both an emission other than normal or SVC and a status
        // other than 100. In this table only FS-DA with status 0 meets both; DPEC at 100 does not.
        EXPECT_EQ(linhaCont, k.emis != teNormal && k.emis != teSVCRS && k.emis != teSVCSP && k.cStat != 100) << n;
        EXPECT_EQ(obs.contains(QStringLiteral("EPEC regularmente recebida pela Receita Federal do Brasil")), k.emis == teDPEC) << n;
        const report::Documento doc = paginasDACTe(*c, d);
        const QString t = tudoCTe(doc);
        QString rotulo = k.rotulo;
        // The A5 words two captions its own way: the DPEC registration gets its own title, and
        // "N." becomes "N°". The other captions are shared with the A4.
        if (papel == tpA5 && k.emis == teDPEC) rotulo = QStringLiteral("NÚMERO DE REGISTRO DPEC");
        else if (papel == tpA5 && rotulo == QLatin1String("N. PROTOCOLO")) rotulo = QStringLiteral("N° PROTOCOLO");
        EXPECT_TRUE(t.contains(rotulo)) << n;
        if (!k.marca.isEmpty()) {
            if (papel == tpA4) EXPECT_TRUE(doc.paginas[0].textosDaBanda(QStringLiteral("rlb_16_DadosExcEmitente")).contains(k.marca)) << n;
        }
        if (papel == tpA5 && !k.marcaA5.isEmpty())
            EXPECT_TRUE(doc.paginas[0].textosDaBanda(QStringLiteral("rlb_09_Obs")).contains(k.marcaA5)) << n;
        if (k.contingencia) {
            // In contingency the header carries a second key of 36 digits besides the 44-digit
            // access key. Both papers must print its digits in formatted groups.
            const QString chave = GerarChaveContingenciaCTe(*c);
            EXPECT_EQ(chave.size(), 36);
            EXPECT_TRUE(t.contains(FormatarChaveAcesso(chave))) << n;
            const QString f = gravarDACTe(dir, QStringLiteral("cont%1").arg(n), doc);
            // the A5 prints the key's digits in its protocol box, never its barcode
            EXPECT_EQ(apoiodanfe::barras(f).split(u'\n').contains(chave), papel == tpA4) << n;
        } else if (papel == tpA4)  // the A5 header has no consultation line
            EXPECT_TRUE(t.contains(QStringLiteral("Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz"))) << n;
        ++n;
    }
}

TEST(DACTeLeiaute, EnumeracoesLidasDoXMLPeloNome)
{
    // tpEmis 5 of the XML is FS-DA and tpAmb 2 homologation: read through the code tables, never as ordinals
    bool ok = false;
    EXPECT_EQ(StrToTpEmis(ok, QStringLiteral("5")), teFSDA);
    EXPECT_EQ(StrToTpAmb(ok, QStringLiteral("2")), taHomologacao);
    auto c = conhecimento();
    c->ide.tpEmis = StrToTpEmis(ok, QStringLiteral("5"));
    c->ide.tpAmb = StrToTpAmb(ok, QStringLiteral("2"));
    RIDOzCTeDACTeRL d;
    // No autorizarCTe call here, so this is the unsent case: the FS-DA emission brings the
    // contingency caption, and the homologation environment adds the suffix to the mark.
    EXPECT_EQ(dacte::ProtocoloCabecalho(*c, d).rotulo, QStringLiteral("DADOS DO CT-E"));
    EXPECT_EQ(dacte::MarcaObservacoes(*c, d), QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"));
}

// The receipt time must be printed on the clock of the place of emission, whatever offset the
// authority answered in and whatever zone the machine runs in.
TEST(DACTeLeiaute, HoraDaAutorizacaoNoFusoDaEmissao)
{
    // Pins the machine's zone away from both emission offsets, so that printing in local time
    // cannot give the right hour by chance.
    qputenv("TZ", "UTC");
    // Two offsets, because a conversion with -3 built in would pass the first and fail the second.
    for (int fuso : {-3, -4}) {
        auto c = conhecimento();
        // withOffset takes seconds, so -3 becomes -10800.
        c->ide.dhEmi = TDateTime::encodeDateTime(2024, 11, 28, 10, 0, 0).withOffset(fuso * 3600);
        c->procCTe.cStat = 100;
        c->procCTe.nProt = QStringLiteral("135240000012345");
        // the authority answered in UTC, two minutes later
        c->procCTe.dhRecbto = TDateTime::encodeDateTime(2024, 11, 28, 10 - fuso, 2, 0).withOffset(0);
        RIDOzCTeDACTeRL d;
        // For -3 the receipt is 13:02 UTC and for -4 it is 14:02 UTC; both are 10:02 at the place
        // of emission, so one expected text serves both.
        EXPECT_EQ(dacte::ProtocoloCabecalho(*c, d).valor, QStringLiteral("135240000012345   28/11/2024 10:02:00")) << fuso;
    }
}

TEST(DACTeLeiaute, CargaPorUnidadeEImpostoPorCSTEVersao)
{
    RIDOzCTeDACTeRL d;
    auto c = conhecimento();
    // The fixture's own quantities are dropped so that the first one added below takes the first
    // slot, rllQtdCarga1.
    c->infCTeNorm.infCarga.infQ.Clear();
    auto* q = c->infCTeNorm.infCarga.infQ.New();
    // Tonnes are printed as kilograms with four decimals: 1.5 t becomes 1.500,0000. Cubic metres
    // are not converted, so 2.25 below stays 2,2500.
    q->cUnid = uTON, q->tpMed = QStringLiteral(" peso bruto "), q->qCarga = Decimal::fromString(u"1.5");
    auto* m3 = c->infCTeNorm.infCarga.infQ.New();
    m3->cUnid = uM3, m3->tpMed = QStringLiteral("CUBAGEM"), m3->qCarga = Decimal::fromString(u"2.25");
    report::Documento doc = paginasDACTe(*c, d);
    const QStringList carga = doc.paginas[0].textosDaBanda(QStringLiteral("rlb_08_Carga"));
    EXPECT_TRUE(carga.contains(QStringLiteral("1.500,0000")));
    EXPECT_TRUE(carga.contains(QStringLiteral("2,2500")));
    // The band check above only shows that the figure is printed somewhere in the band; this one
    // ties it to the first quantity's place.
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllQtdCarga1"))->texto, QStringLiteral("1.500,0000"));

    // An empty vicms or st is met by a missing item as well as by one with no text, since a null
    // and an empty QString compare equal.
    struct Caso {
        double versao;
        bool temST;
        QString vicms, st;
    };
    // With CST 60 the tax was withheld earlier: a base of 100 at 12% gives 12.00. Layout 2.00
    // shows it in the ST box, which 3.00 does not have, so there the same 12,00 must appear as the
    // ICMS value. Only versao changes between the two passes.
    c->imp.ICMS.SituTrib = cst60;
    c->imp.ICMS.ICMS60.vBCSTRet = Currency::fromString(u"100");
    c->imp.ICMS.ICMS60.pICMSSTRet = Currency::fromString(u"12");
    c->imp.ICMS.ICMS60.vICMSSTRet = Currency::fromString(u"12");
    for (const Caso& k : {Caso{2.00, true, QString(), QStringLiteral("12,00")}, Caso{3.00, false, QStringLiteral("12,00"), QString()}}) {
        c->infCTe.versao = k.versao;
        doc = paginasDACTe(*c, d);
        const auto& p = doc.paginas[0];
        EXPECT_EQ(p.item(QStringLiteral("rllICMS_ST_r")) != nullptr, k.temST) << k.versao;
        const auto* vi = p.item(QStringLiteral("rllVlrICMS"));
        EXPECT_EQ(vi ? vi->texto : QString(), k.vicms) << k.versao;
        const auto* st = p.item(QStringLiteral("rllICMS_ST"));
        EXPECT_EQ(st ? st->texto : QString(), k.st) << k.versao;
    }
}

TEST(DACTeLeiaute, ComponentesAlemDoDecimoSegundoTodosImpressos)
{
    RIDOzCTeDACTeRL d;
    for (bool a5 : {false, true}) {
        d.TamanhoPapel = a5 ? tpA5 : tpA4;
        auto c = conhecimento();
        c->vPrest.Comp.Clear();
        // Each component's value equals its index, so "14,00" shows that the last one kept its
        // value as well as its name.
        for (int i = 1; i <= 14; ++i) {
            auto* x = c->vPrest.Comp.New();
            x->xNome = QStringLiteral("COMP%1").arg(i);
            x->vComp = Currency::fromString(QString::number(i));
        }
        // The text searched is that of the whole document rather than of one band, so the test
        // does not fix where the extra components are placed.
        const QString t = tudoCTe(paginasDACTe(*c, d));
        EXPECT_TRUE(t.contains(QStringLiteral("COMP13"))) << a5;
        EXPECT_TRUE(t.contains(QStringLiteral("COMP14"))) << a5;
        EXPECT_TRUE(t.contains(QStringLiteral("14,00"))) << a5;
    }
}

TEST(DACTeLeiaute, ObservacoesLimitadasEPontoEVirgula)
{
    RIDOzCTeDACTeRL d;
    auto c = conhecimento();
    c->Compl.ObsCont.Clear();
    auto* o = c->Compl.ObsCont.New();
    // The semicolon is a line break in the printed text: the field name leads the first line,
    // "PEDIDO: primeira", and "segunda" stands on a line of its own.
    o->xCampo = QStringLiteral("PEDIDO"), o->xTexto = QStringLiteral("primeira;segunda");
    const report::Documento doc = paginasDACTe(*c, d);
    const QStringList fisco = doc.paginas[0].textosDaBanda(QStringLiteral("rlb_25_Fisco"));
    EXPECT_TRUE(fisco.contains(QStringLiteral("PEDIDO: primeira")));
    EXPECT_TRUE(fisco.contains(QStringLiteral("segunda")));

    // a long memo is bounded, and what is printed continues on pages of its own
    QString longo;
    // i % 90 + 10 stays between 10 and 99, so each word with its blank is exactly 10 characters
    // and the memo has 70000. Of these 60000 are kept, and the notice must report the other 10000.
    for (int i = 0; i < 7000; ++i) longo += QStringLiteral("palavra%1 ").arg(i % 90 + 10);
    c->Compl.xObs = longo;
    const QString obs = dacte::TextoObservacoes(*c, d);
    // The bound is a little above the 60000 characters kept, to leave room for the notice and the
    // other observation texts.
    EXPECT_LT(obs.size(), 61000);
    EXPECT_TRUE(obs.contains(QStringLiteral("10000 caracteres não impressos")));
    const report::Documento longa = paginasDACTe(*c, d);
    EXPECT_GT(longa.quantidadePaginas(), 2);
    EXPECT_TRUE(longa.paginas[0].bandas.contains(QStringLiteral("rlb_25_Fisco")));
    EXPECT_TRUE(tudoCTe(longa).contains(QStringLiteral("10000 caracteres não impressos")));
}

// The OS has service and travel insurance bands where the cargo CT-e has parties, cargo and a
// documents header, so the test checks that the first set is present and the second absent.
TEST(DACTeLeiaute, OSComSuasBandasEEmitenteSemNumeroZero)
{
    RIDOzCTeDACTeRL d;
    auto c = conhecimento(QStringLiteral("cteos-passageiros"));
    // A street number of "0" stands for no number, and the issuer's address must leave it out
    // together with its comma.
    c->Emit.enderEmit.nro = QStringLiteral("0");
    const report::Documento doc = paginasDACTe(*c, d);
    const auto& b = doc.paginas[0].bandas;
    EXPECT_TRUE(b.contains(QStringLiteral("rlb_07_PrestacaoOS")));
    EXPECT_TRUE(b.contains(QStringLiteral("rlb_11_ServicosOS")));
    EXPECT_TRUE(b.contains(QStringLiteral("rlb_18_SeguroViagem")));
    EXPECT_FALSE(b.contains(QStringLiteral("rlb_06_Partes")));
    EXPECT_FALSE(b.contains(QStringLiteral("rlb_08_Carga")));
    EXPECT_FALSE(b.contains(QStringLiteral("rlb_07_HeaderItens")));
    const QString t = tudoCTe(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("CT-E OS")));
    EXPECT_TRUE(t.contains(QStringLiteral("VALOR DO PIS")));
    EXPECT_FALSE(doc.paginas[0].item(QStringLiteral("rlmDadosEmitente"))->texto.contains(QStringLiteral(", 0")));
}

}  // namespace

namespace {

TEST(DACTeLeiaute, CanhotoPorPosicaoEEstilo)
{
    struct Caso {
        TPosRecibo pos;
        TPosReciboLayout estilo;
        bool resumo;
        QString banda;
        // Tells whether the receipt comes after the header in the band order of page 1. The
        // left-hand receipt counts as before it, like the one at the top.
        bool noRodape;
    };
    const QList<Caso> casos = {
        {prCabecalho, prlPadrao, false, QStringLiteral("rlb_03_Recibo"), false},
        {prRodape, prlPadrao, false, QStringLiteral("rlb_03_Recibo"), true},
        {prEsquerda, prlPadrao, true, QStringLiteral("rlb_03_Recibo"), false},
        {prCabecalho, prlBarra, true, QStringLiteral("rlb_02_Recibo_Barra"), false},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Caso& k : casos) {
        // 25 documents need a second page, which the check that the receipt is not repeated relies
        // on.
        auto c = comChavesNFe(25);
        RIDOzCTeDACTeRL d;
        d.PosCanhoto = k.pos;
        d.PosCanhotoLayout = k.estilo;
        d.ExibeResumoCanhoto = k.resumo;
        const report::Documento doc = paginasDACTe(*c, d);
        const QStringList bandas = doc.ordemDasBandas(0);
        // Must stop the test: for a missing band indexOf gives -1, which is not greater than the
        // header's index, so the next check would pass for the three cases that expect the receipt
        // before the header.
        ASSERT_TRUE(bandas.contains(k.banda)) << n;
        EXPECT_EQ(bandas.indexOf(k.banda) > bandas.indexOf(QStringLiteral("rlb_05_Cabecalho")), k.noRodape) << n;
        EXPECT_FALSE(doc.ordemDasBandas(1).contains(k.banda)) << n;  // page 1 only
        const QString t = doc.paginas[0].textosDaBanda(k.banda).join(u' ');
        EXPECT_EQ(t.contains(QStringLiteral("  -  TOMADOR: ")), k.resumo) << n;
        if (k.estilo == prlBarra) {
            const QString f = gravarDACTe(dir, QStringLiteral("canhoto%1").arg(n), doc);
            // The header prints a barcode of the same key, so the count may be more than one.
            EXPECT_GE(apoiodanfe::barras(f).split(u'\n').count(danfe::digitos(c->infCTe.Id)), 1) << n;
        }
        ++n;
    }
}

TEST(DACTeLeiaute, ComplementoAnulacaoESubstituicao)
{
    RIDOzCTeDACTeRL d;
    auto c = conhecimento(QStringLiteral("cte-complemento"));
    // The fixture's entries are replaced by three keys, enough to fill the left and right places
    // and need another row.
    c->infCteComp10.Clear();
    for (int i = 1; i <= 3; ++i) c->infCteComp10.New()->chCTe = ctefix::chaveNFe(i);
    report::Documento doc = paginasDACTe(*c, d);
    const auto* esq = doc.paginas[0].item(QStringLiteral("rllComplChave1"));
    // The right-hand item, not a directory: keys go left then right, so it must hold the second
    // one.
    const auto* dir = doc.paginas[0].item(QStringLiteral("rllComplChave2"));
    ASSERT_TRUE(esq && dir);
    EXPECT_TRUE(doc.paginas[0].textosDaBanda(QStringLiteral("rlb_09_Complementado")).contains(ctefix::chaveNFe(3)));
    EXPECT_EQ(dir->texto, ctefix::chaveNFe(2));
    // The entries were given a key and no value, so the value item must not be created at all.
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllComplValor1")), nullptr);

    auto s = conhecimento(QStringLiteral("cte-substituto"));
    doc = paginasDACTe(*s, d);
    const QString t = tudoCTe(doc);
    // The double blanks here and in the two captions below belong to the printed text, and the
    // search is exact.
    EXPECT_TRUE(t.contains(QStringLiteral("CT-e  ANULADO / SUBSTITUÍDO")));
    EXPECT_TRUE(t.contains(QStringLiteral("CHAVE  CT-E  SUBSTITUÍDO")));
    EXPECT_TRUE(t.contains(QStringLiteral("CHAVE  CT-E  DE ANULAÇÃO")));
}

}  // namespace

namespace {

TEST(DACTeLeiaute, LogoCarregadoExpandidoOuAusente)
{
    QTemporaryDir dir;
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const QString arquivo = dir.path() + QStringLiteral("/logo.png");
    // Stops the test if the image cannot be written: with no file on disk the first half would
    // really be testing the missing logo.
    ASSERT_TRUE(img.save(arquivo));
    auto c = conhecimento();
    for (TpcnTamanhoPapel papel : {tpA4, tpA5}) {
        RIDOzCTeDACTeRL d;
        d.TamanhoPapel = papel;
        d.Logo = arquivo.toUtf8();
        report::Documento doc = paginasDACTe(*c, d);
        EXPECT_NE(doc.paginas[0].item(QStringLiteral("rliLogo")), nullptr) << papel;
        EXPECT_TRUE(doc.paginas[0].textos().contains(c->Emit.xNome)) << papel;
        // Expanded, the logo takes over the issuer's box, so the item with the company name must
        // disappear rather than be printed under it.
        d.ExpandeLogoMarca = true;
        doc = paginasDACTe(*c, d);
        EXPECT_NE(doc.paginas[0].item(QStringLiteral("rliLogo")), nullptr) << papel;
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rlmRazaoSocial")), nullptr) << papel;
        // a logo file that is not there leaves the box to the issuer's data, and prints
        d.Logo = (dir.path() + QStringLiteral("/nao-existe.png")).toUtf8();
        // The assignment inside the macro matters: the checks below must look at this new layout
        // and not at the expanded one before it.
        EXPECT_NO_THROW(doc = paginasDACTe(*c, d)) << papel;
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rliLogo")), nullptr) << papel;
        EXPECT_TRUE(doc.paginas[0].textos().contains(c->Emit.xNome)) << papel;
    }
}

}  // namespace

TEST(DACTeLeiaute, PartesComNomeInteiroEEnderecoSemPartesVazias)
{
    RIDOzCTeDACTeRL d;
    auto c = conhecimento();
    c->rem.xNome = QStringLiteral("CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    // With no complement, the line must be exactly "CENTRO", with no separator left in front of
    // it.
    c->rem.enderReme.xCpl.clear();
    c->rem.enderReme.xBairro = QStringLiteral("CENTRO");
    auto r = d.MontarRelatorio(*c);
    report::Banda* b = r->banda(QStringLiteral("rlb_06_Partes"));
    ASSERT_NE(b, nullptr);
    const report::Item* nome = b->item(QStringLiteral("rllRem"));
    ASSERT_NE(nome, nullptr);
    // Measures the text against its box, since a name cut off at the edge would still be whole in
    // the item's texto.
    EXPECT_TRUE(report::textoCabe(*nome));
    EXPECT_EQ(b->item(QStringLiteral("rllRem_v2_0"))->texto, QStringLiteral("CENTRO"));
    // every caption of the party boxes whole
    for (const QString& rotulo : {QStringLiteral("rllRem_r4_"), QStringLiteral("rllDest_r4_")}) {
        for (const report::TextoCortado& t : report::textosQueNaoCabem(*r))
            EXPECT_FALSE(t.item.startsWith(rotulo)) << t.item.toStdString() << ' ' << t.texto.toStdString();
    }
}

TEST(DACTeLeiaute, VeiculosNovosLidosDoPDF)
{
    QTemporaryDir dir;
    RIDOzCTeDACTeRL d;
    auto c = conhecimento();
    autorizarCTe(*c);
    // The two vehicles differ in every identifying field: the first has chassis 9BWZZZ377VT004250
    // and colour "01 - BRANCO", the second 9BWZZZ377VT004251 and "02 - PRATA".
    for (int i = 0; i < 2; ++i) {
        auto* v = c->infCTeNorm.veicNovos.New();
        v->chassi = QStringLiteral("9BWZZZ377VT00425%1").arg(i);
        v->cCor = QStringLiteral("0%1").arg(i + 1);
        v->xCor = i ? QStringLiteral("PRATA") : QStringLiteral("BRANCO");
        v->cMod = QStringLiteral("MODELO%1").arg(i + 1);
        v->vUnit = ctefix::C("95000.00");
        v->vFrete = ctefix::C("1250.50");
    }
    const report::Documento doc = paginasDACTe(*c, d);
    const QStringList banda = textosDe(doc, 0, QStringLiteral("rlb_17_VeiculosNovos"));
    for (const QString& t : {QStringLiteral("INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS"), QStringLiteral("CHASSI"),
                             QStringLiteral("FRETE UNITARIO")})
        EXPECT_TRUE(banda.contains(t)) << t.toStdString();
    // Joined so that the data are found as parts of longer texts; the captions above had to match
    // a whole text of the band. The values checked come from both vehicles, so neither can be
    // dropped unnoticed.
    const QString junto = banda.join(u'\n');
    for (const QString& t : {QStringLiteral("9BWZZZ377VT004251"), QStringLiteral("02 - PRATA"), QStringLiteral("MODELO1"),
                             QStringLiteral("95.000,00"), QStringLiteral("1.250,50")})
        EXPECT_TRUE(junto.contains(t)) << t.toStdString();
    const QString f = gravarDACTe(dir, QStringLiteral("veiculos-novos"), doc);
    const QString texto = apoiodanfe::textoPdf(f);
    EXPECT_TRUE(texto.contains(QStringLiteral("9BWZZZ377VT004250")));
    EXPECT_TRUE(texto.contains(QStringLiteral("01 - BRANCO")));
    EXPECT_TRUE(apoiodanfe::barras(f).split(u'\n').contains(danfe::digitos(c->infCTe.Id)));
    EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty());
}

// Every key is printed whole: the referenced NF-e keys of the documents list (on both halves, the
// last one alone on its row, with a paper note and an NFC-e beside them) and the CT-e's own key,
// read back from the PDF's text with its 44 digits in a row.
TEST(DACTeLeiaute, ChavesImpressasInteiras)
{
    QTemporaryDir dir;
    RIDOzCTeDACTeRL d;
    auto c = comChavesNFe(3);
    autorizarCTe(*c);
    auto* nf = c->infCTeNorm.infDoc.infNF.New();
    nf->serie = QStringLiteral("1");
    nf->nDoc = QStringLiteral("123456");
    const QString nfce = QStringLiteral("35241212345678000195650010000012341000012345");
    auto* o = c->infCTeNorm.infDoc.infOutros.New();
    // An NFC-e is listed among the other documents, with its 44-digit key carried in descOutros.
    o->tpDoc = tdNFCe;
    o->descOutros = nfce;
    const QString f = gravarDACTe(dir, QStringLiteral("chaves-inteiras"), paginasDACTe(*c, d));
    const QString texto = apoiodanfe::textoPdf(f);
    QStringList linhas;
    // Blanks are removed within each line and the line breaks kept, so a key printed in groups of
    // four becomes 44 digits in a row, while one broken over two lines is still not found. The
    // loop variable is a copy because remove() changes the string in place.
    for (QString l : texto.split(u'\n')) linhas << l.remove(u' ');
    const QString semEspacos = linhas.join(u'\n');
    QStringList chaves{danfe::digitos(c->infCTe.Id), nfce};
    for (int i = 0; i < c->infCTeNorm.infDoc.infNFe.Count(); ++i) chaves << danfe::digitos(c->infCTeNorm.infDoc.infNFe.Items(i)->chave);
    for (const QString& k : chaves) {
        // Comes before the search because an empty key would be found in any text, and a shortened
        // one could match part of another.
        ASSERT_EQ(k.size(), 44);
        EXPECT_TRUE(semEspacos.contains(k)) << k.toStdString() << "\n" << texto.toStdString();
    }
}
