#pragma once
// A fiscal component of a bench pointed at the loopback authority: OpenSSL and libxml2, the run's test
// certificate and CA, the authority's endpoint table, a documents folder and a schema folder, homologation
// in SP. Header only, over any component whose settings derive from the framework's.

#include "support/https/test_certs.h"

#include <QString>

namespace qvrbench {

template <typename Componente>
void ConfigurarParaAutoridade(Componente &c, const qvrtest::TestCerts &certs, const QString &tabela,
                              const QString &pasta, const QString &schemas)
{
    auto &cf = c.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Geral().SetSSLHttpLib(httpWinHttp);
    cf.Certificados().SetArquivoPFX(QString::fromStdString(certs.clientPfx));
    cf.Certificados().SetSenha(AnsiString(certs.clientPfxPassword.c_str()));
    c.SSL().SetArquivoCA(QString::fromStdString(certs.caCert));
    cf.Arquivos().SetIniServicos(tabela);
    cf.Arquivos().SetPathSalvar(pasta);
    cf.Arquivos().SetPathSchemas(schemas);
    cf.WebServices().SetUF(QStringLiteral("SP"));
    cf.WebServices().SetAmbiente(taHomologacao);
}

} // namespace qvrbench
