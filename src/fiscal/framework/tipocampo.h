#pragma once

// Field formats of the generic XML writer and reader and the output kind of the
// writer. Ordinals 0 to 23 in their fixed order; they must not change.

#include <cstdint>

enum TpcnTipoCampo : std::uint8_t {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6, tcDe7, tcDe8, tcDe10, tcHor,
    tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr, tcInt64, tcDe1, tcDatBol
};
enum TpcnFormatoGravacao : std::uint8_t {
    fgXML, fgTXT
};

// The number of decimals of a decimal format (tcDe1 .. tcDe10); 0 for every other format.
inline int CasasDecimais(TpcnTipoCampo t)
{
    switch (t) {
    case tcDe1: return 1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return 7;
    case tcDe8: return 8;
    case tcDe10: return 10;
    default: return 0;
    }
}
