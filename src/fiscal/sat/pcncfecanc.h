#pragma once
// TCFeCanc (unit pcnCFeCanc): the cancellation CF-e of the last sale, its writer (the request in the
// application form, the whole document in the complete form) and its reader. Its groups are its own
// types, narrower than the sale's.

#include "fiscal/framework/leitor.h"
#include "fiscal/sat/pcncfe.h"
#include "fiscal/sat/pcncfew.h"

#include <memory>

namespace pcnCFeCanc {

class TInfCFe : public pcnCFe::TDataHora {
public:
    Currency versao;
    QString ID;     // the 44 digits of the cancellation key
    QString chCanc; // "CFe" + the key of the sale cancelled
    void Clear() { *this = TInfCFe(); }
};

class Tide : public pcnCFe::TDataHora {
public:
    int cUF = 0, cNF = 0, modelo = 0, nserieSAT = 0, nCFe = 0, cDV = 0;
    QString CNPJ, signAC, assinaturaQRCODE;
    int numeroCaixa = 0;
    void Clear() { *this = Tide(); }
    void ClearSessao();
};

class TEmit {
public:
    QString CNPJ, xNome, xFant;
    pcnCFe::TenderEmit EnderEmit;
    QString IE, IM;
    void Clear() { *this = TEmit(); }
};

class TDest {
public:
    QString CNPJCPF;
};

class TTotal {
public:
    Currency vCFe;
};

class TInfAdic {
public:
    pcnCFe::TobsFiscoCollection obsFisco;
};

} // namespace pcnCFeCanc

class TCFeCanc {
public:
    TCFeCanc();
    ~TCFeCanc();
    TCFeCanc(const TCFeCanc &) = delete;
    TCFeCanc &operator=(const TCFeCanc &) = delete;

    bool IdentarXML = false;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    int TamanhoIdentacao = 3;

    pcnCFeCanc::TInfCFe infCFe;
    pcnCFeCanc::Tide ide;
    pcnCFeCanc::TEmit Emit;
    pcnCFeCanc::TDest Dest;
    pcnCFeCanc::TTotal Total;
    pcnCFeCanc::TInfAdic InfAdic;
    TSignature signature;
    QString NomeArquivo;

    const QByteArray &XMLOriginal() const { return FXMLOriginal; }

    void Clear();
    void ClearSessao();
    QByteArray GerarXML(bool apenasTagsAplicacao);
    QByteArray AsXMLString();
    void SetXMLString(const QByteArray &xml);
    bool LoadFromFile(const QString &arquivo);
    bool SaveToFile(const QString &arquivo);

private:
    QByteArray FXMLOriginal;
};

class TLoteCFeCancCollection : public RIDOzObjectList<TCFeCanc> {
public:
    TCFeCanc *Add();
};

class TCFeCancW : public pcnCFeW::TCFeEscritorBase {
public:
    explicit TCFeCancW(TCFeCanc *canc);
    bool GerarXml(bool apenasTagsAplicacao);
    QString ObterNomeArquivo() const;

private:
    TCFeCanc *FCFeCanc;
};

class TCFeCancR {
public:
    explicit TCFeCancR(TCFeCanc *canc);
    ~TCFeCancR();
    TLeitor &Leitor() { return *FLeitor; }
    bool LerXml();

private:
    std::unique_ptr<TLeitor> FLeitor;
    TCFeCanc *FCFeCanc;
};
