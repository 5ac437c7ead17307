// The tax group of an item apart from its ICMS: IPI, import tax, PIS and COFINS with their
// substitution groups, ISSQN and the ICMS due to the destination state. PIS and COFINS (and their ST
// groups) are one algorithm over a table of their tags, identifiers and descriptions.

#include "fiscal/nfe/xml/pcnnfew.h"

// Gives the group writers below the writer's private field helpers.
struct TNFeWEscritor {
    // Held by reference, so an instance must not outlive the writer it wraps. The wrappers below
    // build it as a temporary that lasts until the call it is passed to returns.
    TNFeW &w;
    void grupo(const QString &tag, const char *id);
    void str(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc);
    void dec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
             const char *desc);
    void taxa(const char *id, const char *tag, int occ, const Currency &v, const char *desc);
    void alerta(const char *id, const char *tag, const char *desc, const QString &msg);
};

// Forwards unchanged, as the helpers after it do. Opening calls pass a layout identifier; closing
// calls pass the tag with a leading slash and a null identifier.
void TNFeWEscritor::grupo(const QString &tag, const char *id) { w.wGrupo(tag, id); }
void TNFeWEscritor::str(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc)
{
    w.wStr(id, tag, min, max, occ, v, desc);
}
void TNFeWEscritor::dec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
                        const char *desc)
{
    w.wDec(t, id, tag, min, max, occ, v, desc);
}
void TNFeWEscritor::taxa(const char *id, const char *tag, int occ, const Currency &v, const char *desc)
{
    w.wTaxa(id, tag, occ, v, desc);
}
void TNFeWEscritor::alerta(const char *id, const char *tag, const char *desc, const QString &msg)
{
    w.wAlerta(id, tag, desc, msg);
}

namespace {

// The elements of PIS or COFINS (and of their substitution groups), by layout identifier.
struct Contribuicao {
    // The tables are filled by position and every field has the same pointer type, so swapping two
    // fields here still compiles but puts tags and identifiers in the wrong places. Change the
    // order here and in both tables together.
    const char *grupo, *idGrupo;
    const char *aliq, *idAliq, *qtde, *idQtde, *nt, *idNT, *outr, *idOutr;
    const char *idCST, *idBC, *taxa, *idTaxa, *idQBC, *idVAliq, *valor, *idValor;
    const char *descTaxa, *descValor;
    const char *msgConjunto;
};

// The identifiers can't be derived from the COFINS table by changing the letter: here the value is
// Q09 and the quantity pair Q10 and Q11, while COFINS has the quantity pair at S09 and S10 and the
// value at S11.
const Contribuicao kPIS{"PIS", "Q01", "PISAliq", "Q02", "PISQtde", "Q03", "PISNT", "Q04", "PISOutr", "Q05", "Q06",
                        "Q07", "pPIS", "Q08", "Q10", "Q11", "vPIS", "Q09", "Alíquota do PIS (em percentual)",
                        "Valor do PIS",
                        "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
const Contribuicao kCOFINS{"COFINS", "S01", "COFINSAliq", "S02", "COFINSQtde", "S03", "COFINSNT", "S04", "COFINSOutr",
                           "S05", "S06", "S07", "pCOFINS", "S08", "S09", "S10", "vCOFINS", "S11",
                           "Alíquota da COFINS (em percentual)", "Valor do COFINS",
                           "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                           "<vAliqProd>"};

// One group per tax, with no subgroup per CST, so a single tag and identifier are enough. It adds
// the indicator telling whether the value enters the invoice total. It is filled by position too.
struct ContribuicaoST {
    const char *grupo, *id, *idBC, *taxa, *idTaxa, *idQBC, *idVAliq, *valor, *idValor, *indicador, *idIndicador;
    const char *descTaxa, *descValor, *descIndicador, *descGrupo, *msgConjunto;
};

// The conflict message is copied from the plain table, so that table must stay defined above this
// one.
const ContribuicaoST kPISST{"PISST", "R01", "R02", "pPIS", "R03", "R04", "R05", "vPIS", "R06", "indSomaPISST", "R07",
                            "Alíquota do PIS (em percentual)", "Valor do PIS",
                            "Indica se o valor do PIS ST compõe o valor total da NF-e", "Grupo PIS outras operações",
                            kPIS.msgConjunto};
const ContribuicaoST kCOFINSST{"COFINSST", "T01", "T02", "pCOFINS", "T03", "T04", "T05", "vCOFINS", "T06",
                               "indSomaCOFINSST", "T07", "Alíquota da COFINS (em percentual)", "Valor do COFINS",
                               "Indica se o valor da COFINS ST compõe o valor total da NF-e",
                               "Grupo de COFINS Substituição Tributária", kCOFINS.msgConjunto};

} // namespace

// Writes the group for item i. Apart from the ICMSUFDest group, which is gated here, the IPI, II,
// ISSQN, PIS and COFINS writers decide for themselves whether they have anything to write, so they
// are called without checking their data first.
void TNFeW::GerarDetImposto(int i)
{
    const TImposto &imp = FNFe->Det.Items(i)->Imposto;
    wGrupo(QStringLiteral("imposto"), "M01");
    wDec(tcDe2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor Aproximado Total de Tributos");
    // A service is recognised by its ISSQN tax situation or, in layouts above 3.00, by a filled
    // service list code alone. The small margin keeps a floating-point 3.00 from passing as a
    // later layout, while 3.10 passes.
    const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (FV > 3.00 + 1e-9 && !imp.ISSQN.cListServ.isEmpty());
    if (servico) {
        // A service item gets neither ICMS nor import tax, and its IPI is written from layout 3.00
        // on.
        if (Desde(3.00))
            GerarDetImpostoIPI(i);
        GerarDetImpostoISSQN(i);
    } else {
        GerarDetImpostoICMS(i);
        GerarDetImpostoIPI(i);
        GerarDetImpostoII(i);
    }
    GerarDetImpostoPIS(i);
    GerarDetImpostoPISST(i);
    GerarDetImpostoCOFINS(i);
    GerarDetImpostoCOFINSST(i);
    // The sharing percentage alone decides: at zero the group is left out, whatever the other
    // fields of ICMSUFDest hold.
    if (imp.ICMSUFDest.pICMSInterPart > Currency())
        GerarDetImpostoICMSUFDest(i);
    wGrupo(QStringLiteral("/imposto"));
}

void TNFeW::GerarDetImpostoIPI(int i)
{
    // Not const, unlike the references in the other writers, because an empty cEnq is filled in
    // further down.
    TIPI &ipi = FNFe->Det.Items(i)->Imposto.IPI;
    if (FNFe->Ide.modelo != 55)
        return;
    // These four CST values go to IPITrib with amounts; the rest go to IPINT, which carries just
    // the CST and is written when the option asks for it.
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
    if (!tributado && !FOpcoes.GerarTagIPIparaNaoTributado)
        return;
    // CST 00 with no legal code and zero amounts counts as an item without IPI. This test has to
    // run before the default code is set below, since afterwards cEnq would never be empty and the
    // group would be written with zeros.
    if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero() && ipi.vUnid.isZero() &&
        ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return;
    wGrupo(QStringLiteral("IPI"), "O01");
    if (Antes(4.00))
        wStr("O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
    wStr("O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd, "CNPJ do produtor da mercadoria, quando diferente do emitente");
    wStr("O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
    wInt("O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    // The default is stored in the document itself, not in a copy, so code that reads the item
    // after generation sees 999 too.
    if (ipi.cEnq.isEmpty())
        ipi.cEnq = QStringLiteral("999");
    wStr("O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
    if (!tributado) {
        wGrupo(QStringLiteral("IPINT"), "O08");
        wStr("O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST), "Código da situação tributária");
        wGrupo(QStringLiteral("/IPINT"));
    } else {
        const Currency zero;
        // Either value of a pair is enough to select it: vBC 100 with pIPI 0 sums to 100 and
        // counts as by rate.
        const bool porAliquota = ipi.pIPI + ipi.vBC > zero, porUnidade = ipi.vUnid + ipi.qUnid > zero;
        if (porAliquota && porUnidade)
            wAlerta("O07", "IPITrib", "IPI Tributável",
                    QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e "
                                   "<vUnid>"));
        wGrupo(QStringLiteral("IPITrib"), "O07");
        wStr("O09", "CST", 2, 2, 1, CSTIPIToStr(ipi.CST), "Código da situação tributária");
        // The unit pair wins when both are filled, so vBC and pIPI are then not written. With
        // neither filled this branch runs and passes zeros for both.
        if (!porUnidade) {
            wDec(tcDe2, "O10", "vBC", 1, 15, 1, ipi.vBC, "Valor da BC do ICMS");
            wTaxa("O13", "pIPI", 1, ipi.pIPI, "Alíquota do IPI");
        } else {
            wDec(tcDe4, "O11", "qUnid", 1, 16, 1, ipi.qUnid,
                 "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
            wDec(tcDe4, "O12", "vUnid", 1, 15, 1, ipi.vUnid, "Valor por Unidade Tributável");
        }
        wDec(tcDe2, "O14", "vIPI", 1, 15, 1, ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
        wGrupo(QStringLiteral("/IPITrib"));
    }
    wGrupo(QStringLiteral("/IPI"));
}

void TNFeW::GerarDetImpostoII(int i)
{
    const TDetCollectionItem &d = *FNFe->Det.Items(i);
    const TII &ii = d.Imposto.II;
    const Currency zero;
    // A CFOP starting with 3, an entry from abroad, forces the group even without amounts: CFOP
    // 3102 with four zeros still writes II, while 5102 with four zeros writes nothing.
    if (!(ii.vBc > zero || ii.vDespAdu > zero || ii.vII > zero || ii.vIOF > zero || d.Prod.CFOP.startsWith(QLatin1Char('3'))))
        return;
    wGrupo(QStringLiteral("II"), "P01");
    wDec(tcDe2, "P02", "vBC", 1, 15, 1, ii.vBc, "Valor da BC do ICMS");
    wDec(tcDe2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
    wDec(tcDe2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
    wDec(tcDe2, "P04", "vIOF", 1, 15, 1, ii.vIOF, "Valor do Imposto sobre operações Financeiras");
    wGrupo(QStringLiteral("/II"));
}

namespace {

// The CST of PIS and COFINS share their order: 01..03 (0..2), 04..09 (3..8), 49..99 (9 on).
template <typename CST, typename Escritor>
void gerarContribuicao(Escritor &&w, const Contribuicao &t, int modelo, CST cst, const QString &cstTexto,
                       const Currency &vBC, const Currency &taxa, const Currency &valor, const Currency &qBCProd,
                       const Currency &vAliqProd)
{
    // The branches below depend on the position of the enumerators, not on the CST number: CST 03
    // is 2 and CST 07 is 6. Inserting or moving an enumerator in either enum would send values to
    // the wrong subgroup.
    const int ordem = static_cast<int>(cst);
    // Used just for the early return below. These CST values keep the group even with zero
    // amounts; 49 and 99 are matched by text because they lie outside the 3 to 8 range.
    const bool naoTributado = (ordem >= 3 && ordem <= 8) || cstTexto == QLatin1String("49") ||
                              cstTexto == QLatin1String("99");
    // Model 55 always gets the group. In other models CST 01 with zero amounts is dropped, while
    // CST 07 with zero amounts is written with its CST.
    if (modelo != 55 && vBC.isZero() && taxa.isZero() && valor.isZero() && qBCProd.isZero() && vAliqProd.isZero() &&
        !naoTributado)
        return;
    w.grupo(QString::fromLatin1(t.grupo), t.idGrupo);
    // These lambdas write one element each when called, so the order of calls in a branch is the
    // order of the elements in the XML.
    auto cstEl = [&] { w.str(t.idCST, "CST", 2, 2, 1, cstTexto, "Código da situação tributária"); };
    auto bc = [&] { w.dec(tcDe2, t.idBC, "vBC", 1, 15, 1, vBC, "Valor da BC do ICMS"); };
    auto tx = [&] { w.taxa(t.idTaxa, t.taxa, 1, taxa, t.descTaxa); };
    auto q = [&] { w.dec(tcDe4, t.idQBC, "qBCProd", 1, 16, 1, qBCProd, "BC da CIDE"); };
    auto va = [&] { w.dec(tcDe4, t.idVAliq, "vAliqProd", 1, 15, 1, vAliqProd, "Valor da alíquota (em reais)"); };
    auto vl = [&] { w.dec(tcDe2, t.idValor, t.valor, 1, 15, 1, valor, t.descValor); };
    const char *sub;
    // CST 01 and 02, charged by percentage. The comma operator runs the calls from left to right,
    // so the sequence is guaranteed.
    if (ordem <= 1) {
        sub = t.aliq;
        w.grupo(QString::fromLatin1(sub), t.idAliq);
        cstEl(), bc(), tx(), vl();
    } else if (ordem == 2) {
        // CST 03, charged by quantity: the quantity and the rate in reais replace the base and the
        // percentage.
        sub = t.qtde;
        w.grupo(QString::fromLatin1(sub), t.idQtde);
        cstEl(), q(), va(), vl();
    } else if (ordem <= 8) {
        // CST 04 to 09 carry no amounts, so values filled in the item are not written.
        sub = t.nt;
        w.grupo(QString::fromLatin1(sub), t.idNT);
        cstEl();
    } else {
        sub = t.outr;
        const Currency zero;
        // From CST 49 on, the filled fields choose the form. A base of 100 with a rate of 1.65 and
        // no quantity gives the percentage form; a positive quantity or unit rate gives the
        // quantity form, even if a base is also present.
        const bool porUnidade = vAliqProd + qBCProd > zero;
        if (taxa + vBC > zero && porUnidade)
            w.alerta(t.idOutr, t.outr, "Grupo PIS outras operações", QString::fromUtf8(t.msgConjunto));
        w.grupo(QString::fromLatin1(sub), t.idOutr);
        cstEl();
        if (!porUnidade)
            bc(), tx(), vl();
        else
            q(), va(), vl();
    }
    // Each branch has set the subgroup it opened, so this closes the right one, and it must come
    // before the outer group is closed.
    w.grupo(QLatin1Char('/') + QString::fromLatin1(sub), nullptr);
    w.grupo(QLatin1Char('/') + QString::fromLatin1(t.grupo), nullptr);
}

template <typename Escritor>
void gerarContribuicaoST(Escritor &&w, const ContribuicaoST &t, bool v400, const Currency &base, const Currency &taxa,
                         const Currency &valor, const Currency &qBCProd, const Currency &vAliqProd,
                         const QString &indicador)
{
    const Currency zero;
    // Unlike the plain contribution, neither the CST nor the document model plays a part here:
    // without a positive amount there is no group.
    if (!(base > zero || taxa > zero || qBCProd > zero || vAliqProd > zero || valor > zero))
        return;
    const bool porAliquota = taxa + base > zero, porUnidade = vAliqProd + qBCProd > zero;
    // The message has accented letters and is read as UTF-8; the tags are plain ASCII, for which
    // Latin-1 is enough.
    if (porAliquota && porUnidade)
        w.alerta(t.id, t.grupo, t.descGrupo, QString::fromUtf8(t.msgConjunto));
    // Common ending of both forms: the value, the indicator and the closing tag. The indicator
    // needs layout 4.00 and a non-empty text, so an unset one is left out.
    auto fim = [&] {
        w.dec(tcDe2, t.idValor, t.valor, 1, 15, 1, valor, t.descValor);
        if (v400 && !indicador.isEmpty())
            w.str(t.idIndicador, t.indicador, 1, 1, 1, indicador, t.descIndicador);
        w.grupo(QLatin1Char('/') + QString::fromLatin1(t.grupo), nullptr);
    };
    if (porAliquota) {
        w.grupo(QString::fromLatin1(t.grupo), t.id);
        w.dec(tcDe2, t.idBC, "vBC", 1, 15, 1, base, "Valor da BC do ICMS");
        w.taxa(t.idTaxa, t.taxa, 1, taxa, t.descTaxa);
        fim();
    }
    if (porUnidade) {
        w.grupo(QString::fromLatin1(t.grupo), t.id);
        w.dec(tcDe4, t.idQBC, "qBCProd", 1, 16, 1, qBCProd, "BC da CIDE");
        w.dec(tcDe4, t.idVAliq, "vAliqProd", 1, 15, 1, vAliqProd, "Valor da alíquota (em reais)");
        fim();
    }
}

} // namespace


void TNFeW::GerarDetImpostoPIS(int i)
{
    const TPIS &p = FNFe->Det.Items(i)->Imposto.PIS;
    // The CST goes in twice: as an enumerator, whose position picks the subgroup, and as the text
    // written to the XML.
    gerarContribuicao(TNFeWEscritor{*this}, kPIS, FNFe->Ide.modelo, p.CST, CSTPISToStr(p.CST), p.vBC, p.pPIS, p.vPIS,
                      p.qBCProd, p.vAliqProd);
}

void TNFeW::GerarDetImpostoCOFINS(int i)
{
    const TCOFINS &c = FNFe->Det.Items(i)->Imposto.COFINS;
    gerarContribuicao(TNFeWEscritor{*this}, kCOFINS, FNFe->Ide.modelo, c.CST, CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS,
                      c.vCOFINS, c.qBCProd, c.vAliqProd);
}

void TNFeW::GerarDetImpostoPISST(int i)
{
    const TPISST &p = FNFe->Det.Items(i)->Imposto.PISST;
    // The layout version is tested here because the template has no access to the writer's version
    // helpers.
    gerarContribuicaoST(TNFeWEscritor{*this}, kPISST, Desde(4.00), p.vBc, p.pPis, p.vPIS, p.qBCProd, p.vAliqProd,
                        indSomaPISSTToStr(p.indSomaPISST));
}

void TNFeW::GerarDetImpostoCOFINSST(int i)
{
    const TCOFINSST &c = FNFe->Det.Items(i)->Imposto.COFINSST;
    gerarContribuicaoST(TNFeWEscritor{*this}, kCOFINSST, Desde(4.00), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd,
                        c.vAliqProd, indSomaCOFINSSTToStr(c.indSomaCOFINSST));
}

void TNFeW::GerarDetImpostoISSQN(int i)
{
    const TISSQN &s = FNFe->Det.Items(i)->Imposto.ISSQN;
    const Currency zero;
    // One filled field is enough, so an item with just a service list code still gets the group,
    // with zero amounts.
    if (!(s.vBC > zero || s.vAliq > zero || s.vISSQN > zero || s.cMunFG > 0 || !s.cListServ.isEmpty()))
        return;
    wGrupo(QStringLiteral("ISSQN"), "U01");
    wDec(tcDe2, "U02", "vBC", 1, 15, 1, s.vBC, "Valor da Base de Cálculo do ISSQN");
    wTaxa("U03", "vAliq", 1, s.vAliq, "Alíquota");
    wDec(tcDe2, "U04", "vISSQN", 1, 15, 1, s.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza");
    wInt("U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
    // The check comes after the code has been passed on for writing, so an invalid code is
    // reported but not removed from the output.
    if (!ValidarMunicipio(s.cMunFG))
        wAlerta("U05", "cMunFG", "Código do Município FG", ERR_MSG_INVALIDO);
    QString codigo;
    // Layouts before 3.10 take the code as 3 or 4 characters without a separator; later ones want
    // 5 characters with it. The check needs plain digits, so the third character is skipped: 14.01
    // becomes 1401.
    if (Antes(3.10)) {
        wStr("U06", "cListServ", 3, 4, 1, s.cListServ, "Lista Prestação de Serviços");
        codigo = s.cListServ;
    } else {
        wStr("U06", "cListServ", 5, 5, 1, s.cListServ, "Lista Prestação de Serviços");
        codigo = s.cListServ.left(2) + s.cListServ.mid(3, 2);
    }
    // Runs just when the option is on and a code is present. Text that isn't a number converts to
    // 0 and is checked as 0.
    if (FOpcoes.ValidarListaServicos && !s.cListServ.isEmpty() && !ValidarCListServ(codigo.toInt()))
        wAlerta("U06", "cListServ", "Lista Prestação de Serviços", ERR_MSG_INVALIDO);
    // U07 is also the identifier of vDeducao below. The version ranges don't overlap, so one
    // document has at most one of them, and layout 3.00 has neither.
    if (Desde(2.00) && Antes(3.00))
        wStr("U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(s.cSitTrib), "Código de Tributação do ISSQN");
    // The fields passed with occurrence 0 are optional; the two indicators, indISS and
    // indIncentivo, are passed with 1 as required.
    if (Desde(3.10)) {
        wDec(tcDe2, "U07", "vDeducao", 1, 15, 0, s.vDeducao, "Valor da Dedução");
        wDec(tcDe2, "U08", "vOutro", 1, 15, 0, s.vOutro, "Valor Outras Deduções");
        wDec(tcDe2, "U09", "vDescIncond", 1, 15, 0, s.vDescIncond, "Valor Desconto Incondicionado");
        wDec(tcDe2, "U10", "vDescCond", 1, 15, 0, s.vDescCond, "Valor Desconto Condicionado");
        wDec(tcDe2, "U12", "vISSRet", 1, 15, 0, s.vISSRet, "Valor Retenção ISS");
        wStr("U13", "indISS", 1, 1, 1, indISSToStr(s.indISS), "Indicador da Exigibilidade do ISS");
        wStr("U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
        wInt("U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
        wInt("U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
        wStr("U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
        wStr("U18", "indIncentivo", 1, 1, 1, indIncentivoToStr(s.indIncentivo), "Indicador de Incentivo Fiscal");
    }
    wGrupo(QStringLiteral("/ISSQN"));
}

// Has no test of its own and always writes the group; the caller decides by the sharing
// percentage.
void TNFeW::GerarDetImpostoICMSUFDest(int i)
{
    const TICMSUFDest &u = FNFe->Det.Items(i)->Imposto.ICMSUFDest;
    wGrupo(QStringLiteral("ICMSUFDest"), "NA01");
    wDec(tcDe2, "NA03", "vBCUFDest", 1, 15, 1, u.vBCUFDest, "Valor da BC do ICMS na UF do destinatário");
    // The base for the poverty fund exists as a separate element from layout 4.00 on, and sits
    // between the ICMS base and the rates.
    if (Desde(4.00))
        wDec(tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, u.vBCFCPUFDest, "Valor da BC do ICMS na UF do destinatário");
    wTaxa("NA05", "pFCPUFDest", 1, u.pFCPUFDest, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    wTaxa("NA07", "pICMSUFDest", 1, u.pICMSUFDest, "Alíquota interna da UF do destinatário");
    // Written with a fixed decimal type and a maximum of 5 characters, unlike the other
    // percentages of this group, which go through wTaxa.
    wDec(tcDe2, "NA09", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota interestadual das UF envolvidas");
    wTaxa("NA11", "pICMSInterPart", 1, u.pICMSInterPart, "Percentual provisório de partilha entre os Estados");
    wDec(tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, u.vFCPUFDest, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    wDec(tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, u.vICMSUFDest, "Valor do ICMS de partilha para a UF do destinatário");
    wDec(tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, u.vICMSUFRemet, "Valor do ICMS de partilha para a UF do remetente");
    wGrupo(QStringLiteral("/ICMSUFDest"));
}
