// The fills of the CT-e and the MDF-e from the rows the desks store: golden XML valid by the official
// schemas, and the cases of the parties, taxes, units, cargo and insurance as tables.

#include "apoio_transporte.h"
#include "cte_apoio.h"
#include "mdfe_apoio.h"

#include "fiscal/transport/cte/model/pctecte.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "invoicing/transport/preenchimento_cte.h"
#include "invoicing/transport/preenchimento_mdfe.h"
#include "invoicing/transport/identificadores_transporte.h"
#include "invoicing/transport/entrada_cte.h"
#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace transportdesk;
using namespace transporttest;

namespace {

// Base of the CT-e tests and, through the derived fixture, of the MDF-e ones. Each test starts
// from rows written to the database and read back, then changes copies in memory.
class Preenchimento : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = qvrtest::openConnection(QStringLiteral("preenchimento"));
        PrepararBase(db);
        // Read once, after the base is prepared, because the emitter comes from the station's row.
        // Tests that change that row must read it again, as this member keeps the first values.
        emitente = *LerEmitente(db, kEstacao);
    }
    // The row is inserted and then read through the production reader, so the fill gets what the
    // database gives back. Each test calls this once and copies the result for its cases.
    DadosCTe cte(int numero = 10)
    {
        InserirCTe(db, numero);
        return *LerDadosCTe(db, numero);
    }
    // The CT-e written as the generation writes it, the code and time fixed.
    ctetest::Escrito escrever(cte::TCTe& c)
    {
        // The fill leaves cCT at 0, so the code is set here, after it. The argument is taken by
        // reference, so the caller's document keeps 10203040 if it is written again.
        c.ide.cCT = 10203040;
        return ctetest::escrever(c, taSempre);
    }
    QSqlDatabase db;
    EmitenteTransporte emitente;
};

// Follows one stored row through fill, XML, schema, golden file and signature. A failed fill stops
// the test at once, since the later steps would only report its consequences.
TEST_F(Preenchimento, CTeDasLinhasDaGoldenValidaPeloEsquema)
{
    const DadosCTe d = cte();
    cte::TCTe c;
    // The moment is passed in because the emission time goes into the XML, and a golden file
    // cannot match a time taken from the clock.
    ASSERT_EQ(PreencherCTe(d, emitente, c, QDateTime(QDate(2026, 12, 2), QTime(13, 0), QTimeZone::utc())), QString());
    const ctetest::Escrito e = escrever(c);
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    const QByteArray xml = e.xml.toUtf8();
    EXPECT_EQ(ctetest::errosEsquema(xml, QStringLiteral("cte_v4.00.xsd")), QString());
    // The road transport block has a schema of its own, so it is cut out of the document and
    // validated apart from the main check.
    EXPECT_EQ(ctetest::errosEsquema(ctetest::blocoModal(e.xml), QStringLiteral("cteModalRodoviario_v4.00.xsd")), QString());
    // The comparison is on the whole text, so a change in element order or number format fails
    // here even when the schema still accepts it.
    EXPECT_EQ(xml, Golden(QStringLiteral("cte-preenchido.xml"), xml));
    // signed, the document still validates and verifies
    const QByteArray assinado = ctetest::assinar(ctetest::escrever(c).xml);
    EXPECT_EQ(ctetest::errosEsquema(assinado, QStringLiteral("cte_v4.00.xsd")), QString());
    EXPECT_EQ(ctetest::errosAssinatura(assinado), QString());
}

// Every case starts from the same stored row, changes what it is about and states the message
// expected. An empty message means that the document is filled.
TEST_F(Preenchimento, CTeCasosDoPreenchimento)
{
    const DadosCTe base = cte();
    // A null ajuste runs the stored row as it is. A null conferir also skips the schema check,
    // which is why the refused cases leave it null.
    struct Caso {
        const char* nome;
        std::function<void(DadosCTe&, EmitenteTransporte&)> ajuste;
        QString mensagem;
        std::function<void(const cte::TCTe&)> conferir;
    };
    const Caso casos[] = {
        // a contingency form of the station is refused: no CT-e claims a regime it is not in
        {"contingência (1)", [](DadosCTe&, EmitenteTransporte& e) { e.cteTipo = 1; }, kContingenciaCTe, nullptr},
        {"SCAN (2)", [](DadosCTe&, EmitenteTransporte& e) { e.cteTipo = 2; }, kContingenciaCTe, nullptr},
        {"EPEC (3)", [](DadosCTe&, EmitenteTransporte& e) { e.cteTipo = 3; }, kContingenciaCTe, nullptr},
        {"FS-DA (4)", [](DadosCTe&, EmitenteTransporte& e) { e.cteTipo = 4; }, kContingenciaCTe, nullptr},
        {"normal", [](DadosCTe&, EmitenteTransporte& e) { e.cteTipo = 0; }, QString(),
         [](const cte::TCTe& c) { EXPECT_EQ(c.ide.tpEmis, teNormal); }},
        {"pessoa sem IE e ISENTO; componente 0 fora", nullptr, QString(),
         [](const cte::TCTe& c) {
             // The recipient has no state registration on the row and is declared ISENTO, with the
             // CPF reduced to its digits.
             EXPECT_EQ(c.dest.IE, QStringLiteral("ISENTO"));
             EXPECT_EQ(c.dest.CNPJCPF, QStringLiteral("12345678909"));
             EXPECT_EQ(c.rem.CNPJCPF, QStringLiteral("98765432000198"));
             EXPECT_EQ(c.rem.IE, QStringLiteral("111222333444"));
             // The component with value 0 is left out, so two remain. A new component in the
             // seeded rows changes this count.
             EXPECT_EQ(c.vPrest.Comp.Count(), 2);
             EXPECT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 2);
             // Holds only because conferir runs before escrever, which puts the fixed code into
             // the same document.
             EXPECT_EQ(c.ide.cCT, 0);
             EXPECT_EQ(c.Emit.IE, QStringLiteral("244123456119"));
             EXPECT_EQ(c.infCTeNorm.seg[0]->respSeg, rsEmitenteCTe);  // "Outros" of the list
             EXPECT_EQ(c.infCTeNorm.seg[0]->xSeg, QStringLiteral("SEGURADORA DE CARGAS DO BRASIL"));
             EXPECT_EQ(c.infCTeNorm.seg[0]->nApol, QStringLiteral("APOLICE-1234567890-X"));
             EXPECT_EQ(c.infCTeNorm.seg[0]->nAver, QStringLiteral("000123"));
             // The quantities keep the order of the unit rows, so index 0 and index 1 can be
             // checked separately.
             EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0]->cUnid, uKG);
             EXPECT_EQ(c.infCTeNorm.infCarga.infQ[1]->cUnid, uUNIDADE);
         }},
        {"pessoa com IE", [](DadosCTe& d, EmitenteTransporte&) { d.destinatario->ie = QStringLiteral("12.345-6"); }, QString(),
         [](const cte::TCTe& c) { EXPECT_EQ(c.dest.IE, QStringLiteral("123456")); }},
        {"empresa sem fantasia", [](DadosCTe& d, EmitenteTransporte&) { d.remetente->fantasia.clear(); },
         QStringLiteral("Nome fantasia do cliente remetente não foi informado, verifique!"), nullptr},
        {"pessoa sem fantasia",
         [](DadosCTe& d, EmitenteTransporte&) {
             // The same empty trade name that refuses a company in the case above is accepted once
             // the sender is a person. The CPF is then the identifier written, in place of the
             // CNPJ.
             d.remetente->pessoa = QStringLiteral("F");
             d.remetente->cpf = QStringLiteral("123.456.789-09");
             d.remetente->fantasia.clear();
         },
         QString(), [](const cte::TCTe& c) { EXPECT_EQ(c.rem.CNPJCPF, QStringLiteral("12345678909")); }},
        {"remetente sem bairro", [](DadosCTe& d, EmitenteTransporte&) { d.remetente->bairro = QStringLiteral(" "); },
         QStringLiteral("Bairro do cliente remetente não foi informado, verifique!"), nullptr},
        {"remetente sem cep", [](DadosCTe& d, EmitenteTransporte&) { d.remetente->cep.clear(); },
         QStringLiteral("Cep do cliente remetente não foi informado, verifique!"), nullptr},
        {"declaracao", [](DadosCTe& d, EmitenteTransporte&) { d.cte.declaracao = true; }, QString(),
         [](const cte::TCTe& c) {
             // A declaration replaces the invoices: the two NF-e of the row disappear and one
             // entry of type tdDeclaracao takes their place. The count is asserted first because
             // the next line reads index 0.
             EXPECT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 0);
             ASSERT_EQ(c.infCTeNorm.infDoc.infOutros.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.infDoc.infOutros[0]->tpDoc, tdDeclaracao);
         }},
        {"cst 010 recusado", [](DadosCTe& d, EmitenteTransporte&) { d.cte.cstIcms = QStringLiteral("010"); },
         QStringLiteral("O CST do ICMS \"010\" não é aceito no CT-e (00, 20, 40, 41, 51, 60 ou 90), verifique!"), nullptr},
        {"cst 20 com reducao propria",
         [](DadosCTe& d, EmitenteTransporte&) {
             // The reduction set on the row is expected unchanged in pRedBC, 33.33 in and 33.33
             // out, beside a tax of 180.
             d.cte.cstIcms = QStringLiteral("20");
             d.cte.predbcIcms = Currency::fromString(u"33.33");
         },
         QString(),
         [](const cte::TCTe& c) {
             EXPECT_EQ(c.imp.ICMS.SituTrib, cst20);
             EXPECT_EQ(c.imp.ICMS.ICMS20.pRedBC, Currency::fromString(u"33.33"));
             EXPECT_EQ(c.imp.ICMS.ICMS20.vICMS, Currency::fromString(u"180"));
         }},
        {"cst 90 sem credito",
         [](DadosCTe& d, EmitenteTransporte&) { d.cte.cstIcms = QStringLiteral("90"); }, QString(),
         [](const cte::TCTe& c) {
             EXPECT_EQ(c.imp.ICMS.SituTrib, cst90);
             // A default Currency is zero, so neither a credit nor a base reduction may be made up
             // for situation 90 when the row has none.
             EXPECT_EQ(c.imp.ICMS.ICMS90.vCred, Currency());
             EXPECT_EQ(c.imp.ICMS.ICMS90.pRedBC, Currency());
         }},
        {"cst 41", [](DadosCTe& d, EmitenteTransporte&) { d.cte.cstIcms = QStringLiteral("41"); }, QString(),
         [](const cte::TCTe& c) { EXPECT_EQ(c.imp.ICMS.ICMS45.CST, cst41); }},
        {"globalizado com menos de cinco notas", [](DadosCTe& d, EmitenteTransporte&) { d.cte.indGlobalizado = QStringLiteral("S"); },
         QStringLiteral("O CT-e globalizado deve referenciar ao menos 5 NF-e, verifique!"), nullptr},
        {"globalizado DIVERSOS com a IE do emitente",
         [](DadosCTe& d, EmitenteTransporte&) {
             // The base row has two invoices, which the case above shows to be too few. Adding the
             // keys 3, 4 and 5 gives 2 + 3 = 5, exactly the minimum accepted.
             d.cte.indGlobalizado = QStringLiteral("S");
             for (int i = 3; i <= 5; ++i) d.notas.push_back(ctefix::chaveNFe(i));
         },
         QString(),
         [](const cte::TCTe& c) {
             EXPECT_EQ(c.Emit.IE, QStringLiteral("244123456119"));
             // A globalised CT-e does not name the row's recipient. The name becomes DIVERSOS, the
             // registration is the one also expected in Emit, and a CNPJ takes the place of the
             // CPF 12345678909.
             EXPECT_EQ(c.dest.xNome, QStringLiteral("DIVERSOS"));
             EXPECT_EQ(c.dest.IE, QStringLiteral("244123456119"));
             EXPECT_EQ(c.dest.CNPJCPF, QStringLiteral("12345678000195"));
             EXPECT_EQ(c.ide.indGlobalizado, tiSim);
         }},
        {"emitente sem regime", [](DadosCTe&, EmitenteTransporte& e) { e.regimeCrt.clear(); },
         QStringLiteral("Informe o regime tributário (CRT) do emitente nos Parâmetros Gerais, verifique!"), nullptr},
        {"unidades LT e MMBTU",
         [](DadosCTe& d, EmitenteTransporte&) {
             // The two rows get different units in one case, which shows that each quantity is
             // converted from its own row.
             d.unidades[0].un = QStringLiteral("LT");
             d.unidades[1].un = QStringLiteral("MMBTU");
         },
         QString(),
         [](const cte::TCTe& c) {
             EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0]->cUnid, uLITROS);
             EXPECT_EQ(c.infCTeNorm.infCarga.infQ[1]->cUnid, uMMBTU);
         }},
        {"responsavel do seguro o remetente", [](DadosCTe& d, EmitenteTransporte&) { d.cte.responsavelSeguro = 0; }, QString(),
         [](const cte::TCTe& c) { EXPECT_EQ(c.infCTeNorm.seg[0]->respSeg, rsRemetente); }},
        {"tomador outros",
         [](DadosCTe& d, EmitenteTransporte&) {
             // Payer 4 selects the separate toma4 group, which needs a party of its own. The
             // sender's data is reused for the three optional parties, so the expected values are
             // already known.
             d.cte.tomadorServico = 4;
             d.outros = d.recebedor = d.expedidor = d.remetente;
         },
         QString(),
         [](const cte::TCTe& c) {
             EXPECT_EQ(c.ide.toma4.toma, tmOutros);
             EXPECT_EQ(c.ide.toma4.CNPJCPF, QStringLiteral("98765432000198"));
             // The postal code is a number in the model, so it is compared without punctuation or
             // quotes.
             EXPECT_EQ(c.ide.toma4.enderToma.CEP, 13010000);
             EXPECT_EQ(c.exped.xNome, QStringLiteral("INDUSTRIA REMETENTE SA"));
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Fresh copies for each case: what one case changes in the row or in the emitter must not
        // reach the next.
        DadosCTe d = base;
        EmitenteTransporte e = emitente;
        if (k.ajuste) k.ajuste(d, e);
        cte::TCTe c;
        // No moment is passed here, so the emission time is not fixed. No expectation in the table
        // may depend on it.
        EXPECT_EQ(PreencherCTe(d, e, c), k.mensagem);
        if (k.conferir) {
            // The model is checked before it is written, because writing changes the code. The
            // schema check afterwards catches values that look right in the model but do not fit
            // the layout.
            k.conferir(c);
            const ctetest::Escrito w = escrever(c);
            EXPECT_EQ(ctetest::errosEsquema(w.xml.toUtf8(), QStringLiteral("cte_v4.00.xsd")), QString());
        }
    }
}

// The CT-e's emission is the moment it is generated on the shop's wall clock, in its state's zone
// whatever the machine's, on the row's date: 21:23 UTC is 18:23 in São Paulo, not midnight.
TEST_F(Preenchimento, CTeEmitidoNoMomentoENoFusoDaLoja)
{
    const DadosCTe base = cte();
    // The seconds are not zero, so a conversion that dropped them would show. At this moment all
    // the states in the table are still on 2 December.
    const QDateTime agora(QDate(2026, 12, 2), QTime(21, 23, 5), QTimeZone::utc());
    // The two SP rows differ only in the row's date: with 1 December the day moves back and the
    // time stays 18:23:05. AM and AC prove the offsets -04:00 and -05:00, one and two hours behind
    // SP.
    const struct {
        const char* uf;
        QDate data;
        const char* dhEmi;
    } casos[] = {
        {"SP", QDate(2026, 12, 2), "2026-12-02T18:23:05-03:00"},
        {"RJ", QDate(2026, 12, 2), "2026-12-02T18:23:05-03:00"},
        {"AM", QDate(2026, 12, 2), "2026-12-02T17:23:05-04:00"},
        {"AC", QDate(2026, 12, 2), "2026-12-02T16:23:05-05:00"},
        {"SP", QDate(2026, 12, 1), "2026-12-01T18:23:05-03:00"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.uf);
        DadosCTe d = base;
        // Only the day comes from the row. The time of day comes from the moment passed to the
        // fill.
        d.cte.emissao = k.data;
        EmitenteTransporte e = emitente;
        // The emitter's state selects the zone, so changing it alone must change both the local
        // time and the offset.
        e.uf = QString::fromLatin1(k.uf);
        cte::TCTe c;
        ASSERT_EQ(PreencherCTe(d, e, c, agora), QString());
        const ctetest::Escrito w = escrever(c);
        // The whole element is searched, offset included, since the right local time with a wrong
        // offset would be another instant. A failure prints the start of the XML.
        EXPECT_TRUE(w.xml.contains(QStringLiteral("<dhEmi>%1</dhEmi>").arg(QLatin1String(k.dhEmi)))) << w.xml.left(1200).toStdString();
    }
}

// Adds the manifest to the CT-e fixture, so a test can fill both documents from one database and
// one emitter. Its escrever hides the inherited one, and a CT-e written here must name
// Preenchimento::escrever.
class PreenchimentoMDFe : public Preenchimento {
protected:
    DadosMDFe mdfe(int numero = 20)
    {
        InserirMDFe(db, numero);
        return *LerDadosMDFe(db, numero);
    }
    // Passed to the fill as its code generator. It ignores its argument and always returns the
    // same number, which keeps the golden XML stable.
    static int codigo(int) { return 55667788; }
    ctetest::Escrito escrever(mdfe::TMDFe& m)
    {
        // PreencherMDFe is given no moment, so the emission time is overwritten here, after the
        // fill and before the XML is produced.
        m.Ide.dhEmi = TDateTime::encodeDateTime(2026, 12, 2, 10, 0, 0);
        return mdfetest::escrever(m, taSempre);
    }
};

// The manifest's counterpart of the golden CT-e test, with the code fixed through the generator
// and the time fixed while writing.
TEST_F(PreenchimentoMDFe, MDFeDasLinhasDaGoldenValidaPeloEsquema)
{
    const DadosMDFe d = mdfe();
    mdfe::TMDFe m;
    ASSERT_EQ(PreencherMDFe(d, emitente, m, codigo), QString());
    const ctetest::Escrito e = escrever(m);
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    const QByteArray xml = e.xml.toUtf8();
    EXPECT_EQ(mdfetest::errosEsquema(xml, QStringLiteral("mdfe_v3.00.xsd")), QString());
    // As in the CT-e, the road block is validated against its own schema, apart from the document
    // that carries it.
    EXPECT_EQ(mdfetest::errosEsquema(mdfetest::blocoModal(e.xml), QStringLiteral("mdfeModalRodoviario_v3.00.xsd")), QString());
    EXPECT_EQ(xml, Golden(QStringLiteral("mdfe-preenchido.xml"), xml));
    // The document is written again from the same model, which already holds the fixed time, and
    // this second text is what gets signed.
    const QByteArray assinado = mdfetest::assinar(mdfetest::escrever(m).xml);
    EXPECT_EQ(mdfetest::errosEsquema(assinado, QStringLiteral("mdfe_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosAssinatura(assinado), QString());
}

// Works as the CT-e table does: copy the stored manifest, adjust it, compare the message, then
// check the model and its XML. The emitter can be adjusted too, as some rules depend on the
// station and not on the manifest.
TEST_F(PreenchimentoMDFe, MDFeCasosDoPreenchimento)
{
    const DadosMDFe base = mdfe();
    struct Caso {
        const char* nome;
        std::function<void(DadosMDFe&, EmitenteTransporte&)> ajuste;
        QString mensagem;
        std::function<void(const mdfe::TMDFe&)> conferir;
    };
    const Caso casos[] = {
        {"manifesto de CT-e", nullptr, QString(),
         [](const mdfe::TMDFe& m) {
             // The stored manifest has three documents and three unloading towns, and the total
             // counts them under CT-e. The next case turns the same three into NF-e.
             EXPECT_EQ(m.infDoc.infMunDescarga.Count(), 3);
             EXPECT_EQ(m.tot.qCTe, 3);
             EXPECT_EQ(m.tot.cUnid, uKG);  // the manifest's own unit, not TON
             EXPECT_EQ(m.Ide.tpEmit, mdfe::teTransportadora);
             EXPECT_EQ(m.rodo.veicTracao.placa, QStringLiteral("ABC1234"));
             EXPECT_EQ(m.rodo.veicTracao.tpRod, trTruck);
             EXPECT_EQ(m.rodo.veicReboque[0]->placa, QStringLiteral("XYZ9876"));
             EXPECT_EQ(m.rodo.veicReboque[0]->tpCar, tcAberta);
             EXPECT_EQ(m.seg[0]->xSeg, QStringLiteral("SEGURADORA DE CARGAS DO BRASIL"));
             // The endorsements are grouped under their insurance, two in the first one, and do
             // not produce an insurance entry each.
             EXPECT_EQ(m.seg[0]->aver.Count(), 2);
             // The purchase number is text: as a number it would lose its leading zeros and, with
             // 20 digits, would not fit a signed 64-bit integer.
             EXPECT_EQ(m.rodo.infANTT.valePed.disp[0]->nCompra, QStringLiteral("00112233445566778899"));
             EXPECT_EQ(m.prodPred.infLocalCarrega.CEP, 13010000);
             EXPECT_EQ(m.prodPred.infLocalDescarrega.CEP, 20040000);
             EXPECT_EQ(m.prodPred.tpCarga, mdfe::tcCargaGeral);
             // The value is the one returned by codigo, which shows that the fill takes the code
             // from the generator it receives.
             EXPECT_EQ(m.Ide.cMDF, 55667788);
         }},
        {"manifesto de NF-e",
         [](DadosMDFe& d, EmitenteTransporte& e) {
             // Two independent changes meet here. The station's option moves tpEmit to own cargo,
             // while the type of each document moves the count of 3 from qCTe to qNFe.
             e.mdfeTransportadora = 1;
             for (DocumentoMDFe& x : d.documentos) x.tipo = QStringLiteral("NFE");
             d.mdfe.unidade = QStringLiteral("TON");
         },
         QString(),
         [](const mdfe::TMDFe& m) {
             EXPECT_EQ(m.tot.qNFe, 3);
             EXPECT_EQ(m.tot.qCTe, 0);
             EXPECT_EQ(m.tot.cUnid, uTON);
             EXPECT_EQ(m.Ide.tpEmit, mdfe::teTranspCargaPropria);
         }},
        {"sem CEP de descarga", [](DadosMDFe& d, EmitenteTransporte&) { d.mdfe.cepDescarga = QStringLiteral(" "); },
         QStringLiteral("Informe o CEP onde será descarregado, verifique!"), nullptr},
        {"sem nenhum CEP",
         [](DadosMDFe& d, EmitenteTransporte&) {
             // Differs from the case above, where only the unloading code is missing and the fill
             // is refused. With both absent the manifest is accepted and the model keeps 0. A
             // single space counts as absent.
             d.mdfe.cepDescarga.clear();
             d.mdfe.cepCarga = QStringLiteral(" ");
         },
         QString(), [](const mdfe::TMDFe& m) { EXPECT_EQ(m.prodPred.infLocalCarrega.CEP, 0); }},
        {"tipo de carga vazio", [](DadosMDFe& d, EmitenteTransporte&) { d.mdfe.tipoCarga = QStringLiteral("  "); },
         QStringLiteral("Informe o tipo de carga do produto predominante, verifique!"), nullptr},
        {"unidade desconhecida", [](DadosMDFe& d, EmitenteTransporte&) { d.mdfe.unidade = QStringLiteral("SACO"); },
         QStringLiteral("Informe a unidade de medida da carga (M3, KG, TON, UNIDADE ou LITROS), verifique!"), nullptr},
        {"unidade que o total do MDF-e não leva", [](DadosMDFe& d, EmitenteTransporte&) { d.mdfe.unidade = QStringLiteral("M3"); },
         QStringLiteral("A unidade de medida da carga do MDF-e deve ser KG ou TON (\"UN. Medida\" na Aba Totalizadores), "
                        "verifique!"),
         nullptr},
        {"seguro do tomador; apolice longa",
         [](DadosMDFe& d, EmitenteTransporte&) {
             // The responsible party is matched from the text stored on the row, here the payer of
             // the service.
             d.seguros[0].responsavel = QStringLiteral("Tomador");
             // The policy has 25 characters and the expected value is its first 20: the excess is
             // cut from the end and the fill is not refused.
             d.seguros[0].numeroApolice = QStringLiteral("1234567890123456789012345");
         },
         QString(),
         [](const mdfe::TMDFe& m) {
             EXPECT_EQ(m.seg[0]->respSeg, mdfe::rsTomadorServico);
             EXPECT_EQ(m.seg[0]->nApol, QStringLiteral("12345678901234567890"));
         }},
        {"forma normal (0)", [](DadosMDFe&, EmitenteTransporte& e) { e.mdfeTipoEmissao = 0; }, QString(),
         [](const mdfe::TMDFe& m) { EXPECT_EQ(m.Ide.tpEmis, teNormal); }},
        {"contingência (1)", [](DadosMDFe&, EmitenteTransporte& e) { e.mdfeTipoEmissao = 1; }, kContingenciaMDFe, nullptr},
        {"SCAN (2)", [](DadosMDFe&, EmitenteTransporte& e) { e.mdfeTipoEmissao = 2; }, kContingenciaMDFe, nullptr},
        {"DPEC (3)", [](DadosMDFe&, EmitenteTransporte& e) { e.mdfeTipoEmissao = 3; }, kContingenciaMDFe, nullptr},
        {"FSDA (4)", [](DadosMDFe&, EmitenteTransporte& e) { e.mdfeTipoEmissao = 4; }, kContingenciaMDFe, nullptr},
        {"reboque com proprietario",
         [](DadosMDFe& d, EmitenteTransporte&) {
             // A reference into this case's copy, so the owner is added to the existing trailer
             // and not to a new one.
             ReboqueMDFe& b = d.reboques[0];
             // With this flag set and the owner's fields filled, the prop group of the trailer is
             // expected to carry them, the CPF without punctuation.
             b.proprio = true;
             b.cpfcnpjProprietario = QStringLiteral("123.456.789-09");
             b.nomeProprietario = QStringLiteral("JOSE DONO");
             b.rntrc = QStringLiteral("87654321");
             b.ieProprietario = QStringLiteral("ISENTO");
             b.ufProprietario = QStringLiteral("MG");
         },
         QString(),
         [](const mdfe::TMDFe& m) {
             EXPECT_EQ(m.rodo.veicReboque[0]->prop.CNPJCPF, QStringLiteral("12345678909"));
             EXPECT_EQ(m.rodo.veicReboque[0]->prop.UF, QStringLiteral("MG"));
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        DadosMDFe d = base;
        EmitenteTransporte e = emitente;
        if (k.ajuste) k.ajuste(d, e);
        mdfe::TMDFe m;
        // The refusal is compared as a full text, so a changed wording in the fill has to be
        // changed here as well.
        EXPECT_EQ(PreencherMDFe(d, e, m, codigo), k.mensagem);
        if (k.conferir) {
            // Checks the filled model first and then its XML. For refused cases there is no
            // document to validate.
            k.conferir(m);
            const ctetest::Escrito w = escrever(m);
            EXPECT_EQ(mdfetest::errosEsquema(w.xml.toUtf8(), QStringLiteral("mdfe_v3.00.xsd")), QString());
        }
    }
}

// The company's "Inscrição Estadual" as the station's row holds it, through the signed documents: the
// manifest takes an exempt emitter without the element (its schema's choice), the CT-e of the normal
// form never goes without one, and an empty registration is refused by name before anything is signed.
TEST_F(PreenchimentoMDFe, InscricaoEstadualDoEmitenteNosDocumentos)
{
    // Both documents are read once before the loop, since the cases change only the station's row.
    const DadosMDFe manifesto = mdfe();
    const DadosCTe conhecimento = cte();
    // One registration gives two results, because the manifest and the CT-e follow different
    // rules. ieMDFe is null where the manifest is refused, as it is not read in that case.
    const struct {
        const char* ie;
        QString recusaMDFe;  // empty: filled, with the element below (none when empty)
        const char* ieMDFe;
        QString recusaCTe;
    } casos[] = {
        {"ISENTO", QString(), "", kSemIEEmitenteCTe},
        {" isento ", QString(), "", kSemIEEmitenteCTe},
        {"", kSemIEEmitenteMDFe, nullptr, kSemIEEmitenteCTe},
        {" . ", kSemIEEmitenteMDFe, nullptr, kSemIEEmitenteCTe},
        {"244.123.456.119", QString(), "244123456119", QString()},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.ie);
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE parametros_nota SET emitente_ie = :ie WHERE estacao = :e")));
        q.bindValue(QStringLiteral(":ie"), QString::fromUtf8(k.ie));
        q.bindValue(QStringLiteral(":e"), kEstacao);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Read again after the update so that the registration passes through the reader. The
        // fixture's own emitter still holds the first one.
        const EmitenteTransporte e = *LerEmitente(db, kEstacao);

        mdfe::TMDFe m;
        // The result has to match before going on, because the branch below decides from the
        // expected refusal whether there is a document to write.
        ASSERT_EQ(PreencherMDFe(manifesto, e, m, codigo), k.recusaMDFe);
        if (k.recusaMDFe.isEmpty()) {
            const ctetest::Escrito w = escrever(m);
            EXPECT_TRUE(w.ok) << w.alertas.join(QLatin1Char('\n')).toStdString();
            // Cuts the text between the emit tags, so that an IE element elsewhere in the manifest
            // cannot satisfy or break the check.
            const QString emitente = w.xml.section(QStringLiteral("<emit>"), 1).section(QStringLiteral("</emit>"), 0, 0);
            const QString ie = QString::fromUtf8(k.ieMDFe);
            EXPECT_EQ(emitente.contains(QStringLiteral("<IE>")), !ie.isEmpty()) << emitente.toStdString();
            if (!ie.isEmpty()) EXPECT_TRUE(emitente.contains(QStringLiteral("<IE>") + ie + QStringLiteral("</IE>")));
            const QByteArray assinado = mdfetest::assinar(mdfetest::escrever(m).xml);
            EXPECT_EQ(mdfetest::errosEsquema(assinado, QStringLiteral("mdfe_v3.00.xsd")), QString());
            EXPECT_EQ(mdfetest::errosAssinatura(assinado), QString());
        }

        cte::TCTe c;
        ASSERT_EQ(PreencherCTe(conhecimento, e, c), k.recusaCTe);
        if (k.recusaCTe.isEmpty()) {
            // The base class is named because this fixture's escrever takes a manifest and hides
            // the one for the CT-e.
            const QByteArray assinado = ctetest::assinar(Preenchimento::escrever(c).xml);
            // The search includes the start of xNome, so it checks the digits of the registration
            // and also its place directly before the name.
            EXPECT_TRUE(QString::fromUtf8(assinado).contains(QStringLiteral("<IE>244123456119</IE><xNome>")));
            EXPECT_EQ(ctetest::errosEsquema(assinado, QStringLiteral("cte_v4.00.xsd")), QString());
            EXPECT_EQ(ctetest::errosAssinatura(assinado), QString());
        }
    }
}

// "MDFe: Forma de Emissão" as the station's row holds it: the normal form is filled, a contingency
// form (saved by an earlier release, which offered them) is refused before anything is filled.
TEST_F(PreenchimentoMDFe, FormaDeEmissaoDaLinhaDaEstacao)
{
    const DadosMDFe d = mdfe();
    // 0 is the normal form and 1 to 4 are the contingency ones. Each value goes through the
    // database, so the reader is tested along with the fill.
    for (const int forma : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(forma);
        Executar(db, QStringLiteral("UPDATE parametros_nota SET mdfe_tipo_emissao = %1").arg(forma));
        const EmitenteTransporte e = *LerEmitente(db, kEstacao);
        EXPECT_EQ(e.mdfeTipoEmissao, forma);
        mdfe::TMDFe m;
        EXPECT_EQ(PreencherMDFe(d, e, m, codigo), forma == 0 ? QString() : kContingenciaMDFe);
        // The manifest number tells whether the fill started: it has the row's number for form 0
        // and is still 0 after a refusal.
        EXPECT_EQ(m.Ide.nMDF, forma == 0 ? d.mdfe.numero : 0);
    }
}

// Regenerating the same manifest must ask for a code again and not derive it from the row.
TEST_F(PreenchimentoMDFe, CodigoNovoACadaGeracao)
{
    const DadosMDFe d = mdfe();
    mdfe::TMDFe a, b;
    int n = 0;
    // The counter is shared by the two fills, so each request gives another number. Equal codes
    // would mean that the second fill did not use what the generator returned.
    ASSERT_EQ(PreencherMDFe(d, emitente, a, [&](int) { return ++n; }), QString());
    ASSERT_EQ(PreencherMDFe(d, emitente, b, [&](int) { return ++n; }), QString());
    EXPECT_NE(a.Ide.cMDF, b.Ide.cMDF);
}

}  // namespace

// The tax regime as the parameters store it (0 Simples Nacional, 1 excesso de sublimite, 2 Regime
// Normal, 3 MEI) written as the CT-e's CRT 1 to 4; nothing stored is refused before the document;
// the MDF-e's layout has no regime field and writes none whatever the choice.
TEST_F(Preenchimento, RegimeTributarioDeCadaEscolhaNoCRTDoCTe)
{
    const DadosCTe d = cte();
    // The code written is the stored choice plus one: 0 becomes 1 and 3 becomes 4. Writing the
    // stored value directly would still give valid codes for 1 to 3, but for another regime, so
    // the schema alone would not notice.
    const struct {
        const char* armazenado;
        const char* crt;
    } casos[] = {{"0", "1"}, {"1", "2"}, {"2", "3"}, {"3", "4"}};
    for (const auto& k : casos) {
        EmitenteTransporte e = emitente;
        e.regimeCrt = QString::fromLatin1(k.armazenado);
        cte::TCTe c;
        ASSERT_EQ(PreencherCTe(d, e, c, QDateTime(QDate(2026, 12, 2), QTime(13, 0), QTimeZone::utc())), QString()) << k.armazenado;
        const ctetest::Escrito x = escrever(c);
        EXPECT_TRUE(x.xml.contains(QStringLiteral("<CRT>%1</CRT>").arg(QLatin1String(k.crt)))) << k.armazenado;
        EXPECT_EQ(ctetest::errosEsquema(x.xml.toUtf8(), QStringLiteral("cte_v4.00.xsd")), QString()) << k.armazenado;
    }
    EmitenteTransporte semRegime = emitente;
    // 7 is not one of the four stored choices. It gets the same refusal as an empty regime and is
    // not turned into a code.
    semRegime.regimeCrt = QStringLiteral("7");
    cte::TCTe c;
    EXPECT_EQ(PreencherCTe(d, semRegime, c), QStringLiteral("Informe o regime tributário (CRT) do emitente nos Parâmetros Gerais, verifique!"));
}

TEST_F(PreenchimentoMDFe, RegimeTributarioNaoEntraNoMDFe)
{
    const DadosMDFe d = mdfe();
    for (const char* regime : {"0", "1", "2", "3"}) {
        EmitenteTransporte e = emitente;
        e.regimeCrt = QString::fromLatin1(regime);
        mdfe::TMDFe m;
        ASSERT_EQ(PreencherMDFe(d, e, m, codigo), QString()) << regime;
        // The text is searched in the whole XML and not as an element, so no tag of the manifest
        // may contain these letters.
        EXPECT_FALSE(escrever(m).xml.contains(QStringLiteral("CRT"))) << regime;
    }
}

// A taxed freight declares its tax: situation × the fields left empty or typed → the XML's base,
// tax and amount to receive (the empty ones from "Total Serviço" and the rate, the typed ones kept),
// or the refusal naming the field; every document written valid by the schema.
TEST_F(Preenchimento, ICMSDoFreteCompletadoOuRecusadoPorSituacao)
{
    const DadosCTe base = cte();
    // The columns are kept as text so that a row reads like what is typed on the desk and an empty
    // field can be told from a typed one. The first group is input, the second the expected XML,
    // and campo marks a refusal.
    struct Caso {
        const char* cst;
        const char *total, *bc, *aliquota, *icms, *receber, *reducao;
        const char *vBC, *vICMS, *vRec;  // empty: no such tag
        const char* campo;               // the refusal's field, or none
    };
    // Traced examples: 1234.56 at 7% is 86.4192, written 86.42. A total of 200 reduced by 40%
    // gives a base of 120, and 12% of it is 14.40. A typed base of 100 gives 12.00 of tax, while
    // the amount to receive is still the total of 150. A typed tax of 17.50 is refused, as 12% of
    // 150 is 18.
    const Caso casos[] = {
        // the fault met: a 150,00 freight at 12% with the values left empty
        {"00", "150", "0", "12", "0", "0", "0", "150.00", "18.00", "150.00", nullptr},
        {"00", "150", "", "12", "", "", "", "150.00", "18.00", "150.00", nullptr},
        // typed values kept
        {"00", "150", "150", "12", "18", "140", "0", "150.00", "18.00", "140.00", nullptr},
        {"00", "150", "100", "12", "0", "0", "0", "100.00", "12.00", "150.00", nullptr},
        {"00", "1234.56", "0", "7", "0", "0", "0", "1234.56", "86.42", "1234.56", nullptr},
        // a reduced base: the total less the reduction
        {"20", "200", "0", "12", "0", "0", "40", "120.00", "14.40", "200.00", nullptr},
        {"90", "300", "0", "4", "0", "0", "0", "300.00", "12.00", "300.00", nullptr},
        // untaxed situations keep what they have (no base nor tax in the layout's group)
        {"40", "150", "0", "0", "0", "150", "0", "", "", "150.00", nullptr},
        {"90", "150", "0", "0", "0", "150", "0", "0.00", "0.00", "150.00", nullptr},
        // refused: no rate, or a tax that does not follow from the base and rate
        {"00", "150", "0", "0", "0", "0", "0", "", "", "", "aliquota_icms"},
        {"20", "150", "0", "", "0", "0", "0", "", "", "", "aliquota_icms"},
        {"00", "150", "150", "12", "17.50", "0", "0", "", "", "", "valor_icms"},
    };
    // An empty column becomes a zero Currency without reaching the parser, so an empty field and a
    // typed 0 enter the calculation alike.
    const auto valor = [](const char* t) { return QString::fromLatin1(t).isEmpty() ? Currency() : Currency::parse(QString::fromLatin1(t)); };
    // Returns the text of the first element with this name, up to the next opening bracket: from
    // <vRec>150.00</vRec> it takes 150.00. The closing bracket is part of the search, so a longer
    // name with the same beginning does not match.
    const auto tag = [](const QString& xml, const char* nome) {
        const QString a = QStringLiteral("<%1>").arg(QLatin1String(nome));
        const int i = xml.indexOf(a);
        // A missing element gives a null string, which compares equal to the empty text that the
        // table uses for a tag not written.
        if (i < 0) return QString();
        const int f = xml.indexOf(QLatin1Char('<'), i + a.size());
        return xml.mid(i + a.size(), f - i - a.size());
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 total %2 bc '%3' aliq '%4' icms '%5' rec '%6'")
                         .arg(QLatin1String(k.cst), QLatin1String(k.total), QLatin1String(k.bc), QLatin1String(k.aliquota),
                              QLatin1String(k.icms), QLatin1String(k.receber))
                         .toStdString());
        DadosCTe d = base;
        d.cte.cstIcms = QString::fromLatin1(k.cst);
        d.cte.totalServico = valor(k.total);
        d.cte.bcIcms = valor(k.bc);
        d.cte.aliquotaIcms = valor(k.aliquota);
        d.cte.valorIcms = valor(k.icms);
        d.cte.valorReceber = valor(k.receber);
        d.cte.predbcIcms = valor(k.reducao);
        // The calculation is also called directly, on the same row as the fill, because only its
        // result names the field. The fill returns just a message.
        const ValoresCTe v = ValoresDoCTe(d.cte);
        cte::TCTe c;
        const QString m = PreencherCTe(d, emitente, c);
        if (k.campo) {
            ASSERT_NE(v.campo, nullptr);
            EXPECT_STREQ(v.campo, k.campo);
            // The two calls must agree, so the operator reads from the fill the same reason that
            // the calculation gives for the field.
            EXPECT_EQ(m, v.mensagem);
            EXPECT_TRUE(m.contains(QStringLiteral("Aba Valores"))) << m.toStdString();
            // A refused case ends here, with no document to write. Its empty expected columns are
            // not compared.
            continue;
        }
        ASSERT_EQ(m, QString());
        const ctetest::Escrito w = escrever(c);
        EXPECT_EQ(ctetest::errosEsquema(w.xml.toUtf8(), QStringLiteral("cte_v4.00.xsd")), QString());
        EXPECT_EQ(tag(w.xml, "vBC"), QLatin1String(k.vBC));
        EXPECT_EQ(tag(w.xml, "vICMS"), QLatin1String(k.vICMS));
        EXPECT_EQ(tag(w.xml, "vRec"), QLatin1String(k.vRec));
        // The total of the service is compared for every accepted row, formatted with two
        // decimals: 150 is expected as 150.00, whatever was typed as amount to receive.
        EXPECT_EQ(tag(w.xml, "vTPrest"), valor(k.total).toString(2));
    }
}

// Every identifier the manifest takes is checked before it is filled, by the rule the customer
// registry checks with: a table of field × value, valid or refused naming the field and its tab.
TEST_F(PreenchimentoMDFe, IdentificadoresConferidosAntesDoPreenchimento)
{
    // The stored manifest must pass with all its identifiers, or the valid rows would fail because
    // of a field they do not touch. Each adjustment then puts a single value under test.
    const DadosMDFe base = mdfe();
    using Ajuste = std::function<void(DadosMDFe&, const QString&)>;
    const Ajuste placa = [](DadosMDFe& d, const QString& v) { d.mdfe.placa = v; };
    const Ajuste renavam = [](DadosMDFe& d, const QString& v) { d.mdfe.renavan = v; };
    // Besides the number under test, it marks the truck as a third party's and fills the other
    // owner fields with valid data, so that a refusal can come only from the number.
    const Ajuste dono = [](DadosMDFe& d, const QString& v) {
        d.mdfe.tracaoDeTerceiro = true;
        d.mdfe.cpfcnpjProprietario = v;
        d.mdfe.rntrcProprietario = QStringLiteral("12345678");
        d.mdfe.nomeProprietario = QStringLiteral("DONO DO CAMINHAO");
        d.mdfe.ufProprietario = QStringLiteral("SP");
    };
    // The owner is set first with a valid CPF and the registration afterwards. In the other order
    // a refused CPF could hide the result of the registration.
    const Ajuste ieDono = [&](DadosMDFe& d, const QString& v) {
        dono(d, QStringLiteral("123.456.789-09"));
        d.mdfe.ieProprietario = v;
    };
    // This adjustment and the following ones change the first entry of a list, so the stored
    // manifest needs at least one driver, contractor, trailer, toll voucher and insurance.
    const Ajuste condutor = [](DadosMDFe& d, const QString& v) { d.condutores.at(0).cpf = v; };
    const Ajuste contratante = [](DadosMDFe& d, const QString& v) { d.contratantes.at(0) = v; };
    const Ajuste placaReboque = [](DadosMDFe& d, const QString& v) { d.reboques.at(0).placa = v; };
    const Ajuste renavamReboque = [](DadosMDFe& d, const QString& v) { d.reboques.at(0).renavan = v; };
    const Ajuste fornecedor = [](DadosMDFe& d, const QString& v) { d.vales.at(0).fornecedor = v; };
    const Ajuste seguradora = [](DadosMDFe& d, const QString& v) { d.seguros.at(0).cnpjSeguradora = v; };
    struct Caso {
        // A reference, not a copy: the adjustments are declared before the table in the same
        // function and live as long as it does.
        const Ajuste& ajuste;
        const char* valor;
        const char* campo;  // the field refused, or none
    };
    // Check digits are verified, not only lengths: for 123.456.789 the CPF digits work out as 0
    // and 9, so -09 passes and -00 is refused. The kind matters too: a driver cannot have a CNPJ
    // nor an insurer a CPF. Plates are accepted in the old and the newer pattern, with a hyphen or
    // in lower case.
    const Caso casos[] = {
        {placa, "ABC-1234", nullptr},
        {placa, "abc1d23", nullptr},
        {placa, "AB-12345", "placa_veiculo"},
        {placa, "ABC12345", "placa_veiculo"},
        {renavam, "12345678901", nullptr},
        {renavam, "123456789", nullptr},
        {renavam, "12a34567890", "renavan"},
        {renavam, "1234567", "renavan"},
        {dono, "123.456.789-09", nullptr},
        {dono, "11.222.333/0001-81", nullptr},
        {dono, "123.456.789-00", "prop_cpfcnpj"},
        {dono, "11.222.333/0001-80", "prop_cpfcnpj"},
        {dono, "1234567890", "prop_cpfcnpj"},
        {ieDono, "ISENTO", nullptr},
        {ieDono, "110.042.490.114", nullptr},
        {ieDono, "110.042.490.115", "prop_ie"},
        {condutor, "123.456.789-09", nullptr},
        {condutor, "111.444.777-36", "cpf_condutor"},
        {condutor, "11.222.333/0001-81", "cpf_condutor"},
        {contratante, "98.765.432/0001-98", nullptr},
        {contratante, "98.765.432/0001-99", "contratantes_cnpj"},
        {contratante, "98.765.432/0001-9X", "contratantes_cnpj"},
        {placaReboque, "XYZ-9876", nullptr},
        {placaReboque, "XY-98765", "placa_reboque"},
        {renavamReboque, "98765432A", "renavan_reboque"},
        {fornecedor, "11.222.333/0001-82", "vale_fornecedor"},
        {seguradora, "33.000.167/0001-01", nullptr},
        {seguradora, "123.456.789-09", "seguros_cnpj_seguradora"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.valor);
        DadosMDFe d = base;
        k.ajuste(d, QString::fromLatin1(k.valor));
        // The check is run alone and then through the fill on the same data, so the table covers
        // the rule and also its use before filling.
        const auto invalido = IdentificadorInvalidoMDFe(d);
        mdfe::TMDFe m;
        const QString mensagem = PreencherMDFe(d, emitente, m, codigo);
        // A valid value must pass both. Testing only the check would miss a refusal that comes
        // from elsewhere in the fill.
        if (!k.campo) {
            EXPECT_FALSE(invalido) << invalido->mensagem.toStdString();
            EXPECT_EQ(mensagem, QString());
            continue;
        }
        // Must stop the case when nothing was refused, because the lines below read the result.
        ASSERT_TRUE(invalido);
        EXPECT_STREQ(invalido->campo, k.campo);
        // The value is quoted as it was typed, punctuation included, so that the operator can find
        // it on the screen.
        EXPECT_TRUE(invalido->mensagem.contains(QString::fromLatin1(k.valor))) << invalido->mensagem.toStdString();
        // The tab named in the message has to be the one returned beside the field, which keeps
        // the text and the structured result in step.
        EXPECT_TRUE(invalido->mensagem.contains(QStringLiteral("Corrija-o na Aba ") + QString::fromUtf8(invalido->aba)))
            << invalido->mensagem.toStdString();
        EXPECT_EQ(mensagem, invalido->mensagem);
    }
}

// "UN. Carga" offers the CT-e's own units, and each is declared as its layout code.
TEST_F(Preenchimento, UnidadesDaCargaDoCTe)
{
    EntradaCTe e(db);
    // The order is part of the expectation, since the codes below are matched by position.
    EXPECT_EQ(e.Unidades(), (QStringList{QStringLiteral("M3"), QStringLiteral("KG"), QStringLiteral("TON"),
                                         QStringLiteral("UNIDADE"), QStringLiteral("LITROS"), QStringLiteral("MMBTU")}));
    // Runs parallel to the list above. The loop is bounded by the size of that list, so a unit
    // added there needs its code here, at the same position.
    const TUnidMed codigos[] = {uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU};
    DadosCTe d = cte();
    for (int i = 0; i < e.Unidades().size(); ++i) {
        SCOPED_TRACE(e.Unidades()[i].toStdString());
        // Only the first quantity changes, and each unit is filled into a new document, so a code
        // left from the previous turn cannot pass for the right one.
        d.unidades[0].un = e.Unidades()[i];
        cte::TCTe c;
        ASSERT_EQ(PreencherCTe(d, emitente, c), QString());
        EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0]->cUnid, codigos[i]);
    }
}
