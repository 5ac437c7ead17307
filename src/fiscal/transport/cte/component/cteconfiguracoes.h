#pragma once

// Configuration of the CT-e component: the general group adds the document model (CT-e, CT-e OS,
// GTV-e) and the layout version, the file group the CT-e folders and the municipality options.

#include "fiscal/framework/component/dfeconfiguracoes.h"
#include "fiscal/transport/cte/model/pcteconversaocte.h"

class TGeralConfCTe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    void Assign(const TGeralConf &AOrigem) override;

    TModeloCTe ModeloDF() const { return FModeloDF; }
    // Setting the model always recomputes its code.
    void SetModeloDF(TModeloCTe AValue);
    int ModeloDFCodigo() const { return FModeloDFCodigo; }
    // 4.00 by default: it is the layout the writer writes.
    TVersaoCTe VersaoDF = TVersaoCTe::ve400;

private:
    TModeloCTe FModeloDF = moCTe;
    int FModeloDFCodigo = 57;
};

class TArquivosConfCTe : public TArquivosConfDocumento {
public:
    using TArquivosConfDocumento::TArquivosConfDocumento;
    void Assign(const TArquivosConf &AOrigem) override;

    bool EmissaoPathCTe = false;
    bool SalvarApenasCTeProcessados = false;
    QString PathCTe;
    QString PathInu;

    // Folder of a document (model 0: the component's own model; 57, 64, 67 by name; any other
    // value: no literal folder, the model folder by the component).
    QString GetPathCTe(const TDateTime &Data = TDateTime(), const QString &CNPJ = QString(),
                       const QString &IE = QString(), int Modelo = 0);
    // Always dated by the current date.
    QString GetPathInu(const QString &CNPJ = QString(), const QString &IE = QString());
};

class TConfiguracoesCTe : public TConfiguracoes {
public:
    explicit TConfiguracoesCTe(RIDOzDFe *AOwner = nullptr);

    TGeralConfCTe &Geral() { return static_cast<TGeralConfCTe &>(TConfiguracoes::Geral()); }
    TArquivosConfCTe &Arquivos() { return static_cast<TArquivosConfCTe &>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};
