#pragma once
// The status service of the NF-e authority on a configured component: the text the status windows
// show (the authority's reason with its code and mean time).

#include <QString>

class RIDOzNFe;

namespace nfeferramentas {

// Raises when the service cannot be asked (the window shows the error).
QString StatusServicoNFe(RIDOzNFe& nfe);

}  // namespace nfeferramentas
