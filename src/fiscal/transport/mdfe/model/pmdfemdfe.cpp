/*
 * Defines the copying of the manifest model and the text of its version attribute. TMDFe::Assign
 * copies the root member by member, and the group classes it relies on get their copying from the
 * macro lines at the end.
 */
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

namespace mdfe {

QString TinfMDFe::VersaoStr() const
{
    const QString v = versao > 0 ? QString::number(versao, 'f', 2) : QStringLiteral("1.00");
    // The result is the whole attribute, name and quotes included but with no space before it:
    // versao 3 gives versao="3.00".
    return QStringLiteral("versao=\"") + v + QLatin1Char('"');
}

// Nothing to do here: the starting values come from the member initialisers in the header.
TMDFe::TMDFe() = default;
TMDFe::~TMDFe() = default;

void TMDFe::Assign(const TMDFe &o)
{
    // A manifest assigned to itself is left untouched.
    if (&o == this)
        return;
    // The list is kept by hand because the class's copy operator is deleted. A member added to
    // TMDFe but not here would silently keep its old value in the target.
    infMDFe = o.infMDFe;
    Ide = o.Ide;
    Emit = o.Emit;
    rodo = o.rodo;
    aereo = o.aereo;
    aquav = o.aquav;
    ferrov = o.ferrov;
    infDoc = o.infDoc;
    seg = o.seg;
    tot = o.tot;
    lacres = o.lacres;
    autXML = o.autXML;
    infAdic = o.infAdic;
    infRespTec = o.infRespTec;
    infMDFeSupl = o.infMDFeSupl;
    prodPred = o.prodPred;
    // These two are copied through their own Assign, so what their copy covers is decided in those
    // classes.
    procMDFe.Assign(o.procMDFe);
    signature.Assign(o.signature);
}

// One line for each class that carries QVR_NFE_ASSIGN in the header, directly or through
// QVR_MDFE_ITEM; a new group class needs its line too. TMDFe is absent because its Assign is
// written out above.
QVR_NFE_ASSIGN_DEFINIR(TinfMunCarregaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfPercursoCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TenderEmit)
QVR_NFE_ASSIGN_DEFINIR(TinfCIOTCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfContrato)
QVR_NFE_ASSIGN_DEFINIR(TdispCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TCompCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TInfPrazoCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfBanc)
QVR_NFE_ASSIGN_DEFINIR(Tprop)
QVR_NFE_ASSIGN_DEFINIR(TcondutorCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TlacresCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(Taereo)
QVR_NFE_ASSIGN_DEFINIR(TinfTermCarregCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfTermDescarregCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfEmbCombCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfUnidCargaVaziaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfUnidTranspVaziaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TvagCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TPeriCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfEntregaParcial)
QVR_NFE_ASSIGN_DEFINIR(TAverCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TautXMLCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfAdic)
QVR_NFE_ASSIGN_DEFINIR(TinfRespTec)
QVR_NFE_ASSIGN_DEFINIR(TinfMDFeSupl)
QVR_NFE_ASSIGN_DEFINIR(TinfLocal)
QVR_NFE_ASSIGN_DEFINIR(TinfMDFe)
QVR_NFE_ASSIGN_DEFINIR(TIde)
QVR_NFE_ASSIGN_DEFINIR(Temit)
QVR_NFE_ASSIGN_DEFINIR(TinfContratanteCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TvalePed)
QVR_NFE_ASSIGN_DEFINIR(TinfPagCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfANTT)
QVR_NFE_ASSIGN_DEFINIR(TveicTracao)
QVR_NFE_ASSIGN_DEFINIR(TveicReboqueCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(Trodo)
QVR_NFE_ASSIGN_DEFINIR(Taquav)
QVR_NFE_ASSIGN_DEFINIR(Tferrov)
QVR_NFE_ASSIGN_DEFINIR(TinfUnidCargaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfUnidTranspCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfCTeCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfCTCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfNFeCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfNFCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfMDFeTranspCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfMunDescargaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TinfDoc)
QVR_NFE_ASSIGN_DEFINIR(TSegCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(Ttot)
QVR_NFE_ASSIGN_DEFINIR(TprodPred)

} // namespace mdfe
