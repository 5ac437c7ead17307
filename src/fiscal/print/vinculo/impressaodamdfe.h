#pragma once
// TImpressaoDAMDFe: the MDF-e component and its DAMDFE (RIDOzMDFeDAMDFeRL or any
// RIDOzMDFeDAMDFeClass) joined both ways. The component hands its manifests and events through it;
// the print reads the component's manifests, file settings and events through it. Either side going
// away drops the link: the component's side is read through the hook's own link, which the
// component clears when it goes away.

#include "fiscal/print/damdfe/damdfeclasses.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"

class TImpressaoDAMDFe : public TImpressaoMDFe, public IMDFeImpressao {
public:
    TImpressaoDAMDFe(RIDOzMDFe &AMDFe, RIDOzMDFeDAMDFeClass &ADAMDFE);
    ~TImpressaoDAMDFe() override;
    TImpressaoDAMDFe(const TImpressaoDAMDFe &) = delete;
    TImpressaoDAMDFe &operator=(const TImpressaoDAMDFe &) = delete;

    // The component and the print, while each is still linked (nullptr after it went away).
    RIDOzMDFe *MDFe() const { return TImpressaoMDFe::VIRaMDFe(); }
    RIDOzMDFeDAMDFeClass *Impressao() const { return IMDFeImpressao::DAMDFE(); }

    // --- the component's hand-off ---
    void ImprimirDAMDFe(::Manifesto *AManifesto) override;
    void ImprimirDAMDFePDF(::Manifesto *AManifesto) override;
    void ImprimirDAMDFePDF(QIODevice &AStream, ::Manifesto *AManifesto) override;
    void ImprimirEVENTO(::Manifesto *AManifesto) override;
    void ImprimirEVENTOPDF(::Manifesto *AManifesto) override;
    QString ArquivoPDF() const override;

    // --- the component as the print reads it ---
    int QuantidadeManifestos() const override;
    mdfe::TMDFe *Manifesto(int i) const override;
    bool EmissaoPathMDFe() const override;
    QString GetPath(const QString &pasta, const QString &literal, const QString &cnpj, const QString &ie,
                    const TDateTime &data, const QString &modelo) const override;
    int QuantidadeEventos() const override;
    const mdfe::TInfEventoCollectionItem *Evento(int i) const override;

private:
    RIDOzMDFeDAMDFeClass &impressao() const;
    RIDOzMDFe &componente() const;
    static mdfe::TMDFe *doc(::Manifesto *AManifesto) { return AManifesto ? &AManifesto->MDFe() : nullptr; }
};
