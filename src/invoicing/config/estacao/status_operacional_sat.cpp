#include "invoicing/config/estacao/status_operacional_sat.h"

#include "invoicing/config/aplicar.h"
#include "invoicing/config/estacao/configurador.h"
#include "fiscal/sat/ridozsat.h"
#include "platform/exception.h"

#include <future>
#include <mutex>

namespace fiscalconfig {

void ConsultarStatusOperacionalSAT(const ConfiguracaoFiscal& c, RIDOzSAT& sat)
{
    AplicarSAT(c, sat);
    sat.Inicializar();
    sat.ConsultarStatusOperacional();
    if (sat.Resposta().codigoDeRetorno() != 10000)
        throw ERIDOzSATErro(QStringLiteral("ConsultarStatusOperacional: %1 %2")
                                .arg(sat.Resposta().codigoDeRetorno())
                                .arg(sat.Resposta().mensagemRetorno()));
}

RIDOzSATStatus StatusOperacionalSAT(const ConfiguracaoFiscal& c)
{
    if (!c.usaSAT) throw Exception(QStringLiteral("Esta estação não utiliza SAT."));
    return std::async(std::launch::async, [&c] {
               std::lock_guard<std::mutex> l(ArrendamentoSAT());
               RIDOzSAT sat;
               ConsultarStatusOperacionalSAT(c, sat);
               return sat.Status();
           })
        .get();
}

}  // namespace fiscalconfig
