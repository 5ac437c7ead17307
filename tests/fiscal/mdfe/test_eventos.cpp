// The MDF-e events: the Id by its sequence, the issuer's CPF by the series, the closing date with
// its offset, the seven detail kinds against their schemas, and the answer reader.

#include "mdfe_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include <gtest/gtest.h>

using namespace mdfetest;
using namespace mdfe;

namespace {

// The series and the issuer's document are the parts of the key a test can vary; the rest is
// fixed, so two calls with the same arguments give the same key. The 35 in front is the value the
// cancellation test expects back in cOrgao, a field that no test here sets.
QString chaveSerie(int serie, const QString &doc = QStringLiteral("12345678000195"))
{
    return GerarChaveAcesso(35, TDateTime::encodeDate(2024, 12, 2), doc, serie, 1, 1, 20304051, 58);
}

// One event ready to be filled in. The order of the two members matters: e refers to the item that
// ev creates, and members are built in declaration order, so ev has to come first. A copy of the
// struct would still have its e bound to the first one's item, so each case makes its own Evento.
struct Evento {
    TEventoMDFe ev;
    TInfEvento &e;
    Evento() : e(ev.Evento.New()->InfEvento)
    {
        ev.Versao = QStringLiteral("3.00");
        // The manual mode with a fixed offset keeps the machine's own zone out of the text: 14:30
        // on 6 May 2024 is written as 2024-05-06T14:30:00-03:00 wherever the tests run.
        ev.TimeZoneConf().SetModoDeteccao(tzManual);
        ev.TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        e.tpAmb = taHomologacao;
        // Punctuated on purpose: the document is expected in the XML as digits alone,
        // 12345678000195.
        e.CNPJCPF = QStringLiteral("12.345.678/0001-95");
        e.chMDFe = chaveSerie(1);
        e.dhEvento = TDateTime::encodeDateTime(2024, 5, 6, 14, 30, 0);
        e.nSeqEvento = 1;
    }
    // Generates again at each call, so a test can change a field and ask for the new text from the
    // same object. The result of GerarXML is dropped here; a failure has to be seen in the text or
    // in the list of alerts.
    QString xml()
    {
        ev.GerarXML();
        return ev.Gerador().ArquivoFormatoXML();
    }
};

TEST(EventosMDFe, IdPelaSequencia)
{
    // The Id is "ID", the six digits of the event type, the 44 of the key and the sequence padded
    // to at least two digits: 2 + 6 + 44 + 2 = 54. From 100 on the sequence takes three digits and
    // the Id grows to 55 instead of being cut.
    const struct {
        int seq;
        const char *fim;
        int tamanho;
    } casos[] = {{1, "01", 54}, {98, "98", 54}, {99, "99", 54}, {100, "100", 55}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.seq);
        Evento t;
        t.e.tpEvento = teEncerramento;
        t.e.nSeqEvento = c.seq;
        // Called for its side effect: the Id read below is filled in while the XML is generated.
        t.xml();
        EXPECT_EQ(t.e.Id.size(), c.tamanho);
        EXPECT_TRUE(t.e.Id.endsWith(QLatin1String(c.fim)));
        EXPECT_EQ(t.e.Id, QStringLiteral("ID110112") + t.e.chMDFe + QString::fromLatin1(c.fim));
    }
}

TEST(EventosMDFe, EmitentePelaSerie)
{
    // Rows two and three hold the same 14 digits and differ by the series. In series 920 the
    // leading 000 is dropped and the other 11 digits go out as a CPF; in series 1 all 14 stay a
    // CNPJ. A null tag marks the row where a document of 13 digits must give neither element.
    const struct {
        const char *nome;
        const char *doc;
        int serie;
        const char *tag;
        const char *valor;
    } casos[] = {
        {"CNPJ pontuado", "12.345.678/0001-95", 1, "CNPJ", "12345678000195"},
        {"CPF em 14 dígitos, série 920", "00012345678909", 920, "CPF", "12345678909"},
        {"os mesmos 14 dígitos, série 1", "00012345678909", 1, "CNPJ", "00012345678909"},
        {"13 dígitos", "1234567800019", 1, nullptr, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Evento t;
        t.e.tpEvento = teCancelamento;
        t.e.CNPJCPF = QString::fromLatin1(c.doc);
        // The key has to carry the series of the row, since that is where the choice between CPF
        // and CNPJ comes from; the event itself has no series set. From 910 up the key is also
        // built on the CPF, to agree with its issuer.
        t.e.chMDFe = chaveSerie(c.serie, c.serie >= 910 ? QStringLiteral("12345678909") : QStringLiteral("12345678000195"));
        const QString x = t.xml();
        if (c.tag) {
            EXPECT_EQ(elemento(x, QString::fromLatin1(c.tag)), QString::fromLatin1(c.valor));
        } else {
            // The two counts are added so that one check rules out both tags.
            EXPECT_EQ(ocorrencias(x, QStringLiteral("<CNPJ>")) + ocorrencias(x, QStringLiteral("<CPF>")), 0);
        }
    }
}

TEST(EventosMDFe, CancelamentoEEncerramentoValidos)
{
    Evento c;
    c.e.tpEvento = teCancelamento;
    c.e.detEvento.nProt = QStringLiteral("935240000000123");
    c.e.detEvento.xJust = QStringLiteral("Manifesto emitido em duplicidade");
    const QString canc = c.xml();
    // The alerts are checked before the schema, and their text is printed on failure, so a field
    // refused by the generator is named there first.
    EXPECT_TRUE(c.ev.Gerador().ListaDeAlertas().isEmpty()) << c.ev.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(elemento(canc, QStringLiteral("dhEvento")), QStringLiteral("2024-05-06T14:30:00-03:00"));
    EXPECT_EQ(elemento(canc, QStringLiteral("cOrgao")), QStringLiteral("35"));
    // The detail is made the root of a document of its own because it has its own schema, apart
    // from the one of the whole event. An empty string means no errors.
    EXPECT_EQ(errosEsquema(reenraizado(canc, QStringLiteral("evCancMDFe")), QStringLiteral("evCancMDFe_v3.00.xsd")), QString());

    Evento e;
    e.e.tpEvento = teEncerramento;
    e.e.detEvento.nProt = QStringLiteral("935240000000123");
    e.e.detEvento.dtEnc = TDateTime::encodeDate(2024, 5, 6);
    // The 5 is there to show the padding to two digits, "05". It gives way to 33, the state that
    // begins the municipality code 3304557, before the text is checked against the schema.
    e.e.detEvento.cUF = 5;
    e.e.detEvento.cMun = 3304557;
    const QString enc = e.xml();
    EXPECT_EQ(elemento(enc, QStringLiteral("cUF")), QStringLiteral("05"));
    EXPECT_EQ(elemento(enc, QStringLiteral("dtEnc")), QStringLiteral("2024-05-06"));
    e.e.detEvento.cUF = 33;
    const QString enc33 = e.xml();
    EXPECT_EQ(errosEsquema(reenraizado(enc33, QStringLiteral("evEncMDFe")), QStringLiteral("evEncMDFe_v3.00.xsd")), QString());

    // signed over infEvento: the event schema and xmlsec1
    for (const QString &x : {canc, enc33}) {
        // The first name is the root of the document and the second the element that is signed.
        // The signed bytes go to both checks as they came, because any re-encoding or new spacing
        // inside infEvento would change its digest.
        const QByteArray assinado =
            ssl().Assinar(AnsiString(x.toUtf8()), QStringLiteral("eventoMDFe"), QStringLiteral("infEvento")).bytes();
        EXPECT_EQ(errosEsquema(assinado, QStringLiteral("eventoMDFe_v3.00.xsd")), QString());
        EXPECT_EQ(errosAssinatura(assinado, QStringLiteral("infEvento")), QString());
    }

    // another version: no offset
    e.ev.Versao = QStringLiteral("1.00");
    // The same event as before with just the version changed, so the missing offset can come from
    // nothing else.
    EXPECT_EQ(elemento(e.xml(), QStringLiteral("dhEvento")), QStringLiteral("2024-05-06T14:30:00"));
}

TEST(EventosMDFe, OsSeteDetalhes)
{
    // The element and the schema file are both listed because one can't be derived from the other:
    // evIncDFeMDFe is described by evInclusaoDFeMDFe_v3.00.xsd.
    const struct {
        TpcnTpEvento tipo;
        const char *elemento;
        const char *esquema;
    } casos[] = {
        {teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd"},
        {teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd"},
        {teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
        {teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
        {tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
        {teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
        {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.elemento);
        Evento t;
        t.e.tpEvento = c.tipo;
        // The fields of all seven kinds are filled in for every row. Each kind must pick out its
        // own, since a field of another kind in the block would fail that kind's schema.
        TDetEvento &d = t.e.detEvento;
        d.nProt = QStringLiteral("935240000000123");
        d.xJust = QStringLiteral("Justificativa de teste longa");
        d.dtEnc = TDateTime::encodeDate(2024, 5, 6);
        d.cUF = 33;
        d.cMun = 3304557;
        d.xNome = QStringLiteral("JOSE MOTORISTA");
        d.CPF = QStringLiteral("12345678909");
        d.cMunCarrega = 3509502;
        d.xMunCarrega = QStringLiteral("CAMPINAS");
        TInfDocCollectionItem *i = d.infDoc.New();
        i->cMunDescarga = 3304557;
        i->xMunDescarga = QStringLiteral("RIO DE JANEIRO");
        i->chNFe = mdfefix::chaveNFe(1);
        d.infViagens.qtdViagens = 3;
        d.infViagens.nroViagem = 1;
        TinfPagCollectionItem *p = d.infPag.New();
        p->xNome = QStringLiteral("TRANSPORTADOR");
        p->CNPJCPF = QStringLiteral("11222333000181");
        TCompCollectionItem *k = p->Comp.New();
        // The one component, the contract value and the single instalment are all 10.00, so the
        // amounts agree with each other. The payment is by instalments, which is why infPrazo gets
        // an item below.
        k->tpComp = mdfe::tcOutros;
        k->vComp = mdfefix::C("10.00");
        k->xComp = QStringLiteral("OUTROS");
        p->vContrato = mdfefix::C("10.00");
        p->indPag = mdfe::ipPrazo;
        TInfPrazoCollectionItem *z = p->infPrazo.New();
        z->nParcela = 1;
        z->dVenc = TDateTime::encodeDate(2025, 1, 10);
        z->vParcela = mdfefix::C("10.00");
        p->infBanc.CNPJIPEF = QStringLiteral("11222333000181");
        const QString x = t.xml();
        EXPECT_TRUE(t.ev.Gerador().ListaDeAlertas().isEmpty())
            << t.ev.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
        const QByteArray bloco = reenraizado(x, QString::fromLatin1(c.elemento));
        // Stops the test here, with the whole XML in the message, because a schema check of an
        // empty block would say nothing about the cause. The kinds after this one are then not
        // run.
        ASSERT_FALSE(bloco.isEmpty()) << x.toStdString();
        EXPECT_EQ(errosEsquema(bloco, QString::fromLatin1(c.esquema)), QString());
        // The number of trips is written with five digits, so 3 becomes 00003.
        if (c.tipo == tePagamentoOperacao) {
            EXPECT_EQ(elemento(x, QStringLiteral("qtdViagens")), QStringLiteral("00003"));
        }
    }
    // a kind without detail writes detEvento empty; no event is an alert
    Evento f;
    f.e.tpEvento = teEncerramentoFisco;
    EXPECT_EQ(ocorrencias(f.xml(), QStringLiteral("<detEvento versaoEvento=\"3.00\"></detEvento>")), 1);
    TEventoMDFe vazio;
    EXPECT_FALSE(vazio.GerarXML());
}

TEST(EventosMDFe, RespostaLida)
{
    Evento t;
    t.e.tpEvento = teEncerramento;
    t.e.detEvento.nProt = QStringLiteral("935240000000123");
    t.e.detEvento.dtEnc = TDateTime::encodeDate(2024, 5, 6);
    t.e.detEvento.cUF = 33;
    t.e.detEvento.cMun = 3304557;
    // A real signed event, not a literal, so that the envelope below can pass both the schema and
    // the signature check.
    const QString evento = QString::fromUtf8(
        ssl().Assinar(AnsiString(t.xml().toUtf8()), QStringLiteral("eventoMDFe"), QStringLiteral("infEvento")).bytes());
    const QString ret = QStringLiteral(
        "<retEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infEvento Id=\"ID935240000000456\">"
        "<tpAmb>2</tpAmb><verAplic>SVRS</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e "
        "vinculado a MDF-e</xMotivo><chMDFe>%1</chMDFe><tpEvento>110112</tpEvento><xEvento>Encerramento</xEvento>"
        "<nSeqEvento>1</nSeqEvento><dhRegEvento>2024-05-06T14:31:00-03:00</dhRegEvento><nProt>935240000000456</nProt>"
        "</infEvento></retEventoMDFe>")
                              .arg(t.e.chMDFe);
    // The text is taken from the opening tag of the event on, because an XML declaration is not
    // allowed in the middle of a document.
    const QString proc = QStringLiteral("<procEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">") +
                         evento.mid(evento.indexOf(QLatin1String("<eventoMDFe"))) + ret + QStringLiteral("</procEventoMDFe>");
    // The envelope is put together by hand, so it is proved valid before the reader is judged by
    // it.
    EXPECT_EQ(errosEsquema(proc.toUtf8(), QStringLiteral("procEventoMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(proc.toUtf8(), QStringLiteral("infEvento")), QString());

    TRetEventoMDFe r;
    r.Leitor().SetArquivo(proc);
    ASSERT_TRUE(r.LerXml()) << r.Erro().toStdString();
    // InfEvento holds what was sent and retEvento what was answered. Both parts have an infEvento
    // with an nProt: the sent one ends in 123 and the answer's in 456, so the value checked
    // further down shows that the two are not mixed.
    EXPECT_EQ(r.InfEvento.tpEvento, teEncerramento);
    EXPECT_EQ(r.InfEvento.detEvento.cMun, 3304557);
    EXPECT_EQ(r.InfEvento.detEvento.dtEnc, TDateTime::encodeDate(2024, 5, 6));
    EXPECT_EQ(r.InfEvento.dhEvento, TDateTime::encodeDateTime(2024, 5, 6, 14, 30, 0));
    EXPECT_FALSE(r.signature.DigestValue.isEmpty());
    // Must stop on failure, since Items(0) is used right after.
    ASSERT_EQ(r.retEvento.Count(), 1);
    EXPECT_EQ(r.cStat, 135);
    EXPECT_EQ(r.retEvento.Items(0)->RetInfEvento.nProt, QStringLiteral("935240000000456"));
    EXPECT_TRUE(r.retEvento.Items(0)->RetInfEvento.XML.startsWith(QLatin1String("<infEvento")));

    // a batch answer of two: the last one's status; an answer without infEvento: one empty item
    TRetEventoMDFe dois;
    QString lote = ret;
    // The name occurs in the opening and in the closing tag, and the replacement changes both, so
    // the batch stays well formed.
    lote.replace(QStringLiteral("retEventoMDFe"), QStringLiteral("retEnvEvento"));
    lote.replace(QStringLiteral("</infEvento>"),
                 QStringLiteral("</infEvento><infEvento><cStat>631</cStat><xMotivo>Duplicidade</xMotivo></infEvento>"));
    dois.Leitor().SetArquivo(lote);
    ASSERT_TRUE(dois.LerXml()) << dois.Erro().toStdString();
    EXPECT_EQ(dois.retEvento.Count(), 2);
    EXPECT_EQ(dois.cStat, 631);
    TRetEventoMDFe vazio;
    vazio.Leitor().SetArquivo(QStringLiteral("<retEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"/>"));
    ASSERT_TRUE(vazio.LerXml());
    EXPECT_EQ(vazio.retEvento.Count(), 1);
    EXPECT_EQ(vazio.retEvento.Items(0)->RetInfEvento.cStat, 0);
    TRetEventoMDFe nada;
    nada.Leitor().SetArquivo(QStringLiteral("<outro/>"));
    EXPECT_FALSE(nada.LerXml());
}

} // namespace
