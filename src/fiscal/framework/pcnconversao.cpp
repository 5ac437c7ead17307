// Document and service level code tables, state codes and distribution schema names.

#include "fiscal/framework/pcnconversao.h"

#include "platform/exception.h"

// Tables: constexpr arrays have internal linkage; each is followed by the pair it defines.

constexpr CodeRow<TpcnTipoAmbiente> kTpAmb[] = {
    {taProducao, u"1"},
    {taHomologacao, u"2"},
};
// An unmatched text comes back as taProducao, the first row, with `ok` false, so a caller has to
// test `ok` before acting on the environment. Moving the rows would change that fallback.
QVR_CODE_PAIR_DEF(TpcnTipoAmbiente, TpAmbToStr, StrToTpAmb, kTpAmb)

constexpr CodeRow<TpcnTipoEmissao> kTpEmis[] = {
    {teNormal, u"1"},
    {teContingencia, u"2"},
    {teSCAN, u"3"},
    {teDPEC, u"4"},
    {teFSDA, u"5"},
    {teSVCAN, u"6"},
    {teSVCRS, u"7"},
    {teSVCSP, u"8"},
    {teOffLine, u"9"},
};
// Each code is the ordinal plus one (teContingencia is ordinal 1 and writes "2"), so a cast cannot
// replace the converters.
QVR_CODE_PAIR_DEF(TpcnTipoEmissao, TpEmisToStr, StrToTpEmis, kTpEmis)

constexpr CodeRow<TpcnTipoImpressao> kTpImp[] = {
    {tiSemGeracao, u"0"},
    {tiRetrato, u"1"},
    {tiPaisagem, u"2"},
    {tiSimplificado, u"3"},
    {tiNFCe, u"4"},
    {tiMsgEletronica, u"5"},
};
QVR_CODE_PAIR_DEF(TpcnTipoImpressao, TpImpToStr, StrToTpImp, kTpImp)

constexpr CodeRow<TpcnProcessoEmissao> kprocEmi[] = {
    {peAplicativoContribuinte, u"0"},
    {peAvulsaFisco, u"1"},
    {peAvulsaContribuinte, u"2"},
    {peContribuinteAplicativoFisco, u"3"},
};
QVR_CODE_PAIR_DEF(TpcnProcessoEmissao, procEmiToStr, StrToprocEmi, kprocEmi)

constexpr CodeRow<TpcnIndicadorPagamento> kIndpag[] = {
    {ipVista, u"0"},
    {ipPrazo, u"1"},
    {ipOutras, u"2"},
    {ipNenhum, u""},
};
QVR_CODE_PAIR_DEF(TpcnIndicadorPagamento, IndpagToStr, StrToIndpag, kIndpag)

constexpr CodeRow<TpcnTipoNFe> ktpNF[] = {
    {tnEntrada, u"0"},
    {tnSaida, u"1"},
};
QVR_CODE_PAIR_DEF(TpcnTipoNFe, tpNFToStr, StrToTpNF, ktpNF)

constexpr CodeRow<TpcnDestinoOperacao> kDestinoOperacao[] = {
    {doInterna, u"1"},
    {doInterestadual, u"2"},
    {doExterior, u"3"},
};
QVR_CODE_PAIR_DEF(TpcnDestinoOperacao, DestinoOperacaoToStr, StrToDestinoOperacao, kDestinoOperacao)

constexpr CodeRow<TpcnConsumidorFinal> kConsumidorFinal[] = {
    {cfNao, u"0"},
    {cfConsumidorFinal, u"1"},
};
QVR_CODE_PAIR_DEF(TpcnConsumidorFinal, ConsumidorFinalToStr, StrToConsumidorFinal, kConsumidorFinal)

constexpr CodeRow<TpcnPresencaComprador> kPresencaComprador[] = {
    {pcNao, u"0"},
    {pcPresencial, u"1"},
    {pcInternet, u"2"},
    {pcTeleatendimento, u"3"},
    {pcEntregaDomicilio, u"4"},
    {pcPresencialForaEstabelecimento, u"5"},
    {pcOutros, u"9"},
};
// The codes jump from "5" to "9": pcOutros is ordinal 6 but writes "9", while "6" matches no row
// and reads as pcNao with `ok` false.
QVR_CODE_PAIR_DEF(TpcnPresencaComprador, PresencaCompradorToStr, StrToPresencaComprador, kPresencaComprador)

constexpr CodeRow<TpcnindIEDest> kindIEDest[] = {
    {inContribuinte, u"1"},
    {inIsento, u"2"},
    {inNaoContribuinte, u"9"},
};
QVR_CODE_PAIR_DEF(TpcnindIEDest, indIEDestToStr, StrToindIEDest, kindIEDest)

constexpr CodeRow<TpcnECFModRef> kECFModRef[] = {
    {ECFModRefVazio, u""},
    {ECFModRef2B, u"2B"},
    {ECFModRef2C, u"2C"},
    {ECFModRef2D, u"2D"},
};
// Matching ignores letter case, so "2b" reads as ECFModRef2B, which is written back as "2B".
QVR_CODE_PAIR_DEF(TpcnECFModRef, ECFModRefToStr, StrToECFModRef, kECFModRef)

constexpr CodeRow<TpcnTipoAutor> kTipoAutor[] = {
    {taEmpresaEmitente, u"1"},
    {taEmpresaDestinataria, u"2"},
    {taEmpresa, u"3"},
    {taFisco, u"5"},
    {taRFB, u"6"},
    {taOutros, u"9"},
};
// "4" has no row and reads as taEmpresaEmitente with `ok` false; from taFisco on (ordinal 3, code
// "5") ordinal and code drift further apart.
QVR_CODE_PAIR_DEF(TpcnTipoAutor, TipoAutorToStr, StrToTipoAutor, kTipoAutor)

constexpr CodeRow<TpcnIndOperacao> kIndOperacao[] = {
    {ioConsultaCSC, u"1"},
    {ioNovoCSC, u"2"},
    {ioRevogaCSC, u"3"},
};
QVR_CODE_PAIR_DEF(TpcnIndOperacao, IndOperacaoToStr, StrToIndOperacao, kIndOperacao)

namespace {

constexpr CodeRow<TSituacaoDFe> kSituacaoDFe[] = {
    {snAutorizado, u"1"},
    {snDenegado, u"2"},
    {snCancelado, u"3"},
    {snEncerrado, u"4"},
};

// `uf` only views its text; the rows point at string literals, which live as long as the program.
struct UFRow {
    QStringView uf;
    int cUF;
};

// The 27 federative units in table order.
constexpr UFRow kUFs[] = {
    {u"AC", 12}, {u"AL", 27}, {u"AP", 16}, {u"AM", 13}, {u"BA", 29}, {u"CE", 23}, {u"DF", 53},
    {u"ES", 32}, {u"GO", 52}, {u"MA", 21}, {u"MT", 51}, {u"MS", 50}, {u"MG", 31}, {u"PA", 15},
    {u"PB", 25}, {u"PR", 41}, {u"PE", 26}, {u"PI", 22}, {u"RJ", 33}, {u"RN", 24}, {u"RS", 43},
    {u"RO", 11}, {u"RR", 14}, {u"SC", 42}, {u"SP", 35}, {u"SE", 28}, {u"TO", 17},
};
// Catches a dropped or extra row at build time, but not a wrong or repeated code.
static_assert(std::size(kUFs) == 27);

// Member names of TSchemaDFe, in declaration order.
constexpr QStringView kSchemaDFeNomes[] = {
    u"schresNFe",   u"schresEvento",      u"schprocNFe",  u"schprocEventoNFe", u"schresCTe",
    u"schprocCTe",  u"schprocCTeOS",      u"schprocEventoCTe", u"schresMDFe",  u"schprocMDFe",
    u"schprocEventoMDFe", u"schresBPe",   u"schprocBPe",  u"schprocEventoBPe", u"schprocGTVe",
};
// Ties the list to the ordinal of the last member: a member inserted before schprocGTVe without
// its name stops the build. Two swapped names would still pass, so the order has to be kept by
// hand.
static_assert(std::size(kSchemaDFeNomes) == schprocGTVe + 1);

} // namespace

// A code outside the table, such as "5", gives snAutorizado with `ok` false; the result means an
// authorised document only when `ok` is true.
TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s)
{
    return StrToEnumerado<TSituacaoDFe>(ok, s, kSituacaoDFe);
}

// The text is compared exactly, without trimming: "SP" gives 35, while "sp" or "SP " gives -1.
int UFtoCUF(const QString& uf)
{
    for (const UFRow& r : kUFs) {
        if (r.uf == uf)
            return r.cUF;
    }
    return -1;
}

// Reverse search over the same rows; the -1 of a failed UFtoCUF matches none of them and so ends
// as the empty text.
QString CUFtoUF(int cUF)
{
    for (const UFRow& r : kUFs) {
        if (r.cUF == cUF)
            return r.uf.toString();
    }
    return QString();
}

TSchemaDFe StrToSchemaDFe(const QString& s)
{
    // Only the first underscore counts, so whatever follows it, the version included, has no
    // effect on the result.
    const qsizetype sep = s.indexOf(u'_');
    QString nome = sep < 0 ? s : s.left(sep);
    // This test respects letter case although the lookup below does not: "SCHresNFe" becomes
    // "schSCHresNFe" and ends in the exception.
    if (!nome.startsWith(u"sch", Qt::CaseSensitive))
        nome.prepend(u"sch");

    // The position found is the ordinal itself: "procCTe_v3.00" becomes "schprocCTe", found at
    // index 5, which is schprocCTe. Whole names are compared, so it cannot stop at schprocCTeOS.
    for (std::size_t i = 0; i < std::size(kSchemaDFeNomes); ++i) {
        if (kSchemaDFeNomes[i].compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<TSchemaDFe>(i);
    }
    // Unlike the code pairs, there is no fallback member. The message shows the name after cutting
    // and prefixing: "abc_v1" is reported as "schabc", and an empty text as "sch".
    throw Exception(u'"' + nome + u'"' + QStringLiteral(" não é um valor TSchemaDFe válido."));
}
