// The DAMDFE read back: the key and QR codes, the page size, the road and water bands, the totals,
// the protocol box and the marks by status, emission and environment, and the documents list per
// unloading municipality across pages.
#include "apoio_damdfe.h"

#include "../apoio_danfe.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/print/damdfe/damdfelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "support/leitura_pdf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodamdfe;
using mdfe::TMDFe;

namespace {

// Writes the document as a PDF into the test's temporary folder and returns its path, from which
// the helpers read it back. With QVR_CAPTURAS set, a PNG of the pages at 60 dpi and a copy of the
// PDF also go to that folder, which outlives the temporary one.
QString gravarDAMDFe(const QTemporaryDir& dir, const QString& nome, const report::Documento& doc)
{
    const QString f = dir.path() + u'/' + nome + QStringLiteral(".pdf");
    QFile arq(f);
    arq.open(QIODevice::WriteOnly);
    arq.write(report::pdfEmBytes(doc));
    // Closed before anything else opens the file, as external programs read it from the disk.
    arq.close();
    if (qEnvironmentVariableIsSet("QVR_CAPTURAS")) {
        const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
        apoiodanfe::rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), f, pasta + QStringLiteral("/damdfe-") + nome});
        QFile::copy(f, pasta + QStringLiteral("/damdfe-") + nome + QStringLiteral(".pdf"));
    }
    return f;
}

// The key is taken from the Id, so the manifest must have been written before. The environment in
// the text is fixed at 2 and does not follow the manifest's own.
QString qrDe(const TMDFe& m)
{
    return QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=") + danfe::digitos(m.infMDFe.Id) + QStringLiteral("&tpAmb=2");
}

// Each fixture goes through the whole path, from manifest to PDF file and back through a barcode
// reader and a text reader, so the checks rest on the file and not on the report model.
TEST(DAMDFeLeiaute, CodigosPaginaEModalLidosDoPDF)
{
    struct Caso {
        QString fixture, modal;
    };
    QTemporaryDir dir;
    RIDOzMDFeDAMDFeRL d;
    const QList<Caso> casos = {
        {QStringLiteral("mdfe-rodoviario"), QStringLiteral("MODAL RODOVIÁRIO DE CARGA")},
        {QStringLiteral("mdfe-aereo-entrega-parcial"), QStringLiteral("MODAL AÉREO DE CARGA")},
        {QStringLiteral("mdfe-aquaviario-mdfe"), QStringLiteral("MODAL AQUAVIÁRIO DE CARGA")},
        {QStringLiteral("mdfe-ferroviario-vagoes"), QStringLiteral("MODAL FERROVIÁRIO DE CARGA")},
        {QStringLiteral("mdfe-emitente-cpf-920"), QStringLiteral("MODAL RODOVIÁRIO DE CARGA")},
        {QStringLiteral("mdfe-1.00-rodoviario"), QStringLiteral("MODAL RODOVIÁRIO DE CARGA")},
    };
    for (const Caso& k : casos) {
        auto m = manifesto(k.fixture);
        // Without the authorisation the protocol box would not hold the number that is searched
        // for in the text below.
        autorizarMDFe(*m);
        m->infMDFeSupl.qrCodMDFe = qrDe(*m);
        const QString f = gravarDAMDFe(dir, k.fixture, paginasDAMDFe(*m, d));
        // One code a line: the barcode of the key and the QR code each have to match a whole line.
        const QStringList codigos = apoiodanfe::barras(f).split(u'\n');
        EXPECT_TRUE(codigos.contains(danfe::digitos(m->infMDFe.Id))) << k.fixture.toStdString() << codigos.join(u' ').toStdString();
        EXPECT_TRUE(codigos.contains(m->infMDFeSupl.qrCodMDFe)) << k.fixture.toStdString();
        EXPECT_TRUE(apoiodanfe::infoPdf(f, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842"))) << k.fixture.toStdString();
        EXPECT_EQ(apoiodanfe::paginasPdf(f), 1) << k.fixture.toStdString();
        EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty()) << k.fixture.toStdString();
        const QString texto = apoiodanfe::textoPdf(f);
        EXPECT_TRUE(texto.contains(QStringLiteral("DAMDFE"))) << k.fixture.toStdString();
        EXPECT_TRUE(texto.contains(k.modal)) << k.fixture.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("935240000012345"))) << k.fixture.toStdString();
        // The key is printed in its formatted form, so the text is compared with that form and not
        // with the bare digits.
        EXPECT_TRUE(texto.contains(FormatarChaveAcesso(danfe::digitos(m->infMDFe.Id)))) << k.fixture.toStdString();
        // The other fixtures stop here, since the heights below hold for the bands of the road
        // manifest.
        if (k.fixture != QLatin1String("mdfe-rodoviario")) continue;
        // each caption in its band: the header from the top margin (30), then the summary (187 on),
        // the road band (315 on, 208 high), the observations footer over the bottom margin
        struct Regiao {
            QString palavra;
            double de, ate;
        };
        // Millimetres become units of 1/96 inch: the margin of 8 mm is 8 / 25.4 * 96 = 30.2, and
        // the bottom limit is 1122.5 - 30.2 = 1092.3.
        const double topo = 8 / 25.4 * 96, fim = 297 / 25.4 * 96 - 8 / 25.4 * 96;
        // The bounds are the band heights added up from the top margin. The road band starts 315
        // below it and ends at 315 + 208 = 523, so with the margin it lies between 345.2 and
        // 553.2. The footer is measured upwards from the bottom margin. A change of a band height
        // moves the bounds of all bands after it.
        const QList<Regiao> regioes = {
            {QStringLiteral("DAMDFE"), topo, topo + 187},
            {QStringLiteral("Controle"), topo + 187, topo + 315},
            {QStringLiteral("Placa"), topo + 315, topo + 523},
            {QStringLiteral("Apólice"), topo + 315, topo + 523},
            {QStringLiteral("Relação"), topo + 523, topo + 569},
            {QStringLiteral("Observação"), fim - 152, fim},
            {QStringLiteral("HOMOLOGAÇÃO"), fim - 152, fim},
        };
        const std::vector<qvrtest::PalavraPdf> palavras = qvrtest::PalavrasDoPdf(f);
        for (const Regiao& rg : regioes) {
            bool achou = false;
            // Every occurrence of the word is checked, not just the first, so a caption may not
            // appear in another band as well. One unit is allowed on each side for rounding.
            for (const qvrtest::PalavraPdf& p : palavras)
                if (p.texto == rg.palavra) {
                    achou = true;
                    EXPECT_GE(p.ret.top(), rg.de - 1) << rg.palavra.toStdString();
                    EXPECT_LE(p.ret.bottom(), rg.ate + 1) << rg.palavra.toStdString();
                }
            // The loop above checks nothing when the word is missing, so finding it at least once
            // is a check of its own.
            EXPECT_TRUE(achou) << rg.palavra.toStdString();
        }
    }
}

// The text of the QR code is trimmed before use: spaces around it disappear, and a text of spaces
// alone counts as no QR code.
TEST(DAMDFeLeiaute, QRSemBOMEVazioSemImagem)
{
    QTemporaryDir dir;
    RIDOzMDFeDAMDFeRL d;
    auto m = manifesto();
    // The two spaces in front must go, while "&", "+", "/" and "=" have to come back from the
    // reader unchanged.
    m->infMDFeSupl.qrCodMDFe = QStringLiteral("  ") + qrDe(*m) + QStringLiteral("&sign=AbC+/=");
    // The report is kept in a variable because the item taken from it below is a plain pointer
    // into it.
    auto r = d.MontarRelatorio(*m);
    const report::Item* qr = r->banda(QStringLiteral("rlb_1_DadosManifesto"))->item(QStringLiteral("imgQRCode"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->codificacao, QStringLiteral("UTF-8"));
    const QString f = gravarDAMDFe(dir, QStringLiteral("qr-utf8"), report::gerar(*r));
    // read byte for byte: the trimmed text as UTF-8, nothing before it
    EXPECT_TRUE(apoiodanfe::barras(f).split(u'\n').contains(m->infMDFeSupl.qrCodMDFe.trimmed()));
    m->infMDFeSupl.qrCodMDFe = QStringLiteral("   ");
    auto semQR = d.MontarRelatorio(*m);
    // Only the image is left out. The title found in the same band shows that the band itself is
    // still built.
    EXPECT_EQ(semQR->banda(QStringLiteral("rlb_1_DadosManifesto"))->item(QStringLiteral("imgQRCode")), nullptr);
    EXPECT_NE(semQR->banda(QStringLiteral("rlb_1_DadosManifesto"))->item(QStringLiteral("rllTitulo")), nullptr);
}

// The lists for the road band are checked first as data and then as print, and at the end with
// more drivers than the normal height takes.
TEST(DAMDFeLeiaute, VeiculosCondutoresPedagioESeguro)
{
    RIDOzMDFeDAMDFeRL d;
    auto m = manifesto();
    // traction and first trailer without owner RNTRC, the second trailer with its own
    m->rodo.veicTracao.prop.RNTRC.clear();
    // A vehicle without an owner's RNTRC falls back on the one of the manifest, so both vehicles
    // of the fixture are cleared to take that way.
    m->rodo.veicReboque.Items(0)->prop.RNTRC.clear();
    auto* r2 = m->rodo.veicReboque.New();
    // Lower case and spaces around the plate test the cleaning: " abc1234 " has to come out as
    // "ABC-1234".
    r2->placa = QStringLiteral(" abc1234 ");
    r2->UF = QStringLiteral("MG");
    r2->prop.RNTRC = QStringLiteral("55667788");
    const damdfe::ListasRodo l = damdfe::MontarListasRodo(*m);
    // The tractor comes first and the trailers follow in their order, each plate with its state.
    // The plate with a letter in the fifth place gets the same hyphen as the old kind.
    EXPECT_EQ(l.placas, (QStringList{QStringLiteral("ABC-1D23 - SP"), QStringLiteral("XYZ-9K87 - RJ"), QStringLiteral("ABC-1234 - MG")}));
    // The two cleared vehicles show the manifest's number with dots, 12.345.678, while the owner's
    // number of the third is printed as it was given, 55667788.
    EXPECT_EQ(l.rntrc, (QStringList{QStringLiteral("12.345.678"), QStringLiteral("12.345.678"), QStringLiteral("55667788")}));
    EXPECT_EQ(l.cpf, (QStringList{QStringLiteral("123.456.789-09"), QStringLiteral("987.654.321-00")}));
    // The mask follows the kind of document: 14 digits are shown as a CNPJ and 11 as a CPF.
    EXPECT_EQ(l.responsavel, (QStringList{QStringLiteral("98.765.432/0001-98"), QStringLiteral("123.456.789-09")}));
    EXPECT_EQ(l.comprovante, (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(l.responsavelSeguro, QStringLiteral("TOMADOR SERVICO"));
    EXPECT_EQ(l.seguradora.size(), 2);
    // layout 1.00: the manifest's RNTRC is the road group's own
    auto v1 = manifesto(QStringLiteral("mdfe-1.00-rodoviario"));
    v1->rodo.veicTracao.prop.RNTRC.clear();
    // The number has no dots in this layout, and one vehicle gives one line.
    EXPECT_EQ(damdfe::MontarListasRodo(*v1).rntrc, QStringList{QStringLiteral("12345678")});
    EXPECT_EQ(damdfe::MontarListasRodo(*v1).comprovante, QStringList{QStringLiteral("100")});

    report::Documento doc = paginasDAMDFe(*m, d);
    const QStringList rodo = textosDaBanda(doc, 0, QStringLiteral("rlb_2_Rodo"));
    const QString junto = rodo.join(u'\n');
    for (const QString& t : {QStringLiteral("ABC-1234 - MG"), QStringLiteral("55667788"), QStringLiteral("MARIA SEGUNDA MOTORISTA"),
                             QStringLiteral("Responsável pelo Seguro - TOMADOR SERVICO"), QStringLiteral("APOL-2024-1"), QStringLiteral("1002")})
        EXPECT_TRUE(junto.contains(t)) << t.toStdString();
    // Three vehicles and two drivers still fit, so the band keeps its base height of 208, on which
    // the positions of the bands below it rest.
    EXPECT_DOUBLE_EQ(d.MontarRelatorio(*m)->banda(QStringLiteral("rlb_2_Rodo"))->altura, 208);

    // past four lines the band grows and every driver prints
    for (int i = 0; i < 5; ++i) {
        auto* c = m->rodo.veicTracao.condutor.New();
        c->xNome = QStringLiteral("CONDUTOR EXTRA %1").arg(i + 1);
        // Ten ones and the counter make eleven digits, the length of a CPF, and keep the five
        // drivers apart.
        c->CPF = QStringLiteral("1111111111%1").arg(i);
    }
    EXPECT_GT(d.MontarRelatorio(*m)->banda(QStringLiteral("rlb_2_Rodo"))->altura, 208);
    // Laid out again because the earlier document was made before the drivers were added and does
    // not change with the manifest.
    doc = paginasDAMDFe(*m, d);
    const QString grande = textosDaBanda(doc, 0, QStringLiteral("rlb_2_Rodo")).join(u'\n');
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(grande.contains(QStringLiteral("CONDUTOR EXTRA %1").arg(i + 1))) << i;
    // other modals have no road band
    auto aereo = manifesto(QStringLiteral("mdfe-aereo-entrega-parcial"));
    // The band is not created at all for another modal, so the lookup gives a null pointer and not
    // an empty band.
    EXPECT_EQ(d.MontarRelatorio(*aereo)->banda(QStringLiteral("rlb_2_Rodo")), nullptr);
}

TEST(DAMDFeLeiaute, AquaviarioNaBandaDaAgua)
{
    RIDOzMDFeDAMDFeRL d;
    auto m = manifesto(QStringLiteral("mdfe-aquaviario-mdfe"));
    const report::Documento doc = paginasDAMDFe(*m, d);
    // The texts are joined with line breaks so that a value can be found even when it is printed
    // together with its caption.
    const QString agua = textosDaBanda(doc, 0, QStringLiteral("rlb_4_Aquav")).join(u'\n');
    for (const QString& t : {QStringLiteral("EMB01"), QStringLiteral("NAVIO TESTE"), QStringLiteral("T001"), QStringLiteral("TERMINAL SANTOS"),
                             QStringLiteral("T002"), QStringLiteral("TERMINAL RIO"), QStringLiteral("Nome do Terminal de Descarregamento")})
        EXPECT_TRUE(agua.contains(t)) << t.toStdString();
    // the transported MDF-e counts in the middle box
    const QStringList resumo = textosDaBanda(doc, 0, QStringLiteral("rlb_2"));
    // The middle box is shared by NF-e and MDF-e, and its caption turns to MDF-e when the manifest
    // carries other manifests.
    EXPECT_TRUE(resumo.contains(QStringLiteral("QTDE MDF-e")));
}

TEST(DAMDFeLeiaute, TotaisEPeso)
{
    // The cargo is held as text so that it becomes a Decimal without passing through a binary
    // floating-point number.
    struct Caso {
        TUnidMed unidade;
        const char* carga;
        int qNFe, qMDFe;
        QString rotuloPeso, peso, rotuloQtd, qtd;
    };
    RIDOzMDFeDAMDFeRL d;
    // One manifest serves all cases. Each case sets the unit, the cargo and both counts, so
    // nothing is carried over from the one before.
    auto m = manifesto();
    // The weight has four decimals, with a dot for thousands: 1234.5 gives "1.234,5000". In the
    // second case the 2 MDF-e take the box although there are 5 NF-e as well; with neither, the
    // box goes back to NF-e and shows 0.
    const QList<Caso> casos = {
        {uKG, "1234.5", 5, 0, QStringLiteral("PESO TOTAL (Kg)"), QStringLiteral("1.234,5000"), QStringLiteral("QTDE NF-e"), QStringLiteral("5")},
        {uKG, "1500", 5, 2, QStringLiteral("PESO TOTAL (Kg)"), QStringLiteral("1.500,0000"), QStringLiteral("QTDE MDF-e"), QStringLiteral("2")},
        {uTON, "1.5", 0, 0, QStringLiteral("PESO TOTAL (Ton)"), QStringLiteral("1,5000"), QStringLiteral("QTDE NF-e"), QStringLiteral("0")},
    };
    for (const Caso& k : casos) {
        m->tot.cUnid = k.unidade;
        m->tot.qCarga = Decimal::fromString(QString::fromLatin1(k.carga));
        m->tot.qNFe = k.qNFe;
        m->tot.qMDFe = k.qMDFe;
        const report::Documento doc = paginasDAMDFe(*m, d);
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllPesoTotal_r"))->texto, k.rotuloPeso) << k.carga;
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllPesoTotal"))->texto, k.peso) << k.carga;
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllqNFe_r"))->texto, k.rotuloQtd) << k.carga;
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllqNFe"))->texto, k.qtd) << k.carga;
        // The CT-e count is not touched by the cases and has its own box, so the 3 of the fixture
        // must stay whatever the middle box shows.
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllqCTe"))->texto, QStringLiteral("3"));
    }
}

TEST(DAMDFeLeiaute, ProtocoloPorEmissao)
{
    // `esperado` is the exact text of the protocol box, and `painel` tells whether the contingency
    // panel is printed.
    struct Caso {
        TpcnTipoEmissao emissao;
        bool comProtocolo;
        QString protocoloComponente;
        QString esperado;
        bool painel;
    };
    // The zone of the process is set so that the hours expected below do not depend on the
    // machine.
    qputenv("TZ", "UTC");
    // In normal emission a protocol given to the component wins over the one in the manifest. In
    // contingency an authorised manifest shows its own protocol and ignores the component's; one
    // not yet authorised shows the 168-hour notice and the panel. The three spaces of the third
    // case are the separator between an empty number and an empty date.
    const QList<Caso> casos = {
        {teNormal, true, {}, QStringLiteral("935240000012345   02/12/2024 10:01:00"), false},
        {teNormal, true, QStringLiteral("PROTOCOLO MANUAL 1"), QStringLiteral("PROTOCOLO MANUAL 1"), false},
        {teNormal, false, {}, QStringLiteral("   "), false},
        {teContingencia, true, QStringLiteral("IGNORADO"), QStringLiteral("935240000012345   02/12/2024 10:01:00"), false},
        {teContingencia, false, {},
         QStringLiteral("EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (02/12/2024 10:00)"), true},
    };
    for (const Caso& k : casos) {
        auto m = manifesto();
        m->Ide.tpEmis = k.emissao;
        if (k.comProtocolo) autorizarMDFe(*m);
        RIDOzMDFeDAMDFeRL d;
        d.Protocolo = k.protocoloComponente;
        const damdfe::Protocolo p = damdfe::ProtocoloDAMDFe(*m, d);
        EXPECT_EQ(p.texto, k.esperado) << int(k.emissao) << k.comProtocolo;
        EXPECT_EQ(p.contingencia, k.painel);
        const report::Documento doc = paginasDAMDFe(*m, d);
        EXPECT_EQ(doc.paginas[0].bandas.contains(QStringLiteral("rlb_2")), true);
        // The item is looked up in the printed page, so the panel must really be drawn or left out
        // and not just be reported by the function.
        EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllContingencia_q")) != nullptr, k.painel);
    }
    // the authorisation on the wall clock of the emission, at -03:00 and -04:00
    for (int fuso : {-3, -4}) {
        auto m = manifesto();
        // The wall clock of the emission is 10:00 in both rounds; only the offset changes.
        m->Ide.dhEmi = TDateTime::encodeDateTime(2024, 11, 28, 10, 0, 0).withOffset(fuso * 3600);
        // The answer is filled by hand because autorizarMDFe derives the receipt time from the
        // emission, and here the receipt has to come in another offset.
        m->procMDFe.cStat = 100;
        m->procMDFe.nProt = QStringLiteral("935240000012345");
        // 10 - fuso is the same local hour in UTC: 13:02 for -3 and 14:02 for -4. Both have to
        // print as 10:02, which shows the conversion to the offset of the emission.
        m->procMDFe.dhRecbto = TDateTime::encodeDateTime(2024, 11, 28, 10 - fuso, 2, 0).withOffset(0);
        RIDOzMDFeDAMDFeRL d;
        EXPECT_EQ(damdfe::ProtocoloDAMDFe(*m, d).texto, QStringLiteral("935240000012345   28/11/2024 10:02:00")) << fuso;
    }
}

TEST(DAMDFeLeiaute, MarcasPorSituacaoAmbienteEOpcoes)
{
    // A status of 0 stands for a manifest without an answer, and an empty mark means that the mark
    // is not printed.
    struct Caso {
        int cStat;
        TpcnTipoAmbiente ambiente;
        bool cancelada, encerrado;
        QString marca1, marca2;
    };
    const QString homolog = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    // The order of the cases shows which state wins. No answer comes before the environment and
    // the component's flags. With status 100, closed wins over cancelled when both flags are set.
    // Status 101 cancels without a flag, and a rejection prints its own reason even with the
    // cancelled flag set. The homologation mark is independent of these, so it can stand beside a
    // rejection.
    const QList<Caso> casos = {
        {0, taHomologacao, false, false, QStringLiteral("MDF-E NÃO ENVIADO PARA SEFAZ"), {}},
        {0, taProducao, true, true, QStringLiteral("MDF-E NÃO ENVIADO PARA SEFAZ"), {}},
        {100, taProducao, false, false, {}, {}},
        {100, taHomologacao, false, false, homolog, {}},
        {101, taProducao, false, false, {}, QStringLiteral("MDF-e CANCELADO")},
        {100, taProducao, true, false, {}, QStringLiteral("MDF-e CANCELADO")},
        {100, taProducao, true, true, {}, QStringLiteral("MDF-e ENCERRADO")},
        {110, taProducao, false, false, {}, QStringLiteral("MDF-e DENEGADO")},
        {204, taProducao, true, false, {}, QStringLiteral("Rejeicao: motivo do teste")},
        {204, taHomologacao, false, false, homolog, QStringLiteral("Rejeicao: motivo do teste")},
    };
    for (const Caso& k : casos) {
        auto m = manifesto();
        m->Ide.tpAmb = k.ambiente;
        // The helper is skipped for 0, as calling it would store a protocol and a reason for a
        // manifest that is meant to have no answer.
        if (k.cStat > 0) autorizarMDFe(*m, k.cStat);
        RIDOzMDFeDAMDFeRL d;
        d.Cancelada = k.cancelada;
        d.Encerrado = k.encerrado;
        // The list has two places in each case, and an empty text holds the place of a missing
        // mark, so a second mark never moves up to the first.
        EXPECT_EQ(damdfe::MarcasDAMDFe(*m, d), (QStringList{k.marca1, k.marca2})) << k.cStat;
        const report::Documento doc = paginasDAMDFe(*m, d);
        const QStringList rodape = textosDaBanda(doc, 0, QStringLiteral("rlb_6_Observacao"));
        if (!k.marca1.isEmpty()) {
            EXPECT_TRUE(rodape.contains(k.marca1)) << k.cStat;
        }
        if (!k.marca2.isEmpty()) {
            EXPECT_TRUE(rodape.contains(k.marca2)) << k.cStat;
        }
    }
    // a copy that failed its check
    auto m = manifesto();
    RIDOzMDFeDAMDFeRL d;
    d.SemValorFiscal = true;
    // Takes the first place from the mark for a manifest not sent, which this one would otherwise
    // get because it has no answer.
    EXPECT_EQ(damdfe::MarcasDAMDFe(*m, d).first(), QStringLiteral("SEM VALOR FISCAL"));
}

// The keys fill the lines from left to right, two on each, with the CT-e before the NF-e. The
// types share a line when the first has an odd count: five keys make three lines, and a blank one
// closes the municipality.
TEST(DAMDFeLeiaute, DocumentosDoMunicipioEmDuasColunas)
{
    auto m = manifesto();
    m->infDoc.infMunDescarga.Clear();
    auto* mun = m->infDoc.infMunDescarga.New();
    mun->xMunDescarga = QStringLiteral("RIO DE JANEIRO");
    for (int i = 1; i <= 3; ++i) mun->infCTe.New()->chCTe = mdfefix::chaveCTe(i);
    for (int i = 1; i <= 2; ++i) mun->infNFe.New()->chNFe = mdfefix::chaveNFe(i);
    const QList<damdfe::LinhaDocumento> l = damdfe::MontarLinhasDocumentos(*m, false);
    ASSERT_EQ(l.size(), 4);  // CT-e 1 | CT-e 2, CT-e 3 | NF-e 1, NF-e 2 | empty, then the blank line
    EXPECT_EQ(l[0].tipo1, QStringLiteral("CT-e"));
    EXPECT_EQ(l[0].documento1, FormatarChaveAcesso(mdfefix::chaveCTe(1)));
    EXPECT_EQ(l[0].documento2, FormatarChaveAcesso(mdfefix::chaveCTe(2)));
    // The third CT-e stands on the left of this line, so the first NF-e fills its right half
    // instead of starting a new line.
    EXPECT_EQ(l[1].tipo2, QStringLiteral("NF-e"));
    EXPECT_EQ(l[2].tipo1, QStringLiteral("NF-e"));
    EXPECT_TRUE(l[2].tipo2.isEmpty());
    EXPECT_TRUE(l[3].tipo1.isEmpty() && l[3].documento1.isEmpty() && l[3].municipio.isEmpty());
    const QList<damdfe::LinhaDocumento> comMun = damdfe::MontarLinhasDocumentos(*m, true);
    // The same four lines and one more on top with the name of the municipality.
    ASSERT_EQ(comMun.size(), 5);
    EXPECT_EQ(comMun[0].municipio, QStringLiteral("Município de Descarregamento: RIO DE JANEIRO "));

    // paper documents of layout 1.00: the manifest issuer's or the note's CNPJ and the numbers
    auto v1 = manifesto(QStringLiteral("mdfe-1.00-rodoviario"));
    // The fixture already has two paper documents, so this note is the third: it opens the second
    // line, and the blank line makes the size 3.
    auto* nf = v1->infDoc.infMunDescarga.Items(0)->infNF.New();
    nf->CNPJ = QStringLiteral("98765432000198"), nf->serie = 2, nf->nNF = 345;
    const QList<damdfe::LinhaDocumento> papel = damdfe::MontarLinhasDocumentos(*v1, false);
    ASSERT_EQ(papel.size(), 3);
    EXPECT_EQ(papel[0].tipo2, QStringLiteral("CT"));
    // A paper CT shows the CNPJ of the manifest's issuer, then series and number, while the note
    // below shows the CNPJ it carries itself.
    EXPECT_EQ(papel[0].documento2, QStringLiteral("12.345.678/0001-95 - 1-12345"));
    EXPECT_EQ(papel[1].tipo1, QStringLiteral("NF"));
    EXPECT_EQ(papel[1].documento1, QStringLiteral("98.765.432/0001-98 - 2-345"));

    // printed: the municipality line with the option, nothing of the list without deRelacaoDFe
    RIDOzMDFeDAMDFeRL d;
    d.ExibirMunicipioDescarregamento = true;
    report::Documento doc = paginasDAMDFe(*m, d);
    EXPECT_TRUE(doc.paginas[0].textos().contains(QStringLiteral("Município de Descarregamento: RIO DE JANEIRO ")));
    // The extras now leave out the list of documents, so its title band and its lines must go,
    // while the observations stay.
    d.ImprimeDadosExtras = deValorTotal;
    doc = paginasDAMDFe(*m, d);
    EXPECT_EQ(doc.quantidadePaginas(), 1);
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_7_Documentos_Titulos")));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlbItens")));
    EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_6_Observacao")));
}

TEST(DAMDFeLeiaute, ListaLongaPorPaginas)
{
    QTemporaryDir dir;
    RIDOzMDFeDAMDFeRL d;
    d.ExibirMunicipioDescarregamento = true;
    // Twenty keys take ten lines in each municipality, so the ten municipalities have at least a
    // hundred lines, too many for one page.
    auto m = comDocumentos(10, 20);  // 200 NF-e in ten municipalities
    const report::Documento doc = paginasDAMDFe(*m, d);
    const int n = doc.quantidadePaginas();
    // With one page alone, the checks for the following pages would pass without having tested
    // anything.
    ASSERT_GE(n, 2);
    int linhas = 0, municipios = 0;
    for (int p = 0; p < n; ++p) {
        const auto& pg = doc.paginas[size_t(p)];
        EXPECT_TRUE(pg.bandas.contains(QStringLiteral("rlb_1_DadosManifesto"))) << p;
        EXPECT_TRUE(pg.bandas.contains(QStringLiteral("rlb_7_Documentos_Titulos"))) << p;
        // The page is shown with the total, here counted from 1: the first of three pages would
        // read "1/3".
        EXPECT_TRUE(pg.textos().contains(QStringLiteral("%1/%2").arg(p + 1).arg(n))) << p;
        // the summary, the road band and the observations on page 1 only
        EXPECT_EQ(pg.bandas.contains(QStringLiteral("rlb_2")), p == 0) << p;
        EXPECT_EQ(pg.bandas.contains(QStringLiteral("rlb_2_Rodo")), p == 0) << p;
        EXPECT_EQ(pg.bandas.contains(QStringLiteral("rlb_6_Observacao")), p == 0) << p;
        // The counts run over all pages, so a line lost or printed twice at a page break would
        // change them.
        for (const QString& t : textosDaBanda(doc, p, QStringLiteral("rlbItens"))) {
            // Each key has its own label, also in the right half of a line, so the labels count
            // keys and not lines.
            if (t == QStringLiteral("NF-e")) ++linhas;
            if (t.startsWith(QStringLiteral("Município de Descarregamento: "))) ++municipios;
        }
    }
    EXPECT_EQ(linhas, 200);  // every key, left and right
    // The name of a municipality is printed once, and not again when its list goes on to the next
    // page.
    EXPECT_EQ(municipios, 10);
    const QString f = gravarDAMDFe(dir, QStringLiteral("duzentos"), doc);
    EXPECT_EQ(apoiodanfe::paginasPdf(f), n);
    EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty());
}

TEST(DAMDFeLeiaute, ObservacoesEmLinhas)
{
    auto m = manifesto();
    // A semicolon and an escaped "<br>" both start a new line, so this one text becomes three
    // lines.
    m->infAdic.infCpl = QStringLiteral("PRIMEIRA;SEGUNDA&lt;br&gt;TERCEIRA");
    EXPECT_EQ(damdfe::ObservacoesDAMDFe(*m), QStringLiteral("PRIMEIRA\nSEGUNDA\nTERCEIRA"));
    RIDOzMDFeDAMDFeRL d;
    d.Sistema = QStringLiteral("SISTEMA DE TESTE");
    d.Usuario = QStringLiteral("OPERADOR");
    const report::Documento doc = paginasDAMDFe(*m, d);
    const QStringList rodape = textosDaBanda(doc, 0, QStringLiteral("rlb_6_Observacao"));
    for (const QString& t : {QStringLiteral("PRIMEIRA"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCEIRA")}) EXPECT_TRUE(rodape.contains(t)) << t.toStdString();
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllSistema"))->texto, QStringLiteral("SISTEMA DE TESTE"));
    // Only the end is compared, because the date and hour before it change with each run.
    EXPECT_TRUE(doc.paginas[0].item(QStringLiteral("rllDataHoraImpressao"))->texto.endsWith(QStringLiteral(" - OPERADOR")));
    // The plate is trimmed and set in capitals before the hyphen goes in after the third letter.
    EXPECT_EQ(damdfe::Placa(QStringLiteral(" abc1234")), QStringLiteral("ABC-1234"));
    // An empty document stays empty instead of becoming a mask without digits.
    EXPECT_EQ(damdfe::CNPJCPF(QString()), QString());
    // A document that already has its dots and hyphen comes out the same, so formatting twice does
    // no harm.
    EXPECT_EQ(damdfe::CNPJCPF(QStringLiteral("123.456.789-09")), QStringLiteral("123.456.789-09"));
}

}  // namespace

// Every key is printed whole: the manifest's own and those of its documents, on both halves, read
// back from the PDF's text with their 44 digits in a row.
TEST(DAMDFeLeiaute, ChavesImpressasInteiras)
{
    QTemporaryDir dir;
    RIDOzMDFeDAMDFeRL d;
    auto m = manifesto();
    autorizarMDFe(*m);
    m->infDoc.infMunDescarga.Clear();
    auto* mun = m->infDoc.infMunDescarga.New();
    mun->xMunDescarga = QStringLiteral("RIO DE JANEIRO");
    // The manifest's own key comes first, so it goes through the same check as those of the
    // documents.
    QStringList chaves{danfe::digitos(m->infMDFe.Id)};
    // The assignment gives back the field just set, so the same key goes into the manifest and
    // into the list to be searched for.
    for (int i = 1; i <= 3; ++i) chaves << (mun->infCTe.New()->chCTe = mdfefix::chaveCTe(i));
    for (int i = 1; i <= 2; ++i) chaves << (mun->infNFe.New()->chNFe = mdfefix::chaveNFe(i));
    const QString f = gravarDAMDFe(dir, QStringLiteral("chaves-inteiras"), paginasDAMDFe(*m, d));
    const QString texto = apoiodanfe::textoPdf(f);
    QStringList linhas;
    // The spaces between the groups of a printed key are removed, but the line breaks are kept: a
    // key cut over two lines is not joined again and fails the search.
    for (QString l : texto.split(u'\n')) linhas << l.remove(u' ');
    const QString semEspacos = linhas.join(u'\n');
    for (const QString& k : chaves) {
        // A shorter key could be found by chance or as part of another, so the length is checked
        // before the search.
        ASSERT_EQ(danfe::digitos(k).size(), 44);
        EXPECT_TRUE(semEspacos.contains(danfe::digitos(k))) << k.toStdString() << "\n" << texto.toStdString();
    }
    EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty());
}

// "DATA / HORA DA IMPRESSÃO" on the emitter state's clock, as the manifest's own dates, whatever the
// machine's zone (these machines run on UTC: São Paulo is three hours behind).
TEST(DAMDFeLeiaute, HoraDaImpressaoNoFusoDaUF)
{
    RIDOzMDFeDAMDFeRL d;
    auto m = manifesto();
    autorizarMDFe(*m);
    // The three hours taken off below are those of São Paulo, so the test stops if the fixture's
    // issuer is in another state.
    ASSERT_EQ(m->Emit.enderEmit.UF, QStringLiteral("SP"));
    // The clock is read before and after the print, as the minute may change in between; the
    // printed hour has to agree with one of the two.
    const QDateTime antes = QDateTime::currentDateTimeUtc();
    const report::Documento doc = paginasDAMDFe(*m, d);
    const QDateTime depois = QDateTime::currentDateTimeUtc();
    const auto* item = doc.paginas[0].item(QStringLiteral("rllDataHoraImpressao"));
    ASSERT_NE(item, nullptr);
    // The lambda is called at once with the earlier reading. At 12:30 UTC it gives 09:30 on the
    // same day.
    const QString noEstado = [](const QDateTime& utc) {
        return QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + utc.addSecs(-3 * 3600).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }(antes);
    const QString noEstadoDepois = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                                   depois.addSecs(-3 * 3600).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    // Only the beginning is compared, since the user's name can follow the hour.
    EXPECT_TRUE(item->texto.startsWith(noEstado) || item->texto.startsWith(noEstadoDepois)) << item->texto.toStdString();
}
