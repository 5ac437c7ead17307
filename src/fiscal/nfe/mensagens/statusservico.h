#pragma once

// The values of a service-status answer (retConsStatServ) as the components' status services keep
// them, read by the message unit (mensagensdfe.cpp); a header of its own so that a service includes
// no message classes with it.

#include "fiscal/framework/pcnconversao.h"
#include "platform/datetime.h"

#include <QString>

// The values of a service-status answer as the components' status services keep them.
struct TValoresStatusServico {
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;
    int TMed = 0;
    TDateTime dhRetorno;
    QString xObs;

    // Empties the values; the environment and state are those asked of.
    void LimparStatus(TpcnTipoAmbiente ATpAmb, int ACUF);
    // Reads the answer (its group "retConsStatServ<ATagGrupoMsg>") into the values.
    void LerStatus(const QString &ARetWS, const QString &ATagGrupoMsg);
    // The values as the status services log them.
    QString MsgLogStatus() const;
};

// What a status service says when the call failed.
QString MsgErroStatusServico();
