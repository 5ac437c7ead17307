// The ICMS group of an item: one inner group chosen by the single-phase fuel situation, the regime and
// the CST or CSOSN. Every element has one standard definition (the table below); a group writes runs
// of them, some by block, with the few differences given where it writes them.

#include "fiscal/nfe/xml/pcnnfew.h"

namespace {

namespace ic {

// Names the ICMS elements, and each value is also the index of its row in kDefs. The two lists
// must keep the same order: a new element goes at the same place in both. If two entries were
// swapped in only one of them the code would still compile, but a group would write the tag and
// value of the wrong element.
enum E {
    orig, CST, CSOSN, modBC, pRedBC, vBC, pICMS, vICMSOp, pDif, vICMSDif, vICMS, vBCFCP, pFCP, vFCP, pFCPDif,
    vFCPDif, vFCPEfet, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, UFST, pBCOp,
    vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, vICMSDeson, motDesICMS, pCredSN,
    vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSSTDeson, motDesICMSST, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet,
    qBCMono, adRemICMS, vICMSMono, qBCMonoReten, adRemICMSReten, vICMSMonoReten, pRedAdRem, motRedAdRem,
    vICMSMonoOp, vICMSMonoDif, qBCMonoRet, adRemICMSRet, vICMSMonoRet
};

// Selects the writer used by w: fCodigo goes through texto and wStr, fTaxa through wTaxa, and fDe2
// and fDe4 through wDec with two or four decimals.
enum Formato : std::uint8_t { fCodigo, fDe2, fTaxa, fDe4 };

// The standard way to write one element. The id is not unique: the quantity and the ad rem rate of
// the single-phase groups, for example, share N15.
struct Def {
    const char *tag;
    const char *id;
    Formato formato;
    // Size limits and occurrence, 1 for a required element and 0 for an optional one. The limits
    // are not used for fTaxa, since wTaxa takes none.
    int min, max, occ;
    // A pointer to member, so that the constant table can name the field and the value is read
    // from the ICMS of the current item.
    Currency TICMS::*valor; // null for the code and text elements
    const char *desc;
};

// Occurrence -1 stands for the forced-element rule of vICMSSubstituto.
const Def kDefs[] = {
    {"orig", "N11", fCodigo, 1, 1, 1, nullptr, "Origem da mercadoria"},
    {"CST", "N12", fCodigo, 2, 2, 1, nullptr, "Código da situação tributária"},
    {"CSOSN", "N12a", fCodigo, 3, 3, 1, nullptr, "Código de Situação da Operação – Simples Nacional"},
    {"modBC", "N13", fCodigo, 1, 1, 1, nullptr, "Modalidade de determinação da BC do ICMS"},
    {"pRedBC", "N14", fTaxa, 1, 7, 1, &TICMS::pRedBC, "Percentual da Redução de BC"},
    {"vBC", "N15", fDe2, 1, 15, 1, &TICMS::vBC, "Valor da BC do ICMS"},
    {"pICMS", "N16", fTaxa, 1, 7, 1, &TICMS::pICMS, "Alíquota do imposto"},
    {"vICMSOp", "N16a", fDe2, 1, 15, 1, &TICMS::vICMSOp, "Valor do ICMS"},
    {"pDif", "N16b", fTaxa, 1, 7, 1, &TICMS::pDif, "Percentual do diferimento"},
    {"vICMSDif", "N16c", fDe2, 1, 15, 1, &TICMS::vICMSDif, "Valor do ICMS"},
    {"vICMS", "N17", fDe2, 1, 15, 1, &TICMS::vICMS, "Valor do ICMS"},
    {"vBCFCP", "N17a", fDe2, 1, 15, 1, &TICMS::vBCFCP, "Valor da Base de Cálculo do FCP"},
    {"pFCP", "N17b", fTaxa, 1, 7, 1, &TICMS::pFCP, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"vFCP", "N17c", fDe2, 1, 15, 1, &TICMS::vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"pFCPDif", "N17d", fTaxa, 1, 7, 1, &TICMS::pFCPDif,
     "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"vFCPDif", "N17e", fDe2, 1, 15, 1, &TICMS::vFCPDif,
     "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido"},
    {"vFCPEfet", "N17f", fDe2, 1, 15, 0, &TICMS::vFCPEfet,
     "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {"modBCST", "N18", fCodigo, 1, 1, 1, nullptr, "Modalidade de determinação da BC do ICMS ST"},
    {"pMVAST", "N19", fTaxa, 1, 7, 0, &TICMS::pMVAST, "Percentual da margem de valor Adicionado do ICMS ST"},
    {"pRedBCST", "N20", fTaxa, 1, 7, 0, &TICMS::pRedBCST, "Percentual da Redução de BC do ICMS ST"},
    {"vBCST", "N21", fDe2, 1, 15, 1, &TICMS::vBCST, "Valor da BC do ICMS ST"},
    {"pICMSST", "N22", fTaxa, 1, 7, 1, &TICMS::pICMSST, "Alíquota do imposto do ICMS ST"},
    {"vICMSST", "N23", fDe2, 1, 15, 1, &TICMS::vICMSST, "Valor do ICMS Substituição Tributaria"},
    {"vBCFCPST", "N23a", fDe2, 1, 15, 1, &TICMS::vBCFCPST, "Valor da Base de Cálculo do FCP por Substituição Tributária"},
    {"pFCPST", "N23b", fTaxa, 1, 7, 1, &TICMS::pFCPST, "Percentual do FCP retido por Substituição Tributária"},
    {"vFCPST", "N23d", fDe2, 1, 15, 1, &TICMS::vFCPST, "Valor do FCP retido por Substituição Tributária"},
    {"UFST", "N24", fCodigo, 2, 2, 1, nullptr, "UF para qual é devido o ICMS ST"},
    {"pBCOp", "N25", fTaxa, 1, 7, 1, &TICMS::pBCOp, "Percentual da BC operação própria"},
    {"vBCSTRet", "N26", fDe2, 1, 15, 1, &TICMS::vBCSTRet, "Valor da BC do ICMS ST Retido"},
    {"pST", "N26a", fTaxa, 1, 7, 1, &TICMS::pST, "Alíquota suportada pelo Consumidor Final"},
    {"vICMSSubstituto", "N26b", fDe2, 1, 15, -1, &TICMS::vICMSSubstituto, "Valor do ICMS Substituto"},
    {"vICMSSTRet", "N27", fDe2, 1, 15, 1, &TICMS::vICMSSTRet, "Valor do ICMS Substituição Tributaria Retido"},
    {"vBCFCPSTRet", "N27a", fDe2, 1, 15, 1, &TICMS::vBCFCPSTRet,
     "Valor da Base de Cálculo do FCP por Substituição Tributária"},
    {"pFCPSTRet", "N27b", fTaxa, 1, 7, 1, &TICMS::pFCPSTRet,
     "Percentual do FCP retido anteriormente por Substituição Tributária"},
    {"vFCPSTRet", "N27d", fDe2, 1, 15, 1, &TICMS::vFCPSTRet, "Valor do FCP retido por Substituição Tributária"},
    {"vICMSDeson", "N27a", fDe2, 1, 15, 1, &TICMS::vICMSDeson, "Valor do ICMS Desoneração"},
    {"motDesICMS", "N28", fCodigo, 1, 2, 1, nullptr, "Motivo da desoneração do ICMS"},
    {"pCredSN", "N29", fTaxa, 1, 7, 1, &TICMS::pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional)."},
    {"vCredICMSSN", "N30", fDe2, 1, 15, 1, &TICMS::vCredICMSSN,
     "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"},
    {"vBCSTDest", "N31", fDe2, 1, 15, 1, &TICMS::vBCSTDest, "BC do ICMS ST da UF de destino"},
    {"vICMSSTDest", "N32", fDe2, 1, 15, 1, &TICMS::vICMSSTDest, "BC do ICMS ST da UF de destino"},
    {"vICMSSTDeson", "N33a", fDe2, 1, 15, 1, &TICMS::vICMSSTDeson, "Valor do ICMS- ST desonerado"},
    {"motDesICMSST", "N33b", fCodigo, 1, 2, 1, nullptr, "Motivo da desoneração do ICMS- ST"},
    {"pRedBCEfet", "N34", fTaxa, 1, 7, 1, &TICMS::pRedBCEfet, "Percentual de redução da base de cálculo efetiva"},
    {"vBCEfet", "N35", fDe2, 1, 15, 1, &TICMS::vBCEfet, "Valor da base de cálculo efetiva"},
    {"pICMSEfet", "N36", fTaxa, 1, 7, 1, &TICMS::pICMSEfet, "Alíquota do ICMS efetiva"},
    {"vICMSEfet", "N37", fDe2, 1, 15, 1, &TICMS::vICMSEfet, "Valor do ICMS efetivo"},
    {"qBCMono", "N15", fDe4, 1, 15, 0, &TICMS::qBCMono, "Quantidade tributada"},
    {"adRemICMS", "N15", fDe4, 1, 5, 1, &TICMS::adRemICMS, "Alíquota ad rem do imposto"},
    {"vICMSMono", "N17", fDe2, 1, 15, 1, &TICMS::vICMSMono, "Valor do ICMS próprio"},
    {"qBCMonoReten", "N15", fDe4, 1, 15, 0, &TICMS::qBCMonoReten, "Quantidade tributada sujeita a retenção"},
    {"adRemICMSReten", "N15", fDe4, 1, 5, 1, &TICMS::adRemICMSReten, "Alíquota ad rem do imposto com retenção"},
    {"vICMSMonoReten", "N17", fDe2, 1, 15, 1, &TICMS::vICMSMonoReten, "Valor do ICMS com retenção"},
    {"pRedAdRem", "N17", fDe2, 1, 5, 1, &TICMS::pRedAdRem, "Percentual de redução do valor da alíquota adrem do ICMS"},
    {"motRedAdRem", "N33b", fCodigo, 1, 1, 1, nullptr, "Motivo da redução do adrem"},
    {"vICMSMonoOp", "N17", fDe2, 1, 15, 0, &TICMS::vICMSMonoOp, "Valor do ICMS da operação"},
    {"vICMSMonoDif", "N17", fDe2, 1, 15, 0, &TICMS::vICMSMonoDif, "Valor do ICMS diferido"},
    {"qBCMonoRet", "N15", fDe4, 1, 15, 0, &TICMS::qBCMonoRet, "Quantidade tributada retida anteriormente"},
    {"adRemICMSRet", "N15", fDe4, 1, 5, 1, &TICMS::adRemICMSRet, "Alíquota ad rem do imposto retido anteriormente"},
    {"vICMSMonoRet", "N17", fDe2, 1, 15, 1, &TICMS::vICMSMonoRet, "Valor do ICMS retido anteriormente"},
};
// Ties the table to the last enumerator: a row added or lost in only one list stops the build. It
// compares the number of rows, not their order.
static_assert(std::size(kDefs) == vICMSMonoRet + 1);

// A difference from the standard definition at one place of one group.
struct Dif {
    // A null id or description keeps the one from the table, so a difference has to name only what
    // changes.
    const char *id = nullptr;
    // Means "not given". It cannot be 0, 1 or -1, since those already stand for optional, required
    // and forced by configuration.
    int occ = -2;
    const char *desc = nullptr;
    TpcnTipoCampo tipo = tcStr; // a fixed decimal format instead of the standard one
    // With a fixed format both limits must be given, as the ones in the table are then ignored.
    // For a code element max alone replaces the standard one, and min has no effect.
    int min = 0, max = 0;
};

// Turns the configured option and the environment into an occurrence. With fgtSomenteProducao, for
// example, it gives 1 in production and 0 in the test environment. Any option that does not match
// gives 0.
int ocorrenciaForcada(TForcarGeracaoTag opcao, TpcnTipoAmbiente tpAmb)
{
    return (opcao == fgtSempre || (opcao == fgtSomenteProducao && tpAmb == taProducao) ||
            (opcao == fgtSomenteHomologacao && tpAmb == taHomologacao))
               ? 1
               : 0;
}

} // namespace ic

} // namespace

// Writes the ICMS element of one item. The lambdas come first: w writes a single element from its
// table row, and the bloco ones write the runs shared by several groups, usually only when they
// hold a value. Then the CST or the CSOSN selects the inner group, and a second switch on the same
// code writes its content. The order of the calls within a case is the order of the XML elements.
void TNFeW::GerarDetImpostoICMS(int i)
{
    using namespace ic;
    const TNFe &nfe = *FNFe;
    const TICMS &m = nfe.Det.Items(i)->Imposto.ICMS;
    // Resolves the -1 in the table and also makes blocoRet write its group when there are no
    // amounts.
    const int ocSubstituto = ocorrenciaForcada(FOpcoes.ForcarGerarTagRejeicao938, nfe.Ide.tpAmb);
    // The effective values can be forced only for a final consumer; for other buyers they depend
    // on the amounts alone.
    const int ocEfetivo =
        nfe.Ide.indFinal == cfConsumidorFinal ? ocorrenciaForcada(FOpcoes.ForcarGerarTagRejeicao906, nfe.Ide.tpAmb) : 0;
    const bool v400 = Desde(4.00);

    // Gives the text of the elements that have no Currency field. Every fCodigo row needs a case
    // here: without one the default would write it empty.
    auto texto = [&](E e) -> QString {
        switch (e) {
        case orig: return OrigToStr(m.orig);
        case CST: return CSTICMSToStr(m.CST);
        case CSOSN: return CSOSNIcmsToStr(m.CSOSN);
        case modBC: return modBCToStr(m.modBC);
        case modBCST: return modBCSTToStr(m.modBCST);
        case UFST: return m.UFST;
        case motDesICMS: return motDesICMSToStr(m.motDesICMS);
        case motDesICMSST: return motDesICMSToStr(m.motDesICMSST);
        case motRedAdRem: return motRedAdRemToStr(m.motRedAdRem);
        default: return QString();
        }
    };
    // Writes one element: the table gives the standard and d replaces parts of it. All the groups
    // below go through here, so a change to a row of kDefs reaches every group that uses it.
    auto w = [&](E e, const Dif &d = {}) {
        const Def &def = kDefs[e];
        const char *id = d.id ? d.id : def.id;
        // Two steps: first the given or the standard occurrence, then the -1 rule. For
        // vICMSSubstituto with no difference, d.occ is -2, the table gives -1, and the result is
        // ocSubstituto.
        int occ = d.occ >= -1 ? d.occ : def.occ;
        if (occ == -1)
            occ = ocSubstituto;
        const char *desc = d.desc ? d.desc : def.desc;
        // Code elements must return before the value is read below, because their member pointer
        // is null.
        if (def.formato == fCodigo) {
            wStr(id, def.tag, def.min, d.max > 0 ? d.max : def.max, occ, texto(e), desc);
            return;
        }
        const Currency &v = m.*(def.valor);
        // tcStr is the default and means no fixed format, so it can never be requested as one.
        if (d.tipo != tcStr)
            wDec(d.tipo, id, def.tag, d.min, d.max, occ, v, desc);
        else if (def.formato == fTaxa)
            wTaxa(id, def.tag, occ, v, desc);
        else
            wDec(def.formato == fDe2 ? tcDe2 : tcDe4, id, def.tag, def.min, def.max, occ, v, desc);
    };
    // Filled means above zero; zero and negative amounts count as empty. Valid only for elements
    // with a value field, as the member pointer of a code element is null.
    auto cheio = [&](E e) { return m.*(kDefs[e].valor) > Currency(); };
    auto algum = [&](std::initializer_list<E> es) {
        for (E e : es)
            if (cheio(e))
                return true;
        return false;
    };
    // The difference used most: the element becomes optional and the rest stays standard.
    const Dif opt{.occ = 0};

    // blocks
    auto blocoST = [&] {
        // By the table the margin and the base reduction are optional and the other four are
        // required, so a group without a margin can leave pMVAST out.
        for (E e : {modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST})
            w(e);
    };
    // The poverty fund exists from 4.00. One filled value brings all three elements, and each
    // takes its own difference because some callers change the three ids separately.
    auto blocoFCP = [&](const Dif &d1, const Dif &d2, const Dif &d3) {
        if (v400 && algum({vBCFCP, pFCP, vFCP})) {
            w(vBCFCP, d1);
            w(pFCP, d2);
            w(vFCP, d3);
        }
    };
    // A single difference serves all three elements, so it suits an occurrence but not an id,
    // which would be repeated on each.
    auto blocoFCPST = [&](const Dif &d) {
        if (v400 && algum({vBCFCPST, pFCPST, vFCPST}))
            for (E e : {vBCFCPST, pFCPST, vFCPST})
                w(e, d);
    };
    // Looks only at the values, not at the version; the cst60 and csosn500 cases do the version
    // test before they call it.
    auto blocoFCPSTRet = [&](const Dif &d1, const Dif &d2, const Dif &d3) {
        if (algum({vBCFCPSTRet, pFCPSTRet, vFCPSTRet})) {
            w(vBCFCPSTRet, d1);
            w(pFCPSTRet, d2);
            w(vFCPSTRet, d3);
        }
    };
    // The amount decides for both elements: a reason without an amount is not written.
    auto blocoDeson = [&](const Dif &d1 = {}, const Dif &d2 = {}) {
        if (cheio(vICMSDeson)) {
            w(vICMSDeson, d1);
            w(motDesICMS, d2);
        }
    };
    auto blocoSTDeson = [&] {
        if (v400 && cheio(vICMSSTDeson)) {
            w(vICMSSTDeson);
            w(motDesICMSST);
        }
    };
    // The tax withheld earlier. One positive value, or the forced option, brings the whole run.
    // With everything at zero and ocSubstituto at 1, vBCSTRet and vICMSSTRet still go out as
    // required, and from 4.00 pST and vICMSSubstituto as well.
    auto blocoRet = [&](const Dif &dpST = {}) {
        if (algum({vBCSTRet, pST, vICMSSubstituto, vICMSSTRet}) || ocSubstituto == 1) {
            w(vBCSTRet);
            if (v400) {
                w(pST, dpST);
                w(vICMSSubstituto);
            }
            w(vICMSSTRet);
        }
    };
    // When forced for a final consumer, all four go out as required elements, even with zeros.
    auto blocoEfet = [&] {
        if (algum({pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet}) || ocEfetivo == 1)
            for (E e : {pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet})
                w(e);
    };
    auto blocoCred = [&] {
        w(pCredSN);
        w(vCredICMSSN);
    };
    // Here the base comes before its reduction. The cst20, cst51 and cst70 groups place pRedBC
    // before vBC, which is why they write these elements one by one instead of calling this.
    auto operacaoPropria = [&](bool reducaoOpcional) {
        w(modBC);
        w(vBC);
        w(pRedBC, reducaoOpcional ? opt : Dif{});
        w(pICMS);
        w(vICMS);
    };
    auto baseOperacao = [&] {
        w(pBCOp);
        w(UFST);
    };

    wGrupo(QStringLiteral("ICMS"), "N01");
    // Tested ahead of the regime, so a Simples Nacional issuer with cst61 still writes the CST
    // group and not a CSOSN one.
    const bool monofasico = m.CST == cst02 || m.CST == cst15 || m.CST == cst53 || m.CST == cst61;
    // Simples Nacional and its MEI (CRT 1 and 4) write the CSOSN groups
    if (monofasico || (nfe.Emit.CRT != crtSimplesNacional && nfe.Emit.CRT != crtSimplesNacionalMEI)) {
        // Completes the name of the inner group. It stays empty for the situations without a
        // group, and that emptiness is what triggers the alert below.
        QString sufixo;
        switch (m.CST) {
        // Exempt, not taxed and suspended share the group ICMS40; the CST element inside it tells
        // them apart.
        case cst40: case cst41: case cst50: sufixo = QStringLiteral("40"); break;
        case cstPart10: case cstPart90: sufixo = QStringLiteral("Part"); break;
        case cstRep41: sufixo = QStringLiteral("ST"); break;
        // The transfer form of 60 uses the ICMSST group from 4.00 and ICMS60 before that.
        case cstRep60: sufixo = v400 ? QStringLiteral("ST") : QStringLiteral("60"); break;
        case cst45: case cstVazio: case cstICMSOutraUF: case cstICMSSN: break;
        default: sufixo = CSTICMSToStr(m.CST); break;
        }
        const QString tag = QStringLiteral("ICMS") + sufixo;
        // Kept in a variable because constData points into it: taken from a temporary, the pointer
        // would be dangling by the time wGrupo is called.
        const QByteArray id = (QStringLiteral("N") + CSTICMSToStrTagPos(m.CST)).toLatin1();
        wGrupo(tag, id.constData());
        if (!sufixo.isEmpty()) {
            w(orig);
            w(CST);
        } else {
            // These situations belong to other documents: the NF-e has no group for them.
            wAlerta("N12", "CST", kDefs[CST].desc, ERR_MSG_INVALIDO);
        }
        switch (m.CST) {
        case cst00:
            w(modBC);
            w(vBC);
            w(pICMS);
            w(vICMS);
            // This group has no vBCFCP, so it writes the two elements itself instead of calling
            // blocoFCP.
            if (v400 && algum({pFCP, vFCP})) {
                w(pFCP);
                w(vFCP);
            }
            break;
        case cst10:
            w(modBC);
            w(vBC);
            w(pICMS);
            w(vICMS);
            blocoFCP({}, {}, {});
            blocoST();
            blocoFCPST({});
            blocoSTDeson();
            break;
        case cstPart10:
            operacaoPropria(true);
            blocoST();
            blocoFCPST({});
            // Both are required by the layout: written even when empty (the empty state is alerted).
            baseOperacao();
            break;
        case cst20:
            w(modBC);
            // The reduction comes before the base in this group, and it is required.
            w(pRedBC);
            w(vBC);
            w(pICMS);
            w(vICMS);
            blocoFCP({}, {}, {});
            if (Desde(3.10))
                blocoDeson();
            break;
        case cst30:
            blocoST();
            blocoFCPST({});
            if (Desde(3.10))
                blocoDeson();
            break;
        // Below 3.10 the exempted amount is taken from vICMS; from then on it has its own field,
        // vICMSDeson, written by blocoDeson with the ids N13a and N13b.
        case cst40: case cst41: case cst50:
            if (Antes(3.10)) {
                w(vICMS, opt);
                // The reason goes only with a positive amount, and in these layouts it is limited
                // to one character instead of two.
                if (cheio(vICMS))
                    w(motDesICMS, Dif{.occ = 0, .max = 1});
            } else {
                blocoDeson(Dif{.id = "N13a"}, Dif{.id = "N13b"});
            }
            break;
        case cst51:
            // In a deferral the kind of base may be undefined. The element is then left out, since
            // it would otherwise be written as required.
            if (m.modBC != dbiNenhum)
                w(modBC);
            w(pRedBC);
            w(vBC);
            w(pICMS);
            w(vICMSOp);
            w(pDif);
            w(vICMSDif);
            w(vICMS);
            blocoFCP({}, {}, {});
            // The deferred part of the fund is a run of its own, tested apart from the three
            // regular fund values.
            if (v400 && algum({pFCPDif, vFCPDif, vFCPEfet})) {
                w(pFCPDif);
                w(vFCPDif);
                w(vFCPEfet);
            }
            break;
        case cst60:
            // The oldest layout has no separate fields for withheld tax: it takes vBCST and
            // vICMSST, and the break leaves the switch before the newer elements.
            if (Antes(2.00)) {
                w(vBCST);
                w(vICMSST);
                break;
            }
            blocoRet();
            if (v400) {
                blocoFCPSTRet(Dif{.id = "N23a"}, {}, {});
                blocoEfet();
            }
            break;
        case cst70:
            w(modBC);
            w(pRedBC);
            w(vBC);
            w(pICMS);
            w(vICMS);
            // Same elements and tags as in the other groups, with the ids of the substitution
            // fund.
            blocoFCP(Dif{.id = "N23a"}, Dif{.id = "N23b"}, Dif{.id = "N23d"});
            blocoST();
            blocoFCPST({});
            if (Desde(3.00))
                blocoDeson();
            blocoSTDeson();
            break;
        case cst90:
        case cstPart90:
            // Own operation and substitution are two independent halves, each opened by its base
            // or its amount. With vBC at 100.00 and both ST values at zero, only the first half is
            // written.
            if (algum({vBC, vICMS})) {
                operacaoPropria(true);
                // The shared form cstPart90 has no fund elements for its own operation.
                if (m.CST == cst90)
                    blocoFCP(opt, opt, opt);
            }
            if (algum({vBCST, vICMSST})) {
                blocoST();
                blocoFCPST(opt);
            }
            // The two situations end differently: cst90 with the exempted amounts, cstPart90 with
            // the operation percentage and the state that receives the ST, written even when both
            // halves above are missing.
            if (m.CST == cst90) {
                if (Desde(3.10))
                    blocoDeson();
                blocoSTDeson();
            } else {
                baseOperacao();
            }
            break;
        case cstRep41:
        case cstRep60:
            w(vBCSTRet, Dif{.desc = "BC do ICMS ST retido"});
            if (v400) {
                // Required only when the option is forced; in blocoRet the same element follows
                // the table and is required.
                w(pST, Dif{.occ = ocSubstituto});
                w(vICMSSubstituto);
            }
            w(vICMSSTRet);
            blocoFCPSTRet(Dif{.occ = 0, .desc = "Valor da Base de Cálculo do FCP"},
                          Dif{.occ = 0, .desc = "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
                          Dif{.id = "N27c", .occ = 0,
                              .desc = "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"});
            // The destination amounts are required here, so they are written with no test for a
            // value.
            w(vBCSTDest);
            w(vICMSSTDest);
            blocoEfet();
            break;
        case cst02:
            w(qBCMono);
            w(adRemICMS);
            w(vICMSMono);
            break;
        case cst15:
            w(qBCMono);
            w(adRemICMS);
            w(vICMSMono);
            w(qBCMonoReten);
            w(adRemICMSReten);
            w(vICMSMonoReten);
            // Rate reduction and its reason go together: with no reduction, neither is written.
            if (!m.pRedAdRem.isZero()) {
                w(pRedAdRem);
                w(motRedAdRem);
            }
            break;
        case cst53:
            w(qBCMono);
            // With the tax deferred, rate and final amount become optional, while the cst02 and
            // cst15 groups require them.
            w(adRemICMS, opt);
            w(vICMSMonoOp);
            // Reuses the deferral percentage of cst51 with four fixed decimals and its own limits,
            // so wTaxa is not used for it.
            w(pDif, Dif{.id = "N17", .occ = 0, .tipo = tcDe4, .min = 1, .max = 15});
            w(vICMSMonoDif);
            w(vICMSMono, opt);
            break;
        case cst61:
            w(qBCMonoRet);
            w(adRemICMSRet);
            w(vICMSMonoRet);
            break;
        default:
            break;
        }
        // Closed with the same tag it was opened with, also when the suffix was empty.
        wGrupo(QLatin1Char('/') + tag);
    } else {
        const QString tag = QStringLiteral("ICMSSN") + CSOSNToStrTagPos(m.CSOSN);
        const QByteArray id = (QStringLiteral("N") + CSOSNToStrID(m.CSOSN)).toLatin1();
        wGrupo(tag, id.constData());
        // With no CSOSN the group is still opened and closed, but it holds neither origin nor
        // code, only the alert is raised.
        if (m.CSOSN != csosnVazio) {
            w(orig);
            w(CSOSN);
        } else {
            wAlerta("N12a", "CSOSN", kDefs[CSOSN].desc, ERR_MSG_VAZIO);
        }
        switch (m.CSOSN) {
        case csosn101:
            blocoCred();
            break;
        case csosn201:
            blocoST();
            blocoFCPST({});
            blocoCred();
            break;
        case csosn202: case csosn203:
            blocoST();
            blocoFCPST({});
            break;
        case csosn500:
            // Only the id of pST differs from what cst60 passes to the same block.
            blocoRet(Dif{.id = "N26.1"});
            if (v400) {
                blocoFCPSTRet({}, {}, {});
                blocoEfet();
            }
            break;
        case csosn900:
            // Both halves depend on their amounts, as in cst90, but the issuer's own operation has
            // no fund elements here.
            if (algum({vBC, vICMS}))
                operacaoPropria(true);
            if (algum({vBCST, vICMSST})) {
                blocoST();
                blocoFCPST({});
            }
            // The credit rate decides: an amount in vCredICMSSN without a rate is not written.
            if (cheio(pCredSN))
                blocoCred();
            break;
        // The remaining codes need no more than the origin and the CSOSN already written above.
        default:
            break;
        }
        wGrupo(QLatin1Char('/') + tag);
    }
    wGrupo(QStringLiteral("/ICMS"));
}
