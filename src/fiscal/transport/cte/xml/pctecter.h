#pragma once
// TCTeR (unit pcteCTeR): reads the XML of a CT-e, CT-e OS or GTV-e of layout 4.00, bare or inside its
// authorised envelope, into a cte::TCTe.
//
// The bytes are decoded strictly (a byte the encoding cannot hold is refused), then one safe libxml2
// parse (no network, no entities, DOCTYPE refused; depth and attributes bounded before it) checks the
// whole text: one well-formed document, one document element of the CT-e namespace, an infCte whose
// Id is "CTe" and 44 digits, a known version, no text longer than any field of the layout. Each
// element is then read in its own group of that tree, into a scratch model moved in only when the
// reading ran to its end: on any failure the model stays as it was and LerXml is false with the
// reason in Erro(). An element the model does not hold is named in ElementosNaoLidos() and alerted.

#include "fiscal/transport/cte/model/pctecte.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct _xmlDoc;

namespace cte {

// Bounds of the reading: far above any CT-e (its largest field, the observations, holds 2000
// characters; a certificate a few thousand) and below what would cost the parser.
inline constexpr qsizetype kCTeMaxCampo = 16000;
inline constexpr qsizetype kCTeMaxTamanho = 16 * 1024 * 1024;

class TCTeR {
public:
    explicit TCTeR(TCTe *AOwner);

    // The document's bytes as received (any encoding its mark or declaration names).
    bool LerXml(const QByteArray &bytes);
    // The document's text.
    bool LerXml(const QString &texto);

    const QString &Erro() const { return FErro; }
    // The elements of the document that the model does not hold, each outermost one by its path.
    const QStringList &ElementosNaoLidos() const { return FNaoLidos; }
    // One alert per element not read (the writer's alert form).
    QStringList Alertas() const;
    // The model digits of the document read (57, 67 or 64) and whether it came inside its envelope.
    bool Envelopado() const { return FEnvelopado; }

private:
    bool ler(_xmlDoc *doc, const QByteArray &utf8);

    TCTe *FCTe;
    QString FErro;
    QStringList FNaoLidos;
    bool FEnvelopado = false;
};

} // namespace cte
