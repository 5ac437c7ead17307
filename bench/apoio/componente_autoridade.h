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

// The same, for a bench that times the sends: nothing written to disk, a 5 s time-out, the time zone
// fixed at -03:00 (no detection on each document).
template <typename Componente>
void ConfigurarEnvioMedido(Componente &c, const qvrtest::TestCerts &certs, const QString &tabela, const QString &pasta,
                           const QString &schemas)
{
    ConfigurarParaAutoridade(c, certs, tabela, pasta, schemas);
    auto &cf = c.Configuracoes();
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.WebServices().SetTimeOut(5000);
    cf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    cf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
}

} // namespace qvrbench
