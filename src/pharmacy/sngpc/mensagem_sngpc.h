#pragma once
// The messages that report the controlled-medicine book to the health agency: the movement message
// of a period (posted entries, sales and losses) and the initial-inventory message. Both are driven
// by one declarative element tree (element, condition, source, format) over the rows of a few
// statements (one a group), built with libxml2 in ISO-8859-1 (a character outside it as a character
// reference), validated by the agency's schema set before they leave, zipped (one Deflate entry
// under the bare file name) into the sending folder of the data folder, and hashed.

#include "platform/exception.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace farmacia::sngpc {

// A message that cannot be built or that the schema set refuses: the text names the movement.
class EMensagemSNGPC : public Exception {
public:
    using Exception::Exception;
};

// The emitter: the station's row of the chosen store in parametros_nota.
struct Emitente {
    QString cnpj;
    QString cpfResponsavel;
    QString usuario;  // email_transmissao: the user at the service
    QString senha;    // senha_transmissao, as stored (protected)
};
Emitente LerEmitente(QSqlDatabase db, int estacao, int loja);

// The message is written as its rows are read: a message past a megabyte stays in a temporary file
// of its own (`arquivo`, `xml` empty) and Gravar copies it from there.
struct Mensagem {
    QString nomeBase;  // "sngpc_011226a071226", "sngpc_inventario_inicial051226"
    QByteArray xml;    // the document's bytes as written, when they are held in memory
    int movimentos = 0;
    std::shared_ptr<QTemporaryFile> arquivo;  // the document's bytes otherwise
};

// The movement message of the period (both days included).
Mensagem MontarMovimento(QSqlDatabase db, const Emitente& emitente, const QDate& de, const QDate& ate);
// The initial inventory of the day: the lines with stock (a line of 0 or less is never reported).
Mensagem MontarInventario(QSqlDatabase db, const Emitente& emitente, const QDate& dia);

// "arquivos_Enviados" of the data folder (created when missing).
QString PastaEnviados();
// The schema set: the setting "Farmacia/PastaSchemasSNGPC", else the one the program ships.
QString PastaSchemas();

struct ArquivosMensagem {
    QString xml;
    QString zip;
};
// Writes the XML and its zip into the folder, replacing files of the same name. Throws
// EMensagemSNGPC when a file cannot be written.
ArquivosMensagem Gravar(const Mensagem& m, const QString& pasta = PastaEnviados());

// MD5 of the file's bytes, and MD5 of the Base64 text of its bytes: 32 upper-case hex characters.
// Throw EMensagemSNGPC when the file cannot be read.
QString MD5Arquivo(const QString& arquivo);
QString MD5Base64Arquivo(const QString& arquivo);

}  // namespace farmacia::sngpc
