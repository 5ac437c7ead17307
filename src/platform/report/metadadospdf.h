#pragma once
// What both PDF writers (Qt's, through the painter, and our own) write of a document's information:
// its texts as PDF strings and its XMP packet.

#include "modelo.h"

#include <QByteArray>
#include <QString>

namespace report {

// A PDF text string: UTF-16BE in hexadecimal after its byte-order mark ("<FEFF0041>").
QByteArray textoPdf(const QString& s);
// The XMP metadata packet of the document: its title and keywords, QVR as producer and creator tool.
QByteArray xmpDoDocumento(const Documento& doc);

}  // namespace report
