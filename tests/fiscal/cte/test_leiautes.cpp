// Layouts 3.00 and 2.00 of the CT-e, CT-e OS and GTV-e. No schema package of these layouts is kept,
// so each document's text is pinned by a file of fixtures/leiautes (checked by hand against the
// layout's group order when it was written); the tables below hold what sets the layouts apart, and
// every document reads back and is written again as the same bytes, signed and enveloped too.
//
// QVR_GRAVAR_LEIAUTES=1 writes the files anew instead of comparing (then review the difference).

#include "cte_apoio.h"

#include "fiscal/transport/cte/xml/pctecter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ctetest;
using namespace cte;

namespace {

// The reading and the recording branch of textoFixado both take their folder from here, under the
// source root, so a recording run changes the files in the source tree and not a copy in the build
// folder.
QString pastaLeiautes() { return raizFontes() + QStringLiteral("/tests/fiscal/cte/fixtures/leiautes"); }

// Gives the text a document is expected to have. In recording mode it stores the text just written
// and hands that same text back, so the caller's comparison cannot fail in such a run; only a run
// without the variable tests anything.
QString textoFixado(const QString &nome, const QString &escrito)
{
    const QString caminho = pastaLeiautes() + QLatin1Char('/') + nome + QStringLiteral(".xml");
    QFile f(caminho);
    if (qEnvironmentVariableIsSet("QVR_GRAVAR_LEIAUTES")) {
        QDir().mkpath(pastaLeiautes());
        // The newline added here is the one that chopped(1) takes off when reading. A fixture
        // edited by hand must still end in exactly one newline: without it the final ">" would be
        // cut, and with two the comparison would fail.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(escrito.toUtf8() + '\n');
        return escrito;
    }
    // A missing file gives a text that no document can equal, so the comparison fails and its
    // output shows the path that was looked for.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(sem o arquivo %1)").arg(caminho);
    return QString::fromUtf8(f.readAll()).chopped(1);
}

// Reads the XML into a model and writes that model again. When the read fails, the result has
// empty xml and the reader's error as its alert, and naoLidos stays as the caller passed it; an
// empty naoLidos therefore means something only together with a check of the xml.
Escrito reescrever(const QByteArray &xml, TpcnTagAssinatura assinatura, QStringList *naoLidos = nullptr,
                   TCTe *modelo = nullptr)
{
    TCTe proprio;
    // With modelo given, the document is read into the caller's object, which can then be
    // inspected field by field; otherwise the local model serves and is dropped on return.
    TCTe &c = modelo ? *modelo : proprio;
    TCTeR r(&c);
    Escrito e;
    if (!r.LerXml(xml)) {
        e.alertas << r.Erro();
        return e;
    }
    if (naoLidos)
        *naoLidos = r.ElementosNaoLidos();
    // The writer's two CSRT settings are cleared here, so the rewritten text rests on what was
    // read from the document and not on settings meant for composing a new one.
    return escrever(c, assinatura, [](TCTeW &w) { w.IdCSRT = 0; w.CSRT.clear(); });
}

// The fixture's name alone decides the layout expected by the tests: "cte200-aereo" gives 2.00,
// while "cte300-aereo", "cteos300-passageiros" and "gtve300-contingencia" all give 3.00. A new
// 2.00 fixture has to start with "cte200" to be checked as one.
bool antiga(const QString &nome) { return nome.startsWith(QLatin1String("cte200")); }
QString versaoDe(const QString &nome) { return antiga(nome) ? QStringLiteral("2.00") : QStringLiteral("3.00"); }
// Picks the envelope's root element from the name. "cteos" has to be tested before falling back to
// cteProc, because those names begin with "cte" as well.
QString proc(const QString &nome)
{
    return nome.startsWith(QLatin1String("gtve")) ? QStringLiteral("GTVeProc")
           : nome.startsWith(QLatin1String("cteos")) ? QStringLiteral("cteOSProc")
                                                     : QStringLiteral("cteProc");
}

} // namespace

TEST(LeiautesCTe, TextoFixadoDeCadaDocumento)
{
    for (const ctefix::Fixture &f : ctefix::fixturesAnteriores()) {
        SCOPED_TRACE(f.nome.toStdString());
        TCTe c;
        ctefix::montar(c, f.nome);
        const Escrito e = escrever(c);
        EXPECT_TRUE(e.ok) << e.alertas.join(u'\n').toStdString();
        // Compared as whole bytes, so a change of element order, number format or spacing in any
        // older document shows up here, even where the table of OQueSeparaOsLeiautes has no entry
        // for it.
        EXPECT_EQ(e.xml, textoFixado(f.nome, e.xml));
        // the key's code and check digit written back: a second run gives the same bytes
        EXPECT_EQ(escrever(c).xml, e.xml);
        // the root, infCte and the modal block carry the document's own layout
        const QString versao = antiga(f.nome) ? QStringLiteral("2.00") : QStringLiteral("3.00");
        // The pattern stops after the version and leaves the tag open, since infCte has other
        // attributes, such as its Id.
        EXPECT_TRUE(e.xml.contains(QStringLiteral("<infCte versao=\"%1\"").arg(versao)));
        // The modal block is checked only when present, so a document written without one passes.
        if (e.xml.contains(QLatin1String("<infModal"))) {
            EXPECT_TRUE(e.xml.contains(QStringLiteral("<infModal versaoModal=\"%1\">").arg(versao)));
        }
        // With --noout and no schema, xmllint checks only that the text is well formed; the order
        // and content of the groups rest on the fixture file.
        EXPECT_EQ(executar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), gravarTemporario(e.xml.toUtf8())}).rc, 0);
    }
}

// Takes each older fixture through three stages: unsigned, where the bytes must match; signed,
// where the canonical form must match and the signature must still verify; and enveloped, where
// the protocol must also come back letter for letter.
TEST(LeiautesCTe, IdaEVoltaAssinadoEEnvelopado)
{
    for (const ctefix::Fixture &f : ctefix::fixturesAnteriores()) {
        SCOPED_TRACE(f.nome.toStdString());
        const Escrito e = escreverFixture(f.nome);
        QStringList naoLidos;
        const Escrito volta = reescrever(e.xml.toUtf8(), taSomenteSeAssinada, &naoLidos);
        EXPECT_EQ(volta.xml, e.xml) << volta.alertas.join(u'\n').toStdString();
        // Every element the writer produced must have a place in the reader. A field added to the
        // writer alone is listed here by name.
        EXPECT_TRUE(naoLidos.isEmpty()) << naoLidos.join(u' ').toStdString();
        if (f.nome.endsWith(QLatin1String("-autorizado"))) {
            // the envelope and its protocol carry the document's layout
            const QString versao = antiga(f.nome) ? QStringLiteral("2.00") : QStringLiteral("3.00");
            EXPECT_TRUE(e.xml.startsWith(QStringLiteral("<cteProc versao=\"%1\"").arg(versao))) << e.xml.left(80).toStdString();
            EXPECT_TRUE(e.xml.contains(QStringLiteral("<protCTe versao=\"%1\">").arg(versao)));
            // These fixtures are already written inside an envelope, so signing them and wrapping
            // them a second time below would make no sense.
            continue;
        }
        const QByteArray assinado = assinar(e.xml);
        const Escrito relido = reescrever(assinado, taSomenteSeAssinada);
        // Canonical forms are compared from here on, so differences of serialization that leave
        // the XML the same do not count. The signature check that follows is the stricter test, as
        // a changed value inside the signed part would break the digest.
        EXPECT_EQ(canonico(relido.xml.toUtf8()), canonico(assinado));
        EXPECT_EQ(errosAssinatura(relido.xml.toUtf8()), QString());
        // enveloped with the protocol as the authority sends it (its own Id): kept as received
        const QString envelope = proc(f.nome);
        // Takes the 44 digits after the first Id="CTe. This is done on the signed document before
        // the protocol is joined to it, because the protocol's own Id starts with the same three
        // letters.
        const QString chave = QString::fromUtf8(assinado).section(QStringLiteral("Id=\"CTe"), 1).left(44);
        const QString prot = QStringLiteral(
            "<protCTe versao=\"%1\"><infProt Id=\"CTe135240000000123\"><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
            "<chCTe>%2</chCTe><dhRecbto>2024-12-02T10:05:00-03:00</dhRecbto><nProt>135240000000123</nProt>"
            "<digVal>EfatjsUqKYSrqv18O1FlA3hcIHI=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
            "</infProt></protCTe>").arg(versaoDe(f.nome), chave);
        QString doc = QString::fromUtf8(assinado);
        // An XML declaration is allowed only at the very start of a document, so it has to go
        // before the text is placed inside the envelope.
        doc.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
        const QString texto = QStringLiteral("<%1 versao=\"%2\" xmlns=\"http://www.portalfiscal.inf.br/cte\">")
                                  .arg(envelope, versaoDe(f.nome)) + doc + prot + QStringLiteral("</%1>").arg(envelope);
        TCTe lido;
        const Escrito volta2 = reescrever(texto.toUtf8(), taSomenteSeAssinada, nullptr, &lido);
        // The protocol is compared as literal text, not in canonical form: the model must hold the
        // exact string received, and the next check wants that same string in the output.
        EXPECT_EQ(lido.procCTe.XML_prot, prot);
        EXPECT_TRUE(volta2.xml.contains(prot));
        EXPECT_EQ(canonico(volta2.xml.toUtf8()), canonico(texto.toUtf8()));
        EXPECT_EQ(errosAssinatura(volta2.xml.toUtf8()), QString());
    }
}

TEST(LeiautesCTe, OQueSeparaOsLeiautes)
{
    // One row is a fixture, the layout to write it in, the texts that must appear and those that
    // must not. An entry spanning several tags also pins their order and that nothing stands
    // between them. Each row needs at least one text in tem, because an empty document would
    // satisfy naoTem by itself.
    struct Caso {
        const char *fixture;
        double versao; // 0: the fixture's own
        QStringList tem, naoTem;
    } casos[] = {
        {"cte-rodoviario", 3.00,
         {"<toma3><toma>0</toma></toma3>", "<indIEToma>1</indIEToma>", "<dhEmi>2024-12-02T10:00:00-03:00</dhEmi>",
          "<qtdRat>1.50</qtdRat>", "<qtdRat>2.25</qtdRat>", "<infRespTec>", "<vCargaAverb>",
          "<xNome>CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>", "<CRT>3</CRT>"},
         {"<forPag>", "<toma03>", "<refCTE>", "<dPrev>2024-12-04</dPrev><lota>", "<veic>", "<moto>", "<lacRodo>"}},
        {"cte-rodoviario", 4.00, {"<qtdRat>1.500</qtdRat>", "<xNome>CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"},
         {"<infCteAnu>"}},
        {"cte300-rodoviario", 0, {"<rodo><RNTRC>12345678</RNTRC><occ>", "<IEST>123456789</IEST>"}, {"<valePed>", "<CIOT>"}},
        {"cte200-rodoviario", 0,
         {"<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><forPag>1</forPag>", "<dhEmi>2024-12-02T10:00:00</dhEmi>",
          "<toma03><toma>0</toma></toma03>", "<refCTE>", "<lota>1</lota>", "<CIOT>123456789012</CIOT>", "<valePed>",
          "<veic>", "<prop><CPF>12345678909</CPF>", "<lacRodo><nLacre>LR-1</nLacre></lacRodo>", "<moto>",
          "<seg><respSeg>0</respSeg>", "<nAver>AV-456</nAver><vCarga>35000.00</vCarga></seg>", "<xNomeAE>GASOLINA</xNomeAE>",
          "<idDocAntEle><chave>", "<qtdRat>1.50</qtdRat>"},
         {"<indIEToma>", "<IEST>", "<infRespTec>", "<vCargaAverb>", "<indGlobalizado>", "<chCTe>", "<qTotEmb>"}},
        {"cte200-icms-sn", 0, {"<ICMSSN><indSN>1</indSN></ICMSSN>", "<CRT>1</CRT>"}, {"<CST>90</CST>"}},
        {"cte-icms-sn", 3.00, {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>"}, {}},
        {"cte300-substituto-anulacao", 0, {"<refCteAnu>", "<indAlteraToma>1</indAlteraToma>"}, {"<tomaICMS>", "<tomaNaoICMS>"}},
        {"cte300-substituto-tomador", 0, {"<tomaICMS><refNF><CNPJ>98765432000198</CNPJ><mod>01</mod>"}, {"<refCteAnu>"}},
        {"cte-substituto", 3.00, {"<tomaICMS><refCte/></tomaICMS>"}, {}},
        {"cte200-substituto", 0, {"<tomaNaoICMS><refCteAnu>"}, {"<tomaICMS>", "<indAlteraToma>"}},
        {"cte300-complemento", 0, {"<infCteComp><chCTe>"}, {"<chave>"}},
        {"cte200-complemento", 0, {"<infCteComp><chave>"}, {"<chCTe>"}},
        {"cte300-anulacao", 0, {"<infCteAnu><chCte>", "<dEmi>2024-11-30</dEmi></infCteAnu>"}, {"<infCTeNorm>"}},
        {"cte200-anulacao", 0, {"<infCteAnu><chCte>"}, {}},
        {"cte300-aereo", 0, {"<cInfManu>02</cInfManu>", "</tarifa><peri><nONU>1203</nONU><qTotEmb>"}, {"<xLAgEmi>"}},
        {"cte200-aereo", 0,
         {"<xLAgEmi>AGENTE SP</xLAgEmi><IdT>TOM-1</IdT><tarifa>", "</tarifa><natCarga>", "<cInfManu>2</cInfManu><cInfManu>6</cInfManu><cIMP>ABC</cIMP>"},
         {"<peri>", "<cInfManu>02</cInfManu>"}},
        {"cte200-aquaviario", 0,
         {"<nBooking>BK-1</nBooking><nCtrl>CT-1</nCtrl><xNavio>", "<prtDest>RIO GRANDE</prtDest><tpNav>1</tpNav><irin>"},
         {"</detCont><tpNav>"}},
        {"cte-aquaviario", 3.00, {"</detCont><tpNav>1</tpNav></aquav>"}, {"<nBooking>"}},
        {"cte300-ferroviario", 0, {"<trafMut><respFat>1</respFat><ferrEmi>1</ferrEmi><vFrete>900.00</vFrete><chCTeFerroOrigem>"}, {"<idTrem>"}},
        {"cte200-ferroviario", 0,
         {"<trafMut><respFat>1</respFat><ferrEmi>1</ferrEmi></trafMut><fluxo>FLX01</fluxo><idTrem>TR01</idTrem><vFrete>900.00</vFrete><ferroEnv>",
          "<detVag><nVag>00001234</nVag><cap>80.00</cap><tpVag>GDE</tpVag><pesoR>75.50</pesoR><pesoBC>76.00</pesoBC></detVag>"},
         {"<chCTeFerroOrigem>"}},
        {"cte300-multimodal", 0, {"<seg><infSeg><xSeg>SEGURADORA MULTI</xSeg>"}, {}},
        {"cte200-multimodal", 0, {"<indNegociavel>1</indNegociavel></multimodal>"}, {"<seg>"}},
        {"cteos300-passageiros", 0, {"<tpServ>6</tpServ><indIEToma>1</indIEToma>", "<infTribFed>", "<infRespTec>"}, {}},
        {"cteos-passageiros", 2.00, {"<infCarga>", "<toma><CNPJ>"}, {"<infTribFed>", "<infServico>", "<indIEToma>", "<infRespTec>"}},
        {"gtve300-contingencia", 0, {"<toma><toma>0</toma></toma>", "<dhCont>2024-12-02T09:00:00-03:00</dhCont>"}, {"<CRT>"}},
    };
    for (const Caso &k : casos) {
        // The version is part of the trace because one fixture can have several rows:
        // cte-rodoviario is written at 3.00, expecting a qtdRat of 1.50, and again at 4.00,
        // expecting 1.500.
        SCOPED_TRACE(std::string(k.fixture) + " " + std::to_string(k.versao));
        TCTe c;
        ctefix::montar(c, QString::fromLatin1(k.fixture));
        // Only the version number is replaced; all other data stay as the fixture set them. What
        // differs in the output is thus the writer's choice for that layout, for instance dropping
        // groups the model still holds.
        if (k.versao > 0)
            c.infCTe.versao = k.versao;
        const Escrito e = escrever(c);
        for (const QString &t : k.tem)
            EXPECT_TRUE(e.xml.contains(t)) << t.toStdString();
        for (const QString &t : k.naoTem)
            EXPECT_FALSE(e.xml.contains(t)) << t.toStdString();
    }
}

// Two rules that changed with 4.00 are written under older layouts here: how the issuer is
// identified, and whether the regime code must be present.
TEST(LeiautesCTe, EmitenteERegimeAntesDo400)
{
    // a person issues from 4.00 only: an older layout takes the CNPJ, its registration required
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-emitente-cpf"));
    c.infCTe.versao = 3.00;
    const Escrito e = escrever(c);
    // The eleven digits of the person's number land in the CNPJ element, which holds fourteen, and
    // the missing registration is written as an empty IE. The document is still produced; the two
    // alerts below are what report the problem.
    EXPECT_TRUE(e.xml.contains(QLatin1String("<emit><CNPJ>12345678909</CNPJ><IE/>"))) << e.xml.toStdString();
    EXPECT_GE(alertasCom(e.alertas, QStringLiteral("ID:#098/CNPJ")), 1);
    EXPECT_GE(alertasCom(e.alertas, QStringLiteral("ID:#099/IE")), 1);
    // the regime code is optional before 4.00
    TCTe g;
    ctefix::montar(g, QStringLiteral("cte-rodoviario"));
    g.infCTe.versao = 2.00;
    g.Emit.CRT = TCRT::crtNenhum;
    const Escrito eg = escrever(g);
    // The pattern has no closing bracket, so it would also catch an empty <CRT/>, not just an
    // element with a value.
    EXPECT_FALSE(eg.xml.contains(QLatin1String("<CRT")));
    EXPECT_EQ(alertasCom(eg.alertas, QStringLiteral("CRT")), 0);
}

// Checks both directions with 3.10: the writer gives no text and a single alert naming the
// accepted layouts, and the reader stops with an error about the version.
TEST(LeiautesCTe, VersaoQueNaoEhLeiaute)
{
    // a number between the layouts is neither written nor read
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    c.infCTe.versao = 3.10;
    const Escrito e = escrever(c);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.xml.isEmpty());
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("2.00, 3.00 ou 4.00")), 1);
    QString texto = escreverFixture(QStringLiteral("cte300-rodoviario")).xml;
    // Only the version of infCte is altered. If the writer's attribute order ever changed, this
    // text would not be found, the document would stay valid and the expected refusal below would
    // fail, so the test cannot pass by accident.
    texto.replace(QLatin1String("infCte versao=\"3.00\""), QLatin1String("infCte versao=\"3.10\""));
    TCTe lido;
    TCTeR r(&lido);
    EXPECT_FALSE(r.LerXml(texto.toUtf8()));
    EXPECT_TRUE(r.Erro().contains(QStringLiteral("Versão"))) << r.Erro().toStdString();
    // The model began empty and must still be empty, which shows that the refusal came before
    // anything was copied into it.
    EXPECT_TRUE(lido.infCTe.Id.isEmpty());
}

TEST(LeiautesCTe, ChavesDoLeiauteAntigoLidas)
{
    // what only the older layouts hold reaches the model
    TCTe c;
    const QString v2 = escreverFixture(QStringLiteral("cte200-rodoviario")).xml;
    // Passing the model's address lets the same call serve twice: the bytes are compared, then the
    // fields are looked at one by one. Equal bytes alone would not show which field a value was
    // kept in.
    const Escrito volta = reescrever(v2.toUtf8(), taNunca, nullptr, &c);
    EXPECT_EQ(volta.xml, v2);
    EXPECT_EQ(c.ide.forPag, fpAPagar);
    EXPECT_EQ(c.ide.refCTe.size(), 44);
    EXPECT_EQ(c.infCTeNorm.rodo.lota, ltSim);
    ASSERT_EQ(c.infCTeNorm.rodo.veic.Count(), 1);
    // The owner's UF and the vehicle's UF share a tag name at two levels. The different values, MG
    // and SP, show that neither overwrote the other.
    EXPECT_EQ(c.infCTeNorm.rodo.veic[0]->Prop.UF, QStringLiteral("MG"));
    EXPECT_EQ(c.infCTeNorm.rodo.veic[0]->UF, QStringLiteral("SP"));
    ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
    EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0]->idDocAnt[0]->idDocAntEle[0]->chave.size(), 44);
    // Dates in 2.00 have no zone, as in 2024-12-02T10:00:00. The model must keep that absence, or
    // an offset could be added when the document is written again.
    EXPECT_FALSE(c.ide.dhEmi.hasOffset());
    TCTe a;
    // The rewritten text is not needed here. Had the read failed, the model would have stayed
    // blank and the length check would fail.
    reescrever(escreverFixture(QStringLiteral("cte300-anulacao")).xml.toUtf8(), taNunca, nullptr, &a);
    EXPECT_EQ(a.infCteAnu.chCTe.size(), 44);
    TCTe k;
    reescrever(escreverFixture(QStringLiteral("cte200-complemento")).xml.toUtf8(), taNunca, nullptr, &k);
    EXPECT_EQ(k.infCteComp.chave.size(), 44);
    // The complement's key of a 2.00 document belongs in the single infCteComp field; the separate
    // list must stay empty, so the key is not held twice.
    EXPECT_TRUE(k.infCteComp10.IsEmpty());
}

TEST(LeiautesCTe, FormasDeOutrosProgramas)
{
    // single quotes and CR LF between the elements read to the document we write
    for (const char *nome : {"cte300-rodoviario", "cte200-rodoviario", "cte200-ferroviario"}) {
        const QString nosso = escreverFixture(QString::fromLatin1(nome)).xml;
        // Each variant starts from a fresh copy, as replace changes a QString in place. The quote
        // swap touches every double quote, even one in an element's text, so these fixtures must
        // have none there or the result would differ from ours.
        for (const QString &outro : {QString(nosso).replace(QLatin1Char('"'), QLatin1Char('\'')),
                                     QString(nosso).replace(QStringLiteral("><"), QStringLiteral(">\r\n<"))}) {
            SCOPED_TRACE(nome);
            const Escrito e = reescrever(outro.toUtf8(), taSomenteSeAssinada);
            EXPECT_EQ(e.xml, nosso) << e.alertas.join(u'\n').toStdString();
        }
    }
}

// Runs the real program instead of the classes: "resumo" must accept the signature, and
// "reescrever" must save a document with the same canonical form as the signed input.
TEST(LeiautesCTe, ProgramaLeLeiautesAnteriores)
{
    QTemporaryDir pasta;
    for (const char *nome : {"cte300-rodoviario", "cte200-rodoviario", "cteos300-passageiros"}) {
        SCOPED_TRACE(nome);
        const QByteArray assinado = assinar(escreverFixture(QString::fromLatin1(nome)).xml);
        const QString arquivo = gravarTemporario(assinado, QString::fromLatin1(nome) + QStringLiteral("-assinado.xml"));
        const Saida r = executar(programaCTe(), {QStringLiteral("resumo"), arquivo});
        EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("assinatura válida")) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains("NÃO")) << r.texto.toStdString();
        // The test does not create this subfolder, so the program has to. One folder per fixture
        // also keeps the count of saved files below at one.
        const QString saida = pasta.path() + QLatin1Char('/') + QString::fromLatin1(nome);
        const Saida w = executar(programaCTe(), {QStringLiteral("reescrever"), arquivo, saida});
        EXPECT_EQ(w.rc, 0) << w.texto.toStdString();
        const QStringList gravados = QDir(saida).entryList({QStringLiteral("*-cte.xml")});
        // An assertion that ends the test is used because the next line takes the first entry,
        // which does not exist when nothing was saved.
        ASSERT_EQ(gravados.size(), 1);
        QFile f(saida + QLatin1Char('/') + gravados[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(canonico(f.readAll()), canonico(assinado));
    }
}

TEST(LeiautesCTe, VeiculosDoRodoviario200SoComLotacao)
{
    // without a full load the vehicles and drivers are neither written nor counted
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte200-rodoviario"));
    // The fixture has one vehicle, so four copies make five, one more than the maximum of four.
    // That the excess goes unreported with ltNao shows that the limit is applied only when the
    // group is written.
    for (int i = 0; i < 4; ++i)
        c.infCTeNorm.rodo.veic.New()->Assign(*c.infCTeNorm.rodo.veic[0]);
    c.infCTeNorm.rodo.lota = ltNao;
    const Escrito sem = escrever(c);
    EXPECT_FALSE(sem.xml.contains(QLatin1String("<veic>")));
    EXPECT_FALSE(sem.xml.contains(QLatin1String("<moto>")));
    // Toll vouchers and seals do not depend on the load type, so they must remain when the
    // vehicles and drivers go.
    EXPECT_TRUE(sem.xml.contains(QLatin1String("<valePed>")));
    EXPECT_TRUE(sem.xml.contains(QLatin1String("<lacRodo>")));
    EXPECT_EQ(alertasCom(sem.alertas, QStringLiteral("Máximo 4")), 0);
    c.infCTeNorm.rodo.lota = ltSim;
    const Escrito com = escrever(c);
    // Going over the maximum gives one alert but does not shorten the list: all five vehicles are
    // written.
    EXPECT_EQ(ocorrencias(com.xml, QStringLiteral("<veic>")), 5);
    EXPECT_EQ(alertasCom(com.alertas, QStringLiteral("Máximo 4")), 1);
}
