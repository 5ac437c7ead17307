#pragma once
// TProcMDFe (unit pmdfeProcMDFe): the values of one authorisation protocol of an MDF-e, held by every
// manifest as its procMDFe, and the builder of the authorised envelope mdfeProc over the shared
// envelope builder. TProcInfraSA: the second protocol record of a situation answer.
//
// A protMDFe read from an envelope or an answer is embedded as the authority sent it; one is rebuilt
// from the values (dhRecbto with its offset, every value escaped) only when there is none. An envelope
// without a manifest or without a protocol is never built: an alert, the output empty, false.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>

namespace mdfe {

class TProcMDFe {
public:
    TProcMDFe();
    ~TProcMDFe();
    TProcMDFe(const TProcMDFe &) = delete;
    TProcMDFe &operator=(const TProcMDFe &) = delete;

    TGerador &Gerador() { return *FGerador; }
    const TGerador &Gerador() const { return *FGerador; }

    QString PathMDFe;
    QString PathRetConsReciMDFe;
    QString PathRetConsSitMDFe;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chMDFe;
    TDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    QString XML_MDFe;
    QString XML_Prot;
    // The zone by which a protocol rebuilt from the values gets the offset of its dhRecbto (a
    // dhRecbto read with an offset keeps it).
    TTimeZoneConf FusoHorario;

    // Copies every value (not the generator).
    void Assign(const TProcMDFe &origem);

    // The envelope from XML_MDFe and XML_Prot into Gerador().ArquivoFormatoXML(); true only when it
    // was written. Either text missing (the manifest element or its protocol) is an alert.
    bool GerarXML();
    // The protocol element built from the values (infFisco only when there is a message).
    QString ProtocoloDosValores() const;

private:
    std::unique_ptr<TGerador> FGerador;
};

class TProcInfraSA {
public:
    QString nProtDTe;
    TDateTime dhProt;
};

} // namespace mdfe
