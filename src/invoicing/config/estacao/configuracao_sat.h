#pragma once
// The station's SAT device as its parametros_nota row describes it (model, device library, activation
// code, code page, log) and the status check of the main menu's "Consultar SAT".

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/sat/ridozsat.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace shell {
class ConjuntoParametros;
}  // namespace fiscalconfig

namespace fiscalconfig {

using shell::ConjuntoParametros;

struct ParametrosSAT {
    bool utilizar = false;  // utilizar_sat = 'S'
    RIDOzSATModelo modelo = satNenhum;
    QString biblioteca;
    QByteArray codigoAtivacao;  // a secret: handed to the device only
    bool utf8 = false;
    int paginaCodigo = 0;
    QString arquivoLog;
    TpcnTipoAmbiente ambiente = taProducao;
    TRede rede;  // the network interface the device is set to when given no XML
    // The folder of the component's own files (sessions, open entries, sent data).
    QString pasta;
    QString erro;  // why the row cannot drive the device; empty when it can
};

RIDOzSATModelo ModeloSAT(const QString& nome);
ParametrosSAT LerParametrosSAT(const ConjuntoParametros& p);
// A started component on the station's device; throws the row's error or the device's.
std::unique_ptr<RIDOzSAT> CriarSAT(const ParametrosSAT& p);
// The device's status request (ConsultarSAT): its return code, 8000 when it is in operation; 0
// when the request could not be made (with the reason in *erro).
int ConsultarSAT(const ParametrosSAT& p, QString* erro = nullptr);

}  // namespace fiscalconfig
