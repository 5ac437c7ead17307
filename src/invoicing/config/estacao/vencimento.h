#pragma once
// The certificate expiry watch: from 15 days before the expiry date the user is asked whether to
// buy a new certificate, after it the expiry is announced and the same is asked; a certificate that
// expired more than 100 days ago (or none) says nothing. Runs on the main thread, on the clock given;
// the purchase link opens only when it is an http or https address.

#include "invoicing/config/configuracao.h"

#include <QDate>
#include <QDateTime>
#include <QUrl>

#include <functional>

namespace fiscalconfig {

enum class AvisoCertificado { Nenhum, Expira, Expirou };

// What the watch shows for an expiry (invalid: none could be read) on a day.
AvisoCertificado AvaliarVencimento(const QDateTime& vencimento, const QDate& hoje);

struct HostVencimento {
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    std::function<void(const QString&)> alerta;
    std::function<bool(const QString&)> pergunta;
    std::function<bool(const QUrl&)> abrir;  // the system's handler
};

// The watch itself (verificaVencimentoCertificado) over the expiry of the row's certificate as the
// configuration loaded it (TConfiguradorFiscal::VencimentoCertificado); the notice it gave.
AvisoCertificado VerificaVencimentoCertificado(const ConfiguracaoFiscal& c, const QDateTime& vencimento,
                                               const HostVencimento& host);

}  // namespace fiscalconfig
