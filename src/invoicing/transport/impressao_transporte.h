#pragma once
// The prints of the transport desks as PDF: the DACTE and the DAMDFE of one document written into a
// folder under its key. A unit of its own: the print library declares its own MDF-e error class
// beside the component's.

#include <QString>

namespace cte {
class TCTe;
}
namespace mdfe {
class TMDFe;
}

namespace transportdesk {

// The file written; raises on failure.
QString GravarDACTePDF(cte::TCTe& c, const QString& pasta);
QString GravarDAMDFePDF(mdfe::TMDFe& m, const QString& pasta);

}  // namespace transportdesk
