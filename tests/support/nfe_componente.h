#pragma once
// The NF-e component as the tests of the programs that take in supplier notes use it: OpenSSL and
// libxml2, the project's schemas, nothing saved; a PFX (password "teste") when one is given.

#include "fiscal/nfe/component/vira_nfe.h"

#include <QString>
#include <QtGlobal>

namespace qvrtest {

inline void ConfigurarNFeDosTestes(RIDOzNFe& nfe, const QString& pfx = QString())
{
    TConfiguracoesNFe& cf = nfe.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Arquivos().SetPathSchemas(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.Geral().SetModeloDF(moNFe);
    cf.Geral().VersaoDF = ve400;
    if (!pfx.isEmpty()) {
        cf.Certificados().SetArquivoPFX(pfx);
        cf.Certificados().SetSenha(AnsiString("teste"));
    }
}

}  // namespace qvrtest
