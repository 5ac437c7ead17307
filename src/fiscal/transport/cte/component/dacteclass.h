#pragma once

// How the CT-e component hands its documents, events and voidings to a print component (the DACTE
// library's RIDOzCTeDACTEClass, through an adapter as TImpressaoDANFe is for the NF-e): the
// print layouts attach here, so the component links no layout. A print the attached component does
// not offer raises its name. The link is two-way: RIDOzCTe::SetDACTE sets VIRaCTE here.

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/transport/cte/model/cteexception.h"

#include <QIODevice>
#include <QString>

class RIDOzCTe;
class Conhecimento;

class TImpressaoCTe {
public:
    virtual ~TImpressaoCTe() = default;

    // For the DACTE operations a null document means every document of the linked component's list.
    virtual void ImprimirDACTe(Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirDACTe")); }
    virtual void ImprimirDACTePDF(Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirDACTePDF")); }
    virtual void ImprimirDACTePDF(QIODevice &, Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirDACTePDF")); }
    virtual void ImprimirEVENTO(Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirEVENTO")); }
    virtual void ImprimirEVENTOPDF(Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
    virtual void ImprimirINUTILIZACAO(Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAO")); }
    virtual void ImprimirINUTILIZACAOPDF(Conhecimento *) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF")); }

    // Folder of the PDF files, and the full name of the last one written.
    QString PathPDF;
    virtual QString ArquivoPDF() const { return FArquivoPDF; }

    // Copied into a new document's ide.tpImp.
    TpcnTipoImpressao TipoDACTE = tiRetrato;

    RIDOzCTe *VIRaCTE() const { return FVIRaCTE; }
    // The print side of the link; RIDOzCTe::SetDACTE calls it.
    virtual void SetVIRaCTE(RIDOzCTe *AComponente) { FVIRaCTE = AComponente; }

protected:
    [[noreturn]] static void NaoImplementado(const QString &AOperacao)
    {
        throw ERIDOzCTeException(AOperacao + QStringLiteral(" não implementado na impressão associada"));
    }
    QString FArquivoPDF;

private:
    RIDOzCTe *FVIRaCTE = nullptr;
};
