#pragma once

// XML-signing back-ends: TDFeSSLXmlSignLibXml2 (xsLibXml2) signs, verifies and validates with
// libxml2 and xmlsec1 (OpenSSL); TDFeSSLXmlSignMsXml (xsMsXml, the stored setting of the fiscal
// components) takes the same road, so a configuration saved with it keeps working.
//
// Signing: enveloped signature over the element whose identifier attribute the Reference names,
// Canonical XML 1.0, digest and signature by the facade's SSLDgst (SHA-1 / RSA-SHA1 by default), the
// key and certificate of the crypto back-end. Line breaks are removed before the document is
// canonicalised, and the document is written back without re-indenting, so the bytes signed are
// the bytes sent.
// Verification: the element the Reference points to, with its own SignedInfo and DigestMethod,
// against the certificate carried in the signature; the company certificate stays loaded.
// Parsing never substitutes entities, loads DTDs or touches the network; a DOCTYPE is refused.
// Validation: each compiled schema is kept per file (recompiled when the file changes).

#include "fiscal/framework/ssl/dfessl.h"

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL &ADFeSSL);

    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

    AnsiString Assinar(const AnsiString &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                       const QString &IdAttr) override;
    bool Validar(const AnsiString &ConteudoXML, const QString &ArqSchema, QString &MsgErro) override;
    bool VerificarAssinatura(const AnsiString &ConteudoXML, QString &MsgErro, const QString &infElement,
                             const QString &SignatureNode, const QString &SelectionNamespaces,
                             const QString &IdSignature, const QString &IdAttr) override;
    // Forces the signature element's name and namespace to "Signature" and the XML Signature namespace.
    virtual void VerificarValoresPadrao(QString &SignatureNode, QString &SelectionNamespaces);

    // Drops every compiled schema (the next validation compiles again).
    static void LimparCacheSchemas();

protected:
    void InitLibXML();

    bool FLibXml2Inicializada = false;
};

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignLibXml2 {
public:
    using TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXml"); }
};
