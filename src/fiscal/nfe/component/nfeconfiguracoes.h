#pragma once

// Configuration of the NF-e component (unit VIRaNFeConfiguracoes): the general group adds the
// model, layout and NFC-e security-code settings, the file group the document folders.

#include "fiscal/framework/component/dfeconfiguracoes.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"

class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    void Assign(const TGeralConf &AOrigem) override;

    TpcnModeloDF ModeloDF() const { return FModeloDF; }
    void SetModeloDF(TpcnModeloDF AValue) { FModeloDF = AValue; }
    int ModeloDFCodigo() const { return FModeloDF == moNFCe ? 65 : 55; }
    TpcnVersaoDF VersaoDF = ve400;
    bool AtualizarXMLCancelado = false;
    // Stored as six digits; text that is not a number is stored as "000000".
    const QString &IdCSC() const { return FIdCSC; }
    void SetIdCSC(const QString &AValue);
    // The taxpayer's NFC-e security code (a secret: never logged nor shown).
    const QString &CSC() const { return FCSC; }
    void SetCSC(const QString &AValue) { FCSC = AValue.trimmed(); }
    TpcnVersaoQrCode VersaoQRCode = veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

private:
    TpcnModeloDF FModeloDF = moNFe;
    QString FIdCSC;
    QString FCSC;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;
    void Assign(const TArquivosConf &AOrigem) override;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;

    // Folder of a document (model 0: the component's own model).
    QString GetPathNFe(const TDateTime &Data = TDateTime(), const QString &CNPJ = QString(),
                       const QString &IE = QString(), int Modelo = 0);
    QString GetPathInu(const QString &CNPJ = QString(), const QString &IE = QString());
    // Folder of the event files of a type, created when missing.
    QString GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ = QString(), const QString &IE = QString());
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(RIDOzDFe *AOwner = nullptr);

    TGeralConfNFe &Geral() { return static_cast<TGeralConfNFe &>(TConfiguracoes::Geral()); }
    TArquivosConfNFe &Arquivos() { return static_cast<TArquivosConfNFe &>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};
