#pragma once
// The NF-e event and the number-range voiding as the prints read them, filled by the NF-e component
// from its event envelope and its voiding answer, and the A4 layouts of both prints.

#include "fiscal/nfe/model/pcnnfe.h"

#include <QString>

#include <memory>

class RIDOzNFeDANFeRL;
namespace report { class Relatorio; }

// The fixed conditions of use of the correction letter, when an event carries none.
extern const QString kCondicoesDeUsoCCe;

struct TEventoNFeImpressao {
    // request
    QString chNFe;
    QString ID;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cOrgao = 0;
    TDateTime dhEvento;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    QString xCondUso;
    QString xCorrecao;
    QString xJust;
    QString chNFeRef;
    QString destCNPJCPF;
    Currency vNF, vICMS, vST;
    // answer
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    TDateTime dhRegEvento;

    // the request's authority, or the state digits of the key
    int getcOrgao() const;
    QString getDescEvento() const;
    QString getTipoEvento() const;
    QString CondicoesDeUso() const { return xCondUso.isEmpty() ? kCondicoesDeUsoCCe : xCondUso; }
};

struct TInutNFeImpressao {
    QString ID;
    int cUF = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    int ano = 0;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    TDateTime dhRecbto;
    QString xJust;
};

// The conditions of use as printed: one line per item, ";" and ": I" breaking the lines.
QString CondicoesDeUsoEmLinhas(const QString& texto);

std::shared_ptr<report::Relatorio> MontarEventoNFe(const TEventoNFeImpressao& ev, const TNFe* nfe, const RIDOzNFeDANFeRL& danfe);
std::shared_ptr<report::Relatorio> MontarInutilizacaoNFe(const TInutNFeImpressao& inut, const RIDOzNFeDANFeRL& danfe);
