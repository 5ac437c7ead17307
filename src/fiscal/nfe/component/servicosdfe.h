#pragma once

// The NF-e services around the documents: the taxpayer registry query, the NFC-e security-code
// administration and the national DF-e distribution.

#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/mensagens/admcscnfce.h"
#include "fiscal/nfe/mensagens/conscad.h"
#include "fiscal/nfe/mensagens/distdfe.h"

#include <QStringList>

#include <memory>

// Registry query of a state (empty UF: the configured one) by IE, CNPJ or CPF; setting one empties
// the other two. True for 111 (one record) and 112 (several).
class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(RIDOzNFe &AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void Clear() override;

    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF;
    const QString &IE() const { return FIE; }
    const QString &CNPJ() const { return FCNPJ; }
    const QString &CPF() const { return FCPF; }
    void SetIE(const QString &AValue);
    void SetCNPJ(const QString &AValue);
    void SetCPF(const QString &AValue);
    int cUF = 0;
    TDateTime DhCons;
    TRetConsCad &RetConsCad() { return *FRetConsCad; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarUFSoap() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() override;

private:
    bool Wrapping() const;
    QString FOldBodyElement;
    QString FIE, FCNPJ, FCPF;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

// Lists, issues or revokes the NFC-e security codes. The codes are secrets: this service saves no
// request or answer file, writes no trace, and its messages and log lines carry no text of the answer.
class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(RIDOzNFe &AOwner);
    QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void Clear() override;

    QString RaizCNPJ;
    TpcnIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    TRetAdmCSCNFCe &retAdmCSCNFCe() { return *FRet; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void SalvarEnvio() override {}
    void SalvarResposta() override {}
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    void GerarException(const QString &Msg, const std::exception *E = nullptr) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> FRet;
};

// The national distribution of the documents and events naming a CNPJ or CPF: by one NSU, by key
// or after the last NSU received. Each decoded item is named and saved (events only with
// SalvarEvento); an item that cannot be decoded or whose key or event Id is not the digits it must
// be is kept in the list with its error, saved nowhere, and reported in Msg, and the others are
// saved all the same. True for 137 (nothing new) and 138; callers go on from retDistDFeInt.ultNSU.
class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(RIDOzNFe &AOwner);
    QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
    void Clear() override;

    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chNFe;
    QString NomeArq;
    QStringList &ListaArqs() { return FListaArqs; }
    TRetDistDFeInt &retDistDFeInt() { return *FRet; }

    // The file name of a decoded item (empty for schemas without a name); raises when the key or the
    // event Id it is built from is not the digits it must be.
    static QString NomeArquivo(const TdocZipCollectionItem &AItem);

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;

private:
    QString Pasta(const TdocZipCollectionItem &AItem);
    QStringList FListaArqs;
    std::unique_ptr<TRetDistDFeInt> FRet;
};
