#pragma once
// TImpressaoDANFe: the NF-e component and one of its prints (RIDOzNFeDANFeRL, the NFC-e receipt or
// any RIDOzDFeDANFeReport) joined both ways. The component hands its documents, its event batch and
// its voiding through it; the print reads the component's documents, file settings, contingency
// key, NFC-e addresses and events through it. Either side going away drops the link.

#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/print/danfe/danfeclasses.h"
#include "fiscal/print/danfe/eventos.h"

#include <deque>

class TImpressaoDANFe : public TImpressaoNFe, public INFeImpressao {
public:
    TImpressaoDANFe(RIDOzNFe &ANFe, RIDOzDFeDANFeReport &ADANFe);
    ~TImpressaoDANFe() override;
    TImpressaoDANFe(const TImpressaoDANFe &) = delete;
    TImpressaoDANFe &operator=(const TImpressaoDANFe &) = delete;

    RIDOzNFe &NFe() const { return FNFe; }
    // The print, while it is still linked (nullptr after it went away).
    RIDOzDFeDANFeReport *Impressao() const { return INFeImpressao::DANFE(); }

    // --- the component's hand-off ---
    void ImprimirDANFE(NotaFiscal *ANota) override;
    void ImprimirDANFEPDF(NotaFiscal *ANota) override;
    void ImprimirEVENTO(NotaFiscal *ANota) override;
    void ImprimirEVENTOPDF(NotaFiscal *ANota) override;
    void ImprimirINUTILIZACAO(NotaFiscal *ANota) override;
    void ImprimirINUTILIZACAOPDF(NotaFiscal *ANota) override;
    QString ArquivoPDF() const override;

    // --- the component as the print reads it ---
    int QuantidadeNotas() const override;
    TNFe *Nota(int i) const override;
    QString GetNomeModeloDFe() const override;
    bool EmissaoPathNFe() const override;
    bool AdicionarLiteral() const override;
    QString GetPath(const QString &pasta, const QString &literal, const QString &cnpj, const QString &ie,
                    const TDateTime &data, const QString &modelo) const override;
    QString GerarChaveContingencia(const TNFe &nfe) const override;
    QString GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, const QString &chave, const QString &destinatario,
                         const TDateTime &dhEmi, Currency vNF, Currency vICMS, const QString &digestValue,
                         double versao) const override;
    QString GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double versao) const override;
    int QuantidadeEventos() const override;
    const TEventoNFeImpressao *Evento(int i) const override;
    // The voiding as printed: taken from the component's last voiding answer (its ProcInutNFe) each
    // time the print reads it; set by hand when the component holds none. None while both are empty.
    mutable TInutNFeImpressao Inutilizacao;
    const TInutNFeImpressao *InutNFe() const override;

private:
    RIDOzDFeDANFeReport &impressao() const;
    static TNFe *doc(NotaFiscal *ANota) { return ANota ? &ANota->NFe() : nullptr; }

    RIDOzNFe &FNFe;
    // One entry per event of the batch, filled when read (a deque keeps the entries in place).
    mutable std::deque<TEventoNFeImpressao> FEventos;
};

// The event of the component's batch as its print reads it.
TEventoNFeImpressao EventoParaImpressao(const TInfEventoCollectionItem &AEvento);
// The voiding of a ProcInutNFe (the request and the authority's answer) as its print reads it.
class TinutNFe;
TInutNFeImpressao InutilizacaoParaImpressao(TinutNFe &AInut);
