#include "fiscal/transport/cte/model/pcteprocte.h"

TProcCTe::TProcCTe() : FGerador(std::make_unique<TGerador>()) {}

TProcCTe::~TProcCTe() = default;

void TProcCTe::Assign(const TProcCTe &o)
{
    if (&o == this)
        return;
    PathCTe = o.PathCTe;
    PathRetConsReciCTe = o.PathRetConsReciCTe;
    PathRetConsSitCTe = o.PathRetConsSitCTe;
    tpAmb = o.tpAmb;
    verAplic = o.verAplic;
    chCTe = o.chCTe;
    dhRecbto = o.dhRecbto;
    nProt = o.nProt;
    digVal = o.digVal;
    cStat = o.cStat;
    xMotivo = o.xMotivo;
    Id = o.Id;
    Versao = o.Versao;
    cMsg = o.cMsg;
    xMsg = o.xMsg;
    XML_CTe = o.XML_CTe;
    XML_prot = o.XML_prot;
    FusoHorario.Assign(o.FusoHorario);
}
