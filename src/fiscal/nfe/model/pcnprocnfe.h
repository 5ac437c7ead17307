#pragma once
// TProcNFe (unit pcnProcNFe): the values of one authorisation protocol of an NF-e, held by every
// document as its procNFe, with the generator that writes the authorised envelope.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>

class TProcNFe {
public:
    TProcNFe();
    ~TProcNFe();
    TProcNFe(const TProcNFe &) = delete;
    TProcNFe &operator=(const TProcNFe &) = delete;

    TGerador &Gerador() { return *FGerador; }
    const TGerador &Gerador() const { return *FGerador; }

    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    TDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    QString XML_NFe;
    QString XML_prot;

    // Copies every value (not the generator).
    void Assign(const TProcNFe &origem);

    // Writes the envelope nfeProc into Gerador().ArquivoFormatoXML(): from XML_NFe and XML_prot when
    // both are given, else from PathNFe and one stored answer (receipt or situation) or from the values.
    // True only when the envelope was written; any alert leaves the output empty.
    bool GerarXML();
    // The protocol element built from the values (cMsg and xMsg only when there is a message).
    QString ProtocoloDosValores() const;
    // Versao as a number (0 when it is not one).
    double VersaoNumero() const;

private:
    std::unique_ptr<TGerador> FGerador;
};
