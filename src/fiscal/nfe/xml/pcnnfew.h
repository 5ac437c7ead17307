#pragma once
// TNFeW (unit pcnNFeW): writes one TNFe as the XML of an NF-e (model 55) or NFC-e (model 65), layouts
// 2.00 to 4.00, through its own TGerador. Data problems never raise: each becomes one alert of
// Gerador().ListaDeAlertas() and the text is always written to its end; GerarXml is true only when no
// alert arose. The writer computes the access key and rewrites infNFe.ID, Ide.cNF and Ide.cDV.
//
// Dates carry the offset of the writer's own TTimeZoneConf (the component copies its setting in), so
// a writer on another thread never reads the process-wide setting while someone changes it.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pcnNFeW {

// The options of the NF-e writer (distinct from the generic writer's options).
class TGeradorOpcoes {
public:
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
    // A document read, not generated: the generation rules stay off (the key of infNFe.ID is kept,
    // not computed from ide, and no homologation text replaces a name or description). A key that
    // disagrees with ide is an alert.
    bool DocumentoRecebido = false;
};

} // namespace pcnNFeW

// The TXT interchange layout of a version ("4.00"); installed by the TXT unit. Without it the writer
// writes no TXT records even with GerarTXTSimultaneamente on.
using TCarregarLayoutTXT = std::function<QStringList(const QString &versao)>;
void SetCarregarLayoutTXT(TCarregarLayoutTXT carregar);

class TNFeW {
public:
    explicit TNFeW(TNFe *AOwner);
    ~TNFeW();
    TNFeW(const TNFeW &) = delete;
    TNFeW &operator=(const TNFeW &) = delete;

    TGerador &Gerador() { return *FGerador; }
    TNFe &NFe() { return *FNFe; }
    pcnNFeW::TGeradorOpcoes &Opcoes() { return FOpcoes; }
    // The writer's own time-zone setting (copied in by the component before writing).
    TTimeZoneConf &TimeZoneConf() { return FTimeZoneConf; }

    int IdCSRT = 0;
    QString CSRT; // secret: only its hash over the key is written

    bool GerarXml();
    // The digits of infNFe.ID followed by "-nfe.xml".
    QString ObterNomeArquivo() const;

private:
    friend struct TNFeWEscritor;
    friend struct TNFeWObservacoes;
    // frame and identification
    void GerarInfNFe();
    void GerarIde();
    void GerarIdeNFref();
    void GerarRefNFe(const TNFrefCollectionItem &r);
    void GerarRefUFeAAMM(const char *idUF, const char *idAAMM, int cUF, const QString &AAMM);
    void GerarRefNF(const TRefNF &r);
    void GerarRefNFP(const TRefNFP &r);
    void GerarRefECF(const TRefECF &r);
    void GerarInfNFeSupl();
    void GerarAssinatura();
    void GerarProtNFe();
    // parties and places
    void GerarEmit();
    void GerarEmitEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    void GerarDestEnderDest(QString &UF);
    void GerarRetirada();
    void GerarEntrega();
    struct IdsEndereco {
        const char *xLgr, *nro, *xCpl, *xBairro, *cMun, *xMun, *UF, *CEP, *cPais, *xPais, *fone;
    };
    void GerarEndereco(const IdsEndereco &ids, const TEnderecoNFe &a, const QString &UF, const QString &xMun,
                       int cMun);
    void GerarLocal(const TLocalNFe &l, bool retirada);
    void GerarautXML();
    void AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                            const QString &vxMun, int vcMun);
    // items
    void GerarDet();
    void GerarDetProd(int i);
    void GerarDetProdNVE(int i);
    void GerarDetProdDI(int i);
    void GerarDetProdDIadi(const TDICollectionItem &di);
    void GerarDetProddetExport(int i);
    void GerarDetProdRastro(int i);
    void GerarDetProdVeicProd(int i);
    void GerarDetProdMed(int i);
    void GerarDetProdArma(int i);
    void GerarDetProdComb(int i);
    void GerarDetProdCombCIDE(int i);
    void GerarDetProdCombencerrante(int i);
    void GerarDetProdCombencerranteorigComb(int i);
    void GerarDetProdCombICMS(int i);
    void GerarDetProdCombICMSInter(int i);
    void GerarDetProdCombICMSCons(int i);
    void GerarDetImposto(int i);
    void GerarDetImpostoICMS(int i);
    void GerarDetImpostoIPI(int i);
    void GerarDetImpostoII(int i);
    void GerarDetImpostoPIS(int i);
    void GerarDetImpostoPISST(int i);
    void GerarDetImpostoCOFINS(int i);
    void GerarDetImpostoCOFINSST(int i);
    void GerarDetImpostoISSQN(int i);
    void GerarDetImpostoICMSUFDest(int i);
    void GerarDetDevol(int i);
    void GerarDetObsItem(int i);
    // totals, transport, billing, payment
    void GerarTotal();
    void GerarTotalICMSTotal();
    void GerarTotalISSQNtot();
    void GerarTotalretTrib();
    void GerarTransp();
    void GerarTranspTransporta();
    void GerarTranspRetTransp();
    void GerarTranspVeicTransp();
    void GerarTranspReboque();
    void GerarTranspVol();
    void GerarTranspVolLacres(const TVolCollectionItem &vol);
    void GerarCobr();
    void GerarCobrFat();
    void GerarCobrDup();
    void Gerarpag();
    // closing groups
    void GerarInfIntermed();
    void GerarInfAdic();
    void GerarInfAdicObsCont();
    void GerarInfAdicObsFisco();
    void GerarInfAdicProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarforDia();
    void GerarDeduc();
    void GerarinfRespTec();

    // field helpers over the generic writer
    void wStr(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc,
              bool parse = true);
    void wInt(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc);
    void wDec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
              const char *desc);
    void wDec10(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Decimal &v,
                const char *desc);
    void wDat(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const TDateTime &v,
              const char *desc);
    // A percentage in the layout's rate format (four decimals from 3.10, two before).
    void wTaxa(const char *id, const char *tag, int occ, const Currency &v, const char *desc);
    void wAlerta(const char *id, const char *tag, const char *desc, const QString &msg);
    void wGrupo(const QString &tag, const char *id = nullptr);
    void wOcorrencias(const char *id, const char *tag, const char *desc, int count, int max);
    QString DataHoraUF(const TDateTime &dt) const;

    bool ModeloNFCe() const { return FNFe->Ide.modelo == 65; }
    // Layout gates: from `v` on, and before `v`.
    bool Desde(double v) const { return FV + 1e-9 >= v; }
    bool Antes(double v) const { return !Desde(v); }

    std::unique_ptr<TGerador> FGerador;
    TNFe *FNFe;
    pcnNFeW::TGeradorOpcoes FOpcoes;
    TTimeZoneConf FTimeZoneConf;
    bool FUsar_tcDe4 = false;
    double FV = 2.0; // the layout version as a number
    QString FVersao;
    QString FChaveNFe;
};
