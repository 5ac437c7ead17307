#pragma once
// The DAMDFE family: IMDFeImpressao, the MDF-e component as its prints see it (loaded manifests,
// file settings and folder rule, loaded events, filled by the component's adapter), and
// RIDOzMDFeDAMDFeClass, the abstract component with the DAMDFE options, the PDF sub-folder rule and
// the PDF information. The layouts read the manifest and its events as the MDF-e model holds them.

#include "fiscal/print/componente.h"
#include "fiscal/transport/mdfe/component/mdfeexception.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"
#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include <QIODevice>
#include <QList>
#include <QString>

class RIDOzMDFeDAMDFeClass;

class IMDFeImpressao : public TComponenteComImpressao {
public:
    virtual int QuantidadeManifestos() const = 0;
    virtual mdfe::TMDFe* Manifesto(int i) const = 0;
    virtual bool EmissaoPathMDFe() const { return false; }
    virtual QString GetPath(const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie,
                            const TDateTime& data, const QString& modelo) const = 0;
    // The loaded events: the request (InfEvento) and the authority's answer (RetInfEvento).
    virtual int QuantidadeEventos() const { return 0; }
    virtual const mdfe::TInfEventoCollectionItem* Evento(int) const { return nullptr; }

    RIDOzMDFeDAMDFeClass* DAMDFE() const;
    void SetDAMDFE(RIDOzMDFeDAMDFeClass* valor);
};

enum TDadosExtrasMDFe : std::uint8_t { deValorTotal = 1, deRelacaoDFe = 2 };

class RIDOzMDFeDAMDFeClass : public RIDOzDFeReport, public TImpressaoLigada {
public:
    RIDOzMDFeDAMDFeClass();

    IMDFeImpressao* VIRaMDFe() const { return static_cast<IMDFeImpressao*>(ComponenteLigado()); }
    void SetVIRaMDFe(TComponenteDFe* valor) { SetComponenteLigado(valor); }

    bool ImprimeHoraSaida = false;
    QString ImprimeHoraSaida_Hora;
    TpcnTipoImpressao TipoDAMDFe = tiRetrato;
    TpcnTamanhoPapel TamanhoPapel = tpA4;
    // Printed instead of the protocol group's number and time (normal emission only).
    QString Protocolo;
    bool Cancelada = false;
    bool Encerrado = false;
    // Members of TDadosExtrasMDFe.
    int ImprimeDadosExtras = deValorTotal | deRelacaoDFe;
    bool ExibirMunicipioDescarregamento = false;
    // A copy whose signature or digest does not hold: marked "SEM VALOR FISCAL", no protocol shown.
    bool SemValorFiscal = false;
    // The consultation address printed after "Consulte em:".
    QString URLConsulta = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/MDFE/Consulta");

    bool ImprimeRelacaoDFe() const { return (ImprimeDadosExtras & deRelacaoDFe) != 0; }

    virtual void ImprimirDAMDFe(mdfe::TMDFe* m = nullptr);
    virtual void ImprimirDAMDFePDF(mdfe::TMDFe* m = nullptr);
    virtual void ImprimirDAMDFePDF(QIODevice* stream, mdfe::TMDFe* m = nullptr);
    virtual void ImprimirEVENTO(mdfe::TMDFe* m = nullptr);
    virtual void ImprimirEVENTOPDF(mdfe::TMDFe* m = nullptr);

    QString GetSeparadorPathPDF(const QString& APath) const override;

protected:
    bool Aceita(const TComponenteDFe& componente) const override;
    [[noreturn]] void RecusarTipo() const override;
    // The given manifest, or every loaded one.
    QList<mdfe::TMDFe*> Documentos(mdfe::TMDFe* m) const;
};

namespace damdfe {

// The 44 digits of the key (after "MDFe" in infMDFe.Id).
QString Chave(const mdfe::TMDFe& m);
// The PDF information of a DAMDFE and of an event print.
QString TituloPDF(const mdfe::TMDFe& m);
QString PalavrasChavePDF(const mdfe::TMDFe& m);
QString TituloPDFEvento(const mdfe::TInfEventoCollectionItem& ev);
QString PalavrasChavePDFEvento(const mdfe::TInfEventoCollectionItem& ev);

}  // namespace damdfe
