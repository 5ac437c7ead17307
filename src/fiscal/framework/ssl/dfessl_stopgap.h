#pragma once

// Stop-gap helpers of the signing code, standing in for the framework's own until they land:
// the reference look-up and the signature template of the XML signature element.

#include "fiscal/framework/ssl/dfessl.h"

#include <QString>

namespace dfessl {

// Value of the identifier attribute (default "Id") that follows the start tag of the element
// (the whole text when no element is named); empty when there is none.
QString EncontrarURI(const QString &xml, const QString &docElement = QString(), const QString &idAttr = QString());

// The Signature template, one line, for the reference (an Id without "#").
QString SignatureElement(const QString &uri, bool addX509Data, const QString &idSignature = QString(),
                         TSSLDgst digest = dgstSHA1);

} // namespace dfessl
