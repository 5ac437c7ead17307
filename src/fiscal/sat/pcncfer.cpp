/*
 * Fills a TCFe from the XML held by a TLeitor, and supplies field helpers that the cancellation
 * reader also uses. The reader has one current group: selecting a group decides where the next
 * field calls look, so fields of an outer group are read before its inner groups are selected.
 * LerXml takes infCFe first, since its version decides which later fields are read and where the
 * observations are sought. LerDet reads the items through a second reader limited to their stretch
 * of the text.
 */
#include "fiscal/sat/pcncfer.h"

#include "fiscal/framework/signature.h"
#include "platform/virautil.h"

using namespace pcnCFe;

namespace {

// Whether the group was found, without copying its text.
bool grupo(TLeitor &l, int nivel, const char *tag, int item = 1) { return l.rGrupo(nivel, NomeTag(tag), QStringView(), item); }

} // namespace

namespace pcnCFe {

QString LerTexto(TLeitor &l, const char *tag) { return l.rCampoTexto(NomeTag(tag)); }

int LerInt(TLeitor &l, const char *tag) { return l.rCampoInteiro(NomeTag(tag)); }

// One field type with four decimals serves money, rates and quantities alike, matching the four
// places of Currency. The unit price does not come through here.
Currency LerValor(TLeitor &l, const char *tag) { return l.rCampoCurrency(tcDe4, NomeTag(tag)); }

// The field type chooses how the text is parsed: tcDatCFe for a date, tcHorCFe for a time of day.
TDateTime LerData(TLeitor &l, TpcnTipoCampo tipo, const char *tag)
{
    return l.rCampo(tipo, NomeTag(tag)).value<TDateTime>();
}

// Returns atual when the attribute is blank or is not a number, so each caller picks its fallback:
// the sale reader passes the version already held, the cancellation reader an empty Currency.
// "0.07" gives raw 700, the scale used by the version tests below.
Currency LerVersao(const QString &texto, const Currency &atual)
{
    bool ok = false;
    const Currency v = Currency::fromString(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty() ? v : atual;
}

// Expects the address group to be selected already. Every field is overwritten, also those the
// group lacks, so an old complement does not linger beside a new street.
void LerEndereco(TLeitor &l, TenderEmit &e)
{
    e.xLgr = LerTexto(l, "xLgr");
    e.nro = LerTexto(l, "nro");
    e.xCpl = LerTexto(l, "xCpl");
    e.xBairro = LerTexto(l, "xBairro");
    e.xMun = LerTexto(l, "xMun");
    e.CEP = LerInt(l, "CEP");
}

// For a signature in a text of its own: a temporary reader is set up and the work passes to the
// other overload.
void LerAssinatura(const QString &xml, TSignature &sig)
{
    TLeitor l;
    l.SetArquivo(xml);
    LerAssinatura(l, sig);
}

// Without a Signature group sig stays as it was, so clearing it is up to the caller. The algorithm
// attributes are looked up by element, because SignatureMethod and DigestMethod both call theirs
// Algorithm.
void LerAssinatura(TLeitor &l, TSignature &sig)
{
    if (grupo(l, 1, "Signature")) {
        sig.URI = l.rAtributo(QStringLiteral("URI"), QStringLiteral("Reference"));
        sig.SignatureMethod = l.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("SignatureMethod"));
        sig.DigestMethod = l.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("DigestMethod"));
        sig.DigestValue = LerTexto(l, "DigestValue");
        sig.SignatureValue = LerTexto(l, "SignatureValue");
        sig.X509Certificate = LerTexto(l, "X509Certificate");
    }
}

} // namespace pcnCFe

TCFeR::TCFeR(TCFe *cfe) : FLeitor(std::make_unique<TLeitor>()), FCFe(cfe) {}
TCFeR::~TCFeR() = default;

// Reads into the object with two behaviours: a text holding nserieSAT replaces the whole coupon,
// any other is laid over what is there. In the second case items, payments and observations are
// added after those already in their lists, so a caller who wants only the new ones clears the
// session first.
bool TCFeR::LerXml()
{
    TLeitor &l = *FLeitor;
    TCFe &c = *FCFe;
    const QString xml = l.Arquivo();
    if (xml.contains(QLatin1String("<nserieSAT>")))
        c.Clear();

    if (grupo(l, 1, "infCFe")) {
        const QString id = l.rAtributo(QStringLiteral("Id"), QStringLiteral("infCFe"));
        c.infCFe.ID = id.toUpper().remove(QStringLiteral("CFE"));
        // The version held is the fallback, so a text without the attribute is read by the rules
        // of the configured version.
        c.infCFe.versao = LerVersao(l.rAtributo(QStringLiteral("versao"), QStringLiteral("infCFe")), c.infCFe.versao);
        bool ok = false;
        // versaoSB changes only when the attribute parses as an integer; a missing one keeps the
        // present number.
        const int sb = l.rAtributo(QStringLiteral("versaoSB"), QStringLiteral("infCFe")).trimmed().toInt(&ok);
        if (ok)
            c.infCFe.versaoSB = sb;
        c.infCFe.versaoDadosEnt =
            LerVersao(l.rAtributo(QStringLiteral("versaoDadosEnt"), QStringLiteral("infCFe")), c.infCFe.versaoDadosEnt);
    }

    if (grupo(l, 1, "ide")) {
        LerIdeComum(l, c.ide);
        bool ok = false;
        c.ide.tpAmb = StrToTpAmb(ok, LerTexto(l, "tpAmb"));
    }

    if (grupo(l, 1, "emit")) {
        TEmit &e = c.Emit;
        // Replaces an issuer field only when the text brings a value. A coupon with just the CNPJ
        // and IE therefore leaves the configured xNome and xFant in place, and the regime fields
        // below follow the same rule.
        auto manter = [](QString &campo, const QString &lido) {
            if (!lido.isEmpty())
                campo = lido;
        };
        manter(e.CNPJ, l.rCampoCNPJCPF());
        manter(e.xNome, LerTexto(l, "xNome"));
        manter(e.xFant, LerTexto(l, "xFant"));
        manter(e.IE, LerTexto(l, "IE"));
        manter(e.IM, LerTexto(l, "IM"));
        bool ok = false;
        QString s = LerTexto(l, "cRegTrib");
        if (!s.isEmpty()) e.cRegTrib = StrToRegTrib(ok, s);
        s = LerTexto(l, "cRegTribISSQN");
        if (!s.isEmpty()) e.cRegTribISSQN = StrToRegTribISSQN(ok, s);
        s = LerTexto(l, "indRatISSQN");
        if (!s.isEmpty()) e.indRatISSQN = StrToindRatISSQN(ok, s);
        // The address is taken as a whole or not at all: when the group exists, LerEndereco
        // overwrites every part of it.
        if (grupo(l, 2, "enderEmit"))
            LerEndereco(l, e.EnderEmit);
    }

    if (grupo(l, 1, "dest")) {
        c.Dest.CNPJCPF = l.rCampoCNPJCPF();
        c.Dest.xNome = LerTexto(l, "xNome");
    }

    if (grupo(l, 1, "entrega")) {
        TEntrega &e = c.Entrega;
        e.xLgr = LerTexto(l, "xLgr");
        e.nro = LerTexto(l, "nro");
        e.xCpl = LerTexto(l, "xCpl");
        e.xBairro = LerTexto(l, "xBairro");
        e.xMun = LerTexto(l, "xMun");
        e.UF = LerTexto(l, "UF");
    }

    // Needs infCFe.versao, read above, to decide on CEST. It also moves the selection of l while
    // looking for the total group, which is why total is selected afresh below.
    LerDet(1);

    if (grupo(l, 1, "total")) {
        TTotal &t = c.Total;
        // Read before the inner groups are selected. ICMSTot and ISSQNtot share tag names such as
        // vPIS and vCOFINS, and only the selected group tells them apart.
        t.vCFe = LerValor(l, "vCFe");
        t.vCFeLei12741 = LerValor(l, "vCFeLei12741");
        if (grupo(l, 2, "ICMSTot")) {
            TICMSTot &i = t.ICMSTot;
            i.vICMS = LerValor(l, "vICMS");
            i.vProd = LerValor(l, "vProd");
            i.vDesc = LerValor(l, "vDesc");
            i.vPIS = LerValor(l, "vPIS");
            i.vCOFINS = LerValor(l, "vCOFINS");
            i.vPISST = LerValor(l, "vPISST");
            i.vCOFINSST = LerValor(l, "vCOFINSST");
            i.vOutro = LerValor(l, "vOutro");
        }
        if (grupo(l, 2, "ISSQNtot")) {
            TISSQNtot &i = t.ISSQNtot;
            i.vBC = LerValor(l, "vBC");
            i.vISS = LerValor(l, "vISS");
            i.vPIS = LerValor(l, "vPIS");
            i.vCOFINS = LerValor(l, "vCOFINS");
            i.vPISST = LerValor(l, "vPISST");
            i.vCOFINSST = LerValor(l, "vCOFINSST");
        }
        if (grupo(l, 2, "DescAcrEntr")) {
            t.DescAcrEntr.vDescSubtot = LerValor(l, "vDescSubtot");
            t.DescAcrEntr.vAcresSubtot = LerValor(l, "vAcresSubtot");
        }
    }

    const Currency versao = c.infCFe.versao;
    if (grupo(l, 1, "pgto")) {
        // The change belongs to pgto itself, so it is read before the first MP is selected.
        c.Pagto.vTroco = LerValor(l, "vTroco");
        for (int i = 1; grupo(l, 2, "MP", i); ++i) {
            TMPCollectionItem *mp = c.Pagto.Add();
            bool ok = false;
            mp->cMP = StrToCodigoMP(ok, LerTexto(l, "cMP"));
            mp->vMP = LerValor(l, "vMP");
            mp->cAdmC = LerInt(l, "cAdmC");
            // Raw 900 is 0.09: a coupon of 0.08 leaves cAut empty, one of 0.09 reads it.
            if (versao >= Currency::fromRaw(900))
                mp->cAut = LerTexto(l, "cAut");
        }
    }

    // Reads the observations of the selected parent. When copia is given, each one is also added
    // there as a separate item, so changing one list does not alter the other.
    auto lerObs = [&](int nivel, TobsFiscoCollection &destino, TobsFiscoCollection *copia) {
        for (int i = 1; grupo(l, nivel, "obsFisco", i); ++i) {
            TobsFiscoCollectionItem *o = destino.Add();
            o->xCampo = l.rAtributo(QStringLiteral("xCampo"), QStringLiteral("obsFisco"));
            o->xTexto = LerTexto(l, "xTexto");
            if (copia) {
                TobsFiscoCollectionItem *k = copia->Add();
                *k = *o;
            }
        }
    };
    if (grupo(l, 1, "infAdic")) {
        c.InfAdic.infCpl = LerTexto(l, "infCpl");
        // Up to 0.07 the observations stand inside infAdic and are mirrored into the document's
        // list. From 0.08 on only the document's list is filled, by the block below, so code that
        // reads c.obsFisco works for both layouts.
        if (versao <= Currency::fromRaw(700))
            lerObs(2, c.InfAdic.obsFisco, &c.obsFisco);
    }
    if (versao >= Currency::fromRaw(800)) {
        // The document-level observations stand after infAdic, inside infCFe: read over the
        // document's own index.
        TLeitor sub;
        qsizetype ini = 0, fim = 0;
        if (grupo(l, 1, "infCFe") && l.TrechoDoGrupo(ini, fim)) {
            // The search runs on a view that begins at ini, so its result is relative: with ini
            // 100 and a match at 900, the reader starts at 1000. Starting at the closing tag keeps
            // infAdic's contents out; without infAdic the whole group is searched.
            const qsizetype fimAdic = QStringView(xml).mid(ini, fim - ini).indexOf(QLatin1String("</infAdic>"));
            sub.SetArquivoTrecho(l, fimAdic >= 0 ? ini + fimAdic : ini, fim);
        } else {
            // Taken when the group's position cannot be had: the same cut is made on an extracted
            // copy. If infCFe is absent the copy is empty and the loop below adds nothing.
            const QString doc = l.rExtrai(1, QStringLiteral("infCFe"));
            const qsizetype fimAdic = doc.indexOf(QLatin1String("</infAdic>"));
            sub.SetArquivo(fimAdic >= 0 ? doc.mid(fimAdic) : doc);
        }
        for (int i = 1; grupo(sub, 1, "obsFisco", i); ++i) {
            TobsFiscoCollectionItem *o = c.obsFisco.Add();
            o->xCampo = sub.rAtributo(QStringLiteral("xCampo"), QStringLiteral("obsFisco"));
            o->xTexto = LerTexto(sub, "xTexto");
        }
    }

    // Goes back to l, because sub ends with infCFe and the signature stands outside it.
    LerAssinatura(l, c.signature);
    return true;
}

// nivel is the depth of det; prod and imposto are looked up one level below it, the taxes two and
// the ICMS variants three. Items are appended to Det in text order, and their nItem is taken as
// written, not renumbered.
void TCFeR::LerDet(int nivel)
{
    TLeitor &l = *FLeitor;
    TCFe &c = *FCFe;
    const QString xml = l.Arquivo();
    // The first item is located by this literal text; when it does not occur, the method returns
    // without adding anything.
    const qsizetype ini = xml.indexOf(QLatin1String("<det nItem="));
    if (ini < 0)
        return;
    // The items run to the total group: the element, not a "<total" inside an item's text. They
    // are read over the document's own index.
    qsizetype fim = xml.size();
    // Takes the first total group that starts after the first item: with ini at 1200, one at 800
    // is passed over and one at 5000 becomes the end. If there is none, the items run to the end
    // of the text.
    for (int k = 1; grupo(l, 1, "total", k); ++k) {
        qsizetype ti = 0, tf = 0;
        if (l.TrechoDoGrupo(ti, tf) && ti > ini) {
            fim = ti;
            break;
        }
    }
    TLeitor itens;
    itens.SetArquivoTrecho(l, ini, fim);
    TLeitor &r = itens;
    const bool cest = c.infCFe.versao >= Currency::fromRaw(800);
    for (int i = 1; grupo(r, nivel, "det", i); ++i) {
        const QString n = r.rAtributo(QStringLiteral("nItem"), QStringLiteral("det"));
        bool ok = false;
        const int nItem = n.trimmed().toInt(&ok);
        // Thrown before Add, so a bad number never leaves a half-filled item. The items read
        // before it stay in Det.
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(n));
        TDetCollectionItem *d = c.Det.Add();
        d->nItem = nItem;
        // A child of det, not of prod, so it has to be read before prod is selected.
        d->infAdProd = LerTexto(r, "infAdProd");
        if (grupo(r, nivel + 1, "prod")) {
            TProd &p = d->Prod;
            p.cProd = LerTexto(r, "cProd");
            p.cEAN = LerTexto(r, "cEAN");
            p.xProd = LerTexto(r, "xProd");
            p.NCM = LerTexto(r, "NCM");
            if (cest)
                p.CEST = LerTexto(r, "CEST");
            p.CFOP = LerTexto(r, "CFOP");
            p.uCom = LerTexto(r, "uCom");
            p.qCom = LerValor(r, "qCom");
            // Kept as Decimal from the text itself, since Currency would lose anything past the
            // fourth place, as in 0.12345.
            p.vUnCom = Decimal::fromString(r.rCampoDecimalTexto(QStringLiteral("vUnCom")));
            p.vProd = LerValor(r, "vProd");
            p.indRegra = StrToindRegra(ok, LerTexto(r, "indRegra"));
            p.vDesc = LerValor(r, "vDesc");
            p.vOutro = LerValor(r, "vOutro");
            p.vItem = LerValor(r, "vItem");
            p.vRatDesc = LerValor(r, "vRatDesc");
            p.vRatAcr = LerValor(r, "vRatAcr");
            // A zero and a missing element look alike once they are numbers, so the text decides:
            // "0.00" enters Lidos, an absent tag does not. This has to run while prod is still
            // selected, before the loop over obsFiscoDet.
            for (const char* opcional : {"vDesc", "vOutro", "vRatDesc", "vRatAcr"})
                if (!LerTexto(r, opcional).isEmpty()) p.Lidos.insert(QLatin1String(opcional));
            // No element is read for this flag; it is derived from the rounding rule, so each item
            // read with truncation counts as fuel.
            p.EhCombustivel = p.indRegra == irTruncamento;
            for (int j = 1; grupo(r, nivel + 2, "obsFiscoDet", j); ++j) {
                TobsFiscoDetCollectionItem *o = p.obsFiscoDet.Add();
                o->xCampoDet = r.rAtributo(QStringLiteral("xCampoDet"), QStringLiteral("obsFiscoDet"));
                o->xTextoDet = LerTexto(r, "xTextoDet");
            }
        }
        if (grupo(r, nivel + 1, "imposto")) {
            TImposto &im = d->Imposto;
            im.vItem12741 = LerValor(r, "vItem12741");
            const int g = nivel + 2;
            if (grupo(r, g, "ICMS")) {
                // The values sit one level deeper, in a group such as ICMS00, but are read with
                // ICMS selected, so the same lines serve all the variants.
                im.ICMS.orig = StrToOrig(ok, LerTexto(r, "Orig"));
                im.ICMS.CST = StrToCSTICMS(ok, LerTexto(r, "CST"));
                im.ICMS.CSOSN = StrToCSOSNIcms(ok, LerTexto(r, "CSOSN"));
                im.ICMS.pICMS = LerValor(r, "pICMS");
                im.ICMS.vICMS = LerValor(r, "vICMS");
                // Records the first variant found, for a rewrite to use again. This comes after
                // the values because it moves the selection; if no name matches, Grupo stays
                // empty.
                for (const char *nomeGrupo : {"ICMS00", "ICMS40", "ICMSSN102", "ICMSSN900"})
                    if (grupo(r, g + 1, nomeGrupo)) {
                        im.ICMS.Grupo = QString::fromLatin1(nomeGrupo);
                        break;
                    }
            }
            if (grupo(r, g, "PIS")) {
                im.PIS.CST = StrToCSTPIS(ok, LerTexto(r, "CST"));
                im.PIS.vBC = LerValor(r, "vBC");
                im.PIS.pPIS = LerValor(r, "pPIS");
                im.PIS.vPIS = LerValor(r, "vPIS");
                im.PIS.qBCProd = LerValor(r, "qBCProd");
                im.PIS.vAliqProd = LerValor(r, "vAliqProd");
            }
            // The tags have the same names as in PIS, so the values depend on this group being the
            // selected one. The same holds for COFINS and COFINSST.
            if (grupo(r, g, "PISST")) {
                im.PISST.vBc = LerValor(r, "vBC");
                im.PISST.pPis = LerValor(r, "pPIS");
                im.PISST.qBCProd = LerValor(r, "qBCProd");
                im.PISST.vAliqProd = LerValor(r, "vAliqProd");
                im.PISST.vPIS = LerValor(r, "vPIS");
            }
            if (grupo(r, g, "COFINS")) {
                im.COFINS.CST = StrToCSTCOFINS(ok, LerTexto(r, "CST"));
                im.COFINS.vBC = LerValor(r, "vBC");
                im.COFINS.pCOFINS = LerValor(r, "pCOFINS");
                im.COFINS.qBCProd = LerValor(r, "qBCProd");
                im.COFINS.vAliqProd = LerValor(r, "vAliqProd");
                im.COFINS.vCOFINS = LerValor(r, "vCOFINS");
            }
            if (grupo(r, g, "COFINSST")) {
                im.COFINSST.vBC = LerValor(r, "vBC");
                im.COFINSST.pCOFINS = LerValor(r, "pCOFINS");
                im.COFINSST.qBCProd = LerValor(r, "qBCProd");
                im.COFINSST.vAliqProd = LerValor(r, "vAliqProd");
                im.COFINSST.vCOFINS = LerValor(r, "vCOFINS");
            }
            if (grupo(r, g, "ISSQN")) {
                TISSQN &s = im.ISSQN;
                s.vDeducISSQN = LerValor(r, "vDeducISSQN");
                s.vBC = LerValor(r, "vBC");
                s.vAliq = LerValor(r, "vAliq");
                s.vISSQN = LerValor(r, "vISSQN");
                s.cMunFG = LerInt(r, "cMunFG");
                // The service codes stay text, so a leading zero as in "01.07" survives.
                s.cListServ = LerTexto(r, "cListServ");
                s.cServTribMun = LerTexto(r, "cServTribMun");
                s.cNatOp = LerInt(r, "cNatOp");
                s.indIncFisc = StrToindIncentivo(ok, LerTexto(r, "indIncFisc"));
            }
        }
    }
}
