/*
 * Turns the bytes of an NF-e, bare or wrapped in nfeProc, into the TNFe model that the print
 * layouts use. The small lookup helpers accept a null node and answer with null or an empty text,
 * so the main function can chain them through optional groups without testing each step. Only a
 * few things lead to refusal: malformed XML, a missing infNFe, ide or emit group, and a bad key;
 * other absences leave fields empty or at a default. Nodes live inside the libxml2 document, so
 * each value is copied into Qt or model types before that document is freed.
 */
#include "fiscal/print/danfe/leituradanfe.h"

#include "fiscal/framework/virautil.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

using No = xmlNode*;

// Looks at direct children only and returns the first match. The name is compared without its
// namespace, so the NF-e default namespace needs no handling here.
No filho(No n, const char* nome)
{
    if (!n) return nullptr;
    for (No c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0) return c;
    return nullptr;
}

// Same matching as filho, but keeps all matches in document order, which becomes the order of
// items, volumes and instalments in the model.
QList<No> filhos(No n, const char* nome)
{
    QList<No> l;
    if (!n) return l;
    for (No c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0) l << c;
    return l;
}

// The first element child (the ICMS00, ICMSSN102 ... group of an item).
No primeiroFilho(No n)
{
    if (!n) return nullptr;
    for (No c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return c;
    return nullptr;
}

// Visits n, its following siblings and their descendants, and returns the first match in document
// order. Starting at a group therefore also searches beside it, which is why optional groups
// inside infNFe are read with filho instead.
No achar(No n, const char* nome)  // depth-first
{
    for (No c = n; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(c->name, BAD_CAST nome) == 0) return c;
        if (No d = achar(c->children, nome)) return d;
    }
    return nullptr;
}

QString texto(No n)
{
    if (!n) return QString();
    // libxml2 returns a newly allocated buffer here, so it has to be copied into a QString before
    // xmlFree releases it.
    xmlChar* t = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return s.trimmed();
}

// A missing element and an empty one both give an empty text; callers can't tell them apart.
QString t(No n, const char* nome) { return texto(filho(n, nome)); }
// Missing, non-numeric or out-of-range text gives 0, because toInt reports failure that way.
int i(No n, const char* nome) { return t(n, nome).toInt(); }
Currency c(No n, const char* nome) { return Currency::fromString(t(n, nome)); }
Decimal d(No n, const char* nome) { return Decimal::fromString(t(n, nome)); }

// Unlike texto, the value isn't trimmed. A missing attribute gives a null string, and xmlFree
// accepts the null pointer.
QString atributo(No n, const char* nome)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST nome);
    const QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    xmlFree(v);
    return s;
}

// The wall-clock date and time as written (the offset is the issuer's, printed as it stands).
TDateTime dataHora(const QString& s)
{
    // Serves both date layouts. From "2024-03-05T14:30:00-03:00" it takes positions 0 to 9 as the
    // date and 11 to 18 as the time, and ignores the offset. Text shorter than ten characters
    // gives an empty TDateTime.
    if (s.size() < 10) return TDateTime();
    const QDate dt = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!dt.isValid()) return TDateTime();
    // A date alone, such as "2024-03-05", has ten characters and becomes midnight; an unreadable
    // time does the same rather than losing the date.
    const QTime h = s.size() >= 19 ? QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    return TDateTime::fromQDateTime(QDateTime(dt, h.isValid() ? h : QTime(0, 0)));
}

// Runs one of the code-to-enum converters, which report success through their first argument. A
// missing or unknown code gives padrao, so an unfamiliar code never stops the reading.
template <class E, class F>
E conv(F f, const QString& s, E padrao)
{
    bool ok = false;
    const E e = f(ok, s);
    return ok ? e : padrao;
}

void endereco(No e, TEnderecoNFe& a)
{
    if (!e) return;
    a.xLgr = t(e, "xLgr");
    a.nro = t(e, "nro");
    a.xCpl = t(e, "xCpl");
    a.xBairro = t(e, "xBairro");
    a.cMun = i(e, "cMun");
    a.xMun = t(e, "xMun");
    a.UF = t(e, "UF");
    a.CEP = i(e, "CEP");
    a.xPais = t(e, "xPais");
    a.fone = t(e, "fone");
}

// Prefers CNPJ and falls back to CPF; with neither present the result is empty, as for a foreign
// recipient.
QString documento(No n)
{
    const QString cnpj = t(n, "CNPJ");
    return cnpj.isEmpty() ? t(n, "CPF") : cnpj;
}

}  // namespace

// Nothing in nfe is cleared first and list entries are appended with New(), so pass a fresh TNFe
// for each file. When the result is false, nfe may already hold some fields and must be discarded.
bool LerNFeParaImpressao(const QByteArray& xml, TNFe& nfe, QString* erro)
{
    // Returns false so that a refusal is a single return statement; erro may be null when the
    // caller doesn't want the message.
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    // The unique_ptr frees the document on every return path, including refusals. All No pointers
    // below belong to it and must not outlive this function.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) return falha(QStringLiteral("O arquivo não é um XML bem formado."));
    No raiz = xmlDocGetRootElement(doc.get());
    No inf = achar(raiz, "infNFe");
    if (!inf) return falha(QStringLiteral("O arquivo não é uma NF-e: falta o grupo infNFe."));
    const QString id = atributo(inf, "Id");
    // The Id is "NFe" followed by the key, 47 characters in all; dropping the first three leaves
    // the 44 digits checked next.
    const QString chave = id.mid(3);
    if (!id.startsWith(QLatin1String("NFe")) || chave.size() != 44 || !VIRaUtil::StrIsNumber(chave))
        return falha(QStringLiteral("Chave de acesso inválida no atributo Id do infNFe: \"%1\" (esperado NFe e 44 dígitos).").arg(id));
    nfe.infNFe.ID = id;
    nfe.infNFe.SetVersao(VIRaUtil::StringToFloatDef(atributo(inf, "versao"), 4.00));
    No ide = filho(inf, "ide");
    if (!ide) return falha(QStringLiteral("O arquivo não é uma NF-e: falta o grupo ide."));
    TIde& I = nfe.Ide;
    I.cUF = i(ide, "cUF");
    I.natOp = t(ide, "natOp");
    I.indPag = conv(StrToIndpag, t(ide, "indPag"), ipVista);
    I.modelo = i(ide, "mod");
    I.serie = i(ide, "serie");
    I.nNF = i(ide, "nNF");
    // Takes the date-time element when it has text, otherwise the date-only one, which dataHora
    // turns into midnight.
    I.dEmi = dataHora(!t(ide, "dhEmi").isEmpty() ? t(ide, "dhEmi") : t(ide, "dEmi"));
    I.dSaiEnt = dataHora(!t(ide, "dhSaiEnt").isEmpty() ? t(ide, "dhSaiEnt") : t(ide, "dSaiEnt"));
    I.tpNF = conv(StrToTpNF, t(ide, "tpNF"), tnSaida);
    I.tpImp = conv(StrToTpImp, t(ide, "tpImp"), tiRetrato);
    I.tpEmis = conv(StrToTpEmis, t(ide, "tpEmis"), teNormal);
    I.tpAmb = conv(StrToTpAmb, t(ide, "tpAmb"), taProducao);
    I.dhCont = dataHora(t(ide, "dhCont"));
    I.xJust = t(ide, "xJust");
    for (No r : filhos(ide, "NFref")) {
        TNFrefCollectionItem* x = I.NFref.New();
        x->refNFe = t(r, "refNFe");
        x->refCTe = t(r, "refCTe");
    }
    No emitente = filho(inf, "emit");
    if (!emitente) return falha(QStringLiteral("O arquivo não é uma NF-e: falta o grupo emitente."));
    nfe.Emit.CNPJCPF = documento(emitente);
    nfe.Emit.xNome = t(emitente, "xNome");
    nfe.Emit.xFant = t(emitente, "xFant");
    endereco(filho(emitente, "enderEmit"), nfe.Emit.EnderEmit);
    nfe.Emit.IE = t(emitente, "IE");
    nfe.Emit.IEST = t(emitente, "IEST");
    nfe.Emit.IM = t(emitente, "IM");
    nfe.Emit.CRT = conv(StrToCRT, t(emitente, "CRT"), crtRegimeNormal);
    // The recipient is optional: without dest, nfe.Dest keeps the values it came with.
    if (No dest = filho(inf, "dest")) {
        nfe.Dest.CNPJCPF = documento(dest);
        nfe.Dest.idEstrangeiro = t(dest, "idEstrangeiro");
        nfe.Dest.xNome = t(dest, "xNome");
        endereco(filho(dest, "enderDest"), nfe.Dest.EnderDest);
        nfe.Dest.IE = t(dest, "IE");
        nfe.Dest.ISUF = t(dest, "ISUF");
    }
    for (No det : filhos(inf, "det")) {
        TDetCollectionItem& it = *nfe.Det.New();
        // p may be null; the lookups below then see empty text instead of failing.
        No p = filho(det, "prod");
        TProd& P = it.Prod;
        // The item number is an attribute of det, not an element of prod.
        P.nItem = atributo(det, "nItem").toInt();
        P.cProd = t(p, "cProd");
        P.cEAN = t(p, "cEAN");
        P.xProd = t(p, "xProd");
        P.NCM = t(p, "NCM");
        P.CFOP = t(p, "CFOP");
        P.uCom = t(p, "uCom");
        P.qCom = c(p, "qCom");
        P.vUnCom = d(p, "vUnCom");
        P.vProd = c(p, "vProd");
        P.uTrib = t(p, "uTrib");
        P.qTrib = c(p, "qTrib");
        P.vUnTrib = d(p, "vUnTrib");
        P.vFrete = c(p, "vFrete");
        P.vSeg = c(p, "vSeg");
        P.vDesc = c(p, "vDesc");
        P.vOutro = c(p, "vOutro");
        P.xPed = t(p, "xPed");
        P.nItemPed = t(p, "nItemPed");
        No imp = filho(det, "imposto");
        it.Imposto.vTotTrib = c(imp, "vTotTrib");
        // The group's element name varies with the tax situation, so it is taken by position and
        // its fields are read by name.
        if (No g = primeiroFilho(filho(imp, "ICMS"))) {
            TICMS& m = it.Imposto.ICMS;
            m.orig = conv(StrToOrig, t(g, "orig"), oeNacional);
            // A group carries either CST or CSOSN. The test leaves the absent one at the model's
            // initial value, whereas conv alone would overwrite it with the default.
            if (!t(g, "CST").isEmpty()) m.CST = conv(StrToCSTICMS, t(g, "CST"), cst00);
            if (!t(g, "CSOSN").isEmpty()) m.CSOSN = conv(StrToCSOSNIcms, t(g, "CSOSN"), csosnVazio);
            m.vBC = c(g, "vBC");
            m.pICMS = c(g, "pICMS");
            m.vICMS = c(g, "vICMS");
            m.vBCST = c(g, "vBCST");
            m.vICMSST = c(g, "vICMSST");
        }
        // Only the taxed group, IPITrib, carries a rate and value; without it the item's IPI
        // fields stay untouched.
        if (No ipi = filho(filho(imp, "IPI"), "IPITrib")) {
            it.Imposto.IPI.pIPI = c(ipi, "pIPI");
            it.Imposto.IPI.vIPI = c(ipi, "vIPI");
        }
        if (No iss = filho(imp, "ISSQN")) it.Imposto.ISSQN.cListServ = t(iss, "cListServ");
        it.infAdProd = t(det, "infAdProd");
    }
    if (No tot = filho(filho(inf, "total"), "ICMSTot")) {
        TICMSTot& T = nfe.Total.ICMSTot;
        T.vBC = c(tot, "vBC"); T.vICMS = c(tot, "vICMS"); T.vBCST = c(tot, "vBCST"); T.vST = c(tot, "vST");
        T.vProd = c(tot, "vProd"); T.vFrete = c(tot, "vFrete"); T.vSeg = c(tot, "vSeg"); T.vDesc = c(tot, "vDesc");
        T.vIPI = c(tot, "vIPI"); T.vOutro = c(tot, "vOutro"); T.vNF = c(tot, "vNF"); T.vTotTrib = c(tot, "vTotTrib");
    }
    if (No iss = filho(filho(inf, "total"), "ISSQNtot")) {
        nfe.Total.ISSQNtot.vServ = c(iss, "vServ");
        nfe.Total.ISSQNtot.vBC = c(iss, "vBC");
        nfe.Total.ISSQNtot.vISS = c(iss, "vISS");
    }
    if (No tr = filho(inf, "transp")) {
        nfe.Transp.modFrete = conv(StrTomodFrete, t(tr, "modFrete"), mfSemFrete);
        if (No ta = filho(tr, "transporta")) {
            nfe.Transp.Transporta.CNPJCPF = documento(ta);
            nfe.Transp.Transporta.xNome = t(ta, "xNome");
            nfe.Transp.Transporta.IE = t(ta, "IE");
            nfe.Transp.Transporta.xEnder = t(ta, "xEnder");
            nfe.Transp.Transporta.xMun = t(ta, "xMun");
            nfe.Transp.Transporta.UF = t(ta, "UF");
        }
        if (No v = filho(tr, "veicTransp")) {
            nfe.Transp.veicTransp.placa = t(v, "placa");
            nfe.Transp.veicTransp.UF = t(v, "UF");
            nfe.Transp.veicTransp.RNTC = t(v, "RNTC");
        }
        for (No v : filhos(tr, "vol")) {
            TVolCollectionItem* x = nfe.Transp.Vol.New();
            x->qVol = i(v, "qVol"); x->esp = t(v, "esp"); x->marca = t(v, "marca"); x->nVol = t(v, "nVol");
            x->pesoL = c(v, "pesoL"); x->pesoB = c(v, "pesoB");
        }
    }
    if (No cobr = filho(inf, "cobr")) {
        if (No f = filho(cobr, "fat")) {
            nfe.Cobr.Fat.nFat = t(f, "nFat"); nfe.Cobr.Fat.vOrig = c(f, "vOrig");
            nfe.Cobr.Fat.vDesc = c(f, "vDesc"); nfe.Cobr.Fat.vLiq = c(f, "vLiq");
        }
        for (No dp : filhos(cobr, "dup")) {
            TDupCollectionItem* x = nfe.Cobr.Dup.New();
            x->nDup = t(dp, "nDup"); x->dVenc = dataHora(t(dp, "dVenc")); x->vDup = c(dp, "vDup");
        }
    }
    if (No pag = filho(inf, "pag")) {
        for (No dp : filhos(pag, "detPag")) {
            TpagCollectionItem* x = nfe.pag.New();
            x->tPag = conv(StrToFormaPagamento, t(dp, "tPag"), fpOutro);
            x->xPag = t(dp, "xPag");
            x->vPag = c(dp, "vPag");
        }
        // The change belongs to the whole payment group, so it is read from pag once, after the
        // detPag entries.
        nfe.pag.vTroco = c(pag, "vTroco");
    }
    if (No ad = filho(inf, "infAdic")) {
        nfe.InfAdic.infAdFisco = t(ad, "infAdFisco");
        nfe.InfAdic.infCpl = t(ad, "infCpl");
        for (No o : filhos(ad, "obsCont")) {
            TobsContCollectionItem* x = nfe.InfAdic.obsCont.New();
            x->xCampo = atributo(o, "xCampo");
            x->xTexto = t(o, "xTexto");
        }
    }
    // infNFeSupl is a sibling of infNFe, not a child, so the search starts again at the root.
    if (No supl = achar(raiz, "infNFeSupl")) {
        nfe.infNFeSupl.qrCode = t(supl, "qrCode");
        nfe.infNFeSupl.urlChave = t(supl, "urlChave");
    }
    // The protocol exists only in a processed file. For a bare NF-e, nfe.procNFe is left as it
    // was, and the reading still succeeds.
    if (No prot = achar(raiz, "infProt")) {
        TProcNFe& P = nfe.procNFe;
        P.tpAmb = conv(StrToTpAmb, t(prot, "tpAmb"), taProducao);
        P.chNFe = t(prot, "chNFe");
        P.dhRecbto = dataHora(t(prot, "dhRecbto"));
        P.nProt = t(prot, "nProt");
        P.cStat = i(prot, "cStat");
        P.xMotivo = t(prot, "xMotivo");
        P.xMsg = t(prot, "xMsg");
    }
    // In an nfeProc the NFe comes before the protocol, so the first DigestValue in document order
    // is that of the NF-e's own signature.
    if (No dv = achar(raiz, "DigestValue")) nfe.signature.DigestValue = texto(dv);
    return true;
}
