// The MDF-e reader: the frame (intake, envelope, protocol, signature) and the group readers, each
// reading its own element's children into the model as the writer writes them.

#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"

#include "fiscal/transport/cte/xml/pctecter_grupos.h"
#include "platform/exception.h"

#include <libxml/tree.h>

#include <QRegularExpression>

#include <memory>

using cte::Grupo;
using cte::Leitura;

namespace mdfe {

namespace {

// Turns a parsed manifest, bare or inside an mdfeProc envelope, into a TMDFe. localizar finds the
// manifest and protocol nodes, ler checks the Id and the layout version, and lerInfMDFe passes
// each child group to its own reader, with a v3 flag for what differs from layout 3 on. A single
// Leitura goes through the whole read and keeps track of the elements visited, so that the ones
// left over can be listed at the end. The readers fill a new model that reaches the caller's
// object only after they have all succeeded; an Exception thrown on the way becomes the text of
// FErro.
const char *const kNsMDFe = "http://www.portalfiscal.inf.br/mdfe";

// Child lists in the tree also hold text and comment nodes, which the callers must skip. Null
// gives false.
bool ehElemento(const xmlNode *n) { return n && n->type == XML_ELEMENT_NODE; }

// Compares the namespace address and not the prefix, so a prefixed document is accepted as well. A
// node without a namespace gives false; the node itself must not be null.
bool doMDFe(const xmlNode *n)
{
    return n->ns && n->ns->href && xmlStrcmp(n->ns->href, reinterpret_cast<const xmlChar *>(kNsMDFe)) == 0;
}

// The pointers refer to nodes inside the parsed document and own nothing, so they are valid only
// while that document lives. envelope and protocolo stay null for a bare MDFe.
struct Documento {
    const xmlNode *raiz = nullptr;
    const xmlNode *envelope = nullptr;
    const xmlNode *protocolo = nullptr;
};

// Returns an empty text on success and the reason otherwise. On failure d may be partly filled and
// must not be used.
QString localizar(const xmlNode *topo, Documento &d)
{
    const QString nome = cte::NomeDe(topo);
    if (!doMDFe(topo))
        return QStringLiteral("O XML não é um MDF-e (elemento <%1> fora do namespace do MDF-e)").arg(nome);
    if (nome == QLatin1String("MDFe")) {
        d.raiz = topo;
        return QString();
    }
    if (nome != QLatin1String("mdfeProc"))
        return QStringLiteral("O XML não é um MDF-e (elemento raiz <%1>)").arg(nome);
    d.envelope = topo;
    // Manifests are counted to the end instead of stopping at the first, so that an envelope with
    // two is refused with the number in the message. raiz would then point to the last one, but
    // the error return keeps it from being used.
    int documentos = 0;
    for (const xmlNode *c = topo->children; c; c = c->next) {
        if (!ehElemento(c))
            continue;
        // Only an MDFe in the manifest's namespace counts. Of several protMDFe elements the first
        // is kept.
        if (cte::NomeDe(c) == QLatin1String("MDFe") && doMDFe(c)) {
            ++documentos;
            d.raiz = c;
        } else if (cte::NomeDe(c) == QLatin1String("protMDFe") && !d.protocolo) {
            d.protocolo = c;
        }
    }
    if (documentos == 0)
        return QStringLiteral("O envelope <mdfeProc> não contém o manifesto");
    if (documentos > 1)
        return QStringLiteral("O envelope <mdfeProc> contém %1 manifestos; informe um por vez").arg(documentos);
    return QString();
}

// Reads a list: one new item per element `tag` of the group, in document order.
template <class L, class F>
void cada(const Grupo &g, const char *tag, L &lista, F ler)
{
    // New() appends an item to the list and the callback fills it in place. A tag that does not
    // occur leaves the list as it was.
    for (const Grupo &x : g.lista(tag))
        ler(x, *lista.New());
}

void lerLacres(const Grupo &g, const char *tag, TMDFeLista<TlacresCollectionItem> &l)
{
    cada(g, tag, l, [](const Grupo &x, TlacresCollectionItem &i) { i.nLacre = x.S("nLacre"); });
}

void lerIde(const Grupo &g, TIde &i, bool v3)
{
    i.cUF = g.I("cUF");
    i.tpAmb = g.K(StrToTpAmb, "tpAmb");
    i.tpEmit = g.K(StrToTpEmitente, "tpEmit");
    // The element is optional, so its absence is tested first and stored as ttNenhum instead of
    // being passed to the converter.
    if (v3)
        i.tpTransp = g.tem("tpTransp") ? g.K(StrToTTransportador, "tpTransp") : ttNenhum;
    i.modelo = g.S("mod");
    i.serie = g.I("serie");
    i.nMDF = g.I("nMDF");
    // Converted here so that an empty or non-numeric code stops the whole read with a message
    // instead of being stored as 0. "00012345" is accepted and becomes 12345. The message quotes
    // at most 20 characters of the value.
    const QString cMDF = g.S("cMDF").trimmed();
    bool ok = false;
    i.cMDF = cMDF.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Tag <cMDF> com conteúdo inválido: \"%1\"").arg(cMDF.left(20)));
    i.cDV = g.I("cDV");
    i.modal = g.K(StrToModal, "modal");
    i.dhEmi = g.DH("dhEmi");
    i.tpEmis = g.K(StrToTpEmis, "tpEmis");
    i.procEmi = g.K(StrToprocEmi, "procEmi");
    i.verProc = g.S("verProc");
    i.UFIni = g.S("UFIni");
    i.UFFim = g.S("UFFim");
    cada(g, "infMunCarrega", i.infMunCarrega, [](const Grupo &x, TinfMunCarregaCollectionItem &c) {
        c.cMunCarrega = x.I("cMunCarrega");
        c.xMunCarrega = x.S("xMunCarrega");
    });
    cada(g, "infPercurso", i.infPercurso, [](const Grupo &x, TinfPercursoCollectionItem &p) { p.UFPer = x.S("UFPer"); });
    i.dhIniViagem = g.DH("dhIniViagem");
    if (v3) {
        // Only "1" means yes; an absent element or any other text is stored as no. The next line
        // follows the same rule.
        i.indCanalVerde = g.S("indCanalVerde") == QLatin1String("1") ? tiSim : tiNao;
        i.indCarregaPosterior = g.S("indCarregaPosterior") == QLatin1String("1") ? tiSim : tiNao;
    }
}

void lerEmit(const Grupo &g, Temit &e)
{
    e.CNPJCPF = g.CNPJCPF();
    e.IE = g.S("IE");
    e.xNome = g.S("xNome");
    e.xFant = g.S("xFant");
    const Grupo a = g.g("enderEmit");
    TenderEmit &d = e.enderEmit;
    d.xLgr = a.S("xLgr");
    d.nro = a.S("nro");
    d.xCpl = a.S("xCpl");
    d.xBairro = a.S("xBairro");
    d.cMun = a.I("cMun");
    d.xMun = a.S("xMun");
    d.CEP = a.I("CEP");
    d.UF = a.S("UF");
    d.fone = a.S("fone");
    d.email = a.S("email");
}

// An absent group returns at once, so the model keeps its initial values and no enumeration is
// converted. The other readers that start with this test rely on the same rule.
void lerProp(const Grupo &g, Tprop &p)
{
    if (!g)
        return;
    p.CNPJCPF = g.CNPJCPF();
    p.RNTRC = g.S("RNTRC");
    p.xNome = g.S("xNome");
    p.IE = g.S("IE");
    p.UF = g.S("UF");
    p.tpProp = g.K(StrToTpProp, "tpProp");
}

void lerValePed(const Grupo &g, TvalePed &v, bool v3)
{
    if (!g)
        return;
    cada(g, "disp", v.disp, [v3](const Grupo &x, TdispCollectionItem &d) {
        d.CNPJForn = x.S("CNPJForn");
        // The payer is either a company or a person, and both share one field. The presence of
        // CNPJPg decides, so CPFPg is read only when that tag is missing.
        d.CNPJPg = x.tem("CNPJPg") ? x.S("CNPJPg") : x.S("CPFPg");
        d.nCompra = x.S("nCompra");
        if (v3) {
            d.vValePed = x.C("vValePed");
            d.tpValePed = x.K(StrTotpValePed, "tpValePed");
        }
    });
    if (v3)
        v.categCombVeic = g.K(StrTocategCombVeic, "categCombVeic");
}

// Gives two results: the foreign id through the reference and the CNPJ or CPF as the return value.
// They exclude each other: when the foreign id has text, the return value is empty and the
// national document is not looked up.
QString documentoOuEstrangeiro(const Grupo &x, QString &idEstrangeiro)
{
    idEstrangeiro = x.S("idEstrangeiro");
    return idEstrangeiro.isEmpty() ? x.CNPJCPF() : QString();
}

} // namespace

// The payment groups: also read by the payment events.
void LerInfPagMDFe(const Grupo &x, TinfPagCollectionItem &p)
{
    p.xNome = x.S("xNome");
    // The call also fills p.idEstrangeiro, through its second argument.
    p.CNPJCPF = documentoOuEstrangeiro(x, p.idEstrangeiro);
    cada(x, "Comp", p.Comp, [](const Grupo &c, TCompCollectionItem &i) {
        i.tpComp = c.K(StrToTComp, "tpComp");
        i.vComp = c.C("vComp");
        i.xComp = c.S("xComp");
    });
    p.vContrato = x.C("vContrato");
    p.indAltoDesemp = x.S("indAltoDesemp") == QLatin1String("1") ? tiSim : tiNao;
    p.indPag = x.K(StrToTIndPag, "indPag");
    p.vAdiant = x.C("vAdiant");
    // Converted only when there is text, so a missing or empty element keeps the value the item
    // was created with.
    if (!x.S("indAntecipaAdiant").isEmpty())
        p.indAntecipaAdiant = x.K(StrToTIndicador, "indAntecipaAdiant");
    // Instalments are read only for payment by term, so indPag has to be read before this test.
    // With another indPag, infPrazo elements do not enter the model.
    if (p.indPag == ipPrazo)
        cada(x, "infPrazo", p.infPrazo, [](const Grupo &z, TInfPrazoCollectionItem &i) {
            i.nParcela = z.I("nParcela");
            i.dVenc = z.Dat("dVenc");
            i.vParcela = z.C("vParcela");
        });
    p.tpAntecip = x.K(StrTotpAntecip, "tpAntecip");
    const Grupo b = x.g("infBanc");
    if (b) {
        p.infBanc.PIX = b.S("PIX");
        p.infBanc.CNPJIPEF = b.S("CNPJIPEF");
        p.infBanc.codBanco = b.S("codBanco");
        p.infBanc.codAgencia = b.S("codAgencia");
    }
}

namespace {

void lerRodo(const Grupo &g, Trodo &r, bool v3)
{
    if (!g)
        return;
    // From layout 3 on, the registration, CIOT, toll, contractor and payment data sit inside
    // infANTT. Earlier layouts have RNTRC and CIOT directly under rodo, and the model has separate
    // fields for the two forms.
    if (v3) {
        const Grupo a = g.g("infANTT");
        if (a) {
            TinfANTT &t = r.infANTT;
            t.RNTRC = a.S("RNTRC");
            cada(a, "infCIOT", t.infCIOT, [](const Grupo &x, TinfCIOTCollectionItem &c) {
                c.CIOT = x.S("CIOT");
                c.CNPJCPF = x.CNPJCPF();
            });
            lerValePed(a.g("valePed"), t.valePed, true);
            cada(a, "infContratante", t.infContratante, [](const Grupo &x, TinfContratanteCollectionItem &c) {
                c.xNome = x.S("xNome");
                // As in the payment groups, a foreign id takes the place of the contractor's CNPJ
                // or CPF.
                c.CNPJCPF = documentoOuEstrangeiro(x, c.idEstrangeiro);
                const Grupo k = x.g("infContrato");
                c.infContrato.NroContrato = k.S("NroContrato");
                c.infContrato.vContratoGlobal = k.C("vContratoGlobal");
            });
            cada(a, "infPag", t.infPag, [](const Grupo &x, TinfPagCollectionItem &p) { LerInfPagMDFe(x, p); });
        }
    } else {
        r.RNTRC = g.S("RNTRC");
        r.CIOT = g.S("CIOT");
    }
    // The towing vehicle may come under either of two element names. veicPrincipal is tried only
    // when veicTracao is absent, and both fill the same veicTracao in the model.
    Grupo v = g.g("veicTracao");
    if (!v)
        v = g.g("veicPrincipal");
    if (v) {
        TveicTracao &t = r.veicTracao;
        t.cInt = v.S("cInt");
        t.placa = v.S("placa");
        t.RENAVAM = v.S("RENAVAM");
        t.tara = v.I("tara");
        t.capKG = v.I("capKG");
        t.capM3 = v.I("capM3");
        lerProp(v.g("prop"), t.prop);
        cada(v, "condutor", t.condutor, [](const Grupo &x, TcondutorCollectionItem &c) {
            c.xNome = x.S("xNome");
            c.CPF = x.S("CPF");
        });
        t.tpRod = v.K(StrToTpRodado, "tpRod");
        t.tpCar = v.K(StrToTpCarroceria, "tpCar");
        t.UF = v.S("UF");
    }
    // Trailers repeat, one item per element. They share most of the tractor's fields, but drivers
    // and tpRod are read for the tractor alone.
    cada(g, "veicReboque", r.veicReboque, [](const Grupo &x, TveicReboqueCollectionItem &t) {
        t.cInt = x.S("cInt");
        t.placa = x.S("placa");
        t.RENAVAM = x.S("RENAVAM");
        t.tara = x.I("tara");
        t.capKG = x.I("capKG");
        t.capM3 = x.I("capM3");
        lerProp(x.g("prop"), t.prop);
        t.tpCar = x.K(StrToTpCarroceria, "tpCar");
        t.UF = x.S("UF");
    });
    // Before layout 3 the toll group hangs directly from rodo. The later place, inside infANTT,
    // was handled above, and each form fills its own field in the model.
    if (!v3)
        lerValePed(g.g("valePed"), r.valePed, false);
    r.codAgPorto = g.S("codAgPorto");
    if (v3)
        lerLacres(g, "lacRodo", r.lacRodo);
}

void lerAereo(const Grupo &g, Taereo &a)
{
    if (!g)
        return;
    a.nac = g.S("nac");
    a.matr = g.S("matr");
    a.nVoo = g.S("nVoo");
    a.cAerEmb = g.S("cAerEmb");
    a.cAerDes = g.S("cAerDes");
    a.dVoo = g.Dat("dVoo");
}

void lerAquav(const Grupo &g, Taquav &a, bool v3)
{
    if (!g)
        return;
    a.CNPJAgeNav = g.S("CNPJAgeNav");
    a.irin = g.S("irin");
    a.tpEmb = g.S("tpEmb");
    a.cEmbar = g.S("cEmbar");
    a.xEmbar = g.S("xEmbar");
    // The element is nViag although the field is nViagem; searching for the field's name would
    // find nothing.
    a.nViagem = g.S("nViag");
    a.cPrtEmb = g.S("cPrtEmb");
    a.cPrtDest = g.S("cPrtDest");
    // These two elements are read from layout 3 on. The flag also keeps tpNav from being converted
    // in an older document.
    if (v3) {
        a.prtTrans = g.S("prtTrans");
        a.tpNav = g.K(StrToTpNavegacao, "tpNav");
    }
    cada(g, "infTermCarreg", a.infTermCarreg, [](const Grupo &x, TinfTermCarregCollectionItem &t) {
        t.cTermCarreg = x.S("cTermCarreg");
        t.xTermCarreg = x.S("xTermCarreg");
    });
    cada(g, "infTermDescarreg", a.infTermDescarreg, [](const Grupo &x, TinfTermDescarregCollectionItem &t) {
        t.cTermDescarreg = x.S("cTermDescarreg");
        t.xTermDescarreg = x.S("xTermDescarreg");
    });
    cada(g, "infEmbComb", a.infEmbComb, [](const Grupo &x, TinfEmbCombCollectionItem &e) {
        e.cEmbComb = x.S("cEmbComb");
        e.xBalsa = x.S("xBalsa");
    });
    cada(g, "infUnidCargaVazia", a.infUnidCargaVazia, [](const Grupo &x, TinfUnidCargaVaziaCollectionItem &u) {
        u.idUnidCargaVazia = x.S("idUnidCargaVazia");
        u.tpUnidCargaVazia = x.K(StrToUnidCarga, "tpUnidCargaVazia");
    });
    if (v3)
        cada(g, "infUnidTranspVazia", a.infUnidTranspVazia, [](const Grupo &x, TinfUnidTranspVaziaCollectionItem &u) {
            u.idUnidTranspVazia = x.S("idUnidTranspVazia");
            u.tpUnidTranspVazia = x.K(StrToUnidTransp, "tpUnidTranspVazia");
        });
}

void lerFerrov(const Grupo &g, Tferrov &f, bool v3)
{
    if (!g)
        return;
    const Grupo t = g.g("trem");
    f.xPref = t.S("xPref");
    f.dhTrem = t.DH("dhTrem");
    f.xOri = t.S("xOri");
    f.xDest = t.S("xDest");
    f.qVag = t.I("qVag");
    // The flag is captured by value for use in each wagon. Without it the two weights and the
    // wagon type keep their initial values, while the remaining fields are read in both cases.
    cada(g, "vag", f.vag, [v3](const Grupo &x, TvagCollectionItem &v) {
        if (v3) {
            v.pesoBC = x.D("pesoBC");
            v.pesoR = x.D("pesoR");
            v.tpVag = x.S("tpVag");
        }
        v.serie = x.S("serie");
        v.nVag = x.I("nVag");
        v.nSeq = x.I("nSeq");
        v.TU = x.D("TU");
    });
}

// Reads two nested levels: transport units, and the cargo units inside each. Both levels have
// seals and a qtdRat, so the inner callback must read from y and the outer one from x; mixing them
// would give a cargo unit the values of its transport unit. The document kinds in lerInfDoc share
// this reader.
void lerUnidades(const Grupo &g, TinfUnidTranspCTeCollection &l)
{
    cada(g, "infUnidTransp", l, [](const Grupo &x, TinfUnidTranspCollectionItem &u) {
        u.tpUnidTransp = x.K(StrToUnidTransp, "tpUnidTransp");
        u.idUnidTransp = x.S("idUnidTransp");
        lerLacres(x, "lacUnidTransp", u.lacUnidTransp);
        cada(x, "infUnidCarga", u.infUnidCarga, [](const Grupo &y, TinfUnidCargaCollectionItem &c) {
            c.tpUnidCarga = y.K(StrToUnidCarga, "tpUnidCarga");
            c.idUnidCarga = y.S("idUnidCarga");
            lerLacres(y, "lacUnidCarga", c.lacUnidCarga);
            c.qtdRat = y.D("qtdRat");
        });
        u.qtdRat = x.D("qtdRat");
    });
}

// Called for documents of layout 3 on. The quantities are kept as text, exactly as read, with no
// numeric conversion.
void lerPeri(const Grupo &g, TPeriCTeCollection &l)
{
    cada(g, "peri", l, [](const Grupo &x, TPeriCollectionItem &p) {
        p.nONU = x.S("nONU");
        p.xNomeAE = x.S("xNomeAE");
        p.xClaRisco = x.S("xClaRisco");
        p.grEmb = x.S("grEmb");
        p.qTotProd = x.S("qTotProd");
        p.qVolTipo = x.S("qVolTipo");
    });
}

// Each unloading municipality has its own five lists of documents, and every document is read from
// its own element, so its units and dangerous goods cannot mix with those of a neighbour. This
// part can make up most of a large manifest, which is why ler moves the finished list instead of
// copying it.
void lerInfDoc(const Grupo &g, TinfDoc &d, bool v3)
{
    if (!g)
        return;
    cada(g, "infMunDescarga", d.infMunDescarga, [v3](const Grupo &m, TinfMunDescargaCollectionItem &i) {
        i.cMunDescarga = m.I("cMunDescarga");
        i.xMunDescarga = m.S("xMunDescarga");
        cada(m, "infCTe", i.infCTe, [v3](const Grupo &x, TinfCTeCollectionItem &c) {
            c.chCTe = x.S("chCTe");
            c.SegCodBarra = x.S("SegCodBarra");
            if (v3)
                c.indReentrega = x.S("indReentrega");
            lerUnidades(x, c.infUnidTransp);
            // Dangerous goods and partial delivery belong to layout 3 on; before that both keep
            // their initial values.
            if (v3) {
                lerPeri(x, c.peri);
                const Grupo e = x.g("infEntregaParcial");
                c.infEntregaParcial.qtdTotal = e.D("qtdTotal");
                c.infEntregaParcial.qtdParcial = e.D("qtdParcial");
            }
        });
        // infCT, like infNF below, is read the same way in every layout, so its callback does not
        // capture the flag.
        cada(m, "infCT", i.infCT, [](const Grupo &x, TinfCTCollectionItem &c) {
            c.nCT = x.S("nCT");
            c.serie = x.I("serie");
            c.subser = x.I("subser");
            c.dEmi = x.Dat("dEmi");
            c.vCarga = x.C("vCarga");
            lerUnidades(x, c.infUnidTransp);
        });
        cada(m, "infNFe", i.infNFe, [v3](const Grupo &x, TinfNFeCollectionItem &n) {
            n.chNFe = x.S("chNFe");
            n.SegCodBarra = x.S("SegCodBarra");
            if (v3)
                n.indReentrega = x.S("indReentrega");
            lerUnidades(x, n.infUnidTransp);
            if (v3)
                lerPeri(x, n.peri);
        });
        cada(m, "infNF", i.infNF, [](const Grupo &x, TinfNFCollectionItem &n) {
            n.CNPJ = x.S("CNPJ");
            n.UF = x.S("UF");
            n.nNF = x.I("nNF");
            n.serie = x.I("serie");
            n.dEmi = x.Dat("dEmi");
            n.vNF = x.C("vNF");
            n.PIN = x.I("PIN");
            lerUnidades(x, n.infUnidTransp);
        });
        cada(m, "infMDFeTransp", i.infMDFeTransp, [v3](const Grupo &x, TinfMDFeTranspCollectionItem &t) {
            t.chMDFe = x.S("chMDFe");
            if (v3)
                t.indReentrega = x.S("indReentrega");
            lerUnidades(x, t.infUnidTransp);
            if (v3)
                lerPeri(x, t.peri);
        });
    });
}

// Takes the infMDFe group itself and not a child, because seg elements repeat directly under it.
// Within each one the responsible party is in infResp and the insurer in infSeg, while the policy
// number is a direct child.
void lerSeg(const Grupo &raiz, TMDFeLista<TSegCollectionItem> &l)
{
    cada(raiz, "seg", l, [](const Grupo &x, TSegCollectionItem &s) {
        const Grupo r = x.g("infResp");
        s.respSeg = r.K(StrToRspSeguroMDFe, "respSeg");
        s.CNPJCPF = r.CNPJCPF();
        const Grupo i = x.g("infSeg");
        s.xSeg = i.S("xSeg");
        s.CNPJ = i.S("CNPJ");
        s.nApol = x.S("nApol");
        // nAver is a repeated element holding plain text, so each occurrence is itself the value
        // and is read with conteudo() instead of by a child's name.
        for (const Grupo &a : x.lista("nAver"))
            s.aver.New()->nAver = a.conteudo();
    });
}

void lerLocal(const Grupo &g, TinfLocal &l)
{
    l.CEP = g.I("CEP");
    l.latitude = g.D("latitude");
    l.longitude = g.D("longitude");
}

// When prodPred is absent nothing is touched, including the two places of the full-load group.
void lerProdPred(const Grupo &g, TprodPred &p)
{
    if (!g)
        return;
    p.tpCarga = g.K(StrToTCarga, "tpCarga");
    p.xProd = g.S("xProd");
    p.cEAN = g.S("cEAN");
    p.NCM = g.S("NCM");
    const Grupo l = g.g("infLotacao");
    lerLocal(l.g("infLocalCarrega"), p.infLocalCarrega);
    lerLocal(l.g("infLocalDescarrega"), p.infLocalDescarrega);
}

void lerTot(const Grupo &g, Ttot &t)
{
    t.qCTe = g.I("qCTe");
    t.qCT = g.I("qCT");
    t.qNFe = g.I("qNFe");
    t.qNF = g.I("qNF");
    t.qMDFe = g.I("qMDFe");
    t.vCarga = g.C("vCarga");
    t.cUnid = g.K(StrToUnidMed, "cUnid");
    t.qCarga = g.D("qCarga");
}

// The version flag is decided once by the caller and handed down, so all the groups are read under
// the same layout. Insurance and predominant product are read only from layout 3 on.
void lerInfMDFe(const Grupo &inf, TMDFe &m, bool v3)
{
    lerIde(inf.g("ide"), m.Ide, v3);
    lerEmit(inf.g("emit"), m.Emit);
    // All four transport modes are tried and those whose group is absent return at once. What is
    // present in infModal decides, not the value of ide/modal, so a mismatch between them is not
    // resolved here.
    const Grupo modal = inf.g("infModal");
    lerRodo(modal.g("rodo"), m.rodo, v3);
    lerAereo(modal.g("aereo"), m.aereo);
    lerAquav(modal.g("aquav"), m.aquav, v3);
    lerFerrov(modal.g("ferrov"), m.ferrov, v3);
    lerInfDoc(inf.g("infDoc"), m.infDoc, v3);
    if (v3) {
        lerSeg(inf, m.seg);
        lerProdPred(inf.g("prodPred"), m.prodPred);
    }
    lerTot(inf.g("tot"), m.tot);
    // These are the seals of the manifest as a whole, direct children of infMDFe. The ones on
    // vehicles and units are read with their owners.
    lerLacres(inf, "lacres", m.lacres);
    cada(inf, "autXML", m.autXML, [](const Grupo &x, TautXMLCollectionItem &a) { a.CNPJCPF = x.CNPJCPF(); });
    const Grupo ad = inf.g("infAdic");
    m.infAdic.infAdFisco = ad.S("infAdFisco");
    m.infAdic.infCpl = ad.S("infCpl");
    const Grupo rt = inf.g("infRespTec");
    m.infRespTec.CNPJ = rt.S("CNPJ");
    m.infRespTec.xContato = rt.S("xContato");
    m.infRespTec.email = rt.S("email");
    m.infRespTec.fone = rt.S("fone");
    m.infRespTec.idCSRT = rt.I("idCSRT");
    m.infRespTec.hashCSRT = rt.S("hashCSRT");
}

// prot gives the parsed values and textoProt the same element as text. Both are kept in the model:
// the fields for use by the program, the text so that the protocol can be embedded again without
// being rebuilt.
void lerProtocolo(Leitura &l, const xmlNode *prot, const QString &textoProt, TProcMDFe &p)
{
    Grupo g(&l, prot);
    p.Versao = g.atributo("versao");
    const Grupo inf = g.g("infProt");
    p.tpAmb = inf.K(StrToTpAmb, "tpAmb");
    p.verAplic = inf.S("verAplic");
    p.chMDFe = inf.S("chMDFe");
    p.dhRecbto = inf.DH("dhRecbto");
    p.nProt = inf.S("nProt");
    p.digVal = inf.S("digVal");
    p.cStat = inf.I("cStat");
    p.xMotivo = inf.S("xMotivo");
    // infFisco is a sibling of infProt and not inside it, so it is taken from g.
    const Grupo fisco = g.g("infFisco");
    p.cMsg = fisco.I("cMsg");
    p.xMsg = fisco.S("xMsg");
    // its Id, its own signature and anything else stay in its bytes, embedded unchanged
    cte::MarcarTudo(l, prot);
    p.XML_Prot = textoProt;
}

} // namespace

// The destination comes from the caller and only its pointer is kept. A successful read writes
// through it, so it must still be valid when ler runs. The size limits go to the base reader.
TMDFeR::TMDFeR(TMDFe *AOwner)
    : TLeitorFiscal(kMDFeMaxTamanho, kMDFeMaxCampo, QStringLiteral("um MDF-e")), FMDFe(AOwner)
{
}

// Returns true only after the caller's model has been replaced. On a false result FErro holds the
// reason and the model is as it was before the call.
bool TMDFeR::ler(xmlDoc *doc, const QByteArray &utf8)
{
    const xmlNode *topo = xmlDocGetRootElement(doc);
    Documento d;
    FErro = localizar(topo, d);
    if (!FErro.isEmpty())
        return false;
    try {
        Leitura l;
        // The root and the manifest element are opened here and by no group reader, so they are
        // marked by hand; otherwise they could be listed as unread. For a bare MDFe the two are
        // the same node.
        l.marcar(topo);
        l.marcar(d.raiz);
        const Grupo raiz(&l, d.raiz);
        const Grupo inf = raiz.g("infMDFe");
        if (!inf)
            throw Exception(QStringLiteral("O documento não contém o grupo infMDFe"));
        const QString id = inf.atributo("Id");
        // The Id must be the four letters and 44 digits, 48 characters in all. The pattern is
        // static so that it is built once and reused in later reads.
        static const QRegularExpression kId(QStringLiteral("^MDFe[0-9]{44}$"));
        if (!kId.match(id).hasMatch())
            throw Exception(QStringLiteral("O Id de infMDFe (\"%1\") não é \"MDFe\" seguido dos 44 dígitos da chave").arg(id.left(60)));
        // The version is checked both as a number and as a text of four characters: "3.00" passes,
        // while "3.0" converts to the same number but is refused for its length.
        const QString versaoTexto = inf.atributo("versao");
        bool ok = false;
        const double versao = versaoTexto.toDouble(&ok);
        DblToVersaoMDFe(ok, ok ? versao : 0);
        if (!ok || versaoTexto.size() != 4)
            throw Exception(QStringLiteral("Versão do leiaute do MDF-e inválida: \"%1\"").arg(versaoTexto.left(20)));

        // The groups are read into a separate model, so an exception halfway through cannot leave
        // the caller's object with parts of two manifests.
        auto novo = std::make_unique<TMDFe>();
        TMDFe &m = *novo;
        m.infMDFe.Id = id;
        m.infMDFe.versao = versao;
        // Any version from 3 upwards turns on the layout 3 fields in all the readers.
        lerInfMDFe(inf, m, versao >= 3);
        const Grupo supl = raiz.g("infMDFeSupl");
        m.infMDFeSupl.qrCodMDFe = supl.S("qrCodMDFe");
        cte::LerAssinatura(l, d.raiz, m.signature);
        // The protocol's text is cut from the source, looking after the MDFe element, because the
        // tree alone would not give back its original characters. Without an envelope there is no
        // protocol and procMDFe keeps its initial values.
        if (d.protocolo)
            lerProtocolo(l, d.protocolo,
                         cte::TextoDoElementoApos(QString::fromUtf8(utf8), QStringLiteral("MDFe"), QStringLiteral("protMDFe")),
                         m.procMDFe);
        // This has to follow the last reader, signature and protocol included, since elements not
        // yet visited would be reported as unread.
        cte::NaoLidos(l, topo, QStringLiteral("/") + cte::NomeDe(topo), FNaoLidos);
        FEnvelopado = d.envelope != nullptr;
        // the documents carried are most of a large manifest: their list is moved in, not copied
        RIDOzObjectList<TinfMunDescargaCollectionItem> documentos(std::move(m.infDoc.infMunDescarga));
        // The document list has already been moved out of m, so this copies everything else. The
        // order matters: had the list been moved in first, this assignment would replace it with
        // the emptied one.
        FMDFe->Assign(m);
        static_cast<RIDOzObjectList<TinfMunDescargaCollectionItem> &>(FMDFe->infDoc.infMunDescarga) = std::move(documentos);
    } catch (const Exception &e) {
        // Reached before the caller's model is changed when a reader or a check throws. The unread
        // list is cleared so that a failed read does not leave one behind.
        FErro = e.Message();
        FNaoLidos.clear();
        return false;
    }
    return true;
}

} // namespace mdfe
