#pragma once

// Credentials out of traces and messages: a URL's user information, query values named like a
// token, key or password, and every header named like a credential are written as "***".

#include <QString>
#include <QStringView>

namespace dfessl {

// A name that carries a secret ("Authorization", "X-Api-Key", "token", "senha", "Cookie", ...).
bool NomeDeCredencial(QStringView nome);

// The URL with its user information and credential-like query values masked.
QString MascararURL(const QString &url);

// Header lines ("Name: value", separated by CR LF or LF) with the values of credential headers masked.
QString MascararCabecalhos(const QString &linhas);

} // namespace dfessl
