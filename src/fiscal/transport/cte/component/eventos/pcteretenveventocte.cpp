// The reader of a CT-e event answer (retEventoCTe), a signed event (eventoCTe) or both
// (procEventoCTe), over the transport readers' safe intake: each value read in its own group.

#include "fiscal/transport/cte/component/eventos/pcteeventocte.h"

#include "fiscal/transport/cte/xml/pctecter_grupos.h"
#include "platform/exception.h"

#include <libxml/tree.h>

namespace cte {

namespace {

const TLimitesLeitura kLimitesEvento{4 * 1024 * 1024, 16000, QStringLiteral("um evento de CT-e")};


// An absent group leaves the part untouched, so the rem and dest of an infGTV that lacks them keep
// their initial values.
void lerParte(const Grupo &x, TInfRemDest &p)
{
    if (!x)
        return;
    p.CNPJCPF = x.CNPJCPF();
    p.IE = x.S("IE");
    p.UF = x.S("UF");
    p.xNome = x.S("xNome");
}

// One flat reader serves the different kinds of event: it asks for the fields of them all without
// looking at tpEvento. A new event field therefore needs a line here and no new branch. The coded
// fields modal, tpCTe and tpMotivo are converted after tem() confirms the element, so an absent
// one keeps the member's own default instead of passing through the converter.
void lerDetalhe(const Grupo &x, TDetEvento &d)
{
    d.descEvento = x.S("descEvento");
    // Two tags feed the same member; nProtEvPrestDes wins when it is present, and nProt is read
    // otherwise.
    d.nProt = x.tem("nProtEvPrestDes") ? x.S("nProtEvPrestDes") : x.S("nProt");
    d.xJust = x.S("xJust");
    d.xOBS = x.S("xObs");
    d.vICMS = x.C("vICMS");
    d.vICMSST = x.C("vICMSST");
    d.vTPrest = x.C("vTPrest");
    d.vCarga = x.C("vCarga");
    // The taker's group is looked for under two tag names, toma4 first. When neither exists, the
    // four taker members stay as they were.
    Grupo toma = x.g("toma4");
    if (!toma)
        toma = x.g("toma04");
    if (toma) {
        d.toma = toma.K(StrToTpTomador, "toma");
        d.UF = toma.S("UF");
        d.CNPJCPF = toma.CNPJCPF();
        d.IE = toma.S("IE");
    }
    if (x.tem("modal"))
        d.modal = x.K(StrToTpModal, "modal");
    d.UFIni = x.S("UFIni");
    d.UFFim = x.S("UFFim");
    if (x.tem("tpCTe"))
        d.tpCTe = x.K(StrTotpCTe, "tpCTe");
    d.dhEmi = x.DH("dhEmi");
    d.xRegistro = x.S("xRegistro");
    d.nDoc = x.S("nDoc");
    for (const Grupo &c : x.lista("infCorrecao")) {
        TInfCorrecaoCollectionItem *n = d.infCorrecao.New();
        n->grupoAlterado = c.S("grupoAlterado");
        n->campoAlterado = c.S("campoAlterado");
        n->valorAlterado = c.S("valorAlterado");
        n->nroItemAlterado = c.I("nroItemAlterado");
    }
    // The element's presence triggers the setter, but its text is read and dropped: what
    // SetxCondUso receives does not come from the XML.
    if (x.tem("xCondUso")) {
        x.S("xCondUso");
        d.SetxCondUso(QString());
    }
    for (const Grupo &i : x.lista("infGTV")) {
        TInfGTVCollectionItem *n = d.infGTV.New();
        n->nDoc = i.S("nDoc");
        n->id = i.S("id");
        n->serie = i.S("serie");
        n->subserie = i.S("subserie");
        n->dEmi = i.Dat("dEmi");
        n->nDV = i.I("nDV");
        n->qCarga = i.D("qCarga");
        for (const Grupo &e : i.lista("infEspecie")) {
            TInfEspecieEventoItem *s = n->infEspecie.New();
            s->tpEspecie = e.K(StrToTEspecie, "tpEspecie");
            s->vEspecie = e.C("vEspecie");
        }
        lerParte(i.g("rem"), n->rem);
        lerParte(i.g("dest"), n->dest);
        n->placa = i.S("placa");
        n->UF = i.S("UF");
        n->RNTRC = i.S("RNTRC");
    }
    d.dhEntrega = x.DH("dhEntrega");
    d.xNome = x.S("xNome");
    d.latitude = x.D("latitude");
    d.longitude = x.D("longitude");
    d.hashEntrega = x.S("hashEntrega");
    d.dhHashEntrega = x.DH("dhHashEntrega");
    for (const Grupo &i : x.lista("infEntrega"))
        d.infEntrega.New()->chNFe = i.S("chNFe");
    d.nProtCE = x.S("nProtCE");
    d.dhTentativaEntrega = x.DH("dhTentativaEntrega");
    d.nTentativa = x.I("nTentativa");
    if (x.tem("tpMotivo"))
        d.tpMotivo = x.K(StrTotpMotivo, "tpMotivo");
    d.xJustMotivo = x.S("xJustMotivo");
    d.hashTentativaEntrega = x.S("hashTentativaEntrega");
    d.dhHashTentativaEntrega = x.DH("dhHashTentativaEntrega");
    d.nProtIE = x.S("nProtIE");
}

// The node passed in is the signed element itself, not infEvento. The signature is a sibling of
// infEvento, so it is read from that node at the end, and also when infEvento is missing.
void lerEvento(Leitura &l, const xmlNode *no, TInfEvento &e, TSignature &s)
{
    const Grupo ev(&l, no);
    const Grupo inf = ev.g("infEvento");
    if (inf) {
        e.Id = inf.atributo("Id");
        e.cOrgao = inf.I("cOrgao");
        e.tpAmb = inf.K(StrToTpAmb, "tpAmb");
        e.CNPJ = inf.CNPJCPF();
        e.chCTe = inf.S("chCTe");
        e.dhEvento = inf.DH("dhEvento");
        // The converter requires this flag, but it is not looked at: reading goes on with whatever
        // type the converter returns.
        bool ok = false;
        e.tpEvento = StrToTpEventoCTe(ok, inf.S("tpEvento"));
        e.nSeqEvento = inf.I("nSeqEvento");
        const Grupo det = inf.g("detEvento");
        if (det) {
            e.versaoEvento = det.atributo("versaoEvento");
            // the detail element is the one child of detEvento, whatever its kind
            for (const xmlNode *c = det.no()->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE) {
                    // The element was reached by walking the libxml2 nodes and not by asking a
                    // Grupo for a named child, so it is passed to marcar by hand. The node-type
                    // test above matters because indented XML puts a whitespace text node before
                    // the element.
                    l.marcar(c);
                    lerDetalhe(Grupo(&l, c), e.detEvento);
                    break;
                }
        }
    }
    LerAssinatura(l, no, s);
}

// Adds one retEvento entry for each infEvento of the answer and repeats the common result fields
// on the answer itself.
void lerResposta(Leitura &l, const xmlNode *no, TRetEventoCTe &r)
{
    const Grupo resp(&l, no);
    r.versao = resp.atributo("versao");
    const QList<Grupo> itens = resp.lista("infEvento");
    for (const Grupo &inf : itens) {
        TRetInfEvento &i = r.retEvento.New()->RetInfEvento;
        // Must come first: the lines below add the CT-e key and event type to the entry, then copy
        // from it the fields this call fills.
        LerRetInfEvento(inf, i);
        i.chCTe = inf.S("chCTe");
        bool ok = false;
        i.tpEvento = StrToTpEventoCTe(ok, inf.S("tpEvento"));
        // Each turn overwrites the answer's own fields, so the last infEvento wins: entries with
        // cStat 135 and then 631 leave 631 here. With no infEvento these fields are not touched.
        r.tpAmb = i.tpAmb;
        r.verAplic = i.verAplic;
        r.cOrgao = i.cOrgao;
        r.cStat = i.cStat;
        r.xMotivo = i.xMotivo;
    }
}

} // namespace

// Returns true when at least one of the two parts was read. On false, FErro holds the reason; an
// exception in the second part also gives false, although the members filled from the first part
// keep what was read.
bool TRetEventoCTe::LerXml()
{
    FErro.clear();
    QByteArray utf8;
    TDocumentoXml doc = AbrirDocumentoFiscal(FLeitor->Arquivo(), kLimitesEvento, utf8, FErro);
    if (!doc)
        return false;
    const xmlNode *topo = xmlDocGetRootElement(doc.get());
    bool lido = false;
    try {
        // One reading state serves both parts. The two tests below are independent, not
        // alternatives, because a procEventoCTe holds both elements.
        Leitura l;
        if (const xmlNode *ev = ParteDoTopo(topo, "eventoCTe")) {
            lerEvento(l, ev, InfEvento, signature);
            lido = true;
        }
        if (const xmlNode *resp = ParteDoTopo(topo, "retEventoCTe")) {
            lerResposta(l, resp, *this);
            lido = true;
        }
        if (!lido)
            FErro = QStringLiteral("O XML não contém evento nem resposta de evento do CT-e");
    } catch (const Exception &e) {
        FErro = e.Message();
        return false;
    }
    return lido;
}

} // namespace cte
