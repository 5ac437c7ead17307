/*
 * Each function gives a print object of its own the folder first, prints the one document, then
 * returns the file name that the object reports once printed.
 */
#include "invoicing/transport/impressao_transporte.h"

#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/damdfe/damdferl.h"

namespace transportdesk {

QString GravarDACTePDF(cte::TCTe& c, const QString& pasta)
{
    RIDOzCTeDACTeRL dacte;
    dacte.SetPathPDF(pasta);
    dacte.ImprimirDACTePDF(&c);
    return dacte.ArquivoPDF();
}

QString GravarDAMDFePDF(mdfe::TMDFe& m, const QString& pasta)
{
    RIDOzMDFeDAMDFeRL damdfe;
    damdfe.SetPathPDF(pasta);
    damdfe.ImprimirDAMDFePDF(&m);
    return damdfe.ArquivoPDF();
}

}  // namespace transportdesk
