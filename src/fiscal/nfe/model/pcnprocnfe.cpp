/*
 * Gives each protocol object a generator of its own and copies the values field by field, so a
 * field added to the class must be added to Assign too.
 */
#include "fiscal/nfe/model/pcnprocnfe.h"

TProcNFe::TProcNFe() : FGerador(std::make_unique<TGerador>()) {}

TProcNFe::~TProcNFe() = default;

void TProcNFe::Assign(const TProcNFe &o)
{
    PathNFe = o.PathNFe;
    PathRetConsReciNFe = o.PathRetConsReciNFe;
    PathRetConsSitNFe = o.PathRetConsSitNFe;
    tpAmb = o.tpAmb;
    verAplic = o.verAplic;
    chNFe = o.chNFe;
    dhRecbto = o.dhRecbto;
    nProt = o.nProt;
    digVal = o.digVal;
    cStat = o.cStat;
    xMotivo = o.xMotivo;
    Versao = o.Versao;
    cMsg = o.cMsg;
    xMsg = o.xMsg;
    XML_NFe = o.XML_NFe;
    XML_prot = o.XML_prot;
}
