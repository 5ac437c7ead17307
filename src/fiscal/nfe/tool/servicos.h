#pragma once
// The service commands of qvr-nfe (status, enviar, recibo, consultar) with their switches: the usage
// of every command on the error output and 2 for wrong arguments, 1 for a failed call, 0 done.

#include <QStringList>

int ExecutarServicosNFe(const QStringList &args);
