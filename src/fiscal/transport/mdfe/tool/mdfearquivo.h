#pragma once
// Loading a stored MDF-e file (bare or enveloped) into the model, its summary, and writing it again:
// the work of the program qvr-mdfe, kept apart so tests call it too. The bytes read are kept as they
// came, and a signed manifest is verified as read.

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mdfearquivo {

using Carregado = dfearquivo::Carregado;

// The largest file read (the setting "MDFe/TamanhoMaximoArquivo", in bytes; 32 MiB by default).
qint64 TamanhoMaximoArquivo();

// Reads the file into `mdfe` (left as it was on failure); raises Exception with a message naming what
// is wrong (a file over `tamanhoMaximo` bytes is refused before it is read).
Carregado Carregar(const QString &caminho, mdfe::TMDFe &mdfe, qint64 tamanhoMaximo = TamanhoMaximoArquivo());

// Why the manifest is not authentic as read; empty when it is (or is unsigned without protocol).
QString FalhaAutenticidade(const Carregado &c);

// The summary printed by "qvr-mdfe resumo".
QString Resumo(const mdfe::TMDFe &mdfe, const Carregado &c);

struct Reescrito {
    QString caminho;
    QStringList alertas;
};
// Writes the manifest again into `pasta` as <chave>-mdfe.xml (mdfeProc when it holds a protocol),
// accents and spaces kept and, when unsigned, the empty signature element. When the written infMDFe
// is not canonically the one read, the old signature and protocol are not kept (the result is
// unsigned) and the alerts list each value that changed. Raises Exception on a file error.
Reescrito Reescrever(mdfe::TMDFe &mdfe, const Carregado &c, const QString &pasta);

// The modal block of a written manifest (the element inside infModal) with the MDF-e namespace on it,
// as its own schema validates it; empty when there is none.
QByteArray BlocoModal(const QString &xml);

} // namespace mdfearquivo
