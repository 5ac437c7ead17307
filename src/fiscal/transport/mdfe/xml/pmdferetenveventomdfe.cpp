// The reader of an event answer (retEventoMDFe, retEnvEvento), a signed event (eventoMDFe) or both
// (procEventoMDFe), over the transport readers' safe intake: each value read in its own group.

#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include "fiscal/transport/cte/xml/pctecter_grupos.h"
#include "platform/exception.h"

#include <libxml/tree.h>

namespace mdfe {

// The payment groups, read as the manifest's (pmdfemdfer.cpp).
void LerInfPagMDFe(const cte::Grupo &x, TinfPagCollectionItem &p);

namespace {

// Parses an MDF-e event document and fills the event, its signature and the answers in
// TRetEventoMDFe. LerXml opens the XML under the limits set here, finds the parts present and
// passes each to lerEvento or lerResposta, which share one Leitura. A document may hold the event,
// the answer or both, and at least one has to be found. Failures leave a message in FErro and a
// false result, though fields read before the failure keep their values.
const cte::TLimitesLeitura kLimitesEvento{4 * 1024 * 1024, 16000, QStringLiteral("um evento de MDF-e")};


// Fills the event in one pass for every event kind: all possible detail fields are requested from
// the same element, whichever kind it is. The signature is read from the outer element, so it is
// handled even when infEvento is absent.
void lerEvento(cte::Leitura &l, const xmlNode *no, TInfEvento &e, TSignature &s)
{
    const cte::Grupo ev(&l, no);
    const cte::Grupo inf = ev.g("infEvento");
    if (inf) {
        e.Id = inf.atributo("Id");
        e.cOrgao = inf.I("cOrgao");
        e.tpAmb = inf.K(StrToTpAmb, "tpAmb");
        e.CNPJCPF = inf.CNPJCPF();
        e.chMDFe = inf.S("chMDFe");
        e.dhEvento = inf.DH("dhEvento");
        bool ok = false;
        e.tpEvento = StrToTpEventoMDFe(ok, inf.S("tpEvento"));
        e.nSeqEvento = inf.I("nSeqEvento");
        const cte::Grupo det = inf.g("detEvento");
        if (det) {
            e.versaoEvento = det.atributo("versaoEvento");
            // the detail element is the one child of detEvento, whatever its kind
            const xmlNode *corpo = nullptr;
            // Text nodes such as line breaks can precede the detail element in a libxml2 tree, so
            // the walk stops at the first node that is an element.
            for (const xmlNode *c = det.no()->children; c && !corpo; c = c->next)
                if (c->type == XML_ELEMENT_NODE)
                    corpo = c;
            if (corpo) {
                l.marcar(corpo);
                const cte::Grupo x(&l, corpo);
                TDetEvento &d = e.detEvento;
                d.descEvento = x.S("descEvento");
                d.nProt = x.S("nProt");
                d.dtEnc = x.Dat("dtEnc");
                d.cUF = x.I("cUF");
                d.cMun = x.I("cMun");
                d.xJust = x.S("xJust");
                const cte::Grupo cond = x.g("condutor");
                // Without a driver group both fields are reset to empty strings.
                d.xNome = cond ? cond.S("xNome") : QString();
                d.CPF = cond ? cond.S("CPF") : QString();
                d.cMunCarrega = x.I("cMunCarrega");
                d.xMunCarrega = x.S("xMunCarrega");
                const cte::Grupo v = x.g("infViagens");
                if (v) {
                    d.infViagens.qtdViagens = v.I("qtdViagens");
                    d.infViagens.nroViagem = v.I("nroViagem");
                }
                for (const cte::Grupo &i : x.lista("infDoc")) {
                    TInfDocCollectionItem *n = d.infDoc.New();
                    n->cMunDescarga = i.I("cMunDescarga");
                    n->xMunDescarga = i.S("xMunDescarga");
                    n->chNFe = i.S("chNFe");
                }
                for (const cte::Grupo &p : x.lista("infPag"))
                    LerInfPagMDFe(p, *d.infPag.New());
            }
        }
    }
    cte::LerAssinatura(l, no, s);
}

// Adds one item per infEvento found. The fields on the answer itself are overwritten in each
// round, so with several events they show the status of the last one.
void lerResposta(cte::Leitura &l, const xmlNode *no, TRetEventoMDFe &r)
{
    const cte::Grupo resp(&l, no);
    r.versao = resp.atributo("versao");
    const QList<cte::Grupo> itens = resp.lista("infEvento");
    for (const cte::Grupo &inf : itens) {
        TRetInfEvento &i = r.retEvento.New()->RetInfEvento;
        cte::LerRetInfEvento(inf, i);
        i.chMDFe = inf.S("chMDFe");
        bool ok = false;
        i.tpEvento = StrToTpEventoMDFe(ok, inf.S("tpEvento"));
        r.tpAmb = i.tpAmb;
        r.cStat = i.cStat;
        r.xMotivo = i.xMotivo;
    }
    // An answer without any infEvento still gets one blank item, so the list is not empty after
    // this call.
    if (itens.isEmpty())
        r.retEvento.New();
}

} // namespace

bool TRetEventoMDFe::LerXml()
{
    // Declared before doc and therefore destroyed after it, so the buffer outlives the parsed
    // tree.
    QByteArray utf8;
    cte::TDocumentoXml doc = cte::AbrirDocumentoFiscal(FLeitor->Arquivo(), kLimitesEvento, utf8, FErro);
    if (!doc)
        return false;
    const xmlNode *topo = xmlDocGetRootElement(doc.get());
    bool lido = false;
    try {
        cte::Leitura l;
        if (const xmlNode *ev = cte::ParteDoTopo(topo, "eventoMDFe")) {
            lerEvento(l, ev, InfEvento, signature);
            lido = true;
        }
        // The batch answer is looked for first; retEventoMDFe is tried only when it is missing.
        const xmlNode *resp = cte::ParteDoTopo(topo, "retEnvEvento");
        if (!resp)
            resp = cte::ParteDoTopo(topo, "retEventoMDFe");
        if (resp) {
            lerResposta(l, resp, *this);
            lido = true;
        }
        if (!lido)
            FErro = QStringLiteral("O XML não contém evento nem resposta de evento do MDF-e");
    } catch (const Exception &e) {
        FErro = e.Message();
        return false;
    }
    return lido;
}

} // namespace mdfe
