#pragma once

// The number-range voiding's request inutNFe and stored file (unit pcnInutNFe) and its answer
// retInutNFe (unit pcnRetInutNFe). The stored file is a ProcInutNFe: the signed request followed by
// the authority's answer; the voiding print loads it back.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "platform/datetime.h"

#include <QString>

class TRetInutNFe {
public:
    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    QString Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    TDateTime dhRecbto;
    QString nProt;

    bool LerXml();

private:
    TLeitor FLeitor;
};

class TinutNFe {
public:
    TGerador &Gerador() { return FGerador; }
    TLeitor &Leitor() { return FLeitor; }
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString IDInutilizacao;
    QString Versao;
    TRetInutNFe &RetInutNFe() { return FRetInutNFe; }
    TSignature &signature() { return FSignature; }
    QString XML; // the file as loaded

    // Builds IDInutilizacao first; true without alerts (the request is written either way).
    bool GerarXML();
    bool LerXML(const QString &CaminhoArquivo);
    bool LerXMLFromString(const QString &AXML);
    QString ObterNomeArquivo() const;

    // "ID" + state + year + CNPJ (a state-51 CPF with "000" in front) + model + series + first and
    // last number.
    static QString MontarId(int ACUF, int AAno, const QString &ACNPJ, int AModelo, int ASerie, int ANumIni,
                            int ANumFin);

private:
    TGerador FGerador;
    TLeitor FLeitor;
    TRetInutNFe FRetInutNFe;
    TSignature FSignature;
};
