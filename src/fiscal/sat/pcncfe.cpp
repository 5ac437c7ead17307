#include "fiscal/sat/pcncfe.h"

#include "fiscal/sat/pcncfer.h"
#include "fiscal/sat/pcncfew.h"
#include "fiscal/sat/textoxml.h"

#include <QFile>

namespace pcnCFe {

void Tide::ClearSessao()
{
    cNF = 0;
    nCFe = 0;
    dh = TDateTime();
    cDV = 0;
    assinaturaQRCODE.clear();
}

bool TEntrega::Vazio() const
{
    return xLgr.isEmpty() && nro.isEmpty() && xCpl.isEmpty() && xBairro.isEmpty() && xMun.isEmpty() && UF.isEmpty();
}

void TProd::Clear() { *this = TProd(); }

// The lists' members, here rather than in the header: each unit that includes the model would
// otherwise instantiate every list's growth and clearing.
TobsFiscoDetCollectionItem *TobsFiscoDetCollection::Add() { return New(); }
TDetCollectionItem *TDetCollection::Add() { return New(); }
TMPCollectionItem *TMPCollection::Add() { return New(); }
void TMPCollection::Clear()
{
    RIDOzObjectList::Clear();
    vTroco = Currency();
}
TobsFiscoCollectionItem *TobsFiscoCollection::Add() { return New(); }
void TInfAdic::Clear()
{
    infCpl.clear();
    obsFisco.Clear();
}
TCFe *TLoteCFeCollection::Add() { return New(); }

bool TICMSTot::Vazio() const
{
    const Currency z;
    return !(vICMS > z || vProd > z || vDesc > z || vPIS > z || vCOFINS > z || vPISST > z || vCOFINSST > z ||
             vOutro > z);
}

bool TISSQNtot::Vazio() const
{
    const Currency z;
    return !(vBC > z || vISS > z || vPIS > z || vCOFINS > z || vPISST > z || vCOFINSST > z);
}

bool DeclaraUTF8(const QByteArray &xml) { return satxml::DeclaraUTF8(xml); }

TCFe::TCFe() { Clear(); }
TCFe::~TCFe() = default;

void TCFe::Clear()
{
    infCFe.Clear();
    ide.Clear();
    Emit.Clear();
    ClearSessao();
}

void TCFe::ClearSessao()
{
    FXMLOriginal.clear();
    NomeArquivo.clear();
    ide.ClearSessao();
    Dest.Clear();
    Entrega.Clear();
    Det.Clear();
    Total.Clear();
    Pagto.Clear();
    InfAdic.Clear();
    obsFisco.Clear();
    signature.Clear();
}

QByteArray TCFe::GerarXML(bool apenasTagsAplicacao)
{
    TCFeW w(this);
    w.Gerador().Opcoes().RetirarAcentos = RetirarAcentos;
    w.Gerador().Opcoes().RetirarEspacos = RetirarEspacos;
    w.Gerador().Opcoes().IdentarXML = IdentarXML;
    w.Gerador().Opcoes().TamanhoIdentacao = TamanhoIdentacao;
    w.Opcoes().AjustarTagNro = AjustarTagNro;
    w.GerarXml(apenasTagsAplicacao);
    FXMLOriginal = satxml::ComDeclaracaoUTF8(w.Gerador().ArquivoFormatoXML());
    return FXMLOriginal;
}

QByteArray TCFe::AsXMLString() { return FXMLOriginal.isEmpty() ? GerarXML(false) : FXMLOriginal; }

void TCFe::SetXMLString(const QByteArray &xml)
{
    TCFeR r(this);
    r.Leitor().SetArquivo(satxml::TextoSemDeclaracao(xml));
    r.LerXml();
    FXMLOriginal = xml;
}

bool TCFe::LoadFromFile(const QString &arquivo)
{
    SetXMLString(satxml::LerArquivo(arquivo));
    NomeArquivo = arquivo;
    return true;
}

bool TCFe::SaveToFile(const QString &arquivo)
{
    satxml::GravarArquivo(arquivo, AsXMLString());
    NomeArquivo = arquivo;
    return true;
}

} // namespace pcnCFe
