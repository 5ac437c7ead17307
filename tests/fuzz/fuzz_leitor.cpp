// The fiscal reader on any bytes: decoding, indexing, groups, fields of every format and attributes
// must never crash nor hang; conversion errors are exceptions of the reader.
#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/leitor.h"
#include "platform/exception.h"

#include <cstddef>
#include <cstdint>

// Decodes the bytes once and walks the text with a single reader, taking groups at level 1, then
// groups at level 2, then fields in each listed format. The reader keeps its current group between
// calls, so the extraction has to come before the field reads that depend on it. Results are
// dropped, as only the run itself is tested.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString texto = CodificacaoXML::Decodificar(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
    static const char *const tags[] = {"NFe", "infNFe", "det", "prod", "ide", "a", "b", "Signature", "soap:Body"};
    static const TpcnTipoCampo formatos[] = {tcStr, tcEsp, tcInt, tcInt64, tcDe2, tcDe4, tcDe10, tcDat, tcDatHor,
                                             tcHor, tcDatCFe, tcHorCFe, tcDatHorCFe, tcDatVcto, tcDatBol};
    TLeitor l;
    l.SetArquivo(texto);
    try {
        for (const char *t1 : tags) {
            for (int item = 1; item <= 3; ++item) {
                // The first missing occurrence ends the search for this tag; at most three are
                // walked, which bounds the work on input with many repeats.
                if (l.rExtrai(1, QString::fromLatin1(t1), QString(), item).isEmpty())
                    break;
                l.rAtributo(QStringLiteral("Id"));
                l.rAtributo(QStringLiteral("nItem"), QStringLiteral("det"));
                for (const char *t2 : tags) {
                    l.rExtrai(2, QString::fromLatin1(t2));
                    for (TpcnTipoCampo f : formatos) {
                        // Caught field by field, so a value that fails as a date is still tried in
                        // the formats that follow.
                        try {
                            l.rCampo(f, QString::fromLatin1(t2), QStringLiteral("b"));
                        } catch (const Exception &) {
                        }
                    }
                    l.rCampoCNPJCPF();
                    l.rCampoDecimalTexto(QString::fromLatin1(t2));
                }
            }
        }
    } catch (const Exception &) {
        // a refused document (a second signed element)
    }
    // Sets the raw text as the group directly, reaching the field read even when no tag above was
    // found.
    l.SetGrupo(texto);
    try {
        l.rCampo(tcStr, QStringLiteral("a"));
    } catch (const Exception &) {
    }
    return 0;
}
