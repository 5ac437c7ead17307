#pragma once
// "Imprimir DACTe" / "Imprimir MDFe" and their previews from the management desks: the row's stored
// XML loaded into a component linked to its print (the main thread's, as the program links them) and
// printed through that link. The print runs on the caller's thread: the windows' thread.

#include "invoicing/transport/gerencia_transporte.h"

#include <QSqlDatabase>

class TImpressaoDACTe;
class TImpressaoDAMDFe;

namespace transportdesk {

// Printing takes the authorised (transmitted) XML; the preview takes it, else the generated one. A
// row without the XML is refused (kSemXmlTransporte) and nothing is printed. The print goes to the
// printer, the preview to the preview window, whatever the print's own preview setting. With no
// printer to go to (none named, none installed) the print is refused with
// MensagemSemImpressoraTransporte and nothing is loaded; the preview needs none.
ResultadoTransporte ImprimirCTe(QSqlDatabase db, int numero, TImpressaoDACTe& vinculo, bool previsualizar);
ResultadoTransporte ImprimirMDFe(QSqlDatabase db, int numero, TImpressaoDAMDFe& vinculo, bool previsualizar);
// What to set when no printer is there, for the document's print ("DACTe", "DAMDFe").
QString MensagemSemImpressoraTransporte(const QString& documento);

}  // namespace transportdesk
