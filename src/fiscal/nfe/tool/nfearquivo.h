#pragma once
// Loading a stored NF-e file (XML, bare or nfeProc, or the TXT interchange form) into the model, its
// summary, and writing it again: the work of the program qvr-nfe, kept apart so tests call it too.

#include "fiscal/framework/ssl/confianca.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nfearquivo {

// The text of an XML file: by its byte-order mark, else by the encoding of its declaration, else
// UTF-8 when valid, else Windows-1252. Bytes not valid in the encoding the mark or the declaration
// names, or a name not known, raise Exception (naming the offset or the name).
QString DecodificarXml(const QByteArray &bytes);

// Why bytes that should be an NF-e file hold no NF-e: empty, not XML (binary or text without markup),
// truncated (at which byte, inside which element), not well-formed (line and the parser's reason),
// or another root element (named).
QString DiagnosticoXml(const QByteArray &bytes);

// True when the bytes are a TXT interchange file (first line "NOTAFISCAL|..." or "NOTA FISCAL|...").
bool EhTXT(const QByteArray &bytes);

// The one authenticity verdict of a received document, which goods receipt, "qvr-nfe resumo" and
// qvr-danfe all take: the signature over infNFe, the signer's certificate chained to the trust
// folder at the emission time, the protocol's digVal against the signature's DigestValue, and
// ICMSTot adding up against the items.
// The authority's word on the key (the protocol query), judged against the document: a refusal
// (unknown there, another digest, cancelled, denied), a confirmation (the document's own digest,
// authorised), or neither (motivo: why it could not tell, the service out of reach among them).
struct RespostaSefaz {
    bool consultada = false;
    QString recusa;
    bool confirmada = false;
    QString motivo;
};
RespostaSefaz AvaliarConsultaSefaz(const QString &chave, const QString &emitente, const QString &digestDocumento, int cStat,
                                   const QString &xMotivo, const QString &digValSefaz);
// "A nota %1 (emitente %2) consta na SEFAZ como %3: %4 - %5."
extern const QString kConstaNaSefazComo;

struct Autenticidade {
    bool assinada = false;
    QString falhaAssinatura; // empty when the signature verified
    bool comProtocolo = false;
    bool digValConfere = true;
    QString cnpjAssinante;   // the signer's CNPJ (or CPF) digits and name, of a verified signature
    QString nomeAssinante;
    TDadosCertificado signatario; // the certificate the signature carries
    bool cadeiaAvaliada = false;  // a verified signature's signer was checked against the folder
    confianca::Veredito cadeia;
    QString falhaTotais;     // empty when the totals add up
    RespostaSefaz sefaz;     // the authority asked, for a chain this machine cannot check
    bool confiavel() const { return !cadeiaAvaliada || cadeia.verificada() || sefaz.confirmada; }
    // The signature verifies, but its signer's chain cannot be checked here: the authority decides.
    bool PrecisaConsultaSefaz() const { return assinada && falhaAssinatura.isEmpty() && cadeiaAvaliada && !cadeia.verificada(); }
    // Refused whatever the release: the protocol's digVal differs, the totals do not add up, or the
    // authority refuses the key.
    QString Recusa() const;
    // Taken only with the manager's release: the signature fails, or its signer does not chain.
    QString Liberavel() const;
};

// The verdict of one document: `xml` the UTF-8 bytes holding it (bare NFe or nfeProc), `nfe` its
// model as read.
Autenticidade VerificarAutenticidade(const QByteArray &xml, const TNFe &nfe, const confianca::Pasta &pasta);
Autenticidade VerificarAutenticidade(const QByteArray &xml, const TNFe &nfe);

// Why ICMSTot does not add up against the items (products, discounts, total of the note); empty
// when it does.
QString FalhaTotais(const TNFe &nfe);

// The tools' "--confianca <pasta>" and "--raiz <SHA-256>" (repeatable) taken out of the arguments:
// the trust folder the signers are checked against instead of the data folder's, and roots it
// trusts besides the ICP-Brasil ones (a test folder's own CA). The arguments without them.
QStringList TirarOpcoesConfianca(QStringList args);

struct Carregado : Autenticidade {
    bool txt = false;
    QString offsetEmissao; // the UTC offset of dhEmi as written ("-03:00"), empty when none
    QByteArray bytes;      // the file as read: a received document is kept and re-sent by these
    QStringList alertas;   // one per element the model does not hold (its values are only in `bytes`)
};

// The largest file read (the setting "NFe/TamanhoMaximoArquivo", in bytes; 16 MiB by default).
qint64 TamanhoMaximoArquivo();

// Reads the file into `nfe`; raises Exception with a message naming what is wrong (a file over
// `tamanhoMaximo` bytes is refused before it is read).
Carregado Carregar(const QString &caminho, TNFe &nfe, qint64 tamanhoMaximo = TamanhoMaximoArquivo());

// Why the document is not authentic as read (what Recusa and Liberavel say); empty when nothing:
// a DANFE of it is printed only when empty.
QString FalhaAutenticidade(const Carregado &c);

// The summary printed by "qvr-nfe resumo".
QString Resumo(const TNFe &nfe, const Carregado &c);

struct Reescrito {
    QString caminho;
    QStringList alertas;
};
// Writes the document again into `pasta` as <chave>-nfe.xml (nfeProc when it holds a protocol), with
// accents and spaces kept and, when unsigned, the empty signature element. Raises Exception on a file
// error.
// A document read from XML is written as received, not generated: its key is kept (a key that ide or
// the protocol disagree with is an alert) and no homologation text replaces its names. When the
// written infNFe is not canonically the one read, the old signature and the protocol are not kept
// (the result is unsigned) and the alerts list each value that changed.
Reescrito Reescrever(TNFe &nfe, const Carregado &c, const QString &pasta);

} // namespace nfearquivo
