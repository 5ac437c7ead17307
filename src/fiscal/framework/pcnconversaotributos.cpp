// Tax-situation code tables: origin, CST of ICMS, CSOSN, ICMS bases and relief, CST of IPI, PIS and
// COFINS, tax regime, item total, ISSQN, referenced process and PIS-ST / COFINS-ST indicators.

#include "fiscal/framework/pcnconversao.h"

// Each row ties one enum member to the exact text of its code. The texts are views over string
// literals, so they stay valid for the whole run. Because codes are text and not numbers, oeVazio
// can hold the empty text and stay apart from oeNacional, whose code is "0".
constexpr CodeRow<TpcnOrigemMercadoria> kOrig[] = {
    {oeNacional, u"0"},
    {oeEstrangeiraImportacaoDireta, u"1"},
    {oeEstrangeiraAdquiridaBrasil, u"2"},
    {oeNacionalConteudoImportacaoSuperior40, u"3"},
    {oeNacionalProcessosBasicos, u"4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, u"5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, u"6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, u"7"},
    {oeNacionalConteudoImportacaoSuperior70, u"8"},
    {oeReservadoParaUsoFuturo, u"9"},
    {oeVazio, u""},
};
// The writer and the reader are both defined from this one table, so a code is added or changed in
// kOrig alone and the two directions stay in step.
QVR_CODE_PAIR_DEF(TpcnOrigemMercadoria, OrigToStr, StrToOrig, kOrig)

bool OrigemEstrangeira(TpcnOrigemMercadoria o)
{
    // True for the members coded "1", "2", "6" and "7". Goods with import content ("3", "5", "8")
    // still count as national here, and oeVazio and the reserved "9" also give false, so a missing
    // origin is treated as not foreign.
    return o == oeEstrangeiraImportacaoDireta || o == oeEstrangeiraAdquiridaBrasil ||
           o == oeEstrangeiraImportacaoDiretaSemSimilar || o == oeEstrangeiraAdquiridaBrasilSemSimilar;
}

// The empty text has its own member, csosnVazio, so an absent code can be told from a real one.
constexpr CodeRow<TpcnCSOSNIcms> kCSOSNIcms[] = {
    {csosnVazio, u""},
    {csosn101, u"101"},
    {csosn102, u"102"},
    {csosn103, u"103"},
    {csosn201, u"201"},
    {csosn202, u"202"},
    {csosn203, u"203"},
    {csosn300, u"300"},
    {csosn400, u"400"},
    {csosn500, u"500"},
    {csosn900, u"900"},
};
QVR_CODE_PAIR_DEF(TpcnCSOSNIcms, CSOSNIcmsToStr, StrToCSOSNIcms, kCSOSNIcms)

constexpr CodeRow<TpcnDeterminacaoBaseIcms> kmodBC[] = {
    {dbiMargemValorAgregado, u"0"},
    {dbiPauta, u"1"},
    {dbiPrecoTabelado, u"2"},
    {dbiValorOperacao, u"3"},
    {dbiNenhum, u""},
};
// The digits belong to this table alone: "0" is dbiMargemValorAgregado here but dbisPrecoTabelado
// in kmodBCST, where the added-value margin is "4". A code read with the reader of the other table
// would silently give another base.
QVR_CODE_PAIR_DEF(TpcnDeterminacaoBaseIcms, modBCToStr, StrTomodBC, kmodBC)

constexpr CodeRow<TpcnDeterminacaoBaseIcmsST> kmodBCST[] = {
    {dbisPrecoTabelado, u"0"},
    {dbisListaNegativa, u"1"},
    {dbisListaPositiva, u"2"},
    {dbisListaNeutra, u"3"},
    {dbisMargemValorAgregado, u"4"},
    {dbisPauta, u"5"},
    {dbisValordaOperacao, u"6"},
    {kAusente<TpcnDeterminacaoBaseIcmsST>, u""},
};
// The empty text is paired with kAusente of this enum because the list has no named member for
// "none", unlike dbiNenhum in kmodBC.
QVR_CODE_PAIR_DEF(TpcnDeterminacaoBaseIcmsST, modBCSTToStr, StrTomodBCST, kmodBCST)

constexpr CodeRow<TpcnMotivoDesoneracaoICMS> kmotDesICMS[] = {
    {mdiTaxi, u"1"},
    {mdiDeficienteFisico, u"2"},
    {mdiProdutorAgropecuario, u"3"},
    {mdiFrotistaLocadora, u"4"},
    {mdiDiplomaticoConsular, u"5"},
    {mdiAmazoniaLivreComercio, u"6"},
    {mdiSuframa, u"7"},
    {mdiVendaOrgaosPublicos, u"8"},
    {mdiOutros, u"9"},
    {mdiDeficienteCondutor, u"10"},
    {mdiDeficienteNaoCondutor, u"11"},
    {mdiOrgaoFomento, u"12"},
    {mdiOlimpiadaRio2016, u"16"},
    {mdiSolicitadoFisco, u"90"},
    {kAusente<TpcnMotivoDesoneracaoICMS>, u""},
};
// The codes jump from "12" to "16" and then to "90", so a code can't be derived from a member's
// position; a new reason needs its own row. The last row ties the empty text to kAusente.
QVR_CODE_PAIR_DEF(TpcnMotivoDesoneracaoICMS, motDesICMSToStr, StrTomotDesICMS, kmotDesICMS)

constexpr CodeRow<TpcnCstIpi> kCSTIPI[] = {
    {ipi00, u"00"},
    {ipi49, u"49"},
    {ipi50, u"50"},
    {ipi99, u"99"},
    {ipi01, u"01"},
    {ipi02, u"02"},
    {ipi03, u"03"},
    {ipi04, u"04"},
    {ipi05, u"05"},
    {ipi51, u"51"},
    {ipi52, u"52"},
    {ipi53, u"53"},
    {ipi54, u"54"},
    {ipi55, u"55"},
};
// The rows are not in numeric order ("99" stands before "01"), so nothing may search this table as
// if it were sorted. It has no row for the empty text.
QVR_CODE_PAIR_DEF(TpcnCstIpi, CSTIPIToStr, StrToCSTIPI, kCSTIPI)

constexpr CodeRow<TpcnCstPis> kCSTPIS[] = {
    {pis01, u"01"},
    {pis02, u"02"},
    {pis03, u"03"},
    {pis04, u"04"},
    {pis05, u"05"},
    {pis06, u"06"},
    {pis07, u"07"},
    {pis08, u"08"},
    {pis09, u"09"},
    {pis49, u"49"},
    {pis50, u"50"},
    {pis51, u"51"},
    {pis52, u"52"},
    {pis53, u"53"},
    {pis54, u"54"},
    {pis55, u"55"},
    {pis56, u"56"},
    {pis60, u"60"},
    {pis61, u"61"},
    {pis62, u"62"},
    {pis63, u"63"},
    {pis64, u"64"},
    {pis65, u"65"},
    {pis66, u"66"},
    {pis67, u"67"},
    {pis70, u"70"},
    {pis71, u"71"},
    {pis72, u"72"},
    {pis73, u"73"},
    {pis74, u"74"},
    {pis75, u"75"},
    {pis98, u"98"},
    {pis99, u"99"},
};
// The codes have gaps: "09" is followed by "49", "56" by "60", "67" by "70" and "75" by "98". The
// leading zero is part of the text, so "1" is not the code "01". No row holds the empty text.
QVR_CODE_PAIR_DEF(TpcnCstPis, CSTPISToStr, StrToCSTPIS, kCSTPIS)

constexpr CodeRow<TpcnCstCofins> kCSTCOFINS[] = {
    {cof01, u"01"},
    {cof02, u"02"},
    {cof03, u"03"},
    {cof04, u"04"},
    {cof05, u"05"},
    {cof06, u"06"},
    {cof07, u"07"},
    {cof08, u"08"},
    {cof09, u"09"},
    {cof49, u"49"},
    {cof50, u"50"},
    {cof51, u"51"},
    {cof52, u"52"},
    {cof53, u"53"},
    {cof54, u"54"},
    {cof55, u"55"},
    {cof56, u"56"},
    {cof60, u"60"},
    {cof61, u"61"},
    {cof62, u"62"},
    {cof63, u"63"},
    {cof64, u"64"},
    {cof65, u"65"},
    {cof66, u"66"},
    {cof67, u"67"},
    {cof70, u"70"},
    {cof71, u"71"},
    {cof72, u"72"},
    {cof73, u"73"},
    {cof74, u"74"},
    {cof75, u"75"},
    {cof98, u"98"},
    {cof99, u"99"},
};
// The 33 codes are the same as in kCSTPIS, row for row, but the enum is another one, so a change
// to the shared list has to be made in both tables.
QVR_CODE_PAIR_DEF(TpcnCstCofins, CSTCOFINSToStr, StrToCSTCOFINS, kCSTCOFINS)

// crtRegimeNormal stands in two rows: written it gives "3" (the later row); the empty text reads as it.
constexpr CodeRow<TpcnCRT> kCRT[] = {
    {crtRegimeNormal, u""},
    {crtSimplesNacional, u"1"},
    {crtSimplesExcessoReceita, u"2"},
    {crtRegimeNormal, u"3"},
    {crtSimplesNacionalMEI, u"4"},
};
// The order of the two crtRegimeNormal rows matters: were the "3" row moved above the empty one,
// the later row would be the empty text and that is what would be written.
QVR_CODE_PAIR_DEF(TpcnCRT, CRTToStr, StrToCRT, kCRT)

constexpr CodeRow<TpcnIndicadorTotal> kindTot[] = {
    {itNaoSomaTotalNFe, u"0"},
    {itSomaTotalNFe, u"1"},
};
QVR_CODE_PAIR_DEF(TpcnIndicadorTotal, indTotToStr, StrToindTot, kindTot)

constexpr CodeRow<TpcnISSQNcSitTrib> kISSQNcSitTrib[] = {
    {ISSQNcSitTribVazio, u""},
    {ISSQNcSitTribNORMAL, u"N"},
    {ISSQNcSitTribRETIDA, u"R"},
    {ISSQNcSitTribSUBSTITUTA, u"S"},
    {ISSQNcSitTribISENTA, u"I"},
};
QVR_CODE_PAIR_DEF(TpcnISSQNcSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib, kISSQNcSitTrib)

constexpr CodeRow<TpcnindISS> kindISS[] = {
    {iiExigivel, u"1"},
    {iiNaoIncidencia, u"2"},
    {iiIsencao, u"3"},
    {iiExportacao, u"4"},
    {iiImunidade, u"5"},
    {iiExigSuspDecisaoJudicial, u"6"},
    {iiExigSuspProcessoAdm, u"7"},
};
// Codes run from "1" to "7", with neither a "0" nor an empty row, so a blank indicator has no
// member to stand for it.
QVR_CODE_PAIR_DEF(TpcnindISS, indISSToStr, StrToindISS, kindISS)

constexpr CodeRow<TpcnindIncentivo> kindIncentivo[] = {
    {iiSim, u"1"},
    {iiNao, u"2"},
};
// No is "2" and not "0", so this indicator can't be written from a bool converted to a number.
QVR_CODE_PAIR_DEF(TpcnindIncentivo, indIncentivoToStr, StrToindIncentivo, kindIncentivo)

constexpr CodeRow<TpcnIndicadorProcesso> kindProc[] = {
    {ipSEFAZ, u"0"},
    {ipJusticaFederal, u"1"},
    {ipJusticaEstadual, u"2"},
    {ipSecexRFB, u"3"},
    {ipOutros, u"9"},
};
// After "3" the list jumps to "9" for ipOutros. The same enum has a second table, kindProcDescr,
// with the wording; a new member needs a row in both.
QVR_CODE_PAIR_DEF(TpcnIndicadorProcesso, indProcToStr, StrToindProc, kindProc)

constexpr CodeRow<TIndSomaPISST> kindSomaPISST[] = {
    {ispNenhum, u""},
    {ispPISSTNaoCompoe, u"0"},
    {ispPISSTCompoe, u"1"},
};
// Three states: ispNenhum (empty text) says nothing about the total, while "0" states that the
// PIS-ST is not part of it. Folding the first into the second would turn silence into a statement.
QVR_CODE_PAIR_DEF(TIndSomaPISST, indSomaPISSTToStr, StrToindSomaPISST, kindSomaPISST)

constexpr CodeRow<TIndSomaCOFINSST> kindSomaCOFINSST[] = {
    {iscNenhum, u""},
    {iscCOFINSSTNaoCompoe, u"0"},
    {iscCOFINSSTCompoe, u"1"},
};
// Built like the PIS-ST table, with iscNenhum for the empty text kept apart from the explicit "0".
QVR_CODE_PAIR_DEF(TIndSomaCOFINSST, indSomaCOFINSSTToStr, StrToindSomaCOFINSST, kindSomaCOFINSST)

namespace {

// The ICMS tax situation: the code written, the code read and the printed text of each member.
struct CstIcmsRow {
    TpcnCSTIcms value;
    // Not unique: "90" is written for cst90, cstICMSOutraUF and cstPart90, and "10", "41" and "60"
    // for two members each.
    QStringView escrito;
    // Unique in the table, which lets the reader tell apart members that share a written code, for
    // example "90", "91" and "90part".
    QStringView lido;
    // The label carries its own code, which can differ from the written one: cstICMSSN is written
    // "SN" and printed with "90".
    QStringView impresso;
};

// Writing and reading are not inverse for every member. cstPart10 is written "10", and "10" is
// read as cst10; only "10part" is read as cstPart10. A new row must keep the third column free of
// duplicates.
constexpr CstIcmsRow kCSTICMS[] = {
    {cstVazio, u"", u"", u"VAZIO"},
    {cst00, u"00", u"00", u"00 - TRIBUTAÇÃO NORMAL DO ICMS"},
    {cst10, u"10", u"10", u"10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst20, u"20", u"20", u"20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
    {cst30, u"30", u"30", u"30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst40, u"40", u"40", u"40 - ICMS ISENÇÃO"},
    {cst41, u"41", u"41", u"41 - ICMS NÃO TRIBUTADO"},
    {cst45, u"45", u"45", u"45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"},
    {cst50, u"50", u"50", u"50 - ICMS SUSPENSÃO"},
    {cst51, u"51", u"51", u"51 - ICMS DIFERIDO"},
    {cst60, u"60", u"60", u"60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
    {cst70, u"70", u"70", u"70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
    {cst80, u"80", u"80", u"80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3\u00B0 POR ST"},
    {cst81, u"81", u"81", u"81 - ICMS DEVIDO À OUTRA UF"},
    {cst90, u"90", u"90", u"90 - ICMS OUTROS"},
    {cstICMSOutraUF, u"90", u"91", u"90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
    {cstICMSSN, u"SN", u"SN", u"90 - SIMPLES NACIONAL"},
    {cstPart10, u"10", u"10part", u"10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
    {cstPart90, u"90", u"90part", u"90 - OUTROS - PARTILHA"},
    {cstRep41, u"41", u"41rep", u"41 - NÃO TRIBUTADO - REPASSE"},
    {cstRep60, u"60", u"60rep", u"60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
    {cst02, u"02", u"02", u"02 - Tributação monofásica própria sobre combustíveis"},
    {cst15, u"15", u"15", u"15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis"},
    {cst53, u"53", u"53", u"53 - Tributação monofásica sobre combustíveis com recolhimento diferido"},
    {cst61, u"61", u"61", u"61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
};
// Stops the build when a row is added or dropped without updating the count. It checks the number
// of rows, not that each member has one.
static_assert(std::size(kCSTICMS) == 25);

// A view that owns nothing; the array has static storage, so the view stays valid. The three
// functions that use it differ only in the column they name.
constexpr std::span<const CstIcmsRow> kCSTICMSRows{kCSTICMS};

// Position code of the ICMS group in the NF-e writer; cst45, cstVazio, cstICMSOutraUF, cstICMSSN have none.
constexpr CodeRow<TpcnCSTIcms> kCSTICMSTagPos[] = {
    {cst00, u"02"},
    {cst10, u"03"},
    {cst20, u"04"},
    {cst30, u"05"},
    {cst40, u"06"},
    {cst41, u"06"},
    {cst50, u"06"},
    {cst51, u"07"},
    {cst60, u"08"},
    {cst70, u"09"},
    {cst80, u"10"},
    {cst81, u"11"},
    {cst90, u"12"},
    {cstPart10, u"10a"},
    {cstPart90, u"10a"},
    {cstRep41, u"10b"},
    {cstRep60, u"10b"},
    {cst02, u"13"},
    {cst15, u"14"},
    {cst53, u"15"},
    {cst61, u"16"},
};
// 21 is the 25 rows of kCSTICMS less the four members that have no position. Members may share
// one: cst40, cst41 and cst50 all give "06".
static_assert(std::size(kCSTICMSTagPos) == 21);

// Tag suffix and layout-identifier suffix of the Simples Nacional group.
struct CsosnGrupoRow {
    TpcnCSOSNIcms value;
    QStringView tagPos;
    QStringView id;
};

// Several codes share a group: 102, 103, 300 and 400 use suffix "102" with "10d", and 202 and 203
// use "202" with "10f". The other codes have a group of their own. Both suffixes of a row must
// name the same group.
constexpr CsosnGrupoRow kCSOSNGrupo[] = {
    {csosnVazio, u"", u""},
    {csosn101, u"101", u"10c"},
    {csosn102, u"102", u"10d"},
    {csosn103, u"102", u"10d"},
    {csosn201, u"201", u"10e"},
    {csosn202, u"202", u"10f"},
    {csosn203, u"202", u"10f"},
    {csosn300, u"102", u"10d"},
    {csosn400, u"102", u"10d"},
    {csosn500, u"500", u"10g"},
    {csosn900, u"900", u"10h"},
};

constexpr std::span<const CsosnGrupoRow> kCSOSNGrupoRows{kCSOSNGrupo};

constexpr CodeRow<TpcnIndicadorProcesso> kindProcDescr[] = {
    {ipSEFAZ, u"SEFAZ"},
    {ipJusticaFederal, u"JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, u"JUSTIÇA ESTADUAL"},
    {ipSecexRFB, u"SECEX / RFB"},
    {ipOutros, u"OUTROS"},
};

} // namespace

QString CSTICMSToStr(TpcnCSTIcms cst)
{
    return codetable::toStr(kCSTICMSRows, cst, &CstIcmsRow::escrito);
}

// Matches against the lido column, so text produced by CSTICMSToStr can come back as another
// member: cstRep41 gives "41", which is read as cst41.
TpcnCSTIcms StrToCSTICMS(bool& ok, const QString& s)
{
    return codetable::strTo(ok, s, kCSTICMSRows, &CstIcmsRow::lido);
}

QString CSTICMSToStrTagPosText(TpcnCSTIcms cst)
{
    return codetable::toStr(kCSTICMSRows, cst, &CstIcmsRow::impresso);
}

// Takes its text from a separate table, so a new ICMS member needs a row there as well as in
// kCSTICMS when its group has a position.
QString CSTICMSToStrTagPos(TpcnCSTIcms cst)
{
    return EnumeradoToStr<TpcnCSTIcms>(cst, kCSTICMSTagPos);
}

// Gives the shared group and not the code itself: csosn300 gives "102". For the code use
// CSOSNIcmsToStr.
QString CSOSNToStrTagPos(TpcnCSOSNIcms csosn)
{
    return codetable::toStr(kCSOSNGrupoRows, csosn, &CsosnGrupoRow::tagPos);
}

QString CSOSNToStrID(TpcnCSOSNIcms csosn)
{
    return codetable::toStr(kCSOSNGrupoRows, csosn, &CsosnGrupoRow::id);
}

QString indProcToDescrStr(TpcnIndicadorProcesso ind)
{
    return EnumeradoToStr<TpcnIndicadorProcesso>(ind, kindProcDescr);
}
