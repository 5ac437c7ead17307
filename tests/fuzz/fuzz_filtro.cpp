// The writer's text filter and its reverse on any text: no crash, linear time, and nothing XML 1.0
// forbids in what the filter gives.
#include "fiscal/framework/pcnauxiliar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    for (bool acentos : {true, false}) {
        for (bool quebras : {true, false}) {
            const QString f = FiltrarTextoXML(tamanho % 2 == 0, texto, acentos, quebras);
            for (QChar c : f) {
                const char16_t u = c.unicode();
                if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
                    std::abort();
            }
            ReverterFiltroTextoXML(f);
        }
    }
    ReverterFiltroTextoXML(texto);
    QString out;
    DecodificarEntidadesXML(texto, out);
    return 0;
}
