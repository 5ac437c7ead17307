// The value of the service and the taxes, the content of a normal CT-e and CT-e OS, the road modal
// blocks, the complemented documents and the closing groups, and the detail of a GTV-e.

#include "fiscal/transport/cte/xml/pctectew.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace cte {

namespace {

// The digits of a key: the text itself when it holds nothing else (every key of a large document),
// without building it again.
QString digitosDaChave(const QString &v) { return VIRaUtil::StrIsNumber(v) ? v : OnlyNumber(v); }

// Blank counts as absent: the text is trimmed first, so three spaces are treated like an empty
// string. The group writers below lean on this to decide whether an optional group is opened and
// which of two alternative fields is written.
bool semTexto(const QString &s) { return s.trimmed().isEmpty(); }

} // namespace

// ---------------------------------------------------------------------------------------------------
// Values and taxes

void TCTeW::GerarVPrest()
{
    const TVPrest &v = FCTe->vPrest;
    // A plain name given to wGrupo opens a group and the same name behind a slash closes it. The
    // two calls must pair on every path, so the early exits in this unit stand before the opening
    // call or after the closing one. A return added between them would leave the XML unbalanced.
    wGrupo(QStringLiteral("vPrest"), "#208");
    // Both totals are written as the model holds them. They are not derived from the components
    // below, so whoever fills the model has to keep the sums in agreement.
    wDec(tcDe2, "#209", "vTPrest", 1, 15, 1, v.vTPrest, "Valor total da prestação do serviço");
    wDec(tcDe2, "#210", "vRec", 1, 15, 1, v.vRec, "Valor a Receber");
    for (const TCompCollectionItem *c : v.Comp) {
        // A component needs both a name and a nonzero value, otherwise it is passed over without
        // an alert. "Pedágio" with 0.00 is skipped, and so is 10.00 under a blank name. A negative
        // value is not zero and goes on to be written.
        if (semTexto(c->xNome) || c->vComp.isZero())
            continue;
        wGrupo(QStringLiteral("Comp"), "#211");
        wStr("#212", "xNome", 1, 15, 1, c->xNome, "Nome do Componente");
        wDec(tcDe2, "#213", "vComp", 1, 15, 1, c->vComp, "Valor do Componente");
        wGrupo(QStringLiteral("/Comp"));
    }
    wGrupo(QStringLiteral("/vPrest"));
}

// The order of the calls is the order of the elements in the text, so a new tax group has to be
// inserted at the place the layout gives it. The two groups after infAdFisco decide for themselves
// whether there is anything to write; the ICMS group is opened unconditionally.
void TCTeW::GerarImp()
{
    const TImp &i = FCTe->imp;
    wGrupo(QStringLiteral("imp"), "#214");
    GerarICMS();
    wDec(tcDe2, "#250", "vTotTrib", 1, 15, 0, i.vTotTrib, "Valor Total dos Tributos");
    wStr("#251", "infAdFisco", 1, 2000, 0, i.infAdFisco, "Informações adicionais de interesse do Fisco");
    GerarICMSUFFim();
    // The federal taxes belong to the CT-e OS from layout 3.00 on. Federal amounts filled in for
    // another model, or for a CT-e OS of layout 2.00, are not looked at.
    if (Modelo() == 67 && !V200())
        GerarInfTribFed();
    wGrupo(QStringLiteral("/imp"));
}

// SituTrib selects which group is written, while the CST inside comes from that group's own field
// (ICMSSN apart). Nothing here copies one to the other, so the model must carry both: SituTrib
// cst20 reads ICMS20 and its CST, and values left in ICMS00 or ICMS90 are ignored.
void TCTeW::GerarICMS()
{
    const TICMS &c = FCTe->imp.ICMS;
    const char *dCST = "Código da situação tributária ";
    const char *dBC = "Valor da BC do ICMS";
    const char *dAliq = "Alíquota do imposto";
    const char *dICMS = "Valor do ICMS";
    wGrupo(QStringLiteral("ICMS"), "#215");
    switch (c.SituTrib) {
    case cst00:
        wGrupo(QStringLiteral("ICMS00"), "#216");
        wStr("#217", "CST", 2, 2, 1, CSTICMSToStr(c.ICMS00.CST), dCST);
        wDec(tcDe2, "#218", "vBC", 1, 15, 1, c.ICMS00.vBC, dBC);
        wDec(tcDe2, "#219", "pICMS", 1, 5, 1, c.ICMS00.pICMS, dAliq);
        wDec(tcDe2, "#220", "vICMS", 1, 15, 1, c.ICMS00.vICMS, dICMS);
        wGrupo(QStringLiteral("/ICMS00"));
        break;
    case cst20:
        wGrupo(QStringLiteral("ICMS20"), "#221");
        wStr("#222", "CST", 2, 2, 1, CSTICMSToStr(c.ICMS20.CST), dCST);
        wDec(tcDe2, "#223", "pRedBC", 1, 5, 1, c.ICMS20.pRedBC, "Percentual da Redução de BC");
        wDec(tcDe2, "#224", "vBC", 1, 15, 1, c.ICMS20.vBC, dBC);
        wDec(tcDe2, "#225", "pICMS", 1, 5, 1, c.ICMS20.pICMS, dAliq);
        wDec(tcDe2, "#226", "vICMS", 1, 15, 1, c.ICMS20.vICMS, dICMS);
        wGrupo(QStringLiteral("/ICMS20"));
        break;
    // These three situations share one group without amounts, and the CST is what tells them apart
    // in the XML. ICMS45.CST therefore has to hold the exact one of the three that SituTrib names.
    case cst40:
    case cst41:
    case cst51:
        wGrupo(QStringLiteral("ICMS45"), "#227");
        wStr("#228", "CST", 2, 2, 1, CSTICMSToStr(c.ICMS45.CST), dCST);
        wGrupo(QStringLiteral("/ICMS45"));
        break;
    // In this group the tax value precedes the rate, the reverse of the groups with vBC, pICMS and
    // vICMS. Keep that order when aligning the cases with one another, because the elements appear
    // in the text in call order.
    case cst60:
        wGrupo(QStringLiteral("ICMS60"), "#229");
        wStr("#230", "CST", 2, 2, 1, CSTICMSToStr(c.ICMS60.CST), dCST);
        wDec(tcDe2, "#231", "vBCSTRet", 1, 15, 1, c.ICMS60.vBCSTRet, dBC);
        wDec(tcDe2, "#232", "vICMSSTRet", 1, 15, 1, c.ICMS60.vICMSSTRet, dICMS);
        wDec(tcDe2, "#233", "pICMSSTRet", 1, 5, 1, c.ICMS60.pICMSSTRet, dAliq);
        wDec(tcDe2, "#234", "vCred", 1, 15, 0, c.ICMS60.vCred, "Valor do Crédito outorgado/presumido");
        wGrupo(QStringLiteral("/ICMS60"));
        break;
    // The reduction percentage is passed with occurrence 0 here but with occurrence 1 for cst20,
    // where a reduced base is the very point of the group. The other-state group treats its own
    // reduction like this one.
    case cst90:
        wGrupo(QStringLiteral("ICMS90"), "#235");
        wStr("#236", "CST", 2, 2, 1, CSTICMSToStr(c.ICMS90.CST), dCST);
        wDec(tcDe2, "#237", "pRedBC", 1, 5, 0, c.ICMS90.pRedBC, "Percentual da Redução de BC");
        wDec(tcDe2, "#238", "vBC", 1, 15, 1, c.ICMS90.vBC, dBC);
        wDec(tcDe2, "#239", "pICMS", 1, 5, 1, c.ICMS90.pICMS, dAliq);
        wDec(tcDe2, "#240", "vICMS", 1, 15, 1, c.ICMS90.vICMS, dICMS);
        wDec(tcDe2, "#241", "vCred", 1, 15, 0, c.ICMS90.vCred, "Valor do Crédito outorgado/presumido");
        wGrupo(QStringLiteral("/ICMS90"));
        break;
    case cstICMSOutraUF:
        wGrupo(QStringLiteral("ICMSOutraUF"), "#242");
        wStr("#243", "CST", 2, 2, 1, CSTICMSToStr(c.ICMSOutraUF.CST), dCST);
        wDec(tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, c.ICMSOutraUF.pRedBCOutraUF, "Percentual da Redução de BC");
        wDec(tcDe2, "#245", "vBCOutraUF", 1, 15, 1, c.ICMSOutraUF.vBCOutraUF, dBC);
        wDec(tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, c.ICMSOutraUF.pICMSOutraUF, dAliq);
        wDec(tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, c.ICMSOutraUF.vICMSOutraUF, dICMS);
        wGrupo(QStringLiteral("/ICMSOutraUF"));
        break;
    case cstICMSSN:
        wGrupo(QStringLiteral("ICMSSN"), "#248");
        // In layout 2.00 the Simples Nacional group holds indSN alone. Later layouts put a CST
        // ahead of it, and that code is the constant 90, not a field of the model, so nothing set
        // in ICMSSN can change it.
        if (!V200())
            wStr("#248", "CST", 2, 2, 1, QStringLiteral("90"), dCST);
        wInt("#249", "indSN", 1, 1, 1, c.ICMSSN.indSN, "Indicador de Simples Nacional");
        wGrupo(QStringLiteral("/ICMSSN"));
        break;
    // An unmatched situation does not stop the writer. The ICMS group is still closed after the
    // switch and GerarImp goes on with vTotTrib, so the caller gets a complete text plus this
    // alert, which names the situation that had no group.
    default:
        // an empty ICMS group is no document the layout takes
        wAlerta("#215", "ICMS", "Situação tributária do ICMS",
                QStringLiteral("Situação tributária sem grupo de ICMS no CT-e: ") + CSTICMSToStr(c.SituTrib));
        break;
    }
    wGrupo(QStringLiteral("/ICMS"));
}

void TCTeW::GerarICMSUFFim()
{
    const TICMSUFFim &u = FCTe->imp.ICMSUFFim;
    const TIde &i = FCTe->ide;
    // One nonzero value in this list is enough to have the group written, whatever the states and
    // the taker are. For example, a vICMSUFIni of 5.00 with the rest at zero opens it.
    const bool valores = !u.vBCUFFim.isZero() || !u.pFCPUFFim.isZero() || !u.pICMSUFFim.isZero() ||
                         !u.vFCPUFFim.isZero() || !u.vICMSUFFim.isZero() || !u.vICMSUFIni.isZero();
    // With no values the group is still due when the service starts and ends in different states
    // and the taker is no ICMS contributor. UFIni SP, UFFim RJ and inNaoContribuinte give the
    // group even with zeros throughout; SP to SP with the same zeros returns here. Once opened,
    // its seven fields are passed as required.
    if (!valores && !(i.UFIni != i.UFFim && i.indIEToma == inNaoContribuinte))
        return;
    wGrupo(QStringLiteral("ICMSUFFim"), "#248a");
    wDec(tcDe2, "#248b", "vBCUFFim", 1, 15, 1, u.vBCUFFim, "Valor da BC do ICMS");
    wDec(tcDe2, "#248c", "pFCPUFFim", 1, 5, 1, u.pFCPUFFim, "Alíquota do imposto");
    wDec(tcDe2, "#248d", "pICMSUFFim", 1, 5, 1, u.pICMSUFFim, "Alíquota do imposto");
    wDec(tcDe2, "#248e", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota do imposto");
    wDec(tcDe2, "#248f", "vFCPUFFim", 1, 15, 1, u.vFCPUFFim, "Valor do FCP");
    wDec(tcDe2, "#248g", "vICMSUFFim", 1, 15, 1, u.vICMSUFFim, "Valor do ICMS");
    wDec(tcDe2, "#248h", "vICMSUFIni", 1, 15, 1, u.vICMSUFIni, "Valor do ICMS");
    wGrupo(QStringLiteral("/ICMSUFFim"));
}

void TCTeW::GerarInfTribFed()
{
    const TinfTribFed &t = FCTe->imp.infTribFed;
    const TToma &toma = FCTe->toma;
    // INSS becomes mandatory when two things meet: the service is passenger transport or excess
    // baggage, and the taker is either a company (14 digits in the document number) or has a
    // country code other than 0 and 1058. An 11-digit CPF with country 0 or 1058 leaves the flag
    // false. Punctuation is removed before the digits are counted.
    const bool inss = (FCTe->ide.tpServ == tsTranspPessoas || FCTe->ide.tpServ == tsExcessoBagagem) &&
                      (OnlyNumber(toma.CNPJCPF).size() == 14 ||
                       (toma.enderToma.cPais != 0 && toma.enderToma.cPais != 1058));
    const Currency zero;
    // The amounts are tested with greater-than, so a negative value does not open the group on its
    // own. The flag inss can open it even when all five amounts are zero.
    if (!(t.vPIS > zero || t.vCOFINS > zero || t.vIR > zero || t.vINSS > zero || t.vCSLL > zero || inss))
        return;
    wGrupo(QStringLiteral("infTribFed"), "#252");
    wDec(tcDe2, "#253", "vPIS", 1, 15, 0, t.vPIS, "Valor do PIS");
    wDec(tcDe2, "#254", "vCOFINS", 1, 15, 0, t.vCOFINS, "Valor COFINS");
    wDec(tcDe2, "#255", "vIR", 1, 15, 0, t.vIR, "Valor de Imposto de Renda");
    // The same flag that opens the group turns this field from optional into required. That way a
    // zero INSS of a passenger service to a company is still presented as a mandatory field, while
    // for other services it may be left out.
    wDec(tcDe2, "#256", "vINSS", 1, 15, inss ? 1 : 0, t.vINSS, "Valor do INSS");
    wDec(tcDe2, "#257", "vCSLL", 1, 15, 0, t.vCSLL, "Valor do CSLL");
    wGrupo(QStringLiteral("/infTribFed"));
}

// ---------------------------------------------------------------------------------------------------
// Normal content

void TCTeW::GerarInfCTeNorm()
{
    // Complement and voiding documents leave here, because GerarInfCteComp and GerarInfCteAnu
    // write their content. Those two test tpCTe in the same way, so calling all three in a row
    // yields the content of at most one of them.
    const TpcteTipoCTe tipo = FCTe->ide.tpCTe;
    if (tipo != tcNormal && tipo != tcSubstituto)
        return;
    const TInfCTeNorm &n = FCTe->infCTeNorm;
    wGrupo(QStringLiteral("infCTeNorm"), "#260");
    // The CT-e OS from 3.00 on has its own sequence of groups. A CT-e OS of layout 2.00 goes to
    // the other branch and is separated there, so a change meant for model 67 usually has to be
    // considered in both places.
    if (Modelo() == 67 && !V200()) {
        GerarInfServico();
        GerarInfDocRef();
        GerarSeg();
        // Transport of valuables carries no modal block; instead it may name a cancelled CT-e
        // further down. The service type is tested twice instead of once because the substitution
        // group has to stand between those two elements in the text.
        if (FCTe->ide.tpServ != tsTranspValores)
            GerarInfModal();
        if (tipo == tcSubstituto)
            GerarInfCteSub();
        if (FCTe->ide.tpServ == tsTranspValores)
            wStr("#400", "refCTeCanc", 44, 44, 0, OnlyNumber(n.refCTeCanc), "Chave de acesso do CT-e Cancelado");
        GerarCobr();
        GerarInfGTVe();
    } else {
        GerarInfCarga();
        // For these two service types the transported documents are left out even when the model
        // has them, and no alert is given. The cargo group above and the previous documents below
        // are written regardless.
        if (FCTe->ide.tpServ != tsIntermediario && FCTe->ide.tpServ != tsMultimodal)
            GerarInfDoc();
        GerarDocAnt();
        // layout 2.00 insures the cargo of the CT-e itself
        if (V200())
            GerarSeg();
        // For model 67 this branch is reached in layout 2.00 alone, since later layouts were taken
        // by the first condition. It gets the road block but not the new vehicles, the globalized
        // data or the linked multimodal CT-e.
        if (Modelo() != 67) {
            GerarInfModal();
            // layout 2.00 lists the dangerous goods here; later layouts inside the air block
            if (V200())
                GerarPeri();
            GerarVeicNovos();
            GerarCobr();
            if (tipo == tcSubstituto)
                GerarInfCteSub();
            // Both calls test for model 57 and for missing data themselves, so the condition here
            // needs to deal with the layout alone.
            if (!V200()) {
                GerarInfGlobalizado();
                GerarInfServVinc();
            }
        } else {
            // a CT-e OS of layout 2.00: the road block only, then the closing groups of the CT-e OS
            if (FCTe->ide.modal == mdRodoviario && FCTe->ide.tpServ != tsTranspValores)
                GerarInfModal();
            if (tipo == tcSubstituto)
                GerarInfCteSub();
            GerarCobr();
        }
    }
    wGrupo(QStringLiteral("/infCTeNorm"));
}

void TCTeW::GerarInfCarga()
{
    const TInfCarga &c = FCTe->infCTeNorm.infCarga;
    wGrupo(QStringLiteral("infCarga"), "#261");
    wDec(tcDe2, "#262", "vCarga", 1, 15, 0, c.vCarga, "Valor Total da Mercadoria");
    wStr("#263", "proPred", 1, 60, 1, c.proPred, "Produto Predominante");
    wStr("#264", "xOutCat", 1, 30, 0, c.xOutCat, "Outras Caracteristicas da Carga");
    // the layout takes at least one quantity
    if (c.infQ.IsEmpty())
        wFalta("#265", "infQ", "Informações de quantidades da Carga do CT-e");
    // All quantities are written first and their number is checked after the loop. With 991 items
    // the text holds all 991 and the count is then compared with 990, so exceeding the limit does
    // not cut the document. The other lists in this unit that have a limit work the same way.
    for (const TInfQCollectionItem *q : c.infQ) {
        wGrupo(QStringLiteral("infQ"), "#265");
        wStr("#266", "cUnid", 2, 2, 1, UnidMedToStr(q->cUnid), "Código da Unidade de Medida");
        wStr("#267", "tpMed", 1, 20, 1, q->tpMed, "Tipo da Medida");
        wQtd(tcDe4, "#268", "qCarga", 1, 15, 1, q->qCarga, "Quantidade");
        wGrupo(QStringLiteral("/infQ"));
    }
    wOcorrencias("#265", "infQ", "Informações de quantidades da Carga do CT-e", c.infQ.Count(), 990);
    // The insured cargo value has no place in infCarga in layout 2.00. There the comparable field
    // is vCarga in the insurance group, written by GerarSeg for model 57.
    if (!V200())
        wDec(tcDe2, "#269", "vCargaAverb", 1, 15, 0, c.vCargaAverb, "Valor da Carga para efeito de averbação");
    wGrupo(QStringLiteral("/infCarga"));
}

void TCTeW::GerarLacres(const char *grupo, const TCTeLista<TLacreCollectionItem> &l)
{
    // No seals means no group and no alert. The return also keeps the two group names below from
    // being built for the many units without seals.
    if (l.IsEmpty())
        return;
    // The name serves both as the opening and, behind a slash, as the closing tag, so the caller
    // passes it bare: "lacUnidCarga" gives lacUnidCarga and /lacUnidCarga. Both strings are built
    // once and shared by the whole loop.
    const QString abre = QString::fromLatin1(grupo);
    const QString fecha = QLatin1Char('/') + abre;
    for (const TLacreCollectionItem *s : l) {
        wGrupo(abre, "#290");
        wStr("#291", "nLacre", 1, 20, 1, s->nLacre, "Número do Lacre");
        wGrupo(fecha);
    }
}

void TCTeW::GerarUnidCarga(const TinfUnidCargaCollectionItem &u)
{
    wGrupo(QStringLiteral("infUnidCarga"), "#292");
    wStr("#293", "tpUnidCarga", 1, 1, 1, UnidCargaToStr(u.tpUnidCarga), "Tipo da Unidade de Carga");
    wStr("#294", "idUnidCarga", 1, 20, 1, u.idUnidCarga, "Identificação da Unidade de Carga");
    GerarLacres("lacUnidCarga", u.lacUnidCarga);
    // The maximum size and the number of decimals move together: 4.00 takes three decimals with a
    // maximum of 6, the earlier layouts two decimals with a maximum of 5. Whoever changes
    // DefineArredondamentoQtdRat has to change this limit and the one in GerarUnidades as well.
    wQtd(DefineArredondamentoQtdRat(), "#295", "qtdRat", 1, V400() ? 6 : 5, 0, u.qtdRat, "Quantidade rateada");
    wGrupo(QStringLiteral("/infUnidCarga"));
}

// The units of the three document kinds: the layout takes the transport units or the cargo units
// of one document, not both.
void TCTeW::GerarUnidades(const TCTeLista<TinfUnidTranspCollectionItem> &transp,
                          const TCTeLista<TinfUnidCargaCollectionItem> &carga)
{
    // Having both lists is reported but does not stop the writing: the transport units are written
    // and the return after their loop leaves the separate cargo units out. With two transport
    // units and three cargo units in one document, the text shows the two and one alert is raised.
    if (!transp.IsEmpty() && !carga.IsEmpty())
        wAlerta("#280", "infUnidCarga", "Unidades de Carga",
                QStringLiteral("Informe as unidades de transporte ou as de carga do documento, não ambas"));
    if (!transp.IsEmpty()) {
        for (const TinfUnidTranspCollectionItem *t : transp) {
            wGrupo(QStringLiteral("infUnidTransp"), "#280");
            wStr("#281", "tpUnidTransp", 1, 1, 1, UnidTranspToStr(t->tpUnidTransp), "Tipo da Unidade de Transporte");
            wStr("#282", "idUnidTransp", 1, 20, 1, t->idUnidTransp, "Identificação da Unidade de Transporte");
            GerarLacres("lacUnidTransp", t->lacUnidTransp);
            // Cargo units nested in a transport unit are a different list from the parameter
            // carga. They are written inside their transport unit and are not subject to the
            // either-or rule above.
            for (const TinfUnidCargaCollectionItem *u : t->infUnidCarga)
                GerarUnidCarga(*u);
            wQtd(DefineArredondamentoQtdRat(), "#283", "qtdRat", 1, V400() ? 6 : 5, 0, t->qtdRat, "Quantidade rateada");
            wGrupo(QStringLiteral("/infUnidTransp"));
        }
        return;
    }
    for (const TinfUnidCargaCollectionItem *u : carga)
        GerarUnidCarga(*u);
}

void TCTeW::GerarInfDoc()
{
    const TInfDoc &d = FCTe->infCTeNorm.infDoc;
    // This counts the kinds of document present, from 0 to 3, not the documents. Five infNFe items
    // and nothing else give 1; one infNF plus one infNFe give 2, which raises the alert below and
    // writes just the infNF.
    const int tipos = int(!d.infNF.IsEmpty()) + int(!d.infNFe.IsEmpty()) + int(!d.infOutros.IsEmpty());
    // A CT-e without transported documents gets neither the group nor an alert from here.
    if (tipos == 0)
        return;
    // the layout takes one kind of document, with at least one item: the first kind given is written
    if (tipos > 1)
        wAlerta("#270", "infDoc", "Informações dos documentos transportados",
                QStringLiteral("Informe um só tipo de documento (infNF, infNFe ou infOutros): gerado só o primeiro"));
    wGrupo(QStringLiteral("infDoc"), "#270");
    // The order of these branches is the precedence when several kinds are filled: infNF, then
    // infNFe, then infOutros. Reordering them would change which documents survive in such a case.
    if (!d.infNF.IsEmpty()) {
        for (const TInfNFCollectionItem *n : d.infNF) {
            wGrupo(QStringLiteral("infNF"), "#271");
            wStr("#272", "nRoma", 1, 20, 0, n->nRoma, "Número do Romaneio da NF");
            wStr("#273", "nPed", 1, 20, 0, n->nPed, "Número do Pedido da NF");
            wStr("#274", "mod", 2, 2, 1, ModeloNFToStr(n->modelo), "Modelo da Nota Fiscal");
            wStr("#275", "serie", 1, 3, 1, n->serie, "Série");
            wStr("#276", "nDoc", 1, 20, 1, n->nDoc, "Número");
            wData("#277", "dEmi", 1, n->dEmi, "Data de Emissão");
            wDec(tcDe2, "#278", "vBC", 1, 15, 1, n->vBC, "Valor da Base de Cálculo do ICMS");
            wDec(tcDe2, "#279", "vICMS", 1, 15, 1, n->vICMS, "Valor Total do ICMS");
            wDec(tcDe2, "#280", "vBCST", 1, 15, 1, n->vBCST, "Valor da Base de Cálculo do ICMS ST");
            wDec(tcDe2, "#281", "vST", 1, 15, 1, n->vST, "Valor Total do ICMS ST");
            wDec(tcDe2, "#282", "vProd", 1, 15, 1, n->vProd, "Valor Total dos Produtos");
            wDec(tcDe2, "#283", "vNF", 1, 15, 1, n->vNF, "Valor Total da NF");
            wInt("#284", "nCFOP", 4, 4, 1, n->nCFOP, "CFOP Predominante");
            wQtd(tcDe3, "#285", "nPeso", 1, 15, 0, n->nPeso, "Peso total em Kg");
            wStr("#286", "PIN", 2, 9, 0, n->PIN, "PIN SUFRAMA");
            wData("#287", "dPrev", 0, n->dPrev, "Data prevista de entrega");
            GerarUnidades(n->infUnidTransp, n->infUnidCarga);
            wGrupo(QStringLiteral("/infNF"));
        }
        wOcorrencias("#271", "infNF", "Informações das NF", d.infNF.Count(), 990);
    } else if (!d.infNFe.IsEmpty()) {
        for (const TInfNFeCollectionItem *n : d.infNFe) {
            wGrupo(QStringLiteral("infNFe"), "#297");
            // The digits are taken once and used for both the element and the check, so what is
            // validated is exactly what was written. With up to 990 keys in a document it also
            // matters that a key already made of digits is reused as it is.
            const QString chave = digitosDaChave(n->chave);
            wStr("#298", "chave", 44, 44, 1, chave, "Chave de acesso da NF-e");
            // The key is already in the text when it is checked. An invalid key therefore stays
            // visible in the XML, and the alert is what tells the caller that the document cannot
            // be used.
            if (!ValidarChave(chave))
                wInvalido("#298", "chave", "Chave de acesso da NF-e");
            wStr("#299", "PIN", 2, 9, 0, n->PIN, "PIN SUFRAMA");
            wData("#300", "dPrev", 0, n->dPrev, "Data prevista de entrega");
            GerarUnidades(n->infUnidTransp, n->infUnidCarga);
            wGrupo(QStringLiteral("/infNFe"));
        }
        wOcorrencias("#297", "infNFe", "Informações das NF-e", d.infNFe.Count(), 990);
    } else {
        for (const TInfOutrosCollectionItem *o : d.infOutros) {
            wGrupo(QStringLiteral("infOutros"), "#301");
            wStr("#302", "tpDoc", 2, 2, 1, TpDocumentoToStr(o->tpDoc), "Tipo de documento originário");
            wStr("#303", "descOutros", 1, 100, 0, o->descOutros, "Descrição do documento");
            wStr("#304", "nDoc", 1, 20, 0, o->nDoc, "Número do documento");
            wData("#305", "dEmi", 0, o->dEmi, "Data de Emissão");
            wDec(tcDe2, "#306", "vDocFisc", 1, 15, 0, o->vDocFisc, "Valor do documento");
            wData("#307", "dPrev", 0, o->dPrev, "Data prevista de entrega");
            GerarUnidades(o->infUnidTransp, o->infUnidCarga);
            wGrupo(QStringLiteral("/infOutros"));
        }
        wOcorrencias("#301", "infOutros", "Informações dos demais documentos", d.infOutros.Count(), 990);
    }
    wGrupo(QStringLiteral("/infDoc"));
}

void TCTeW::GerarDocAnt()
{
    const auto &emis = FCTe->infCTeNorm.docAnt.emiDocAnt;
    if (emis.IsEmpty())
        return;
    wGrupo(QStringLiteral("docAnt"), "#320");
    for (const TEmiDocAntCollectionItem *e : emis) {
        wGrupo(QStringLiteral("emiDocAnt"), "#321");
        FGerador->wCampoCNPJCPF(QStringLiteral("#322"), QStringLiteral("#323"), e->CNPJCPF);
        // State registration and state go together: without digits in the registration neither is
        // written. The word ISENTO contains no digits, so an issuer marked that way ends up with
        // no IE and no UF here.
        const QString ie = OnlyNumber(e->IE);
        if (!ie.isEmpty()) {
            wStr("#324", "IE", 2, 14, 1, ie, "Inscrição Estadual");
            wStr("#325", "UF", 2, 2, 1, e->UF, "Sigla da UF");
        }
        wStr("#326", "xNome", 1, 60, 1, e->xNome, "Razão Social ou Nome do Expedidor");
        if (e->idDocAnt.IsEmpty())
            wFalta("#327", "idDocAnt", "Informações de identificação dos documentos de Transporte Anterior");
        for (const TIdDocAntCollectionItem *id : e->idDocAnt) {
            wGrupo(QStringLiteral("idDocAnt"), "#327");
            // Paper documents take precedence within one entry: as soon as one is present, the
            // electronic ones of that same entry are not read. An issuer with both kinds needs two
            // idDocAnt entries, one for each, which fits the limit of 2 checked after the loop.
            if (!id->idDocAntPap.IsEmpty()) {
                for (const TIdDocAntPapCollectionItem *p : id->idDocAntPap) {
                    wGrupo(QStringLiteral("idDocAntPap"), "#328");
                    wStr("#329", "tpDoc", 2, 2, 1, TpDocumentoAnteriorToStr(p->tpDoc), "Tipo do Documento de Transporte Anterior");
                    wStr("#330", "serie", 1, 3, 1, p->serie, "Série do Documento Fiscal");
                    wStr("#331", "subser", 1, 2, 0, p->subser, "Série do Documento Fiscal");
                    wStr("#332", "nDoc", 1, 30, 1, p->nDoc, "Número do Documento Fiscal");
                    wData("#333", "dEmi", 1, p->dEmi, "Data de emissão");
                    wGrupo(QStringLiteral("/idDocAntPap"));
                }
            } else {
                for (const TIdDocAntEleCollectionItem *el : id->idDocAntEle) {
                    wGrupo(QStringLiteral("idDocAntEle"), "#334");
                    // the key is named chave in layout 2.00
                    const QString chave = OnlyNumber(V200() ? el->chave : el->chCTe);
                    const char *tag = V200() ? "chave" : "chCTe";
                    wStr("#335", tag, 44, 44, 1, chave, "Chave de acesso do CT-e");
                    // An empty key is not sent to ValidarChave, because it was already passed as a
                    // required field just above. Without this test a missing key would be reported
                    // as an invalid one too. The substitution, complement and voiding groups use
                    // the same guard.
                    if (!chave.isEmpty() && !ValidarChave(chave))
                        wInvalido("#335", tag, "Chave de acesso do CT-e referenciado");
                    wGrupo(QStringLiteral("/idDocAntEle"));
                }
            }
            wGrupo(QStringLiteral("/idDocAnt"));
        }
        wOcorrencias("#327", "idDocAnt", "Informações de identificação dos documentos de Transporte Anterior",
                     e->idDocAnt.Count(), 2);
        wGrupo(QStringLiteral("/emiDocAnt"));
    }
    wOcorrencias("#321", "emiDocAnt", "Emissor do documento anterior", emis.Count(), 990);
    wGrupo(QStringLiteral("/docAnt"));
}

void TCTeW::GerarSeg()
{
    const auto &l = FCTe->infCTeNorm.seg;
    // The calls in GerarInfCTeNorm bring two cases here: the CT-e OS from 3.00 on, and any
    // document of layout 2.00. An empty list writes nothing.
    for (const TSegCollectionItem *s : l) {
        wGrupo(QStringLiteral("seg"), "#340");
        wStr("#341", "respSeg", 1, 1, 1, TpRspSeguroToStr(s->respSeg), "Responsável pelo seguro");
        wStr("#342", "xSeg", 1, 30, 0, s->xSeg, "Nome da Seguradora");
        wStr("#343", "nApol", 1, 20, 0, s->nApol, "Número da Apólice");
        // The endorsement number and the insured value are for the CT-e proper. Given the calls in
        // GerarInfCTeNorm, model 57 arrives here in layout 2.00 alone, so these two fields do not
        // appear in later layouts.
        if (Modelo() == 57) {
            wStr("#364", "nAver", 1, 20, 0, s->nAver, "Número da Averbação");
            wDec(tcDe2, "#365", "vCarga", 1, 15, 0, s->vCarga, "Valor da mercadoria para efeito de averbação");
        }
        wGrupo(QStringLiteral("/seg"));
    }
    wOcorrencias("#340", "seg", "Informações de Seguro da Carga", l.Count(), 990);
}

void TCTeW::GerarInfModal()
{
    const QString versao = GetVersaoModalCTe(FVersaoDF, FCTe->ide.modal);
    // The attribute travels inside the group name, since wGrupo receives the text of the opening
    // tag. The closing call must use the bare name, without versaoModal. The version is that of
    // the modal block, obtained from layout and modal together, and not simply FVersao.
    wGrupo(QStringLiteral("infModal versaoModal=\"") + versao + QLatin1Char('"'), "#350");
    switch (FCTe->ide.modal) {
    case mdRodoviario:
        // Road is the one modal whose block depends on the model: the CT-e OS has rodoOS with
        // charter data, the others have rodo with carrier registration and collection orders.
        if (Modelo() == 67)
            GerarRodoOS();
        else
            GerarRodo();
        break;
    case mdAereo: GerarAereo(); break;
    case mdAquaviario: GerarAquav(); break;
    case mdFerroviario: GerarFerrov(); break;
    case mdDutoviario: GerarDuto(); break;
    case mdMultimodal: GerarMultimodal(); break;
    }
    wGrupo(QStringLiteral("/infModal"));
}

void TCTeW::GerarRodo()
{
    const TRodo &r = FCTe->infCTeNorm.rodo;
    wGrupo(QStringLiteral("rodo"), "#01");
    // The word ISENTO is a legal value and has to be spared from OnlyNumber, which would reduce it
    // to nothing. Surrounding blanks are ignored but the case counts: " ISENTO " is kept as
    // ISENTO, "isento" is not recognised. Anything else is cut down to its digits, so "12.345-678"
    // becomes 12345678.
    const QString rntrc = r.RNTRC.trimmed() == QLatin1String("ISENTO") ? QStringLiteral("ISENTO") : OnlyNumber(r.RNTRC);
    wStr("#02", "RNTRC", 6, 8, 1, rntrc, "Registro Nacional de Transportadores Rodoviários de Carga");
    // These three fields exist in the road block of layout 2.00. From 3.00 on the block goes
    // straight from RNTRC to the collection orders.
    if (V200()) {
        wData("#03", "dPrev", 1, r.dPrev, "Data prevista de entrega");
        wStr("#04", "lota", 1, 1, 1, TpLotacaoToStr(r.lota), "Indicador de lotação");
        wStr("#05", "CIOT", 12, 12, 0, r.CIOT, "Código Identificador da Operação de Transporte");
    }
    for (const TOccCollectionItem *o : r.occ) {
        wGrupo(QStringLiteral("occ"), "#03");
        wStr("#04", "serie", 1, 3, 0, o->serie, "Série da OCC");
        wInt("#05", "nOcc", 1, 6, 1, o->nOcc, "Número da Ordem de coleta");
        wData("#06", "dEmi", 1, o->dEmi, "Data de emissão da ordem de coleta");
        wGrupo(QStringLiteral("emiOcc"), "#07");
        FGerador->wCampoCNPJ(QStringLiteral("#08"), o->emiOcc.CNPJ, 1058, true);
        wStr("#09", "cInt", 1, 10, 0, o->emiOcc.cInt, "Código interno de uso da transportadora");
        wNum("#10", "IE", 2, 14, 1, o->emiOcc.IE, "Inscrição Estadual");
        wStr("#11", "UF", 2, 2, 1, o->emiOcc.UF, "Sigla da UF");
        wNum("#12", "fone", 6, 14, 0, o->emiOcc.fone, "Telefone");
        wGrupo(QStringLiteral("/emiOcc"));
        wGrupo(QStringLiteral("/occ"));
    }
    wOcorrencias("#03", "occ", "Ordens de Coleta associados", r.occ.Count(), 10);
    // The toll, vehicle, seal and driver data must follow the collection orders and still lie
    // inside rodo, so the call stands between the occ loop and the closing tag.
    if (V200())
        GerarRodoVeiculos();
    wGrupo(QStringLiteral("/rodo"));
}

// What a road CT-e of layout 2.00 adds after the collection orders: toll vouchers, seals and, for a
// full load, the vehicles and drivers.
void TCTeW::GerarRodoVeiculos()
{
    const TRodo &r = FCTe->infCTeNorm.rodo;
    for (const TValePedCollectionItem *v : r.valePed) {
        wGrupo(QStringLiteral("valePed"), "#16");
        wStr("#17", "CNPJForn", 14, 14, 1, v->CNPJForn, "CNPJ(MF)");
        wStr("#18", "nCompra", 1, 20, 1, v->nCompra, "Número do Comprovante de Compra");
        wStr("#19", "CNPJPg", 14, 14, 0, v->CNPJPg, "CNPJ(MF)");
        wDec(tcDe2, "#20", "vValePed", 1, 15, 1, v->vValePed, "Valor do Vale-Pedagio");
        wGrupo(QStringLiteral("/valePed"));
    }
    wOcorrencias("#16", "valePed", "Valor do Vale-Pedagio", r.valePed.Count(), 990);
    // The flag is kept because it is needed twice: vehicles and drivers depend on a full load, but
    // the seals, which do not, have to appear between them. Vehicles or drivers filled in for a
    // load that is not marked ltSim are left out without an alert.
    const bool lotacao = r.lota == ltSim;
    if (lotacao) {
        for (const TVeicCollectionItem *v : r.veic) {
            wGrupo(QStringLiteral("veic"), "#21");
            wStr("#22", "cInt", 1, 10, 0, v->cInt, "Código interno do Veículo");
            wStr("#23", "RENAVAM", 9, 11, 1, v->RENAVAM, "RENAVAM");
            wStr("#24", "placa", 1, 7, 1, v->placa, "Placa do Veículo");
            wInt("#25", "tara", 1, 6, 1, v->tara, "Tara em KG");
            wInt("#26", "capKG", 1, 6, 1, v->capKG, "Capacidade em KG");
            wInt("#27", "capM3", 1, 3, 1, v->capM3, "Capacidade em M3");
            wStr("#28", "tpProp", 1, 1, 1, TpPropriedadeToStr(v->tpProp), "Tipo de Proprietário");
            wStr("#29", "tpVeic", 1, 1, 1, TpVeiculoToStr(v->tpVeic), "Tipo de Veículo");
            wStr("#30", "tpRod", 2, 2, 1, TpRodadoToStr(v->tpRod), "Tipo de Rodado");
            wStr("#31", "tpCar", 2, 2, 1, TpCarroceriaToStr(v->tpCar), "Tipo de Carroceria");
            wStr("#32", "UF", 2, 2, 1, v->UF, "Código do UF (Unidade da Federação)");
            if (!ValidarUF(v->UF))
                wInvalido("#32", "UF", "Sigla da UF");
            const TProp &p = v->Prop;
            // Document number, RNTRC or name: one of them is enough to open the owner group, and
            // then its mandatory fields are all passed on, so a half-filled owner shows up in the
            // checks. Only a state, a registration or an owner type in the model does not open it.
            if (!semTexto(p.CNPJCPF) || !semTexto(p.RNTRC) || !semTexto(p.xNome)) {
                wGrupo(QStringLiteral("prop"), "#33");
                FGerador->wCampoCNPJCPF(QStringLiteral("#34"), QStringLiteral("#35"), p.CNPJCPF);
                const QString rntrc =
                    p.RNTRC.trimmed() == QLatin1String("ISENTO") ? QStringLiteral("ISENTO") : OnlyNumber(p.RNTRC);
                wStr("#36", "RNTRC", 6, 8, 1, rntrc, "Registro Nacional de Transportadores Rodoviários de Carga");
                wStr("#37", "xNome", 2, 60, 1, p.xNome, "Razão Social ou Nome");
                if (!semTexto(p.IE)) {
                    GerarIE("#38", p.IE);
                    // The registration is checked against its state when the option
                    // ValidarInscricoes is on. ISENTO is excluded beforehand, as it is a word
                    // standing for no registration and not a number with check digits.
                    if (FOpcoes.ValidarInscricoes && p.IE.trimmed() != QLatin1String("ISENTO") && !ValidarIE(p.IE, p.UF))
                        wInvalido("#38", "IE", "Inscrição Estadual");
                }
                wStr("#39", "UF", 2, 2, 1, p.UF, "Código do UF (Unidade da Federação)");
                if (!ValidarUF(p.UF))
                    wInvalido("#39", "UF", "Sigla da UF");
                wStr("#40", "tpProp", 1, 1, 1, TpPropToStr(p.tpProp), "Tipo de Proprietário");
                wGrupo(QStringLiteral("/prop"));
            }
            wGrupo(QStringLiteral("/veic"));
        }
        wOcorrencias("#21", "veic", "Veiculos", r.veic.Count(), 4);
    }
    for (const TLacreCollectionItem *l : r.lacRodo) {
        wGrupo(QStringLiteral("lacRodo"), "#41");
        wStr("#42", "nLacre", 1, 20, 1, l->nLacre, "Número dos Lacres");
        wGrupo(QStringLiteral("/lacRodo"));
    }
    wOcorrencias("#41", "lacRodo", "Grupo de lacres", r.lacRodo.Count(), 990);
    if (lotacao) {
        for (const TMotoCollectionItem *m : r.moto) {
            wGrupo(QStringLiteral("moto"), "#43");
            wStr("#44", "xNome", 2, 60, 1, m->xNome, "Razão Social ou Nome");
            wStr("#45", "CPF", 11, 11, 1, m->CPF, "CPF");
            wGrupo(QStringLiteral("/moto"));
        }
        wOcorrencias("#43", "moto", "Informações do(s) Motorista(s)", r.moto.Count(), 990);
    }
}

void TCTeW::GerarRodoOS()
{
    const TRodoOS &r = FCTe->infCTeNorm.rodoOS;
    wGrupo(QStringLiteral("rodoOS"), "#01");
    // One of the two authorisations has to be present. TAF wins when both are filled, and when
    // neither is, the missing one is treated as NroRegEstadual, because that branch passes its
    // field as required. The owner below follows the same rule with its own values.
    if (!semTexto(r.TAF))
        wNum("#02", "TAF", 12, 12, 1, r.TAF, "Termo de Autorização de Fretamento");
    else
        wNum("#03", "NroRegEstadual", 25, 25, 1, r.NroRegEstadual, "Número do Registro Estadual");
    const TVeicOS &v = r.veic;
    // The plate decides on the whole vehicle group. A RENAVAM or an owner given without a plate is
    // not written, and no alert is raised for it.
    if (!semTexto(v.placa)) {
        wGrupo(QStringLiteral("veic"), "#04");
        wStr("#05", "placa", 7, 7, 1, v.placa, "Placa do veículo");
        wStr("#06", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM do veículo");
        const TPropOS &p = v.prop;
        if (!semTexto(p.CNPJCPF) || !semTexto(p.xNome)) {
            wGrupo(QStringLiteral("prop"), "#07");
            FGerador->wCampoCNPJCPF(QStringLiteral("#08"), QStringLiteral("#09"), p.CNPJCPF);
            if (!semTexto(p.TAF))
                wNum("#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento");
            else
                wNum("#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual, "Número do Registro Estadual");
            wStr("#12", "xNome", 2, 60, 1, p.xNome, "Razão Social ou Nome do proprietário");
            // The owner's state accompanies the registration and is dropped when there is none.
            // This is unlike the owner in GerarRodoVeiculos, whose state is written either way.
            if (!semTexto(p.IE)) {
                GerarIE("#13", p.IE);
                wStr("#14", "UF", 2, 2, 1, p.UF, "Sigla da UF");
            }
            wStr("#15", "tpProp", 1, 1, 1, TpPropToStr(p.tpProp), "Tipo do Proprietário");
            wGrupo(QStringLiteral("/prop"));
        }
        wStr("#16", "UF", 2, 2, 0, v.UF, "Sigla da UF de licenciamento do veículo");
        wGrupo(QStringLiteral("/veic"));
    }
    const TinfFretamento &f = r.infFretamento;
    // Charter data need both the passenger service and a charter type other than tfNenhum. A type
    // left over from another service is ignored, so changing tpServ is enough to make the group
    // disappear.
    if (FCTe->ide.tpServ == tsTranspPessoas && f.tpFretamento != tfNenhum) {
        wGrupo(QStringLiteral("infFretamento"), "#17");
        wStr("#18", "tpFretamento", 1, 1, 1, TpFretamentoToStr(f.tpFretamento), "Tipo Fretamento");
        // The time of the trip goes with an occasional charter, where it is required. For a
        // continuous one, a dhViagem present in the model is not written.
        if (f.tpFretamento == tfEventual)
            wDataHora("#19", "dhViagem", 1, f.dhViagem, "Data e hora da viagem");
        wGrupo(QStringLiteral("/infFretamento"));
    }
    wGrupo(QStringLiteral("/rodoOS"));
}

void TCTeW::GerarVeicNovos()
{
    const auto &l = FCTe->infCTeNorm.veicNovos;
    // Unlike the vehicles of the road block, these are the cargo itself. They follow infModal as
    // direct children of infCTeNorm, and an empty list leaves no trace in the text.
    for (const TVeicNovosCollectionItem *v : l) {
        wGrupo(QStringLiteral("veicNovos"), "#360");
        wStr("#361", "chassi", 17, 17, 1, v->chassi, "Chassi do veículo");
        wStr("#362", "cCor", 1, 4, 1, v->cCor, "Cor do veículo");
        wStr("#363", "xCor", 1, 40, 1, v->xCor, "Descrição da cor");
        wStr("#364", "cMod", 1, 6, 1, v->cMod, "Código Marca Modelo");
        wDec(tcDe2, "#365", "vUnit", 1, 15, 1, v->vUnit, "Valor Unitário do Veículo");
        wDec(tcDe2, "#366", "vFrete", 1, 15, 1, v->vFrete, "Frete Unitário");
        wGrupo(QStringLiteral("/veicNovos"));
    }
    wOcorrencias("#360", "veicNovos", "informações dos veículos transportados", l.Count(), 990);
}

void TCTeW::GerarCobr()
{
    const TCobr &c = FCTe->infCTeNorm.cobr;
    const Currency zero;
    // The invoice exists if it has a number or a positive amount. It is computed apart from the
    // instalments because cobr can hold either without the other: no number, zero amounts and two
    // dup items give a cobr with two dup and no fat.
    const bool temFat = !semTexto(c.fat.nFat) || c.fat.vOrig > zero || c.fat.vDesc > zero || c.fat.vLiq > zero;
    if (!temFat && c.dup.IsEmpty())
        return;
    wGrupo(QStringLiteral("cobr"), "#370");
    if (temFat) {
        wGrupo(QStringLiteral("fat"), "#371");
        wStr("#372", "nFat", 1, 60, 0, c.fat.nFat, "Número da fatura");
        wDec(tcDe2, "#373", "vOrig", 1, 15, 0, c.fat.vOrig, "Valor original da fatura");
        wDec(tcDe2, "#374", "vDesc", 1, 15, 0, c.fat.vDesc, "Valor do desconto da fatura");
        wDec(tcDe2, "#375", "vLiq", 1, 15, 0, c.fat.vLiq, "Valor líquido da fatura");
        wGrupo(QStringLiteral("/fat"));
    }
    for (const TDupCollectionItem *d : c.dup) {
        wGrupo(QStringLiteral("dup"), "#376");
        wStr("#377", "nDup", 1, 60, 0, d->nDup, "Número da duplicata");
        wData("#378", "dVenc", 0, d->dVenc, "Data de vencimento da duplicata");
        wDec(tcDe2, "#379", "vDup", 1, 15, 0, d->vDup, "Valor da duplicata");
        wGrupo(QStringLiteral("/dup"));
    }
    wGrupo(QStringLiteral("/cobr"));
}

void TCTeW::GerarInfCteSub()
{
    const TInfCteSub &s = FCTe->infCTeNorm.infCteSub;
    wGrupo(QStringLiteral("infCteSub"), "#380");
    wStr("#381", "chCte", 44, 44, 1, OnlyNumber(s.chCte), "Chave de acesso do CT-e a ser substituído (original)");
    // In 4.00 the substitution is told by the key of the replaced CT-e, plus the taker change
    // indicator further down. Any tomaICMS or refCteAnu data in the model are then ignored.
    if (!V400()) {
        // before 4.00 the substitute says how the taker stands: the document it issued, or the voiding CT-e
        const QString anulacao = OnlyNumber(V200() ? s.tomaNaoICMS.refCteAnu : s.refCteAnu);
        // A voiding key takes precedence over whatever the taker's own document fields hold.
        // Without one, the taker is assumed to have issued a document, and the tomaICMS group is
        // written even if none of its references is filled.
        if (anulacao.isEmpty()) {
            const TTomaICMS &t = s.tomaICMS;
            wGrupo(QStringLiteral("tomaICMS"), "#396");
            // The references are tried in a fixed order: NF-e key, then paper invoice, recognised
            // by its issuer's document number, then CT-e key. The last one is the fallback and is
            // passed as required, so with nothing filled in, the gap shows up as a missing refCte.
            if (!semTexto(t.refNFe)) {
                const QString ch = OnlyNumber(t.refNFe);
                wStr("#397", "refNFe", 44, 44, 1, ch, "Chave do DFe");
                if (!ch.isEmpty() && !ValidarChave(ch))
                    wInvalido("#397", "refNFe", "Chave de acesso das NF-e referenciadas");
            } else if (!semTexto(t.refNF.CNPJCPF)) {
                const TRefNF &r = t.refNF;
                wGrupo(QStringLiteral("refNF"), "#398");
                FGerador->wCampoCNPJCPF(QStringLiteral("#399"), QStringLiteral("#400"), r.CNPJCPF);
                wStr("#401", "mod", 2, 2, 1, r.modelo, "Modelo");
                wInt("#402", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
                wInt("#403", "subserie", 1, 3, 0, r.subserie, "Série do Documento Fiscal");
                wInt("#404", "nro", 1, 6, 1, r.nro, "Número do Documento Fiscal");
                wDec(tcDe2, "#405", "valor", 1, 15, 1, r.valor, "Valor do documento");
                wData("#406", "dEmi", 1, r.dEmi, "Data de emissão");
                wGrupo(QStringLiteral("/refNF"));
            } else {
                const QString ch = OnlyNumber(t.refCte);
                wStr("#407", "refCte", 44, 44, 1, ch, "Chave do CTe");
                if (!ch.isEmpty() && !ValidarChave(ch))
                    wInvalido("#407", "refCte", "Chave do CTe");
            }
            wGrupo(QStringLiteral("/tomaICMS"));
        } else {
            // The same key sits at different depths: wrapped in tomaNaoICMS in layout 2.00,
            // directly under infCteSub in 3.00. The field id used for alerts follows the layout,
            // hence the variable.
            const char *id = V200() ? "#409" : "#372";
            if (V200())
                wGrupo(QStringLiteral("tomaNaoICMS"), "#408");
            wStr(id, "refCteAnu", 44, 44, 1, anulacao, "Chave do CTe");
            // No test for an empty key is needed on this path, since the branch was chosen because
            // the key has digits.
            if (!ValidarChave(anulacao))
                wInvalido(id, "refCteAnu", "Chave do CTe");
            if (V200())
                wGrupo(QStringLiteral("/tomaNaoICMS"));
        }
    }
    // The indicator is written when the answer is yes and left out otherwise; a plain no does not
    // appear as a value. The condition has already fixed the value, so the constant is used. This
    // applies to 3.00 and 4.00 alike, outside the CT-e OS.
    if (!V200() && Modelo() != 67 && s.indAlteraToma == tiSim)
        wStr("#382", "indAlteraToma", 1, 1, 1, TIndicadorToStr(tiSim), "Indicador de CT-e Alteração de Tomador");
    wGrupo(QStringLiteral("/infCteSub"));
}

void TCTeW::GerarInfGlobalizado()
{
    const TinfGlobalizado &g = FCTe->infCTeNorm.infGlobalizado;
    // The note alone decides on the group. A text that is shorter than the 15 characters asked for
    // below still opens it, so the length problem is left to the field check and not hidden by
    // dropping the group.
    if (Modelo() != 57 || semTexto(g.xObs))
        return;
    wGrupo(QStringLiteral("infGlobalizado"), "#385");
    wStr("#386", "xObs", 15, 256, 1, g.xObs, "Preencher com informações adicionais, legislação do regime especial, etc");
    wGrupo(QStringLiteral("/infGlobalizado"));
}

void TCTeW::GerarInfServVinc()
{
    const auto &l = FCTe->infCTeNorm.infServVinc.infCTeMultimodal;
    if (Modelo() != 57 || l.IsEmpty())
        return;
    wGrupo(QStringLiteral("infServVinc"), "#387");
    for (const TinfCTeMultimodalCollectionItem *m : l) {
        wGrupo(QStringLiteral("infCTeMultimodal"), "#388");
        wStr("#389", "chCTeMultimodal", 44, 44, 1, OnlyNumber(m->chCTeMultimodal), "Chave de acesso do CT-e Multimodal");
        wGrupo(QStringLiteral("/infCTeMultimodal"));
    }
    wOcorrencias("#388", "infCTeMultimodal", "Informações do CT-e multimodal vinculado", l.Count(), 999);
    wGrupo(QStringLiteral("/infServVinc"));
}

void TCTeW::GerarInfServico()
{
    const TinfServico &s = FCTe->infCTeNorm.infServico;
    wGrupo(QStringLiteral("infServico"), "#390");
    wStr("#391", "xDescServ", 1, 30, 1, s.xDescServ, "Descrição do Serviço prestado");
    // The quantity is optional and zero stands for not given, so infQ appears for amounts above
    // zero. The description before it is required whatever the quantity is.
    if (s.qCarga > Decimal()) {
        wGrupo(QStringLiteral("infQ"), "#392");
        wQtd(tcDe4, "#393", "qCarga", 1, 15, 1, s.qCarga, "Quantidade");
        wGrupo(QStringLiteral("/infQ"));
    }
    wGrupo(QStringLiteral("/infServico"));
}

void TCTeW::GerarInfDocRef()
{
    const auto &l = FCTe->infCTeNorm.infDocRef;
    for (const TinfDocRefCollectionItem *d : l) {
        wGrupo(QStringLiteral("infDocRef"), "#394");
        // A BP-e key identifies the referenced document by itself. When it is present, number,
        // series, date and value of the same item are not written even if the model has them.
        if (!semTexto(d->chBPe)) {
            wStr("#399", "chBPe", 44, 44, 1, OnlyNumber(d->chBPe), "Chave de acesso do BP-e");
        } else {
            wStr("#395", "nDoc", 1, 20, 1, d->nDoc, "Número do documento");
            wStr("#396", "serie", 1, 3, 0, d->serie, "Série do documento");
            wStr("#397", "subserie", 1, 3, 0, d->subserie, "Subsérie do documento");
            wData("#398", "dEmi", 1, d->dEmi, "Data de emissão");
            wDec(tcDe2, "#398", "vDoc", 1, 15, 0, d->vDoc, "Valor Transportado");
        }
        wGrupo(QStringLiteral("/infDocRef"));
    }
    wOcorrencias("#394", "infDocRef", "Informações dos documentos referenciados", l.Count(), 990);
}

void TCTeW::GerarInfGTVe()
{
    const auto &l = FCTe->infCTeNorm.infGTVe;
    for (const TinfGTVeCollectionItem *g : l) {
        wGrupo(QStringLiteral("infGTVe"), "#401");
        wStr("#402", "chCTe", 44, 44, 1, OnlyNumber(g->chCTe), "Chave de acesso da GTV-e");
        // A GTV-e reference without components is reported but still written with its key, so the
        // alert can be matched to the element it concerns.
        if (g->Comp.IsEmpty())
            wFalta("#403", "Comp", "Componentes do Valor da GTVe");
        for (const TinfGTVeCompCollectionItem *c : g->Comp) {
            wGrupo(QStringLiteral("Comp"), "#403");
            wStr("#404", "tpComp", 1, 1, 1, tpCompToStr(c->tpComp), "Tipo do Componente");
            wDec(tcDe2, "#405", "vComp", 1, 15, 1, c->vComp, "Valor do componente");
            wStr("#406", "xComp", 0, 15, 0, c->xComp, "Nome do componente");
            wGrupo(QStringLiteral("/Comp"));
        }
        wGrupo(QStringLiteral("/infGTVe"));
    }
    wOcorrencias("#401", "infGTVe", "Informações das GTV-e relacionadas", l.Count(), 999);
}

void TCTeW::GerarInfCteComp()
{
    if (FCTe->ide.tpCTe != tcComplemento)
        return;
    // The two branches read different parts of the model: infCteComp with its one key before 4.00,
    // the list infCteComp10 in 4.00. A key placed in infCteComp for a 4.00 document is not picked
    // up, and the empty list then raises the alert about the missing group.
    if (!V400()) {
        // before 4.00 a complement names one CT-e, under chave in 2.00
        const QString chave = OnlyNumber(FCTe->infCteComp.chave);
        const char *tag = V200() ? "chave" : "chCTe";
        wGrupo(QStringLiteral("infCteComp"), "#410");
        wStr("#411", tag, 44, 44, 1, chave, "Chave do CT-e complementado");
        if (!chave.isEmpty() && !ValidarChave(chave))
            wInvalido("#411", tag, "Chave do CTe");
        wGrupo(QStringLiteral("/infCteComp"));
        return;
    }
    const auto &l = FCTe->infCteComp10;
    if (l.IsEmpty())
        wFalta("#410", "infCteComp", "Detalhamento do CT-e complementado");
    for (const TInfCteCompCollectionItem *c : l) {
        // The group is repeated for each complemented CT-e, with one key in each, and not opened
        // once around all keys.
        wGrupo(QStringLiteral("infCteComp"), "#410");
        wStr("#411", "chCTe", 44, 44, 1, OnlyNumber(c->chCTe), "Chave do CT-e complementado");
        wGrupo(QStringLiteral("/infCteComp"));
    }
    wOcorrencias("#410", "infCteComp", "Detalhamento do CT-e complementado", l.Count(), 10);
}

// The CT-e a voiding CT-e voids (layouts 2.00 and 3.00).
void TCTeW::GerarInfCteAnu()
{
    if (FCTe->ide.tpCTe != tcAnulacao)
        return;
    const TInfCteAnu &a = FCTe->infCteAnu;
    wGrupo(QStringLiteral("infCteAnu"), "#412");
    const QString chave = OnlyNumber(a.chCTe);
    // The tag is chCte here and in infCteSub, but chCTe in infCteComp and infGTVe. XML names are
    // case-sensitive, so these spellings must not be unified.
    wStr("#413", "chCte", 44, 44, 1, chave, "Chave do CTe");
    if (!chave.isEmpty() && !ValidarChave(chave))
        wInvalido("#413", "chCte", "Chave do CTe");
    wData("#414", "dEmi", 1, a.dEmi, "Data de emissão");
    wGrupo(QStringLiteral("/infCteAnu"));
}

// The dangerous goods: the layout-2.00 form under infCTeNorm, the later one inside the air block.
void TCTeW::GerarPeri()
{
    const auto &l = FCTe->infCTeNorm.peri;
    for (const TPeriCollectionItem *p : l) {
        // The older form describes the goods in free text, with product quantity, name and risk
        // class side by side. The later one moves the quantity into a subgroup and needs it as a
        // number. The continue keeps an item from being written in both forms.
        if (V200()) {
            wGrupo(QStringLiteral("peri"), "#369");
            wStr("#370", "nONU", 1, 4, 1, p->nONU, "Número ONU/UN");
            wStr("#371", "xNomeAE", 1, 150, 1, p->xNomeAE, "Nome apropriado para embarque do produto");
            wStr("#372", "xClaRisco", 1, 40, 1, p->xClaRisco, "Classe e Risco secundário");
            wStr("#373", "grEmb", 1, 6, 0, p->grEmb, "Grupo de Embalagem");
            wStr("#374", "qTotProd", 1, 20, 1, p->qTotProd, "Quantidade total por produto");
            wStr("#375", "qVolTipo", 1, 60, 0, p->qVolTipo, "Quantidade e tipo de volumes");
            wStr("#375", "pontoFulgor", 1, 6, 0, p->pontoFulgor, "Ponto de Fulgor");
            wGrupo(QStringLiteral("/peri"));
            continue;
        }
        wGrupo(QStringLiteral("peri"), "#12");
        wStr("#13", "nONU", 2, 4, 1, p->nONU, "Número ONU/UN");
        wStr("#14", "qTotEmb", 1, 20, 1, p->qTotEmb, "Quantidade total de volumes contendo artigos perigosos");
        wGrupo(QStringLiteral("infTotAP"), "#15");
        bool ok = false;
        // The model holds the quantity as text because layout 2.00 writes it as such. For the
        // numeric field a decimal comma is turned into a point first, so "12,5" is read as 12.5.
        QString q = p->qTotProd.trimmed();
        q.replace(QLatin1Char(','), QLatin1Char('.'));
        const Decimal qtd = Decimal::fromString(q, &ok);
        // A quantity that cannot be read is reported, and the writing goes on with the value the
        // conversion returned, so the infTotAP group stays complete.
        if (!ok)
            wInvalido("#16", "qTotProd", "Quantidade total de artigos perigosos");
        wQtd(tcDe4, "#16", "qTotProd", 1, 15, 1, qtd, "Quantidade total de artigos perigosos");
        wStr("#17", "uniAP", 1, 1, 1, UniMedToStr(p->uniAP), "Unidade de medida");
        wGrupo(QStringLiteral("/infTotAP"));
        wGrupo(QStringLiteral("/peri"));
    }
    wOcorrencias(V200() ? "#369" : "#12", "peri",
                 "Preenchido quando for transporte de produtos classificados pela ONU como perigosos", l.Count(), 990);
}

// ---------------------------------------------------------------------------------------------------
// Closing groups

void TCTeW::GerarautXML()
{
    // The list is taken by non-const reference because repeated entries are removed from the model
    // itself, not just skipped in the text. After writing, the caller's autXML no longer contains
    // them.
    auto &l = FCTe->autXML;
    // a party of the document gets the XML anyway: the layout refuses it repeated here
    const QString participantes[] = {FCTe->rem.CNPJCPF.trimmed(), FCTe->dest.CNPJCPF.trimmed(), FCTe->exped.CNPJCPF.trimmed(),
                              FCTe->receb.CNPJCPF.trimmed(), FCTe->toma.CNPJCPF.trimmed()};
    // The loop runs from the end because a deletion shifts the later items down. Removing index 1
    // of 3 moves the last item to index 1, which has already been examined; going upwards, that
    // item would be missed.
    for (int i = l.Count() - 1; i >= 0; --i) {
        const QString doc = l[i]->CNPJCPF.trimmed();
        for (const QString &p : participantes) {
            // Both sides are compared as trimmed text, not as digits. The test for an empty number
            // matters because parties that are not filled in are empty too: without it a blank
            // entry would match them and vanish, instead of reaching the field check below.
            if (!doc.isEmpty() && doc == p) {
                l.Delete(i);
                // The search must stop after a deletion. The same number may belong to two
                // parties, for instance when the sender is also the taker, and a second match
                // would delete whatever item had moved to this index.
                break;
            }
        }
    }
    for (const TautXMLCollectionItem *a : l) {
        wGrupo(QStringLiteral("autXML"), "#415");
        FGerador->wCampoCNPJCPF(QStringLiteral("#416"), QStringLiteral("#417"), a->CNPJCPF);
        wGrupo(QStringLiteral("/autXML"));
    }
    // The limit is applied after the repeated parties are gone, so eleven entries of which one is
    // the sender count as ten.
    wOcorrencias("#415", "autXML", "Autorizados para download do XML do DF-e", l.Count(), 10);
}

void TCTeW::GerarinfRespTec()
{
    const TinfRespTec &r = FCTe->infRespTec;
    if (semTexto(r.CNPJ))
        return;
    wGrupo(QStringLiteral("infRespTec"), "#420");
    FGerador->wCampoCNPJ(QStringLiteral("#421"), r.CNPJ, 1058, true);
    wStr("#422", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
    wStr("#423", "email", 6, 60, 1, r.email, "Email da pessoa jurídica a ser contatada");
    wNum("#424", "fone", 7, 12, 1, r.fone, "Telefone da pessoa jurídica a ser contatada");
    // An id and a secret set on the writer take precedence over the pair in the model. The hash
    // covers FChaveCTe, so the key of this document must have been computed before this method
    // runs; a key left from an earlier document would give a hash that does not belong to this
    // one.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        // The id is padded to the three digits the field takes: 7 becomes "007".
        wStr("#425", "idCSRT", 3, 3, 1, QString::number(IdCSRT).rightJustified(3, QLatin1Char('0')),
             "Identificador do código de segurança do responsável técnico");
        wStr("#426", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChaveCTe),
             "Hash do token do código de segurança do responsável técnico");
    } else if (r.idCSRT != 0 && !semTexto(r.hashCSRT)) {
        // a document read and written again keeps the hash it was issued with
        wStr("#425", "idCSRT", 3, 3, 1, QString::number(r.idCSRT).rightJustified(3, QLatin1Char('0')),
             "Identificador do código de segurança do responsável técnico");
        // This hash is copied unchanged, since without the secret it cannot be computed again. It
        // remains valid as long as the document keeps the key it was issued with.
        wStr("#426", "hashCSRT", 28, 28, 1, r.hashCSRT, "Hash do token do código de segurança do responsável técnico");
    }
    wGrupo(QStringLiteral("/infRespTec"));
}

// ---------------------------------------------------------------------------------------------------
// GTV-e detail

void TCTeW::GerardetGTV()
{
    const TdetGTV &d = FCTe->detGTV;
    wGrupo(QStringLiteral("detGTV"), "#430");
    // The group is written in any case, and an empty list is reported as a missing element. The
    // vehicles further down are handled alike, so a GTV-e without either gets an alert for each
    // and still a complete text.
    if (d.infEspecie.IsEmpty())
        wFalta("#431", "infEspecie", "Informações das especies transportadas");
    for (const TinfEspecieCollectionItem *e : d.infEspecie) {
        wGrupo(QStringLiteral("infEspecie"), "#431");
        wStr("#432", "tpEspecie", 1, 1, 1, TEspecieToStr(e->tpEspecie), "Tipo da Espécie");
        wDec(tcDe2, "#433", "vEspecie", 1, 15, 1, e->vEspecie, "Valor Transportada em Espécie indicada");
        wStr("#434", "tpNumerario", 1, 1, 1, tpNumerarioToStr(e->tpNumerario), "Numerário transportado");
        wStr("#435", "xMoedaEstr", 2, 60, 0, e->xMoedaEstr, "Nome da Moeda");
        wGrupo(QStringLiteral("/infEspecie"));
    }
    wOcorrencias("#431", "infEspecie", "Informações das especies transportadas", d.infEspecie.Count(), 999);
    // The number of volumes stands between the two lists and belongs to the whole shipment, not to
    // one of the kinds listed before it.
    wQtd(tcDe4, "#436", "qCarga", 1, 15, 1, d.qCarga, "Quantidade de volumes/malotes");
    if (d.infVeiculo.IsEmpty())
        wFalta("#437", "infVeiculo", "Informações do Veículo");
    for (const TinfVeiculoCollectionItem *v : d.infVeiculo) {
        wGrupo(QStringLiteral("infVeiculo"), "#437");
        wStr("#438", "placa", 7, 7, 1, v->placa, "Placa do veículo");
        wStr("#439", "UF", 2, 2, 0, v->UF, "UF em que veículo está licenciado");
        // The carrier registration is reduced as in the road block: ISENTO is kept as a word,
        // other values lose their punctuation. Here the field is optional, so a vehicle without it
        // is acceptable.
        const QString rntrc = v->RNTRC.trimmed() == QLatin1String("ISENTO") ? QStringLiteral("ISENTO") : OnlyNumber(v->RNTRC);
        wStr("#440", "RNTRC", 6, 8, 0, rntrc, "RNTRC do transportador");
        wGrupo(QStringLiteral("/infVeiculo"));
    }
    wOcorrencias("#437", "infVeiculo", "Informações do Veículo", d.infVeiculo.Count(), 999);
    wGrupo(QStringLiteral("/detGTV"));
}

} // namespace cte
