#pragma once
// An NF-e file to import, read and checked before anything is asked or written: the TXT layout
// or the national XML layout (bare or with its protocol), by the program's file reader (sizes
// bounded, the encoding by mark or declaration, a signature verified as read). A signed document must verify
// and be signed by a certificate of the emitter's company (the signer's CNPJ root, the first eight
// digits, equal to the emitter's); an unsigned one stands on the emitter check alone. The emitter
// must be this company, and a document carrying the authority's protocol is never imported: its
// number was transmitted already.

#include "fiscal/nfe/model/pcnnfe.h"
#include "fiscal/nfe/tool/nfearquivo.h"

#include <QString>

#include <memory>

namespace nfeimportacao {

inline const QString kArquivoNFeInvalido = QStringLiteral("Arquivo NFe inválido");
inline const QString kNFeJaTransmitida = QStringLiteral("Já foi transmitida uma NFe com essa númeração, impossivel importar");

struct ArquivoNFeLido {
    std::unique_ptr<TNFe> nfe;
    nfearquivo::Carregado carregado;  // how it was read (layout, signature and signer)
    QString erro;                     // empty when read
};

// Reads the file: "Arquivo NFe inválido" (and what the reader found) when it is neither layout.
ArquivoNFeLido LerArquivoNFe(const QString& arquivo);

// The digits of a CNPJ or CPF as typed anywhere.
QString DigitosDocumento(const QString& texto);

// The checks of a document read: empty when it may be imported, else the message to show.
// `cnpjEmitente`: emitente_cnpj of the station's parameters.
QString VerificarArquivoNFe(const ArquivoNFeLido& arquivo, const QString& cnpjEmitente);

}  // namespace nfeimportacao
