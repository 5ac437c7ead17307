#pragma once
// TMDFeR (unit pmdfeMDFeR): reads the XML of an MDF-e of layout 1.00 or 3.00, bare or inside its
// authorised envelope mdfeProc, into an mdfe::TMDFe.
//
// The intake is the transport readers' one (cte/xml/pctecter_grupos.h): the bytes decoded strictly,
// bounded before one safe parse, one document element of the MDF-e namespace, an infMDFe whose Id is
// "MDFe" and 44 digits, a known version. Each element is read in its own group of the tree (a
// vehicle's UF never answers for its owner's, a unit's qtdRat never for its cargo's), into a scratch
// model moved in only when the reading ran to its end: on any failure the model stays as it was and
// LerXml is false with the reason in Erro(). An element the model does not hold is named in
// ElementosNaoLidos() and alerted.

#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct _xmlDoc;

namespace mdfe {

// Bounds of the reading: far above any MDF-e (its largest field holds 2000 characters, a certificate
// a few thousand; 10,000 keys per municipality make a few MiB) and below what would cost the parser.
inline constexpr qsizetype kMDFeMaxCampo = 16000;
inline constexpr qsizetype kMDFeMaxTamanho = 32 * 1024 * 1024;

class TMDFeR {
public:
    explicit TMDFeR(TMDFe *AOwner);

    // The document's bytes as received (any encoding its mark or declaration names).
    bool LerXml(const QByteArray &bytes);
    // The document's text.
    bool LerXml(const QString &texto);

    const QString &Erro() const { return FErro; }
    // The elements of the document that the model does not hold, each outermost one by its path.
    const QStringList &ElementosNaoLidos() const { return FNaoLidos; }
    // One alert per element not read.
    QStringList Alertas() const;
    // Whether the manifest came inside its envelope.
    bool Envelopado() const { return FEnvelopado; }

private:
    bool ler(_xmlDoc *doc, const QByteArray &utf8);

    TMDFe *FMDFe;
    QString FErro;
    QStringList FNaoLidos;
    bool FEnvelopado = false;
};

} // namespace mdfe
