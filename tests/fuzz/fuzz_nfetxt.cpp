// The NF-e TXT interchange reader on any bytes: decoding, records and fields of every layout must
// never crash nor hang; a malformed field is an exception of the reader, a number beyond the
// decimal's range its overflow (caught by the programs as they catch the reader's).
#include "fiscal/nfe/model/pcnnfe.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"
#include "platform/exception.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    TNFe nfe;
    TNFeRTXT leitor(&nfe);
    leitor.CarregarBytes(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
    try {
        leitor.LerTxt();
    } catch (const Exception &) {
    } catch (const std::overflow_error &) {
        // a number beyond the decimal's range: the programs catch it with the reader's errors
    } catch (const std::domain_error &) {
    }
    return 0;
}
