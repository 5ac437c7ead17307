#pragma once
// The mail side of the cash tests: the SMTP stand-in with the test certificates and the station's
// mail account pointed at it.

#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "smtp_standin.h"
#include "test_certs.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace cashtest {

inline const qvrtest::TestCerts& certificados()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-caixa-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

inline std::unique_ptr<qvrtest::SmtpStandin> servidorEmail(QSqlDatabase db)
{
    qvrtest::SmtpStandinOptions o;
    o.certFile = certificados().serverCert;
    o.keyFile = certificados().serverKey;
    auto s = std::make_unique<qvrtest::SmtpStandin>(o);
    s->start();
    platform::Settings::setValue(QStringLiteral("Email"), QStringLiteral("ArquivoCA"),
                                 QString::fromStdString(certificados().caCert));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, email_host, email_user, email_pass, "
                                       "email_port, email_ssl, emitente_nomefantasia, emitente_logradouro, "
                                       "emitente_numero, emitente_telefone) VALUES (1, 1, '127.0.0.1', "
                                       "'loja@example.com', 'segredo', :p, 1, 'MERCADO BOA VISTA', 'Rua das Flores', "
                                       "'120', '(11) 3333-4444')"),
                        {{QStringLiteral(":p"), s->port()}}, db);
    return s;
}

}  // namespace cashtest
