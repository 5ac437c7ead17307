#pragma once
// The MDF-e's own query messages (units pmdfeConsSitMDFe, pmdfeConsMDFeNaoEnc, pmdfeRetConsSitMDFe,
// pmdfeRetConsMDFeNaoEnc, pmdfeRetEnvMDFe): the situation and not-closed requests and the answers to
// them and to a batch. The requests write through TGerador (alerts, never a stop); the answers are
// read over the transport readers' safe intake, each value in its own group, and a text that is no
// one well-formed answer is false with the reason in Erro().

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/transport/mdfe/model/pmdfeprocmdfe.h"
#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include <QString>

#include <functional>
#include <memory>

namespace cte {
class Grupo;
}

namespace mdfe {

// What a request holds besides its own values: its writer, the environment and the layout version.
class TPedidoMDFe {
public:
    TPedidoMDFe();
    ~TPedidoMDFe();
    TGerador &Gerador() { return *FGerador; }
    TpcnTipoAmbiente tpAmb = taProducao;
    QString Versao;

protected:
    // Starts the writing: alerts and text cleared, the root opened with namespace and version, and
    // the environment written.
    TGerador &abrir(const char *raiz);
    std::unique_ptr<TGerador> FGerador;
};

// What an answer holds besides its own values: its reader, the values every answer carries, and the
// reason a text could not be read.
class TRespostaMDFe {
public:
    TRespostaMDFe();
    ~TRespostaMDFe();
    TLeitor &Leitor() { return *FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    const QString &Erro() const { return FErro; }

protected:
    // Reads the answer of root `raiz` from Leitor(): the shared values, then `resto` with the text and
    // the root's group; false with the reason in Erro() when the text is not one well-formed answer.
    bool ler(const char *raiz, const std::function<void(const QString &texto, const cte::Grupo &g)> &resto);
    std::unique_ptr<TLeitor> FLeitor;
    QString FErro;
};

class TConsSitMDFe : public TPedidoMDFe {
public:
    QString chMDFe;
    bool GerarXML();
};

class TConsMDFeNaoEnc : public TPedidoMDFe {
public:
    QString CNPJCPF;
    // "CONSULTAR NÃO ENCERRADOS" keeps its accent whatever the accent option says.
    bool GerarXML();
};

class TRetEventoMDFeCollectionItem {
public:
    TRetEventoMDFeCollectionItem();
    ~TRetEventoMDFeCollectionItem();
    TRetEventoMDFe &RetEventoMDFe() { return *FRet; }

private:
    std::unique_ptr<TRetEventoMDFe> FRet;
};

class TRetConsSitMDFe : public TRespostaMDFe {
public:
    QString chMDFe;
    TProcMDFe protMDFe;
    RIDOzObjectList<TRetEventoMDFeCollectionItem> procEventoMDFe;
    // The whole protMDFe element as received.
    QString XMLprotMDFe;
    TProcInfraSA procInfraSA;
    bool LerXml();
};

class TRetInfMDFeCollectionItem {
public:
    QString chMDFe;
    QString nProt;
};

class TRetConsMDFeNaoEnc : public TRespostaMDFe {
public:
    RIDOzObjectList<TRetInfMDFeCollectionItem> InfMDFe;
    bool LerXml();
};

class TInfREC {
public:
    QString nRec;
    TDateTime dhRecbto;
    int tMed = 0;
};

class TretEnvMDFe : public TRespostaMDFe {
public:
    TInfREC infRec;
    bool LerXml();
};

} // namespace mdfe
