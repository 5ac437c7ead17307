#pragma once
// TCFeR (unit pcnCFeR): reads a CF-e XML into a TCFe. A text completed by the device (it carries
// nserieSAT) replaces the whole document; any other text fills what it holds and appends its items.
// Missing groups and elements are not errors; a malformed number or date raises EConvertError.

#include "fiscal/framework/leitor.h"
#include "fiscal/sat/pcncfe.h"

#include <memory>

class TCFeR {
public:
    explicit TCFeR(pcnCFe::TCFe *cfe);
    ~TCFeR();
    TLeitor &Leitor() { return *FLeitor; }
    bool LerXml();

private:
    void LerDet(int nivel);
    std::unique_ptr<TLeitor> FLeitor;
    pcnCFe::TCFe *FCFe;
};

namespace pcnCFe {
// Reading helpers shared by the readers of the coupon family.
QString LerTexto(TLeitor &l, const char *tag);
int LerInt(TLeitor &l, const char *tag);
Currency LerValor(TLeitor &l, const char *tag);
TDateTime LerData(TLeitor &l, TpcnTipoCampo tipo, const char *tag);
// A version attribute as a decimal; `atual` when absent or not a number.
Currency LerVersao(const QString &texto, const Currency &atual);
// The emitter's address group (the current group of the reader).
void LerEndereco(TLeitor &l, TenderEmit &e);
// The identification fields both coupons share, from the current group.
template <typename Ide>
void LerIdeComum(TLeitor &l, Ide &ide)
{
    ide.cUF = LerInt(l, "cUF");
    ide.cNF = LerInt(l, "cNF");
    ide.modelo = LerInt(l, "mod");
    ide.nserieSAT = LerInt(l, "nserieSAT");
    ide.nCFe = LerInt(l, "nCFe");
    ide.SetdEmi(LerData(l, tcDatCFe, "dEmi"));
    ide.SethEmi(LerData(l, tcHorCFe, "hEmi"));
    ide.cDV = LerInt(l, "cDV");
    ide.CNPJ = LerTexto(l, "CNPJ");
    ide.signAC = LerTexto(l, "signAC");
    ide.assinaturaQRCODE = LerTexto(l, "assinaturaQRCODE");
    ide.numeroCaixa = LerInt(l, "numeroCaixa");
}
// Reference URI, digest, signature value and certificate, searched in the whole text.
void LerAssinatura(const QString &xml, TSignature &sig);
// The same from a reader's whole document (its current group changes).
void LerAssinatura(TLeitor &l, TSignature &sig);
} // namespace pcnCFe
