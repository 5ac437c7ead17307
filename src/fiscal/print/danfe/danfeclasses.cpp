/*
 * Builds the texts a DANFE prints and the base of its print operations. RIDOzDFeDANFeReport
 * reaches the NF-e component through INFeImpressao, picks the notes to print, and turns note
 * fields into strings steered by its option members; its basic print operations throw until a
 * subclass supplies them. RIDOzNFeDANFEClass adds the A4 texts: ManterinfAdProd extends an item's
 * description with tax and product details, and ManterInformacoesDadosAdicionais joins the
 * note-level texts, where a semicolon stands for a line break until the last step.
 * GerarChaveContingenciaNFe stands apart and uses no report state.
 */
#include "fiscal/print/danfe/danfeclasses.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"
#include "fiscal/print/danfe/formatos.h"

#include <QBuffer>

using namespace danfe;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString trimmed(const QString& s) { return VIRaUtil::TrimCtl(s); }

// Item n of the note, counted from zero, or null when n is out of range. The item-text methods
// answer that null with an empty string, so a bad index prints nothing.
const TDetCollectionItem* itemDe(const TNFe& nfe, int n)
{
    if (n < 0 || n >= nfe.Det.Count()) return nullptr;
    return nfe.Det.Items(n);
}

// Percentages are computed in Decimal, so amounts are converted before they are multiplied and
// divided.
Decimal dec(Currency c) { return Decimal::fromCurrency(c); }

// Entries "label(value)" of one list: the label once, later values after ", ".
// An access key grouped by fours that a line never breaks: it is printed whole, on one line.
QString chaveInteira(const QString& chave) { return FormatarChaveAcesso(chave).replace(u' ', QChar(0x00A0)); }

// Appends one entry to t and writes the label only if t does not hold it yet: two NF-e keys give
// "NFe Ref.:(k1), (k2)". The test is a substring search over the whole text, so a new label must
// not be contained in another label or in a value.
void adicionarEntrada(QString& t, const QString& rotulo, const QString& valor, bool parenteses = true)
{
    if (t.isEmpty()) t = rotulo;
    else if (t.contains(rotulo)) t += QStringLiteral(", ");
    else t += QStringLiteral(", ") + rotulo;
    // With parenteses false the value goes in bare, for a label that opens the bracket itself; the
    // caller then closes it after the last entry, as ManterPagamentos does.
    t += parenteses ? u'(' + valor + u')' : valor;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Link to the NF-e component

RIDOzDFeDANFeReport* INFeImpressao::DANFE() const { return static_cast<RIDOzDFeDANFeReport*>(ImpressaoLigada()); }
// DANFE() casts the link back without a check, so whatever is linked must be a
// RIDOzDFeDANFeReport; the parameter type ensures that here.
void INFeImpressao::SetDANFE(RIDOzDFeDANFeReport* valor) { SetImpressaoLigada(valor); }

// Tests for the interface and not for a concrete class, so any component that also implements
// INFeImpressao can be linked.
bool RIDOzDFeDANFeReport::Aceita(const TComponenteDFe& componente) const
{
    return dynamic_cast<const INFeImpressao*>(&componente) != nullptr;
}

void RIDOzDFeDANFeReport::RecusarTipo() const { throw ERIDOzNFeException(QStringLiteral("VIRaDANFE.NFE deve ser do tipo RIDOzNFe")); }

// The key has 36 digits: state 2, emission type 1, document 14, value 14, ICMS flag 1, ST flag 1,
// day of issue 2, and a check digit. Every field is padded to its width, because the fields have
// no separators and are told apart by position alone.
QString GerarChaveContingenciaNFe(const TNFe& nfe)
{
    QString uf;
    // An outgoing note takes the recipient's state, any other the issuer's. EX, used for parties
    // abroad, is no state and is written as 99.
    const QString ufDoc = nfe.Ide.tpNF == tnSaida ? nfe.Dest.EnderDest.UF : nfe.Emit.EnderEmit.UF;
    if (ufDoc.trimmed().toUpper() == QLatin1String("EX")) uf = QStringLiteral("99");
    else {
        const int cUF = UFtoCUF(ufDoc.trimmed().toUpper());
        // When the abbreviation gives no positive code, the note's own cUF fills the field.
        uf = zeros(cUF > 0 ? cUF : nfe.Ide.cUF, 2);
    }
    const TpcnTipoEmissao te = nfe.Ide.tpEmis;
    // The range test depends on the declared order of TpcnTipoEmissao: a value inserted between
    // teFSDA and teSVCRS would also put its own code in the key. Types outside the test are
    // written as 0.
    const QString tipo = (te == teContingencia || (te >= teFSDA && te <= teSVCRS)) ? TpEmisToStr(te) : QStringLiteral("0");
    QString doc = ufDoc.trimmed().toUpper() == QLatin1String("EX") ? QString() : digitos(nfe.Dest.CNPJCPF);
    // Left zeros bring an 11-digit CPF to 14 places and turn the empty document of the EX case
    // into fourteen zeros. The last argument cuts longer text, so the width holds.
    doc = doc.rightJustified(14, u'0', true);
    // The value is written in cents without a decimal mark: 1234.56 becomes 00000000123456.
    const QString valor = QString::number(nfe.Total.ICMSTot.vNF.roundTo(2).raw() / 100).rightJustified(14, u'0', true);
    // The two flags say whether the note has ICMS and ST amounts: 1 for an amount above zero, 2
    // for none.
    const QString icms = nfe.Total.ICMSTot.vICMS > Currency() ? QStringLiteral("1") : QStringLiteral("2");
    const QString st = nfe.Total.ICMSTot.vST > Currency() ? QStringLiteral("1") : QStringLiteral("2");
    const QString chave = uf + tipo + doc + valor + icms + st + zeros(nfe.Ide.dEmi.day(), 2);
    // Modulo 11 check digit: weights run 2 to 9 from the rightmost digit and then start again at
    // 2.
    int soma = 0, peso = 2;
    for (int i = chave.size() - 1; i >= 0; --i) {
        soma += chave[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0. A sum
    // of 37 leaves 4 and gives 7.
    const int dv = (resto == 0 || resto == 1) ? 0 : 11 - resto;
    return chave + QString::number(dv);
}

// ---------------------------------------------------------------------------------------------------
// Print operations

void RIDOzDFeDANFeReport::NaoImplementado(const QString& operacao) const
{
    throw ERIDOzNFeException(operacao + QStringLiteral(" não implementado em: ") + ClassName());
}

// A given note is printed alone, even if the component holds others. Without one, all loaded notes
// are taken in their order, and with no linked component the list is empty.
QList<TNFe*> RIDOzDFeDANFeReport::Documentos(TNFe* nfe) const
{
    QList<TNFe*> l;
    if (nfe) l << nfe;
    else if (INFeImpressao* c = VIRaNFe())
        for (int i = 0; i < c->QuantidadeNotas(); ++i) l << c->Nota(i);
    return l;
}

void RIDOzDFeDANFeReport::ImprimirDANFE(TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFE")); }
// Prints through the ordinary ImprimirDANFE with NFeCancelada raised. The flag is shared state of
// the report, so it is lowered on the error path too; otherwise the next ordinary print would
// still come out as cancelled. It ends as false whatever it was before.
void RIDOzDFeDANFeReport::ImprimirDANFECancelado(TNFe* nfe)
{
    NFeCancelada = true;
    try {
        ImprimirDANFE(nfe);
    } catch (...) {
        NFeCancelada = false;
        throw;
    }
    NFeCancelada = false;
}
void RIDOzDFeDANFeReport::ImprimirDANFEResumido(TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEResumido")); }
void RIDOzDFeDANFeReport::ImprimirDANFEPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEPDF")); }
void RIDOzDFeDANFeReport::ImprimirDANFEPDF(QIODevice*, TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEPDF")); }
void RIDOzDFeDANFeReport::ImprimirDANFEResumidoPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF")); }
void RIDOzDFeDANFeReport::ImprimirDANFEResumidoPDF(QIODevice*, TNFe*) { NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF")); }
void RIDOzDFeDANFeReport::ImprimirEVENTO(TNFe*) { NaoImplementado(QStringLiteral("ImprimirEVENTO")); }
void RIDOzDFeDANFeReport::ImprimirEVENTOPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
void RIDOzDFeDANFeReport::ImprimirEVENTOPDF(QIODevice*, TNFe*) { NaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
void RIDOzDFeDANFeReport::ImprimirINUTILIZACAO(TNFe*) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAO")); }
void RIDOzDFeDANFeReport::ImprimirINUTILIZACAOPDF(TNFe*) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF")); }
void RIDOzDFeDANFeReport::ImprimirINUTILIZACAOPDF(QIODevice*, TNFe*) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF")); }

// The folder is worked out from the first loaded note only, so a batch with several issuers or
// dates shares one folder. With no component or no note the path comes back unchanged.
QString RIDOzDFeDANFeReport::GetSeparadorPathPDF(const QString& APath) const
{
    INFeImpressao* c = VIRaNFe();
    if (!c || c->QuantidadeNotas() < 1) return APath;
    const TNFe& nfe = *c->Nota(0);
    // EmissaoPathNFe chooses between filing by date of issue and filing by the moment of printing.
    const TDateTime dataPasta = c->EmissaoPathNFe() ? nfe.Ide.dEmi : TDateTime::now();
    QString modelo;
    if (nfe.Ide.modelo == 55) modelo = QStringLiteral("NFe");
    else if (nfe.Ide.modelo == 65) modelo = QStringLiteral("NFCe");
    else modelo = c->GetNomeModeloDFe();
    // Turning AdicionarLiteral off empties only the literal; the model name is still passed to
    // GetPath as its last argument.
    const QString literal = c->AdicionarLiteral() ? modelo : QString();
    return c->GetPath(APath, literal, nfe.Emit.CNPJCPF, nfe.Emit.IE, dataPasta, modelo);
}

// ---------------------------------------------------------------------------------------------------
// Item-line texts

QString RIDOzDFeDANFeReport::SeparadorDetalhamentos() const
{
    // Detail texts put this both before and between their parts, so the option moves them together
    // from one running line to a line each.
    return QuebraLinhaEmDetalhamentos ? kCRLF : QStringLiteral(" - ");
}

QString RIDOzDFeDANFeReport::ManterCodigo(const QString& cEAN, const QString& cProd) const
{
    const QString ean = trimmed(cEAN);
    // The barcode replaces the product code only when it is a real one: "SEM GTIN", in any letter
    // case, marks a product without a barcode and falls back to cProd.
    if (ImprimeCodigoEan && !ean.isEmpty() && ean.toUpper() != QLatin1String("SEM GTIN")) return ean;
    return trimmed(cProd);
}

QString RIDOzDFeDANFeReport::ManterNomeImpresso(const QString& xNome, const QString& xFant) const
{
    return ImprimeNomeFantasia && !xFant.isEmpty() ? xFant : xNome;
}

// The taxable unit goes on a second line below the commercial one. ManterQuantidades and
// ManterValoresUnitarios stack their values in the same order, so the columns read across; a
// change of order must be made in all three.
QString RIDOzDFeDANFeReport::ManterUnidades(const QString& uCom, const QString& uTrib) const
{
    QString r = trimmed(uCom);
    if (!trimmed(uTrib).isEmpty()) r += kCRLF + trimmed(uTrib);
    return r;
}

QString RIDOzDFeDANFeReport::ManterQuantidades(Currency qCom, Currency qTrib) const
{
    QString r = FormatarQuantidade(dec(qCom), true);
    // A taxable quantity of zero adds no second line, just as an empty taxable unit adds none.
    if (qTrib > Currency()) r += kCRLF + FormatarQuantidade(dec(qTrib), true);
    return r;
}

QString RIDOzDFeDANFeReport::ManterValoresUnitarios(const Decimal& vCom, const Decimal& vTrib) const
{
    QString r = FormatarValorUnitario(vCom);
    if (vTrib > Decimal()) r += kCRLF + FormatarValorUnitario(vTrib);
    return r;
}

// The length alone tells the two apart, so the number must come as bare digits: a CPF with its
// punctuation also has 14 characters. The label starts with a space because the result is meant to
// follow other text.
QString RIDOzDFeDANFeReport::TrataDocumento(const QString& documento) const
{
    if (documento.isEmpty()) return QString();
    return (documento.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ")) + formatarCNPJCPF(documento);
}

QString RIDOzDFeDANFeReport::ManterInfAdFisco(const TNFe& nfe) const
{
    QString r = nfe.InfAdic.infAdFisco;
    if (r.isEmpty()) return r;
    // The separator is added only when infCpl has text, and not after a semicolon that already
    // ends the line.
    if (!nfe.InfAdic.infCpl.isEmpty() && !r.endsWith(u';')) r += QStringLiteral("; ");
    return r;
}

// The result begins with the separator, so it can be appended straight to the product name. It is
// empty unless ExibeInforAdicProduto is infDescricao, the setting that puts this text in the
// description.
QString RIDOzDFeDANFeReport::ManterinfAdProd(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    if (!d || ExibeInforAdicProduto != infDescricao) return QString();
    QString t = trimmed(d->infAdProd);
    if (t.isEmpty()) return QString();
    // Semicolons in the item text count as breaks: "a;b" comes out as " - a - b", or as two lines
    // when QuebraLinhaEmDetalhamentos is set.
    t.replace(u';', SeparadorDetalhamentos());
    return SeparadorDetalhamentos() + t;
}

QString RIDOzDFeDANFeReport::ManterXPedNItemPed(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    // One of the two order fields is enough to print both labels; the missing one stays blank.
    if (!d || !ImprimeXPedNItemPed || (d->Prod.xPed.isEmpty() && d->Prod.nItemPed.isEmpty())) return QString();
    return SeparadorDetalhamentos() + QStringLiteral("N.Pedido = ") + d->Prod.xPed + QStringLiteral("  N.Item = ")
        + d->Prod.nItemPed;
}

QString RIDOzDFeDANFeReport::ManterXProd(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    if (!d) return QString();
    // The name is joined without separators of its own, since each added text brings a leading one
    // or is empty.
    return d->Prod.xProd + ManterinfAdProd(nfe, n) + ManterXPedNItemPed(nfe, n);
}

QString RIDOzDFeDANFeReport::ManterInfCompl(const TNFe& nfe) const { return nfe.InfAdic.infCpl; }

namespace {
// A template, so that one body serves both observation lists; it needs Count() and elements with
// xCampo and xTexto. Two entries give "A: x;B: y; ", and the semicolons later become line breaks.
template <class Lista>
QString observacoes(const Lista& l)
{
    if (l.Count() == 0) return QString();
    QStringList partes;
    for (const auto* o : l) partes << o->xCampo + QStringLiteral(": ") + o->xTexto;
    return partes.join(u';') + QStringLiteral("; ");
}
}  // namespace

QString RIDOzDFeDANFeReport::ManterInfContr(const TNFe& nfe) const
{
    // Only the taxpayer's observations can be switched off; those of the tax authority, in
    // ManterObsFisco, print whenever there are any.
    return ImprimeInfContr ? observacoes(nfe.InfAdic.obsCont) : QString();
}

QString RIDOzDFeDANFeReport::ManterObsFisco(const TNFe& nfe) const { return observacoes(nfe.InfAdic.obsFisco); }

QString RIDOzDFeDANFeReport::ManterProcreferenciado(const TNFe& nfe) const
{
    if (nfe.InfAdic.procRef.Count() == 0) return QString();
    QStringList partes;
    for (const TprocRefCollectionItem* p : nfe.InfAdic.procRef)
        partes << QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p->nProc + QStringLiteral(" - ORIGEM: ")
                      + indProcToDescrStr(p->indProc);
    return partes.join(u';') + QStringLiteral("; ");
}

QString RIDOzDFeDANFeReport::ManterVprod(Currency vProd, Currency vDesc) const
{
    // With ImprimeTotalLiquido set, the item total is shown after its discount: 100.00 less 15.00
    // prints 85.00.
    return dinheiro(ImprimeTotalLiquido ? vProd - vDesc : vProd);
}

QString RIDOzDFeDANFeReport::ManterCst(TpcnCRT crt, TpcnCSOSNIcms csosn, TpcnCSTIcms cst) const
{
    // Issuers under Simples Nacional print the CSOSN, except that CST 02, 15, 53 and 61 are
    // printed as CST under any regime. Other regimes always print the CST.
    if ((crt != crtSimplesNacional && crt != crtSimplesNacionalMEI) || cst == cst02 || cst == cst15 || cst == cst53 || cst == cst61)
        return CSTICMSToStr(cst);
    return CSOSNIcmsToStr(csosn);
}

QString RIDOzDFeDANFeReport::ManterdvTotTrib(Currency vTotTrib) const
{
    return ExibeTotalTributosItem ? dinheiro(vTotTrib) : QStringLiteral("0,00");
}

// ---------------------------------------------------------------------------------------------------
// A4 classes

RIDOzNFeDANFEClass::RIDOzNFeDANFEClass()
    : DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab},
      DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC},
      DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr},
      DetCombustiveis{dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE},
      DetRastros{dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg}
{
}

// Leaving the custom mode clears the custom percentage. Set the mode before the percentage,
// because the other setter stores 0 while the mode is not ptPersonalizado.
void RIDOzNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos v)
{
    FTributosPercentual = v;
    if (v != ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

void RIDOzNFeDANFEClass::SetTributosPercentualPersonalizado(double v)
{
    FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? v : 0;
}

// Extends the base text with the approximate taxes and, if ImprimeDetalhamentoEspecifico is set,
// the product details. ManterValAprox has its own switch, so it appears even when the base text is
// turned off.
QString RIDOzNFeDANFEClass::ManterinfAdProd(const TNFe& nfe, int n) const
{
    QString r = RIDOzDFeDANFeReport::ManterinfAdProd(nfe, n) + ManterValAprox(nfe, n);
    if (ImprimeDetalhamentoEspecifico)
        r += ManterVeiculos(nfe, n) + ManterMedicamentos(nfe, n) + ManterRastro(nfe, n) + ManterArma(nfe, n)
            + ManterCombustivel(nfe, n);
    return r;
}

QString RIDOzNFeDANFEClass::ManterValAprox(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    if (!d || !ExibeTotalTributosItem || d->Imposto.vTotTrib.isZero()) return QString();
    const TProd& p = d->Prod;
    // The base follows the percentage mode. For taxes of 18.00 on goods of 100.00 with 20.00 of
    // freight, ptValorNF divides by 120.00 and prints 15%, and the other modes divide by 100.00
    // and print 18%.
    const Currency base = FTributosPercentual == ptValorNF
        ? p.vProd + p.vFrete + p.vOutro + p.vSeg + d->Imposto.IPI.vIPI + d->Imposto.ICMS.vICMSST
        : p.vProd;
    QString r = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") + dinheiro(d->Imposto.vTotTrib);
    // With a base of zero the amount is printed without a percentage, which avoids a division by
    // zero.
    if (!base.isZero())
        r += QStringLiteral(" (") + decimal(dec(d->Imposto.vTotTrib) * Decimal::fromInt(100) / dec(base), 2)
            + QStringLiteral("%)");
    return r;
}

QString RIDOzNFeDANFEClass::ManterVeiculos(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    // The chassis number marks an item as a vehicle; without it nothing is printed, whatever the
    // other fields hold.
    if (!d || d->Prod.veicProd.chassi.isEmpty()) return QString();
    const TveicProd& v = d->Prod.veicProd;
    const QString sep = SeparadorDetalhamentos();
    QString r = sep;
    // Adds a field only if DetVeiculos selects it. Each entry ends with the separator, and the
    // labels pass through fromUtf8 because they hold accented letters in plain char strings.
    auto add = [&](TDetVeiculo m, const char* rotulo, const QString& valor) {
        if (DetVeiculos.count(m)) r += QString::fromUtf8(rotulo) + valor + sep;
    };
    add(dv_tpOp, "TIPO DA OPERAÇÃO: ", VeiculosTipoOperStr(v.tpOP));
    add(dv_chassi, "CHASSI: ", v.chassi);
    add(dv_cCor, "CÓDIGO DA COR: ", v.cCor);
    add(dv_xCor, "NOME DA COR: ", v.xCor);
    add(dv_pot, "POTÊNCIA DO MOTOR: ", v.pot);
    add(dv_cilin, "CILINDRADAS: ", v.Cilin);
    add(dv_pesoL, "PESO LÍQUIDO: ", v.pesoL);
    add(dv_pesoB, "PESO BRUTO: ", v.pesoB);
    add(dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie);
    add(dv_tpComb, "COMBUSTÍVEL: ", VeiculosCombustivelStr(v.tpComb));
    add(dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor);
    add(dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT);
    add(dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist);
    add(dv_anoMod, "ANO DO MODELO: ", QString::number(v.anoMod));
    add(dv_anoFab, "ANO DE FABRICAÇÃO: ", QString::number(v.anoFab));
    add(dv_tpPint, "TIPO DE PINTURA: ", v.tpPint);
    add(dv_tpVeic, "TIPO DE VEÍCULO: ", VeiculosTipoStr(v.tpVeic));
    add(dv_espVeic, "ESPÉCIE DO VEÍCULO: ", VeiculosEspecieStr(v.espVeic));
    add(dv_VIN, "VIN (CHASSI): ", VeiculosVinStr(v.VIN));
    add(dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", VeiculosCondicaoStr(v.condVeic));
    add(dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod);
    add(dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", VeiculosCorDENATRANStr(v.cCorDENATRAN));
    add(dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota));
    add(dv_tpRest, "RESTRIÇÃO: ", VeiculosRestricaoStr(v.tpRest));
    return r;
}

QString RIDOzNFeDANFEClass::ManterMedicamentos(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    if (!d || d->Prod.med.Count() == 0) return QString();
    const QString sep = SeparadorDetalhamentos();
    QString r = sep;
    for (const TmedCollectionItem* m : d->Prod.med) {
        // The layout version decides what a medicine carries. Below 4.00 the batch data is in this
        // group and each field obeys DetMedicamentos; from 4.00 on the ANVISA code is printed
        // whatever the set holds, and batches come from ManterRastro.
        if (nfe.infNFe.Versao() < 4.00) {
            if (DetMedicamentos.count(dm_nLote)) r += QStringLiteral("LOTE: ") + m->nLote + sep;
            if (DetMedicamentos.count(dm_qLote)) r += QStringLiteral("QTD: ") + dinheiro(m->qLote, 3) + sep;
            if (DetMedicamentos.count(dm_dFab)) r += QStringLiteral("FAB: ") + data(m->dFab) + sep;
            if (DetMedicamentos.count(dm_dVal)) r += QStringLiteral("VAL: ") + data(m->dVal) + sep;
        } else {
            r += QStringLiteral("C.P. ANVISA ") + m->cProdANVISA + sep;
        }
        if (DetMedicamentos.count(dm_vPMC) && m->vPMC > Currency()) r += QStringLiteral("PMC: R$") + dinheiro(m->vPMC) + sep;
    }
    return r;
}

QString RIDOzNFeDANFEClass::ManterRastro(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    // An empty DetRastros is tested as well, because the text starts with a separator that would
    // otherwise stand alone.
    if (!d || DetRastros.empty() || d->Prod.rastro.Count() == 0) return QString();
    const QString sep = SeparadorDetalhamentos();
    QString r = sep;
    for (const TRastroCollectionItem* x : d->Prod.rastro) {
        if (DetRastros.count(dr_nLote)) r += QStringLiteral("LOTE: ") + x->nLote + sep;
        if (DetRastros.count(dr_qLote)) r += QStringLiteral("QTD: ") + dinheiro(x->qLote) + sep;
        if (DetRastros.count(dr_dFab)) r += QStringLiteral("FAB: ") + data(x->dFab) + sep;
        if (DetRastros.count(dr_dVal)) r += QStringLiteral("VAL: ") + data(x->dVal) + sep;
        if (DetRastros.count(dr_cAgreg) && !x->cAgreg.isEmpty()) r += QStringLiteral("C.AGREGAÇÃO: ") + x->cAgreg + sep;
    }
    return r;
}

QString RIDOzNFeDANFEClass::ManterArma(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    if (!d || d->Prod.arma.Count() == 0) return QString();
    const QString sep = SeparadorDetalhamentos();
    QString r = sep;
    for (const TarmaCollectionItem* a : d->Prod.arma) {
        if (DetArmamentos.count(da_tpArma)) r += QStringLiteral("TIPO DE ARMA: ") + ArmaTipoStr(a->tpArma) + sep;
        if (DetArmamentos.count(da_nSerie)) r += QStringLiteral("No. SÉRIE ARMA: ") + a->nSerie + sep;
        if (DetArmamentos.count(da_nCano)) r += QStringLiteral("No. SÉRIE CANO: ") + a->nCano + sep;
        if (DetArmamentos.count(da_descr)) r += QStringLiteral("DESCRIÇÃO ARMA: ") + a->descr + sep;
    }
    return r;
}

QString RIDOzNFeDANFEClass::ManterCombustivel(const TNFe& nfe, int n) const
{
    const TDetCollectionItem* d = itemDe(nfe, n);
    // A positive ANP product code marks the item as fuel; the remaining fuel fields are not looked
    // at without it.
    if (!d || d->Prod.comb.cProdANP <= 0) return QString();
    const TComb& c = d->Prod.comb;
    const QString sep = SeparadorDetalhamentos();
    QString r = sep;
    auto tem = [&](TDetCombustivel m) { return DetCombustiveis.count(m) > 0; };
    if (tem(dc_cProdANP)) r += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP) + sep;
    if (tem(dc_CODIF) && !c.CODIF.isEmpty()) r += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF + sep;
    if (tem(dc_qTemp) && c.qTemp > Currency()) r += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + dinheiro(c.qTemp, 4) + sep;
    if (tem(dc_UFCons)) r += QStringLiteral("UF DE CONSUMO: ") + c.UFcons + sep;
    // The CIDE lines depend on a positive base first and on DetCombustiveis second, so a fuel
    // without CIDE prints no zero amounts.
    if (c.CIDE.qBCProd > Currency()) {
        if (tem(dc_qBCProd)) r += QStringLiteral("BASE DE CÁLCULO CIDE: ") + dinheiro(c.CIDE.qBCProd, 4) + sep;
        if (tem(dc_vAliqProd)) r += QStringLiteral("ALÍQUOTA CIDE: ") + dinheiro(c.CIDE.vAliqProd, 4) + sep;
        if (tem(dc_vCIDE)) r += QStringLiteral("VALOR CIDE: ") + dinheiro(c.CIDE.vCIDE) + sep;
    }
    // Pump readings appear whenever a nozzle number is given, without asking DetCombustiveis. The
    // pump number is left out when it is zero, while the tank and both readings are always
    // written.
    if (c.encerrante.nBico > 0) {
        r += QStringLiteral("ENCERRANTE") + sep + QStringLiteral("BICO: ") + QString::number(c.encerrante.nBico) + sep;
        if (c.encerrante.nBomba > 0) r += QStringLiteral("BOMBA: ") + QString::number(c.encerrante.nBomba) + sep;
        r += QStringLiteral("TANQUE: ") + QString::number(c.encerrante.nTanque) + sep;
        r += QStringLiteral("NO INÍCIO: ") + dinheiro(c.encerrante.vEncIni, 3) + sep;
        r += QStringLiteral("NO FINAL: ") + dinheiro(c.encerrante.vEncFin, 3) + sep;
    }
    return r;
}

// The result is an amount or a percentage depending on ImprimeDescPorPercentual, so the caller
// must format it by the same option. A discount of 15.00 on 3 units at 20.00 gives 1500 / 60 = 25.
Decimal RIDOzNFeDANFEClass::ManterVDesc(Currency vDesc, const Decimal& vUnCom, Currency qCom) const
{
    if (!ImprimeDescPorPercentual) return dec(vDesc);
    // Unit price and quantity must both be positive, or the divisor could be zero; such items show
    // a discount of 0.
    if (vDesc > Currency() && vUnCom > Decimal() && qCom > Currency())
        return dec(vDesc) * Decimal::fromInt(100) / (vUnCom * dec(qCom));
    return Decimal();
}

QString RIDOzNFeDANFEClass::ManterDocreferenciados(const TNFe& nfe) const
{
    if (!ExibeDadosDocReferenciados || nfe.Ide.NFref.Count() == 0) return QString();
    QString t;
    for (const TNFrefCollectionItem* r : nfe.Ide.NFref) {
        if (!r->refNFe.isEmpty()) {
            // In an access key the model takes the 21st and 22nd digits, after state (2), year and
            // month (4) and CNPJ (14), hence offset 20. Models other than 59 and 65 are labelled
            // as NF-e.
            const QString mod = r->refNFe.mid(20, 2);
            const QString rot = mod == QLatin1String("59") ? QStringLiteral("CFe-SAT Ref.:")
                                : mod == QLatin1String("65") ? QStringLiteral("NFCe Ref.:")
                                                             : QStringLiteral("NFe Ref.:");
            adicionarEntrada(t, rot, chaveInteira(r->refNFe));
        }
        // The tests are independent and not chained, so a reference is printed for each kind of
        // data it holds. Each kind has its own sign of being filled in: a key, a model, a CNPJ or
        // a number.
        if (!r->refCTe.isEmpty()) adicionarEntrada(t, QStringLiteral("CTe Ref.:"), chaveInteira(r->refCTe));
        if (r->RefECF.modelo != ECFModRefVazio)
            adicionarEntrada(t, QStringLiteral("ECF Ref.:"),
                             QStringLiteral("modelo: ") + ECFModRefToStr(r->RefECF.modelo) + QStringLiteral(" ECF: ")
                                 + r->RefECF.nECF + QStringLiteral(" COO: ") + r->RefECF.nCOO);
        if (!r->RefNF.CNPJ.isEmpty())
            adicionarEntrada(t, QStringLiteral("NF Ref.:"),
                             QStringLiteral("série: ") + QString::number(r->RefNF.serie) + QStringLiteral(" número: ")
                                 + QString::number(r->RefNF.nNF) + QStringLiteral(" emit: ") + formatarCNPJCPF(r->RefNF.CNPJ)
                                 + QStringLiteral(" modelo: ") + QString::number(r->RefNF.modelo));
        if (r->RefNFP.nNF > 0)
            adicionarEntrada(t, QStringLiteral("NFP Ref.:"),
                             QStringLiteral("série: ") + QString::number(r->RefNFP.serie) + QStringLiteral(" número: ")
                                 + QString::number(r->RefNFP.nNF) + QStringLiteral(" modelo: ") + r->RefNFP.modelo
                                 + QStringLiteral(" emit: ") + formatarCNPJCPF(r->RefNFP.CNPJCPF) + QStringLiteral(" IE: ")
                                 + r->RefNFP.IE + QStringLiteral(" UF: ") + CUFtoUF(r->RefNFP.cUF));
    }
    if (!t.isEmpty()) t += SeparadorDetalhamentos();
    return t;
}

// The semicolons in these notices are line breaks that ManterInformacoesDadosAdicionais carries
// out, so the text is not ready to print as returned.
QString RIDOzNFeDANFEClass::ManterContingencia(const TNFe& nfe) const
{
    switch (nfe.Ide.tpEmis) {
    case teNormal: return QString();
    case teDPEC: {
        // A missing start time or reason becomes a space, so that its label still gets a line of
        // its own.
        const QString inicio = nfe.Ide.dhCont.isZero() ? QStringLiteral(" ") : dataHora(nfe.Ide.dhCont);
        const QString motivo = nfe.Ide.xJust.isEmpty() ? QStringLiteral(" ") : nfe.Ide.xJust;
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
                              "DATA/HORA INÍCIO: ")
            + inicio + QStringLiteral(";MOTIVO CONTINGÊNCIA: ") + motivo + u';';
    }
    // Every emission type other than normal and DPEC ends up here, including any added to the enum
    // later.
    default: return QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    }
}

Decimal RIDOzNFeDANFEClass::ManterVTribPerc(Currency vTotTrib, Currency vProd, Currency vNF) const
{
    // a base of zero (a document of services only) gives 0, not a division by zero
    auto perc = [&](Currency base) { return base > Currency() ? dec(vTotTrib) * Decimal::fromInt(100) / dec(base) : Decimal(); };
    switch (FTributosPercentual) {
    case ptValorProdutos: return perc(vProd);
    case ptValorNF: return perc(vNF);
    // In custom mode the stored percentage is returned as it is, and the three amounts play no
    // part.
    default: return Decimal::fromDouble(FTributosPercentualPersonalizado);
    }
}

bool RIDOzNFeDANFEClass::ManterColunaDesconto(Currency valor) const
{
    if (ImprimeDescAcrescItem == idaiNunca) return false;
    // With idaiComValor the column depends on the value passed in; any setting other than this one
    // and idaiNunca shows it even for zero.
    if (ImprimeDescAcrescItem == idaiComValor) return valor > Currency();
    return true;
}

QString RIDOzNFeDANFEClass::ManterProtocolo(const TNFe& nfe) const
{
    // The protocol is added only for teContingencia and teFSDA notes, and only once the note has
    // status 100, authorised for use.
    if ((nfe.Ide.tpEmis != teContingencia && nfe.Ide.tpEmis != teFSDA) || nfe.procNFe.cStat != 100) return QString();
    return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + nfe.procNFe.nProt + u' ' + dataHora(noFusoDaEmissao(nfe.procNFe.dhRecbto, nfe.Ide.dEmi)) + u';';
}

QString RIDOzNFeDANFEClass::ManterSuframa(const TNFe& nfe) const
{
    if (nfe.Dest.ISUF.trimmed().isEmpty() || !ExibeDadosInscricaoSuframa) return QString();
    return QStringLiteral("INSCRIÇÃO SUFRAMA: ") + nfe.Dest.ISUF + u';';
}

// Payments go into this text only when ExibeCampoDePagamento is eipAdicionais. Two of them give
// "Pagamento(s): (A R$10,00, B R$5,00)".
QString RIDOzNFeDANFEClass::ManterPagamentos(const TNFe& nfe) const
{
    if (ExibeCampoDePagamento != eipAdicionais || nfe.pag.Count() == 0) return QString();
    QString t;
    for (const TpagCollectionItem* p : nfe.pag)
        adicionarEntrada(t, QStringLiteral("Pagamento(s): ("),
                         FormaPagamentoToDescricao(p->tPag, p->xPag) + QStringLiteral(" R$") + dinheiro(p->vPag), false);
    // Closes the bracket opened in the label, which is why the entries were added without brackets
    // of their own.
    if (!t.isEmpty()) t += u')' + SeparadorDetalhamentos();
    return t;
}

QString RIDOzNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& nfe) const
{
    // The order of the calls is the printed order. The pieces are joined with nothing between
    // them, so each one has to bring its own ending.
    QString t = ManterProtocolo(nfe) + ManterSuframa(nfe) + ManterPagamentos(nfe) + ManterDocreferenciados(nfe)
        + ManterInfAdFisco(nfe) + ManterObsFisco(nfe) + ManterProcreferenciado(nfe) + ManterInfContr(nfe)
        + ManterInfCompl(nfe);
    // the contingency notice starts a line of its own, whatever the taxpayer's text ends with
    const QString contingencia = ManterContingencia(nfe);
    if (!contingencia.isEmpty() && !t.isEmpty() && !t.endsWith(u';') && !t.endsWith(u'\n') && !t.endsWith(u'\r')) t += u';';
    t += contingencia;
    // Replaced last, because the pieces and the test above still work with semicolons. Those typed
    // in the taxpayer's text turn into line breaks as well.
    return t.replace(u';', kCRLF);
}

QString RIDOzNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& pag) const
{
    QString r;
    if (DescricaoPagamentos.count(icaTipo)) r += FormaPagamentoToDescricao(pag.tPag, pag.xPag) + u' ';
    if (DescricaoPagamentos.count(icaBandeira)) r += BandeiraCartaoToDescStr(pag.tBand) + u' ';
    // The authorisation code is skipped when empty even if selected, so no bare "- Aut:" label is
    // left behind.
    if (DescricaoPagamentos.count(icaAutorizacao) && !pag.cAut.isEmpty()) r += QStringLiteral("- Aut: ") + pag.cAut;
    return r;
}

// The stream must not be null, as it is dereferenced at once. A failed write is raised as
// ERIDOzNFeException with the reason, so callers need no result to check.
void EscreverPDFNoStream(QIODevice* stream, const QByteArray& pdf)
{
    if (!GravarEmStreamVazio(*stream, pdf)) throw ERIDOzNFeException(QStringLiteral("Erro ao gerar PDF. ") + MotivoStreamNaoGravado(*stream));
}
