/*
 * Holds a whole manifest as a tree of values with TMDFe at the root. Ide identifies the manifest
 * and its modal, and the four modal groups sit side by side under the root whichever one is in
 * use. The cargo documents hang from infDoc by unloading municipality, and each document can carry
 * transport units, which carry cargo units, which carry seals. Groups are held by value, so a
 * class must be declared before the one that contains it.
 */
#pragma once
// TMDFe (unit pmdfeMDFe): one MDF-e (model 58) in memory, one plain data object per group of the
// national layout. The model checks and computes nothing; every group and list exists from
// construction (callers fill fields in place) and Assign makes an independent deep copy. Amounts are
// Currency (four places); weights, apportioned quantities and coordinates are Decimal. The classes
// live in the namespace mdfe: the NF-e and CT-e models hold groups of the same names.

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "fiscal/nfe/model/nfelista.h"
#include "fiscal/transport/mdfe/model/pmdfeconversaomdfe.h"
#include "fiscal/transport/mdfe/model/pmdfeprocmdfe.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QString>

namespace mdfe {

// The lists of the model: owning, deep copy, New and Add appending an item with its defaults.
template <class T>
using TMDFeLista = TNFeLista<T>;

// Writes a small group class from its field list. The fields come in as variadic arguments, so a
// comma inside a declaration would not cut the list short. The macro is undefined at the end of
// the header.
#define QVR_MDFE_ITEM(Classe, ...)                                                                         \
    class Classe {                                                                                         \
    public:                                                                                                \
        __VA_ARGS__                                                                                        \
        QVR_NFE_ASSIGN(Classe)                                                                             \
    };

class TinfMDFe {
public:
    // "MDFe" followed by the 44-digit key; set by the writer on every generation.
    QString Id;
    // 0 means not set yet.
    double versao = 0;
    // versao="3.00": two decimals with a point whatever the locale; "1.00" when versao is 0 or below.
    QString VersaoStr() const;
    // Gives the class its copy members; the matching QVR_NFE_ASSIGN_DEFINIR line stands in
    // pmdfemdfe.cpp.
    QVR_NFE_ASSIGN(TinfMDFe)
};

QVR_MDFE_ITEM(TinfMunCarregaCollectionItem, int cMunCarrega = 0; QString xMunCarrega;)
QVR_MDFE_ITEM(TinfPercursoCollectionItem, QString UFPer;)

class TIde {
public:
    int cUF = 0;
    // Production is the starting value, so a manifest meant for the test environment has to set
    // this field.
    TpcnTipoAmbiente tpAmb = taProducao;
    TTpEmitenteMDFe tpEmit = teTransportadora;
    TTransportadorMDFe tpTransp = ttNenhum;
    // Starts empty; the model number is not filled in by the class.
    QString modelo;
    int serie = 0;
    int nMDF = 0;
    // An int drops leading zeros: the code 00001234 is held as 1234, so its width must be restored
    // when it is written as text.
    int cMDF = 0;
    int cDV = 0;
    // Tells which of rodo, aereo, aquav and ferrov applies. All four always exist in TMDFe, so
    // their presence says nothing, and changing this field clears none of them.
    TModalMDFe modal = moRodoviario;
    TDateTime dhEmi;
    TpcnTipoEmissao tpEmis = teNormal;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    QString verProc;
    QString UFIni;
    QString UFFim;
    // New and Add append, so the items stay in the order in which the caller adds them.
    TMDFeLista<TinfMunCarregaCollectionItem> infMunCarrega;
    TMDFeLista<TinfPercursoCollectionItem> infPercurso;
    TDateTime dhIniViagem;
    TIndicador indCanalVerde = tiNao;
    TIndicador indCarregaPosterior = tiNao;
    QVR_NFE_ASSIGN(TIde)
};

// CEP is a number, so 01310-100 is held as 1310100 and needs padding to eight digits when written.
QVR_MDFE_ITEM(TenderEmit, QString xLgr; QString nro; QString xCpl; QString xBairro; int cMun = 0; QString xMun;
              int CEP = 0; QString UF; QString fone; QString email;)

class Temit {
public:
    // One text serves either number: 14 characters for a CNPJ, 11 for a CPF. As text it keeps its
    // leading zeros.
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString xFant;
    TenderEmit enderEmit;
    QVR_NFE_ASSIGN(Temit)
};

QVR_MDFE_ITEM(TinfCIOTCollectionItem, QString CIOT; QString CNPJCPF;)
QVR_MDFE_ITEM(TinfContrato, QString NroContrato; Currency vContratoGlobal;)

class TinfContratanteCollectionItem {
public:
    QString xNome;
    QString CNPJCPF;
    // A separate field from CNPJCPF; filling one does not clear the other, so the caller must
    // leave the unused one empty.
    QString idEstrangeiro;
    TinfContrato infContrato;
    QVR_NFE_ASSIGN(TinfContratanteCollectionItem)
};

// tpValePed starts at tvpNenhum, whose code is the empty text, so an item left alone states no
// voucher type.
QVR_MDFE_ITEM(TdispCollectionItem, QString CNPJForn; QString CNPJPg; QString nCompra; Currency vValePed;
              TtpValePed tpValePed = tvpNenhum;)

class TvalePed {
public:
    TMDFeLista<TdispCollectionItem> disp;
    // Starts at tcNenhum, written as the empty text. It applies to the whole group, not to one
    // voucher of disp.
    TcategCombVeic categCombVeic = tcNenhum;
    QVR_NFE_ASSIGN(TvalePed)
};

// tpComp starts at tcValePedagio, code "01", which is a real kind: an item whose kind was never
// set cannot be told from a toll one.
QVR_MDFE_ITEM(TCompCollectionItem, TComp tpComp = tcValePedagio; Currency vComp; QString xComp;)
QVR_MDFE_ITEM(TInfPrazoCollectionItem, int nParcela = 0; TDateTime dVenc; Currency vParcela;)
QVR_MDFE_ITEM(TinfBanc, QString codBanco; QString codAgencia; QString CNPJIPEF; QString PIX;)

class TinfPagCollectionItem {
public:
    QString xNome;
    QString CNPJCPF;
    QString idEstrangeiro;
    TMDFeLista<TCompCollectionItem> Comp;
    // Not derived from Comp: components of 100 and 50 leave it as it was until the caller sets
    // 150.
    Currency vContrato;
    TIndicador indAltoDesemp = tiNao;
    // Independent of infPrazo: adding instalments does not turn ipVista into ipPrazo.
    TIndPag indPag = ipVista;
    Currency vAdiant;
    TIndicador indAntecipaAdiant = tiNao;
    TMDFeLista<TInfPrazoCollectionItem> infPrazo;
    // taNenhum is written as the empty text, unlike taNaoPermiteAntecipar, which is written as
    // "0".
    TtpAntecip tpAntecip = taNenhum;
    TinfBanc infBanc;
    QVR_NFE_ASSIGN(TinfPagCollectionItem)
};

class TinfANTT {
public:
    QString RNTRC;
    TMDFeLista<TinfCIOTCollectionItem> infCIOT;
    TMDFeLista<TinfContratanteCollectionItem> infContratante;
    TvalePed valePed;
    TMDFeLista<TinfPagCollectionItem> infPag;
    QVR_NFE_ASSIGN(TinfANTT)
};

// tpProp has a real value from the start, so whether an owner was given must be judged from the
// text fields such as CNPJCPF or xNome.
QVR_MDFE_ITEM(Tprop, QString CNPJCPF; QString RNTRC; QString xNome; QString IE; QString UF;
              TpcteProp tpProp = tpTACAgregado;)
QVR_MDFE_ITEM(TcondutorCollectionItem, QString xNome; QString CPF;)

class TveicTracao {
public:
    QString cInt;
    QString placa;
    QString RENAVAM;
    // Whole numbers, with 0 for not filled; a fraction has to be rounded by the caller.
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    // Drivers belong to the towing vehicle; the trailer class has no such list and no tpRod.
    TMDFeLista<TcondutorCollectionItem> condutor;
    TpcteTipoRodado tpRod = trNaoAplicavel;
    TpcteTipoCarroceria tpCar = tcNaoAplicavel;
    QString UF;
    QVR_NFE_ASSIGN(TveicTracao)
};

class TveicReboqueCollectionItem {
public:
    QString cInt;
    QString placa;
    QString RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    TpcteTipoCarroceria tpCar = tcNaoAplicavel;
    QString UF;
    QVR_NFE_ASSIGN(TveicReboqueCollectionItem)
};

// Shared by the seals of the road group, of transport units, of cargo units and of the manifest
// itself, so a field added here appears in all four.
QVR_MDFE_ITEM(TlacresCollectionItem, QString nLacre;)

class Trodo {
public:
    // RNTRC, CIOT and valePed have counterparts inside infANTT. They are separate values: filling
    // one place does not fill the other.
    QString RNTRC;
    QString CIOT;
    TinfANTT infANTT;
    TveicTracao veicTracao;
    TMDFeLista<TveicReboqueCollectionItem> veicReboque;
    TvalePed valePed;
    QString codAgPorto;
    TMDFeLista<TlacresCollectionItem> lacRodo;
    QVR_NFE_ASSIGN(Trodo)
};

QVR_MDFE_ITEM(Taereo, QString nac; QString matr; QString nVoo; QString cAerEmb; QString cAerDes; TDateTime dVoo;)

QVR_MDFE_ITEM(TinfTermCarregCollectionItem, QString cTermCarreg; QString xTermCarreg;)
QVR_MDFE_ITEM(TinfTermDescarregCollectionItem, QString cTermDescarreg; QString xTermDescarreg;)
QVR_MDFE_ITEM(TinfEmbCombCollectionItem, QString cEmbComb; QString xBalsa;)
QVR_MDFE_ITEM(TinfUnidCargaVaziaCollectionItem, QString idUnidCargaVazia; TpcnUnidCarga tpUnidCargaVazia = ucContainer;)
QVR_MDFE_ITEM(TinfUnidTranspVaziaCollectionItem, QString idUnidTranspVazia;
              TpcnUnidTransp tpUnidTranspVazia = utRodoTracao;)

class Taquav {
public:
    QString CNPJAgeNav;
    QString irin;
    QString tpEmb;
    QString cEmbar;
    QString xEmbar;
    QString nViagem;
    QString cPrtEmb;
    QString cPrtDest;
    QString prtTrans;
    // Starts at a real kind of navigation, so it does not show whether the waterway group was
    // filled.
    TTipoNavegacao tpNav = tnInterior;
    TMDFeLista<TinfTermCarregCollectionItem> infTermCarreg;
    TMDFeLista<TinfTermDescarregCollectionItem> infTermDescarreg;
    TMDFeLista<TinfEmbCombCollectionItem> infEmbComb;
    TMDFeLista<TinfUnidCargaVaziaCollectionItem> infUnidCargaVazia;
    TMDFeLista<TinfUnidTranspVaziaCollectionItem> infUnidTranspVazia;
    QVR_NFE_ASSIGN(Taquav)
};

// The weights and TU are Decimal, not Currency, so they are not tied to four places.
QVR_MDFE_ITEM(TvagCollectionItem, Decimal pesoBC; Decimal pesoR; QString tpVag; QString serie; int nVag = 0;
              int nSeq = 0; Decimal TU;)

class Tferrov {
public:
    QString xPref;
    TDateTime dhTrem;
    QString xOri;
    QString xDest;
    // A count kept apart from the list: adding an item to vag does not raise it.
    int qVag = 0;
    TMDFeLista<TvagCollectionItem> vag;
    QVR_NFE_ASSIGN(Tferrov)
};

class TinfUnidCargaCollectionItem {
public:
    TpcnUnidCarga tpUnidCarga = ucContainer;
    QString idUnidCarga;
    TMDFeLista<TlacresCollectionItem> lacUnidCarga;
    Decimal qtdRat;
    QVR_NFE_ASSIGN(TinfUnidCargaCollectionItem)
};

// A transport unit has its own seals and qtdRat besides those of its cargo units. With two cargo
// units there are three qtdRat values, and nothing here reconciles them.
class TinfUnidTranspCollectionItem {
public:
    TpcnUnidTransp tpUnidTransp = utRodoTracao;
    QString idUnidTransp;
    TMDFeLista<TlacresCollectionItem> lacUnidTransp;
    TMDFeLista<TinfUnidCargaCollectionItem> infUnidCarga;
    Decimal qtdRat;
    QVR_NFE_ASSIGN(TinfUnidTranspCollectionItem)
};

// Everything is text, qTotProd included, so the caller supplies the number already formatted.
QVR_MDFE_ITEM(TPeriCollectionItem, QString nONU; QString xNomeAE; QString xClaRisco; QString grEmb;
              QString qTotProd; QString qVolTipo;)
QVR_MDFE_ITEM(TinfEntregaParcial, Decimal qtdTotal; Decimal qtdParcial;)

using TinfUnidTranspCTeCollection = TMDFeLista<TinfUnidTranspCollectionItem>;
using TPeriCTeCollection = TMDFeLista<TPeriCollectionItem>;

class TinfCTeCollectionItem {
public:
    // Kept as text because a 44-digit key fits no built-in integer type.
    QString chCTe;
    QString SegCodBarra;
    // Plain text rather than TIndicador: the caller stores the code itself and no converter stands
    // between.
    QString indReentrega;
    // Despite the CTe in its name, this list type also serves the CT, NFe, NF and MDFe items
    // below.
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    // Only the CTe item has a partial delivery group; the four other document items do not.
    TinfEntregaParcial infEntregaParcial;
    QVR_NFE_ASSIGN(TinfCTeCollectionItem)
};

// This item has no access key; number, series, subseries and date identify the document.
class TinfCTCollectionItem {
public:
    QString nCT;
    int serie = 0;
    int subser = 0;
    TDateTime dEmi;
    Currency vCarga;
    TinfUnidTranspCTeCollection infUnidTransp;
    QVR_NFE_ASSIGN(TinfCTCollectionItem)
};

class TinfNFeCollectionItem {
public:
    QString chNFe;
    QString SegCodBarra;
    QString indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    QVR_NFE_ASSIGN(TinfNFeCollectionItem)
};

class TinfNFCollectionItem {
public:
    QString CNPJ;
    QString UF;
    int nNF = 0;
    int serie = 0;
    TDateTime dEmi;
    Currency vNF;
    int PIN = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
    QVR_NFE_ASSIGN(TinfNFCollectionItem)
};

class TinfMDFeTranspCollectionItem {
public:
    QString chMDFe;
    QString indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    QVR_NFE_ASSIGN(TinfMDFeTranspCollectionItem)
};

// One unloading municipality with its documents. The five lists are independent, so kinds can be
// mixed under the same municipality.
class TinfMunDescargaCollectionItem {
public:
    int cMunDescarga = 0;
    QString xMunDescarga;
    TMDFeLista<TinfCTeCollectionItem> infCTe;
    TMDFeLista<TinfCTCollectionItem> infCT;
    TMDFeLista<TinfNFeCollectionItem> infNFe;
    TMDFeLista<TinfNFCollectionItem> infNF;
    TMDFeLista<TinfMDFeTranspCollectionItem> infMDFeTransp;
    QVR_NFE_ASSIGN(TinfMunDescargaCollectionItem)
};

class TinfDoc {
public:
    // The documents are reached only through a municipality, so visiting every NF-e takes two
    // loops: municipalities, then infNFe of each.
    TMDFeLista<TinfMunDescargaCollectionItem> infMunDescarga;
    QVR_NFE_ASSIGN(TinfDoc)
};

QVR_MDFE_ITEM(TAverCollectionItem, QString nAver;)

class TSegCollectionItem {
public:
    TRspSegMDFe respSeg = rsEmitente;
    QString CNPJCPF;
    QString xSeg;
    // The insurer's number, which goes with xSeg; CNPJCPF above is that of the party named by
    // respSeg.
    QString CNPJ;
    QString nApol;
    TMDFeLista<TAverCollectionItem> aver;
    QVR_NFE_ASSIGN(TSegCollectionItem)
};

class Ttot {
public:
    // The totals are plain fields. Municipalities with 3 and 2 NF-e items leave qNFe at 0 until
    // the caller stores 5.
    int qCTe = 0;
    int qCT = 0;
    int qNFe = 0;
    int qNF = 0;
    int qMDFe = 0;
    Currency vCarga;
    // Starts at cubic metres, so a load measured by weight must set the unit along with qCarga.
    TUnidMed cUnid = uM3;
    Decimal qCarga;
    QVR_NFE_ASSIGN(Ttot)
};

QVR_MDFE_ITEM(TautXMLCollectionItem, QString CNPJCPF;)
QVR_MDFE_ITEM(TinfAdic, QString infAdFisco; QString infCpl;)
QVR_MDFE_ITEM(TinfRespTec, QString CNPJ; QString xContato; QString email; QString fone; int idCSRT = 0;
              QString hashCSRT;)
QVR_MDFE_ITEM(TinfMDFeSupl, QString qrCodMDFe;)
// latitude and longitude are used when CEP is below 1.
QVR_MDFE_ITEM(TinfLocal, int CEP = 0; Decimal latitude; Decimal longitude;)

class TprodPred {
public:
    // Starts at tcGranelSolido, code "01", so an unfilled product group has to be recognised by
    // its other fields, such as xProd.
    TCarga tpCarga = tcGranelSolido;
    QString xProd;
    QString cEAN;
    QString NCM;
    // Loading and unloading places are separate objects: one may use a CEP while the other uses
    // coordinates.
    TinfLocal infLocalCarrega;
    TinfLocal infLocalDescarrega;
    QVR_NFE_ASSIGN(TprodPred)
};

class TMDFe {
public:
    TMDFe();
    ~TMDFe();
    // Deleting the copies also removes the implicit moves, so passing a manifest by value does not
    // compile. Pass a reference, or call Assign when a second manifest is really wanted.
    TMDFe(const TMDFe &) = delete;
    TMDFe &operator=(const TMDFe &) = delete;

    TinfMDFe infMDFe;
    TIde Ide;
    Temit Emit; // "emit" is a macro of Qt: the group keeps its element name otherwise
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    TMDFeLista<TSegCollectionItem> seg;
    Ttot tot;
    // Seals of the manifest as a whole, separate from rodo.lacRodo and from those of the units.
    TMDFeLista<TlacresCollectionItem> lacres;
    TMDFeLista<TautXMLCollectionItem> autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprodPred prodPred;
    // Lives inside the manifest, so Assign carries an existing protocol over to the copy.
    TProcMDFe procMDFe;
    TSignature signature;

    // An independent copy of the source manifest (every group, list and value; the protocol's values).
    void Assign(const TMDFe &origem);
};

#undef QVR_MDFE_ITEM

} // namespace mdfe
