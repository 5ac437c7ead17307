#pragma once
// Groups that the XML and the TXT readers read field for field alike. `L` is a field reader with
// S (text), I (whole number) and K (code through a converter); tags are matched without regard to case.

#include "fiscal/nfe/model/pcnnfe.h"

namespace nfeleitura {

// The address fields of an issuer, recipient or place (without the country defaults).
template <class L>
void LerEndereco(L &r, TEnderecoNFe &e)
{
    e.xLgr = r.S("xLgr");
    e.nro = r.S("nro");
    e.xCpl = r.S("xCpl");
    e.xBairro = r.S("xBairro");
    e.cMun = r.I("cMun");
    e.xMun = r.S("xMun");
    e.UF = r.S("UF");
    e.CEP = r.I("CEP");
    e.cPais = r.I("cPais");
    e.xPais = r.S("xPais");
    e.fone = r.S("fone");
}

template <class L>
void LerVeicProd(L &r, TveicProd &v)
{
    v.tpOP = r.K(StrTotpOP, "tpOp");
    v.chassi = r.S("chassi");
    v.cCor = r.S("cCor");
    v.xCor = r.S("xCor");
    v.pot = r.S("pot");
    v.Cilin = r.S("cilin");
    v.pesoL = r.S("pesoL");
    v.pesoB = r.S("pesoB");
    v.nSerie = r.S("nSerie");
    v.tpComb = r.S("tpComb");
    v.nMotor = r.S("nMotor");
    v.CMT = r.S("CMT");
    v.dist = r.S("dist");
    v.anoMod = r.I("anoMod");
    v.anoFab = r.I("anoFab");
    v.tpPint = r.S("tpPint");
    v.tpVeic = r.I("tpVeic");
    v.espVeic = r.I("espVeic");
    v.VIN = r.S("VIN");
    v.condVeic = r.K(StrTocondVeic, "condVeic");
    v.cMod = r.S("cMod");
    v.cCorDENATRAN = r.S("cCorDENATRAN");
    v.lota = r.I("lota");
    v.tpRest = r.I("tpRest");
}

} // namespace nfeleitura
