#pragma once
// The station's NF-e component built from a tool's settings file ([NFe]: pfx, senha_arquivo or
// QVR_NFE_SENHA, uf, ambiente, modelo, tabela, ca, schemas, csc_arquivo or QVR_NFE_CSC, id_csc,
// timeout), and the key of a received document put to the authority with it when the signer's chain
// cannot be checked here (what "qvr-nfe resumo" and qvr-danfe do with "-c <configuração.ini>").

#include "fiscal/nfe/tool/nfearquivo.h"

class RIDOzNFe;

namespace nfearquivo {

// Raises Exception when the file is missing or a secret file cannot be read. pasta: where the
// messages exchanged are written (empty: nothing is written).
void ConfigurarDoArquivo(RIDOzNFe &nfe, const QString &config, const QString &pasta);

// Fills a.sefaz when a.PrecisaConsultaSefaz(): the protocol query of the document's key. A settings
// file that cannot be used, or an authority out of reach, is a reason (sefaz.motivo), never a throw.
void ConsultarNaSefaz(Autenticidade &a, const TNFe &nfe, const QString &config);

} // namespace nfearquivo
