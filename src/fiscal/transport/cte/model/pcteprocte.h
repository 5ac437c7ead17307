#pragma once
// TProcCTe (unit pcteProcCTe): the values of one authorisation protocol of a CT-e, CT-e OS or GTV-e,
// held by every document as its procCTe, and the generator of the authorised envelope (cteProc,
// cteOSProc, GTVeProc by the model digits of the key).
//
// A protCTe of an answer is embedded as the authority sent it; one is rebuilt from the values only
// when the answer carries none. Every case that would leave the envelope without a document or
// without a protocol is an alert, with the result false and no output.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>

class TProcCTe {
public:
    TProcCTe();
    ~TProcCTe();
    TProcCTe(const TProcCTe &) = delete;
    TProcCTe &operator=(const TProcCTe &) = delete;

    TGerador &Gerador() { return *FGerador; }
    const TGerador &Gerador() const { return *FGerador; }

    QString PathCTe;
    QString PathRetConsReciCTe;
    QString PathRetConsSitCTe;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chCTe;
    TDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Id;
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    QString XML_CTe;
    QString XML_prot;
    // The zone by which a protocol rebuilt from the values gets the offset of its dhRecbto (a
    // dhRecbto read with an offset keeps it).
    TTimeZoneConf FusoHorario;

    // Copies every value (not the generator).
    void Assign(const TProcCTe &origem);

    // Writes the envelope into Gerador().ArquivoFormatoXML(): from XML_CTe and XML_prot when both are
    // given, else from PathCTe and one stored answer (receipt or protocol query) or from the values.
    // True only when the envelope was written; any alert leaves the output empty.
    bool GerarXML();
    // The protocol element built from the values (infFisco only when there is a message).
    QString ProtocoloDosValores() const;

private:
    std::unique_ptr<TGerador> FGerador;
};
