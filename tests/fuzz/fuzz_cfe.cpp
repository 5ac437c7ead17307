// The CF-e reader on any bytes: decoding, groups, items and fields must never crash nor hang; a
// malformed number or date is an exception of the reader.
#include "fiscal/sat/pcncfe.h"
#include "platform/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    pcnCFe::TCFe cfe;
    try {
        cfe.SetXMLString(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
    } catch (const Exception &) {
    }
    return 0;
}
