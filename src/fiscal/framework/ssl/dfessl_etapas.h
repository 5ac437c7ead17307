#pragma once

// Time spent in each stage of the libxml2 signing back-end (signing, validation, verification),
// for the signing bench: while a destination is set on a thread, that thread's operations add the
// CPU nanoseconds of each stage to it.

#include <QtGlobal>

namespace dfessl {

struct EtapasAssinatura {
    qint64 parse = 0;        // parsing (the document, the template)
    qint64 c14n = 0;         // canonicalisation
    qint64 digest = 0;       // digests of the canonical bytes
    qint64 rsa = 0;          // RSA signing or verification
    qint64 serializacao = 0; // writing the signed document
    qint64 schema = 0;       // schema validation proper
};

// nullptr stops the measuring.
void MedirEtapas(EtapasAssinatura *destino);

} // namespace dfessl
