#pragma once
// Loading a stored CT-e, CT-e OS or GTV-e file (bare or enveloped) into the model, its summary, and
// writing it again: the work of the program qvr-cte, kept apart so tests call it too.

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ctearquivo {

using Carregado = dfearquivo::Carregado;

// The largest file read (the setting "CTe/TamanhoMaximoArquivo", in bytes; 16 MiB by default).
qint64 TamanhoMaximoArquivo();

// Reads the file into `cte` (left as it was on failure); raises Exception with a message naming what
// is wrong (a file over `tamanhoMaximo` bytes is refused before it is read).
Carregado Carregar(const QString &caminho, cte::TCTe &cte, qint64 tamanhoMaximo = TamanhoMaximoArquivo());

// Why the document is not authentic as read (signature failed, or the protocol's digVal differs from
// the signature's DigestValue); empty when neither.
QString FalhaAutenticidade(const Carregado &c);

// The summary printed by "qvr-cte resumo".
QString Resumo(const cte::TCTe &cte, const Carregado &c);

struct Reescrito {
    QString caminho;
    QStringList alertas;
};
// Writes the document again into `pasta` as <chave>-cte.xml (cteProc, cteOSProc or GTVeProc when it
// holds a protocol), accents and spaces kept and, when unsigned, the empty signature element. The key
// read is kept (one the identification disagrees with is an alert). When the written infCte is not
// canonically the one read, the old signature and the protocol are not kept (the result is unsigned)
// and the alerts list each value that changed. Raises Exception on a file error.
Reescrito Reescrever(cte::TCTe &cte, const Carregado &c, const QString &pasta);

// The modal block of a written document (the element inside infModal) with the CT-e namespace on
// it, as its own schema validates it; empty when the document has none.
QByteArray BlocoModal(const QString &xml);

} // namespace ctearquivo
