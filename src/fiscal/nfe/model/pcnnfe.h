/*
 * Forms a tree of value objects with TNFe at its root. A document holds its items in Det, an item
 * pairs a TProd with a TImposto, and repeated groups are TNFeLista collections, so the whole tree
 * lives and dies with its document. Since unused groups exist too, their presence says nothing:
 * code that writes or checks a document has to judge by the values inside them. Many enum fields
 * start at a real choice rather than at an empty one, so a default there is no sign that a caller
 * set it. Totals and derived amounts are stored beside their sources and do not follow when a
 * source changes.
 */
#pragma once
// TNFe (unit pcnNFe): the NF-e / NFC-e in memory, one plain data object per group of the national
// layout. The model checks and computes nothing; it only holds values with their defaults. Every group
// and list exists from construction (callers fill fields in place); Assign makes an independent deep
// copy. Decimals are Currency (four places); unit prices and the sugar-cane totals are Decimal (ten).

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "fiscal/nfe/model/nfelista.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"
#include "fiscal/nfe/model/pcnprocnfe.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QString>

// ---------------------------------------------------------------------------------------------------
// Document, identification and parties

class TInfNFe {
public:
    QString ID;
    // 2 when the stored version is 0 or below.
    double Versao() const { return FVersao > 0 ? FVersao : 2.0; }
    // Stores the number as given. After SetVersao(4.0) both getters return 4.0; after SetVersao(0)
    // Versao() returns 2.0 and VersaoArmazenada() returns 0.
    void SetVersao(double v) { FVersao = v; }
    // The raw number, for callers that must tell a version never set from a real 2.00, which
    // Versao() cannot show.
    double VersaoArmazenada() const { return FVersao; }
    // versao="4.00": the version with two decimals, "2.00" when none is stored.
    QString VersaoStr() const;
    QVR_NFE_ASSIGN(TInfNFe)
private:
    // 0 means that no version is stored.
    double FVersao = 0;
};

// Points to an earlier invoice that has no access key, so the fields together identify it. They
// must be filled as a set.
class TRefNF {
public:
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    QVR_NFE_ASSIGN(TRefNF)
};

// The same idea for a rural producer's invoice: the issuer may be a person, hence CNPJCPF and IE,
// and modelo is text here while TRefNF keeps it as a number.
class TRefNFP {
public:
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;
    int serie = 0;
    int nNF = 0;
    QVR_NFE_ASSIGN(TRefNFP)
};

class TRefECF {
public:
    // Starts at the empty value, so an untouched reference names no receipt model.
    TpcnECFModRef modelo = ECFModRefVazio;
    QString nECF;
    QString nCOO;
    QVR_NFE_ASSIGN(TRefECF)
};

// One entry stands for one referenced document, yet it holds the fields of every kind side by
// side. No field tells which kind is meant; it shows only in which of them is filled, so fill one
// kind per entry.
class TNFrefCollectionItem {
public:
    QString refNFe;
    QString refNFeSig;
    QString refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
    QVR_NFE_ASSIGN(TNFrefCollectionItem)
};
using TNFrefCollection = TNFeLista<TNFrefCollectionItem>;

// Several fields here (cUF, modelo, serie, nNF, tpEmis, cNF, cDV) are also parts of the 44-digit
// access key. Changing one of them does not touch infNFe.ID, so the key has to be brought in line
// by the caller.
class TIde {
public:
    int cUF = 0;
    // As a number it loses leading zeros: 00001234 is held as 1234, and has to be padded to eight
    // digits again for the key.
    int cNF = 0;
    QString natOp;
    // Starts at payment on sight, while the field of the same name in TpagCollectionItem starts at
    // ipNenhum.
    TpcnIndicadorPagamento indPag = ipVista;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    TDateTime dEmi;
    TDateTime dSaiEnt;
    // The time of leaving is kept apart from its date in dSaiEnt, so setting one does not move the
    // other.
    TDateTime hSaiEnt;
    TpcnTipoNFe tpNF = tnEntrada;
    TpcnDestinoOperacao idDest = doInterna;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    // A document whose environment is never set counts as production; a test document must set
    // this explicitly.
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnFinalidadeNFe finNFe = fnNormal;
    TpcnConsumidorFinal indFinal = cfNao;
    TpcnPresencaComprador indPres = pcNao;
    TindIntermed indIntermed = iiSemOperacao;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    QString verProc;
    // Start of the contingency, with its reason in xJust. The two matter when tpEmis is a
    // contingency mode, and setting tpEmis does not fill them.
    TDateTime dhCont;
    QString xJust;
    QVR_NFE_ASSIGN(TIde)
};

// The address fields shared by the emitter's and the recipient's address.
class TEnderecoNFe {
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    // The numeric codes of the address use 0 for not filled.
    int cMun = 0;
    QString xMun;
    QString UF;
    // Held as a number, so 01310-100 becomes 1310100; whoever prints or writes it has to pad it to
    // eight digits.
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
};
// Adds no fields. As a type of its own it cannot be passed by mistake where the recipient's
// address is expected.
class TenderEmit : public TEnderecoNFe {
public:
    QVR_NFE_ASSIGN(TenderEmit)
};
class TenderDest : public TEnderecoNFe {
public:
    QVR_NFE_ASSIGN(TenderDest)
};

class TEmit {
public:
    // One field for either number: 14 characters for a company's CNPJ, 11 for a person's CPF. The
    // code that writes it has to choose the element by the content.
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    // The tax regime of the emitter decides which code of an item's TICMS applies, CST or CSOSN,
    // so the two places have to agree.
    TpcnCRT CRT = crtRegimeNormal;
    QVR_NFE_ASSIGN(TEmit)
};

// Used when the invoice is issued by the tax office itself; in other documents it stays at its
// defaults.
class TAvulsa {
public:
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    TDateTime dEmi;
    Currency vDAR;
    QString repEmi;
    TDateTime dPag;
    QVR_NFE_ASSIGN(TAvulsa)
};

class TDest {
public:
    QString CNPJCPF;
    // Identifies a foreign buyer, who has neither CNPJ nor CPF; it takes the place of CNPJCPF
    // rather than adding to it.
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    // The default declares the recipient an ICMS taxpayer, so a sale to an ordinary consumer has
    // to change it.
    TpcnindIEDest indIEDest = inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email;
    QVR_NFE_ASSIGN(TDest)
};

// The pick-up and the delivery place: an address with its party.
class TLocalNFe : public TEnderecoNFe {
public:
    QString CNPJCPF;
    QString xNome;
    QString Email;
    QString IE;
};
class TRetirada : public TLocalNFe {
public:
    QVR_NFE_ASSIGN(TRetirada)
};
class TEntrega : public TLocalNFe {
public:
    QVR_NFE_ASSIGN(TEntrega)
};

class TautXMLCollectionItem {
public:
    QString CNPJCPF;
    QVR_NFE_ASSIGN(TautXMLCollectionItem)
};
using TautXMLCollection = TNFeLista<TautXMLCollectionItem>;

// In the XML this group stands beside infNFe and not inside it, so the signature over infNFe does
// not cover these two texts.
class TinfNFeSupl {
public:
    QString qrCode;
    QString urlChave;
    QVR_NFE_ASSIGN(TinfNFeSupl)
};

// ---------------------------------------------------------------------------------------------------
// Items

class TobsItem {
public:
    QString xCampo;
    QString xTexto;
    QVR_NFE_ASSIGN(TobsItem)
};

class TNVECollectionItem {
public:
    QString NVE;
    QVR_NFE_ASSIGN(TNVECollectionItem)
};
using TNVECollection = TNFeLista<TNVECollectionItem>;

class TAdiCollectionItem {
public:
    int nAdicao = 0;
    int nSeqAdi = 0;
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;
    QVR_NFE_ASSIGN(TAdiCollectionItem)
};
using TAdiCollection = TNFeLista<TAdiCollectionItem>;

// An import declaration owns its additions, so one item can carry several declarations with
// several additions in each.
class TDICollectionItem {
public:
    QString nDi;
    TDateTime dDi;
    QString xLocDesemb;
    QString UFDesemb;
    TDateTime dDesemb;
    TpcnTipoViaTransp tpViaTransp = tvMaritima;
    Currency vAFRMM;
    // The default is import on own account; CNPJ and UFTerceiro concern the third party in the
    // other forms.
    TpcnTipoIntermedio tpIntermedio = tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;
    QVR_NFE_ASSIGN(TDICollectionItem)
};
using TDICollection = TNFeLista<TDICollectionItem>;

class TdetExportCollectionItem {
public:
    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;
    QVR_NFE_ASSIGN(TdetExportCollectionItem)
};
using TdetExportCollection = TNFeLista<TdetExportCollectionItem>;

// One batch of the product. An item made up of several batches has one entry for each, with its
// share of the quantity in qLote.
class TRastroCollectionItem {
public:
    QString nLote;
    Currency qLote;
    TDateTime dFab;
    TDateTime dVal;
    QString cAgreg;
    QVR_NFE_ASSIGN(TRastroCollectionItem)
};
using TRastroCollection = TNFeLista<TRastroCollectionItem>;

class TveicProd {
public:
    TpcnTipoOperacao tpOP = toVendaConcessionaria;
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin;
    QString pesoL;
    QString pesoB;
    QString nSerie;
    // Kept as text so that a leading zero of the code survives.
    QString tpComb;
    // Unaccented fuel description of tpComb ("16 - ALCOOL/GASOLINA"); tpComb itself when unknown.
    QString CombDescricao() const;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TpcnCondicaoVeiculo condVeic = cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
    QVR_NFE_ASSIGN(TveicProd)
};

// The batch fields repeat those of TRastroCollectionItem. Neither copy follows the other, so a
// caller that needs both has to fill both.
class TmedCollectionItem {
public:
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Currency qLote;
    TDateTime dFab;
    TDateTime dVal;
    Currency vPMC;
    QVR_NFE_ASSIGN(TmedCollectionItem)
};
using TmedCollection = TNFeLista<TmedCollectionItem>;

class TarmaCollectionItem {
public:
    TpcnTipoArma tpArma = taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
    QVR_NFE_ASSIGN(TarmaCollectionItem)
};
using TarmaCollection = TNFeLista<TarmaCollectionItem>;

class TCIDE {
public:
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
    QVR_NFE_ASSIGN(TCIDE)
};

class TICMSComb {
public:
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
    QVR_NFE_ASSIGN(TICMSComb)
};

class TICMSInter {
public:
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
    QVR_NFE_ASSIGN(TICMSInter)
};

class TICMSCons {
public:
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;
    QVR_NFE_ASSIGN(TICMSCons)
};

// The counter readings of a fuel nozzle before and after the sale. Their difference is the volume
// sold: 1000.500 and 1020.750 give 20.250. It is not computed here.
class Tencerrante {
public:
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
    QVR_NFE_ASSIGN(Tencerrante)
};

// One origin of the fuel, with its percentage in pOrig; a blend from several origins has one entry
// for each.
class TorigCombCollectionItem {
public:
    TindImport indImport = iiNacional;
    int cUFOrig = 0;
    Currency pOrig;
    QVR_NFE_ASSIGN(TorigCombCollectionItem)
};
using TorigCombCollection = TNFeLista<TorigCombCollectionItem>;

class TComb {
public:
    // Every item has a comb group, fuel or not, and this code stays 0 until a fuel product is set.
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    Currency pBio;
    TorigCombCollection origComb;
    QVR_NFE_ASSIGN(TComb)
};

// Describes the goods twice, in the unit of sale and in the unit of taxation. Two boxes of twelve
// bottles may be qCom 2 at vUnCom 60 and qTrib 24 at vUnTrib 5; both give vProd 120. The two sides
// are independent fields, so a change to one has to be carried over to the other.
class TProd {
public:
    QString cProd;
    int nItem = 0;
    // Text, since a bar code may start with zeros and the layout also allows words in place of a
    // number.
    QString cEAN;
    QString cBarra;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    // Needs ten places: 3000 units for 1000.00 cost 0.3333333333 each, which multiplies back to
    // 1000.00, while a price cut to 0.3333 would give 999.90.
    Decimal vUnCom;
    Currency vProd;
    QString cEANTrib;
    QString cBarraTrib;
    QString uTrib;
    Currency qTrib;
    Decimal vUnTrib;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    // By default the item's value counts towards the total of the invoice; items that must not be
    // summed have to say so.
    TpcnIndicadorTotal IndTot = itSomaTotalNFe;
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    // The special product groups veicProd, med, arma and comb exist together, but the layout takes
    // one kind per item.
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    TpcnIndEscala indEscala = ieNenhum;
    QString CNPJFab;
    QString cBenef;
    QVR_NFE_ASSIGN(TProd)
};

// The union of the fields of all ICMS situations. Which ones apply depends on CST, or on CSOSN for
// an emitter under Simples Nacional. Changing the code does not clear amounts that belonged to the
// previous one, so reset them when an item is reused.
class TICMS {
public:
    TpcnOrigemMercadoria orig = oeNacional;
    TpcnCSTIcms CST = cst00;
    // Starts empty while CST starts at cst00, so a fresh item reads as normally taxed until a
    // CSOSN is chosen.
    TpcnCSOSNIcms CSOSN = csosnVazio;
    TpcnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    // Starts at a real reason even when nothing is exempted, so it has a meaning only together
    // with an amount in vICMSDeson.
    TpcnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    // Deferral: vICMSOp is the tax before it, pDif the deferred percentage, vICMSDif the deferred
    // part and vICMS what remains. With 180.00 and 50 percent, 90.00 is deferred and 90.00
    // remains.
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    // The poverty fund surcharge has its own base, rate and amount for the own operation, for tax
    // substitution (ST) and for tax retained earlier (STRet), apart from the ICMS amounts.
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
    Currency vICMSSTDeson;
    // As with motDesICMS, the default is a real reason and counts only beside vICMSSTDeson.
    TpcnMotivoDesoneracaoICMS motDesICMSST = mdiTaxi;
    Currency pFCPDif;
    Currency vFCPDif;
    Currency vFCPEfet;
    // Single-phase fuel tax is an amount per unit, not a percentage: a quantity of 100 in qBCMono
    // at 1.50 gives 150.00 in vICMSMono.
    Currency adRemICMS;
    Currency vICMSMono;
    Currency qBCMono;
    Currency adRemICMSReten;
    Currency vICMSMonoReten;
    Currency qBCMonoReten;
    Currency pRedAdRem;
    // Relevant only when pRedAdRem holds a reduction, since the default already names a reason.
    TmotRedAdRem motRedAdRem = motTranspColetivo;
    Currency vICMSMonoOp;
    Currency vICMSMonoDif;
    Currency adRemICMSRet;
    Currency vICMSMonoRet;
    Currency qBCMonoRet;
    QVR_NFE_ASSIGN(TICMS)
};

// The tax comes either from a percentage (vBC with pIPI) or from an amount per unit (qUnid with
// vUnid); fill the pair that matches the calculation.
class TIPI {
public:
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TpcnCstIpi CST = ipi00;
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
    QVR_NFE_ASSIGN(TIPI)
};

class TII {
public:
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
    QVR_NFE_ASSIGN(TII)
};

// Taxed by percentage (vBC with pPIS) or by quantity (qBCProd with vAliqProd); CST decides which
// pair is meant.
class TPIS {
public:
    TpcnCstPis CST = pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
    QVR_NFE_ASSIGN(TPIS)
};

class TPISST {
public:
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    // Says whether this amount is part of the invoice total; the default leaves the question
    // unanswered.
    TIndSomaPISST indSomaPISST = ispNenhum;
    QVR_NFE_ASSIGN(TPISST)
};

class TCOFINS {
public:
    TpcnCstCofins CST = cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;
    QVR_NFE_ASSIGN(TCOFINS)
};

class TCOFINSST {
public:
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    TIndSomaCOFINSST indSomaCOFINSST = iscNenhum;
    QVR_NFE_ASSIGN(TCOFINSST)
};

// Replaces ICMS for an item that is a service. cMunFG is where the tax arises and cMun where the
// service is performed, and they can differ.
class TISSQN {
public:
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TpcnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    // Starts at yes, as does indIncentivo below, so a service without withholding or incentive has
    // to set both.
    TpcnindISSRet indISSRet = iirSim;
    Currency vISSRet;
    TpcnindISS indISS = iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TpcnindIncentivo indIncentivo = iiSim;
    QVR_NFE_ASSIGN(TISSQN)
};

// Shares the tax of an interstate sale to a final consumer. With a base of 1000.00, 18 percent at
// the destination and 12 percent interstate, the difference is 60.00; pICMSInterPart 100 gives all
// of it to the destination and leaves 0 in vICMSUFRemet.
class TICMSUFDest {
public:
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    QVR_NFE_ASSIGN(TICMSUFDest)
};

// Goods use ICMS and services use ISSQN, but both objects exist in every item, so check which one
// was filled before using its amounts.
class TImposto {
public:
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    QVR_NFE_ASSIGN(TImposto)
};

class TDetCollectionItem {
public:
    TProd Prod;
    TImposto Imposto;
    // Percentage of the goods being returned, with the IPI given back in vIPIDevol.
    Currency pDevol;
    Currency vIPIDevol;
    QString infAdProd;
    // An item has room for one observation of each kind, unlike the lists in TInfAdic.
    TobsItem obsCont;
    TobsItem obsFisco;
    QVR_NFE_ASSIGN(TDetCollectionItem)
};
using TDetCollection = TNFeLista<TDetCollectionItem>;

// ---------------------------------------------------------------------------------------------------
// Totals, transport, billing, payment and closing groups

class TICMSTot {
public:
    // Sums over the items, mostly under the same names as the item fields. They are entered by the
    // caller, so adding, removing or changing an item makes them stale until they are summed
    // again.
    Currency vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet,
        vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib, vICMSMono,
        vICMSMonoReten, vICMSMonoRet, qBCMono, qBCMonoReten, qBCMonoRet;
    QVR_NFE_ASSIGN(TICMSTot)
};

// Totals of the service items, with their own vPIS and vCOFINS, which are separate from those in
// TICMSTot.
class TISSQNtot {
public:
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    TDateTime dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    TpcnRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
    QVR_NFE_ASSIGN(TISSQNtot)
};

class TretTrib {
public:
    Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
    QVR_NFE_ASSIGN(TretTrib)
};

class TTotal {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    QVR_NFE_ASSIGN(TTotal)
};

class TTransporta {
public:
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;
    QVR_NFE_ASSIGN(TTransporta)
};

class TretTransp {
public:
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    int cMunFG = 0;
    QVR_NFE_ASSIGN(TretTransp)
};

// The vehicle fields shared by the vehicle and the trailers.
class TVeiculoNFe {
public:
    QString placa;
    QString UF;
    QString RNTC;
};
class TveicTransp : public TVeiculoNFe {
public:
    QVR_NFE_ASSIGN(TveicTransp)
};
class TreboqueCollectionItem : public TVeiculoNFe {
public:
    QVR_NFE_ASSIGN(TreboqueCollectionItem)
};
using TreboqueCollection = TNFeLista<TreboqueCollectionItem>;

class TLacresCollectionItem {
public:
    QString nLacre;
    QVR_NFE_ASSIGN(TLacresCollectionItem)
};
using TLacresCollection = TNFeLista<TLacresCollectionItem>;

// A group of packages of one kind, owning the list of its seals.
class TVolCollectionItem {
public:
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;
    QVR_NFE_ASSIGN(TVolCollectionItem)
};
using TVolCollection = TNFeLista<TVolCollectionItem>;

class TTransp {
public:
    // The default puts the freight on the emitter; a sale without transport has to change it.
    TpcnModalidadeFrete modFrete = mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    QString vagao;
    QString balsa;
    QVR_NFE_ASSIGN(TTransp)
};

// vLiq is vOrig less vDesc, for example 1000.00 less 50.00 is 950.00. The model does not enforce
// it, nor that the instalments in Dup add up to it.
class TFat {
public:
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
    QVR_NFE_ASSIGN(TFat)
};

class TDupCollectionItem {
public:
    QString nDup;
    TDateTime dVenc;
    Currency vDup;
    QVR_NFE_ASSIGN(TDupCollectionItem)
};
using TDupCollection = TNFeLista<TDupCollectionItem>;

class TCobr {
public:
    TFat Fat;
    TDupCollection Dup;
    QVR_NFE_ASSIGN(TCobr)
};

class TpagCollectionItem {
public:
    TpcnIndicadorPagamento indPag = ipNenhum;
    TpcnFormaPagamento tPag = fpDinheiro;
    QString xPag;
    Currency vPag;
    TtpIntegra tpIntegra = tiNaoInformado;
    QString CNPJ;
    // Starts at the absent marker and not at a real brand, so a cash payment carries no card brand
    // by accident.
    TpcnBandeiraCartao tBand = kAusente<TpcnBandeiraCartao>;
    QString cAut;
    QVR_NFE_ASSIGN(TpagCollectionItem)
};

// Carries a value beside its entries, so it declares an Assign of its own; a copy that took only
// the list would lose vTroco.
class TpagCollection : public TNFeLista<TpagCollectionItem> {
public:
    // Change given back for the payments as a whole: 100.00 received for 87.50 leaves 12.50.
    Currency vTroco;
    void Assign(const TpagCollection &o);
};

class TinfIntermed {
public:
    QString CNPJ;
    QString idCadIntTran;
    QVR_NFE_ASSIGN(TinfIntermed)
};

// The fields shared by the two kinds of observation.
class TObservacaoNFe {
public:
    QString xCampo;
    QString xTexto;
};
// Same fields as the tax authority's kind, but a separate type keeps the two lists from being
// mixed.
class TobsContCollectionItem : public TObservacaoNFe {
public:
    QVR_NFE_ASSIGN(TobsContCollectionItem)
};
using TobsContCollection = TNFeLista<TobsContCollectionItem>;
class TobsFiscoCollectionItem : public TObservacaoNFe {
public:
    QVR_NFE_ASSIGN(TobsFiscoCollectionItem)
};
using TobsFiscoCollection = TNFeLista<TobsFiscoCollectionItem>;

class TprocRefCollectionItem {
public:
    QString nProc;
    TpcnIndicadorProcesso indProc = ipSEFAZ;
    TtpAto tpAto = taNenhum;
    QVR_NFE_ASSIGN(TprocRefCollectionItem)
};
using TprocRefCollection = TNFeLista<TprocRefCollectionItem>;

class TInfAdic {
public:
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
    QVR_NFE_ASSIGN(TInfAdic)
};

class TExporta {
public:
    QString UFembarq;
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
    QVR_NFE_ASSIGN(TExporta)
};

class TCompra {
public:
    QString xNEmp;
    QString xPed;
    QString xCont;
    QVR_NFE_ASSIGN(TCompra)
};

class TForDiaCollectionItem {
public:
    int dia = 0;
    Currency qtde;
    QVR_NFE_ASSIGN(TForDiaCollectionItem)
};
using TForDiaCollection = TNFeLista<TForDiaCollectionItem>;

class TDeducCollectionItem {
public:
    QString xDed;
    Currency vDed;
    QVR_NFE_ASSIGN(TDeducCollectionItem)
};
using TDeducCollection = TNFeLista<TDeducCollectionItem>;

// The sugar-cane supply of a month. qTotGer is qTotMes plus qTotAnt, and vLiqFor is vFor less
// vTotDed; callers must keep these in step with fordia and deduc.
class TCana {
public:
    QString safra;
    QString ref;
    TForDiaCollection fordia;
    Decimal qTotMes;
    Decimal qTotAnt;
    Decimal qTotGer;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
    QVR_NFE_ASSIGN(TCana)
};

class TinfRespTec {
public:
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    int idCSRT = 0;
    // The hash derived from the security code; the code itself has no field here.
    QString hashCSRT;
    QVR_NFE_ASSIGN(TinfRespTec)
};

// ---------------------------------------------------------------------------------------------------
// The document

// Items per document (nItem runs 1 to 990): the XML and the TXT readers stop at the same one.
inline constexpr int kNFeMaxItens = 990;
// The refusal of a document past that bound, at item `item`.
QString MensagemLimiteItensNFe(int item);

// The root that owns every group by value. Copying is deleted, which also fits procNFe, whose type
// cannot be copied because it owns a generator. Assign is the way to duplicate a document, and
// passing one to a function needs a reference or a pointer. References to groups are valid only
// while the document lives.
class TNFe {
public:
    TNFe();
    ~TNFe();
    TNFe(const TNFe &) = delete;
    TNFe &operator=(const TNFe &) = delete;

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;

    // An independent copy of the source document (every group, list and value).
    void Assign(const TNFe &origem);
    // Reads the XML of one NF-e (bare or nfeProc) into this document (the reader, in the XML library).
    bool SetXMLString(const QString &xml);
};
