#pragma once
// TNFeInutilizacao: the number-range voiding service. It signs inutNFe over infInut, sends it and,
// for an answer 102 (voided) or 563 (the range was voided before), keeps the ProcInutNFe file: the
// signed request and the answer. A 563 never replaces the stored file of a 102 of the same range:
// that file and its protocol are then what the service holds (XML_ProcInutNFe, Protocolo).

#include "fiscal/nfe/component/inutnfe.h"
#include "fiscal/nfe/component/nfewebservices.h"

class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(RIDOzNFe &AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
    void Clear() override;

    QString ID;
    QString Protocolo;
    int Modelo = 0;
    int Serie = 0;
    QString CNPJ;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    const QString &Justificativa() const { return FJustificativa; }
    // Trimmed; an empty text or one of fewer than 15 characters raises.
    void SetJustificativa(const QString &AValue);
    QString versao;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;
    QString NomeArquivo;     // the stored ProcInutNFe
    QString XML_ProcInutNFe; // its content (UTF-8 text)
    // The signed inutNFe as sent (UTF-8, without declaration).
    const QByteArray &InutAssinado() const { return FAssinado; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    QString GerarPrefixoArquivo() override;

private:
    QString FJustificativa;
    QByteArray FAssinado;
};
