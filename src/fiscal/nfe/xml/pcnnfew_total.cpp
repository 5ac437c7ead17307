// Totals, transport, billing and payment, and the closing groups: intermediary, additional
// information, export, purchase, sugar cane and technical responsible.

#include "fiscal/nfe/xml/pcnnfew.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;
using VIRaUtil::EscapeXml;

// Opens and closes the group around three parts whose order is the element order. ICMSTot comes
// out for every document, while ISSQNtot and retTrib return early when they have nothing to
// declare, so no condition is needed here.
void TNFeW::GerarTotal()
{
    wGrupo(QStringLiteral("total"), "W01");
    GerarTotalICMSTotal();
    GerarTotalISSQNtot();
    GerarTotalretTrib();
    wGrupo(QStringLiteral("/total"));
}

// Writes from a table instead of one call per field, so the order of the rows is the order of the
// elements in the XML. A new total needs only a row at its place in that sequence, with the layout
// it starts in.
void TNFeW::GerarTotalICMSTotal()
{
    const TICMSTot &t = FNFe->Total.ICMSTot;
    // Every total is tcDe2 1-15; a row names the first layout that has it.
    struct Linha {
        const char *id, *tag;
        // Minimum occurrence handed to wDec: 1 for a total that has to be present, 0 for one that
        // may be left out.
        int occ;
        // A pointer to member keeps the static table free of values, so one table serves every
        // document; the amount is read through t only when the row is written.
        Currency TICMSTot::*valor;
        const char *desc;
        double desde;
    };
    static const Linha kLinhas[] = {
        {"W03", "vBC", 1, &TICMSTot::vBC, "Valor da BC do ICMS", 0},
        {"W04", "vICMS", 1, &TICMSTot::vICMS, "Valor do ICMS", 0},
        {"W04a", "vICMSDeson", 1, &TICMSTot::vICMSDeson, "Valor do ICMS Desoneração", 3.10},
        {"W04c", "vFCPUFDest", 0, &TICMSTot::vFCPUFDest, "Valor do ICMS", 3.10},
        {"W04e", "vICMSUFDest", 0, &TICMSTot::vICMSUFDest, "Valor do ICMS", 3.10},
        {"W04g", "vICMSUFRemet", 0, &TICMSTot::vICMSUFRemet, "Valor do ICMS", 3.10},
        {"W04h", "vFCP", 1, &TICMSTot::vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", 4.00},
        {"W05", "vBCST", 1, &TICMSTot::vBCST, "Valor da BC do ICMS ST", 0},
        {"W06", "vST", 1, &TICMSTot::vST, "Valor TOTAL Icms substituição Tributária", 0},
        {"W06a", "vFCPST", 1, &TICMSTot::vFCPST, "Valor do FCP retido por Substituição Tributária", 4.00},
        {"W06b", "vFCPSTRet", 1, &TICMSTot::vFCPSTRet, "Valor do FCP retido por Substituição Tributária", 4.00},
        {"W06b1", "qBCMono", 0, &TICMSTot::qBCMono, "Quantidade tributada", 4.00},
        {"W06c", "vICMSMono", 0, &TICMSTot::vICMSMono, "Valor do ICMS próprio", 4.00},
        {"W06c1", "qBCMonoReten", 0, &TICMSTot::qBCMonoReten, "Quantidade tributada sujeita a retenção", 4.00},
        {"W06d", "vICMSMonoReten", 0, &TICMSTot::vICMSMonoReten, "Valor do ICMS com retenção", 4.00},
        {"W06d1", "qBCMonoRet", 0, &TICMSTot::qBCMonoRet, "Quantidade tributada retida anteriormente", 4.00},
        {"W06e", "vICMSMonoRet", 0, &TICMSTot::vICMSMonoRet, "Valor do ICMS retido anteriormente", 4.00},
        {"W07", "vProd", 1, &TICMSTot::vProd, "Valor Total Bruto dos Produtos ou Serviços", 0},
        {"W08", "vFrete", 1, &TICMSTot::vFrete, "Valor Total do Frete", 0},
        {"W09", "vSeg", 1, &TICMSTot::vSeg, "Valor Total do Seguro", 0},
        {"W10", "vDesc", 1, &TICMSTot::vDesc, "Valor do desconto", 0},
        {"W11", "vII", 1, &TICMSTot::vII, "Valor do Imposto de Importação", 0},
        {"W12", "vIPI", 1, &TICMSTot::vIPI, "Valor do Imposto sobre Produtos Industrializados", 0},
        {"W12a", "vIPIDevol", 1, &TICMSTot::vIPIDevol, "Valor do IPI Devolvido", 4.00},
        {"W13", "vPIS", 1, &TICMSTot::vPIS, "Valor do PIS", 0},
        {"W14", "vCOFINS", 1, &TICMSTot::vCOFINS, "Valor do COFINS", 0},
        {"W15", "vOutro", 1, &TICMSTot::vOutro, "Outras Despesas Acessórias", 0},
        {"W16", "vNF", 1, &TICMSTot::vNF, "Valor Total do DF-e", 0},
        {"W16a", "vTotTrib", 0, &TICMSTot::vTotTrib, "Valor Aproximado Total de Tributos", 0},
    };
    wGrupo(QStringLiteral("ICMSTot"), "W02");
    // For layout 3.10 the vICMSDeson row passes and the vFCP row, which starts at 4.00, is skipped
    // without disturbing the order of the others. Rows with 0 belong to all layouts.
    for (const Linha &l : kLinhas)
        if (Desde(l.desde))
            wDec(tcDe2, l.id, l.tag, 1, 15, l.occ, t.*(l.valor), l.desc);
    wGrupo(QStringLiteral("/ICMSTot"));
}

// Five amounts decide about the whole group: one positive value among vServ, vBC, vISS, vPIS and
// vCOFINS opens it. Deductions, discounts and withheld ISS take no part in the test and are
// written only along with them.
void TNFeW::GerarTotalISSQNtot()
{
    const TISSQNtot &t = FNFe->Total.ISSQNtot;
    const Currency zero;
    if (!(t.vServ > zero || t.vBC > zero || t.vISS > zero || t.vPIS > zero || t.vCOFINS > zero))
        return;
    wGrupo(QStringLiteral("ISSQNtot"), "W17");
    wDec(tcDe2, "W18", "vServ", 1, 15, 0, t.vServ,
         "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    wDec(tcDe2, "W19", "vBC", 1, 15, 0, t.vBC, "Valor da BC do ICMS");
    wDec(tcDe2, "W20", "vISS", 1, 15, 0, t.vISS, "Valor do Imposto sobre Serviço");
    wDec(tcDe2, "W21", "vPIS", 1, 15, 0, t.vPIS, "Valor do PIS");
    wDec(tcDe2, "W22", "vCOFINS", 1, 15, 0, t.vCOFINS, "Valor do COFINS");
    // These fields exist from layout 3.10 on; in an older one the group ends at vCOFINS. dCompet
    // is the only one of them passed as required.
    if (Desde(3.10)) {
        wDat(tcDat, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da Prestação do Serviço");
        wDec(tcDe2, "W22b", "vDeducao", 1, 15, 0, t.vDeducao, "Valor da Dedução");
        wDec(tcDe2, "W22c", "vOutro", 1, 15, 0, t.vOutro, "Valor Outras Deduções");
        wDec(tcDe2, "W22d", "vDescIncond", 1, 15, 0, t.vDescIncond, "Valor Desconto Incondicionado");
        wDec(tcDe2, "W22e", "vDescCond", 1, 15, 0, t.vDescCond, "Valor Desconto Condicionado");
        wDec(tcDe2, "W22f", "vISSRet", 1, 15, 0, t.vISSRet, "Valor Retenção ISS");
        // RTISSNenhum stands for no special regime, so the element is left out instead of being
        // written with a code for it.
        if (t.cRegTrib != RTISSNenhum)
            wStr("W22g", "cRegTrib", 1, 1, 0, RegTribISSQNToStr(t.cRegTrib), "Código do Regime Especial de Tributação");
    }
    wGrupo(QStringLiteral("/ISSQNtot"));
}

// The table is used twice, first to find out whether there is anything to declare and then to
// write. A row added to it therefore takes part in both the test and the output.
void TNFeW::GerarTotalretTrib()
{
    const TretTrib &r = FNFe->Total.retTrib;
    struct Linha {
        const char *id, *tag;
        Currency TretTrib::*valor;
        const char *desc;
    };
    static const Linha kLinhas[] = {
        {"W24", "vRetPIS", &TretTrib::vRetPIS, "Valor Retido do PIS"},
        {"W25", "vRetCOFINS", &TretTrib::vRetCOFINS, "Valor Retido do COFINS"},
        {"W26", "vRetCSLL", &TretTrib::vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"},
        {"W27", "vBCIRRF", &TretTrib::vBCIRRF, "Base de Cálculo do IRRF"},
        {"W28", "vIRRF", &TretTrib::vIRRF, "Valor do Imposto de Renda Retido na Fonte"},
        {"W29", "vBCRetPrev", &TretTrib::vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social"},
        {"W30", "vRetPrev", &TretTrib::vRetPrev, "Valor da Retenção da Previdência Social"},
    };
    // One positive amount is enough. With only vIRRF at 15.00, algum becomes true at the fifth
    // row, the group opens and all seven rows go to wDec with occurrence 0.
    bool algum = false;
    for (const Linha &l : kLinhas)
        algum = algum || r.*(l.valor) > Currency();
    if (!algum)
        return;
    wGrupo(QStringLiteral("retTrib"), "W23");
    for (const Linha &l : kLinhas)
        wDec(tcDe2, l.id, l.tag, 1, 15, 0, r.*(l.valor), l.desc);
    wGrupo(QStringLiteral("/retTrib"));
}

// transp and modFrete are written without any condition, since a document states its freight mode
// even when nothing is carried. The helpers test their own data, and their calls stand in element
// order, with vagao and balsa between the trailers and the volumes.
void TNFeW::GerarTransp()
{
    const TTransp &t = FNFe->Transp;
    wGrupo(QStringLiteral("transp"), "X01");
    wStr("X02", "modFrete", 1, 1, 1, modFreteToStr(t.modFrete), "Modalidade do Frete");
    GerarTranspTransporta();
    GerarTranspRetTransp();
    GerarTranspVeicTransp();
    GerarTranspReboque();
    wStr("X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
    wStr("X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
    GerarTranspVol();
    wGrupo(QStringLiteral("/transp"));
}

void TNFeW::GerarTranspTransporta()
{
    const TTransporta &t = FNFe->Transp.Transporta;
    // The texts are trimmed before the test, so a carrier filled only with blanks counts as none
    // and leaves no empty group behind.
    if (t.CNPJCPF.trimmed().isEmpty() && t.xNome.trimmed().isEmpty() && t.IE.trimmed().isEmpty() &&
        t.xEnder.trimmed().isEmpty() && t.xMun.trimmed().isEmpty() && t.UF.trimmed().isEmpty())
        return;
    wGrupo(QStringLiteral("transporta"), "X03");
    // The carrier may be a company or a person, hence one id for the CNPJ and one for the CPF. The
    // field is skipped when blank, so a carrier known only by name still gets its group.
    if (!t.CNPJCPF.trimmed().isEmpty())
        FGerador->wCampoCNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), t.CNPJCPF, true, true);
    wStr("X06", "xNome", 1, 60, 0, t.xNome, "Razão Social ou Nome");
    // ISENTO is the one word accepted in place of a number. It needs its own branch because
    // OnlyNumber, used for the others, would leave nothing of it.
    if (t.IE.trimmed() == QLatin1String("ISENTO")) {
        wStr("X07", "IE", 2, 14, 0, t.IE, "Inscrição Estadual");
    } else {
        wStr("X07", "IE", 2, 14, 0, OnlyNumber(t.IE), "Inscrição Estadual");
        // The registration is checked together with the UF because its rules differ from state to
        // state. The check runs only with ValidarInscricoes on, and it adds an alert beside the
        // field already written instead of holding it back.
        if (FOpcoes.ValidarInscricoes && !t.IE.isEmpty() && !ValidarIE(t.IE, t.UF))
            wAlerta("X07", "IE", "Inscrição Estadual", ERR_MSG_INVALIDO);
    }
    wStr("X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
    wStr("X09", "xMun", 1, 60, 0, t.xMun, "Nome do Município");
    if (!t.UF.trimmed().isEmpty()) {
        wStr("X10", "UF", 1, 2, 0, t.UF, "Sigla da UF");
        if (!ValidarUF(t.UF))
            wAlerta("X10", "UF", "Sigla da UF", ERR_MSG_INVALIDO);
    }
    wGrupo(QStringLiteral("/transporta"));
}

// A positive amount, a CFOP or a municipality code opens the group. From there on all six fields
// are passed as required, zero amounts included, so a partly filled retention is not shortened to
// the fields that have a value.
void TNFeW::GerarTranspRetTransp()
{
    const TretTransp &r = FNFe->Transp.retTransp;
    const Currency zero;
    if (!(r.vServ > zero || r.vBCRet > zero || r.pICMSRet > zero || r.vICMSRet > zero || !r.CFOP.trimmed().isEmpty() ||
          r.cMunFG >= 1))
        return;
    wGrupo(QStringLiteral("retTransp"), "X11");
    wDec(tcDe2, "X12", "vServ", 1, 15, 1, r.vServ,
         "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    wDec(tcDe2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
    wDec(tcDe2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
    wDec(tcDe2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
    // The CFOP is reduced to its digits to fit the fixed size of four: "5.353" goes out as 5353.
    FGerador->wCampo(tcEsp, QStringLiteral("X16"), QStringLiteral("CFOP"), 4, 4, 1, QVariant(OnlyNumber(r.CFOP)),
                     QStringLiteral("CFOP"));
    // cMunFG is still 0 when only an amount or the CFOP opened the group. It is written as text
    // all the same, and ValidarMunicipio then decides whether an alert goes with it.
    wStr("X17", "cMunFG", 7, 7, 1, QString::number(r.cMunFG), "Código do Município FG");
    if (!ValidarMunicipio(r.cMunFG))
        wAlerta("X17", "cMunFG", "Código do Município FG", ERR_MSG_INVALIDO);
    wGrupo(QStringLiteral("/retTransp"));
}

// UF or RNTC alone also opens the group; placa is passed as required even then.
void TNFeW::GerarTranspVeicTransp()
{
    const TveicTransp &v = FNFe->Transp.veicTransp;
    if (v.placa.trimmed().isEmpty() && v.UF.trimmed().isEmpty() && v.RNTC.trimmed().isEmpty())
        return;
    wGrupo(QStringLiteral("veicTransp"), "X18");
    wStr("X19", "placa", 6, 7, 1, v.placa, "Placa do Veículo");
    wStr("X20", "UF", 2, 2, 0, v.UF, "Sigla da UF");
    // UF is optional for a vehicle, so only a filled one is validated. Without the first test, a
    // vehicle with no UF would be put to ValidarUF as an empty string.
    if (!v.UF.isEmpty() && !ValidarUF(v.UF))
        wAlerta("X20", "UF", "Sigla da UF", ERR_MSG_INVALIDO);
    wStr("X21", "RNTC", 1, 20, 0, v.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
    wGrupo(QStringLiteral("/veicTransp"));
}

// An empty list needs no test of its own, as the loop then writes nothing. The count goes to
// wOcorrencias with the limit of 5, while the loop itself does not cut the list at that number.
void TNFeW::GerarTranspReboque()
{
    const TreboqueCollection &lista = FNFe->Transp.Reboque;
    wOcorrencias("X22", "reboque", "Reboque", lista.Count(), 5);
    for (const TreboqueCollectionItem *r : lista) {
        wGrupo(QStringLiteral("reboque"), "X22");
        wStr("X23", "placa", 6, 7, 1, r->placa, "Placa do Veículo");
        wStr("X24", "UF", 2, 2, 0, r->UF, "Sigla da UF");
        if (!r->UF.isEmpty() && !ValidarUF(r->UF))
            wAlerta("X24", "UF", "Sigla da UF", ERR_MSG_INVALIDO);
        wStr("X25", "RNTC", 1, 20, 0, r->RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
        wGrupo(QStringLiteral("/reboque"));
    }
}

// Each volume is complete in itself: its seals are written by GerarTranspVolLacres before the
// closing tag, because they are children of vol and not of transp. No maximum count is checked
// here.
void TNFeW::GerarTranspVol()
{
    for (const TVolCollectionItem *v : FNFe->Transp.Vol) {
        wGrupo(QStringLiteral("vol"), "X26");
        wInt("X27", "qVol", 1, 15, 1, v->qVol, "Quantidade de volumes transportados");
        wStr("X28", "esp", 1, 60, 0, v->esp, "Espécie dos volumes transportados");
        wStr("X29", "marca", 1, 60, 0, v->marca, "Marca dos volumes transportados");
        wStr("X30", "nVol", 1, 60, 0, v->nVol, "Numeração dos volumes transportados");
        // Weights use tcDe3, in kg, where the amounts of money in these groups use tcDe2.
        wDec(tcDe3, "X31", "pesoL", 1, 15, 0, v->pesoL, "Peso Líquido (em kg)");
        wDec(tcDe3, "X32", "pesoB", 1, 15, 0, v->pesoB, "Peso Bruto (em kg)");
        GerarTranspVolLacres(*v);
        wGrupo(QStringLiteral("/vol"));
    }
}

// Receives the volume instead of reading FNFe, since seals belong to one volume. Every seal gets a
// lacres element of its own, so three seals give three groups with one nLacre each.
void TNFeW::GerarTranspVolLacres(const TVolCollectionItem &vol)
{
    for (const TLacresCollectionItem *l : vol.Lacres) {
        wGrupo(QStringLiteral("lacres"), "X33");
        wStr("X34", "nLacre", 1, 60, 1, l->nLacre, "Número dos Lacres");
        wGrupo(QStringLiteral("/lacres"));
    }
}

// The test joins the condition of GerarCobrFat with that of a filled instalment list, so cobr is
// never opened without content. If the condition in GerarCobrFat changes, this one has to change
// with it.
void TNFeW::GerarCobr()
{
    const TCobr &c = FNFe->Cobr;
    const Currency zero;
    if (c.Fat.nFat.trimmed().isEmpty() && !(c.Fat.vOrig > zero || c.Fat.vDesc > zero || c.Fat.vLiq > zero) &&
        c.Dup.IsEmpty())
        return;
    wGrupo(QStringLiteral("cobr"), "Y01");
    GerarCobrFat();
    GerarCobrDup();
    wGrupo(QStringLiteral("/cobr"));
}

void TNFeW::GerarCobrFat()
{
    const TFat &f = FNFe->Cobr.Fat;
    const Currency zero;
    // Needed although GerarCobr has tested the same fields: cobr is also opened when there are
    // only instalments, and then no fat may appear.
    if (f.nFat.trimmed().isEmpty() && !(f.vOrig > zero || f.vDesc > zero || f.vLiq > zero))
        return;
    // F is the occurrence of all four invoice fields, and the conditional applies to the whole &&
    // expression. With the option on and layout 4.00 it is 1, so even a zero vDesc is passed as
    // required; in layout 3.10 it is 0 whatever the option says.
    const int F = FOpcoes.CamposFatObrigatorios && Desde(4.00) ? 1 : 0;
    wGrupo(QStringLiteral("fat"), "Y02");
    wStr("Y03", "nFat", 1, 60, F, f.nFat, "Número da fatura");
    wDec(tcDe2, "Y04", "vOrig", 1, 15, F, f.vOrig, "Valor Original da Fatura");
    wDec(tcDe2, "Y05", "vDesc", 1, 15, F, f.vDesc, "Valor do desconto");
    wDec(tcDe2, "Y06", "vLiq", 1, 15, F, f.vLiq, "Valor Líquido da Fatura");
    wGrupo(QStringLiteral("/fat"));
}

void TNFeW::GerarCobrDup()
{
    const TDupCollection &lista = FNFe->Cobr.Dup;
    // Number and due date become required with layout 4.00, while vDup is required in every
    // layout.
    const int occ = Desde(4.00) ? 1 : 0;
    for (const TDupCollectionItem *d : lista) {
        wGrupo(QStringLiteral("dup"), "Y07");
        wStr("Y08", "nDup", 1, 60, occ, d->nDup, "Número da duplicata");
        wDat(tcDat, "Y09", "dVenc", 10, 10, occ, d->dVenc, "Data de vencimento");
        wDec(tcDe2, "Y10", "vDup", 1, 15, 1, d->vDup, "Valor da duplicata");
        wGrupo(QStringLiteral("/dup"));
    }
    // The limit of 120 is compared after the items are written, so it reports on the list and does
    // not shorten it.
    wOcorrencias("Y07", "dup", "Numero do item", lista.Count(), 120);
}

// The layouts nest payments differently, but the fields of one payment are nearly the same. The
// lambda writes those fields and leaves the enclosing element to its caller, so a field added to
// it reaches both forms.
void TNFeW::Gerarpag()
{
    const TpagCollection &pag = FNFe->pag;
    const bool v400 = Desde(4.00);
    auto pagamento = [&](const TpagCollectionItem &p) {
        if (v400)
            wStr("YA01b", "indPag", 1, 1, 0, IndpagToStr(p.indPag), "Indicador da forma de pagamento");
        wStr("YA02", "tPag", 2, 2, 1, FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
        wStr("YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
        wDec(tcDe2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
        // tpIntegra alone decides about the card group. While it is tiNaoInformado, a CNPJ, tBand
        // or cAut filled in the item is not written.
        if (p.tpIntegra != tiNaoInformado) {
            wGrupo(QStringLiteral("card"), "YA04");
            wStr("YA04a", "tpIntegra", 1, 1, 1, tpIntegraToStr(p.tpIntegra), "Tipo de Integração para pagamento");
            wStr("YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
            wStr("YA06", "tBand", 2, 2, 0, BandeiraCartaoToStr(p.tBand), "Bandeira da Operadora de Cartão");
            wStr("YA07", "cAut", 1, 20, 0, p.cAut, "Número da Autorização");
            wGrupo(QStringLiteral("/card"));
        }
    };
    // Two payments give one pag with two detPag inside from layout 4.00 on, and two separate pag
    // elements before it. In the older form an empty list writes nothing at all.
    if (v400) {
        wGrupo(QStringLiteral("pag"), "YA01");
        for (const TpagCollectionItem *p : pag) {
            wGrupo(QStringLiteral("detPag"), "YA01a");
            pagamento(*p);
            wGrupo(QStringLiteral("/detPag"));
        }
        // The layout needs at least one payment ("90" when there is none to declare).
        if (pag.IsEmpty())
            wAlerta("YA01a", "detPag", "Grupo Detalhamento do Pagamento", ERR_MSG_VAZIO);
        // The change belongs to the collection and not to a single payment, so it is written once,
        // after the last detPag. Older layouts do not get it.
        wDec(tcDe2, "YA09", "vTroco", 1, 15, 0, pag.vTroco, "Valor do Pagamento");
        wGrupo(QStringLiteral("/pag"));
    } else {
        for (const TpagCollectionItem *p : pag) {
            wGrupo(QStringLiteral("pag"), "YA01");
            pagamento(*p);
            wGrupo(QStringLiteral("/pag"));
        }
    }
    // The limit of 100 counts payments, not pag elements: from 4.00 on there is a single pag and
    // the count is that of its detPag groups.
    wOcorrencias("YA01", "pag", "", pag.Count(), 100);
}

// ---------------------------------------------------------------------------------------------------
// Closing groups

void TNFeW::GerarInfIntermed()
{
    const TinfIntermed &t = FNFe->infIntermed;
    // Either field opens the group, and both are then passed as required, because an intermediary
    // is identified by the pair.
    if (t.CNPJ.trimmed().isEmpty() && t.idCadIntTran.trimmed().isEmpty())
        return;
    wGrupo(QStringLiteral("infIntermed"), "YB01");
    wStr("YB02", "CNPJ", 14, 14, 1, t.CNPJ, "CNPJ do Intermediador da Transação");
    wStr("YB03", "idCadIntTran", 2, 60, 1, t.idCadIntTran,
         "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
    wGrupo(QStringLiteral("/infIntermed"));
}

// Two texts and three lists can each justify the group, and all five are in the test, so infAdic
// does not come out empty. A new kind of content must be added to the condition as well as to the
// body.
void TNFeW::GerarInfAdic()
{
    const TInfAdic &a = FNFe->InfAdic;
    if (a.infAdFisco.trimmed().isEmpty() && a.infCpl.trimmed().isEmpty() && a.obsCont.IsEmpty() &&
        a.obsFisco.IsEmpty() && a.procRef.IsEmpty())
        return;
    wGrupo(QStringLiteral("infAdic"), "Z01");
    wStr("Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
    wStr("Z03", "infCpl", 1, 5000, 0, a.infCpl, "Informações complementares de interesse do contribuinte");
    GerarInfAdicObsCont();
    GerarInfAdicObsFisco();
    GerarInfAdicProcRef();
    wGrupo(QStringLiteral("/infAdic"));
}

namespace {

// The observation groups of infAdic: one element table for both kinds.
struct ObsInfAdic {
    // idGrupo goes with the opening tag and the count check, idAlerta with alerts about xCampo,
    // and idTexto with the xTexto element.
    const char *tag, *idGrupo, *idAlerta, *idTexto, *descGrupo;
    bool aparar; // obsFisco writes its field name trimmed
};
const ObsInfAdic kObsCont{"obsCont", "Z04", "Z05", "Z06", "Observações de interesse do contribuite", false};
const ObsInfAdic kObsFisco{"obsFisco", "Z07", "Z08", "Z09", "Observações de interesse do fisco", true};

} // namespace

// One body for both kinds of observation. Lista may be any collection with Count() and iteration
// over pointers to items that have xCampo and xTexto; what differs between the kinds comes from
// the table entry.
struct TNFeWObservacoes {
    template <typename Lista>
    static void gerar(TNFeW &w, const ObsInfAdic &t, const Lista &lista)
    {
        w.wOcorrencias(t.idGrupo, t.tag, t.descGrupo, lista.Count(), 10);
        const QString tag = QString::fromLatin1(t.tag);
        for (const auto *o : lista) {
            // For a field name typed as " Lote ", obsCont keeps the blanks in the attribute and
            // obsFisco writes "Lote".
            const QString campo = t.aparar ? o->xCampo.trimmed() : o->xCampo;
            // The attribute is put together by hand inside the tag text, so the name must be
            // escaped here; an ampersand in it would otherwise make the XML malformed. The closing
            // call uses the bare tag without the attribute.
            w.wGrupo(tag + QStringLiteral(" xCampo=\"") + EscapeXml(campo) + QLatin1Char('"'), t.idGrupo);
            const QString aparado = o->xCampo.trimmed();
            // wGrupo receives finished text and cannot apply the limits of the attribute, so they
            // are checked here, on the trimmed name for both kinds. Twenty characters pass and
            // twenty-one raise ERR_MSG_MAIOR.
            if (aparado.size() > 20)
                w.wAlerta(t.idAlerta, "xCampo", "Identificação do Campo", ERR_MSG_MAIOR);
            if (aparado.isEmpty())
                w.wAlerta(t.idAlerta, "xCampo", "Identificação do Campo", ERR_MSG_VAZIO);
            w.wStr(t.idTexto, "xTexto", 1, 60, 1, o->xTexto, "Conteúdo do Campo");
            w.wGrupo(QLatin1Char('/') + tag);
        }
    }
};

void TNFeW::GerarInfAdicObsCont() { TNFeWObservacoes::gerar(*this, kObsCont, FNFe->InfAdic.obsCont); }

void TNFeW::GerarInfAdicObsFisco() { TNFeWObservacoes::gerar(*this, kObsFisco, FNFe->InfAdic.obsFisco); }

void TNFeW::GerarInfAdicProcRef()
{
    const TprocRefCollection &lista = FNFe->InfAdic.procRef;
    for (const TprocRefCollectionItem *p : lista) {
        wGrupo(QStringLiteral("procRef"), "Z10");
        wStr("Z11", "nProc", 1, 60, 1, p->nProc, "Identificador do processo ou ato concessório");
        wStr("Z12", "indProc", 1, 1, 1, indProcToStr(p->indProc), "Indicador da origem do processo");
        // The type of act is written only for a process with origin ipSEFAZ; with another origin a
        // filled tpAto stays out of the XML.
        if (p->indProc == ipSEFAZ)
            wStr("Z13", "tpAto", 2, 2, 0, tpAtoToStr(p->tpAto), "Tipo do Ato Concessório");
        wGrupo(QStringLiteral("/procRef"));
    }
    wOcorrencias("Z10", "procRef", "", lista.Count(), 100);
}

// Layout 3.10 renamed the elements but kept the ids ZA02 and ZA03. Each branch tests and writes
// only the pair of its own layout, so data filled in the fields of the other one does not open the
// group.
void TNFeW::GerarExporta()
{
    const TExporta &e = FNFe->exporta;
    if (Antes(3.10)) {
        if (e.UFembarq.trimmed().isEmpty() && e.xLocEmbarq.trimmed().isEmpty())
            return;
        wGrupo(QStringLiteral("exporta"), "ZA01");
        wStr("ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, "Sigla da UF onde ocorrerá o embarque dos produtos");
        // Checked without an emptiness test, unlike the UF of a vehicle, because here the field is
        // required. A group opened by the place alone therefore puts an empty UF to the
        // validation.
        if (!ValidarUF(e.UFembarq))
            wAlerta("ZA02", "UFEmbarq", "Sigla da UF onde ocorrerá o embarque dos produtos", ERR_MSG_INVALIDO);
        wStr("ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, "Local onde ocorrerá o embarque dos produtos");
    } else {
        if (e.UFSaidaPais.trimmed().isEmpty() && e.xLocExporta.trimmed().isEmpty())
            return;
        wGrupo(QStringLiteral("exporta"), "ZA01");
        wStr("ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, "Sigla da UF onde ocorrerá o embarque dos produtos");
        if (!ValidarUF(e.UFSaidaPais))
            wAlerta("ZA02", "UFSaidaPais", "Sigla da UF onde ocorrerá o embarque dos produtos", ERR_MSG_INVALIDO);
        wStr("ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, "Local onde ocorrerá o embarque dos produtos");
        // The dispatch place is optional and does not open the group by itself.
        wStr("ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
    }
    // Shared by both branches. Their early returns come before the opening tag, so this line runs
    // only when exporta is open.
    wGrupo(QStringLiteral("/exporta"));
}

// Any one of the three references is enough to open the group, and each is optional within it.
void TNFeW::GerarCompra()
{
    const TCompra &c = FNFe->compra;
    if (c.xNEmp.trimmed().isEmpty() && c.xPed.trimmed().isEmpty() && c.xCont.trimmed().isEmpty())
        return;
    wGrupo(QStringLiteral("compra"), "ZB01");
    wStr("ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
    wStr("ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
    wStr("ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
    wGrupo(QStringLiteral("/compra"));
}

// Harvest, reference month or one of the two lists opens the group. Totals and values do not count
// in the test, yet they are required once it is open. The helpers are called among the fields
// because the daily supplies precede the totals and the deductions stand between totals and
// values.
void TNFeW::GerarCana()
{
    const TCana &c = FNFe->cana;
    if (c.safra.trimmed().isEmpty() && c.ref.trimmed().isEmpty() && c.fordia.IsEmpty() && c.deduc.IsEmpty())
        return;
    wGrupo(QStringLiteral("cana"), "ZC01");
    wStr("ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
    wStr("ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
    GerarforDia();
    wDec10(tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
    wDec10(tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
    wDec10(tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
    GerarDeduc();
    wDec(tcDe2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
    wDec(tcDe2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
    wDec(tcDe2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, "Valor Líquido dos Fornecimentos");
    wGrupo(QStringLiteral("/cana"));
}

void TNFeW::GerarforDia()
{
    const TForDiaCollection &lista = FNFe->cana.fordia;
    // The limit of 31 allows one entry for each day of a month. Only the count is looked at, so a
    // day entered twice is written twice.
    wOcorrencias("ZC04", "forDia", "Grupo de Fornecimento diário de cana", lista.Count(), 31);
    for (const TForDiaCollectionItem *f : lista) {
        // The day is an attribute and thus part of the tag text. As a number it needs no escaping,
        // unlike the xCampo of the observations.
        wGrupo(QStringLiteral("forDia dia=\"") + QString::number(f->dia) + QLatin1Char('"'), "ZC04");
        wDec(tcDe10, "ZC06", "qtde", 11, 21, 1, f->qtde, "Quantidade");
        wGrupo(QStringLiteral("/forDia"));
    }
}

// Writes nothing for an empty list. The deductions are not added up here: vTotDed is taken from
// the document by GerarCana, so the caller has to keep the two in agreement.
void TNFeW::GerarDeduc()
{
    const TDeducCollection &lista = FNFe->cana.deduc;
    wOcorrencias("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", lista.Count(), 10);
    for (const TDeducCollectionItem *d : lista) {
        wGrupo(QStringLiteral("deduc"), "ZC10");
        wStr("ZC11", "xDed", 1, 60, 1, d->xDed, "Descrição da Dedução");
        wDec(tcDe2, "ZC12", "vDed", 1, 15, 1, d->vDed, "Valor da Dedução");
        wGrupo(QStringLiteral("/deduc"));
    }
}

void TNFeW::GerarinfRespTec()
{
    const TinfRespTec &r = FNFe->infRespTec;
    // The CNPJ alone decides: contact, email and phone without it write nothing, and with it all
    // three are required.
    if (r.CNPJ.isEmpty())
        return;
    wGrupo(QStringLiteral("infRespTec"), "#081");
    FGerador->wCampoCNPJ(QStringLiteral("#082"), r.CNPJ, 1058, true);
    wStr("#083", "xContato", 2, 60, 1, r.xContato, "Nome do Contato");
    wStr("#084", "email", 6, 60, 1, r.email, "Endereço de Email");
    wStr("#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // The id and the secret must both be set, otherwise the two elements are left out together and
    // the contact data stands alone. The hash is computed over the access key, so FChaveNFe has to
    // be known before this group is written.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        wInt("#086", "idCSRT", 2, 2, 1, IdCSRT, "Identificador CSRT - Código de Segurança do Responsável Técnico");
        wStr("#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChaveNFe),
             "Hash do CSRT - Código de Segurança do Responsável Técnico");
    }
    wGrupo(QStringLiteral("/infRespTec"));
}
