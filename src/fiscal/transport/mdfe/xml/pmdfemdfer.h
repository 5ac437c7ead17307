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
#include "fiscal/transport/cte/xml/pcteleitorfiscal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct _xmlDoc;

namespace mdfe {

// Bounds of the reading: far above any MDF-e (its largest field holds 2000 characters, a certificate
// a few thousand; 10,000 keys per municipality make a few MiB) and below what would cost the parser.
inline constexpr qsizetype kMDFeMaxCampo = 16000;
inline constexpr qsizetype kMDFeMaxTamanho = 32 * 1024 * 1024;

class TMDFeR : public cte::TLeitorFiscal {
public:
    explicit TMDFeR(TMDFe *AOwner);
    // LerXml, Erro, ElementosNaoLidos, Alertas and Envelopado as every transport reader.

private:
    bool ler(_xmlDoc *doc, const QByteArray &utf8) override;

    TMDFe *FMDFe;
};

} // namespace mdfe
