// The NF-e TXT interchange reader on any bytes: decoding, records and fields of every layout must
// never crash nor hang; a malformed field is an exception of the reader.
#include "fiscal/nfe/model/pcnnfe.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"
#include "platform/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    TNFe nfe;
    TNFeRTXT leitor(&nfe);
    leitor.CarregarBytes(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
    try {
        leitor.LerTxt();
    } catch (const Exception &) {
    }
    return 0;
}
