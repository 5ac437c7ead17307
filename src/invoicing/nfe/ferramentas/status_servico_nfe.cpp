/*
 * Asks the service for its status and turns the answer into display text.
 */
#include "invoicing/nfe/ferramentas/status_servico_nfe.h"

#include "fiscal/nfe/component/vira_nfe.h"

#include <stdexcept>

namespace nfeferramentas {

QString StatusServicoNFe(RIDOzNFe& nfe)
{
    TNFeStatusServico& st = nfe.WebServices().StatusServico();
    st.Clear();
    // A failed run still counts as an answer when it left a cStat; only a failure with code 0
    // raises.
    if (!st.Executar() && st.cStat == 0)
        throw std::runtime_error(st.Msg().isEmpty() ? "o serviço não respondeu." : st.Msg().toStdString());
    QString texto = QString::number(st.cStat) + QStringLiteral(" - ") + st.xMotivo;
    if (st.TMed > 0)
        texto += QStringLiteral("\nTempo Médio: %1 segundo(s)").arg(st.TMed);
    if (!st.xObs.isEmpty())
        texto += QLatin1Char('\n') + st.xObs;
    return texto;
}

}  // namespace nfeferramentas
