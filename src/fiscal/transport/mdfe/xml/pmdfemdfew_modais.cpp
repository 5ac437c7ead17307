// The modal groups (road, air, waterway, rail) and the documents carried by unloading municipality.

#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace mdfe {

// Writes the transport-mode part and the carried-documents part of an MDF-e through FGerador,
// taking the values from FMDFe. GerarInfModal dispatches on Ide.modal to one mode writer, while
// GerarInfDoc separately walks the unloading municipalities. V3() decides which groups a layout
// accepts, and several values that do not fit the chosen layout go to wForaDoLeiaute instead of
// being written. Element order in the XML is the order of the calls, and each opening wGrupo needs
// its slash-prefixed partner, so calls cannot be moved freely. Lists are written in full before
// their count is checked against the limit.
void TMDFeW::GerarInfModal()
{
    // The attribute is carried inside the group name, so the closing call below names only the
    // element. The version written here comes from both the document version and the mode.
    wGrupo(QStringLiteral("infModal versaoModal=\"") + GetVersaoModalMDFe(FVersaoDF, FMDFe->Ide.modal) +
               QLatin1Char('"'),
           "#041");
    // There is no default branch, so a mode outside these four opens and closes infModal without
    // calling a writer.
    switch (FMDFe->Ide.modal) {
    case moRodoviario: GerarRodo(); break;
    case moAereo: GerarAereo(); break;
    case moAquaviario: GerarAquav(); break;
    case moFerroviario: GerarFerrov(); break;
    }
    wGrupo(QStringLiteral("/infModal"));
}

// ---------------------------------------------------------------------------------------------------
// Road

void TMDFeW::GerarRodo()
{
    const Trodo &r = FMDFe->rodo;
    wGrupo(QStringLiteral("rodo"), "#01");
    // In the version 3 layout RNTRC, CIOT and the toll voucher belong inside infANTT. Values still
    // filled in directly under rodo are reported and not written, so a caller has to fill
    // r.infANTT for them to reach the XML.
    if (V3()) {
        if (!vazio(r.RNTRC))
            wForaDoLeiaute("#02", "RNTRC", "RNTRC fora de infANTT");
        if (!vazio(r.CIOT))
            wForaDoLeiaute("#03", "CIOT", "CIOT fora de infANTT");
        if (r.valePed.disp.Count() > 0)
            wForaDoLeiaute("#23", "valePed", "Vale-Pedágio fora de infANTT");
        GerarInfANTT();
        GerarVeicTracao();
        GerarVeicReboque();
        wStr("#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto");
        // Each seal gets its own lacRodo group. The count goes to wOcorrencias after the loop, so
        // seals beyond 990 have already been written when the limit is looked at.
        for (const TlacresCollectionItem *l : r.lacRodo) {
            wGrupo(QStringLiteral("lacRodo"), "#57");
            wStr("#58", "nLacre", 1, 20, 1, l->nLacre, "Número dos Lacres");
            wGrupo(QStringLiteral("/lacRodo"));
        }
        wOcorrencias("#57", "lacRodo", "", r.lacRodo.Count(), 990);
    } else {
        const TinfANTT &a = r.infANTT;
        // This repeats the emptiness test of GerarInfANTT with the sense reversed, so the report
        // is made exactly when that method would have written a group. A new list added to infANTT
        // has to be added to both conditions.
        if (!vazio(a.RNTRC) || a.infCIOT.Count() > 0 || a.valePed.disp.Count() > 0 || a.infContratante.Count() > 0 ||
            a.infPag.Count() > 0)
            wForaDoLeiaute("#02", "infANTT", "Grupo de informações para Agência Reguladora");
        if (r.lacRodo.Count() > 0)
            wForaDoLeiaute("#57", "lacRodo", "Lacres");
        // Punctuation is stripped before the length check, so "12.345-678" becomes "12345678" and
        // meets the fixed size of 8.
        wStr("#02", "RNTRC", 8, 8, 0, OnlyNumber(r.RNTRC), "Registro Nacional de Transportadores Rodoviários de Carga");
        wStr("#03", "CIOT", 12, 12, 0, r.CIOT, "Código Identificador da Operação de Transporte");
        GerarVeicTracao();
        GerarVeicReboque();
        GerarValePed(r.valePed);
        wStr("#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto");
    }
    wGrupo(QStringLiteral("/rodo"));
}

// Leaves out the whole group when the registration and the four lists are all empty. One filled
// item is enough to open it, and the remaining parts then decide for themselves whether they have
// anything to write.
void TMDFeW::GerarInfANTT()
{
    const TinfANTT &a = FMDFe->rodo.infANTT;
    if (vazio(a.RNTRC) && a.infCIOT.Count() == 0 && a.valePed.disp.Count() == 0 && a.infContratante.Count() == 0 &&
        a.infPag.Count() == 0)
        return;
    wGrupo(QStringLiteral("infANTT"), "#02");
    wStr("#02", "RNTRC", 8, 8, 0, OnlyNumber(a.RNTRC), "Registro Nacional de Transportadores Rodoviários de Carga");
    for (const TinfCIOTCollectionItem *c : a.infCIOT) {
        wGrupo(QStringLiteral("infCIOT"), "#04");
        wStr("#05", "CIOT", 12, 12, 0, c->CIOT, "Código Identificador da Operação de Transporte");
        // Two IDs are passed because the same value may be written as a CNPJ or as a CPF, each
        // with its own ID.
        FGerador->wCampoCNPJCPF(QStringLiteral("#06"), QStringLiteral("#07"), c->CNPJCPF);
        wGrupo(QStringLiteral("/infCIOT"));
    }
    wOcorrencias("#04", "infCIOT", "", a.infCIOT.Count(), 990);
    GerarValePed(a.valePed);
    GerarInfContratante();
    GerarInfPag(a.infPag);
    wGrupo(QStringLiteral("/infANTT"));
}

// Serves both layouts: the version 3 path passes infANTT.valePed, the older path passes
// rodo.valePed. The number of disp items alone decides whether the group exists, so a vehicle
// category without any voucher is not written.
void TMDFeW::GerarValePed(const TvalePed &v)
{
    if (v.disp.Count() == 0)
        return;
    wGrupo(QStringLiteral("valePed"), "#23");
    for (const TdispCollectionItem *d : v.disp) {
        wGrupo(QStringLiteral("disp"), "#24");
        wStr("#25", "CNPJForn", 14, 14, 1, d->CNPJForn, "CNPJ da empresa fornecedora do Vale-Pedágio");
        // The older layout knows only CNPJPg. In version 3 the element is picked by length after
        // trimming: 14 characters give CNPJPg, and anything else, including an empty value, goes
        // to CPFPg. Punctuation is not stripped before counting, so the field has to hold bare
        // digits.
        if (!V3())
            wStr("#26", "CNPJPg", 14, 14, 0, d->CNPJPg, "CNPJ do responsável pelo pagamento do Vale-Pedágio");
        else if (d->CNPJPg.trimmed().size() == 14)
            wStr("#26", "CNPJPg", 14, 14, 0, d->CNPJPg, "CNPJ do responsável pelo pagamento do Vale-Pedágio");
        else
            wStr("#26", "CPFPg", 11, 11, 0, d->CNPJPg, "CPF do responsável pelo pagamento do Vale-Pedágio");
        wStr("#27", "nCompra", 1, 20, 0, d->nCompra, "Número do comprovante de compra");
        if (V3()) {
            wDec(tcDe2, "#20", "vValePed", 1, 15, 1, d->vValePed, "Valor do Vale-Pedagio");
            wStr("#", "tpValePed", 1, 2, 0, tpValePedToStr(d->tpValePed), "Tipo de Vale Pedágio");
        }
        wGrupo(QStringLiteral("/disp"));
    }
    wOcorrencias("#24", "disp", "", v.disp.Count(), 990);
    // The category belongs to valePed as a whole, so it is written once after all vouchers, not
    // inside each disp.
    if (V3())
        wStr("#", "categCombVeic", 1, 2, 0, categCombVeicToStr(v.categCombVeic), "Categoria de Combinação Veicular");
    wGrupo(QStringLiteral("/valePed"));
}

void TMDFeW::GerarInfContratante()
{
    const auto &l = FMDFe->rodo.infANTT.infContratante;
    for (const TinfContratanteCollectionItem *c : l) {
        wGrupo(QStringLiteral("infContratante"), "#15");
        wStr("#", "xNome", 2, 60, 0, c->xNome, "Razão Social ou Nome");
        // A foreign identifier takes precedence: when it is filled in, CNPJCPF is not written even
        // if it holds a value.
        if (!vazio(c->idEstrangeiro))
            wStr("#", "idEstrangeiro", 2, 20, 0, c->idEstrangeiro, "***");
        else
            FGerador->wCampoCNPJCPF(QStringLiteral("#16"), QStringLiteral("#17"), c->CNPJCPF);
        // The contract group needs both its number and a non-zero value. A number with a value of
        // 0 produces no infContrato, which keeps its two mandatory children from being requested
        // half empty.
        if (!vazio(c->infContrato.NroContrato) && !c->infContrato.vContratoGlobal.isZero()) {
            wGrupo(QStringLiteral("infContrato"), "#22");
            wStr("#23", "NroContrato", 1, 20, 1, c->infContrato.NroContrato, "Numero do Contrato do Transportador");
            wDec(tcDe2, "#24", "vContratoGlobal", 1, 15, 1, c->infContrato.vContratoGlobal, "Valor Global do Contrato");
            wGrupo(QStringLiteral("/infContrato"));
        }
        wGrupo(QStringLiteral("/infContratante"));
    }
    wOcorrencias("#15", "infContratante", "", l.Count(), 990);
}

// Writes one infPag group. Being a free function it depends only on the generator and the item
// passed in, so the lambdas below stand in for the wStr, wDec and wOcorrencias helpers of the
// class.
void GerarInfPagMDFe(TGerador &g, const TinfPagCollectionItem &p)
{
    // every element of the payment groups carries the ID "#"
    const QLatin1String id("#");
    // Text is trimmed here, so a value made only of blanks reaches wCampo as empty.
    auto str = [&](const char *tag, int min, int max, int occ, const QString &v, const char *desc) {
        g.wCampo(tcStr, id, QLatin1String(tag), min, max, occ, v.trimmed(), desc);
    };
    auto dec = [&](const char *tag, int occ, const Currency &v, const char *desc) {
        g.wCampo(tcDe2, id, QLatin1String(tag), 1, 15, occ, v, desc);
    };
    auto ocorrencias = [&](const char *tag, int count) {
        // Exactly 990 items pass and 991 raise the alert. The alert comes after the items have
        // been written and removes none of them.
        if (count > 990)
            g.wAlerta(QStringLiteral("#"), QString::fromLatin1(tag), QString(),
                      QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 990"));
    };
    g.wGrupo(QStringLiteral("infPag"), id);
    str("xNome", 2, 60, 0, p.xNome, "Razão Social ou Nome");
    // The same precedence as for the contracting party: a filled foreign identifier replaces CNPJ
    // or CPF.
    if (!p.idEstrangeiro.trimmed().isEmpty())
        str("idEstrangeiro", 2, 20, 0, p.idEstrangeiro, "Identificação do Estrangeiro");
    else
        g.wCampoCNPJCPF(QStringLiteral("#"), QStringLiteral("#"), p.CNPJCPF);
    for (const TCompCollectionItem *c : p.Comp) {
        g.wGrupo(QStringLiteral("Comp"), id);
        str("tpComp", 2, 2, 1, TCompToStr(c->tpComp), "Tipo de Componente de Pagamento do Frete");
        dec("vComp", 1, c->vComp, "Valor do Componente de Pagamento do Frete");
        str("xComp", 2, 60, 0, c->xComp, "Descrição do Componente de Pagamento do Frete (Outros)");
        g.wGrupo(QStringLiteral("/Comp"), id);
    }
    ocorrencias("Comp", p.Comp.Count());
    dec("vContrato", 1, p.vContrato, "Valor do Contrato");
    str("indAltoDesemp", 1, 1, 0, indAltoDesempToStr(p.indAltoDesemp), "");
    str("indPag", 1, 1, 1, TIndPagToStr(p.indPag), "Indicador da forma de pagamento");
    dec("vAdiant", 0, p.vAdiant, "Valor do Adiantamento");
    // The flag is written only as "1". Any other state leaves the element out; there is no "0"
    // form.
    if (p.indAntecipaAdiant == tiSim)
        str("indAntecipaAdiant", 1, 1, 1, QStringLiteral("1"), "");
    // Instalments depend on the payment indicator, not on the list. Items in infPrazo are neither
    // written nor counted unless indPag is ipPrazo.
    if (p.indPag == ipPrazo) {
        for (const TInfPrazoCollectionItem *z : p.infPrazo) {
            g.wGrupo(QStringLiteral("infPrazo"), id);
            // Pads the instalment number with zeros to the fixed width of three: 7 becomes "007"
            // and 45 becomes "045". rightJustified does not cut by default, so 1000 stays four
            // characters long and exceeds the maximum passed here.
            str("nParcela", 3, 3, 1, QString::number(z->nParcela).rightJustified(3, QLatin1Char('0')), "Numero da Parcela");
            g.wCampo(tcDat, QStringLiteral("#"), QStringLiteral("dVenc"), 10, 10, 1, z->dVenc, QStringLiteral("Data de vencimento"));
            dec("vParcela", 1, z->vParcela, "Valor da Parcela");
            g.wGrupo(QStringLiteral("/infPrazo"), id);
        }
        ocorrencias("infPrazo", p.infPrazo.Count());
    }
    str("tpAntecip", 1, 1, 0, tpAntecipToStr(p.tpAntecip), "Tipo de Permissão de Antecipação das parcelas");
    g.wGrupo(QStringLiteral("infBanc"), id);
    const TinfBanc &b = p.infBanc;
    // One payment route is written, in this priority: PIX key, then CNPJIPEF, then bank and
    // branch. With all three empty, infBanc is still opened and the last branch requests codBanco
    // and codAgencia as mandatory fields with empty values.
    if (!b.PIX.trimmed().isEmpty()) {
        str("PIX", 2, 60, 1, b.PIX, "Chave PIX");
    } else if (!b.CNPJIPEF.trimmed().isEmpty()) {
        str("CNPJIPEF", 14, 14, 1, b.CNPJIPEF, "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
        str("codBanco", 3, 5, 1, b.codBanco, "Código do Banco");
        str("codAgencia", 1, 10, 1, b.codAgencia, "Código da Agência");
    }
    g.wGrupo(QStringLiteral("/infBanc"), id);
    g.wGrupo(QStringLiteral("/infPag"), id);
}

// Writes each payment through the free function and checks the number of infPag groups. The limits
// on the lists nested in each payment are checked inside that function.
void TMDFeW::GerarInfPag(const TMDFeLista<TinfPagCollectionItem> &l)
{
    for (const TinfPagCollectionItem *p : l)
        GerarInfPagMDFe(*FGerador, *p);
    wOcorrencias("#", "infPag", "", l.Count(), 990);
}

// Shared by the tractor and the trailers; reboque changes only the IDs, not the elements. The
// owner is skipped when document, RNTRC and name are all blank. Filling any one of them opens the
// group, and the other fields are then requested as mandatory. A state registration or UF on its
// own does not open it.
void TMDFeW::GerarProp(const Tprop &p, bool reboque)
{
    if (vazio(p.CNPJCPF) && vazio(p.RNTRC) && vazio(p.xNome))
        return;
    struct Ids {
        const char *grupo, *cnpj, *cpf, *rntrc, *nome, *ie, *uf, *tp;
    };
    // The same element has a different ID in each vehicle group: RNTRC, for instance, is "#33"
    // under a trailer and "#13" under the tractor.
    const Ids ids = reboque ? Ids{"#30", "#31", "#32", "#33", "#34", "#35", "#36", "#37"}
                            : Ids{"#32", "#11", "#12", "#13", "#14", "#15", "#16", "#17"};
    wGrupo(QStringLiteral("prop"), ids.grupo);
    FGerador->wCampoCNPJCPF(QString::fromLatin1(ids.cnpj), QString::fromLatin1(ids.cpf), p.CNPJCPF);
    wStr(ids.rntrc, "RNTRC", 8, 8, 1, OnlyNumber(p.RNTRC), "Registro Nacional de Transportadores Rodoviários de Carga");
    wStr(ids.nome, "xNome", 2, 60, 1, p.xNome, "Razão Social ou Nome");
    const QString ie = p.IE.trimmed();
    // An empty value or the exact word "ISENTO" is passed on unchanged with a minimum length of 0,
    // because OnlyNumber would reduce the word to nothing. Everything else is cut down to its
    // digits and needs at least two.
    if (ie.isEmpty() || ie == QLatin1String("ISENTO"))
        wStr(ids.ie, "IE", 0, 14, 1, ie, "Inscrição Estadual");
    else
        wStr(ids.ie, "IE", 2, 14, 1, OnlyNumber(ie), "Inscrição Estadual");
    // This check runs only when the option asks for it, and it gets the trimmed value rather than
    // the digits written above. The UF is passed along because the validation is made against the
    // owner's state.
    if (FOpcoes.ValidarInscricoes && !ie.isEmpty() && !ValidarIE(ie, p.UF))
        wInvalido(ids.ie, "IE", "Inscrição Estadual");
    wStr(ids.uf, "UF", 2, 2, 1, p.UF, "Código do UF (Unidade da Federação)");
    // Unlike the vehicle's UF, which is tested only when filled in, the owner's UF is tested even
    // when blank, since it is mandatory within this group.
    if (!ValidarUF(p.UF))
        wInvalido(ids.uf, "UF", "Sigla da UF");
    wStr(ids.tp, "tpProp", 1, 1, 1, TpPropToStr(p.tpProp), "Tipo de Proprietário");
    wGrupo(QStringLiteral("/prop"));
}

void TMDFeW::GerarVeicTracao()
{
    // The owner group and the drivers sit between the capacities and the body type, so the nested
    // calls have to stay in the middle of the method.
    const TveicTracao &v = FMDFe->rodo.veicTracao;
    wGrupo(QStringLiteral("veicTracao"), "#04");
    wStr("#05", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
    wStr("#06", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
    wStr("#06a", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
    wInt("#07", "tara", 1, 6, 1, v.tara, "Tara em KG");
    // Capacity in kilograms is optional for the tractor (0 occurrences) but mandatory for a
    // trailer (1) in GerarVeicReboque.
    wInt("#08", "capKG", 1, 6, 0, v.capKG, "Capacidade em KG");
    wInt("#09", "capM3", 1, 3, 0, v.capM3, "Capacidade em m3");
    GerarProp(v.prop, false);
    for (const TcondutorCollectionItem *c : v.condutor) {
        wGrupo(QStringLiteral("condutor"), "#18");
        wStr("#19", "xNome", 2, 60, 1, c->xNome, "Razão Social ou Nome");
        wStr("#20", "CPF", 11, 11, 1, c->CPF, "CPF");
        wGrupo(QStringLiteral("/condutor"));
    }
    // Ten drivers fit the limit. An eleventh has already been written by the time the count is
    // handed over.
    wOcorrencias("#18", "condutor", "", v.condutor.Count(), 10);
    wStr("#21", "tpRod", 2, 2, 1, TpRodadoToStr(v.tpRod), "Tipo de Rodado");
    wStr("#22", "tpCar", 2, 2, 1, TpCarroceriaToStr(v.tpCar), "Tipo de Carroceria");
    wStr("#23", "UF", 2, 2, 0, v.UF, "Código do UF (Unidade da Federação)");
    if (!vazio(v.UF) && !ValidarUF(v.UF))
        wInvalido("#23", "UF", "Sigla da UF");
    wGrupo(QStringLiteral("/veicTracao"));
}

// Writes one veicReboque group per trailer and nothing at all when the list is empty. The IDs run
// separately from the tractor's, which is why GerarProp is told here that the owner belongs to a
// trailer.
void TMDFeW::GerarVeicReboque()
{
    const auto &l = FMDFe->rodo.veicReboque;
    for (const TveicReboqueCollectionItem *v : l) {
        wGrupo(QStringLiteral("veicReboque"), "#24");
        wStr("#25", "cInt", 1, 10, 0, v->cInt, "Código interno do veículo");
        wStr("#26", "placa", 1, 7, 1, v->placa, "Placa do Veículo");
        wStr("#26a", "RENAVAM", 9, 11, 0, v->RENAVAM, "RENAVAM");
        wInt("#27", "tara", 1, 6, 1, v->tara, "Tara em KG");
        wInt("#28", "capKG", 1, 6, 1, v->capKG, "Capacidade em KG");
        wInt("#29", "capM3", 1, 3, 0, v->capM3, "Capacidade em m3");
        GerarProp(v->prop, true);
        wStr("#38", "tpCar", 2, 2, 1, TpCarroceriaToStr(v->tpCar), "Tipo de Carroceria");
        wStr("#39", "UF", 2, 2, 0, v->UF, "Código do UF (Unidade da Federação)");
        if (!vazio(v->UF) && !ValidarUF(v->UF))
            wInvalido("#39", "UF", "Sigla da UF");
        wGrupo(QStringLiteral("/veicReboque"));
    }
    // Three trailers are the maximum; the full list is written first and only then counted.
    wOcorrencias("#15", "veicReboque", "", l.Count(), 3);
}

// ---------------------------------------------------------------------------------------------------
// Air, waterway, rail

void TMDFeW::GerarAereo()
{
    const Taereo &a = FMDFe->aereo;
    wGrupo(QStringLiteral("aereo"), "#01");
    wStr("#02", "nac", 1, 4, 1, a.nac, "Marca da Nacionalidade da Aeronave");
    wStr("#03", "matr", 1, 6, 1, a.matr, "Marca da Matricula da Aeronave");
    wStr("#04", "nVoo", 5, 9, 1, a.nVoo, "Número do Vôo");
    wStr("#05", "cAerEmb", 3, 4, 1, a.cAerEmb, "Aeródromo de Embarque");
    wStr("#06", "cAerDes", 3, 4, 1, a.cAerDes, "Aeródromo de Destino");
    // The flight date is the one optional field of this group; the five text fields above are
    // passed as mandatory.
    wData("#07", "dVoo", 0, a.dVoo, "Data do Vôo");
    wGrupo(QStringLiteral("/aereo"));
}

void TMDFeW::GerarAquav()
{
    const Taquav &a = FMDFe->aquav;
    wGrupo(QStringLiteral("aquav"), "#01");
    // The identification of the vessel depends on the layout: version 3 requests irin, the older
    // one the CNPJ of the shipping agency. Only the value for the active layout is read.
    if (V3()) {
        wStr("#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado");
    } else {
        wStr("#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação");
    }
    wStr("#04", "tpEmb", 2, 2, 1, a.tpEmb, "Tipo de Embarcação");
    wStr("#05", "cEmbar", 1, 10, 1, a.cEmbar, "Código da Embarcação");
    wStr("#06", "xEmbar", 1, 60, 1, a.xEmbar, "Nome da Embarcação");
    wStr("#07", "nViag", 1, 10, 1, a.nViagem, "Número da Viagem");
    wStr("#08", "cPrtEmb", 1, 5, 1, a.cPrtEmb, "Código do Porto de Embarque");
    wStr("#09", "cPrtDest", 1, 5, 1, a.cPrtDest, "Código do Porto de Destino");
    // Transshipment port and navigation type exist only in version 3 and have to come before the
    // terminals.
    if (V3()) {
        wStr("#10", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
        wStr("#11", "tpNav", 1, 1, 0, TpNavegacaoToStr(a.tpNav), "Tipo de Navegação");
    }
    for (const TinfTermCarregCollectionItem *t : a.infTermCarreg) {
        wGrupo(QStringLiteral("infTermCarreg"), "#12");
        wStr("#13", "cTermCarreg", 1, 8, 1, t->cTermCarreg, "Código do Terminal de Carregamento");
        wStr("#13", "xTermCarreg", 1, 60, 1, t->xTermCarreg, "Nome do Terminal de Carregamento");
        wGrupo(QStringLiteral("/infTermCarreg"));
    }
    wOcorrencias("#12", "infTermCarreg", "", a.infTermCarreg.Count(), 5);
    for (const TinfTermDescarregCollectionItem *t : a.infTermDescarreg) {
        wGrupo(QStringLiteral("infTermDescarreg"), "#14");
        wStr("#15", "cTermDescarreg", 1, 8, 1, t->cTermDescarreg, "Código do Terminal de Descarregamento");
        wStr("#15", "xTermDescarreg", 1, 60, 1, t->xTermDescarreg, "Nome do Terminal de Descarregamento");
        wGrupo(QStringLiteral("/infTermDescarreg"));
    }
    wOcorrencias("#14", "infTermDescarreg", "", a.infTermDescarreg.Count(), 5);
    for (const TinfEmbCombCollectionItem *e : a.infEmbComb) {
        wGrupo(QStringLiteral("infEmbComb"), "#16");
        wStr("#17", "cEmbComb", 1, 10, 1, e->cEmbComb, "Código da Embarcação do comboio");
        // The barge identifier is mandatory in version 3 and is left out otherwise, so an older
        // document carries only the vessel code for each item.
        if (V3())
            wStr("#18", "xBalsa", 1, 60, 1, e->xBalsa, "Identificador da Balsa");
        wGrupo(QStringLiteral("/infEmbComb"));
    }
    wOcorrencias("#16", "infEmbComb", "", a.infEmbComb.Count(), 30);
    for (const TinfUnidCargaVaziaCollectionItem *u : a.infUnidCargaVazia) {
        wGrupo(QStringLiteral("infUnidCargaVazia"), "#019");
        wStr("#020", "idUnidCargaVazia", 1, 20, 1, u->idUnidCargaVazia, "Identificação da Unidade de Carga");
        wStr("#021", "tpUnidCargaVazia", 1, 1, 1, UnidCargaToStr(u->tpUnidCargaVazia), "Tipo de Unidade de Carga");
        wGrupo(QStringLiteral("/infUnidCargaVazia"));
    }
    wOcorrencias("#19", "infUnidCargaVazia", "", a.infUnidCargaVazia.Count(), 999);
    // Empty cargo units above are written in both layouts, but empty transport units only in
    // version 3. For an older layout a filled list is reported, so the caller learns that its
    // items were left out.
    if (V3()) {
        for (const TinfUnidTranspVaziaCollectionItem *u : a.infUnidTranspVazia) {
            wGrupo(QStringLiteral("infUnidTranspVazia"), "#022");
            wStr("#023", "idUnidTranspVazia", 1, 20, 1, u->idUnidTranspVazia, "Identificação da Unidade de Transporte");
            wStr("#024", "tpUnidTranspVazia", 1, 1, 1, UnidTranspToStr(u->tpUnidTranspVazia),
                 "Tipo de Unidade de Transporte");
            wGrupo(QStringLiteral("/infUnidTranspVazia"));
        }
        wOcorrencias("#22", "infUnidTranspVazia", "", a.infUnidTranspVazia.Count(), 999);
    } else if (a.infUnidTranspVazia.Count() > 0) {
        wForaDoLeiaute("#022", "infUnidTranspVazia", "Unidades de transporte vazias");
    }
    wGrupo(QStringLiteral("/aquav"));
}

void TMDFeW::GerarFerrov()
{
    const Tferrov &f = FMDFe->ferrov;
    wGrupo(QStringLiteral("ferrov"), "#01");
    wGrupo(QStringLiteral("trem"), "#02");
    wStr("#03", "xPref", 1, 10, 1, f.xPref, "Prefixo do Trem");
    // A zero date skips the call altogether, so an unset release time produces no dhTrem element.
    if (!f.dhTrem.isZero())
        wDataHora("#04", "dhTrem", 0, f.dhTrem, "Data e Hora de liberação do Trem na origem");
    wStr("#05", "xOri", 1, 3, 1, f.xOri, "Origem do Trem");
    wStr("#06", "xDest", 1, 3, 1, f.xDest, "Destino do Trem");
    wInt("#07", "qVag", 1, 3, 1, f.qVag, "Quantidade de vagões carregados");
    wGrupo(QStringLiteral("/trem"));
    for (const TvagCollectionItem *v : f.vag) {
        wGrupo(QStringLiteral("vag"), "#08");
        // The weights and the wagon type exist from version 3 on and come before the series. The
        // test reads the document version directly.
        if (FMDFe->infMDFe.versao >= 3) {
            wQtd(tcDe3, "#09", "pesoBC", 1, 7, 1, v->pesoBC, "****");
            wQtd(tcDe3, "#10", "pesoR", 1, 7, 1, v->pesoR, "****");
            wStr("#11", "tpVag", 1, 3, 0, v->tpVag, "****");
        }
        wStr("#12", "serie", 3, 3, 1, v->serie, "Número de série");
        wInt("#13", "nVag", 1, 8, 1, v->nVag, "Número de Identificação do vagão");
        wInt("#14", "nSeq", 1, 3, 0, v->nSeq, "Sequência do vagão na composição");
        // Wagon quantities are passed with the three-decimal type tcDe3, unlike the two-decimal
        // tcDe2 of the apportioned quantities in GerarUnidades.
        wQtd(tcDe3, "#15", "TU", 1, 7, 1, v->TU, "Tonelada Útil");
        wGrupo(QStringLiteral("/vag"));
    }
    wOcorrencias("#08", "vag", "", f.vag.Count(), 990);
    wGrupo(QStringLiteral("/ferrov"));
}

// ---------------------------------------------------------------------------------------------------
// Documents carried

bool TMDFeW::textoDireto() const
{
    // Tells whether fixed text may be sent straight to the output in place of wGrupo and wCampo.
    // The literal tags contain neither indentation nor a namespace prefix, so either setting rules
    // the shortcut out, as does a run that only validates.
    const TGeradorOpcoes &o = FGerador->Opcoes();
    return !o.IdentarXML && !o.SomenteValidar && FGerador->Prefixo().isEmpty();
}

// Accepts a key only if it can be copied to the output as it stands: exactly 44 characters, each
// an ASCII digit, with a valid check. Nothing is trimmed, so a key with spaces returns false and
// takes the ordinary route, where GerarChave cleans it.
bool TMDFeW::chaveValida(const QString &chave)
{
    if (chave.size() != 44)
        return false;
    // The explicit range is narrower than QChar::isDigit, which also accepts decimal digits of
    // other scripts.
    for (const QChar ch : chave)
        if (ch.unicode() < u'0' || ch.unicode() > u'9')
            return false;
    return ValidarChave(chave);
}

// Reduces the key to its digits before writing and checking it. A key printed in eleven blocks of
// four with spaces between them has 54 characters and becomes 44. An empty key is left to the
// mandatory-field handling of wCampo and is not reported a second time as invalid.
void TMDFeW::GerarChave(const char *id, const char *tag, const QString &chave, const char *desc)
{
    const QString digitos = OnlyNumber(chave);
    FGerador->wCampo(tcEsp, QLatin1String(id), QLatin1String(tag), 44, 44, 1, digitos, desc);
    if (!digitos.isEmpty() && !ValidarChave(digitos))
        wInvalido(id, tag, desc);
}

// Writes the transport units of one document as nested groups: the unit, its seals, its cargo
// units with their own seals, and the apportioned quantities. An empty list writes nothing, so
// callers need no test of their own.
void TMDFeW::GerarUnidades(const TinfUnidTranspCTeCollection &l)
{
    for (const TinfUnidTranspCollectionItem *u : l) {
        wGrupo(QStringLiteral("infUnidTransp"), "#051");
        wStr("#052", "tpUnidTransp", 1, 1, 1, UnidTranspToStr(u->tpUnidTransp), "Tipo de Unidade de Transporte");
        wStr("#053", "idUnidTransp", 1, 20, 1, u->idUnidTransp, "Identificação da Unidade de Transporte");
        for (const TlacresCollectionItem *x : u->lacUnidTransp) {
            wGrupo(QStringLiteral("lacUnidTransp"), "#054");
            wStr("#055", "nLacre", 1, 20, 1, x->nLacre, "Número dos Lacres");
            wGrupo(QStringLiteral("/lacUnidTransp"));
        }
        for (const TinfUnidCargaCollectionItem *c : u->infUnidCarga) {
            wGrupo(QStringLiteral("infUnidCarga"), "#056");
            wStr("#057", "tpUnidCarga", 1, 1, 1, UnidCargaToStr(c->tpUnidCarga), "Tipo de Unidade de Carga");
            wStr("#058", "idUnidCarga", 1, 20, 1, c->idUnidCarga, "Identificação da Unidade de Carga");
            for (const TlacresCollectionItem *x : c->lacUnidCarga) {
                wGrupo(QStringLiteral("lacUnidCarga"), "#059");
                wStr("#060", "nLacre", 1, 20, 1, x->nLacre, "Número dos Lacres");
                wGrupo(QStringLiteral("/lacUnidCarga"));
            }
            wQtd(tcDe2, "#061", "qtdRat", 1, 5, 0, c->qtdRat, "Quantidade Rateada");
            wGrupo(QStringLiteral("/infUnidCarga"));
        }
        // This is the quantity of the transport unit itself. It follows all the cargo units, each
        // of which has already written its own qtdRat.
        wQtd(tcDe2, "#062", "qtdRat", 1, 5, 0, u->qtdRat, "Quantidade Rateada");
        wGrupo(QStringLiteral("/infUnidTransp"));
    }
}

// Dangerous goods exist only in version 3, so for older layouts the list is skipped without a
// report. idMax serves only the count check, because the callers number this group differently:
// "#89" for a CT-e, "#369" for an NF-e or a transported MDF-e. The fields keep the same IDs in
// every case.
void TMDFeW::GerarPeri(const TPeriCTeCollection &l, const char *idMax)
{
    if (!V3())
        return;
    for (const TPeriCollectionItem *p : l) {
        wGrupo(QStringLiteral("peri"), "#89");
        wStr("#90", "nONU", 1, 4, 1, p->nONU, "Número ONU/UN");
        wStr("#91", "xNomeAE", 1, 150, 1, p->xNomeAE, "Nome apropriado para embarque do produto");
        wStr("#92", "xClaRisco", 1, 40, 1, p->xClaRisco, "Classe e Risco secundário");
        wStr("#93", "grEmb", 1, 6, 0, p->grEmb, "Grupo de Embalagem");
        wStr("#94", "qTotProd", 1, 20, 1, p->qTotProd, "Quantidade total por produto");
        wStr("#95", "qVolTipo", 1, 60, 0, p->qVolTipo, "Quantidade e tipo de volumes");
        wGrupo(QStringLiteral("/peri"));
    }
    wOcorrencias(idMax, "peri", "", l.Count(), 990);
}

// Writes one infMunDescarga per unloading municipality with its documents. The issuer type chooses
// the family: teTransportadora writes CT-e and paper CT, any other type writes NF-e and paper NF.
// Items in the family not chosen are neither written nor reported.
void TMDFeW::GerarInfDoc()
{
    const auto &l = FMDFe->infDoc.infMunDescarga;
    const TTpEmitenteMDFe tpEmit = FMDFe->Ide.tpEmit;
    wGrupo(QStringLiteral("infDoc"), "#040");
    for (const TinfMunDescargaCollectionItem *m : l) {
        wGrupo(QStringLiteral("infMunDescarga"), "#045");
        wInt("#046", "cMunDescarga", 7, 7, 1, m->cMunDescarga, "Código do Município");
        // The code is written first and checked afterwards, so an invalid municipality is reported
        // while its group still appears in the output.
        if (!ValidarMunicipio(m->cMunDescarga))
            wInvalido("#045", "cMunDescarga", "Código do Município");
        wStr("#046", "xMunDescarga", 2, 60, 1, m->xMunDescarga, "Nome do Município");
        if (tpEmit == teTransportadora) {
            // The generator settings are asked once per municipality instead of once per document,
            // since they are the same for every item of the loop.
            const bool direto = textoDireto();
            for (const TinfCTeCollectionItem *c : m->infCTe) {
                // The shortcut is allowed only if the key is the sole content of the group. Any
                // child added to infCTe in the long route has to be tested here too, or it would
                // be lost for documents with a valid key. A partial delivery quantity always leads
                // to the long route, which then decides whether the group applies.
                if (direto && c->infUnidTransp.Count() == 0 && c->peri.Count() == 0 && c->SegCodBarra.isEmpty() &&
                    c->indReentrega.isEmpty() && c->infEntregaParcial.qtdTotal.isZero() &&
                    c->infEntregaParcial.qtdParcial.isZero() && chaveValida(c->chCTe)) {
                    FGerador->wTexto(QStringLiteral("<infCTe><chCTe>"));
                    // The key can be inserted without escaping because chaveValida has just
                    // established that it consists of digits only.
                    FGerador->wTexto(c->chCTe);
                    FGerador->wTexto(QStringLiteral("</chCTe></infCTe>"));
                    continue;
                }
                wGrupo(QStringLiteral("infCTe"), "#048");
                GerarChave("#049", "chCTe", c->chCTe, "Chave de acesso do CT-e referenciado");
                wStr("#050", "SegCodBarra", 36, 36, 0, c->SegCodBarra, "Segundo código de barras");
                if (V3())
                    wStr("#050", "indReentrega", 1, 1, 0, c->indReentrega, "Indicador de reentrega");
                GerarUnidades(c->infUnidTransp);
                GerarPeri(c->peri, "#89");
                const TinfEntregaParcial &e = c->infEntregaParcial;
                // Partial delivery is limited to version 3 air transport. One non-zero quantity is
                // enough for the group, and both are then written: a total of 10 with a partial of
                // 0 gives two elements.
                if (V3() && FMDFe->Ide.modal == moAereo && (!e.qtdTotal.isZero() || !e.qtdParcial.isZero())) {
                    wGrupo(QStringLiteral("infEntregaParcial"), "#96");
                    wQtd(tcDe4, "#97", "qtdTotal", 1, 15, 1, e.qtdTotal, "Quantidade Total");
                    wQtd(tcDe4, "#98", "qtdParcial", 1, 15, 1, e.qtdParcial, "Quantidade Parcial");
                    wGrupo(QStringLiteral("/infEntregaParcial"));
                }
                wGrupo(QStringLiteral("/infCTe"));
            }
            // The count comes from the list, so documents written through the shortcut are
            // included.
            wOcorrencias("#048", "infCTe", "", m->infCTe.Count(), 10000);
            // Paper documents do not exist in version 3. They are reported once per municipality,
            // and the loop below leaves at its first item, so none of them is written.
            if (V3() && m->infCT.Count() > 0)
                wForaDoLeiaute("#051", "infCT", "Conhecimentos em papel");
            for (const TinfCTCollectionItem *c : m->infCT) {
                if (V3())
                    break;
                wGrupo(QStringLiteral("infCT"), "#051");
                wStr("#052", "nCT", 1, 20, 1, c->nCT, "Número do CT");
                wInt("#053", "serie", 1, 3, 1, c->serie, "Série do Documento Fiscal");
                wInt("#054", "subser", 1, 2, 1, c->subser, "Subsérie do CT");
                wData("#055", "dEmi", 1, c->dEmi, "Data de emissão");
                wDec(tcDe2, "#056", "vCarga", 1, 15, 1, c->vCarga, "Valor do documento");
                GerarUnidades(c->infUnidTransp);
                wGrupo(QStringLiteral("/infCT"));
            }
            if (!V3())
                wOcorrencias("#051", "infCT", "", m->infCT.Count(), 10000);
        } else {
            // The same shortcut as for CT-e, without the partial delivery test because infNFe has
            // no such group.
            const bool direto = textoDireto();
            for (const TinfNFeCollectionItem *n : m->infNFe) {
                // a bare valid key (the bulk of a large manifest) is written straight: the same bytes
                if (direto && n->infUnidTransp.Count() == 0 && n->peri.Count() == 0 && n->SegCodBarra.isEmpty() &&
                    n->indReentrega.isEmpty() && chaveValida(n->chNFe)) {
                    FGerador->wTexto(QStringLiteral("<infNFe><chNFe>"));
                    FGerador->wTexto(n->chNFe);
                    FGerador->wTexto(QStringLiteral("</chNFe></infNFe>"));
                    continue;
                }
                wGrupo(QStringLiteral("infNFe"), "#057");
                GerarChave("#058", "chNFe", n->chNFe, "Chave de acesso das NF-e referenciadas");
                wStr("#059", "SegCodBarra", 36, 36, 0, n->SegCodBarra, "Segundo código de barras");
                if (V3())
                    wStr("#050", "indReentrega", 1, 1, 0, n->indReentrega, "Indicador de reentrega");
                GerarUnidades(n->infUnidTransp);
                GerarPeri(n->peri, "#369");
                wGrupo(QStringLiteral("/infNFe"));
            }
            wOcorrencias("#057", "infNFe", "", m->infNFe.Count(), 10000);
            if (V3() && m->infNF.Count() > 0)
                wForaDoLeiaute("#060", "infNF", "Notas fiscais em papel");
            for (const TinfNFCollectionItem *n : m->infNF) {
                if (V3())
                    break;
                wGrupo(QStringLiteral("infNF"), "#060");
                FGerador->wCampoCNPJ(QStringLiteral("#061"), n->CNPJ, 1058, true);
                wStr("#062", "UF", 2, 2, 1, n->UF, "Sigla da UF");
                // The number is turned into text before the call, so 0 arrives as "0" and not as
                // an empty value.
                wStr("#063", "nNF", 1, 20, 1, QString::number(n->nNF), "Número do Documento Fiscal");
                wInt("#064", "serie", 1, 3, 1, n->serie, "Série do Documento Fiscal");
                wData("#065", "dEmi", 1, n->dEmi, "Data de emissão");
                wDec(tcDe2, "#066", "vNF", 1, 15, 1, n->vNF, "Valor do documento");
                wInt("#067", "PIN", 2, 9, 0, n->PIN, "PIN SUFRAMA");
                GerarUnidades(n->infUnidTransp);
                wGrupo(QStringLiteral("/infNF"));
            }
            if (!V3())
                wOcorrencias("#060", "infNF", "", m->infNF.Count(), 10000);
        }
        // Transported manifests depend only on the waterway mode, not on the issuer type, so they
        // can follow either family of documents in the same municipality.
        if (FMDFe->Ide.modal == moAquaviario) {
            for (const TinfMDFeTranspCollectionItem *t : m->infMDFeTransp) {
                wGrupo(QStringLiteral("infMDFeTransp"), "#057");
                GerarChave("#058", "chMDFe", t->chMDFe, "Chave de acesso do MDF-e transportado");
                if (V3())
                    wStr("#050", "indReentrega", 1, 1, 0, t->indReentrega, "Indicador de reentrega");
                GerarUnidades(t->infUnidTransp);
                GerarPeri(t->peri, "#369");
                wGrupo(QStringLiteral("/infMDFeTransp"));
            }
            wOcorrencias("#057", "infMDFeTransp", "", m->infMDFeTransp.Count(), 10000);
        }
        wGrupo(QStringLiteral("/infMunDescarga"));
    }
    // The limit of 1000 applies to municipalities; the limits of 10000 above apply to each
    // document list within one of them.
    wOcorrencias("#045", "infMunDescarga", "", l.Count(), 1000);
    wGrupo(QStringLiteral("/infDoc"));
}

} // namespace mdfe
