#include "fiscal/nfe/model/pcnnfe.h"

QString TInfNFe::VersaoStr() const
{
    const QString v = FVersao > 0 ? QString::number(FVersao, 'f', 2) : QStringLiteral("2.00");
    return QStringLiteral("versao=\"") + v + QLatin1Char('"');
}

QString TveicProd::CombDescricao() const
{
    static const char *const kDescricoes[] = {
        "01 - ALCOOL", "02 - GASOLINA", "03 - DIESEL", "04 - GASOGENIO", "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA", "07 - ELETRICO/FONTE EXTERNA", "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL", "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        "11 - VIDE/CAMPO/OBSERVACAO", "12 - ALCOOL/GAS NATURAL VEICULAR", "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR", "15 - GAS NATURAL VEICULAR", "16 - ALCOOL/GASOLINA",
        "17 - GASOLINA/ALCOOL/GAS NATURAL", "18 - GASOLINA/ELETRICO"};
    bool ok = false;
    const int n = tpComb.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 18)
        return QString::fromLatin1(kDescricoes[n - 1]);
    return tpComb;
}

TNFe::TNFe()
{
    infNFe.SetVersao(0);
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
}

TNFe::~TNFe() = default;

void TNFe::Assign(const TNFe &o)
{
    if (&o == this)
        return;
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
    signature.Assign(o.signature);
    procNFe.Assign(o.procNFe);
    infRespTec.Assign(o.infRespTec);
}
