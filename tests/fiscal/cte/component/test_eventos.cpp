// The CT-e events as written: every detail kind valid by its schemas and verifying once signed, read
// back and written again the same, and the rules the schemas cannot see (Id, authority, formats,
// offsets of the issuer's state).

#include "../cte_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/transport/cte/component/eventos/pcteeventocte.h"

#include <gtest/gtest.h>

using namespace ctetest;
using namespace cte;

namespace {

// A valid key of the state given (the fixture's key with its state and check digit replaced).
QString chaveDoEstado(const QString &uf)
{
    // The pieces add up to 43 digits: state 2, year and month 4, CNPJ 14, then model, series and
    // number 14, and finally the emission form with the numeric code 9. The digit computed below
    // completes the 44.
    QString base = uf + QStringLiteral("2412") + QStringLiteral("12345678000195") + QStringLiteral("57001000000001")
        + QStringLiteral("100000001");
    int dv = 0;
    GerarDigito(dv, base);
    return base + QString::number(dv);
}

// A moment on a fixed day at half past the hour given, so momento(10) is written as
// 2024-12-10T10:30:00. The offset is added by the writer, not here.
TDateTime momento(int h) { return TDateTime::fromQDateTime(QDateTime(QDate(2024, 12, 10), QTime(h, 30, 0))); }

const QString kProt = QStringLiteral("135240000000001");
const QString kHash = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhM=");

// The detail of each kind with the values its schema asks for.
void preencher(TInfEvento &e, TpcnTpEvento tipo, const QString &chave)
{
    // These values are common to the kinds and are set before the switch, the protocol included,
    // so a case adds only what is particular to its own detail.
    e.tpEvento = tipo;
    e.chCTe = chave;
    e.CNPJ = QStringLiteral("12345678000195");
    e.tpAmb = taHomologacao;
    e.nSeqEvento = 1;
    e.dhEvento = momento(10);
    TDetEvento &d = e.detEvento;
    d.nProt = kProt;
    switch (tipo) {
    // Two corrections on purpose: the first leaves the item number at 0 and the second sets 3,
    // which lets a test tell an omitted number from a written one. The text given as conditions of
    // use is arbitrary, because the writer puts the fixed one in its place.
    case teCCe: {
        TInfCorrecaoCollectionItem *c = d.infCorrecao.New();
        c->grupoAlterado = QStringLiteral("ide");
        c->campoAlterado = QStringLiteral("natOp");
        c->valorAlterado = QStringLiteral("PRESTACAO DE SERVICO DE TRANSPORTE");
        TInfCorrecaoCollectionItem *c2 = d.infCorrecao.New();
        c2->grupoAlterado = QStringLiteral("infNF");
        c2->campoAlterado = QStringLiteral("nDoc");
        c2->valorAlterado = QStringLiteral("123");
        c2->nroItemAlterado = 3;
        d.SetxCondUso(QStringLiteral("qualquer texto"));
        break;
    }
    case teCancelamento: d.xJust = QStringLiteral("Erro na digitacao do valor do frete"); break;
    case teEPEC:
        d.xJust = QStringLiteral("Autorizadora fora do ar ha duas horas");
        d.vICMS = Currency::fromRaw(1234LL * 100);
        d.vTPrest = Currency::fromRaw(10000LL * 100);
        d.vCarga = Currency::fromRaw(500000LL * 100);
        d.toma = tmRemetente;
        d.UF = QStringLiteral("SP");
        d.CNPJCPF = QStringLiteral("12345678000195");
        d.IE = QStringLiteral("ISENTO");
        d.modal = mdRodoviario;
        d.UFIni = QStringLiteral("SP");
        d.UFFim = QStringLiteral("MG");
        d.dhEmi = momento(9);
        break;
    case teMultiModal:
        d.xRegistro = QStringLiteral("Registro do servico vinculado ao multimodal");
        d.nDoc = QStringLiteral("123");
        break;
    case tePrestDesacordo: d.xOBS = QStringLiteral("Servico prestado em desacordo com o contratado"); break;
    case teGTV: {
        TInfGTVCollectionItem *g = d.infGTV.New();
        g->nDoc = QStringLiteral("00000000000000000001");
        g->id = QStringLiteral("00000000000000000002");
        g->serie = QStringLiteral("001");
        g->dEmi = TDateTime::fromQDateTime(QDateTime(QDate(2024, 12, 9), QTime(0, 0)));
        g->nDV = 5;
        g->qCarga = Decimal::fromString(QStringLiteral("1.5"));
        TInfEspecieEventoItem *s = g->infEspecie.New();
        s->tpEspecie = teNumerario;
        s->vEspecie = Currency::fromRaw(100000LL * 100);
        // The sender has a 14-digit number and the recipient an 11-digit one, so a single GTV
        // exercises both lengths of tax number. The empty second value leaves the optional field
        // out.
        g->rem = {QStringLiteral("12345678000195"), QString(), QStringLiteral("SP"), QStringLiteral("Banco Remetente")};
        g->dest = {QStringLiteral("11144477735"), QString(), QStringLiteral("SP"), QStringLiteral("Loja Destino")};
        g->placa = QStringLiteral("ABC1D23");
        g->UF = QStringLiteral("SP");
        g->RNTRC = QStringLiteral("12345678");
        break;
    }
    case teComprEntrega:
        d.dhEntrega = momento(15);
        d.nDoc = QStringLiteral("12345678901");
        d.xNome = QStringLiteral("Fulano de Tal");
        // Built from text so that the six decimal places stay exact; a binary floating-point value
        // could change the last digit when written.
        d.latitude = Decimal::fromString(QStringLiteral("-23.550520"));
        d.longitude = Decimal::fromString(QStringLiteral("-46.633308"));
        d.hashEntrega = kHash;
        d.dhHashEntrega = momento(15);
        d.infEntrega.New()->chNFe = QStringLiteral("35241212345678000195550010000000011000000010");
        break;
    case teCancComprEntrega: d.nProtCE = QStringLiteral("135240000000002"); break;
    case teInsucessoEntregaCTe:
        d.dhTentativaEntrega = momento(16);
        // A one-digit attempt, so that the padding to three places can be seen in the XML.
        d.nTentativa = 7;
        d.tpMotivo = tmOutro;
        d.xJustMotivo = QStringLiteral("Destinatario mudou de endereco");
        d.hashTentativaEntrega = kHash;
        d.dhHashTentativaEntrega = momento(16);
        d.infEntrega.New()->chNFe = QStringLiteral("35241212345678000195550010000000011000000010");
        break;
    case teCancInsucessoEntregaCTe: d.nProtIE = QStringLiteral("135240000000003"); break;
    // Kinds with no case, such as teCancPrestDesacordo and teEncerramento, rely on the values set
    // before the switch.
    default: break;
    }
}

// What one writing produced, copied out of the writer so that a test can look at it after the
// event is written again.
struct Escrita {
    bool ok = false;
    QString xml;
    QStringList alertas;
};

// Writes the event in the layout given. The event is taken by reference because GerarXML also
// fills its Id, which tests read afterwards; version and zone must be set before that call.
Escrita escreverEvento(TEventoCTe &ev, const QString &versao = QStringLiteral("4.00"))
{
    ev.Versao = versao;
    // offsets by the states' table: the same text on any machine
    ev.TimeZoneConf().SetModoDeteccao(tzPCN);
    Escrita e;
    e.ok = ev.GerarXML();
    e.xml = ev.Gerador().ArquivoFormatoXML();
    e.alertas = ev.Gerador().ListaDeAlertas();
    return e;
}

TEST(EventosCTe, CadaTipoValidoAssinadoVerificaELidoDeVolta)
{
    // teEncerramento is absent because it has no detail group: this loop needs an element name to
    // check against a schema of its own. IdOrgaoEFormasQueOEsquemaNaoVe covers it.
    const TpcnTpEvento tipos[] = {teCCe, teCancelamento, teEPEC, teMultiModal, tePrestDesacordo, teGTV,
                                  teComprEntrega, teCancComprEntrega, teCancPrestDesacordo, teInsucessoEntregaCTe,
                                  teCancInsucessoEntregaCTe};
    const QString chave = chaveDoEstado(QStringLiteral("35"));
    for (TpcnTpEvento t : tipos) {
        SCOPED_TRACE(TpEventoToStr(t).toStdString());
        TEventoCTe ev;
        preencher(ev.Evento.New()->InfEvento, t, chave);
        const Escrita e = escreverEvento(ev);
        EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
        // The signature is put into a copy. The unsigned text in e.xml stays as it was and serves
        // for the reading below.
        const QByteArray assinado = ssl().Assinar(AnsiString(e.xml.toUtf8()), QStringLiteral("eventoCTe"),
                                                  QStringLiteral("infEvento")).bytes();
        EXPECT_EQ(errosEsquema(assinado, QStringLiteral("eventoCTe_v4.00.xsd")), QString());
        EXPECT_EQ(errosAssinatura(assinado, QStringLiteral("infEvento")), QString());
        const QByteArray el = ElementoDoEventoCTe(t).toLatin1();
        // Asserted first, because an empty name would make the extraction meaningless and put the
        // namespace at the wrong place.
        ASSERT_FALSE(el.isEmpty());
        QByteArray detalhe = ExtrairElemento(assinado, el);
        // The detail inherits its namespace from the root and loses it when cut out, so it is
        // declared again for the detail's own schema. The position skips the opening bracket and
        // the name: a name of 9 letters puts it at index 10, just before the tag closes.
        detalhe.insert(1 + el.size(), " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
        EXPECT_EQ(errosEsquema(detalhe, QString::fromLatin1(el) + QStringLiteral("_v4.00.xsd")), QString());

        // read back, written again: the same text
        TRetEventoCTe r;
        r.Leitor().SetArquivo(e.xml);
        ASSERT_TRUE(r.LerXml()) << r.Erro().toStdString();
        TEventoCTe de;
        // The data goes from the reader to a new event through Assign and is written again. A
        // field lost by the reader or by the copy shows up as a difference from the first text.
        de.Evento.New()->InfEvento.Assign(r.InfEvento);
        EXPECT_EQ(escreverEvento(de).xml, e.xml);
    }
}

TEST(EventosCTe, IdOrgaoEFormasQueOEsquemaNaoVe)
{
    const QString chave = chaveDoEstado(QStringLiteral("52"));
    // The Id is made of the letters ID, 6 digits of event type, 44 of key and the sequence. Layout
    // 4.00 writes the sequence in three digits, 2 + 6 + 44 + 3 = 55, while the older ones use two
    // and give 54.
    struct Caso {
        const char *versao;
        int tamanhoId;
        const char *fimId;
    } casos[] = {{"4.00", 55, "001"}, {"3.00", 54, "01"}, {"2.00", 54, "01"}};
    for (const Caso &c : casos) {
        TEventoCTe ev;
        preencher(ev.Evento.New()->InfEvento, teCancelamento, chave);
        // A moment such as 2024-12-10T10:30:00 has 19 characters and an offset such as -03:00 adds
        // 6, hence the two sizes expected below.
        const Escrita e = escreverEvento(ev, QString::fromLatin1(c.versao));
        // Read after the writing, which is what fills it; preencher leaves it unset.
        const QString id = ev.Evento.Items(0)->InfEvento.Id;
        EXPECT_EQ(id.size(), c.tamanhoId) << c.versao;
        EXPECT_TRUE(id.startsWith(QStringLiteral("ID110111") + chave)) << id.toStdString();
        EXPECT_TRUE(id.endsWith(QLatin1String(c.fimId))) << id.toStdString();
        // The padding belongs to the Id alone: the element keeps the plain number.
        EXPECT_EQ(elemento(e.xml, QStringLiteral("nSeqEvento")), QStringLiteral("1"));
        // any kind but EPEC with no authority given: the state of the key
        EXPECT_EQ(elemento(e.xml, QStringLiteral("cOrgao")), QStringLiteral("52"));
        // 2.00: the moment without offset
        EXPECT_EQ(elemento(e.xml, QStringLiteral("dhEvento")).size(), QLatin1String(c.versao) == QLatin1String("2.00") ? 19 : 25);
    }
    // EPEC goes to the contingency authority of the key's state
    for (const auto &[uf, orgao] : {std::pair{"43", "35"}, {"35", "43"}, {"51", "43"}, {"52", "35"}}) {
        // The authority given, 99, is there to be ignored: for an EPEC it is worked out from the
        // first two digits of the key. The pairs show that 35 is sent to 43 and not to itself,
        // while 43 and 52 are sent to 35.
        TInfEvento e;
        e.tpEvento = teEPEC;
        e.chCTe = chaveDoEstado(QString::fromLatin1(uf));
        e.cOrgao = 99;
        EXPECT_EQ(e.getcOrgao(), QString::fromLatin1(orgao).toInt()) << uf;
    }
    TInfEvento sem;
    sem.tpEvento = teEPEC;
    // No state has the code 99, so no contingency authority can be found and the result is 0
    // rather than a default one.
    sem.chCTe = QStringLiteral("99") + chave.mid(2);
    EXPECT_EQ(sem.getcOrgao(), 0);

    // correction letter: item 0 omitted, 3 as 03, the fixed conditions of use whatever was given
    TEventoCTe cce;
    preencher(cce.Evento.New()->InfEvento, teCCe, chave);
    Escrita e = escreverEvento(cce);
    // The letter has two corrections but a single item number, so the correction with item 0 must
    // have been written without the element.
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<nroItemAlterado>")), 1);
    EXPECT_EQ(elemento(e.xml, QStringLiteral("nroItemAlterado")), QStringLiteral("03"));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("xCondUso")), kCondicaoUsoCCeCTe);
    // The length pins the fixed text: an accidental edit of the constant would pass the comparison
    // above, which uses the same constant on both sides.
    EXPECT_EQ(kCondicaoUsoCCeCTe.size(), 572);
    // Writing does not sign; the signature comes from a separate step, as in the test of each
    // kind.
    EXPECT_FALSE(e.xml.contains(QLatin1String("<Signature")));

    // failed delivery: the attempt in three digits
    TEventoCTe ie;
    preencher(ie.Evento.New()->InfEvento, teInsucessoEntregaCTe, chave);
    EXPECT_EQ(elemento(escreverEvento(ie).xml, QStringLiteral("nTentativa")), QStringLiteral("007"));

    // EPEC of 2.00: toma04, no tpCTe, no dhEmi; a taker with no IE has no IE element
    TEventoCTe epec;
    preencher(epec.Evento.New()->InfEvento, teEPEC, chave);
    // Emptied after preencher, which had set ISENTO, so that the missing element is due to this
    // line.
    epec.Evento.Items(0)->InfEvento.detEvento.IE.clear();
    e = escreverEvento(epec, QStringLiteral("2.00"));
    EXPECT_TRUE(e.xml.contains(QLatin1String("<toma04>")));
    EXPECT_FALSE(e.xml.contains(QLatin1String("<tpCTe>")));
    EXPECT_FALSE(e.xml.contains(QLatin1String("<dhEmi>")));
    EXPECT_FALSE(e.xml.contains(QLatin1String("<IE>")));
    // The same event is written a second time, now in 4.00. The elements that 2.00 left out must
    // appear, which also shows that nothing of the first writing carries over.
    epec.Evento.Items(0)->InfEvento.detEvento.IE = QStringLiteral("ISENTO");
    e = escreverEvento(epec);
    EXPECT_TRUE(e.xml.contains(QLatin1String("<toma4>")));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("IE")), QStringLiteral("ISENTO"));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("tpCTe")), QStringLiteral("0"));

    // a kind without a detail group: an empty detEvento
    TEventoCTe enc;
    preencher(enc.Evento.New()->InfEvento, teEncerramento, chave);
    EXPECT_TRUE(escreverEvento(enc).xml.contains(QLatin1String("<detEvento versaoEvento=\"4.00\"></detEvento>")));

    // no event: an alert and no text
    TEventoCTe vazio;
    // A failed writing must give no partial text that a caller could take for an event.
    e = escreverEvento(vazio);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.xml.isEmpty());
}

TEST(EventosCTe, EPECEEntregasNoFusoDoEmitente)
{
    // an issuer in Mato Grosso (UTC-4): its EPEC goes to Rio Grande do Sul (UTC-3), every moment
    // keeps the issuer's offset
    const QString chave = chaveDoEstado(QStringLiteral("51"));
    // The reference points into the event list, so changes made through it reach the text written
    // below.
    TEventoCTe ev;
    TInfEvento &e = ev.Evento.New()->InfEvento;
    preencher(e, teEPEC, chave);
    e.detEvento.UF = QStringLiteral("SP"); // the taker's state decides nothing
    const Escrita w = escreverEvento(ev);
    EXPECT_EQ(elemento(w.xml, QStringLiteral("cOrgao")), QStringLiteral("43"));
    // The offset follows the state in the key, 51, although the event is addressed to 43. Using
    // the authority's offset would write -03:00 with the same hour and so move the moment by one
    // hour.
    EXPECT_EQ(elemento(w.xml, QStringLiteral("dhEvento")), QStringLiteral("2024-12-10T10:30:00-04:00"));
    EXPECT_EQ(elemento(w.xml, QStringLiteral("dhEmi")), QStringLiteral("2024-12-10T09:30:00-04:00"));

    TEventoCTe ce;
    preencher(ce.Evento.New()->InfEvento, teComprEntrega, chave);
    const Escrita c = escreverEvento(ce);
    // The moments inside the detail take the same offset as the event's own: 15:30 stays 15:30 and
    // gains -04:00.
    EXPECT_EQ(elemento(c.xml, QStringLiteral("dhEntrega")), QStringLiteral("2024-12-10T15:30:00-04:00"));
    EXPECT_EQ(elemento(c.xml, QStringLiteral("dhHashEntrega")), QStringLiteral("2024-12-10T15:30:00-04:00"));
}

TEST(EventosCTe, RespostaLidaPorChaveTipoESequencia)
{
    const QString chave = chaveDoEstado(QStringLiteral("35"));
    // The answer is built around the key so that the comparison of chCTe is meaningful. The code
    // 110111 must come back as the kind teCancelamento, not as a bare number.
    const QString resposta = QStringLiteral(
        "<retEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento><tpAmb>2</tpAmb>"
        "<verAplic>SP-1</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
        "<chCTe>%1</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
        "<dhRegEvento>2024-12-10T10:31:00-03:00</dhRegEvento><nProt>135240000000009</nProt></infEvento></retEventoCTe>")
                                 .arg(chave);
    TRetEventoCTe r;
    r.Leitor().SetArquivo(resposta);
    ASSERT_TRUE(r.LerXml()) << r.Erro().toStdString();
    // Asserted because the next line takes the first item by reference.
    ASSERT_EQ(r.retEvento.Count(), 1);
    const TRetInfEvento &i = r.retEvento.Items(0)->RetInfEvento;
    EXPECT_EQ(i.cStat, 135);
    EXPECT_EQ(i.tpEvento, teCancelamento);
    EXPECT_EQ(i.nSeqEvento, 1);
    EXPECT_EQ(i.nProt, QStringLiteral("135240000000009"));
    EXPECT_EQ(i.chCTe, chave);
    EXPECT_EQ(r.versao, QStringLiteral("4.00"));

    // not XML, truncated, another document: false with the reason
    for (const QString &ruim : {QStringLiteral("<retEventoCTe><infEvento>"), QStringLiteral("nada"),
                                QStringLiteral("<retConsStatServCTe/>")}) {
        // A new reader for each text, so that neither data nor an error message from the previous
        // one can make the checks pass.
        TRetEventoCTe x;
        x.Leitor().SetArquivo(ruim);
        EXPECT_FALSE(x.LerXml()) << ruim.toStdString();
        EXPECT_FALSE(x.Erro().isEmpty());
    }
}

} // namespace
