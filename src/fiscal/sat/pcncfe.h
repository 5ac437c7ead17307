#pragma once
// TCFe (unit pcnCFe): the SAT electronic fiscal coupon (model 59) in memory. One object lives in the
// SAT component for the station's whole life: the configuration part survives ClearSessao, the sale
// part does not. Money, rates and quantities are Currency (four places); the unit price is Decimal.
// XMLOriginal holds the bytes last written or read, exactly as they were.

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/signature.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"
#include "platform/objectlist.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pcnCFe {

// A date-time seen through its date and its time of day.
class TDataHora {
public:
    TDateTime dh;
    TDateTime dEmi() const { return dh.datePart(); }
    TDateTime hEmi() const { return dh.timePart(); }
    void SetdEmi(TDateTime d) { dh = TDateTime::fromMSecs(d.datePart().msecs() + dh.timePart().msecs()); }
    void SethEmi(TDateTime t) { dh = TDateTime::fromMSecs(dh.datePart().msecs() + t.timePart().msecs()); }
};

class TInfCFe {
public:
    Currency versao;
    Currency versaoDadosEnt;
    int versaoSB = 0;
    QString ID;
    void Clear() { *this = TInfCFe(); }
};

class Tide : public TDataHora {
public:
    int cUF = 0;
    int cNF = 0;
    int modelo = 0;
    int nserieSAT = 0;
    int nCFe = 0;
    int cDV = 0;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;
    QString signAC;
    QString assinaturaQRCODE;
    int numeroCaixa = 0;
    TDateTime dhEmi() const { return dh; }
    void SetdhEmi(TDateTime v) { dh = v; }
    void Clear() { *this = Tide(); }
    void ClearSessao();
};

class TenderEmit {
public:
    QString xLgr, nro, xCpl, xBairro, xMun;
    int CEP = 0;
    void Clear() { *this = TenderEmit(); }
};

class TEmit {
public:
    QString CNPJ, xNome, xFant;
    TenderEmit EnderEmit;
    QString IE, IM;
    TpcnRegTrib cRegTrib = RTSimplesNacional;
    TpcnRegTribISSQN cRegTribISSQN = RTISSNenhum;
    TpcnindRatISSQN indRatISSQN = irSim;
    void Clear() { *this = TEmit(); }
};

class TDest {
public:
    QString CNPJCPF, xNome;
    void Clear() { *this = TDest(); }
};

class TEntrega {
public:
    QString xLgr, nro, xCpl, xBairro, xMun, UF;
    bool Vazio() const;
    void Clear() { *this = TEntrega(); }
};

class TobsFiscoDetCollectionItem {
public:
    QString xCampoDet, xTextoDet;
};
class TobsFiscoDetCollection : public RIDOzObjectList<TobsFiscoDetCollectionItem> {
public:
    TobsFiscoDetCollectionItem *Add();
};

class TProd {
public:
    QString cProd, cEAN;
    bool EhCombustivel = false;
    QString xProd, NCM, CEST, CFOP, uCom;
    Currency qCom;
    Decimal vUnCom;
    Currency vProd;
    TpcnindRegra indRegra = irArredondamento;
    Currency vDesc, vOutro, vItem, vRatDesc, vRatAcr;
    TobsFiscoDetCollection obsFiscoDet;
    // The optional values a read coupon carried (vDesc, vOutro, vRatDesc, vRatAcr): written back
    // even when zero, as the device signed them.
    QSet<QString> Lidos;
    void Clear();
};

class TICMS {
public:
    TpcnOrigemMercadoria orig = oeNacional;
    TpcnCSTIcms CST = cst00;
    TpcnCSOSNIcms CSOSN = csosnVazio;
    Currency pICMS, vICMS;
    // The inner group a coupon was read with (ICMS00, ICMS40, ICMSSN102, ICMSSN900), written back
    // as it was whatever the issuer's regime; empty: chosen by the regime.
    QString Grupo;
};
class TPIS {
public:
    TpcnCstPis CST = pis01;
    Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
};
class TPISST {
public:
    Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
};
class TCOFINS {
public:
    TpcnCstCofins CST = cof01;
    Currency vBC, pCOFINS, vCOFINS, vAliqProd, qBCProd;
};
class TCOFINSST {
public:
    Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
};
class TISSQN {
public:
    Currency vDeducISSQN, vBC, vAliq, vISSQN;
    int cMunFG = 0;
    QString cListServ, cServTribMun;
    int cNatOp = 0;
    TpcnindIncentivo indIncFisc = iiNao;
};

class TImposto {
public:
    Currency vItem12741;
    TICMS ICMS;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    void Clear() { *this = TImposto(); }
};

class TDetCollectionItem {
public:
    int nItem = 0;
    TProd Prod;
    TImposto Imposto;
    QString infAdProd;
};
class TDetCollection : public RIDOzObjectList<TDetCollectionItem> {
public:
    TDetCollectionItem *Add();
};

class TICMSTot {
public:
    Currency vICMS, vProd, vDesc, vPIS, vCOFINS, vPISST, vCOFINSST, vOutro;
    bool Vazio() const;
};
class TISSQNtot {
public:
    Currency vBC, vISS, vPIS, vCOFINS, vPISST, vCOFINSST;
    bool Vazio() const;
};
class TDescAcrEntr {
public:
    Currency vDescSubtot, vAcresSubtot;
};
class TTotal {
public:
    TICMSTot ICMSTot;
    Currency vCFe;
    TISSQNtot ISSQNtot;
    TDescAcrEntr DescAcrEntr;
    Currency vCFeLei12741;
    void Clear() { *this = TTotal(); }
};

class TMPCollectionItem {
public:
    TpcnCodigoMP cMP = mpDinheiro;
    Currency vMP;
    int cAdmC = 0;
    QString cAut;
};
class TMPCollection : public RIDOzObjectList<TMPCollectionItem> {
public:
    Currency vTroco;
    TMPCollectionItem *Add();
    void Clear();
};

class TobsFiscoCollectionItem {
public:
    QString xCampo, xTexto;
};
class TobsFiscoCollection : public RIDOzObjectList<TobsFiscoCollectionItem> {
public:
    TobsFiscoCollectionItem *Add();
};

class TInfAdic {
public:
    QString infCpl;
    TobsFiscoCollection obsFisco;
    void Clear();
};

// True when a text declares UTF-8: within its first 50 characters, ignoring case, "encoding" occurs
// and "utf-8" after it.
bool DeclaraUTF8(const QByteArray &xml);

class TCFe {
public:
    TCFe();
    ~TCFe();
    TCFe(const TCFe &) = delete;
    TCFe &operator=(const TCFe &) = delete;

    bool IdentarXML = false;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    int TamanhoIdentacao = 3;
    bool AjustarTagNro = true;

    TInfCFe infCFe;
    Tide ide;
    TEmit Emit;
    TDest Dest;
    TEntrega Entrega;
    TDetCollection Det;
    TTotal Total;
    TMPCollection Pagto;
    TInfAdic InfAdic;
    TobsFiscoCollection obsFisco;
    TSignature signature;
    QString NomeArquivo;

    const QByteArray &XMLOriginal() const { return FXMLOriginal; }
    // After the complete form of a signed coupon that was read: what the rewrite changed of the
    // signed content (canonically), as DiferencasCanonicasCFe lists it. Empty: the rewrite is the
    // coupon read and keeps its signature; else it was written without the signature, which no
    // longer holds.
    QStringList Alteracoes;

    void Clear();
    void ClearSessao();

    // The application form (true) or the complete form, UTF-8 with its declaration; also kept in
    // XMLOriginal.
    QByteArray GerarXML(bool apenasTagsAplicacao);
    QByteArray AsXMLString();
    void SetXMLString(const QByteArray &xml);

    bool LoadFromFile(const QString &arquivo);
    bool SaveToFile(const QString &arquivo);

private:
    QByteArray FXMLOriginal;
    QByteArray FXMLLido;  // the signed coupon as read, for the rewrite's comparison
};

// What differs between the infCFe of two coupons as canonical XML sees it: the entries (element
// paths with their attributes, text nodes with their path) one has and the other lacks, marked
// "lido: " and "escrito: "; empty when they are canonically the same.
QStringList DiferencasCanonicasCFe(const QByteArray &lido, const QByteArray &escrito);

class TLoteCFeCollection : public RIDOzObjectList<TCFe> {
public:
    TCFe *Add();
};

} // namespace pcnCFe
