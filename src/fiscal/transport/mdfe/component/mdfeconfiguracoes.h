#pragma once

// Configuration of the MDF-e component: the general group adds the layout version, the file group the
// manifest and event folders and the municipality options.

#include "fiscal/framework/component/dfeconfiguracoes.h"
#include "fiscal/transport/mdfe/model/pmdfeconversaomdfe.h"

class TGeralConfMDFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    void Assign(const TGeralConf &AOrigem) override;

    mdfe::TVersaoMDFe VersaoDF = mdfe::ve300;
};

class TArquivosConfMDFe : public TArquivosConfDocumento {
public:
    using TArquivosConfDocumento::TArquivosConfDocumento;
    void Assign(const TArquivosConf &AOrigem) override;

    bool EmissaoPathMDFe = false;
    bool SalvarApenasMDFeProcessados = false;
    QString PathMDFe;

    // Folder of a manifest's files, created when missing.
    QString GetPathMDFe(const TDateTime &Data = TDateTime(), const QString &CNPJ = QString(),
                        const QString &IE = QString());
};

class TConfiguracoesMDFe : public TConfiguracoes {
public:
    explicit TConfiguracoesMDFe(RIDOzDFe *AOwner = nullptr);

    TGeralConfMDFe &Geral() { return static_cast<TGeralConfMDFe &>(TConfiguracoes::Geral()); }
    TArquivosConfMDFe &Arquivos() { return static_cast<TArquivosConfMDFe &>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};
