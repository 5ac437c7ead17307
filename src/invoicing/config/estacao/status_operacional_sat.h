#pragma once
// "Consultar Status Operacional": the station's SAT device asked for its status on a worker of its
// own with a fresh component configured from the configuration in force, under the SAT's lease.

#include "invoicing/config/configuracao.h"
#include "fiscal/sat/satconfig.h"

class RIDOzSAT;

namespace fiscalconfig {

// The device's status; throws (ERIDOzSATErro, Exception) when the station does not use SAT, the
// device cannot be reached or it does not answer the status with success (10000).
RIDOzSATStatus StatusOperacionalSAT(const ConfiguracaoFiscal& c);
// The status asked on the caller's thread of a component configured from c and initialised here
// (the caller holds the SAT's lease); throws ERIDOzSATErro naming the return code and message when
// the device does not answer it with success (10000).
void ConsultarStatusOperacionalSAT(const ConfiguracaoFiscal& c, RIDOzSAT& sat);

}  // namespace fiscalconfig
