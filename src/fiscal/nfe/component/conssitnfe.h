#pragma once

// The protocol consultation's request and answer (units pcnConsSitNFe, pcnRetConsSitNFe). The
// answer's events are read by the event messages; here the situation, the protocol and the
// cancellation group.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/nfe/model/pcneventonfe.h"
#include "fiscal/nfe/model/pcnprocnfe.h"

#include <memory>
#include <vector>

class TConsSitNFe {
public:
    TGerador &Gerador() { return FGerador; }
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString chNFe;
    QString Versao;

    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
};

class TRetCancNFe {
public:
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TDateTime dhRecbto;
    int cStat = 0;
    int cUF = 0;
    QString chNFE;
    QString verAplic;
    QString nProt;
    QString xMotivo;
};

class TRetConsSitNFe {
public:
    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;
    QString chNfe;
    TProcNFe &protNFe() { return FprotNFe; }
    TRetCancNFe &retCancNFe() { return FretCancNFe; }
    QString nRec;
    QString XMLprotNFe; // the protNFe element as read
    // The registered events, each read from its procEventoNFe (whose text is in XML).
    std::vector<std::unique_ptr<TRetEventoNFe>> procEventoNFe;

    bool LerXml();

private:
    TLeitor FLeitor;
    TProcNFe FprotNFe;
    TRetCancNFe FretCancNFe;
};
