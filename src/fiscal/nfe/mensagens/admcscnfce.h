#pragma once

// The NFC-e security-code (CSC) administration messages (units pcnAdmCSCNFCe, pcnRetAdmCSCNFCe).
// The codes are secrets: these objects hold them in memory only, and nothing here writes or logs them.

#include "fiscal/framework/gerador.h"
#include "fiscal/nfe/mensagens/colecao.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnconversao.h"

#include <QString>

#include <memory>
#include <vector>

class TAdmCSCNFCe {
public:
    TGerador &Gerador() { return FGerador; }
    QString Versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TpcnIndOperacao indOP = ioConsultaCSC;
    QString raizCNPJ;
    int idCsc = 0;
    QString codigoCsc;

    // True without alerts; the dadosCsc group only for a revocation.
    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
};

class TRetdadosCscCollectionItem {
public:
    int idCsc = 0;
    QString codigoCsc;
};

using TRetdadosCscCollection = TColecaoMensagem<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
public:
    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TpcnIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    TRetdadosCscCollection &dadosCsc() { return FdadosCsc; }

    // False when there is no retAdmCscNFCe; at least one item after a read.
    bool LerXml();

private:
    TLeitor FLeitor;
    TRetdadosCscCollection FdadosCsc;
};
