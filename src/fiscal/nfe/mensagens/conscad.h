#pragma once

// The taxpayer registry query messages (units pcnConsCad, pcnRetConsCad), shared by the NF-e and
// CT-e registry queries.

#include "fiscal/framework/gerador.h"
#include "fiscal/nfe/mensagens/colecao.h"
#include "fiscal/framework/leitor.h"
#include "platform/datetime.h"

#include <QString>

#include <memory>
#include <vector>

// The request: one identifier, the IE first, else the CNPJ, else the CPF.
class TConsCad {
public:
    TGerador &Gerador() { return FGerador; }
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QString Versao = QStringLiteral("2.00");

    // True without alerts.
    bool GerarXML();

private:
    TGerador FGerador;
};

// One registration record.
class TInfCadCollectionItem {
public:
    QString IE;
    QString CNPJ;
    QString CPF;
    QString UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome;
    QString xFant;
    QString xRegApur;
    int CNAE = 0;
    TDateTime dIniAtiv;
    TDateTime dUltSit;
    TDateTime dBaixa;
    QString IEUnica;
    QString IEAtual;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
};

using TInfCadCollection = TColecaoMensagem<TInfCadCollectionItem>;

// The answer. After a successful read the list holds at least one record (an empty one when the
// authority sent none).
class TRetConsCad {
public:
    TLeitor &Leitor() { return FLeitor; }
    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    TDateTime dhCons;
    int cUF = 0;
    TInfCadCollection &InfCad() { return FInfCad; }

    bool LerXml();

private:
    TLeitor FLeitor;
    TInfCadCollection FInfCad;
};
