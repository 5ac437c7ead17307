/*
 * Holds one transport document as a tree: TCTe is the root, groups nest in it by value, and
 * repeated elements sit in owning lists of item objects. Filling is done in place from the root,
 * for example through infCTeNorm.infDoc.infNFe, and a whole document is duplicated through
 * TCTe::Assign. The six transport modes, the ICMS variants and the alternative payer groups stand
 * side by side in the same object. Which of them is meant can be told from selector fields such as
 * ide.modal and imp.ICMS.SituTrib or from filled values, not from a group being there. An
 * enumeration or integer left alone looks the same as one set to its default.
 */
#pragma once
// TCTe (unit pcteCTe): the CT-e, CT-e OS and GTV-e in memory, one plain data object per group of the
// national layout. The model checks and computes nothing; every group and list exists from
// construction (callers fill fields in place) and Assign makes an independent deep copy. Amounts are
// Currency (four places); quantities, apportioned units and weights are Decimal. The classes live in
// the namespace cte: the NF-e model holds groups of the same names.

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "fiscal/nfe/model/nfelista.h"
#include "fiscal/transport/cte/model/pcteconversaocte.h"
#include "fiscal/transport/cte/model/pcteprocte.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QString>

namespace cte {

// The lists of the model: owning, deep copy, New and Add appending an item with its defaults.
template <class T>
using TCTeLista = TNFeLista<T>;


class TInfCTe {
public:
    // "CTe" followed by the 44-digit key; set by the writer on every generation.
    QString Id;
    // Use exactly 2.0, 3.0 or 4.0: DblToVersaoCTe compares for equality and answers 3.1 with ok
    // false and ve200. The starting 0 is no version for it either, although VersaoStr prints 0 as
    // 2.00.
    double versao = 0;
    // versao="4.00": two decimals with a point whatever the locale; "2.00" when versao is 0 or below.
    QString VersaoStr() const;
    // Each group class here carries this macro with its own name, and TCTe alone spells out its
    // Assign; a new group follows the same pattern.
    QVR_NFE_ASSIGN(TInfCTe)
};

// Payer who is already a party of the document, so only the role is stored. Name and address are
// found in the group of that role: tmRemetente points to TCTe::rem.
class TToma03 {
public:
    TpcteTomador Toma = tmRemetente;
    QVR_NFE_ASSIGN(TToma03)
};

// Address with a country and without a phone; the party groups that embed it hold the phone
// themselves.
class TEndereco {
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    // An int drops leading zeros: postal code 01234567 is held as 1234567 and needs padding back
    // to eight digits when it is written as text.
    int CEP = 0;
    QString UF;
    int cPais = 0;
    QString xPais;
    QVR_NFE_ASSIGN(TEndereco)
};

// Address with a phone and without a country. Besides the issuer it serves TCTe::origem and
// TCTe::destino, so a field added for the issuer appears there as well.
class TEnderEmit {
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
    QString UF;
    QString fone;
    QVR_NFE_ASSIGN(TEnderEmit)
};

// Payer who is none of the document's parties, hence the full identification. As in TToma03, toma
// starts at tmRemetente, so a caller who fills this group also has to set tmOutros (ordinal 4).
class TToma4 {
public:
    TpcteTomador toma = tmRemetente;
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString xFant;
    QString fone;
    TEndereco enderToma;
    QString email;
    QVR_NFE_ASSIGN(TToma4)
};

class TinfPercursoCollectionItem {
public:
    QString UFPer;
    QVR_NFE_ASSIGN(TinfPercursoCollectionItem)
};

class TIde {
public:
    int cUF = 0;
    // The document key needs this code with eight digits, but the int keeps no leading zeros:
    // 00001234 is held as 1234 and must be padded when the key is built.
    int cCT = 0;
    int CFOP = 0;
    QString natOp;
    TpcteFormaPagamento forPag = fpPago;
    // The fiscal model number itself, such as 57 for a CT-e, not the ordinal of TModeloCTe, where
    // moCTe is 0.
    int modelo = 0;
    int serie = 0;
    // At most nine digits in the layout, so 999,999,999 still fits a 32-bit int, whose limit is
    // 2,147,483,647.
    int nCT = 0;
    TDateTime dhEmi;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    // A new document is a production one; a test document has to set this explicitly.
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcteTipoCTe tpCTe = tcNormal;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    QString verProc;
    TIndicador indGlobalizado = tiNao;
    QString refCTe;
    int cMunEnv = 0;
    QString xMunEnv;
    QString UFEnv;
    TpcteModal modal = mdRodoviario;
    TpcteTipoServico tpServ = tsNormal;
    int cMunIni = 0;
    QString xMunIni;
    QString UFIni;
    int cMunFim = 0;
    QString xMunFim;
    QString UFFim;
    // rtSim is the first member of its enumeration and the default, so an untouched document says
    // yes here, whereas TRodo::lota starts at no.
    TpcteRetira retira = rtSim;
    QString xDetRetira;
    TpcnindIEDest indIEToma = inContribuinte;
    TDateTime dhSaidaOrig;
    TDateTime dhChegadaDest;
    // The layout takes either toma03 or toma4, but both exist here and both start at tmRemetente.
    // Nothing resets one when the other is filled, so code that switches the payer has to clear
    // the old group itself.
    TToma03 toma03;
    TToma4 toma4;
    TCTeLista<TinfPercursoCollectionItem> infPercurso;
    TDateTime dhCont;
    QString xJust;
    QVR_NFE_ASSIGN(TIde)
};

class TPassCollectionItem {
public:
    QString xPass;
    QVR_NFE_ASSIGN(TPassCollectionItem)
};

class TFluxo {
public:
    QString xOrig;
    TCTeLista<TPassCollectionItem> pass;
    QString xDest;
    QString xRota;
    QVR_NFE_ASSIGN(TFluxo)
};

class TObsContCollectionItem {
public:
    QString xCampo;
    QString xTexto;
    QVR_NFE_ASSIGN(TObsContCollectionItem)
};

class TSemData {
public:
    TpcteTipoDataPeriodo tpPer = tdSemData;
    QVR_NFE_ASSIGN(TSemData)
};

class TComData {
public:
    // Starts at tdSemData although the group carries a date, so set it to tdNaData, tdAteData or
    // tdApartirData together with dProg.
    TpcteTipoDataPeriodo tpPer = tdSemData;
    TDateTime dProg;
    QVR_NFE_ASSIGN(TComData)
};

class TNoPeriodo {
public:
    // The value that belongs to a pair of dates is tdNoPeriodo, which has to be set by the caller.
    // That dIni comes before dFim is not checked.
    TpcteTipoDataPeriodo tpPer = tdSemData;
    TDateTime dIni;
    TDateTime dFim;
    QVR_NFE_ASSIGN(TNoPeriodo)
};

class TSemHora {
public:
    TpcteTipoHorarioIntervalo tpHor = thSemHorario;
    QVR_NFE_ASSIGN(TSemHora)
};

class TComHora {
public:
    TpcteTipoHorarioIntervalo tpHor = thSemHorario;
    TDateTime hProg;
    QVR_NFE_ASSIGN(TComHora)
};

class TNoInter {
public:
    TpcteTipoHorarioIntervalo tpHor = thSemHorario;
    TDateTime hIni;
    TDateTime hFim;
    QVR_NFE_ASSIGN(TNoInter)
};

class TEntrega {
public:
    // Selects which of semData, comData and noPeriodo is meant, and is separate from the tpPer
    // inside those groups, so both need setting. The default is tdSemData, not tdNaoInformado: an
    // untouched delivery states that there is no fixed date rather than that nothing was given.
    TpcteTipoDataPeriodo TipoData = tdSemData;
    // Chosen independently of the date. Delivery on a given day at no fixed hour is TipoData
    // tdNaData with comData, and TipoHora thSemHorario with semHora.
    TpcteTipoHorarioIntervalo TipoHora = thSemHorario;
    TSemData semData;
    TComData comData;
    TNoPeriodo noPeriodo;
    TSemHora semHora;
    TComHora comHora;
    TNoInter noInter;
    QVR_NFE_ASSIGN(TEntrega)
};

class TCompl {
public:
    QString xCaracAd;
    QString xCaracSer;
    QString xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    QString origCalc;
    QString destCalc;
    QString xObs;
    TCTeLista<TObsContCollectionItem> ObsCont;
    // Shares the item class of ObsCont, so a change to TObsContCollectionItem affects both lists.
    TCTeLista<TObsContCollectionItem> ObsFisco;
    QVR_NFE_ASSIGN(TCompl)
};

class TEmit {
public:
    QString CNPJ;
    QString IE;
    QString IEST;
    QString xNome;
    QString xFant;
    TEnderEmit enderEmit;
    // crtNenhum is a member of its own, so a regime that was never set can be told from a real
    // one. That does not hold for a field such as TIde::tpCTe, whose default tcNormal is a valid
    // type.
    TCRT CRT = TCRT::crtNenhum;
    QVR_NFE_ASSIGN(TEmit)
};

class TLocColeta {
public:
    QString CNPJCPF;
    QString xNome;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    QVR_NFE_ASSIGN(TLocColeta)
};

class TLocEnt {
public:
    QString CNPJCPF;
    QString xNome;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    QVR_NFE_ASSIGN(TLocEnt)
};

class TToma {
public:
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString xFant;
    QString fone;
    TEndereco enderToma;
    QString email;
    QVR_NFE_ASSIGN(TToma)
};

class TRem {
public:
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString xFant;
    QString fone;
    TEndereco enderReme;
    QString email;
    // Pick-up place, held apart from enderReme and not filled from it; TDest::locEnt stands in the
    // same relation to enderDest.
    TLocColeta locColeta;
    QVR_NFE_ASSIGN(TRem)
};

class TExped {
public:
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString fone;
    TEndereco enderExped;
    QString email;
    QVR_NFE_ASSIGN(TExped)
};

class TReceb {
public:
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString fone;
    TEndereco enderReceb;
    QString email;
    QVR_NFE_ASSIGN(TReceb)
};

class TDest {
public:
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString fone;
    QString ISUF;
    TEndereco enderDest;
    QString email;
    TLocEnt locEnt;
    QVR_NFE_ASSIGN(TDest)
};

class TCompCollectionItem {
public:
    QString xNome;
    Currency vComp;
    QVR_NFE_ASSIGN(TCompCollectionItem)
};

class TVPrest {
public:
    Currency vTPrest;
    Currency vRec;
    // Named parts of the price. The total is not summed from them: with parts of 80.00 and 20.00
    // the caller stores 100.00 in vTPrest.
    TCTeLista<TCompCollectionItem> Comp;
    QVR_NFE_ASSIGN(TVPrest)
};

class TCST00 {
public:
    TpcnCSTIcms CST = cst00;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    QVR_NFE_ASSIGN(TCST00)
};

class TCST20 {
public:
    // Starts at cst00, not at the code this group is for, and the same holds for the other ICMS
    // groups below. Filling the amounts does not change it.
    TpcnCSTIcms CST = cst00;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    QVR_NFE_ASSIGN(TCST20)
};

class TCST45 {
public:
    TpcnCSTIcms CST = cst00;
    QVR_NFE_ASSIGN(TCST45)
};

class TCST60 {
public:
    TpcnCSTIcms CST = cst00;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    Currency pICMSSTRet;
    Currency vCred;
    QVR_NFE_ASSIGN(TCST60)
};

class TCST90 {
public:
    TpcnCSTIcms CST = cst00;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    Currency vCred;
    QVR_NFE_ASSIGN(TCST90)
};

class TICMSOutraUF {
public:
    TpcnCSTIcms CST = cst00;
    Currency pRedBCOutraUF;
    Currency vBCOutraUF;
    Currency pICMSOutraUF;
    Currency vICMSOutraUF;
    QVR_NFE_ASSIGN(TICMSOutraUF)
};

class TICMSSN {
public:
    TpcnCSTIcms CST = cst00;
    // Starts at 0 and is independent of CST, so both are set when this group is used.
    int indSN = 0;
    QVR_NFE_ASSIGN(TICMSSN)
};

// All variants exist at once and SituTrib names the one in use. It is not linked to the CST inside
// the variant: setting SituTrib to another code leaves that inner CST at cst00 until the caller
// sets it too.
class TICMS {
public:
    TpcnCSTIcms SituTrib = cst00;
    TCST00 ICMS00;
    TCST20 ICMS20;
    TCST45 ICMS45;
    TCST60 ICMS60;
    TCST90 ICMS90;
    TICMSOutraUF ICMSOutraUF;
    TICMSSN ICMSSN;
    QVR_NFE_ASSIGN(TICMS)
};

// Split of ICMS between the states of origin and destination. Rates and amounts are stored
// independently, so the caller keeps them in agreement: on a base of 1000.00 with an internal rate
// of 18, an interstate rate of 12 and a share of 100, the difference of 6 percent gives 60.00 in
// vICMSUFFim and 0 in vICMSUFIni.
class TICMSUFFim {
public:
    Currency vBCUFFim;
    Currency pFCPUFFim;
    Currency pICMSUFFim;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFFim;
    Currency vICMSUFFim;
    Currency vICMSUFIni;
    QVR_NFE_ASSIGN(TICMSUFFim)
};

class TinfTribFed {
public:
    Currency vPIS;
    Currency vCOFINS;
    Currency vIR;
    Currency vINSS;
    Currency vCSLL;
    QVR_NFE_ASSIGN(TinfTribFed)
};

class TImp {
public:
    TICMS ICMS;
    Currency vTotTrib;
    QString infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
    QVR_NFE_ASSIGN(TImp)
};

class TautXMLCollectionItem {
public:
    QString CNPJCPF;
    QVR_NFE_ASSIGN(TautXMLCollectionItem)
};

class TinfRespTec {
public:
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    // Leading zeros of the identifier are lost in the int, and 0 is also what an untouched group
    // holds.
    int idCSRT = 0;
    QString hashCSRT;
    QVR_NFE_ASSIGN(TinfRespTec)
};

class TinfCTeSupl {
public:
    QString qrCodCTe;
    QVR_NFE_ASSIGN(TinfCTeSupl)
};

class TinfServico {
public:
    QString xDescServ;
    Decimal qCarga;
    QVR_NFE_ASSIGN(TinfServico)
};

class TinfDocRefCollectionItem {
public:
    QString nDoc;
    QString serie;
    QString subserie;
    TDateTime dEmi;
    Currency vDoc;
    QString chBPe;
    QVR_NFE_ASSIGN(TinfDocRefCollectionItem)
};

// One measure of the load. A cargo stated both by weight and by number of volumes takes two items,
// told apart by cUnid and tpMed.
class TInfQCollectionItem {
public:
    // Every appended item begins as uM3, so a weight added without setting the unit reads as cubic
    // metres.
    TUnidMed cUnid = uM3;
    QString tpMed;
    Decimal qCarga;
    QVR_NFE_ASSIGN(TInfQCollectionItem)
};

class TInfCarga {
public:
    Currency vCarga;
    QString proPred;
    QString xOutCat;
    TCTeLista<TInfQCollectionItem> infQ;
    Currency vCargaAverb;
    QVR_NFE_ASSIGN(TInfCarga)
};

// Shared by the seals of cargo units, transport units, the road group and waterway containers; a
// field added here appears in all four.
class TLacreCollectionItem {
public:
    QString nLacre;
    QVR_NFE_ASSIGN(TLacreCollectionItem)
};

class TinfUnidCargaCollectionItem {
public:
    TpcnUnidCarga tpUnidCarga = ucContainer;
    QString idUnidCarga;
    TCTeLista<TLacreCollectionItem> lacUnidCarga;
    Decimal qtdRat;
    QVR_NFE_ASSIGN(TinfUnidCargaCollectionItem)
};

class TinfUnidTranspCollectionItem {
public:
    TpcnUnidTransp tpUnidTransp = utRodoTracao;
    QString idUnidTransp;
    TCTeLista<TLacreCollectionItem> lacUnidTransp;
    // Cargo units carried by this transport unit. Those that belong to no transport unit go into
    // the infUnidCarga list of the invoice or document itself.
    TCTeLista<TinfUnidCargaCollectionItem> infUnidCarga;
    Decimal qtdRat;
    QVR_NFE_ASSIGN(TinfUnidTranspCollectionItem)
};

class TInfNFCollectionItem {
public:
    QString nRoma;
    QString nPed;
    TpcteModeloNF modelo = moNF011AAvulsa;
    QString serie;
    QString nDoc;
    TDateTime dEmi;
    Currency vBC;
    Currency vICMS;
    Currency vBCST;
    Currency vST;
    Currency vProd;
    Currency vNF;
    int nCFOP = 0;
    Decimal nPeso;
    QString PIN;
    TDateTime dPrev;
    // The chain runs from the document to transport units, to their cargo units, to the seals, so
    // a copy has to follow lists several levels deep. Nothing prevents filling this list and
    // infUnidCarga below at the same time.
    TCTeLista<TinfUnidTranspCollectionItem> infUnidTransp;
    TCTeLista<TinfUnidCargaCollectionItem> infUnidCarga;
    QVR_NFE_ASSIGN(TInfNFCollectionItem)
};

class TInfNFeCollectionItem {
public:
    QString chave;
    QString PIN;
    TDateTime dPrev;
    TCTeLista<TinfUnidTranspCollectionItem> infUnidTransp;
    TCTeLista<TinfUnidCargaCollectionItem> infUnidCarga;
    QVR_NFE_ASSIGN(TInfNFeCollectionItem)
};

class TInfOutrosCollectionItem {
public:
    TpcteTipoDocumento tpDoc = tdDeclaracao;
    QString descOutros;
    QString nDoc;
    TDateTime dEmi;
    Currency vDocFisc;
    TDateTime dPrev;
    TCTeLista<TinfUnidTranspCollectionItem> infUnidTransp;
    TCTeLista<TinfUnidCargaCollectionItem> infUnidCarga;
    QVR_NFE_ASSIGN(TInfOutrosCollectionItem)
};

class TInfDoc {
public:
    TCTeLista<TInfNFCollectionItem> infNF;
    TCTeLista<TInfNFeCollectionItem> infNFe;
    TCTeLista<TInfOutrosCollectionItem> infOutros;
    QVR_NFE_ASSIGN(TInfDoc)
};

class TIdDocAntPapCollectionItem {
public:
    TpcteTipoDocumentoAnterior tpDoc = daCTRC;
    QString serie;
    QString subser;
    QString nDoc;
    TDateTime dEmi;
    QVR_NFE_ASSIGN(TIdDocAntPapCollectionItem)
};

// The two keys are separate fields and neither is derived from the other: filling chave leaves
// chCTe empty.
class TIdDocAntEleCollectionItem {
public:
    QString chave;
    QString chCTe;
    QVR_NFE_ASSIGN(TIdDocAntEleCollectionItem)
};

// Groups the paper and the electronic documents of one previous issuer. A key is reached through
// docAnt.emiDocAnt, then idDocAnt, then idDocAntEle, each of them a list.
class TIdDocAntCollectionItem {
public:
    TCTeLista<TIdDocAntPapCollectionItem> idDocAntPap;
    TCTeLista<TIdDocAntEleCollectionItem> idDocAntEle;
    QVR_NFE_ASSIGN(TIdDocAntCollectionItem)
};

class TEmiDocAntCollectionItem {
public:
    QString CNPJCPF;
    QString IE;
    QString UF;
    QString xNome;
    TCTeLista<TIdDocAntCollectionItem> idDocAnt;
    QVR_NFE_ASSIGN(TEmiDocAntCollectionItem)
};

class TDocAnt {
public:
    TCTeLista<TEmiDocAntCollectionItem> emiDocAnt;
    QVR_NFE_ASSIGN(TDocAnt)
};

class TSegCollectionItem {
public:
    TpcteRspSeg respSeg = rsRemetente;
    QString xSeg;
    QString nApol;
    QString nAver;
    Currency vCarga;
    QVR_NFE_ASSIGN(TSegCollectionItem)
};

class TEmiOCC {
public:
    QString CNPJ;
    QString cInt;
    QString IE;
    QString UF;
    QString fone;
    QVR_NFE_ASSIGN(TEmiOCC)
};

class TOccCollectionItem {
public:
    QString serie;
    int nOcc = 0;
    TDateTime dEmi;
    TEmiOCC emiOcc;
    QVR_NFE_ASSIGN(TOccCollectionItem)
};

class TValePedCollectionItem {
public:
    QString CNPJForn;
    QString nCompra;
    QString CNPJPg;
    Currency vValePed;
    QVR_NFE_ASSIGN(TValePedCollectionItem)
};

class TProp {
public:
    QString CNPJCPF;
    QString RNTRC;
    QString xNome;
    QString IE;
    QString UF;
    // Holds tpTACAgregado even when no owner was entered, so test CNPJCPF or xNome, not this
    // field, to learn whether an owner is given.
    TpcteProp tpProp = tpTACAgregado;
    QVR_NFE_ASSIGN(TProp)
};

class TVeicCollectionItem {
public:
    QString cInt;
    QString RENAVAM;
    QString placa;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    // Says whether the vehicle is the carrier's own or a third party's. Prop.tpProp has the same
    // name but another type, TpcteProp, and describes the kind of owner; it matters for
    // tpTerceiro.
    TpcteTipoPropriedade tpProp = tpProprio;
    TpcteTipoVeiculo tpVeic = tvTracao;
    TpcteTipoRodado tpRod = trNaoAplicavel;
    TpcteTipoCarroceria tpCar = tcNaoAplicavel;
    QString UF;
    TProp Prop;
    QVR_NFE_ASSIGN(TVeicCollectionItem)
};

class TMotoCollectionItem {
public:
    QString xNome;
    QString CPF;
    QVR_NFE_ASSIGN(TMotoCollectionItem)
};

class TRodo {
public:
    QString RNTRC;
    TDateTime dPrev;
    TpcteLotacao lota = ltNao;
    QString CIOT;
    TCTeLista<TOccCollectionItem> occ;
    TCTeLista<TValePedCollectionItem> valePed;
    TCTeLista<TVeicCollectionItem> veic;
    TCTeLista<TLacreCollectionItem> lacRodo;
    TCTeLista<TMotoCollectionItem> moto;
    QVR_NFE_ASSIGN(TRodo)
};

class TPropOS {
public:
    QString CNPJCPF;
    QString TAF;
    QString NroRegEstadual;
    QString xNome;
    QString IE;
    QString UF;
    TpcteProp tpProp = tpTACAgregado;
    QVR_NFE_ASSIGN(TPropOS)
};

class TVeicOS {
public:
    QString placa;
    QString RENAVAM;
    QString UF;
    TPropOS prop;
    QVR_NFE_ASSIGN(TVeicOS)
};

class TinfFretamento {
public:
    TtpFretamento tpFretamento = tfNenhum;
    TDateTime dhViagem;
    QVR_NFE_ASSIGN(TinfFretamento)
};

class TRodoOS {
public:
    QString NroRegEstadual;
    QString TAF;
    // A single vehicle, unlike the list TRodo::veic, so code written for one group cannot loop
    // over the other.
    TVeicOS veic;
    TinfFretamento infFretamento;
    QVR_NFE_ASSIGN(TRodoOS)
};

class TTarifa {
public:
    QString CL;
    QString cTar;
    Currency vTar;
    QVR_NFE_ASSIGN(TTarifa)
};

class TpInfManuCollectionItem {
public:
    // The six PI values, imPI965 to imPI970, have no code in the later set: TpInfManuToStrV2 gives
    // the empty text for imPI965, while imCEEAV has a code.
    TpInfManu nInfManu = imCEEAV;
    QVR_NFE_ASSIGN(TpInfManuCollectionItem)
};

class TNatCarga {
public:
    QString xDime;
    TCTeLista<TpInfManuCollectionItem> cinfManu;
    QString cIMP;
    QVR_NFE_ASSIGN(TNatCarga)
};

class TAereo {
public:
    int nMinu = 0;
    // Text, because an eleven-digit number exceeds the int limit of 2,147,483,647 and leading
    // zeros would be lost.
    QString nOCA;
    TDateTime dPrevAereo;
    QString xLAgEmi;
    QString IdT;
    TTarifa tarifa;
    TNatCarga natCarga;
    QVR_NFE_ASSIGN(TAereo)
};

class TBalsaCollectionItem {
public:
    QString xBalsa;
    QVR_NFE_ASSIGN(TBalsaCollectionItem)
};

class TInfNFAquavCollectionItem {
public:
    QString serie;
    QString nDoc;
    Decimal unidRat;
    QVR_NFE_ASSIGN(TInfNFAquavCollectionItem)
};

class TInfNFeAquavCollectionItem {
public:
    QString chave;
    Decimal unidRat;
    QVR_NFE_ASSIGN(TInfNFeAquavCollectionItem)
};

// Invoices carried in one container, with the share of each in unidRat. These lists are separate
// from TInfCTeNorm::infDoc and are not filled from it.
class TInfDocAquav {
public:
    TCTeLista<TInfNFAquavCollectionItem> infNF;
    TCTeLista<TInfNFeAquavCollectionItem> infNFe;
    QVR_NFE_ASSIGN(TInfDocAquav)
};

class TdetContCollectionItem {
public:
    QString nCont;
    TCTeLista<TLacreCollectionItem> Lacre;
    TInfDocAquav infDoc;
    QVR_NFE_ASSIGN(TdetContCollectionItem)
};

class TAquav {
public:
    // A plain amount for the waterway group; TCTe::vPrest has the same name but is the whole price
    // group.
    Currency vPrest;
    Currency vAFRMM;
    QString nBooking;
    QString nCtrl;
    QString xNavio;
    TCTeLista<TBalsaCollectionItem> balsa;
    QString nViag;
    TpcteDirecao direc = drNorte;
    QString prtEmb;
    QString prtTrans;
    QString prtDest;
    TTipoNavegacao tpNav = tnInterior;
    QString irin;
    TCTeLista<TdetContCollectionItem> detCont;
    QVR_NFE_ASSIGN(TAquav)
};

class TTrafMut {
public:
    TpcteTrafegoMutuo respFat = tmOrigem;
    TpcteTrafegoMutuo ferrEmi = tmOrigem;
    QString chCTeFerroOrigem;
    QVR_NFE_ASSIGN(TTrafMut)
};

class TEnderFerro {
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
    QString UF;
    QVR_NFE_ASSIGN(TEnderFerro)
};

class TFerroEnvCollectionItem {
public:
    QString xNome;
    QString IE;
    QString CNPJ;
    QString cInt;
    TEnderFerro enderFerro;
    QVR_NFE_ASSIGN(TFerroEnvCollectionItem)
};

class TDetVagCollectionItem {
public:
    int nVag = 0;
    Decimal cap;
    QString tpVag;
    Decimal pesoR;
    Decimal pesoBC;
    QVR_NFE_ASSIGN(TDetVagCollectionItem)
};

class TFerrov {
public:
    TpcteTipoTrafego tpTraf = ttProprio;
    // Exists whatever tpTraf says, and its two parties start at tmOrigem. With tpTraf at its
    // default ttProprio these values therefore tell nothing about mutual traffic.
    TTrafMut trafMut;
    QString fluxo;
    QString idTrem;
    Currency vFrete;
    TCTeLista<TFerroEnvCollectionItem> ferroEnv;
    TCTeLista<TDetVagCollectionItem> detVag;
    QVR_NFE_ASSIGN(TFerrov)
};

class TDuto {
public:
    // Decimal, where the air tariff TTarifa::vTar is Currency: a rate such as 0.123456 has six
    // places and would not fit in four.
    Decimal vTar;
    TDateTime dIni;
    TDateTime dFim;
    QVR_NFE_ASSIGN(TDuto)
};

class TMultimodal {
public:
    QString COTM;
    TpcnindNegociavel indNegociavel = inNaoNegociavel;
    // Insurance data of the multimodal operation, independent of the list TInfCTeNorm::seg; an
    // entry in one does not show up in the other.
    QString xSeg;
    QString CNPJ;
    QString nApol;
    QString nAver;
    QVR_NFE_ASSIGN(TMultimodal)
};

class TPeriCollectionItem {
public:
    QString nONU;
    QString xNomeAE;
    QString xClaRisco;
    QString grEmb;
    // This quantity and the two after it that describe volumes and packaging are texts that may
    // include units, so they are not meant for arithmetic.
    QString qTotProd;
    QString qVolTipo;
    QString pontoFulgor;
    QString qTotEmb;
    // An item always has a unit, umKG when none was chosen, so the unit does not show that a
    // quantity was given.
    TpUniMed uniAP = umKG;
    QVR_NFE_ASSIGN(TPeriCollectionItem)
};

class TVeicNovosCollectionItem {
public:
    QString chassi;
    QString cCor;
    QString xCor;
    QString cMod;
    Currency vUnit;
    Currency vFrete;
    QVR_NFE_ASSIGN(TVeicNovosCollectionItem)
};

class TFat {
public:
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    // Not derived: with vOrig 1000.00 and vDesc 50.00 the caller stores 950.00.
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

class TCobr {
public:
    TFat fat;
    TCTeLista<TDupCollectionItem> dup;
    QVR_NFE_ASSIGN(TCobr)
};

class TRefNF {
public:
    QString CNPJCPF;
    QString modelo;
    // Numeric here, so series 001 becomes 1; TInfNFCollectionItem::serie is text and keeps the
    // zeros. Comparing the two needs a conversion first.
    int serie = 0;
    int subserie = 0;
    int nro = 0;
    Currency valor;
    TDateTime dEmi;
    QVR_NFE_ASSIGN(TRefNF)
};

// Three alternative references to the payer's document: an electronic invoice key, a paper invoice
// or a CT-e key. No field says which applies; that shows only in what is filled.
class TTomaICMS {
public:
    QString refNFe;
    TRefNF refNF;
    QString refCte;
    QVR_NFE_ASSIGN(TTomaICMS)
};

class TTomaNaoICMS {
public:
    QString refCteAnu;
    QVR_NFE_ASSIGN(TTomaNaoICMS)
};

class TInfCteSub {
public:
    QString chCte;
    // Distinct from tomaNaoICMS.refCteAnu, which has the same name one level deeper; setting one
    // leaves the other empty.
    QString refCteAnu;
    TTomaICMS tomaICMS;
    TTomaNaoICMS tomaNaoICMS;
    TIndicador indAlteraToma = tiNao;
    QVR_NFE_ASSIGN(TInfCteSub)
};

class TinfGlobalizado {
public:
    QString xObs;
    QVR_NFE_ASSIGN(TinfGlobalizado)
};

class TinfCTeMultimodalCollectionItem {
public:
    QString chCTeMultimodal;
    QVR_NFE_ASSIGN(TinfCTeMultimodalCollectionItem)
};

class TinfServVinc {
public:
    TCTeLista<TinfCTeMultimodalCollectionItem> infCTeMultimodal;
    QVR_NFE_ASSIGN(TinfServVinc)
};

class TinfGTVeCompCollectionItem {
public:
    TtpComp tpComp = tcCustodia;
    Currency vComp;
    QString xComp;
    QVR_NFE_ASSIGN(TinfGTVeCompCollectionItem)
};

// Reference from this document to a GTV-e by its key, with the components charged for it. The
// contents of a GTV-e itself are held in TCTe::detGTV.
class TinfGTVeCollectionItem {
public:
    QString chCTe;
    TCTeLista<TinfGTVeCompCollectionItem> Comp;
    QVR_NFE_ASSIGN(TinfGTVeCollectionItem)
};

// Content of a normal or substitute document. The groups of all modes exist together, so after a
// change of ide.modal the group of the former mode keeps its values until the caller clears them.
class TInfCTeNorm {
public:
    TInfCarga infCarga;
    TInfDoc infDoc;
    TDocAnt docAnt;
    TCTeLista<TSegCollectionItem> seg;
    TRodo rodo;
    TRodoOS rodoOS;
    TAereo aereo;
    TAquav aquav;
    TFerrov ferrov;
    TDuto duto;
    TMultimodal multimodal;
    TCTeLista<TPeriCollectionItem> peri;
    TCTeLista<TVeicNovosCollectionItem> veicNovos;
    TCobr cobr;
    TInfCteSub infCteSub;
    TinfGlobalizado infGlobalizado;
    TinfServVinc infServVinc;
    TCTeLista<TinfDocRefCollectionItem> infDocRef;
    TinfServico infServico;
    QString refCTeCanc;
    TCTeLista<TinfGTVeCollectionItem> infGTVe;
    QVR_NFE_ASSIGN(TInfCTeNorm)
};

class TInfCteComp {
public:
    QString chave;
    QVR_NFE_ASSIGN(TInfCteComp)
};

class TInfCteCompCollectionItem {
public:
    QString chCTe;
    QVR_NFE_ASSIGN(TInfCteCompCollectionItem)
};

class TInfCteAnu {
public:
    QString chCTe;
    TDateTime dEmi;
    QVR_NFE_ASSIGN(TInfCteAnu)
};

class TinfEspecieCollectionItem {
public:
    TEspecie tpEspecie = teNumerario;
    Currency vEspecie;
    TtpNumerario tpNumerario = tnNacional;
    // Names the currency when tpNumerario is tnEstrangeiro. Going back to tnNacional does not
    // clear it.
    QString xMoedaEstr;
    QVR_NFE_ASSIGN(TinfEspecieCollectionItem)
};

class TinfVeiculoCollectionItem {
public:
    QString placa;
    QString UF;
    QString RNTRC;
    QVR_NFE_ASSIGN(TinfVeiculoCollectionItem)
};

class TdetGTV {
public:
    Decimal qCarga;
    TCTeLista<TinfEspecieCollectionItem> infEspecie;
    TCTeLista<TinfVeiculoCollectionItem> infVeiculo;
    QVR_NFE_ASSIGN(TdetGTV)
};

class TCTe {
public:
    TCTe();
    ~TCTe();
    // Passing by value, returning a local or storing in a container that copies does not compile.
    // No move is generated either, since the copy operations and the destructor are declared, so
    // hold documents by pointer or reference and duplicate them with Assign.
    TCTe(const TCTe &) = delete;
    TCTe &operator=(const TCTe &) = delete;

    TInfCTe infCTe;
    TIde ide;
    // "compl" is a reserved word of the language: the group keeps its element name otherwise.
    TCompl Compl;
    TEmit Emit; // "emit" is a macro of Qt
    // Payer held directly by the document, with no role field. It is not kept in step with
    // ide.toma03 or ide.toma4.
    TToma toma;
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TVPrest vPrest;
    TImp imp;
    // The group that applies follows ide.tpCTe in the layout: infCTeNorm for tcNormal and
    // tcSubstituto, infCteComp for tcComplemento, infCteAnu for tcAnulacao. All exist whatever the
    // type is.
    TInfCTeNorm infCTeNorm;
    TInfCteComp infCteComp;
    // Holds several complemented keys, each in chCTe, while infCteComp holds one in chave. Neither
    // is filled from the other.
    TCTeLista<TInfCteCompCollectionItem> infCteComp10;
    TInfCteAnu infCteAnu;
    TCTeLista<TautXMLCollectionItem> autXML;
    TinfRespTec infRespTec;
    TinfCTeSupl infCTeSupl;
    // Assign has a parameter of the same name that hides this member: inside it, plain origem is
    // the source document and this address is this->origem.
    TEnderEmit origem;
    TEnderEmit destino;
    TdetGTV detGTV;
    TProcCTe procCTe;
    TSignature signature;

    // An independent copy of the source document (every group, list and value; the protocol's values).
    void Assign(const TCTe &origem);
};

} // namespace cte
