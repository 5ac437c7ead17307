#pragma once
// Loading a stored NF-e file (XML, bare or nfeProc, or the TXT interchange form) into the model, its
// summary, and writing it again: the work of the program qvr-nfe, kept apart so tests call it too.

#include "fiscal/nfe/model/pcnnfe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nfearquivo {

// The text of an XML file: by its byte-order mark, else by the encoding of its declaration, else
// UTF-8 when valid, else Windows-1252. Bytes not valid in the encoding the mark or the declaration
// names, or a name not known, raise Exception (naming the offset or the name).
QString DecodificarXml(const QByteArray &bytes);

// True when the bytes are a TXT interchange file (first line "NOTAFISCAL|..." or "NOTA FISCAL|...").
bool EhTXT(const QByteArray &bytes);

struct Carregado {
    bool txt = false;
    QString offsetEmissao; // the UTC offset of dhEmi as written ("-03:00"), empty when none
    QByteArray bytes;      // the file as read: a received document is kept and re-sent by these
    QStringList alertas;   // one per element the model does not hold (its values are only in `bytes`)
    // A signed document is verified as read: its signature over infNFe, and the protocol's digVal
    // against the signature's DigestValue.
    bool assinada = false;
    QString falhaAssinatura; // empty when the signature verified
    bool comProtocolo = false;
    bool digValConfere = true;
    QString cnpjAssinante;   // the signer's CNPJ (or CPF) digits and name, of a verified signature
    QString nomeAssinante;
};

// The largest file read (the setting "NFe/TamanhoMaximoArquivo", in bytes; 16 MiB by default).
qint64 TamanhoMaximoArquivo();

// Reads the file into `nfe`; raises Exception with a message naming what is wrong (a file over
// `tamanhoMaximo` bytes is refused before it is read).
Carregado Carregar(const QString &caminho, TNFe &nfe, qint64 tamanhoMaximo = TamanhoMaximoArquivo());

// Why the document is not authentic as read (signature failed, or the protocol's digVal differs
// from the signature's DigestValue); empty when neither: a DANFE of it is printed only when empty.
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
