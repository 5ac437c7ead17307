/*
 * Describes the decimal ICMS fields as data, so a reader can loop over one table and store each
 * value through a pointer to member instead of naming every field in code. Each row joins the tag
 * to look for, the TICMS member to fill, the decimal type to read it with and the rule for the TXT
 * layout.
 */
#pragma once
// The decimal fields of an item's ICMS by their layout tags, shared by the XML and TXT readers.

#include "fiscal/framework/tipocampo.h"
#include "fiscal/nfe/model/pcnnfe.h"

// A row is bound to no particular item: for a TICMS object icms, the expression icms.*(row.campo)
// reaches the field the row describes.
struct TCampoDecimalICMS {
    const char *tag;
    Currency TICMS::*campo;
    // Tags starting with v use tcDe2 and those starting with p use tcDe4, except pRedAdRem, which
    // is tcDe2.
    TpcnTipoCampo tipo;
    // The TXT records carry the field: 0 never, 1 in every version, 4 from layout 4.00.
    int txt;
};

// Each tag has the same spelling as its member. The compiler checks the member only, so a mistyped
// tag still builds and simply matches nothing.
inline constexpr TCampoDecimalICMS kCamposDecimaisICMS[] = {
    {"pRedBC", &TICMS::pRedBC, tcDe4, 1},
    {"vBC", &TICMS::vBC, tcDe2, 1},
    {"pICMS", &TICMS::pICMS, tcDe4, 1},
    {"vICMSOp", &TICMS::vICMSOp, tcDe2, 1},
    {"pDif", &TICMS::pDif, tcDe4, 1},
    {"vICMSDif", &TICMS::vICMSDif, tcDe2, 1},
    {"vICMS", &TICMS::vICMS, tcDe2, 1},
    {"vBCFCP", &TICMS::vBCFCP, tcDe2, 4},
    {"pFCP", &TICMS::pFCP, tcDe4, 4},
    {"vFCP", &TICMS::vFCP, tcDe2, 4},
    {"pMVAST", &TICMS::pMVAST, tcDe4, 1},
    {"pRedBCST", &TICMS::pRedBCST, tcDe4, 1},
    {"vBCST", &TICMS::vBCST, tcDe2, 1},
    {"pICMSST", &TICMS::pICMSST, tcDe4, 1},
    {"vICMSST", &TICMS::vICMSST, tcDe2, 1},
    {"vBCFCPST", &TICMS::vBCFCPST, tcDe2, 4},
    {"pFCPST", &TICMS::pFCPST, tcDe4, 4},
    {"vFCPST", &TICMS::vFCPST, tcDe2, 4},
    {"pBCOp", &TICMS::pBCOp, tcDe4, 1},
    {"vBCSTRet", &TICMS::vBCSTRet, tcDe2, 1},
    {"vICMSSTRet", &TICMS::vICMSSTRet, tcDe2, 1},
    {"vICMSDeson", &TICMS::vICMSDeson, tcDe2, 1},
    {"vBCFCPSTRet", &TICMS::vBCFCPSTRet, tcDe2, 4},
    {"pFCPSTRet", &TICMS::pFCPSTRet, tcDe4, 4},
    {"vFCPSTRet", &TICMS::vFCPSTRet, tcDe2, 4},
    {"pST", &TICMS::pST, tcDe4, 4},
    {"pCredSN", &TICMS::pCredSN, tcDe4, 1},
    {"vCredICMSSN", &TICMS::vCredICMSSN, tcDe2, 1},
    {"vBCSTDest", &TICMS::vBCSTDest, tcDe2, 1},
    {"vICMSSTDest", &TICMS::vICMSSTDest, tcDe2, 1},
    {"pRedBCEfet", &TICMS::pRedBCEfet, tcDe4, 4},
    {"vBCEfet", &TICMS::vBCEfet, tcDe2, 4},
    {"pICMSEfet", &TICMS::pICMSEfet, tcDe4, 4},
    {"vICMSEfet", &TICMS::vICMSEfet, tcDe2, 4},
    {"vICMSSTDeson", &TICMS::vICMSSTDeson, tcDe2, 0},
    {"pFCPDif", &TICMS::pFCPDif, tcDe4, 0},
    {"vFCPDif", &TICMS::vFCPDif, tcDe2, 0},
    {"vFCPEfet", &TICMS::vFCPEfet, tcDe2, 0},
    {"adRemICMS", &TICMS::adRemICMS, tcDe4, 0},
    {"vICMSMono", &TICMS::vICMSMono, tcDe2, 0},
    {"adRemICMSReten", &TICMS::adRemICMSReten, tcDe4, 0},
    {"vICMSMonoReten", &TICMS::vICMSMonoReten, tcDe2, 0},
    {"vICMSMonoDif", &TICMS::vICMSMonoDif, tcDe2, 0},
    {"adRemICMSRet", &TICMS::adRemICMSRet, tcDe4, 0},
    {"vICMSMonoRet", &TICMS::vICMSMonoRet, tcDe2, 0},
    {"qBCMono", &TICMS::qBCMono, tcDe4, 0},
    {"qBCMonoReten", &TICMS::qBCMonoReten, tcDe4, 0},
    {"pRedAdRem", &TICMS::pRedAdRem, tcDe2, 0},
    {"qBCMonoRet", &TICMS::qBCMonoRet, tcDe4, 0},
    {"vICMSMonoOp", &TICMS::vICMSMonoOp, tcDe2, 0},
    {"vICMSSubstituto", &TICMS::vICMSSubstituto, tcDe2, 4},
};
