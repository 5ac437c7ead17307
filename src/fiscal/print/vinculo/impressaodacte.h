#pragma once
// TImpressaoDACTe: the CT-e component and its DACTE (RIDOzCTeDACTeRL or any RIDOzCTeDACTEClass)
// joined both ways. The component hands its documents, events and voiding through it; the print
// reads the component's documents, file settings, model name, contingency key, events and voiding
// through it. Either side going away drops the link: the component's side is read through the
// hook's own link, which the component clears when it goes away.

#include "fiscal/print/dacte/dacteclasses.h"
#include "fiscal/transport/cte/component/vira_cte.h"

#include <deque>

class TImpressaoDACTe : public TImpressaoCTe, public ICTeImpressao {
public:
    TImpressaoDACTe(RIDOzCTe &ACTe, RIDOzCTeDACTEClass &ADACTE);
    ~TImpressaoDACTe() override;
    TImpressaoDACTe(const TImpressaoDACTe &) = delete;
    TImpressaoDACTe &operator=(const TImpressaoDACTe &) = delete;

    // The component and the print, while each is still linked (nullptr after it went away).
    RIDOzCTe *CTe() const { return TImpressaoCTe::VIRaCTE(); }
    RIDOzCTeDACTEClass *Impressao() const { return ICTeImpressao::DACTE(); }

    // --- the component's hand-off ---
    void ImprimirDACTe(::Conhecimento *AConhecimento) override;
    void ImprimirDACTePDF(::Conhecimento *AConhecimento) override;
    void ImprimirDACTePDF(QIODevice &AStream, ::Conhecimento *AConhecimento) override;
    void ImprimirEVENTO(::Conhecimento *AConhecimento) override;
    void ImprimirEVENTOPDF(::Conhecimento *AConhecimento) override;
    void ImprimirINUTILIZACAO(::Conhecimento *AConhecimento) override;
    void ImprimirINUTILIZACAOPDF(::Conhecimento *AConhecimento) override;
    QString ArquivoPDF() const override;

    // --- the component as the print reads it ---
    int QuantidadeConhecimentos() const override;
    cte::TCTe *Conhecimento(int i) const override;
    void DefinirNomeArqPDF(int i, const QString &arquivo) override;
    QString GetNomeModeloDFe() const override;
    bool EmissaoPathCTe() const override;
    bool AdicionarLiteral() const override;
    QString GetPath(const QString &pasta, const QString &literal, const QString &cnpj, const QString &ie,
                    const TDateTime &data, const QString &modelo) const override;
    QString GerarChaveContingencia(const cte::TCTe &c) const override;
    int QuantidadeEventos() const override;
    const TEventoCTeImpressao *Evento(int i) const override;
    // The voiding as printed: taken from the component's last voiding answer each time the print
    // reads it; set by hand when the component holds none. None while both are empty.
    mutable TInutCTeImpressao Inutilizacao;
    const TInutCTeImpressao *InutCTe() const override;

private:
    RIDOzCTeDACTEClass &impressao() const;
    RIDOzCTe &componente() const;
    static cte::TCTe *doc(::Conhecimento *AConhecimento) { return AConhecimento ? &AConhecimento->CTe() : nullptr; }

    // One entry per event of the batch, filled when read (a deque keeps the entries in place).
    mutable std::deque<TEventoCTeImpressao> FEventos;
};

// An event of the component's batch as its print reads it.
TEventoCTeImpressao EventoCTeParaImpressao(const cte::TInfEventoCollectionItem &AEvento);
// The component's voiding (the request and the authority's answer) as its print reads it.
TInutCTeImpressao InutilizacaoCTeParaImpressao(const TCTeInutilizacao &AInut, TpcnTipoAmbiente ATpAmb);
