#pragma once

// Field formats of the generic XML writer and reader and the output kind of the
// writer. Ordinals 0 to 23 in their fixed order; they must not change.
//
// NOTE: the token sequence is kept identical to the copy in pcnconversao.h so that both may coexist
// across translation units until that copy is removed in favour of this header.

#include <cstdint>

enum TpcnTipoCampo : std::uint8_t {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8, tcDe10, tcHor,
    tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr, tcInt64, tcDe1, tcDatBol
};
enum TpcnFormatoGravacao : std::uint8_t {
    fgXML, fgTXT
};
