// The return readers of three banks (Bradesco, Itaú and Sicredi, CNAB 400 and 240) on any bytes:
// decoding, layout recognition, line mending and every field must never crash nor hang; a refused
// file is an exception of the component, the titles handed over only for a file read whole.
#include "banking/core/boleto.h"
#include "platform/exception.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    static const RIDOzTipoCobranca bancos[] = {cobBradesco, cobItau, cobSicred};
    for (const RIDOzTipoCobranca banco : bancos) {
        for (const bool completo : {false, true}) {
            RIDOzBoleto b;
            b.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 14, 10, 20, 30); };
            b.Banco().setTipoCobranca(banco);
            // The file's beneficiary is taken, so that every reader goes past its checks; the bank stays.
            b.LeCedenteRetorno = true;
            b.TrocaBancoPeloRetorno = false;
            b.LerNossoNumeroCompleto = completo;
            QBuffer origem;
            origem.setData(bytes);
            origem.open(QIODevice::ReadOnly);
            try {
                b.LerRetorno(&origem);
            } catch (const Exception &) {
                // a refused file
            }
            for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
                const RIDOzTitulo &t = *b.ListadeBoletos()[i];
                (void)t.OcorrenciaOriginal.CodigoBanco();
                (void)t.OcorrenciaOriginal.Descricao();
            }
        }
    }
    return 0;
}
