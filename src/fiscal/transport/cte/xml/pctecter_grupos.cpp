// The group readers: each reads its own element's children into the model, as the writer writes
// them.

#include "fiscal/transport/cte/xml/pctecter_grupos.h"
#include "fiscal/transport/cte/xml/pcteleitorfiscal.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/exception.h"

#include <QVarLengthArray>

#include <functional>

namespace cte {

namespace {

// Reads the groups of a transport document from a libxml2 tree into the model, and holds the
// opening and bookkeeping its readers share. AbrirDocumentoFiscal bounds, decodes and parses the
// input, and TLeitorFiscal hands the tree to the derived reader. A Grupo wraps one element and
// marks each child it looks up in the shared Leitura; the static functions below pass such groups
// down from LerInfCte, one per block. A group without an element reads as empty text or 0, so most
// absent blocks need no test. Malformed values throw, and NaoLidos finally lists whatever stayed
// unmarked.
bool nome(const xmlNode *n, const char *tag)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar *>(tag)) == 0;
}

// The exception ends the whole reading; TCTeR::ler catches it and turns it into the reader's error
// text. The value is cut to 60 characters to keep the message short. Being noreturn, it lets the
// callers go on to their return without a second path.
[[noreturn]] void invalido(const char *tag, const QString &v)
{
    throw Exception(QStringLiteral("Tag <%1> com conteúdo inválido: \"%2\"").arg(QLatin1String(tag), v.left(60)));
}

} // namespace

// Looks only at direct children, compares the local name with case, and returns the first match.
// Only that one is marked: if a field appears twice, the first is read and the second turns up
// later among the unread elements. The lookup itself does the marking, whether or not the caller
// uses the value.
const xmlNode *Grupo::filho(const char *tag) const
{
    if (!N)
        return nullptr;
    for (const xmlNode *c = N->children; c; c = c->next)
        if (nome(c, tag)) {
            L->marcar(c);
            return c;
        }
    return nullptr;
}

// Marks every match, unlike filho. With no element or no match the list is empty, so callers loop
// over it without a test, and the items keep document order.
QList<Grupo> Grupo::lista(const char *tag) const
{
    QList<Grupo> r;
    if (!N)
        return r;
    for (const xmlNode *c = N->children; c; c = c->next)
        if (nome(c, tag)) {
            L->marcar(c);
            r << Grupo(L, c);
        }
    return r;
}

// Marks nothing on purpose: asking whether an element is there must not make it count as read.
bool Grupo::tem(const char *tag) const
{
    if (!N)
        return false;
    for (const xmlNode *c = N->children; c; c = c->next)
        if (nome(c, tag))
            return true;
    return false;
}

// Gives the text as written, without trimming. An absent element and an empty one both give an
// empty string, so a caller that must tell them apart has to test the group or use tem.
QString Grupo::conteudo() const
{
    if (!N)
        return QString();
    // an element holding one text (every field) is read from the node itself, without a copy
    const xmlNode *c = N->children;
    if (c && !c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
        return QString::fromUtf8(reinterpret_cast<const char *>(c->content));
    // Reached when the element is empty or its text is split, for instance around a comment.
    // libxml2 joins the text of all the descendants into a new buffer, which has to be released
    // with xmlFree.
    xmlChar *t = xmlNodeGetContent(N);
    const QString r = QString::fromUtf8(reinterpret_cast<const char *>(t));
    xmlFree(t);
    return r;
}

// A missing attribute is no error and reads like an empty one; the caller decides whether it is
// required, as TCTeR::ler does for Id. xmlGetProp returns a copy that has to be freed.
QString Grupo::atributo(const char *nomeAtr) const
{
    if (!N)
        return QString();
    xmlChar *v = xmlGetProp(N, reinterpret_cast<const xmlChar *>(nomeAtr));
    if (!v)
        return QString();
    const QString r = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xmlFree(v);
    return r;
}

// Text fields keep their surrounding blanks; the typed readers below trim before they parse.
QString Grupo::S(const char *tag) const { return Grupo(L, filho(tag)).conteudo(); }

// Absent or blank gives 0, which the caller cannot tell from a written 0. Other text must be a
// whole decimal number within int: "00000012" gives 12, while "12a" or "3000000000" throws.
// Leading zeros are lost, so an identifier where they matter has to be read with S.
int Grupo::I(const char *tag) const
{
    const QString v = S(tag).trimmed();
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const int r = v.toInt(&ok);
    if (!ok)
        invalido(tag, v);
    return r;
}

// Follows the rule of I: absent or blank gives the default value, and text that does not parse
// throws instead of passing as zero.
Currency Grupo::C(const char *tag) const
{
    const QString v = S(tag).trimmed();
    if (v.isEmpty())
        return Currency();
    bool ok = false;
    const Currency r = Currency::fromString(v, &ok);
    if (!ok)
        invalido(tag, v);
    return r;
}

// The same contract as C for quantities and weights, kept in a Decimal instead of a Currency.
Decimal Grupo::D(const char *tag) const
{
    const QString v = S(tag).trimmed();
    if (v.isEmpty())
        return Decimal();
    bool ok = false;
    const Decimal r = Decimal::fromString(v, &ok);
    if (!ok)
        invalido(tag, v);
    return r;
}

// Takes the date form alone. A time after the date or an impossible day such as 2024-02-30 throws;
// an absent or blank field gives a default TDateTime.
TDateTime Grupo::Dat(const char *tag) const
{
    const QString v = S(tag).trimmed();
    if (v.isEmpty())
        return TDateTime();
    const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        invalido(tag, v);
    return TDateTime::fromQDate(d);
}

// Reads the 19 characters of date and time by position, then an optional offset. For
// "2024-05-10T08:30:00-03:00" the digits give 2024, 5, 10, 8, 30 and 0; the size of 25 exceeds 19,
// so the offset is parsed too and attached to the value.
TDateTime Grupo::DH(const char *tag) const
{
    const QString v = S(tag).trimmed();
    if (v.isEmpty())
        return TDateTime();
    // "yyyy-MM-ddTHH:mm:ss", read by its digits (a wall-clock value: no time zone consulted)
    auto digitos = [&v](int de, int n) {
        int r = 0;
        for (int i = de; i < de + n; ++i) {
            const char16_t ch = v.at(i).unicode();
            // Returning -1 for anything but 0 to 9 refuses signs and blanks that a general number
            // parser would accept, such as "+5" in place of a month.
            if (ch < u'0' || ch > u'9')
                return -1;
            r = r * 10 + (ch - u'0');
        }
        return r;
    };
    TDateTime r;
    // The size is tested first, so the positions that follow exist. The digits are read only when
    // the form holds; otherwise all six parts are -1 and the value is refused below.
    const bool forma = v.size() >= 19 && v.at(4) == u'-' && v.at(7) == u'-' && v.at(10) == u'T' && v.at(13) == u':' &&
                       v.at(16) == u':';
    const int ano = forma ? digitos(0, 4) : -1, mes = forma ? digitos(5, 2) : -1, dia = forma ? digitos(8, 2) : -1;
    const int hora = forma ? digitos(11, 2) : -1, minuto = forma ? digitos(14, 2) : -1, segundo = forma ? digitos(17, 2) : -1;
    if (ano < 0 || mes < 0 || dia < 0 || hora < 0 || minuto < 0 || segundo < 0 ||
        !TDateTime::tryEncodeDateTime(ano, mes, dia, hora, minuto, segundo, 0, r))
        invalido(tag, v);
    int fuso = 0;
    // the moment it states: the offset written after the time stays with the value
    if (v.size() > 19) {
        // Whatever follows the nineteenth character has to be an offset, or the whole value is
        // refused. A value of exactly 19 characters skips this step and gets no offset attached.
        if (!LerFusoDataHora(v, fuso))
            invalido(tag, v);
        r = r.withOffset(fuso);
    }
    return r;
}

// For fields that carry a time without a date. A time such as 25:00:00 is refused, and an absent
// or blank field gives a default TDateTime.
TDateTime Grupo::Hor(const char *tag) const
{
    const QString v = S(tag).trimmed();
    if (v.isEmpty())
        return TDateTime();
    const QTime t = QTime::fromString(v, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        invalido(tag, v);
    return TDateTime::fromQTime(t);
}

// The CNPJ wins whenever its element exists, even empty. A CPF standing beside it is then not
// looked up, so it stays unmarked and is reported as unread.
QString Grupo::CNPJCPF() const
{
    if (tem("CNPJ"))
        return S("CNPJ");
    return S("CPF");
}

// invalido is local to this file; this member raises the same exception, with the same wording,
// for code outside it.
void Grupo::codigoInvalido(const char *tag, const QString &v) const { invalido(tag, v); }

namespace {

// Also called when the party has no address element; the fields then end up empty or 0. CEP is
// kept as an int, so "01001000" becomes 1001000 and has to be padded to eight digits wherever it
// is printed.
void lerEndereco(const Grupo &g, TEndereco &a)
{
    a.xLgr = g.S("xLgr");
    a.nro = g.S("nro");
    a.xCpl = g.S("xCpl");
    a.xBairro = g.S("xBairro");
    a.cMun = g.I("cMun");
    a.xMun = g.S("xMun");
    a.CEP = g.I("CEP");
    a.UF = g.S("UF");
    a.cPais = g.I("cPais");
    a.xPais = g.S("xPais");
}

// Differs from lerEndereco in having a telephone and no country. LerInfCte uses it for origem and
// destino as well as for the issuer, so a change here reaches all three.
void lerEnderEmit(const Grupo &g, TEnderEmit &a)
{
    a.xLgr = g.S("xLgr");
    a.nro = g.S("nro");
    a.xCpl = g.S("xCpl");
    a.xBairro = g.S("xBairro");
    a.cMun = g.I("cMun");
    a.xMun = g.S("xMun");
    a.CEP = g.I("CEP");
    a.UF = g.S("UF");
    a.fone = g.S("fone");
}

// The common shape of the parties.
template <class P>
void lerParticipante(const Grupo &g, P &p, const char *ender, TEndereco &a)
{
    // P may be any party class with these five fields. The address comes as a separate reference
    // and its tag as an argument because each party names them differently: enderToma, enderReme,
    // enderExped, enderReceb, enderDest.
    p.CNPJCPF = g.CNPJCPF();
    p.IE = g.S("IE");
    p.xNome = g.S("xNome");
    p.fone = g.S("fone");
    lerEndereco(g.g(ender), a);
    p.email = g.S("email");
}

void lerIde(const Grupo &g, TCTe &c, int modelo, TVersaoCTe versao)
{
    TIde &i = c.ide;
    // Layout 2.00 is the only one told apart in this group. A field read for one layout only is
    // not looked up in the other, so finding it there puts it on the list of unread elements.
    const bool v200 = versao == TVersaoCTe::ve200;
    i.cUF = g.I("cUF");
    i.cCT = g.I("cCT");
    if (g.S("cCT").trimmed().isEmpty())
        throw Exception(QStringLiteral("O código numérico cCT de ide está vazio"));
    i.CFOP = g.I("CFOP");
    i.natOp = g.S("natOp");
    if (v200)
        i.forPag = g.K(StrTotpforPag, "forPag");
    i.modelo = g.I("mod");
    i.serie = g.I("serie");
    i.nCT = g.I("nCT");
    i.dhEmi = g.DH("dhEmi");
    i.tpImp = g.K(StrToTpImp, "tpImp");
    i.tpEmis = g.K(StrToTpEmis, "tpEmis");
    i.cDV = g.I("cDV");
    i.tpAmb = g.K(StrToTpAmb, "tpAmb");
    i.tpCTe = g.K(StrTotpCTe, "tpCTe");
    i.procEmi = g.K(StrToprocEmi, "procEmi");
    i.verProc = g.S("verProc");
    // Only the exact text "1" means yes; an absent element or any other text means no. In 2.00 a
    // referenced key is read instead, under a tag that ends in a capital E.
    if (!v200)
        i.indGlobalizado = g.S("indGlobalizado") == QLatin1String("1") ? tiSim : tiNao;
    else
        i.refCTe = g.S("refCTE");
    i.cMunEnv = g.I("cMunEnv");
    i.xMunEnv = g.S("xMunEnv");
    i.UFEnv = g.S("UFEnv");
    i.modal = g.K(StrToTpModal, "modal");
    i.tpServ = g.K(StrToTpServ, "tpServ");
    if (!v200)
        i.indIEToma = g.K(StrToindIEDest, "indIEToma");
    i.cMunIni = g.I("cMunIni");
    i.xMunIni = g.S("xMunIni");
    i.UFIni = g.S("UFIni");
    i.cMunFim = g.I("cMunFim");
    i.xMunFim = g.S("xMunFim");
    i.UFFim = g.S("UFFim");
    i.retira = g.K(StrToTpRetira, "retira");
    i.xDetRetira = g.S("xDetRetira");
    i.dhSaidaOrig = g.DH("dhSaidaOrig");
    i.dhChegadaDest = g.DH("dhChegadaDest");
    // The tag depends on layout and model: toma03 in 2.00, toma3 for model 57 in later layouts,
    // toma for models 67 and 64. So a 4.00 CT-e looks for toma3, and a 4.00 CT-e OS for toma.
    const Grupo papel = g.g(v200 ? "toma03" : modelo == 57 ? "toma3" : "toma");
    if (papel)
        i.toma03.Toma = papel.K(StrToTpTomador, "toma");
    // The full form, with name and address, depends on the model alone. The fields of toma4 are
    // set only when the group exists, so a document without it keeps the defaults of the model.
    const Grupo completo = g.g(modelo == 57 ? "toma4" : "tomaTerceiro");
    if (completo) {
        TToma4 &t = i.toma4;
        t.toma = completo.K(StrToTpTomador, "toma");
        lerParticipante(completo, t, "enderToma", t.enderToma);
        t.xFant = completo.S("xFant");
    }
    i.infPercurso.Clear();
    for (const Grupo &p : g.lista("infPercurso"))
        i.infPercurso.New()->UFPer = p.S("UFPer");
    i.dhCont = g.DH("dhCont");
    i.xJust = g.S("xJust");
}

void lerCompl(const Grupo &g, TCompl &k)
{
    k.xCaracAd = g.S("xCaracAd");
    k.xCaracSer = g.S("xCaracSer");
    k.xEmi = g.S("xEmi");
    // Without fluxo the group is empty: the loop over pass does not run and the texts read as
    // empty.
    const Grupo f = g.g("fluxo");
    k.fluxo.xOrig = f.S("xOrig");
    k.fluxo.pass.Clear();
    for (const Grupo &p : f.lista("pass"))
        k.fluxo.pass.New()->xPass = p.S("xPass");
    k.fluxo.xDest = f.S("xDest");
    k.fluxo.xRota = f.S("xRota");
    const Grupo e = g.g("Entrega");
    TEntrega &en = k.Entrega;
    // a document without the delivery forecast says so to the writer
    en.TipoData = tdNaoInformado;
    en.TipoHora = thNaoInformado;
    if (e) {
        // Date and time are two separate choices, and within each the first group found wins.
        // TipoData then takes the code written in that group's tpPer, not one derived from its
        // tag, and so tells which of the three sub-records was filled.
        if (const Grupo s = e.g("semData")) {
            en.semData.tpPer = s.K(StrToTpDataPeriodo, "tpPer");
            en.TipoData = en.semData.tpPer;
        } else if (const Grupo d = e.g("comData")) {
            en.comData.tpPer = d.K(StrToTpDataPeriodo, "tpPer");
            en.comData.dProg = d.Dat("dProg");
            en.TipoData = en.comData.tpPer;
        } else if (const Grupo p = e.g("noPeriodo")) {
            en.noPeriodo.tpPer = p.K(StrToTpDataPeriodo, "tpPer");
            en.noPeriodo.dIni = p.Dat("dIni");
            en.noPeriodo.dFim = p.Dat("dFim");
            en.TipoData = en.noPeriodo.tpPer;
        }
        // Works as for the date: TipoHora repeats the tpHor of the group found, and stays at not
        // informed when Entrega has none of the three.
        if (const Grupo s = e.g("semHora")) {
            en.semHora.tpHor = s.K(StrToTpHorarioIntervalo, "tpHor");
            en.TipoHora = en.semHora.tpHor;
        } else if (const Grupo h = e.g("comHora")) {
            en.comHora.tpHor = h.K(StrToTpHorarioIntervalo, "tpHor");
            en.comHora.hProg = h.Hor("hProg");
            en.TipoHora = en.comHora.tpHor;
        } else if (const Grupo n = e.g("noInter")) {
            en.noInter.tpHor = n.K(StrToTpHorarioIntervalo, "tpHor");
            en.noInter.hIni = n.Hor("hIni");
            en.noInter.hFim = n.Hor("hFim");
            en.TipoHora = en.noInter.tpHor;
        }
    }
    k.origCalc = g.S("origCalc");
    k.destCalc = g.S("destCalc");
    k.xObs = g.S("xObs");
    // the field name is the attribute of its own group, whatever its quotes
    k.ObsCont.Clear();
    for (const Grupo &o : g.lista("ObsCont")) {
        TObsContCollectionItem *i = k.ObsCont.New();
        i->xCampo = o.atributo("xCampo");
        i->xTexto = o.S("xTexto");
    }
    k.ObsFisco.Clear();
    for (const Grupo &o : g.lista("ObsFisco")) {
        TObsContCollectionItem *i = k.ObsFisco.New();
        i->xCampo = o.atributo("xCampo");
        i->xTexto = o.S("xTexto");
    }
}

// The CNPJ field of the issuer also takes a CPF, when the document identifies the issuer by one.
void lerEmit(const Grupo &g, TEmit &e)
{
    e.CNPJ = g.CNPJCPF();
    e.IE = g.S("IE");
    e.IEST = g.S("IEST");
    e.xNome = g.S("xNome");
    e.xFant = g.S("xFant");
    lerEnderEmit(g.g("enderEmit"), e.enderEmit);
    e.CRT = g.K(StrToCRTCTe, "CRT");
}

// Called even when rem has no locColeta, which leaves the fields empty and cMun at 0. The delivery
// place of dest has its own type and is read field by field in LerInfCte, so a field added to one
// has to be added to the other.
void lerLoc(const Grupo &g, TLocColeta &l)
{
    l.CNPJCPF = g.CNPJCPF();
    l.xNome = g.S("xNome");
    l.xLgr = g.S("xLgr");
    l.nro = g.S("nro");
    l.xCpl = g.S("xCpl");
    l.xBairro = g.S("xBairro");
    l.cMun = g.I("cMun");
    l.xMun = g.S("xMun");
    l.UF = g.S("UF");
}

void lerImp(const Grupo &g, TImp &imp)
{
    const Grupo icms = g.g("ICMS");
    TICMS &i = imp.ICMS;
    // One tax group is read, the first present in this order, and SituTrib records which
    // sub-record holds its values. With none of them present, SituTrib and the sub-records keep
    // their defaults.
    if (const Grupo v = icms.g("ICMS00")) {
        i.SituTrib = cst00;
        i.ICMS00.CST = v.K(StrToCSTICMS, "CST");
        i.ICMS00.vBC = v.C("vBC");
        i.ICMS00.pICMS = v.C("pICMS");
        i.ICMS00.vICMS = v.C("vICMS");
    } else if (const Grupo v = icms.g("ICMS20")) {
        i.SituTrib = cst20;
        i.ICMS20.CST = v.K(StrToCSTICMS, "CST");
        i.ICMS20.pRedBC = v.C("pRedBC");
        i.ICMS20.vBC = v.C("vBC");
        i.ICMS20.pICMS = v.C("pICMS");
        i.ICMS20.vICMS = v.C("vICMS");
    } else if (const Grupo v = icms.g("ICMS45")) {
        i.ICMS45.CST = v.K(StrToCSTICMS, "CST");
        // Here the situation comes from the CST read and not from the tag, so the CST has to be
        // read first.
        i.SituTrib = i.ICMS45.CST;
    } else if (const Grupo v = icms.g("ICMS60")) {
        i.SituTrib = cst60;
        i.ICMS60.CST = v.K(StrToCSTICMS, "CST");
        i.ICMS60.vBCSTRet = v.C("vBCSTRet");
        i.ICMS60.vICMSSTRet = v.C("vICMSSTRet");
        i.ICMS60.pICMSSTRet = v.C("pICMSSTRet");
        i.ICMS60.vCred = v.C("vCred");
    } else if (const Grupo v = icms.g("ICMS90")) {
        i.SituTrib = cst90;
        i.ICMS90.CST = v.K(StrToCSTICMS, "CST");
        i.ICMS90.pRedBC = v.C("pRedBC");
        i.ICMS90.vBC = v.C("vBC");
        i.ICMS90.pICMS = v.C("pICMS");
        i.ICMS90.vICMS = v.C("vICMS");
        i.ICMS90.vCred = v.C("vCred");
    } else if (const Grupo v = icms.g("ICMSOutraUF")) {
        // SituTrib names the group, while CST keeps the code written inside it; the two are
        // separate fields and may differ.
        i.SituTrib = cstICMSOutraUF;
        i.ICMSOutraUF.CST = v.K(StrToCSTICMS, "CST");
        i.ICMSOutraUF.pRedBCOutraUF = v.C("pRedBCOutraUF");
        i.ICMSOutraUF.vBCOutraUF = v.C("vBCOutraUF");
        i.ICMSOutraUF.pICMSOutraUF = v.C("pICMSOutraUF");
        i.ICMSOutraUF.vICMSOutraUF = v.C("vICMSOutraUF");
    } else if (const Grupo v = icms.g("ICMSSN")) {
        i.SituTrib = cstICMSSN;
        i.ICMSSN.CST = cstICMSSN;
        // Called only for its side effect: it marks CST as read. The value is fixed by the line
        // above, and without this call a present CST would be listed as unread.
        v.filho("CST");
        i.ICMSSN.indSN = v.I("indSN");
    }
    imp.vTotTrib = g.C("vTotTrib");
    imp.infAdFisco = g.S("infAdFisco");
    // These groups are read without a test: when absent, their amounts and rates become zero.
    const Grupo u = g.g("ICMSUFFim");
    TICMSUFFim &f = imp.ICMSUFFim;
    f.vBCUFFim = u.C("vBCUFFim");
    f.pFCPUFFim = u.C("pFCPUFFim");
    f.pICMSUFFim = u.C("pICMSUFFim");
    f.pICMSInter = u.C("pICMSInter");
    f.vFCPUFFim = u.C("vFCPUFFim");
    f.vICMSUFFim = u.C("vICMSUFFim");
    f.vICMSUFIni = u.C("vICMSUFIni");
    const Grupo t = g.g("infTribFed");
    imp.infTribFed.vPIS = t.C("vPIS");
    imp.infTribFed.vCOFINS = t.C("vCOFINS");
    imp.infTribFed.vIR = t.C("vIR");
    imp.infTribFed.vINSS = t.C("vINSS");
    imp.infTribFed.vCSLL = t.C("vCSLL");
}

// The dangerous goods: under infCTeNorm in layout 2.00, inside the air block later.
void lerPeri(const Grupo &g, TInfCTeNorm &n, bool v200)
{
    // The caller passes the element that holds the peri items: infCTeNorm itself in 2.00, the
    // aereo block in later layouts. The list filled is the one of TInfCTeNorm in both cases.
    n.peri.Clear();
    for (const Grupo &p : g.lista("peri")) {
        TPeriCollectionItem *i = n.peri.New();
        i->nONU = p.S("nONU");
        // In 2.00 the quantity is a direct child of peri. Later it sits in infTotAP together with
        // its unit, so continue has to skip that part for the old layout.
        if (v200) {
            i->xNomeAE = p.S("xNomeAE");
            i->xClaRisco = p.S("xClaRisco");
            i->grEmb = p.S("grEmb");
            i->qTotProd = p.S("qTotProd");
            i->qVolTipo = p.S("qVolTipo");
            i->pontoFulgor = p.S("pontoFulgor");
            continue;
        }
        i->qTotEmb = p.S("qTotEmb");
        const Grupo tot = p.g("infTotAP");
        i->qTotProd = tot.S("qTotProd");
        i->uniAP = tot.K(StrToUniMed, "uniAP");
    }
}

// Clears before filling, so reading twice does not append. The tag is a parameter because the
// seals are called lacUnidCarga, lacUnidTransp, lacRodo or lacre depending on the block.
void lerLacres(const Grupo &g, const char *tag, TCTeLista<TLacreCollectionItem> &l)
{
    l.Clear();
    for (const Grupo &s : g.lista(tag))
        l.New()->nLacre = s.S("nLacre");
}

// Serves two levels: cargo units inside a transport unit and those standing directly under a
// document. The caller picks the level by the group it passes.
void lerUnidCarga(const Grupo &g, TCTeLista<TinfUnidCargaCollectionItem> &l)
{
    l.Clear();
    for (const Grupo &u : g.lista("infUnidCarga")) {
        TinfUnidCargaCollectionItem *i = l.New();
        i->tpUnidCarga = u.K(StrToUnidCarga, "tpUnidCarga");
        i->idUnidCarga = u.S("idUnidCarga");
        lerLacres(u, "lacUnidCarga", i->lacUnidCarga);
        i->qtdRat = u.D("qtdRat");
    }
}

// The units of a document carried.
template <class D>
void lerUnidades(const Grupo &g, D &d)
{
    d.infUnidTransp.Clear();
    for (const Grupo &t : g.lista("infUnidTransp")) {
        TinfUnidTranspCollectionItem *i = d.infUnidTransp.New();
        i->tpUnidTransp = t.K(StrToUnidTransp, "tpUnidTransp");
        i->idUnidTransp = t.S("idUnidTransp");
        lerLacres(t, "lacUnidTransp", i->lacUnidTransp);
        lerUnidCarga(t, i->infUnidCarga);
        i->qtdRat = t.D("qtdRat");
    }
    // lista sees direct children only, so this takes just the cargo units outside any transport
    // unit. Those nested in infUnidTransp were read in the loop above and are not counted twice.
    lerUnidCarga(g, d.infUnidCarga);
}

// These three lists can be the bulk of a large document, which is why TCTeR::ler moves them into
// the final model instead of copying them. A new list added here would be copied by Assign unless
// it is moved there as well.
void lerInfDoc(const Grupo &g, TInfDoc &d)
{
    d.infNF.Clear();
    for (const Grupo &n : g.lista("infNF")) {
        TInfNFCollectionItem *i = d.infNF.New();
        i->nRoma = n.S("nRoma");
        i->nPed = n.S("nPed");
        i->modelo = n.K(StrToModeloNF, "mod");
        i->serie = n.S("serie");
        i->nDoc = n.S("nDoc");
        i->dEmi = n.Dat("dEmi");
        i->vBC = n.C("vBC");
        i->vICMS = n.C("vICMS");
        i->vBCST = n.C("vBCST");
        i->vST = n.C("vST");
        i->vProd = n.C("vProd");
        i->vNF = n.C("vNF");
        i->nCFOP = n.I("nCFOP");
        i->nPeso = n.D("nPeso");
        i->PIN = n.S("PIN");
        i->dPrev = n.Dat("dPrev");
        lerUnidades(n, *i);
    }
    d.infNFe.Clear();
    for (const Grupo &n : g.lista("infNFe")) {
        TInfNFeCollectionItem *i = d.infNFe.New();
        i->chave = n.S("chave");
        i->PIN = n.S("PIN");
        i->dPrev = n.Dat("dPrev");
        lerUnidades(n, *i);
    }
    d.infOutros.Clear();
    for (const Grupo &n : g.lista("infOutros")) {
        TInfOutrosCollectionItem *i = d.infOutros.New();
        i->tpDoc = n.K(StrToTpDocumento, "tpDoc");
        i->descOutros = n.S("descOutros");
        i->nDoc = n.S("nDoc");
        i->dEmi = n.Dat("dEmi");
        i->vDocFisc = n.C("vDocFisc");
        i->dPrev = n.Dat("dPrev");
        lerUnidades(n, *i);
    }
}

void lerDocAnt(const Grupo &g, TDocAnt &d, bool v200)
{
    // Three levels: issuer, group of documents, then paper or electronic documents. Only the outer
    // list is cleared, because the inner ones belong to items just created.
    d.emiDocAnt.Clear();
    for (const Grupo &e : g.lista("emiDocAnt")) {
        TEmiDocAntCollectionItem *i = d.emiDocAnt.New();
        i->CNPJCPF = e.CNPJCPF();
        i->IE = e.S("IE");
        i->UF = e.S("UF");
        i->xNome = e.S("xNome");
        for (const Grupo &id : e.lista("idDocAnt")) {
            TIdDocAntCollectionItem *it = i->idDocAnt.New();
            for (const Grupo &p : id.lista("idDocAntPap")) {
                TIdDocAntPapCollectionItem *pp = it->idDocAntPap.New();
                pp->tpDoc = p.K(StrToTpDocumentoAnterior, "tpDoc");
                pp->serie = p.S("serie");
                pp->subser = p.S("subser");
                pp->nDoc = p.S("nDoc");
                pp->dEmi = p.Dat("dEmi");
            }
            // the key is named chave in layout 2.00
            for (const Grupo &el : id.lista("idDocAntEle")) {
                TIdDocAntEleCollectionItem *k = it->idDocAntEle.New();
                if (v200)
                    k->chave = el.S("chave");
                else
                    k->chCTe = el.S("chCTe");
            }
        }
    }
}

// Fields of the road block that are read for layout 2.00 only. lerRodo reads RNTRC and the occ
// items for all layouts, so they are not repeated here.
void lerRodo200(const Grupo &g, TRodo &r)
{
    r.dPrev = g.Dat("dPrev");
    r.lota = g.K(StrToTpLotacao, "lota");
    r.CIOT = g.S("CIOT");
    r.valePed.Clear();
    for (const Grupo &v : g.lista("valePed")) {
        TValePedCollectionItem *i = r.valePed.New();
        i->CNPJForn = v.S("CNPJForn");
        i->nCompra = v.S("nCompra");
        i->CNPJPg = v.S("CNPJPg");
        i->vValePed = v.C("vValePed");
    }
    r.veic.Clear();
    for (const Grupo &v : g.lista("veic")) {
        TVeicCollectionItem *i = r.veic.New();
        i->cInt = v.S("cInt");
        i->RENAVAM = v.S("RENAVAM");
        i->placa = v.S("placa");
        i->tara = v.I("tara");
        i->capKG = v.I("capKG");
        i->capM3 = v.I("capM3");
        i->tpProp = v.K(StrToTpPropriedade, "tpProp");
        i->tpVeic = v.K(StrToTpVeiculo, "tpVeic");
        i->tpRod = v.K(StrToTpRodado, "tpRod");
        i->tpCar = v.K(StrToTpCarroceria, "tpCar");
        i->UF = v.S("UF");
        // the owner's fields are its own: its UF never stands for the vehicle's
        if (const Grupo p = v.g("prop")) {
            i->Prop.CNPJCPF = p.CNPJCPF();
            i->Prop.RNTRC = p.S("RNTRC");
            i->Prop.xNome = p.S("xNome");
            i->Prop.IE = p.S("IE");
            i->Prop.UF = p.S("UF");
            i->Prop.tpProp = p.K(StrToTpProp, "tpProp");
        }
    }
    lerLacres(g, "lacRodo", r.lacRodo);
    r.moto.Clear();
    for (const Grupo &m : g.lista("moto")) {
        TMotoCollectionItem *i = r.moto.New();
        i->xNome = m.S("xNome");
        i->CPF = m.S("CPF");
    }
}

void lerRodo(const Grupo &g, TRodo &r, bool v200)
{
    r.RNTRC = g.S("RNTRC");
    if (v200)
        lerRodo200(g, r);
    // The collection orders are read in every layout, after the part specific to 2.00.
    r.occ.Clear();
    for (const Grupo &o : g.lista("occ")) {
        TOccCollectionItem *i = r.occ.New();
        i->serie = o.S("serie");
        i->nOcc = o.I("nOcc");
        i->dEmi = o.Dat("dEmi");
        const Grupo e = o.g("emiOcc");
        i->emiOcc.CNPJ = e.S("CNPJ");
        i->emiOcc.cInt = e.S("cInt");
        i->emiOcc.IE = e.S("IE");
        i->emiOcc.UF = e.S("UF");
        i->emiOcc.fone = e.S("fone");
    }
}

void lerRodoOS(const Grupo &g, TRodoOS &r)
{
    r.TAF = g.S("TAF");
    r.NroRegEstadual = g.S("NroRegEstadual");
    // Without veic this group is empty and the owner's fields below read as empty too. The vehicle
    // is a single record here, not a list as in lerRodo200.
    const Grupo v = g.g("veic");
    r.veic.placa = v.S("placa");
    r.veic.RENAVAM = v.S("RENAVAM");
    // the owner's fields are its own: its UF and TAF never stand for the vehicle's
    const Grupo p = v.g("prop");
    TPropOS &o = r.veic.prop;
    o.CNPJCPF = p.CNPJCPF();
    o.TAF = p.S("TAF");
    o.NroRegEstadual = p.S("NroRegEstadual");
    o.xNome = p.S("xNome");
    o.IE = p.S("IE");
    o.UF = p.S("UF");
    o.tpProp = p.K(StrToTpProp, "tpProp");
    r.veic.UF = v.S("UF");
    const Grupo f = g.g("infFretamento");
    r.infFretamento.tpFretamento = f.K(StrToTpFretamento, "tpFretamento");
    r.infFretamento.dhViagem = f.DH("dhViagem");
}

// Takes the whole TInfCTeNorm rather than its aereo member, because the dangerous goods found in
// this block are stored beside aereo, not inside it.
void lerAereo(const Grupo &g, TInfCTeNorm &n, bool v200)
{
    TAereo &a = n.aereo;
    a.nMinu = g.I("nMinu");
    a.nOCA = g.S("nOCA");
    a.dPrevAereo = g.Dat("dPrevAereo");
    if (v200) {
        a.xLAgEmi = g.S("xLAgEmi");
        a.IdT = g.S("IdT");
    }
    const Grupo c = g.g("natCarga");
    a.natCarga.xDime = c.S("xDime");
    if (v200)
        a.natCarga.cIMP = c.S("cIMP");
    a.natCarga.cinfManu.Clear();
    for (const Grupo &m : c.lista("cInfManu")) {
        // The code is the text of the item itself and not of a child, so it is converted by hand
        // with its own ok flag. The item is added before the flag is tested; that does no harm, as
        // the exception abandons the scratch model.
        bool ok = false;
        const QString v = m.conteudo();
        // layout 2.00 has its own one-digit handling codes
        a.natCarga.cinfManu.New()->nInfManu = v200 ? StrToTpInfManuV2(ok, v) : StrToTpInfManu(ok, v);
        if (!ok)
            throw Exception(QStringLiteral("Tag <cInfManu> com conteúdo inválido: \"%1\"").arg(v.left(20)));
    }
    const Grupo t = g.g("tarifa");
    a.tarifa.CL = t.S("CL");
    a.tarifa.cTar = t.S("cTar");
    a.tarifa.vTar = t.C("vTar");
    // In 2.00 the peri items are not in this block; lerInfCTeNorm reads them instead. Calling it
    // here for that layout as well would clear and refill the same list.
    if (!v200)
        lerPeri(g, n, false);
}

void lerAquav(const Grupo &g, TAquav &a, bool v200)
{
    a.vPrest = g.C("vPrest");
    a.vAFRMM = g.C("vAFRMM");
    // These five fields are looked up in 2.00 only; in a later layout they would be listed as
    // unread.
    if (v200) {
        a.nBooking = g.S("nBooking");
        a.nCtrl = g.S("nCtrl");
        a.prtEmb = g.S("prtEmb");
        a.prtTrans = g.S("prtTrans");
        a.prtDest = g.S("prtDest");
    }
    a.xNavio = g.S("xNavio");
    a.balsa.Clear();
    for (const Grupo &b : g.lista("balsa"))
        a.balsa.New()->xBalsa = b.S("xBalsa");
    a.nViag = g.S("nViag");
    a.direc = g.K(StrToTpDirecao, "direc");
    a.irin = g.S("irin");
    a.detCont.Clear();
    for (const Grupo &d : g.lista("detCont")) {
        TdetContCollectionItem *i = a.detCont.New();
        i->nCont = d.S("nCont");
        lerLacres(d, "lacre", i->Lacre);
        // A container without infDoc gives two empty loops. Its lists are not cleared because the
        // item was created a few lines above.
        const Grupo doc = d.g("infDoc");
        for (const Grupo &n : doc.lista("infNF")) {
            TInfNFAquavCollectionItem *x = i->infDoc.infNF.New();
            x->serie = n.S("serie");
            x->nDoc = n.S("nDoc");
            x->unidRat = n.D("unidRat");
        }
        for (const Grupo &n : doc.lista("infNFe")) {
            TInfNFeAquavCollectionItem *x = i->infDoc.infNFe.New();
            x->chave = n.S("chave");
            x->unidRat = n.D("unidRat");
        }
    }
    a.tpNav = g.K(StrToTpNavegacao, "tpNav");
}

void lerFerrov(const Grupo &g, TFerrov &f, bool v200)
{
    f.tpTraf = g.K(StrToTpTrafego, "tpTraf");
    const Grupo t = g.g("trafMut");
    f.trafMut.respFat = t.K(StrToTrafegoMutuo, "respFat");
    f.trafMut.ferrEmi = t.K(StrToTrafegoMutuo, "ferrEmi");
    // from 3.00 the freight and the railways stand inside the mutual traffic; in 2.00 in the block
    const Grupo &dono = v200 ? g : t;
    // dono decides where the freight and railways are looked up: ferrov/vFrete in 2.00,
    // ferrov/trafMut/vFrete later. Taking the wrong parent would give a freight of zero and no
    // railways, with the real elements only listed as unread.
    f.vFrete = dono.C("vFrete");
    if (!v200)
        f.trafMut.chCTeFerroOrigem = t.S("chCTeFerroOrigem");
    f.ferroEnv.Clear();
    for (const Grupo &e : dono.lista("ferroEnv")) {
        TFerroEnvCollectionItem *i = f.ferroEnv.New();
        i->CNPJ = e.S("CNPJ");
        i->cInt = e.S("cInt");
        i->IE = e.S("IE");
        i->xNome = e.S("xNome");
        const Grupo a = e.g("enderFerro");
        i->enderFerro.xLgr = a.S("xLgr");
        i->enderFerro.nro = a.S("nro");
        i->enderFerro.xCpl = a.S("xCpl");
        i->enderFerro.xBairro = a.S("xBairro");
        i->enderFerro.cMun = a.I("cMun");
        i->enderFerro.xMun = a.S("xMun");
        i->enderFerro.CEP = a.I("CEP");
        i->enderFerro.UF = a.S("UF");
    }
    f.fluxo = g.S("fluxo");
    // The train and its wagons are read for 2.00 only; in later layouts detVag keeps what the
    // model had, which is nothing in the scratch object.
    if (v200) {
        f.idTrem = g.S("idTrem");
        f.detVag.Clear();
        for (const Grupo &v : g.lista("detVag")) {
            TDetVagCollectionItem *i = f.detVag.New();
            i->nVag = v.I("nVag");
            i->cap = v.D("cap");
            i->tpVag = v.S("tpVag");
            i->pesoR = v.D("pesoR");
            i->pesoBC = v.D("pesoBC");
        }
    }
}

void lerMultimodal(const Grupo &g, TMultimodal &m)
{
    m.COTM = g.S("COTM");
    m.indNegociavel = g.K(StrToindNegociavel, "indNegociavel");
    // the block's insurance is its own: it is never an item of the document's insurance list
    const Grupo s = g.g("seg");
    // The insurer's name and CNPJ stand one level below, in infSeg, while the policy and
    // endorsement numbers are children of seg itself. Reading all four from one group would leave
    // two of them empty.
    const Grupo inf = s.g("infSeg");
    m.xSeg = inf.S("xSeg");
    m.CNPJ = inf.S("CNPJ");
    m.nApol = s.S("nApol");
    m.nAver = s.S("nAver");
}

// The block is chosen by the element found in infModal, not by the modal code of ide, and the
// first match in this order ends the search. An unknown block, or a second one, is left unmarked
// and so gets reported.
void lerModal(const Grupo &g, TCTe &c, bool v200)
{
    TInfCTeNorm &n = c.infCTeNorm;
    if (const Grupo r = g.g("rodo"))
        lerRodo(r, n.rodo, v200);
    else if (const Grupo r = g.g("rodoOS"))
        lerRodoOS(r, n.rodoOS);
    else if (const Grupo a = g.g("aereo"))
        lerAereo(a, n, v200);
    else if (const Grupo a = g.g("aquav"))
        lerAquav(a, n.aquav, v200);
    else if (const Grupo f = g.g("ferrov"))
        lerFerrov(f, n.ferrov, v200);
    else if (const Grupo d = g.g("duto")) {
        n.duto.vTar = d.D("vTar");
        n.duto.dIni = d.Dat("dIni");
        n.duto.dFim = d.Dat("dFim");
    } else if (const Grupo m = g.g("multimodal"))
        lerMultimodal(m, n.multimodal);
}

// Reads the body of a normal document. Blocks without a guard may be missing and then leave empty
// texts, zeros and empty lists. The layout flag matters only to the previous documents, the
// transport block and the dangerous goods.
void lerInfCTeNorm(const Grupo &g, TCTe &c, bool v200)
{
    TInfCTeNorm &n = c.infCTeNorm;
    const Grupo carga = g.g("infCarga");
    n.infCarga.vCarga = carga.C("vCarga");
    n.infCarga.proPred = carga.S("proPred");
    n.infCarga.xOutCat = carga.S("xOutCat");
    n.infCarga.infQ.Clear();
    for (const Grupo &q : carga.lista("infQ")) {
        TInfQCollectionItem *i = n.infCarga.infQ.New();
        i->cUnid = q.K(StrToUnidMed, "cUnid");
        i->tpMed = q.S("tpMed");
        i->qCarga = q.D("qCarga");
    }
    n.infCarga.vCargaAverb = carga.C("vCargaAverb");
    lerInfDoc(g.g("infDoc"), n.infDoc);
    lerDocAnt(g.g("docAnt"), n.docAnt, v200);
    const Grupo serv = g.g("infServico");
    n.infServico.xDescServ = serv.S("xDescServ");
    // Only the quantity of infQ is kept for a service, as a single value; the cargo above keeps a
    // list with unit and measure.
    n.infServico.qCarga = serv.g("infQ").D("qCarga");
    n.infDocRef.Clear();
    for (const Grupo &d : g.lista("infDocRef")) {
        TinfDocRefCollectionItem *i = n.infDocRef.New();
        i->nDoc = d.S("nDoc");
        i->serie = d.S("serie");
        i->subserie = d.S("subserie");
        i->dEmi = d.Dat("dEmi");
        i->vDoc = d.C("vDoc");
        i->chBPe = d.S("chBPe");
    }
    n.seg.Clear();
    for (const Grupo &s : g.lista("seg")) {
        TSegCollectionItem *i = n.seg.New();
        i->respSeg = s.K(StrToTpRspSeguro, "respSeg");
        i->xSeg = s.S("xSeg");
        i->nApol = s.S("nApol");
        i->nAver = s.S("nAver");
        i->vCarga = s.C("vCarga");
    }
    lerModal(g.g("infModal"), c, v200);
    // Must stay limited to 2.00: lerPeri clears the list first, so in a later layout it would
    // throw away the goods that lerAereo has just stored.
    if (v200)
        lerPeri(g, n, true);
    n.veicNovos.Clear();
    for (const Grupo &v : g.lista("veicNovos")) {
        TVeicNovosCollectionItem *i = n.veicNovos.New();
        i->chassi = v.S("chassi");
        i->cCor = v.S("cCor");
        i->xCor = v.S("xCor");
        i->cMod = v.S("cMod");
        i->vUnit = v.C("vUnit");
        i->vFrete = v.C("vFrete");
    }
    const Grupo cobr = g.g("cobr");
    const Grupo fat = cobr.g("fat");
    n.cobr.fat.nFat = fat.S("nFat");
    n.cobr.fat.vOrig = fat.C("vOrig");
    n.cobr.fat.vDesc = fat.C("vDesc");
    n.cobr.fat.vLiq = fat.C("vLiq");
    n.cobr.dup.Clear();
    for (const Grupo &d : cobr.lista("dup")) {
        TDupCollectionItem *i = n.cobr.dup.New();
        i->nDup = d.S("nDup");
        i->dVenc = d.Dat("dVenc");
        i->vDup = d.C("vDup");
    }
    const Grupo sub = g.g("infCteSub");
    n.infCteSub.chCte = sub.S("chCte");
    const Grupo tomaICMS = sub.g("tomaICMS");
    n.infCteSub.tomaICMS.refNFe = tomaICMS.S("refNFe");
    // Guarded so that a substitution without a paper invoice leaves refNF at its defaults.
    if (const Grupo r = tomaICMS.g("refNF")) {
        TRefNF &f = n.infCteSub.tomaICMS.refNF;
        f.CNPJCPF = r.CNPJCPF();
        f.modelo = r.S("mod");
        f.serie = r.I("serie");
        f.subserie = r.I("subserie");
        f.nro = r.I("nro");
        f.valor = r.C("valor");
        f.dEmi = r.Dat("dEmi");
    }
    n.infCteSub.tomaICMS.refCte = tomaICMS.S("refCte");
    // refCteAnu may stand inside tomaNaoICMS or directly under infCteSub. Each place has its own
    // field, so the model keeps where the key was written.
    n.infCteSub.tomaNaoICMS.refCteAnu = sub.g("tomaNaoICMS").S("refCteAnu");
    n.infCteSub.refCteAnu = sub.S("refCteAnu");
    // As with indGlobalizado, only the exact text "1" counts as yes.
    n.infCteSub.indAlteraToma = sub.S("indAlteraToma") == QLatin1String("1") ? tiSim : tiNao;
    n.refCTeCanc = g.S("refCTeCanc");
    n.infGlobalizado.xObs = g.g("infGlobalizado").S("xObs");
    n.infServVinc.infCTeMultimodal.Clear();
    for (const Grupo &m : g.g("infServVinc").lista("infCTeMultimodal"))
        n.infServVinc.infCTeMultimodal.New()->chCTeMultimodal = m.S("chCTeMultimodal");
    n.infGTVe.Clear();
    for (const Grupo &t : g.lista("infGTVe")) {
        TinfGTVeCollectionItem *i = n.infGTVe.New();
        i->chCTe = t.S("chCTe");
        // The components inside infGTVe carry a type code and share only their tag with the price
        // components of vPrest, which LerInfCte reads into another list.
        for (const Grupo &k : t.lista("Comp")) {
            TinfGTVeCompCollectionItem *x = i->Comp.New();
            x->tpComp = k.K(StrTotpComp, "tpComp");
            x->vComp = k.C("vComp");
            x->xComp = k.S("xComp");
        }
    }
}

// Called only when detGTV exists. Each kind of valuable and each vehicle becomes a new item in
// document order; qCarga is the total of the group and not of an item.
void lerDetGTV(const Grupo &g, TdetGTV &d)
{
    d.infEspecie.Clear();
    for (const Grupo &e : g.lista("infEspecie")) {
        TinfEspecieCollectionItem *i = d.infEspecie.New();
        i->tpEspecie = e.K(StrToTEspecie, "tpEspecie");
        i->vEspecie = e.C("vEspecie");
        i->tpNumerario = e.K(StrTotpNumerario, "tpNumerario");
        i->xMoedaEstr = e.S("xMoedaEstr");
    }
    d.qCarga = g.D("qCarga");
    d.infVeiculo.Clear();
    for (const Grupo &v : g.lista("infVeiculo")) {
        TinfVeiculoCollectionItem *i = d.infVeiculo.New();
        i->placa = v.S("placa");
        i->UF = v.S("UF");
        i->RNTRC = v.S("RNTRC");
    }
}

} // namespace

// Expects the infCte element and a freshly built TCTe: several optional blocks are read only when
// present and would otherwise keep older values. modelo is the one implied by the root element,
// and the caller compares it with ide.modelo afterwards. Any malformed field throws, leaving c
// partly filled.
void LerInfCte(const Grupo &g, TCTe &c, int modelo, TVersaoCTe versao)
{
    const bool v200 = versao == TVersaoCTe::ve200;
    lerIde(g.g("ide"), c, modelo, versao);
    lerCompl(g.g("compl"), c.Compl);
    lerEmit(g.g("emit"), c.Emit);
    // This toma is a full party directly under infCte. The toma element that lerIde looks up has
    // ide as its parent, and since lookups see direct children only, the two cannot be confused.
    if (const Grupo t = g.g("toma")) {
        lerParticipante(t, c.toma, "enderToma", c.toma.enderToma);
        c.toma.xFant = t.S("xFant");
    }
    if (const Grupo r = g.g("rem")) {
        lerParticipante(r, c.rem, "enderReme", c.rem.enderReme);
        c.rem.xFant = r.S("xFant");
        lerLoc(r.g("locColeta"), c.rem.locColeta);
    }
    if (const Grupo r = g.g("exped"))
        lerParticipante(r, c.exped, "enderExped", c.exped.enderExped);
    if (const Grupo r = g.g("receb"))
        lerParticipante(r, c.receb, "enderReceb", c.receb.enderReceb);
    if (const Grupo r = g.g("dest")) {
        lerParticipante(r, c.dest, "enderDest", c.dest.enderDest);
        c.dest.ISUF = r.S("ISUF");
        // Read without a guard: a recipient with no delivery place gets empty fields and cMun 0.
        const Grupo l = r.g("locEnt");
        TLocEnt &e = c.dest.locEnt;
        e.CNPJCPF = l.CNPJCPF();
        e.xNome = l.S("xNome");
        e.xLgr = l.S("xLgr");
        e.nro = l.S("nro");
        e.xCpl = l.S("xCpl");
        e.xBairro = l.S("xBairro");
        e.cMun = l.I("cMun");
        e.xMun = l.S("xMun");
        e.UF = l.S("UF");
    }
    if (const Grupo o = g.g("origem"))
        lerEnderEmit(o, c.origem);
    if (const Grupo o = g.g("destino"))
        lerEnderEmit(o, c.destino);
    if (const Grupo d = g.g("detGTV"))
        lerDetGTV(d, c.detGTV);
    const Grupo vp = g.g("vPrest");
    c.vPrest.vTPrest = vp.C("vTPrest");
    c.vPrest.vRec = vp.C("vRec");
    c.vPrest.Comp.Clear();
    for (const Grupo &k : vp.lista("Comp")) {
        TCompCollectionItem *i = c.vPrest.Comp.New();
        i->xNome = k.S("xNome");
        i->vComp = k.C("vComp");
    }
    if (const Grupo imp = g.g("imp"))
        lerImp(imp, c.imp);
    if (const Grupo n = g.g("infCTeNorm"))
        lerInfCTeNorm(n, c, v200);
    // The complemented documents are stored in one of two places. In 4.00 every infCteComp adds an
    // item to infCteComp10; before it, the first one fills the single infCteComp and a second
    // would be reported as unread.
    c.infCteComp10.Clear();
    if (versao == TVersaoCTe::ve400) {
        for (const Grupo &k : g.lista("infCteComp"))
            c.infCteComp10.New()->chCTe = k.S("chCTe");
    } else if (const Grupo k = g.g("infCteComp")) {
        // before 4.00 one complemented CT-e, its key named chave in 2.00
        c.infCteComp.chave = k.S(v200 ? "chave" : "chCTe");
    }
    if (const Grupo a = g.g("infCteAnu")) {
        // The tag is spelled chCte here and chCTe elsewhere. Names are compared with case, so
        // making them uniform would lose the key.
        c.infCteAnu.chCTe = a.S("chCte");
        c.infCteAnu.dEmi = a.Dat("dEmi");
    }
    c.autXML.Clear();
    // Each authorised reader may be given by CNPJ or CPF; both go into the one field.
    for (const Grupo &a : g.lista("autXML"))
        c.autXML.New()->CNPJCPF = a.CNPJCPF();
    const Grupo r = g.g("infRespTec");
    c.infRespTec.CNPJ = r.S("CNPJ");
    c.infRespTec.xContato = r.S("xContato");
    c.infRespTec.email = r.S("email");
    c.infRespTec.fone = r.S("fone");
    c.infRespTec.idCSRT = r.I("idCSRT");
    c.infRespTec.hashCSRT = r.S("hashCSRT");
}

} // namespace cte

// ---------------------------------------------------------------------------------------------------
// The intake and the record shared by the transport readers

namespace cte {

namespace {

bool elementoXml(const xmlNode *n) { return n && n->type == XML_ELEMENT_NODE; }

// The first text longer than `max`, by its element; empty when none is.
QString textoLongo(const xmlNode *n, qsizetype max)
{
    // Walks the siblings and goes down into their children, stopping at the first text too long.
    // xmlStrlen counts UTF-8 bytes, so with a limit of 16000 a text of 8000 "ã" just fits and one
    // more fails.
    for (const xmlNode *c = n; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            const qsizetype tam = c->content ? qsizetype(xmlStrlen(c->content)) : 0;
            if (tam > max)
                return QStringLiteral("O campo <%1> passa de %2 caracteres").arg(c->parent ? NomeDe(c->parent) : QString()).arg(max);
        }
        if (c->children) {
            const QString r = textoLongo(c->children, max);
            if (!r.isEmpty())
                return r;
        }
    }
    return QString();
}

TDocumentoXml abrirUtf8(const QByteArray &utf8, const TLimitesLeitura &lim, QString &erro)
{
    // A null document with its deleter, returned on each failure once erro holds the reason. The
    // callers have already compared the size with the limit, which for a CT-e keeps it well within
    // the int passed below.
    TDocumentoXml nada(nullptr, xmlFreeDoc);
    if (utf8.trimmed().isEmpty()) {
        erro = QStringLiteral("O texto do XML está vazio");
        return nada;
    }
    QString erroParse;
    // The callback copies the parser's message while the context is at hand. It does nothing for a
    // well-formed text, so erroParse stays empty then.
    const TXmlSeguro r = LerXmlSeguro(utf8.constData(), int(utf8.size()), "UTF-8", 0, [&](xmlParserCtxtPtr ctxt) {
        if (ctxt->wellFormed != 0)
            return;
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        erroParse = QStringLiteral("O XML não está bem formado");
        if (e && e->message)
            erroParse += QStringLiteral(" (linha %1: %2)").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
    });
    // The tree gets its owner before any check, so each early return below also frees it.
    TDocumentoXml doc(r.doc, xmlFreeDoc);
    if (!r.contexto) {
        erro = QStringLiteral("Falha ao interpretar o XML");
        return nada;
    }
    // The specific reasons, a limit exceeded or a DOCTYPE, are tested before the general one. When
    // a text is also not well formed, the message still names the specific cause.
    if (!r.limite.isEmpty()) {
        erro = r.limite;
        return nada;
    }
    if (r.doctype) {
        erro = kMensagemDoctypeXml;
        return nada;
    }
    if (!r.bemFormado || !doc) {
        erro = erroParse.isEmpty() ? QStringLiteral("O XML não está bem formado") : erroParse;
        return nada;
    }
    const xmlNode *topo = xmlDocGetRootElement(doc.get());
    if (!topo) {
        erro = QStringLiteral("O XML não tem elemento");
        return nada;
    }
    // Field lengths are checked on the finished tree, before any reader sees it, so the group
    // readers need no length test of their own.
    erro = textoLongo(topo, lim.MaxCampo);
    if (!erro.isEmpty())
        return nada;
    return doc;
}

} // namespace

TDocumentoXml AbrirDocumentoFiscal(const QByteArray &bytes, const TLimitesLeitura &lim, QByteArray &utf8,
                                   QString &erro)
{
    erro.clear();
    // Tested on the raw bytes first, before any decoding is spent on an input that is too large.
    if (bytes.size() > lim.MaxTamanho) {
        erro = QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes de %3")
                   .arg(bytes.size())
                   .arg(lim.MaxTamanho)
                   .arg(lim.Documento);
        return TDocumentoXml(nullptr, xmlFreeDoc);
    }
    // UTF-8 without a mark, declared so or not declared, and valid as such: parsed as it came
    const QByteArray declarado = CodificacaoXML::EncodingDeclarado(bytes);
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFE\xFF") && !bytes.startsWith("\xFF\xFE") &&
        (declarado.isEmpty() || declarado == "utf-8") && CodificacaoXML::PrimeiroByteInvalidoUtf8(bytes) < 0) {
        // These bytes are handed back through utf8 because the reader needs the very text that was
        // parsed, for instance to cut the protocol out of it.
        utf8 = bytes;
        return abrirUtf8(utf8, lim, erro);
    }
    QString texto;
    try {
        // Other encodings, and UTF-8 that starts with a mark or is invalid, go through the strict
        // decoder. Its exception becomes the error text, so this function reports a bad byte like
        // any other failure.
        texto = CodificacaoXML::DecodificarEstrito(bytes);
    } catch (const Exception &e) {
        erro = e.Message();
        return TDocumentoXml(nullptr, xmlFreeDoc);
    }
    return AbrirDocumentoFiscal(texto, lim, utf8, erro);
}

TDocumentoXml AbrirDocumentoFiscal(const QString &texto, const TLimitesLeitura &lim, QByteArray &utf8, QString &erro)
{
    erro.clear();
    utf8 = texto.toUtf8();
    // Checked again because the size can grow in conversion: "ã" is one byte in ISO-8859-1 and two
    // in UTF-8, so an input that passed the first test may fail this one.
    if (utf8.size() > lim.MaxTamanho) {
        erro = QStringLiteral("O texto tem %1 bytes, acima do limite de %2 bytes de %3")
                   .arg(utf8.size())
                   .arg(lim.MaxTamanho)
                   .arg(lim.Documento);
        return TDocumentoXml(nullptr, xmlFreeDoc);
    }
    return abrirUtf8(utf8, lim, erro);
}

// Accepts an element either bare, as the root, or directly under an envelope, and returns null
// when it is in neither place. It looks no deeper, marks nothing, and needs a topo that is not
// null.
const xmlNode *ParteDoTopo(const xmlNode *topo, const char *tag)
{
    if (NomeDe(topo) == QLatin1String(tag))
        return topo;
    for (const xmlNode *c = topo->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NomeDe(c) == QLatin1String(tag))
            return c;
    return nullptr;
}

// Writes the node out again from the tree, without added indentation. The result may differ from
// the received bytes, for example in attribute quotes; where the exact text matters,
// TextoDoElementoApos cuts it from the original instead.
QString TextoDoElemento(const xmlNode *n)
{
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, n->doc, const_cast<xmlNode *>(n), 0, 0);
    const QString r = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buf)));
    xmlBufferFree(buf);
    return r;
}

// The local name, without the namespace prefix; n must not be null.
QString NomeDe(const xmlNode *n) { return QString::fromUtf8(reinterpret_cast<const char *>(n->name)); }

// For a part kept or read as a whole, such as the protocol or the signature, so that no element
// inside it is reported as unread.
void MarcarTudo(Leitura &l, const xmlNode *n)
{
    l.marcar(n);
    for (const xmlNode *c = n->children; c; c = c->next)
        if (elementoXml(c))
            MarcarTudo(l, c);
}

namespace {

// The walk of NaoLidos: `acima` holds the elements between the one the walk began at and `n`, so a
// path is built only for an element not read (the walk passes every element of the document).
void naoLidos(const Leitura &l, const xmlNode *n, const QString &caminho, QVarLengthArray<const xmlNode *, 16> &acima,
              QStringList &saida)
{
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (!elementoXml(c))
            continue;
        if (l.lido(c)) {
            bool grupo = false;
            // Looks for at least one child element. Most read elements are plain fields, and
            // skipping them here saves a push, a call and a pop for each.
            for (const xmlNode *f = c->children; f && !grupo; f = f->next)
                grupo = elementoXml(f);
            if (grupo) {
                acima.append(c);
                naoLidos(l, c, caminho, acima, saida);
                acima.removeLast();
            }
        } else {
            // An unread element is reported once, by its own path, and its descendants are not
            // walked. With caminho "/cteProc" and CTe, infCte and ide in acima, an unread xNovo
            // gives "/cteProc/CTe/infCte/ide/xNovo".
            QString p = caminho;
            for (const xmlNode *a : acima)
                p += QLatin1Char('/') + NomeDe(a);
            saida << p + QLatin1Char('/') + NomeDe(c);
        }
    }
}

} // namespace

// Has to run after every reader, since whatever is not yet marked counts as unread. n itself is
// not tested, only what lies below it, and caminho must already contain its name. Paths are
// appended to saida, which is not cleared.
void NaoLidos(const Leitura &l, const xmlNode *n, const QString &caminho, QStringList &saida)
{
    QVarLengthArray<const xmlNode *, 16> acima;
    naoLidos(l, n, caminho, acima, saida);
}

void LerAssinatura(Leitura &l, const xmlNode *raiz, TSignature &s)
{
    const xmlNode *sig = nullptr;
    // Only direct children of raiz are considered, and the last Signature wins. The one inside a
    // protocol lies outside the document element and is not picked up.
    for (const xmlNode *c = raiz->children; c; c = c->next)
        if (elementoXml(c) && NomeDe(c) == QLatin1String("Signature"))
            sig = c;
    // Cleared before the test, so a document without a signature does not keep values from an
    // earlier one.
    s.Clear();
    if (!sig)
        return;
    MarcarTudo(l, sig);
    // the values by name anywhere in the signature element
    std::function<void(const xmlNode *)> visitar = [&](const xmlNode *n) {
        // Depth-first over the whole signature, whatever the nesting. When a name occurs more than
        // once, the value met last stays. The lambda is held in a std::function because it has to
        // call itself by name.
        for (const xmlNode *c = n->children; c; c = c->next) {
            if (!elementoXml(c))
                continue;
            const QString nome = NomeDe(c);
            Grupo g(&l, c);
            if (nome == QLatin1String("Reference"))
                s.URI = g.atributo("URI");
            else if (nome == QLatin1String("DigestValue"))
                s.DigestValue = g.conteudo();
            else if (nome == QLatin1String("SignatureValue"))
                s.SignatureValue = g.conteudo();
            else if (nome == QLatin1String("X509Certificate"))
                s.X509Certificate = g.conteudo();
            else if (nome == QLatin1String("SignatureMethod"))
                s.SignatureMethod = g.atributo("Algorithm");
            else if (nome == QLatin1String("DigestMethod"))
                s.DigestMethod = g.atributo("Algorithm");
            visitar(c);
        }
    };
    visitar(sig);
    // The two SHA-1 identifiers are stored as empty, so in the model an empty method stands for
    // SHA-1 or for none written, and only another algorithm keeps its identifier.
    if (s.SignatureMethod == QLatin1String("http://www.w3.org/2000/09/xmldsig#rsa-sha1"))
        s.SignatureMethod.clear();
    if (s.DigestMethod == QLatin1String("http://www.w3.org/2000/09/xmldsig#sha1"))
        s.DigestMethod.clear();
}

// Cuts an element out of the original text, tags included. In
// "<cteProc><CTe>…</CTe><protCTe>…</protCTe></cteProc>" with raiz CTe, the search for "<protCTe"
// begins at the last "</CTe>", so nothing inside the document can match. Without that closing tag
// it begins at the start of the text.
QString TextoDoElementoApos(const QString &texto, const QString &raiz, const QString &tag)
{
    const qsizetype fimDoc = texto.lastIndexOf(QStringLiteral("</") + raiz + QLatin1Char('>'));
    const qsizetype ini = texto.indexOf(QLatin1Char('<') + tag, fimDoc < 0 ? 0 : fimDoc);
    if (ini < 0)
        return QString();
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype fim = texto.indexOf(fecha, ini);
    // The length includes the closing tag: with ini 100, fim 400 and the 10 characters of
    // "</protCTe>", 310 characters are taken. An element whose closing tag is not found gives an
    // empty string.
    return fim < 0 ? QString() : texto.mid(ini, fim + fecha.size() - ini);
}

// The derived reader sets its bounds once, for all its readings; oQue is only the name of the
// document kind used in the message about size.
TLeitorFiscal::TLeitorFiscal(qsizetype maxTamanho, qsizetype maxCampo, const QString &oQue)
    : FMaxTamanho(maxTamanho), FMaxCampo(maxCampo), FOQue(oQue)
{
}

TLeitorFiscal::~TLeitorFiscal() = default;

// Built anew on each call from the unread paths of the last reading; empty when there were none.
QStringList TLeitorFiscal::Alertas() const
{
    QStringList r;
    for (const QString &p : FNaoLidos)
        r << QStringLiteral("Elemento não lido (o modelo não o contém; mantido só nos bytes do documento): ") + p;
    return r;
}

// Clears the results of the previous reading first, so one reader can be used again. The tree and
// its bytes live only for this call: ler must copy what it needs and keep no node pointer. When
// opening fails, ler is not called and FErro already holds the reason.
template <class Entrada>
bool TLeitorFiscal::lerEntrada(const Entrada &entrada)
{
    QByteArray utf8;
    FErro.clear();
    FNaoLidos.clear();
    FEnvelopado = false;
    TDocumentoXml doc = AbrirDocumentoFiscal(entrada, TLimitesLeitura{FMaxTamanho, FMaxCampo, FOQue}, utf8, FErro);
    return doc && ler(doc.get(), utf8);
}

// The overload decides the route: bytes go through the encoding checks, while a QString is already
// decoded and only has to be encoded as UTF-8 and measured.
bool TLeitorFiscal::LerXml(const QByteArray &bytes) { return lerEntrada(bytes); }
bool TLeitorFiscal::LerXml(const QString &texto) { return lerEntrada(texto); }

// Reads the authority's answer to one event. The group must hold an element, because
// TextoDoElemento dereferences its node; the other fields would accept an empty one. The XML kept
// is written out from the tree, not cut from the bytes received.
void LerRetInfEvento(const Grupo &inf, TRetInfEventoDFe &i)
{
    i.XML = TextoDoElemento(inf.no());
    i.Id = inf.atributo("Id");
    i.tpAmb = inf.K(StrToTpAmb, "tpAmb");
    i.verAplic = inf.S("verAplic");
    i.cOrgao = inf.I("cOrgao");
    i.cStat = inf.I("cStat");
    i.xMotivo = inf.S("xMotivo");
    i.xEvento = inf.S("xEvento");
    i.nSeqEvento = inf.I("nSeqEvento");
    i.dhRegEvento = inf.DH("dhRegEvento");
    i.nProt = inf.S("nProt");
}

} // namespace cte
