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

#include <memory>

namespace mdfe {

class TConsSitMDFe {
public:
    TConsSitMDFe();
    ~TConsSitMDFe();
    TGerador &Gerador() { return *FGerador; }
    TpcnTipoAmbiente tpAmb = taProducao;
    QString chMDFe;
    QString Versao;
    bool GerarXML();

private:
    std::unique_ptr<TGerador> FGerador;
};

class TConsMDFeNaoEnc {
public:
    TConsMDFeNaoEnc();
    ~TConsMDFeNaoEnc();
    TGerador &Gerador() { return *FGerador; }
    TpcnTipoAmbiente tpAmb = taProducao;
    QString CNPJCPF;
    QString Versao;
    // "CONSULTAR NÃO ENCERRADOS" keeps its accent whatever the accent option says.
    bool GerarXML();

private:
    std::unique_ptr<TGerador> FGerador;
};

class TRetEventoMDFeCollectionItem {
public:
    TRetEventoMDFeCollectionItem();
    ~TRetEventoMDFeCollectionItem();
    TRetEventoMDFe &RetEventoMDFe() { return *FRet; }

private:
    std::unique_ptr<TRetEventoMDFe> FRet;
};

class TRetConsSitMDFe {
public:
    TRetConsSitMDFe();
    ~TRetConsSitMDFe();
    TLeitor &Leitor() { return *FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString chMDFe;
    TProcMDFe protMDFe;
    RIDOzObjectList<TRetEventoMDFeCollectionItem> procEventoMDFe;
    // The whole protMDFe element as received.
    QString XMLprotMDFe;
    TProcInfraSA procInfraSA;
    bool LerXml();
    const QString &Erro() const { return FErro; }

private:
    std::unique_ptr<TLeitor> FLeitor;
    QString FErro;
};

class TRetInfMDFeCollectionItem {
public:
    QString chMDFe;
    QString nProt;
};

class TRetConsMDFeNaoEnc {
public:
    TRetConsMDFeNaoEnc();
    ~TRetConsMDFeNaoEnc();
    TLeitor &Leitor() { return *FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    RIDOzObjectList<TRetInfMDFeCollectionItem> InfMDFe;
    bool LerXml();
    const QString &Erro() const { return FErro; }

private:
    std::unique_ptr<TLeitor> FLeitor;
    QString FErro;
};

class TInfREC {
public:
    QString nRec;
    TDateTime dhRecbto;
    int tMed = 0;
};

class TretEnvMDFe {
public:
    TretEnvMDFe();
    ~TretEnvMDFe();
    TLeitor &Leitor() { return *FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TInfREC infRec;
    bool LerXml();
    const QString &Erro() const { return FErro; }

private:
    std::unique_ptr<TLeitor> FLeitor;
    QString FErro;
};

} // namespace mdfe
