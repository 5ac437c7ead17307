// A table of notes, each generated from the database into a signed document that xmllint finds
// valid against its layout's schema, that xmlsec1 verifies, and whose totals xmllint alone finds
// equal to the sums of its items; each case then checks the groups it is about.

#include "geracao_fixture.h"

#include "invoicing/emissao/geracao/servicos_geracao.h"
#include "invoicing/emissao/importacao/importacao_arquivo.h"
#include "invoicing/emissao/nota_nfe.h"
#include "platform/pg/pgdireto.h"
#include "schema/definicoes.h"

#include <QDir>
#include <QFile>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace geracaotest {

namespace {

// "det/imposto/ICMS/*/CST" as a namespace-free path.
QString caminhoGeracao(const QString& c)
{
    QStringList partes;
    // A lone "*" stays a real wildcard, so one path can cover a parent whose name varies from case
    // to case. Quoted as a name, it would look for an element called "*" and find nothing.
    for (const QString& p : c.split(QLatin1Char('/')))
        partes << (p == QLatin1String("*") ? p : QStringLiteral("*[local-name()='%1']").arg(p));
    // The leading // lets a path start at any depth, so a case writes just enough parents to be
    // unambiguous. "ICMSTot/vTotTrib" and "imposto/vTotTrib" are told apart by the parent alone.
    return QStringLiteral("//") + partes.join(QLatin1Char('/'));
}

// One row of the table: `montar` writes the note under the number it is given, and `esperado`
// lists what the generated document must hold. The schema comes last with a default, so a case
// names it just when its layout is not 4.00.
struct CasoGeracao {
    const char* nome;
    std::function<void(Geracao&, int)> montar;
    std::vector<std::pair<QString, QString>> esperado;  // path -> text of its first node ("#path": the count)
    QString esquema = QStringLiteral("nfe_v4.00.xsd");
};

Colunas st(const QString& cst, const QString& base, const QString& valor)
{
    return {{QStringLiteral("cst_icms"), cst},        {QStringLiteral("base_subs"), base},     {QStringLiteral("icms_subst"), QStringLiteral("18")},
            {QStringLiteral("valor_subs"), valor},    {QStringLiteral("mva_ajustado"), QStringLiteral("40")},
            {QStringLiteral("porc_subst"), QStringLiteral("0")}};
}

// Merges two column sets, the right one winning on a shared name. That is why the general set goes
// first and the exception last: mais(kSemIcms, {base_icms: 100}) keeps the zero value and rate but
// has a base of 100.
Colunas mais(Colunas a, const Colunas& b)
{
    // `a` is a copy, so shared sets such as kSemIcms are not changed by the merge.
    for (const auto& [k, v] : b)
        a[k] = v;
    return a;
}

// Takes the item's own ICMS away. The fixture's default item carries 18 % on 100.00, so a case
// whose code has no own ICMS must put zeros over all three columns, or the default amounts would
// stay in the row and in the totals.
const Colunas kSemIcms = {{QStringLiteral("base_icms"), QStringLiteral("0")},
                          {QStringLiteral("valor_icms"), QStringLiteral("0")},
                          {QStringLiteral("icms"), QStringLiteral("0")}};

// Builds the table in the order it runs; the position also decides the note's number in the main
// test. The order inside a `montar` matters: the header first, then its items, then `fechar`,
// which sums the items already written. An item added after it would be missing from the header's
// totals.
std::vector<CasoGeracao> casosGeracao()
{
    using G = Geracao;
    // Parameter value 0 gives CRT 1 in the document. Across the cases the CRT is the parameter
    // plus one: 0, 1, 2 and 3 give 1, 2, 3 and 4. The helpers are captured by copy because the
    // cases run after this function has returned, when a captured reference would dangle.
    const auto simples = [](Geracao& g) { g.parametro(QStringLiteral("geral_regimecrt"), QStringLiteral("0")); };
    std::vector<CasoGeracao> c;
    // The plain case: the default item untouched, with the full 100.00 paid in `dinheiro`, which
    // is what makes tPag 01. It also checks the parts that do not depend on the tax code, such as
    // the issuer, the recipient and the departure time.
    c.push_back({"CST 00 a vista", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("dinheiro"), QStringLiteral("100")}});
                     t.item(n);
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS00/CST"), QStringLiteral("00")},
                  {QStringLiteral("emit/CRT"), QStringLiteral("3")},
                  {QStringLiteral("dest/CNPJ"), QStringLiteral("98765432000198")},
                  {QStringLiteral("infRespTec/CNPJ"), QStringLiteral("11444777000161")},
                  {QStringLiteral("autXML/CNPJ"), QStringLiteral("11222333000181")},
                  {QStringLiteral("detPag/tPag"), QStringLiteral("01")},
                  {QStringLiteral("ide/dhSaiEnt"), QStringLiteral("2026-01-15T11:00:00-03:00")},
                  {QStringLiteral("prod/cEAN"), QStringLiteral("7891234567895")},
                  // a domestic product: the national federal rate (15%) and the state's (18%), not the import rate
                  {QStringLiteral("imposto/vTotTrib"), QStringLiteral("33.00")},
                  {QStringLiteral("ICMSTot/vTotTrib"), QStringLiteral("33.00")}}});
    // Differs from the case above in the product alone. On the same 100.00 the approximate tax
    // rises from 33.00 to 38.00, so the rate must follow the origin of the product and not a fixed
    // choice.
    c.push_back({"Produto estrangeiro: tributos aproximados pela aliquota de importacao", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("dinheiro"), QStringLiteral("100")}});
                     t.item(n, {{QStringLiteral("codigo_produto"), QStringLiteral("802")},
                                {QStringLiteral("nome_produto"), QStringLiteral("'PORCA'")}});
                     t.fechar(n);
                 },
                 {{QStringLiteral("imposto/vTotTrib"), QStringLiteral("38.00")},
                  {QStringLiteral("ICMSTot/vTotTrib"), QStringLiteral("38.00")}}});
    // Own ICMS and substitution together. The base is 100.00 plus 40 %, or 140.00; 18 % of it is
    // 25.20, and the 18.00 of own ICMS comes off, leaving 7.20. No payment value is set on the
    // header, so the payment goes out as tPag 90.
    c.push_back({"CST 10", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, st(QStringLiteral("'10'"), QStringLiteral("140"), QStringLiteral("7.2")));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS10/vBCST"), QStringLiteral("140.00")},
                  {QStringLiteral("ICMS10/vICMSST"), QStringLiteral("7.20")},
                  {QStringLiteral("ICMS10/pMVAST"), QStringLiteral("40.0000")},
                  {QStringLiteral("detPag/tPag"), QStringLiteral("90")}}});
    // A 10 % reduction brings the base from 100 to 90, and 18 % of 90 is 16.20. The code is stored
    // with three digits, '020', and must still choose the ICMS20 group.
    c.push_back({"CST 20", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, {{QStringLiteral("cst_icms"), QStringLiteral("'020'")}, {QStringLiteral("reducao"), QStringLiteral("10")},
                                {QStringLiteral("base_icms"), QStringLiteral("90")}, {QStringLiteral("valor_icms"), QStringLiteral("16.2")}});
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS20/pRedBC"), QStringLiteral("10.0000")}, {QStringLiteral("ICMS20/vICMS"), QStringLiteral("16.20")}}});
    // Substitution without own ICMS: nothing is deducted, so the value is the full 18 % of 140.00,
    // which is 25.20 against 7.20 under CST 10. `st` is merged over kSemIcms; they share no
    // column, so the zeros stay.
    c.push_back({"CST 30", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, mais(kSemIcms, st(QStringLiteral("'30'"), QStringLiteral("140"), QStringLiteral("25.2"))));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS30/vBCST"), QStringLiteral("140.00")}, {QStringLiteral("ICMS30/vICMSST"), QStringLiteral("25.20")}}});
    // No ICMS value at all. The schema check matters most here, since the group must be accepted
    // with the code and no amounts.
    c.push_back({"CST 40", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'40'")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS40/CST"), QStringLiteral("40")}}});
    // Partial deferral: 18.00 for the operation, 50 % of it deferred, 9.00 due. The item row still
    // holds 18.00 in its own value column, so the total of 9.00 shows that the sum takes the
    // amount due and not the amount of the operation.
    c.push_back({"CST 51", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, {{QStringLiteral("cst_icms"), QStringLiteral("'51'")}, {QStringLiteral("pdif"), QStringLiteral("50")},
                                {QStringLiteral("vdif"), QStringLiteral("9")}});
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS51/vICMSOp"), QStringLiteral("18.00")},
                  {QStringLiteral("ICMS51/vICMSDif"), QStringLiteral("9.00")},
                  {QStringLiteral("ICMS51/vICMS"), QStringLiteral("9.00")},
                  {QStringLiteral("ICMSTot/vICMS"), QStringLiteral("9.00")}}});
    // Tax withheld earlier: the item's own ICMS is zero and the retained amounts come from their
    // own columns, 18 % of 50 being 9.00. They must not leak into the total of own ICMS.
    c.push_back({"CST 60", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'60'")},
                                               {QStringLiteral("base_icms_retido_anterior"), QStringLiteral("50")},
                                               {QStringLiteral("valor_icms_retido_anterior"), QStringLiteral("9")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS60/CST"), QStringLiteral("60")}, {QStringLiteral("ICMS60/vICMSSTRet"), QStringLiteral("9.00")}}});
    // Written with the code and zeroed ICMS columns, no other tax data; the group must still be
    // valid against the schema.
    c.push_back({"CST 61", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'61'")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS61/CST"), QStringLiteral("61")}}});
    // Reduction and substitution in one item. Own ICMS is 18 % of 90, or 16.20; the substitution
    // base is 90 plus 40 %, or 126.00; 18 % of that is 22.68, less 16.20 gives 6.48. The second
    // set replaces nothing that `st` wrote.
    c.push_back({"CST 70", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, mais(st(QStringLiteral("'70'"), QStringLiteral("126"), QStringLiteral("6.48")),
                                    {{QStringLiteral("reducao"), QStringLiteral("10")}, {QStringLiteral("base_icms"), QStringLiteral("90")},
                                     {QStringLiteral("valor_icms"), QStringLiteral("16.2")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS70/vBCST"), QStringLiteral("126.00")}, {QStringLiteral("ICMS70/pICMSST"), QStringLiteral("18.0000")}}});
    // Same amounts as CST 10 under the code that allows any combination, so both the own base of
    // 100.00 and the substitution value of 7.20 must appear.
    c.push_back({"CST 90", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, st(QStringLiteral("'90'"), QStringLiteral("140"), QStringLiteral("7.2")));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMS90/vBC"), QStringLiteral("100.00")}, {QStringLiteral("ICMS90/vICMSST"), QStringLiteral("7.20")}}});
    // The credit is 2.5 % of a base of 100, or 2.50, so the base is put back after kSemIcms zeroed
    // it. That base serves the credit alone: the document's total vBC must stay 0.00. `fechar`
    // gets regime 0, the same value `simples` writes to the parameters.
    c.push_back({"CSOSN 101", [simples](G& g, int n) {
                     auto& t = g;
                     simples(t);
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'101'")}, {QStringLiteral("p_credsn"), QStringLiteral("2.5")},
                                               {QStringLiteral("base_icms"), QStringLiteral("100")}}));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("ICMSSN101/vCredICMSSN"), QStringLiteral("2.50")},
                  {QStringLiteral("emit/CRT"), QStringLiteral("1")},
                  {QStringLiteral("ICMSTot/vBC"), QStringLiteral("0.00")}}});
    // No credit and no amounts: the CSOSN alone identifies the taxation, and the parameter and
    // `fechar` must agree on regime 0.
    c.push_back({"CSOSN 102", [simples](G& g, int n) {
                     auto& t = g;
                     simples(t);
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'102'")}}));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("ICMSSN102/CSOSN"), QStringLiteral("102")}}});
    // the other regimes the parameters offer: MEI is CRT 4 with the CSOSN of the Simples, the
    // excess over the sublimit CRT 2 with the CST
    c.push_back({"MEI, CRT 4 e CSOSN 102", [](G& g, int n) {
                     auto& t = g;
                     t.parametro(QStringLiteral("geral_regimecrt"), QStringLiteral("3"));
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'102'")}}));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("emit/CRT"), QStringLiteral("4")}, {QStringLiteral("ICMSSN102/CSOSN"), QStringLiteral("102")}}});
    // A regime with CRT 2 still taxes by CST, so the item keeps its default ICMS and the group is
    // ICMS00, not one of the ICMSSN groups.
    c.push_back({"Excesso de sublimite, CRT 2 e CST 00", [](G& g, int n) {
                     auto& t = g;
                     t.parametro(QStringLiteral("geral_regimecrt"), QStringLiteral("1"));
                     t.nota(n, {{QStringLiteral("dinheiro"), QStringLiteral("100")}});
                     t.item(n);
                     t.fechar(n);
                 },
                 {{QStringLiteral("emit/CRT"), QStringLiteral("2")}, {QStringLiteral("ICMS00/CST"), QStringLiteral("00")}}});
    // Three sets merged from general to particular: zeros, substitution, then the credit rate and
    // a 5 % reduction. The last one replaces the "0" that `st` gives porc_subst, which is why
    // pRedBCST comes out as 5.0000. The 25.20 has no own ICMS taken off.
    c.push_back({"CSOSN 201", [simples](G& g, int n) {
                     auto& t = g;
                     simples(t);
                     t.nota(n);
                     t.item(n, mais(mais(kSemIcms, st(QStringLiteral("'201'"), QStringLiteral("140"), QStringLiteral("25.2"))),
                                    {{QStringLiteral("p_credsn"), QStringLiteral("2.5")}, {QStringLiteral("porc_subst"), QStringLiteral("5")}}));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("ICMSSN201/pICMSST"), QStringLiteral("18.0000")},
                  {QStringLiteral("ICMSSN201/pRedBCST"), QStringLiteral("5.0000")},
                  {QStringLiteral("ICMSSN201/vICMSST"), QStringLiteral("25.20")}}});
    // As 201 without the credit and with the reduction left at the 0 of `st`.
    c.push_back({"CSOSN 202", [simples](G& g, int n) {
                     auto& t = g;
                     simples(t);
                     t.nota(n);
                     t.item(n, mais(kSemIcms, st(QStringLiteral("'202'"), QStringLiteral("140"), QStringLiteral("25.2"))));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("ICMSSN202/vBCST"), QStringLiteral("140.00")}}});
    // Nothing retained is filled in, so the group has to be valid with the origin and the code.
    c.push_back({"CSOSN 500", [simples](G& g, int n) {
                     auto& t = g;
                     simples(t);
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'500'")}}));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("ICMSSN500/CSOSN"), QStringLiteral("500")}}});
    // The one CSOSN case here that keeps its own ICMS: value 18.00 in the item and base 100.00 in
    // the totals. Compare CSOSN 101, where the item also has a base of 100 but the total must be
    // 0.00.
    c.push_back({"CSOSN 900", [simples](G& g, int n) {
                     auto& t = g;
                     simples(t);
                     t.nota(n);
                     t.item(n, st(QStringLiteral("'900'"), QStringLiteral("140"), QStringLiteral("7.2")));
                     t.fechar(n, 0);
                 },
                 {{QStringLiteral("ICMSSN900/vICMS"), QStringLiteral("18.00")}, {QStringLiteral("ICMSTot/vBC"), QStringLiteral("100.00")}}});
    // The 1 in the name is the parameter's value; the document says CRT 2. It differs from the
    // sublimit case above in passing regime 1 to `fechar` too, so the totals are computed under
    // that regime as well.
    c.push_back({"CRT 1 com os seus CST", [](G& g, int n) {
                     auto& t = g;
                     t.parametro(QStringLiteral("geral_regimecrt"), QStringLiteral("1"));
                     t.nota(n);
                     t.item(n);
                     t.fechar(n, 1);
                 },
                 {{QStringLiteral("emit/CRT"), QStringLiteral("2")},
                  {QStringLiteral("ICMS00/CST"), QStringLiteral("00")},
                  {QStringLiteral("ICMS00/vBC"), QStringLiteral("100.00")}}});
    // An interstate sale to customer 9102, who has a CPF. The date goes to both issue and
    // departure, so the two never disagree when a case moves it. `consumidor` carries its SQL
    // quotes inside the string.
    const auto partilha = [](G& g, int n, const char* data, const char* consumidor = "'1 - Consumidor Final'") {
        auto& t = g;
        t.nota(n, {{QStringLiteral("codigo_cliente"), QStringLiteral("9102")},
                   {QStringLiteral("consumidor"), QLatin1String(consumidor)},
                   {QStringLiteral("emissao"), QStringLiteral("'%1'").arg(QLatin1String(data))},
                   {QStringLiteral("data_saida"), QStringLiteral("'%1'").arg(QLatin1String(data))}});
        // The numbers of the split: 12 % interstate on 100.00 is 12.00, the destination's internal
        // rate is 18 %, and the difference of 6 % gives 6.00, all of it to the destination since
        // the share is 100 %.
        t.item(n, {{QStringLiteral("cfop"), QStringLiteral("6102")}, {QStringLiteral("icms"), QStringLiteral("12")},
                   {QStringLiteral("valor_icms"), QStringLiteral("12")}, {QStringLiteral("valor_base_uf_dest"), QStringLiteral("100")},
                   {QStringLiteral("perc_aliq_int_uf_dest"), QStringLiteral("18")}, {QStringLiteral("perc_aliq_uf_envolvidas"), QStringLiteral("12")},
                   {QStringLiteral("perc_partilha_uf_dest"), QStringLiteral("100")}, {QStringLiteral("total_icms_recolhido_dest"), QStringLiteral("6")}});
        // The same totals step for the dates on both sides of the limit, so any difference between
        // those documents comes from the generation.
        t.fechar(n);
    };
    // The first day on which the destination group is written. Together with the case of
    // 30/06/2016, it pins the limit to the exact day.
    c.push_back({"interestadual a consumidor final em 01/07/2016", [partilha](G& g, int n) { partilha(g, n, "2016-07-01"); },
                 {{QStringLiteral("#det/imposto/ICMSUFDest"), QStringLiteral("1")},
                  {QStringLiteral("ICMSTot/vICMSUFDest"), QStringLiteral("6.00")},
                  {QStringLiteral("ide/idDest"), QStringLiteral("2")},
                  {QStringLiteral("dest/CPF"), QStringLiteral("12345678909")}}});
    // a private person left at "0 - Normal": the note still goes out to a final consumer
    c.push_back({"pessoa física não contribuinte com consumidor Normal",
                 [partilha](G& g, int n) { partilha(g, n, "2016-07-01", "'0 - Normal'"); },
                 {{QStringLiteral("ide/indFinal"), QStringLiteral("1")},
                  {QStringLiteral("dest/indIEDest"), QStringLiteral("9")},
                  {QStringLiteral("#det/imposto/ICMSUFDest"), QStringLiteral("1")}}});
    // One day earlier with the same item, whose destination columns are still filled: the group
    // must be left out because of the date, not because of missing data.
    c.push_back({"interestadual a consumidor final em 30/06/2016", [partilha](G& g, int n) { partilha(g, n, "2016-06-30"); },
                 {{QStringLiteral("#det/imposto/ICMSUFDest"), QStringLiteral("0")}}});
    // Export: CFOP 7102, no ICMS, and a recipient identified by a foreign document in place of
    // CNPJ or CPF. The state becomes EX whatever the address holds, and the place of boarding on
    // the header feeds the `exporta` group.
    c.push_back({"destinatário no exterior", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("codigo_cliente"), QStringLiteral("9103")},
                                {QStringLiteral("local_embarque"), QStringLiteral("'PORTO DE SANTOS'")},
                                {QStringLiteral("uf_embarque"), QStringLiteral("'SP'")}});
                     t.item(n, mais(kSemIcms, {{QStringLiteral("cst_icms"), QStringLiteral("'41'")}, {QStringLiteral("cfop"), QStringLiteral("7102")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("ide/idDest"), QStringLiteral("3")},
                  {QStringLiteral("ide/indFinal"), QStringLiteral("0")},
                  {QStringLiteral("dest/idEstrangeiro"), QStringLiteral("P1234567")},
                  {QStringLiteral("enderDest/UF"), QStringLiteral("EX")},
                  {QStringLiteral("dest/indIEDest"), QStringLiteral("9")},
                  {QStringLiteral("exporta/xLocExporta"), QStringLiteral("PORTO DE SANTOS")}}});
    // Freight code '3' becomes modFrete 9, no transport. A carrier and a volume are registered on
    // purpose: the code must win over them, so neither `transporta` nor `vol` may appear.
    c.push_back({"Sem Frete com transportadora", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("frete"), QStringLiteral("'3'")}, {QStringLiteral("codigo_transportadora"), QStringLiteral("711")},
                                {QStringLiteral("local_entrega"), QStringLiteral("0")}});
                     t.item(n);
                     // The volume is a row of its own table, tied to the note by number and store.
                     t.executar(QStringLiteral("INSERT INTO nota_volumes (numero, loja, quantidade, especie) VALUES (%1, 1, 1, 'CAIXA')").arg(n));
                     t.fechar(n);
                 },
                 {{QStringLiteral("transp/modFrete"), QStringLiteral("9")},
                  {QStringLiteral("#transporta"), QStringLiteral("0")},
                  {QStringLiteral("#vol"), QStringLiteral("0")},
                  {QStringLiteral("#entrega"), QStringLiteral("0")}}});
    // Carrier, plate and volumes alike for both callers; the customer is the one thing that
    // changes. The item's CFOP is 6102 in both, so the customer's state, not the CFOP, has to
    // decide whether the plate is written.
    const auto placa = [](G& g, int n, const char* cliente) {
        auto& t = g;
        t.nota(n, {{QStringLiteral("codigo_transportadora"), QStringLiteral("711")},
                   {QStringLiteral("placa_transportadora"), QStringLiteral("'ABC1D23'")},
                   {QStringLiteral("codigo_cliente"), QLatin1String(cliente)}});
        t.item(n, {{QStringLiteral("cfop"), QStringLiteral("6102")}});
        // The weights have two decimals at most here and must come out with three, 11.25 as
        // 11.250.
        t.executar(QStringLiteral("INSERT INTO nota_volumes (numero, loja, quantidade, especie, marca, numeracao, peso_liq, peso_bruto) "
                                  "VALUES (%1, 1, 2, 'CAIXA', 'QVR', '1-2', 10.5, 11.25)")
                       .arg(n));
        t.fechar(n);
    };
    // Customer 9101 is in the issuer's state, so the vehicle group is expected along with the
    // carrier and the volumes.
    c.push_back({"placa na mesma UF", [placa](G& g, int n) { placa(g, n, "9101"); },
                 {{QStringLiteral("veicTransp/placa"), QStringLiteral("ABC1D23")},
                  {QStringLiteral("ide/indFinal"), QStringLiteral("0")},
                  {QStringLiteral("transporta/CNPJ"), QStringLiteral("11444777000161")},
                  {QStringLiteral("vol/pesoB"), QStringLiteral("11.250")}}});
    // With `pessoa` null the kind of person gives no answer, so the choice falls to the document
    // that is filled: the CPF is written without its punctuation, and the empty CNPJ must not
    // produce an element.
    c.push_back({"cliente com CPF e sem pessoa: o documento preenchido", [](G& g, int n) {
                     auto& t = g;
                     // This customer is not among the fixture's rows, so it is inserted before the
                     // header that refers to it by code.
                     t.executar(QStringLiteral(
                         "INSERT INTO clientes (codigo, nome, pessoa, cpf, cnpj, contribuinte_icms, codigo_pais, nome_pais, nome_estado, "
                         "endereco, numero, bairro, codigo_cidade, nome_cidade, cep) VALUES (9104, 'JOSE SEM PESSOA', NULL, "
                         "'529.982.247-25', '', 9, 1058, 'BRASIL', 'SP', 'RUA UM', '1', 'CENTRO', '3509502', 'CAMPINAS', '13010-000')"));
                     t.nota(n, {{QStringLiteral("codigo_cliente"), QStringLiteral("9104")},
                                {QStringLiteral("nome_cliente"), QStringLiteral("'JOSE SEM PESSOA'")},
                                {QStringLiteral("consumidor"), QStringLiteral("'1 - Consumidor Final'")},
                                {QStringLiteral("dinheiro"), QStringLiteral("100")}});
                     t.item(n);
                     t.fechar(n);
                 },
                 {{QStringLiteral("dest/CPF"), QStringLiteral("52998224725")}, {QStringLiteral("#dest/CNPJ"), QStringLiteral("0")}}});
    // Interstate counterpart of the same-state plate case: the vehicle disappears, while the
    // volumes remain, so leaving out the plate must not drop the rest of the transport group.
    c.push_back({"placa em operação interestadual", [placa](G& g, int n) { placa(g, n, "9102"); },
                 {{QStringLiteral("#veicTransp"), QStringLiteral("0")}, {QStringLiteral("vol/qVol"), QStringLiteral("2")}}});
    // 100.00 of goods plus 10.00 of freight is the original 110.00; less the 5.00 discount it
    // leaves 105.00, which is the sum of the two instalments of 52.50. The header's `tipo` '1'
    // leads to tPag 05.
    c.push_back({"duplicatas na BA", [](G& g, int n) {
                     auto& t = g;
                     t.parametro(QStringLiteral("webservice_uf"), QStringLiteral("'BA'"));
                     t.nota(n, {{QStringLiteral("tipo"), QStringLiteral("'1'")}, {QStringLiteral("valor_frete"), QStringLiteral("10")},
                                {QStringLiteral("desconto"), QStringLiteral("5")}});
                     t.item(n);
                     t.fechar(n);
                     // The later instalment is inserted first on purpose. The first `dup` must be
                     // the one due in February and numbered 001, so the rows have to be ordered by
                     // due date and not by insertion.
                     t.executar(QStringLiteral("INSERT INTO nota3 (numero, loja, vencimento, valor) VALUES (%1, 1, '2026-03-15', 52.5), "
                                               "(%1, 1, '2026-02-15', 52.5)")
                                    .arg(n));
                 },
                 {{QStringLiteral("#dup"), QStringLiteral("2")},
                  {QStringLiteral("dup/nDup"), QStringLiteral("001")},
                  {QStringLiteral("dup/dVenc"), QStringLiteral("2026-02-15")},
                  {QStringLiteral("fat/vOrig"), QStringLiteral("110.00")},
                  {QStringLiteral("fat/vDesc"), QStringLiteral("5.00")},
                  {QStringLiteral("fat/vLiq"), QStringLiteral("105.00")},
                  {QStringLiteral("detPag/tPag"), QStringLiteral("05")}}});
    // With `tipo` '2' the 50 in `dinheiro` must be ignored: one payment entry, tPag 90 and a value
    // of 0.00.
    c.push_back({"pagamento Outro", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("tipo"), QStringLiteral("'2'")}, {QStringLiteral("dinheiro"), QStringLiteral("50")}});
                     t.item(n);
                     t.fechar(n);
                 },
                 {{QStringLiteral("#detPag"), QStringLiteral("1")}, {QStringLiteral("detPag/tPag"), QStringLiteral("90")},
                  {QStringLiteral("detPag/vPag"), QStringLiteral("0.00")}}});
    // CFOP 5910 is a bonus, goods given without charge, so the document carries a single payment
    // entry saying there is no payment.
    c.push_back({"bonificação", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, {{QStringLiteral("cfop"), QStringLiteral("5910")}});
                     t.fechar(n);
                 },
                 {{QStringLiteral("#detPag"), QStringLiteral("1")}, {QStringLiteral("detPag/tPag"), QStringLiteral("90")}}});
    // Packing 3, financial expense 2 and other expenses 5 have one place in the document, vOutro,
    // hence 10.00. With 10.00 of insurance and 300.00 of goods the note is worth 320.00.
    c.push_back({"embalagem e despesa financeira", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("embalagem"), QStringLiteral("3")}, {QStringLiteral("despesa_financeira"), QStringLiteral("2")},
                                {QStringLiteral("valor_despesas"), QStringLiteral("5")}, {QStringLiteral("valor_seguro"), QStringLiteral("10")}});
                     // Three items make the division uneven: 10.00 over 3 does not close in cents,
                     // so the remainder of the rounding must land on some item for the independent
                     // sum to match the header.
                     for (int i = 0; i < 3; ++i)
                         t.item(n);
                     t.fechar(n);
                 },
                 {{QStringLiteral("ICMSTot/vOutro"), QStringLiteral("10.00")},
                  {QStringLiteral("ICMSTot/vSeg"), QStringLiteral("10.00")},
                  {QStringLiteral("ICMSTot/vNF"), QStringLiteral("320.00")}}});
    // Goods and a service in one note. The service of 50.00 at 5 % gives 2.50 of ISS in its own
    // totals group. The first item's vDesc is the full 10.00, equal to the total, so the discount
    // is not shared with the service line.
    c.push_back({"serviços", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("desconto"), QStringLiteral("10")}});
                     t.item(n);
                     // The long list turns the default product item into a service: other product,
                     // `p_s` 'S', ISS columns, PIS and COFINS 07, and no ICMS. A column left out
                     // would keep its default for goods.
                     t.item(n, mais(kSemIcms, {{QStringLiteral("codigo_produto"), QStringLiteral("805")},
                                               {QStringLiteral("nome_produto"), QStringLiteral("'INSTALACAO'")},
                                               {QStringLiteral("p_s"), QStringLiteral("'S'")},
                                               {QStringLiteral("ncm"), QStringLiteral("'00'")},
                                               {QStringLiteral("valor_un"), QStringLiteral("50")},
                                               {QStringLiteral("valor_total"), QStringLiteral("50")},
                                               {QStringLiteral("cst_issqn"), QStringLiteral("'0'")},
                                               {QStringLiteral("issqn"), QStringLiteral("5")},
                                               {QStringLiteral("codigo_servico"), QStringLiteral("'14.01'")},
                                               {QStringLiteral("cst_pis"), QStringLiteral("'07'")},
                                               {QStringLiteral("cst_cofins"), QStringLiteral("'07'")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("#det/imposto/ISSQN"), QStringLiteral("1")},
                  {QStringLiteral("ISSQNtot/vServ"), QStringLiteral("50.00")},
                  {QStringLiteral("ISSQNtot/vISS"), QStringLiteral("2.50")},
                  {QStringLiteral("ICMSTot/vDesc"), QStringLiteral("10.00")},
                  {QStringLiteral("det/prod/vDesc"), QStringLiteral("10.00")}}});
    // An entry note, `tipo_se` 'E' giving tpNF 0, for the imported product 802. Paths without "#"
    // read the first match in the document, so the origin and the "SEM GTIN" checked here belong
    // to this item and it must stay ahead of the domestic one.
    c.push_back({"declaração de importação", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("tipo_se"), QStringLiteral("'E'")}});
                     t.item(n, {{QStringLiteral("codigo_produto"), QStringLiteral("802")}, {QStringLiteral("nome_produto"), QStringLiteral("'PORCA'")},
                                {QStringLiteral("cfop"), QStringLiteral("3102")}});
                     // The declaration is tied to the product code, 802, and not to a position in
                     // the note. That is how two items may end up with one DI between them.
                     t.executar(QStringLiteral("INSERT INTO nota_importacao (numero, loja, codigo_produto, numero_di_dsi_da, data, codigo_exportador, "
                                               "uf_desembaraco_aduaneiro, nome_cidade_desembaraco_aduaneiro, data_desembaraco_aduaneiro, "
                                               "tp_via_transp, vafrmm, tp_intermedio, codigo_fabricante) VALUES (%1, 1, 802, 'DI2600123', "
                                               "'2026-01-05', 77, 'SP', 'SANTOS', '2026-01-08', 1, 12.5, 1, 'FAB-01')")
                                    .arg(n));
                     // an item of another product, without a declaration of its own
                     t.item(n, {{QStringLiteral("cfop"), QStringLiteral("1102")}});
                     t.fechar(n);
                 },
                 {{QStringLiteral("#det"), QStringLiteral("2")},
                  {QStringLiteral("#det/prod/DI"), QStringLiteral("1")},
                  {QStringLiteral("DI/nDI"), QStringLiteral("DI2600123")},
                  {QStringLiteral("DI/tpViaTransp"), QStringLiteral("1")},
                  {QStringLiteral("DI/vAFRMM"), QStringLiteral("12.50")},
                  {QStringLiteral("adi/cFabricante"), QStringLiteral("FAB-01")},
                  {QStringLiteral("ICMS00/orig"), QStringLiteral("1")},
                  {QStringLiteral("prod/cEAN"), QStringLiteral("SEM GTIN")},
                  {QStringLiteral("ide/tpNF"), QStringLiteral("0")}}});
    // The weapon group takes its serial number, barrel and description from the item, not from the
    // product's registration, since they identify the single piece sold.
    c.push_back({"arma de fogo", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, {{QStringLiteral("codigo_produto"), QStringLiteral("804")}, {QStringLiteral("nome_produto"), QStringLiteral("'PISTOLA'")},
                                {QStringLiteral("ncm"), QStringLiteral("'93020000'")}, {QStringLiteral("armas_permitido_restrito"), QStringLiteral("1")},
                                {QStringLiteral("arma_numero_serial"), QStringLiteral("'SN123'")}, {QStringLiteral("arma_cano"), QStringLiteral("'CN456'")},
                                {QStringLiteral("arma_descricao"), QStringLiteral("'PISTOLA CALIBRE 380'")}});
                     t.fechar(n);
                 },
                 {{QStringLiteral("arma/tpArma"), QStringLiteral("1")}, {QStringLiteral("arma/descr"), QStringLiteral("PISTOLA CALIBRE 380")}}});
    // The case sets neither the ANP code nor the state of consumption among the item's columns, so
    // the `comb` group must find them elsewhere in the database.
    c.push_back({"combustível", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n, mais(kSemIcms, {{QStringLiteral("codigo_produto"), QStringLiteral("803")},
                                               {QStringLiteral("nome_produto"), QStringLiteral("'GAS LIQUEFEITO'")},
                                               {QStringLiteral("ncm"), QStringLiteral("'27111910'")},
                                               {QStringLiteral("un"), QStringLiteral("'KG'")},
                                               {QStringLiteral("cst_icms"), QStringLiteral("'60'")}}));
                     t.fechar(n);
                 },
                 {{QStringLiteral("comb/cProdANP"), QStringLiteral("210203001")}, {QStringLiteral("comb/UFCons"), QStringLiteral("SP")}}});
    // Three rows lead to two NFref: the key, and the fiscal coupon from nota4. The blank key is
    // written on purpose; it must not become an empty element, and the main test also checks that
    // generating the note removes such rows.
    c.push_back({"chaves e cupons referenciados", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n);
                     t.item(n);
                     t.executar(QStringLiteral("INSERT INTO nota_referenciadas (numero, loja, nfe_referenciada) VALUES "
                                               "(%1, 1, '35260112345678000195550010000000011000000012'), (%1, 1, '  ')")
                                    .arg(n));
                     // The COO is stored as the number 123 and must be written with six digits,
                     // 000123.
                     t.executar(QStringLiteral("INSERT INTO nota4 (numero, loja, ecf, coo, modelo) VALUES (%1, 1, 1, 123, '2D')").arg(n));
                     t.fechar(n);
                 },
                 {{QStringLiteral("#NFref"), QStringLiteral("2")},
                  {QStringLiteral("NFref/refNFe"), QStringLiteral("35260112345678000195550010000000011000000012")},
                  {QStringLiteral("refECF/nCOO"), QStringLiteral("000123")}}});
    // The address comes from the header's delivery columns, while the CNPJ of the `entrega` group
    // is the recipient's, the same 98765432000198 the recipient has in the CST 00 case.
    c.push_back({"entrega em outro endereço", [](G& g, int n) {
                     auto& t = g;
                     t.nota(n, {{QStringLiteral("local_entrega"), QStringLiteral("1")},
                                {QStringLiteral("endereco_entrega"), QStringLiteral("'RUA DA ENTREGA'")},
                                {QStringLiteral("numero_entrega"), QStringLiteral("'5'")},
                                {QStringLiteral("bairro_entrega"), QStringLiteral("'VILA NOVA'")},
                                {QStringLiteral("codigo_cidade_entrega"), QStringLiteral("'3509502'")},
                                {QStringLiteral("cidade_entrega"), QStringLiteral("'CAMPINAS'")},
                                {QStringLiteral("estado_entrega"), QStringLiteral("'SP'")}});
                     t.item(n);
                     t.fechar(n);
                 },
                 {{QStringLiteral("entrega/xLgr"), QStringLiteral("RUA DA ENTREGA")},
                  {QStringLiteral("entrega/cMun"), QStringLiteral("3509502")},
                  {QStringLiteral("entrega/CNPJ"), QStringLiteral("98765432000198")}}});
    // Issue in contingency. The parameter is one less than the document's tpEmis: 4 gives 5 and 3
    // gives 4. The justification on the header must reach xJust.
    const auto contingencia = [](G& g, int n, const char* forma) {
        auto& t = g;
        t.parametro(QStringLiteral("geral_formaemissao"), QLatin1String(forma));
        t.nota(n, {{QStringLiteral("justificacontingencia"), QStringLiteral("'FALHA DE COMUNICACAO COM A SEFAZ'")}});
        t.item(n);
        t.fechar(n);
    };
    // The form and the justification go out together; a contingency document lacking the reason
    // would not be complete.
    c.push_back({"FS-DA", [contingencia](G& g, int n) { contingencia(g, n, "4"); },
                 {{QStringLiteral("ide/tpEmis"), QStringLiteral("5")}, {QStringLiteral("ide/xJust"), QStringLiteral("FALHA DE COMUNICACAO COM A SEFAZ")}}});
    // dhCont is noon of 15/01/2026, the fixture's fixed clock, which is what lets the test compare
    // an exact time.
    c.push_back({"DPEC", [contingencia](G& g, int n) { contingencia(g, n, "3"); },
                 {{QStringLiteral("ide/tpEmis"), QStringLiteral("4")}, {QStringLiteral("ide/dhCont"), QStringLiteral("2026-01-15T12:00:00-03:00")}}});
    // "Formato da Folha": the note says the sheet its DANFE is printed on.
    const auto folha = [](G& g, int n, const char* formato) {
        // The format is put into the SQL as a literal, so "NULL" stores a real null and not a
        // word. Null must print as portrait, the same tpImp 1 as "0".
        g.parametro(QStringLiteral("geral_danfe"), QLatin1String(formato));
        g.nota(n);
        g.item(n);
        g.fechar(n);
    };
    c.push_back({"folha paisagem", [folha](G& g, int n) { folha(g, n, "1"); }, {{QStringLiteral("ide/tpImp"), QStringLiteral("2")}}});
    c.push_back({"folha retrato", [folha](G& g, int n) { folha(g, n, "0"); }, {{QStringLiteral("ide/tpImp"), QStringLiteral("1")}}});
    c.push_back({"folha não informada", [folha](G& g, int n) { folha(g, n, "NULL"); }, {{QStringLiteral("ide/tpImp"), QStringLiteral("1")}}});
    // The older layout is chosen by the parameter and checked against its own schema. There the
    // payment term is indPag inside `ide` and no `pag` group exists, so the instalment shows as
    // indPag 1.
    c.push_back({"leiaute 3.10", [](G& g, int n) {
                     auto& t = g;
                     t.parametro(QStringLiteral("webservice_versao"), QStringLiteral("'3.10'"));
                     t.nota(n, {{QStringLiteral("tipo"), QStringLiteral("'1'")}});
                     t.item(n);
                     t.fechar(n);
                     t.executar(QStringLiteral("INSERT INTO nota3 (numero, loja, vencimento, valor) VALUES (%1, 1, '2026-02-15', 100)").arg(n));
                 },
                 {{QStringLiteral("ide/indPag"), QStringLiteral("1")}, {QStringLiteral("#pag"), QStringLiteral("0")}},
                 QStringLiteral("nfe_v3.10.xsd")});
    return c;
}

}  // namespace

// A row's columns asked by the same literal names over results of other column orders, one after
// the other and again (a name remembered by its address answers for its own result only), by a name
// the program builds, and by a name the result lacks.
TEST(ColunasGeracao, CadaResultadoResponde)
{
    using namespace nfegeracao;
    using namespace Qt::Literals::StringLiterals;
    // Makes the index a query result would have, from name to position, and hands it over shared,
    // as several rows of one result would use it.
    const auto resultado = [](const QStringList& nomes) {
        QHash<QString, int> h;
        for (int i = 0; i < nomes.size(); ++i) h.insert(nomes[i], i);
        return std::make_shared<const ColunasNFe>(std::move(h));
    };
    // The shared names sit at different positions: ncm is 2 here and 0 in the other row, qtd is 0
    // here and 1 there. A position remembered from the wrong result would give a visibly wrong
    // text, or read past the shorter row.
    const RegistroNFe a(resultado({u"qtd"_s, u"cfop"_s, u"ncm"_s}), {u"1"_s, u"5102"_s, u"73181500"_s});
    const RegistroNFe b(resultado({u"ncm"_s, u"qtd"_s}), {u"84713012"_s, std::nullopt});
    // The first round finds each name anew; later rounds may answer from what was remembered,
    // after the other row has been asked in between.
    for (int volta = 0; volta < 3; ++volta) {
        EXPECT_EQ(a.Texto(u"cfop"_s), u"5102"_s);
        EXPECT_EQ(a.Texto(u"ncm"_s), u"73181500"_s);
        EXPECT_EQ(b.Texto(u"ncm"_s), u"84713012"_s);
        // Two different reasons for null: qtd exists in this result with a null value, while cfop
        // below is absent, which the position -1 tells apart.
        EXPECT_TRUE(b.Nulo(u"qtd"_s));
        EXPECT_FALSE(a.Nulo(u"qtd"_s));
        EXPECT_TRUE(b.Nulo(u"cfop"_s));
        EXPECT_EQ(b.Posicao(u"cfop"_s), -1);
        // Built at run time so that the text equals the literal "ncm" but its storage does not. A
        // lookup that trusted the address alone would miss it.
        QString montado = u"nc"_s;
        montado += u'm';
        EXPECT_EQ(a.Texto(montado), u"73181500"_s);
        EXPECT_EQ(b.Texto(montado), u"84713012"_s);
    }
    // a result made after another was freed never answers with the freed one's positions
    for (int i = 0; i < 50; ++i) {
        // Each pass frees the index of the one before and makes another, often in the same memory,
        // with the two columns swapped. Names and values swap together, so the right answer is the
        // same in every pass and a stale position shows at once.
        const RegistroNFe c(resultado(i % 2 ? QStringList{u"cfop"_s, u"ncm"_s} : QStringList{u"ncm"_s, u"cfop"_s}),
                            i % 2 ? std::vector<std::optional<QString>>{u"C"_s, u"N"_s} : std::vector<std::optional<QString>>{u"N"_s, u"C"_s});
        EXPECT_EQ(c.Texto(u"ncm"_s), u"N"_s);
        EXPECT_EQ(c.Texto(u"cfop"_s), u"C"_s);
    }
}

// The read asks each wide table for part of its columns: the two lists are the table's columns, and
// every name the generation's code writes that is a column of the table is among those read, whether
// or not a test takes the path that asks for it.
TEST(ColunasGeracao, AsListasSaoAsDoCodigoEDaTabela)
{
    using namespace nfegeracao;
    using namespace Qt::Literals::StringLiterals;
    // With the variable unset this is an empty string, the folder below yields no source names,
    // and the minimum count further down fails the test instead of letting it pass with nothing
    // compared.
    const QString fonte = qEnvironmentVariable("QVR_SOURCE_DIR");
    const esquema::Definicoes defs = esquema::Definicoes::Carregar(fonte + u"/data/schema"_s);
    QSet<QString> nomes;
    // Takes string literals that consist of a single identifier, the form in which the code asks
    // for a column. A literal with spaces or punctuation, such as a whole SQL text, does not
    // match.
    static const QRegularExpression literal(u"\"([A-Za-z_][A-Za-z0-9_]*)\""_s);
    const QDir pasta(fonte + u"/src/invoicing/emissao/geracao"_s);
    for (const QString& arquivo : pasta.entryList({u"*.cpp"_s, u"*.h"_s}, QDir::Files)) {
        QFile f(pasta.filePath(arquivo));
        // An unreadable source ends the test here, since skipping it would leave its column names
        // unchecked.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(texto); m.hasNext();)
            nomes.insert(m.next().captured(1).toLower());
    }
    // Guards against an empty pass: if the literals were not found, the loop over the names below
    // would have nothing to compare. The number is a floor, not the expected count.
    ASSERT_GT(nomes.size(), 100);
    ASSERT_FALSE(TabelasGeracao().empty());
    // The lists must split the table exactly. When a column is added to the schema it belongs to
    // neither list and this test fails until someone puts it in one of them.
    for (const ColunasTabelaGeracao& t : TabelasGeracao()) {
        SCOPED_TRACE(t.tabela.toStdString());
        const esquema::TabelaDef* def = defs.Tabela(t.tabela);
        ASSERT_NE(def, nullptr);
        QSet<QString> daTabela;
        for (const esquema::ColunaDef& c : def->colunas)
            daTabela.insert(c.nome.toLower());
        const QSet<QString> lidas(t.lidas.cbegin(), t.lidas.cend());
        // Turning the list into a set drops duplicates, so a smaller size means a column was
        // listed twice.
        EXPECT_EQ(lidas.size(), t.lidas.size());
        EXPECT_FALSE(lidas.intersects(t.deixadas));
        // Nothing missing and nothing invented: a column gone from the schema fails here as much
        // as a new one.
        EXPECT_EQ(lidas + t.deixadas, daTabela);
        // Literals are not tied to a particular table, so a name used for one table also counts
        // for any other that has a column so called. A column may therefore have to be read in
        // both.
        for (const QString& n : nomes)
            if (daTabela.contains(n))
                EXPECT_TRUE(lidas.contains(n)) << n.toStdString() << " is named by the code and not read";
    }
}

// A column of a table read in part that the read left out is an error naming it, never an empty
// value; a name the table does not have reads as empty, as it always did.
TEST(ColunasGeracao, ColunaDeixadaDeForaEErroENaoVazio)
{
    using namespace nfegeracao;
    using namespace Qt::Literals::StringLiterals;
    // Every table of the list is tried, with each of the columns it leaves out, so a new table is
    // covered without changing this test.
    for (const ColunasTabelaGeracao& t : TabelasGeracao()) {
        SCOPED_TRACE(t.tabela.toStdString());
        QHash<QString, int> h;
        std::vector<std::optional<QString>> valores;
        for (const QString& c : t.lidas) {
            // The position is the size before the value is appended, which keeps index and values
            // in step.
            h.insert(c, int(valores.size()));
            valores.emplace_back(u"7"_s);
        }
        // Passing the table's description along with the index is what lets a row tell a column
        // left unread from a name it does not know. The other tests build the index without it,
        // where a missing name is simply null.
        const RegistroNFe r(std::make_shared<const ColunasNFe>(h, &t), valores);
        EXPECT_EQ(r.Inteiro(t.lidas.front()), 7);
        EXPECT_TRUE(r.Texto(u"coluna_que_tabela_nenhuma_tem"_s).isEmpty());
        EXPECT_TRUE(r.Nulo(u"coluna_que_tabela_nenhuma_tem"_s));
        // Without this check a table with nothing left out would go through the next loop without
        // a single question asked.
        ASSERT_FALSE(t.deixadas.isEmpty());
        for (const QString& deixada : t.deixadas) {
            // Three ways to ask, as text, as null test and as money, because each could reach the
            // value by a path of its own. The null test matters: answering true there would make
            // an unread column look empty.
            for (const std::function<void()>& pergunta : std::vector<std::function<void()>>{
                     [&] { (void)r.Texto(deixada); }, [&] { (void)r.Nulo(deixada); }, [&] { (void)r.Moeda(deixada); }}) {
                // Reaching the line after the question means no error came. An exception of
                // another type is not caught here and fails the test as well.
                try {
                    pergunta();
                    ADD_FAILURE() << deixada.toStdString() << " read without an error";
                } catch (const ColunaNaoLidaNFe& e) {
                    const QString m = QString::fromUtf8(e.what());
                    // The message must name both the column and the table, which is what a
                    // maintainer needs to move the column to the list of those read.
                    EXPECT_TRUE(m.contains(deixada) && m.contains(t.tabela)) << e.what();
                }
            }
        }
    }
}

// A row read in place from the server's bytes answers every question as the same row kept as
// strings: numbers with blanks around, a comma, a fraction, accents, a null, a missing column.
TEST(ColunasGeracao, LinhaLidaNoLugarRespondeComoAGuardada)
{
    using namespace nfegeracao;
    using namespace Qt::Literals::StringLiterals;
    const std::vector<QString> nomes = {u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    // Values chosen where two parsers could part ways: a tab and a line break around a number, a
    // point for thousands with a decimal comma, an exponent, a no-break space, an empty string
    // beside a null, and an amount with many digits.
    const std::vector<std::vector<std::optional<QString>>> linhas = {
        {u" 12.50 "_s, u"ÁGUA SANITÁRIA "_s, std::nullopt, u"t"_s},
        {u"1.234,5678"_s, u"\t7.9\n"_s, u"-3.0001"_s, u" S"_s},
        {u"abc"_s, u"2026-12-31"_s, u"1e3"_s, u"não"_s},
        {u"\u00a05.5"_s, u""_s, u"99999999999999.9999"_s, u"TRUE"_s},
    };
    pgdireto::Resultado res;
    res.colunas = nomes;
    res.linhas = linhas;
    // The same strings are repacked as the raw form, so both rows start from equal content and any
    // difference comes from the reading.
    const auto bruto = std::make_shared<const pgdireto::Bruto>(res);
    QHash<QString, int> h;
    for (size_t i = 0; i < nomes.size(); ++i) h.insert(nomes[i], int(i));
    const auto indice = std::make_shared<const ColunasNFe>(h);
    // "x" is in no result, so the missing column is asked through each accessor too.
    const QStringList perguntas = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"x"_s};
    // Both rows use one index and differ in where the value lives: in its own strings, or at row
    // `i` of the raw block.
    for (int i = 0; i < int(linhas.size()); ++i) {
        SCOPED_TRACE(i);
        const RegistroNFe guardada(indice, linhas[size_t(i)]);
        const RegistroNFe lida(indice, bruto, i);
        for (const QString& c : perguntas) {
            SCOPED_TRACE(c.toStdString());
            // Every cell is asked as every type, even where the type makes no sense, such as a
            // date read as money. What counts is that both readings agree, including on text that
            // does not convert.
            EXPECT_EQ(lida.Nulo(c), guardada.Nulo(c));
            EXPECT_EQ(lida.Texto(c), guardada.Texto(c));
            EXPECT_EQ(lida.Aparado(c), guardada.Aparado(c));
            EXPECT_EQ(lida.Moeda(c), guardada.Moeda(c));
            EXPECT_EQ(lida.Numero(c), guardada.Numero(c));
            EXPECT_EQ(lida.Inteiro(c), guardada.Inteiro(c));
            EXPECT_EQ(lida.Logico(c), guardada.Logico(c));
            EXPECT_EQ(lida.Data(c), guardada.Data(c));
        }
    }
    // and the guarded row answers as it always did
    const RegistroNFe g(indice, linhas[0]);
    EXPECT_EQ(g.Moeda(u"a"_s), Currency::fromString(u"12.50"_s));
    EXPECT_EQ(g.Aparado(u"b"_s), u"ÁGUA SANITÁRIA"_s);
    EXPECT_TRUE(g.Logico(u"d"_s));
    EXPECT_EQ(RegistroNFe(indice, bruto, 1).Inteiro(u"c"_s), -3);
}

// Runs the whole table over one database: each case adds a note under its own number and the
// earlier ones stay. The fixture's rows are not written again between cases.
TEST_F(Geracao, CadaNotaDaTabelaGeraUmDocumentoValidoAssinadoESomado)
{
    // Incremented before use, so the first case is note 101.
    int numero = 100;
    for (const CasoGeracao& caso : casosGeracao()) {
        SCOPED_TRACE(caso.nome);
        ++numero;
        // Puts back the parameters the cases change, since they would otherwise carry over: after
        // a Simples case the next note would go out with CRT 1. A new case that changes some other
        // parameter needs it added here.
        executar(QStringLiteral("UPDATE parametros_nota SET geral_formaemissao = 0, geral_regimecrt = 2, webservice_uf = 'SP', "
                                "webservice_versao = '4.00', geral_danfe = NULL"));
        // The case runs after the reset and before the generator is made, so its own parameters
        // are already in the database when the generation starts.
        caso.montar(*this, numero);
        nfegeracao::GeradorNFe g = gerador();
        const nfegeracao::ResultadoGeracaoNFe r = g.Gerar(1, numero);
        // A note that is not generated ends the whole test, because the checks below need a
        // document; the cases after it do not run. The other checks record their failure and go
        // on.
        ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
        // The three independent checks return their complaints, so an empty result is success and
        // a failure prints what the tool found.
        EXPECT_EQ(comptest::errosEsquema(r.xml, caso.esquema), QString());
        EXPECT_EQ(comptest::errosAssinatura(r.xml), QString());
        EXPECT_EQ(somaIndependente(r.xml), QStringList());
        for (const auto& [caminho, texto] : caso.esperado) {
            // "#dup" becomes count(//...) and the rest string(//...), which gives the text of the
            // first node in document order, or an empty text when there is none. An expected
            // absence is therefore written as "#path" with "0".
            const bool contagem = caminho.startsWith(QLatin1Char('#'));
            const QString c = caminhoGeracao(contagem ? caminho.mid(1) : caminho);
            EXPECT_EQ(xpath(r.xml, (contagem ? QStringLiteral("count(%1)") : QStringLiteral("string(%1)")).arg(c)), texto) << caminho.toStdString();
        }
        // stored as it was generated
        EXPECT_EQ(valor(QStringLiteral("SELECT arquivo_gerado FROM nota1 WHERE numero = :pN AND loja = 1"), numero).toString().toUtf8(), r.xml);
        // The file is named after the access key, which ties it to this document and not just to
        // the note's number.
        EXPECT_EQ(valor(QStringLiteral("SELECT nome_arquivo FROM nota1 WHERE numero = :pN AND loja = 1"), numero).toString(), r.chave + QStringLiteral("-nfe.xml"));
        EXPECT_EQ(valor(QStringLiteral("SELECT status FROM nota1 WHERE numero = :pN AND loja = 1"), numero).toString(), r.status);
        // Counts the blank references left after generation. It asks for every case, though the
        // one that writes such a row is the case of the referenced keys.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM nota_referenciadas WHERE numero = :pN AND TRIM(nfe_referenciada) = ''"), numero)
                      .toInt(),
                  0);
    }
}

namespace {

// The groups of a document that must come back from its own file: the recipient, each item (its
// code left out: the product is registered again under a code of the new database), the totals,
// transport, billing, payment and the additional texts.
QStringList gruposComparados(const QByteArray& xml)
{
    // The list always has one entry per group in the same order, even for a group the document
    // lacks, so two lists can be compared by index.
    QStringList grupos;
    for (const char* g : {"dest", "det", "total", "transp", "cobr", "pag", "infAdic"}) {
        QString t = Geracao::xpath(xml, QStringLiteral("//*[local-name()='%1']").arg(QLatin1String(g)));
        // The product code is cut out of the text before comparing; every other field of the item
        // still has to match.
        t.remove(QRegularExpression(QStringLiteral("<cProd>[^<]*</cProd>")));
        // The group's name goes in front so that a failure says which part of the document
        // differs.
        grupos << QString::fromLatin1(g) + QLatin1Char('=') + t;
    }
    return grupos;
}

}  // namespace

// A generated file imported into a database that holds neither the note nor its customer,
// products or carrier regenerates the same groups.
TEST_F(Geracao, UmArquivoGeradoImportadoNumBancoVazioGeraOsMesmosGrupos)
{
    // Cases whose amounts are hard to rebuild from a file: substitution, reduction, deferral,
    // credit, volumes, instalments and spread expenses. The texts must equal the names in the
    // table exactly; a case whose name is not here is skipped.
    const std::vector<QString> nomes = {QStringLiteral("CST 10"), QStringLiteral("CST 20"), QStringLiteral("CST 51"),
                                        QStringLiteral("CST 70"), QStringLiteral("CSOSN 201"), QStringLiteral("CSOSN 900"),
                                        QStringLiteral("placa na mesma UF"), QStringLiteral("duplicatas na BA"),
                                        QStringLiteral("embalagem e despesa financeira")};
    QTemporaryDir pasta;
    // A range of its own, counted up just for the cases that run.
    int numero = 600;
    for (const CasoGeracao& caso : casosGeracao()) {
        if (std::find(nomes.begin(), nomes.end(), QString::fromUtf8(caso.nome)) == nomes.end())
            continue;
        SCOPED_TRACE(caso.nome);
        ++numero;
        // Needed for each case, as the previous one deleted the customers, products and carrier
        // that `montar` relies on.
        prepararBanco();
        caso.montar(*this, numero);
        // Uses the fixture's own generator; the result is kept, since its XML and key are compared
        // after the note is gone from the database.
        const nfegeracao::ResultadoGeracaoNFe r = gerador().Gerar(1, numero);
        ASSERT_TRUE(r.gerada) << r.Mensagem().toStdString();
        const QString arquivo = pasta.filePath(r.nomeArquivo);
        {
            // The inner block closes the file, and so writes out its buffer, before the import
            // opens it by name.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.xml);
        }
        // the database without the note, its customers, products and carrier
        for (const char* sql : {"DELETE FROM nota_referenciadas", "DELETE FROM nota_volumes", "DELETE FROM nota4", "DELETE FROM nota3",
                                "DELETE FROM nota_importacao", "DELETE FROM nota2", "DELETE FROM nota1", "DELETE FROM produtos_estoque",
                                "DELETE FROM produtos WHERE codigo BETWEEN 801 AND 809 OR codigo_importado IS NOT NULL",
                                "DELETE FROM clientes WHERE codigo BETWEEN 9101 AND 9109 OR regexp_replace(COALESCE(cnpj, ''), '[^0-9]', '', 'g') "
                                "= '98765432000198' OR regexp_replace(COALESCE(cpf, ''), '[^0-9]', '', 'g') = '12345678909'",
                                "DELETE FROM transportadoras WHERE codigo = 711"})
            executar(QString::fromLatin1(sql));

        // `valor` passes a number as :pN, and this query has no use for one; the condition gives
        // the parameter a place and holds for any note number used here.
        const int regime = valor(QStringLiteral("SELECT geral_regimecrt FROM parametros_nota WHERE loja = 1 AND :pN > 0"), numero).toInt();
        // The services are built by hand because importing goes through the entry form's note,
        // which generates through them. The pieces are the test's own database, component and
        // station 1.
        nfegeracao::ContextoServicosGeracaoNFe cs;
        cs.db = db;
        cs.nfe = nfe.get();
        cs.estacao = 1;
        // A fixed clock, so the second generation does not depend on the day the test runs.
        cs.agora = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0)); };
        cs.instalacao = instalacao();
        // Declared before the note that receives a pointer to it, and so destroyed after it.
        // Swapping the two would leave the note with a pointer to a dead object.
        nfegeracao::ServicosGeracaoNFe servicos(std::move(cs));
        nfeemissao::ContextoEmissaoNFe c = contextoEmissao(&servicos);
        // The regime the case stored, not the context's default, must govern the totals of the
        // imported note. Without it the CSOSN cases, which run under regime 0, could be summed by
        // another regime's rules.
        c.parametros.regimeCrt = regime;
        nfeemissao::NotaNFe nota(db, std::move(c));
        nfeimportacao::OpcoesImportacaoArquivo o;
        // In the access key two digits of state and four of year and month come before the
        // fourteen of the CNPJ. In 35260112345678000195..., skipping 6 leaves 12345678000195.
        o.cnpjEmitente = r.chave.mid(6, 14);
        o.hoje = [] { return QDate(2026, 1, 15); };
        // Reads the file back, registers what the database lacks and generates the note again; the
        // two results are checked apart, since an import may succeed and its generation fail.
        const nfeimportacao::ResultadoImportacaoArquivo imp = nfeimportacao::ImportacaoArquivoNFe(nota, o).ImportarXmlTxt(arquivo);
        ASSERT_TRUE(imp.importado) << imp.mensagem.toStdString();
        ASSERT_TRUE(imp.gerada) << imp.avisos.join(u'\n').toStdString();
        // Taken from the database, not from the import's result: the row was deleted above, so
        // what is there can come only from the import.
        const QByteArray outra = valor(QStringLiteral("SELECT arquivo_gerado FROM nota1 WHERE numero = :pN AND loja = 1"), numero).toString().toUtf8();
        // The column holds the key with the "NFe" prefix of the document's Id, while the result
        // gives it bare. Equal keys mean the import kept the note's identity instead of drawing a
        // new one.
        EXPECT_EQ(valor(QStringLiteral("SELECT chave_nfe FROM nota1 WHERE numero = :pN AND loja = 1"), numero).toString(), QStringLiteral("NFe") + r.chave);
        // Compared group by group rather than as whole documents, so that a failure points to the
        // group, and as standard strings so that the test output shows readable text.
        const QStringList antes = gruposComparados(r.xml), depois = gruposComparados(outra);
        for (int i = 0; i < antes.size(); ++i)
            EXPECT_EQ(depois[i].toStdString(), antes[i].toStdString());
    }
}

}  // namespace geracaotest
