#pragma once
// The samples qvr-mdfe-exemplos (a test tool) writes: every fixture manifest unsigned, signed by a test
// certificate made for the run (the authorised ones enveloped with a protocol), and its modal block,
// with the test authority's certificate.

#include <QString>
#include <QStringList>

namespace mdfeexemplos {

// Writes into `pasta` (made when missing) <nome>.xml, <nome>-assinado.xml and <nome>-modal.xml for
// each fixture, mdfe-autorizado.xml (the road manifest in its envelope) and ca.pem, the authority that
// issued the signing certificate. Returns the files written, in order; a manifest the writer alerted
// on is one line of `alertas`. Raises Exception on failure.
QStringList GravarExemplos(const QString &pasta, QStringList &alertas);

} // namespace mdfeexemplos
