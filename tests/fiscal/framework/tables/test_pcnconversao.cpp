// The code tables with more than one text per value, the one-way tables, the absences, state codes
// and distribution schema names, and the edge cases the readers and writers rely on.

#include "fiscal/framework/pcnconversao.h"

#include "codetable_casos.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <typeinfo>


namespace {

// Ordinals are stored: first and last member of every enumeration, in declaration order.
static_assert(taProducao == 0 && taHomologacao == 1); // TpcnTipoAmbiente
// A member inserted or removed between the two ends shifts the last ordinal and stops the build.
// Two middle members trading places would pass here and show up in the code and text tests below,
// where a table covers them.
static_assert(teNormal == 0 && teOffLine == 8); // TpcnTipoEmissao
static_assert(tiSemGeracao == 0 && tiMsgEletronica == 5); // TpcnTipoImpressao
static_assert(peAplicativoContribuinte == 0 && peContribuinteAplicativoFisco == 3); // TpcnProcessoEmissao
static_assert(ipVista == 0 && ipNenhum == 3); // TpcnIndicadorPagamento
static_assert(tnEntrada == 0 && tnSaida == 1); // TpcnTipoNFe
static_assert(doInterna == 0 && doExterior == 2); // TpcnDestinoOperacao
static_assert(cfNao == 0 && cfConsumidorFinal == 1); // TpcnConsumidorFinal
static_assert(pcNao == 0 && pcOutros == 6); // TpcnPresencaComprador
static_assert(inContribuinte == 0 && inNaoContribuinte == 2); // TpcnindIEDest
static_assert(ECFModRefVazio == 0 && ECFModRef2D == 3); // TpcnECFModRef
// The prefix does not identify the type: ta opens members of the environment, author and tag
// signature enumerations, and each has its own zero. Go by the type named at the end of the line.
static_assert(taEmpresaEmitente == 0 && taOutros == 5); // TpcnTipoAutor
static_assert(ioConsultaCSC == 0 && ioRevogaCSC == 2); // TpcnIndOperacao
static_assert(snAutorizado == 0 && snEncerrado == 3); // TSituacaoDFe
static_assert(schresNFe == 0 && schprocGTVe == 14); // TSchemaDFe
static_assert(tcStr == 0 && tcDatBol == 23); // TpcnTipoCampo
static_assert(fgXML == 0 && fgTXT == 1); // TpcnFormatoGravacao
static_assert(taSempre == 0 && taSomenteParaNaoAssinada == 3); // TpcnTagAssinatura
static_assert(fgtNunca == 0 && fgtSempre == 3); // TForcarGeracaoTag
static_assert(iirSim == 0 && iirNao == 1); // TpcnindISSRet
static_assert(tdetInteger == 0 && tdetMascara == 1); // TDetFormato
static_assert(ptValorProdutos == 0 && ptPersonalizado == 2); // TpcnPercentualTributos
static_assert(prCabecalho == 0 && prEsquerda == 2); // TPosRecibo
static_assert(prlPadrao == 0 && prlBarra == 1); // TPosReciboLayout
static_assert(idaiSempre == 0 && idaiComValor == 2); // TpcnImprimeDescAcrescItem
static_assert(iuComercial == 0 && iuComercialETributavel == 2); // TImprimirUnidQtdeValor
static_assert(tpA4 == 0 && tpA5 == 2); // TpcnTamanhoPapel
static_assert(oeNacional == 0 && oeVazio == 10); // TpcnOrigemMercadoria
// Ordinal zero is cst00, not the empty member, so a zeroed field means code 00 rather than no
// code. The next enumeration is the opposite case: csosnVazio is its zero.
static_assert(cst00 == 0 && cst61 == 24); // TpcnCSTIcms
static_assert(csosnVazio == 0 && csosn900 == 10); // TpcnCSOSNIcms
static_assert(dbiMargemValorAgregado == 0 && dbiNenhum == 4); // TpcnDeterminacaoBaseIcms
// Neither end is an empty member, and the absence is held as 255, outside the range 0 to 6. The
// Ausencia tests below cover this type, the ICMS exemption reason and the card brand.
static_assert(dbisPrecoTabelado == 0 && dbisValordaOperacao == 6); // TpcnDeterminacaoBaseIcmsST
static_assert(mdiTaxi == 0 && mdiSolicitadoFisco == 13); // TpcnMotivoDesoneracaoICMS
static_assert(ipi00 == 0 && ipi55 == 13); // TpcnCstIpi
static_assert(pis01 == 0 && pis99 == 32); // TpcnCstPis
static_assert(cof01 == 0 && cof99 == 32); // TpcnCstCofins
static_assert(crtSimplesNacional == 0 && crtRegimeNormal == 2); // TpcnCRT
static_assert(itSomaTotalNFe == 0 && itNaoSomaTotalNFe == 1); // TpcnIndicadorTotal
static_assert(ISSQNcSitTribVazio == 0 && ISSQNcSitTribISENTA == 4); // TpcnISSQNcSitTrib
static_assert(iiExigivel == 0 && iiExigSuspProcessoAdm == 6); // TpcnindISS
static_assert(iiSim == 0 && iiNao == 1); // TpcnindIncentivo
static_assert(ipSEFAZ == 0 && ipOutros == 4); // TpcnIndicadorProcesso
static_assert(ispNenhum == 0 && ispPISSTCompoe == 2); // TIndSomaPISST
static_assert(iscNenhum == 0 && iscCOFINSSTCompoe == 2); // TIndSomaCOFINSST
static_assert(fpDinheiro == 0 && fpOutro == 17); // TpcnFormaPagamento
static_assert(bcVisa == 0 && bcOutros == 27); // TpcnBandeiraCartao
static_assert(tiNaoInformado == 0 && tiPagNaoIntegrado == 2); // TtpIntegra
static_assert(mpDinheiro == 0 && mpOutros == 15); // TpcnCodigoMP
static_assert(RTSimplesNacional == 0 && RTRegimeNormal == 1); // TpcnRegTrib
static_assert(RTISSMicroempresaMunicipal == 0 && RTISSNenhum == 6); // TpcnRegTribISSQN
static_assert(irSim == 0 && irNao == 1); // TpcnindRatISSQN
static_assert(irArredondamento == 0 && irTruncamento == 1); // TpcnindRegra
static_assert(mdRodoviario == 0 && mdMultimodal == 5); // TpcteModal
static_assert(trNaoAplicavel == 0 && trOutros == 6); // TpcteTipoRodado
static_assert(tcNaoAplicavel == 0 && tcSider == 5); // TpcteTipoCarroceria
static_assert(tpTACAgregado == 0 && tpOutros == 2); // TpcteProp
static_assert(moNF011AAvulsa == 0 && moNFProdutor == 1); // TpcteModeloNF
static_assert(uM3 == 0 && uMMBTU == 5); // TUnidMed
static_assert(utRodoTracao == 0 && utOutros == 6); // TpcnUnidTransp
static_assert(ucContainer == 0 && ucOutros == 3); // TpcnUnidCarga
static_assert(tnInterior == 0 && tnCabotagem == 1); // TTipoNavegacao
static_assert(tiSim == 0 && tiNao == 1); // TIndicador
static_assert(tvMaritima == 0 && tvPorReboque == 12); // TpcnTipoViaTransp
static_assert(tiContaPropria == 0 && tiEncomenda == 2); // TpcnTipoIntermedio
// The count is the last ordinal plus one, 73 + 1 = 74. Appending an event means changing the last
// member and the count here together.
static_assert(teNaoMapeado == 0 && teCancInsucessoEntregaCTe == 73 && kTpcnTpEventoCount == 74);
// One byte leaves room for ordinals up to 255. Widening either type would change the size of
// whatever holds it, so the size is pinned along with the ordinals.
static_assert(sizeof(TpcnTipoCampo) == 1 && sizeof(TpcnTpEvento) == 1);

// ---------------------------------------------------------------------------------------------------
// ICMS tax situation: code written, code read, printed text.

struct CasoCst {
    TpcnCSTIcms valor;
    // What CSTICMSToStr gives. It is not unique: cst90, cstPart90 and cstICMSOutraUF all write 90.
    const char* escrito;
    // What StrToCSTICMS needs to arrive at this member. It is distinct in every row, and differs
    // from the written code in the five group rows: 90part, for example, where 90 alone would give
    // cst90.
    const char* lido;
    // The full line from CSTICMSToStrTagPosText. Its leading number cannot be built from the
    // written code: cstICMSSN writes SN but prints 90.
    const char* impresso;
};

// Each row names its member, so the order is free: cstVazio stands first although ordinal zero is
// cst00.
const CasoCst kCasosCst[] = {
    {cstVazio, "", "", "VAZIO"},
    {cst00, "00", "00", "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
    {cst10, "10", "10", "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst20, "20", "20", "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
    {cst30, "30", "30", "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst40, "40", "40", "40 - ICMS ISENÇÃO"},
    {cst41, "41", "41", "41 - ICMS NÃO TRIBUTADO"},
    {cst45, "45", "45", "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
    {cst50, "50", "50", "50 - ICMS SUSPENSÃO"},
    {cst51, "51", "51", "51 - ICMS DIFERIDO"},
    {cst60, "60", "60", "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
    {cst70, "70", "70", "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst80, "80", "80", "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
    {cst81, "81", "81", "81 - ICMS DEVIDO À OUTRA UF"},
    {cst90, "90", "90", "90 - ICMS OUTROS"},
    {cstICMSOutraUF, "90", "91", "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
    {cstICMSSN, "SN", "SN", "90 - SIMPLES NACIONAL"},
    {cstPart10, "10", "10part", "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
    {cstPart90, "90", "90part", "90 - OUTROS - PARTILHA"},
    {cstRep41, "41", "41rep", "41 - NÃO TRIBUTADO - REPASSE"},
    {cstRep60, "60", "60rep", "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
    {cst02, "02", "02", "02 - Tributação monofásica própria sobre combustíveis"},
    {cst15, "15", "15", "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis"},
    {cst53, "53", "53", "53 - Tributação monofásica sobre combustíveis com recolhimento diferido"},
    {cst61, "61", "61", "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
};

TEST(CstIcms, EveryRowWritesReadsAndPrints)
{
    // cst61 is ordinal 24, so one row per member makes 25. A new member needs a row in the table
    // and a new number here; the assertion stops the test before the rows are walked.
    ASSERT_EQ(std::size(kCasosCst), 25u);
    for (const CasoCst& c : kCasosCst) {
        // The reading text labels the failure because it is the one column among the codes that
        // tells the rows apart.
        SCOPED_TRACE(c.lido);
        EXPECT_EQ(CSTICMSToStr(c.valor), QString::fromUtf8(c.escrito));
        EXPECT_EQ(CSTICMSToStrTagPosText(c.valor), QString::fromUtf8(c.impresso));
        // Reading ignores case, so 10part and 10PART must give the same member. For the purely
        // numeric codes the second pass repeats the first.
        for (const QString& t : {QString::fromUtf8(c.lido), QString::fromUtf8(c.lido).toUpper()}) {
            // Starting from false makes the later check prove that the reader itself set the flag.
            bool ok = false;
            EXPECT_EQ(StrToCSTICMS(ok, t), c.valor);
            EXPECT_TRUE(ok);
        }
    }
}

// Writing loses the distinction: cstPart10 becomes "10", and "10" reads as cst10. Code that needs
// the sharing or transfer member back has to give the reader the longer text, such as 10part or
// 41rep.
TEST(CstIcms, WrittenCodeOfTheGroupRowsReadsAsTheOrdinaryMember)
{
    // Written as the plain code of their group, so reading the written code back gives the ordinary member.
    const std::pair<TpcnCSTIcms, TpcnCSTIcms> casos[] = {
        {cstPart10, cst10}, {cstPart90, cst90}, {cstRep41, cst41}, {cstRep60, cst60}, {cstICMSOutraUF, cst90},
    };
    for (auto [membro, comum] : casos) {
        bool ok = false;
        EXPECT_EQ(StrToCSTICMS(ok, CSTICMSToStr(membro)), comum);
        EXPECT_TRUE(ok);
    }
}

TEST(CstIcms, EdgeCases)
{
    // One flag serves the whole sequence, which moves between success and failure, so the reader
    // must set it on both outcomes and not just on one.
    bool ok = false;
    EXPECT_EQ(CSTICMSToStr(cstPart10), QString("10"));
    EXPECT_EQ(StrToCSTICMS(ok, "10"), cst10);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, "10PART"), cstPart10);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, "91"), cstICMSOutraUF);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, "sn"), cstICMSSN);
    EXPECT_TRUE(ok);
    // An unknown code and an empty text both return cstVazio. The flag is what separates them:
    // false for "99", true for "".
    EXPECT_EQ(StrToCSTICMS(ok, "99"), cstVazio);
    EXPECT_FALSE(ok);
    // The text is not trimmed before the lookup; a caller with padded input has to trim it first.
    EXPECT_EQ(StrToCSTICMS(ok, " 10"), cstVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, ""), cstVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CSTICMSToStr(cstICMSOutraUF), QString("90"));
    EXPECT_TRUE(CSTICMSToStrTagPosText(cstICMSOutraUF).startsWith("90 - ICMS DEVIDO A UF DE ORIGEM"));
    // Ordinal 25 is one past cst61. The writer answers with an empty text instead of reading
    // beyond its table.
    EXPECT_TRUE(CSTICMSToStr(static_cast<TpcnCSTIcms>(25)).isEmpty());
}

TEST(CstIcms, PositionCodeOfTheGroup)
{
    // Several members share a position, so it cannot be turned back into a member: cst40, cst41
    // and cst50 all give 06, the two sharing members 10a and the two transfer members 10b. The
    // four members in the last row have no position and give an empty text.
    const std::pair<TpcnCSTIcms, const char*> casos[] = {
        {cst00, "02"},    {cst10, "03"},     {cst20, "04"},    {cst30, "05"},    {cst40, "06"},
        {cst41, "06"},    {cst50, "06"},     {cst51, "07"},    {cst60, "08"},    {cst70, "09"},
        {cst80, "10"},    {cst81, "11"},     {cst90, "12"},    {cstPart10, "10a"}, {cstPart90, "10a"},
        {cstRep41, "10b"}, {cstRep60, "10b"}, {cst02, "13"},    {cst15, "14"},    {cst53, "15"},
        {cst61, "16"},
        {cst45, ""},      {cstVazio, ""},    {cstICMSOutraUF, ""}, {cstICMSSN, ""},
    };
    for (auto [cst, pos] : casos)
        EXPECT_EQ(CSTICMSToStrTagPos(cst), QString(pos)) << int(cst);
}

TEST(Csosn, GroupTagAndIdentifierSuffixes)
{
    struct Caso {
        TpcnCSOSNIcms csosn;
        const char* tagPos;
        const char* id;
    };
    // Both functions group the codes alike: 102, 103, 300 and 400 fall under tag 102 with suffix
    // 10d, and 202 and 203 under tag 202 with 10f. Ten codes thus come down to six tags, with
    // suffixes 10c to 10h. Moving a code to another group means changing both results.
    const Caso casos[] = {
        {csosnVazio, "", ""},       {csosn101, "101", "10c"}, {csosn102, "102", "10d"}, {csosn103, "102", "10d"},
        {csosn201, "201", "10e"},   {csosn202, "202", "10f"}, {csosn203, "202", "10f"}, {csosn300, "102", "10d"},
        {csosn400, "102", "10d"},   {csosn500, "500", "10g"}, {csosn900, "900", "10h"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CSOSNToStrTagPos(c.csosn), QString(c.tagPos)) << int(c.csosn);
        EXPECT_EQ(CSOSNToStrID(c.csosn), QString(c.id)) << int(c.csosn);
    }
}

TEST(IndicadorProcesso, PrintedText)
{
    EXPECT_EQ(indProcToDescrStr(ipSEFAZ), QString("SEFAZ"));
    EXPECT_EQ(indProcToDescrStr(ipJusticaFederal), QString("JUSTIÇA FEDERAL"));
    EXPECT_EQ(indProcToDescrStr(ipJusticaEstadual), QString("JUSTIÇA ESTADUAL"));
    EXPECT_EQ(indProcToDescrStr(ipSecexRFB), QString("SECEX / RFB"));
    EXPECT_EQ(indProcToDescrStr(ipOutros), QString("OUTROS"));
}

// ---------------------------------------------------------------------------------------------------
// The ordinal 255 as the absence of a value.

TEST(Ausencia, ModBCST)
{
    // Empty text is a successful reading whose result is 255, and the writer turns 255 back into
    // empty text, so an absent value survives the round trip.
    bool ok = false;
    EXPECT_EQ(StrTomodBCST(ok, ""), kAusente<TpcnDeterminacaoBaseIcmsST>);
    EXPECT_EQ(static_cast<int>(StrTomodBCST(ok, "")), 255);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(modBCSTToStr(kAusente<TpcnDeterminacaoBaseIcmsST>).isEmpty());
    // Unknown text falls back to ordinal zero, a real value, and not to the absence. Without
    // looking at the flag a caller would take it for a listed price.
    EXPECT_EQ(StrTomodBCST(ok, "7"), dbisPrecoTabelado);
    EXPECT_FALSE(ok);
}

TEST(Ausencia, MotDesICMS)
{
    bool ok = false;
    EXPECT_EQ(static_cast<int>(StrTomotDesICMS(ok, "")), 255);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(motDesICMSToStr(kAusente<TpcnMotivoDesoneracaoICMS>).isEmpty());
    EXPECT_EQ(motDesICMSToStr(mdiOlimpiadaRio2016), QString("16"));
    // 13 is the ordinal of mdiSolicitadoFisco but not a code. The text is matched against the list
    // of codes, not converted to an ordinal.
    EXPECT_EQ(StrTomotDesICMS(ok, "13"), mdiTaxi);
    EXPECT_FALSE(ok);
}

TEST(Ausencia, BandeiraCartao)
{
    bool ok = false;
    EXPECT_EQ(static_cast<int>(StrToBandeiraCartao(ok, "")), 255);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(BandeiraCartaoToStr(kAusente<TpcnBandeiraCartao>).isEmpty());
    EXPECT_TRUE(BandeiraCartaoToDescStr(kAusente<TpcnBandeiraCartao>).isEmpty());
    // Ordinal and code part ways here: bcOutros is 27 and writes 99, while "28", the number after
    // its ordinal, is refused below.
    EXPECT_EQ(BandeiraCartaoToStr(bcOutros), QString("99"));
    EXPECT_EQ(StrToBandeiraCartao(ok, "28"), bcVisa);
    EXPECT_FALSE(ok);
}

TEST(Ausencia, FieldsOfTheseTypesHold255)
{
    TpcnDeterminacaoBaseIcmsST modBCST = kAusente<TpcnDeterminacaoBaseIcmsST>;
    TpcnMotivoDesoneracaoICMS motDes = kAusente<TpcnMotivoDesoneracaoICMS>;
    TpcnBandeiraCartao tBand = kAusente<TpcnBandeiraCartao>;
    // The conversion to int also shows that the byte is unsigned: in a signed one, 255 would come
    // back as -1 and no longer match a stored 255.
    EXPECT_EQ(static_cast<int>(modBCST), 255);
    EXPECT_EQ(static_cast<int>(motDes), 255);
    EXPECT_EQ(static_cast<int>(tBand), 255);
    static_assert(sizeof(TpcnBandeiraCartao) == 1);
}

// ---------------------------------------------------------------------------------------------------
// Rows the readers rely on.

TEST(CasosDeBorda, DocumentLevel)
{
    bool ok = false;
    EXPECT_EQ(StrToTpAmb(ok, "2"), taHomologacao);
    EXPECT_TRUE(ok);
    // Padding, an unknown digit and empty text are all refused, and the value returned with the
    // refusal is production. The flag must be checked before the environment is used.
    for (const char* t : {" 2", "3", ""}) {
        EXPECT_EQ(StrToTpAmb(ok, t), taProducao) << t;
        EXPECT_FALSE(ok) << t;
    }
    // Here empty text is a proper reading with a member of its own, unlike the environment above,
    // where it fails.
    EXPECT_EQ(StrToIndpag(ok, ""), ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(IndpagToStr(ipNenhum).isEmpty());
    EXPECT_EQ(StrToECFModRef(ok, "2b"), ECFModRef2B);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToECFModRef(ok, ""), ECFModRefVazio);
    EXPECT_TRUE(ok);
    // The codes start at 1 while the ordinals start at 0: teOffLine is ordinal 8 and writes 9, and
    // "0" is refused although teNormal is ordinal 0.
    EXPECT_EQ(TpEmisToStr(teOffLine), QString("9"));
    EXPECT_EQ(StrToTpEmis(ok, "0"), teNormal);
    EXPECT_FALSE(ok);
    // The author codes have a gap at 4, although the ordinals run from 0 to 5 without one; an
    // ordinal must not be written as if it were the code.
    EXPECT_EQ(StrToTipoAutor(ok, "4"), taEmpresaEmitente);
    EXPECT_FALSE(ok);
}

TEST(CasosDeBorda, SituacaoDFeReadsOnly)
{
    const std::pair<const char*, TSituacaoDFe> casos[] = {
        {"1", snAutorizado}, {"2", snDenegado}, {"3", snCancelado}, {"4", snEncerrado},
    };
    for (auto [codigo, valor] : casos) {
        bool ok = false;
        EXPECT_EQ(StrToSituacaoDFe(ok, codigo), valor);
        EXPECT_TRUE(ok);
    }
    // The flag starts as true this time, so the check after the unknown code proves that the
    // reader cleared it.
    bool ok = true;
    EXPECT_EQ(StrToSituacaoDFe(ok, "5"), snAutorizado);
    EXPECT_FALSE(ok);
}

TEST(CasosDeBorda, TaxSituation)
{
    bool ok = false;
    EXPECT_EQ(CRTToStr(crtRegimeNormal), QString("3"));
    // Empty text counts as the normal regime and succeeds. The unknown "5" returns the same member
    // but fails, so the member alone does not tell a default from an error.
    EXPECT_EQ(StrToCRT(ok, ""), crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRT(ok, "4"), crtSimplesNacionalMEI);  // layout 4.00's MEI
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRT(ok, "5"), crtRegimeNormal);
    EXPECT_FALSE(ok);
    // The fallback is not the first member in every table: an unknown total indicator gives
    // ordinal 1, the item left out of the total.
    EXPECT_EQ(StrToindTot(ok, "2"), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(indTotToStr(itSomaTotalNFe), QString("1"));
    EXPECT_EQ(StrToISSQNcSitTrib(ok, "n"), ISSQNcSitTribNORMAL);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CSTIPIToStr(ipi49), QString("49"));
    // Empty text fails for the IPI code, whereas the ICMS code accepts it as cstVazio. Each reader
    // has its own rule for a missing value.
    EXPECT_EQ(StrToCSTIPI(ok, ""), ipi00);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToindSomaPISST(ok, ""), ispNenhum);
    EXPECT_TRUE(ok);
}

TEST(CasosDeBorda, PaymentAndSat)
{
    bool ok = false;
    // Code 17 is instant payment, while ordinal 17 is fpOutro. Casting the number from a document
    // to the enumeration would pick the wrong means of payment.
    EXPECT_EQ(FormaPagamentoToStr(fpPagamentoInstantaneo), QString("17"));
    EXPECT_EQ(StrToFormaPagamento(ok, "06"), fpDinheiro);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCodigoMP(ok, "14"), mpDinheiro);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CodigoMPToStr(mpBoletoBancario), QString("15"));
    EXPECT_EQ(RegTribToStr(RTRegimeNormal), QString("3"));
    EXPECT_EQ(RegTribToStr(RTSimplesNacional), QString("1"));
    // "0" is accepted as a second spelling of the normal regime, but writing gives "3", so a text
    // read as "0" is not written back unchanged.
    EXPECT_EQ(StrToRegTrib(ok, "0"), RTRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToRegTrib(ok, "2"), RTRegimeNormal);
    EXPECT_FALSE(ok);
    // RTISSNenhum is ordinal 6 and writes 0, while code 6 belongs to RTISSMEEPP. Here too the
    // ordinal cannot stand in for the code.
    EXPECT_EQ(RegTribISSQNToStr(RTISSNenhum), QString("0"));
    EXPECT_EQ(RegTribISSQNToStr(RTISSMEEPP), QString("6"));
    EXPECT_EQ(StrToRegTribISSQN(ok, "9"), RTISSNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToindRatISSQN(ok, "s"), irSim);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToindRegra(ok, "X"), irArredondamento);
    EXPECT_FALSE(ok);
}

TEST(CasosDeBorda, Transport)
{
    bool ok = false;
    // Yes is ordinal 0 and no is ordinal 1, the reverse of the usual boolean. The written "0"
    // means no, and unknown text falls back to yes with the flag false.
    EXPECT_EQ(TIndicadorToStr(tiNao), QString("0"));
    EXPECT_EQ(StrToTIndicador(ok, "0"), tiNao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTIndicador(ok, "2"), tiSim);
    EXPECT_FALSE(ok);
    // Modal codes have two digits and start at 01, so ordinal 5 writes 06 and a bare "6" is
    // refused. The body type and the unit below start at 00, and their ordinal 5 writes 05.
    EXPECT_EQ(TpModalToStr(mdMultimodal), QString("06"));
    EXPECT_EQ(StrToTpModal(ok, "6"), mdRodoviario);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpRodado(ok, "00"), trNaoAplicavel);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TpCarroceriaToStr(tcSider), QString("05"));
    EXPECT_EQ(UnidMedToStr(uMMBTU), QString("05"));
    EXPECT_EQ(StrToModeloNF(ok, "04"), moNFProdutor);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToModeloNF(ok, "1"), moNF011AAvulsa);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoViaTranspToStr(tvPorReboque), QString("13"));
    // The waterway codes are not padded, the opposite of the modal: "01" is refused even though
    // the last code, 13, has two digits.
    EXPECT_EQ(StrToTipoViaTransp(ok, "01"), tvMaritima);
    EXPECT_FALSE(ok);
}

// ---------------------------------------------------------------------------------------------------
// Printed descriptions.

TEST(Descricoes, FormaPagamento)
{
    // The position in the list is the ordinal, so the texts must stay in declaration order.
    const char* textos[] = {
        "Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito", "Crédito Loja", "Vale Alimentação",
        "Vale Refeição", "Vale Presente", "Vale Combustível", "Duplicata Mercantil", "Boleto Bancário",
        "Deposito Bancário", "Pagamento Instantâneo (PIX)", "Transferência Bancária", "Programa Fidelidade",
        "Sem Pagamento", "Regime Especial NFF", "Outro",
    };
    // With fpOutro as ordinal 17 the list needs 18 texts. The check keeps the loop inside the
    // array and stops the build when a member is added without its text.
    static_assert(std::size(textos) == fpOutro + 1);
    for (int i = 0; i <= fpOutro; ++i)
        EXPECT_EQ(FormaPagamentoToDescricao(static_cast<TpcnFormaPagamento>(i), QString()), QString(textos[i])) << i;
    // The free description replaces the fixed text when the member is fpOutro and the description
    // is not empty. For any other member it is ignored, as fpCheque shows.
    EXPECT_EQ(FormaPagamentoToDescricao(fpOutro, "Permuta de Mercadoria"), QString("Permuta de Mercadoria"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpOutro, ""), QString("Outro"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpCheque, "Permuta"), QString("Cheque"));
}

TEST(Descricoes, BandeiraCartao)
{
    // The comparison is exact, so capitals and spacing such as "JcB" and "BanesCard" are part of
    // what is printed.
    const char* textos[] = {
        "Visa", "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo", "Hipercard", "Aura", "Cabal",
        "Alelo", "BanesCard", "CalCard", "Credz", "Discover", "GoodCard", "GreenCard", "Hiper", "JcB", "Mais",
        "MaxVan", "Policard", "RedeCompras", "Sodexo", "ValeCard", "Verocheque", "VR", "Ticket", "Outros",
    };
    static_assert(std::size(textos) == bcOutros + 1);
    for (int i = 0; i <= bcOutros; ++i)
        EXPECT_EQ(BandeiraCartaoToDescStr(static_cast<TpcnBandeiraCartao>(i)), QString(textos[i])) << i;
}

TEST(Descricoes, CodigoMP)
{
    // Close to the payment list above but not interchangeable with it: this one has no "Duplicata
    // Mercantil", writes "Depósito" with its accent and ends in "Outros". Sharing one list between
    // the two would change printed text.
    const char* textos[] = {
        "Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito", "Crédito Loja", "Vale Alimentação",
        "Vale Refeição", "Vale Presente", "Vale Combustível", "Boleto Bancário", "Depósito Bancário",
        "Pagamento Instantâneo", "Transferência Bancária", "Programa de Fidelidade", "Sem Pagamento", "Outros",
    };
    static_assert(std::size(textos) == mpOutros + 1);
    for (int i = 0; i <= mpOutros; ++i)
        EXPECT_EQ(CodigoMPToDescricao(static_cast<TpcnCodigoMP>(i)), QString(textos[i])) << i;
}

TEST(Descricoes, ModalAndUnit)
{
    const char* modais[] = {"RODOVIÁRIO", "AÉREO", "AQUAVIÁRIO", "FERROVIÁRIO", "DUTOVIÁRIO", "MULTIMODAL"};
    // The array is indexed by ordinal up to mdMultimodal, which is 5, so it must hold six texts.
    for (int i = 0; i <= mdMultimodal; ++i)
        EXPECT_EQ(TpModalToStrText(static_cast<TpcteModal>(i)), QString(modais[i])) << i;
    const char* unidades[] = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
    for (int i = 0; i <= uMMBTU; ++i)
        EXPECT_EQ(UnidMedToDescricaoStr(static_cast<TUnidMed>(i)), QString(unidades[i])) << i;
    // One past the last unit gives a visible text, where the ICMS writer gives an empty one for an
    // ordinal out of range.
    EXPECT_EQ(UnidMedToDescricaoStr(static_cast<TUnidMed>(6)), QString("NÃO DEFINIDO"));
}

// ---------------------------------------------------------------------------------------------------
// State codes.

TEST(Estados, EveryUnitBothWays)
{
    const std::pair<const char*, int> ufs[] = {
        {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
        {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
        {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
    };
    // Checking each row in both directions shows that the 27 pairs are one to one: no two states
    // share a code.
    for (auto [uf, codigo] : ufs) {
        EXPECT_EQ(UFtoCUF(uf), codigo) << uf;
        EXPECT_EQ(CUFtoUF(codigo), QString(uf)) << codigo;
    }
}

TEST(Estados, UnknownAndCase)
{
    EXPECT_EQ(UFtoCUF("SP"), 35);
    // State letters must match exactly, in capitals and without spaces, unlike the code readers
    // that ignore case. An unknown state gives -1, which callers must test for before using the
    // number.
    EXPECT_EQ(UFtoCUF("sp"), -1);
    EXPECT_EQ(UFtoCUF("EX"), -1);
    EXPECT_EQ(UFtoCUF(" SP"), -1);
    EXPECT_EQ(UFtoCUF(""), -1);
    EXPECT_EQ(CUFtoUF(53), QString("DF"));
    // In this direction an unknown number gives an empty text, since there is no number to return
    // as a marker.
    EXPECT_TRUE(CUFtoUF(91).isEmpty());
    EXPECT_TRUE(CUFtoUF(90).isEmpty());
    EXPECT_TRUE(CUFtoUF(0).isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Distribution schema names.

TEST(SchemaDFe, EveryMemberByItsAttribute)
{
    const std::pair<const char*, TSchemaDFe> casos[] = {
        {"resNFe", schresNFe},           {"resEvento", schresEvento},         {"procNFe", schprocNFe},
        {"procEventoNFe", schprocEventoNFe}, {"resCTe", schresCTe},           {"procCTe", schprocCTe},
        {"procCTeOS", schprocCTeOS},     {"procEventoCTe", schprocEventoCTe}, {"resMDFe", schresMDFe},
        {"procMDFe", schprocMDFe},       {"procEventoMDFe", schprocEventoMDFe}, {"resBPe", schresBPe},
        {"procBPe", schprocBPe},         {"procEventoBPe", schprocEventoBPe}, {"procGTVe", schprocGTVe},
    };
    for (auto [nome, valor] : casos) {
        // The name is cut at the first underscore, given the prefix sch unless it already has it,
        // and then looked up: resNFe_v1.01.xsd becomes resNFe and then schresNFe. The next two
        // lines enter with the cut, and then the prefix, already done.
        EXPECT_EQ(StrToSchemaDFe(QString(nome) + "_v1.01.xsd"), valor) << nome;
        EXPECT_EQ(StrToSchemaDFe(nome), valor) << nome;
        EXPECT_EQ(StrToSchemaDFe(QString("sch") + nome), valor) << nome;
    }
}

TEST(SchemaDFe, EdgeCases)
{
    EXPECT_EQ(StrToSchemaDFe("resEvento_v1.01"), schresEvento);
    EXPECT_EQ(StrToSchemaDFe("schprocCTe"), schprocCTe);
    // The lookup ignores case: the formed name schProcNFe still finds schprocNFe.
    EXPECT_EQ(StrToSchemaDFe("ProcNFe_v4.00"), schprocNFe);
    // A second underscore changes nothing, because everything after the first one is dropped.
    EXPECT_EQ(StrToSchemaDFe("procEventoNFe_v1.00_x"), schprocEventoNFe);
}

// Runs the conversion for its exception alone and hands back the message, so each case below is a
// single comparison.
QString mensagemDe(const QString& schema)
{
    try {
        StrToSchemaDFe(schema);
    } catch (const Exception& e) {
        // The platform's general exception itself, not one of its descendants (the fiscal exception).
        EXPECT_TRUE(typeid(e) == typeid(Exception));
        return e.Message();
    }
    // Returned when nothing was thrown. It matches none of the expected messages, so the
    // comparison fails and says why.
    return QStringLiteral("(no exception)");
}

TEST(SchemaDFe, UnknownNameRaisesNamingTheFormedName)
{
    // The prefix test does respect case: SCH is not taken for the prefix, a second one is added,
    // and the message shows the doubled name.
    EXPECT_EQ(mensagemDe("SCHresNFe_v1.01"), QString("\"schSCHresNFe\" não é um valor TSchemaDFe válido."));
    // A leading underscore leaves nothing before the cut, so the bare prefix is looked up and
    // refused, just as for empty text.
    EXPECT_EQ(mensagemDe("_resNFe"), QString("\"sch\" não é um valor TSchemaDFe válido."));
    EXPECT_EQ(mensagemDe("abc_v1.00"), QString("\"schabc\" não é um valor TSchemaDFe válido."));
    EXPECT_EQ(mensagemDe(""), QString("\"sch\" não é um valor TSchemaDFe válido."));
}

} // namespace
