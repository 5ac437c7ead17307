/*
 * Supplies the parts of the NF-e model that need code: default values, deep copying and a few
 * texts. TNFe::Assign walks the document group by group and hands each one to that group's own
 * Assign, most of which come from the macro list. The version set to zero in the constructor ties
 * in with VersaoStr, which treats a version that is not positive as unset.
 */
#include "fiscal/nfe/model/pcnnfe.h"

// Returns the whole attribute with its quotes, ready to place in a tag: 4 gives versao="4.00", and
// 0 gives versao="2.00". The number is formatted with a point as decimal separator whatever the
// system locale.
QString TInfNFe::VersaoStr() const
{
    const QString v = FVersao > 0 ? QString::number(FVersao, 'f', 2) : QStringLiteral("2.00");
    return QStringLiteral("versao=\"") + v + QLatin1Char('"');
}

QString TveicProd::CombDescricao() const
{
    // Position matters: code n is read from index n - 1, so the entries must stay in code order
    // and their count must match the upper bound tested below.
    static const char *const kDescricoes[] = {
        "01 - ALCOOL", "02 - GASOLINA", "03 - DIESEL", "04 - GASOGENIO", "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA", "07 - ELETRICO/FONTE EXTERNA", "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL", "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        "11 - VIDE/CAMPO/OBSERVACAO", "12 - ALCOOL/GAS NATURAL VEICULAR", "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR", "15 - GAS NATURAL VEICULAR", "16 - ALCOOL/GASOLINA",
        "17 - GASOLINA/ALCOOL/GAS NATURAL", "18 - GASOLINA/ELETRICO"};
    bool ok = false;
    // Parsing as a number makes "1", "01" and " 01 " all select the first entry.
    const int n = tpComb.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 18)
        return QString::fromLatin1(kDescricoes[n - 1]);
    // Text that is empty, not numeric or outside 1 to 18 comes back exactly as stored, so "19"
    // stays "19".
    return tpComb;
}

// TpagCollection and TNFe are not in this list because their Assign is written out by hand below.
QVR_NFE_ASSIGN_DEFINIR(TInfNFe)
QVR_NFE_ASSIGN_DEFINIR(TRefNF)
QVR_NFE_ASSIGN_DEFINIR(TRefNFP)
QVR_NFE_ASSIGN_DEFINIR(TRefECF)
QVR_NFE_ASSIGN_DEFINIR(TNFrefCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TIde)
QVR_NFE_ASSIGN_DEFINIR(TenderEmit)
QVR_NFE_ASSIGN_DEFINIR(TenderDest)
QVR_NFE_ASSIGN_DEFINIR(TEmit)
QVR_NFE_ASSIGN_DEFINIR(TAvulsa)
QVR_NFE_ASSIGN_DEFINIR(TDest)
QVR_NFE_ASSIGN_DEFINIR(TRetirada)
QVR_NFE_ASSIGN_DEFINIR(TEntrega)
QVR_NFE_ASSIGN_DEFINIR(TautXMLCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfNFeSupl)
QVR_NFE_ASSIGN_DEFINIR(TobsItem)
QVR_NFE_ASSIGN_DEFINIR(TNVECollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TAdiCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TDICollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TdetExportCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TRastroCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TveicProd)
QVR_NFE_ASSIGN_DEFINIR(TmedCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TarmaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TCIDE)
QVR_NFE_ASSIGN_DEFINIR(TICMSComb)
QVR_NFE_ASSIGN_DEFINIR(TICMSInter)
QVR_NFE_ASSIGN_DEFINIR(TICMSCons)
QVR_NFE_ASSIGN_DEFINIR(Tencerrante)
QVR_NFE_ASSIGN_DEFINIR(TorigCombCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TComb)
QVR_NFE_ASSIGN_DEFINIR(TProd)
QVR_NFE_ASSIGN_DEFINIR(TICMS)
QVR_NFE_ASSIGN_DEFINIR(TIPI)
QVR_NFE_ASSIGN_DEFINIR(TII)
QVR_NFE_ASSIGN_DEFINIR(TPIS)
QVR_NFE_ASSIGN_DEFINIR(TPISST)
QVR_NFE_ASSIGN_DEFINIR(TCOFINS)
QVR_NFE_ASSIGN_DEFINIR(TCOFINSST)
QVR_NFE_ASSIGN_DEFINIR(TISSQN)
QVR_NFE_ASSIGN_DEFINIR(TICMSUFDest)
QVR_NFE_ASSIGN_DEFINIR(TImposto)
QVR_NFE_ASSIGN_DEFINIR(TDetCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TICMSTot)
QVR_NFE_ASSIGN_DEFINIR(TISSQNtot)
QVR_NFE_ASSIGN_DEFINIR(TretTrib)
QVR_NFE_ASSIGN_DEFINIR(TTotal)
QVR_NFE_ASSIGN_DEFINIR(TTransporta)
QVR_NFE_ASSIGN_DEFINIR(TretTransp)
QVR_NFE_ASSIGN_DEFINIR(TveicTransp)
QVR_NFE_ASSIGN_DEFINIR(TreboqueCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TLacresCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TVolCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TTransp)
QVR_NFE_ASSIGN_DEFINIR(TFat)
QVR_NFE_ASSIGN_DEFINIR(TDupCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TCobr)
QVR_NFE_ASSIGN_DEFINIR(TpagCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfIntermed)
QVR_NFE_ASSIGN_DEFINIR(TobsContCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TobsFiscoCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TprocRefCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TInfAdic)
QVR_NFE_ASSIGN_DEFINIR(TExporta)
QVR_NFE_ASSIGN_DEFINIR(TCompra)
QVR_NFE_ASSIGN_DEFINIR(TForDiaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TDeducCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TCana)
QVR_NFE_ASSIGN_DEFINIR(TinfRespTec)

void TpagCollection::Assign(const TpagCollection &o)
{
    // The change amount belongs to the collection and not to an item, so the base Assign, which
    // knows only the items, cannot carry it over.
    vTroco = o.vTroco;
    // The base class qualifier is required: a bare Assign(o) would call this same method again
    // without end.
    TNFeLista<TpagCollectionItem>::Assign(o);
}

TNFe::TNFe()
{
    infNFe.SetVersao(0);
    // Country name and code are preset as a pair for issuer and recipient; for a foreign recipient
    // both must be replaced, or they will contradict each other.
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
}

TNFe::~TNFe() = default;

void TNFe::Assign(const TNFe &o)
{
    // Copying a document onto itself stops here, so no list has to be refilled from the very items
    // it is replacing.
    if (&o == this)
        return;
    // A group added to TNFe needs its own line here; without one the target silently keeps its
    // previous content for that group.
    infNFe.Assign(o.infNFe);
    Ide.Assign(o.Ide);
    Emit.Assign(o.Emit);
    Avulsa.Assign(o.Avulsa);
    Dest.Assign(o.Dest);
    Retirada.Assign(o.Retirada);
    Entrega.Assign(o.Entrega);
    autXML.Assign(o.autXML);
    Det.Assign(o.Det);
    Total.Assign(o.Total);
    Transp.Assign(o.Transp);
    Cobr.Assign(o.Cobr);
    pag.Assign(o.pag);
    infIntermed.Assign(o.infIntermed);
    InfAdic.Assign(o.InfAdic);
    exporta.Assign(o.exporta);
    compra.Assign(o.compra);
    cana.Assign(o.cana);
    infNFeSupl.Assign(o.infNFeSupl);
    // The signature and the protocol travel with the copy, but they belong to the content as it
    // was signed: changing a signed field in the copy leaves a signature that no longer matches.
    signature.Assign(o.signature);
    procNFe.Assign(o.procNFe);
    infRespTec.Assign(o.infRespTec);
}

// Only builds the text; counting the items and refusing the document is up to the caller. The
// limit fills %1 and the item number %2, so item 1000 ends the message with "recusada no item
// 1000".
QString MensagemLimiteItensNFe(int item)
{
    return QStringLiteral("A NF-e passa de %1 itens, o limite do leiaute: recusada no item %2").arg(kNFeMaxItens).arg(item);
}
