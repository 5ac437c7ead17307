#pragma once

// XML-signing back-ends: TDFeSSLXmlSignLibXml2 (xsLibXml2) signs and validates with libxml2 and
// verifies with xmlsec1 (OpenSSL); TDFeSSLXmlSignMsXml (xsMsXml, the stored setting of the fiscal
// components) takes the same road, so a configuration saved with it keeps working.
//
// Signing: the certificate must be within its validity period; the input becomes UTF-8 (a byte-order
// mark dropped, ISO-8859-1 / Windows-1252 converted, the declaration rewritten); enveloped signature
// over the element whose identifier attribute the Reference names, Canonical XML 1.0, digest and
// signature by the facade's SSLDgst (SHA-1 / RSA-SHA1 by default), computed by the crypto back-end
// through the facade's CalcHash with the company key. Before canonicalising, whitespace-only text
// between tags is removed and a line break inside a value becomes one blank; the document is written
// back without re-indenting, so the bytes signed are the bytes sent.
// Verification: the element the Reference points to, with its own SignedInfo and DigestMethod,
// against the certificate carried in the signature; each failure has its own message, the signer's
// certificate data stay in DadosSignatario, and the company certificate stays loaded.
// Parsing never substitutes entities, loads DTDs or touches the network; a DOCTYPE is refused.
// Every libxml2 and xmlsec1 error of a call is captured into its message; none reaches stderr.
// Validation: each compiled schema is kept per file (recompiled when the file changes); every
// error is reported, in the order met, with its line.

#include "fiscal/framework/ssl/dfessl.h"

#include <QByteArray>

#include <memory>

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL &ADFeSSL);
    ~TDFeSSLXmlSignLibXml2() override;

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

public:
    // The tree of the last document signed or validated, and its bytes: a validation or a
    // verification of the same bytes takes the tree instead of parsing again. A tree the signer left
    // also carries the digest of the canonical form it signed, so the verification does not
    // canonicalise the referenced element again.
    struct DocumentoLido {
        QByteArray bytes;
        struct _xmlDoc *doc = nullptr;
        bool doAssinante = false; // built by the signer (not parsed from `bytes`)
        struct _xmlNode *referido = nullptr;
        struct _xmlNode *assinatura = nullptr;
        const struct evp_md_st *md = nullptr;
        QByteArray digest; // raw digest of the referenced element without `assinatura`
        void liberar();
        ~DocumentoLido() { liberar(); }
    };

private:
    struct CertificadoSignatario; // the last signer's certificate, kept parsed
    std::unique_ptr<CertificadoSignatario> FSignatario;
    std::unique_ptr<DocumentoLido> FUltimo;
};

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignLibXml2 {
public:
    using TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXml"); }
};
