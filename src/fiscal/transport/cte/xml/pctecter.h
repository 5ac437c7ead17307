#pragma once
// TCTeR (unit pcteCTeR): reads the XML of a CT-e, CT-e OS or GTV-e of layout 2.00, 3.00 or 4.00, bare
// or inside its authorised envelope, into a cte::TCTe; the layout is the version of infCte.
//
// The bytes are decoded strictly (a byte the encoding cannot hold is refused), then one safe libxml2
// parse (no network, no entities, DOCTYPE refused; depth and attributes bounded before it) checks the
// whole text: one well-formed document, one document element of the CT-e namespace, an infCte whose
// Id is "CTe" and 44 digits, a known version, no text longer than any field of the layout. Each
// element is then read in its own group of that tree, into a scratch model moved in only when the
// reading ran to its end: on any failure the model stays as it was and LerXml is false with the
// reason in Erro(). An element the model does not hold is named in ElementosNaoLidos() and alerted.

#include "fiscal/transport/cte/model/pctecte.h"
#include "fiscal/transport/cte/xml/pcteleitorfiscal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct _xmlDoc;

namespace cte {

// Bounds of the reading: far above any CT-e (its largest field, the observations, holds 2000
// characters; a certificate a few thousand) and below what would cost the parser.
inline constexpr qsizetype kCTeMaxCampo = 16000;
inline constexpr qsizetype kCTeMaxTamanho = 16 * 1024 * 1024;

class TCTeR : public cte::TLeitorFiscal {
public:
    explicit TCTeR(TCTe *AOwner);
    // LerXml, Erro, ElementosNaoLidos, Alertas and Envelopado as every transport reader.

private:
    bool ler(_xmlDoc *doc, const QByteArray &utf8) override;

    TCTe *FCTe;
};

} // namespace cte
