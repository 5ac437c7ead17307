#pragma once

// The status and receipt messages of the authorities' services (units pcnConsStatServ,
// pcnRetConsStatServ, pcnConsReciDFe, pcnRetConsReciDFe, pcnRetEnvNFe). One class per message, shared
// by NF-e, CT-e and MDF-e: the group suffix ("", "NFe", "CTe", "MDFe") names the elements.
//
// Writers record problems as alerts and still write the request (the services send it regardless);
// readers return false when the answer element is missing or unreadable, leaving what was read.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/nfe/mensagens/statusservico.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>
#include <vector>

// Service-status request.
class TConsStatServ {
public:
    TConsStatServ(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg, bool AGerarcUF);

    TGerador &Gerador() { return FGerador; }
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    QString Versao;
    QString NameSpace;   // the attribute as written: xmlns="..."
    QString tagGrupoMsg;
    bool GerarcUF = true;

    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
};

// Service-status answer.
class TRetConsStatServ {
public:
    explicit TRetConsStatServ(const QString &AtagGrupoMsg);

    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TDateTime dhRecbto;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString verAplic;
    int tMed = 0;
    TDateTime dhRetorno;
    QString xObs;
    QString tagGrupoMsg;

    bool LerXml();

private:
    TLeitor FLeitor;
};

// Receipt query request.
class TConsReciDFe {
public:
    TConsReciDFe(const QString &AVersao, const QString &AtagGrupoMsg, const QString &ANameSpace);

    TGerador &Gerador() { return FGerador; }
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString nRec;
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;

    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
};

// One protocol of a processed batch.
class TProtDFeCollectionItem {
public:
    QString Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    QString chDFe;
    TDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString XMLprotDFe; // the protocol element as received
    int cMSg = 0;
    QString xMsg;
};

class TProtDFeCollection {
public:
    TProtDFeCollectionItem &New();
    int Count() const { return static_cast<int>(FItens.size()); }
    TProtDFeCollectionItem &operator[](int i) { return *FItens.at(static_cast<size_t>(i)); }
    const TProtDFeCollectionItem &operator[](int i) const { return *FItens.at(static_cast<size_t>(i)); }
    void SetItem(int i, const TProtDFeCollectionItem &AItem) { *FItens.at(static_cast<size_t>(i)) = AItem; }
    void Assign(const TProtDFeCollection &AOrigem);
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TProtDFeCollectionItem>> FItens;
};

// Receipt query answer.
class TRetConsReciDFe {
public:
    explicit TRetConsReciDFe(const QString &AtagGrupoMsg);

    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    QString nRec;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    int cMsg = 0;
    QString xMsg;
    TProtDFeCollection &ProtDFe() { return FProtDFe; }
    const TProtDFeCollection &ProtDFe() const { return FProtDFe; }
    QString tagGrupoMsg;

    bool LerXML();

private:
    TLeitor FLeitor;
    TProtDFeCollection FProtDFe;
};

class TInfREC {
public:
    QString nRec;
    TDateTime dhRecbto;
    int tMed = 0;
};

// Answer to an asynchronous NF-e batch.
class TretEnvNFe {
public:
    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    QString verAplic;
    QString xMotivo;
    TInfREC &infRec() { return FinfRec; }

    bool LerXml();

private:
    TLeitor FLeitor;
    TInfREC FinfRec;
};

// The namespace attribute of the NF-e layout standard, as the messages write it.
inline QString NAME_SPACE_NFE() { return QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\""); }
