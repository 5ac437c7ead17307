#pragma once
// Loading a stored NF-e file (XML, bare or nfeProc, or the TXT interchange form) into the model, its
// summary, and writing it again: the work of the program qvr-nfe, kept apart so tests call it too.

#include "fiscal/nfe/model/pcnnfe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nfearquivo {

// The text of an XML file: by its byte-order mark, else by the encoding of its declaration, else
// UTF-8. A name the platform does not know raises Exception.
QString DecodificarXml(const QByteArray &bytes);

// True when the bytes are a TXT interchange file (first line "NOTAFISCAL|..." or "NOTA FISCAL|...").
bool EhTXT(const QByteArray &bytes);

struct Carregado {
    bool txt = false;
    QString offsetEmissao; // the UTC offset of dhEmi as written ("-03:00"), empty when none
};

// Reads the file into `nfe`; raises Exception with a message naming what is wrong.
Carregado Carregar(const QString &caminho, TNFe &nfe);

// The summary printed by "qvr-nfe resumo".
QString Resumo(const TNFe &nfe, const Carregado &c);

struct Reescrito {
    QString caminho;
    QStringList alertas;
};
// Writes the document again into `pasta` as <chave>-nfe.xml (nfeProc when it holds a protocol), with
// accents and spaces kept and, when unsigned, the empty signature element. Raises Exception on a file
// error.
Reescrito Reescrever(TNFe &nfe, const Carregado &c, const QString &pasta);

} // namespace nfearquivo
