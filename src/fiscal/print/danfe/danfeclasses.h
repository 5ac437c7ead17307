#pragma once
// The DANFE family between the fiscal report base and the concrete prints: RIDOzDFeDANFeReport (link
// to the NF-e component, the print operations, the PDF sub-folder, the item-line texts),
// RIDOzNFeDANFEClass (options and texts of the A4 layouts) and RIDOzNFeDANFCEClass (options of the
// NFC-e receipt). Every text builder is a pure function of the document and the options; missing
// data gives an empty text or 0, never an error.

#include "fiscal/framework/dfeexception.h"
#include "fiscal/nfe/model/nfeexception.h"
#include "fiscal/nfe/model/pcnnfe.h"
#include "fiscal/print/componente.h"
#include "fiscal/print/dfereport.h"

#include <QIODevice>
#include <QString>

#include <set>

class RIDOzDFeDANFeReport;
struct TEventoNFeImpressao;
struct TInutNFeImpressao;

// The NF-e component as the prints see it: its documents, its file settings, its contingency-key
// and NFC-e address builders, and the DANFE link back (dropped when either side goes away).
class INFeImpressao : public TComponenteComImpressao {
public:

    virtual int QuantidadeNotas() const = 0;
    virtual TNFe* Nota(int i) const = 0;
    virtual QString GetNomeModeloDFe() const = 0;
    // File settings: date sub-folders from the emission date, model literal, and the folder rule.
    virtual bool EmissaoPathNFe() const { return false; }
    virtual bool AdicionarLiteral() const { return false; }
    virtual QString GetPath(const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie,
                            const TDateTime& data, const QString& modelo) const = 0;
    virtual QString GerarChaveContingencia(const TNFe& nfe) const = 0;
    virtual QString GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, const QString& chave, const QString& destinatario,
                                 const TDateTime& dhEmi, Currency vNF, Currency vICMS, const QString& digestValue,
                                 double versao) const = 0;
    virtual QString GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double versao) const = 0;
    // The loaded events, and the voiding with its answer (none when there is no voiding).
    virtual int QuantidadeEventos() const { return 0; }
    virtual const TEventoNFeImpressao* Evento(int) const { return nullptr; }
    virtual const TInutNFeImpressao* InutNFe() const { return nullptr; }

    RIDOzDFeDANFeReport* DANFE() const;
    void SetDANFE(RIDOzDFeDANFeReport* valor);
};

// The 36-digit contingency data key of FS and FS-DA prints (state, emission digit, recipient,
// total in cents, ICMS and ICMS-ST flags, day, check digit).
QString GerarChaveContingenciaNFe(const TNFe& nfe);

// Empties the stream (a buffer from its start) and writes the PDF into it; a short write is an error.
void EscreverPDFNoStream(QIODevice* stream, const QByteArray& pdf);

enum TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

class RIDOzDFeDANFeReport : public RIDOzDFeReport, public TImpressaoLigada {
public:
    RIDOzDFeDANFeReport() = default;
    // The class name the "não implementado em" messages carry.
    virtual QString ClassName() const { return QStringLiteral("RIDOzDFeDANFeReport"); }

    INFeImpressao* VIRaNFe() const { return static_cast<INFeImpressao*>(ComponenteLigado()); }
    void SetVIRaNFe(TComponenteDFe* valor) { SetComponenteLigado(valor); }

    TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TpcnTipoImpressao valor) { FTipoDANFE = valor; }

    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = false;
    TpcnTributos ImprimeTributos = trbNormal;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;
    bool ImprimeXPedNItemPed = false;

    QString ProtocoloNFe;
    bool NFeCancelada = false;
    // A copy of a document that is not authentic as read: marked "SEM VALOR FISCAL", no
    // authorisation shown, and no "not sent" status (it was sent; this copy is not the one authorised).
    bool SemValorFiscal = false;
    Currency vTribFed, vTribEst, vTribMun;

    // Print operations; a document of nullptr means every document of the linked component.
    virtual void ImprimirDANFE(TNFe* nfe = nullptr);
    virtual void ImprimirDANFECancelado(TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumido(TNFe* nfe = nullptr);
    virtual void ImprimirDANFEPDF(TNFe* nfe = nullptr);
    virtual void ImprimirDANFEPDF(QIODevice* stream, TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(QIODevice* stream, TNFe* nfe = nullptr);
    virtual void ImprimirEVENTO(TNFe* nfe = nullptr);
    virtual void ImprimirEVENTOPDF(TNFe* nfe = nullptr);
    virtual void ImprimirEVENTOPDF(QIODevice* stream, TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAO(TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(QIODevice* stream, TNFe* nfe = nullptr);

    QString GetSeparadorPathPDF(const QString& APath) const override;

    // Text builders (n: 0-based item index; outside the items an empty text)
    virtual QString SeparadorDetalhamentos() const;
    virtual QString ManterCodigo(const QString& cEAN, const QString& cProd) const;
    virtual QString ManterNomeImpresso(const QString& xNome, const QString& xFant) const;
    virtual QString ManterUnidades(const QString& uCom, const QString& uTrib) const;
    virtual QString ManterQuantidades(Currency qCom, Currency qTrib) const;
    virtual QString ManterValoresUnitarios(const Decimal& vCom, const Decimal& vTrib) const;
    virtual QString ManterInfAdFisco(const TNFe& nfe) const;
    virtual QString TrataDocumento(const QString& documento) const;
    virtual QString ManterinfAdProd(const TNFe& nfe, int n) const;
    virtual QString ManterXPedNItemPed(const TNFe& nfe, int n) const;
    virtual QString ManterInfCompl(const TNFe& nfe) const;
    virtual QString ManterInfContr(const TNFe& nfe) const;
    virtual QString ManterObsFisco(const TNFe& nfe) const;
    virtual QString ManterProcreferenciado(const TNFe& nfe) const;
    virtual QString ManterVprod(Currency vProd, Currency vDesc) const;
    virtual QString ManterCst(TpcnCRT crt, TpcnCSOSNIcms csosn, TpcnCSTIcms cst) const;
    virtual QString ManterdvTotTrib(Currency vTotTrib) const;
    QString ManterXProd(const TNFe& nfe, int n) const;

protected:
    bool Aceita(const TComponenteDFe& componente) const override;
    [[noreturn]] void RecusarTipo() const override;
    [[noreturn]] void NaoImplementado(const QString& operacao) const;
    // The given document, or every document of the linked component.
    QList<TNFe*> Documentos(TNFe* nfe) const;

private:
    TpcnTipoImpressao FTipoDANFE = tiRetrato;
};

enum TDetVeiculo {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor,
    dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod,
    dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };
enum TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

class RIDOzNFeDANFEClass : public RIDOzDFeDANFeReport {
public:
    RIDOzNFeDANFEClass();
    QString ClassName() const override { return QStringLiteral("RIDOzNFeDANFEClass"); }

    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    bool ImprimeDescPorPercentual = false;
    bool ImprimeDetalhamentoEspecifico = true;
    TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    bool ExibeDadosInscricaoSuframa = true;
    std::set<TDetVeiculo> DetVeiculos;
    std::set<TDetMedicamento> DetMedicamentos;
    std::set<TDetArmamento> DetArmamentos;
    std::set<TDetCombustivel> DetCombustiveis;
    std::set<TDetRastro> DetRastros;
    bool ExpandirDadosAdicionaisAuto = false;
    TpcnInformacoesDePagamento ExibeCampoDePagamento = eipNunca;

    TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    void SetTributosPercentual(TpcnPercentualTributos v);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    void SetTributosPercentualPersonalizado(double v);

    QString ManterinfAdProd(const TNFe& nfe, int n) const override;
    virtual QString ManterVeiculos(const TNFe& nfe, int n) const;
    virtual QString ManterMedicamentos(const TNFe& nfe, int n) const;
    virtual QString ManterArma(const TNFe& nfe, int n) const;
    virtual QString ManterCombustivel(const TNFe& nfe, int n) const;
    virtual QString ManterRastro(const TNFe& nfe, int n) const;
    virtual Decimal ManterVDesc(Currency vDesc, const Decimal& vUnCom, Currency qCom) const;
    virtual QString ManterDocreferenciados(const TNFe& nfe) const;
    virtual QString ManterContingencia(const TNFe& nfe) const;
    virtual Decimal ManterVTribPerc(Currency vTotTrib, Currency vProd, Currency vNF) const;
    virtual QString ManterValAprox(const TNFe& nfe, int n) const;
    bool ManterColunaDesconto(Currency valor) const;
    QString ManterProtocolo(const TNFe& nfe) const;
    QString ManterSuframa(const TNFe& nfe) const;
    QString ManterPagamentos(const TNFe& nfe) const;
    QString ManterInformacoesDadosAdicionais(const TNFe& nfe) const;

private:
    TpcnPercentualTributos FTributosPercentual = ptValorProdutos;
    double FTributosPercentualPersonalizado = 0;
};

enum TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };

class RIDOzNFeDANFCEClass : public RIDOzDFeDANFeReport {
public:
    QString ClassName() const override { return QStringLiteral("RIDOzNFeDANFCEClass"); }

    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    std::set<TDescricaoPagamento> DescricaoPagamentos{icaTipo, icaBandeira};
    bool ImprimeEmUmaLinha() const { return FUmaLinha; }
    bool ImprimeEmDuasLinhas() const { return FDuasLinhas; }
    void SetImprimeEmUmaLinha(bool v) { FUmaLinha = v; if (v) FDuasLinhas = false; }
    void SetImprimeEmDuasLinhas(bool v) { FDuasLinhas = v; if (v) FUmaLinha = false; }
    bool ViaConsumidor = false;
    Currency vTroco;

    virtual QString ManterDescricaoPagamentos(const TpagCollectionItem& pag) const;

private:
    bool FUmaLinha = false;
    bool FDuasLinhas = false;
};
